// What a user button does: a popup definition read into its items (labels
// and command names between "|" or line-feed separators, stopping at the
// first incomplete item or unknown name, read whole however long), a
// definition without an item answering message 8553 with the text from
// where reading stopped, a command sent by name, a macro queued, and any
// other kind answering message 8552.
#include "core/bars/CAD_RunButtonAction.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtAppMacroHost.h"
#include "core/views/KtCmds.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// The parser takes the lookup as a function pointer, so the parse cases run on this fixed table
// and need no command list. An absent name gives 0, which the parser treats as unknown and stops
// at.
int Known(const char* name)
{
    static const std::map<std::string, int> kNames = {
        { "FileOpen", 112 }, { "FileSave", 113 }, { "Undo", 299 }, { "ZoomIn", 321 },
    };
    const auto it = kNames.find(name);
    return it == kNames.end() ? 0 : it->second;
}

// Label and command of one parsed item. The defaulted comparison lets a whole vector be checked
// with a single EXPECT_EQ, so order and count are compared as well.
struct Item {
    std::string label;
    int command;
    bool operator==(const Item&) const = default;
};

// Reduces the parser's items to the two fields the cases state, in the parser's order.
std::vector<Item> Items(const KtPopupDefinition& parsed)
{
    std::vector<Item> items;
    for (const KtPopupItem& i : parsed.items)
        items.push_back({ i.label, i.command });
    return items;
}

struct Case {
    // Becomes the end of the generated test name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    std::string definition;
    std::vector<Item> items;
    // Byte offset just after the last complete item, not the offset of the failing word. In
    // "Open|FileOpen|Save|FileSave" the first pair takes 5 + 9 = 14 bytes; the second lacks its
    // closing separator, so the offset stays 14 although "Save|" was already passed.
    std::size_t stoppedAt;
};

class PopupParse : public testing::TestWithParam<Case> {};

TEST_P(PopupParse, ItemsAndWhereReadingStopped)
{
    const Case& c = GetParam();
    const KtPopupDefinition parsed = KtPopupParse(c.definition, &Known);
    EXPECT_EQ(Items(parsed), c.items);
    EXPECT_EQ(parsed.stoppedAt, c.stoppedAt);
}

// Three bytes long, so the case using it ends at 3 + 1 + 1 + 5 = 10. The offset counts bytes, not
// characters.
const std::string kDoubleByte = "\xE2\x80\xBC"; // a character whose bytes are no separator

// Both fields of an item need a closing separator. An empty label is accepted, an empty name is
// not. After a bad name the rest is not searched, so the valid Undo pair behind "Bad" is lost. The
// invalid label grows from one byte to three in the result, yet its offset stays 7 because it is
// measured in the input.
INSTANTIATE_TEST_SUITE_P(Definitions, PopupParse,
    testing::Values(
        Case{ "TwoItemsInOrder", "Open|FileOpen|Save|FileSave|", { { "Open", 112 }, { "Save", 113 } }, 28 },
        Case{ "LineFeedsSeparateToo", "Open\nFileOpen\nSave|FileSave\n", { { "Open", 112 }, { "Save", 113 } }, 28 },
        Case{ "LastNameWithoutSeparatorIsDropped", "Open|FileOpen|Save|FileSave", { { "Open", 112 } }, 14 },
        Case{ "OnlyItemWithoutSeparator", "Open|FileOpen", {}, 0 },
        Case{ "EmptyLabel", "|Undo|Zoom|ZoomIn|", { { "", 299 }, { "Zoom", 321 } }, 18 },
        Case{ "UnknownNameStops", "Open|FileOpen|Bad|NoSuchCommand|Undo|Undo|", { { "Open", 112 } }, 14 },
        Case{ "EmptyNameStops", "Open||Undo|Undo|", {}, 0 },
        Case{ "NoSeparatorAtAll", "just some text", {}, 0 },
        Case{ "Empty", "", {}, 0 },
        Case{ "LabelCharactersKeptWhole", kDoubleByte + "x|Undo|", { { kDoubleByte + "x", 299 } }, 10 },
        Case{ "InvalidUtf8LabelIsMadeValid", "\xFF|Undo|", { { "\xEF\xBF\xBD", 299 } }, 7 }),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(PopupParseLong, ADefinitionIsReadWholeBeyondAnyShortBuffer)
{
    std::string definition;
    for (int i = 0; i < 1000; ++i)
        definition += "Item " + std::to_string(i) + "|Undo|";
    // Guards the test itself: the loop builds 13,890 bytes, and the case would prove little if the
    // text were ever shortened to fit a small buffer.
    ASSERT_GT(definition.size(), 1024u);
    const KtPopupDefinition parsed = KtPopupParse(definition, &Known);
    // An assertion that ends the test, because back() on an empty vector is undefined.
    ASSERT_EQ(parsed.items.size(), 1000u);
    EXPECT_EQ(parsed.items.back().label, "Item 999");
    EXPECT_EQ(parsed.stoppedAt, definition.size());
    // 10,000 characters without a separator give nothing and end.
    const std::string blank(10000, 'x');
    const KtPopupDefinition none = KtPopupParse(blank, &Known);
    EXPECT_TRUE(none.items.empty());
    EXPECT_EQ(none.stoppedAt, 0u);
}

// ---- Carrying an action out ----------------------------------------------------

class RecordingMacros : public KtAppMacroHost {
public:
    // Either pointer may be null and then counts as empty; building a std::string from null would
    // be undefined. Text and file are joined, so an expected "Beep()" also shows that no file name
    // came along.
    int SetPending(uint32_t flags, const char* text, const char* file) override
    {
        pending.push_back({ flags, std::string(text ? text : "") + (file ? file : "") });
        return 1;
    }
    void RunPending() override {}
    int AutoMacro(uint32_t, int) override { return 1; }
    void Abort(uint32_t) override {}
    bool IsMacroRunning() override { return false; }
    std::string MacroLine() override { return {}; }
    int DocumentMacro(const std::string&, const std::string&) override { return 0; }
    std::vector<std::pair<uint32_t, std::string>> pending;
};

class ActionApp : public KtApp {
public:
    long CommandSend(int id, int code, long, unsigned) override
    {
        sent.push_back({ id, code });
        return 1;
    }
    // Posts to any other destination are dropped, so an entry in posted proves the destination as
    // well as the command.
    void PostCommand(int id, int code, int where) override
    {
        if (where == kPostToMainFrame)
            posted.push_back({ id, code });
    }
    std::vector<std::pair<int, int>> sent, posted;
};

// Globals because ShowRecorded is a free function and has no fixture to write to. SetUp resets
// both, so nothing carries over between tests.
std::vector<KtPopupItem> g_shown;
// The command the menu reports as chosen; 0 means it was dismissed.
int g_choose = 0;

int ShowRecorded(const std::vector<KtPopupItem>& items)
{
    g_shown = items;
    return g_choose;
}

class RunButtonActionTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        app = std::make_unique<ActionApp>();
        // The setters return what was installed before. TearDown puts it back, which matters
        // because macros is a member of this fixture and its address must not stay installed after
        // the fixture is gone.
        m_macrosBefore = KtSetAppMacroHost(&macros);
        KtMakeTheCmds();
        m_showBefore = KtSetPopupMenuShow(&ShowRecorded);
        g_shown.clear();
        g_choose = 0;
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order, with the application released last, before the base class
        // tears down.
        KtSetPopupMenuShow(m_showBefore);
        KtDestroyTheCmds();
        KtSetAppMacroHost(m_macrosBefore);
        app.reset();
        KtUtilTest::TearDown();
    }
    std::unique_ptr<ActionApp> app;
    RecordingMacros macros;

private:
    KtPopupMenuShow m_showBefore = nullptr;
    KtAppMacroHost* m_macrosBefore = nullptr;
};

TEST_F(RunButtonActionTest, ACommandByNameIsSentAndAnUnknownOneDoesNothing)
{
    EXPECT_EQ(CAD_RunButtonAction(kButtonActionCommand, "FileOpen", "Open"), KT_STATUS_OK);
    ASSERT_EQ(app->sent.size(), 1u);
    EXPECT_EQ(app->sent[0], std::make_pair(112, kCmdCodeUserPopup));
    // An unknown name still answers KT_STATUS_OK, so the status alone cannot tell a caller whether
    // a command was sent. The count staying at 1 shows that nothing was.
    EXPECT_EQ(CAD_RunButtonAction(kButtonActionCommand, "NoSuchCommand", "Bad"), KT_STATUS_OK);
    EXPECT_EQ(app->sent.size(), 1u);
    EXPECT_TRUE(m_out.boxes.empty()) << "no message for an unknown name";
}

TEST_F(RunButtonActionTest, AMacroIsQueuedForTheIdleTurn)
{
    EXPECT_EQ(CAD_RunButtonAction(kButtonActionMacro, "Beep()", "Beep"), KT_STATUS_OK);
    ASSERT_EQ(macros.pending.size(), 1u);
    EXPECT_EQ(macros.pending[0].first, kMacroQueueUser);
    EXPECT_EQ(macros.pending[0].second, "Beep()");
}

TEST_F(RunButtonActionTest, APopupShowsItsItemsAndTheChosenCommandReachesTheMainWindow)
{
    // Looked up in the real command list, since Known plays no part here. It must not be 0, which
    // would read as a dismissed menu, nor 112, or the test could not tell the second item from the
    // first.
    const int save = KtTheCmds()->Find("FileSave");
    ASSERT_NE(save, 0);
    ASSERT_NE(save, 112);
    g_choose = save;
    EXPECT_EQ(CAD_RunButtonAction(kButtonActionPopup, "Open|FileOpen|Save|FileSave|", "Files"), KT_STATUS_OK);
    ASSERT_EQ(g_shown.size(), 2u);
    EXPECT_EQ(g_shown[0].label, "Open");
    EXPECT_EQ(g_shown[0].command, 112);
    EXPECT_EQ(g_shown[1].label, "Save");
    EXPECT_EQ(g_shown[1].command, save);
    ASSERT_EQ(app->posted.size(), 1u);
    // A popup choice is posted with the menu code, whereas a command button sends directly with
    // kCmdCodeUserPopup.
    EXPECT_EQ(app->posted[0], std::make_pair(save, kCmdCodeMenu));
    EXPECT_TRUE(m_out.boxes.empty());
    // Dismissed: nothing posted.
    g_choose = 0;
    CAD_RunButtonAction(kButtonActionPopup, "Open|FileOpen|", "Files");
    // Still the one entry from the first popup.
    EXPECT_EQ(app->posted.size(), 1u);
}

TEST_F(RunButtonActionTest, ADefinitionWithoutAnItemSaysWhereItStopped)
{
    CAD_RunButtonAction(kButtonActionPopup, "Open|FileOpen", "Files");
    EXPECT_TRUE(g_shown.empty()) << "no menu";
    ASSERT_EQ(m_out.boxes.size(), 1u);
    // Reading stopped at offset 0, so the brackets hold the whole definition.
    EXPECT_EQ(m_out.boxes[0].text, "Can't parse POPUP menu definition [Open|FileOpen]");
    // The unknown name in the first pair ends the reading, so the valid FileOpen pair behind it
    // neither opens a menu nor suppresses the message.
    CAD_RunButtonAction(kButtonActionPopup, "Bad|NoSuchCommand|Open|FileOpen|", "Files");
    ASSERT_EQ(m_out.boxes.size(), 2u);
    EXPECT_EQ(m_out.boxes[1].text, "Can't parse POPUP menu definition [Bad|NoSuchCommand|Open|FileOpen|]");
    EXPECT_TRUE(app->posted.empty());
}

TEST_F(RunButtonActionTest, AnUnknownKindNamesTheButtonItsKindAndItsAction)
{
    CAD_RunButtonAction(7, "something", "Mine");
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "Can't execute button [Mine] type: 7 action: something!!!");
    // The message is the only effect: the action text is tried neither as a command nor as a
    // macro.
    EXPECT_TRUE(app->sent.empty());
    EXPECT_TRUE(macros.pending.empty());
}

} // namespace
