// The Symbol Explorer on the display, driven by real clicks and keys: how a
// run ends (Escape, Close without a library), the library's symbols listed
// in name order on the Symbol tab, Set Current and Close, Ctrl+Tab, and the
// stored splitter and style applied at opening; a library file's menu in the
// tree, opened by a right click and its entries picked by a click.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>
#include <wx/wx.h>

#include <wx/timer.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/Kt_Cmd.h"
#include "core/bars/CAD_CmdButtonBitmap.h"
#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/KtDlgBridge.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/settings/KtRegistry.h"
#include "core/symbols/KtSymExp.h"
#include "core/symbols/KtSymList.h"
#include "core/util/KtAppCommands.h"
#include "core/symbols/tests/KtSlbFixture.h"
#include "core/symbolswx/KtDlgSymbolExplorer.h"
#include "core/dialogs/CAD_Grid.h"
#include "core/entities/KtDbLine.h"
#include "core/symbols/KtSlb.h"
#include "core/symbols/KtSymFields.h"
#include "core/symbols/KtSymCreate.h"
#include "core/symbolswx/KtDlgSymbolCreate.h"
#include "core/commands/KtSets.h"
#include "core/symbols/tests/KtSlbDirectoryDump.h"
#include "platform/PfImage.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfTestButtonPictures.h"
#include "tests/support/xinput/PfXDialogFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Takes the place of the program's message boxes: a box is answered at once from the two answer
// fields, so no test blocks on one, and its text is kept in boxes for the test to compare.
class RecordingBridge : public KtDlgBridge {
public:
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override
    {
        boxes.push_back(request.text);
        // The answer depends on the buttons offered: a three-way box gets yesNoCancelAnswer, a
        // Yes/No box gets questionAnswer, and other boxes get Ok.
        if (request.buttons == PfMessageButtons::YesNoCancel)
            return yesNoCancelAnswer;
        return request.buttons == PfMessageButtons::YesNo ? questionAnswer : PfMessageAnswer::Ok;
    }
    std::vector<std::string> boxes;
    PfMessageAnswer questionAnswer = PfMessageAnswer::Yes;
    // Ok is none of the three choices such a box offers, so a test that expects one sets this
    // field first, as the wizard test does with Yes.
    PfMessageAnswer yesNoCancelAnswer = PfMessageAnswer::Ok;
};

// The command texts the programs' application object gives menus, from the
// core's command table; nothing is disabled. The programs' application
// object, so that the tool bar's buttons find their built-in pictures.
class TableCommands : public KtApp {
public:
    uint32_t GetCommandFlags(int) override { return 0; }
    uint32_t GetCommandStyle(int) override { return 0; }
    uint32_t GetMenuFlags(int) override { return 0; }
    int GetCommandString(int id, int kind, char* buffer, unsigned size, PfInstance module, int) override
    {
        return Kt_CmdLoadString(module, id, kind, buffer, size);
    }
    int IsCommandDisabled(int, int) override { return 0; }
    const char* DisabledReason() const override { return ""; }
    uint32_t GetHelpContext(int) override { return 0; }
    uint32_t AppFlags() const override { return 0; }
    uint32_t AppFlags2() const override { return 0; }
};

// Reads in binary mode, so library files compare byte for byte. A file that cannot be opened reads
// as an empty string, which fails a comparison with "companion".
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A row of a popup menu counted from its top: its index and the separators
// above it (the toolkit's rows on the test display).
constexpr int kMenuRow = 25;
constexpr int kMenuSeparator = 1;
// The y offset of a row's middle from the popup's top edge. Row 2 with one separator above it
// gives 2 * 25 + 1 * 1 + 12 = 63.
int MenuRowCentre(int index, int separators) { return index * kMenuRow + separators * kMenuSeparator + kMenuRow / 2; }

// Tells the dialogs which main window and drawing are the active ones. It holds plain pointers and
// owns neither; SetUp fills them in before the host is installed.
class ActiveDrawingHost : public KtDlgHost {
public:
    PfWindow* MainWindow() override { return mainWindow; }
    KtDwg* ActiveDrawing() override { return drawing; }
    PfWindow* mainWindow = nullptr;
    KtDwg* drawing = nullptr;
};

// A bitmap file of size × size pixels of one colour, from the format's layout.
Bytes PlainBmp(int size, uint8_t r, uint8_t g, uint8_t b)
{
    // Bitmap rows are padded to a multiple of four bytes: 23 pixels need 69 bytes and take 72, 35
    // pixels need 105 and take 108.
    const int rowBytes = (size * 3 + 3) & ~3;
    // The 54 bytes are the 14-byte file header and the 40-byte info header. A 23-pixel picture
    // takes 54 + 72 * 23 = 1710 bytes, and the zero fill serves the padding and the header fields
    // not set below.
    Bytes out(54 + size_t(rowBytes * size), 0);
    auto le32 = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k)
            out[at + size_t(k)] = uint8_t(v >> (8 * k));
    };
    out[0] = 'B';
    out[1] = 'M';
    le32(2, uint32_t(out.size()));
    // Where the pixels start, counted from the file's beginning; the next line gives the info
    // header's own size.
    le32(10, 54);
    le32(14, 40);
    le32(18, uint32_t(size));
    // A positive height means the rows are stored bottom-up, which makes no difference in a
    // picture of one colour.
    le32(22, uint32_t(size));
    // One plane and 24 bits a pixel. Both are 16-bit fields whose high bytes stay zero from the
    // fill.
    out[26] = 1;
    out[28] = 24;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // A 24-bit bitmap stores blue first, then green and red, so the three arguments go in
            // reversed.
            uint8_t* p = &out[54 + size_t(y * rowBytes + x * 3)];
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
    return out;
}

// Runs the explorer on a real display against libraries in a folder of the test's own. SetUp swaps
// in the recording message boxes, the dialog host and the command table. Run opens the explorer
// and calls the test's steps inside its modal loop, and the helpers below find controls, click
// items and pick from popup menus for those steps.
class KtSymExpWindow : public KtSlbFixture, public PfXDialogFixture {
protected:
    void SetUp() override
    {
        KtSlbFixture::SetUp();
        // A fatal assertion here ends SetUp, so no window is made without a display. TearDown
        // still runs after that, with the saved pointers at their null defaults.
        ASSERT_TRUE(PfWxTestStart("kt2_symbolswx_tests")) << "no display: run under xvfb-run -a";
        KtRegistry::SetProgramFolder(m_folder + "/program/");
        // Settings are shared by the whole process; resetting them here and in TearDown keeps a
        // test from seeing the library or folder another test stored.
        KtIni::ResetToDefaults();
        m_previousUi = PfSetUi(&m_bridge);
        // A fatal failure inside a called function returns from that function alone; this macro
        // makes it end SetUp too, before the frame is used below.
        ASSERT_NO_FATAL_FAILURE(OpenFrame("Library harness"));
        m_host.mainWindow = KtPf(frame);
        m_host.drawing = m_dwg.get();
        KtSetDlgHost(&m_host);
        m_previousCommands = KtSetAppCommands(&m_commands);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: the host and the commands are members of this fixture, so
        // the process must stop pointing at them before the fixture goes away.
        KtSetAppCommands(m_previousCommands);
        KtSetDlgHost(nullptr);
        CloseFrame();
        PfSetUi(m_previousUi);
        KtIni::ResetToDefaults();
        KtRegistry::SetProgramFolder({});
        KtSlbFixture::TearDown();
    }
    // A library whose directory holds Shrub, Bench and Tree in that order,
    // each with a preview of its own colour.
    std::string ThreeSymbolLibrary()
    {
        // Deliberately not in name order, so a test can tell the explorer's sorted list (Bench,
        // Shrub, Tree) from the order in the file.
        const char* names[3] = {"Shrub", "Bench", "Tree"};
        const uint8_t colours[3][3] = {{0, 128, 0}, {128, 64, 0}, {0, 0, 255}};
        Bytes dir;
        // The version record comes first and its number matches the layout of the entries that
        // Entry514 writes below.
        std::vector<std::pair<std::string, Bytes>> nodes{{"Version", VersionRecord(514)}};
        for (int i = 0; i < 3; ++i)
            Append(dir, Entry514(names[i], "Type", std::string("About ") + names[i], "S" + std::to_string(i), 0, -1));
        nodes.emplace_back("Directory", dir);
        for (int i = 0; i < 3; ++i) {
            const std::string storage = "S" + std::to_string(i);
            // A name ending in a slash makes a storage and carries no bytes. The symbol's storage
            // and its Bitmaps storage are listed before the two pictures inside them, and the name
            // S0, S1 or S2 is the one its directory entry refers to.
            nodes.emplace_back(storage + "/", Bytes());
            nodes.emplace_back(storage + "/Bitmaps/", Bytes());
            nodes.emplace_back(storage + "/Bitmaps/Small", PlainBmp(23, colours[i][0], colours[i][1], colours[i][2]));
            nodes.emplace_back(storage + "/Bitmaps/Color", PlainBmp(35, colours[i][0], colours[i][1], colours[i][2]));
        }
        const std::string path = Path("Plants.slb");
        EXPECT_TRUE(WriteRaw(path, nodes));
        return path;
    }
    // Opens the explorer by a real click on the frame's button, as a person
    // starts it from the program, while steps drive it once it shows; its
    // result.
    bool Run(const std::function<void(PfXWindow)>& steps, int& done, bool& shown)
    {
        bool result = false, ended = false;
        // Both results are cleared first, so a test that runs the explorer twice cannot take the
        // first run's values for the second's.
        done = 0;
        shown = false;
        auto* open = new wxButton(frame, wxID_ANY, "Symbol Explorer...", wxPoint(20, 20), wxSize(180, 32));
        open->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
            // Queued before the explorer starts, because CAD_SymExpRun does not return until the
            // dialog ends. The modal loop then works off the queue, and the steps run while the
            // window is open.
            frame->CallAfter([&] {
                const PfXWindow window = input.WaitForWindow("Symbol Explorer");
                shown = window != 0;
                // Without a window the steps are skipped and shown stays false, which the tests
                // assert on before they look at anything the steps should have gathered.
                if (!shown)
                    return;
                PfWxPump(10, 20);
                steps(window);
            });
            result = CAD_SymExpRun(m_dwg.get(), &done);
            // Set after the modal call has returned, so the wait below ends when the whole run is
            // over and not when the window first shows.
            ended = true;
        });
        PfWxPump(5, 20);
        const wxRect r = open->GetScreenRect();
        EXPECT_TRUE(input.Click(input.Root(), r.x + r.width / 2, r.y + r.height / 2)) << input.Error();
        // The steps run inside this wait, so its 60 seconds cover the whole run, including the
        // steps' own waits.
        EXPECT_TRUE(input.WaitFor([&] { return ended; }, 60000)) << "the explorer did not open and end";
        // The button goes away so that a second Run in the same test can place its own at the same
        // spot.
        open->Destroy();
        PfWxPump(5, 10);
        return result;
    }
    template <class T>
    static T* Control(int id)
    {
        // Searches the windows of the whole program. The result is null both when no window has
        // the id and when the one found is of another class, so callers can test for either with
        // one check.
        return dynamic_cast<T*>(wxWindow::FindWindowById(id));
    }
    static int ItemImage(wxListCtrl& list, long index)
    {
        wxListItem item;
        item.SetId(index);
        // The mask tells the list which parts to fill in; without it the image would not be
        // fetched. A failed lookup gives -1, which is no valid image index.
        item.SetMask(wxLIST_MASK_IMAGE);
        return list.GetItem(item) ? item.GetImage() : -1;
    }
    void ClickListItem(int index)
    {
        wxListCtrl* list = Control<wxListCtrl>(kSymExpList);
        ASSERT_NE(list, nullptr);
        wxRect r;
        // The label's rectangle is used because a click there hits the item in each view style. It
        // is in the list's own coordinates and is turned into screen ones for the click.
        ASSERT_TRUE(list->GetItemRect(index, r, wxLIST_RECT_LABEL));
        const wxPoint at = list->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
        input.Click(input.Root(), at.x, at.y);
        PfWxPump(10, 20);
    }

    // The Symbol tree's item whose label is text; not ok when none shows.
    static wxTreeItemId TreeItem(wxTreeCtrl& tree, const wxTreeItemId& from, const std::string& text)
    {
        if (!from.IsOk())
            return {};
        // Looks depth first and returns the first match from the top, so a file name that appears
        // under two folders gives the upper one.
        if (tree.GetItemText(from).utf8_string() == text)
            return from;
        wxTreeItemIdValue cookie;
        // The cookie holds the place in this item's children, so each level of the recursion needs
        // its own.
        for (wxTreeItemId c = tree.GetFirstChild(from, cookie); c.IsOk(); c = tree.GetNextChild(from, cookie))
            if (const wxTreeItemId found = TreeItem(tree, c, text); found.IsOk())
                return found;
        return {};
    }
    // Right-clicks the label of the tree item text and, once the menu shows,
    // keeps a screenshot named shot and clicks the row; the menu's entries
    // as shown; false when no menu showed.
    bool PickFromItemMenu(const std::string& text, int row, int separators, const char* shot,
                          std::vector<std::string>* shown = nullptr)
    {
        wxPoint at;
        if (!LabelCentre(text, at))
            return false;
        // Button 3 is the right mouse button; the menu opens at the label's middle.
        return PickFromMenuOpenedBy([&] { input.Click(input.Root(), at.x, at.y, 3); }, row, separators, shot, shown);
    }
    // The screen point at the middle of the tree item's label.
    bool LabelCentre(const std::string& text, wxPoint& at)
    {
        wxTreeCtrl* tree = Control<wxTreeCtrl>(kSymExpSymbolTree);
        if (!tree)
            return false;
        const wxTreeItemId item = TreeItem(*tree, tree->GetRootItem(), text);
        wxRect r;
        // Asking for the text's rectangle alone keeps the point on the label. The call fails for
        // an item that is scrolled out of view or inside a closed folder, and then there is
        // nothing to click.
        if (!item.IsOk() || !tree->GetBoundingRect(item, r, true))
            return false;
        at = tree->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
        return true;
    }
    // Does open and, once a menu shows (within waitMs), keeps a screenshot
    // named shot and clicks the row; false when no menu showed.
    bool PickFromMenuOpenedBy(const std::function<void()>& open, int row, int separators, const char* shot,
                              std::vector<std::string>* shown = nullptr, int waitMs = 10000)
    {
        wxTreeCtrl* tree = Control<wxTreeCtrl>(kSymExpSymbolTree);
        if (!tree)
            return false;
        // The windows open beforehand are remembered, so the popup can be known as the one that
        // was not there.
        const std::vector<PfXWindow> before = input.TopLevels();
        bool picked = false;
        // The menu runs its own loop once it shows: the pick happens there.
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            // The pumping below can deliver another timer tick while this one is still at work;
            // the flag keeps the row from being clicked twice.
            if (picked)
                return;
            const std::vector<PfXWindow> tops = input.TopLevels();
            // The last window in the list has to be a new one; until it is, the menu has not shown
            // and the next tick looks again.
            if (tops.empty() || std::find(before.begin(), before.end(), tops.back()) != before.end())
                return;
            picked = true;
            timer.Stop();
            // The entries were gathered by OnMenuOpen when the menu opened, which comes before its
            // window can be seen here. They are copied before the click closes the menu.
            if (shown)
                *shown = menuSeen;
            // The row is found from the popup's real position, as the toolkit may shift a menu to
            // fit the screen. 40 pixels in from the left lies on the entry's text.
            const PfXRect popup = input.Geometry(tops.back());
            const int y = popup.y + MenuRowCentre(row, separators);
            // The pointer moves first and the click follows after the screenshot, so the picture
            // shows the row highlighted.
            input.MoveTo(input.Root(), popup.x + 40, y);
            PfWxPump(3, 20);
            EXPECT_TRUE(input.KeepScreenshot(input.Root(), shot)) << input.Error();
            input.Click(input.Root(), popup.x + 40, y);
        });
        // The timer must be running before the menu opens, since the popup's own loop may hold up
        // this function until the menu closes.
        timer.Start(100);
        menuSeen.clear();
        tree->Bind(wxEVT_MENU_OPEN, &KtSymExpWindow::OnMenuOpen, this);
        open();
        // Comes back false after waitMs without a menu. A test that expects no menu passes a short
        // time so as not to sit out the full ten seconds.
        const bool done = input.WaitFor([&] { return picked; }, waitMs);
        timer.Stop();
        PfWxPump(10, 20);
        // Looked up again and not taken from tree, because the picked command may have ended the
        // explorer and destroyed the control meanwhile.
        if (wxTreeCtrl* still = Control<wxTreeCtrl>(kSymExpSymbolTree))
            still->Unbind(wxEVT_MENU_OPEN, &KtSymExpWindow::OnMenuOpen, this);
        return done;
    }
    void OnMenuOpen(wxMenuEvent& e)
    {
        // A separator has an empty label and is kept as an empty string, so the expected lists
        // show where it stands. The labels keep the & that marks the access key.
        if (wxMenu* menu = e.GetMenu())
            for (wxMenuItem* entry : menu->GetMenuItems())
                menuSeen.push_back(entry->GetItemLabel().utf8_string());
        // Skipping passes the event on, so the explorer's own handling of the opening menu still
        // happens.
        e.Skip();
    }
    // A second library beside Plants.slb, with a companion of its own.
    std::string OtherLibrary(const std::string& plants)
    {
        const std::string other = Path("Other.slb");
        // A byte copy, so tests may compare what becomes of Other.slb with Plants.slb even after
        // Other.slb has been renamed.
        std::filesystem::copy_file(plants, other);
        // A short known text, by which the copy and rename tests recognise the companion at its
        // new place.
        std::ofstream(Path("Other.SIS"), std::ios::binary) << "companion";
        return other;
    }

    RecordingBridge m_bridge;
    ActiveDrawingHost m_host;
    PfUi* m_previousUi = nullptr;
    TableCommands m_commands;
    KtAppCommands* m_previousCommands = nullptr;
    std::vector<std::string> menuSeen;
};

TEST_F(KtSymExpWindow, EscapeEndsTheRunWithoutAMessage)
{
    int done = 0;
    bool shown = false;
    const bool result = Run(
        [&](PfXWindow window) {
            input.KeepScreenshot(window, "symexp-escape");
            input.Key("Escape");
        },
        done, shown);
    ASSERT_TRUE(shown);
    // Escape gives a false result, yet done is 1: done says that the run is over, not how it
    // ended.
    EXPECT_FALSE(result);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(m_bridge.boxes.empty());
}

TEST_F(KtSymExpWindow, CloseWithoutACurrentLibraryAsksForOneAndStaysOpen)
{
    int done = 0;
    bool shown = false;
    bool stillOpen = false;
    int tab = -1;
    const bool result = Run(
        [&](PfXWindow) {
            // No library has been stored, as SetUp reset the settings, so Close has to refuse.
            ClickCentreOf(kSymExpClose);
            PfWxPump(10, 20);
            // The list can still be found by its id just when the dialog was not destroyed by the
            // click.
            stillOpen = Control<wxWindow>(kSymExpList) != nullptr;
            if (wxNotebook* tabs = Control<wxNotebook>(kSymExpTabControl))
                tab = tabs->GetSelection();
            // Close did not end the run, so Escape must; otherwise Run would wait until its time
            // is up.
            input.Key("Escape");
        },
        done, shown);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(tab, 0);
    ASSERT_EQ(m_bridge.boxes.size(), 1u);
    EXPECT_NE(m_bridge.boxes[0].find("You must select a Current Symbol Library."), std::string::npos)
        << m_bridge.boxes[0];
    EXPECT_FALSE(result);
    EXPECT_EQ(done, 1);
}

TEST_F(KtSymExpWindow, TheLibrarysSymbolsAreListedByNameAndTheChosenOneBecomesCurrent)
{
    const std::string library = ThreeSymbolLibrary();
    // Stored before the run, because the explorer reads the current library when it opens.
    KtIni::SetString(kDefaultSymbolLibrary, library.c_str(), true);
    int done = 0;
    bool shown = false;
    std::vector<std::string> names;
    std::string status;
    bool setCurrentBefore = true, setCurrentAfter = false;
    int treeImage = -1, benchImage = -1;
    const bool result = Run(
        [&](PfXWindow window) {
            wxListCtrl* list = Control<wxListCtrl>(kSymExpList);
            if (!list)
                return;
            for (int i = 0; i < list->GetItemCount(); ++i)
                names.push_back(list->GetItemText(i).utf8_string());
            if (wxStatusBar* bar = Control<wxStatusBar>(kSymExpStatusBar))
                status = bar->GetStatusText(1).utf8_string();
            setCurrentBefore = Control<wxWindow>(kSymExpSetCurrent)->IsEnabled();
            input.KeepScreenshot(window, "symexp-library");
            // Row 2 is Tree in the sorted list, although the file's own order also puts it last;
            // rows 0 and 1 are the ones that change places.
            ClickListItem(2);
            setCurrentAfter = Control<wxWindow>(kSymExpSetCurrent)->IsEnabled();
            ClickCentreOf(kSymExpSetCurrent);
            PfWxPump(10, 20);
            // The images are read before Close is clicked, as the list control does not outlive
            // the dialog.
            treeImage = ItemImage(*list, 2);
            benchImage = ItemImage(*list, 0);
            input.KeepScreenshot(window, "symexp-set-current");
            ClickCentreOf(kSymExpClose);
        },
        done, shown);
    ASSERT_TRUE(shown);
    EXPECT_EQ(names, (std::vector<std::string>{"Bench", "Shrub", "Tree"}));
    // The text is in the status bar's second field and starts with a space.
    EXPECT_EQ(status, " Library " + library + " has 3 symbols");
    // The library file is selected in the tree, so Set Current is on at once.
    EXPECT_TRUE(setCurrentBefore);
    EXPECT_TRUE(setCurrentAfter);
    EXPECT_TRUE(result);
    EXPECT_EQ(done, 1);
    // The chosen item shows the marker, the last of the 3 + 1 images; the
    // others keep their own.
    EXPECT_EQ(treeImage, 3);
    EXPECT_EQ(benchImage, 0);
    EXPECT_EQ(KtIni::GetString(kDefaultSymbolLibrary), library);
    // The test stores no symbol folder itself, so this value comes from the run: it is the folder
    // of the library that became current.
    EXPECT_EQ(KtIni::GetString(kPathSymbol), m_folder);
    EXPECT_TRUE(m_bridge.boxes.empty());
}

TEST_F(KtSymExpWindow, WithNoCurrentLibraryTheTreeOpensOnTheLibrariesFolderUnderAHiddenOne)
{
    // A first start's libraries live below a folder whose name starts with a
    // dot, which the tree shows only along the path it opens on.
    const std::string plants = ThreeSymbolLibrary();
    const std::string folder = Path(".local/share/Symbols");
    std::filesystem::create_directories(folder);
    // The library is moved, not copied, so the hidden folder holds the one and only Plants.slb of
    // this test.
    std::filesystem::rename(plants, folder + "/Plants.slb");
    // Only the folder is stored and no current library, which is the state under test: the tree
    // has to choose its opening place from the folder alone.
    KtIni::SetString(kPathSymbol, folder.c_str(), true);
    int done = 0;
    bool shown = false;
    std::string selected;
    std::vector<std::string> names;
    Run(
        [&](PfXWindow window) {
            wxTreeCtrl* tree = Control<wxTreeCtrl>(kSymExpSymbolTree);
            if (!tree)
                return;
            if (tree->GetSelection().IsOk())
                selected = tree->GetItemText(tree->GetSelection()).utf8_string();
            input.KeepScreenshot(window, "symexp-first-start");
            // The library, shown under the opened folder, clicked as a
            // person would.
            wxPoint at;
            // Accepts the label with or without the file's ending, as this test is about the
            // folder that is opened and not about how names are shown.
            if (LabelCentre("Plants.slb", at) || LabelCentre("Plants", at)) {
                input.Click(input.Root(), at.x, at.y);
                // Waits for the three symbols instead of a fixed time, since the click has to go
                // through the tree, the file and the list.
                input.WaitFor([&] {
                    PfWxPump(2, 10);
                    wxListCtrl* list = Control<wxListCtrl>(kSymExpList);
                    return list && list->GetItemCount() == 3;
                }, 20000);
            }
            if (wxListCtrl* list = Control<wxListCtrl>(kSymExpList))
                for (int i = 0; i < list->GetItemCount(); ++i)
                    names.push_back(list->GetItemText(i).utf8_string());
            input.Key("Escape");
        },
        done, shown);
    ASSERT_TRUE(shown);
    EXPECT_EQ(selected, "Symbols");
    EXPECT_EQ(names, (std::vector<std::string>{"Bench", "Shrub", "Tree"}));
    // Opening on the folder says nothing: no library was asked for.
    EXPECT_TRUE(m_bridge.boxes.empty()) << m_bridge.boxes.front();
}

TEST_F(KtSymExpWindow, CtrlTabShowsTheDrawingsTabAndEveryRunStartsOnTheSymbolTab)
{
    int done = 0;
    bool shown = false;
    int before = -1, after = -1;
    bool drawingsTreeShown = false, symbolTreeHidden = false;
    Run(
        [&](PfXWindow window) {
            before = Control<wxNotebook>(kSymExpTabControl)->GetSelection();
            // Puts the keyboard focus inside the dialog, on the list, so that the key is tried
            // from a control other than the tabs themselves.
            ClickCentreOf(kSymExpList);
            input.Key("ctrl+Tab");
            PfWxPump(10, 20);
            after = Control<wxNotebook>(kSymExpTabControl)->GetSelection();
            drawingsTreeShown = Control<wxWindow>(kSymExpDrawingsTree)->IsShown();
            symbolTreeHidden = !Control<wxWindow>(kSymExpSymbolTree)->IsShown();
            input.KeepScreenshot(window, "symexp-drawings-tab");
            input.Key("Escape");
        },
        done, shown);
    ASSERT_TRUE(shown);
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(drawingsTreeShown);
    EXPECT_TRUE(symbolTreeHidden);
    // The first run ended on tab 1. The second one must open on tab 0 again, which shows that the
    // last tab is not carried over.
    int second = -1;
    Run(
        [&](PfXWindow) {
            second = Control<wxNotebook>(kSymExpTabControl)->GetSelection();
            input.Key("Escape");
        },
        done, shown);
    ASSERT_TRUE(shown);
    EXPECT_EQ(second, 0);
}

TEST_F(KtSymExpWindow, StoredSplitterAndStyleApplyAtOpening)
{
    // Both values are written before the explorer opens, as it applies them while it sets up its
    // controls. The assertions stop the test if a value could not be stored.
    ASSERT_EQ(CAD_RegWriteValue(KT_INI_TEXT, 4, "Dialogs", "Symbol Explorer", "Splitter", "26"), 1);
    ASSERT_EQ(CAD_RegWriteValue(KT_INI_TEXT, 4, "Dialogs", "Symbol Explorer", "Style", "2"), 1);
    int done = 0;
    bool shown = false;
    int treeRight = -1, listLeft = -1;
    bool smallIcons = false;
    // Starts as true although false is expected, so the check fails if the steps never got as far
    // as reading the buttons.
    bool anyChecked = true;
    Run(
        [&](PfXWindow) {
            const wxRect tree = Control<wxWindow>(kSymExpSymbolTree)->GetRect();
            treeRight = tree.x + tree.width;
            listLeft = Control<wxWindow>(kSymExpList)->GetRect().x;
            smallIcons = Control<wxListCtrl>(kSymExpList)->HasFlag(wxLC_SMALL_ICON);
            wxToolBar* bar = Control<wxToolBar>(kSymExpToolbar);
            anyChecked = bar->GetToolState(kSymExpStyleIcons) || bar->GetToolState(kSymExpStyleList)
                || bar->GetToolState(kSymExpStyleDetails);
            input.Key("Escape");
        },
        done, shown);
    ASSERT_TRUE(shown);
    // The stored position 26 is the middle of the gap: the tree ends at 26 - 2 = 24 and the list
    // starts at 26 + 2 = 28.
    EXPECT_EQ(treeRight, 24);
    EXPECT_EQ(listLeft, 28);
    EXPECT_TRUE(smallIcons);
    // Style 2 is the small icon view, for which the tool bar has no button, so none of its three
    // style buttons may be down.
    EXPECT_FALSE(anyChecked);
}

TEST_F(KtSymExpWindow, TheLibrarysMenuMakesItCurrent)
{
    const std::string plants = ThreeSymbolLibrary();
    const std::string other = OtherLibrary(plants);
    KtIni::SetString(kDefaultSymbolLibrary, plants.c_str(), true);
    KtIni::SetString(kPathSymbol, m_folder.c_str(), true);
    int done = 0;
    bool shown = false;
    bool picked = false;
    std::string status;
    int image = -1, plantsImage = -1;
    Run(
        [&](PfXWindow) {
            // Row 0 is Set Current, with its middle 12 pixels below the popup's top.
            picked = PickFromItemMenu("Other.slb", 0, 0, "symexp-menu-set-current");
            if (wxStatusBar* bar = Control<wxStatusBar>(kSymExpStatusBar))
                status = bar->GetStatusText(1).utf8_string();
            wxTreeCtrl* tree = Control<wxTreeCtrl>(kSymExpSymbolTree);
            // Both libraries are looked at: the new one must gain the current library's image and
            // the old one must go back to the plain image.
            image = tree->GetItemImage(TreeItem(*tree, tree->GetRootItem(), "Other.slb"));
            plantsImage = tree->GetItemImage(TreeItem(*tree, tree->GetRootItem(), "Plants.slb"));
            input.Key("Escape");
        },
        done, shown);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(picked);
    // The choice is stored at once by the menu; the run itself ends with Escape, which does not
    // take it back.
    EXPECT_EQ(KtIni::GetString(kDefaultSymbolLibrary), other);
    EXPECT_EQ(status, " Library " + other + " has 3 symbols");
    EXPECT_EQ(image, kSymTreeImageCurrent);
    EXPECT_EQ(plantsImage, kSymTreeImageLibrary);
    EXPECT_TRUE(m_bridge.boxes.empty());
}

TEST_F(KtSymExpWindow, DeletingFromTheMenuNamesTheCompanionsAndNoKeepsTheFiles)
{
    const std::string plants = ThreeSymbolLibrary();
    const std::string other = OtherLibrary(plants);
    KtIni::SetString(kDefaultSymbolLibrary, plants.c_str(), true);
    KtIni::SetString(kPathSymbol, m_folder.c_str(), true);
    // The answer is set before the run, since the question is answered as soon as it is asked.
    m_bridge.questionAnswer = PfMessageAnswer::No;
    int done = 0;
    bool shown = false;
    bool picked = false;
    bool itemKept = false;
    std::vector<std::string> entries;
    Run(
        [&](PfXWindow) {
            // Set Current, a separator, Rename, Delete: the symbol folder is
            // the library's own, so no copy entry.
            picked = PickFromItemMenu("Other.slb", 2, 1, "symexp-menu-delete", &entries);
            wxTreeCtrl* tree = Control<wxTreeCtrl>(kSymExpSymbolTree);
            itemKept = TreeItem(*tree, tree->GetRootItem(), "Other.slb").IsOk();
            input.Key("Escape");
        },
        done, shown);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(picked);
    EXPECT_EQ(entries, (std::vector<std::string>{"&Set Current", "", "&Rename", "&Delete"}));
    // One question covers the library and its companion together, so both paths are looked for in
    // the same text.
    ASSERT_EQ(m_bridge.boxes.size(), 1u) << testing::PrintToString(m_bridge.boxes);
    EXPECT_NE(m_bridge.boxes[0].find(other), std::string::npos) << m_bridge.boxes[0];
    EXPECT_NE(m_bridge.boxes[0].find(Path("Other.SIS")), std::string::npos) << m_bridge.boxes[0];
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_TRUE(std::filesystem::exists(Path("Other.SIS")));
    EXPECT_TRUE(itemKept);
    // Other.slb was never current, so asking about it must leave the stored library as it was.
    EXPECT_EQ(KtIni::GetString(kDefaultSymbolLibrary), plants);
}

TEST_F(KtSymExpWindow, CopyingFromTheMenuPutsTheLibraryAndItsCompanionIntoTheSymbolFolder)
{
    const std::string plants = ThreeSymbolLibrary();
    const std::string other = OtherLibrary(plants);
    // A symbol folder other than the library's own is what makes the copy entry appear, as row 1
    // and with no separator above it.
    const std::string symbols = Path("Symbols");
    std::filesystem::create_directory(symbols);
    KtIni::SetString(kDefaultSymbolLibrary, plants.c_str(), true);
    KtIni::SetString(kPathSymbol, symbols.c_str(), true);
    int done = 0;
    bool shown = false;
    bool picked = false;
    std::vector<std::string> entries;
    Run(
        [&](PfXWindow) {
            picked = PickFromItemMenu("Other.slb", 1, 0, "symexp-menu-copy", &entries);
            input.Key("Escape");
        },
        done, shown);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(picked);
    EXPECT_EQ(entries, (std::vector<std::string>{"&Set Current", "&Copy to Symbol Folder", "", "&Rename", "&Delete"}));
    // Other.slb is a byte copy of Plants.slb, so the copy in the symbol folder must equal that
    // too.
    EXPECT_EQ(ReadAll(symbols + "/Other.slb"), ReadAll(plants));
    EXPECT_EQ(ReadAll(symbols + "/Other.SIS"), "companion");
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_TRUE(m_bridge.boxes.empty());
}

TEST_F(KtSymExpWindow, RenamingFromTheMenuEditsTheLabelAndTheCompanionFollows)
{
    const std::string plants = ThreeSymbolLibrary();
    const std::string other = OtherLibrary(plants);
    KtIni::SetString(kDefaultSymbolLibrary, plants.c_str(), true);
    KtIni::SetString(kPathSymbol, m_folder.c_str(), true);
    int done = 0;
    bool shown = false;
    bool picked = false;
    Run(
        [&](PfXWindow window) {
            // Rename is row 1 under the separator, as the symbol folder is the library's own and
            // there is no copy entry: 1 * 25 + 1 + 12 = 38 pixels down.
            picked = PickFromItemMenu("Other.slb", 1, 1, "symexp-menu-rename");
            PfWxPump(10, 20);
            // Selects the whole label, so the typed name replaces it. The ending is not typed; the
            // file is still expected as Hedges.slb.
            input.Key("ctrl+a");
            input.Type("Hedges");
            input.KeepScreenshot(window, "symexp-menu-renaming");
            // Return ends the label's editing and starts the renaming. The pumping after it lets
            // that finish before Escape goes to the dialog.
            input.Key("Return");
            PfWxPump(20, 20);
            input.Key("Escape");
        },
        done, shown);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(picked);
    EXPECT_TRUE(std::filesystem::exists(Path("Hedges.slb")));
    EXPECT_FALSE(std::filesystem::exists(other));
    EXPECT_EQ(ReadAll(Path("Hedges.SIS")), "companion");
    EXPECT_EQ(ReadAll(Path("Hedges.slb")), ReadAll(plants));
    EXPECT_TRUE(m_bridge.boxes.empty());
}

TEST_F(KtSymExpWindow, TheMenuKeyOpensTheSelectedLibrarysMenuAndARightClickBesideALabelNone)
{
    const std::string plants = ThreeSymbolLibrary();
    const std::string other = OtherLibrary(plants);
    KtIni::SetString(kDefaultSymbolLibrary, plants.c_str(), true);
    KtIni::SetString(kPathSymbol, m_folder.c_str(), true);
    int done = 0;
    bool shown = false;
    // Starts as true, the opposite of what is expected, so that a step left out cannot pass for a
    // menu that did not open.
    bool besideOpened = true, byKey = false;
    std::string afterBeside;
    Run(
        [&](PfXWindow) {
            wxPoint at;
            ASSERT_TRUE(LabelCentre("Other.slb", at));
            // Far right of the row, past the label: no item under the mouse.
            const int beside = Control<wxWindow>(kSymExpSymbolTree)->GetScreenRect().GetRight() - 30;
            // Should a menu open after all, its first row is clicked and Other.slb may become
            // current. The 1.5 second limit is what this step costs when, as expected, nothing
            // opens.
            besideOpened = PickFromMenuOpenedBy([&] { input.Click(input.Root(), beside, at.y, 3); }, 0, 0,
                "symexp-menu-beside", nullptr, 1500);
            // Read before the next click, so a change made by the click beside the label is not
            // mixed up with the one the menu key is meant to bring.
            afterBeside = KtIni::GetString(kDefaultSymbolLibrary);
            // A plain left click selects Other.slb, because the menu key has no mouse position and
            // works on the selected item.
            input.Click(input.Root(), at.x, at.y);
            PfWxPump(10, 20);
            byKey = PickFromMenuOpenedBy([&] { input.Key("Menu"); }, 0, 0, "symexp-menu-key");
            input.Key("Escape");
        },
        done, shown);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(besideOpened);
    EXPECT_EQ(afterBeside, plants);
    EXPECT_TRUE(byKey);
    EXPECT_EQ(KtIni::GetString(kDefaultSymbolLibrary), other);
    EXPECT_TRUE(m_bridge.boxes.empty());
}

} // namespace

namespace {

// The pictures a strip of the screen shows side by side: the runs of columns
// holding pixels unlike the strip's background (its top-left pixel), each
// with the rows they cover. Runs narrower than 6 pixels (a separator's line)
// are left out.
struct Picture {
    // Screen pixels, with both ends included: a picture from column 10 to column 25 is 25 - 10 + 1
    // = 16 wide.
    int left, right, top, bottom;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

// Sweeps the strip column by column. Neighbouring columns with differing pixels grow one run, and
// the first column without any ends it, so the result is in order from left to right.
std::vector<Picture> PicturesIn(const PfImage& screen, const wxRect& strip)
{
    const PfRgba background = screen.Pixel(strip.x + 1, strip.y + 1);
    auto differs = [&](int x, int y) {
        const PfRgba p = screen.Pixel(x, y);
        // The three channels' differences are added up, so slight shading counts as background: 20
        // in each channel makes 60 and is ignored, 21 in each makes 63 and counts.
        return std::abs(int(p.r) - background.r) + std::abs(int(p.g) - background.g)
            + std::abs(int(p.b) - background.b) > 60;
    };
    std::vector<Picture> out;
    Picture run{-1, -1, 0, 0};
    // Goes one column past the strip on purpose. That column is not looked at and counts as empty,
    // which closes a run that reaches the right edge.
    for (int x = strip.x; x <= strip.x + strip.width; ++x) {
        int top = -1, bottom = -1;
        if (x < strip.x + strip.width)
            for (int y = strip.y; y < strip.y + strip.height; ++y)
                if (differs(x, y)) {
                    // The rows are read downwards, so the first hit stays as the top and the
                    // latest one becomes the bottom.
                    top = top < 0 ? y : top;
                    bottom = y;
                }
        if (top >= 0) {
            if (run.left < 0)
                run = Picture{x, x, top, bottom};
            run.right = x;
            // The run's height grows to cover its tallest extent, as one column of a picture may
            // hold just a few of its rows.
            run.top = std::min(run.top, top);
            run.bottom = std::max(run.bottom, bottom);
        } else if (run.left >= 0) {
            if (run.Width() >= 6)
                out.push_back(run);
            // A negative left means that no run is open; this is reset for a run too narrow to
            // keep as well.
            run.left = -1;
        }
    }
    return out;
}

} // namespace

// The tool bar shows its four buttons whole, each with its picture, and a
// click on each does its job: the three styles switch the list's view, New
// Library starts a new library in the tree with its name being edited.
TEST_F(KtSymExpWindow, TheToolBarShowsItsButtonsWholeAndEachClickDoesItsJob)
{
    const std::string library = ThreeSymbolLibrary();
    KtIni::SetString(kDefaultSymbolLibrary, library.c_str(), true);
    int done = 0;
    bool shown = false;
    wxRect bar;
    int barBest = 0;
    std::vector<Picture> pictures;
    std::vector<int> unshown;
    bool list = false, details = false, icons = false, editing = false;
    Run(
        [&](PfXWindow window) {
            wxToolBar* toolbar = Control<wxToolBar>(kSymExpToolbar);
            if (!toolbar)
                return;
            bar = toolbar->GetScreenRect();
            barBest = toolbar->GetBestSize().y;
            PfWxPump(10, 20);
            // The whole screen is captured, so its pixels have the same coordinates as the bar's
            // screen rectangle and the clicks below need no conversion.
            const PfImage screen = input.Capture(input.Root());
            pictures = PicturesIn(screen, bar);
            // Each button shows its command's own picture, whole, in the bar.
            for (int command : {kSymExpNewLibrary, kSymExpStyleIcons, kSymExpStyleList, kSymExpStyleDetails}) {
                bool fromFile = false;
                const KtButtonImage block = CAD_CmdButtonBitmap(command, 16, fromFile, false);
                PfImage expected;
                // A command without a picture block, or one that cannot be loaded, gives an empty
                // place and so counts as not shown.
                const PfPicturePlace at = block && expected.LoadBmp(*block) == PfBmpStatus::Ok
                    ? PfFindPicture(screen, expected)
                    : PfPicturePlace{};
                if (!at.found || !bar.Contains(at.x, at.y))
                    unshown.push_back(command);
            }
            // The clicks below use fixed positions 0 to 3, so with another number of pictures the
            // dialog is closed at once and the count is reported after the run.
            if (pictures.size() != 4) {
                input.KeepScreenshot(window, "symexp-toolbar");
                input.Key("Escape");
                return;
            }
            wxListCtrl* symbols = Control<wxListCtrl>(kSymExpList);
            auto click = [&](const Picture& p) {
                input.Click(input.Root(), (p.left + p.right) / 2, (p.top + p.bottom) / 2);
                PfWxPump(10, 20);
            };
            // The buttons in order: New Library, then icons, list, details.
            click(pictures[2]);
            // The flag is read right after its own click, since the next button changes the view
            // again.
            list = symbols->HasFlag(wxLC_LIST);
            click(pictures[3]);
            details = symbols->HasFlag(wxLC_REPORT);
            click(pictures[1]);
            icons = symbols->HasFlag(wxLC_ICON);
            click(pictures[0]);
            wxTreeCtrl* tree = Control<wxTreeCtrl>(kSymExpSymbolTree);
            // The name's edit field appears some time after the click, so it is waited for; after
            // five seconds without one, editing stays false.
            input.WaitFor([&] {
                PfWxPump(2, 20);
                return tree && tree->GetEditControl() != nullptr;
            }, 5000);
            editing = tree && tree->GetEditControl() != nullptr;
            input.KeepScreenshot(window, "symexp-toolbar-new-library");
            // The first Escape leaves the name's editing, the second ends the explorer. The
            // pumping between them keeps the second from reaching the edit field.
            input.Key("Escape");
            PfWxPump(10, 20);
            input.Key("Escape");
        },
        done, shown);
    ASSERT_TRUE(shown);
    // As high as its buttons need, and a picture of at least 12 by 12 on each.
    EXPECT_GE(bar.height, barBest) << "the tool bar is " << bar.height << " pixels high";
    ASSERT_EQ(pictures.size(), 4u) << "the tool bar of " << bar.width << "x" << bar.height
                                   << " does not show four pictures";
    for (const Picture& p : pictures) {
        EXPECT_GE(p.Width(), 12) << "a picture at x " << p.left << " is " << p.Width() << " wide";
        EXPECT_GE(p.Height(), 12) << "a picture at x " << p.left << " is " << p.Height() << " high";
    }
    for (int command : unshown)
        ADD_FAILURE() << "the tool bar's button " << command << " does not show its picture";
    EXPECT_TRUE(list) << "the list button does not show the list style";
    EXPECT_TRUE(details) << "the details button does not show the details style";
    EXPECT_TRUE(icons) << "the icons button does not show the icon style";
    EXPECT_TRUE(editing) << "New Library does not start a library whose name is edited";
}

namespace {

// ---- Operations on the listed symbols -------------------------------------------------------

// A library written by the library code: Oak, Fir and Elm with types and
// descriptions; Fir carries a flag and an object id.
std::string WrittenLibrary(KtSlbFixture& fixture, KtDwg& dwg, const std::string& path)
{
    EXPECT_TRUE(KtSlb::CreateEmpty(path.c_str()));
    KtSlb library;
    EXPECT_TRUE(library.Open(HvFile(path), false));
    // The ids count up in the order of writing: Oak 700, Fir 701, Elm 702. The directory dump in
    // the fields test shows them again.
    int id = 700;
    for (const char* name : {"Oak", "Fir", "Elm"}) {
        auto* s = new KtDbSymbol;
        s->SetName(name);
        s->SetType("Tree");
        s->SetDescription((std::string("About ") + name).c_str());
        // The symbol joins the drawing before it gets its contents and goes to the library; a
        // negative result means it was not added.
        EXPECT_GE(s->AddToDwg(dwg.EntityHost(), nullptr, 0), 0);
        // One 2D line gives the symbol something to draw and to write.
        s->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 2, 0)), true);
        s->SetObjectID(id++);
        EXPECT_EQ(library.AddSymbol(&dwg, s, false), KT_STATUS_OK);
    }
    // Index 1 is Fir, the second one written. The value is there to show later whether editing the
    // symbol keeps its flags.
    EXPECT_TRUE(library.SetFlags(1, 0x2));
    // Closed before the path is returned, so the explorer and LibraryNames find a finished file.
    library.Close();
    (void)fixture;
    return path;
}

std::vector<std::string> LibraryNames(const std::string& path)
{
    // Opens the file anew on each call, so it tells what is on disk at that moment. The names come
    // in the file's order and not sorted as in the explorer's list.
    KtSlbRO library(path);
    std::vector<std::string> names;
    for (int i = 0; i < library.GetCount(); ++i)
        names.push_back(library.Name(i));
    return names;
}

TEST_F(KtSymExpWindow, ASymbolDraggedOntoALibraryIsCopiedAndDeleteLeavesABackup)
{
    const std::string trees = WrittenLibrary(*this, *m_dwg, Path("Trees.slb"));
    const std::string user = Path("User.slb");
    // Starts out with no symbols, so the wait for one name after the drag can only be met by the
    // copy.
    ASSERT_TRUE(KtSlb::CreateEmpty(user.c_str()));
    KtIni::SetString(kDefaultSymbolLibrary, trees.c_str(), true);
    m_bridge.questionAnswer = PfMessageAnswer::Yes;
    int done = 0;
    bool shown = false;
    std::vector<std::string> listed, after;
    bool dragged = false;
    Run(
        [&](PfXWindow window) {
            wxListCtrl* list = Control<wxListCtrl>(kSymExpList);
            if (!list)
                return;
            for (int i = 0; i < list->GetItemCount(); ++i)
                listed.push_back(list->GetItemText(i).utf8_string());
            // Oak (the last by name) dragged onto User.slb in the tree.
            const long oak = list->FindItem(-1, "Oak");
            wxRect r;
            wxPoint to;
            // Leaves the steps early when an item is not in view; dragged is still false then, and
            // the check after the run reports it.
            if (oak < 0 || !list->GetItemRect(oak, r, wxLIST_RECT_LABEL) || !LabelCentre("User.slb", to))
                return;
            // The press selects the item (a click just before it would make
            // the press a double click).
            const wxPoint from = list->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
            // The steps by hand: this program reads each motion between them.
            dragged = input.MoveTo(input.Root(), from.x, from.y) && input.Press(1);
            PfWxPump(3, 20);
            // Twenty small steps with pumping between them let the program see a drag and not a
            // jump. From x 500 to x 100, step 5 lies at 500 - 400 * 5 / 20 = 400.
            for (int i = 1; dragged && i <= 20; ++i) {
                dragged = input.MoveTo(input.Root(), from.x + (to.x - from.x) * i / 20, from.y + (to.y - from.y) * i / 20);
                PfWxPump(2, 20);
            }
            // Release stands first in the condition, so the button is let go even if a motion
            // before it failed.
            dragged = input.Release(1) && dragged;
            PfWxPump(5, 20);
            // Watches the file itself, which shows that the copy has reached the disk before the
            // next step begins.
            input.WaitFor([&] { return LibraryNames(user).size() == 1; }, 10000);
            PfWxPump(10, 20);
            input.KeepScreenshot(window, "symexp-dragged");
            // Fir deleted with the Delete button, answered Yes.
            const long fir = list->FindItem(-1, "Fir");
            if (fir >= 0)
                ClickListItem(int(fir));
            ClickCentreOf(kSymExpDelete);
            // The item leaves the list once the deletion is done; the remaining names are read
            // after that.
            input.WaitFor([&] { return list->FindItem(-1, "Fir") < 0; }, 10000);
            for (int i = 0; i < list->GetItemCount(); ++i)
                after.push_back(list->GetItemText(i).utf8_string());
            input.KeepScreenshot(window, "symexp-deleted");
            ClickCentreOf(kSymExpClose);
        },
        done, shown);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(dragged) << input.Error();
    EXPECT_EQ(listed, (std::vector<std::string>{"Elm", "Fir", "Oak"}));
    EXPECT_EQ(LibraryNames(user), (std::vector<std::string>{"Oak"}));
    // The file keeps its own order, Oak before Elm, while the list on the screen shows Elm first.
    EXPECT_EQ(LibraryNames(trees), (std::vector<std::string>{"Oak", "Elm"}));
    EXPECT_EQ(after, (std::vector<std::string>{"Elm", "Oak"}));
    EXPECT_TRUE(std::filesystem::exists(Path("Trees.BAK")));
    // The backup holds the three symbols as they were before the deletion, in the file's order.
    EXPECT_EQ(LibraryNames(Path("Trees.BAK")), (std::vector<std::string>{"Oak", "Fir", "Elm"}));
    // One text alone: the deletion asks, while the copy by dragging went through without a
    // question.
    EXPECT_EQ(m_bridge.boxes, (std::vector<std::string>{"Do you really want to delete the content 'Fir'?"}));
}

TEST_F(KtSymExpWindow, ADescriptionEditedInSymbolFieldsIsWrittenAtTheSameIndexWithTheSameFlags)
{
    const std::string trees = WrittenLibrary(*this, *m_dwg, Path("Trees.slb"));
    KtIni::SetString(kDefaultSymbolLibrary, trees.c_str(), true);
    int done = 0;
    bool shown = false;
    bool fieldsShown = false, typed = false;
    Run(
        [&](PfXWindow window) {
            wxListCtrl* list = Control<wxListCtrl>(kSymExpList);
            if (!list)
                return;
            const long fir = list->FindItem(-1, "Fir");
            if (fir < 0)
                return;
            ClickListItem(int(fir));
            // "Symbol Fields" runs its own loop: it is driven from a timer.
            wxTimer timer;
            timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                // The handler pumps events itself, so a further tick can arrive while it works;
                // the flag sends that one away.
                if (fieldsShown)
                    return;
                // A very short wait, as the timer comes back every 100 ms anyway. The title is the
                // symbol's name in front of the dialog's own caption.
                const PfXWindow fields = input.WaitForWindow("Fir - Symbol Fields", 10);
                if (!fields)
                    return;
                fieldsShown = true;
                timer.Stop();
                PfWxPump(10, 20);
                wxWindow* grid = wxWindow::FindWindowById(kSymFieldsGrid);
                tagRECT cell{};
                // The cell's place is asked from the grid in screen coordinates, so the clicks do
                // not depend on column widths or the font.
                if (grid && CAD_GridCellScreenRect(KtPf(grid), kSymFieldsRowDescription, kSymFieldsColumnValue, &cell)) {
                    const int x = (cell.left + cell.right) / 2, y = (cell.top + cell.bottom) / 2;
                    // The first click makes the cell current and the second opens its editor, as
                    // the grid edits on a second click. The pumping between them lets the first
                    // one take effect.
                    input.Click(input.Root(), x, y);
                    PfWxPump(5, 20);
                    input.Click(input.Root(), x, y);
                    input.WaitFor([] { return wxWindow::FindWindowById(kGridEditorId) != nullptr; }, 5000);
                    // The old text is selected, so the typed one replaces it and is not added to
                    // it.
                    input.Key("Ctrl+a");
                    typed = input.Type("A tall fir");
                    input.Key("Return");
                    PfWxPump(5, 20);
                }
                input.KeepScreenshot(fields, "symexp-fields");
                // Ends the fields dialog with OK, which lets the explorer write the record.
                ClickCentreOf(wxID_OK);
            });
            timer.Start(100);
            ClickCentreOf(kSymExpEditFields);
            // Waits for both conditions: the dialog was seen, and its grid is gone again. The
            // second alone would already hold before the dialog opens.
            input.WaitFor([&] { return fieldsShown && !wxWindow::FindWindowById(kSymFieldsGrid); }, 30000);
            timer.Stop();
            PfWxPump(10, 20);
            input.KeepScreenshot(window, "symexp-after-fields");
            ClickCentreOf(kSymExpClose);
        },
        done, shown);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(fieldsShown);
    EXPECT_TRUE(typed);
    std::string dump;
    ASSERT_TRUE(KtSlbDirectoryDump(trees, dump)) << dump;
    // The columns are index, name, type, description, flags and object id. Fir must still have
    // index 1, flags 2 and id 701, with nothing but its description changed, and its neighbours
    // must be untouched.
    EXPECT_EQ(dump,
        "0\tOak\tTree\tAbout Oak\t0\t700\n"
        "1\tFir\tTree\tA tall fir\t2\t701\n"
        "2\tElm\tTree\tAbout Elm\t0\t702\n");
    EXPECT_TRUE(m_bridge.boxes.empty()) << ::testing::PrintToString(m_bridge.boxes);
}

TEST_F(KtSymExpWindow, TheWizardMakesGateFromThreeLinesAndSavesItInUserTyped)
{
    KtIni::SetString(kPathSymbol, m_folder.c_str(), true);
    // Installed before the drawing is made, so that the sets asked for below exist; the previous
    // factory is put back near the end of the test.
    const KtDwgSelectionFactory before = KtDwgSetSelectionFactory(&KtSetsMake);
    std::unique_ptr<KtDwg> drawing = NewDrawing();
    KtSets* sets = KtDwgGetSets(drawing.get());
    ASSERT_NE(sets, nullptr);
    // Three slanting lines, from (2, 3) to (3, 8), (4, 3) to (5, 8) and (6, 3) to (7, 8). Together
    // they reach from (2, 3) to (7, 8).
    for (const double x : {2.0, 4.0, 6.0}) {
        auto* line = new KtDbLine(KtGePoint3d(x, 3, 0), KtGePoint3d(x + 1, 8, 0));
        line->AddToDwg(drawing->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        // The wizard makes its symbol from the user's selection, so each line is selected as well
        // as added.
        ASSERT_TRUE(sets->UserAdd(line, false));
    }
    // KtSymCreate hands out one shared state. An open library and the choices of an earlier run
    // are cleared before this test sets its own.
    KtSymCreate().CloseLibrary();
    KtSymCreate().BeginRun();
    // Starts unticked, so the click on the check box further down turns saving on.
    KtSymCreate().saveInLibrary = false;
    KtSymCreate().basepointMethod = kSymBasepointSelect;
    // Meant for the question whether to create User.slb, which does not exist yet.
    m_bridge.yesNoCancelAnswer = PfMessageAnswer::Yes;
    bool shown = false, ended = false, finished = false, made = false;
    auto* open = new wxButton(frame, wxID_ANY, "Create Symbol...", wxPoint(20, 20), wxSize(180, 32));
    open->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        // Queued ahead of the wizard for the same reason as in Run: the call below does not return
        // until the wizard ends.
        frame->CallAfter([&] {
            const PfXWindow window = input.WaitForWindow("Create Symbol Definition");
            shown = window != 0;
            if (!shown)
                return;
            PfWxPump(10, 20);
            ClickCentreOf(kSymCreateNameEdit);
            input.Type("Gate");
            input.Key("Tab");
            input.Key("Home"); // the first base point row, Lower Left Corner
            PfWxPump(5, 20);
            ClickCentreOf(kSymCreateSaveCheck);
            PfWxPump(5, 20);
            wxWindow* library = wxWindow::FindWindowById(kSymCreateLibraryCombo);
            if (library) {
                const wxRect r = library->GetScreenRect();
                // A third of the way in lies on the text part of the combo box, away from its
                // arrow at the right end. The type box below is clicked the same way.
                input.Click(input.Root(), r.x + r.width / 3, r.y + r.height / 2);
                input.Type("User");
            }
            PfWxPump(5, 20);
            input.KeepScreenshot(window, "symcreate-name");
            ClickCentreOf(wxID_FORWARD);
            input.WaitFor([] {
                wxWindow* type = wxWindow::FindWindowById(kSymCreateTypeCombo);
                // Being found is not enough, as a page's controls can exist while the page is
                // hidden; typing has to wait until this one is on the screen.
                return type && type->IsShownOnScreen();
            }, 10000);
            PfWxPump(5, 20);
            wxWindow* type = wxWindow::FindWindowById(kSymCreateTypeCombo);
            if (type) {
                const wxRect r = type->GetScreenRect();
                input.Click(input.Root(), r.x + r.width / 3, r.y + r.height / 2);
                input.Type("Fence");
            }
            PfWxPump(5, 20);
            input.KeepScreenshot(window, "symcreate-fields");
            ClickCentreOf(wxID_FORWARD); // Finish
        });
        finished = KtSymCreateRunWizard(frame, *drawing);
        // The symbol is made and saved after the wizard has closed, and not at all if it was
        // cancelled; made then stays false.
        if (finished)
            made = KtSymCreateAfterWizard(*drawing, nullptr);
        ended = true;
    });
    PfWxPump(5, 20);
    const wxRect r = open->GetScreenRect();
    EXPECT_TRUE(input.Click(input.Root(), r.x + r.width / 2, r.y + r.height / 2)) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return ended; }, 60000)) << "the wizard did not open and end";
    open->Destroy();
    PfWxPump(5, 10);
    // Put back before the first fatal assertion after the run, so a failure there cannot leave
    // this test's factory in place.
    KtDwgSetSelectionFactory(before);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(made) << ::testing::PrintToString(m_bridge.boxes);
    auto* gate = dynamic_cast<KtDbSymbol*>(drawing->FindSymbol("Gate"));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->SymbolType(), "Fence");
    // Lower left corner (2, 3): the first line starts at the origin.
    auto* first = dynamic_cast<KtDbLine*>(*gate->GetEntList(kSymList2D)->begin());
    ASSERT_NE(first, nullptr);
    // The base point is taken off the coordinates: (2 - 2, 3 - 3) = (0, 0).
    EXPECT_DOUBLE_EQ(first->startPoint().x, 0);
    EXPECT_DOUBLE_EQ(first->startPoint().y, 0);
    std::string dump;
    ASSERT_TRUE(KtSlbDirectoryDump(Path("User.slb"), dump)) << dump;
    // Index 0, the name and the type as typed, an empty description, flags 0, and -1 in the object
    // id column.
    EXPECT_EQ(dump, "0\tGate\tFence\t\t0\t-1\n");
    // The library was typed as "User"; the question shows that it was completed to User.slb in the
    // symbol folder.
    EXPECT_EQ(m_bridge.boxes,
        (std::vector<std::string>{"Symbol library " + Path("User.slb") + " does not exist. OK to create?"}));
}

} // namespace
