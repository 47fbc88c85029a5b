/*
 * Places viewport frames by one or two clicks and holds the shared hooks through which viewport
 * entities are recognised and made. Setting a face also registers the command and control classes.
 * Init picks scale and scene, Start sets how many points are saved, Move previews the frame and
 * LBUp takes the points. Preview and click both go through UpdateFrame, which leaves its box in
 * m_frame. DrawRubberbandUser draws that box and AddEntity hands it to the face, so m_frame must
 * be current before either runs.
 */
#include "core/draw/KtCmd_DrawViewport.h"

#include <cmath>

#include "core/app/KtCmdRegistry.h"
#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtRubberband.h"
#include "core/document/KtDwg.h"
#include "core/draw/KtCmd_Poly.h"
#include "core/draw/KtCtl_Viewport.h"
#include "core/draw/KtViewportFace.h"
#include "core/entities/KtControlBarFace.h"
#include "core/render/KtDC.h"
#include "core/tables/KtTblScene.h"
#include "core/util/CAD_Msg.h"
#include "geometry/primitives/KtGe.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Snap requests: the hover that follows the cursor, the click that takes a
// point.
constexpr unsigned long kSnapMove = 0x8200000;
constexpr unsigned long kSnapClick = 0xA0002;
constexpr unsigned kUnsaveQuiet = 0x2;
// The frame drawn in XOR.
constexpr unsigned kXorPen = 128;
// One tolerance serves three tests: the smallest usable scene side, the widening in Normalize and
// the empty check in FrameIsEmpty. The last relies on the widening, so the two must change
// together.
constexpr double kFrameTolerance = 1e-6;
// Message 9747 as a warning box.
constexpr unsigned kBadSceneFlags = 0x9820;
// The edit bar's controls: the page field takes the bar's focus first.
constexpr unsigned kFirstField = 128;

KtViewportFace*& TheFace()
{
    static KtViewportFace* face = nullptr;
    return face;
}

KtScaleSplitCall& TheSplit()
{
    static KtScaleSplitCall split = nullptr;
    return split;
}

KtCmd* MakeCommand() { return new KtCmd_DrawViewport; }

// The classes of the command and its controls, registered while a viewport
// entity is there to make.
void RegisterClasses(bool on)
{
    KtRegisterCommandClass("KtCmd_DrawViewport", on ? &MakeCommand : nullptr);
    for (const char* name : kViewportControlClasses)
        KtRegisterControlClass(name, on ? &KtViewportControlObject : nullptr);
}

} // namespace

// ---- The viewport entity's calls ----

KtViewportFace* KtSetViewportFace(KtViewportFace* face)
{
    // The former face is returned so that a caller can put it back. The pointer is stored as given
    // and never deleted here, so the face has to outlive its time in this slot. Null passes null
    // makers to the registries.
    KtViewportFace* before = TheFace();
    TheFace() = face;
    RegisterClasses(face != nullptr);
    return before;
}

KtViewportFace* KtGetViewportFace() { return TheFace(); }

// Gives back the same entity when the face knows it as a viewport. Without a face no entity counts
// as one, and a null entity gives null.
KtDbEntity* KtViewportOf(KtDbEntity* entity)
{
    KtViewportFace* face = TheFace();
    return face && entity && face->IsViewport(*entity) ? entity : nullptr;
}

KtScaleSplitCall KtDrawSetScaleSplit(KtScaleSplitCall call)
{
    const KtScaleSplitCall before = TheSplit();
    TheSplit() = call;
    return before;
}

// An installed split call decides alone. Otherwise one side stays 1 and the other is at least 1:
// factor 0.25 gives paper 1 and world 4, factor 2 gives paper 2 and world 1. Zero, negative or
// non-finite factors give 1 and 1.
void KtDrawScaleSplit(const KtTblDrawing& drawing, double factor, double& paper, double& world)
{
    if (KtScaleSplitCall split = TheSplit()) {
        split(drawing, factor, &paper, &world);
        return;
    }
    paper = 1;
    world = 1;
    if (!std::isfinite(factor) || factor <= 0)
        return;
    if (factor < 1)
        world = 1 / factor;
    else
        paper = factor;
}

// ---- KtCmd_DrawViewport ----

KtCmd_DrawViewport::KtCmd_DrawViewport() = default;
KtCmd_DrawViewport::~KtCmd_DrawViewport() = default;

int KtCmd_DrawViewport::Init(unsigned wParam, long lParam)
{
    // The drawing's scale is taken once, so a later Init keeps what SetScale has stored since.
    if (m_dwg && !m_scaleSet) {
        m_scale = m_dwg->DrawingScale();
        m_scaleSet = true;
    }
    // The scene control chooses the scene as it is made; a bar that makes
    // no controls leaves the same first scene.
    if (m_dwg && m_scene == kSceneNone)
        if (KtTbl* scenes = m_dwg->GetScenePtr())
            m_scene = KtCtl_Scene::StartingRow(*scenes);
    KtControlBarFace* bar = KtEditBarFace();
    // Scale and scene are already chosen at this point, so they hold even when the bar offers no
    // control set and Init returns 0.
    if (!bar || !bar->BeginControlSet(m_commandId))
        return 0;
    bar->AddControl(kCtl_VportDraw, 0, false);
    bar->AddControl(kCtl_Scene, 0, false);
    bar->AddControl(kCtl_ViewportPageScale, kFirstField, false);
    bar->AddControl(kCtl_ViewportWorldScale, 0, false);
    bar->AddMessage(kCtl_DrawingScaleMessage, 0, false);
    bar->EndControlSet();
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_DrawViewport::Start()
{
    SetRubberband(kRbUser, 0);
    // With one point the frame's size is known beforehand, so it can follow the cursor at once.
    // With two points there is nothing to preview until LBUp has the first one and enables the
    // moves.
    if (m_method == kMethodOnePoint) {
        EnableMove(1);
        SetMaxSave(1);
        SetMsgPrompt(kIdsEnterBasepoint);
    } else {
        EnableMove(0);
        SetMaxSave(2);
        SetMsgPrompt(kIdsEnterFirstPoint);
    }
    InitSave(0);
    EnableLBDown(1);
    EnableLBUp(1);
    KtCmd::Start();
}

// The sides are written before they are tested, so use them only when the result is true. The
// dynamic_cast also turns a missing scene table into a false result.
bool KtCmd_DrawViewport::SceneSize(double& width, double& height) const
{
    if (!m_dwg || m_scene == kSceneNone)
        return false;
    auto* scenes = dynamic_cast<KtTbl_SCENE*>(m_dwg->GetScenePtr());
    KtGeBox2d box;
    if (!scenes || !scenes->GetRowRect(m_scene, box))
        return false;
    width = std::fabs(box.Max().x - box.Min().x);
    height = std::fabs(box.Max().y - box.Min().y);
    // A scene without area has no proportions to keep.
    return std::isfinite(width) && std::isfinite(height) && width > kFrameTolerance && height > kFrameTolerance;
}

// The side that governs is the one that makes the frame reach the cursor, the other following from
// the aspect. With p at (0,0) and a = 0.5, cursor (4,4) is steeper than the diagonal, so its y
// governs and q is (8,4). Cursor (4,1) is flatter, so its x governs and q is (4,2). Falling slopes
// mirror this: (4,-4) gives (8,-4). The vertical case is split off first because the slope would
// divide by zero; there the frame opens right going up and left going down.
KtGeBox2d KtCmd_DrawViewport::FrameFromTwoPoints(const KtGePoint2d& p, const KtGePoint2d& c, double a)
{
    KtGePoint2d q;
    if (KtGe::IsEqualTo(c.x, p.x)) {
        q = KtGePoint2d(p.x + (c.y - p.y) / a, c.y);
    } else {
        const double d = (c.y - p.y) / (c.x - p.x);
        if (d >= a)
            q = KtGePoint2d(p.x + (c.y - p.y) / a, c.y);
        else if (d >= 0)
            q = KtGePoint2d(c.x, p.y + a * (c.x - p.x));
        else if (d >= -a)
            q = KtGePoint2d(c.x, p.y - a * (c.x - p.x));
        else
            q = KtGePoint2d(p.x - (c.y - p.y) / a, c.y);
    }
    KtGeBox2d box(p.x, p.y, q.x, q.y);
    box.Normalize(kFrameTolerance);
    return box;
}

KtGeBox2d KtCmd_DrawViewport::FrameFromOnePoint(const KtGePoint2d& p, double width, double height, double factor)
{
    KtGeBox2d box(p.x, p.y, p.x + width * factor, p.y + height * factor);
    box.Normalize(kFrameTolerance);
    return box;
}

bool KtCmd_DrawViewport::UpdateFrame(const KtGePoint3d& c)
{
    double width = 0, height = 0;
    // This check also covers a null m_dwg, used below, and a zero width, which would spoil the
    // aspect.
    if (!SceneSize(width, height)) {
        m_frame = KtGeBox2d();
        return false;
    }
    const KtGePoint2d cursor(c.x, c.y);
    if (m_method == kMethodOnePoint) {
        const double drawingScale = m_dwg->DrawingScale();
        // Scale 2 in a drawing of scale 4 gives 0.5, so a scene of 100 by 60 gets a frame of 50 by
        // 30. A drawing scale of zero gives no finite factor and is refused by the next test.
        const double factor = m_scale / drawingScale;
        if (!std::isfinite(factor) || factor <= 0) {
            m_frame = KtGeBox2d();
            return false;
        }
        m_frame = FrameFromOnePoint(cursor, width, height, factor);
    } else {
        // Callers must have saved the first point already; Move and LBUp check m_savedCount before
        // they get here.
        const KtGePoint3d& first = m_saves[0].world;
        m_frame = FrameFromTwoPoints(KtGePoint2d(first.x, first.y), cursor, height / width);
    }
    const KtGeSize2d size = m_frame.Size();
    return std::isfinite(size.width) && std::isfinite(size.height);
}

void KtCmd_DrawViewport::Move(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapMove, 0))
        return;
    const bool twoPoints = m_method == kMethodTwoPoints && m_savedCount == 1;
    const bool onePoint = m_method == kMethodOnePoint && m_savedCount == 0;
    if (!twoPoints && !onePoint)
        return;
    KtView* view = event->GetView();
    // The old frame goes before UpdateFrame overwrites m_frame: lines drawn in XOR vanish when the
    // same lines are drawn again.
    Unrubberband(view, 0);
    if (UpdateFrame(event->WorldPoint()))
        Rubberband(view, 0);
}

bool KtCmd_DrawViewport::FrameIsEmpty() const
{
    // The frame's corners were widened to the tolerance where they met.
    const KtGeSize2d size = m_frame.Size();
    // Written as negated comparisons so that a size that is not a number counts as empty too.
    return !(size.width > kFrameTolerance) || !(size.height > kFrameTolerance);
}

void KtCmd_DrawViewport::LBUp(KtEvent* event)
{
    // The snap saves the point.
    if (!event || !SnapXYZ(event, kSnapClick, 0))
        return;
    Unrubberband(event->GetView(), 0);
    if (m_method == kMethodTwoPoints && m_savedCount == 1) {
        EnableMove(1);
        SetMsgPrompt(kIdsEnterEndpoint);
        return;
    }
    const bool twoPoints = m_method == kMethodTwoPoints && m_savedCount == 2;
    const bool onePoint = m_method == kMethodOnePoint && m_savedCount == 1;
    if (!twoPoints && !onePoint) {
        UnsaveXYZ(0);
        return;
    }
    double width = 0, height = 0;
    if (!SceneSize(width, height)) {
        // No scene to show: it says so, and the click is taken back, so the
        // command waits for the same point again.
        AddEntity(event, 0);
        UnsaveXYZ(kUnsaveQuiet);
        return;
    }
    // The frame is computed afresh from the saved point, as the click's snap may differ from the
    // last hover. A second point on top of the first gives an empty frame; that point is dropped
    // and the first one stays.
    if (!UpdateFrame(m_saves[m_savedCount - 1].world) || (twoPoints && FrameIsEmpty())) {
        UnsaveXYZ(0);
        return;
    }
    AddEntity(event, 0);
    KtRestartShape(*this);
}

// Each path returns null, so the result does not tell whether a viewport was made. The undo step
// is opened after all checks, so a refusal leaves none behind.
KtDbEntity* KtCmd_DrawViewport::AddEntity(KtEvent*, unsigned)
{
    if (!m_dwg)
        return nullptr;
    double width = 0, height = 0;
    if (!SceneSize(width, height)) {
        CAD_MsgDispatch(kBadSceneFlags, int(kIdsBadCustomView));
        return nullptr;
    }
    KtViewportFace* face = TheFace();
    if (!face)
        return nullptr;
    // The one-point frame was sized by m_scale, so the viewport gets the same value; a two-point
    // frame takes the drawing's scale.
    const double scale = m_method == kMethodOnePoint ? m_scale : m_dwg->DrawingScale();
    // Each viewport is an undo step of its own.
    m_dwg->UndoOpen(m_commandId);
    face->Create(*m_dwg, m_frame, m_scene, scale, m_dwg->DrawingScaleType());
    return nullptr;
}

// Draws the outline and both diagonals of m_frame at z 0, and returns 0 without a device context.
int KtCmd_DrawViewport::DrawRubberbandUser(KtDC* dc, uint32_t, void*)
{
    if (!dc)
        return 0;
    const double x0 = m_frame.Min().x, y0 = m_frame.Min().y, x1 = m_frame.Max().x, y1 = m_frame.Max().y;
    dc->LineStripBegin(KtGePoint3d(x0, y0, 0), 1, kXorPen);
    dc->LineStripPoint(KtGePoint3d(x0, y1, 0), kXorPen);
    dc->LineStripPoint(KtGePoint3d(x1, y1, 0), kXorPen);
    dc->LineStripPoint(KtGePoint3d(x1, y0, 0), kXorPen);
    dc->LineStripEnd(kXorPen);
    dc->DrawLine(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0), kXorPen);
    dc->DrawLine(KtGePoint3d(x0, y1, 0), KtGePoint3d(x1, y0, 0), kXorPen);
    return 1;
}
