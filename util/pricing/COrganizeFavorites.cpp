/*
 * Keeps a favourites tree in step with the object database: creating, renaming, moving and
 * deleting change the database first and the tree only afterwards. Nodes sit in one vector and
 * name each other by index. Removing a node only marks it dead, so an index stays good until
 * ClearTree empties the vector. OnInitDialog fills the tree and has to run first; OnSelChanged
 * then derives the information text, the picture and the enabled buttons from the selected node.
 * Exceptions from database work in the handlers are shown to the user and stop there.
 */
#include "util/pricing/COrganizeFavorites.h"

#include <algorithm>
#include <cctype>

#include "platform/PfLocale.h"
#include "platform/PfMessage.h"
#include "util/pricing/SearchDialogViews.h"
#include "util/shared/CHvUIBmp.h"
#include "util/shared/CHvUtilFormat.h"
#include "util/sql/CRegistry.h"

namespace {

const char kSameFolder[] = "Cannot move %s: The destination folder is the same as the source folder.";

// Gives a folder forward slashes and one at the end, so a file name can be appended directly:
// "D:\Pics" becomes "D:/Pics/". An empty folder stays empty; a lone slash would make absolutePath
// take it for an absolute path.
std::string withSlash(std::string folder)
{
    for (char& c : folder)
        if (c == '\\')
            c = '/';
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// Tells a full path from one relative to the picture library: "/pics" and "D:/Pics" are absolute,
// "Trees/" is not. Only the forward slash is tested, so backslashes have to be converted before
// the call.
bool absolutePath(const std::string& path)
{
    return (!path.empty() && path[0] == '/') ||
           (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':');
}

} // namespace

COrganizeFavorites::COrganizeFavorites(PfWindow* parent) : m_parent(parent)
{
    CRegistry settings;
    m_connection.SetDatabaseConnection(settings.GetObjectServer(), settings.GetConnectionType());
    m_connection.Open();
}

COrganizeFavorites::~COrganizeFavorites()
{
    ClearTree();
    m_connection.Close();
}

void COrganizeFavorites::ClearTree()
{
    m_nodes.clear();
    m_tops.clear();
    m_selected = -1;
}

int COrganizeFavorites::DoModal()
{
    ISearchDialogViews* views = GetSearchDialogViews();
    return views ? views->RunOrganizeFavorites(*this) : IDCANCEL;
}

void COrganizeFavorites::Warn(const std::string& text) const
{
    PfMessageRequest box;
    box.parent = Owner();
    box.kind = PfMessageKind::Warning;
    box.text = text;
    PfMessageBox(box);
}

bool COrganizeFavorites::Ask(const std::string& text) const
{
    PfMessageRequest box;
    box.parent = Owner();
    box.kind = PfMessageKind::Question;
    box.buttons = PfMessageButtons::YesNo;
    box.text = text;
    return PfMessageBox(box) == PfMessageAnswer::Yes;
}

// Appends the node and enters its index in the parent's child list, or in m_tops for -1, as the
// last sibling. The parent has to be in m_nodes already. The append can move the vector's storage,
// so a Node reference held across this call may dangle; keep the index instead.
int COrganizeFavorites::AddNode(int parent, std::string label, const CFavoritesItem& item)
{
    Node n;
    n.parent = parent;
    n.label = std::move(label);
    n.item = item;
    m_nodes.push_back(std::move(n));
    const int index = static_cast<int>(m_nodes.size()) - 1;
    if (parent == -1)
        m_tops.push_back(index);
    else
        m_nodes[parent].children.push_back(index);
    return index;
}

void COrganizeFavorites::Detach(int node)
{
    const int parent = m_nodes[node].parent;
    std::vector<int>& siblings = parent == -1 ? m_tops : m_nodes[parent].children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
}

// Unlinks the top of the subtree, then marks it and everything below it dead with an explicit
// stack. The dead nodes keep their slots, so the indices of the others don't shift: with node 2
// removed, node 3 is still node 3.
void COrganizeFavorites::RemoveSubtree(int node)
{
    Detach(node);
    std::vector<int> todo{node};
    while (!todo.empty()) {
        const int n = todo.back();
        todo.pop_back();
        m_nodes[n].alive = false;
        todo.insert(todo.end(), m_nodes[n].children.begin(), m_nodes[n].children.end());
    }
}

// Searches depth first from node and passes over dead nodes. Entries carry folder ID -1, so a
// search for -1 can return an entry; look for real folder IDs.
int COrganizeFavorites::FindFolder(int node, int folderID) const
{
    if (node < 0 || node >= static_cast<int>(m_nodes.size()))
        return -1;
    std::vector<int> todo{node};
    while (!todo.empty()) {
        const int n = todo.back();
        todo.pop_back();
        if (m_nodes[n].alive && m_nodes[n].item.GetFolderID() == folderID)
            return n;
        todo.insert(todo.end(), m_nodes[n].children.begin(), m_nodes[n].children.end());
    }
    return -1;
}

int COrganizeFavorites::FindEntry(int itemID) const
{
    for (size_t i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i].alive && !m_nodes[i].IsFolder() && m_nodes[i].item.GetItemID() == itemID)
            return static_cast<int>(i);
    return -1;
}

void COrganizeFavorites::OnInitDialog()
{
    // Starting from an empty vector gives each node the index it had in the loaded tree, so
    // n.parent can be used below without translation.
    ClearTree();
    CFavoritesTree tree;
    try {
        tree.LoadChildren(m_connection, true, CRegistry().GetShowSymbolAs());
    } catch (const std::exception& error) {
        DisplaySQLError(Owner(), error);
    }
    // The loaded tree lists parents before their children.
    m_nodes.reserve(tree.m_nodes.size());
    for (CFavoritesNode& n : tree.m_nodes) {
        CFavoritesItem item = n.item;
        if (!n.IsFolder() && item.GetPictureID() == 0)
            item.SetPictureID(-1);
        AddNode(n.parent, std::move(n.label), item);
    }
    if (const int root = GetRoot(); root != -1) {
        m_nodes[root].expanded = true;
        OnSelChanged(root);
    }
}

std::string COrganizeFavorites::FormatDate(const CSqlDateTime& date) const
{
    if (!date.valid)
        return {};
    return PfLocale::User().FormatDate(date.year, date.month, date.day, PfDateStyle::Short).value_or(std::string());
}

void COrganizeFavorites::OnExpanded(int node, bool expanded)
{
    if (node >= 0 && node < static_cast<int>(m_nodes.size()))
        m_nodes[node].expanded = expanded;
}

// Fills m_info and m_picture for an entry. OnSelChanged has emptied both, so a step that finds
// nothing simply leaves its part blank. Database errors are left to OnSelChanged to catch.
void COrganizeFavorites::ShowEntry(const Node& node)
{
    CSqlDateTime created;
    bool found = false;
    {
        // The inner block ends the command and its reader before the next query uses the same
        // connection.
        CSqlCommand cmd("select CreateDate from FavoritesDetail where ItemID = @ItemID", m_connection);
        cmd.AddParameter("@ItemID", node.item.GetItemID());
        CSqlDataReader r = cmd.ExecuteQuery();
        if (r.Read()) {
            found = true;
            created = r.IsDBNull(0) ? CSqlDateTime() : r.GetDateTime(0);
        }
    }
    if (found) {
        CSqlCommand cmd("select BotanicalName, Classification from Objects where ObjectID = @ObjectID", m_connection);
        cmd.AddParameter("@ObjectID", node.item.GetObjectID());
        CSqlDataReader r = cmd.ExecuteQuery();
        if (r.Read())
            m_info = CHvUtilVString("Date Created:\n\n%s\nBotanical Name: %s\nClassification: %s", FormatDate(created),
                                    r.IsDBNull(0) ? std::string() : r.GetString(0),
                                    r.IsDBNull(1) ? std::string() : r.GetString(1));
        else
            m_info = CHvUtilVString("Date Created:\n\n%s", FormatDate(created));
    }
    // The entry's picture, else the object's first.
    std::string name, folder;
    bool picture = false;
    // First the entry's own picture ID is tried, then the object's picture with index 1. The joins
    // need the object and its subcategory, so a picture lacking either gives no row. A null file
    // name counts as not found and leads to the second try; an empty one ends the search and shows
    // no picture.
    for (int attempt = 0; attempt < 2 && !picture; ++attempt) {
        CSqlCommand cmd(attempt == 0 ? "select P.PictureFileName, S.ImagePath from Pictures as P, Objects as O, "
                                       "Subcategories as S where O.ObjectID = P.ObjectID and S.SubcategoryID = "
                                       "O.SubcategoryID and P.PictureID = @PictureID"
                                     : "select P.PictureFileName, S.ImagePath from Pictures as P, Objects as O, "
                                       "Subcategories as S where O.ObjectID = P.ObjectID and S.SubcategoryID = "
                                       "O.SubcategoryID and P.ObjectID = @ObjectID and P.PictureIndex = 1",
                        m_connection);
        if (attempt == 0)
            cmd.AddParameter("@PictureID", node.item.GetPictureID());
        else
            cmd.AddParameter("@ObjectID", node.item.GetObjectID());
        CSqlDataReader r = cmd.ExecuteQuery();
        if (r.Read() && !r.IsDBNull(0)) {
            name = r.GetString(0);
            folder = r.IsDBNull(1) ? std::string() : r.GetString(1);
            picture = true;
        }
    }
    if (!picture || name.empty())
        return;
    for (char& c : name)
        if (c == '\\')
            c = '/';
    const std::string library = CRegistry().GetImagePath();
    std::string path;
    // A bare name goes into the subcategory's folder, itself under the library unless absolute.
    // With library "C:\Plants", folder "Trees" and name "oak.bmp" give "C:/Plants/Trees/oak.bmp",
    // while folder "D:\Pics" gives "D:/Pics/oak.bmp". A name with a path of its own ignores the
    // folder.
    if (name.find('/') == std::string::npos) {
        const std::string f = withSlash(folder);
        path = absolutePath(f) ? f + name : withSlash(library) + f + name;
    } else {
        path = absolutePath(name) ? name : withSlash(library) + name;
    }
    CHvUIBmp bitmap;
    if (bitmap.load(path.c_str(), false)) {
        bitmap.createThumbnail(kPictureWidth, kPictureHeight);
        m_picture = bitmap.Image();
    }
}

void COrganizeFavorites::OnSelChanged(int node)
{
    m_picture = PfImage();
    m_info.clear();
    if (node < 0 || node >= static_cast<int>(m_nodes.size()) || !m_nodes[node].alive) {
        m_selected = -1;
        m_createEnabled = m_renameEnabled = m_moveEnabled = m_removeEnabled = false;
        return;
    }
    m_selected = node;
    const Node& n = m_nodes[node];
    try {
        if (!n.IsFolder()) {
            // The button states are set before the queries, so they match the item even if the
            // database fails.
            m_createEnabled = m_renameEnabled = false;
            m_moveEnabled = m_removeEnabled = true;
            ShowEntry(n);
        } else {
            const bool top = n.parent == -1;
            m_createEnabled = true;
            m_renameEnabled = m_moveEnabled = m_removeEnabled = !top;
            CSqlCommand cmd("select CreateDate from Favorites where FolderID = @FolderID", m_connection);
            cmd.AddParameter("@FolderID", n.item.GetFolderID());
            CSqlDataReader r = cmd.ExecuteQuery();
            if (r.Read())
                m_info = CHvUtilVString("Date Created:\n\n%s", FormatDate(r.IsDBNull(0) ? CSqlDateTime()
                                                                                          : r.GetDateTime(0)));
        }
    } catch (const std::exception& error) {
        DisplaySQLError(Owner(), error);
    }
}

void COrganizeFavorites::OnCreateFolder()
{
    if (m_selected < 0 || !m_nodes[m_selected].IsFolder())
        return;
    const int parent = m_selected;
    try {
        CCreateNewFavoritesFolder dialog(Owner());
        dialog.SetParentID(m_nodes[parent].item.GetFolderID());
        if (dialog.DoModal() != CCreateNewFavoritesFolder::IDOK)
            return;
        const std::string name = dialog.GetFolderName();
        CSqlCommand cmd("insert into Favorites (ParentID, Name, CreateDate) values (@ParentID, @Name, @CreateDate)",
                        m_connection);
        cmd.AddParameter("@ParentID", m_nodes[parent].item.GetFolderID());
        cmd.AddParameter("@Name", name);
        cmd.AddParameter("@CreateDate", CSqlDateTime::Now());
        cmd.ExecuteNonQuery();
        CFavoritesItem item;
        // The identity of the row just inserted becomes the node's folder ID, which is also what
        // makes IsFolder true. Reaching this point means the insert went through, so the tree
        // gains no folder the database lacks.
        item.SetFolderID(cmd.GetIdentity());
        const int node = AddNode(parent, name, item);
        m_nodes[parent].expanded = true;
        OnSelChanged(node);
    } catch (const std::exception& error) {
        DisplaySQLError(Owner(), error);
    }
}

bool COrganizeFavorites::OnBeginLabelEdit(int node)
{
    if (node < 0 || node >= static_cast<int>(m_nodes.size()) || !m_nodes[node].IsFolder())
        return false;
    m_labelEditing = true;
    return true;
}

// Returning false makes the window veto the edit and keep the old label. A cancelled edit returns
// true without touching the database. Text of spaces and tabs alone is refused, but a name with
// spaces around it is stored as typed.
bool COrganizeFavorites::OnEndLabelEdit(int node, const std::string& text, bool cancelled)
{
    m_labelEditing = false;
    if (cancelled || node < 0 || node >= static_cast<int>(m_nodes.size()) || !m_nodes[node].IsFolder())
        return true;
    // A folder needs a name to be told from the others.
    if (text.find_first_not_of(" \t") == std::string::npos)
        return false;
    try {
        CSqlCommand cmd("update Favorites set Name = @Name where FolderID = @FolderID", m_connection);
        cmd.AddParameter("@Name", text);
        cmd.AddParameter("@FolderID", m_nodes[node].item.GetFolderID());
        cmd.ExecuteNonQuery();
        m_nodes[node].label = text;
    } catch (const std::exception& error) {
        DisplaySQLError(Owner(), error);
        return false;
    }
    return true;
}

void COrganizeFavorites::OnDelete()
{
    if (m_selected < 0)
        return;
    const int node = m_selected;
    const Node& n = m_nodes[node];
    if (n.IsFolder() && n.parent == -1)
        return; // the root folder stays
    try {
        if (!n.IsFolder()) {
            if (!Ask("Are you sure you want to delete this item?"))
                return;
            CSqlCommand cmd("delete from FavoritesDetail where ItemID = @ItemID", m_connection);
            cmd.AddParameter("@ItemID", n.item.GetItemID());
            cmd.ExecuteNonQuery();
        } else {
            if (!Ask("Are you sure you wish to delete this folder and all of its contents?"))
                return;
            // Deepest folders first, all in one transaction.
            std::vector<int> order;
            // Each folder is listed before its subfolders, and the delete loop runs backwards to
            // get the reverse. If folder 1 holds 2 and 3, and 2 holds 4, the list is 1, 3, 2, 4
            // and the deletes go 4, 2, 3, 1. Entries are not listed: they go by their folder's ID.
            std::vector<int> todo{node};
            while (!todo.empty()) {
                const int f = todo.back();
                todo.pop_back();
                order.push_back(f);
                for (int c : m_nodes[f].children)
                    if (m_nodes[c].IsFolder())
                        todo.push_back(c);
            }
            CSqlTransaction transaction(m_connection);
            for (auto it = order.rbegin(); it != order.rend(); ++it) {
                const int folder = m_nodes[*it].item.GetFolderID();
                CSqlCommand entries("delete from FavoritesDetail where FolderID = @FolderID", m_connection);
                entries.AddParameter("@FolderID", folder);
                entries.ExecuteNonQuery();
                CSqlCommand self("delete from Favorites where FolderID = @FolderID", m_connection);
                self.AddParameter("@FolderID", folder);
                self.ExecuteNonQuery();
            }
            transaction.Commit();
        }
        // Reached only after the database delete, and for a folder after the commit, so an error
        // leaves the tree as it was.
        RemoveSubtree(node);
        OnSelChanged(GetRoot());
    } catch (const std::exception& error) {
        DisplaySQLError(Owner(), error);
    }
}

// Looks for the target's folder ID inside node's subtree. If Trees holds Oaks, moving Trees into
// Oaks is refused, as Oaks turns up under Trees, while Oaks into Trees passes. Only negative
// indices are caught here; the caller has to keep both below the node count.
bool COrganizeFavorites::CanMove(int node, int target) const
{
    if (node < 0 || target < 0)
        return false;
    return node != target && FindFolder(node, m_nodes[target].item.GetFolderID()) == -1;
}

void COrganizeFavorites::MoveItem(int node, int target)
{
    if (node < 0 || target < 0 || node >= static_cast<int>(m_nodes.size()) ||
        target >= static_cast<int>(m_nodes.size()) || !m_nodes[target].IsFolder())
        return;
    Node& n = m_nodes[node];
    const int targetFolder = m_nodes[target].item.GetFolderID();
    try {
        if (!n.IsFolder()) {
            // The entry's present folder is read from the database, not from the tree. With no row
            // or a null it stays -1, which no folder node carries, so the comparison fails and the
            // update is tried.
            int current = -1;
            {
                CSqlCommand cmd("select FolderID from FavoritesDetail where ItemID = @ItemID", m_connection);
                cmd.AddParameter("@ItemID", n.item.GetItemID());
                CSqlDataReader r = cmd.ExecuteQuery();
                if (r.Read() && !r.IsDBNull(0))
                    current = r.GetInt32(0);
            }
            if (current == targetFolder) {
                Warn(CHvUtilVString(kSameFolder, n.label));
                return;
            }
            CSqlCommand cmd("update FavoritesDetail set FolderID = @FolderID where ItemID = @ItemID", m_connection);
            cmd.AddParameter("@FolderID", targetFolder);
            cmd.AddParameter("@ItemID", n.item.GetItemID());
            cmd.ExecuteNonQuery();
        } else {
            if (!CanMove(node, target)) {
                Warn(CHvUtilVString(kSameFolder, n.label));
                return;
            }
            CSqlCommand cmd("update Favorites set ParentID = @NewFolderID where FolderID = @OldFolderID", m_connection);
            cmd.AddParameter("@NewFolderID", targetFolder);
            cmd.AddParameter("@OldFolderID", n.item.GetFolderID());
            cmd.ExecuteNonQuery();
        }
        // Detach works from the old parent, so it has to come before the parent changes; otherwise
        // the node would stay in the old child list and show up twice. The node becomes the
        // target's last child.
        Detach(node);
        m_nodes[node].parent = target;
        m_nodes[target].children.push_back(node);
        m_nodes[target].expanded = true;
        OnSelChanged(node);
    } catch (const std::exception& error) {
        DisplaySQLError(Owner(), error);
    }
}

void COrganizeFavorites::OnMoveToFolder()
{
    if (m_selected < 0)
        return;
    const int node = m_selected;
    try {
        CFavoritesBrowse browse(Owner());
        if (browse.DoModal() != CFavoritesBrowse::IDOK)
            return;
        // The browse dialog returns a database folder ID, which is looked up among the folders
        // under the first top-level one. A folder not in this tree gives -1 and nothing moves.
        const int target = FindFolder(GetRoot(), browse.GetFolderID());
        if (target != -1)
            MoveItem(node, target);
    } catch (const std::exception& error) {
        DisplaySQLError(Owner(), error);
    }
}

bool COrganizeFavorites::OnBeginDrag(int node)
{
    if (node < 0 || node >= static_cast<int>(m_nodes.size()))
        return false;
    if (m_nodes[node].IsFolder() && m_nodes[node].parent == -1) {
        Warn("You cannot move the Favorites root folder.");
        return false;
    }
    return true;
}

void COrganizeFavorites::OnDrop(int node, int target)
{
    if (target >= 0 && target < static_cast<int>(m_nodes.size()) && m_nodes[target].IsFolder())
        MoveItem(node, target);
}

int COrganizeFavorites::OnContextMenu(int node)
{
    if (node < 0 || node >= static_cast<int>(m_nodes.size()) || !m_nodes[node].alive)
        return kMenuNone;
    if (m_nodes[node].IsFolder() && m_nodes[node].parent == -1)
        return kMenuNone;
    // The menu commands act on m_selected, so the clicked item has to become the selection before
    // the menu opens. The root has returned above and leaves the selection alone.
    OnSelChanged(node);
    return m_nodes[node].IsFolder() ? kMenuFolder : kMenuFavorite;
}
