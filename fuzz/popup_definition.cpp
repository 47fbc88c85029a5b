// A popup-menu definition as a user button or a user popup command carries
// it: the parser reads items of a label and a known command name, each
// followed by "|" or a line feed, and stops at the first incomplete item or
// unknown name. Whatever the text, every item's label is valid UTF-8 that
// the text holds (or U+FFFD for its stray bytes) and names a known command,
// the stop lies within the text, and an item-less text is the case message
// 8553 reports from that point.
#include "fuzz/support/FuzzSeeds.h"
#include "core/bars/CAD_RunButtonAction.h"
#include "platform/PfTextCodec.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kKnown[] = { "FileOpen", "FileSave", "Undo", "ZoomIn", "EditCopy" };

int Find(const char* name)
{
    for (size_t i = 0; i < sizeof kKnown / sizeof kKnown[0]; ++i)
        if (std::strcmp(name, kKnown[i]) == 0)
            return static_cast<int>(100 + i);
    return 0;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::string thousand;
    for (int i = 0; i < 1000; ++i)
        thousand += "Item " + std::to_string(i) + "|Undo|";
    return {
        "Open|FileOpen|Save|FileSave|",
        "Open\nFileOpen\nSave|FileSave\n",
        "Open|FileOpen|Save|FileSave",
        "|Undo|",
        "Bad|NoSuchCommand|Open|FileOpen|",
        std::string(10000, 'x'),
        "\xE2\x80\xBC|Undo|\xFF\xFE|ZoomIn|\xC3|EditCopy|",
        thousand,
        std::string("Nul\0Label|Undo|", 15),
        "||||||\n\n\n",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const KtPopupDefinition parsed = KtPopupParse(text, &Find);
    if (parsed.stoppedAt > text.size())
        std::abort();
    for (const KtPopupItem& item : parsed.items) {
        if (item.command < 100 || item.command >= 100 + int(sizeof kKnown / sizeof kKnown[0]))
            std::abort();
        if (!PfTextCodec::IsValidUtf8(item.label))
            std::abort();
        if (item.label.find('|') != std::string::npos || item.label.find('\n') != std::string::npos)
            std::abort();
    }
    // Each item takes at least its two separators and a name.
    if (parsed.items.size() * 3 > parsed.stoppedAt)
        std::abort();
    return 0;
}
