/*
 * Shows the active drawing's offset distance in a number field and stores a typed one if it is
 * finite and above zero. Init, UpdateOnChange and ApplyNumber all take the number shown from
 * Distance(), so the field follows the drawing and not the typed text.
 */
#include "core/draw/KtCtl_DrawOffset.h"

#include <cmath>

#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/util/CAD_Msg.h"

namespace {

constexpr std::uint32_t kFieldStyle = 0x802800;
constexpr std::uint32_t kFieldFlags = 9;
constexpr std::uint32_t kFormatDistance = 0x4020103;
constexpr int kIconOffset = 3226;

void Beep() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

// The distance shown: OffsetDistance while it is a number.
double Distance()
{
    const KtDwg* dwg = ActiveDrawing();
    const double d = dwg ? dwg->OffsetDistance() : 0.0;
    return std::isfinite(d) ? d : 0.0;
}

const KtCtlClassRegistrar kRegistration("KtCtl_DrawOffset", KtDrawOffsetControlObject);

} // namespace

KtCtl* KtDrawOffsetControlObject(int id) { return id == KtCtl_DrawOffset::kId ? new KtCtl_DrawOffset : nullptr; }

bool KtCtl_DrawOffset::Init()
{
    if (!CreateNumber(kFieldStyle, kFieldFlags, kFormatDistance, kIconOffset, 0, 0, 0, false))
        return false;
    SetNumber(Distance(), 0, 0, true);
    return true;
}

void KtCtl_DrawOffset::UpdateOnChange()
{
    // Without a drawing the field keeps its number instead of dropping to 0.
    if (ActiveDrawing())
        SetNumber(Distance(), 0, 0, true);
}

void KtCtl_DrawOffset::ApplyNumber(std::uint32_t, double value)
{
    KtDwg* dwg = ActiveDrawing();
    // Zero is refused too, and so is any value while no drawing is active.
    if (dwg && std::isfinite(value) && value > 0.0)
        dwg->SetOffsetDistance(value);
    else
        Beep();
    // Runs after both outcomes: it confirms a stored distance and puts the old one back after a
    // refusal.
    SetNumber(Distance(), 0, 0, true);
}
