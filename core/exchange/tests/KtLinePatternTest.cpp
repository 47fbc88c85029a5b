// The line pattern walker: dashes and gaps of a style walked over lines and
// arcs, the phase carried from one walk to the next, plain walkers, and
// styles that make no progress.
#include "core/exchange/KtLinePattern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/render/KtLineStyle.h"

namespace {

// One EmitLine call as recorded; z is dropped because the lines of these tests lie in the plane z
// = 0.
struct Piece {
    double x0, y0, x1, y1;
};

// One EmitArc call as recorded, in radians; centre and radius are not kept, so the tests compare
// angles only.
struct ArcPiece {
    double start, end;
};

// Stands in for a drawing target: the walker calls the two overrides for each piece, and they
// store it in order of emission. The lists grow over several walks until a test clears them.
class Recorder : public KtLinePattern {
public:
    int EmitLine(const KtGePoint3d& from, const KtGePoint3d& to) override
    {
        lines.push_back({from.x, from.y, to.x, to.y});
        return 1;
    }
    int EmitArc(const KtGeCircArc2d& arc) override
    {
        arcs.push_back({double(arc.StartAng()), double(arc.EndAng())});
        return 1;
    }
    std::vector<Piece> lines;
    std::vector<ArcPiece> arcs;
};

// Builds a style from its entries in order, starting at index 0: a positive entry is a dash, a
// negative one a gap and zero a dot.
KtLineStyle Style(std::initializer_list<double> segments)
{
    KtLineStyle style;
    int i = 0;
    for (double s : segments)
        style.setSegment(i++, s);
    return style;
}

// Compares count, order and end points. The count is asserted first so that the loop cannot index
// past got; that assertion leaves only this helper, and the calling test runs on.
void ExpectPieces(const std::vector<Piece>& got, const std::vector<Piece>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x0, want[i].x0, 1e-12) << i;
        EXPECT_NEAR(got[i].y0, want[i].y0, 1e-12) << i;
        EXPECT_NEAR(got[i].x1, want[i].x1, 1e-12) << i;
        EXPECT_NEAR(got[i].y1, want[i].y1, 1e-12) << i;
    }
}

TEST(KtLinePattern, ANewWalkerIsEmpty)
{
    Recorder walker;
    EXPECT_EQ(walker.Flags(), 0u);
    EXPECT_EQ(walker.Scale(), 0.0);
    EXPECT_EQ(walker.SegmentIndex(), 0);
    EXPECT_EQ(walker.Carry(), 0.0);
}

// The loop is 2 long, so 2.5 units hold a dash, a gap and half of the next dash. The index stays
// on the unfinished entry and Carry holds the length still to be walked of it, here 0.5.
TEST(KtLinePattern, DashGapDashThenTheCarryFinishesTheDash)
{
    const KtLineStyle style = Style({1, -1});
    Recorder walker;
    ASSERT_EQ(walker.InitStyle(&style, 1.0), 1);
    walker.WalkLine(KtGePoint3d(0, 0, 0), KtGePoint3d(2.5, 0, 0));
    ExpectPieces(walker.lines, {{0, 0, 1, 0}, {2, 0, 2.5, 0}});
    EXPECT_EQ(walker.SegmentIndex(), 0);
    EXPECT_NEAR(walker.Carry(), 0.5, 1e-12);
    EXPECT_TRUE(walker.Flags() & KtLinePattern::kCarry);
    // The next walk (up the y axis) first draws what is left of the dash.
    walker.lines.clear();
    // Of this length of 1, the carried dash takes 0.5 and the gap the other 0.5, which leaves 0.5
    // of the gap to carry.
    walker.WalkLine(KtGePoint3d(2.5, 0, 0), KtGePoint3d(2.5, 1, 0));
    ExpectPieces(walker.lines, {{2.5, 0, 2.5, 0.5}});
    EXPECT_NEAR(walker.Carry(), 0.5, 1e-12);
    EXPECT_EQ(walker.SegmentIndex(), 1); // the gap, half walked
}

TEST(KtLinePattern, ScaleMultipliesEveryEntryAndZeroDashesAreDots)
{
    const KtLineStyle style = Style({0, -0.5, 1, -0.5});
    Recorder walker;
    ASSERT_EQ(walker.InitStyle(&style, 2.0), 1);
    // Loop 0 + 1 + 2 + 1 = 4 over a line of exactly one loop.
    walker.WalkLine(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 4, 0));
    // The dot comes out as a piece whose ends coincide; the dash of 1 times 2 follows the gap of
    // 0.5 times 2, from 1 to 3. The last gap ends exactly with the line, so nothing is carried and
    // the index is back at 0.
    ExpectPieces(walker.lines, {{0, 0, 0, 0}, {0, 1, 0, 3}});
    EXPECT_EQ(walker.Carry(), 0.0);
    EXPECT_FALSE(walker.Flags() & KtLinePattern::kCarry);
    EXPECT_EQ(walker.SegmentIndex(), 0);
}

TEST(KtLinePattern, TwoDashesInARowBothStartAtTheFirst)
{
    const KtLineStyle style = Style({1, 1, -1});
    Recorder walker;
    ASSERT_EQ(walker.InitStyle(&style, 1.0), 1);
    walker.WalkLine(KtGePoint3d(0, 0, 0), KtGePoint3d(3, 0, 0));
    ExpectPieces(walker.lines, {{0, 0, 1, 0}, {0, 0, 1, 0}});
}

// A line without length gives no piece although the style starts with a dash, unlike a zero entry,
// which does give a dot.
TEST(KtLinePattern, ALineOfLengthZeroEmitsNothing)
{
    const KtLineStyle style = Style({1, -1});
    Recorder walker;
    ASSERT_EQ(walker.InitStyle(&style, 1.0), 1);
    walker.WalkLine(KtGePoint3d(3, 3, 0), KtGePoint3d(3, 3, 0));
    EXPECT_TRUE(walker.lines.empty());
}

// An answer of 0 from InitStyle means plain, not unusable: the walker still emits each line and
// arc, in one piece with its own ends.
TEST(KtLinePattern, PlainWalkersEmitWholePieces)
{
    Recorder walker;
    EXPECT_EQ(walker.InitStyle(nullptr, 1.0), 0);
    EXPECT_TRUE(walker.IsPlain());
    walker.WalkLine(KtGePoint3d(0, 0, 0), KtGePoint3d(7, 0, 0));
    ExpectPieces(walker.lines, {{0, 0, 7, 0}});
    const KtGeCircArc2d arc(AcGePoint2d(0, 0), 2.0, KtGeAngle(0.25), KtGeAngle(2.0), AcGeVector2d(1, 0), false);
    walker.WalkArc(arc);
    ASSERT_EQ(walker.arcs.size(), 1u);
    EXPECT_NEAR(walker.arcs[0].start, 0.25, 1e-12);
    EXPECT_NEAR(walker.arcs[0].end, 2.0, 1e-12);
}

// A loop length of zero, NaN or infinity can't be stepped along, so InitStyle must turn such a
// walker plain. The line of 1e9 has to come out as a single piece.
TEST(KtLinePattern, StylesThatMakeNoProgressWalkPlain)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const KtLineStyle zeros = Style({0, 0, 0});
    const KtLineStyle dash = Style({1, -1});
    const struct {
        const KtLineStyle* style;
        double scale;
    } cases[] = {{&zeros, 1.0}, {&dash, 0.0}, {&dash, nan}, {&dash, std::numeric_limits<double>::infinity()}};
    for (const auto& c : cases) {
        Recorder walker;
        EXPECT_EQ(walker.InitStyle(c.style, c.scale), 0);
        EXPECT_TRUE(walker.IsPlain());
        walker.WalkLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1e9, 0, 0));
        EXPECT_EQ(walker.lines.size(), 1u);
    }
}

// This loop is positive and finite, so InitStyle accepts it and the walk itself must cope.
// Stepping would take about 1e302 entries over a length of 100, and adding 1e-300 to a position
// such as 1 doesn't change a double at all.
TEST(KtLinePattern, DashesFarBelowTheLineDrawItSolidInsteadOfHanging)
{
    const KtLineStyle style = Style({1e-300, -1e-300});
    Recorder walker;
    ASSERT_EQ(walker.InitStyle(&style, 1.0), 1);
    walker.WalkLine(KtGePoint3d(0, 0, 0), KtGePoint3d(100, 0, 0));
    ExpectPieces(walker.lines, {{0, 0, 100, 0}});
}

TEST(KtLinePattern, ArcDashesAreAnglesOfTheArcLength)
{
    // Radius 2: a dash of 1 is half a radian.
    const KtLineStyle style = Style({1, -1});
    Recorder walker;
    ASSERT_EQ(walker.InitStyle(&style, 1.0), 1);
    const KtGeCircArc2d arc(AcGePoint2d(5, 5), 2.0, KtGeAngle(0.0), KtGeAngle(1.25), AcGeVector2d(1, 0), false);
    walker.WalkArc(arc);
    // Length 2.5: dash 0-0.5 rad, gap to 1.0, dash 1.0-1.25.
    ASSERT_EQ(walker.arcs.size(), 2u);
    EXPECT_NEAR(walker.arcs[0].start, 0.0, 1e-12);
    EXPECT_NEAR(walker.arcs[0].end, 0.5, 1e-12);
    EXPECT_NEAR(walker.arcs[1].start, 1.0, 1e-12);
    EXPECT_NEAR(walker.arcs[1].end, 1.25, 1e-12);
    // Carry is a length, not an angle: 0.25 rad of the last dash is drawn, which is 0.5 at radius
    // 2, and 0.5 of its length of 1 remains.
    EXPECT_NEAR(walker.Carry(), 0.5, 1e-12);
}

} // namespace
