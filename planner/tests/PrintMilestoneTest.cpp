// A plan printed to PDF in the planner as a designer prints it, through real
// input only. The test writes a native drawing at 1/4 inch to the foot
// (1/48) on a portrait letter sheet with its origin moved into the sheet and
// margins of its own, holding lines at known places, two of them running
// into the margins. File > Open and the typed name, Ctrl+P, the Print dialog
// on the PDF printer, Return for OK and a file name typed into "Print File":
// qpdf finds the file sound and of one page, and on the page pdftoppm renders
// at 100 pixels an inch each line lies within 2 pixels of where the scale,
// the sheet and the margins put it, the lines running into the margins cut
// at the margins' edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbLine.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/platform/PfTestCommandOutput.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

// The font cache the toolkit fills for the screenshots is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace vozuruz_tests;
using namespace std::chrono_literals;

// 1/4 inch of paper for a foot of world: inches of paper per world inch.
constexpr double kScale = 0.25 / 12;
// The sheet: US letter upright, in inches of paper; where the world origin
// lies from the sheet's lower-left corner, in world inches; the margins in
// inches of paper (left, bottom, right, top).
constexpr double kSheetW = 8.5, kSheetH = 11;
constexpr double kOriginX = 60, kOriginY = 48;
constexpr double kMarginLeft = 0.5, kMarginBottom = 0.5, kMarginRight = 0.75, kMarginTop = 0.6;
// The resolution the page is rendered at.
constexpr int kPpi = 100;

struct Segment {
    Point a, b;
};

// The lines of the drawing, in world inches. The last two run beyond the
// sheet's right edge and below its bottom edge, into the margins.
const Segment kLines[] = {
    { { 0, 0 }, { 0, 240 } },        // up from the world origin
    { { 48, 120 }, { 240, 120 } },   // across
    { { 96, 288 }, { 192, 384 } },   // slanting
    { { 0, 360 }, { 400, 360 } },    // across into the right margin and past the sheet
    { { 240, -44 }, { 240, 96 } },   // up out of the bottom margin
};

// Where a world point lands on the page, in inches from the page's top-left
// corner. The print area of the page view is the sheet less the margins; the
// page's printable area starts at the print area less the margins, that is
// at the sheet's corner, so on a page as large as the sheet a world point
// lies at its distance from the sheet's lower-left corner times the scale.
struct Paper {
    double x = 0, y = 0;
};
Paper OnPage(Point w)
{
    const double sheetMinX = -kOriginX, sheetMinY = -kOriginY;
    return { (w.x - sheetMinX) * kScale, kSheetH - (w.y - sheetMinY) * kScale };
}

// The part of a segment given in inches of the page that lies inside the
// margins (clipped on the two axes; the test's segments meet at most one
// edge).
bool ClipToMargins(Paper& a, Paper& b)
{
    const double left = kMarginLeft, right = kSheetW - kMarginRight;
    const double top = kMarginTop, bottom = kSheetH - kMarginBottom;
    auto clip = [](double p0, double p1, double lo, double hi, double& t0, double& t1) {
        const double d = p1 - p0;
        if (std::abs(d) < 1e-12)
            return p0 >= lo && p0 <= hi;
        double u0 = (lo - p0) / d, u1 = (hi - p0) / d;
        if (u0 > u1)
            std::swap(u0, u1);
        t0 = std::max(t0, u0);
        t1 = std::min(t1, u1);
        return t0 <= t1;
    };
    double t0 = 0, t1 = 1;
    if (!clip(a.x, b.x, left, right, t0, t1) || !clip(a.y, b.y, top, bottom, t0, t1))
        return false;
    const Paper a0 = a;
    a = { a0.x + t0 * (b.x - a0.x), a0.y + t0 * (b.y - a0.y) };
    b = { a0.x + t1 * (b.x - a0.x), a0.y + t1 * (b.y - a0.y) };
    return true;
}

bool IsInk(const PfRgba& c) { return c.r < 160 && c.g < 160 && c.b < 160; }

// Whether the page shows ink within reach pixels of the point (x, y), a
// position in pixels whose whole part names the pixel it lies in.
bool InkNear(const PfImage& page, double x, double y, int reach)
{
    const int cx = int(std::floor(x)), cy = int(std::floor(y));
    for (int yy = cy - reach; yy <= cy + reach; ++yy)
        for (int xx = cx - reach; xx <= cx + reach; ++xx)
            if (xx >= 0 && yy >= 0 && xx < page.Width() && yy < page.Height() && IsInk(page.Pixel(xx, yy)))
                return true;
    return false;
}

class VozuruzPrintMilestone : public VozuruzPlanner {
protected:
    VozuruzPrintMilestone() : VozuruzPlanner("vozuruz-print-milestone") {}

    std::filesystem::path Documents() const { return folder.Path() / "home" / "Documents"; }
    std::filesystem::path Drawing() const { return Documents() / "printplan.vdn"; }

    // The drawing of the test, written with the drawing library's writer.
    void WriteDrawing()
    {
        std::unique_ptr<KtDwg> dwg = NewDrawing();
        ASSERT_TRUE(dwg);
        KtVar& v = dwg->Variables();
        v.SheetSize = KtGePoint2d(kSheetW, kSheetH);
        v.SheetSizingMethod = 2; // a size of the drawing's own
        v.SheetOrient = 1;       // portrait
        v.PageOrient = 1;
        v.DrawingScale = kScale;
        v.SheetOrigin = KtGePoint2d(kOriginX, kOriginY);
        v.SheetMargin = KtGeBox3d(kMarginLeft, kMarginBottom, 0, kMarginRight, kMarginTop, 0);
        v.PrintView = -2;        // the sheet
        v.PrintSizingMethod = 1; // scaled
        v.DrawingSheet = KtGeBox3d(-kOriginX, -kOriginY, 0, kSheetW / kScale - kOriginX, kSheetH / kScale - kOriginY, 0);
        v.DrawingExtents = v.DrawingSheet;
        for (const Segment& s : kLines) {
            auto* line = new KtDbLine({ s.a.x, s.a.y, 0 }, { s.b.x, s.b.y, 0 });
            line->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        }
        std::filesystem::create_directories(Documents());
        const Bytes bytes = Save(*dwg);
        std::ofstream(Drawing(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // As the planner will read it.
        std::unique_ptr<KtDwg> back = NewDrawing();
        ASSERT_TRUE(Load(*back, bytes));
        EXPECT_DOUBLE_EQ(back->Variables().DrawingScale, kScale);
        EXPECT_EQ(Entities(*back).size(), std::size(kLines));
    }

    // File > Open and the typed name.
    void OpenTheDrawing()
    {
        ASSERT_TRUE(Keys({ "Alt+F", "o" })) << input.Error();
        const PfXWindow open = WaitForOpenBox();
        ASSERT_NE(open, 0u) << "no open box";
        ASSERT_TRUE(NameFieldTakesTheTyping(open)) << "the open box's name field does not take the typing";
        ASSERT_TRUE(input.Type(Drawing().filename().string()) && input.Key("Return")) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find("printplan") != std::string::npos; }, 30000))
            << "the drawing did not open: " << input.Title(main);
        ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();
        ASSERT_TRUE(StandsStill(main)) << "the opened drawing does not settle: " << input.Error();
        EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-print-plan-open.png")) << input.Error();
    }



    // The text tesseract reads in shot, scaled up 3 times.
    std::string Read(const PfImage& shot, const char* name)
    {
        const std::filesystem::path file = folder.Path() / (std::string(name) + ".png");
        std::vector<uint8_t> png;
        if (!PfEncodePng(shot, png))
            return {};
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        return PfTestCommandOutput("convert '" + file.string() + "' -resize 300% '" + file.string()
            + ".big.png' && tesseract '" + file.string() + ".big.png' stdout 2>/dev/null");
    }

    // The page file rendered, decoded; false when a tool failed.
    bool Render(const std::filesystem::path& pdf, PfImage& page)
    {
        const std::string stem = (folder.Path() / "page").string();
        const std::string out = PfTestCommandOutput("pdftoppm -r " + std::to_string(kPpi)
            + " -png -singlefile -aa no -aaVector no '" + pdf.string() + "' '" + stem + "' 2>&1 && echo rendered");
        if (out.find("rendered") == std::string::npos) {
            ADD_FAILURE() << "pdftoppm: " << out;
            return false;
        }
        std::ifstream file(stem + ".png", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (const char* kept = std::getenv("VERDIGO_TEST_OUTPUT"); kept && *kept)
            std::ofstream(std::filesystem::path(kept) / "vozuruz-printed-page.png", std::ios::binary) << bytes;
        return PfDecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), page) == PfCodecStatus::Ok;
    }
};

TEST_F(VozuruzPrintMilestone, APlanAtAQuarterInchToTheFootPrintsToPdfWithItsLinesWhereScaleSheetAndMarginsPutThem)
{
    ASSERT_NO_FATAL_FAILURE(WriteDrawing());
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_NO_FATAL_FAILURE(OpenTheDrawing());

    ASSERT_TRUE(Keys({ "Ctrl+p" })) << input.Error();
    const PfXWindow dialog = WaitForTitled("Print", 20000);
    ASSERT_NE(dialog, 0u) << "Ctrl+P shows no Print dialog";
    ASSERT_TRUE(input.Sync(dialog)) << input.Error();
    // Read once it has settled in its place.
    ASSERT_TRUE(input.WaitUncovered(dialog) && StillGeometry(dialog).width > 0 && StandsStill(dialog))
        << "the Print dialog does not settle: " << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(dialog, "vozuruz-print-dialog.png")) << input.Error();
    {
        // The dialog names the PDF printer, one page for the sheet at the
        // drawing's scale, and the scale as a paper and a world length.
        const std::string text = Read(input.Capture(dialog), "print-dialog");
        const std::string letters = Letters(text);
        EXPECT_NE(letters.find("printtopdf"), std::string::npos) << text;
        EXPECT_NE(letters.find("pagetiling1page"), std::string::npos) << text;
        // A quarter inch to the foot in the drawing's inches: 1" of paper
        // shows 48" of world.
        EXPECT_NE(letters.find("scale148"), std::string::npos) << text;
    }
    // OK, the dialog's default button, by Return.
    ASSERT_TRUE(input.Key("Return")) << input.Error();
    const PfXWindow chooser = WaitForTitled("Print File", 20000);
    ASSERT_NE(chooser, 0u) << "OK on the PDF printer asks for no file" << KeepShown("vozuruz-print-no-chooser");
    ASSERT_TRUE(input.Sync(chooser)) << input.Error();
    // Its field is clicked once the box has settled in its place.
    ASSERT_TRUE(input.WaitUncovered(chooser) && StillGeometry(chooser).width > 0 && StandsStill(chooser)
        && NameFieldTakesTheTyping(chooser)) << "the Print File box does not settle: " << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(chooser, "vozuruz-print-file.png")) << input.Error();
    // The name field, above the file type's list, proposes a name: a click
    // into it, Ctrl+A and the typed name in its place.
    {
        const PfXRect box = input.Geometry(chooser);
        ASSERT_TRUE(input.Click(chooser, box.width / 2, box.height * 70 / 100) && input.Sync(chooser)) << input.Error();
        ASSERT_TRUE(input.Key("Ctrl+a") && input.Type("printed-plan")) << input.Error();
        ASSERT_TRUE(StandsStill(chooser)) << "the Print File box does not settle after the typing: " << input.Error();
        EXPECT_TRUE(input.KeepScreenshot(chooser, "vozuruz-print-file-typed.png")) << input.Error();
        ASSERT_TRUE(input.Key("Return")) << input.Error();
    }
    std::filesystem::path pdf;
    ASSERT_TRUE(input.WaitFor([&] {
        pdf = SavedDocument("printed-plan");
        std::error_code error;
        return !pdf.empty() && std::filesystem::file_size(pdf, error) > 0 && !error;
    }, 60000)) << "no PDF was written in " << Documents() << [&] {
        std::string seen = ":";
        for (const auto& entry : std::filesystem::directory_iterator(Documents()))
            seen += " " + entry.path().filename().string();
        return seen + KeepShown("vozuruz-print-no-pdf");
    }();
    // The job ends, the planner answers again.
    ASSERT_TRUE(input.WaitFor([&] { return WaitForTitled("Print File", 0) == 0; }, 20000));
    ASSERT_TRUE(input.Sync(main, kStartAnswerMs)) << input.Error();

    const std::string check = PfTestCommandOutput("qpdf --check '" + pdf.string() + "' 2>&1; echo status=$?");
    EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
    EXPECT_NE(check.find("status=0"), std::string::npos) << check;
    const std::string pages = PfTestCommandOutput("qpdf --show-npages '" + pdf.string() + "' 2>&1");
    EXPECT_EQ(std::atoi(pages.c_str()), 1) << pages;

    if (const char* kept = std::getenv("VERDIGO_TEST_OUTPUT"); kept && *kept) {
        std::error_code error;
        std::filesystem::copy_file(pdf, std::filesystem::path(kept) / "vozuruz-printed-plan.pdf",
            std::filesystem::copy_options::overwrite_existing, error);
    }
    PfImage page;
    ASSERT_TRUE(Render(pdf, page));
    // The page is the sheet's letter paper upright.
    ASSERT_EQ(page.Width(), int(std::lround(kSheetW * kPpi)));
    ASSERT_EQ(page.Height(), int(std::lround(kSheetH * kPpi)));

    for (const Segment& s : kLines) {
        Paper a = OnPage(s.a), b = OnPage(s.b);
        const bool cut = a.x < kMarginLeft || b.x > kSheetW - kMarginRight || a.y > kSheetH - kMarginBottom;
        ASSERT_TRUE(ClipToMargins(a, b));
        const double ax = a.x * kPpi, ay = a.y * kPpi, bx = b.x * kPpi, by = b.y * kPpi;
        const double length = std::hypot(bx - ax, by - ay);
        const double dx = (bx - ax) / length, dy = (by - ay) / length;
        std::ostringstream name;
        name << "line (" << s.a.x << ", " << s.a.y << ") - (" << s.b.x << ", " << s.b.y << ") expected from ("
             << ax << ", " << ay << ") to (" << bx << ", " << by << ") px";
        // Along its whole length, every 5 pixels, ink within 2 pixels.
        int missing = 0;
        for (double t = 0; t <= length; t += 5)
            missing += !InkNear(page, ax + t * dx, ay + t * dy, 2);
        missing += !InkNear(page, bx, by, 2);
        EXPECT_EQ(missing, 0) << name.str() << (cut ? " (cut at a margin)" : "");
        // Beyond each end, 4 and 8 pixels on, no ink: the line ends where
        // it should, a cut one at the margin's edge.
        for (double past : { 4.0, 8.0 }) {
            EXPECT_FALSE(InkNear(page, ax - past * dx, ay - past * dy, 1)) << name.str() << ": ink before its start";
            EXPECT_FALSE(InkNear(page, bx + past * dx, by + past * dy, 1)) << name.str() << ": ink past its end";
        }
    }
    // Nothing else is printed: every ink pixel lies near one of the lines.
    int stray = 0;
    for (int y = 0; y < page.Height(); ++y)
        for (int x = 0; x < page.Width(); ++x) {
            if (!IsInk(page.Pixel(x, y)))
                continue;
            bool near = false;
            for (const Segment& s : kLines) {
                Paper a = OnPage(s.a), b = OnPage(s.b);
                if (!ClipToMargins(a, b))
                    continue;
                const double ax = a.x * kPpi, ay = a.y * kPpi, bx = b.x * kPpi, by = b.y * kPpi;
                const double px = x + 0.5, py = y + 0.5;
                const double l2 = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
                const double t = std::clamp(((px - ax) * (bx - ax) + (py - ay) * (by - ay)) / l2, 0.0, 1.0);
                near = near || std::hypot(px - (ax + t * (bx - ax)), py - (ay + t * (by - ay))) <= 3;
            }
            stray += !near;
        }
    EXPECT_EQ(stray, 0) << "ink away from the drawing's lines";

    // The planner goes on; File > Exit ends it, the drawing unchanged.
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the planner ended after printing";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

class VozuruzPrintFile : public VozuruzPrintMilestone {
protected:
    // The drawing opened, Ctrl+P and Return print on the PDF printer; in
    // "Print File" the name is typed at once (none: the proposed name kept)
    // and Return chooses it. The PDF written is checked by qpdf.
    void PrintInto(const std::string& name, const std::filesystem::path& pdf, const char* shot)
    {
        ASSERT_NO_FATAL_FAILURE(WriteDrawing());
        ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
        ASSERT_NO_FATAL_FAILURE(OpenTheDrawing());
        ASSERT_NO_FATAL_FAILURE(PrintOnce(name, pdf, shot, 1));
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the planner ended after printing";
        ASSERT_NO_FATAL_FAILURE(Exit());
    }
    // One print of the open drawing: Ctrl+P, Return, the name typed (none:
    // the proposed one kept) and Return. Afterwards pdf is sound by qpdf and
    // the folder holds pdfs PDF files in all.
    void PrintOnce(const std::string& name, const std::filesystem::path& pdf, const char* shot, size_t pdfs)
    {
        ASSERT_TRUE(Keys({ "Ctrl+p" })) << input.Error();
        const PfXWindow dialog = WaitForTitled("Print", 20000);
        ASSERT_NE(dialog, 0u) << "Ctrl+P shows no Print dialog" << KeepShown("vozuruz-print-no-dialog");
        // Return goes to the modal dialog once it has settled.
        ASSERT_TRUE(StandsStill(dialog)) << "the Print dialog does not settle: " << input.Error();
        ASSERT_TRUE(input.Key("Return")) << input.Error();
        const PfXWindow chooser = WaitForTitled("Print File", 20000);
        ASSERT_NE(chooser, 0u) << "OK on the PDF printer asks for no file" << KeepShown("vozuruz-print-no-chooser");
        ASSERT_TRUE(NameFieldTakesTheTyping(chooser)) << "the Print File box's name field does not take the typing";
        if (!name.empty()) {
            ASSERT_TRUE(input.Type(name)) << input.Error();
        }
        ASSERT_TRUE(StandsStill(chooser)) << "the Print File box does not settle: " << input.Error();
        EXPECT_TRUE(input.KeepScreenshot(chooser, shot)) << input.Error();
        ASSERT_TRUE(input.Key("Return")) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return WaitForTitled("Print File", 0) == 0; }, 20000))
            << "Return left Print File open" << KeepShown("vozuruz-print-file-left");
        ASSERT_TRUE(input.WaitFor([&] {
            std::error_code error;
            return std::filesystem::file_size(pdf, error) > 0 && !error;
        }, 60000)) << "no " << pdf << Seen();
        ASSERT_TRUE(input.Sync(main, kStartAnswerMs)) << input.Error();
        const std::string check = PfTestCommandOutput("qpdf --check '" + pdf.string() + "' 2>&1; echo status=$?");
        EXPECT_NE(check.find("status=0"), std::string::npos) << pdf << ": " << check;
        // Nothing else was printed into the folder.
        size_t written = 0;
        for (const auto& entry : std::filesystem::directory_iterator(Documents()))
            written += entry.path().extension() == ".pdf";
        EXPECT_EQ(written, pdfs) << Seen();
    }
    // The names in the Documents folder.
    std::string Seen() const
    {
        std::string names = ":";
        for (const auto& entry : std::filesystem::directory_iterator(Documents()))
            names += " " + entry.path().filename().string();
        return names;
    }
};

// "Print File" proposes the drawing's name with the PDF's extension in place
// of the drawing's own: Return at once prints printplan.vdn into
// printplan.pdf, not printplan.vdn.pdf.
TEST_F(VozuruzPrintFile, ReturnAtOncePrintsIntoTheDrawingsNameAsAPdf)
{
    ASSERT_NO_FATAL_FAILURE(PrintInto("", Documents() / "printplan.pdf", "vozuruz-print-file-proposed.png"));
}

// The name field of "Print File" has the focus with the proposed name
// selected: a name typed at once, without a click, replaces it.
TEST_F(VozuruzPrintFile, ANameTypedAtOnceReceivesThePages)
{
    ASSERT_NO_FATAL_FAILURE(
        PrintInto("typed-at-once", Documents() / "typed-at-once.pdf", "vozuruz-print-file-typed-at-once.png"));
}

// A print leaves the planner ready for the next: a second Ctrl+P right after
// the first print shows the Print dialog again and prints a second file; the
// first file stays as it was written.
TEST_F(VozuruzPrintFile, ASecondCtrlPPrintsAgain)
{
    ASSERT_NO_FATAL_FAILURE(WriteDrawing());
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_NO_FATAL_FAILURE(OpenTheDrawing());
    const std::filesystem::path first = Documents() / "printplan.pdf";
    ASSERT_NO_FATAL_FAILURE(PrintOnce("", first, "vozuruz-print-first.png", 1));
    std::error_code error;
    const auto firstSize = std::filesystem::file_size(first, error);
    ASSERT_FALSE(error) << first;
    ASSERT_NO_FATAL_FAILURE(PrintOnce("second-print", Documents() / "second-print.pdf", "vozuruz-print-second.png", 2));
    EXPECT_EQ(std::filesystem::file_size(first, error), firstSize) << first;
    const std::string check = PfTestCommandOutput("qpdf --check '" + first.string() + "' 2>&1; echo status=$?");
    EXPECT_NE(check.find("status=0"), std::string::npos) << first << ": " << check;
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the planner ended after printing";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
