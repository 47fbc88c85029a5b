#include "util/dialogs/CHvCustomerDialogs.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "util/customers/CDlgChooseCustomer.h"
#include "util/customers/CDlgCustomerData.h"
#include "util/shared/CHvUtilString.h"

namespace {

wxString U(const std::string& text)
{
    return wxString::FromUTF8(text);
}

std::string S(const wxString& text)
{
    return std::string(text.utf8_str());
}

wxWindow* toolkitWindow(PfWindow* window)
{
    return reinterpret_cast<wxWindow*>(window);
}

PfWindow* bridgeWindow(wxWindow* window)
{
    return reinterpret_cast<PfWindow*>(window);
}

constexpr int kCellWidth = 35;
constexpr int kCellHeight = 23;

} // namespace

const wxBitmap& HvUILetterStrip()
{
    static const wxBitmap strip = [] {
        wxBitmap bitmap(2 * kCellWidth, 27 * kCellHeight, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(236, 233, 216)));
        dc.Clear();
        wxFont font(wxFontInfo(9).FaceName("Liberation Sans"));
        for (int row = 0; row < 27; ++row) {
            const wxString letter = row == 0 ? wxString("0") : wxString(wxUniChar('A' + row - 1));
            for (int current = 0; current < 2; ++current) {
                const wxRect cell(current * kCellWidth, row * kCellHeight, kCellWidth, kCellHeight);
                dc.SetPen(wxPen(wxColour(128, 128, 128)));
                dc.SetBrush(current ? wxBrush(wxColour(255, 255, 255)) : wxBrush(wxColour(214, 219, 233)));
                dc.DrawRoundedRectangle(cell.Deflate(1, 1), 3);
                font.SetWeight(current ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
                dc.SetFont(font);
                dc.SetTextForeground(current ? wxColour(0, 0, 160) : wxColour(40, 40, 40));
                const wxSize extent = dc.GetTextExtent(letter);
                dc.DrawText(letter, cell.x + (cell.width - extent.x) / 2, cell.y + (cell.height - extent.y) / 2);
            }
        }
        dc.SelectObject(wxNullBitmap);
        return bitmap;
    }();
    return strip;
}

// ---- Editor ---------------------------------------------------------------------

CHvCustomerEditorWindow::CHvCustomerEditorWindow(wxWindow* parent, CDlgCustomerData& data)
    : wxDialog(parent, CDlgCustomerData::IDD, U(data.Caption()), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      m_data(data)
{
    m_data.m_window = bridgeWindow(this);
    using D = CDlgCustomerData;
    auto* outer = new wxBoxSizer(wxVERTICAL);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto group = [&](const char* title) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, title);
        auto* grid = new wxFlexGridSizer(2, wxSize(6, 4));
        grid->AddGrowableCol(1);
        box->Add(grid, 1, wxEXPAND | wxALL, 4);
        columns->Add(box, 1, wxEXPAND | wxALL, 4);
        return grid;
    };
    auto limitOf = [](int id) {
        for (const D::TextField& f : D::TextFields())
            if (f.control == id)
                return f.limit;
        return size_t(0);
    };
    auto edit = [&](wxFlexGridSizer* grid, const char* label, int id, long style = 0) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        std::string value;
        for (const D::TextField& f : D::TextFields())
            if (f.control == id)
                value = m_data.*f.member;
        auto* text = new wxTextCtrl(this, id, U(value), wxDefaultPosition,
                                    style ? wxSize(220, 70) : wxSize(220, -1), style);
        // GTK limits only one-line edits; the comments are cut to their
        // limit when OK takes them.
        if (!(style & wxTE_MULTILINE))
            text->SetMaxLength(static_cast<unsigned long>(limitOf(id)));
        grid->Add(text, 1, wxEXPAND);
    };
    wxFlexGridSizer* customer = group("Customer Information");
    edit(customer, "Customer Number:", D::kIdcCustomerNumber);
    edit(customer, "First Name:", D::kIdcFirstName);
    edit(customer, "Middle Name:", D::kIdcMiddleName);
    edit(customer, "Last Name:", D::kIdcLastName);
    edit(customer, "Address 1:", D::kIdcAddress1);
    edit(customer, "Address 2:", D::kIdcAddress2);
    edit(customer, "City:", D::kIdcCity);
    customer->Add(new wxStaticText(this, wxID_ANY, "State/Province:"), 0, wxALIGN_CENTER_VERTICAL);
    wxArrayString states;
    for (const std::string& s : D::States())
        states.Add(U(s));
    auto* state = new wxComboBox(this, D::kIdcState, wxEmptyString, wxDefaultPosition, wxDefaultSize, states,
                                 wxCB_DROPDOWN | wxCB_SORT);
    state->SetValue(U(m_data.m_strStateOrProvince));
    state->SetMaxLength(static_cast<unsigned long>(limitOf(D::kIdcState)));
    customer->Add(state, 1, wxEXPAND);
    edit(customer, "Zip/Postal Code:", D::kIdcZip);
    customer->Add(new wxStaticText(this, wxID_ANY, "Country:"), 0, wxALIGN_CENTER_VERTICAL);
    wxArrayString countries;
    for (const std::string& c : D::Countries())
        countries.Add(U(c));
    auto* country = new wxComboBox(this, D::kIdcCountry, wxEmptyString, wxDefaultPosition, wxDefaultSize, countries,
                                   wxCB_DROPDOWN | wxCB_SORT);
    const int match = D::MatchCountry(m_data.m_strCountry);
    if (match >= 0)
        country->SetStringSelection(countries[static_cast<size_t>(match)]);
    else
        country->SetValue(U(m_data.m_strCountry));
    customer->Add(country, 1, wxEXPAND);

    wxFlexGridSizer* business = group("Business Information");
    edit(business, "Company:", D::kIdcCompany);
    edit(business, "Phone:", D::kIdcPhone);
    edit(business, "Cell Phone:", D::kIdcCellPhone);
    edit(business, "Fax:", D::kIdcFax);
    edit(business, "E-mail:", D::kIdcEmail);
    edit(business, "Web Site:", D::kIdcWebSite);
    edit(business, "Sales Person:", D::kIdcSalesPerson);
    business->Add(new wxStaticText(this, D::kIdcTermsLabel, "Terms:"), 0, wxALIGN_CENTER_VERTICAL);
    business->Add(new wxComboBox(this, D::kIdcTerms, wxEmptyString), 1, wxEXPAND);
    // The terms are carried through, not edited here.
    FindWindow(D::kIdcTermsLabel)->Hide();
    FindWindow(D::kIdcTerms)->Hide();
    business->AddSpacer(1);
    auto* residential = new wxCheckBox(this, D::kIdcResidential, "Residential Customer");
    residential->SetValue(m_data.m_bCustomerType);
    business->Add(residential);
    business->AddSpacer(1);
    auto* exempt = new wxCheckBox(this, D::kIdcTaxExempt, "Tax Exempt");
    exempt->SetValue(m_data.m_bTaxExempt);
    business->Add(exempt);
    edit(business, "Comments:", D::kIdcComments, wxTE_MULTILINE);

    outer->Add(columns, 1, wxEXPAND | wxALL, 4);
    auto* buttons = new wxStdDialogButtonSizer();
    auto* ok = new wxButton(this, wxID_OK, "OK");
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, "Cancel"));
    buttons->Realize();
    outer->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(outer);
    ok->SetDefault();
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { if (Confirm()) EndModal(wxID_OK); }, wxID_OK);
    CentreOnParent();
}

CHvCustomerEditorWindow::~CHvCustomerEditorWindow()
{
    m_data.m_window = nullptr;
}

void CHvCustomerEditorWindow::CopyToMembers()
{
    using D = CDlgCustomerData;
    for (const D::TextField& f : D::TextFields()) {
        if (auto* text = dynamic_cast<wxTextCtrl*>(FindWindow(f.control)))
            m_data.*f.member = S(text->GetValue());
        else if (auto* combo = dynamic_cast<wxComboBox*>(FindWindow(f.control)))
            m_data.*f.member = S(combo->GetValue());
    }
    if (auto* country = dynamic_cast<wxComboBox*>(FindWindow(D::kIdcCountry)))
        m_data.m_strCountry = S(country->GetValue());
    if (auto* box = dynamic_cast<wxCheckBox*>(FindWindow(D::kIdcResidential)))
        m_data.m_bCustomerType = box->GetValue();
    if (auto* box = dynamic_cast<wxCheckBox*>(FindWindow(D::kIdcTaxExempt)))
        m_data.m_bTaxExempt = box->GetValue();
}

bool CHvCustomerEditorWindow::Confirm()
{
    CopyToMembers();
    const int focus = m_data.OnOK();
    if (focus == 0)
        return true;
    if (wxWindow* w = FindWindow(focus))
        w->SetFocus();
    return false;
}

// ---- Chooser ----------------------------------------------------------------------

CHvCustomerChooserWindow::CHvCustomerChooserWindow(wxWindow* parent, CDlgChooseCustomer& data)
    : wxDialog(parent, CDlgChooseCustomer::IDD, U(data.GetTitle()), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_data(data)
{
    using C = CDlgChooseCustomer;
    m_data.m_window = bridgeWindow(this);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    auto* tabs = new wxGridSizer(2, 14, 2, 2);
    for (const auto& [letter, id] : C::LetterTabs()) {
        auto* tab = new wxBitmapButton(this, id, wxBitmap(kCellWidth, kCellHeight), wxDefaultPosition,
                                       wxSize(kCellWidth + 4, kCellHeight + 4), wxBORDER_NONE);
        tab->SetToolTip(U(letter == "0" ? std::string("0-9") : std::string(1, static_cast<char>(letter[0] - 32))));
        m_tabs.push_back(tab);
        tabs->Add(tab);
    }
    outer->Add(tabs, 0, wxALL, 6);

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    m_list = new wxListCtrl(this, C::kIdcList, wxDefaultPosition, wxSize(420, 300), wxLC_REPORT | wxBORDER_SUNKEN);
    m_list->InsertColumn(0, U(HvUtilString(kHvUtilIdsColCustomerName)), wxLIST_FORMAT_LEFT, 285);
    m_list->InsertColumn(1, U(HvUtilString(kHvUtilIdsColCustomerNumber)), wxLIST_FORMAT_LEFT, 119);
    middle->Add(m_list, 1, wxEXPAND | wxRIGHT, 6);
    auto* side = new wxBoxSizer(wxVERTICAL);
    const std::pair<int, wxArtID> icons[] = {
        {C::kIdcAdd, wxART_NEW}, {C::kIdcDelete, wxART_DELETE}, {C::kIdcEdit, wxART_EDIT}};
    for (const auto& [id, art] : icons) {
        auto* b = new wxBitmapButton(this, id, wxArtProvider::GetBitmap(art, wxART_BUTTON, wxSize(24, 24)));
        b->SetToolTip(U(C::TooltipText(id)));
        side->Add(b, 0, wxBOTTOM, 6);
    }
    middle->Add(side, 0);
    outer->Add(middle, 1, wxEXPAND | wxLEFT | wxRIGHT, 6);

    auto* buttons = new wxStdDialogButtonSizer();
    auto* ok = new wxButton(this, wxID_OK, "OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    buttons->AddButton(ok);
    buttons->AddButton(cancel);
    buttons->Realize();
    outer->Add(buttons, 0, wxEXPAND | wxALL, 8);
    if (m_data.IsManageOnly()) {
        ok->Hide();
        cancel->SetLabel(U(HvUtilString(kHvUtilIdsClose)));
    }
    SetSizerAndFit(outer);
    Bind(wxEVT_BUTTON, &CHvCustomerChooserWindow::OnButton, this);
    m_list->Bind(wxEVT_LIST_COL_CLICK, &CHvCustomerChooserWindow::OnColumnClick, this);
    ShowRows();
    CentreOnParent();
}

CHvCustomerChooserWindow::~CHvCustomerChooserWindow()
{
    m_data.m_window = nullptr;
}

void CHvCustomerChooserWindow::ShowRows()
{
    m_list->Freeze();
    m_list->DeleteAllItems();
    long index = 0;
    for (const CDlgChooseCustomer::Row& row : m_data.m_rows) {
        // A column shows at most 40 characters of its text.
        const long item = m_list->InsertItem(index, U(CutToCharacters(row.name, 40)));
        m_list->SetItem(item, 1, U(CutToCharacters(row.number, 40)));
        m_list->SetItemData(item, row.id);
        m_list->SetItemBackgroundColour(item, index % 2 == 0 ? wxColour(251, 245, 238) : wxColour(210, 241, 201));
        if (row.selected)
            m_list->SetItemState(item, wxLIST_STATE_SELECTED | (row.focused ? wxLIST_STATE_FOCUSED : 0),
                                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        ++index;
    }
    m_list->Thaw();
    const wxBitmap& strip = HvUILetterStrip();
    const auto& letters = CDlgChooseCustomer::LetterTabs();
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        const bool current = letters[i].first == m_data.m_strLetter;
        m_tabs[i]->SetBitmap(
            strip.GetSubBitmap(wxRect(current ? kCellWidth : 0, static_cast<int>(i) * kCellHeight, kCellWidth, kCellHeight)));
    }
}

void CHvCustomerChooserWindow::TakeSelection()
{
    for (size_t i = 0; i < m_data.m_rows.size() && i < static_cast<size_t>(m_list->GetItemCount()); ++i) {
        const long state = m_list->GetItemState(static_cast<long>(i), wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_data.m_rows[i].selected = (state & wxLIST_STATE_SELECTED) != 0;
        m_data.m_rows[i].focused = (state & wxLIST_STATE_FOCUSED) != 0;
    }
}

void CHvCustomerChooserWindow::PressOk()
{
    TakeSelection();
    const std::optional<int> answer = m_data.OnOK();
    if (answer && IsModal())
        EndModal(*answer == CDlgChooseCustomer::IDOK ? wxID_OK : wxID_CANCEL);
}

void CHvCustomerChooserWindow::OnButton(wxCommandEvent& event)
{
    using C = CDlgChooseCustomer;
    const int id = event.GetId();
    TakeSelection();
    switch (id) {
    case wxID_OK: PressOk(); return;
    case wxID_CANCEL: event.Skip(); return;
    case C::kIdcAdd: m_data.OnAdd(); break;
    case C::kIdcEdit: m_data.OnEdit(); break;
    case C::kIdcDelete: m_data.OnDelete(); break;
    default:
        if (!m_data.OnLetterButton(id)) {
            event.Skip();
            return;
        }
        break;
    }
    ShowRows();
}

void CHvCustomerChooserWindow::OnColumnClick(wxListEvent& event)
{
    TakeSelection();
    m_data.OnHeaderClick(event.GetColumn());
    ShowRows();
}

// ---- Views -------------------------------------------------------------------------

int CHvCustomerDialogViews::RunCustomerEditor(CDlgCustomerData& dialog)
{
    CHvCustomerEditorWindow window(toolkitWindow(dialog.m_parent), dialog);
    return window.ShowModal() == wxID_OK ? CDlgCustomerData::IDOK : CDlgCustomerData::IDCANCEL;
}

int CHvCustomerDialogViews::RunCustomerChooser(CDlgChooseCustomer& dialog)
{
    dialog.OnInitDialog();
    CHvCustomerChooserWindow window(toolkitWindow(dialog.m_parent), dialog);
    return window.ShowModal() == wxID_OK ? CDlgChooseCustomer::IDOK : CDlgChooseCustomer::IDCANCEL;
}
