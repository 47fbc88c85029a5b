// A drawing window's splitter on the display, driven by the real pointer and
// keys: the pane sits inside its rulers with both scroll bars, the corner
// box switches the rulers to sheet units, a split box dragged to the middle
// splits the pane with the drawing left in place, the next-pane button
// cycles four panes, and Page Down moves a pane's view by its page; the
// corner box and the cursor marks show the pictures of their files.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

#include "core/document/KtDwg.h"
#include "core/render/KtView.h"
#include "core/tables/KtVar.h"
#include "core/views/KtSplitterWnd.h"
#include "core/views/tests/KtDrawingWindowsFixture.h"
#include "tests/support/xinput/PfXWait.h"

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

namespace {

// One of the rulers' pictures as its file holds it.
wxImage RulerPictureFile(const char* name)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    image.LoadFile(std::string(VERDIGO_RULER_PICTURES) + "/" + name + ".png", wxBITMAP_TYPE_PNG);
    return image;
}

// The pixels of a capture that differ from the picture placed with its top
// left at `at`: its mid-grey pixels are clear and must show what `under`
// gives there, the others their own colour. Empty when all agree.
std::string PictureDifferences(const PfImage& shot, wxPoint at, const wxImage& picture,
                               const std::function<PfRgba(int, int)>& under)
{
    std::ostringstream out;
    int count = 0;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x) {
            const PfRgba own = PfRgba::Opaque(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y));
            const bool clear = own == PfRgba::Opaque(0x80, 0x80, 0x80);
            const PfRgba want = clear ? under(at.x + x, at.y + y) : own;
            const PfRgba got = shot.Pixel(at.x + x, at.y + y);
            if (!(PfRgba::Opaque(got.r, got.g, got.b) == want) && count++ < 4)
                out << " (" << x << ", " << y << ") " << (clear ? "clear" : "own") << " shows " << int(got.r) << ","
                    << int(got.g) << "," << int(got.b) << " not " << int(want.r) << "," << int(want.g) << ","
                    << int(want.b) << ";";
        }
    if (count)
        out << " " << count << " pixels differ";
    return out.str();
}

} // namespace

TEST_F(KtSplitterGuiTest, TheCornerBoxShowsTheGlobeThenTheSheetOfTheirPictureFiles)
{
    const wxImage world = RulerPictureFile("WorldSpace");
    const wxImage paper = RulerPictureFile("PaperSpace");
    ASSERT_TRUE(world.IsOk() && paper.IsOk());
    ASSERT_EQ(world.GetSize(), wxSize(10, 10));
    ASSERT_EQ(paper.GetSize(), wxSize(10, 10));
    const wxColour f = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const PfRgba face = PfRgba::Opaque(f.Red(), f.Green(), f.Blue());
    // The clear grey shows the face, which is no grey of that kind.
    ASSERT_FALSE(face == PfRgba::Opaque(0x80, 0x80, 0x80));
    const CRect corner = splitter->SplitLayout().Pane(0, 0)->corner;
    const wxPoint glyph = SplitterInTop(corner.left + 2, corner.top + 2);
    const auto onFace = [&](int, int) { return face; };
    std::string differences = "nothing captured";
    ASSERT_TRUE(input.WaitFor([&] {
        differences = PictureDifferences(input.Capture(top), glyph, world, onFace);
        return differences.empty();
    })) << "the corner box in world units:" << differences;
    ASSERT_TRUE(input.KeepScreenshot(top, "splitter-corner-world.png"));

    const wxPoint at = SplitterInTop((corner.left + corner.right) / 2, (corner.top + corner.bottom) / 2);
    ASSERT_TRUE(input.Click(top, at.x, at.y)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return Drawing()->Variables().PaperSpace == 1; })) << "paper space stayed off";
    EXPECT_TRUE(input.WaitFor([&] {
        differences = PictureDifferences(input.Capture(top), glyph, paper, onFace);
        return differences.empty();
    })) << "the corner box in sheet units:" << differences;
    ASSERT_TRUE(input.KeepScreenshot(top, "splitter-corner-paper.png"));
}

TEST_F(KtSplitterGuiTest, TheCursorMarksShowTheirPicturesOverTheRulersAndGoWithTheCursor)
{
    const wxImage down = RulerPictureFile("RulerTop");
    const wxImage right = RulerPictureFile("RulerLeft");
    ASSERT_TRUE(down.IsOk() && right.IsOk());
    ASSERT_EQ(down.GetSize(), wxSize(7, 4));
    ASSERT_EQ(right.GetSize(), wxSize(4, 7));
    // The marks follow the pointer while the program is the active one:
    // the keys go to the main frame, the host's pane, moved below it, still
    // takes the pointer's moves.
    host->Move(60, 530);
    ASSERT_TRUE(input.WaitFor([&] { return input.Geometry(top).y >= 500; })) << "the host did not move";
    const PfXWindow main = input.WaitForWindow(std::string(frame->GetTitle().utf8_str()));
    ASSERT_NE(main, 0u) << input.Error();
    ASSERT_TRUE(input.Focus(main)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return KtViews().appActive; })) << "the program did not become active";
    // The rulers before the pointer comes over the pane.
    const wxPoint away = SplitterInTop(splitter->GetClientSize().x + 20, splitter->GetClientSize().y / 2);
    ASSERT_TRUE(input.MoveTo(top, away.x, away.y)) << input.Error();
    ASSERT_TRUE(PfXWaitDrawn(input, top)) << input.Error();
    const PfImage bare = input.Capture(top);
    ASSERT_FALSE(bare.IsEmpty());
    const auto onRuler = [&](int x, int y) {
        const PfRgba p = bare.Pixel(x, y);
        return PfRgba::Opaque(p.r, p.g, p.b);
    };
    // Each mark centred on its anchor: the pointer's x on row 14 of the top
    // ruler, its y on column 14 of the left one (splitter client points).
    auto marksAt = [&](int paneX, int paneY, std::string& differences) {
        const wxPoint s = pane->GetPosition() + wxPoint(paneX, paneY);
        const PfImage shot = input.Capture(top);
        differences = PictureDifferences(shot, SplitterInTop(s.x - 7 / 2, 14 - 4 / 2), down, onRuler);
        differences += PictureDifferences(shot, SplitterInTop(14 - 4 / 2, s.y - 7 / 2), right, onRuler);
        return differences.empty();
    };
    std::string differences;
    const wxPoint first = InTop(150, 100);
    ASSERT_TRUE(input.MoveTo(top, first.x, first.y)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return marksAt(150, 100, differences); })) << "the marks:" << differences;
    ASSERT_TRUE(input.KeepScreenshot(top, "splitter-ruler-marks.png"));

    // Moved on, the marks leave the rulers as they were.
    const wxPoint second = InTop(230, 160);
    ASSERT_TRUE(input.MoveTo(top, second.x, second.y)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return marksAt(230, 160, differences); })) << "the moved marks:" << differences;
    const PfImage shot = input.Capture(top);
    const wxPoint s = pane->GetPosition() + wxPoint(150, 100);
    wxImage clear(7, 7);
    clear.SetRGB(wxRect(0, 0, 7, 7), 0x80, 0x80, 0x80);
    EXPECT_EQ(PictureDifferences(shot, SplitterInTop(s.x - 3, 12), clear.GetSubImage(wxRect(0, 0, 7, 4)), onRuler), "");
    EXPECT_EQ(PictureDifferences(shot, SplitterInTop(12, s.y - 3), clear.GetSubImage(wxRect(0, 0, 4, 7)), onRuler), "");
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
    CMfcView* MakeSideView(int column) override
    {
        return column == 2 ? nullptr : KtSplitterWnd3d::MakeSideView(column);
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
