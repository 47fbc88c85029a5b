#pragma once
// What the control harnesses share: the dialog procedure that logs the
// notices a control on a dialog item tells it, the frame's close that takes
// the harness's dialog along, and Ctrl+Q.
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/controls/KtCtlWindow.h"
#include "core/dialogs/KtDlgWindow.h"
#include "tests/support/harness/KtHarnessLog.h"

// Logs "notify <id> <code>" for each control notice; answers the dialog's start.
inline intptr_t KtCtlHarnessDialogProc(PfWindow*, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    if (message == KtDlgMsg::ControlNotify) {
        const auto* header = reinterpret_cast<const KtNmHdr*>(lParam);
        KtHarnessLog("notify " + std::to_string(wParam) + " " + std::to_string(header ? header->code : 0));
        return 1;
    }
    return message == KtDlgMsg::InitDialog ? 1 : 0;
}

// When frame closes: the watch stops, "closing" is logged, beforeDialog runs
// (when given) and the dialog (if still there) is destroyed with it.
inline void KtCtlHarnessCloseWith(wxFrame* frame, wxTimer& watch, KtDlgWindow*& dialog,
                                  std::function<void()> beforeDialog = {})
{
    frame->Bind(wxEVT_CLOSE_WINDOW, [&watch, &dialog, beforeDialog](wxCloseEvent& event) {
        watch.Stop();
        KtHarnessLog("closing");
        if (beforeDialog)
            beforeDialog();
        if (dialog) {
            dialog->SendDestroy();
            dialog->Destroy();
            dialog = nullptr;
        }
        event.Skip();
    });
}

// Whether the key is Ctrl+Q, which ends a harness.
inline bool KtCtlHarnessIsCtrlQ(const wxKeyEvent& event)
{
    return event.GetModifiers() == wxMOD_CONTROL && (event.GetKeyCode() == 'Q' || event.GetKeyCode() == 'q');
}
