/*
 * Trims curves against a channel in two phases that m_channelDefined tells apart. While it is 0,
 * clicks go to TakeChannelPoint, which collects two points, gets the channel's lines from
 * CAD_TrimChannelLines and hands over to Restart. Once it is 1, each click goes to PickCurve,
 * which cuts one curve and calls Restart to wait for the next, the lines staying in m_channel1 and
 * m_channel2. RBUp leads from picking back to Start, or leaves the click to the base class,
 * depending on m_rightButtonState.
 */
#include "core/edit/KtCmd_TrimChannel.h"

#include <cmath>
#include <cstdint>

#include "core/app/CAD_AppFocus.h"
#include "core/app/KtCmdRegistry.h"
#include "core/commands/CAD_Lock.h"
#include "core/commands/KtRubberband.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntity.h"
#include "core/geomops/CAD_TrimChannel.h"
#include "core/geomops/CAD_TrimEngine.h"
#include "core/polys/CAD_Find.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtView.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppCommands.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The channel's points: with object snap, saved; the rubber band's point
// while the second is awaited; the pick: the cursor without snap, not saved.
constexpr unsigned long kSnapChannelPoint = 0x8a0002;
constexpr unsigned long kSnapChannelMove = 0x8200000;
constexpr unsigned long kSnapChannelPick = 0x120000;
constexpr std::uint32_t kChannelBandFlags = 0x200000;
constexpr unsigned kPickSearch = 24;
constexpr int kCursorPick = 4;
constexpr unsigned kUnsaveQuiet = 0x2;
// The least distance between the two channel points.
constexpr double kChannelMinWidth = 1e-6;
// Message 9534 naming the command, as the other trims show it.
constexpr unsigned kPolyFullFlags = 0x9820;
constexpr int kCommandNameKind = 0;
constexpr unsigned kCommandNameSize = 32;
constexpr int kCommandNameContext = 5;

bool IsPolyType(int type)
{
    return type == KtDbPoly::kTypeOpen || type == KtDbPoly::kTypeRegular || type == KtDbPoly::kTypeClosed;
}

// A polyline without room for the vertices a channel cut may add: message
// 9534 naming the command, and true.
bool RefuseFullPoly(KtDbEntity* entity, int commandId)
{
    auto* poly = dynamic_cast<KtDbPoly*>(entity);
    // An entity that is not a polyline passes, as does a polyline with room left.
    if (!poly || CAD_TrimChannelPolyRoom(poly->VertexCount()))
        return false;
    char name[kCommandNameSize] = "";
    if (KtAppCommands* commands = KtGetAppCommands())
        if (!commands->GetCommandString(commandId, kCommandNameKind, name, sizeof name, nullptr, kCommandNameContext))
            name[0] = '\0';
    CAD_MsgDispatch(kPolyFullFlags, static_cast<int>(kIdsCannotPerformTooManyVertices), name);
    // Tells PickCurve to drop the pick without a beep, as the message has already been sent.
    return true;
}

struct Registration {
    Registration()
    {
        KtRegisterCommandClass("KtCmd_TrimChannel", [] { return static_cast<KtCmd*>(new KtCmd_TrimChannel); });
    }
};
const Registration kRegistration;

} // namespace

bool CAD_TrimChannelLines(const KtGePoint3d& p1, const KtGePoint3d& p2, AcGeLineSeg3d* line1, AcGeLineSeg3d* line2)
{
    if (!line1 || !line2 || !CAD_TrimIsFinite(p1) || !CAD_TrimIsFinite(p2))
        return false;
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    // Only x and y count: two points that differ in z alone have length 0 and are refused.
    const double length = std::hypot(dx, dy);
    // Two finite points can be so far apart that the length overflows to infinity; dividing by it
    // would leave no usable direction.
    if (!(length > kChannelMinWidth) || !std::isfinite(length))
        return false;
    // Left of the direction from p1 to p2.
    const AcGeVector3d d(-dy / length, dx / length, 0.0);
    // For p1 (0,0) and p2 (10,0) d is (0,1), so the lines run from (0,0) to (0,1) and from (10,0)
    // to (10,1).
    line1->set(p1, p1 + d);
    line2->set(p2, p2 + d);
    return true;
}

int KtCmd_TrimChannel::Init(unsigned wParam, long lParam)
{
    if (!KtCmd_Trim::Init(wParam, lParam))
        return 0;
    m_channelDefined = 0;
    m_rightButtonState = 1;
    CAD_AppRestoreFocus();
    EnableKeyboardXYZ(3);
    return 1;
}

// Sets up point entry. It does not reset m_channelDefined, so a caller coming from the picking
// phase has to clear that first, as RBUp does.
void KtCmd_TrimChannel::Start()
{
    SetSnapDefault(1);
    SetMsgPrompt(kIdsEnterTwoPointsToDefineChannel);
    EnableLBDown(1);
    EnableLBUp(1);
    EnableMove(0);
    SetMaxSave(2);
    InitSave(0);
    KtCmd::Start();
}

// Sets up picking, first when the channel is complete and again after each cut. The saved points
// are cleared here, so the channel must already be stored in m_channel1 and m_channel2.
void KtCmd_TrimChannel::Restart()
{
    KtCmd::Restart();
    CAD_ReleaseAxisLock(m_view);
    EnableLBUp(1);
    EnableLBDown(0);
    EnableMove(0);
    SetRubberband(kRbConstruction, kChannelBandFlags);
    SetMaxSave(1);
    InitSave(0);
    InitKeyFlags();
    SetMsgPrompt(kIdsSelectLinePolylineArcOrCircle);
    m_rightButtonState = 0;
    SetCursor(kCursorPick, 0);
}

void KtCmd_TrimChannel::Move(KtEvent* event)
{
    if (!event || m_channelDefined || NumPointsEntered() != 1)
        return;
    if (!SnapXYZ(event, kSnapChannelMove, 0))
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    // The old band comes off while pointB still holds the position it was drawn with; only then
    // does the point change.
    Unrubberband(view, 0);
    RubberbandGeometry().pointB = event->WorldPoint();
    Rubberband(view, 0);
}

void KtCmd_TrimChannel::LBUp(KtEvent* event)
{
    if (!event)
        return;
    if (m_channelDefined)
        PickCurve(event);
    else
        TakeChannelPoint(event);
}

void KtCmd_TrimChannel::TakeChannelPoint(KtEvent* event)
{
    const unsigned before = NumPointsEntered();
    // An unchanged count means this click added no point, and going on would process an earlier
    // point again.
    if (!SnapXYZ(event, kSnapChannelPoint, 0) || NumPointsEntered() == before)
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    if (NumPointsEntered() == 1) {
        // Both ends start on the first point, so the band has no length until Move shifts pointB.
        RubberbandGeometry().pointA = SavedPoint(0);
        RubberbandGeometry().pointB = SavedPoint(0);
        SetRubberband(kRbConstruction, kChannelBandFlags);
        Rubberband(view, 0);
        EnableMove(1);
        return;
    }
    const KtGePoint3d p1 = SavedPoint(0);
    const KtGePoint3d p2 = SavedPoint(1);
    AcGeLineSeg3d line1, line2;
    if (!CAD_TrimChannelLines(p1, p2, &line1, &line2)) {
        // The same point twice (or one too near): the user enters it again.
        UnsaveXYZ(kUnsaveQuiet);
        // The first point stands, so Move goes on stretching the band from it.
        Beep();
        return;
    }
    Unrubberband(view, 0);
    // The entered points replace the last hover position, so the band on screen matches the stored
    // lines.
    RubberbandGeometry().pointA = p1;
    RubberbandGeometry().pointB = p2;
    m_channel1 = line1;
    m_channel2 = line2;
    m_channelDefined = 1;
    // The channel stays on screen while curves are picked.
    Rubberband(view, 0);
    Restart();
}

void KtCmd_TrimChannel::PickCurve(KtEvent* event)
{
    if (!SnapXYZ(event, kSnapChannelPick, 0))
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    KtDbEntity* entity = nullptr;
    const CPoint device(event->GetMouseX(), event->GetMouseY());
    const int type =
        view ? CAD_FindEntity(view, &device, &entity, m_commandId, 0, kPickSearch, nullptr, 1) : kFindNoEntity;
    // A miss leaves the channel and the picking phase as they are.
    if (type == kFindNoEntity || !entity || !m_dwg) {
        Beep();
        return;
    }
    // Checked before the cut, so a full polyline is left unchanged.
    if (IsPolyType(type) && RefuseFullPoly(entity, m_commandId))
        return;
    const KtGePoint3d pick = event->WorldPoint();
    // On failure nothing is marked as modified and the command goes on waiting for a pick.
    if (!CAD_TrimChannel(m_dwg, entity, &m_channel1, &m_channel2, &pick)) {
        Beep();
        return;
    }
    MarkModified();
    Restart();
}

void KtCmd_TrimChannel::RBUp(KtEvent* event)
{
    KtView* view = event && event->GetView() ? event->GetView() : m_view;
    Unrubberband(view, 0);
    // The state is 1 while a channel is being entered and 0 once Restart has begun the picking.
    if (m_rightButtonState == 1) {
        KtCmd_Trim::RBUp(event);
        return;
    }
    // Cleared before point entry begins, or the next click would be taken for a curve pick.
    m_channelDefined = 0;
    Start();
    // Restart had set this to 0. Back at 1, a further right click goes to the base class instead
    // of starting over again.
    m_rightButtonState = 1;
}
