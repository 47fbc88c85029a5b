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
#include "tests/support/dialogs/KtDlgGuiHarness.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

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
        dlg_gui::Harness harness("DWF options harness", "Options...", [] { DwfExportOptionsDlg(nullptr); });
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
            wxWindow* dialog = dlg_gui::Shown("Export Options");
            if (!dialog || !dlg_gui::ScriptTick(input, dialog, ticks, rescued))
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
                const wxPoint c = dlg_gui::Centre(dialog->FindWindow(end));
                input.Click(input.Root(), c.x, c.y);
                ++step;
            }
        });
        harness.Run(input, timer);
        EXPECT_TRUE(harness.closed) << "the dialog did not close";
        EXPECT_FALSE(rescued) << "the dialog ignored the clicks";
        return startedOn;
    }

    dlg_gui::QuietBridge m_ui;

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
