#include "core/edit/KtCmd_GetXYZ_SnapI2.h"

#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmdStack.h"
#include "core/edit/CAD_SnapIntersect.h"
#include "core/render/KtDC.h"

namespace {

// The rubber band the command draws itself.
constexpr int kRubberbandUser = 15;
// The held curve is drawn with the rubber band's flags.
constexpr unsigned kDrawRubberband = 128;
// Object snap with the lock, the point saved.
constexpr unsigned long kSnapClickSave = 0x80002;
constexpr double kTwoPi = 6.283185307179586476925286766559;
// The snap modes that only say how points are typed, and the two-point
// intersection itself: none of them is a user snap to keep.
constexpr uint32_t kSnapNotKept = 0x800 | 0x1000 | 0x8000;

} // namespace

int KtCmd_GetXYZ_SnapI2::Init(unsigned /*wParam*/, long /*lParam*/)
{
    // The command that asked lends its cursor and its snapping.
    if (KtCmd* previous = GetPreviousCommand()) {
        m_cursorId = previous->GetCursorId();
        m_cursorType = previous->GetCursorType();
        m_cursorHandle = previous->GetCursorHandle();
        m_snapEnabled = previous->IsSnapValid();
        m_snapFlags = previous->GetSnapFlags();
    }
    return 1;
}

void KtCmd_GetXYZ_SnapI2::Start()
{
    EnableLBDown(1);
    EnableLBUp(0);
    SetNumPointsEntered(0);
    m_request->buttonSeen = 0;
    SetRubberband(kRubberbandUser, 0);
    if (KtView* view = KtGetCmdHost().ActiveView())
        Rubberband(view, 0);
}

void KtCmd_GetXYZ_SnapI2::LBDown(KtEvent* event)
{
    if (event)
        m_request->buttonSeen = 1;
    EnableLBUp(1);
}

void KtCmd_GetXYZ_SnapI2::LBUp(KtEvent* event)
{
    if (!event || SnapXYZ(event, kSnapClickSave, 0) != 1)
        return;
    m_request->points[0] = event->WorldPoint();
    m_request->firstPoint = event->WorldPoint();
    m_request->status = KT_STATUS_OK;
    Unrubberband(m_view, 0);
    if (m_waitedOn) {
        SetWaiting(0);
        return;
    }
    End(0, 0);
}

int KtCmd_GetXYZ_SnapI2::DrawRubberbandUser(KtDC* dc, uint32_t /*flags*/, void* /*data*/)
{
    KtSnapCurve curve;
    if (!dc || !KtSnapHoldsFirstCurve(&curve))
        return 1;
    KtDCContext context;
    dc->SaveContext(context);
    dc->StartRubberband(0);
    if (curve.form == kSnapCurveLine) {
        const AcGeVector3d direction = curve.line.endPoint() - curve.line.startPoint();
        if (!direction.isZeroLength())
            dc->DrawXLine(curve.line.startPoint(), direction, kDrawRubberband);
    } else {
        KtGeEllipArc3d whole(curve.arc.center(), curve.arc.majorAxis(), curve.arc.minorAxis(),
                             curve.arc.majorRadius(), curve.arc.minorRadius(), 0.0, kTwoPi);
        dc->DrawEllipse(whole, kDrawRubberband);
    }
    dc->EndRubberband();
    dc->RestoreContext(context);
    return 1;
}

void KtCmd_GetXYZ_SnapI2::SetSnap(int mode, int wParam)
{
    KtCmd::SetSnap(mode, wParam);
    if (KtCmdStack* stack = GetStack(); stack && (GetSnapFlags() & ~kSnapNotKept) != 0)
        stack->SaveUserSnap(GetSnapFlags());
}

void KtCmd_GetXYZ_SnapI2::End(unsigned wParam, long lParam)
{
    // The asking command's snapping is the user's again.
    if (KtCmdStack* stack = GetStack()) {
        const KtCmd* previous = GetPreviousCommand();
        const uint32_t snap = previous ? previous->GetSnapFlags() : GetSnapFlags();
        stack->SaveUserSnap(snap);
        SetSnapFlags(snap);
        stack->SetUserSnap(snap);
    }
    KtCmd_GetXYZWait::End(wParam, lParam);
}
