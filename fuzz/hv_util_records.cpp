// The shared library's readers of text files and records, as imports and
// report templates feed them: lines split at any line break hold no break
// and no empty line; a delimited record gives one more part than it has
// separators; fixed-width fields never reach past the record's limit; every
// typed field converts without harm, and a field outside the record throws.
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/support/FuzzSeeds.h"
#include "util/shared/CHvUtilFile.h"

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "one\r\ntwo\r\nthree\r\n",
        "\r\nleading blank",
        "12 ft,3',2.5 m,5ft 3in,7",
        "1,2,3,4",
        "3,5;ff;0x1A;nan in;1e300ft",
        ",,,",
        std::string("a\0b,c", 5),
        "\xff\xfe\r\xc3\xa9\n99999999999999999999",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CHvUtilStringArray lines = CHvUtilTextFile::SplitLines(data, size);
    for (const std::string& line : lines)
        if (line.empty() || line.find_first_of("\r\n") != std::string::npos)
            std::abort();

    // The record: the input up to a NUL, as a C text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* record = text.c_str();
    const std::string asC = record;
    size_t separators = 0;
    for (char c : asC)
        separators += c == ',';
    CHvUtilParse parse;
    for (int type = 0; type <= 9; ++type) {
        const size_t parts = parse.parse(record, static_cast<kParseType>(type), ',');
        if (parts != (asC.empty() ? 0 : separators + 1) || parts != parse.GetSize())
            std::abort();
        for (size_t i = 0; i < parts && i < 64; ++i) {
            try {
                const void* value = parse.GetAt(i);
                if (type == 0 && std::string(static_cast<const char*>(value)).find(',') != std::string::npos)
                    std::abort();
                if (type == 9 && value)
                    std::abort();
            } catch (const std::invalid_argument&) {
                if (type < 5 || type > 7)
                    std::abort(); // only too few parts of a rectangle, point or size throw
            }
        }
        bool thrown = false;
        try {
            parse.GetAt(parts);
        } catch (const std::invalid_argument&) {
            thrown = true;
        }
        if (!thrown)
            std::abort();
    }

    // Widths from the first bytes.
    std::vector<uint32_t> widths;
    for (size_t i = 0; i < size && i < 8; ++i)
        widths.push_back(static_cast<uint32_t>(data[i]) * 37u);
    const size_t fields = parse.parse(record, &widths);
    uint64_t total = 0;
    for (uint32_t w : widths)
        total += w;
    if (total > CHvUtilParse::kMaxRecord ? fields != 0 : fields != widths.size() || parse.RecordLength() != total)
        std::abort();
    for (size_t i = 0; i < fields; ++i)
        if (std::string(static_cast<const char*>(parse.GetAt(i))).size() > widths[i])
            std::abort();
    return 0;
}
