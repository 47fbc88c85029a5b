// The printer record, a drawing's printer values and its sheet, over the
// tests' fake printer and the PDF printer: the profile's split, what the
// driver reports, the DEVNAMES block, the page and margins read from a
// context, the fallback page, the margin fit check, the sheet that follows
// the printer's page or pages, the sheet box, the paper-size lookup and the
// default sheet of a new drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/print/CAD_PrintValues.h"
#include "core/print/CAD_Sheet.h"
#include "core/print/KtPaperCodes.h"
#include "core/print/KtPrintInstall.h"
#include "core/print/KtPrinter.h"
#include "core/print/tests/KtFakePrinter.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "tests/support/platform/PfLibraryCaches.h"

namespace {

// Follows printer settings from the device registry into the global KtThePrinter() record, and
// from there into a drawing's PrintValues() and sheet variables. Most tests shape a
// KtFakePrinterSetup, pass it to UseFake, make a drawing and compare what CAD_PrintGetValues,
// CAD_PrintGetDevMode or the sheet functions left in it. UseFake has to come before NewDrawing
// where the page matters, because a new drawing takes its sheet from the printer at creation.
// Registry and record outlive a test, so SetUp and TearDown both clear the registry and TearDown
// resets the record. Messages are read back from m_out.
class KtPrinterTest : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        KtPrinterDevices::Clear();
        KtPrintInstall();
    }
    void TearDown() override
    {
        KtPrintUninstall();
        KtPrinterDevices::Clear();
        // The record is global; without this the next test would begin with the device and paper
        // read by this one.
        KtThePrinter() = KtPrinter();
        KtDwgFileFixture::TearDown();
    }
    // Makes the fake printer the default one and reads it.
    std::shared_ptr<KtFakePrinter> UseFake(const KtFakePrinterSetup& setup = KtFakeLetterSetup())
    {
        // The registry and the caller share this one object, so a test can change fake->s later
        // and read in fake->merged what the driver was asked.
        auto fake = std::make_shared<KtFakePrinter>(setup);
        KtPrinterDevices::Add(fake);
        KtPrinterDevices::SetDefault(setup.name);
        // ReadDevice counts as a success even when the fake refuses its defaults or its contexts;
        // the record then falls back to measured or letter paper.
        EXPECT_EQ(KtThePrinter().ReadDevice(), 1);
        return fake;
    }
    // Counts the boxes and status lines that contain the text, plus one if the macro output does.
    // A text found twice in one box, or twice in the macro output, still counts once.
    int Messages(const std::string& part) const
    {
        int n = 0;
        for (const auto& box : m_out.boxes)
            n += box.text.find(part) != std::string::npos;
        for (const auto& line : m_out.status)
            n += line.find(part) != std::string::npos;
        n += m_out.macro.find(part) != std::string::npos;
        return n;
    }
    // Unlike Messages, this wants the whole text to match and looks at message boxes alone.
    int Boxes(const std::string& text) const
    {
        int n = 0;
        for (const auto& box : m_out.boxes)
            n += box.text == text;
        return n;
    }
};

// ---- The profile's "device" value ----------------------------------------------

struct ProfileCase {
    // The three names are compared only where result is 1.
    const char* text;
    int result;
    const char* device;
    const char* driver;
    const char* port;
};

TEST_F(KtPrinterTest, ProfileSplitsIntoDeviceDriverAndPort)
{
    const ProfileCase cases[] = {
        {"HP LaserJet 4,winspool,Ne00:", 1, "HP LaserJet 4", "winspool", "Ne00:"},
        {"Office,winspool, LPT1:", 1, "Office", "winspool", "LPT1:"},
        {"Office,winspool LPT1:", 1, "Office", "winspool", "LPT1:"},
        {"Office,winspool", 0, "", "", ""},
        {"Office", 0, "", "", ""},
        {"", 0, "", "", ""},
        {",,", 0, "", "", ""},
    };
    // The port may follow a comma, a comma and a space, or just a space. A missing port, or commas
    // with nothing between them, means no printer.
    for (const ProfileCase& c : cases) {
        SCOPED_TRACE(c.text);
        m_out.Clear();
        KtPrinter printer;
        // A value set beforehand shows that a failed read empties the driver instead of leaving
        // the old one.
        printer.driver = "before";
        KtPrinterDevices::SetProfileOverride(std::string(c.text));
        EXPECT_EQ(printer.ReadDefault(), c.result);
        if (c.result) {
            EXPECT_EQ(printer.device, c.device);
            EXPECT_EQ(printer.driver, c.driver);
            EXPECT_EQ(printer.port, c.port);
            EXPECT_EQ(Messages("No printer settings found"), 0);
        } else {
            EXPECT_EQ(printer.driver, "");
            EXPECT_EQ(Messages("No printer settings found. Please add printer using Add Printer in control panel."), 1);
        }
    }
}

TEST_F(KtPrinterTest, LongProfileIsReadInto256BytesAndNamesCutAt259)
{
    // The port lies beyond the 255 bytes read: no printer.
    KtPrinterDevices::SetProfileOverride(std::string(250, 'd') + ",drv,FILE:");
    KtPrinter printer;
    // 250 letters, a comma, "drv" and the second comma make 255 bytes, so the part that is read
    // ends just before the port.
    EXPECT_EQ(printer.ReadDefault(), 0);
    KtPrinterDevices::SetProfileOverride(std::string(100, 'd') + ",drv,FILE:");
    // 100 + 10 = 110 bytes fit, and the long device name comes through whole.
    EXPECT_EQ(printer.ReadDefault(), 1);
    EXPECT_EQ(printer.device.size(), 100u);
}

TEST_F(KtPrinterTest, WithoutAnyOtherPrinterTheDefaultIsThePdfPrinter)
{
    EXPECT_EQ(KtPrinterDevices::ProfileDevice(), "Print to PDF,verdigo-pdf,FILE:");
    KtPrinter printer;
    ASSERT_EQ(printer.ReadDevice(), 1);
    EXPECT_EQ(printer.device, "Print to PDF");
    EXPECT_EQ(printer.port, "FILE:");
    // A US letter sheet, portrait, as the PDF printer's defaults are.
    EXPECT_EQ(printer.paperWidth, 2159);
    EXPECT_EQ(printer.paperLength, 2794);
    EXPECT_EQ(printer.orientation, 1);
    // The paper source bit is not among these: the PDF printer's defaults do not report one.
    EXPECT_EQ(printer.known, kPrinterKnowsOrientation | kPrinterKnowsPaperSize | kPrinterKnowsPaperExtent);
}

// ---- What the driver reports ------------------------------------------------------

TEST_F(KtPrinterTest, ReadDeviceCopiesTheReportedFieldsOnly)
{
    KtFakePrinterSetup s = KtFakeLetterSetup();
    // A count below 1 from the printer has to come out as 1 in the record.
    s.copies = -5;
    s.mode.orientation = 2;
    s.mode.paperSize = 9;
    s.mode.paperWidth = 2100;
    s.mode.paperLength = 2970;
    s.mode.defaultSource = 15;
    UseFake(s);
    const KtPrinter& p = KtThePrinter();
    EXPECT_EQ(p.device, "Fake Printer");
    EXPECT_EQ(p.driver, "fakedrv");
    EXPECT_EQ(p.port, "LPT1:");
    EXPECT_EQ(p.copies, 1);
    EXPECT_EQ(p.orientation, 2);
    EXPECT_EQ(p.paperSize, 9);
    EXPECT_EQ(p.paperWidth, 2100);
    EXPECT_EQ(p.paperLength, 2970);
    EXPECT_EQ(p.paperSource, 15);
    // Orientation, paper size, paper extent and paper source are all reported here, which fills
    // the four low bits.
    EXPECT_EQ(p.known, 0xFu);
}

// The first five members shape the fake printer; the rest is what the record must hold after
// ReadDevice.
struct ExtentCase {
    uint32_t fields;
    bool infoFails;
    int physicalWidth, physicalHeight, ppi;
    int width, length, orientation;
    uint32_t known;
};

TEST_F(KtPrinterTest, PaperWithoutWidthAndLengthComesFromTheInformationContext)
{
    const ExtentCase cases[] = {
        // 2550 / 300 in = 8.5 in = 2159 tenths of a millimetre; 3300 / 300 = 11 in = 2794.
        {kDmPaperSize, false, 2550, 3300, 300, 2159, 2794, 1, kPrinterKnowsPaperSize},
        // 2480 / 300 in x 254 = 2099.73 is cut to 2099; 3508 / 300 x 254 = 2970.11 to 2970.
        {kDmPaperSize, false, 2480, 3508, 300, 2099, 2970, 1, kPrinterKnowsPaperSize},
        // Wider than long: landscape.
        {kDmPaperSize, false, 3300, 2550, 300, 2794, 2159, 2, kPrinterKnowsPaperSize},
        // Only the width reported: both from the context.
        {kDmPaperSize | kDmPaperWidth, false, 2550, 3300, 300, 2159, 2794, 1, kPrinterKnowsPaperSize},
        // No context: a US letter sheet.
        {0, true, 0, 0, 0, 2159, 2794, 1, 0},
        // A context reporting no resolution: a US letter sheet.
        {0, false, 2550, 3300, 0, 2159, 2794, 1, 0},
    };
    for (const ExtentCase& c : cases) {
        SCOPED_TRACE(c.physicalWidth);
        // Every round adds a printer of the same name, so the one from the round before has to go
        // first.
        KtPrinterDevices::Clear();
        KtFakePrinterSetup s = KtFakeLetterSetup();
        s.mode.fields = c.fields;
        // A tenth of a millimetre is no real paper: if the reader trusted these values where the
        // driver does not report both, the expectations below would fail.
        s.mode.paperWidth = 1;
        s.mode.paperLength = 1;
        s.infoFails = c.infoFails;
        // The size is taken here as reported, without the 2 pixels that CAD_PrintGetValues adds;
        // 2552 / 300 x 254 would give 2160 instead of 2159.
        s.caps.physicalWidth = c.physicalWidth;
        s.caps.physicalHeight = c.physicalHeight;
        s.caps.ppiX = s.caps.ppiY = c.ppi;
        UseFake(s);
        const KtPrinter& p = KtThePrinter();
        EXPECT_EQ(p.paperWidth, c.width);
        EXPECT_EQ(p.paperLength, c.length);
        EXPECT_EQ(p.orientation, c.orientation);
        // Extent and orientation worked out from the context are not marked as known; the bits
        // tell only what the driver itself reported.
        EXPECT_EQ(p.known, c.known);
    }
}

TEST_F(KtPrinterTest, NoDevModeGivesNoFieldsAndThePageOfTheContext)
{
    KtFakePrinterSetup s = KtFakeLetterSetup();
    // The setup's mode still holds paper size 1 and orientation 1, but the record must not see
    // them once DefaultDevMode fails. The page measured from the context is wider than long, hence
    // orientation 2.
    s.openFails = true;
    s.caps.physicalWidth = 3300;
    s.caps.physicalHeight = 2550;
    UseFake(s);
    const KtPrinter& p = KtThePrinter();
    EXPECT_EQ(p.known, 0u);
    EXPECT_EQ(p.paperSize, 0);
    EXPECT_EQ(p.paperWidth, 2794);
    EXPECT_EQ(p.paperLength, 2159);
    EXPECT_EQ(p.orientation, 2);
}

// ---- DEVNAMES -----------------------------------------------------------------------

TEST_F(KtPrinterTest, DevNamesBlockHasTheWindowSystemLayout)
{
    KtPrinter p;
    p.driver = "winspool";
    p.device = "HP";
    p.port = "LPT1:";
    const std::vector<uint8_t> block = p.GetDevNames();
    // Offsets 8, 8 + 9 = 17, 17 + 3 = 20, the default flag 0, then the names.
    const std::vector<uint8_t> expected = {8, 0, 17, 0, 20, 0, 0, 0, 'w', 'i', 'n', 's', 'p', 'o', 'o', 'l', 0,
        'H', 'P', 0, 'L', 'P', 'T', '1', ':', 0};
    EXPECT_EQ(block, expected);
    // The 11 is the 8 bytes of offsets and flag plus one terminator for each of the three names,
    // 26 bytes in all.
    EXPECT_EQ(block.size(), 8u + 2u + 5u + 11u);

    // Reading the block into an empty record proves that both directions agree on the layout.
    KtPrinter back;
    EXPECT_EQ(back.SetDevNames(block), 1);
    EXPECT_EQ(back.driver, "winspool");
    EXPECT_EQ(back.device, "HP");
    EXPECT_EQ(back.port, "LPT1:");
}

TEST_F(KtPrinterTest, BrokenDevNamesBlocksAreRefused)
{
    const std::vector<std::vector<uint8_t>> blocks = {
        {},
        {8, 0, 9, 0},
        {8, 0, 200, 0, 10, 0, 0, 0, 'a', 0, 'b', 0},       // an offset beyond the block
        {8, 0, 10, 0, 12, 0, 0, 0, 'a', 0, 'b', 0, 'c'},   // the port without its terminator
        {2, 0, 10, 0, 11, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0}, // an offset inside the offsets
    };
    // The first two blocks are too short for the 8 bytes that come before the names; the others
    // are long enough but hold an offset or a name that does not fit.
    for (const auto& block : blocks) {
        KtPrinter p;
        p.driver = "kept";
        EXPECT_EQ(p.SetDevNames(block), 0);
        // A refused block must leave the record whole: no name may be copied before all three are
        // checked.
        EXPECT_EQ(p.driver, "kept");
    }
    // Names of 300 bytes come back cut at 259.
    KtPrinter p;
    p.driver = std::string(300, 'x');
    p.device = "d";
    p.port = "p";
    KtPrinter back;
    // An overlong name is shortened, not refused, so the result is 1.
    EXPECT_EQ(back.SetDevNames(p.GetDevNames()), 1);
    EXPECT_EQ(back.driver.size(), 259u);
}

// ---- A drawing's printer values ------------------------------------------------------

TEST_F(KtPrinterTest, ValuesOfALetterPageWithQuarterInchBorders)
{
    UseFake();
    auto dwg = NewDrawing();
    ASSERT_EQ(CAD_PrintGetValues(*dwg, 0, 1), 1);
    const KtDwgPrintValues& pv = dwg->PrintValues();
    // The fake reports 2548 pixels and an offset of 74; the page is read as 2548 + 2 = 2550 and
    // the offset as 74 + 1 = 75, while the printable size stays as reported.
    EXPECT_EQ(pv.pageSize[0], 2550);
    EXPECT_EQ(pv.pageSize[1], 3300);
    EXPECT_EQ(pv.printableOffset[0], 75);
    EXPECT_EQ(pv.printableOffset[1], 75);
    EXPECT_EQ(pv.printableSize[0], 2400);
    EXPECT_EQ(pv.printableSize[1], 3150);
    EXPECT_EQ(pv.pixelsPerInch[0], 300);
    EXPECT_EQ(pv.scalingFactor[0], 1);
    EXPECT_EQ(pv.colourBits, 24);
    // The far borders are what remains: 2550 - 75 - 2400 = 75 across and 3300 - 75 - 3150 = 75
    // down. At 300 pixels an inch all four are 0.25 inch.
    for (int side = 0; side < 4; ++side)
        EXPECT_DOUBLE_EQ(pv.unprintable[side], 0.25) << side;
    // Flag 0 keeps the context for a job; flag 1 releases it.
    EXPECT_TRUE(pv.context != nullptr);
    ASSERT_EQ(CAD_PrintGetValues(*dwg, kPrintValuesRelease, 1), 1);
    EXPECT_TRUE(dwg->PrintValues().context == nullptr);
}

TEST_F(KtPrinterTest, ExtraMarginsAreTheSheetMarginsBeyondTheBorder)
{
    UseFake();
    auto dwg = NewDrawing();
    // The sheet and the page are both wide enough for the largest row, which needs 1 + 2 + 1 = 4
    // inches across, so no margin is cleared for lack of room.
    dwg->Variables().SheetSize = KtGePoint2d(17, 11);
    struct Case {
        double left, bottom, right, top;
        double extra[4];
    };
    // The extras stand in the order left, bottom, right, top. In the third row 1 - 0.25 = 0.75,
    // 0.5 - 0.25 = 0.25, 2 - 0.25 = 1.75 and 0.25 - 0.25 = 0. A margin smaller than the border, or
    // negative, gives 0 and never a negative extra.
    const Case cases[] = {
        {0.2, 0, 0, 0, {0, 0, 0, 0}},
        {1.0, 0, 0, 0, {0.75, 0, 0, 0}},
        {1.0, 0.5, 2.0, 0.25, {0.75, 0.25, 1.75, 0}},
        {1e-7, 0, 0, 0, {0, 0, 0, 0}},
        {-1.0, 0, 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The box is used as a holder of four widths, not as an area: its minimum is the left and
        // bottom margin, its maximum the right and top one.
        dwg->Variables().SheetMargin = KtGeBox3d(c.left, c.bottom, 0, c.right, c.top, 0);
        ASSERT_EQ(CAD_PrintGetValues(*dwg, kPrintValuesRelease, 1), 1);
        for (int side = 0; side < 4; ++side)
            EXPECT_NEAR(dwg->PrintValues().extraMargins[side], c.extra[side], 1e-12) << c.left << " side " << side;
    }
}

TEST_F(KtPrinterTest, MarginsThatLeaveNoInchAreCleared)
{
    UseFake();
    auto dwg = NewDrawing();
    struct Case {
        double sheetW, sheetH;
        double left, right, bottom, top;
        int kept;
    };
    // The page is 8.5 x 11 inches with 0.25-inch borders. Needed across:
    // left + right margins (each at least the border) + 1 inch.
    const Case cases[] = {
        {17, 11, 3, 3, 0, 0, 1},     // 3 + 3 + 1 = 7 <= 8.5
        {17, 11, 4, 4, 0, 0, 0},     // 4 + 4 + 1 = 9 > 8.5
        {17, 11, 0, 0, 4, 5.5, 1},   // 4 + 5.5 + 1 = 10.5 <= 11
        {17, 11, 0, 0, 5, 5.5, 0},   // 11.5 > 11
        {5, 11, 2, 2, 0, 0, 1},      // 5 >= 2 + 2 + 1 on the sheet
        {4.9, 11, 2, 2, 0, 0, 0},    // 4.9 < 5 on the sheet
        {17, 11, 3.75, 3.75, 0, 0, 1}, // 8.5 exactly
    };
    // Both the page and the sheet must have the room, and an exact fit passes: 3.75 + 3.75 + 1 is
    // just the page's 8.5 inches. On a sheet of 4.9 inches, 2 + 2 + 1 = 5 is too much although the
    // page would take it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left + c.sheetW);
        dwg->Variables().SheetSize = KtGePoint2d(c.sheetW, c.sheetH);
        dwg->Variables().SheetMargin = KtGeBox3d(c.left, c.bottom, 0, c.right, c.top, 0);
        // With kPrintValuesNoFit the margins come through unjudged. Were they cleared already
        // here, the check below would find nothing wrong and return 1 for the rows that must give
        // 0.
        ASSERT_EQ(CAD_PrintGetValues(*dwg, kPrintValuesRelease | kPrintValuesNoFit, 1), 1);
        EXPECT_EQ(CAD_PrintCheckMargins(*dwg), c.kept);
        const KtGeBox3d m = dwg->Variables().SheetMargin;
        if (c.kept) {
            EXPECT_EQ(m.Min().x, c.left);
            EXPECT_EQ(m.Max().y, c.top);
        } else {
            EXPECT_EQ(m.Min().x, 0);
            EXPECT_EQ(m.Max().x, 0);
            // The extras are derived from the margins, so the check has to clear them as well,
            // without another CAD_PrintGetValues.
            for (double extra : dwg->PrintValues().extraMargins)
                EXPECT_EQ(extra, 0);
        }
    }
}

TEST_F(KtPrinterTest, WithoutAPrinterTheFallbackPageIsTenByTenInchesSilently)
{
    KtPrinterDevices::SetProfileOverride(std::string("broken"));
    KtThePrinter().ReadDevice();
    // Reading the broken profile reports that there is no printer. That message is dropped, so the
    // last expectation covers only the new drawing and its values.
    m_out.Clear();
    auto dwg = NewDrawing();
    // Values other than 0 show that the fallback resets the paper size and source.
    dwg->Variables().PageSize = 9;
    dwg->Variables().PageSource = 4;
    EXPECT_EQ(CAD_PrintGetValues(*dwg, 0, 1), 0);
    const KtDwgPrintValues& pv = dwg->PrintValues();
    // 3000 / 300 = 10 inches. Half an inch, 150 pixels, is lost on each side, which leaves 3000 -
    // 2 x 150 = 2700 to print on.
    EXPECT_EQ(pv.pageSize[0], 3000);
    EXPECT_EQ(pv.pageSize[1], 3000);
    EXPECT_EQ(pv.printableOffset[0], 150);
    EXPECT_EQ(pv.printableSize[1], 2700);
    EXPECT_EQ(pv.pixelsPerInch[1], 300);
    for (double m : pv.unprintable)
        EXPECT_EQ(m, 0.5);
    EXPECT_EQ(dwg->Variables().SheetOrient, 2);
    EXPECT_EQ(dwg->Variables().PageOrient, 2);
    EXPECT_EQ(dwg->Variables().PageSize, 0);
    EXPECT_EQ(dwg->Variables().PageSource, 0);
    // The fallback writes to the global record too, not just to the drawing.
    EXPECT_EQ(KtThePrinter().orientation, 2);
    EXPECT_TRUE(m_out.boxes.empty());
}

TEST_F(KtPrinterTest, ContextFailuresAndBadResolutionsTakeTheFallbackWithTheirMessage)
{
    struct Case {
        const char* what;
        int physicalW, offsetX, horzRes, ppi;
        bool contextFails;
        const char* message;
    };
    // A printable area of 2600 pixels cannot lie on a page read as 2550. The last row's width is
    // the largest 32-bit int, to which the usual 2 pixels cannot be added without overflow.
    const Case cases[] = {
        {"no context", 2548, 74, 2400, 300, true, "Unable to create printer device context."},
        {"ppi 0", 2548, 74, 2400, 0, false, "Invalid Pixels Per Inch reported by printer"},
        {"a 0 x 0 page", 0, 0, 0, 300, false, "Unable to create printer device context."},
        {"printable beyond the page", 2548, 74, 2600, 300, false, "Unable to create printer device context."},
        {"negative offset", 2548, -5, 2400, 300, false, "Unable to create printer device context."},
        {"a page of 2^31 - 1 pixels", 2147483647, 74, 2400, 300, false, "Unable to create printer device context."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KtPrinterDevices::Clear();
        KtFakePrinterSetup s = KtFakeLetterSetup();
        // Only the horizontal measures vary; the vertical ones stay those of the letter page, so
        // one bad axis is enough for the fallback.
        s.caps.physicalWidth = c.physicalW;
        s.caps.offsetX = c.offsetX;
        s.caps.horzRes = c.horzRes;
        s.caps.ppiX = c.ppi;
        s.contextFails = c.contextFails;
        UseFake(s);
        m_out.Clear();
        auto dwg = NewDrawing();
        // A new drawing reads the printer itself and can raise the same message, so the output is
        // cleared again to count only the call below.
        m_out.Clear();
        EXPECT_EQ(CAD_PrintGetValues(*dwg, 0, 1), 0);
        EXPECT_EQ(Boxes(c.message), 1);
        EXPECT_EQ(m_out.boxes.size(), 1u);
        EXPECT_EQ(dwg->PrintValues().pageSize[0], 3000);
        EXPECT_EQ(dwg->PrintValues().pixelsPerInch[0], 300);
        // In all but the first row a context was made before its numbers were refused; it must not
        // stay with the drawing.
        EXPECT_TRUE(dwg->PrintValues().context == nullptr);
    }
}

TEST_F(KtPrinterTest, TheDrawingsPageVariablesReachTheDriverOnlyWhereItReportsThem)
{
    auto fake = UseFake();
    auto dwg = NewDrawing();
    KtVar& v = dwg->Variables();
    struct Case {
        int orient, size, width, length, source, copies;
        // When set, the colour asked for is monochrome whatever the driver's default is.
        bool allBlack;
        // What the driver was asked for.
        uint32_t touched;
        int wantSize, wantWidth, wantLength, wantCopies, wantColor;
    };
    // A named paper is sent without width and length; only kPaperUser sends them. An orientation,
    // size or source of 0 and a single copy leave the driver's default alone, as in the last row,
    // where paper 1 of 2159 x 2794 remains.
    const Case cases[] = {
        {2, 9, 1000, 2000, 0, 1, false, kDmOrientation | kDmPaperSize | kDmTTOption, 9, 2159, 2794, 1, kDmColorColor},
        {0, kPaperUser, 1000, 2000, 3, 4, false,
            kDmPaperSize | kDmPaperWidth | kDmPaperLength | kDmDefaultSource | kDmCopies | kDmTTOption, kPaperUser, 1000,
            2000, 4, kDmColorColor},
        {0, 0, 1000, 2000, 0, 1, true, kDmColor | kDmTTOption, 1, 2159, 2794, 1, kDmColorMonochrome},
    };
    for (const Case& c : cases) {
        fake->merged.clear();
        // The settings kept from the last round are dropped, so this round starts from the
        // driver's defaults.
        dwg->PrintValues().devMode.reset();
        v.PageOrient = c.orient;
        v.PageSize = c.size;
        v.PageWidth = c.width;
        v.PageLength = c.length;
        v.PageSource = c.source;
        KtIni::SetBool(kPrintAllBlack, c.allBlack);
        std::shared_ptr<KtDevMode> mode;
        ASSERT_EQ(CAD_PrintGetDevMode(*dwg, &mode, c.copies), 1);
        ASSERT_EQ(fake->merged.size(), 1u);
        // The fake stores its copy before it changes the mode, so this is the request as the
        // driver received it.
        const KtDevMode& asked = fake->merged[0];
        EXPECT_EQ(asked.touched, c.touched);
        EXPECT_EQ(asked.paperSize, c.wantSize);
        EXPECT_EQ(asked.paperWidth, c.wantWidth);
        EXPECT_EQ(asked.paperLength, c.wantLength);
        EXPECT_EQ(asked.copies, c.wantCopies);
        EXPECT_EQ(asked.color, c.wantColor);
        EXPECT_EQ(asked.ttOption, kDmTTDownload);
        // The caller and the drawing share one object; these pointers are compared, not the
        // settings.
        EXPECT_EQ(mode, dwg->PrintValues().devMode);
    }
    // This setting outlives the loop and would turn the request below monochrome where colour is
    // reported.
    KtIni::SetBool(kPrintAllBlack, false);
    // A field the driver does not report is never asked for.
    fake->s.mode.fields = kDmPaperSize;
    fake->merged.clear();
    dwg->PrintValues().devMode.reset();
    v.PageOrient = 2;
    v.PageSize = 5;
    // The caller may pass no place for the result; the drawing keeps the settings all the same.
    // The three copies are not asked for, since copies are not among the reported fields.
    ASSERT_EQ(CAD_PrintGetDevMode(*dwg, nullptr, 3), 1);
    EXPECT_EQ(fake->merged.at(0).touched, kDmPaperSize);
    // The drawing wants 2, but the driver's own orientation stays in the request.
    EXPECT_EQ(fake->merged.at(0).orientation, 1);
}

TEST_F(KtPrinterTest, ARefusedDevModeIsNotKept)
{
    KtFakePrinterSetup s = KtFakeLetterSetup();
    s.mergeFails = true;
    UseFake(s);
    auto dwg = NewDrawing();
    std::shared_ptr<KtDevMode> mode;
    // The merge is tried and refused, and neither the drawing nor the caller may be left with
    // settings the driver did not accept.
    EXPECT_EQ(CAD_PrintGetDevMode(*dwg, &mode, 1), 0);
    EXPECT_TRUE(dwg->PrintValues().devMode == nullptr);
    EXPECT_TRUE(mode == nullptr);
}

// ---- The sheet that follows the printer ------------------------------------------------

TEST_F(KtPrinterTest, UpdatePrinterValuesSizesASheetOfPrinterPagesOrPages)
{
    UseFake();
    auto dwg = NewDrawing();
    KtVar& v = dwg->Variables();
    // Half a paper inch to a drawing unit: the 8.5 x 11 inch page covers 8.5 / 0.5 = 17 by 11 /
    // 0.5 = 22 units.
    v.DrawingScale = 0.5;
    v.SheetOrigin = KtGePoint2d(0, 0);

    v.SheetSizingMethod = kSheetSizingPrinterPage;
    v.SheetSize = KtGePoint2d(1, 1);
    dwg->UpdatePrinterValues();
    EXPECT_DOUBLE_EQ(v.SheetSize.x, 8.5);
    EXPECT_DOUBLE_EQ(v.SheetSize.y, 11);
    EXPECT_DOUBLE_EQ(v.DrawingSheet.Max().x, 17);
    EXPECT_DOUBLE_EQ(v.DrawingSheet.Max().y, 22);

    // 2 x 3 pages of 8.5 x 11 inches with 0.25-inch borders:
    // 2 x 8.5 - 1 x 0.5 = 16.5 by 3 x 11 - 2 x 0.5 = 32.
    v.SheetSizingMethod = kSheetSizingPages;
    // Neighbouring pages overlap by the two borders that meet at a seam, 0.25 + 0.25 = 0.5 inch,
    // so each seam costs half an inch of sheet.
    v.SheetPages = CPoint(2, 3);
    dwg->UpdatePrinterValues();
    EXPECT_DOUBLE_EQ(v.SheetSize.x, 16.5);
    EXPECT_DOUBLE_EQ(v.SheetSize.y, 32);
    EXPECT_DOUBLE_EQ(v.DrawingSheet.Max().x, 33);

    // Pages that are no count leave the size.
    v.SheetPages = CPoint(0, 3);
    dwg->UpdatePrinterValues();
    // One bad count is enough: with 0 pages across, the size from the 2 x 3 pages stays.
    EXPECT_DOUBLE_EQ(v.SheetSize.x, 16.5);

    // A standard sheet keeps its size.
    v.SheetSizingMethod = kSheetSizingStandard;
    // This differs from the printer's 8.5 x 11, so an update that overwrote it would show.
    v.SheetSize = KtGePoint2d(17, 11);
    dwg->UpdatePrinterValues();
    EXPECT_DOUBLE_EQ(v.SheetSize.x, 17);
}

// ---- The sheet box, the paper sizes ------------------------------------------------------

TEST_F(KtPrinterTest, SheetBoxFromSizeScaleAndOrigin)
{
    auto dwg = NewDrawing();
    KtVar& v = dwg->Variables();
    v.SheetSize = KtGePoint2d(17, 11);
    v.DrawingScale = 0.25;
    v.SheetOrigin = KtGePoint2d(10, 4);
    EXPECT_EQ(CAD_UpdateSheetView(*dwg), 1);
    // The origin is taken off both corners: 17 / 0.25 - 10 = 58 and 11 / 0.25 - 4 = 40, with the
    // lower corner at -10, -4.
    EXPECT_EQ(v.DrawingSheet, KtGeBox3d(-10, -4, 0, 58, 40, 0));

    // The last value is above zero, but 17 / 1e-320 is beyond the range of a double, so testing
    // the sign of the scale is not enough.
    const double bad[] = {0, -1, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e-320};
    for (double scale : bad) {
        v.DrawingScale = scale;
        EXPECT_EQ(CAD_UpdateSheetView(*dwg), 0) << scale;
        // A refused scale leaves the last good box in place.
        EXPECT_EQ(v.DrawingSheet, KtGeBox3d(-10, -4, 0, 58, 40, 0)) << scale;
    }
    v.DrawingScale = 1;
    v.SheetSize = KtGePoint2d(std::numeric_limits<double>::quiet_NaN(), 1e300);
    EXPECT_EQ(CAD_UpdateSheetView(*dwg), 0);
}

TEST(KtPaperSizeFind, RowsAndOrientations)
{
    struct Case {
        double x, y;
        int32_t row;
        int orientation;
    };
    // A row is found for sizes a little off, here up to 0.24 inch, and with the sides either way
    // round. Orientation 2 means wider than tall. It is set even when no row fits, and a width
    // that is not a number gives 2.
    const Case cases[] = {
        {8.4, 11.1, 0, 1},
        {11, 8.5, 0, 2},
        {297 / 25.4, 210 / 25.4, 13, 2},
        {210 / 25.4, 297 / 25.4, 13, 1},
        {17.24, 10.76, 3, 2},
        {5, 7, kPaperSizeNone, 1},
        {7, 5, kPaperSizeNone, 2},
        {48, 36, 11, 2},
        {std::numeric_limits<double>::quiet_NaN(), 11, kPaperSizeNone, 2},
    };
    for (const Case& c : cases) {
        // 0 is neither orientation, so a call that left it unset would fail.
        int orientation = 0;
        EXPECT_EQ(CAD_PaperSizeFind(KtGePoint2d(c.x, c.y), &orientation), c.row) << c.x << " x " << c.y;
        EXPECT_EQ(orientation, c.orientation) << c.x << " x " << c.y;
    }
}

// ---- The default sheet of a new drawing ---------------------------------------------------

TEST_F(KtPrinterTest, ANewDrawingTakesThePrintersPage)
{
    UseFake();
    // Through the drawing's own creation, as every program makes drawings.
    auto dwg = NewDrawing();
    const KtVar& v = dwg->Variables();
    EXPECT_DOUBLE_EQ(v.SheetSize.x, 8.5);
    EXPECT_DOUBLE_EQ(v.SheetSize.y, 11);
    EXPECT_EQ(v.SheetSizingMethod, kSheetSizingPrinterPage);
    EXPECT_EQ(v.SheetOrient, 1);
    EXPECT_EQ(v.PrintView, -2);
    EXPECT_EQ(v.PrintSizingMethod, 1);
    EXPECT_EQ(v.DrawingScale, 1);
    EXPECT_EQ(v.SheetPages.x, 1);
    // With a scale of 1 and the origin at 0, the box is the sheet size itself.
    EXPECT_EQ(v.DrawingSheet, KtGeBox3d(0, 0, 0, 8.5, 11, 0));
    EXPECT_EQ(v.DrawingExtents, v.DrawingSheet);
}

TEST_F(KtPrinterTest, ANamedPaperGivesItsSizeWhateverThePrintersPage)
{
    UseFake();
    auto dwg = NewDrawing();
    KtVar& v = dwg->Variables();
    EXPECT_EQ(CAD_SheetSetDefaults(*dwg, "ANSI B: 11x17 in. (279x432 mm)"), 1);
    // The name puts 11 first, but the sheet is laid wide, 17 x 11, which is why both orientations
    // are 2.
    EXPECT_EQ(v.SheetSize, KtGePoint2d(17, 11));
    EXPECT_EQ(v.SheetSizingMethod, kSheetSizingStandard);
    EXPECT_EQ(v.SheetOrient, 2);
    EXPECT_EQ(v.PageOrient, 2);
    EXPECT_EQ(v.DrawingSheet, KtGeBox3d(0, 0, 0, 17, 11, 0));

    // Names are matched without regard to case.
    EXPECT_EQ(CAD_SheetSetDefaults(*dwg, "ansi b: 11X17 IN. (279X432 MM)"), 1);
    EXPECT_EQ(v.SheetSize, KtGePoint2d(17, 11));

    // A keyword is no name: the printer's page.
    for (const std::string& name : {std::string("ansib"), std::string(10000, 'a'), std::string("\xff\xfe\x80")}) {
        // An unknown name, however long or whatever bytes it holds, is no failure. It also has to
        // undo the standard sheet set above, so size and sizing method both change back.
        EXPECT_EQ(CAD_SheetSetDefaults(*dwg, name.c_str()), 1);
        EXPECT_DOUBLE_EQ(v.SheetSize.x, 8.5);
        EXPECT_EQ(v.SheetSizingMethod, kSheetSizingPrinterPage);
    }
}

TEST_F(KtPrinterTest, ANewDrawingWithoutAPrinterGetsSeventeenByEleven)
{
    KtPrinterDevices::SetProfileOverride(std::string(""));
    KtThePrinter().ReadDevice();
    auto dwg = NewDrawing();
    KtVar& v = dwg->Variables();
    EXPECT_EQ(v.SheetSize, KtGePoint2d(17, 11));
    EXPECT_EQ(v.SheetSizingMethod, kSheetSizingStandard);
    EXPECT_EQ(v.SheetOrient, 2);
    EXPECT_EQ(v.PageOrient, 2);
    // The result 0 says that no printer page was found; the sheet is still filled in, with 17 x 11
    // as the default.
    EXPECT_EQ(CAD_SheetSetDefaults(*dwg, nullptr), 0);
    EXPECT_EQ(dwg->PrintValues().pageSize[0], 3000);
    EXPECT_EQ(v.DrawingSheet, KtGeBox3d(0, 0, 0, 17, 11, 0));
}

TEST_F(KtPrinterTest, TwoOriginPicksMoveTheOriginByTheirSum)
{
    auto dwg = NewDrawing();
    KtVar& v = dwg->Variables();
    v.SheetSize = KtGePoint2d(17, 11);
    v.DrawingScale = 1;
    v.SheetOrigin = KtGePoint2d(0, 0);
    CAD_SheetOriginAdd(*dwg, KtGePoint3d(1, 1, 0));
    CAD_SheetOriginAdd(*dwg, KtGePoint3d(1, 1, 0));
    EXPECT_EQ(v.SheetOrigin, KtGePoint2d(2, 2));
    // Adding to the origin also rebuilds the box, with no call of CAD_UpdateSheetView here: 17 - 2
    // = 15 and 11 - 2 = 9.
    EXPECT_EQ(v.DrawingSheet, KtGeBox3d(-2, -2, 0, 15, 9, 0));
}

// ---- Paper codes --------------------------------------------------------------------------

TEST(KtPaperCodes, WindowsCodesAndToolkitNames)
{
    EXPECT_EQ(KtPaperGtkName(1), "na_letter_8.5x11in");
    EXPECT_EQ(KtPaperGtkName(9), "iso_a4_210x297mm");
    EXPECT_EQ(KtPaperGtkName(8), "iso_a3_297x420mm");
    EXPECT_EQ(KtPaperGtkName(5), "na_legal_8.5x14in");
    // Codes outside the table, above or below, give an empty name.
    EXPECT_EQ(KtPaperGtkName(256), "");
    EXPECT_EQ(KtPaperGtkName(-1), "");
    EXPECT_EQ(KtPaperCodeFromGtkName("iso_a4_210x297mm"), 9);
    // The size at the end of a name may be left out, and case does not count.
    EXPECT_EQ(KtPaperCodeFromGtkName("ISO_A4"), 9);
    EXPECT_EQ(KtPaperCodeFromGtkName("na_letter"), 1);
    EXPECT_EQ(KtPaperCodeFromGtkName(""), 0);
    EXPECT_EQ(KtPaperCodeFromGtkName(std::string(10000, 'a')), 0);
    // Stray bytes after a known name spoil the match; a matching beginning is not enough.
    EXPECT_EQ(KtPaperCodeFromGtkName("iso_a4\xff\xfe"), 0);
    // The sizes are those of the papers' names: A4 210 x 297 mm, letter 8.5 x 11 in.
    EXPECT_EQ(KtPaperCodeFind(9)->width, 2100);
    EXPECT_EQ(KtPaperCodeFind(9)->length, 2970);
    // Sizes are in tenths of a millimetre, 254 to the inch: 8.5 x 254 = 2159, with the half added
    // so that the cut to a whole number rounds.
    EXPECT_EQ(KtPaperCodeFind(1)->width, int(8.5 * 254 + 0.5));
    EXPECT_EQ(KtPaperCodeFind(1)->length, 11 * 254);
}

} // namespace
