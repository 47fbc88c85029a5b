// The text's layout: word wrap and its removal, line spacing and the rotated
// box, run start points, region and fence tests, drawing (strokes for small
// text, selection parts, the border), the outline conversion and the
// response to a transformation.
#include <gtest/gtest.h>

#include <cmath>

#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbInsert.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "tests/support/entities/KtFakeDrawing.h"
#include "core/entities/KtPolyEntities.h"
#include "core/entities/KtSet.h"
#include "core/entities/tests/KtAidsFakes.h"
#include "core/entities/tests/KtCurveTestAids.h"
#include "core/entities/tests/KtDbTextTestAids.h"
#include "core/entities/tests/KtTestEntity.h"
#include "geometry/hedron/KtGeMaterial.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "geometry/primitives/KtTransform.h"
// The outlines are laid out with Pango: its caches live to the end.
#include "tests/support/platform/PfLibraryCaches.h"

namespace {

using F = KtTextFragment;
constexpr double kPi = KtGeAngle::kPi;

// GoogleTest builds a new fixture for every test, so the values and contexts gathered in host
// start afresh. Both fakes exist before the test body creates its first text and outlive the
// body's locals.
class KtDbTextLayout : public ::testing::Test {
protected:
    KtFakeTextServices services;
    KtFakeTextHost host;
};

// The corners come in the order upper left, upper right, lower right, lower left as seen in the
// text's own unturned frame. A rotated text keeps that order, so its first corner need not be the
// upper left one on the drawing.
std::vector<KtGePoint3d> Corners(KtDbText& t)
{
    KtGePoint3d c[4];
    t.GetBoundingBox(c, nullptr);
    return {c[0], c[1], c[2], c[3]};
}

// The expected list must hold four points in the order Corners gives them, since it is indexed
// without a length check.
void ExpectCorners(KtDbText& t, const std::vector<KtGePoint3d>& expected)
{
    const std::vector<KtGePoint3d> c = Corners(t);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(c[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)], 1e-9)) << "corner "
                                                                                                         << i;
}

TEST_F(KtDbTextLayout, WrapSplitsAfterTheBlanksIntoThreeLines)
{
    // Words 4 wide, blanks 1 wide: 24 in all.
    KtDbText t;
    SetText(t, "aaaa bbbb cccc dddd eeee");
    ASSERT_DOUBLE_EQ(t.fragments()[0].Width(), 24.0);
    // "aaaa bbbb " is 4 + 1 + 4 + 1 = 10 wide and so just fits: a line may fill the wrap width
    // exactly, and its closing blank counts. In the expected strings "/" stands for a break made
    // by the wrap.
    t.SetWrapWidth(10);
    EXPECT_EQ(RunTexts(t.fragments()), "[aaaa bbbb ]/[cccc dddd ]/[eeee]");
    t.SetWrapWidth(0);
    EXPECT_EQ(RunTexts(t.fragments()), "[aaaa bbbb cccc dddd eeee]") << "removing the wrap joins the runs again";
}

TEST_F(KtDbTextLayout, AWordWiderThanTheWrapStaysWhole)
{
    KtDbText t;
    SetText(t, "abcdefghijkl mn");
    // The 12 wide word exceeds the limit of 5 but is not cut. The break comes at the first chance
    // after it, behind its blank, and "mn" moves to the next line.
    t.SetWrapWidth(5);
    EXPECT_EQ(RunTexts(t.fragments()), "[abcdefghijkl ]/[mn]");
    KtDbText lone;
    SetText(lone, "abcdefghijkl");
    lone.SetWrapWidth(5);
    EXPECT_EQ(RunTexts(lone.fragments()), "[abcdefghijkl]/") << "the run starts a line of its own";
}

TEST_F(KtDbTextLayout, UnicodeWhiteSpaceIsABlank)
{
    // U+3000 ideographic space and U+00A0 no-break space, one em each.
    KtDbText t;
    SetText(t, "aaaa\u3000bbbb\u00A0cccc");
    t.SetWrapWidth(10);
    EXPECT_EQ(RunTexts(t.fragments()), "[aaaa\u3000bbbb\u00A0]/[cccc]");
}

TEST_F(KtDbTextLayout, ParagraphsKeepTheirLineEndsThroughTheWrap)
{
    KtDbText t;
    SetText(t, "aaaa bbbb cccc\r\ndd");
    // The wrap works inside the first paragraph only. "|" marks the line end from the text itself,
    // which must stay distinct from the "/" of the wrap, or removing the wrap would also join the
    // paragraphs.
    t.SetWrapWidth(10);
    EXPECT_EQ(RunTexts(t.fragments()), "[aaaa bbbb ]/[cccc]|[dd]");
}

TEST_F(KtDbTextLayout, LinesOfHeightsOneOneTwoMakeABoxFiveAndAHalfHigh)
{
    KtDbText t;
    KtTextFragmentArray runs;
    // The line end belongs to the run that closes the line, so the first two runs carry the flag
    // and the last one does not.
    runs.Add(TextRun(1, F::kLineEnd));
    runs.Add(TextRun(1, F::kLineEnd));
    runs.Add(TextRun(2));
    runs[0].SetText("ab");
    runs[1].SetText("abc");
    runs[2].SetText("a");
    t.SetFragments(runs);
    t.setPosition(KtGePoint3d(10, 20, 0));
    // Bottom left: the box stands on the insertion point, 3 wide (the widest
    // line) and 1 + 1.5 + 3 high.
    ExpectCorners(t, {{10, 25.5, 0}, {13, 25.5, 0}, {13, 20, 0}, {10, 20, 0}});
    std::vector<KtGePoint3d> starts;
    // The points are base line starts, one per run. From the top at 25.5 the first line goes down
    // by its height 1 to 24.5. Each later line goes down by 1.5 times its own height: 1.5 to 23,
    // then 3 to 20.
    t.fragmentPoints(starts, 0, nullptr);
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_TRUE(Near(starts[0], KtGePoint3d(10, 24.5, 0)));
    EXPECT_TRUE(Near(starts[1], KtGePoint3d(10, 23, 0)));
    EXPECT_TRUE(Near(starts[2], KtGePoint3d(10, 20, 0))) << "the third base line is 3 below the second";
}

TEST_F(KtDbTextLayout, ACentreAlignedLineStandsAboutItsPoint)
{
    KtDbText t;
    SetText(t, "abcd");
    // Row 1 is centred and on the bottom: the 4 wide line reaches 2 to each side of the origin and
    // stands on it.
    t.setAlignment(1);
    ExpectCorners(t, {{-2, 1, 0}, {2, 1, 0}, {2, 0, 0}, {-2, 0, 0}});
    std::vector<KtGePoint3d> starts;
    t.fragmentPoints(starts, 0, nullptr);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_TRUE(Near(starts[0], KtGePoint3d(-2, 0, 0)));
}

TEST_F(KtDbTextLayout, BoxesOfEveryAlignmentAndTurned)
{
    // The row number holds both directions: row % 3 gives left, centre or right, and row / 3 gives
    // bottom, middle or top. Row 5 has 5 % 3 = 2 (right, x0 = -4) and 5 / 3 = 1 (middle, y0 =
    // -0.5).
    struct Case {
        std::int32_t row;
        double x0, y0; // lower left of a 4 x 1 box, unturned
    } cases[] = {{0, 0, 0}, {2, -4, 0}, {3, 0, -0.5}, {5, -4, -0.5}, {6, 0, -1}, {8, -4, -1}};
    for (const Case& c : cases) {
        KtDbText t;
        SetText(t, "abcd");
        t.setAlignment(c.row);
        ExpectCorners(t, {{c.x0, c.y0 + 1, 0}, {c.x0 + 4, c.y0 + 1, 0}, {c.x0 + 4, c.y0, 0}, {c.x0, c.y0, 0}});
    }
    // A quarter turn about the insertion point (1, 1): x becomes y.
    KtDbText t;
    SetText(t, "abcd");
    t.setPosition(KtGePoint3d(1, 1, 0));
    // The turn takes a box point (x, y) to (1 - y, 1 + x). The upper right corner (4, 1) thus
    // lands on (0, 5), and the lower left one stays on the insertion point.
    t.setRotation(KtGeAngle(kPi / 2));
    ExpectCorners(t, {{0, 1, 0}, {0, 5, 0}, {1, 5, 0}, {1, 1, 0}});
    std::vector<KtGePoint3d> starts;
    t.fragmentPoints(starts, 0, nullptr);
    EXPECT_TRUE(Near(starts[0], KtGePoint3d(1, 1, 0), 1e-9));
}

TEST_F(KtDbTextLayout, TheCoordinateSystemFollowsTheUpperEdge)
{
    KtDbText t;
    SetText(t, "abcd");
    t.setPosition(KtGePoint3d(1, 1, 0));
    t.setRotation(KtGeAngle(kPi / 2));
    // A point one unit along the text's own x axis shows both parts of the matrix: the turn makes
    // it (0, 1), and the shift by the insertion point makes it (1, 2).
    AcGePoint3d p(1, 0, 0);
    p.transformBy(t.ECSMatrix());
    EXPECT_TRUE(Near(p, AcGePoint3d(1, 2, 0), 1e-12)) << "x runs along the turned base line";
    AcGePoint3d q(0, 1, 0);
    q.transformBy(t.ECSMatrix());
    EXPECT_TRUE(Near(q, AcGePoint3d(0, 1, 0), 1e-12));
}

TEST_F(KtDbTextLayout, RunStartsFollowRightAlignedLines)
{
    KtDbText t;
    SetText(t, "ab\r\nabcd");
    // The box hangs below the origin and is 1 + 1.5 = 2.5 high. Each line ends at x = 0, so "ab"
    // starts at -2 and "abcd" at -4, with base lines at -1 and -2.5.
    t.setAlignment(8); // top right
    std::vector<KtGePoint3d> starts;
    t.fragmentPoints(starts, 0, nullptr);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_TRUE(Near(starts[0], KtGePoint3d(-2, -1, 0)));
    EXPECT_TRUE(Near(starts[1], KtGePoint3d(-4, -2.5, 0)));
}

TEST_F(KtDbTextLayout, RegionAndFenceTests)
{
    KtDbText t;
    SetText(t, "abcd"); // the box (0, 0) to (4, 1)
    KtGePoly none;
    // The results tell three cases apart: 1 when the region holds the whole box, 0 when they do
    // not meet, 2 when the region only cuts it. In the last case neither rectangle has a corner
    // inside the other, so a test of corners alone would miss it.
    EXPECT_EQ(t.RegionTest2D(1, KtGeBox2d(-1, -1, 5, 2), none, nullptr), 1);
    EXPECT_EQ(t.RegionTest2D(1, KtGeBox2d(10, 10, 12, 12), none, nullptr), 0);
    EXPECT_EQ(t.RegionTest2D(1, KtGeBox2d(1, -1, 2, 2), none, nullptr), 2);
    KtTransform transform;
    // Both ends of this fence lie outside the box, so the hit has to come from the segment
    // crossing it, not from an end point.
    const KtGePoint3d across[2] = {{2, -1, 0}, {2, 3, 0}};
    const KtGePoint3d beside[2] = {{5, -1, 0}, {5, 3, 0}};
    EXPECT_EQ(t.IsOnFence(transform, across, 2, nullptr), 1);
    EXPECT_EQ(t.IsOnFence(transform, beside, 2, nullptr), 0);
    // d starts at 0, so the 1.0 has to be written by the hit. It is not the measured distance to
    // the outline, whose nearest edge is 0.5 away from this point.
    double d = 0;
    KtGePoint3d in(1.5, 0.5, 0), out(1.5, 1.5, 0);
    EXPECT_EQ(t.GetDistance(d, in), 1);
    EXPECT_EQ(d, 1.0);
    EXPECT_EQ(t.GetDistance(d, out), 0);
}

// A recording context that also keeps the flags and character ranges of
// the text calls.
class TextDC : public KtRecordingDC {
public:
    struct Part {
        std::string text;
        unsigned flags;
        int first, last;
    };
    // The base class still records the call, so texts and parts grow together and share their
    // indices. The text is copied into a string and does not depend on the caller's buffer
    // afterwards.
    void DrawTextA(const char* text, const KtGePoint3d& start, const HvFloatArray* widths, unsigned flags, int a,
                   int b) override
    {
        KtRecordingDC::DrawTextA(text, start, widths, flags, a, b);
        parts.push_back({text, flags, a, b});
    }
    std::vector<Part> parts;
};

TEST_F(KtDbTextLayout, SmallTextIsDrawnAsStrokesAndTheBoxOutline)
{
    KtFakeAidsHost aids;
    KtFakeView view; // one pixel is 0.01: five pixels are 0.05
    TextDC dc;
    dc.view = &view;
    KtDbText t;
    // Height 0.04 is below the limit of 0.05. The second base line is at 0 and the first at 1.5 *
    // 0.04 = 0.06, and two characters are 0.08 wide.
    SetText(t, "ab\r\ncd", 0.04);
    EXPECT_EQ(t.Render(&dc, 0), KtDbText::kRenderDone);
    EXPECT_TRUE(dc.texts.empty());
    ASSERT_EQ(dc.lines.size(), 2u + 4u) << "one stroke per run, then the four box edges";
    // The first run's stroke: half its height above its start, its width long.
    EXPECT_TRUE(Near(dc.lines[0].first, KtGePoint3d(0, 0.06 + 0.02, 0), 1e-9));
    EXPECT_TRUE(Near(dc.lines[0].second, KtGePoint3d(0.08, 0.08, 0), 1e-7)) << "widths are floats";

    TextDC big;
    big.view = &view;
    KtDbText large;
    // Height 0.06 is six pixels, just above the limit, so the same text now goes out as real text
    // calls with neither strokes nor box edges.
    SetText(large, "ab\r\ncd", 0.06);
    large.Render(&big, 0);
    ASSERT_EQ(big.texts.size(), 2u);
    EXPECT_TRUE(big.lines.empty());
    EXPECT_EQ(big.texts[1].text, "cd");
    EXPECT_TRUE(Near(big.texts[1].start, KtGePoint3d(0, 0, 0), 1e-9));
    EXPECT_EQ(big.texts[0].align, 0) << "runs are placed from their start points";
    EXPECT_EQ(big.align, 5) << "the context's alignment is put back";
}

TEST_F(KtDbTextLayout, ASelectionIsDrawnInParts)
{
    KtFakeAidsHost aids;
    TextDC dc;
    KtDbText t;
    SetText(t, "abcd\r\nefgh\r\nijkl");
    t.BeginInplaceEdit();
    EXPECT_EQ(t.Render(&dc, 0), KtDbText::kRenderDone);
    EXPECT_TRUE(dc.parts.empty()) << "the editor draws a text in editing itself";
    // A position is a run index and a character index, and it stands before that character. The
    // two ends arrive in reverse order and must be sorted before drawing: the selection runs from
    // "c" in the first run through "i" in the last.
    t.SetSelection(KtTextPos(2, 1), KtTextPos(0, 2)); // anchor after the end
    t.Render(&dc, KtDbText::kRenderInplace);
    const unsigned sel = KtDbText::kRenderSelected;
    // The first and last runs are split at the selection's ends and the middle one stays whole,
    // which makes 2 + 1 + 2 calls.
    ASSERT_EQ(dc.parts.size(), 5u);
    auto check = [&](std::size_t i, const char* text, bool selected, int first, int last) {
        EXPECT_EQ(dc.parts[i].text, text) << i;
        EXPECT_EQ((dc.parts[i].flags & sel) != 0, selected) << i;
        EXPECT_EQ(dc.parts[i].first, first) << i;
        EXPECT_EQ(dc.parts[i].last, last) << i;
    };
    // A split run is passed with its full text, and the range, whose last index is included, picks
    // the part: 0 to 1 is "ab" and 2 to 3 is "cd". A run drawn whole has -1 for both ends.
    check(0, "abcd", false, 0, 1);
    check(1, "abcd", true, 2, 3);
    check(2, "efgh", true, -1, -1);
    check(3, "ijkl", true, 0, 0);
    check(4, "ijkl", false, 1, 3);
}

TEST_F(KtDbTextLayout, FormulasAreDrawnWithTheValuesOfTheInsertBeingDrawn)
{
    KtFakeAidsHost aids;
    KtFakeDrawing dwg;
    // The setting is reached through static calls and outlives this test's objects, so its value
    // is read before the change and put back near the end.
    const bool before = KtIni::GetBool(kDisplayFormula);
    KtIni::SetBool(kDisplayFormula, true);
    KtDbText* t = new KtDbText;
    SetText(*t, "Plant <name>");
    t->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
    t->SetFlags(t->Flags() | KtDbText::kFlagFormula);
    host.values["<name>"] = "Oak";
    KtDbInsert insert;
    TextDC dc;
    {
        // The insert counts as being drawn for as long as this object lives. The inner braces end
        // that right after the rendering.
        KtRenderingInsert drawing(&insert);
        t->Render(&dc, 0);
    }
    // With the values filled in, the text goes out in a single call. The same text shown with its
    // raw field takes two, "Plant " and "<name>", as the last rendering below shows.
    ASSERT_EQ(dc.texts.size(), 1u);
    EXPECT_EQ(dc.texts[0].text, "Plant Oak");
    ASSERT_FALSE(host.contexts.empty());
    EXPECT_EQ(host.contexts.back(), &insert) << "the fields of the insert being drawn";
    // Inside a nested insert the innermost one being drawn gives the values,
    // and the outer one again once the inner is done.
    KtDbInsert outer;
    {
        KtRenderingInsert drawingOuter(&outer);
        {
            KtRenderingInsert drawingInner(&insert);
            TextDC inner;
            t->Render(&inner, 0);
            EXPECT_EQ(host.contexts.back(), &insert);
        }
        TextDC after;
        t->Render(&after, 0);
        EXPECT_EQ(host.contexts.back(), &outer);
    }
    KtIni::SetBool(kDisplayFormula, false);
    TextDC plain;
    t->Render(&plain, 0);
    ASSERT_EQ(plain.texts.size(), 2u);
    EXPECT_EQ(plain.texts[1].text, "<name>") << "without the setting formulas show as they are";
    KtIni::SetBool(kDisplayFormula, before);
    // The text was added to the drawing, so it is removed through Delete and not by a plain
    // delete. This has to happen while dwg still exists.
    t->Delete(KtDbEntity::kAddNoUndo);
}

TEST_F(KtDbTextLayout, ABorderIsDrawnRoundTheBox)
{
    KtFakeAidsHost aids;
    KtFakeView view;
    TextDC dc;
    dc.view = &view;
    KtDbText t;
    SetText(t, "abcd");
    t.SetFlags(t.Flags() | KtDbText::kFlagBorder);
    t.Render(&dc, 0);
    ASSERT_EQ(dc.lines.size(), 4u);
    // The gap is counted in pixels, half the pen's width plus 3, and turned into drawing units by
    // the pixel size of 0.01. A pen 2 wide would give 0.01 * (1 + 3) = 0.04.
    const double d = 0.01 * (dc.GetKtPen().width / 2.0 + 3.0);
    EXPECT_TRUE(Near(dc.lines[0].first, KtGePoint3d(-d, 1 + d, 0), 1e-9));
    EXPECT_TRUE(Near(dc.lines[1].first, KtGePoint3d(4 + d, 1 + d, 0), 1e-9));
    EXPECT_TRUE(Near(dc.lines[2].first, KtGePoint3d(4 + d, -d, 0), 1e-9));
    EXPECT_TRUE(Near(dc.lines[3].first, KtGePoint3d(-d, -d, 0), 1e-9));
    // A hidden formula text draws nothing.
    TextDC none;
    // The border flag is still set here, so this also shows that hiding suppresses the border
    // along with the text.
    t.SetFlags(t.Flags() | KtDbText::kFlagFormula | KtDbText::kFlagHidden);
    t.Render(&none, 0);
    EXPECT_TRUE(none.lines.empty());
    EXPECT_TRUE(none.texts.empty());
}

TEST_F(KtDbTextLayout, SimilarityTransformsMoveTurnAndScale)
{
    KtDbText t;
    SetText(t, "aaaa bbbb cccc", 1.0);
    t.setPosition(KtGePoint3d(1, 0, 0));
    t.setWidthFactor(0.5);
    t.SetWrapWidth(5);
    // Turn a quarter about the origin, scale by 2, move by (10, 0).
    KtGeMatrix3d turn, scale, move;
    turn.setToRotation(kPi / 2, AcGeVector3d::kZAxis, AcGePoint3d::kOrigin);
    scale.setToScaling(2.0, AcGePoint3d::kOrigin);
    move.setToTranslation(AcGeVector3d(10, 0, 0));
    // The rightmost matrix acts first. The position (1, 0) turns to (0, 1), is scaled to (0, 2)
    // and moves to (10, 2); another order would give another point.
    const KtGeMatrix3d m(move * scale * turn);
    EXPECT_EQ(t.TransformBy(m), 1);
    EXPECT_TRUE(Near(t.position(), KtGePoint3d(10, 2, 0), 1e-9));
    EXPECT_NEAR(double(t.rotation()), kPi / 2, 1e-12);
    // The width factor is a ratio to the height and stays as it is, while the wrap width and the
    // run heights are lengths and double.
    EXPECT_NEAR(t.widthFactor(), 0.5, 1e-12);
    EXPECT_NEAR(t.WrapWidth(), 10.0, 1e-9);
    for (int i = 0; i < t.fragments().GetSize(); ++i)
        EXPECT_NEAR(t.fragments()[i].Height(), 2.0, 1e-12);
}

// Polylines made of what the conversion gives: a test entity holding the
// poly's points and its vertex flags.
class PolyStandIn : public KtTestEntity {
public:
    std::vector<KtGePoint3d> points;
    std::vector<std::uint32_t> flags;
};
// The constructor registers the object as the maker the conversion uses, and the destructor clears
// the registration instead of restoring an earlier one. Keep only one alive at a time, for as long
// as conversions run.
class FakePolyMaker : public KtPolyEntityMaker {
public:
    FakePolyMaker() { KtSetPolyEntityMaker(this); }
    ~FakePolyMaker() override { KtSetPolyEntityMaker(nullptr); }
    KtDbEntity* MakePoly(const KtGePoly& poly, const KtDbEntity*) const override
    {
        auto* e = new PolyStandIn;
        for (std::uint32_t i = 0; i < poly.m_count; ++i) {
            e->points.push_back(poly.m_points[i]);
            // The vertex array may be null. A flag of 0 is stored then, which keeps flags as long
            // as points.
            e->flags.push_back(poly.m_vertices ? poly.m_vertices[i].flags : 0u);
        }
        return e;
    }
};

TEST_F(KtDbTextLayout, OutlinesOneClosedPolylinePerInkedCharacter)
{
    FakePolyMaker maker;
    KtDbText t;
    SetText(t, "o i", 2.0);
    t.setPosition(KtGePoint3d(5, 5, 0));
    const KtDbClass poly{"KtDbPoly", KtDbClass::kNoType, nullptr};
    // The pointer owns the set but not the entities in it, which is why the test deletes those
    // itself further down.
    std::unique_ptr<KtSet> set(t.ConvertTo(&poly, 0));
    ASSERT_TRUE(set);
    ASSERT_EQ(set->GetEntityCount(), 2) << "the blank has no outline";
    // The cast holds because the registered maker creates nothing but PolyStandIn objects.
    auto* o = static_cast<PolyStandIn*>(set->Entities()[0]);
    auto* i = static_cast<PolyStandIn*>(set->Entities()[1]);
    // "o" has an outer and an inner contour, "i" a stem and a dot: each second
    // contour starts with the new-contour flag.
    for (PolyStandIn* p : {o, i}) {
        ASSERT_FALSE(p->points.empty());
        // The first contour needs no flag to start it, so the count begins at 1 and the loop at
        // the second vertex.
        int contours = 1;
        for (std::size_t k = 1; k < p->flags.size(); ++k)
            contours += (p->flags[k] & 0x4) ? 1 : 0;
        EXPECT_EQ(contours, 2);
    }
    // "o" lies within its own advance (2 wide at height 2) from x = 5 and
    // between the base line and the height; "i" starts after "o " (4 on).
    for (const KtGePoint3d& p : o->points) {
        EXPECT_GE(p.x, 5.0 - 1e-9);
        EXPECT_LE(p.x, 7.0);
        // Round letters commonly dip a little below the base line, so the lower limit leaves 0.1
        // of room.
        EXPECT_GE(p.y, 5.0 - 0.1);
        EXPECT_LE(p.y, 7.0);
    }
    for (const KtGePoint3d& p : i->points)
        EXPECT_GE(p.x, 9.0 - 1e-9);
    for (KtDbEntity* e : set->Entities())
        delete e;

    // The command code leads to the same conversion as the class. The second call also shows that
    // converting leaves the source text usable.
    std::unique_ptr<KtSet> viaCode(t.Convert(KtDbText::kCmdToPolylines, 0));
    ASSERT_TRUE(viaCode);
    EXPECT_EQ(viaCode->GetEntityCount(), 2);
    for (KtDbEntity* e : viaCode->Entities())
        delete e;
}

TEST_F(KtDbTextLayout, OnlyOutlineFontsConvertAndOnlyToPolylines)
{
    // With a maker registered, the null results below come from the wanted class and from the
    // font, not from a missing maker. Each check changes just one of the two: first the class is
    // wrong, then the font.
    FakePolyMaker maker;
    KtDbText t;
    SetText(t, "ab");
    const KtDbClass line{"KtDbLine", 1, nullptr};
    EXPECT_EQ(t.ConvertTo(&line, 0), nullptr);
    t.fragments()[0].SetFont(KtFakeTextHost::kVectorFont);
    const KtDbClass poly{"KtDbPoly", KtDbClass::kNoType, nullptr};
    EXPECT_EQ(t.ConvertTo(&poly, 0), nullptr) << "a vector font has no outlines";
}

} // namespace
