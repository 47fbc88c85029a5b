// A text pasted from the clipboard (any program's bytes) into a one-line
// field with a character limit: what the field takes is valid UTF-8, ends
// before the first line break, is the start of what was pasted and never
// more than the room the field has left.
#include <cstdlib>
#include <string>
#include <vector>

#include "core/dialogs/KtDlg.h"
#include "fuzz/support/FuzzSeeds.h"
#include "platform/PfTextCodec.h"

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        std::string("\x05\x40", 2) + "Bench 1",
        std::string("\x00\x40", 2) + std::string(70, 'a'),
        std::string("\x3F\x40", 2) + "\xC3\xA9\xC3\xA9\xC3\xA9",
        std::string("\x02\x03", 2) + "\xE6\x9C\xA8\xE6\x9C\xA8\xE6\x9C\xA8",
        std::string("\x00\x40", 2) + "first line\r\nsecond line",
        std::string("\x10\x08", 2) + "\xFF\xFE\xC3(\xE2\x82",
        std::string("\x00\x01", 2) + "\xF0\x9F\x8C\xB3 tree",
        std::string("\x00\x00", 2) + "nothing fits",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t kept = data[0];
    const size_t limit = data[1];
    const std::string pasted(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::string taken = KtDlgPasteRoom(pasted, kept, limit);
    if (!PfTextCodec::IsValidUtf8(taken) || taken.find_first_of("\r\n") != std::string::npos)
        std::abort();
    const size_t room = kept < limit ? limit - kept : 0;
    if (PfTextCodec::CodePointCount(taken) > room)
        std::abort();
    const std::string line = PfTextCodec::MakeValidUtf8(pasted.substr(0, pasted.find_first_of("\r\n")));
    if (line.compare(0, taken.size(), taken) != 0)
        std::abort();
    // Nothing is left out while there is room.
    if (taken.size() < line.size() && PfTextCodec::CodePointCount(taken) < room)
        std::abort();
    return 0;
}
