#pragma once
// A script of steps driving a sheet the harness window opens, for the window
// tests of the sheets: the message boxes answered, the host that lends the
// harness as the main window and the loop that runs the steps a tick at a
// time.
#include <wx/timer.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/KtDlgBridge.h"
#include "tests/support/dialogs/KtDlgGuiHarness.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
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

} // namespace dlg_gui
