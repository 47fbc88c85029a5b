// The base library's number lists under any text, as the catalogue reads
// them from database columns (climate zones, poly-group subcategory lists):
// the bounded form stores no more than it is given room for and no number
// longer than its digit limit; the array form counts what it appends; the
// decimal reader answers a finite number.
#include "base/hv/HvArray.h"
#include "base/hv/HvData.h"
#include "fuzz/support/FuzzSeeds.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "1,2,3,4,5,6,7,8,9,10",
        "3, 5",
        "1,2,x,5",
        " 7 ;8,,-3,+4",
        "99999999999999999999,-99999999999999999999",
        "1.5, -2e1;.25,1e999,-1e-400",
        std::string("4\0,5", 4),
        "\xff\xfe,\xc3\xa9,12345678901",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The readers take a C text: what the column holds up to a NUL.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* c = text.c_str();
    const size_t length = std::strlen(c);

    // Room for exactly maximum numbers on the heap, so that a write past it
    // is caught by the address sanitizer.
    for (int maximum : {1, 10}) {
        for (int digits : {1, 3, 10}) {
            std::unique_ptr<int[]> values(new int[static_cast<size_t>(maximum)]);
            const int stored = HvParse::List(c, maximum, values.get(), digits);
            if (stored < 0 || stored > maximum || static_cast<size_t>(stored) > length)
                std::abort();
            long long limit = 1;
            for (int d = 0; d < digits; ++d)
                limit *= 10;
            for (int i = 0; i < stored; ++i)
                if (values[i] <= -limit || values[i] >= limit)
                    std::abort();
        }
    }

    HvIntArray ints;
    const int count = HvParse::List(c, ints, 0);
    if (count != ints.GetCount() || static_cast<size_t>(count) > length)
        std::abort();
    HvDoubleArray reals;
    const int realCount = HvParse::List(c, reals, 0);
    if (realCount != reals.GetCount() || static_cast<size_t>(realCount) > length)
        std::abort();
    for (double v : reals)
        if (!std::isfinite(v))
            std::abort();
    if (!std::isfinite(HvData::ParseDouble(c, 0)) || !std::isfinite(HvData::LeadingDouble(c)))
        std::abort();
    return 0;
}
