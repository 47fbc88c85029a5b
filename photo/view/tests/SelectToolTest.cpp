// The select tool and the view's mouse dispatch, fed mouse and key events
// headless: picking, Ctrl and Shift clicks, both rubber-band directions,
// drags and handle drags with their undo, the arrow nudge as one undo step,
// grid snapping, panning, auto-scroll, the right click, the double-click
// copy, cancelled tracking and the life of the view's pending action.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "photo/document/CAction.h"
#include "photo/document/CComponentActions.h"
#include "photo/document/CUndoManager.h"
#include "photo/view/CDocView.h"
#include "photo/view/CLumoraViewApp.h"
#include "photo/view/CViewWindow.h"
#include "photo/view/tools/CDrawTool.h"
#include "photo/view/tools/CSelectTool.h"
#include "photo/view/tools/CTextTool.h"

namespace {

// A window that keeps what the view asks of it.
class FakeWindow : public CViewWindow {
public:
    void SetCapture() override { capture = true; }
    void ReleaseCapture() override { capture = false; }
    bool HasCapture() const override { return capture; }
    void SetCursor(int id) override { cursor = id; }
    int GetCursor() const override { return cursor; }
    // The erase flag is dropped and each rectangle is kept in call order. Tests that count
    // repaints clear the list just before the step they measure, because earlier calls have
    // already filled it.
    void InvalidateClient(const tagRECT& r, bool) override { invalid.push_back(r); }
    void InvalidateAll(bool) override { ++allInvalid; }
    // The client area is fixed. The fit-page test divides 800 and 600 by the page size, and the
    // auto-scroll test puts its pointer 30 units from this right edge.
    tagRECT GetClientRect() const override { return tagRECT{0, 0, 800, 600}; }
    // The view can ask for the pointer apart from the point an event carries, so the two must
    // agree. The fixture's mouse helpers therefore set this field before they send the event.
    tagPOINT GetCursorPos() const override { return pointer; }
    bool HasScrollBar(bool horizontal) const override { return horizontal ? hBar : vBar; }
    // A call is kept as a pair, 1 for horizontal or 0 for vertical, then the direction: (1, 1) is
    // one horizontal line in the positive direction.
    void ScrollLine(bool horizontal, int direction) override { lines.push_back({horizontal ? 1 : 0, direction}); }
    tagPOINT GetScrollPosition() const override { return scroll; }
    void SetScrollPosition(tagPOINT p) override { scroll = p; }
    void SetFocusRect(const tagRECT& r) override { focus = r; }
    void SetPlacementOutline(const PfRegion& r) override { outline = r; }
    void SetHorizonLine(const tagRECT& r) override { horizon = r; }
    void TakeKeyboardFocus() override { ++keyFocus; }

    bool capture = false;
    int cursor = kCursorArrow;
    std::vector<tagRECT> invalid;
    int allInvalid = 0;
    tagPOINT pointer{0, 0};
    // Both bars are absent until a test sets them. Only the auto-scroll test does, so the other
    // drags run in a window without scroll bars.
    bool hBar = false, vBar = false;
    std::vector<std::pair<int, int>> lines;
    tagPOINT scroll{0, 0};
    tagRECT focus{};
    PfRegion outline;
    tagRECT horizon{};
    int keyFocus = 0;
};

::testing::AssertionResult Same(const tagRECT& a, const tagRECT& b)
{
    // All four edges must be equal, with no tolerance. Returning an AssertionResult instead of a
    // bool lets a failed EXPECT_TRUE print both rectangles.
    if (a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.left << ", " << a.top << ", " << a.right << ", " << a.bottom
                                         << ") is not (" << b.left << ", " << b.top << ", " << b.right << ", "
                                         << b.bottom << ")";
}

// A document with three rectangles, its view in a window, and the undo
// manager the document is registered with.
class SelectTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manager has to be the current one, and the document registered with it, before any
        // test drags or nudges; the undo counts below are read from this manager by document.
        LumoraSetUndoManager(&manager);
        manager.Register(&doc, 25, UndoNotifyDocument);
        view = std::make_unique<CDocView>(&doc);
        view->SetWindow(&window);
        ASSERT_EQ(view->OnCreate(), 0);
        // An inactive view ignores mouse events, as AnInactiveViewIgnoresTheMouse checks, so
        // without this line the clicks and drags would select nothing.
        view->m_active = true;
        // The tool code is static and outlives each test. It is set here and again in TearDown, so
        // a test that leaves another tool chosen does not change the next one.
        CDrawTool::s_toolCode = toolSelect;
        // Three separate squares of side 100: b lies to the right of a in the same rows, c below a
        // in the same columns. The gaps of 100 between them let a band enclose one and miss the
        // others. The order of adding counts too, since the touching band is expected to return a,
        // b, c.
        a = Add(tagRECT{100, 100, 200, 200});
        b = Add(tagRECT{300, 100, 400, 200});
        c = Add(tagRECT{100, 300, 200, 400});
    }
    void TearDown() override
    {
        // The view goes first, while its document is still registered and the manager is still the
        // current one. Left to the fixture's destructor, it would be destroyed only after both had
        // been undone.
        view.reset();
        manager.Unregister(&doc);
        // The manager is a member of the fixture and dies with it, so the global pointer must be
        // cleared before that.
        LumoraSetUndoManager(nullptr);
        CDrawTool::s_toolCode = toolSelect;
    }

    // The document holds the component from here on and no test deletes what it adds. The returned
    // pointer serves for looking at the component while the document has it.
    CLumoraComponent* Add(const tagRECT& r)
    {
        auto* component = new CLumoraRect(r);
        doc.AddComponent(component);
        return component;
    }
    // Page points to the client points the window would give.
    tagPOINT Client(int x, int y) const
    {
        tagPOINT p{x, y};
        // The conversion works in place and depends on the zoom at the time of the call, so a
        // client point taken before a zoom is stale afterwards.
        view->DocToClientPoint(p);
        return p;
    }
    void Press(int x, int y, unsigned flags = 0)
    {
        window.pointer = Client(x, y);
        view->OnLButtonDown(flags | kMkLButton, window.pointer);
    }
    // The default says the left button is held. A caller that passes its own flags replaces that
    // default and must add kMkLButton itself, as Drag does.
    void MoveTo(int x, int y, unsigned flags = kMkLButton)
    {
        window.pointer = Client(x, y);
        view->OnMouseMove(flags, window.pointer);
    }
    // The button flag is left out, since at the release the button is no longer down. Modifier
    // keys are passed on, because the release of a band still has to know about Shift.
    void Release(int x, int y, unsigned flags = 0)
    {
        window.pointer = Client(x, y);
        view->OnLButtonUp(flags, window.pointer);
    }
    void Click(int x, int y, unsigned flags = 0)
    {
        Press(x, y, flags);
        Release(x, y, flags);
    }
    // The pointer travels in two moves, so a drag that added up its steps wrongly would show. From
    // (150, 150) to (180, 190) it passes (165, 170), and the selection must still end up moved by
    // (30, 40), not by the sum of both positions.
    void Drag(int x0, int y0, int x1, int y1, unsigned flags = 0)
    {
        Press(x0, y0, flags);
        MoveTo((x0 + x1) / 2, (y0 + y1) / 2, flags | kMkLButton);
        MoveTo(x1, y1, flags | kMkLButton);
        Release(x1, y1, flags);
    }
    // This is a copy in the order of selection, so comparisons with a List check the order as well
    // as the members.
    std::vector<CLumoraComponent*> Selection() const { return view->m_selection; }

    CUndoManager manager;
    CLumoraEngineDoc doc;
    FakeWindow window;
    std::unique_ptr<CDocView> view;
    CLumoraComponent* a = nullptr;
    CLumoraComponent* b = nullptr;
    CLumoraComponent* c = nullptr;
};

using List = std::vector<CLumoraComponent*>;

TEST_F(SelectTool, MarkKindsFollowTheOrderOfSelection)
{
    // The result is a mark kind, not a plain yes or no: 0 for unselected, 1 for selected, and 2
    // for the later of two selected components. A single selected component has 1.
    EXPECT_EQ(view->IsSelected(a), 0);
    view->Select(a, false);
    EXPECT_EQ(view->IsSelected(a), 1);
    // The repaints of the first Select are dropped, so the count below belongs to the second one
    // alone.
    window.invalid.clear();
    view->Select(b, true);
    // Both repaint: the first loses its primary mark, the second gains it.
    EXPECT_EQ(window.invalid.size(), 2u);
    EXPECT_EQ(view->IsSelected(a), 1);
    EXPECT_EQ(view->IsSelected(b), 2);
}

TEST_F(SelectTool, SelectingTheSelectedAgainRepaintsNothing)
{
    view->Select(a, false);
    window.invalid.clear();
    const int whole = window.allInvalid;
    // With true the component is added to the selection. It is there already, so it must neither
    // appear twice nor cause a repaint.
    view->Select(a, true);
    EXPECT_TRUE(window.invalid.empty());
    EXPECT_EQ(window.allInvalid, whole);
    EXPECT_EQ(Selection(), List({a}));
}

TEST_F(SelectTool, SelectingNothingClearsTheSelection)
{
    view->Select(a, false);
    view->Select(b, true);
    view->Select(nullptr, false);
    EXPECT_TRUE(Selection().empty());
}

TEST_F(SelectTool, AGroupedComponentIsNeverSelected)
{
    auto* group = new CLumoraGroup(tagRECT{100, 100, 400, 200});
    doc.AddComponent(group);
    group->AddMember(a);
    // Once its members are attached, a belongs to the group, and a direct Select leaves the
    // selection empty even though a is still a valid component.
    group->AttachMembers();
    view->Select(a, false);
    EXPECT_TRUE(Selection().empty());
}

struct SnapCase {
    const char* name;
    tagPOINT in, out;
};

class SnapToGrid : public ::testing::TestWithParam<SnapCase> {};

// Truncation differs from rounding down for negative values: -13 becomes -10, where rounding down
// would give -20. Anything from -9 to 9 lands on 0, so the step around zero is wider than the
// others.
TEST_P(SnapToGrid, TruncatesTowardZeroToTheGridSpacing)
{
    CLumoraEngineDoc doc;
    CDocView view(&doc);
    // The expected points hold for a spacing of 10 only. With another default the test stops here
    // instead of reporting wrong points.
    ASSERT_EQ(doc.m_nGridSize, 10);
    tagPOINT p = GetParam().in;
    view.SnapToGrid(p);
    EXPECT_EQ(p.x, GetParam().out.x);
    EXPECT_EQ(p.y, GetParam().out.y);
}

// The lambda makes each case's name part of the test name. GoogleTest accepts only letters, digits
// and underscores there and wants the names unique, hence the run-together words.
INSTANTIATE_TEST_SUITE_P(Points, SnapToGrid,
                         ::testing::Values(SnapCase{"MixedSigns", {17, -13}, {10, -10}},
                                           SnapCase{"OtherSigns", {-17, 13}, {-10, 10}},
                                           SnapCase{"BelowOneStep", {9, -9}, {0, 0}},
                                           SnapCase{"OnTheGrid", {20, -30}, {20, -30}},
                                           SnapCase{"Large", {1234567, 99}, {1234560, 90}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectTool, SnappingReachesTheToolAsGridPoints)
{
    view->m_snapToGrid = true;
    // The press lands at 107 on the page: snapped to 100, the rectangle's
    // left edge, it still hits; a drag of 17 then moves by 10.
    Press(107, 150);
    EXPECT_EQ(Selection(), List({a}));
    MoveTo(124, 150);
    Release(124, 150);
    // 124 snaps to 120: a drag of 20.
    EXPECT_EQ(a->m_rect.left, 120);
}

struct ClickCase {
    const char* name;
    bool firstSelectedBefore; // a selected before the click
    bool secondSelectedBefore; // b selected before the click
    unsigned flags;
    bool clickSecond; // the click is on b (else on a)
    bool firstAfter, secondAfter;
};

// SelectTool already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class SelectClicks : public SelectTool, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(SelectClicks, CtrlTogglesAndAPlainClickReplaces)
{
    const ClickCase& k = GetParam();
    // Both calls add instead of replacing, so the two flags can be combined freely and b follows a
    // when both are set.
    if (k.firstSelectedBefore)
        view->Select(a, true);
    if (k.secondSelectedBefore)
        view->Select(b, true);
    if (k.clickSecond)
        Click(350, 150, k.flags);
    else
        Click(150, 150, k.flags);
    EXPECT_EQ(view->IsSelected(a) != 0, k.firstAfter);
    EXPECT_EQ(view->IsSelected(b) != 0, k.secondAfter);
    // A click is a press and a release. Whatever it did to the selection, it must not leave the
    // mouse captured.
    EXPECT_FALSE(window.capture);
}

// A plain click on one of several selected components keeps them all. The press may be the start
// of a drag of the whole selection, as in OneUndoPutsADraggedSelectionBack, so it must not reduce
// the selection to the one hit.
INSTANTIATE_TEST_SUITE_P(
    Clicks, SelectClicks,
    ::testing::Values(ClickCase{"PlainOnUnselectedReplaces", true, false, 0, true, false, true},
                      ClickCase{"CtrlOnUnselectedAdds", true, false, kMkControl, true, true, true},
                      ClickCase{"CtrlOnSelectedRemoves", true, true, kMkControl, true, true, false},
                      ClickCase{"PlainOnSelectedKeepsAll", true, true, 0, false, true, true},
                      ClickCase{"PlainOnNothingSelected", false, false, 0, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectTool, APressOnEmptyPageClearsTheSelectionUnlessShift)
{
    view->Select(a, false);
    // The point (600, 450) lies outside all three squares, so the press hits nothing and starts a
    // band that has no size when the button is released.
    Click(600, 450);
    EXPECT_TRUE(Selection().empty());
    view->Select(a, false);
    Click(600, 450, kMkShift);
    EXPECT_EQ(Selection(), List({a}));
}

TEST_F(SelectTool, ABandDraggedDownAndRightTakesWhatLiesWhollyInside)
{
    // From (90, 90) to (250, 250): a wholly inside, b and c only partly.
    Drag(90, 90, 250, 250);
    EXPECT_EQ(Selection(), List({a}));
    // A width of zero means the band was taken off the screen on release.
    EXPECT_EQ(window.focus.right - window.focus.left, 0);
}

TEST_F(SelectTool, ABandDraggedUpAndLeftTakesWhatItTouches)
{
    // The same corners the other way: b (from x 300) and c (from y 300)
    // touch the band at 350 and 350.
    Drag(350, 350, 150, 150);
    // The result comes in the order the components were added, not by their distance from where
    // the band began at (350, 350).
    EXPECT_EQ(Selection(), List({a, b, c}));
}

TEST_F(SelectTool, ABandDraggedUpAndRightIsAWindowSelection)
{
    // The horizontal direction alone decides the kind of band. This one covers x 90 to 250 and y
    // 250 to 410, which encloses c; going upwards does not turn it into a touching band.
    Drag(90, 410, 250, 250);
    EXPECT_EQ(Selection(), List({c}));
}

TEST_F(SelectTool, AShiftBandAddsToTheSelection)
{
    view->Select(b, false);
    Drag(90, 90, 250, 250, kMkShift);
    // What was selected keeps its place and the band's finds are put behind it: b first, then a.
    EXPECT_EQ(Selection(), List({b, a}));
}

TEST_F(SelectTool, TheBandShowsAsTheFocusRectangleWhileDragged)
{
    // The press and the move are sent one by one because Drag would release the button, and by
    // then the band is gone.
    Press(90, 90);
    MoveTo(250, 260);
    // The window shows the focus rectangle in client coordinates, so the expected corners are
    // converted from page points too.
    const tagPOINT from = Client(90, 90), to = Client(250, 260);
    EXPECT_TRUE(Same(window.focus, tagRECT{from.x, from.y, to.x, to.y}));
    Release(250, 260);
    EXPECT_TRUE(Same(window.focus, tagRECT{}));
}

TEST_F(SelectTool, ADragMovesTheSelectionByThePointersDistanceOverTheZoom)
{
    ASSERT_EQ(view->ZoomBy(nullptr, 2.0f), 1);
    // Taken after the zoom, since the same page point now has another client point.
    const tagPOINT from = Client(150, 150);
    window.pointer = from;
    view->OnLButtonDown(kMkLButton, from);
    // The distance is given in client units. At twice the size (60, -40) is (30, -20) on the page,
    // so a goes from (100, 100) to (130, 80). The unselected b must stay.
    const tagPOINT to{from.x + 60, from.y - 40};
    window.pointer = to;
    view->OnMouseMove(kMkLButton, to);
    view->OnLButtonUp(0, to);
    EXPECT_TRUE(Same(a->m_rect, tagRECT{130, 80, 230, 180}));
    EXPECT_TRUE(Same(b->m_rect, tagRECT{300, 100, 400, 200}));
}

TEST_F(SelectTool, AReleaseAfterADragRepaintsTheDocumentsOtherViewsWhole)
{
    FakeWindow otherWindow;
    CDocView other(&doc);
    other.SetWindow(&otherWindow);
    // The count is compared with its value before the drag, so updates from setting up the second
    // view do not matter.
    const int otherUpdates = other.GetUpdateCount();
    Drag(150, 150, 180, 190);
    EXPECT_EQ(other.GetUpdateCount(), otherUpdates + 1);
    EXPECT_EQ(otherWindow.allInvalid, 1);
    // A click on the empty page (a band) is no change to show elsewhere.
    Drag(700, 500, 710, 510);
    EXPECT_EQ(other.GetUpdateCount(), otherUpdates + 1);
    // The window is taken from the view before both locals go out of scope.
    other.SetWindow(nullptr);
}

TEST_F(SelectTool, OneUndoPutsADraggedSelectionBack)
{
    view->Select(a, false);
    view->Select(b, true);
    // The press lands on a, which is already selected, so both squares move by (30, 40).
    Drag(150, 150, 180, 190);
    EXPECT_TRUE(Same(a->m_rect, tagRECT{130, 140, 230, 240}));
    EXPECT_TRUE(Same(b->m_rect, tagRECT{330, 140, 430, 240}));
    // With false the count is of steps that can be undone. Two components and two mouse moves make
    // one step here, because the action is recorded once, on release.
    EXPECT_EQ(manager.GetActionCount(&doc, false), 1);
    EXPECT_EQ(manager.GetActionName(&doc, false, 0), "Move");
    manager.Undo(&doc, 1);
    EXPECT_TRUE(Same(a->m_rect, tagRECT{100, 100, 200, 200}));
    EXPECT_TRUE(Same(b->m_rect, tagRECT{300, 100, 400, 200}));
    manager.Redo(&doc, 1);
    EXPECT_TRUE(Same(a->m_rect, tagRECT{130, 140, 230, 240}));
}

TEST_F(SelectTool, TheViewsUndoAndRedoStepTheHistoryOfItsDocument)
{
    EXPECT_FALSE(view->CanEditUndo());
    Drag(150, 150, 170, 150);
    EXPECT_TRUE(view->CanEditUndo());
    EXPECT_FALSE(view->CanEditRedo());
    // The single step changes sides: undoing it empties the undo history and makes redo possible,
    // and the redo below turns that round again.
    view->OnEditUndo();
    EXPECT_EQ(a->m_rect.left, 100);
    EXPECT_FALSE(view->CanEditUndo());
    EXPECT_TRUE(view->CanEditRedo());
    view->OnEditRedo();
    EXPECT_EQ(a->m_rect.left, 120);
    // With fewer steps than asked nothing changes.
    view->OnEditRedo();
    EXPECT_EQ(a->m_rect.left, 120);
}

// A component that counts the times its properties are asked for.
class CountingRect : public CLumoraRect {
public:
    using CLumoraRect::CLumoraRect;
    // The override only counts and does not call the base class, so nothing beyond the count
    // happens when the view asks for editing.
    void OnEditProperties(CDocView*) override { ++edits; }
    int edits = 0;
};

TEST_F(SelectTool, PropertiesAreEditedForTheOneSelectedComponentUnderTheSelectTool)
{
    auto* counting = new CountingRect(tagRECT{600, 50, 620, 70});
    doc.AddComponent(counting);
    view->Select(counting, false);
    view->OnEditProperties();
    EXPECT_EQ(counting->edits, 1);
    view->Select(a, true);
    view->OnEditProperties();
    EXPECT_EQ(counting->edits, 1) << "two selected";
    view->Select(counting, false);
    CDrawTool::s_toolCode = toolEllipse;
    view->OnEditProperties();
    EXPECT_EQ(counting->edits, 1) << "another tool";
}

TEST_F(SelectTool, PropertiesAreOfferedForOneComponentThatIsNoGroupUnderTheSelectTool)
{
    auto* poly = new CLumoraPoly(tagRECT{600, 50, 620, 70});
    doc.AddComponent(poly);
    auto* group = new CLumoraGroup(tagRECT{0, 0, 10, 10});
    doc.AddComponent(group);
    struct Case {
        const char* name;
        std::vector<CLumoraComponent*> selection;
        int tool;
        bool offered;
    };
    // The polygon is the exception to the tool rule: it is offered under toolEllipse, where a
    // rectangle is not. A group is refused even as the only selected component under the select
    // tool.
    const std::vector<Case> cases = {
        {"a rectangle, select tool", {a}, toolSelect, true},
        {"a rectangle, another tool", {a}, toolEllipse, false},
        {"a polygon, another tool", {poly}, toolEllipse, true},
        {"a group, select tool", {group}, toolSelect, false},
        {"two components", {a, b}, toolSelect, false},
        {"nothing", {}, toolSelect, false},
    };
    for (const Case& c : cases) {
        // The selection is written directly, past Select and its rules and repaints, so each case
        // starts from exactly the list it names.
        view->m_selection = c.selection;
        CDrawTool::s_toolCode = c.tool;
        EXPECT_EQ(view->CanEditProperties(), c.offered) << c.name;
    }
    view->m_selection.clear();
    CDrawTool::s_toolCode = toolSelect;
}

// The application side of Modify Background: counts the dialogs shown and
// what the view held when each was shown.
class BackgroundApp : public CLumoraViewApp {
public:
    void ShowBackgroundDialog(CDocView* view) override
    {
        ++shown;
        selectionWhenShown = view->GetSelection().size();
    }
    int shown = 0;
    // Starts at a value other than 0, so the expected 0 can only come from a dialog that was shown
    // with nothing selected.
    size_t selectionWhenShown = 99;
};

TEST_F(SelectTool, ModifyBackgroundEmptiesTheSelectionRepaintsAndShowsTheDialog)
{
    BackgroundApp app;
    // The application object is a local, so it must be taken out again before the test returns;
    // the last line does that.
    CLumoraViewApp::Install(&app);
    view->Select(a, false);
    const int repaints = window.allInvalid;
    EXPECT_TRUE(view->CanModifyBackground());
    view->OnModifyBackground();
    EXPECT_EQ(app.shown, 1);
    EXPECT_EQ(app.selectionWhenShown, 0u);
    EXPECT_GT(window.allInvalid, repaints);
    // With no page there is no background to modify, and the command must not be offered. The
    // count is put back to 1 right after the check.
    doc.m_nPageCount = 0;
    EXPECT_FALSE(view->CanModifyBackground());
    doc.m_nPageCount = 1;
    CLumoraViewApp::Install(nullptr);
}

TEST_F(SelectTool, FitPageShowsTheWholePage)
{
    // The scale is first moved well away from the start, so the fit has to be worked out from the
    // page and the window and not from the zoom in force.
    view->ZoomBy(nullptr, 4.0f);
    view->OnViewFitPage();
    // The smaller of the two ratios wins, so that both sides fit. A page of 1600 x 600 would give
    // 0.5 and 1, and 0.5 / 1.03 is about 0.485.
    const tagSIZE page = view->GetTotalSize();
    // Fitted into the 800 x 600 window, 3 % smaller than touching it.
    const double fit = std::min(800.0 / page.cx, 600.0 / page.cy) / 1.03;
    EXPECT_NEAR(view->GetZoomScale(), fit, 1e-4);
}

TEST_F(SelectTool, ADraggedRotatedComponentKeepsItsSize)
{
    a->SetRotation(30);
    view->Select(a, false);
    // The pointer moves by (20, 10), and so must all four edges, leaving the square 100 by 100.
    Drag(150, 150, 170, 160);
    // The rectangle moves; the box around the rotated picture would grow it.
    EXPECT_TRUE(Same(a->m_rect, tagRECT{120, 110, 220, 210}));
    EXPECT_EQ(a->GetRotation(), 30);
}

TEST_F(SelectTool, ALockedComponentStaysWhileTheRestMoves)
{
    b->m_bLocked = 1;
    view->Select(a, false);
    view->Select(b, true);
    Drag(150, 150, 160, 150);
    EXPECT_EQ(a->m_rect.left, 110);
    EXPECT_EQ(b->m_rect.left, 300);
}

TEST_F(SelectTool, DraggingTheBottomRightHandleResizesAndUndoRestores)
{
    view->Select(a, false);
    // The press is exactly on the corner of the selected square and so takes its handle. The same
    // press further inside would move the square. The opposite corner stays at (100, 100).
    Drag(200, 200, 260, 230);
    EXPECT_TRUE(Same(a->m_rect, tagRECT{100, 100, 260, 230}));
    EXPECT_EQ(CDrawTool::s_selectMode, selectSize);
    EXPECT_EQ(manager.GetActionCount(&doc, false), 1);
    manager.Undo(&doc, 1);
    EXPECT_TRUE(Same(a->m_rect, tagRECT{100, 100, 200, 200}));
}

TEST_F(SelectTool, UndoOfAHandleDragStartedBesideTheHandlePutsTheCornerBackExactly)
{
    view->Select(a, false);
    // Within the handle's box, three units right of and two above the corner.
    Drag(203, 198, 250, 260);
    ASSERT_EQ(CDrawTool::s_selectMode, selectSize);
    EXPECT_TRUE(Same(a->m_rect, tagRECT{100, 100, 250, 260}));
    // The corner jumps to the pointer, so its own way is not the pointer's. The pointer went from
    // (203, 198) to (250, 260), a distance of (47, 62); taking that from the new corner would give
    // (203, 198). The undo must return to (200, 200).
    manager.Undo(&doc, 1);
    EXPECT_TRUE(Same(a->m_rect, tagRECT{100, 100, 200, 200}));
}

TEST_F(SelectTool, ThreeArrowsThenOneUndo)
{
    view->Select(a, false);
    view->OnKeyDown(kVkRight);
    view->OnKeyDown(kVkRight);
    view->OnKeyDown(kVkDown);
    EXPECT_TRUE(Same(a->m_rect, tagRECT{102, 101, 202, 201}));
    // Each arrow moves by one unit, and consecutive arrows join the same action, so the single
    // undo takes back all three.
    EXPECT_EQ(manager.GetActionCount(&doc, false), 1);
    manager.Undo(&doc, 1);
    EXPECT_TRUE(Same(a->m_rect, tagRECT{100, 100, 200, 200}));
    EXPECT_EQ(manager.GetActionCount(&doc, false), 0);
}

TEST_F(SelectTool, ArrowsTakeTheShadowTipAlongAndTheUndoPutsItBack)
{
    a->m_ptShadowTip = tagPOINT{150, 150};
    view->Select(a, false);
    view->OnKeyDown(kVkRight);
    view->OnKeyDown(kVkRight);
    view->OnKeyDown(kVkDown);
    EXPECT_EQ(a->m_ptShadowTip.x, 152);
    EXPECT_EQ(a->m_ptShadowTip.y, 151);
    // The tip is a point of its own beside the rectangle. The undo must take the same (2, 1) from
    // both, or the shadow would drift away from its component.
    manager.Undo(&doc, 1);
    EXPECT_TRUE(Same(a->m_rect, tagRECT{100, 100, 200, 200}));
    EXPECT_EQ(a->m_ptShadowTip.x, 150);
    EXPECT_EQ(a->m_ptShadowTip.y, 150);
}

TEST_F(SelectTool, APressClosesTheNudgeSoTheNextArrowIsANewStep)
{
    view->Select(a, false);
    view->OnKeyDown(kVkLeft);
    // The click is on the selected square and moves nothing, so it adds no step. It only ends the
    // running nudge: the two arrows reach 98 in two steps, and one undo goes back to 99.
    Click(150, 150);
    view->OnKeyDown(kVkLeft);
    EXPECT_EQ(a->m_rect.left, 98);
    EXPECT_EQ(manager.GetActionCount(&doc, false), 2);
    manager.Undo(&doc, 1);
    EXPECT_EQ(a->m_rect.left, 99);
}

TEST_F(SelectTool, AnotherKeyClosesTheNudge)
{
    view->Select(a, false);
    view->OnKeyDown(kVkUp);
    // A key that is no arrow ends the joining of nudges, even though it moves nothing itself.
    view->OnKeyDown('A');
    view->OnKeyDown(kVkUp);
    EXPECT_EQ(manager.GetActionCount(&doc, false), 2);
}

TEST_F(SelectTool, KeysWithoutASelectionMoveNothing)
{
    view->OnKeyDown(kVkRight);
    EXPECT_EQ(manager.GetActionCount(&doc, false), 0);
    EXPECT_EQ(a->m_rect.left, 100);
}

TEST_F(SelectTool, CodesWithoutAToolTakeNoEvents)
{
    for (int code : {2, 7, 8, 9, 10, 11, 18, 32}) {
        CDrawTool::s_toolCode = code;
        Click(150, 150);
        EXPECT_TRUE(Selection().empty()) << code;
        EXPECT_FALSE(window.capture) << code;
        // An event without a tool to take it must not switch back to the select tool either.
        EXPECT_EQ(CDrawTool::s_toolCode, code);
    }
}

TEST_F(SelectTool, AnInactiveViewIgnoresTheMouse)
{
    view->m_active = false;
    Click(150, 150);
    EXPECT_TRUE(Selection().empty());
}

TEST_F(SelectTool, ALostCaptureEndsTheBandWithoutSelecting)
{
    Press(90, 90);
    MoveTo(250, 250);
    // The view has to drop the band by itself here. The release that still follows must be
    // ignored; the same band, ended normally, would select a.
    view->OnCaptureLost();
    EXPECT_FALSE(window.capture);
    EXPECT_TRUE(Same(window.focus, tagRECT{}));
    Release(250, 250);
    EXPECT_TRUE(Selection().empty());
}

TEST_F(SelectTool, EscapeMarksTheLastDrawAndReturnsToTheSelectTool)
{
    CDrawTool::s_toolCode = 7;
    view->m_pendingInsert = true;
    // Code 7 is one of those that take no mouse events, so the view must handle Escape without
    // help from a tool.
    view->OnEscape();
    EXPECT_EQ(view->m_lastDraw.escapeMarker, 27);
    EXPECT_EQ(CDrawTool::s_toolCode, toolSelect);
    EXPECT_FALSE(view->m_pendingInsert);
}

TEST_F(SelectTool, TheSpaceBarPansFromWhereItWentDown)
{
    window.scroll = tagPOINT{50, 40};
    window.pointer = tagPOINT{300, 300};
    view->OnKeyDown(32);
    // The page follows the pointer, so the scroll position goes the opposite way. The pointer
    // moves 20 left and 10 down: 50 becomes 70 and 40 becomes 30. No button is held.
    view->OnMouseMove(0, tagPOINT{280, 310});
    EXPECT_EQ(window.scroll.x, 70);
    EXPECT_EQ(window.scroll.y, 30);
    EXPECT_EQ(window.cursor, kCursorPan);
    view->OnKeyUp(32);
    // With the space bar up, a move of 80 more units to the left must leave the scroll position
    // alone.
    view->OnMouseMove(0, tagPOINT{200, 200});
    EXPECT_EQ(window.scroll.x, 70);
}

TEST_F(SelectTool, ADragNearTheRightEdgeScrollsOneLinePerMove)
{
    window.hBar = window.vBar = true;
    view->Select(a, false);
    // The pointer is 30 units from the right edge and far from the top and bottom, so although
    // both bars exist only the horizontal one scrolls.
    window.pointer = tagPOINT{770, 300};
    view->OnMouseMove(kMkLButton, window.pointer);
    ASSERT_EQ(window.lines.size(), 1u);
    EXPECT_EQ(window.lines[0], std::make_pair(1, 1));
    // Without the button, or with nothing selected under the select tool, no scroll.
    view->OnMouseMove(0, window.pointer);
    view->Select(nullptr, false);
    view->OnMouseMove(kMkLButton, window.pointer);
    EXPECT_EQ(window.lines.size(), 1u);
}

TEST_F(SelectTool, TheRightClickOpensTheContextMenuOnlyUnderTheSelectTool)
{
    EXPECT_TRUE(view->OnRButtonUp(0, Client(150, 150)));
    CDrawTool::s_toolCode = toolPatternPolygon;
    // Cleared first, so the last check proves that this right click set it, although the call
    // returned false.
    view->m_contextMenuArmed = false;
    EXPECT_FALSE(view->OnRButtonUp(0, Client(150, 150)));
    EXPECT_TRUE(view->m_contextMenuArmed);
}

TEST_F(SelectTool, ADoubleClickOnASingleImageAddsACopyAsOneStep)
{
    auto* image = new CLumoraImage(tagRECT{500, 300, 600, 400});
    doc.AddComponent(image);
    view->Select(image, false);
    view->OnLButtonDblClk(kMkLButton, Client(550, 350));
    // Three squares from the set-up, the image and its copy. The copy was added last, which is why
    // it is found at the back.
    ASSERT_EQ(doc.GetComponents().size(), 5u);
    CLumoraComponent* copy = doc.GetComponents().back();
    EXPECT_NE(copy, image);
    EXPECT_TRUE(Same(copy->m_rect, image->m_rect));
    EXPECT_EQ(Selection(), List({copy}));
    manager.Undo(&doc, 1);
    EXPECT_EQ(doc.GetComponents().size(), 4u);
}

TEST_F(SelectTool, ACopyOfAPictureTheCacheHoldsTakesItsOutline)
{
    view->m_singleImage = 1;
    auto* image = new CLumoraImage(tagRECT{500, 300, 501, 301});
    image->m_bObjectPicture = 1;
    image->m_objectData.ObjectID = 31;
    doc.AddComponent(image);
    // Dark on white: the outline is the dark square, the picture goes to the
    // view's cache.
    std::unique_ptr<PfBitmap> picture = PfBitmap::Create(60, 40, PfPixelFormat::Rgb24);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            picture->SetPixel(x, y, x >= 10 && x < 30 && y >= 10 && y < 30 ? PfColor::Rgb(20, 60, 20)
                                                                         : PfColor::Rgb(255, 255, 255));
    ASSERT_TRUE(image->PlacePicture(std::move(picture), view.get(), nullptr, false, true, false));
    // The case depends on this starting state: the component has an outline but no picture of its
    // own, so a copy that looked for its outline in the component's picture would have none.
    ASSERT_EQ(image->GetPicture(), nullptr);
    ASSERT_FALSE(image->GetRegion().IsEmpty());
    view->Select(image, false);
    view->OnLButtonDblClk(kMkLButton, Client(510, 310));
    ASSERT_EQ(doc.GetComponents().size(), 5u);
    CLumoraComponent* copy = doc.GetComponents().back();
    ASSERT_NE(copy, image);
    EXPECT_FALSE(copy->GetRegion().IsEmpty());
    // The copy lies in the same place as the image, so the two regions can be compared without an
    // offset.
    EXPECT_TRUE(copy->GetRegion() == image->GetRegion());
}

TEST_F(SelectTool, ADoubleClickOnAPlainRectangleCopiesNothing)
{
    view->Select(a, false);
    view->OnLButtonDblClk(kMkLButton, Client(150, 150));
    EXPECT_EQ(doc.GetComponents().size(), 3u);
}

TEST_F(SelectTool, NoViewKeepsAnActionTheManagerDeleted)
{
    view->Select(a, false);
    view->OnKeyDown(kVkRight);
    // The view keeps the last nudge so that the next arrow can join it. Clearing the history
    // deletes that action, and unless the view's pointer is reset the next arrow would reach into
    // freed memory.
    ASSERT_NE(view->m_lastAction, nullptr);
    manager.ClearHistory(&doc);
    EXPECT_EQ(view->m_lastAction, nullptr);
    EXPECT_TRUE(view->CanStartAction());
    // The next nudge is a step of its own.
    view->OnKeyDown(kVkRight);
    EXPECT_EQ(manager.GetActionCount(&doc, false), 1);
}

TEST_F(SelectTool, ADragEndedByEscapeLeavesNoActionBehind)
{
    // The move is built on the first drag step and recorded on release;
    // Escape ends the drag first. Leak checking sees an action nobody deletes.
    Press(150, 150);
    MoveTo(170, 150);
    ASSERT_NE(view->m_lastAction, nullptr);
    // The action exists but the manager does not know it yet, so nothing but the view can delete
    // it.
    EXPECT_FALSE(view->m_lastAction->IsSubmitted());
    view->OnEscape();
    EXPECT_EQ(manager.GetActionCount(&doc, false), 0);
    view.reset();
}

TEST_F(SelectTool, AnUnrecordedActionIsDeletedWhenAnotherTakesItsPlace)
{
    Press(150, 150);
    MoveTo(170, 150);
    // After the replacement this pointer may only be compared, not followed, since the action it
    // names is gone. The observer likewise keeps just the address.
    const CAction* first = view->m_lastAction;
    ASSERT_NE(first, nullptr);
    struct Watch : CActionObserver {
        const CAction* gone = nullptr;
        void OnActionDeleted(const CAction* action) override { gone = action; }
    } watch;
    // The observer is registered only around the one call and removed before it goes out of scope,
    // so it sees no other deletion and leaves no dangling entry.
    CAction::AddObserver(&watch);
    view->SetLastAction(new CMoveAction(view.get(), kActionMove, List{b}));
    CAction::RemoveObserver(&watch);
    EXPECT_EQ(watch.gone, first);
}

TEST_F(SelectTool, UndoAndRedoOfADragGiveTheKeysBackToTheView)
{
    Drag(150, 150, 170, 150);
    ASSERT_EQ(manager.GetActionCount(&doc, false), 1);
    // The drag itself does not ask for the focus. Only the undo and the redo do, once each.
    EXPECT_EQ(window.keyFocus, 0);
    manager.Undo(&doc, 1);
    EXPECT_EQ(window.keyFocus, 1);
    EXPECT_TRUE(Same(a->m_rect, tagRECT{100, 100, 200, 200}));
    manager.Redo(&doc, 1);
    EXPECT_EQ(window.keyFocus, 2);
    EXPECT_TRUE(Same(a->m_rect, tagRECT{120, 100, 220, 200}));
}

TEST_F(SelectTool, PastesCountOnTheViewAndUndoCountsBack)
{
    EXPECT_EQ(view->GetPasteCount(), 0);
    (new CPasteAction(view.get(), kActionPaste))->Do();
    EXPECT_EQ(view->m_pasteCount, 1);
    // The undo goes through the manager, so it also shows that Do recorded the action there.
    manager.Undo(&doc, 1);
    EXPECT_EQ(view->m_pasteCount, 0);
}

// A tool that, inside its press, is handed another press, as a window's own
// waiting would.
class ReentrantTool : public CDrawTool {
public:
    ReentrantTool() : CDrawTool(kCode) {}
    static constexpr int kCode = 1000;
    void OnLButtonDown(CDocView* view, unsigned flags, tagPOINT point) override
    {
        ++presses;
        // Only the first press sends another. If the view did pass it on, the count would stop at
        // 2 and the test would fail instead of recursing without end.
        if (presses == 1)
            view->OnLButtonDown(flags, point);
    }
    int presses = 0;
};

// Tools register for the program's life and the first of a code answers, so
// every test shares one.
ReentrantTool& TheReentrantTool()
{
    // Created on first use and kept until the program ends. Its count survives from test to test,
    // so the test that reads it resets it first.
    static ReentrantTool tool;
    return tool;
}

TEST_F(SelectTool, AnEventInsideAHandlerIsNotHandledInsideIt)
{
    ReentrantTool& tool = TheReentrantTool();
    tool.presses = 0;
    CDrawTool::s_toolCode = ReentrantTool::kCode;
    Press(150, 150);
    EXPECT_EQ(tool.presses, 1);
    // The second press shows that the guard against nested events is lifted when the handler
    // returns. The tool sends no further press this time, so the count goes up by exactly one.
    Press(150, 150);
    EXPECT_EQ(tool.presses, 2);
}

TEST_F(SelectTool, AClickInPlaceGivesThePageBackToToolZero)
{
    ReentrantTool& tool = TheReentrantTool();
    CDrawTool::s_toolCode = ReentrantTool::kCode;
    // The qualified name calls the base class's handler directly, past the override that counts
    // and sends a second press. Press and release are at the same point, which makes it a click
    // and not a drag.
    tool.CDrawTool::OnLButtonDown(view.get(), kMkLButton, Client(10, 10));
    tool.CDrawTool::OnLButtonUp(view.get(), 0, Client(10, 10));
    EXPECT_EQ(CDrawTool::s_toolCode, toolSelect);
    EXPECT_EQ(CDrawTool::s_dragHandle, -1);
}

TEST(DrawTools, ToolsNotBuiltYetHaveNoToolAndTextsHaveTheirs)
{
    CDrawTool* select = CDrawTool::FindTool(toolSelect);
    ASSERT_NE(select, nullptr);
    // The lookup hands out the base type, so the cast checks that the right class answers for the
    // code, not merely that some tool does.
    EXPECT_NE(dynamic_cast<CSelectTool*>(select), nullptr);
    EXPECT_NE(dynamic_cast<CTextTool*>(CDrawTool::FindTool(toolText)), nullptr);
    for (int code : {1, 3, 4, 5, 16, 17, 24, 40})
        EXPECT_EQ(CDrawTool::FindTool(code), nullptr) << code;
}

} // namespace
