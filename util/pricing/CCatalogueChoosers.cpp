/*
 * Turns the rows of a category query into a grouped tree and keeps the choice made in it for two
 * dialogs. DoModal hands the dialog to the installed views, which have OnInitDialog read the tree
 * and then report selections and OK to the handlers here. A handler either takes the chosen ids or
 * texts or shows an error box, and OnOK returns no value while the dialog has to stay open. Nodes
 * are known by their index in m_nodes, which holds until the tree is cleared and read again. Each
 * dialog keeps its own database connection open from construction to destruction.
 */
#include "util/pricing/CCatalogueChoosers.h"

#include "platform/PfMessage.h"
#include "platform/PfTextCodec.h"
#include "util/pricing/SearchDialogViews.h"
#include "util/sql/CRegistry.h"

namespace {

// Applied only after a name has been split at its real slashes, so an escaped slash never makes a
// group: "A%047B/C" splits into "A%047B" and "C", and the group is then labelled "A/B".
std::string decode(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 4, "%047") == 0) {
            out += '/';
            // The loop's own increment takes the fourth character of the escape.
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

void errorBox(PfWindow* owner, const char* caption, const char* text)
{
    PfMessageRequest box;
    box.parent = owner;
    box.kind = PfMessageKind::Error;
    box.caption = caption;
    box.text = text;
    PfMessageBox(box);
}

// The limit counts characters, while the cut itself is made at the byte length they take up in the
// text.
std::string cut(const std::string& text, size_t limit)
{
    return std::string(PfTextCodec::CutToBytes(text, PfTextCodec::CharsToBytes(text, limit)));
}

} // namespace

// ---- The grouped tree ------------------------------------------------------------------

int CCategoryTree::Add(int parent, const std::string& label, int categoryID, int subcategoryID, bool updateable)
{
    CCategoryTreeNode n;
    n.parent = parent;
    n.label = label;
    n.categoryID = categoryID;
    n.subcategoryID = subcategoryID;
    n.updateable = updateable;
    m_nodes.push_back(std::move(n));
    return static_cast<int>(m_nodes.size()) - 1;
}

// Works on one row at a time and remembers only the latest category and group, so rows of the same
// category, and of the same group in it, must arrive together. For one category, "Annuals/Shade",
// "Annuals/Sun" and "Trees" give the category, a group "Annuals" with children "Shade" and "Sun",
// and a plain node "Trees".
void CCategoryTree::AddRow(int categoryID, const std::string& categoryLabel, bool categoryUpdateable,
                           const std::optional<std::string>& subcategory, int subcategoryID, bool updateable)
{
    if (!m_haveCategory || categoryID != m_lastCategory) {
        m_categoryNode = Add(-1, decode(categoryLabel), categoryID, -1, categoryUpdateable);
        m_lastCategory = categoryID;
        m_haveCategory = true;
        // A group belongs to one category; without this reset, an equal group name in the next
        // category would hang its children under the previous one.
        m_groupNode = -1;
        m_groupName.clear();
    }
    if (!subcategory || subcategory->empty())
        return;
    const std::string& name = *subcategory;
    const size_t slash = name.find('/');
    if (slash == std::string::npos) {
        // A plain name also becomes the current group, so a following "Trees/Oak" goes under the
        // selectable node "Trees" instead of a second node of that label.
        m_groupNode = Add(m_categoryNode, decode(name), categoryID, subcategoryID, updateable);
        m_groupName = name;
        return;
    }
    const std::string group = name.substr(0, slash);
    // Group names are compared undecoded, as they were stored.
    if (m_groupNode == -1 || group != m_groupName) {
        // The id of -1 marks a heading that can't be chosen; the row's own id goes to the child
        // below.
        m_groupNode = Add(m_categoryNode, decode(group), categoryID, -1, updateable);
        m_groupName = group;
    }
    // Only the first slash splits, so "A/B/C" becomes the child "B/C" of "A".
    Add(m_groupNode, decode(name.substr(slash + 1)), categoryID, subcategoryID, updateable);
}

int CCategoryTree::Find(int categoryID, int subcategoryID) const
{
    for (size_t i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i].categoryID == categoryID && m_nodes[i].subcategoryID == subcategoryID)
            return static_cast<int>(i);
    return -1;
}

void CCategoryTree::Clear()
{
    m_nodes.clear();
    // With this flag off, the next row starts a category whatever its id, so m_lastCategory needs
    // no reset.
    m_haveCategory = false;
    m_groupNode = m_categoryNode = -1;
    m_groupName.clear();
}

// ---- Select Category -------------------------------------------------------------------

CCategoryChooser::CCategoryChooser(PfWindow* parent) : m_parent(parent)
{
    CRegistry settings;
    m_connection.SetDatabaseConnection(settings.GetObjectServer(), settings.GetConnectionType());
    m_connection.Open();
}

CCategoryChooser::~CCategoryChooser() { m_connection.Close(); }

int CCategoryChooser::DoModal()
{
    ISearchDialogViews* views = GetSearchDialogViews();
    return views ? views->RunCategoryChooser(*this) : IDCANCEL;
}

void CCategoryChooser::PopulateCategoryTree()
{
    m_tree.Clear();
    try {
        CSqlCommand cmd("Select A.CategoryID, A.Category, A.DisplayName, B.SubcategoryID, B.Subcategory  From "
                        "Categories A LEFT OUTER JOIN Subcategories B    On A.CategoryID = B.CategoryID Order by "
                        "A.CategoryID, B.Subcategory",
                        m_connection);
        CSqlDataReader r = cmd.ExecuteQuery();
        while (r.Read()) {
            // The display name wins, then the category name, then an empty label.
            const std::string label = r.IsDBNull(2) ? (r.IsDBNull(1) ? std::string() : r.GetString(1)) : r.GetString(2);
            std::optional<std::string> sub;
            if (!r.IsDBNull(4))
                sub = r.GetString(4);
            m_tree.AddRow(r.GetInt32(0), label, false, sub, r.IsDBNull(3) ? -1 : r.GetInt32(3), false);
        }
    } catch (const std::exception& error) {
        DisplaySQLError(Owner(), error);
    }
    // Node 0 is always a category, so its subcategory id is -1 and OK is refused until the user
    // picks a subcategory. After a read error this still runs on the rows read so far.
    if (!m_tree.m_nodes.empty())
        OnTvnSelchangedObjecttree(0);
}

void CCategoryChooser::OnTvnSelchangedObjecttree(int node)
{
    if (node < 0 || node >= static_cast<int>(m_tree.m_nodes.size()))
        return;
    m_selected = node;
    m_categoryID = m_tree.m_nodes[node].categoryID;
    m_subcategoryID = m_tree.m_nodes[node].subcategoryID;
}

std::optional<int> CCategoryChooser::OnOK()
{
    // Both category and group nodes carry -1 here.
    if (m_subcategoryID == -1) {
        errorBox(Owner(), "No Category Selected", "You must select a Category.");
        return std::nullopt;
    }
    return IDOK;
}

// ---- Add Object ---------------------------------------------------------------------------

CDlgAddObject::CDlgAddObject(PfWindow* parent) : m_parent(parent)
{
    CRegistry settings;
    m_connection.SetDatabaseConnection(settings.GetObjectServer(), settings.GetConnectionType());
    m_connection.Open();
}

CDlgAddObject::~CDlgAddObject() { m_connection.Close(); }

int CDlgAddObject::DoModal()
{
    ISearchDialogViews* views = GetSearchDialogViews();
    return views ? views->RunAddObject(*this) : IDCANCEL;
}

// The edits start from the preset names. The tree has to be read before the preset subcategory can
// be looked up in it.
void CDlgAddObject::OnInitDialog()
{
    m_commonText = m_commonName;
    m_botanicalText = m_botanicalName;
    m_spanishText = m_spanishName;
    m_skuText = m_sku;
    PopulateCategories();
    SelectCategory();
}

void CDlgAddObject::PopulateCategories()
{
    m_tree.Clear();
    m_selected = -1;
    try {
        CSqlCommand cmd("select A.CategoryID, A.Category, A.DisplayName, B.SubcategoryID, B.Subcategory, "
                        "B.DisplayName, A.Updateable, B.Updateable  from Categories A LEFT OUTER JOIN Subcategories "
                        "B    on A.CategoryID = B.CategoryID order by A.CategoryID, B.Subcategory",
                        m_connection);
        CSqlDataReader r = cmd.ExecuteQuery();
        while (r.Read()) {
            std::optional<std::string> sub;
            if (!r.IsDBNull(5))
                sub = r.GetString(5);
            else if (!r.IsDBNull(4))
                sub = r.GetString(4);
            // A category without subcategories is not offered.
            if (!sub || sub->empty())
                continue;
            const std::string label = r.IsDBNull(2) ? (r.IsDBNull(1) ? std::string() : r.GetString(1)) : r.GetString(2);
            // A name that isn't empty means the join found a subcategory, so its id is read
            // without a null test. A null Updateable counts as false.
            m_tree.AddRow(r.GetInt32(0), label, !r.IsDBNull(6) && r.GetBoolean(6), sub, r.GetInt32(3),
                          !r.IsDBNull(7) && r.GetBoolean(7));
        }
    } catch (const std::exception& error) {
        DisplaySQLError(Owner(), error);
    }
}

void CDlgAddObject::SelectCategory()
{
    if (m_categoryID != -1 && m_subcategoryID != -1) {
        const int node = m_tree.Find(m_categoryID, m_subcategoryID);
        if (node != -1)
            Select(node);
    }
}

// Expects a valid index. It opens the ancestors up to the root's -1 but not the node itself; the
// window applies these flags when it fills its tree.
void CDlgAddObject::Select(int node)
{
    m_selected = node;
    for (int p = m_tree.m_nodes[node].parent; p != -1; p = m_tree.m_nodes[p].parent)
        m_tree.m_nodes[p].expanded = true;
}

void CDlgAddObject::OnSelChanged(int node)
{
    if (node < 0 || node >= static_cast<int>(m_tree.m_nodes.size()))
        return;
    const CCategoryTreeNode& n = m_tree.m_nodes[node];
    if (n.subcategoryID == -1) {
        errorBox(Owner(), "Invalid Selection", "No subcategory selected. You must select a subcategory.");
        // The ids still hold the last accepted subcategory, as a refused node never reaches the
        // assignments below. With none to return to, the refused node stays selected.
        const int back = m_subcategoryID == -1 ? -1 : m_tree.Find(m_categoryID, m_subcategoryID);
        if (back != -1)
            Select(back);
        else
            m_selected = node;
        return;
    }
    m_categoryID = n.categoryID;
    m_subcategoryID = n.subcategoryID;
    Select(node);
}

std::optional<int> CDlgAddObject::OnOK()
{
    // The texts are cut before the tests, and the results are stored only after both tests pass,
    // so a refused OK leaves the getters' values as they were. Botanical and Spanish names may be
    // empty.
    const std::string common = cut(m_commonText, kNameLimit);
    const std::string sku = cut(m_skuText, kSkuLimit);
    if (common.empty()) {
        errorBox(Owner(), "Error - Invalid Data", "You must enter a common name.");
        return std::nullopt;
    }
    if (sku.empty()) {
        errorBox(Owner(), "Error - Invalid Data", "You must enter an SKU.");
        return std::nullopt;
    }
    m_commonName = common;
    m_botanicalName = cut(m_botanicalText, kNameLimit);
    m_spanishName = cut(m_spanishText, kNameLimit);
    m_sku = sku;
    return IDOK;
}
