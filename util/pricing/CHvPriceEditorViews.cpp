/*
 * Shows the price grid dialog and the price details dialog as wxWidgets windows over data objects
 * that know no toolkit. The windows borrow their data object by reference, set its m_window while
 * they exist and clear it in their destructors. User actions are handed to the data object's
 * handlers, and the windows then copy its fields back into the controls, through ShowState in the
 * grid window and ShowTyped and ShowComputed in the details window. m_ready keeps event handlers
 * and layout quiet until construction has got far enough. The grid window places its controls by
 * hand on each resize, while the details window leaves that to sizers.
 */
#include "util/pricing/CHvPriceEditorViews.h"

#include <algorithm>
#include <array>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "platform/PfIconTheme.h"
#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "util/dialogs/CFlatControls.h"
#include "util/dialogs/CHvDataGrid.h"
#include "util/dialogs/HvEmbeddedPng.h"
#include "util/pricing/CDlgPriceItemDetails.h"
#include "util/pricing/CPriceEditorByProject.h"
#include "util/pricing/CPriceGridEditor.h"
#include "util/pricing/PricingImage.h"
#include "util/shared/CHvUtilString.h"
#include "util/sql/FitWindowRect.h"

extern const unsigned char g_halvernPriceButtons16[];
extern const unsigned long g_halvernPriceButtons16_size;
extern const unsigned char g_halvernPriceButtonList[];
extern const unsigned long g_halvernPriceButtonList_size;

namespace {

using E = CPriceGridEditor;
using D = CDlgPriceItemDetails;

// The data objects hold UTF-8 text. Bytes that are not valid UTF-8 give an empty wxString.
wxString U(const std::string& s)
{
    return wxString::FromUTF8(s);
}

// The inverse of U, so text from a control can be compared byte for byte with the data object's
// text.
std::string S(const wxString& s)
{
    return s.utf8_string();
}

wxString T(unsigned id)
{
    return U(HvUtilString(id));
}

// Carries the address only; nothing here uses the result as a PfWindow. Because the parameter is a
// wxWindow*, a dialog's this is converted to that base first, and toolkitWindow gets back the same
// pointer.
PfWindow* bridgeWindow(wxWindow* window)
{
    return reinterpret_cast<PfWindow*>(window);
}

wxWindow* toolkitWindow(PfWindow* window)
{
    return reinterpret_cast<wxWindow*>(window);
}

// The fonts of the Windows originals, by their metric-compatible faces.
const char* const kListFace = "Liberation Sans";
const char* const kGridFace = "Liberation Sans";

// A tool button's picture of a command of the price editors.
wxBitmap ToolbarPicture(int command)
{
    const PfButtonSheet sheet{g_halvernPriceButtons16, g_halvernPriceButtons16_size, g_halvernPriceButtonList,
                              g_halvernPriceButtonList_size};
    return HvButtonPicture("prices", sheet, command);
}


// The object list: a report view over the dialog's rows, asked for each
// text it shows.
class ObjectList : public wxListCtrl {
public:
    // With wxLC_VIRTUAL the control stores no rows: it knows a count, set by ShowState, and asks
    // OnGetItemText for the rest. The data object must therefore outlive the list.
    ObjectList(wxWindow* parent, CPriceGridEditor& data)
        : wxListCtrl(parent, E::kIdcObjectList, wxDefaultPosition, wxDefaultSize,
                     wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_VIRTUAL | wxBORDER_SUNKEN),
          m_data(data)
    {
    }
    wxString OnGetItemText(long item, long column) const override
    {
        // m_objects may have shrunk since the last SetItemCount, and a repaint in between would
        // still ask for the old rows.
        if (item < 0 || item >= static_cast<long>(m_data.m_objects.size()))
            return {};
        // The column numbers follow the order in which CreateControls appends the columns. By
        // project that is common, size, botanical, Spanish; otherwise size is missing and the
        // later names move up by one, so column 1 is the botanical name and column 3 does not
        // exist.
        const E::ObjectRow& row = m_data.m_objects[static_cast<size_t>(item)];
        const bool project = m_data.Kind() == E::eKind::ByProject;
        switch (column) {
        case 0: return U(row.common);
        case 1: return U(project ? row.size : row.botanical);
        case 2: return U(project ? row.botanical : row.spanish);
        case 3: return U(project ? row.spanish : std::string());
        default: return {};
        }
    }

private:
    CPriceGridEditor& m_data;
};

PfRect screenRect(const wxWindow* window)
{
    // Position plus width and height in screen coordinates, not two corners. Size and move events
    // both report the window's place in this form.
    const wxRect r = window->GetScreenRect();
    return PfRect{r.x, r.y, r.width, r.height};
}

} // namespace

// The window's constructor calls OnInitDialog itself, because the grid's dataset has to be
// attached first. OnDestroy runs while the window is still alive, so the dataset and m_window are
// still set during that call.
int CHvPriceEditorViews::RunPriceEditor(CPriceGridEditor& dialog)
{
    CHvPriceEditorWindow window(toolkitWindow(dialog.m_parent), dialog);
    const int answer = window.ShowModal();
    dialog.OnDestroy();
    return answer == wxID_OK ? E::IDOK : E::IDCANCEL;
}

int CHvPriceEditorViews::RunPriceDetails(CDlgPriceItemDetails& dialog)
{
    // Must come before the window is built: its constructor copies texts, enabled states and
    // checks out of the data object.
    dialog.OnInitDialog();
    // The parent is worked out before the constructor replaces m_window with the new dialog, so an
    // existing m_window is preferred to m_parent as the owner.
    CHvPriceDetailsWindow window(toolkitWindow(dialog.m_window ? dialog.m_window : dialog.m_parent), dialog);
    return window.ShowModal() == wxID_OK ? D::IDOK : D::IDCANCEL;
}

// ---- The price grid's window ----------------------------------------------

CHvPriceEditorWindow::CHvPriceEditorWindow(wxWindow* parent, CPriceGridEditor& data)
    : wxDialog(parent, data.Kind() == E::eKind::ByProject ? CPriceEditorByProject::IDD : 8011, U(data.Caption()),
               wxDefaultPosition, wxSize(820, 600), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_data(data)
{
    // The order from here on matters: m_window first, then the controls, since the dataset belongs
    // to the grid, then the dataset, and OnInitDialog after these. The grid's columns are set from
    // m_columns as OnInitDialog leaves it.
    m_data.m_window = bridgeWindow(this);
    SetIcon(PricingImageDialogIcon());
    CreateControls();
    m_data.AttachDataset(&m_grid->get_Dataset());
    m_data.OnInitDialog();
    m_grid->SetColumns(m_data.m_columns);
    // The stored place, fitted on today's screen.
    const int display = wxDisplay::GetFromWindow(parent ? parent : this);
    // The client area leaves out task bars and the like. A parent that lies on no display falls
    // back to display 0.
    const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    const PfRect place = FitWindowRect(m_data.GetStoredRect(), PfRect{screen.x, screen.y, screen.width, screen.height});
    // A place without width or height is not used; the dialog then keeps its 820 by 600 and is
    // centred.
    if (place.width > 0 && place.height > 0)
        SetSize(place.x, place.y, place.width, place.height);
    else
        CentreOnParent();
    // LayoutControls returns at once while this is false, so it must be set before the first
    // layout.
    m_ready = true;
    LayoutControls();
    // Whether the columns fit is decided on the grid's laid-out width.
    ApplyFont();
    ShowState();
    // Bound after the first placement, so the SetSize above cannot reach these handlers while the
    // constructor runs.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        if (!m_ready)
            return;
        // The place is recorded before the layout. A move, below, records it too but needs no new
        // layout.
        m_data.OnSize(screenRect(this));
        LayoutControls();
    });
    Bind(wxEVT_MOVE, [this](wxMoveEvent& e) {
        e.Skip();
        if (m_ready)
            m_data.OnMove(screenRect(this));
    });
}

CHvPriceEditorWindow::~CHvPriceEditorWindow()
{
    // Makes the size and move handlers do nothing while the window is torn down.
    m_ready = false;
    // The dataset is part of the grid, which the base class destroys after this body, so the data
    // object has to let go of it here.
    m_data.AttachDataset(nullptr);
    m_data.m_window = nullptr;
}

// Creates the controls without placing them; LayoutControls does that. The order of creation is
// also the tab order.
void CHvPriceEditorWindow::CreateControls()
{
    const bool project = m_data.Kind() == E::eKind::ByProject;
    if (project) {
        m_projectLabel = new wxStaticText(this, E::kIdcProjectLabel, T(kHvUtilIdsProject));
        // The edit-picker: its text shows the chosen project, read-only; its
        // pick button's click (event 1) opens the project chooser.
        m_project = new CEditPickerCtrl(this, E::kIdcProjectPicker, wxDefaultPosition, wxSize(234, -1));
        m_project->Edit()->SetEditable(false);
        m_project->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
            if (e.GetId() != E::kIdcProjectPicker || e.GetInt() != CEditPickerCtrl::kEventClick)
                return;
            // The cast relies on a data object of kind ByProject being a CPriceEditorByProject;
            // the picker is created for that kind alone.
            static_cast<CPriceEditorByProject&>(m_data).OnClickPickProject();
            ShowState();
        });
    }
    auto* list = new ObjectList(this, m_data);
    m_list = list;
    m_list->SetFont(wxFont(wxFontInfo(8).FaceName(kListFace)));
    // The order of these columns must match the cases in ObjectList::OnGetItemText.
    m_list->AppendColumn(T(kHvUtilIdsCommonName));
    if (project)
        m_list->AppendColumn(T(kHvUtilIdsColumnSize));
    m_list->AppendColumn(T(kHvUtilIdsBotanicalName));
    m_list->AppendColumn(T(kHvUtilIdsSpanishName));
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
        m_data.OnStateChanged(static_cast<int>(e.GetIndex()), true);
        ShowState();
    });

    m_toolbar = new wxToolBar(this, E::kIdcToolbar, wxDefaultPosition, wxSize(180, 25), wxTB_FLAT | wxTB_HORIZONTAL);
    m_toolbar->SetToolBitmapSize(wxSize(16, 16));
    // An entry with id 0 stands for a separator. The text serves as both the label and the
    // tooltip.
    const std::pair<int, unsigned> tools[] = {{E::kCmdAdd, kHvUtilIdsAddPriceRecord},
                                              {E::kCmdDelete, kHvUtilIdsDeletePriceRecord},
                                              {E::kCmdEdit, kHvUtilIdsEditPriceRecord},
                                              {0, 0},
                                              {E::kCmdIncreaseFont, kHvUtilIdsIncreaseFontSize},
                                              {E::kCmdDecreaseFont, kHvUtilIdsDecreaseFontSize}};
    for (const auto& [id, tip] : tools) {
        if (id == 0) {
            m_toolbar->AddSeparator();
            continue;
        }
        m_toolbar->AddTool(id, T(tip), ToolbarPicture(id), T(tip));
    }
    // Needed after the last AddTool: the tools show, and the toolbar's best size counts them, once
    // it has been realized.
    m_toolbar->Realize();
    m_toolbar->Bind(wxEVT_TOOL, &CHvPriceEditorWindow::OnTool, this);

    m_sizeLabel = new wxStaticText(this, E::kIdcDefaultSizeLabel, T(kHvUtilIdsDefaultSize));
    m_combo = new wxChoice(this, E::kIdcDefaultSize, wxDefaultPosition, wxSize(120, -1));
    m_combo->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        m_data.OnCbnSelchangeDefaultSize(m_combo->GetSelection());
        ShowState();
    });
    m_methodLabel = new wxStaticText(this, E::kIdcMethodLabel, T(kHvUtilIdsLaborCalculationMethod));
    m_method = new wxStaticText(this, E::kIdcMethodText, wxString());
    m_rateLabel = new wxStaticText(this, E::kIdcRateLabel, T(kHvUtilIdsHourlyRate));
    m_rate = new wxStaticText(this, E::kIdcRateText, wxString());

    m_grid = new CHvDataGrid(this, E::kIdcGrid);
    m_grid->SetNumberSymbols(m_data.Symbols().decimal, m_data.Symbols().thousands);
    m_grid->OnCustomDrawCell = [this](int row, int column, bool selected, const std::string&) {
        return m_data.OnCustomDrawCell(row, column, selected);
    };
    // An edit can change what the other controls show, hence ShowState after it. The callbacks
    // capture this, which holds because the grid is a child of this dialog.
    m_grid->OnCellEdited = [this](int record) {
        m_data.OnCellEdited(record);
        ShowState();
    };
    m_grid->OnAfterDatasetAction = [this](int action) { m_data.OnAfterDatasetAction(action); };
    m_grid->OnGetEditColor = [this] { return m_data.OnGetEditColor(); };
    m_grid->OnGridError = [this](int code, const std::string& text) { return m_data.OnGridError(code, text); };
    // Keeps the dataset's current record on the grid's current row, the row index being used
    // directly as the record number. Skip lets the grid carry out the selection.
    m_grid->Bind(wxEVT_GRID_SELECT_CELL, [this](wxGridEvent& e) {
        m_grid->get_Dataset().RecNo(e.GetRow());
        e.Skip();
    });
    // Both kinds use wxID_OK. By project the button has the toolkit's stock caption, otherwise the
    // given one.
    m_close = project ? new wxButton(this, wxID_OK) : new wxButton(this, wxID_OK, T(kHvUtilIdsPriceClose));
    SetAffirmativeId(wxID_OK);
    // Escape and the close box count as OK too, so this window has no way to cancel and
    // RunPriceEditor reports IDOK for them.
    SetEscapeId(wxID_OK);
}

// Copies the data object's state into the controls. It is called after handlers that may have
// changed that state, so it must raise no events that lead back to them.
void CHvPriceEditorWindow::ShowState()
{
    // The count has to follow m_objects; Refresh then makes the visible rows ask for their texts
    // again, even if the count is the same.
    m_list->SetItemCount(static_cast<long>(m_data.m_objects.size()));
    m_list->Refresh();
    // The choice is refilled even from inside its own selection event. Clear, Append and
    // SetSelection send no wxEVT_CHOICE, so this does not loop.
    m_combo->Clear();
    for (const std::string& size : m_data.m_comboSizes)
        m_combo->Append(U(size));
    m_combo->SetSelection(m_data.m_iComboSelection);
    m_method->SetLabel(U(m_data.m_strMethodText));
    m_rate->SetLabel(U(m_data.m_strRateText));
    // Null unless the window is the by-project kind.
    if (m_project)
        m_project->SetText(static_cast<CPriceEditorByProject&>(m_data).m_strProjectText);
    m_grid->SetColumnLocked(E::kColList, m_data.m_bListLocked);
    // A one-time flag: it is cleared here so that the font and the column widths are worked out
    // again only after a font change.
    if (m_data.m_bFontChanged) {
        m_data.m_bFontChanged = false;
        ApplyFont();
    }
    // The labels are placed by their best size, which changes with their text.
    LayoutControls();
}

// The steps build on each other: set the font, measure an "m" in it, let the data object compute
// column widths from that and the visible grid width, then apply them. The grid must have been
// laid out before, or the visible width is wrong.
void CHvPriceEditorWindow::ApplyFont()
{
    m_grid->SetGridFont(kGridFace, m_data.m_iGridFontSize);
    wxClientDC dc(this);
    dc.SetFont(m_grid->GetDefaultCellFont());
    const int m = dc.GetTextExtent("m").GetWidth();
    m_data.CalculateColumnWidths(m, m_grid->GetGridWindow()->GetClientSize().GetWidth());
    FitColumns();
}

void CHvPriceEditorWindow::FitColumns()
{
    // Without fitting, the columns get their computed widths and the grid may be wider than its
    // window. Column 0 is skipped in both modes, so grid column c is entry c of m_columns but
    // entry c - 1 of the arrays below.
    if (!m_data.m_bFitColumns) {
        m_grid->SetAutoFit(false);
        for (int c = 1; c < E::kColumnCount; ++c)
            m_grid->SetColumnWidth(c, m_data.m_columns[static_cast<size_t>(c)].Width);
        return;
    }
    // Option 18: the twelve visible columns share the visible width in the
    // proportions of their computed widths, none narrower than its caption.
    m_grid->SetAutoFit(true);
    const int client = std::max(m_grid->GetGridWindow()->GetClientSize().GetWidth() - 2, 0);
    constexpr int kColumns = E::kColumnCount - 1;
    std::array<int, kColumns> least{}, width{};
    {
        wxClientDC dc(m_grid);
        dc.SetFont(m_grid->GetLabelFont());
        for (int c = 1; c < E::kColumnCount; ++c)
            least[static_cast<size_t>(c - 1)] = dc.GetTextExtent(m_grid->GetColLabelValue(c)).GetWidth() + 8;
    }
    // Columns below their caption take its width; the others share what is
    // left, until no share falls below a caption.
    std::array<bool, kColumns> fixed{};
    // Example with three columns, 301 pixels, weights 50, 100, 150 and captions of 60, 40, 40: the
    // first pass gives 50, 100, 150, and 50 is below 60, so that column is fixed. The second
    // shares 241 by 100 and 150, giving 96 and 144. A fixed column is never freed, and another
    // pass needs a newly fixed one, so the loop ends.
    for (bool again = true; again;) {
        again = false;
        int room = client, weight = 0;
        // Fixed columns take their caption width out of the room; the others add to the weight by
        // which the rest is shared.
        for (size_t i = 0; i < kColumns; ++i)
            fixed[i] ? room -= least[i] : weight += m_data.m_aiColumnWidths[i];
        for (size_t i = 0; i < kColumns; ++i) {
            if (fixed[i]) {
                width[i] = least[i];
                continue;
            }
            // If the captions alone need more than the visible width, room is negative and counts
            // as 0. The shares are then 0, the columns all end up fixed at their captions, and the
            // grid is wider than its window.
            width[i] = weight > 0 ? std::max(room, 0) * m_data.m_aiColumnWidths[i] / weight : least[i];
            // The other widths of this pass were shared out without this column being fixed, so a
            // further pass has to redo them.
            if (width[i] < least[i]) {
                fixed[i] = true;
                again = true;
            }
        }
    }
    // The last free column takes what the divisions left over.
    int used = 0;
    for (int w : width)
        used += w;
    // Counts down with an unsigned index, testing before the decrement takes effect. In the
    // example above the widths add up to 300, so the last column grows from 144 to 145. If no
    // column is free, nothing is added.
    for (size_t i = kColumns; i-- > 0;)
        if (!fixed[i]) {
            width[i] += std::max(client - used, 0);
            break;
        }
    for (int c = 1; c < E::kColumnCount; ++c)
        m_grid->SetColumnWidth(c, std::max(width[static_cast<size_t>(c - 1)], 8));
}

namespace {

void PlaceAtOwnSize(wxWindow* w, int x, int y)
{
    // Asks for the best size anew on each call, so a label whose text has changed is neither cut
    // off nor too wide.
    w->SetSize(x, y, w->GetBestSize().GetWidth(), w->GetBestSize().GetHeight());
}

} // namespace

// The toolbar is 180 by 25 pixels unless the toolkit's buttons need more;
// the "Default Size" label keeps its gap of 8 to it.
int CHvPriceEditorWindow::ToolbarWidth() const
{
    return std::max(180, m_toolbar->GetBestSize().GetWidth());
}

int CHvPriceEditorWindow::ToolbarHeight() const
{
    return std::max(25, m_toolbar->GetBestSize().GetHeight());
}

// Places the controls from the current client size, so it can be repeated at any time. The lower
// bounds of 20 keep list and grid heights positive in a very small window, where controls may then
// overlap.
void CHvPriceEditorWindow::LayoutControls()
{
    if (!m_ready)
        return;
    if (m_data.Kind() == E::eKind::ByProject) {
        CalculatePosition();
    } else {
        const wxSize client = GetClientSize();
        const int W = client.GetWidth(), H = client.GetHeight();
        const wxSize button = m_close->GetBestSize();
        const int Bw = button.GetWidth(), Bh = button.GetHeight();
        const int toolbarWidth = ToolbarWidth(), toolbarHeight = ToolbarHeight();
        // With a toolbar of 180 pixels this is 196; one of 210 pushes the label to 226.
        const int sizeLabelLeft = std::max(196, 8 + toolbarWidth + 8);
        // For H = 560 and Bh = 26 this gives (534 * 2 - 48) / 3 - 8 = 332. The toolbar then starts
        // at 348 and the grid at 381 when the toolbar is 25 high; the grid is 137 high and ends at
        // 518, 8 pixels above the button.
        const int L = std::max(((H - Bh) * 2 - 48) / 3 - 8, 20);
        m_list->SetSize(8, 8, W - 16, L);
        const int top = L + 16;
        m_toolbar->SetSize(8, top, toolbarWidth, toolbarHeight);
        m_toolbar->Raise();
        PlaceAtOwnSize(m_sizeLabel, sizeLabelLeft, top + 2);
        const int comboX = sizeLabelLeft + m_sizeLabel->GetBestSize().GetWidth() + 8;
        m_combo->SetSize(comboX, top, m_combo->GetSize().GetWidth(), -1);
        // GetRight is the last pixel inside the rectangle, so 1 is added before the gap of 40.
        int x = m_combo->GetRect().GetRight() + 1 + 40;
        const int gaps[] = {8, 24, 8, 0};
        int i = 0;
        // The four texts run on from left to right, each starting where the one before it ends
        // plus its gap: 8 between a label and its value, 24 between the two pairs.
        for (wxStaticText* t : {m_methodLabel, m_method, m_rateLabel, m_rate}) {
            PlaceAtOwnSize(t, x, top + 2);
            x += t->GetBestSize().GetWidth() + gaps[i++];
        }
        const int gridTop = top + toolbarHeight + 8; // L + 49 with the toolbar's 25 pixels
        m_grid->SetSize(8, gridTop, W - 16, std::max(H - Bh - 16 - gridTop, 20));
        m_close->SetSize(W - Bw - 8, H - Bh - 8, Bw, Bh);
    }
    // The list's columns share its width, the last taking the remainder.
    const int columns = m_list->GetColumnCount();
    if (columns > 0) {
        // With 500 pixels and three columns the widths are 166, 166 and 168, so no strip stays
        // empty at the right.
        const int width = m_list->GetClientSize().GetWidth();
        for (int c = 0; c < columns; ++c)
            m_list->SetColumnWidth(c, c + 1 == columns ? width - (columns - 1) * (width / columns) : width / columns);
    }
    // The grid has just been resized, so the shares of its visible width must be worked out again.
    // Without fitting this sets the computed widths once more.
    FitColumns();
}

// The by-project window's eight places: label, picker, list, toolbar,
// "Default Size", combo, grid and OK; then the labour labels in a row.
void CHvPriceEditorWindow::CalculatePosition()
{
    const wxSize client = GetClientSize();
    const int W = client.GetWidth(), H = client.GetHeight();
    const int Bw = m_close->GetBestSize().GetWidth(), Bh = m_close->GetBestSize().GetHeight();
    const int toolbarWidth = ToolbarWidth(), toolbarHeight = ToolbarHeight();
    const int sizeLabelLeft = std::max(196, 8 + toolbarWidth + 8);
    const wxSize label = m_projectLabel->GetBestSize();
    PlaceAtOwnSize(m_projectLabel, 8, 11);
    const int pickerHeight = m_project->Edit()->GetBestSize().GetHeight();
    // What the label leaves of the row, held between 54 and 240. With a label of 40, a client
    // width of 200 gives 136, one of 820 gives 240 and one of 100 gives 54.
    const int pickerWidth = std::max(std::min(W - (label.GetWidth() + 8) - 16, 240), 54);
    // The picker lays its text and pick button out within its width.
    m_project->SetSize(label.GetWidth() + 16, 8, pickerWidth, pickerHeight);
    const int listTop = pickerHeight + 16;
    // The list ends about a third of the way down. For H = 560 and a picker 24 high it starts at
    // 40 and is 173 + 8 - 40 = 141 high, so it ends at 181.
    const int listBottom = listTop + std::max((H - pickerHeight - 16) / 3 + 8 - listTop, 20);
    m_list->SetSize(8, listTop, W - 16, listBottom - listTop);
    m_toolbar->SetSize(8, listBottom + 8, toolbarWidth, toolbarHeight);
    const int toolbarBottom = listBottom + 8 + toolbarHeight;
    PlaceAtOwnSize(m_sizeLabel, sizeLabelLeft, listBottom + 11);
    m_combo->SetSize(m_sizeLabel->GetBestSize().GetWidth() + sizeLabelLeft + 8, listBottom + 8,
                     m_combo->GetSize().GetWidth(), -1);
    // The grid's lower edge is fixed by the button, 8 pixels below it; the grid takes whatever
    // height lies between that edge and the toolbar.
    const int gridBottom = H - Bh - 16;
    m_grid->SetSize(8, toolbarBottom + 4, W - 16, std::max(gridBottom - toolbarBottom - 4, 20));
    m_close->SetSize(W - 8 - Bw, gridBottom + 8, Bw, Bh);
    int x = m_combo->GetRect().GetRight() + 1 + 20;
    for (wxStaticText* t : {m_methodLabel, m_method, m_rateLabel, m_rate}) {
        PlaceAtOwnSize(t, x, listBottom + 11);
        x += t->GetBestSize().GetWidth() + 10;
    }
}
// Hands a tool's command to the data object and then shows the result. An id that is not listed
// returns early and refreshes nothing.
void CHvPriceEditorWindow::OnTool(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case E::kCmdAdd: m_data.OnToolbarAdd(); break;
    case E::kCmdDelete: m_data.OnToolbarDelete(); break;
    case E::kCmdEdit: m_data.OnToolbarEdit(); break;
    case E::kCmdIncreaseFont: m_data.OnIncreaseFont(); break;
    case E::kCmdDecreaseFont: m_data.OnDecreaseFont(); break;
    default: return;
    }
    ShowState();
    // ShowState repaints the list but does not ask for a repaint of the grid's cells, which these
    // commands may have changed.
    m_grid->ForceRefresh();
}

// ---- Price Details ------------------------------------------------------------

CHvPriceDetailsWindow::CHvPriceDetailsWindow(wxWindow* parent, CDlgPriceItemDetails& data)
    : wxDialog(parent, D::IDD, T(kHvUtilIdsPriceDetails)), m_data(data)
{
    m_data.m_window = bridgeWindow(this);
    SetIcon(PricingImageDialogIcon());
    auto* outer = new wxBoxSizer(wxVERTICAL);
    // Four columns make two pairs of label and edit per row; columns 1 and 3, the edits, take the
    // extra width.
    auto* fields = new wxFlexGridSizer(4, wxSize(8, 4));
    fields->AddGrowableCol(1);
    fields->AddGrowableCol(3);
    // The control's id is also the key of its text in the data object. ShowTyped, ShowComputed and
    // Confirm find the control again by that id.
    auto edit = [&](int id, unsigned label) {
        fields->Add(new wxStaticText(this, wxID_ANY, T(label)), 0, wxALIGN_CENTER_VERTICAL);
        auto* text = new wxTextCtrl(this, id, U(m_data.Text(id)), wxDefaultPosition, wxSize(110, -1));
        text->Enable(m_data.IsEnabled(id));
        fields->Add(text, 1, wxEXPAND);
        return text;
    };
    edit(D::kIdcSku, kHvUtilIdsPriceSku);
    edit(D::kIdcSize, kHvUtilIdsPriceSizeOrUnit);
    edit(D::kIdcListPrice, kHvUtilIdsPriceListPrice);
    // Typing goes to the data object at once. ShowTyped then corrects this edit if the data object
    // holds a different text, and ShowComputed shows the amounts that may depend on it.
    edit(D::kIdcCost, kHvUtilIdsPriceCost)->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        if (!m_ready)
            return;
        m_data.OnChangeCost(S(e.GetString()));
        ShowTyped(D::kIdcCost);
        ShowComputed();
    });
    edit(D::kIdcDiscount, kHvUtilIdsPriceDiscount)->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        if (!m_ready)
            return;
        m_data.OnChangeDiscount(S(e.GetString()));
        ShowTyped(D::kIdcDiscount);
        ShowComputed();
    });
    edit(D::kIdcNet, kHvUtilIdsPriceNet);
    edit(D::kIdcDelivery, kHvUtilIdsPriceDelivery);
    edit(D::kIdcInstallation, kHvUtilIdsPriceInstallation);
    edit(D::kIdcGuarantee, kHvUtilIdsPriceGuarantee);
    edit(D::kIdcLabor, kHvUtilIdsPriceLabor);
    // Works like cost and discount; labour is among the texts ShowComputed brings up to date.
    edit(D::kIdcLaborHours, kHvUtilIdsPriceLaborHours)->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        if (!m_ready)
            return;
        m_data.OnChangeLaborHours(S(e.GetString()));
        ShowTyped(D::kIdcLaborHours);
        ShowComputed();
    });
    edit(D::kIdcSupplier, kHvUtilIdsPriceSupplier);
    outer->Add(fields, 1, wxEXPAND | wxALL, 8);

    auto* flags = new wxBoxSizer(wxHORIZONTAL);
    auto check = [&](int id, unsigned label) {
        auto* box = new wxCheckBox(this, id, T(label));
        box->SetValue(m_data.m_checks[id]);
        flags->Add(box, 0, wxRIGHT, 12);
    };
    check(D::kIdcTaxable, kHvUtilIdsPriceTaxable);
    check(D::kIdcDefaultSize, kHvUtilIdsPriceDefaultSize);
    check(D::kIdcAvailable, kHvUtilIdsPriceAvailable);
    // wxRB_GROUP starts a group that the next radio button joins, so choosing one clears the
    // other. One stored check, kIdcEnglish, gives the state of both.
    auto* english = new wxRadioButton(this, D::kIdcEnglish, T(kHvUtilIdsEnglish), wxDefaultPosition, wxDefaultSize,
                                      wxRB_GROUP);
    auto* metric = new wxRadioButton(this, D::kIdcMetric, T(kHvUtilIdsMetric));
    english->SetValue(m_data.m_checks[D::kIdcEnglish]);
    metric->SetValue(!m_data.m_checks[D::kIdcEnglish]);
    // The unit choice is reported as soon as it changes, unlike the check boxes, which Confirm
    // reads at the end.
    english->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { m_data.OnEnglish(); });
    metric->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { m_data.OnMetric(); });
    flags->Add(english, 0, wxRIGHT, 8);
    flags->Add(metric, 0);
    outer->Add(flags, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    outer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(outer);
    // OK is not skipped, so the dialog's own handling cannot close it; it stays open until Confirm
    // succeeds. Other buttons, such as Cancel, are passed on to that handling.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        if (e.GetId() != wxID_OK) {
            e.Skip();
            return;
        }
        if (Confirm())
            EndModal(wxID_OK);
    });
    CentreOnParent();
    // Set last, so that text events raised while the edits are being built and filled do not reach
    // the data object.
    m_ready = true;
}

CHvPriceDetailsWindow::~CHvPriceDetailsWindow()
{
    m_data.m_window = nullptr;
}

void CHvPriceDetailsWindow::ShowTyped(int id)
{
    auto* text = dynamic_cast<wxTextCtrl*>(FindWindow(id));
    // The edit is left alone when the texts agree, which keeps the cursor in place during normal
    // typing. ChangeValue, unlike SetValue, sends no wxEVT_TEXT, so the change handler is not
    // entered again.
    if (text && S(text->GetValue()) != m_data.Text(id)) {
        text->ChangeValue(U(m_data.Text(id)));
        text->SetInsertionPointEnd();
    }
}

void CHvPriceDetailsWindow::ShowComputed()
{
    // The handlers that call this belong to other edits, so the cursor needs no care here.
    // ChangeValue again avoids a text event.
    for (int id : {D::kIdcListPrice, D::kIdcNet, D::kIdcLabor}) {
        auto* text = dynamic_cast<wxTextCtrl*>(FindWindow(id));
        if (text && S(text->GetValue()) != m_data.Text(id))
            text->ChangeValue(U(m_data.Text(id)));
    }
}

// Copies the controls into the data object and lets its OnOK decide; an empty answer keeps the
// dialog open. The texts are stored directly, without the change handlers. Net is not read back,
// so the data object keeps its own text for it.
bool CHvPriceDetailsWindow::Confirm()
{
    for (int id : {D::kIdcSku, D::kIdcSize, D::kIdcListPrice, D::kIdcCost, D::kIdcDiscount, D::kIdcDelivery,
                   D::kIdcInstallation, D::kIdcGuarantee, D::kIdcLabor, D::kIdcLaborHours, D::kIdcSupplier})
        if (auto* text = dynamic_cast<wxTextCtrl*>(FindWindow(id)))
            m_data.m_texts[id] = S(text->GetValue());
    for (int id : {D::kIdcTaxable, D::kIdcDefaultSize, D::kIdcAvailable})
        if (auto* box = dynamic_cast<wxCheckBox*>(FindWindow(id)))
            m_data.m_checks[id] = box->GetValue();
    return m_data.OnOK().has_value();
}
