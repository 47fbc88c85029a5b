#pragma once
// A proposal window: an MDI child of the main window. Its report view and
// editing tabs come with the proposal editor; until then loading a proposal
// says so and the window is not kept.
#include <string>

#include <wx/mdi.h>

namespace proposal {

class CChildFrame : public wxMDIChildFrame {
public:
    CChildFrame(wxMDIParentFrame* parent, bool editing);
    // Keeps the three texts, opens the template and shows the report; false
    // when it cannot (the reason was shown).
    bool LoadProposal(const std::string& templatePath, const std::string& title, const std::string& formula);
    bool IsEditing() const { return m_editing; }

private:
    bool m_editing;
    std::string m_templatePath, m_title, m_formula;
};

} // namespace proposal
