// The drawing-scale control's rows under any custom-scale store: the bytes
// are the row chosen, the number of custom scales the application counted
// and the "Factor" texts of the custom scales, one a line. A row gives no
// factor or a finite one inside the usable range; a built-in row gives
// exactly the table's factor; the custom rows give what their texts read
// as, and nothing for a text that reads as no usable factor.
#include "fuzz/support/FuzzSeeds.h"
#include "core/controls/KtCtl_DrawingScale.h"
#include "core/tables/KtCustomScales.h"
#include "core/tables/KtTblUnits.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The built-in table's factors as the scale table carries them.
KtScaleRowSpace StandardSpace()
{
    KtScaleRowSpace space;
    for (int row = 0; row < kStandardScaleCount; ++row)
        space.standard.push_back(StandardScales[row].factor);
    return space;
}

int ReadInt(const uint8_t* data)
{
    int32_t value = 0;
    std::memcpy(&value, data, sizeof value);
    return value;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    auto head = [](int32_t row, int32_t count) {
        std::string s(8, '\0');
        std::memcpy(&s[0], &row, 4);
        std::memcpy(&s[4], &count, 4);
        return s;
    };
    std::vector<std::string> seeds;
    const char* const factors = "0.005\n0.25\nnan\n0\n-1\n\n1e308\n1e-13\n0x10\n 0.5\n0.01abc\n2";
    for (int32_t row : {0, 1, 2, 3, 6, 12, 13, 57, 85, 86, -1, 1 << 30})
        for (int32_t count : {0, 2, 12, 40, -3})
            seeds.push_back(head(row, count) + factors);
    seeds.push_back(head(1, 1));
    seeds.push_back(head(1, 1000) + std::string(3000, '\n'));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    const int row = ReadInt(data);
    const int count = ReadInt(data + 4);
    KtScaleRowSpace space = StandardSpace();
    space.customCount = count;
    std::vector<std::string> texts;
    const std::string rest(reinterpret_cast<const char*>(data + 8), size - 8);
    for (size_t start = 0; start <= rest.size() && texts.size() < 2048;) {
        const size_t end = std::min(rest.find('\n', start), rest.size());
        texts.push_back(rest.substr(start, end - start));
        space.custom.push_back(KtCustomScales::ParseFactor(texts.back()));
        start = end + 1;
    }
    const std::optional<double> factor = KtScaleRowFactor(space, row);
    if (factor && !(std::isfinite(*factor) && *factor > KtCustomScales::kSmallestFactor
                    && *factor < KtCustomScales::kLargestFactor))
        std::abort();
    const int n = count < 0 ? 0 : count;
    if (row <= 0 && factor)
        std::abort();
    if (row > n) {
        const long long j = (long long)row - n;
        const bool builtIn = j >= 1 && j < kStandardScaleCount;
        if (builtIn != factor.has_value())
            std::abort();
        if (builtIn && *factor != StandardScales[j].factor)
            std::abort();
    } else if (row >= 1) {
        const size_t i = size_t(row - 1);
        const std::optional<double> stored = i < space.custom.size() ? space.custom[i] : std::nullopt;
        if (stored.has_value() != factor.has_value() || (stored && *stored != *factor))
            std::abort();
        // A text read as a factor writes back as one that reads the same.
        if (stored && KtCustomScales::ParseFactor(KtCustomScales::FormatFactor(*stored)) != stored)
            std::abort();
    }
    return 0;
}
