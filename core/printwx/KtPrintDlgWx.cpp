/*
 * Runs the modal print dialog and writes the chosen printer, its device mode and the copies into
 * the caller's request. The window makes its controls under fixed ids and fills the printer list
 * itself. The drawing's choices belong to a KtPrintHook, which is given this window and reaches
 * the controls by id through the KtPrintDlgWindow methods. Choice, check box and Preview events go
 * back to the hook as command ids. The request is held by reference and changed in place, so it
 * must outlive the dialog. KtPrintWxInstall registers KtPrintDlgRun as the way to open it.
 */
#include "core/printwx/KtPrintDlgWx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <strings.h>

#include "core/app/KtApp.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/print/KtPrinter.h"
#include "core/print/KtPrinterDevice.h"
#include "core/printwx/KtScalesPageLayout.h"

namespace {

constexpr int kPortLine = 1139 + 1000; // the line naming where the printer prints
constexpr int kRangeAll = 1056;
constexpr int kRangeSelection = 1057;
constexpr int kRangePages = 1058;
constexpr int kRangeFrom = 1089;
constexpr int kRangeTo = 1090;

// FromUTF8 gives an empty string for bytes that are not valid UTF-8. Printers are looked up by the
// text shown in the list, so a device name has to survive this conversion and the one back.
wxString Utf8(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

// The DEVNAMES block of a printer, as the printer record writes it.
std::vector<uint8_t> DevNamesOf(const KtPrinterDevice& device)
{
    KtPrinter record;
    record.driver = device.Driver();
    record.device = device.Name();
    record.port = device.Port();
    return record.GetDevNames();
}

// Takes only the device name out of a block; KtPrinter does both the writing and the reading, so
// the block's format stays in one place.
std::string DeviceOf(const std::vector<uint8_t>& devNames)
{
    KtPrinter record;
    record.SetDevNames(devNames);
    return record.device;
}

} // namespace

// The order matters: the hook finds controls by id, so Layout37 must have made them before
// InitDialog runs. The drawing is dereferenced here without a test; KtPrintDlgRun turns a request
// without one away first.
KtPrintDlgWx::KtPrintDlgWx(wxWindow* parent, KtPrintDlgRequest& request)
    : wxDialog(parent, wxID_ANY, "Print", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      m_request(request)
{
    Layout37();
    FillPrinters();
    m_hook = std::make_unique<KtPrintHook>(*request.drawing, *this, request.startedToPrint);
    m_hook->InitDialog(request.afterPreview);
    Bind(wxEVT_CHOICE, &KtPrintDlgWx::OnPrinter, this, kPrintDlgPrinter);
    Bind(wxEVT_CHOICE, &KtPrintDlgWx::OnChoice, this, kPrintDlgSizing);
    Bind(wxEVT_CHOICE, &KtPrintDlgWx::OnChoice, this, kPrintDlgView);
    Bind(wxEVT_CHECKBOX, &KtPrintDlgWx::OnCheck, this, kPrintDlgUseMarquee);
    Bind(wxEVT_BUTTON, &KtPrintDlgWx::OnPreview, this, kPrintDlgPreview);
    Bind(wxEVT_BUTTON, &KtPrintDlgWx::OnOk, this, wxID_OK);
    // Comes after the printers and the hook's choices are filled in, so that the smallest size is
    // measured from the finished contents.
    GetSizer()->SetSizeHints(this);
    CentreOnParent();
}

KtPrintDlgWx::~KtPrintDlgWx() = default;

// Only makes and places the controls; their contents come from FillPrinters and the hook. The ids
// are the contract with the hook, which has no other way to name a control. The parent window owns
// the controls, and SetSizer hands it the tree of sizers.
void KtPrintDlgWx::Layout37()
{
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* printerBox = new wxStaticBoxSizer(wxVERTICAL, this, "Printer");
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(new wxStaticText(this, wxID_ANY, "&Name:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_printer = new wxChoice(this, kPrintDlgPrinter, wxDefaultPosition, wxSize(300, -1));
    nameRow->Add(m_printer, 1, wxEXPAND);
    printerBox->Add(nameRow, 0, wxEXPAND | wxALL, 4);
    printerBox->Add(new wxStaticText(this, kPortLine, ""), 0, wxALL, 4);
    top->Add(printerBox, 0, wxEXPAND | wxALL, 8);

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    auto* range = new wxStaticBoxSizer(wxVERTICAL, this, "Print range");
    // wxRB_GROUP opens the group that the next two radio buttons join, so one of the three is on
    // at a time. A radio button put in between with the same flag would split it.
    range->Add(new wxRadioButton(this, kRangeAll, "&All", wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0, wxALL, 2);
    range->Add(new wxRadioButton(this, kRangeSelection, "&Selection"), 0, wxALL, 2);
    auto* pages = new wxBoxSizer(wxHORIZONTAL);
    pages->Add(new wxRadioButton(this, kRangePages, "&Pages from:"), 0, wxALIGN_CENTER_VERTICAL);
    pages->Add(new wxTextCtrl(this, kRangeFrom, "", wxDefaultPosition, wxSize(40, -1)), 0, wxLEFT, 4);
    pages->Add(new wxStaticText(this, wxID_ANY, "to:"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    pages->Add(new wxTextCtrl(this, kRangeTo, "", wxDefaultPosition, wxSize(40, -1)), 0, wxLEFT, 4);
    range->Add(pages, 0, wxALL, 2);
    middle->Add(range, 1, wxEXPAND | wxRIGHT, 8);
    auto* copiesBox = new wxStaticBoxSizer(wxVERTICAL, this, "Copies");
    auto* copiesRow = new wxBoxSizer(wxHORIZONTAL);
    copiesRow->Add(new wxStaticText(this, wxID_ANY, "Number of &copies:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_copies = new wxSpinCtrl(this, kPrintDlgCopies, "1", wxDefaultPosition, wxSize(80, -1), wxSP_ARROW_KEYS, 1, 999, 1);
    copiesRow->Add(m_copies, 0);
    copiesBox->Add(copiesRow, 0, wxALL, 4);
    middle->Add(copiesBox, 1, wxEXPAND);
    top->Add(middle, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* drawingBox = new wxStaticBoxSizer(wxVERTICAL, this, "Drawing");
    // Two columns with gaps of 4 down and 8 across; column 1, the one with the choices, takes the
    // spare width.
    auto* grid = new wxFlexGridSizer(2, 4, 8);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "Vie&w to Print:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxChoice(this, kPrintDlgView, wxDefaultPosition, wxSize(220, -1)), 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Sizing &Method:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxChoice(this, kPrintDlgSizing, wxDefaultPosition, wxSize(220, -1)), 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "&Hairline Width:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxChoice(this, kPrintDlgHairline, wxDefaultPosition, wxSize(220, -1)), 1, wxEXPAND);
    drawingBox->Add(grid, 0, wxEXPAND | wxALL, 4);
    auto* checks = new wxBoxSizer(wxHORIZONTAL);
    checks->Add(new wxCheckBox(this, kPrintDlgUseMarquee, "Use Mar&quee"), 0, wxRIGHT, 12);
    checks->Add(new wxCheckBox(this, kPrintDlgGrid, "Print &Grid"), 0, wxRIGHT, 12);
    checks->Add(new wxCheckBox(this, kPrintDlgAllBlack, "Print All &Black"), 0);
    drawingBox->Add(checks, 0, wxALL, 4);
    drawingBox->Add(new wxStaticText(this, kPrintDlgTilingInfo, "", wxDefaultPosition, wxSize(320, -1)), 0, wxALL, 4);
    drawingBox->Add(new wxStaticText(this, kPrintDlgScaleInfo, "", wxDefaultPosition, wxSize(320, -1)), 0, wxALL, 4);
    top->Add(drawingBox, 0, wxEXPAND | wxALL, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kPrintDlgPreview, "Pre&view"), 0, wxRIGHT, 24);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    // Return prints, as the dialog opens on the printer and settings to use.
    ok->SetFocus();
    buttons->Add(ok, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
    SetSizer(top);
}

// Selects the printer named in the request, ignoring case. With a list of "Print to PDF" and
// "Office Laser", a request for "office laser" gives selection 1; a name that matches nothing
// leaves 0, the first printer.
void KtPrintDlgWx::FillPrinters()
{
    const std::string chosen = DeviceOf(m_request.devNames);
    int selection = 0;
    int index = 0;
    for (const auto& device : KtPrinterDevices::All()) {
        m_printer->Append(Utf8(device->Name()));
        if (strcasecmp(device->Name().c_str(), chosen.c_str()) == 0)
            selection = index;
        ++index;
    }
    // An empty list has no item 0 to select.
    if (index > 0)
        m_printer->SetSelection(selection);
    // A count of zero or less in the device mode is passed over, and the field keeps its starting
    // 1.
    if (m_request.devMode && m_request.devMode->copies > 0)
        m_copies->SetValue(m_request.devMode->copies);
    ShowPort();
}

void KtPrintDlgWx::ShowPort()
{
    // The list holds only names, so the device is looked up again by the text shown. When none is
    // found the line is emptied, so that it does not keep the port of an earlier printer.
    const auto device = KtPrinterDevices::Find(m_printer->GetStringSelection().utf8_string());
    if (auto* line = FindWindow(kPortLine))
        line->SetLabel(device ? Utf8("Where: " + device->Port()) : wxString());
}

void KtPrintDlgWx::OnPrinter(wxCommandEvent&)
{
    const auto device = KtPrinterDevices::Find(m_printer->GetStringSelection().utf8_string());
    if (!device)
        return;
    m_request.devNames = DevNamesOf(*device);
    // A device mode belongs to one printer. If the names agree it is kept with its paper and
    // orientation; otherwise a fresh one is made from the new printer's defaults. A new object is
    // made instead of overwriting the old one, which others may share.
    if (!m_request.devMode || strcasecmp(m_request.devMode->deviceName.c_str(), device->Name().c_str()) != 0) {
        auto mode = std::make_shared<KtDevMode>();
        // A printer that cannot give its defaults leaves the request with no device mode, so users
        // of devMode must test it for null.
        m_request.devMode = device->DefaultDevMode(*mode) ? mode : nullptr;
    }
    ShowPort();
}

// Passes the control's id on, and the hook reads the new state back through this window. Only
// sizing and view are bound to this; a change of hairline width sends nothing.
void KtPrintDlgWx::OnChoice(wxCommandEvent& event) { m_hook->Command(event.GetId()); }

void KtPrintDlgWx::OnCheck(wxCommandEvent& event) { m_hook->Command(event.GetId()); }

void KtPrintDlgWx::OnPreview(wxCommandEvent&)
{
    // Preview ends the dialog as OK does; the preview comes after it.
    if (m_hook->Command(kPrintDlgPreview)) {
        // The event is only there to fit OnOk's signature; it is called directly and not sent
        // through the event queue. A false answer from the hook keeps the dialog open.
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        OnOk(ok);
    }
}

void KtPrintDlgWx::OnOk(wxCommandEvent&)
{
    // The hook goes first, while the controls still hold what was entered. EndModal comes last,
    // once the request is complete.
    m_hook->Ok();
    // The printer shown is the one printed to.
    if (const auto device = KtPrinterDevices::Find(m_printer->GetStringSelection().utf8_string())) {
        m_request.devNames = DevNamesOf(*device);
        if (!m_request.devMode || strcasecmp(m_request.devMode->deviceName.c_str(), device->Name().c_str()) != 0) {
            auto mode = std::make_shared<KtDevMode>();
            m_request.devMode = device->DefaultDevMode(*mode) ? mode : nullptr;
        }
    }
    // Set after the device mode may have been replaced above; earlier, the count would be lost
    // with the old mode. Without a device mode the count is not stored.
    if (m_request.devMode)
        m_request.devMode->Set(kDmCopies, m_copies->GetValue());
    EndModal(wxID_OK);
}

// Null both for an id that is not in the window and for a control of another kind; the Combo
// methods rely on this to do nothing then.
wxChoice* KtPrintDlgWx::Choice(int id) { return dynamic_cast<wxChoice*>(FindWindow(id)); }

bool KtPrintDlgWx::HasControl(int id) { return FindWindow(id) != nullptr; }

void KtPrintDlgWx::Enable(int id, bool on)
{
    if (wxWindow* w = FindWindow(id))
        w->Enable(on);
}

bool KtPrintDlgWx::GetCheck(int id)
{
    auto* box = dynamic_cast<wxCheckBox*>(FindWindow(id));
    return box && box->GetValue();
}

void KtPrintDlgWx::SetCheck(int id, bool on)
{
    if (auto* box = dynamic_cast<wxCheckBox*>(FindWindow(id)))
        box->SetValue(on);
}

void KtPrintDlgWx::SetText(int id, const std::string& text)
{
    if (wxWindow* w = FindWindow(id))
        w->SetLabel(Utf8(text));
}

// wxChoice items carry no data here: m_data keeps one value for each item, at the same index. The
// methods that add, remove or clear items must change both together.
void KtPrintDlgWx::ComboClear(int id)
{
    if (wxChoice* c = Choice(id))
        c->Clear();
    m_data[id].clear();
}

// The choices are made without sorting, so Append puts the item last, where push_back puts its
// value. For an unknown id neither is touched.
void KtPrintDlgWx::ComboAdd(int id, const std::string& text, intptr_t data)
{
    if (wxChoice* c = Choice(id)) {
        c->Append(Utf8(text));
        m_data[id].push_back(data);
    }
}

int KtPrintDlgWx::ComboCount(int id)
{
    wxChoice* c = Choice(id);
    return c ? int(c->GetCount()) : 0;
}

intptr_t KtPrintDlgWx::ComboData(int id, int index)
{
    const auto& data = m_data[id];
    // An index out of range, such as the -1 of an empty selection, gives kPrintDlgNoData, so
    // callers can pass ComboSelection's answer straight in.
    return index >= 0 && size_t(index) < data.size() ? data[size_t(index)] : kPrintDlgNoData;
}

void KtPrintDlgWx::ComboRemove(int id, int index)
{
    wxChoice* c = Choice(id);
    auto& data = m_data[id];
    // Checked before either list changes. Removing index 1 from values 10, 20, 30 leaves 10, 30,
    // and the item that was third is now index 1 in both.
    if (!c || index < 0 || size_t(index) >= data.size())
        return;
    c->Delete(unsigned(index));
    data.erase(data.begin() + index);
}

int KtPrintDlgWx::ComboSelection(int id)
{
    wxChoice* c = Choice(id);
    return c ? c->GetSelection() : -1;
}

// wxChoice sends no event for a selection set by code, so the hook can call this without getting a
// command back.
void KtPrintDlgWx::ComboSelect(int id, int index)
{
    if (wxChoice* c = Choice(id))
        c->SetSelection(index);
}

int KtPrintDlgRun(KtPrintDlgRequest& request)
{
    // A request without a drawing answers 0, the same as Cancel, and no window is made.
    if (!request.drawing)
        return 0;
    KtPrintDlgWx dialog(KtWx(request.owner), request);
    return dialog.ShowModal() == wxID_OK ? 1 : 0;
}

void KtPrintWxInstall()
{
    KtPrintCommandInstall();
    KtPrintSetDlgRunner(&KtPrintDlgRun);
    KtScalesPageInstallLayout();
}
