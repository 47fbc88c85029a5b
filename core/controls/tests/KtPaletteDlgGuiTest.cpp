// The palette colour dialog as a person uses it: a click on a harness
// button opens it beside the button; over a swatch "Index:" shows its number
// and name and the RGB text; a click on a swatch returns that colour, a click
// outside the swatches keeps the start colour; the arrow keys, Return and
// Escape work while the dialog holds the mouse. Real pointer and key input.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/app/KtAppResources.h"
#include "core/controls/CAD_DlgPaletteColor.h"
#include "core/controls/KtPaletteDlgLayout.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblPalette.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtSysColors.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

const testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new PfWxTestEnvironment("kt2_controls_gui_tests"));

KtDlgWindow* OpenDialog()
{
    for (wxWindow* top : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<KtDlgWindow*>(top); dialog && dialog->IsShown())
            return dialog;
    return nullptr;
}

std::string Label(wxWindow* dialog, int id)
{
    wxWindow* w = dialog->FindWindow(id);
    return w ? std::string(w->GetLabel().utf8_str()) : "?";
}

// What the test saw while the dialog was open.
struct Seen {
    bool opened = false;
    wxRect dialog;
    std::vector<std::string> indexTexts, rgbTexts;
    std::vector<bool> rgbShown;
    bool screenshots = true;
};

class PaletteDlgGui : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_previousApp = KtSetAppCommands(&m_app);
        m_tables = KtTablesInitTables();
        m_drawing = std::make_unique<KtTblDrawing>();
        m_tables->CreateDrawingTables(*m_drawing);
        KtTblDrawing::SetActive(m_drawing.get());
        m_frame = new wxFrame(nullptr, wxID_ANY, "Palette harness", wxPoint(120, 100), wxSize(360, 240));
        m_button = new wxButton(m_frame, wxID_ANY, "Colour...", wxPoint(30, 40), wxSize(120, 30));
        m_button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            const wxRect r = m_button->GetScreenRect();
            m_anchor = r;
            tagRECT anchor{r.x, r.y, r.x + r.width, r.y + r.height};
            m_result = CAD_DlgPaletteColor(KtPf(m_frame), &anchor, m_start, 0, 0, 0);
            m_closed = true;
        });
        // Ctrl+Q closes the harness window, as a person ends it.
        m_frame->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
            if (event.GetModifiers() == wxMOD_CONTROL && (event.GetKeyCode() == 'Q' || event.GetKeyCode() == 'q'))
                m_frame->Close();
            else
                event.Skip();
        });
        m_frame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == m_frame)
                m_frameGone = true;
            event.Skip();
        });
        m_frame->Show();
        m_input.SetPump([] { wxTheApp->Yield(true); });
    }
    void TearDown() override
    {
        m_timer.reset();
        const wxRect f = m_frame->GetScreenRect();
        EXPECT_TRUE(m_input.MoveTo(m_input.Root(), f.x + f.width - 30, f.y + f.height - 30)) << m_input.Error();
        EXPECT_TRUE(m_input.Key("Ctrl+q")) << m_input.Error();
        m_input.WaitFor([&] { return m_frameGone; }, 5000);
        EXPECT_TRUE(m_frameGone) << "the harness window stays after Ctrl+Q";
        for (int i = 0; i < 5; ++i)
            wxTheApp->Yield(true);
        KtTblDrawing::SetActive(nullptr);
        m_drawing.reset();
        m_tables.reset();
        KtSetAppCommands(m_previousApp);
        KtUtilTest::TearDown();
    }

    // The centre of control id of the open dialog, in screen pixels.
    static wxPoint Centre(wxWindow* dialog, int id)
    {
        const wxRect r = dialog->FindWindow(id)->GetScreenRect();
        return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
    }
    PfXWindow XWindowAt(const wxRect& r)
    {
        for (PfXWindow w : m_input.TopLevels()) {
            const PfXRect g = m_input.Geometry(w);
            if (g.x == r.x && g.y == r.y && g.width == r.width && g.height == r.height)
                return w;
        }
        return 0;
    }

    // Clicks the harness button and runs steps one a tick while the dialog
    // runs its modal loop; true once the dialog closed.
    bool Run(std::vector<std::function<void(wxWindow*)>> steps)
    {
        PfXWindow frame = m_input.WaitForWindow("Palette harness");
        if (!frame)
            return false;
        m_timer = std::make_unique<wxTimer>();
        size_t next = 0;
        int idle = 0;
        int ticks = 0;
        m_timer->Bind(wxEVT_TIMER, [&, steps](wxTimerEvent&) {
            wxWindow* dialog = OpenDialog();
            if (!dialog)
                return;
            // A dialog that ignores the steps would hold the modal loop for
            // ever: a click below it, which closes it, ends the test, which
            // then fails.
            if (++ticks == kRescueTicks) {
                m_rescued = true;
                const wxRect r = dialog->GetScreenRect();
                m_input.Click(m_input.Root(), r.x + 10, r.y + r.height + 20);
                return;
            }
            if (next >= steps.size())
                return;
            // A few ticks between steps, for the window to answer.
            if (++idle < 4)
                return;
            idle = 0;
            steps[next++](dialog);
        });
        m_timer->Start(40);
        const wxRect b = m_button->GetScreenRect();
        const PfXRect fg = m_input.Geometry(frame);
        m_input.Click(frame, b.x - fg.x + b.width / 2, b.y - fg.y + b.height / 2);
        for (int i = 0; i < 500 && !m_closed; ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
        m_timer->Stop();
        return m_closed;
    }

    KtTestAppFlags m_app;
    KtAppCommands* m_previousApp = nullptr;
    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtTblDrawing> m_drawing;
    wxFrame* m_frame = nullptr;
    bool m_frameGone = false;
    wxButton* m_button = nullptr;
    std::unique_ptr<wxTimer> m_timer;
    PfXInput m_input;
    wxRect m_anchor;
    int m_start = 5;
    int m_result = -100;
    bool m_closed = false;
    // Set when the dialog had to be closed by the guard in Run().
    bool m_rescued = false;
    static constexpr int kRescueTicks = 150;
};

TEST_F(PaletteDlgGui, OverASwatchTheLabelsShowItsColourAndAClickReturnsIt)
{
    ASSERT_TRUE(m_input.Ok()) << m_input.Error();
    Seen seen;
    auto hover = [&](int id, const char* shot) {
        return [&, id, shot](wxWindow* dialog) {
            if (shot) {
                seen.indexTexts.push_back(Label(dialog, kPaletteTextIndex));
                seen.rgbTexts.push_back(Label(dialog, kPaletteTextRgb));
                seen.rgbShown.push_back(dialog->FindWindow(kPaletteTextRgb)->IsShown());
                if (PfXWindow w = XWindowAt(dialog->GetScreenRect()); !w || !m_input.KeepScreenshot(w, shot))
                    seen.screenshots = false;
            }
            if (id) {
                const wxPoint p = Centre(dialog, id);
                m_input.MoveTo(m_input.Root(), p.x, p.y);
            }
        };
    };
    const bool closed = Run({
        [&](wxWindow* dialog) {
            seen.opened = true;
            seen.dialog = dialog->GetScreenRect();
            const wxPoint p = Centre(dialog, 5002);
            m_input.MoveTo(m_input.Root(), p.x - 3, p.y);
        },
        hover(5002, nullptr),
        hover(5003, "palette-dialog-over-red.png"),
        hover(0, "palette-dialog-over-blue.png"),
        [&](wxWindow* dialog) {
            const wxPoint p = Centre(dialog, 5003);
            m_input.Click(m_input.Root(), p.x, p.y);
        },
    });
    ASSERT_TRUE(closed);
    ASSERT_TRUE(seen.opened);
    // Beside the button: at its left, one pixel below it.
    EXPECT_EQ(seen.dialog.x, m_anchor.x);
    EXPECT_EQ(seen.dialog.y, m_anchor.y + m_anchor.height + 1);
    // Colour-table index 1 is "Red" (0x0000FF), numbered 2; index 2 "Blue".
    ASSERT_EQ(seen.indexTexts.size(), 2u);
    EXPECT_EQ(seen.indexTexts[0], "2 (Red)");
    EXPECT_EQ(seen.rgbTexts[0], "255,0,0");
    EXPECT_EQ(seen.indexTexts[1], "3 (Blue)");
    EXPECT_EQ(seen.rgbTexts[1], "0,0,255");
    EXPECT_TRUE(seen.rgbShown[0]);
    EXPECT_TRUE(seen.screenshots);
    EXPECT_EQ(m_result, 2);
}

TEST_F(PaletteDlgGui, AClickOutsideTheSwatchesKeepsTheStartColour)
{
    ASSERT_TRUE(m_input.Ok()) << m_input.Error();
    m_start = 4;
    bool opened = false;
    const bool closed = Run({
        [&](wxWindow* dialog) {
            opened = true;
            const wxRect r = dialog->GetScreenRect();
            // Below the dialog, on the harness frame.
            m_input.MoveTo(m_input.Root(), r.x + 10, r.y + r.height + 20);
        },
        [&](wxWindow* dialog) {
            const wxRect r = dialog->GetScreenRect();
            m_input.Click(m_input.Root(), r.x + 10, r.y + r.height + 20);
        },
    });
    ASSERT_TRUE(closed);
    EXPECT_TRUE(opened);
    EXPECT_EQ(m_result, 4);
}

// The keys reach the dialog while it holds the mouse, with the pointer left
// on the harness button: Right moves from the start colour's swatch (colour
// 5) to the next one, colour 6, "Magenta" (0xFF00FF) numbered 7; Return
// chooses it, Escape keeps the start colour.
TEST_F(PaletteDlgGui, RightThenReturnChoosesTheNextSwatch)
{
    ASSERT_TRUE(m_input.Ok()) << m_input.Error();
    std::string index, rgb;
    bool shot = false;
    const bool closed = Run({
        [&](wxWindow*) { m_input.Key("Right"); },
        [&](wxWindow* dialog) {
            index = Label(dialog, kPaletteTextIndex);
            rgb = Label(dialog, kPaletteTextRgb);
            if (PfXWindow w = XWindowAt(dialog->GetScreenRect()))
                shot = m_input.KeepScreenshot(w, "palette-dialog-key-right.png");
            m_input.Key("Return");
        },
    });
    ASSERT_TRUE(closed);
    EXPECT_FALSE(m_rescued) << "the keys did not close the dialog";
    EXPECT_EQ(index, "7 (Magenta)");
    EXPECT_EQ(rgb, "255,0,255");
    EXPECT_TRUE(shot);
    EXPECT_EQ(m_result, 6);
}

// With the AutoCAD palette swatch 5000 + n is AutoCAD colour index n: ACI
// 10 (palette row 8, colour index 16) is numbered 10 and returned as 16.
TEST_F(PaletteDlgGui, InTheAutoCadPaletteASwatchIsItsColourIndex)
{
    ASSERT_TRUE(m_input.Ok()) << m_input.Error();
    ASSERT_EQ(KtTblPaletteOf(m_drawing.get())->LoadACADPalette(), 1);
    std::string index, rgb;
    bool shot = false;
    const bool closed = Run({
        [&](wxWindow* dialog) {
            const wxPoint p = Centre(dialog, 5010);
            m_input.MoveTo(m_input.Root(), p.x - 3, p.y);
        },
        [&](wxWindow* dialog) {
            const wxPoint p = Centre(dialog, 5010);
            m_input.MoveTo(m_input.Root(), p.x, p.y);
        },
        [&](wxWindow* dialog) {
            index = Label(dialog, kPaletteTextIndex);
            rgb = Label(dialog, kPaletteTextRgb);
            if (PfXWindow w = XWindowAt(dialog->GetScreenRect()))
                shot = m_input.KeepScreenshot(w, "palette-dialog-autocad-aci10.png");
            const wxPoint p = Centre(dialog, 5010);
            m_input.Click(m_input.Root(), p.x, p.y);
        },
    });
    ASSERT_TRUE(closed);
    EXPECT_FALSE(m_rescued) << "the click did not close the dialog";
    EXPECT_EQ(index, "10");
    EXPECT_EQ(rgb, "255,0,0");
    EXPECT_TRUE(shot);
    EXPECT_EQ(m_result, 16);
}

TEST_F(PaletteDlgGui, RightThenEscapeKeepsTheStartColour)
{
    ASSERT_TRUE(m_input.Ok()) << m_input.Error();
    const bool closed = Run({
        [&](wxWindow*) { m_input.Key("Right"); },
        [&](wxWindow*) { m_input.Key("Escape"); },
    });
    ASSERT_TRUE(closed);
    EXPECT_FALSE(m_rescued) << "the keys did not close the dialog";
    EXPECT_EQ(m_result, 5);
}

// The pixel colour of a COLORREF (red in the low byte).
PfRgba Rgba(uint32_t c)
{
    return PfRgba::Opaque(uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF));
}

// Without window colours the dialog wears the bars' colours, once the program
// has made them: its face, outlined in the bars' shadow, and the swatch
// panels in 0.6 of the face mixed with 0.4 of the shadow.
TEST_F(PaletteDlgGui, TheDialogIsPaintedInTheBarsColours)
{
    ASSERT_TRUE(m_input.Ok()) << m_input.Error();
    // Colours no desktop theme has: face (R 0x80, G 0xA0, B 0x40), shadow
    // (R 0x20, G 0x40, B 0x60); the panel per channel 0.6 face + 0.4 shadow,
    // truncated: 0x80 * .6 + 0x20 * .4 = 89.6, 0xA0 * .6 + 0x40 * .4 = 121.6,
    // 0x40 * .6 + 0x60 * .4 = 76.8.
    KtBarSystemColors desktop;
    desktop.buttonFace = 0x40A080;
    desktop.buttonShadow = 0x604020;
    KtSetBarSystemColors(desktop);
    const PfRgba face = PfRgba::Opaque(0x80, 0xA0, 0x40), shadow = PfRgba::Opaque(0x20, 0x40, 0x60);
    const PfRgba panel = PfRgba::Opaque(89, 121, 76);
    PfImage shot;
    wxPoint background, swatchEdge;
    const bool closed = Run({
        [&](wxWindow* dialog) {
            // A place of the face below the RGB label, left of the colour
            // statics; the top-left pixel of swatch 5018's outline.
            background = dialog->ConvertDialogToPixels(wxPoint(150, 110));
            swatchEdge = dialog->FindWindow(5018)->GetPosition();
            if (PfXWindow w = XWindowAt(dialog->GetScreenRect()))
                shot = m_input.Capture(w);
            const wxRect r = dialog->GetScreenRect();
            m_input.Click(m_input.Root(), r.x + 10, r.y + r.height + 20);
        },
    });
    KtSetBarSystemColors(KtBarSystemColors());
    ASSERT_TRUE(closed);
    ASSERT_GT(shot.Width(), 0);
    EXPECT_EQ(shot.Pixel(background.x, background.y), face);
    // Without the flat look a raised edge two pixels wide surrounds the
    // outline: light, then highlight at the top left; dark shadow, then
    // shadow at the bottom right, in the desktop's colours.
    const int w = shot.Width(), h = shot.Height();
    EXPECT_EQ(shot.Pixel(0, 0), Rgba(KtGetSysColor(kSysColor3DLight)));
    EXPECT_EQ(shot.Pixel(1, 1), Rgba(KtGetSysColor(kSysColorBtnHighlight)));
    EXPECT_EQ(shot.Pixel(w - 1, h - 1), Rgba(KtGetSysColor(kSysColor3DDkShadow)));
    EXPECT_EQ(shot.Pixel(w - 2, h - 2), Rgba(KtGetSysColor(kSysColorBtnShadow)));
    EXPECT_EQ(shot.Pixel(2, 2), shadow);
    EXPECT_EQ(shot.Pixel(w - 3, h - 3), shadow);
    EXPECT_EQ(shot.Pixel(w / 2, 2), shadow);
    // The panel around the grid, one pixel out from the first swatch, and
    // the swatch's own outline.
    EXPECT_EQ(shot.Pixel(swatchEdge.x - 1, swatchEdge.y - 1), panel);
    EXPECT_EQ(shot.Pixel(swatchEdge.x, swatchEdge.y), panel);
    EXPECT_EQ(m_result, m_start);
}

} // namespace
