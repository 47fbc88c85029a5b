/*
 * One radius field serves two targets: the drawing's CircleRadius and the circle held by the bar.
 * For display the circle comes first and the variable is the fallback. A typed value is tested
 * once and then goes to the variable if the command reads it, and to the circle if there is one,
 * so one entry can set both.
 */
#include "core/draw/KtCtl_CirRadius.h"

#include <cmath>

#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbCircle.h"
#include "core/util/CAD_Msg.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

// How the field is made: with the variable's value on a drawing command's
// set, empty until a circle is shown otherwise.
constexpr std::uint32_t kVariableStyle = 0x2800;
constexpr std::uint32_t kEntityStyle = 0x2802;
constexpr std::uint32_t kFieldFlags = 11;
constexpr std::uint32_t kFormatLength = 0x4020103;
constexpr int kLabelRadius = 3213;

void Beep() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

// Whether the bar's set belongs to a command that reads CircleRadius.
bool EditsVariable(const KtCtl& control)
{
    const KtControlBarFace* bar = control.GetBar();
    const int command = bar ? bar->GetCommand() : 0;
    return command == kCmdCircleCenterRadius || command == kCmdCircleTangent2 || command == kCmdEditGuides;
}

KtDbCircle* EditedCircle(const KtCtl& control)
{
    KtControlBarFace* bar = control.GetBar();
    // The cast gives null for no entity as well as for one that is no circle, so no separate test
    // is needed.
    return bar ? dynamic_cast<KtDbCircle*>(bar->GetEntity()) : nullptr;
}

double VariableRadius()
{
    const KtDwg* dwg = ActiveDrawing();
    // No drawing, or a stored radius that is not finite, reads as 0.
    const double r = dwg ? dwg->CircleRadius() : 0.0;
    return std::isfinite(r) ? r : 0.0;
}

const KtCtlClassRegistrar kRegistration("KtCtl_CirRadius", KtCirRadiusControlObject);

} // namespace

KtCtl* KtCirRadiusControlObject(int id) { return id == KtCtl_CirRadius::kId ? new KtCtl_CirRadius : nullptr; }

bool KtCtl_CirRadius::Init()
{
    if (EditsVariable(*this))
        return CreateNumber(kVariableStyle, kFieldFlags, kFormatLength, kLabelRadius, VariableRadius(), 0, 0, false);
    return CreateNumber(kEntityStyle, kFieldFlags, kFormatLength, kLabelRadius, 0, 0, 0, false);
}

void KtCtl_CirRadius::UpdateOnChange()
{
    if (const KtDbCircle* circle = EditedCircle(*this)) {
        // A circle whose radius is not finite leaves the field as it was. The return below is
        // taken either way, so the variable's value never stands in for a circle's.
        if (std::isfinite(circle->radius()))
            SetNumber(circle->radius(), 0, 0, true);
        return;
    }
    // Without the drawing test the field would be overwritten with the fallback 0.
    if (EditsVariable(*this) && ActiveDrawing())
        SetNumber(VariableRadius(), 0, 0, true);
}

void KtCtl_CirRadius::ApplyNumber(std::uint32_t, double value)
{
    // A radius that is no number, or none at all, would give no circle.
    if (!std::isfinite(value) || value <= 0.0) {
        Beep();
        UpdateOnChange();
        return;
    }
    // Setting the variable does not end the call. With 25 typed on such a set, CircleRadius
    // becomes 25 and a circle on the bar gets radius 25 as well.
    if (EditsVariable(*this))
        if (KtDwg* dwg = ActiveDrawing())
            dwg->SetCircleRadius(value);
    if (KtDbCircle* circle = EditedCircle(*this)) {
        // The bar cannot be null here, because the circle was obtained from it.
        KtControlBarFace* bar = GetBar();
        bar->BeginTransaction(circle, nullptr);
        circle->setRadius(value);
        bar->EndTransaction(circle, nullptr);
        return;
    }
    SetNumber(VariableRadius(), 0, 0, true);
}
