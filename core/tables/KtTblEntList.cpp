#include "core/tables/KtTblEntList.h"

#include <cmath>

#include "core/entities/KtDbList.h"
#include "core/render/KtLight.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblCommandIcons.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblText.h"
#include "core/tables/KtTblVar.h"
#include "geometry/records/KtGeGuides.h"

namespace {

constexpr size_t kListNameChars = 31;     // a list's name as written
constexpr size_t kListNameReadChars = 255; // and as read

constexpr const char* kMainName = "Main";
constexpr const char* kStaticName = "Static";

// Restores the reader's load flags however the list record ends.
class LoadFlagsScope {
public:
    LoadFlagsScope(KtLoad& load, uint32_t flags) : m_load(load), m_saved(load.GetLoadFlags())
    {
        load.SetLoadFlags(flags);
    }
    ~LoadFlagsScope() { m_load.SetLoadFlags(m_saved); }
    LoadFlagsScope(const LoadFlagsScope&) = delete;
    LoadFlagsScope& operator=(const LoadFlagsScope&) = delete;

private:
    KtLoad& m_load;
    uint32_t m_saved;
};

// Reads n doubles; false (the values to be dropped) unless all are finite.
bool ReadFinite(KtLoad& load, double* v, int n)
{
    bool ok = true;
    for (int i = 0; i < n; ++i) {
        v[i] = load.ReadDouble();
        ok = ok && std::isfinite(v[i]);
    }
    return ok;
}

} // namespace

// ---- Entity lists ----------------------------------------------------------------

KtTblEntListObject::KtTblEntListObject(std::unique_ptr<KtDbList> list) : m_list(std::move(list)) {}

KtTblEntListObject::~KtTblEntListObject() = default;

int KtTbl_ENTLIST::Init()
{
    KtDbDrawing* host = m_drawing ? m_drawing->EntityHost() : nullptr;
    auto addList = [&](const char* name, int32_t type) -> KtDbList* {
        auto list = std::make_unique<KtDbList>(host, type);
        KtDbList* raw = list.get();
        auto* row = new KtRow(name, name, nullptr, 0, 0, new KtTblEntListObject(std::move(list)));
        if (AddRow(row) == Hv::kidNotInTable) {
            delete row;
            return nullptr;
        }
        return raw;
    };
    KtDbList* main = addList(kMainName, kEntListMain);
    if (!main || GetCount() != 1)
        return 0;
    if (m_drawing)
        m_drawing->SetAddList(main);
    return addList(kStaticName, kEntListStatic) && GetCount() == 2 ? 1 : 0;
}

KtDbList* KtTbl_ENTLIST::GetList(int row) const
{
    if (row < m_base || row >= m_base + m_count)
        return nullptr;
    const KtRow* r = m_rows[size_t(row - m_base)];
    const auto* object = dynamic_cast<const KtTblEntListObject*>(r->GetObjectPtr());
    return object ? object->List() : nullptr;
}

void KtTbl_ENTLIST::Save_CAD3D(KtSaveContext& context)
{
    for (int row = m_base; row < m_base + m_count; ++row) {
        const KtDbList* list = GetList(row);
        if (!list || list->Kind() == kEntListStatic)
            continue;
        context.WriteString(KtTblCutChars(m_rows[size_t(row - m_base)]->Name().c_str(), kListNameChars));
        context.WriteUInt(uint32_t(list->Kind()));
        list->Save_CAD3D(context);
    }
    context.WriteString(std::string());
}

int KtTbl_ENTLIST::Load_CAD3D(KtLoad& load)
{
    if (load.Version() == HvArchive::kVersion401)
        load.SetTableRevision(load.ReadUShort());
    KtDbDrawing* host = m_drawing ? m_drawing->EntityHost() : nullptr;
    for (std::string name = KtTblCutChars(load.ReadString().c_str(), kListNameReadChars); !name.empty();
         name = KtTblCutChars(load.ReadString().c_str(), kListNameReadChars)) {
        const int32_t type = int32_t(load.ReadUInt());
        if (type == kEntListStatic) {
            // Read and dropped; its entities leave no undo entries.
            KtDbList scratch(host, kEntListStatic);
            LoadFlagsScope flags(load, load.GetLoadFlags() & ~KtLoad::kLoadRecordUndo);
            scratch.Load_CAD3D(load);
            continue;
        }
        KtDbList* list = nullptr;
        for (int row = m_base; row < m_base + m_count && !list; ++row)
            if (KtTblCompare(m_rows[size_t(row - m_base)]->Name().c_str(), name.c_str(), false) == 0)
                list = GetList(row);
        if (!list) {
            auto made = std::make_unique<KtDbList>(host, type);
            list = made.get();
            auto* row = new KtRow(name.c_str(), name.c_str(), nullptr, 0, 0, new KtTblEntListObject(std::move(made)));
            if (AddRow(row) == Hv::kidNotInTable) {
                delete row;
                return -1;
            }
        }
        // A record of a kind this program cannot read is skipped by its
        // length inside the list, which warns once and reads on; the lists
        // after it are read as well.
        list->Load_CAD3D(load);
    }
    return -1;
}

// ---- Lights ----------------------------------------------------------------------

KtTblLightObject::KtTblLightObject(std::unique_ptr<KtLight> light) : m_light(std::move(light)) {}

KtTblLightObject::~KtTblLightObject() = default;

int KtTbl_LIGHT::AddRow(KtRow* row)
{
    if (m_count >= kLightRowsMax)
        return Hv::kidNotInTable;
    return KtTbl::AddRow(row);
}

int KtTbl_LIGHT::AddLight(const char* name, std::unique_ptr<KtLight> light)
{
    auto* row = new KtRow(name, name, nullptr, 0, 0, new KtTblLightObject(std::move(light)));
    const int added = AddRow(row);
    if (added == Hv::kidNotInTable)
        delete row;
    return added;
}

KtLight* KtTbl_LIGHT::GetLight(int row) const
{
    if (row < m_base || row >= m_base + m_count)
        return nullptr;
    const auto* object = dynamic_cast<const KtTblLightObject*>(m_rows[size_t(row - m_base)]->GetObjectPtr());
    return object ? object->Light() : nullptr;
}

void KtTbl_LIGHT::Save_CAD3D(KtSaveContext& context)
{
    const int n = std::min(m_count, kLightRowsMax);
    context.WriteByte(uint8_t(n));
    for (int i = 0; i < n; ++i) {
        const KtLight* light = GetLight(m_base + i);
        if (!light) {
            context.WriteByte(kLightNone);
            continue;
        }
        context.WriteByte(uint8_t(light->Kind()));
        context.WriteByte(uint8_t(light->m_state & 0xFF));
        context.WriteUInt(light->GetColor());
        if (const auto* point = dynamic_cast<const KtLight_Point*>(light)) {
            context.WriteDouble(point->m_position.x);
            context.WriteDouble(point->m_position.y);
            context.WriteDouble(point->m_position.z);
            context.WriteDouble(point->GetFalloffLevel());
        }
    }
}

int KtTbl_LIGHT::Load_CAD3D(KtLoad& load)
{
    const uint8_t n = load.ReadByte();
    for (int i = 0; i < n; ++i) {
        // The missing-row report for an entry beyond the drawing's lights.
        KtTblObject* object = GetRowObjectPtr(m_base + i);
        auto* holder = dynamic_cast<KtTblLightObject*>(object);
        KtLight* light = holder ? holder->Light() : nullptr;
        const uint8_t kind = load.ReadByte();
        if (kind != KtLight::kAmbient && kind != KtLight::kPoint)
            continue;
        const uint8_t state = load.ReadByte();
        const uint32_t colour = load.ReadUInt();
        double v[4] = {};
        const bool pointOk = kind == KtLight::kPoint && ReadFinite(load, v, 4);
        if (!light)
            continue;
        light->m_state = state;
        light->SetColor(colour);
        if (auto* point = dynamic_cast<KtLight_Point*>(light); point && pointOk) {
            point->m_position.set(v[0], v[1], v[2]);
            point->SetFalloffLevel(v[3]);
        }
    }
    return -1;
}

// ---- Guides ----------------------------------------------------------------------

void KtTbl_GUIDES::Save_CAD3D(KtSaveContext& context)
{
    if (KtGeGuides* guides = m_drawing ? m_drawing->Guides() : nullptr)
        guides->Save_CAD3D(context);
}

int KtTbl_GUIDES::Load_CAD3D(KtLoad& load)
{
    if (load.GetLoadFlags() & KtLoad::kLoadMerge) {
        KtTblSkipRecord(load);
        return -1;
    }
    if (KtGeGuides* guides = m_drawing ? m_drawing->Guides() : nullptr)
        guides->Load_CAD3D(load);
    return -1;
}

namespace {

// The icons of a light that is on and of one that is off.
constexpr int kCmdIconLightOn = 3222;
constexpr int kCmdIconLightOff = 3223;

} // namespace

int KtTbl_LIGHT::MapRowToID(int row)
{
    const KtLight* light = GetLight(row);
    KtTables* tables = KtTables::Active();
    KtTbl* types = light && tables ? tables->GetTablePtr(kTblIdLightTypes, GetDrawing()) : nullptr;
    return types ? types->MapRowToID(light->Kind()) : 0;
}

int KtTbl_LIGHT::DrawComboIcon(PfDrawTarget& target, int row, tagRECT& cell, KtTblDrawItem* item, unsigned mode)
{
    const KtLight* light = GetLight(row);
    if (!light)
        return 0;
    tagRECT left{cell.left, cell.top, cell.left + kComboCommandIconSize, cell.bottom};
    KtTblDrawCommandIcon(target, (light->m_state & kLightStateOn) ? kCmdIconLightOn : kCmdIconLightOff, left, item,
        mode);
    tagRECT right{cell.right - kComboCommandIconSize, cell.top, cell.right, cell.bottom};
    KtTblDrawCommandIcon(target, MapRowToID(row), right, item, mode);
    return 1;
}
