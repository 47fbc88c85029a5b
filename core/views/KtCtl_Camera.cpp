#include "core/views/KtCtl_Camera.h"

#include <cmath>
#include <vector>

#include "core/app/KtCtlRegistry.h"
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

int ActiveCommandId()
{
    const KtCmd* command = KtGetCmdHost().ActiveCommand();
    return command ? command->GetCommandID() : 0;
}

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
    for (unsigned i = 0; i < count; ++i) {
        double angle = 0;
        if (lenses->GetRowData(first + int(i), &angle, sizeof angle) != sizeof angle)
            break;
        angles.push_back(angle);
    }
    return lenses->MapRowToID(first + KtCameraLensRow(angles.data(), int(angles.size()), value));
}

const int kCameraControlIds[] = {KtCtl_Lens::kId, KtCtl_TargetHeight::kId};
const KtCtlClassRegistrar kRegistration(kCameraControlIds, KtCameraControlObject);

} // namespace

double KtCtl_Lens::Value()
{
    const KtLensSetting source = KtCameraLensSource(ActiveCommandId());
    if (source == KtLensSetting::View) {
        const KtView* view = KtGetCmdHost().ActiveView();
        return view ? double(view->ViewAngle()) : KtIni::GetNumber(kAngleFly);
    }
    return KtIni::GetNumber(LensSettingId(source));
}

bool KtCtl_Lens::Init()
{
    const double value = Value();
    return CreateNumber(kLensStyle, kLensFlags, kFormatAngle, LensIcon(value), value, 0, 0, false);
}

void KtCtl_Lens::UpdateOnChange()
{
    SetNumber(Value(), 0, 0, true);
}

void KtCtl_Lens::ApplyNumber(unsigned long, double value)
{
    const double lens = KtCameraLens(value);
    const KtLensApply apply = KtCameraLensTarget(ActiveCommandId());
    if (apply.stored != KtLensSetting::None)
        KtIni::SetNumber(LensSettingId(apply.stored), kFormatAngle, lens, true);
    KtCmdHost& host = KtGetCmdHost();
    if (apply.toView)
        if (KtView* view = host.ActiveView()) {
            view->SetViewAngle(KtGeAngle(lens));
            view->UpdateFrustum();
            view->UpdateMatrices();
            host.PostCommand(kCmdRedrawAllViews, 0);
        }
    SetNumber(lens, 0, 0, true);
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

void KtCtl_TargetHeight::ApplyNumber(unsigned long, double value)
{
    // The settings store takes any number; the camera placed later must not
    // stand at no number or far outside the setting's own range.
    KtMetaReg row;
    const bool ranged = KtIni::GetMetaByIndex(kTargetHeight, &row) && row.minimum < row.maximum;
    if (std::isfinite(value) && (!ranged || (value >= row.minimum && value <= row.maximum)))
        KtIni::SetNumber(kTargetHeight, kFormatLength, value, true);
    UpdateOnChange();
}

KtCtl* KtCameraControlObject(int id)
{
    switch (id) {
    case KtCtl_Lens::kId:
        return new KtCtl_Lens;
    case KtCtl_TargetHeight::kId:
        return new KtCtl_TargetHeight;
    default:
        return nullptr;
    }
}
