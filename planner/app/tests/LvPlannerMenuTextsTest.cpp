// Every entry of the planner's menus shows its text, as the resource files
// written by hand give it: the planner's command texts for its own ids and
// popups, the drawing core's command table for the rest; never a command
// number or the "Command nnn" of an id without a text. The keys the menus
// show are the planner's too.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/string.h>

#include "core/app/KtCommandTable.h"
#include "core/app/KtControlTable.h"
#include "core/app/KtMenuDefinition.h"
#include "core/edit/CADGET.h"
#include "core/views/CAD_Mnu.h"
#include "core/views/KtFrameRules.h"
#include "core/views/KtMenu.h"
#include "core/views/KtMenuWx.h"
#include "planner/app/LvPlannerApp.h"
#include "planner/app/LvPlannerTables.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// The menu texts of a command file: column menuColumn of each row whose
// first field is a number, the shortcut after "\t" left out as the menu
// bar leaves it out.
std::map<int, std::string> MenuTexts(const std::string& path, size_t menuColumn)
{
    std::map<int, std::string> texts;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0])))
            continue;
        std::vector<std::string> fields;
        size_t at = 0;
        for (size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
            fields.push_back(line.substr(at, tab - at));
        fields.push_back(line.substr(at));
        if (fields.size() <= menuColumn)
            continue;
        std::string text = fields[menuColumn];
        if (const size_t shortcut = text.find("\\t"); shortcut != std::string::npos)
            text.erase(shortcut);
        texts[std::stoi(fields[0])] = text;
    }
    return texts;
}

struct MenuDeleter {
    void operator()(PfMenu* menu) const { CAD_MnuDestroy(menu); }
};

class LvPlannerMenuTextsTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        // The test starts in its source folder.
        core = MenuTexts("../../../resources/kt2/commands.txt", 9);
        own = MenuTexts("../../../resources/vozuruz/commandtexts.txt", 2);
        ASSERT_GT(core.size(), 500u) << "the drawing core's command table is read";
        ASSERT_GT(own.size(), 50u) << "the planner's command texts are read";
    }
    std::string Expected(int id) const
    {
        if (auto at = own.find(id); at != own.end())
            return at->second;
        auto at = core.find(id);
        std::string text = at != core.end() ? at->second : std::string();
        // About names the program.
        if (const size_t name = text.find("%s"); name != std::string::npos)
            text.replace(name, 2, "Verdigo Vozuruz");
        return text;
    }
    // Checks each entry of record and of its popups; the number of entries.
    int CheckEntries(const PfMenu& record, const std::string& where)
    {
        int count = 0;
        for (int i = 0; i < record.GetItemCount(); ++i) {
            const PfMenu::Item& item = *record.ItemAt(i);
            if (item.IsSeparator())
                continue;
            ++count;
            // A popup is named by its id in the definition.
            const int id = item.IsPopup() ? KtMenu::PopupId(item.popup.get()) : item.id;
            const std::string label = KtWxMenuLabel(item.text.c_str(), id).utf8_string();
            const std::string expected = Expected(id);
            SCOPED_TRACE(where + " " + std::to_string(id));
            EXPECT_NE(id, 0);
            EXPECT_FALSE(expected.empty()) << "a hand-written text for every entry";
            EXPECT_EQ(label, expected);
            EXPECT_NE(label, std::to_string(id));
            EXPECT_EQ(label.rfind("Command ", 0), std::string::npos) << label;
            if (item.IsPopup())
                count += CheckEntries(*item.popup, where + ">" + std::to_string(id));
        }
        return count;
    }

    std::map<int, std::string> core, own;
    LvPlannerApp planner;
};

TEST_F(LvPlannerMenuTextsTest, EveryEntryOfTheFullAndTheBaseMenuShowsItsText)
{
    const KtMenuItem* definition = nullptr;
    const int fullLength = planner.GetFullMenu(&definition);
    ASSERT_GT(fullLength, 300);
    const std::unique_ptr<PfMenu, MenuDeleter> full(KtTheMenu().Create(definition, fullLength));
    ASSERT_TRUE(full);
    // 338 entries, the separators among them, in 8 popups of the bar.
    EXPECT_EQ(full->GetItemCount(), 8);
    EXPECT_GT(CheckEntries(*full, "full"), 250);

    const int baseLength = planner.GetBaseMenu(&definition);
    const std::unique_ptr<PfMenu, MenuDeleter> base(KtTheMenu().Create(definition, baseLength));
    ASSERT_TRUE(base);
    EXPECT_EQ(base->GetItemCount(), 3);
    EXPECT_GT(CheckEntries(*base, "base"), 10);
}

// The planner's texts of an id stand over the core's, for the name the
// command-name table knows as for the menu, the prompt and the tip.
TEST_F(LvPlannerMenuTextsTest, ThePlannersTextsOfAnIdStandOverTheCores)
{
    struct Row {
        int id, kind;
        const char* text;
    };
    // From resources/vozuruz/commandtexts.txt: the Inquire popup (a
    // Transform popup in the core's own menus) and the property line.
    for (const Row& row : {Row{340, 0, "MenuInquire"}, Row{340, 1, "&Inquire"}, Row{1868, 0, "PropertyLine"},
             Row{1868, 2, "Draws the property line"}, Row{1868, 3, "Property Line"}}) {
        char buffer[256] = "junk";
        EXPECT_EQ(planner.GetCommandString(row.id, row.kind, buffer, sizeof buffer, nullptr, 5), 1) << row.id;
        EXPECT_STREQ(buffer, row.text) << row.id << " kind " << row.kind;
    }
    // An id the planner leaves to the core keeps the core's text.
    char buffer[256] = {};
    EXPECT_EQ(planner.GetCommandString(110, 1, buffer, sizeof buffer, nullptr, 5), 1);
    EXPECT_STREQ(buffer, "&File");
    // A short buffer holds the start of the text, terminated.
    char small[5] = "junk";
    planner.GetCommandString(1868, 3, small, sizeof small, nullptr, 5);
    EXPECT_STREQ(small, "Prop");
}

// The planner's drawing windows name its table "Vozuruz", which gives no
// keys of its own: they keep the core's, Ctrl+S among them.
TEST_F(LvPlannerMenuTextsTest, TheDrawingWindowsKeepTheCoresKeys)
{
    EXPECT_STREQ(planner.LoadViewAccelerator(), "Vozuruz");
    const std::vector<KtAccelerator> keys =
        KtProgramAcceleratorTable(planner.AcceleratorResources(), planner.LoadViewAccelerator(), "CadView");
    EXPECT_EQ(KtAcceleratorCommand(keys, 'S', true, false, false), 114);
    EXPECT_EQ(KtAcceleratorCommand(keys, 'Z', true, false, false), 299);
}

// Every command the planner runs shows its texts on its buttons, in its
// tips and on the status line: each tool of its bars, each key of its
// tables, each input step a command pushes (the zoom's point step among
// them), each command with a command object and each of the planner's own
// commands. None shows the "Command nnn" of an id without a text.
TEST_F(LvPlannerMenuTextsTest, EveryCommandTheProgramRunsHasItsTexts)
{
    std::set<int> ids{kGetKindDistance, kGetKindAngle, kGetKindScalar, kGetKindPoints, kGetKindEntity, kGetKindArea};
    const LvPlannerToolLists& tools = LvPlannerTools();
    ASSERT_FALSE(tools.bars.empty()) << "the planner's tool lists are read";
    for (const auto& [name, list] : tools.bars)
        for (const LvPlannerTool& tool : list)
            ids.insert(tool.command);
    for (const LvPlannerButton& button : tools.standard)
        ids.insert(button.command);
    // The keys: the third field of each row of the core's tables, which the
    // planner's windows keep, that names an id of the command table.
    std::ifstream keys("../../../resources/kt2/accelerators.txt");
    ASSERT_TRUE(keys) << "the core's keys are read";
    for (std::string line; std::getline(keys, line);) {
        const size_t second = line.find('\t', line.find('\t') + 1);
        if (line.empty() || line[0] == '#' || second == std::string::npos)
            continue;
        const int id = int(std::stol(line.substr(second + 1), nullptr, 0));
        if (KtCommandTableRow(id))
            ids.insert(id);
    }
    for (const KtCommandRow& row : KtCommandTableRows())
        if (row.className)
            ids.insert(row.id);
    for (const LvPlannerCommandRow& row : LvPlannerCommands())
        ids.insert(row.id);
    for (int id : ids) {
        if (id <= 0)
            continue; // a separator of a tool list
        SCOPED_TRACE(id);
        const std::string number = std::to_string(id);
        // A control on a tool bar shows a caption and a tip; it has no
        // command name.
        const int first = KtFindControlRow(id) ? 1 : 0;
        for (int kind = first; kind < 4; ++kind) {
            char text[256] = {};
            planner.GetCommandString(id, kind, text, sizeof text, nullptr, 5);
            EXPECT_STRNE(text, "") << "kind " << kind;
            EXPECT_STRNE(text, ("Command " + number).c_str()) << "kind " << kind;
            EXPECT_STRNE(text, ("Command" + number).c_str()) << "kind " << kind;
        }
    }
    // Typed by hand: the status line's name of the zoom's point step and of
    // the snap and lock buttons.
    const std::pair<int, const char*> tips[] = {{kGetKindPoints, "Points"}, {kGetKindDistance, "Distance"},
        {418, "Snap Endpoint"}, {422, "Snap Intersection"}, {435, "Lock Orthogonal"}, {596, "Auto Scale"}};
    for (const auto& [id, tip] : tips) {
        char text[256] = {};
        planner.GetCommandString(id, 3, text, sizeof text, nullptr, 5);
        EXPECT_STREQ(text, tip) << id;
    }
}

} // namespace
