// Dragging a catalogue entry from a content view onto the editing view
// under a virtual X server, with the real pointer: an open information tip
// goes as the drag starts, the entry's picture
// follows the pointer, hanging on it at its hot spot, with the white around
// the plant left out; a release over the active editing view places the
// plant on its page, standing on the drop point, and hands it the keyboard;
// a release anywhere else, or over an editing view that is not the active
// one, ends the drag with nothing placed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <wx/frame.h>
#include <wx/popupwin.h>
#include <wx/sizer.h>

#include "photo/catalogue/CDbLandscape_ex.h"
#include "photo/commands/CInsertServices.h"
#include "photo/cataloguewx/CContentShell.h"
#include "photo/cataloguewx/CContentView.h"
#include "photo/cataloguewx/tests/ContentViewGuiFixture.h"
#include "photo/view/CDocView.h"
#include "photo/viewwx/CDocViewWindow.h"
#include "platform/PfImageCodec.h"
#include "tests/support/halvern/DbFixture.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using pictavo::CContentView;

const char* const kFrameTitle = "Pictavo Content Drag";
constexpr int kObjectId = 4242;
const PfRgba kLeaf = PfRgba::Opaque(30, 150, 40);

// The screen mapping of the editing view's window, as the program gives it
// to inserting.
class WindowMapping : public CInsertServices {
public:
    tagPOINT ScreenToClient(CDocView& view, tagPOINT point) override
    {
        auto* window = view.GetWindow() ? dynamic_cast<pictavo::CDocViewWindow*>(view.GetWindow()) : nullptr;
        if (!window)
            return point;
        const wxPoint client = window->ScreenToClient(wxPoint(point.x, point.y));
        return tagPOINT{client.x, client.y};
    }
};

// A plant: a green disc on white.
PfImage PlantPicture()
{
    PfImage image(60, 60, PfRgba::Opaque(255, 255, 255));
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            if ((x - 30) * (x - 30) + (y - 30) * (y - 30) < 20 * 20)
                image.SetPixel(x, y, kLeaf);
    return image;
}

class ContentDragTest : public ContentViewGuiTest {
protected:
    ContentDragTest() : ContentViewGuiTest(kFrameTitle) {}

    void SetUp() override
    {
        ContentGuiTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        subcategory = AddPictureSubcategory("Drag");
        ASSERT_NE(subcategory, -1);
        CSqlConnection c = Open(HvDbSchema::eDatabase::Object);
        ASSERT_NO_FATAL_FAILURE(WritePicture(PictureFolder() + "maple.png", PlantPicture()));
        AddObject(c, kObjectId, subcategory, "Maple", "maple.png");
        OpenCatalogue();
        if (HasFatalFailure())
            return;

        frame = new wxFrame(nullptr, wxID_ANY, kFrameTitle, wxPoint(10, 10), wxSize(760, 420));
        auto* panel = new wxWindow(frame, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        content = new CContentView(CContentView::kPlants, db.get());
        ASSERT_TRUE(content->Create(panel));
        active = new pictavo::CDocViewWindow(panel, &activeView, wxID_ANY, wxDefaultPosition, wxSize(260, 380));
        other = new pictavo::CDocViewWindow(panel, &otherView, wxID_ANY, wxDefaultPosition, wxSize(260, 380));
        sizer->Add(content, 0, wxEXPAND | wxRIGHT, 10);
        sizer->Add(active, 1, wxEXPAND | wxRIGHT, 10);
        sizer->Add(other, 1, wxEXPAND);
        content->SetMinSize(wxSize(200, 380));
        panel->SetSizer(sizer);
        for (CDocView* v : {&activeView, &otherView})
            ShowSkyPhoto(*v);
        // The application's active editing view is the middle one.
        activeView.m_active = true;
        shell.activeView = &activeView;
        CInsertServices::Install(&mapping);
        ShowFrame(panel);
        if (HasFatalFailure())
            return;
        content->FillSubcategory(subcategory);
        PfWxPump(5);
        ASSERT_TRUE(input.WaitFor([&] { return content->GetItemCount() == 1 && !content->ThumbnailsPending(0, 0); }));
        content->RedrawItems();
        PfWxPump(5, 20);
        ASSERT_TRUE(input.Sync(top)) << input.Error();
    }

    // The middle of the entry's picture on the frame.
    wxPoint EntryOnTop() const { return EntryPictureOnTop(content, 0); }
    wxPoint MiddleOnTop(const wxWindow* window) const
    {
        const wxSize size = window->GetClientSize();
        return OnTop(window, wxPoint(size.x / 2, size.y / 2));
    }
    // The drag picture's window while one is shown.
    wxPopupWindow* DragWindow() const
    {
        for (wxWindow* w : content->GetChildren())
            if (auto* popup = dynamic_cast<wxPopupWindow*>(w); popup && popup->IsShown())
                return popup;
        return nullptr;
    }
    // Presses on the entry and moves in steps to the frame point to, the
    // button held; the drag picture's frame-relative place is kept.
    void PressAndMove(const wxPoint& to)
    {
        const wxPoint from = EntryOnTop();
        ASSERT_TRUE(input.MoveTo(top, from.x, from.y)) << input.Error();
        PfWxPump(3, 20);
        ASSERT_TRUE(input.Press(1)) << input.Error();
        PfWxPump(3, 20);
        for (int i = 1; i <= 12; ++i) {
            ASSERT_TRUE(input.MoveTo(top, from.x + (to.x - from.x) * i / 12, from.y + (to.y - from.y) * i / 12));
            ASSERT_TRUE(input.Sync(top)) << input.Error();
        }
        ASSERT_TRUE(input.Sync(top)) << input.Error();
        PfWxPump(5, 20);
    }

    void TearDown() override
    {
        CInsertServices::Install(nullptr);
        ContentGuiTest::TearDown();
    }

    WindowMapping mapping;
    CLumoraEngineDoc activeDoc, otherDoc;
    CDocView activeView{&activeDoc}, otherView{&otherDoc};
    CContentView* content = nullptr;
    pictavo::CDocViewWindow* active = nullptr;
    pictavo::CDocViewWindow* other = nullptr;
    int subcategory = 0;
};

TEST_P(ContentDragTest, ThePictureHangsOnThePointerAndTheActiveViewTakesTheDrop)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    // A click opens the entry's information tip; the drag takes it away.
    const wxPoint entry = EntryOnTop();
    ASSERT_TRUE(input.Click(top, entry.x, entry.y)) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return content->m_pInfoTip != nullptr; })) << "the click shows no tip";
    std::this_thread::sleep_for(std::chrono::milliseconds(700)); // the next press is no double click
    const wxPoint target = MiddleOnTop(active);
    PressAndMove(target);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(content->m_pInfoTip, nullptr) << "the tip stays while dragging";
    wxPopupWindow* picture = DragWindow();
    ASSERT_NE(picture, nullptr) << "no drag picture while the button is held";
    // The hot spot of a 50-pixel thumbnail is (35, 50).
    const PfXRect frameRect = input.Geometry(top);
    const wxPoint screenPointer(frameRect.x + target.x, frameRect.y + target.y);
    const wxRect shown = picture->GetScreenRect();
    EXPECT_EQ(shown.x, screenPointer.x - 35);
    EXPECT_EQ(shown.y, screenPointer.y - 50);
    EXPECT_EQ(shown.width, content->ThumbnailEdge());
    input.KeepScreenshot(input.Root(), "content-drag-held.png");
    // The plant's green shows at the picture's middle, the white around it
    // is cut away: the photo shows through at the picture's corner.
    const PfImage screen = input.Capture(input.Root());
    const int cx = shown.x + shown.width / 2, cy = shown.y + shown.height / 2;
    EXPECT_LE(std::abs(screen.Pixel(cx, cy).g - kLeaf.g), 20) << "the plant's middle";
    EXPECT_LE(std::abs(screen.Pixel(shown.x + 1, shown.y + 1).b - 210), 20) << "the photo through the cut-away corner";

    ASSERT_TRUE(input.Release(1)) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    PfWxPump(10, 20);
    EXPECT_EQ(DragWindow(), nullptr);
    EXPECT_FALSE(content->m_bDragging);
    EXPECT_EQ(content->m_nDragItem, 0);
    EXPECT_TRUE(input.WaitFor([&] { return wxWindow::FindFocus() == active; })) << "the drop hands the keys to the view";
    // The plant stands on the page where the button was let go: its bottom
    // edge at the drop point, centred on it.
    ASSERT_EQ(activeDoc.GetComponents().size(), 1u);
    EXPECT_TRUE(otherDoc.GetComponents().empty());
    const CLumoraComponent* placed = activeDoc.GetComponents()[0];
    EXPECT_EQ(activeView.m_lastDraw.objectId, kObjectId); // the catalogue object dragged
    const wxPoint client = active->ScreenToClient(screenPointer);
    tagPOINT drop{client.x, client.y};
    activeView.ClientToDoc(drop);
    const tagRECT r = placed->m_rect;
    EXPECT_NEAR((r.left + r.right) / 2.0, drop.x, 1.0);
    EXPECT_NEAR(std::max(r.top, r.bottom), drop.y, 1.0);
    EXPECT_GT(r.right - r.left, 0);
    PfWxPump(10, 20);
    input.KeepScreenshot(input.Root(), "content-drag-dropped.png");
}

TEST_P(ContentDragTest, ADropElsewhereEndsTheDragWithNothingTaken)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    struct Case {
        const char* name;
        std::function<wxPoint()> where;
    };
    const Case cases[] = {
        {"an editing view that is not the active one", [&] { return MiddleOnTop(other); }},
        {"the content view itself", [&] {
             const wxSize size = content->GetClientSize();
             return OnTop(content, wxPoint(size.x / 2, size.y - 20));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A click on the list's empty space gives it the keys.
        const wxSize size = content->GetClientSize();
        const wxPoint empty = OnTop(content, wxPoint(size.x / 2, size.y - 20));
        ASSERT_TRUE(input.Click(top, empty.x, empty.y)) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return wxWindow::FindFocus() == content; })) << "the list has not the keys";
        PressAndMove(c.where());
        if (HasFatalFailure())
            return;
        EXPECT_NE(DragWindow(), nullptr);
        ASSERT_TRUE(input.Release(1)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
        PfWxPump(10, 20);
        EXPECT_EQ(DragWindow(), nullptr);
        EXPECT_FALSE(content->m_bDragging);
        EXPECT_EQ(wxWindow::FindFocus(), content) << "nothing took the drop";
        EXPECT_TRUE(activeDoc.GetComponents().empty());
        EXPECT_TRUE(otherDoc.GetComponents().empty());
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // no double click with the next press
    }
}

DB_TEST_ENGINES(ContentDragTest);

} // namespace
