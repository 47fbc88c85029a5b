// The window layouts of the planner's own dialogs, read from their XRC
// files compiled into the program; the dialogs' logic lives in their
// classes in planner/app and knows no wx.
#include "planner/dialogswx/LvPlannerDialogLayouts.h"

#include <wx/mstream.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include <memory>
#include <string>

#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/KtDlgWindow.h"
#include "planner/app/LvDlg_Annotate.h"
#include "planner/app/LvKitLayout.h"

extern const unsigned char g_vozuruzCalloutXrc[];
extern const unsigned long g_vozuruzCalloutXrc_size;

namespace {

bool EnsureCalloutTemplates()
{
    static bool loaded = false;
    if (loaded)
        return true;
    wxXmlResource::Get()->InitAllHandlers();
    wxMemoryInputStream in(g_vozuruzCalloutXrc, g_vozuruzCalloutXrc_size);
    auto doc = std::make_unique<wxXmlDocument>();
    if (!doc->Load(in))
        return false;
    loaded = wxXmlResource::Get()->LoadDocument(doc.release(), "vozuruz-callout-dialogs");
    return loaded;
}

bool TemplateLayout(PfWindow* dialog, int id, const char* caption)
{
    wxWindow* w = KtWx(dialog);
    if (!w || !EnsureCalloutTemplates())
        return false;
    wxPanel* panel = wxXmlResource::Get()->LoadPanel(w, std::to_string(id));
    if (!panel)
        return false;
    // The template's caption; a dialog may name itself after its command.
    w->SetLabel(caption);
    w->SetName("Dialog" + std::to_string(id));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(panel, 1, wxEXPAND);
    w->SetSizer(sizer);
    return true;
}

bool AnnotateLayout(PfWindow* dialog)
{
    return TemplateLayout(dialog, LvDlg_AnnotateSymbol::kDialogId, "Annotate");
}

bool AnnotatePolyLayout(PfWindow* dialog)
{
    return TemplateLayout(dialog, LvDlg_AnnotatePoly::kDialogId, "Annotate Poly");
}

bool PlotkeeperLayout(PfWindow* dialog)
{
    return TemplateLayout(dialog, LvDlg_Plotkeeper::kDialogId, "Plotkeeper");
}

} // namespace

void LvInstallPlannerDialogLayouts()
{
    KtDlgRegisterLayout(nullptr, LvDlg_AnnotateSymbol::kDialogId, &AnnotateLayout);
    KtDlgRegisterLayout(nullptr, LvDlg_AnnotatePoly::kDialogId, &AnnotatePolyLayout);
    KtDlgRegisterLayout(nullptr, LvDlg_Plotkeeper::kDialogId, &PlotkeeperLayout);
}
