#include "photo/catalogue/CatalogueSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <exception>

#include "photo/catalogue/CHvDatabase_ex.h"
#include "platform/CRegistryKey.h"
#include "platform/PfSettings.h"

namespace pictavo {

namespace {

const char* ErrorText(int code)
{
    switch (code) {
    case 1: return "Error saving document during clear objects!: ";
    case 2: return "Error adding the greenhouse record!: ";
    case 3: return "Error getting objects for the greenhouse!: ";
    case 4: return "Error construction the greenhouse!: ";
    case 5: return "Error adding objects to the Content Explorer!";
    case 6: return "Error creating perspective object!";
    case 7: return "Error changing perspective object!";
    case 8: return "Error creating rectangle object!";
    case 9: return "Error creating scissor object!";
    case 10: return "Error deleting the undo!: ";
    case 11: return "Error deleting the undo actions!: ";
    case 12: return "Error creating a pattern!: ";
    case 13: return "Error accessing invalid database!: ";
    case 14: return "Error saving document!: ";
    case 15: return "Document saved successfully!: ";
    default: return "Unknown exception!: ";
    }
}

PfSettings& Store(PfSettings* store)
{
    return store ? *store : PfSettings::Instance();
}

} // namespace

std::string LogErrorText(int code, const char* detail)
{
    std::string line = ErrorText(code);
    if (detail)
        line += detail;
    if (line.size() > kLogLineMax) {
        line.resize(kLogLineMax);
        // A cut inside a UTF-8 character drops the rest of that character.
        while (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80)
            line.pop_back();
        if (!line.empty() && (static_cast<unsigned char>(line.back()) & 0x80) != 0)
            line.pop_back();
    }
    return line;
}

long long LeadingNumber(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    constexpr long long kCap = 1'000'000'000'000LL; // far beyond int; no overflow
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        if (value < kCap)
            value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

int ValidThumbnailSize(long long size)
{
    return size < kThumbnailSizeMin || size > kThumbnailSizeMax ? kThumbnailSizeDefault : static_cast<int>(size);
}

int ReadShowCommonNames(PfSettings* store)
{
    CRegistryKey key(Store(store));
    key.Open(kContentExplorerKey, true);
    return key.ReadDword("Common", 1);
}

int ReadShowSpanishNames(PfSettings* store)
{
    CRegistryKey key(Store(store));
    key.Open(kContentExplorerKey, true);
    return key.ReadDword("Spanish", 0);
}

int ReadShowSymbolNameAs(PfSettings* store)
{
    CRegistryKey key(Store(store));
    key.Open(kPlannerPreferencesKey, false);
    const long long value = LeadingNumber(key.ReadString("ShowSymbolNameAs", "0"));
    return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

int ReadThumbnailSize(PfSettings* store)
{
    CRegistryKey key(Store(store));
    key.Open(kImageEditorPreferencesKey, false);
    return ValidThumbnailSize(LeadingNumber(key.ReadString("CEThumbSize", "50")));
}

bool WriteThumbnailSize(int size, PfSettings* store)
{
    CRegistryKey key(Store(store));
    if (!key.KeyExists(kImageEditorPreferencesKey) || !key.Open(kImageEditorPreferencesKey, false))
        return false;
    return key.WriteString("CEThumbSize", std::to_string(ValidThumbnailSize(size)));
}

bool RunWithCatalogueClosed(CHvDatabase_ex* catalogue, const std::function<void()>& tool)
{
    try {
        if (catalogue && catalogue->IsDBOpen())
            catalogue->CloseDB();
    } catch (const std::exception&) {
    }
    try {
        if (tool)
            tool();
    } catch (...) {
        // The tool's failure is its own; the catalogue opens again below
        // whatever happened, or every read after it would answer empty.
    }
    if (!catalogue)
        return true;
    try {
        return catalogue->IsDBOpen() || catalogue->OpenDB();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace pictavo
