// The Object Builder's window under a virtual X server, driven by real
// input: it shows the picture it was handed over white, and OK gives the
// picture back with the exit choice the user ticked; Escape cancels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include "photo/view/CBitmapEditDialog.h"
#include "photo/viewwx/CBitmapEditWindow.h"
#include "photo/viewwx/tests/ViewWindowGuiFixture.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

// Each window test queues a lambda with CallAfter and then blocks in DoModal; the lambda runs once
// the modal loop turns, looks at the screen and sends the click or key that ends the dialog. What
// it saw comes back through locals captured by reference, which are checked after DoModal returns.
// The fixture installs the wx runner before a test and takes it out afterwards. The last test does
// without the fixture and asks the dialog for an answer with no runner installed.
const char* const kTitle = "Object Builder";

// A 120 x 90 picture: its left half opaque green, its right half fully
// transparent, which shows white.
std::unique_ptr<PfBitmap> Picture()
{
    // Only the left 60 columns are written below, so the tests rely on Create handing over
    // cleared, fully transparent pixels for the rest.
    std::unique_ptr<PfBitmap> b = PfBitmap::Create(120, 90, PfPixelFormat::Argb32);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 60; ++x)
            b->SetPixel(x, y, PfColor::Rgb(30, 150, 40));
    return b;
}

// Compares a captured pixel with a tolerance of 6 on each channel and leaves alpha out: a wanted
// green of 150 accepts 144 to 156.
bool Near(PfRgba got, int r, int g, int b)
{
    return std::abs(got.r - r) <= 6 && std::abs(got.g - g) <= 6 && std::abs(got.b - b) <= 6;
}

class BitmapEditWindowTest : public ViewWindowGuiTest {
protected:
    void SetUp() override
    {
        ViewWindowGuiTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so the failure has to be
        // asked for here before a frame is made.
        if (HasFatalFailure())
            return;
        frame = new wxFrame(nullptr, wxID_ANY, "Pictavo Object Builder Test", wxPoint(20, 20), wxSize(300, 200));
        frame->Show();
        PfWxPump(5, 20);
        CBitmapEditWxRunner::InstallForProgram();
    }
    void TearDown() override
    {
        // The runner is shared by the whole program, so it is taken out again and a later test
        // does not inherit it.
        CBitmapEditRunner::Install(nullptr);
        ViewWindowGuiTest::TearDown();
    }
    // The dialog's control of that id, in screen coordinates: its centre.
    static wxPoint CentreOf(int id)
    {
        wxWindow* control = wxWindow::FindWindowById(id);
        // A missing control gives (-1, -1) rather than a null access.
        if (!control)
            return wxPoint(-1, -1);
        const wxRect r = control->GetScreenRect();
        return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
    }

};

TEST_F(BitmapEditWindowTest, OkGivesThePictureBackWithTheExitChoice)
{
    struct Case {
        const char* name;
        bool tickNewObject;
        int exitChoice;
    };
    const Case cases[] = {{"kept as it is", false, 0}, {"made a new object", true, CBitmapEditDialog::kExitNewObject}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The frame is cast to wxWindow first, because reinterpret_cast adjusts no address: the
        // handle then holds the address of the wxWindow part.
        CBitmapEditDialog dialog(reinterpret_cast<PfWindow*>(static_cast<wxWindow*>(frame)));
        const std::unique_ptr<PfBitmap> picture = Picture();
        dialog.SetBitmap(picture.get());
        dialog.m_strFileName = "/catalogue/Plants/Maple.png";
        // All three start false, so a lambda that leaves early or never runs fails the checks
        // below.
        bool shown = false, pictureShown = false, nameShown = false;
        frame->CallAfter([&] {
            const PfXWindow window = input.WaitForWindow(kTitle);
            shown = window != 0;
            if (!shown)
                return;
            PfWxPump(10, 20);
            auto* bitmap = wxWindow::FindWindowById(CBitmapEditWindow::kIdPicture);
            if (bitmap) {
                // The picture in the window: green on the left, white on the right.
                const PfImage shot = input.Capture(window);
                const PfXRect top = input.Geometry(window);
                const wxRect r = bitmap->GetScreenRect();
                // The capture counts from the window's corner while GetScreenRect counts from the
                // screen's. With the window at x 200 and the picture at 212, x0 is 12 and the
                // green sample is read at 42, the middle of the left half.
                const int x0 = r.x - top.x, y0 = r.y - top.y;
                pictureShown = r.width == 120 && r.height == 90 && Near(shot.Pixel(x0 + 30, y0 + 45), 30, 150, 40) &&
                               Near(shot.Pixel(x0 + 90, y0 + 45), 255, 255, 255);
                input.KeepScreenshot(window, std::string("object-builder-") + (c.tickNewObject ? "new" : "kept") +
                                                 ".png");
            }
            auto* name = dynamic_cast<wxStaticText*>(wxWindow::FindWindowById(CBitmapEditWindow::kIdFileName));
            nameShown = name && name->GetLabel() == "/catalogue/Plants/Maple.png";
            if (c.tickNewObject) {
                const wxPoint box = CentreOf(CBitmapEditWindow::kIdNewObject);
                auto* check = wxWindow::FindWindowById(CBitmapEditWindow::kIdNewObject);
                const wxRect cr = check ? check->GetScreenRect() : wxRect();
                // The click goes 8 pixels in from the control's left edge at half its height, onto
                // the tick box rather than the label.
                input.Click(input.Root(), cr.x + 8, box.y);
                PfWxPump(10, 20);
            }
            const wxPoint ok = CentreOf(wxID_OK);
            // This click is what lets DoModal return to the test.
            input.Click(input.Root(), ok.x, ok.y);
            PfWxPump(5, 20);
        });
        // Blocks until the lambda above has pressed OK, so the captured locals stay alive while it
        // runs.
        const int answer = dialog.DoModal(kTitle, CBitmapEditDialog::kModeObjectBuilder);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(pictureShown);
        EXPECT_TRUE(nameShown);
        EXPECT_NE(answer, 0);
        EXPECT_EQ(dialog.m_nExitChoice, c.exitChoice);
        EXPECT_EQ(dialog.GetMode(), CBitmapEditDialog::kModeObjectBuilder);
        const std::unique_ptr<PfBitmap> back = dialog.GetBitmap();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Width(), 120);
        EXPECT_EQ(back->Height(), 90);
        // The picture comes from memory and not from the screen, so its colours are compared
        // exactly, without Near.
        EXPECT_EQ(back->GetPixel(10, 10), PfColor::Rgb(30, 150, 40));
        EXPECT_EQ(back->GetPixel(100, 10), PfColor::Rgb(255, 255, 255)); // transparent shows as white
        // The next case looks for a window of the same title, so this one must be gone before it
        // starts.
        EXPECT_TRUE(input.WaitForWindowGone(kTitle, 3000));
    }
}

TEST_F(BitmapEditWindowTest, EscapeCancels)
{
    CBitmapEditDialog dialog(reinterpret_cast<PfWindow*>(static_cast<wxWindow*>(frame)));
    const std::unique_ptr<PfBitmap> picture = Picture();
    dialog.SetBitmap(picture.get());
    bool shown = false;
    frame->CallAfter([&] {
        const PfXWindow window = input.WaitForWindow(kTitle);
        shown = window != 0;
        PfWxPump(10, 20);
        const wxPoint box = CentreOf(CBitmapEditWindow::kIdNewObject);
        input.Click(input.Root(), box.x, box.y); // ticked, then left with Escape
        PfWxPump(5, 20);
        input.Key("Escape");
        PfWxPump(5, 20);
    });
    EXPECT_EQ(dialog.DoModal(kTitle, CBitmapEditDialog::kModeCutOut), 0);
    EXPECT_TRUE(shown);
    // The box was ticked before Escape, yet the choice stays 0: a tick counts only when the dialog
    // ends with OK.
    EXPECT_EQ(dialog.m_nExitChoice, 0);
    EXPECT_TRUE(input.WaitForWindowGone(kTitle, 3000));
}

TEST(BitmapEditDialog, WithoutAWindowLibraryTheDialogAnswersCancelled)
{
    // Set here as well, so the test does not depend on which tests ran before it.
    CBitmapEditRunner::Install(nullptr);
    CBitmapEditDialog dialog;
    const std::unique_ptr<PfBitmap> picture = Picture();
    dialog.SetBitmap(picture.get());
    // With no runner the call returns 0 at once instead of blocking, so nothing has to be queued
    // to end it.
    EXPECT_EQ(dialog.DoModal(kTitle, CBitmapEditDialog::kModeEditObject), 0);
    // The picture handed over stays there, over white.
    const std::unique_ptr<PfBitmap> back = dialog.GetBitmap();
    ASSERT_NE(back, nullptr);
    // Column 100 lies in the transparent right half, which begins at 60, so white shows that the
    // picture was laid over white.
    EXPECT_EQ(back->GetPixel(100, 80), PfColor::Rgb(255, 255, 255));
    // Null takes the picture away, and GetBitmap then gives null instead of an empty picture.
    dialog.SetBitmap(nullptr);
    EXPECT_EQ(dialog.GetBitmap(), nullptr);
}

} // namespace
