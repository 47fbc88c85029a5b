#pragma once
// The two catalogue tree choosers: "Select Category" (dialog 8117), which
// picks a subcategory for a new object, and "Add Object" (dialog 8035), which
// asks for a new object's names and SKU and its subcategory. Both show the
// categories with their subcategories grouped by the part of a name before
// its first "/" ("%047" is a slash of the name itself). Their windows are
// shown by the installed chooser views and call the handlers below; the
// logic has no toolkit.
#include <optional>
#include <string>
#include <vector>

#include "platform/PfWindow.h"
#include "util/sql/CSql.h"

// One node of a grouped category tree, in the order the tree shows them (a
// parent before its children).
struct CCategoryTreeNode {
    int parent = -1; // node index; -1 at the root
    std::string label;
    int categoryID = -1;
    int subcategoryID = -1; // -1 for a category or a group node
    bool updateable = false;
    bool expanded = false;
};

// The grouped tree as both choosers build it from rows ordered by category
// and subcategory name.
class CCategoryTree {
public:
    std::vector<CCategoryTreeNode> m_nodes;
    // A row of the statement; a null subcategory name (none) adds only the
    // category when it is new.
    void AddRow(int categoryID, const std::string& categoryLabel, bool categoryUpdateable,
                const std::optional<std::string>& subcategory, int subcategoryID, bool updateable);
    // The node of that pair; -1 when none.
    int Find(int categoryID, int subcategoryID) const;
    void Clear();

private:
    int Add(int parent, const std::string& label, int categoryID, int subcategoryID, bool updateable);
    int m_lastCategory = -1;
    int m_categoryNode = -1;
    int m_groupNode = -1;
    std::string m_groupName;
    bool m_haveCategory = false;
};

class CCategoryChooser {
public:
    enum : int { IDD = 8117, IDOK = 1, IDCANCEL = 2 };
    enum eControl : int { kIdcTree = 7038 };

    // Opens the connection to the object database; a failure is thrown.
    explicit CCategoryChooser(PfWindow* parent);
    virtual ~CCategoryChooser();
    int GetCategoryID() const { return m_categoryID; }
    int GetSubcategoryID() const { return m_subcategoryID; }
    int DoModal();

    CCategoryTree m_tree;
    int m_selected = -1;

    void OnInitDialog() { PopulateCategoryTree(); }
    // IDOK, or none to stay open (a category or group node).
    std::optional<int> OnOK();
    virtual void OnTvnSelchangedObjecttree(int node);

    PfWindow* m_parent;
    PfWindow* m_window = nullptr;

protected:
    virtual void PopulateCategoryTree();

private:
    PfWindow* Owner() const { return m_window ? m_window : m_parent; }
    CSqlConnection m_connection;
    int m_categoryID = -1;
    int m_subcategoryID = -1;
};

class CDlgAddObject {
public:
    enum : int { IDD = 8035, IDOK = 1, IDCANCEL = 2 };
    enum eControl : int { kIdcCommonName = 7040, kIdcBotanicalName = 7041, kIdcSpanishName = 7171, kIdcSKU = 7042,
                          kIdcTree = 7038 };
    static constexpr size_t kNameLimit = 50;
    static constexpr size_t kSkuLimit = 46;

    explicit CDlgAddObject(PfWindow* parent);
    ~CDlgAddObject();

    void SetWindowTitle(const char* title) { m_title = title ? title : ""; }
    void SetCommonName(const char* text) { m_commonName = text ? text : ""; }
    void SetBotanicalName(const char* text) { m_botanicalName = text ? text : ""; }
    void SetSpanishName(const char* text) { m_spanishName = text ? text : ""; }
    void SetSKU(const char* text) { m_sku = text ? text : ""; }
    void SetCategoryID(int id) { m_categoryID = id; }
    void SetSubcategoryID(int id) { m_subcategoryID = id; }
    const std::string& GetCommonName() const { return m_commonName; }
    const std::string& GetBotanicalName() const { return m_botanicalName; }
    const std::string& GetSpanishName() const { return m_spanishName; }
    const std::string& GetSKU() const { return m_sku; }
    int GetCategoryID() const { return m_categoryID; }
    int GetSubcategoryID() const { return m_subcategoryID; }
    const std::string& Title() const { return m_title; }
    int DoModal();

    CCategoryTree m_tree;
    int m_selected = -1;
    // What the four edits hold.
    std::string m_commonText, m_botanicalText, m_spanishText, m_skuText;

    void OnInitDialog();
    // The user selected node; a category or group node is refused and the
    // last subcategory selected again.
    void OnSelChanged(int node);
    // IDOK with the edits taken, or none to stay open.
    std::optional<int> OnOK();

    PfWindow* m_parent;
    PfWindow* m_window = nullptr;

private:
    PfWindow* Owner() const { return m_window ? m_window : m_parent; }
    // The tree read; the preset subcategory selected with its ancestors expanded.
    void PopulateCategories();
    void SelectCategory();
    void Select(int node);
    CSqlConnection m_connection;
    std::string m_title = "Add Object";
    std::string m_commonName, m_botanicalName, m_spanishName, m_sku;
    int m_categoryID = -1;
    int m_subcategoryID = -1;
};
