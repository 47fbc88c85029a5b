// The catalogue trees' reading of a stored subcategory name under any bytes:
// a group is named only by a non-empty part before the first "/" with a
// non-empty rest, the stored name is that part, the slash and the rest; the
// shown texts hold no "%047" any more, are never longer than the name, and a
// plain name's key is the name itself or the name without its edge slash.
#include "fuzz/support/FuzzSeeds.h"
#include "util/editor/OESubcategoryName.h"

#include <cstdlib>
#include <string>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {"Roses",
            "Roses/Climbing",
            "Roses/Shrub/Dwarf",
            "Tulips%047Early",
            "Big%047Small/Tree%047s",
            "/Climbing",
            "Roses/",
            "/",
            "//",
            "",
            "%04",
            "%0477",
            "%%047%047",
            "%047/%047",
            std::string("Ro\0ses/A", 8),
            "Gr\xc3\xa4ser/\xe2\x82\xac",
            "\xff\xfe/\x80",
            std::string(10000, 'n') + "/" + std::string(10000, 'm'),
            std::string(3000, '/'),
            [] {
                std::string s;
                for (int i = 0; i < 2500; ++i)
                    s += "%047";
                return s;
            }()};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string stored(reinterpret_cast<const char*>(data), size);
    const OESubcategoryName n = SplitSubcategoryName(stored);
    for (const std::string* shown : {&n.text, &n.groupText}) {
        Check(shown->find("%047") == std::string::npos);
        Check(shown->size() <= stored.size());
    }
    const size_t slash = stored.find('/');
    if (n.grouped) {
        Check(slash != std::string::npos && slash > 0 && slash + 1 < stored.size());
        Check(n.groupKey == stored.substr(0, slash));
        Check(n.groupText == DecodeNameSlashes(n.groupKey));
        Check(n.text == DecodeNameSlashes(stored.substr(slash + 1)));
        Check(!n.groupText.empty() && !n.text.empty());
    } else {
        Check(n.groupText.empty());
        if (slash == std::string::npos)
            Check(n.groupKey == stored);
        else if (slash == 0)
            Check(n.groupKey == stored.substr(1));
        else
            Check(slash + 1 == stored.size() && n.groupKey == stored.substr(0, slash));
        Check(n.text == DecodeNameSlashes(n.groupKey));
    }
    return 0;
}
