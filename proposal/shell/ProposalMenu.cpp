/*
 * Holds the main menu and the accelerator keys as constant tables and turns the flat menu rows
 * into a nested tree. MainMenuTree walks MainMenuRows once, with Popup and End rows as opening and
 * closing brackets, so the order of the rows is the structure of the menu. The command texts take
 * another path: CommandPrompt and CommandShortName each fetch one string through
 * LoadProposalString and split it at its first line break. Both tables are built on first use and
 * not changed afterwards.
 */
#include "proposal/shell/ProposalMenu.h"

#include "platform/PfStringTable.h"
#include "proposal/shell/ProposalIds.h"

// Declared outside namespace proposal on purpose: inside it the same line would name a different
// object, and the link would fail.
extern const PfModule g_proposalModule;

namespace proposal {

namespace {
using K = eMenuKind;
} // namespace

// Each Popup row needs its own End, nested ones too: the End of Horticopia is followed at once by
// the End of Export. Without one, the menus after it would land inside the popup left open.
// Separator and End rows have a null text, so check it before making a string of it.
const std::vector<MenuRow>& MainMenuRows()
{
    static const std::vector<MenuRow> rows = {
        {K::Popup, 0, "&File"},
        {K::Item, kCmdNew, "&New..."},
        {K::Item, kCmdOpen, "&Open..."},
        {K::Item, kCmdDuplicate, "&Duplicate..."},
        {K::Item, kCmdDelete, "De&lete..."},
        {K::Separator, 0, nullptr},
        {K::Item, kCmdPrintReports, "&Print Reports..."},
        {K::Separator, 0, nullptr},
        {K::Popup, 0, "&Import"},
        {K::Item, kCmdImportDatabase, "&Database..."},
        {K::Item, kCmdImportPrices, "&Prices..."},
        {K::Item, kCmdImportCustomers, "&Customers..."},
        {K::End, 0, nullptr},
        {K::Popup, 0, "&Export"},
        {K::Item, kCmdExportDatabase, "Database..."},
        {K::Item, kCmdExportPrices, "Verdigo &Prices"},
        {K::Item, kCmdExportCustomers, "Cus&tomers..."},
        {K::Separator, 0, nullptr},
        {K::Item, kCmdExportQuickBooks, "&QuickBooks..."},
        {K::Item, kCmdExportClip, "&CLIP..."},
        {K::Item, kCmdExportSlicePlus, "SLICEplus..."},
        {K::Item, kCmdExportIncludeSoftware, "Include Software..."},
        {K::Popup, 0, "Horticopia"},
        {K::Item, kCmdExportHorticopia, "Data &File..."},
        {K::Separator, 0, nullptr},
        {K::Item, kCmdLoadHorticopia, "&Load Data Sheets..."},
        {K::Item, kCmdPrintHorticopia, "&Print Data Sheets..."},
        {K::End, 0, nullptr},
        {K::End, 0, nullptr},
        {K::Separator, 0, nullptr},
        {K::Item, kCmdPdfBooklet, "PDF Booklet Creator..."},
        {K::Separator, 0, nullptr},
        {K::Item, kCmdExit, "E&xit"},
        {K::End, 0, nullptr},

        {K::Popup, 0, "&Tools"},
        {K::Item, kCmdCustomerList, "&Customer List..."},
        {K::Item, kCmdCompanySetup, "Com&pany Setup..."},
        {K::Separator, 0, nullptr},
        {K::Item, kCmdPriceAdjustments, "Price Adjustments..."},
        {K::Popup, 0, "P&rice List"},
        {K::Item, kCmdPricesAll, "&All Objects..."},
        {K::Item, kCmdPricesByCategory, "By &Category..."},
        {K::Item, kCmdPricesByProject, "By &Project..."},
        {K::Item, kCmdPricesByFavorites, "By &Favorites..."},
        {K::End, 0, nullptr},
        {K::Item, kCmdEditDatabase, "&Edit Database and Prices..."},
        {K::Item, kCmdEditAssemblies, "Edit &Assemblies..."},
        {K::Separator, 0, nullptr},
        {K::Item, kCmdCommonTools, "Verdigo &Tools..."},
        {K::Item, kCmdBackup, "&Backup Database..."},
        {K::Item, kCmdOrganizeFavorites, "&Organize Favorites..."},
        {K::End, 0, nullptr},

        // Filled each time it opens; the separator stays.
        {K::Popup, 0, "Reports"},
        {K::Separator, 0, nullptr},
        {K::End, 0, nullptr},

        {K::Popup, 0, "&Window"},
        {K::Item, kCmdWindowCascade, "&Cascade"},
        {K::Item, kCmdWindowTileHorizontal, "&Tile Horizontally"},
        {K::Item, kCmdWindowTileVertical, "&Tile Verticatally"},
        {K::Item, kCmdWindowArrange, "&Arrange Icons"},
        {K::End, 0, nullptr},

        {K::Popup, 0, "&Help"},
        {K::Item, kCmdHelp, "Verdigo Proposal &Help..."},
        {K::Item, kCmdTutorials, "Verdigo &Tutorials..."},
        {K::Item, kCmdAbout, "&About Verdigo Proposal..."},
        {K::End, 0, nullptr},
    };
    return rows;
}

std::vector<MenuTree> MainMenuTree()
{
    MenuTree root;
    // The path of open popups, with the root at the bottom; new rows go into the popup on top.
    std::vector<MenuTree*> stack{&root};
    for (const MenuRow& row : MainMenuRows()) {
        MenuTree& parent = *stack.back();
        switch (row.kind) {
        case K::Item:
        case K::Separator:
            parent.children.push_back({row.kind, row.id, row.text ? row.text : "", {}});
            break;
        case K::Popup:
            parent.children.push_back({row.kind, 0, row.text, {}});
            // The pointer stays valid although push_back can move a vector's elements: the
            // parent's list gets no further entry until this popup's End has taken the pointer off
            // the stack.
            stack.push_back(&parent.children.back());
            break;
        case K::End:
            // The root is never popped, so a surplus End is ignored and stack.back() has an
            // element for the next row.
            if (stack.size() > 1)
                stack.pop_back();
            break;
        }
    }
    return root.children;
}

const std::vector<AccelRow>& AcceleratorRows()
{
    // Copy, cut, paste and undo have two keys each. Insert means copy with Ctrl but paste with
    // Shift, so a lookup has to compare the modifiers as well as the key.
    static const std::vector<AccelRow> rows = {
        {kAccelCtrl, 'C', kCmdEditCopy},          {kAccelCtrl, kKeyInsert, kCmdEditCopy},
        {kAccelCtrl, 'X', kCmdEditCut},           {kAccelShift, kKeyDelete, kCmdEditCut},
        {kAccelCtrl, 'V', kCmdEditPaste},         {kAccelShift, kKeyInsert, kCmdEditPaste},
        {kAccelCtrl, 'Z', kCmdEditUndo},          {kAccelAlt, kKeyBackspace, kCmdEditUndo},
        {kAccelCtrl, 'N', kCmdFileNewStd},        {kAccelCtrl, 'O', kCmdFileOpenStd},
        {kAccelCtrl, 'P', kCmdFilePrintStd},      {kAccelNone, kKeyF6, kCmdNextPane},
        {kAccelShift, kKeyF6, kCmdPrevPane},
    };
    return rows;
}

int ReportsMenuIndex(bool activeProposalMaximised)
{
    // Counted from 0: File 0, Tools 1, Reports 2. The numbers follow the order of the popups in
    // MainMenuRows and must change with it.
    return activeProposalMaximised ? 3 : 2;
}

std::string LoadProposalString(unsigned id)
{
    const char* text = g_proposalModule.Find(id);
    return text ? text : std::string();
}

std::string CommandPrompt(int id)
{
    const std::string text = LoadProposalString(static_cast<unsigned>(id));
    // Without a line break find gives npos, and substr then returns the whole text as the prompt.
    return text.substr(0, text.find('\n'));
}

std::string CommandShortName(int id)
{
    const std::string text = LoadProposalString(static_cast<unsigned>(id));
    const size_t cut = text.find('\n');
    // The npos check is needed: npos + 1 wraps to 0, which would return the whole prompt as the
    // short name.
    return cut == std::string::npos ? std::string() : text.substr(cut + 1);
}

} // namespace proposal
