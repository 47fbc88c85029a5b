// The built symbol editor's start as a person meets it, on its own virtual X
// server and empty private home and XDG folders, driven by real input only:
// the window "Verdigo Symbol Editor" shows the editor's own menus (File
// opened by its key), the desktop knows the editor and its icon, a second
// start with "/new" hands over and ends at once while the first opens a new
// symbol (and so do "/paste", answered by the running editor, and "/edit:"
// with its object), a start with a bad "/edit:" tells the user which switch it cannot
// follow, and every service slot the program links holds the program's
// implementation.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>
#include <iostream>

#include "tests/support/glyphor/GlyphorEditor.h"
#include "tests/support/halvern/StarterCatalogueChecks.h"
#include "tests/support/halvern/StarterTableRows.h"
#include "tests/support/kt2/KtTestDrawingSlots.h"
#include "tests/support/platform/PfTestCommandOutput.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestServiceReport.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "tests/support/xinput/PfXWait.h"

// The font cache the words' reading of the screenshots fills is not the
// test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace glyphor_tests;
namespace fs = std::filesystem;

class GlyphorStart : public GlyphorEditor {
protected:
    GlyphorStart() : GlyphorEditor("glyphor-start") {}

    // The main window's title names the symbol drawing it shows.
    static bool ShowsSymbol(const std::string& title)
    {
        const std::string head = std::string(kEditorTitle) + " - ";
        return title.rfind(head, 0) == 0 && title.size() > head.size();
    }
    // A message box of the editor: a shown top-level window that is neither
    // the main window nor the start's splash window (both named for the
    // editor; the box has no caption of its own).
    PfXWindow WaitForBox(int timeoutMs)
    {
        return WaitForWindowBeside(timeoutMs, [&](PfXWindow w) { return input.Title(w).find(kEditorTitle) == std::string::npos; });
    }
    // A shown top-level window with a caption other than the main window
    // and the start's splash window ("About ..."): a question box captioned
    // with the editor's name, not a menu's popup.
    PfXWindow WaitForQuestion(int timeoutMs)
    {
        return WaitForWindowBeside(timeoutMs, [&](PfXWindow w) { const std::string title = input.Title(w);
            return !title.empty() && title.rfind("About ", 0) != 0;
        });
    }
    // A menu's popup, which carries the program's name, is no box.
    template <typename Taken> PfXWindow WaitForWindowBeside(int timeoutMs, Taken taken)
    {
        PfXWindow found = 0;
        input.WaitFor([&] {
            for (PfXWindow w : input.TopLevels())
                if (w != main && input.TopLevel(w) == w && input.IsMapped(w) && !input.IsPopup(w) && taken(w)) {
                    found = w;
                    return true;
                }
            return false;
        }, timeoutMs);
        return found;
    }
};

TEST_F(GlyphorStart, TheWindowShowsTheEditorsMenusAndTheDesktopKnowsIt)
{
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    EXPECT_TRUE(IsEditorTitle(input.Title(main))) << input.Title(main);
    // The start installed the starter catalogue beside the editor into the
    // empty home, its libraries in the folder the planner reads too.
    if (!ExpectStarterCatalogueIn(VERDIGO_GLYPHOR_PROGRAM, data))
        std::cout << "The build installed no starter catalogue beside the editor.\n";
    EXPECT_TRUE(input.KeepScreenshot(main, "glyphor-main-window.png")) << input.Error();
    // The content bar shows at the right with its caption.
    {
        const fs::path png = folder.Path() / "glyphor-content-bar.png";
        std::string read;
        const bool captioned = input.WaitFor([&] {
            if (!input.Screenshot(main, png.string()))
                return false;
            std::vector<Word> words = ReadWords(png.string());
            const int right = input.Geometry(main).width * 3 / 4;
            read.clear();
            for (const Word& w : words)
                if (w.x >= right)
                    read += w.text + " ";
            return Letters(read).find("contentlibrarian") != std::string::npos;
        }, 30000);
        EXPECT_TRUE(captioned) << "the window's right part reads: " << read;
    }
    // The main window carries the editor's icon: the first picture of its
    // _NET_WM_ICON has the size ImageMagick reads from the icon file.
    const std::string iconFile = (fs::path(VERDIGO_SOURCE_ROOT) / "resources" / "glyphor" / "Glyphor.png").string();
    const std::string iconSize = PfTestCommandOutput("identify -format '%w, %h' '" + iconFile + "'");
    const std::string windowIcon = PfTestCommandOutput(
        "xprop -id " + std::to_string(main) + " -f _NET_WM_ICON 32c ' = $0, $1' _NET_WM_ICON");
    EXPECT_EQ(iconSize, "64, 64");
    EXPECT_EQ(windowIcon, "_NET_WM_ICON(CARDINAL) = " + iconSize);

    // The File menu opens by its key: the editor's own, with its four
    // entries and two separators (New Symbol, Save Symbol, Save Symbol As,
    // Exit), not the framework's longer File menu.
    const std::vector<PfXWindow> before = input.TopLevels();
    ASSERT_TRUE(input.Key("Alt+F") && input.Sync(main)) << input.Error();
    PfXWindow popup = 0;
    ASSERT_TRUE(input.WaitFor([&] {
        for (PfXWindow w : input.TopLevels())
            if (std::find(before.begin(), before.end(), w) == before.end() && input.IsMapped(w)) {
                popup = w;
                return true;
            }
        return false;
    }, 20000)) << "the File menu did not open";
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "glyphor-file-menu.png")) << input.Error();
    const PfXRect box = input.Geometry(popup);
    // Four entries and two separators stand in a short menu; the framework's
    // File menu has more than a dozen entries.
    EXPECT_GT(box.height, 40);
    EXPECT_LT(box.height, 200) << "the File menu is not the editor's";
    ASSERT_TRUE(input.Key("Escape") && input.Sync(main)) << input.Error();

    // The desktop entry with its name and icon, and no type of file.
    const fs::path entryPath = fs::path(data) / "applications" / "halvern-glyphor.desktop";
    const std::string entry = PfTestReadFile(entryPath);
    // The desktop's own checker takes the entry.
    const std::string valid = PfTestCommandOutput("desktop-file-validate '" + entryPath.string() + "' 2>&1; echo status $?");
    EXPECT_NE(valid.find("status 0"), std::string::npos) << valid;
    EXPECT_NE(entry.find("\nName=Verdigo Symbol Editor\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=halvern-glyphor\n"), std::string::npos) << entry;
    // No type of file: symbols come from libraries.
    EXPECT_NE(entry.find("\nMimeType=\n"), std::string::npos) << entry;
    EXPECT_TRUE(fs::is_empty(fs::path(data) / "mime" / "packages") || !fs::exists(fs::path(data) / "mime" / "packages"))
        << "the editor registered a type of file";
    EXPECT_EQ(PfTestReadFile(fs::path(data) / "icons" / "hicolor" / "64x64" / "apps" / "halvern-glyphor.png"),
        PfTestReadFile(fs::path(VERDIGO_SOURCE_ROOT) / "resources" / "glyphor" / "Glyphor.png"));

    // File > Exit by its keys: the unchanged symbol closes without a question.
    ASSERT_TRUE(Away() && Keys({ "Alt+F" }) && input.Key("x")) << input.Error();
    EXPECT_NE(WaitForEnd(pid, 30000), -1) << "the editor did not end";
}

TEST_F(GlyphorStart, ASecondStartWithNewHandsOverAndEndsAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    const std::string first = input.Title(main);
    const auto start = std::chrono::steady_clock::now();
    const PfStartedProgram again = PfStartProgram({ VERDIGO_GLYPHOR_PROGRAM, "/new" });
    ASSERT_GT(again.pid, 0) << again.error;
    second = again.pid;
    EXPECT_NE(WaitForEnd(second, 30000), -1) << "the second start did not end";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "the first editor ended";
    // The first editor closed its unchanged symbol and opened a new one.
    EXPECT_TRUE(input.WaitFor([&] { return input.Title(main) != first && ShowsSymbol(input.Title(main)); }, 20000))
        << "the editor shows the same symbol: " << input.Title(main);
    // The picture for people once the new drawing has painted.
    EXPECT_TRUE(Settled(main)) << "the editor's window does not stand still";
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "glyphor-after-hand-over.png")) << input.Error();

    // "/paste" asks the running editor for a new symbol and waits for its
    // answer before it hands the paste over; "/edit:" hands its object over,
    // which the running editor opens on a new symbol (no library holds this
    // one, so the new symbol stays empty). Each second start ends by itself.
    for (const char* handed : { "/paste", "/edit:987654" }) {
        SCOPED_TRACE(handed);
        const std::string before = input.Title(main);
        const PfStartedProgram next = PfStartProgram({ VERDIGO_GLYPHOR_PROGRAM, handed });
        ASSERT_GT(next.pid, 0) << next.error;
        second = next.pid;
        EXPECT_NE(WaitForEnd(second, 30000), -1) << "the second start did not end";
        EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "the first editor ended";
        EXPECT_TRUE(input.WaitFor([&] { return input.Title(main) != before && ShowsSymbol(input.Title(main)); }, 20000))
            << "the editor made no new symbol: " << input.Title(main);
    }
    // The picture for people once the new drawing has painted.
    EXPECT_TRUE(Settled(main)) << "the editor's window does not stand still";
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "glyphor-after-handed-symbol.png")) << input.Error();
    // File > Exit by its keys: the unchanged symbol closes without a question.
    ASSERT_TRUE(Away() && Keys({ "Alt+F" }) && input.Key("x")) << input.Error();
    EXPECT_NE(WaitForEnd(pid, 30000), -1) << "the editor did not end";
}

// A second start with "/edit:" asks the running editor for a new symbol and
// waits for its answer: the running editor first asks its user about the
// changed symbol; Cancel keeps that symbol, the second start ends by itself
// and hands nothing over.
TEST_F(GlyphorStart, ASecondStartWithEditWaitsForTheQuestionAndCancelKeepsTheSymbol)
{
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    // A line drawn by Draw > Lines > Line Single and two clicks in the view
    // changes the symbol.
    // The view once its place stands still.
    ASSERT_TRUE(FindStillView()) << "the editor shows no view";
    const Box& v = sheet.inside;
    const int x0 = v.x + v.width / 3, x1 = v.x + v.width * 2 / 3, y = v.y + v.height / 2;
    // The command takes its first point once it has started; on a busy
    // machine that may come after the clicks, and a person then picks the
    // command once more and clicks again.
    bool shown = false;
    for (int attempt = 0; attempt < 2 && !shown; ++attempt) {
        if (attempt > 0) {
            ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
        }
        ASSERT_TRUE(PickFromMenu("Alt+D", { MenuRow{ 2, 1 }, MenuRow{ 0, 0 } }, "glyphor-start-line-menu.png")
            && MenusClosed()) << "Draw > Line Single could not be picked";
        // The row's command starts from the editor's event loop.
        ASSERT_TRUE(input.Sync(main)) << input.Error();
        ASSERT_TRUE(input.Click(main, x0, y) && input.Sync(main) && input.Click(main, x1, y) && input.Sync(main)
            && Away()) << input.Error();
        shown = input.WaitFor([&] { return ShapeInkNear(input.Capture(main), (x0 + x1) / 2, y) > 0; }, 10000);
    }
    EXPECT_TRUE(shown) << "the line does not show";
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
    const std::string changed = input.Title(main);
    EXPECT_TRUE(input.KeepScreenshot(main, "glyphor-changed-symbol.png")) << input.Error();

    const PfStartedProgram next = PfStartProgram({ VERDIGO_GLYPHOR_PROGRAM, "/edit:987654" });
    ASSERT_GT(next.pid, 0) << next.error;
    second = next.pid;
    // The running editor's question about its changed symbol.
    const PfXWindow box = WaitForQuestion(30000);
    if (box == 0) {
        EXPECT_TRUE(input.KeepScreenshot(input.Root(), "glyphor-no-hand-over-question.png")) << input.Error();
    }
    ASSERT_NE(box, 0u) << "the running editor asks nothing about its changed symbol";
    ASSERT_TRUE(Settled(box)) << "the question does not stand still";
    const std::vector<Word> words = [&] {
        const std::string name = "glyphor-hand-over-question.png";
        EXPECT_TRUE(input.KeepScreenshot(box, name)) << input.Error();
        const fs::path png = folder.Path() / name;
        return input.Screenshot(box, png.string()) ? ReadWords(png.string()) : std::vector<Word>{};
    }();
    EXPECT_NE(Letters(TextOf(words)).find("hasbeenchanged"), std::string::npos) << TextOf(words);
    // The second start waits for the answer: it still runs once the
    // question has been read.
    EXPECT_EQ(::waitpid(second, nullptr, WNOHANG), 0) << "the second start did not wait for the answer";
    const Word* cancel = FindWord(words, "Cancel");
    ASSERT_NE(cancel, nullptr) << "no Cancel on the question: " << TextOf(words);
    ASSERT_TRUE(input.Click(box, cancel->x + cancel->width / 2, cancel->y + cancel->height / 2)) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return !input.IsMapped(box); }, 20000)) << "Cancel does not close the question";
    EXPECT_NE(WaitForEnd(second, 30000), -1) << "the second start did not end after Cancel";
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "the first editor ended";
    // Nothing was handed over: the changed symbol stays once the editor
    // has come round its event loop, where a hand-over would be taken.
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    EXPECT_TRUE(Settled(main)) << "the editor's window does not stand still";
    EXPECT_EQ(input.Title(main), changed);
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "glyphor-after-cancelled-hand-over.png")) << input.Error();

    // The symbol is still the changed one: File > Exit asks about it; No.
    ASSERT_TRUE(Away() && Keys({ "Alt+F" }) && input.Key("x")) << input.Error();
    PfXWindow exit = 0;
    const fs::path png = folder.Path() / "glyphor-exit-question.png";
    ASSERT_TRUE(input.WaitFor([&] {
        exit = WaitForQuestion(1000);
        return exit != 0 && exit != box;
    }, 30000)) << "File > Exit asks nothing about the changed symbol";
    // It is read again until its No reads: on a busy machine a look right
    // after it came found it still blank.
    std::vector<Word> ask;
    const Word* no = nullptr;
    input.WaitFor([&] {
        if (!Settled(exit) || !input.Screenshot(exit, png.string()))
            return false;
        ask = ReadWords(png.string());
        no = FindWord(ask, "No");
        return no != nullptr;
    }, 30000);
    ASSERT_NE(no, nullptr) << "no No on the question: " << TextOf(ask);
    ASSERT_TRUE(input.Click(exit, no->x + no->width / 2, no->y + no->height / 2)) << input.Error();
    EXPECT_NE(WaitForEnd(pid, 30000), -1) << "the editor runs on after No";
}

TEST_F(GlyphorStart, ABadEditSwitchIsNamedInAMessage)
{
    ASSERT_NO_FATAL_FAILURE(StartEditor({ "/edit:abc" }));
    const PfXWindow box = WaitForBox(30000);
    ASSERT_NE(box, 0u) << "no message about the switch";
    // The box has painted its text: light and dark pixels both.
    EXPECT_TRUE(input.WaitFor([&] {
        const PfImage shot = input.Capture(box);
        int light = 0, dark = 0;
        for (int y = 0; y < shot.Height(); y += 2)
            for (int x = 0; x < shot.Width(); x += 2) {
                const PfRgba c = shot.Pixel(x, y);
                const int sum = int(c.r) + c.g + c.b;
                if (sum > 600)
                    ++light;
                else if (sum < 200)
                    ++dark;
            }
        return light > 100 && dark > 20;
    }, 20000)) << "the message shows no text";
    EXPECT_TRUE(input.KeepScreenshot(box, "glyphor-bad-switch.png")) << input.Error();
    // The box is answered by its key; the editor runs on without a symbol
    // command of its own.
    ASSERT_TRUE(input.Key("Return")) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return !input.IsMapped(box); }, 20000)) << "the message did not close";
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "the editor ended";
    // File > Exit by its keys: the unchanged symbol closes without a question.
    ASSERT_TRUE(Away() && Keys({ "Alt+F" }) && input.Key("x")) << input.Error();
    EXPECT_NE(WaitForEnd(pid, 30000), -1) << "the editor did not end";
}

TEST(GlyphorServices, EverySlotHoldsTheProgramsImplementation)
{
    PfTestFolder folder("glyphor-services");
    ::setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
    const std::vector<PfTestFilledSlot> filled = KtTestDrawingProgramSlots({
        {"application commands", "LvSymbolApp"},
        {"application context", "GlyphorContext"},
        {"application front", "GlyphorFront"},
        {"drawing host", "LvSymbolDwgHost"},
        {"window bridge", "KtWxUi"},
        {"keyboard-entry window of the command stack", "KtInputXYZMaker"},
        {"macro host", "KtMacros"},
        {"number settings", "IniNumberSettings"},
        {"planner layer of the symbol libraries", "LvApp::SymbolLibraryLink"},
        {"catalogue layers of placed symbols", "LvApp::SymbolPlacementLink"},
        // The content bar's pages and the landscape kinds' interim pages.
        {"pages of the content bar", "call"},
        {"library and menu calls of the content bar's symbol pages", "call"},
        {"symbol pages of the landscape kinds", "call"},
        {"extended hatch page of the landscape", "call"},
        {"library of the content bar's symbols page", "call"},
        {"catalogue editor window", "COEMainWindowViews"},
        {"catalogue search, favourites and chooser windows", "CHvSearchDialogViews"},
        {"greenhouse chooser window", "CHvGreenhouseChooserViews"},
        {"price grid and price details windows", "CHvPriceEditorViews"},
        {"catalogue object of a new symbol", "CatalogueEditorMaker"},
        {"printer values of the drawings", "call"},
        {"sheet of a new drawing from the printer's page", "call"},
        {"printer record of the main frame", "call"},
        {"scale names of the command texts", "call"},
    });
    const std::vector<PfTestWaitingSlot> waiting = KtTestDrawingProgramWaiting({
        {"customer chooser and editor windows", "a command that opens the customer chooser; the editor has none"},
        {"PDF booklet window", "the proposal program's booklet command; the editor has none"},
    });
    const std::vector<std::string> problems =
        PfTestProgramServiceProblems({VERDIGO_GLYPHOR_PROGRAM}, folder.Path(), std::chrono::seconds(90), filled, waiting);
    for (const std::string& problem : problems)
        ADD_FAILURE() << problem;
}

} // namespace

TEST_F(GlyphorStart, OptionsPensAndColorsOpensTheLayersPensAndColorsSheet)
{
    ASSERT_NO_FATAL_FAILURE(StartEditor({ "/new" }));
    ASSERT_TRUE(input.Sync(main, kStartAnswerMs)) << input.Error();
    // Options > Pens and Colors by its keys: the sheet the start installed,
    // captioned with the command's name, not a message that it is missing.
    // The row's letter once the menu shows: a key before it would go to
    // the drawing. On a busy machine the toolkit may miss the menu's key
    // while the window is still taking the keyboard: it is sent again while
    // no menu shows.
    ASSERT_TRUE(input.HasFocus(main) || (input.Focus(main) && input.WaitFor([&] { return input.HasFocus(main); }, 10000)))
        << "the editor does not take the keyboard";
    const std::vector<PfXWindow> before = input.TopLevels();
    ASSERT_TRUE(Away()) << input.Error();
    PfXWindow menu = 0;
    for (int attempt = 0; attempt < 3 && menu == 0; ++attempt) {
        ASSERT_TRUE(Keys({ "Alt+O" })) << input.Error();
        menu = PfXWaitForPopup(input, before, 8000);
    }
    if (menu == 0) {
        EXPECT_TRUE(input.KeepScreenshot(input.Root(), "glyphor-no-options-menu.png")) << input.Error();
    }
    ASSERT_NE(menu, 0u) << "Alt+O drops no Options menu";
    ASSERT_TRUE(input.Key("p")) << input.Error();
    const PfXWindow sheet = input.WaitForWindow("Layers, Pens and Colors", 30000);
    ASSERT_NE(sheet, 0u) << "no sheet opened";
    EXPECT_TRUE(Settled(sheet, main)) << "the sheet does not settle";
    EXPECT_TRUE(input.KeepScreenshot(sheet, "glyphor-pens-and-colors.png")) << input.Error();
    // Cancel closes it and the editor goes on.
    ASSERT_TRUE(input.Key("Escape")) << input.Error();
    EXPECT_TRUE(input.WaitForWindowGone("Layers, Pens and Colors", 30000)) << "the sheet stays";
    ASSERT_TRUE(Away() && Keys({ "Alt+F" }) && input.Key("x")) << input.Error();
    EXPECT_NE(WaitForEnd(pid, 30000), -1) << "the editor did not end";
}

namespace {

// The subcategory of the deciduous trees in the starter tables, whose
// library the symbols page shows on a first start.
constexpr int kDeciduousTrees = 1;

class GlyphorContentBar : public GlyphorEditor {
protected:
    GlyphorContentBar() : GlyphorEditor("glyphor-content") {}

    // The words read in the main window's right quarter, where the bar
    // docks; their boxes in the main window's pixels.
    std::vector<Word> BarWords(const char* name)
    {
        const fs::path png = folder.Path() / name;
        if (!input.Screenshot(main, png.string()))
            return {};
        std::vector<Word> words = ReadWords(png.string());
        const int right = input.Geometry(main).width * 3 / 4;
        words.erase(std::remove_if(words.begin(), words.end(), [&](const Word& w) { return w.x < right; }), words.end());
        return words;
    }
    // The deciduous trees' names as the tables give them.
    static std::vector<std::string> TreeNames()
    {
        std::vector<std::string> names;
        const std::vector<StarterTableRow> objects = ReadStarterRows(StarterTablesFolder(VERDIGO_SOURCE_ROOT), "objects-*");
        for (const StarterTableRow& row : StarterRowsWhere(objects, "SubcategoryID", std::to_string(kDeciduousTrees)))
            names.push_back(row["CommonName"]);
        return names;
    }
    // The letters of a name's first two words: what reads of a label whose
    // end the bar's edge may cut.
    static std::string LeadingLetters(const std::string& name)
    {
        const size_t first = name.find(' ');
        const size_t second = first == std::string::npos ? std::string::npos : name.find(' ', first + 1);
        return Letters(name.substr(0, second));
    }
    // A line drawn across the view's middle by Draw > Lines > Line Single
    // and two clicks; its ends kept in from and to.
    void DrawLine()
    {
        ASSERT_TRUE(FindStillView()) << "the editor shows no view";
        const Box& v = sheet.inside;
        from = { v.x + v.width / 3, v.y + v.height / 2 };
        to = { v.x + v.width * 2 / 3, v.y + v.height / 2 };
        bool shown = false;
        // The command takes its first point once it has started; on a busy
        // machine that may come after the clicks, and a person then picks
        // the command once more and clicks again.
        for (int attempt = 0; attempt < 2 && !shown; ++attempt) {
            if (attempt > 0) {
                ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
            }
            ASSERT_TRUE(PickFromMenu("Alt+D", { kLinesPopup, kLineSingleRow }, "glyphor-content-line-menu.png")
                && MenusClosed()) << "Draw > Line Single could not be picked";
            ASSERT_TRUE(input.Sync(main)) << input.Error();
            ASSERT_TRUE(input.Click(main, from.x, from.y) && input.Sync(main) && input.Click(main, to.x, to.y)
                && input.Sync(main) && Away()) << input.Error();
            shown = input.WaitFor([&] { return ShapeInkNear(input.Capture(main), (from.x + to.x) / 2, from.y) > 0; }, 10000);
        }
        ASSERT_TRUE(shown) << "the line does not show";
        ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
    }

    Pixel from, to;
};

TEST_F(GlyphorContentBar, TheFirstStartShowsTheSymbolsPageWhoseLibraryTheSaveDialogProposes)
{
    const std::vector<std::string> trees = TreeNames();
    ASSERT_GE(trees.size(), 3u) << "the tables hold too few deciduous trees";
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    // The bar at the right on its symbols page: the caption, the first
    // standard library in the drop-down and its trees in the list (the
    // first, selected, in the highlight colour, is not read).
    std::vector<Word> words;
    std::string missing;
    const bool shown = input.WaitFor([&] {
        words = BarWords("glyphor-content-bar.png");
        const std::string read = Letters(TextOf(words));
        missing.clear();
        for (size_t i = 1; i < trees.size(); ++i)
            if (read.find(LeadingLetters(trees[i])) == std::string::npos)
                missing += trees[i] + "; ";
        return read.find("contentlibrarian") != std::string::npos && read.find("treedeciduous") != std::string::npos
            && missing.empty();
    }, 60000);
    EXPECT_TRUE(input.KeepScreenshot(main, "glyphor-content-symbols-page.png")) << input.Error();
    ASSERT_TRUE(shown) << "not listed: " << missing << "the bar reads: " << TextOf(words);

    // A line drawn, Ctrl+S: the save dialog proposes the page's library.
    ASSERT_NO_FATAL_FAILURE(DrawLine());
    ASSERT_TRUE(Away() && Keys({ "Ctrl+s" })) << input.Error();
    const PfXWindow dialog = input.WaitForWindow(kSaveSymbolTitle, 30000);
    ASSERT_NE(dialog, 0u) << "Ctrl+S opens no \"" << kSaveSymbolTitle << "\"";
    ASSERT_TRUE(BoxSettled(dialog)) << "the save dialog does not settle with the keyboard";
    std::vector<Word> read;
    const bool proposed = input.WaitFor([&] {
        const fs::path png = folder.Path() / "save-dialog.png";
        read = input.Screenshot(dialog, png.string()) ? ReadWords(png.string()) : std::vector<Word>{};
        return Letters(TextOf(read)).find("treedeciduous") != std::string::npos;
    }, 30000);
    EXPECT_TRUE(input.KeepScreenshot(dialog, "glyphor-content-save-dialog.png")) << input.Error();
    EXPECT_TRUE(proposed) << "the save dialog reads: " << TextOf(read);
    ASSERT_TRUE(input.Key("Escape")) << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone(kSaveSymbolTitle, 30000)) << "Escape does not close the save dialog";
}


// The symbols page's create button: with a line of the symbol selected, a
// click opens the creation wizard, which the keys and clicks fill in (name
// "Gate", the lower left corner, saved in the library typed as "User", type
// "Fence"); Finish puts the symbol into the user library, which olefile
// reads strictly.
TEST_F(GlyphorContentBar, TheCreateButtonOpensTheWizardWhoseSymbolTheUserLibraryThenHolds)
{
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    std::vector<Word> words;
    ASSERT_TRUE(input.WaitFor([&] {
        words = BarWords("glyphor-content-bar.png");
        return Letters(TextOf(words)).find("treedeciduous") != std::string::npos;
    }, 60000)) << "the bar reads: " << TextOf(words);
    ASSERT_NO_FATAL_FAILURE(DrawLine());
    // A click on the line selects it.
    const Pixel middle{ (from.x + to.x) / 2, from.y };
    ASSERT_TRUE(input.Click(main, middle.x, middle.y) && input.Sync(main) && Away()) << input.Error();
    ASSERT_TRUE(Settled(main)) << "the editor's window does not stand still";

    // The page's buttons in a row under the list, each showing its picture:
    // point, insert, the three arrays, create and fields.
    const PfXRect window = input.Geometry(main);
    const int barLeft = window.width * 3 / 4;
    std::vector<Box> pictures;
    for (const Box& b : ColourPatches(input.Capture(main), { barLeft, window.height - 90, window.width - barLeft, 88 }))
        if (b.width >= 8 && b.height >= 8 && b.width <= 24 && b.height <= 24)
            pictures.push_back(b);
    std::sort(pictures.begin(), pictures.end(), [](const Box& a, const Box& b) { return a.x < b.x; });
    EXPECT_TRUE(input.KeepScreenshot(main, "glyphor-content-line-selected.png")) << input.Error();
    ASSERT_EQ(pictures.size(), 7u) << "the page's row does not show its seven buttons' pictures";
    const Pixel create{ pictures[5].CentreX(), pictures[5].CentreY() };
    ASSERT_TRUE(input.Click(main, create.x, create.y) && input.Sync(main)) << input.Error();
    const PfXWindow wizard = input.WaitForWindow("Create Symbol Definition", 30000);
    ASSERT_NE(wizard, 0u) << "the create button opens no wizard";
    ASSERT_TRUE(input.Sync(wizard) && input.WaitUncovered(wizard) && Settled(wizard))
        << "the wizard does not stand still";
    EXPECT_TRUE(input.KeepScreenshot(wizard, "glyphor-content-wizard-opened.png")) << input.Error();

    // The name field under its label takes the keys by a click; the name
    // typed; the base point list to its first row; Save in Library
    // checked, "User" typed as the library.
    {
        std::vector<Word> read;
        const Word* label = nullptr;
        ASSERT_TRUE(input.WaitFor([&] {
            const fs::path png = folder.Path() / "wizard-opened.png";
            read = input.Screenshot(wizard, png.string()) ? ReadWords(png.string()) : std::vector<Word>{};
            label = FindWord(read, "symbol");
            return label != nullptr;
        }, 30000)) << "the wizard reads no name label: " << TextOf(read);
        ASSERT_TRUE(input.Click(wizard, label->x, label->y + label->height + 14) && input.Sync(wizard)) << input.Error();
    }
    // Tab leads to the base point list, whose first row Home chooses; the
    // check box by its key; the library's field, left of Browse, by a click.
    ASSERT_TRUE(input.Type("Gate") && input.Key("Tab") && input.Key("Home") && input.Key("Alt+s") && input.Sync(wizard))
        << input.Error();
    ASSERT_TRUE(Settled(wizard)) << "the wizard does not stand still";
    {
        std::vector<Word> read;
        const Word* browse = nullptr;
        ASSERT_TRUE(input.WaitFor([&] {
            const fs::path png = folder.Path() / "wizard-browse.png";
            read = input.Screenshot(wizard, png.string()) ? ReadWords(png.string()) : std::vector<Word>{};
            browse = FindWord(read, "Browse");
            return browse != nullptr;
        }, 30000)) << "the wizard reads no Browse: " << TextOf(read);
        ASSERT_TRUE(input.Click(wizard, browse->x - 120, browse->y + browse->height / 2) && input.Sync(wizard))
            << input.Error();
        ASSERT_TRUE(input.Type("User") && input.Sync(wizard)) << input.Error();
    }
    ASSERT_TRUE(Settled(wizard)) << "the wizard does not stand still";
    const auto clickWord = [&](const char* text, const char* shot) {
        const Word* found = nullptr;
        std::vector<Word> read;
        input.WaitFor([&] {
            const fs::path png = folder.Path() / shot;
            read = input.Screenshot(wizard, png.string()) ? ReadWords(png.string()) : std::vector<Word>{};
            found = FindWord(read, text);
            return found != nullptr;
        }, 30000);
        EXPECT_TRUE(input.KeepScreenshot(wizard, shot)) << input.Error();
        EXPECT_NE(found, nullptr) << "the wizard reads no " << text << ": " << TextOf(read);
        // Finish closes the wizard: the round trip goes through the main window.
        return found && input.Click(wizard, found->x + found->width / 2, found->y + found->height / 2)
            && input.Sync(main);
    };
    {
        const fs::path png = folder.Path() / "wizard-name.png";
        ASSERT_TRUE(input.Screenshot(wizard, png.string())) << input.Error();
        const std::string read = Letters(TextOf(ReadWords(png.string())));
        EXPECT_NE(read.find("gate"), std::string::npos) << "the name does not read: " << read;
        EXPECT_NE(read.find("lowerleftcorner"), std::string::npos) << "the base point is not the lower left corner: " << read;
        EXPECT_NE(read.find("user"), std::string::npos) << "the library does not read: " << read;
    }
    ASSERT_TRUE(clickWord("Next", "glyphor-content-wizard-name.png"));
    // A library not there yet is made once the user agrees.
    PfXWindow ask = 0;
    input.WaitFor([&] {
        for (PfXWindow w : input.TopLevels())
            if (w != main && w != wizard && input.TopLevel(w) == w && input.IsMapped(w) && !input.IsPopup(w)
                && !input.Title(w).empty() && input.Title(w).rfind("About ", 0) != 0)
                ask = w;
        return ask != 0;
    }, 3000);
    if (ask != 0) {
        ASSERT_TRUE(Settled(ask)) << input.Error();
        EXPECT_TRUE(input.KeepScreenshot(ask, "glyphor-content-wizard-question.png")) << input.Error();
        ASSERT_TRUE(input.Key("Return") && input.Sync(wizard)) << input.Error();
    }

    // The fields page: "Fence" typed as the type, Finish.
    ASSERT_TRUE(input.WaitFor([&] {
        const fs::path png = folder.Path() / "wizard-fields.png";
        return input.Screenshot(wizard, png.string()) && FindWord(ReadWords(png.string()), "Hyperlink") != nullptr;
    }, 30000)) << "Next does not lead to the fields page";
    ASSERT_TRUE(input.Key("Alt+t") && input.Type("Fence") && input.Sync(wizard)) << input.Error();
    ASSERT_TRUE(Settled(wizard)) << "the wizard does not stand still";
    ASSERT_TRUE(clickWord("Finish", "glyphor-content-wizard-fields.png"));
    ASSERT_TRUE(input.WaitFor([&] { return !input.IsMapped(wizard); }, 30000)) << "Finish does not close the wizard";

    // olefile, strict, reads the user library: it holds "Gate" of type
    // "Fence".
    OleLibrary ole;
    const OleEntry* gate = nullptr;
    EXPECT_TRUE(input.WaitFor([&] {
        ole = ReadWithOlefile(UserLibrary(), folder.Path() / "previews");
        gate = ole.ok ? ole.Find("Gate") : nullptr;
        return gate != nullptr;
    }, 30000)) << "the user library holds no Gate: " << ole.output;
    if (gate) {
        EXPECT_EQ(gate->type, "Fence");
        EXPECT_GT(gate->definitionBytes, 0) << "Gate has no definition";
    }
    EXPECT_TRUE(input.KeepScreenshot(main, "glyphor-content-symbol-created.png")) << input.Error();
}

} // namespace
