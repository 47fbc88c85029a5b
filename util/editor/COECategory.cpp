/*
 * Lists the subcategories of a selected category, or of one group within it, and writes a changed
 * name back to the database. SetObject loads the entries for a tree node; the selection is an
 * index into them and has to be moved or dropped whenever they change. Edits go through Store,
 * which renames either the category or the prefix shared by the group's subcategories, and then
 * the text in the editor's tree. m_held, the name the pane works from, decides whether there is
 * anything to write and which of the two cases applies.
 */
#include "util/editor/COECategory.h"

#include <algorithm>

#include "platform/PfTextCodec.h"
#include "util/editor/COEMainDialog.h"
#include "util/editor/CategoryNodeInfo.h"
#include "util/editor/OESubcategoryName.h"
#include "util/sql/CRegistry.h"

namespace {

// The display name wins whenever it is not null, even if it is empty; with both columns null the
// name is empty.
std::string nameOf(const CSqlDataReader& r, const char* display, const char* plain)
{
    if (!r.IsDBNull(display))
        return r.GetString(display);
    return r.IsDBNull(plain) ? std::string() : r.GetString(plain);
}

// A name as stored: every "/" of a typed name is part of it.
std::string encodeSlashes(const std::string& text)
{
    // "Tea/Hybrid" becomes "Tea%047Hybrid". Left as it is, the slash would be read as the end of
    // the group's name.
    std::string out;
    for (char c : text) {
        if (c == '/')
            out += "%047";
        else
            out += c;
    }
    return out;
}

// The group part of a stored name, as shown; empty when it has no "/".
std::string prefixOf(const std::string& stored)
{
    // Only the first slash separates: "Roses/Red/Tall" belongs to the group "Roses".
    const size_t slash = stored.find('/');
    return slash == std::string::npos ? std::string() : DecodeNameSlashes(stored.substr(0, slash));
}

} // namespace

COECategory::COECategory() : CSubPane(oe::kTemplateCategory)
{
    CRegistry settings;
    m_connection.SetDatabaseConnection(settings.GetObjectServer(), settings.GetConnectionType());
    try {
        m_connection.Open();
    } catch (const std::exception&) {
        // Not reported here: each later statement fails and reports itself.
    }
}

COECategory::~COECategory()
{
    ClearList();
    m_connection.Close();
}

// Null when the parent is not the editor, so callers test the result.
COEMainDialog* COECategory::Editor() const { return dynamic_cast<COEMainDialog*>(GetParent()); }

bool COECategory::IsUpdateable() const { return m_node && m_node->IsUpdateable(); }

void COECategory::ClearList()
{
    m_entries.clear();
    m_selected = -1;
}

void COECategory::AddEntry(const std::string& text, bool updateable, int subcategoryID)
{
    // Keeps the list sorted without regard to case. upper_bound puts an entry behind its equals,
    // so equal texts stay in the order they were read.
    auto at = std::upper_bound(m_entries.begin(), m_entries.end(), text, [](const std::string& t, const Entry& e) {
        return PfTextCodec::CompareNoCase(t, e.text) < 0;
    });
    // Uses m_node unchecked: entries may be added only after SetObject has ruled out a null node.
    // The selection is not shifted here either, which is right because ClearList has already reset
    // it.
    Entry entry{text, std::make_unique<CategoryNodeInfo>(updateable, m_node->GetCategoryID(), subcategoryID, -1)};
    m_entries.insert(at, std::move(entry));
}

void COECategory::SetObject(CategoryNodeInfo* node, const std::string& text)
{
    ClearList();
    m_node = node;
    if (!node) {
        m_held.clear();
        m_name.clear();
        m_editable = false;
        SetShownText({});
        return;
    }
    m_held = text;
    m_name = text;
    // A favourites folder is no category: its id is a FolderID, so no
    // category statement may run with it.
    const bool folder = node->IsFavorite();
    // Store refuses to write while this is false, which keeps a folder's id out of its statements.
    m_editable = node->IsUpdateable() && !folder;
    SetShownText(text);
    if (folder)
        return;
    try {
        // The inner block ends the first reader before the second command runs on the same
        // connection.
        std::string categoryName;
        {
            CSqlCommand cmd("select Category, DisplayName, Updateable from Categories where CategoryID = @CategoryID",
                            m_connection);
            cmd.AddParameter("@CategoryID", node->GetCategoryID());
            CSqlDataReader r = cmd.ExecuteQuery();
            if (!r.Read()) {
                Changed();
                return;
            }
            categoryName = nameOf(r, "DisplayName", "Category");
        }
        CSqlCommand cmd("select SubcategoryID, Subcategory, DisplayName, Updateable from Subcategories where "
                        "CategoryID = @CategoryID order by CategoryID, Subcategory",
                        m_connection);
        cmd.AddParameter("@CategoryID", node->GetCategoryID());
        CSqlDataReader r = cmd.ExecuteQuery();
        // The node's text tells what was selected: the category's own name means the whole
        // category, anything else is taken as a group in it.
        const bool wholeCategory = categoryName == text;
        std::string previous;
        bool havePrevious = false;
        while (r.Read()) {
            if (r.IsDBNull("Subcategory"))
                continue;
            const std::string stored = nameOf(r, "DisplayName", "Subcategory");
            // A null flag counts as not updateable.
            const bool updateable = !r.IsDBNull("Updateable") && r.GetBoolean("Updateable");
            const int id = r.GetInt32("SubcategoryID");
            const OESubcategoryName name = SplitSubcategoryName(stored);
            if (wholeCategory) {
                const std::string shown = name.grouped ? name.groupText : name.text;
                // Several members of a group give one entry: "Roses/Red" followed by "Roses/White"
                // shows "Roses" once, with the id of the first. Only the previous entry is
                // compared, so this works on neighbouring rows.
                if (name.grouped && havePrevious && shown == previous)
                    continue;
                AddEntry(shown, updateable, id);
                previous = shown;
                havePrevious = true;
            } else if (name.grouped && name.groupText == text) {
                AddEntry(name.text, updateable, id);
            }
        }
    } catch (const std::exception& e) {
        ShowError(e);
    }
    Changed();
}

// -1 when nothing is selected.
int COECategory::GetSelectedSubcategory() const
{
    if (m_selected < 0 || m_selected >= static_cast<int>(m_entries.size()))
        return -1;
    return m_entries[m_selected].record->GetSubCategoryID();
}

void COECategory::DeleteSubcategory(int subcategoryID)
{
    // Removes the first entry with this id; an unknown id changes nothing.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].record->GetSubCategoryID() == subcategoryID) {
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
            // The selection stays on the same entry: with 3 selected, removing entry 1 makes it 2,
            // and removing entry 3 itself clears it.
            if (m_selected == static_cast<int>(i))
                m_selected = -1;
            else if (m_selected > static_cast<int>(i))
                --m_selected;
            Changed();
            return;
        }
    }
}

void COECategory::OnSelect(int index)
{
    // An index outside the list becomes -1, so a stale one is not kept.
    m_selected = index >= 0 && index < static_cast<int>(m_entries.size()) ? index : -1;
}

void COECategory::OnLbnDblclkSubcategorylist()
{
    if (m_selected < 0 || m_selected >= static_cast<int>(m_entries.size()))
        return;
    const CategoryNodeInfo& record = *m_entries[m_selected].record;
    // Both ids are copied before the call, because selecting another node can refill this list and
    // free the record.
    const int category = record.GetCategoryID();
    const int sub = record.GetSubCategoryID();
    if (COEMainDialog* editor = Editor())
        editor->SelectItem(category, sub, -1);
}

void COECategory::OnEnUpdateCategoryname(const std::string& text)
{
    m_name = text;
    // Setting texts while a name is being stored could bring the control's update back here; the
    // flag stops a second store inside the first.
    if (!m_storing)
        Store(text, true);
}

void COECategory::SetCategoryName(const std::string& text)
{
    m_name = text;
    Store(text, true);
    Changed();
}

void COECategory::Store(const std::string& text, bool withTree)
{
    // Text equal to m_held is already stored, so an update without a real change costs no
    // statement.
    if (!m_node || !m_editable || text == m_held)
        return;
    m_storing = true;
    try {
        std::string categoryName;
        {
            CSqlCommand cmd("select Category, DisplayName from Categories where CategoryID = @CategoryID",
                            m_connection);
            cmd.AddParameter("@CategoryID", m_node->GetCategoryID());
            CSqlDataReader r = cmd.ExecuteQuery();
            if (r.Read())
                categoryName = nameOf(r, "DisplayName", "Category");
        }
        // The name is read afresh: if it equals the held one, the pane shows the category itself,
        // otherwise a group.
        if (categoryName == m_held) {
            m_held = text;
            CSqlCommand cmd("update Categories set DisplayName = @DisplayName where CategoryID = @CategoryID",
                            m_connection);
            cmd.AddParameter("@DisplayName", text);
            cmd.AddParameter("@CategoryID", m_node->GetCategoryID());
            cmd.ExecuteNonQuery();
            if (withTree && Editor())
                Editor()->SetNodeText(text, m_node->GetCategoryID(), -1, -1);
        } else {
            // The group's prefix is renamed in the name the list read it
            // from: DisplayName when set, else Subcategory. All or nothing.
            struct Member {
                int id;
                bool display;
                std::string stored;
            };
            // The members are collected first, so that the reader is closed before the updates use
            // the connection.
            std::vector<Member> members;
            {
                CSqlCommand cmd("select SubcategoryID, Subcategory, DisplayName from Subcategories where CategoryID "
                                "= @CategoryID",
                                m_connection);
                cmd.AddParameter("@CategoryID", m_node->GetCategoryID());
                CSqlDataReader r = cmd.ExecuteQuery();
                while (r.Read()) {
                    const bool display = !r.IsDBNull("DisplayName");
                    const std::string stored = nameOf(r, "DisplayName", "Subcategory");
                    if (stored.find('/') != std::string::npos && prefixOf(stored) == m_held)
                        members.push_back({r.GetInt32("SubcategoryID"), display, stored});
                }
            }
            CSqlTransaction transaction(m_connection);
            for (const Member& m : members) {
                // The rest is taken from the first slash on, slash included: renaming the group to
                // "Tea/Hybrid" turns "Roses/Red" into "Tea%047Hybrid/Red".
                const std::string renamed = encodeSlashes(text) + m.stored.substr(m.stored.find('/'));
                CSqlCommand cmd(m.display ? "update Subcategories set DisplayName = @Name where SubcategoryID = "
                                            "@SubcategoryID"
                                          : "update Subcategories set Subcategory = @Name where SubcategoryID = "
                                            "@SubcategoryID",
                                m_connection);
                cmd.AddParameter("@Name", renamed);
                cmd.AddParameter("@SubcategoryID", m.id);
                cmd.ExecuteNonQuery();
            }
            transaction.Commit();
            // The tree finds the group's node by its old name, so m_held changes only after this
            // call. When an update fails, neither is reached and the old name stays held.
            if (withTree && Editor())
                Editor()->SetSpecialNodeText(m_held, text, m_node->GetCategoryID());
            m_held = text;
        }
    } catch (const std::exception& e) {
        ShowError(e);
    }
    // Reached after a caught exception too; otherwise later typing would no longer be stored.
    m_storing = false;
}
