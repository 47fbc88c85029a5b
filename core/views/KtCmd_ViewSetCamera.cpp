#include "core/views/KtCmd_ViewSetCamera.h"

#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmd_EditGrid.h"
#include "core/commands/KtCmd_EditLights.h"
#include "core/render/KtView.h"
#include "core/views/KtCtl_Camera.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

const KtCmdClassRegistrar kCamera("KtCmd_ViewSetCamera", [] { return static_cast<KtCmd*>(new KtCmd_ViewSetCamera); });
const KtCmdClassRegistrar kEye("KtCmd_ViewSetEye", [] { return static_cast<KtCmd*>(new KtCmd_ViewSetEye); });
const KtCmdClassRegistrar kTarget("KtCmd_ViewSetTarget", [] { return static_cast<KtCmd*>(new KtCmd_ViewSetTarget); });

// A control or button that opens a group of the bar.
constexpr unsigned kGroupStart = 0x80;
constexpr int kSnapModeCamera = 10;
// Picking a point: the cross-hair cursor and the snap flags of a plain pick.
constexpr int kCursorPick = 5;
constexpr uint32_t kSnapFlagsPick = 0x4006;
// A point picked (and saved).
constexpr unsigned long kSnapPick = 0xa0002;
// A change of the view, kept on its scene stack and redrawn.
constexpr int kOpRedraw = 327;
constexpr uint32_t kUpdateRecord = 2;

void RedrawAllViews() { KtGetCmdHost().PostCommand(kCmdRedrawAll, 0); }

void FillBar(KtControlBarFace& bar)
{
    if (!bar.BeginControlSet(kCmdViewSetCamera))
        return;
    bar.AddCommand(kCmdCommand1656, 0, false);
    bar.AddCommand(kCmdViewRecall, 0, false);
    bar.AddControl(kCtlBarDivider, 0, false);
    bar.AddCommand(kCmdViewSetPerspective, kGroupStart, false);
    bar.AddCommand(kCmdViewSetParallel, 0, false);
    bar.AddCommand(kCmdViewSetOblique, 0, false);
    bar.AddControl(kCtlBarDivider, 0, false);
    bar.AddControl(KtCtl_Lens::kId, kGroupStart, false);
    bar.AddControl(KtCtl_ViewEye::kId, 0, false);
    bar.AddControl(KtCtl_ViewTarget::kId, 0, false);
    bar.AddControl(kCtlEditBarClose, kGroupStart, false);
    bar.EndControlSet();
}

} // namespace

// ---- The camera bar --------------------------------------------------------------

int KtCmd_ViewSetCamera::Init(unsigned wParam, long lParam)
{
    // Restarted, it runs Start again, which builds its bar anew.
    m_commandStyle |= kCmdStyleRestartStarts;
    RedrawAllViews();
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_ViewSetCamera::Start()
{
    if (KtControlBarFace* bar = KtEditBarFace())
        FillBar(*bar);
    EnableLBDown(1);
    SetCursor(kCursorViewSetCamera, 0);
    SetSnap(kSnapModeCamera, 0);
    InitSave(0);
    SetMaxSave(2);
    SetMsgPrompt(kIdsSelectViewToChange);
    KtCmd::Start();
}

int KtCmd_ViewSetCamera::Pop(unsigned wParam, long lParam)
{
    if (KtControlBarFace* bar = KtEditBarFace())
        bar->NotifyOfChange();
    return KtCmd::Pop(wParam, lParam);
}

void KtCmd_ViewSetCamera::End(unsigned wParam, long lParam)
{
    if (IsReleased())
        return;
    RedrawAllViews();
    KtCmd::End(wParam, lParam);
}

// ---- Eye and target --------------------------------------------------------------

void KtCmd_ViewSetPoint::Start()
{
    EnableLBUp(1);
    SetCursor(kCursorPick, 0);
    SetSnapFlags(kSnapFlagsPick);
    InitSave(0);
    SetMaxSave(1);
    SetMsgPrompt(m_eye ? kIdsEnterEyePoint : kIdsEnterTargetPoint);
    KtCmd::Start();
}

void KtCmd_ViewSetPoint::LBUp(KtEvent* event)
{
    if (!event)
        return;
    // The target is picked with the snaps of the command it interrupted.
    if (!m_eye)
        if (KtCmd* interrupted = GetPreviousCommand())
            SetSnapFlags(interrupted->GetSnapFlags());
    if (!SnapXYZ(event, kSnapPick, 0))
        return;
    KtView* view = event->GetView();
    const KtGePoint3d point = event->WorldPoint();
    if (!view)
        return;
    const KtGePoint3d eye = m_eye ? point : view->EyePoint();
    const KtGePoint3d target = m_eye ? view->TargetPoint() : point;
    // An eye on its target looks nowhere: the point is taken back.
    if (eye.isEqualTo(target)) {
        UnsaveXYZ(0); // with its warning
        return;
    }
    view->SetView(eye, target);
    view->Update(kOpRedraw, kUpdateRecord);
    End(0, 0);
}
