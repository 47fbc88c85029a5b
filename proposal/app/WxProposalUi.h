#pragma once
// The window bridge of the proposal program on wxWidgets: boxes, the status
// pane of the main window, the wait cursor and waiting events.
#include "platform/PfUi.h"

class wxFrame;

namespace proposal {

class WxProposalUi : public PfUi {
public:
    void SetFrame(wxFrame* frame) { m_frame = frame; }
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override;
    bool HasStatusPane() override;
    void SetStatusText(const std::string& text) override;
    void ClearStatusText() override;
    void PumpEvents() override;
    void SetWaitCursor(bool on) override;

private:
    wxFrame* m_frame = nullptr;
    int m_busy = 0;
};

} // namespace proposal
