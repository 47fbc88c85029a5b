// The keyboard focus given back to the active window.
#include "core/app/CAD_AppFocus.h"

#include "core/app/KtApp.h"
#include "core/app/KtAppRoad.h"
#include "platform/PfUi.h"

namespace {

// Gives the focus to the first window that qualifies in a fixed chain of early returns. Tool and
// in-place windows are focused directly, while view and main windows pass through this helper,
// which also accepts null.
void FocusUnlessFocused(PfUi& ui, PfWindow* window)
{
    if (window && ui.GetFocus() != window)
        ui.SetFocus(window);
}

} // namespace

void KtAppRestoreFocus(KtApp& app)
{
    PfUi& ui = PfGetUi();
    KtAppRoadHost* host = app.RoadHost();
    if (host) {
        if (PfWindow* tool = host->ActiveToolWindow()) {
            ui.SetFocus(tool);
            return;
        }
        // Every path in this branch returns, so the main window is not tried while a view is
        // active.
        if (host->HasActiveView()) {
            if (PfWindow* inPlace = host->ActiveInPlaceWindow()) {
                ui.SetFocus(inPlace);
                return;
            }
            if (app.RoadStack() && app.RoadStack()->IsBusy())
                return;
            FocusUnlessFocused(ui, host->ActiveViewWindow());
            return;
        }
    }
    if (!app.m_closingAll)
        FocusUnlessFocused(ui, app.m_pMainWnd);
}

void CAD_AppRestoreFocus()
{
    if (KtApp* app = KtGetApp())
        KtAppRestoreFocus(*app);
}
