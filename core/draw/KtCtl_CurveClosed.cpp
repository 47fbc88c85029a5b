#include "core/draw/KtCtl_CurveClosed.h"

#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtRubberband.h"
#include "core/document/KtDwg.h"
#include "core/draw/KtCmd_Poly.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

constexpr std::uint32_t kBoxStyle = 0x6000;
// The box's icons (checked, unchecked) for the spline and the fitted curve.
constexpr int kSplineClosedIcon = 3315;
constexpr int kSplineOpenIcon = 3314;
constexpr int kFittedClosedIcon = 3317;
constexpr int kFittedOpenIcon = 3316;
// The rubber band erased and drawn again whole with its moving point; the
// poly figure's parameters of an open curve, fitted or spline.
constexpr uint32_t kRbWholeMoving = 0x10000800;
constexpr uint32_t kRbOpenCurve = 0x800;
constexpr uint32_t kRbFittedFigure = 0x100;
constexpr uint32_t kRbSplineFigure = 0x200;

KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

const KtCtlClassRegistrar kRegistration("KtCtl_CurveClosed", KtCurveClosedControlObject);

} // namespace

KtCtl* KtCurveClosedControlObject(int id) { return id == KtCtl_CurveClosed::kId ? new KtCtl_CurveClosed : nullptr; }

bool KtCtl_CurveClosed::Init()
{
    const KtDwg* dwg = ActiveDrawing();
    const KtCmd* active = KtGetCmdHost().ActiveCommand();
    const bool spline = active && active->GetCommandID() == kCmdCurveSpline;
    const int closedIcon = spline ? kSplineClosedIcon : kFittedClosedIcon;
    const int openIcon = spline ? kSplineOpenIcon : kFittedOpenIcon;
    // Any value but 0 closes the curves; the box shows two states. The
    // control has no picture of its own id: it shows its open curve's.
    if (!CreateCheckBox(kBoxStyle, dwg && dwg->OpenClose() != 0 ? 1 : 0, openIcon))
        return false;
    SetCheckIcons(closedIcon, openIcon);
    return true;
}

void KtCtl_CurveClosed::Apply()
{
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = host.ActiveView();
    KtDwg* dwg = host.DrawingOf(view);
    KtCmd* command = host.ActiveCommand();
    const bool closed = GetCheckState() != 0;
    if (command)
        command->Unrubberband(view, kRbWholeMoving);
    if (dwg)
        dwg->SetOpenClose(closed ? 1 : 0);
    if (command) {
        KtGePoly& poly = command->RubberbandGeometry().poly;
        if (closed)
            poly.m_flags |= KtGePoly::kClosed;
        else
            poly.m_flags &= ~KtGePoly::kClosed;
        uint32_t parameter = closed ? kRbOpenCurve | kRbClosed : kRbOpenCurve;
        parameter |= poly.isFittedCurve() ? kRbFittedFigure : kRbSplineFigure;
        command->SetRubberband(kRbPoly, parameter);
        command->Rubberband(view, kRbWholeMoving);
    }
    KtCtlCheckBox::Apply();
}
