// The DWF Export Options dialog (137) as a person uses it: it opens on the
// stored file format, a click on another radio button and on OK stores the
// two settings, and Cancel leaves them as they were.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/utils.h>
#include <wx/radiobut.h>
#include <wx/timer.h>

#include <functional>
#include <string>
#include <vector>

#include "core/dialogs/KtDlgBridge.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/exchange/DwfExport.h"
#include "core/services/KtDwgDialogLayouts.h"
#include "core/settings/KtIni.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

// The harness window, the dialog on the screen and the script guard, as the
// landscape windows' tests have them.
namespace dwf_gui {

// The window's bridge, keeping the message boxes off the screen.
class QuietBridge : public KtDlgBridge {
public:
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override
    {
        boxes.push_back(request.text);
        return PfMessageAnswer::Ok;
    }
    std::vector<std::string> boxes;
};

// The entries of list id of dialog, in their order.
inline std::vector<std::string> Entries(wxWindow* dialog, int id)
{
    std::vector<std::string> out;
    if (auto* list = dynamic_cast<wxListBox*>(dialog->FindWindow(id)))
        for (unsigned i = 0; i < list->GetCount(); ++i)
            out.push_back(list->GetString(i).utf8_string());
    return out;
}

// The window of that title while it is on the screen; null otherwise.
inline wxWindow* Shown(const char* title)
{
    for (wxWindow* w : wxTopLevelWindows)
        if (w->IsShownOnScreen() && w->GetLabel() == title)
            return w;
    return nullptr;
}

inline wxPoint Centre(wxWindow* control)
{
    const wxRect r = control->GetScreenRect();
    return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
}

// True on the ticks a script step runs (every fifth). A window that ignores
// the clicks would hold the loop for ever: at the 150th tick a click on its
// Cancel ends it, and rescued tells the test.
inline bool ScriptTick(PfXInput& input, wxWindow* dialog, int& ticks, bool& rescued)
{
    if (++ticks == 150) {
        rescued = true;
        const wxPoint c = Centre(dialog->FindWindow(kDlgIdCancel));
        input.Click(input.Root(), c.x, c.y);
        return false;
    }
    return ticks % 5 == 0;
}

// The harness window: its button calls open, and closed tells when open
// came back.
class Harness {
public:
    Harness(const char* title, const char* buttonLabel, std::function<void()> open)
        : m_frame(new wxFrame(nullptr, wxID_ANY, title, wxPoint(60, 60), wxSize(300, 160))),
          m_button(new wxButton(m_frame, wxID_ANY, buttonLabel, wxPoint(20, 20), wxSize(140, 30))),
          m_open(std::move(open))
    {
        m_button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            m_open();
            closed = true;
        });
        wxFrame* frame = m_frame;
        m_frame->Bind(wxEVT_CHAR_HOOK, [frame](wxKeyEvent& event) {
            if (event.GetModifiers() == wxMOD_CONTROL && (event.GetKeyCode() == 'Q' || event.GetKeyCode() == 'q'))
                frame->Close();
            else
                event.Skip();
        });
        m_frame->Bind(wxEVT_DESTROY, [this, frame](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == frame)
                m_frameGone = true;
            event.Skip();
        });
        m_frame->Show();
    }

    // Starts the script's timer, clicks the button and waits up to 10 s for
    // the window to close; then ends the harness by Ctrl+Q over it.
    void Run(PfXInput& input, wxTimer& timer)
    {
        timer.Start(40);
        const wxPoint b = Centre(m_button);
        ASSERT_TRUE(input.Click(input.Root(), b.x, b.y)) << input.Error();
        for (int i = 0; i < 1000 && !closed; ++i) {
            PfWxPump(1);
            wxMilliSleep(10);
        }
        timer.Stop();
        const wxPoint f = Centre(m_frame);
        EXPECT_TRUE(input.MoveTo(input.Root(), f.x, f.y + 30)) << input.Error();
        EXPECT_TRUE(input.Key("Ctrl+q")) << input.Error();
        input.WaitFor([&] { return m_frameGone; }, 5000);
        EXPECT_TRUE(m_frameGone) << "the harness window stays after Ctrl+Q";
    }

    bool closed = false;

private:
    wxFrame* m_frame;
    wxButton* m_button;
    std::function<void()> m_open;
    bool m_frameGone = false;
};

} // namespace dwf_gui

namespace {

const testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new PfWxTestEnvironment("kt2_services_dwf_gui_tests"));

class KtDwfOptionsGui : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtDwgRegisterDialogLayouts();
        m_uiBefore = PfSetUi(&m_ui);
    }
    void TearDown() override
    {
        PfSetUi(m_uiBefore);
        KtUtilTest::TearDown();
    }

    // Opens the dialog from the harness, reads which radio button is on,
    // keeps a screenshot, clicks the radio button click (0: none) and then
    // the button end; answers which was on at the start.
    int Run(int click, int end, const char* screenshot)
    {
        int startedOn = 0;
        dwf_gui::Harness harness("DWF options harness", "Options...", [] { DwfExportOptionsDlg(nullptr); });
        PfXInput input;
        EXPECT_TRUE(input.Ok()) << input.Error();
        if (!input.Ok())
            return 0;
        input.SetPump([] { PfWxPump(1); });
        EXPECT_NE(input.WaitForWindow("DWF options harness", 5000), 0u) << input.Error();
        PfWxPump(10, 20);
        int step = 0, ticks = 0;
        bool rescued = false;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            wxWindow* dialog = dwf_gui::Shown("Export Options");
            if (!dialog || !dwf_gui::ScriptTick(input, dialog, ticks, rescued))
                return;
            if (step == 0) {
                for (int id : {kDwfOptionsAscii, kDwfOptionsBinary, kDwfOptionsCompressed})
                    if (auto* radio = dynamic_cast<wxRadioButton*>(dialog->FindWindow(id)); radio && radio->GetValue())
                        startedOn = id;
                if (click) {
                    wxWindow* radio = dialog->FindWindow(click);
                    const wxRect r = radio->GetScreenRect();
                    input.Click(input.Root(), r.x + 8, r.y + r.height / 2);
                }
                ++step;
            } else if (step == 1) {
                if (click) {
                    auto* radio = dynamic_cast<wxRadioButton*>(dialog->FindWindow(click));
                    if (!(radio && radio->GetValue()) && ticks < 100)
                        return;
                }
                if (const PfXWindow top = input.WaitForWindow("Export Options", 1000))
                    input.KeepScreenshot(top, screenshot);
                const wxPoint c = dwf_gui::Centre(dialog->FindWindow(end));
                input.Click(input.Root(), c.x, c.y);
                ++step;
            }
        });
        harness.Run(input, timer);
        EXPECT_TRUE(harness.closed) << "the dialog did not close";
        EXPECT_FALSE(rescued) << "the dialog ignored the clicks";
        return startedOn;
    }

    dwf_gui::QuietBridge m_ui;

private:
    PfUi* m_uiBefore = nullptr;
};

TEST_F(KtDwfOptionsGui, OkStoresTheChosenFormatAndCancelKeepsIt)
{
    KtIni::SetBoolean(kIniDwfWriteBinary, 1, true);
    KtIni::SetBoolean(kIniDwfWriteCompressed, 1, true);
    // Binary compressed is stored: that button is on; ASCII and OK store
    // binary off and compressed off.
    EXPECT_EQ(Run(kDwfOptionsAscii, kDlgIdOk, "dwf-options-ascii.png"), kDwfOptionsCompressed);
    EXPECT_EQ(KtIni::GetBoolean(kIniDwfWriteBinary), 0);
    EXPECT_EQ(KtIni::GetBoolean(kIniDwfWriteCompressed), 0);
    // Now ASCII is on; Binary Uncompressed and OK.
    EXPECT_EQ(Run(kDwfOptionsBinary, kDlgIdOk, "dwf-options-binary.png"), kDwfOptionsAscii);
    EXPECT_EQ(KtIni::GetBoolean(kIniDwfWriteBinary), 1);
    EXPECT_EQ(KtIni::GetBoolean(kIniDwfWriteCompressed), 0);
    // Binary Compressed, then Cancel: nothing changes.
    EXPECT_EQ(Run(kDwfOptionsCompressed, kDlgIdCancel, "dwf-options-cancelled.png"), kDwfOptionsBinary);
    EXPECT_EQ(KtIni::GetBoolean(kIniDwfWriteBinary), 1);
    EXPECT_EQ(KtIni::GetBoolean(kIniDwfWriteCompressed), 0);
}

} // namespace
