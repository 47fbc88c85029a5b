// The list-view grid on the display, as a person uses it: "Sort Entries"
// sorts the plants by their length column, Copy puts both the text and the
// comma-separated form on the clipboard (read back by another X client), and
// "Report Print Options" prints to the PDF printer a file that qpdf accepts
// and whose text holds the title, the headings and "Page 1 of 1"; each
// dialog's Help asks for the dialog's topic.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "platform/PfProcess.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestHarnessHome.h"
#include "tests/support/platform/PfTestHarnessLog.h"
#include "tests/support/platform/PfTestKillProgram.h"
#include "tests/support/xinput/PfXInput.h"
#include "tests/support/xinput/PfXWait.h"

namespace fs = std::filesystem;

namespace {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The clipboard's content under target, asked as another program asks;
// empty when the owner gives none within the time.
std::string ReadClipboard(const char* target)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom wanted = XInternAtom(display, target, False);
    const Atom property = XInternAtom(display, "KT_GRID_TEST", False);
    XConvertSelection(display, clipboard, wanted, property, window, CurrentTime);
    XFlush(display);
    std::string out;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        XEvent event;
        if (!XCheckTypedWindowEvent(display, window, SelectionNotify, &event)) {
            // Waits on the connection rather than a fixed sleep.
            const int fd = ConnectionNumber(display);
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(fd, &fds);
            timeval tv{0, 100000};
            select(fd + 1, &fds, nullptr, nullptr, &tv);
            continue;
        }
        if (event.xselection.property == None)
            break;
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &items,
                &after, &data) == Success &&
            data) {
            out.assign(reinterpret_cast<const char*>(data), items * size_t(format / 8));
            XFree(data);
        }
        break;
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return out;
}

std::string RunCommand(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        const int status = pclose(pipe);
        if (status != 0)
            out += "\n[exit " + std::to_string(status) + "]";
    }
    return out;
}

class KtGridHarnessGuiTest : public ::testing::Test, protected PfTestHarnessLog {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run -a";
        m_files = std::make_unique<PfTestFolder>("kt2-grid-harness");
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        ASSERT_TRUE(x.Ok()) << x.Error();
        m_log = PfTestHarnessHome(m_files->Path());
        m_folder = (m_files->Path() / "files").string();
        fs::create_directories(m_folder);
        m_folder = fs::canonical(m_folder).string();
        ::setenv("KT_GRID_HARNESS_FOLDER", m_folder.c_str(), 1);
        m_pid = PfStartProgram({KT_GRID_HARNESS}).pid;
        ASSERT_GT(m_pid, 0);
        ASSERT_TRUE(x.WaitFor([&] { return !Line("ready print ").empty(); }, 30000)) << LogText();
        m_window = x.WaitForWindow("Grid harness", 10000);
        ASSERT_NE(m_window, 0u) << x.Error();
        ASSERT_TRUE(PfXWaitDrawn(x, m_window)) << "the harness's window was not drawn: " << x.Error();
    }
    void TearDown() override
    {
        ::unsetenv("KT_GRID_HARNESS_FOLDER");
        if (m_pid > 0 && m_window) {
            const PfXRect g = x.Geometry(m_window);
            EXPECT_TRUE(x.MoveTo(x.Root(), g.x + g.width - 20, g.y + g.height - 20)) << x.Error();
            EXPECT_TRUE(x.Key("Ctrl+q")) << x.Error();
            EXPECT_TRUE(PfTestWaitForProgramEnd(m_pid, 10000)) << "the harness did not end on Ctrl+Q";
        }
        PfTestKillProgram(m_pid);
    }
    static Rect ReadRect(const std::string& line, int skip)
    {
        std::istringstream in(line);
        std::string word;
        for (int i = 0; i < skip; ++i)
            in >> word;
        Rect r;
        in >> r.x >> r.y >> r.w >> r.h;
        return r;
    }
    Rect Button(const std::string& name) { return ReadRect(Line("ready " + name + " "), 2); }
    // A control of an open dialog, by the dialog's title (blanks as "_").
    Rect Control(const std::string& dialog, int id) { return ReadRect(Line("dialog " + dialog + " " + std::to_string(id) + " "), 3); }
    // Without a window manager the keyboard follows the pointer: the pointer
    // goes onto the dialog's margin.
    // The harness says where its keyboard focus went (logged: the window's
    // title, blanks as "_").
    void TakeKeyboard(PfXWindow dialog, const std::string& logged)
    {
        const PfXRect g = x.Geometry(dialog);
        EXPECT_TRUE(x.MoveTo(x.Root(), g.x + 4, g.y + 4)) << x.Error();
        // A program that set the focus itself keeps it until a click.
        // A box of the toolkit's own is no window of the harness: the key
        // it answers to shows whether it had the keyboard.
        if (logged.empty())
            return;
        auto has = [&] { return Line("focus ") == "focus " + logged; };
        if (!x.WaitFor([&] { return x.HasFocus(dialog) && has(); }, 3000)) {
            EXPECT_TRUE(x.Click(x.Root(), g.x + 4, g.y + 4)) << x.Error();
        }
        EXPECT_TRUE(x.WaitFor(has, 20000)) << logged << " did not take the keyboard\n" << LogText();
    }
    void ClickCentre(const Rect& r) { ASSERT_TRUE(x.Click(x.Root(), r.x + r.w / 2, r.y + r.h / 2)) << x.Error(); }
    PfXWindow Opened(const std::string& title, const std::string& logged)
    {
        const PfXWindow dialog = x.WaitForWindow(title, 20000);
        if (!dialog)
            return 0;
        EXPECT_TRUE(x.WaitFor([&] { return !Line("shown " + logged).empty(); }, 20000)) << LogText();
        TakeKeyboard(dialog, logged);
        EXPECT_TRUE(PfXWaitDrawn(x, dialog)) << "the dialog was not drawn: " << x.Error();
        return dialog;
    }
    void Sort()
    {
        ClickCentre(Button("sort"));
        const PfXWindow dialog = Opened("Sort Entries", "Sort_Entries");
        ASSERT_NE(dialog, 0u) << x.Error() << LogText();
        // The primary column list has the focus: Name to Length; the order
        // list: Descending to Ascending; the type list: Alphabetic, Numeric,
        // Length.
        for (const char* key : {"Down", "Tab", "Up", "Tab", "Down", "Down"})
            ASSERT_TRUE(x.Key(key)) << x.Error();
        EXPECT_TRUE(PfXWaitDrawn(x, dialog)) << x.Error();
        EXPECT_TRUE(x.KeepScreenshot(dialog, "grid-harness-sort.png")) << x.Error();
        ClickCentre(Control("Sort_Entries", 1));
        ASSERT_TRUE(x.WaitFor([&] { return Line("sorted ") == "sorted 1"; }, 20000)) << LogText();
    }

    PfXInput x;
    std::unique_ptr<PfTestFolder> m_files;
    std::string m_folder;
    pid_t m_pid = 0;
    PfXWindow m_window = 0;
};

TEST_F(KtGridHarnessGuiTest, SortsByLengthCopiesBothFormsAndPrintsToPdf)
{
    // Equal keys first: the warning, and the column lists back as they were
    // when the dialog opened; Cancel sorts nothing.
    ClickCentre(Button("sort"));
    PfXWindow dialog = Opened("Sort Entries", "Sort_Entries");
    ASSERT_NE(dialog, 0u) << x.Error() << LogText();
    ASSERT_TRUE(x.WaitFor([&] { return Line("choices ") == "choices 0,-1"; }, 20000)) << LogText();
    for (const char* key : {"Tab", "Tab", "Tab", "Down"})
        ASSERT_TRUE(x.Key(key)) << x.Error();
    ASSERT_TRUE(x.WaitFor([&] { return Line("choices ") == "choices 0,0"; }, 20000)) << LogText();
    ClickCentre(Control("Sort_Entries", 1));
    const PfXWindow warning = x.WaitForWindow("Verdigo", 20000);
    ASSERT_NE(warning, 0u) << x.Error() << LogText();
    EXPECT_TRUE(x.WaitFor([&] { return Line("choices ") == "choices 0,-1"; }, 20000)) << LogText();
    TakeKeyboard(warning, "");
    ASSERT_TRUE(PfXWaitDrawn(x, warning)) << x.Error();
    EXPECT_TRUE(x.KeepScreenshot(warning, "grid-harness-equal-keys.png")) << x.Error();
    ASSERT_TRUE(x.Key("Return")) << x.Error();
    ASSERT_TRUE(x.WaitForWindowGone("Verdigo", 20000));
    EXPECT_TRUE(Line("sorted ").empty()) << "the dialog stays open";
    // Help asks for the dialog's topic and keeps the dialog.
    ClickCentre(Control("Sort_Entries", 9));
    ASSERT_TRUE(x.WaitFor([&] { return Line("help ") == "help 98"; }, 20000)) << LogText();
    EXPECT_TRUE(Line("sorted ").empty()) << "the dialog stays open";
    ClickCentre(Control("Sort_Entries", 2));
    ASSERT_TRUE(x.WaitFor([&] { return Line("sorted ") == "sorted 0"; }, 20000)) << LogText();
    ASSERT_TRUE(x.WaitForWindowGone("Sort Entries", 20000));

    Sort();
    EXPECT_EQ(Line("sorted "), "sorted 1") << LogText();
    // By value, not by text ("120" would come before "18" and "9").
    EXPECT_EQ(Line("rows "), "rows Herb strip,Rose bed,Lavender \"Hidcote\",Box hedge,=Yew walk") << LogText();
    ASSERT_TRUE(PfXWaitDrawn(x, m_window)) << x.Error();
    EXPECT_TRUE(x.KeepScreenshot(m_window, "grid-harness-sorted.png")) << x.Error();

    ClickCentre(Button("copy"));
    ASSERT_TRUE(x.WaitFor([&] { return !Line("copied").empty(); }, 20000)) << LogText();
    EXPECT_EQ(ReadClipboard("UTF8_STRING"),
        "Herb strip\t9\t2\t25\r\n"
        "Rose bed\t18\t45\t7\r\n"
        "Lavender \"Hidcote\"\t64\t8\t40\r\n"
        "Box hedge\t120\t30\t12\r\n"
        "=Yew walk\t300\t90\t3\r\n");
    EXPECT_EQ(ReadClipboard("text/csv"),
        "\"Herb strip\",\"9\",\"2\",\"25\"\n"
        "\"Rose bed\",\"18\",\"45\",\"7\"\n"
        "\"Lavender \"\"Hidcote\"\"\",\"64\",\"8\",\"40\"\n"
        "\"Box hedge\",\"120\",\"30\",\"12\"\n"
        "\"'=Yew walk\",\"300\",\"90\",\"3\"\n");

    ClickCentre(Button("print"));
    const PfXWindow options = Opened("Report Print Options", "Report_Print_Options");
    ASSERT_NE(options, 0u) << x.Error() << LogText();
    EXPECT_TRUE(x.KeepScreenshot(options, "grid-harness-print-options.png")) << x.Error();
    ClickCentre(Control("Report_Print_Options", 9));
    ASSERT_TRUE(x.WaitFor([&] { return Line("help ") == "help 97"; }, 20000)) << LogText();
    ClickCentre(Control("Report_Print_Options", 2977));
    const PfXWindow file = x.WaitForWindow("Print File", 20000);
    ASSERT_NE(file, 0u) << x.Error() << LogText();
    TakeKeyboard(file, "Print_File");
    ASSERT_TRUE(PfXWaitDrawn(x, file)) << x.Error();
    ASSERT_TRUE(x.Type("plants")) << x.Error();
    ASSERT_TRUE(x.Key("Return")) << x.Error();
    ASSERT_TRUE(x.WaitFor([&] { return !Line("printed ").empty(); }, 30000)) << LogText();
    const std::string pdf = m_folder + "/plants.pdf";
    EXPECT_EQ(Line("printed "), "printed " + pdf);
    ASSERT_TRUE(fs::exists(pdf));
    const std::string check = RunCommand("qpdf --check '" + pdf + "' 2>&1");
    EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
    EXPECT_EQ(check.find("[exit"), std::string::npos) << check;
    const std::string text = RunCommand("pdftotext -layout '" + pdf + "' - 2>&1");
    for (const char* wanted : {"Planting List", "Name", "Length", "Area", "Count", "Page 1 of 1", "Spring beds",
             "Herb strip", "=Yew walk"})
        EXPECT_NE(text.find(wanted), std::string::npos) << wanted << " in:\n" << text;
    // The heading line holds the four titles in order.
    const size_t name = text.find("Name");
    EXPECT_LT(name, text.find("Length"));
    EXPECT_LT(text.find("Length"), text.find("Area"));
    EXPECT_LT(text.find("Area"), text.find("Count"));
    EXPECT_TRUE(x.WaitForWindowGone("Report Print Options", 10000));
    // The progress gauge setting is on for the job and back off after it.
    EXPECT_EQ(Line("gauge during "), "gauge during the job 1") << LogText();
    EXPECT_TRUE(x.WaitFor([&] { return Line("gauge after ") == "gauge after 0"; }, 10000)) << LogText();
}

} // namespace
