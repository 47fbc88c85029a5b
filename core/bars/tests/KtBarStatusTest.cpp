// The status bar's rules without a display: the pane layout, the mode in
// effect, the coordinate texts of the 17 modes, the message history ring,
// the tray's cells and the properties sheet's OK.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/bars/KtBar_Status.h"
#include "core/bars/KtBars.h"
#include "core/bars/tests/KtPropDrawingFixture.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/views/CAD_StatusReadout.h"

namespace {

// The status bar's window as a recorder of what the bar asks of it.
class RecordingPanes : public KtStatusPanes {
public:
    // The count comes from the edges, so it stays 0 until the bar first calls SetParts, even
    // though three empty texts exist from the start.
    int GetPartCount() const override { return int(edges.size()); }
    std::vector<int> GetParts() const override { return edges; }
    std::string GetText(int pane) const override
    {
        // A pane outside the list reads as an empty text, so a query made before the layout does
        // no harm.
        return pane >= 0 && pane < int(texts.size()) ? texts[size_t(pane)] : std::string();
    }
    PfRect GetRect(int pane) const override
    {
        if (pane < 0 || pane >= int(edges.size()))
            return {};
        // A pane starts 2 pixels after the edge of the one before it, the same gap that GetBorders
        // reports. With edges 696, 838 and 980, pane 1 starts at 698 and is 838 - 698 = 140 wide.
        const int left = pane == 0 ? 0 : edges[size_t(pane - 1)] + 2;
        return {left, 0, edges[size_t(pane)] - left, 20};
    }
    void GetBorders(int borders[3]) const override
    {
        borders[0] = 0;
        borders[1] = 2;
        borders[2] = 2;
    }
    void SetParts(const std::vector<int>& e) override
    {
        edges = e;
        // Panes that survive a new layout keep their text and added ones start empty. Texts past
        // the new count are dropped.
        texts.resize(e.size());
    }
    void SetSimple(bool s) override { simple = s; }
    bool IsSimple() const override { return simple; }
    void SetText(int pane, int, const std::string& text) override
    {
        // A text may arrive for a pane that no layout has announced yet. The list grows to hold it
        // instead of losing the write.
        if (pane >= int(texts.size()))
            texts.resize(size_t(pane) + 1);
        texts[size_t(pane)] = text;
        ++writes;
    }
    int ClientWidth() const override { return width; }
    // A height of 16 makes an icon cell of 16 + 4 = 20 pixels, the same as in the inputs that
    // Layout builds, so the attached bar and the pure layout function can be checked against the
    // same numbers.
    int FontHeight() const override { return 16; }
    // Every character of the sample is 70 / 12 pixels wide on this screen.
    int TextWidth(const std::string& text) const override { return int(text.size()) * 70 / 12; }
    bool FrameMaximized() const override { return false; }
    void ShowPanes(bool show) override { shown = show; }

    // Right edges of the panes, left to right, as last handed to SetParts.
    std::vector<int> edges;
    std::vector<std::string> texts = std::vector<std::string>(3);
    // Starts as true so that a change to false proves the bar itself switched to separate panes.
    bool simple = true;
    bool shown = true;
    // Read by the bar when it is sized. 1000 gives the edges 696, 838 and 980 that the pointer
    // positions in the bar's tests rely on.
    int width = 1000;
    int writes = 0;
};

// Only the four arguments vary between cases. The font height, sample width and gap are fixed at
// the values RecordingPanes also gives, 70 being its width for a text of 12 characters.
KtStatusLayoutInput Layout(int width, bool maximized, bool threeD, uint32_t tray)
{
    KtStatusLayoutInput in;
    in.clientWidth = width;
    in.fontHeight = 16;
    in.maximized = maximized;
    in.sampleWidth = 70;
    in.threeD = threeD;
    in.gap = 2;
    in.trayBits = tray;
    return in;
}

} // namespace

TEST(KtBarStatusLayout, ThousandPixelsGiveCoordinatePanesOf140)
{
    const KtStatusLayoutInput in = Layout(1000, false, false, 0);
    // 70 x 2 values = 140 is less than 1000 / 5.
    EXPECT_EQ(KtStatusCoordinateWidth(in), 140);
    // The grip takes one icon cell (16 + 4); each coordinate pane is 140
    // wide between the gaps of 2.
    const std::vector<int> edges = KtStatusPaneEdges(in);
    // The indexing below needs three edges, so a wrong count has to stop the test here.
    ASSERT_EQ(edges.size(), 3u);
    EXPECT_EQ(edges[2], 980);
    EXPECT_EQ(edges[2] - edges[1] - 2, 140);
    EXPECT_EQ(edges[1] - edges[0] - 2, 140);
    // From 980 leftwards come two panes of 140 and the two gaps of 2 in front of them, which
    // leaves 696 for the message pane.
    EXPECT_EQ(edges[0], 980 - 4 - 280);
}

TEST(KtBarStatusLayout, CasesOfWidthFrameDimensionAndTray)
{
    struct Case {
        const char* name;
        KtStatusLayoutInput in;
        std::vector<int> edges;
    };
    // Edges are worked out from the right. In the maximized case 1000 - 140 - 2 = 858, then 858 -
    // 140 - 2 = 716. In the narrow case the grip leaves 480, then 480 - 100 - 2 = 378 and 378 -
    // 102 = 276. With the 3D cap of 200 the steps are 202 wide: 980, 778, 576.
    const Case cases[] = {
        // Maximized: no grip allowance.
        {"maximized", Layout(1000, true, false, 0), {716, 858, 1000}},
        // Three values of 70 = 210 exceed 1000 / 5 = 200.
        {"threeD", Layout(1000, false, true, 0), {576, 778, 980}},
        // Narrow: a fifth of 500 is 100.
        {"narrow", Layout(500, false, false, 0), {276, 378, 480}},
        // The macro icon: one 20-pixel cell, the relative pane ends at
        // 1000 - 20 - 20 - 2, and a one-pixel pane follows the tray.
        {"tray", Layout(1000, false, false, kStatusTrayMacro), {674, 816, 958, 980, 981}},
        // Both tray bits: two cells.
        {"trayTwo", Layout(1000, false, false, kStatusTrayMacro | kStatusTrayBlank), {654, 796, 938, 980, 981}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KtStatusPaneEdges(c.in), c.edges) << c.name;
}

TEST(KtBarStatusLayout, TrayCellsMapTheRightmostToTheLowestBit)
{
    // Two set bits split the 40 pixels into two cells of 20. Position 5 is in the left cell and 30
    // in the right one, so the two positions must give different bits.
    EXPECT_EQ(KtStatusTrayBitAt(kStatusTrayMacro | kStatusTrayBlank, 0, 40, 5), kStatusTrayMacro);
    EXPECT_EQ(KtStatusTrayBitAt(kStatusTrayMacro | kStatusTrayBlank, 0, 40, 30), kStatusTrayBlank);
    // With a single bit set there is one cell, from 100 up to but not including 120: 119 hits it
    // and 120 misses.
    EXPECT_EQ(KtStatusTrayBitAt(kStatusTrayMacro, 100, 120, 119), kStatusTrayMacro);
    EXPECT_EQ(KtStatusTrayBitAt(kStatusTrayMacro, 100, 120, 120), 0u);
    // The position is inside the span, but with no bit set there is no cell to hit.
    EXPECT_EQ(KtStatusTrayBitAt(0, 100, 120, 110), 0u);
}

TEST(KtBarStatusMode, GridAndPageDecideTheModeWhenMatched)
{
    struct Case {
        int chosen;
        bool match, threeD, page;
        int grid;
        int expected;
    };
    // The rows fix the order of the decisions. A 3D program or an unmatched dial returns the
    // chosen mode at once, then the page switch is asked, and only then the grid style. A style
    // with no mode of its own, such as 7, falls back to the chosen mode.
    const Case cases[] = {
        {kInputXY, true, false, false, 3, kInputGridIsoLeft}, // isometric left grid
        {kInputPolar, true, false, true, 3, kInputPageXY},    // the page switch wins
        {kInputPolar, true, false, false, 0, kInputGridXY},
        {kInputXY, true, false, false, 1, kInputGridPolar},
        {kInputXY, true, false, false, 4, kInputGridIsoRight},
        {kInputPolar, false, false, true, 3, kInputPolar}, // not matched: the chosen mode
        {kInputXYZ, true, true, true, 3, kInputXYZ},       // 3D programs keep the chosen mode
        {kInputXY, true, false, false, 7, kInputXY},        // a grid style outside 0-4
    };
    for (const Case& c : cases)
        EXPECT_EQ(KtStatusModeInEffect(c.chosen, c.match, c.threeD, c.page, c.grid), c.expected)
            << c.chosen << " " << c.grid;
}

TEST(KtBarStatusHistory, KeepsTheLastSizeMessagesOldestFirst)
{
    // Twenty messages in a ring of 16 push out the first four, m0 to m3, so m4 becomes the oldest.
    KtStatusHistory ring(16);
    for (int i = 0; i < 20; ++i)
        ring.Add("m" + std::to_string(i));
    EXPECT_EQ(ring.Count(), 16);
    const std::vector<std::string> entries = ring.Entries();
    ASSERT_EQ(entries.size(), 16u);
    EXPECT_EQ(entries.front(), "m4");
    EXPECT_EQ(entries.back(), "m19");
    // A repeat of the newest and an empty text are not kept again.
    ring.Add("m19");
    ring.Add("");
    EXPECT_EQ(ring.Entries().back(), "m19");
    // Had either of the two adds taken a slot, m4 would have been pushed out and the front would
    // be m5.
    EXPECT_EQ(ring.Entries().front(), "m4");
}

TEST(KtBarStatusHistory, LoweringTheSizeKeepsTheNewestSizeMinusOne)
{
    KtStatusHistory ring(16);
    for (int i = 0; i < 20; ++i)
        ring.Add("m" + std::to_string(i));
    // Lowering to 4 keeps only 3 messages, which leaves one slot free for the next.
    ring.Resize(4);
    EXPECT_EQ(ring.Size(), 4);
    EXPECT_EQ(ring.Count(), 3);
    EXPECT_EQ(ring.Entries(), (std::vector<std::string>{"m17", "m18", "m19"}));
    // The next message goes after the newest and the ring wraps from there.
    ring.Add("m20");
    ring.Add("m21");
    // m20 takes the free slot and m21 then pushes out m17. This checks that the write position is
    // right after the ring was rebuilt at its smaller size.
    EXPECT_EQ(ring.Entries(), (std::vector<std::string>{"m18", "m19", "m20", "m21"}));
    // Raising keeps everything.
    ring.Resize(8);
    EXPECT_EQ(ring.Entries(), (std::vector<std::string>{"m18", "m19", "m20", "m21"}));
    // Each entry is followed by a line break, the last one included.
    EXPECT_EQ(ring.Joined(), "m18\nm19\nm20\nm21\n");
}

TEST(KtBarStatusHistory, LoweringAPartlyFilledRingKeepsWhatFits)
{
    KtStatusHistory ring(16);
    ring.Add("a");
    ring.Add("b");
    // Two messages are fewer than the 7 that a size of 8 can carry over, so both stay. At size 2
    // only one is carried over, and it is the newest.
    ring.Resize(8);
    EXPECT_EQ(ring.Entries(), (std::vector<std::string>{"a", "b"}));
    ring.Resize(2);
    EXPECT_EQ(ring.Entries(), (std::vector<std::string>{"b"}));
}

// ---- With a drawing --------------------------------------------------------

class KtBarStatusDrawingTest : public KtPropDrawingTest {
protected:
    // The base fixture is set up first, then the drawing's unit variables are overwritten, so the
    // expected texts do not depend on the drawing's defaults. A zero linear precision means whole
    // inches.
    void SetUp() override
    {
        KtPropDrawingTest::SetUp();
        // Feet and inches, angles in degrees with two decimals.
        Var().UnitLinearType = 2;
        Var().UnitAngularType = 0;
        Var().UnitAngularDecPrec = 2;
        Var().UnitLinearFracPrec = 0;
        Var().UnitLinearDecPrec = 0;
        m_frame.ucs.setToIdentity();
    }

    // Formats one point in one mode. No last point is given, so only the absolute text is of use
    // here.
    std::string Absolute(int mode, KtGePoint3d p)
    {
        KtStatusCoordinateInput in;
        in.frame = m_frame;
        in.absoluteMode = mode;
        in.point = p;
        return KtStatusCoordinates(in).absolute;
    }
    // Both modes are set to the same value, so the rule that mixes a chosen relative mode with the
    // absolute one cannot change the form. The relative text also needs hasLast, not just the
    // point itself.
    std::string Relative(int mode, KtGePoint3d p, KtGePoint3d last)
    {
        KtStatusCoordinateInput in;
        in.frame = m_frame;
        in.absoluteMode = mode;
        in.relativeMode = mode;
        in.point = p;
        in.hasLast = true;
        in.last = last;
        return KtStatusCoordinates(in).relative;
    }

    KtInputXYZFrame m_frame;
};

TEST_F(KtBarStatusDrawingTest, TheSeventeenModesShowTheValuesTypedInThem)
{
    // The 30 degree direction of the isometric axes: 120 * c and 120 * s are the steps right and
    // up of a move of 120 inches, or 10 feet, along such an axis. The same factors build the
    // spherical points: 60 and 120 * c give a radius of 120, and 60 / 120 is the sine of 30
    // degrees.
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    struct Case {
        int mode;
        KtGePoint3d point;
        const char* expected;
    };
    // Each point is where the values expected, typed in the mode, put it:
    // isometric faces turn their axes 30 degrees off the horizontal, the
    // grid's isometric forms count from the grid origin (12, 0), the user
    // forms from the UCS origin (12, 0, 0).
    const Case cases[] = {
        {kInputXY, {240, 150, 0}, "20' 0\", 12' 6\""},
        {kInputPolar, {0, 120, 0}, "10' 0\", 90.00\xC2\xB0"},
        {kInputIsoTop, {120 * c, 120 * s, 0}, "10' 0\", 0' 0\""},
        {kInputIsoLeft, {-120 * c, 120 * s + 60, 0}, "10' 0\", 5' 0\""},
        {kInputIsoRight, {120 * c, 120 * s + 60, 0}, "10' 0\", 5' 0\""},
        {kInputGridXY, {240, 150, 0}, "20' 0\", 12' 6\""},
        {kInputGridPolar, {-120, 0, 0}, "10' 0\", 180.00\xC2\xB0"},
        {kInputGridIsoTop, {12 + 120 * c, 120 * s, 0}, "10' 0\", 0' 0\""},
        {kInputGridIsoLeft, {12 - 120 * c, 120 * s + 60, 0}, "10' 0\", 5' 0\""},
        {kInputGridIsoRight, {12 + 120 * c, 120 * s + 60, 0}, "10' 0\", 5' 0\""},
        {kInputPageXY, {240, 150, 0}, "20' 0\", 12' 6\""},
        {kInputXYZ, {240, 150, 120}, "20' 0\", 12' 6\", 10' 0\""},
        {kInputCylindrical, {0, 120, 60}, "10' 0\", 90.00\xC2\xB0, 5' 0\""},
        // Spherical: the angle off the XZ plane, then the angle in it from X.
        {kInputSpherical, {0, 60, 120 * c}, "10' 0\", 30.00\xC2\xB0, 90.00\xC2\xB0"},
        {kInputUserXYZ, {252, 150, 120}, "20' 0\", 12' 6\", 10' 0\""},
        {kInputUserCylindrical, {12, 120, 60}, "10' 0\", 90.00\xC2\xB0, 5' 0\""},
        {kInputUserSpherical, {12, 60, 120 * c}, "10' 0\", 30.00\xC2\xB0, 90.00\xC2\xB0"},
    };
    // The origin holds for the whole table, yet the grid XY row still reads 240 as 20 feet and the
    // grid polar row measures from zero. In these rows only the isometric grid forms are shifted
    // by 12.
    m_frame.gridOrigin = KtGePoint2d(12, 0);
    KtGeMatrix3d user;
    // Moving the user system by 12 makes a world X of 252 read as 240, or 20 feet.
    user.setToTranslation(AcGeVector3d(12, 0, 0));
    for (const Case& k : cases) {
        // The frame is shared by all rows, so it is reset each time and a user system cannot leak
        // into a later row. The test below relies on the user modes having the highest numbers.
        m_frame.ucs.setToIdentity();
        if (k.mode >= kInputUserXYZ)
            m_frame.ucs = user;
        EXPECT_EQ(Absolute(k.mode, k.point), k.expected) << "mode " << k.mode;
    }
}

TEST_F(KtBarStatusDrawingTest, RelativeTextsCountFromTheLastPoint)
{
    // The step is 0 across and 120 up: a distance of 10 feet at 90 degrees in polar form, and 0
    // and 10 feet in XY form. The positions themselves must not show.
    EXPECT_EQ(Relative(kInputPolar, {120, 270, 0}, {120, 150, 0}), "10' 0\", 90.00\xC2\xB0");
    EXPECT_EQ(Relative(kInputXY, {120, 270, 0}, {120, 150, 0}), "0' 0\", 10' 0\"");
    EXPECT_EQ(Relative(kInputXYZ, {120, 270, 30}, {120, 150, 0}), "0' 0\", 10' 0\", 2' 6\"");
    // Without a last point there is no relative text.
    KtStatusCoordinateInput in;
    // hasLast is left untouched here, unlike in Relative.
    in.frame = m_frame;
    in.point = KtGePoint3d(1, 2, 0);
    const KtStatusCoordinateTexts texts = KtStatusCoordinates(in);
    EXPECT_FALSE(texts.hasRelative);
    EXPECT_TRUE(texts.relative.empty());
}

TEST(KtBarStatusMode, TheRelativeTextFollowsTheAbsoluteModeButPolarForTheXYForms)
{
    struct Case {
        int absolute, chosen, expected;
    };
    // A chosen polar mode replaces XY, grid XY, XYZ and user XYZ. The page XY form is not among
    // them and keeps its own mode, as do the isometric and cylindrical ones. When XY is chosen,
    // the relative text takes the absolute mode, so grid XY stays grid XY.
    const Case cases[] = {
        {kInputXY, kInputPolar, kInputPolar},       {kInputGridXY, kInputPolar, kInputPolar},
        {kInputXYZ, kInputPolar, kInputPolar},      {kInputUserXYZ, kInputPolar, kInputPolar},
        {kInputGridXY, kInputXY, kInputGridXY},     {kInputXY, kInputXY, kInputXY},
        {kInputIsoLeft, kInputPolar, kInputIsoLeft}, {kInputPageXY, kInputPolar, kInputPageXY},
        {kInputCylindrical, kInputPolar, kInputCylindrical},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KtStatusRelativeSystem(c.absolute, c.chosen), c.expected) << c.absolute << " " << c.chosen;
}

TEST_F(KtBarStatusDrawingTest, NeverThousandthsOfAnInchNorThirteenDigits)
{
    // A pointer between grid points: the drawing's precision, not 1/1024 inch.
    const std::string text = Absolute(kInputXY, {530.123456789, 318.5150390625, 0});
    // 530.12 inches is 44 feet and 2.12 inches, shown as 2. 318.52 is 26 feet and 6.52 inches,
    // which rounds up to 7.
    EXPECT_EQ(text, "44' 2\", 26' 7\"");
    // The radius of about 1.41 inches rounds to 1, and the angle, a hair over 45 degrees, must not
    // show its extra digits.
    EXPECT_EQ(Absolute(kInputPolar, {1, 1.0000001, 0}), "0' 1\", 45.00\xC2\xB0");
}

TEST_F(KtBarStatusDrawingTest, TheDrawingsGridAndPageSwitchDecideTheModeInEffect)
{
    // The steps build on each other: each changes one setting and keeps the earlier ones. Grid
    // style 3 is still set when the page switch overrules it, and both are still set when matching
    // is turned off and the stored polar mode comes back.
    KtIni::SetBool(kMatchDialToGrid, true);
    Var().CoordinateSystem = kInputPolar;
    Var().GridType = 3;
    EXPECT_EQ(CAD_StatusAbsoluteMode(m_dwg.get()), kInputGridIsoLeft);
    Var().UnitPage = 1;
    EXPECT_EQ(CAD_StatusAbsoluteMode(m_dwg.get()), kInputPageXY);
    KtIni::SetBool(kMatchDialToGrid, false);
    EXPECT_EQ(CAD_StatusAbsoluteMode(m_dwg.get()), kInputPolar);
    Var().CoordinateSystemRelative = kInputXY;
    EXPECT_EQ(CAD_StatusRelativeMode(m_dwg.get()), kInputXY);
    // A stored mode outside 0-16 reads as the default.
    Var().CoordinateSystem = 17;
    // 17 is the first number past the last mode and -1 the first one below zero, so both ends of
    // the range are checked.
    EXPECT_EQ(CAD_StatusAbsoluteMode(m_dwg.get()), kInputXY);
    Var().CoordinateSystem = -1;
    EXPECT_EQ(CAD_StatusAbsoluteMode(m_dwg.get()), kInputXY);
}

// Joins a real status bar to the recording panes, with a drawing behind it. The pointer positions
// used in these tests assume the layout made in SetUp: message pane up to 696, absolute pane 698
// to 838, relative pane 840 to 980.
class KtBarStatusBarTest : public KtBarStatusDrawingTest {
protected:
    void SetUp() override
    {
        KtBarStatusDrawingTest::SetUp();
        // Matching is off so that the grid and page settings of the drawing cannot replace the XY
        // and polar modes set next.
        KtIni::SetBool(kMatchDialToGrid, false);
        Var().CoordinateSystem = kInputXY;
        Var().CoordinateSystemRelative = kInputPolar;
        // The bar is looked up through this registry, so it has to exist before the bar is made.
        ASSERT_NE(KtGetBars(), nullptr);
        m_bar = std::make_unique<KtBar_Status>();
        ASSERT_TRUE(m_bar->Attach(&m_panes));
        m_bar->OnSize();
    }
    void TearDown() override
    {
        // The bar was given a pointer to m_panes and works with the drawing, so it goes first,
        // while both still exist.
        m_bar.reset();
        KtBarStatusDrawingTest::TearDown();
    }

    RecordingPanes m_panes;
    std::unique_ptr<KtBar_Status> m_bar;
};

TEST_F(KtBarStatusBarTest, IsEntryZeroAndLaysItsPanesOut)
{
    EXPECT_EQ(KtGetStatusBar(), m_bar.get());
    EXPECT_EQ(KtGetBars()->GetStatusBar(), m_bar.get());
    EXPECT_EQ(m_panes.edges, (std::vector<int>{696, 838, 980}));
    // Destroying the bar must also take it out of the registry, or a later lookup would return a
    // dangling pointer.
    m_bar.reset();
    EXPECT_EQ(KtGetBars()->GetStatusBar(), nullptr);
}

TEST_F(KtBarStatusBarTest, WithoutALastPointOnlyTheAbsolutePaneIsWritten)
{
    KtIni::SetIndex(kDial, kDialAbsolute | kDialRelative);
    // A marker text tells an untouched pane from one that was written with an empty text.
    m_panes.texts[kStatusPaneRelative] = "before";
    CAD_StatusShowCoordinates(nullptr, {240, 150, 0});
    EXPECT_EQ(m_panes.texts[kStatusPaneAbsolute], "20' 0\", 12' 6\"");
    EXPECT_EQ(m_panes.texts[kStatusPaneRelative], "before");
    // The recorder began in simple mode, so showing coordinates has switched it to panes.
    EXPECT_FALSE(m_panes.simple);
}

TEST_F(KtBarStatusBarTest, SettingThirtyNineSwitchesThePanes)
{
    KtIni::SetIndex(kDial, 0);
    // The mark is set although both panes are off, to show that it is cleared even when no text is
    // written.
    CAD_StatusSetCoordsPending(true);
    CAD_StatusShowCoordinates(nullptr, {240, 150, 0});
    EXPECT_EQ(m_panes.texts[kStatusPaneAbsolute], "");
    EXPECT_FALSE(CAD_StatusCoordsPending()) << "showing clears the pending mark";
    // With only the relative bit on, the absolute pane must stay empty.
    KtIni::SetIndex(kDial, kDialRelative);
    CAD_StatusShowCoordinates(nullptr, {240, 150, 0});
    EXPECT_EQ(m_panes.texts[kStatusPaneAbsolute], "");
    KtIni::SetIndex(kDial, kDialAbsolute);
    // The absolute pane is on this time, so the empty text can only come from the coordinate that
    // is not a number.
    CAD_StatusShowCoordinates(nullptr, {std::nan(""), 150, 0});
    EXPECT_EQ(m_panes.texts[kStatusPaneAbsolute], "") << "no point, no text";
}

TEST_F(KtBarStatusBarTest, TheDrawingPanesReachTheBarThroughTheReadout)
{
    KtIni::SetIndex(kDial, kDialAbsolute | kDialRelative);
    ASSERT_NE(KtGetStatusReadout(), nullptr);
    CAD_StatusShowWorldXYZ(nullptr, {0, 120, 0});
    EXPECT_EQ(m_panes.texts[kStatusPaneAbsolute], "0' 0\", 10' 0\"");
    CAD_StatusClearPanes();
    EXPECT_EQ(m_panes.texts[kStatusPaneAbsolute], "");
}

TEST_F(KtBarStatusBarTest, MessagesJoinTheHistory)
{
    m_bar->NoteMessage("Pick the first corner");
    m_bar->NoteMessage("Pick the second corner");
    EXPECT_EQ(m_bar->History().Joined(), "Pick the first corner\nPick the second corner\n");
}

TEST_F(KtBarStatusBarTest, TheSheetOpensOnCoordinatesRightOfTheMessagePane)
{
    // The message pane ends at 696 and the gap runs to 698. That position still belongs to the
    // message side, and 699 is the first that opens the sheet on coordinates.
    m_bar->SetMenuPoint({698, 5});
    EXPECT_FALSE(m_bar->SheetStartsOnCoordinates());
    m_bar->SetMenuPoint({699, 5});
    EXPECT_TRUE(m_bar->SheetStartsOnCoordinates());
}

TEST_F(KtBarStatusBarTest, OkLowersTheHistoryAndRefusesSizesOutOfRange)
{
    for (int i = 0; i < 16; ++i)
        m_bar->NoteMessage("m" + std::to_string(i));
    // Opening copies the bar's present values into a plain state. Changes to it reach the bar and
    // the settings only through KtStatusSheetApply.
    KtStatusSheetState state = KtStatusSheetOpen(*m_bar, m_dwg.get());
    EXPECT_EQ(state.historySize, 16);
    state.historySize = 4;
    state.commandName = false;
    ASSERT_TRUE(KtStatusSheetApply(*m_bar, state));
    EXPECT_EQ(KtIni::GetIndex(kMessageStack), 4);
    EXPECT_FALSE(KtIni::GetBool(kDisplayMessageTool));
    // Lowering from 16 to 4 follows the ring's own rule and keeps the newest three.
    EXPECT_EQ(m_bar->History().Entries(), (std::vector<std::string>{"m13", "m14", "m15"}));
    // 1 and 129 lie just outside the accepted sizes, and the largest int checks that a huge value
    // is turned down before anything is resized. A refusal must leave both the stored setting and
    // the ring at 4.
    for (int refused : {1, 0, -1, 129, int(0x7FFFFFFF)}) {
        state.historySize = refused;
        EXPECT_FALSE(KtStatusSheetApply(*m_bar, state)) << refused;
        EXPECT_EQ(KtIni::GetIndex(kMessageStack), 4) << refused;
        EXPECT_EQ(m_bar->History().Size(), 4) << refused;
    }
}

TEST_F(KtBarStatusBarTest, TheCoordinatePanesTipsNameTheModeInEffect)
{
    KtIni::SetBool(kMatchDialToGrid, true);
    Var().GridType = 3;
    Var().CoordinateSystemRelative = kInputPolar;
    // 750 falls in the absolute pane. Its stored mode is XY, but matching is on and grid style 3
    // makes it the left isometric grid.
    EXPECT_EQ(m_bar->TipAt({750, 5}), "Absolute (Grid Isometric Left)");
    KtIni::SetBool(kMatchDialToGrid, false);
    EXPECT_EQ(m_bar->TipAt({900, 5}), "Relative (Polar)");
    EXPECT_EQ(m_bar->TipAt({100, 5}), "") << "the message pane has no tip";
}

namespace {
// RecordSheet is a free function with no object to write to, so its results are kept here.
int g_sheetRuns = 0;
bool g_sheetOnCoordinates = false;
// Stands in for the properties sheet: it opens nothing, counts the call and keeps the flag for the
// starting page.
void RecordSheet(KtBar_Status&, bool startOnCoordinates)
{
    ++g_sheetRuns;
    g_sheetOnCoordinates = startOnCoordinates;
}
} // namespace

TEST_F(KtBarStatusBarTest, ItsCommandsShowHideAndOpenTheSheet)
{
    // The counter outlives a single test, so it is cleared before use.
    g_sheetRuns = 0;
    // The runner is shared by the whole program. The previous one is kept and put back below so
    // that later tests do not get the recorder.
    KtStatusSheetRunner before = KtSetStatusSheetRunner(&RecordSheet);
    // The command carries no position, so the menu point must be set first. 900 is right of the
    // message pane and asks for the coordinates page, while 100 further down does not.
    m_bar->SetMenuPoint({900, 5});
    EXPECT_TRUE(m_bar->OnCommand(kCmdBarProperties, 0));
    EXPECT_EQ(g_sheetRuns, 1);
    EXPECT_TRUE(g_sheetOnCoordinates);
    m_bar->SetMenuPoint({100, 5});
    m_bar->OnCommand(kCmdBarProperties, 0);
    EXPECT_EQ(g_sheetRuns, 2);
    EXPECT_FALSE(g_sheetOnCoordinates);
    KtSetStatusSheetRunner(before);
    // 530 toggles the bar, 39 hides it.
    m_bar->OnCommand(kCmdBarStatus, 0);
    EXPECT_FALSE(m_panes.shown);
    EXPECT_FALSE(m_bar->IsVisible());
    m_bar->OnCommand(kCmdBarStatus, 0);
    EXPECT_TRUE(m_panes.shown);
    // The second toggle has made the bar visible again, so this hide is a real change.
    m_bar->OnCommand(kCmdBarHide, 0);
    EXPECT_FALSE(m_panes.shown);
}

TEST_F(KtBarStatusBarTest, TheModeButtonsOfTwoAndThreeDimensions)
{
    // The order is that of the buttons, not of the mode numbers: 5 and 6 come before 2. Modes 7, 8
    // and 9 have no button in either list, and the two lists share no mode.
    EXPECT_EQ(KtStatusModeButtons(false), (std::vector<int>{0, 1, 5, 6, 2, 3, 4, 10}));
    EXPECT_EQ(KtStatusModeButtons(true), (std::vector<int>{11, 12, 13, 14, 15, 16}));
}
