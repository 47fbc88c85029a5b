#pragma once
// The project document and its view as the framework's document template
// makes them: the document holds the project model and opens and saves it
// through the model's own reading and atomic save; the view is the editing
// view in its window inside a project window (the child frame).
#include <memory>

#include <wx/docview.h>
#include <wx/panel.h>
#include <wx/weakref.h>

class CDocView;
class CLumoraEngineDoc;

namespace pictavo {

class CChildFrame;
class CViewHost;

class CLumoraEngineDocument : public wxDocument {
public:
    CLumoraEngineDocument();
    ~CLumoraEngineDocument() override;

    // The project model; never null.
    ::CLumoraEngineDoc* GetModel() const { return m_model.get(); }
    // The editing view of the document's view, or null before it is made.
    ::CDocView* GetEditingView() const;

    bool OnNewDocument() override;
    bool OnCloseDocument() override;
    bool IsModified() const override;
    void Modify(bool modified) override;
    bool DeleteContents() override;

protected:
    bool DoOpenDocument(const wxString& file) override;
    bool DoSaveDocument(const wxString& file) override;

private:
    std::unique_ptr<::CLumoraEngineDoc> m_model;

    wxDECLARE_DYNAMIC_CLASS(CLumoraEngineDocument);
};

class CLumoraEngineView : public wxView {
public:
    CLumoraEngineView();
    ~CLumoraEngineView() override;

    bool OnCreate(wxDocument* doc, long flags) override;
    bool OnClose(bool deleteWindow) override;
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView* sender, wxObject* hint) override;
    void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;

    ::CDocView* GetEditingView() const { return m_docView.get(); }
    CViewHost* GetHost() const { return m_host.get(); }
    // The view's first update, once its project is new or read.
    void InitialUpdate();

private:
    std::unique_ptr<::CDocView> m_docView;
    // Owned by the child frame, which may go first when the program ends.
    wxWeakRef<CViewHost> m_host;

    wxDECLARE_DYNAMIC_CLASS(CLumoraEngineView);
};

} // namespace pictavo
