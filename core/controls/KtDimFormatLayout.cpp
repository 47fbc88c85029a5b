// The layouts of the dimension format sheet's pages, read from their XRC
// file, compiled in.
#include <wx/choice.h>
#include <wx/mstream.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include <memory>
#include <string>

#include "core/controls/CAD_DlgDimFormat.h"
#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/KtDlgWindow.h"

// The XRC text is linked in as a byte array with its length beside it, so the pages need no
// resource file on disk at run time.
extern const unsigned char g_kt2DimFormatXrc[];
extern const unsigned long g_kt2DimFormatXrc_size;

namespace {

constexpr int kPageWidth = 440;

bool ensureResource()
{
    // Set only when the document has loaded. After a failure the next page asked for tries again;
    // after a success the later pages return at once.
    static bool loaded = false;
    if (loaded)
        return true;
    wxXmlResource::Get()->InitAllHandlers();
    wxMemoryInputStream in(g_kt2DimFormatXrc, g_kt2DimFormatXrc_size);
    auto doc = std::make_unique<wxXmlDocument>();
    if (!doc->Load(in))
        return false;
    // LoadDocument takes ownership of the document, hence release(). The name stands where a file
    // name would.
    loaded = wxXmlResource::Get()->LoadDocument(doc.release(), "kt2-dimension-format");
    return loaded;
}

bool pageLayout(PfWindow* page, int id)
{
    wxWindow* w = KtWx(page);
    if (!ensureResource())
        return false;
    // The panels in the XRC are named by the page id in decimal, so the names there and the
    // kDimPage ids must agree.
    wxPanel* panel = wxXmlResource::Get()->LoadPanel(w, std::to_string(id));
    if (!panel)
        return false;
    // A new unit type refills the precisions, as a list's selection change.
    if (auto* units = dynamic_cast<wxChoice*>(panel->FindWindow(kDimUnits)))
        units->Bind(wxEVT_CHOICE, [page](wxCommandEvent& event) {
            // One number carries both parts of the command: the control id in the low 16 bits, the
            // notification code above them.
            KtDlgSend(page, KtDlgMsg::Command, kDimUnits | (kDlgCodeListSelChange << 16), 0);
            event.Skip();
        });
    // Wide enough for the tabs of four pages side by side.
    panel->SetMinSize(wxSize(panel->FromDIP(kPageWidth), -1));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(panel, 1, wxEXPAND);
    // The page owns the sizer from here on.
    w->SetSizer(sizer);
    return true;
}

// A layout function is handed only the page, so each page has its own small function that supplies
// the id.
bool terminators(PfWindow* page) { return pageLayout(page, kDimPageTerminators); }
bool extension(PfWindow* page) { return pageLayout(page, kDimPageExtension); }
bool text(PfWindow* page) { return pageLayout(page, kDimPageText); }
bool tolerance(PfWindow* page) { return pageLayout(page, kDimPageTolerance); }

} // namespace

void KtDimFormatInstallLayouts()
{
    KtDlgRegisterLayout(nullptr, kDimPageTerminators, &terminators);
    KtDlgRegisterLayout(nullptr, kDimPageExtension, &extension);
    KtDlgRegisterLayout(nullptr, kDimPageText, &text);
    KtDlgRegisterLayout(nullptr, kDimPageTolerance, &tolerance);
}
