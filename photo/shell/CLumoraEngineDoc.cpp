#include "photo/shell/CLumoraEngineDoc.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/mdi.h>

#include "photo/commands/GroupCommands.h"
#include "photo/document/CLumoraEngineDoc.h"
#include "photo/shell/CChildFrame.h"
#include "photo/shell/CLumoraEngineApp.h"
#include "photo/shell/CMainFrame.h"
#include "photo/shell/PictavoMenus.h"
#include "photo/shell/CViewHost.h"
#include "photo/view/CDocView.h"
#include "photo/view/tools/CPolyTool.h"
#include "photo/view/tools/CTextTool.h"
#include "resources/pictavo/PictavoStringIds.h"

namespace pictavo {

wxIMPLEMENT_DYNAMIC_CLASS(CLumoraEngineDocument, wxDocument);
wxIMPLEMENT_DYNAMIC_CLASS(CLumoraEngineView, wxView);

namespace {

CLumoraEngineView* FirstView(const wxDocument* document)
{
    return document ? dynamic_cast<CLumoraEngineView*>(document->GetFirstView()) : nullptr;
}

} // namespace

// ---- The document ----------------------------------------------------------------------

CLumoraEngineDocument::CLumoraEngineDocument() : m_model(std::make_unique<::CLumoraEngineDoc>()) {}

// The views go first: each one takes itself off the model it shows.
CLumoraEngineDocument::~CLumoraEngineDocument() = default;

::CDocView* CLumoraEngineDocument::GetEditingView() const
{
    const CLumoraEngineView* view = FirstView(this);
    return view ? view->GetEditingView() : nullptr;
}

bool CLumoraEngineDocument::OnNewDocument()
{
    if (!wxDocument::OnNewDocument())
        return false;
    if (!m_model->OnNewDocument())
        return false;
    // A new project is named as the model names it, not by the framework's count.
    SetTitle(wxString::FromUTF8(m_model->GetTitle()));
    if (CLumoraEngineView* view = FirstView(this))
        view->InitialUpdate();
    return true;
}

bool CLumoraEngineDocument::DoOpenDocument(const wxString& file)
{
    // The model tells the user what was wrong with the file (messages 1469
    // and 1470) and keeps what it held when it refuses it.
    if (!m_model->OnOpenDocument(file.utf8_string()))
        return false;
    if (CLumoraEngineView* view = FirstView(this))
        view->InitialUpdate();
    // A backup does not stay in the recent-file list: the framework adds it
    // once it is open, and the request that follows takes the newest entry off.
    if (wxFileName(file).GetExt().Lower().Contains("vdb"))
        if (wxWindow* main = wxTheApp->GetTopWindow())
            wxQueueEvent(main, new wxCommandEvent(wxEVT_MENU, WxId(kIdRemoveRecentFile)));
    return true;
}

bool CLumoraEngineDocument::DoSaveDocument(const wxString& file)
{
    // The model writes atomically and says itself when the save failed.
    return m_model->OnSaveDocument(file.utf8_string());
}

bool CLumoraEngineDocument::OnCloseDocument()
{
    return wxDocument::OnCloseDocument();
}

bool CLumoraEngineDocument::IsModified() const
{
    return m_model->IsModified();
}

void CLumoraEngineDocument::Modify(bool modified)
{
    m_model->SetModifiedFlag(modified);
    wxDocument::Modify(modified);
}

bool CLumoraEngineDocument::DeleteContents()
{
    m_model->DeleteContents();
    return true;
}

// ---- The view --------------------------------------------------------------------------

CLumoraEngineView::CLumoraEngineView()
{
    // The view's commands, wherever they come from: its menus, its keys.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { if (m_docView) m_docView->OnEditUndo(); }, WxId(kIdEditUndo));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { if (m_docView) m_docView->OnEditRedo(); }, WxId(kIdEditRedo));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { if (m_docView) m_docView->OnEscape(); }, WxId(kIdEscape));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { if (m_docView) m_docView->OnEditProperties(); }, WxId(kIdProperties));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_docView && m_docView->CanEditProperties()); },
         WxId(kIdProperties));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { if (m_docView) m_docView->OnViewFitPage(); }, WxId(kIdViewZoomFit));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_docView != nullptr); }, WxId(kIdViewZoomFit));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { if (m_docView) m_docView->OnModifyBackground(); },
         WxId(kIdModifyBackground));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_docView && m_docView->CanModifyBackground()); },
         WxId(kIdModifyBackground));
    // A tool command chooses the tool and tells it in the status bar; the
    // next clicks draw.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        if (m_docView)
            m_docView->ChooseTool(toolSolidPolygon, kIdsPromptSolidPolygon);
    }, WxId(kIdDrawSolidPolygon));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_docView != nullptr); }, WxId(kIdDrawSolidPolygon));
    // Until the font boxes are there, Draw > Text only chooses the tool.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        if (m_docView)
            m_docView->ChooseTool(toolText, kIdsPromptDrawText);
    }, WxId(kIdDrawText));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_docView != nullptr); }, WxId(kIdDrawText));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { if (m_docView) m_docView->OnGroup(); }, WxId(kIdEditGroup));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_docView && m_docView->CanGroup()); },
         WxId(kIdEditGroup));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { if (m_docView) m_docView->OnUngroup(); }, WxId(kIdEditUngroup));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_docView && m_docView->CanUngroup()); },
         WxId(kIdEditUngroup));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_docView && m_docView->CanEditUndo()); },
         WxId(kIdEditUndo));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_docView && m_docView->CanEditRedo()); },
         WxId(kIdEditRedo));
}

CLumoraEngineView::~CLumoraEngineView()
{
    if (m_host)
        m_host->Detach();
}

bool CLumoraEngineView::OnCreate(wxDocument* doc, long /*flags*/)
{
    auto* document = dynamic_cast<CLumoraEngineDocument*>(doc);
    auto* app = dynamic_cast<wxAppConsole*>(wxTheApp);
    CMainFrame* main = app ? dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()) : nullptr;
    if (!document || !main)
        return false;
    m_docView = std::make_unique<::CDocView>(document->GetModel());
    auto* frame = new CChildFrame(main, doc->GetUserReadableName(), doc, this);
    // The view's window creates the view as it is made.
    m_host = new CViewHost(frame, m_docView.get());
    SetFrame(frame);
    frame->Show(true);
    m_host->SetFocusToView();
    Activate(true);
    return true;
}

void CLumoraEngineView::InitialUpdate()
{
    if (!m_docView)
        return;
    m_docView->OnInitialUpdate();
    if (auto* frame = dynamic_cast<wxMDIChildFrame*>(GetFrame()))
        frame->SetTitle(GetDocument() ? GetDocument()->GetUserReadableName() : wxString());
    if (m_host)
        m_host->RefreshView();
}

bool CLumoraEngineView::OnClose(bool deleteWindow)
{
    if (!wxView::OnClose(deleteWindow))
        return false;
    Activate(false);
    if (m_docView)
        m_docView->CancelTracking();
    // The framework destroys the project window with its view.
    return true;
}

void CLumoraEngineView::OnUpdate(wxView* /*sender*/, wxObject* /*hint*/)
{
    if (m_docView)
        m_docView->OnUpdate(0, nullptr);
}

void CLumoraEngineView::OnActivateView(bool activate, wxView* /*activeView*/, wxView* /*deactiveView*/)
{
    if (m_docView)
        m_docView->OnActivateView(activate);
}

} // namespace pictavo
