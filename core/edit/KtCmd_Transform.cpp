#include "core/edit/KtCmd_Transform.h"

#include <cmath>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtRubberband.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/edit/CAD_Tran.h"
#include "core/edit/KtCtl_Xfm.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtCtlData.h"
#include "core/entities/KtCtlSimple.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtSet.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeExtent.h"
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
        Register<KtCmd_TransformTranslate>("KtCmd_TransformTranslate");
        Register<KtCmd_TransformScale>("KtCmd_TransformScale");
        Register<KtCmd_TransformRotate>("KtCmd_TransformRotate");
        Register<KtCmd_TransformAlign>("KtCmd_TransformAlign");
        Register<KtCmd_TransformMirror>("KtCmd_TransformMirror");
        Register<KtCmd_TransformRotate3D>("KtCmd_TransformRotate3D");
        Register<KtCmd_TransformMirror3D>("KtCmd_TransformMirror3D");
        Register<KtCmd_TransformAlign3D>("KtCmd_TransformAlign3D");
    }
};
const Registrations kRegistrations;

// The command style that carries the interrupted command's snap over, and
// the snap mode word taken when no command was interrupted.
constexpr uint32_t kStyleTakeSnap = 0x200000;
constexpr uint32_t kSnapWordAlone = 1024;
// The edit bar's styles of the copy box and of the command's own controls.
constexpr unsigned kCopyBoxStyle = 0;
constexpr unsigned kOwnControlStyle = 128;
// Snap requests: a click saved by the command, a click the snap saves
// itself, and the cursor tracked while moving (erasing the rubber band when
// the point changed).
constexpr unsigned long kSnapClick = 0x20002;
constexpr unsigned long kSnapClickSave = 0xa0002;
constexpr unsigned long kSnapTrack = 0x8200000;
// IsZeroDistance: the point repeats any saved point.
constexpr unsigned kZeroAnySaved = 0x2;
// The messages of the refused factors and angle: status pane, macro echo,
// warning sound.
constexpr unsigned kRefusalFlags = 0x1610;
// Point equality and zero tests of the commands.
constexpr double kTolerance = 1e-6;
// The virtual key of Ctrl.
constexpr unsigned kVkControl = 0x11;

KtGeMatrix3d Translation(const AcGeVector3d& v) { return KtGeMatrix3d(AcGeMatrix3d::translation(v)); }

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool FiniteMatrix(const KtGeMatrix3d& m)
{
    for (const auto& row : m.entry)
        for (double v : row)
            if (!std::isfinite(v))
                return false;
    return true;
}

bool SamePlanPoint(const KtGePoint3d& a, const KtGePoint3d& b)
{
    return std::fabs(a.x - b.x) < kTolerance && std::fabs(a.y - b.y) < kTolerance;
}

bool SamePoint(const KtGePoint3d& a, const KtGePoint3d& b)
{
    return SamePlanPoint(a, b) && std::fabs(a.z - b.z) < kTolerance;
}

bool Parallel(const AcGeVector3d& u, const AcGeVector3d& v) { return u.isParallelTo(v); }

// The direction of b seen from a in the plan.
double PlanAngle(const KtGePoint3d& a, const KtGePoint3d& b)
{
    return double(KtGeAngle(AcGePoint2d(a.x, a.y), AcGePoint2d(b.x, b.y)));
}

// The selection's extent (false when it has none).
bool SelectionExtent(KtDwg* dwg, KtGeExtent& extent)
{
    KtSets* sets = dwg ? KtDwgGetSets(dwg) : nullptr;
    KtSet* selection = sets ? sets->GetSet(KtSets::kUserSlot) : nullptr;
    return selection && selection->GetExtent(extent) && !extent.IsEmpty();
}

bool CtrlOf(const KtEvent* event, bool keyDown)
{
    if (!event)
        return false;
    // The toolkit may give the key state from before the event: Ctrl's own
    // press holds it and its release lets it go.
    if (event->GetKey() == kVkControl)
        return keyDown;
    return (event->GetMouseFlags() & kEvtKeyCtrl) != 0;
}

KtCtlCheckBox* CopyBox()
{
    KtControlBarFace* bar = KtEditBarFace();
    return bar ? dynamic_cast<KtCtlCheckBox*>(bar->FindCheckBox(KtCtl_XfmCopy::kId)) : nullptr;
}

void UnrubberbandGrips(KtDwg* dwg)
{
    if (KtGrips* grips = dwg ? KtDwgGrips(dwg) : nullptr)
        grips->Unrubberband();
}

} // namespace

// ---- The matrices ----

KtGeMatrix3d KtXfmScaling(const KtGePoint3d& base, double fx, double fy, double fz)
{
    return KtGeMatrix3d::scaling(fx, fy, fz, base);
}

KtGeMatrix3d KtXfmRotationZ(const KtGePoint3d& base, double angle)
{
    return KtGeMatrix3d(AcGeMatrix3d::rotation(angle, AcGeVector3d(0, 0, 1), base));
}

KtGeMatrix3d KtXfmRotationAxis(const KtGePoint3d& a, const KtGePoint3d& b, double angle)
{
    const AcGeVector3d axis = b - a;
    if (!(axis.length() > 0.0))
        return KtGeMatrix3d();
    return KtGeMatrix3d(AcGeMatrix3d::rotation(angle, axis.normal(), a));
}

KtGeMatrix3d KtXfmMirrorLine(const KtGePoint3d& a, const KtGePoint3d& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0.0))
        return KtGeMatrix3d();
    const double ux = dx / length, uy = dy / length;
    // The reflection 2 u u' - I of the plan, about the line through a.
    const double m00 = 2 * ux * ux - 1, m01 = 2 * ux * uy, m11 = 2 * uy * uy - 1;
    const double tx = a.x - (m00 * a.x + m01 * a.y), ty = a.y - (m01 * a.x + m11 * a.y);
    return KtGeMatrix3d(m00, m01, 0, tx, m01, m11, 0, ty, 0, 0, 1, 0, 0, 0, 0, 1);
}

KtGeMatrix3d KtXfmMirrorPlane(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& c)
{
    const AcGeVector3d normal = (b - a).crossProduct(c - a);
    const double length = normal.length();
    if (!(length > 0.0))
        return KtGeMatrix3d();
    const AcGeVector3d n = normal / length;
    // I - 2 n n', moved so that a stays.
    const double d = 2 * (n.x * a.x + n.y * a.y + n.z * a.z);
    return KtGeMatrix3d(1 - 2 * n.x * n.x, -2 * n.x * n.y, -2 * n.x * n.z, d * n.x,
                        -2 * n.y * n.x, 1 - 2 * n.y * n.y, -2 * n.y * n.z, d * n.y,
                        -2 * n.z * n.x, -2 * n.z * n.y, 1 - 2 * n.z * n.z, d * n.z, 0, 0, 0, 1);
}

KtGeMatrix3d KtXfmAlign(const KtGePoint3d& p1, const KtGePoint3d& p2, const KtGePoint3d& p3,
                        const KtGePoint3d& p4)
{
    const double turn = PlanAngle(p3, p4) - PlanAngle(p1, p2);
    const AcGeMatrix3d toOrigin = AcGeMatrix3d::translation(AcGeVector3d(-p1.x, -p1.y, 0));
    const AcGeMatrix3d rotation = AcGeMatrix3d::rotation(turn, AcGeVector3d(0, 0, 1));
    const AcGeMatrix3d toTarget = AcGeMatrix3d::translation(p3 - KtGePoint3d(0, 0, 0));
    return KtGeMatrix3d(toTarget * rotation * toOrigin);
}

KtGeMatrix3d KtXfmAlign3D(const KtGePoint3d& p1, const KtGePoint3d& p2, const KtGePoint3d& p3,
                          const KtGePoint3d& p4, const KtGePoint3d& p5, const KtGePoint3d& p6)
{
    const AcGeVector3d sx = (p2 - p1).normal();
    const AcGeVector3d sz = (p2 - p1).crossProduct(p3 - p1).normal();
    const AcGeVector3d sy = sz.crossProduct(sx);
    const AcGeVector3d tx = (p5 - p4).normal();
    const AcGeVector3d tz = (p5 - p4).crossProduct(p6 - p4).normal();
    const AcGeVector3d ty = tz.crossProduct(tx);
    return KtGeMatrix3d(AcGeMatrix3d::alignCoordSys(p1, sx, sy, sz, p4, tx, ty, tz));
}

// ---- KtCmd_Transform ----

int KtCmd_Transform::Init(unsigned, long)
{
    if (KtDbEntities* entities = m_dwg ? m_dwg->Entities() : nullptr)
        entities->EditBarClear();
    InitSave(0);
    EnableLBDown(1);
    if (m_commandStyle & kStyleTakeSnap)
        SetSnapFlags(m_previous ? m_previous->GetSnapFlags() : kSnapWordAlone);
    else
        SetSnapDefault(1);
    KtControlBarFace* bar = KtEditBarFace();
    if (!bar || !bar->BeginControlSet(m_commandId))
        return 0;
    bar->AddControl(KtCtl_XfmCopy::kId, kCopyBoxStyle, false);
    if (m_commandId == kCmdTransformScale) {
        bar->AddControl(KtCtl_XfmAboutBase::kId, kOwnControlStyle, false);
        bar->AddControl(KtCtl_XfmScale::kId, kOwnControlStyle, false);
    } else if (m_commandId == kCmdTransformRotate || m_commandId == kCmdTransformRotate3D) {
        bar->AddControl(KtCtl_XfmAngleZ::kId, kOwnControlStyle, false);
    }
    return bar->EndControlSet() ? 1 : 0;
}

void KtCmd_Transform::End(unsigned wParam, long lParam)
{
    if (KtControlBarFace* bar = KtEditBarFace())
        bar->BeginControlSet(0);
    KtCmd::End(wParam, lParam);
}

int KtCmd_Transform::KeyDown(KtEvent* event)
{
    FollowCtrl(CtrlOf(event, true));
    return 0;
}

int KtCmd_Transform::KeyUp(KtEvent* event)
{
    FollowCtrl(CtrlOf(event, false));
    return KtCmd::KeyUp(event);
}

void KtCmd_Transform::LBDown(KtEvent* event)
{
    UnrubberbandGrips(m_dwg);
    KtCmd::LBDown(event);
}

void KtCmd_Transform::FollowCtrl(bool ctrlDown)
{
    KtCtlCheckBox* box = CopyBox();
    if (!box)
        return;
    const int wanted = ctrlDown || (m_dwg && m_dwg->TranCopy()) ? 1 : 0;
    if (box->GetCheckState() != wanted)
        box->SetCheckState(wanted);
}

unsigned KtCmd_Transform::CopyMode(const KtEvent* event)
{
    if (event && (event->GetMouseFlags() & kEvtKeyCtrl))
        return kTranCopy;
    if (const KtCtlCheckBox* box = CopyBox())
        return box->GetCheckState() ? kTranCopy : kTranMove;
    return m_dwg && m_dwg->TranCopy() ? kTranCopy : kTranMove;
}

void KtCmd_Transform::FocusControl(int id)
{
    KtControlBarFace* bar = KtEditBarFace();
    if (!bar || bar->FindControl(id) == kBarNoControl)
        return;
    bar->SetFocusToControl(id);
    // The text is selected at once: the toolkit's focus event may come
    // later than the next key.
    if (auto* data = dynamic_cast<KtCtlData*>(bar->FindData(id)))
        if (KtCtlDataWindow* edit = data->GetEdit()) {
            edit->TakeFocus();
            edit->SelectAll();
        }
}

bool KtCmd_Transform::TransformSelection(const KtGeMatrix3d& matrix, unsigned mode, int operation)
{
    if (!m_dwg)
        return false;
    // A matrix that would carry the selection to points that are no finite
    // numbers would store them: nothing is changed instead.
    bool usable = FiniteMatrix(matrix);
    KtGeExtent extent;
    if (usable && SelectionExtent(m_dwg, extent)) {
        const KtGePoint3d& lo = extent.Min();
        const KtGePoint3d& hi = extent.Max();
        for (int i = 0; i < 8 && usable; ++i) {
            const KtGePoint3d corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
            usable = Finite(matrix * corner);
        }
    }
    if (!usable) {
        Beep();
        return false;
    }
    CAD_TranSelectionSet(m_dwg, matrix, mode, operation, 1);
    return true;
}

bool KtCmd_Transform::RubberbandShowsEntities() { return KtIni::GetBool(kRubberbandEntities); }

bool KtCmd_Transform::GripsExtent(KtGeBox3d& box) const
{
    const KtGrips* grips = m_dwg ? KtDwgGrips(m_dwg) : nullptr;
    return grips && grips->GetExtent(box);
}

bool KtCmd_Transform::SetCornersThrough(const KtGeMatrix3d& matrix)
{
    KtGeBox3d box;
    if (!GripsExtent(box))
        return false;
    const KtGePoint3d& lo = box.Min();
    const KtGePoint3d& hi = box.Max();
    const KtGePoint3d corners[4] = {{lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}};
    for (int i = 0; i < 4; ++i)
        m_rubber.corners[i] = matrix * corners[i];
    return true;
}

void KtCmd_Transform::ShowMatrix(KtView* view, const KtGeMatrix3d& matrix, int fallbackKind, uint32_t fallbackFlags)
{
    Unrubberband(view, 0);
    m_rubberMatrix = matrix;
    if (RubberbandShowsEntities()) {
        SetRubberband(kRbSelection, 0);
    } else if (fallbackKind == kRbCorners) {
        if (!SetCornersThrough(matrix))
            return;
        SetRubberband(kRbCorners, 0);
    } else {
        KtGeExtent extent;
        if (!SelectionExtent(m_dwg, extent))
            return;
        m_rubber.box = KtGeBox3d(extent.Min(), extent.Max());
        SetRubberband(fallbackKind, fallbackFlags);
    }
    Rubberband(view, 0);
}

void KtCmd_Transform::Beep() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

// ---- KtCmd_TransformTranslate ----

void KtCmd_TransformTranslate::Start()
{
    EnableLBUp(1);
    EnableLBDown(1);
    EnableMove(0);
    SetMaxSave(2);
    InitSave(0);
    InitKeyFlags();
    SetMsgPrompt(kIdsEnterFromPoint);
    SetRubberband(kRbSelection, 0);
    KtCmd::Start();
}

void KtCmd_TransformTranslate::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0) || IsZeroDistance(event, kZeroAnySaved))
        return;
    if (m_savedCount == 0)
        SetMsgPrompt(kIdsEnterToPoint);
    SaveXYZ(event, 1, nullptr);
    if (m_savedCount == 1) {
        EnableMove(1);
        return;
    }
    Unrubberband(event->GetView() ? event->GetView() : m_view, 0);
    TransformSelection(Translation(Saved(1) - Saved(0)), CopyMode(event), kTranKindMove);
    Start();
}

void KtCmd_TransformTranslate::Move(KtEvent* event)
{
    if (!event || m_savedCount == 0 || SnapXYZ(event, kSnapTrack, 0) != 1)
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    const AcGeVector3d motion = event->WorldPoint() - Saved(0);
    if (RubberbandShowsEntities()) {
        ShowMatrix(view, Translation(motion), kRbSelection, 0);
        return;
    }
    Unrubberband(view, 0);
    KtGeBox3d box;
    if (!GripsExtent(box))
        return;
    m_rubber.box = KtGeBox3d(box.Min() + motion, box.Max() + motion);
    SetRubberband(kRbBox, 0);
    Rubberband(view, 0);
}

// ---- KtCmd_TransformScale ----

void KtCmd_TransformScale::Start()
{
    EnableLBDown(1);
    EnableLBDrag(0);
    SetMaxSave(1);
    InitSave(0);
    SetMsgPrompt(kIdsEnterBasepoint);
    KtCmd::Start();
}

void KtCmd_TransformScale::LBDown(KtEvent* event)
{
    if (!event || !m_dwg)
        return;
    UnrubberbandGrips(m_dwg);
    const double fx = m_dwg->TranScaleX(), fy = m_dwg->TranScaleY(), fz = m_dwg->TranScaleZ();
    // The command starts again before a refusal shows, so that its first
    // prompt does not cover the message at once.
    if (KtGe::IsEqualTo(fx, 1.0) && KtGe::IsEqualTo(fy, 1.0) && KtGe::IsEqualTo(fz, 1.0)) {
        Start();
        CAD_MsgDispatch(kRefusalFlags, static_cast<int>(kIdsScaleFactorOtherThan1Required));
        FocusControl(KtCtl_XfmScale::kId);
        return;
    }
    // A factor of 0 flattens the selection and one that is no number
    // destroys it.
    for (double f : {fx, fy, fz})
        if (!std::isfinite(f) || f == 0.0) {
            Start();
            Beep();
            FocusControl(KtCtl_XfmScale::kId);
            return;
        }
    if (event->GetFlags() & kEvtAboutBase) {
        TransformSelection(KtGeMatrix3d(), CopyMode(event), kTranKindScaleSizes);
        Start();
        return;
    }
    if (!SnapXYZ(event, kSnapClickSave, 0) || m_savedCount < 1)
        return;
    if (!TransformSelection(KtXfmScaling(Saved(0), fx, fy, fz), CopyMode(event), kTranKindScale))
        FocusControl(KtCtl_XfmScale::kId);
    Start();
}

// ---- KtCmd_TransformRotate ----

bool KtCmd_Transform::UsableAngle(double& angle, bool restart)
{
    angle = m_dwg ? double(m_dwg->TranRotateZ()) : 0.0;
    const bool finite = std::isfinite(angle);
    if (finite && !KtGe::IsZero(angle, kTolerance))
        return true;
    // The command starts again before the message shows, so that its first
    // prompt does not cover the message at once.
    if (restart)
        Start();
    if (!finite)
        Beep();
    else
        CAD_MsgDispatch(kRefusalFlags, static_cast<int>(kIdsNonZeroRotationAngleRequired));
    FocusControl(KtCtl_XfmAngleZ::kId);
    return false;
}

void KtCmd_TransformRotate::Start()
{
    EnableLBDown(1);
    EnableLBDrag(0);
    SetMaxSave(1);
    InitSave(0);
    SetMsgPrompt(kIdsEnterRotationBasepoint);
    KtCmd::Start();
}

void KtCmd_TransformRotate::LBDown(KtEvent* event)
{
    if (!event || !m_dwg)
        return;
    double angle = 0;
    if (!UsableAngle(angle, true))
        return;
    if (!SnapXYZ(event, kSnapClickSave, 0))
        return;
    UnrubberbandGrips(m_dwg);
    if (m_savedCount < 1)
        return;
    TransformSelection(KtXfmRotationZ(Saved(0), angle), CopyMode(event), kTranKindRotate);
    Start();
}

// ---- KtCmd_TransformRotate3D ----

void KtCmd_TransformRotate3D::Start()
{
    EnableLBDown(1);
    EnableLBDrag(0);
    SetMaxSave(2);
    InitSave(0);
    SetMsgPrompt(kIdsEnterRotationAxisStartpoint);
    KtCmd::Start();
}

void KtCmd_TransformRotate3D::LBDown(KtEvent* event)
{
    if (!event || !m_dwg || !SnapXYZ(event, kSnapClick, 0) || IsZeroDistance(event, kZeroAnySaved))
        return;
    if (m_savedCount == 0) {
        SaveXYZ(event, 1, nullptr);
        SetMsgPrompt(kIdsEnterRotationAxisEndpoint);
        return;
    }
    double angle = 0;
    // The first point stays: the second is asked for again.
    if (!UsableAngle(angle, false))
        return;
    SaveXYZ(event, 1, nullptr);
    UnrubberbandGrips(m_dwg);
    TransformSelection(KtXfmRotationAxis(Saved(0), Saved(1), angle), CopyMode(event), kTranKindRotate);
    Start();
}

// ---- KtCmd_TransformMirror ----

void KtCmd_TransformMirror::Start()
{
    EnableLBUp(1);
    EnableLBDown(1);
    EnableMove(0);
    SetMaxSave(2);
    InitSave(0);
    SetMsgPrompt(kIdsEnterAxisStartpoint);
    SetRubberband(kRbSelection, 0);
    KtCmd::Start();
}

void KtCmd_TransformMirror::End(unsigned wParam, long lParam)
{
    Unrubberband(m_view, 0);
    KtCmd_Transform::End(wParam, lParam);
}

void KtCmd_TransformMirror::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0) || IsZeroDistance(event, kZeroAnySaved))
        return;
    // An axis of no length in the plan mirrors in no line.
    if (m_savedCount == 1 && SamePlanPoint(event->WorldPoint(), Saved(0))) {
        Beep();
        return;
    }
    SetMsgPrompt(kIdsEnterAxisEndpoint);
    SaveXYZ(event, 1, nullptr);
    if (m_savedCount == 1) {
        EnableMove(1);
        return;
    }
    Unrubberband(event->GetView() ? event->GetView() : m_view, 0);
    TransformSelection(KtXfmMirrorLine(Saved(0), Saved(1)), CopyMode(event), kTranKindMirror);
    Start();
}

void KtCmd_TransformMirror::Move(KtEvent* event)
{
    if (!event || m_savedCount == 0 || SnapXYZ(event, kSnapTrack, 0) != 1)
        return;
    if (SamePlanPoint(event->WorldPoint(), Saved(0)))
        return;
    SetMsgPrompt(kIdsEnterAxisEndpoint);
    ShowMatrix(event->GetView() ? event->GetView() : m_view, KtXfmMirrorLine(Saved(0), event->WorldPoint()),
               kRbCorners, 0);
}

// ---- KtCmd_TransformMirror3D ----

void KtCmd_TransformMirror3D::Start()
{
    EnableLBUp(1);
    EnableLBDown(1);
    EnableMove(0);
    SetMaxSave(3);
    InitSave(0);
    SetMsgPrompt(kIdsEnterFirstPointOnPlane);
    SetRubberband(kRbSelection, 0);
    KtCmd::Start();
}

void KtCmd_TransformMirror3D::End(unsigned wParam, long lParam)
{
    Unrubberband(m_view, 0);
    KtCmd_Transform::End(wParam, lParam);
}

void KtCmd_TransformMirror3D::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0) || IsZeroDistance(event, kZeroAnySaved))
        return;
    const KtGePoint3d point = event->WorldPoint();
    if (m_savedCount == 0) {
        SaveXYZ(event, 1, nullptr);
        SetMsgPrompt(kIdsEnterSecondPointOnPlane);
        return;
    }
    if (m_savedCount == 1) {
        SaveXYZ(event, 1, nullptr);
        SetMsgPrompt(kIdsEnterThirdPointOnPlane);
        EnableMove(1);
        return;
    }
    if (Parallel(Saved(1) - Saved(0), point - Saved(0))) {
        Beep();
        return;
    }
    SaveXYZ(event, 1, nullptr);
    Unrubberband(event->GetView() ? event->GetView() : m_view, 0);
    TransformSelection(KtXfmMirrorPlane(Saved(0), Saved(1), Saved(2)), CopyMode(event), kTranKindMirror);
    Start();
}

void KtCmd_TransformMirror3D::Move(KtEvent* event)
{
    if (!event || m_savedCount < 2 || SnapXYZ(event, kSnapTrack, 0) != 1)
        return;
    const KtGePoint3d cursor = event->WorldPoint();
    if (SamePoint(cursor, Saved(0)) || SamePoint(cursor, Saved(1)) || Parallel(Saved(1) - Saved(0), cursor - Saved(0)))
        return;
    ShowMatrix(event->GetView() ? event->GetView() : m_view, KtXfmMirrorPlane(Saved(0), Saved(1), cursor), kRbBox,
               kRbThroughMatrix);
}

// ---- KtCmd_TransformAlign ----

void KtCmd_TransformAlign::Start()
{
    EnableLBUp(1);
    EnableLBDown(1);
    EnableMove(0);
    SetRubberband(kRbLine, 0);
    SetMaxSave(4);
    InitSave(0);
    SetMsgPrompt(kIdsEnterOriginalAxisStartpoint);
    KtCmd::Start();
}

void KtCmd_TransformAlign::End(unsigned wParam, long lParam)
{
    Unrubberband(m_view, 0);
    KtCmd_Transform::End(wParam, lParam);
}

void KtCmd_TransformAlign::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0))
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    const KtGePoint3d point = event->WorldPoint();
    switch (m_savedCount) {
    case 0:
        EnableMove(1);
        SetMsgPrompt(kIdsEnterOriginalAxisEndpoint);
        m_rubber.line.set(point, point);
        SetRubberband(kRbLine, 0);
        break;
    case 1:
        if (GetZeroDistance(event) > point.distanceTo(Saved(0))) {
            Beep();
            return;
        }
        Unrubberband(view, 0);
        SetMsgPrompt(kIdsEnterNewAxisStartpoint);
        break;
    case 2:
        Unrubberband(view, 0);
        m_rubberMatrix = Translation(point - Saved(0));
        SetMsgPrompt(kIdsEnterNewAxisEndpoint);
        break;
    case 3:
        if (GetZeroDistance(event) > point.distanceTo(Saved(2))) {
            Beep();
            return;
        }
        Unrubberband(view, 0);
        break;
    default:
        return;
    }
    SaveXYZ(event, 1, nullptr);
    if (m_savedCount < 4)
        return;
    TransformSelection(KtXfmAlign(Saved(0), Saved(1), Saved(2), Saved(3)), CopyMode(event), kTranKindAlign);
    Start();
}

void KtCmd_TransformAlign::Move(KtEvent* event)
{
    if (!event || m_savedCount == 0 || SnapXYZ(event, kSnapTrack, 0) != 1)
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    const KtGePoint3d cursor = event->WorldPoint();
    switch (m_savedCount) {
    case 1:
        if (GetZeroDistance(event) > cursor.distanceTo(Saved(0)))
            return;
        Unrubberband(view, 0);
        m_rubber.line.set(Saved(0), cursor);
        SetRubberband(kRbLine, 0);
        Rubberband(view, 0);
        return;
    case 2: {
        if (RubberbandShowsEntities()) {
            ShowMatrix(view, Translation(cursor - Saved(0)), kRbSelection, 0);
            return;
        }
        Unrubberband(view, 0);
        KtGeBox3d box;
        if (!GripsExtent(box))
            return;
        const AcGeVector3d motion(cursor.x - Saved(0).x, cursor.y - Saved(0).y, 0);
        m_rubber.box = KtGeBox3d(box.Min() + motion, box.Max() + motion);
        SetRubberband(kRbBox, 0);
        Rubberband(view, 0);
        return;
    }
    case 3:
        ShowMatrix(view, KtXfmAlign(Saved(0), Saved(1), Saved(2), cursor), kRbCorners, 0);
        return;
    default:
        return;
    }
}

// ---- KtCmd_TransformAlign3D ----

void KtCmd_TransformAlign3D::Start()
{
    EnableLBUp(1);
    EnableLBDown(1);
    EnableMove(0);
    SetRubberband(kRbLine, 0);
    SetMaxSave(6);
    InitSave(0);
    SetMsgPrompt(kIdsEnterOriginalAxesStartpoint);
    KtCmd::Start();
}

void KtCmd_TransformAlign3D::End(unsigned wParam, long lParam)
{
    Unrubberband(m_view, 0);
    KtCmd_Transform::End(wParam, lParam);
}

void KtCmd_TransformAlign3D::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0))
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    const KtGePoint3d point = event->WorldPoint();
    const unsigned n = m_savedCount;
    // A second point on its axis' start, or a third on the first axis' line,
    // spans no frame.
    const bool refused = (n == 1 && SamePoint(point, Saved(0)))
        || (n == 2 && (SamePoint(point, Saved(0)) || Parallel(Saved(1) - Saved(0), point - Saved(0))))
        || (n == 4 && SamePoint(point, Saved(3)))
        || (n == 5 && (SamePoint(point, Saved(3)) || Parallel(Saved(4) - Saved(3), point - Saved(3))));
    if (refused) {
        Beep();
        return;
    }
    static const unsigned kPrompts[] = {kIdsEnterOriginalFirstAxisEndpoint, kIdsEnterOriginalSecondAxisEndpoint,
                                        kIdsEnterNewAxesStartpoint, kIdsEnterNewFirstAxisEndpoint,
                                        kIdsEnterNewSecondAxisEndpoint};
    if (n > 5)
        return;
    SaveXYZ(event, 1, nullptr);
    if (n == 0) {
        EnableMove(1);
        m_rubber.line.set(point, point);
        SetRubberband(kRbLine, 0);
    }
    if (n == 1 || n == 5)
        Unrubberband(view, 0);
    if (n < 5) {
        SetMsgPrompt(kPrompts[n]);
        return;
    }
    TransformSelection(KtXfmAlign3D(Saved(0), Saved(1), Saved(2), Saved(3), Saved(4), Saved(5)), CopyMode(event),
                       kTranKindAlign);
    Start();
}

void KtCmd_TransformAlign3D::Move(KtEvent* event)
{
    if (!event || m_savedCount == 0 || SnapXYZ(event, kSnapTrack, 0) != 1)
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    const KtGePoint3d cursor = event->WorldPoint();
    const KtGePoint3d p1 = Saved(0);
    switch (m_savedCount) {
    case 1:
        if (SamePoint(cursor, p1))
            return;
        Unrubberband(view, 0);
        m_rubber.line.set(p1, cursor);
        SetRubberband(kRbLine, 0);
        Rubberband(view, 0);
        return;
    case 3:
        ShowMatrix(view, Translation(cursor - p1), kRbBox, kRbThroughMatrix);
        return;
    case 4: {
        const KtGePoint3d p4 = Saved(3);
        if (SamePoint(cursor, p4))
            return;
        // The turn of the first axis onto the cursor's direction about the
        // original frame's normal.
        const AcGeVector3d axis = (Saved(1) - p1).crossProduct(Saved(2) - p1);
        const AcGeVector3d from = (Saved(1) - p1).normal(), to = (cursor - p4).normal();
        const AcGeVector3d n = axis.normal();
        const double angle = std::atan2(from.crossProduct(to).dotProduct(n), from.dotProduct(to));
        const AcGeMatrix3d turn = AcGeMatrix3d::rotation(angle, n);
        const AcGeMatrix3d m = AcGeMatrix3d::translation(p4 - KtGePoint3d(0, 0, 0)) * turn
            * AcGeMatrix3d::translation(KtGePoint3d(0, 0, 0) - p1);
        ShowMatrix(view, KtGeMatrix3d(m), kRbBox, kRbThroughMatrix);
        return;
    }
    case 5: {
        const KtGePoint3d p4 = Saved(3);
        if (SamePoint(cursor, p4) || Parallel(Saved(4) - p4, cursor - p4))
            return;
        ShowMatrix(view, KtXfmAlign3D(p1, Saved(1), Saved(2), p4, Saved(4), cursor), kRbBox, kRbThroughMatrix);
        return;
    }
    default:
        // Nothing is drawn while the third point is awaited.
        return;
    }
}
