// Ctrl+P in the planner opens the Print dialog over the PDF printer, the one
// printer a machine without a print server has; OK asks for the file in
// "Print File", and the typed name receives a PDF that qpdf checks and
// pdftoppm renders with the drawn rectangle on it. Cancel prints nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "platform/PfProcess.h"
#include "platform/PfSettings.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace std::chrono_literals;

using vozuruz_tests::FileWritten;
using vozuruz_tests::kMainTitle;
using vozuruz_tests::kStartAnswerMs;
using vozuruz_tests::VozuruzLaterStart;

class VozuruzPrintCommand : public VozuruzLaterStart {
protected:
    VozuruzPrintCommand() : VozuruzLaterStart("vozuruz-print-command") {}

    // The shown top-level window titled title, other than the main one; 0
    // when none shows within timeoutMs.
    PfXWindow WaitForTitled(const std::string& title, int timeoutMs)
    {
        PfXWindow found = 0;
        input.WaitFor([&] {
            for (PfXWindow w : Shown())
                if (w != main && input.Title(w) == title)
                    found = w;
            return found != 0;
        }, timeoutMs);
        return found;
    }
    // Starts the planner and closes the Beginner-mode notice by its OK
    // button, then clicks the main window's status bar.
    void Start()
    {
        PfXWindow notice = 0;
        ASSERT_NO_FATAL_FAILURE(StartToTheNotice(notice));
        const std::string withDrawing = std::string(kMainTitle) + " - ";
        const PfXRect box = input.Geometry(notice);
        ASSERT_TRUE(input.Click(notice, box.width / 2, box.height - 16)) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return !input.IsMapped(notice); }, 10000)) << "the notice stays";
        ASSERT_TRUE(input.Sync(main, kStartAnswerMs)) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).rfind(withDrawing, 0) == 0; }, 20000))
            << "no drawing open: " << input.Title(main);
    }
    // A rectangle about the window's middle by Draw > Drawing > Polygons >
    // Polygon Rectangle and two clicks, so that the drawing has an extent.
    void DrawRectangle()
    {
        ASSERT_TRUE(Keys({ "Alt+D", "d", "o", "p", "Return" })) << input.Error();
        const PfXRect box = input.Geometry(main);
        // Each corner once the planner has taken the click before; the two lie
        // far apart, so no double click comes of them.
        ASSERT_TRUE(input.Click(main, box.width / 2 - 80, box.height / 2 - 40) && input.Sync(main)) << input.Error();
        ASSERT_TRUE(input.Click(main, box.width / 2 + 80, box.height / 2 + 40) && input.Sync(main)) << input.Error();
        ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
    }
    // Starts the planner, draws the rectangle and opens the Print dialog by
    // Ctrl+P, kept in dialog once it answers.
    void OpenThePrintDialog(PfXWindow& dialog)
    {
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_NO_FATAL_FAILURE(DrawRectangle());
        ASSERT_TRUE(Keys({ "Ctrl+p" })) << input.Error();
        dialog = WaitForTitled("Print", 20000);
        ASSERT_NE(dialog, 0u) << "Ctrl+P shows no Print dialog";
        ASSERT_TRUE(input.Sync(dialog)) << input.Error();
    }
    static bool Run(const std::vector<std::string>& argv, std::string& out)
    {
        const std::string log = argv.back() + ".log";
        std::string command;
        for (const std::string& a : argv)
            command += "'" + a + "' ";
        command += "> '" + log + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(log);
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return status == 0;
    }
};

TEST_F(VozuruzPrintCommand, CtrlPPrintsToThePdfPrinterIntoTheTypedFile)
{
    PfXWindow dialog = 0;
    ASSERT_NO_FATAL_FAILURE(OpenThePrintDialog(dialog));
    // OK is clicked where the dialog shows it once it has settled in its place.
    ASSERT_TRUE(input.WaitUncovered(dialog) && StandsStill(dialog)) << "the Print dialog does not settle: " << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(dialog, "printing-print-dialog.png")) << input.Error();
    // OK stands left of Cancel at the dialog's foot.
    const PfXRect at = input.Geometry(dialog);
    ASSERT_TRUE(input.Click(dialog, at.width - 142, at.height - 26)) << input.Error();
    const PfXWindow chooser = WaitForTitled("Print File", 20000);
    if (!chooser)
        for (PfXWindow w : Shown())
            ADD_FAILURE() << "shown instead: " << input.Title(w);
    ASSERT_NE(chooser, 0u) << "OK on the PDF printer asks for no file";
    ASSERT_TRUE(NameFieldTakesTheTyping(chooser) && input.WaitUncovered(chooser) && StandsStill(chooser))
        << "the Print File box does not settle for the typing: " << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(chooser, "printing-print-file.png")) << input.Error();
    // The name field under the file list (264, 277 of the box) takes the
    // typed name; the file goes to the user's documents, where the box opens.
    const std::filesystem::path pdf = folder.Path() / "home" / "Documents" / "plan-print.pdf";
    ASSERT_TRUE(input.Click(chooser, 264, 277) && input.Key("Ctrl+A") && input.Type("plan-print")
        && input.Key("Return")) << input.Error();
    ASSERT_TRUE(FileWritten(input, main, pdf)) << "no whole PDF was written at " << pdf;

    std::string out;
    EXPECT_TRUE(Run({ "qpdf", "--check", pdf.string() }, out)) << out;
    const std::string png = (folder.Path() / "page").string();
    ASSERT_TRUE(Run({ "pdftoppm", "-r", "30", "-png", "-singlefile", pdf.string(), png }, out)) << out;
    std::ifstream file(png + ".png", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    PfImage page;
    ASSERT_EQ(PfDecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), page), PfCodecStatus::Ok)
        << png;
    int ink = 0;
    for (int y = 0; y < page.Height(); ++y)
        for (int x = 0; x < page.Width(); ++x) {
            const PfRgba c = page.Pixel(x, y);
            ink += c.r < 200 || c.g < 200 || c.b < 200;
        }
    EXPECT_GT(ink, 20) << "the printed page is blank";

    // The planner goes on with its drawing.
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the planner ended after printing";
}

TEST_F(VozuruzPrintCommand, CancelInThePrintDialogPrintsNothing)
{
    PfXWindow dialog = 0;
    ASSERT_NO_FATAL_FAILURE(OpenThePrintDialog(dialog));
    ASSERT_TRUE(input.Key("Escape")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return !input.IsMapped(dialog); }, 10000)) << "the dialog stays";
    EXPECT_EQ(WaitForTitled("Print File", 2000), 0u) << "Cancel asked for a file";
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the planner ended on Cancel";
}

} // namespace
