#pragma once
// The symbol page's library menu button: the libraries of the librarian's
// stencil menu arranged as a tree of submenus.
#include <string>
#include <vector>

#include "core/bars/KtPageWindow.h"
#include "core/entities/KtCtlSimple.h"
#include "core/symbols/KtStencilMenu.h"

struct KtStencilMenu;

inline constexpr int kSymLibMenuId = 3423;
inline constexpr int kSymLibMenuFirstCommand = 5000;

// One row of the popup the menu builds: a submenu with its rows, or an item
// with its command.
struct KtSymLibMenuRow {
    std::string name;
    int command = 0; // 0 for a submenu
    std::vector<KtSymLibMenuRow> rows;
    bool operator==(const KtSymLibMenuRow&) const = default;
};

class KtCtl_SymLibMenu : public KtCtlMenu, public KtPageWindow {
public:
    KtCtl_SymLibMenu();
    ~KtCtl_SymLibMenu() override;

    bool CreateLibMenu(wxWindow* parent, wxWindow* bar);
    void SetMenuData(const KtStencilMenu* menu);
    const KtStencilMenu* MenuData() const { return m_menu; }

    // Builds the popup from the menu data; the number of entries walked.
    int BuildRows(std::vector<KtSymLibMenuRow>& rows) const;
    // The entry chosen by command: switches the library (or says it is
    // missing); false when nothing happens.
    bool Choose(int command) const;
    void DropDown() override;

private:
    const KtStencilMenu* m_menu = nullptr;
    std::vector<KtStencilMenuRecord> m_records;
    wxWindow* m_barWindow = nullptr;
};

// Walks records from start at level: the popup rows of that level; count
// gets the entries consumed. A record of level 0 or below ends the walk.
void KtSymLibMenuWalk(const std::vector<KtStencilMenuRecord>& records, size_t& index, int level,
    std::vector<KtSymLibMenuRow>& rows, int& count);
