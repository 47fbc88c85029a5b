// Status texts of the drawing program.
#include "core/views/CAD_Dge.h"

#include "core/views/KtMDIFrame.h"
#include "core/views/KtViewsState.h"
#include "platform/PfUi.h"

void CAD_DgeSetStatus(const std::string& text, int /*mode*/)
{
    // The main frame's status bar has one pane, so the simple mode is the
    // bar itself; without the frame the window bridge's status pane.
    if (KtMDIFrame* frame = KtViews().mainFrame; frame && frame->GetStatusBar()) {
        frame->SetStatus(text);
        return;
    }
    PfGetUi().SetStatusText(text);
}
