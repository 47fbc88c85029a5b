// The cut rules per curve kind. Arcs and ellipses share one set of rules
// over a "curve" that knows its angles and the distance between two of them
// (the sweep for a circular arc, the length along the curve for an
// ellipse), so that each rule is written once.
#include "core/geomops/CAD_TrimCut.h"

#include <utility>
#include <vector>

#include "geometry/ge/AcGeInterval.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGeTol.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGePointArray.h"

namespace {

// Shortens or lengthens a line, arc, circle or ellipse to one of the crossings it is given, the
// pick deciding which part stays. Each kind has two entry points: the plain one chooses the
// crossing and moves it to the front of the caller's list, and the At form cuts at the front point
// of a list it cannot change. Run in that order on two curves, they make both end at the same
// point. The arc rules turn pick and crossings into angles counted from the curve's start and
// compare those. An empty list leaves the curve as it is.
constexpr double kTwoPi = KtGeAngle::kTwoPi;

void moveToFront(KtGePoint3dArray& points, int used)
{
    // Index 0 is already in front and an index outside the list is ignored. The move is a swap, so
    // the remaining points may change order.
    if (used <= 0 || used >= points.GetSize())
        return;
    KtGePoint3d t = points[0];
    points[0] = points[used];
    points[used] = t;
}

// ---- Lines.

void cutLineAtPoint(AcGeLineSeg3d& line, const KtGePoint3d& x, double t0, double lo, double hi, double tp)
{
    AcGePoint3d start = line.startPoint();
    AcGePoint3d end = line.endPoint();
    // A crossing outside the segment lengthens the nearer end to it; inside, the part with the
    // pick stays. On a range of 0 to 1 with the crossing at 0.6, a pick at 0.3 keeps the start and
    // one at 0.8 keeps the end. A pick exactly on the crossing keeps the end.
    if (t0 < lo)
        line.set(x, end);
    else if (t0 > hi)
        line.set(start, x);
    else if (t0 > tp)
        line.set(start, x);
    else
        line.set(x, end);
}

// The parameter of p on the segment's infinite line, on the segment's own
// scale: the segment's paramOf stops at its ends, and the rules must see
// crossings beyond them to lengthen the segment.
double lineParam(const AcGeLineSeg3d& line, const AcGePoint3d& p)
{
    const AcGePoint3d start = line.startPoint();
    const AcGeLine3d carrier(start, line.endPoint() - start);
    return carrier.paramOf(p, AcGeContext::gTol);
}

struct LineFrame {
    double lo = 0.0;
    double hi = 1.0;
    double tp = 0.0;
};

LineFrame lineFrame(const AcGeLineSeg3d& line, const KtGePoint3d& pick)
{
    AcGeInterval range;
    line.getInterval(range);
    LineFrame f{range.lowerBound(), range.upperBound(), lineParam(line, pick)};
    // A pick past an end counts as lying on that end, so tp - lo and hi - tp cannot be negative in
    // the comparisons.
    if (f.tp < f.lo)
        f.tp = f.lo;
    if (f.tp > f.hi)
        f.tp = f.hi;
    return f;
}

// ---- Arcs and ellipses.

struct CircCurve {
    // A reference, so set() changes the caller's arc directly.
    KtGeCircArc2d& arc;
    double angleOf(const KtGePoint3d& p, double from) const { return arc.AngleOf(KtGePoint2d(p), from); }
    // Expects from not above to; callers add a full turn where the way passes the start.
    double length(double from, double to) const { return to - from; }
    double minLength(double a, double b) const
    {
        // The shorter way round: 350 and 10 degrees differ by 340, so the answer is 20. The two
        // angles must lie within one turn of each other.
        double d = a > b ? a - b : b - a;
        return d < kTwoPi - d ? d : kTwoPi - d;
    }
    void set(double start, double end) { arc.SetAngles(start, end); }
};

struct EllipCurve {
    KtGeEllipArc3d& arc;
    double angleOf(const KtGePoint3d& p, double from) const { return arc.angleOf(p, from); }
    double length(double from, double to) const { return arc.length(from, to); }
    double minLength(double a, double b) const { return arc.minArcLength(a, b); }
    void set(double start, double end) { arc.setAngles(start, end); }
};

// Start, end and pick as angles on one scale. After arcFrame the pick lies within p and q, so the
// rules can compare plain numbers.
struct ArcFrame {
    double p = 0.0;
    double q = 0.0;
    double m = 0.0;
};

template <class Curve>
ArcFrame arcFrame(const Curve& c, double start, double end, const KtGePoint3d& pick)
{
    ArcFrame f{start, end, 0.0};
    f.m = c.angleOf(pick, f.p);
    // A pick outside the sweep snaps to the nearer end: on a circular arc from 0 to 90 degrees,
    // 200 becomes 90, since 110 is less than 160.
    if (f.m > f.q)
        f.m = c.length(f.q, f.m) < c.length(f.m, f.p + kTwoPi) ? f.q : f.p;
    return f;
}

// Sorts the list by angle from the frame's start, ascending, a tie after
// the point already placed; rewrites the list in that order and answers the
// angles. track, when given, follows an element to its new place.
std::vector<double> sortByAngle(KtGePoint3dArray& points, const std::vector<double>& angles, int* track)
{
    const int n = points.GetSize();
    std::vector<std::pair<double, int>> order;
    order.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto at = order.end();
        while (at != order.begin() && (at - 1)->first > angles[static_cast<size_t>(i)])
            --at;
        order.insert(at, {angles[static_cast<size_t>(i)], i});
    }
    KtGePoint3dArray sorted;
    sorted.SetSize(n);
    std::vector<double> result(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        sorted[k] = points[order[static_cast<size_t>(k)].second];
        result[static_cast<size_t>(k)] = order[static_cast<size_t>(k)].first;
        if (track && order[static_cast<size_t>(k)].second == *track) {
            *track = k;
            // Stops the search, or the new value could match again: with angles 50, 80, 20 and
            // track 0, place 1 would be overwritten by 2.
            track = nullptr;
        }
    }
    for (int k = 0; k < n; ++k)
        points[k] = sorted[k];
    return result;
}

template <class Curve>
std::vector<double> anglesOf(const Curve& c, const KtGePoint3dArray& points, double from)
{
    std::vector<double> a(static_cast<size_t>(points.GetSize()));
    for (int i = 0; i < points.GetSize(); ++i)
        a[static_cast<size_t>(i)] = c.angleOf(points[i], from);
    return a;
}

template <class Curve>
void cutOpenAtAngle(Curve& c, const ArcFrame& f, double s)
{
    // An angle above q is off the arc, and the end nearer the pick is lengthened to it: on 0 to 90
    // degrees with s at 270, a pick at 20 gives 270 to 90 through 0. Otherwise the part with the
    // pick stays.
    if (s > f.q && c.length(f.p, f.m) < c.length(f.m, f.q))
        c.set(s, f.q);
    else if (s > f.q)
        c.set(f.p, s);
    else if (s < f.m)
        c.set(s, f.q);
    else
        c.set(f.p, s);
}

// The general rule of an open arc over the sorted angles; answers the index used.
template <class Curve>
int cutOpenSorted(Curve& c, const ArcFrame& f, const std::vector<double>& a)
{
    const int n = static_cast<int>(a.size());
    const double p = f.p;
    const double q = f.q;
    const double m = f.m;
    const double first = a[0];
    const double last = a[static_cast<size_t>(n - 1)];
    if (m < first) {
        if (q < first) {
            // No crossing lies on the arc. Going back from the start meets the last angle first,
            // going on from the end meets the first one, so only these two compete.
            if (c.length(p, m) < c.length(m, q)) {
                c.set(last, q);
                return n - 1;
            }
            c.set(p, first);
            return 0;
        }
        // The first crossing is on the arc, ahead of the pick. A pick nearer the start than that
        // crossing moves the start back to the last crossing instead of cutting at the first.
        if (c.length(p, m) < c.length(m, first)) {
            // Lengthened back past its own end: a full turn from that point.
            if (q < last)
                c.set(last, q);
            else
                c.set(last, last + kTwoPi);
            return n - 1;
        }
        c.set(p, first);
        return 0;
    }
    // Finds the last crossing at or before the pick; a[0] is not above m here, so index 0
    // qualifies.
    int k = 0;
    while (k + 1 < n && a[static_cast<size_t>(k + 1)] <= m)
        ++k;
    const double ak = a[static_cast<size_t>(k)];
    if (k < n - 1) {
        const double after = a[static_cast<size_t>(k + 1)];
        // Nearness is judged against the arc's end if that comes before the next crossing, but the
        // cut still goes to the crossing. On 0 to 90 degrees with crossings at 30 and 60, a pick
        // at 40 keeps 30 to 90 and one at 55 keeps 0 to 60.
        const double next = q < after ? q : after;
        if (c.length(ak, m) < c.length(m, next)) {
            c.set(ak, q);
            return k;
        }
        c.set(p, after);
        return k + 1;
    }
    if (c.length(ak, m) < c.length(m, q)) {
        c.set(ak, q);
        return k;
    }
    // The pick is past all crossings and no nearer to the last than to the end, so the end is
    // lengthened on past the start to the first crossing: a full turn.
    c.set(first, first + kTwoPi);
    return 0;
}

template <class Curve>
void cutOpen(Curve& c, double start, double end, const KtGePoint3d& pick, KtGePoint3dArray& points)
{
    if (points.IsEmpty())
        return;
    ArcFrame f = arcFrame(c, start, end, pick);
    if (points.GetSize() == 1) {
        cutOpenAtAngle(c, f, c.angleOf(points[0], f.p));
        return;
    }
    std::vector<double> a = sortByAngle(points, anglesOf(c, points, f.p), nullptr);
    // sortByAngle has rewritten the list, so the index answered by cutOpenSorted fits the new
    // order.
    moveToFront(points, cutOpenSorted(c, f, a));
}

template <class Curve>
void cutOpenAt(Curve& c, double start, double end, const KtGePoint3d& pick, const KtGePoint3dArray& points)
{
    if (points.IsEmpty())
        return;
    ArcFrame f = arcFrame(c, start, end, pick);
    cutOpenAtAngle(c, f, c.angleOf(points[0], f.p));
}

template <class Curve>
void cutClosed(Curve& c, double start, double end, const KtGePoint3d& pick, KtGePoint3dArray& points)
{
    const int n = points.GetSize();
    if (n == 0)
        return;
    if (n == 1) {
        double s = c.angleOf(points[0], 0.0);
        // One crossing cannot divide a closed curve; it is opened there and runs a full turn.
        c.set(s, s + kTwoPi);
        return;
    }
    ArcFrame f = arcFrame(c, start, end, pick);
    std::vector<double> a = sortByAngle(points, anglesOf(c, points, f.p), nullptr);
    int e = -1;
    for (int i = 0; i < n && a[static_cast<size_t>(i)] <= f.m; ++i)
        e = i;
    // The pick lies before the first crossing, so the crossing behind it is the last one, across
    // the start.
    if (e < 0)
        e = n - 1;
    const int prev = (e + n - 1) % n;
    const int next = (e + 1) % n;
    const int nextNext = (e + 2) % n;
    auto at = [&](int i) { return a[static_cast<size_t>(i)]; };
    // The crossing nearer the pick becomes one end, and the gap on its far side is removed. With
    // crossings at 30, 150 and 270 degrees, a pick at 40 gives 30 to 270 and one at 140 gives 270
    // to 150. With two crossings both branches keep the same arc and differ only in the point
    // moved to the front.
    if (c.minLength(f.m, at(e)) < c.minLength(f.m, at(next))) {
        c.set(at(e), at(prev));
        moveToFront(points, e);
    } else {
        c.set(at(nextNext), at(next));
        moveToFront(points, next);
    }
}

template <class Curve>
void cutClosedAt(Curve& c, double start, double end, const KtGePoint3d& pick, const KtGePoint3dArray& points)
{
    const int n = points.GetSize();
    if (n == 0)
        return;
    if (n == 1) {
        double s = c.angleOf(points[0], 0.0);
        c.set(s, s + kTwoPi);
        return;
    }
    ArcFrame f = arcFrame(c, start, end, pick);
    // A sorted copy: the caller's list keeps its order.
    KtGePoint3dArray sorted = points;
    // Starts at the front point, the crossing already chosen; sortByAngle turns it into that
    // point's sorted place.
    int i = 0;
    std::vector<double> a = sortByAngle(sorted, anglesOf(c, sorted, f.p), &i);
    const double b = a[static_cast<size_t>(i)];
    const double before = a[static_cast<size_t>((i + n - 1) % n)];
    const double after = a[static_cast<size_t>((i + 1) % n)];
    double ahead = 0.0;
    double behind = 0.0;
    // ahead is the way from b on to the pick, behind the way from the pick on to b; the added turn
    // keeps both from going negative. With b at 30 and the pick at 40 degrees they are 10 and 350,
    // so the arc starts at b and ends at the crossing before it.
    if (b < f.m) {
        ahead = c.length(b, f.m);
        behind = c.length(f.m, b + kTwoPi);
    } else {
        ahead = c.length(b, f.m + kTwoPi);
        behind = c.length(f.m, b);
    }
    if (behind > ahead)
        c.set(b, before);
    else
        c.set(after, b);
}

void circFrameAngles(const KtGeCircArc2d& arc, double& p, double& q)
{
    KtGeAngle s = arc.StartAng();
    KtGeAngle e = arc.EndAng();
    // The rules need an end that is not below the start, so the two are normalised as a pair.
    KtGeAngle::NormalizeStartEnd(s, e);
    p = s;
    q = e;
}

} // namespace

void CAD_TrimCutLine(AcGeLineSeg3d& line, const KtGePoint3d& pick, KtGePoint3dArray& points)
{
    if (points.IsEmpty())
        return;
    LineFrame f = lineFrame(line, pick);
    if (points.GetSize() == 1) {
        cutLineAtPoint(line, points[0], lineParam(line, points[0]), f.lo, f.hi, f.tp);
        return;
    }
    double t0 = lineParam(line, points[0]);
    double t1 = lineParam(line, points[1]);
    // Only the first two points take part. A is the one with the lower parameter; ia and ib keep
    // their places in the caller's list.
    const int ia = t1 < t0 ? 1 : 0;
    const int ib = 1 - ia;
    const KtGePoint3d pa = points[ia];
    const KtGePoint3d pb = points[ib];
    const double ta = ia == 0 ? t0 : t1;
    const double tb = ia == 0 ? t1 : t0;
    const double lo = f.lo;
    const double hi = f.hi;
    const double tp = f.tp;
    AcGePoint3d start = line.startPoint();
    AcGePoint3d end = line.endPoint();
    // Which end the cut moves: the start to A or B, or the end to A or B.
    enum class Cut { StartToA, AToEnd, StartToB, BToEnd } cut;
    // A is on the segment or past its end. A pick between A and B goes to the nearer one: with A
    // at 0.2, B at 0.8 and the pick at 0.3, 0.5 exceeds 0.1 and A to the end stays. When B is past
    // the end, the segment's end replaces it in that comparison.
    if (ta > lo) {
        if (ta > hi)
            cut = Cut::StartToA;
        else if (tb > hi)
            cut = ta > tp ? Cut::StartToA : ((hi - tp) > (tp - ta) ? Cut::AToEnd : Cut::StartToB);
        else if (ta > tp)
            cut = Cut::StartToA;
        else if (tb < tp)
            cut = Cut::BToEnd;
        else
            cut = (tb - tp) > (tp - ta) ? Cut::AToEnd : Cut::StartToB;
    } else if (tb > hi) {
        // The crossings enclose the segment, so nothing is cut off: the end nearer the pick is
        // lengthened, and a tie goes to B.
        cut = (tp - lo) < (hi - tp) ? Cut::AToEnd : Cut::StartToB;
    } else if (tb > lo) {
        // Only B is on the segment. A pick before B but nearer the start lengthens the start back
        // to A; otherwise the segment is cut at B.
        if (tb < tp)
            cut = Cut::BToEnd;
        else
            cut = (tb - tp) > (tp - lo) ? Cut::AToEnd : Cut::StartToB;
    } else {
        // Both crossings are at or before the start, so the start goes back to B, the nearer one.
        cut = Cut::BToEnd;
    }
    switch (cut) {
    case Cut::StartToA: line.set(start, pa); break;
    case Cut::AToEnd: line.set(pa, end); break;
    case Cut::StartToB: line.set(start, pb); break;
    case Cut::BToEnd: line.set(pb, end); break;
    }
    // The crossing used goes to the front, where the At functions look for it.
    bool usedA = cut == Cut::StartToA || cut == Cut::AToEnd;
    moveToFront(points, usedA ? ia : ib);
}

void CAD_TrimCutLineAt(AcGeLineSeg3d& line, const KtGePoint3d& pick, const KtGePoint3dArray& points)
{
    if (points.IsEmpty())
        return;
    LineFrame f = lineFrame(line, pick);
    cutLineAtPoint(line, points[0], lineParam(line, points[0]), f.lo, f.hi, f.tp);
}

void CAD_TrimCutArc(KtGeCircArc2d& arc, const KtGePoint3d& pick, KtGePoint3dArray& points)
{
    double p = 0.0;
    double q = 0.0;
    circFrameAngles(arc, p, q);
    CircCurve c{arc};
    cutOpen(c, p, q, pick, points);
}

void CAD_TrimCutArcAt(KtGeCircArc2d& arc, const KtGePoint3d& pick, const KtGePoint3dArray& points)
{
    double p = 0.0;
    double q = 0.0;
    circFrameAngles(arc, p, q);
    CircCurve c{arc};
    cutOpenAt(c, p, q, pick, points);
}

void CAD_TrimCutCircle(KtGeCircArc2d& circle, const KtGePoint3d& pick, KtGePoint3dArray& points)
{
    double p = 0.0;
    double q = 0.0;
    circFrameAngles(circle, p, q);
    CircCurve c{circle};
    cutClosed(c, p, q, pick, points);
}

// The front point is the fixed end, but the other points still matter: the arc's second end is a
// neighbour of the front point in angle order.
void CAD_TrimCutCircleAt(KtGeCircArc2d& circle, const KtGePoint3d& pick, const KtGePoint3dArray& points)
{
    double p = 0.0;
    double q = 0.0;
    circFrameAngles(circle, p, q);
    CircCurve c{circle};
    cutClosedAt(c, p, q, pick, points);
}

void CAD_TrimCutEllipArc(KtGeEllipArc3d& arc, const KtGePoint3d& pick, KtGePoint3dArray& points)
{
    // EllipCurve compares lengths along the curve, so the nearer crossing here is not necessarily
    // the one nearer in angle.
    EllipCurve c{arc};
    cutOpen(c, arc.startAngle(), arc.endAngle(), pick, points);
}

void CAD_TrimCutEllipArcAt(KtGeEllipArc3d& arc, const KtGePoint3d& pick, const KtGePoint3dArray& points)
{
    EllipCurve c{arc};
    cutOpenAt(c, arc.startAngle(), arc.endAngle(), pick, points);
}

void CAD_TrimCutEllipse(KtGeEllipArc3d& ellipse, const KtGePoint3d& pick, KtGePoint3dArray& points)
{
    EllipCurve c{ellipse};
    cutClosed(c, ellipse.startAngle(), ellipse.endAngle(), pick, points);
}

void CAD_TrimCutEllipseAt(KtGeEllipArc3d& ellipse, const KtGePoint3d& pick, const KtGePoint3dArray& points)
{
    EllipCurve c{ellipse};
    cutClosedAt(c, ellipse.startAngle(), ellipse.endAngle(), pick, points);
}
