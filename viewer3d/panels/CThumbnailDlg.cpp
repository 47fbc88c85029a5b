/*
 * Lets the user pick a thumbnail size from a fixed list and previews it as a hatched square
 * painted on the dialog itself. m_startSize keeps the size found in the preferences on opening,
 * and m_selected follows the list; the square's size comes from these two. OK and Cancel both
 * write to the preferences, Cancel starting from the opening size, and closing the window takes
 * the Cancel path.
 */
#include "viewer3d/panels/CThumbnailDlg.h"

#include <algorithm>

#include <wx/brush.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/pen.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "viewer3d/panels/WorkspaceRules.h"
#include "viewer3d/shell/CSolidorPreferences.h"

namespace solidor {

namespace {

// The band the preview may fill: the largest size and a margin.
constexpr int kPreviewBand = 80 + 8;

} // namespace

CThumbnailDlg::CThumbnailDlg(wxWindow* parent, CSolidorPreferences& preferences)
    : wxDialog(parent, kIdThumbnailDialog, "Thumbnail Size"), m_preferences(preferences)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_sizes = new wxChoice(this, kIdThumbnailList);
    for (const int size : ThumbnailSizes())
        m_sizes->Append(wxString::Format("%d", size));
    sizer->Add(m_sizes, 0, wxEXPAND | wxALL, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    sizer->Add(buttons, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    // Marks where the preview starts; hidden once its place is known.
    auto* mark = new wxStaticText(this, kIdThumbnailPreview, "");
    sizer->Add(mark, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->AddSpacer(kPreviewBand);
    SetSizerAndFit(sizer);
    SetMinClientSize(wxSize(std::max(GetClientSize().x, 160), GetClientSize().y));

    m_startSize = m_preferences.GetThumbSize();
    m_selected = ThumbnailIndexOf(m_startSize);
    m_sizes->SetSelection(m_selected);
    // Positions are settled by the layout, so it must run before the mark's y is read, and the
    // mark may be hidden only after that.
    Layout();
    m_previewTop = mark->GetPosition().y;
    mark->Hide();

    m_sizes->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        m_selected = m_sizes->GetSelection();
        // Only the strip that can hold the preview, 88 pixels high, is redrawn.
        RefreshRect(wxRect(0, m_previewTop, GetClientSize().x, kPreviewBand));
    });
    Bind(wxEVT_PAINT, &CThumbnailDlg::OnPaint, this);
    Bind(wxEVT_BUTTON, &CThumbnailDlg::OnOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CThumbnailDlg::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
        // OnCancel ignores its argument, so an empty event will do.
        wxCommandEvent cancel;
        OnCancel(cancel);
    });
}

// With no valid choice, such as an index of -1, the preview falls back to the opening size.
int CThumbnailDlg::PreviewSize() const
{
    const std::vector<int>& sizes = ThumbnailSizes();
    return m_selected >= 0 && m_selected < static_cast<int>(sizes.size()) ? sizes[static_cast<size_t>(m_selected)]
                                                                          : m_startSize;
}

void CThumbnailDlg::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const int size = PreviewSize();
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(wxColour(0, 128, 255), wxBRUSHSTYLE_CROSSDIAG_HATCH));
    dc.DrawRectangle(ThumbnailPreviewLeft(GetClientSize().x, size), m_previewTop, size, size);
}

void CThumbnailDlg::OnOk(wxCommandEvent&)
{
    m_preferences.SetThumbSize(ThumbnailOkSize(m_selected, m_startSize));
    // EndModal is valid only for a dialog run with ShowModal; one shown otherwise is hidden, not
    // destroyed.
    if (IsModal())
        EndModal(wxID_OK);
    else
        Hide();
}

void CThumbnailDlg::OnCancel(wxCommandEvent&)
{
    m_preferences.SetThumbSize(ThumbnailSizeToStore(m_startSize));
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}

} // namespace solidor
