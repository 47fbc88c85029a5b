#include "core/views/KtDropTarget.h"

#include <wx/dnd.h>
#include <wx/window.h>

#include "core/app/KtApp.h"
#include "core/views/KtDocManager.h"
#include "core/views/KtViewsState.h"

namespace {

// The toolkit's drop target of the window: the desktop hands over the list
// of files only with the drop itself, so the drag is offered as a copy and
// the drop decides by the list what the drag's effect was.
class FileDrop : public wxFileDropTarget {
public:
    explicit FileDrop(KtDropTarget& target) : m_target(target) {}
    wxDragResult OnEnter(wxCoord, wxCoord, wxDragResult) override { return wxDragCopy; }
    wxDragResult OnDragOver(wxCoord, wxCoord, wxDragResult) override { return wxDragCopy; }
    void OnLeave() override { m_target.OnDragLeave(); }
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override
    {
        std::vector<std::string> files;
        for (const wxString& name : names)
            files.push_back(name.utf8_string());
        m_target.OnDragEnter(files);
        return m_target.OnDropEx(files) != 0;
    }

private:
    KtDropTarget& m_target;
};

} // namespace

bool KtDropTarget::Register(wxWindow* window)
{
    m_window = window;
    if (!window)
        return false;
    window->SetDropTarget(new FileDrop(*this));
    return true;
}

unsigned KtDropTarget::OnDragEnter(const std::vector<std::string>& files)
{
    if (files.empty())
        m_effect = kDropEffectNone;
    else if (files.size() > 1)
        m_effect = kDropEffectAll;
    else
        m_effect = KtDocManager::IsDrawingType(files.front()) ? kDropEffectAll : kDropEffectNone;
    return m_effect;
}

unsigned KtDropTarget::OnDropEx(const std::vector<std::string>& files)
{
    if (m_effect != kDropEffectAll) {
        OnDragLeave();
        return 0;
    }
    for (const std::string& file : files) {
        if (KtApp* app = KtGetApp())
            app->OpenDocumentFile(file.c_str());
        else if (KtDocManager* manager = KtViews().docManager)
            manager->OpenDocumentFile(file.c_str());
    }
    OnDragLeave();
    return 1;
}
