// The stack machine over any text: compiled and run with a budget of
// 100,000 instructions, past which the run ends as the host's abort does
// (result 119); strings stop at the run's ceiling. A run always ends, with
// the data stack and the file stack empty and the host no longer running.
#include "core/macro/KtMacro.h"
#include "fuzz/support/FuzzKtApp.h"
#include "fuzz/support/FuzzMacroHost.h"
#include "fuzz/support/FuzzSeeds.h"

#include <cstdlib>
#include <string>

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "x = -2^2; y = 2^3^2; z = 5'6 + 1; w = 0.4 && 1;",
        "while (1) { }",
        "STRING s; s = \"ab\"; while (1) s = s + s;",
        "function r() { return r(%1 + 1); } x = r(1);",
        "n = 0; function q() { n = n + 1; return q(); } x = q();",
        "function g() { } x = g(); procedure p() { return 1; } p();",
        "i = 0; s = 0; while (i < 100) { i = i + 1; if (i mod 2) continue; s = s + i; }",
        "XY p; p.x = 3; p.y = 4; d = p.x * p.x + p.y * p.y;",
        "x = 5 / 0; y = 5 mod 0;",
        "return 1; break; continue; x = %2;",
        "if (1) x = 1; else if (0) y = 2; else { z = 3; }",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInstallKtApp();
    static FuzzMacroHost host;
    const std::string text(reinterpret_cast<const char*>(data), size);
    KtMacro macro(&host);
    macro.SetInstructionLimit(100000);
    int result = 0;
    if (macro.Run(nullptr, text.c_str(), &result) != 1 || macro.DataDepth() != 0 || macro.FileIndex() != 0 ||
        host.IsRunning())
        std::abort();
    if (macro.InstructionCount() > 100000 && result != kMacroResultHostAbort)
        std::abort();
    return 0;
}
