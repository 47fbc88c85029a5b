#include "core/edit/KtCmd_Ucs.h"

#include <cmath>

#include "core/app/CAD_AppFocus.h"
#include "core/app/KtCmdRegistry.h"
#include "core/app/KtControlIds.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtRubberband.h"
#include "core/document/KtDwg.h"
#include "core/edit/KtCtl_Ucs.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtHit.h"
#include "core/polys/CAD_Find.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblPen.h"
#include "core/tables/KtUCS.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtStatus.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/hedron/KtGeHedron.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

template <class C> void Register(const char* name)
{
    KtRegisterCommandClass(name, [] { return static_cast<KtCmd*>(new C); });
}

struct Registrations {
    Registrations()
    {
        Register<KtCmd_UcsEdit>("KtCmd_UcsEdit");
        Register<KtCmd_Ucs3Point>("KtCmd_Ucs3Point");
        Register<KtCmd_UcsEntity>("KtCmd_UcsEntity");
    }
};
const Registrations kRegistrations;

// The bar's layout: a control or command that opens a group, and the
// rotation fields' own flags.
constexpr unsigned kGroupStart = 0x80;
constexpr unsigned kRotateXFlags = 0x40080;
constexpr unsigned kRotateYFlags = 0xC0000;
constexpr unsigned kRotateZFlags = 0x80000;
constexpr int kCtlEditBarClose = 2944;
constexpr int kCursorUcsBar = 32;
constexpr int kCursorPick = 4;
// The source of the commands the bar sends.
constexpr int kSourceControl = 5;

// Snap requests: a click with object snap and lock, the hover point, and a
// pick's point without object snap saved as the input point.
constexpr unsigned long kSnapClick = 0x20002;
constexpr unsigned long kSnapHover = 0x8200000;
constexpr unsigned long kSnapPickSave = 0x1a0000;
// The pick: a closed shape is hit anywhere inside; the pass flags of clicks.
constexpr unsigned kPickHitFlags = 0x4000;
constexpr unsigned kPickSearch = 24;
constexpr int kSnapModeOff = 10;
// The three-point frame's preview pen: colour 7, width 0, style 0.
constexpr int kPreviewColour = 7;
// The drawing flag of figures drawn over the back buffer.
constexpr unsigned kXor = 0x80;

// A frame's axes may be this far from the plan and still be a plan frame.
constexpr double kPlanTolerance = 1e-9;

KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

bool ThreeD()
{
    const KtAppCommands* app = KtGetAppCommands();
    return app && app->Is3D();
}

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

void Beep() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

// The frame's plan part: its origin and the direction of its X axis, when
// the frame lies in the plan (X level, Z up or down).
bool PlanFrame(const KtGeMatrix3d& m, KtGePoint2d& origin, double& angle)
{
    AcGePoint3d o;
    AcGeVector3d x, y, z;
    m.getCoordSystem(o, x, y, z);
    const double xl = x.length(), zl = z.length();
    if (!(xl > 0) || !(zl > 0) || !std::isfinite(xl) || !std::isfinite(zl))
        return false;
    if (std::fabs(x.z / xl) > kPlanTolerance || std::fabs(std::fabs(z.z / zl) - 1) > kPlanTolerance)
        return false;
    origin = KtGePoint2d(o.x, o.y);
    angle = std::atan2(x.y, x.x);
    return std::isfinite(origin.x) && std::isfinite(origin.y);
}

// The UCS the 2D grid gives for its origin and angle.
KtGeMatrix3d GridFrame(const KtGePoint2d& origin, double angle)
{
    return KtGeMatrix3d(AcGeMatrix3d::translation(AcGeVector3d(origin.x, origin.y, 0))
        * AcGeMatrix3d::rotation(angle, AcGeVector3d::kZAxis));
}

// The frame made of an origin and axes, each axis normalised.
KtGeMatrix3d FrameOf(const AcGePoint3d& origin, AcGeVector3d x, AcGeVector3d y, AcGeVector3d z)
{
    x.normalize();
    y.normalize();
    z.normalize();
    return KtGeMatrix3d(AcGeMatrix3d::alignCoordSys(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis,
        AcGeVector3d::kYAxis, AcGeVector3d::kZAxis, origin, x, y, z));
}

// The view's working plane goes through the UCS origin across its Z axis.
void SetViewPlane(KtView* view, const KtGeMatrix3d& ucs)
{
    if (!view)
        return;
    AcGePoint3d origin;
    AcGeVector3d x, y, z;
    ucs.getCoordSystem(origin, x, y, z);
    view->SetPlaneUC(AcGePlane(origin, z));
}

} // namespace

// ---- The bar's fields and the one road to the UCS ----------------------------------------

void UpdateUcsBarControl(int controlId, double value)
{
    KtControlBarFace* bar = KtEditBarFace();
    if (!bar || bar->GetCommand() != kCmdUcsEdit)
        return;
    if (auto* control = dynamic_cast<KtCtlData*>(bar->FindData(controlId)))
        control->SetNumber(value, 0, 0, true);
}

void UpdateUcsBarOrigin()
{
    KtControlBarFace* bar = KtEditBarFace();
    if (!bar || bar->GetCommand() != kCmdUcsEdit)
        return;
    auto* control = dynamic_cast<KtCtlData*>(bar->FindData(KtCtl_UcsOrigin::kId));
    if (!control)
        return;
    const KtDwg* dwg = ActiveDrawing();
    const AcGeVector3d t = dwg && dwg->Variables().AbsoluteUCSChanges ? dwg->UCS().translation() : AcGeVector3d();
    control->SetNumber(t.x, t.y, t.z, true);
}

std::optional<KtGeMatrix3d> KtUcsFromThreePoints(const KtGePoint3d& origin, const KtGePoint3d& onX,
    const KtGePoint3d& inPlane)
{
    if (!Finite(origin) || !Finite(onX) || !Finite(inPlane))
        return std::nullopt;
    const AcGeVector3d u = onX - origin, v = inPlane - origin;
    const double tol = AcGeContext::gTol.equalPoint();
    const double ul = u.length();
    if (!(ul > tol) || !std::isfinite(ul))
        return std::nullopt;
    // The third point's distance from the line of the first two.
    const AcGeVector3d normal = u.crossProduct(v);
    const double nl = normal.length();
    if (!(nl / ul > tol) || !std::isfinite(nl))
        return std::nullopt;
    const AcGeVector3d x = u / ul, z = normal / nl;
    return FrameOf(origin, x, z.crossProduct(x), z);
}

bool KtUcsApply(KtDwg& dwg, const KtGeMatrix3d& matrix)
{
    if (!KtUCS(matrix).IsUsable()) {
        Beep();
        return false;
    }
    if (ThreeD()) {
        dwg.SetUCS(matrix);
        return true;
    }
    KtGePoint2d origin;
    double angle = 0;
    if (!PlanFrame(matrix, origin, angle)) {
        Beep();
        return false;
    }
    KtVar& var = dwg.Variables();
    const KtGePoint2d oldOrigin = var.GridOrigin;
    const KtGeAngle oldAngle = var.GridAngle;
    var.GridOrigin = origin;
    var.GridAngle = KtGeAngle(angle);
    // An isometric grid keeps its axes: it can move but not turn.
    if (!dwg.UCSOfGrid().isEqualTo(GridFrame(origin, angle))) {
        var.GridOrigin = oldOrigin;
        var.GridAngle = oldAngle;
        Beep();
        return false;
    }
    dwg.SetUCStoGrid();
    return true;
}

void KtUcsBarAfterChange()
{
    for (int id : {KtCtl_UcsRotateX::kId, KtCtl_UcsRotateY::kId, KtCtl_UcsRotateZ::kId})
        UpdateUcsBarControl(id, 0);
    UpdateUcsBarOrigin();
    KtGetCmdHost().CommandSend(kCmdRedrawAll, kSourceControl, 0, 0);
}

// ---- KtCmd_UcsEdit ---------------------------------------------------------------------------

int KtCmd_UcsEdit::Init(unsigned wParam, long lParam)
{
    if (KtControlBarFace* bar = KtEditBarFace(); bar && bar->BeginControlSet(kCmdUcsEdit)) {
        bar->AddCommand(kCmdCommand1604, 0, false);
        bar->AddCommand(kCmdCommand1618, 0, false);
        bar->AddCommand(kCmdCommand1619, 0, false);
        bar->AddControl(KtCtl_UcsTable::kId, kGroupStart, false);
        bar->AddControl(KtCtl_UcsOrigin::kId, kGroupStart, false);
        bar->AddCommand(kCmdUcs3Point, 0, false);
        bar->AddCommand(kCmdUcsEntity, 0, false);
        bar->AddCommand(kCmdUcsEntity2, 0, false);
        bar->AddControl(KtCtl_UcsRotateX::kId, kRotateXFlags, false);
        bar->AddControl(KtCtl_UcsRotateY::kId, kRotateYFlags, false);
        bar->AddControl(KtCtl_UcsRotateZ::kId, kRotateZFlags, false);
        bar->AddCommand(kCmdViewPlanUcs, 0, false);
        bar->AddControl(kCtlEditBarClose, kGroupStart, false);
        bar->EndControlSet();
    }
    SetCommandStyle(GetCommandStyle() | kCmdStyleDrawing);
    // The base's start shows the snap cursor; the bar's own goes over it.
    const int accepted = KtCmd::Init(wParam, lParam);
    SetCursor(kCursorUcsBar, 0);
    return accepted;
}

// ---- KtCmd_Ucs3Point -------------------------------------------------------------------------

int KtCmd_Ucs3Point::Init(unsigned wParam, long lParam)
{
    const int accepted = KtCmd::Init(wParam, lParam);
    SetSnapDefault(1);
    CAD_AppRestoreFocus();
    EnableKeyboardXYZ(3);
    return accepted;
}

void KtCmd_Ucs3Point::Start()
{
    EnableMove(0);
    EnableLBDown(1);
    EnableLBUp(1);
    SetRubberband(kRbUser, 0);
    SetMaxSave(4);
    InitSave(0);
    ClearLastSpot();
    Prompt();
    KtCmd::Start();
}

void KtCmd_Ucs3Point::Prompt()
{
    static const unsigned prompts[] = {kIdsEnterOriginPoint, kIdsEnterSecondPoint, kIdsEnterThirdPoint};
    SetMsgPrompt(prompts[m_savedCount < 3 ? m_savedCount : 2]);
}

void KtCmd_Ucs3Point::Move(KtEvent* event)
{
    if (!event || SnapXYZ(event, kSnapHover, 0) != 1 || m_savedCount == 0)
        return;
    const KtGePoint3d cursor = event->WorldPoint();
    Unrubberband(event->GetView(), 0);
    for (unsigned i = m_savedCount; i < 3; ++i)
        m_saves[i].world = cursor;
    Rubberband(event->GetView(), 0);
}

void KtCmd_Ucs3Point::LBUp(KtEvent* event)
{
    if (!event)
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    Unrubberband(view, 0);
    if (!SnapXYZ(event, kSnapClick, 0)) {
        Rubberband(view, 0);
        return;
    }
    const KtGePoint3d point = event->WorldPoint();
    if (m_savedCount == 0) {
        SaveXYZ(event, 1, nullptr);
        EnableMove(1);
        Prompt();
        return;
    }
    if (m_savedCount == 1) {
        if (!point.isEqualTo(m_saves[0].world)) {
            SaveXYZ(event, 1, nullptr);
            Prompt();
        }
        Rubberband(view, 0);
        return;
    }
    const std::optional<KtGeMatrix3d> frame = KtUcsFromThreePoints(m_saves[0].world, m_saves[1].world, point);
    if (!frame || point.isEqualTo(m_saves[0].world) || point.isEqualTo(m_saves[1].world) || !m_dwg
        || !KtUcsApply(*m_dwg, *frame)) {
        Rubberband(view, 0);
        return;
    }
    SaveXYZ(event, 1, nullptr);
    SetViewPlane(view, m_dwg->UCS());
    KtUcsBarAfterChange();
    SendEnd(0, 0);
}

int KtCmd_Ucs3Point::DrawRubberbandUser(KtDC* dc, std::uint32_t, void*)
{
    if (!dc || m_savedCount == 0)
        return 0;
    // The slots after the saved points hold the cursor.
    const unsigned shown = m_savedCount < 3 ? m_savedCount + 1 : 3;
    const std::optional<KtGeMatrix3d> frame =
        shown == 3 ? KtUcsFromThreePoints(m_saves[0].world, m_saves[1].world, m_saves[2].world) : std::nullopt;
    if (m_savedCount < 2 || !frame) {
        for (unsigned i = 0; i < shown; ++i)
            dc->DrawLine(m_saves[i].world, m_saves[(i + 1) % shown].world, kXor);
        return 1;
    }
    // The frame the click would make, with the grid's box and its centre
    // lines drawn in it.
    const int32_t pen = dc->GetPen();
    if (m_dwg)
        if (auto* pens = dynamic_cast<KtTbl_PEN*>(m_dwg->GetPenPtr()))
            dc->SetPen(pens->Merge(kPreviewColour, 0, 0), 0, 0);
    const KtGeBox3d box = m_dwg ? m_dwg->Variables().boxGrid : KtGeBox3d();
    const double x0 = box.Min().x, y0 = box.Min().y, x1 = box.Max().x, y1 = box.Max().y;
    const double xm = (x0 + x1) / 2, ym = (y0 + y1) / 2;
    dc->push(*frame);
    const KtGePoint3d corners[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    for (int i = 0; i < 4; ++i)
        dc->DrawLine(corners[i], corners[(i + 1) % 4], kXor);
    dc->DrawLine(KtGePoint3d(xm, y0, 0), KtGePoint3d(xm, y1, 0), kXor);
    dc->DrawLine(KtGePoint3d(x0, ym, 0), KtGePoint3d(x1, ym, 0), kXor);
    dc->pop();
    dc->SetPen(pen, 0, 0);
    return 1;
}

// ---- KtCmd_UcsEntity -------------------------------------------------------------------------

int KtCmd_UcsEntity::Init(unsigned, long)
{
    // The pick runs without object snap. Under MultiSnap, Snap Off with no
    // mode on would switch the user's modes back on instead.
    if (!(KtIni::GetBool(kMultiSnap) && GetSnapFlags() == 0))
        SetSnap(kSnapModeOff, 0);
    KtControlBarFace* bar = KtEditBarFace();
    if (!bar || !bar->BeginControlSet(0) || !bar->BeginControlSet(m_commandId))
        return 0;
    return bar->EndControlSet() ? 1 : 0;
}

void KtCmd_UcsEntity::Start()
{
    EnableLBUp(1);
    SetMaxSave(1);
    InitSave(0);
    InitKeyFlags();
    SetMsgPrompt(kIdsSelectEntity);
    SetCursor(kCursorPick, 0);
    KtCmd::Start();
}

void KtCmd_UcsEntity::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapPickSave, 0))
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    KtDbEntity* entity = nullptr;
    KtHit hit;
    const CPoint device(event->GetMouseX(), event->GetMouseY());
    const int type =
        view ? CAD_FindEntity(view, &device, &entity, m_commandId, kPickHitFlags, kPickSearch, &hit, 1) : kFindNoEntity;
    if (type == kFindNoEntity || !entity) {
        if (m_savedCount > 0)
            UnsaveXYZ(0);
        return;
    }
    if (m_savedCount < GetMaxSave())
        return;
    std::optional<KtGeMatrix3d> ecs;
    if (m_commandId == kCmdUcsEntity2) {
        const KtHitResult& result = hit.CurrentResult();
        const KtGeHedron* hedron = entity->GetHedron();
        if (result.kind == KtHitResult::kKindHedron && result.face != kHitNone && hedron)
            if (const KtGeFace3d* face = hedron->Faces().GetAt(result.face))
                ecs = KtGeMatrix3d(face->ECSMatrix());
    } else {
        ecs = entity->ECSMatrix();
    }
    if (ecs && m_dwg) {
        AcGePoint3d origin;
        AcGeVector3d x, y, z;
        ecs->getCoordSystem(origin, x, y, z);
        if (KtUcsApply(*m_dwg, FrameOf(origin, x, y, z))) {
            SetViewPlane(view, m_dwg->UCS());
            KtUcsBarAfterChange();
        }
    }
    Start();
}
