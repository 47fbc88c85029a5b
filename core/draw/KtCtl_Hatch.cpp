/*
 * Two number fields edit the hatch angle and hatch scale held in the active drawing's variables.
 * Each ApplyNumber checks the value, stores it and calls UpdateOnChange, which reads the variable
 * back; a refused value takes the same path after a beep. Hatches already drawn are not touched
 * here.
 */
#include "core/draw/KtCtl_Hatch.h"

#include <cmath>

#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Msg.h"
#include "geometry/primitives/KtGeAngle.h"

namespace {

constexpr std::uint32_t kFieldStyle = 0x2800;
constexpr std::uint32_t kAngleFlags = 8;
constexpr std::uint32_t kScaleFlags = 11;
constexpr std::uint32_t kFormatAngle = 0x30103;
constexpr std::uint32_t kFormatScalar = 0x10103;
constexpr int kIconAngle = 3207;
constexpr int kIconScale = 3218;

void Beep() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

// Falls back to 0 when there is no drawing or the variable is not finite.
double Angle()
{
    const KtDwg* dwg = ActiveDrawing();
    const double a = dwg ? double(dwg->Variables().HatchEntityAngle) : 0.0;
    return std::isfinite(a) ? a : 0.0;
}

// Falls back to 1, not 0, because ApplyNumber would refuse a scale of 0.
double Scale()
{
    const KtDwg* dwg = ActiveDrawing();
    const double s = dwg ? dwg->Variables().HatchEntityScale : 1.0;
    return std::isfinite(s) ? s : 1.0;
}

// Both class names share one factory, which tells the controls apart by id.
const KtCtlClassRegistrar kAngleRegistration("KtCtl_HatchAngle", KtHatchControlObject);
const KtCtlClassRegistrar kScaleRegistration("KtCtl_HatchScale", KtHatchControlObject);

} // namespace

KtCtl* KtHatchControlObject(int id)
{
    if (id == KtCtl_HatchAngle::kId)
        return new KtCtl_HatchAngle;
    if (id == KtCtl_HatchScale::kId)
        return new KtCtl_HatchScale;
    return nullptr;
}

bool KtCtl_HatchAngle::Init()
{
    return CreateNumber(kFieldStyle, kAngleFlags, kFormatAngle, kIconAngle, Angle(), 0, 0, false);
}

void KtCtl_HatchAngle::UpdateOnChange()
{
    // Without a drawing the field is left as it is.
    if (ActiveDrawing())
        SetNumber(Angle(), 0, 0, true);
}

void KtCtl_HatchAngle::ApplyNumber(std::uint32_t, double value)
{
    KtDwg* dwg = ActiveDrawing();
    if (!dwg || !std::isfinite(value)) {
        Beep();
        UpdateOnChange();
        return;
    }
    // The angle is normalised before it is stored, so the field may show a different number from
    // the one typed.
    dwg->Variables().HatchEntityAngle = KtGeAngle::Normal(value);
    UpdateOnChange();
}

bool KtCtl_HatchScale::Init()
{
    return CreateNumber(kFieldStyle, kScaleFlags, kFormatScalar, kIconScale, Scale(), 0, 0, false);
}

void KtCtl_HatchScale::UpdateOnChange()
{
    if (ActiveDrawing())
        SetNumber(Scale(), 0, 0, true);
}

// Accepts scales above 0 up to and including 1e9, so 0.5 is stored while 0 and 2e9 beep and bring
// the old scale back.
void KtCtl_HatchScale::ApplyNumber(std::uint32_t, double value)
{
    KtDwg* dwg = ActiveDrawing();
    // A scale of zero, below it or past any number lays no hatch lines.
    if (!dwg || !std::isfinite(value) || !(value > 0) || value > 1e9) {
        Beep();
        UpdateOnChange();
        return;
    }
    dwg->Variables().HatchEntityScale = value;
    UpdateOnChange();
}
