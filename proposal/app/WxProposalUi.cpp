#include "proposal/app/WxProposalUi.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include "proposal/shell/ProposalMenu.h"
#include "resources/proposal/ProposalStringIds.h"

namespace proposal {

PfMessageAnswer WxProposalUi::MessageBox(const PfMessageRequest& request)
{
    long style = 0;
    switch (request.buttons) {
    case PfMessageButtons::Ok: style = wxOK; break;
    case PfMessageButtons::OkCancel: style = wxOK | wxCANCEL; break;
    case PfMessageButtons::YesNo: style = wxYES_NO | wxNO_DEFAULT; break;
    case PfMessageButtons::YesNoCancel: style = wxYES_NO | wxCANCEL; break;
    default: style = wxOK | wxCANCEL; break;
    }
    switch (request.kind) {
    case PfMessageKind::Warning: style |= wxICON_WARNING; break;
    case PfMessageKind::Error: style |= wxICON_ERROR; break;
    case PfMessageKind::Question: style |= wxICON_QUESTION; break;
    case PfMessageKind::Information: style |= wxICON_INFORMATION; break;
    default: break;
    }
    const std::string caption = request.caption.empty() ? LoadProposalString(kIdsMainTitle) : request.caption;
    wxWindow* owner = request.ownerless ? nullptr : m_frame;
    wxMessageDialog box(owner, wxString::FromUTF8(request.text), wxString::FromUTF8(caption), style);
    switch (box.ShowModal()) {
    case wxID_YES: return PfMessageAnswer::Yes;
    case wxID_NO: return PfMessageAnswer::No;
    case wxID_CANCEL: return PfMessageAnswer::Cancel;
    default: return PfMessageAnswer::Ok;
    }
}

bool WxProposalUi::HasStatusPane()
{
    return m_frame && m_frame->GetStatusBar();
}

void WxProposalUi::SetStatusText(const std::string& text)
{
    if (HasStatusPane())
        m_frame->SetStatusText(wxString::FromUTF8(text.substr(0, 127)), 0);
}

void WxProposalUi::ClearStatusText()
{
    if (HasStatusPane())
        m_frame->SetStatusText(wxString::FromUTF8(LoadProposalString(kIdsReady)), 0);
}

void WxProposalUi::PumpEvents()
{
    if (wxTheApp)
        wxTheApp->Yield(true);
}

void WxProposalUi::SetWaitCursor(bool on)
{
    if (on) {
        ++m_busy;
        wxBeginBusyCursor();
    } else if (m_busy > 0) {
        --m_busy;
        wxEndBusyCursor();
    }
}

} // namespace proposal
