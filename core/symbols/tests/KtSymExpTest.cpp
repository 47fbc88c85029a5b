// The Symbol Explorer's rules without a window: button states, Set Current,
// the key hook, the end of a run, the layout and splitter arithmetic, which
// files may become the current library, and the stored settings.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtRegistry.h"
#include "core/symbols/KtSymExp.h"
#include "tests/support/kt2/KtTestApp.h"

namespace fs = std::filesystem;

namespace {

// ---- Tabs and state ---------------------------------------------------------------

TEST(KtSymExpState, SetModeSelectsTheTabAndItsRow)
{
    // KtSymExp() hands out one state shared by the whole process, so a tab chosen here would still
    // be selected in the next test. Both tests that change the tab therefore finish with tab 0
    // selected.
    KtSymExpState& state = KtSymExp();
    CAD_SymExpSetMode(1);
    EXPECT_EQ(state.selectedTab, 1);
    EXPECT_EQ(state.activeRow, 1);
    EXPECT_EQ(state.Active().treeId, 2841);
    CAD_SymExpSetMode(0);
    EXPECT_EQ(state.selectedTab, 0);
    EXPECT_EQ(state.Active().treeId, 3827);
    EXPECT_STREQ(state.Active().extension, "slb");
    EXPECT_EQ(state.Active().folderSetting, 33);
    EXPECT_EQ(state.tabs[1].folderSetting, 32);
    EXPECT_EQ(state.tabs[1].librarySetting, 72);
    EXPECT_STREQ(state.tabs[1].extension, "");
    // There are two tabs, 0 and 1. A mode outside them, asked for while tab 0 is selected, leaves
    // tab 0 selected, so Active() still has a row to return.
    CAD_SymExpSetMode(7);
    EXPECT_EQ(state.selectedTab, 0);
}

TEST(KtSymExpState, EachRunStartsItsRowsAnewAndKeepsTheTab)
{
    KtSymExpState& state = KtSymExp();
    // Tab 1 is selected first because 0 could also be a plain reset value; finding 1 after
    // BeginRun() proves that the tab was kept.
    CAD_SymExpSetMode(1);
    state.tabs[0].currentListItem = 4;
    state.tabs[0].savedImage = 3;
    state.tabs[1].currentTreeItem = 99;
    state.libraryChanged = state.currentLibraryModified = state.labelEdit = state.dragging = true;
    state.BeginRun();
    // "Nothing" has two forms in a row: list items and images go back to -1, as 0 is a usable
    // index, while the tree item goes back to 0.
    EXPECT_EQ(state.tabs[0].currentListItem, -1);
    EXPECT_EQ(state.tabs[0].savedImage, -1);
    EXPECT_EQ(state.tabs[1].currentTreeItem, 0);
    EXPECT_FALSE(state.libraryChanged || state.currentLibraryModified || state.labelEdit || state.dragging);
    EXPECT_EQ(state.selectedTab, 1);
    CAD_SymExpSetMode(0);
}

// ---- Library names -----------------------------------------------------------------

struct NameCase {
    const char* name;
    bool library;
};

TEST(KtSymExpRules, LibraryNamesEndInDotAndTheExtensionWithoutCase)
{
    // The dot is part of the match, so "Treesslb" and "slb" fail while a bare ".slb" passes. In
    // the last name the literal is split after \xa9 because a hex escape swallows every hex digit
    // that follows, and the "e" of "es" would be read as part of it.
    const NameCase cases[] = {
        {"Trees.slb", true}, {"Trees.SLB", true}, {"Trees.Slb", true}, {".slb", true},
        {"Trees.txt", false}, {"Treesslb", false}, {"slb", false}, {"Trees.slbx", false},
        {"Trees.sl", false}, {"", false}, {"a.b.slb", true}, {"Tr\xc3\xa9""es.slb", true},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(KtSymExpIsLibraryName(c.name, "slb"), c.library) << c.name;
    // An empty extension matches nothing, not even a name that ends in the dot. Tab 1 has such an
    // extension, so no file name counts as a library there.
    EXPECT_FALSE(KtSymExpIsLibraryName("Trees.slb", ""));
    EXPECT_FALSE(KtSymExpIsLibraryName("Trees.", ""));
}

// ---- Buttons and Set Current ---------------------------------------------------------

struct ButtonCase {
    // Number of items selected in the list, not an index; 0 means that nothing is selected.
    int selected;
    int tab;
    // Whether the item selected in the tree is a library rather than a folder.
    bool treeLibrary;
    bool setCurrent, editFields, remove, import;
};

TEST(KtSymExpRules, ButtonStatesFollowTheSelectionTabAndTree)
{
    // Edit and remove need at least one selected item on either tab. Import ignores the selection
    // and needs tab 0 with a library in the tree. Set Current takes exactly one item, or on tab 0
    // also none if the tree shows a library: (0, 0, true) enables it, while (2, 0, true) and (0,
    // 1, true) do not.
    const ButtonCase cases[] = {
        {0, 0, false, false, false, false, false}, // a folder selected, nothing in the list
        {0, 0, true, true, false, false, true},
        {1, 0, true, true, true, true, true},
        {1, 0, false, true, true, true, false},
        {2, 0, true, false, true, true, true},
        {5, 0, false, false, true, true, false},
        {0, 1, true, false, false, false, false},
        {1, 1, true, true, true, true, false},
        {3, 1, false, false, true, true, false},
    };
    for (const ButtonCase& c : cases) {
        const KtSymExpButtons b = KtSymExpButtonStates(c.selected, c.tab, c.treeLibrary);
        // The trace lasts until the end of this pass of the loop and adds the row's inputs to each
        // failure below, which would otherwise not tell which row broke.
        SCOPED_TRACE(testing::Message() << c.selected << " selected, tab " << c.tab << ", library " << c.treeLibrary);
        EXPECT_EQ(b.setCurrent, c.setCurrent);
        EXPECT_EQ(b.editFields, c.editFields);
        EXPECT_EQ(b.remove, c.remove);
        EXPECT_EQ(b.import, c.import);
    }
}

TEST(KtSymExpRules, SetCurrentActsOnOneItemOrTheLibrary)
{
    using A = KtSymExpSetCurrentAction;
    // The arguments are the number of selected items and the tab. Whether the tree shows a library
    // is not passed in, so (0, 0) answers LibraryOnly even for a folder; that case is kept out by
    // the button state, which is off for (0, 0, false).
    EXPECT_EQ(KtSymExpDecideSetCurrent(1, 0), A::LibraryAndSymbol);
    EXPECT_EQ(KtSymExpDecideSetCurrent(1, 1), A::DrawingSymbol);
    EXPECT_EQ(KtSymExpDecideSetCurrent(0, 0), A::LibraryOnly);
    EXPECT_EQ(KtSymExpDecideSetCurrent(0, 1), A::Nothing);
    EXPECT_EQ(KtSymExpDecideSetCurrent(2, 0), A::Nothing);
    EXPECT_EQ(KtSymExpDecideSetCurrent(2, 1), A::Nothing);
}

// ---- Key hook --------------------------------------------------------------------------

struct KeyCase {
    KtSymExpKey key;
    bool ctrl;
    KtSymExpFocus focus;
    int tab;
    // True while the tree is already being rebuilt, which keeps F5 from starting a second rebuild
    // inside the first.
    bool refreshing;
    KtSymExpKeyAction action;
    // Whether the key still goes on to the focused control after the hook has seen it. This is
    // independent of the action: a key may act and pass on, or do nothing and yet be swallowed.
    bool passOn;
};

TEST(KtSymExpRules, TheKeyHookActsAndPassesOnAsTheTableSays)
{
    using K = KtSymExpKey;
    using F = KtSymExpFocus;
    using A = KtSymExpKeyAction;
    // Ctrl+A is swallowed wherever the focus is. Delete depends on focus and tab: on tab 0 it
    // removes a library or symbols, on tab 1 it is swallowed without effect, and with the focus
    // elsewhere it passes on so that other controls can use it. Ctrl+Tab and F5 act and still pass
    // on. F5 rebuilds on tab 0 alone, and not while a refresh runs.
    const KeyCase cases[] = {
        {K::A, true, F::Other, 0, false, A::SelectAll, false},
        {K::A, true, F::SymbolTree, 1, false, A::SelectAll, false},
        {K::A, false, F::List, 0, false, A::None, true},
        {K::Delete, false, F::SymbolTree, 0, false, A::DeleteLibrary, false},
        {K::Delete, false, F::List, 0, false, A::DeleteSymbols, false},
        {K::Delete, false, F::List, 1, false, A::None, false},
        {K::Delete, false, F::DrawingsTree, 1, false, A::None, false},
        {K::Delete, false, F::Other, 0, false, A::None, true},
        {K::Tab, true, F::List, 0, false, A::NextTab, true},
        {K::Tab, false, F::List, 0, false, A::None, true},
        {K::F5, false, F::Other, 0, false, A::RebuildTree, true},
        {K::F5, false, F::Other, 0, true, A::None, true},
        {K::F5, false, F::Other, 1, false, A::None, true},
        {K::Other, true, F::List, 0, false, A::None, true},
    };
    for (const KeyCase& c : cases) {
        const KtSymExpKeyDecision d = KtSymExpDecideKey(c.key, c.ctrl, c.focus, c.tab, c.refreshing);
        SCOPED_TRACE(testing::Message() << int(c.key) << " ctrl " << c.ctrl << " focus " << int(c.focus) << " tab "
                                        << c.tab);
        EXPECT_EQ(d.action, c.action);
        EXPECT_EQ(d.passOn, c.passOn);
    }
}

TEST(KtSymExpRules, CtrlTabCyclesBetweenTheTwoTabs)
{
    EXPECT_EQ(KtSymExpNextTab(0), 1);
    EXPECT_EQ(KtSymExpNextTab(1), 0);
    EXPECT_EQ(KtSymExpNextTab(KtSymExpNextTab(0)), 0);
}

// ---- End of a run ---------------------------------------------------------------------

struct EndCase {
    const char* name;
    // In order: the command, 1 for close and 2 for escape; whether it came from the label editor
    // itself; whether a label is being edited; whether a drag is going on; and whether there is a
    // library. Three neighbouring values are plain bools, so a swapped pair still compiles.
    KtSymExpEndFacts facts;
    KtSymExpEnd end;
};

TEST(KtSymExpRules, ARunEndsOnlyWhenNothingHoldsItOpen)
{
    using E = KtSymExpEnd;
    // The same facts can end differently for the two commands. Without a library close is held
    // back, but escape ends the run. During a label edit close keeps the text and escape discards
    // it, and neither ends the run. A drag is cancelled by both. A close sent by the label editor
    // itself is ignored, although a label is being edited at that moment.
    const EndCase cases[] = {
        {"close with a library", {1, false, false, false, true}, E::End},
        {"close without a library", {1, false, false, false, false}, E::NoLibrary},
        {"escape without a library", {2, false, false, false, false}, E::End},
        {"escape with a library", {2, false, false, false, true}, E::End},
        {"close from a label editor", {1, true, true, false, true}, E::Ignore},
        {"close while a label is edited", {1, false, true, false, true}, E::KeepLabelEdit},
        {"escape while a label is edited", {2, false, true, false, true}, E::DiscardLabelEdit},
        {"close while dragging", {1, false, false, true, true}, E::CancelDrag},
        {"escape while dragging", {2, false, false, true, false}, E::CancelDrag},
    };
    for (const EndCase& c : cases)
        EXPECT_EQ(KtSymExpDecideEnd(c.facts), c.end) << c.name;
}

// ---- Layout ------------------------------------------------------------------------------

// A dialog laid out by hand in a client area 600 pixels wide.
KtSymExpLayout ResourceLayout()
{
    // The numbers fit together, and the expected values below are derived from them: the list ends
    // at 470, 20 pixels left of the buttons at 490, and the splitter fills the 4 pixels between
    // the tree's right edge at 180 and the list's left edge at 184.
    KtSymExpLayout r;
    r.tab = {3, 8, 480, 270};
    r.tree = {6, 40, 180, 260};
    r.list = {184, 40, 470, 260};
    for (int i = 0; i < 5; ++i)
        r.buttons[i] = {490, 10 + 30 * i, 580, 34 + 30 * i};
    r.splitter = {180, 40, 184, 260};
    return r;
}

TEST(KtSymExpLayout, AWiderWindowMovesTheButtonsAndWidensTheList)
{
    const KtSymExpLayout r = ResourceLayout();
    // The client area grows from 600 to 800, so the buttons move right by 200, from 490 to 690,
    // and keep their size and height. The list's right edge follows from 470 to 670, while its
    // left edge and the tree's width stay. With a height of 400 the tree, list and splitter end 10
    // pixels higher, at 390.
    const KtSymExpLayout l = KtSymExpLayOut(r, 600, 800, 400, 23, 22, r);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(l.buttons[i], (KtSymExpRect{690, 10 + 30 * i, 780, 34 + 30 * i})) << i;
    }
    EXPECT_EQ(l.list, (KtSymExpRect{184, 40, 670, 390}));
    EXPECT_EQ(l.tree, (KtSymExpRect{6, 40, 180, 390}));
    EXPECT_EQ(l.tab, (KtSymExpRect{3, 8, 673, 400}));
    EXPECT_EQ(l.toolbar, (KtSymExpRect{555, 8, 670, 32}));
    EXPECT_EQ(l.splitter, (KtSymExpRect{180, 40, 184, 390}));
    // The splitter's position is the middle of its bar: 180 to 184 gives 182.
    EXPECT_EQ(KtSymExpSplitterPosition(l), 182);
}

TEST(KtSymExpLayout, TheListKeepsTwentyFivePixelsByNarrowingTheTrees)
{
    const KtSymExpLayout r = ResourceLayout();
    // From 600 to 250 everything on the right moves left by 350, which puts the list's right edge
    // at 120, left of its old left edge at 184. The list is held at 25 pixels, so it starts at 95;
    // the 4-pixel bar takes 91 to 95, and the tree gives up the rest and ends at 91.
    const KtSymExpLayout l = KtSymExpLayOut(r, 600, 250, 300, 23, 22, r);
    EXPECT_EQ(l.buttons[0], (KtSymExpRect{140, 10, 230, 34}));
    EXPECT_EQ(l.list, (KtSymExpRect{95, 40, 120, 290}));
    EXPECT_EQ(l.tree, (KtSymExpRect{6, 40, 91, 290}));
    EXPECT_EQ(l.splitter, (KtSymExpRect{91, 40, 95, 290}));
}

TEST(KtSymExpLayout, TheDraggedBarStaysWithinItsBounds)
{
    // The bar's left edge is the pointer minus 1, held between 26 and the list's right edge minus
    // 24, here 446. So 28 gives 27, 27 gives 26, and 10 would give 9 but is raised to 26.
    EXPECT_EQ(KtSymExpSplitterBarLeft(200, 470), 199);
    EXPECT_EQ(KtSymExpSplitterBarLeft(10, 470), 26);
    EXPECT_EQ(KtSymExpSplitterBarLeft(27, 470), 26);
    EXPECT_EQ(KtSymExpSplitterBarLeft(28, 470), 27);
    EXPECT_EQ(KtSymExpSplitterBarLeft(500, 470), 446);
    // Subtracting 1 from INT_MIN overflows, which is undefined for int, so the bounds must be
    // applied without first computing that difference.
    EXPECT_EQ(KtSymExpSplitterBarLeft(INT_MIN, 470), 26);
    EXPECT_EQ(KtSymExpSplitterBarLeft(INT_MAX, 470), 446);
}

TEST(KtSymExpLayout, ASplitterPositionMovesTreesAndListAroundIt)
{
    KtSymExpLayout l = ResourceLayout();
    // The position is the bar's middle: the tree ends 2 pixels before it and the list starts 2
    // after it. The layout is changed in place, so each call below starts from the result of the
    // one before; the list's right edge stays put.
    KtSymExpApplySplitter(l, 26);
    EXPECT_EQ(l.tree, (KtSymExpRect{6, 40, 24, 260}));
    EXPECT_EQ(l.list, (KtSymExpRect{28, 40, 470, 260}));
    EXPECT_EQ(l.splitter, (KtSymExpRect{24, 40, 28, 260}));
    // A release with the bar's left edge at 300 puts the splitter at 302.
    KtSymExpApplySplitter(l, KtSymExpSplitterBarLeft(301, l.list.right) + 2);
    EXPECT_EQ(l.tree.right, 300);
    EXPECT_EQ(l.list.left, 304);
    EXPECT_EQ(l.list.right, 470);
    // The position has bounds of its own, 26 and the list's right edge minus 22. With 470 that is
    // 448, so the tree ends at 446 and the list starts at 450. This agrees with the furthest bar
    // edge, 446, plus 2.
    KtSymExpApplySplitter(l, INT_MAX);
    EXPECT_EQ(l.tree.right, 446);
    EXPECT_EQ(l.list.left, 450);
    KtSymExpApplySplitter(l, INT_MIN);
    EXPECT_EQ(l.tree.right, 24);
    EXPECT_EQ(l.list.left, 28);
}

TEST(KtSymExpLayout, TheSmallestWindowFollowsTheCloseButton)
{
    // 475 is the button's 75 plus 400, and 230 is ten times its 23.
    EXPECT_EQ(KtSymExpMinWidth(75), 475);
    EXPECT_EQ(KtSymExpMinHeight(23), 230);
}

// ---- Which files become current -------------------------------------------------------

class KtSymExpFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder. Clearing comes first because an earlier process with the same id may have left
        // files behind. canonical() needs an existing path, so it comes after the folder is made;
        // it resolves links in the temporary path, so the mount lines built from m_folder name the
        // real folder.
        m_folder = fs::temp_directory_path() / ("symexp-" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_folder = fs::canonical(m_folder);
    }
    // remove_all does not follow symbolic links, so the links and the loop made by the tests are
    // removed themselves and not what they point to.
    void TearDown() override { fs::remove_all(m_folder); }
    std::string Write(const std::string& name)
    {
        const fs::path path = m_folder / name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is returned.
        std::ofstream(path) << "x";
        return path.string();
    }
    fs::path m_folder;
};

TEST_F(KtSymExpFiles, OnlyARegularFileOrALinkToOneBecomesCurrent)
{
    const std::string file = Write("Trees.slb");
    fs::create_directory(m_folder / "X.slb");
    // Asserted because a pipe that was never made would give 9639 as a missing file, and the check
    // below would pass without testing a pipe. Opening a pipe for reading normally waits for a
    // writer, so the checker must find out the file's kind before a plain open.
    ASSERT_EQ(::mkfifo((m_folder / "Pipe.slb").c_str(), 0600), 0);
    fs::create_symlink(file, m_folder / "Link.slb");
    // A link may be made before its target exists, which allows two links that point at each
    // other. Resolving either one never reaches a file.
    fs::create_symlink(m_folder / "Loop2.slb", m_folder / "Loop1.slb");
    fs::create_symlink(m_folder / "Loop1.slb", m_folder / "Loop2.slb");
    // 0 means that the file may become current; any other result is the number of the refusal. A
    // link is judged by what it leads to, so Link.slb is accepted like Trees.slb.
    EXPECT_EQ(KtSymExpCheckLibraryFile(file, 0), 0);
    EXPECT_EQ(KtSymExpCheckLibraryFile((m_folder / "Link.slb").string(), 0), 0);
    EXPECT_EQ(KtSymExpCheckLibraryFile((m_folder / "X.slb").string(), 0), 9639);
    EXPECT_EQ(KtSymExpCheckLibraryFile((m_folder / "Pipe.slb").string(), 0), 9639);
    EXPECT_EQ(KtSymExpCheckLibraryFile((m_folder / "Loop1.slb").string(), 0), 9639);
    EXPECT_EQ(KtSymExpCheckLibraryFile((m_folder / "Gone.slb").string(), 0), 9639);
    EXPECT_EQ(KtSymExpCheckLibraryFile("", 0), 9639);
    // Far longer than the system allows for a file name, so looking it up fails with an error;
    // that must end in the ordinary refusal and not in an exception.
    EXPECT_EQ(KtSymExpCheckLibraryFile(std::string(10000, 'a'), 0), 9639);
    // Names differ by case: one exists, the other does not.
    EXPECT_EQ(KtSymExpCheckLibraryFile((m_folder / "trees.slb").string(), 0), 9639);
}

TEST_F(KtSymExpFiles, AnOpticalDiscIsRefusedOnlyWhenTheApplicationAsks)
{
    const std::string file = Write("Trees.slb");
    // The mount table is passed in as text, so no real disc is needed. Each line gives the device,
    // the mount point, the file system type and the options.
    const std::string disc = "/dev/sr0 " + m_folder.string() + " iso9660 ro,nosuid 0 0\n";
    const std::string udf = "/dev/sr0 " + m_folder.string() + " udf ro 0 0\n";
    // Here the disc is mounted on a sibling whose name is the test folder's plus "x". Comparing
    // bare text in the wrong direction or without whole elements could mix up the two; the file
    // belongs to "/" on ext4 and is accepted.
    const std::string disk = "/dev/sda1 / ext4 rw 0 0\n/dev/sr0 " + m_folder.string() + "x iso9660 ro 0 0\n";
    EXPECT_EQ(KtSymExpCheckLibraryFile(file, kSymExpAppFlagNoOptical, disc), 8738);
    EXPECT_EQ(KtSymExpCheckLibraryFile(file, kSymExpAppFlagNoOptical, udf), 8738);
    EXPECT_EQ(KtSymExpCheckLibraryFile(file, kSymExpAppFlagNoOptical, disk), 0);
    EXPECT_EQ(KtSymExpCheckLibraryFile(file, 0, disc), 0);
}

TEST(KtSymExpMounts, TheDeepestMountByWholeElementsHoldsAPath)
{
    // Mount tables write a space in a path as the octal escape \040, which must be decoded before
    // comparing. The last line has a single field and must be skipped without spoiling the others.
    const std::string mounts = "rootfs / ext4 rw 0 0\n"
                               "/dev/sr0 /media/cd iso9660 ro 0 0\n"
                               "/dev/sr1 /media/my\\040disc udf ro 0 0\n"
                               "tmpfs /media/cd/inner tmpfs rw 0 0\n"
                               "broken\n";
    EXPECT_EQ(KtSymExpMountType(mounts, "/media/cd/Trees.slb"), "iso9660");
    // "/media/cdrom" begins with the text "/media/cd" but is a different element, so the search
    // falls back to "/" and ext4.
    EXPECT_EQ(KtSymExpMountType(mounts, "/media/cdrom/Trees.slb"), "ext4");
    EXPECT_EQ(KtSymExpMountType(mounts, "/media/my disc/a.slb"), "udf");
    EXPECT_EQ(KtSymExpMountType(mounts, "/media/cd/inner/a.slb"), "tmpfs");
    // A relative path has no mount, even though "/" is in the table; the answer is empty, as it is
    // for an empty table.
    EXPECT_EQ(KtSymExpMountType(mounts, "relative.slb"), "");
    EXPECT_EQ(KtSymExpMountType("", "/a"), "");
}

TEST(KtSymExpRules, TheLibraryFolderIsThePathsFolderCleaned)
{
    // "." and ".." are resolved, so "Symbols/../Lib" becomes "Lib". A file in the root keeps "/"
    // as its folder, while a bare name has no folder and gives an empty text.
    EXPECT_EQ(KtSymExpLibraryFolder("/home/u/./Symbols/Trees.slb"), "/home/u/Symbols");
    EXPECT_EQ(KtSymExpLibraryFolder("/home/u/Symbols/../Lib/Trees.slb"), "/home/u/Lib");
    EXPECT_EQ(KtSymExpLibraryFolder("/Trees.slb"), "/");
    EXPECT_EQ(KtSymExpLibraryFolder("Trees.slb"), "");
}

TEST(KtSymExpRules, PathsCompareExactly)
{
    // Case counts here, even in the extension, unlike in KtSymExpIsLibraryName: Trees.slb and
    // Trees.SLB are both library names but two different files.
    EXPECT_TRUE(KtSymExpSamePath("/a/Trees.slb", "/a/Trees.slb"));
    EXPECT_FALSE(KtSymExpSamePath("/a/Trees.slb", "/a/trees.slb"));
    EXPECT_FALSE(KtSymExpSamePath("/a/Trees.slb", "/a/Trees.SLB"));
}

// ---- Stored settings -----------------------------------------------------------------------

TEST(KtSymExpSettingsText, TheRectangleNeedsFourIntegersAndAnExtentThatFits)
{
    EXPECT_EQ(KtSymExpParseRectangle("10 20 400 300"), (KtSymExpRect{10, 20, 400, 300}));
    EXPECT_EQ(KtSymExpParseRectangle("-50 -20 400 300"), (KtSymExpRect{-50, -20, 400, 300}));
    EXPECT_FALSE(KtSymExpParseRectangle("0 0"));
    EXPECT_FALSE(KtSymExpParseRectangle("a b"));
    // Each number fits an int, but the width, 2147483647 + 2147483648 = 4294967295, does not.
    // Refusing it here spares later code an overflow when it takes right minus left.
    EXPECT_FALSE(KtSymExpParseRectangle("-2147483648 0 2147483647 10"));
    EXPECT_FALSE(KtSymExpParseRectangle("0 0 2147483648 10"));
    // The width is 10 - 10 = 0, and an empty rectangle is refused.
    EXPECT_FALSE(KtSymExpParseRectangle("10 10 10 20"));
    EXPECT_FALSE(KtSymExpParseRectangle("10 20 400 300 5"));
    EXPECT_FALSE(KtSymExpParseRectangle("10 20 400 3x"));
    EXPECT_FALSE(KtSymExpParseRectangle(""));
}

TEST(KtSymExpSettingsText, TheSplitterAppliesAbove25)
{
    EXPECT_FALSE(KtSymExpSplitterToApply("25"));
    EXPECT_EQ(KtSymExpSplitterToApply("26"), 26);
    EXPECT_FALSE(KtSymExpSplitterToApply("-5"));
    // No upper bound is applied at this stage, because it depends on the window;
    // KtSymExpApplySplitter pulls such a position back to fit the list.
    EXPECT_EQ(KtSymExpSplitterToApply("2147483647"), 2147483647);
    EXPECT_FALSE(KtSymExpSplitterToApply("2147483648"));
    EXPECT_FALSE(KtSymExpSplitterToApply(""));
    EXPECT_FALSE(KtSymExpSplitterToApply("30 40"));
}

TEST(KtSymExpSettingsText, TheStyleIsOneOfFourElseIcons)
{
    EXPECT_EQ(KtSymExpParseStyle(""), 0);
    EXPECT_EQ(KtSymExpParseStyle("1"), 1);
    EXPECT_EQ(KtSymExpParseStyle("2"), 2);
    EXPECT_EQ(KtSymExpParseStyle("3"), 3);
    // Numbers outside 0 to 3 fall back to 0, the same style as an empty text.
    EXPECT_EQ(KtSymExpParseStyle("7"), 0);
    EXPECT_EQ(KtSymExpParseStyle("-1"), 0);
    EXPECT_EQ(KtSymExpStyleButton(0), 2845);
    EXPECT_EQ(KtSymExpStyleButton(3), 2846);
    EXPECT_EQ(KtSymExpStyleButton(1), 2844);
    EXPECT_EQ(KtSymExpStyleButton(2), 0); // small icons: no button checked
    EXPECT_EQ(KtSymExpStyleOfButton(2845), 0);
    EXPECT_EQ(KtSymExpStyleOfButton(2846), 3);
    EXPECT_EQ(KtSymExpStyleOfButton(2844), 1);
    // An unknown button gives -1 because 0 is itself a style, the one of button 2845.
    EXPECT_EQ(KtSymExpStyleOfButton(2848), -1);
}

class KtSymExpRegistry : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        // m_folder belongs to the base class, so the base is set up first and taken down last.
        // Pointing the registry into that folder keeps the values written here away from real
        // settings.
        KtRegistry::SetProgramFolder(m_folder + "/program/");
    }
    void TearDown() override
    {
        KtRegistry::SetProgramFolder({});
        KtUtilTest::TearDown();
    }
    static void Put(const char* name, const char* text)
    {
        // ASSERT_EQ needs a function that returns void, and on failure it leaves Put() but not the
        // calling test. The 4 matches the four strings that follow it, as the 3 does in Get().
        ASSERT_EQ(CAD_RegWriteValue(KT_INI_TEXT, 4, "Dialogs", "Symbol Explorer", name, text), 1);
    }
    static std::string Get(const char* name)
    {
        // Zeroed so that a read which stores nothing yields an empty string instead of stray
        // bytes.
        char buffer[128] = {};
        CAD_RegReadValue(nullptr, buffer, sizeof buffer, KT_INI_TEXT, 3, "Dialogs", "Symbol Explorer", name);
        return buffer;
    }
};

TEST_F(KtSymExpRegistry, ACurrentLibraryIsStoredWholeOrNotAtAll)
{
    KtIni::ResetToDefaults();
    // The path goes into setting 72 and its folder into the setting passed in; 33 is the folder
    // setting of tab 0.
    ASSERT_TRUE(KtSymExpStoreCurrentLibrary("/home/u/Symbols/Trees.slb", 33));
    EXPECT_EQ(KtIni::GetString(72), "/home/u/Symbols/Trees.slb");
    EXPECT_EQ(KtIni::GetString(33), "/home/u/Symbols");
    // Longer than a setting may hold: never a cut path, which would name
    // another file.
    const std::string folder = "/home/u/" + std::string(300, 'd');
    const std::string longPath = folder + "/Trees.slb";
    // The path has 8 + 300 + 10 = 318 characters. Either outcome is allowed, as the test does not
    // fix the limit; what must hold is that both settings change together or both keep the earlier
    // library.
    if (KtSymExpStoreCurrentLibrary(longPath, 33)) {
        EXPECT_EQ(KtIni::GetString(72), longPath);
        EXPECT_EQ(KtIni::GetString(33), folder);
    } else {
        EXPECT_EQ(KtIni::GetString(72), "/home/u/Symbols/Trees.slb");
        EXPECT_EQ(KtIni::GetString(33), "/home/u/Symbols");
    }
    KtIni::ResetToDefaults();
}

TEST_F(KtSymExpRegistry, MissingValuesGiveTheDefaults)
{
    // Nothing has been written in this fixture yet. Absent values stay distinct from a stored 0,
    // except the style, which has 0 as its default.
    const KtSymExpSettings s = KtSymExpReadSettings();
    EXPECT_FALSE(s.rectangle);
    EXPECT_FALSE(s.splitter);
    EXPECT_EQ(s.style, 0);
    EXPECT_FALSE(s.sizeName);
    EXPECT_FALSE(s.sizeType);
}

TEST_F(KtSymExpRegistry, HostileValuesGiveTheDefaults)
{
    // Every text here was stored successfully and is refused on reading: the rectangle is too wide
    // for an int, the splitter is not above 25, the style is not one of four, one size is negative
    // and the other is no number.
    Put("Rectangle", "-2147483648 0 2147483647 10");
    Put("Splitter", "-5");
    Put("Style", "7");
    Put("SizeName", "-3");
    Put("SizeType", "abc");
    const KtSymExpSettings s = KtSymExpReadSettings();
    EXPECT_FALSE(s.rectangle);
    EXPECT_FALSE(s.splitter);
    EXPECT_EQ(s.style, 0);
    EXPECT_FALSE(s.sizeName);
    EXPECT_FALSE(s.sizeType);
}

TEST_F(KtSymExpRegistry, WrittenValuesAreTheTextsAUserWouldFind)
{
    // After the rectangle come splitter, name column, type column and style, all ints, so a
    // swapped pair compiles; the values differ from one another to expose it. The stored texts are
    // checked before reading back, since a round trip alone would also pass if writer and reader
    // shared a wrong format.
    KtSymExpWriteSettings({10, 20, 410, 320}, 182, 150, 60, 2);
    EXPECT_EQ(Get("Rectangle"), "10 20 410 320");
    EXPECT_EQ(Get("Splitter"), "182");
    EXPECT_EQ(Get("SizeName"), "150");
    EXPECT_EQ(Get("SizeType"), "60");
    EXPECT_EQ(Get("Style"), "2");
    const KtSymExpSettings s = KtSymExpReadSettings();
    EXPECT_EQ(s.rectangle, (KtSymExpRect{10, 20, 410, 320}));
    EXPECT_EQ(s.splitter, 182);
    EXPECT_EQ(s.style, 2);
    EXPECT_EQ(s.sizeName, 150);
    EXPECT_EQ(s.sizeType, 60);
}

} // namespace
