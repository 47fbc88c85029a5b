/*
 * Assigns the window's children, commands and resources their integer ids, and supplies the tool
 * bar and menu contents as ordered lists built from those ids. A caller passes a bar's resource
 * number to ToolBarButtons and walks the result from left to right; the same ids then find the
 * finished tools, their pictures and their tool tips. Each list is a function-local static
 * returned by const reference, so it is built on first use and the reference stays good while the
 * program runs.
 */
#pragma once
// The proposal window's control, command and resource numbers by name, and
// its two tool bars and "Add" menu as data.
#include <vector>

namespace proposal {

enum eEditorControl : int {
    kCtlTab = 100,
    kCtlGrid = 200,
    kCtlTaxableLabel = 201,
    kCtlTaxable = 202,
    kCtlExemptLabel = 203,
    kCtlExempt = 204,
    kCtlTaxesLabel = 205,
    kCtlTaxes = 206,
    kCtlTotalLabel = 207,
    kCtlTotal = 208,
    kCtlToolBar = 209,
    kCtlOverrideTotal = 210,
    kCtlTermsLabel = 211,
    kCtlTermsList = 212,
    kCtlViewer = 12345,
    kCtlProperties = 12346,
};

enum eEditorCommand : int {
    kCmdAddItems = 7000,
    kCmdDeleteItem = 7001,
    kCmdEditItem = 7002,
    kCmdFontLarger = 7003,
    kCmdFontSmaller = 7004,
    kCmdAddItem = 7008,
    kCmdAddFromCategory = 7009,
    kCmdAddBySku = 7010,
    kCmdAddFromProject = 7011,
    kCmdAddDiscount = 7012,
    kCmdMoveItemDown = 7013,
    kCmdMoveItemUp = 7014,
    kCmdRefreshPrices = 7016,
    kCmdProposalSummary = 7017,
    kCmdAddFavorite = 7018,
    kCmdAddAssembly = 7019,
    kCmdAddFromFavorites = 7020,
    kCmdSearch = 7023,
    kCmdCreateEstimate = 7024,
    kCmdRefreshFromGreenhouse = 7026,
};

enum eEditorResource : int {
    kResToolBarPlain = 1002,     // accounting link not connected
    kResAddMenu = 1003,
    kResToolBarAccounting = 1004, // accounting link connected
    kResWindowIcon = 1300,
};

// Separators are 0.
inline const std::vector<int>& ToolBarButtons(int resource)
{
    // The two bars agree up to kCmdRefreshPrices. After it this one has kCmdRefreshFromGreenhouse,
    // the other a separator and kCmdCreateEstimate.
    static const std::vector<int> plain = {kCmdAddItems,   kCmdDeleteItem,      kCmdEditItem,      0,
                                           kCmdFontLarger, kCmdFontSmaller,     0,                 kCmdMoveItemUp,
                                           kCmdMoveItemDown, 0,                 kCmdProposalSummary, kCmdRefreshPrices,
                                           kCmdRefreshFromGreenhouse};
    static const std::vector<int> accounting = {kCmdAddItems,     kCmdDeleteItem, kCmdEditItem,        0,
                                                kCmdFontLarger,   kCmdFontSmaller, 0,                  kCmdMoveItemUp,
                                                kCmdMoveItemDown, 0,              kCmdProposalSummary, kCmdRefreshPrices,
                                                0,                kCmdCreateEstimate};
    // An unknown resource number gets the plain bar rather than an error.
    return resource == kResToolBarAccounting ? accounting : plain;
}

// In the list below text is null exactly where id is 0, so test id before reading text.
struct AddMenuItem {
    int id; // 0: separator
    const char* text;
};
inline const std::vector<AddMenuItem>& AddMenuItems()
{
    static const std::vector<AddMenuItem> items = {
        {kCmdAddItem, "Add Item..."},
        {kCmdAddFromCategory, "Add Items from Category List..."},
        {kCmdAddBySku, "Add Items by SKU..."},
        {kCmdAddFromProject, "Add Items from a Project..."},
        {kCmdAddFromFavorites, "Add Items from Favorites..."},
        {0, nullptr},
        {kCmdSearch, "Search..."},
        {0, nullptr},
        {kCmdAddFavorite, "Add Favorite..."},
        {kCmdAddAssembly, "Add Assembly..."},
        {0, nullptr},
        {kCmdAddDiscount, "Add a Discount..."},
    };
    return items;
}

// The limits the font commands keep the grid font within.
inline constexpr int kSmallestGridFont = 8;
// Both limits are sizes the grid may have: a stored 20 is used as it is, while a stored 25 is
// brought down to 20.
inline constexpr int kLargestGridFont = 20;

} // namespace proposal
