/*
 * Extends the general drawing with the planner's view of it. Helper objects made in the
 * constructor look after layers, fields and other parts, and the methods here combine them with
 * the main entity list, the selection and the drawing's tables. Two conventions run through the
 * code: an object id of -1 means no link to the catalogue, and a null application is allowed,
 * leaving the drawing without libraries and poly types. The poly group setters store a group and
 * type, which the overloads taking only an entity apply later.
 */
#include "core/landscape/LvDwg.h"

#include <cstdio>
#include <fstream>

#include "base/hv/HvFormat.h"
#include "base/lexifile/Lexifile.h"
#include "core/document/KtDwgSelection.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtSet.h"
#include "core/landscape/LvDbObject.h"
#include "core/landscape/LvFields.h"
#include "core/landscape/LvPoly.h"
#include "core/landscape/LvSymbols.h"
#include "core/polys/KtDbPoly.h"
#include "core/symbols/KtSlb.h"
#include "core/symbols/LvLibrarian.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblFonts.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtTblSymbol.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Str.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The drawing's table of poly group names.
constexpr int kPolyGroupNameTable = 119;
constexpr int kFontTable = 12;
constexpr int kDirectoryTable = 0;
constexpr int kLayerTable = 2;
constexpr int kFieldTable = 3;
constexpr int kSymbolTable = 31;
// Field names in a field list, and the width of its lines.
constexpr unsigned kFieldNameChars = 32;
constexpr int kFieldListLine = 80;
// The face names a new text takes, the first the drawing knows by itself or
// by its metric twin; without any of them, the desktop's sans-serif.
constexpr const char* kDefaultFaces[] = {"HalvernScript", "Tahoma", "Arial"};
constexpr int kFallbackFontRow = 1;

// Reads set 0 of the selection; without a selection or set the result is empty. The caller gets a
// vector of its own, so changing the selection does not disturb a loop over it.
std::vector<KtDbEntity*> Selected(const KtDwg& drawing)
{
    KtDwgSelection* selection = drawing.Selection();
    KtSet* set = selection ? selection->GetSet(0) : nullptr;
    return set ? set->Entities() : std::vector<KtDbEntity*>();
}

std::string Printf(const char* format, auto... values)
{
    // The first call only measures: snprintf with no buffer returns the length without the closing
    // null. For "%5d" and 42 that is 5, so the text gets 5 characters and the second call may
    // write 6 bytes, the last being the null that std::string keeps room for. A negative length,
    // meaning a format error, gives an empty text.
    const int size = std::snprintf(nullptr, 0, format, values...);
    std::string text(size_t(size > 0 ? size : 0), '\0');
    if (size > 0)
        std::snprintf(text.data(), text.size() + 1, format, values...);
    return text;
}

std::string Length(double value)
{
    char text[32] = {};
    CAD_FmtNumber(kTypeLength, 0, value, text, sizeof text);
    return text;
}

} // namespace

LvDwg::LvDwg(LvApp* app, KtDwg* parent, uint32_t flags)
    : KtDwg(parent, flags),
      m_app(app),
      m_layers(std::make_unique<LvLayers>(this)),
      m_fields(std::make_unique<LvFields>(this)),
      m_symbols(std::make_unique<LvSymbols>(this)),
      m_inserts(std::make_unique<LvInserts>(this)),
      m_polys(std::make_unique<LvPolys>(this))
{
}

LvDwg::~LvDwg() = default;

bool LvDwg::Create()
{
    if (!KtDwg::Create())
        return false;
    // The menu is set once the base drawing has been made; a drawing without an application or
    // librarian is still created.
    if (m_app && m_app->Librarian())
        SetStencilMenu(m_app->Librarian()->StencilMenu());
    return true;
}

std::vector<int> LvDwg::PaintOrder(bool forPrinting)
{
    HvIntArray levels;
    // With no layers the order stays empty; otherwise the levels are copied below in the sequence
    // the layers gave them.
    if (m_layers)
        m_layers->GetPaintOrder(levels, forPrinting);
    std::vector<int> order;
    order.reserve(size_t(levels.GetSize()));
    for (int i = 0; i < levels.GetSize(); ++i)
        order.push_back(levels[i]);
    return order;
}

void LvDwg::ResetPaintOrder()
{
    // The table tells of state changes while the drawing is made and
    // unmade too, when the layers are not there.
    if (m_layers)
        m_layers->ResetPaintOrder();
}

int LvDwg::DefaultOrder(const char* name) const
{
    if (!name)
        return 0;
    // Names are compared without regard to case. The 0 at the end answers a name that no planner
    // layer kind bears, the same as for a null name.
    for (int kind = 0; kind < LvLayers::kKinds; ++kind)
        if (PfTextCodec::CompareNoCase(LvLayers::KindName(kind), name) == 0)
            return LvLayers::KindRow(kind).order;
    return 0;
}

std::string LvDwg::GetPropertyGroupName() const
{
    // The annotation text is the default, replaced only when the property group has a row with a
    // name. The group counts from 0 and is added to the table's first row: with first 1 and count
    // 4, group 2 reads row 3, while group 4 is out of range and keeps the default.
    std::string name = Kt_LoadString(nullptr, kIdsAnnotation);
    auto* self = const_cast<LvDwg*>(this);
    if (KtTbl* groups = self->GetTablePtr(kPolyGroupNameTable); groups && m_propertyGroup >= 0) {
        int first = 0;
        unsigned count = 0;
        groups->GetRange(&first, &count);
        if (unsigned(m_propertyGroup) < count) {
            const std::string row = groups->GetRowName(first + m_propertyGroup);
            if (!row.empty())
                name = row;
        }
    }
    const std::string format = Kt_LoadString(nullptr, kIdsFill);
    return Printf(format.c_str(), name.c_str());
}

void LvDwg::SetPropertyGroup(int group)
{
    // Stored without a check; GetPropertyGroupName tests the range when it reads the value, so -1
    // or a group beyond the table is allowed.
    m_propertyGroup = group;
}

int LvDwg::GetDefaultFont()
{
    KtTbl* fonts = GetTablePtr(kFontTable);
    if (!fonts)
        return kFallbackFontRow;
    int row = 0;
    for (const char* face : kDefaultFaces)
        if (KtTblFontRowOf(*fonts, face, row))
            return row;
    // Never whichever family happens to sort first or second: that may be a
    // symbol or formula face, whose letters are unreadable.
    if (KtTblSansSerifRow(*fonts, row))
        return row;
    if (auto* table = dynamic_cast<KtTbl_FONT*>(fonts)) {
        row = table->GetDefaultFont();
        int first = 0;
        unsigned count = 0;
        fonts->GetRange(&first, &count);
        // The table's own default is used only when it lies within its rows: with first 1 and
        // count 3, rows 1 to 3 pass and row 4 leads to the fallback.
        if (row >= first && row < first + int(count))
            return row;
    }
    return kFallbackFontRow;
}

HvFile LvDwg::Name() const
{
    return HvFile(HvFile::Name(PathName().c_str(), false));
}

bool LvDwg::SetPlannerLayerState(int kind, std::uint32_t state)
{
    // A kind runs from 0 to kKinds - 1; with any other, or while the drawing has no layers,
    // nothing changes and the answer is false.
    if (!m_layers || kind < 0 || kind >= LvLayers::kKinds)
        return false;
    m_layers->SetState(kind, static_cast<KtLayer::eLayerState>(state));
    return true;
}

bool LvDwg::InitLayers(int app, int currentKind)
{
    // For kAppGlyphor only the annotation layer is made, directly in the layer table, black and
    // current. Every other application leaves the work to the layers helper.
    if (app != kAppGlyphor)
        return m_layers->InitLayers(app, currentKind);
    auto* table = dynamic_cast<KtTbl_LAYER*>(GetLayerPtr());
    if (!table)
        return false;
    const std::string name = LvLayers::KindName(LvLayers::kAnnotation);
    KtLayer layer;
    layer.colour = KtTbl_COLOR::FindClosestRow(this, PfRgb(0, 0, 0));
    layer.state = KtLayer::kCurrent;
    layer.SetDescription(name.c_str());
    table->MergeLAY(name.c_str(), &layer);
    int handle = 0;
    // Success is judged by finding the layer by name after the merge, whether it was new or
    // already there.
    return table->Search(kStrCmpCase, name.c_str(), &handle) != 0;
}

int LvDwg::SetLayerCurrent(int kind, bool byLayer)
{
    if (byLayer)
        SetCurrentByLayer();
    return m_layers->SetCurrent(kind);
}

bool LvDwg::InitFields(int app)
{
    return m_fields->InitFields(app);
}

KtDbEntity* LvDwg::SelectedEntity() const
{
    const std::vector<KtDbEntity*> selected = Selected(*this);
    // Only a single selection counts. With none, or with two or more, the answer is null and
    // SelectedEntityObjectID gives -1, the same number an unlinked entity has.
    return selected.size() == 1 ? selected.front() : nullptr;
}

int LvDwg::SelectedEntityObjectID() const
{
    const KtDbEntity* entity = SelectedEntity();
    return entity ? entity->ObjectID() : -1;
}

void LvDwg::SetCurrentLibraryFromCommand(int command)
{
    LvLibrarian* librarian = m_app ? m_app->Librarian() : nullptr;
    if (!librarian)
        return;
    const int library = librarian->FindCommand(command);
    if (library == -1)
        return;
    // The command becomes a library index and the index a file, because the application is told of
    // the change by path.
    m_app->SymbolLibraryChanged(librarian->File(library).Text().c_str());
}

bool LvDwg::IsAnySymbol() const
{
    for (const KtDbEntity* entity : Selected(*this))
        if (entity->Type() == KtDbInsert::kType)
            return true;
    return false;
}

KtDbInsert* LvDwg::IsGroupCluster(KtDbGroup* group) const
{
    // The flag alone does not make a cluster: the group must also hold a masked insert, and the
    // first one found stands for the whole group. Callers can therefore use a non-null result, and
    // the group's entity list, without further tests.
    if (!group || (group->Flags() & kGroupCluster) == 0 || !group->GetEntList())
        return nullptr;
    for (KtDbEntity* member : *group->GetEntList())
        if (member->IsMasked() && member->Type() == KtDbInsert::kType)
            return static_cast<KtDbInsert*>(member);
    return nullptr;
}

KtDbInsert* LvDwg::IsGroupSymbolFill(KtDbGroup* group) const
{
    // Works like IsGroupCluster, but the insert need not be masked.
    if (!group || (group->Flags() & kGroupSymbolFill) == 0 || !group->GetEntList())
        return nullptr;
    for (KtDbEntity* member : *group->GetEntList())
        if (member->Type() == KtDbInsert::kType)
            return static_cast<KtDbInsert*>(member);
    return nullptr;
}

std::string LvDwg::FieldList(const KtDbEntity* entity)
{
    if (!entity)
        return {};
    KtTblSort* table = GetFieldPtr();
    HvStringArray entries;
    for (const KtDbFieldItem& item : entity->Fields().values) {
        // Cleared for each item, so that without a field table the name is empty and the entry
        // reads ''='text'. With a name it reads, for example, 'Size'='Large'.
        char name[kFieldNameChars + 1] = {};
        if (table)
            table->GetHandleName(item.id, name, sizeof name);
        std::string entry = "'";
        entry.append(name).append("'='").append(item.text).append("'");
        entries.Add(entry);
    }
    return entries.GetSize() ? entries.MakeList(HvFormat::kAsIs, kFieldListLine) : std::string();
}

HvFile LvDwg::LibraryFile(int library) const
{
    // The manager answers a library outside its list with an exception;
    // here such a number (-1, 2^31) names no file.
    LvLibrarian* librarian = m_app ? m_app->Librarian() : nullptr;
    if (!librarian || library < 0 || library >= librarian->GetLibraryCount(LvLibrarian::eWithAll))
        return HvFile();
    return librarian->File(library);
}

KtDbEntity* LvDwg::FindOrLoadSymbol(int library, int objectId, const char* name)
{
    // The drawing is searched first, so a symbol it already holds is not loaded a second time and
    // the library file is not opened.
    if (KtDbEntity* found = FindSymbol(objectId, name))
        return found;
    const HvFile file = LibraryFile(library);
    // LibraryFile answers an index outside the list with an empty file, which ends the search
    // here.
    if (file.Text().empty())
        return nullptr;
    KtSlb slb;
    if (!slb.Open(file, false))
        return nullptr;
    const int index = slb.FindSymbol(objectId, name);
    // A negative index means the library does not hold the symbol. The result is then null, and
    // the library is closed in either case.
    KtDbSymbol* loaded = index >= 0 ? slb.LoadSymbol(this, index, KtSlbRO::eOpNone) : nullptr;
    slb.Close();
    return loaded;
}

KtDbEntity* LvDwg::FindOrLoadSymbol(int library, int objectId)
{
    // Tries the id alone first. The other overload then searches the drawing once more with a null
    // name before it turns to the library.
    if (KtDbEntity* found = FindSymbol(objectId))
        return found;
    return FindOrLoadSymbol(library, objectId, nullptr);
}

bool LvDwg::OnHiddenLayer(const KtDbEntity* entity) const
{
    auto* table = dynamic_cast<KtTbl_LAYER*>(const_cast<LvDwg*>(this)->GetLayerPtr());
    // Without a layer table of this kind no entity counts as hidden.
    return table && table->IsLayerMasked(entity->Layer());
}

bool LvDwg::IsInternal(const KtDbEntity* entity) const
{
    return m_layers->IsLayerInternal(entity->Layer(), false);
}

int LvDwg::GetEntities(KtDbEntityArray& entities, unsigned flags)
{
    entities.clear();
    KtDwgSelection* selection = Selection();
    const bool anySelected = selection && selection->IsAny(0);
    // The flags answer two questions, where to look and what to keep. Of the source bits the first
    // one set wins, in the order selection, shown, all; with none set, a selection is used if
    // there is one, else the shown entities. Thus kEntitiesPolys alone, with nothing selected,
    // gives the polys on layers that are not masked.
    enum class From { Selection, Shown, All } from;
    if (flags & kEntitiesSelection)
        from = From::Selection;
    else if (flags & kEntitiesShown)
        from = From::Shown;
    else if (flags & kEntitiesAll)
        from = From::All;
    else
        from = anySelected ? From::Selection : From::Shown;
    auto keep = [&](KtDbEntity* entity) {
        if (flags == 0)
            return true;
        // The type bits are tested in turn, inserts before polys; with neither set every entity
        // from the source is kept.
        if (flags & kEntitiesInserts)
            return entity->Type() == KtDbInsert::kType;
        if (flags & kEntitiesPolys)
            return LvPoly::IsValid(entity);
        return true;
    };
    if (from == From::Selection) {
        for (KtDbEntity* entity : Selected(*this))
            if (keep(entity))
                entities.push_back(entity);
    } else if (KtDbList* list = GetListMain()) {
        // Left null when all entities are wanted, which switches off the mask test in the loop.
        auto* layers = from == From::Shown ? dynamic_cast<KtTbl_LAYER*>(GetLayerPtr()) : nullptr;
        for (KtDbEntity* entity : *list) {
            if (layers && layers->IsLayerMasked(entity->Layer()))
                continue;
            if (keep(entity))
                entities.push_back(entity);
        }
    }
    return int(entities.size());
}

void LvDwg::GetGroupPlants(LvInsertArray& plants, KtDbGroup* group)
{
    if (!group || !group->GetEntList())
        return;
    // A cluster contributes each of its masked inserts, one per plant, and returns, so a group
    // carrying both flags is treated as a cluster. A symbol fill contributes one insert however
    // large it is.
    if (group->Flags() & kGroupCluster) {
        for (KtDbEntity* member : *group->GetEntList())
            if (member->IsMasked() && member->Type() == KtDbInsert::kType)
                plants.Add(LvInsert(member));
        return;
    }
    if (KtDbInsert* fill = IsGroupSymbolFill(group))
        plants.Add(LvInsert(fill));
}

void LvDwg::GetOnePlant(KtDbEntity* entity, LvInsertArray& plants, HvIntArray& groups, int& groupNumber)
{
    // Both arrays must grow together, as groups[k] belongs to plants[k]; an insert outside a group
    // gets -1. A cluster of 3 plants, a lone insert and a cluster of 2, in this order, give the
    // groups 0, 0, 0, -1, 1, 1.
    if (!entity || IsInternal(entity))
        return;
    if (entity->Type() == KtDbGroup::kType) {
        auto* group = static_cast<KtDbGroup*>(entity);
        if (IsGroupCluster(group)) {
            // Only masked inserts are the cluster's plants; its other members are passed over. The
            // list needs no null test, since IsGroupCluster has made it.
            for (KtDbEntity* member : *group->GetEntList())
                if (member->IsMasked() && member->Type() == KtDbInsert::kType) {
                    plants.Add(LvInsert(member));
                    groups.Add(groupNumber);
                }
            ++groupNumber;
        } else if (KtDbInsert* fill = IsGroupSymbolFill(group)) {
            plants.Add(LvInsert(fill));
            groups.Add(groupNumber);
        }
        return;
    }
    if (entity->Type() == KtDbInsert::kType) {
        plants.Add(LvInsert(entity));
        groups.Add(-1);
    }
}

int LvDwg::GetPlants(LvInsertArray& plants, HvIntArray& groups, unsigned source)
{
    // Emptied first, so a source that is neither drawing nor selection yields 0 plants. Plants on
    // masked layers are counted too, as GetOnePlant leaves out internal layers only.
    plants.RemoveAll();
    groups.RemoveAll();
    int groupNumber = 0;
    if (source == kSourceDrawing) {
        if (KtDbList* list = GetListMain())
            for (KtDbEntity* entity : *list)
                GetOnePlant(entity, plants, groups, groupNumber);
    } else if (source == kSourceSelection) {
        for (KtDbEntity* entity : Selected(*this))
            GetOnePlant(entity, plants, groups, groupNumber);
    }
    return plants.GetSize();
}

int LvDwg::GetPlants(LvInsertArray& plants, unsigned /*flags*/)
{
    // Collects from the whole drawing like the form above, but without group numbers and whatever
    // is selected.
    plants.RemoveAll();
    KtDbList* list = GetListMain();
    if (!list)
        return 0;
    for (KtDbEntity* entity : *list) {
        if (IsInternal(entity))
            continue;
        if (entity->Type() == KtDbGroup::kType)
            GetGroupPlants(plants, static_cast<KtDbGroup*>(entity));
        else if (entity->Type() == KtDbInsert::kType)
            plants.Add(LvInsert(entity));
    }
    return plants.GetSize();
}

int LvDwg::GetInstances(LvInsertArray& plants, const KtDbInsert* insert)
{
    plants.RemoveAll();
    KtDbList* list = GetListMain();
    if (!insert || !list)
        return 0;
    // Instances are matched by exact name, not by object id. The insert given is among them if it
    // stands in the main list outside the internal layers; inserts inside groups are not found, as
    // only the main list is walked.
    const std::string name = insert->Name();
    for (KtDbEntity* entity : *list)
        if (entity->Type() == KtDbInsert::kType && !IsInternal(entity) &&
            static_cast<KtDbInsert*>(entity)->Name() == name)
            plants.Add(LvInsert(entity));
    return plants.GetSize();
}

// ---- Poly groups ---------------------------------------------------------------------

LvApp::eGroup LvDwg::GetPolyGroup(const KtDbEntity* entity, std::string* name) const
{
    std::string text;
    // An entity without the field gives kGroupNone and leaves name as it was, so a caller should
    // look at the group before using the name.
    if (!m_fields->FindField(entity, LvFields::kLandscapePolyType, &text))
        return LvApp::kGroupNone;
    if (name)
        *name = text;
    return LvApp::MapPolyGroup(text.c_str());
}

void LvDwg::SetPolyGroup(LvApp::eGroup group, int type)
{
    // Only remembered here; SetPolyGroup with just an entity applies the pair later.
    m_polyGroup = group;
    m_polyType = type;
}

int LvDwg::SetPolyGroup(LvApp::eGroup group)
{
    m_polyGroup = group;
    // Without an application the type is -1, which LinkPolyType refuses to link.
    m_polyType = m_app ? m_app->PolyType(group) : -1;
    return m_polyType;
}

bool LvDwg::SetPolyGroup(KtDbEntity* entity, LvApp::eGroup group)
{
    // Only polys and ellipses can take a poly type, and neither "none" nor annotation is a group
    // that can be written to the field.
    if (group == LvApp::kGroupNone || group == LvApp::kAnnotation || !entity ||
        (entity->Class() != KtDbPoly::kClass && entity->Type() != KtDbEllipse::kType))
        return false;
    return m_fields->SetValue(entity, LvFields::kLandscapePolyType, LvApp::MapPolyGroup(group).c_str());
}

bool LvDwg::LinkPolyType(KtDbEntity* entity, LvApp::eGroup group, int type)
{
    // The group is written to the entity's field before the type is looked at. A false answer can
    // therefore still leave the new group on the entity, with its object and price ids unchanged.
    if (!SetPolyGroup(entity, group) || type == -1 || !m_app)
        return false;
    KtTables* tables = KtTables::Active();
    KtTbl* table = tables ? tables->GetTablePtr(m_app->PolyGroupTable(group), this) : nullptr;
    int32_t objectId = -1;
    // Row number type of the group's table must yield the full 4 bytes of an object id; a missing
    // or shorter row ends here, before the link is touched.
    if (!table || table->GetRowData(type, &objectId, sizeof objectId) != sizeof objectId)
        return false;
    LvDbObject* catalogue = m_app->ObjectDatabase();
    entity->SetObjectID(objectId);
    // The price id changes together with the object id. Without a catalogue it becomes -1, so the
    // price of a former object does not stay on the entity.
    entity->SetPriceID(catalogue ? catalogue->PriceID(objectId) : -1);
    return true;
}

bool LvDwg::SetPolyGroup(KtDbEntity* entity)
{
    return LinkPolyType(entity, m_polyGroup, m_polyType);
}

void LvDwg::SetPolyGroup2(LvApp::eGroup group, int type)
{
    // A second pair, kept apart from the first, so each can be set and applied without disturbing
    // the other.
    m_polyGroup2 = group;
    m_polyType2 = type;
}

int LvDwg::SetPolyGroup2(LvApp::eGroup group)
{
    m_polyGroup2 = group;
    m_polyType2 = m_app ? m_app->PolyType(group) : -1;
    // Returns early because the lookup below needs the application.
    if (!m_app)
        return m_polyType2;
    KtTables* tables = KtTables::Active();
    KtTbl* table = tables ? tables->GetTablePtr(m_app->PolyGroupTable(group), this) : nullptr;
    int row = 0;
    // The application's paver edge type is looked up by name in the group's table. Its row
    // replaces the type set above, which stays when the table or the name is not found.
    if (table && table->ParseName(m_app->m_PaverEdgeType.c_str(), &row))
        m_polyType2 = row;
    return m_polyType2;
}

bool LvDwg::SetPolyGroup2(KtDbEntity* entity)
{
    return LinkPolyType(entity, m_polyGroup2, m_polyType2);
}

// ---- Project timer --------------------------------------------------------------------

void LvDwg::ResetTime(int seconds)
{
    // The accumulated time goes on from the given value while the current time starts at zero:
    // after ResetTime(3600) and five increments they stand at 3605 and 5.
    m_accumulatedTime = seconds;
    m_currentTime = 0;
    // The project timer bar that shows the times (UpdateTimes) comes with
    // the planner's bars; until then nothing is told.
}

void LvDwg::IncrementProjectTimer()
{
    ++m_accumulatedTime;
    ++m_currentTime;
}

// ---- Report ---------------------------------------------------------------------------

bool LvDwg::Report(unsigned flags)
{
    std::string path = PathName();
    // A drawing without a path is reported under a default name in the drawing folder of the
    // settings.
    if (path.empty())
        path = Printf("%s\\Pebble.VDN", KtIni::GetString(kPathDrawing).c_str());
    // The folder separator of the drawing setting is this system's.
    for (char& c : path)
        if (c == '\\')
            c = '/';
    const std::string extension = HvFile::Extension(path.c_str(), true);
    const std::string log = path.substr(0, path.size() - extension.size()) + ".log";
    // The log takes the drawing's path with another extension, and trunc replaces the log of an
    // earlier report.
    std::ofstream out(log, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out << "Report of " << PathName() << "\n";
    if (flags & kReportVariables)
        out << "\nVariables\n\n" << "  NOT IMPLEMENTED\n";
    KtTbl* directory = GetTablePtr(kDirectoryTable);
    if ((flags & (kReportLayers | kReportFields | kReportSymbols | kReportOtherTables)) && directory) {
        out << "\nTables...\n\n";
        int first = 0;
        unsigned count = 0;
        directory->GetRange(&first, &count);
        for (int n = 0; n < int(count); ++n) {
            KtTbl* table = GetTablePtr(n);
            // Here n is a table's number and first + n its row in the directory; a table missing
            // from the drawing or without a name there is left out.
            if (!table || directory->GetRowName(first + n).empty())
                continue;
            if (n == kLayerTable && (flags & kReportLayers)) {
                out << "\nLayer Table\n\n";
                auto* sorted = dynamic_cast<KtTblSort*>(table);
                // The cast is tested in the loop condition, so a table of another kind prints its
                // heading and no rows. The number printed is the entry's handle, not its place in
                // the sorted order.
                for (int row = 0; sorted && row < sorted->GetCount(); ++row)
                    out << Printf("%5d %s\n", sorted->GetHandle(row), sorted->GetRowName(row).c_str());
            } else if (n == kFieldTable && (flags & kReportFields)) {
                out << "\nField Table\n\n";
                auto* sorted = dynamic_cast<KtTblSort*>(table);
                for (int row = 0; sorted && row < sorted->GetCount(); ++row)
                    out << Printf("%5d %s\n", sorted->GetHandle(row), sorted->GetRowName(row).c_str());
            } else if (n == kSymbolTable && (flags & kReportSymbols)) {
                out << "\nSymbol Table\n\n";
                out << "        ID Ref Nest Name                                                      Size X      Size Y "
                       "Fields\n";
                auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(table);
                for (int row = 0; symbols && row < symbols->GetCount(); ++row) {
                    KtDbSymbol* symbol = symbols->SymbolAt(row);
                    if (!symbol)
                        continue;
                    KtGeExtent extent;
                    const bool sized = symbol->GetExtent(extent);
                    // A symbol that has no extent is listed with a size of 0 by 0.
                    const double x = sized ? extent.Max().x - extent.Min().x : 0;
                    const double y = sized ? extent.Max().y - extent.Min().y : 0;
                    out << Printf("%5d%5d%4d  %-3s %-51s %12s,%12s %s\n", row, symbol->ObjectID(), symbol->RefCount(),
                        HvFormat(symbol->IsNested(false), HvFormat::kYN).Text().c_str(), symbol->Name().c_str(),
                        Length(x).c_str(), Length(y).c_str(), FieldList(symbol).c_str());
                }
            } else if (n != kLayerTable && n != kFieldTable && n != kSymbolTable && (flags & kReportOtherTables)) {
                out << "\nOther Tables\n\n" << "  NOT IMPLEMENTED\n";
            }
        }
    }
    if (flags & (kReportPolys | kReportInserts | kReportOtherEntities)) {
        out << "\nEntities...\n\n";
        out << "Type            ID Name                                                Layer\n";
        int total = 0, inserts = 0, polys = 0, others = 0;
        if (KtDbList* list = GetListMain()) {
            for (KtDbEntity* entity : *list) {
                // Every entity adds to the total, listed or not, while the other three counters
                // number only the lines written. With kReportPolys alone, a drawing of 2 inserts
                // and 3 polys ends with a total of 5, polys 3 and the other two 0.
                ++total;
                const std::string layer = m_layers->Name(entity);
                // An insert or a poly whose section is not asked for is
                // listed with the other entities when those are.
                const bool insert = entity->Class() == KtDbSymbol::kClass && entity->Type() == KtDbInsert::kType;
                if (insert && (flags & kReportInserts)) {
                    out << Printf("insert [%4d]%5d %-51s %-16s %s\n", ++inserts, entity->ObjectID(),
                        static_cast<KtDbInsert*>(entity)->Name().c_str(), layer.c_str(), FieldList(entity).c_str());
                } else if (entity->Class() == KtDbPoly::kClass && (flags & kReportPolys)) {
                    out << Printf("poly   [%4d]%5d %-51s %-16s %s\n", ++polys, entity->ObjectID(),
                        LvPoly(entity).PolyType().c_str(), layer.c_str(), FieldList(entity).c_str());
                } else if (flags & kReportOtherEntities) {
                    KtGeExtent extent;
                    const bool sized = entity->GetExtent(extent);
                    const double x = sized ? extent.Max().x - extent.Min().x : 0;
                    const double y = sized ? extent.Max().y - extent.Min().y : 0;
                    out << Printf("%-7s[%4d]                                %12s,%12s %s\n", entity->TypeName().c_str(),
                        ++others, Length(x).c_str(), Length(y).c_str(), layer.c_str());
                }
            }
        }
        out << Printf("\nTotal Entities %d (inserts=%d, polys=%d, others=%d)\n", total, inserts, polys, others);
    }
    // Flushed before the stream is tested, so that an error that shows only when the buffer is
    // written still makes the answer false.
    out.flush();
    return bool(out);
}
