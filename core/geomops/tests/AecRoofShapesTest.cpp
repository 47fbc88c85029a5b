// The roof generator against roofs worked out by hand: hips, a square's apex,
// gables, a mansard, a deck, edges at two slopes, eaves at two heights, an
// L's valley, a U whose base splits the contour and a mirrored hip. Every
// expected point comes from the footprint's geometry, derived in the comments
// beside the builders; every footprint also meets the checker's invariants
// and gives the same faces from another start vertex, the other way round
// and with plain passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/geomops/tests/AecRoofCheck.h"

namespace {

using roofcheck::Face;
using roofcheck::Footprint;
using roofcheck::kAny;
using roofcheck::Line;
using roofcheck::P;
using roofcheck::Feed;
using roofcheck::Slope;
using roofcheck::deg;

struct Expected {
    std::vector<Face> faces; // what GetRoofPlate hands out with include vertical 1
    std::vector<Line> lines; // what GetRoofLine hands out with include vertical 1
    bool linesWhole = true;  // false: the lines named must be among those handed out
    std::vector<Line> notLines;     // lines that must not be handed out
    std::vector<Face> walls;        // the stored type-1 faces
    std::vector<Line> storedLines;  // lines that must be among the stored ones, with their types
};

struct ShapeCase {
    std::string name;
    std::string proves;
    Footprint footprint;
    Expected expected;
    int anyNumberSlope = -1; // faces of this slope index may carry any edge's number
    std::vector<int> sharedNumbers{}; // collinear edges: their one face may carry either number
};

Face face(int number, int slope, std::vector<P> pts, int vertical = 0)
{
    Face f;
    f.points = std::move(pts);
    f.number = number;
    f.slope = slope;
    f.vertical = vertical;
    f.type = vertical ? kAecRoofTypeGable : kAecRoofTypeRoof;
    return f;
}

Line line(P a, P b, int type = kAecRoofTypeRoof) { return Line{a, b, type}; }

// The rectangle [x0, x0 + L] x [y0, y0 + W] counter-clockwise from (x0, y0),
// every vertex with the slopes given (edges 0, 2 long; 1, 3 short).
Footprint rectangle(double L, double W, const std::vector<Slope>& longEdges, const std::vector<Slope>& shortEdges)
{
    return {{0, 0, longEdges}, {L, 0, shortEdges}, {L, W, longEdges}, {0, W, shortEdges}};
}

// A rectangle's roof with its long edges at a and its short edges at b, both
// rising from height h on the rectangle [x0, x0 + L] x [y0, y0 + W], L >= W.
// The long planes z = h + tan a * (distance from a long edge) meet above the
// middle line y = y0 + W/2 at R = h + (W/2) tan a: the ridge. A corner's hip
// is where a long and a short plane meet: tan a * dy = tan b * dx, so it
// reaches the ridge height at dx = (W/2) tan a / tan b from the short edge;
// a vertical short edge (a gable) has dx = 0: the ridge runs the whole length
// and the short faces stand upright under it.
struct RectRoof {
    std::vector<Face> faces;
    std::vector<Line> lines;
};

RectRoof rectangleRoof(double x0, double y0, double L, double W, double a, double b, double h, int slope,
    bool eaves = true)
{
    const double m = W / 2.0;
    const bool gable = roofcheck::vertical(b);
    const double dx = gable ? 0.0 : m * std::tan(a) / std::tan(b);
    const double R = h + m * std::tan(a);
    const P p0{x0, y0, h}, p1{x0 + L, y0, h}, p2{x0 + L, y0 + W, h}, p3{x0, y0 + W, h};
    const P r0{x0 + dx, y0 + m, R}, r1{x0 + L - dx, y0 + m, R};
    RectRoof roof;
    roof.faces = {face(0, slope, {p0, p1, r1, r0}), face(1, slope, {p1, p2, r1}, gable ? 1 : 0),
        face(2, slope, {p2, p3, r0, r1}), face(3, slope, {p3, p0, r0}, gable ? 1 : 0)};
    if (eaves)
        roof.lines = {line(p0, p1), line(p1, p2), line(p2, p3), line(p3, p0)};
    roof.lines.insert(roof.lines.end(), {line(p0, r0), line(p1, r1), line(p2, r1), line(p3, r0)});
    if (!roofcheck::same(r0, r1))
        roof.lines.push_back(line(r0, r1));
    return roof;
}

// The band of a rectangle L x W between its eave at h and the level h1 that
// its edges, all at slope a, reach at the inward distance e = (h1 - h) / tan a:
// four trapezoids from the footprint to the rectangle shrunk by e.
RectRoof lowerBand(double L, double W, double a, double h, double h1)
{
    const double e = (h1 - h) / std::tan(a);
    const P p0{0, 0, h}, p1{L, 0, h}, p2{L, W, h}, p3{0, W, h};
    const P q0{e, e, h1}, q1{L - e, e, h1}, q2{L - e, W - e, h1}, q3{e, W - e, h1};
    RectRoof band;
    band.faces = {face(0, 0, {p0, p1, q1, q0}), face(1, 0, {p1, p2, q2, q1}), face(2, 0, {p2, p3, q3, q2}),
        face(3, 0, {p3, p0, q0, q3})};
    band.lines = {line(p0, p1), line(p1, p2), line(p2, p3), line(p3, p0), line(p0, q0), line(p1, q1),
        line(p2, q2), line(p3, q3), line(q0, q1), line(q1, q2), line(q2, q3), line(q3, q0)};
    return band;
}

ShapeCase rectangleCase(const std::string& name, const std::string& proves, double L, double W, double a,
    double b, double h)
{
    RectRoof r = rectangleRoof(0, 0, L, W, a, b, h, 0);
    return {name, proves, rectangle(L, W, {{a, h}}, {{b, h}}), {r.faces, r.lines, true, {}, {}, {}}};
}

// Mansard: every edge at a0 from h, then a1 from h1. Below h1 the band of
// lowerBand; above, the hip roof of rectangleRoof over the rectangle shrunk
// by e = (h1 - h) / tan a0, rising from h1 at a1 (slope index 1).
ShapeCase mansardCase(const std::string& name, double L, double W, double a0, double a1, double h, double h1)
{
    RectRoof band = lowerBand(L, W, a0, h, h1);
    const double e = (h1 - h) / std::tan(a0);
    RectRoof top = rectangleRoof(e, e, L - 2 * e, W - 2 * e, a1, a1, h1, 1, false);
    ShapeCase c{name, "two pitches: the hip of the upper slope stands over the rectangle shrunk by (h1 - h) / tan a0",
        rectangle(L, W, {{a0, h}, {a1, h1}}, {{a0, h}, {a1, h1}}), {}};
    c.expected.faces = band.faces;
    c.expected.faces.insert(c.expected.faces.end(), top.faces.begin(), top.faces.end());
    c.expected.lines = band.lines;
    c.expected.lines.insert(c.expected.lines.end(), top.lines.begin(), top.lines.end());
    return c;
}

// Deck: every edge at a from h, flat from h1: the band below h1 and the
// shrunk rectangle flat at h1 (whichever edge's number it carries).
ShapeCase deckCase(const std::string& name, double L, double W, double a, double h, double h1)
{
    RectRoof band = lowerBand(L, W, a, h, h1);
    const double e = (h1 - h) / std::tan(a);
    ShapeCase c{name, "a flat slope at h1 closes the roof with the shrunk rectangle, flat",
        rectangle(L, W, {{a, h}, {0.0, h1}}, {{a, h}, {0.0, h1}}), {}, 1};
    c.expected.faces = band.faces;
    c.expected.faces.push_back(face(kAny, 1, {{e, e, h1}, {L - e, e, h1}, {L - e, W - e, h1}, {e, W - e, h1}}));
    c.expected.lines = band.lines;
    return c;
}

// Eaves at two heights: the long edges at a from h, the short ones at a from
// h2 > h. Between h and h2 the short edges stand as vertical walls while the
// long planes close in by d = (h2 - h) / tan a; from h2 on, the hip roof of
// the rectangle L x (W - 2d): ridge at h2 + (W/2 - d) tan a between
// (W/2 - d, W/2) and (L - W/2 + d, W/2). The long faces therefore turn at
// the wall tops (x = 0 and L, y = d or W - d, z = h2).
ShapeCase raisedEavesCase(double L, double W, double a, double h, double h2)
{
    const double d = (h2 - h) / std::tan(a);
    const double m2 = W / 2.0 - d;
    const double R = h2 + m2 * std::tan(a);
    const P p0{0, 0, h}, p1{L, 0, h}, p2{L, W, h}, p3{0, W, h};
    const P w0{0, d, h2}, w1{L, d, h2}, w2{L, W - d, h2}, w3{0, W - d, h2};
    const P r0{m2, W / 2, R}, r1{L - m2, W / 2, R};
    ShapeCase c{"EavesAtTwoHeights", "a raised eave stands on a type-1 wall; the iterators never hand walls out",
        rectangle(L, W, {{a, h}}, {{a, h2}}), {}};
    c.expected.faces = {face(0, 0, {p0, p1, w1, r1, r0, w0}), face(1, 0, {w1, w2, r1}),
        face(2, 0, {p2, p3, w3, r0, r1, w2}), face(3, 0, {w3, w0, r0})};
    c.expected.linesWhole = false;
    c.expected.lines = {line(p0, p1), line(p2, p3), line(w1, w2), line(w3, w0), line(w0, r0), line(w1, r1),
        line(w2, r1), line(w3, r0), line(r0, r1)};
    c.expected.notLines = {line(p1, p2), line(p3, p0)};
    Face wall1 = face(1, kAny, {p1, p2, w2, w1});
    Face wall3 = face(3, kAny, {p3, p0, w0, w3});
    wall1.type = wall3.type = kAecRoofTypeWall;
    wall1.vertical = wall3.vertical = 1;
    c.expected.walls = {wall1, wall3};
    c.expected.storedLines = {line(p1, p2, kAecRoofTypeWall), line(p3, p0, kAecRoofTypeWall)};
    return c;
}

// L-shape at 45 degrees from h (z = h + distance to the face's edge): arms
// [0, 12] x [0, 4] and [0, 6] x [0, 10], inner corner (6, 4). The valley
// bisects the planes of y = 4 and x = 6: 4 - y = 6 - x; it meets the
// horizontal arm's ridge y = 2 at (4, 2), height h + 2. From there the
// bottom plane (distance y) and the inner plane (6 - x) meet along
// y = 6 - x up to (3, 3), height h + 3, where the hip of (0, 0) arrives and
// the vertical arm's ridge x = 3 starts; it ends at (3, 7) under the hips of
// (6, 10) and (0, 10). The right end's hips meet at (10, 2).
ShapeCase lShapeCase(double h)
{
    auto q = [h](double x, double y, double dist) { return P{x, y, h + dist}; };
    ShapeCase c{"LShapeValley", "a reflex corner gives a valley that ends at (4, 2, h + 2) on the ridge",
        {{0, 0, {{deg(45), h}}}, {12, 0, {{deg(45), h}}}, {12, 4, {{deg(45), h}}}, {6, 4, {{deg(45), h}}},
            {6, 10, {{deg(45), h}}}, {0, 10, {{deg(45), h}}}},
        {}};
    const P a0 = q(0, 0, 0), a1 = q(12, 0, 0), a2 = q(12, 4, 0), a3 = q(6, 4, 0), a4 = q(6, 10, 0),
            a5 = q(0, 10, 0);
    const P v = q(4, 2, 2), s = q(3, 3, 3), t = q(3, 7, 3), e = q(10, 2, 2);
    c.expected.faces = {face(0, 0, {a0, a1, e, v, s}), face(1, 0, {a1, a2, e}), face(2, 0, {a2, a3, v, e}),
        face(3, 0, {a3, a4, t, s, v}), face(4, 0, {a4, a5, t}), face(5, 0, {a5, a0, s, t})};
    c.expected.lines = {line(a0, a1), line(a1, a2), line(a2, a3), line(a3, a4), line(a4, a5), line(a5, a0),
        line(a0, s), line(a1, e), line(a2, e), line(a4, t), line(a5, t), line(a3, v), line(v, s), line(v, e),
        line(s, t)};
    return c;
}

// U-shape at 45 degrees from h: arms [0, 6] x [0, 10] and [10, 16] x [0, 10]
// joined by a base [6, 10] x [0, 2], thinner than the arms. The valleys of
// (10, 2) and (6, 2) bisect the base's top edge and the arms' inner edges and
// reach (11, 1) and (5, 1) at h + 1, where the base, 2 wide, has closed: the
// bottom plane and the base's top plane meet along y = 1 from x = 5 to 11
// and the contour splits into the rectangles [1, 5] x [1, 9] and
// [11, 15] x [1, 9]. Each of those is a 4 x 8 hip from h + 1: ridges at
// h + 3 on x = 3 and x = 13, from y = 3 to 7; the arms' corner hips run
// straight on to the ridge ends.
ShapeCase uShapeCase(double h)
{
    auto q = [h](double x, double y, double dist) { return P{x, y, h + dist}; };
    std::vector<Slope> s{{deg(45), h}};
    ShapeCase c{"UShapeSplit", "a base thinner than the arms closes first and splits the contour in two",
        {{0, 0, s}, {16, 0, s}, {16, 10, s}, {10, 10, s}, {10, 2, s}, {6, 2, s}, {6, 10, s}, {0, 10, s}}, {}};
    const P u0 = q(0, 0, 0), u1 = q(16, 0, 0), u2 = q(16, 10, 0), u3 = q(10, 10, 0), u4 = q(10, 2, 0),
            u5 = q(6, 2, 0), u6 = q(6, 10, 0), u7 = q(0, 10, 0);
    const P k1 = q(11, 1, 1), k2 = q(5, 1, 1);
    const P r1 = q(13, 3, 3), r2 = q(13, 7, 3), l1 = q(3, 3, 3), l2 = q(3, 7, 3);
    c.expected.faces = {face(0, 0, {u0, u1, r1, k1, k2, l1}), face(1, 0, {u1, u2, r2, r1}),
        face(2, 0, {u2, u3, r2}), face(3, 0, {u3, u4, k1, r1, r2}), face(4, 0, {u4, u5, k2, k1}),
        face(5, 0, {u5, u6, l2, l1, k2}), face(6, 0, {u6, u7, l2}), face(7, 0, {u7, u0, l1, l2})};
    c.expected.lines = {line(u0, u1), line(u1, u2), line(u2, u3), line(u3, u4), line(u4, u5), line(u5, u6),
        line(u6, u7), line(u7, u0), line(u0, l1), line(u1, r1), line(u2, r2), line(u3, r2), line(u6, l2),
        line(u7, l2), line(u4, k1), line(u5, k2), line(k1, k2), line(k1, r1), line(k2, l1), line(r1, r2),
        line(l1, l2)};
    return c;
}

// A regular n-gon of circumradius r about the origin at slope a from h:
// every plane reaches the centre at the apothem r cos(pi / n), so the n
// vertex paths meet in one apex (0, 0, h + r cos(pi / n) tan a) and the faces
// are the n triangles from each edge to it.
ShapeCase regularCase(const std::string& name, int n, double r, double a, double h)
{
    ShapeCase c{name, "a regular polygon's vertex events meet in one apex above its centre", {}, {}};
    std::vector<P> pts;
    for (int k = 0; k < n; ++k) {
        double t = 2.0 * roofcheck::kPi * k / n;
        pts.push_back({r * std::cos(t), r * std::sin(t), h});
        c.footprint.push_back({pts.back().x, pts.back().y, {{a, h}}});
    }
    const P apex{0, 0, h + r * std::cos(roofcheck::kPi / n) * std::tan(a)};
    for (int k = 0; k < n; ++k) {
        const P& p = pts[static_cast<size_t>(k)];
        const P& q = pts[static_cast<size_t>((k + 1) % n)];
        c.expected.faces.push_back(face(k, 0, {p, q, apex}));
        c.expected.lines.push_back(line(p, q));
        c.expected.lines.push_back(line(p, apex));
    }
    return c;
}

// Half hip: a 12 x 6 rectangle at 40 degrees from 2 whose left short edge is
// a gable and whose right one is hipped. The long planes meet at
// R = 2 + 3 tan 40 on y = 3; the ridge runs from the gable (0, 3, R) to the
// hip's apex (12 - 3, 3, R), where the right hips (dx = 3 at equal slopes)
// end; the gable's upright triangle stands under the ridge's left end.
ShapeCase halfHipCase()
{
    const double a = deg(40);
    const double h = 2.0;
    const double R = h + 3.0 * std::tan(a);
    const P p0{0, 0, h}, p1{12, 0, h}, p2{12, 6, h}, p3{0, 6, h};
    const P g{0, 3, R}, r{9, 3, R};
    ShapeCase c{"HalfHip", "a gable at one end and a hip at the other: the ridge runs from the gable to the hip",
        {{0, 0, {{a, h}}}, {12, 0, {{a, h}}}, {12, 6, {{a, h}}}, {0, 6, {{deg(90), h}}}}, {}};
    c.expected.faces = {face(0, 0, {p0, p1, r, g}), face(1, 0, {p1, p2, r}), face(2, 0, {p2, p3, g, r}),
        face(3, 0, {p3, p0, g}, 1)};
    c.expected.lines = {line(p0, p1), line(p1, p2), line(p2, p3), line(p3, p0), line(p0, g), line(p3, g),
        line(p1, r), line(p2, r), line(g, r)};
    return c;
}

// A house drawn in millimetres far from the origin: 10,000 x 6,000 at 30
// degrees from 2,500, its corner at (250,000, 120,000). The hip of
// rectangleRoof, shifted: ridge 4,000 long at 2,500 + 3,000 tan 30.
ShapeCase millimetreCase()
{
    const double a = deg(30);
    const double x0 = 250000.0, y0 = 120000.0;
    RectRoof r = rectangleRoof(x0, y0, 10000, 6000, a, a, 2500, 0);
    std::vector<Slope> s{{a, 2500}};
    return {"HipInMillimetresAwayFromOrigin", "tolerances hold for a plan in millimetres far from the origin",
        {{x0, y0, s}, {x0 + 10000, y0, s}, {x0 + 10000, y0 + 6000, s}, {x0, y0 + 6000, s}},
        {r.faces, r.lines, true, {}, {}, {}}};
}

// A 10 x 6 hip at 30 degrees from 1 whose first long edge carries a
// straight vertex at (4, 0): the vertex drops out, the two collinear edges
// share one plane and one face, the hip is that of the plain rectangle; the
// eave may be split there (lines joined straight through count as one).
ShapeCase straightVertexCase()
{
    const double a = deg(30);
    RectRoof r = rectangleRoof(0, 0, 10, 6, a, a, 1, 0);
    for (Face& f : r.faces)
        f.number = f.number == 0 ? kAny : f.number + 1;
    ShapeCase c{"StraightVertexDropped", "a vertex on a straight edge changes nothing of the roof",
        {{0, 0, {{a, 1}}}, {4, 0, {{a, 1}}}, {10, 0, {{a, 1}}}, {10, 6, {{a, 1}}}, {0, 6, {{a, 1}}}},
        {r.faces, r.lines, true, {}, {}, {}}};
    c.sharedNumbers = {0, 1};
    return c;
}

// The same hip whose footprint repeats its first point at the end: the
// repeated point drops out and the roof is the rectangle's.
ShapeCase repeatedEndCase()
{
    const double a = deg(30);
    RectRoof r = rectangleRoof(0, 0, 10, 6, a, a, 1, 0);
    return {"RepeatedEndDropped", "a last point repeating the first changes nothing of the roof",
        {{0, 0, {{a, 1}}}, {10, 0, {{a, 1}}}, {10, 6, {{a, 1}}}, {0, 6, {{a, 1}}}, {0, 0, {{a, 1}}}},
        {r.faces, r.lines, true, {}, {}, {}}};
}

std::vector<ShapeCase> cases()
{
    std::vector<ShapeCase> c;
    c.push_back(rectangleCase("Hip10x6At30", "hip roof: two trapezoids, two triangles, ridge L - W at h + (W/2) tan a",
        10, 6, deg(30), deg(30), 3));
    c.push_back(rectangleCase("Hip8x2At45", "a narrow hip: ridge 6 at height 1", 8, 2, deg(45), deg(45), 0));
    c.push_back(rectangleCase("Hip20x7At55", "a steep hip at a raised eave", 20, 7, deg(55), deg(55), 2.5));
    c.push_back(rectangleCase("Hip7x6p5At20", "a nearly square hip: a short ridge of 0.5", 7, 6.5, deg(20),
        deg(20), 1));
    c.push_back(rectangleCase("Square4At45", "a square's four events meet in one apex (2, 2, h + 2)", 4, 4, deg(45),
        deg(45), 1));
    c.push_back(rectangleCase("Square5At30", "a square's apex at (s/2, s/2, h + (s/2) tan a)", 5, 5, deg(30),
        deg(30), 0));
    c.push_back(rectangleCase("Gable10x6", "short edges at 90 degrees: ridge of the whole length, two type-2 faces",
        10, 6, deg(40), deg(90), 2));
    c.push_back(rectangleCase("GableAt89p5", "a slope within 1 degree of vertical is a gable", 10, 6, deg(40),
        deg(89.5), 2));
    c.push_back(rectangleCase("LongSteeperThanShort", "long edges at 45, short at 30: the ridge ends 3 sqrt 3 in",
        12, 6, deg(45), deg(30), 1));
    c.push_back(rectangleCase("ShortSteeperThanLong", "long edges at 45, short at 60: the ridge ends sqrt 3 in", 12,
        6, deg(45), deg(60), 0));
    c.push_back(rectangleCase("TwoSlopes50And35", "ridge ends at 2 tan 50 / tan 35 from the short edges", 9, 4,
        deg(50), deg(35), 2));
    c.push_back(rectangleCase("MirroredHip", "a downward first slope hangs the roof: z = 2h - z of the hip", 10, 6,
        -deg(30), -deg(30), 3));
    c.push_back(rectangleCase("MirroredSquare", "the mirrored square's apex below the eave at h - (s/2) tan a", 4, 4,
        -0.5, -0.5, 5));
    c.push_back(rectangleCase("MirroredTwoSlopes",
        "mirrored long edges at -45, short at -60: the ridge sqrt 3 in, below the eave", 12, 6, -deg(45), -deg(60), 4));
    c.push_back(rectangleCase("MirroredGable", "a slope of -90 degrees is a gable of the mirrored roof", 10, 6,
        -deg(40), -deg(90), 5));
    c.push_back(mansardCase("Mansard60Then30", 10, 6, deg(60), deg(30), 3, 3 + std::sqrt(3.0)));
    c.push_back(mansardCase("Mansard50Then20", 14, 8, deg(50), deg(20), 0, 1.5));
    c.push_back(deckCase("Deck45", 10, 6, deg(45), 3, 4));
    c.push_back(deckCase("Deck30", 10, 6, deg(30), 3, 4));
    c.push_back(raisedEavesCase(10, 6, deg(45), 3, 4));
    c.push_back(regularCase("Hexagon", 6, 5, deg(35), 1));
    c.push_back(regularCase("Octagon", 8, 4, deg(50), 0));
    c.push_back(halfHipCase());
    c.push_back(millimetreCase());
    c.push_back(straightVertexCase());
    c.push_back(repeatedEndCase());
    c.push_back(lShapeCase(2));
    c.push_back(uShapeCase(1));
    return c;
}

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class RoofShapes : public ::testing::TestWithParam<ShapeCase> {};

std::vector<Face> comparable(const ShapeCase& c, std::vector<Face> faces)
{
    for (Face& f : faces)
        if (f.slope == c.anyNumberSlope ||
            std::find(c.sharedNumbers.begin(), c.sharedNumbers.end(), f.number) != c.sharedNumbers.end())
            f.number = kAny;
    return faces;
}

std::vector<Face> notVertical(const std::vector<Face>& faces)
{
    std::vector<Face> out;
    for (const Face& f : faces)
        if (!f.vertical)
            out.push_back(f);
    return out;
}

const std::vector<Feed>& otherRuns()
{
    static const std::vector<Feed> runs = {
        {0, false, 1, true}, {1, false, 1, false}, {2, false, 1, true}, {0, true, 1, false}, {3, true, 1, false},
        {1, true, 1, true}, {2, true, 0, false}};
    return runs;
}

std::string runName(const Feed& r)
{
    return "start " + std::to_string(r.start) + (r.reversed ? " clockwise" : " counter-clockwise") +
        " include vertical " + std::to_string(r.includeVertical) + (r.plain ? " plain passes" : " kept events");
}

// Proves: the faces handed out (ordinary and gable) are exactly those worked
// out by hand, each with its edge's number and slope index.
TEST_P(RoofShapes, FacesAreTheHandWorkedOnes)
{
    const ShapeCase& c = GetParam();
    SCOPED_TRACE(c.proves);
    roofcheck::Roof roof = roofcheck::compute(c.footprint, {0, false, 1, false});
    ASSERT_EQ(roof.created, 1);
    ASSERT_EQ(roof.calculated, 1);
    EXPECT_EQ(roof.error, kAecRoofErrNone);
    EXPECT_EQ(roofcheck::canonical(comparable(c, roof.faces)), roofcheck::canonical(c.expected.faces));
}

// Proves: include vertical 0 hands out the same faces less the gables.
TEST_P(RoofShapes, WithoutVerticalNoGableFace)
{
    const ShapeCase& c = GetParam();
    SCOPED_TRACE(c.proves);
    roofcheck::Roof roof = roofcheck::compute(c.footprint, {0, false, 0, false});
    for (const Face& f : roof.faces)
        EXPECT_EQ(f.vertical, 0) << roofcheck::canonical(f);
    EXPECT_EQ(roofcheck::canonical(comparable(c, roof.faces)), roofcheck::canonical(notVertical(c.expected.faces)));
}

// Proves: the lines handed out are the eaves, hips, valleys and ridges worked
// out by hand (a path recorded level by level counts as one straight line).
TEST_P(RoofShapes, LinesAreTheHandWorkedOnes)
{
    const ShapeCase& c = GetParam();
    SCOPED_TRACE(c.proves);
    roofcheck::Roof roof = roofcheck::compute(c.footprint, {0, false, 1, false});
    std::vector<std::string> got = roofcheck::canonical(roof.lines);
    std::vector<std::string> want = roofcheck::canonical(c.expected.lines);
    if (c.expected.linesWhole) {
        EXPECT_EQ(got, want);
    } else {
        for (const std::string& w : want)
            EXPECT_NE(std::find(got.begin(), got.end(), w), got.end()) << "missing line " << w;
    }
    for (const std::string& w : roofcheck::canonical(c.expected.notLines))
        EXPECT_EQ(std::find(got.begin(), got.end(), w), got.end()) << "line handed out: " << w;
    for (const Line& l : roof.lines)
        for (const P& p : {l.a, l.b})
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

// Proves: walls stay inside the generator as type-1 faces and lines, at the
// raised edges, from the lower eave up to their own.
TEST_P(RoofShapes, WallsAreStoredNotHandedOut)
{
    const ShapeCase& c = GetParam();
    SCOPED_TRACE(c.proves);
    roofcheck::Roof roof = roofcheck::compute(c.footprint, {0, false, 1, false});
    std::vector<Face> walls = roofcheck::without(roofcheck::ofType(roof.storedFaces, kAecRoofTypeWall), false, true);
    EXPECT_EQ(roofcheck::canonical(walls), roofcheck::canonical(c.expected.walls));
    std::vector<std::string> stored = roofcheck::canonical(roof.storedLines);
    for (const std::string& w : roofcheck::canonical(c.expected.storedLines))
        EXPECT_NE(std::find(stored.begin(), stored.end(), w), stored.end()) << "not stored: " << w;
    // Each stored face of type 0 or 2 is one handed out and the other way round.
    std::vector<Face> shown = roofcheck::ofType(roof.storedFaces, kAecRoofTypeRoof);
    for (const Face& g : roofcheck::ofType(roof.storedFaces, kAecRoofTypeGable))
        shown.push_back(g);
    EXPECT_EQ(roofcheck::canonical(shown), roofcheck::canonical(roof.faces));
}

// Proves: every face is planar, at its edge's slope and on its closed-form
// plane, the faces tile the footprint's plan area, each turns its way.
TEST_P(RoofShapes, InvariantsHold)
{
    const ShapeCase& c = GetParam();
    SCOPED_TRACE(c.proves);
    for (int include = 0; include < 2; ++include) {
        roofcheck::Roof roof = roofcheck::compute(c.footprint, {0, false, include, false});
        std::vector<std::string> bad = roofcheck::invariants(c.footprint, roof);
        EXPECT_TRUE(bad.empty()) << "include vertical " << include << ":\n" << roofcheck::joined(bad);
    }
}

// Proves: the roof does not depend on where the footprint starts, on its
// turning sense or on kept against plain passes: the same faces, each
// meeting the invariants.
TEST_P(RoofShapes, SameFromEveryStartAndWay)
{
    const ShapeCase& c = GetParam();
    SCOPED_TRACE(c.proves);
    for (const Feed& run : otherRuns()) {
        SCOPED_TRACE(runName(run));
        roofcheck::Roof roof = roofcheck::compute(c.footprint, run);
        EXPECT_EQ(roof.calculated, 1);
        std::vector<Face> want = run.includeVertical ? c.expected.faces : notVertical(c.expected.faces);
        EXPECT_EQ(roofcheck::canonical(comparable(c, roof.faces)), roofcheck::canonical(want));
        std::vector<std::string> bad = roofcheck::invariants(c.footprint, roof);
        EXPECT_TRUE(bad.empty()) << roofcheck::joined(bad);
    }
}

INSTANTIATE_TEST_SUITE_P(Footprints, RoofShapes, ::testing::ValuesIn(cases()),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

// Outlines without a closed form, for the invariants and the independence
// of start, sense and passes alone: a wavy ring (radius 10 +/- 10 % from a
// fixed seed) and plus signs, one whose opposite arms' sides run on one
// line, one whose arms are offset.
struct FreeCase {
    std::string name;
    Footprint footprint;
    // Collinear edges share one plane and so one face, which may carry
    // either edge's number.
    bool sharedPlanes = false;
};

void PrintTo(const FreeCase& c, std::ostream* os) { *os << c.name; }

std::vector<FreeCase> freeCases()
{
    std::vector<FreeCase> c;
    std::mt19937 gen(69u);
    Footprint wavy;
    for (int k = 0; k < 60; ++k) {
        double u = static_cast<double>(gen()) / 4294967295.0 * 2.0 - 1.0;
        double t = 2.0 * roofcheck::kPi * k / 60;
        double r = 10.0 * (1.0 + 0.1 * u);
        wavy.push_back({r * std::cos(t), r * std::sin(t), {{deg(40), 0.0}}});
    }
    c.push_back({"WavyRing60", wavy});
    std::vector<Slope> s{{deg(45), 1.0}};
    c.push_back({"PlusOfCollinearArms",
        {{3, 0, s}, {5, 0, s}, {5, 3, s}, {11, 3, s}, {11, 6, s}, {5, 6, s}, {5, 13, s}, {3, 13, s}, {3, 6, s},
            {0, 6, s}, {0, 3, s}, {3, 3, s}},
        true});
    c.push_back({"PlusOfOffsetArms",
        {{3, 0, s}, {5, 0, s}, {5, 3, s}, {11, 3, s}, {11, 6, s}, {5.5, 6, s}, {5.5, 13, s}, {3.5, 13, s},
            {3.5, 7, s}, {0, 7, s}, {0, 3.5, s}, {3, 3.5, s}}});
    return c;
}

class RoofFree : public ::testing::TestWithParam<FreeCase> {};

// Proves: on outlines with many events at many levels every face is still
// planar, on its edge's closed-form plane and turning the footprint's way,
// the faces tile the plan, and start, sense and passes change nothing.
TEST_P(RoofFree, InvariantsAndSameFromEveryStartAndWay)
{
    const FreeCase& c = GetParam();
    roofcheck::Roof first = roofcheck::compute(c.footprint, {0, false, 1, false});
    ASSERT_EQ(first.calculated, 1);
    EXPECT_EQ(first.error, kAecRoofErrNone);
    std::vector<std::string> bad = roofcheck::invariants(c.footprint, first);
    EXPECT_TRUE(bad.empty()) << roofcheck::joined(bad);
    for (const Feed& run : otherRuns()) {
        SCOPED_TRACE(runName(run));
        roofcheck::Roof roof = roofcheck::compute(c.footprint, run);
        EXPECT_EQ(roofcheck::canonical(roofcheck::without(roof.faces, c.sharedPlanes, false)),
            roofcheck::canonical(roofcheck::without(first.faces, c.sharedPlanes, false)));
        bad = roofcheck::invariants(c.footprint, roof);
        EXPECT_TRUE(bad.empty()) << roofcheck::joined(bad);
    }
}

INSTANTIATE_TEST_SUITE_P(Outlines, RoofFree, ::testing::ValuesIn(freeCases()),
    [](const ::testing::TestParamInfo<FreeCase>& info) { return info.param.name; });

// Proves: on large wavy outlines (radius 100 +/- 10 % from a fixed seed,
// every edge at 40 degrees, as a designer's traced hedge line might be) no
// face is lost or bent: the faces still tile the footprint and each lies on
// its edge's closed-form plane.
TEST(RoofLarge, WavyOutlinesTileTheirFootprint)
{
    for (int n : {1000, 1500}) {
        SCOPED_TRACE(std::to_string(n) + " vertices");
        std::mt19937 gen(20261220u);
        Footprint fp;
        for (int k = 0; k < n; ++k) {
            double u = static_cast<double>(gen()) / 4294967295.0 * 2.0 - 1.0;
            double t = 2.0 * roofcheck::kPi * k / n;
            double r = 100.0 * (1.0 + 0.1 * u);
            fp.push_back({r * std::cos(t), r * std::sin(t), {{deg(40), 0.0}}});
        }
        roofcheck::Roof roof = roofcheck::compute(fp);
        ASSERT_EQ(roof.calculated, 1);
        EXPECT_EQ(roof.error, kAecRoofErrNone);
        std::vector<std::string> bad = roofcheck::invariants(fp, roof);
        EXPECT_TRUE(bad.empty()) << roofcheck::joined(bad);
    }
}

// Proves: the checker itself catches the faults it is for, on hand-made
// faces over a 10 x 6 hip at 30 degrees (a checker that passed anything
// would make every test above pass).
TEST(RoofChecker, CatchesBentTiltedMissingAndTurnedFaces)
{
    const double a = deg(30);
    Footprint fp = rectangle(10, 6, {{a, 3}}, {{a, 3}});
    RectRoof good = rectangleRoof(0, 0, 10, 6, a, a, 3, 0);
    roofcheck::Roof roof;
    roof.faces = good.faces;
    EXPECT_TRUE(roofcheck::invariants(fp, roof).empty()) << roofcheck::joined(roofcheck::invariants(fp, roof));

    roofcheck::Roof bent = roof;
    bent.faces[0].points[2].z += 0.01; // off its plane
    EXPECT_FALSE(roofcheck::invariants(fp, bent).empty());

    roofcheck::Roof missing = roof;
    missing.faces.pop_back(); // plan areas no longer sum to 60
    EXPECT_FALSE(roofcheck::invariants(fp, missing).empty());

    roofcheck::Roof turned = roof;
    std::reverse(turned.faces[1].points.begin(), turned.faces[1].points.end());
    EXPECT_FALSE(roofcheck::invariants(fp, turned).empty());

    roofcheck::Roof fedClockwise = roof; // counter-clockwise faces of a clockwise run
    fedClockwise.reversed = true;
    EXPECT_FALSE(roofcheck::invariants(fp, fedClockwise).empty());

    roofcheck::Roof wrongSlope = roof;
    wrongSlope.faces[1].number = 0; // a triangle is not on the long edge's plane
    EXPECT_FALSE(roofcheck::invariants(fp, wrongSlope).empty());

    // The same face started elsewhere and read backwards is the same; a moved
    // point is not.
    Face f = good.faces[0];
    Face g = f;
    std::rotate(g.points.begin(), g.points.begin() + 2, g.points.end());
    std::reverse(g.points.begin(), g.points.end());
    EXPECT_EQ(roofcheck::canonical(f), roofcheck::canonical(g));
    g.points[0].x += 1e-3;
    EXPECT_NE(roofcheck::canonical(f), roofcheck::canonical(g));
}

// Proves: the hand-worked tables themselves meet the invariants drawn from
// the footprints alone (each face on its edge's closed-form plane, the faces
// tiling the footprint, each turning its way), so a slip in a derivation
// shows here and not as a generator fault.
TEST(RoofChecker, HandWorkedFacesMeetTheInvariants)
{
    for (const ShapeCase& c : cases()) {
        SCOPED_TRACE(c.name);
        roofcheck::Roof roof;
        roof.faces = c.expected.faces;
        for (Face& f : roof.faces)
            if (f.number == kAny)
                f.number = 0;
        std::vector<std::string> bad = roofcheck::invariants(c.footprint, roof);
        EXPECT_TRUE(bad.empty()) << roofcheck::joined(bad);
    }
}

} // namespace
