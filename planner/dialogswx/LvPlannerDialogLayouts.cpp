// The planner's own dialogs laid out from their templates in
// resources/vozuruz (irrigation-dialogs.xrc, defaults-dialog.xrc and
// callout-dialogs.xrc, compiled in), each control's window id its control
// id; the dialogs' logic lives in their classes in planner/app and knows no
// wx.
#include "planner/dialogswx/LvPlannerDialogLayouts.h"

#include <wx/mstream.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include <memory>
#include <string>

#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/KtDlg.h"
#include "core/dialogs/KtDlgWindow.h"
#include "planner/dialogswx/LvFontCombo.h"
#include "planner/app/LvDlg_Annotate.h"
#include "planner/app/LvKitLayout.h"

extern const unsigned char g_vozuruzIrrigationDialogsXrc[];
extern const unsigned long g_vozuruzIrrigationDialogsXrc_size;
extern const unsigned char g_vozuruzDefaultsDialogXrc[];
extern const unsigned long g_vozuruzDefaultsDialogXrc_size;
extern const unsigned char g_vozuruzCalloutXrc[];
extern const unsigned long g_vozuruzCalloutXrc_size;

namespace {

bool EnsureTemplates()
{
    // Set only once all three templates are in. After a failure it stays false, and the next
    // dialog to open starts again from the first template.
    static bool loaded = false;
    if (loaded)
        return true;
    wxXmlResource::Get()->InitAllHandlers();
    LvRegisterFontCombo();
    const auto load = [](const unsigned char* bytes, unsigned long size, const char* name) {
        wxMemoryInputStream in(bytes, size);
        auto doc = std::make_unique<wxXmlDocument>();
        // If parsing fails, the unique_ptr frees the document; otherwise release() hands it to the
        // resource system, which owns it from then on.
        return doc->Load(in) && wxXmlResource::Get()->LoadDocument(doc.release(), name);
    };
    loaded = load(g_vozuruzIrrigationDialogsXrc, g_vozuruzIrrigationDialogsXrc_size, "vozuruz-irrigation-dialogs")
        && load(g_vozuruzDefaultsDialogXrc, g_vozuruzDefaultsDialogXrc_size, "vozuruz-defaults-dialog")
        && load(g_vozuruzCalloutXrc, g_vozuruzCalloutXrc_size, "vozuruz-callout-dialogs");
    return loaded;
}

// The edit and drop-down commands the toolkit does not pass on by itself.
void ForwardChanges(wxWindow* dialog)
{
    // Text events travel up from child windows, so this one handler on the dialog hears its edits
    // and drop-downs. The captured pointer stays good because the handler belongs to that same
    // window.
    dialog->Bind(wxEVT_TEXT, [dialog](wxCommandEvent& event) {
        // The control id goes in the low 16 bits and the notification code above them. The mask
        // matters for negative ids: -1 becomes 0xFFFF instead of overwriting the code with ones.
        KtDlgSend(KtPf(dialog), KtDlgMsg::Command, (event.GetId() & 0xFFFF) | (kDlgCodeEditChange << 16),
            reinterpret_cast<intptr_t>(event.GetEventObject()));
        // Skip lets other handlers of the same event still run.
        event.Skip();
    });
}

// The template's panel in the dialog under caption; forward passes the
// edits' changes on to the dialog's logic.
bool LoadTemplate(PfWindow* dialog, int id, const char* caption, bool forward)
{
    wxWindow* w = KtWx(dialog);
    if (!w || !EnsureTemplates())
        return false;
    // The panel is looked up by its decimal id, so dialog 203 needs a panel named "203" in one of
    // the templates.
    wxPanel* panel = wxXmlResource::Get()->LoadPanel(w, std::to_string(id));
    if (!panel)
        return false;
    w->SetLabel(caption);
    w->SetName("Dialog" + std::to_string(id));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(panel, 1, wxEXPAND);
    // SetSizer leaves the window's size alone; the panel stretches to whatever size the window
    // has.
    w->SetSizer(sizer);
    // Bound after the panel is built, so text set while LoadPanel creates the controls is not
    // reported as a change.
    if (forward)
        ForwardChanges(w);
    return true;
}

bool LayoutIrrigationLayout(PfWindow* dialog)
{
    return LoadTemplate(dialog, 203, "Layout Irrigation", true);
}

bool CreateSprinklerLayout(PfWindow* dialog)
{
    return LoadTemplate(dialog, 204, "Create Sprinkler", true);
}

bool DefaultsLayout(PfWindow* dialog)
{
    return LoadTemplate(dialog, 120, "Defaults", true);
}

bool AnnotateLayout(PfWindow* dialog)
{
    // With forwarding off, typing in this dialog's edits sends no change command from here.
    return LoadTemplate(dialog, LvDlg_AnnotateSymbol::kDialogId, "Annotate", false);
}

bool AnnotatePolyLayout(PfWindow* dialog)
{
    return LoadTemplate(dialog, LvDlg_AnnotatePoly::kDialogId, "Annotate Poly", false);
}

bool PlotkeeperLayout(PfWindow* dialog)
{
    return LoadTemplate(dialog, LvDlg_Plotkeeper::kDialogId, "Plotkeeper", false);
}

} // namespace

void LvInstallPlannerDialogLayouts()
{
    // Each id must equal the one its layout function passes to LoadTemplate, otherwise the dialog
    // would come up with another dialog's panel.
    KtDlgRegisterLayout(nullptr, 120, &DefaultsLayout);
    KtDlgRegisterLayout(nullptr, 203, &LayoutIrrigationLayout);
    KtDlgRegisterLayout(nullptr, 204, &CreateSprinklerLayout);
    KtDlgRegisterLayout(nullptr, LvDlg_AnnotateSymbol::kDialogId, &AnnotateLayout);
    KtDlgRegisterLayout(nullptr, LvDlg_AnnotatePoly::kDialogId, &AnnotatePolyLayout);
    KtDlgRegisterLayout(nullptr, LvDlg_Plotkeeper::kDialogId, &PlotkeeperLayout);
}
