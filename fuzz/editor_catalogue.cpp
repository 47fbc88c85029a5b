// The catalogue editor's tree over a small SQLite catalogue filled from the
// input: categories, subcategories and objects with any names (slashes,
// "%047", empty, not UTF-8), favourites folders with any parents (loops,
// strays, several tops) and entries, some naming no object. The editor opens
// at one object and every node is then opened. Nothing may crash, hang or
// report an error; and against a model of the rows: one root per category
// and per top folder; every subcategory once in its category's subtree;
// under each subcategory exactly its objects; under a top folder its
// entries below "General" (present only with entries) and its own
// sub-folders; under a sub-folder the entries of it and of every folder
// below it.
#include "fuzz/support/FuzzCatalogue.h"
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/FuzzSeeds.h"
#include "fuzz/support/QuietUi.h"
#include "platform/PfSettings.h"
#include "util/db/HvDbSchema.h"
#include "util/editor/COEMainDialog.h"
#include "util/editor/CategoryNodeInfo.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {


void Check(bool ok)
{
    if (!ok)
        std::abort();
}

unsigned char byteAt(const std::string& s, size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; }

// The rows as written, by id.
struct Model {
    std::map<int, int> subcategoryOf;     // object -> subcategory
    std::map<int, int> categoryOf;        // subcategory -> category
    std::set<int> categories;
    std::map<int, int> parentOf;          // folder -> parent (0: top)
    // A multimap, since the same object may be filed in a folder twice and both rows count.
    std::multimap<int, int> entries;      // folder -> object, existing objects only

    // The entries of the folder and of every folder below it, each folder once.
    size_t EntriesBelow(int folder) const
    {
        // Folders may be their own ancestors. The set lets a folder into the list once, so two
        // folders that are each other's parent end the walk after two steps, with the entries of
        // both counted once.
        std::set<int> seen{folder};
        std::vector<int> todo{folder};
        size_t count = 0;
        while (!todo.empty()) {
            const int f = todo.back();
            todo.pop_back();
            count += entries.count(f);
            for (const auto& [child, parent] : parentOf)
                if (parent == f && seen.insert(child).second)
                    todo.push_back(child);
        }
        return count;
    }
};

// Opens every node, as clicks on every expand button would, breadth first.
void OpenAll(COEMainDialog& d, size_t limit)
{
    IOETree& tree = d.Tree();
    std::vector<OETreeItem> todo;
    for (OETreeItem i = tree.GetChildItem(0); i; i = tree.GetNextSiblingItem(i))
        todo.push_back(i);
    // The list grows while it is walked, so it is read by index: a push_back may move the items.
    // The limit bounds the walk if opening nodes kept adding children.
    for (size_t at = 0; at < todo.size() && at < limit; ++at) {
        const OETreeItem item = todo[at];
        // The same three steps as a click, in this order; children are listed after them, so those
        // that the handlers add on opening are found.
        d.OnItemExpanding(item, true);
        tree.Expand(item);
        d.OnItemExpanded(item, true);
        for (OETreeItem c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c))
            todo.push_back(c);
    }
}

std::vector<OETreeItem> children(IOETree& tree, OETreeItem item)
{
    std::vector<OETreeItem> out;
    for (OETreeItem c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c))
        out.push_back(c);
    return out;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    using namespace std::string_literals;
    // The first line's two bytes pick the name mode and the object to open at. After it a line's
    // letter gives the kind of row, and the bytes that follow are indexes, not ids:
    // "S\1Roses/Shrub" goes to the second category, "D\1\1" files the second object in the second
    // folder. An F line has its parent's index, or 0xff for a top folder, and '|' separates names.
    return {
        "\0\0\nCPlants\nCTrees|Shrubs & Trees\nS\0Roses\nS\0Roses/Climbing\nS\0Roses/Shrub\n"
        "S\1Roses/Climbing\nS\1Roses/Shrub\nS\0Tulips%047Early\nO\1Climber|Rosa|\nO\0Bush|Rosa b|Rosal\n"
        "F\xff" "Favorites\nF\0Shade plants\nF\1Deep\nD\0\0\nD\1\1\nD\2\0\n"s,
        "\1\1\nCA\nS\0/Alpine\nS\0Roses/\nS\0/\nS\0%047\nS\0\nO\0||\nO\1Zed|Zz|\nO\4\xff\xfe|\x80|\n"s,
        "\2\2\nCA\nS\0X\nO\0One|Uno|Uno sp\nF\0Self\nF\2Left\nF\1Right\nF\xff" "Top\nF\3Sub\nD\0\0\n"
        "D\1\0\nD\3\xff\nD\4\0\n"s,
        "\3\xff\nCOnly\nS\0Roses/Climbing\nS\0Roses/Climbing\nS\0Asters\nS\0Roses/Shrub\nO\0a|b|c\n"
        "F\xff" "One\nF\xff" "Two\nD\0\0\nD\1\0\n"s,
        // Many folders in one chain below a top folder, an object filed at each.
        [] {
            std::string s = "\0\0\nCA\nS\0X\nO\0Deep|x|\nF\xff" "Top\n"s;
            for (int i = 0; i < 50; ++i)
                s += "F"s + static_cast<char>(i) + "Level\nD"s + static_cast<char>(i + 1) + '\0' + '\n';
            return s;
        }(),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CSqlConnection& c = FuzzCatalogue();
    const std::vector<std::string> lines = FuzzSplit(std::string(reinterpret_cast<const char*>(data), size), '\n');
    if (lines.empty())
        return 0;
    const int showAs[] = {0, 1, 2, 99};
    // Set anew for an input that has lines, so an earlier input's choice does not carry over; the
    // byte 3 gives 99, a value apart from the other three.
    CRegistry().SetShowSymbolAs(showAs[byteAt(lines[0], 0) % 4]);

    Model m;
    std::vector<int> categories, subcategories, objects, folders;
    // Raw bytes, parallel to folders. They are resolved after the rows are in, as a parent may
    // come on a later line.
    std::vector<unsigned char> parents;
    {
        CSqlTransaction tx(c);
        CSqlCommand cmd(c);
        // The connection may still hold the last input's rows, so the tables are emptied first;
        // entries go before the folders and objects they point to, and objects before their
        // subcategories and categories.
        for (const char* table : {"FavoritesDetail", "Favorites", "Objects", "Subcategories", "Categories"})
            cmd.ExecuteNonQuery(std::string("delete from ") + table);
        for (size_t i = 1; i < lines.size() && i < 64; ++i) {
            const std::string& l = lines[i];
            if (l.empty())
                continue;
            if (l[0] == 'C') {
                std::vector<std::string> f = FuzzSplit(l.substr(1), '|');
                // Numbered here, from 1, as the table was just emptied; the other ids come from
                // the database, so the model takes them from GetIdentity right after the insert.
                const int id = static_cast<int>(categories.size()) + 1;
                cmd.SetStatement("insert into Categories (CategoryID, Category, DisplayName, Updateable)"
                                 " values (@ID, @Name, @Display, 1)");
                cmd.AddParameter("@ID", id);
                cmd.AddParameter("@Name", f[0]);
                // Without a '|' the display name is NULL, with one it is given and may be empty:
                // two different cases for the editor.
                if (f.size() > 1)
                    cmd.AddParameter("@Display", f[1]);
                else
                    cmd.AddNullParameter("@Display");
                cmd.ExecuteNonQuery();
                categories.push_back(id);
                m.categories.insert(id);
            } else if (l[0] == 'S' && l.size() >= 2 && !categories.empty()) {
                std::vector<std::string> f = FuzzSplit(l.substr(2), '|');
                // The modulo lets any byte name an existing row: with two categories the byte 5
                // gives index 1. A line that comes before the row it needs is skipped.
                const int category = categories[byteAt(l, 1) % categories.size()];
                cmd.SetStatement("insert into Subcategories (CategoryID, Subcategory, DisplayName, Updateable)"
                                 " values (@Cat, @Name, @Display, 1)");
                cmd.AddParameter("@Cat", category);
                cmd.AddParameter("@Name", f[0]);
                if (f.size() > 1)
                    cmd.AddParameter("@Display", f[1]);
                else
                    cmd.AddNullParameter("@Display");
                cmd.ExecuteNonQuery();
                const int id = cmd.GetIdentity();
                subcategories.push_back(id);
                m.categoryOf[id] = category;
            } else if (l[0] == 'O' && l.size() >= 2 && !subcategories.empty()) {
                std::vector<std::string> f = FuzzSplit(l.substr(2), '|');
                // Names left out become empty and those past the third are dropped, so the three
                // reads below are in range.
                f.resize(3);
                const int sub = subcategories[byteAt(l, 1) % subcategories.size()];
                cmd.SetStatement("insert into Objects (SubcategoryID, CommonName, BotanicalName, SpanishName,"
                                 " Updateable) values (@Sub, @Common, @Botanical, @Spanish, 1)");
                cmd.AddParameter("@Sub", sub);
                cmd.AddParameter("@Common", f[0]);
                cmd.AddParameter("@Botanical", f[1]);
                cmd.AddParameter("@Spanish", f[2]);
                cmd.ExecuteNonQuery();
                const int id = cmd.GetIdentity();
                objects.push_back(id);
                m.subcategoryOf[id] = sub;
            } else if (l[0] == 'F' && l.size() >= 2) {
                cmd.SetStatement("insert into Favorites (ParentID, Name) values (NULL, @Name)");
                cmd.AddParameter("@Name", l.substr(2));
                cmd.ExecuteNonQuery();
                folders.push_back(cmd.GetIdentity());
                parents.push_back(byteAt(l, 1));
            } else if (l[0] == 'D' && l.size() >= 3 && !folders.empty()) {
                // 0xff: an entry whose object is not there.
                const int folder = folders[byteAt(l, 1) % folders.size()];
                // An entry without its object goes into the table with id -1 but not into the
                // model, so the tree must leave it out.
                const bool missing = byteAt(l, 2) == 0xff || objects.empty();
                const int object = missing ? -1 : objects[byteAt(l, 2) % objects.size()];
                cmd.SetStatement("insert into FavoritesDetail (FolderID, ObjectID, PictureID)"
                                 " values (@FolderID, @ObjectID, 1)");
                cmd.AddParameter("@FolderID", folder);
                cmd.AddParameter("@ObjectID", object);
                cmd.ExecuteNonQuery();
                if (!missing)
                    m.entries.emplace(folder, object);
            }
        }
        // Parents by index among all the folders, itself included (loops);
        // 0xff: a top folder.
        for (size_t i = 0; i < folders.size(); ++i) {
            // Stays 0 for 0xff. Other bytes go by the modulo over the full list: with three
            // folders, 2 for the second and 1 for the third make these two each other's parent,
            // and no top folder reaches them.
            m.parentOf[folders[i]] = 0;
            if (parents[i] == 0xff)
                continue;
            const int parent = folders[parents[i] % folders.size()];
            cmd.SetStatement("update Favorites set ParentID = @ParentID where FolderID = @FolderID");
            cmd.AddParameter("@ParentID", parent);
            cmd.AddParameter("@FolderID", folders[i]);
            cmd.ExecuteNonQuery();
            m.parentOf[folders[i]] = parent;
        }
        tx.Commit();
    }

    // A message box raised from here to the end of OpenAll makes the count differ from this value.
    const int boxes = FuzzInstallQuietUi().boxes;
    const unsigned char pick = byteAt(lines[0], 1);
    // 99999 is used when there are no objects or the byte is 0xff; the editor must open all the
    // same, and the selection check below is left out.
    const int objectID = objects.empty() || pick == 0xff ? 99999 : objects[pick % objects.size()];
    COEMainDialog d(objectID);
    d.OnInitDialog();
    if (objectID != 99999) {
        const OETreeItem selected = d.Tree().GetSelectedItem();
        Check(selected != 0);
        // A grouped subcategory lies one level below its category, where
        // the pick looks: it always reaches the object.
        const CategoryNodeInfo* node = d.Tree().GetItemData(selected);
        Check(node != nullptr && node->GetObjectID() == objectID &&
              node->GetSubCategoryID() == m.subcategoryOf.at(objectID));
    }
    OpenAll(d, 5000);
    Check(FuzzInstallQuietUi().boxes == boxes);

    IOETree& tree = d.Tree();
    size_t categoryRoots = 0, folderRoots = 0;
    std::map<int, int> subcategoriesSeen;
    for (OETreeItem root : children(tree, 0)) {
        const CategoryNodeInfo* node = tree.GetItemData(root);
        // A root has neither a subcategory nor an object. For a favourites root, GetCategoryID
        // gives the folder's id, as used further down.
        Check(node != nullptr && node->GetSubCategoryID() == CategoryNodeInfo::kNone && node->GetObjectID() == -1);
        if (!node->IsFavorite()) {
            ++categoryRoots;
            Check(m.categories.count(node->GetCategoryID()) == 1);
            // The category's subtree: its subcategories, each once, and under
            // each its own objects.
            std::vector<OETreeItem> todo = children(tree, root);
            // Child nodes without an object id are pushed and checked in their turn, since
            // subcategories may sit below a grouping node. Objects are leaves and are counted on
            // the spot.
            while (!todo.empty()) {
                const OETreeItem item = todo.back();
                todo.pop_back();
                const CategoryNodeInfo* n = tree.GetItemData(item);
                Check(n != nullptr && n->GetCategoryID() == node->GetCategoryID() && n->GetObjectID() == -1);
                size_t objectsShown = 0;
                for (OETreeItem child : children(tree, item)) {
                    const CategoryNodeInfo* o = tree.GetItemData(child);
                    Check(o != nullptr);
                    if (o->GetObjectID() == -1) {
                        todo.push_back(child);
                        continue;
                    }
                    ++objectsShown;
                    Check(tree.GetChildItem(child) == 0);
                    Check(o->GetSubCategoryID() == n->GetSubCategoryID());
                    Check(m.subcategoryOf.count(o->GetObjectID()) == 1 &&
                          m.subcategoryOf.at(o->GetObjectID()) == n->GetSubCategoryID());
                }
                // A grouping node has no row of its own, so it may hold no objects and is not
                // counted as a subcategory.
                if (n->GetSubCategoryID() == CategoryNodeInfo::kGrouping) {
                    Check(objectsShown == 0);
                    continue;
                }
                ++subcategoriesSeen[n->GetSubCategoryID()];
                Check(m.categoryOf.count(n->GetSubCategoryID()) == 1 &&
                      m.categoryOf.at(n->GetSubCategoryID()) == node->GetCategoryID());
                size_t objectsThere = 0;
                for (const auto& [object, sub] : m.subcategoryOf)
                    objectsThere += sub == n->GetSubCategoryID();
                // The objects shown were found to belong here; the count must match the model as
                // well, so an object left out is noticed.
                Check(objectsShown == objectsThere);
            }
            continue;
        }
        ++folderRoots;
        const int top = node->GetCategoryID();
        // A folder whose parents run in a loop has a non-zero parent and must not appear as a
        // root; no top folder leads to it, so the tree leaves it out.
        Check(m.parentOf.count(top) == 1 && m.parentOf.at(top) == 0);
        size_t subFolders = 0;
        bool general = false;
        for (OETreeItem item : children(tree, root)) {
            const CategoryNodeInfo* n = tree.GetItemData(item);
            Check(n != nullptr && n->IsFavorite() && n->GetCategoryID() == top && n->GetObjectID() == -1);
            const std::vector<OETreeItem> shown = children(tree, item);
            if (n->GetSubCategoryID() == CategoryNodeInfo::kGeneral) {
                Check(!general && subFolders == 0); // one, and first
                general = true;
                Check(shown.size() == m.entries.count(top));
            } else {
                ++subFolders;
                Check(m.parentOf.count(n->GetSubCategoryID()) == 1 && m.parentOf.at(n->GetSubCategoryID()) == top);
                // Deeper folders get no node of their own here; their entries are gathered in the
                // ancestor just below the top. In the first seed "Shade plants" has one entry and
                // "Deep" below it another, so its node must show 2.
                Check(shown.size() == m.EntriesBelow(n->GetSubCategoryID()));
            }
            for (OETreeItem o : shown) {
                const CategoryNodeInfo* e = tree.GetItemData(o);
                Check(e != nullptr && e->GetObjectID() != -1 && tree.GetChildItem(o) == 0);
                Check(m.subcategoryOf.count(e->GetObjectID()) == 1);
            }
        }
        // Checked both ways: no empty General, and none missing when entries exist.
        Check(general == (m.entries.count(top) > 0));
        size_t subFoldersThere = 0;
        for (const auto& [folder, parent] : m.parentOf)
            subFoldersThere += parent == top && folder != top;
        Check(subFolders == subFoldersThere);
    }
    Check(categoryRoots == m.categories.size());
    size_t tops = 0;
    for (const auto& [folder, parent] : m.parentOf)
        tops += parent == 0;
    Check(folderRoots == tops);
    // The map has a key for a subcategory that was met, so equal sizes mean none is missing; the
    // loop after it then rules out one shown twice, under two groups for example.
    Check(subcategoriesSeen.size() == m.categoryOf.size());
    for (const auto& [sub, times] : subcategoriesSeen)
        Check(times == 1);
    return 0;
}
