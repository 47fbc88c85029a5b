// The shared controls hosted as a dialog hosts them and driven by real
// pointer and key input: the dot-matrix display read back from the screen,
// tab pages changed, refused and validated on OK, a popup menu's submenu
// chosen by keys, a path tree's node clicked, a thumbnail dragged, a sizeable
// bar dragged by its sash, click and image buttons, the flat combo box's
// list and the edit picker.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <wx/aui/framemanager.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dc.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "tests/support/platform/PfTestUi.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXDialogFixture.h"
#include "tests/support/xinput/PfXWait.h"
#include "util/dialogs/CFlatControls.h"
#include "util/dialogs/CHvUICtlBarSizeable.h"
#include "util/dialogs/CHvUICtlLCD.h"
#include "util/dialogs/CHvUICtlTab.h"
#include "util/dialogs/CHvUICtlThumbnailView.h"
#include "util/dialogs/CHvUIDlg.h"
#include "util/dialogs/CHvUIMenu.h"

namespace {

// A test builds its controls on the dialog first, then calls Show() and acts through input, whose
// clicks and moves are given in screen coordinates. The test that docks a bar works on the frame
// instead.
class ControlsGui : public testing::Test, protected PfXDialogFixture {
protected:
    void SetUp() override
    {
        // A fatal failure inside OpenFrame only leaves that function; the macro makes SetUp stop
        // as well, before a dialog is created on a frame that did not open. The dialog pointer
        // then stays null, which TearDown allows for.
        ASSERT_NO_FATAL_FAILURE(OpenFrame("Controls Test Frame"));
        dialog = new wxDialog(frame, wxID_ANY, "Controls Test", wxPoint(40, 40), wxSize(520, 400));
        // A second child: a dialog with a single child stretches it over its client area.
        new wxWindow(dialog, wxID_ANY, wxPoint(500, 380), wxSize(4, 4));
    }
    // Presses at from, moves to to in steps, each one seen by the program
    // before the next (the toolkit merges moves that come faster), releases.
    void SlowDrag(PfXWindow window, wxPoint from, wxPoint to, int steps = 12)
    {
        // Both from and to are screen points, so the moves are relative to the root window; window
        // is used for the syncs alone.
        input.MoveTo(input.Root(), from.x, from.y);
        input.Sync(window);
        input.Press();
        input.Sync(window);
        for (int i = 1; i <= steps; ++i) {
            // Multiplying before the integer division makes the last step land exactly on to: from
            // x 100 to 150 in 5 steps gives 110, 120, 130, 140 and 150.
            input.MoveTo(input.Root(), from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
            input.Sync(window);
            PfWxPump(1, 20);
            // Windows that lay themselves out when idle (the list) take the
            // pointer only once they have.
            wxTheApp->ProcessIdle();
        }
        input.Release();
        input.Sync(window);
    }
    void TearDown() override
    {
        // Null when SetUp stopped early or when a test has destroyed the dialog itself. The dialog
        // goes before the frame that is its parent.
        if (dialog)
            dialog->Destroy();
        dialog = nullptr;
        CloseFrame();
    }
    // Shows the dialog and waits until it is drawn; its X window.
    PfXWindow Show()
    {
        dialog->Show();
        const PfXWindow window = input.WaitForWindow("Controls Test");
        // EXPECT rather than ASSERT, because the fatal macros return without a value and so
        // compile only in functions returning void. A test carries on with the returned window
        // even after a failure here.
        EXPECT_NE(window, 0u);
        EXPECT_TRUE(input.WaitUncovered(window));
        EXPECT_TRUE(PfXWaitDrawn(input, window));
        return window;
    }
    // The screen point of p in control's client coordinates.
    static wxPoint OnScreen(wxWindow* control, wxPoint p) { return control->ClientToScreen(p); }
    void ClickAt(wxWindow* control, wxPoint p)
    {
        const wxPoint s = OnScreen(control, p);
        input.Click(input.Root(), s.x, s.y);
    }
    // Keeps the message boxes raised during a test in boxes; the tests read their texts and clear
    // the list before counting new ones.
    PfTestUi ui;
    wxDialog* dialog = nullptr;
};

TEST_F(ControlsGui, DotMatrixShowsTheTimeAtItsDots)
{
    auto* panel = new wxWindow(dialog, 500, wxPoint(20, 20), wxSize(140, 26));
    CHvUICtlLCD lcd;
    const PfColorRef lit = PfRgb(0, 0, 0), unlit = PfRgb(150, 155, 127), back = PfRgb(165, 170, 140);
    // init looks the panel up by its id in the dialog, so the panel has to exist already, and the
    // same window comes back.
    ASSERT_EQ(lcd.init(dialog, 500, 8, 1, lit, unlit, back, 2, 1), panel);
    const PfXWindow window = Show();
    lcd.setWindowText("01:01:02");
    EXPECT_EQ(std::string(lcd.WindowText()), "01:01:02");
    ASSERT_TRUE(PfXWaitDrawn(input, window));
    input.KeepScreenshot(window, "lcd-time.png");
    const PfImage shot = input.Capture(window);
    const PfXRect frameRect = input.Geometry(window);
    const wxPoint origin = panel->GetScreenPosition();
    // Takes a point in the panel. The capture starts at the window's corner while the panel's
    // origin is a screen position, so the difference of the two moves the point into the picture.
    auto at = [&](int x, int y) { return shot.Pixel(origin.x - frameRect.x + x, origin.y - frameRect.y + y); };
    auto is = [](PfRgba p, PfColorRef c) { return p.r == PfRefRed(c) && p.g == PfRefGreen(c) && p.b == PfRefBlue(c); };
    // "0": the top row " *** ": dot 0 unlit, dot 1 lit; cells 17 pixels apart.
    EXPECT_TRUE(is(at(2, 2), unlit));
    // Dots are 2 pixels wide with a gap of 1, so they start every 3 pixels from x 2: dot 0 covers
    // x 2-3, the gap is x 4, and dot 1 covers x 5-6.
    EXPECT_TRUE(is(at(5, 2), lit));
    EXPECT_TRUE(is(at(4, 3), back)); // the gap between dots
    // "2" in the last cell: its bottom row "*****" reaches x 133-134, y 20-21.
    EXPECT_TRUE(is(at(133, 20), lit));
    // The eighth cell starts 7 * 17 = 119 pixels after the first, so its dot 4 begins at 2 + 119 +
    // 4 * 3 = 133. The seventh dot row begins at y 2 + 6 * 3 = 20.
    EXPECT_TRUE(is(at(134, 21), lit));
    EXPECT_TRUE(is(at(136, 21), back));
    // A second init starts over: empty cells show only the background.
    lcd.init(dialog, 500, 8, 1, lit, unlit, back, 2, 1);
    panel->Refresh();
    // The repaint comes some time after Refresh, so the screen is captured again until dot 1 of
    // the first cell, lit by the "0" before, has the background colour. An unlit dot would not
    // pass.
    ASSERT_TRUE(input.WaitFor([&] {
        const PfImage now = input.Capture(window);
        const PfRgba p = now.Pixel(origin.x - frameRect.x + 5, origin.y - frameRect.y + 2);
        return is(p, back);
    }));
}

// Two template pages: a name that must not be empty, and a box that
// refuses OK while ticked.
enum : int { kTemplateName = 59001, kTemplateBox = 59002, kIdName = 1001, kIdApply = 1002, kIdTick = 1003 };

// A page that writes down the calls it receives in order, so a test can compare the whole sequence
// and notice a missing, extra or misplaced call.
class LogPage : public CHvTabPage {
public:
    explicit LogPage(std::string name) : m_name(std::move(name)) {}
    void onInit(PfPoint) override { log.push_back(m_name + " init"); }
    void onActivate(bool on) override { log.push_back(m_name + (on ? " on" : " off")); }
    void onCommand(int id, int code) override
    {
        // Commands from other controls are left out, so the sequences compared later hold nothing
        // but page changes, validations and the Apply button.
        if (id == kIdApply)
            log.push_back(m_name + " command " + std::to_string(id) + "," + std::to_string(code));
    }
    bool onValidate(PfWindow** focus, std::string* message) override
    {
        log.push_back(m_name + " validate");
        if (!refuse || refuse())
            return true;
        *message = m_name + " refuses";
        *focus = nullptr;
        return false;
    }
    // Its result says whether the page agrees: true lets the change or OK go on, false turns it
    // down with the message "<name> refuses". While no function is set, the page agrees.
    std::function<bool()> refuse;
    std::vector<std::string> log;

private:
    std::string m_name;
};

// Takes two pages through a refused change, an allowed one, an OK turned down by the second page
// and an OK that passes. Each phase builds on the page left showing by the one before, so the
// order of the steps matters.
TEST_F(ControlsGui, TabPagesChangeRefuseAndValidateOnOk)
{
    // The function is kept under the template id and run when a page made from that template is
    // built, which for the second page is later than addPage.
    HvUIRegisterTemplate(nullptr, kTemplateName, [](wxDialog& d) {
        new wxTextCtrl(&d, kIdName, "", wxPoint(10, 10), wxSize(200, -1));
        new wxButton(&d, kIdApply, "Apply", wxPoint(10, 50));
    });
    HvUIRegisterTemplate(nullptr, kTemplateBox, [](wxDialog& d) { new wxCheckBox(&d, kIdTick, "Hold", wxPoint(10, 10)); });
    new wxButton(dialog, 100, "Taken 100", wxPoint(10, 330));
    new wxButton(dialog, 101, "Taken 101", wxPoint(120, 330));
    auto* ok = new wxButton(dialog, wxID_OK, "OK", wxPoint(400, 330));
    int okReached = 0, applyReached = 0;
    // Each comparison adds 1 for a match and 0 otherwise. The handler does not skip the event, so
    // the dialog's own handling of OK does not run and the dialog stays open for the steps that
    // follow.
    dialog->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) {
        okReached += e.GetId() == wxID_OK;
        applyReached += e.GetId() == kIdApply;
    });
    // Declared before the tab, and so destroyed after it: the tab is given the addresses of both
    // pages.
    LogPage name("name"), box("box");
    auto tab = std::make_unique<CHvUICtlTab>();
    // create answers the id the tab received. Ids 100 and 101 belong to the two buttons above, so
    // it is 102; in the next test, without such buttons, it is 100.
    ASSERT_EQ(tab->create(dialog, wxRect(10, 10, 480, 300), CHvUICtlTab::fValidate), 102);
    ASSERT_EQ(tab->addPage(&name, nullptr, "Name", kTemplateName, nullptr, 0), 1);
    ASSERT_EQ(tab->addPage(&box, nullptr, "Box", kTemplateBox, nullptr, 0), 1);
    // The first page is built and shown as soon as it is added, and is told twice that it is on.
    // The second page hears nothing until it is first shown.
    EXPECT_EQ(name.log, (std::vector<std::string>{"name init", "name on", "name on"}));
    EXPECT_TRUE(box.log.empty());
    auto* text = wxDynamicCast(dialog->FindWindow(kIdName), wxTextCtrl);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetParent()->GetParent(), tab->Notebook()); // on the tab's page, its id kept
    const PfXWindow window = Show();

    // The second tab's header: found by the notebook's own hit test.
    wxNotebook* book = tab->Notebook();
    wxPoint boxTab(-1, -1);
    // HitTest answers the index of the tab under the point. A grid of 3-pixel steps is tried until
    // index 1 is met; boxTab.x, negative up to then, ends both loops.
    for (int x = 2; x < 300 && boxTab.x < 0; x += 3)
        for (int y = 2; y < 40 && boxTab.x < 0; y += 3)
            if (book->HitTest(wxPoint(x, y)) == 1)
                boxTab = wxPoint(x, y);
    ASSERT_GE(boxTab.x, 0);
    name.refuse = [&] { return !text->GetValue().empty(); };
    name.log.clear();
    ClickAt(book, boxTab);
    // With fValidate the page being left is asked first. The text field is still empty, so the
    // name page refuses, page 0 stays current and the box page is not even built.
    ASSERT_TRUE(input.WaitFor([&] { return !ui.boxes.empty(); }));
    EXPECT_EQ(ui.boxes[0].text, "name refuses");
    EXPECT_EQ(tab->CurrentPage(), 0);
    EXPECT_TRUE(box.log.empty());

    // A command from a page control reaches the dialog and the page once.
    ClickCentreOf(kIdApply);
    ASSERT_TRUE(input.WaitFor([&] { return applyReached == 1; }));
    EXPECT_EQ(name.log.back(), "name command 1002,0");
    TypeInto(kIdName, "Oak");
    // The text has to arrive before the tab is clicked, since the name page would refuse again
    // while its field is empty.
    ASSERT_TRUE(input.WaitFor([&] { return text->GetValue() == "Oak"; }));
    ClickAt(book, boxTab);
    ASSERT_TRUE(input.WaitFor([&] { return tab->CurrentPage() == 1; }));
    EXPECT_EQ(box.log, (std::vector<std::string>{"box init", "box on"}));
    EXPECT_EQ(name.log.back(), "name off");
    ASSERT_TRUE(PfXWaitDrawn(input, window));
    input.KeepScreenshot(window, "tab-second-page.png");

    // A control of the second page answers the pointer.
    auto* tick = wxDynamicCast(dialog->FindWindow(kIdTick), wxCheckBox);
    ASSERT_NE(tick, nullptr);
    ClickCentreOf(kIdTick);
    ASSERT_TRUE(input.WaitFor([&] { return tick->GetValue(); }));
    wxPoint nameTab(-1, -1);
    // The tab headers lie side by side, so the height found for the second tab serves for the
    // first and only x is searched.
    for (int x = 2; x < 300 && nameTab.x < 0; x += 3)
        if (book->HitTest(wxPoint(x, boxTab.y)) == 0)
            nameTab = wxPoint(x, boxTab.y);
    ASSERT_GE(nameTab.x, 0);
    ClickAt(book, nameTab); // back to the first tab
    ASSERT_TRUE(input.WaitFor([&] { return tab->CurrentPage() == 0; }));

    // OK while the box page refuses: the dialog stays and the box page shows.
    box.refuse = [] { return false; };
    ui.boxes.clear();
    name.log.clear();
    box.log.clear();
    ClickCentreOf(wxID_OK);
    ASSERT_TRUE(input.WaitFor([&] { return tab->CurrentPage() == 1; }));
    // OK asks the pages in order: name agrees, box refuses. The tab then switches to the refusing
    // page, and the dialog's handler is not reached. The box page was built earlier, so its log
    // has no second "box init".
    EXPECT_EQ(okReached, 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "box refuses");
    EXPECT_EQ(name.log, (std::vector<std::string>{"name validate", "name off"}));
    EXPECT_EQ(box.log, (std::vector<std::string>{"box validate", "box on"}));
    // Agreed: OK goes through once.
    box.refuse = nullptr;
    ClickCentreOf(wxID_OK);
    ASSERT_TRUE(input.WaitFor([&] { return okReached == 1; }));
    (void)ok;
    // The tab goes first: the dialog is no longer hooked.
    tab.reset();
    // GetEventHandler answers the dialog itself only while no other handler is pushed on it. wx
    // requires pushed handlers to be removed before their window is destroyed, which TearDown does
    // next.
    EXPECT_EQ(dialog->GetEventHandler(), dialog);
}

TEST_F(ControlsGui, BitmapTabTipAndRepeatedControlIds)
{
    // Registered in this test too, with a single control, so that it does not rely on another test
    // having run.
    HvUIRegisterTemplate(nullptr, kTemplateName, [](wxDialog& d) { new wxTextCtrl(&d, kIdName, "", wxPoint(10, 10)); });
    LogPage first("first"), second("second"); // the pages outlive the tab
    CHvUICtlTab tab;
    EXPECT_EQ(tab.addPage(&first, nullptr, "Early", kTemplateName, nullptr, 0), -1); // before create
    EXPECT_TRUE(first.log.empty());
    ASSERT_EQ(tab.create(dialog, wxRect(10, 10, 300, 200), 0), 100);
    auto picture = PfBitmap::FromImage(PfImage(16, 16, PfRgba::Opaque(0, 128, 0)));
    ASSERT_EQ(tab.addPage(&first, std::move(picture), "Pictures", kTemplateName, nullptr, PfRgb(255, 0, 255)), 1);
    // A page given a picture has its name as the tip and no text on the header; a page without
    // one, as checked below, has the text and an empty tip.
    EXPECT_EQ(tab.TabTip(0), "Pictures");
    EXPECT_EQ(tab.Notebook()->GetPageText(0), "");
    EXPECT_TRUE(ui.boxes.empty());
    // The same template again: its control's id is taken, said once, and the page is still built.
    ASSERT_EQ(tab.addPage(&second, nullptr, "Words", kTemplateName, nullptr, 0), 1);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "The tab already has a control with an ID of 1001");
    EXPECT_EQ(tab.TabTip(1), "");
    EXPECT_EQ(tab.Notebook()->GetPageText(1), "Words");
    EXPECT_EQ(tab.Controls(1).size(), 1u);
    EXPECT_EQ(tab.PageCount(), 2);
    // With two pages the valid indexes are 0 and 1. Index 2 gives a null page and a refused change
    // rather than the nearest page.
    EXPECT_EQ(tab.Page(1), &second);
    EXPECT_EQ(tab.Page(2), nullptr);
    EXPECT_FALSE(tab.setCurrentPage(2));
}

TEST_F(ControlsGui, PopupMenuSubmenuChosenByKeys)
{
    // The second value is the depth: Oak and Maple at 1 form the submenu of Trees, the entry at 0
    // before them. The fourth value is what Param() answers.
    std::vector<CHvUIMenuItem> items = {{"Trees", 0, nullptr, 1}, {"Oak", 1, nullptr, 2}, {"Maple", 1, nullptr, 3},
                                        {"", 0, nullptr, 0},      {"Shrubs", 0, nullptr, 4}};
    // The ids run from 7001 in list order, so Maple, the third entry, has 7003.
    for (size_t i = 0; i < items.size(); ++i)
        items[i].setId(static_cast<int>(7001 + i));
    CHvUIMenu menu(&items);
    const PfXWindow window = Show();
    const std::vector<PfXWindow> before = input.TopLevels();
    // displayPopupMenu returns only when the menu has closed, so the keys are queued beforehand
    // and sent from the event loop the menu runs. A failed ASSERT in here leaves just this
    // function, not the test.
    dialog->CallAfter([&] {
        const PfXWindow popup = PfXWaitForPopup(input, before);
        ASSERT_NE(popup, 0u);
        PfXWaitDrawn(input, input.Root(), window);
        input.KeepScreenshot(input.Root(), "menu-popup.png");
        input.Key("Down");   // Trees
        input.Key("Right");  // its submenu: Oak
        input.Key("Down");   // Maple
        input.Key("Return");
    });
    const wxPoint at = dialog->ClientToScreen(wxPoint(50, 50));
    const CHvUIMenuItem* chosen = menu.displayPopupMenu(at.x, at.y, dialog);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->Name(), "Maple");
    EXPECT_EQ(chosen->Param(), 3);
    EXPECT_EQ(chosen->Id(), 7003);
}

TEST_F(ControlsGui, PathTreeAnswersTheClickedNodesPath)
{
    auto* treeCtrl = new wxTreeCtrl(dialog, 600, wxPoint(10, 10), wxSize(300, 300));
    CHvUICtlTree tree;
    // "a/b" occurs twice, with values 1 and 3; selecting it further down gives 1, so the first
    // value stays. "/x" keeps its leading slash as part of its path.
    const std::vector<std::string> paths{"a/b", "a/c", "a/b", "a/b/c", "/x"};
    const std::vector<long> values{1, 2, 3, 4, 5};
    ASSERT_TRUE(tree.init(dialog, 600, &paths, &values));
    EXPECT_EQ(tree.Path(), "");
    const PfXWindow window = Show();
    // The node "c" under a/b.
    wxTreeItemId target;
    // Visits the whole tree with a stack of its own. Two nodes are called "c", under a and under
    // a/b, so the parent's text decides; the root is ruled out first because it has no parent to
    // ask.
    std::vector<wxTreeItemId> stack{treeCtrl->GetRootItem()};
    while (!stack.empty()) {
        const wxTreeItemId item = stack.back();
        stack.pop_back();
        if (item != treeCtrl->GetRootItem() && treeCtrl->GetItemText(item) == "c" &&
            treeCtrl->GetItemText(treeCtrl->GetItemParent(item)) == "b")
            target = item;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = treeCtrl->GetFirstChild(item, cookie); c.IsOk(); c = treeCtrl->GetNextChild(item, cookie))
            stack.push_back(c);
    }
    ASSERT_TRUE(target.IsOk());
    wxRect r;
    // The last argument limits the rectangle to the label, so a click at its centre falls on the
    // text and not on the expander.
    ASSERT_TRUE(treeCtrl->GetBoundingRect(target, r, true));
    ClickAt(treeCtrl, wxPoint(r.x + r.width / 2, r.y + r.height / 2));
    ASSERT_TRUE(input.WaitFor([&] { return tree.Path() == "a/b/c"; }));
    EXPECT_EQ(tree.CurSelData(), 4);
    EXPECT_FALSE(tree.hasChildren());
    input.KeepScreenshot(window, "path-tree.png");
    // Deleting the selected node leaves nothing selected and makes its path unknown, while its
    // parent a/b can still be selected.
    tree.deleteCurSel();
    EXPECT_EQ(tree.Path(), "");
    EXPECT_FALSE(tree.selectPath("a/b/c"));
    ASSERT_TRUE(tree.selectPath("a/b"));
    EXPECT_EQ(tree.CurSelData(), 1);
    ASSERT_TRUE(tree.selectPath("/x"));
    EXPECT_EQ(tree.CurSelData(), 5);
}

std::unique_ptr<PfBitmap> Solid(int w, int h, PfRgba c)
{
    return PfBitmap::FromImage(PfImage(w, h, c));
}

TEST_F(ControlsGui, ThumbnailDraggedOutOfTheView)
{
    auto* list = new wxListCtrl(dialog, 700, wxPoint(10, 10), wxSize(400, 200), wxLC_ICON);
    CHvUICtlThumbnailView view;
    ASSERT_TRUE(view.init(dialog, 700, false, true));
    // The first picture fixes the size, 48 by 48 here, for those after it. The 16 by 16 one below
    // is refused and leaves the count at 2.
    ASSERT_TRUE(view.addItem("Oak", Solid(48, 48, PfRgba::Opaque(200, 0, 0)), 11));
    ASSERT_TRUE(view.addItem("Maple", Solid(48, 48, PfRgba::Opaque(0, 150, 0)), 22));
    EXPECT_FALSE(view.addItem("Small", Solid(16, 16, PfRgba::Opaque(0, 0, 0)), 33)); // another size
    EXPECT_EQ(view.Items(), 2);
    EXPECT_EQ(view.ItemText(2), "");
    EXPECT_EQ(view.ItemText(-1), "");
    int selected = -1, endedImage = -1;
    wxPoint endedAt;
    view.whenSelChange = [&](int item) { selected = item; };
    view.whenEndDrag = [&](int image, wxPoint p) {
        endedImage = image;
        endedAt = p;
    };
    const PfXWindow window = Show();
    // The list places its items when idle, and takes no pointer input
    // before: the second one's place, once it holds still.
    wxRect r, was(-1, -1, 0, 0);
    // Passes once two turns in a row give the same rectangle with a width. The first turn cannot
    // pass, because was starts with a width of 0.
    ASSERT_TRUE(input.WaitFor([&] {
        PfWxPump(2, 10);
        wxTheApp->ProcessIdle();
        list->GetItemRect(1, r, wxLIST_RECT_ICON);
        const bool still = r == was && r.width > 0;
        was = r;
        return still;
    }));
    const wxPoint from = list->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
    const wxPoint to = list->ClientToScreen(wxPoint(300, 160));
    SlowDrag(window, from, to);
    ASSERT_TRUE(input.WaitFor([&] { return endedImage >= 0; }));
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(endedImage, 1);
    // The end point arrives in the coordinates of the window ItemArea answers, not those of the
    // list control, so the target is converted the same way. Two pixels of difference are allowed.
    const wxPoint local = CHvUICtlThumbnailView::ItemArea(list)->ScreenToClient(to);
    EXPECT_NEAR(endedAt.x, local.x, 2);
    EXPECT_NEAR(endedAt.y, local.y, 2);
    long data = 0;
    int image = -1;
    EXPECT_EQ(view.GetCurSel(&image, &data), 1);
    EXPECT_EQ(data, 22);
    EXPECT_FALSE(view.Dragging());
    ASSERT_TRUE(PfXWaitDrawn(input, window));
    input.KeepScreenshot(window, "thumbnails.png");
    // Emptied, the view takes pictures of any one size again.
    view.ResetContent();
    EXPECT_EQ(view.Items(), 0);
    EXPECT_EQ(view.Images().Width(), 0);
    EXPECT_EQ(view.GetCurSel(&image, &data), -1);
    EXPECT_TRUE(view.addItem("Box", Solid(16, 16, PfRgba::Opaque(0, 0, 200)), 44));
    EXPECT_EQ(view.Images().Width(), 16);
    view.ResetContent();
    CHvUIImageList pictures;
    pictures.addBitmap(Solid(24, 24, PfRgba::Opaque(1, 2, 3)), nullptr);
    pictures.addBitmap(Solid(24, 24, PfRgba::Opaque(4, 5, 6)), nullptr);
    // Items made from an image list have no text and keep the list's order: the second one shows
    // the second colour.
    view.fillFromImageList(&pictures);
    EXPECT_EQ(view.Items(), 2);
    EXPECT_EQ(view.ItemText(0), "");
    EXPECT_EQ(view.Images().Get(1)->Pixel(0, 0), PfRgba::Opaque(4, 5, 6));
}

TEST_F(ControlsGui, SizeableBarDraggedBySashKeepsItsRule)
{
    // This test works on the frame itself. Clearing the pointer keeps TearDown from destroying the
    // dialog a second time.
    dialog->Destroy();
    dialog = nullptr;
    frame->SetSize(wxSize(800, 500));
    wxAuiManager manager(frame);
    auto* bar = new CHvUICtlBarSizeable();
    ASSERT_TRUE(bar->Create(&manager, frame, wxSize(200, 200), 800, HvDockSide::kLeft));
    auto* centre = new wxWindow(frame, wxID_ANY);
    manager.AddPane(centre, wxAuiPaneInfo().CenterPane());
    manager.Update();
    const PfXWindow window = input.WaitForWindow("Controls Test Frame");
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(PfXWaitDrawn(input, window));
    EXPECT_EQ(bar->Thickness(), 200);
    // The window's width is not assumed to equal the thickness, so the check after the drag
    // compares its growth: 50 pixels more than now.
    const int shown = bar->GetSize().GetWidth();
    // The sign of a minimum is dropped: -130 counts as 130.
    bar->setMinimumSize(wxSize(-130, 130));
    EXPECT_EQ(bar->MinimumSize(), wxSize(130, 130));
    // The sash lies just right of the bar.
    const wxRect barRect = bar->GetScreenRect();
    // GetRight is the last pixel inside the bar, so 3 more lands on the sash. Dragging that by 50
    // takes the thickness from 200 to 250.
    const int sashX = barRect.GetRight() + 3, y = barRect.y + barRect.height / 2;
    SlowDrag(window, wxPoint(sashX, y), wxPoint(sashX + 50, y), 5);
    ASSERT_TRUE(input.WaitFor([&] { return bar->Thickness() == 250; }));
    EXPECT_EQ(bar->GetSize().GetWidth(), shown + 50);
    input.KeepScreenshot(window, "bar-250.png");
    const wxRect wider = bar->GetScreenRect();
    // Aims 100 pixels beyond the bar's left edge, or at the screen's edge if that is nearer, so
    // the minimum of 130 is what stops the bar. The sash is located anew because the first drag
    // moved it.
    SlowDrag(window, wxPoint(wider.GetRight() + 3, y), wxPoint(std::max(0, wider.x - 100), y), 5);
    ASSERT_TRUE(input.WaitFor([&] { return bar->Thickness() == 130; }));
    // The manager has to let go of the frame while both exist; it is a local that ends with this
    // test, and the frame is closed afterwards in TearDown.
    manager.UnInit();
}

TEST_F(ControlsGui, ClickButtonClicksOnlyOnAReleaseInside)
{
    std::vector<bool> drawnSelected;
    auto* button = new CClickButton(dialog, 900, "Go", wxPoint(20, 20), wxSize(100, 40));
    // Records the selected state at each drawing, which is how the test learns whether the button
    // was shown pressed.
    button->setDrawItem([&](const CClickButton::DrawItem& item) {
        EXPECT_EQ(item.id, 900);
        drawnSelected.push_back(item.selected);
        item.dc->SetBrush(item.selected ? *wxRED_BRUSH : *wxBLUE_BRUSH);
        item.dc->DrawRectangle(item.rect);
    });
    int clicks = 0;
    dialog->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) { clicks += e.GetId() == 900; });
    const PfXWindow window = Show();
    ASSERT_FALSE(drawnSelected.empty()); // the parent draws it
    const wxRect r = button->GetScreenRect();
    const int cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    // Pressed and released outside: nothing.
    SlowDrag(window, wxPoint(cx, cy), wxPoint(r.GetRight() + 60, cy), 4);
    ASSERT_TRUE(input.WaitFor([&] { return !button->Tracking(); }));
    input.Sync(window);
    // A click that must not come cannot be waited for, so events are handled for a while before
    // the count is checked.
    PfWxPump(5, 10);
    EXPECT_EQ(clicks, 0);
    // Pressed, out, back in, released: one click, drawn pressed meanwhile.
    drawnSelected.clear();
    input.MoveTo(input.Root(), cx, cy);
    input.Press();
    input.MoveTo(input.Root(), r.GetRight() + 60, cy);
    input.MoveTo(input.Root(), cx + 5, cy);
    // The result is not checked here: this gives the pressed look time to appear before the
    // screenshot, and the last line of the test looks for it in the record.
    input.WaitFor([&] { return !drawnSelected.empty() && drawnSelected.back(); });
    input.KeepScreenshot(window, "click-button-pressed.png");
    input.Release();
    ASSERT_TRUE(input.WaitFor([&] { return clicks == 1; }));
    EXPECT_TRUE(std::find(drawnSelected.begin(), drawnSelected.end(), true) != drawnSelected.end());
}

TEST_F(ControlsGui, ImageButtonShowsClearsAndClicks)
{
    CImageButtonCtrl image;
    ASSERT_TRUE(image.Create(CImageButtonCtrl::kClassId, "picture", 0, wxRect(20, 20, 80, 80), dialog, 910));
    int clicks = 0, eventCode = 0;
    dialog->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) {
        if (e.GetId() == 910) {
            ++clicks;
            eventCode = e.GetInt();
        }
    });
    wxImage red(20, 20);
    red.SetRGB(wxRect(0, 0, 20, 20), 220, 10, 10);
    image.SetImage(wxBitmap(red));
    const PfXWindow window = Show();
    const PfXRect frameRect = input.Geometry(window);
    const wxPoint centre = image.ClientToScreen(wxPoint(40, 40));
    // Captures afresh at each call, so that waiting on it sees later repaints. Coordinates are
    // again relative to the window's corner.
    auto centrePixel = [&] { return input.Capture(window).Pixel(centre.x - frameRect.x, centre.y - frameRect.y); };
    ASSERT_TRUE(input.WaitFor([&] { return centrePixel().r == 220; }));
    input.KeepScreenshot(window, "image-button.png");
    input.Click(input.Root(), centre.x, centre.y);
    ASSERT_TRUE(input.WaitFor([&] { return clicks == 1; }));
    EXPECT_EQ(eventCode, CImageButtonCtrl::kEventClick);
    image.ClearImage();
    EXPECT_FALSE(image.HasImage());
    ASSERT_TRUE(input.WaitFor([&] { return centrePixel().r != 220; }));
    EXPECT_FALSE(image.SetImageFile("/nonexistent/picture.png"));
}

TEST_F(ControlsGui, FlatComboListChosenByThePointer)
{
    auto* combo = new CFlatComboBox(dialog, 920, wxPoint(20, 20), wxSize(160, 23));
    for (const char* e : {"Full Sun", "Part Shade", "Shade"})
        combo->Append(e);
    combo->SetSelection(0);
    std::vector<std::string> chosen;
    dialog->Bind(wxEVT_CHOICE, [&](wxCommandEvent& e) {
        if (e.GetId() == 920)
            chosen.push_back(e.GetString().ToStdString());
    });
    const PfXWindow window = Show();
    const std::vector<PfXWindow> before = input.TopLevels();
    // The list runs a loop of its own until an entry is chosen: a second
    // person at the pointer, on a connection of their own, chooses it.
    bool picked = false;
    // Clicking the combo below can keep this thread inside the list's loop, so the choice comes
    // from another one. If no list appears, the function returns and picked stays false.
    std::thread person([&] {
        PfXInput hand;
        const PfXWindow popup = PfXWaitForPopup(hand, before);
        if (!popup)
            return;
        PfXWaitDrawn(hand, popup, window);
        hand.KeepScreenshot(popup, "flat-combo-list.png");
        // The third entry of three: the lower part of the list.
        const PfXRect list = hand.Geometry(popup);
        // Each of the three entries takes a third of the height, so 5/6 is the middle of the last
        // one: in a list 60 high, y 50 lies between 40 and 60.
        picked = hand.Click(hand.Root(), list.x + list.width / 2, list.y + list.height * 5 / 6);
    });
    ClickCentreOf(920);
    const bool came = input.WaitFor([&] { return !chosen.empty(); }, 30000);
    // Joined before the assertion on came: a failed ASSERT leaves the test, and destroying a
    // thread not yet joined ends the whole program. It also makes picked complete before it is
    // read.
    person.join();
    ASSERT_TRUE(came);
    EXPECT_TRUE(picked);
    EXPECT_EQ(chosen, (std::vector<std::string>{"Shade"}));
    EXPECT_EQ(combo->GetSelection(), 2);
    // With the focus, Up chooses the entry above.
    input.Key("Up");
    // Waits for a second event, as the first choice is still in the list; from index 2, Up leads
    // to "Part Shade" at index 1.
    ASSERT_TRUE(input.WaitFor([&] { return chosen.size() == 2; }));
    EXPECT_EQ(chosen.back(), "Part Shade");
    ASSERT_TRUE(PfXWaitDrawn(input, window));
    input.KeepScreenshot(window, "flat-combo-focused.png");
}

TEST_F(ControlsGui, EditPickerTextAndPickButton)
{
    auto* picker = new CEditPickerCtrl(dialog, 930, wxPoint(20, 20), wxSize(240, 28));
    picker->SetText("12.50");
    std::vector<int> events;
    std::string changed;
    // Typing and the pick button both report under the picker's id 930, and the event's integer
    // tells them apart.
    dialog->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) {
        if (e.GetId() == 930)
            events.push_back(e.GetInt());
    });
    dialog->Bind(wxEVT_TEXT, [&](wxCommandEvent& e) {
        if (e.GetId() == 930) {
            events.push_back(e.GetInt());
            changed = e.GetString().ToStdString();
        }
    });
    const PfXWindow window = Show();
    EXPECT_TRUE(events.empty()); // setting the text raises nothing
    const wxRect edit = picker->Edit()->GetScreenRect();
    input.DoubleClick(input.Root(), edit.x + edit.width / 2, edit.y + edit.height / 2);
    // Selects the whole text, so that typing replaces "12.50" instead of adding to it.
    input.Key("ctrl+a");
    input.Type("14.75");
    ASSERT_TRUE(input.WaitFor([&] { return picker->GetText() == "14.75"; }));
    EXPECT_EQ(changed, "14.75");
    // Only the first event is compared, since typing five characters may report several changes.
    // The list is then emptied so the pick button's single event can be checked exactly.
    EXPECT_EQ(events.front(), CEditPickerCtrl::kEventChange);
    events.clear();
    const wxRect pick = picker->PickButton()->GetScreenRect();
    input.Click(input.Root(), pick.x + pick.width / 2, pick.y + pick.height / 2);
    ASSERT_TRUE(input.WaitFor([&] { return !events.empty(); }));
    EXPECT_EQ(events, (std::vector<int>{CEditPickerCtrl::kEventClick}));
    input.KeepScreenshot(window, "edit-picker.png");
}

} // namespace
