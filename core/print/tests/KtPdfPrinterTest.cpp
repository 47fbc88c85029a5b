// The PDF printer that is always there: its pages at the resolution that
// keeps them within the drawing target's limits, its papers, a job of two
// pages that qpdf and pdfinfo read, and a job dropped or refused leaving the
// old file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/print/KtPaperCodes.h"
#include "core/print/KtPrinterDevice.h"
#include "platform/PfDrawTarget.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfTestCommandOutput.h"
#include "tests/support/platform/PfTestFolder.h"

namespace {

// Runs the PDF printer as a program would and judges it by the files it leaves. A job goes from
// KtPrinterDevices::Find through DefaultDevMode or MergeDevMode to CreateContext, then StartDoc,
// StartPage and EndPage for each page, and EndDoc; AbortDoc in place of the last steps must leave
// the target untouched. Jobs write into a PfTestFolder made by the test itself, so a file count
// there sees only what that test put in it. ReadAll gives the file's bytes, or an empty string if
// it cannot be opened.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(KtPdfPrinter, TwoPagesOfLetterIntoAFileQpdfAccepts)
{
    PfTestFolder folder("verdigo-pdf");
    const std::string path = folder.String() + "/two pages.pdf";
    auto pdf = KtPrinterDevices::Find("print to pdf");
    ASSERT_TRUE(pdf);
    KtDevMode mode;
    ASSERT_TRUE(pdf->DefaultDevMode(mode));
    auto context = pdf->CreateContext(&mode, false);
    ASSERT_TRUE(context);
    const KtPrinterCaps caps = context->Caps();
    EXPECT_EQ(caps.ppiX, 600);
    EXPECT_EQ(caps.physicalWidth, 5100);
    EXPECT_EQ(caps.physicalHeight, 6600);
    // An empty path is refused, and the same context must still take a proper StartDoc afterwards.
    EXPECT_FALSE(context->StartDoc("job", ""));
    ASSERT_TRUE(context->StartDoc("job", path));
    for (int page = 0; page < 2; ++page) {
        PfDrawTarget* target = context->StartPage();
        ASSERT_TRUE(target);
        target->SetPen(PfDrawTarget::kSolid, 6, 0);
        target->MoveTo(600, 600);
        target->LineTo(4500, 600);
        ASSERT_TRUE(context->EndPage());
    }
    ASSERT_TRUE(context->EndDoc());
    // The file name holds a space, so the shell needs the quotes to see one argument.
    const std::string quoted = "'" + path + "'";
    EXPECT_NE(PfTestCommandOutput("qpdf --check " + quoted + " 2>&1").find("No syntax or stream encoding errors"),
        std::string::npos);
    const std::string info = PfTestCommandOutput("pdfinfo " + quoted + " 2>&1");
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    // Points are 1/72 inch: 8.5 x 72 = 612 and 11 x 72 = 792, whatever the pixel resolution.
    EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;
}

TEST(KtPdfPrinter, AnAbortedJobLeavesTheOldFile)
{
    PfTestFolder folder("verdigo-pdf");
    const std::string path = folder.String() + "/old.pdf";
    {
        std::ofstream out(path, std::ios::binary);
        out << "old content";
    }
    auto pdf = KtPrinterDevices::Find(KtPrinterDevices::kPdfName);
    auto context = pdf->CreateContext(nullptr, false);
    ASSERT_TRUE(context->StartDoc("job", path));
    ASSERT_TRUE(context->StartPage());
    // The page is still open here; the drop has to work without EndPage.
    context->AbortDoc();
    EXPECT_EQ(ReadAll(path), "old content");
    // Each regular file adds 1, so a temporary file left behind by the dropped job would make this
    // 2.
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.Path()))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1u);
    // A job into a folder that is not there fails at its start.
    EXPECT_FALSE(context->StartDoc("job", folder.String() + "/no/such/folder.pdf"));
    EXPECT_FALSE(context->ErrorText().empty());
}

TEST(KtPdfPrinter, PaperSizesAndTheResolutionThatKeepsPagesWithinLimits)
{
    auto pdf = KtPrinterDevices::Find(KtPrinterDevices::kPdfName);
    struct Case {
        int code, width, length, orientation;
        bool merged;
        int ppi, pixelsW, pixelsH;
    };
    // The refused rows are a custom paper whose width is never set, one a tenth of a millimetre
    // over 200 inches (50800 / 254 = 200), an unknown code and an orientation other than 1 or 2.
    const Case cases[] = {
        {9, 0, 0, 1, true, 600, 4961, 7016},         // A4: 210 / 25.4 x 600 = 4960.6
        {9, 0, 0, 2, true, 600, 7016, 4961},
        {kPaperUser, 50800, 50800, 1, true, 163, 32600, 32600}, // 200 inches: 32765 / 200 = 163.8
        {kPaperUser, 0, 2794, 1, false, 0, 0, 0},
        {kPaperUser, 50801, 2794, 1, false, 0, 0, 0},
        {12345, 0, 0, 1, false, 0, 0, 0},
        {9, 0, 0, 3, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code * 10 + c.orientation);
        KtDevMode mode;
        ASSERT_TRUE(pdf->DefaultDevMode(mode));
        mode.Set(kDmPaperSize, c.code);
        mode.Set(kDmOrientation, c.orientation);
        if (c.width)
            mode.Set(kDmPaperWidth, c.width);
        if (c.length)
            mode.Set(kDmPaperLength, c.length);
        ASSERT_EQ(pdf->MergeDevMode(mode), c.merged);
        if (!c.merged)
            continue;
        auto context = pdf->CreateContext(&mode, true);
        ASSERT_TRUE(context);
        EXPECT_EQ(context->Caps().ppiX, c.ppi);
        EXPECT_EQ(context->Caps().physicalWidth, c.pixelsW);
        EXPECT_EQ(context->Caps().physicalHeight, c.pixelsH);
        // A context made for information only gives its measures but must not start a job, so no
        // file is written at this path.
        EXPECT_FALSE(context->StartDoc("info", "/tmp/never.pdf"));
    }
}

} // namespace
