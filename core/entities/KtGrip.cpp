/*
 * Draws a grip on the screen and answers for it under the mouse: its pick rectangle, its hit test
 * and its cursor. A grip holding an arc or a segment is drawn and hit along that shape; otherwise
 * its point is mapped to the device and a marker stands there. Arrow grips turn their direction
 * into one of eight octants, and the octant's signs place both the drawn triangle and the pick
 * rectangle. Those two are written as separate pixel offsets, so a change to the marker's shape or
 * size needs the matching change in rect().
 */
#include "core/entities/KtGrip.h"

#include <cmath>
#include <vector>

#include "core/entities/KtHit.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/ge/AcGeTol.h"
#include "platform/PfDrawTarget.h"
#include "geometry/primitives/KtGeAngle.h"

namespace {

constexpr unsigned kRubberbandFlag = 0x80;
// The colours carry red in the low byte: 0x0000FF is red and 0xFF0000 is blue.
constexpr PfColorRef kBlack = 0x000000;
constexpr PfColorRef kRed = 0x0000FF;
constexpr PfColorRef kGreen = 0x00FF00;
constexpr PfColorRef kBlue = 0xFF0000;
constexpr PfColorRef kYellow = 0x00FFFF;
// Slopes of the 67.5 and 22.5 degree lines between the four resize cursors.
constexpr double kSteepSlope = 2.4142;
constexpr double kFlatSlope = 0.4142;

// A handle size outside its row's range (a damaged settings file) is
// refused: the markers keep their small default.
bool LargeHandles()
{
    const int32_t size = KtIni::GetIndex(kHandleSize);
    KtMetaReg row;
    // When the settings row cannot be read the range is not checked, and any size but 0 counts as
    // large.
    if (KtIni::GetMetaByIndex(kHandleSize, &row) && (size < row.minimum || size > row.maximum))
        return false;
    return size != 0;
}

// The screen direction of a directional grip for its rectangle: through the
// view's normalised coordinates, of unit length when not tiny.
AcGeVector2d NormalisedDirection(KtView* view, const AcGeVector3d& direction)
{
    AcGeVector2d d;
    view->MapVector_WCtoNC(direction, d);
    // A direction seen almost end-on maps to nearly nothing; it is left as it is, since dividing
    // by so small a length would be meaningless.
    if (d.length() > 1e-6)
        d.normalize();
    return d;
}

// Signs of an octant's arrow: h along x, v along y (0 where the arrow has
// none), and whether it is diagonal.
struct ArrowSigns {
    int h = 0;
    int v = 0;
};

ArrowSigns SignsOf(int octant)
{
    // Nine entries, because Octant rounds and can answer 8 for an angle just under a full turn;
    // entry 8 repeats entry 0. Any number outside the table reads as 0, pointing right.
    static constexpr ArrowSigns kSigns[9] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0},
                                             {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
    return kSigns[octant < 0 || octant > 8 ? 0 : octant];
}

// The device point of the grip's point; false when it is clipped or cannot
// be mapped.
bool DevicePoint(KtView* view, const KtGePoint3d& point, CPoint& out)
{
    if (!view || view->IsClippedWC(point))
        return false;
    return view->MapXYZ_WCtoDC(point, out, 0);
}

// Saves the canvas pen around drawing a marker straight into it.
class CanvasPen {
public:
    explicit CanvasPen(PfDrawTarget* canvas)
        : m_canvas(canvas), m_style(canvas->PenStyle()), m_width(canvas->PenWidth()), m_colour(canvas->PenColor())
    {
        // The initialisers above have read the old pen by now; setting the new one any earlier
        // would lose it.
        canvas->SetPen(PfDrawTarget::kSolid, 1, kBlack);
    }
    ~CanvasPen() { m_canvas->SetPen(m_style, m_width, m_colour); }
    // A copy would put the old pen back a second time, perhaps over a pen set since.
    CanvasPen(const CanvasPen&) = delete;
    CanvasPen& operator=(const CanvasPen&) = delete;

private:
    PfDrawTarget* m_canvas;
    int m_style;
    int m_width;
    PfColorRef m_colour;
};

// The marker of g at its device point d: black outline, copy mode.
void DrawMarker(const KtGrip& g, PfDrawTarget* canvas, KtView* view, const CPoint& d)
{
    // Lives to the end of the function, so that the pen is put back on each of the three ways out.
    CanvasPen pen(canvas);
    const bool large = LargeHandles();
    if (g.type() == KtGrip::kDirection || g.type() == KtGrip::kDirection3 || g.type() == KtGrip::kRotation) {
        double dx = g.direction().x, dy = g.direction().y;
        // Outside 3D views the world x and y serve as the screen direction directly; a 3D view has
        // to map the direction first.
        if (view->Is3D()) {
            AcGeVector2d n;
            view->MapVector_WCtoNC(g.direction(), n);
            dx = n.x;
            dy = n.y;
        }
        const int oct = KtGrip::Octant(dx, dy);
        const ArrowSigns s = SignsOf(oct);
        const int k = large ? 2 : 1;
        PfPoint p[3];
        // The base of the triangle lies 4 pixels from the point and its tip 12, doubled for large
        // handles. Octant 0 at small size gives the base at x + 4, from y - 3 to y + 3, and the
        // tip at x + 12.
        if (s.v == 0) {
            p[0] = {d.x + 4 * k * s.h, d.y + 3 * k};
            p[1] = {d.x + 4 * k * s.h, d.y - 3 * k};
            p[2] = {d.x + 12 * k * s.h, d.y};
        } else if (s.h == 0) {
            // Device y grows downwards, so v is subtracted: octant 2 has its tip at y - 12, above
            // the point.
            p[0] = {d.x - 3 * k, d.y - 4 * k * s.v};
            p[1] = {d.x + 3 * k, d.y - 4 * k * s.v};
            p[2] = {d.x, d.y - 12 * k * s.v};
        } else {
            // Octant 1 at small size gives (x + 2, y - 6), (x + 6, y - 2) and the tip (x + 10, y -
            // 10).
            p[0] = {d.x + 2 * k * s.h, d.y - 6 * k * s.v};
            p[1] = {d.x + 6 * k * s.h, d.y - 2 * k * s.v};
            p[2] = {d.x + 10 * k * s.h, d.y - 10 * k * s.v};
        }
        canvas->Polygon(p, 3, g.isRotation() ? kBlue : kGreen, true);
        return;
    }
    if (g.isAbout()) {
        // A diamond reaching h pixels each way, with its centre pixel black to show the exact
        // point.
        const int h = large ? 8 : 4;
        const PfPoint p[4] = {{d.x + h, d.y}, {d.x, d.y + h}, {d.x - h, d.y}, {d.x, d.y - h}};
        canvas->Polygon(p, 4, kYellow, true);
        canvas->SetPixel(d.x, d.y, kBlack);
        return;
    }
    // A square outlined in black, right and bottom edges inside the marker.
    const int h = large ? 6 : 3;
    // An odd side keeps the point on the middle pixel: h = 3 gives 7 pixels, and the coloured fill
    // of 5 laid over the black one leaves a border one pixel wide.
    const int side = 2 * h + 1;
    canvas->FillRect(PfRect{d.x - h, d.y - h, side, side}, kBlack);
    canvas->FillRect(PfRect{d.x - h + 1, d.y - h + 1, side - 2, side - 2}, g.IsSelected() ? kRed : kGreen);
}

} // namespace

// The entity pointer is copied as it stands, so both grips then refer to the same entity.
KtGrip& KtGrip::operator=(const KtGrip& other)
{
    if (this == &other)
        return *this;
    m_visible = other.m_visible;
    m_id = other.m_id;
    m_type = other.m_type;
    m_flags = other.m_flags;
    m_entity = other.m_entity;
    m_point = other.m_point;
    m_direction = other.m_direction;
    m_reference = other.m_reference;
    m_data = other.m_data;
    m_limit = other.m_limit;
    return *this;
}

void KtGrip::set(const KtGePoint3d& point, int type, const KtDbEntity* entity, int id, const AcGeVector3d& direction,
                 const KtGePoint3d& reference)
{
    // Drops a segment or arc from an earlier use, so SetLine or SetArc must come after set, not
    // before. The flags, the visibility and the limit are left alone.
    m_data = std::monostate();
    m_point = point;
    m_type = type;
    m_entity = const_cast<KtDbEntity*>(entity);
    m_id = id;
    // A zero direction has no unit vector and is kept as zero; any other is stored at unit length.
    m_direction = direction.isZeroLength() ? direction : direction.normal();
    m_reference = reference;
}

void KtGrip::SetLine(const KtGePoint3d& start, const KtGePoint3d& end)
{
    // A segment already held is changed in place; anything else in m_data, such as an arc, is
    // replaced.
    if (AcGeLineSeg3d* seg = std::get_if<AcGeLineSeg3d>(&m_data))
        seg->set(start, end);
    else
        m_data = AcGeLineSeg3d(start, end);
}

void KtGrip::SetArc(const AcGeCircArc3d& arc) { m_data = arc; }

void KtGrip::transformBy(const KtGeMatrix3d& m)
{
    m_point.transformBy(m);
    m_reference.transformBy(m);
    m_direction.transformBy(m);
    // A scaling matrix changes the length of the direction, so it is brought back to unit length
    // unless it has become zero.
    if (!m_direction.isZeroLength())
        m_direction.normalize();
}

// Rounds the direction's angle to the nearest multiple of 45 degrees, counted from the x axis. An
// angle of 100 degrees is 2.22 steps and gives 2; 350 degrees is 7.78 steps and gives 8, the same
// direction as 0. Callers must accept 0 to 8.
int KtGrip::Octant(double x, double y)
{
    double turns = KtGeAngle::Angle(y, x);
    if (turns < 0)
        turns += KtGeAngle::kTwoPi;
    return static_cast<int>(std::lround(turns / (KtGeAngle::kPi / 4)));
}

int KtGrip::SizeCursorAlong(double x, double y)
{
    // Opposite octants share a cursor, as a resize cursor points both ways: (1, 1) is octant 1 and
    // (-1, -1) octant 5, both NESW. Octants 0, 4 and 8 fall to the default.
    switch (Octant(x, y)) {
    case 1:
    case 5:
        return kGripCursorSizeNESW;
    case 2:
    case 6:
        return kGripCursorSizeNS;
    case 3:
    case 7:
        return kGripCursorSizeNWSE;
    default:
        return kGripCursorSizeWE;
    }
}

void KtGrip::Rubberband(KtDC* dc, const KtGrip* previous) const
{
    if (!dc)
        return;
    // An arc or a segment is the whole picture of its grip: each branch returns before any marker
    // is drawn.
    if (const AcGeCircArc3d* arc = Arc()) {
        KtDCContext saved;
        dc->SaveContext(saved);
        dc->DrawArc(*arc, kRubberbandFlag);
        dc->RestoreContext(saved);
        return;
    }
    if (const AcGeLineSeg3d* seg = LineSeg()) {
        KtDCContext saved;
        dc->SaveContext(saved);
        dc->SetPen(KtDC::kPenWhiteWide, 0, 0);
        dc->DrawLine(seg->startPoint(), seg->endPoint(), kRubberbandFlag);
        dc->RestoreContext(saved);
        return;
    }
    // Successive path points are joined by a line, and the marker of this one still follows below.
    if (previous && previous->m_type == kPoint && m_type == kPoint && IsPath()) {
        KtDCContext saved;
        dc->SaveContext(saved);
        dc->DrawLine(m_point, previous->m_point, kRubberbandFlag);
        dc->RestoreContext(saved);
    }
    KtView* view = dc->GetView();
    CPoint d;
    if (!DevicePoint(view, m_point, d) || !view->DeviceRect().PtInRect(d))
        return;
    // A piece grip that holds no geometry gets this far, but has no marker of its own.
    if (m_type == kLineSegment || m_type == kArcSegment)
        return;
    // Markers are opaque even inside the rubber band: they are drawn with
    // it suspended, in copy mode and their own colours.
    const int suspended = dc->DisableRubberband();
    if (PfDrawTarget* canvas = dc->GetCanvasDC())
        DrawMarker(*this, canvas, view, d);
    // Only a band that was really suspended is resumed, which keeps the two calls paired.
    if (suspended)
        dc->RestoreRubberband();
}

CRect KtGrip::rect(KtView* view, const CPoint& device) const
{
    const int x = device.x, y = device.y;
    const bool large = LargeHandles();
    // Point grips need no view, as their rectangle does not depend on a direction.
    if (m_type == kPoint)
        return large ? CRect(x - 8, y - 8, x + 8, y + 8) : CRect(x - 4, y - 4, x + 4, y + 4);
    // Piece grips, and arrows without a view to map their direction, get an empty rectangle.
    if ((m_type != kDirection && m_type != kDirection3 && m_type != kRotation) || !view)
        return CRect();
    const AcGeVector2d n = NormalisedDirection(view, m_direction);
    const ArrowSigns s = SignsOf(Octant(n.x, n.y));
    if (s.v == 0) {
        if (s.h < 1)
            return large ? CRect(x - 24, y - 6, x - 8, y + 4) : CRect(x - 12, y - 3, x - 4, y + 3);
        // The small arrow, from x + 4 to its tip at x + 12, lies within x + 4 to x + 14.
        return large ? CRect(x + 8, y - 6, x + 28, y + 4) : CRect(x + 4, y - 3, x + 14, y + 3);
    }
    if (s.h == 0) {
        // With h at 0 the table holds only 1 and -1 for v, so below 1 means downwards, where
        // device y is larger.
        if (s.v < 1)
            return large ? CRect(x - 6, y + 8, x + 6, y + 24) : CRect(x - 3, y + 4, x + 3, y + 12);
        return large ? CRect(x - 6, y - 24, x + 6, y - 8) : CRect(x - 3, y - 12, x + 3, y - 4);
    }
    // The four diagonals follow: octant 5 here, then 3, 7 and 1.
    if (s.h < 1 && s.v < 1)
        return large ? CRect(x - 20, y + 4, x - 4, y + 22) : CRect(x - 10, y + 2, x - 2, y + 11);
    if (s.h < 1)
        return large ? CRect(x - 20, y - 20, x - 4, y - 4) : CRect(x - 10, y - 10, x - 2, y - 2);
    if (s.v < 1)
        return large ? CRect(x + 4, y + 4, x + 20, y + 20) : CRect(x + 2, y + 2, x + 10, y + 10);
    return large ? CRect(x + 4, y - 20, x + 20, y - 4) : CRect(x + 2, y - 10, x + 10, y - 2);
}

int KtGrip::HitTest(KtView* view, const CPoint& device) const
{
    if (!view)
        return 0;
    if (const AcGeLineSeg3d* seg = LineSeg()) {
        KtHit hit(view, device, KtHit::kGripCommand, 1);
        return hit.isOn(seg->startPoint(), seg->endPoint(), 1) ? 1 : 0;
    }
    if (const AcGeCircArc3d* arc = Arc()) {
        KtHit hit(view, device, KtHit::kGripCommand, 1);
        std::vector<AcGePoint3d> samples;
        // The arc is tested as the chords between neighbouring sample points; with fewer than two
        // samples nothing is hit.
        arc->getSamplePoints(32, samples);
        for (std::size_t i = 1; i < samples.size(); ++i)
            if (hit.isOn(KtGePoint3d(samples[i - 1]), KtGePoint3d(samples[i]), 1))
                return 1;
        return 0;
    }
    CPoint d;
    // The same mapping as for drawing, so a grip whose point is clipped cannot be hit either.
    if (!DevicePoint(view, m_point, d))
        return 0;
    return rect(view, d).PtInRect(device) ? 1 : 0;
}

int KtGrip::CursorFromLimit(KtView* view) const
{
    KtGePoint3d p, q;
    const AcGeLinearEnt3d* line = LimitLine();
    if (!line)
        line = LimitLineSeg();
    if (line && view) {
        const KtGePoint3d on(line->pointOnLine());
        // A second point far along the limit, so that the two mapped points show how the line runs
        // on the screen.
        const KtGePoint3d far(on + 10000.0 * line->direction());
        view->MapXYZ_WCtoEC(on, p);
        view->MapXYZ_ECtoNC(KtGePoint3d(p), p);
        view->MapXYZ_WCtoEC(far, q);
        view->MapXYZ_ECtoNC(KtGePoint3d(q), q);
    }
    // Catches a line upright on the screen before the slope below would divide by zero.
    if (std::fabs(p.x - q.x) <= AcGeContext::gTol.equalPoint())
        return kGripCursorSizeNS;
    const double m = (p.y - q.y) / (p.x - q.x);
    // Steep lines of either sign go first, which leaves the next two tests the diagonals. Slope 3
    // gives NS, 1 gives NESW, -1 gives NWSE and 0.1 passes them all to WE. Reversing the line
    // changes nothing, as its slope stays the same.
    if (std::fabs(m) >= kSteepSlope)
        return kGripCursorSizeNS;
    if (m >= kFlatSlope)
        return kGripCursorSizeNESW;
    if (m <= -kFlatSlope)
        return kGripCursorSizeNWSE;
    return kGripCursorSizeWE;
}

int KtGrip::CursorId(KtView* view) const
{
    switch (m_type) {
    case kPoint:
        // A free point and one limited to a plane share the point cursor; a limit along a line
        // shows the way the point can move.
        switch (LimitType()) {
        case kLimitNone:
        case kLimitPlane:
            return kGripCursorPoint;
        case kLimitLine:
        case kLimitLineSeg:
            return CursorFromLimit(view);
        default:
            return 0;
        }
    case kLineSegment:
    case kArcSegment:
        return kGripCursorPiece;
    case kDirection:
    case kDirection3:
    case kRotation: {
        if (!view)
            return kGripCursorSizeWE;
        AcGeVector2d n;
        // The mapped vector needs no unit length here, as only its angle counts.
        view->MapVector_WCtoNC(m_direction, n);
        return SizeCursorAlong(n.x, n.y);
    }
    default:
        return kGripCursorArrow;
    }
}
