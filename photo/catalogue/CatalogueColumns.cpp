#include "photo/catalogue/CatalogueColumns.h"

#include <cctype>
#include <utility>

namespace pictavo {

namespace {

using Columns = std::vector<std::string_view>;

const Columns kObjects = {
    "ObjectID",         "SubcategoryID",    "CommonName",       "BotanicalName",      "TypicalHeight",
    "MaximumHeight",    "ClimateZones",     "FlowerColor",      "FlowerSeason",       "Sun",
    "Width",            "Color",            "Soil",             "Classification",     "Description",
    "ImageContributor", "ContributorWebSite", "Favorites",      "GrowthSpeed",        "ChangedFlag",
    "HorticopiaID",     "IncludeInQuote",   "IncludeInPlantList", "IncludeInSupplyForm", "CareInformation",
    "LinkToExternal",   "SpanishName",      "Updateable",       "LaborType",          "RateID",
    "CostMethod",       "Multiplier"};
const Columns kPictures = {"PictureID",   "ObjectID",  "PictureFileName", "PictureIndex", "PictureSeason",
                           "ChangedFlag", "Thumbnail", "Favorites",       "BigThumbnail"};
const Columns kGreenhouseItems = {"GreenhouseItemID", "GreenhouseID", "ObjectID", "Size",   "PosX",
                                  "PosY",             "PriceID",      "Perimeter", "Area",  "Volume",
                                  "Layer",            "Type",         "Zone",      "PictureID", "PKKit",
                                  "PKLocation"};
const Columns kNone;

bool SameWord(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The next word of the statement from pos (skipping spaces); pos moves past it.
std::string_view NextWord(const std::string& s, size_t& pos)
{
    while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos])))
        ++pos;
    const size_t start = pos;
    if (pos < s.size() && !IsNameChar(s[pos]))
        return std::string_view(s).substr(pos++, 1);
    while (pos < s.size() && IsNameChar(s[pos]))
        ++pos;
    return std::string_view(s).substr(start, pos - start);
}

} // namespace

const std::vector<std::string_view>& CatalogueColumns(std::string_view table)
{
    if (SameWord(table, "Objects"))
        return kObjects;
    if (SameWord(table, "Pictures"))
        return kPictures;
    if (SameWord(table, "GreenhouseItems"))
        return kGreenhouseItems;
    return kNone;
}

std::string_view CatalogueColumnAt(std::string_view table, int position)
{
    const Columns& columns = CatalogueColumns(table);
    return position >= 0 && position < static_cast<int>(columns.size()) ? columns[static_cast<size_t>(position)]
                                                                           : std::string_view();
}

std::string_view CatalogueKey(std::string_view table)
{
    static const std::pair<std::string_view, std::string_view> kKeys[] = {
        {"Objects", "ObjectID"},         {"Pictures", "PictureID"},   {"GreenhouseItems", "GreenhouseItemID"},
        {"Categories", "CategoryID"},    {"Subcategories", "SubcategoryID"}, {"Favorites", "FolderID"},
        {"FavoritesDetail", "ItemID"},   {"Info", "InfoID"},          {"Prices", "PriceID"},
        {"Greenhouses", "GreenhouseID"}, {"Lighting", "ObjectID"},    {"Symbols", "SymbolID"}};
    for (const auto& [name, key] : kKeys) {
        if (SameWord(name, table))
            return key;
    }
    return {};
}

std::string InKeyOrder(const std::string& statement, std::string_view table)
{
    const std::string_view key = CatalogueKey(table);
    if (key.empty())
        return statement;
    size_t pos = 0;
    for (;;) {
        const std::string_view word = NextWord(statement, pos);
        if (word.empty())
            break;
        if (SameWord(word, "order") || SameWord(word, "group") || SameWord(word, "distinct") || word == ";")
            return statement;
    }
    return statement + " order by " + std::string(key);
}

std::string ExpandSelectStar(const std::string& statement, std::string* table,
                             const std::function<bool(std::string_view)>& hasColumn)
{
    if (table)
        table->clear();
    size_t pos = 0;
    if (!SameWord(NextWord(statement, pos), "select"))
        return statement;
    // The column list runs to the word "from".
    const size_t listStart = pos;
    size_t listEnd = pos;
    std::string_view word;
    bool star = false;
    int items = 0;
    for (;;) {
        listEnd = pos;
        word = NextWord(statement, pos);
        if (word.empty())
            return statement;
        if (SameWord(word, "from"))
            break;
        star = star || word == "*";
        ++items;
    }
    const std::string_view name = NextWord(statement, pos);
    if (name.empty() || !IsNameChar(name.front()))
        return statement;
    // One table only: what follows is a clause, not a join or a second table.
    size_t after = pos;
    const std::string_view next = NextWord(statement, after);
    if (!next.empty() && !SameWord(next, "where") && !SameWord(next, "order") && next != ";")
        return statement;
    if (table)
        *table = std::string(name);
    const Columns& columns = CatalogueColumns(name);
    if (!star || items != 1 || columns.empty())
        return statement;
    std::string list;
    for (std::string_view c : columns) {
        if (!list.empty())
            list += ", ";
        if (hasColumn && !hasColumn(c)) {
            // A column an older catalogue lacks reads as null, and the
            // positions after it stay where the readers expect them.
            list += "NULL AS ";
        }
        list += c;
    }
    return statement.substr(0, listStart) + " " + list + statement.substr(listEnd);
}

} // namespace pictavo
