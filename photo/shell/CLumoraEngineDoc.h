#pragma once
// The project document and its view as the document template of the project
// windows names them; the project file and the editing view come with their
// own work, so neither reads, writes nor draws anything yet.
#include <wx/docview.h>

namespace pictavo {

class CLumoraEngineDoc : public wxDocument {
public:
    CLumoraEngineDoc() = default;

private:
    wxDECLARE_DYNAMIC_CLASS(CLumoraEngineDoc);
};

class CLumoraEngineView : public wxView {
public:
    CLumoraEngineView() = default;
    void OnDraw(wxDC*) override {}

private:
    wxDECLARE_DYNAMIC_CLASS(CLumoraEngineView);
};

} // namespace pictavo
