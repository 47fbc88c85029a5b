// The wizard bar over a stencil a test sets: its entries read from the
// drawing's bytes (up to the terminator, or the whole entries there are),
// the tool sets and gaps they make, the entry behind each tool, the images
// (a negative command shows that command's, a library entry its own file or
// command 844's), and a library entry that makes its library current and
// opens the content bar, or names a file that is none with message 8739.
#include "core/bars/KtBar_WizardTool.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/bars/CAD_CmdButtonBitmap.h"
#include "core/bars/KtBar_Status.h"
#include "core/bars/KtBar_UserButton.h"
#include "core/bars/KtBar_ViewTool.h"
#include "core/bars/KtBarsInstall.h"
#include "core/bars/tests/KtToolTestApp.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// The smallest 32-bit integer, in two roles: FindInDef gives it for a place without a tool, and it
// is the id of a tool whose entry has command 0. INT32_MIN in the later tests is the same number.
constexpr int32_t kNoEntry = static_cast<int32_t>(0x80000000u);

// Stands in for opening the content bar: the path that reaches OpenLibrary is kept in opened, so a
// test can tell both how often a library was opened and under which name.
class TestWizardBar : public KtBar_WizardTool {
public:
    TestWizardBar() : KtBar_WizardTool("Wizard Tools", 12) {}
    std::vector<std::string> opened;

protected:
    void OpenLibrary(const std::string& path) override { opened.push_back(path); }
};

// Collects what the bar posts. No test hands it to a bar: its being there is enough for the bar's
// commands to arrive here.
class LibraryApp : public KtApp {
public:
    void PostCommand(int id, int code, int where) override
    {
        // Posts to other places are dropped, so an empty list means only that nothing went to the
        // main frame.
        if (where == kPostToMainFrame)
            posted.push_back({ id, code });
    }
    // The keys are ignored and both ways of posting end in one list, so a test need not know which
    // of them the bar takes.
    void PostCommandWithKeys(int id, int code, int where, uint32_t) override { PostCommand(id, code, where); }
    std::vector<std::pair<int, int>> posted;
};

class KtBarWizardToolTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        // The base goes first, as the library's path is built from its m_folder.
        KtUtilTest::SetUp();
        app = std::make_unique<LibraryApp>();
        library = m_folder + "/Plants.slb";
        // The temporary stream is closed at the end of the statement, so the file is on disk
        // before a test chooses its tool. Without a regular file there, the choice would end in a
        // message box.
        std::ofstream(library) << "library";
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, the application before the base it was made
        // on.
        app.reset();
        KtUtilTest::TearDown();
    }
    std::vector<KtStencilEntry> Stencil() const
    {
        // Four entries in two sets: entries 0 and 1 carry set number 1 and become sets[0], entries
        // 2 and 3 carry -2 and become sets[1]. The tests address tools by these indexes, not by
        // the stored set numbers.
        std::vector<KtStencilEntry> entries(4);
        entries[0].command = 216, entries[0].set = 1, entries[0].position = 0;
        entries[1].command = 245, entries[1].set = 1, entries[1].position = 1;
        // The set of libraries comes after a gap.
        entries[2].command = -412, entries[2].set = -2, entries[2].position = 0;
        entries[2].library = library;
        // Command 0 marks a plain library entry: its tool gets kNoEntry as its id and is known by
        // its library alone.
        entries[3].command = 0, entries[3].set = -2, entries[3].position = 1;
        entries[3].library = library;
        entries[3].tipTitle = "Plants";
        entries[3].tipText = "The plant library";
        return entries;
    }
    // Presses set, as the toolbox bar does before a selection.
    void Choose(TestWizardBar& bar, int set, int tool)
    {
        // ToolSelected is given only the tool's index; the set it belongs to is read from
        // pressedSet. The bar lets that go again after a choice, so it is set anew each time.
        bar.GetToolBarPtr()->pressedSet = set;
        bar.ToolSelected(tool, kToolHowButton);
    }

    std::unique_ptr<LibraryApp> app;
    std::string library;
};

TEST_F(KtBarWizardToolTest, TheStencilsEntriesMakeTheSetsAndFindTheirTools)
{
    TestWizardBar bar;
    EXPECT_FALSE(bar.AllowToolbarEdit());
    EXPECT_TRUE(bar.IsReadOnly());
    ASSERT_TRUE(bar.SetStencil(Stencil(), "Garden Stencil"));
    EXPECT_EQ(bar.GetName(), "Garden Stencil");
    const std::vector<KtToolSet>& sets = bar.GetToolBarPtr()->sets;
    ASSERT_EQ(sets.size(), 2u);
    ASSERT_EQ(sets[0].tools.size(), 2u);
    ASSERT_EQ(sets[1].tools.size(), 2u);
    EXPECT_EQ(sets[0].tools[0].id, 216);
    EXPECT_EQ(sets[0].tools[1].id, 245);
    EXPECT_EQ(sets[1].tools[0].id, -412);
    EXPECT_EQ(sets[1].tools[1].id, kNoEntry) << "a library entry has no command";
    EXPECT_FALSE(sets[0].flags & kSetSeparator);
    EXPECT_TRUE(sets[1].flags & kSetSeparator) << "a negative set number puts a gap before it";
    // The result is an index into the stencil's entries, counted across the sets: set 1, tool 0 is
    // entry 2, because set 0 holds entries 0 and 1.
    EXPECT_EQ(bar.FindInDef(0, 1), 1);
    EXPECT_EQ(bar.FindInDef(1, 0), 2);
    EXPECT_EQ(bar.FindInDef(1, 1), 3);
    // One past the last tool of a set, then one past the last set: both give kNoEntry.
    EXPECT_EQ(bar.FindInDef(1, 2), kNoEntry);
    EXPECT_EQ(bar.FindInDef(2, 0), kNoEntry);
    bar.FreeResources();
    EXPECT_TRUE(bar.GetToolBarPtr()->sets.empty());
    EXPECT_TRUE(bar.Entries().empty());
}

TEST_F(KtBarWizardToolTest, MinusFourTwelveShowsCommand412sImageAndOpensItsLibrary)
{
    TestWizardBar bar;
    bar.SetStencil(Stencil(), "Garden Stencil");
    // A reference into the bar, not a copy, so the checks of current further down see what each
    // choice changed.
    const std::vector<KtToolSet>& sets = bar.GetToolBarPtr()->sets;
    bool fromFile = false;
    const KtButtonImage image412 = CAD_CmdButtonBitmap(412, bar.GetImageSize(), fromFile, true);
    const KtButtonImage image844 = CAD_CmdButtonBitmap(kStencilLibraryCommand, bar.GetImageSize(), fromFile, false);
    ASSERT_NE(image412, nullptr);
    ASSERT_NE(image844, nullptr);
    ASSERT_NE(sets[1].tools[0].image, nullptr);
    EXPECT_EQ(*sets[1].tools[0].image, *image412);
    // A negative command of its own picture shows that picture, not the
    // library's.
    std::vector<KtStencilEntry> own = Stencil();
    own[2].command = -216;
    TestWizardBar ownBar;
    ownBar.SetStencil(own, "Garden Stencil");
    const KtButtonImage image216 = CAD_CmdButtonBitmap(216, bar.GetImageSize(), fromFile, true);
    ASSERT_NE(image216, nullptr);
    // Were the two pictures alike, the comparison below would pass even if the library's image
    // were shown.
    ASSERT_NE(*image216, *image844);
    ASSERT_NE(ownBar.GetToolBarPtr()->sets[1].tools[0].image, nullptr);
    EXPECT_EQ(*ownBar.GetToolBarPtr()->sets[1].tools[0].image, *image216);
    // A library entry without an image file of its own shows command 844's.
    ASSERT_NE(sets[1].tools[1].image, nullptr);
    EXPECT_EQ(*sets[1].tools[1].image, *image844);

    Choose(bar, 1, 0);
    ASSERT_EQ(bar.opened.size(), 1u);
    EXPECT_EQ(bar.opened[0], library);
    EXPECT_EQ(sets[1].current, 0);
    EXPECT_EQ(bar.GetToolBarPtr()->pressedSet, kToolNone) << "the pressed set is let go";
    EXPECT_TRUE(app->posted.empty()) << "a library entry posts no command";
    Choose(bar, 1, 1);
    ASSERT_EQ(bar.opened.size(), 2u);
    EXPECT_EQ(sets[1].current, 1) << "the tool becomes its set's current tool";
    EXPECT_TRUE(m_out.boxes.empty());
}

TEST_F(KtBarWizardToolTest, ALibraryThatIsNoRegularFileSaysSoAndOpensNothing)
{
    const std::string folder = m_folder + "/a folder";
    std::filesystem::create_directory(folder);
    const std::string fifo = m_folder + "/pipe";
    // Opening a pipe for reading waits until somebody writes to it, so a bar that tried the path
    // by opening it would hang here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : { std::string("/dev/zero"), folder, fifo, std::string(".."),
             m_folder + "/missing.slb", std::string() }) {
        SCOPED_TRACE(path);
        std::vector<KtStencilEntry> entries = Stencil();
        entries[3].library = path;
        TestWizardBar bar;
        bar.SetStencil(entries, "Garden Stencil");
        // The boxes are gathered in the fixture over the whole loop; cleared here, the count of
        // one below belongs to this path alone.
        m_out.boxes.clear();
        Choose(bar, 1, 1);
        EXPECT_TRUE(bar.opened.empty());
        ASSERT_EQ(m_out.boxes.size(), 1u);
        // The wording is the same for a path that exists but is a folder, a pipe or a device.
        EXPECT_EQ(m_out.boxes[0].text, "Symbol library '" + path + "' does not exist!");
        EXPECT_EQ(bar.GetToolBarPtr()->sets[1].current, 1) << "the set's current tool changes all the same";
    }
}

TEST_F(KtBarWizardToolTest, AStoredPathWithBackslashesNamesTheSameFile)
{
    std::string stored = library;
    for (char& c : stored)
        if (c == '/')
            c = '\\';
    // Each backslash is turned back into a slash, which gives the very path that SetUp wrote. The
    // bar passes this converted path on to OpenLibrary, not the stored one.
    EXPECT_EQ(KtStencilFilePath(stored), library);
    std::vector<KtStencilEntry> entries = Stencil();
    entries[3].library = stored;
    TestWizardBar bar;
    bar.SetStencil(entries, "Garden Stencil");
    Choose(bar, 1, 1);
    ASSERT_EQ(bar.opened.size(), 1u);
    EXPECT_EQ(bar.opened[0], library);
}

TEST_F(KtBarWizardToolTest, AnEntryWithACommandRunsItThroughTheToolBox)
{
    TestWizardBar bar;
    bar.SetStencil(Stencil(), "Garden Stencil");
    // Set 0, tool 1 is entry 1, whose command is 245.
    Choose(bar, 0, 1);
    ASSERT_EQ(app->posted.size(), 1u);
    EXPECT_EQ(app->posted[0].first, 245);
    EXPECT_TRUE(bar.opened.empty());
}

TEST(KtStencilBytes, EntriesAreReadToTheTerminatorOrTheLastWholeEntry)
{
    std::vector<KtStencilEntry> entries(2);
    entries[0].command = 216, entries[0].set = 1, entries[0].tipTitle = "Line";
    entries[1].command = INT32_MIN, entries[1].set = -3, entries[1].position = 0;
    entries[1].library = std::string(400, 'p'); // longer than its field
    std::vector<uint8_t> bytes = KtStencilBytes(entries);
    // Two entries make three records, the last being the terminator.
    ASSERT_EQ(bytes.size(), 3 * kStencilEntrySize);
    // Fields by hand: command, set and position little-endian at the start.
    EXPECT_EQ(bytes[0], 216);
    EXPECT_EQ(bytes[4], 1);
    // INT32_MIN is 0x80000000, stored as 00 00 00 80, so the second record's fourth byte holds the
    // 0x80.
    EXPECT_EQ(bytes[kStencilEntrySize + 3], 0x80);
    const std::vector<KtStencilEntry> read = KtStencilParse(bytes);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].command, 216);
    EXPECT_EQ(read[0].tipTitle, "Line");
    EXPECT_EQ(read[1].command, INT32_MIN);
    EXPECT_EQ(read[1].set, -3);
    // The 400 characters are cut to one less than the field, which leaves room for the zero byte.
    EXPECT_EQ(read[1].library, std::string(kStencilPathSize - 1, 'p'));
    // Without the terminator, and with half an entry after it.
    bytes.resize(2 * kStencilEntrySize + kStencilEntrySize / 2);
    EXPECT_EQ(KtStencilParse(bytes).size(), 2u);
    bytes.resize(kStencilEntrySize - 1);
    EXPECT_TRUE(KtStencilParse(bytes).empty());
    // A field without its zero byte ends at the field's end.
    std::vector<uint8_t> full(kStencilEntrySize, 'z');
    // Bytes 4 to 7 are the set number, here 1. The command before it stays 0x7A7A7A7A, four times
    // the letter z.
    full[4] = 1, full[5] = full[6] = full[7] = 0;
    const std::vector<KtStencilEntry> unterminated = KtStencilParse(full);
    ASSERT_EQ(unterminated.size(), 1u);
    // One character more than the written path above came back with, since no byte is spent on a
    // zero.
    EXPECT_EQ(unterminated[0].library.size(), kStencilPathSize);
    EXPECT_EQ(unterminated[0].tipText.size(), kStencilTipSize);
}

TEST_F(KtBarWizardToolTest, TheIntegerMinimumAsACommandShowsTheLibraryImage)
{
    std::vector<KtStencilEntry> entries = Stencil();
    // This number has no positive counterpart in 32 bits, so it cannot be negated into a command
    // whose picture could be shown.
    entries[2].command = INT32_MIN;
    TestWizardBar bar;
    bar.SetStencil(entries, "Garden Stencil");
    bool fromFile = false;
    const KtButtonImage image844 = CAD_CmdButtonBitmap(kStencilLibraryCommand, bar.GetImageSize(), fromFile, false);
    ASSERT_NE(bar.GetToolBarPtr()->sets[1].tools[0].image, nullptr);
    EXPECT_EQ(*bar.GetToolBarPtr()->sets[1].tools[0].image, *image844);
    Choose(bar, 1, 0);
    EXPECT_EQ(bar.opened.size(), 1u) << "it opens its library like a library entry";
}

} // namespace

namespace {

// The bar layer the programs install makes the three bars of their kinds.
TEST(KtBarsAppLayerKinds, TheViewWizardAndUserButtonBarsAreMade)
{
    KtBarsAppLayer layer;
    // One description serves all four bars. What is not set again carries over from the bar
    // before.
    KtBarMaking making;
    making.kind = KtBarKind::ViewTool;
    making.section = "Plan View";
    making.barId = static_cast<int>(0x80000000u);
    // NewBar hands over a bare pointer that the caller owns.
    std::unique_ptr<KtBar> view(layer.NewBar(making));
    auto* viewTools = dynamic_cast<KtBar_ViewTool*>(view.get());
    ASSERT_NE(viewTools, nullptr);
    EXPECT_TRUE(viewTools->IsReadOnly());
    EXPECT_FALSE(viewTools->AllowToolbarEdit());
    EXPECT_FALSE(viewTools->IsExposed()) << "not in the bar lists";
    EXPECT_FALSE(viewTools->ReadDisplay()) << "starts hidden";
    viewTools->ReadPosition();
    EXPECT_LT(viewTools->GetDockBarId(), 0) << "floating";

    making.kind = KtBarKind::WizardTool;
    making.section = "Wizard Tools";
    making.barId = 12;
    std::unique_ptr<KtBar> wizard(layer.NewBar(making));
    EXPECT_NE(dynamic_cast<KtBar_WizardTool*>(wizard.get()), nullptr);

    making.kind = KtBarKind::UserButton;
    // The section is still "Wizard Tools" from the bar before, yet the bar answers "UserButton_0":
    // it does not take its section from the description.
    making.barId = 8;
    std::unique_ptr<KtBar> buttons(layer.NewBar(making));
    ASSERT_NE(dynamic_cast<KtBar_UserButton*>(buttons.get()), nullptr);
    EXPECT_STREQ(buttons->GetSection(), "UserButton_0");

    making.kind = KtBarKind::Status;
    std::unique_ptr<KtBar> status(layer.NewBar(making));
    EXPECT_NE(dynamic_cast<KtBar_Status*>(status.get()), nullptr);
}

} // namespace
