/*
 * Lets the user pick a thumbnail size and previews it as a hatched square. The constructor lays
 * out the controls, binds the events and then fills the list from the stored size. ShownSize is
 * the one source for both the preview and the value OK saves. Nothing is written until the dialog
 * ends through OnOK or OnCancel.
 */
#include "photo/cataloguewx/CThumbnailDlg.h"

#include <string>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "photo/catalogue/CatalogueSettings.h"
#include "photo/cataloguewx/CContentShell.h"
#include "util/sql/CRegistry.h"

namespace pictavo {

namespace {

constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
// 119 x 109 dialog units at two pixels each.
constexpr int kDialogWidth = 238;
constexpr int kDialogHeight = 218;

} // namespace

CThumbnailDlg::CThumbnailDlg(wxWindow* parent)
    : wxDialog(parent, kIddThumbnailSize, "Thumbnail Size", wxDefaultPosition, wxSize(kDialogWidth, kDialogHeight))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, kIdcThumbnailLabel, wxString()), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    m_sizeList = new wxChoice(this, kIdcThumbnailSizeList);
    row->Add(m_sizeList, 1, wxALL, 4);
    top->Add(row, 0, wxEXPAND | wxALL, 4);
    top->Add(new wxStaticText(this, kIdcThumbnailPreviewTop, wxString()), 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    // Leaves empty room below the marker label, where OnPaint draws the preview directly on the
    // dialog.
    top->AddSpacer(kThumbnailBandHeight + 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, kIdOk, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxALL, 4);
    buttons->Add(new wxButton(this, kIdCancel, "Cancel"), 0, wxALL, 4);
    top->Add(buttons, 0, wxALIGN_CENTER | wxALL, 4);
    SetSizer(top);
    SetMinClientSize(wxSize(kDialogWidth, kDialogHeight));
    Fit();
    // The buttons use plain ids 1 and 2, so wx must be told which of them Enter and Escape stand
    // for.
    SetAffirmativeId(kIdOk);
    SetEscapeId(kIdCancel);

    Bind(wxEVT_PAINT, &CThumbnailDlg::OnPaint, this);
    m_sizeList->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelchangeSize(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, kIdOk);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, kIdCancel);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
    OnInitDialog();
}

int CThumbnailDlg::DoModal()
{
    CentreOnParent();
    return ShowModal();
}

void CThumbnailDlg::OnInitDialog()
{
    for (int i = 0; i < kThumbnailSizeRows; ++i) {
        const int size = kThumbnailSizeMin + i * kThumbnailSizeStep;
        // The size itself travels in the client data pointer; nothing is allocated or owned.
        m_sizeList->Append(std::to_string(size), reinterpret_cast<void*>(static_cast<intptr_t>(size)));
    }
    m_nStoredSize = CContentShell::Get().ReadThumbnailSize();
    const std::string stored = std::to_string(m_nStoredSize);
    for (unsigned i = 0; i < m_sizeList->GetCount(); ++i)
        if (m_sizeList->GetString(i).utf8_string().rfind(stored, 0) == 0) {
            m_sizeList->SetSelection(int(i));
            m_nSelected = int(i);
            break;
        }
    // The marker's position is final only after layout; it is read as the top of the band and the
    // marker is then hidden.
    Layout();
    if (wxWindow* mark = FindWindow(kIdcThumbnailPreviewTop)) {
        m_nBandTop = mark->GetPosition().y;
        mark->Hide();
    }
}

int CThumbnailDlg::ShownSize() const
{
    const int selected = m_sizeList->GetSelection();
    if (selected == wxNOT_FOUND)
        return m_nStoredSize;
    return int(reinterpret_cast<intptr_t>(m_sizeList->GetClientData(unsigned(selected))));
}

wxRect CThumbnailDlg::PreviewRect() const
{
    const int s = ShownSize();
    // Centred across the client area: with a width of 238, size 50 starts at x = 119 - 25 = 94.
    return wxRect(GetClientSize().x / 2 - s / 2, m_nBandTop, s, s);
}

wxRect CThumbnailDlg::PreviewBand() const { return wxRect(0, m_nBandTop, GetClientSize().x, kThumbnailBandHeight); }

void CThumbnailDlg::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(wxColour(0, 128, 255), wxBRUSHSTYLE_CROSSDIAG_HATCH));
    dc.DrawRectangle(PreviewRect());
}

void CThumbnailDlg::OnSelchangeSize()
{
    m_nSelected = m_sizeList->GetSelection();
    // The whole band is erased, not just the new square, because the previous square may have been
    // larger.
    RefreshRect(PreviewBand(), true);
    Update();
}

void CThumbnailDlg::OnOK()
{
    int size = ShownSize();
    // Matters when no row is selected and the stored size lies outside the range.
    if (size < kThumbnailSizeMin || size > kThumbnailSizeMax)
        size = kThumbnailSizeDefault;
    CContentShell::Get().WriteThumbnailSize(size);
    CRegistry().SetThumbnailSize(size);
    EndModal(kIdOk);
}

void CThumbnailDlg::OnCancel()
{
    // Puts back the size read at opening. The result is 0, not the button's id 2.
    CContentShell::Get().WriteThumbnailSize(m_nStoredSize);
    EndModal(0);
}

} // namespace pictavo
