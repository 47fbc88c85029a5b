// The symbol editor's application object: its framework options, texts,
// menus, bars, accelerators and menu flags, its start with the command line,
// the hand-over of a second start and what the running editor does with it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/app/KtAppFront.h"
#include "core/app/KtIpc.h"
#include "core/app/KtMenuDefinition.h"
#include "core/bars/KtToolBar.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/symbols/LvLibrarian.h"
#include "core/views/KtFrameRules.h"
#include "glyphs/app/LvSymbolApp.h"
#include "glyphs/app/LvSymbolDwg.h"
#include "platform/PfStringTable.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestAppFront.h"

// Checks the symbol editor's application object by comparing what it does with lines in one shared
// log: overridden symbol operations, posted commands and start hooks write a line each instead of
// doing real work. Option bits, texts, menus, bars, menu flags and accelerators are compared with
// tables written out by hand. Start behaviour goes through SetCommandLine and then InitInstance,
// which answers true when the editor goes on running and false when the start ends, after a
// failure or because another instance is running. TakeRequest is the receiving end of such a
// hand-over, fed with parsed protocol lines. A second fixture repeats the library cases with empty
// symbol libraries made on disk.
extern const PfModule g_kt2TestModule;

namespace {

// The start's front: the main frame written down.
class FakeFront : public KtTestLogFront {
public:
    explicit FakeFront(std::vector<std::string>& log) : KtTestLogFront(log, false) {}
};

// The editor with its symbol operations and posts written down.
class RecordingEditor : public LvSymbolApp {
public:
    // Keeps a reference to the caller's log, so several editors and the front can write into one
    // list and their relative order stays visible. The vector has to outlive the editor.
    explicit RecordingEditor(std::vector<std::string>& log) : m_log(log) {}
    // The answer is set by the test through newSymbol, which lets a case play a new symbol that
    // was refused. The line is logged in both cases, so the log shows the attempt, not its
    // success.
    bool NewSymbol() override
    {
        m_log.push_back("new-symbol");
        return newSymbol;
    }
    // Writes library, object id and name, then " ask" only when the flag is set: library 3, id -1,
    // "Tree Oak" without a question gives "edit 3 -1 Tree Oak".
    bool EditThisSymbol(int library, int objectId, const char* name, bool ask) override
    {
        m_log.push_back("edit " + std::to_string(library) + " " + std::to_string(objectId) + " " + name
            + (ask ? " ask" : ""));
        return true;
    }
    // Has a head of its own, "edit-object", so the log tells an opening by catalog object from one
    // by library and name. Both heads still begin with "edit", which the prefix filters below rely
    // on.
    bool EditThisSymbol(int objectId, bool ask) override
    {
        m_log.push_back("edit-object " + std::to_string(objectId) + (ask ? " ask" : ""));
        return true;
    }
    long CommandExec(int id, int code, long, unsigned int) override
    {
        m_log.push_back("exec " + std::to_string(id) + " " + std::to_string(code));
        return 1;
    }
    // Only records the command and never runs it, so a posted command 111 leaves "post 111 0 -1"
    // and no "new-symbol" line. That difference is how the tests tell a posted command from a
    // direct call.
    void PostCommand(int id, int code, int where) override
    {
        m_log.push_back("post " + std::to_string(id) + " " + std::to_string(code) + " " + std::to_string(where));
    }
    // Reports success without loading anything. In the plain fixture the editor therefore has no
    // symbol libraries; they appear only where a validate hook or a test calls ValidateLibraries.
    bool InitDatabaseAndLibraries() override { return true; }
    // This and NativeFilter open members of the base class to the tests, which could not read them
    // through LvSymbolApp itself.
    const char* HelpFile() const { return m_helpFile; }
    int32_t NativeFilter() const { return m_nativeFilter; }
    bool newSymbol = true;

private:
    std::vector<std::string>& m_log;
};

class LvSymbolAppTest : public KtUtilTest {
protected:
    // The base fixture comes first because the settings written here rest on its set-up. Front and
    // hooks are in place before a test calls InitInstance, so a test only has to choose the
    // command line.
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtIni::SetBool(kShowStartup, false, true);
        editor.SetFront(&front);
        editor.SetStartHooks(Hooks());
    }
    // The front is detached while both objects still exist and before the base fixture takes its
    // environment down.
    void TearDown() override
    {
        editor.SetFront(nullptr);
        KtUtilTest::TearDown();
    }
    // The lambdas hold the fixture's address, not copies of its values: valid and askAnswer are
    // read when a hook runs, so a test may change them after the hooks were set. The returned
    // object can be given to other editors, which then write into the same log.
    LvSymbolApp::StartHooks Hooks()
    {
        LvSymbolApp::StartHooks hooks;
        hooks.validate = [this] {
            log.push_back("validate");
            return valid;
        };
        hooks.handOver = [this](const std::string& line) {
            log.push_back("hand-over " + line);
            return true;
        };
        // The return value says that the question got through; the user's decision is in the
        // answer text, "1" for started and "0" for cancelled. A cancelled question is thus a
        // successful call with answer "0".
        hooks.ask = [this](const std::string& line, std::string& answer) {
            log.push_back("ask " + line);
            answer = askAnswer;
            return true;
        };
        return hooks;
    }
    std::vector<std::string> Lines(const std::string& head) const
    {
        return KtTestLogLines(log, head);
    }
    // The settings as a restart reads them from the files.
    void Restart()
    {
        // The order matters: values held in memory are dropped by the reset before Init reads the
        // files again. A value that was set but never written cannot survive this, which is what
        // the callers test.
        m_app->RestartSettings();
        KtIni::ResetToDefaults();
        ASSERT_EQ(KtIni::Init(), KT_STATUS_OK);
    }

    // Declared before front and editor because both keep a reference to it. Members are built in
    // this order and destroyed in reverse, so the log exists for the whole life of its writers.
    std::vector<std::string> log;
    FakeFront front{ log };
    RecordingEditor editor{ log };
    bool valid = true;
    std::string askAnswer = "1";
};

using Strings = std::vector<std::string>;

TEST_F(LvSymbolAppTest, InitShellSetsTheEditorsOptions)
{
    // Both settings start as true so that the false expected after InitShell can only be its own
    // work and not a value that happened to be there.
    KtIni::SetBool(kDisplaySheet, true, true);
    KtIni::SetBool(kBeginner, true, true);
    editor.InitShell();
    // The single bits tested below are all part of these two words. The low byte 0x7B holds 0x40
    // and 0x20 but not 0x80, and 0x06000400 is 0x04000000 + 0x02000000 + 0x400. The whole words
    // catch any other bit that changes; the single checks say which option is meant.
    EXPECT_EQ(editor.AppFlags(), 0x0734817Bu);
    EXPECT_EQ(editor.AppFlags2(), 0x06000400u);
    EXPECT_EQ(editor.ProgramKind(), 4);
    EXPECT_EQ(editor.OptionWord(), 0x1200u);
    EXPECT_STREQ(editor.HelpFile(), "Vozuruz");
    EXPECT_EQ(editor.NativeFilter(), 29);
    EXPECT_EQ(KtIni::GetString(kNativeFilter), "planner");
    // Single instance, no OLE self-registration, drawing windows filling the
    // main window; the framework's own start command is left on.
    EXPECT_NE(editor.AppFlags() & 0x40u, 0u);
    EXPECT_NE(editor.AppFlags() & 0x20u, 0u);
    EXPECT_NE(editor.AppFlags() & 0x01000000u, 0u);
    EXPECT_EQ(editor.AppFlags() & 0x80u, 0u);
    // Both landscape bits and the symbol-editor bit.
    EXPECT_EQ(editor.AppFlags2() & 0x02000400u, 0x02000400u);
    EXPECT_NE(editor.AppFlags2() & 0x04000000u, 0u);
    EXPECT_TRUE(editor.IsLandscape());
    EXPECT_FALSE(KtIni::GetBool(kDisplaySheet));
    EXPECT_FALSE(KtIni::GetBool(kBeginner));
    // Written, not only set.
    Restart();
    EXPECT_FALSE(KtIni::GetBool(kDisplaySheet));
    EXPECT_FALSE(KtIni::GetBool(kBeginner));
}

TEST_F(LvSymbolAppTest, TheSettingsKeyAndTitleAreTheEditorsOwn)
{
    EXPECT_EQ(LvSymbolProgramKey(), "Software\\Halvern\\Verdigo Symbol Editor\\18.0");
    EXPECT_EQ(LvSymbolTitle(), "Verdigo Symbol Editor");
}

TEST_F(LvSymbolAppTest, SomeTextsLoadOnlyFromTheGivenOrTheEditorsModule)
{
    char text[256];
    ASSERT_TRUE(editor.LoadStringA(9863, text, sizeof text, nullptr));
    EXPECT_STREQ(text, "415,347,507,360");
    ASSERT_TRUE(editor.LoadStringA(30766, text, sizeof text, nullptr));
    EXPECT_STREQ(text, "Verdigo Symbol Editor");
    ASSERT_TRUE(editor.LoadStringA(30767, text, sizeof text, nullptr));
    EXPECT_STREQ(text, "18.0");
    ASSERT_TRUE(editor.LoadStringA(30768, text, sizeof text, nullptr));
    EXPECT_STREQ(text, "Halvern");
    // The editor has no text 9862, and the string library is not asked.
    EXPECT_FALSE(editor.LoadStringA(9862, text, sizeof text, nullptr));
    // A module given is the only one asked: the tests' table has none of them.
    EXPECT_FALSE(editor.LoadStringA(9863, text, sizeof text, &g_kt2TestModule));
    EXPECT_FALSE(editor.LoadStringA(30766, text, sizeof text, &g_kt2TestModule));
    // Every other id as the framework loads it: the string library's text.
    ASSERT_TRUE(editor.LoadStringA(10037, text, sizeof text, nullptr));
    EXPECT_STREQ(text, "You must enter a symbol name");
}

TEST_F(LvSymbolAppTest, TheSymbolCommandsHaveTheEditorsTexts)
{
    struct Row {
        int id;
        int kind;
        const char* text; // null: the framework's
    };
    // A null text stands for the framework's own answer, while an empty text is an answer of the
    // editor. Command 115 of kind 2 has the empty one, so the buffer must be emptied and the
    // result is 0; the rows with text expect 1.
    const Row rows[] = {
        { 111, 1, "New Symbol\tCtrl+N" },
        { 112, 1, "Open Symbol Library\tCtrl+O" },
        { 114, 1, "Save Symbol\tCtrl+S" },
        { 115, 1, "Save Symbol &As..." },
        { 121, 1, nullptr },
        { 111, 2, "New Symbol" },
        { 111, 3, "Create a new symbol" },
        { 112, 3, "Open a new symbol library" },
        { 114, 2, "Save Symbol" },
        { 114, 3, "Save the active symbol into the library" },
        { 115, 2, "" },
        { 115, 3, "Save the active symbol into another library" },
        { 121, 2, "Close Symbol" },
        { 121, 3, "Close the active symbol" },
        // The Draw menu's popups the drawing core has no texts for.
        { 611, 1, "&Call-Outs" },
        { 611, 3, "Call-Outs" },
        { 834, 1, "&Leaders" },
        { 834, 2, "Commands that draw leaders" },
        { 111, 0, nullptr },
        { 119, 1, nullptr },
        { 116, 2, nullptr },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.id) + " kind " + std::to_string(r.kind));
        // The two buffers start with different contents, "x" here and "y" for the framework's
        // call. A call that leaves its buffer untouched is noticed, as the stale "x" matches
        // neither an expected text nor the other buffer.
        char got[256] = "x";
        const int answer = editor.GetCommandString(r.id, r.kind, got, sizeof got, nullptr, 5);
        if (r.text) {
            EXPECT_STREQ(got, r.text);
            EXPECT_EQ(answer, r.text[0] ? 1 : 0);
            continue;
        }
        char framework[256] = "y";
        // The qualified name calls the base version directly, past the editor's override, and so
        // yields the reference value for ids the editor does not answer itself.
        const int expected = editor.KtApp::GetCommandString(r.id, r.kind, framework, sizeof framework, nullptr, 5);
        EXPECT_EQ(answer, expected);
        EXPECT_STREQ(got, framework);
    }
}

// The menus as the editor has them, written out here by hand: (level, id).
std::vector<KtMenuItem> Menu(std::initializer_list<std::pair<int, int>> items)
{
    // Items are kept flat, as in the definition: an entry of level 3 belongs to the nearest level
    // 2 entry above it, so the order carries the structure. An entry with id 0 at level 1 or
    // higher is an ordinary item and is counted; only level 0 ends a menu.
    std::vector<KtMenuItem> out;
    for (const auto& [level, id] : items)
        out.push_back({ uint8_t(level), id });
    return out;
}

bool SameMenu(const KtMenuItem* got, int count, const std::vector<KtMenuItem>& expected, std::string& why)
{
    // The definition ends with its level-0 pair, which its length counts.
    if (count != int(expected.size()) + 1) {
        why = "length " + std::to_string(count);
        return false;
    }
    // The length was checked first, so neither this loop nor the look at the closing pair reads
    // beyond the definition. When only the closing pair is wrong the result is false with an empty
    // reason, since no entry differs.
    for (size_t i = 0; i < expected.size(); ++i)
        if (got[i].level != expected[i].level || got[i].id != expected[i].id) {
            why = "entry " + std::to_string(i) + ": " + std::to_string(got[i].level) + " " + std::to_string(got[i].id);
            return false;
        }
    return got[expected.size()].level == 0 && got[expected.size()].id == 0;
}

TEST_F(LvSymbolAppTest, TheFullMenuHasThe156ItemsOfTheEditor)
{
    const std::vector<KtMenuItem> full = Menu({
        { 1, 110 }, { 2, 111 }, { 2, 0 }, { 2, 114 }, { 2, 115 }, { 2, 0 }, { 2, 119 },
        { 1, 140 }, { 2, 299 }, { 2, 298 }, { 2, 139 }, { 2, 0 }, { 2, 144 }, { 2, 145 }, { 2, 146 }, { 2, 0 },
        { 2, 150 }, { 2, 0 },
        { 2, 109 }, { 3, 104 }, { 3, 103 }, { 3, 107 }, { 3, 93 }, { 3, 92 }, { 3, 0 }, { 3, 102 }, { 3, 108 },
        { 3, 131 },
        { 2, 0 },
        { 2, 160 }, { 3, 97 }, { 3, 0 }, { 3, 162 }, { 3, 163 }, { 3, 164 }, { 3, 165 }, { 3, 166 }, { 3, 0 },
        { 3, 167 },
        { 2, 177 }, { 3, 178 }, { 3, 179 }, { 3, 180 }, { 3, 181 }, { 3, 0 }, { 3, 186 }, { 3, 185 }, { 3, 187 },
        { 3, 0 }, { 3, 182 }, { 3, 183 }, { 3, 184 }, { 3, 197 }, { 3, 195 }, { 3, 196 },
        { 2, 170 }, { 3, 171 }, { 3, 172 }, { 3, 0 }, { 3, 654 }, { 3, 655 }, { 3, 656 }, { 3, 657 }, { 3, 658 },
        { 3, 659 },
        { 2, 96 }, { 2, 149 },
        { 1, 320 }, { 2, 327 }, { 2, 0 }, { 2, 699 }, { 2, 321 }, { 2, 322 }, { 2, 0 }, { 2, 698 }, { 2, 326 },
        { 2, 0 }, { 2, 323 }, { 2, 316 }, { 2, 0 }, { 2, 318 }, { 2, 324 }, { 2, 0 }, { 2, 36 }, { 2, 0 }, { 2, 333 },
        { 1, 200 }, { 2, 202 }, { 3, 212 }, { 2, 611 }, { 3, 239 }, { 3, 612 }, { 2, 0 },
        { 2, 203 }, { 3, 216 }, { 3, 608 }, { 3, 217 }, { 3, 218 }, { 3, 222 }, { 3, 223 }, { 3, 221 },
        { 2, 205 }, { 3, 228 }, { 3, 229 }, { 3, 230 },
        { 2, 206 }, { 3, 233 }, { 3, 234 }, { 3, 235 }, { 3, 236 }, { 3, 0 }, { 3, 237 }, { 3, 238 }, { 3, 0 },
        { 3, 269 }, { 3, 247 },
        { 2, 0 }, { 2, 204 }, { 3, 224 }, { 3, 79 }, { 3, 598 }, { 2, 208 }, { 3, 245 }, { 3, 201 }, { 3, 244 },
        { 3, 246 }, { 2, 209 }, { 3, 249 }, { 3, 250 }, { 2, 0 }, { 2, 834 }, { 3, 833 }, { 3, 705 }, { 2, 0 },
        { 2, 248 }, { 3, 189 }, { 3, 188 }, { 2, 0 }, { 2, 455 }, { 2, 0 }, { 2, 143 },
        { 1, 454 }, { 2, 353 }, { 2, 351 },
        { 1, 340 }, { 2, 341 }, { 2, 91 }, { 2, 348 }, { 2, 0 }, { 2, 343 }, { 2, 344 }, { 2, 1001 }, { 2, 345 },
        { 1, 400 }, { 2, 416 }, { 2, 402 },
    });
    // Guards the hand-written table against a lost or doubled entry before it is used as the
    // reference. With the closing pair counted, GetFullMenu has to return 157 for these 156 items.
    ASSERT_EQ(full.size(), 156u);
    const KtMenuItem* got = nullptr;
    const int count = editor.GetFullMenu(&got);
    ASSERT_NE(got, nullptr);
    std::string why;
    EXPECT_TRUE(SameMenu(got, count, full, why)) << why;
}

TEST_F(LvSymbolAppTest, TheBaseMenuHasSevenItems)
{
    // The same closing pair applies here: seven items make a returned length of 8.
    const std::vector<KtMenuItem> base = Menu({ { 1, 110 }, { 2, 111 }, { 2, 0 }, { 2, 119 }, { 1, 400 }, { 2, 416 },
        { 2, 402 } });
    const KtMenuItem* got = nullptr;
    const int count = editor.GetBaseMenu(&got);
    ASSERT_NE(got, nullptr);
    std::string why;
    EXPECT_TRUE(SameMenu(got, count, base, why)) << why;
}

// The expected form of one button. ExpectBar compares group with the definition's set field and
// style with its flags.
struct Tool {
    int id, group, position;
    uint32_t style;
};

void ExpectBar(const KtToolBarDef* got, const std::vector<Tool>& expected)
{
    ASSERT_NE(got, nullptr);
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("button " + std::to_string(i));
        // A bar comes without a length and ends at the first id 0. Stopping here keeps the loop
        // from reading past the end of a bar that is shorter than expected, and the check after
        // the loop finds one that is longer.
        ASSERT_NE(got[i].id, 0);
        EXPECT_EQ(got[i].id, expected[i].id);
        EXPECT_EQ(got[i].set, expected[i].group);
        EXPECT_EQ(got[i].position, expected[i].position);
        EXPECT_EQ(got[i].flags, expected[i].style);
    }
    EXPECT_EQ(got[expected.size()].id, 0) << "the list ends after " << expected.size();
}

// Buttons of one group, numbered in their order; (id, style) pairs.
void Group(std::vector<Tool>& bar, int group, std::initializer_list<std::pair<int, uint32_t>> buttons)
{
    // Positions start again at 0 in each group, in the order of the list: group 3 of the default
    // bar has 239 at position 0 and 612 at position 1. Swapping two buttons in a call therefore
    // changes their expected positions too.
    int position = 0;
    for (const auto& [id, style] : buttons)
        bar.push_back({ id, group, position++, style });
}

TEST_F(LvSymbolAppTest, TheDefaultBarHas79ButtonsWith236Twice)
{
    std::vector<Tool> bar;
    Group(bar, 0, { { 101, 1 }, { 104, 0 }, { 103, 0 }, { 107, 0 }, { 102, 0 }, { 108, 0 }, { 131, 0 }, { 93, 0 } });
    Group(bar, 1, { { 327, 8 }, { 699, 0 }, { 321, 2 }, { 322, 0 }, { 698, 0 }, { 326, 0 }, { 323, 0 }, { 316, 0 },
                      { 318, 0 }, { 324, 0 } });
    Group(bar, 2, { { 212, 8 } });
    Group(bar, 3, { { 239, 8 }, { 612, 0 } });
    Group(bar, 4, { { 216, 8 }, { 608, 2 }, { 217, 0 }, { 218, 0 }, { 222, 0 }, { 223, 0 }, { 221, 0 } });
    Group(bar, 5, { { 228, 8 }, { 229, 0 }, { 230, 0 } });
    // Command 236 stands at positions 1 and 3 of this group, and both count towards the 79.
    // Anything that looks a button up by its id alone has to reckon with two matches.
    Group(bar, 6, { { 233, 8 }, { 236, 0 }, { 235, 0 }, { 236, 0 }, { 237, 0 }, { 238, 0 }, { 269, 0 }, { 247, 0 } });
    Group(bar, 7, { { 224, 0 }, { 79, 0 }, { 598, 0 } });
    Group(bar, 8, { { 245, 0 }, { 201, 0 }, { 244, 0 }, { 246, 0 } });
    Group(bar, 9, { { 249, 0 }, { 250, 0 } });
    Group(bar, 10, { { 833, 0 }, { 705, 0 } });
    Group(bar, 11, { { 455, 0 } });
    // Group numbers are not consecutive: 12, 13 and 15 have no buttons in this bar. The numbers
    // are compared as they are, so closing the gaps would make the test fail.
    Group(bar, 14, { { 189, 0 }, { 188, 0 } });
    Group(bar, 16, { { 341, 0 }, { 91, 0 }, { 348, 0 }, { 343, 0 }, { 344, 0 }, { 1001, 0 }, { 345, 0 } });
    Group(bar, 17, { { 97, 8 }, { 162, 0 }, { 163, 0 }, { 164, 0 }, { 165, 0 }, { 166, 0 }, { 167, 0 }, { 168, 0 },
                       { 169, 0 } });
    Group(bar, 18, { { 178, 0 }, { 179, 0 }, { 180, 0 }, { 181, 0 }, { 186, 0 }, { 185, 0 }, { 187, 0 }, { 183, 0 },
                       { 195, 0 }, { 196, 0 } });
    ASSERT_EQ(bar.size(), 79u);
    ExpectBar(editor.GetDefaultBar(0), bar);
}

TEST_F(LvSymbolAppTest, TheStandardAndSnapBars)
{
    std::vector<Tool> standard;
    int group = 0;
    // On this bar every button is a group of its own at position 0, so group runs from 0 to 12 for
    // the 13 buttons.
    for (const auto& [id, style] : std::vector<std::pair<int, uint32_t>>{ { 111, 0 }, { 114, 0 }, { 144, 8 },
             { 145, 0 }, { 146, 0 }, { 118, 0 }, { 3534, 24 }, { 3535, 16 }, { 288, 8 }, { 698, 8 }, { 699, 0 },
             { 321, 0 }, { 3538, 24 } })
        standard.push_back({ id, group++, 0, style });
    ExpectBar(editor.GetStandardBar(), standard);

    std::vector<Tool> snap;
    group = 0;
    for (const auto& [id, style] : std::vector<std::pair<int, uint32_t>>{ { 427, 0 }, { 417, 0 }, { 418, 8 },
             { 468, 0 }, { 420, 0 }, { 419, 0 }, { 421, 0 }, { 423, 0 }, { 422, 0 }, { 424, 8 }, { 425, 0 },
             { 426, 0 }, { 428, 8 }, { 429, 0 } })
        snap.push_back({ id, group++, 0, style });
    // The first 14 buttons used groups 0 to 13, so group is 14 here. The last five share it at
    // positions 0 to 4, which makes 19 in all.
    Group(snap, group, { { 432, 0 }, { 433, 0 }, { 434, 0 }, { 435, 0 }, { 436, 0 } });
    ASSERT_EQ(snap.size(), 19u);
    ExpectBar(editor.GetSnapBar(), snap);
}

TEST_F(LvSymbolAppTest, TheMenuFlagsOf93CommandsAreTheEditors)
{
    // A map makes the later size check meaningful: an id listed twice, or both listed and inside a
    // range, is stored once and the count falls below 93.
    std::map<int, uint32_t> flags;
    auto set = [&](std::initializer_list<int> ids, uint32_t value) {
        for (int id : ids)
            flags[id] = value;
    };
    // Both ends belong to the range, so 1799 to 1804 adds six ids.
    auto range = [&](int first, int last, uint32_t value) {
        for (int id = first; id <= last; ++id)
            flags[id] = value;
    };
    set({ 700, 701, 1771, 1783, 1788, 1790, 1792, 1793, 1808, 1810, 1821, 1828, 1831, 1833, 1842, 1853, 1859, 1864,
            1866, 1870, 1881, 1882, 1895, 1896 },
        12);
    set({ 702, 1789, 1796, 1797 }, 28);
    set({ 1794 }, 13);
    set({ 1764, 1811 }, 5);
    set({ 835, 836, 840, 1763, 1778, 1779, 1781, 1795, 1822 }, 0);
    set({ 1775, 1782, 1784, 1806, 1809, 1812, 1813, 1815, 1816, 1819, 1820, 1840, 1841, 1854, 1865, 1868, 1869, 1871,
            1880, 1883, 1885, 1886, 1890, 1891, 1893, 1894 },
        4);
    range(1799, 1804, 4);
    range(1825, 1827, 4);
    range(1835, 1838, 4);
    range(1845, 1851, 4);
    range(1860, 1862, 4);
    range(1875, 1878, 4);
    ASSERT_EQ(flags.size(), 93u);
    for (const auto& [id, value] : flags) {
        // The optional tells "own flags, value 0" from "not the editor's". Nine ids such as 835
        // have the value 0 and must come back as a filled optional, or GetMenuFlags would have no
        // way to tell them from the framework's ids.
        EXPECT_EQ(LvSymbolApp::OwnMenuFlags(id), std::optional<uint32_t>(value)) << id;
        EXPECT_EQ(editor.GetMenuFlags(id), value) << id;
    }
    // Every other id is the framework's, also the landscape ids between.
    for (int id : { 111, 114, 119, 216, 269, 1772, 1798, 1805, 1900, 0, -1 }) {
        EXPECT_EQ(LvSymbolApp::OwnMenuFlags(id), std::nullopt) << id;
        EXPECT_EQ(editor.GetMenuFlags(id), editor.KtApp::GetMenuFlags(id)) << id;
    }
}

TEST_F(LvSymbolAppTest, TheAcceleratorTableGlyphor)
{
    EXPECT_STREQ(editor.LoadViewAccelerator(), "Glyphor");
    // The table is looked up by the name LoadViewAccelerator returns. The result is empty when it
    // cannot be had, so it is checked before it is dereferenced.
    const std::optional<std::vector<KtAccelerator>> table
        = KtParseAcceleratorTable(editor.AcceleratorResources(), "Glyphor");
    ASSERT_TRUE(table);
    // key, ctrl, shift, alt, id; VK codes: Insert 0x2D, Delete 0x2E,
    // Backspace 8, "/" 0xBF, F1 0x70, numeric-pad plus 0x6B and minus 0x6D.
    const std::vector<KtAccelerator> expected = {
        { 0x2D, false, false, false, 414 }, { 'X', true, false, false, 144 }, { 0x2E, false, true, false, 144 },
        { 'C', true, false, false, 145 }, { 'C', true, true, false, 145 }, { 0x2D, true, false, false, 145 },
        { 'V', true, false, false, 146 }, { 0x2D, false, true, false, 146 }, { 'Y', true, false, false, 298 },
        { 'Z', true, false, false, 299 }, { 0x08, false, false, true, 299 }, { 0xBF, false, true, false, 341 },
        { 'A', true, false, false, 104 }, { 'B', true, false, false, 172 }, { 'D', true, false, false, 318 },
        { 'E', true, false, false, 329 }, { 'F', true, false, false, 171 }, { 'G', true, false, false, 325 },
        { 'I', true, false, false, 321 }, { 'L', true, false, false, 323 }, { 'M', true, false, false, 103 },
        { 'N', true, false, false, 111 }, { 'Q', true, false, false, 351 }, { 'R', true, false, false, 328 },
        { 'S', true, false, false, 114 }, { 0x70, false, false, false, 416 }, { 0x72, false, false, false, 139 },
        { 0x73, false, false, false, 143 }, { 0x75, false, false, false, 408 }, { 0x75, false, true, false, 409 },
        { 0x6B, true, false, false, 335 }, { 0x6D, true, false, false, 336 }, { 0x6B, false, true, false, 337 },
        { 0x6D, false, true, false, 338 },
    };
    EXPECT_EQ(*table, expected);
}

TEST_F(LvSymbolAppTest, TheDocumentsDrawingsAreSymbolDrawings)
{
    const std::unique_ptr<KtDwg> drawing = editor.GetDrawingObject(nullptr, 0);
    // The caller owns the drawing. The cast yields null for a null pointer as well as for another
    // type, so this one check covers both.
    EXPECT_NE(dynamic_cast<LvSymbolDwg*>(drawing.get()), nullptr);
}

TEST_F(LvSymbolAppTest, AFailedValidationEndsTheStartBeforeAnythingElse)
{
    valid = false;
    editor.SetCommandLine("/new");
    EXPECT_FALSE(editor.InitInstance(KtStartInfo()));
    // The whole log is compared, not a filtered part, so any later step that writes a line, such
    // as a hand-over or a posted command, would show up here although "/new" was given.
    EXPECT_EQ(log, (Strings{ "validate" }));
}

// One command line with its expected outcome: actions holds the filtered log lines in order,
// single the value of SingleSymbolStart, and box whether exactly one message box or none appears.
struct StartCase {
    const char* label;
    std::string line;
    Strings actions; // what the start runs and posts, after the framework's start
    bool single;
    bool box;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StartCase. Without it a failure would print the parameter as raw bytes instead of its label.
void PrintTo(const StartCase& c, std::ostream* out)
{
    *out << c.label;
}

class LvSymbolStartTest : public LvSymbolAppTest, public testing::WithParamInterface<StartCase> {};

TEST_P(LvSymbolStartTest, TheCommandLineChoosesTheStartCommand)
{
    const StartCase& c = GetParam();
    editor.SetCommandLine(c.line);
    ASSERT_TRUE(editor.InitInstance(KtStartInfo()));
    EXPECT_EQ(editor.SingleSymbolStart(), c.single);
    Strings actions;
    // Only lines that begin with one of the three heads are kept; rfind with position 0 is a test
    // of the beginning alone. "validate" and the front's lines drop out, so the cases need not
    // repeat them.
    for (const std::string& l : log)
        if (l.rfind("post", 0) == 0 || l.rfind("new-symbol", 0) == 0 || l.rfind("edit", 0) == 0)
            actions.push_back(l);
    EXPECT_EQ(actions, c.actions);
    EXPECT_EQ(m_out.boxes.size(), c.box ? 1u : 0u);
    EXPECT_NE(editor.ClipboardFormat(), 0);
}

// Switches are case-sensitive: "/NEW" and "junk" match none and start the editor with no symbol
// and no message. A known switch with a bad argument also starts it empty but shows a box.
// 2147483648 is one more than the largest 32-bit signed number. "/paste" and "/edit:" make the new
// symbol at once, because what follows needs it, while "/new" only posts its command. The labels
// become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(CommandLines, LvSymbolStartTest,
    testing::Values(StartCase{ "Empty", "", { "post 111 0 -1" }, false, false },
        StartCase{ "New", "/new", { "post 111 0 -1" }, false, false },
        StartCase{ "NewInCapitals", "/NEW", {}, false, false },
        StartCase{ "Paste", "/paste", { "new-symbol", "post 352 0 -1" }, false, false },
        StartCase{ "Edit42", "/edit:42", { "new-symbol", "edit-object 42" }, true, false },
        StartCase{ "Junk", "junk", {}, false, false },
        // The tests' editor has no library files: every "/open:" names none.
        StartCase{ "OpenOfNoLibrary", "/open:3\nTree Oak", {}, false, true },
        StartCase{ "OpenIncomplete", "/open:3", {}, false, true },
        StartCase{ "EditNoNumber", "/edit:abc", {}, false, true },
        StartCase{ "EditTooLarge", "/edit:2147483648", {}, false, true }),
    [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.label); });

TEST_F(LvSymbolAppTest, AFailedNewSymbolEndsTheStart)
{
    for (const char* line : { "/paste", "/edit:42" }) {
        SCOPED_TRACE(line);
        log.clear();
        // A fresh editor for each line, so nothing is left over from the start before. It shares
        // the fixture's log and front, which is why the log is cleared first and the front
        // detached afterwards.
        RecordingEditor second{ log };
        second.SetFront(&front);
        second.SetStartHooks(Hooks());
        second.newSymbol = false;
        second.SetCommandLine(line);
        EXPECT_FALSE(second.InitInstance(KtStartInfo()));
        second.SetFront(nullptr);
        // When the new symbol is refused there is nothing to paste into or to open the object on,
        // so the follow-up step must not run and the start itself answers false.
        EXPECT_TRUE(Lines("edit").empty());
        EXPECT_TRUE(Lines("post 352").empty());
    }
}

TEST_F(LvSymbolAppTest, ABadSwitchIsNamedInTheMessage)
{
    struct Row {
        const char* line;
        const char* text;
    };
    // The first row quotes the bad argument, the second lacks its parts, the third has a library
    // outside the list. The last has a control character in the name; this fixture has no library
    // 3 either, yet the message is about the name, so the name is reported before the library.
    const Row rows[] = {
        { "/edit:abc", "The switch \"/edit:\" needs the number of a catalog object, not \"abc\". The editor starts "
                       "without a symbol." },
        { "/open:", "The switch \"/open:\" needs a library number, a line break and the symbol's name. The editor "
                    "starts without a symbol." },
        { "/open:-1\nX", "The switch \"/open:\" names library -1, which is not one of the symbol libraries. The "
                         "editor starts without a symbol." },
        { "/open:3\nB\x01ench", "The switch \"/open:\" names no symbol a library can hold (a name of 1 to 64 "
                                "characters of text). The editor starts without a symbol." },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        m_out.boxes.clear();
        log.clear();
        RecordingEditor started{ log };
        started.SetFront(&front);
        started.SetStartHooks(Hooks());
        started.SetCommandLine(r.line);
        ASSERT_TRUE(started.InitInstance(KtStartInfo()));
        started.SetFront(nullptr);
        // A bad switch does not end the start: InitInstance still answers true, and command 0
        // means that nothing is to be run afterwards.
        EXPECT_EQ(started.StartCommand(), 0);
        ASSERT_EQ(m_out.boxes.size(), 1u);
        EXPECT_EQ(m_out.boxes[0].text, r.text);
        EXPECT_TRUE(Lines("post").empty());
        EXPECT_TRUE(Lines("new-symbol").empty());
    }
}

// The run's "AlwaysBackup" is false; the user's setting stays as it was.
TEST_F(LvSymbolAppTest, AStartTurnsBackupsOffForThisRunOnly)
{
    KtIni::SetBool(kAlwaysBackup, true, true);
    editor.SetCommandLine("/new");
    ASSERT_TRUE(editor.InitInstance(KtStartInfo()));
    EXPECT_FALSE(KtIni::GetBool(kAlwaysBackup));
    // The restart drops the run's value and reads the files. Had the start written its false
    // instead of only setting it, that false would come back here.
    Restart();
    EXPECT_TRUE(KtIni::GetBool(kAlwaysBackup));
}

TEST_F(LvSymbolAppTest, ASecondStartHandsItsCommandOverAndEnds)
{
    struct Row {
        const char* line;
        const char* answer;
        Strings sent;
    };
    // In "ask ask command 111 0" the first word is the hook's log head and the rest is the line it
    // was given, which itself begins with "ask". A plain new symbol is handed over without
    // waiting, while paste and edit first need the running editor's "1". Lines without a valid
    // command send nothing, and the second start still ends.
    const Row rows[] = {
        { "/new", "1", { "hand-over command 111 0" } },
        { "", "1", { "hand-over command 111 0" } },
        { "/paste", "1", { "ask ask command 111 0", "hand-over command 352 0" } },
        // The running editor's user cancelled its question: nothing more.
        { "/paste", "0", { "ask ask command 111 0" } },
        // The symbol follows the asked new symbol, and only when the
        // running editor started it.
        { "/edit:42", "1", { "ask ask command 111 0", "hand-over edit-symbol 42" } },
        { "/edit:42", "0", { "ask ask command 111 0" } },
        { "/NEW", "1", {} },
        { "/edit:abc", "1", {} },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        log.clear();
        askAnswer = r.answer;
        // Set before InitInstance, which finds the other instance through the front. The expected
        // false is the normal end of a second start here, not an error.
        front.otherInstance = true;
        RecordingEditor second{ log };
        second.SetFront(&front);
        second.SetStartHooks(Hooks());
        second.SetCommandLine(r.line);
        EXPECT_FALSE(second.InitInstance(KtStartInfo()));
        second.SetFront(nullptr);
        Strings sent;
        for (const std::string& l : log)
            if (l.rfind("hand-over", 0) == 0 || l.rfind("ask", 0) == 0)
                sent.push_back(l);
        EXPECT_EQ(sent, r.sent);
        EXPECT_TRUE(Lines("main-frame").empty());
        EXPECT_TRUE(Lines("new-symbol").empty()) << "the second start makes no symbol of its own";
    }
}

// The editor on the standard libraries, made empty in the case's folder:
// "/open:" of a library file opens its symbol, of a phantom list or beyond
// the list nothing, at the first start, at a second one and in the running
// editor alike.
class LvSymbolLibrariesTest : public LvSymbolAppTest {
protected:
    void SetUp() override
    {
        LvSymbolAppTest::SetUp();
        symbols = m_folder + "/Symbols";
        // Takes the usual hooks and replaces only validate, so asking and handing over are still
        // logged. The path is read when the hook runs, through the fixture.
        LvSymbolApp::StartHooks hooks = Hooks();
        hooks.validate = [this] {
            log.push_back("validate");
            // The files must exist before they are validated, and the && stops at the first
            // failure. The call names the fixture's editor, so a test that starts another editor
            // needs a hook that validates for that one.
            return LvApp::MakeEmptyLibraries(symbols) && editor.ValidateLibraries(symbols.c_str(), nullptr);
        };
        editor.SetStartHooks(hooks);
    }
    std::string symbols;
};

TEST_F(LvSymbolLibrariesTest, AnOpenOfALibraryOpensItsSymbolOnANewOne)
{
    editor.SetCommandLine("/open:3\nTree Oak");
    ASSERT_TRUE(editor.InitInstance(KtStartInfo()));
    ASSERT_NE(editor.Librarian(), nullptr);
    // Library 3 has to be inside the list, or the start would refuse it and the checks below would
    // fail for a different reason.
    ASSERT_GT(editor.Librarian()->GetLibraryCount(LvLibrarian::eWithAll), 3);
    EXPECT_EQ(editor.StartCommand(), 112);
    EXPECT_TRUE(editor.SingleSymbolStart());
    Strings actions;
    for (const std::string& l : log)
        if (l.rfind("post", 0) == 0 || l.rfind("new-symbol", 0) == 0 || l.rfind("edit", 0) == 0)
            actions.push_back(l);
    // A new symbol first, then the library's symbol without a question.
    EXPECT_EQ(actions, (Strings{ "new-symbol", "edit 3 -1 Tree Oak" }));
    EXPECT_TRUE(m_out.boxes.empty());
}

TEST_F(LvSymbolLibrariesTest, AnOpenOfAPhantomListOrBeyondTheListIsNamedAndOpensNothing)
{
    // The phantom lists (search, assemblies, favourites) stand in the list
    // with the library files; after them the list ends.
    RecordingEditor lister{ log };
    // This editor is never started; it only reads the list, so the refused numbers come from the
    // libraries themselves and not from fixed positions.
    ASSERT_TRUE(LvApp::MakeEmptyLibraries(symbols) && lister.ValidateLibraries(symbols.c_str(), nullptr));
    const int count = lister.Librarian()->GetLibraryCount(LvLibrarian::eWithAll);
    std::vector<int> refused;
    for (int library = 0; library < count; ++library)
        if (lister.Librarian()->IsPhantomLibrary(library))
            refused.push_back(library);
    ASSERT_FALSE(refused.empty());
    // Valid numbers run from 0 to count - 1, so count is the first one beyond the list. 5000
    // stands for a number far outside it.
    refused.push_back(count);
    refused.push_back(5000);
    for (int library : refused) {
        SCOPED_TRACE(library);
        log.clear();
        m_out.boxes.clear();
        RecordingEditor started{ log };
        started.SetFront(&front);
        LvSymbolApp::StartHooks hooks = Hooks();
        // Captures the editor of this round by reference. That holds because the hook runs inside
        // InitInstance, while the editor is still alive.
        hooks.validate = [&] { return LvApp::MakeEmptyLibraries(symbols) && started.ValidateLibraries(symbols.c_str(), nullptr); };
        started.SetStartHooks(hooks);
        started.SetCommandLine("/open:" + std::to_string(library) + "\nTree Oak");
        ASSERT_TRUE(started.InitInstance(KtStartInfo()));
        started.SetFront(nullptr);
        ASSERT_NE(started.Librarian(), nullptr);
        // Checks again in the started editor's own list that the number is refusable there, since
        // the numbers were gathered from another editor.
        ASSERT_TRUE(library >= started.Librarian()->GetLibraryCount(LvLibrarian::eWithAll)
            || started.Librarian()->IsPhantomLibrary(library));
        EXPECT_EQ(started.StartCommand(), 0);
        EXPECT_FALSE(started.SingleSymbolStart());
        EXPECT_TRUE(Lines("edit").empty());
        EXPECT_TRUE(Lines("new-symbol").empty());
        ASSERT_EQ(m_out.boxes.size(), 1u);
        EXPECT_EQ(m_out.boxes[0].text, "The switch \"/open:\" names library " + std::to_string(library)
            + ", which is not one of the symbol libraries. The editor starts without a symbol.");
    }
}

TEST_F(LvSymbolLibrariesTest, ASecondStartHandsTheLibrarysSymbolOverAfterTheAskedNewSymbol)
{
    for (const char* answer : { "1", "0" }) {
        SCOPED_TRACE(answer);
        log.clear();
        askAnswer = answer;
        front.otherInstance = true;
        RecordingEditor second{ log };
        second.SetFront(&front);
        LvSymbolApp::StartHooks hooks = Hooks();
        hooks.validate = [&] { return LvApp::MakeEmptyLibraries(symbols) && second.ValidateLibraries(symbols.c_str(), nullptr); };
        second.SetStartHooks(hooks);
        second.SetCommandLine("/open:3\nTree Oak");
        EXPECT_FALSE(second.InitInstance(KtStartInfo()));
        second.SetFront(nullptr);
        // Gathers questions and hand-overs in their order. The symbol may follow only after the
        // question, because it is opened on the new symbol that the running editor makes in answer
        // to it. In hexadecimal the name holds no space, so it stays one word of the line.
        Strings sent;
        for (const std::string& l : log)
            if (l.rfind("hand-over", 0) == 0 || l.rfind("ask", 0) == 0)
                sent.push_back(l);
        // "Tree Oak" in hexadecimal.
        if (std::string(answer) == "1")
            EXPECT_EQ(sent, (Strings{ "ask ask command 111 0", "hand-over open-symbol 3 54726565204f616b" }));
        else
            EXPECT_EQ(sent, (Strings{ "ask ask command 111 0" }));
        EXPECT_TRUE(Lines("new-symbol").empty());
        EXPECT_TRUE(Lines("edit").empty());
    }
}

TEST_F(LvSymbolLibrariesTest, TheRunningEditorOpensAHandedSymbolOfItsLibrariesOnly)
{
    // The comma operator makes the libraries first and then yields the path itself, so the pointer
    // passed on belongs to the fixture's string and stays valid.
    ASSERT_TRUE(editor.ValidateLibraries((LvApp::MakeEmptyLibraries(symbols), symbols).c_str(), nullptr));
    // Stands in for the scheduler that TakeRequest is given: the work runs at once, so the log is
    // complete when the call returns.
    auto now = [](std::function<void()> work) { work(); };
    editor.TakeRequest(KtIpcParse(KtIpcOpenSymbolLine(3, "Tree Oak")), now);
    // Opened asking first: the question comes only when the new symbol the
    // second start asked for changed since.
    EXPECT_EQ(log, (Strings{ "edit 3 -1 Tree Oak ask" }));
    log.clear();
    int phantom = -1;
    const int count = editor.Librarian()->GetLibraryCount(LvLibrarian::eWithAll);
    // Stops at the first phantom list found. The check that follows makes sure there was one, as
    // -1 would test a negative number instead.
    for (int library = 0; library < count && phantom < 0; ++library)
        if (editor.Librarian()->IsPhantomLibrary(library))
            phantom = library;
    ASSERT_GE(phantom, 0);
    for (int library : { phantom, count, 5000 })
        editor.TakeRequest(KtIpcParse(KtIpcOpenSymbolLine(library, "Tree Oak")), now);
    EXPECT_TRUE(log.empty());
}

// The running editor hears a second start's requests on its socket: a
// posted new symbol, an asked one answered with NewSymbol's result, and a
// handed-over symbol opened after asking about the current one.
TEST_F(LvSymbolAppTest, TheRunningEditorAnswersAndOpensWhatIsHandedOver)
{
    // The process id keeps test runs that happen side by side from answering each other's
    // requests.
    const std::string program = "GlyphorTest" + std::to_string(::getpid());
    KtIpcServer server(program);
    ASSERT_TRUE(server.IsListening());
    auto now = [](std::function<void()> work) { work(); };
    for (bool started : { true, false }) {
        SCOPED_TRACE(started);
        editor.newSymbol = started;
        log.clear();
        bool asked = false;
        std::string answer;
        // The asking side waits for its answer, so it needs a thread of its own while this one
        // serves the request. The thread writes asked and answer, and they are read only after
        // join.
        std::thread asker([&] { asked = KtIpcAsk(program, KtIpcAskLine(KtIpcCommandLine(111, 0)), answer); });
        int heard = 0;
        // The deadline turns a request that never arrives into a failed check instead of an
        // endless loop. The thread is joined in either case, since destroying a joinable
        // std::thread ends the program.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (heard == 0 && std::chrono::steady_clock::now() < until)
            server.Poll([&](const KtIpcRequest& request) {
                ++heard;
                editor.TakeRequest(request, now);
            });
        asker.join();
        EXPECT_TRUE(asked);
        // This text is the answer a second start acts on: "1" lets it send its paste or symbol,
        // "0" makes it stop.
        EXPECT_EQ(answer, started ? "1" : "0");
        EXPECT_EQ(log, (Strings{ "new-symbol" }));
    }
    log.clear();
    // Six requests but three log lines: command 119, "run2 Macro" and "front" leave nothing in the
    // log. Command 111 is only posted here, whereas the asked form above called NewSymbol
    // directly, because its result was needed for the answer.
    for (const std::string& line : { KtIpcCommandLine(111, 0), KtIpcCommandLine(352, 0), KtIpcEditSymbolLine(42),
             KtIpcCommandLine(119, 0), std::string("run2 Macro"), std::string("front") })
        editor.TakeRequest(KtIpcParse(line), now);
    EXPECT_EQ(log, (Strings{ "post 111 0 -1", "post 352 0 -1", "edit-object 42 ask" }));
    // A library the editor does not have is not opened.
    log.clear();
    editor.TakeRequest(KtIpcParse(KtIpcOpenSymbolLine(3, "Tree Oak")), now);
    EXPECT_TRUE(log.empty());
}

} // namespace
