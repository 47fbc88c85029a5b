/*
 * Makes the MDI child window for one proposal, with its editing mode set at construction.
 */
#include "proposal/app/CChildFrame.h"

#include "proposal/shell/LaterCallees.h"
#include "proposal/shell/ProposalIds.h"

namespace proposal {

CChildFrame::CChildFrame(wxMDIParentFrame* parent, bool editing)
    : wxMDIChildFrame(parent, kResProposalWindow, wxString::FromUTF8("Proposal")), m_editing(editing)
{
}

bool CChildFrame::LoadProposal(const std::string& templatePath, const std::string& title, const std::string& formula)
{
    // Stored before the refusal, so the window holds all three texts even though the caller gets
    // false.
    m_templatePath = templatePath;
    m_title = title;
    m_formula = formula;
    RefuseNotBuilt("Open Proposal");
    return false;
}

} // namespace proposal
