// A drawing printed through a printer that keeps its pages as pictures: the
// pages a job takes, where a line lands on them (worked out by hand from the
// scale, the page and the printer's border), and the stops with their words.
#include "core/print/CAD_PrintJob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbLine.h"
#include "core/landscape/LvDwg.h"
#include "core/landscape/LvLayers.h"
#include "core/print/CAD_PrintValues.h"
#include "core/print/KtPrinter.h"
#include "core/print/KtPrinterDevice.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtVar.h"
#include "core/views/KtViewsCmdHost.h"
#include "core/views/KtViewsDCApp.h"
#include "platform/PfDrawTarget.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfTestCommandOutput.h"
#include "tests/support/platform/PfTestFolder.h"

namespace fs = std::filesystem;

namespace {

// What the fake printer's jobs left.
struct FakeJobs {
    std::vector<std::string> docs;
    std::vector<std::string> outputs;
    std::vector<std::unique_ptr<PfDrawTarget>> pages;
    int ended = 0;
    int aborted = 0;
    bool refuseDoc = false;
};

class FakeContext : public KtPrinterContext {
public:
    FakeContext(const KtPrinterCaps& caps, FakeJobs& jobs) : m_caps(caps), m_jobs(jobs) {}
    KtPrinterCaps Caps() const override { return m_caps; }
    bool StartDoc(const std::string& name, const std::string& output) override
    {
        if (m_jobs.refuseDoc)
            return false;
        m_jobs.docs.push_back(name);
        m_jobs.outputs.push_back(output);
        return true;
    }
    PfDrawTarget* StartPage() override
    {
        m_page = PfDrawTarget::Image(m_caps.horzRes, m_caps.vertRes, m_caps.ppiX);
        return m_page.get();
    }
    bool EndPage() override
    {
        m_jobs.pages.push_back(std::move(m_page));
        return true;
    }
    bool EndDoc() override
    {
        ++m_jobs.ended;
        return true;
    }
    void AbortDoc() override { ++m_jobs.aborted; }
    std::string ErrorText() const override { return {}; }

private:
    KtPrinterCaps m_caps;
    FakeJobs& m_jobs;
    std::unique_ptr<PfDrawTarget> m_page;
};

class FakePrinter : public KtPrinterDevice {
public:
    FakePrinter(const KtPrinterCaps& caps, FakeJobs& jobs, std::string port) : m_caps(caps), m_jobs(jobs), m_port(port) {}
    std::string Name() const override { return "Fake Laser"; }
    std::string Driver() const override { return "fakedrv"; }
    std::string Port() const override { return m_port; }
    int Copies() const override { return 1; }
    bool DefaultDevMode(KtDevMode& out) const override
    {
        out = KtDevMode();
        out.deviceName = Name();
        return true;
    }
    bool MergeDevMode(KtDevMode&) const override { return true; }
    std::unique_ptr<KtPrinterContext> CreateContext(const KtDevMode*, bool) const override
    {
        return std::make_unique<FakeContext>(m_caps, m_jobs);
    }
    std::vector<KtPrinterPaper> Papers() const override { return {}; }
    std::vector<KtPrinterBin> Bins() const override { return {}; }

private:
    KtPrinterCaps m_caps;
    FakeJobs& m_jobs;
    std::string m_port;
};

// A letter page at 100 pixels an inch: 850 × 1100 with a border of 24
// pixels. As read, the page is 852 × 1102 pixels, the printable area 800 ×
// 1050 pixels (8 × 10.5 inches) lies 25 pixels in, so the border is 0.25
// inch left and top and 0.27 inch right and bottom.
KtPrinterCaps LetterCaps()
{
    KtPrinterCaps caps;
    caps.physicalWidth = 850;
    caps.physicalHeight = 1100;
    caps.offsetX = 24;
    caps.offsetY = 24;
    caps.horzRes = 800;
    caps.vertRes = 1050;
    caps.ppiX = caps.ppiY = 100;
    caps.bitsPixel = 24;
    return caps;
}

bool Inked(const PfDrawTarget& page, int x, int y)
{
    return (page.GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
}

// The columns of the page's row y that carry ink.
std::vector<int> InkedColumns(const PfDrawTarget& page, int y)
{
    std::vector<int> out;
    for (int x = 0; x < page.Width(); ++x)
        if (Inked(page, x, y))
            out.push_back(x);
    return out;
}

class CAD_PrintJobTest : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        UsePrinter("LPT1:");
        m_dwg = NewDrawing();
        m_dwg->SetDrawingScale(0.5);
        m_dwg->SetPrintSizingMethod(kPrintScaled);
        m_dwg->SetPageOrient(0);
        m_dwg->SetSheetMargin(KtGeBox3d());
        m_previousHost = KtPrintSetJobHost(m_host);
    }
    void TearDown() override
    {
        KtPrintSetJobHost(m_previousHost);
        m_dwg.reset();
        KtPrinterDevices::Clear();
        KtThePrinter().ReadDevice();
        KtDwgFileFixture::TearDown();
    }
    void UsePrinter(const std::string& port, const KtPrinterCaps& caps = LetterCaps())
    {
        KtPrinterDevices::Clear();
        KtPrinterDevices::Add(std::make_shared<FakePrinter>(caps, m_jobs, port));
        KtPrinterDevices::SetDefault("Fake Laser");
        ASSERT_EQ(KtThePrinter().ReadDevice(), 1);
        ASSERT_EQ(KtThePrinter().device, "Fake Laser");
    }
    void Marquee(double x1, double y1, double x2, double y2)
    {
        m_dwg->SetMarquee({}, {}, KtGeBox2d(x1, y1, x2, y2), KtGeBox3d(), nullptr);
        m_dwg->SetPrintView(kPrintViewMarquee);
    }
    void Line(double x1, double y1, double x2, double y2)
    {
        auto* line = new KtDbLine(KtGePoint3d(x1, y1, 0), KtGePoint3d(x2, y2, 0));
        line->AddToDwg(m_dwg->EntityHost(), m_dwg->GetListMain(), 0);
    }
    bool Said(const std::string& text) const
    {
        for (const PfMessageRequest& box : m_out.boxes)
            if (box.text.find(text) != std::string::npos)
                return true;
        return m_out.macro.find(text) != std::string::npos;
    }

    std::unique_ptr<KtDwg> m_dwg;
    FakeJobs m_jobs;
    KtPrintJobHost m_host;
    KtPrintJobHost m_previousHost;
};

TEST_F(CAD_PrintJobTest, AScaledAreaOfThirtyByTwentyPrintsOnTwoPagesWithTheLineWhereTheScalePutsIt)
{
    Marquee(0, 0, 30, 20);
    // At 0.5 inch a unit and 100 pixels an inch, a unit is 50 pixels; a page
    // holds 800 / 50 = 16 units across: x = 20 lies 4 units into page 2.
    Line(20, 2, 20, 18);
    ASSERT_EQ(CAD_PrintGetValues(*m_dwg, kPrintValuesRelease, 1), 1);
    int across = 0, down = 0;
    ASSERT_EQ(CAD_PrintTileCount(*m_dwg, across, down), 1);
    EXPECT_EQ(across, 2);
    EXPECT_EQ(down, 1);

    EXPECT_EQ(CAD_PrintDrawing(nullptr, *m_dwg, 1), 1);
    ASSERT_EQ(m_jobs.pages.size(), 2u);
    EXPECT_EQ(m_jobs.ended, 1);
    EXPECT_EQ(m_jobs.aborted, 0);
    const PfDrawTarget& second = *m_jobs.pages[1];
    // Row of world y = 10: 1049 - 10 × 50 = 549.
    const std::vector<int> ink = InkedColumns(second, 549);
    ASSERT_FALSE(ink.empty());
    EXPECT_NEAR(ink.front(), 200, 1);
    EXPECT_NEAR(ink.back(), 200, 1);
    // The line's ends: y = 2 at row 949, y = 18 at row 149.
    EXPECT_TRUE(Inked(second, 200, 900));
    EXPECT_FALSE(Inked(second, 200, 1000));
    EXPECT_TRUE(Inked(second, 200, 200));
    EXPECT_FALSE(Inked(second, 200, 100));
    // Page 1 holds no part of the line, only its continuation marks.
    EXPECT_TRUE(InkedColumns(*m_jobs.pages[0], 549).empty());
}

TEST_F(CAD_PrintJobTest, ContinuationMarksStandAtTheCornersWhereTheDrawingGoesOn)
{
    Marquee(0, 0, 30, 20);
    ASSERT_EQ(CAD_PrintDrawing(nullptr, *m_dwg, 1), 1);
    ASSERT_EQ(m_jobs.pages.size(), 2u);
    const int length = (KtIni::GetIndex(kGridSize) + 1) * 10;
    ASSERT_GT(length, 2);
    const PfDrawTarget& first = *m_jobs.pages[0];
    const PfDrawTarget& second = *m_jobs.pages[1];
    // The drawing goes on to the right of page 1: strokes down from its top
    // right corner and up from its bottom right corner.
    EXPECT_TRUE(Inked(first, 799, 1));
    EXPECT_TRUE(Inked(first, 799, 1048));
    EXPECT_FALSE(Inked(first, 0, 1));
    // And to the left of page 2.
    EXPECT_TRUE(Inked(second, 0, 1));
    EXPECT_TRUE(Inked(second, 0, 1048));
    EXPECT_FALSE(Inked(second, 799, 1));
    // Nothing above or below: no horizontal strokes.
    EXPECT_FALSE(Inked(first, 790, 0) && Inked(first, 780, 0));
}

TEST_F(CAD_PrintJobTest, FittedToThePrinterPagePrintsOnePageCentredAcrossTheSlack)
{
    // 100 × 50 units fitted into 8 × 10.5 inches: 0.08 inch a unit, so the
    // area is 8 × 4 inches, centred down the page.
    Marquee(0, 0, 100, 50);
    Line(0, 25, 100, 25);
    m_dwg->SetPrintSizingMethod(kPrintFitPrinterPage);
    ASSERT_EQ(CAD_PrintGetValues(*m_dwg, kPrintValuesRelease, 1), 1);
    int across = 0, down = 0;
    ASSERT_EQ(CAD_PrintTileCount(*m_dwg, across, down), 1);
    EXPECT_EQ(across * down, 1);
    ASSERT_EQ(CAD_PrintDrawing(nullptr, *m_dwg, 1), 1);
    ASSERT_EQ(m_jobs.pages.size(), 1u);
    EXPECT_NEAR(m_dwg->PrintValues().printScale, 0.08, 1e-9);
    // The page less its border is (852 - 52) / 100 = 8 by (1102 - 52) / 100
    // = 10.5 inches; the slack of 6.5 inches goes 3.25 below and above. The
    // line lies at half the height: row 1049 - (3.25 + 2) × 100 = 524.
    const PfDrawTarget& page = *m_jobs.pages[0];
    int inkedRow = -1;
    for (int y = 0; y < page.Height(); ++y)
        if (Inked(page, 400, y)) {
            inkedRow = y;
            break;
        }
    EXPECT_NEAR(inkedRow, 524, 1);
}

TEST_F(CAD_PrintJobTest, AnUnknownSizingMethodPrintsScaledAfterSayingSo)
{
    Marquee(0, 0, 30, 20);
    m_dwg->SetPrintSizingMethod(5);
    EXPECT_EQ(CAD_PrintDrawing(nullptr, *m_dwg, 1), 1);
    EXPECT_TRUE(Said("Invalid print method 5, resetting to scaled."));
    EXPECT_EQ(m_dwg->PrintSizingMethod(), kPrintScaled);
    EXPECT_EQ(m_jobs.pages.size(), 2u);
}

TEST_F(CAD_PrintJobTest, AnEmptyAreaPrintsNothingAndSaysSo)
{
    Marquee(5, 5, 5, 9);
    EXPECT_EQ(CAD_PrintDrawing(nullptr, *m_dwg, 1), 0);
    EXPECT_TRUE(m_jobs.pages.empty());
    EXPECT_TRUE(Said("There is nothing to print"));
}

TEST_F(CAD_PrintJobTest, ScalesThatGiveNoPagesStopWithPageTooSmall)
{
    const double scales[] = {0.0, std::nan(""), -1.0, 1e-300, 1e-12};
    for (double scale : scales) {
        m_out.Clear();
        Marquee(0, 0, 30, 20);
        m_dwg->SetDrawingScale(scale);
        EXPECT_EQ(CAD_PrintDrawing(nullptr, *m_dwg, 1), 0) << scale;
        EXPECT_TRUE(m_jobs.pages.empty()) << scale;
        EXPECT_TRUE(Said("Printer page too small; change margins or printer setup.")) << scale;
        int across = 0, down = 0;
        EXPECT_EQ(CAD_PrintTileCount(*m_dwg, across, down), 0) << scale;
    }
}

// The fake letter printer that reports its orientation and turns its page
// with it.
class TurningPrinter : public KtPrinterDevice {
public:
    explicit TurningPrinter(FakeJobs& jobs) : m_jobs(jobs) {}
    std::string Name() const override { return "Fake Laser"; }
    std::string Driver() const override { return "fakedrv"; }
    std::string Port() const override { return "LPT1:"; }
    int Copies() const override { return 1; }
    bool DefaultDevMode(KtDevMode& out) const override
    {
        out = KtDevMode();
        out.deviceName = Name();
        out.fields = kDmOrientation;
        out.orientation = 1;
        return true;
    }
    bool MergeDevMode(KtDevMode&) const override { return true; }
    std::unique_ptr<KtPrinterContext> CreateContext(const KtDevMode* mode, bool) const override
    {
        KtPrinterCaps caps = LetterCaps();
        if (mode && mode->orientation == 2) {
            std::swap(caps.physicalWidth, caps.physicalHeight);
            std::swap(caps.offsetX, caps.offsetY);
            std::swap(caps.horzRes, caps.vertRes);
        }
        return std::make_unique<FakeContext>(caps, m_jobs);
    }
    std::vector<KtPrinterPaper> Papers() const override { return {}; }
    std::vector<KtPrinterBin> Bins() const override { return {}; }

private:
    FakeJobs& m_jobs;
};

TEST_F(CAD_PrintJobTest, AutoOrientOnAPageThatHoldsTheMarginsNeitherWayStopsWithPageTooSmall)
{
    KtPrinterDevices::Clear();
    KtPrinterDevices::Add(std::make_shared<TurningPrinter>(m_jobs));
    KtPrinterDevices::SetDefault("Fake Laser");
    ASSERT_EQ(KtThePrinter().ReadDevice(), 1);
    ASSERT_TRUE(KtThePrinter().known & kPrinterKnowsOrientation);
    // Six inches left and right and an inch of room need 13 inches across:
    // more than either side of the page.
    Marquee(0, 0, 30, 20);
    KtIni::SetBool(kPrintAutoOrient, true);
    m_dwg->SetSheetMargin(KtGeBox3d(6, 1, 0, 6, 1, 0));
    EXPECT_EQ(CAD_PrintDrawing(nullptr, *m_dwg, 1), 0);
    KtIni::SetBool(kPrintAutoOrient, false);
    EXPECT_TRUE(m_jobs.pages.empty());
    EXPECT_TRUE(Said("Printer page too small; change margins or printer setup."));
    EXPECT_FALSE(CAD_PrintIsPrinting());
}

TEST_F(CAD_PrintJobTest, SettingsChangedForTheJobComeBack)
{
    Marquee(0, 0, 30, 20);
    KtIni::SetBool(kDisplayFilterGauge, false);
    m_dwg->SetPageOrient(1);
    ASSERT_EQ(CAD_PrintDrawing(nullptr, *m_dwg, 1), 1);
    EXPECT_FALSE(KtIni::GetBool(kDisplayFilterGauge));
    EXPECT_EQ(m_dwg->PageOrient(), 1);
    EXPECT_FALSE(CAD_PrintIsPrinting());
    EXPECT_EQ(m_dwg->PrintValues().context, nullptr);
}

TEST_F(CAD_PrintJobTest, APrinterOnFileAsksForTheFileAndACancelPrintsNothing)
{
    UsePrinter("FILE:");
    Marquee(0, 0, 30, 20);
    int asked = 0;
    m_host.askOutputFile = [&](PfWindow*, const std::string&) {
        ++asked;
        return std::string();
    };
    KtPrintSetJobHost(m_host);
    EXPECT_EQ(CAD_PrintDrawing(nullptr, *m_dwg, 1), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(m_jobs.docs.empty());

    m_host.askOutputFile = [&](PfWindow*, const std::string&) { return std::string("/tmp/out.pdf"); };
    KtPrintSetJobHost(m_host);
    EXPECT_EQ(CAD_PrintDrawing(nullptr, *m_dwg, 1), 1);
    ASSERT_EQ(m_jobs.outputs.size(), 1u);
    EXPECT_EQ(m_jobs.outputs[0], "/tmp/out.pdf");
}

TEST_F(CAD_PrintJobTest, APrinterRefusingTheDocumentSaysItCannotGetValues)
{
    Marquee(0, 0, 30, 20);
    m_jobs.refuseDoc = true;
    EXPECT_EQ(CAD_PrintDrawing(nullptr, *m_dwg, 1), 0);
    EXPECT_TRUE(Said("Error accessing printer; can't get values."));
    EXPECT_TRUE(m_jobs.pages.empty());
}

TEST_F(CAD_PrintJobTest, PageViewIsTheSheetLessTheMarginsAtTheDrawingScale)
{
    // Sheet 17 × 11 at 0.25 from (-10, -4): (-10, -4) to (58, 40). The border
    // of 0.25 inch (left, top) and 0.27 inch (right, bottom) is 1 and 1.08
    // units at 0.25.
    m_dwg->SetDrawingSheet(KtGeBox3d(AcGePoint3d(-10, -4, 0), AcGePoint3d(58, 40, 0)));
    m_dwg->SetDrawingScale(0.25);
    m_dwg->SetPrintView(kPrintViewPage);
    ASSERT_EQ(CAD_PrintGetValues(*m_dwg, kPrintValuesRelease, 1), 1);
    KtGeBox2d area;
    ASSERT_EQ(CAD_PrintGetArea(*m_dwg, area, nullptr), 1);
    EXPECT_NEAR(area.Min().x, -10 + 1, 1e-9);
    EXPECT_NEAR(area.Min().y, -4 + 1.08, 1e-9);
    EXPECT_NEAR(area.Max().x, 58 - 1.08, 1e-9);
    EXPECT_NEAR(area.Max().y, 40 - 1, 1e-9);
}

TEST_F(CAD_PrintJobTest, AViewPastTheScenesPrintsTheExtentEnlarged)
{
    Line(0, 0, 10, 10);
    for (int view : {0, 7, 0x7FFFFFFF, -5, int(0x80000000u)}) {
        m_dwg->SetPrintView(view);
        KtGeBox2d area;
        ASSERT_EQ(CAD_PrintGetArea(*m_dwg, area, nullptr), 1) << view;
        const double grow = KtIni::GetIndex(kEnlargePercentage) / 100.0;
        EXPECT_NEAR(area.Size().width, 10 * (1 + grow), 1e-9) << view;
    }
}

} // namespace

namespace {

// The rows of column x that carry ink, counted.
int InkedRows(const PfDrawTarget& page, int x)
{
    int rows = 0;
    for (int y = 0; y < page.Height(); ++y)
        rows += Inked(page, x, y) ? 1 : 0;
    return rows;
}

TEST_F(CAD_PrintJobTest, HairlinesPrintAsWideAsTheChosenWidthRowSays)
{
    // A hairline pen (width row 0, 1 pixel) printed with the hairline width
    // of a metric row is that many hundredths of a millimetre wide: at 100
    // pixels an inch, 0.05 mm is 0.2 pixel (drawn 1), 1.00 mm 3.94 (3),
    // 2.00 mm 7.87 (7), 2.11 mm 8.31 (8). "Default" keeps 1 pixel.
    struct Case {
        int row;
        int pixels;
    };
    const Case cases[] = {{0, 1}, {5, 1}, {21, 3}, {26, 7}, {27, 8}};
    KtViewsDCApp dcapp;
    Marquee(0, 0, 30, 20);
    Line(2, 10, 14, 10);
    for (const Case& c : cases) {
        m_jobs.pages.clear();
        KtIni::SetIndex(kHairlinePrintWidth, c.row, false);
        ASSERT_EQ(CAD_PrintDrawing(nullptr, *m_dwg, 1), 1) << c.row;
        ASSERT_EQ(m_jobs.pages.size(), 2u) << c.row;
        // World x = 8 is column 400 of page 1; y = 10 is row 549.
        const PfDrawTarget& first = *m_jobs.pages[0];
        EXPECT_EQ(InkedRows(first, 400), c.pixels) << c.row;
        EXPECT_TRUE(Inked(first, 400, 549)) << c.row;
    }
    KtIni::SetIndex(kHairlinePrintWidth, 0, false);
}

} // namespace

namespace {

// A planner drawing: its layers paint in levels, and a layer that is off or
// not printed is left out of the print.
class CAD_PrintPlannerTest : public CAD_PrintJobTest {
protected:
    void SetUp() override
    {
        CAD_PrintJobTest::SetUp();
        auto planner = std::make_unique<LvDwg>(nullptr, nullptr, 0);
        ASSERT_TRUE(planner->Create());
        m_layers = dynamic_cast<KtTbl_LAYER*>(planner->GetLayerPtr());
        ASSERT_NE(m_layers, nullptr);
        m_layers->ZeroContents();
        ASSERT_TRUE(planner->InitLayers(2, LvLayers::kMiscellaneous));
        m_planner = planner.get();
        m_dwg = std::move(planner);
        m_dwg->SetDrawingScale(0.5);
        m_dwg->SetPrintSizingMethod(kPrintScaled);
        m_dwg->SetPageOrient(0);
        m_dwg->SetSheetMargin(KtGeBox3d());
        Marquee(0, 0, 30, 20);
    }
    int Handle(int kind) { return m_planner->Layers()->Handle(kind); }
    void LineOn(int kind, double x)
    {
        auto* line = new KtDbLine(KtGePoint3d(x, 2, 0), KtGePoint3d(x, 18, 0));
        line->SetLayer(Handle(kind));
        line->AddToDwg(m_dwg->EntityHost(), m_dwg->GetListMain(), 0);
    }
    // Every layer but those kept: off (masked) or not printed, by turns.
    void HideAllBut(std::vector<int> kept)
    {
        for (int kind = 0; kind < LvLayers::kKinds; ++kind) {
            if (std::find(kept.begin(), kept.end(), kind) != kept.end())
                continue;
            const int handle = Handle(kind);
            KtLayer layer;
            ASSERT_TRUE(m_layers->GetLayer(handle, layer)) << kind;
            const uint32_t hide = kind % 2 ? KtLayer::kMasked : KtLayer::kFurther;
            m_layers->SetState(handle, KtLayer::eLayerState((layer.state & KtLayer::kCurrent) | hide));
        }
    }

    LvDwg* m_planner = nullptr;
    KtTbl_LAYER* m_layers = nullptr;
};

TEST_F(CAD_PrintPlannerTest, OnlyLinesOfPrintedLayersReachThePage)
{
    // x = 4 is column 200 of page 1, x = 8 column 400, x = 12 column 600.
    LineOn(LvLayers::kTree, 4);
    LineOn(LvLayers::kShrub, 8);
    LineOn(LvLayers::kGrass, 12);
    HideAllBut({LvLayers::kTree, LvLayers::kGrass});
    ASSERT_EQ(CAD_PrintDrawing(nullptr, *m_dwg, 1), 1);
    ASSERT_EQ(m_jobs.pages.size(), 2u);
    const PfDrawTarget& first = *m_jobs.pages[0];
    EXPECT_TRUE(Inked(first, 200, 549));
    EXPECT_FALSE(Inked(first, 400, 549));
    EXPECT_TRUE(Inked(first, 600, 549));
}

TEST_F(CAD_PrintPlannerTest, EveryLayerOffOrNotPrintedSaysThereIsNothingToPrint)
{
    LineOn(LvLayers::kTree, 4);
    LineOn(LvLayers::kShrub, 8);
    HideAllBut({});
    for (int level : m_planner->PaintOrder(true))
        ASSERT_EQ(level, -1);
    EXPECT_EQ(CAD_PrintDrawing(nullptr, *m_dwg, 1), 0);
    EXPECT_TRUE(m_jobs.pages.empty());
    EXPECT_EQ(m_jobs.ended, 0);
    EXPECT_EQ(m_jobs.aborted, 1);
    EXPECT_TRUE(Said("There is nothing to print"));
    EXPECT_FALSE(CAD_PrintIsPrinting());
    EXPECT_EQ(m_dwg->PrintValues().context, nullptr);
}

} // namespace

namespace {

TEST_F(CAD_PrintJobTest, ThePrintGridLinesLieOnTheGridOfTheTile)
{
    // Major lines every 5 units, no minor ones (one dot a major step): at 50
    // pixels a unit, columns 0, 250, 500, 750 of page 1 and rows 1049 - 250 k.
    Marquee(0, 0, 30, 20);
    KtVar& var = m_dwg->Variables();
    var.GridType = 0;
    var.GridLines = KtGePoint2d(5, 5);
    var.GridDots = KtGePoint2d(5, 5);
    var.GridMinorStyleX = 1;
    var.GridMinorStyleY = 1;
    KtIni::SetIndex(kGridStyleMajor, 0, false);
    KtIni::SetIndex(kGridStyleMinor, 0, false);
    KtIni::SetBool(kPrintGrid, false);
    // The drawing windows' command host, as the programs install it, tells
    // the grid the drawing of the print's view.
    struct InstalledHost {
        KtViewsCmdHost host;
        KtCmdHost* before = KtSetCmdHost(&host);
        ~InstalledHost() { KtSetCmdHost(before); }
    } installed;
    ASSERT_EQ(CAD_PrintDrawing(nullptr, *m_dwg, 1), 1);
    ASSERT_EQ(m_jobs.pages.size(), 2u);
    // Without the grid, the middle of the page holds no ink.
    EXPECT_TRUE(InkedColumns(*m_jobs.pages[0], 674).empty());

    m_jobs.pages.clear();
    KtIni::SetBool(kPrintGrid, true);
    ASSERT_EQ(CAD_PrintDrawing(nullptr, *m_dwg, 1), 1);
    KtIni::SetBool(kPrintGrid, false);
    ASSERT_EQ(m_jobs.pages.size(), 2u);
    const PfDrawTarget& first = *m_jobs.pages[0];
    // Row 674 (y = 7.5) crosses the columns only.
    const std::vector<int> columns = InkedColumns(first, 674);
    EXPECT_EQ(columns, (std::vector<int>{0, 250, 500, 750}));
    // Column 375 (x = 7.5) crosses the rows y = 0, 5, 10, 15, 20 only.
    std::vector<int> rows;
    for (int y = 0; y < first.Height(); ++y)
        if (Inked(first, 375, y))
            rows.push_back(y);
    EXPECT_EQ(rows, (std::vector<int>{49, 299, 549, 799, 1049}));
    // Page 2 starts at x = 16: columns at x = 20, 25, 30 are 200, 450, 700.
    EXPECT_EQ(InkedColumns(*m_jobs.pages[1], 674), (std::vector<int>{200, 450, 700}));
}

TEST_F(CAD_PrintJobTest, NothingIsDrawnOutsideThePrintArea)
{
    // The area ends at x = 30 (column 700 of page 2, which starts at 16) and
    // y = 20 (row 49); lines running well past both stop there.
    Marquee(0, 0, 30, 20);
    Line(18, 10, 45, 10);
    Line(20, 5, 20, 40);
    ASSERT_EQ(CAD_PrintDrawing(nullptr, *m_dwg, 1), 1);
    ASSERT_EQ(m_jobs.pages.size(), 2u);
    const PfDrawTarget& second = *m_jobs.pages[1];
    const std::vector<int> row = InkedColumns(second, 549);
    ASSERT_FALSE(row.empty());
    EXPECT_EQ(row.front(), 100);
    EXPECT_NEAR(row.back(), 700, 1);
    std::vector<int> column;
    for (int y = 0; y < second.Height(); ++y)
        if (Inked(second, 200, y))
            column.push_back(y);
    ASSERT_FALSE(column.empty());
    EXPECT_NEAR(column.front(), 49, 1);
    EXPECT_EQ(column.back(), 799);
    // The whole page beyond the area is blank but for the continuation
    // marks at the left corners.
    for (int y = 0; y < second.Height(); ++y)
        for (int x = 702; x < second.Width(); ++x)
            ASSERT_FALSE(Inked(second, x, y)) << x << "," << y;
    for (int y = 0; y < 47; ++y)
        for (int x = 1; x < second.Width(); ++x)
            ASSERT_FALSE(Inked(second, x, y)) << x << "," << y;
}

// A page of width x height printable pixels at ppi, with no border.
KtPrinterCaps CardCaps(int width, int height, int ppi)
{
    KtPrinterCaps caps;
    caps.physicalWidth = width;
    caps.physicalHeight = height;
    caps.horzRes = width;
    caps.vertRes = height;
    caps.ppiX = caps.ppiY = ppi;
    caps.bitsPixel = 24;
    return caps;
}

// The box of the page's pixels of colour.
PfRect ColourBox(const PfDrawTarget& page, PfColorRef colour)
{
    int x0 = page.Width(), y0 = page.Height(), x1 = -1, y1 = -1;
    for (int y = 0; y < page.Height(); ++y)
        for (int x = 0; x < page.Width(); ++x)
            if ((page.GetPixel(x, y) & 0xFFFFFF) == colour) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    return x1 < 0 ? PfRect{0, 0, 0, 0} : PfRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

class CAD_PrintViewTest : public CAD_PrintJobTest {
protected:
    void SetUp() override
    {
        CAD_PrintJobTest::SetUp();
        // A view of aspect 2 (one without a window keeps that aspect) over
        // 20 x 10 units; the picture's background is the sky colour.
        m_view = std::make_unique<KtView>(m_dwg->ViewHost(), 0u, nullptr, nullptr, nullptr);
        ASSERT_DOUBLE_EQ(m_view->Aspect(), 2.0);
        KtGeBox2d box(0, 0, 20, 10);
        m_view->SetView2d(CRect(0, 0, 200, 100), box, nullptr);
        m_dwg->SetShowSky(1);
        m_dwg->SetcrSky(kSky);
        m_dwg->SetPrintView(kPrintViewCurrent);
    }
    void TearDown() override
    {
        m_view.reset();
        CAD_PrintJobTest::TearDown();
    }
    static constexpr PfColorRef kSky = 0x30C020; // green-blue, as a COLORREF
    std::unique_ptr<KtView> m_view;
};

TEST_F(CAD_PrintViewTest, APictureOfAspectTwoOnALandscapeAreaKeepsItsAspectAtTheCorner)
{
    // 10 x 7.5 printable inches at 100 pixels an inch: the rectangle is 999 x
    // 749; 999 / 749 is below 2, so the picture is 999 wide and 499.5 high
    // (10 x 5 inches, not 15 x 7.5), drawn from the top left corner.
    UsePrinter("LPT1:", CardCaps(1000, 750, 100));
    CAD_PrintView(*m_dwg, m_view.get(), 1, kPrintPictureDraft);
    ASSERT_EQ(m_jobs.pages.size(), 1u);
    EXPECT_EQ(m_jobs.ended, 1);
    const PfRect box = ColourBox(*m_jobs.pages[0], PfColorRef(kSky));
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.y, 0);
    EXPECT_EQ(box.width, 999);
    EXPECT_EQ(box.height, 499);
}

TEST_F(CAD_PrintViewTest, ACentredPictureStandsInTheMiddleOfThePrintableArea)
{
    // x = (1000 - 999 - 1) / 2 = 0, y = (750 - 499.5 - 1) / 2 = 124.75.
    UsePrinter("LPT1:", CardCaps(1000, 750, 100));
    CAD_PrintView(*m_dwg, m_view.get(), 1, kPrintPictureDraft | kPrintPictureCentre);
    ASSERT_EQ(m_jobs.pages.size(), 1u);
    const PfRect box = ColourBox(*m_jobs.pages[0], PfColorRef(kSky));
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.y, 124);
    EXPECT_EQ(box.width, 999);
    EXPECT_EQ(box.height, 499);
    // A tall area: 3 x 7.5 inches, 299 x 749 -> 299 x 149.5 at y = (750 -
    // 149.5 - 1) / 2 = 299.75.
    m_jobs.pages.clear();
    UsePrinter("LPT1:", CardCaps(300, 750, 100));
    CAD_PrintView(*m_dwg, m_view.get(), 1, kPrintPictureDraft | kPrintPictureCentre);
    ASSERT_EQ(m_jobs.pages.size(), 1u);
    const PfRect tall = ColourBox(*m_jobs.pages[0], PfColorRef(kSky));
    EXPECT_EQ(tall.x, 0);
    EXPECT_EQ(tall.y, 299);
    EXPECT_EQ(tall.width, 299);
    EXPECT_EQ(tall.height, 149);
}

TEST_F(CAD_PrintViewTest, ThePictureHasAHundredAndTwentyPixelsAnInch)
{
    // 4 x 3 inches at 600 pixels an inch: 2399 x 1199.5 page pixels, a
    // picture of 479 x 239 pixels (120 an inch): a one-pixel line of the
    // picture covers 1199.5 / 239, 5 or 6 page rows.
    UsePrinter("LPT1:", CardCaps(2400, 1800, 600));
    Line(1, 5, 19, 5);
    CAD_PrintView(*m_dwg, m_view.get(), 1, kPrintPictureDraft);
    ASSERT_EQ(m_jobs.pages.size(), 1u);
    const PfDrawTarget& page = *m_jobs.pages[0];
    int rows = 0;
    for (int y = 0; y < 1199; ++y) {
        const PfColorRef c = page.GetPixel(1200, y) & 0xFFFFFF;
        rows += c != PfColorRef(kSky) && c != 0xFFFFFF ? 1 : 0;
    }
    EXPECT_GE(rows, 5);
    EXPECT_LE(rows, 6);
}

TEST_F(CAD_PrintViewTest, ABigPictureIsShrunkToTwentySixHundredSquaredPixels)
{
    // 5200 x 2600 pixels at 120 an inch: the rectangle is 5199 x 2599, the
    // picture 5198 x 2599 page pixels; at 120 an inch that is 13.5 million
    // pixels, shrunk by 2600 / sqrt(5198 x 2599) to 3676 x 1838. Each of ten
    // one-pixel lines of the picture then covers 2599 / 1838 = 1.41 page rows
    // on average (one at 120 pixels an inch unshrunk): 14 rows, give or take
    // the one a line may gain or lose at its ends.
    UsePrinter("LPT1:", CardCaps(5200, 2600, 120));
    for (int k = 0; k < 10; ++k)
        Line(1, 0.5 + k, 19, 0.5 + k);
    CAD_PrintView(*m_dwg, m_view.get(), 1, kPrintPictureDraft);
    ASSERT_EQ(m_jobs.pages.size(), 1u);
    const PfDrawTarget& page = *m_jobs.pages[0];
    int rows = 0;
    for (int y = 0; y < 2599; ++y) {
        const PfColorRef c = page.GetPixel(2600, y) & 0xFFFFFF;
        rows += c != PfColorRef(kSky) && c != 0xFFFFFF ? 1 : 0;
    }
    EXPECT_GE(rows, 13);
    EXPECT_LE(rows, 15);
}

} // namespace

namespace {

TEST_F(CAD_PrintViewTest, ABackgroundSettingTakesThatEntryOfTheColourList)
{
    // Entry 2 of the standard colours is blue (0xFF0000 as a COLORREF).
    UsePrinter("LPT1:", CardCaps(1000, 750, 100));
    KtIni::SetIndex(kImageSaveBackgroundColor, 2, false);
    CAD_PrintView(*m_dwg, m_view.get(), 1, kPrintPictureDraft);
    KtIni::SetIndex(kImageSaveBackgroundColor, -1, false);
    ASSERT_EQ(m_jobs.pages.size(), 1u);
    const PfRect box = ColourBox(*m_jobs.pages[0], PfColorRef(0xFF0000));
    EXPECT_EQ(box.width, 999);
    EXPECT_EQ(box.height, 499);
}

// The colour of pixel (x, y) of a binary PPM file, -1 when it has none.
long PpmPixel(const std::string& path, int x, int y)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, most = 0;
    in >> magic >> width >> height >> most;
    in.get();
    if (magic != "P6" || most != 255 || x < 0 || y < 0 || x >= width || y >= height)
        return -1;
    in.seekg(std::streamoff(size_t(y) * size_t(width) * 3 + size_t(x) * 3), std::ios::cur);
    unsigned char rgb[3] = {};
    if (!in.read(reinterpret_cast<char*>(rgb), 3))
        return -1;
    return long(rgb[0]) << 16 | long(rgb[1]) << 8 | long(rgb[2]);
}

TEST_F(CAD_PrintViewTest, ThePictureReachesAPageOfThePdfPrinter)
{
    // The PDF printer keeps no pixels of its pages: the picture still lands
    // on the page, as pdftoppm renders it. At 20 pixels an inch the letter
    // page is 170 x 220; the picture of aspect 2 fills the printable width
    // and half of it down from the top left.
    KtPrinterDevices::Clear();
    KtPrinterDevices::SetDefault(KtPrinterDevices::kPdfName);
    ASSERT_EQ(KtThePrinter().ReadDevice(), 1);
    PfTestFolder folder("verdigo-print-view");
    const std::string pdf = folder.String() + "/view.pdf";
    m_host.askOutputFile = [&](PfWindow*, const std::string&) { return pdf; };
    KtPrintSetJobHost(m_host);
    CAD_PrintView(*m_dwg, m_view.get(), 1, kPrintPictureDraft);
    ASSERT_TRUE(fs::exists(pdf));
    const std::string out = folder.String() + "/view";
    PfTestCommandOutput("pdftoppm -r 20 -singlefile '" + pdf + "' '" + out + "' 2>&1");
    const std::string ppm = out + ".ppm";
    ASSERT_TRUE(fs::exists(ppm));
    // The sky colour 0x30C020 (a COLORREF) is red 0x20, green 0xC0, blue 0x30.
    const long inside = PpmPixel(ppm, 85, 30);
    ASSERT_GE(inside, 0);
    EXPECT_NEAR((inside >> 16) & 0xFF, 0x20, 8);
    EXPECT_NEAR((inside >> 8) & 0xFF, 0xC0, 8);
    EXPECT_NEAR(inside & 0xFF, 0x30, 8);
    EXPECT_EQ(PpmPixel(ppm, 85, 180), 0xFFFFFF);
}

} // namespace
