// The main frame's decisions without a window: symbol-change notices of
// other programs, macro texts, window-system ids, the keys single-document
// mode swallows, menu status texts, the auto-save conditions and the end of
// the desktop session.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtAppMacroHost.h"
#include "core/app/KtAppRoad.h"
#include "core/app/KtCommandTable.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"
#include "core/util/KtCmdFlags.h"
#include "core/views/KtFrameRules.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// An application in which every command is built, so that whether a command
// is disabled depends on the drawing state alone.
class FrameTestApp : public KtApp {
public:
    bool IsCommandBuilt(int) override { return true; }
};

class KtFrameRulesTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtIni::ResetToDefaults();
        app.m_appName = "Verdigo";
    }
    void TearDown() override
    {
        app.SetRoad(nullptr, nullptr);
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }
    FrameTestApp app;
};

// A command stack of ids, the first at the bottom.
struct FakeStack : KtCmdStackOps {
    struct Entry {
        int id;
        uint32_t flags;
    };
    std::vector<Entry> commands;
    std::vector<int> ended;

    bool HasActive() override { return !commands.empty(); }
    int ActiveId() override { return commands.empty() ? 0 : commands.back().id; }
    uint32_t ActiveFlags() override { return commands.empty() ? 0 : commands.back().flags; }
    bool ActiveIsBottom() override { return commands.size() <= 1; }
    void EndActive(uint32_t, long) override
    {
        ended.push_back(commands.back().id);
        commands.pop_back();
    }
};

struct FakeSession : KtFrameSession {
    bool destroying = false;
    bool save = true;
    int autoExit = 0;
    std::vector<std::string> calls;

    bool IsDestroying() override { return destroying; }
    bool SaveAllModified() override
    {
        calls.push_back("save");
        return save;
    }
    int AutoExit() override
    {
        calls.push_back("autoexit");
        return autoExit;
    }
    bool MacroEditorRefuses() override
    {
        calls.push_back("editor");
        return false;
    }
    void StoreDocMaximized() override { calls.push_back("docmax"); }
    void EndSession() override { calls.push_back("end"); }
};

} // namespace

// ---- Symbol-change notices --------------------------------------------------

struct NoticeCase {
    const char* name;
    std::string text;
    bool accepted;
    KtSymbolNotice notice;
};

class KtSymbolNoticeParse : public testing::TestWithParam<NoticeCase> {};

TEST_P(KtSymbolNoticeParse, Reads)
{
    const NoticeCase& c = GetParam();
    const std::optional<KtSymbolNotice> notice = KtParseSymbolNotice(c.text);
    ASSERT_EQ(notice.has_value(), c.accepted);
    if (notice) {
        EXPECT_EQ(*notice, c.notice);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, KtSymbolNoticeParse,
    testing::Values(
        // Character 3, " 12", a line break, "Oak": kind 2, number 12.
        NoticeCase{ "Oak", std::string("\x03 12\nOak"), true, { 2, 12, "Oak" } },
        NoticeCase{ "ThreeDigits", std::string("\x01" "123\nBirch"), true, { 0, 123, "Birch" } },
        NoticeCase{ "Negative", std::string("\x05 -7\nx"), true, { 4, -7, "x" } },
        NoticeCase{ "EmptyName", std::string("\x02  1\n"), true, { 1, 1, "" } },
        NoticeCase{ "Utf8Name", std::string("\x02  4\nGr\xc3\xbcn"), true, { 1, 4, "Gr\xc3\xbcn" } },
        NoticeCase{ "HighKind", std::string("\xff  9\nz"), true, { 254, 9, "z" } },
        NoticeCase{ "KindZero", std::string("\0 12\nOak", 8), false, {} },
        NoticeCase{ "NoLineBreak", std::string("\x03 12 Oak"), false, {} },
        NoticeCase{ "NumberAbc", std::string("\x03" "abc\nOak"), false, {} },
        NoticeCase{ "NoNumber", std::string("\x03   \nOak"), false, {} },
        NoticeCase{ "BlankAfterNumber", std::string("\x03 12 \nOak"), false, {} },
        NoticeCase{ "NumberTooLarge", std::string("\x03" "99999999999\nOak"), false, {} },
        NoticeCase{ "ControlInName", std::string("\x03 12\nO\tak"), false, {} },
        NoticeCase{ "NotUtf8", std::string("\x03 12\nO\xc3"), false, {} },
        NoticeCase{ "Empty", std::string(), false, {} },
        NoticeCase{ "Megabyte", std::string("\x03 12\n") + std::string(1 << 20, 'a'), false, {} }),
    [](const testing::TestParamInfo<NoticeCase>& info) { return info.param.name; });

TEST(KtSymbolNotice, LongestNoticeIsAcceptedOneMoreIsNot)
{
    const std::string head = "\x03 12\n";
    EXPECT_TRUE(KtParseSymbolNotice(head + std::string(1023 - head.size(), 'a')));
    EXPECT_FALSE(KtParseSymbolNotice(head + std::string(1024 - head.size(), 'a')));
}

// ---- Macro texts ------------------------------------------------------------

TEST_F(KtFrameRulesTest, AMissingSecondTextAnswersThree)
{
    EXPECT_EQ(KtFrameMacroRequest(kMacroRequestSecond, nullptr, nullptr), 3);
    EXPECT_EQ(KtFrameMacroRequest(0, nullptr, nullptr), 0);
}

// The program's macro host as a record of what it was asked to queue.
class QueueRecord : public KtAppMacroHost {
public:
    QueueRecord() : m_previous(KtSetAppMacroHost(this)) {}
    ~QueueRecord() override { KtSetAppMacroHost(m_previous); }
    int SetPending(uint32_t flags, const char* text, const char* file) override
    {
        queued.push_back(std::to_string(flags) + " " + text + " | " + (file ? file : "(none)"));
        return 1;
    }
    void RunPending() override {}
    int AutoMacro(uint32_t, int) override { return 1; }
    void Abort(uint32_t) override {}
    bool IsMacroRunning() override { return false; }
    std::string MacroLine() override { return {}; }
    int DocumentMacro(const std::string&, const std::string&) override { return 0; }
    std::vector<std::string> queued;

private:
    KtAppMacroHost* m_previous;
};

TEST_F(KtFrameRulesTest, MacroTextsGoToTheMacroHostWithTheirFlags)
{
    // Without a macro host nothing is queued.
    EXPECT_EQ(KtFrameMacroRequest(0, "Message(\"hi\")", nullptr), 0);
    QueueRecord host;
    EXPECT_EQ(KtFrameMacroRequest(17, "Message(\"hi\")", "ignored.mac"), 1);
    EXPECT_EQ(KtFrameMacroRequest(kMacroRequestSecond | 17, "a=1;", "plan.mac"), 1);
    EXPECT_EQ(host.queued, (std::vector<std::string>{ "17 Message(\"hi\") | (none)", "273 a=1; | plan.mac" }));
    EXPECT_TRUE(m_out.status.empty());
}

TEST_F(KtFrameRulesTest, OverlongMacroTextIsRefusedUnread)
{
    const std::string text(kMaxMacroRequestText + 1, 'a');
    EXPECT_EQ(KtFrameMacroRequest(0, text.c_str(), nullptr), 0);
    EXPECT_TRUE(m_out.status.empty());
}

// ---- Window-system commands ---------------------------------------------------

TEST(KtSysCommand, TheEightIdsStandForTheWindowCommands)
{
    const std::pair<int, int> cases[] = { { 51440, 0xF000 }, { 51456, 0xF010 }, { 51472, 0xF020 },
        { 51488, 0xF030 }, { 51504, 0xF040 }, { 51520, 0xF050 }, { 51536, 0xF060 }, { 51728, 0xF120 } };
    for (const auto& [id, code] : cases) {
        EXPECT_EQ(KtSysCommandOfId(id), code) << id;
        EXPECT_TRUE(KtIsSysCommand(code)) << code;
    }
    for (int other : { 0, 51441, 51552, 51712, 328, -1, INT32_MAX, INT32_MIN })
        EXPECT_EQ(KtSysCommandOfId(other), 0) << other;
}

// ---- Keys ---------------------------------------------------------------------

TEST(KtSdiKeys, F4AndF6KeyDownsAreSwallowedInSingleDocumentMode)
{
    EXPECT_TRUE(KtSdiSwallowsKey(true, true, 0x73));
    EXPECT_TRUE(KtSdiSwallowsKey(true, true, 0x75));
    EXPECT_FALSE(KtSdiSwallowsKey(true, false, 0x73)) << "key-ups pass";
    EXPECT_FALSE(KtSdiSwallowsKey(true, true, 0x74)) << "F5 passes";
    EXPECT_FALSE(KtSdiSwallowsKey(false, true, 0x73)) << "MDI mode closes with Ctrl+F4";
    EXPECT_FALSE(KtSdiSwallowsKey(false, true, 0x75));
}

// ---- Menu status texts ---------------------------------------------------------

TEST_F(KtFrameRulesTest, DisabledCommandShowsWhyItIsNotAvailable)
{
    // Without a drawing the text command cannot run.
    EXPECT_EQ(KtMenuSelectStatus(app, 239), "This command is not available because there is no drawing data.");
}

TEST_F(KtFrameRulesTest, EnabledCommandShowsItsPrompt)
{
    EXPECT_EQ(KtMenuSelectStatus(app, 416), "Shows the help topics");
}

// ---- Auto-save -------------------------------------------------------------------

TEST(KtAutoSave, RunsOnlyInTheBaseCommandWithoutCaptureAndNotMinimised)
{
    EXPECT_TRUE(KtAutoSaveMayRun(false, 0x2, false));
    EXPECT_TRUE(KtAutoSaveMayRun(false, 0x3, false));
    EXPECT_FALSE(KtAutoSaveMayRun(true, 0x2, false));
    EXPECT_FALSE(KtAutoSaveMayRun(false, 0x1, false));
    EXPECT_FALSE(KtAutoSaveMayRun(false, 0x2, true));
    EXPECT_EQ(kAutoSaveMilliseconds, 15000);
}

// ---- The end of the session ---------------------------------------------------

TEST_F(KtFrameRulesTest, EndingTheSessionEndsTheCommandsDownToTheBase)
{
    FakeStack stack;
    stack.commands = { { 101, CMF_BASE }, { 239, 0 }, { 240, 0 } };
    app.SetRoad(&stack, nullptr);
    FakeSession session;
    EXPECT_EQ(KtFrameQueryEndSession(app, session), 1);
    EXPECT_EQ(stack.ended, (std::vector<int>{ 240, 239 }));
    EXPECT_EQ(session.calls, (std::vector<std::string>{ "save", "autoexit", "editor", "docmax", "end" }));
    EXPECT_TRUE(m_out.boxes.empty());
}

TEST_F(KtFrameRulesTest, AModalDialogRefusesTheEndOfTheSession)
{
    FakeStack stack;
    stack.commands = { { 101, CMF_BASE }, { 30, 0 }, { 239, 0 } };
    app.SetRoad(&stack, nullptr);
    FakeSession session;
    EXPECT_EQ(KtFrameQueryEndSession(app, session), 0);
    EXPECT_EQ(stack.ended, (std::vector<int>{ 239 }));
    EXPECT_TRUE(session.calls.empty()) << "nothing is saved and nothing ends";
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "Unable to close Verdigo because a dialog is active.\n"
                                   "Switch to Verdigo and close the dialog before shutting down.");
    EXPECT_EQ(m_out.boxes[0].kind, PfMessageKind::Error);
}

TEST_F(KtFrameRulesTest, ACancelledSaveRefusesTheEndOfTheSession)
{
    FakeSession session;
    session.save = false;
    EXPECT_EQ(KtFrameQueryEndSession(app, session), 0);
    EXPECT_EQ(session.calls, (std::vector<std::string>{ "save" }));
}

TEST_F(KtFrameRulesTest, AutoExitAnsweringThreeRefusesTheEndOfTheSession)
{
    FakeSession session;
    session.autoExit = 3;
    EXPECT_EQ(KtFrameQueryEndSession(app, session), 0);
    app.m_appFlags |= CAF_NOMACRORUN;
    session.calls.clear();
    EXPECT_EQ(KtFrameQueryEndSession(app, session), 1) << "no exit macro runs in this application";
    EXPECT_EQ(session.calls, (std::vector<std::string>{ "save", "docmax", "end" }));
}

TEST_F(KtFrameRulesTest, AFrameBeingDestroyedLetsTheSessionEnd)
{
    FakeStack stack;
    stack.commands = { { 101, CMF_BASE }, { 30, 0 } };
    app.SetRoad(&stack, nullptr);
    FakeSession session;
    session.destroying = true;
    EXPECT_EQ(KtFrameQueryEndSession(app, session), 1);
    EXPECT_TRUE(stack.ended.empty());
    EXPECT_TRUE(session.calls.empty());
}

// ---- Accelerator tables -----------------------------------------------------------

TEST(KtAcceleratorTable, ReadsTheRowsOfOneTable)
{
    const std::string text = "# keys\n"
                             "\n"
                             "Edit\tCtrl+C\t0xE122\n"
                             "Other\tF5\t328\n"
                             "Edit\tShift+Insert\t57637\r\n"
                             "Edit\tCtrl+Shift+F12\t1\n"
                             "Edit\tAlt+Backspace\t0xe12b";
    const auto rows = KtParseAcceleratorTable(text, "Edit");
    ASSERT_TRUE(rows);
    const std::vector<KtAccelerator> expected = {
        { 'C', true, false, false, 0xE122 },
        { 0x2D, false, true, false, 57637 },
        { 123, true, true, false, 1 },
        { 0x08, false, false, true, 0xE12B },
    };
    EXPECT_EQ(*rows, expected);
    const auto other = KtParseAcceleratorTable(text, "Other");
    ASSERT_TRUE(other);
    EXPECT_EQ(*other, (std::vector<KtAccelerator>{ { 116, false, false, false, 328 } }));
    const auto none = KtParseAcceleratorTable(text, "Missing");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST(KtAcceleratorTable, ADamagedRowRefusesTheWholeTable)
{
    const char* damaged[] = {
        "T\tCtrl+C",              // no id
        "T\tCtrl+\t1",            // no key
        "T\tCtrl+Ctrl+C\t1",      // a modifier twice
        "T\tMeta+C\t1",           // an unknown modifier
        "T\tc\t1",                // lower case is no key name
        "T\tF25\t1",              // past F24
        "T\tF0\t1",
        "T\tC\t0",                // no command 0
        "T\tC\t65536",            // past the id range
        "T\tC\t0x",               // no digits
        "T\tC\t12ab",             // trailing text
        "T\tC\t99999999999999999", // does not fit
    };
    for (const char* text : damaged)
        EXPECT_FALSE(KtParseAcceleratorTable(std::string("T\tA\t1\n") + text, "T")) << text;
    // Other tables' damage is not this table's.
    EXPECT_TRUE(KtParseAcceleratorTable("U\tC\t0\nT\tA\t1", "T"));
}

TEST(KtAcceleratorTable, TooManyRowsAreRefused)
{
    std::string text;
    for (size_t i = 0; i < kMaxAccelerators; ++i)
        text += "T\tA\t1\n";
    EXPECT_TRUE(KtParseAcceleratorTable(text, "T"));
    EXPECT_FALSE(KtParseAcceleratorTable(text + "T\tB\t2\n", "T"));
}

TEST(KtAcceleratorTable, TheEditWindowKeysOfTheCore)
{
    const std::vector<KtAccelerator> keys = KtCoreAcceleratorTable("CadEditTest");
    // Copy, cut, paste and undo in both of the desktop's spellings, and clear.
    EXPECT_TRUE(KtAcceleratorMatches(keys, 'C', true, false, false));
    EXPECT_TRUE(KtAcceleratorMatches(keys, 0x2D, true, false, false));
    EXPECT_TRUE(KtAcceleratorMatches(keys, 'X', true, false, false));
    EXPECT_TRUE(KtAcceleratorMatches(keys, 0x2E, false, true, false));
    EXPECT_TRUE(KtAcceleratorMatches(keys, 'V', true, false, false));
    EXPECT_TRUE(KtAcceleratorMatches(keys, 0x2D, false, true, false));
    EXPECT_TRUE(KtAcceleratorMatches(keys, 'Z', true, false, false));
    EXPECT_TRUE(KtAcceleratorMatches(keys, 0x08, false, false, true));
    EXPECT_TRUE(KtAcceleratorMatches(keys, 0x2E, false, false, false));
    // A Ctrl+Shift shortcut or a plain letter is not the edit window's.
    EXPECT_FALSE(KtAcceleratorMatches(keys, 'C', true, true, false));
    EXPECT_FALSE(KtAcceleratorMatches(keys, 'C', false, false, false));
    EXPECT_FALSE(KtAcceleratorMatches(keys, 0x73, true, false, false));
    EXPECT_TRUE(KtCoreAcceleratorTable("CadPpv").empty());
}

// The drawing windows' and the main window's keys are those the core's menu
// texts show beside their commands ("&Save\tCtrl-S", "&New...\tCtrl-N").
TEST(KtAcceleratorTable, TheCoresKeysAreTheKeysItsMenusShow)
{
    struct Row {
        const char* table;
        uint32_t key;
        bool ctrl;
        int id;
    };
    for (const Row& row : {Row{"CadView", 'S', true, 114}, Row{"CadView", 'P', true, 117},
             Row{"CadView", 'Z', true, 299}, Row{"CadView", 'Y', true, 298}, Row{"CadView", 'X', true, 144},
             Row{"CadView", 'C', true, 145}, Row{"CadView", 'V', true, 146}, Row{"CadView", 0x72, false, 139},
             Row{"CadView", 0x73, false, 143}, Row{"CadMainFrame", 'N', true, 111},
             Row{"CadMainFrame", 'O', true, 112}}) {
        EXPECT_EQ(KtAcceleratorCommand(KtCoreAcceleratorTable(row.table), row.key, row.ctrl, false, false), row.id)
            << row.table << " " << row.id;
    }
    // Ctrl+Shift keys are the user's own shortcuts, save Copy's key with
    // Shift, which is still Copy (its command reads Shift as the key's own).
    EXPECT_EQ(KtAcceleratorCommand(KtCoreAcceleratorTable("CadView"), 'S', true, true, false), 0);
    EXPECT_EQ(KtAcceleratorCommand(KtCoreAcceleratorTable("CadView"), 'C', true, true, false), 145);
    EXPECT_EQ(KtAcceleratorCommand(KtCoreAcceleratorTable("CadView"), 'X', true, true, false), 0);
    EXPECT_EQ(KtAcceleratorCommand(KtCoreAcceleratorTable("CadView"), 'S', false, false, false), 0);
}

// A key press starts the drawing window's command of its key while a
// drawing window is active, else the main window's; Shift+Ctrl+C is Copy
// until the user binds Ctrl+Shift+C to a shortcut of their own, which then
// has the key; the user's binding takes no key without both Ctrl and Shift.
TEST_F(KtFrameRulesTest, AKeyStartsTheWindowsCommandUnlessTheUserBoundCtrlShiftToAShortcut)
{
    const std::vector<KtAccelerator> view = KtCoreAcceleratorTable("CadView");
    const std::vector<KtAccelerator> frame = KtCoreAcceleratorTable("CadMainFrame");
    struct Row {
        uint32_t key;
        bool ctrl, shift, viewActive, userShortcut;
        int id;
    } rows[] = {
        {'C', true, true, true, false, 145},
        {'C', true, true, true, true, 0},
        {'C', true, false, true, true, 145},
        {'C', true, false, false, false, 0},
        {'N', true, false, true, false, 111},
        {'N', true, false, false, false, 111},
        {'N', true, true, true, true, 0},
        {'S', true, true, true, false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << char(r.key) << " ctrl " << r.ctrl << " shift " << r.shift << " view "
                                          << r.viewActive << " bound " << r.userShortcut);
        EXPECT_EQ(KtFrameKeyCommand(view, frame, r.viewActive, r.key, r.ctrl, r.shift, false, r.userShortcut), r.id);
    }
    // The user's binding is what the frame asks about.
    EXPECT_EQ(CAD_IsShortCutKey('C'), 0);
    ASSERT_EQ(CAD_RegWriteValue(KT_INI_TEXT, 4, "Commands", "ShortCut", "C", "filenew"), 1);
    EXPECT_EQ(CAD_IsShortCutKey('C'), 1);
    ASSERT_EQ(CAD_RegWriteValue(KT_INI_TEXT, 4, "Commands", "ShortCut", "C", ""), 1);
    EXPECT_EQ(CAD_IsShortCutKey('C'), 0);
}

// Every key a core menu row shows beside its text starts that row's command
// from a drawing window: the drawing window's keys, then the main window's.
// Alt+F4 is the window manager's close of the main window, Del direct
// selection's own key.
TEST(KtAcceleratorTable, EveryKeyAMenuShowsStartsItsCommand)
{
    const std::vector<KtAccelerator> view = KtCoreAcceleratorTable("CadView");
    const std::vector<KtAccelerator> frame = KtCoreAcceleratorTable("CadMainFrame");
    std::set<int> shown;
    for (const KtCommandRow& row : KtCommandTableRows()) {
        const std::string_view menu = row.texts[1] ? row.texts[1] : "";
        const size_t tab = menu.find('\t');
        if (tab == std::string_view::npos || menu.substr(tab + 1) == "Alt+F4" || menu.substr(tab + 1) == "Del")
            continue;
        SCOPED_TRACE(std::string(menu));
        shown.insert(row.id);
        // The key as the tables write it, read by the tables' own reader.
        // Menus write "Ctrl-N" and "Ctrl+N" alike.
        std::string shortcut(menu.substr(tab + 1));
        if (shortcut.starts_with("Ctrl-"))
            shortcut[4] = '+';
        const std::string line = "T\t" + shortcut + "\t" + std::to_string(row.id) + "\n";
        const auto key = KtParseAcceleratorTable(line, "T");
        ASSERT_TRUE(key && key->size() == 1) << "the menu's key is not one the tables know";
        const KtAccelerator& k = key->front();
        int id = KtAcceleratorCommand(view, k.key, k.ctrl, k.shift, k.alt);
        if (!id)
            id = KtAcceleratorCommand(frame, k.key, k.ctrl, k.shift, k.alt);
        EXPECT_EQ(id, row.id);
    }
    // Close's Ctrl+F4 and What's This?'s Shift+F1 among them.
    EXPECT_TRUE(shown.count(121) && shown.count(403));
}

// A program's table of its own name: its own rows when it gives some, else
// the core's table of that name, else the core's keys it stands in for.
TEST(KtAcceleratorTable, AProgramsTableWithoutKeysKeepsTheCores)
{
    const std::string planner = "# no keys of its own\n";
    const std::vector<KtAccelerator> view = KtProgramAcceleratorTable(planner, "Vozuruz", "CadView");
    EXPECT_EQ(view, KtCoreAcceleratorTable("CadView"));
    EXPECT_EQ(KtAcceleratorCommand(view, 'S', true, false, false), 114);

    const std::string own = "Garden\tCtrl+S\t1794\nGarden\tF9\t1868\n";
    const std::vector<KtAccelerator> garden = KtProgramAcceleratorTable(own, "Garden", "CadView");
    EXPECT_EQ(garden, (std::vector<KtAccelerator>{{'S', true, false, false, 1794}, {0x78, false, false, false, 1868}}));
    // A damaged table of the program's gives the core's keys, never half its own.
    EXPECT_EQ(KtProgramAcceleratorTable("Garden\tCtrl+S\t1794\nGarden\tNoKey\t1\n", "Garden", "CadView"),
        KtCoreAcceleratorTable("CadView"));
    // A core table named by a program that gives no text of its own.
    EXPECT_EQ(KtProgramAcceleratorTable({}, "CadMainFrame", "CadView"), KtCoreAcceleratorTable("CadMainFrame"));
}

// ---- Window menus and the desktop ------------------------------------------

TEST(KtFrameWindowMenu, SystemItemsAreGreyedByTheWindowState)
{
    struct Case {
        int code;
        bool maximized, minimized;
        bool greyed;
    };
    // Size, move and maximise are greyed while maximised; minimise while
    // minimised; restore while neither.
    const Case cases[] = {
        { 0xF000, true, false, true },  { 0xF000, false, false, false }, { 0xF000, false, true, false },
        { 0xF010, true, false, true },  { 0xF010, false, false, false },
        { 0xF030, true, false, true },  { 0xF030, false, false, false }, { 0xF030, false, true, false },
        { 0xF020, false, true, true },  { 0xF020, true, false, false },  { 0xF020, false, false, false },
        { 0xF120, false, false, true }, { 0xF120, true, false, false },  { 0xF120, false, true, false },
        { 0xF060, true, false, false }, { 0xF060, false, true, false },  { 0xF060, false, false, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(KtSysMenuItemGreyed(c.code, c.maximized, c.minimized), c.greyed)
            << std::hex << c.code << " max " << c.maximized << " min " << c.minimized;
}

TEST(KtFrameWindowMenu, WindowMenuItemsCarryTheCodeWithoutItsTopBit)
{
    const std::pair<int, int> cases[] = { { 0x7000, 0xF000 }, { 0x7010, 0xF010 }, { 0x7020, 0xF020 },
        { 0x7030, 0xF030 }, { 0x7040, 0xF040 }, { 0x7050, 0xF050 }, { 0x7060, 0xF060 }, { 0x7120, 0xF120 },
        { 0x7070, 0 }, { 112, 0 }, { 0, 0 }, { 0xF000, 0 }, { -1, 0 } };
    for (const auto& [id, code] : cases)
        EXPECT_EQ(KtSysCommandOfWxId(id), code) << std::hex << id;
}

TEST(KtFrameWindowMenu, TheWindowListHoldsCommands381To385)
{
    const std::pair<int, bool> cases[] = { { 380, false }, { 381, true }, { 383, true }, { 385, true }, { 386, false },
        { 0, false } };
    for (const auto& [id, listed] : cases)
        EXPECT_EQ(KtIsWindowListCommand(id), listed) << id;
}

TEST(KtFrameDesktop, ASuspendIsAllowedAndOtherPowerEventsAnswer0)
{
    // PBT_APMQUERYSUSPEND 0x0000, PBT_APMRESUMESUSPEND 0x0007,
    // PBT_APMPOWERSTATUSCHANGE 0x000A, PBT_APMSUSPEND 0x0004.
    const std::pair<int, long> cases[] = { { 0x0000, 1 }, { 0x0007, 0 }, { 0x000A, 0 }, { 0x0004, 0 } };
    for (const auto& [event, answer] : cases)
        EXPECT_EQ(KtPowerBroadcastAnswer(event), answer) << event;
}

TEST(KtFrameDesktop, TheMenuBarIconOfAMaximisedWindow)
{
    // Frame border 4 by 4, caption 19, menu 20: x 4 to 24, y 21 up to 43.
    struct Case {
        int x, y;
        bool hit;
    };
    const Case cases[] = { { 4, 21, true }, { 24, 42, true }, { 14, 30, true }, { 3, 30, false }, { 25, 30, false },
        { 14, 20, false }, { 14, 43, false } };
    for (const Case& c : cases)
        EXPECT_EQ(KtMenuBarIconHit(4, 4, 19, 20, c.x, c.y), c.hit) << c.x << "," << c.y;
}
