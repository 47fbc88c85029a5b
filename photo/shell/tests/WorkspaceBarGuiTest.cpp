// The workspace pane on the display, driven by real input: its five tabs
// with their pictures, the object list filled when its tab is clicked, row
// clicks selecting in the editing view (a member its group), arrow keys
// changing nothing, the row menu of a polygon, a member and a picture
// reaching the view's commands or saying what is not built, and the pane
// empty and disabled without a project.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/timer.h>

#include <gtk/gtk.h>

#include "photo/document/CLumoraEngineDoc.h"
#include "photo/document/CLumoraShapes.h"
#include "photo/shell/CMainFrame.h"
#include "photo/shell/CTabObjects.h"
#include "photo/shell/CWorkspaceBar.h"
#include "photo/shell/CWorkspaceShell.h"
#include "photo/shell/WorkspacePages.h"
#include "photo/view/CDocView.h"
#include "tests/support/platform/PfTestUi.h"
#include "tests/support/platform/PfWxMenuTexts.h"
#include "tests/support/platform/PfWxTabPoint.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

using namespace pictavo;

namespace {

const char* const kTitle = "Pictavo Workspace Window";
const tagRECT kBox{10, 10, 60, 50};
constexpr int kPageWidth = 100;

// The application around the pane: one editing view, its commands recorded.
class FakeWorkspaceShell : public CWorkspaceShell {
public:
    ::CDocView* view = nullptr;
    bool viewAnswers = true;
    std::vector<int> commands;

    ::CDocView* GetActiveView() override { return view; }
    bool RunViewCommand(int command) override
    {
        commands.push_back(command);
        return viewAnswers;
    }
    int GetCategoryNames(PfArray<std::string>& names) override
    {
        for (const char* name : {"Plants", "Lighting", "Trees"})
            names.Add(name);
        return names.GetSize();
    }
};

class WorkspaceBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PfWxTestStart("pictavo_shell_tests")) << "no display: run under xvfb-run -a";
        ASSERT_TRUE(input.Ok()) << input.Error();
        input.SetPump([] { PfWxPump(1); });
        CWorkspaceShell::Install(&shell);
        BuildDocument();
        view = std::make_unique<::CDocView>(&document);
        frame = new wxFrame(nullptr, wxID_ANY, kTitle, wxPoint(40, 40), wxSize(520, 520));
        // The pane docked right of a stand-in for the page, the sash between
        // them as the main window's docking gives it.
        splitter = new wxSplitterWindow(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE | wxSP_3D);
        splitter->SetMinimumPaneSize(20);
        auto* page = new wxPanel(splitter, wxID_ANY);
        bar = new CWorkspaceBar();
        ASSERT_TRUE(bar->CreateBar(splitter, "Workspace", wxID_ANY));
        splitter->SplitVertically(page, bar, kPageWidth);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(splitter, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        top = input.WaitForWindow(kTitle);
        ASSERT_NE(top, 0u) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return bar->IsShownOnScreen() && input.Geometry(top).width > 0; }));
        ASSERT_TRUE(input.Focus(top)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
        list = bar->ObjectList();
        list->Bind(wxEVT_MENU_OPEN, &WorkspaceBarTest::OnMenuOpen, this);
    }

    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        PfWxPump(5);
        CWorkspaceShell::Install(nullptr);
        EXPECT_TRUE(input.WaitForWindowGone(kTitle));
    }

    // A picture of a maple, a group of two shrubs, a light polygon and a
    // text of two lines, in this order.
    void BuildDocument()
    {
        picture = new CLumoraImage(kBox);
        picture->m_objectData.CommonName = "Red Maple";
        group = new CLumoraGroup(kBox);
        boxwood = new CLumoraImage(kBox);
        boxwood->m_objectData.CommonName = "Boxwood";
        holly = new CLumoraImage(kBox);
        holly->m_objectData.CommonName = "Holly";
        polygon = new CLumoraPoly(kBox);
        polygon->m_nKind = 12;
        text = new CLumoraText(kBox);
        text->m_strText = "Front\r\nYard by the old oak";
        for (CLumoraComponent* c : {static_cast<CLumoraComponent*>(picture), static_cast<CLumoraComponent*>(group),
                                    static_cast<CLumoraComponent*>(boxwood), static_cast<CLumoraComponent*>(holly),
                                    static_cast<CLumoraComponent*>(polygon), static_cast<CLumoraComponent*>(text)})
            document.AppendComponent(c);
        group->AddMember(boxwood);
        group->AddMember(holly);
    }

    bool TabPoint(int tab, wxPoint& at) { return PfWxTabPoint(input, top, bar->GetTabControl(), bar->TabStripHeight(), tab, at); }

    wxPoint OnTop(const wxWindow* window, const wxPoint& client) { return PfWxPointOnTop(input, top, window, client); }

    // The middle of a row, in the top-level window.
    wxPoint RowPoint(int row)
    {
        wxRect rect;
        EXPECT_TRUE(list->GetItemRect(row, rect)) << row;
        // The item rectangle is in the list's coordinates.
        return OnTop(list, wxPoint(rect.x + 40, rect.y + rect.height / 2));
    }

    // The object tab clicked: the list shows the document's rows.
    void ShowTheObjectList()
    {
        ASSERT_TRUE(bar->Refresh());
        wxPoint at;
        ASSERT_TRUE(TabPoint(CWorkspaceBar::kTabObjects, at));
        ASSERT_TRUE(input.Click(top, at.x, at.y)) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return bar->GetActiveView() == static_cast<wxWindow*>(list) && list->GetItemCount() == 6; }))
            << "rows: " << list->GetItemCount();
        ASSERT_NO_FATAL_FAILURE(WaitUntilTheRowsTakeClicks());
    }

    // The page shown by its tab is on the screen only once the toolkit has
    // mapped the rows' window: a click before that lands on the pane.
    void WaitUntilTheRowsTakeClicks()
    {
        ASSERT_TRUE(input.WaitFor([&] {
            for (wxWindow* w : {static_cast<wxWindow*>(list), list->GetChildren().empty() ? nullptr : list->GetChildren().front()}) {
                if (!w)
                    continue;
                GtkWidget* widget = w->GetHandle();
                GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
                if (!widget || !gtk_widget_get_mapped(widget) || !window || !gdk_window_is_viewable(window))
                    return false;
            }
            return list->IsShownOnScreen();
        })) << "the object list is not on the screen";
        ASSERT_TRUE(input.Sync(top)) << input.Error();
        PfWxPump(5);
        ASSERT_TRUE(input.Sync(top)) << input.Error();
    }

    // The pointer comes to rest over a point, as a hand's does before it
    // clicks: the toolkit has taken the move before the button.
    void PointAt(const wxPoint& at)
    {
        ASSERT_TRUE(input.MoveTo(top, at.x, at.y)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
        PfWxPump(10, 20);
    }

    void ClickRow(int row)
    {
        const wxPoint at = RowPoint(row);
        ASSERT_NO_FATAL_FAILURE(PointAt(at));
        ASSERT_TRUE(input.Click(top, at.x, at.y)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
        PfWxPump(3);
    }

    // The right button pressed on a row; it is let go once the menu shows,
    // as a person's hand does, then the menu's keys follow.
    void RightClickRow(int row, std::vector<std::string> keys)
    {
        menuKeys = std::move(keys);
        const wxPoint at = RowPoint(row);
        ASSERT_NO_FATAL_FAILURE(PointAt(at));
        ASSERT_TRUE(input.Press(3)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
        PfWxPump(3);
        // No menu (a row of no component): the button goes up here.
        if (menuKeysTimer.IsRunning() || !menuKeys.empty()) {
            if (menus.empty())
                input.Release(3);
        }
    }

    std::vector<int> SelectedRows() const
    {
        std::vector<int> rows;
        for (long i = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
             i = list->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
            rows.push_back(static_cast<int>(i));
        return rows;
    }

    using Selection = std::vector<CLumoraComponent*>;
    Selection ViewSelection() const { return view->GetSelection(); }

    // The row menu as shown, and the keys a person then presses in it.
    void OnMenuOpen(wxMenuEvent& event)
    {
        event.Skip();
        wxMenu* menu = event.GetMenu();
        if (!menu || menu->GetMenuItemCount() == 0)
            return;
        menus.push_back(PfWxMenuTexts(*menu));
        selectionWhileOpen = ViewSelection();
        menuKeysTimer.StartOnce(300);
    }

    void SendMenuKeys()
    {
        input.Release(3);
        for (const std::string& key : menuKeys)
            input.Key(key);
        menuKeys.clear();
    }

    FakeWorkspaceShell shell;
    PfTestUi ui;
    CLumoraEngineDoc document;
    std::unique_ptr<::CDocView> view;
    CLumoraImage* picture = nullptr;
    CLumoraGroup* group = nullptr;
    CLumoraImage* boxwood = nullptr;
    CLumoraImage* holly = nullptr;
    CLumoraPoly* polygon = nullptr;
    CLumoraText* text = nullptr;
    PfXInput input;
    PfXWindow top = 0;
    wxFrame* frame = nullptr;
    wxSplitterWindow* splitter = nullptr;
    CWorkspaceBar* bar = nullptr;
    CTabObjects* list = nullptr;
    std::vector<std::vector<std::string>> menus;
    Selection selectionWhileOpen;
    std::vector<std::string> menuKeys;
    struct KeysTimer : wxTimer {
        WorkspaceBarTest* test = nullptr;
        void Notify() override { test->SendMenuKeys(); }
    } menuKeysTimer;

    WorkspaceBarTest() { menuKeysTimer.test = this; }
};

// The five tabs in order with a 16 x 16 picture each, grey keyed out; the
// category count of the catalogue kept.
TEST_F(WorkspaceBarTest, FiveTabsWithTheirPictures)
{
    wxNotebook* tabs = bar->GetTabControl();
    ASSERT_EQ(tabs->GetPageCount(), 5u);
    const char* labels[] = {"Properties", "Object", "Lighting", "Layer", "Image"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(tabs->GetPageText(i), labels[i]) << i;
        EXPECT_EQ(tabs->GetPageImage(i), static_cast<int>(i)) << i;
    }
    wxImageList* images = bar->TabImages();
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->GetImageCount(), 5);
    int width = 0, height = 0;
    images->GetSize(0, width, height);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    for (int i = 0; i < 5; ++i) {
        const wxImage image = images->GetBitmap(i).ConvertToImage();
        // The corner is the light grey of the strip: transparent.
        EXPECT_TRUE(image.IsTransparent(0, 0)) << i;
    }
    EXPECT_EQ(bar->GetCategoryCount(), 3);
    EXPECT_EQ(bar->GetActiveView(), static_cast<wxWindow*>(bar->PropertiesPage()));
    input.KeepScreenshot(top, "workspace-tabs.png");
}

// Without a project every page and the tabs are disabled and the list is
// empty; with one the list is enabled, and its rows come once its tab is
// clicked; the last project closing empties and disables it again.
TEST_F(WorkspaceBarTest, TheObjectTabListsTheProjectAndNoProjectDisablesIt)
{
    EXPECT_FALSE(bar->Refresh());
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_FALSE(list->IsEnabled());
    EXPECT_FALSE(bar->GetTabControl()->IsEnabled());
    shell.view = view.get();
    ASSERT_TRUE(bar->Refresh());
    EXPECT_TRUE(list->IsEnabled());
    EXPECT_TRUE(bar->GetTabControl()->IsEnabled());
    // The list is filled only while its page (or the layer page) shows.
    EXPECT_EQ(list->GetItemCount(), 0);
    ASSERT_NO_FATAL_FAILURE(ShowTheObjectList());
    const char* rows[] = {"1: Red Maple", "2: Object Grouping", "3: (Grouped) Boxwood", "4: (Grouped) Holly",
                          "5: Object - Light Polygon", "6: Object - Text, Front, Yard by the old oak"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(list->GetItemText(i), rows[i]) << i;
    input.KeepScreenshot(top, "workspace-object-list.png");
    // A refresh while the page shows fills it again.
    ASSERT_TRUE(bar->Refresh());
    EXPECT_EQ(list->GetItemCount(), 6);
    shell.view = nullptr;
    EXPECT_FALSE(bar->Refresh());
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_FALSE(list->IsEnabled());
}

// An empty project gives an empty list that can be used.
TEST_F(WorkspaceBarTest, AnEmptyProjectGivesAnEmptyEnabledList)
{
    CLumoraEngineDoc empty;
    ::CDocView emptyView(&empty);
    shell.view = &emptyView;
    ASSERT_TRUE(bar->Refresh());
    wxPoint at;
    ASSERT_TRUE(TabPoint(CWorkspaceBar::kTabObjects, at));
    ASSERT_TRUE(input.Click(top, at.x, at.y)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return bar->GetActiveView() == static_cast<wxWindow*>(list); }));
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_TRUE(list->IsEnabled());
    shell.view = nullptr;
    bar->Refresh();
}

// A click on a row selects its component; on a member's row, the member's
// group and nothing else; arrow keys leave both selections as they are.
TEST_F(WorkspaceBarTest, ARowClickSelectsItsComponentAndAMemberItsGroup)
{
    shell.view = view.get();
    ASSERT_NO_FATAL_FAILURE(ShowTheObjectList());
    ASSERT_NO_FATAL_FAILURE(ClickRow(0));
    ASSERT_TRUE(input.WaitFor([&] { return ViewSelection() == Selection{picture}; }));
    ASSERT_NO_FATAL_FAILURE(ClickRow(3));
    ASSERT_TRUE(input.WaitFor([&] { return ViewSelection() == Selection{group}; }));
    EXPECT_EQ(SelectedRows(), std::vector<int>{3});
    for (const char* key : {"Down", "Up", "Down", "Right", "Left"}) {
        ASSERT_TRUE(input.Key(key)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
        PfWxPump(3);
        EXPECT_EQ(SelectedRows(), std::vector<int>{3}) << key;
        EXPECT_EQ(ViewSelection(), Selection{group}) << key;
    }
    // Ctrl adds the text's row: the group and the text.
    ASSERT_TRUE(input.KeyDown("Ctrl")) << input.Error();
    ASSERT_NO_FATAL_FAILURE(ClickRow(5));
    ASSERT_TRUE(input.KeyUp("Ctrl")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return ViewSelection() == (Selection{group, text}); }))
        << "selected " << ViewSelection().size();
    input.KeepScreenshot(top, "workspace-rows-selected.png");
    shell.view = nullptr;
}

// A row clicked after the document changed picks the row's own component.
TEST_F(WorkspaceBarTest, AStaleRowPicksItsOwnComponent)
{
    shell.view = view.get();
    ASSERT_NO_FATAL_FAILURE(ShowTheObjectList());
    // The text goes to the head of the list behind the list's back.
    auto& components = document.GetComponents();
    components.erase(components.end() - 1);
    components.insert(components.begin(), text);
    ASSERT_NO_FATAL_FAILURE(ClickRow(0));
    ASSERT_TRUE(input.WaitFor([&] { return ViewSelection() == Selection{picture}; }));
    shell.view = nullptr;
}

// A polygon's menu: the four arrange items, a separator, Properties; its
// Properties reaches the view with the polygon selected.
TEST_F(WorkspaceBarTest, APolygonsMenuSendsPropertiesToTheView)
{
    shell.view = view.get();
    ASSERT_NO_FATAL_FAILURE(ShowTheObjectList());
    ASSERT_NO_FATAL_FAILURE(RightClickRow(4, {"Up", "Return"}));
    ASSERT_TRUE(input.WaitFor([&] { return !shell.commands.empty(); })) << "no command reached the view";
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0], (std::vector<std::string>{"Move to Front", "Move to Back", "Move Forward", "Move Backward", "-",
                                                  "Properties..."}));
    EXPECT_EQ(shell.commands, std::vector<int>{kIdProperties});
    EXPECT_EQ(selectionWhileOpen, Selection{polygon});
    EXPECT_EQ(ViewSelection(), Selection{polygon});
    EXPECT_EQ(SelectedRows(), std::vector<int>{4});
    shell.view = nullptr;
}

// A member's menu is its group's: the arrange items alone; Escape sends
// nothing.
TEST_F(WorkspaceBarTest, AMembersMenuIsItsGroupsAndEscapeSendsNothing)
{
    shell.view = view.get();
    ASSERT_NO_FATAL_FAILURE(ShowTheObjectList());
    ASSERT_NO_FATAL_FAILURE(ClickRow(0));
    ASSERT_NO_FATAL_FAILURE(RightClickRow(2, {"Escape"}));
    ASSERT_TRUE(input.WaitFor([&] { return menus.size() == 1; })) << "no menu";
    PfWxPump(20);
    EXPECT_EQ(menus[0], (std::vector<std::string>{"Move to Front", "Move to Back", "Move Forward", "Move Backward"}));
    EXPECT_EQ(selectionWhileOpen, Selection{group});
    EXPECT_TRUE(shell.commands.empty());
    EXPECT_EQ(SelectedRows(), std::vector<int>{2});
    shell.view = nullptr;
}

// A picture's menu holds every item; a command the view does not answer
// yet says so.
TEST_F(WorkspaceBarTest, ACommandTheViewLacksSaysItIsNotBuilt)
{
    shell.view = view.get();
    shell.viewAnswers = false;
    ASSERT_NO_FATAL_FAILURE(ShowTheObjectList());
    ASSERT_NO_FATAL_FAILURE(RightClickRow(0, {"Down", "Return"}));
    ASSERT_TRUE(input.WaitFor([&] { return !ui.boxes.empty(); })) << "no message";
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0], (std::vector<std::string>{"Move to Front", "Move to Back", "Move Forward", "Move Backward", "-",
                                                  "Duplicate", "Duplicate and Randomize", "Delete", "Properties..."}));
    EXPECT_EQ(shell.commands, std::vector<int>{kIdMoveToFront});
    EXPECT_EQ(ui.boxes[0].text, "Can't execute the 'Move to Front' command because it is not built yet");
    shell.view = nullptr;
}

// The sash dragged left and right: each new width of the pane sets the
// column to it less two scroll bars.
TEST_F(WorkspaceBarTest, TheColumnFollowsThePanesWidth)
{
    shell.view = view.get();
    ASSERT_NO_FATAL_FAILURE(ShowTheObjectList());
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, bar);
    const int before = bar->GetClientSize().GetWidth();
    ASSERT_GT(before, 2 * scrollBar);
    EXPECT_EQ(list->GetColumnWidth(0), before - 2 * scrollBar);
    for (int shift : {-80, 130}) {
        const int width = bar->GetClientSize().GetWidth();
        const wxPoint sash = OnTop(splitter, wxPoint(splitter->GetSashPosition() + splitter->GetSashSize() / 2,
                                                     splitter->GetClientSize().GetHeight() / 2));
        ASSERT_NO_FATAL_FAILURE(PointAt(sash));
        ASSERT_TRUE(input.Drag(top, sash.x, sash.y, sash.x + shift, sash.y)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return bar->GetClientSize().GetWidth() == width - shift; }))
            << "the pane is " << bar->GetClientSize().GetWidth() << " wide after a drag of " << shift;
        PfWxPump(5);
        EXPECT_EQ(list->GetColumnWidth(0), width - shift - 2 * scrollBar) << shift;
    }
    // The page beside the pane paints what the pane left.
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    PfWxPump(20, 20);
    input.KeepScreenshot(top, "workspace-column-after-sash.png");
    shell.view = nullptr;
}

// With the pane narrowed by its sash, the pointer resting on a row whose
// text the column cuts off shows the whole text in a tip; on a row that
// fits, no tip.
TEST_F(WorkspaceBarTest, ARowCutOffShowsItsWholeTextInATip)
{
    shell.view = view.get();
    ASSERT_NO_FATAL_FAILURE(ShowTheObjectList());
    // Towards 160 pixels; the pane keeps a least width of its own.
    const int shift = bar->GetClientSize().GetWidth() - 160;
    const wxPoint sash = OnTop(splitter, wxPoint(splitter->GetSashPosition() + splitter->GetSashSize() / 2,
                                                 splitter->GetClientSize().GetHeight() / 2));
    ASSERT_NO_FATAL_FAILURE(PointAt(sash));
    ASSERT_TRUE(input.Drag(top, sash.x, sash.y, sash.x + shift, sash.y)) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return bar->GetClientSize().GetWidth() <= 260; }))
        << "the pane is " << bar->GetClientSize().GetWidth() << " wide";
    PfWxPump(5);
    ASSERT_GT(list->GetTextExtent(list->GetItemText(5)).GetWidth(), list->GetColumnWidth(0));
    ASSERT_LT(list->GetTextExtent(list->GetItemText(0)).GetWidth() + 20, list->GetColumnWidth(0));
    const auto tip = [&] {
        for (wxWindow* w : {static_cast<wxWindow*>(list), list->GetChildren().empty() ? nullptr : list->GetChildren().front()})
            if (w && !w->GetToolTipText().empty())
                return w->GetToolTipText().ToStdString();
        return std::string();
    };
    ASSERT_NO_FATAL_FAILURE(PointAt(RowPoint(5)));
    // The pointer rests on the row, moved by a pixel as a hand moves it. On
    // a busy machine the pane may still move after the drag (its sash
    // follows the drag's last moves at later turns of the loop): the
    // pointer follows the row to where the list shows it now.
    int nudge = 0;
    EXPECT_TRUE(input.WaitFor([&] {
        const wxPoint cut = RowPoint(5);
        if (!input.MoveTo(top, cut.x + 3 + nudge++ % 2, cut.y) || !input.Sync(top))
            return false;
        return tip() == "6: Object - Text, Front, Yard by the old oak";
    })) << "tip: " << tip();
    PfWxPump(60, 20);
    input.KeepScreenshot(input.Root(), "workspace-row-tip.png");
    const wxPoint fits = RowPoint(0);
    ASSERT_NO_FATAL_FAILURE(PointAt(fits));
    ASSERT_TRUE(input.MoveTo(top, fits.x + 3, fits.y)) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return tip().empty(); })) << "tip: " << tip();
    shell.view = nullptr;
}

} // namespace
