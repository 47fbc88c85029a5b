/*
 * Answers the views' requests by forwarding them to the application object and its main frame.
 * Preferences reach the views two ways: TakeOptions copies cached values into shared options, so
 * it must run again after they change, while ReadPreferences asks the application on every call.
 * Pane refreshes are deferred and merged, and requests for the main frame do nothing or give a
 * zero size while there is none.
 */
#include "photo/shell/CViewServices.h"

#include <wx/gdicmn.h>
#include <wx/app.h>
#include <wx/statusbr.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "photo/shell/CBackgroundDlg.h"
#include "photo/shell/CLumoraEngineApp.h"
#include "photo/shell/CMainFrame.h"
#include "util/dialogs/CHvUIDlgProjectTimer.h"

namespace pictavo {

void CViewServices::TakeOptions()
{
    const CachedPreferences& c = m_app.m_cached;
    m_options.render.hqBackground = c.HQBackground;
    m_options.render.hqObject = c.HQObject;
    m_options.render.draftMode = c.DraftMode;
    m_options.render.showOrnament = c.ShowOrnament;
    m_options.render.aliasObject = c.AliasObject;
    m_options.render.depthShadow = c.DepthShadow;
    m_options.singleImage = c.ImageArray;
    m_options.orderGroundcover = c.OrderGroundcover;
    m_options.noPlacementOutline = c.DisableOutline;
    m_options.sizeImport = c.SizeImport;
    m_options.startupMode = m_app.m_nStartMode;
    // Zero or a negative size leaves the option at the value it already had.
    if (m_app.m_nMaxTextureSize > 0)
        m_options.maxTextureSize = m_app.m_nMaxTextureSize;
    m_options.shadowPoint.x = m_app.m_ptShadow.x;
    m_options.shadowPoint.y = m_app.m_ptShadow.y;
}

CUndoManager* CViewServices::GetUndoManager()
{
    return m_app.m_pUndoManager;
}

CLumoraViewPreferences CViewServices::ReadPreferences()
{
    CLumoraViewPreferences p;
    p.brushColor = m_app.ReadBrushColor();
    p.fillColor = m_app.ReadFillColor();
    p.fontColor = m_app.ReadFontColor();
    p.defaultProjectDimension = m_app.ReadDefaultProjectDimension();
    p.autoScale = m_app.ReadAutoScale();
    p.brushSize = m_app.ReadBrushSize();
    return p;
}

void CViewServices::RefreshPanes(int flag)
{
    // A view asks while it is being made, activated or destroyed, when the
    // active project window may not name it yet or still names it: the
    // panes follow once the events in hand are done, as often as asked.
    if (!m_app.GetMainFrame())
        return;
    // Requests made before the deferred call runs merge into one, and a single zero flag widens it
    // to all panes. Flags 1, 0, 1 end in one RefreshPanes(false); 1, 1 end in one
    // RefreshPanes(true).
    const bool wasPending = m_refreshPending;
    m_refreshPending = true;
    // flag set: the workspace pane alone.
    if (!flag)
        m_refreshAll = true;
    if (wasPending)
        return;
    // The call captures this, so the object has to outlive it. Both flags are cleared before the
    // panes refresh, so a request raised by that refresh queues a new call instead of being lost.
    m_app.CallAfter([this] {
        const bool all = m_refreshAll;
        m_refreshPending = false;
        m_refreshAll = false;
        m_app.RefreshPanes(!all);
    });
}

bool CViewServices::IsCategoryShown(const std::string& category)
{
    return m_app.IsLayerVisible(category);
}

void CViewServices::SetStatusText(const std::string& text)
{
    CMainFrame* frame = m_app.GetMainFrame();
    if (!frame || !frame->GetStatusBar())
        return;
    frame->SetStatusText(wxString::FromUTF8(text), 0);
    // Update paints the status bar at once, so the text shows even while the caller keeps the
    // event loop busy.
    frame->GetStatusBar()->Update();
}

void CViewServices::BeginAutoSaveProgress()
{
    if (CMainFrame* frame = m_app.GetMainFrame())
        frame->BeginAutoSaveProgress();
}

void CViewServices::EndAutoSaveProgress()
{
    if (CMainFrame* frame = m_app.GetMainFrame())
        frame->EndAutoSaveProgress();
}

void CViewServices::SetBarText(CLumoraBarControl control, const std::string& text)
{
    m_barTexts[control] = text;
}

std::string CViewServices::GetBarText(CLumoraBarControl control)
{
    // find is used because operator[] would add an empty entry for a control whose text was never
    // set; such a control reads as an empty string.
    const auto found = m_barTexts.find(control);
    return found == m_barTexts.end() ? std::string() : found->second;
}

void CViewServices::PostCommand(::CDocView* /*view*/, int /*commandId*/)
{
}

tagSIZE CViewServices::MainFrameClientSize()
{
    CMainFrame* frame = m_app.GetMainFrame();
    if (!frame)
        return tagSIZE{0, 0};
    const wxSize size = frame->GetClientSize();
    return tagSIZE{size.GetWidth(), size.GetHeight()};
}

tagSIZE CViewServices::ScreenClientSize()
{
    // The client display rectangle leaves out areas the desktop reserves, such as a taskbar.
    const wxRect area = wxGetClientDisplayRect();
    return tagSIZE{area.GetWidth(), area.GetHeight()};
}

void CViewServices::ShowBackgroundDialog(::CDocView* view)
{
    CBackgroundDlg dialog(view, m_app.GetMainFrame());
    dialog.DoModal();
}

namespace {

// The shared project timer window as the views use it.
class ProjectTimerWindow : public CProjectTimerWindow {
public:
    void Execute(int* seconds) override
    {
        // The active window becomes the parent; with none active, the application's top window
        // takes its place.
        wxWindow* over = wxGetActiveWindow();
        // Made hidden: the view shows it once its project asks.
        m_timer.execute(seconds, over ? over : wxTheApp->GetTopWindow(), false);
    }
    void SetTitle(const std::string& title) override
    {
        if (wxDialog* window = m_timer.GetThisWindow())
            window->SetTitle(wxString::FromUTF8(title.c_str()));
    }
    void Show(bool show) override
    {
        if (wxDialog* window = m_timer.Window())
            window->Show(show);
    }
    void Reset(int seconds) override { m_timer.reset(seconds); }
    void Destroy() override { m_timer.destroy(); }

private:
    CHvUIDlgProjectTimer m_timer;
};

} // namespace

// Each call makes a separate timer, which the caller owns.
std::unique_ptr<CProjectTimerWindow> CViewServices::CreateProjectTimer()
{
    return std::make_unique<ProjectTimerWindow>();
}

} // namespace pictavo
