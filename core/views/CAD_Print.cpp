#include "core/views/CAD_Print.h"

#include "core/util/CAD_Msg.h"
#include "resources/lexifile/LexifileStringIds.h"

int CAD_PrintCommand(int)
{
    // Stands for the printing layer until it lands.
    CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsCantExecuteTheCommandBecause), "Print", "it is not built yet");
    return 0;
}

int CAD_PrintPreviewBegin(PfWindow* mainWindow, KtDwg*)
{
    // Stands for the print preview until the printing layer lands.
    CAD_MsgBox(mainWindow, 0, kMsgErrorBox, int(kIdsCantExecuteTheCommandBecause), "Print Preview", "it is not built yet");
    return 0;
}
