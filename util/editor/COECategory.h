#pragma once
// The pane the catalogue editor shows for a category, a top-level
// favourites folder, or when nothing is selected: the node's name, editable
// when the node is, and the category's subcategories, a group of them listed
// once by its name. Given the name of a group instead of the category's, it
// lists the group's members, and renaming renames the group in each.
//
// Every change of the name is stored at once; a group is renamed in one
// transaction, all members or none. A favourites folder shows its name,
// read-only, over an empty list.
#include <memory>
#include <string>
#include <vector>

#include "platform/PfWindow.h"
#include "util/editor/COEIds.h"
#include "util/editor/CSubPane.h"
#include "util/sql/CSql.h"

class CategoryNodeInfo;
class COEMainDialog;

class COECategory : public CSubPane {
public:
    enum eControl : int { kIdcName = 7037, kIdcList = 7039, kIdcNameText = 7367 };

    // Opens the pane's connection to the object database of the shared
    // settings; one that does not open makes each step report its failure.
    COECategory();
    ~COECategory() override;
    using CSubPane::CreateSubPane;
    bool CreateSubPane(COECommandTarget* parent, PfRect rect, bool show) override
    {
        return CSubPane::CreateSubPane(parent, oe::kTemplateCategory, rect, show);
    }
    void SetWindow(PfWindow* window) { m_window = window; }

    // The node shown (none: nothing selected) and the text of its tree item.
    void SetObject(CategoryNodeInfo* node, const std::string& text);
    // The node's tree label was edited: the name box takes it and stores it.
    void SetCategoryName(const std::string& text);
    // The SubcategoryID of the selected entry, -1 when none is selected.
    int GetSelectedSubcategory() const;
    // Removes the first entry of that SubcategoryID.
    void DeleteSubcategory(int subcategoryID);
    void ClearList();

    // ---- Handlers the window calls -------------------------------------------
    // The name box's text changed (every keystroke).
    void OnEnUpdateCategoryname(const std::string& text);
    // The user selected entry index (-1: none).
    void OnSelect(int index);
    // A double click on the list: the selected entry's node is selected in the tree.
    void OnLbnDblclkSubcategorylist();

    // ---- What the window shows --------------------------------------------------
    struct Entry {
        std::string text;
        std::unique_ptr<CategoryNodeInfo> record;
    };
    // Sorted as a sorting list box sorts, ignoring case.
    const std::vector<Entry>& Entries() const { return m_entries; }
    int GetSelection() const { return m_selected; }
    // The name box's (and the read-only text's) text, and which of the two shows.
    const std::string& GetName() const { return m_name; }
    bool IsNameEditable() const { return m_editable; }
    const std::string& GetHeldName() const { return m_held; }
    bool IsUpdateable() const;
    CategoryNodeInfo* GetNode() const { return m_node; }

private:
    COEMainDialog* Editor() const;
    void AddEntry(const std::string& text, bool updateable, int subcategoryID);
    void Store(const std::string& text, bool withTree);
    void ShowError(const std::exception& error) const { DisplaySQLError(m_window, error); }

    CSqlConnection m_connection;
    PfWindow* m_window = nullptr;
    CategoryNodeInfo* m_node = nullptr;
    std::string m_held;
    std::string m_name;
    bool m_editable = false;
    std::vector<Entry> m_entries;
    int m_selected = -1;
    bool m_storing = false;
};
