#pragma once
// A script of steps driving a sheet the harness window opens, for the window
// tests of the sheets: the message boxes answered, the host that lends the
// harness as the main window, the loop that runs the steps a tick at a time
// and the fixture that readies the ground.
#include <wx/timer.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/KtDlgBridge.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/settings/KtIni.h"
#include "core/tables/KtTblDrawing.h"
#include "platform/PfUi.h"
#include "tests/support/dialogs/KtDlgGuiHarness.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXDialogFixture.h"
#include "tests/support/xinput/PfXInput.h"

namespace dlg_gui {

// The program's message boxes as the user answers them: Yes to a question,
// OK to the others; their texts in order.
class RecordingBridge : public KtDlgBridge {
public:
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override
    {
        boxes.push_back(request.text);
        return request.buttons == PfMessageButtons::YesNo ? PfMessageAnswer::Yes : PfMessageAnswer::Ok;
    }
    std::vector<std::string> boxes;
};

// The dialog host with the window and drawing the test gives it.
class FrameHost : public KtDlgHost {
public:
    PfWindow* MainWindow() override { return mainWindow; }
    KtDwg* ActiveDrawing() override { return drawing; }
    PfWindow* mainWindow = nullptr;
    KtDwg* drawing = nullptr;
};

// One step of a script on the sheet: once until holds (or after about four
// seconds of waiting, so that the assertions tell what did not happen), act
// runs with the sheet's window on the screen.
struct Step {
    std::function<bool()> until;
    std::function<void(PfXWindow)> act;
};

// Waits for the harness window titled harnessTitle, then clicks its button
// and drives the sheet titled title by steps until the last one closes it;
// the harness ends by Ctrl+Q.
inline void RunScript(PfXInput& input, Harness& harness, const char* harnessTitle, const char* title,
    const std::vector<Step>& steps)
{
    EXPECT_NE(input.WaitForWindow(harnessTitle, 5000), 0u) << input.Error();
    PfWxPump(10, 20);
    size_t next = 0;
    int ticks = 0, waited = 0;
    bool rescued = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxWindow* sheet = Shown(title);
        if (!sheet || !ScriptTick(input, sheet, ticks, rescued) || next >= steps.size())
            return;
        const Step& step = steps[next];
        if (step.until && !step.until() && ++waited < 20)
            return;
        waited = 0;
        ++next;
        step.act(input.WaitForWindow(title, 1000));
    });
    harness.Run(input, timer);
    EXPECT_TRUE(harness.closed) << "the sheet did not close";
    EXPECT_FALSE(rescued) << "the sheet ignored the clicks";
    EXPECT_EQ(next, steps.size()) << "the sheet closed before the script's end";
}

// The ground of a sheet's window test: the toolkit started for the program,
// the pointer and keys, the settings' defaults, the message boxes answered,
// and a new drawing, active, that the dialog host answers together with the
// main window the case lends it. A case adds its own after SetUp.
class SheetTest : public KtDwgFileFixture, public PfXDialogFixture {
protected:
    explicit SheetTest(const char* program) : m_program(program) {}
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        ASSERT_TRUE(PfWxTestStart(m_program)) << "no display: run under xvfb-run -a";
        ASSERT_TRUE(input.Ok()) << input.Error();
        input.SetPump([] { PfWxPump(1); });
        KtIni::ResetToDefaults();
        m_previousUi = PfSetUi(&m_bridge);
        m_dwg = NewDrawing();
        KtTblDrawing::SetActive(m_dwg.get());
        m_host.drawing = m_dwg.get();
        KtSetDlgHost(&m_host);
    }
    void TearDown() override
    {
        KtSetDlgHost(nullptr);
        KtTblDrawing::SetActive(nullptr);
        m_dwg.reset();
        PfSetUi(m_previousUi);
        KtIni::ResetToDefaults();
        KtDwgFileFixture::TearDown();
    }

    const char* m_program;
    RecordingBridge m_bridge;
    PfUi* m_previousUi = nullptr;
    FrameHost m_host;
    std::unique_ptr<KtDwg> m_dwg;
};

} // namespace dlg_gui
