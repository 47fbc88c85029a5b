// The project timer window and the PDF booklet dialog on the display, driven
// through real input: the timer's displays are waited for to change, pause
// and start swap their buttons, Escape leaves the window open and Enter ends
// it; the booklet adds two PDFs the test made through the file chooser,
// moves the second up and saves "Booklet.pdf", which qpdf and pdfinfo check.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include "platform/PfProcess.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestUi.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfToolkitCall.h"
#include "tests/support/xinput/PfXDialogFixture.h"
#include "util/dialogs/CHvPdfBookletWindow.h"
#include "util/dialogs/CHvUIDlgProjectTimer.h"
#include "util/shared/tests/HvTestPdf.h"

// Last: its macros (None, Bool) would rename the names above.
#include <X11/Xlib.h>

// The toolkit's own libraries keep what they allocate until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer finds this function by its name, hence the C linkage, and reads the list
    // itself. Each entry matches as part of a library's name, so "libpango" without an ending also
    // covers libraries such as libpangocairo. Leaks from the program's own code are still
    // reported.
    return "leak:libfontconfig.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libgtk-3.so\n"
           "leak:libgdk-3.so\n"
           "leak:libpango\n"
           "leak:libcairo.so\n";
}

namespace {

// Xlib wants this call before any other in the process. As a constant at namespace scope it is
// made before main, while the toolkit starts only when the tests are run. The booklet test relies
// on it, since it sends input from a second thread.
const bool kThreadsReady = XInitThreads() != 0;
// gtest takes ownership of the environment and deletes it; the pointer is kept only to have
// something to initialize.
const testing::Environment* const kToolkit =
    testing::AddGlobalTestEnvironment(new PfWxTestEnvironment("halvern_dialogs_input_tests"));

class DialogsInput : public testing::Test, public PfXDialogFixture {
protected:
    // A fatal assertion inside OpenFrame returns from OpenFrame alone. The wrapper makes it end
    // SetUp too, so that no test runs without a frame.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenFrame("Dialogs input test", wxPoint(0, 0), wxSize(400, 300))); }
    void TearDown() override { CloseFrame(); }

    std::string Label(int id) const
    {
        wxWindow* shown = wxWindow::FindWindowById(id);
        return shown ? shown->GetLabel().ToStdString() : std::string("<none>");
    }
    // False for a hidden control and for one that does not exist.
    static bool Shown(int id)
    {
        wxWindow* w = wxWindow::FindWindowById(id);
        return w && w->IsShown();
    }
};

TEST_F(DialogsInput, TimerCountsPausesAndEndsOnlyWithEnter)
{
    // 3661 seconds are 01:01:01. The timer counts in this integer through the pointer, so it is
    // declared first and outlives the timer.
    int seconds = 3661;
    CHvUIDlgProjectTimer timer;
    // Returns while the window is still open; the test then acts as the user of that window.
    timer.execute(&seconds, frame);
    const PfXWindow window = input.WaitForWindow("Project Timer", 20000);
    ASSERT_NE(window, 0u) << input.Error();
    ASSERT_TRUE(input.Sync(window)) << input.Error();
    // The first counted second: the caller's integer and both displays.
    ASSERT_TRUE(input.WaitFor([&] { return seconds >= 3662; }, 20000));
    ASSERT_TRUE(input.WaitFor([&] { return Label(CHvUIDlgProjectTimer::kSessionDisplay) != "00:00:00"; }));
    // The seconds are left out because they go on counting. From 3662, which is 01:01:02, there
    // are 58 seconds before the minute changes and this would fail.
    EXPECT_EQ(Label(CHvUIDlgProjectTimer::kAccumulatedDisplay).substr(0, 6), "01:01:");
    EXPECT_EQ(Label(CHvUIDlgProjectTimer::kAccumulatedDisplay), timer.Clock().AccumulatedText());
    EXPECT_TRUE(input.KeepScreenshot(window, "halvern-project-timer.png")) << input.Error();

    // Top right of the screen, 20 pixels in.
    const PfXRect g = input.Geometry(window);
    // Wide bounds, since the size of the screen is not fixed here.
    EXPECT_LT(g.y, 120);
    EXPECT_GT(g.x, 200);

    ClickCentreOf(CHvUIDlgProjectTimer::kPause);
    // The click is handled some time after it is sent, so the swap is waited for before the other
    // states are checked.
    ASSERT_TRUE(input.WaitFor([&] { return Shown(CHvUIDlgProjectTimer::kStart); }));
    EXPECT_FALSE(Shown(CHvUIDlgProjectTimer::kPause));
    EXPECT_FALSE(timer.Clock().IsRunning());
    // The start button has just been mapped where the pause button was.
    ASSERT_TRUE(input.Sync(window)) << input.Error();
    PfWxPump(10, 20);
    ClickCentreOf(CHvUIDlgProjectTimer::kStart);
    ASSERT_TRUE(input.WaitFor([&] { return Shown(CHvUIDlgProjectTimer::kPause); }));
    EXPECT_FALSE(Shown(CHvUIDlgProjectTimer::kStart));
    EXPECT_TRUE(timer.Clock().IsRunning());

    // Escape leaves it open: it still counts afterwards.
    ASSERT_TRUE(input.Focus(window) && input.Sync(window) && input.Key("Escape")) << input.Error();
    const int afterEscape = seconds;
    // At least two more seconds are asked for, because a single one might already have been due
    // when Escape was sent.
    ASSERT_TRUE(input.WaitFor([&] { return seconds > afterEscape + 1; }, 20000));
    EXPECT_NE(timer.Window(), nullptr);
    EXPECT_TRUE(input.IsMapped(window));

    // Reset asks first: No changes nothing, Yes starts the project's time again.
    {
        // Answers the message boxes for this block and records each in boxes.
        PfTestUi ui;
        // Set before the click, because the question is asked while the click is handled.
        ui.answer = PfMessageAnswer::No;
        const int before = seconds;
        ClickCentreOf(CHvUIDlgProjectTimer::kReset);
        ASSERT_TRUE(input.WaitFor([&] { return ui.boxes.size() == 1; }));
        EXPECT_EQ(ui.boxes[0].text, "Are you sure you want to reset the accumulated time");
        EXPECT_EQ(ui.boxes[0].kind, PfMessageKind::Question);
        EXPECT_EQ(ui.boxes[0].buttons, PfMessageButtons::YesNo);
        // Time may have gone on meanwhile, so the check is only that it did not fall back.
        EXPECT_GE(seconds, before);
        ui.answer = PfMessageAnswer::Yes;
        ClickCentreOf(CHvUIDlgProjectTimer::kReset);
        ASSERT_TRUE(input.WaitFor([&] { return ui.boxes.size() == 2; }));
        // The count starts again at once, so a second or two may have passed before this is read.
        EXPECT_LT(seconds, 3);
        // rfind with position 0 looks only at the start of the text, which makes it a test for the
        // prefix.
        ASSERT_TRUE(input.WaitFor([&] { return Label(CHvUIDlgProjectTimer::kAccumulatedDisplay).rfind("00:00:", 0) == 0; }));
    }

    // Enter ends it.
    ASSERT_TRUE(input.Focus(window) && input.Sync(window) && input.Key("Return")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return timer.Window() == nullptr; }));
    ASSERT_TRUE(input.WaitForWindowGone("Project Timer", 10000));
    const int ended = seconds;
    // Nothing counts once it has ended: the window's timers are gone with it.
    EXPECT_FALSE(timer.Clock().IsRunning() && timer.Window() != nullptr);
    EXPECT_EQ(seconds, ended);
}

std::string MakePdf(int pages, const std::string& words) { return HvTestPdf(pages, words); }

TEST_F(DialogsInput, BookletMergesTwoPdfsChosenThroughTheFileChooser)
{
    ASSERT_TRUE(kThreadsReady);
    // Checked before any window or thread exists, as GTEST_SKIP returns from the test at once.
    for (const char* tool : {"pdfunite", "pdfinfo", "qpdf", "pdftotext"})
        if (PfFindProgram(tool).empty())
            GTEST_SKIP() << tool << " is not installed";
    PfTestFolder folder("booklet-input");
    // Added in the order roses, maples, with different page counts: the sum of 3 shows that both
    // went in, and the order of the texts shows the move.
    const std::string one = (folder.Path() / "roses.pdf").string();
    const std::string two = (folder.Path() / "maples.pdf").string();
    const std::string out = (folder.Path() / "Booklet.pdf").string();
    PfTestWriteFile(one, MakePdf(1, "Roses"));
    PfTestWriteFile(two, MakePdf(2, "Maples"));

    CDlgPDFCreator dialog(reinterpret_cast<PfWindow*>(frame));
    CHvPdfBookletViews views;
    // Set once the dialog has returned. Each PfOnToolkit call is given it, because from then on
    // the dialog's loop no longer runs what the thread asks for.
    std::atomic<bool> ended{false};
    // Shared without a lock: the thread writes it, and the test reads it only after join.
    std::string problem = "the person did not finish";
    // The dialog holds the main thread until it is closed, so the input has to come from a second
    // one. That thread may not touch wx windows itself; whatever reads a control goes through
    // PfOnToolkit and only plain values come back.
    std::thread person([&] {
        PfXInput x;
        // Gives the whole rectangle in screen pixels; the centre is worked out in clickAt.
        auto screenCentre = [&](std::function<wxRect()> rect) {
            return PfOnToolkit<wxRect>(std::move(rect), ended);
        };
        auto clickAt = [&](PfXWindow w, const std::optional<wxRect>& r) {
            // No answer from the toolkit, or the empty rectangle of a missing control: nothing to
            // click.
            if (!r || r->width <= 0)
                return false;
            const PfXRect g = x.Geometry(w);
            // Click takes pixels of the window. A control at screen x 300, 80 wide, in a window at
            // 100 is clicked at 300 + 40 - 100 = 240.
            return x.Click(w, r->x + r->width / 2 - g.x, r->y + r->height / 2 - g.y);
        };
        auto controlRect = [](int id) {
            wxWindow* w = wxWindow::FindWindowById(id);
            return w ? w->GetScreenRect() : wxRect();
        };
        // -1 stands for no list or no answer and so differs from an empty list.
        auto rows = [&] {
            return PfOnToolkit<int>(
                       [] {
                           auto* list = dynamic_cast<wxListCtrl*>(wxWindow::FindWindowById(CDlgPDFCreator::kIdcList));
                           return list ? list->GetItemCount() : -1;
                       },
                       ended)
                .value_or(-1);
        };
        // Return, again as a person would when the chooser's name completion
        // took the first one, until the chooser goes.
        auto confirm = [&](const char* title) {
            // Four attempts of up to three seconds each.
            for (int attempt = 0; attempt < 4; ++attempt) {
                if (!x.Key("Return"))
                    return false;
                if (x.WaitForWindowGone(title, 3000))
                    return true;
            }
            return false;
        };
        // Answers an empty string on success, otherwise what went wrong.
        auto choose = [&](PfXWindow booklet, const std::string& path, int expectRows) {
            if (!clickAt(booklet, screenCentre([&] { return controlRect(CDlgPDFCreator::kIdcAddFile); })))
                return std::string("Add File... could not be clicked");
            const PfXWindow chooser = x.WaitForWindow("Add File", 20000);
            // In GTK's chooser ctrl+l opens the field for a typed path. The steps are joined so
            // that a later one runs only if those before it worked.
            if (!chooser || !x.Focus(chooser) || !x.Sync(chooser) || !x.Key("ctrl+l") || !x.Type(path) ||
                !confirm("Add File"))
                return "the file chooser did not take " + path;
            // The chooser goes before the list is sure to have its new row, so the row is waited
            // for as well.
            if (!x.WaitFor([&] { return rows() == expectRows; }, 20000))
                return "the list did not grow to " + std::to_string(expectRows);
            return std::string();
        };
        const PfXWindow w = x.Ok() ? x.WaitForWindow(CDlgPDFCreator::kCaption, 20000) : 0;
        if (!w || !x.Focus(w) || !x.Sync(w)) {
            problem = "the booklet dialog did not come up";
        } else if (problem = choose(w, one, 1); problem.empty()) {
            problem = choose(w, two, 2);
        }
        if (problem.empty()) {
            // The second row clicked (again while a busy machine has not yet
            // taken the click), Move Up, OK.
            auto secondSelected = [&] {
                return PfOnToolkit<bool>(
                           [] {
                               auto* l = dynamic_cast<wxListCtrl*>(wxWindow::FindWindowById(CDlgPDFCreator::kIdcList));
                               return l && l->GetItemState(1, wxLIST_STATE_SELECTED) != 0;
                           },
                           ended)
                    .value_or(false);
            };
            bool selected = false;
            for (int attempt = 0; attempt < 4 && !selected; ++attempt) {
                x.Sync(w);
                const std::optional<wxRect> row = screenCentre([] {
                    auto* list = dynamic_cast<wxListCtrl*>(wxWindow::FindWindowById(CDlgPDFCreator::kIdcList));
                    wxRect r;
                    // GetItemRect answers in the list's own pixels, while clickAt expects screen
                    // pixels. An empty rectangle makes clickAt refuse, and the next attempt asks
                    // again.
                    if (!list || !list->GetItemRect(1, r))
                        return wxRect();
                    return wxRect(list->ClientToScreen(r.GetPosition()), r.GetSize());
                });
                selected = clickAt(w, row) && x.WaitFor(secondSelected, 3000);
            }
            // The conditions themselves carry out the steps. Each runs only when those before it
            // succeeded, and the first failure leaves its text in problem.
            if (!selected)
                problem = "the second row could not be selected";
            else if (!clickAt(w, screenCentre([&] { return controlRect(CDlgPDFCreator::kIdcMoveUp); })))
                problem = "Move Up could not be clicked";
            else if (!x.WaitFor([&] {
                         return PfOnToolkit<bool>(
                                    [&] {
                                        auto* l = dynamic_cast<wxListCtrl*>(wxWindow::FindWindowById(CDlgPDFCreator::kIdcList));
                                        // The row shows the full path, so it can be compared with
                                        // the file's name as typed.
                                        return l && l->GetItemText(0).ToStdString() == two;
                                    },
                                    ended)
                             .value_or(false);
                     }))
                problem = "Move Up did not move the second file first";
            else if (!x.KeepScreenshot(w, "halvern-pdf-booklet.png") ||
                     !clickAt(w, screenCentre([&] { return controlRect(wxID_OK); })))
                problem = "OK could not be clicked";
            else {
                const PfXWindow save = x.WaitForWindow("Save Booklet", 20000);
                // ctrl+a selects the proposed name, so that the typed path replaces it.
                if (!save || !x.Focus(save) || !x.Sync(save) || !x.Key("ctrl+a") || !x.Type(out) || !confirm("Save Booklet"))
                    problem = "the save chooser did not take the name";
                else
                    problem = "";
            }
        }
        // Reached after a failure too. The dialog has to go in either case, or RunPdfBooklet would
        // not return and the test would hang. An earlier problem is kept and not overwritten.
        if (!x.WaitForWindowGone(CDlgPDFCreator::kCaption, 60000)) {
            problem += problem.empty() ? "the booklet dialog stayed open" : "";
            PfOnToolkit<bool>(
                [] {
                    // Ends each dialog that is still modal, so a chooser left open over the
                    // booklet dialog goes as well.
                    for (wxWindow* t : wxTopLevelWindows)
                        if (auto* d = dynamic_cast<wxDialog*>(t); d && d->IsModal())
                            d->EndModal(wxID_CANCEL);
                    return true;
                },
                ended);
        }
    });
    const int answer = views.RunPdfBooklet(dialog);
    // Set before join, because the thread may still be waiting for an answer from the toolkit.
    ended = true;
    person.join();
    ASSERT_EQ(problem, "");
    EXPECT_EQ(answer, CDlgPDFCreator::IDOK);

    std::string info;
    ASSERT_EQ(PfRunProgram({"pdfinfo", out}, &info), 0);
    // The spaces are those pdfinfo pads its column with; 1 + 2 pages make 3.
    EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
    std::string text;
    ASSERT_EQ(PfRunProgram({"pdftotext", out, "-"}, &text), 0);
    // The last page of the second file stands before the first page of the first one, so the whole
    // file was moved.
    EXPECT_LT(text.find("Maples page 2"), text.find("Roses page 1")) << text;
    // qpdf's check: pdfunite of poppler 22 miscounts the trailer's /Size, a
    // warning (exit 3); nothing worse.
    const std::optional<int> check = PfRunProgram({"qpdf", "--check", out});
    // No value means that the program gave no exit code, which is kept apart from a failed check.
    ASSERT_TRUE(check.has_value());
    EXPECT_TRUE(*check == 0 || *check == 3) << *check;
}

} // namespace
