/*
 * Builds the "Format Legend" window when the dialog toolkit calls the registered LegendLayout,
 * which parses the embedded template on first use and fits the window to the panel loaded from it.
 */
#include "planner/dialogswx/LvLegendLayout.h"

#include <wx/mstream.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include <memory>
#include <string>

#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/KtDlg.h"
#include "core/dialogs/KtDlgWindow.h"
#include "planner/dialogswx/LvFontCombo.h"
#include "planner/app/LvDlg_Legend.h"

extern const unsigned char g_vozuruzLegendXrc[];
extern const unsigned long g_vozuruzLegendXrc_size;

namespace {

bool EnsureTemplate()
{
    static bool loaded = false;
    if (loaded)
        return true;
    wxXmlResource::Get()->InitAllHandlers();
    LvRegisterFontCombo();
    wxMemoryInputStream in(g_vozuruzLegendXrc, g_vozuruzLegendXrc_size);
    auto doc = std::make_unique<wxXmlDocument>();
    if (!doc->Load(in))
        return false;
    // The resource system takes over the document, hence release(). The flag is set only on
    // success, so after a failed load the next opening of the dialog tries again, while a
    // successful one is never repeated.
    loaded = wxXmlResource::Get()->LoadDocument(doc.release(), "vozuruz-legend-dialog");
    return loaded;
}

bool LegendLayout(PfWindow* dialog)
{
    wxWindow* w = KtWx(dialog);
    if (!w || !EnsureTemplate())
        return false;
    wxPanel* panel = wxXmlResource::Get()->LoadPanel(w, std::to_string(LvDlg_Legend::kDialogId));
    if (!panel)
        return false;
    w->SetLabel("Format Legend");
    w->SetName("Dialog" + std::to_string(LvDlg_Legend::kDialogId));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(panel, 1, wxEXPAND);
    w->SetSizerAndFit(sizer);
    return true;
}

} // namespace

void LvInstallLegendLayout()
{
    KtDlgRegisterLayout(nullptr, LvDlg_Legend::kDialogId, &LegendLayout);
}
