// Status texts of the drawing program.
#include "core/views/CAD_Dge.h"

#include "core/views/KtMDIFrame.h"
#include "core/views/KtViewsState.h"
#include "platform/PfUi.h"

void CAD_DgeSetStatus(const std::string& text, int /*mode*/)
{
    // The message pane is the first pane of the main frame's status bar;
    // without the frame the window bridge's status pane.
    if (KtMDIFrame* frame = KtViews().mainFrame; frame && frame->GetStatusBar()) {
        frame->SetStatus(text);
        return;
    }
    PfGetUi().SetStatusText(text);
}
