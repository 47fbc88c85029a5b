/*
 * Sets up the fixed kinds of planner layer in a drawing's layer table and answers questions about
 * them by kind, by layer handle or by entity. A constant table gives each kind its colour, style,
 * paint level, lock and group, while the layer itself is found by a name loaded from the string
 * resources. UpdateMapping turns those names into two arrays, kind to handle and handle to kind,
 * which the handle and layer-set queries read, so it has to run before them and again after layers
 * are added; InitLayers ends with it. The paint levels are cached per handle, and both SetState
 * and UpdateMapping drop that cache.
 */
#include "core/landscape/LvLayers.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

#include "base/lexifile/Lexifile.h"
#include "core/app/CAD_Get.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbList.h"
#include "core/landscape/LvDwg.h"
#include "core/tables/KtTblPalette.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtAppContext.h"
#include "resources/kt2/Kt2StringIds.h"

namespace {

using Kind = LvLayers::Kind;

// Colour, line-style row, paint level, created locked, poly group.
constexpr Kind kKindTable[LvLayers::kKinds] = {
    {0, 0, 0, 0, 5, false, 0},          // Annotation
    {153, 95, 76, 0, 1, false, 13},     // DeckFence
    {0, 0, 0, 0, 3, false, 5},          // Edging
    {128, 0, 0, 1, 4, false, 8},        // Electrical
    {0, 0, 0, 0, 1, false, 0},          // Elevation
    {153, 0, 153, 0, 4, false, 13},     // Flower
    {128, 128, 128, 0, 1, false, 0},    // Foundation
    {0, 127, 0, 0, 2, false, 1},        // Grass
    {0, 0, 0, 0, 4, false, 13},         // GroundCover
    {191, 191, 191, 0, 0, true, 0},     // Import
    {0, 0, 255, 1, 4, false, 7},        // Irrigation
    {0, 0, 0, 0, 0, false, 0},          // Legend
    {0, 0, 0, 0, 5, false, 0},          // Miscellaneous
    {153, 114, 76, 0, 2, false, 4},     // Mulch
    {0, 0, 0, 0, 3, false, 2},          // Paver
    {0, 0, 0, 0, 0, true, 0},           // Picture
    {255, 0, 0, 8, 1, false, 0},        // PropertyLine
    {0, 0, 0, 0, 4, false, 0},          // Recreation
    {0, 0, 0, 0, 3, false, 6},          // RetainingWall
    {128, 128, 128, 0, 1, false, 0},    // Roof
    {192, 192, 192, 0, 2, true, 0},     // Shadow
    {0, 128, 128, 0, 4, false, 13},     // Shrub
    {0, 0, 0, 0, 0, true, 0},           // TitleBlock
    {128, 128, 0, 0, 4, false, 13},     // Tree
    {0, 0, 128, 0, 4, false, 0},        // Water Features
    {0, 0, 128, 1, 4, false, 10},       // Linkable
    {63, 63, 63, 0, 2, false, 3},       // WeedBarrier
    {63, 63, 63, 0, 2, false, 0},       // GreenRoof
    {63, 63, 63, 0, 2, false, 11},      // Drainage
    {0, 0, 0, 0, 0, false, 0},          // Plotkeeper
    {153, 95, 76, 0, 2, false, 12},     // Base Material
    {0, 0, 205, 0, 4, false, 0},        // Irrigation Coverage
};

// A set of kinds is one 32-bit word, which the 32 kinds (0 to 31) fill exactly: kGrass is 7 and
// gives 0x80. One more kind would shift past the word, so the sets would need a wider type.
constexpr uint32_t Bit(int kind) { return uint32_t(1) << kind; }

// Entities on these layers are no items of a project.
constexpr uint32_t kInternalKinds = Bit(LvLayers::kElevation) | Bit(LvLayers::kFoundation) |
    Bit(LvLayers::kImport) | Bit(LvLayers::kLegend) | Bit(LvLayers::kPicture) | Bit(LvLayers::kPropertyLine) |
    Bit(LvLayers::kRoof) | Bit(LvLayers::kShadow) | Bit(LvLayers::kTitleBlock) | Bit(LvLayers::kPlotkeeper);
// The two sets overlap: foundation, property line and roof are internal and building layers at
// once. Annotation is in neither, because InSet answers for it from the caller's flag.
constexpr uint32_t kBuildingKinds = Bit(LvLayers::kDeckFence) | Bit(LvLayers::kEdging) |
    Bit(LvLayers::kFoundation) | Bit(LvLayers::kGrass) | Bit(LvLayers::kMulch) | Bit(LvLayers::kPaver) |
    Bit(LvLayers::kPropertyLine) | Bit(LvLayers::kRetainingWall) | Bit(LvLayers::kRoof) |
    Bit(LvLayers::kWaterFeatures) | Bit(LvLayers::kWeedBarrier) | Bit(LvLayers::kGreenRoof);

// The sheet colour Import's grey would vanish on, and the colour it takes then.
constexpr PfColorRef kImportOnGreySheet = PfRgb(0, 128, 128);

constexpr size_t kEntityLayerNameChars = 31;

bool IsKind(int kind) { return kind >= 0 && kind < LvLayers::kKinds; }

// Reads the row without a range check, so callers pass a kind they have tested or counted up to
// kKinds.
PfColorRef RowColor(int kind)
{
    const Kind& row = kKindTable[kind];
    return PfRgb(row.red, row.green, row.blue);
}

// Null without a drawing, and also when the drawing's layer table is of another class, so each
// caller has to cope with having no table.
KtTbl_LAYER* LayerTable(LvDwg* drawing)
{
    return drawing ? dynamic_cast<KtTbl_LAYER*>(drawing->GetLayerPtr()) : nullptr;
}

} // namespace

// A value that is no kind answers row 0, Annotation's, so the reference is valid for every
// argument; a caller that must tell the two apart has to check the kind itself.
const LvLayers::Kind& LvLayers::KindRow(int kind)
{
    return kKindTable[IsKind(kind) ? kind : 0];
}

// The layer names are consecutive string resources in the order of eKind, so kind 7 loads the
// seventh string after Annotation's. A kind added to the enum needs its string at the same place.
std::string LvLayers::KindName(int kind)
{
    return IsKind(kind) ? Kt_LoadString(Kt2_Module(), kKt2IdsPlannerLayerAnnotation + unsigned(kind)) : std::string();
}

LvLayers::LvLayers(LvDwg* drawing) : m_drawing(drawing) {}

LvLayers::~LvLayers() = default;

bool LvLayers::InitLayers(int /*app*/, int currentKind)
{
    KtTbl_LAYER* table = LayerTable(m_drawing);
    if (table) {
        for (int kind = 0; kind < kKinds; ++kind) {
            PfColorRef colour = RowColor(kind);
            // Import's row is (191, 191, 191), and just a sheet of exactly that colour triggers
            // the swap; a nearly equal grey keeps the row's colour.
            if (kind == kImport && CAD_GetSheetColor() == colour)
                colour = kImportOnGreySheet;
            const Kind& row = kKindTable[kind];
            const std::string name = KindName(kind);
            KtLayer layer;
            // The layer holds a row of the drawing's colour table, not an RGB value, so the
            // table's colour has to be converted for this drawing.
            layer.colour = KtTbl_COLOR::FindClosestRow(m_drawing, colour);
            layer.width = 0;
            layer.style = row.style;
            layer.order = row.order;
            // Being current outranks the locked column: with currentKind kImport a new Import
            // layer is made current although its row says locked.
            layer.state = kind == currentKind ? KtLayer::kCurrent
                : row.locked                  ? KtLayer::kBackground
                                              : KtLayer::kEditable;
            layer.SetDescription(name.c_str());
            int handle = 0;
            // A layer the drawing already has keeps its colour, state and order.
            if (!table->Search(kStrCmpCase, name.c_str(), &handle))
                table->MergeLAY(name.c_str(), &layer);
        }
    }
    // The merged layers have handles the two maps don't know yet, so the maps are rebuilt after
    // the loop.
    return UpdateMapping();
}

// Starts both maps at -1 and fills in the kinds whose layer is found by name, so a missing layer,
// or a drawing without a table, reads as -1. With handles 0, 4 and 9 in the table the handle map
// gets 10 entries.
bool LvLayers::UpdateMapping()
{
    m_kindToHandle.Set(kKinds, -1);
    KtTbl_LAYER* table = LayerTable(m_drawing);
    // Handles are never reused, so the largest one issued can exceed the
    // number of rows: the map reaches the largest handle.
    int largest = -1;
    if (table)
        for (int row = 0; row < table->GetCount(); ++row)
            largest = std::max(largest, table->GetHandle(row));
    m_handleToKind.Set(largest + 1, -1);
    if (table) {
        for (int kind = 0; kind < kKinds; ++kind) {
            int row = 0;
            if (!table->ParseName(KindName(kind).c_str(), &row))
                continue;
            // The name lookup yields a row, while entities refer to their layer by handle, so the
            // row is translated before it goes into the maps.
            const int handle = table->GetHandle(row);
            if (handle < 0 || handle >= m_handleToKind.GetSize())
                continue;
            m_kindToHandle[kind] = handle;
            m_handleToKind[handle] = kind;
        }
    }
    // The cached paint levels are indexed by handle as well, and may describe a table that has
    // since changed.
    ResetPaintOrder();
    return true;
}

// Also -1 before the first UpdateMapping, while the map is still empty, and for a kind whose layer
// the drawing lacks.
int LvLayers::Handle(int kind) const
{
    return IsKind(kind) && kind < m_kindToHandle.GetSize() ? m_kindToHandle[kind] : -1;
}

int LvLayers::KindOfHandle(int handle) const
{
    return handle >= 0 && handle < m_handleToKind.GetSize() ? m_handleToKind[handle] : -1;
}

std::string LvLayers::Name(int kind) const
{
    return KindName(kind);
}

std::string LvLayers::Name(const KtDbEntity* entity) const
{
    KtTbl_LAYER* table = LayerTable(m_drawing);
    if (!entity || !table)
        return {};
    char name[kEntityLayerNameChars + 1] = {};
    if (!table->GetLayerName(entity->Layer(), name, sizeof name))
        return {};
    return name;
}

PfColorRef LvLayers::Color(int kind) const
{
    return IsKind(kind) ? RowColor(kind) : 0;
}

// Several kinds can share a group, and the first row in table order decides: group 13 gives
// DeckFence's (153, 95, 76), not the colour of Flower, Shrub or Tree. A group without a row gives
// 0.
PfColorRef LvLayers::Color(LvApp::eGroup group) const
{
    for (int kind = 0; kind < kKinds; ++kind)
        if (kKindTable[kind].group == int(group))
            return RowColor(kind);
    return 0;
}

bool LvLayers::IsOnLayer(const KtDbEntity* entity, int kind) const
{
    return entity && entity->Layer() == Handle(kind);
}

void LvLayers::MoveToLayer(KtDbEntity* entity, int kind) const
{
    if (entity)
        entity->SetLayer(Handle(kind));
}

int LvLayers::EntitiesOnLayer(int kind, KtDbEntityArray& out, bool withFillMembers) const
{
    out.clear();
    KtTbl_LAYER* table = LayerTable(m_drawing);
    KtDbList* list = m_drawing ? m_drawing->GetListMain() : nullptr;
    if (!list)
        return 0;
    const int handle = Handle(kind);
    for (KtDbEntity* entity : *list) {
        // An entity on a masked layer is passed over whole: if it is a group, its members are not
        // looked at either.
        if (table && table->IsLayerMasked(entity->Layer()))
            continue;
        // A group lying on the layer is listed as one entity, and the walk moves on without
        // opening it, so its members are not listed beside it.
        if (entity->Layer() == handle) {
            out.push_back(entity);
            continue;
        }
        if (!withFillMembers || entity->Type() != KtDbGroup::kType)
            continue;
        // The type test just above is what makes this static cast valid.
        auto* group = static_cast<KtDbGroup*>(entity);
        if (!m_drawing->IsGroupSymbolFill(group) || !group->GetEntList())
            continue;
        for (KtDbEntity* member : *group->GetEntList())
            if (member->Layer() == handle)
                out.push_back(member);
    }
    return int(out.size());
}

// Annotation is decided before the set is consulted, so the flag settles it whichever set is
// passed. A handle that is no planner layer is in no set.
bool LvLayers::InSet(int handle, bool annotationCounts, uint32_t set) const
{
    const int kind = KindOfHandle(handle);
    if (kind < 0)
        return false;
    if (kind == kAnnotation)
        return annotationCounts;
    return (set & Bit(kind)) != 0;
}

bool LvLayers::IsLayerInternal(int handle, bool annotationCounts) const
{
    return InSet(handle, annotationCounts, kInternalKinds);
}

bool LvLayers::IsBuildingOrPropertyLayer(int handle, bool annotationCounts) const
{
    return InSet(handle, annotationCounts, kBuildingKinds);
}

// The names are loaded once, at the first call, and kept for the rest of the run. The comparison
// is exact, including case, and needs no drawing.
bool LvLayers::IsPlannerLayer(const char* name)
{
    static const std::set<std::string> names = [] {
        std::set<std::string> all;
        for (int kind = 0; kind < kKinds; ++kind)
            all.insert(KindName(kind));
        return all;
    }();
    return name && names.count(name) != 0;
}

int LvLayers::SetCurrent(int kind)
{
    // The qualified call runs KtDwg's own version even where LvDwg overrides it.
    return m_drawing ? m_drawing->KtDwg::SetLayerCurrent(KindName(kind).c_str()) : Hv::kidNotInTable;
}

void LvLayers::SetState(int kind, KtLayer::eLayerState state)
{
    if (KtTbl_LAYER* table = LayerTable(m_drawing))
        table->SetState(Handle(kind), state);
    // A changed state can hide or show a layer while the row count stays the same, which the cache
    // test in GetPaintOrder would not notice.
    ResetPaintOrder();
}

// The list is rebuilt when the row count or the printing flag differs from the last call, or after
// a reset. A level or state changed directly in the table alters neither, so such a change has to
// be followed by ResetPaintOrder.
int LvLayers::GetPaintOrder(HvIntArray& out, bool forPrinting)
{
    KtTbl_LAYER* table = LayerTable(m_drawing);
    const int rows = table ? table->GetCount() : 0;
    if (m_paintRows != rows || m_paintForPrinting != forPrinting || m_paintOrder.IsEmpty()) {
        // The walk that paints a level looks each entity's layer handle up,
        // so the list is indexed by handle; handles without a row paint never.
        int largest = -1;
        for (int row = 0; row < rows; ++row)
            largest = std::max(largest, table->GetHandle(row));
        m_paintOrder.Set(largest + 1, -1);
        for (int row = 0; row < rows; ++row) {
            const int handle = table->GetHandle(row);
            KtLayer layer;
            if (handle < 0 || !table->GetLayer(handle, layer))
                continue;
            // A masked layer is hidden everywhere, one with the kFurther bit just when printing.
            // With handles 0 and 2, levels 5 and 4, and the second masked, the list becomes 5, -1,
            // -1.
            const bool hidden = (layer.state & KtLayer::kMasked) != 0 ||
                (forPrinting && (layer.state & KtLayer::kFurther) != 0);
            m_paintOrder[handle] = hidden ? -1 : layer.order;
        }
        m_paintRows = rows;
        m_paintForPrinting = forPrinting;
    }
    out = m_paintOrder;
    return kPaintLevels;
}

void LvLayers::ResetPaintOrder()
{
    m_paintOrder.RemoveAll();
    // No table has -1 rows, so the next GetPaintOrder is bound to rebuild.
    m_paintRows = -1;
}
