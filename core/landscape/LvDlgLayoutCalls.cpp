/*
 * Forwards the dialogs' requests about layouts and check lists to one shared table of function
 * pointers, which starts out empty, so a request that finds no pointer still gets a defined
 * answer.
 */
#include "core/landscape/LvDlgLayoutCalls.h"

namespace {

LvDlgLayoutCalls g_calls;

} // namespace

LvDlgLayoutCalls LvSetDlgLayoutCalls(const LvDlgLayoutCalls& calls)
{
    const LvDlgLayoutCalls before = g_calls;
    g_calls = calls;
    return before;
}

bool LvGreenhouseSaveLayout(PfWindow* dialog, bool unlinked)
{
    return g_calls.greenhouseSave && g_calls.greenhouseSave(dialog, unlinked);
}

bool LvSymbolMismatchLayout(PfWindow* dialog)
{
    return g_calls.symbolMismatch && g_calls.symbolMismatch(dialog);
}

void LvCheckListSet(PfWindow* dialog, int id, int row, bool checked)
{
    if (g_calls.checkListSet)
        g_calls.checkListSet(dialog, id, row, checked);
}

bool LvCheckListGet(PfWindow* dialog, int id, int row, bool whenAbsent)
{
    // Answering whenAbsent lets a caller pass the state it holds and keep it when no call is
    // installed.
    return g_calls.checkListGet ? g_calls.checkListGet(dialog, id, row, whenAbsent) : whenAbsent;
}
