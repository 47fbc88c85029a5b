/*
 * Places guide lines and circles in a drawing's guide table from one, two or three clicked points,
 * and deletes them again. The placing commands share m_kind, m_point, m_direction and m_radius:
 * Move fills them from the hovering cursor for the rubber band, and the click handler sets them
 * from the saved points before AddEntity stores the guide. Init must run before Start, since it
 * sets the line kind that the circle commands replace there. After placing a guide the commands
 * call Restart rather than ending. The delete command instead keeps in m_kind and m_index the
 * guide found under the cursor.
 */
#include "core/commands/KtCmd_Guide.h"

#include <cmath>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtRubberband.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/records/KtGeGuides.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Snap requests: a hover that erases the rubber band; a click with object
// snap and lock that releases the axis lock, saving the point or not; the
// delete command's click, saved without object snap.
constexpr unsigned long kSnapHover = 0x8200000;
constexpr unsigned long kSnapClickSave = 0xA0002;
constexpr unsigned long kSnapClick = 0x20002;
constexpr unsigned long kSnapDeleteClick = 0xA0000;
// The rubber band of the placing commands is drawn dotted.
constexpr uint32_t kGuideBandFlags = kRbDotted;
// Figures drawn with the rubber-band pen.
constexpr unsigned kXor = 0x80;
constexpr int kCursorPlace = 5;
constexpr int kCursorPick = 4;
// A radius or distance this small is no circle.
constexpr double kNoRadius = 1e-6;
// IsZeroDistance against the saved points.
constexpr unsigned kZeroSaved = 0x2;
constexpr int kSendFromCommand = 0;

bool Finite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Prefers the drawing of the event's view, so a click in a view of another drawing acts on that
// one; the fallback serves when the event, its view or its drawing is missing.
KtDwg* DrawingOf(const KtEvent* event, KtDwg* fallback)
{
    KtView* view = event ? event->GetView() : nullptr;
    KtDwg* dwg = view ? KtGetCmdHost().DrawingOf(view) : nullptr;
    return dwg ? dwg : fallback;
}

// The radius the centre-radius guide takes: CircleRadius, while it is a number.
double CircleRadiusOf(const KtDwg* dwg) { return dwg ? dwg->CircleRadius() : 0.0; }

// The flat circle through three points; false when they give none (on one
// line, coinciding, or a radius of kNoRadius or less).
bool CircleThrough(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, KtGePoint3d& centre,
    double& radius)
{
    // The circle starts with radius 0, so it is refused below if set leaves it unchanged. The
    // points (0,0), (2,0) and (0,2) give centre (1,1) and a radius of about 1.414.
    AcGeCircArc2d circle(AcGePoint2d(0, 0), 0.0);
    circle.set(AcGePoint2d(a.x, a.y), AcGePoint2d(b.x, b.y), AcGePoint2d(c.x, c.y));
    const double r = circle.radius();
    // A NaN radius would slip past the comparison alone, since NaN <= kNoRadius is false.
    if (!std::isfinite(r) || r <= kNoRadius)
        return false;
    centre = KtGePoint3d(circle.center().x, circle.center().y, 0.0);
    radius = r;
    return Finite(centre);
}

// Draws a guide line or circle with the rubber-band pen.
void DrawGuide(KtDC& dc, int kind, const KtGePoint3d& point, const AcGeVector3d& direction, double radius)
{
    if (kind == kGuideKindCircle)
        dc.DrawCircle(point, radius, kXor);
    else
        dc.DrawXLine(point, AcGeVector3d(direction.x, direction.y, 0.0), kXor);
}

template <class C> void Register(const char* name)
{
    KtRegisterCommandClass(name, [] { return static_cast<KtCmd*>(new C); });
}

// The constructor runs when kRegistrations is initialised, so the classes register themselves
// without a call from elsewhere. A new guide command needs its line here to register with the
// others.
struct Registrations {
    Registrations()
    {
        Register<KtCmd_GuideLineHorizontal>("KtCmd_GuideLineHorizontal");
        Register<KtCmd_GuideLineVertical>("KtCmd_GuideLineVertical");
        Register<KtCmd_GuideLineRotated>("KtCmd_GuideLineRotated");
        Register<KtCmd_GuideLine2Points>("KtCmd_GuideLine2Points");
        Register<KtCmd_GuideCircleCenterRadius>("KtCmd_GuideCircleCenterRadius");
        Register<KtCmd_GuideCircleCenterSide>("KtCmd_GuideCircleCenterSide");
        Register<KtCmd_GuideCircleSideSide>("KtCmd_GuideCircleSideSide");
        Register<KtCmd_GuideCircle3Points>("KtCmd_GuideCircle3Points");
        Register<KtCmd_GuideDelete>("KtCmd_GuideDelete");
    }
};
const Registrations kRegistrations;

// Answers 1 even when there is no drawing or no guide to delete.
long DeleteAllAction(int, int, long)
{
    KtCmdHost& host = KtGetCmdHost();
    KtGuidesDeleteAll(host.DrawingOf(host.ActiveView()));
    return 1;
}
const KtCmdActionRegistrar kDeleteAll(kCmdCommand477, DeleteAllAction);

} // namespace

void KtGuidesDeleteAll(KtDwg* dwg)
{
    KtGeGuides* guides = dwg ? dwg->Guides() : nullptr;
    if (!guides)
        return;
    // The drawing is marked modified only when there was a guide to delete; the redraw is sent
    // either way.
    if (guides->LineCount() + guides->CircleCount() > 0) {
        guides->DeleteAll();
        KtDwgGetHost().SetModified(*dwg, true);
    }
    KtGetCmdHost().CommandSend(kCmdRedrawAll, kSendFromCommand, 0, 0);
}

// ---- KtCmd_Guide ----

int KtCmd_Guide::Init(unsigned wParam, long lParam)
{
    m_kind = kGuideKindLine;
    return KtCmd::Init(wParam, lParam);
}

// Tells whether the current members describe a guide that can be drawn and stored. A line's length
// is taken in plan: direction (3,4,0) gives 5 and passes, while (0,0,5) gives 0 and is refused.
bool KtCmd_Guide::IsUsable() const
{
    if (!Finite(m_point))
        return false;
    if (m_kind == kGuideKindCircle)
        return std::isfinite(m_radius) && m_radius > kNoRadius;
    const double length = std::hypot(m_direction.x, m_direction.y);
    return std::isfinite(length) && length > 0.0;
}

// Applies the same IsUsable test as AddEntity, so a shape that could not be stored is not
// previewed. The answer is 1 whether or not something was drawn.
int KtCmd_Guide::DrawRubberbandUser(KtDC* dc, uint32_t, void*)
{
    if (!dc || !IsUsable())
        return 1;
    DrawGuide(*dc, m_kind, m_point, m_direction, m_radius);
    return 1;
}

// Stores the guide in the guide table of the event's drawing, marks that drawing modified and asks
// for a redraw. A guide is no entity, so the result is null on success too and does not tell a
// placed guide from a refused one.
KtDbEntity* KtCmd_Guide::AddEntity(KtEvent* event, unsigned)
{
    KtDwg* dwg = DrawingOf(event, m_dwg);
    KtGeGuides* guides = dwg ? dwg->Guides() : nullptr;
    if (!guides || !IsUsable())
        return nullptr;
    if (m_kind == kGuideKindCircle)
        guides->AddCircle(m_point, m_radius);
    else
        guides->AddLine(m_point, m_direction);
    KtDwgGetHost().SetModified(*dwg, true);
    KtGetCmdHost().CommandSend(kCmdRedrawAll, kSendFromCommand, 0, 0);
    return nullptr;
}

// Common setup of the placing commands. The calling Start chooses the mouse events and, for
// circles, the kind; maxSaves is the number of points the guide is built from.
void KtCmd_Guide::StartPlacing(unsigned maxSaves, unsigned prompt)
{
    SetRubberband(kRbUser, kGuideBandFlags);
    SetMaxSave(maxSaves);
    InitSave(0);
    InitKeyFlags();
    SetCursor(kCursorPlace, 0);
    SetMsgPrompt(prompt);
}

// ---- Lines through one point ----

AcGeVector3d KtCmd_GuideLineRotated::Along() const
{
    // The angle is read from the drawing at each call, so a new value takes effect at the next
    // move or click. Without a drawing the line runs along x.
    const KtDwg* dwg = m_dwg;
    if (!dwg)
        return AcGeVector3d(1, 0, 0);
    const AcGeVector2d v = KtGeAngle::Vector(static_cast<double>(dwg->LineAngle()));
    return AcGeVector3d(v.x, v.y, 0.0);
}

void KtCmd_GuideLineHorizontal::Start()
{
    EnableLBDown(1);
    EnableMove(1);
    StartPlacing(1, kIdsEnterPoint);
    m_direction = Along();
    KtCmd::Start();
}

void KtCmd_GuideLineHorizontal::Move(KtEvent* event)
{
    // Only the answer 1 from the hover snap moves the band, while the click handlers accept any
    // nonzero answer.
    if (!event || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    // The rotated guide follows the line-angle field while the cursor moves.
    m_direction = Along();
    m_point = event->WorldPoint();
    Rubberband(event->GetView(), 0);
}

void KtCmd_GuideLineHorizontal::LBDown(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0))
        return;
    // kSnapClick does not save the point, so it is saved here; the guide is then built from that
    // saved entry.
    SaveXYZ(event, 0, nullptr);
    Unrubberband(event->GetView(), 0);
    m_direction = Along();
    m_point = m_saves[m_savedCount - 1].world;
    AddEntity(event, 0);
    Restart();
}

// ---- Line through two points ----

void KtCmd_GuideLine2Points::Start()
{
    EnableLBUp(1);
    // Before the first click there is no point to stretch a line from; LBUp turns Move on once one
    // is saved.
    EnableMove(0);
    StartPlacing(2, kIdsEnterPoint);
    m_direction = AcGeVector3d(0, 1, 0);
    KtCmd::Start();
}

void KtCmd_GuideLine2Points::Move(KtEvent* event)
{
    if (!event || SnapXYZ(event, kSnapHover, 0) != 1 || m_savedCount == 0)
        return;
    const KtGePoint3d& first = m_saves[0].world;
    const KtGePoint3d cursor = event->WorldPoint();
    // A cursor on the first point gives no direction, so no new band is drawn.
    if (cursor.isEqualTo(first))
        return;
    m_direction = cursor - first;
    m_point = first;
    Rubberband(event->GetView(), 0);
}

void KtCmd_GuideLine2Points::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClickSave, 0) || m_savedCount == 0)
        return;
    // The snap has already saved the point, so a count of 1 means that this was the first click.
    if (m_savedCount == 1) {
        SetMsgPrompt(kIdsEnterSecondPoint);
        EnableMove(1);
        return;
    }
    Unrubberband(event->GetView(), 0);
    const KtGePoint3d first = m_saves[0].world, second = m_saves[1].world;
    if (second.isEqualTo(first)) {
        UnsaveXYZ(0);
        return;
    }
    m_direction = second - first;
    m_point = first;
    // isEqualTo compares z as well: (1,1,0) and (1,1,5) differ, yet the direction between them has
    // no length in plan, and only this test refuses it.
    if (!IsUsable()) {
        UnsaveXYZ(0);
        return;
    }
    AddEntity(event, 0);
    Restart();
}

// ---- Circle of CircleRadius ----

void KtCmd_GuideCircleCenterRadius::Start()
{
    EnableLBDown(1);
    EnableMove(1);
    StartPlacing(1, kIdsEnterCenterpoint);
    // Replaces the line kind set by Init. With that kind left, IsUsable would test the direction
    // instead of the radius and AddEntity would add a line.
    m_kind = kGuideKindCircle;
    KtCmd::Start();
}

void KtCmd_GuideCircleCenterRadius::Move(KtEvent* event)
{
    if (!event || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    // Read at each move from the drawing that would receive the guide, so a changed CircleRadius
    // shows in the next band. LBDown reads it again, as it may have changed since.
    m_radius = CircleRadiusOf(DrawingOf(event, m_dwg));
    m_point = event->WorldPoint();
    Rubberband(event->GetView(), 0);
}

void KtCmd_GuideCircleCenterRadius::LBDown(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0))
        return;
    SaveXYZ(event, 0, nullptr);
    Unrubberband(event->GetView(), 0);
    m_radius = CircleRadiusOf(DrawingOf(event, m_dwg));
    m_point = m_saves[m_savedCount - 1].world;
    if (!IsUsable()) {
        // A CircleRadius of no size gives no guide.
        UnsaveXYZ(0);
        return;
    }
    AddEntity(event, 0);
    Restart();
}

// ---- Circle from centre and side ----

void KtCmd_GuideCircleCenterSide::Start()
{
    EnableLBUp(1);
    EnableMove(0);
    StartPlacing(2, kIdsEnterFirstPoint);
    m_kind = kGuideKindCircle;
    KtCmd::Start();
}

void KtCmd_GuideCircleCenterSide::Move(KtEvent* event)
{
    if (!event || SnapXYZ(event, kSnapHover, 0) != 1 || m_savedCount == 0)
        return;
    const KtGePoint3d& centre = m_saves[0].world;
    const KtGePoint3d cursor = event->WorldPoint();
    // Distance in plan, with z ignored: centre (1,1) and side (4,5) give 5.
    const double r = std::hypot(cursor.x - centre.x, cursor.y - centre.y);
    // Written as a negation so that a NaN distance is refused too.
    if (!(r > kNoRadius))
        return;
    m_point = centre;
    m_radius = r;
    Rubberband(event->GetView(), 0);
}

void KtCmd_GuideCircleCenterSide::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClickSave, 0) || m_savedCount == 0)
        return;
    if (m_savedCount == 1) {
        SetMsgPrompt(kIdsEnterSecondPoint);
        EnableMove(1);
        m_point = m_saves[0].world;
        return;
    }
    Unrubberband(event->GetView(), 0);
    const KtGePoint3d centre = m_saves[0].world, side = m_saves[1].world;
    m_point = centre;
    m_radius = std::hypot(side.x - centre.x, side.y - centre.y);
    // IsUsable reads m_point and m_radius, so both are set before this test.
    if (side.isEqualTo(centre) || !IsUsable()) {
        UnsaveXYZ(0);
        return;
    }
    AddEntity(event, 0);
    Restart();
}

// ---- Circle on a diameter ----

void KtCmd_GuideCircleSideSide::Start()
{
    EnableLBUp(1);
    EnableMove(0);
    StartPlacing(2, kIdsEnterPoint);
    m_kind = kGuideKindCircle;
    KtCmd::Start();
}

void KtCmd_GuideCircleSideSide::Move(KtEvent* event)
{
    if (!event || SnapXYZ(event, kSnapHover, 0) != 1 || m_savedCount == 0)
        return;
    const KtGePoint3d& first = m_saves[0].world;
    const KtGePoint3d cursor = event->WorldPoint();
    // The two points are the ends of a diameter: (0,0) and (6,8) give radius 5 and centre (3,4).
    const double r = std::hypot(cursor.x - first.x, cursor.y - first.y) / 2;
    if (!(r > kNoRadius))
        return;
    m_point = KtGePoint3d((first.x + cursor.x) / 2, (first.y + cursor.y) / 2, 0.0);
    m_radius = r;
    Rubberband(event->GetView(), 0);
}

void KtCmd_GuideCircleSideSide::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClickSave, 0) || m_savedCount == 0)
        return;
    if (m_savedCount == 1) {
        SetMsgPrompt(kIdsEnterSecondPoint);
        EnableMove(1);
        return;
    }
    Unrubberband(event->GetView(), 0);
    const KtGePoint3d a = m_saves[0].world, b = m_saves[1].world;
    m_point = KtGePoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, 0.0);
    m_radius = std::hypot(b.x - a.x, b.y - a.y) / 2;
    if (b.isEqualTo(a) || !IsUsable()) {
        UnsaveXYZ(0);
        return;
    }
    AddEntity(event, 0);
    Restart();
}

// ---- Circle through three points ----

void KtCmd_GuideCircle3Points::Start()
{
    EnableLBUp(1);
    EnableMove(0);
    StartPlacing(3, kIdsEnterFirstPoint);
    m_kind = kGuideKindCircle;
    KtCmd::Start();
}

void KtCmd_GuideCircle3Points::Move(KtEvent* event)
{
    if (!event || SnapXYZ(event, kSnapHover, 0) != 1 || m_savedCount < 2)
        return;
    KtGePoint3d centre;
    double r = 0;
    if (!CircleThrough(m_saves[0].world, m_saves[1].world, event->WorldPoint(), centre, r))
        return;
    m_point = centre;
    m_radius = r;
    Rubberband(event->GetView(), 0);
}

void KtCmd_GuideCircle3Points::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0))
        return;
    // The snap above does not save the point, so it is compared with the earlier ones only; if it
    // were saved first, it would be at zero distance from itself.
    if (m_savedCount > 0 && IsZeroDistance(event, kZeroSaved))
        return; // it beeped
    SetMsgPrompt(m_savedCount == 0 ? kIdsEnterSecondPoint : kIdsEnterThirdPoint);
    SaveXYZ(event, 0, nullptr);
    if (m_savedCount == 2)
        EnableMove(1);
    if (m_savedCount < 3)
        return;
    Unrubberband(event->GetView(), 0);
    KtGePoint3d centre;
    double r = 0;
    // Three points on one line, such as (0,0), (1,1) and (2,2), give no circle. The click then
    // ends with UnsaveXYZ, without a guide and without Restart.
    if (!CircleThrough(m_saves[0].world, m_saves[1].world, m_saves[2].world, centre, r)) {
        UnsaveXYZ(0);
        return;
    }
    m_point = centre;
    m_radius = r;
    AddEntity(event, 0);
    Restart();
}

// ---- KtCmd_GuideDelete ----

int KtCmd_GuideDelete::Init(unsigned wParam, long lParam)
{
    // No guide is under the cursor yet. The call below goes straight to KtCmd::Init, because
    // KtCmd_Guide::Init would set the kind to line.
    m_kind = kGuideKindNone;
    m_index = kGuideKindNone;
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_GuideDelete::Start()
{
    EnableLBDown(1);
    EnableMove(1);
    SetRubberband(kRbUser, 0);
    SetMaxSave(1);
    InitSave(0);
    SetMsgPrompt(kIdsSelectLine);
    SetCursor(kCursorPick, 0);
}

// Turns the pick radius from pixels into drawing units: a setting of 10 at 0.5 units per pixel
// gives 5. Without a view, or when the product is not a positive finite number, the distance is 0.
double KtCmd_GuideDelete::PickDistance(const KtEvent* event) const
{
    const KtView* view = event ? event->GetView() : nullptr;
    const double pixel = view ? view->onePixel() : 0.0;
    const double distance = static_cast<double>(KtIni::GetIndex(kPickRadius)) * pixel;
    return std::isfinite(distance) && distance > 0.0 ? distance : 0.0;
}

void KtCmd_GuideDelete::Move(KtEvent* event)
{
    if (!event)
        return;
    const int snapped = SnapXYZ(event, kSnapHover, 0);
    // DrawRubberbandUser draws whatever m_kind and m_index name, so the old band is taken down
    // before they are cleared.
    Unrubberband(event->GetView(), 0);
    m_kind = kGuideKindNone;
    m_index = kGuideKindNone;
    if (!snapped)
        return;
    const KtDwg* dwg = DrawingOf(event, m_dwg);
    const KtGeGuides* guides = dwg ? const_cast<KtDwg*>(dwg)->Guides() : nullptr;
    if (!guides || !Finite(event->WorldPoint()))
        return;
    int kind = KtGeGuides::kNone, index = -1;
    // The hit goes into locals first, so after a miss the members still name no guide.
    if (!guides->isHit(event->WorldPoint(), PickDistance(event), kind, index))
        return;
    m_kind = kind == KtGeGuides::kCircle ? kGuideKindCircle : kGuideKindLine;
    m_index = index;
    Rubberband(event->GetView(), 0);
}

int KtCmd_GuideDelete::DrawRubberbandUser(KtDC* dc, uint32_t, void*)
{
    KtDwg* dwg = m_dwg;
    if (!dc || !dwg || !dwg->Guides())
        return 1;
    const KtGeGuides& guides = *dwg->Guides();
    if (m_kind == kGuideKindLine) {
        AcGePoint2d p;
        AcGeVector2d d;
        // The guide is looked up by its index at each drawing, and a lookup that fails draws
        // nothing.
        if (guides.Line(m_index, p, d))
            DrawGuide(*dc, kGuideKindLine, KtGePoint3d(p.x, p.y, 0), AcGeVector3d(d.x, d.y, 0), 0.0);
    } else if (m_kind == kGuideKindCircle) {
        AcGePoint2d c;
        double r = 0;
        if (guides.Circle(m_index, c, r) && std::isfinite(r))
            DrawGuide(*dc, kGuideKindCircle, KtGePoint3d(c.x, c.y, 0), AcGeVector3d(), r);
    }
    return 1;
}

void KtCmd_GuideDelete::LBDown(KtEvent* event)
{
    if (!event)
        return;
    const int snapped = SnapXYZ(event, kSnapDeleteClick, 0);
    Unrubberband(event->GetView(), 0);
    KtDwg* dwg = DrawingOf(event, m_dwg);
    KtGeGuides* guides = dwg ? dwg->Guides() : nullptr;
    if (snapped && guides && m_savedCount > 0) {
        const KtGePoint3d at = m_saves[m_savedCount - 1].world;
        // Deletes by the clicked position and not by m_index, so the click does not depend on an
        // earlier Move.
        if (Finite(at) && guides->Delete(at, PickDistance(event))) {
            KtDwgGetHost().SetModified(*dwg, true);
            KtGetCmdHost().CommandSend(kCmdRedrawAll, kSendFromCommand, 0, 0);
        }
    }
    // After a deletion the index may name another guide or none, so it is forgotten before
    // Restart. A click that hit nothing takes the same path, which leaves the command ready for
    // another pick.
    m_kind = kGuideKindNone;
    m_index = kGuideKindNone;
    Restart();
}
