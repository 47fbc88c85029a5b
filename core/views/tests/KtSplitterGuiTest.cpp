// A drawing window's splitter on the display, driven by the real pointer and
// keys: the pane sits inside its rulers with both scroll bars, the corner
// box switches the rulers to sheet units, a split box dragged to the middle
// splits the pane with the drawing left in place, the next-pane button
// cycles four panes, and Page Down moves a pane's view by its page.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/scrolbar.h>

#include <cmath>

#include "core/document/KtDwg.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtVar.h"
#include "core/views/KtSplitterWnd.h"
#include "core/views/tests/KtDrawingWindowsFixture.h"

namespace {

const char* const kProgram = "Splitter";

// A frame of its own over the drawing's pane, for a splitter to sit in.
class KtSplitterHostFixture : public KtDrawingPaneFixture {
protected:
    void TearDown() override
    {
        // The panes go before their document.
        if (host)
            host->Destroy();
        PfWxPump(5);
        KtDrawingPaneFixture::TearDown();
    }
    // A client point of a window in the top-level X window.
    wxPoint WindowInTop(const wxWindow* window, int x, int y) const
    {
        const PfXRect r = input.Geometry(top);
        const wxPoint screen = window->ClientToScreen(wxPoint(x, y));
        return wxPoint(screen.x - r.x, screen.y - r.y);
    }

    wxFrame* host = nullptr;
};

// The splitter over a new drawing in a frame of its own, as a child frame
// makes it.
class KtSplitterGuiTest : public KtSplitterHostFixture {
protected:
    void SetUp() override
    {
        KtDrawingWindowsFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(ShowPane(kProgram, [](KtDoc&) {}));
        host = new wxFrame(nullptr, wxID_ANY, "Splitter Host", wxPoint(60, 40), wxSize(640, 480));
        CCreateContext context;
        context.m_pCurrentDoc = pane->GetDocument();
        context.m_pNewDocTemplate = &plan;
        context.m_pNewViewClass = &CMfcView::classCMfcView;
        splitter = new KtSplitterWnd();
        ASSERT_TRUE(splitter->CreateDynamic(host, 2, 2, &context));
        host->Show();
        pane = splitter->GetPane(0, 0);
        ASSERT_NE(pane, nullptr);
        top = input.WaitForWindow("Splitter Host");
        ASSERT_NE(top, 0u) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] {
            const wxScrollBar* bar = splitter->GetPaneScrollBar(0, 0, true);
            return pane->IsShownOnScreen() && bar && bar->IsShownOnScreen() && input.Geometry(top).width > 0;
        })) << "the scroll bars were not shown";
        ASSERT_TRUE(input.Focus(top)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
    }
    // A splitter client point in the top-level X window.
    wxPoint SplitterInTop(int x, int y) const { return WindowInTop(splitter, x, y); }
    static wxPoint Centre(const CRect& r) { return wxPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    // The world y a pane shows at its client row y.
    static double WorldY(CMfcView* p, int y)
    {
        KtGePoint3d w;
        p->GetKtView()->MapXYZ_DCtoWC(CPoint(0, y), w, 16);
        return w.y;
    }
    KtDwg* Drawing() const { return pane->GetDocument()->GetDwg(); }

    KtSplitterWnd* splitter = nullptr;
};

} // namespace

TEST_F(KtSplitterGuiTest, OnePaneInsideItsRulersWithBothScrollBars)
{
    const KtSplitPaneLayout* p = splitter->SplitLayout().Pane(0, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(pane->GetPosition(), wxPoint(2 + 15, 2 + 15));
    EXPECT_EQ(pane->GetRect(), wxRect(p->pane.left, p->pane.top, p->pane.Width(), p->pane.Height()));
    wxScrollBar* v = splitter->GetPaneScrollBar(0, 0, true);
    wxScrollBar* h = splitter->GetPaneScrollBar(0, 0, false);
    ASSERT_TRUE(v && h);
    EXPECT_TRUE(v->IsShown());
    EXPECT_TRUE(h->IsShown());
    // The bars run from 0 to 28672 and sit right of and below the pane.
    EXPECT_EQ(v->GetRange(), kPaneScrollMax + 1);
    EXPECT_EQ(v->GetPosition().x, pane->GetRect().GetRight() + 1);
    EXPECT_EQ(h->GetPosition().y, pane->GetRect().GetBottom() + 1);
    EXPECT_FALSE(pane->IsSplit());
}

TEST_F(KtSplitterGuiTest, TheRulerAndScrollBarSettingsReachTheSplittersLayout)
{
    // What a change of DisplayRulers and DisplayScrollBars gives the pane:
    // its place (the border, and the rulers' 15 pixels) and its room (the
    // bars' margins less one pixel each).
    const wxSize client = splitter->GetClientSize();
    const int vx = splitter->GetPaneScrollBar(0, 0, true)->GetSize().x;
    const int hy = splitter->GetPaneScrollBar(0, 0, false)->GetSize().y;
    struct Case {
        bool rulers, bars;
        int inset, right, bottom;
    };
    for (const Case& c : { Case{ false, true, 2, vx, hy }, Case{ false, false, 2, 0, 0 }, Case{ true, false, 17, 0, 0 },
             Case{ true, true, 17, vx, hy } }) {
        SCOPED_TRACE(testing::Message() << "rulers " << c.rulers << ", scroll bars " << c.bars);
        ASSERT_EQ(KtIni::SetBool(kDisplayRulers, c.rulers), KT_STATUS_OK);
        ASSERT_EQ(KtIni::SetBool(kDisplayScrollBars, c.bars), KT_STATUS_OK);
        KtSplitterWnd::FollowSettings();
        EXPECT_EQ(pane->GetPosition(), wxPoint(c.inset, c.inset));
        EXPECT_EQ(pane->GetSize(), wxSize(client.x - 2 - c.inset - c.right, client.y - 2 - c.inset - c.bottom));
        EXPECT_EQ(splitter->GetPaneScrollBar(0, 0, true)->IsShown(), c.bars);
        EXPECT_EQ(splitter->GetPaneScrollBar(0, 0, false)->IsShown(), c.bars);
        EXPECT_EQ(splitter->SplitLayout().Pane(0, 0)->topRuler.IsRectEmpty(), !c.rulers);
    }
}

TEST_F(KtSplitterGuiTest, ARulerSettingChangedElsewhereIsLaidOutOnceTheProgramIsIdle)
{
    // Switched off as the bars' Show Ruler box does, which asks no redraw.
    ASSERT_EQ(KtIni::SetBool(kDisplayRulers, false), KT_STATUS_OK);
    EXPECT_TRUE(input.WaitFor([&] { return pane->GetPosition() == wxPoint(2, 2); }))
        << "the pane stays inside rulers that are off";
    EXPECT_TRUE(splitter->SplitLayout().Pane(0, 0)->topRuler.IsRectEmpty());
    ASSERT_EQ(KtIni::SetBool(kDisplayRulers, true), KT_STATUS_OK);
    EXPECT_TRUE(input.WaitFor([&] { return pane->GetPosition() == wxPoint(17, 17); }))
        << "the rulers do not come back";
}

TEST_F(KtSplitterGuiTest, ACornerBoxClickSwitchesTheRulersToSheetUnits)
{
    ASSERT_EQ(Drawing()->Variables().PaperSpace, 0);
    const wxPoint at = SplitterInTop(Centre(splitter->SplitLayout().Pane(0, 0)->corner).x,
                                     Centre(splitter->SplitLayout().Pane(0, 0)->corner).y);
    ASSERT_TRUE(input.Click(top, at.x, at.y)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return Drawing()->Variables().PaperSpace == 1; })) << "paper space stayed off";
    ASSERT_TRUE(input.KeepScreenshot(top, "splitter-paper-space.png"));
    // A press on a ruler changes nothing.
    const wxPoint ruler = SplitterInTop(Centre(splitter->SplitLayout().Pane(0, 0)->topRuler).x, 8);
    ASSERT_TRUE(input.Click(top, ruler.x, ruler.y)) << input.Error();
    ASSERT_TRUE(input.Sync(top));
    PfWxPump(5);
    EXPECT_EQ(Drawing()->Variables().PaperSpace, 1);
}

TEST_F(KtSplitterGuiTest, TheSplitBoxDraggedToTheMiddleSplitsWithTheDrawingInPlace)
{
    const double topBefore = WorldY(pane, 0);
    const double pixel = pane->GetKtView()->onePixel();
    const CRect box = splitter->SplitLayout().vSplitBox;
    ASSERT_FALSE(box.IsRectEmpty());
    const int middle = splitter->GetClientSize().y / 2;
    // Where the lower pane's top will be showed this world y before.
    const wxPoint from = SplitterInTop(Centre(box).x, Centre(box).y);
    const wxPoint to = SplitterInTop(Centre(box).x, middle);
    ASSERT_TRUE(input.Drag(top, from.x, from.y, to.x, to.y)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return splitter->GetRowCount() == 2; })) << "the pane was not split";
    CMfcView* upper = splitter->GetPane(0, 0);
    CMfcView* lower = splitter->GetPane(1, 0);
    ASSERT_TRUE(upper && lower);
    EXPECT_NEAR(WorldY(upper, 0), topBefore, 2 * pixel);
    const int lowerTop = lower->GetPosition().y - pane->GetPosition().y;
    EXPECT_NEAR(WorldY(lower, 0), topBefore - lowerTop * pixel, 2 * pixel);
    EXPECT_TRUE(upper->IsSplit());
    ASSERT_TRUE(input.KeepScreenshot(top, "splitter-two-rows.png"));
}

TEST_F(KtSplitterGuiTest, TheNextPaneButtonCyclesFourPanes)
{
    const int h = splitter->GetClientSize().y / 2;
    const int w = splitter->GetClientSize().x / 2;
    const CRect vBox = splitter->SplitLayout().vSplitBox;
    wxPoint from = SplitterInTop(Centre(vBox).x, Centre(vBox).y);
    wxPoint to = SplitterInTop(Centre(vBox).x, h);
    ASSERT_TRUE(input.Drag(top, from.x, from.y, to.x, to.y)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return splitter->GetRowCount() == 2; }));
    const CRect hBox = splitter->SplitLayout().hSplitBox;
    from = SplitterInTop(Centre(hBox).x, Centre(hBox).y);
    to = SplitterInTop(w, Centre(hBox).y);
    ASSERT_TRUE(input.Drag(top, from.x, from.y, to.x, to.y)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return splitter->GetColumnCount() == 2; })) << "no second column";
    ASSERT_EQ(splitter->GetActivePane(), splitter->GetPane(0, 0));
    const CMfcView* order[] = {splitter->GetPane(0, 1), splitter->GetPane(1, 1), splitter->GetPane(1, 0),
                               splitter->GetPane(0, 0)};
    for (const CMfcView* next : order) {
        const wxPoint at = SplitterInTop(Centre(splitter->SplitLayout().nextPaneButton).x,
                                         Centre(splitter->SplitLayout().nextPaneButton).y);
        ASSERT_TRUE(input.Click(top, at.x, at.y)) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return splitter->GetActivePane() == next; }))
            << "the next pane was not activated";
    }
    ASSERT_TRUE(input.KeepScreenshot(top, "splitter-four-panes.png"));
}

TEST_F(KtSplitterGuiTest, PageDownMovesThePaneByItsPage)
{
    wxScrollBar* v = splitter->GetPaneScrollBar(0, 0, true);
    const int page = v->GetThumbSize();
    ASSERT_GE(page, 2);
    const wxPoint at = InTop(100, 100);
    ASSERT_TRUE(input.Click(top, at.x, at.y)) << input.Error();
    // Page Up until the thumb stands at the top of the bar.
    for (int i = 0; i < 6 && v->GetThumbPosition() > 0; ++i) {
        const int was = v->GetThumbPosition();
        ASSERT_TRUE(input.Key("Page_Up")) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return v->GetThumbPosition() < was; })) << "Page Up did not move the bar";
    }
    ASSERT_EQ(v->GetThumbPosition(), 0);
    const KtGeBox2d before = pane->GetKtView()->Box2d();
    // The scroll area: the extents with the sheet, one height beyond each end.
    KtGeBox2d extents;
    const KtGeBox3d& sheet = Drawing()->Variables().DrawingSheet;
    double lo = sheet.Min().y, hi = sheet.Max().y;
    if (Drawing()->GetExtent(extents, false)) {
        lo = std::min(extents.Min().y, lo);
        hi = std::max(extents.Max().y, hi);
    }
    const double span = hi - lo;
    lo -= span;
    hi += span;
    // At the top the view shows the top of the area.
    EXPECT_NEAR(before.Max().y, hi, 1e-6 * std::max(1.0, std::fabs(hi)));
    const double vh = before.Max().y - before.Min().y;
    const int room = kPaneScrollMax - (page - 1);
    // A page less one unit.
    const int expected = std::min(page - 1, room);
    const double start = lo + double(expected) / room * (hi - lo - vh);
    const double minY = hi - vh - (start - lo);

    ASSERT_TRUE(input.Key("Page_Down")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return v->GetThumbPosition() != 0; })) << "the bar did not move";
    EXPECT_EQ(v->GetThumbPosition(), expected);
    EXPECT_NEAR(pane->GetKtView()->SceneBox().Min().y, minY, 1e-6 * std::max(1.0, std::fabs(minY)));
}

namespace {

// The 3D splitter over the same drawing in a frame of its own, with the
// side panes OrthoViews asks for at its creation.
class KtSplitter3dGuiTest : public KtSplitterHostFixture {
protected:
    void SetUp() override
    {
        KtDrawingWindowsFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(ShowPane(kProgram, [](KtDoc&) {}));
        host = new wxFrame(nullptr, wxID_ANY, "Splitter 3D Host", wxPoint(60, 40), wxSize(640, 480));
        CCreateContext context;
        context.m_pCurrentDoc = pane->GetDocument();
        context.m_pNewDocTemplate = &plan;
        context.m_pNewViewClass = &CMfcView::classCMfcView;
        splitter = new KtSplitterWnd3d();
        ASSERT_TRUE(splitter->Create3d(host, &context));
        host->Show();
        top = input.WaitForWindow("Splitter 3D Host");
        ASSERT_NE(top, 0u) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return splitter->GetPane(0, 0)->IsShownOnScreen(); }));
        ASSERT_TRUE(input.Sync(top)) << input.Error();
    }
    wxPoint InHost(int x, int y) const { return WindowInTop(splitter, x, y); }

    KtSplitterWnd3d* splitter = nullptr;
};

} // namespace

TEST_F(KtSplitter3dGuiTest, SidePanesAtAThirdAreRemovedByADoubleClickAndDraggedOutAgain)
{
    ASSERT_EQ(splitter->SideCount(), 3);
    // A third of the inside width less half the gap of 7.
    const int insideWidth = splitter->GetClientSize().x - 4;
    const int width = insideWidth / 3 - 7 / 2;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(splitter->GetSidePane(i)->GetSize().x, width) << i;
    EXPECT_EQ(splitter->GetPane(0, 0)->GetPosition().x, 2 + width + 7);

    const int barX = 2 + width + 3;
    const wxPoint bar = InHost(barX, splitter->GetClientSize().y / 2);
    ASSERT_TRUE(input.DoubleClick(top, bar.x, bar.y)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return splitter->SideCount() == 0; })) << "the side panes stayed";

    const wxPoint from = InHost(4, splitter->GetClientSize().y / 2);
    const wxPoint to = InHost(200, splitter->GetClientSize().y / 2);
    ASSERT_TRUE(input.Drag(top, from.x, from.y, to.x, to.y)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return splitter->SideCount() == 3; })) << "the side panes did not come";
    // The column reaches from the inside edge (2) to the release.
    EXPECT_EQ(splitter->GetSidePane(0)->GetSize().x, 200 - 2);
    ASSERT_TRUE(input.KeepScreenshot(top, "splitter-3d-dragged.png"));
}

namespace {

// A 3D splitter whose top view cannot be made.
class NoTopView : public KtSplitterWnd3d {
protected:
    CMfcView* CreateView(int row, int column) override
    {
        return column == 2 ? nullptr : KtSplitterWnd3d::CreateView(row, column);
    }
};

} // namespace

TEST_F(KtSplitter3dGuiTest, ASideViewThatCannotBeMadeLeavesTheMainPaneAlone)
{
    auto* failing = new NoTopView();
    wxFrame* other = new wxFrame(nullptr, wxID_ANY, "Splitter 3D Failing", wxPoint(80, 60), wxSize(500, 400));
    CCreateContext context;
    context.m_pCurrentDoc = pane->GetDocument();
    context.m_pNewDocTemplate = &plan;
    context.m_pNewViewClass = &CMfcView::classCMfcView;
    ASSERT_TRUE(failing->Create3d(other, &context));
    other->Show();
    const PfXWindow failingTop = input.WaitForWindow("Splitter 3D Failing");
    ASSERT_NE(failingTop, 0u) << input.Error();
    ASSERT_NE(failing->GetPane(0, 0), nullptr);
    ASSERT_TRUE(input.WaitFor([&] { return failing->GetPane(0, 0)->IsShownOnScreen(); }));
    ASSERT_TRUE(input.Sync(failingTop)) << input.Error();
    EXPECT_TRUE(failing->LastSplitFailed());
    EXPECT_EQ(failing->SideCount(), 0);
    // The main pane fills the splitter but for the strip on the left.
    EXPECT_EQ(failing->GetPane(0, 0)->GetPosition().x, 2 + 7);
    // The side column dragged out of the strip by the pointer fails again
    // the same way: no side pane, the main pane stays.
    const PfXRect frame = input.Geometry(failingTop);
    const wxPoint strip = failing->ClientToScreen(wxPoint(4, failing->GetClientSize().y / 2));
    const wxPoint release = failing->ClientToScreen(wxPoint(200, failing->GetClientSize().y / 2));
    ASSERT_TRUE(input.Drag(failingTop, strip.x - frame.x, strip.y - frame.y, release.x - frame.x, release.y - frame.y))
        << input.Error();
    ASSERT_TRUE(input.Sync(failingTop)) << input.Error();
    PfWxPump(5);
    EXPECT_EQ(failing->SideCount(), 0);
    ASSERT_NE(failing->GetPane(0, 0), nullptr);
    EXPECT_TRUE(failing->GetPane(0, 0)->IsShownOnScreen());
    EXPECT_TRUE(input.KeepScreenshot(failingTop, "splitter-3d-side-view-failed.png"));
    other->Destroy();
    PfWxPump(5);
}
