// The application's command flags, menu flags, styles, help contexts and the
// test whether a command can run now, with its reason.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/app/KtCommandTable.h"
#include "core/app/tests/KtAppCommandTestApp.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/settings/KtRegistry.h"
#include "core/util/KtAppContext.h"
#include "platform/PfSettings.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

using KtAppFlagsTest = KtAppCommandTest;

// Rows pair one id with different application flags so that the bit that moves stands out. It is
// 0x20000: CAF_3D takes it from kCmdTextPoint (0x3000D becomes 0x1000D) and gives it to 1600
// (0x4201 becomes 0x24201), and CAF_NOMACROEDIT takes it from kCmdMacroEdit (0x20601 becomes
// 0x601). kCmdMacroRun keeps it under CAF_NOMACROEDIT, so forbidding macro editing leaves running
// alone.
TEST_F(KtAppFlagsTest, FlagsFollowTheApplicationFlags)
{
    struct Case {
        int id;
        uint32_t appFlags;
        uint32_t expected;
    } cases[] = {
        {kCmdTextPoint, 0, 0x3000D},
        {kCmdTextPoint, CAF_3D, 0x1000D},
        {kCmdTextRectangle, CAF_3D, 0x1000D},
        {1600, 0, 0x4201},
        {1600, CAF_3D, 0x24201},
        {1659, CAF_3D, 0x1430005},
        {kCmdMacroEdit, 0, 0x20601},
        {kCmdMacroEdit, CAF_NOMACROEDIT, 0x601},
        {kCmdMacroRun, 0, 0x24201},
        {kCmdMacroRun, CAF_NOMACRORUN, 0x4201},
        {kCmdMacroRun, CAF_NOMACROEDIT | CAF_3D, 0x24201},
        {38, CAF_3D, 0x705},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " with " + std::to_string(c.appFlags));
        // One application object answers all the rows, so a flag word kept from an earlier row
        // would be caught: 1600 is asked with 0 first and with CAF_3D next.
        app.m_appFlags = c.appFlags;
        EXPECT_EQ(app.GetCommandFlags(c.id), c.expected);
    }
}

// Neighbours in number need not share their flags: 490 answers 0x201, while 480 and 496 answer
// 0x1. Ids outside the tables must give 0, whatever int comes in, including negative ids and both
// ends of the range.
TEST_F(KtAppFlagsTest, FamiliesAndIdsOutsideTheTables)
{
    struct Case {
        int id;
        uint32_t flags;
    } cases[] = {{1550, 0x201}, {1538, 0x201}, {1568, 0x201}, {490, 0x201}, {480, 0x1}, {496, 0x1},
        {1890, 0}, {0, 0}, {-1, 0}, {70000, 0}, {INT_MIN, 0}, {INT_MAX, 0}, {25, 0}, {1281, 0}, {970, 0},
        {61440, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(app.GetCommandFlags(c.id), c.flags);
        EXPECT_EQ(app.GetCommandStyle(c.id), 0u);
    }
    for (int id : {0, -1, 70000, INT_MIN, 1893, 19})
        EXPECT_EQ(app.GetMenuFlags(id), 0u) << id;
}

// The number in a value's name counts from the first id of its family. 1282 asks for UserCommand1,
// so 1300 asks for UserCommand19 (1300 - 1282 + 1). Popups start at 1474, so 1500 asks for
// UserPopup27 (1500 - 1474 + 1).
TEST_F(KtAppFlagsTest, UserCommandsAndPopupsExistWhenTheirValueDoes)
{
    // Missing: listed but not existing.
    EXPECT_EQ(app.GetCommandFlags(1300), CMF_EXPOSE);
    EXPECT_EQ(app.GetCommandFlags(1500), CMF_EXPOSE);
    setUserValue("Macro", "UserCommand19", "Draw Line");
    // The right number below the Popup key is not enough: 1500 looks for UserPopup27, so this
    // value must leave it at CMF_EXPOSE.
    setUserValue("Popup", "UserCommand27", "the same name below the other key");
    EXPECT_EQ(app.GetCommandFlags(1300), 0x24201u);
    EXPECT_EQ(app.GetCommandFlags(1500), CMF_EXPOSE);
    setUserValue("Popup", "UserPopup27", "&Plants");
    EXPECT_EQ(app.GetCommandFlags(1500), 0x24201u);
    // An empty value counts as a missing one. The part with the second process below relies on
    // 1300 being back in this state.
    setUserValue("Macro", "UserCommand19", "");
    EXPECT_EQ(app.GetCommandFlags(1300), CMF_EXPOSE);

    // Values that look like formats, and a huge one, only count as present.
    setUserValue("Macro", "UserCommand1", "%s%n%s%n");
    setUserValue("Macro", "UserCommand2", std::string(65536, 'm'));
    EXPECT_EQ(app.GetCommandFlags(1282), 0x24201u);
    EXPECT_EQ(app.GetCommandFlags(1283), 0x24201u);
    // A value that starts with a character of several bytes is not empty.
    setUserValue("Macro", "UserCommand3", "\xf0\x9f\x8c\xb3 Tree");
    setUserValue("Macro", "UserCommand4", "\xc3\xa9");
    EXPECT_EQ(app.GetCommandFlags(1284), 0x24201u);
    EXPECT_EQ(app.GetCommandFlags(1285), 0x24201u);

    // What another program writes into the settings is seen at the next
    // question, though the answers are kept between changes.
    EXPECT_EQ(app.GetCommandFlags(1300), CMF_EXPOSE);
    // A second process does the writing, so the change cannot pass through this process's own
    // settings object, where the write itself could refresh the kept answers.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PfSettings other(KtAppSettings().UserFolder(), KtAppSettings().MachineFolder());
        // The child ends through _exit, because going on would run the rest of the test and the
        // fixture's clean-up a second time in the copy. Its exit code carries the result of the
        // write, since a failed expectation in the child would not reach the parent's test.
        const bool written = other.SetString(KtAppProgramKey() + "\\Commands\\Macro", "UserCommand19", "Draw Arc");
        ::_exit(written ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that crashed or could not write ends the test here. Otherwise the loop below would
    // wait its full time and the failure would look like a change that was not noticed.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // It shows a moment after it was written.
    uint32_t flags = 0;
    // At most 5000 rounds with a pause of at least 1 ms each, so about five seconds before giving
    // up. The loop stops at the first right answer, and flags lives outside it so that the last
    // answer can be reported.
    for (int i = 0; i < 5000 && (flags = app.GetCommandFlags(1300)) != 0x24201u; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(flags, 0x24201u);
}

// An application whose command strings have no name for its user commands.
class KtNamelessApp : public KtCommandTestApp {
public:
    int GetCommandString(int id, int kind, char* buffer, unsigned size, PfInstance module, int context) override
    {
        // Only kind 0 is emptied, and only from the first user command to the last user popup;
        // other questions go to KtApp. The buffer may be null or of size 0, so it is tested before
        // the terminating zero is written.
        if (kind == 0 && id >= kCmdUserCommandFirst && id <= kCmdUserPopupLast) {
            if (buffer && size)
                buffer[0] = '\0';
            return 0;
        }
        return KtApp::GetCommandString(id, kind, buffer, size, module, context);
    }
};

TEST_F(KtAppFlagsTest, AUserCommandWithoutANameIsUnknown)
{
    // The value is there, so a missing value cannot explain the 0 for 1300. 1500 has no value, yet
    // it gives 0 as well and not CMF_EXPOSE: without a name an id is not even listed.
    setUserValue("Macro", "UserCommand19", "Draw Line");
    KtNamelessApp nameless;
    EXPECT_EQ(nameless.GetCommandFlags(1300), 0u);
    EXPECT_EQ(nameless.GetCommandFlags(1500), 0u);
}

TEST_F(KtAppFlagsTest, HelpContexts)
{
    // Whole ranges share one context: 1282 and 1473 both give 496, and 1474 starts the next at
    // 497. Some ids 10000 apart agree (51440 and 61440 give 500), but not all do: 51552 gives
    // itself while 61552 gives 507. An id without an entry is its own context.
    struct Case {
        int id;
        uint32_t help;
    } cases[] = {{1538, 498}, {1568, 498}, {480, 480}, {495, 480}, {1282, 496}, {1473, 496}, {1474, 497},
        {1537, 497}, {530, 530}, {594, 530}, {961, 961}, {992, 961}, {512, 512}, {528, 512}, {301, 301},
        {51440, 500}, {51456, 501}, {51472, 502}, {51488, 503}, {51504, 504}, {51520, 51520}, {51536, 506},
        {51552, 51552}, {51728, 505}, {51744, 51744}, {61440, 500}, {61536, 506}, {61552, 507}, {61568, 508},
        {61728, 505}, {61744, 509}, {61504, 504}, {61520, 61520}, {61584, 61584},
        {111, 111}, {0, 0}, {70000, 70000}};
    for (const Case& c : cases)
        EXPECT_EQ(app.GetHelpContext(c.id), c.help) << c.id;
    // Ids without an entry come back with their bits unchanged, so -1 becomes 0xFFFFFFFF in the
    // unsigned result.
    EXPECT_EQ(app.GetHelpContext(-1), uint32_t(-1));
    EXPECT_EQ(app.GetHelpContext(INT_MIN), uint32_t(INT_MIN));
    EXPECT_EQ(app.GetHelpContext(INT_MAX), uint32_t(INT_MAX));
}

TEST_F(KtAppFlagsTest, HelpFileIsInTheProgramFolder)
{
    std::strcpy(app.m_helpFile, "Vozuruz.chm");
    char path[512];
    EXPECT_EQ(app.GetCommandHelpFile(0, path, sizeof path), 1);
    EXPECT_EQ(std::string(path), KtRegistry::ProgramFolder() + "/Vozuruz.chm_1");
    // The planner's flag is what drops the "_1" after the file name; the name in m_helpFile stays
    // the same for both calls.
    app.m_appFlags2 = kAppFlags2Planner;
    EXPECT_EQ(app.GetCommandHelpFile(0, path, sizeof path), 1);
    EXPECT_EQ(std::string(path), KtRegistry::ProgramFolder() + "/Vozuruz.chm");
    // Room for the folder and no more: the path ends in '?'.
    std::vector<char> tight(KtRegistry::ProgramFolder().size() + 3);
    // The three bytes beyond the folder's length hold the slash, the '?' and the terminating zero.
    // The call still returns 1, so its result does not tell a cut path from a whole one.
    EXPECT_EQ(app.GetCommandHelpFile(0, tight.data(), unsigned(tight.size())), 1);
    EXPECT_EQ(std::string(tight.data()), KtRegistry::ProgramFolder() + "/?");
    // One box in all: the two calls with enough room must not have shown any.
    EXPECT_EQ(m_out.boxes.size(), 1u); // message 8702
}

TEST_F(KtAppFlagsTest, OnlyTheBuiltInButtonsHavePicturesAndOnlyAtTheirSizes)
{
    // 90001 has no button; 1 and 4 are no size code of the images.
    for (int size : {0, 1, 2, 3, 4, 5})
        EXPECT_EQ(app.GetButtonBitmap(90001, size), nullptr) << size;
    for (int size : {1, 4, 6, -1})
        EXPECT_EQ(app.GetButtonBitmap(kCmdLineSingle, size), nullptr) << size;
    for (int size : {0, 2, 3, 5})
        EXPECT_NE(app.GetButtonBitmap(kCmdLineSingle, size), nullptr) << size;
}

// ---- IsCommandDisabled ---------------------------------------------------------------

struct Disabled {
    int result;
    std::string reason;
    // Result and reason are compared together, so one EXPECT_EQ on a Disabled checks both.
    bool operator==(const Disabled&) const = default;
};
// GoogleTest prints a failed Disabled through this operator. It has to stay in the namespace of
// Disabled, or the lookup by argument type will not find it.
std::ostream& operator<<(std::ostream& os, const Disabled& d)
{
    return os << d.result << " \"" << d.reason << "\"";
}

class KtAppDisabledTest : public KtAppCommandTest {
protected:
    // The default context 5 is one in which a running macro blocks commands; RunningMacros passes
    // 4 to see that test left out. The reason is read after the call, since the call sets it.
    Disabled ask(int id, int context = 5)
    {
        const int result = app.IsCommandDisabled(id, context);
        return {result, reason()};
    }
};

const std::string kNothingSelected = "there is nothing selected.";
const std::string kNoData = "there is no drawing data.";
// Two causes share this text: a command that is not built and one with MNF_DISABLEDBYAPP. The
// texts are compared letter by letter, and this one has no full stop at its end.
const std::string kNotBuilt = "it is disabled for the current application";

TEST_F(KtAppDisabledTest, WithoutSourcesAsForNoDrawing)
{
    // Install is not called, so this application has no sources to ask about a drawing, a view or
    // the Clipboard. Commands that need one of them must be refused, not crash, and one that needs
    // nothing stays enabled.
    KtCommandTestApp bare;
    EXPECT_EQ(bare.IsCommandDisabled(kCmdTextPoint, 5), 1); // needs a drawing
    EXPECT_STREQ(bare.m_reason, kNoData.c_str());
    EXPECT_EQ(bare.IsCommandDisabled(30, 5), 0); // needs nothing
    EXPECT_STREQ(bare.m_reason, "");
    EXPECT_EQ(bare.IsCommandDisabled(146, 5), 1); // paste: drawing and Clipboard
    EXPECT_EQ(bare.IsCommandDisabled(kCmdUndo, 5), 1);
}

TEST_F(KtAppDisabledTest, DocumentTests)
{
    app.drawing.drawing = false;
    EXPECT_EQ(ask(kCmdTextPoint), (Disabled{1, kNoData}));
    app.drawing.drawing = true;
    // A drawing that is there but has no frame gets a reason of its own, different from the one
    // for no drawing at all.
    app.drawing.frame = false;
    EXPECT_EQ(ask(kCmdTextPoint), (Disabled{1, "there is no visible active drawing."}));
    app.drawing.frame = true;
    EXPECT_EQ(ask(kCmdTextPoint), (Disabled{0, ""}));
}

TEST_F(KtAppDisabledTest, TheLastFailingTestGivesTheReason)
{
    // Id 287 needs a selection and drawing data; the empty drawing's reason is the later one.
    app.drawing.empty = true;
    // Both requirements fail here, and the later test overwrites the reason of the earlier one.
    // Changing the order of the tests would therefore change the text the user gets.
    EXPECT_EQ(ask(287), (Disabled{1, kNoData}));
    app.drawing.empty = false;
    EXPECT_EQ(ask(287), (Disabled{1, kNothingSelected}));
    app.drawing.selected = 1;
    EXPECT_EQ(ask(287), (Disabled{0, ""}));
}

TEST_F(KtAppDisabledTest, SelectionCountsStopAtOnce)
{
    // Ordinary tests go on after a failure and let a later reason win. A wrong selection count
    // ends the check instead, so the running macro must not replace the reasons expected below.
    app.host.macroRunning = true; // a later test that would fail too
    app.drawing.selected = 2;
    EXPECT_EQ(ask(kCmdOleObject), (Disabled{1, "only one entity is allowed in the selection set."}));
    app.drawing.selected = 0;
    EXPECT_EQ(ask(kCmdOleObject), (Disabled{1, kNothingSelected}));
    app.drawing.selected = 1;
    EXPECT_EQ(ask(759), (Disabled{1, "more than one entity must be in the selection set."}));
    app.drawing.selected = 0;
    EXPECT_EQ(ask(759), (Disabled{1, kNothingSelected}));
    app.drawing.selected = 2;
    // With a right count the check goes on to the macro test, so the macro has to stop before 759
    // can come out enabled.
    app.host.macroRunning = false;
    EXPECT_EQ(ask(759), (Disabled{0, ""}));
}

TEST_F(KtAppDisabledTest, SelectionAndMarquee)
{
    EXPECT_EQ(ask(131), (Disabled{1, "there is no marquee defined."})); // marquee alone
    app.drawing.marquee = true;
    EXPECT_EQ(ask(131), (Disabled{0, ""}));
}

TEST_F(KtAppDisabledTest, RequirementsOfTheDrawingAndItsViews)
{
    // Each row's set function meets just the one requirement its id lacks, so the same id goes
    // from 1 to 0 by that single change. The lambdas capture nothing, which lets them convert to
    // plain function pointers. 372 and 366 give the same reason but look at different things,
    // tableField and anyField.
    struct Case {
        const char* name;
        int id;
        void (*set)(KtCommandTestApp&);
        std::string reason; // with the requirement missing; the set-up meets it
    } cases[] = {
        {"3D window", 1666, [](KtCommandTestApp& a) { a.view.windowFlags = 2; }, "a 3D document window must be active."},
        {"2D window", 133, [](KtCommandTestApp& a) { a.view.windowFlags = 4; }, "a 2D document window must be active."},
        {"Clipboard", 146, [](KtCommandTestApp& a) { a.host.clipboard = true; }, "there is no Clipboard data."},
        {"saved view", 331, [](KtCommandTestApp& a) { a.drawing.savedView = true; }, "there are no views saved."},
        {"symbol", 350, [](KtCommandTestApp& a) { a.drawing.symbol = true; }, "there are no symbol definitions."},
        {"field table", 372, [](KtCommandTestApp& a) { a.drawing.tableField = true; }, "there are no database fields defined."},
        {"any field", 366, [](KtCommandTestApp& a) { a.drawing.anyField = true; }, "there are no database fields defined."},
        {"entity kind", 155, [](KtCommandTestApp& a) { a.drawing.suits = true; }, "wrong type of entity selected."},
        {"not embedded", 381, [](KtCommandTestApp& a) { a.drawing.embedded = false; }, "this is an embedded document."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new application for each row keeps what one row sets from helping the next.
        KtCommandTestApp fresh;
        fresh.Install();
        // One selected entity keeps the need for a selection from being the cause of a refusal.
        // Window flags of 0 mean neither a 3D nor a 2D window, and embedded starts as true because
        // that is the failing state for 381.
        fresh.drawing.selected = 1;
        fresh.view.windowFlags = 0;
        fresh.drawing.embedded = true;
        EXPECT_EQ(fresh.IsCommandDisabled(c.id, 5), 1);
        EXPECT_EQ(std::string(fresh.m_reason), c.reason);
        c.set(fresh);
        EXPECT_EQ(fresh.IsCommandDisabled(c.id, 5), 0);
    }
}

TEST_F(KtAppDisabledTest, WithoutAViewThe3DAnd2DTestsFail)
{
    // No view counts as neither kind of window, so the two opposite requirements fail together.
    app.view.view = false;
    EXPECT_EQ(ask(1666).result, 1);
    EXPECT_EQ(ask(133).result, 1);
}

TEST_F(KtAppDisabledTest, RunningMacros)
{
    app.host.macroRunning = true;
    EXPECT_EQ(ask(kCmdTextPoint), (Disabled{1, "there is a macro running."}));
    // The macro is still running here; the context 4 alone lets the command through.
    EXPECT_EQ(ask(kCmdTextPoint, 4), (Disabled{0, ""}));
    EXPECT_EQ(ask(kCmdFileNew), (Disabled{0, ""})); // MNF_ENABLEINMACRO
    // CAF_NOMACRORUN switches the macro test off, even though the host still reports a running
    // macro.
    app.m_appFlags = CAF_NOMACRORUN;
    EXPECT_EQ(ask(kCmdTextPoint), (Disabled{0, ""}));
}

TEST_F(KtAppDisabledTest, SetUpBlocksOneCommand)
{
    // The variable flags stay at 0x20 for both questions, so the change of the active command from
    // 23 to 24 is what frees 422.
    app.drawing.variableFlags = 0x20;
    app.stack.active = 23;
    const Disabled d = ask(422);
    EXPECT_EQ(d.result, 1);
    EXPECT_EQ(d.reason, "you are in the middle of Snap Intersection.");
    app.stack.active = 24;
    EXPECT_EQ(ask(422), (Disabled{0, ""}));
}

TEST_F(KtAppDisabledTest, SnapChangesWaitForTheActiveCommand)
{
    app.stack.activeFlags = CMF_NOUSERSNAPCHANGE;
    // The command is refused with an empty reason. Whoever asks must go by the result, as an empty
    // reason does not mean that the command is enabled.
    EXPECT_EQ(ask(417), (Disabled{1, ""}));
    app.stack.activeFlags = 0;
    EXPECT_EQ(ask(417), (Disabled{0, ""}));
}

// The steps build on each other: the entity selected for the hyperlink stays selected, so
// kCmdOleObject passes its count test and reaches the test of the entity's type.
TEST_F(KtAppDisabledTest, IdsWithATestOfTheirOwn)
{
    EXPECT_EQ(ask(kCmdRedo), (Disabled{1, "there is no Redo available."}));
    EXPECT_EQ(ask(kCmdUndo), (Disabled{1, "there is no Undo available."}));
    // Undo and redo count as available once the drawing gives a name for the step.
    app.drawing.undo = "Move";
    app.drawing.redo = "Erase";
    EXPECT_EQ(ask(kCmdRedo), (Disabled{0, ""}));
    EXPECT_EQ(ask(kCmdUndo), (Disabled{0, ""}));

    // Without a selection the answer is already 1, and the missing hyperlink becomes the reason
    // once an entity is selected.
    EXPECT_EQ(ask(kCmdHyperlinkOpen).result, 1); // needs a selection first
    app.drawing.selected = 1;
    EXPECT_EQ(ask(kCmdHyperlinkOpen), (Disabled{1, "there is no Hyperlink defined"}));
    app.drawing.hyperlink = true;
    EXPECT_EQ(ask(kCmdHyperlinkOpen), (Disabled{0, ""}));

    EXPECT_EQ(ask(kCmdOleObject), (Disabled{1, "there is no OLE object selected"}));
    // Type 15 is the one this test takes for an OLE object; the count of one is met already.
    app.drawing.selectedType = 15;
    EXPECT_EQ(ask(kCmdOleObject), (Disabled{0, ""}));

    EXPECT_EQ(ask(kCmdEditLinks), (Disabled{1, "there are no Links defined"}));
    app.view.link = true;
    EXPECT_EQ(ask(kCmdEditLinks), (Disabled{0, ""}));
}

// kCmdRepeatEdit answers for the last editing command: 171 needs a selection, so its reason comes
// through unchanged. With no such command the answer is 1 with an empty reason.
TEST_F(KtAppDisabledTest, RepeatEditFollowsTheLastEditingCommand)
{
    app.drawing.selected = 0;
    EXPECT_EQ(ask(kCmdRepeatEdit), (Disabled{1, ""}));
    app.stack.lastEdit = 171; // needs a selection
    EXPECT_EQ(ask(kCmdRepeatEdit), (Disabled{1, kNothingSelected}));
    app.drawing.selected = 1;
    EXPECT_EQ(ask(kCmdRepeatEdit), (Disabled{0, ""}));
    // If the last editing command were kCmdRepeatEdit itself, passing the question on would never
    // end, so this case must be refused directly.
    app.stack.lastEdit = kCmdRepeatEdit; // never asks itself again
    EXPECT_EQ(ask(kCmdRepeatEdit).result, 1);
}

TEST_F(KtAppDisabledTest, TitleBlockNeedsItsLibrary)
{
    const std::string folder = m_folder + "/wizard";
    std::filesystem::create_directories(folder);
    // The wizard path points into the test's own folder, which starts out empty, so the first
    // question finds no library at all.
    KtIni::SetString(kPathWizard, folder.c_str());
    EXPECT_EQ(ask(kCmdTitleBlock), (Disabled{1, ""}));
    app.host.titleBlockFile = "blocks.slb";
    PfTestWriteFile(folder + "/blocks.slb", "library");
    EXPECT_EQ(ask(kCmdTitleBlock), (Disabled{0, ""}));
    app.host.titleBlockFile = "missing.slb";
    EXPECT_EQ(ask(kCmdTitleBlock).result, 1);
    // A name reaching out of the folder counts as none.
    PfTestWriteFile(m_folder + "/outside.slb", "library");
    app.host.titleBlockFile = "../outside.slb";
    EXPECT_EQ(ask(kCmdTitleBlock).result, 1);
    PfTestWriteFile(folder + "/ttlblock.SLB", "library");
    // The host still names the refused "../outside.slb", so what enables the command is
    // ttlblock.SLB: a library of that name in the folder serves when the host's name counts as
    // none.
    EXPECT_EQ(ask(kCmdTitleBlock), (Disabled{0, ""}));
}

TEST_F(KtAppDisabledTest, CommandsNotBuiltAreRefused)
{
    // With allBuilt off, the registered classes and actions decide whether a command counts as
    // built.
    app.allBuilt = false;
    // An interactive command whose class no folder registered, one without a
    // class at all, and a one-shot command without its action.
    for (int id : {kCmdTransformTranslate, 1620, kCmdFileOpen}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ask(id), (Disabled{1, kNotBuilt}));
    }
    // A factory that returns null is enough, because the question is whether a class is
    // registered; the test never needs a command object.
    KtRegisterCommandClass("KtCmd_TransformTranslate", [] { return static_cast<KtCmd*>(nullptr); });
    KtRegisterCommandAction(kCmdFileOpen);
    // The selection leaves the registration as what decides the two answers below.
    app.drawing.selected = 1;
    EXPECT_EQ(ask(kCmdTransformTranslate), (Disabled{0, ""}));
    EXPECT_EQ(ask(kCmdFileOpen), (Disabled{0, ""}));
    // The registrations are made through free functions and not on app, so they are taken back
    // here to keep them from reaching later tests. A null factory removes the class, as the next
    // question shows.
    KtRegisterCommandClass("KtCmd_TransformTranslate", nullptr);
    KtRegisterCommandAction(kCmdFileOpen, false);
    EXPECT_EQ(ask(kCmdTransformTranslate).result, 1);
    // Ids of other kinds and unknown ids are not refused for that.
    EXPECT_EQ(ask(30), (Disabled{0, ""}));
}

// An application that disables one of its own ids.
class KtOwnMenuApp : public KtCommandTestApp {
public:
    uint32_t GetMenuFlags(int id) override { return id == 20000 ? MNF_DISABLEDBYAPP : KtApp::GetMenuFlags(id); }
};

// An application with ids that need a selection (or a marquee, or either)
// and a count of selected entities.
class KtCountingApp : public KtCommandTestApp {
public:
    uint32_t GetMenuFlags(int id) override
    {
        // The ids combine a need with a count: 20001 a selection of exactly one, 20002 a marquee
        // with more than one entity, 20003 both needs with a count of one. They show that the
        // count is tested after a single need is met.
        switch (id) {
        case 20001: return MNF_REQUIRESSELECTION | MNF_REQUIRESONEINSELECTION;
        case 20002: return MNF_REQUIRESMARQUEE | MNF_REQUIRESMANYINSELECTION;
        case 20003: return MNF_REQUIRESSELECTION | MNF_REQUIRESMARQUEE | MNF_REQUIRESONEINSELECTION;
        default: return KtApp::GetMenuFlags(id);
        }
    }
};

TEST_F(KtAppDisabledTest, CountsAreTestedOnceTheSelectionOrMarqueeIsThere)
{
    KtCountingApp counting;
    counting.Install();
    counting.drawing.selected = 2;
    counting.drawing.marquee = true;
    EXPECT_EQ(counting.IsCommandDisabled(20001, 5), 1);
    EXPECT_STREQ(counting.m_reason, "only one entity is allowed in the selection set.");
    counting.drawing.selected = 1;
    EXPECT_EQ(counting.IsCommandDisabled(20001, 5), 0);
    EXPECT_EQ(counting.IsCommandDisabled(20002, 5), 1);
    EXPECT_STREQ(counting.m_reason, "more than one entity must be in the selection set.");
    // One entity is still too few for 20002, but the missing marquee now gives the reason: the
    // count is not reached until the marquee is there.
    counting.drawing.marquee = false;
    EXPECT_EQ(counting.IsCommandDisabled(20002, 5), 1);
    EXPECT_STREQ(counting.m_reason, "there is no marquee defined.");
    // With both bits the counts are not tested.
    counting.drawing.selected = 3;
    EXPECT_EQ(counting.IsCommandDisabled(20003, 5), 0);
}

TEST_F(KtAppDisabledTest, DisabledByTheApplication)
{
    // Install is not called here either, so the flag MNF_DISABLEDBYAPP refuses 20000 without any
    // drawing or view being asked.
    KtOwnMenuApp own;
    EXPECT_EQ(own.IsCommandDisabled(20000, 5), 1);
    EXPECT_STREQ(own.m_reason, kNotBuilt.c_str());
}

TEST_F(KtAppDisabledTest, BadIdsAreEnabledWithoutReason)
{
    for (int id : {-1, 0, 70000, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(id);
        // Old text is put in on purpose: even an id that is not looked up any further must have
        // the reason cleared, or the text of an earlier question would be shown for it.
        std::strcpy(app.m_reason, "left over");
        EXPECT_EQ(ask(id), (Disabled{0, ""}));
    }
}

TEST_F(KtAppFlagsTest, TheDimensionCommandsGiveTheirTypes)
{
    // No single offset gives the types. 256 and 257 give 1 and 2, 258 jumps to 9, 259 to 264 give
    // 3 to 8 (the command less 256), and 265 gives 10. The neighbours 255 and 266 give 0, which
    // stands for no dimension command.
    const std::pair<int, int> cases[] = {{256, 1}, {257, 2}, {258, 9}, {259, 3}, {260, 4}, {261, 5},
        {262, 6}, {263, 7}, {264, 8}, {265, 10}, {255, 0}, {266, 0}, {0, 0}, {-1, 0}, {1831, 0}};
    for (const auto& [command, type] : cases)
        EXPECT_EQ(app.DimCmdToDMT(command), type) << command;
}

} // namespace
