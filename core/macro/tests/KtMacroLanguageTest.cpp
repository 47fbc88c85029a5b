// The language end to end: lexer cases, precedence, calls, syntax errors
// and the ways a run ends, read back from the run's variables.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "core/macro/tests/KtMacroTestHost.h"
#include "core/settings/KtFileServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/KtDwgUnits.h"

namespace {

struct NumberCase {
    const char* source;
    const char* name;
    double expected;
};

class KtMacroLanguageTest : public KtMacroTest {};

// Values worked out by hand from the operators' meaning and precedence.
TEST_F(KtMacroLanguageTest, ExpressionsGiveTheirValues)
{
    const NumberCase cases[] = {
        {"x = -2^2;", "x", -4.0},
        {"x = 2^3^2;", "x", 512.0},
        {"x = 5'6+1;", "x", 67.0},
        {"x = 5';", "x", 60.0},
        {"x = 1.5e2;", "x", 150.0},
        {"x = 2e-1;", "x", 0.2},
        {"x = .;", "x", 0.0},
        {"x = 1e999999;", "x", 0.0},
        {"x = 0.4 && 1;", "x", 0.0},
        {"x = 1.7 || 0;", "x", 1.0},
        {"x = !0.0000001;", "x", 1.0},
        {"x = 6 & 3;", "x", 2.0},
        {"x = 6 | 3;", "x", 7.0},
        {"x = 7 mod 4;", "x", 3.0},
        {"x = 1 + 2 * 3;", "x", 7.0},
        {"x = (1 + 2) * 3;", "x", 9.0},
        {"x = 3 > 2;", "x", 1.0},
        {"x = 2 <> 2;", "x", 0.0},
        {"x = 2 == 2;", "x", 1.0},
        {"x = sqrt(16);", "x", 4.0},
        {"x = y = 3;", "y", 3.0},
        {"x = 1; /* a\ncomment */ x = x + 1; // more\n# and more\n", "x", 2.0},
        {"x = 1;\x1a x = 2;", "x", 1.0},
        // Every number type keyword declares a number.
        {"BOOL b; HANDLE h; MSGID m; SCALAR c; b = 1; h = b + 1; m = h + 1; c = m + 1;", "c", 4.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.source), 1) << c.source;
        EXPECT_NEAR(Number(c.name), c.expected, 1e-9) << c.source;
    }
}

TEST_F(KtMacroLanguageTest, LexerGivesTokensOfTheSource)
{
    EXPECT_EQ(Run("STRING s, t, u; s = \"\\x41\"; t = \"\\65\\tB\"; u = \"q\\\"\";"), 1);
    EXPECT_EQ(Text("s"), "A");
    EXPECT_EQ(Text("t"), "A\tB");
    EXPECT_EQ(Text("u"), "q\"");
    // 5' before a semicolon is 5 feet 0 inches.
    EXPECT_EQ(Run("x = 5';"), 1);
    EXPECT_EQ(Number("x"), 60.0);
}

// Names and keywords compare by case as "MacroCaseSensitive" says (by case
// unless it is 0).
TEST_F(KtMacroLanguageTest, CaseOfNamesFollowsTheSetting)
{
    m_out.answer = PfMessageAnswer::No;
    EXPECT_EQ(Run("abc = 1; ABC = 2; x = 0; If (1) x = 1;"), 1);
    EXPECT_EQ(Number("abc"), 1.0);
    EXPECT_EQ(Number("ABC"), 2.0);
    EXPECT_EQ(Number("x"), 0.0);
    EXPECT_NE(Boxes().find("Syntax error"), std::string::npos);
    KtIni::SetBool(78, false);
    m_out.Clear();
    EXPECT_EQ(Run("abc = 1; ABC = 2; x = 0; If (1) x = 1; WHILE (x < 5) x = x + 1;"), 1);
    EXPECT_EQ(Number("abc"), 2.0);
    EXPECT_EQ(Number("x"), 5.0);
    EXPECT_EQ(Boxes(), "");
}

// A length times a length is an area; a length plus a plain number is a
// plain number; two lengths added stay a length.
TEST_F(KtMacroLanguageTest, UnitKindsOfResults)
{
    EXPECT_EQ(Run("LENGTH a; a = 2; Probe(a * a); Probe(a + 1); Probe(a + a); Probe(3'0 * 2);"), 1);
    ASSERT_EQ(m_host->probeClasses.size(), 4u);
    EXPECT_EQ(m_host->probeClasses[0], 0x40103u);
    EXPECT_EQ(m_host->probeClasses[1], 0x10103u);
    EXPECT_EQ(m_host->probeClasses[2], 0x4020103u);
    EXPECT_EQ(m_host->probeClasses[3], 0x10103u);
    EXPECT_EQ(m_host->probeValues[0], 4.0);
    EXPECT_EQ(m_host->probeValues[3], 72.0);
}

// Variables hold internal units (inches): in a drawing measured in feet a
// length of 2 is kept as 24 and read back as 2; a plain number is kept as
// it is; a point's component is a length.
TEST_F(KtMacroLanguageTest, VariablesHoldInternalUnits)
{
    KtDwgUnitValues feet;
    feet.linearType = 1;
    KtSetCurrentDrawingUnits(&feet);
    EXPECT_EQ(Run("LENGTH a; a = 2; b = a + 1; XY p; p.x = 3; c = p.x; LENGTH d; d = a;"), 1);
    KtSetCurrentDrawingUnits(nullptr);
    EXPECT_EQ(Number("a"), 24.0);
    EXPECT_EQ(Number("b"), 3.0);
    EXPECT_EQ(Number("c"), 3.0);
    EXPECT_EQ(Number("d"), 24.0);
    KtSTB* p = m_macro->Symbols().Find("p", true);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->value.point, nullptr);
    EXPECT_EQ(p->value.point[0], 36.0);
}

TEST_F(KtMacroLanguageTest, ControlStatements)
{
    // while tests exactly 0: 1e-7 loops; if counts it as false.
    EXPECT_EQ(Run("n = 0; x = 0.0000001; while (x) { n = n + 1; if (n > 3) break; }"
                  "if (x) y = 1; else y = 2;"),
              1);
    EXPECT_EQ(Number("n"), 4.0);
    EXPECT_EQ(Number("y"), 2.0);
    // A single-statement body loops; continue skips the rest of the body.
    EXPECT_EQ(Run("i = 0; s = 0; while (i < 10) { i = i + 1; if (i mod 2) continue; s = s + i; }"), 1);
    EXPECT_EQ(Number("s"), 30.0);
    EXPECT_EQ(Run("i = 0; while (i < 5) i = i + 1;"), 1);
    EXPECT_EQ(Number("i"), 5.0);
    // An if without else as the last item runs at the end.
    EXPECT_EQ(Run("x = 1; if (x) z = 9;"), 1);
    EXPECT_EQ(Number("z"), 9.0);
    // An if before a definition runs all the same.
    EXPECT_EQ(Run("x = 0; if (1) x = 5; function f() { return 1; } y = f();"), 1);
    EXPECT_EQ(Number("x"), 5.0);
    EXPECT_EQ(Number("y"), 1.0);
    // A loop, an else part or a definition ending in an if without else
    // leaves the token after it to the next item.
    EXPECT_EQ(Run("i = 0; while (i < 3) if (1) i = i + 1; z = 5;"), 1);
    EXPECT_EQ(Number("i"), 3.0);
    EXPECT_EQ(Number("z"), 5.0);
    EXPECT_EQ(Run("if (0) x = 1; else if (1) y = 2; z = 5;"), 1);
    EXPECT_EQ(Number("y"), 2.0);
    EXPECT_EQ(Number("z"), 5.0);
    EXPECT_EQ(Run("function f() if (1) return 1; z = 5; w = f();"), 1);
    EXPECT_EQ(Number("z"), 5.0);
    EXPECT_EQ(Number("w"), 1.0);
    EXPECT_EQ(Run("function g() while (1) if (1) return 2; function h() return 3; w = g() + h();"), 1);
    EXPECT_EQ(Number("w"), 5.0);
    EXPECT_EQ(Boxes(), "");
    // A dangling else belongs to the nearest if.
    EXPECT_EQ(Run("a = 1; b = 0; if (a) if (b) r = 1; else r = 2;"), 1);
    EXPECT_EQ(Number("r"), 2.0);
}

TEST_F(KtMacroLanguageTest, FunctionsAndArguments)
{
    EXPECT_EQ(Run("function f() { return %1 + 1; } x = f(41);"), 1);
    EXPECT_EQ(Number("x"), 42.0);
    EXPECT_EQ(Run("function fact() { if (%1 < 2) return 1; return %1 * fact(%1 - 1); } x = fact(10);"), 1);
    EXPECT_EQ(Number("x"), 3628800.0);
    EXPECT_EQ(Run("function s() { return %1 - %2; } x = s(10, 3);"), 1);
    EXPECT_EQ(Number("x"), 7.0);
    // break outside a loop leaves the function body, which then returns to
    // its call (with 0 for a function) instead of ending the caller's item.
    EXPECT_EQ(Run("function b() { break; return 5; } x = b(); y = x + 2;"), 1);
    EXPECT_EQ(Number("x"), 0.0);
    EXPECT_EQ(Number("y"), 2.0);
}

TEST_F(KtMacroLanguageTest, CallFailuresEndTheRun)
{
    const struct {
        const char* source;
        int result;
        const char* message;
    } cases[] = {
        {"function g() { x = 1; } y = g(); z = 1;", 3, "(Function) returns no value 'g.'"},
        {"procedure p() { return 1; } p(); z = 1;", 3, "(Procedure) returns value 'p.'"},
        {"function r() { return r(%1 + 1); } y = r(1); z = 1;", 2, "Call nested too deeply in r"},
        {"function a() { return %3; } y = a(1); z = 1;", 3, "Argument not passed to a."},
        {"y = %0; z = 1;", 3, "Strange %... variable"},
        {"y = 5 / 0; z = 1;", 1, "Division by zero while evaluating expression."},
        {"y = w + 1; z = 1;", 3, "Undefined variable: w."},
    };
    for (const auto& c : cases) {
        m_out.Clear();
        EXPECT_EQ(Run(c.source), c.result) << c.source;
        EXPECT_FALSE(Defined("z")) << c.source;
        EXPECT_NE(Boxes().find(c.message), std::string::npos) << c.source << ": " << Boxes();
    }
}

// Checks of the lexer, the compiler and the machine that ask OK or Cancel:
// Cancel ends the run with the code the check gives, OK goes on where the
// check allows it.
TEST_F(KtMacroLanguageTest, ChecksAnsweredOkOrCancel)
{
    const struct {
        std::string source;
        PfMessageAnswer answer;
        int result;
        bool goesOn;
        const char* message;
    } cases[] = {
        {"LIST l; z = 1;", PfMessageAnswer::Cancel, 2, false, "Invalid type definition"},
        {"LIST l; z = 1;", PfMessageAnswer::Ok, 1, true, "Invalid type definition"},
        {"y = %nosuch; z = 1;", PfMessageAnswer::Cancel, 2, false, "Undefined system variable '%nosuch.'"},
        {"@\"" + m_folder + "/none.D\"x\nz = 1;", PfMessageAnswer::Ok, 3, false,
         "Invalid arguments calling macro"},
        // A return outside a definition, compiled on OK, finds no call to
        // return from.
        {"return 1; z = 1;", PfMessageAnswer::Ok, 3, false, "Bad frame pointer in return."},
        {"return 1; z = 1;", PfMessageAnswer::Cancel, 2, false, "'return' used outside definition."},
    };
    for (const auto& c : cases) {
        m_out.Clear();
        m_out.answer = c.answer;
        EXPECT_EQ(Run(c.source), c.result) << c.source;
        EXPECT_EQ(Defined("z"), c.goesOn) << c.source;
        EXPECT_NE(Boxes().find(c.message), std::string::npos) << c.source << ": " << Boxes();
    }
}

TEST_F(KtMacroLanguageTest, RecursionAMillionDeepStopsWithTheMessage)
{
    const char* source = "function r() { if (%1 > 1000000) return 0; return r(%1 + 1); } y = r(1); z = 1;";
    EXPECT_EQ(Run(source), 2);
    EXPECT_NE(Boxes().find("Call nested too deeply in r"), std::string::npos);
    EXPECT_FALSE(Defined("z"));
    // With the largest stacks the store allows the run still ends by a
    // message of the machine, never by the thread's stack.
    KtIni::SetIndex(27, 6000);
    KtIni::SetIndex(28, 5000);
    m_out.Clear();
    const int result = Run(source);
    EXPECT_TRUE(result == 2 || result == 3) << result;
    EXPECT_TRUE(Boxes().find("Call nested too deeply") != std::string::npos ||
                Boxes().find("Stack too deep") != std::string::npos)
        << Boxes();
    EXPECT_FALSE(Defined("z"));
    // Calls without arguments leave the data stack alone: the frames, or the
    // nesting the thread's stack can hold, end the run.
    m_out.Clear();
    EXPECT_EQ(Run("n = 0; function q() { n = n + 1; if (n > 1000000) return 0; return q(); } y = q(); z = 1;"), 2);
    EXPECT_NE(Boxes().find("Call nested too deeply"), std::string::npos) << Boxes();
    EXPECT_FALSE(Defined("z"));
    EXPECT_GT(Number("n"), 100.0);
    // Blocks nested in every call: the frames alone would let the thread's
    // stack run out first.
    std::string nested = "n = 0; function d() { n = n + 1; ";
    for (int i = 0; i < 40; ++i)
        nested += "if (1) ";
    nested += "return d(); } y = d(); z = 1;";
    m_out.Clear();
    EXPECT_EQ(Run(nested), 2);
    EXPECT_NE(Boxes().find("Call nested too deeply in d"), std::string::npos) << Boxes();
    EXPECT_FALSE(Defined("z"));
}

TEST_F(KtMacroLanguageTest, SyntaxErrorAnsweredNoRunsWhatCameBefore)
{
    m_out.answer = PfMessageAnswer::No;
    EXPECT_EQ(Run("x = 1; y = ) 5; z = 3;"), 1);
    EXPECT_EQ(Number("x"), 1.0);
    EXPECT_EQ(Number("z"), 3.0);
    EXPECT_NE(Boxes().find("Syntax error in macro"), std::string::npos);
    // A faulty token that ends its statement leaves the next one in place.
    m_out.Clear();
    m_out.answer = PfMessageAnswer::No;
    EXPECT_EQ(Run("x = 1; y = ; z = 3; w = 4;"), 1);
    EXPECT_EQ(Number("z"), 3.0);
    EXPECT_EQ(Number("w"), 4.0);
    // A function call cannot stand alone as a statement.
    m_out.Clear();
    m_out.answer = PfMessageAnswer::No;
    EXPECT_EQ(Run("function f() { return 1; } f(); z = 2;"), 1);
    EXPECT_NE(Boxes().find("Syntax error"), std::string::npos);
    EXPECT_EQ(Number("z"), 2.0);
}

// The question names the run's text, the line and the faulty token: a
// character by its code and itself, a token by its name.
TEST_F(KtMacroLanguageTest, SyntaxErrorNamesThePlaceAndTheToken)
{
    const struct {
        const char* source;
        const char* expected;
    } cases[] = {
        {"x = 1;\ny = ) 5;", "Syntax error in macro (x = 1;\ny = ) 5;)\nat line 2. Current token is an ASCII Character 41->).\n"},
        {"y = 5 5;", "Syntax error in macro (y = 5 5;)\nat line 1. Current token is a NUMBER.\n"},
        {"\n\ny = 5 while;", "at line 3. Current token is a WHILE.\n"},
    };
    for (const auto& c : cases) {
        m_out.Clear();
        m_out.answer = PfMessageAnswer::No;
        EXPECT_EQ(Run(c.source), 1) << c.source;
        EXPECT_NE(Boxes().find(c.expected), std::string::npos) << c.source << ": " << Boxes();
        EXPECT_NE(Boxes().find("Do you want to abort this macro?"), std::string::npos) << Boxes();
    }
}

// The status line, as the application is asked to show it.
class StatusLineApp : public KtTestApp {
public:
    using KtTestApp::KtTestApp;
    void DgeRequest(const std::string& text, int /*code*/) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

// What the compiler and a syntax error answered Yes put on the status line:
// the faulty line with "<<--" at the error point, of the run's text or of
// the included file the error is in.
TEST_F(KtMacroLanguageTest, StatusLineTellsThePlaceAndTheCompilersNotes)
{
    auto* app = new StatusLineApp(m_folder + "/Halvern");
    m_app.reset(app);
    KtSetAppContext(app);
    {
        std::ofstream f(m_folder + "/bad.D");
        f << "a = 1;\nb = ) 2;\nc = 3;\n";
    }
    const struct {
        std::string source;
        PfMessageAnswer answer;
        const char* expected;
    } cases[] = {
        {"x = 1;\ny = ) 5;\nz = 1;", PfMessageAnswer::Yes, "Current line: y = )<<-- 5;"},
        {"@" + m_folder + "/bad.D\nz = 1;", PfMessageAnswer::Yes, "Current line: b = )<<-- 2;"},
        {"i = 0; continue;", PfMessageAnswer::No, "'continue' used outside while."},
        {"i = 0; break;", PfMessageAnswer::No, "'break' used outside while."},
        {"switch (1);", PfMessageAnswer::No, "Command not implemented yet."},
        {"function f() { return 1; } function f() { return 2; }", PfMessageAnswer::No, "Redefining existing function"},
        {"procedure p() { } procedure p() { }", PfMessageAnswer::No, "Redefining existing procedure"},
        {"x = 1; while (1) { x = 2;", PfMessageAnswer::No, "Normal exit from macro"},
    };
    for (const auto& c : cases) {
        app->lines.clear();
        m_out.Clear();
        m_out.answer = c.answer;
        EXPECT_EQ(Run(c.source), 1) << c.source;
        EXPECT_NE(std::find(app->lines.begin(), app->lines.end(), c.expected), app->lines.end())
            << c.source << ": " << (app->lines.empty() ? std::string("(nothing)") : app->lines.back());
        if (c.answer == PfMessageAnswer::Yes) {
            EXPECT_FALSE(Defined("z")) << c.source;
        }
    }
}

TEST_F(KtMacroLanguageTest, SyntaxErrorAnsweredYesStopsTheRun)
{
    m_out.answer = PfMessageAnswer::Yes;
    EXPECT_EQ(Run("x = 1; y = ) 5; z = 3;"), 1);
    EXPECT_EQ(Number("x"), 1.0);
    EXPECT_FALSE(Defined("z"));
}

TEST_F(KtMacroLanguageTest, AbortResults)
{
    // The host's abort request.
    m_host->abortFromProbe = true;
    EXPECT_EQ(Run("Probe(1); z = 1;"), 119);
    EXPECT_FALSE(Defined("z"));
    EXPECT_FALSE(m_host->IsAbortRequested());
    m_host->abortFromProbe = false;
    // The ceiling of a run's strings.
    m_out.Clear();
    EXPECT_EQ(Run("STRING s; s = \"ab\"; n = 0; while (1) { s = s + s; n = n + 1; }"), 3);
    EXPECT_NE(Boxes().find("insufficient memory"), std::string::npos);
    // s held 2^(n+1) bytes when the run ended: within the run's 64 MB, far
    // short of what the process could take.
    EXPECT_GE(Number("n"), 16.0);
    EXPECT_LE(Number("n"), 25.0);
}

TEST_F(KtMacroLanguageTest, BadSourceEndsWithoutHarm)
{
    const struct {
        std::string source;
        int result;
        const char* message;
    } cases[] = {
        {std::string(1 << 20, '('), 1, "Syntax error"},
        {std::string(100000, '{'), 1, "Syntax error"},
        {"x" + std::string(10000, 'a') + " = 1;", 3, "is too long"},
        {"STRING s; s = \"" + std::string(300, 'q') + "\";", 3, "too long"},
        {"x = 1; /* open", 1, "Unterminated comment."},
        {"STRING s; s = \"open", 3, "Missing quote in string constant."},
        {"x = %99999999999;", 3, "Argument not passed"},
        {"x = 5'''", 1, ""},
        {std::string("x = 1;\0 y = 2;", 13), 1, ""},
        {"x = \xff\xfe\x80;", 3, "Undefined variable"},
    };
    m_out.answer = PfMessageAnswer::No;
    for (const auto& c : cases) {
        m_out.Clear();
        m_out.answer = PfMessageAnswer::No;
        EXPECT_EQ(Run(c.source), c.result) << c.source.substr(0, 40);
        EXPECT_NE(Boxes().find(c.message), std::string::npos) << c.source.substr(0, 40) << ": " << Boxes().substr(0, 200);
    }
}

TEST_F(KtMacroLanguageTest, IncludesReadRegularFilesOnly)
{
    const std::string dir = m_folder + "/macros";
    ::mkdir(dir.c_str(), 0700);
    {
        std::ofstream f(dir + "/part.D");
        f << "y = 7;\x1a y = 8;";
    }
    {
        std::ofstream f(dir + "/latin.D", std::ios::binary);
        f << "STRING s; s = \"caf\xe9\";";
    }
    EXPECT_EQ(Run("@" + dir + "/part two words;\nx = y + 1;"), 1);
    EXPECT_EQ(Number("x"), 8.0);
    EXPECT_EQ(m_macro->IncludeArgument(), "two words");
    EXPECT_EQ(Run("@\"" + dir + "/latin.D\"\n"), 1);
    EXPECT_EQ(Text("s"), "caf\xc3\xa9");

    const std::string fifo = dir + "/pipe.D";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& target : {dir, fifo, std::string("/dev/zero"), dir + "/missing"}) {
        m_out.Clear();
        EXPECT_EQ(Run("@" + target + "\nx = 1;"), 1) << target;
        EXPECT_EQ(Number("x"), 1.0);
        EXPECT_NE(Boxes().find("Can't find file"), std::string::npos) << target;
    }
    // A file that includes itself stops at the file stack's size.
    {
        std::ofstream f(dir + "/self.D");
        f << "n = n + 1;\n@" << dir << "/self\n";
    }
    m_out.Clear();
    EXPECT_EQ(Run("n = 0;\n@" + dir + "/self\n"), 1);
    EXPECT_EQ(Number("n"), 2.0);
    EXPECT_NE(Boxes().find("Too many nested macro files."), std::string::npos);
    m_out.Clear();
    EXPECT_EQ(Run("@" + std::string(10000, 'n') + "\n"), 3);
    EXPECT_NE(Boxes().find("is too long"), std::string::npos);
    // A name without a folder is a file of the macro folder, "D" added.
    struct MacroFolder : KtFileServices {
        bool GetFileKind(int kind, int32_t& filter, int32_t& folder) override
        {
            if (kind != kFileKindMacro)
                return false;
            filter = kNoFilter;
            folder = kPathMacro;
            return true;
        }
    } services;
    struct Installed {
        KtFileServices* previous;
        ~Installed() { KtSetFileServices(previous); }
    } installed{KtSetFileServices(&services)};
    KtIni::SetString(kPathMacro, dir.c_str());
    m_out.Clear();
    EXPECT_EQ(Run("@part two words;\nx = y + 1;"), 1);
    EXPECT_EQ(Number("x"), 8.0);
    EXPECT_EQ(m_macro->IncludeArgument(), "two words");
    // A name that fits, whose path in the macro folder would not, is too
    // long as well: never a shorter path's file. The shorter file exists.
    const std::string stem(kMacroFileNameMax - dir.size() - 1, 'p');
    {
        std::ofstream f(dir + "/" + stem);
        f << "y = 5;";
    }
    m_out.Clear();
    EXPECT_EQ(Run("y = 1;\n@" + stem + "\nz = 1;"), 3);
    EXPECT_EQ(Number("y"), 1.0);
    EXPECT_FALSE(Defined("z"));
    EXPECT_NE(Boxes().find("is too long"), std::string::npos) << Boxes();
}

TEST_F(KtMacroLanguageTest, PointVariables)
{
    EXPECT_EQ(Run("XY p; p.x = 3; p.y = 4; d = sqrt(p.x * p.x + p.y * p.y);"), 1);
    EXPECT_EQ(Number("d"), 5.0);
    m_out.Clear();
    m_out.answer = PfMessageAnswer::Cancel;
    EXPECT_EQ(Run("XY p; p.w = 1;"), 2);
    EXPECT_NE(Boxes().find("Invalid XYZ substructure reference to '.w'."), std::string::npos);
}

// Procedures that write variables take them after their fixed arguments,
// with or without "&": numbers, strings and points.
TEST_F(KtMacroLanguageTest, ProceduresWriteTheVariablesTheyAreGiven)
{
    EXPECT_EQ(Run("STRING t; Fill(\"ab\", 3, &n, t); XY p; Corner(2, &p); a = p.x; b = p.y;"
                  "x = Fill(\"c\", 1 + 1, m, t) + 1;"),
              1);
    EXPECT_EQ(Number("n"), 6.0);
    EXPECT_EQ(Number("m"), 4.0);
    EXPECT_EQ(Text("t"), "cc");
    EXPECT_EQ(Number("a"), 2.0);
    EXPECT_EQ(Number("b"), 3.0);
    EXPECT_EQ(Number("x"), 1.0);
    EXPECT_EQ(Boxes(), "");
    EXPECT_EQ(m_macro->DataDepth(), 0);
}

// A value of the wrong kind kept with OK is converted, never read as the
// other kind's bits; Cancel ends the run.
// With two dimensions a point is two entries: the procedure's z is dropped
// and a point taken from the stack has z = 0.
TEST_F(KtMacroLanguageTest, PointsInTwoDimensions)
{
    EXPECT_EQ(Run("XY p; p = Point(); a = p.x; b = p.y; z = ZOf(p); w = ZOf(Point());"), 1);
    EXPECT_EQ(Number("a"), 1.0);
    EXPECT_EQ(Number("b"), 2.0);
    EXPECT_EQ(Number("z"), 0.0);
    EXPECT_EQ(Number("w"), 0.0);
    EXPECT_EQ(m_host->probeValues, std::vector<double>({1.0, 2.0, 1.0, 2.0}));
    EXPECT_EQ(m_macro->DataDepth(), 0);
}

// With three dimensions a point is three entries: x, y and z, each with
// its axis in the class.
TEST_F(KtMacroLanguageTest, PointsInThreeDimensions)
{
    m_macro = std::make_unique<KtMacro>(m_host.get());
    m_macro->SetNDims(3);
    int result = 0;
    ASSERT_EQ(m_macro->Run(nullptr, "XYZ p; p = Point(); a = p.z; p.z = 7; z = ZOf(p); w = ZOf(Point());", &result), 1);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Number("a"), 3.0);
    EXPECT_EQ(Number("z"), 7.0);
    EXPECT_EQ(Number("w"), 3.0);
    EXPECT_EQ(m_macro->DataDepth(), 0);
    m_host->probeValues.clear();
    m_macro = std::make_unique<KtMacro>(m_host.get());
    m_macro->SetNDims(3);
    ASSERT_EQ(m_macro->Run(nullptr, "XYZ p; p = Point(); p.z = 7; Probe(p);", &result), 1);
    EXPECT_EQ(m_host->probeClasses, std::vector<uint32_t>({0x20103u, 0x1020103u, 0x2020103u}));
    EXPECT_EQ(m_host->probeValues, std::vector<double>({1.0, 2.0, 7.0}));
    EXPECT_EQ(m_macro->DataDepth(), 0);
}

TEST_F(KtMacroLanguageTest, WrongKindOnTheStackIsConvertedOnOk)
{
    m_out.answer = PfMessageAnswer::Ok;
    EXPECT_EQ(Run("x = Twice(\"21\"); y = Length(12345);"), 1);
    EXPECT_EQ(Number("x"), 42.0);
    EXPECT_EQ(Number("y"), 5.0);
    EXPECT_NE(Boxes().find("Invalid argument on stack for function Twice(...)."), std::string::npos);
    m_out.Clear();
    m_out.answer = PfMessageAnswer::Cancel;
    EXPECT_EQ(Run("x = Twice(\"21\"); z = 1;"), 3);
    EXPECT_FALSE(Defined("z"));
}

TEST_F(KtMacroLanguageTest, LimitsOfTheBuffers)
{
    std::string sum = "x = 1";
    for (int i = 0; i < 1500; ++i)
        sum += "+1";
    EXPECT_EQ(Run(sum + ";"), 3);
    EXPECT_NE(Boxes().find("Macro program too big"), std::string::npos);
    m_out.Clear();
    std::string args = "x = Twice(1";
    for (int i = 0; i < 300; ++i)
        args += ",1";
    EXPECT_EQ(Run(args + ");"), 3);
    EXPECT_NE(Boxes().find("Stack too deep"), std::string::npos) << Boxes();
    // The third argument of a call of three.
    EXPECT_EQ(Run("function third() { return %3; } x = third(4, 5, 6);"), 1);
    EXPECT_EQ(Number("x"), 6.0);
}

// A loop whose code the input ended in the middle of does nothing.
TEST_F(KtMacroLanguageTest, UnfinishedLoopDoesNothing)
{
    m_out.answer = PfMessageAnswer::No;
    EXPECT_EQ(Run("x = 1; while (1) { x = 2;"), 1);
    EXPECT_EQ(Number("x"), 1.0);
}

// The machine runs the words of common expressions and statements together.
// Each program runs twice: as it comes, and with the stack traced, which
// makes every word go its own way. Both leave the values worked out by hand,
// the same result, boxes and count of instructions; a string grown by an
// append is its own, never shared with the variable it was read from.
TEST_F(KtMacroLanguageTest, WordsRunTogetherLeaveWhatTheWordsLeave)
{
    struct Case {
        const char* source;
        const char* name;
        double number;      // NaN: a text variable
        const char* text;
        int result;
        bool feet;          // in a drawing measured in feet
    };
    const double kText = std::nan("");
    const Case cases[] = {
        { "s = 0; i = 0; while (i < 10) { s = s + i; i = i + 1; }", "s", 45, nullptr, 1, false },
        { "s = 0; i = 0; while (i < 10) { s = s + i; i = i + 1; }", "i", 10, nullptr, 1, false },
        { "i = 0; while (i <= 2.5) i = i + 1;", "i", 3, nullptr, 1, false },
        { "x = 2; y = x * x - 1 + x;", "y", 5, nullptr, 1, false },
        { "x = 3; y = 10 - x - 1;", "y", 6, nullptr, 1, false },
        { "x = 3; y = 10 - (x - 1);", "y", 8, nullptr, 1, false },
        { "x = y = 3;", "x", 3, nullptr, 1, false },
        { "x = 4; y = (x > 3) + (x >= 4) + (x < 5) + (x <= 3) + (x == 4) + (x <> 4);", "y", 4, nullptr, 1, false },
        { "function f() { return %1 * 2 + 1; } x = f(3) + 1;", "x", 8, nullptr, 1, false },
        { "function f() { return %1 + %2; } i = 0; while (i < 5) i = f(i, 1);", "i", 5, nullptr, 1, false },
        { "s = 0; i = 0; while (i < 5) { s = s + i; if (s > 3) break; i = i + 1; }", "s", 6, nullptr, 1, false },
        { "s = 0; i = 0; while (i < 5) { s = s + i; if (s > 3) break; i = i + 1; }", "i", 3, nullptr, 1, false },
        // A length variable keeps inches: 2 feet and 2 feet are 48; a plain
        // number keeps what it is given, as feet times feet is 4.
        { "LENGTH a, b; a = 2; b = a + a;", "b", 48, nullptr, 1, true },
        { "LENGTH a; a = 2; c = a * a;", "c", 4, nullptr, 1, true },
        { "LENGTH a; a = 2; d = a + 1;", "d", 3, nullptr, 1, true },
        { "x = y + 1;", "x", std::nan(""), nullptr, 3, false },
        { "STRING t, u; t = \"ab\"; u = t; t = t + \"c\";", "u", kText, "ab", 1, false },
        { "STRING t, u; t = \"ab\"; u = t; t = t + \"c\";", "t", kText, "abc", 1, false },
        { "STRING t; t = \"ab\"; t = t + t;", "t", kText, "abab", 1, false },
        { "STRING t, u; t = \"ab\"; u = \"x\"; u = t + u; t = t + \"!\";", "u", kText, "abx", 1, false },
        { "STRING t, u; t = \"ab\"; u = \"x\"; u = t + u; t = t + \"!\";", "t", kText, "ab!", 1, false },
        { "STRING t, u; t = \"ab\"; u = t + \"\"; t = t + \"c\";", "u", kText, "ab", 1, false },
        { "STRING t, u; t = \"ab\"; u = t + \"\";", "u", kText, "ab", 1, false },
        // The space t lets go is taken again by the next strings: u's text
        // lives in its own.
        { "STRING t, u; t = \"ab\"; u = t + \"\"; t = \"q\"; t = t + \"rs\";", "u", kText, "ab", 1, false },
        { "STRING t, u; t = \"ab\"; u = \"\" + t; t = \"q\"; t = t + \"rs\";", "u", kText, "ab", 1, false },
        { "STRING t; t = \"\"; i = 0; while (i < 5) { t = t + \"x\"; i = i + 1; }", "t", kText, "xxxxx", 1, false },
        // Loops of number statements alone, calls of functions that return
        // operands of their arguments among them, and loops near them that
        // are not.
        { "LENGTH a; a = 0; i = 0; while (i < 3) { a = a + 2; i = i + 1; }", "a", 72, nullptr, 1, true },
        { "LENGTH a; a = 1; i = 0; while (i < a) i = i + 0.5;", "i", 1, nullptr, 1, true },
        { "i = 0; while (i < 3) { j = i * 2; i = i + 1; }", "j", 4, nullptr, 1, false },
        { "i = 0; while (i < 3) { j = i; k = j + 1; i = i + 1; }", "k", 3, nullptr, 1, false },
        { "i = 0; while (i <> 3) i = i + 1;", "i", 3, nullptr, 1, false },
        { "i = 0; while (i == 0) i = i - 1;", "i", -1, nullptr, 1, false },
        { "i = 0; while (i >= 0 - 2) i = i - 1;", "i", -3, nullptr, 1, false },
        { "i = 5; while (i < 3) {}", "i", 5, nullptr, 1, false },
        { "function g() { s = 0; i = 0; while (i < %1) { s = s + %2; i = i + 1; } return s; } x = g(4, 2.5);", "x",
            10, nullptr, 1, false },
        { "function f() { return %1 * %2 - %3; } i = 1; n = 0; while (n < 4) { i = f(i, 3, 1) + 0; n = n + 1; }", "i",
            41, nullptr, 1, false },
        { "function f() { return %1 * %2; } i = 1; while (i < 100) i = f(i + 1, 2 * i);", "i", 3280, nullptr, 1,
            false },
        { "function z() { return 2; } i = 0; while (i < 5) i = i + z();", "i", 6, nullptr, 1, false },
        { "function z() { return 2; } i = 0; while (i < 5) i = z() + i;", "i", 6, nullptr, 1, false },
        { "function h() { t = %1 + 1; return t; } i = 0; while (i < 3) i = h(i);", "i", 3, nullptr, 1, false },
        { "function f() { return %2; } i = 0; while (i < 3) i = f(i);", "i", 0, nullptr, 3, false },
        // The innermost g calls f with every frame but one in use.
        { "function f() { return %1 + 1; } function g() { if (%1 > 0) return g(%1 - 1); i = 0; "
          "while (i < 2) i = f(i); return i; } x = g(126);",
            "x", std::nan(""), nullptr, 2, false },
        { "function f() { return %1 + 1; } function g() { if (%1 > 0) return g(%1 - 1); i = 0; "
          "while (i < 2) i = f(i); return i; } x = g(125);",
            "x", 2, nullptr, 1, false },
    };
    KtDwgUnitValues feet;
    feet.linearType = 1;
    for (const Case& c : cases) {
        struct Outcome {
            int result;
            double number;
            std::string text;
            std::string boxes;
            uint64_t instructions;
            size_t stringBytes;
            bool ownStrings; // no two symbols share a string
        } outcome[2];
        for (int wordByWord = 0; wordByWord < 2; ++wordByWord) {
            m_host->trace = wordByWord ? kMacroTraceStack : 0;
            m_out.Clear();
            KtSetCurrentDrawingUnits(c.feet ? &feet : nullptr);
            const int result = Run(c.source);
            KtSetCurrentDrawingUnits(nullptr);
            std::set<const char*> strings;
            bool own = true;
            for (const KtSTB* sym = m_macro->Symbols().Head(); sym; sym = sym->next) {
                if (KtDtcValueKind(sym->dataClass) == KtValue_String && sym->value.string)
                    own = strings.insert(sym->value.string).second && own;
            }
            outcome[wordByWord] = { result, Number(c.name), Text(c.name), Boxes(), m_macro->InstructionCount(),
                m_macro->StringBytes(), own };
        }
        m_host->trace = 0;
        for (const Outcome& o : outcome) {
            EXPECT_EQ(o.result, c.result) << c.source;
            EXPECT_TRUE(o.ownStrings) << c.source;
            if (c.text) {
                EXPECT_EQ(o.text, c.text) << c.source << ": " << c.name;
            } else if (std::isnan(c.number)) {
                EXPECT_TRUE(std::isnan(o.number)) << c.source << ": " << c.name;
            } else {
                EXPECT_EQ(o.number, c.number) << c.source << ": " << c.name;
            }
        }
        EXPECT_EQ(outcome[0].boxes, outcome[1].boxes) << c.source;
        EXPECT_EQ(outcome[0].instructions, outcome[1].instructions) << c.source;
        EXPECT_EQ(outcome[0].stringBytes, outcome[1].stringBytes) << c.source;
    }
}

// Loops made at random of the statements and calls the machine runs
// together, and of some it does not, run as they come and word by word: both
// leave the same bits in every variable, the same result, boxes and count of
// instructions.
TEST_F(KtMacroLanguageTest, RandomLoopsLeaveWhatTheirWordsLeave)
{
    std::mt19937 random(20261231);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const char* const operators[] = { " + ", " - ", " * ", " < ", " > ", " <= ", " >= ", " == ", " <> ", " / " };
    const char* const variables[] = { "a", "b", "c", "i", "n", "d" };
    const char* const constants[] = { "0", "1", "2", "3", "0.5", "7" };
    const auto operand = [&]() -> std::string {
        return pick(2) ? variables[pick(pick(8) ? 5 : 6)] : constants[pick(6)];
    };
    // Operands joined by operators, now and then one in brackets.
    const auto chain = [&](const std::string& first) {
        std::string text = first;
        for (int n = pick(4); n > 0; --n) {
            const char* op = operators[pick(pick(12) ? 9 : 10)];
            text += op + (pick(8) ? operand() : "(" + operand() + operators[pick(3)] + operand() + ")");
        }
        return text;
    };
    const auto value = [&]() -> std::string {
        switch (pick(5)) {
        case 0: return chain("f(" + chain(operand()) + ", " + chain(operand()) + ")");
        case 1: return chain("g(" + chain(operand()) + ")");
        case 2: return "h(" + operand() + ")";
        default: return chain(operand());
        }
    };
    // The body never assigns i or n: every loop ends.
    const char* const conditions[] = { "i < 3", "i <> 4", "i <= 2", "i < n", "i < 3 - 1", "i == 0" };
    const char* const targets[] = { "a", "b", "c", "d" };
    for (int program = 0; program < 300; ++program) {
        std::string source = "function f() { return " + chain(pick(2) ? "%1" : "%2") + "; } ";
        source += "function g() { return " + chain("%1") + "; } ";
        source += "function h() { t = %1 * 2; return t; } ";
        source += "a = " + std::string(constants[pick(6)]) + "; b = 2; c = 0.5; n = 2; i = 0; ";
        source += std::string("while (") + conditions[pick(6)] + ") { ";
        for (int n = 1 + pick(3); n > 0; --n)
            source += std::string(targets[pick(pick(6) ? 3 : 4)]) + " = " + value() + "; ";
        source += "i = i + 1; }";
        struct Outcome {
            int result;
            std::string boxes;
            uint64_t instructions;
            double values[6];
        } outcome[2];
        for (int wordByWord = 0; wordByWord < 2; ++wordByWord) {
            m_host->trace = wordByWord ? kMacroTraceStack : 0;
            m_out.Clear();
            Outcome& o = outcome[wordByWord];
            o.result = Run(source);
            o.boxes = Boxes();
            o.instructions = m_macro->InstructionCount();
            for (int v = 0; v < 6; ++v)
                o.values[v] = Number(variables[v]);
        }
        m_host->trace = 0;
        EXPECT_EQ(outcome[0].result, outcome[1].result) << source;
        EXPECT_EQ(outcome[0].boxes, outcome[1].boxes) << source;
        EXPECT_EQ(outcome[0].instructions, outcome[1].instructions) << source;
        for (int v = 0; v < 6; ++v) {
            const double x = outcome[0].values[v], y = outcome[1].values[v];
            EXPECT_TRUE(std::memcmp(&x, &y, sizeof x) == 0 || (std::isnan(x) && std::isnan(y)))
                << source << ": " << variables[v] << " " << x << " " << y;
        }
    }
}

// A loop whose condition and body run together still meets the limit of
// instructions and the Escape key.
TEST_F(KtMacroLanguageTest, LoopsOfWordsRunTogetherStillStop)
{
    KtMacro run(m_host.get());
    run.SetInstructionLimit(1000);
    int result = 0;
    run.Run(nullptr, "i = 0; while (1) { i = i + 1; } z = 1;", &result);
    EXPECT_EQ(result, kMacroResultHostAbort);
    EXPECT_GE(run.InstructionCount(), 1000u);
    EXPECT_LE(run.InstructionCount(), 1010u);
    // A turn of this loop is 11 words: one of the condition, two to read i,
    // the call, three of the body and its return, three to assign.
    KtMacro calls(m_host.get());
    calls.SetInstructionLimit(1000);
    calls.Run(nullptr, "function f() { return %1 + 1; } i = 0; while (1) i = f(i); z = 1;", &result);
    EXPECT_EQ(result, kMacroResultHostAbort);
    EXPECT_GE(calls.InstructionCount(), 1000u);
    EXPECT_LE(calls.InstructionCount(), 1011u);
    m_host->escapeDown = true;
    m_out.answer = PfMessageAnswer::Yes;
    EXPECT_EQ(Run("i = 0; while (i < 1e12) { i = i + 1; } z = 1;"), 1);
    EXPECT_FALSE(Defined("z"));
    EXPECT_NE(Boxes().find("Do you really want to abort macro?"), std::string::npos) << Boxes();
}

TEST_F(KtMacroLanguageTest, EscapeAsksToStopALoop)
{
    m_host->escapeDown = true;
    m_out.answer = PfMessageAnswer::Yes;
    EXPECT_EQ(Run("while (1) { } z = 1;"), 1);
    EXPECT_FALSE(Defined("z"));
    EXPECT_TRUE(Boxes().find("Do you really want to abort macro?") != std::string::npos ||
                Boxes().find("Do you want to abort this macro?") != std::string::npos)
        << Boxes();
    // A press noted from elsewhere counts as well.
    m_host->escapeDown = false;
    m_out.Clear();
    m_out.answer = PfMessageAnswer::Yes;
    m_host->NoteEscape();
    EXPECT_EQ(Run("i = 0; while (i < 100000) i = i + 1; z = 1;"), 1);
    EXPECT_FALSE(Defined("z"));
    EXPECT_FALSE(Number("i") >= 100000.0);
}

TEST_F(KtMacroLanguageTest, CodeDumpNamesTheInstructions)
{
    m_host->trace = kMacroTraceRun;
    EXPECT_EQ(Run("x = 2 + 3;"), 1);
    std::string all;
    for (const auto& line : m_host->output)
        all += line + "\n";
    for (const char* name : {"ConstantPush", "Add", "VariablePush", "Assign", "PopAny", "STOP"})
        EXPECT_NE(all.find(name), std::string::npos) << name << "\n" << all;
}

TEST_F(KtMacroLanguageTest, ActionTraceNamesTheRulesReduced)
{
    m_host->trace = kMacroTraceActions;
    EXPECT_EQ(Run("x = 1 + 2;"), 1);
    std::vector<std::string> expected = {"        ACTION: expr NUMBER", "        ACTION: expr NUMBER",
                                         "        ACTION: expr expr op expr", "        ACTION: asgn VAR = expr",
                                         "        ACTION: stmt asgn SEMI", "        ACTION: list stmt"};
    EXPECT_EQ(m_host->output, expected);
}

TEST_F(KtMacroLanguageTest, LexemeTraceShowsEachCharacter)
{
    m_host->trace = kMacroTraceLexeme;
    EXPECT_EQ(Run("x\t= 1;"), 1);
    std::string all;
    for (const auto& line : m_host->output)
        all += line + "\n";
    for (const char* line : {"GETC mode=1:120=x", "GETC mode=1:9=<Ctrl-I>", "UNGETC mode=1:3B=;",
                             "GETC mode=1:65535=<EndFile>", "skipping white space:starting with 120=x",
                             "LEX_STYPE: type = 262"})
        EXPECT_NE(all.find(line), std::string::npos) << line << "\n" << all.substr(0, 600);
}

TEST_F(KtMacroLanguageTest, ResourcesGoWithTheRunUnlessKept)
{
    static std::vector<int> freed;
    freed.clear();
    KtChannel::SetFreeSelection([](int handle) { freed.push_back(handle); });
    {
        KtMacro macro(m_host.get());
        macro.AddResource(3, 7);
        macro.AddResource(3, 8);
        macro.AddResource(1, 9);
        macro.RemoveResource(3, 8);
        EXPECT_EQ(freed, std::vector<int>({8}));
    }
    EXPECT_EQ(freed, std::vector<int>({8, 7}));
    freed.clear();
    {
        KtMacro macro(m_host.get());
        int result = 0;
        macro.Run(nullptr, "x = 1;", &result);
        macro.SetResultCode(kMacroResultKeep);
        auto* kept = new KtChannel(3, 5);
        macro.AddResource(kept);
        macro.~KtMacro();
        new (&macro) KtMacro(m_host.get());
        EXPECT_TRUE(freed.empty());
        delete kept;
    }
    EXPECT_EQ(freed, std::vector<int>({5}));
    KtChannel::SetFreeSelection(nullptr);
}

// A macro run from a running macro leaves the outer one running and able to
// abort, even when the inner one was aborted.
TEST_F(KtMacroLanguageTest, NestedRunsKeepTheOuterRunning)
{
    EXPECT_EQ(Run("r = Inner(\"q = 1;\"); s = Inner(\"y = %0;\"); t = %0;"), 3);
    EXPECT_EQ(Number("r"), 1.0);
    EXPECT_EQ(Number("s"), 3.0);
    EXPECT_TRUE(m_host->runningAfterInner);
    EXPECT_EQ(Boxes().find("Can't abort if it isn't running macro!"), std::string::npos) << Boxes();
}

TEST_F(KtMacroLanguageTest, RunsWithoutADisplay)
{
    // Nothing here touches a window: the milestone's two values.
    EXPECT_EQ(Run("a = -2^2; b = 5'6+1;"), 1);
    EXPECT_EQ(Number("a"), -4.0);
    EXPECT_EQ(Number("b"), 67.0);
}

} // namespace
