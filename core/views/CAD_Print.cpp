/*
 * Forwards printing through a function pointer kept in g_calls, so this code does not depend on
 * the printing layer. Without one, and for the preview, the user gets an error box and the answer
 * is 0.
 */
#include "core/views/CAD_Print.h"

#include "core/util/CAD_Msg.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

KtViewsPrintCalls g_calls;

} // namespace

KtViewsPrintCalls KtViewsSetPrintCalls(const KtViewsPrintCalls& calls)
{
    const KtViewsPrintCalls before = g_calls;
    g_calls = calls;
    return before;
}

int CAD_PrintCommand(int mode)
{
    if (g_calls.printCommand)
        return g_calls.printCommand(mode);
    CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsCantExecuteTheCommandBecause), "Print",
        "no printing is installed in this program");
    return 0;
}

int CAD_PrintPreviewBegin(PfWindow* mainWindow, KtDwg*)
{
    // The print preview is not part of the program yet.
    CAD_MsgBox(mainWindow, 0, kMsgErrorBox, int(kIdsCantExecuteTheCommandBecause), "Print Preview", "it is not built yet");
    return 0;
}
