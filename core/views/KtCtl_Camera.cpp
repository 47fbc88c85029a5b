/*
 * Gives the edit bar its number fields for the camera: lens, target height, azimuth, eye height
 * and the eye and target points. A field fills itself from a setting or the active view, and an
 * entered value goes back to the setting, the view or both before the field shows the result. The
 * running command's id decides which source the lens and eye height use. Azimuth and eye height
 * form a radio pair that shares the kBirdUseAzimuth setting, so choosing one switches the other
 * off.
 */
#include "core/views/KtCtl_Camera.h"

#include <cmath>
#include <vector>

#include "core/app/KtCtlRegistry.h"
#include "core/entities/KtCtlTable.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTbl.h"
#include "core/views/KtCamera3DRules.h"

namespace {

// The lens field: an angle, its label an icon.
constexpr std::uint32_t kLensStyle = 0x2400;
constexpr std::uint32_t kLensFlags = 9;
constexpr std::int32_t kFormatAngle = 0x30103;
// The target-height field: a length with the target icon.
constexpr std::uint32_t kHeightStyle = 0x2800;
constexpr std::uint32_t kHeightFlags = 9;
constexpr std::int32_t kFormatLength = 0x4020103;
constexpr std::int32_t kIconTarget = 1655;
constexpr std::int32_t kIconEye = 1654;
constexpr std::int32_t kIconAzimuth = 3207;
// The bird's-eye camera's fields carry a radio button.
constexpr std::uint32_t kAzimuthBirdStyle = 0x42000;
constexpr std::uint32_t kAzimuthStyle = 0x2000;
constexpr std::uint32_t kBirdFlags = 0x10009;
constexpr std::uint32_t kEyeHeightBirdStyle = 0x82800;
constexpr std::uint32_t kEyeHeightViewFlags = 8;
// A change of the view, kept on its scene stack and redrawn.
constexpr int kOpRedraw = 327;
// The three-number point fields of the view's eye and target.
constexpr std::uint32_t kPointFlags = 0x80;
constexpr std::int32_t kFormatPoint = 0x20508;
constexpr std::uint32_t kUpdateRecord = 2;

// The result is 0 while no command runs.
int ActiveCommandId()
{
    const KtCmd* command = KtGetCmdHost().ActiveCommand();
    return command ? command->GetCommandID() : 0;
}

// Everything but Walk maps to the fly angle, None and View included, so callers deal with those
// two values before they ask.
int LensSettingId(KtLensSetting setting)
{
    return setting == KtLensSetting::Walk ? kAngleWalk : kAngleFly;
}

// The icon of the lens row for value in the current drawing's lens table;
// 0 without one.
std::int32_t LensIcon(double value)
{
    KtCmdHost& host = KtGetCmdHost();
    KtDwg* dwg = host.DrawingOf(host.ActiveView());
    KtTbl* lenses = dwg ? dwg->GetTablePtr(kTblIdLens) : nullptr;
    if (!lenses)
        return 0;
    int first = 0;
    unsigned count = 0;
    lenses->GetRange(&first, &count);
    std::vector<double> angles;
    // Position i in angles has to stay row first + i. Reading therefore stops at the first row
    // that fails, since skipping it would shift the later rows and give the wrong icon.
    for (unsigned i = 0; i < count; ++i) {
        double angle = 0;
        if (lenses->GetRowData(first + int(i), &angle, sizeof angle) != sizeof angle)
            break;
        angles.push_back(angle);
    }
    // KtCameraLensRow answers with a position in the list, so first is added back: position 2 in a
    // table starting at row 1 is row 3.
    return lenses->MapRowToID(first + KtCameraLensRow(angles.data(), int(angles.size()), value));
}

// Stores value into setting when it is a number within the setting's range.
bool StoreRanged(int setting, std::int32_t format, double value)
{
    KtMetaReg row;
    // A range counts only when the setting's description is found and its minimum lies below its
    // maximum; otherwise any finite number is accepted.
    const bool ranged = KtIni::GetMetaByIndex(setting, &row) && row.minimum < row.maximum;
    // The finite test is needed beside the range test, because a NaN compares false with both
    // limits and would pass. The limits themselves are allowed: with 0 to 100, 100 is stored and
    // 100.5 refused.
    if (!std::isfinite(value) || (ranged && (value < row.minimum || value > row.maximum)))
        return false;
    KtIni::SetNumber(setting, format, value, true);
    return true;
}

bool UseAzimuth()
{
    return KtIni::GetBoolean(kBirdUseAzimuth) != 0;
}

// The other field of the bird's-eye choice, on the edit bar: radio off and
// the field off.
void TurnOff(int id)
{
    // Without a bar, or when the bar does not hold the field, the cast yields null and nothing
    // happens; the stored choice still decides when the field is next created.
    KtControlBarFace* bar = KtEditBarFace();
    if (auto* other = dynamic_cast<KtCtlData*>(bar ? bar->FindData(id) : nullptr)) {
        other->SetRadio(0);
        other->OnEnable(false);
    }
}

void StoreUseAzimuth(bool on)
{
    const int32_t value = on ? 1 : 0;
    KtIni::SetBoolean(kBirdUseAzimuth, value, true);
}

// Walking has its own stored eye height; every other command shares the bird's-eye one.
int EyeHeightSetting()
{
    return ActiveCommandId() == kCameraWalk ? kEyeHeight : kBirdHeight;
}

const char* const kCameraControlClasses[] = {"KtCtl_Lens", "KtCtl_TargetHeight", "KtCtl_Azimuth", "KtCtl_EyeHeight",
    "KtCtl_ViewEye", "KtCtl_ViewTarget"};
// This namespace-scope object registers the class names with their factory during static
// initialisation, so no other code here has to call it.
const KtCtlClassRegistrar kRegistration(kCameraControlClasses, KtCameraControlObject);

} // namespace

double KtCtl_Lens::Value()
{
    const KtLensSetting source = KtCameraLensSource(ActiveCommandId());
    if (source == KtLensSetting::View) {
        const KtView* view = KtGetCmdHost().ActiveView();
        // With no active view the stored fly angle stands in, so the field still has a number to
        // show.
        return view ? double(view->ViewAngle()) : KtIni::GetNumber(kAngleFly);
    }
    return KtIni::GetNumber(LensSettingId(source));
}

bool KtCtl_Lens::Init()
{
    // Read once, so that the icon and the number describe the same lens.
    const double value = Value();
    return CreateNumber(kLensStyle, kLensFlags, kFormatAngle, LensIcon(value), value, 0, 0, false);
}

void KtCtl_Lens::UpdateOnChange()
{
    SetNumber(Value(), 0, 0, true);
}

void KtCtl_Lens::ApplyNumber(std::uint32_t, double value)
{
    // From here on the adjusted lens is used instead of the typed value, so the setting, the view
    // and the field agree.
    const double lens = KtCameraLens(value);
    const KtLensApply apply = KtCameraLensTarget(ActiveCommandId());
    if (apply.stored != KtLensSetting::None)
        KtIni::SetNumber(LensSettingId(apply.stored), kFormatAngle, lens, true);
    KtCmdHost& host = KtGetCmdHost();
    if (apply.toView)
        if (KtView* view = host.ActiveView()) {
            // The angle is in place before the frustum and matrices are recomputed, and the redraw
            // is requested last, when the view is consistent.
            view->SetViewAngle(KtGeAngle(lens));
            view->UpdateFrustum();
            view->UpdateMatrices();
            host.PostCommand(kCmdRedrawAllViews, 0);
        }
    SetNumber(lens, 0, 0, true);
}

void KtCtl_Lens::DropDown()
{
    // The opener is an installed hook; while there is none, the drop-down does nothing.
    if (const KtCtlDropDownOpen open = KtCtlGetDropDownOpen())
        open(*this, kTblIdLens, kCtlTableNone, false);
}

void KtCtl_Lens::DropRow(int row)
{
    KtCmdHost& host = KtGetCmdHost();
    KtDwg* dwg = host.DrawingOf(host.ActiveView());
    KtTbl* lenses = dwg ? dwg->GetTablePtr(kTblIdLens) : nullptr;
    if (!lenses)
        return;
    int first = 0;
    unsigned count = 0;
    lenses->GetRange(&first, &count);
    double angle = 0;
    // The row is a table row number, not a position from 0: with first 1 and count 3, rows 1 to 3
    // pass and 4 is refused. The range is tested before the row is read, and a short read is
    // refused because angle would not be filled whole.
    if (row < first || row >= first + int(count) || lenses->GetRowData(row, &angle, sizeof angle) != sizeof angle)
        return;
    SetNumber(angle, 0, 0, true);
    SetIcon(lenses->MapRowToID(row));
    // Goes the same way as a typed lens, which stores it, changes the view and shows the adjusted
    // number.
    ApplyNumber(0, angle);
}

bool KtCtl_TargetHeight::Init()
{
    return CreateNumber(kHeightStyle, kHeightFlags, kFormatLength, kIconTarget, KtIni::GetNumber(kTargetHeight), 0, 0,
        false);
}

void KtCtl_TargetHeight::UpdateOnChange()
{
    SetNumber(KtIni::GetNumber(kTargetHeight), 0, 0, true);
}

void KtCtl_TargetHeight::ApplyNumber(std::uint32_t, double value)
{
    // The settings store takes any number; the camera placed later must not
    // stand at no number or far outside the setting's own range.
    StoreRanged(kTargetHeight, kFormatLength, value);
    // Reads the setting back, so a refused value is replaced by the one still stored.
    UpdateOnChange();
}

bool KtCtl_Azimuth::Init()
{
    const bool bird = ActiveCommandId() == kCameraBird;
    if (!CreateNumber(bird ? kAzimuthBirdStyle : kAzimuthStyle, bird ? kBirdFlags : kLensFlags, kFormatAngle,
            kIconAzimuth, KtIni::GetNumber(kBirdAzimuth), 0, 0, false))
        return false;
    const bool on = UseAzimuth();
    SetRadio(on);
    OnEnable(on);
    return true;
}

void KtCtl_Azimuth::ApplyNumber(std::uint32_t, double value)
{
    // Only the setting changes here; no view is moved.
    StoreRanged(kBirdAzimuth, kFormatAngle, value);
    SetNumber(KtIni::GetNumber(kBirdAzimuth), 0, 0, true);
}

void KtCtl_Azimuth::ApplyRadio(int)
{
    // The argument is ignored, since a press on this radio means choosing the azimuth. The choice
    // is stored first, then this field is switched on and its partner off.
    StoreUseAzimuth(true);
    SetRadio(1);
    OnEnable(true);
    TurnOff(KtCtl_EyeHeight::kId);
}

bool KtCtl_EyeHeight::Init()
{
    const bool bird = ActiveCommandId() == kCameraBird;
    double value = KtIni::GetNumber(EyeHeightSetting());
    // Any camera but the bird's eye shows the height at which the active view's eye really stands,
    // or 0 without a view.
    if (!bird) {
        const KtView* view = KtGetCmdHost().ActiveView();
        value = view ? view->EyePoint().z : 0;
    }
    if (!CreateNumber(bird ? kEyeHeightBirdStyle : kHeightStyle, bird ? kBirdFlags : kEyeHeightViewFlags,
            kFormatLength, kIconEye, value, 0, 0, false))
        return false;
    // Only the bird's eye chooses between its angle and this height; every
    // other camera's eye height is typed as it is.
    const bool on = !bird || !UseAzimuth();
    // With the bird's eye and the azimuth chosen, on is false, so the radio is off and the field
    // disabled. For another camera on is true, yet the radio stays off and the field can be typed
    // in.
    SetRadio(bird && on);
    OnEnable(on);
    return true;
}

void KtCtl_EyeHeight::UpdateOnChange()
{
    if (ActiveCommandId() == kCameraWalk) {
        // While walking the eye moves with the view, so its height is read there and not from the
        // setting; without a view the number shown stays.
        if (const KtView* view = KtGetCmdHost().ActiveView())
            SetNumber(view->EyePoint().z, 0, 0, true);
        return;
    }
    SetNumber(KtIni::GetNumber(kBirdHeight), 0, 0, true);
}

void KtCtl_EyeHeight::ApplyNumber(std::uint32_t, double value)
{
    // The setting's range guards the view as well: a refused height returns before the eye is
    // moved.
    if (!StoreRanged(EyeHeightSetting(), kFormatLength, value)) {
        UpdateOnChange();
        return;
    }
    // For the bird's eye the height is only stored. Otherwise the eye moves straight up or down:
    // from (10, 20, 5) a value of 8 gives (10, 20, 8), with the target kept, so the viewing
    // direction tilts.
    if (ActiveCommandId() != kCameraBird)
        if (KtView* view = KtGetCmdHost().ActiveView()) {
            const KtGePoint3d eye = view->EyePoint();
            view->SetView(KtGePoint3d(eye.x, eye.y, value), view->TargetPoint());
            view->Update(kOpRedraw, kUpdateRecord);
        }
    SetNumber(value, 0, 0, true);
}

void KtCtl_EyeHeight::ApplyRadio(int)
{
    // Mirror of the azimuth's radio: false stores the choice of the height.
    StoreUseAzimuth(false);
    SetRadio(1);
    OnEnable(true);
    TurnOff(KtCtl_Azimuth::kId);
}

bool KtCtl_ViewPoint::Init()
{
    const KtView* view = KtGetCmdHost().ActiveView();
    const KtGePoint3d p = view ? (m_eye ? view->EyePoint() : view->TargetPoint()) : KtGePoint3d();
    return CreateNumber(kHeightStyle, kPointFlags, kFormatPoint, m_eye ? kIconEye : kIconTarget, p.x, p.y, p.z, false);
}

void KtCtl_ViewPoint::UpdateOnChange()
{
    if (const KtView* view = KtGetCmdHost().ActiveView())
        SetXYZ(m_eye ? view->EyePoint() : view->TargetPoint());
}

void KtCtl_ViewPoint::ApplyXYZ(std::uint32_t, const KtGePoint3d& point)
{
    KtView* view = KtGetCmdHost().ActiveView();
    // One coordinate that is not finite refuses the whole point, and the field returns to the
    // view's own.
    if (!view || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) {
        UpdateOnChange();
        return;
    }
    if (m_eye)
        view->SetView(point, view->TargetPoint());
    else
        view->SetView(view->EyePoint(), point);
    view->Update(kOpRedraw, kUpdateRecord);
    // The field is filled from the view again, so it shows the point the view now reports.
    UpdateOnChange();
}

// Each known id yields a newly allocated control that nothing here keeps, so it belongs to the
// caller; another id yields null. A further control needs both a case here and its class name in
// kCameraControlClasses.
KtCtl* KtCameraControlObject(int id)
{
    switch (id) {
    case KtCtl_Lens::kId:
        return new KtCtl_Lens;
    case KtCtl_TargetHeight::kId:
        return new KtCtl_TargetHeight;
    case KtCtl_Azimuth::kId:
        return new KtCtl_Azimuth;
    case KtCtl_EyeHeight::kId:
        return new KtCtl_EyeHeight;
    case KtCtl_ViewEye::kId:
        return new KtCtl_ViewEye;
    case KtCtl_ViewTarget::kId:
        return new KtCtl_ViewTarget;
    default:
        return nullptr;
    }
}
