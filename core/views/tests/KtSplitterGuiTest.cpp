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
#include <vector>

#include "core/document/KtDwg.h"
#include "core/views/KtTipWx.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtVar.h"
#include "core/views/KtSplitterWnd.h"
#include "core/views/tests/KtDrawingWindowsFixture.h"
#include "tests/support/xinput/PfXWait.h"

namespace {

const char* const kProgram = "Splitter";

// A splitter that keeps the help topics it shows, then shows them through
// the application's help.
template <class Splitter>
class KtHelpRecording : public Splitter {
public:
    std::vector<int> topics;

protected:
    void ShowHelpTopic(int topic) override
    {
        topics.push_back(topic);
        Splitter::ShowHelpTopic(topic);
    }
};
using KtHelpRecordingSplitter = KtHelpRecording<KtSplitterWnd>;
using KtHelpRecordingSplitter3d = KtHelpRecording<KtSplitterWnd3d>;

// Whether the picture's row y, from x0 to x1, is a tracking bar's
// halftone: black and white pixels in turn.
bool HalftoneRow(const PfImage& shot, int y, int x0, int x1)
{
    if (x1 - x0 < 8 || y < 0 || y >= shot.Height() || x0 < 0 || x1 > shot.Width())
        return false;
    const PfRgba black = PfRgba::Opaque(0, 0, 0);
    const PfRgba white = PfRgba::Opaque(255, 255, 255);
    for (int x = x0; x < x1; ++x) {
        const PfRgba a = shot.Pixel(x, y);
        const PfRgba b = shot.Pixel(x + 1, y);
        if (!((a == black && b == white) || (a == white && b == black)))
            return false;
    }
    return true;
}

// The same down the picture's column x, from y0 to y1.
bool HalftoneColumn(const PfImage& shot, int x, int y0, int y1)
{
    if (y1 - y0 < 8 || x < 0 || x >= shot.Width() || y0 < 0 || y1 > shot.Height())
        return false;
    const PfRgba black = PfRgba::Opaque(0, 0, 0);
    const PfRgba white = PfRgba::Opaque(255, 255, 255);
    for (int y = y0; y < y1; ++y) {
        const PfRgba a = shot.Pixel(x, y);
        const PfRgba b = shot.Pixel(x, y + 1);
        if (!((a == black && b == white) || (a == white && b == black)))
            return false;
    }
    return true;
}

// The pixels of rows top … bottom − 1, columns left … right − 1 where two
// pictures differ.
int Differences(const PfImage& a, const PfImage& b, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                ++n;
    return n;
}

// A frame of its own over the drawing's pane, for a splitter to sit in.
class KtSplitterHostFixture : public KtDrawingPaneFixture {
protected:
    void TearDown() override
    {
        // A drag cut short leaves no button held for the next test.
        if (input.Ok())
            input.Release();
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
        splitter = new KtHelpRecordingSplitter();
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
    // Whether the picture shows a tracking bar across the pane of the row
    // at splitter row y.
    bool BarAt(const PfImage& shot, int y, const wxRect& paneRect) const
    {
        const wxPoint from = SplitterInTop(paneRect.x + 4, y);
        const wxPoint to = SplitterInTop(paneRect.GetRight() - 4, y);
        return HalftoneRow(shot, from.y, from.x, to.x);
    }
    // The pixels where two pictures differ in a splitter rectangle.
    int ChangedIn(const PfImage& a, const PfImage& b, const wxRect& r) const
    {
        const wxPoint from = SplitterInTop(r.x, r.y);
        return Differences(a, b, from.x, from.y, from.x + r.width, from.y + r.height);
    }

    KtHelpRecordingSplitter* splitter = nullptr;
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

TEST_F(KtSplitterGuiTest, ResizesKeepTheAskedBoxFittedToThePanesLastShape)
{
    // The window manager sizes a new window after its drawing was first
    // fitted: tall, then wide, the pane shows the box it was asked for,
    // grown to its shape only, never the growth of an earlier shape.
    const KtGeBox2d asked = pane->GetKtView()->SceneBox();
    const double bw = asked.Max().x - asked.Min().x, bh = asked.Max().y - asked.Min().y;
    ASSERT_GT(bw, 0);
    ASSERT_GT(bh, 0);
    for (const wxSize size : {wxSize(360, 720), wxSize(960, 380), wxSize(640, 480)}) {
        const wxSize was = pane->GetClientSize();
        host->SetSize(size);
        ASSERT_TRUE(input.WaitFor([&] { return pane->GetClientSize() != was; }))
            << "the pane kept its size at " << size.x << " x " << size.y;
        const wxSize room = pane->GetClientSize();
        const KtGeBox2d& shown = pane->GetKtView()->Box2d();
        const double scale = std::min(room.x / bw, room.y / bh);
        double sx = 0, sy = 0;
        pane->GetKtView()->GetScaleWD(sx, sy);
        EXPECT_NEAR(sx, scale, 1e-9 * scale) << room.x << " x " << room.y;
        // The asked box stands in the middle of what the pane shows.
        EXPECT_NEAR((shown.Min().x + shown.Max().x) / 2, (asked.Min().x + asked.Max().x) / 2, 1e-9 * bw);
        EXPECT_NEAR((shown.Min().y + shown.Max().y) / 2, (asked.Min().y + asked.Max().y) / 2, 1e-9 * bh);
    }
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

TEST_F(KtSplitterGuiTest, AClickInTheOtherPaneMakesItActiveAndPageDownScrollsIt)
{
    const CRect box = splitter->SplitLayout().vSplitBox;
    ASSERT_FALSE(box.IsRectEmpty());
    const wxPoint from = SplitterInTop(Centre(box).x, Centre(box).y);
    const wxPoint to = SplitterInTop(Centre(box).x, splitter->GetClientSize().y / 2);
    ASSERT_TRUE(input.Drag(top, from.x, from.y, to.x, to.y)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return splitter->GetRowCount() == 2; })) << "the pane was not split";
    CMfcView* upper = splitter->GetPane(0, 0);
    CMfcView* lower = splitter->GetPane(1, 0);
    ASSERT_TRUE(upper && lower);
    wxScrollBar* upperBar = splitter->GetPaneScrollBar(0, 0, true);
    wxScrollBar* lowerBar = splitter->GetPaneScrollBar(1, 0, true);
    ASSERT_TRUE(upperBar && lowerBar);
    // The upper pane is active; a click in the lower one makes it so.
    const wxPoint at = WindowInTop(lower, lower->GetClientSize().x / 2, lower->GetClientSize().y / 2);
    ASSERT_TRUE(input.Click(top, at.x, at.y)) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return splitter->GetActivePane() == lower; })) << "the clicked pane is not active";
    const int upperBefore = upperBar->GetThumbPosition(), lowerBefore = lowerBar->GetThumbPosition();
    ASSERT_TRUE(input.Key("Page_Down")) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return lowerBar->GetThumbPosition() != lowerBefore; }))
        << "Page Down does not scroll the pane clicked";
    EXPECT_EQ(upperBar->GetThumbPosition(), upperBefore) << "Page Down scrolls the other pane";
}

TEST_F(KtSplitterGuiTest, ADraggedSplitBoxOrBarShowsATrackingBarOverPanesLeftAsTheyWere)
{
    const CRect box = splitter->SplitLayout().vSplitBox;
    ASSERT_FALSE(box.IsRectEmpty());
    const wxRect paneRect = pane->GetRect();
    const int x = Centre(box).x;
    const int middle = splitter->GetClientSize().y / 2;
    const wxPoint from = SplitterInTop(x, Centre(box).y);
    ASSERT_TRUE(input.MoveTo(top, from.x, from.y)) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    const PfImage before = input.Capture(top);
    ASSERT_FALSE(before.IsEmpty());
    ASSERT_FALSE(BarAt(before, middle + 3, paneRect));

    // The button held: the bar's top follows the pointer over the pane.
    ASSERT_TRUE(input.Press()) << input.Error();
    for (int step = 1; step <= 4; ++step) {
        const wxPoint at = SplitterInTop(x, Centre(box).y + (middle - Centre(box).y) * step / 4);
        ASSERT_TRUE(input.MoveTo(top, at.x, at.y)) << input.Error();
        // Each step read as its own motion, as from a hand.
        ASSERT_TRUE(input.Sync(top)) << input.Error();
    }
    PfImage during;
    ASSERT_TRUE(input.WaitFor([&] {
        during = input.Capture(top);
        return BarAt(during, middle, paneRect) && BarAt(during, middle + 6, paneRect);
    })) << "no tracking bar at the pointer";
    EXPECT_FALSE(BarAt(during, middle - 1, paneRect));
    EXPECT_FALSE(BarAt(during, middle + 7, paneRect));
    EXPECT_EQ(splitter->GetRowCount(), 1) << "split before the release";
    // The pane above and below the bar is as it was.
    EXPECT_EQ(ChangedIn(before, during, wxRect(paneRect.x, paneRect.y, paneRect.width, middle - paneRect.y)), 0);
    EXPECT_EQ(ChangedIn(before, during,
                        wxRect(paneRect.x, middle + 7, paneRect.width, paneRect.GetBottom() + 1 - (middle + 7))),
              0);
    ASSERT_TRUE(input.KeepScreenshot(top, "splitter-tracking-bar.png"));

    // Released: the split bar stands where the tracking bar was, which is gone.
    ASSERT_TRUE(input.Release()) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return splitter->GetRowCount() == 2; })) << "the pane was not split";
    ASSERT_FALSE(splitter->SplitLayout().rowBars.empty());
    EXPECT_EQ(splitter->SplitLayout().rowBars[0].top, middle);
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] {
        const PfImage after = input.Capture(top);
        return !BarAt(after, middle + 3, paneRect);
    })) << "the tracking bar stayed after the release";

    // A split bar pressed 3 pixels into it keeps that grip: released 60
    // pixels lower, its top is 60 pixels lower.
    const CRect bar = splitter->SplitLayout().rowBars[0];
    const wxRect upper = splitter->GetPane(0, 0)->GetRect();
    const int barX = upper.x + upper.width / 2;
    const wxPoint grip = SplitterInTop(barX, bar.top + 3);
    ASSERT_TRUE(input.MoveTo(top, grip.x, grip.y)) << input.Error();
    ASSERT_TRUE(input.Press()) << input.Error();
    // The press has taken the pointer before it moves.
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    const wxPoint lower = SplitterInTop(barX, bar.top + 3 + 60);
    ASSERT_TRUE(input.MoveTo(top, lower.x, lower.y)) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] {
        const PfImage shot = input.Capture(top);
        return BarAt(shot, bar.top + 60, upper) && BarAt(shot, bar.top + 66, upper) &&
               !BarAt(shot, bar.top + 67, upper);
    })) << "no tracking bar under the grip";
    ASSERT_TRUE(input.Release()) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return splitter->SplitLayout().rowBars.at(0).top == bar.top + 60; }))
        << "the bar went to " << splitter->SplitLayout().rowBars.at(0).top;
}

TEST_F(KtSplitterGuiTest, EscapeDuringADragTakesTheTrackingBarAwayAndMovesNothing)
{
    splitter->SplitPanes();
    ASSERT_TRUE(input.WaitFor([&] { return splitter->GetRowCount() == 2 && splitter->GetColumnCount() == 2; }));
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    const CRect bar = splitter->SplitLayout().rowBars.at(0);
    const wxRect upper = splitter->GetPane(0, 0)->GetRect();
    const int barX = upper.x + upper.width / 2;
    const wxPoint grip = SplitterInTop(barX, bar.top + 3);
    ASSERT_TRUE(input.MoveTo(top, grip.x, grip.y)) << input.Error();
    ASSERT_TRUE(input.Press()) << input.Error();
    // The press has taken the pointer before it moves.
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    const wxPoint higher = SplitterInTop(barX, bar.top + 3 - 40);
    ASSERT_TRUE(input.MoveTo(top, higher.x, higher.y)) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return BarAt(input.Capture(top), bar.top - 40 + 3, upper); }))
        << "no tracking bar";
    ASSERT_TRUE(input.Key("Escape")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return !BarAt(input.Capture(top), bar.top - 40 + 3, upper); }))
        << "the tracking bar stayed after Escape";
    // The keys the drag took are given back.
    EXPECT_TRUE(input.WaitFor([&] { return wxWindow::FindFocus() != splitter; })) << "the splitter kept the keys";
    ASSERT_TRUE(input.Release()) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    PfWxPump(5);
    EXPECT_EQ(splitter->SplitLayout().rowBars.at(0).top, bar.top);
    EXPECT_EQ(splitter->GetRowCount(), 2);
}

TEST_F(KtSplitterGuiTest, ASplitCommandDuringADragEndsTheDragFirst)
{
    const CRect box = splitter->SplitLayout().vSplitBox;
    const wxRect paneRect = pane->GetRect();
    const int x = Centre(box).x;
    const int y = splitter->GetClientSize().y / 3;
    const wxPoint from = SplitterInTop(x, Centre(box).y);
    ASSERT_TRUE(input.MoveTo(top, from.x, from.y)) << input.Error();
    ASSERT_TRUE(input.Press()) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    const wxPoint at = SplitterInTop(x, y);
    ASSERT_TRUE(input.MoveTo(top, at.x, at.y)) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return BarAt(input.Capture(top), y + 3, paneRect); })) << "no tracking bar";
    // The split command comes while the button is held.
    splitter->SplitPanes();
    ASSERT_EQ(splitter->GetRowCount(), 2);
    const int barTop = splitter->SplitLayout().rowBars.at(0).top;
    ASSERT_NE(barTop, y);
    const wxRect upper = splitter->GetPane(0, 0)->GetRect();
    ASSERT_TRUE(input.WaitFor([&] { return !BarAt(input.Capture(top), y + 3, upper); }))
        << "the tracking bar stayed over the new panes";
    ASSERT_TRUE(input.Release()) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    PfWxPump(5);
    EXPECT_EQ(splitter->GetRowCount(), 2);
    EXPECT_EQ(splitter->SplitLayout().rowBars.at(0).top, barTop) << "the release moved the new split";
}

TEST_F(KtSplitterGuiTest, InContextHelpEveryPartShowsItsTopicAndDoesNothingElse)
{
    splitter->SplitPanes();
    ASSERT_TRUE(input.WaitFor([&] { return splitter->GetRowCount() == 2 && splitter->GetColumnCount() == 2; }));
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    const KtSplitLayout& l = splitter->SplitLayout();
    const KtSplitPaneLayout* p = l.Pane(1, 1);
    ASSERT_NE(p, nullptr);
    wxScrollBar* v = splitter->GetPaneScrollBar(1, 1, true);
    wxScrollBar* h = splitter->GetPaneScrollBar(1, 1, false);
    ASSERT_TRUE(v && h);
    const CRect vBar(v->GetRect().x, v->GetRect().y, v->GetRect().GetRight() + 1, v->GetRect().GetBottom() + 1);
    const CRect hBar(h->GetRect().x, h->GetRect().y, h->GetRect().GetRight() + 1, h->GetRect().GetBottom() + 1);
    const struct {
        const char* part;
        wxPoint at;
        int topic;
    } cases[] = {
        {"next-pane button", Centre(l.nextPaneButton), 1015},
        {"top ruler", Centre(p->topRuler), 1018},
        {"left ruler", Centre(p->leftRuler), 1018},
        {"corner box", Centre(p->corner), 3413},
        {"split bar", wxPoint(Centre(p->pane).x, Centre(l.rowBars.at(0)).y), 1014},
        {"intersection", Centre(CRect(l.columnBars.at(0).left, l.rowBars.at(0).top, l.columnBars.at(0).right,
                                      l.rowBars.at(0).bottom)),
         1014},
        {"vertical scroll bar", wxPoint(Centre(vBar).x, vBar.bottom - 3), 507},
        {"horizontal scroll bar", wxPoint(hBar.right - 3, Centre(hBar).y), 508},
    };
    const int vPos = v->GetThumbPosition();
    const int hPos = h->GetThumbPosition();
    const int rowBar = l.rowBars.at(0).top;
    for (const auto& c : cases) {
        splitter->topics.clear();
        app.m_helpMode = true;
        ASSERT_EQ(CAD_HelpModeCursor(), 1);
        const wxPoint at = SplitterInTop(c.at.x, c.at.y);
        ASSERT_TRUE(input.Click(top, at.x, at.y)) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return !splitter->topics.empty(); })) << "no help from the " << c.part;
        EXPECT_EQ(splitter->topics, std::vector<int>{c.topic}) << c.part;
        // The application's help took it and left context-help mode.
        EXPECT_EQ(CAD_HelpModeCursor(), 0) << c.part;
        ASSERT_TRUE(input.Sync(top)) << input.Error();
        PfWxPump(5);
        EXPECT_EQ(splitter->GetActivePane(), splitter->GetPane(0, 0)) << c.part;
        EXPECT_EQ(Drawing()->Variables().PaperSpace, 0) << c.part;
        EXPECT_EQ(v->GetThumbPosition(), vPos) << c.part;
        EXPECT_EQ(h->GetThumbPosition(), hPos) << c.part;
        EXPECT_EQ(splitter->SplitLayout().rowBars.at(0).top, rowBar) << c.part;
    }
    app.m_helpMode = false;
}

TEST_F(KtSplitterGuiTest, TheCornerBoxTipShowsTheSheetOverTheBox)
{
    // The program is the active one: its splitter's frame has the focus.
    KtViews().appActive = true;
    const CRect corner = splitter->SplitLayout().Pane(0, 0)->corner;
    const wxPoint at = SplitterInTop(Centre(corner).x, Centre(corner).y);
    // The pointer comes over the ruler beside the box, then onto it.
    const wxPoint ruler = SplitterInTop(Centre(corner).x + 40, Centre(corner).y);
    ASSERT_TRUE(input.MoveTo(top, ruler.x, ruler.y)) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    EXPECT_FALSE(KtTipShownState().shown);
    ASSERT_TRUE(input.MoveTo(top, at.x, at.y)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return KtTipShownState().shown; })) << "no tip over the corner box";
    const KtTipState tip = KtTipShownState();
    EXPECT_NE(tip.text.find("Page Size:"), std::string::npos) << tip.text;
    EXPECT_NE(tip.text.find("Scale:"), std::string::npos) << tip.text;
    // The splitter hears of the pointer leaving the hot box.
    EXPECT_EQ(app.m_hoverWindow, reinterpret_cast<PfWindow*>(static_cast<wxWindow*>(splitter)));
    ASSERT_TRUE(input.KeepScreenshot(top, "splitter-corner-tip.png"));
    ASSERT_TRUE(input.MoveTo(top, ruler.x, ruler.y)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return app.m_hoverWindow == nullptr; })) << "the hover stayed on the splitter";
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

    const PfImage barBefore = input.Capture(top);
    ASSERT_TRUE(input.Key("Page_Down")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return v->GetThumbPosition() != 0; })) << "the bar did not move";
    {
        const wxPoint b0 = WindowInTop(v, 0, 0);
        const wxSize bs = v->GetSize();
        // The thumb is drawn where it went.
        const bool redrawn = input.WaitFor([&] {
            const PfImage now = input.Capture(top);
            return Differences(barBefore, now, b0.x, b0.y, b0.x + bs.x, b0.y + bs.y) > 0;
        }, 10000);
        EXPECT_TRUE(redrawn) << "the bar's thumb is not drawn again";
    }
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
        splitter = new KtHelpRecordingSplitter3d();
        ASSERT_TRUE(splitter->Create3d(host, &context));
        host->Show();
        top = input.WaitForWindow("Splitter 3D Host");
        ASSERT_NE(top, 0u) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return splitter->GetPane(0, 0)->IsShownOnScreen(); }));
        ASSERT_TRUE(input.Sync(top)) << input.Error();
    }
    wxPoint InHost(int x, int y) const { return WindowInTop(splitter, x, y); }

    KtHelpRecordingSplitter3d* splitter = nullptr;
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

TEST_F(KtSplitter3dGuiTest, TheBarDraggedShowsItsTrackingBarAndInContextHelpOnlyItsTopic)
{
    ASSERT_EQ(splitter->SideCount(), 3);
    const int width = splitter->GetSidePane(0)->GetSize().x;
    const int barX = 2 + width + 3;
    const int middle = splitter->GetClientSize().y / 2;
    const wxRect main = splitter->GetPane(0, 0)->GetRect();
    const wxPoint bar = InHost(barX, middle);

    // Dragged with the button held: a tracking bar stands at the pointer
    // over the main pane, which is not yet moved.
    ASSERT_TRUE(input.MoveTo(top, bar.x, bar.y)) << input.Error();
    ASSERT_TRUE(input.Press()) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    const int to = main.x + 100;
    const wxPoint release = InHost(to, middle);
    ASSERT_TRUE(input.MoveTo(top, release.x, release.y)) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    const wxPoint column = InHost(to + 3, main.y + 4);
    const wxPoint columnEnd = InHost(to + 3, main.GetBottom() - 4);
    ASSERT_TRUE(input.WaitFor([&] { return HalftoneColumn(input.Capture(top), column.x, column.y, columnEnd.y); }))
        << "no tracking bar at the pointer";
    EXPECT_EQ(splitter->GetSidePane(0)->GetSize().x, width);
    EXPECT_EQ(splitter->GetPane(0, 0)->GetRect(), main);
    ASSERT_TRUE(input.Release()) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return splitter->GetSidePane(0)->GetSize().x == to - 2; }))
        << "the side column is " << splitter->GetSidePane(0)->GetSize().x << " wide";
    ASSERT_TRUE(input.WaitFor([&] { return !HalftoneColumn(input.Capture(top), column.x, column.y, columnEnd.y); }))
        << "the tracking bar stayed";

    // In context help the bar shows its topic and stays where it is, even
    // when the pointer drags it.
    const int moved = splitter->GetSidePane(0)->GetSize().x;
    app.m_helpMode = true;
    const wxPoint movedBar = InHost(2 + moved + 3, middle);
    const wxPoint further = InHost(2 + moved + 3 + 60, middle);
    ASSERT_TRUE(input.Drag(top, movedBar.x, movedBar.y, further.x, further.y)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return !splitter->topics.empty(); })) << "no help from the bar";
    EXPECT_EQ(splitter->topics, std::vector<int>{1014});
    EXPECT_EQ(CAD_HelpModeCursor(), 0);
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    PfWxPump(5);
    EXPECT_EQ(splitter->SideCount(), 3);
    EXPECT_EQ(splitter->GetSidePane(0)->GetSize().x, moved);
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
