// The built-in one-shot commands and their shared services.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "core/app/KtAppUserButtons.h"
#include "core/app/tests/KtAppRoadFakes.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/settings/KtRegKeyArray.h"

namespace {

// The fixture runs one simple command at a time against faked surroundings. The fakes append what
// they are asked to do to log, and most tests compare that log whole, so the order of effects and
// the absence of extra ones are checked together. Entries pile up across runs until a test clears
// them.
class KtCmdSimpleTest : public KtAppRoadTest {
protected:
    void run(int id, unsigned code = 0)
    {
        // Each run gets a fresh command object, so whatever carries over between runs lives in
        // road, host, stack or the settings. Nothing is pushed on the stack here; a test that
        // needs an active command pushes it first.
        KtCmd_Simple simple(road);
        simple.Command(id, code, 0);
    }
    // A registered template with its file and type ("" for no type value).
    void addTemplate(const char* name, const char* file, const char* type)
    {
        // The number that Add returns for the name is also the key under which File and Type are
        // stored. A failed ASSERT leaves only this helper, not the calling test.
        KtRegKeyArray templates("Templates\\Custom", 1000);
        const int32_t number = templates.Add(name);
        ASSERT_NE(number, KtRegKeyArray::kNone);
        const std::string key = std::to_string(number);
        ASSERT_EQ(CAD_RegWriteValue(KT_INI_TEXT, 5, "Templates", "Custom", key.c_str(), "File", file), 1);
        // An empty type writes no value at all, which differs from a stored "0"; the Untyped and
        // Zero templates below rely on that.
        if (type[0]) {
            ASSERT_EQ(CAD_RegWriteValue(KT_INI_TEXT, 5, "Templates", "Custom", key.c_str(), "Type", type), 1);
        }
    }
};

// The braces in the table fill each grid state in the order type, three spacings, three angles.
struct GridCase {
    const char* name;
    int id;
    KtGridState before;
    KtGridState after;
};

class KtCmdSimpleGrid : public KtCmdSimpleTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(KtCmdSimpleGrid, ChangesSpacingsAndAngles)
{
    const GridCase& c = GetParam();
    host.grid = c.before;
    run(c.id);
    EXPECT_EQ(host.grid.type, c.after.type);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(host.grid.spacing[i], c.after.spacing[i]) << i;
        EXPECT_DOUBLE_EQ(host.grid.angle[i], c.after.angle[i]) << i;
    }
}

// 54 doubles and 55 halves. The spacings change for types 0, 1 and 4, the angles only for type 1.
// One tiny angle keeps all three: halving 1.5e-6 would give 7.5e-7, so 0.4 and 0.6 stay as well.
// The third-angle case shows that the position and the sign do not matter.
const GridCase kGridCases[] = {
    { "double_rectangular", 54, { 0, { 1, 2, 3 }, { 0.5, 0.5, 0.5 } }, { 0, { 2, 4, 6 }, { 0.5, 0.5, 0.5 } } },
    { "double_angled_doubles_angles", 54, { 1, { 1, 2, 3 }, { 0.1, 0.2, 0.3 } },
        { 1, { 2, 4, 6 }, { 0.2, 0.4, 0.6 } } },
    { "halve_angled_halves_angles", 55, { 1, { 2, 4, 6 }, { 0.2, 0.4, 0.6 } },
        { 1, { 1, 2, 3 }, { 0.1, 0.2, 0.3 } } },
    { "halve_angled_with_tiny_first_angle_keeps_angles", 55, { 1, { 2, 4, 6 }, { 1.5e-6, 0.4, 0.6 } },
        { 1, { 1, 2, 3 }, { 1.5e-6, 0.4, 0.6 } } },
    { "halve_angled_with_tiny_third_angle_keeps_angles", 55, { 1, { 2, 4, 6 }, { 0.2, 0.4, -1e-6 } },
        { 1, { 1, 2, 3 }, { 0.2, 0.4, -1e-6 } } },
    { "halve_type_4_leaves_angles", 55, { 4, { 2, 4, 6 }, { 0.2, 0.4, 0.6 } }, { 4, { 1, 2, 3 }, { 0.2, 0.4, 0.6 } } },
    { "type_outside_0_to_4_is_left", 54, { 7, { 2, 4, 6 }, { 0.2, 0.4, 0.6 } }, { 7, { 2, 4, 6 }, { 0.2, 0.4, 0.6 } } },
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, KtCmdSimpleGrid, ::testing::ValuesIn(kGridCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KtCmdSimpleTest, GridChangesSendTheRefresh)
{
    // With these flags the 328 sent after a grid change reaches the log as a dialog call.
    road.flags[328] = CMF_DIALOG | CMF_NOCANCEL;
    host.grid = { 0, { 1, 1, 1 }, {} };
    run(54);
    EXPECT_EQ(log, (std::vector<std::string>{ "dialog 328 0 0" }));
    log.clear();
    // Without a drawing the command sends no refresh, so the cleared log stays empty.
    host.drawing = false;
    run(55);
    EXPECT_TRUE(log.empty());
}

TEST_F(KtCmdSimpleTest, GridTypeIdsSetTheTypeAndRefresh)
{
    road.flags[328] = CMF_DIALOG | CMF_NOCANCEL;
    run(76);
    EXPECT_EQ(host.grid.type, 2);
    // The tool states of all five type ids, 74 to 78, are updated, not just the chosen one, and
    // the coordinate system follows the grid before the refresh goes out.
    EXPECT_EQ(log, (std::vector<std::string>{ "tool-state 75", "tool-state 74", "tool-state 76", "tool-state 77",
                       "tool-state 78", "command-state 76", "ucs-to-grid", "dialog 328 0 0", "table-change 90" }));
}

TEST_F(KtCmdSimpleTest, MailOnlyForASavedDrawing)
{
    run(133);
    EXPECT_TRUE(log.empty());
    host.saved = true;
    run(133);
    EXPECT_EQ(log, (std::vector<std::string>{ "frame-send 7" }));
}

TEST_F(KtCmdSimpleTest, SelectionCoordinateSystems)
{
    run(254);
    run(346);
    // A refused coordinate system leaves no entry, so four runs give three entries and the last
    // one comes from the repeated 255.
    host.refusesCs = true;
    run(255);
    host.refusesCs = false;
    run(255);
    EXPECT_EQ(log, (std::vector<std::string>{ "selection-cs 0", "selection-cs 2", "selection-cs 1" }));
}

TEST_F(KtCmdSimpleTest, PrintArgumentFollowsShift)
{
    // Shift swaps the two ids: 117 passes its code 3 on without Shift and 0 with it, while 283
    // passes 0 without Shift and 3 with it.
    run(117, 3);
    run(283, 3);
    host.shift = true;
    run(117, 3);
    run(283, 3);
    EXPECT_EQ(log, (std::vector<std::string>{ "simple-action 117 3", "simple-action 283 0", "simple-action 117 0",
                       "simple-action 283 3" }));
}

TEST_F(KtCmdSimpleTest, UndoRedoAndCloseAll)
{
    run(298);
    run(299);
    run(385);
    // With saveAll false the second 385 stops before closing, so close-all appears once.
    host.saveAll = false;
    run(385);
    EXPECT_EQ(log, (std::vector<std::string>{ "clear-selection", "redo", "clear-selection", "undo", "close-all" }));
}

TEST_F(KtCmdSimpleTest, UserMacrosAndPopupsEndTheSimpleCommandFirst)
{
    stack.Push(1282, 0); // the simple command
    // No value: ended, nothing queued.
    run(1282);
    EXPECT_EQ(log, (std::vector<std::string>{ "end 1282 0x0" }));

    char name[256] = {};
    // The macro is stored under the name the command itself reports. The check that follows keeps
    // the test from writing a setting with an empty name.
    road.GetCommandString(1283, 0, name, sizeof name, nullptr, 5);
    ASSERT_NE(name[0], '\0');
    setUserValue("Macro", name, "line 0,0 1,1");
    stack.Push(1283, 0);
    log.clear();
    run(1283);
    EXPECT_EQ(log, (std::vector<std::string>{ "end 1283 0x0", "pending 37 line 0,0 1,1" }));

    road.GetCommandString(1474, 0, name, sizeof name, nullptr, 5);
    ASSERT_NE(name[0], '\0');
    setUserValue("Popup", name, "111;112");
    stack.Push(1474, 0);
    log.clear();
    run(1474);
    EXPECT_EQ(log, (std::vector<std::string>{ "end 1474 0x0", "popup 111;112" }));
}

// What the installed button action received.
std::vector<std::string> g_actions;
// The action is a plain function pointer without a context argument, so the calls are kept in a
// global that each user must clear. Null texts are recorded as empty, since a std::string must not
// be built from a null pointer.
long RecordAction(int kind, const char* action, const char* label)
{
    g_actions.push_back(std::to_string(kind) + " [" + (label ? label : "") + "] " + (action ? action : ""));
    return 0x0FFFFF0F;
}

TEST_F(KtCmdSimpleTest, AUserPopupRunsItsWholeDefinitionThroughTheButtonAction)
{
    char name[256] = {};
    road.GetCommandString(1475, 0, name, sizeof name, nullptr, 5);
    ASSERT_NE(name[0], '\0');
    // Longer than any short text: 100 items.
    std::string definition;
    // Ten items of 16 characters and ninety of 17 make 1690, well past the 1024 checked below.
    for (int i = 0; i < 100; ++i)
        definition += "Item " + std::to_string(i) + "|FileOpen|";
    ASSERT_GT(definition.size(), 1024u);
    setUserValue("Popup", name, definition.c_str());
    g_actions.clear();
    const KtAppUserButtonCalls before = KtAppSetUserButtonCalls({ nullptr, &RecordAction });
    stack.Push(1475, 0);
    log.clear();
    run(1475);
    // The earlier calls are put back before the first ASSERT on the result, because a failed
    // ASSERT returns at once and would leave the recorder installed for later tests.
    KtAppSetUserButtonCalls(before);
    EXPECT_EQ(log, (std::vector<std::string>{ "end 1475 0x0" })) << "the host's menu is not asked";
    ASSERT_EQ(g_actions.size(), 1u);
    EXPECT_EQ(g_actions[0], "2 [" + std::string(name) + "] " + definition);

    // A macro is read whole too.
    road.GetCommandString(1284, 0, name, sizeof name, nullptr, 5);
    // 7 + 2000 + 6 gives 2013 characters, and the line break inside must survive the settings and
    // the queue.
    const std::string macro = "Beep()\n" + std::string(2000, ' ') + "Beep()";
    setUserValue("Macro", name, macro.c_str());
    stack.Push(1284, 0);
    log.clear();
    run(1284);
    EXPECT_EQ(log, (std::vector<std::string>{ "end 1284 0x0", "pending 37 " + macro }));
}

TEST_F(KtCmdSimpleTest, HelpModeAxisAndAutoSelect)
{
    run(403);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "status To specify a topic, choose a command or click on an object", "help-cursor" }));
    EXPECT_TRUE(road.m_helpMode);
    EXPECT_EQ(CAD_HelpModeActive(0), 1);
    // An argument of 1 clears the help state, while 0 above only asks.
    road.m_helpState = 5;
    CAD_HelpModeActive(1);
    EXPECT_EQ(road.m_helpState, 0u);
    // This flag switches help off: the query answers 0 although m_helpMode is still true, and 403
    // no longer turns the mode on. The mode is cleared by hand before that run so that a wrong
    // switch would show.
    road.m_appFlags |= 0x2000u;
    EXPECT_EQ(CAD_HelpModeActive(0), 0);
    road.m_helpMode = false;
    run(403);
    EXPECT_FALSE(road.m_helpMode);
    road.m_appFlags = 0;

    road.m_activeAxis = 0;
    run(1602);
    EXPECT_EQ(road.m_activeAxis, 2);
    run(1600);
    EXPECT_EQ(road.m_activeAxis, 0);

    // The setting is toggled twice, which proves both directions and leaves it as it was found.
    const bool before = KtIni::GetBool(kAutoSelect);
    run(414);
    EXPECT_EQ(KtIni::GetBool(kAutoSelect), !before);
    run(414);
    EXPECT_EQ(KtIni::GetBool(kAutoSelect), before);
}

TEST_F(KtCmdSimpleTest, WebPublishingLoadsOnlyFromAnAbsolutePluginFolder)
{
    // No folder, a relative folder and a folder without the library: nothing
    // is loaded, nothing is run, and the try is not repeated.
    for (const char* folder : { "", "plugins", "/nonexistent-folder" }) {
        // The flag is reset for each folder; left set by the previous round, it would suppress the
        // next try and the folder would go untested.
        road.m_webcastleTried = false;
        road.m_pluginFolder = folder;
        run(617);
        EXPECT_EQ(road.m_webcastle, nullptr) << folder;
        EXPECT_TRUE(road.m_webcastleTried);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(KtCmdSimpleTest, TemplateMacroTexts)
{
    EXPECT_EQ(KtTemplateMacroText("garden.mac"), "@\".\\garden.mac\";");
    EXPECT_EQ(KtTemplateMacroText("C:garden.mac"), "@\"C:garden.mac\";");
    EXPECT_EQ(KtTemplateMacroText("macros\\garden.mac"), "@\"macros\\garden.mac\";");
    // A Linux path with folders is used as it stands, like a Windows one.
    EXPECT_EQ(KtTemplateMacroText("macros/garden.mac"), "@\"macros/garden.mac\";");
    EXPECT_EQ(KtTemplateMacroText("/home/ann/Templates/garden.mac"), "@\"/home/ann/Templates/garden.mac\";");
    // A quote or a line break would end the string: refused.
    EXPECT_EQ(KtTemplateMacroText("a\";run(\"evil"), "");
    EXPECT_EQ(KtTemplateMacroText("a\nb"), "");
}

TEST_F(KtCmdSimpleTest, TemplateRunByType)
{
    KtIni::SetString(kAutoNew, "auto.mac");
    KtIni::SetString(kPathTemplate, "/templates");
    addTemplate("Macro", "make.mac", "1");
    addTemplate("Drawing", "plan.vzd", "2");
    addTemplate("Zero", "zero.vzd", "0");
    addTemplate("Three", "three.vzd", "3");
    addTemplate("Untyped", "untyped.vzd", "");
    addTemplate("Four", "four.vzd", "4");
    addTemplate("Quoted", "x\";evil", "1");

    // Type 1 creates the document first, then queues the macro text, runs the automatic macro and
    // finally marks the document unmodified.
    EXPECT_EQ(CAD_TemplateRun("Macro"), 1);
    EXPECT_EQ(log, (std::vector<std::string>{ "new-doc", "pending 17 @\".\\make.mac\";", "auto-macro 17 22",
                       "not-modified" }));
    // Types 0, 2 and 3 and a missing type all open the file as a template, with the relative name
    // placed under the template folder.
    for (const char* name : { "Drawing", "Zero", "Three", "Untyped" }) {
        SCOPED_TRACE(name);
        log.clear();
        EXPECT_EQ(CAD_TemplateRun(name), 1);
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[0].rfind("open-template /templates/", 0), 0u) << log[0];
    }
    log.clear();
    // An unknown type, a refused macro text, an unregistered name and a 300-character name all
    // fail before any document is created, as the empty log shows.
    EXPECT_EQ(CAD_TemplateRun("Four"), 0);
    EXPECT_EQ(CAD_TemplateRun("Quoted"), 0);
    EXPECT_EQ(CAD_TemplateRun("Nobody"), 0);
    EXPECT_EQ(CAD_TemplateRun(std::string(300, 'n').c_str()), 0);
    EXPECT_TRUE(log.empty());

    host.openTemplate = false;
    EXPECT_EQ(CAD_TemplateRun("Drawing"), 0);
    // The empty name: the default template and the automatic macro.
    log.clear();
    // With no template named there is no macro text to queue and no unmodified mark, only the new
    // document and the automatic macro.
    EXPECT_EQ(CAD_TemplateRun(""), 1);
    EXPECT_EQ(log, (std::vector<std::string>{ "new-doc", "auto-macro 17 22" }));
    host.newDoc = false;
    EXPECT_EQ(CAD_TemplateRun(""), 0);
}

TEST_F(KtCmdSimpleTest, EscapeAbortAsksOnlyWhileEscapeIsDown)
{
    // With Escape up the answer is 0 and no box appears. With it down each call asks again, hence
    // two boxes for the Yes and the No.
    EXPECT_EQ(CAD_CheckEscapeAbort(), 0);
    EXPECT_TRUE(m_out.boxes.empty());
    host.escape = true;
    m_out.answer = PfMessageAnswer::Yes;
    EXPECT_EQ(CAD_CheckEscapeAbort(), 1);
    m_out.answer = PfMessageAnswer::No;
    EXPECT_EQ(CAD_CheckEscapeAbort(), 0);
    ASSERT_EQ(m_out.boxes.size(), 2u);
    EXPECT_EQ(m_out.boxes[0].text, "Do you want to abort this function?");
}

TEST_F(KtCmdSimpleTest, RefreshActivePushesAndEndsASimpleCommand)
{
    stack.Push(600, 0);
    CAD_CmdRefreshActive(77);
    // Command 100 is pushed with the argument 77 and ended at once, so 600 below it is active
    // again afterwards.
    EXPECT_EQ(log, (std::vector<std::string>{ "push-simple 100 77", "end 100 0x0" }));
    EXPECT_EQ(stack.ActiveId(), 600);
}

TEST_F(KtCmdSimpleTest, RecentFilesOpenTheirEntry)
{
    // A second argument of 0 returns 1 without opening anything, even for an empty entry; 1 opens
    // the entry and returns 0 if there is none.
    EXPECT_EQ(CAD_OpenRecentFile(123, 0), 1);
    EXPECT_EQ(CAD_OpenRecentFile(123, 1), 0); // an empty list
    EXPECT_EQ(CAD_OpenRecentFile(131, 1), 0);
    // INT_MIN minus 123 does not fit an int, so an offset taken before the range test would
    // overflow.
    EXPECT_EQ(CAD_OpenRecentFile(INT_MIN, 1), 0);
    EXPECT_TRUE(log.empty());
    // The second entry, 1000 characters of 1495 bytes, opens whole.
    std::string path;
    // Each part has 10 characters in 15 bytes, so 99 parts and the 10-byte file name give 1485 +
    // 10 = 1495 bytes.
    for (int i = 0; i < 99; ++i)
        path += "/gärten-花園";
    path += "/plan2.vzd";
    ASSERT_EQ(path.size(), 1495u);
    KtIni::SetString(kFile2, path.c_str());
    EXPECT_EQ(CAD_OpenRecentFile(124, 1), 1);
    KtIni::SetString(kFile2, "");
    EXPECT_EQ(log, (std::vector<std::string>{ "open " + path }));
}

TEST_F(KtCmdSimpleTest, HelpOpensTheManualUnlessSwitchedOff)
{
    std::snprintf(road.m_helpFile, sizeof road.m_helpFile, "%s", "Vozuruz");
    CAD_HelpShow(0, 1, 0);
    ASSERT_EQ(log.size(), 1u);
    // Finding the text at position 0 is a prefix test: the manual must be opened by an absolute
    // path.
    EXPECT_EQ(log[0].rfind("shell /", 0), 0u) << log[0];
    EXPECT_NE(log[0].find("/Vozuruz.pdf"), std::string::npos) << log[0];
    log.clear();
    road.m_helpMode = true;
    CAD_HelpShow(111, 0, 1); // a pop-up: no help engine here
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(road.m_helpMode);
    // With help switched off the manual stays closed, yet the call still ends help mode.
    road.m_appFlags |= 0x2000u;
    road.m_helpMode = true;
    CAD_HelpShow(0, 1, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(road.m_helpMode);
}

} // namespace
