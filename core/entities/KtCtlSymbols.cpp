/*
 * Connects the fields for symbol inserts and markers to the entity shown in the bar.
 * UpdateOnChange reads the entity into the field, and the Apply operations write the field back
 * inside a bar transaction. Two installed links, one for symbols and one for markers, take the
 * entity's place while there is none: most fields ask the link for values to show, and most
 * changes are reported to the link before any entity is touched. The kId passed along tells the
 * link which field is speaking.
 */
#include "core/entities/KtCtlSymbols.h"

#include <utility>

#include "core/entities/KtCurveAids.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbMarker.h"
#include "core/util/CAD_Str.h"
#include "geometry/primitives/KtGeAngle.h"

using namespace kt_curves;

namespace {

constexpr std::uint32_t kFieldStyle = 0x2802;
// The placement's own fields: the scale with its lock, the rotation.
constexpr std::uint32_t kScaleStyle = 0x6800;
constexpr std::uint32_t kScaleOptions = 0x741;
constexpr std::uint32_t kPlacementStyle = 0x2800;
constexpr std::uint32_t kListStyle = 0x10;
constexpr int kTableMarkers = 28;
constexpr int kTableSymbols = 31;
constexpr std::int32_t kFmtRatio = 0x10103;
constexpr std::int32_t kFmtSize = 0x24020103;
// The pictures beside the fields.
constexpr std::int32_t kIconOrigin = 3203;
constexpr std::int32_t kIconScale = 3218;
constexpr std::int32_t kIconAngle = 3239;
constexpr std::int32_t kIconSize = 3237;

// Runs change on entity inside the bar's transaction.
template <typename E, typename F> void Change(KtControlBarFace* bar, E* entity, F change)
{
    // Begin and end must name the same entity, with the change between them. The bar is not tested
    // here: callers have already obtained the entity from it, which proves it is not null.
    bar->BeginTransaction(entity, nullptr);
    change(*entity);
    bar->EndTransaction(entity, nullptr);
}

// The row of a definition in the drawing's symbol table; -1 when none.
int SymbolRow(KtDbDrawing* dwg, const std::string& name)
{
    if (!dwg)
        return -1;
    const std::vector<KtDbEntity*> all = dwg->SymbolDefinitions();
    // The index counts all definitions, including entries that are not a KtDbSymbol, so that it
    // matches the row ApplyChoice uses to index the same list. A match in the third entry gives 2.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (auto* s = dynamic_cast<KtDbSymbol*>(all[i]); s && CAD_StrCompare(s->Name().c_str(), kStrCmpEq, name.c_str()))
            return static_cast<int>(i);
    return -1;
}

// Both links are null until installed and are only pointed to, so the installer keeps them alive
// and takes them out before they go.
KtSymbolControlLink* g_symbolLink = nullptr;
KtSymbolControlLink* g_markerLink = nullptr;

} // namespace

// The previous link is returned, so a caller can restore it when it is done.
KtSymbolControlLink* KtSetSymbolControlLink(KtSymbolControlLink* link) { return std::exchange(g_symbolLink, link); }

KtSymbolControlLink* KtGetSymbolControlLink() { return g_symbolLink; }

KtSymbolControlLink* KtSetMarkerControlLink(KtSymbolControlLink* link) { return std::exchange(g_markerLink, link); }

KtSymbolControlLink* KtGetMarkerControlLink() { return g_markerLink; }

KtDbInsert* KtBarInsert(const KtControlBarFace* bar)
{
    KtDbEntity* e = bar ? bar->GetEntity() : nullptr;
    // The type is compared first because static_cast checks nothing at run time. Null therefore
    // covers a missing bar, a bar without an entity and an entity of another type.
    return e && e->GetTYPE() == KtDbInsert::kType ? static_cast<KtDbInsert*>(e) : nullptr;
}

KtDbMarker* KtBarMarker(const KtControlBarFace* bar)
{
    KtDbEntity* e = bar ? bar->GetEntity() : nullptr;
    return e && e->GetTYPE() == KtDbMarker::kType ? static_cast<KtDbMarker*>(e) : nullptr;
}

// ---- Symbol insert ----------------------------------------------------------------------------

bool KtCtl_SymName::Init()
{
    // The table has to exist before a name can be set. A link that gives no initial value leaves
    // the name unset, and Init still succeeds.
    if (!CreateTable(kListStyle, kTableSymbols, -1))
        return false;
    double values[3] = {};
    std::string name;
    if (g_symbolLink && g_symbolLink->InitialValues(kId, values, name))
        SetString(name);
    return true;
}

// A text such as "---" or an empty one is swallowed, while "A-1" goes on to the base because it
// holds something other than a dash.
void KtCtl_SymName::DropString(const std::string& text)
{
    // The list's separator between its groups is a row of dashes.
    if (text.empty() || text.find_first_not_of('-') == std::string::npos)
        return;
    KtCtlTable::DropString(text);
}

void KtCtl_SymName::DoubleClick()
{
    if (g_symbolLink)
        g_symbolLink->DoubleClicked(kId);
}

void KtCtl_SymName::AppendContextMenu()
{
    if (g_symbolLink)
        g_symbolLink->AppendContextMenu(kId);
}

void KtCtl_SymName::UpdateOnChange()
{
    KtDbInsert* insert = KtBarInsert(GetBar());
    if (!insert) {
        // While a placement runs the field follows the current symbol.
        double unused[3] = {};
        std::string name;
        if (g_symbolLink && g_symbolLink->InitialValues(kId, unused, name))
            SetString(name);
        return;
    }
    SetString(insert->Name());
    // The row is found by name and becomes -1 when the drawing's table has no such symbol; the
    // text still shows the insert's name.
    SetRow(SymbolRow(insert->GetDwg(), insert->Name()));
}

void KtCtl_SymName::ApplyChoice(int row, const std::string& text)
{
    // The link hears of the choice even when no insert is shown, and gets the row and text as they
    // came, before the name is looked up below.
    if (g_symbolLink) {
        const double none[3] = {};
        g_symbolLink->Applied(kId, none, row, text);
    }
    KtDbInsert* insert = KtBarInsert(GetBar());
    if (!insert)
        return;
    std::string name = text;
    // A row beats the text: row 2 takes the name of the third definition. If the row is past the
    // end or its entry is not a symbol, the given text stands.
    if (row >= 0 && insert->GetDwg()) {
        const std::vector<KtDbEntity*> all = insert->GetDwg()->SymbolDefinitions();
        if (row < static_cast<int>(all.size()))
            if (auto* s = dynamic_cast<KtDbSymbol*>(all[static_cast<std::size_t>(row)]))
                name = s->Name();
    }
    // An empty name changes nothing, yet the field is still refreshed, which brings back the
    // insert's real name.
    if (!name.empty())
        Change(GetBar(), insert, [&](KtDbInsert& i) { i.setName(name); });
    UpdateOnChange();
}

bool KtCtl_SymOrigin::Init() { return CreateNumber(kFieldStyle, 0x40, kFmtBarPoint, kIconOrigin, 0, 0, 0, false); }

void KtCtl_SymOrigin::UpdateOnChange()
{
    // There is no link fallback for the position; without an insert the field keeps what it shows.
    if (KtDbInsert* insert = KtBarInsert(GetBar()))
        SetXYZ(insert->position());
}

void KtCtl_SymOrigin::ApplyXYZ(std::uint32_t, const KtGePoint3d& point)
{
    KtDbInsert* insert = KtBarInsert(GetBar());
    if (!insert)
        return;
    // Only x and y come from the field and the height is kept: an insert at (1, 2, 5) given (7, 8,
    // 0) moves to (7, 8, 5).
    Change(GetBar(), insert, [&](KtDbInsert& i) {
        i.setPosition(KtGePoint3d(point.x, point.y, i.position().z));
    });
    // The grips are recentred after the transaction, when the insert already has its new position.
    CAD_GripsRecenter(insert->GetDwg(), insert, nullptr);
}

bool KtCtl_SymScale::Init()
{
    double v[3] = {1.0, 1.0, 1.0};
    std::string unused;
    // The link's answer decides the kind of field as well as its values: with it the placement's
    // style and options are used, otherwise the plain field at scale 1, 1, 1.
    if (g_symbolLink && g_symbolLink->InitialValues(kId, v, unused))
        return CreateNumber(kScaleStyle, kScaleOptions, kFmtRatio, kIconScale, v[0], v[1], v[2], false);
    return CreateNumber(kFieldStyle, 0x80, kFmtRatio, kIconScale, 1, 1, 1, false);
}

void KtCtl_SymScale::ApplyConstrain(int state)
{
    // Switching the lock changes the placement's scale, never the insert's.
    if (!g_symbolLink) {
        KtCtlData::ApplyConstrain(state);
        return;
    }
    // The link is given the three factors now in the field, not the new lock state, and the base
    // handling is left out.
    KtGePoint3d p;
    GetXYZ(p);
    const double v[3] = {p.x, p.y, p.z};
    g_symbolLink->Constrained(kId, v);
}

void KtCtl_SymScale::UpdateOnChange()
{
    // An insert in the bar takes precedence over the placement. If neither supplies a scale, the
    // numbers in the field stay.
    if (KtDbInsert* insert = KtBarInsert(GetBar())) {
        const AcGeScale3d s = insert->scaleFactors();
        SetNumber(s.sx, s.sy, s.sz, true);
        return;
    }
    double v[3] = {};
    std::string unused;
    if (g_symbolLink && g_symbolLink->InitialValues(kId, v, unused))
        SetNumber(v[0], v[1], v[2], false);
}

void KtCtl_SymScale::ApplyXYZ(std::uint32_t, const KtGePoint3d& point)
{
    // Link and insert are served independently, so with both present one entry changes the
    // placement's scale and the insert's. The final update reads the factors back from the insert.
    if (g_symbolLink) {
        const double v[3] = {point.x, point.y, point.z};
        g_symbolLink->Applied(kId, v, -1, std::string());
    }
    KtDbInsert* insert = KtBarInsert(GetBar());
    if (!insert)
        return;
    Change(GetBar(), insert, [&](KtDbInsert& i) { i.setScaleFactors(AcGeScale3d(point.x, point.y, point.z)); });
    UpdateOnChange();
}

bool KtCtl_SymAngleZ::Init()
{
    double v[3] = {};
    std::string unused;
    // Only the first value is the angle; the link fills an array of three because its interface is
    // shared with the scale field.
    if (g_symbolLink && g_symbolLink->InitialValues(kId, v, unused))
        return CreateNumber(kPlacementStyle, 8, kFmtAngle, kIconAngle, v[0], 0, 0, false);
    return CreateNumber(kFieldStyle, 8, kFmtAngle, kIconAngle, 0, 0, 0, false);
}

void KtCtl_SymAngleZ::UpdateOnChange()
{
    if (KtDbInsert* insert = KtBarInsert(GetBar())) {
        SetNumber(double(insert->rotation()), 0.0, 0.0, true);
        return;
    }
    double v[3] = {};
    std::string unused;
    if (g_symbolLink && g_symbolLink->InitialValues(kId, v, unused))
        SetNumber(v[0], 0.0, 0.0, false);
}

void KtCtl_SymAngleZ::ApplyNumber(std::uint32_t, double value)
{
    if (g_symbolLink) {
        const double v[3] = {value, 0.0, 0.0};
        g_symbolLink->Applied(kId, v, -1, std::string());
    }
    // The value is wrapped in KtGeAngle without conversion, just as UpdateOnChange reads it back
    // with a plain cast to double. The field is not refreshed afterwards.
    if (KtDbInsert* insert = KtBarInsert(GetBar()))
        Change(GetBar(), insert, [&](KtDbInsert& i) { i.setRotation(KtGeAngle(value)); });
}

// ---- Marker ------------------------------------------------------------------------------------

bool KtCtl_MkrType::Init() { return CreateTable(kListStyle, kTableMarkers, -1); }

void KtCtl_MkrType::UpdateOnChange()
{
    KtDbMarker* marker = KtBarMarker(GetBar());
    if (!marker) {
        // Without a marker the bar shows the drawing's current shape.
        double v[3] = {};
        std::string unused;
        // The shape travels as a double in the first value, so 3.0 selects row 3. This mirrors
        // ApplyChoice, which sends the row the same way.
        if (g_markerLink && g_markerLink->InitialValues(kId, v, unused))
            SetRow(static_cast<int>(v[0]));
        return;
    }
    SetRow(marker->MarkerType());
    SetString(marker->Name());
}

void KtCtl_MkrType::ApplyChoice(int row, const std::string& text)
{
    // Only a chosen row reaches the link; typed text without a row concerns the marker alone.
    if (row >= 0 && g_markerLink) {
        const double v[3] = {double(row), 0.0, 0.0};
        g_markerLink->Applied(kId, v, row, text);
    }
    KtDbMarker* marker = KtBarMarker(GetBar());
    if (!marker)
        return;
    // A row sets the marker's type and a text without a row sets its name. With neither, no
    // transaction is opened and the update just restores the display.
    if (row >= 0)
        Change(GetBar(), marker, [&](KtDbMarker& m) { m.setMarkerType(row); });
    else if (!text.empty())
        Change(GetBar(), marker, [&](KtDbMarker& m) { m.setName(text); });
    UpdateOnChange();
}

bool KtCtl_MkrOrigin::Init() { return CreateNumber(kFieldStyle, 0x40, kFmtBarPoint, kIconOrigin, 0, 0, 0, false); }

void KtCtl_MkrOrigin::UpdateOnChange()
{
    if (KtDbMarker* marker = KtBarMarker(GetBar()))
        SetXYZ(marker->position());
}

void KtCtl_MkrOrigin::ApplyXYZ(std::uint32_t, const KtGePoint3d& point)
{
    KtDbMarker* marker = KtBarMarker(GetBar());
    if (!marker)
        return;
    // As with the insert, the field edits x and y only and the marker keeps its z.
    Change(GetBar(), marker, [&](KtDbMarker& m) {
        m.setPosition(KtGePoint3d(point.x, point.y, m.position().z));
    });
    CAD_GripsRecenter(marker->GetDwg(), marker, nullptr);
}

bool KtCtl_MkrSize::Init() { return CreateNumber(kFieldStyle, 0x10, kFmtSize, kIconSize, 0, 0, 0, false); }

void KtCtl_MkrSize::UpdateOnChange()
{
    // Width is shown as the first number and height as the second, the order ApplyXYZ expects; the
    // third is always 0.
    if (KtDbMarker* marker = KtBarMarker(GetBar())) {
        SetNumber(marker->size().width, marker->size().height, 0.0, true);
        return;
    }
    double v[3] = {};
    std::string unused;
    if (g_markerLink && g_markerLink->InitialValues(kId, v, unused))
        SetNumber(v[0], v[1], 0.0, true);
}

void KtCtl_MkrSize::ApplyXYZ(std::uint32_t, const KtGePoint3d& point)
{
    // The link gets the size even when no marker is selected; with one, the marker is changed too
    // and the field then reads its size back.
    if (g_markerLink) {
        const double v[3] = {point.x, point.y, 0.0};
        g_markerLink->Applied(kId, v, -1, std::string());
    }
    KtDbMarker* marker = KtBarMarker(GetBar());
    if (!marker)
        return;
    Change(GetBar(), marker, [&](KtDbMarker& m) { m.setSize(KtGeSize2d(point.x, point.y)); });
    UpdateOnChange();
}

// The field starts at 0 without asking the link, unlike the symbol's angle; the current rotation
// arrives through UpdateOnChange.
bool KtCtl_MkrAngleZ::Init() { return CreateNumber(kFieldStyle, 8, kFmtAngle, kIconAngle, 0, 0, 0, false); }

void KtCtl_MkrAngleZ::UpdateOnChange()
{
    if (KtDbMarker* marker = KtBarMarker(GetBar())) {
        SetNumber(double(marker->rotation()), 0.0, 0.0, true);
        return;
    }
    double v[3] = {};
    std::string unused;
    if (g_markerLink && g_markerLink->InitialValues(kId, v, unused))
        SetNumber(v[0], 0.0, 0.0, true);
}

void KtCtl_MkrAngleZ::ApplyNumber(std::uint32_t, double value)
{
    // The link is told first and the marker, if there is one, is turned by the same value in its
    // own transaction.
    if (g_markerLink) {
        const double v[3] = {value, 0.0, 0.0};
        g_markerLink->Applied(kId, v, -1, std::string());
    }
    if (KtDbMarker* marker = KtBarMarker(GetBar()))
        Change(GetBar(), marker, [&](KtDbMarker& m) { m.setRotation(KtGeAngle(value)); });
}
