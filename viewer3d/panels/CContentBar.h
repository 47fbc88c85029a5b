#pragma once
// The catalogue browser ("Content Explorer"): seven pages of catalogue
// pictures in a notebook, enabled while a 3D project is open.
#include <array>
#include <memory>

#include <wx/panel.h>

class wxBookCtrlEvent;
class wxImageList;
class wxNotebook;

namespace solidor {

class CContentView;

class CContentBar : public wxPanel {
public:
    explicit CContentBar(wxWindow* parent, int id = wxID_ANY);
    ~CContentBar() override;

    // The window the main frame docks.
    wxWindow* Window() { return this; }
    // Nothing to refresh: the pages fill themselves on request.
    void RefreshPanel() {}
    // Enables the tabs and pages by whether the active view has a document.
    void UpdateDocumentState();

    CContentView* Page(int kind) const;
    wxNotebook* Tabs() const { return m_tabs; }

private:
    void OnPageChanged(wxBookCtrlEvent& event);
    bool HasDocument() const;

    wxNotebook* m_tabs = nullptr;
    std::unique_ptr<wxImageList> m_tabImages;
    std::array<CContentView*, 7> m_pages{};
};

} // namespace solidor
