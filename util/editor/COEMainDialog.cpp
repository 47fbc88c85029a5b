/*
 * Runs the object editor: a tree of categories, favourite folders and objects, and three panes of
 * which one is shown for the selected item. The tree is read on demand: FillTree adds the root
 * items, and OnItemExpanding reads an item's children when it is first opened. The ids in an
 * item's CategoryNodeInfo tell its level, with -1 for a level not reached. OnSelChanged picks the
 * pane from those ids and hands it the node, and the pane calls go back to the tree by id through
 * FindItem. Items own their nodes through plain pointers, so FreeNodes must run while the tree
 * still has its items.
 */
#include "util/editor/COEMainDialog.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "platform/PfMessage.h"
#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "util/db/HvDbLookups.h"
#include "util/editor/COEIds.h"
#include "util/editor/COEViews.h"
#include "util/editor/CategoryNodeInfo.h"
#include "util/editor/OESubcategoryName.h"
#include "util/shared/CHvUtilFormat.h"
#include "util/sql/CRegistry.h"

namespace {

// Pause between two looks at the thread count in OnDestroy; closing can last about this much
// longer than the last thread.
constexpr auto kThreadPoll = std::chrono::milliseconds(500);

// The plain name is read only when the display name is null. A display name that is empty but not
// null is used as it is.
std::string nameText(const CSqlDataReader& r, const char* display, const char* plain)
{
    return r.IsDBNull(display) ? r.GetString(plain) : r.GetString(display);
}

// Null counts as no object, so item data can be passed in unchecked.
bool isObject(const CategoryNodeInfo* node) { return node && node->GetObjectID() != -1; }

} // namespace

// objectId is the object to select at the start; OnInitDialog takes -1 as none.
COEMainDialog::COEMainDialog(int objectId, PfWindow* parent, eApp kind)
    : m_currentObjectID(objectId), m_app(kind), m_parent(parent)
{
    CRegistry settings;
    m_connection.SetDatabaseConnection(settings.GetObjectServer(), settings.GetConnectionType());
    try {
        m_connection.Open();
    } catch (const std::exception&) {
        // Not reported here: each later statement fails and reports itself.
    }
}

// After OnDestroy the nodes are already gone. The second pass then finds null data and does no
// harm, since deleting null does nothing. The tree is walked here all the same, so an attached
// tree must still exist at this point.
COEMainDialog::~COEMainDialog()
{
    FreeNodes();
    m_connection.Close();
}

void COEMainDialog::RefuseNotBuilt(const std::string& what) const
{
    PfMessageRequest box;
    box.text = CHvUtilVString(kHvUtilIdsCannotExecute, nullptr, what, CHvUtilVString(kHvUtilIdsNotBuiltYet, nullptr));
    box.kind = PfMessageKind::Information;
    // The editor's own window once there is one, before that the window of the caller.
    box.parent = m_window ? m_window : m_parent;
    PfMessageBox(box);
}

void COEMainDialog::ShowError(const std::exception& error) { DisplaySQLError(m_window ? m_window : m_parent, error); }

// ---- Entry points ------------------------------------------------------------

bool COEMainDialog::SetObjectImage(int, const char*, int)
{
    RefuseNotBuilt("SetObjectImage");
    return false;
}

bool COEMainDialog::AddObjectImage(int, const char*)
{
    RefuseNotBuilt("AddObjectImage");
    return false;
}

int COEMainDialog::CreateNewObjectFromImage(const char*, const char*)
{
    RefuseNotBuilt("CreateNewObjectFromImage");
    return -1;
}

int COEMainDialog::CreateNewObjectFromSymbol(int, int, const char*, const char*, const char*)
{
    RefuseNotBuilt("CreateNewObjectFromSymbol");
    return m_currentObjectID;
}

int COEMainDialog::CreateNewObjectFromSymbol(int, const char*, const char*, const char*, const char*)
{
    RefuseNotBuilt("CreateNewObjectFromSymbol");
    return m_currentObjectID;
}

int COEMainDialog::CreateNewObjectFromSymbol(const char*, int, const char*, const char*)
{
    m_currentObjectID = -1;
    RefuseNotBuilt("CreateNewObjectFromSymbol");
    return m_currentObjectID;
}

int COEMainDialog::CreateNewObjectFromSymbol(const char*, const char*, const char*, const char*)
{
    m_currentObjectID = -1;
    RefuseNotBuilt("CreateNewObjectFromSymbol");
    return m_currentObjectID;
}

// ---- Running -------------------------------------------------------------------

int COEMainDialog::DoModal()
{
    // Without views there is no window to run, and the caller gets the same answer as after a
    // cancel.
    ICatalogueEditorViews* views = GetCatalogueEditorViews();
    return views ? views->RunCatalogueEditor(*this) : oe::kIdCancel;
}

// Null goes back to the dialog's own store, so m_tree is not null afterwards. Nodes hang on the
// items of the tree they were added to, and FreeNodes walks only the current one, so a tree must
// be attached before OnInitDialog fills it.
void COEMainDialog::AttachTree(IOETree* tree) { m_tree = tree ? tree : &m_store; }

// The panes are created before the tree is filled, because selecting the first item loads one of
// them at once.
bool COEMainDialog::OnInitDialog()
{
    const PfRect place{oe::kPaneLeft, oe::kPaneTop, 0, 0};
    m_category.CreateSubPane(this, place, true);
    m_subCategory.CreateSubPane(this, place, true);
    m_objectTab.CreateSubPane(this, place, true);
    FillTree();
    // OnSelChanged is called directly, so the pane is loaded whether or not the tree reports a
    // selection made by the program. An empty tree passes 0, which shows the category pane without
    // a node.
    if (OETreeItem first = m_tree->GetChildItem(0)) {
        m_tree->SelectItem(first);
        OnSelChanged(first);
    } else {
        OnSelChanged(0);
    }
    // Done last: it replaces the first selection if the object is found and leaves it in place
    // otherwise.
    if (m_currentObjectID != -1)
        PickItem(m_currentObjectID);
    return true;
}

// The one place that inserts items, and where a node changes owner. If the insert succeeds,
// release() leaves the node to the item until FreeNodes deletes it; if it fails, the unique_ptr
// deletes the node on return.
OETreeItem COEMainDialog::AddNode(OETreeItem parent, OETreeItem after, const std::string& text, int image,
                                  bool askChildren, std::unique_ptr<CategoryNodeInfo> node)
{
    const OETreeItem item = m_tree->InsertItem(parent, after, text, image, askChildren);
    if (item)
        m_tree->SetItemData(item, node.release());
    return item;
}

// Categories come first, then the favourite folders without a parent. A failure with the
// categories ends the filling, while a failure with the favourites leaves the categories in the
// tree.
void COEMainDialog::FillTree()
{
    try {
        CSqlCommand cmd("select CategoryID, Category, DisplayName, Updateable  from Categories", m_connection);
        CSqlDataReader r = cmd.ExecuteQuery();
        while (r.Read())
            AddNode(0, IOETree::kLast, nameText(r, "DisplayName", "Category"), IOETree::kClosedFolder, true,
                    std::make_unique<CategoryNodeInfo>(r.GetBoolean("Updateable"), r.GetInt32("CategoryID"), -1, -1));
    } catch (const std::exception& e) {
        ShowError(e);
        return;
    }
    try {
        CSqlCommand cmd("select FolderID, Name  from Favorites where ParentID is NULL", m_connection);
        CSqlDataReader r = cmd.ExecuteQuery();
        while (r.Read()) {
            // The folder id takes the place of the category id. Ids of the two tables can
            // coincide, so the favourite flag is what tells the two kinds of root item apart.
            auto node = std::make_unique<CategoryNodeInfo>(false, r.GetInt32("FolderID"), -1, -1);
            node->SetFavorite(true);
            AddNode(0, IOETree::kLast, r.GetString("Name"), IOETree::kClosedFolder, true, std::move(node));
        }
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

// Reads the children of an item when it is first opened; the ids and the favourite flag decide
// which query does it. Object items have no children and are left alone.
void COEMainDialog::OnItemExpanding(OETreeItem item, bool expanding)
{
    CategoryNodeInfo* node = m_tree->GetItemData(item);
    if (!node || isObject(node))
        return;
    // Set on closing as well, hence before the test that ends a collapse.
    m_tree->SetItemImage(item, expanding ? IOETree::kOpenFolder : IOETree::kClosedFolder);
    if (!expanding || node->IsPopulated())
        return;
    // Marked first: a failed expansion is not tried again.
    node->SetPopulated(true);
    // A favourite without a subcategory id is a top folder, and one with a folder id there is a
    // subfolder. The General item needs no reading, because AddGeneralObjects adds its objects
    // together with it.
    if (node->IsFavorite()) {
        if (node->GetSubCategoryID() == CategoryNodeInfo::kNone)
            FillTopFolder(item, *node);
        else if (node->GetSubCategoryID() != CategoryNodeInfo::kGeneral)
            FillSubFolder(item, *node);
    } else if (node->GetSubCategoryID() == CategoryNodeInfo::kNone) {
        FillCategory(item, *node);
    } else {
        FillSubcategory(item, *node);
    }
}

void COEMainDialog::OnItemExpanded(OETreeItem item, bool expanded)
{
    CategoryNodeInfo* node = m_tree->GetItemData(item);
    if (node && !isObject(node))
        m_tree->SetItemImage(item, expanded ? IOETree::kOpenFolder : IOETree::kClosedFolder);
}

// Calls both handlers around Expand, so the children are there on return even if the tree does not
// report an expansion made by the program. If it does report one, the populated mark stops a
// second filling.
void COEMainDialog::ExpandNode(OETreeItem item)
{
    OnItemExpanding(item, true);
    m_tree->Expand(item);
    OnItemExpanded(item, true);
}

// Builds one or two levels from a flat list of names. Rows of a group are joined only while they
// follow each other, so the filling depends on the order of the query. Take an ungrouped row with
// key A, a grouped row with key A and two grouped rows with key B: the result is item A with one
// child, then a grouping item for B with two.
void COEMainDialog::FillCategory(OETreeItem item, CategoryNodeInfo& node)
{
    try {
        CSqlCommand cmd(
            "select SubcategoryID, Subcategory, DisplayName, Updateable  from Subcategories where CategoryID = "
            "@CategoryID order by Subcategory",
            m_connection);
        cmd.AddParameter("@CategoryID", node.GetCategoryID());
        CSqlDataReader r = cmd.ExecuteQuery();
        // Kept apart from groupKey because a key may be empty: a grouped first row with an empty
        // key would otherwise pass for the continuation of a group that has no item yet.
        bool haveGroup = false;
        std::string groupKey;
        OETreeItem groupItem = 0;
        while (r.Read()) {
            const OESubcategoryName name = SplitSubcategoryName(nameText(r, "DisplayName", "Subcategory"));
            auto sub = std::make_unique<CategoryNodeInfo>(r.GetBoolean("Updateable"), node.GetCategoryID(),
                                                          r.GetInt32("SubcategoryID"), -1);
            if (!name.grouped) {
                // An ungrouped subcategory is an item of its own and also the parent of the
                // grouped rows with the same key that follow it.
                groupItem = AddNode(item, IOETree::kLast, name.text, IOETree::kClosedFolder, true, std::move(sub));
                groupKey = name.groupKey;
                haveGroup = true;
                continue;
            }
            if (!haveGroup || name.groupKey != groupKey) {
                // No item with this key precedes the row, so one is made. It stands for no row of
                // Subcategories: its subcategory id is the kGrouping mark, and it takes the
                // updateable flag from the category.
                groupItem = AddNode(item, IOETree::kLast, name.groupText, IOETree::kClosedFolder, true,
                                    std::make_unique<CategoryNodeInfo>(node.IsUpdateable(), node.GetCategoryID(),
                                                                       CategoryNodeInfo::kGrouping, -1));
                groupKey = name.groupKey;
                haveGroup = true;
            }
            AddNode(groupItem, IOETree::kLast, name.text, IOETree::kClosedFolder, true, std::move(sub));
        }
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

// Objects carry the category and subcategory ids of their parent as well as their own id, which
// lets FindItem and OnSelChanged judge an item without looking at its parents.
void COEMainDialog::FillSubcategory(OETreeItem item, CategoryNodeInfo& node)
{
    try {
        CSqlCommand cmd(
            "select ObjectID, CommonName, BotanicalName, SpanishName, Updateable  from Objects where SubcategoryID "
            "= @SubcategoryID order by CommonName",
            m_connection);
        cmd.AddParameter("@SubcategoryID", node.GetSubCategoryID());
        CSqlDataReader r = cmd.ExecuteQuery();
        while (r.Read()) {
            const std::string text = GetObjectName(0, r.GetString("CommonName"), r.GetString("BotanicalName"),
                                                   r.GetString("SpanishName"));
            AddNode(item, IOETree::kLast, text, IOETree::kObjectImage, false,
                    std::make_unique<CategoryNodeInfo>(r.GetBoolean("Updateable"), node.GetCategoryID(),
                                                       node.GetSubCategoryID(), r.GetInt32("ObjectID")));
        }
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

// Lists the objects filed directly in a top folder below an item of their own. Exceptions are left
// to FillTopFolder, which reports them. The inner join leaves out entries whose object is not in
// Objects.
void COEMainDialog::AddGeneralObjects(OETreeItem parent, int folderID)
{
    CSqlCommand cmd("select F.ObjectID, F.PictureID, O.CommonName, O.BotanicalName, O.SpanishName  from "
                    "FavoritesDetail as F inner join Objects as O on O.ObjectID = F.ObjectID where FolderID = @FolderID",
                    m_connection);
    cmd.AddParameter("@FolderID", folderID);
    CSqlDataReader r = cmd.ExecuteQuery();
    OETreeItem general = 0;
    while (r.Read()) {
        // Made with the first row, so a folder without objects of its own gets no empty General
        // item.
        if (!general) {
            auto node = std::make_unique<CategoryNodeInfo>(false, folderID, CategoryNodeInfo::kGeneral, -1);
            node->SetFavorite(true);
            general = AddNode(parent, IOETree::kLast, CHvUtilVString(kHvUtilIdsEditorGeneral, nullptr),
                              IOETree::kClosedFolder, true, std::move(node));
        }
        const std::string text =
            GetObjectName(0, r.GetString("CommonName"), r.GetString("BotanicalName"), r.GetString("SpanishName"));
        AddNode(general, IOETree::kLast, text, IOETree::kObjectImage, false,
                std::make_unique<CategoryNodeInfo>(false, folderID, CategoryNodeInfo::kGeneral, r.GetInt32("ObjectID")));
    }
}

void COEMainDialog::FillTopFolder(OETreeItem item, CategoryNodeInfo& node)
{
    const int folder = node.GetCategoryID();
    try {
        // Called first so that the General item stands above the subfolders. If it throws, the
        // subfolders are not read either.
        AddGeneralObjects(item, folder);
        CSqlCommand cmd("select FolderID, Name  from Favorites where ParentID = @FolderID", m_connection);
        cmd.AddParameter("@FolderID", folder);
        CSqlDataReader r = cmd.ExecuteQuery();
        while (r.Read()) {
            // The top folder's id fills the category place and the subfolder's own id the
            // subcategory place; FillSubFolder later starts from the second.
            auto sub = std::make_unique<CategoryNodeInfo>(false, folder, r.GetInt32("FolderID"), -1);
            sub->SetFavorite(true);
            AddNode(item, IOETree::kLast, r.GetString("Name"), IOETree::kClosedFolder, true, std::move(sub));
        }
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

void COEMainDialog::FillSubFolder(OETreeItem item, CategoryNodeInfo& node)
{
    // The folders below, deepest first, then the folder itself. The folder
    // tree and the filed objects are read once each, not once per folder: a
    // chain of many thousand folders then costs two statements, not a
    // scan of the whole table per folder. Each folder is visited once,
    // however the stored parents loop, and without recursion, however deep
    // they go.
    try {
        // Folder ids by their parent's id, so the walk below needs no further statement.
        std::map<int, std::vector<int>> children;
        CSqlCommand folders("select FolderID, ParentID  from Favorites where ParentID is not NULL", m_connection);
        CSqlDataReader f = folders.ExecuteQuery();
        while (f.Read())
            children[f.GetInt32("ParentID")].push_back(f.GetInt32("FolderID"));

        struct Filed {
            int objectID;
            std::string text;
        };
        // The filed objects of all folders by folder id. An object filed in two folders below the
        // item is listed twice.
        std::map<int, std::vector<Filed>> filed;
        CSqlCommand objects("select F.FolderID, F.ObjectID, O.CommonName, O.BotanicalName, O.SpanishName  from "
                            "FavoritesDetail as F inner join Objects as O on O.ObjectID = F.ObjectID",
                            m_connection);
        CSqlDataReader o = objects.ExecuteQuery();
        while (o.Read())
            filed[o.GetInt32("FolderID")].push_back(
                {o.GetInt32("ObjectID"), GetObjectName(0, o.GetString("CommonName"), o.GetString("BotanicalName"),
                                                       o.GetString("SpanishName"))});

        // One folder on the path being walked, with the index of the child folder to visit next.
        struct Step {
            int folder;
            size_t next = 0;
        };
        // Starts with the first folder in it, so that a chain of parents leading back to it ends
        // there.
        std::set<int> seen{node.GetSubCategoryID()};
        std::vector<Step> stack{{node.GetSubCategoryID()}};
        // A folder stays on the stack until its child folders are done, then its own objects are
        // added. If folder 5 holds 6 and 7, and 6 holds 8, the objects come in the order 8, 6, 7,
        // 5. All of them go directly below the item, without folders in between.
        while (!stack.empty()) {
            const int folder = stack.back().folder;
            auto below = children.find(folder);
            if (below != children.end() && stack.back().next < below->second.size()) {
                // The index moves on before the push, because push_back can move the steps in
                // memory and a reference to the old back would no longer hold.
                const int child = below->second[stack.back().next++];
                if (seen.insert(child).second)
                    stack.push_back({child});
                continue;
            }
            // The folder id was copied above, since the step is gone after this.
            stack.pop_back();
            auto own = filed.find(folder);
            if (own == filed.end())
                continue;
            for (const Filed& entry : own->second)
                AddNode(item, IOETree::kLast, entry.text, IOETree::kObjectImage, false,
                        std::make_unique<CategoryNodeInfo>(false, node.GetCategoryID(), node.GetSubCategoryID(),
                                                           entry.objectID));
        }
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

// No change of selection while the subcategory pane is being filled. SelectItem and PickItem ask
// this too before they move the selection themselves.
bool COEMainDialog::OnSelChanging() const { return !m_subCategory.InPopulate(); }

// The ids of the node choose the pane: without a category or subcategory id it is the category
// pane, without an object id the subcategory pane, otherwise the object tab. A missing node also
// leads to the category pane, with an empty text.
void COEMainDialog::OnSelChanged(OETreeItem item)
{
    if (m_subCategory.InPopulate())
        return;
    CategoryNodeInfo* node = item ? m_tree->GetItemData(item) : nullptr;
    if (!node || node->GetCategoryID() == -1 || node->GetSubCategoryID() == -1) {
        m_shownPane = kPaneCategory;
        m_subCategory.ClearSelection();
    } else if (node->GetObjectID() == -1) {
        m_shownPane = kPaneSubCategory;
    } else {
        m_shownPane = kPaneObject;
    }
    const std::string text = node ? m_tree->GetItemText(item) : std::string();
    switch (m_shownPane) {
    case kPaneCategory:
        m_category.SetObject(node, text);
        break;
    case kPaneSubCategory:
        m_subCategory.LoadData(node);
        m_subCategory.SetShownText(text);
        break;
    default:
        m_objectTab.SetShownText(text);
        m_objectTab.SetObject(node);
        break;
    }
    ShowPanes();
}

// The panes share one place, so the others are hidden before the chosen one is shown. m_shownPane
// is used as an index, so the order of this array must match the values of the kPane constants.
void COEMainDialog::ShowPanes()
{
    CSubPane* panes[] = {&m_category, &m_subCategory, &m_objectTab};
    for (int i = 0; i < 3; ++i) {
        if (i != m_shownPane)
            panes[i]->Hide();
    }
    panes[m_shownPane]->Show();
}

bool COEMainDialog::OnBeginLabelEdit(OETreeItem item)
{
    // Renaming stores through the panes' name fields, a later part of the
    // program: until then no label is edited.
    (void)item;
    return false;
}

void COEMainDialog::OnEndLabelEdit(OETreeItem item, const std::string& text, bool cancelled)
{
    if (m_labelEditing && !cancelled) {
        CategoryNodeInfo* node = m_tree->GetItemData(item);
        if (node) {
            if (isObject(node))
                m_objectTab.SetCommonName(text);
            else if (node->GetSubCategoryID() == CategoryNodeInfo::kNone)
                m_category.SetCategoryName(text);
            else
                m_subCategory.SetCategoryName(text);
            m_tree->SetItemText(item, text);
        }
    }
    // Cleared for a cancelled edit too, because OnOK refuses to close while it is set.
    m_labelEditing = false;
}

bool COEMainDialog::OnOK()
{
    if (m_subCategory.InPopulate())
        return false;
    // The window ends the edit; the dialog stays.
    return !m_labelEditing;
}

void COEMainDialog::OnCommand(int id)
{
    // OnOK is asked first and can refuse. The callback may be unset, in which case nothing is
    // closed.
    if (id == oe::kIdOk && OnOK() && m_endDialog)
        m_endDialog(oe::kIdOk);
}

void COEMainDialog::OnToolBarDropDown(int command)
{
    RefuseNotBuilt(CHvUtilVString(command == oe::kCmdDelete ? kHvUtilIdsEditorDelete : kHvUtilIdsEditorAdd, nullptr));
}

void COEMainDialog::OnContextMenu() { RefuseNotBuilt(CHvUtilVString(kHvUtilIdsEditorCategoryMenu, nullptr)); }

// The order matters. The subcategory pane was given node pointers by LoadData, so its threads are
// told to end and waited for before the nodes are deleted. The wait has no time limit and blocks
// the caller until the count is 0.
void COEMainDialog::OnDestroy()
{
    m_objectTab.OnDestroy();
    m_subCategory.SetIsEnding(true);
    while (m_subCategory.GetActiveThreadCount() > 0)
        std::this_thread::sleep_for(kThreadPoll);
    FreeNodes();
}

void COEMainDialog::FreeNodes()
{
    // Every item and its children, without recursion.
    std::vector<OETreeItem> todo;
    for (OETreeItem i = m_tree->GetChildItem(0); i; i = m_tree->GetNextSiblingItem(i))
        todo.push_back(i);
    while (!todo.empty()) {
        const OETreeItem item = todo.back();
        todo.pop_back();
        // The children are collected first, then the node goes. The items themselves stay in the
        // tree, and their data is set to null so that no later walk or second call meets a deleted
        // node.
        for (OETreeItem c = m_tree->GetChildItem(item); c; c = m_tree->GetNextSiblingItem(c))
            todo.push_back(c);
        delete m_tree->GetItemData(item);
        m_tree->SetItemData(item, nullptr);
    }
}

// ---- Pane calls --------------------------------------------------------------------

void COEMainDialog::SelectItem(int categoryID, int subCategoryID, int objectID)
{
    // The search reads branches that were not opened yet, so these may be open afterwards even if
    // the change of selection is refused.
    if (OETreeItem item = FindItem(categoryID, subCategoryID, objectID)) {
        if (!OnSelChanging())
            return;
        m_tree->SelectItem(item);
        m_tree->EnsureVisible(item);
        OnSelChanged(item);
    }
}

void COEMainDialog::SetNodeText(const std::string& text, int categoryID, int subCategoryID, int objectID)
{
    if (OETreeItem item = FindItem(categoryID, subCategoryID, objectID))
        m_tree->SetItemText(item, text);
}

// Changes each item whose text equals oldText, from the category on to the end of the tree.
// Branches not read yet are not opened for this; they take their texts from the database when they
// are first expanded.
void COEMainDialog::SetSpecialNodeText(const std::string& oldText, const std::string& newText, int categoryID)
{
    const OETreeItem category = FindItem(categoryID, -1, -1);
    if (!category)
        return;
    // The category's subtree and those of every root item after it.
    std::vector<OETreeItem> todo;
    for (OETreeItem i = category; i; i = m_tree->GetNextSiblingItem(i))
        todo.push_back(i);
    // The vector is used as a stack and read from its back, so the order is turned round to start
    // with the category itself.
    std::reverse(todo.begin(), todo.end());
    while (!todo.empty()) {
        const OETreeItem item = todo.back();
        todo.pop_back();
        if (m_tree->GetItemText(item) == oldText)
            m_tree->SetItemText(item, newText);
        std::vector<OETreeItem> children;
        for (OETreeItem c = m_tree->GetChildItem(item); c; c = m_tree->GetNextSiblingItem(c))
            children.push_back(c);
        // Added in reverse for the same reason: with the children a and b, b goes in first and a
        // is taken next, which gives a walk from top to bottom.
        todo.insert(todo.end(), children.rbegin(), children.rend());
    }
}

void COEMainDialog::AddImage(int objectID, const void* bytes, int size) { m_subCategory.AddImage(objectID, bytes, size); }

void COEMainDialog::AddObject(int, int) { RefuseNotBuilt("Add Object"); }
void COEMainDialog::DeleteObject(int, int, int) { RefuseNotBuilt("Delete Object"); }
void COEMainDialog::DuplicateObject(int, int, int) { RefuseNotBuilt("Duplicate Object"); }

// ---- Tree bookkeeping ----------------------------------------------------------------

OETreeItem COEMainDialog::FindItem(int categoryKey, int subCategoryKey, int objectKey)
{
    // Goes down level by level, and -1 in a lower key asks for the item of the level above: (3,
    // -1, -1) is category 3 itself, (3, 7, -1) its subcategory 7, and (3, 7, 42) object 42 in it.
    // The result is 0 when the walk runs out of items.
    OETreeItem item = m_tree->GetChildItem(0);
    // Gives the next sibling of the item or, failing that, of its nearest ancestor that has one; 0
    // at the end of the tree.
    auto skipSubtree = [this](OETreeItem from) {
        for (OETreeItem i = from; i; i = m_tree->GetParentItem(i)) {
            if (OETreeItem next = m_tree->GetNextSiblingItem(i))
                return next;
        }
        return OETreeItem(0);
    };
    while (item) {
        CategoryNodeInfo* node = m_tree->GetItemData(item);
        // Items of another category are passed over with everything below them, so their branches
        // are not read.
        if (!node || node->GetCategoryID() != categoryKey) {
            item = m_tree->GetNextSiblingItem(item);
            continue;
        }
        if (node->GetSubCategoryID() == subCategoryKey) {
            if (node->GetObjectID() == objectKey)
                return item;
            if (node->GetObjectID() == -1) {
                // Only a branch that was never read is expanded, so a folder that the user has
                // closed again stays closed.
                if (!node->IsPopulated())
                    ExpandNode(item);
                item = m_tree->GetChildItem(item);
            } else {
                item = m_tree->GetNextSiblingItem(item);
            }
            continue;
        }
        if (node->GetSubCategoryID() == -1) {
            if (!node->IsPopulated())
                ExpandNode(item);
            item = m_tree->GetChildItem(item);
        } else {
            item = skipSubtree(item);
        }
    }
    return 0;
}

// Asks the database for the object's subcategory and category, then opens just that path in the
// tree. At any step that finds nothing it returns and leaves the selection as it was.
void COEMainDialog::PickItem(int objectID)
{
    int subcategory = -1, category = -1;
    try {
        CSqlCommand cmd("select SubcategoryID  from Objects where ObjectID = @ObjectID", m_connection);
        cmd.AddParameter("@ObjectID", objectID);
        CSqlDataReader r = cmd.ExecuteQuery();
        if (!r.Read() || r.IsDBNull(0))
            return;
        subcategory = r.GetInt32(0);
        cmd.SetStatement("select CategoryID  from Subcategories where SubcategoryID = @SubcategoryID");
        cmd.AddParameter("@SubcategoryID", subcategory);
        CSqlDataReader c = cmd.ExecuteQuery();
        if (!c.Read() || c.IsDBNull(0))
            return;
        category = c.GetInt32(0);
    } catch (const std::exception& e) {
        ShowError(e);
        return;
    }
    // Looks at direct children only, so a branch must have been filled before it can be searched.
    // Returns 0 if none fits.
    auto findChild = [this](OETreeItem parent, auto match) {
        for (OETreeItem i = m_tree->GetChildItem(parent); i; i = m_tree->GetNextSiblingItem(i)) {
            CategoryNodeInfo* n = m_tree->GetItemData(i);
            if (n && match(*n))
                return i;
        }
        return OETreeItem(0);
    };
    // Favourite folders are left out, since a folder id can equal the category id.
    const OETreeItem root = findChild(0, [&](const CategoryNodeInfo& n) {
        return !n.IsFavorite() && n.GetCategoryID() == category && n.GetSubCategoryID() == -1;
    });
    if (!root)
        return;
    ExpandNode(root);
    // The object id must be -1, because the objects below a subcategory carry the same subcategory
    // id.
    auto isSub = [&](const CategoryNodeInfo& n) { return n.GetSubCategoryID() == subcategory && n.GetObjectID() == -1; };
    OETreeItem sub = findChild(root, isSub);
    if (!sub) {
        // One level further down, under a grouping item. The category's
        // fill put the grouped subcategories there already, so only the
        // group that holds the object's subcategory is opened.
        for (OETreeItem g = m_tree->GetChildItem(root); g && !sub; g = m_tree->GetNextSiblingItem(g)) {
            CategoryNodeInfo* n = m_tree->GetItemData(g);
            if (!n || n->GetObjectID() != -1)
                continue;
            // Any first-level item that is not an object is tried, as an ungrouped subcategory can
            // be the parent of grouped ones too. The loop ends with the first hit.
            if ((sub = findChild(g, isSub)) != 0)
                ExpandNode(g);
        }
    }
    if (!sub)
        return;
    ExpandNode(sub);
    const OETreeItem object = findChild(sub, [&](const CategoryNodeInfo& n) { return n.GetObjectID() == objectID; });
    if (!object || !OnSelChanging())
        return;
    m_tree->SelectItem(object);
    m_tree->EnsureVisible(object);
    OnSelChanged(object);
}

// Adds the item behind the last child that is not an object, or first if there is none, so folders
// stay above objects. The text plays no part in the place.
OETreeItem COEMainDialog::InsertCategory(OETreeItem parent, bool updateable, int categoryID, int subCategoryID,
                                         const std::string& text)
{
    OETreeItem after = IOETree::kFirst;
    for (OETreeItem c = m_tree->GetChildItem(parent); c; c = m_tree->GetNextSiblingItem(c)) {
        CategoryNodeInfo* n = m_tree->GetItemData(c);
        if (n && n->GetObjectID() == -1)
            after = c;
    }
    const OETreeItem item = AddNode(parent, after, text, IOETree::kClosedFolder, true,
                                    std::make_unique<CategoryNodeInfo>(updateable, categoryID, subCategoryID, -1));
    // Tells the tree that the parent can be opened, which matters when this is its first child.
    m_tree->SetHasChildren(parent);
    return item;
}

// The right place depends on the objects already being in order. With a folder, "Ash" and "Oak" as
// children, "Elm" passes the folder and "Ash", stops at "Oak" and goes in behind "Ash".
OETreeItem COEMainDialog::InsertObject(OETreeItem parent, bool updateable, int categoryID, int subCategoryID,
                                       int objectID, const std::string& text)
{
    // After every subcategory child, before the first object whose text sorts after the new one.
    OETreeItem after = IOETree::kFirst;
    for (OETreeItem c = m_tree->GetChildItem(parent); c; c = m_tree->GetNextSiblingItem(c)) {
        CategoryNodeInfo* n = m_tree->GetItemData(c);
        // Compares character values, so capitals sort before small letters. An equal text does not
        // stop the loop, and the new object goes behind it.
        if (isObject(n) && m_tree->GetItemText(c) > text)
            break;
        after = c;
    }
    const OETreeItem item =
        AddNode(parent, after, text, IOETree::kObjectImage, false,
                std::make_unique<CategoryNodeInfo>(updateable, categoryID, subCategoryID, objectID));
    m_tree->SetHasChildren(parent);
    return item;
}
