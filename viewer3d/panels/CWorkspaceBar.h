#pragma once
// The workspace bar: a notebook with the "Properties" page (the selected
// object and the scene's light) and the "Objects" page (every scene object
// with a visibility check box). The pages act on the active view's scene
// through a CWorkspaceTarget and keep no object of it: the list holds scene
// numbers, the page takes the selection again at every refresh.
#include <memory>

#include <wx/panel.h>

class wxImageList;
class wxNotebook;

namespace solidor {

class CTabObjects;
class CTabProperties;
class CWorkspaceTarget;

class CWorkspaceBar : public wxPanel {
public:
    CWorkspaceBar(wxWindow* parent, int id, CWorkspaceTarget& target);
    ~CWorkspaceBar() override;

    void RefreshPanel(int lock);
    void FillObjectList();
    // The kit's second document hook: the bar has nothing to change.
    void UpdateDocumentState() {}

    wxNotebook* Tabs() const { return m_tabs; }
    CTabProperties* Properties() const { return m_properties; }
    CTabObjects* Objects() const { return m_objects; }
    // Set while the list is being filled or its selection set: its events are not the user's.
    bool filling = false;

private:
    CWorkspaceTarget& m_target;
    wxNotebook* m_tabs = nullptr;
    CTabProperties* m_properties = nullptr;
    CTabObjects* m_objects = nullptr;
    std::unique_ptr<wxImageList> m_images;
    // The scene the bar was last refreshed for.
    const void* m_shownScene = nullptr;
};

} // namespace solidor
