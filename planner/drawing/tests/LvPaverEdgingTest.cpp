// The paver areas' edging bands and soldier courses, checked against outlines
// and line positions worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/landscape/LvLayers.h"
#include "geometry/ge/AcGeLinear.h"
#include "planner/drawing/tests/LvPlannerDwgFixture.h"

namespace {

// Runs the drawing's paver edging on small areas whose results can be worked out by hand. A test
// puts an area into a fresh drawing, calls the inset, the edging or the soldier course on it, and
// then searches the main list for what was added: a poly other than the area is the band, a group
// is the course. Both searches take the first match, so a loop over several cases calls Restart()
// between them to begin with an empty list. Lengths are in inches, and the options of the drawing
// decide between outside and inside edging and whether a course is made.
struct Point {
    double x, y;
};

// Counter-clockwise from the lower left corner. Reversing also moves the start: the clockwise
// square begins at the upper left corner.
std::vector<KtGePoint3d> Square(double x0, double y0, double side, bool clockwise)
{
    std::vector<KtGePoint3d> p = {{x0, y0, 0}, {x0 + side, y0, 0}, {x0 + side, y0 + side, 0}, {x0, y0 + side, 0}};
    if (clockwise)
        std::reverse(p.begin(), p.end());
    return p;
}

// Both arrays are sized from VertexCount() before the read, because the record only carries
// pointers into them and a count; they must outlive the GetPOLY call.
std::vector<KtGePoint3d> Points(const KtDbPoly& poly)
{
    std::vector<KtGePoint3d> points(poly.VertexCount());
    std::vector<KtGeVertex> vertices(poly.VertexCount());
    KtGePoly record;
    record.m_points = points.data();
    record.m_vertices = vertices.data();
    record.m_count = poly.VertexCount();
    EXPECT_TRUE(poly.GetPOLY(record));
    // GetPOLY may change the count in the record, so the result is cut to what was read.
    points.resize(record.m_count);
    return points;
}

// The bounding box of points: x0, y0, x1, y1.
std::vector<double> Box(const std::vector<KtGePoint3d>& points)
{
    // Starts inside out, so the first point replaces all four values. Without points it stays
    // inside out and equals no box a test expects.
    std::vector<double> box = {1e300, 1e300, -1e300, -1e300};
    for (const KtGePoint3d& p : points) {
        box[0] = std::min(box[0], p.x);
        box[1] = std::min(box[1], p.y);
        box[2] = std::max(box[2], p.x);
        box[3] = std::max(box[3], p.y);
    }
    return box;
}

// Finds the point at any position in the list, within 1e-9 on each axis; z is ignored.
bool HasPoint(const std::vector<KtGePoint3d>& points, double x, double y)
{
    return std::any_of(points.begin(), points.end(),
        [&](const KtGePoint3d& p) { return std::fabs(p.x - x) < 1e-9 && std::fabs(p.y - y) < 1e-9; });
}

class LvPaverEdgingTest : public LvPlannerDwgFixture {
protected:
    void SetUp() override
    {
        // The base makes the application that Make() hands to the drawing, so it has to run first.
        // The options are then set here, so the cases don't depend on the tool defaults.
        LvPlannerDwgFixture::SetUp();
        Make(true);
        dwg->SetPaverEdge(true);
        dwg->SetEdgingInside(false);
        dwg->SetSoldierSides(0);
    }
    // A new drawing with the options of the one it replaces.
    void Restart()
    {
        // Read before the old drawing goes; the new one starts from the application's defaults
        // again and gets these values back below.
        const bool edge = dwg->PaverEdge(), inside = dwg->EdgingInside();
        const int sides = dwg->SoldierSides();
        const double distance = dwg->SoldierCourseDistance();
        // Deactivated before it is destroyed, so that the active drawing never points at a deleted
        // one.
        KtTblDrawing::SetActive(nullptr);
        dwg.reset();
        Make(true);
        dwg->SetPaverEdge(edge);
        dwg->SetEdgingInside(inside);
        dwg->SetSoldierSides(sides);
        dwg->SetSoldierCourseDistance(distance);
        // The entity belonged to the replaced drawing, and Band() compares against this pointer.
        area = nullptr;
    }
    // The entities of the drawing's main list.
    std::vector<KtDbEntity*> Entities()
    {
        std::vector<KtDbEntity*> all;
        for (KtDbEntity* e : *dwg->GetListMain())
            all.push_back(e);
        return all;
    }
    // The first poly that is not the area under test, or null. It relies on area being set:
    // otherwise the area itself would be taken for the band.
    KtDbPoly* Band()
    {
        for (KtDbEntity* e : Entities())
            if (e != area && dynamic_cast<KtDbPoly*>(e))
                return static_cast<KtDbPoly*>(e);
        return nullptr;
    }
    KtDbGroup* Course()
    {
        for (KtDbEntity* e : Entities())
            if (e->Type() == KtDbGroup::kType)
                return static_cast<KtDbGroup*>(e);
        return nullptr;
    }
    // The group's lines in list order, as start and end points without z. Another kind of entity
    // fails the test and is left out of the result.
    std::vector<std::pair<Point, Point>> Lines(KtDbGroup* group)
    {
        std::vector<std::pair<Point, Point>> lines;
        for (KtDbEntity* e : *group->GetEntList()) {
            auto* line = dynamic_cast<KtDbLine*>(e);
            EXPECT_NE(line, nullptr);
            if (!line)
                continue;
            AcGeLineSeg3d seg;
            line->GetLINE(seg);
            lines.push_back({{seg.startPoint().x, seg.startPoint().y}, {seg.endPoint().x, seg.endPoint().y}});
        }
        return lines;
    }
    // A square area from the origin of that side and winding, made ready for
    // and given edging of that width, as the area command does.
    void EdgeSquare(double side, bool clockwise, double width)
    {
        // The inset comes first because the band is built from the area as it then stands. With
        // inside edging of 6, the square of 100 shrinks to 6..94 and the band grows from there
        // back to 0..100. A failed ASSERT leaves only this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        area = Add(MakeArea(Square(0, 0, side, clockwise)));
        ASSERT_NE(area, nullptr);
        dwg->InsetPaverForEdging(area, width);
        dwg->AddPaverEdging(area, width);
    }
    // The area under test, which Band() skips; null while there is none.
    KtDbPoly* area = nullptr;
};

TEST_F(LvPaverEdgingTest, OutsideEdgingIsABandFromTheOutlineToTheOutlineGrownByTheWidth)
{
    // Growing outward must not depend on the winding, so both directions have to give the same
    // band.
    for (const bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        ASSERT_NO_FATAL_FAILURE(EdgeSquare(100, clockwise, 6));
        // The paved square is unchanged.
        EXPECT_EQ(Box(Points(*area)), (std::vector<double>{0, 0, 100, 100}));
        KtDbPoly* band = Band();
        ASSERT_NE(band, nullptr);
        const std::vector<KtGePoint3d> ring = Points(*band);
        // The area's four corners, the seam back to the first, the grown
        // square's four corners and the seam back to its first.
        ASSERT_EQ(ring.size(), 10u);
        // Only presence is checked, as the order of the corners differs with the winding.
        for (const Point& p : {Point{0, 0}, Point{100, 0}, Point{100, 100}, Point{0, 100}, Point{-6, -6},
                 Point{106, -6}, Point{106, 106}, Point{-6, 106}})
            EXPECT_TRUE(HasPoint(ring, p.x, p.y)) << p.x << "," << p.y;
        EXPECT_TRUE(band->IsClosed());
        EXPECT_EQ(band->Layer(), dwg->Layers()->Handle(LvLayers::kEdging));
        EXPECT_EQ(band->Property().PatternMethod(), 0);
        // The edging has no soldier course unless the sides ask for one.
        EXPECT_EQ(Course(), nullptr);
        Restart();
    }
}

TEST_F(LvPaverEdgingTest, InsideEdgingShrinksTheAreaSoThatTheBandEndsAtTheDrawnOutline)
{
    dwg->SetEdgingInside(true);
    for (const bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        ASSERT_NO_FATAL_FAILURE(EdgeSquare(100, clockwise, 6));
        // 6 in off each side leaves 100 - 2 * 6 = 88 in, from 6 to 94.
        EXPECT_EQ(Box(Points(*area)), (std::vector<double>{6, 6, 94, 94}));
        KtDbPoly* band = Band();
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(Box(Points(*band)), (std::vector<double>{0, 0, 100, 100}));
        Restart();
    }
}

TEST_F(LvPaverEdgingTest, InsideEdgingWiderThanHalfTheAreaKeepsTheOutlineAndSaysWhy)
{
    dwg->SetEdgingInside(true);
    area = Add(MakeArea(Square(0, 0, 10, false)));
    ASSERT_NE(area, nullptr);
    // Emptied so that the count below covers the inset alone. Two widths of 6 need 12 in, more
    // than the 10 in square has.
    m_out.boxes.clear();
    dwg->InsetPaverForEdging(area, 6);
    EXPECT_EQ(Box(Points(*area)), (std::vector<double>{0, 0, 10, 10}));
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_NE(m_out.boxes[0].text.find("Can't add edging to inside of this entity"), std::string::npos);
}

TEST_F(LvPaverEdgingTest, AnEllipseTooSmallForInsideEdgingIsLeftAsItIsAndStillGetsItsBand)
{
    dwg->SetEdgingInside(true);
    // A ratio of 0.5 on a major radius of 10 gives a minor radius of 5, less than the width of 6,
    // so the inset is refused.
    auto* ellipse = new KtDbEllipse(KtGePoint3d(0, 0, 0), 0.5, AcGeVector3d(10, 0, 0), AcGeVector3d(0, 0, 1),
        KtGeAngle(0.0), KtGeAngle(2 * M_PI), 0);
    // An object id other than -1 is needed, or the entity would get no edging.
    ellipse->SetObjectID(7);
    Add(ellipse);
    m_out.boxes.clear();
    dwg->InsetPaverForEdging(ellipse, 6);
    EXPECT_DOUBLE_EQ(ellipse->majorRadius(), 10);
    EXPECT_DOUBLE_EQ(ellipse->minorRadius(), 5);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_NE(m_out.boxes[0].text.find("edge width must be less than half"), std::string::npos);

    dwg->AddPaverEdging(ellipse, 6);
    area = nullptr;
    KtDbPoly* band = nullptr;
    // Band() is not needed here: the area is an ellipse, so a poly in the list can only have been
    // added by the edging.
    for (KtDbEntity* e : Entities())
        if (auto* p = dynamic_cast<KtDbPoly*>(e))
            band = p;
    ASSERT_NE(band, nullptr);
    // Around the ellipse: its outline and the outline grown by 6 in.
    const std::vector<double> box = Box(Points(*band));
    // The radii plus the width, 10 + 6 and 5 + 6, compared within 0.2 in.
    EXPECT_NEAR(box[2], 16, 0.2);
    EXPECT_NEAR(box[3], 11, 0.2);
    EXPECT_NEAR(box[0], -16, 0.2);
}

TEST_F(LvPaverEdgingTest, AnInsideEdgingFitsAnEllipseWiderThanTwiceTheWidth)
{
    dwg->SetEdgingInside(true);
    auto* ellipse = new KtDbEllipse(KtGePoint3d(0, 0, 0), 0.5, AcGeVector3d(40, 0, 0), AcGeVector3d(0, 0, 1),
        KtGeAngle(0.0), KtGeAngle(2 * M_PI), 0);
    ellipse->SetObjectID(7);
    Add(ellipse);
    dwg->InsetPaverForEdging(ellipse, 6);
    // Both radii lose the same 6 in, 40 to 34 and 20 to 14, so the ratio of the axes does not stay
    // at 0.5.
    EXPECT_DOUBLE_EQ(ellipse->majorRadius(), 34);
    EXPECT_DOUBLE_EQ(ellipse->minorRadius(), 14);
}

TEST_F(LvPaverEdgingTest, WidthsThatAreNoNumberOrZeroAddNothing)
{
    dwg->SetEdgingInside(true);
    // 5e-7 counts as zero too. NaN is listed because it compares false with every number, so a
    // plain test for zero or less lets it through.
    for (const double w : {0.0, 5e-7, std::numeric_limits<double>::quiet_NaN(),
             std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(w);
        ASSERT_NO_FATAL_FAILURE(EdgeSquare(100, false, w));
        EXPECT_EQ(Box(Points(*area)), (std::vector<double>{0, 0, 100, 100}));
        // The area alone: neither a band nor a course was added.
        EXPECT_EQ(Entities().size(), 1u);
        Restart();
    }
}

TEST_F(LvPaverEdgingTest, NothingIsAddedWithoutAddEdgingOrForAnEntityThatIsNoPlannerArea)
{
    area = Add(MakeArea(Square(0, 0, 100, false)));
    dwg->SetPaverEdge(false);
    dwg->AddPaverEdging(area, 6);
    EXPECT_EQ(Entities().size(), 1u);
    dwg->SetPaverEdge(true);
    // An id of -1 marks an entity without a catalogue object; the option is on again, so the id
    // alone must stop the edging.
    area->SetObjectID(-1);
    dwg->AddPaverEdging(area, 6);
    EXPECT_EQ(Entities().size(), 1u);
}

// The lines of a soldier course at 8 in on a closed square of 20 in: along
// each side from its start, 8 and 16, then 4, 12 and 20 (at the corner),
// then again 8 and 16, and 4, 12 and 20; each from the edge 6 in outward.
TEST_F(LvPaverEdgingTest, ASoldierCourseIsMeasuredContinuouslyAroundTheOutline)
{
    dwg->SetSoldierSides(1);
    dwg->SetSoldierCourseDistance(8);
    area = Add(MakeArea(Square(0, 0, 20, false)));
    dwg->AddPaverEdging(area, 6);
    KtDbGroup* course = Course();
    ASSERT_NE(course, nullptr);
    // The outline of 80 in gives 80 / 8 = 10 lines. A line that falls on a corner belongs to the
    // side that ends there: the one at (20, 20) points right, not up, and the last, at the start
    // corner, points left.
    const std::vector<std::pair<Point, Point>> expected = {
        {{8, 0}, {8, -6}}, {{16, 0}, {16, -6}},                          // bottom, left to right
        {{20, 4}, {26, 4}}, {{20, 12}, {26, 12}}, {{20, 20}, {26, 20}},  // right, upwards
        {{12, 20}, {12, 26}}, {{4, 20}, {4, 26}},                        // top, right to left
        {{0, 16}, {-6, 16}}, {{0, 8}, {-6, 8}}, {{0, 0}, {-6, 0}},       // left, downwards
    };
    const auto lines = Lines(course);
    ASSERT_EQ(lines.size(), expected.size());
    // Compared index by index, so the order around the outline and the direction of each line,
    // edge point first, are checked too.
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(lines[i].first.x, expected[i].first.x, 1e-9);
        EXPECT_NEAR(lines[i].first.y, expected[i].first.y, 1e-9);
        EXPECT_NEAR(lines[i].second.x, expected[i].second.x, 1e-9);
        EXPECT_NEAR(lines[i].second.y, expected[i].second.y, 1e-9);
    }
}

TEST_F(LvPaverEdgingTest, APatioOfTenFeetByEightHasFiftyFourSoldierLinesAtEightInches)
{
    // 432 in of outline at 8 in: a line every 8 in, the last at the start corner.
    dwg->SetSoldierSides(1);
    dwg->SetSoldierCourseDistance(8);
    area = Add(MakeArea({{0, 0, 0}, {120, 0, 0}, {120, 96, 0}, {0, 96, 0}}));
    dwg->AddPaverEdging(area, 6);
    KtDbGroup* course = Course();
    ASSERT_NE(course, nullptr);
    const auto lines = Lines(course);
    // Stops here when there are no lines, since back() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    // The outline is 2 * (120 + 96) = 432 in, which 8 divides evenly into 54. A line at the start
    // as well as at the end would make 55.
    EXPECT_EQ(lines.size(), 432u / 8u);
    EXPECT_NEAR(lines.back().first.x, 0, 1e-9);
    EXPECT_NEAR(lines.back().first.y, 0, 1e-9);
}

TEST_F(LvPaverEdgingTest, ADistanceThatIsNoPositiveNumberMakesNoCourse)
{
    dwg->SetSoldierSides(1);
    // Zero would never advance along the outline and a negative distance would run backwards.
    for (const double d : {0.0, -8.0, std::numeric_limits<double>::quiet_NaN(),
             std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(d);
        dwg->SetSoldierCourseDistance(d);
        area = Add(MakeArea(Square(0, 0, 20, false)));
        // Called directly to see the returned null; the list is searched as well, so that no empty
        // group is left behind.
        EXPECT_EQ(dwg->AddSoldierCourse(area, 6, 3, 1), nullptr);
        EXPECT_EQ(Course(), nullptr);
        Restart();
    }
}

TEST_F(LvPaverEdgingTest, ACourseOfMoreThanAMillionLinesIsRefusedBeforeAnyIsMade)
{
    dwg->SetSoldierSides(1);
    dwg->SetSoldierCourseDistance(1);
    // Four sides of 300000 in at 1 in spacing would be 1,200,000 lines.
    area = Add(MakeArea(Square(0, 0, 300000, false)));
    EXPECT_EQ(dwg->AddSoldierCourse(area, 6, 3, 1), nullptr);
    EXPECT_EQ(Course(), nullptr);
}

TEST_F(LvPaverEdgingTest, AnEdgeShorterThanTheCarryHasNoLine)
{
    // Open: 10 in, then 3 in, then 10 in at 8 in spacing: a line at 8, none
    // on the 3 in edge (the carry grows from 2 to 5), then one 3 in along
    // the last edge.
    dwg->SetSoldierCourseDistance(8);
    area = Add(MakeArea({{0, 0, 0}, {10, 0, 0}, {10, 3, 0}, {20, 3, 0}}, false));
    KtDbEntity* group = dwg->AddSoldierCourse(area, 2, 0, 1);
    ASSERT_NE(group, nullptr);
    const auto lines = Lines(static_cast<KtDbGroup*>(group));
    // The 23 in of path have room for lines at 8 and 16. The second lies 16 - 13 = 3 in along the
    // last edge, at x = 13, and the 7 in after it are too short for another.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].first.x, 8, 1e-9);
    EXPECT_NEAR(lines[1].first.x, 13, 1e-9);
    // Centred on the edge for a shift of 0: from 1 in left to 1 in right.
    EXPECT_NEAR(lines[1].first.y, 4, 1e-9);
    EXPECT_NEAR(lines[1].second.y, 2, 1e-9);
}

TEST_F(LvPaverEdgingTest, AnEdgeGetsItsBandOnTheRightForAPositiveWidth)
{
    std::vector<KtGePoint3d> points = {{0, 0, 0}, {50, 0, 0}};
    // MakeArea takes its points by value, so this vector is still whole for the record below.
    KtDbPoly* edge = Add(MakeArea(points, false));
    // Set so that Band() passes over the edge itself, which is a poly too.
    area = edge;
    KtGePoly record;
    record.m_count = 2;
    record.m_points = points.data();
    dwg->AddEdgingAlong(edge, record, 4);
    KtDbPoly* band = Band();
    ASSERT_NE(band, nullptr);
    // The edge runs towards +x, so its right side is -y and a width of 4 reaches down to -4.
    EXPECT_EQ(Box(Points(*band)), (std::vector<double>{0, -4, 50, 0}));
    EXPECT_EQ(band->Layer(), dwg->Layers()->Handle(LvLayers::kEdging));
}

TEST_F(LvPaverEdgingTest, APathNarrowsOnlyOnTheSidesThatCarryInsideEdging)
{
    const double path = 60, edging = 6;
    dwg->SetPlannerValue(LvPlannerDwg::kPathWidth, &path);
    dwg->SetPlannerValue(LvPlannerDwg::kPathEdgingWidth, &edging);
    // Half of the 60 in path is 30, and a side with inside edging loses 6 to become 24. Sides 0
    // narrows neither, 1 both, 2 the left and 3 the right. The last two rows show that edging and
    // its inside option must both be on.
    const struct {
        bool edge, inside;
        int sides;
        double left, right;
    } cases[] = {
        {true, true, 0, 30, 30}, {true, true, 1, 24, 24}, {true, true, 2, 24, 30}, {true, true, 3, 30, 24},
        {true, false, 1, 30, 30}, {false, true, 1, 30, 30},
    };
    for (const auto& c : cases) {
        dwg->SetPaverEdge(c.edge);
        dwg->SetEdgingInside(c.inside);
        dwg->SetSoldierSides(c.sides);
        EXPECT_DOUBLE_EQ(dwg->LeftHalfWidth(), c.left) << c.edge << c.inside << c.sides;
        EXPECT_DOUBLE_EQ(dwg->RightHalfWidth(), c.right) << c.edge << c.inside << c.sides;
    }
}

} // namespace
