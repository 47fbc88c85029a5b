// Timings of the macro language against Lua 5.4 embedded in the same
// process: a sum over ten million numbers in a while loop, twenty thousand
// one-character appends and a million calls of a function that answers its
// argument plus one. Each program's result is checked in both languages
// before anything is timed.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "base/lexifile/Lexifile.h"
#include "bench/BenchAppContext.h"
#include "bench/BenchRatio.h"
#include "core/macro/KtMacro.h"
#include "core/macro/KtMacros.h"
#include "core/util/KtAppContext.h"
#include "platform/PfSettings.h"
#include "platform/PfUi.h"

namespace {

// What the macro hands back: Result(number) or Result(text), whose length
// is kept.
double g_result = NAN;

// Called by the running macro. It passes its value out through g_result, since the number pushed
// at the end is a constant 0 that no program uses. With no arguments g_result keeps its earlier
// value; with several, the last one popped wins.
KtStatus Result(KtMacro* macro, int nargs)
{
    macro->PopInit(kPopBackward);
    for (int i = 0; i < nargs; ++i) {
        uint32_t dataClass = 0;
        macro->GetVariableType(&dataClass);
        // A text is reduced to its length, so the append program can be checked as a number:
        // 20,000 appends must give 20000.
        if (KtDtcValueKind(dataClass) == KtValue_String)
            g_result = double(macro->PopString().size());
        else
            macro->PopNumber(kDtcNumber, &g_result);
    }
    macro->PopN(nargs);
    return macro->PushNumber(kDtcNumber, 0);
}

// One workload written in both languages. The macro text has to end in a Result call and the Lua
// text in a return, as those are the two ways a value is read back.
struct Program {
    const char* what;
    const char* macro;
    const char* lua;
    // Compared with != and no tolerance, which works because each value is a whole number that a
    // double holds exactly: 9,999,999 * 10,000,000 / 2 = 49,999,995,000,000.
    double expected;
};

const Program kPrograms[] = {
    { "sum of 0 .. 9,999,999 in a while loop",
        "s = 0; i = 0; while (i < 10000000) { s = s + i; i = i + 1; } Result(s);",
        "local s = 0; local i = 0; while i < 10000000 do s = s + i; i = i + 1 end; return s", 49999995000000.0 },
    { "20,000 one-character appends",
        "STRING t; t = \"\"; i = 0; while (i < 20000) { t = t + \"x\"; i = i + 1; } Result(t);",
        "local t = \"\"; local i = 0; while i < 20000 do t = t .. \"x\"; i = i + 1 end; return #t", 20000.0 },
    { "1,000,000 calls of %1+1",
        "function f() { return %1 + 1; } i = 0; while (i < 1000000) { i = f(i); } Result(i);",
        "local function f(x) return x + 1 end; local i = 0; while i < 1000000 do i = f(i) end; return i", 1000000.0 },
};

double RunMacro(KtMacros& host, const char* text)
{
    // Clears the previous program's value, so a run that never reaches Result yields NAN instead
    // of a stale number.
    g_result = NAN;
    int result = 0;
    host.Run(nullptr, text, result);
    return result == 1 ? g_result : NAN;
}

double RunLua(const char* text)
{
    // Each call builds and closes its own state, so the Lua timings include opening the libraries
    // and compiling the text, while the macro side reuses one host.
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    double value = NAN;
    if (luaL_dostring(L, text) == LUA_OK && lua_gettop(L) > 0)
        value = lua_tonumber(L, -1);
    // The number has to be read before this, as closing the state frees its stack.
    lua_close(L);
    return value;
}

} // namespace

int main(int argc, char** argv)
{
    bench::BenchSession session("kt2macrobench", "Kt2 macro bench", "Software\\Halvern\\Kt2MacroBench\\1.0");
    if (!session.Ready())
        return 1;
    int rc = 0;
    KtMacros host;
    // Must come before the first run, because every macro text calls Result by name.
    host.RegisterProcedure(nullptr, &Result, kDtcNumber, "Result", "...", int(kSymNoHelp));
    for (const Program& p : kPrograms) {
        const double ours = RunMacro(host, p.macro);
        const double peer = RunLua(p.lua);
        // NAN differs from everything, so a failed run in either language also lands here. The
        // loop carries on and reports each mismatch.
        if (ours != p.expected || peer != p.expected) {
            std::fprintf(stderr, "%s: the macro gives %.17g, Lua %.17g, expected %.17g (%d boxes)\n", p.what, ours,
                peer, p.expected, session.Ui().boxes);
            rc = 1;
        }
    }
    if (rc == 0) {
        for (const Program& p : kPrograms) {
            const double ours = bench::medianMs([&] { benchmark::DoNotOptimize(RunMacro(host, p.macro)); }, 3);
            const double peer = bench::medianMs([&] { benchmark::DoNotOptimize(RunLua(p.lua)); }, 3);
            bench::reportRatio(p.what, ours, "luaL_dostring, locals", peer, 2.0);
        }
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    return rc;
}
