#include "core/views/KtViewsState.h"

#include "core/commands/KtCmdStack.h"
#include "core/document/KtDwg.h"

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
