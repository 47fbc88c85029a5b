/*
 * Shows a filled KtInquireList as two columns of labels and values in a modal dialog and reports
 * which button closed it. KtInquirePropertiesWindow makes sure the layouts are registered, builds
 * the dialog over the caller's list and runs it. The layout function creates the controls, and
 * OnInitDialog then finds them by id and fills them. The dialog keeps a reference to the list, so
 * the list must outlive it, and a sort by header click works on the caller's own rows.
 */
#include "core/editwx/KtDlgInquireProperties.h"

#include <wx/button.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/window.h>

#include <string>
#include <utility>

#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/CAD_Grid.h"
#include "core/dialogs/KtDlg.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/edit/KtInquireList.h"
#include "core/edit/KtInquireProperties.h"
#include "platform/PfUi.h"

namespace {

constexpr int kListWidth = 420;
constexpr int kListHeight = 320;
constexpr int kMargin = 8;
// The dialogs' remembered place and size.
constexpr uint32_t kInquireDialogFlags = kDlgRememberRectangle;

// The list and buttons of either dialog: the entity's has "Inquire Again"
// (1, the default) and "Close" (2) with the action button at the left, the
// summary's only "Close" (1) and headers that take clicks.
bool Layout(PfWindow* window, bool entity)
{
    wxWindow* w = KtWx(window);
    w->SetLabel(" Info");
    const int listId = entity ? kInquireEntityList : kInquireSummaryList;
    const uint32_t styles = kListSingleSelect | kListShowSelAlways | (entity ? 0u : kListSortHeader);
    // The list is made before any sizer is allocated, so the early return on failure leaves no
    // sizer behind.
    PfWindow* list = CAD_GridCreateList(window, listId, tagRECT{kMargin, kMargin, kMargin + kListWidth,
        kMargin + kListHeight}, styles);
    if (!list)
        return false;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The list tool bar over the rows: Save, Print and Copy.
    auto* tools = new wxBoxSizer(wxHORIZONTAL);
    for (const auto& [id, label] : {std::pair<int, const char*>{kDlgListSave, "Save"}, {kDlgListPrint, "Print"},
             {kDlgListCopy, "Copy"}})
        tools->Add(new wxButton(w, id, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0, wxRIGHT, 2);
    sizer->Add(tools, 0, wxLEFT | wxRIGHT | wxTOP, kMargin);
    KtWx(list)->SetMinSize(wxSize(kListWidth, kListHeight));
    sizer->Add(KtWx(list), 1, wxEXPAND | wxALL, kMargin);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    wxButton* defaultButton = nullptr;
    if (entity) {
        // The action button starts without a label, hidden and disabled; OnInitDialog gives it the
        // list's action text and shows it if the list has an action.
        auto* action = new wxButton(w, kInquireActionButton, wxString());
        action->Hide();
        action->Disable();
        buttons->Add(action, 0, wxRIGHT, kMargin);
        buttons->AddStretchSpacer();
        defaultButton = new wxButton(w, kDlgIdOk, "Inquire &Again");
        buttons->Add(defaultButton, 0, wxRIGHT, kMargin);
        buttons->Add(new wxButton(w, kDlgIdCancel, "Close"), 0);
    } else {
        buttons->AddStretchSpacer();
        // Here "Close" carries kDlgIdOk, the id that means "Inquire Again" in the entity dialog,
        // so the id alone does not tell which answer was given.
        defaultButton = new wxButton(w, kDlgIdOk, "Close");
        buttons->Add(defaultButton, 0);
    }
    defaultButton->SetDefault();
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kMargin);
    w->SetSizer(sizer);
    return true;
}

bool EntityLayout(PfWindow* window) { return Layout(window, true); }
bool SummaryLayout(PfWindow* window) { return Layout(window, false); }

// Puts the list's rows into the list window, replacing what it showed.
void ShowRows(PfWindow* list, const KtInquireList& rows)
{
    // Rows already in the window are overwritten and the rest inserted: with 3 shown and 5 to
    // show, rows 0 to 2 get new texts and 3 and 4 are added. No row is deleted here, so a later
    // call must not bring fewer rows than are shown.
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
    // Without a rectangle for the first cell there is no lower edge to measure the header by, and
    // the answer is -1.
    tagRECT first{};
    if (!CAD_GridCellScreenRect(list, 0, 0, &first))
        return -1;
    const wxRect whole = KtWx(list)->GetScreenRect();
    if (screen.y < whole.y || screen.y >= first.top)
        return -1;
    for (int column = 0; column < 2; ++column) {
        // The left edge belongs to a column and the right edge does not, so a shared edge has one
        // owner: with cells 100 to 250 and 250 to 520, x = 250 gives column 1.
        tagRECT cell{};
        if (CAD_GridCellScreenRect(list, 0, column, &cell) && screen.x >= cell.left && screen.x < cell.right)
            return column;
    }
    return -1;
}

} // namespace

KtDlg_InquirePropertiesWindow::KtDlg_InquirePropertiesWindow(KtInquireList& rows)
    : KtDlg(rows.InquiryId() == kInquireEntity ? kDlgInquireEntity : kDlgInquireSummary, nullptr,
          kInquireDialogFlags),
      m_rows(rows)
{
}

bool KtDlg_InquirePropertiesWindow::OnInitDialog()
{
    // This must be the same test as in the constructor, since each layout creates its list under a
    // different control id.
    const bool entity = m_rows.InquiryId() == kInquireEntity;
    m_list = Item(entity ? kInquireEntityList : kInquireSummaryList);
    if (m_list) {
        // Two columns over the width the vertical scroll bar leaves.
        wxWindow* list = KtWx(m_list);
        // The second column gets what the first leaves: a client width of 420 less a 17 pixel
        // scroll bar is 403, and a first column of 150 leaves 253.
        const int client = list->GetClientSize().x - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list);
        const int first = m_rows.FirstColumnWidth(client);
        // The column descriptions hold pointers into these strings, so the strings must live until
        // both columns are inserted.
        const std::string title0 = m_rows.ColumnTitle(0);
        const std::string title1 = m_rows.ColumnTitle(1);
        const KtGridColumnDesc column0{0, first, title0.c_str()};
        const KtGridColumnDesc column1{0, client - first, title1.c_str()};
        CAD_GridInsertColumn(m_list, 0, &column0, kGridColReadOnly, kGridKindText);
        CAD_GridInsertColumn(m_list, 1, &column1, kGridColReadOnly, kGridKindText);
        ShowRows(m_list, m_rows);
        if (!m_rows.Rows().empty())
            CAD_ListViewAutoSizeColumn(m_list, 0); // the widest of its header and texts
        // Sizing the first column to its texts changes the width left over, so the last column is
        // fitted after it.
        CAD_GridFitLastColumn(m_list);
        // A wider list widens its last column.
        list->Bind(wxEVT_SIZE, [list](wxSizeEvent& e) {
            CAD_GridFitLastColumn(KtPf(list));
            // Skipping passes the event on, so that the list's own handling of the new size still
            // runs.
            e.Skip();
        });
        if (m_rows.Sortable()) {
            PfWindow* handle = m_list;
            KtInquireList& rows = m_rows;
            // Every click on a header sorts, also a second one quick
            // enough to come as a double click.
            auto sort = [&rows, handle](wxMouseEvent& e) {
                // The event's position is relative to the list's client area, while the cell
                // rectangles are in screen coordinates.
                const int column = HeaderColumnAt(handle, KtWx(handle)->ClientToScreen(e.GetPosition()));
                if (column >= 0) {
                    rows.SortByColumn(column);
                    ShowRows(handle, rows);
                    KtWx(handle)->Refresh();
                }
                // The click goes on to the list even after a sort, so that ordinary selection of
                // rows keeps working.
                e.Skip();
            };
            list->Bind(wxEVT_LEFT_DOWN, sort);
            list->Bind(wxEVT_LEFT_DCLICK, sort);
        }
    }
    InitSavePrintCopy(kInquireToolBar, entity ? kInquireEntityList : kInquireSummaryList);
    EnableSavePrintCopy(!m_rows.Rows().empty());
    // Only the entity layout creates this button.
    if (PfWindow* action = Item(kInquireActionButton)) {
        PfUi& ui = PfGetUi();
        ui.SetWindowText(action, m_rows.ActionText());
        ui.EnableWindow(action, m_rows.HasAction());
        ui.ShowWindow(action, m_rows.HasAction());
    }
    SetCaption(m_rows.Caption());
    if (PfWindow* window = GetWindow()) {
        wxWindow* w = KtWx(window);
        // A sizer leaves out hidden windows, so the layout is redone after the action button's
        // visibility is settled. The size at this point becomes the smallest the user can drag to.
        w->Layout();
        w->SetMinSize(w->GetSize());
    }
    return KtDlg::OnInitDialog();
}

bool KtDlg_InquirePropertiesWindow::OnCommand(int id, int code)
{
    // The action runs without this method ending the dialog; other commands go to the base class.
    if (id == kInquireActionButton) {
        m_rows.RunAction();
        return true;
    }
    return KtDlg::OnCommand(id, code);
}

void KtInquireRegisterLayouts()
{
    // Both the start-up installation and each opening of the window call this, so the flag keeps
    // the layouts from being registered twice.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    KtDlgRegisterLayout(nullptr, kDlgInquireEntity, &EntityLayout);
    KtDlgRegisterLayout(nullptr, kDlgInquireSummary, &SummaryLayout);
}

int KtInquirePropertiesWindow(KtInquireList& rows)
{
    KtInquireRegisterLayouts();
    KtDlg_InquirePropertiesWindow dialog(rows);
    const int code = dialog.DoModal();
    // kDlgIdOk counts as "Inquire Again" only for an entity; the summary's "Close" ends with the
    // same id and must answer kInquireClose.
    return rows.InquiryId() == kInquireEntity && code == kDlgIdOk ? kInquireAgain : kInquireClose;
}
