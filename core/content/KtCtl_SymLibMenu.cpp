/*
 * Turns the flat, levelled records of a stencil menu into nested rows, shows them as a popup under
 * a button and switches to the library that is chosen. SetMenuData must come first, since the rows
 * are built from its records at each drop-down. A leaf's command is the first command plus its
 * record index, which lets Choose go straight back to the record and its path. Headings carry
 * command 0.
 */
#include "core/content/KtCtl_SymLibMenu.h"

#include <wx/button.h>
#include <wx/menu.h>

#include "core/app/KtApp.h"
#include "core/controls/KtContentFiles.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtStatus.h"
#include "core/views/KtTipWx.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {
constexpr std::uint32_t kLibMenuStyle = 0x2000;
// A menu nested deeper than this is cut: its entries come as plain items.
constexpr int kMaxDepth = 16;

wxMenu* MakeMenu(const std::vector<KtSymLibMenuRow>& rows)
{
    // The caller owns the returned menu; submenus pass to their parent when appended.
    auto* menu = new wxMenu;
    for (const KtSymLibMenuRow& row : rows) {
        if (row.command == 0)
            menu->AppendSubMenu(MakeMenu(row.rows), wxString::FromUTF8(row.name));
        else
            menu->Append(row.command, wxString::FromUTF8(row.name));
    }
    return menu;
}
} // namespace

// Consumes records from the shared index until one lies above this level or has level 0 or less.
// Levels 1, 2, 2, 1 give a heading with two entries, then a plain row with the first command plus
// 3, and a count of 4.
void KtSymLibMenuWalk(const std::vector<KtStencilMenuRecord>& records, size_t& index, int level,
    std::vector<KtSymLibMenuRow>& rows, int& count)
{
    while (index < records.size() && records[index].level >= level && records[index].level > 0) {
        const size_t current = index;
        const bool heads = index + 1 < records.size() && records[index + 1].level > level;
        ++count;
        ++index;
        if (heads && level < kMaxDepth) {
            KtSymLibMenuRow row{ records[current].caption, 0, {} };
            // Passes the record's real level, so a jump from 1 to 3 still nests once. The
            // recursion has moved index past all entries of the submenu when it returns.
            KtSymLibMenuWalk(records, index, records[index].level, row.rows, count);
            rows.push_back(std::move(row));
        } else {
            rows.push_back({ records[current].caption, kSymLibMenuFirstCommand + static_cast<int>(current), {} });
        }
    }
}

KtCtl_SymLibMenu::KtCtl_SymLibMenu() : KtCtlMenu(kSymLibMenuId) {}

KtCtl_SymLibMenu::~KtCtl_SymLibMenu() = default;

bool KtCtl_SymLibMenu::CreateLibMenu(wxWindow* parent, wxWindow* bar)
{
    if (!CreateMenu(kLibMenuStyle, kSymLibMenuId, ""))
        return false;
    AddFriend(nullptr, nullptr, kSymLibMenuId, kLibMenuStyle);
    m_barWindow = bar;
    wxButton* button = nullptr;
    if (parent) {
        button = new wxButton(parent, kSymLibMenuId, wxString::FromUTF8("\xe2\x96\xbe"), wxDefaultPosition,
            wxSize(29, 23), wxBU_EXACTFIT);
        // The handler holds this object, so it must outlive the button.
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DropDown(); });
    }
    AttachWindow(button, kSymLibMenuId, CRect(0, 0, 1, 1));
    return true;
}

void KtCtl_SymLibMenu::SetMenuData(const KtStencilMenu* menu)
{
    m_menu = menu;
    // The records are taken once. Later changes to the menu show only after another call; null
    // empties the list.
    m_records = menu ? KtStencilMenuRecords(*menu) : std::vector<KtStencilMenuRecord>();
}

int KtCtl_SymLibMenu::BuildRows(std::vector<KtSymLibMenuRow>& rows) const
{
    size_t index = 0;
    int count = 0;
    KtSymLibMenuWalk(m_records, index, 1, rows, count);
    return count;
}

bool KtCtl_SymLibMenu::Choose(int command) const
{
    std::vector<KtSymLibMenuRow> rows;
    // The walk can stop before the last record, so a command is checked against the records walked
    // and not only against their number.
    const int walked = BuildRows(rows);
    const int index = command - kSymLibMenuFirstCommand;
    if (command == 0 || index < 0 || index >= walked || index >= static_cast<int>(m_records.size()))
        return false;
    const std::string& path = m_records[static_cast<size_t>(index)].path;
    // An entry without a path is ignored silently; a path whose file is gone shows an error box.
    if (path.empty())
        return false;
    if (!KtContentFileExists(path)) {
        CAD_MsgDispatch(kMsgErrorBox, kIdsSymbolLibraryDoesNotExist, path.c_str());
        return false;
    }
    KtApp* app = KtGetApp();
    return app && app->SymbolLibraryChanged(path.c_str());
}

void KtCtl_SymLibMenu::DropDown()
{
    KtHideTip();
    std::vector<KtSymLibMenuRow> rows;
    BuildRows(rows);
    wxWindow* button = GetWxWindow();
    if (!button || rows.empty())
        return;
    std::unique_ptr<wxMenu> menu(MakeMenu(rows));
    const wxSize size = button->GetSize();
    // Waits for the user and returns the chosen command, or wxID_NONE when the menu is dismissed.
    const int chosen = button->GetPopupMenuSelectionFromUser(*menu, wxPoint(0, size.GetHeight() - 1));
    if (chosen == wxID_NONE)
        return;
    Choose(chosen);
}
