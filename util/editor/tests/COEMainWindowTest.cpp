// The catalogue editor's window as a person uses it, on both engines: the
// favourites as filing a plant into a new folder "Shade plants" leaves them;
// double clicks open the favourites folder and the new folder, which then
// lists the plant, and the subcategory pane names the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

#include "platform/PfIconTheme.h"
#include "tests/support/halvern/DbFixture.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfTestButtonPictures.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfToolkitCall.h"
#include "tests/support/xinput/PfXInput.h"
#include "util/editor/COEIds.h"
#include "util/editor/COEMainDialog.h"
#include "util/editor/COEMainWindow.h"

// Last: its macros (None, Bool) would rename the names above.
#include <X11/Xlib.h>

// Declared outside the unnamed namespace, as names declared inside it would be local to it and not
// meet their definitions when linking. The extern is needed too, because const data otherwise has
// internal linkage in C++.
extern const unsigned char g_hvEditorButtons16[];
extern const unsigned long g_hvEditorButtons16_size;
extern const unsigned char g_hvEditorButtonList[];
extern const unsigned long g_hvEditorButtonList_size;

namespace {

using eDatabase = HvDbSchema::eDatabase;

// The modal run's person at the keyboard is a second thread, which uses
// the display too.
const bool kThreadsReady = XInitThreads() != 0;
// Registered while static objects are set up, so it is in place before any test runs. It stands
// below kThreadsReady because objects in one source are initialised in order, and XInitThreads has
// to be called before other Xlib calls.
const testing::Environment* const kToolkit =
    testing::AddGlobalTestEnvironment(new PfWxTestEnvironment("halvern_editor_windows_tests"));

// Fixture for tests with a real window on an X display. Clicks go in through the display and come
// back as events, so each action is followed by a wait for its effect. Unlike EditorTree it keeps
// the delivered rows, which the tests expect to find as roots.
class EditorWindow : public DbTest {
protected:
    void SetUp() override
    {
        if (!SetUpWithDatabases(true))
            return;
        ASSERT_TRUE(input.Ok()) << input.Error();
        // Test and toolkit share one thread, so while input waits for something, the toolkit's
        // events have to be handled by this function; otherwise the awaited effect could not
        // happen.
        input.SetPump([] { PfWxPump(1); });
    }
    void TearDown() override
    {
        // Still null when a test ended before making its window. Otherwise the order counts:
        // Destroy only marks a top-level window for deletion, the pump lets that happen, and only
        // then may the editor go, to which the window was given a reference.
        if (window) {
            window->Finish();
            window->Destroy();
            PfWxPump(5);
        }
        editor.reset();
        DbTest::TearDown();
    }
    int Insert(const std::string& sql)
    {
        // The connection is opened for one statement and gone on return, so none is held open by
        // the test while the window works.
        CSqlConnection db = Open(eDatabase::Object);
        CSqlCommand cmd(sql, db);
        cmd.ExecuteNonQuery();
        return cmd.GetIdentity();
    }
    wxTreeItemId Child(wxTreeItemId parent, const std::string& text) const
    {
        wxTreeCtrl* tree = window->Tree();
        wxTreeItemIdValue cookie;
        // Compares in UTF-8, the form of the texts the tests pass in. If no child matches, the
        // returned item fails IsOk().
        for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk(); c = tree->GetNextChild(parent, cookie))
            if (std::string(tree->GetItemText(c).utf8_str()) == text)
                return c;
        return {};
    }
    std::vector<std::string> Children(wxTreeItemId parent) const
    {
        std::vector<std::string> out;
        wxTreeCtrl* tree = window->Tree();
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk(); c = tree->GetNextChild(parent, cookie))
            out.emplace_back(tree->GetItemText(c).utf8_str());
        return out;
    }
    // A double click on the item's text, as the mouse gives it.
    bool DoubleClick(wxTreeItemId item)
    {
        wxRect box;
        // Fails for an item that is not visible at present, for example one below a closed folder.
        // The last argument limits the box to the text, so the click does not land on the expand
        // button or the picture.
        if (!window->Tree()->GetBoundingRect(item, box, true))
            return false;
        // The box is relative to the tree, the click to the top window, so the way goes over the
        // screen. A box at 40, 60 of 100 by 20 has its middle at 90, 70; with the tree at 300, 200
        // on the screen that is 390, 270, and with the window at 280, 150 the click goes to 110,
        // 120.
        const wxPoint screen = window->Tree()->ClientToScreen(box.GetPosition() + wxPoint(box.width / 2, box.height / 2));
        const PfXRect r = input.Geometry(top);
        return input.DoubleClick(top, screen.x - r.x, screen.y - r.y) && input.Sync(top);
    }

    PfXInput input;
    std::unique_ptr<COEMainDialog> editor;
    // A plain pointer because wxWidgets deletes the window itself after Destroy; deleting it here
    // as well would free it twice.
    COEMainWindow* window = nullptr;
    PfXWindow top = 0;
};

TEST_P(EditorWindow, DoubleClicksOpenTheFavouritesDownToTheFiledPlant)
{
    // As Add To Favorites leaves them: "Shade plants" under the delivered
    // top folder, with one plant filed in it.
    const int plant = Insert("insert into Objects (SubcategoryID, CommonName, BotanicalName) values (2, 'Dog rose', "
                             "'Rosa canina')");
    // Insert with a select, so the top folder's number need not be known. It adds one row per top
    // folder, thus exactly one as long as Favorites is the only one.
    const int shade = Insert("insert into Favorites (ParentID, Name) select FolderID, 'Shade plants' from Favorites "
                             "where ParentID is null");
    Insert("insert into FavoritesDetail (FolderID, ObjectID, PictureID) values (" + std::to_string(shade) + ", " +
           std::to_string(plant) + ", 1)");

    editor = std::make_unique<COEMainDialog>();
    window = new COEMainWindow(nullptr, *editor);
    window->Show();
    PfWxPump(5);
    top = input.WaitForWindow("Database and Price Editor");
    ASSERT_NE(top, 0u) << input.Error();
    ASSERT_TRUE(input.Focus(top));
    ASSERT_TRUE(input.Sync(top));

    wxTreeCtrl* tree = window->Tree();
    EXPECT_EQ(Children(tree->GetRootItem()),
              (std::vector<std::string>{"Plants", "Hardscape", "Materials", "Favorites"}));
    const wxTreeItemId favourites = Child(tree->GetRootItem(), "Favorites");
    ASSERT_TRUE(favourites.IsOk());
    EXPECT_TRUE(tree->ItemHasChildren(favourites));
    EXPECT_TRUE(window->PaneWindow(COEMainDialog::kPaneCategory)->IsShown());

    ASSERT_TRUE(DoubleClick(favourites));
    // The click has only been sent to the display; the tree opens when the toolkit handles it, so
    // the state is waited for and not read at once.
    ASSERT_TRUE(input.WaitFor([&] { return tree->IsExpanded(favourites); }));
    EXPECT_EQ(Children(favourites), std::vector<std::string>{"Shade plants"}) << "no General node: no plant of its own";
    const wxTreeItemId folder = Child(favourites, "Shade plants");
    ASSERT_TRUE(folder.IsOk());

    ASSERT_TRUE(DoubleClick(folder));
    ASSERT_TRUE(input.WaitFor([&] { return tree->IsExpanded(folder); }));
    EXPECT_EQ(Children(folder), std::vector<std::string>{"Dog rose"});
    // The first click of the double click selects the folder, and the selection is what switches
    // the panes.
    EXPECT_EQ(tree->GetSelection(), folder);
    wxPanel* pane = window->PaneWindow(COEMainDialog::kPaneSubCategory);
    EXPECT_TRUE(pane->IsShown());
    EXPECT_FALSE(window->PaneWindow(COEMainDialog::kPaneCategory)->IsShown());
    // Relies on the label being the pane's first child. Any other kind of window there gives null,
    // which the next line catches.
    auto* label = dynamic_cast<wxStaticText*>(pane->GetChildren().GetFirst()->GetData());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetLabel(), "Shade plants");
    EXPECT_EQ(tree->GetItemImage(folder), 1) << "the open folder";
    // The picture once the window has painted what it shows now.
    window->Refresh();
    window->Update();
    PfWxPump(10, 20);
    ASSERT_TRUE(input.Sync(top));
    // The engine is part of the name, as otherwise the second engine's picture would replace the
    // first one's.
    input.KeepScreenshot(top, std::string("editor-shade-plants-") + (IsServer() ? "postgresql" : "sqlite") + ".png");
    EXPECT_TRUE(m_messages.empty());
}

// The picture a button of the tool bar shows: the desktop theme's where the
// button table names one and the theme has it, the drawn one otherwise.
PfImage ButtonPicture(int command)
{
    const PfButtonSheet sheet{g_hvEditorButtons16, g_hvEditorButtons16_size, g_hvEditorButtonList,
                              g_hvEditorButtonList_size};
    PfImage picture;
    EXPECT_TRUE(PfButtonPicture("catalogue", sheet, command, 16, picture)) << command;
    return picture;
}

TEST_P(EditorWindow, TheToolBarButtonsAndTheTreesMenuSayTheyAreNotBuiltYet)
{
    editor = std::make_unique<COEMainDialog>();
    window = new COEMainWindow(nullptr, *editor);
    window->Show();
    PfWxPump(5);
    top = input.WaitForWindow("Database and Price Editor");
    ASSERT_NE(top, 0u) << input.Error();
    ASSERT_TRUE(input.Focus(top));
    ASSERT_TRUE(input.Sync(top));
    PfWxPump(10, 20);
    ASSERT_TRUE(input.Sync(top));
    // Each button shows its command's picture, whole, in the bar's band; the
    // two side by side, Add first.
    PfImage shot;
    PfPicturePlace places[2];
    const int commands[2] = {oe::kCmdAdd, oe::kCmdDelete};
    // Captures again on every try, because the bar may not be painted yet. The result of the wait
    // is not used: the separate checks below say which of the two pictures was not found.
    input.WaitFor([&] {
        shot = input.Capture(top);
        for (int i = 0; i < 2; ++i)
            places[i] = PfFindPicture(shot, ButtonPicture(commands[i]));
        return places[0].found && places[1].found;
    });
    // Taken before the checks, so the picture is kept even when one of them ends the test.
    EXPECT_TRUE(input.KeepScreenshot(top, "catalogue-editor-tool-bar")) << input.Error();
    ASSERT_TRUE(places[0].found) << "the Add button's picture is not shown";
    ASSERT_TRUE(places[1].found) << "the Delete button's picture is not shown";
    EXPECT_LT(places[0].y, window->Tree()->GetPosition().y) << "the pictures stand above the tree";
    EXPECT_LT(places[0].x, places[1].x);
    // The pictures are 16 pixels wide and high, so adding 8 reaches the middle: one found at 12,
    // 30 is clicked at 20, 38.
    const wxPoint add(places[0].x + 8, places[0].y + 8), remove(places[1].x + 8, places[1].y + 8);

    ASSERT_TRUE(input.Click(top, add.x, add.y));
    ASSERT_TRUE(input.WaitFor([&] { return m_messages.size() == 1; }));
    EXPECT_EQ(m_messages[0].text, "Can't execute the 'Add' command because it is not built yet");
    ASSERT_TRUE(input.Click(top, remove.x, remove.y));
    ASSERT_TRUE(input.WaitFor([&] { return m_messages.size() == 2; }));
    EXPECT_EQ(m_messages[1].text, "Can't execute the 'Delete' command because it is not built yet");

    wxRect box;
    ASSERT_TRUE(window->Tree()->GetBoundingRect(Child(window->Tree()->GetRootItem(), "Plants"), box, true));
    const wxPoint at = window->Tree()->ClientToScreen(box.GetPosition() + wxPoint(box.width / 2, box.height / 2));
    const PfXRect r = input.Geometry(top);
    // Button 3 is the right mouse button in X, which calls up the tree's menu.
    ASSERT_TRUE(input.Click(top, at.x - r.x, at.y - r.y, 3));
    ASSERT_TRUE(input.WaitFor([&] { return m_messages.size() == 3; }));
    EXPECT_EQ(m_messages[2].text, "Can't execute the 'Category' command because it is not built yet");
}

// Run modally as every caller runs it: Escape cancels the editor, and the
// Close button ends it with OK.
TEST_P(EditorWindow, EscapeCancelsTheModalEditorAndCloseEndsItWithOK)
{
    ASSERT_TRUE(kThreadsReady);
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "Close");
        COEMainDialog modal;
        COEMainWindowViews views;
        // Atomic because the main thread sets it while the other one may be reading it.
        std::atomic<bool> ended{false};
        // Needs no lock: after the thread starts, only that thread writes it, and the main thread
        // reads it after join. The text set here stays if the thread never gets to replace it.
        std::string problem = "the person did not finish";
        // RunCatalogueEditor does not return before the editor is closed, so the input must come
        // from another thread, with a display connection of its own.
        std::thread person([&] {
            PfXInput x;
            const PfXWindow w = x.Ok() ? x.WaitForWindow("Database and Price Editor", 20000) : 0;
            if (!w || !x.Focus(w) || !x.Sync(w)) {
                problem = "the editor did not come up";
            } else if (escape) {
                problem = x.Key("Escape") ? "" : "Escape could not be pressed";
            } else {
                // The Close button's middle, in the window's pixels.
                const std::optional<wxPoint> at = PfOnToolkit<wxPoint>(
                    [] {
                        // wxWidgets windows may be used only on the toolkit's thread, so the
                        // search is handed over to it and just the point comes back. A point of
                        // -1, -1 says that no button was found.
                        for (wxWindow* t : wxTopLevelWindows)
                            if (auto* e = dynamic_cast<COEMainWindow*>(t); e && e->IsShown())
                                if (wxWindow* close = e->FindWindow(wxID_OK)) {
                                    const wxRect r = close->GetScreenRect();
                                    return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
                                }
                        return wxPoint(-1, -1);
                    },
                    ended);
                const PfXRect g = x.Geometry(w);
                if (!at || at->x < 0)
                    problem = "no Close button";
                else
                    problem = x.Click(w, at->x - g.x, at->y - g.y) ? "" : "Close could not be clicked";
            }
            // Whatever happened, the editor ends, so the test ends.
            if (!x.WaitForWindowGone("Database and Price Editor", 10000)) {
                // Added only where nothing went wrong earlier, so the first cause is the one
                // reported.
                problem += problem.empty() ? "the editor stayed open" : "";
                PfOnToolkit<bool>(
                    [] {
                        // Ends every modal dialog, not just the editor, since a message box above
                        // it would also keep the run from returning. The result is neither OK nor
                        // Cancel.
                        for (wxWindow* t : wxTopLevelWindows)
                            if (auto* d = dynamic_cast<wxDialog*>(t); d && d->IsModal())
                                d->EndModal(wxID_ABORT);
                        return true;
                    },
                    ended);
            }
        });
        const int answer = views.RunCatalogueEditor(modal);
        // Set before join, so that a thread still waiting for the toolkit can see that the modal
        // run is over. The join must come before the end of the round, because the thread uses
        // these locals by reference.
        ended = true;
        person.join();
        EXPECT_EQ(problem, "");
        EXPECT_EQ(answer, escape ? oe::kIdCancel : oe::kIdOk);
    }
    EXPECT_TRUE(m_messages.empty());
}

DB_TEST_ENGINES(EditorWindow);

} // namespace
