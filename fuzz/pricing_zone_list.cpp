// The catalogue search's reading of a stored climate-zone list under any
// bytes: every number it gives is one whole piece of the text between "{",
// "," and "}" (blanks at the piece's ends aside), in the order of the pieces,
// and no piece gives more than one number.
#include "fuzz/support/FuzzSeeds.h"
#include "util/pricing/CSearch.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

std::vector<std::string> pieces(const std::string& s)
{
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == '{' || c == ',' || c == '}')
            out.emplace_back();
        else
            out.back() += c;
    }
    for (std::string& p : out) {
        while (!p.empty() && (p.front() == ' ' || p.front() == '\t'))
            p.erase(p.begin());
        while (!p.empty() && (p.back() == ' ' || p.back() == '\t'))
            p.pop_back();
    }
    return out;
}

// Whether a piece is a whole number (a minus and digits) of the value n.
bool spells(const std::string& p, int n)
{
    size_t i = p.size() > 1 && p[0] == '-' ? 1 : 0;
    if (i == p.size())
        return false;
    long long v = 0;
    for (size_t k = i; k < p.size(); ++k) {
        if (p[k] < '0' || p[k] > '9')
            return false;
        v = v * 10 + (p[k] - '0');
        if (v > (1ll << 40))
            return false;
    }
    return (i ? -v : v) == n;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {"{1,,abc,99999999999,-5}", "1,2,3,4,5,6,7,8,9,10", "{12}", "3, 5", "", ",,,", "{1}{2}", "+7", "-0", "007",
            "2147483647,2147483648,-2147483648", std::string(5000, ','), "1 2", "\xff,1"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<int> numbers = CSearch::Parse(text);
    const std::vector<std::string> parts = pieces(text);
    Check(numbers.size() <= parts.size());
    size_t at = 0;
    for (int n : numbers) {
        // The next piece that spells n.
        while (at < parts.size() && !spells(parts[at], n))
            ++at;
        Check(at < parts.size());
        ++at;
    }
    return 0;
}
