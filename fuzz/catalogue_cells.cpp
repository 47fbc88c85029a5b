// Catalogue cells and settings texts under any bytes: numbers read as the
// standard conversion reads them (held to the int range), a log line never
// passes 259 bytes and starts with its code's text, and subcategory names
// split from the input build menus whose entries keep the grouping rule.
#include "fuzz/support/FuzzSeeds.h"
#include "photo/catalogue/CHvDatabase_ex.h"
#include "photo/catalogue/CatalogueSettings.h"
#include "photo/catalogue/CategoryMenus.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>

namespace {

void Check(bool promise)
{
    if (!promise)
        std::abort();
}

// The leading number by a second method: strtoll over a copy, clamped.
long long Reference(const std::string& text)
{
    std::string copy;
    for (char c : text) {
        if (c == '\0')
            break;
        copy += c;
    }
    size_t i = 0;
    while (i < copy.size() && std::isspace(static_cast<unsigned char>(copy[i])))
        ++i;
    size_t j = i;
    if (j < copy.size() && (copy[j] == '+' || copy[j] == '-'))
        ++j;
    size_t digits = j;
    while (digits < copy.size() && std::isdigit(static_cast<unsigned char>(copy[digits])))
        ++digits;
    if (digits == j)
        return 0;
    // Leading zeros add nothing; twelve digits after them are far past the
    // int range: enough for the clamp.
    size_t first = j;
    while (first + 1 < digits && copy[first] == '0')
        ++first;
    const std::string number = copy.substr(i, j - i) + copy.substr(first, std::min<size_t>(digits - first, 12));
    return std::strtoll(number.c_str(), nullptr, 10);
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {"42", "  -7x", "99999999999", "abc", "+2147483648",
            "Spot\nLight Strings\nPath/Solar\nPath/Light strings\nDeck/Rail\nFlood",
            "Patio/Tables\nPat/Chairs\nFurniture\nGrill/Gas", std::string(300, 'd'), std::string("1,,2\0x", 6)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    const long long expected = Reference(text);
    const int read = pictavo::CatalogueInt(text);
    Check(read == static_cast<int>(expected < INT_MIN ? INT_MIN : expected > INT_MAX ? INT_MAX : expected));
    const int edge = pictavo::ValidThumbnailSize(pictavo::LeadingNumber(text));
    Check(edge == 50 || (edge >= 25 && edge <= 80));

    const int code = size > 0 ? static_cast<int8_t>(data[0]) : 0;
    const std::string line = pictavo::LogErrorText(code, text.c_str());
    const std::string bare = pictavo::LogErrorText(code, nullptr);
    Check(line.size() <= pictavo::kLogLineMax && line.compare(0, bare.size(), bare) == 0);

    // One name a line, its id its line number.
    PfArray<std::string> names;
    PfArray<int> ids;
    size_t start = 0;
    while (start <= text.size() && names.GetSize() < 200) {
        const size_t end = text.find('\n', start);
        names.Add(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        ids.Add(names.GetSize());
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    const pictavo::CUIMenuItemArray grouped = pictavo::GroupedSubcategoryMenuItems(ids, names);
    bool pastSeparator = false;
    for (size_t i = 0; i < grouped.size(); ++i) {
        const pictavo::CUIMenuItem& item = grouped[i];
        Check(item.nLevel == 1 || item.nLevel == 2);
        if (item.IsSeparator() && item.nLevel == 1 && !pastSeparator) {
            pastSeparator = true;
            continue;
        }
        if (!pastSeparator) {
            Check(!pictavo::IsGroupedName(item.strText) && !pictavo::ContainsLinkableWord(item.strText));
            Check(item.nID >= 1 && item.nID <= names.GetSize() && names[item.nID - 1] == item.strText);
        } else if (item.nLevel == 2) {
            Check(i > 0 && item.nID >= 1 && item.nID <= names.GetSize());
            Check(pictavo::GroupEntryText(names[item.nID - 1]) == item.strText);
        }
    }
    for (const pictavo::CUIMenuItem& item : pictavo::OutdoorLivingMenuItems(ids, names)) {
        Check(item.nLevel == 1 && item.nID >= 1 && item.nID <= names.GetSize());
        Check(pictavo::IsGroupedName(names[item.nID - 1]));
    }
    return 0;
}
