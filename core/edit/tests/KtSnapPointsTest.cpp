// The entity snap points: every mode on every entity kind in one table, the
// expected points worked out by hand from the shapes' closed forms; the
// nearest point under a lock, the messages of a missing last point, the
// division count of the quadrant snap and the jump's bad values.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/commands/CAD_Lock.h"
#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/document/KtDwg.h"
#include "core/edit/CAD_SnapPoints.h"
#include "core/edit/KtEditSnapFinders.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbContainer.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtSnap.h"
#include "core/geomops/CAD_Geo.h"
#include "core/polys/KtDbPoly.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
double Deg(double d) { return d * kPi / 180; }

// The plan view shows 0..100 x 0..100 world units on 100 x 100 pixels, y
// up: world (x, y) is device (x, 100 - y).
CPoint D(double x, double y) { return CPoint(int(std::lround(x)), int(std::lround(100 - y))); }

// A host with the drawing and the active command.
class KtPointsHost : public KtCmdTestHost {
public:
    // Gives the fixture's drawing for whatever view is asked about, so lock mode, jump settings
    // and the other variables a test writes to dwg are the ones a finder reads through this host.
    KtDwg* DrawingOf(KtView*) override { return dwg; }
    // Null until LastPoint points it at the fixture's command. The test of the missing last point
    // depends on that: it never calls LastPoint, so there is no active command to take a point
    // from.
    KtCmd* ActiveCommand() override { return command; }
    KtDwg* dwg = nullptr;
    KtCmd* command = nullptr;
};

// One value for each snap function that Run can call. These are not the KtSnap kinds: a failure
// message prints the position in this list, so "mode 0" is End and "mode 7" is Quad.
enum class Mode { End, Near, Mid, Base, Perp, Cen, Tan, Quad, Jump };

// Holds the drawing, the host and the command as members and installs the host for the length of
// one test. Tests go through Run, which hides that Near has another signature than the rest, and
// call LastPoint first where the result depends on an earlier point.
class KtSnapPointsTest : public KtCmdTest {
protected:
    void SetUp() override
    {
        // The base comes first because the view used below is the base's. m_before then holds the
        // host that was in place after the base's own set-up, and TearDown undoes the steps in the
        // opposite order.
        KtCmdTest::SetUp();
        points.dwg = &dwg;
        m_before = KtSetCmdHost(&points);
        KtGeBox2d box(0, 0, 100, 100);
        // One pixel is one world unit here, so a pick radius of 7 pixels is also 7 units and
        // whole-number world points lie exactly on pixels. If this assertion fails, gtest skips
        // the test body but still runs TearDown, which is why the host is saved before it.
        ASSERT_NE(view->SetView2d(CRect(0, 0, 100, 100), box, nullptr), 0);
        // The settings are written through static calls and are not put back in TearDown.
        // QuadrantDivisions leaves 8 parts and the pick radius test leaves the largest int, so
        // each test has to start by writing its own 4 and 7.
        KtIni::SetIndex(kQuadrantSnap, 4);
        KtIni::SetIndex(kPickRadius, 7);
        // Type 1 jumps by a share of the curve's length, type 0 by JumpDistance. With 0.25 the
        // line of length 40 is entered by 10 from its nearer end.
        dwg.Variables().JumpType = 1;
        dwg.Variables().JumpPercent = 0.25;
        dwg.Variables().SnapLockMode = kLockNone;
        dwg.Variables().SnapInputMethod = 0;
    }
    void TearDown() override
    {
        // The installed host is a member of this fixture, so it must be taken out before the
        // fixture is destroyed; otherwise the host pointer would outlive the object.
        KtSetCmdHost(m_before);
        KtCmdTest::TearDown();
    }

    // The world point a mode snaps to at the cursor, none when it gives none.
    std::optional<KtGePoint3d> Run(Mode mode, KtDbEntity* e, CPoint cursor, unsigned long flags = kSnapCallerQuiet)
    {
        // A start value far outside the view. A finder that reports success without writing the
        // world point then fails the pixel comparison at the end, since no cursor in the view is
        // within a pixel of -999.
        KtGePoint3d world(-999, -999, -999);
        // The finders take the device point by reference and may move it to the snapped pixel, so
        // they get a copy and the result can be compared with the world point.
        CPoint device = cursor;
        int found = 0;
        switch (mode) {
        case Mode::End: found = CAD_SnapEndpoint(view.get(), device, world, e, flags); break;
        case Mode::Mid: found = CAD_SnapMidpoint(view.get(), device, world, e, flags); break;
        case Mode::Base: found = CAD_SnapBasepoint(view.get(), device, world, e, flags); break;
        case Mode::Perp: found = CAD_SnapPerpendicular(view.get(), device, world, e, flags); break;
        case Mode::Cen: found = CAD_SnapCenter(view.get(), device, world, e, flags); break;
        case Mode::Tan: found = CAD_SnapTangent(view.get(), device, world, e, flags); break;
        case Mode::Quad: found = CAD_SnapQuadrant(view.get(), device, world, e, flags); break;
        case Mode::Jump: found = CAD_SnapJump(view.get(), device, world, e, flags); break;
        // The nearest point travels in a KtSnap instead of in two reference arguments. Its result
        // is copied into world and device so that the pixel check below covers this mode as well.
        case Mode::Near: {
            KtSnap snap(PfPoint{cursor.x, cursor.y});
            found = CAD_SnapToEntity(&snap, view.get(), e, flags);
            if (found) {
                EXPECT_EQ(snap.kind, KtSnap::kNearest);
                // Comparing the masked value with 0x6 demands both bits and ignores the others; a
                // plain test for non-zero would pass with just one of them set.
                EXPECT_EQ(snap.flags & 0x6u, 0x6u);
                world = snap.snapped;
                device = CPoint(snap.device.x, snap.device.y);
            }
            break;
        }
        }
        // After a miss neither point is looked at, so a finder is free to leave anything in them.
        if (!found)
            return std::nullopt;
        // The device point given back is the world point's pixel.
        EXPECT_LE(std::fabs(device.x - world.x), 1.0);
        // Device y runs downwards, so world y is turned over before comparing. One pixel of slack
        // absorbs rounding: the middle of the arc at y = 64.142 belongs at device 35.858, and
        // pixel 36 is 0.142 away.
        EXPECT_LE(std::fabs(device.y - (100 - world.y)), 1.0);
        return world;
    }

    // The active command, with a last point.
    void LastPoint(double x, double y)
    {
        // A later call replaces the point, so a test may move it from case to case. The command
        // stays active for the rest of the test once this has run.
        cmd.SaveLastXYZ(KtGePoint3d(x, y, 0), 0);
        points.command = &cmd;
    }

    KtDwg dwg;
    KtPointsHost points;
    KtLogCmd cmd;

private:
    KtCmdHost* m_before = nullptr;
};

// The shapes of the table, in world units.
struct Shapes {
    // Builds one entity of each kind at places whose snap points can be worked out by hand. The
    // expected values in the tables below are tied to these numbers, so moving a shape means
    // working out its rows again.
    Shapes()
        : line(KtGePoint3d(10, 10, 0), KtGePoint3d(50, 10, 0)),
          arc(KtGePoint3d(50, 50, 0), 20, Deg(0), Deg(90)),
          arc10to80(KtGePoint3d(50, 50, 0), 20, Deg(10), Deg(80)),
          circle(KtGePoint3d(30, 60, 0), 10),
          ellipse(KtGePoint3d(60, 30, 0), 0.5, AcGeVector3d(20, 0, 0), AcGeVector3d::kZAxis, Deg(0), Deg(360), 0),
          upperHalf(KtGePoint3d(60, 30, 0), 0.5, AcGeVector3d(20, 0, 0), AcGeVector3d::kZAxis, Deg(0), Deg(180), 0),
          container(std::make_unique<KtCntrItem>())
    {
        KtGePoint3d vertices[2] = {KtGePoint3d(10, 80, 0), KtGePoint3d(20, 80, 0)};
        KtGePoly p;
        p.m_count = 2;
        p.m_points = vertices;
        poly.SetPOLY(p);
        // A spline through (60,90), (70,96), (80,90), open and closed.
        KtGePoint3d through[3] = {KtGePoint3d(60, 90, 0), KtGePoint3d(70, 96, 0), KtGePoint3d(80, 90, 0)};
        KtGePoly c;
        c.m_flags = KtGePoly::kSpline;
        c.m_count = 3;
        c.m_points = through;
        curve.SetPOLY(c);
        // The same three vertices with the closed bit added. At the cursor (63,92) the open curve
        // must give its first vertex and this one nothing, so the flag alone makes the difference.
        c.m_flags = KtGePoly::kSpline | KtGePoly::kClosed;
        closedCurve.SetPOLY(c);
        text.setPosition(KtGePoint3d(5, 5, 0));
        marker.setPosition(KtGePoint3d(90, 5, 0));
        group.GetEntList()->Add(new KtDbLine(KtGePoint3d(5, 20, 0), KtGePoint3d(5, 40, 0)), true);
        // The insert turns its symbol's line (0,0)-(10,0) by 90 degrees about (40,40).
        symbol.GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)), true);
        // From here to the rotation the insert is given its symbol and place. The symbol's point
        // (10,0) lands on (40,50) and its line's middle (5,0) on (40,45), which are the end and
        // middle the table expects.
        insert.SetDefinition(&symbol);
        insert.setPosition(KtGePoint3d(40, 40, 0));
        insert.setRotation(KtGeAngle(Deg(90)));
        // Size 10 by 5 at (70,70) with scale 1 gives the rectangle from (70,70) to (80,75), whose
        // corners and sides the box rows use. UpdateExtent comes after all three setters so that
        // it works from the final values.
        container.OleObject()->SetSize(KtGeSize2d(10, 5));
        container.SetPosition(KtGePoint2d(70, 70));
        container.SetScale(AcGeScale2d(1, 1));
        container.UpdateExtent();
    }
    KtDbLine line;
    KtDbArc arc, arc10to80;
    KtDbCircle circle;
    // The minor radius is the ratio 0.5 times the major axis length 20, so 10. The full ellipse
    // reaches x = 40 and 80 and y = 20 and 40; the half runs from (80,30) over the top (60,40) to
    // (40,30).
    KtDbEllipse ellipse, upperHalf;
    KtDbPoly poly, curve, closedCurve;
    KtDbText text;
    KtDbMarker marker;
    KtDbGroup group;
    // Must stay declared before the insert, which is handed its address: members are destroyed in
    // reverse order, so the symbol outlives the insert that refers to it.
    KtDbSymbol symbol;
    KtDbInsert insert;
    KtDbContainer container;
};

// One line of the big table. The entity is a function of the Shapes, so a row names a shape
// without holding a pointer to it. The labels repeat between modes ("line" occurs several times),
// hence the mode number in the messages.
struct Row {
    const char* what;
    Mode mode;
    std::function<KtDbEntity*(Shapes&)> entity;
    CPoint cursor;
    bool found;
    KtGePoint3d want;
};

// cos 45 x 20, the arc's middle offset from its centre.
const double kDiag20 = 20 * std::sqrt(0.5);
// The ellipse 20 x 10 met by the 45 degree ray: x = y = ab / sqrt(a^2 + b^2).
const double kEllipse45 = 200 / std::sqrt(500.0);

// Perp and Tan have no rows here, because they start from a last point and this test has no active
// command; they are tested further down. All rows share one Shapes, so a finder that altered an
// entity would disturb the rows after it.
TEST_F(KtSnapPointsTest, EveryModeOnEveryKind)
{
    Shapes s;
    auto Line = [](Shapes& x) -> KtDbEntity* { return &x.line; };
    auto Arc = [](Shapes& x) -> KtDbEntity* { return &x.arc; };
    auto Arc10 = [](Shapes& x) -> KtDbEntity* { return &x.arc10to80; };
    auto Circle = [](Shapes& x) -> KtDbEntity* { return &x.circle; };
    auto Ellipse = [](Shapes& x) -> KtDbEntity* { return &x.ellipse; };
    auto Half = [](Shapes& x) -> KtDbEntity* { return &x.upperHalf; };
    auto Poly = [](Shapes& x) -> KtDbEntity* { return &x.poly; };
    auto Curve = [](Shapes& x) -> KtDbEntity* { return &x.curve; };
    auto ClosedCurve = [](Shapes& x) -> KtDbEntity* { return &x.closedCurve; };
    auto Text = [](Shapes& x) -> KtDbEntity* { return &x.text; };
    auto Marker = [](Shapes& x) -> KtDbEntity* { return &x.marker; };
    auto Group = [](Shapes& x) -> KtDbEntity* { return &x.group; };
    auto Insert = [](Shapes& x) -> KtDbEntity* { return &x.insert; };
    auto Box = [](Shapes& x) -> KtDbEntity* { return &x.container; };
    // Fills the last column of rows that expect no point; the loop moves on before it would be
    // compared.
    const KtGePoint3d none;
    // Some rows traced. Endpoint tie: the cursor (30,10) is 20 from both ends, and (50,10) is
    // expected. Quadrant: the cursor (52,70) is nearest to 90 degrees, which the arc ending at 80
    // lacks and the arc ending at 90 has. Jump on the arc: a quarter of 90 degrees is 22.5, so
    // from the end it reaches 67.5. Jump on the box: the bottom side is 10 long, so 2.5 back from
    // (80,70) gives 77.5.
    const Row rows[] = {
        // Endpoint: the nearer end, however far; the end point on a tie.
        {"line, near start", Mode::End, Line, D(15, 11), true, {10, 10, 0}},
        {"line, at the middle", Mode::End, Line, D(30, 10), true, {50, 10, 0}},
        {"arc, near start", Mode::End, Arc, D(66, 62), true, {70, 50, 0}},
        {"circle", Mode::End, Circle, D(30, 70), false, none},
        {"closed ellipse", Mode::End, Ellipse, D(80, 30), false, none},
        {"elliptical arc", Mode::End, Half, D(45, 35), true, {40, 30, 0}},
        {"poly segment", Mode::End, Poly, D(19, 80), true, {20, 80, 0}},
        {"box corner", Mode::End, Box, D(79, 74), true, {80, 75, 0}},
        {"open curve, near its first vertex", Mode::End, Curve, D(63, 92), true, {60, 90, 0}},
        {"open curve, near its last vertex", Mode::End, Curve, D(77, 92), true, {80, 90, 0}},
        {"open curve, as near both: the last", Mode::End, Curve, D(70, 90), true, {80, 90, 0}},
        {"closed curve", Mode::End, ClosedCurve, D(63, 92), false, none},
        {"text", Mode::End, Text, D(5, 5), false, none},
        {"group member", Mode::End, Group, D(5, 38), true, {5, 40, 0}},
        {"insert member", Mode::End, Insert, D(40, 49), true, {40, 50, 0}},
        // Midpoint.
        {"line", Mode::Mid, Line, D(12, 10), true, {30, 10, 0}},
        {"arc", Mode::Mid, Arc, D(70, 50), true, {50 + kDiag20, 50 + kDiag20, 0}},
        {"circle", Mode::Mid, Circle, D(30, 70), false, none},
        {"full ellipse", Mode::Mid, Ellipse, D(60, 40), false, none},
        {"upper half ellipse", Mode::Mid, Half, D(80, 30), true, {60, 40, 0}},
        {"box side", Mode::Mid, Box, D(76, 76), true, {75, 75, 0}},
        {"insert member", Mode::Mid, Insert, D(40, 42), true, {40, 45, 0}},
        // Centerpoint.
        {"arc", Mode::Cen, Arc, D(70, 50), true, {50, 50, 0}},
        {"circle", Mode::Cen, Circle, D(30, 70), true, {30, 60, 0}},
        {"ellipse", Mode::Cen, Ellipse, D(80, 30), true, {60, 30, 0}},
        {"line", Mode::Cen, Line, D(20, 10), false, none},
        {"straight poly segment", Mode::Cen, Poly, D(15, 80), false, none},
        // Quadrant, four parts.
        {"circle near 0", Mode::Quad, Circle, D(40, 62), true, {40, 60, 0}},
        {"circle near 90", Mode::Quad, Circle, D(32, 70), true, {30, 70, 0}},
        {"arc 10-80 at 85", Mode::Quad, Arc10, D(52, 70), false, none},
        {"arc 0-90 at 85", Mode::Quad, Arc, D(52, 70), true, {50, 70, 0}},
        {"ellipse near 82", Mode::Quad, Ellipse, D(62, 45), true, {60, 40, 0}},
        {"ellipse near 39", Mode::Quad, Ellipse, D(70, 38), true, {80, 30, 0}},
        {"line", Mode::Quad, Line, D(20, 10), false, none},
        // Jump, a quarter from the nearer end.
        {"line near end", Mode::Jump, Line, D(48, 10), true, {40, 10, 0}},
        {"line near start", Mode::Jump, Line, D(12, 10), true, {20, 10, 0}},
        {"arc near end", Mode::Jump, Arc, D(52, 70), true, {50 + 20 * std::cos(Deg(67.5)), 50 + 20 * std::sin(Deg(67.5)), 0}},
        {"circle", Mode::Jump, Circle, D(30, 70), false, none},
        {"closed ellipse", Mode::Jump, Ellipse, D(80, 30), false, none},
        {"poly segment near start", Mode::Jump, Poly, D(11, 80), true, {12.5, 80, 0}},
        {"box: the side nearest, from its nearer end", Mode::Jump, Box, D(78, 70), true, {77.5, 70, 0}},
        // Nearest.
        {"line", Mode::Near, Line, D(20, 13), true, {20, 10, 0}},
        {"circle", Mode::Near, Circle, D(30, 73), true, {30, 70, 0}},
        {"arc, off its sweep", Mode::Near, Arc, D(75, 40), true, {70, 50, 0}},
        {"ellipse", Mode::Near, Ellipse, D(60, 45), true, {60, 40, 0}},
        {"text position", Mode::Near, Text, D(6, 6), true, {5, 5, 0}},
        {"marker position", Mode::Near, Marker, D(88, 6), true, {90, 5, 0}},
        {"straight poly segment", Mode::Near, Poly, D(15, 82), true, {15, 80, 0}},
        {"box side", Mode::Near, Box, D(75, 77), true, {75, 75, 0}},
        {"group member", Mode::Near, Group, D(6, 30), true, {5, 30, 0}},
        {"insert member", Mode::Near, Insert, D(41, 44), true, {40, 44, 0}},
        // Basepoint: the insert's position, another entity's about point.
        {"insert", Mode::Base, Insert, D(40, 45), true, {40, 40, 0}},
        {"circle", Mode::Base, Circle, D(30, 70), true, {30, 60, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::optional<KtGePoint3d> got = Run(r.mode, r.entity(s), r.cursor);
        // Leaves the test at the first row whose outcome is wrong, so the rows after it are not
        // run. The coordinate checks below do carry on after a failure, and each axis is reported.
        ASSERT_EQ(got.has_value(), r.found) << "mode " << int(r.mode);
        if (!got)
            continue;
        EXPECT_NEAR(got->x, r.want.x, 1e-7) << "mode " << int(r.mode);
        EXPECT_NEAR(got->y, r.want.y, 1e-7) << "mode " << int(r.mode);
        EXPECT_NEAR(got->z, r.want.z, 1e-7) << "mode " << int(r.mode);
    }
}

// Replaces the straight segment of the shapes by an arc over the same chord and asks the modes for
// it again. The last check puts the cursor 9 units below the arc's lowest point, past the pick
// radius of 7, where no segment may be picked.
TEST_F(KtSnapPointsTest, ABulgingPolySegmentIsAnArc)
{
    Shapes s;
    // The half circle from (10,80) to (20,80), counter-clockwise: centre
    // (15,80), radius 5, bulging down to (15,75). The poly holds that bulge
    // too, where the centre snap reads it.
    KtGePoint3d vertices[2] = {KtGePoint3d(10, 80, 0), KtGePoint3d(20, 80, 0)};
    // A bulge is the tangent of a quarter of the arc's sweep, so 1 = tan 45 degrees is a half
    // circle. It belongs to the segment that starts at its vertex; the second vertex starts none
    // in this open poly, so its 0 has no effect.
    KtGeVertex bulges[2] = {KtGeVertex(1.0, 0u), KtGeVertex(0.0, 0u)};
    KtGePoly p;
    // The flag goes with m_vertices, which runs parallel to m_points with one entry for each of
    // the m_count points.
    p.m_flags = KtGePoly::kHasVertexData;
    p.m_count = 2;
    p.m_points = vertices;
    p.m_vertices = bulges;
    // Has to succeed before the cases mean anything: with the old straight segment left in place
    // the middle would be (15,80) instead of (15,75).
    ASSERT_EQ(s.poly.SetPOLY(p), KT_STATUS_OK);
    struct Case {
        const char* what;
        Mode mode;
        CPoint cursor;
        KtGePoint3d want;
    };
    // Quadrant traced: the cursor (19,77) is (4,-3) from the centre, about -37 degrees, so of the
    // four directions 0 is nearest and gives (20,80), which is also the arc's end. Nearest traced:
    // (15,70) lies straight below the centre and moves up 5 to (15,75).
    const Case cases[] = {
        {"middle: chord middle moved 5 to the arc side", Mode::Mid, D(15, 76), {15, 75, 0}},
        {"centre", Mode::Cen, D(15, 76), {15, 80, 0}},
        {"nearest on the arc", Mode::Near, D(15, 70), {15, 75, 0}},
        {"quadrant", Mode::Quad, D(19, 77), {20, 80, 0}},
        {"end", Mode::End, D(11, 79), {10, 80, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<KtGePoint3d> got = Run(c.mode, &s.poly, c.cursor);
        ASSERT_TRUE(got.has_value());
        EXPECT_NEAR(got->x, c.want.x, 1e-9);
        EXPECT_NEAR(got->y, c.want.y, 1e-9);
    }
    // Beyond the pick radius of the arc no segment is under the cursor.
    EXPECT_FALSE(Run(Mode::Mid, &s.poly, D(15, 66)).has_value());
}

// Here the result depends on two points: the last point fixes which feet or touching points exist,
// and the cursor chooses among them where there are several.
TEST_F(KtSnapPointsTest, PerpendicularAndTangentFromTheLastPoint)
{
    Shapes s;
    struct Case {
        const char* what;
        Mode mode;
        KtDbEntity* entity;
        KtGePoint3d last;
        CPoint cursor;
        KtGePoint3d want;
    };
    // From (30,90) the line through the circle's centre (30,60) cuts it at (30,70) and (30,50);
    // the cursor at (30,51) takes the lower one although the last point is nearer the upper. For
    // the tangents the angle at the centre has the cosine 10 / 20, so 60 degrees either side of
    // 90: they touch at 30 and 150 degrees, both at y = 60 + 10 sin 30 = 65.
    const Case cases[] = {
        {"foot on a line", Mode::Perp, &s.line, {25, 0, 0}, D(45, 10), {25, 10, 0}},
        {"circle, on the cursor's side", Mode::Perp, &s.circle, {30, 90, 0}, D(30, 51), {30, 50, 0}},
        {"circle, the other side", Mode::Perp, &s.circle, {30, 90, 0}, D(30, 69), {30, 70, 0}},
        {"ellipse: its point nearest the last point", Mode::Perp, &s.ellipse, {60, 60, 0}, D(80, 30), {60, 40, 0}},
        {"box: the foot on the side nearest the cursor", Mode::Perp, &s.container, {75, 90, 0}, D(72, 76), {75, 75, 0}},
        // From (30,80), 20 from the centre: the tangents touch at 90 -+ 60 degrees.
        {"tangent on a circle, right", Mode::Tan, &s.circle, {30, 80, 0}, D(38, 65),
         {30 + 10 * std::cos(Deg(30)), 65, 0}},
        {"tangent on a circle, left", Mode::Tan, &s.circle, {30, 80, 0}, D(22, 65),
         {30 - 10 * std::cos(Deg(30)), 65, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case and before the snap, since the finder reads the active command's
        // last point while it runs.
        LastPoint(c.last.x, c.last.y);
        const std::optional<KtGePoint3d> got = Run(c.mode, c.entity, c.cursor);
        ASSERT_TRUE(got.has_value());
        EXPECT_NEAR(got->x, c.want.x, 1e-9);
        EXPECT_NEAR(got->y, c.want.y, 1e-9);
    }
    // The last point of the final case is still set, so this miss comes from the line itself and
    // not from a missing point.
    EXPECT_FALSE(Run(Mode::Tan, &s.line, D(20, 10)).has_value()) << "a line has no tangent point";
}

// The command is left null on purpose: the snap must fail in both runs, and the quiet flag may
// change nothing but whether the user is told.
TEST_F(KtSnapPointsTest, WithoutALastPointTheMessageLineSaysSoUnlessQuiet)
{
    Shapes s;
    for (Mode mode : {Mode::Perp, Mode::Tan}) {
        // Clearing for each mode keeps the message of the first from being counted for the second.
        // The quiet run must also come first, as its check wants both lists empty.
        Ui().Clear();
        EXPECT_FALSE(Run(mode, &s.circle, D(30, 70), kSnapCallerQuiet).has_value());
        EXPECT_TRUE(Ui().status.empty() && Ui().boxes.empty());
        EXPECT_FALSE(Run(mode, &s.circle, D(30, 70), 0).has_value());
        // The text is looked for in the status lines and in the message boxes, so the test holds
        // whichever of the two carries it.
        bool said = false;
        for (const std::string& line : Ui().status)
            said = said || line.find("No Previous Point") != std::string::npos;
        for (const PfMessageRequest& box : Ui().boxes)
            said = said || box.text.find("No Previous Point") != std::string::npos;
        EXPECT_TRUE(said);
    }
}

// With n parts the candidates lie 360 / n degrees apart, and the one nearest the cursor's
// direction is taken.
TEST_F(KtSnapPointsTest, QuadrantDivisions)
{
    Shapes s;
    // The cursor at 53 degrees on the circle about (30,60).
    const CPoint at53 = D(36, 68);
    struct Case {
        int parts;
        bool found;
        KtGePoint3d want;
    };
    // The cursor is (6,8) from the centre, at 53.13 degrees. Eight parts put candidates at 45 and
    // 90, and 45 is nearer; four parts leave 0 and 90, and 90 is nearer. A count of zero or below
    // gives no step to divide by, and no point is expected.
    const Case cases[] = {
        {8, true, {30 + 10 * std::sqrt(0.5), 60 + 10 * std::sqrt(0.5), 0}},
        {4, true, {30, 70, 0}},
        {0, false, {}},
        {-4, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parts);
        KtIni::SetIndex(kQuadrantSnap, c.parts);
        const std::optional<KtGePoint3d> got = Run(Mode::Quad, &s.circle, at53);
        ASSERT_EQ(got.has_value(), c.found);
        if (got) {
            EXPECT_NEAR(got->x, c.want.x, 1e-9);
            EXPECT_NEAR(got->y, c.want.y, 1e-9);
        }
    }
    // On the ellipse 20 x 10 the 45 degree ray meets it at (ab/sqrt(a^2+b^2)) each way.
    KtIni::SetIndex(kQuadrantSnap, 8);
    // The cursor is (10,9) from the centre, about 42 degrees, so the 45 degree ray is meant. The
    // angle is that of the ray and not the ellipse's own parameter: the point lies 8.944 right and
    // 8.944 up, while parameter 45 would give 14.14 and 7.07.
    const std::optional<KtGePoint3d> got = Run(Mode::Quad, &s.ellipse, D(70, 39));
    ASSERT_TRUE(got.has_value());
    EXPECT_NEAR(got->x, 60 + kEllipse45, 1e-9);
    EXPECT_NEAR(got->y, 30 + kEllipse45, 1e-9);
}

// Each row writes all three jump variables, so nothing carries over from the row before; the one
// its type does not use is 0.
TEST_F(KtSnapPointsTest, JumpByDistanceAndItsBadValues)
{
    Shapes s;
    KtDbLine zero(KtGePoint3d(10, 10, 0), KtGePoint3d(10, 10, 0));
    // A NaN compares false with everything, so a check that merely turns away values too small or
    // too large would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        int type;
        double distance;
        double percent;
        KtDbEntity* entity;
        CPoint cursor;
        bool found;
        KtGePoint3d want;
    };
    // Two units from the start and 38 from the end, so the distances in the line rows count from
    // (10,10).
    const CPoint nearStart = D(12, 10);
    // By distance the jump may use up the whole length but not pass it: 40 reaches (50,10), 50
    // gives nothing. On the arc 6 units are 6 / 20 = 0.3 radians. The zero line refuses 6 units,
    // yet half of its length 0 is still its own point. On the half ellipse the cursor is nearer
    // (80,30), so the share runs from there: half of it ends at the top by symmetry, all of it at
    // (40,30).
    const Case cases[] = {
        {"6 from the start", 0, 6, 0, &s.line, nearStart, true, {16, 10, 0}},
        {"the whole line", 0, 40, 0, &s.line, nearStart, true, {50, 10, 0}},
        {"longer than the line", 0, 50, 0, &s.line, nearStart, false, {}},
        {"negative", 0, -1, 0, &s.line, nearStart, false, {}},
        {"6 along the arc from its start", 0, 6, 0, &s.arc, D(69, 52), true,
         {50 + 20 * std::cos(0.3), 50 + 20 * std::sin(0.3), 0}},
        {"percent not a number", 1, 0, nan, &s.line, nearStart, false, {}},
        {"zero-length line by distance", 0, 6, 0, &zero, D(10, 10), false, {}},
        {"zero-length line by percent", 1, 0, 0.5, &zero, D(10, 10), true, {10, 10, 0}},
        {"halfway along the upper half ellipse: its top", 1, 0, 0.5, &s.upperHalf, D(75, 36), true, {60, 40, 0}},
        {"the whole upper half ellipse from its nearer end", 1, 0, 1, &s.upperHalf, D(75, 36), true, {40, 30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dwg.Variables().JumpType = c.type;
        dwg.Variables().JumpDistance = c.distance;
        dwg.Variables().JumpPercent = c.percent;
        const std::optional<KtGePoint3d> got = Run(Mode::Jump, c.entity, c.cursor);
        ASSERT_EQ(got.has_value(), c.found);
        if (got) {
            EXPECT_NEAR(got->x, c.want.x, 1e-9);
            EXPECT_NEAR(got->y, c.want.y, 1e-9);
        }
    }
}

// When a shape shrinks to a point, modes that look for a place on it still have one answer. Those
// that need a direction, the foot on a line or a tangent, have none and must say so instead of
// dividing by a zero length.
TEST_F(KtSnapPointsTest, DegenerateShapesGiveTheirOnePointOrNone)
{
    KtDbLine dot(KtGePoint3d(10, 10, 0), KtGePoint3d(10, 10, 0));
    KtDbCircle point(KtGePoint3d(30, 30, 0), 0);
    // Gives Perp and Tan their last point, so the misses expected below are due to the shapes
    // alone.
    LastPoint(50, 50);
    struct Case {
        const char* what;
        Mode mode;
        KtDbEntity* entity;
        bool found;
        KtGePoint3d want;
    };
    const Case cases[] = {
        {"end of a zero-length line", Mode::End, &dot, true, {10, 10, 0}},
        {"middle of a zero-length line", Mode::Mid, &dot, true, {10, 10, 0}},
        {"nearest on a zero-length line", Mode::Near, &dot, true, {10, 10, 0}},
        {"no foot on a zero-length line", Mode::Perp, &dot, false, {}},
        {"nearest on a zero circle", Mode::Near, &point, true, {30, 30, 0}},
        {"quadrant of a zero circle", Mode::Quad, &point, true, {30, 30, 0}},
        {"no tangent to a zero circle", Mode::Tan, &point, false, {}},
        {"no perpendicular to a zero circle", Mode::Perp, &point, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One unit across and one up from the shape, about 1.4 away: close enough to be picked
        // without lying exactly on the point.
        const CPoint cursor = D(c.entity == &dot ? 11 : 31, c.entity == &dot ? 11 : 31);
        const std::optional<KtGePoint3d> got = Run(c.mode, c.entity, cursor);
        ASSERT_EQ(got.has_value(), c.found);
        if (got) {
            EXPECT_NEAR(got->x, c.want.x, 1e-9);
            EXPECT_NEAR(got->y, c.want.y, 1e-9);
        }
    }
}

// Runs 4 cursors over 12 entities in 9 modes, 432 calls. No particular point is asked for: a miss
// is as good as a hit, but a hit must have finite coordinates.
TEST_F(KtSnapPointsTest, CursorsAtTheEndsOfTheDeviceRangeGiveFinitePointsOrNone)
{
    Shapes s;
    // Without a last point Perp and Tan would stop before doing any arithmetic with the extreme
    // cursor.
    LastPoint(20, 0);
    dwg.Variables().JumpType = 0;
    dwg.Variables().JumpDistance = 1;
    const int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    // Made as device points directly, not through D, whose rounding of 100 - y to an int cannot
    // hold the result for the lowest int. The same subtraction done in ints inside a finder would
    // overflow, which these corners bring out.
    const CPoint cursors[] = {CPoint(most, most), CPoint(least, least), CPoint(most, least), CPoint(least, 0)};
    KtDbEntity* entities[] = {&s.line, &s.arc, &s.circle, &s.ellipse, &s.upperHalf, &s.poly, &s.curve,
                              &s.text, &s.marker, &s.group, &s.insert, &s.container};
    const Mode modes[] = {Mode::End, Mode::Near, Mode::Mid, Mode::Base, Mode::Perp,
                          Mode::Cen, Mode::Tan, Mode::Quad, Mode::Jump};
    for (const CPoint& cursor : cursors)
        for (KtDbEntity* e : entities)
            for (Mode mode : modes) {
                // The loops have no row labels, so the trace is built from the cursor, the
                // entity's type and the mode.
                SCOPED_TRACE(testing::Message() << cursor.x << "," << cursor.y << " kind " << e->GetTYPE()
                                                << " mode " << int(mode));
                KtGePoint3d world(0, 0, 0);
                CPoint device = cursor;
                int found = 0;
                // Calls the finders directly instead of through Run, so Run's one-pixel comparison
                // does not apply to these cursors.
                switch (mode) {
                case Mode::End: found = CAD_SnapEndpoint(view.get(), device, world, e, kSnapCallerQuiet); break;
                case Mode::Mid: found = CAD_SnapMidpoint(view.get(), device, world, e, kSnapCallerQuiet); break;
                case Mode::Base: found = CAD_SnapBasepoint(view.get(), device, world, e, kSnapCallerQuiet); break;
                case Mode::Perp: found = CAD_SnapPerpendicular(view.get(), device, world, e, kSnapCallerQuiet); break;
                case Mode::Cen: found = CAD_SnapCenter(view.get(), device, world, e, kSnapCallerQuiet); break;
                case Mode::Tan: found = CAD_SnapTangent(view.get(), device, world, e, kSnapCallerQuiet); break;
                case Mode::Quad: found = CAD_SnapQuadrant(view.get(), device, world, e, kSnapCallerQuiet); break;
                case Mode::Jump: found = CAD_SnapJump(view.get(), device, world, e, kSnapCallerQuiet); break;
                case Mode::Near: {
                    KtSnap snap(PfPoint{cursor.x, cursor.y});
                    // The lock flag is passed while the drawing's lock mode is still kLockNone
                    // from SetUp, so the caller allows a lock but none is set.
                    found = CAD_SnapToEntity(&snap, view.get(), e, kSnapCallerQuiet | kSnapCallerLock);
                    world = snap.snapped;
                    break;
                }
                }
                if (found) {
                    EXPECT_TRUE(std::isfinite(world.x) && std::isfinite(world.y) && std::isfinite(world.z));
                }
            }
}

// A group is snapped through one of its members, and the radius decides whether a member is under
// the cursor at all. Once the line is picked, its nearer end (5,40) is the answer.
TEST_F(KtSnapPointsTest, AGroupsMemberIsTakenWithinThePickRadius)
{
    Shapes s;
    // The group's line x = 5 from y 20 to 40, the cursor 3 pixels beside it.
    struct Case {
        int radius;
        bool found;
    };
    // The limit is inclusive: at distance 3 a radius of 3 still picks and 2 does not. Zero and
    // negative radii pick nothing. The largest int must behave as a very wide radius, which it
    // would not if it were squared or added to in ints.
    const Case cases[] = {
        {7, true}, {3, true}, {2, false}, {0, false}, {-7, false}, {std::numeric_limits<int>::max(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        // Written before each snap, as the setting keeps the previous row's value until it is
        // changed.
        KtIni::SetIndex(kPickRadius, c.radius);
        const std::optional<KtGePoint3d> got = Run(Mode::End, &s.group, D(8, 38));
        ASSERT_EQ(got.has_value(), c.found);
        if (got) {
            EXPECT_NEAR(got->x, 5, 1e-9);
            EXPECT_NEAR(got->y, 40, 1e-9);
        }
    }
}

// A lock takes effect when two things agree: the drawing's lock mode and the caller's
// kSnapCallerLock. The result is then where the entity crosses the lock line through the last
// point, not the point nearest the cursor.
TEST_F(KtSnapPointsTest, NearestFollowsTheLockLine)
{
    Shapes s;
    dwg.Variables().SnapLockMode = kLockYAxis;
    LastPoint(20, 0);
    // Locked, the cursor (22,13) moves to (20,13): the lock line x = 20.
    struct Case {
        const char* what;
        KtDbEntity* entity;
        CPoint cursor;
        unsigned long flags;
        bool found;
        KtGePoint3d want;
    };
    // The second row drops the flag with the mode still set, and the foot (22,10) comes back. The
    // arc covers x from 50 to 70, so x = 20 never meets it; the answer is then no point, not the
    // unlocked nearest one.
    const Case cases[] = {
        {"line: the crossing, not the foot", &s.line, D(22, 13), kSnapCallerLock, true, {20, 10, 0}},
        {"line without the lock flag: the foot", &s.line, D(22, 13), 0, true, {22, 10, 0}},
        // x = 20 meets the circle about (30,60) r 10 only at (20,60).
        {"circle touched once", &s.circle, D(21, 62), kSnapCallerLock, true, {20, 60, 0}},
        {"arc missed", &s.arc, D(69, 52), kSnapCallerLock, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<KtGePoint3d> got = Run(Mode::Near, c.entity, c.cursor, c.flags | kSnapCallerQuiet);
        ASSERT_EQ(got.has_value(), c.found);
        if (got) {
            EXPECT_NEAR(got->x, c.want.x, 1e-9);
            EXPECT_NEAR(got->y, c.want.y, 1e-9);
        }
    }
    // On the ellipse about (60,30), 20 across and 10 up, x = 70 meets it at
    // y = 30 -+ 10 sqrt(0.75): the crossing the shorter way round from the
    // unlocked nearest point.
    LastPoint(70, 0);
    // The two cursors mirror each other about y = 30, at y = 37 and 23. With x = 70 half way along
    // the major radius, the height is 10 sqrt(1 - 0.25) = 8.66, so the crossings are at 38.66 and
    // 21.34, one for each side.
    for (const double side : {1.0, -1.0}) {
        SCOPED_TRACE(side);
        const std::optional<KtGePoint3d> got =
            Run(Mode::Near, &s.ellipse, D(72, 30 + side * 7), kSnapCallerLock | kSnapCallerQuiet);
        ASSERT_TRUE(got.has_value());
        EXPECT_NEAR(got->x, 70, 1e-9);
        EXPECT_NEAR(got->y, 30 + side * 10 * std::sqrt(0.75), 1e-9);
    }
    // Two crossings: the one nearer the unlocked nearest point. x = 25 meets
    // the circle at y = 60 -+ sqrt(75).
    LastPoint(25, 0);
    // The cursor lies below and left of the centre, so the unlocked nearest point is on the lower
    // part of the circle. At x = 25 the crossings are sqrt(100 - 25) = 8.66 from y = 60, and the
    // lower one, 51.34, must win.
    const std::optional<KtGePoint3d> low = Run(Mode::Near, &s.circle, D(27, 51), kSnapCallerLock | kSnapCallerQuiet);
    ASSERT_TRUE(low.has_value());
    EXPECT_NEAR(low->x, 25, 1e-9);
    EXPECT_NEAR(low->y, 60 - std::sqrt(75.0), 1e-9);
    // A lock mode the program does not know locks nothing: the foot.
    LastPoint(20, 0);
    // One value above and one below the known modes. The caller still passes the lock flag, so it
    // is the mode alone that turns the lock off.
    for (int mode : {99, -1}) {
        SCOPED_TRACE(mode);
        dwg.Variables().SnapLockMode = mode;
        const std::optional<KtGePoint3d> foot =
            Run(Mode::Near, &s.line, D(22, 13), kSnapCallerLock | kSnapCallerQuiet);
        ASSERT_TRUE(foot.has_value());
        EXPECT_NEAR(foot->x, 22, 1e-9);
        EXPECT_NEAR(foot->y, 10, 1e-9);
    }
    // The loop above left the mode at -1, which locks nothing, so the lock has to be set again for
    // the text.
    dwg.Variables().SnapLockMode = kLockYAxis;
    // A text's position is locked as well, marked as locked twice.
    const CPoint at = D(6, 6);
    // Calls the snap directly because the flags and the second reference point are checked, and
    // Run hands back just the world point.
    KtSnap snap(PfPoint{at.x, at.y});
    LastPoint(20, 0);
    ASSERT_EQ(CAD_SnapToEntity(&snap, view.get(), &s.text, kSnapCallerLock | kSnapCallerQuiet), 1);
    // The text stands at (5,5). The lock line x = 20 replaces its x and keeps its y, so the
    // snapped point is (20,5), away from the text itself.
    EXPECT_NEAR(snap.snapped.x, 20, 1e-9);
    EXPECT_NEAR(snap.snapped.y, 5, 1e-9);
    EXPECT_NE(snap.flags & kSnapLockedTwice, 0u);
    EXPECT_NEAR(snap.reference2.x, 20, 1e-9);
}

// First asks the finders for one kind at a time, then installs them and lets the line choose
// between two modes itself.
TEST_F(KtSnapPointsTest, TheFindersRouteEachKindToItsMode)
{
    Shapes s;
    KtEditSnapFinders& finders = KtTheEditSnapFinders();
    struct Case {
        int kind;
        KtGePoint3d want;
    };
    // The line (10,10)-(50,10), the cursor near its start.
    const Case cases[] = {
        {KtSnap::kEndpoint, {10, 10, 0}},
        {KtSnap::kMidpoint, {30, 10, 0}},
        {KtSnap::kJump, {20, 10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const CPoint at = D(12, 11);
        // Goes in as the cursor and comes back as the pixel of the point found: for the endpoint
        // (10,10) that is device (10,90).
        PfPoint device{at.x, at.y};
        KtGePoint3d world;
        ASSERT_TRUE(finders.Find(c.kind, view.get(), device, world, &s.line, kSnapCallerQuiet));
        EXPECT_NEAR(world.x, c.want.x, 1e-9);
        EXPECT_NEAR(world.y, c.want.y, 1e-9);
        const CPoint want = D(c.want.x, c.want.y);
        EXPECT_EQ(device.x, want.x);
        EXPECT_EQ(device.y, want.y);
    }
    PfPoint device{0, 0};
    KtGePoint3d world;
    // A line has no centre, so this kind must fail, and the device x handed in must still be there
    // afterwards.
    EXPECT_FALSE(finders.Find(KtSnap::kCenter, view.get(), device, world, &s.line, kSnapCallerQuiet));
    EXPECT_EQ(device.x, 0);
    // The entity's own snap, through the installed finders: the end wins
    // over the middle near the start.
    KtSnapFinders* before = KtSetSnapFinders(&finders);
    const CPoint near = D(12, 11);
    KtSnap snap(PfPoint{near.x, near.y});
    // Both modes are offered at once. From (12,11) the end (10,10) is about 2.2 away and the
    // middle (30,10) about 18, so the end is chosen.
    EXPECT_EQ(s.line.SnapPoint(view.get(), snap, KtSnap::ModeBit(KtSnap::kEndpoint) | KtSnap::ModeBit(KtSnap::kMidpoint),
                               kSnapCallerQuiet),
              1);
    EXPECT_EQ(snap.kind, KtSnap::kEndpoint);
    EXPECT_NEAR(snap.snapped.x, 10, 1e-9);
    // The installed finders stay in force beyond this test unless they are put back. The checks
    // since the installation are EXPECTs, which do not return early, so this line is reached even
    // when one fails.
    KtSetSnapFinders(before);
}

// A curve is snapped to on its flattened points: the foot of the point on
// the line of the nearest flattened segment. Curves through points on a
// line are that line; the fitted curve over a square of side 12 sinks
// 3 (12 / (3 sqrt 2)) / 4 = 2.121 below its bottom edge at the middle.
TEST_F(KtSnapPointsTest, CurvesAreSnappedToOnTheirFlattenedPoints)
{
    // The tolerance belongs to the case: on a straight run of points flattening loses nothing
    // worth counting, while the bulging side of the closed square is only approximated by its
    // flattened segments and gets 0.02.
    struct {
        const char* what;
        std::vector<KtGePoint3d> vertices;
        std::uint32_t flags;
        KtGePoint3d from, to;
        double tolerance;
    } cases[] = {
        {"open fitted line", {{10, 10, 0}, {20, 10, 0}, {30, 10, 0}, {40, 10, 0}}, KtGePoly::kFittedCurve,
            {25, 15, 0}, {25, 10, 0}, 1e-9},
        {"open spline line", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, KtGePoly::kSpline, {7, 3, 0}, {7, 0, 0}, 1e-6},
        {"closed fitted square", {{0, 0, 0}, {12, 0, 0}, {12, 12, 0}, {0, 12, 0}},
            KtGePoly::kFittedCurve | KtGePoly::kClosed, {6, -2.5, 0}, {6, -3 / std::sqrt(2.0), 0}, 0.02},
    };
    for (auto& c : cases) {
        KtGePoly record;
        record.m_flags = c.flags;
        record.m_count = static_cast<std::uint32_t>(c.vertices.size());
        record.m_points = c.vertices.data();
        KtDbPoly curve;
        ASSERT_EQ(curve.SetPOLY(record), KT_STATUS_OK) << c.what;
        // The point is both input and result, so each case works on a copy of its starting point.
        KtGePoint3d point = c.from;
        AcGeLineSeg3d segment;
        // The segment handed back is the flattened piece the foot was taken on. The check below
        // measures the result against that piece, so it holds to 1e-9 even where the curve itself
        // is met only to 0.02.
        ASSERT_EQ(CAD_SnapOnCurve(&dwg, &curve, point, &segment, 0), 1) << c.what;
        EXPECT_NEAR(point.x, c.to.x, c.tolerance) << c.what;
        EXPECT_NEAR(point.y, c.to.y, c.tolerance) << c.what;
        EXPECT_LT(CAD_GeoDistToSegLine(point, segment), 1e-9) << c.what << ": on its segment's line";
    }
    // No poly, or a poly of one point: nothing, the point kept.
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    // The same point goes through both refused calls, so the comparison at the end shows that
    // neither of them moved it.
    KtGePoint3d point(3, 4, 0);
    EXPECT_EQ(CAD_SnapOnCurve(&dwg, &line, point, nullptr, 0), 0);
    KtGePoint3d lone[1] = {{5, 5, 0}};
    KtGePoly record;
    record.m_flags = KtGePoly::kFittedCurve;
    // A single vertex makes no segment, so there is no line to drop a foot on.
    record.m_count = 1;
    record.m_points = lone;
    KtDbPoly dot;
    dot.SetPOLY(record);
    EXPECT_EQ(CAD_SnapOnCurve(&dwg, &dot, point, nullptr, 0), 0);
    EXPECT_EQ(point, KtGePoint3d(3, 4, 0));
}

} // namespace
