#include "core/views/KtViewsState.h"

#include "core/commands/KtCmdStack.h"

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
