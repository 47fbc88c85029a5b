// The macro text a registered template's file name becomes, under any bytes
// the settings may hold: either refused (empty) or exactly one quoted string
// of the macro language, so that no part of a name ever runs as macro text.
#include "core/app/KtCmd_Simple.h"
#include "fuzz/support/FuzzSeeds.h"

#include <cstdlib>
#include <string>

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "garden.mac",
        "C:\\macros\\garden.mac",
        "/home/ann/Templates/garden.mac",
        "a\";run(\"rm\");\"",
        std::string("name\0tail", 9),
        "line\nbreak",
        std::string(300, 'n'),
        "Gr\xc3\xbc\xc3\x9f" "e.mac",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string file(reinterpret_cast<const char*>(data), size);
    const std::string text = KtTemplateMacroText(file);
    if (text.empty())
        return 0;
    // @"<body>"; with no quote, control character or NUL inside the body.
    if (text.size() < 4 || text.compare(0, 2, "@\"") != 0 || text.compare(text.size() - 2, 2, "\";") != 0)
        std::abort();
    const std::string body = text.substr(2, text.size() - 4);
    for (unsigned char c : body)
        if (c == '"' || c < 0x20 || c == 0x7F)
            std::abort();
    // The name is kept whole, with ".\" in front only when it has no folder or drive.
    const bool bare = file.find_first_of("\\/:") == std::string::npos;
    if (body != (bare ? ".\\" + file : file))
        std::abort();
    return 0;
}
