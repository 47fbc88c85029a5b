// The texts the dialogs take from the settings and from the user: stored
// dialog positions, and typed file names with the extension lists of the
// filter table. A position is accepted only as a non-empty rectangle; the
// file-name rules never lose the typed name's folder and end a saved name
// with an extension of its type.
#include <cstdlib>
#include <string>

#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/KtFileDlgTypes.h"
#include "core/util/CAD_Str.h"
#include "fuzz/support/FuzzSeeds.h"
#include "platform/PfTextCodec.h"

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "123 77",
        "40 50 460 430",
        "abc",
        "1 2 3",
        "99999999 99999999",
        "-20 -20 -40 -40",
        "2147483647 2147483647 -2147483648 5",
        std::string("garden\0JPG;*.JPEG", 17),
        std::string("garden.xyz\0dxf", 14),
        std::string("/p/garden.\0*.;", 14),
        std::string("*.*\0", 4),
        std::string("a/b.c/d\0vdn;*.dxf;*.", 20),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string text = input.substr(0, input.find('\0'));
    for (bool rectangle : {false, true}) {
        int out[4] = {};
        if (KtDlgParsePosition(text.c_str(), rectangle, 300, 200, out) && (out[2] <= out[0] || out[3] <= out[1]))
            std::abort();
    }

    const size_t nul = input.find('\0');
    // The list is a text of the filter table: it ends at its own NUL.
    std::string list = nul == std::string::npos ? std::string() : input.substr(nul + 1);
    list = list.substr(0, list.find('\0'));
    const std::string folder = text.substr(0, text.find_last_of('/') + 1);
    const std::vector<KtFileType> types = {{0, "A", list}, {1, "B", "dxf"}};
    for (const std::string& name : {KtFileDlgTypeChangeName(text, list, types), KtFileDlgSaveName(text, list)})
        if (name.compare(0, folder.size(), folder) != 0)
            std::abort();
    const std::vector<std::string> extensions = KtFileExtensions(list);
    // Names and lists reach the rules as UTF-8 (the toolkit's and the table's
    // texts); the extension test compares characters without case.
    if (!extensions.empty() && PfTextCodec::IsValidUtf8(text) && PfTextCodec::IsValidUtf8(list)) {
        const std::string saved = KtFileDlgSaveName(text, list);
        const size_t dot = saved.rfind('.');
        const size_t slash = saved.find_last_of("/\\");
        const std::string extension =
            dot == std::string::npos || (slash != std::string::npos && dot < slash) ? std::string() : saved.substr(dot + 1);
        bool ends = false;
        for (const std::string& e : extensions)
            ends = ends || CAD_StrCompare(e.c_str(), 1, extension.c_str())
                || (saved.size() > e.size() && saved.compare(saved.size() - e.size(), e.size(), e) == 0
                    && saved[saved.size() - e.size() - 1] == '.');
        if (!ends)
            std::abort();
    }
    return 0;
}
