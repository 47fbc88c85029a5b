#include "core/draw/KtCmd_SelectGetArea.h"

#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtRubberband.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgSelection.h"
#include "core/edit/CAD_Marquee.h"
#include "core/render/KtView.h"
#include "core/util/KtAppCommands.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

const KtCmdClassRegistrar kFence(
    "KtCmd_SelectFenceGetArea", [] { return static_cast<KtCmd*>(new KtCmd_SelectFenceGetArea); });
const KtCmdClassRegistrar kInPolygon(
    "KtCmd_SelectInPolygonGetArea", [] { return static_cast<KtCmd*>(new KtCmd_SelectInPolygonGetArea); });
const KtCmdClassRegistrar kIrrMarquee(
    "KtCmd_SelectIrrMarqueeGetArea", [] { return static_cast<KtCmd*>(new KtCmd_SelectIrrMarqueeGetArea); });

// The commands whose names head the prompts.
constexpr int kCmdSelectFence = 93;
constexpr int kCmdSelectInPolygon = 107;
constexpr int kCmdSelectIrrMarquee = 108;
// The area commands belong to the view-navigation class.
constexpr uint32_t kCmdFlagNavigation = 0x4000000;
// Cursors: the selection arrow and the cross hair.
constexpr int kCursorSelect = 2;
constexpr int kCursorCrossHair = 3;
// The snap kind of no snap: the selection's result shows no snap marker.
constexpr int kSnapKindOff = 10;
// What the polygon and the fence take: inside and totally (the fence's
// entities meet its line), toggled with Shift.
constexpr int kModeInsideTotally = KtSets::kRegionInside | KtSets::kRegionTotally;

// A 3D application selects and keeps its marquee in the normalised
// coordinates of a view.
bool DeviceMode()
{
    KtAppCommands* commands = KtGetAppCommands();
    return commands && commands->Is3D();
}

KtView* ViewOf(const CADGET* request, KtView* fallback) { return request->view ? request->view : fallback; }

KtSets* SetsOf(KtDwg* drawing) { return dynamic_cast<KtSets*>(KtDwgSelectionSets(drawing)); }

int RegionMode(unsigned keys) { return kModeInsideTotally | ((keys & kEvtKeyShift) ? KtSets::kRegionToggle : 0); }

} // namespace

// ---- Select inside a polygon ------------------------------------------------------

int KtCmd_SelectInPolygonGetArea::Init(unsigned wParam, long lParam)
{
    SetMsgCommandId(kCmdSelectInPolygon);
    SetCommandFlags(GetCommandFlags() | kCmdFlagNavigation);
    return KtCmd_GetArea::Init(wParam, lParam);
}

void KtCmd_SelectInPolygonGetArea::Start()
{
    KtCmd_GetArea::Start();
    SetCursor(kCursorSelect, 0);
}

int KtCmd_SelectInPolygonGetArea::OnInputDone(CADGET* request)
{
    KtSets* sets = SetsOf(m_dwg);
    if (!request || !sets || request->vertexCount < 3)
        return 0;
    // The polygon's own copy: the request is filled again by the next one.
    std::vector<KtGePoint3d> points(request->vertices, request->vertices + request->vertexCount);
    KtGripsClear(m_dwg);
    m_lastSnap.kind = kSnapKindOff;
    const int mode = RegionMode(FinishKeys());
    KtView* view = ViewOf(request, m_view);
    KtGePoly polygon;
    polygon.m_flags = KtGePoly::kClosed;
    if (DeviceMode() && view) {
        for (KtGePoint3d& p : points) {
            KtGePoint3d normalised;
            view->MapXYZ_WCtoNC(p, normalised);
            p = normalised;
        }
        polygon.m_points = points.data();
        polygon.m_count = static_cast<uint32_t>(points.size());
        sets->UserRegion3D(&polygon, mode, view);
    } else {
        polygon.m_points = points.data();
        polygon.m_count = static_cast<uint32_t>(points.size());
        sets->UserRegion2D(&polygon, mode, view);
    }
    InitSave(0);
    return sets->IsAny(KtSets::kUserSlot) ? 1 : 0;
}

// ---- Select by fence --------------------------------------------------------------

int KtCmd_SelectFenceGetArea::Init(unsigned wParam, long lParam)
{
    SetMsgCommandId(kCmdSelectFence);
    SetCommandFlags(GetCommandFlags() | kCmdFlagNavigation);
    return KtCmd_GetArea::Init(wParam, lParam);
}

void KtCmd_SelectFenceGetArea::Start()
{
    KtCmd_GetArea::Start();
    SetRubberband(kRbPoly, kRbMovingPoint);
    SetCursor(kCursorSelect, 0);
}

int KtCmd_SelectFenceGetArea::OnInputDone(CADGET* request)
{
    KtSets* sets = SetsOf(m_dwg);
    if (!request || !sets || request->vertexCount < 2)
        return 0;
    KtGripsClear(m_dwg);
    m_lastSnap.kind = kSnapKindOff;
    sets->UserFence(request->vertices, static_cast<unsigned>(request->vertexCount), RegionMode(FinishKeys()),
        ViewOf(request, m_view));
    InitSave(0);
    return sets->IsAny(KtSets::kUserSlot) ? 1 : 0;
}

// ---- The irregular marquee --------------------------------------------------------

int KtCmd_SelectIrrMarqueeGetArea::Init(unsigned wParam, long lParam)
{
    SetMsgCommandId(kCmdSelectIrrMarquee);
    SetCommandFlags(GetCommandFlags() | kCmdFlagNavigation);
    return KtCmd_GetArea::Init(wParam, lParam);
}

void KtCmd_SelectIrrMarqueeGetArea::Start()
{
    KtCmd_GetArea::Start();
    SetCursor(kCursorCrossHair, 0);
    SetRubberband(kRbPoly,
        kRbDotted | kRbClosed | kRbMovingPoint | (DeviceMode() ? kRbOnlyThisView : 0u));
}

void KtCmd_SelectIrrMarqueeGetArea::Capture(KtView* view)
{
    if (!view || m_captured)
        return;
    // The cursor stays free (the window layer cannot confine it); the
    // capture keeps the clicks in the view.
    KtGetCmdHost().CaptureMouse(view);
    m_captured = view;
}

void KtCmd_SelectIrrMarqueeGetArea::Release()
{
    if (!m_captured)
        return;
    KtGetCmdHost().ReleaseMouse(m_captured);
    m_captured = nullptr;
}

void KtCmd_SelectIrrMarqueeGetArea::LBDown(KtEvent* event)
{
    if (!event)
        return;
    if (DeviceMode())
        Capture(event->GetView() ? event->GetView() : m_view);
    KtCmd_GetArea::LBDown(event);
}

void KtCmd_SelectIrrMarqueeGetArea::LBUp(KtEvent* event)
{
    if (!event)
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    if (DeviceMode() && view && m_rubber.poly.m_count == 0) {
        // The vertices lie in the plane halfway through the view's depth,
        // facing the viewer. A plan's vertices stay in the drawing's plane:
        // the view's depth maps to no plane of the plan.
        KtGePoint3d middle;
        view->MapXYZ_NCtoWC(KtGePoint3d(0.0, 0.0, -0.5), middle);
        AcGeVector3d normal = view->EyePoint() - view->TargetPoint();
        if (!normal.isZeroLength()) {
            view->SetPlaneUC(AcGePlane(middle, normal.normal()));
            m_planeSet = true;
        }
    }
    KtCmd_GetArea::LBUp(event);
}

void KtCmd_SelectIrrMarqueeGetArea::RBUp(KtEvent* event)
{
    if (DeviceMode())
        Release();
    KtCmd_GetArea::RBUp(event);
}

int KtCmd_SelectIrrMarqueeGetArea::OnInputDone(CADGET* request)
{
    if (!request || !m_dwg)
        return 1;
    const int count = request->vertexCount;
    if (DeviceMode()) {
        std::vector<CPoint> device;
        device.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            device.emplace_back(request->devicePoints[i].x, request->devicePoints[i].y);
        CAD_MarqueeSetPolygon(m_dwg, request->vertices, device.data(), count, ViewOf(request, m_view));
    } else {
        CAD_MarqueeSetPolygon(m_dwg, request->vertices, nullptr, count, nullptr);
    }
    InitSave(0);
    return 1;
}

void KtCmd_SelectIrrMarqueeGetArea::End(unsigned flags, long argument)
{
    if (IsReleased())
        return;
    Release();
    if (m_view && m_dwg && m_planeSet) {
        const KtGeMatrix3d ucs = m_dwg->UCS();
        const AcGeVector3d origin = ucs.translation();
        m_view->SetPlaneUC(AcGePlane(AcGePoint3d(origin.x, origin.y, origin.z), m_dwg->UCSNormal()));
        m_planeSet = false;
    }
    KtCmd_GetArea::End(flags, argument);
}
