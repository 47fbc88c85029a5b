// The library browser's window as a person uses it: the real pointer picks
// a library and a symbol in its lists and presses OK; the lists show the
// libraries and the chosen library's symbols, OK waits for a symbol, and the
// chosen symbol comes back loaded into the drawing.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/timer.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/dialogs/KtDlgBridge.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbSymbol.h"
#include "core/landscape/LvDlg_BrowseLibraries.h"
#include "core/landscape/tests/LvDwgFixture.h"
#include "core/symbols/KtSlb.h"
#include "tests/support/dialogs/KtDlgGuiHarness.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

namespace fs = std::filesystem;

namespace {

// The initializer runs before main, so the environment is registered before any test starts.
// GoogleTest takes ownership of it; the pointer exists only to make the call happen.
const testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new PfWxTestEnvironment("kt2_landscape_gui_tests"));

// Library 0 and 1 are files of the test's folder.
class TwoLibraryDwg : public LvDwg {
public:
    explicit TwoLibraryDwg(std::vector<std::string> paths) : LvDwg(nullptr, nullptr, 0), m_paths(std::move(paths)) {}
    HvFile LibraryFile(int library) const override
    {
        // The range is checked before the index is used: with two paths, -1 and 2 both give an
        // empty HvFile.
        return library >= 0 && library < static_cast<int>(m_paths.size()) ? HvFile(m_paths[size_t(library)]) : HvFile();
    }

private:
    std::vector<std::string> m_paths;
};

using dlg_gui::Centre;
using dlg_gui::Entries;
using dlg_gui::QuietBridge;

// The browser over the test's two libraries.
class TwoLibraryBrowser : public LvDlg_BrowseLibraries {
public:
    using LvDlg_BrowseLibraries::LvDlg_BrowseLibraries;

protected:
    int LibraryCount() const override { return 2; }
    // The order must match the paths SetUp hands to TwoLibraryDwg, since index 1 has to mean Roses
    // both here and in LibraryFile.
    std::string LibraryName(int index) const override { return index == 0 ? "Shrubs" : "Roses"; }
};

// The screen point of entry index of list id, found by the list's own
// hit test; false when no row answers.
bool RowPoint(wxWindow* dialog, int id, int index, wxPoint& point)
{
    auto* list = dynamic_cast<wxListBox*>(dialog->FindWindow(id));
    if (!list)
        return false;
    const wxSize size = list->GetClientSize();
    // Walks down the middle of the list a pixel at a time, so the first hit is the row's top edge.
    // The point returned lies 4 pixels lower, inside the row: a row starting at y = 20 is clicked
    // at y = 24. A row scrolled out of view is not found.
    for (int y = 1; y < size.y; ++y)
        if (list->HitTest(wxPoint(size.x / 2, y)) == index) {
            point = list->ClientToScreen(wxPoint(size.x / 2, y + 4));
            return true;
        }
    return false;
}

// Writes two library files into a temporary folder and replaces the base fixture's drawing with
// one that finds them by index. Message boxes go to m_ui for the length of a test.
class LvDlgBrowseLibrariesGui : public LvDwgTest {
protected:
    void SetUp() override
    {
        LvDwgTest::SetUp();
        m_uiBefore = PfSetUi(&m_ui);
        // mkdtemp writes the final name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/lvbrowsegui.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        const std::string shrubs = (fs::path(m_folder) / "Shrubs.slb").string();
        const std::string roses = (fs::path(m_folder) / "Roses.slb").string();
        // The symbols are built in a drawing that lasts only for SetUp. The drawing under test is
        // a separate one, so a symbol found there later did not come from here.
        LvDwg source(nullptr, nullptr, 0);
        ASSERT_TRUE(source.Create());
        // Neither the names nor the ids are in ascending order (Yew 640, Boxwood 501), so a list
        // sorted by either would differ from the file's order.
        Write(source, shrubs, {{"Yew", 640}, {"Boxwood", 501}});
        Write(source, roses, {{"Rambler", 777}, {"Climber", 778}});
        auto drawing = std::make_unique<TwoLibraryDwg>(std::vector<std::string>{shrubs, roses});
        ASSERT_TRUE(drawing->Create());
        // Made active before the assignment below lets go of the previous drawing; moving the
        // pointer does not change the address registered here.
        KtTblDrawing::SetActive(drawing.get());
        dwg = std::move(drawing);
    }
    void TearDown() override
    {
        // Put back while m_ui still exists, as it is a member of this fixture and dies with it.
        PfSetUi(m_uiBefore);
        LvDwgTest::TearDown();
        // Empty when SetUp stopped before the folder was made.
        if (!m_folder.empty())
            fs::remove_all(m_folder);
    }
    static void Write(LvDwg& source, const std::string& path, std::vector<std::pair<const char*, int>> symbols)
    {
        ASSERT_TRUE(KtSlb::CreateEmpty(path.c_str()));
        KtSlb library;
        ASSERT_TRUE(library.Open(HvFile(path), false));
        for (const auto& [name, objectId] : symbols) {
            auto* symbol = new KtDbSymbol;
            symbol->SetName(name);
            symbol->AddToDwg(source.EntityHost(), nullptr, 0);
            symbol->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(12, 24, 0)), true);
            symbol->SetObjectID(objectId);
            ASSERT_EQ(library.AddSymbol(&source, symbol, false), KT_STATUS_OK);
        }
        library.Close();
    }

    QuietBridge m_ui;
    std::string m_folder;

private:
    PfUi* m_uiBefore = nullptr;
};

TEST_F(LvDlgBrowseLibrariesGui, ClickingALibraryListsItsSymbolsAndOkHandsBackTheClickedSymbol)
{
    // A harness window whose button opens the browser, as a command's
    // button would; everything after is real clicks.
    int result = 0;
    // Outlives the browser, which is local to the lambda. It stays usable because the symbol
    // belongs to the drawing, as the last expectation confirms.
    KtDbSymbol* chosen = nullptr;
    dlg_gui::Harness harness("Browse harness", "Libraries...", [&] {
        TwoLibraryBrowser browser(*dwg, nullptr);
        result = browser.DoModal();
        chosen = dynamic_cast<KtDbSymbol*>(browser.Result());
    });

    PfXInput input;
    ASSERT_TRUE(input.Ok()) << input.Error();
    // The window lives in the test's own thread, so waits inside the input helper must keep
    // handling its events.
    input.SetPump([] { PfWxPump(1); });
    ASSERT_NE(input.WaitForWindow("Browse harness", 5000), 0u) << input.Error();
    PfWxPump(10, 20);

    // The script runs a step a tick while the browser holds its modal loop.
    std::vector<std::string> librariesShown, symbolsFirst, symbolsAfterClick;
    // The first two start as the opposite of what is expected, so a step that never ran fails the
    // test instead of passing unnoticed.
    bool okBeforeSymbol = true, okAfterSymbol = false, rescued = false;
    std::string failure;
    int step = 0, ticks = 0;
    wxPoint p;
    wxTimer timer;
    // Runs inside the browser's modal loop, while the test is still in harness.Run, so the locals
    // captured by reference are alive. A tick does at most one step, which leaves the browser time
    // to handle a click before the next step looks at it.
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxWindow* dialog = dlg_gui::Shown("Browse Libraries");
        if (!dialog)
            return;
        if (!dlg_gui::ScriptTick(input, dialog, ticks, rescued))
            return;
        switch (step) {
        case 0:
            librariesShown = Entries(dialog, LvDlg_BrowseLibraries::kLibraryList);
            symbolsFirst = Entries(dialog, LvDlg_BrowseLibraries::kSymbolList);
            okBeforeSymbol = dialog->FindWindow(kDlgIdOk)->IsThisEnabled();
            // The click is tried only when RowPoint has filled p. The step advances either way, so
            // a failed click is recorded and not repeated.
            if (!RowPoint(dialog, LvDlg_BrowseLibraries::kLibraryList, 1, p) || !input.Click(input.Root(), p.x, p.y))
                failure = "the second library's row cannot be clicked";
            ++step;
            break;
        case 1:
            // Waits for the list to change from the first library's symbols. From tick 100 it
            // takes whatever is shown, so a click without effect ends as a failed comparison and
            // not as an endless wait. The count is not reset between steps, so the limit covers
            // the whole script.
            if (Entries(dialog, LvDlg_BrowseLibraries::kSymbolList) == symbolsFirst && ticks < 100)
                return;
            symbolsAfterClick = Entries(dialog, LvDlg_BrowseLibraries::kSymbolList);
            if (!RowPoint(dialog, LvDlg_BrowseLibraries::kSymbolList, 1, p) || !input.Click(input.Root(), p.x, p.y))
                failure = "the second symbol's row cannot be clicked";
            ++step;
            break;
        case 2: {
            wxWindow* ok = dialog->FindWindow(kDlgIdOk);
            // The same limit applies here: if OK is still disabled by then, okAfterSymbol records
            // false.
            if (!ok->IsThisEnabled() && ticks < 100)
                return;
            okAfterSymbol = ok->IsThisEnabled();
            // The screenshot is a by-product: if the window is not found in time, the script goes
            // on to click OK.
            if (const PfXWindow top = input.WaitForWindow("Browse Libraries", 1000))
                input.KeepScreenshot(top, "browse-libraries-roses-climber.png");
            const wxPoint c = Centre(ok);
            if (!input.Click(input.Root(), c.x, c.y))
                failure = "OK cannot be clicked";
            ++step;
            break;
        }
        default:
            break;
        }
    });
    // Everything below reads what the script recorded, so a fatal failure inside Run ends the test
    // here.
    ASSERT_NO_FATAL_FAILURE(harness.Run(input, timer));

    ASSERT_TRUE(harness.closed) << "the browser did not close";
    ASSERT_EQ(failure, "");
    EXPECT_FALSE(rescued) << "the browser ignored the clicks";
    // The message is evaluated only when the expectation fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(m_ui.boxes.empty()) << m_ui.boxes.front();
    EXPECT_EQ(librariesShown, (std::vector<std::string>{"Shrubs", "Roses"}));
    EXPECT_EQ(symbolsFirst, (std::vector<std::string>{"Yew", "Boxwood"})) << "the first library's, in its order";
    EXPECT_FALSE(okBeforeSymbol) << "OK waits for a symbol";
    EXPECT_EQ(symbolsAfterClick, (std::vector<std::string>{"Rambler", "Climber"}));
    EXPECT_TRUE(okAfterSymbol);
    // These checks are fatal because chosen is dereferenced right after them; it is null if the
    // result was not a KtDbSymbol.
    ASSERT_EQ(result, kDlgIdOk);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->Name(), "Climber");
    // Row 1 of the second library was written as Climber with id 778, so name and id together show
    // that the clicked row came back.
    EXPECT_EQ(chosen->ObjectID(), 778);
    // Compares addresses: the browser must hand back the drawing's own symbol, not an equal copy.
    EXPECT_EQ(dwg->FindSymbol(778), chosen) << "loaded into the drawing";
}

} // namespace
