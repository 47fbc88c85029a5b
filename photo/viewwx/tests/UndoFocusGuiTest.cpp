// An undone step gives the keys back to the editing view it changed: a
// picture dragged in the view, a button beside it clicked (the keys go
// there), Ctrl+Z from the frame's accelerator takes the move back, and the
// next arrow key nudges the picture, which only the view's keys do.
#include <gtest/gtest.h>

#include <memory>

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "photo/document/CUndoManager.h"
#include "photo/view/CDocView.h"
#include "photo/viewwx/CDocViewWindow.h"
#include "photo/viewwx/tests/ViewWindowGuiFixture.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

// Puts the view's window and a button side by side in one frame, ties document, view and undo
// manager together, and sends one chain of real input through them. Each input is followed by Sync
// and by a wait for the state it should change, so the next starts from a settled window and a
// failure names its step. The picture's left edge tells how far the chain has come: 100 at first,
// 180 after the drag, 100 after the undo, 101 after the arrow key.
const char* const kTitle = "Pictavo Undo Focus";
constexpr int kViewWidth = 700, kViewHeight = 500;
// 200 wide and 160 high, with its centre at (200, 180), where the test presses the mouse.
const tagRECT kPlant{100, 100, 300, 260};
// Longer than the toolkit's double-click time.
constexpr int kPastDoubleClickMs = 800;

CLumoraImage* Plant()
{
    auto* c = new CLumoraImage(kPlant);
    c->SetOutlined(false);
    c->m_nKind = 4;
    const int w = kPlant.right - kPlant.left, h = kPlant.bottom - kPlant.top;
    std::unique_ptr<PfBitmap> picture = PfBitmap::Create(w, h, PfPixelFormat::Rgb24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture->SetPixel(x, y, PfColor::Rgb(30, 150, 40));
    c->SetPicture(std::move(picture));
    return c;
}

class UndoFocusTest : public ViewWindowGuiTest {
protected:
    void SetUp() override
    {
        ViewWindowGuiTest::SetUp();
        if (HasFatalFailure())
            return;
        // The manager is set and knows the document before the view is used, so the drag has
        // somewhere to record its step.
        LumoraSetUndoManager(&manager);
        manager.Register(&doc, CLumoraEngineDoc::kUndoLimit, UndoNotifyDocument);

        frame = new wxFrame(nullptr, wxID_ANY, kTitle, wxPoint(20, 20), wxDefaultSize);
        window = new pictavo::CDocViewWindow(frame, &view, wxID_ANY, wxDefaultPosition,
                                             wxSize(kViewWidth, kViewHeight));
        button = new wxButton(frame, wxID_ANY, "Elsewhere");
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        // Proportion 0 keeps the sizer from stretching the view along the row.
        sizer->Add(window, 0);
        sizer->Add(button, 0, wxALL, 10);
        frame->SetSizerAndFit(sizer);
        // As the program's document window: Ctrl+Z is the view's Undo.
        const int undoId = wxWindow::NewControlId();
        wxAcceleratorEntry undo(wxACCEL_CTRL, 'Z', undoId);
        // The table belongs to the frame, so Ctrl+Z reaches the view's Undo even while the button
        // has the keys.
        frame->SetAcceleratorTable(wxAcceleratorTable(1, &undo));
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent&) { view.OnEditUndo(); }, undoId);

        plant = Plant();
        doc.AddComponent(plant);
        // The page is made as large as the view, so at zoom 1 it needs no scrolling and the test
        // can use page points as client points.
        view.SetPageSize(tagSIZE{kViewWidth, kViewHeight});
        doc.UpdatePageSize();
        view.ResetZoom();
        view.m_active = true;
        ShowFrame(kTitle, window);
    }

    void TearDown() override
    {
        ViewWindowGuiTest::TearDown();
        // The document is unregistered while it and the manager still exist, and the program-wide
        // pointer is cleared before the manager member is destroyed.
        manager.Unregister(&doc);
        LumoraSetUndoManager(nullptr);
    }

    // Turns a point inside a child window into one counted from the top-level X window, as the
    // mouse calls expect. With the top at (20, 20) and the child at (20, 50), point (200, 180)
    // becomes (200, 210).
    wxPoint InTop(wxWindow* w, int x, int y) const
    {
        const PfXRect r = input.Geometry(top);
        const wxPoint at = w->GetScreenPosition();
        return wxPoint(at.x - r.x + x, at.y - r.y + y);
    }

    // Members are destroyed in reverse order: the view goes before the document it points to, and
    // the document before the manager.
    CUndoManager manager;
    CLumoraEngineDoc doc;
    CDocView view{&doc};
    pictavo::CDocViewWindow* window = nullptr;
    wxButton* button = nullptr;
    CLumoraComponent* plant = nullptr;
};

} // namespace

TEST_F(UndoFocusTest, CtrlZPressedElsewhereUndoesTheDragAndTheArrowKeysNudgeInTheViewAgain)
{
    // The page is at zoom 1 with no scrolling: client points are page points.
    const wxPoint from = InTop(window, 200, 180);
    ASSERT_TRUE(input.Click(top, from.x, from.y)) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return view.IsSelected(plant) != 0; }, 5000)) << "the click selected nothing";
    // Without this pause the drag's press could be taken as the second half of a double-click.
    wxMilliSleep(kPastDoubleClickMs);
    constexpr int kDx = 80, kDy = 50;
    ASSERT_TRUE(input.Drag(top, from.x, from.y, from.x + kDx, from.y + kDy)) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return plant->m_rect.left == kPlant.left + kDx; }, 5000))
        << "the drag left the picture at " << plant->m_rect.left;
    // The whole drag is one action, and neither adding nor selecting the picture left another, so
    // a single Ctrl+Z leads back to the start.
    ASSERT_EQ(manager.GetActionCount(&doc, false), 1);

    const wxPoint elsewhere = InTop(button, button->GetSize().x / 2, button->GetSize().y / 2);
    ASSERT_TRUE(input.Click(top, elsewhere.x, elsewhere.y)) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    // The button must really hold the focus here, or finding it on the view after the undo would
    // prove nothing.
    ASSERT_TRUE(input.WaitFor([&] { return wxWindow::FindFocus() == button; }, 5000)) << "the button took no keys";
    input.KeepScreenshot(top, "pictavo-undo-focus-moved.png");

    ASSERT_TRUE(input.Key("Ctrl+Z")) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return plant->m_rect.left == kPlant.left; }, 5000))
        << "Ctrl+Z left the picture at " << plant->m_rect.left;
    EXPECT_EQ(plant->m_rect.top, kPlant.top);
    // No click comes between, so only the undo itself can have moved the focus back.
    EXPECT_TRUE(input.WaitFor([&] { return wxWindow::FindFocus() == window; }, 5000))
        << "the keys stayed away from the view";

    // The next key is the view's: the arrow nudges the selected picture.
    ASSERT_TRUE(input.Key("Right")) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    // One pixel to the right, from 100 to 101, also shows that the picture is still selected after
    // the undo.
    EXPECT_TRUE(input.WaitFor([&] { return plant->m_rect.left == kPlant.left + 1; }, 5000))
        << "the arrow left the picture at " << plant->m_rect.left;
    input.KeepScreenshot(top, "pictavo-undo-focus-undone-nudged.png");
}
