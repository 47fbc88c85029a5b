/*
 * Collects a polygon click by click on top of the rubber-band poly command and hands it to
 * OnInputDone in a CADGET request. Start empties the request, LBUp passes usable points to the
 * base, and RBUp copies the finished figure over and delivers it. The command then ends or starts
 * a new polygon. m_delivered tells End whether a waiting request was answered or has to be marked
 * as cancelled.
 */
#include "core/draw/KtCmd_GetArea.h"

#include <algorithm>
#include <cmath>

#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmdStack.h"
#include "core/commands/KtRubberband.h"
#include "core/edit/KtEditHost.h"
#include "core/entities/KtControlBarFace.h"
#include "core/render/KtView.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppCommands.h"

namespace {

constexpr uint32_t kPolyInputStyle = 0x10;
constexpr uint32_t kCmdTypedPoints = 0x8;
constexpr uint32_t kStyleNoSnap = 0x4000000;
constexpr uint32_t kAppStyleDevicePoints = 0x200;
// Limits both the points saved while drawing and those copied into the request, so the request's
// point arrays must have room for this many.
constexpr unsigned kMostVertices = 64;
constexpr int kCtlAreaMessage = 2374;
constexpr unsigned kCtlAreaMessageStyle = 144;
constexpr int kCursorCrossHair = 3;
constexpr KtStatus kBadHandle = 0x24049860u;
constexpr unsigned kIdsBadHandle = 9220;
constexpr unsigned kIdsEnterVertex = 50062;

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

} // namespace

int KtCmd_GetArea::Init(unsigned wParam, long lParam)
{
    // Options and flags are set before the base Init runs. If no control set can be opened, the
    // command goes on without its message control.
    m_polyOptions = kPolyInputStyle;
    SetCommandFlags(GetCommandFlags() | kCmdTypedPoints);
    // The message control alone, in a control set of its own.
    if (KtControlBarFace* bar = KtEditBarFace(); bar && bar->BeginControlSet(m_commandId)) {
        bar->AddMessage(kCtlAreaMessage, kCtlAreaMessageStyle, false);
        bar->EndControlSet();
    }
    return KtCmd_RubberbandPoly::Init(wParam, lParam);
}

void KtCmd_GetArea::Restart() { Start(); }

void KtCmd_GetArea::Start()
{
    SetRubberband(kRbPoly, kRbMovingPoint | (IsClosedFigure() ? kRbClosed : 0));
    SetMsgPrompt(kIdsEnterVertex);
    KtCmd_RubberbandPoly::Start();
    // Comes after the base Start so that it lowers whatever limit is then in force; a smaller
    // limit stays.
    SetMaxSave(std::min(GetMaxSave(), kMostVertices));
    m_request.vertices = m_request.points;
    m_request.vertexCount = 0;
    m_delivered = false;
    if (GetCommandFlags() & kStyleNoSnap)
        SetSnapOff();
    else
        SetSnapDefault(1);
}

void KtCmd_GetArea::End(unsigned flags, long argument)
{
    if (IsReleased())
        return;
    Unrubberband(m_view, 0);
    // A request that waits must not be left without an answer, so an undelivered one gets the
    // cancel status and a value of 0.
    if ((m_request.flags & kGetWait) && !m_delivered) {
        m_request.status = kCmdWaitCancel;
        m_request.value = 0.0;
    }
    // The polygon so far is no entity to keep: the command ends as it is.
    KtCmd::End(flags, argument);
}

void KtCmd_GetArea::LBUp(KtEvent* event)
{
    // A click with a point that is not finite only beeps, and the polygon so far stays as it is.
    if (event && (event->GetFlags() & kEvtWorldPoint) && !Finite(event->WorldPoint())) {
        CAD_MsgDispatchText(CADMSG_BEEP, "");
        return;
    }
    KtCmd_RubberbandPoly::LBUp(event);
}

void KtCmd_GetArea::RBUp(KtEvent* event)
{
    KtGePoly& poly = m_rubber.poly;
    const unsigned count = std::min(poly.m_count, kMostVertices);
    // A closed figure needs three points, an open one two. With fewer, the finishing click ends
    // the command and delivers nothing.
    if (count < 2 || (IsClosedFigure() && count == 2) || !poly.m_points) {
        End(0, 0);
        return;
    }
    KtView* view = event && event->GetView() ? event->GetView() : m_view;
    Unrubberband(view, 0);
    CADGET& r = m_request;
    for (unsigned i = 0; i < count; ++i)
        r.points[i] = poly.m_points[i];
    r.vertices = r.points;
    r.vertexCount = static_cast<int32_t>(count);
    const KtAppCommands* commands = KtGetAppCommands();
    // Device points and the view are filled in only when the application's flags ask for them.
    if (view && commands && (commands->AppFlags() & kAppStyleDevicePoints)) {
        r.view = view;
        for (unsigned i = 0; i < count; ++i) {
            CPoint device;
            view->MapXYZ_WCtoDC(r.points[i], device, 0);
            r.devicePoints[i] = {device.x, device.y};
        }
    }
    r.kind = kGetKindArea;
    // The keys come with the finishing click, never from polling the keyboard.
    m_finishKeys = event ? event->GetMouseFlags() & (kEvtKeyShift | kEvtKeyCtrl) : 0u;
    // Set before the call, because OnInputDone can end the command, and End would then mark a
    // waiting request as cancelled.
    m_delivered = true;
    const int keepGoing = OnInputDone(&r);
    if (IsReleased())
        return; // OnInputDone ended the command
    // A zero from OnInputDone or a request for a single figure ends the command; otherwise Restart
    // clears the request for the next polygon.
    if (keepGoing == 0 || (r.flags & kGetOnce))
        End(0, 0);
    else
        Restart();
}

void KtCmd_GetPerimeter::Start() { KtCmd_GetArea::Start(); }

// Puts the command on the edit host's stack and returns without waiting for the polygon. When
// there is no stack the command is deleted here, so the caller must not use it after that.
KtStatus CAD_UserGetArea(int parentId, KtView* view, KtCmd_GetArea* command, unsigned prompt, void* /*unused*/,
                         uint32_t flags)
{
    if (!command) {
        CAD_MsgBox(nullptr, 0, 0x9820, static_cast<int>(kIdsBadHandle));
        return kBadHandle;
    }
    KtCmdStack* stack = KtGetEditHost().CommandStack();
    if (!stack) {
        delete command;
        CAD_MsgDispatchText(CADMSG_BEEP, "");
        return kCmdWaitCancel;
    }
    // The flags are set before Init, which reads them; this request never waits.
    command->Request()->flags = flags & ~kGetWait;
    if (view) {
        command->SetView(view);
        command->SetDwg(KtGetCmdHost().DrawingOf(view));
    }
    if (!stack->Create(kGetKindArea, parentId, command, 0, 0, 0))
        return kCmdWaitCancel;
    if (flags & kGetBox)
        command->SetCursor(kCursorCrossHair, 0);
    // Start sets a prompt of its own, so the caller's goes in after Create; 0 leaves the present
    // one.
    if (prompt)
        command->SetMsgPrompt(prompt);
    return KT_STATUS_OK;
}
