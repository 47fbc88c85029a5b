// Typed numbers, expressions and lists of number fields under any text: a
// text that reads gives a finite value, a list never more values than its
// room, the same text reads the same way twice, and a plain number printed
// to full precision reads back as the same double.
#include "fuzz/support/FuzzKtApp.h"
#include "fuzz/support/FuzzNumbers.h"
#include "fuzz/support/FuzzSeeds.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Par.h"
#include "core/util/KtDwgUnits.h"
#include "core/util/KtGrammar.h"
#include "core/util/KtNumberSettings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Setup() { FuzzInstallPlainNumbers(); }

// The last entry ORs a flag onto the length type, so the same text is also read as a relative
// length.
const uint32_t kTypes[] = {kTypeLength, kTypeAngle, kTypeArea, kTypeVolume, kTypeNumber, kTypePlain, kTypePercent,
                           kTypeLength | kTypeRelative};

// The value is zeroed before each parse, so a number from an earlier call can't pass for this
// one's result.
bool Number(uint32_t type, const char* text, double& value)
{
    value = 0;
    return CAD_ParNumber(type, 0, 0, text, &value);
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    // The first byte chooses what is read, the rest is the text.
    std::vector<std::string> seeds;
    // Modes 0, 1 and 4 share one branch of the switch below, so each text is seeded once per mode
    // byte.
    for (const char* text : {"5' 6-1/2\"", "3.5m", "7/8\"", "45\xc2\xb0" "30'15\"", "N 30 E", "2 sq ft", "12.5%",
                             "=12*3+4'6", "=sqrt(2)*10", "=((((1))))^2^3", "=1/0", "=log(-1)", "1e308*10",
                             "-0.000001", "  17  "})
        for (char mode : {'\0', '\x01', '\x04'})
            seeds.push_back(std::string(1, mode) + text);
    // Read as a range with a step, "1 to 1e9 by 1e-9" would ask for about 1e18 values, which tests
    // the limit on the list's room.
    for (const char* text : {"1 2 5 to 9", "0 to 90 by 15", "3 @ 2.5", "+ 1 2 3", "1 to 1e9 by 1e-9", "4,5,6",
                             "0 to 1000000"})
        for (char mode : {'\x02', '\x03', '\x05'})
            seeds.push_back(std::string(1, mode) + text);
    // -2147483649 is one below the smallest int32_t and 4294967295 is the largest uint32_t, so
    // these sit at the edges of the integer reads in mode 6.
    for (const char* text : {"ff", "-2147483649", "4294967295", "1 2 3 4", "12 -7", "x"})
        seeds.push_back(std::string(1, '\x06') + text);
    // One mode byte and eight more make nine, the least that mode 7 accepts.
    seeds.push_back(std::string("\x07", 1) + std::string(8, '\x3f'));
    seeds.push_back("\x07\x01\x02\x03\x04\x05\x06\x07\x08");
    seeds.push_back("\x00=" + std::string(300, '(') + "1" + std::string(300, ')'));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Setup();
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    // The copy supplies the terminating NUL that the raw input lacks. An input of one byte gives
    // an empty text, which is still parsed.
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const char* c = text.c_str(); // stops at an embedded NUL, as a field's text does

    // Any byte picks a branch by its remainder: 14 runs case 6. As 8 is even, the remainder keeps
    // the byte's parity, which the list branch tests through mode & 1.
    switch (mode % 8) {
    case 0:
    case 1:
    case 4:
        for (uint32_t type : kTypes) {
            double first = 0, second = 0;
            const bool ok = Number(type, c, first);
            if (ok && !std::isfinite(first))
                std::abort();
            // Both the outcome and, on success, the bits must repeat. memcmp tells -0.0 from 0.0,
            // which == would not.
            if (Number(type, c, second) != ok || (ok && std::memcmp(&first, &second, sizeof first) != 0))
                std::abort();
        }
        break;
    case 2:
    case 3:
    case 5: {
        const uint32_t listTypes[] = {kTypeNumber, kTypeAngle, kTypeLength};
        for (uint32_t type : listTypes) {
            // The array has one slot more than the room passed to the parser, so a write just past
            // the room changes the marker instead of foreign memory.
            double values[kExprMaxList + 1];
            values[kExprMaxList] = 12345.0; // past the room: must stay
            int count = -1;
            const bool ok = CAD_ParNumberList(type, nullptr, mode & 1 ? kGramReportErrors : 0, c, values, &count,
                                              kExprMaxList);
            // The marker must survive a failed parse too. The count matters only on success, and
            // its start of -1 exposes a success that never set it.
            if (values[kExprMaxList] != 12345.0 || (ok && (count < 0 || count > kExprMaxList)))
                std::abort();
            for (int i = 0; ok && i < count; ++i)
                if (!std::isfinite(values[i]))
                    std::abort();
        }
        uint32_t numbers[9];
        numbers[8] = 0xA5A5A5A5;
        int count = -1;
        if (CAD_ParEntityList(c, numbers, &count, 8) && (count < 0 || count > 8))
            std::abort();
        if (numbers[8] != 0xA5A5A5A5)
            std::abort();
        KtGrammar tokenizer(c, kGramReportErrors);
        // The start value is finite, so only a non-finite result that was written can trip the
        // check.
        double value = 7.0;
        if (CAD_ParEvaluate(&tokenizer, nullptr, &value) && !std::isfinite(value))
            std::abort();
        break;
    }
    case 6: {
        // The last element of each array is a guard: four slots may be written in the first, two
        // in the second. Return values are ignored, since a refused text must leave the guards
        // alone as well.
        int32_t four[5] = {0, 0, 0, 0, 77};
        CAD_ParValue(7, 0, c, four);
        int32_t two[3] = {0, 0, 77};
        CAD_ParValue(9, 0, c, two);
        if (four[4] != 77 || two[2] != 77)
            std::abort();
        int32_t i = 0;
        CAD_ParValue(1, 0, c, &i);
        CAD_ParValue(1 | 0x20000, 0, c, &i);
        uint32_t u = 0;
        CAD_ParValue(2, 0, c, &u);
        double d = 0;
        if (CAD_ParValue(3, 0, c, &d) && !std::isfinite(d))
            std::abort();
        std::string s;
        CAD_ParValue(4, 0, c, &s);
        break;
    }
    default: {
        // A double printed in full reads back as itself.
        if (size < 9)
            return 0;
        double v;
        // memcpy is used because data + 1 need not be aligned for a double. Bytes after the ninth
        // are ignored.
        std::memcpy(&v, data + 1, sizeof v);
        // A NaN never equals itself, so it would fail the comparison below even if read back
        // perfectly.
        if (!std::isfinite(v))
            return 0;
        char printed[64];
        // Seventeen significant digits identify every IEEE double: 0.1 prints as
        // 0.10000000000000001 and must return as the same value.
        std::snprintf(printed, sizeof printed, "%.17g", v);
        double back = 0;
        if (!Number(kTypeNumber, printed, back) || back != v)
            std::abort();
        break;
    }
    }
    return 0;
}
