// The toolbox file reader under any bytes: a refused file gives no sets, a
// read file holds no more tools than its bytes have records, and what was
// read writes out and reads back as the same sets, tools and set flags.
#include <cstdlib>

#include "core/bars/KtToolBar.h"
#include "fuzz/support/FuzzSeeds.h"

namespace {

// Appends the low 16 bits of v, low byte first, whatever the host's byte order. Values outside the
// range wrap: -1 becomes FF FF and 257 becomes 01 01.
void Put16(std::string& s, int v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// Gives 38 bytes: the name padded with zeros to 32, then three 16-bit numbers. The counts are
// written as given, so a seed can promise records it does not hold.
std::string Header(int version, int sets, int tools)
{
    std::string s("Halvern Toolbar");
    s.resize(32, '\0');
    Put16(s, version);
    Put16(s, sets);
    Put16(s, tools);
    return s;
}

// Six bytes a record; set and position keep only their low byte.
void Record(std::string& s, int id, int set, int position, int flags)
{
    Put16(s, id);
    s.push_back(static_cast<char>(set));
    s.push_back(static_cast<char>(position));
    Put16(s, flags);
}

// Order matters, and only tool counts, set flags and tool ids are compared; a difference in
// current or in another tool field passes here.
bool SameSets(const std::vector<KtToolSet>& a, const std::vector<KtToolSet>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].tools.size() != b[i].tools.size() || a[i].flags != b[i].flags)
            return false;
        for (size_t j = 0; j < a[i].tools.size(); ++j)
            if (a[i].tools[j].id != b[i].tools[j].id)
                return false;
    }
    return true;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::vector<std::string> seeds;
    std::string two = Header(100, 2, 5);
    Record(two, 201, 0, 0, 2);
    Record(two, 245, 0, 1, 0);
    Record(two, 269, 0, 2, 0);
    Record(two, 597, 0, 3, 1);
    Record(two, 612, 1, 0, 0x0A);
    seeds.push_back(two);
    seeds.push_back(two + "trailing bytes");
    // Cuts the last six-byte record in half while the header still promises five.
    seeds.push_back(two.substr(0, two.size() - 3));
    seeds.push_back(Header(100, 0, 0));
    // One byte short of a full header.
    seeds.push_back(Header(100, 0, 0).substr(0, 37));
    seeds.push_back(Header(101, 1, 1));
    seeds.push_back(Header(100, -1, -1));
    seeds.push_back(Header(100, 32767, 32767));
    // The first set's positions start at 1, so no record stands at position 0 there.
    std::string leading = Header(100, 2, 3);
    Record(leading, 201, 0, 1, 0);
    Record(leading, 245, 0, 2, 0);
    Record(leading, 269, 1, 0, 2);
    seeds.push_back(leading);
    std::string big = Header(100, 1, 257);
    for (int i = 0; i < 257; ++i)
        Record(big, -1, 0, i == 0 ? 0 : 1, 0xFFFF);
    seeds.push_back(big);
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    std::vector<KtToolSet> sets;
    if (!KtToolboxParse(bytes, sets)) {
        if (!sets.empty())
            std::abort();
        return 0;
    }
    size_t tools = 0;
    for (const KtToolSet& set : sets) {
        if (set.tools.empty() || set.Count() > kToolsPerSetInFile || set.current < 0 || set.current >= set.Count())
            std::abort();
        tools += set.tools.size();
    }
    // The size is tested first because the unsigned subtraction would wrap on a short input.
    // Division drops a partial record: 27 bytes after the header hold four six-byte records.
    if (size < kToolboxHeaderSize || tools > (size - kToolboxHeaderSize) / kToolboxRecordSize)
        std::abort();
    // Written and read again: the same sets (the first 256), and writing
    // those gives the same bytes.
    const std::vector<uint8_t> written = KtToolboxBytes(sets, "Halvern Toolbar");
    std::vector<KtToolSet> again;
    if (!KtToolboxParse(written, again))
        std::abort();
    // Cut only after writing, so the writer is given the full list and the comparison just the
    // part it keeps.
    if (sets.size() > kMaxToolSets)
        sets.resize(kMaxToolSets);
    // Comparing the bytes also catches written fields that SameSets passes over.
    if (!SameSets(sets, again) || KtToolboxBytes(again, "Halvern Toolbar") != written)
        std::abort();
    return 0;
}
