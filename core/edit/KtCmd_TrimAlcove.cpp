/*
 * Cuts an alcove into a line or a straight polyline segment in four clicks: the line, the two ends
 * of the opening, and the depth. The number of saved points is the step, and clicks, mouse moves
 * and the preview all choose their work by it. m_workSegment holds the picked line, m_channel2 the
 * opening and m_channel1 the back wall. A refused click drops its own point, so the same step is
 * asked again. The last click recomputes the back wall, finds the entity again by its id, passes
 * the four corners to CAD_TrimAlcove and starts over.
 */
#include "core/edit/KtCmd_TrimAlcove.h"

#include <cmath>

#include "core/app/KtAppResources.h"
#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/edit/CAD_TrimPolyRoom.h"
#include "core/edit/KtCtl_Trim.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/geomops/CAD_Geo.h"
#include "core/geomops/CAD_TrimAlcove.h"
#include "core/geomops/CAD_TrimEngine.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/CAD_Find.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/util/CAD_Fmt.h"
#include "geometry/primitives/KtGeAngle.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// A click: object snap after the first point, not saved (the command saves
// it after taking the rubber band off).
constexpr unsigned long kSnapAlcoveClick = 0x70000;
constexpr unsigned long kSnapAlcoveHover = 0x8200000;
constexpr unsigned kPickSearch = 24;
constexpr int kCursorPick = 4;
// Serves as the bulge below which a segment counts as straight and as the least depth an alcove
// may have.
constexpr double kTiny = 1e-6;
constexpr int kTypeLine = 1;
// The draw flag of the rubber band's lines.
constexpr unsigned kXor = 0x80;
// The labels: the first off, the second centred above its anchor.
constexpr unsigned kLabelModeCount = 2;
constexpr unsigned kFirstLabelAlign = 14;
constexpr unsigned kSecondLabelAlign = 30;
// The depth is entered with lock mode 5.
constexpr int kDepthLock = 5;
// The dimension's offset in display font heights, the arrowheads' size and
// the shortest dimension line that gets them, in pixels.
constexpr double kDimOffsetHeights = 4.0;
constexpr double kArrowPixels = 8.0;
constexpr double kArrowMinPixels = 32.0;
constexpr double kQuarterTurn = 1.5707963267948977;
constexpr double kEighthTurn = 0.7853981633974488;
constexpr double kFullTurn = 6.283185307179586;
constexpr std::uint32_t kClassLength = 0x4020103;
// The corners an alcove may add.
constexpr std::int64_t kAlcoveCorners = 4;

// A range test, so it relies on the polyline codes lying together with no other entity type
// between them.
bool IsPolyType(int type) { return type >= KtDbPoly::kTypeOpen && type <= KtDbPoly::kTypeClosed; }

// The display font's height in pixels, measured by Pango.
double DisplayFontPixels()
{
    // The bar font is tried first, then Sans 8, then a fixed 13 pixels, so the height is positive
    // even when no font can be measured.
    int height = 0, leading = 0;
    if (KtMeasureFont(CAD_AppGetBarFont(), height, leading) && height > 0)
        return height;
    if (KtMeasureFont(KtFontDescription{"Sans", 8, 400, false, 0}, height, leading) && height > 0)
        return height;
    return 13.0;
}

KtGePoint3d Turned(double x, double y, double angle)
{
    // Turns counterclockwise: (8, 0) by a quarter turn gives (0, 8). The z is always 0, so callers
    // take only x and y from the result.
    const double c = std::cos(angle), s = std::sin(angle);
    return KtGePoint3d(x * c - y * s, x * s + y * c, 0.0);
}

struct Registration {
    Registration()
    {
        KtRegisterCommandClass("KtCmd_TrimAlcove", [] { return static_cast<KtCmd*>(new KtCmd_TrimAlcove); });
    }
};
const Registration kRegistration;

} // namespace

double KtCmd_TrimAlcove::WallAngle(const KtDwg* dwg)
{
    const double angle = dwg ? double(dwg->Variables().TrimBoxAngle) : kQuarterTurn;
    // Both limits are excluded, and a value that is not finite or out of range gives a right
    // angle. The setting is read at each call, so a change during the command shows at the next
    // move.
    if (std::isfinite(angle) && angle > kTrimBoxAngleLow && angle < kTrimBoxAngleHigh)
        return angle;
    return kQuarterTurn;
}

int KtCmd_TrimAlcove::PolyHasNoRoom(KtDbPoly* poly, int commandId)
{
    // Asks for room for four new vertices at once, since the alcove's two opening ends and two
    // back corners may all be added.
    return CAD_TrimPolyNoRoom(poly, commandId, kAlcoveCorners);
}

int KtCmd_TrimAlcove::Init(unsigned wParam, long lParam)
{
    SetLabelCount(kLabelModeCount);
    RubberbandLabel(0).enabled = 0;
    RubberbandLabel(0).align = kFirstLabelAlign;
    RubberbandLabel(1).enabled = 1;
    RubberbandLabel(1).align = kSecondLabelAlign;
    // Kept because the depth step sets its own lock; End puts this one back.
    m_savedLock = m_dwg ? m_dwg->Variables().SnapLockMode : 0;
    m_fontPixels = DisplayFontPixels();
    return KtCmd_Trim::Init(wParam, lParam);
}

void KtCmd_TrimAlcove::Start()
{
    EnableLBUp(1);
    EnableMove(1);
    // One save for each step: line, from, to and depth.
    SetMaxSave(4);
    InitSave(0);
    InitKeyFlags();
    m_entity1 = nullptr;
    m_uid1 = 0;
    m_segment1 = kTrimNoSegment;
    SetMsgPrompt(kIdsSelectALineOrPolySegment);
    SetCursor(kCursorPick, 0);
    KtCmd::Start();
}

void KtCmd_TrimAlcove::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapAlcoveClick, 0))
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    // The band must come off before the point is saved, because DrawRubberband chooses its figure
    // by the number of saved points and would no longer match what is on the screen.
    Unrubberband(view, 0);
    SaveXYZ(event, 0, nullptr);
    // The count already includes this click, so case 1 is the first one.
    switch (NumPointsEntered()) {
    case 1: TakeLine(event); break;
    case 2: TakeFrom(); break;
    case 3: TakeTo(); break;
    case 4: TakeDepth(); break;
    default: break;
    }
}

void KtCmd_TrimAlcove::TakeLine(KtEvent* event)
{
    KtView* view = event->GetView() ? event->GetView() : m_view;
    KtDbEntity* entity = nullptr;
    const CPoint device(event->GetMouseX(), event->GetMouseY());
    const int type =
        view ? CAD_FindEntity(view, &device, &entity, m_commandId, 0, kPickSearch, nullptr, 1) : kFindNoEntity;
    if (type == kFindNoEntity || !entity || !m_dwg) {
        DropLastPoint();
        return;
    }
    KtGePoint3d start, end;
    double bulge = 0.0;
    // The highlight waits until the line has passed the checks below, so a refused pick needs no
    // unhighlighting.
    SetEntity1(SavedPoint(0), m_dwg, entity, 0, &start, &end, &bulge);
    bool taken = false;
    if (type == kTypeLine) {
        KtDwgAddDrawing add(*m_dwg);
        taken = CAD_EntGetLine(&add, entity, &m_workSegment) == KT_STATUS_OK;
    } else if (IsPolyType(type)) {
        // Checked at the first click, so the user does not enter three more points for a polyline
        // that cannot take the corners.
        if (PolyHasNoRoom(dynamic_cast<KtDbPoly*>(entity), m_commandId)) {
            DropLastPoint();
            m_entity1 = nullptr;
            m_uid1 = 0;
            return;
        }
        // Arc segments are refused: one with a bulge of 0.5 leaves taken false and is dropped
        // below, as is an entity that is neither a line nor a polyline.
        if (m_segment1 != kTrimNoSegment && std::fabs(bulge) < kTiny) {
            m_workSegment.set(start, end);
            taken = true;
        }
    }
    if (!taken || !CAD_GeoIsValidLine(m_workSegment)) {
        DropLastPoint();
        m_entity1 = nullptr;
        m_uid1 = 0;
        return;
    }
    if (KtDbEntities* entities = m_dwg->Entities())
        entities->Highlight(entity, 1, m_segment1);
    SetMsgPrompt(kIdsEnterFromPoint);
    SetSnapDefault(1);
}

void KtCmd_TrimAlcove::MovePointerTo(const KtGePoint3d& p)
{
    // Puts the cursor on the point projected onto the line, so that it shows the point actually
    // used; without a view or a mapping it stays where it is.
    CPoint device;
    if (m_view && m_view->MapXYZ_WCtoDC(p, device, 0))
        KtGetCmdHost().WarpPointer(m_view, device.x, device.y);
}

void KtCmd_TrimAlcove::TakeFrom()
{
    KtGePoint3d f;
    // The click is projected onto the line. With a line from (0,0) to (10,0), a click at (3,2)
    // gives (3,0), while one at (12,1) gives (12,0), which is off the segment and refused below.
    if (!CAD_GeoPerpendicularFoot(m_workSegment, SavedPoint(1), &f)) {
        DropLastPoint();
        return;
    }
    f.z = m_workSegment.startPoint().z;
    // Both ends start at the same point, an opening of no length; Move stretches it once the
    // cursor's foot differs.
    m_channel2.set(f, f);
    if (!CAD_GeoIsPointOnSeg(f, m_workSegment)) {
        DropLastPoint();
        return;
    }
    // The projected point replaces the click in the saved list, so later readers get the point on
    // the line.
    m_saves[1].world = f;
    MovePointerTo(f);
    SaveLastXYZ(f, 0);
    SetMsgPrompt(kIdsEnterToPoint);
}

void KtCmd_TrimAlcove::TakeTo()
{
    // Move changes only the far end of m_channel2 during this step, so its start is still the
    // point taken by TakeFrom.
    const KtGePoint3d f(m_channel2.startPoint());
    KtGePoint3d t;
    if (!CAD_GeoPerpendicularFoot(m_workSegment, SavedPoint(2), &t)) {
        DropLastPoint();
        return;
    }
    t.z = m_workSegment.startPoint().z;
    // An end equal to the start is refused, because an opening of no length has no direction for
    // the walls.
    if (!CAD_GeoIsPointOnSeg(t, m_workSegment) || t.isEqualTo(f)) {
        DropLastPoint();
        return;
    }
    // The end is set from the click itself, since m_channel2 may still hold the last hover
    // position.
    m_channel2.set(f, t);
    m_saves[2].world = t;
    MovePointerTo(t);
    SaveLastXYZ(f, 0);
    SaveLastXYZ(t, 0);
    SetLock(kDepthLock, 0);
    SetMsgPrompt(kIdsEnterToPoint);
}

void KtCmd_TrimAlcove::TakeDepth()
{
    const KtGePoint3d f(m_channel2.startPoint());
    const KtGePoint3d t(m_channel2.endPoint());
    const KtGePoint3d d = SavedPoint(3);
    // A depth point on the opening's line gives no depth and no side.
    if (!(CAD_GeoDistToLine(d, f, t) >= kTiny)) {
        // The test is written as a negated comparison, so a distance that is not a number lands
        // here too. The count falls back to 3 and the depth is asked for again.
        DropLastPoint();
        Beep();
        return;
    }
    SetLock(0, 0);
    // The back wall is worked out from the clicked point, not left as the last hover had it, so
    // the result does not depend on a mouse move coming first.
    CAD_GeoAlcoveBack(&m_channel2, &t, &d, KtGeAngle(WallAngle(m_dwg)), &m_channel1);
    // Three clicks have passed since the line was picked, so it is looked up by its id. If it is
    // gone, the target is null and the command beeps and starts over.
    KtDbEntity* target = RefindFirst();
    const KtGePoint3d l(m_channel1.startPoint());
    const KtGePoint3d r(m_channel1.endPoint());
    if (target && CAD_TrimAlcove(m_dwg, target, m_segment1, f, t, l, r))
        MarkModified();
    else
        Beep();
    Start();
}

void KtCmd_TrimAlcove::Move(KtEvent* event)
{
    if (!event || SnapXYZ(event, kSnapAlcoveHover, 0) != 1)
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    const KtGePoint3d c = event->WorldPoint();
    const KtGePoint3d f(m_channel2.startPoint());
    if (NumPointsEntered() == 2) {
        KtGePoint3d foot;
        if (!CAD_GeoPerpendicularFoot(m_workSegment, c, &foot))
            return;
        foot.z = f.z;
        // The band is not drawn for a foot on the start point. No test is made here for the end of
        // the line; TakeTo refuses such a point when it is clicked.
        if (!foot.isEqualTo(f)) {
            m_channel2.set(f, foot);
            Rubberband(view, 0);
        }
    } else if (NumPointsEntered() == 3) {
        const KtGePoint3d t(m_channel2.endPoint());
        CAD_GeoAlcoveBack(&m_channel2, &t, &c, KtGeAngle(WallAngle(m_dwg)), &m_channel1);
        // A back wall that starts where the opening starts means no depth yet, so there is nothing
        // to show.
        if (!KtGePoint3d(m_channel1.startPoint()).isEqualTo(f))
            Rubberband(view, 0);
        SetMsgPrompt(kIdsEnterToPoint);
    }
}

int KtCmd_TrimAlcove::DrawRubberband(KtView* view, uint32_t flags, int, void*)
{
    const unsigned saved = NumPointsEntered();
    if ((saved != 2 && saved != 3) || !view)
        return 0;
    // Font pixels become world units. With 13 pixels and 0.5 units to a pixel, h is 6.5 and the
    // dimension stands 4 times that, 26 units, from the measured line.
    const double h = m_fontPixels * (view->onePixel() > 0 ? view->onePixel() : 1.0);
    KtAlcoveBand band;
    double a = 0.0;
    if (saved == 2) {
        band.a = KtGePoint3d(m_channel2.startPoint());
        band.b = KtGePoint3d(m_channel2.endPoint());
        // An opening drawn left to right has direction 0 and right to left half a turn; adding a
        // quarter turn to the first and taking one from the second both give a quarter turn,
        // straight up.
        const double direction = KtGeAngle::Angle(AcGePoint2d(band.a.x, band.a.y), AcGePoint2d(band.b.x, band.b.y));
        // The dimension goes on the upper side of the opening.
        a = direction > kQuarterTurn && direction < kFullTurn - kQuarterTurn ? direction - kQuarterTurn
                                                                              : direction + kQuarterTurn;
    } else {
        // At the depth step the side wall from the opening's far end to the back wall is measured.
        // The offset follows the opening's own direction, which puts the dimension outside the
        // alcove.
        band.a = KtGePoint3d(m_channel2.endPoint());
        band.b = KtGePoint3d(m_channel1.endPoint());
        a = KtGeAngle::Angle(AcGePoint2d(m_channel2.startPoint().x, m_channel2.startPoint().y),
            AcGePoint2d(m_channel2.endPoint().x, m_channel2.endPoint().y));
    }
    band.ox = kDimOffsetHeights * h * std::cos(a);
    band.oy = kDimOffsetHeights * h * std::sin(a);
    // Stops before the label and the lines get a coordinate that is infinite or not a number, as a
    // wall computation may give.
    if (!CAD_TrimIsFinite(band.a) || !CAD_TrimIsFinite(band.b) || !std::isfinite(band.ox) || !std::isfinite(band.oy))
        return 0;
    KtDragLabel& label = RubberbandLabel(1);
    label.point = KtGePoint3d((band.a.x + band.b.x) / 2 + band.ox, (band.a.y + band.b.y) / 2 + band.oy, band.a.z);
    if (!CAD_FmtNumber(kClassLength, kFmtFixed, band.a.distanceTo(band.b), label.text, sizeof label.text))
        label.text[0] = '\0';
    // band is a local, so its address is good only during this call. DrawRubberbandUser casts the
    // data back to KtAlcoveBand, so the two must agree on the type.
    return KtCmd::DrawRubberband(view, flags, kRbUser, &band);
}

int KtCmd_TrimAlcove::DrawRubberbandUser(KtDC* dc, uint32_t, void* data)
{
    const auto* band = static_cast<const KtAlcoveBand*>(data);
    if (!dc || !band)
        return 0;
    // The base switches the two labels off before each figure; this
    // figure's length label is the second.
    RubberbandLabel(1).enabled = 1;
    // Only the two walls and the back are drawn, because the opening itself lies on the picked
    // line.
    if (NumPointsEntered() == 3) {
        const KtGePoint3d f(m_channel2.startPoint()), t(m_channel2.endPoint());
        const KtGePoint3d l(m_channel1.startPoint()), r(m_channel1.endPoint());
        dc->DrawLine(f, l, kXor);
        dc->DrawLine(l, r, kXor);
        dc->DrawLine(r, t, kXor);
    }
    const KtGePoint3d a2(band->a.x + band->ox, band->a.y + band->oy, band->a.z);
    const KtGePoint3d b2(band->b.x + band->ox, band->b.y + band->oy, band->b.z);
    dc->DrawLine(band->a, a2, kXor);
    dc->DrawLine(band->b, b2, kXor);
    dc->DrawLine(a2, b2, kXor);
    KtView* view = dc->GetView();
    const double pixel = view && view->onePixel() > 0 ? view->onePixel() : 1.0;
    const double length = a2.distanceTo(b2);
    // With 0.5 units to a pixel, a length of 10 is 20 pixels and gets no arrowheads, while 16 is
    // 32 pixels and does. The block also keeps the divisions by length away from 0.
    if (length / pixel >= kArrowMinPixels && length > 0) {
        // v: from B' towards A', of 8 pixels.
        const double s = kArrowPixels * pixel;
        const double vx = (a2.x - b2.x) / length * s, vy = (a2.y - b2.y) / length * s;
        // The turns are plus and minus an eighth, one for each barb. For a2 at (0,0), b2 at (32,0)
        // and a pixel of 1, v is (-8,0) and the barbs at a2 end near (5.66, 5.66) and (5.66,
        // -5.66).
        for (double turn : {kEighthTurn, kEighthTurn - kQuarterTurn}) {
            const KtGePoint3d w = Turned(vx, vy, turn);
            dc->DrawLine(a2, KtGePoint3d(a2.x - w.x, a2.y - w.y, a2.z), kXor);
            dc->DrawLine(b2, KtGePoint3d(b2.x + w.x, b2.y + w.y, b2.z), kXor);
        }
    }
    return 1;
}

void KtCmd_TrimAlcove::End(unsigned wParam, long lParam)
{
    // The band comes off while the saved points that decide its figure are still there, before the
    // base ends the command.
    Unrubberband(m_view, 0);
    SetLock(m_savedLock, 0);
    SetSnapDefault(1);
    // An id with a saved point means a line was taken and lit; its highlight goes before the
    // command ends.
    if (m_uid1 && NumPointsEntered() > 0)
        UnhighlightFirst();
    KtCmd_Trim::End(wParam, lParam);
}
