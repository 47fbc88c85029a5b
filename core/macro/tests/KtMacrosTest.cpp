// The macro host: its queue and its flags, the automatic macros, aborts,
// procedure libraries by plain name, the core procedures, saved variables
// and the gate for macros that drawings carry.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/macro/KtMacro.h"
#include "core/app/KtIpc.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbLine.h"
#include "core/macro/KtDlgTemplate.h"
#include "core/macro/KtLateModule.h"
#include "core/macro/KtMacroDde.h"
#include "core/macro/KtMacroGate.h"
#include "core/macro/KtMacroIsAny3D.h"
#include "core/macro/KtMacros.h"
#include "core/settings/CAD_File.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/util/KtCmdFlags.h"
#include "core/util/KtNumberSettings.h"
#include "tests/support/entities/KtFakeDrawing.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/platform/PfTestUi.h"

namespace {

// The application as the host reaches it: its flags and the commands it posts.
class PostingApp : public KtApp {
public:
    // Keeps only the ids sent to the main frame and runs nothing, so a command the host posts
    // leaves a trace in posted but never starts a queued macro. In these tests a waiting entry
    // runs only when a test calls RunPending itself.
    void PostCommand(int id, int, int where) override
    {
        if (where == kPostToMainFrame)
            posted.push_back(id);
    }
    std::vector<int> posted;
};

// What the macros of one test leave behind. values grows across several runs of the same test, so
// a later expectation lists the earlier runs' entries too unless the test clears it in between.
// hook is read at the moment Hook is called, which lets a test change it between runs.
struct Recorder {
    std::vector<std::string> values;
    std::function<void()> hook;
};
// Registered procedures are plain function pointers that receive only the macro and a count, so
// they reach the fixture's recorder through this pointer. It is set before the host exists and
// cleared after the host is gone.
Recorder* g_record = nullptr;

// Record(...): writes each argument (numbers as %g) in source order.
KtStatus Record(KtMacro* macro, int nargs)
{
    // Backward popping makes the reads below start at the first argument instead of the top of the
    // stack. Without it Record(1, 2) would be noted as 2, 1. The arguments then leave the stack
    // together, by the PopN after the loop.
    macro->PopInit(kPopBackward);
    for (int i = 0; i < nargs; ++i) {
        uint32_t dataClass = 0;
        // The class has to be asked before the value is taken, because texts and numbers are read
        // by different calls.
        macro->GetVariableType(&dataClass);
        if (KtDtcValueKind(dataClass) == KtValue_String) {
            g_record->values.push_back(macro->PopString());
        } else {
            double value = 0;
            macro->PopNumber(kDtcNumber, &value);
            char text[64];
            // %g keeps six significant digits, which hides rounding in the last bits:
            // 0.9999999999999999 is noted as 1. Whole numbers up to six digits stay plain, so the
            // trace mask 0x2108 is noted as 8456.
            std::snprintf(text, sizeof text, "%g", value);
            g_record->values.push_back(text);
        }
    }
    macro->PopN(nargs);
    // Every call has to leave one result, since a macro may use it inside an expression.
    return macro->PushNumber(kDtcNumber, 0);
}

// Hook(): runs what the test puts there, as a procedure that pumps messages
// while its macro runs would.
KtStatus Hook(KtMacro* macro, int nargs)
{
    // The arguments go before the hook runs, so this call's own are off the stack when the hook
    // starts another macro or aborts this one.
    macro->PopN(nargs);
    // Calling an empty std::function throws, and tests set the hook back to nullptr while macros
    // can still name Hook.
    if (g_record->hook)
        g_record->hook();
    return macro->PushNumber(kDtcNumber, 0);
}

// Gives each test a fresh set of tables, a program and a macro host with Record and Hook
// registered. Tests start macros through RunNow or the queue and then compare what the recorder,
// the message boxes and the output window received.
class KtMacrosTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        g_record = &m_record;
        // The tables and the program come before the host, and TearDown releases the three in the
        // opposite order, so the host does not outlive either of them.
        m_tables = std::make_unique<KtTables>();
        m_program = std::make_unique<PostingApp>();
        // Settings outlive a test, and one test below leaves this one switched on. Without the
        // reset, tests that read the output window would depend on the order they run in.
        KtIni::SetBool(kSuppressOutput, false);
        m_host = std::make_unique<KtMacros>();
        m_host->RegisterProcedure(nullptr, &Record, kDtcNumber, "Record", "...", int(kSymNoHelp));
        m_host->RegisterProcedure(nullptr, &Hook, kDtcNumber, "Hook", "...", int(kSymNoHelp));
    }
    void TearDown() override
    {
        // The host goes first, while the program, the tables and the recorder are still there.
        // g_record is cleared only once no macro can call Record or Hook any more.
        m_host.reset();
        m_program.reset();
        m_tables.reset();
        g_record = nullptr;
        KtUtilTest::TearDown();
    }
    // Runs at once; the run's result code.
    int RunNow(const std::string& text) { return m_host->SetPending(kMacroQueueRunNow, text.c_str(), nullptr); }
    std::string Boxes() const
    {
        // Each text is followed by a bar, so the result is empty exactly when no box was shown;
        // even a box with an empty text would leave a bar.
        std::string all;
        for (const auto& box : m_out.boxes)
            all += box.text + "|";
        return all;
    }
    // The variable operations group the standard procedures make.
    void AddVariableGroup()
    {
        // The host learns of the group only by the id handed over at the end. A failed ASSERT in
        // here leaves this helper and not the calling test, so the test would go on without the
        // group and then fail on its own values.
        const int id = m_tables->Register("Macro: Variable Operations", "KtTbl", "varop", 0, 0, 0, 0);
        ASSERT_GT(id, 0);
        m_tables->Create(id, new KtTbl, nullptr);
        KtTbl* group = m_tables->GetTablePtr(id, nullptr);
        ASSERT_NE(group, nullptr);
        // Each word serves as both texts of its row. These are the four operations the Variable
        // procedure is given in the tests.
        for (const char* word : { "save", "find", "delete", "deleteall" })
            group->AddRow(new KtRow(word, word));
        m_host->SetVariableOperationsTable(id);
    }
    std::string ProgramFolder() const
    {
        // The empty name asks for the folder itself. The answer may end in a slash, which callers
        // that need the parent folder have to allow for.
        char path[kMaxPath] = {};
        CAD_FileProgramPath("", path, sizeof path);
        return path;
    }

    Recorder m_record;
    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<PostingApp> m_program;
    std::unique_ptr<KtMacros> m_host;
};

// ---- The queue -------------------------------------------------------------------

TEST_F(KtMacrosTest, RunNowAnswersTheResultAndQueuedTextsWaitForTheirTurn)
{
    // A run that reaches the end of its text answers 1, while Exit replaces that by its own code.
    // Both texts run at once and leave the queue alone.
    EXPECT_EQ(RunNow("Record(1);"), 1);
    EXPECT_EQ(RunNow("Exit(7);"), 7);
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "1" }));

    // 17 is 0x10 plus 0x1: the entry is only queued, and the answer 1 says that it was accepted,
    // not that it has run.
    EXPECT_EQ(m_host->SetPending(17, "Record(2);", nullptr), 1);
    EXPECT_EQ(m_host->SetPending(17, "Record(3);", "three.mac"), 1);
    ASSERT_EQ(m_host->Queue().size(), 2u);
    EXPECT_EQ(m_host->Queue()[1].file, "three.mac");
    EXPECT_TRUE(m_program->posted.empty()); // 17 has no flag 4
    m_host->RunPending();
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "1", "2" })); // one entry per turn
    m_host->RunPending();
    // One entry was left for two turns, so one of them has nothing to run and must pass without
    // any effect.
    m_host->RunPending();
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "1", "2", "3" }));
    EXPECT_TRUE(m_host->Queue().empty());

    // Flag 4 posts the run command to the main frame.
    EXPECT_EQ(m_host->SetPending(21, "Record(4);", nullptr), 1);
    // 21 is 17 plus 4, and the added flag makes the host post command 40. The program of this test
    // only notes the id, so Record(4) stays in the queue and is not among the recorded values.
    EXPECT_EQ(m_program->posted, (std::vector<int>{ 40 }));
}

TEST_F(KtMacrosTest, AnEntryAskedToCancelTheRunningMacroAsksOnceThenWaits)
{
    // 0x21 is 0x20 plus 0x1. The 0x20 makes a turn that comes while a macro runs ask the user
    // whether that macro should be cancelled.
    m_host->SetPending(0x21, "Record(\"second\");", nullptr);
    // The hook gives the queue a turn in the middle of the outer run, as a message loop would.
    m_record.hook = [&] { m_host->RunPending(); };
    m_out.answer = PfMessageAnswer::Yes;
    // With Yes the outer run ends with 3 after Hook, so "after" is not recorded. The entry does
    // not start in that same turn either: it is still queued below and runs on the next turn, when
    // nothing else is running.
    EXPECT_EQ(RunNow("Record(\"first\"); Hook(); Record(\"after\");"), 3);
    EXPECT_NE(Boxes().find("Macro currently running! Cancel it"), std::string::npos) << Boxes();
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "first" }));
    ASSERT_EQ(m_host->Queue().size(), 1u);
    EXPECT_EQ(m_host->Queue()[0].flags, 0x11u); // 0x20 became 0x10
    m_record.hook = nullptr;
    m_host->RunPending();
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "first", "second" }));
}

TEST_F(KtMacrosTest, NoToTheQuestionLetsTheRunGoOnAndTheEntryWait)
{
    m_host->SetPending(0x21, "Record(\"second\");", nullptr);
    m_record.hook = [&] { m_host->RunPending(); };
    m_out.answer = PfMessageAnswer::No;
    // The first Hook brings the question, and No lets the run reach its end with 1. By the second
    // Hook the entry has become a waiting one, so no second box appears and "second" runs only
    // after the outer macro.
    EXPECT_EQ(RunNow("Hook(); Record(\"after\"); Hook();"), 1);
    EXPECT_EQ(m_out.boxes.size(), 1u); // asked once: the second turn waits
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "after" }));
    m_record.hook = nullptr;
    m_host->RunPending();
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "after", "second" }));
}

TEST_F(KtMacrosTest, WhileAMacroRunsAWaitingEntryWaitsAndAnotherRunsInside)
{
    // 0x11 carries the waiting flag 0x10, so its turn inside Hook does nothing and asks nothing.
    // The same text with 0x1 alone, further down, would run at once inside the outer macro.
    m_host->SetPending(0x11, "Record(\"waited\");", nullptr);
    m_record.hook = [&] { m_host->RunPending(); };
    EXPECT_EQ(RunNow("Hook(); Record(\"outer\");"), 1);
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "outer" }));
    EXPECT_TRUE(m_out.boxes.empty());

    // The waiting entry is dropped first, so that the next turn finds only the new one. The value
    // "outer" of the first run is still in the recorder, which is why the list below begins with
    // it.
    m_host->Abort(kMacroAbortQueue);
    m_host->SetPending(0x1, "Record(\"inner\");", nullptr);
    EXPECT_EQ(RunNow("Hook(); Record(\"outer\");"), 1);
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "outer", "inner", "outer" }));
}

TEST_F(KtMacrosTest, AbortsEmptyTheQueueAndStopTheRunningMacros)
{
    m_host->SetPending(17, "Record(1);", nullptr);
    m_host->SetPending(17, "Record(2);", nullptr);
    // With no macro running, this empties the queue of both entries and leaves nothing for a later
    // turn.
    m_host->Abort(kMacroAbortQueue);
    EXPECT_TRUE(m_host->Queue().empty());

    m_record.hook = [&] { m_host->Abort(kMacroAbortInnermost); };
    // A run stopped by Abort answers 119, which tells it apart from the 3 of a run that the user
    // cancelled. The statement after Hook is not reached.
    EXPECT_EQ(RunNow("Hook(); Record(\"after\");"), 119);
    // Every run, innermost first: the outer one stops too.
    m_record.hook = [&] {
        m_record.hook = [&] { m_host->Abort(kMacroAbortEvery); };
        EXPECT_EQ(RunNow("Hook(); Record(\"inner after\");"), 119);
    };
    EXPECT_EQ(RunNow("Hook(); Record(\"outer after\");"), 119);
    EXPECT_TRUE(m_record.values.empty());
    // Aborted runs must leave the stack of running macros as finished ones do, or the host would
    // go on taking a macro for running.
    EXPECT_FALSE(m_host->IsMacroRunning());
}

TEST_F(KtMacrosTest, NothingRunsOrQueuesWhileMacrosAreLockedOut)
{
    m_program->m_appFlags |= CAF_NOMACRORUN;
    // While the lock is set, SetPending answers 1 for an immediate run and for a queued text
    // alike, though neither happens. Run and DocumentMacro answer 0, so only those two tell the
    // caller that nothing was done.
    EXPECT_EQ(RunNow("Record(1);"), 1);
    EXPECT_EQ(m_host->SetPending(17, "Record(2);", nullptr), 1);
    int result = 0;
    EXPECT_EQ(m_host->Run(nullptr, "Record(3);", result), 0);
    EXPECT_EQ(m_host->DocumentMacro(m_folder + "/plan.vdn", "Record(4);"), 0);
    m_host->RunPending();
    EXPECT_TRUE(m_record.values.empty());
    EXPECT_TRUE(m_host->Queue().empty());
    // The drawing's macro was turned away without a question to the user, so the lock has to be
    // looked at before the gate asks.
    EXPECT_TRUE(m_out.boxes.empty());
}

TEST_F(KtMacrosTest, AutoMacrosIncludeTheSettingsFileOnce)
{
    EXPECT_EQ(m_host->AutoMacro(17, kAutoExec), 1); // empty: nothing
    EXPECT_TRUE(m_host->Queue().empty());
    KtIni::SetString(kAutoExec, "start.mac");
    m_host->AutoMacro(17, kAutoExec);
    KtIni::SetString(kAutoExec, "\"odd name.mac\"");
    m_host->AutoMacro(17, kAutoExec);
    ASSERT_EQ(m_host->Queue().size(), 2u);
    // A bare name is put in quotes, giving @"start.mac";, while a name already quoted in the
    // settings is taken as it stands after a blank. Quoting it again would break a name that
    // contains a space.
    EXPECT_EQ(m_host->Queue()[0].text, "@\"start.mac\";");
    EXPECT_EQ(m_host->Queue()[1].text, "@ \"odd name.mac\";");

    // An AutoExit macro that ends with 3 answers 3, which keeps the program open.
    const std::string file = m_folder + "/exit.mac";
    std::ofstream(file) << "Record(\"closing\"); Exit(3);\n";
    KtIni::SetString(kAutoExit, file.c_str());
    // This queue value runs the macro at once, so the answer is the macro's own result. With 17,
    // as above, the call only queues it.
    EXPECT_EQ(m_host->AutoMacro(kMacroQueueAutoExec, kAutoExit), 3);
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "closing" }));
}

// ---- The registry ----------------------------------------------------------------

TEST_F(KtMacrosTest, ThePatternChoosesTheCallForm)
{
    // For the plain pattern the class of the result picks the kind: 282 for a number, 301 for a
    // string, 284 for 0x20508. With letters before the ampersand the letters pick it, in capitals
    // or small letters: n& gives 313 and sss& gives 321.
    const struct {
        const char* pattern;
        uint32_t resultClass;
        uint32_t kind;
    } cases[] = {
        { "", kDtcNumber, 282 }, { "...", kDtcNumber, 282 }, { "...", kDtcString, 301 }, { "...", 0x20508, 284 },
        { "...", 0x601, 282 }, { "S&...", kDtcNumber, 271 }, { "n&...", kDtcNumber, 313 },
        { "SN&...", kDtcNumber, 314 }, { "NS&...", kDtcNumber, 315 }, { "NN&...", kDtcNumber, 316 },
        { "SS&...", kDtcNumber, 317 }, { "SSN&...", kDtcNumber, 318 }, { "SNS&...", kDtcNumber, 319 },
        { "SNN&...", kDtcNumber, 320 }, { "sss&...", kDtcNumber, 321 }, { "NSN&...", kDtcNumber, 322 },
        { "NNS&...", kDtcNumber, 323 }, { "NNN&...", kDtcNumber, 324 }, { "NSS&...", kDtcNumber, 325 },
    };
    for (const auto& c : cases) {
        // Kind and pattern make up the name, so SN& is registered as P314SN&... and the rows
        // hardly meet. Only the number row and the 0x601 row share P282..., and there the later
        // entry is found, which has the same kind.
        const std::string name = std::string("P") + std::to_string(c.kind) + c.pattern;
        ASSERT_TRUE(m_host->RegisterProcedure(nullptr, &Record, c.resultClass, name.c_str(), c.pattern, 0));
        const KtSTB* symbol = m_host->STFind(name.c_str(), 0);
        ASSERT_NE(symbol, nullptr) << name;
        EXPECT_EQ(symbol->kind, c.kind) << c.pattern;
    }
    EXPECT_TRUE(m_out.status.empty());
    // A letter other than S or N does not stop the registration: the procedure is installed as a
    // plain 282, and the complaint goes to the status line.
    ASSERT_TRUE(m_host->RegisterProcedure(nullptr, &Record, kDtcNumber, "Odd", "XS&...", 0));
    EXPECT_EQ(m_host->STFind("Odd", 0)->kind, 282u);
    // This has to end the test when it fails, because back() on an empty vector is undefined.
    ASSERT_FALSE(m_out.status.empty());
    EXPECT_EQ(m_out.status.back(), "Invalid procedure argument list type.");
    // The newer of two entries of one name is found first.
    m_host->RegisterProcedure(nullptr, &Hook, kDtcNumber, "Record", "...", 0);
    EXPECT_EQ(m_host->STFind("Record", 0)->proc, &Hook);
}

// A name longer than 31 characters is kept by its first 31 wherever it is
// installed, and every later use of the whole name finds that entry: a
// variable, a function of the macro, a registered procedure, a saved
// variable; by case or not. The cut is told once, when the entry is made.
TEST_F(KtMacrosTest, LongNamesAreFoundByTheirFirst31Characters)
{
    const std::string variable = "area_of_the_north_border_in_square_feet"; // 39
    const std::string function = "twice_the_first_argument_of_the_call";   // 36
    const std::string procedure = "record_every_argument_in_source_order"; // 37
    std::string accents; // é twenty times: the cut falls after the 15th, never inside one
    for (int i = 0; i < 20; ++i)
        accents += "\xC3\xA9";
    // A name of 31 characters or fewer would pass every check below without being cut at all.
    for (const std::string& name : { variable, function, procedure, accents })
        ASSERT_GT(name.size(), 31u);
    // The message carries the name as it is kept, here area_of_the_north_border_in_squ.
    const std::string told = "Command/variable (" + variable.substr(0, 31) + ") truncated to 31 chars.";

    // In the third case the two names differ only after the cut, so both assignments go to one
    // entry: 1 is overwritten by 2, and reading the name that ends in _a gives 2.
    const struct {
        const char* what;
        std::string source;
        std::vector<std::string> recorded;
    } cases[] = {
        { "a variable used again", variable + " = 4; " + variable + " = " + variable + " + 1; Record(" + variable
                + ");", { "5" } },
        { "a function of the macro", "function " + function + "() { return %1 * 2; } Record(" + function + "(3), "
                + function + "(4));", { "6", "8" } },
        { "names alike in their first 31", variable + "_a = 1; " + variable + "_b = 2; Record(" + variable + "_a);",
            { "2" } },
        { "a name of two-byte letters", accents + " = 3; Record(" + accents + " * " + accents + ");", { "9" } },
    };
    for (const auto& c : cases) {
        m_record.values.clear();
        m_out.boxes.clear();
        EXPECT_EQ(RunNow(c.source), 1) << c.what << ": " << Boxes();
        EXPECT_EQ(m_record.values, c.recorded) << c.what;
        EXPECT_EQ(Boxes(), "") << c.what;
    }
    // The cases above have already told of this cut, so their messages must go before the count.
    // The name occurs twice in the text but makes one entry, hence one message.
    m_out.status.clear();
    EXPECT_EQ(RunNow(variable + " = 1; " + variable + " = 2;"), 1);
    EXPECT_EQ(std::count(m_out.status.begin(), m_out.status.end(), told), 1) << "told once, on the first use";

    // A procedure registered under a long name is called by it.
    ASSERT_TRUE(m_host->RegisterProcedure(nullptr, &Record, kDtcNumber, procedure.c_str(), "...", 0));
    // Checked first, since two failed searches would both give nullptr and compare as equal in the
    // next line.
    ASSERT_NE(m_host->STFind(procedure.c_str(), 0), nullptr);
    EXPECT_EQ(m_host->STFind(procedure.c_str(), 0), m_host->STFind(procedure.substr(0, 31).c_str(), 0));
    m_record.values.clear();
    EXPECT_EQ(RunNow(procedure + "(7); " + procedure + "(8);"), 1) << Boxes();
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "7", "8" }));

    // A saved variable of a long name is found, read and deleted by it.
    AddVariableGroup();
    m_record.values.clear();
    // The operations are spread over three runs on purpose: the variable saved with the value 5 in
    // one run is found and read in the next, and after the delete in the third it is no longer
    // found. Together they record 1, then 1 and 5, then 1 and 0.
    EXPECT_EQ(RunNow(variable + " = 5; Record(Variable(\"save\", \"" + variable + "\"));"), 1) << Boxes();
    EXPECT_EQ(RunNow("Record(Variable(\"find\", \"" + variable + "\"), " + variable + ");"), 1) << Boxes();
    EXPECT_EQ(RunNow("Record(Variable(\"delete\", \"" + variable + "\"), Variable(\"find\", \"" + variable
                  + "\"));"),
        1);
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "1", "1", "5", "1", "0" }));

    // Without regard to case, the first 31 compare without it too.
    KtIni::SetBool(kMacroCaseSensitive, false);
    std::string upper = variable;
    for (char& ch : upper)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    m_record.values.clear();
    // The assigned name ends in _c and the one read does not, and they also differ in case. Both
    // come down to the same 31 characters once case is left aside, so the read gives 6.
    EXPECT_EQ(RunNow(variable + "_c = 6; Record(" + upper + ");"), 1) << Boxes();
    KtIni::SetBool(kMacroCaseSensitive, true); // the settings outlive the test
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "6" }));
}

TEST_F(KtMacrosTest, TheBuiltInSymbolsAreInstalled)
{
    const struct {
        const char* name;
        uint32_t kind;
        double value;
    } constants[] = {
        { "%pi", 1, 3.141592653589793 }, { "%e", 1, 2.718281828459045 }, { "%deg", 1, 57.29577951308232 },
        { "%yes", 1, 6 }, { "%no", 1, 7 }, { "%cancel", 1, 2 }, { "%badtable", 1, -2147483648.0 },
        { "%user", 1, 10 }, { "%memory", 7, 0 },
    };
    for (const auto& c : constants) {
        const KtSTB* symbol = m_host->STFind(c.name, 0);
        ASSERT_NE(symbol, nullptr) << c.name;
        EXPECT_EQ(symbol->kind, c.kind) << c.name;
        // Only kind 1 holds a fixed number to compare. %memory has kind 7, so the 0 in its row is
        // just a filler and is not checked.
        if (c.kind == 1) {
            EXPECT_DOUBLE_EQ(symbol->value.number, c.value) << c.name;
        }
    }
    // The same entry is meant, not an equal one, so the pointers are compared.
    EXPECT_EQ(m_host->ZeroSymbol(), m_host->STFind("%zero", 0));
    for (const char* math : { "sin", "cos", "tan", "acos", "asin", "atan", "sinh", "cosh", "tanh", "log", "log10",
             "exp", "sqrt", "int", "abs", "ceil", "floor" }) {
        const KtSTB* symbol = m_host->STFind(math, 0);
        ASSERT_NE(symbol, nullptr) << math;
        EXPECT_EQ(symbol->kind, 261u);
        EXPECT_NE(symbol->math, nullptr);
    }
    for (const char* procedure : { "CallProcedure", "Print", "RegisterLibrary", "Debug", "Exit", "GetArgument",
             "Variable" })
        EXPECT_NE(m_host->STFind(procedure, 0), nullptr) << procedure;
    EXPECT_EQ(m_host->STFind("GetArgument", 0)->kind, 301u); // a string result
    // Case follows "MacroCaseSensitive" unless the search ignores it.
    EXPECT_EQ(m_host->STFind("PRINT", 0), nullptr);
    EXPECT_NE(m_host->STFind("PRINT", 0x100), nullptr);
    // The language reads them: 2 sin(30 degrees) is 1, atan(1) is 45 degrees.
    EXPECT_EQ(RunNow("Record(2 * sin(%pi / 6), atan(1) * %deg, %yes);"), 1);
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "1", "45", "6" }));
}

TEST_F(KtMacrosTest, ALibraryIsAPlainNameOfTheProgramsFolder)
{
    // The procedure is known from the next item on.
    EXPECT_EQ(RunNow("r = RegisterLibrary(\"KtMacroTestProcs\"); Record(r, Twice(21));"), 1) << Boxes();
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "0", "42" }));
    // Entry 0 is there from the start, so the first library a macro registers becomes entry 1, and
    // its procedures carry that number.
    ASSERT_EQ(m_host->Libraries().size(), 2u);
    EXPECT_EQ(m_host->Libraries()[1].name, "KtMacroTestProcs");
    EXPECT_EQ(m_host->STFind("Twice", 0)->library, 1);

    // A copy of the library outside the program's folder is never loaded,
    // whichever way its name reaches there.
    std::filesystem::path program = ProgramFolder();
    // A path that ends in a slash has an empty filename, and its parent_path is only the same
    // folder without the slash. Unless that is taken off first, the copy meant for the folder
    // above would land in the program's folder itself.
    if (program.filename().empty())
        program = program.parent_path();
    const std::filesystem::path library = program / "KtMacroTestProcs.so";
    const std::filesystem::path above = program.parent_path() / "KtMacroTestAbove.so";
    const std::filesystem::path elsewhere = std::filesystem::path(m_folder) / "evil.so";
    // A real library is put at both places, so that a refusal comes from the rule about names and
    // not from a file that does not exist. Overwriting keeps copies left by a broken earlier run
    // from making the copy throw.
    std::filesystem::copy_file(library, above, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(library, elsewhere, std::filesystem::copy_options::overwrite_existing);
    m_record.values.clear();
    m_out.boxes.clear();
    const std::string names[] = { "../KtMacroTestAbove", "../KtMacroTestAbove.so", elsewhere.string(),
        "/tmp/evil.so", "../../lib", "Missing", "", std::string(200, 'a') };
    for (const std::string& name : names)
        RunNow("Record(RegisterLibrary(\"" + name + "\"));");
    // Removed before the checks, because a failing ASSERT leaves the test at once and the file
    // would stay in the folder above.
    std::filesystem::remove(above);
    // Every name must give 1, and each refusal brings one box of its own, the empty and the
    // 200-character name included.
    EXPECT_EQ(m_record.values, std::vector<std::string>(std::size(names), "1"));
    ASSERT_EQ(m_out.boxes.size(), std::size(names));
    EXPECT_EQ(m_out.boxes[0].text, "Can't load Dynamic Link Library (../KtMacroTestAbove).");
    EXPECT_EQ(m_host->Libraries().size(), 2u);
}

TEST_F(KtMacrosTest, TheLibraryTableHoldsFifteenEntries)
{
    // Entry 0 is the drawing core; fourteen more fit.
    for (int i = 1; i < kMacroMaxLibraries; ++i)
        RunNow("Record(RegisterLibrary(\"KtMacroTestProcs\"));");
    EXPECT_EQ(m_host->Libraries().size(), 15u);
    EXPECT_TRUE(m_out.boxes.empty());
    RunNow("Record(RegisterLibrary(\"KtMacroTestProcs\"));");
    EXPECT_EQ(m_host->Libraries().size(), 15u);
    // The sixteenth is refused with the same answer and message as a library that cannot be
    // loaded, and the table keeps its size.
    EXPECT_EQ(m_record.values.back(), "1");
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "Can't load Dynamic Link Library (KtMacroTestProcs).");
}

TEST_F(KtMacrosTest, CallProcedureCallsAnExportOfAProcedureLibraryOnly)
{
    // The library need not be registered first. Triple takes the one argument after the two names
    // and writes 3 times 5 to the output window, while CallProcedure itself answers 1.
    EXPECT_EQ(RunNow("Record(CallProcedure(\"KtMacroTestProcs\", \"Triple\", 5));"), 1);
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "1" }));
    EXPECT_EQ(m_out.macro, "tripled 15");
    m_record.values.clear();
    RunNow("Record(CallProcedure(\"KtMacroTestProcs\", \"Missing\"));");
    // The system library can be loaded by the process, by this name or by its full path, but it is
    // not a plain name of the program's folder, so both calls answer 0 and show a box.
    RunNow("Record(CallProcedure(\"libc.so.6\", \"system\", \"true\"));");
    RunNow("Record(CallProcedure(\"/lib/x86_64-linux-gnu/libc.so.6\", \"system\", \"true\"));");
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "0", "0", "0" }));
    ASSERT_EQ(m_out.boxes.size(), 3u);
    EXPECT_EQ(m_out.boxes[0].text, "Can't find procedure (Missing) in DLL.");
    EXPECT_EQ(m_out.boxes[1].text, "Can't load Dynamic Link Library (libc.so.6).");
    // A library of the program's folder that registers no procedures is no
    // procedure library: none of its exports is called.
    const std::filesystem::path plain = std::filesystem::path(ProgramFolder()) / "KtMacroTestPlain.so";
    // The copy has a plain name, lies in the right folder and does export sqrt, so the only thing
    // left to refuse it for is that it registers no procedures.
    std::filesystem::copy_file("/lib/x86_64-linux-gnu/libm.so.6", plain,
        std::filesystem::copy_options::overwrite_existing);
    m_record.values.clear();
    RunNow("Record(CallProcedure(\"KtMacroTestPlain\", \"sqrt\", 4));");
    std::filesystem::remove(plain);
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "0" }));
    EXPECT_EQ(m_out.boxes.back().text, "Can't load Dynamic Link Library (KtMacroTestPlain).");
    // Two names are the least CallProcedure accepts. With one the whole run ends with 3, unlike
    // the failed loads above, which only answer 0 and let the macro go on.
    EXPECT_EQ(RunNow("CallProcedure(\"KtMacroTestProcs\"); Record(1);"), 3);
    EXPECT_NE(Boxes().find("1 arguments found instead of 2 for CallProcedure."), std::string::npos) << Boxes();
}

// ---- The core procedures -------------------------------------------------------------

TEST_F(KtMacrosTest, ExitEndsTheRunWithItsCodeAndText)
{
    // The code decides where the text goes: with 1 it is written to the status line and no box
    // appears, with 3 it is shown in a box.
    EXPECT_EQ(RunNow("Exit(1, \"all done\"); Record(\"after\");"), 1);
    EXPECT_TRUE(m_out.boxes.empty());
    ASSERT_FALSE(m_out.status.empty());
    // The text is looked for among all status lines, since the run may write others after it.
    EXPECT_NE(std::find(m_out.status.begin(), m_out.status.end(), "all done"), m_out.status.end());
    EXPECT_EQ(RunNow("Exit(3, \"stopped here\"); Record(\"after\");"), 3);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "stopped here");
    // A long text: the box takes the first 1024 characters; the run ends.
    m_out.boxes.clear();
    // The text is doubled up inside the macro instead of being written out: 200 characters ten
    // times are 2000, and six times that are 12000. The box shows 1024 of them, and the run still
    // ends with 3.
    EXPECT_EQ(RunNow("STRING s; STRING t; s = \"" + std::string(200, 'w') + "\"; t = s + s + s + s + s + s + s + s + s + s; "
                     "t = t + t + t + t + t; Exit(3, t); Record(\"after\");"),
        3);
    ASSERT_EQ(m_out.boxes.size(), 1u) << Boxes();
    EXPECT_EQ(m_out.boxes[0].text, std::string(1024, 'w'));
    EXPECT_TRUE(m_record.values.empty());
    m_out.boxes.clear();
    EXPECT_EQ(RunNow("Exit(); Record(\"after\");"), 3);
    EXPECT_NE(Boxes().find("0 arguments found instead of 2 for Exit."), std::string::npos) << Boxes();
}

// Pairs(x, y, ...): takes xy pairs only.
KtStatus Pairs(KtMacro* macro, int nargs)
{
    // The count is judged before anything is taken from the stack. The helper's status is passed
    // on as the procedure's own, and that is what ends the run with 3.
    if (nargs % 2)
        return KtMacroWrongPairs(macro, nargs, "Pairs");
    macro->PopN(nargs);
    return macro->PushNumber(kDtcNumber, 1);
}

TEST_F(KtMacrosTest, AProcedureOfPairsReportsAnOddCount)
{
    m_host->RegisterProcedure(nullptr, &Pairs, kDtcNumber, "Pairs", "...", 0);
    EXPECT_EQ(RunNow("Record(Pairs(1, 2));"), 1);
    // Three arguments leave one x without its y. The 1 recorded below is from the run before;
    // "after" is not reached.
    EXPECT_EQ(RunNow("Pairs(1, 2, 3); Record(\"after\");"), 3);
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "1" }));
    EXPECT_NE(Boxes().find("3 arguments found instead of even number of xy pairs for Pairs"), std::string::npos)
        << Boxes();
}

TEST_F(KtMacrosTest, GetArgumentTakesTheWordsOfTheInclude)
{
    const std::string file = m_folder + "/args.mac";
    // The words after the file name in the include are numbered from 1. A number past the last
    // word, here 3, and the number 0 both give an empty text and no error.
    std::ofstream(file) << "Record(GetArgument(1), GetArgument(2), GetArgument(3), GetArgument(0));\n";
    EXPECT_EQ(RunNow("@" + file + " one two;"), 1);
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "one", "two", "", "" }));
}

TEST_F(KtMacrosTest, PrintWritesNumbersAndTextsInTheirFormat)
{
    EXPECT_EQ(RunNow("Print(\"n=\", 12, \" s=\", \"x\"); Record(Print());"), 1);
    // A number is followed by a blank of its own and " s=" brings another, hence the two blanks
    // after 12. Print without arguments writes nothing and still answers 1.
    EXPECT_EQ(m_out.macro, "n=12  s=x");
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "1" }));
    // "SuppressOutput" keeps the output window empty.
    KtIni::SetBool(kSuppressOutput, true);
    RunNow("Print(\"more\");");
    EXPECT_EQ(m_out.macro, "n=12  s=x");
}

TEST_F(KtMacrosTest, SavedVariablesOutliveTheirRun)
{
    // Without the group the operation is unknown: 0.
    EXPECT_EQ(RunNow("x = 5; Record(Variable(\"save\", \"x\"));"), 1);
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "0" }));
    AddVariableGroup();
    m_record.values.clear();
    // Saving a name that has no variable answers 0 and does not stop the macro.
    EXPECT_EQ(RunNow("x = 5; Record(Variable(\"save\", \"x\"), Variable(\"save\", \"nothing\"));"), 1);
    EXPECT_EQ(RunNow("Record(Variable(\"find\", \"x\"), x);"), 1);
    // The three calls are made in source order: the first delete succeeds, and after it neither a
    // second delete nor a find has anything to work on.
    EXPECT_EQ(RunNow("Record(Variable(\"delete\", \"x\"), Variable(\"delete\", \"x\"), Variable(\"find\", \"x\"));"),
        1);
    // A built-in constant can be found through Variable but not deleted: the answers are 0 and
    // then 1.
    EXPECT_EQ(RunNow("Record(Variable(\"delete\", \"%pi\"), Variable(\"find\", \"%pi\"));"), 1);
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "1", "0", "1", "5", "1", "0", "0", "0", "1" }));
}

TEST_F(KtMacrosTest, CodeCompiledBeforeASaveStillReadsTheRunsEntry)
{
    AddVariableGroup();
    // The function was compiled while x was the run's own variable and keeps reading that entry,
    // so f(1) is 5 + 1 = 6 before and after x = 7. The assignment after the save goes to the saved
    // variable, which is why the next run reads 7.
    EXPECT_EQ(RunNow("function f() { return x + %1; } x = 5; Variable(\"save\", \"x\"); Record(f(1), x); x = 7; "
                     "Record(f(1));"),
        1);
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "6", "5", "6" }));
    m_record.values.clear();
    EXPECT_EQ(RunNow("Record(x);"), 1);
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "7" }));
}

// The words of "Debug" "trace" reach the traces the runs write: "sym" the
// symbol installs, "lex" each character read, "io" the file stack, "stack"
// each push and pop, "machine" the code added and executed.
TEST_F(KtMacrosTest, TraceWordsTurnOnTheTracesTheyName)
{
    // The process id in the name keeps test processes that run side by side from overwriting each
    // other's file.
    const std::filesystem::path included =
        std::filesystem::temp_directory_path() / ("trace-words-" + std::to_string(::getpid()) + ".d");
    std::ofstream(included) << "Record(42);";
    struct Case {
        const char* words;
        const char* written;
    };
    // Each text is only a fragment of what the trace writes, so other trace lines may stand around
    // it. A word that turns on several kinds of line has a row for each.
    const Case cases[] = {
        { "sym", "Installing number= 42" },
        { "lex", "GETC mode=" },
        { "io", "FSPush mode=0" },
        { "stack", "\tPUSH stack to 1, fDTC_DataClass=0x00010103" },
        { "stack", "\tPOP stack to 0, fDTC_DataClass=0x00010103" },
        { "stack", "BACK POP\n" },
        { "machine", "ADDINSTPROC: adding 1 " },
        { "machine", "ADDINST: adding 2 " },
        { "machine", "EXECUTE 0" },
        { "machine", "executing 1th instruction 1 " },
    };
    for (const Case& c : cases) {
        // The flags outlast a run, so without this the words of earlier rows would still be on and
        // could write the fragment looked for.
        m_host->SetTraceFlags(0);
        ASSERT_EQ(RunNow(std::string("Debug(\"trace\", \"") + c.words + "\");"), 1);
        // Setting the trace writes to the output window too. What is left to search comes only
        // from the run that follows, which reads a file so that the file stack also has something
        // to trace.
        m_out.macro.clear();
        ASSERT_EQ(RunNow("@\"" + included.string() + "\";"), 1);
        EXPECT_EQ(m_record.values.back(), "42");
        EXPECT_NE(m_out.macro.find(c.written), std::string::npos) << c.words << ": " << m_out.macro;
    }
    m_host->SetTraceFlags(0);
    std::filesystem::remove(included);
}

TEST_F(KtMacrosTest, DebugTimersTraceAndLibraries)
{
    // Timer 1 is accepted, while 0 and 4 each bring a box and the answer 0. The shortened word
    // settim is understood as settimer, or its bad number would not be reported.
    EXPECT_EQ(RunNow("Record(Debug(\"settimer\", 0), Debug(\"settim\", 4), Debug(\"settimer\", 1));"), 1);
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "0", "0", "1" }));
    ASSERT_EQ(m_out.boxes.size(), 2u);
    EXPECT_EQ(m_out.boxes[0].text, "Invalid timer number: 0.");
    EXPECT_EQ(m_out.boxes[1].text, "Invalid timer number: 4.");
    m_record.values.clear();
    m_out.macro.clear();
    // Several words may stand in one text and further texts may follow. Their bits are joined to
    // 0x2108, which is both the answer and the mask kept by the host.
    EXPECT_EQ(RunNow("Record(Debug(\"trace\", \"lex io\", \"run\"));"), 1);
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ std::to_string(0x8 | 0x100 | 0x2000) }));
    EXPECT_EQ(m_host->TraceFlags(), 0x2108u);
    EXPECT_NE(m_out.macro.find("Trace mask being set to: 00000000000000000010000100001000"), std::string::npos)
        << m_out.macro;
    m_host->SetTraceFlags(0);
    // An unknown trace word is skipped with a box, and the run goes on.
    RunNow("Debug(\"trace\", \"nonsense\");");
    EXPECT_EQ(m_out.boxes.back().text, "Bad trace flag [nonsense] ignored.");
    m_record.values.clear();
    EXPECT_EQ(RunNow("Record(Debug(\"userlib\"), Debug(\"no such operation\"), Debug(\"selection\", 2));"), 1);
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "1", "1", "0" }));
    EXPECT_EQ(RunNow("Debug(\"settimer\"); Record(1);"), 3);
    EXPECT_NE(Boxes().find("1 arguments found instead of 2 for Debug."), std::string::npos) << Boxes();
}

// ---- The gate ----------------------------------------------------------------

TEST_F(KtMacrosTest, ADrawingsMacroRunsOnlyOnceTheUserAllowsIt)
{
    const std::string plan = m_folder + "/plan.vdn";
    m_out.answer = PfMessageAnswer::Yes;
    // The answer 1 means that the user agreed and the text was queued. It is played by the
    // RunPending that follows, not by this call.
    EXPECT_EQ(m_host->DocumentMacro(plan, "Record(\"played\");"), 1);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_NE(m_out.boxes[0].text.find(plan), std::string::npos) << m_out.boxes[0].text;
    m_host->RunPending();
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "played" }));
    // Opened again: the answer holds, also after a restart.
    m_app->RestartSettings();
    m_host->DocumentMacro(plan, "Record(\"played\");");
    m_host->RunPending();
    EXPECT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_record.values.size(), 2u);
    // A changed macro asks again; No runs nothing and is kept too.
    m_out.answer = PfMessageAnswer::No;
    EXPECT_EQ(m_host->DocumentMacro(plan, "Record(\"changed\");"), 0);
    EXPECT_EQ(m_out.boxes.size(), 2u);
    // The refusal is remembered like the consent, so the same text answers 0 again without a new
    // box.
    EXPECT_EQ(m_host->DocumentMacro(plan, "Record(\"changed\");"), 0);
    EXPECT_EQ(m_out.boxes.size(), 2u);
    m_host->RunPending();
    EXPECT_EQ(m_record.values.size(), 2u);
    EXPECT_EQ(KtMacroGateStored(plan, "Record(\"changed\");"), KtMacroGateAnswer::Refused);
    // An answer belongs to one drawing and one text together. The same text in another drawing has
    // not been asked about.
    EXPECT_EQ(KtMacroGateStored(m_folder + "/other.vdn", "Record(\"changed\");"), KtMacroGateAnswer::NotAsked);
}

TEST(KtMacroGate, TheDigestIsSha256)
{
    // Published SHA-256 test vectors.
    EXPECT_EQ(KtMacroTextDigest(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(KtMacroTextDigest("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

} // namespace

// ---- The DDE client ----------------------------------------------------------

class KtMacroDdeTest : public KtUtilTest {};

TEST_F(KtMacroDdeTest, ExecuteReachesTheServicesSocketAndNothingElseAnswers)
{
    ASSERT_TRUE(KtMacroDde::Initialise());
    const std::string service = "KtMacroDdeTest-" + std::to_string(::getpid());
    // Set to success beforehand, so that the check after the failed Connect proves that the call
    // wrote it.
    KtStatus status = KT_STATUS_OK;
    // Nobody listens yet: message 8593.
    EXPECT_EQ(KtMacroDde::Connect(service, "System", &status), nullptr);
    EXPECT_NE(status, KT_STATUS_OK);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "Can't initiate DDE conversation with " + service + " System.");

    KtIpcServer server(service);
    ASSERT_TRUE(server.IsListening());
    std::unique_ptr<KtDdeConversation> conversation = KtMacroDde::Connect(service, "System", &status);
    ASSERT_NE(conversation, nullptr);
    EXPECT_EQ(status, KT_STATUS_OK);
    EXPECT_EQ(conversation->timeoutMs, 60000); // "DDETimeOut"
    EXPECT_EQ(KtMacroDde::Execute(*conversation, "[run2(\"Print(1);\")]"), KT_STATUS_OK);
    std::vector<KtIpcRequest> heard;
    // The request has been waiting since Execute returned; Poll hands it to the callback on this
    // same thread. Success from Execute therefore means that the text was sent, not that anyone
    // has acted on it.
    server.Poll([&](const KtIpcRequest& request) { heard.push_back(request); });
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, KtIpcRequest::Kind::Dde);
    EXPECT_EQ(heard[0].text, "[run2(\"Print(1);\")]");

    // Too long, or with a line break that would start a second request.
    EXPECT_NE(KtMacroDde::Execute(*conversation, std::string(kDdeMaxCommand + 1, 'x')), KT_STATUS_OK);
    EXPECT_NE(KtMacroDde::Execute(*conversation, "a\nfront"), KT_STATUS_OK);
    EXPECT_EQ(KtMacroDde::Execute(*conversation, std::string(kDdeMaxCommand, 'x')), KT_STATUS_OK);
    heard.clear();
    server.Poll([&](const KtIpcRequest& request) { heard.push_back(request); });
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].text.size(), kDdeMaxCommand);
    // No program here serves items.
    EXPECT_NE(KtMacroDde::Poke(*conversation, "Item", "data"), KT_STATUS_OK);
    // A failed request must not leave the caller with an old value, so the text is expected to be
    // emptied and not left as it was.
    std::string answer = "old";
    EXPECT_FALSE(KtMacroDde::Request(*conversation, "Item", answer));
    EXPECT_EQ(answer, "");
    // Unlike Poke and Request, Advise reports success although no item is served.
    EXPECT_EQ(KtMacroDde::Advise(*conversation, "Item"), KT_STATUS_OK);
    KtMacroDde::Disconnect(std::move(conversation));
}

// ---- The dialog template -------------------------------------------------------

// The bytes of a template written out by hand from the layout: header of 18
// bytes, then the three texts, the font, padding; each item 18 bytes, class
// and text, a creation word, padding.
TEST(KtDlgTemplate, TheBlockHoldsTheHeaderAndItemsInTheTemplateLayout)
{
    std::vector<uint8_t> expected;
    KtDlgTemplate builder;
    // The style comes out with its lowest byte first, as C0 00 C8 80. The texts of the header are
    // written as two-byte characters, each ended by a two-byte zero, so an empty one still takes
    // two bytes.
    ASSERT_TRUE(builder.Start(0x80C800C0, 10, 20, 200, 100, "", "", "Tx", 8, "MS"));
    ASSERT_TRUE(builder.AddItem(0, 0x1, 0x2, 1, 2, 3, 4, 7, "A"));
    const std::vector<uint8_t> block = builder.Finish();
    const uint8_t header[] = {
        0xC0, 0x00, 0xC8, 0x80, 0, 0, 0, 0, 1, 0, 10, 0, 20, 0, 200, 0, 100, 0, // style, ex, count 1, x y cx cy
        0, 0, 0, 0,                 // menu "", class ""
        'T', 0, 'x', 0, 0, 0,       // title
        8, 0, 'M', 0, 'S', 0, 0, 0, // font size and name: 36 bytes, aligned
    };
    expected.assign(std::begin(header), std::end(header));
    // The item: no dialog-control table without a registry, so no class.
    const uint8_t item[] = {
        1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 7, 0, // style, ex, x y cx cy, id
        0, 0,                                                 // class ""
        'A', 0, 0, 0,                                         // text
        0, 0,                                                 // creation data
        0, 0,                                                 // to 64 bytes
    };
    expected.insert(expected.end(), std::begin(item), std::end(item));
    // Compared before the contents so that a missing padding word shows as a length. The header
    // takes 18 + 4 + 6 + 8 = 36 bytes and the item 18 + 2 + 4 + 2 = 26, filled up to 28.
    ASSERT_EQ(block.size(), expected.size());
    EXPECT_EQ(block, expected);
    // Finish closes the template, so the builder needs a new Start before it takes items again.
    EXPECT_FALSE(builder.IsStarted());
}

TEST_F(KtMacrosTest, ADialogKeepsItsFirst256Controls)
{
    KtDlgTemplate builder;
    ASSERT_TRUE(builder.Start(0, 0, 0, 10, 10, "", "", "", 0, ""));
    for (int i = 0; i < 256; ++i)
        ASSERT_TRUE(builder.AddItem(0, 0, 0, 0, 0, 1, 1, uint16_t(i), "x")) << i;
    EXPECT_TRUE(m_out.boxes.empty());
    // The 257th control is refused with a box. The template stays open and keeps the 256 it has,
    // so Finish still gives a whole block.
    EXPECT_FALSE(builder.AddItem(0, 0, 0, 0, 0, 1, 1, 999, "x"));
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "Maximum number of controls per dialog box (256) exceeded.");
    EXPECT_EQ(builder.ItemCount(), 256);
    const std::vector<uint8_t> block = builder.Finish();
    // The count is a two-byte word at offset 8, low byte first. 256 is stored as 0 and 1, so a
    // count cut to one byte would read as 0 here.
    EXPECT_EQ(block[8] | block[9] << 8, 256);
}

// The command list names each command's id, name and flags as the command
// table's rows give them.
TEST_F(KtMacrosTest, DebugCommandsListsEachCommandWithItsFlags)
{
    m_out.macro.clear();
    EXPECT_EQ(RunNow("Record(Debug(\"commands\"), Debug(\"cmd\"));"), 1);
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "1", "1" }));
    // The number in brackets is the place in the list, followed by the command's id, name and
    // flags. The two checks below leave the place out and depend only on the id, name and flags.
    EXPECT_NE(m_out.macro.find("Cmd[1] 20 GetDistance (CMF_EXIST)\n"), std::string::npos);
    EXPECT_NE(m_out.macro.find("] 216 LineSingle (CMF_EXIST CMF_EVTPROC CMF_DRAW CMF_PRIMARY CMF_EXPOSE)\n"),
        std::string::npos);
    EXPECT_NE(m_out.macro.find("] 217 LineMultiple (CMF_EXIST CMF_EVTPROC CMF_DRAW CMF_PRIMARY CMF_EXPOSE)\n"),
        std::string::npos);
}

// Variables read and assigned and constants added or compared give the same
// values whether each word runs alone (as under the machine trace) or with
// the word after it.
TEST_F(KtMacrosTest, ReadsAssignmentsAndConstantsGiveTheirValuesEitherWay)
{
    // 5'6 is five feet six inches, 66 in all, so y is 67 and z is 0; the loop adds 0 to 9 into s,
    // which gives 45, and leaves i at 10. The last two arguments show that an assignment has a
    // value and is done before the next argument is read: both are 2.
    const char* program = "x = 5'6; y = x + 1; z = x - 66; s = 0; i = 0; while (i < 10) { s = s + i; i = i + 1; } "
                          "Record(y, z, s, i, i < 10, i <= 10, i > 9, i >= 11, i == 10, i != 10, y = 2, y);";
    const std::vector<std::string> expected = { "67", "0", "45", "10", "0", "1", "1", "0", "1", "0", "2", "2" };
    // The same program runs without a trace and under the machine trace, and both rounds have to
    // record one and the same list.
    for (const uint32_t trace : { 0u, uint32_t(kMacroTraceMachine) }) {
        SCOPED_TRACE(trace);
        m_host->SetTraceFlags(trace);
        m_record.values.clear();
        EXPECT_EQ(RunNow(program), 1);
        EXPECT_EQ(m_record.values, expected);
    }
    m_host->SetTraceFlags(0);
}

// ---- IsAny3D ----------------------------------------------------------------------

// The entity aids' view of the application: its active drawing.
class ActiveDrawingHost : public KtEntityAidsHost {
public:
    KtDbDrawing* ActiveDrawing() override { return drawing; }
    KtDbDrawing* drawing = nullptr;
};

// Each raised line is named by its place in the drawing, counted from 1;
// flat lines and a three-dimensional application write nothing.
TEST_F(KtMacrosTest, IsAny3DNamesTheRaisedEntitiesByTheirPlace)
{
    KtFakeDrawing drawing;
    drawing.main.Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
    drawing.main.Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 5)));
    drawing.main.Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(2, 2, 0)));
    // This line is level but lies at height 2, so it counts as raised just like the second one,
    // which climbs from 0 to 5. The first and third stay at height 0 and are not named.
    drawing.main.Add(new KtDbLine(KtGePoint3d(0, 0, 2), KtGePoint3d(1, 0, 2)));
    ActiveDrawingHost aids;
    aids.drawing = &drawing;
    // The earlier host is kept and put back at the end, because aids is local to this test and
    // must not be reached after it. There are only EXPECT checks in between, so the last line is
    // reached even when one fails.
    KtEntityAidsHost* previous = KtSetEntityAidsHost(&aids);
    KtMacro run(m_host.get());
    m_out.macro.clear();
    // The procedure is called directly, with a run that executes nothing, and finds its drawing
    // through the entity aids. The macro only gives it a way to the output window.
    EXPECT_EQ(IsAny3D(&run, 0), KT_STATUS_OK);
    EXPECT_EQ(m_out.macro, "3D=Line(2)3D=Line(4)");
    m_program->m_appFlags |= CAF_3D;
    m_out.macro.clear();
    EXPECT_EQ(IsAny3D(&run, 0), KT_STATUS_OK);
    EXPECT_EQ(m_out.macro, "");
    m_program->m_appFlags &= ~CAF_3D;
    KtSetEntityAidsHost(previous);
}

// ---- Escape -----------------------------------------------------------------------

// The window bridge on which Escape goes down once the run has started.
class EscapeHeld : public PfTestUi {
public:
    // The first look finds the key up, so the macro gets past the check made before an item
    // starts. Every later look finds it down, so the question has to come from inside the loop.
    bool IsEscapeDown() override { return ++polls > 1; }
    int polls = 0;
};

TEST_F(KtMacrosTest, EscapeHeldDownAsksToStopALoop)
{
    EscapeHeld ui;
    ui.answer = PfMessageAnswer::Yes;
    // The loop has no end of its own: only the Yes to the question lets this call return.
    RunNow("while (1) { } Record(\"after\");");
    EXPECT_TRUE(m_record.values.empty());
    // A loop that is running asks its own question, once.
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Do you really want to abort macro?");
}

// The window bridge on which Escape is down from the start.
class EscapeDownAtStart : public PfTestUi {
public:
    bool IsEscapeDown() override { return true; }
};

TEST_F(KtMacrosTest, EscapeHeldAsAnItemStartsAsksBeforeItRuns)
{
    EscapeDownAtStart ui;
    ui.answer = PfMessageAnswer::Yes;
    RunNow("Record(\"first\"); Record(\"second\");");
    EXPECT_TRUE(m_record.values.empty());
    // The question comes before the first item, and Yes drops the rest of the text with it:
    // neither Record runs and no second box appears. Its wording differs from the one a running
    // loop uses.
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Do you want to abort this macro?");
}

TEST_F(KtMacrosTest, ALateModuleLoadsByItsPlainNameOnFirstUse)
{
    KtLateModule procedures("KtMacroTestProcs");
    void* module = procedures.Handle();
    ASSERT_NE(module, nullptr);
    // The second call gives back the module already loaded instead of loading it again.
    EXPECT_EQ(procedures.Handle(), module);
    EXPECT_NE(dlsym(module, "RegisterProcedures"), nullptr);
    // The library's name is the right one, but a path in front of it is refused with a null handle
    // and a box.
    KtLateModule outside("../KtMacroTestProcs");
    EXPECT_EQ(outside.Handle(), nullptr);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "Can't load Dynamic Link Library (../KtMacroTestProcs).");
}

namespace {

// Current receives only the macro and its arguments, so the host it asks about is handed over
// here. The test clears it before the fixture destroys that host.
KtMacros* g_current = nullptr;

// Current(): writes how deep the running stack is and whether the host's
// current macro is the one calling.
KtStatus Current(KtMacro* macro, int nargs)
{
    macro->PopN(nargs);
    // Written as depth, running flag and caller, so a macro started directly gives 1:1:self.
    g_record->values.push_back(std::to_string(g_current->Running().size()) + ":" +
        std::to_string(g_current->IsRunning()) + ":" + (g_current->GetCurrentMacro() == macro ? "self" : "other"));
    return macro->PushNumber(kDtcNumber, 0);
}

TEST_F(KtMacrosTest, TheCurrentMacroIsTheInnermostRunAndNoneAtRest)
{
    g_current = m_host.get();
    ASSERT_TRUE(m_host->RegisterProcedure(nullptr, &Current, kDtcNumber, "Current", "...", int(kSymNoHelp)));
    EXPECT_EQ(m_host->GetCurrentMacro(), nullptr);
    EXPECT_EQ(m_host->IsRunning(), 0);

    // Flag 0x1 without the waiting flag lets this entry run inside Hook, one level deeper. It
    // records 2:1:self: the depth counts up, the running flag stays 1, and the inner macro is the
    // current one until it ends.
    m_host->SetPending(0x1, "Current();", nullptr);
    m_record.hook = [&] { m_host->RunPending(); };
    EXPECT_EQ(RunNow("Current(); Hook(); Current();"), 1);
    EXPECT_EQ(m_record.values, (std::vector<std::string>{ "1:1:self", "2:1:self", "1:1:self" }));
    EXPECT_EQ(m_host->GetCurrentMacro(), nullptr);
    EXPECT_EQ(m_host->IsRunning(), 0);
    m_record.hook = nullptr;
    g_current = nullptr;
}

TEST_F(KtMacrosTest, TheEditorIsOpenWhileTheHostFlagsHaveFour)
{
    // IsEditorOpen gives the flag itself, so the answer is 4 or 0 and not 1 or 0: 5 gives 4 and 3
    // gives 0. In 0xFFFFFFFB every bit but this one is set, which shows that the others have no
    // say.
    const struct {
        uint32_t flags;
        uint32_t open;
    } cases[] = { { 0, 0 }, { 4, 4 }, { 5, 4 }, { 3, 0 }, { 0xFFFFFFFBu, 0 }, { 0xFFFFFFFFu, 4 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        m_host->SetFlags(c.flags);
        EXPECT_EQ(m_host->IsEditorOpen(), c.open);
        EXPECT_EQ(m_host->GetFlags(), c.flags);
    }
    m_host->SetFlags(0);
    EXPECT_EQ(m_host->IsEditorActive(), 0);
    m_host->SetEditorActive(1);
    EXPECT_EQ(m_host->IsEditorActive(), 1);
}

} // namespace
