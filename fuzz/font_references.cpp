// Font references under any bytes: a reference read from the native stream
// resolves to a row of the font table or its default font, and a cut-off
// stream throws the stream's error; a name or number of an old drawing's font
// maps to a row or the default, adding only the map's flags and widening the
// width factor only by one of the map's factors.
#include "fuzz/support/FuzzSeeds.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/stream/KtLoad.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblFonts.h"
#include "platform/PfArchive.h"
#include "platform/PfFile.h"


std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        std::string("\x07\x00\x00\x00Simplex", 11),
        std::string("\x05\x00\x00\x00" "Arial" "\x0f\x00\x00\x00" "CAD Santura Bold", 28),
        std::string("\xff\xff\xff\x7f", 4), // a length of 2^31 - 1
        std::string("\x03\x00\x00\x00" "a:b" "\x02\x00\x00\x00" "\xc3\xa9", 13),
        "CAD Slant\ncad block\n\xff\xfe\n" + std::string(10000, 'x'),
    };
}

namespace {

constexpr int kDefault = 1;

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

void CheckRow(KtTbl_FONT& fonts, int row)
{
    Check(row == kDefault || (row >= 0 && row < fonts.GetCount()));
}

bool IsMapFactor(double factor)
{
    if (factor == 1.0)
        return true;
    for (int i = 0; i < kVectorFontCount; ++i)
        if (factor == KtVectorFontMap()[i].widthFactor)
            return true;
    return false;
}

void CheckMapped(KtTbl_FONT& fonts, int row, int flags, double factor)
{
    CheckRow(fonts, row);
    Check((flags & ~3) == 0);
    Check(std::isfinite(factor) && IsMapFactor(factor));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KtTables tables(KtTablesGetTableObject);
    for (int id = 0; id <= kTblIdFont; ++id)
        tables.Register(id == kTblIdFont ? "Font" : "Other", nullptr, nullptr, kTblAppWide, 0, 0, 0);
    auto* fonts = dynamic_cast<KtTbl_FONT*>(tables.GetTablePtr(kTblIdFont, nullptr));
    Check(fonts != nullptr);
    for (const char* face : {"RomanS", "Simplex", "Liberation Sans", "Txt"})
        fonts->AddRow(new KtRow(face, face));
    fonts->SetDefaultFont(kDefault);

    PfMemFile file(std::vector<std::uint8_t>(data, data + size));
    KtLoad load(nullptr, &file);
    for (int i = 0; i < 64; ++i) {
        int row = -77;
        try {
            fonts->LoadIndex(load, row);
        } catch (const PfArchiveError&) {
            break;
        }
        CheckRow(*fonts, row);
    }

    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (int lines = 0; start <= input.size() && lines < 64; ++lines) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        const std::string name = input.substr(start, end - start);
        int flags = 0;
        double factor = 1.0;
        CheckMapped(*fonts, fonts->MapVectorFonts(name.c_str(), name.c_str(), flags, factor), flags, factor);
        start = end + 1;
    }
    int32_t number = 0;
    std::memcpy(&number, data, std::min(size, sizeof number));
    int flags = 0;
    double factor = 1.0;
    const int row = fonts->MapVectorFonts(number, nullptr, flags, factor);
    if (number >= kVectorFontCount)
        Check(row == number - kVectorFontCount && flags == 0 && factor == 1.0);
    else
        CheckMapped(*fonts, row, flags, factor);
    return 0;
}
