// The roof generator's level sweep: the contour climbs its edges' planes
// from level to level; at each level the vertex paths become lines and the
// contour is repaired; at the end every plane used becomes a face chained
// from the lines lying in it.
#include "core/geomops/AecRoofCalc.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

using V3 = AecRoofV3;

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kGableBand = 0.017453292519943295; // 1 degree
// A vertex without an event keeps this height. It lies above kNoLevel, the start value of the
// search for the lowest event, so such a vertex can't set a level; a level still at kNoLevel means
// that nothing meets any more.
constexpr double kNoEvent = 1e14;
constexpr double kNoLevel = 1e12;
constexpr double kLineLimit = 1e15;
// An edge whose box covers more cells goes to the list gridBig instead of into each cell, and a
// query that wide falls back to walking every index.
constexpr int kGridMaxCells = 4096;
// Upper bound for the repeats in neighbourRules, which ends the loop even if the rules keep
// finding work.
constexpr int kContourRounds = 16;

V3 operator+(const V3& a, const V3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(const V3& a, const V3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(const V3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(const V3& a, const V3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(const V3& a, const V3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double len(const V3& a) { return std::sqrt(dot(a, a)); }
double len2d(const V3& a) { return std::sqrt(a.x * a.x + a.y * a.y); }
// The plane is a*x + b*y + c*z + d = 0. Its normal need not have length 1, which is why the
// tolerance tests below scale by its length.
V3 normal(const AecRoofPlane& p) { return {p.a, p.b, p.c}; }

// Brings an angle into 0 up to but not including 2 pi. fmod keeps the sign, so -pi/2 becomes 3
// pi/2. A tiny negative angle plus 2 pi rounds to 2 pi itself, and the second test turns that into
// 0.
double normAngle(double a)
{
    double r = std::fmod(a, kTwoPi);
    if (r < 0.0)
        r += kTwoPi;
    if (r >= kTwoPi)
        r -= kTwoPi;
    return r;
}

// True within one degree of straight up or straight down, 89 to 91 and 269 to 271 degrees. Beyond
// this band tan is used, which grows without limit towards the vertical.
bool verticalAngle(double a)
{
    const double r = normAngle(a);
    return std::fabs(r - kPi / 2.0) <= kGableBand || std::fabs(r - 1.5 * kPi) <= kGableBand;
}

// Three planes' common point by Cramer's rule; false for a zero determinant.
bool solve3(const AecRoofPlane& p1, const AecRoofPlane& p2, const AecRoofPlane& p3, V3& out)
{
    const V3 n1 = normal(p1), n2 = normal(p2), n3 = normal(p3);
    const V3 c23 = cross(n2, n3);
    const double det = dot(n1, c23);
    // Only an exact zero or a value that is not finite is refused here. Nearly dependent planes
    // give a far and inexact point, so callers that care ask dependent() as well.
    if (det == 0.0 || !std::isfinite(det))
        return false;
    const V3 c31 = cross(n3, n1), c12 = cross(n1, n2);
    // The planes x = 1, y = 2, z = 3 have d = -1, -2, -3 and the determinant 1, and the sum gives
    // the point (1, 2, 3).
    out = (c23 * (-p1.d) + c31 * (-p2.d) + c12 * (-p3.d)) * (1.0 / det);
    return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
}

bool finiteV(const V3& a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

// Any two cell numbers to one key; collisions only cost a comparison.
int64_t pointKey(int64_t x, int64_t y)
{
    // Done in unsigned numbers, where overflow wraps; with signed numbers it would be undefined.
    const uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(y) + 0x632BE59BD9B4E019ull);
    return static_cast<int64_t>(h);
}

// A plan cell number of a coordinate; coordinates past the range of cell
// numbers share the outermost cell.
int64_t planCell(double value, double cell)
{
    const double c = std::floor(value / cell);
    constexpr double kLimit = 4e18;
    // Written so that a NaN fails the test too and lands in the lowest cell. The limit lies well
    // inside 64 bits, so the cast is defined and callers can look one cell to either side without
    // overflow.
    if (!(c > -kLimit))
        return static_cast<int64_t>(-kLimit);
    if (c > kLimit)
        return static_cast<int64_t>(kLimit);
    return static_cast<int64_t>(c);
}

// cellOf stays within a million either way and callers go one cell further. Adding 2^21 = 2097152
// makes both numbers positive, and both stay below 2^23, so no two cells share a key.
int64_t cellKey(int64_t cx, int64_t cy) { return (cx + (1 << 21)) * (int64_t{1} << 23) + (cy + (1 << 21)); }

int64_t cellOf(double value, double origin, double cell)
{
    // Cells are clamped to a million on each side, and a NaN falls into the lowest one, so the
    // result fits the packing of cellKey.
    const double c = std::floor((value - origin) / cell);
    if (!(c > -1e6))
        return -1000000;
    if (!(c < 1e6))
        return 1000000;
    return static_cast<int64_t>(c);
}

} // namespace

bool AecRoofMirroredKind(double angle)
{
    // Angles strictly between 180 and 360 degrees slope downward. 270 is mirrored; 0 and 180 are
    // not.
    const double r = normAngle(angle);
    return r > kPi && r < kTwoPi;
}

// ---------------------------------------------------------------- helpers

bool AecRoofCreate::Roof::same(const V3& a, const V3& b) const
{
    // Equal within t on each axis, the limit included. It doesn't carry over: a and b can be the
    // same, b and c too, and yet a and c not.
    return std::fabs(a.x - b.x) <= t && std::fabs(a.y - b.y) <= t && std::fabs(a.z - b.z) <= t;
}

bool AecRoofCreate::Roof::onLine(const V3& a, const V3& b, const V3& p) const
{
    // Measures to the endless line through a and b, not to the piece between them. When a and b
    // coincide the foot stays at a, and it becomes the distance to that point.
    const V3 ab = b - a;
    const double l2 = dot(ab, ab);
    V3 f = a;
    if (l2 > 0.0)
        f = a + ab * (dot(p - a, ab) / l2);
    return len(p - f) < t;
}

bool AecRoofCreate::Roof::insideSeg(const V3& a, const V3& b, const V3& p) const
{
    // Strictly inside: the foot of p must differ from both ends and p must lie within t of it. An
    // end point is therefore never inside, which is what lets the repair steps tell meeting at a
    // corner from running onto an edge.
    const V3 ab = b - a;
    const double l2 = dot(ab, ab);
    if (!(l2 > 0.0))
        return false;
    const V3 f = a + ab * (dot(p - a, ab) / l2);
    if (same(f, a) || same(f, b))
        return false;
    const V3 pf = p - f;
    if (!(dot(pf, pf) < t * t))
        return false;
    // Foot points beyond an end fail here: on a segment of length 10 a foot 3 past the end gives
    // 13 + 3 = 16 on the right.
    return len(a - b) + t > len(a - f) + len(b - f);
}

bool AecRoofCreate::Roof::onEdge(int x, int y, int p) const
{
    return insideSeg(v[static_cast<size_t>(x)].newP, v[static_cast<size_t>(y)].newP, v[static_cast<size_t>(p)].newP);
}

bool AecRoofCreate::Roof::parallel(const V3& u, const V3& w) const
{
    // Compares the squared sine of the angle with e squared, without a root or a division, so the
    // vectors need no unit length. Opposite directions count as parallel. A zero vector does not,
    // because 0 < 0 is false.
    const V3 c = cross(u, w);
    return dot(c, c) < e * e * dot(u, u) * dot(w, w);
}

bool AecRoofCreate::Roof::dependent(const AecRoofPlane& a, const AecRoofPlane& b, const AecRoofPlane& c) const
{
    const V3 na = normal(a), nb = normal(b), nc = normal(c);
    if (parallel(na, nb))
        return true;
    // Two planes that are not parallel meet in a line along ab; the three are dependent when the
    // third runs nearly parallel to that line and has no usable common point with it. An example
    // is three roof planes over parallel edges.
    const V3 ab = cross(na, nb);
    const double m = dot(ab, nc);
    return m * m <= e * e * dot(ab, ab) * dot(nc, nc);
}

int AecRoofCreate::Roof::calcNext(int i) const { return v[static_cast<size_t>(i)].next; }

// The one place where lines are collected. A line of no length, a line already there in either
// direction, one with a coordinate at the limit or not a number, and one past the capacity are
// dropped without a word. Since repeats vanish here, the steps may add the same path twice.
void AecRoofCreate::Roof::addLine(const V3& a, const V3& b)
{
    if (same(a, b))
        return;
    for (const V3* p : {&a, &b})
        if (!(std::fabs(p->x) < kLineLimit && std::fabs(p->y) < kLineLimit && std::fabs(p->z) < kLineLimit))
            return;
    if (static_cast<int64_t>(lines.size()) >= capL)
        return;
    // Lines are found by their ends' plan cells, each end under its own.
    const double c = 4.0 * t;
    const int64_t ax = planCell(a.x, c), ay = planCell(a.y, c);
    for (int64_t x = ax - 1; x <= ax + 1; ++x)
        for (int64_t y = ay - 1; y <= ay + 1; ++y) {
            const auto it = lineEnds.find(pointKey(x, y));
            if (it == lineEnds.end())
                continue;
            for (const int k : it->second) {
                const AecRoofLine& l = lines[static_cast<size_t>(k)];
                if ((same(l.s, a) && same(l.e, b)) || (same(l.s, b) && same(l.e, a)))
                    return;
            }
        }
    const int k = static_cast<int>(lines.size());
    // Every line starts as a roof line; storeFace turns some of them into wall or gable lines
    // later.
    lines.push_back({a, b, kAecRoofTypeRoof});
    lineEnds[pointKey(ax, ay)].push_back(k);
    lineEnds[pointKey(planCell(b.x, c), planCell(b.y, c))].push_back(k);
}

// Adds the piece the vertex travelled since oldP and leaves oldP where it is. advance does the
// same and then moves oldP on, so that the next path begins at this point.
void AecRoofCreate::Roof::addPath(int i)
{
    AecRoofVertex& vx = v[static_cast<size_t>(i)];
    addLine(vx.oldP, vx.newP);
}

void AecRoofCreate::Roof::advance(int i)
{
    addPath(i);
    v[static_cast<size_t>(i)].oldP = v[static_cast<size_t>(i)].newP;
}

void AecRoofCreate::Roof::unlink(int i)
{
    // Takes i out of the ring but leaves its own prev and next as they are, so a loop that still
    // holds i can go on from it. Each neighbour is changed only if it still points to i, since a
    // relink may have joined it elsewhere before.
    const int p = v[static_cast<size_t>(i)].prev;
    const int n = v[static_cast<size_t>(i)].next;
    // A vertex's event depends on its own and its previous edge's planes:
    // only the vertex whose previous neighbour changes recomputes it; the
    // edges whose ends moved are re-tested against every kept event.
    if (p != i && v[static_cast<size_t>(p)].next == i) {
        v[static_cast<size_t>(p)].next = n;
        wedgeChanged.push_back(p);
    }
    if (n != i && v[static_cast<size_t>(n)].prev == i) {
        v[static_cast<size_t>(n)].prev = p;
        v[static_cast<size_t>(n)].eventDirty = true;
        wedgeChanged.push_back(n);
    }
    if (!plain) {
        // The edge of p now ends at another vertex, so it may cross cells it was not entered in.
        if (p != i)
            gridInsert(p);
    }
}

// Takes effect at once, unlike a retirement, which clears activeNext and leaves the ring alone
// until commitActive. Steps that need the level's neighbours unchanged while they scan use the
// retirement.
void AecRoofCreate::Roof::deactivate(int i)
{
    AecRoofVertex& vx = v[static_cast<size_t>(i)];
    if (!vx.active)
        return;
    vx.active = false;
    vx.activeNext = false;
    unlink(i);
}

// Joins x to y and nothing else: the former neighbours of both still point to them, and the caller
// has to join those itself. The previous plane of y is now that of x, so its event is worked out
// anew.
void AecRoofCreate::Roof::relink(int x, int y)
{
    v[static_cast<size_t>(x)].next = y;
    v[static_cast<size_t>(y)].prev = x;
    v[static_cast<size_t>(y)].eventDirty = true;
    if (!plain) {
        wedgeChanged.push_back(x);
        wedgeChanged.push_back(y);
        gridInsert(x);
    }
}

void AecRoofCreate::Roof::commitActive()
{
    if (!plain) {
        // Only the vertices retired in this step change.
        for (size_t k = 0; k < retiredNow.size(); ++k) {
            const int i = retiredNow[k];
            AecRoofVertex& vx = v[static_cast<size_t>(i)];
            if (vx.active && !vx.activeNext) {
                vx.active = false;
                unlink(i);
            }
        }
        for (const int i : retiredNow) {
            AecRoofVertex& vx = v[static_cast<size_t>(i)];
            // Brings the two flags together again for every vertex touched, including those a step
            // has deactivated directly in the meantime.
            vx.activeNext = vx.active;
        }
        retiredNow.clear();
        return;
    }
    retiredNow.clear();
    for (size_t ai_i = 0; ai_i < act.size(); ++ai_i) {
        const int i = act[ai_i];
        AecRoofVertex& vx = v[static_cast<size_t>(i)];
        if (vx.active && !vx.activeNext) {
            vx.active = false;
            unlink(i);
        }
    }
    for (AecRoofVertex& vx : activeView())
        vx.activeNext = vx.active;
}

// Lists the active vertices by rising index. moveContour appends new vertices, whose index is
// higher, so the order holds during a pass. Vertices deactivated later in the pass stay in the
// list, which is why the loops over act test the flag again.
void AecRoofCreate::Roof::collectActive()
{
    act.clear();
    for (int i = 0; i < count(); ++i)
        if (v[static_cast<size_t>(i)].active)
            act.push_back(i);
}

void AecRoofCreate::Roof::dirtyAll()
{
    for (AecRoofVertex& vx : activeView())
        vx.eventDirty = true;
}

// ---------------------------------------------------------------- grid

void AecRoofCreate::Roof::gridInsert(int owner)
{
    // Enters the edge from owner to its next vertex. The stamp is raised first, so a cached scan
    // is dropped in any case. Older entries of the same edge are not removed, so a query can
    // return edges that have moved away; callers therefore repeat the exact test.
    ++gridStamp;
    const AecRoofVertex& a = v[static_cast<size_t>(owner)];
    if (!a.active || gnx <= 0)
        return;
    const AecRoofVertex& b = v[static_cast<size_t>(a.next)];
    const int64_t x0 = gridCol(std::min(a.newP.x, b.newP.x) - t), x1 = gridCol(std::max(a.newP.x, b.newP.x) + t);
    const int64_t y0 = gridRow(std::min(a.newP.y, b.newP.y) - t), y1 = gridRow(std::max(a.newP.y, b.newP.y) + t);
    // A long edge would fill thousands of cells; it goes to the list that every query adds to its
    // result.
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > kGridMaxCells) {
        gridBig.push_back(owner);
        return;
    }
    for (int64_t cx = x0; cx <= x1; ++cx)
        for (int64_t cy = y0; cy <= y1; ++cy) {
            // Each cell is a chain in gEnt: the head holds the index of the newest entry, and each
            // entry holds its owner and the index of the one before, down to -1.
            int& head = gHead[static_cast<size_t>(cy * gnx + cx)];
            gEnt.push_back({owner, head});
            head = static_cast<int>(gEnt.size()) - 1;
        }
}

// Cells clamp to the grid's border: boxes that overlap still share a cell.
int64_t AecRoofCreate::Roof::gridCol(double x) const
{
    // Needs gnx of at least 1, as the clamp has no meaning with an upper bound below the lower
    // one; gridInsert and gridNext return before this when there is no grid.
    return std::clamp<int64_t>(cellOf(x, gx0, gcell), 0, gnx - 1);
}

int64_t AecRoofCreate::Roof::gridRow(double y) const
{
    return std::clamp<int64_t>(cellOf(y, gy0, gcell), 0, gny - 1);
}

// For a vertex whose new point has moved: two edges end there, its own and that of its previous
// vertex, and both are entered again.
void AecRoofCreate::Roof::gridTouch(int i)
{
    if (plain)
        return;
    gridInsert(i);
    gridInsert(v[static_cast<size_t>(i)].prev);
}

void AecRoofCreate::Roof::gridBuild()
{
    if (plain)
        return;
    gEnt.clear();
    gridBig.clear();
    ++gridStamp;
    // With no active vertex the grid stays switched off, and queries then walk all indices.
    gnx = 0;
    // Cells from the level's own extent: the contour shrinks as it climbs.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    size_t n = 0;
    for (const int i : act) {
        const AecRoofVertex& vx = v[static_cast<size_t>(i)];
        if (!vx.active)
            continue;
        x0 = std::min(x0, vx.newP.x);
        y0 = std::min(y0, vx.newP.y);
        x1 = std::max(x1, vx.newP.x);
        y1 = std::max(y1, vx.newP.y);
        ++n;
    }
    if (n == 0)
        return;
    gx0 = x0;
    gy0 = y0;
    // The diagonal over the root of the number of vertices: 100 vertices in a box of 30 by 40 give
    // 50 / 10 = 5, hence 7 by 9 cells. The lower bound of 4 t keeps a contour shrunk to a point
    // from dividing by zero, and the cap of 2048 a side bounds the memory.
    gcell = std::max(std::hypot(x1 - x0, y1 - y0) / std::sqrt(static_cast<double>(n)), 4.0 * t);
    gnx = std::clamp<int64_t>(static_cast<int64_t>((x1 - x0) / gcell) + 1, 1, 2048);
    gny = std::clamp<int64_t>(static_cast<int64_t>((y1 - y0) / gcell) + 1, 1, 2048);
    gHead.assign(static_cast<size_t>(gnx * gny), -1);
    for (const int i : act)
        gridInsert(i);
}

// The smallest owner index above after whose edge may come within t of the
// box lo..hi; with plain passes simply the next index.
int AecRoofCreate::Roof::gridNext(const V3& lo, const V3& hi, int after) const
{
    // Callers walk a box by passing the last index back in. The walk goes by index and not by a
    // position in a list, so edges may be entered and the contour relinked between two calls.
    if (plain)
        return after + 1 < count() ? after + 1 : -1;
    if (gnx <= 0)
        return after + 1 < count() ? after + 1 : -1;
    const int64_t x0 = gridCol(lo.x - t), x1 = gridCol(hi.x + t);
    const int64_t y0 = gridRow(lo.y - t), y1 = gridRow(hi.y + t);
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > kGridMaxCells)
        return after + 1 < count() ? after + 1 : -1;
    // A scan asks again and again for the same box: its owners are gathered
    // once, until an edge is inserted.
    GridScan& sc = scan;
    // The cached owners hold for one state of the grid and one range of cells; another stamp or
    // range gathers them again.
    if (sc.stamp != gridStamp || sc.x0 != x0 || sc.x1 != x1 || sc.y0 != y0 || sc.y1 != y1) {
        sc.owners.clear();
        for (int64_t cx = x0; cx <= x1; ++cx)
            for (int64_t cy = y0; cy <= y1; ++cy)
                for (int e = gHead[static_cast<size_t>(cy * gnx + cx)]; e >= 0; e = gEnt[static_cast<size_t>(e)].second)
                    sc.owners.push_back(gEnt[static_cast<size_t>(e)].first);
        sc.owners.insert(sc.owners.end(), gridBig.begin(), gridBig.end());
        // An edge appears once for every cell it crosses. Sorting gives the rising order that a
        // full walk over the indices would have, so the steps meet their pairs in the same order
        // either way.
        std::sort(sc.owners.begin(), sc.owners.end());
        sc.owners.erase(std::unique(sc.owners.begin(), sc.owners.end()), sc.owners.end());
        sc.stamp = gridStamp;
        sc.x0 = x0;
        sc.x1 = x1;
        sc.y0 = y0;
        sc.y1 = y1;
    }
    const auto it = std::upper_bound(sc.owners.begin(), sc.owners.end(), after);
    return it == sc.owners.end() ? -1 : *it;
}

// Queries with the plan box of i's edge, for steps that look for edges lying along it; the grid
// knows no heights, hence the zeros.
int AecRoofCreate::Roof::gridNextEdge(int i, int after) const
{
    const V3& a = v[static_cast<size_t>(i)].newP;
    const V3& b = v[static_cast<size_t>(v[static_cast<size_t>(i)].next)].newP;
    return gridNext({std::min(a.x, b.x), std::min(a.y, b.y), 0.0}, {std::max(a.x, b.x), std::max(a.y, b.y), 0.0}, after);
}

int AecRoofCreate::Roof::gridNextPoint(const V3& p, int after) const { return gridNext(p, p, after); }

// ---------------------------------------------------------------- set-up

bool AecRoofCreate::Roof::getMemory()
{
    const int64_t points = static_cast<int64_t>(v.size());
    const int64_t n = std::min<int64_t>(announced, points);
    // The room for vertices, lines and faces follows the smaller of the announced and the given
    // number of points: for 4 of each it is 9 vertices, and 32 lines before the slopes are added.
    capV = std::min<int64_t>(2 * static_cast<int64_t>(announced) + 1, 2 * points + 1);
    capL = 8 * n + 4 * slopesAdded;
    capF = 2 * n + 1 + slopesAdded;
    try {
        // The whole vertex capacity is reserved at once and moveContour never goes past it, so a
        // new vertex doesn't move the others. The steps hold references into v across such a call
        // and depend on this.
        v.reserve(static_cast<size_t>(capV));
        lines.reserve(static_cast<size_t>(std::min<int64_t>(capL, 16 * points + 64)));
        faces.reserve(static_cast<size_t>(std::min<int64_t>(capF, 4 * points + 16)));
        scratch.assign(1001, _RoofPoint{0.0, 0.0, 0.0});
        foot.reserve(static_cast<size_t>(points));
        for (AecRoofVertex& vx : v)
            vx.sl.reserve(vx.angle.size() + 2);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Vertex i owns the edge from itself to its next vertex, and with it that edge's slopes and
// planes; its path belongs to this plane and the previous one. foot keeps the footprint in its
// original order, whatever is unlinked later.
void AecRoofCreate::Roof::initRoof()
{
    const int n = count();
    foot.clear();
    for (int i = 0; i < n; ++i) {
        AecRoofVertex& vx = v[static_cast<size_t>(i)];
        vx.active = !vx.angle.empty();
        vx.activeNext = vx.active;
        vx.inAccount = true;
        vx.next = (i + 1) % n;
        vx.prev = (i + n - 1) % n;
        vx.cur = 0;
        vx.pend = 0;
        vx.oldP = vx.newP = vx.point;
        foot.push_back(vx.point);
    }
    // A vertex without any slope has no plane: its edge is left out.
    for (int i = 0; i < n; ++i)
        if (!v[static_cast<size_t>(i)].active)
            unlink(i);
}

void AecRoofCreate::Roof::delDoubleVertex()
{
    for (int i = 0; i < count(); ++i) {
        AecRoofVertex& vx = v[static_cast<size_t>(i)];
        if (!vx.active)
            continue;
        const V3 p = v[static_cast<size_t>(vx.prev)].point;
        const V3 n = v[static_cast<size_t>(vx.next)].point;
        const V3 a{vx.point.x, vx.point.y, 0.0};
        // The directions of the edge before and the edge after, in plan. A vertex goes when its
        // own edge has no length or when the two are parallel, which covers a straight vertex and
        // a spike that turns back on itself. Unlinking is immediate, so the next vertex is judged
        // against its new neighbour.
        const V3 u = a - V3{p.x, p.y, 0.0};
        const V3 w = V3{n.x, n.y, 0.0} - a;
        const bool doubled = vx.next == i || (std::fabs(w.x) <= t && std::fabs(w.y) <= t);
        if (doubled || parallel(u, w))
            deactivate(i);
    }
    int active = 0;
    for (const AecRoofVertex& vx : v)
        active += vx.active ? 1 : 0;
    // Fewer than three corners enclose nothing, so the sweep starts with an empty contour.
    if (active < 3)
        for (int i = 0; i < count(); ++i)
            deactivate(i);
}

void AecRoofCreate::Roof::CorrectHeight()
{
    // The lowest first height becomes the common base, for the sweep needs a level contour to
    // start from.
    double h = 1e300;
    for (const AecRoofVertex& vx : v)
        if (!vx.height.empty())
            h = std::min(h, vx.height[0]);
    if (h == 1e300)
        h = 0.0;
    for (AecRoofVertex& vx : v) {
        vx.point.z = h;
        vx.oldP = vx.newP = vx.point;
        if (vx.height.empty())
            continue;
        if (vx.height[0] > h + t && vx.active) {
            // An edge whose roof begins higher gets a vertical slope in front: with a base of 0
            // and a first height of 3 its heights become 0 and 3 and its first angle 90 degrees.
            // shifted remembers the extra slope, so that storeFace can number the others as given.
            vx.angle.insert(vx.angle.begin(), kPi / 2.0);
            vx.height.insert(vx.height.begin(), h);
            vx.shifted = true;
        } else {
            vx.height[0] = h;
        }
    }
    // The base lines are taken from foot, so it has to follow the height of the vertices.
    for (V3& p : foot)
        p.z = h;
}

// A downward roof is computed upside down: every vertex at the highest first
// slope's height, heights mirrored about it and angles turned upward.
void AecRoofCreate::Roof::CalcMirrorHeight()
{
    double h = -1e300;
    for (const AecRoofVertex& vx : v)
        if (!vx.height.empty())
            h = std::max(h, vx.height[0]);
    if (h == -1e300)
        h = 0.0;
    for (AecRoofVertex& vx : v) {
        vx.point.z = h;
        vx.oldP = vx.newP = vx.point;
        // The walls would start at the reference height itself: every
        // vertex takes the reference as its first-slope height.
        if (!vx.height.empty())
            vx.height[0] = h;
    }
    for (V3& p : foot)
        p.z = h;
    // Set before the mirroring below, and used again by mirrorResults to turn the finished roof
    // back.
    mirrorH = h;
    mirrorVertex();
}

// About a reference of 5 a height of 3 becomes 7, and an angle of 330 degrees becomes 30. The
// sweep can then climb as for an ordinary roof.
void AecRoofCreate::Roof::mirrorVertex()
{
    for (AecRoofVertex& vx : v) {
        for (double& s : vx.height)
            s = 2.0 * mirrorH - s;
        for (double& a : vx.angle) {
            const double r = normAngle(a);
            a = r > kPi ? kTwoPi - r : r;
        }
    }
}

// Makes one slope record for each angle, so it has to follow the height correction, which may have
// added one. The base of slope 0 is the footprint's own edge, even where the contour has dropped
// its end vertex.
void AecRoofCreate::Roof::identEck()
{
    const int n = static_cast<int>(foot.size());
    for (int i = 0; i < n; ++i) {
        AecRoofVertex& vx = v[static_cast<size_t>(i)];
        if (vx.angle.empty())
            continue;
        vx.sl.assign(vx.angle.size(), AecRoofSlope{});
        vx.sl[0].baseStart = foot[static_cast<size_t>(i)];
        vx.sl[0].baseEnd = foot[static_cast<size_t>((i + 1) % n)];
        vx.sl[0].baseSet = true;
        // The eaves are lines of the result too, and the chains of the faces next to them need
        // them.
        addLine(vx.sl[0].baseStart, vx.sl[0].baseEnd);
    }
}

void AecRoofCreate::Roof::calcAreaKontur()
{
    V3 sum;
    const size_t n = foot.size();
    // Sums a fan of triangles from the first point. A unit square run counter-clockwise gives 1 +
    // 1 = 2, hence the area 1; clockwise it gives -1. The sign sets cw, on which the inward side
    // of each edge depends.
    for (size_t k = 1; k + 1 < n; ++k)
        sum = sum + cross(foot[k] - foot[0], foot[k + 1] - foot[0]);
    area = 0.5 * len(sum);
    if (sum.z < 0.0)
        area = -area;
    cw = area < 0.0;
}

void AecRoofCreate::Roof::calcEck0()
{
    for (AecRoofVertex& vx : v)
        vx.oldP = vx.point;
}

void AecRoofCreate::Roof::calcPlainS()
{
    for (size_t ai_i = 0; ai_i < act.size(); ++ai_i) {
        const int i = act[ai_i];
        AecRoofVertex& vx = v[static_cast<size_t>(i)];
        // planeSlope names the slope the plane was made for, so an edge whose slope has not
        // changed keeps its plane.
        if (!vx.active || vx.planeSlope == vx.cur)
            continue;
        calculatePlain(i);
    }
    // New planes mean that calcFlatRoof has to look again, and that no earlier event can be relied
    // on.
    planesNew = true;
    dirtyAll();
}

void AecRoofCreate::Roof::calculatePlain(int i)
{
    AecRoofVertex& vx = v[static_cast<size_t>(i)];
    const int j = calcNext(i);
    const V3 pi = vx.point;
    const V3 pj = v[static_cast<size_t>(j)].point;
    // The edge times 100; turned by 90 degrees it points inward on a counter-clockwise contour,
    // and the change of sign below does the same for a clockwise one. For an edge from (0, 0) to
    // (10, 0) at 45 degrees q lies 1000 inward and 1000 up, and the plane comes out as z = y.
    double hx = 100.0 * (pj.x - pi.x);
    double hy = 100.0 * (pj.y - pi.y);
    const double vlen = std::hypot(hx, hy);
    if (cw) {
        hx = -hx;
        hy = -hy;
    }
    const double angle = vx.angle[static_cast<size_t>(vx.cur)];
    double a = 0.0;
    if (verticalAngle(angle)) {
        // With no step inward q stands straight above the edge's end, and the plane through it is
        // upright.
        hx = 0.0;
        hy = 0.0;
        a = 1.0;
    } else {
        a = std::tan(angle);
    }
    AecRoofPlane& pl = vx.sl[static_cast<size_t>(vx.cur)].plane;
    // A slope of nothing gives a level plane at the edge's height, whatever the edge's length;
    // calcFlatRoof recognises it afterwards.
    if (std::fabs(a) <= e) {
        pl = {0.0, 0.0, 1.0, -pi.z, true};
    } else if (std::fabs(pj.z - pi.z) < t) {
        const V3 q = pj + V3{-hy, hx, a * vlen};
        const V3 c = cross(pj - pi, q - pj);
        const double l = len(c);
        // An edge too short to define a plane keeps the one it has for this slope, and leaves the
        // contour when it has none.
        if (l < t || !std::isfinite(l)) {
            if (!pl.set)
                deactivate(i);
            return;
        }
        const V3 nn = c * (1.0 / l);
        pl = {nn.x, nn.y, nn.z, -dot(nn, pi), true};
    } else {
        // An edge whose ends stand at different heights has no plane of this kind and is dropped.
        deactivate(i);
        return;
    }
    vx.planeSlope = vx.cur;
    markPlain(i);
}

void AecRoofCreate::Roof::markPlain(int i)
{
    AecRoofVertex& vx = v[static_cast<size_t>(i)];
    AecRoofSlope& s = vx.sl[static_cast<size_t>(vx.cur)];
    // The first plane of a slope stays the one its face is built from. plane itself may be worked
    // out again from a later and shorter edge, with more rounding in it.
    if (!s.face.set)
        s.face = s.plane;
    s.used = true;
}

// ---------------------------------------------------------------- passes

void AecRoofCreate::Roof::setVertexInAccount()
{
    for (AecRoofVertex& vx : activeView())
        vx.inAccount = true;
}

void AecRoofCreate::Roof::calcFlatRoof()
{
    // Only new planes can be flat: the answer changes after calcPlainS alone.
    if (!planesNew)
        return;
    planesNew = false;
    for (size_t ai_i = 0; ai_i < act.size(); ++ai_i) {
        const int i = act[ai_i];
        const AecRoofVertex& vx = v[static_cast<size_t>(i)];
        if (!vx.active)
            continue;
        const AecRoofPlane& p = plane(i);
        // A level plane doesn't climb, so no higher level can be reached along it: the whole
        // contour ends here, and the faces come from the lines collected so far.
        if (std::hypot(p.a, p.b) < e * len(normal(p))) {
            for (const int k : act)
                deactivate(k);
            return;
        }
    }
}

void AecRoofCreate::Roof::calcCurrH()
{
    pending = false;
    nextH = 1e300;
    for (const AecRoofVertex& vx : activeView()) {
        if (!vx.active)
            continue;
        // Finds the lowest height above the last level at which some edge changes its slope. The
        // first height is the base and does not count, nor do heights from 1e8 up. calcIntrPunkts
        // compares the result with the next event.
        for (size_t k = 1; k < vx.height.size(); ++k) {
            const double h = vx.height[k];
            if (h > lastLevel + t && h < 1e8 && h < nextH) {
                nextH = h;
                pending = true;
            }
        }
    }
}

// The path of a vertex is the line in which its edge's plane and the previous one meet. For
// parallel planes there is no such line, and the steepest way up its own plane is taken: that
// vector is at right angles to the normal and its z is not negative.
void AecRoofCreate::Roof::calcDirPnt(int i)
{
    AecRoofVertex& vx = v[static_cast<size_t>(i)];
    const V3 ni = normal(plane(i));
    const V3 np = normal(plane(vx.prev));
    vx.dirPnt = vx.oldP;
    vx.parallelPlanes = parallel(ni, np);
    V3 d;
    if (vx.parallelPlanes)
        d = {-ni.x * ni.z, -ni.y * ni.z, ni.x * ni.x + ni.y * ni.y};
    else
        d = cross(ni, np);
    const double l = len(d);
    vx.dirOk = l > 0.0 && std::isfinite(l);
    vx.dir = vx.dirOk ? d * (1.0 / l) : V3{};
}

// The edge of r still reaches x at x's height: x lies between the paths of
// the edge's two ends there. A plane hit beyond them is no event of the
// contour, only of the plane's extension.
bool AecRoofCreate::Roof::inWedge(int r, const V3& x) const
{
    const AecRoofVertex& vr = v[static_cast<size_t>(r)];
    const int rn = vr.next;
    if (rn == r)
        return true;
    const AecRoofPlane& pr = plane(r);
    // The horizontal direction along the edge, from its start to its end for both directions of
    // the contour, since the normals of a clockwise one point down. The level plane through x cuts
    // the neighbours' planes at the edge's two ends at that height.
    const V3 dir{-pr.b, pr.a, 0.0};
    const AecRoofPlane zp{0.0, 0.0, 1.0, -x.z, true};
    const double slack = 10.0 * t * (len2d(dir) + 1.0);
    V3 a;
    const AecRoofPlane& pp = plane(vr.prev);
    // A neighbour with a parallel plane sets no limit on its side.
    if (!parallel(normal(pp), normal(pr)) && solve3(pp, pr, zp, a) && dot(x - a, dir) < -slack)
        return false;
    V3 b;
    const AecRoofPlane& pn = plane(rn);
    if (!parallel(normal(pr), normal(pn)) && solve3(pr, pn, zp, b) && dot(b - x, dir) < -slack)
        return false;
    return true;
}

// The height at which vertex i's path meets r's plane within r's edge, when
// that is an event for i: above its own height and the previous level, and
// below best.
bool AecRoofCreate::Roof::candidate(int i, int r, double best, V3& out) const
{
    const AecRoofVertex& vx = v[static_cast<size_t>(i)];
    const int p = vx.prev;
    // The edge's own two planes always meet the path, so they are no event.
    if (r == i || r == p || !v[static_cast<size_t>(r)].active)
        return false;
    const AecRoofPlane& pi = plane(i);
    const AecRoofPlane& pp = plane(p);
    const AecRoofPlane& pr = plane(r);
    // The conditions all hold together: the cheap ones first.
    V3 x;
    if (!solve3(pi, pp, pr, x))
        return false;
    // An event must lie at least t above the vertex and above the last level; without that a
    // vertex would meet the same planes again at the level just handled, and the sweep would stand
    // still. out is written on success alone.
    if (!(x.z < best && x.z >= vx.point.z + t && x.z >= prevLevel + t))
        return false;
    if (dependent(pi, pp, pr))
        return false;
    if (!inWedge(r, x))
        return false;
    out = x;
    return true;
}

// A copy of the planes for the loop in calcIntrPunkt. It has to be taken again in each pass, after
// planes have changed or vertices have gone.
void AecRoofCreate::Roof::packPlanes()
{
    packed.clear();
    for (const int r : act)
        if (v[static_cast<size_t>(r)].active) {
            const AecRoofPlane& pr = plane(r);
            packed.push_back({pr.a, pr.b, pr.c, pr.d, r});
        }
}

void AecRoofCreate::Roof::calcIntrPunkt(int i)
{
    AecRoofVertex& vx = v[static_cast<size_t>(i)];
    vx.eventDirty = false;
    vx.eventSrc = -1;
    double best = kNoEvent;
    // The planes in one run of memory, each first met by the height alone
    // of its common point with i's two planes (Cramer's rule for z): only
    // a plane that comes within a bound of that height's rounding of the
    // best so far and above the floor is tried in full.
    const int p = vx.prev;
    const AecRoofPlane& pi = plane(i);
    const AecRoofPlane& pp = plane(p);
    const V3 n1 = normal(pi), n2 = normal(pp);
    const V3 c12 = cross(n1, n2);
    // The parts of Cramer's rule that depend on i's two planes alone are worked out once, so each
    // further plane costs a few multiplications.
    const double kx = pi.d * n2.y - pp.d * n1.y;
    const double ky = pp.d * n1.x - pi.d * n2.x;
    const double floor = std::max(vx.point.z, prevLevel) + t;
    for (const PackedPlane& q : packed) {
        if (q.r == i || q.r == p)
            continue;
        const double det = q.a * c12.x + q.b * c12.y + q.c * c12.z;
        if (det == 0.0)
            continue;
        const double ax = q.a * kx, ay = q.b * ky, az = -q.d * c12.z;
        const double z = (ax + ay + az) / det;
        // The margin grows with the size of the terms, because the rounding of their sum does. It
        // can only let through a plane too many, which candidate then rejects.
        const double slack = 1e-9 * ((std::fabs(ax) + std::fabs(ay) + std::fabs(az)) / std::fabs(det) + std::fabs(z));
        if (!(z < best + slack && z >= floor - slack))
            continue;
        V3 x;
        if (candidate(i, q.r, best, x)) {
            best = x.z;
            vx.eventP = x;
            vx.eventSrc = q.r;
        }
    }
    // Without any hit this is kNoEvent and the source stays -1.
    vx.eventH = best;
}

// Kept events: an edge whose ends changed may now reach paths it missed, or
// no longer reach the one it gave its event to.
void AecRoofCreate::Roof::updateKeptEvents()
{
    std::sort(wedgeChanged.begin(), wedgeChanged.end());
    wedgeChanged.erase(std::unique(wedgeChanged.begin(), wedgeChanged.end()), wedgeChanged.end());
    for (int r : wedgeChanged) {
        if (!v[static_cast<size_t>(r)].active)
            continue;
        for (size_t ai_i = 0; ai_i < act.size(); ++ai_i) {
            const int i = act[ai_i];
            AecRoofVertex& vx = v[static_cast<size_t>(i)];
            if (!vx.active || vx.eventDirty)
                continue;
            if (vx.eventSrc == r) {
                // The edge that gave the event has changed its ends and may no longer reach the
                // path. For every other vertex the changed edge is tried as one more candidate
                // below the event it has.
                vx.eventDirty = true;
                continue;
            }
            V3 x;
            if (candidate(i, r, vx.eventH, x)) {
                vx.eventH = x.z;
                vx.eventP = x;
                vx.eventSrc = r;
            }
        }
    }
    wedgeChanged.clear();
}

// Chooses the slope that begins at this level. It is kept in pend, since the steps of this level
// still need the planes of cur; setNewContour makes the change.
void AecRoofCreate::Roof::setmarkMulti()
{
    for (AecRoofVertex& vx : activeView()) {
        vx.pend = vx.cur;
        vx.levelChange = false;
        if (!vx.active)
            continue;
        for (size_t k = static_cast<size_t>(vx.cur) + 1; k < vx.height.size(); ++k)
            if (std::fabs(vx.height[k] - level) <= t) {
                vx.pend = static_cast<int>(k);
                vx.levelChange = true;
                break;
            }
    }
}

void AecRoofCreate::Roof::getVertexInAccount()
{
    acc.clear();
    for (size_t k = 0; k < act.size(); ++k) {
        AecRoofVertex& vx = v[static_cast<size_t>(act[k])];
        // The level is the average of events within t of the lowest, so none of them lies more
        // than t above it; the extra tenth leaves room for rounding. Only vertices in account are
        // looked at by most repair steps.
        vx.inAccount = !(vx.eventH > level + 1.1 * t);
        if (vx.active && vx.inAccount)
            acc.push_back(act[k]);
    }
}

// Whether a vertex at its event at this level lies in the box lo..hi (within
// t): whatever meets at a level, one of the vertices meeting arrived there
// by its own event. Plain passes and crowded levels look everywhere.
bool AecRoofCreate::Roof::accNear(const V3& lo, const V3& hi) const
{
    // With more than 64 arrivals the test would cost more than it saves, so the answer is yes and
    // the caller does the full search.
    if (plain || acc.size() > 64)
        return true;
    for (const int k : acc) {
        const V3& p = v[static_cast<size_t>(k)].newP;
        if (p.x >= lo.x - t && p.x <= hi.x + t && p.y >= lo.y - t && p.y <= hi.y + t)
            return true;
    }
    return false;
}

bool AecRoofCreate::Roof::accNearEdge(int i) const
{
    const V3& a = v[static_cast<size_t>(i)].newP;
    const V3& b = v[static_cast<size_t>(v[static_cast<size_t>(i)].next)].newP;
    return accNear({std::min(a.x, b.x), std::min(a.y, b.y), 0.0}, {std::max(a.x, b.x), std::max(a.y, b.y), 0.0});
}

// The point of vertex i at the current level. Along parallel planes it is followed on the steepest
// line, which must climb; otherwise the two planes are cut with the level plane.
bool AecRoofCreate::Roof::calcIntr3Z(int i, V3& out)
{
    const AecRoofVertex& vx = v[static_cast<size_t>(i)];
    const AecRoofPlane zp{0.0, 0.0, 1.0, -level, true};
    if (vx.parallelPlanes) {
        if (!vx.dirOk || std::fabs(vx.dir.z) < e)
            return false;
        out = vx.dirPnt + vx.dir * ((level - vx.dirPnt.z) / vx.dir.z);
        return finiteV(out);
    }
    if (dependent(plane(vx.prev), plane(i), zp))
        return false;
    if (!solve3(plane(vx.prev), plane(i), zp, out))
        return false;
    // Set exactly, so that rounding in the solution doesn't give points of one level different
    // heights.
    out.z = level;
    return true;
}

void AecRoofCreate::Roof::calcNewMinEck()
{
    for (size_t ai_i = 0; ai_i < act.size(); ++ai_i) {
        const int i = act[ai_i];
        if (!v[static_cast<size_t>(i)].active)
            continue;
        V3 p;
        if (calcIntr3Z(i, p))
            v[static_cast<size_t>(i)].newP = p;
        else
            deactivate(i);
    }
}

// Finds the next level. The paths come first, then the packed planes, which both kinds of event
// search read; then kept events are corrected and the remaining ones worked out anew. The lowest
// event sets the level unless a slope change comes first, and at last every vertex is moved there.
void AecRoofCreate::Roof::calcIntrPunkts()
{
    for (size_t ai_i = 0; ai_i < act.size(); ++ai_i) {
        const int i = act[ai_i];
        AecRoofVertex& vx = v[static_cast<size_t>(i)];
        if (!vx.active)
            continue;
        calcDirPnt(i);
    }
    packPlanes();
    if (!plain)
        updateKeptEvents();
    for (size_t ai_i = 0; ai_i < act.size(); ++ai_i) {
        const int i = act[ai_i];
        AecRoofVertex& vx = v[static_cast<size_t>(i)];
        if (!vx.active)
            continue;
        if (!plain && !vx.eventDirty) {
            // A kept event stays while it lies ahead and its plane still counts.
            const int src = vx.eventSrc;
            // A kept event is no use once the edge behind it has gone or has become one of the
            // vertex's own two edges, and none either when the sweep has reached it.
            const bool srcGone = src >= 0 && (!v[static_cast<size_t>(src)].active || src == vx.prev || src == i);
            const bool reached = vx.eventH < kNoEvent && vx.eventH < std::max(vx.point.z, prevLevel) + t;
            if (!srcGone && !reached)
                continue;
        }
        calcIntrPunkt(i);
    }
    level = kNoLevel;
    for (const AecRoofVertex& vx : activeView())
        if (vx.active && vx.eventH < level)
            level = vx.eventH;
    if (level < kNoLevel) {
        double sum = 0.0;
        int n = 0;
        for (const AecRoofVertex& vx : activeView())
            if (vx.active && std::fabs(vx.eventH - level) <= t) {
                sum += vx.eventH;
                ++n;
            }
        if (n > 0)
            level = sum / n;
    }
    changeHere = false;
    // A change of slope goes first, also when it lies within t above the event, and the level is
    // then exactly the height given for it.
    if (pending && nextH < level + t) {
        level = nextH;
        setmarkMulti();
        changeHere = true;
    } else {
        for (AecRoofVertex& vx : activeView()) {
            vx.pend = vx.cur;
            vx.levelChange = false;
        }
    }
    getVertexInAccount();
    // Nothing meets any more and no slope change is pending, so the contour ends and no new points
    // are worked out.
    if (std::fabs(level / kNoLevel - 1.0) < 1e-6) {
        for (const int i : act)
            deactivate(i);
        return;
    }
    calcNewMinEck();
}

// ---------------------------------------------------------------- slope changes

void AecRoofCreate::Roof::markRoundRoof(int i)
{
    // The next slope of this edge is level. Its base is the edge as it stands at this height, and
    // the mark tells the vertex after it and the steps below to close it.
    AecRoofVertex& vx = v[static_cast<size_t>(i)];
    vx.flat = true;
    AecRoofSlope& s = vx.sl[static_cast<size_t>(vx.pend)];
    s.baseStart = vx.newP;
    s.baseEnd = v[static_cast<size_t>(vx.next)].newP;
    s.baseSet = true;
}

// Walks along the contour from i, adds each vertex's path and its edge at the level, and retires
// it. Each walk stops at a vertex already retired, which is how the backward one ends after the
// forward one has gone all the way round. guard bounds a walk in any case.
void AecRoofCreate::Roof::setMultiRound(int i)
{
    // Forward, then backward, closing the level contour.
    for (int dirStep = 0; dirStep < 2; ++dirStep) {
        int k = i;
        for (int guard = 0; guard <= count(); ++guard) {
            AecRoofVertex& vx = v[static_cast<size_t>(k)];
            if (!vx.active || !vx.activeNext)
                break;
            advance(k);
            const int to = dirStep == 0 ? vx.next : vx.prev;
            addLine(vx.newP, v[static_cast<size_t>(to)].newP);
            retire(k);
            k = to;
        }
        // The walk backward starts at i's previous vertex.
        i = v[static_cast<size_t>(i)].prev;
    }
}

// An ordinary change of slope: the edge stays on the contour, both its ends close their paths
// here, and the line between them ends the lower face and is the base of the upper one.
void AecRoofCreate::Roof::calcMult(int i)
{
    AecRoofVertex& vx = v[static_cast<size_t>(i)];
    const int k = vx.next;
    addPath(i);
    addPath(k);
    addLine(vx.newP, v[static_cast<size_t>(k)].newP);
    advance(i);
    advance(k);
    AecRoofSlope& s = vx.sl[static_cast<size_t>(vx.pend)];
    s.baseStart = vx.newP;
    s.baseEnd = v[static_cast<size_t>(k)].newP;
    s.baseSet = true;
}

void AecRoofCreate::Roof::markFlatPlain(int i, int slope)
{
    AecRoofSlope& s = v[static_cast<size_t>(i)].sl[static_cast<size_t>(slope)];
    if (s.face.set)
        return;
    // The normal points up for a counter-clockwise contour and down for a clockwise one, like
    // those of the sloping planes; createPol takes its turning direction from it. A face plane
    // already set is kept.
    const double sg = cw ? -1.0 : 1.0;
    s.face = {0.0, 0.0, sg, -sg * level, true};
    s.used = true;
}

// Handles a corner between a level edge and a sloping one. From the corner it follows the
// horizontal line in the sloping plane to the nearest active vertex on that line and draws the
// border of the deck to it. ownEdge says that i's own edge is the level one; the slope is then the
// previous edge's.
void AecRoofCreate::Roof::calcRoundEdge(int i, bool ownEdge)
{
    AecRoofVertex& vx = v[static_cast<size_t>(i)];
    advance(i);
    if (ownEdge)
        addLine(vx.newP, v[static_cast<size_t>(vx.next)].newP);
    const V3 nrm = normal(ownEdge ? plane(vx.prev) : plane(i));
    const V3 z{0.0, 0.0, 100.0};
    const V3 pr = v[static_cast<size_t>(vx.prev)].newP - vx.newP;
    const V3 nx = v[static_cast<size_t>(vx.next)].newP - vx.newP;
    const double tz = cross(pr, nx).z;
    const bool turn = cw ? tz >= 0.0 : tz < 0.0;
    V3 dir;
    if (ownEdge)
        dir = turn ? cross(nrm, z) : cross(z, nrm);
    else
        dir = turn ? cross(z, nrm) : cross(nrm, z);
    const double dl = len2d(dir);
    if (!(dl > 0.0))
        return;
    int partner = -1;
    double bestD = 1e300;
    for (size_t ai_r = 0; ai_r < act.size(); ++ai_r) {
        const int r = act[ai_r];
        if (r == i || !v[static_cast<size_t>(r)].active)
            continue;
        const V3 d = v[static_cast<size_t>(r)].newP - vx.newP;
        const double along = (d.x * dir.x + d.y * dir.y) / dl;
        // The partner must lie ahead, on the line within t and at the same height within t. Of
        // several, the nearest is taken, or the border would run across another corner.
        if (along <= t)
            continue;
        const double off = std::fabs(d.x * dir.y - d.y * dir.x) / dl;
        if (off > t || std::fabs(d.z) > t)
            continue;
        const double dist = len2d(d);
        if (dist < bestD) {
            bestD = dist;
            partner = r;
        }
    }
    // Also stored as -1; testRefRound reads it to see which corners found each other.
    vx.flatPartner = partner;
    if (partner < 0)
        return;
    addLine(vx.newP, v[static_cast<size_t>(partner)].newP);
    int slot = vx.pend;
    if (vx.levelChange) {
        const int pn = v[static_cast<size_t>(partner)].next;
        if (v[static_cast<size_t>(pn)].activeNext && v[static_cast<size_t>(vx.prev)].activeNext)
            relink(vx.prev, pn);
    } else {
        // One more slope slot carries the deck this vertex runs along.
        vx.angle.push_back(0.0);
        // Angles, heights and slopes are kept at the same length, as other loops use one index for
        // all three. The reference s is taken after the push, which may move the slopes.
        vx.height.push_back(level);
        vx.sl.push_back(AecRoofSlope{});
        slot = static_cast<int>(vx.sl.size()) - 1;
        AecRoofSlope& s = vx.sl[static_cast<size_t>(slot)];
        s.baseStart = vx.newP;
        s.baseEnd = v[static_cast<size_t>(partner)].newP;
        s.baseSet = true;
    }
    markFlatPlain(i, slot);
    retire(i);
}

void AecRoofCreate::Roof::calcRoundRoof()
{
    for (size_t ai_i = 0; ai_i < act.size(); ++ai_i) {
        const int i = act[ai_i];
        AecRoofVertex& vx = v[static_cast<size_t>(i)];
        // At a level that only changes slopes every vertex's own event lies
        // above it, so the changing vertices count here as in account.
        if (!vx.active || !(vx.inAccount || vx.levelChange) || vx.prev == i)
            continue;
        // A corner is a border of the deck when exactly one of its two edges is level; between two
        // level edges the contour merely runs on.
        const bool fi = vx.flat;
        const bool fa = v[static_cast<size_t>(vx.prev)].flat;
        if (!fi && fa)
            calcRoundEdge(i, false);
        else if (fi && !fa)
            calcRoundEdge(i, true);
        else if (fi && fa) {
            markFlatPlain(i, vx.pend);
            calcMult(i);
        }
    }
}

void AecRoofCreate::Roof::testRefRound()
{
    for (size_t ai_i = 0; ai_i < act.size(); ++ai_i) {
        const int i = act[ai_i];
        AecRoofVertex& vx = v[static_cast<size_t>(i)];
        if (!vx.active)
            continue;
        const int p = vx.flatPartner;
        if (p >= 0) {
            // Two corners that chose each other have closed their border between them and leave.
            // When the choice was one-sided the contour is closed all the way from both.
            if (v[static_cast<size_t>(p)].flatPartner == i) {
                retire(i);
                retire(p);
            } else {
                setMultiRound(i);
                setMultiRound(p);
            }
        } else if (vx.flat && vx.activeNext) {
            setMultiRound(i);
        }
    }
}

void AecRoofCreate::Roof::calcMultiDef()
{
    // Collected before anything is retired, so the steps below see each changing edge once.
    std::vector<int> changing;
    for (size_t ai_i = 0; ai_i < act.size(); ++ai_i) {
        const int i = act[ai_i];
        AecRoofVertex& vx = v[static_cast<size_t>(i)];
        vx.flat = false;
        vx.flatPartner = -1;
        if (vx.active && vx.levelChange)
            changing.push_back(i);
    }
    int flats = 0;
    for (int i : changing) {
        AecRoofVertex& vx = v[static_cast<size_t>(i)];
        const double a = normAngle(vx.angle[static_cast<size_t>(vx.pend)]);
        // Takes angles just below a full turn as level as well: for 2 pi - 1e-12 the second term
        // is the small one.
        if (std::min(a, kTwoPi - a) < e) {
            markRoundRoof(i);
            ++flats;
        }
    }
    // A single level edge closes the whole contour at this height. With two or more, corners
    // between level and sloping edges have to be paired first.
    if (flats < 2) {
        for (int i : changing) {
            if (v[static_cast<size_t>(i)].flat)
                setMultiRound(i);
            else if (v[static_cast<size_t>(i)].activeNext)
                calcMult(i);
        }
    } else {
        calcRoundRoof();
        testRefRound();
    }
    commitActive();
}

// ---------------------------------------------------------------- contour repair

void AecRoofCreate::Roof::calcTriang()
{
    // An edge whose ends have met is gone: i leaves at once and k stands for both. The count in
    // collapse grows along a chain: when the four corners of a square meet at the peak, it reaches
    // 1, 2 and 3, and the last vertex is left alone.
    for (size_t ai_i = 0; ai_i < act.size(); ++ai_i) {
        const int i = act[ai_i];
        AecRoofVertex& vx = v[static_cast<size_t>(i)];
        if (!vx.active)
            continue;
        const int k = vx.next;
        if (k == i)
            continue;
        AecRoofVertex& vk = v[static_cast<size_t>(k)];
        if (!same(vx.newP, vk.newP)) {
            // Events within t of each other share one level, so a vertex
            // may stand a little above or below its own event. Two fast
            // vertices of a short edge then miss each other by more than t
            // although both are at the event where their edge vanishes.
            const bool atEvent = vx.inAccount && vk.inAccount && vx.eventH < kNoEvent && vk.eventH < kNoEvent;
            if (!atEvent || !same(vx.eventP, vk.eventP))
                continue;
            // Both meet at the common point of their three planes.
            vx.newP = vx.eventP;
            vk.newP = vx.eventP;
        }
        vk.collapse = vx.collapse + 1;
        // The path of i is added before it leaves, since no later step would do so.
        addPath(i);
        deactivate(i);
        advance(k);
    }
    commitActive();
}

void AecRoofCreate::Roof::calcTriang_3()
{
    for (size_t ai_i = 0; ai_i < act.size(); ++ai_i) {
        const int i = act[ai_i];
        AecRoofVertex& vx = v[static_cast<size_t>(i)];
        // More than one edge ended in this vertex. It leaves when it is alone, or when it merely
        // lies on the straight line between two neighbours that took part in no collapse.
        if (!vx.active || vx.collapse <= 1)
            continue;
        const int p = vx.prev, n = vx.next;
        bool off = p == i || n == i;
        if (!off && v[static_cast<size_t>(p)].collapse == 0 && v[static_cast<size_t>(n)].collapse == 0 && onEdge(p, n, i))
            off = true;
        addPath(i);
        if (off)
            deactivate(i);
    }
    commitActive();
}

void AecRoofCreate::Roof::calcContour_0()
{
    for (size_t ai_i = 0; ai_i < act.size(); ++ai_i) {
        const int i = act[ai_i];
        AecRoofVertex& vx = v[static_cast<size_t>(i)];
        if (!vx.active || !vx.activeNext)
            continue;
        const int b = vx.prev, a = vx.next;
        if (b == i || a == i || a == b || !onEdge(b, a, i))
            continue;
        // Here i lies on the line from its previous to its next vertex. The two edges are in line,
        // and the tangents of their angles tell which is the steeper.
        const double ai = std::tan(normAngle(vx.angle[static_cast<size_t>(vx.cur)]));
        const AecRoofVertex& vb = v[static_cast<size_t>(b)];
        const double ab = std::tan(normAngle(vb.angle[static_cast<size_t>(vb.cur)]));
        if (std::fabs(ai - ab) <= e * std::max(1.0, std::fabs(ai))) {
            // Equal pitches: only when the two planes are one is i a
            // straight vertex that the contour may drop. Edges not quite in
            // line bring i within the tolerance of b -> a only because one
            // of its edges is about to collapse (or it is nearly straight):
            // i keeps its path, and the collapse comes as its own event.
            // Dropping it here would give the merged edge the plane of the
            // collapsing edge and leave the other face without closure.
            if (!parallel(normal(plane(i)), normal(plane(b))))
                continue;
            advance(i);
            retire(i);
        } else if (ab > ai) {
            // The edge with the larger tangent falls behind and leaves the contour: that of b
            // here, that of i in the last branch. The vertex that stays continues from where the
            // other one stood, and the line between the two closes the border.
            if (v[static_cast<size_t>(b)].activeNext)
                retire(b);
            else
                retire(i);
            addPath(i);
            addLine(vx.newP, v[static_cast<size_t>(b)].newP);
            addPath(b);
            vx.oldP = v[static_cast<size_t>(b)].newP;
        } else {
            retire(i);
            addPath(i);
            addLine(vx.newP, v[static_cast<size_t>(a)].newP);
            advance(a);
        }
    }
    commitActive();
}

// Asks for x, which is being retired, and y beside it whether y has to go too. p and n are the
// neighbours outside the pair. True means that they coincide or are in line with x, so that
// nothing is left between them; p is then joined to n here, before the caller retires y.
bool AecRoofCreate::Roof::testIndex1Zero(int x, int y)
{
    const int p = v[static_cast<size_t>(x)].prev;
    const int n = v[static_cast<size_t>(y)].next;
    bool holds = false;
    bool fails = false;
    if (same(v[static_cast<size_t>(p)].newP, v[static_cast<size_t>(n)].newP))
        holds = true;
    else if (onEdge(x, n, p) || onEdge(x, p, n))
        fails = true;
    else
        holds = y == p || x == n || onLine(v[static_cast<size_t>(p)].newP, v[static_cast<size_t>(n)].newP, v[static_cast<size_t>(x)].newP);
    if (holds) {
        const AecRoofVertex& vp = v[static_cast<size_t>(p)];
        const AecRoofVertex& vn = v[static_cast<size_t>(n)];
        // Vertices that took part in a collapse or belong to a pair of opposite edges are not
        // joined across, since the step that handles them will do their links.
        if (vp.collapse == 0 && vn.collapse == 0 && !vp.crossMark && !vn.crossMark && p != n)
            relink(p, n);
        else if (p != n && !same(vp.newP, vn.newP) && (vp.collapse != 0 || vn.collapse != 0))
            // Neighbours apart that a collapse of this level keeps from
            // being joined: y stays on the contour between them.
            return false;
    } else if (fails && p != y) {
        // One outer neighbour stands on the edge to the other: y stays and takes over from x.
        relink(p, y);
    }
    return holds;
}

void AecRoofCreate::Roof::activCorrectContour()
{
    for (AecRoofVertex& vx : activeView())
        vx.crossMark = false;
    for (size_t ai_i = 0; ai_i < act.size(); ++ai_i) {
        const int i = act[ai_i];
        const AecRoofVertex& vi = v[static_cast<size_t>(i)];
        if (!vi.active || !accNearEdge(i))
            continue;
        const int a = vi.next;
        for (int j = gridNextPoint(vi.newP, -1); j >= 0; j = gridNextPoint(vi.newP, j)) {
            const AecRoofVertex& vj = v[static_cast<size_t>(j)];
            if (j == i || !vj.active)
                continue;
            const int b = vj.next;
            if (b == i || a == j)
                continue;
            // Edges i to a and j to b lie on each other in opposite directions, so the area
            // between them has closed. The mark keeps testIndex1Zero from joining the contour
            // across such a place.
            if (same(vi.newP, v[static_cast<size_t>(b)].newP) && same(v[static_cast<size_t>(a)].newP, vj.newP)) {
                v[static_cast<size_t>(i)].crossMark = true;
                v[static_cast<size_t>(a)].crossMark = true;
                v[static_cast<size_t>(j)].crossMark = true;
                v[static_cast<size_t>(b)].crossMark = true;
            }
        }
    }
}

// The order matters: the marks are needed by testIndex1Zero, which both the neighbour rules and
// correctContour call. Edges lying inside others are split next, and crossings are undone last, on
// what is left.
void AecRoofCreate::Roof::calcContour()
{
    activCorrectContour();
    neighbourRules();
    correctContour();
    // A touching edge's repair may leave a spike: the rules take it.
    neighbourRules();
    calcContourBetween();
    calcContourPlus();
}

void AecRoofCreate::Roof::neighbourRules()
{
    // One rule's change may set up another's at a vertex the scan has
    // passed (a spike that appears once its neighbour is retired): the scan
    // runs again while a rule applies, each round on the committed contour.
    for (int round = 0; round < kContourRounds; ++round) {
        bool applied = false;
        for (size_t ai_q = 0; ai_q < act.size(); ++ai_q) {
            const int q = act[ai_q];
            AecRoofVertex& vq = v[static_cast<size_t>(q)];
            if (!vq.active || !vq.activeNext || !vq.inAccount)
                continue;
            const int r = vq.next, s = vq.prev;
            if (r == q || s == q)
                continue;
            const int r2 = v[static_cast<size_t>(r)].next;
            // Both neighbours of q stand at one point: the contour runs out to q and back. q and s
            // leave, and r goes as well when nothing remains beyond it. The line from q to r is
            // the ridge left by the spike.
            if (same(v[static_cast<size_t>(r)].newP, v[static_cast<size_t>(s)].newP)) {
                retire(q);
                retire(s);
                if (testIndex1Zero(s, r))
                    retire(r);
                addPath(s);
                addPath(r);
                addLine(vq.newP, v[static_cast<size_t>(r)].newP);
                vq.oldP = vq.newP;
                v[static_cast<size_t>(r)].oldP = v[static_cast<size_t>(r)].newP;
                v[static_cast<size_t>(s)].oldP = v[static_cast<size_t>(s)].newP;
                applied = true;
            } else if (r != s && onEdge(q, r, s)) {
                // The previous vertex stands on q's own edge, so the edge from s to q runs back
                // along it. s leaves and that piece becomes a line.
                retire(s);
                addPath(s);
                addLine(vq.newP, v[static_cast<size_t>(s)].newP);
                vq.oldP = v[static_cast<size_t>(s)].newP;
                if (same(v[static_cast<size_t>(r2)].newP, v[static_cast<size_t>(s)].newP)) {
                    retire(q);
                } else {
                    // q takes s's place: the planes of s's previous edge and
                    // q's own meet where s stands, on q's edge.
                    vq.newP = v[static_cast<size_t>(s)].newP;
                    gridTouch(q);
                }
                applied = true;
            } else if (r != s && onEdge(q, s, r)) {
                // The mirror case: r stands on the edge from s to q, so q's edge folds back, q
                // leaves and the contour goes on from r.
                retire(q);
                addPath(r);
                addLine(vq.newP, v[static_cast<size_t>(r)].newP);
                advance(r);
                applied = true;
            }
        }
        commitActive();
        // A round without a change has reached the end; the rounds allowed are limited as well.
        if (!applied)
            break;
    }
}

void AecRoofCreate::Roof::correctContour()
{
    for (size_t ai_i = 0; ai_i < act.size(); ++ai_i) {
        const int i = act[ai_i];
        if (!v[static_cast<size_t>(i)].active || !v[static_cast<size_t>(i)].inAccount)
            continue;
        // Starts above i, so each pair of edges is looked at once. The tests below keep edges in
        // line with each other that share no vertex and have a length.
        for (int j = gridNextEdge(i, i); j >= 0; j = gridNextEdge(i, j)) {
            AecRoofVertex& vi = v[static_cast<size_t>(i)];
            AecRoofVertex& vj = v[static_cast<size_t>(j)];
            if (!vi.active || !vj.active || !vj.inAccount)
                continue;
            const int a = vi.next, b = vj.next;
            if (!v[static_cast<size_t>(a)].inAccount || a == j || i == b || a == b)
                continue;
            AecRoofVertex& va = v[static_cast<size_t>(a)];
            AecRoofVertex& vb = v[static_cast<size_t>(b)];
            if (same(vi.newP, va.newP) || same(vj.newP, vb.newP))
                continue;
            if (!onLine(vi.newP, va.newP, vj.newP) || !onLine(vi.newP, va.newP, vb.newP))
                continue;
            // The start of i's edge meets the end of j's, so the two run against each other from a
            // common point. Whether the other ends meet, or which of them lies inside the other
            // edge, decides how much of the contour goes.
            if (same(vi.newP, vb.newP)) {
                vi.eqPartner = b;
                vb.eqPartner = i;
                if (same(va.newP, vj.newP)) {
                    // The edges cover each other completely. Both starts leave, the ends leave
                    // when nothing remains beside them, and the edge itself becomes a line.
                    retire(i);
                    retire(j);
                    if (testIndex1Zero(i, b))
                        retire(b);
                    if (testIndex1Zero(j, a))
                        retire(a);
                    addLine(vi.newP, va.newP);
                    advance(i);
                    advance(j);
                    advance(a);
                    advance(b);
                } else if (onEdge(j, b, a)) {
                    if (testIndex1Zero(i, b))
                        retire(b);
                    advance(i);
                    advance(b);
                    addLine(vi.newP, va.newP);
                    advance(a);
                    retire(i);
                    // The edge of j is the longer one; it is cut back to a, where the contour goes
                    // on, and the common part from i to a is a line.
                    relink(j, a);
                } else if (onEdge(i, a, j)) {
                    if (testIndex1Zero(i, b))
                        retire(b);
                    addLine(vi.newP, vj.newP);
                    advance(b);
                    addLine(vj.newP, vb.newP);
                    advance(j);
                    retire(j);
                    relink(vj.prev, i);
                    // i goes on from j's point: the planes of j's previous
                    // edge and of i's own meet there.
                    advance(i);
                    vi.newP = vj.newP;
                    vi.oldP = vi.newP;
                    gridTouch(i);
                }
            } else if (same(va.newP, vj.newP)) {
                va.eqPartner = j;
                vj.eqPartner = a;
                if (onEdge(i, a, b)) {
                    if (testIndex1Zero(j, a))
                        retire(a);
                    advance(a);
                    advance(j);
                    retire(j);
                    addLine(vj.newP, vb.newP);
                    advance(b);
                    relink(i, b);
                } else if (onEdge(j, b, i)) {
                    if (testIndex1Zero(j, a))
                        retire(a);
                    addLine(vj.newP, vi.newP);
                    advance(a);
                    advance(i);
                    addLine(vi.newP, va.newP);
                    retire(i);
                    relink(vi.prev, j);
                    // j goes on from i's point, as i above from j's.
                    advance(j);
                    vj.newP = vi.newP;
                    vj.oldP = vj.newP;
                    gridTouch(j);
                }
            } else if (onEdge(i, a, j) && onEdge(i, a, b)) {
                if (!vi.activeNext && !va.activeNext)
                    addLine(vj.newP, vb.newP);
            } else if (!(onEdge(j, b, i) && onEdge(j, b, a))) {
                if (onEdge(i, a, b) && onEdge(j, b, a))
                    addLine(vb.newP, va.newP);
                else if (onEdge(i, a, j) && onEdge(j, b, i))
                    addLine(vj.newP, vi.newP);
            } else if (!vj.activeNext && !vb.activeNext) {
                addLine(vi.newP, va.newP);
            }
        }
    }
    commitActive();
}

// Makes a second vertex for the edge of from, standing at the new point of at. The copy keeps the
// planes, slopes and number, so both parts of a split edge belong to the same roof face; all that
// concerns the current level starts afresh. Returns -1 when the capacity is used up, and the
// caller then leaves the edge whole.
int AecRoofCreate::Roof::moveContour(int at, int from)
{
    if (static_cast<int64_t>(v.size()) >= capV)
        return -1;
    AecRoofVertex w = v[static_cast<size_t>(from)];
    const AecRoofVertex& src = v[static_cast<size_t>(at)];
    w.point = src.newP;
    w.oldP = src.newP;
    w.newP = src.newP;
    w.active = true;
    w.activeNext = true;
    w.inAccount = true;
    w.collapse = 0;
    w.eqPartner = -1;
    w.splitHere = false;
    w.flatPartner = -1;
    w.refV = w.refNext = -1;
    w.crossMark = false;
    w.eventDirty = true;
    w.eventH = kNoEvent;
    w.eventSrc = -1;
    w.shifted = false;
    v.push_back(w);
    // The loops over act go by index and read the size each time, so this vertex is still visited
    // in the current scan; a range loop would be invalidated by the push.
    act.push_back(count() - 1);
    return count() - 1;
}

void AecRoofCreate::Roof::calcContourBetween()
{
    for (size_t ai_i = 0; ai_i < act.size(); ++ai_i) {
        const int i = act[ai_i];
        if (!v[static_cast<size_t>(i)].active || !accNearEdge(i))
            continue;
        for (int j = gridNextEdge(i, -1); j >= 0; j = gridNextEdge(i, j)) {
            const AecRoofVertex& vi = v[static_cast<size_t>(i)];
            const int b = vi.next;
            if (!vi.active || !v[static_cast<size_t>(j)].active || j == i)
                continue;
            const int c = v[static_cast<size_t>(j)].next, d = v[static_cast<size_t>(j)].prev;
            if (j == b || i == c || b == c)
                continue;
            if (!onEdge(i, b, j) || !onEdge(i, b, c))
                continue;
            const V3 u = v[static_cast<size_t>(b)].newP - vi.newP;
            const V3 w = v[static_cast<size_t>(c)].newP - v[static_cast<size_t>(j)].newP;
            // Edges in the same direction don't close an area between them, so only opposite ones
            // are split.
            if (!(dot(u, w) < 0.0))
                continue;
            addLine(v[static_cast<size_t>(j)].newP, v[static_cast<size_t>(c)].newP);
            advance(j);
            retire(j);
            advance(c);
            if (v[static_cast<size_t>(d)].activeNext && d != j) {
                // With i at 0, its end b at 10, j at 7 and c at 3, the piece from 7 to 3 closes as
                // a ridge. i then runs from 0 to 3 and on with c, and the new vertex at 7 takes
                // j's previous edge on to 10.
                const int nw = moveContour(j, i);
                if (nw >= 0) {
                    relink(d, nw);
                    relink(nw, b);
                    relink(i, c);
                    gridTouch(nw);
                }
            } else {
                relink(i, c);
            }
        }
    }
    commitActive();
}

void AecRoofCreate::Roof::swapEckNew(int i, int a)
{
    std::swap(v[static_cast<size_t>(i)].newP, v[static_cast<size_t>(a)].newP);
    std::swap(v[static_cast<size_t>(i)].activeNext, v[static_cast<size_t>(a)].activeNext);
    // The retirement flags were exchanged by hand, so both vertices are entered in the list that
    // commitActive goes through.
    retiredNow.push_back(i);
    retiredNow.push_back(a);
    gridTouch(i);
    gridTouch(a);
}

void AecRoofCreate::Roof::calcPlus()
{
    for (size_t ai_i = 0; ai_i < act.size(); ++ai_i) {
        const int i = act[ai_i];
        AecRoofVertex& vi = v[static_cast<size_t>(i)];
        if (!vi.active || vi.refV < 0)
            continue;
        // i stands on the edge from a to k, as calcContourPlus has noted.
        const int a = vi.refV, k = vi.refNext, m = vi.prev;
        if (!v[static_cast<size_t>(a)].active || !v[static_cast<size_t>(k)].active)
            continue;
        // k in turn stands on the edge from m to i, so the two edges overlap crosswise. The ends
        // are exchanged: m goes on to k and a to i, and the piece between i and k becomes a line.
        if (v[static_cast<size_t>(k)].refV == m && m != k) {
            v[static_cast<size_t>(k)].refV = -1;
            relink(m, k);
            relink(a, i);
            addLine(vi.newP, v[static_cast<size_t>(k)].newP);
            advance(k);
            advance(i);
        }
        // i stands on a's edge and a on i's. The two change places: their previous vertices are
        // exchanged, and so are their points, after the paths to the old points have been added.
        if (v[static_cast<size_t>(a)].refV == i) {
            vi.refV = -1;
            const int ap = v[static_cast<size_t>(a)].prev;
            relink(m, a);
            relink(ap, i);
            addLine(vi.newP, v[static_cast<size_t>(a)].newP);
            addPath(a);
            addPath(i);
            v[static_cast<size_t>(a)].oldP = vi.newP;
            vi.oldP = v[static_cast<size_t>(a)].newP;
            swapEckNew(i, a);
        }
    }
}

void AecRoofCreate::Roof::calcContourPlus()
{
    // Cleared here and again after calcPlus, so that no reference survives a change of the
    // contour. When a vertex stands on several edges the last one found counts.
    for (AecRoofVertex& vx : activeView())
        vx.refV = vx.refNext = -1;
    for (size_t ai_p = 0; ai_p < act.size(); ++ai_p) {
        const int p = act[ai_p];
        if (!v[static_cast<size_t>(p)].active)
            continue;
        const V3 pp = v[static_cast<size_t>(p)].newP;
        if (!accNear(pp, pp))
            continue;
        for (int q = gridNextPoint(pp, -1); q >= 0; q = gridNextPoint(pp, q)) {
            if (!v[static_cast<size_t>(q)].active)
                continue;
            const int a = v[static_cast<size_t>(q)].next;
            if (q == p || a == p || same(v[static_cast<size_t>(q)].newP, v[static_cast<size_t>(a)].newP))
                continue;
            if (onEdge(q, a, p)) {
                v[static_cast<size_t>(p)].refV = q;
                v[static_cast<size_t>(p)].refNext = a;
            }
        }
    }
    calcPlus();
    for (AecRoofVertex& vx : activeView())
        vx.refV = vx.refNext = -1;
    commitActive();
}

void AecRoofCreate::Roof::calcContourEq()
{
    for (size_t ai_i = 0; ai_i < act.size(); ++ai_i) {
        const int i = act[ai_i];
        if (!v[static_cast<size_t>(i)].active || !v[static_cast<size_t>(i)].inAccount)
            continue;
        const V3 pi = v[static_cast<size_t>(i)].newP;
        for (int j = gridNextPoint(pi, i); j >= 0; j = gridNextPoint(pi, j)) {
            if (!v[static_cast<size_t>(i)].active || !v[static_cast<size_t>(i)].activeNext)
                break;
            AecRoofVertex& vj = v[static_cast<size_t>(j)];
            if (!vj.active || !vj.activeNext || !vj.inAccount || !same(pi, vj.newP))
                continue;
            AecRoofVertex& vi = v[static_cast<size_t>(i)];
            if (vi.next == j || vi.prev == j)
                continue;
            vi.eqPartner = j;
            vj.eqPartner = i;
            advance(i);
            advance(j);
            // Two vertices that are not neighbours stand at one point. Exchanging their previous
            // vertices parts the contour there: from ip, i, ... and jp, j, ... come ip, j, ... and
            // jp, i, .... One ring becomes two, or two rings become one.
            const int ip = vi.prev, jp = vj.prev;
            relink(ip, j);
            relink(jp, i);
            // After the exchange a vertex can lie on the straight line between its new neighbours
            // and is then not needed.
            if (onEdge(vj.prev, vj.next, j))
                retire(j);
            if (onEdge(vi.prev, vi.next, i))
                retire(i);
        }
    }
    commitActive();
}

void AecRoofCreate::Roof::ifOneEdge()
{
    for (size_t ai_i = 0; ai_i < act.size(); ++ai_i) {
        const int i = act[ai_i];
        AecRoofVertex& vx = v[static_cast<size_t>(i)];
        if (!vx.active)
            continue;
        // A ring of one or two vertices has no area. The one vertex closes its path; with two, the
        // edge between them is the ridge, and the other vertex is then dealt with in its own turn.
        if (vx.next == i || vx.prev == i) {
            advance(i);
            retire(i);
        } else if (vx.next == vx.prev) {
            addPath(i);
            addLine(vx.newP, v[static_cast<size_t>(vx.next)].newP);
            advance(i);
            retire(i);
        }
    }
    commitActive();
}

// Splits an edge that a vertex of another part of the contour has reached. Vertices that already
// took part in a collapse or a meeting of this level are left out, apart from the ends made by a
// split.
void AecRoofCreate::Roof::calcContourPlusPlus()
{
    for (size_t ai_i = 0; ai_i < act.size(); ++ai_i) {
        const int i = act[ai_i];
        {
            const AecRoofVertex& vi = v[static_cast<size_t>(i)];
            if (!vi.active || !vi.activeNext || !vi.inAccount || vi.collapse != 0 || vi.eqPartner >= 0)
                continue;
        }
        const V3 pi = v[static_cast<size_t>(i)].newP;
        for (int j = gridNextPoint(pi, -1); j >= 0; j = gridNextPoint(pi, j)) {
            const AecRoofVertex& vi = v[static_cast<size_t>(i)];
            const AecRoofVertex& vj = v[static_cast<size_t>(j)];
            if (!vj.active || !vj.activeNext || j == i)
                continue;
            const int en = vj.next;
            const AecRoofVertex& ve = v[static_cast<size_t>(en)];
            // An end that a split of this level made may carry a further
            // split: two reflex vertices reaching one edge at one level.
            const bool jEq = vj.eqPartner >= 0 && !vj.splitHere;
            const bool eEq = ve.eqPartner >= 0 && !ve.splitHere;
            if (en == i || !ve.activeNext || vj.collapse != 0 || ve.collapse != 0 || jEq || eEq)
                continue;
            // Events within t of each other share one level, so a fast
            // vertex may stand off the edge that its own event reaches: it
            // splits the edge at that event, where its planes meet the edge's.
            const bool on = onEdge(j, en, i);
            const bool atEvent = !on && vi.eventSrc == j && vi.eventH < kNoEvent && insideSeg(vj.newP, ve.newP, vi.eventP);
            if (!on && !atEvent)
                continue;
            // A neighbour of i on the same line means that a whole edge lies along this one, and
            // that is no split at a single point.
            if (onLine(vj.newP, ve.newP, v[static_cast<size_t>(vi.next)].newP) ||
                onLine(vj.newP, ve.newP, v[static_cast<size_t>(vi.prev)].newP))
                continue;
            if (atEvent) {
                // Moved before the copy is made, because moveContour puts the new vertex at i's
                // new point.
                v[static_cast<size_t>(i)].newP = vi.eventP;
                gridTouch(i);
            }
            // The new vertex carries on the edge of j behind the split. The contour then runs j, i
            // and on along i's edge in one part, and from i's former previous vertex over the new
            // one to en in the other.
            const int nw = moveContour(i, j);
            if (nw < 0)
                break;
            advance(i);
            const int ip = v[static_cast<size_t>(i)].prev;
            relink(j, i);
            relink(ip, nw);
            relink(nw, en);
            // The partner marks keep later searches of this level from taking the two coincident
            // vertices for another meeting; splitHere still allows them to be ends of a further
            // split.
            v[static_cast<size_t>(nw)].eqPartner = i;
            v[static_cast<size_t>(i)].eqPartner = nw;
            v[static_cast<size_t>(nw)].splitHere = true;
            v[static_cast<size_t>(i)].splitHere = true;
            gridTouch(nw);
            // One split for each vertex and level, since i's neighbours are no longer those the
            // search started with.
            break;
        }
    }
    commitActive();
}

// Closes the level: the new points are the starting points of the next pass, the chosen slope
// becomes the current one, and all marks of this level are cleared. A vertex that changes its
// slope has to look for its event again.
void AecRoofCreate::Roof::setNewContour()
{
    for (AecRoofVertex& vx : activeView()) {
        vx.eqPartner = -1;
        vx.splitHere = false;
        vx.flatPartner = -1;
        vx.flat = false;
        vx.crossMark = false;
        if (!vx.active)
            continue;
        vx.point = vx.newP;
        if (vx.cur != vx.pend)
            vx.eventDirty = true;
        vx.cur = vx.pend;
        vx.collapse = 0;
        vx.levelChange = false;
    }
    lastLevel = level;
    prevLevel = level;
}

// The contour's edges at the level before any repair step changes it.
void AecRoofCreate::Roof::snapLevelContour()
{
    levelEdges.clear();
    for (const int i : act) {
        const AecRoofVertex& vx = v[static_cast<size_t>(i)];
        if (!vx.active || vx.next == i)
            continue;
        levelEdges.push_back({i, vx.next});
    }
}

// Where vertex i's two planes cross the level: a step may leave a vertex's
// new point where it met another while its planes already run elsewhere.
AecRoofV3 AecRoofCreate::Roof::levelPoint(int i) const
{
    const AecRoofVertex& vx = v[static_cast<size_t>(i)];
    const AecRoofPlane zp{0.0, 0.0, 1.0, -level, true};
    V3 out;
    // A vertex without two usable planes answers with the point it has.
    if (vx.prev == i || dependent(plane(vx.prev), plane(i), zp) || !solve3(plane(vx.prev), plane(i), zp, out))
        return vx.newP;
    out.z = level;
    return out;
}

// Where several events share a level, the steps may retire both ends of an
// edge that met its opposite there, each step seeing only its own event, and
// no step adds the edge itself. Every part of the level's contour that the
// repaired contour no longer runs along (in the same direction) has closed at
// this level: a ridge on its face, which the face needs as a boundary.
void AecRoofCreate::Roof::closeVanishedEdges()
{
    std::vector<std::pair<double, double>> kept;
    for (const LevelEdge& le : levelEdges) {
        // An edge with an end still on the contour goes on from there (or
        // was merged with its neighbour): only an edge retired at both ends
        // may have closed.
        if (v[static_cast<size_t>(le.from)].active || v[static_cast<size_t>(le.to)].active)
            continue;
        // Ends that met (an edge collapsed, its ends drawn onto their common
        // event) close nothing.
        if (same(v[static_cast<size_t>(le.from)].newP, v[static_cast<size_t>(le.to)].newP))
            continue;
        // The ridge runs between the points where the edge's ends were
        // retired, where their paths end: a step may have moved an end on
        // from where the level's contour had it (a fast vertex, drawn onto
        // its own event, by far more than the tolerance in plan).
        const V3 ea = v[static_cast<size_t>(le.from)].newP;
        const V3 eb = v[static_cast<size_t>(le.to)].newP;
        const V3 d = eb - ea;
        const double length = len(d);
        if (!(length > t))
            continue;
        const V3 u = d * (1.0 / length);
        kept.clear();
        const V3 lo{std::min(ea.x, eb.x), std::min(ea.y, eb.y), 0.0};
        const V3 hi{std::max(ea.x, eb.x), std::max(ea.y, eb.y), 0.0};
        // Looks for edges of the repaired contour that still run along this one. A cached grid
        // entry may be out of date, so both end points are tested against the line.
        for (int o = gridNext(lo, hi, -1); o >= 0; o = gridNext(lo, hi, o)) {
            const AecRoofVertex& vo = v[static_cast<size_t>(o)];
            if (!vo.active || vo.next == o)
                continue;
            const V3 q0 = levelPoint(o);
            const V3 q1 = levelPoint(vo.next);
            if (!onLine(ea, eb, q0) || !onLine(ea, eb, q1))
                continue;
            // The covered part as distances from ea, cut to the edge's length. An edge running the
            // other way gives s1 below s0 and is passed over, so it doesn't count as a
            // continuation.
            const double s0 = std::max(dot(q0 - ea, u), 0.0);
            const double s1 = std::min(dot(q1 - ea, u), length);
            if (s1 > s0)
                kept.push_back({s0, s1});
        }
        std::sort(kept.begin(), kept.end());
        double at = 0.0;
        for (const auto& k : kept) {
            if (k.first > at + t)
                addLevelLine(ea + u * at, ea + u * k.first);
            at = std::max(at, k.second);
        }
        if (length > at + t)
            addLevelLine(ea + u * at, eb);
    }
    levelEdges.clear();
}

// A line along the level, cut where a vertex of the level stands inside
// it: a face on either side turns there, and its chain goes on only from
// the end of a line.
void AecRoofCreate::Roof::addLevelLine(const V3& a, const V3& b)
{
    std::vector<double> cuts;
    const V3 d = b - a;
    const double l2 = dot(d, d);
    if (!(l2 > 0.0))
        return;
    const V3 lo{std::min(a.x, b.x), std::min(a.y, b.y), 0.0};
    const V3 hi{std::max(a.x, b.x), std::max(a.y, b.y), 0.0};
    for (int o = gridNext(lo, hi, -1); o >= 0; o = gridNext(lo, hi, o)) {
        const AecRoofVertex& vo = v[static_cast<size_t>(o)];
        const V3* ends[] = {&vo.newP, &v[static_cast<size_t>(vo.next)].newP};
        for (const V3* p : ends)
            if (insideSeg(a, b, *p))
                cuts.push_back(dot(*p - a, d) / l2);
    }
    // The cuts are found in the order of the edges, so they are sorted to run from a to b. Equal
    // cuts fall together in the test for same points below.
    std::sort(cuts.begin(), cuts.end());
    V3 from = a;
    for (const double c : cuts) {
        const V3 to = a + d * c;
        if (!same(from, to)) {
            addLine(from, to);
            from = to;
        }
    }
    addLine(from, b);
}

// ---------------------------------------------------------------- faces

void AecRoofCreate::Roof::Line3OnPlane(const AecRoofPlane& pl, std::vector<int>& marked)
{
    marked.clear();
    const V3 n = normal(pl);
    // The plane's value at a point is the distance times the normal's length, so the tolerance is
    // scaled in the same way.
    const double tol = t * len(n);
    for (size_t k = 0; k < lines.size(); ++k) {
        const AecRoofLine& l = lines[k];
        if (std::fabs(dot(n, l.s) + pl.d) < tol && std::fabs(dot(n, l.e) + pl.d) < tol)
            marked.push_back(static_cast<int>(k));
    }
}

// Files each line under the cells of both its ends, for the chaining of the faces. It sets a new
// origin in gx0 and gy0, which the contour's grid uses too, so it may run only when the sweep is
// over.
void AecRoofCreate::Roof::lineGridBuild()
{
    lineGrid.clear();
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const AecRoofLine& l : lines)
        for (const V3* p : {&l.s, &l.e}) {
            x0 = std::min(x0, p->x);
            y0 = std::min(y0, p->y);
            x1 = std::max(x1, p->x);
            y1 = std::max(y1, p->y);
        }
    if (lines.empty())
        return;
    const double diag = std::hypot(x1 - x0, y1 - y0);
    lcell = std::max(diag / std::sqrt(static_cast<double>(lines.size()) + 1.0), 4.0 * t);
    gx0 = x0;
    gy0 = y0;
    for (size_t k = 0; k < lines.size(); ++k)
        for (const V3* p : {&lines[k].s, &lines[k].e})
            lineGrid[cellKey(cellOf(p->x, gx0, lcell), cellOf(p->y, gy0, lcell))].push_back(static_cast<int>(k));
}

namespace {

// The turning angle of p -> q -> r seen from the side n points to.
double turnAngle(const V3& p, const V3& q, const V3& r, const V3& n, double e)
{
    // Gives the angle between the way back and the way on, measured on the left: a left turn by 90
    // degrees gives pi/2, straight on gives pi, a right turn by 90 degrees 3 pi/2. The arc sine
    // alone can't tell sharp turns from slight ones, so the sign of the dot product decides.
    const V3 u = q - p, w = r - q;
    const V3 c = cross(u, w);
    const double lu = len(u), lw = len(w);
    double s = std::asin(std::clamp(len(c) / lu / lw, -1.0, 1.0));
    const double uw = dot(u, w);
    // Going straight back gets the largest value, so any other way is preferred.
    if (uw < 0.0 && std::fabs(s) < e)
        return kTwoPi;
    if (uw > 0.0)
        return dot(c, n) > 0.0 ? kPi - s : kPi + s;
    return dot(c, n) > 0.0 ? s : kTwoPi - s;
}

} // namespace

// Walks round the face from its base line: at each point it takes the line in the plane with the
// smallest turning angle, the sharpest left turn, until it is back at the start of the base. This
// keeps to the smallest face beside the base when several lie in one plane. False means that the
// chain does not close.
bool AecRoofCreate::Roof::createPol(int i, int k, const std::vector<int>& marked)
{
    const AecRoofSlope& s = v[static_cast<size_t>(i)].sl[static_cast<size_t>(k)];
    const V3 n = normal(s.face);
    const double tol = t * len(n);
    auto inPlane = [&](const AecRoofLine& l) {
        return std::fabs(dot(n, l.s) + s.face.d) < tol && std::fabs(dot(n, l.e) + s.face.d) < tol;
    };
    std::vector<V3> pts{s.baseStart, s.baseEnd};
    std::vector<char> usedLine(lines.size(), 0);
    std::vector<int> cand;
    V3 prevP = s.baseStart, curP = s.baseEnd;
    // A line is used once at most, so a chain can't be longer than the number of lines.
    const size_t bound = plain ? marked.size() : lines.size();
    for (size_t step = 0; step <= bound; ++step) {
        cand.clear();
        if (plain) {
            cand = marked;
        } else {
            const int64_t cx = cellOf(curP.x, gx0, lcell), cy = cellOf(curP.y, gy0, lcell);
            for (int64_t x = cx - 1; x <= cx + 1; ++x)
                for (int64_t y = cy - 1; y <= cy + 1; ++y) {
                    const auto it = lineGrid.find(cellKey(x, y));
                    if (it != lineGrid.end())
                        cand.insert(cand.end(), it->second.begin(), it->second.end());
                }
            std::sort(cand.begin(), cand.end());
            cand.erase(std::unique(cand.begin(), cand.end()), cand.end());
        }
        int best = -1;
        double bestA = 0.0, bestLen = 0.0;
        V3 bestR;
        for (int li : cand) {
            if (usedLine[static_cast<size_t>(li)])
                continue;
            const AecRoofLine& l = lines[static_cast<size_t>(li)];
            if (!plain && !inPlane(l))
                continue;
            // The base is where the chain began; taking it again would lead straight back along
            // it.
            if ((same(l.s, s.baseStart) && same(l.e, s.baseEnd)) || (same(l.e, s.baseStart) && same(l.s, s.baseEnd)))
                continue;
            V3 r;
            if (same(l.s, curP))
                r = l.e;
            else if (same(l.e, curP))
                r = l.s;
            else
                continue;
            if (same(r, prevP))
                continue;
            const double ang = turnAngle(prevP, curP, r, n, e);
            const double ln = len2d(r - curP);
            // At equal angles the shorter line wins, so a line over two pieces does not skip the
            // point between them. bestA stays unchanged on a tie, or a run of small differences
            // could add up to more than e.
            if (best < 0 || ang < bestA - e || (std::fabs(ang - bestA) <= e && ln < bestLen)) {
                if (best < 0 || ang < bestA - e)
                    bestA = ang;
                best = li;
                bestLen = ln;
                bestR = r;
            }
        }
        if (best < 0)
            return false;
        usedLine[static_cast<size_t>(best)] = 1;
        if (same(bestR, s.baseStart)) {
            storeFace(i, k, pts);
            return true;
        }
        // The limit stops this face, and the error set here also ends the loops of createPolygons.
        if (pts.size() >= static_cast<size_t>(kAecRoofMaxFacePoints)) {
            error = kAecRoofErrFacePoints;
            return false;
        }
        pts.push_back(bestR);
        prevP = curP;
        curP = bestR;
    }
    return false;
}

// Keeps a face unless the same one is there already, which happens when both parts of a split edge
// lead to it. The sum over the points is the same wherever the chain began, so it finds likely
// twins; each is then compared point by point.
void AecRoofCreate::Roof::storeFace(int i, int k, const std::vector<V3>& pts)
{
    if (static_cast<int64_t>(faces.size()) >= capF)
        return;
    V3 sig;
    const size_t np = pts.size();
    for (size_t q = 0; q < np; ++q) {
        if (same(pts[q], pts[(q + 1) % np]))
            continue;
        sig.x += std::copysign(std::sqrt(std::fabs(pts[q].x)), pts[q].x);
        sig.y += std::copysign(std::sqrt(std::fabs(pts[q].y)), pts[q].y);
        sig.z += std::copysign(std::sqrt(std::fabs(pts[q].z)), pts[q].z);
    }
    const double c = 4.0 * t;
    const int64_t sx = planCell(sig.x, c), sy = planCell(sig.y, c);
    std::vector<int> near;
    for (int64_t x = sx - 1; x <= sx + 1; ++x)
        for (int64_t y = sy - 1; y <= sy + 1; ++y) {
            const auto it = faceSigs.find(pointKey(x, y));
            if (it != faceSigs.end())
                near.insert(near.end(), it->second.begin(), it->second.end());
        }
    for (const int fi : near) {
        const AecRoofFace& f = faces[static_cast<size_t>(fi)];
        if (!same(f.sig, sig) || f.points.size() != np)
            continue;
        // Equal signatures: the same face only when its points are too.
        bool all = true;
        for (const V3& p : pts) {
            bool found = false;
            for (const _RoofPoint& q : f.points)
                if (same(p, V3{q.x, q.y, q.z})) {
                    found = true;
                    break;
                }
            if (!found) {
                all = false;
                break;
            }
        }
        if (all)
            return;
    }
    const AecRoofVertex& vx = v[static_cast<size_t>(i)];
    const AecRoofPlane& pl = vx.sl[static_cast<size_t>(k)].face;
    const bool vertical = std::fabs(pl.c) < e * len(normal(pl));
    AecRoofFace f;
    f.number = vx.number;
    // For an edge with a wall in front, slope 1 of the record is slope 0 of the input, and the
    // wall itself gets -1.
    f.slope = vx.shifted ? k - 1 : k;
    if (vx.shifted && k == 0) {
        f.type = kAecRoofTypeWall;
        f.vertical = 1;
    } else if (vertical) {
        f.type = kAecRoofTypeGable;
        f.vertical = 1;
    }
    f.sig = sig;
    f.points.reserve(np);
    for (const V3& p : pts)
        f.points.push_back({p.x, p.y, p.z});
    if (f.type != kAecRoofTypeRoof) {
        const V3& bs = vx.sl[static_cast<size_t>(k)].baseStart;
        const V3& be = vx.sl[static_cast<size_t>(k)].baseEnd;
        // A wall marks its base line and the upright lines at its ends, a gable only the upright
        // ones. The base of a gable stays a roof line.
        for (AecRoofLine& l : lines) {
            const bool base = (same(l.s, bs) && same(l.e, be)) || (same(l.s, be) && same(l.e, bs));
            const V3 d = l.e - l.s;
            const bool vline = len2d(d) < e * len(d);
            const bool atEnd = same(l.s, bs) || same(l.e, bs) || same(l.s, be) || same(l.e, be);
            if (f.type == kAecRoofTypeWall && (base || (vline && atEnd)))
                l.type = kAecRoofTypeWall;
            else if (f.type == kAecRoofTypeGable && vline && atEnd)
                l.type = kAecRoofTypeGable;
        }
    }
    faceSigs[pointKey(sx, sy)].push_back(static_cast<int>(faces.size()));
    faces.push_back(std::move(f));
}

void AecRoofCreate::Roof::createPolygons()
{
    if (!plain)
        lineGridBuild();
    std::vector<int> marked;
    // Goes over every vertex, also those long retired, and over every slope that was reached: the
    // faces belong to the edges of all levels, not to the final contour. Stops at the first face
    // with too many points.
    for (int i = 0; i < count() && error != kAecRoofErrFacePoints; ++i) {
        const AecRoofVertex& vx = v[static_cast<size_t>(i)];
        for (size_t k = 0; k < vx.sl.size() && error != kAecRoofErrFacePoints; ++k) {
            const AecRoofSlope& s = vx.sl[k];
            if (!s.used || !s.face.set || !s.baseSet)
                continue;
            if (plain) {
                Line3OnPlane(s.face, marked);
                if (marked.size() < 3)
                    continue;
            }
            createPol(i, static_cast<int>(k), marked);
        }
    }
}

// ---------------------------------------------------------------- driver

void AecRoofCreate::Roof::mirrorResults()
{
    // z becomes 2 mirrorH - z, the same reflection that mirrorVertex applied to the heights. The
    // plan is not changed.
    const double h2 = 2.0 * mirrorH;
    for (AecRoofLine& l : lines) {
        l.s.z = h2 - l.s.z;
        l.e.z = h2 - l.e.z;
    }
    for (AecRoofFace& f : faces)
        for (_RoofPoint& p : f.points)
            p.z = h2 - p.z;
}

// Runs the whole calculation. 0 means that memory ran out; 1 says that it came to its end, and
// error can still be set.
int AecRoofCreate::Roof::Run()
{
    if (!getMemory())
        return 0;
    try {
        initRoof();
        delDoubleVertex();
        mirrored = kind == 1;
        // A downward roof is turned over first, and its results are turned back at the very end.
        if (mirrored)
            CalcMirrorHeight();
        else
            CorrectHeight();
        identEck();
        // Has to come before the first planes, which need to know the inward side.
        calcAreaKontur();
        calcEck0();
        // The grid's cells: the footprint's extent over the square root of
        // its vertex count, so a cell holds a few edges.
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (const V3& p : foot) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        gx0 = x0;
        gy0 = y0;
        gcell = std::max(std::hypot(x1 - x0, y1 - y0) / std::sqrt(static_cast<double>(foot.size())), 4.0 * t);
        collectActive();
        calcPlainS();
        int64_t slopes = 0;
        for (const AecRoofVertex& vx : v)
            slopes += static_cast<int64_t>(vx.angle.size());
        // Bounds the sweep whatever the contour does: four edges with one slope each allow 41
        // passes. Normally it ends when no active vertex is left.
        const int64_t passes = 10 * slopes + 1;
        bool work = true;
        for (int64_t pass = 0; pass < passes && work; ++pass) {
            collectActive();
            setVertexInAccount();
            if (planesStale)
                calcPlainS();
            calcFlatRoof();
            calcCurrH();
            calcIntrPunkts();
            // After a slope change the next pass works out the planes of the new slopes, once
            // setNewContour has switched to them.
            planesStale = changeHere;
            // Vertices dropped while the level was being found must not look as if they went on to
            // the next.
            for (AecRoofVertex& vx : activeView())
                vx.activeNext = vx.active;
            // The grid and the snapshot need the points of the new level, so they follow
            // calcIntrPunkts and come before every repair step.
            gridBuild();
            snapLevelContour();
            if (changeHere)
                calcMultiDef();
            calcTriang();
            calcTriang_3();
            calcContour_0();
            calcContour();
            calcContourEq();
            ifOneEdge();
            calcContourPlusPlus();
            // Before setNewContour, because it compares with planes and points of the level that
            // is ending.
            closeVanishedEdges();
            setNewContour();
            work = false;
            for (const AecRoofVertex& vx : activeView())
                work = work || vx.active;
        }
        createPolygons();
        if (mirrored)
            mirrorResults();
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

// Whether the faces' plan areas add up to the footprint's: every part of the
// footprint lies under one face (walls and gables stand upright and add
// nothing). Each face's area is exact to rounding; the sum is held to a
// millionth of the footprint with a floor for footprints without area.
bool AecRoofCreate::Roof::Covered() const
{
    double sum = 0.0;
    double extent = 0.0;
    for (const AecRoofFace& f : faces) {
        double twice = 0.0;
        const size_t n = f.points.size();
        for (size_t k = 0; k < n; ++k) {
            const _RoofPoint& p = f.points[k];
            const _RoofPoint& q = f.points[(k + 1) % n];
            // Twice the signed plan area, edge by edge. The absolute value is taken for each whole
            // face, so the direction in which a face runs doesn't matter, and an upright face adds
            // nothing.
            twice += p.x * q.y - q.x * p.y;
            extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
        }
        sum += std::fabs(twice) / 2.0;
    }
    double twice = 0.0;
    const size_t n = foot.size();
    for (size_t k = 0; k < n; ++k) {
        const V3& p = foot[k];
        const V3& q = foot[(k + 1) % n];
        twice += p.x * q.y - q.x * p.y;
        extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
    }
    const double need = std::fabs(twice) / 2.0;
    // For a footprint of 10 by 20 at the origin need is 200, so the sum may be off by about
    // 0.0002.
    return std::fabs(sum - need) <= 1e-6 * need + 1e-9 * extent * extent;
}

_Line3DRoof AecRoofCreate::Roof::OutLine(const AecRoofLine& line) const
{
    _Line3DRoof out{};
    out.start = {line.s.x, line.s.y, line.s.z};
    out.end = {line.e.x, line.e.y, line.e.z};
    return out;
}

_PlateRoof AecRoofCreate::Roof::OutPlate(AecRoofFace& face) const
{
    _PlateRoof out{};
    // Points into the face's own memory: the plate can be read only as long as that face lives and
    // its points don't change.
    out.points = face.points.data();
    // The index of the last point and not the count: 3 for a face with four corners.
    out.n = static_cast<int32_t>(face.points.size()) - 1;
    out.number = face.number;
    out.slope = face.slope;
    out.vertical = face.vertical;
    return out;
}
