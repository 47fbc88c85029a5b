// The main window on the display: its title and menu 128, the bars' toggles
// and ticks, the status bar's progress geometry, the auto-save ticks reaching
// each image view, a project window's menu and keys, the first-run climate
// zone, the tab control and the visual styles' fallbacks.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>

#include <wx/app.h>
#include <wx/gauge.h>
#include <wx/init.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <gtk/gtk.h>

#include "photo/shell/CChildFrame.h"
#include "photo/shell/CLumoraEngineApp.h"
#include "photo/shell/CMainFrame.h"
#include "photo/shell/CMyTabCtrl.h"
#include "photo/shell/CVisualStyles.h"
#include "photo/shell/CTabObjects.h"
#include "photo/shell/CWorkspaceBar.h"
#include "photo/shell/Panes.h"
#include "photo/shell/PictavoMenus.h"
#include "photo/shell/PreferencesRecord.h"
#include "platform/CRegistryKey.h"
#include "platform/PfSettings.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestUi.h"
#include "tests/support/xinput/PfXInput.h"
#include "util/sql/CRegistry.h"

using namespace pictavo;

// The toolkit's libraries keep caches (fonts, types, themes) until the
// process ends; what they hold is not ours to free.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libgio-2.0.so\n"
           "leak:libgtk-3.so\n"
           "leak:libgdk-3.so\n"
           "leak:libpango\n"
           "leak:libcairo.so\n"
           "leak:libharfbuzz.so\n"
           "leak:libX11.so\n"
           "leak:libdbus\n"
           "leak:libatk\n"
           "leak:libwx_gtk3u_core\n"
           "leak:libwx_baseu\n";
}

namespace {

class WxEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "pictavo_shell_tests";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display: run under xvfb-run -a";
        wxTheApp->CallOnInit();
    }
    void TearDown() override { wxEntryCleanup(); }
};
const testing::Environment* const kWx = testing::AddGlobalTestEnvironment(new WxEnvironment);

void Pump()
{
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
    }
}

class MainFrame : public testing::Test {
protected:
    void SetUp() override
    {
        CRegistry::UseStore(&store);
        frame = new CMainFrame(prefs);
        ASSERT_TRUE(frame->OnCreate());
        frame->Show(true);
        Pump();
    }
    void TearDown() override
    {
        frame->Destroy();
        Pump();
        CRegistry::UseStore(nullptr);
    }

    PfTestFolder folder;
    PfSettings store{(folder.Path() / "user").string(), (folder.Path() / "machine").string()};
    CPreferences prefs{&store};
    PfTestUi ui;
    CMainFrame* frame = nullptr;
};

TEST_F(MainFrame, ShowsItsTitleAndMenu128)
{
    EXPECT_EQ(frame->GetTitle(), "Verdigo Image Editor");
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "&View");
    EXPECT_EQ(bar->GetMenuLabel(2), "&Help");
    // The Toolbars submenu holds the toolbar list of menu 130.
    wxMenuItem* workspace = bar->FindItem(WxId(kIdViewWorkspace));
    ASSERT_NE(workspace, nullptr);
    EXPECT_EQ(workspace->GetItemLabel(), "&Workspace");
    EXPECT_TRUE(workspace->IsCheckable());
    wxMenuItem* recent = bar->FindItem(WxId(57616));
    ASSERT_NE(recent, nullptr);
    EXPECT_FALSE(recent->IsEnabled());
    ASSERT_EQ(frame->GetStatusBar()->GetFieldsCount(), 4);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Ready");
}

// 32827 toggles the workspace pane and its tick follows; the pane refreshes.
TEST_F(MainFrame, TheWorkspaceCommandTogglesThePaneAndItsTick)
{
    CWorkspaceBar* workspace = frame->Workspace();
    ASSERT_NE(workspace, nullptr);
    ASSERT_EQ(frame->Bar(kIdViewWorkspace), workspace);
    EXPECT_FALSE(frame->IsBarVisible(kIdViewWorkspace));
    // Until a refresh finds no project, its tabs stand enabled.
    ASSERT_NE(workspace->GetTabControl(), nullptr);
    EXPECT_TRUE(workspace->GetTabControl()->IsEnabled());
    for (bool expected : {true, false}) {
        wxCommandEvent command(wxEVT_MENU, WxId(kIdViewWorkspace));
        frame->ProcessWindowEvent(command);
        EXPECT_EQ(frame->IsBarVisible(kIdViewWorkspace), expected);
        EXPECT_EQ(frame->Aui().GetPane(workspace).caption, "Workspace");
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        wxUpdateUIEvent update(WxId(kIdViewWorkspace));
        frame->ProcessWindowEvent(update);
        EXPECT_EQ(update.GetChecked(), expected);
        EXPECT_EQ(update.GetEnabled(), true);
    }
    EXPECT_FALSE(workspace->GetTabControl()->IsEnabled());
    EXPECT_FALSE(workspace->ObjectList()->IsEnabled());
    // The frame's greying of the commands it does not answer leaves the
    // pane's tab strip as the pane's refresh set it.
    workspace->GetTabControl()->Enable(true);
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(workspace->GetTabControl()->IsEnabled());
    // The bars the table hides at first: the tool bars, which are not built
    // yet, among them.
    EXPECT_FALSE(frame->IsBarVisible(kIdViewStandard));
    EXPECT_FALSE(frame->IsBarVisible(kIdViewPlotwise));
    EXPECT_FALSE(frame->IsBarVisible(kIdViewSlopeTools));
    EXPECT_FALSE(frame->IsBarVisible(kIdObjectChooser));
}

// The bar context menu and the Toolbars submenu list menu 130's bars as
// checkable items, ticked while their bar shows; the tool bars, which are
// not built yet, say so, greyed and unticked, and stay hidden when chosen.
TEST_F(MainFrame, TheToolbarListTicksTheShownBars)
{
    std::unique_ptr<wxMenu> list(BuildFirstSubmenu(kIdrMenuToolbars));
    const int ids[] = {59392, 32802, 59396, 33038, 33056, 33024, 32828, 32890, 32893, 32827, 32826};
    const char* const texts[] = {"&Standard (not built yet)", "&Draw Tools (not built yet)", "&Text (not built yet)",
                                 "&Layout (not built yet)", "&Edit Tools (not built yet)",
                                 "Plot&wise Tools Menu Toolbar (not built yet)", "&Content Explorer",
                                 "&Content Explorer 2", "&Plotwise Tools Docking Toolbar", "&Workspace",
                                 "C&ustomize Toolbars"};
    ASSERT_EQ(list->GetMenuItemCount(), std::size(ids));
    size_t i = 0;
    for (wxMenuItem* item : list->GetMenuItems()) {
        EXPECT_EQ(CommandOf(item->GetId()), ids[i]) << i;
        EXPECT_TRUE(item->IsCheckable()) << i;
        EXPECT_EQ(item->GetItemLabel().ToStdString(wxConvUTF8), texts[i]) << i;
        ++i;
    }
    for (int id : {kIdViewStandard, kIdViewDrawTools, kIdViewText, kIdViewLayout, kIdViewEditTools, kIdViewPlotwise,
                   kIdViewSlopeTools}) {
        wxUpdateUIEvent update(WxId(id));
        frame->ProcessWindowEvent(update);
        EXPECT_TRUE(update.GetSetEnabled()) << id;
        EXPECT_FALSE(update.GetEnabled()) << id;
        EXPECT_FALSE(update.GetChecked()) << id;
        wxCommandEvent command(wxEVT_MENU, WxId(id));
        frame->ProcessWindowEvent(command);
        EXPECT_FALSE(frame->IsBarVisible(id)) << id;
    }
    wxUpdateUIEvent update(WxId(kIdViewWorkspace));
    frame->ProcessWindowEvent(update);
    EXPECT_TRUE(update.GetEnabled());
    EXPECT_EQ(update.GetChecked(), frame->IsBarVisible(kIdViewWorkspace));
}

// Customisation and user toolbars have no twin here, and commands nobody
// answers yet are greyed.
TEST_F(MainFrame, CommandsWithoutAHandlerAreGreyed)
{
    for (int id : {kIdCustomizeToolbars, kIdUserToolbarFirst, kIdUserToolbarLast, kIdFileNew, 32501}) {
        wxUpdateUIEvent update(WxId(id));
        frame->ProcessWindowEvent(update);
        EXPECT_TRUE(update.GetSetEnabled()) << id;
        EXPECT_FALSE(update.GetEnabled()) << id;
    }
    for (int id : {kIdHelp, kIdViewStatusBar, kIdAppExit}) {
        wxUpdateUIEvent update(WxId(id));
        frame->ProcessWindowEvent(update);
        EXPECT_TRUE(update.GetEnabled()) << id;
    }
    // Reached anyway (a key, another process): message 9229 names it.
    wxCommandEvent command(wxEVT_MENU, WxId(32501));
    frame->ProcessWindowEvent(command);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Can't execute the 'Compact Databases...' command because it is not built yet");
}

// Code 1 places the bar 310 px right of pane 0 with no text, 10 + 5 per
// character with one; code 4 removes it and shows "Ready".
TEST_F(MainFrame, StatusBarProgressPlacesTheBar)
{
    wxRect pane;
    frame->GetStatusBar()->GetFieldRect(0, pane);
    frame->StatusBarProgress(1, 0, 0, 0, "");
    ASSERT_NE(frame->ProgressControl(), nullptr);
    EXPECT_EQ(frame->ProgressControl()->GetPosition().x, pane.GetLeft() + 310);
    EXPECT_EQ(frame->ProgressControl()->GetId(), kProgressControlId);
    frame->StatusBarProgress(4, 0, 0, 0, nullptr);
    EXPECT_EQ(frame->ProgressControl(), nullptr);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Ready");

    const std::string twenty(20, 't');
    frame->StatusBarProgress(1, 0, 0, 0, twenty.c_str());
    ASSERT_NE(frame->ProgressControl(), nullptr);
    EXPECT_EQ(frame->ProgressControl()->GetPosition().x, pane.GetLeft() + 110);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), twenty);
    // A second code 1 changes the text, not the bar.
    frame->StatusBarProgress(1, 0, 0, 0, "");
    EXPECT_EQ(frame->ProgressControl()->GetPosition().x, pane.GetLeft() + 110);
    frame->StatusBarProgress(2, 0, 5, 1, nullptr);
    for (int i = 0; i < 5; ++i)
        frame->StatusBarProgress(3, 0, 0, 0, nullptr);
    EXPECT_EQ(frame->ProgressControl()->GetValue(), frame->ProgressControl()->GetRange());
    frame->StatusBarProgress(3, 0, 0, 0, nullptr);
    EXPECT_EQ(frame->ProgressControl()->GetValue(), 5);
    frame->StatusBarProgress(5, 0, 0, 0, "step");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "step");
    frame->StatusBarProgress(4, 0, 0, 0, nullptr);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Ready");
}

// Codes outside 1 to 5, an upper bound below the lower, step 0 and a very
// long text change nothing or keep within the bar.
TEST_F(MainFrame, StatusBarProgressTakesOddArguments)
{
    frame->StatusBarProgress(2, 0, 5, 1, nullptr); // before code 1: nothing
    frame->StatusBarProgress(3, 0, 0, 0, nullptr);
    EXPECT_EQ(frame->ProgressControl(), nullptr);
    frame->StatusBarProgress(0, 0, 0, 0, "zero");
    frame->StatusBarProgress(6, 0, 0, 0, "six");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Ready");
    const std::string huge(10000, 'h');
    frame->StatusBarProgress(1, 0, 0, 0, huge.c_str());
    ASSERT_NE(frame->ProgressControl(), nullptr);
    EXPECT_GE(frame->ProgressControl()->GetSize().x, 1);
    frame->StatusBarProgress(2, 9, 3, 0, nullptr);
    frame->StatusBarProgress(3, 0, 0, 0, nullptr);
    EXPECT_EQ(frame->ProgressControl()->GetValue(), 0);
    frame->StatusBarProgress(5, 0, 0, 0, nullptr);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "");
    frame->StatusBarProgress(4, 0, 0, 0, nullptr);
    EXPECT_EQ(frame->ProgressControl(), nullptr);
    // The auto-save pair leaves the bar half full, then takes it away.
    frame->BeginAutoSaveProgress();
    ASSERT_NE(frame->ProgressControl(), nullptr);
    EXPECT_EQ(frame->ProgressControl()->GetValue(), 1);
    EXPECT_EQ(frame->ProgressControl()->GetRange(), 2);
    frame->EndAutoSaveProgress();
    EXPECT_EQ(frame->ProgressControl(), nullptr);
    // With the status bar hidden the pair changes nothing.
    frame->ToggleBar(kIdViewStatusBar);
    frame->BeginAutoSaveProgress();
    EXPECT_EQ(frame->ProgressControl(), nullptr);
}

// One tick: one message 33818 to each of three views, none to other windows.
TEST_F(MainFrame, EachViewGetsOneAutoSavePerTick)
{
    std::vector<CViewPane*> views;
    std::vector<int> counts(3, 0);
    for (int i = 0; i < 3; ++i) {
        auto* child = new CChildFrame(frame, "Project");
        auto* view = new CViewPane(child, wxID_ANY);
        view->Bind(EVT_PICTAVO_AUTOSAVE, [&counts, i](wxCommandEvent& e) {
            EXPECT_EQ(e.GetId(), kMsgAutoSave);
            ++counts[static_cast<size_t>(i)];
        });
        child->Show();
        views.push_back(view);
    }
    frame->OnAutoSaveTick();
    Pump();
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 1}));
    frame->OnAutoSaveTick();
    Pump();
    EXPECT_EQ(counts, (std::vector<int>{2, 2, 2}));
}

// The interval is read at arming, kept to 1 to 100 minutes; off stops it.
TEST_F(MainFrame, AutoSaveIntervalsAreKeptInRange)
{
    // A fresh profile: auto-save is on with 10 minutes.
    EXPECT_TRUE(frame->AutoSaveArmed());
    EXPECT_EQ(frame->AutoSaveIntervalMinutes(), 10);
    CRegistryKey key(store);
    ASSERT_TRUE(key.Open(kPreferencesKey, true));
    const std::pair<int, int> cases[] = {{0, 1}, {-5, 1}, {100, 100}, {1000000, 100}, {25, 25}};
    for (const auto& [stored, used] : cases) {
        ASSERT_TRUE(key.WriteInt("AutoSaveInterval", stored));
        frame->EnableAutoSave(true);
        EXPECT_EQ(frame->AutoSaveIntervalMinutes(), used) << stored;
    }
    frame->EnableAutoSave(false);
    EXPECT_FALSE(frame->AutoSaveArmed());
}

// A project window carries menu 135 and table 135; Ctrl+Z reaches 57643,
// while an edit control keeps its keys.
TEST_F(MainFrame, AProjectWindowsKeysReachTheirCommands)
{
    auto* child = new CChildFrame(frame, "Project");
    auto* view = new CViewPane(child, wxID_ANY);
    child->Show();
    Pump();
    wxMenuBar* bar = child->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 9u);
    EXPECT_EQ(bar->GetMenuLabel(1), "&Edit");
    wxMenuItem* daytime = bar->FindItem(WxId(33066));
    ASSERT_NE(daytime, nullptr);
    EXPECT_TRUE(daytime->IsChecked());
    EXPECT_TRUE(child->GetAcceleratorTable()->IsOk());

    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = 'Z';
    key.SetControlDown(true);
    EXPECT_EQ(child->AcceleratorCommand(key), 57643);
    int undos = 0;
    view->Bind(wxEVT_MENU, [&undos](wxCommandEvent& e) {
        if (CommandOf(e.GetId()) == kIdEditUndo)
            ++undos;
    });
    view->SetFocus();
    Pump();
    frame->RouteAccelerator(child->AcceleratorCommand(key), view);
    EXPECT_EQ(frame->LastAcceleratorCommand(), 57643);
    EXPECT_EQ(undos, 1);
    wxKeyEvent redo(wxEVT_CHAR_HOOK);
    redo.m_keyCode = 'Y';
    redo.SetControlDown(true);
    EXPECT_EQ(child->AcceleratorCommand(redo), 0);
    wxKeyEvent f1(wxEVT_CHAR_HOOK);
    f1.m_keyCode = WXK_F1;
    EXPECT_EQ(child->AcceleratorCommand(f1), 0);

    // Ctrl+V with the focus in another window becomes that window's paste.
    auto* other = new wxPanel(child, wxID_ANY);
    int pastes = 0;
    other->Bind(wxEVT_MENU, [&pastes](wxCommandEvent& e) {
        if (CommandOf(e.GetId()) == wxID_PASTE)
            ++pastes;
    });
    frame->RouteAccelerator(kIdEditPaste, other);
    EXPECT_EQ(pastes, 1);
    ui.Clear();
    // An edit control keeps its keys: nothing is routed.
    auto* edit = new wxTextCtrl(child, wxID_ANY);
    edit->SetFocus();
    Pump();
    if (wxWindow::FindFocus() == edit) {
        const int before = frame->LastAcceleratorCommand();
        wxKeyEvent paste(wxEVT_CHAR_HOOK);
        paste.m_keyCode = 'V';
        paste.SetControlDown(true);
        child->OnCharHook(paste);
        EXPECT_EQ(frame->LastAcceleratorCommand(), before);
    }
}

// The key a menu item shows at its right, as the toolkit draws it; 0 when none.
guint ShownKey(wxMenuItem* item, GdkModifierType* modifiers)
{
    GtkWidget* label = item && item->GetMenuItem() ? gtk_bin_get_child(GTK_BIN(item->GetMenuItem())) : nullptr;
    guint key = 0;
    *modifiers = GdkModifierType(0);
    if (label && GTK_IS_ACCEL_LABEL(label))
        gtk_accel_label_get_accel(GTK_ACCEL_LABEL(label), &key, modifiers);
    return key;
}

// Keys typed on the keyboard: the menus show Ctrl+N, Ctrl+O and Ctrl+Y, yet
// only table 135 of a project window is live. The bare main window has no
// table, so Ctrl+N and Ctrl+O do nothing there; in a project window Ctrl+Z
// and Alt+Backspace undo, and Ctrl+Y, shown beside Redo, does nothing.
TEST_F(MainFrame, OnlyTheProjectTablesKeysAreLiveWhateverTheMenusShow)
{
    PfXInput input;
    ASSERT_TRUE(input.Ok()) << input.Error();
    input.SetPump([] { Pump(); });
    std::map<int, int> seen;
    const auto count = [&seen](wxCommandEvent& e) {
        ++seen[CommandOf(e.GetId())];
        e.Skip();
    };
    frame->Bind(wxEVT_MENU, count);
    // New, Open and Redo as they are once they are answered: enabled.
    const auto answered = [](wxUpdateUIEvent& e) { e.Enable(true); };
    for (const int id : {kIdFileNew, kIdFileOpen, kIdEditRedo})
        frame->Bind(wxEVT_UPDATE_UI, answered, WxId(id));
    const PfXWindow top = input.WaitForWindow("Verdigo Image Editor");
    ASSERT_NE(top, 0u) << input.Error();
    ASSERT_TRUE(input.Focus(top)) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();

    // Menu 128 shows the keys of New and Open beside their labels.
    wxMenuItem* open = frame->GetMenuBar()->FindItem(WxId(kIdFileOpen));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->GetItemLabel(), "&Open...");
    GdkModifierType modifiers;
    EXPECT_EQ(ShownKey(open, &modifiers), static_cast<guint>(GDK_KEY_o));
    EXPECT_EQ(modifiers, GDK_CONTROL_MASK);
    for (const char* chord : {"Ctrl+N", "Ctrl+O"}) {
        ASSERT_TRUE(input.Key(chord)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
    }
    Pump();
    EXPECT_EQ(seen[kIdFileNew], 0) << "Ctrl+N is live in the bare main window";
    EXPECT_EQ(seen[kIdFileOpen], 0) << "Ctrl+O is live in the bare main window";

    auto* child = new CChildFrame(frame, "Project");
    auto* view = new CViewPane(child, wxID_ANY);
    child->Show();
    Pump();
    std::map<int, int> reached;
    for (const int id : {kIdFileNew, kIdFileOpen, kIdEditRedo})
        child->Bind(wxEVT_UPDATE_UI, answered, WxId(id));
    view->Bind(wxEVT_MENU, [&reached](wxCommandEvent& e) {
        ++reached[CommandOf(e.GetId())];
        e.Skip();
    });
    view->SetFocus();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return wxWindow::FindFocus() == view; }, 5000));
    wxMenuItem* redo = child->GetMenuBar()->FindItem(WxId(kIdEditRedo));
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(redo->GetItemLabel(), "&Redo");
    EXPECT_EQ(ShownKey(redo, &modifiers), static_cast<guint>(GDK_KEY_y));
    EXPECT_EQ(modifiers, GDK_CONTROL_MASK);
    GdkModifierType deleteModifiers;
    EXPECT_EQ(ShownKey(child->GetMenuBar()->FindItem(WxId(kIdEditClear)), &deleteModifiers),
        static_cast<guint>(GDK_KEY_Delete));
    EXPECT_EQ(deleteModifiers, GdkModifierType(0));

    for (const char* chord : {"Ctrl+Z", "Ctrl+Y", "Alt+Backspace"}) {
        ASSERT_TRUE(input.Key(chord)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
        Pump();
    }
    EXPECT_EQ(reached[kIdEditUndo], 2) << "Ctrl+Z and Alt+Backspace each undo once";
    EXPECT_EQ(reached[kIdEditRedo], 0) << "Ctrl+Y, which table 135 lacks, redid";

    // With the focus in a pane of the main window (as the content explorer
    // after a double click placed a plant), the project window's keys still
    // reach its view: a list has no Delete of its own, so the view deletes.
    auto* pane = new wxListBox(frame, wxID_ANY, wxDefaultPosition, wxSize(160, 200));
    pane->Append("Acer");
    frame->Aui().AddPane(pane, wxAuiPaneInfo().Name("keys-pane").Left().CaptionVisible(false));
    frame->Aui().Update();
    pane->SetFocus();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return wxWindow::FindFocus() == pane; }, 5000));
    for (const char* chord : {"Ctrl+Z", "Delete", "Ctrl+Y"}) {
        ASSERT_TRUE(input.Key(chord)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
        Pump();
    }
    EXPECT_EQ(reached[kIdEditUndo], 3) << "Ctrl+Z in a pane did not reach the project's view";
    EXPECT_EQ(reached[kIdEditClear], 1) << "Delete in a pane did not reach the project's view";
    EXPECT_EQ(reached[kIdEditRedo], 0) << "Ctrl+Y, which table 135 lacks, redid";
    EXPECT_EQ(wxWindow::FindFocus(), pane) << "the keys took the focus from the pane";
    frame->Aui().DetachPane(pane);
    pane->Destroy();
    child->Close(true);
    Pump();
}

// The object chooser waits in a loop of its own until it hides, holding
// auto-save ticks until then; the choice is -1, -1 and empty before any.
TEST_F(MainFrame, TheObjectChooserWaitsAndHoldsTicks)
{
    int id = 0;
    std::int64_t value = 0;
    std::string name = "x";
    frame->GetObjectChoice(&id, &name, &value);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(name, "");
    auto* child = new CChildFrame(frame, "Project");
    auto* view = new CViewPane(child, wxID_ANY);
    int saves = 0;
    view->Bind(EVT_PICTAVO_AUTOSAVE, [&saves](wxCommandEvent&) { ++saves; });
    child->Show();
    int savesDuring = -1;
    bool running = false;
    frame->CallAfter([&] {
        running = frame->ObjectChooserRunning();
        frame->OnAutoSaveTick();
        frame->OnAutoSaveTick();
        wxTheApp->ProcessPendingEvents();
        savesDuring = saves;
        frame->HideObjectChooser();
    });
    frame->RunObjectChooser(0);
    Pump();
    EXPECT_TRUE(running);
    EXPECT_EQ(savesDuring, 0);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(frame->ObjectChooserRunning());
}

// The first run shows the zone picker over the shown frame; Cancel still clears the mark.
TEST_F(MainFrame, TheFirstRunAsksForTheZoneOnce)
{
    CRegistry settings;
    ASSERT_TRUE(settings.IsVirgin());
    int shown = 0;
    bool frameShown = false;
    auto cancel = [&](wxWindow* parent, int* mask) {
        ++shown;
        frameShown = parent && parent->IsShown();
        EXPECT_NE(mask, nullptr);
        return false;
    };
    EXPECT_TRUE(RunFirstRunZonePicker(frame, cancel));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(frameShown);
    EXPECT_FALSE(settings.IsVirgin());
    EXPECT_FALSE(RunFirstRunZonePicker(frame, cancel));
    EXPECT_EQ(shown, 1);
}

// The tab control: the first page shows; choosing a tab shows its page; a
// disabled tab refuses the change.
TEST_F(MainFrame, TheTabControlShowsOnePageAndVetoesADisabledTab)
{
    wxFrame* host = new wxFrame(nullptr, wxID_ANY, "tabs");
    auto* tabs = new CMyTabCtrl(host, 1125);
    wxPanel* pages[3];
    for (int i = 0; i < 3; ++i) {
        pages[i] = new wxPanel(tabs, wxID_ANY);
        tabs->AddTab(pages[i], wxString::Format("Page %d", i), i);
    }
    host->Show();
    Pump();
    EXPECT_EQ(tabs->GetPageCount(), 3u);
    EXPECT_EQ(tabs->GetSelection(), 0);
    EXPECT_TRUE(pages[0]->IsShown());
    EXPECT_TRUE(tabs->IsTabEnabled(2));
    EXPECT_FALSE(tabs->IsTabEnabled(3));
    tabs->ChangeSelection(0);
    EXPECT_NE(tabs->SetSelection(2), wxNOT_FOUND);
    Pump();
    EXPECT_EQ(tabs->GetSelection(), 2);
    EXPECT_TRUE(pages[2]->IsShown());
    EXPECT_FALSE(pages[0]->IsShown());
    tabs->EnableTab(1, false);
    tabs->SetSelection(1);
    Pump();
    EXPECT_EQ(tabs->GetSelection(), 2);
    EXPECT_EQ(tabs->PreviousSelection(), 2);
    host->Destroy();
    Pump();
}

// Without a visual-styles library every method gives its fallback.
TEST(VisualStyles, EveryMethodGivesItsFallback)
{
    const CVisualStyles& styles = VisualStyles();
    EXPECT_EQ(styles.Module(), nullptr);
    EXPECT_EQ(styles.IsThemingActive(), 0);
    EXPECT_EQ(VisualStyleTable().size(), 47u);
    EXPECT_EQ(styles.OpenThemeData(nullptr, "TAB"), 0);
    EXPECT_EQ(styles.IsAppThemed(), 0);
    EXPECT_EQ(styles.IsThemeActive(), 0);
    EXPECT_EQ(styles.GetThemeSysColor(nullptr, 5), 0x00FFFFFFu);
    EXPECT_EQ(styles.GetThemeColor(nullptr, 10, 0, 3821, nullptr), E_FAIL);
    EXPECT_EQ(styles.CloseThemeData(nullptr), E_FAIL);
    EXPECT_EQ(styles.EnableThemeDialogTexture(nullptr, 6), E_FAIL);
    EXPECT_EQ(CVisualStyles::FallbackOf("GetThemeSysColor"), 0x00FFFFFF);
    EXPECT_EQ(CVisualStyles::FallbackOf("IsThemeDialogTextureEnabled"), 0);
    EXPECT_EQ(CVisualStyles::FallbackOf("DrawThemeBackground"), E_FAIL);
    int zero = 0, white = 0, none = 0, fail = 0;
    for (const VisualStyleRow& row : VisualStyleTable()) {
        zero += row.fallback == eThemeFallback::Zero;
        white += row.fallback == eThemeFallback::White;
        none += row.fallback == eThemeFallback::NoEffect;
        fail += row.fallback == eThemeFallback::Fail;
    }
    EXPECT_EQ(zero, 11);
    EXPECT_EQ(white, 1);
    EXPECT_EQ(none, 1);
    EXPECT_EQ(fail, 34);
}

TEST(SystemVersion, ComesFromTheKernelRelease)
{
    int major = -1, minor = -1, sp = -1, build = -1;
    GetWindowsVersion(&major, &minor, &sp, &build);
    EXPECT_GT(major, 0);
    EXPECT_GE(minor, 0);
    EXPECT_GE(build, 0);
    EXPECT_LE(build, 0xFFFF);
}

TEST(LightSubcategories, NineWordsInOrder)
{
    const std::array<const char*, 9> expected = {"light strings", "accent", "deck", "display", "flood",
                                                 "path", "spot", "well", "wire"};
    for (size_t i = 0; i < 9; ++i)
        EXPECT_STREQ(LightSubcategoryWords()[i], expected[i]);
}

} // namespace
