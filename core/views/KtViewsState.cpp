#include "core/views/KtViewsState.h"

#include <algorithm>

#include "core/commands/KtCmdStack.h"
#include "core/document/KtDwg.h"
#include "core/views/CMfcView.h"

KtViewsState& KtViews()
{
    static KtViewsState state;
    return state;
}

KtCmd* KtViewsActiveCommand()
{
    KtCmdStack* stack = KtViews().stack;
    return stack ? stack->GetActiveCommand() : nullptr;
}

void KtViewsSetActiveDrawing(KtDwg* drawing)
{
    KtViews().activeDrawing = drawing;
    KtTblDrawing::SetActive(drawing);
}

void KtViewsEndCommandsOn(KtDwg* drawing, const std::vector<CMfcView*>& windows)
{
    KtViewsState& state = KtViews();
    // The base command resumes on the window that stays active, never on
    // one that goes.
    if (state.activeView && std::find(windows.begin(), windows.end(), state.activeView) != windows.end()) {
        state.activeView = nullptr;
        KtViewsSetActiveDrawing(nullptr);
    }
    if (!state.stack)
        return;
    std::vector<KtView*> views;
    for (CMfcView* window : windows)
        if (window && window->GetKtView())
            views.push_back(window->GetKtView());
    state.stack->EndCommandsOn(drawing, views);
}
