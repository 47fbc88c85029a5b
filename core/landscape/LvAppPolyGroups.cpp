/*
 * Translates between poly group numbers and their names, and at start-up builds one table per
 * group listing the catalogue's types, favourites first. Two numberings must stay in step with the
 * group enum: the tables are registered in group order from m_firstPolyGroupTable, and m_polyTypes
 * holds the current row at the index equal to the group number. InitFinal sets up both, so the row
 * accessors and the object lookup return -1 for a group until it has run.
 */
#include <utility>
#include <vector>

#include "core/app/KtApp.h"
#include "core/landscape/LvApp.h"
#include "core/landscape/LvDbObject.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/util/KtAppContext.h"
#include "platform/PfTextCodec.h"
#include "resources/kt2/Kt2StringIds.h"

namespace {
// The group names, loaded from the drawing core's strings on first use.
const std::vector<std::string>& GroupNames()
{
    // The string ids are taken as consecutive from the annotation one, in the order of the enum,
    // so a new group needs its string at the matching place.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> loaded;
        loaded.reserve(LvApp::kGroupCount);
        for (int group = 0; group < LvApp::kGroupCount; ++group)
            loaded.push_back(KtApp::LoadStringA(kKt2IdsPolyGroupAnnotation + static_cast<unsigned>(group), Kt2_Module()));
        return loaded;
    }();
    return names;
}
} // namespace

std::string LvApp::MapPolyGroup(eGroup group)
{
    if (group < 0 || group >= kGroupCount)
        return {};
    return GroupNames()[static_cast<size_t>(group)];
}

LvApp::eGroup LvApp::MapPolyGroup(const char* name)
{
    if (!name || !*name)
        return kGroupNone;
    const std::vector<std::string>& names = GroupNames();
    for (size_t group = 0; group < names.size(); ++group) {
        // Case is ignored, and if two groups share a name the lower number wins.
        if (PfTextCodec::CompareNoCase(names[group], name) == 0)
            return static_cast<eGroup>(group);
    }
    return kGroupNone;
}

int LvApp::PolyGroups(HvStringArray& names)
{
    names.RemoveAll();
    for (const std::string& name : GroupNames())
        names.Add(name);
    return kGroupCount;
}

void LvApp::SetPolyType(eGroup group, int row)
{
    // The size test covers calls made before InitFinal has filled the array. The row itself is
    // stored unchecked.
    if (group < kGrass || group > kBaseMaterial || group >= m_polyTypes.GetSize())
        return;
    m_polyTypes[group] = row;
}

int LvApp::PolyType(eGroup group) const
{
    if (group < kGrass || group > kBaseMaterial || group >= m_polyTypes.GetSize())
        return -1;
    return m_polyTypes[group];
}

const std::string* LvApp::GroupDefaultType(eGroup group) const
{
    switch (group) {
    case kGrass: return &m_GrassType;
    case kPaver: return &m_PaverType;
    case kWeedBarrier: return &m_WeedBarrierType;
    case kMulch: return &m_MulchType;
    case kEdging: return &m_EdgingType;
    case kRetainingWall: return &m_RetainingWallType;
    case kIrrigationPipe: return &m_IrrigationPipeType;
    case kDrainagePipe: return &m_DrainagePipeType;
    case kBaseMaterial: return &m_BaseMaterialType;
    // Groups without a default type start on row 0 of their table.
    default: return nullptr;
    }
}

namespace {
// Registers the application-level table of a group; its number, or
// Hv::kidNotInTable.
int RegisterGroupTable(KtTables& tables, const std::string& groupName)
{
    const std::string name = "PolyGroup " + groupName;
    return tables.Register(name.c_str(), groupName.c_str(), groupName.c_str(), kTblAppWide, 0, 0, 0);
}

void AddGroupRow(KtTbl* table, const std::string& name, int32_t objectId)
{
    // The object id becomes the row's data, which PolyType later searches for with the same four
    // bytes.
    if (table)
        table->AddRow(new KtRow(name.c_str(), nullptr, &objectId, sizeof objectId));
}
} // namespace

void LvApp::InitFinal()
{
    // The project timer bar is not built yet, so there is no bar to start.
    KtTables* tables = KtTables::Active();
    m_polyTypes.RemoveAll();
    // Placeholder for group 0, which has no table, so that a group's number is also its index
    // here.
    m_polyTypes.Add(0);
    if (!tables)
        return;
    // Must be read before the first registration: PolyGroupTable adds group - 1 to it, so with 40
    // tables present grass is expected at 40 and base material at 51.
    m_firstPolyGroupTable = tables->GetCount();
    for (int g = kGrass; g <= kBaseMaterial; ++g) {
        const eGroup group = static_cast<eGroup>(g);
        const std::string groupName = MapPolyGroup(group);
        const std::string* defaultType = GroupDefaultType(group);
        HvIntArray ids;
        if (m_objectDb)
            m_objectDb->PolyTypes(group, ids);
        const int id = RegisterGroupTable(*tables, groupName);
        KtTbl* table = tables->GetTablePtr(id, nullptr);
        if (ids.GetSize() == 0) {
            AddGroupRow(table, kLvPolyUndefinedRow, -1);
            m_polyTypes.Add(0);
            continue;
        }
        HvStringArray names;
        int defaultId = -1;
        for (int i = 0; i < ids.GetSize(); ++i) {
            names.Add(CommonName(ids[i]));
            if (defaultType && !defaultType->empty() && PfTextCodec::CompareNoCase(names[i], *defaultType) == 0)
                defaultId = ids[i];
        }
        // Sorting moves the ids along with the names. The default is therefore kept as an id,
        // since its position changes here and again when favourites move up.
        names.Sort(ids);
        // Favourites first, then a separator, then every other type.
        std::vector<std::pair<std::string, int32_t>> rows;
        std::vector<bool> favorite(static_cast<size_t>(ids.GetSize()));
        for (int i = 0; i < ids.GetSize(); ++i) {
            favorite[static_cast<size_t>(i)] = m_objectDb && m_objectDb->IsFavorite(ids[i]);
            if (favorite[static_cast<size_t>(i)])
                rows.emplace_back(names[i], ids[i]);
        }
        // With sorted types A, B, C and only B a favourite, the rows are B, separator, A, C; a
        // default of C then gives current row 3.
        if (!rows.empty())
            rows.emplace_back(kLvPolySeparatorRow, -1);
        for (int i = 0; i < ids.GetSize(); ++i) {
            if (!favorite[static_cast<size_t>(i)])
                rows.emplace_back(names[i], ids[i]);
        }
        int current = 0;
        for (size_t row = 0; row < rows.size(); ++row) {
            if (defaultId != -1 && rows[row].second == defaultId && rows[row].first != kLvPolySeparatorRow)
                current = static_cast<int>(row);
        }
        for (const auto& [name, objectId] : rows)
            AddGroupRow(table, name, objectId);
        m_polyTypes.Add(current);
    }
}

int LvApp::PolyGroupIDs(eGroup group, HvIntArray& objectIds, HvIntArray& priceIds)
{
    objectIds.RemoveAll();
    priceIds.RemoveAll();
    if (!m_objectDb || group < 0 || group >= kGroupCount)
        return 0;
    HvStringArray names;
    if (!m_objectDb->PolyNamesAndPriceIDs(MapPolyGroup(group), names, priceIds))
        return 0;
    // The price ids follow their names, and one object id is added per name, so both output arrays
    // match index by index.
    names.Sort(priceIds);
    for (int i = 0; i < names.GetSize(); ++i)
        objectIds.Add(LookupObjectID(names[i].c_str(), -1));
    return objectIds.GetSize();
}

int LvApp::PolyType(eGroup group, int objectId)
{
    // An id of -1 is refused because the separator and undefined rows carry -1 as data and would
    // be found.
    if (group < kGrass || group > kBaseMaterial || objectId == -1 || m_firstPolyGroupTable < 0)
        return -1;
    KtTables* tables = KtTables::Active();
    KtTbl* table = tables ? tables->GetTablePtr(PolyGroupTable(group), nullptr) : nullptr;
    if (!table)
        return -1;
    const int32_t data = objectId;
    int row = -1;
    if (table->FindRowData(&data, sizeof data, &row))
        return row;
    // When no row holds the id, a row bearing the object's common name is accepted instead.
    const std::string name = CommonName(objectId);
    if (!name.empty() && table->ParseName(name.c_str(), &row))
        return row;
    return -1;
}
