// The four texts of every command id: the table's texts, the numbered
// families, the user's own texts shown as they are, and the menu texts
// built from the drawing's state; within every buffer size.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <vector>
#include <set>
#include <string>

#include "core/app/KtCommandTable.h"
#include "core/app/KtControlTable.h"
#include "core/app/tests/KtAppCommandTestApp.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

using KtAppStringsTest = KtAppCommandTest;

// The ids whose texts the application builds instead of taking the row's.
bool builtText(int id, int kind)
{
    if (KtCommandTableFamily(id) && KtCommandTableFamily(id)->formatId > 0)
        return true;
    if (id >= kCmdUserButtonFirst && id <= kCmdUserButtonLast)
        return kind == 3;
    if (id >= kCmdRecentSymbolLibraryFirst && id <= kCmdRecentSymbolLibraryLast)
        return kind == 1;
    return (kind == 1 && id == kCmdAboutApp) || (kind == 2 && id == kCmdFileExit)
        || ((kind == 2 || kind == 3) && id == kCmdFileNew);
}

TEST_F(KtAppStringsTest, EveryRowAnswersItsFlagsAndTexts)
{
    KtIni::SetBool(kFileNewWizard, false);
    for (const KtCommandRow& row : KtCommandTableRows()) {
        SCOPED_TRACE(row.id);
        const int id = row.id;
        // Flags: the row's word where it has one (in an application without CAF_ flags).
        if (row.flags != 0) {
            const uint32_t expected = row.expose == KtExposeRule::With3D ? row.flags & ~CMF_EXPOSE : row.flags;
            EXPECT_EQ(app.GetCommandFlags(id), expected);
        }
        EXPECT_EQ(app.GetMenuFlags(id), row.menuFlags);
        EXPECT_EQ(app.GetCommandStyle(id), row.style);
        if (!KtCommandTableFamily(id)) {
            EXPECT_EQ(app.GetHelpContext(id), uint32_t(id));
        }
        for (int kind = 0; kind < 4; ++kind) {
            if (builtText(id, kind))
                continue;
            char buffer[256] = {};
            EXPECT_EQ(app.GetCommandString(id, kind, buffer, sizeof buffer, nullptr, 5), 1) << kind;
            EXPECT_STREQ(buffer, row.texts[kind]) << kind;
        }
    }
}

TEST_F(KtAppStringsTest, FamiliesFormatTheirNumber)
{
    struct Case {
        int id, kind;
        const char* text;
    } cases[] = {
        {1290, 0, "UserCommand9"},
        {1282, 0, "UserCommand1"},
        {1473, 0, "UserCommand192"},
        {1474, 0, "UserPopup1"},
        {1540, 0, "RecentMacro3"},
        {482, 0, "Window3"},
        {530, 0, "Bar1"},
        {520, 3, "Item 9"},
        {594, 3, "Bar 65"},
        {1550, 3, "Recent Macro 13"},
        {1290, 3, "User Command 9"},
        {1500, 3, "User Menu 27"},
        {1290, 2, "User command 9"},
        {485, 2, "Activates this window"},
        {65285, 2, "Activates this window"},
        {600, 2, "Segment Move"},
        {11640, 2, "Execute macro command: 9"},
        {61440, 2, "Changes the size of the window"},
        {61744, 2, "Switches to another program"},
        {61536, 2, "Closes the window"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(c.id, c.kind), c.text) << c.id << " kind " << c.kind;
}

TEST_F(KtAppStringsTest, UserTextsAreShownAsTheyAre)
{
    setUserValue("Message", "UserCommand9", "Draws %s%n the %d plan");
    setUserValue("Tip", "User Command 9", "%n%s%x");
    EXPECT_EQ(text(1290, 2), "Draws %s%n the %d plan");
    EXPECT_EQ(text(1290, 3), "%n%s%x");
    // A long value is cut to the 256 bytes a user text may have.
    setUserValue("Message", "UserCommand10", std::string(65536, 'p'));
    EXPECT_EQ(text(1291, 2), std::string(255, 'p'));
    // Empty values keep the formatted defaults.
    setUserValue("Tip", "User Command 10", "");
    EXPECT_EQ(text(1291, 3), "User Command 10");
}

TEST_F(KtAppStringsTest, RecentMacroPromptsNameTheMacroPlainly)
{
    app.host.recentMacros[1] = "Plan %s%n.mac";
    EXPECT_EQ(text(1538, 2), "Runs recent macro 1: Plan %s%n.mac");
    app.host.recentMacros[2] = std::string(100, 'm');
    EXPECT_EQ(text(1539, 2), "Runs recent macro 2: " + std::string(31, 'm'));
    EXPECT_EQ(text(1540, 2), "Runs recent macro 3: ");
}

TEST_F(KtAppStringsTest, MenuTextsFromTheState)
{
    EXPECT_EQ(text(kCmdUndo, 1), "&Undo\tCtrl-Z");
    EXPECT_EQ(text(kCmdRedo, 1), "&Redo\tCtrl-Y");
    EXPECT_EQ(text(kCmdRepeatDraw, 1), "&Repeat\tF4");
    EXPECT_EQ(text(kCmdRepeatEdit, 1), "Repe&at\tF3");
    app.drawing.undo = "Move %s%n";
    app.drawing.redo = "Erase";
    app.stack.lastDraw = kCmdLineSingle;
    app.stack.lastEdit = 25; // no texts
    EXPECT_EQ(text(kCmdUndo, 1), "&Undo Move %s%n\tCtrl-Z");
    EXPECT_EQ(text(kCmdRedo, 1), "&Redo Erase\tCtrl-Y");
    EXPECT_EQ(text(kCmdRepeatDraw, 1), "&Repeat Line Single\tF4");
    EXPECT_EQ(text(kCmdRepeatEdit, 1), "Repe&at Undefined\tF3");
    app.drawing.drawing = false;
    EXPECT_EQ(text(kCmdUndo, 1), "&Undo\tCtrl-Z");
}

TEST_F(KtAppStringsTest, RecentSymbolLibraries)
{
    EXPECT_EQ(text(301, 1), "&1 ");
    KtIni::SetString(kSymbolLibrary1, "/home/plans/Trees.slb");
    KtIni::SetString(kSymbolLibrary1 + 7, "/home/plans/Pool %s.slb");
    EXPECT_EQ(text(301, 1), "&1 /home/plans/Trees.slb");
    EXPECT_EQ(text(308, 1), "&8 /home/plans/Pool %s.slb");
}

TEST_F(KtAppStringsTest, TheApplicationsNameIsAValue)
{
    app.m_appName = "Vozuruz %n%s";
    EXPECT_EQ(text(kCmdAboutApp, 1), "&About Vozuruz %n%s...");
    EXPECT_EQ(text(kCmdFileExit, 2), "Quits Vozuruz %n%s");
}

TEST_F(KtAppStringsTest, NewDrawingAndPrintByContext)
{
    KtIni::SetBool(kFileNewWizard, true);
    EXPECT_EQ(text(kCmdFileNew, 2), text(kCmdFileNewWizard, 2));
    EXPECT_EQ(text(kCmdFileNew, 3), "New Drawing Wizard");
    EXPECT_EQ(text(kCmdFileNew, 2, 3), "Starts a new drawing");
    KtIni::SetBool(kFileNewWizard, false);
    EXPECT_EQ(text(kCmdFileNew, 2), "Starts a new drawing");
    app.m_printerDevice = "Laser %s";
    EXPECT_EQ(text(kCmdFilePrint, 3, 3), "Print (Laser %s)");
    EXPECT_EQ(text(kCmdFilePrint, 3), "Print");
}

TEST_F(KtAppStringsTest, ControlTipsOfTheSheet)
{
    app.drawing.sheet = "11\" x 8.5\"";
    app.drawing.scale = "1\" = 10'";
    EXPECT_EQ(text(3413, 3), "\nPage Size: 11\" x 8.5\"\nScale: 1\" = 10'");
    EXPECT_EQ(text(3739, 3), "1\" = 10'");
    app.drawing.drawing = false;
    EXPECT_EQ(text(3413, 3), "\nPage Size: \nScale: ");
    EXPECT_EQ(text(3739, 3), "Drawing Scale") << "without a drawing: the control's own tip";
}

// The input steps a command pushes (the zoom's point step among them) and
// every command with a command object name themselves on the status line
// and in messages: no "Command nnn" of an id without a text.
TEST_F(KtAppStringsTest, InputStepsAndCommandsHaveTheirTexts)
{
    struct Row {
        int id;
        const char* name;
        const char* prompt;
        const char* tip;
    } rows[] = {
        {20, "GetDistance", "Enter a distance", "Distance"},
        {21, "GetAngle", "Enter an angle", "Angle"},
        {22, "GetValue", "Enter a value", "Value"},
        {23, "GetPoints", "Enter points", "Points"},
        {24, "GetEntity", "Select an entity", "Entity"},
        {26, "GetArea", "Enter the vertices of an area", "Area"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(text(r.id, 0), r.name) << r.id;
        EXPECT_EQ(text(r.id, 2), r.prompt) << r.id;
        EXPECT_EQ(text(r.id, 3), r.tip) << r.id;
    }
    for (const KtCommandRow& row : KtCommandTableRows()) {
        if (!row.className)
            continue;
        SCOPED_TRACE(row.id);
        for (int kind = 0; kind < 4; ++kind) {
            EXPECT_NE(text(row.id, kind), "") << kind;
            EXPECT_NE(text(row.id, kind), "Command " + std::to_string(row.id)) << kind;
        }
    }
}

// Every control of a bar shows its caption or its tip: each row of the
// control table but the divider has one text, which is both; a control
// has no command name.
TEST_F(KtAppStringsTest, EveryControlOfTheTableHasItsCaptionAndTip)
{
    app.drawing.drawing = false;
    for (int i = 0; i < kKtControlRowCount; ++i) {
        const KtControlRow& row = kKtControlRows[i];
        SCOPED_TRACE(row.id);
        EXPECT_EQ(text(row.id, 0), "");
        if (row.family == KtCtlFamily::Plain) {
            EXPECT_EQ(text(row.id, 1), "") << "the divider is no input";
            EXPECT_EQ(text(row.id, 3), "");
            continue;
        }
        EXPECT_NE(text(row.id, 1), "");
        EXPECT_EQ(text(row.id, 1), row.text);
        // The zoom level and the viewport controls, whose classes come
        // later, say so in their tips.
        const std::set<int> waiting{3538, 3095, 3096, 2443, 2444, 3099, 3624, 3625};
        EXPECT_EQ(text(row.id, 3), waiting.count(row.id) ? std::string(row.text) + " (not built yet)" : std::string(row.text));
    }
    // Typed by hand: the controls the landscape programs' bars add.
    const std::pair<int, const char*> rows[] = {{2361, "Offset Distance"}, {2854, "Open Poly Type"},
        {2385, "Open or Closed Poly"}, {2434, "Wall Offset Method"}, {2435, "Wall Offset Distance"},
        {2348, "Dimension Format"}, {2436, "Wall Width"}, {2335, "Segment Length"}, {2336, "Segment Angle"},
        {2643, "Roof Color"}, {2401, "Symbol Name"}, {2399, "Symbol Origin"}, {2396, "Symbol Rotation"}};
    for (const auto& [id, caption] : rows) {
        EXPECT_EQ(text(id, 1), caption) << id;
        EXPECT_EQ(text(id, 3), caption) << id;
    }
}

TEST_F(KtAppStringsTest, UserButtonTips)
{
    app.host.buttonTips[2] = "Plant %s";
    char buffer[64] = {};
    EXPECT_EQ(app.GetCommandString(962, 3, buffer, sizeof buffer, nullptr, 5), 1);
    EXPECT_STREQ(buffer, "Plant %s");
    EXPECT_EQ(app.GetCommandString(963, 3, buffer, sizeof buffer, nullptr, 5), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(KtAppStringsTest, KindsAndIdsOutsideTheTables)
{
    char buffer[16];
    std::memcpy(buffer, "untouched", 10);
    EXPECT_EQ(app.GetCommandString(kCmdFileNew, 4, buffer, sizeof buffer, nullptr, 5), 1);
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_EQ(app.GetCommandString(kCmdFileNew, -1, buffer, sizeof buffer, nullptr, 5), 0);
    EXPECT_STREQ(buffer, "untouched");
    for (int id : {-1, 0, 70000, INT_MIN, INT_MAX})
        for (int kind = 0; kind < 4; ++kind) {
            SCOPED_TRACE(std::to_string(id) + " kind " + std::to_string(kind));
            std::memset(buffer, 'x', sizeof buffer);
            EXPECT_EQ(app.GetCommandString(id, kind, buffer, sizeof buffer, nullptr, 5), 0);
            EXPECT_LT(std::strlen(buffer), sizeof buffer);
        }
}

TEST_F(KtAppStringsTest, BuffersOfSizeZeroAndOne)
{
    app.drawing.undo = "Move";
    for (int id : {kCmdFileNew, kCmdUndo, 1290, 1538, 482, 11640, 3413, kCmdFilePrint})
        for (int kind = 0; kind < 4; ++kind) {
            SCOPED_TRACE(std::to_string(id) + " kind " + std::to_string(kind));
            char buffer[2] = {'x', 'x'};
            app.GetCommandString(id, kind, buffer, 0, nullptr, 3);
            EXPECT_EQ(buffer[0], 'x');
            app.GetCommandString(id, kind, buffer, 1, nullptr, 3);
            EXPECT_EQ(buffer[0], '\0');
            EXPECT_EQ(buffer[1], 'x');
            app.GetCommandString(id, kind, nullptr, 0, nullptr, 3);
        }
}

TEST_F(KtAppStringsTest, LongTextsAreCutAtACharacter)
{
    app.drawing.undo = "M\xc3\xa9tre"; // "Métre"
    char buffer[9];
    app.GetCommandString(kCmdUndo, 1, buffer, sizeof buffer, nullptr, 5);
    EXPECT_STREQ(buffer, "&Undo M"); // the two bytes of é do not fit
}

// Every id of the drawing core's table that a menu, a tool list or a key of
// the drawing programs names, and the status bar's own commands, has texts
// of its four kinds: the prompt line never reads "Command nnn".
TEST_F(KtAppStringsTest, EveryReachableIdHasItsOwnTexts)
{
    std::set<int> ids = {kCmdHideBar, kCmdBarProperties, kCmdCommand510, kCmdBarListFirst, kCmdCustomize};
    for (int mode = 0; mode <= 16; ++mode) {
        ids.insert(620 + mode);
        ids.insert(1020 + mode);
    }
    const std::string root = VERDIGO_SOURCE_ROOT "/resources/";
    for (const char* program : {"kt2", "vozuruz", "glyphor"}) {
        for (const char* file : {"menus.txt", "toolbars.txt", "accelerators.txt"}) {
            // The drawing core keeps its tool lists in code, not in a file.
            if (std::strcmp(program, "kt2") == 0 && std::strcmp(file, "toolbars.txt") == 0)
                continue;
            std::ifstream in(root + program + "/" + file);
            ASSERT_TRUE(in.is_open()) << program << "/" << file;
            std::string line;
            while (std::getline(in, line)) {
                if (line.empty() || line[0] == '#' || line[0] == '[')
                    continue;
                std::vector<std::string> fields;
                size_t at = 0;
                for (size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
                    fields.push_back(line.substr(at, tab - at));
                fields.push_back(line.substr(at));
                // Menus: level, id; tool lists: id first; keys: table, key, id.
                const size_t column = std::strcmp(file, "menus.txt") == 0 ? 1 : std::strcmp(file, "toolbars.txt") == 0 ? 0 : 2;
                if (fields.size() <= column)
                    continue;
                try {
                    ids.insert(std::stoi(fields[column], nullptr, 0));
                } catch (const std::exception&) {
                }
            }
        }
    }
    std::set<int> rows;
    for (const KtCommandRow& row : KtCommandTableRows())
        if (!KtCommandTableFamily(row.id))
            rows.insert(row.id);
    // Ids the files name (the File and Help menus' popups).
    EXPECT_TRUE(ids.count(110) && ids.count(400));
    for (int id : ids) {
        if (!rows.count(id))
            continue;
        SCOPED_TRACE(id);
        for (int kind = 0; kind < 4; ++kind) {
            const std::string shown = text(id, kind);
            EXPECT_NE(shown, "") << kind;
            EXPECT_EQ(shown.find("Command " + std::to_string(id)), std::string::npos) << kind << ": " << shown;
            EXPECT_NE(shown, "Command" + std::to_string(id)) << kind;
        }
    }
}

} // namespace
