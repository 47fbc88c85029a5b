// The zoom level field: the level worked out from the view's mapping, the
// drawing's scale and the screen's resolution; a typed or listed level
// zooms the view by the factor that level asks; the list's last rows send
// the zoom commands; text that is no positive percentage changes nothing.
#include "core/controls/KtCtl_ZoomLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/render/KtView.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtVar.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestControls.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class ZoomHost : public KtCmdHost {
public:
    KtView* ActiveView() override { return view; }
    KtDwg* DrawingOf(KtView*) override { return drawing; }
    long CommandSend(int id, int, long, unsigned) override
    {
        sent.push_back(id);
        return 1;
    }
    KtView* view = nullptr;
    KtDwg* drawing = nullptr;
    std::vector<int> sent;
};

int Ppi96() { return 96; }
int Ppi120() { return 120; }

TEST(KtZoomLevel, TheFactoryMakesTheBarsField)
{
    KtExpectFactoryMakes({3538});
    const std::unique_ptr<KtCtl> made(KtFindControlClass(3538)(3538));
    EXPECT_NE(dynamic_cast<KtCtl_ZoomLevel*>(made.get()), nullptr);
    // The standard bar places it as one of its controls.
    EXPECT_NE(dynamic_cast<KtToolControl*>(made.get()), nullptr);
}

TEST(KtZoomLevel, TheLevelAndItsText)
{
    struct Case {
        double scale, worldPerPixel, ppi;
        const char* text;
    };
    const Case cases[] = {
        // A paper inch a screen inch: 1:1 at 1/96 inch a pixel on 96 dpi.
        {1, 1.0 / 96, 96, "100%"},
        {1, 1.0 / 48, 96, "50%"},
        {1, 1.0 / 192, 96, "200%"},
        // A quarter inch to the foot (1/48) with a world inch a pixel.
        {1.0 / 48, 1, 96, "50%"},
        {1, 1.0 / 120, 120, "100%"},
        // Rounded to whole percents.
        {1, 1.0 / 96 / 0.333, 96, "33%"},
        {1, 1.0 / 96 / 1.006, 96, "101%"},
        // From 1073741823.5 % on the level is too big.
        {1, 100.0 / 1073741823.0 / 96, 96, "1073741823%"},
        {1, 100.0 / 1073741824.0 / 96, 96, "#Too Big#"},
        {1, 1e-300, 96, "#Too Big#"},
        {1e-300, 1e-300, 96, "#Too Big#"},
        // Terms that are no positive number give no level.
        {0, 1.0 / 96, 96, ""},
        {1, 0, 96, ""},
        {1, 1.0 / 96, 0, ""},
        {-1, 1.0 / 96, 96, ""},
        {kNaN, 1.0 / 96, 96, ""},
        {1, kInf, 96, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KtZoomLevelText(KtZoomLevelPercent(c.scale, c.worldPerPixel, c.ppi)), c.text)
            << c.scale << " " << c.worldPerPixel << " " << c.ppi;
    EXPECT_EQ(KtZoomLevelText(1073741823.5), "#Too Big#");
    EXPECT_EQ(KtZoomLevelText(1073741823.49), "1073741823%");
    EXPECT_EQ(KtZoomLevelText(kInf), "#Too Big#");
    EXPECT_EQ(KtZoomLevelText(std::nullopt), "");
}

// The number reader works in the application's context.
class KtZoomLevelParseTest : public KtUtilTest {};

TEST_F(KtZoomLevelParseTest, TypedLevelsAreFractionsAndOnlyPositiveOnesCount)
{
    const std::pair<const char*, double> good[] = {{"50%", 0.5}, {"50", 0.5}, {"100%", 1.0}, {"250", 2.5},
        {"12.5%", 0.125}};
    for (auto [text, fraction] : good) {
        const std::optional<double> parsed = KtZoomLevelParse(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_DOUBLE_EQ(*parsed, fraction) << text;
    }
    for (const char* text : {"0", "0%", "-50", "1e400", "abc", "", "nan", "%"})
        EXPECT_FALSE(KtZoomLevelParse(text).has_value()) << text;
    EXPECT_FALSE(KtZoomLevelParse(nullptr).has_value());
}

TEST(KtZoomLevel, TheListsRows)
{
    const double percents[] = {500, 200, 150, 100, 75, 50, 25, 10};
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(KtZoomLevelRowPercent(row), percents[row]) << row;
        EXPECT_EQ(KtZoomLevelRowCommand(row), 0) << row;
    }
    EXPECT_EQ(KtZoomLevelRowCommand(8), 318);
    EXPECT_EQ(KtZoomLevelRowCommand(9), 325);
    EXPECT_EQ(KtZoomLevelRowCommand(10), 324);
    for (int row : {-1, 11, 1 << 30}) {
        EXPECT_EQ(KtZoomLevelRowPercent(row), 100) << row;
        EXPECT_EQ(KtZoomLevelRowCommand(row), 0) << row;
    }
}

class KtCtlZoomLevelTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_tables = KtTablesInitTables();
        m_dwg = std::make_unique<KtDwg>();
        ASSERT_TRUE(m_dwg->Create());
        m_dwg->Variables().DrawingScale = 1;
        m_view = KtView::CreateObject();
        // 960 pixels over 10 world inches: 1/96 inch a pixel.
        Map(KtGeBox2d(0, 0, 10, 10));
        host.view = m_view.get();
        host.drawing = m_dwg.get();
        m_hostBefore = KtSetCmdHost(&host);
        m_ppiBefore = KtZoomLevelSetScreenPpi(&Ppi96);
        ASSERT_TRUE(zoom.Init());
    }
    void TearDown() override
    {
        KtZoomLevelSetScreenPpi(m_ppiBefore);
        KtSetCmdHost(m_hostBefore);
        m_view.reset();
        m_dwg.reset();
        m_tables.reset();
        KtUtilTest::TearDown();
    }
    void Map(KtGeBox2d box) { ASSERT_NE(m_view->SetView2d(CRect(0, 0, 960, 960), box, nullptr), 0); }
    // The view's window box laid on its pixels again, as its window does
    // after a zoom; answers the box's width in world units.
    double Remap()
    {
        KtGeBox2d box = m_view->Box2d();
        Map(box);
        return box.Size().width;
    }
    double Scale() const
    {
        double x = 0, y = 0;
        m_view->GetScaleWD(x, y);
        return std::fabs(x);
    }

    ZoomHost host;
    KtCtl_ZoomLevel zoom;
    std::unique_ptr<KtView> m_view;

private:
    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtDwg> m_dwg;
    KtCmdHost* m_hostBefore = nullptr;
    KtScreenPpiSource m_ppiBefore = nullptr;
};

TEST_F(KtCtlZoomLevelTest, TheFieldShowsTheViewsLevel)
{
    ASSERT_NEAR(Scale(), 96, 1e-9);
    zoom.UpdateZoom(m_view.get());
    EXPECT_EQ(zoom.GetString(), "100%");
    EXPECT_TRUE(zoom.IsEnabled());
    // A drawing at a quarter inch to the foot.
    host.drawing->Variables().DrawingScale = 1.0 / 48;
    zoom.UpdateZoom(m_view.get());
    EXPECT_EQ(zoom.GetString(), "4800%");
    host.drawing->Variables().DrawingScale = 1;
    // A screen of 120 pixels an inch shows the same mapping smaller.
    KtZoomLevelSetScreenPpi(&Ppi120);
    zoom.UpdateZoom(m_view.get());
    EXPECT_EQ(zoom.GetString(), "80%");
}

TEST_F(KtCtlZoomLevelTest, WithoutAViewTheFieldIsDisabledAndEmptyUntilOneComesBack)
{
    zoom.UpdateZoom(m_view.get());
    zoom.UpdateZoom(nullptr);
    EXPECT_FALSE(zoom.IsEnabled());
    EXPECT_EQ(zoom.GetString(), "");
    EXPECT_TRUE(zoom.ZoomFlags() & kZoomLevelDisabled);
    zoom.UpdateZoom(m_view.get());
    EXPECT_TRUE(zoom.IsEnabled());
    EXPECT_EQ(zoom.GetString(), "100%");
    host.view = nullptr;
    zoom.UpdateState();
    EXPECT_FALSE(zoom.IsEnabled());
    EXPECT_EQ(zoom.GetString(), "");
    host.view = m_view.get();
    zoom.UpdateState();
    EXPECT_TRUE(zoom.IsEnabled());
}

TEST_F(KtCtlZoomLevelTest, TypingFiftyPercentGivesTheInchesAPixelThatLevelAsks)
{
    for (const char* text : {"50%", "50"}) {
        SCOPED_TRACE(text);
        Map(KtGeBox2d(0, 0, 10, 10));
        zoom.ApplyString(text);
        // 50 %: a paper inch half a screen inch, 1/48 inch a pixel.
        EXPECT_NEAR(Remap(), 20, 1e-9);
        EXPECT_NEAR(1 / Scale(), 1.0 / 48, 1e-12);
        zoom.UpdateZoom(m_view.get());
        EXPECT_EQ(zoom.GetString(), "50%");
    }
}

TEST_F(KtCtlZoomLevelTest, TextThatIsNoPositiveLevelChangesNothing)
{
    for (const char* text : {"1e400", "-50", "0%", "0", "abc", ""}) {
        zoom.ApplyString(text);
        EXPECT_NEAR(Remap(), 10, 1e-12) << text;
    }
    // Without a view a level is not applied.
    host.view = nullptr;
    zoom.ApplyString("50%");
    host.view = m_view.get();
    EXPECT_NEAR(Remap(), 10, 1e-12);
}

TEST_F(KtCtlZoomLevelTest, TheListZoomsToItsLevelsOrSendsTheZoomCommands)
{
    const double widths[] = {2, 5, 10.0 / 1.5, 10, 10 / 0.75, 20, 40, 100};
    for (int row = 0; row < 8; ++row) {
        Map(KtGeBox2d(0, 0, 10, 10));
        zoom.DropRow(row);
        EXPECT_NEAR(Remap(), widths[row], 1e-9) << row;
    }
    EXPECT_TRUE(host.sent.empty());
    for (int row : {8, 9, 10}) {
        Map(KtGeBox2d(0, 0, 10, 10));
        zoom.DropRow(row);
        EXPECT_NEAR(Remap(), 10, 1e-12) << row;
    }
    EXPECT_EQ(host.sent, (std::vector<int>{318, 325, 324}));
    // Another row is 100 %: from 50 % back to 1/96 inch a pixel.
    Map(KtGeBox2d(0, 0, 20, 20));
    zoom.DropRow(11);
    EXPECT_NEAR(Remap(), 10, 1e-9);
}

} // namespace
