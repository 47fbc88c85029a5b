// The file dialogs with types of their own on the display, as a person uses
// them: a button of the harness opens the dialog by a click, the name is
// typed at once without a click into the name field, and Return chooses the
// typed file, not the name the dialog proposed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "platform/PfProcess.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestHarnessHome.h"
#include "tests/support/platform/PfTestHarnessLog.h"
#include "tests/support/platform/PfTestKillProgram.h"
#include "tests/support/xinput/PfXHarness.h"
#include "tests/support/xinput/PfXInput.h"
#include "tests/support/xinput/PfXWait.h"

namespace fs = std::filesystem;

namespace {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

Rect ReadRect(const std::string& line)
{
    std::istringstream in(line);
    std::string word, which;
    Rect r;
    in >> word >> which >> r.x >> r.y >> r.w >> r.h;
    return r;
}

class KtFileDlgHarnessGuiTest : public ::testing::Test, protected PfTestHarnessLog {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PfXReadyHarness(x, m_files, m_log, "kt2-filedlg-harness"));
        m_folder = (m_files->Path() / "files").string();
        fs::create_directories(m_folder);
        m_folder = fs::canonical(m_folder).string();
        ::setenv("KT_FILEDLG_HARNESS_FOLDER", m_folder.c_str(), 1);
        m_pid = PfStartProgram({KT_FILEDLG_HARNESS}).pid;
        ASSERT_GT(m_pid, 0);
        ASSERT_TRUE(x.WaitFor([&] { return !Line("ready open ").empty(); }, 30000)) << LogText();
        m_save = ReadRect(Line("ready save "));
        m_open = ReadRect(Line("ready open "));
        m_window = x.WaitForWindow("File dialog harness", 10000);
        ASSERT_NE(m_window, 0u) << x.Error();
        ASSERT_TRUE(PfXWaitDrawn(x, m_window)) << "the harness's window was not drawn: " << x.Error();
    }
    void TearDown() override
    {
        ::unsetenv("KT_FILEDLG_HARNESS_FOLDER");
        PfXEndHarness(x, m_pid, m_window);
    }
    void ClickCentre(const Rect& r) { ASSERT_TRUE(x.Click(x.Root(), r.x + r.w / 2, r.y + r.h / 2)) << x.Error(); }
    // Opens a dialog by its button; its window, once on the screen.
    PfXWindow OpenBy(const Rect& button, const std::string& title)
    {
        ClickCentre(button);
        const PfXWindow dialog = x.WaitForWindow(title, 10000);
        if (!dialog)
            return 0;
        // The dialog gives its name field the focus once it has the
        // keyboard and has painted.
        EXPECT_TRUE(x.WaitFor([&] { return x.HasFocus(dialog); }, 20000)) << "the dialog did not take the keyboard";
        EXPECT_TRUE(PfXWaitDrawn(x, dialog)) << "the dialog was not drawn: " << x.Error();
        return dialog;
    }
    // The answer the harness logged, once the dialog closed.
    std::string Answer()
    {
        x.WaitFor([&] { return !Line("chosen ").empty() || !Line("cancelled").empty(); }, 5000);
        const std::string chosen = Line("chosen ");
        return chosen.empty() ? Line("cancelled") : chosen;
    }
    // Ends a dialog Return left open, so that the harness can end.
    void CancelIfOpen(const std::string& title)
    {
        if (!Line("chosen ").empty() || !Line("cancelled").empty())
            return;
        x.Key("Escape");
        x.WaitForWindowGone(title, 3000);
    }

    PfXInput x;
    std::unique_ptr<PfTestFolder> m_files;
    std::string m_folder;
    pid_t m_pid = 0;
    PfXWindow m_window = 0;
    Rect m_save, m_open;
};

// The save dialog proposes "proposed.pdf" with the text selected in the
// focused name field: the typed name replaces it and gets the type's
// extension.
TEST_F(KtFileDlgHarnessGuiTest, TheSaveDialogTakesTheNameTypedAtOnce)
{
    const std::string title = "Save PDF File";
    const PfXWindow dialog = OpenBy(m_save, title);
    ASSERT_NE(dialog, 0u) << x.Error() << LogText();
    EXPECT_TRUE(x.KeepScreenshot(dialog, "filedlg-harness-save-open.png")) << x.Error();
    ASSERT_TRUE(x.Type("bedding")) << x.Error();
    EXPECT_TRUE(PfXWaitDrawn(x, dialog)) << "the typed name was not drawn: " << x.Error();
    EXPECT_TRUE(x.KeepScreenshot(dialog, "filedlg-harness-save-typed.png")) << x.Error();
    ASSERT_TRUE(x.Key("Return")) << x.Error();
    const std::string answer = Answer();
    CancelIfOpen(title);
    EXPECT_EQ(answer, "chosen " + m_folder + "/bedding.pdf type 1") << LogText();
    EXPECT_TRUE(x.WaitForWindowGone(title, 3000)) << "Return closes the dialog";
}

// The open dialog starts with the type's pattern in its focused name field:
// the typed name of a file in the folder opens it. The file is one the list
// does not show under the type, so that only the name field can take it.
TEST_F(KtFileDlgHarnessGuiTest, TheOpenDialogTakesTheNameTypedAtOnce)
{
    for (const char* name : {"border.png", "terrace.png", "notes.txt"})
        std::ofstream(m_folder + "/" + name) << "x";
    const std::string title = "Open Picture File";
    const PfXWindow dialog = OpenBy(m_open, title);
    ASSERT_NE(dialog, 0u) << x.Error() << LogText();
    ASSERT_TRUE(x.Type("notes.txt")) << x.Error();
    EXPECT_TRUE(PfXWaitDrawn(x, dialog)) << "the typed name was not drawn: " << x.Error();
    EXPECT_TRUE(x.KeepScreenshot(dialog, "filedlg-harness-open-typed.png")) << x.Error();
    ASSERT_TRUE(x.Key("Return")) << x.Error();
    const std::string answer = Answer();
    CancelIfOpen(title);
    EXPECT_EQ(answer, "chosen " + m_folder + "/notes.txt type 1") << LogText();
}

// Escape is the Cancel button: the dialog closes and nothing is chosen.
TEST_F(KtFileDlgHarnessGuiTest, EscapeCancelsTheDialog)
{
    const std::string title = "Open Picture File";
    const PfXWindow dialog = OpenBy(m_open, title);
    ASSERT_NE(dialog, 0u) << x.Error() << LogText();
    ASSERT_TRUE(x.Key("Escape")) << x.Error();
    EXPECT_TRUE(x.WaitForWindowGone(title, 10000)) << "Escape leaves the dialog open";
    EXPECT_EQ(Answer(), "cancelled") << LogText();
}

} // namespace
