// A drawing printed through a printer that keeps its pages as pictures: the
// pages a job takes, where a line lands on them (worked out by hand from the
// scale, the page and the printer's border), and the stops with their words.
#include "core/print/CAD_PrintJob.h"

#include <gtest/gtest.h>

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
#include "core/tables/KtTblLayer.h"
#include "core/print/CAD_PrintValues.h"
#include "core/views/KtViewsDCApp.h"
#include "core/print/KtPrinter.h"
#include "core/print/KtPrinterDevice.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "platform/PfDrawTarget.h"
#include "tests/support/platform/PfLibraryCaches.h"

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
    void UsePrinter(const std::string& port)
    {
        KtPrinterDevices::Clear();
        KtPrinterDevices::Add(std::make_shared<FakePrinter>(LetterCaps(), m_jobs, port));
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
