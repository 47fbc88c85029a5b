// The roof's faces seen from above tile the footprint: a second method, the
// polygon library shapely, takes the union of the faces' plan outlines and
// compares it with the footprint, and sums their pairwise overlaps. The
// footprints are those where many events share one level because widths
// repeat, as a uniform overhang keeps them: U, E, T, H, plus, combs, zig-zags
// and stepped strips whose arms, notches and teeth are all alike, beside
// rectangles, an L, concave and collinear outlines and random outlines on a
// grid; each fed both ways round and from two starts, with kept events and
// with plain passes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "core/geomops/tests/AecRoofCheck.h"

namespace {

using roofcheck::deg;
using roofcheck::Footprint;
using Pts = std::vector<std::pair<double, double>>;

// Reads the file named by argv[1]: "case NAME", then "foot x y x y ...",
// then a "face x y ..." line per face. Prints "BAD NAME: why" for every case
// whose faces do not tile its footprint, then "checked N".
const char* const kScript = R"PY(
import sys
from shapely.geometry import Polygon
from shapely.ops import unary_union
from shapely.strtree import STRtree

def ring(values):
    v = [float(x) for x in values]
    return list(zip(v[0::2], v[1::2]))

cases = []
for line in open(sys.argv[1]):
    words = line.split()
    if not words:
        continue
    if words[0] == "case":
        cases.append([words[1], None, []])
    elif words[0] == "foot":
        cases[-1][1] = Polygon(ring(words[1:]))
    elif words[0] == "face":
        cases[-1][2].append(Polygon(ring(words[1:])))

for name, foot, faces in cases:
    area = foot.area
    tol = 1e-9 * area
    if not foot.is_valid:
        print("BAD %s: the footprint is not a simple polygon" % name)
        continue
    if not faces:
        print("BAD %s: no face" % name)
        continue
    bad = [i for i, f in enumerate(faces) if not f.is_valid or f.area <= tol]
    if bad:
        print("BAD %s: faces %s are not simple polygons with area" % (name, bad))
        continue
    union = unary_union(faces)
    outside = union.difference(foot).area
    uncovered = foot.difference(union).area
    tree = STRtree(faces)
    overlap = 0.0
    for i, f in enumerate(faces):
        for g in tree.query(f):
            j = next(k for k, h in enumerate(faces) if h is g)
            if j > i:
                overlap += f.intersection(g).area
    if abs(union.area - area) > tol or outside > tol or uncovered > tol or overlap > tol:
        print("BAD %s: %d faces, union %.9g of %.9g, outside %.3g, uncovered %.3g, overlapping %.3g"
              % (name, len(faces), union.area, area, outside, uncovered, overlap))
print("checked %d" % len(cases))
)PY";

struct Shape {
    std::string name;
    Pts points; // counter-clockwise
    double pitch = deg(45);
};

// A U of arm width a, gap g and base b: the outer box (2a + g) wide and
// (b + arm) high.
Pts uShape(double a, double g, double b, double arm)
{
    double w = 2 * a + g;
    double h = b + arm;
    return {{0, 0}, {w, 0}, {w, h}, {a + g, h}, {a + g, b}, {a, b}, {a, h}, {0, h}};
}

// A comb of `teeth` teeth of width w on a spine of height w; the notches
// between the teeth are w wide and `depth` deep. teeth 3 and depth w: an E.
Pts comb(int teeth, double w, double depth)
{
    Pts p{{0, 0}, {(2 * teeth - 1) * w, 0}};
    for (int k = teeth - 1; k >= 0; --k) {
        p.push_back({(2 * k + 1) * w, w + depth});
        p.push_back({2 * k * w, w + depth});
        if (k > 0) {
            p.push_back({2 * k * w, w});
            p.push_back({(2 * k - 1) * w, w});
        }
    }
    return p;
}

// A saw: a base of `teeth` * w with the top a zig-zag between heights 2w
// and w, its flanks at 45 degrees in plan.
Pts saw(int teeth, double w)
{
    Pts p{{0, 0}, {teeth * w, 0}};
    for (int k = teeth; k >= 0; --k)
        p.push_back({k * w, (k % 2) ? w : 2 * w});
    return p;
}

// A stair band: `steps` dominoes w high and 2w long, each set one w right
// of and one w above the one before, so that the band is w wide
// everywhere and every step is w across and w up.
Pts stairBand(int steps, double w)
{
    Pts p{{0, 0}};
    for (int k = 0; k < steps; ++k) {
        p.push_back({(k + 2) * w, k * w});
        p.push_back({(k + 2) * w, (k + 1) * w});
    }
    for (int k = steps - 1; k >= 0; --k) {
        p.push_back({k * w, (k + 1) * w});
        if (k > 0)
            p.push_back({k * w, k * w});
    }
    return p;
}

// A zig-zag band of constant width w along a diagonal: teeth of width w that
// alternate up and down, both sides parallel.
Pts zigzagBand(int teeth, double w)
{
    Pts top, bottom;
    for (int k = 0; k <= teeth; ++k) {
        double x = k * 2.0 * w;
        double y = (k % 2) ? 2.0 * w : 0.0;
        bottom.push_back({x, y});
        top.push_back({x, y + 2.0 * w});
    }
    Pts p = bottom;
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        p.push_back(*it);
    return p;
}

// A histogram of columns w wide whose heights are drawn in steps of w (1 to
// 4 steps) from a fixed seed: equal widths and equal steps everywhere.
Pts histogram(int columns, double w, unsigned seed, bool bothSides)
{
    std::mt19937 gen(seed);
    std::vector<int> top, bottom;
    for (int k = 0; k < columns; ++k) {
        top.push_back(1 + static_cast<int>(gen() % 4u));
        bottom.push_back(bothSides ? -static_cast<int>(gen() % 3u) : 0);
    }
    Pts p;
    for (int k = 0; k < columns; ++k) {
        p.push_back({k * w, bottom[static_cast<size_t>(k)] * w});
        p.push_back({(k + 1) * w, bottom[static_cast<size_t>(k)] * w});
    }
    for (int k = columns - 1; k >= 0; --k) {
        p.push_back({(k + 1) * w, top[static_cast<size_t>(k)] * w});
        p.push_back({k * w, top[static_cast<size_t>(k)] * w});
    }
    // Drop the points where a side runs straight on or doubles back onto
    // itself (equal neighbouring columns).
    Pts out;
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& a = out.empty() ? p.back() : out.back();
        const auto& b = p[i];
        if (a == b)
            continue;
        out.push_back(b);
    }
    return out;
}

std::vector<Shape> shapes()
{
    std::vector<Shape> s;
    s.push_back({"Rectangle10x6", {{0, 0}, {10, 0}, {10, 6}, {0, 6}}});
    s.push_back({"Square6", {{0, 0}, {6, 0}, {6, 6}, {0, 6}}});
    s.push_back({"LEqualArms", {{0, 0}, {12, 0}, {12, 6}, {6, 6}, {6, 12}, {0, 12}}});
    s.push_back({"LShape", {{0, 0}, {12, 0}, {12, 4}, {6, 4}, {6, 10}, {0, 10}}});
    s.push_back({"UAllSix", uShape(6, 6, 6, 12)});
    s.push_back({"UAllSixShortArms", uShape(6, 6, 6, 6)});
    s.push_back({"UBaseThinner", uShape(8, 6, 6, 10)});
    s.push_back({"UBaseWider", uShape(6, 6, 8, 10)});
    s.push_back({"TEqual", {{6, 0}, {12, 0}, {12, 12}, {18, 12}, {18, 18}, {0, 18}, {0, 12}, {6, 12}}});
    s.push_back({"HEqual", {{0, 0}, {6, 0}, {6, 6}, {12, 6}, {12, 0}, {18, 0}, {18, 18}, {12, 18}, {12, 12},
        {6, 12}, {6, 18}, {0, 18}}});
    s.push_back({"PlusEqual", {{6, 0}, {12, 0}, {12, 6}, {18, 6}, {18, 12}, {12, 12}, {12, 18}, {6, 18}, {6, 12},
        {0, 12}, {0, 6}, {6, 6}}});
    s.push_back({"EEqual", comb(3, 6, 6)});
    s.push_back({"EDeepNotches", comb(3, 6, 12)});
    s.push_back({"Comb5", comb(5, 6, 6)});
    s.push_back({"Comb7", comb(7, 6, 12)});
    s.push_back({"Saw5", saw(5, 6)});
    s.push_back({"Saw8", saw(8, 6)});
    s.push_back({"ZigzagBand5", zigzagBand(5, 3)});
    s.push_back({"ZigzagBand8", zigzagBand(8, 3)});
    s.push_back({"StairBand5", stairBand(5, 6)});
    s.push_back({"Chevron", {{0, 0}, {6, 6}, {12, 0}, {12, 6}, {6, 12}, {0, 6}}});
    s.push_back({"ConcaveArrow", {{0, 0}, {10, 4}, {20, 0}, {10, 14}}});
    s.push_back({"Star5", {}});
    for (int k = 0; k < 10; ++k) {
        double r = (k % 2) ? 4.0 : 10.0;
        double a = roofcheck::kPi / 2 + k * roofcheck::kPi / 5;
        s.back().points.push_back({r * std::cos(a), r * std::sin(a)});
    }
    s.push_back({"RectangleCollinear", {{0, 0}, {3, 0}, {7, 0}, {10, 0}, {10, 3}, {10, 6}, {5, 6}, {0, 6}}});
    s.push_back({"UAllSixCollinear", {{0, 0}, {6, 0}, {12, 0}, {18, 0}, {18, 9}, {18, 18}, {12, 18}, {12, 12}, {12, 6},
        {9, 6}, {6, 6}, {6, 18}, {0, 18}, {0, 9}}});
    s.push_back({"EEqualAt30", comb(3, 6, 6), deg(30)});
    s.push_back({"UAllSixAt60", uShape(6, 6, 6, 12), deg(60)});
    for (unsigned seed : {3u, 7u, 11u, 42u}) {
        s.push_back({"Histogram" + std::to_string(seed), histogram(8, 6, seed, false)});
        s.push_back({"TwoSidedHistogram" + std::to_string(seed), histogram(8, 6, seed, true)});
    }
    return s;
}

Footprint footprintOf(const Shape& shape)
{
    Footprint fp;
    for (const auto& p : shape.points)
        fp.push_back({p.first, p.second, {{shape.pitch, 0.0}}});
    return fp;
}

std::string ringText(const std::vector<roofcheck::P>& pts)
{
    std::string s;
    char buf[64];
    for (const roofcheck::P& p : pts) {
        std::snprintf(buf, sizeof buf, " %.17g %.17g", p.x, p.y);
        s += buf;
    }
    return s;
}

std::string runShapely(const std::string& dataPath, std::string& output)
{
    char scriptPath[] = "/tmp/roof_tiling_XXXXXX";
    const int fd = ::mkstemp(scriptPath);
    if (fd < 0)
        return "no temporary file";
    ::close(fd);
    {
        std::ofstream script(scriptPath);
        script << kScript;
    }
    // The system's python: the Debian package of shapely is installed there.
    const std::string command = "/usr/bin/python3 " + std::string(scriptPath) + " " + dataPath + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        std::remove(scriptPath);
        return "python3 does not start";
    }
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    const int status = ::pclose(pipe);
    std::remove(scriptPath);
    return status == 0 ? "" : "python3 failed";
}

struct NamedFootprint {
    std::string name;
    Footprint fp;
};

// Each footprint either way round, from either start and with either kind
// of pass: CalcRoof answers 1 without error, the faces' plan outlines cover
// the footprint exactly once as shapely measures them, and with facePerEdge
// every edge has one face (collinear edges may share one).
void ExpectFacesTile(const std::vector<NamedFootprint>& footprints, bool facePerEdge)
{
    char dataPath[] = "/tmp/roof_faces_XXXXXX";
    const int fd = ::mkstemp(dataPath);
    ASSERT_GE(fd, 0);
    ::close(fd);
    std::ofstream data(dataPath);
    int cases = 0;
    for (const NamedFootprint& shape : footprints) {
        const Footprint& fp = shape.fp;
        ASSERT_GT(roofcheck::signedArea(fp), 0.0) << shape.name << " is not counter-clockwise";
        std::vector<roofcheck::P> foot;
        for (const roofcheck::Vertex& v : fp)
            foot.push_back({v.x, v.y, 0.0});
        for (const bool reversed : {false, true})
            for (const int start : {0, 1})
                for (const bool plain : {false, true}) {
                    const std::string name = shape.name + (reversed ? "/clockwise" : "/counter-clockwise") +
                        "/start" + std::to_string(start) + (plain ? "/plain" : "/kept");
                    const roofcheck::Roof roof = roofcheck::compute(fp, {start, reversed, 1, plain});
                    EXPECT_EQ(roof.calculated, 1) << name;
                    EXPECT_EQ(roof.error, kAecRoofErrNone) << name;
                    std::vector<int> perEdge(fp.size(), 0);
                    for (const roofcheck::Face& f : roof.faces)
                        if (f.number >= 0 && f.number < static_cast<int>(fp.size()))
                            perEdge[static_cast<size_t>(f.number)] += 1;
                    for (size_t k = 0; facePerEdge && k < fp.size(); ++k)
                        EXPECT_EQ(perEdge[k], 1) << name << ", edge " << k;
                    data << "case " << name << "\nfoot" << ringText(foot) << "\n";
                    for (const roofcheck::Face& f : roof.faces)
                        if (!f.vertical)
                            data << "face" << ringText(f.points) << "\n";
                    ++cases;
                }
    }
    data.close();
    std::string output;
    const std::string failure = runShapely(dataPath, output);
    std::remove(dataPath);
    ASSERT_EQ(failure, "") << output;
    EXPECT_EQ(output.find("BAD"), std::string::npos) << output;
    EXPECT_NE(output.find("checked " + std::to_string(cases) + "\n"), std::string::npos) << output;
}

// Proves: every footprint of the table tiles (above).
TEST(RoofTiling, FacesTileTheFootprintAsShapelyMeasuresThem)
{
    std::vector<NamedFootprint> footprints;
    for (const Shape& shape : shapes())
        footprints.push_back({shape.name, footprintOf(shape)});
    ExpectFacesTile(footprints, false);
}

// Proves: a thin wedge cut from the benchmark's wavy outline of 10,000
// vertices (radius 100 +/- 10 % from the raw output of the Mersenne twister
// seeded 20261220, every edge at 40 degrees): its vertices 7320 to 7370 and
// the centre. Two long spikes' facing edges (outline edges 7333 and 7356)
// close onto each other in a ridge at one level, whose ends are fast
// vertices that the level's repairs draw onto their own events, more than
// the tolerance along the ridge from where the level's contour had them;
// the ridge was laid where the contour had them, apart from the ends of the
// paths, and both faces were lost. The wedge tiles (above).
TEST(RoofTiling, FacingSpikesOfTheWavyBenchmarkOutlineKeepTheirFaces)
{
    const int n = 10000;
    std::mt19937 gen(20261220u);
    Footprint wavy;
    for (int k = 0; k < n; ++k) {
        const double u = static_cast<double>(gen()) / 4294967295.0 * 2.0 - 1.0;
        const double r = 100.0 * (1.0 + 0.1 * u);
        const double a = 2.0 * roofcheck::kPi * k / n;
        wavy.push_back({r * std::cos(a), r * std::sin(a), {{deg(40), 0.0}}});
    }
    Footprint fp{{0.0, 0.0, {{deg(40), 0.0}}}};
    fp.insert(fp.end(), wavy.begin() + 7320, wavy.begin() + 7371);
    ExpectFacesTile({{"wedge", fp}}, true);
}

// Proves: a footprint whose faces cannot cover it (a bow-tie crosses
// itself) is answered as a failure, and nothing is handed out.
TEST(RoofTiling, AnIncompleteRoofIsAFailure)
{
    Footprint bowTie;
    for (const auto& p : Pts{{0, 0}, {10, 6}, {10, 0}, {0, 6}})
        bowTie.push_back({p.first, p.second, {{deg(45), 0.0}}});
    const roofcheck::Roof roof = roofcheck::compute(bowTie);
    EXPECT_EQ(roof.calculated, 0);
    EXPECT_EQ(roof.error, kAecRoofErrIncomplete);
    EXPECT_TRUE(roof.faces.empty());
    EXPECT_TRUE(roof.lines.empty());
}

} // namespace
