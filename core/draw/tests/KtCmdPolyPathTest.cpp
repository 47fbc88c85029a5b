// The path command base: the shapes of the draw-method rows, the drawing
// variables that remember them, the polygon's flags and bulge, the prompts,
// the two-point shapes ending by themselves, and the path's points: the
// 31-point semicircle, the closed repeat, a short spline as its vertices;
// the length and angle labels of the leg being dragged.
#include "core/draw/KtCmd_PolyPath.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/commands/KtRubberband.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtDC.h"
#include "core/tables/KtVar.h"

namespace {

// A path command as the deriving ones start it.
class TestPath : public KtCmd_PolyPath {
public:
    // The three statics are copied into the members before the base Init runs, which is the order
    // a deriving command needs: the base's start already stores the shape in the drawing's
    // variables and sets the polygon's flags from it.
    int Init(unsigned wParam, long lParam) override
    {
        closable = wantClosable;
        closed = wantClosed;
        pathType = wantType;
        return KtCmd_PolyPath::Init(wParam, lParam);
    }
    // The wishes are static because Begin creates the object itself and is given just a command
    // id, so a test has no instance to set up beforehand. They outlive the command and the test
    // that set them.
    static inline bool wantClosable = true;
    static inline bool wantClosed = false;
    static inline uint32_t wantType = kPathPolyline;
};

class KtCmdPolyPathTest : public KtDrawTest {
protected:
    void SetUp() override
    {
        KtDrawTest::SetUp();
        UseGrid(-1);
        // Static values carry over from one test to the next, so the start state is put back here:
        // an open polyline in a command that may close.
        TestPath::wantClosable = true;
        TestPath::wantClosed = false;
        TestPath::wantType = KtCmd_PolyPath::kPathPolyline;
    }
    // All three statics are written on each call, defaults included. Path(type) after Path(type,
    // true, false) therefore gives an open, closable command again and takes nothing from the case
    // before.
    std::unique_ptr<TestPath> Path(uint32_t type, bool isClosed = false, bool isClosable = true)
    {
        TestPath::wantType = type;
        TestPath::wantClosed = isClosed;
        TestPath::wantClosable = isClosable;
        return Begin<TestPath>(757);
    }
};

TEST_F(KtCmdPolyPathTest, TheNineRowsGiveTheirShapes)
{
    // The index in this table is the row number and the entry is the shape it stands for. Row 2
    // gives type 0 closed and row 3 gives type 4 open, while type 5 occurs once, closed.
    struct Row {
        uint32_t type;
        bool closed;
    } rows[] = {{6, false}, {0, false}, {0, true}, {4, false}, {5, true}, {1, false}, {1, true}, {2, false},
        {2, true}};
    for (int row = 0; row < 9; ++row) {
        // 99 is a type that no row gives, so a call that returned true without writing the type
        // would be caught.
        uint32_t type = 99;
        bool closed = false;
        ASSERT_TRUE(KtCmd_PolyPath::ShapeOfRow(row, type, closed)) << row;
        EXPECT_EQ(type, rows[row].type) << row;
        EXPECT_EQ(closed, rows[row].closed) << row;
    }
    uint32_t type = 0;
    bool closed = false;
    // The rows on either side of the range 0 to 8 are refused through the return value; the
    // outputs are not examined then.
    EXPECT_FALSE(KtCmd_PolyPath::ShapeOfRow(-1, type, closed));
    EXPECT_FALSE(KtCmd_PolyPath::ShapeOfRow(9, type, closed));
}

TEST_F(KtCmdPolyPathTest, AShapeRowSetsTheShapeAndTheDrawingsVariable)
{
    // The closed column is the row's own closing combined with what the command may do. Row 6
    // means type 1 closed: with closable it gives closed, without it the type is still 1 but the
    // path stays open.
    struct Case {
        bool closable;
        int row;
        uint32_t type;
        bool closed;
    } cases[] = {
        {true, 2, 0, true}, {false, 2, 0, false}, {true, 6, 1, true}, {false, 6, 1, false}, {true, 8, 2, true},
        {false, 8, 2, false},
        // A circle is closed even where the command may not close.
        {false, 4, 5, true}, {true, 3, 4, false}, {true, 0, 6, false},
    };
    for (const Case& c : cases) {
        // The command starts as an open polyline, whose own row is 1. No case uses row 1, so each
        // expected value differs from what the start left behind.
        auto cmd = Path(KtCmd_PolyPath::kPathPolyline, false, c.closable);
        cmd->Command(KtCmd_PolyPath::kCmdShapeChanged, KtCmd_PolyPath::kShapeNotice, c.row);
        EXPECT_EQ(cmd->pathType, c.type) << c.row << " " << c.closable;
        EXPECT_EQ(cmd->closed, c.closed) << c.row << " " << c.closable;
        // The chosen row is stored unchanged, even when the command had to drop the closing: row 8
        // on a command that may not close is remembered as 8, although the path is open.
        EXPECT_EQ(dwg->PolyTypeOpenClose(), c.row) << c.row;
        cmd->End(0, 0);
    }
    // Another notice changes nothing.
    auto cmd = Path(KtCmd_PolyPath::kPathSpline);
    // Each call has one of the two numbers wrong. Row 0 would turn the path into type 6, so a
    // spline that is still a spline shows that both the command and the notice must match.
    cmd->Command(91, KtCmd_PolyPath::kShapeNotice, 0);
    cmd->Command(KtCmd_PolyPath::kCmdShapeChanged, 30, 0);
    EXPECT_EQ(cmd->pathType, uint32_t(KtCmd_PolyPath::kPathSpline));
}

TEST_F(KtCmdPolyPathTest, TheShapeIsRememberedInTheVariableOfItsTable)
{
    // Two variables with separate numberings are covered. A closable command stores the nine-row
    // number, so type 1 open is 5; one that may not close stores a number of the shorter open
    // table, where type 1 is 3. Type 6 goes to the open variable as 0 in both kinds, and a circle
    // that may not close shares number 2 with the semicircle.
    struct Case {
        bool closable;
        uint32_t type;
        bool closed;
        int openClose, open; // -1: left as it was
    } cases[] = {
        {true, 0, false, 1, -1}, {true, 0, true, 2, -1}, {true, 1, false, 5, -1}, {true, 1, true, 6, -1},
        {true, 2, false, 7, -1}, {true, 2, true, 8, -1}, {true, 4, false, 3, -1}, {true, 5, true, 4, -1},
        {false, 0, false, -1, 1}, {false, 1, false, -1, 3}, {false, 2, false, -1, 4}, {false, 4, false, -1, 2},
        {false, 5, true, -1, 2}, {true, 6, false, -1, 0}, {false, 6, false, -1, 0},
    };
    for (const Case& c : cases) {
        // 77 is a row of neither table, so a variable that was not written can be told from one
        // that was. Both are reset for each case because the row of the previous case would
        // otherwise remain.
        dwg->SetPolyTypeOpenClose(77);
        dwg->SetPolyTypeOpen(77);
        // Starting the command is enough to store its shape; no notice from the edit bar is sent
        // in this test.
        auto cmd = Path(c.type, c.closed, c.closable);
        EXPECT_EQ(dwg->PolyTypeOpenClose(), c.openClose < 0 ? 77 : c.openClose) << c.type << " " << c.closable;
        EXPECT_EQ(dwg->PolyTypeOpen(), c.open < 0 ? 77 : c.open) << c.type << " " << c.closable;
        cmd->End(0, 0);
    }
}

TEST_F(KtCmdPolyPathTest, FlagsAndBulgeFollowTheShape)
{
    // Closing adds bit 1 to the flags of the shape: type 1 is 8 open and 9 closed, type 2 is 16
    // and 17. The circle is asked for as open and still comes out as 0x25, which is the
    // semicircle's 0x24 with that bit.
    struct Case {
        uint32_t type;
        bool closed;
        uint32_t flags;
        double bulge;
    } cases[] = {{0, false, 0, 0}, {0, true, 1, 0}, {1, false, 8, 0}, {1, true, 9, 0}, {2, false, 16, 0},
        {2, true, 17, 0}, {4, false, 0x24, 1}, {5, false, 0x25, 1}, {6, false, 0, 0}};
    for (const Case& c : cases) {
        // 0.5 is neither of the expected results, so the check shows that the start writes the
        // bulge for each shape: 1 for types 4 and 5, and 0 for the others, which clears a bulge
        // left from an earlier command.
        dwg->SetSegmentBulge(0.5);
        auto cmd = Path(c.type, c.closed);
        EXPECT_EQ(cmd->GetPoly().m_flags, c.flags) << c.type;
        EXPECT_DOUBLE_EQ(dwg->SegmentBulge(), c.bulge) << c.type;
        // The closed member must follow as well, since the path's points and the polygon's flags
        // both depend on whether the shape is closed.
        if (c.type == KtCmd_PolyPath::kPathCircle) {
            EXPECT_TRUE(cmd->closed);
        }
        cmd->End(0, 0);
    }
}

TEST_F(KtCmdPolyPathTest, PromptsByShape)
{
    // The prompt changes with the number of points entered: the first id is expected while no
    // point is set, the second after one click. Types 4 and 6 share both ids, the circle has its
    // own pair.
    struct Case {
        uint32_t type;
        unsigned before, after;
    } cases[] = {{0, 50062, 50130}, {1, 50062, 50130}, {2, 50062, 50130}, {4, 50059, 50048}, {6, 50059, 50048},
        {5, 50038, 50043}};
    for (const Case& c : cases) {
        auto cmd = Path(c.type);
        MoveTo(*cmd, 5, 5);
        EXPECT_EQ(cmd->GetPrompt(), c.before) << c.type;
        LeftClick(*cmd, 0, 0);
        MoveTo(*cmd, 50, 5);
        EXPECT_EQ(cmd->GetPrompt(), c.after) << c.type;
        cmd->End(0, 0);
    }
}

TEST_F(KtCmdPolyPathTest, TheTwoPointShapesEndThemselvesAtTheirSecondPoint)
{
    for (uint32_t type : {4u, 5u, 6u}) {
        // Entities() lists the whole drawing, so the shape of the previous type must be gone
        // before the count of one means anything.
        ASSERT_TRUE(FreshDrawing());
        auto cmd = Path(type);
        LeftClick(*cmd, 0, 0);
        // No right button and no End comes before the check. The second click by itself has to put
        // the shape into the drawing.
        MoveAndClick(*cmd, 100, 0);
        const std::vector<KtDbEntity*> all = Entities();
        ASSERT_EQ(all.size(), 1u) << type;
        auto* poly = dynamic_cast<KtDbPoly*>(all[0]);
        ASSERT_NE(poly, nullptr);
        // The curved shapes are stored as two vertices and not as points along the curve. With the
        // bulge of 1 set at the start, one segment is a half circle, and closing the polygon adds
        // the second half.
        EXPECT_EQ(poly->VertexCount(), 2u) << type;
        EXPECT_EQ(poly->IsClosed(), type == 5u) << type;
        cmd->End(0, 0);
    }
    // A polyline goes on.
    ASSERT_TRUE(FreshDrawing());
    auto cmd = Path(KtCmd_PolyPath::kPathPolyline);
    LeftClick(*cmd, 0, 0);
    MoveAndClick(*cmd, 100, 0);
    // Two points are enough for a polyline but do not finish it. They stay in the command's own
    // polygon and the drawing is still empty.
    EXPECT_TRUE(Entities().empty());
    EXPECT_EQ(cmd->GetPoly().m_count, 2u);
}

TEST_F(KtCmdPolyPathTest, ASemicirclePathHas31PointsFromTheFirstVertex)
{
    // The sizes run from 120 down to a thousandth, and the tolerance is scaled by d: 1.2e-7 for
    // 120 but 1e-12 for 1e-3. A fixed tolerance would let a poor small arc pass.
    for (double d : {120.0, 1.0, 1e-3}) {
        auto cmd = Path(KtCmd_PolyPath::kPathSemicircle);
        LeftClick(*cmd, 10, 20);
        // One vertex is clicked; the pointer supplies the second end of the diameter. PathPoints
        // must therefore work on the figure being dragged, before the shape is complete.
        MoveTo(*cmd, 10 + d, 20);
        KtGePoint3dArray points;
        ASSERT_EQ(cmd->PathPoints(points), KtCmd_PolyPath::kSemicirclePoints) << d;
        ASSERT_EQ(points.GetSize(), 31);
        EXPECT_DOUBLE_EQ(points[0].x, 10);
        EXPECT_DOUBLE_EQ(points[0].y, 20);
        // The diameter runs from the first vertex to the pointer, so the centre is halfway between
        // them: for d = 120 it is (70, 20) with a radius of 60.
        const double cx = 10 + d / 2;
        for (int i = 0; i < 31; ++i) {
            EXPECT_NEAR(std::hypot(points[i].x - cx, points[i].y - 20), d / 2, d * 1e-9) << i;
            // 6 degrees a step counter-clockwise from the first vertex: below.
            const double angle = M_PI + M_PI * i / 30;
            // Thirty steps lie between the 31 points. Point 15 is at 270 degrees, so for d = 120
            // it is (70, -40), the lowest of the arc; a clockwise arc would have it at (70, 80)
            // and fail here.
            EXPECT_NEAR(points[i].x, cx + d / 2 * std::cos(angle), d * 1e-9) << i;
            EXPECT_NEAR(points[i].y, 20 + d / 2 * std::sin(angle), d * 1e-9) << i;
        }
        EXPECT_NEAR(points[30].x, 10 + d, d * 1e-9);
        cmd->End(0x2000, 0);
    }
}

TEST_F(KtCmdPolyPathTest, AClosedPathRepeatsItsFirstPointAndAnOpenOneDoesNot)
{
    for (bool isClosed : {true, false}) {
        auto cmd = Path(KtCmd_PolyPath::kPathPolyline, isClosed);
        LeftClick(*cmd, 0, 0);
        MoveAndClick(*cmd, 100, 0);
        MoveTo(*cmd, 100, 50);
        KtGePoint3dArray points;
        // Two clicked vertices and the pointer's make three points. The closed path appends the
        // first one again, so whoever draws the array as connected lines gets the closing edge
        // without looking at the closed flag.
        ASSERT_EQ(cmd->PathPoints(points), isClosed ? 4 : 3);
        // The pointer's vertex comes after the clicked ones, and before the repeated first point
        // when the path is closed.
        EXPECT_DOUBLE_EQ(points[2].y, 50);
        if (isClosed) {
            EXPECT_DOUBLE_EQ(points[3].x, 0);
            EXPECT_DOUBLE_EQ(points[3].y, 0);
        }
        cmd->End(0x2000, 0);
    }
}

TEST_F(KtCmdPolyPathTest, AShortSplineIsItsVerticesAndALongerOneItsCurve)
{
    auto cmd = Path(KtCmd_PolyPath::kPathSpline);
    LeftClick(*cmd, 0, 0);
    MoveTo(*cmd, 100, 40);
    KtGePoint3dArray points;
    // One click and the pointer give two vertices, too few for a curve, so the vertices themselves
    // come back and their coordinates are compared exactly.
    ASSERT_EQ(cmd->PathPoints(points), 2);
    EXPECT_DOUBLE_EQ(points[1].x, 100);
    EXPECT_DOUBLE_EQ(points[1].y, 40);
    LeftClick(*cmd, 100, 40);
    MoveTo(*cmd, 200, 0);
    // With three vertices the curve is generated. A result of more than 3 points tells it from the
    // plain vertices, and the end of the curve is found through the returned count.
    const int n = cmd->PathPoints(points);
    ASSERT_GT(n, 3);
    // The curve runs from the first vertex to the moving one (the curve
    // generator works in single precision).
    EXPECT_NEAR(points[0].x, 0, 1e-5);
    EXPECT_NEAR(points[n - 1].x, 200, 1e-5);
    EXPECT_NEAR(points[n - 1].y, 0, 1e-5);
    cmd->End(0x2000, 0);
}

TEST_F(KtCmdPolyPathTest, TheWidthOfNewSegmentsGoesToEveryVertexAndThePolygon)
{
    // The width is set on the drawing before the command begins, so it is in force for the first
    // vertex too.
    dwg->SetSegmentStartWidth(6);
    auto cmd = Path(KtCmd_PolyPath::kPathPolyline);
    LeftClick(*cmd, 0, 0);
    MoveAndClick(*cmd, 100, 0);
    // A polyline does not end at its second point, so the right button finishes it and stores it
    // in the drawing.
    KtEvent finish = Click(100, 0);
    cmd->RBUp(&finish);
    const std::vector<KtDbEntity*> all = Entities();
    ASSERT_EQ(all.size(), 1u);
    auto* poly = dynamic_cast<KtDbPoly*>(all[0]);
    ASSERT_NE(poly, nullptr);
    std::vector<KtGePoint3d> points(2);
    std::vector<KtGeVertex> vertices(2);
    KtGePoly record;
    // The record points into the two vectors, which own the storage. GetPOLY writes through these
    // pointers, so both vectors must have room for m_count entries and must outlive the record's
    // use.
    record.m_points = points.data();
    record.m_vertices = vertices.data();
    record.m_count = 2;
    ASSERT_TRUE(poly->GetPOLY(record));
    ASSERT_TRUE(record.hasVertexData());
    EXPECT_DOUBLE_EQ(vertices[0].startWidth, 6);
    // No end width is set in this test; the vertex still reports 6 at both ends, which gives a
    // segment of even width.
    EXPECT_DOUBLE_EQ(vertices[0].endWidth, 6);
}

} // namespace

// The length and angle of the leg being dragged, as the rubber band's
// labels carry them into the drawing of each view, in the drawing's units
// and precision.
class KtCmdPolyPathLabelTest : public KtCmdPolyPathTest {
protected:
    void SetUp() override
    {
        KtCmdPolyPathTest::SetUp();
        KtIni::SetBool(kShowRubberbandLength, true);
        // Decimal inches and degrees, two decimals each.
        dwg->Variables().UnitLinearType = 0;
        dwg->Variables().UnitAngularType = 0;
        dwg->Variables().UnitLinearDecPrec = 2;
        dwg->Variables().UnitAngularDecPrec = 2;
        // The active drawing is global. It is set to the fixture's own drawing so that the units
        // and precisions chosen above are the ones in force while labels are made.
        KtTblDrawing::SetActive(dwg.get());
        dc.SetView(view.get());
    }
    void TearDown() override
    {
        // The active drawing is a plain pointer to what the fixture owns, so it is cleared before
        // the base tears down and the drawing can go away.
        KtTblDrawing::SetActive(nullptr);
        KtIni::SetBool(kShowRubberbandLength, true);
        KtCmdPolyPathTest::TearDown();
    }
    // The figure drawn once as a view's rubber band draws it: the labels
    // first put out of use.
    void Draw(KtCmd_PolyPath& cmd, uint32_t flags = 0)
    {
        // Both labels are switched off and emptied first. A text left by an earlier draw of the
        // same command could otherwise pass for the result of this one.
        cmd.RubberbandLabel(0).enabled = cmd.RubberbandLabel(1).enabled = 0;
        cmd.RubberbandLabel(0).text[0] = cmd.RubberbandLabel(1).text[0] = '\0';
        // The draw reports 1 whether or not it set labels, so the tests with labels off expect the
        // same result here and look at the labels afterwards.
        EXPECT_EQ(cmd.DrawRubberbandUser(&dc, flags, nullptr), 1);
    }
    // A disabled label reads as "(off)" whatever its text holds, so one string comparison checks
    // both the enabled mark and the words.
    static std::string Text(KtCmd& cmd, unsigned label)
    {
        return cmd.RubberbandLabel(label).enabled ? cmd.RubberbandLabel(label).text : "(off)";
    }
    KtDC dc;
};

TEST_F(KtCmdPolyPathLabelTest, APolylineShowsItsLastLegAndALineItsOnlyOne)
{
    struct Case {
        uint32_t type;
        std::vector<std::pair<double, double>> clicks;
        double x, y; // the pointer
        const char* length;
        const char* angle;
        // This is the x halfway between the last clicked point and the pointer: the leg from (100,
        // 0) to (70, 40) gives 85. The middle of the whole path would be elsewhere.
        double midX;
    } cases[] = {
        // The first leg of a polyline, along x.
        { KtCmd_PolyPath::kPathPolyline, { { 0, 0 } }, 100, 0, "100.00\"", "0.00\u00B0", 50 },
        // Its second leg, up from (100, 0): only that leg is measured.
        { KtCmd_PolyPath::kPathPolyline, { { 0, 0 }, { 100, 0 } }, 100, 50, "50.00\"", "90.00\u00B0", 100 },
        // A 3-4-5 leg back and up: atan2(40, -30) is 126.87 degrees.
        { KtCmd_PolyPath::kPathPolyline, { { 0, 0 }, { 100, 0 } }, 70, 40, "50.00\"", "126.87\u00B0", 85 },
        // A line: from its start to the pointer, 53.13 degrees.
        { KtCmd_PolyPath::kPathLine, { { 10, 10 } }, 40, 50, "50.00\"", "53.13\u00B0", 25 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        auto cmd = Path(c.type);
        for (const auto& [x, y] : c.clicks)
            MoveAndClick(*cmd, x, y);
        // The last move is not followed by a click. It makes the leg that the labels describe,
        // from the last clicked vertex to the pointer.
        MoveTo(*cmd, c.x, c.y);
        Draw(*cmd);
        EXPECT_EQ(Text(*cmd, 0), c.length);
        EXPECT_EQ(Text(*cmd, 1), c.angle);
        // Beside the leg's middle.
        EXPECT_NEAR(cmd->RubberbandLabel(0).point.x, c.midX, 5.0);
        // The tolerance of 5 leaves room for the label to stand off the line. The cases differ by
        // more than that in midX, except where it is 100 and 85, which are still 15 apart.
        EXPECT_NEAR(cmd->RubberbandLabel(1).point.x, c.midX, 5.0);
        cmd->End(0x2000, 0);
    }
}

TEST_F(KtCmdPolyPathLabelTest, TheLengthTakesTheDrawingsPrecision)
{
    dwg->Variables().UnitLinearDecPrec = 1;
    dwg->Variables().UnitAngularDecPrec = 0;
    auto cmd = Path(KtCmd_PolyPath::kPathPolyline);
    MoveAndClick(*cmd, 0, 0);
    MoveTo(*cmd, 0, 12.25);
    Draw(*cmd);
    // 12.25 to one decimal, rounded half away from zero or to even: either
    // way not the two decimals of the default.
    const std::string length = Text(*cmd, 0);
    EXPECT_TRUE(length == "12.3\"" || length == "12.2\"") << length;
    // With zero decimals the point goes as well: the text is 90 and the degree sign, not "90."
    // followed by it.
    EXPECT_EQ(Text(*cmd, 1), "90\u00B0");
    cmd->End(0x2000, 0);
}

TEST_F(KtCmdPolyPathLabelTest, NoLabelWithoutTheSettingTheLabelsOrForOtherShapes)
{
    // The result is a command in the middle of a leg 100 long along x. A polyline or line would
    // label it 100.00" and 0 degrees, so "(off)" is due to the condition under test.
    auto leg = [&](uint32_t type) {
        auto cmd = Path(type);
        MoveAndClick(*cmd, 0, 0);
        MoveTo(*cmd, 100, 0);
        return cmd;
    };
    {
        KtIni::SetBool(kShowRubberbandLength, false);
        auto cmd = leg(KtCmd_PolyPath::kPathPolyline);
        Draw(*cmd);
        EXPECT_EQ(Text(*cmd, 0), "(off)");
        EXPECT_EQ(Text(*cmd, 1), "(off)");
        cmd->End(0x2000, 0);
        KtIni::SetBool(kShowRubberbandLength, true);
    }
    {
        // A command that holds one label only shows none.
        auto cmd = leg(KtCmd_PolyPath::kPathLine);
        // The length and the angle need a label each. With room for just one the length is left
        // out too, and not shown alone.
        cmd->SetLabelCount(1);
        Draw(*cmd);
        EXPECT_EQ(Text(*cmd, 0), "(off)");
        cmd->SetLabelCount(2);
        // The rubber band asked for no labels.
        Draw(*cmd, kRbNoLabels);
        EXPECT_EQ(Text(*cmd, 0), "(off)");
        // And with both: the leg's.
        Draw(*cmd);
        // The same command and the same leg now give a text, which shows that the two empty
        // results before came from the label count and from the flag passed to the draw.
        EXPECT_EQ(Text(*cmd, 0), "100.00\"");
        cmd->End(0x2000, 0);
    }
    // These shapes are dragged over the same leg with the setting on and both labels present, so
    // the shape is the one reason left for showing nothing.
    for (uint32_t type : { KtCmd_PolyPath::kPathSemicircle, KtCmd_PolyPath::kPathCircle, KtCmd_PolyPath::kPathSpline,
             KtCmd_PolyPath::kPathFitted }) {
        SCOPED_TRACE(type);
        auto cmd = leg(type);
        Draw(*cmd);
        EXPECT_EQ(Text(*cmd, 0), "(off)");
        EXPECT_EQ(Text(*cmd, 1), "(off)");
        cmd->End(0x2000, 0);
    }
}
