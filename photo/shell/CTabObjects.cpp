/*
 * Shows a document's components as a one-column list, one numbered row for each, and turns
 * selections and right clicks in it into selections and commands in the active view. Fill writes
 * the rows and keeps the matching component pointers in m_rows, so row numbers mean something only
 * until the next fill. List events pass through OnSelectionChanged or OnItemRightClick, which map
 * rows to components and from there to their outermost groups before the view is told. The
 * m_bQuiet flag marks changes the code itself makes to the list, so that they are not taken for
 * clicks. The static functions hold the choices of text, menu and target without touching the
 * window.
 */
#include "photo/shell/CTabObjects.h"

#include <algorithm>
#include <memory>

#include <wx/menu.h>
#include <wx/tooltip.h>

#include "photo/document/CLumoraComponent.h"
#include "photo/document/CLumoraEngineDoc.h"
#include "photo/document/CLumoraProperty.h"
#include "photo/document/CLumoraShapes.h"
#include "photo/shell/CMainFrame.h"
#include "photo/shell/CWorkspaceBar.h"
#include "photo/shell/CWorkspaceShell.h"
#include "photo/shell/LoadResString.h"
#include "photo/shell/PictavoMenus.h"
#include "photo/view/CDocView.h"
#include "photo/view/CViewWindow.h"
#include "platform/PfMessage.h"
#include "resources/pictavo/PictavoStringIds.h"

namespace pictavo {

namespace {

// The component kinds whose rows name them.
constexpr int kKindBrushPolygon = 8;
constexpr int kKindLightSpot = 10;
constexpr int kKindLightString = 11;
constexpr int kKindLightPolygon = 12;
constexpr int kKindLightCurve = 18;
constexpr int kKindLightPolygonNet = 19;

constexpr const char* kGrouped = "(Grouped) ";

// The light words after " - Light"; null for a kind that is no light.
const char* LightWord(int kind)
{
    // Suffix relies on the null for other kinds to fall through to the polygon wording.
    switch (kind) {
    case kKindLightPolygon: return " Polygon";
    case kKindLightPolygonNet: return " Polygon Net";
    case kKindLightString: return " String";
    case kKindLightSpot: return " Spot";
    case kKindLightCurve: return " Curve";
    default: return nullptr;
    }
}

// Every line break (CR LF, a lone CR or a lone LF) as ", ".
std::string JoinLines(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += ", ";
            // A CR LF pair is consumed as one break, so "A\r\nB" gives "A, B"; two LFs in a row
            // still give two separators.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            continue;
        }
        out += c;
    }
    return out;
}

std::string CatalogueName(const CObjectData& record, CObjectNameLanguage language)
{
    // Spanish wins when both flags are set, and neither flag means the botanical name. An empty
    // Spanish or botanical name falls back to the common one, which RowText has already found to
    // be filled.
    if (language.spanish)
        return record.SpanishName.empty() ? record.CommonName : record.SpanishName;
    if (language.common)
        return record.CommonName;
    return record.BotanicalName.empty() ? record.CommonName : record.BotanicalName;
}

std::string Suffix(const CLumoraComponent& component)
{
    // The order of the tests decides the wording: a category hides everything the type could say.
    if (!component.m_objectData.Category.empty())
        return " - " + component.m_objectData.Category;
    if (const auto* text = dynamic_cast<const CLumoraText*>(&component)) {
        std::string suffix = " - Text";
        if (!text->m_strText.empty())
            suffix += ", " + JoinLines(text->m_strText);
        return suffix;
    }
    if (dynamic_cast<const CLumoraPoly*>(&component)) {
        // Lights are tested before the brush, so a light polygon reads " - Light Polygon" and
        // never gets brush words. A kind 8 polygon with a solid brush reads " - Polygon Brush
        // Solid Color".
        if (const char* light = LightWord(component.m_nKind))
            return std::string(" - Light") + light;
        std::string suffix = " - Polygon";
        if (component.m_nKind == kKindBrushPolygon)
            suffix += " Brush";
        const int brush = component.GetBrushType();
        if (brush == CLumoraBrushProperty::kSolid)
            suffix += " Solid Color";
        else if (brush == CLumoraBrushProperty::kPattern)
            suffix += " Pattern";
        return suffix;
    }
    if (dynamic_cast<const CLumoraImage*>(&component))
        return " - Rectangle";
    return std::string();
}

bool InDocument(const CLumoraEngineDoc& document, const CLumoraComponent* component)
{
    // Compares pointer values and does not look into the component, so it can also be asked about
    // a row whose component has since left the document.
    const auto& list = document.GetComponents();
    return component && std::find(list.begin(), list.end(), component) != list.end();
}

// The outermost group of a member, itself when it belongs to none; null
// when a group on the way is no longer in the document. The walk is
// bounded by the list's length, so a ring of groups cannot hold it.
CLumoraComponent* OwnGroup(const CLumoraEngineDoc& document, CLumoraComponent* component)
{
    CLumoraComponent* target = component;
    for (size_t steps = 0; target && target->m_pGroup && steps <= document.GetComponents().size(); ++steps)
        target = target->m_pGroup;
    return InDocument(document, target) ? target : nullptr;
}

void ShowNotBuilt(unsigned commandTextId)
{
    std::string text = LoadResString(kIdsCantExecuteTheCommandBecause);
    const std::string command = LoadResString(commandTextId);
    const std::string reason = LoadResString(kIdsNotBuiltYet);
    // Each pass fills the first "%s" still left, so the command's name takes the first place and
    // the reason the second. A text with fewer places leaves out what does not fit.
    for (const std::string* part : {&command, &reason}) {
        const size_t at = text.find("%s");
        if (at != std::string::npos)
            text.replace(at, 2, *part);
    }
    PfMessageRequest box;
    box.text = text;
    box.caption = LoadResString(kIdsVerdigoImageEditor);
    box.kind = PfMessageKind::Warning;
    PfMessageBox(box);
}

} // namespace

// ---- The choices ----------------------------------------------------------------------

CObjectNameLanguage CTabObjects::ChooseNameLanguage(int common, int spanish, int symbolNameAs)
{
    // The values 0, 1 and 2 override both flags: (0, 1, 0) gives the common name although Spanish
    // is set. Any other value lets the flags decide.
    switch (symbolNameAs) {
    case 0: return CObjectNameLanguage{true, false};
    case 1: return CObjectNameLanguage{false, false};
    case 2: return CObjectNameLanguage{false, true};
    default: return CObjectNameLanguage{common != 0, spanish != 0};
    }
}

std::string CTabObjects::RowText(const CLumoraComponent& component, int position, CObjectNameLanguage language)
{
    // Positions count from 0 and are shown from 1. A grouped polygon with a solid brush and no
    // common name at position 4 reads "5: (Grouped) Object - Polygon Solid Color".
    const std::string prefix = std::to_string(position + 1) + ": ";
    const std::string grouped = component.m_pGroup ? kGrouped : "";
    // The common name alone decides whether the catalogue is used; a record with just a botanical
    // name is described by its type below.
    if (!component.m_objectData.CommonName.empty())
        return prefix + grouped + CatalogueName(component.m_objectData, language);
    if (dynamic_cast<const CLumoraGroup*>(&component))
        return prefix + "Object Grouping";
    return prefix + grouped + "Object" + Suffix(component);
}

std::vector<CObjectMenuItem> CTabObjects::MenuItems(const CLumoraComponent& target)
{
    std::vector<CObjectMenuItem> items = {
        {kIdsMenuMoveToFront, kIdMoveToFront},
        {kIdsMenuMoveToBack, kIdMoveToBack},
        {kIdsMenuMoveForward, kIdMoveForward},
        {kIdsMenuMoveBackward, kIdMoveBackward},
    };
    // A group gets the four ordering commands and nothing else.
    if (dynamic_cast<const CLumoraGroup*>(&target))
        return items;
    // OnRightClick draws an entry whose command is 0 as a separator.
    items.push_back(CObjectMenuItem{});
    if (!dynamic_cast<const CLumoraPoly*>(&target)) {
        items.push_back({kIdsMenuDuplicate, kIdDuplicate});
        items.push_back({kIdsMenuDuplicateRandomize, kIdDuplicateRandomize});
        items.push_back({kIdsButtonDelete, kIdEditClear});
    }
    items.push_back({kIdsMenuProperties, kIdProperties});
    return items;
}

std::vector<CLumoraComponent*> CTabObjects::ClickTargets(const CLumoraEngineDoc& document,
                                                         const std::vector<CLumoraComponent*>& rows)
{
    std::vector<CLumoraComponent*> targets;
    for (CLumoraComponent* row : rows) {
        // The row's pointer may be older than the document's present list, so it is looked up
        // before OwnGroup reads its group.
        if (!InDocument(document, row))
            continue;
        CLumoraComponent* target = OwnGroup(document, row);
        // Several selected members of one group yield that group once: rows A and B of group G
        // followed by a free C give G, C.
        if (target && std::find(targets.begin(), targets.end(), target) == targets.end())
            targets.push_back(target);
    }
    return targets;
}

CLumoraComponent* CTabObjects::MenuTarget(const CLumoraEngineDoc& document, CLumoraComponent* row)
{
    return InDocument(document, row) ? OwnGroup(document, row) : nullptr;
}

// ---- The list ---------------------------------------------------------------------------

bool CTabObjects::Create(CWorkspaceBar* bar, bool border)
{
    m_pBar = bar;
    const long style =
        wxLC_REPORT | wxLC_NO_HEADER | wxLC_HRULES | wxLC_VRULES | (border ? wxBORDER_SIMPLE : wxBORDER_NONE);
    if (!wxListCtrl::Create(bar, wxID_ANY, wxDefaultPosition, wxDefaultSize, style))
        return false;
    // Has to follow the creation of the window, because BindInput walks the child windows that
    // come with it.
    BindInput();
    return true;
}

void CTabObjects::BindInput()
{
    // Selecting and deselecting share one handler, since OnClick reads the whole selection afresh
    // either way.
    Bind(wxEVT_LIST_ITEM_SELECTED, &CTabObjects::OnSelectionChanged, this);
    Bind(wxEVT_LIST_ITEM_DESELECTED, &CTabObjects::OnSelectionChanged, this);
    Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &CTabObjects::OnItemRightClick, this);
    // The list's rows lie in an inner window on this toolkit, which takes
    // the keys and the mouse before the list does.
    std::vector<wxWindow*> windows = {this};
    for (wxWindow* child : GetChildren())
        windows.push_back(child);
    for (wxWindow* window : windows) {
        window->Bind(wxEVT_KEY_DOWN, &CTabObjects::OnKeyDown, this);
        window->Bind(wxEVT_RIGHT_DOWN, &CTabObjects::OnRButtonDown, this);
        window->Bind(wxEVT_MOTION, &CTabObjects::OnMouseMove, this);
        window->Bind(wxEVT_LEAVE_WINDOW, &CTabObjects::OnMouseLeave, this);
    }
}

void CTabObjects::OnInitialUpdate()
{
    DeleteAllRows();
    // Guards against a second column when the update runs again.
    if (GetColumnCount() == 0)
        InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT);
    // The column is 50 pixels wider than the parent's client area, or just 50 wide without a
    // parent.
    const int width = GetParent() ? GetParent()->GetClientSize().GetWidth() : 0;
    SetColumnWidth(0, width + 50);
}

void CTabObjects::OnActivateView(bool activate)
{
    if (activate && m_pBar)
        m_pBar->FillObjectList();
}

void CTabObjects::DeleteAllRows()
{
    // A tip of a row gone would stay until the pointer moves.
    m_nTipRow = -1;
    UnsetToolTip();
    for (wxWindow* child : GetChildren())
        child->UnsetToolTip();
    // Removing the items may report deselections, which must not reach the view. The flag ends
    // lowered whatever it was before, so Fill raises it again after this call.
    m_bQuiet = true;
    DeleteAllItems();
    m_rows.clear();
    m_bQuiet = false;
}

void CTabObjects::Fill(::CDocView* view, CObjectNameLanguage language)
{
    DeleteAllRows();
    CLumoraEngineDoc* document = view ? view->GetDocument() : nullptr;
    if (!document)
        return;
    auto& list = document->GetComponents();
    // The reference makes this change the document's own list. Without the null entries, each row
    // number equals the component's index and RowText can take every entry by reference.
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    m_bQuiet = true;
    for (size_t i = 0; i < list.size(); ++i) {
        const int row = static_cast<int>(i);
        InsertItem(row, wxString::FromUTF8(RowText(*list[i], row, language)));
        // Pushed in step with InsertItem, because RowComponent finds a row's component by its
        // index here.
        m_rows.push_back(list[i]);
    }
    // The toolkit's list passes over clicks while no row is its current
    // one: the first row is, unselected, so the first click counts.
    if (!m_rows.empty())
        SetItemState(0, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    m_bQuiet = false;
}

CLumoraComponent* CTabObjects::RowComponent(int row) const
{
    // Any number outside the rows, such as -1, gives null, and the callers check for it.
    return row >= 0 && row < RowCount() ? m_rows[static_cast<size_t>(row)] : nullptr;
}

void CTabObjects::SetColumnWidthTo(int width)
{
    // Negative widths are raised to 0, since the toolkit reads -1 and -2 as requests for automatic
    // sizing.
    if (GetColumnCount() > 0)
        SetColumnWidth(0, std::max(0, width));
}

std::vector<int> CTabObjects::SelectedRows() const
{
    std::vector<int> rows;
    // The search starts before the first row at -1 and gets -1 back when no selected row is left,
    // so the rows come out in ascending order.
    for (long item = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(static_cast<int>(item));
    return rows;
}

void CTabObjects::SelectRowsQuietly(int onlyRow)
{
    // The earlier state is put back at the end, so a call made while the list is already quiet
    // does not end that quiet early.
    const bool wasQuiet = m_bQuiet;
    m_bQuiet = true;
    // SelectedRows returns its own vector, so deselecting does not disturb the loop. With onlyRow
    // at -1 no row is spared and nothing is selected afterwards.
    for (int row : SelectedRows())
        if (row != onlyRow)
            SetItemState(row, 0, wxLIST_STATE_SELECTED);
    if (onlyRow >= 0 && onlyRow < GetItemCount())
        SetItemState(onlyRow, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_bQuiet = wasQuiet;
}

void CTabObjects::OnSelectionChanged(wxListEvent& event)
{
    event.Skip();
    // When a click moves the selection from row 2 to row 5, the first of the two events queues
    // OnClick and the second finds it pending and stops here.
    if (m_bQuiet || m_bClickPending)
        return;
    // One click may select and deselect several rows: the view follows once
    // the list has settled.
    m_bClickPending = true;
    CallAfter([this] {
        // Lowered before OnClick runs, so that a selection change arriving from then on queues a
        // new call.
        m_bClickPending = false;
        OnClick();
    });
}

void CTabObjects::OnClick()
{
    ::CDocView* view = CWorkspaceShell::Get().GetActiveView();
    if (!view || !view->GetDocument())
        return;
    // The view's selection is rebuilt from nothing on every click; the targets are then added one
    // by one.
    view->Select(nullptr, false);
    std::vector<CLumoraComponent*> rows;
    for (int row : SelectedRows())
        if (CLumoraComponent* component = RowComponent(row))
            rows.push_back(component);
    for (CLumoraComponent* target : ClickTargets(*view->GetDocument(), rows))
        view->Select(target, true);
    if (view->GetWindow())
        view->GetWindow()->InvalidateAll(false);
}

void CTabObjects::OnRButtonDown(wxMouseEvent& event)
{
    // The row under the pointer alone is selected by the list's own handling.
    SelectRowsQuietly(-1);
    // SelectRowsQuietly has restored the flag, so it is raised anew to cover the list's own
    // selecting after Skip. The deferred call lowers it once this event has been handled.
    m_bQuiet = true;
    event.Skip();
    CallAfter([this] { m_bQuiet = false; });
}

void CTabObjects::OnItemRightClick(wxListEvent& event)
{
    const int row = static_cast<int>(event.GetIndex());
    SelectRowsQuietly(row);
    OnRightClick(row);
}

void CTabObjects::OnRightClick(int row)
{
    ::CDocView* view = CWorkspaceShell::Get().GetActiveView();
    if (!view || !view->GetDocument() || row < 0)
        return;
    // Done before the target is known, so a row whose component has left the document ends with no
    // new selection and no menu.
    view->Select(nullptr, false);
    if (view->GetWindow())
        view->GetWindow()->InvalidateAll(false);
    CLumoraComponent* target = MenuTarget(*view->GetDocument(), RowComponent(row));
    if (!target)
        return;
    view->Select(target, true);
    // Built for the target and not for the row: a right click on a grouped picture offers the
    // group's shorter menu.
    const std::vector<CObjectMenuItem> items = MenuItems(*target);
    wxMenu menu;
    for (const CObjectMenuItem& item : items) {
        if (item.command == 0)
            menu.AppendSeparator();
        else
            menu.Append(WxId(item.command), wxString::FromUTF8(LoadResString(item.textId)));
    }
    const int chosen = GetPopupMenuSelectionFromUser(menu);
    if (chosen == wxID_NONE)
        return;
    // Menu ids come from WxId, so the choice is turned back into a command number before it is
    // compared with the items.
    const int command = CommandOf(chosen);
    const auto item = std::find_if(items.begin(), items.end(), [command](const CObjectMenuItem& i) {
        return i.command == command;
    });
    if (item == items.end())
        return;
    // The item was looked up for its text, which names the command in the message when the shell
    // does not run it.
    if (!CWorkspaceShell::Get().RunViewCommand(command))
        ShowNotBuilt(item->textId);
}

void CTabObjects::OnMouseMove(wxMouseEvent& event)
{
    event.Skip();
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!window)
        return;
    int flags = 0;
    // The position is relative to the window that got the event, which may be the inner one, while
    // HitTest expects the list's own coordinates. The way through the screen serves both.
    const wxPoint at = ScreenToClient(window->ClientToScreen(event.GetPosition()));
    long row = HitTest(at, flags);
    if (row < 0 || row >= GetItemCount() || !(flags & wxLIST_HITTEST_ONITEM))
        row = -1;
    // The list leaves a few pixels round a label; a text that does not fit
    // within them is drawn cut off. Whether it fits is asked at every move:
    // the pane may have been narrowed while the pointer rested on the row.
    constexpr int kLabelMargin = 8;
    const wxString text = row >= 0 ? GetItemText(row) : wxString();
    // The narrower of column and client area limits what can be seen. With a column of 250 and a
    // client area of 200, a text of 195 pixels counts as cut (203 > 200) and one of 192 does not.
    const int shown = std::min(GetColumnWidth(0), GetClientSize().GetWidth());
    const bool cut = row >= 0 && GetTextExtent(text).GetWidth() + kLabelMargin > shown;
    const int tipRow = cut ? static_cast<int>(row) : -1;
    // The tip is touched just when the row it belongs to changes, not on every pointer move; -1
    // stands for no tip.
    if (tipRow == m_nTipRow)
        return;
    m_nTipRow = tipRow;
    if (cut)
        window->SetToolTip(text);
    else
        window->UnsetToolTip();
}

void CTabObjects::OnMouseLeave(wxMouseEvent& event)
{
    event.Skip();
    // Forgotten here so that coming back to the same row sets its tip again.
    m_nTipRow = -1;
    if (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject()))
        window->UnsetToolTip();
}

void CTabObjects::OnKeyDown(wxKeyEvent& event)
{
    // The selection changes by the mouse alone.
    switch (event.GetKeyCode()) {
    case WXK_LEFT: case WXK_UP: case WXK_RIGHT: case WXK_DOWN:
    case WXK_NUMPAD_LEFT: case WXK_NUMPAD_UP: case WXK_NUMPAD_RIGHT: case WXK_NUMPAD_DOWN:
        // Returning without Skip keeps these keys from the list's own handling.
        return;
    default:
        event.Skip();
    }
}

} // namespace pictavo
