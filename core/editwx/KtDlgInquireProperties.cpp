#include "core/editwx/KtDlgInquireProperties.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <string>

#include "core/dialogs/CAD_Grid.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/edit/KtInquireList.h"
#include "core/edit/KtInquireProperties.h"

namespace {

constexpr int kListWidth = 420;
constexpr int kListHeight = 320;
constexpr int kMargin = 8;

wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text.data(), text.size()); }

// Puts the list's rows into the list window, replacing what it showed.
void ShowRows(PfWindow* list, const KtInquireList& rows)
{
    const int shown = CAD_ListViewRowCount(list);
    const int count = int(rows.Rows().size());
    for (int row = 0; row < count; ++row) {
        const KtInquireList::Row& r = rows.Rows()[size_t(row)];
        if (row < shown)
            CAD_GridSetCellText(list, row, 0, r.label.c_str());
        else
            CAD_GridInsertItem(list, row, r.label.c_str());
        CAD_GridSetCellText(list, row, 1, r.value.c_str());
    }
}

// The header column under a screen point: the columns' edges are those of
// the first row's cells, the header lies above it. -1 off the header.
int HeaderColumnAt(PfWindow* list, const wxPoint& screen)
{
    tagRECT first{};
    if (!CAD_GridCellScreenRect(list, 0, 0, &first))
        return -1;
    const wxRect whole = KtWx(list)->GetScreenRect();
    if (screen.y < whole.y || screen.y >= first.top)
        return -1;
    for (int column = 0; column < 2; ++column) {
        tagRECT cell{};
        if (CAD_GridCellScreenRect(list, 0, column, &cell) && screen.x >= cell.left && screen.x < cell.right)
            return column;
    }
    return -1;
}

} // namespace

int KtInquirePropertiesWindow(KtInquireList& rows)
{
    const bool entity = rows.InquiryId() == kInquireEntity;
    const int listId = entity ? kInquireEntityList : kInquireSummaryList;
    wxDialog dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, entity ? kDlgInquireEntity : kDlgInquireSummary,
        FromUtf8(rows.Caption()), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    const uint32_t styles = kListSingleSelect | kListShowSelAlways | (rows.Sortable() ? kListSortHeader : 0u);
    PfWindow* list = CAD_GridCreateList(KtPf(&dialog), listId,
        tagRECT{kMargin, kMargin, kMargin + kListWidth, kMargin + kListHeight}, styles);
    if (!list)
        return kInquireClose;

    // Two columns over the width the vertical scroll bar leaves.
    const int client = kListWidth - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, &dialog);
    const int first = rows.FirstColumnWidth(client);
    const std::string title0 = rows.ColumnTitle(0);
    const std::string title1 = rows.ColumnTitle(1);
    const KtGridColumnDesc column0{0, first, title0.c_str()};
    const KtGridColumnDesc column1{0, client - first, title1.c_str()};
    CAD_GridInsertColumn(list, 0, &column0, kGridColReadOnly, kGridKindText);
    CAD_GridInsertColumn(list, 1, &column1, kGridColReadOnly, kGridKindText);
    ShowRows(list, rows);
    if (!rows.Rows().empty())
        CAD_ListViewAutoSizeColumn(list, 0); // the widest of its header and texts
    CAD_GridFitLastColumn(list);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    KtWx(list)->SetMinSize(wxSize(kListWidth, kListHeight));
    sizer->Add(KtWx(list), 1, wxEXPAND | wxALL, kMargin);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    wxButton* action = nullptr;
    if (entity) {
        action = new wxButton(&dialog, kInquireActionButton, FromUtf8(rows.ActionText()));
        action->Show(rows.HasAction());
        action->Enable(rows.HasAction());
        buttons->Add(action, 0, wxRIGHT, kMargin);
    }
    buttons->AddStretchSpacer();
    wxButton* defaultButton = nullptr;
    if (entity) {
        defaultButton = new wxButton(&dialog, kInquireAgain, "Inquire &Again");
        buttons->Add(defaultButton, 0, wxRIGHT, kMargin);
        buttons->Add(new wxButton(&dialog, kInquireClose, "Close"), 0);
    } else {
        // Dialog 55's only button is its first one.
        defaultButton = new wxButton(&dialog, 1, "Close");
        buttons->Add(defaultButton, 0);
    }
    defaultButton->SetDefault();
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kMargin);
    dialog.SetSizerAndFit(sizer);
    dialog.SetMinSize(dialog.GetSize());
    dialog.CentreOnParent();
    dialog.SetEscapeId(wxID_NONE);

    dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) {
        switch (e.GetId()) {
        case kInquireActionButton: rows.RunAction(); return;
        case kInquireAgain: dialog.EndModal(entity ? kInquireAgain : kInquireClose); return;
        case kInquireClose: dialog.EndModal(kInquireClose); return;
        default: e.Skip();
        }
    });
    dialog.Bind(wxEVT_CHAR_HOOK, [&](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE)
            dialog.EndModal(kInquireClose);
        else
            e.Skip();
    });
    dialog.Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent&) { dialog.EndModal(kInquireClose); });
    if (rows.Sortable())
        KtWx(list)->Bind(wxEVT_LEFT_DOWN, [&rows, list](wxMouseEvent& e) {
            const int column = HeaderColumnAt(list, KtWx(list)->ClientToScreen(e.GetPosition()));
            if (column >= 0) {
                rows.SortByColumn(column);
                ShowRows(list, rows);
                KtWx(list)->Refresh();
            }
            e.Skip();
        });
    const int code = dialog.ShowModal();
    return code == kInquireAgain ? kInquireAgain : kInquireClose;
}
