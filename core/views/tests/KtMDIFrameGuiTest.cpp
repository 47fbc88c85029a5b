// The main frame on the display: its menu bar from the base menu, a plain
// status bar, and a drawing window opened in it with its view pane and its
// title.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/statusbr.h>

#include <string>
#include <vector>

#ifdef __WXGTK__
#include <glib.h>
#endif

#include "core/app/KtApp.h"
#include "core/app/KtAppFront.h"
#include "core/app/KtAppLandscape.h"
#include "core/app/KtIpc.h"
#include "core/settings/KtIniTable.h"
#include "core/util/KtCmdFlags.h"
#include "core/settings/KtIni.h"
#include "core/appwx/KtAppWx.h"
#include "core/views/CAD_Dge.h"
#include "core/views/CMfcView.h"
#include "core/views/KtChildFrame.h"
#include "core/views/KtSplitterWnd.h"
#include "core/views/KtDoc.h"
#include "core/views/KtInPlaceFrame.h"
#include "core/views/KtMDIFrame.h"
#include "core/views/KtMenu.h"
#include "core/views/KtMultiViewTemplate.h"
#include "core/views/KtViewsDwgViews.h"
#include "core/views/KtViewsState.h"
#include "core/document/KtDwgHost.h"
#include "core/render/KtView.h"
#include "geometry/ge/AcGePlane.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/platform/PfWxTestEnvironment.h"

namespace {

#ifdef __WXGTK__
// The toolkit's warnings and criticals of the object and widget domains
// while it lives (a window taken for a GTK window it is not, and the like).
class ToolkitWarnings {
public:
    ToolkitWarnings()
    {
        for (const char* domain : kDomains)
            m_handlers.push_back(g_log_set_handler(domain,
                static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL), &Keep, &m_messages));
    }
    ~ToolkitWarnings()
    {
        for (std::size_t i = 0; i < m_handlers.size(); ++i)
            g_log_remove_handler(kDomains[i], m_handlers[i]);
    }
    ToolkitWarnings(const ToolkitWarnings&) = delete;
    ToolkitWarnings& operator=(const ToolkitWarnings&) = delete;
    // The messages that name a GTK window.
    std::vector<std::string> AboutWindows() const
    {
        std::vector<std::string> out;
        for (const std::string& m : m_messages)
            if (m.find("GtkWindow") != std::string::npos || m.find("gtk_window_") != std::string::npos)
                out.push_back(m);
        return out;
    }

private:
    static constexpr const char* kDomains[] = {"GLib-GObject", "Gtk"};
    static void Keep(const gchar*, GLogLevelFlags, const gchar* message, gpointer data)
    {
        static_cast<std::vector<std::string>*>(data)->push_back(message ? message : "");
    }
    std::vector<guint> m_handlers;
    std::vector<std::string> m_messages;
};
#endif

class FrameApp : public KtApp, public KtAppLandscape {
public:
    void EnterSynchronization() override { synchronization.push_back("enter"); }
    void ExitSynchronization() override { synchronization.push_back("exit"); }
    std::vector<std::string> synchronization;
    bool IsCommandBuilt(int) override { return true; }
    int OnSymbolChanged(int kind, int a, int b, const char* name) override
    {
        symbols.push_back(std::to_string(kind) + " " + std::to_string(a) + " " + std::to_string(b) + " " + name);
        return 1;
    }
    long CommandSend(int id, int code, long value, unsigned int param) override
    {
        sent.push_back(id);
        return KtApp::CommandSend(id, code, value, param);
    }
    std::vector<std::string> symbols;
    std::vector<int> sent;
};

class KtMDIFrameGuiTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtIni::ResetToDefaults();
        app.m_appName = "Verdigo";
        app.SetMenuBuilder(&KtTheMenuBuilder());
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        // The windows go on the next turns of the loop.
        Pump();
        app.SetMenuBuilder(nullptr);
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }
    // The main frame, loaded and shown.
    void OpenFrame()
    {
        frame = new KtMDIFrame();
        ASSERT_TRUE(frame->LoadFrame("Verdigo"));
        frame->Show();
    }
    // A new drawing in a plan window of the fixture's template.
    KtDoc* NewDrawing() { return plan.OpenNewDocument(true); }

    void Pump() { PfWxPump(5); }

    FrameApp app;
    KtMDIFrame* frame = nullptr;
    KtMultiViewTemplate plan{ 100, &CMfcView::classCMfcView, 0, 0, 0x4, 0, nullptr, kNoBar, "Plan", 0 };
};

TEST_F(KtMDIFrameGuiTest, TheFrameShowsTheBaseMenuAndAStatusBar)
{
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    Pump();
    EXPECT_EQ(KtViews().mainFrame, frame);
    EXPECT_TRUE(KtViews().appActive);
    EXPECT_NE(frame->State() & kFrameCreated, 0u);

    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar, frame->BaseMenuBar());
    ASSERT_GE(bar->GetMenuCount(), 1u);
    // The file menu's first items are the core's New and Open commands.
    wxMenu* file = bar->GetMenu(0);
    ASSERT_NE(file->FindItem(111), nullptr);
    EXPECT_EQ(file->FindItem(111)->GetItemLabelText(), "New...");
    EXPECT_EQ(file->FindItem(112)->GetItemLabelText(), "Open...");
    // No window menu of the toolkit's own is added.
    EXPECT_EQ(bar->FindMenu("&Window"), wxNOT_FOUND);

    wxStatusBar* status = frame->GetStatusBar();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetId(), 0x6801); // 0xE801 without the top bit
}

TEST_F(KtMDIFrameGuiTest, HighlightingADisabledItemSaysWhy)
{
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    // The text command needs a drawing, and there is none.
    wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, 239);
    highlight.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(highlight);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(),
        "This command is not available because there is no drawing data.");
}

TEST_F(KtMDIFrameGuiTest, ADrawingWindowOpensWithItsPaneAndTitle)
{
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
#ifdef __WXGTK__
    ToolkitWarnings warnings;
#endif
    KtDoc* doc = NewDrawing();
    ASSERT_NE(doc, nullptr);
    Pump();
#ifdef __WXGTK__
    // The window, a tab's page, is never taken for a window of its own.
    EXPECT_EQ(warnings.AboutWindows(), std::vector<std::string>());
#endif

    KtChildFrame* child = frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    // The pane is the first of the window's splitter.
    ASSERT_NE(child->GetSplitter(), nullptr);
    wxWindow* pane = child->GetSplitter()->GetPane(0, 0);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetParent(), child->GetSplitter());
    EXPECT_EQ(child->GetSplitter()->GetParent(), child);
    EXPECT_NE(dynamic_cast<CMfcView*>(pane), nullptr);
    EXPECT_EQ(child->GetActiveView(), pane);
    EXPECT_EQ(child->GetActiveDocument(), doc);

    // The title is the document's, and grows the modified mark.
    const std::string title = doc->GetTitle();
    ASSERT_FALSE(title.empty());
    EXPECT_EQ(child->TitleText(), title);
    EXPECT_EQ(std::string(child->GetTitle().utf8_str()), title);
    doc->SetModifiedFlag(true);
    child->OnUpdateFrameTitle(true);
    EXPECT_EQ(child->TitleText(), title + " *");
    // The main frame names the active document after the program.
    EXPECT_EQ(std::string(frame->GetTitle().utf8_str()), "Verdigo - " + title);

    // The active drawing window's menu is the frame's menu bar.
    EXPECT_NE(child->GetMenuBar(), nullptr);
    EXPECT_EQ(frame->GetMenuBar(), child->GetMenuBar());
    EXPECT_NE(frame->GetMenuBar(), frame->BaseMenuBar());

    doc->SetModifiedFlag(false);
    doc->OnCloseDocument();
    Pump();
}

TEST_F(KtMDIFrameGuiTest, OnlyAnotherDrawingRestartsTheBaseCommand)
{
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    KtDoc* first = NewDrawing();
    ASSERT_NE(first, nullptr);
    KtChildFrame* firstFrame = frame->MDIGetActive();
    KtChildFrame* secondWindow = plan.CreateNewView(first, &CMfcView::classCMfcView);
    KtDoc* other = NewDrawing();
    ASSERT_NE(other, nullptr);
    KtChildFrame* otherFrame = frame->MDIGetActive();
    ASSERT_NE(firstFrame, nullptr);
    ASSERT_NE(secondWindow, nullptr);
    ASSERT_NE(otherFrame, nullptr);
    ASSERT_NE(otherFrame, firstFrame);
    Pump();

    KtViews().activeDrawing = first->GetDwg();
    app.sent.clear();
    firstFrame->OnMDIActivate(false, secondWindow, firstFrame);
    EXPECT_TRUE(app.sent.empty()) << "a window of the same drawing keeps the command";
    firstFrame->OnMDIActivate(false, otherFrame, firstFrame);
    EXPECT_EQ(app.sent, (std::vector<int>{ 101 }));

    // The documents follow the activation.
    firstFrame->OnMDIActivate(true, otherFrame, firstFrame);
    EXPECT_EQ(KtViews().activeDrawing, other->GetDwg());

    first->OnCloseDocument();
    other->OnCloseDocument();
    Pump();
}

TEST_F(KtMDIFrameGuiTest, ADrawingsViewsAreThePanesOfEveryWindowShowingItAndNoOther)
{
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    KtDoc* first = NewDrawing();
    ASSERT_NE(first, nullptr);
    KtChildFrame* secondWindow = plan.CreateNewView(first, &CMfcView::classCMfcView);
    ASSERT_NE(secondWindow, nullptr);
    KtDoc* other = NewDrawing();
    ASSERT_NE(other, nullptr);
    Pump();

    std::vector<CMfcView*> firstPanes, otherPanes;
    for (CMfcView* pane : first->GetViews())
        firstPanes.push_back(pane);
    for (CMfcView* pane : other->GetViews())
        otherPanes.push_back(pane);
    ASSERT_EQ(firstPanes.size(), 2u);
    ASSERT_EQ(otherPanes.size(), 1u);
    for (CMfcView* pane : firstPanes)
        ASSERT_NE(pane->GetKtView(), nullptr);
    const AcGePlane otherBefore = otherPanes[0]->GetKtView()->PlaneUC();

    // Each visit reaches one pane of the drawing: a working plane set
    // through the visits lands on the view record of each of its panes,
    // as flat views whose line of sight is their own.
    const AcGePoint3d origin(12, -3, 4);
    const AcGeVector3d normal(0, 1, 0);
    int visits = 0;
    KtViewsForEachDwgView(*first->GetDwg(), [&](KtDwgView& view) {
        ++visits;
        EXPECT_FALSE(view.Is3D());
        view.SetPlaneUC(origin, normal);
    });
    EXPECT_EQ(visits, 2);
    for (CMfcView* pane : firstPanes) {
        const AcGePlane plane = pane->GetKtView()->PlaneUC();
        EXPECT_TRUE(plane.pointOnPlane().isEqualTo(origin));
        EXPECT_TRUE(plane.normal().isEqualTo(normal));
    }
    // The other drawing's pane is not visited.
    const AcGePlane otherAfter = otherPanes[0]->GetKtView()->PlaneUC();
    EXPECT_TRUE(otherAfter.pointOnPlane().isEqualTo(otherBefore.pointOnPlane()));
    EXPECT_TRUE(otherAfter.normal().isEqualTo(otherBefore.normal()));

    // A view's line of sight is its record's, eye to target.
    KtViewsForEachDwgView(*other->GetDwg(), [&](KtDwgView& view) {
        const KtView& record = *otherPanes[0]->GetKtView();
        EXPECT_TRUE(view.LineOfSight().isEqualTo(record.TargetPoint() - record.EyePoint()));
    });

    first->OnCloseDocument();
    other->OnCloseDocument();
    Pump();
}

TEST_F(KtMDIFrameGuiTest, ATabBroughtForwardMakesItsViewTheActiveOneNamesItAndEndsACaptureBehind)
{
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    KtDoc* first = NewDrawing();
    ASSERT_NE(first, nullptr);
    KtChildFrame* firstFrame = frame->MDIGetActive();
    KtDoc* other = NewDrawing();
    ASSERT_NE(other, nullptr);
    KtChildFrame* otherFrame = frame->MDIGetActive();
    ASSERT_NE(firstFrame, nullptr);
    ASSERT_NE(otherFrame, nullptr);
    ASSERT_NE(otherFrame, firstFrame);
    Pump();
    ASSERT_NE(firstFrame->GetActiveView(), nullptr);
    ASSERT_NE(otherFrame->GetActiveView(), nullptr);
    ASSERT_EQ(KtViews().activeView, otherFrame->GetActiveView());

    // The other drawing's view holds the mouse (a button pressed in it),
    // then the first drawing's tab comes forward, as a click on it does.
    otherFrame->GetActiveView()->CaptureMouse();
    ASSERT_EQ(wxWindow::GetCapture(), otherFrame->GetActiveView());
    wxAuiMDIClientWindow* tabs = frame->GetClientWindow();
    ASSERT_NE(tabs, nullptr);
    tabs->SetSelection(tabs->GetPageIndex(firstFrame));
    Pump();
    ASSERT_EQ(frame->MDIGetActive(), firstFrame);

    // The shown drawing's view is the one commands start in and the focus
    // goes back to, and the hidden one holds no capture.
    EXPECT_EQ(KtViews().activeView, firstFrame->GetActiveView());
    EXPECT_EQ(KtViews().activeDrawing, first->GetDwg());
    EXPECT_EQ(std::string(frame->GetTitle().utf8_str()), "Verdigo - " + first->GetTitle());
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    if (wxWindow* held = wxWindow::GetCapture())
        held->ReleaseMouse();

    // And back again.
    tabs->SetSelection(tabs->GetPageIndex(otherFrame));
    Pump();
    EXPECT_EQ(KtViews().activeView, otherFrame->GetActiveView());
    EXPECT_EQ(KtViews().activeDrawing, other->GetDwg());
    EXPECT_EQ(std::string(frame->GetTitle().utf8_str()), "Verdigo - " + other->GetTitle());

    first->OnCloseDocument();
    other->OnCloseDocument();
    Pump();
}

TEST_F(KtMDIFrameGuiTest, ClosingTheLastWindowAsksToSaveTheDrawing)
{
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    KtDoc* doc = NewDrawing();
    ASSERT_NE(doc, nullptr);
    KtChildFrame* child = frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    doc->SetModifiedFlag(true);

    // Cancel keeps the window and the drawing.
    m_out.answer = PfMessageAnswer::Cancel;
    EXPECT_FALSE(child->Close());
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].buttons, PfMessageButtons::YesNoCancel);
    EXPECT_EQ(plan.GetDocuments().size(), 1u);

    // No closes the window and the drawing with it, unsaved.
    m_out.answer = PfMessageAnswer::No;
    EXPECT_TRUE(child->Close());
    Pump();
    EXPECT_EQ(m_out.boxes.size(), 2u);
    EXPECT_TRUE(plan.GetDocuments().empty());
    EXPECT_EQ(frame->MDIGetActive(), nullptr);
}

TEST_F(KtMDIFrameGuiTest, ClosingTheFrameClosesItsDrawings)
{
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    ASSERT_NE(NewDrawing(), nullptr);
    ASSERT_NE(NewDrawing(), nullptr);
    EXPECT_TRUE(frame->Close());
    frame = nullptr;
    Pump();
    EXPECT_TRUE(plan.GetDocuments().empty());
    EXPECT_EQ(KtViews().mainFrame, nullptr);
}

TEST_F(KtMDIFrameGuiTest, SingleDocumentModeSwallowsF4AndF6)
{
    frame = new KtMDIFrame();
    ASSERT_TRUE(frame->LoadFrame("Verdigo"));
    KtKeyMessage ctrlF4;
    ctrlF4.key = 0x73;
    ctrlF4.ctrl = true;
    KtKeyMessage f6;
    f6.key = 0x75;
    EXPECT_FALSE(frame->PreTranslateMessage(ctrlF4)) << "MDI mode: Ctrl+F4 closes the drawing window";
    app.m_appFlags |= CAF_SDI;
    EXPECT_TRUE(frame->PreTranslateMessage(ctrlF4));
    EXPECT_TRUE(frame->PreTranslateMessage(f6));
    f6.kind = KtKeyKind::Up;
    EXPECT_FALSE(frame->PreTranslateMessage(f6));
}

TEST_F(KtMDIFrameGuiTest, TheAutoSaveTimerRunsOnlyWithAnAutoSaveTime)
{
    frame = new KtMDIFrame();
    ASSERT_TRUE(frame->LoadFrame("Verdigo"));
    EXPECT_FALSE(frame->IsAutoSaveTimerRunning()) << "AutoSaveTime is 0 by default";
    frame->Destroy();
    KtIni::SetIndex(kAutoSaveTime, 10);
    frame = new KtMDIFrame();
    ASSERT_TRUE(frame->LoadFrame("Verdigo"));
    EXPECT_TRUE(frame->IsAutoSaveTimerRunning());
    // Outside the base command the timer keeps running and tries again later.
    EXPECT_FALSE(frame->OnAutoSaveTimer());
    EXPECT_TRUE(frame->IsAutoSaveTimerRunning());
}

TEST_F(KtMDIFrameGuiTest, ASymbolNoticeReachesTheApplication)
{
    frame = new KtMDIFrame();
    ASSERT_TRUE(frame->LoadFrame("Verdigo"));
    EXPECT_EQ(frame->SymbolChanged(7, std::string("\x03 12\nOak")), 1);
    EXPECT_EQ(frame->SymbolChanged(7, std::string("\x03" "abc\nOak")), 0);
    EXPECT_EQ(frame->SymbolChanged(7, std::string("\0 12\nOak", 8)), 0);
    EXPECT_EQ(frame->SymbolChanged(7, std::string("\x03 12 Oak")), 0);
    EXPECT_EQ(app.symbols, (std::vector<std::string>{ "2 7 12 Oak" }));
    // The same notice as another program of the user sends it over the socket.
    frame->OnIpcRequest(KtIpcParse(KtIpcSymbolLine(0x1f, std::string("\x04 305\nBirch"))));
    EXPECT_EQ(app.symbols, (std::vector<std::string>{ "2 7 12 Oak", "3 31 305 Birch" }));
    EXPECT_EQ(frame->Run2DMacro(0x100, nullptr, nullptr), 3);
}

TEST_F(KtMDIFrameGuiTest, TheInPlaceFrameRefusesAndSaysWhy)
{
    KtInPlaceFrame inPlace;
    EXPECT_FALSE(inPlace.LoadFrame(0, 0, nullptr, nullptr));
    ASSERT_FALSE(m_out.status.empty());
    EXPECT_NE(m_out.status.back().find("not built yet"), std::string::npos) << m_out.status.back();
    // Without a container to edit in there is no resize bar: creation fails.
    EXPECT_EQ(inPlace.OnCreate(), -1);
}

} // namespace

TEST_F(KtMDIFrameGuiTest, TheWindowListPopupIsTheLastOneWithAWindowCommand)
{
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    // The base menu (File, Help) has no list of drawing windows.
    EXPECT_EQ(frame->GetWindowMenuPopup(frame->GetMenuBar()), nullptr);
    EXPECT_EQ(frame->GetWindowMenuPopup(nullptr), nullptr);

    wxMenuBar bar;
    auto popup = [&bar](int id, const char* title) {
        auto* menu = new wxMenu;
        menu->Append(id, "item");
        bar.Append(menu, title);
        return menu;
    };
    popup(111, "File");
    wxMenu* first = popup(381, "Arrange");
    wxMenu* second = popup(385, "Window");
    popup(416, "Help");
    EXPECT_EQ(frame->GetWindowMenuPopup(&bar), second);
    bar.Remove(2);
    delete second;
    EXPECT_EQ(frame->GetWindowMenuPopup(&bar), first);
}

TEST_F(KtMDIFrameGuiTest, TheBridgeChangesTheShownMenuItemText)
{
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    KtWxUi ui;
    PfMenu* shown = ui.MainMenu();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, frame->MainMenu());
    ASSERT_TRUE(ui.SetMenuItemText(shown, 112, "&Open a Drawing..."));
    ASSERT_NE(shown->FindItem(112), nullptr);
    EXPECT_EQ(shown->FindItem(112)->text, "&Open a Drawing...");
    EXPECT_EQ(frame->GetMenuBar()->FindItem(112)->GetItemLabelText(), "Open a Drawing...");
    // An id the menu does not hold changes nothing.
    EXPECT_FALSE(ui.SetMenuItemText(shown, 30999, "x"));
    // The bar made again from the record keeps the new text.
    ui.RedrawMenuBar();
    ASSERT_NE(frame->GetMenuBar()->FindItem(112), nullptr);
    EXPECT_EQ(frame->GetMenuBar()->FindItem(112)->GetItemLabelText(), "Open a Drawing...");
    EXPECT_EQ(frame->GetMenuBar(), frame->BaseMenuBar());
}

TEST_F(KtMDIFrameGuiTest, TheSmallestFrameIs15ScrollBarsEachWay)
{
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    int across = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, frame);
    int down = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, frame);
    const KtFrameMetrics usual;
    across = across > 0 ? across : usual.vScrollWidth;
    down = down > 0 ? down : usual.hScrollHeight;
    const KtFrameBox smallest = frame->OnGetMinMaxInfo();
    EXPECT_EQ(smallest.width, 15 * across);
    EXPECT_EQ(smallest.height, 15 * down);
    EXPECT_EQ(frame->GetMinSize(), wxSize(15 * across, 15 * down));
}

TEST_F(KtMDIFrameGuiTest, StatusTextsGoToTheStatusBar)
{
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    CAD_DgeSetStatus("Pick the first corner", 1);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "Pick the first corner");
    // The planner's synchronisation messages answer 0; a suspend is allowed.
    EXPECT_EQ(frame->EnterSynchronization(), 0);
    EXPECT_EQ(frame->ExitSynchronization(), 0);
    EXPECT_TRUE(app.synchronization.empty()) << "only the planner's application hears them";
    app.m_appFlags2 = kAppFlags2GlyphorApp;
    frame->EnterSynchronization();
    EXPECT_TRUE(app.synchronization.empty()) << "nor the symbol editor's";
    app.m_appFlags2 = kAppFlags2Vozuruz;
    EXPECT_EQ(frame->EnterSynchronization(), 0);
    EXPECT_EQ(frame->ExitSynchronization(), 0);
    EXPECT_EQ(app.synchronization, (std::vector<std::string>{"enter", "exit"}));
    app.m_appFlags2 = 0;
    EXPECT_EQ(frame->OnPowerBroadcast(0x0000), 1);
    EXPECT_EQ(frame->OnPowerBroadcast(0x0007), 0);
}

TEST_F(KtMDIFrameGuiTest, ADrawingWindowsWindowMenuFollowsItsState)
{
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    ASSERT_NE(NewDrawing(), nullptr);
    Pump();
    KtChildFrame* child = frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    // A tab is a maximised, never minimised window: size, move and maximise
    // are greyed; minimise, restore and close are not.
    ASSERT_TRUE(child->IsMaximized());
    ASSERT_FALSE(child->IsIconized());
    wxMenu menu;
    const std::pair<int, bool> items[] = { { 0xF000, false }, { 0xF010, false }, { 0xF020, true }, { 0xF030, false },
        { 0xF120, true }, { 0xF060, true } };
    // The toolkit's menu ids are the codes without their top bit.
    for (const auto& [code, enabled] : items)
        menu.Append(code & 0x7FFF, "item");
    menu.Append(112, "Open...");
    child->OnInitMenuPopup(&menu, 0, true);
    for (const auto& [code, enabled] : items)
        EXPECT_EQ(menu.IsEnabled(code & 0x7FFF), enabled) << std::hex << code;
    EXPECT_TRUE(menu.IsEnabled(112));

    frame->GetActiveKtDoc()->SetModifiedFlag(false);
    frame->GetActiveKtDoc()->OnCloseDocument();
    Pump();
}

TEST_F(KtMDIFrameGuiTest, DestroyingTheFrameClosesItsDrawingWindowsFirst)
{
    // The end of the session destroys the frame while drawings are open.
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    ASSERT_NE(NewDrawing(), nullptr);
    ASSERT_NE(NewDrawing(), nullptr);
    Pump();
    ASSERT_EQ(plan.GetDocuments().size(), 2u);
    EXPECT_TRUE(frame->DestroyWindow());
    frame = nullptr;
    Pump();
    EXPECT_TRUE(plan.GetDocuments().empty());
    EXPECT_EQ(KtViews().mainFrame, nullptr);
}
