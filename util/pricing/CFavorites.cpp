#include "util/pricing/CFavorites.h"

#include <exception>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "platform/PfMessage.h"
#include "platform/PfTextCodec.h"
#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "util/pricing/SearchDialogViews.h"
#include "util/shared/CHvUtilString.h"
#include "util/sql/CRegistry.h"

namespace {

void openObjectDatabase(CSqlConnection& connection)
{
    CRegistry reg;
    connection.SetDatabaseConnection(reg.GetObjectServer(), reg.GetConnectionType());
    connection.Open();
}

void showBox(PfWindow* owner, unsigned text, PfMessageKind kind)
{
    PfMessageRequest r;
    r.text = HvUtilString(text);
    r.kind = kind;
    r.parent = owner;
    PfMessageBox(r);
}

} // namespace

// ---- The tree ----------------------------------------------------------------------------

void CFavoritesTree::Clear()
{
    m_nodes.clear();
    m_selected = -1;
}

void CFavoritesTree::LoadChildren(CSqlConnection& connection, bool withEntries, int showAs)
{
    Clear();
    // The whole table in one read, sorted by name as the engine sorts text:
    // each parent's folders then come in name order, and a tree of any depth
    // costs one statement instead of one per folder.
    struct Folder {
        int id;
        std::string name;
    };
    std::vector<Folder> tops;
    std::unordered_map<int, std::vector<Folder>> children;
    {
        CSqlCommand cmd("select FolderID, ParentID, Name from Favorites order by Name", connection);
        CSqlDataReader r = cmd.ExecuteQuery();
        while (r.Read()) {
            Folder f{r.GetInt32(0), r.GetString(2)};
            if (r.IsDBNull(1))
                tops.push_back(std::move(f));
            else
                children[r.GetInt32(1)].push_back(std::move(f));
        }
    }
    // Depth first without recursion, so a deep tree cannot exhaust the stack;
    // a folder met a second time (a cycle) is not shown again.
    std::unordered_set<int> shown;
    std::unordered_map<int, int> nodeOfFolder;
    struct Pending {
        int parentNode;
        const Folder* folder;
    };
    std::vector<Pending> stack;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        stack.push_back({-1, &*it});
    while (!stack.empty()) {
        const Pending p = stack.back();
        stack.pop_back();
        if (!shown.insert(p.folder->id).second)
            continue;
        const int node = AddFolder(p.parentNode, p.folder->id, p.folder->name);
        nodeOfFolder[p.folder->id] = node;
        if (p.parentNode == -1)
            m_nodes[node].bold = true;
        if (auto c = children.find(p.folder->id); c != children.end())
            for (auto it = c->second.rbegin(); it != c->second.rend(); ++it)
                if (!shown.count(it->id))
                    stack.push_back({node, &*it});
    }
    if (!m_nodes.empty()) {
        m_nodes[0].expanded = true;
        m_selected = 0;
    }
    if (!withEntries)
        return;
    // Entries after every folder: among a folder's children its subfolders
    // then come first, its entries after them. A read that fails leaves the
    // folders and the entries read until then shown, and is passed on.
    std::map<int, std::vector<CFavoritesItem>> entries;
    std::map<int, std::vector<std::string>> entryLabels;
    std::exception_ptr failure;
    try {
        CSqlCommand cmd("select FavoritesDetail.FolderID, ItemID, FavoritesDetail.ObjectID, PictureID, CommonName,"
                        " BotanicalName, SpanishName from FavoritesDetail inner join Objects"
                        " on Objects.ObjectID = FavoritesDetail.ObjectID order by Objects.CommonName",
                        connection);
        CSqlDataReader r = cmd.ExecuteQuery();
        while (r.Read()) {
            CFavoritesItem item;
            item.SetItemID(r.GetInt32(1));
            item.SetObjectID(r.GetInt32(2));
            // A picture id of 0 stands for none, as NULL does.
            const int picture = r.IsDBNull(3) ? 0 : r.GetInt32(3);
            item.SetPictureID(picture == 0 ? -1 : picture);
            std::string label;
            if (showAs >= 0 && showAs <= 2)
                label = r.GetString(4 + showAs);
            const int folder = r.GetInt32(0);
            entries[folder].push_back(item);
            entryLabels[folder].push_back(std::move(label));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    for (auto& [folderID, items] : entries) {
        auto node = nodeOfFolder.find(folderID);
        if (node == nodeOfFolder.end())
            continue;
        const std::vector<std::string>& labels = entryLabels[folderID];
        for (size_t i = 0; i < items.size(); ++i) {
            CFavoritesNode n;
            n.parent = node->second;
            n.label = labels[i];
            n.item = items[i];
            m_nodes[node->second].hasChildren = true;
            m_nodes.push_back(std::move(n));
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

int CFavoritesTree::AddFolder(int parent, int folderID, const std::string& name)
{
    CFavoritesNode n;
    n.parent = parent;
    n.label = name;
    n.item.SetFolderID(folderID);
    m_nodes.push_back(std::move(n));
    if (parent >= 0)
        m_nodes[parent].hasChildren = true;
    return static_cast<int>(m_nodes.size()) - 1;
}

int CFavoritesTree::SelectedFolderID() const
{
    if (m_selected < 0 || m_selected >= static_cast<int>(m_nodes.size()))
        return -1;
    return m_nodes[m_selected].item.GetFolderID();
}

void CFavoritesTree::SetExpanded(int node, bool expanded)
{
    if (node >= 0 && node < static_cast<int>(m_nodes.size()) && m_nodes[node].IsFolder())
        m_nodes[node].expanded = expanded;
}

// ---- Add To Favorites ------------------------------------------------------------------------

CAddToFavorites::CAddToFavorites(PfWindow* parent) : m_parent(parent)
{
    openObjectDatabase(m_connection);
}

int CAddToFavorites::DoModal()
{
    ISearchDialogViews* views = GetSearchDialogViews();
    return views ? views->RunAddToFavorites(*this) : IDCANCEL;
}

void CAddToFavorites::Refuse(unsigned text)
{
    showBox(Owner(), text, PfMessageKind::Warning);
}

void CAddToFavorites::OnInitDialog()
{
    try {
        m_tree.LoadChildren(m_connection, false, 0);
    } catch (const std::exception& error) {
        DisplaySQLError(Owner(), error);
    }
    bool found = false;
    try {
        CSqlCommand cmd(m_connection);
        if (m_objectID == -1 && m_pictureID != -1) {
            cmd.SetStatement("select ObjectID from Pictures where PictureID = @PictureID");
            cmd.AddParameter("@PictureID", m_pictureID);
            CSqlDataReader r = cmd.ExecuteQuery();
            if (r.Read())
                m_objectID = r.GetInt32(0);
        }
        if (m_objectID != -1) {
            cmd.SetStatement("select CommonName from Objects where ObjectID = @ObjectID");
            cmd.AddParameter("@ObjectID", m_objectID);
            CSqlDataReader r = cmd.ExecuteQuery();
            if (r.Read()) {
                m_commonName = r.GetString(0);
                found = true;
            }
        }
    } catch (const std::exception& error) {
        DisplaySQLError(Owner(), error);
    }
    if (!found) {
        m_commonName = HvUtilString(kHvUtilIdsNoObject);
        m_okEnabled = false;
        showBox(Owner(), kHvUtilIdsSelectPictureOrObject, PfMessageKind::Information);
    }
}

void CAddToFavorites::OnAddFolder()
{
    const int parentFolder = m_tree.SelectedFolderID();
    if (parentFolder == -1) {
        // A folder without a parent would be a second top-level folder.
        Refuse(kHvUtilIdsNoFolderChosen);
        return;
    }
    CCreateNewFavoritesFolder ask(Owner());
    ask.SetParentID(parentFolder);
    if (ask.DoModal() != CCreateNewFavoritesFolder::IDOK)
        return;
    try {
        CSqlCommand cmd("insert into Favorites (ParentID, Name, CreateDate) values (@ParentID, @Name, @CreateDate)",
                        m_connection);
        cmd.AddParameter("@ParentID", parentFolder);
        cmd.AddParameter("@Name", ask.GetFolderName());
        cmd.AddParameter("@CreateDate", CSqlDateTime::Now());
        cmd.ExecuteNonQuery();
        const int folderID = cmd.GetIdentity();
        const int parentNode = m_tree.m_selected;
        m_tree.AddFolder(parentNode, folderID, ask.GetFolderName());
        m_tree.SetExpanded(parentNode, true);
    } catch (const std::exception& error) {
        DisplaySQLError(Owner(), error);
    }
}

int CAddToFavorites::Insert(int folderID, bool withPicture)
{
    CSqlCommand cmd(withPicture ? "insert into FavoritesDetail (FolderID, ObjectID, PictureID, CreateDate)"
                                  " values (@FolderID, @ObjectID, @PictureID, @CreateDate)"
                                : "insert into FavoritesDetail (FolderID, ObjectID, CreateDate)"
                                  " values (@FolderID, @ObjectID, @CreateDate)",
                    m_connection);
    cmd.AddParameter("@FolderID", folderID);
    cmd.AddParameter("@ObjectID", m_objectID);
    if (withPicture)
        cmd.AddParameter("@PictureID", m_pictureID);
    cmd.AddParameter("@CreateDate", CSqlDateTime::Now());
    cmd.ExecuteNonQuery();
    return cmd.GetIdentity();
}

std::optional<int> CAddToFavorites::OnOK()
{
    if (m_objectID == -1 || !m_okEnabled)
        return std::nullopt;
    const int folderID = m_tree.SelectedFolderID();
    if (folderID == -1) {
        Refuse(kHvUtilIdsNoFolderChosen);
        return std::nullopt;
    }
    try {
        CSqlCommand cmd(m_connection);
        if (m_pictureID == -1) {
            cmd.SetStatement("select ItemID from FavoritesDetail where ObjectID = @ObjectID and FolderID = @FolderID");
            cmd.AddParameter("@ObjectID", m_objectID);
            cmd.AddParameter("@FolderID", folderID);
            if (cmd.ExecuteQuery().Read()) {
                Refuse(kHvUtilIdsObjectAlreadyInFolder);
                return std::nullopt;
            }
            m_newItemID = Insert(folderID, false);
            return IDOK;
        }
        cmd.SetStatement("select ItemID from FavoritesDetail where ObjectID = @ObjectID and PictureID = @PictureID"
                         " and FolderID = @FolderID");
        cmd.AddParameter("@ObjectID", m_objectID);
        cmd.AddParameter("@PictureID", m_pictureID);
        cmd.AddParameter("@FolderID", folderID);
        if (cmd.ExecuteQuery().Read()) {
            Refuse(kHvUtilIdsObjectAlreadyInFolder);
            return std::nullopt;
        }
        cmd.SetStatement("select ItemID from FavoritesDetail where ObjectID = @ObjectID and PictureID is null"
                         " and FolderID = @FolderID");
        cmd.AddParameter("@ObjectID", m_objectID);
        cmd.AddParameter("@FolderID", folderID);
        CSqlDataReader r = cmd.ExecuteQuery();
        if (r.Read()) {
            const int itemID = r.GetInt32(0);
            r.Close();
            cmd.SetStatement("update FavoritesDetail set PictureID = @PictureID where ItemID = @ItemID");
            cmd.AddParameter("@PictureID", m_pictureID);
            cmd.AddParameter("@ItemID", itemID);
            cmd.ExecuteNonQuery();
            m_newItemID = itemID;
        } else {
            r.Close();
            m_newItemID = Insert(folderID, true);
        }
        return IDOK;
    } catch (const std::exception& error) {
        DisplaySQLError(Owner(), error);
        return std::nullopt;
    }
}

// ---- Create New Folder -------------------------------------------------------------------------

CCreateNewFavoritesFolder::CCreateNewFavoritesFolder(PfWindow* parent) : m_parent(parent)
{
    openObjectDatabase(m_connection);
}

int CCreateNewFavoritesFolder::DoModal()
{
    ISearchDialogViews* views = GetSearchDialogViews();
    return views ? views->RunCreateNewFolder(*this) : IDCANCEL;
}

void CCreateNewFavoritesFolder::OnInitDialog()
{
    m_text.clear();
    m_okEnabled = false;
    m_focusName = true;
}

void CCreateNewFavoritesFolder::OnTextChanged(const std::string& text)
{
    m_text = text;
    m_okEnabled = !m_text.empty();
}

std::optional<int> CCreateNewFavoritesFolder::OnOK()
{
    // The column holds 120 characters; a longer name is cut there, on a
    // character boundary, before it is compared or stored.
    std::string name = PfTextCodec::MakeValidUtf8(m_text);
    name.resize(PfTextCodec::CharsToBytes(name, kNameLimit));
    if (name.empty())
        return std::nullopt;
    try {
        CSqlCommand cmd("select FolderID from Favorites where Name = @Name and ParentID = @ParentID", m_connection);
        cmd.AddParameter("@Name", name);
        cmd.AddParameter("@ParentID", m_parentID);
        if (cmd.ExecuteQuery().Read()) {
            showBox(Owner(), kHvUtilIdsFolderNameExists, PfMessageKind::Warning);
            m_focusName = true;
            return std::nullopt;
        }
    } catch (const std::exception& error) {
        DisplaySQLError(Owner(), error);
        return std::nullopt;
    }
    m_folderName = name;
    return IDOK;
}

// ---- Browse for Folder ---------------------------------------------------------------------------

CFavoritesBrowse::CFavoritesBrowse(PfWindow* parent) : m_parent(parent)
{
    openObjectDatabase(m_connection);
}

int CFavoritesBrowse::DoModal()
{
    ISearchDialogViews* views = GetSearchDialogViews();
    return views ? views->RunFavoritesBrowse(*this) : IDCANCEL;
}

std::string CFavoritesBrowse::Prompt() const
{
    return m_message.empty() ? HvUtilString(kHvUtilIdsSelectFolderToMoveTo) : m_message;
}

void CFavoritesBrowse::OnInitDialog()
{
    try {
        m_tree.LoadChildren(m_connection, false, 0);
    } catch (const std::exception& error) {
        DisplaySQLError(Owner(), error);
    }
    m_folderID = m_tree.SelectedFolderID();
}

std::optional<int> CFavoritesBrowse::OnOK()
{
    const int folderID = m_tree.SelectedFolderID();
    if (folderID == -1) {
        showBox(Owner(), kHvUtilIdsNoFolderChosen, PfMessageKind::Warning);
        return std::nullopt;
    }
    m_folderID = folderID;
    return IDOK;
}

// ---- Select Favorite -------------------------------------------------------------------------------

CSelectFavorite::CSelectFavorite(PfWindow* parent) : m_parent(parent)
{
    openObjectDatabase(m_connection);
}

int CSelectFavorite::DoModal()
{
    ISearchDialogViews* views = GetSearchDialogViews();
    return views ? views->RunSelectFavorite(*this) : IDCANCEL;
}

void CSelectFavorite::OnInitDialog()
{
    try {
        m_tree.LoadChildren(m_connection, true, CRegistry().GetShowSymbolAs());
    } catch (const std::exception& error) {
        DisplaySQLError(Owner(), error);
    }
}

std::optional<int> CSelectFavorite::OnOK()
{
    const int s = m_tree.m_selected;
    if (s < 0 || s >= static_cast<int>(m_tree.m_nodes.size()) || m_tree.m_nodes[s].IsFolder()) {
        showBox(Owner(), kHvUtilIdsNoObjectSelected, PfMessageKind::Warning);
        return std::nullopt;
    }
    m_objectID = m_tree.m_nodes[s].item.GetObjectID();
    m_pictureID = m_tree.m_nodes[s].item.GetPictureID();
    return IDOK;
}
