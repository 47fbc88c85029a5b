// The Symbol Explorer's library folder tree over a folder of the test's own,
// with a host that records what the user is told and answers questions.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "core/symbols/KtSlb.h"
#include "core/symbols/KtSymList.h"
#include "core/symbols/KtSymTree.h"
#include "core/symbols/tests/KtSlbFixture.h"

namespace fs = std::filesystem;

namespace {

// Answers the tree's questions from a script and records what it was told, so a test can check the
// message numbers, their texts and how often each was used. The members are public because the
// tests set answers and paths directly and empty the records between steps.
class FakeHost : public KtSymTreeHost {
public:
    void ShowMessage(int id, const std::string& arg) override { shown.emplace_back(id, arg); }
    bool Ask(int id, const std::string& arg) override
    {
        asked.emplace_back(id, arg);
        // With no answer left the reply is No, so an unexpected question makes an operation stop
        // and not go ahead. Answers are used up from the front: {true, false} says Yes to the
        // first question and No to the second.
        return answers.empty() ? false : [&] {
            const bool a = answers.front();
            answers.erase(answers.begin());
            return a;
        }();
    }
    // Text 9650 is the name a new library starts with; the tests for new libraries depend on it.
    std::string MessageText(int id) override { return id == 9650 ? "New Library" : std::string(); }
    std::string CurrentLibrary() override { return current; }
    void SetCurrentLibrary(const std::string& path) override
    {
        current = path;
        // Counts writes even when the value stays the same, which a comparison of current could
        // not show.
        ++currentWrites;
    }
    std::string SymbolFolder() override { return symbolFolder; }
    // The result is 1 for moved, 0 for no trash available and -1 for a failure. The path is
    // recorded first, so failed attempts are in the record too.
    int MoveToTrash(const std::string& path) override
    {
        trashed.push_back(path);
        // A scripted 0 or -1 is returned before any file is touched; a test that then finds the
        // file gone knows that the tree removed it itself.
        if (trashResult != 1)
            return trashResult;
        // The file keeps its own name in the trash folder, where the tests look for it.
        const std::string to = trash + "/" + fs::path(path).filename().string();
        return ::rename(path.c_str(), to.c_str()) == 0 ? 1 : -1;
    }
    bool CdRomFlag() override { return cdFlag; }
    bool IsOnCdRom(const std::string&) override { return onCd; }

    std::vector<std::pair<int, std::string>> shown;
    std::vector<std::pair<int, std::string>> asked;
    std::vector<bool> answers;
    std::string current;
    int currentWrites = 0;
    std::string symbolFolder;
    std::string trash;
    int trashResult = 1;
    std::vector<std::string> trashed;
    bool cdFlag = false;
    bool onCd = false;
};

class KtSymTreeTest : public KtSlbFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, before Path is used for the folders of this one.
        KtSlbFixture::SetUp();
        m_root = Path("tree");
        // Four kinds of folder: "lib" with libraries, "other" empty, "plain" with just a text
        // file, and a dot-folder that must not be shown.
        fs::create_directories(m_root + "/lib");
        fs::create_directories(m_root + "/other");
        fs::create_directories(m_root + "/plain");
        fs::create_directories(m_root + "/.hidden");
        m_host.trash = Path("trash");
        fs::create_directories(m_host.trash);
        Touch(m_root + "/plain/notes.txt");
        Library(m_root + "/lib/Trees.slb");
        // The library layer takes a name of another case for an existing
        // file; the second file of that name is copied into place.
        fs::copy_file(m_root + "/lib/Trees.slb", m_root + "/lib/trees.slb");
        // The extension in capitals checks that libraries are recognised without regard to case.
        Library(m_root + "/lib/Shrubs.SLB");
        Touch(m_root + "/lib/readme.txt");
        // The two companions differ in the case of their extensions, and no .SIM file exists.
        // Finding companions therefore has to ignore case and accept that some are absent.
        Touch(m_root + "/lib/Trees.SIS", "sis");
        Touch(m_root + "/lib/Trees.sil", "sil");
    }
    static void Touch(const std::string& path, const std::string& text = "x")
    {
        // Opening this way empties an existing file, so the same call also serves to overwrite
        // one; the temporary stream is closed at the end of the statement.
        std::ofstream(path) << text;
    }
    static void Library(const std::string& path) { ASSERT_TRUE(KtSlb::CreateEmpty(path.c_str())) << path; }
    static std::string Read(const std::string& path)
    {
        // Stream buffer iterators take every character, white space included, so comparing two
        // results compares whole files.
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Gives the children in the order in which the tree holds them, so comparing the result checks
    // sorting as well as content.
    std::vector<std::string> ChildTexts(const KtSymTree& tree, KtSymTreeItem item)
    {
        std::vector<std::string> out;
        for (KtSymTreeItem c : tree.Node(item)->children)
            out.push_back(tree.Node(c)->text);
        return out;
    }
    KtSymTreeItem Child(const KtSymTree& tree, KtSymTreeItem item, const std::string& text)
    {
        for (KtSymTreeItem c : tree.Node(item)->children)
            if (tree.Node(c)->text == text)
                return c;
        // Item 0 stands for no item, here as in the tree's own results. Names are compared
        // exactly, so "Trees.slb" and "trees.slb" are told apart.
        return 0;
    }

    std::string m_root;
    FakeHost m_host;
};

TEST_F(KtSymTreeTest, BuildingSelectsThePathAndShowsOnlyFoldersAndLibraries)
{
    KtSymTree tree(m_host);
    // The folders on the way to the path are opened as part of the call, which is why the parents
    // and their children can be examined below without Expand.
    const KtSymTreeItem lib = tree.FillLibraryTree(m_root + "/lib/Trees.slb");
    ASSERT_NE(lib, 0);
    EXPECT_EQ(tree.Selected(), lib);
    EXPECT_EQ(tree.Node(lib)->path, m_root + "/lib/Trees.slb");
    EXPECT_TRUE(m_host.shown.empty());
    EXPECT_EQ(tree.Node(tree.Root())->text, "/");
    const KtSymTreeItem folder = tree.Node(lib)->parent;
    // Exact names: "Trees.slb" and "trees.slb" are two files; no text file.
    EXPECT_EQ(ChildTexts(tree, folder), (std::vector<std::string>{"Shrubs.SLB", "Trees.slb", "trees.slb"}));
    const KtSymTreeItem top = tree.Node(folder)->parent;
    // Folders first, names without case; dot-names hidden.
    EXPECT_EQ(ChildTexts(tree, top), (std::vector<std::string>{"lib", "other", "plain"}));
    // A folder without libraries or subfolders has no expand button.
    EXPECT_FALSE(tree.Node(Child(tree, top, "plain"))->childrenIndicator);
    // "other" is empty and "plain" holds only a text file; for the expand button both count as
    // having nothing to show.
    EXPECT_FALSE(tree.Node(Child(tree, top, "other"))->childrenIndicator);
    EXPECT_TRUE(tree.Node(folder)->childrenIndicator);
    // Found by exact path only.
    EXPECT_EQ(tree.FindTreeItemByPath(m_root + "/lib/trees.slb"), Child(tree, folder, "trees.slb"));
    EXPECT_EQ(tree.FindTreeItemByPath(m_root + "/lib/TREES.slb"), 0);
}

TEST_F(KtSymTreeTest, AMissingOrUnusablePathShows9645OnceAndTheRootsFirstLevel)
{
    // A missing file, a relative path, a path with ".." that would lead to an existing file, and a
    // name of 10,000 characters. The third shows that paths are taken literally and not resolved
    // first.
    for (const std::string& path : {m_root + "/lib/Gone.slb", std::string("relative/Trees.slb"),
                                    m_root + "/lib/../lib/Trees.slb", std::string(10000, 'a')}) {
        KtSymTree tree(m_host);
        // All the trees share one host, so its record is emptied in each round; otherwise the
        // count of one message would fail from the second round on.
        m_host.shown.clear();
        EXPECT_EQ(tree.FillLibraryTree(path), 0) << path;
        ASSERT_EQ(m_host.shown.size(), 1u) << path;
        EXPECT_EQ(m_host.shown[0].first, 9645);
        EXPECT_TRUE(tree.Node(tree.Root())->expandedOnce);
        EXPECT_FALSE(tree.Node(tree.Root())->children.empty());
    }
    KtSymTree tree(m_host);
    m_host.shown.clear();
    // An empty path means that nothing was asked for: there is no message, but the root's first
    // level is filled all the same.
    EXPECT_EQ(tree.FillLibraryTree(""), 0);
    EXPECT_TRUE(m_host.shown.empty());
    EXPECT_FALSE(tree.Node(tree.Root())->children.empty());
}

TEST_F(KtSymTreeTest, ALinkLoopIsNotEnteredTwice)
{
    // The link lies in "lib" and points to its parent, the "tree" folder. Followed without a
    // check, it would lead through lib/up/lib/up and so on without end.
    ASSERT_EQ(::symlink("..", (m_root + "/lib/up").c_str()), 0);
    // The name passes for a library, so only the file type can rule it out. Opening a FIFO for
    // reading would wait for a writer and hang the test.
    ASSERT_EQ(::mkfifo((m_root + "/lib/pipe.slb").c_str(), 0600), 0);
    KtSymTree tree(m_host);
    // The path may name a folder as well as a library; the folder is selected and its children
    // come with Expand.
    const KtSymTreeItem lib = tree.FillLibraryTree(m_root + "/lib");
    ASSERT_NE(lib, 0);
    tree.Expand(lib);
    // "up" leads back to an ancestor; the FIFO is not a regular file.
    EXPECT_EQ(ChildTexts(tree, lib), (std::vector<std::string>{"Shrubs.SLB", "Trees.slb", "trees.slb"}));
}

TEST_F(KtSymTreeTest, AFolderThatVanishesOrAPathTooDeepGivesNoItemsAndNoCrash)
{
    // A folder removed between building and expanding: no children.
    fs::create_directories(m_root + "/gone/inner");
    Library(m_root + "/gone/inner/Lost.slb");
    KtSymTree tree(m_host);
    const KtSymTreeItem gone = tree.FillLibraryTree(m_root + "/gone");
    ASSERT_NE(gone, 0);
    tree.Expand(gone);
    const KtSymTreeItem inner = Child(tree, gone, "inner");
    ASSERT_NE(inner, 0);
    // The item for "inner" was made while the folder existed. From here on the tree knows a path
    // that the disk no longer has.
    fs::remove_all(m_root + "/gone");
    tree.Expand(inner);
    ASSERT_NE(tree.Node(inner), nullptr);
    EXPECT_TRUE(tree.Node(inner)->children.empty());
    // The failed expansion takes the expand button away too, so the item stays in the tree as an
    // empty folder.
    EXPECT_FALSE(tree.Node(inner)->childrenIndicator);
    // A path of 10,000 elements: not found, 9645 once.
    std::string deep = m_root;
    // Adds 20,000 characters to the path. The search has to give up at the first missing folder
    // without running out of stack.
    for (int i = 0; i < 10000; ++i)
        deep += "/d";
    m_host.shown.clear();
    KtSymTree other(m_host);
    EXPECT_EQ(other.FillLibraryTree(deep + "/Trees.slb"), 0);
    ASSERT_EQ(m_host.shown.size(), 1u);
    EXPECT_EQ(m_host.shown[0].first, 9645);
    // A real chain of 100 folders down to a library is followed and selected.
    std::string chain = m_root + "/chain";
    // The counterpart to the path above: this depth exists on disk, so the walk must have no small
    // limit on the number of levels.
    for (int i = 0; i < 100; ++i)
        chain += "/f";
    fs::create_directories(chain);
    Library(chain + "/Deep.slb");
    m_host.shown.clear();
    KtSymTree third(m_host);
    const KtSymTreeItem found = third.FillLibraryTree(chain + "/Deep.slb");
    ASSERT_NE(found, 0);
    EXPECT_EQ(third.Node(found)->path, chain + "/Deep.slb");
    EXPECT_TRUE(m_host.shown.empty());
}

// A typed name gets ".slb" unless it has that extension in some case; another extension is kept
// and ".slb" added after it. An empty name and a cancelled edit both fall back to the default, so
// ending the edit of a new item without an accepted name still makes a library.
TEST_F(KtSymTreeTest, NewLibraryNames)
{
    const struct {
        const char* typed;
        bool accepted;
        const char* file;
    } cases[] = {
        {"Oaks", true, "Oaks.slb"},
        {"Oaks.SLB", true, "Oaks.SLB"},
        {"Oaks.txt", true, "Oaks.txt.slb"},
        {"", true, "New Library.slb"},
        {"Ignored", false, "New Library.slb"},
    };
    for (const auto& c : cases) {
        // The library layer takes a name of another case for an existing
        // file, so each case starts in an empty folder.
        fs::remove_all(m_root + "/other");
        fs::create_directories(m_root + "/other");
        KtSymTree tree(m_host);
        tree.FillLibraryTree(m_root + "/other");
        // Puts a provisional item into the selected folder; its final name, its path and the file
        // are settled by EndLabelEdit.
        const KtSymTreeItem item = tree.NewLibraryItem();
        ASSERT_NE(item, 0) << c.typed;
        EXPECT_TRUE(tree.CanEditLabel(item));
        EXPECT_EQ(tree.Node(item)->text, "New Library");
        EXPECT_TRUE(tree.EndLabelEdit(item, c.typed, c.accepted)) << c.typed;
        EXPECT_TRUE(fs::is_regular_file(m_root + "/other/" + c.file)) << c.typed;
        ASSERT_NE(tree.Node(item), nullptr);
        EXPECT_EQ(tree.Node(item)->path, m_root + "/other/" + c.file);
        // Reading the version back shows that a real library was written and not just an empty
        // file; 514 is the version expected of new libraries.
        EXPECT_EQ(KtSlbRO::ReadFileVersion(m_root + "/other/" + c.file), 514);
    }
    // Invalid characters, "." and "..": 9653, the item goes, no file.
    for (const char* bad : {"a/b", "a:b", "..", ".", "x?"}) {
        KtSymTree tree(m_host);
        tree.FillLibraryTree(m_root + "/other");
        m_host.shown.clear();
        const KtSymTreeItem item = tree.NewLibraryItem();
        EXPECT_FALSE(tree.EndLabelEdit(item, bad, true)) << bad;
        ASSERT_EQ(m_host.shown.size(), 1u) << bad;
        EXPECT_EQ(m_host.shown[0].first, 9653);
        // After a refusal the item number is no longer valid: Node gives null for it, and callers
        // must not go on using it.
        EXPECT_EQ(tree.Node(item), nullptr);
    }
    // An existing name is never replaced.
    const std::string before = Read(m_root + "/lib/Trees.slb");
    KtSymTree tree(m_host);
    tree.FillLibraryTree(m_root + "/lib/Trees.slb");
    // A library is selected this time, so the new item belongs in that library's folder. "Trees"
    // becomes "Trees.slb" there and meets the existing file.
    const KtSymTreeItem item = tree.NewLibraryItem();
    EXPECT_FALSE(tree.EndLabelEdit(item, "Trees", true));
    EXPECT_EQ(Read(m_root + "/lib/Trees.slb"), before);
    EXPECT_EQ(tree.Node(item), nullptr);
}

TEST_F(KtSymTreeTest, ANewLibraryBesideOneOfAnotherCaseIsAFileOfItsOwn)
{
    // Leaves "Trees.slb" as the only spelling, so the file made below can only come from the new
    // item.
    fs::remove(m_root + "/lib/trees.slb");
    const std::string before = Read(m_root + "/lib/Trees.slb");
    KtSymTree tree(m_host);
    tree.FillLibraryTree(m_root + "/lib/Trees.slb");
    const KtSymTreeItem item = tree.NewLibraryItem();
    ASSERT_NE(item, 0);
    EXPECT_TRUE(tree.EndLabelEdit(item, "trees", true));
    EXPECT_TRUE(fs::is_regular_file(m_root + "/lib/trees.slb"));
    EXPECT_EQ(KtSlbRO::ReadFileVersion(m_root + "/lib/trees.slb"), 514);
    // If the new library were opened under the existing name, these bytes could change; comparing
    // them shows that the older file was left alone.
    EXPECT_EQ(Read(m_root + "/lib/Trees.slb"), before);
    ASSERT_NE(tree.Node(item), nullptr);
    EXPECT_EQ(tree.Node(item)->path, m_root + "/lib/trees.slb");
    // The lookup by the old spelling must still find an item, and not the new one: both files have
    // items of their own.
    EXPECT_NE(tree.FindTreeItemByPath(m_root + "/lib/Trees.slb"), item);
    EXPECT_NE(tree.FindTreeItemByPath(m_root + "/lib/Trees.slb"), 0);
}

TEST_F(KtSymTreeTest, ALibrarysMenuOffersCopyOnlyOutsideTheSymbolFolder)
{
    KtSymTree tree(m_host);
    const KtSymTreeItem trees = tree.FillLibraryTree(m_root + "/lib/Trees.slb");
    ASSERT_NE(trees, 0);
    using Ids = std::vector<std::pair<int, bool>>;
    // Reduces each entry to its number and default mark, so one comparison covers the content, the
    // order and the default.
    auto ids = [&](KtSymTreeItem item) {
        Ids out;
        for (const KtSymTree::MenuEntry& e : tree.LibraryItemContextMenu(item))
            out.emplace_back(e.id, e.isDefault);
        return out;
    };
    m_host.symbolFolder = m_root + "/other";
    // Entry 772 is the copy command, the only one that comes and goes in the cases below; 770
    // stays the default.
    EXPECT_EQ(ids(trees), (Ids{{770, true}, {772, false}, {0, false}, {771, false}, {773, false}}));
    // The folder of the library itself (with or without its last slash),
    // and the same folder spelt in another case is another folder.
    m_host.symbolFolder = m_root + "/lib/";
    EXPECT_EQ(ids(trees), (Ids{{770, true}, {0, false}, {771, false}, {773, false}}));
    m_host.symbolFolder = m_root + "/LIB";
    EXPECT_EQ(ids(trees), (Ids{{770, true}, {772, false}, {0, false}, {771, false}, {773, false}}));
    // A folder has no menu of ours and keeps the selection as it was.
    const KtSymTreeItem lib = tree.Node(trees)->parent;
    // An empty menu is the answer for a folder and also for item 0, so the caller can ask without
    // checking the item first.
    EXPECT_TRUE(ids(lib).empty());
    EXPECT_EQ(tree.Selected(), trees);
    EXPECT_TRUE(ids(0).empty());
}

TEST_F(KtSymTreeTest, NamesTooLongForTheFileSystemMakeAndRenameNothing)
{
    const std::string before = Read(m_root + "/lib/Trees.slb");
    // Both are longer than the 255 bytes that common file systems allow for one name; the second
    // is also longer than the usual limit for a whole path.
    for (const std::string& typed : {std::string(300, 'a'), std::string(10000, 'b')}) {
        KtSymTree tree(m_host);
        const KtSymTreeItem trees = tree.FillLibraryTree(m_root + "/lib/Trees.slb");
        ASSERT_NE(trees, 0);
        // A new library of that name: no file, the item goes.
        const KtSymTreeItem item = tree.NewLibraryItem();
        ASSERT_NE(item, 0);
        EXPECT_FALSE(tree.EndLabelEdit(item, typed, true));
        EXPECT_EQ(tree.Node(item), nullptr);
        // Renaming to it: 9647, the library keeps its name and its bytes.
        m_host.shown.clear();
        // A refused rename keeps its item, unlike a refused new library, because its file still
        // exists under the old name.
        EXPECT_FALSE(tree.EndLabelEdit(trees, typed, true));
        ASSERT_EQ(m_host.shown.size(), 1u);
        EXPECT_EQ(m_host.shown[0].first, 9647);
        EXPECT_EQ(tree.Node(trees)->path, m_root + "/lib/Trees.slb");
        EXPECT_EQ(Read(m_root + "/lib/Trees.slb"), before);
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_root + "/lib"))
            names.push_back(e.path().filename().string());
        // Directory iteration has no fixed order. The sort goes by byte value, so capitals come
        // first and "readme.txt" stands before "trees.slb" in the expected list.
        std::sort(names.begin(), names.end());
        // The complete listing also shows that neither attempt left a partly made or temporary
        // file behind.
        EXPECT_EQ(names, (std::vector<std::string>{"Shrubs.SLB", "Trees.SIS", "Trees.sil", "Trees.slb", "readme.txt",
                                                   "trees.slb"}));
    }
}

TEST_F(KtSymTreeTest, RenamingTheCurrentLibraryTakesItsCompanionsAndNeverReplaces)
{
    m_host.current = m_root + "/lib/Trees.slb";
    KtSymTree tree(m_host);
    const KtSymTreeItem item = tree.FillLibraryTree(m_host.current);
    tree.MarkCurrentLibraryItem(item);
    EXPECT_EQ(tree.Node(item)->image, kSymTreeImageCurrent);
    ASSERT_TRUE(tree.CanEditLabel(item));
    // Only the library's label can be edited; its folder is refused.
    EXPECT_FALSE(tree.CanEditLabel(tree.Node(item)->parent));
    EXPECT_TRUE(tree.EndLabelEdit(item, "Oaks", true));
    EXPECT_TRUE(fs::is_regular_file(m_root + "/lib/Oaks.slb"));
    EXPECT_FALSE(fs::exists(m_root + "/lib/Trees.slb"));
    // Companions take the new base name but keep their extension as it was spelt: .SIS stays in
    // capitals and .sil in small letters.
    EXPECT_EQ(Read(m_root + "/lib/Oaks.SIS"), "sis");
    EXPECT_EQ(Read(m_root + "/lib/Oaks.sil"), "sil");
    EXPECT_FALSE(fs::exists(m_root + "/lib/Trees.SIS"));
    // The host's current library must follow the rename, otherwise it would name a file that is
    // gone.
    EXPECT_EQ(m_host.current, m_root + "/lib/Oaks.slb");
    EXPECT_EQ(tree.Node(item)->text, "Oaks.slb");
    EXPECT_TRUE(fs::is_regular_file(m_root + "/lib/trees.slb")); // the other file stays

    // A rename onto an existing name: 9647, nothing changed.
    m_host.shown.clear();
    const std::string before = Read(m_root + "/lib/trees.slb");
    // "trees" becomes "trees.slb", which exists. The check has to come before the rename, since
    // the POSIX rename call replaces an existing target without asking.
    EXPECT_FALSE(tree.EndLabelEdit(item, "trees", true));
    ASSERT_EQ(m_host.shown.size(), 1u);
    EXPECT_EQ(m_host.shown[0].first, 9647);
    EXPECT_EQ(m_host.shown[0].second, "trees.slb");
    EXPECT_EQ(Read(m_root + "/lib/trees.slb"), before);
    EXPECT_TRUE(fs::is_regular_file(m_root + "/lib/Oaks.slb"));
    // A companion whose new name is taken is kept and named.
    Touch(m_root + "/lib/Elms.SIS", "elms");
    m_host.shown.clear();
    // The result is true because the library itself was renamed. Oaks.SIS stays behind under its
    // old name since Elms.SIS exists, while the .sil file moves on.
    EXPECT_TRUE(tree.EndLabelEdit(item, "Elms.slb", true));
    EXPECT_EQ(Read(m_root + "/lib/Elms.SIS"), "elms");
    EXPECT_EQ(Read(m_root + "/lib/Oaks.SIS"), "sis");
    EXPECT_EQ(Read(m_root + "/lib/Elms.sil"), "sil");
    ASSERT_EQ(m_host.shown.size(), 1u);
    EXPECT_EQ(m_host.shown[0].first, 9659);
    // Discarded and invalid edits change nothing.
    EXPECT_FALSE(tree.EndLabelEdit(item, "Other", false));
    EXPECT_FALSE(tree.EndLabelEdit(item, "a|b", true));
    EXPECT_TRUE(fs::is_regular_file(m_root + "/lib/Elms.slb"));
}

TEST_F(KtSymTreeTest, DeletingAsksNamingTheCompanionsAndMovesAllToTheTrash)
{
    m_host.current = m_root + "/lib/Trees.slb";
    KtSymTree tree(m_host);
    const KtSymTreeItem item = tree.FillLibraryTree(m_host.current);
    tree.MarkCurrentLibraryItem(item);
    // No: nothing goes.
    m_host.answers = {false};
    // Takes no argument: it acts on the selected item, which FillLibraryTree has set to the
    // library.
    EXPECT_FALSE(tree.DeleteLibraryFile());
    ASSERT_EQ(m_host.asked.size(), 1u);
    EXPECT_EQ(m_host.asked[0].first, 9654);
    // The question must name each companion that would go along, but not the library that differs
    // from this one only in case.
    EXPECT_NE(m_host.asked[0].second.find("Trees.SIS"), std::string::npos);
    EXPECT_NE(m_host.asked[0].second.find("Trees.sil"), std::string::npos);
    EXPECT_EQ(m_host.asked[0].second.find("trees.slb"), std::string::npos);
    EXPECT_TRUE(fs::exists(m_root + "/lib/Trees.slb"));
    // Yes: all three in the trash, the current library cleared, the other
    // file of the same name in another case kept and still in the tree.
    m_host.answers = {true};
    EXPECT_TRUE(tree.DeleteLibraryFile());
    EXPECT_FALSE(fs::exists(m_root + "/lib/Trees.slb"));
    EXPECT_FALSE(fs::exists(m_root + "/lib/Trees.SIS"));
    EXPECT_TRUE(fs::exists(m_host.trash + "/Trees.slb"));
    EXPECT_TRUE(fs::exists(m_host.trash + "/Trees.SIS"));
    EXPECT_TRUE(fs::exists(m_host.trash + "/Trees.sil"));
    // Deleting the current library clears the host's setting and the tree's mark, so neither
    // refers to a file in the trash.
    EXPECT_EQ(m_host.current, "");
    EXPECT_EQ(tree.Node(item), nullptr);
    EXPECT_EQ(tree.CurrentLibraryItem(), 0);
    EXPECT_TRUE(fs::exists(m_root + "/lib/trees.slb"));
    EXPECT_NE(tree.FindTreeItemByPath(m_root + "/lib/trees.slb"), 0);
}

// The deleted file and the current library differ in case only. A comparison that ignored case
// would clear the setting although its file is still there.
TEST_F(KtSymTreeTest, DeletingTheOtherCaseKeepsTheCurrentLibrary)
{
    m_host.current = m_root + "/lib/Trees.slb";
    KtSymTree tree(m_host);
    tree.FillLibraryTree(m_root + "/lib/trees.slb");
    m_host.answers = {true};
    EXPECT_TRUE(tree.DeleteLibraryFile());
    EXPECT_EQ(m_host.current, m_root + "/lib/Trees.slb");
    // Not even the same value may be written back; comparing the text alone would not show that.
    EXPECT_EQ(m_host.currentWrites, 0);
    EXPECT_TRUE(fs::exists(m_root + "/lib/Trees.slb"));
}

TEST_F(KtSymTreeTest, WithoutATrashASecondQuestionAndAFailureKeepsEveryFile)
{
    KtSymTree tree(m_host);
    tree.FillLibraryTree(m_root + "/lib/Trees.slb");
    // With no trash the first Yes is not enough: question 9655 must be answered too, and the No
    // given there keeps the library and its companions.
    m_host.trashResult = 0;
    m_host.answers = {true, false};
    EXPECT_FALSE(tree.DeleteLibraryFile());
    ASSERT_EQ(m_host.asked.size(), 2u);
    EXPECT_EQ(m_host.asked[1].first, 9655);
    EXPECT_TRUE(fs::exists(m_root + "/lib/Trees.slb"));
    EXPECT_TRUE(fs::exists(m_root + "/lib/Trees.SIS"));
    m_host.answers = {true, true};
    // The host moves nothing while its result is 0, so the tree itself deletes the library and
    // both companions after the second Yes.
    EXPECT_TRUE(tree.DeleteLibraryFile());
    EXPECT_FALSE(fs::exists(m_root + "/lib/Trees.slb"));
    EXPECT_FALSE(fs::exists(m_root + "/lib/Trees.SIS"));
    EXPECT_FALSE(fs::exists(m_root + "/lib/Trees.sil"));
    // A trash that fails: the message, every file kept.
    tree.FillLibraryTree(m_root + "/lib/Shrubs.SLB");
    m_host.trashResult = -1;
    // One answer is enough here: a failing trash leads to message 9656 and not to the question
    // about deleting for good.
    m_host.answers = {true};
    m_host.shown.clear();
    EXPECT_FALSE(tree.DeleteLibraryFile());
    EXPECT_TRUE(fs::exists(m_root + "/lib/Shrubs.SLB"));
    ASSERT_EQ(m_host.shown.size(), 1u);
    EXPECT_EQ(m_host.shown[0].first, 9656);
    // A folder is never deleted.
    tree.Select(tree.Node(tree.FindTreeItemByPath(m_root + "/lib/Shrubs.SLB"))->parent);
    m_host.trashResult = 1;
    m_host.answers = {true};
    EXPECT_FALSE(tree.DeleteLibraryFile());
    EXPECT_TRUE(fs::is_directory(m_root + "/lib"));
}

TEST_F(KtSymTreeTest, CopyingIntoTheSymbolFolderAsksBeforeReplacing)
{
    m_host.symbolFolder = m_root + "/other";
    KtSymTree tree(m_host);
    tree.FillLibraryTree(m_root + "/lib/Trees.slb");
    EXPECT_TRUE(tree.CanCopyToSymbolFolder());
    const std::string library = Read(m_root + "/lib/Trees.slb");
    // The target folder is empty, so the copy runs without a question and takes the companions
    // along.
    EXPECT_TRUE(tree.CopyLibraryToSymbolFolder());
    EXPECT_EQ(Read(m_root + "/other/Trees.slb"), library);
    EXPECT_EQ(Read(m_root + "/other/Trees.SIS"), "sis");
    EXPECT_TRUE(m_host.asked.empty());
    // Again: asked, No keeps the copy there as it is.
    Touch(m_root + "/other/Trees.slb", "changed");
    m_host.answers = {false};
    EXPECT_FALSE(tree.CopyLibraryToSymbolFolder());
    ASSERT_EQ(m_host.asked.size(), 1u);
    EXPECT_EQ(m_host.asked[0].first, 9657);
    EXPECT_EQ(Read(m_root + "/other/Trees.slb"), "changed");
    m_host.answers = {true};
    EXPECT_TRUE(tree.CopyLibraryToSymbolFolder());
    EXPECT_EQ(Read(m_root + "/other/Trees.slb"), library);
    // From a CD-ROM with the application's flag: 8738, nothing copied.
    fs::remove(m_root + "/other/Trees.slb");
    // Both conditions are set together: the application's flag and a library that lies on a
    // CD-ROM.
    m_host.cdFlag = m_host.onCd = true;
    m_host.shown.clear();
    EXPECT_FALSE(tree.CopyLibraryToSymbolFolder());
    ASSERT_EQ(m_host.shown.size(), 1u);
    EXPECT_EQ(m_host.shown[0].first, 8738);
    EXPECT_FALSE(fs::exists(m_root + "/other/Trees.slb"));
    // A relative symbol folder is refused.
    m_host.cdFlag = m_host.onCd = false;
    // A relative folder would depend on the working directory of the process, so the copy is
    // refused and "other" stays without the library.
    m_host.symbolFolder = "other";
    EXPECT_FALSE(tree.CopyLibraryToSymbolFolder());
    EXPECT_FALSE(fs::exists(m_root + "/other/Trees.slb"));
    // The library's own folder, spelt with a last slash: source and target would be the same file,
    // so copying is not offered.
    m_host.symbolFolder = m_root + "/lib/";
    EXPECT_FALSE(tree.CanCopyToSymbolFolder());
}

TEST(KtSymTreeNames, DisplayNamesAndCompanions)
{
    // The byte FF cannot occur in UTF-8 and is shown as U+FFFD, which is EF BF BD. The literals
    // are split before "e" because that letter would otherwise be read as part of the hexadecimal
    // escape.
    EXPECT_EQ(KtSymTree::DisplayName("Tr\xFF" "e"), "Tr\xEF\xBF\xBD" "e");
    const std::string longName(300, 'a');
    EXPECT_EQ(KtSymTree::DisplayName(longName), std::string(256, 'a'));
    std::string twoByte;
    for (int i = 0; i < 300; ++i)
        twoByte += "\xC3\xA9";
    // The limit counts characters and not bytes: 256 characters of two bytes each give 512 bytes,
    // and none is cut in half.
    EXPECT_EQ(KtSymTree::DisplayName(twoByte).size(), 512u);
    // Gives the names that could belong to the library, with extensions in capitals, whether or
    // not such files exist; the path used here need not exist either.
    EXPECT_EQ(KtSymTree::Companions("/a/Trees.slb"),
              (std::vector<std::string>{"/a/Trees.SIS", "/a/Trees.SIM", "/a/Trees.SIL"}));
    EXPECT_TRUE(KtSymTree::HasExtension("a.SlB", "slb"));
    // A name made up of the extension alone has nothing before the dot and does not count as
    // having one.
    EXPECT_FALSE(KtSymTree::HasExtension(".slb", "slb"));
    // An extension other than .slb is treated as part of the name and kept, while .Slb is accepted
    // in the spelling typed.
    EXPECT_EQ(KtSymTree::LibraryFileName("a.txt"), "a.txt.slb");
    EXPECT_EQ(KtSymTree::LibraryFileName("a.Slb"), "a.Slb");
}

} // namespace
