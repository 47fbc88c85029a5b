// Lines in user line styles: dashes, gaps and dots laid in world lengths,
// the pattern carried on from one line to the next, the solid fallback when
// gaps would not show, and lines that would lay more dashes than pixels.
#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>

#include "core/render/KtDC.h"
#include "core/render/KtLineStyle.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

struct Dash {
    double from, to; // x of a MoveTo and the LineTo after it
};

class KtDCLineStyleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(plan.Attach());
        rec = plan.Record();
        rec->calls.clear();
    }
    static KtLineStyle Style(std::initializer_list<double> segments)
    {
        KtLineStyle s;
        int i = 0;
        for (double v : segments)
            s.setSegment(i++, v);
        return s;
    }
    // A line along y = 5 from x0 to x1 (world units).
    void Line(KtLineStyle& s, double x0, double x1, int continued)
    {
        EXPECT_EQ(plan.dc->LineWithStyle(&s, KtGePoint3d(x0, 5, 0), KtGePoint3d(x1, 5, 0), continued, 0), 1);
    }
    std::vector<Dash> Dashes() const
    {
        std::vector<Dash> out;
        double at = 0;
        for (const auto& c : rec->calls) {
            if (c.name == "MoveTo")
                at = c.points[0].x;
            else if (c.name == "LineTo")
                out.push_back({at, c.points[0].x});
        }
        return out;
    }
    std::vector<double> Dots() const
    {
        std::vector<double> out;
        for (const auto& c : rec->Named("SetPoint"))
            out.push_back(c.points[0].x);
        return out;
    }
    static void Same(const std::vector<Dash>& got, const std::vector<Dash>& want)
    {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].from, want[i].from, 1e-9) << i;
            EXPECT_NEAR(got[i].to, want[i].to, 1e-9) << i;
        }
    }

    KtFakeDCApp app;
    // 200 × 100 pixels over 0..20 × 0..10: ten pixels a unit.
    KtPlanFixture plan{200, 100, KtGeBox2d(0, 0, 20, 10)};
    KtRecordingRenderer* rec = nullptr;
};

TEST_F(KtDCLineStyleTest, DashCutsAndTheStateLeftForTheNextLine)
{
    const struct {
        double length;
        std::vector<Dash> dashes;
        double rest;
        int segment;
    } rows[] = {
        {3.0, {{0, 1}, {2, 3}}, 0.0, 1},  // ends on a whole dash: a whole gap next
        {2.5, {{0, 1}, {2, 2.5}}, 0.5, 0}, // cuts a dash: its rest next
        {1.5, {{0, 1}}, 0.5, 1},           // cuts a gap
        {1.0, {{0, 1}}, 0.0, 1},
    };
    for (const auto& r : rows) {
        KtLineStyle s = Style({1, -1});
        rec->calls.clear();
        Line(s, 0, r.length, 0);
        Same(Dashes(), r.dashes);
        EXPECT_NEAR(plan.dc->StyleDistance(), r.rest, 1e-12) << r.length;
        EXPECT_EQ(plan.dc->StyleSegment(), r.segment) << r.length;
    }
}

TEST_F(KtDCLineStyleTest, AContinuedLineFinishesTheCutElementFirst)
{
    KtLineStyle s = Style({1, -1});
    Line(s, 0, 2.5, 0);
    rec->calls.clear();
    Line(s, 2.5, 6, 1);
    // The 0.5 left of the dash, a gap, a dash, and a gap to the end.
    Same(Dashes(), {{2.5, 3}, {4, 5}});
    EXPECT_EQ(plan.dc->StyleDistance(), 0.0);
    EXPECT_EQ(plan.dc->StyleSegment(), 0);
    // The same line not continued starts the pattern afresh.
    rec->calls.clear();
    Line(s, 2.5, 6, 0);
    Same(Dashes(), {{2.5, 3.5}, {4.5, 5.5}});
    // A gap cut by one line is finished by the next before anything is drawn.
    Line(s, 0, 1.5, 0);
    rec->calls.clear();
    Line(s, 1.5, 3.5, 1);
    Same(Dashes(), {{2, 3}});
    // A rest longer than the whole next line leaves a rest for the one after.
    Line(s, 0, 2.5, 0);
    rec->calls.clear();
    Line(s, 2.5, 2.7, 1);
    Same(Dashes(), {{2.5, 2.7}});
    EXPECT_NEAR(plan.dc->StyleDistance(), 0.3, 1e-12);
}

TEST_F(KtDCLineStyleTest, DotsFallWhereTheyLieAndTheLineScaleStretchesEverything)
{
    // 0.5 dash, 0.25 gap, a dot, 0.25 gap: a repeat of 1.0.
    KtLineStyle s = Style({0.5, -0.25, 0, -0.25});
    Line(s, 0, 2.25, 0);
    Same(Dashes(), {{0, 0.5}, {1, 1.5}, {2, 2.25}});
    const std::vector<double> dots = Dots();
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_NEAR(dots[0], 0.75, 1e-12);
    EXPECT_NEAR(dots[1], 1.75, 1e-12);
    rec->calls.clear();
    plan.dc->SetLineScaleFactor(2.0);
    Line(s, 0, 2.5, 0);
    Same(Dashes(), {{0, 1}, {2, 2.5}});
    ASSERT_EQ(Dots().size(), 1u);
    EXPECT_NEAR(Dots()[0], 1.5, 1e-12);
}

TEST_F(KtDCLineStyleTest, GapsOfAPixelOrLessAndStylesWithoutGapsDrawSolid)
{
    const struct {
        std::vector<double> segments;
        std::size_t dashes; // over a line of 4 units at ten pixels a unit
    } rows[] = {
        {{1, -1}, 2},
        {{1, -0.1}, 1},   // a gap of one pixel
        {{1, -0.11}, 4},  // a gap just over a pixel
        {{1, 0, 2}, 1},   // dashes and dots, no gap
        {{}, 1},          // no segments
    };
    for (const auto& r : rows) {
        KtLineStyle s;
        for (std::size_t i = 0; i < r.segments.size(); ++i)
            s.setSegment(int(i), r.segments[i]);
        rec->calls.clear();
        Line(s, 0, 4, 0);
        EXPECT_EQ(Dashes().size(), r.dashes) << r.segments.size();
        EXPECT_TRUE(Dots().empty());
    }
}

TEST_F(KtDCLineStyleTest, AZeroLengthLineDrawsAPoint)
{
    KtLineStyle s = Style({1, -1});
    Line(s, 3, 3, 0);
    EXPECT_TRUE(Dashes().empty());
    ASSERT_EQ(Dots().size(), 1u);
    EXPECT_EQ(Dots()[0], 3.0);
}

TEST_F(KtDCLineStyleTest, ASpanLaysNoMoreDashesThanPixels)
{
    // Dashes of nothing between gaps of two pixels.
    KtLineStyle tiny = Style({1e-300, -0.2});
    Line(tiny, 0, 20, 0);
    // 200 pixels, a dash every two.
    EXPECT_LE(Dashes().size(), 101u);
    EXPECT_GE(Dashes().size(), 99u);
    // Loops of nothing draw solid; so do lines with no length a number.
    const struct {
        std::vector<double> segments;
        double x1;
    } rows[] = {
        {{1e-300, -1e-300}, 20}, {{1, -1}, std::numeric_limits<double>::quiet_NaN()},
        {{1, std::numeric_limits<double>::quiet_NaN()}, 20}, {{1, -std::numeric_limits<double>::infinity()}, 20},
    };
    for (const auto& r : rows) {
        KtLineStyle s;
        for (std::size_t i = 0; i < r.segments.size(); ++i)
            s.setSegment(int(i), r.segments[i]);
        rec->calls.clear();
        Line(s, 0, r.x1, 0);
        EXPECT_LE(Dashes().size(), 1u) << r.x1;
    }
}

TEST_F(KtDCLineStyleTest, ALineFarLongerThanTheWindowShowsItsDashesWhereThePatternPutsThem)
{
    // Dash 1, gap 1 from x = -200000 to 200000: four million pixels, of
    // which the window shows 0..20 (two pixels to spare, 0.2 units).
    KtLineStyle s = Style({1, -1});
    Line(s, -200000, 200000, 0);
    const std::vector<Dash> got = Dashes();
    // The pattern starts at -200000, a whole number of periods before 0:
    // the dashes over [0, 1], [2, 3] ... [18, 19], and [20, 20.2] cut at the
    // window's edge; the gap over [-1, 0] covers the spare on the left.
    std::vector<Dash> want;
    for (int k = 0; k < 10; ++k)
        want.push_back({2.0 * k, 2.0 * k + 1});
    want.push_back({20, 20.2});
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_NEAR(got[k].from, want[k].from, 1e-6) << k;
        EXPECT_NEAR(got[k].to, want[k].to, 1e-6) << k;
    }
    // The line ends after 200000 whole periods: the next one starts afresh.
    EXPECT_NEAR(plan.dc->StyleDistance(), 0, 1e-6);
    // A line of a length no window holds lays no more dashes than the
    // window's pixels, wherever it lies.
    for (double x1 : {1e300, -1e300}) {
        rec->calls.clear();
        Line(s, 0, x1, 0);
        EXPECT_LE(Dashes().size(), 102u) << x1;
    }
    // Beside the window: nothing of it shows.
    rec->calls.clear();
    EXPECT_EQ(plan.dc->LineWithStyle(&s, KtGePoint3d(-200000, 50, 0), KtGePoint3d(200000, 50, 0), 0, 0), 1);
    EXPECT_TRUE(Dashes().empty());
}

} // namespace
