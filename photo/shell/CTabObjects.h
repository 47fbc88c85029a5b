#pragma once
// The object list of the workspace pane: one numbered row per component of
// the active project, in document order, naming what the component is. A
// click on rows selects their components in the editing view (a member of a
// group selects its group), a right click offers the row's arrange, duplicate,
// delete and properties commands. Each row keeps the component it was made
// for, so a list that lags behind the document never picks another one.
#include <string>
#include <vector>

#include <wx/listctrl.h>

class CDocView;
class CLumoraComponent;
class CLumoraEngineDoc;

namespace pictavo {

class CWorkspaceBar;

// The commands of the row menu, as the editing view's menus send them.
inline constexpr int kIdMoveToFront = 32767;
inline constexpr int kIdMoveToBack = 32778;
inline constexpr int kIdMoveForward = 32780;
inline constexpr int kIdMoveBackward = 32782;
inline constexpr int kIdDuplicate = 32685;
inline constexpr int kIdDuplicateRandomize = 32678;

// Which catalogue name a row shows: Spanish before common before botanical.
struct CObjectNameLanguage {
    bool common = true;
    bool spanish = false;
};

// One item of the row menu: its text's string id and its command; a
// separator has both 0.
struct CObjectMenuItem {
    unsigned textId = 0;
    int command = 0;
    bool operator==(const CObjectMenuItem&) const = default;
};

class CTabObjects : public wxListCtrl {
public:
    CTabObjects() = default;
    // The list's window in the pane; border when the XP style is off.
    bool Create(CWorkspaceBar* bar, bool border);

    // ---- The choices, without a window.
    // "ShowSymbolNameAs" 0 common names, 1 botanical, 2 Spanish; any other
    // value keeps the content explorer's two switches.
    static CObjectNameLanguage ChooseNameLanguage(int common, int spanish, int symbolNameAs);
    // The text of the row at position (from 0) for that component.
    static std::string RowText(const CLumoraComponent& component, int position, CObjectNameLanguage language);
    // The row menu of a target component.
    static std::vector<CObjectMenuItem> MenuItems(const CLumoraComponent& target);
    // What a click on rows selects: the rows' components still in the
    // document, a group member's outermost group in its place, each once,
    // in row order.
    static std::vector<CLumoraComponent*> ClickTargets(const CLumoraEngineDoc& document,
                                                       const std::vector<CLumoraComponent*>& rows);
    // The component a row's menu works on: the row's own, or the outermost
    // group of a member; null when it is no longer in the document.
    static CLumoraComponent* MenuTarget(const CLumoraEngineDoc& document, CLumoraComponent* row);

    // ---- The list.
    void OnInitialUpdate();
    // The page becomes the shown tab: the pane refills the list.
    void OnActivateView(bool activate);
    // Empties the list and writes one row per component of the view's
    // document; null entries of its list are taken out of it.
    void Fill(::CDocView* view, CObjectNameLanguage language);
    void DeleteAllRows();
    // The component row i was made for (null out of range).
    CLumoraComponent* RowComponent(int row) const;
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    // The column spans the given width.
    void SetColumnWidthTo(int width);

    // The handlers of the mouse.
    void OnClick();
    void OnRightClick(int row);

private:
    void BindInput();
    void OnSelectionChanged(wxListEvent& event);
    void OnItemRightClick(wxListEvent& event);
    void OnRButtonDown(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    // Label tips: a row whose text the column cuts off shows it whole in
    // a tip while the pointer rests on it.
    void OnMouseMove(wxMouseEvent& event);
    void OnMouseLeave(wxMouseEvent& event);
    void SelectRowsQuietly(int onlyRow);
    std::vector<int> SelectedRows() const;

    CWorkspaceBar* m_pBar = nullptr;
    std::vector<CLumoraComponent*> m_rows; // not owned: the document's
    // Set while the list's selection changes through this class, whose
    // selection events are not the user's clicks.
    bool m_bQuiet = false;
    bool m_bClickPending = false;
    // The row whose text the tip shows, -1 for none.
    int m_nTipRow = -1;
};

} // namespace pictavo
