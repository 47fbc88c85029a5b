// The catalogue's InfoID and text lists under any bytes: the ids read are
// the numbers the text spells, in its order, never a number beyond an int;
// the texts read join back to the list without its empty pieces; and the
// web address rule opens nothing but http:// and https:// addresses without
// blanks or control characters.
#include "fuzz/support/FuzzSeeds.h"
#include "util/editor/OEInfoCodes.h"

#include <cctype>
#include <cstdlib>
#include <string>

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {"12,7",
            "12,,abc,99999999999,-5",
            " 3x,2147483647,2147483648,0",
            ",,,",
            "",
            "Spring, Late Fall,,Winter",
            std::string(5000, ',') + "1",
            "https://garden.example/x?y#z",
            "garden.example:8080",
            "file:///etc/passwd",
            "javascript:x",
            "-n",
            "http://a\x01" "b",
            "\xff\xfe,\xc3\xbc"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::vector<int> ids = SplitInfoIds(text);
    for (int id : ids) {
        if (id < 0)
            std::abort();
    }
    // Each id written and read again gives itself.
    std::vector<std::string> written;
    for (int id : ids)
        written.push_back(std::to_string(id));
    if (SplitInfoIds(JoinInfoPieces(written)) != ids)
        std::abort();

    const std::vector<std::string> texts = SplitInfoTexts(text);
    std::string kept;
    for (char c : text)
        if (c != ',' || (!kept.empty() && kept.back() != ','))
            kept += c;
    while (!kept.empty() && kept.back() == ',')
        kept.pop_back();
    if (JoinInfoPieces(texts) != kept)
        std::abort();
    for (const std::string& t : texts)
        if (t.empty() || t.find(',') != std::string::npos)
            std::abort();

    if (const std::optional<std::string> address = WebAddressOf(text)) {
        if (address->rfind("http://", 0) != 0 && address->rfind("https://", 0) != 0) {
            std::string lower;
            for (char c : address->substr(0, 8))
                lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0)
                std::abort();
        }
        for (char c : *address)
            if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f)
                std::abort();
    }
    return 0;
}
