// The macro lexer and compiler over any text: the bytes before a line "--"
// are the run's text, the bytes after it the file "part.D" of the macro
// folder (a private folder), which the text may include. Compiling never
// runs the code; every run ends with a result code, the file stack closed.
#include "core/macro/KtMacro.h"
#include "core/settings/KtFileServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "fuzz/support/FuzzKtApp.h"
#include "fuzz/support/FuzzMacroHost.h"
#include "fuzz/support/FuzzSeeds.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Names without a folder are files of the macro folder setting, as in the
// programs.
struct MacroFolderServices : KtFileServices {
    bool GetFileKind(int kind, int32_t& filter, int32_t& folder) override
    {
        if (kind != kFileKindMacro)
            return false;
        filter = kNoFilter;
        folder = kPathMacro;
        return true;
    }
};

const std::filesystem::path& MacroFolder()
{
    static const std::filesystem::path folder = [] {
        auto path = FuzzFolder() / "macros";
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "x = -2^2; y = 2^3^2; z = 5'6 + 1;",
        "STRING s; s = \"\\x41\\65\\n\"; XY p; p.x = 1; p.w = 2;",
        "function f() { return %1 + 1; } x = f(2); procedure p() { return; } p();",
        "@part two words;\nx = y;\n--\ny = 7;\x1a more",
        "@\"part.D\" x\n--\n@part\n",
        "while (i < 3) { i = i + 1; if (i == 2) continue; else break; }",
        "x = ) ; y = (((((; /* open",
        "x = %0; y = %99999999999; z = 1e999999; w = 5'''",
        std::string("x = 1;\0y = 2;", 13),
        "LENGTH SHEET a; XYZ LENGTH SHEET b; LIST l; NUMBER n, m;",
        "\"unterminated\nx = \xff\xfe;",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInstallKtApp();
    static MacroFolderServices services;
    static const bool folderSet =
        (KtSetFileServices(&services), KtIni::SetString(kPathMacro, MacroFolder().c_str()), true);
    (void)folderSet;
    std::string input(reinterpret_cast<const char*>(data), size);
    std::string text = input;
    const size_t cut = input.find("\n--\n");
    std::string part;
    if (cut != std::string::npos) {
        text = input.substr(0, cut);
        part = input.substr(cut + 4);
    }
    {
        std::ofstream f(MacroFolder() / "part.D", std::ios::binary | std::ios::trunc);
        f << part;
    }
    static FuzzMacroHost host;
    KtMacro macro(&host);
    int result = 0;
    if (macro.Compile(text.c_str(), &result) != 1 || macro.FileIndex() != 0 || host.IsRunning())
        std::abort();
    return 0;
}
