/*
 * Lets the user see and change the active drawing's grid from the edit bar. The controls keep no
 * pointer to the drawing: Init, UpdateOnChange and the handlers of an entry look it up again
 * through the active view and test it for null. An entry is checked, written into the drawing's
 * KtVar, passed on by SetUCStoGrid or UpdateLimits for the values that need it, and followed by a
 * redraw command where the picture changes. The grid kind and the X minor style also decide which
 * other fields are on the bar or enabled, so their handlers reach those controls by id. The grid,
 * ruler and triad switches work on KtIni instead of the drawing.
 */
#include "core/commands/KtCtl_Grid.h"

#include <cmath>
#include <memory>

#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtVar.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

// What the grid's fields are made with.
constexpr std::uint32_t kBarStyle = 0x2000;
constexpr std::uint32_t kNumberStyle = 0x2800;
constexpr std::uint32_t kSubdivisionStyle = 0x2001;
constexpr std::uint32_t kAlignStyle = 0x6000;
constexpr std::uint32_t kTableFlags = 36;
constexpr std::uint32_t kSubdivisionFlags = 0x2009;
constexpr std::uint32_t kOneNumber = 8;
constexpr std::uint32_t kSnapFlags = 11;
constexpr std::uint32_t kTwoNumbers = 64;
constexpr std::uint32_t kLimitNumbers = 16;
constexpr std::int32_t kFormatCount = 0x10101;
constexpr std::int32_t kFormatLength = 0x4020103;
constexpr std::int32_t kFormatAngle = 0x30103;
constexpr std::int32_t kFormatCoordinate = 0x20508;
// Both bounds go into the creation of the field and are tested again in ApplyNumber, so a new
// range has to be set here to reach both places.
constexpr int kSubdivisionsMin = 2;
constexpr int kSubdivisionsMax = 64;
// The source of the commands the controls send.
constexpr int kSourceControl = 5;

// Grid kinds and minor styles (rows of tables 90 and 92).
constexpr int kGridRectangular = 0;
constexpr int kGridCircular = 1;
// The row counts are exclusive upper bounds for DrawingForRow: with five kinds, rows 0 to 4 pass
// and row 5 is turned back. A row added to the table needs the count raised as well, or choosing
// it only resets the drop-down.
constexpr int kGridKinds = 5;
constexpr int kMinorSubdivisions = 1;
constexpr int kMinorOffset = 2;
constexpr int kMinorDoubleOffset = 3;
constexpr int kMinorStyles = 4;

KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

void RedrawViews()
{
    KtGetCmdHost().CommandSend(kCmdRedrawAll, kSourceControl, 0, 0);
}

// The offset fields are usable for these two styles, the subdivision field for kMinorSubdivisions;
// with row 0 neither is.
bool OffsetStyle(int minor) { return minor == kMinorOffset || minor == kMinorDoubleOffset; }

bool Finite(double v) { return std::isfinite(v); }

// The drawing an entered value goes into; null, the control showing its
// value again, without a drawing or for a value that is no finite number.
KtDwg* DrawingForValue(KtCtlData& control, double value)
{
    KtDwg* dwg = ActiveDrawing();
    // Without a drawing the control is not refreshed, since there is no value to show. Both
    // refusals give null, so a caller needs one test and can simply return.
    if (dwg && !Finite(value)) {
        control.UpdateOnChange();
        return nullptr;
    }
    return dwg;
}

// The same for a chosen row of a table of rows rows.
KtDwg* DrawingForRow(KtCtlTable& control, int row, int rows)
{
    KtDwg* dwg = ActiveDrawing();
    if (dwg && (row < 0 || row >= rows)) {
        control.UpdateOnChange();
        return nullptr;
    }
    return dwg;
}

// The row a drop-down shows: the drawing variable's, 0 without a drawing.
int VariableRow(std::int32_t KtVar::*variable)
{
    // The pointer to member picks the variable, which lets one lookup with one null test serve the
    // kind and both minor styles.
    const KtDwg* dwg = ActiveDrawing();
    return dwg ? dwg->Variables().*variable : 0;
}

// The offset field of the grid kind: the angle for a circular grid.
int OffsetControl(int type) { return type == kGridCircular ? KtCtl_GridOffsetAngle::kId : KtCtl_GridOffset::kId; }

} // namespace

int KtGridSubdivisions(double major, double minor)
{
    // The small addend keeps a quotient just under a whole number from losing a step: 0.3 / 0.1
    // comes out slightly below 3 in doubles and would truncate to 2, while with the addend it
    // gives 3.
    const double ratio = (major + 1e-12) / minor;
    // The negated comparison also catches NaN, which fails every ordered comparison. A minor
    // spacing of 0 gives infinity or NaN and so ends as 1, which means a caller can divide by the
    // result without testing it.
    if (!(ratio >= 2) || !std::isfinite(ratio))
        return 1;
    // Converting a double beyond the range of int is undefined behaviour, so a huge ratio is
    // capped before the cast.
    return ratio >= 2147483647.0 ? 2147483647 : static_cast<int>(ratio);
}

// ---- The number controls ------------------------------------------------------------

KtDwg* KtCtl_GridNumber::Drawing() { return ActiveDrawing(); }

void KtCtl_GridNumber::Redraw() { RedrawViews(); }

void KtCtl_GridNumber::EnableOnBar(int id, bool on)
{
    // Does nothing when there is no edit bar or the control is not on it at the moment, as happens
    // to the fields that the grid kind swaps out.
    if (KtControlBarFace* bar = KtEditBarFace())
        if (KtCtl* control = bar->FindData(id))
            control->Enable(on);
}

bool KtCtl_GridSubdivision::Init()
{
    const KtDwg* dwg = Drawing();
    const int n = dwg ? KtGridSubdivisions(dwg->Variables().GridLines.x, dwg->Variables().GridDots.x) : 1;
    if (!CreateInteger(kSubdivisionStyle, kSubdivisionFlags, kFormatCount, kGridLabelSubdivision, n,
                       kSubdivisionsMin, kSubdivisionsMax))
        return false;
    // Creation only takes the number and its range. Whether the field is enabled depends on the
    // minor style, which UpdateOnChange applies, so it has to run after the control exists.
    UpdateOnChange();
    return true;
}

void KtCtl_GridSubdivision::UpdateOnChange()
{
    const KtDwg* dwg = Drawing();
    if (!dwg)
        return;
    const KtVar& var = dwg->Variables();
    SetNumber(KtGridSubdivisions(var.GridLines.x, var.GridDots.x), 0, 0, true);
    // The X style alone governs this field. KtCtl_GridMinorX::ApplyRow sets the same state
    // directly when the style is changed from the bar, so the two conditions must stay alike.
    Enable(var.GridMinorStyleX == kMinorSubdivisions);
}

void KtCtl_GridSubdivision::ApplyNumber(std::uint32_t, double value)
{
    KtDwg* dwg = Drawing();
    if (!dwg)
        return;
    // Written as a negated range test so that NaN is refused together with 1 or 65. Passing it
    // also guarantees that the cast below fits and that n is never zero.
    if (!(value >= kSubdivisionsMin && value <= kSubdivisionsMax)) {
        UpdateOnChange();
        return;
    }
    // A fraction is cut off, not rounded: 7.9 makes 7 subdivisions.
    const int n = static_cast<int>(value);
    KtVar& var = dwg->Variables();
    // The count itself is not stored; it lives on as the ratio of the two spacings. With major 12
    // and n = 4 the minor spacing becomes 3, and KtGridSubdivisions later reads 4 back from 12 /
    // 3.
    var.GridDots.x = var.GridLines.x / n;
    if (var.GridType == kGridCircular) {
        // In a circular grid the second direction is an angle, so the major angle is divided by n
        // and the y spacing stays undivided. The x ratio above still carries the count, which
        // KtCtl_GridMajorAngle::ApplyNumber relies on.
        var.GridMinorAngle = KtGeAngle(double(var.GridMajorAngle) / n);
        var.GridDots.y = var.GridLines.y;
    } else {
        var.GridDots.y = var.GridLines.y / n;
    }
    Redraw();
}

bool KtCtl_GridOffset::Init()
{
    const KtDwg* dwg = Drawing();
    if (!CreateNumber(kNumberStyle, kOneNumber, kFormatLength, kId, dwg ? dwg->Variables().GridOffset.x : 0, 0, 0,
                      false))
        return false;
    UpdateOnChange();
    return true;
}

void KtCtl_GridOffset::UpdateOnChange()
{
    if (const KtDwg* dwg = Drawing()) {
        SetNumber(dwg->Variables().GridOffset.x, 0, 0, true);
        Enable(OffsetStyle(dwg->Variables().GridMinorStyleX));
    }
}

void KtCtl_GridOffset::ApplyNumber(std::uint32_t, double value)
{
    KtDwg* dwg = DrawingForValue(*this, value);
    if (!dwg)
        return;
    // One number serves both directions; the field shows x, so y has to be kept equal to it here.
    dwg->Variables().GridOffset = KtGePoint2d(value, value);
    // Called once the new value is stored, and before the redraw is asked for. The other handlers
    // that change the offset angle, major angle, origin, grid angle or kind keep the same order.
    dwg->SetUCStoGrid();
    Redraw();
}

bool KtCtl_GridOffsetAngle::Init()
{
    const KtDwg* dwg = Drawing();
    if (!CreateNumber(kNumberStyle, kOneNumber, kFormatAngle, kId,
                      dwg ? double(dwg->Variables().GridOffsetAngle) : 0, 0, 0, false))
        return false;
    UpdateOnChange();
    return true;
}

void KtCtl_GridOffsetAngle::UpdateOnChange()
{
    if (const KtDwg* dwg = Drawing()) {
        SetNumber(double(dwg->Variables().GridOffsetAngle), 0, 0, true);
        Enable(OffsetStyle(dwg->Variables().GridMinorStyleX));
    }
}

void KtCtl_GridOffsetAngle::ApplyNumber(std::uint32_t, double value)
{
    KtDwg* dwg = DrawingForValue(*this, value);
    if (!dwg)
        return;
    dwg->Variables().GridOffsetAngle = KtGeAngle(value);
    dwg->SetUCStoGrid();
    Redraw();
}

bool KtCtl_GridSnap::Init()
{
    const KtDwg* dwg = Drawing();
    return CreateNumber(kNumberStyle, kSnapFlags, kFormatLength, kId, dwg ? dwg->Variables().GridSnap.x : 0, 0, 0,
                        false);
}

void KtCtl_GridSnap::UpdateOnChange()
{
    if (const KtDwg* dwg = Drawing())
        SetNumber(dwg->Variables().GridSnap.x, 0, 0, true);
}

void KtCtl_GridSnap::ApplyNumber(std::uint32_t, double value)
{
    KtDwg* dwg = DrawingForValue(*this, value);
    if (!dwg)
        return;
    // Snapping looks no different on the screen: no redraw.
    dwg->Variables().GridSnap = KtGePoint2d(value, value);
}

bool KtCtl_GridMajor::Init()
{
    const KtDwg* dwg = Drawing();
    return CreateNumber(kNumberStyle, kSnapFlags, kFormatLength, kId, dwg ? dwg->Variables().GridLines.x : 0, 0,
                        0, false);
}

void KtCtl_GridMajor::UpdateOnChange()
{
    if (const KtDwg* dwg = Drawing())
        SetNumber(dwg->Variables().GridLines.x, 0, 0, true);
}

void KtCtl_GridMajor::ApplyNumber(std::uint32_t, double value)
{
    KtDwg* dwg = DrawingForValue(*this, value);
    if (!dwg)
        return;
    KtVar& var = dwg->Variables();
    // The count must be taken before GridLines is overwritten, as it exists only as the ratio of
    // old spacings. With major 10 and minor 2 it is 5, so a new major of 20 gives a minor of 4;
    // read afterwards it would be 10 and the minor spacing would stay at 2.
    const int n = KtGridSubdivisions(var.GridLines.x, var.GridDots.x);
    var.GridLines = KtGePoint2d(value, value);
    // In the other styles the minor spacing is not tied to the major one and keeps its value.
    if (var.GridMinorStyleX == kMinorSubdivisions)
        var.GridDots = KtGePoint2d(value / n, value / n);
    Redraw();
}

bool KtCtl_GridMajorAngle::Init()
{
    const KtDwg* dwg = Drawing();
    return CreateNumber(kNumberStyle, kOneNumber, kFormatAngle, kId,
                        dwg ? double(dwg->Variables().GridMajorAngle) : 0, 0, 0, false);
}

void KtCtl_GridMajorAngle::UpdateOnChange()
{
    if (const KtDwg* dwg = Drawing())
        SetNumber(double(dwg->Variables().GridMajorAngle), 0, 0, true);
}

void KtCtl_GridMajorAngle::ApplyNumber(std::uint32_t, double value)
{
    KtDwg* dwg = DrawingForValue(*this, value);
    if (!dwg)
        return;
    KtVar& var = dwg->Variables();
    var.GridMajorAngle = KtGeAngle(value);
    // The count comes from the linear spacings, not from the angles, so it does not matter that
    // GridMajorAngle has already changed. An entry of 90 with spacings 12 and 4 gives a minor
    // angle of 30.
    if (var.GridMinorStyleX == kMinorSubdivisions)
        var.GridMinorAngle = KtGeAngle(value / KtGridSubdivisions(var.GridLines.x, var.GridDots.x));
    dwg->SetUCStoGrid();
    Redraw();
}

bool KtCtl_GridOrigin::Init()
{
    const KtDwg* dwg = Drawing();
    const KtGePoint2d o = dwg ? dwg->Variables().GridOrigin : KtGePoint2d();
    return CreateNumber(kNumberStyle, kTwoNumbers, kFormatCoordinate, kId, o.x, o.y, 0, false);
}

void KtCtl_GridOrigin::UpdateOnChange()
{
    if (const KtDwg* dwg = Drawing())
        SetNumber(dwg->Variables().GridOrigin.x, dwg->Variables().GridOrigin.y, 0, true);
}

void KtCtl_GridOrigin::ApplyXYZ(std::uint32_t, const KtGePoint3d& point)
{
    KtDwg* dwg = Drawing();
    // Both coordinates must be finite or neither is stored. The missing drawing can share this
    // branch because UpdateOnChange does nothing without one; z is ignored.
    if (!dwg || !Finite(point.x) || !Finite(point.y)) {
        UpdateOnChange();
        return;
    }
    dwg->Variables().GridOrigin = KtGePoint2d(point.x, point.y);
    dwg->SetUCStoGrid();
    Redraw();
}

bool KtCtl_GridAngle::Init()
{
    const KtDwg* dwg = Drawing();
    if (!CreateNumber(kNumberStyle, kOneNumber, kFormatAngle, kId, dwg ? double(dwg->Variables().GridAngle) : 0,
                      0, 0, false))
        return false;
    UpdateOnChange();
    return true;
}

void KtCtl_GridAngle::UpdateOnChange()
{
    if (const KtDwg* dwg = Drawing()) {
        SetNumber(double(dwg->Variables().GridAngle), 0, 0, true);
        // The rule for the two kinds is repeated in KtCtl_GridType::ApplyRow, which enables this
        // field when the kind changes, so both places have to agree.
        const int type = dwg->Variables().GridType;
        Enable(type == kGridRectangular || type == kGridCircular);
    }
}

void KtCtl_GridAngle::ApplyNumber(std::uint32_t, double value)
{
    KtDwg* dwg = DrawingForValue(*this, value);
    if (!dwg)
        return;
    dwg->Variables().GridAngle = KtGeAngle(value);
    dwg->SetUCStoGrid();
    Redraw();
}

namespace {

// Shows the grid's limits again in both limit fields on the bar.
void RefreshLimits()
{
    KtControlBarFace* bar = KtEditBarFace();
    if (!bar)
        return;
    // Both fields are refreshed because an entry in one can swap values into the other. A field
    // that is not on the bar gives a null pointer, which the cast passes on and the test skips.
    for (int id : {KtCtl_GridMinimum::kId, KtCtl_GridMaximum::kId})
        if (auto* control = dynamic_cast<KtCtlData*>(bar->FindData(id)))
            control->UpdateOnChange();
}

// One coordinate of the limits: entered on the low side (low true) or the
// high side, kept in order by swapping past the other corner's value.
void SetLimit(double entered, bool low, double& lowValue, double& highValue)
{
    // With limits 0 to 10, a low entry of 4 gives 4 to 10, while a low entry of 15 gives 10 to 15.
    // On the high side an entry of -5 gives -5 to 0. An entry equal to the opposite value leaves
    // both equal, an empty span in that direction.
    if (low) {
        if (entered < highValue) {
            lowValue = entered;
        } else {
            // The old high value has to move down before the entry replaces it; in the opposite
            // order it would be lost.
            lowValue = highValue;
            highValue = entered;
        }
    } else if (entered > lowValue) {
        highValue = entered;
    } else {
        highValue = lowValue;
        lowValue = entered;
    }
}

void ApplyLimits(KtCtlData& control, const KtGePoint3d& point, bool low)
{
    KtDwg* dwg = ActiveDrawing();
    if (!dwg || !Finite(point.x) || !Finite(point.y)) {
        control.UpdateOnChange();
        return;
    }
    KtGeBox3d& limits = dwg->Variables().GridLimits;
    // Works on copies and writes the box back once, after both coordinates are in order. x and y
    // are settled separately, so an entry can swap in one direction and not in the other; the z
    // values go back unchanged.
    KtGePoint3d lo = limits.Min(), hi = limits.Max();
    SetLimit(point.x, low, lo.x, hi.x);
    SetLimit(point.y, low, lo.y, hi.y);
    limits.set(lo, hi);
    // Comes after the box is stored and before the fields and views are brought up to date, so
    // that these follow the finished limits.
    dwg->UpdateLimits();
    RefreshLimits();
    RedrawViews();
}

} // namespace

bool KtCtl_GridMinimum::Init()
{
    const KtDwg* dwg = Drawing();
    const KtGePoint3d p = dwg ? KtGePoint3d(dwg->Variables().GridLimits.Min()) : KtGePoint3d();
    return CreateNumber(kNumberStyle, kLimitNumbers, kFormatCoordinate, kId, p.x, p.y, 0, false);
}

void KtCtl_GridMinimum::UpdateOnChange()
{
    if (const KtDwg* dwg = Drawing())
        SetNumber(dwg->Variables().GridLimits.Min().x, dwg->Variables().GridLimits.Min().y, 0, true);
}

void KtCtl_GridMinimum::ApplyXYZ(std::uint32_t, const KtGePoint3d& point) { ApplyLimits(*this, point, true); }

bool KtCtl_GridMaximum::Init()
{
    const KtDwg* dwg = Drawing();
    const KtGePoint3d p = dwg ? KtGePoint3d(dwg->Variables().GridLimits.Max()) : KtGePoint3d();
    return CreateNumber(kNumberStyle, kLimitNumbers, kFormatCoordinate, kId, p.x, p.y, 0, false);
}

void KtCtl_GridMaximum::UpdateOnChange()
{
    if (const KtDwg* dwg = Drawing())
        SetNumber(dwg->Variables().GridLimits.Max().x, dwg->Variables().GridLimits.Max().y, 0, true);
}

void KtCtl_GridMaximum::ApplyXYZ(std::uint32_t, const KtGePoint3d& point) { ApplyLimits(*this, point, false); }

// ---- The drop-downs ---------------------------------------------------------------------

bool KtCtl_GridType::Init() { return CreateTable(kBarStyle, kTableFlags, kTblIdGridType, VariableRow(&KtVar::GridType), 0); }

void KtCtl_GridType::UpdateOnChange()
{
    // Without a drawing the drop-down keeps the row it has, instead of falling to the 0 that
    // VariableRow would return.
    if (ActiveDrawing())
        SetRow(VariableRow(&KtVar::GridType));
}

void KtCtl_GridType::ApplyRow(int row)
{
    KtDwg* dwg = DrawingForRow(*this, row, kGridKinds);
    if (!dwg)
        return;
    KtVar& var = dwg->Variables();
    // Kept for the redraw test at the end, since the variable is overwritten at once.
    const int before = var.GridType;
    var.GridType = row;
    if (KtControlBarFace* bar = KtEditBarFace()) {
        // The pairs must be swapped together: OffsetControl picks the offset field from the grid
        // kind alone and expects the matching one on the bar.
        if (row == kGridCircular) {
            bar->ReplaceControl(KtCtl_GridMajor::kId, KtCtl_GridMajorAngle::kId, 0);
            bar->ReplaceControl(KtCtl_GridOffset::kId, KtCtl_GridOffsetAngle::kId, 0);
        } else {
            bar->ReplaceControl(KtCtl_GridMajorAngle::kId, KtCtl_GridMajor::kId, 0);
            bar->ReplaceControl(KtCtl_GridOffsetAngle::kId, KtCtl_GridOffset::kId, 0);
        }
        if (KtCtl* angle = bar->FindData(KtCtl_GridAngle::kId))
            angle->Enable(row == kGridRectangular || row == kGridCircular);
    }
    dwg->SetUCStoGrid();
    if (row != before)
        RedrawViews();
}

bool KtCtl_GridMinorX::Init() { return CreateTable(kBarStyle, kTableFlags, kTblIdGridMinorStyle, VariableRow(&KtVar::GridMinorStyleX), 0); }

void KtCtl_GridMinorX::UpdateOnChange()
{
    if (ActiveDrawing())
        SetRow(VariableRow(&KtVar::GridMinorStyleX));
}

void KtCtl_GridMinorX::ApplyRow(int row)
{
    KtDwg* dwg = DrawingForRow(*this, row, kMinorStyles);
    if (!dwg)
        return;
    KtVar& var = dwg->Variables();
    const bool changed = var.GridMinorStyleX != row;
    var.GridMinorStyleX = row;
    // X leads and Y follows; choosing a style in the Y drop-down afterwards makes the two differ
    // again.
    var.GridMinorStyleY = row;
    if (KtControlBarFace* bar = KtEditBarFace()) {
        if (KtCtl* subdivision = bar->FindData(KtCtl_GridSubdivision::kId))
            subdivision->Enable(row == kMinorSubdivisions);
        // Only one of the two offset fields is on the bar, depending on the grid kind, so the id
        // is chosen from GridType.
        if (KtCtl* offset = bar->FindData(OffsetControl(var.GridType)))
            offset->Enable(OffsetStyle(row));
    }
    if (changed)
        RedrawViews();
}

bool KtCtl_GridMinorY::Init() { return CreateTable(kBarStyle, kTableFlags, kTblIdGridMinorStyle, VariableRow(&KtVar::GridMinorStyleY), 0); }

void KtCtl_GridMinorY::UpdateOnChange()
{
    if (ActiveDrawing())
        SetRow(VariableRow(&KtVar::GridMinorStyleY));
}

void KtCtl_GridMinorY::ApplyRow(int row)
{
    KtDwg* dwg = DrawingForRow(*this, row, kMinorStyles);
    if (!dwg)
        return;
    // No other field is enabled or disabled here, because the subdivision and offset fields go by
    // the X style.
    const bool changed = dwg->Variables().GridMinorStyleY != row;
    dwg->Variables().GridMinorStyleY = row;
    if (changed)
        RedrawViews();
}

// ---- The switches --------------------------------------------------------------------------

namespace {

void ApplySetting(const KtCtlCheckBox& box, int setting, bool redraw)
{
    // Apply reads the box's present state and stores that, rather than toggling the setting, so a
    // repeated call leaves the same result.
    KtIni::SetBool(setting, box.GetCheck() != 0);
    if (redraw)
        RedrawViews();
}

} // namespace

bool KtCtl_ShowGrid::Init() { return CreateCheckBox(kBarStyle, KtIni::GetBool(kDisplayGrid), 0); }
void KtCtl_ShowGrid::UpdateOnChange() { SetCheck(KtIni::GetBool(kDisplayGrid)); }
void KtCtl_ShowGrid::Apply() { ApplySetting(*this, kDisplayGrid, true); }

bool KtCtl_ShowRuler::Init() { return CreateCheckBox(kBarStyle, KtIni::GetBool(kDisplayRulers), 0); }
void KtCtl_ShowRuler::UpdateOnChange() { SetCheck(KtIni::GetBool(kDisplayRulers)); }
// The only one of the three settings switches that sends no redraw command.
void KtCtl_ShowRuler::Apply() { ApplySetting(*this, kDisplayRulers, false); }

bool KtCtl_ShowTriad::Init() { return CreateCheckBox(kBarStyle, KtIni::GetBool(kDisplayTriad), 0); }
void KtCtl_ShowTriad::UpdateOnChange() { SetCheck(KtIni::GetBool(kDisplayTriad)); }
void KtCtl_ShowTriad::Apply() { ApplySetting(*this, kDisplayTriad, true); }

bool KtCtl_GridAlign::Init()
{
    const KtDwg* dwg = ActiveDrawing();
    // Unlike the three switches above, this state belongs to the drawing and not to the program
    // settings, so it can differ from one drawing to the next.
    if (!CreateCheckBox(kAlignStyle, dwg ? dwg->Variables().AlignToGrid : 0, 0))
        return false;
    SetCheckIcons(kGridAlignIconOn, kGridAlignIconOff);
    return true;
}

void KtCtl_GridAlign::UpdateOnChange()
{
    if (const KtDwg* dwg = ActiveDrawing())
        SetCheck(dwg->Variables().AlignToGrid);
}

void KtCtl_GridAlign::Apply()
{
    KtCmdHost& host = KtGetCmdHost();
    // A missing command or view only skips the erasing; the new state is stored either way.
    if (KtCmd* command = host.ActiveCommand())
        if (KtView* view = host.ActiveView())
            command->Unrubberband(view, 0);
    if (KtDwg* dwg = ActiveDrawing())
        dwg->Variables().AlignToGrid = GetCheck();
}

// ---- The factory --------------------------------------------------------------------------

namespace {

// The names and the switch in KtGridControlObject list the same 17 classes. A new control has to
// be added to both, with an id of its own.
const char* const kGridControlClasses[] = {"KtCtl_ShowGrid",       "KtCtl_ShowRuler",      "KtCtl_ShowTriad",
                               "KtCtl_GridType",       "KtCtl_GridMinorX",     "KtCtl_GridMinorY",
                               "KtCtl_GridSubdivision", "KtCtl_GridOffset",    "KtCtl_GridOffsetAngle",
                               "KtCtl_GridSnap",       "KtCtl_GridMajor",      "KtCtl_GridMajorAngle",
                               "KtCtl_GridOrigin",     "KtCtl_GridAngle",      "KtCtl_GridMinimum",
                               "KtCtl_GridMaximum",    "KtCtl_GridAlign"};
// Constructed during static initialisation, which hands the names and the factory function to the
// registrar without a call from elsewhere.
const KtCtlClassRegistrar kRegistration(kGridControlClasses, KtGridControlObject);

} // namespace

// Each call makes a new object on the heap and keeps no reference to it, so its lifetime is up to
// the caller. Init is not run here.
KtCtl* KtGridControlObject(int id)
{
    switch (id) {
    case KtCtl_ShowGrid::kId: return new KtCtl_ShowGrid;
    case KtCtl_ShowRuler::kId: return new KtCtl_ShowRuler;
    case KtCtl_ShowTriad::kId: return new KtCtl_ShowTriad;
    case KtCtl_GridType::kId: return new KtCtl_GridType;
    case KtCtl_GridMinorX::kId: return new KtCtl_GridMinorX;
    case KtCtl_GridMinorY::kId: return new KtCtl_GridMinorY;
    case KtCtl_GridSubdivision::kId: return new KtCtl_GridSubdivision;
    case KtCtl_GridOffset::kId: return new KtCtl_GridOffset;
    case KtCtl_GridOffsetAngle::kId: return new KtCtl_GridOffsetAngle;
    case KtCtl_GridSnap::kId: return new KtCtl_GridSnap;
    case KtCtl_GridMajor::kId: return new KtCtl_GridMajor;
    case KtCtl_GridMajorAngle::kId: return new KtCtl_GridMajorAngle;
    case KtCtl_GridOrigin::kId: return new KtCtl_GridOrigin;
    case KtCtl_GridAngle::kId: return new KtCtl_GridAngle;
    case KtCtl_GridMinimum::kId: return new KtCtl_GridMinimum;
    case KtCtl_GridMaximum::kId: return new KtCtl_GridMaximum;
    case KtCtl_GridAlign::kId: return new KtCtl_GridAlign;
    default: return nullptr;
    }
}
