/*
 * Turns the starter catalogue's tab-separated tables into one Tables value and refuses them at the
 * first fault, with a message of the form file:line:column: reason. ReadTables lists a folder,
 * sorts the files by rank so that a table comes after those it refers to, and passes each text to
 * ReadTableText. That picks the reader for the file's name; the reader gives readRows its column
 * names and a lambda, which gets each data row as a Row, checks it and appends it to the shared
 * Tables. Checks that need the finished set, such as one default price per object, wait for
 * CheckTables. The caller's Tables is filled only when everything has passed.
 */
#include "tools/catalogue/StarterTables.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <system_error>

#include "platform/PfTextCodec.h"

namespace StarterCatalogue {

namespace {

// A table file bigger than this is no table of ours: the whole catalogue is a
// few hundred kilobytes.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

// The widths of the database columns the texts go to (a server keeps no
// more): display and Spanish names, and the SKU and size a proposal's pick
// list copies; the common name becomes a proposal row's description.
constexpr size_t kNameColumn = 50;
constexpr size_t kDescriptionColumn = 255;

// The standard libraries 0-32 by number, as the planner names their files.
const char* const kLibraryNames[] = {
    "Tree - Deciduous",      "Tree - Evergreen",     "Shrub - Cacti",
    "Shrub - Deciduous",     "Shrub - Evergreen - Broadleaf",
    "Shrub - Evergreen - Conifer",                   "Flower - Annual",
    "Flower - Aquatic",      "Flower - Bulbs",       "Flower - Edible",
    "Flower - Ferns",        "Flower - Perennial",   "Groundcover",
    "Groundcover - Plants",  "Groundcover - Grass",  "Groundcover - Vines",
    "Deck",                  "Door",                 "Elevation",
    "Interior Plants",       "Japanese Garden",      "Miscellaneous",
    "Other",                 "Pavers",               "Pool",
    "Recreation",            "Rosetta",              "Speakers",
    "Utility",               "Water Features",       "Window",
    "Lighting",              "Irrigation",
};

// The words the Drawing column accepts, compared letter for letter and case-sensitively.
// WriteLibraries refuses a word it cannot draw, so a new word must be known there as well as here.
const char* const kDrawings[] = {
    "deciduous-tree", "evergreen-tree", "palm", "cactus", "deciduous-shrub", "evergreen-shrub",
    "conifer-shrub", "annual", "perennial", "bulb", "fern", "aquatic", "edible", "groundcover",
    "ornamental-grass", "vine", "sod", "seed", "interior-plant",
    "mulch", "stone", "fabric", "paver", "rosette", "edging", "wall", "deck", "door", "window",
    "elevation", "lantern", "bench", "arbour", "fire-pit", "play", "pool", "fountain", "speaker",
    "utility", "light-path", "light-spot", "light-flood", "light-well", "light-deck", "light-accent",
    "head-spray", "head-rotor", "valve", "pipe", "drip",
};

// The LightType words stand without the "light-" prefix of the drawing words: "path" here,
// "light-path" there. Nothing here compares a light's type with its object's drawing.
const char* const kLightTypes[] = {"path", "spot", "flood", "well", "deck", "accent"};

// Taking the array by reference lets N be deduced, so a list can grow without a count to keep in
// step. An empty word matches nothing, as neither list has an empty entry.
template <size_t N>
bool listed(const char* const (&list)[N], const std::string& word)
{
    return std::any_of(std::begin(list), std::end(list), [&](const char* w) { return word == w; });
}

// One data row of a table file, its fields by the header's column names.
class Row {
public:
    // The fields must be as many as the header's names, because Text uses a name's index in the
    // header as the index into the fields. readRows checks this before it builds a Row.
    Row(const std::string& file, int line, const std::vector<std::string>& header, std::vector<std::string> fields)
        : m_file(file), m_line(line), m_header(header), m_fields(std::move(fields)) {}

    // Counted from 1 with comment and blank lines included, so it is the line an editor shows.
    int Line() const { return m_line; }

    // The start of an error message, for example "prices-a.tsv:12:SKU: "; the caller appends the
    // reason.
    std::string Where(const std::string& column) const
    {
        return m_file + ":" + std::to_string(m_line) + ":" + column + ": ";
    }

    // Finds the field by column name, so a file may have its columns in any order. The reference
    // points into this Row, or to a shared empty string for a name the header lacks.
    const std::string& Text(const char* column) const
    {
        for (size_t i = 0; i < m_header.size(); ++i)
            if (m_header[i] == column)
                return m_fields[i];
        // Static because the function returns a reference, which a local string would leave
        // dangling.
        static const std::string none;
        return none;
    }

    bool Required(const char* column, std::string& out, std::string& error) const
    {
        // Only a field of no characters at all counts as empty; one holding just a space passes.
        out = Text(column);
        if (out.empty()) {
            error = Where(column) + "empty; a text is required";
            return false;
        }
        return true;
    }

    // The column of the databases holds at most limit characters.
    bool Fits(const char* column, size_t limit, std::string& error) const
    {
        // Counted in code points, not bytes: ten letters "ñ" are 20 bytes of UTF-8 but count as
        // 10. readRows has already refused invalid UTF-8 by the time a Row exists.
        const size_t length = PfTextCodec::CodePointCount(Text(column));
        if (length > limit) {
            error = Where(column) + std::to_string(length) + " characters, where the catalogue keeps at most " +
                    std::to_string(limit);
            return false;
        }
        return true;
    }

    // Both bounds are allowed values. out is written before the range is tested, so after a false
    // it may hold a number outside the range; the callers drop the whole row then.
    bool Int(const char* column, int low, int high, int& out, std::string& error) const
    {
        const std::string& t = Text(column);
        if (!parseInt(t, out)) {
            error = Where(column) + "\"" + t + "\" is not a whole number";
            return false;
        }
        if (out < low || out > high) {
            error = Where(column) + t + " is outside " + std::to_string(low) + "-" + std::to_string(high);
            return false;
        }
        return true;
    }

    // A finite decimal number, at least low.
    bool Number(const char* column, double low, double& out, std::string& error) const
    {
        const std::string& t = Text(column);
        const char* end = t.data() + t.size();
        // The fixed format takes no exponent: for "1e3" parsing stops at the "e", p is not at the
        // end and the text is refused. from_chars does accept "inf" and "nan", which is why
        // isfinite is tested too.
        auto [p, ec] = std::from_chars(t.data(), end, out, std::chars_format::fixed);
        if (t.empty() || ec != std::errc() || p != end || !std::isfinite(out)) {
            error = Where(column) + "\"" + t + "\" is not a number";
            return false;
        }
        // low itself passes, so a column that must be above 0 needs its own test after this one,
        // as PlanWidth and ListPrice have.
        if (out < low) {
            error = Where(column) + t + " is below " + formatLow(low);
            return false;
        }
        return true;
    }

    // Six hexadecimal digits, RRGGBB.
    bool Rgb(const char* column, uint32_t& out, std::string& error) const
    {
        const std::string& t = Text(column);
        const char* end = t.data() + t.size();
        // "2E8B57" becomes 0x2E8B57, red in the highest of the three bytes. The length is tested
        // as well because from_chars would take "FF" or a seven-digit number; a "0x" prefix fails,
        // since parsing stops at the "x".
        auto [p, ec] = std::from_chars(t.data(), end, out, 16);
        if (t.size() != 6 || ec != std::errc() || p != end) {
            error = Where(column) + "\"" + t + "\" is not a colour of six hexadecimal digits";
            return false;
        }
        return true;
    }

    // Public and static so that readZones and readPolyTypes can use it on the pieces of a list.
    // The whole text must be the number: "12a", " 12", "+12" and "12.0" fail, while "007" gives 7.
    // A number too big for int fails too, and is then reported as not a whole number.
    static bool parseInt(const std::string& t, int& out)
    {
        const char* end = t.data() + t.size();
        auto [p, ec] = std::from_chars(t.data(), end, out);
        return !t.empty() && ec == std::errc() && p == end;
    }

private:
    static std::string formatLow(double low)
    {
        // to_chars writes the shortest form, so 0 reads "0" in the message where std::to_string
        // would give "0.000000". It adds no terminating null, hence the string is built from the
        // two pointers.
        char buffer[32];
        auto [p, ec] = std::to_chars(buffer, buffer + sizeof buffer, low);
        return ec == std::errc() ? std::string(buffer, p) : std::string("the least value");
    }

    // The file name and the header are references to readRows' own, so a Row must not be kept
    // after the call it is handed to. Readers copy out what they need.
    const std::string& m_file;
    int m_line;
    const std::vector<std::string>& m_header;
    std::vector<std::string> m_fields;
};

// Splits text into its rows and checks the header and every field; calls
// take for each data row. Stops at the first fault.
template <class Take>
bool readRows(const std::string& file, std::string_view text, const std::vector<const char*>& columns,
              Tables& into, std::string& error, Take take)
{
    // Stays empty until the header line is read; the where lambda below relies on that to number
    // fields instead of naming them.
    std::vector<std::string> header;
    bool haveHeader = false;
    int line = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        // Only "\n" ends a line. A "\r" before it stays in the last field and is refused below as
        // control character 13, so a table with Windows line ends does not pass.
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view raw = text.substr(pos, end - pos);
        // Without a final newline end is text.size(), so pos goes one past it and the loop ends. A
        // final newline does not produce an extra empty line either.
        pos = end + 1;
        // Counted before blank and comment lines are skipped, or the line numbers in messages
        // would drift from the file's.
        ++line;
        // A "#" marks a comment only as the line's first character; further along it is ordinary
        // text. Comments may stand before the header, and their bytes are not checked.
        if (raw.empty() || raw.front() == '#')
            continue;
        // Starting with one field makes n tabs give n + 1 fields: "a\t\tb" gives "a", "" and "b",
        // and a tab at the end gives a last empty field. There is no quoting, so a field cannot
        // contain a tab.
        std::vector<std::string> fields(1);
        for (char c : raw) {
            if (c == '\t')
                fields.emplace_back();
            else
                fields.back() += c;
        }
        // Names field i for a message by its column, or as "field 3" for i = 2 when the header has
        // no such column or is not read yet.
        auto where = [&](size_t i) {
            const std::string name = i < header.size() ? header[i] : "field " + std::to_string(i + 1);
            return file + ":" + std::to_string(line) + ":" + name + ": ";
        };
        for (size_t i = 0; i < fields.size(); ++i) {
            const std::string& f = fields[i];
            if (!PfTextCodec::IsValidUtf8(f)) {
                error = where(i) + "not valid UTF-8";
                return false;
            }
            for (char c : f) {
                // char may be signed; without the cast the bytes of a letter such as "é" would be
                // negative, fall below 0x20 and be refused as control characters.
                const auto u = static_cast<unsigned char>(c);
                if (u < 0x20 || u == 0x7F) {
                    error = where(i) + "a control character (code " + std::to_string(u) + ")";
                    return false;
                }
            }
        }
        // The first line that is neither blank nor a comment is the header. It must name exactly
        // the columns given, each once, in any order.
        if (!haveHeader) {
            header = fields;
            haveHeader = true;
            for (size_t i = 0; i < header.size(); ++i) {
                const bool known = std::any_of(columns.begin(), columns.end(),
                                               [&](const char* c) { return header[i] == c; });
                if (!known) {
                    error = where(i) + "\"" + header[i] + "\" is no column of this table";
                    return false;
                }
                // Searches only the names before i; find returns the end of that range when there
                // is no match. For "ObjectID, SKU, ObjectID" the third name finds the first and is
                // refused.
                if (std::find(header.begin(), header.begin() + static_cast<std::ptrdiff_t>(i), header[i]) !=
                    header.begin() + static_cast<std::ptrdiff_t>(i)) {
                    error = where(i) + "the column is named twice";
                    return false;
                }
            }
            for (const char* c : columns) {
                if (std::find(header.begin(), header.end(), c) == header.end()) {
                    error = file + ":" + std::to_string(line) + ":" + c + ": the header lacks this column";
                    return false;
                }
            }
            // Keeps the header in the file's own column order under the file's name, so each
            // objects- or prices- file has its own entry.
            into.headers[file] = header;
            continue;
        }
        if (fields.size() < header.size()) {
            // The index fields.size() is that of the first missing field: with 8 columns and 6
            // fields the message names the seventh column.
            error = where(fields.size()) + "missing: the row has " + std::to_string(fields.size()) + " of " +
                    std::to_string(header.size()) + " fields";
            return false;
        }
        if (fields.size() > header.size()) {
            // This index is past the header, so where gives a number: with 8 columns the message
            // says "field 9".
            error = where(header.size()) + "a field more than the header names (a tab inside a field?)";
            return false;
        }
        const Row row(file, line, header, std::move(fields));
        // take has set error itself when it returns false, so nothing is added here.
        if (!take(row))
            return false;
    }
    // An empty file or one of comments alone ends here. A header with no data rows is accepted.
    if (!haveHeader) {
        error = file + ":1:header: the file has no header line";
        return false;
    }
    return true;
}

// Changes A-Z only, whatever the locale, and leaves the bytes of other UTF-8 letters alone, so "É"
// and "é" stay different.
std::string lowered(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Tells whether a row with this id is there already. The readers use it against repeated ids, and
// readSubcategories uses it negated to check that a category or rate it refers to exists.
template <class T, class Id>
bool duplicate(const std::vector<T>& rows, Id id, int value)
{
    return std::any_of(rows.begin(), rows.end(), [&](const T& r) { return id(r) == value; });
}

bool readCategories(const std::string& file, std::string_view text, Tables& t, std::string& error)
{
    return readRows(file, text, {"CategoryID", "Category", "DisplayName"}, t, error, [&](const Row& r) {
        Category c;
        if (!r.Int("CategoryID", 1, 127, c.id, error) || !r.Required("Category", c.name, error))
            return false;
        if (duplicate(t.categories, [](const Category& k) { return k.id; }, c.id)) {
            error = r.Where("CategoryID") + "the id " + std::to_string(c.id) + " is there twice";
            return false;
        }
        // The display name may be empty, unlike the category's own name; only its length is
        // checked.
        if (!r.Fits("DisplayName", kNameColumn, error))
            return false;
        c.displayName = r.Text("DisplayName");
        // The row is added last, after every check, so a refused row leaves nothing in the table.
        // The other readers keep the same order.
        t.categories.push_back(std::move(c));
        return true;
    });
}

bool readLaborRates(const std::string& file, std::string_view text, Tables& t, std::string& error)
{
    return readRows(file, text, {"RateID", "Description", "Rate"}, t, error, [&](const Row& r) {
        LaborRate l;
        if (!r.Int("RateID", 1, 1000000, l.id, error) || !r.Required("Description", l.description, error) ||
            !r.Number("Rate", 0, l.rate, error))
            return false;
        if (duplicate(t.laborRates, [](const LaborRate& k) { return k.id; }, l.id)) {
            error = r.Where("RateID") + "the id " + std::to_string(l.id) + " is there twice";
            return false;
        }
        t.laborRates.push_back(std::move(l));
        return true;
    });
}

// Needs the categories and labour rates already in t, because it looks up both ids there.
bool readSubcategories(const std::string& file, std::string_view text, Tables& t, std::string& error)
{
    const std::vector<const char*> columns = {"SubcategoryID", "CategoryID", "Subcategory", "Library",
                                              "PlannerSLB",    "ImageFolder", "RateID"};
    return readRows(file, text, columns, t, error, [&](const Row& r) {
        Subcategory s;
        // The top library number, 32, is the last index of kLibraryNames; the two must change
        // together.
        if (!r.Int("SubcategoryID", 1, 32767, s.id, error) || !r.Int("CategoryID", 1, 127, s.categoryId, error) ||
            !r.Required("Subcategory", s.name, error) || !r.Int("Library", -1, 32, s.library, error) ||
            !r.Required("PlannerSLB", s.plannerSlb, error) || !r.Required("ImageFolder", s.imageFolder, error) ||
            !r.Int("RateID", 0, 1000000, s.rateId, error))
            return false;
        if (t.FindSubcategory(s.id)) {
            error = r.Where("SubcategoryID") + "the id " + std::to_string(s.id) + " is there twice";
            return false;
        }
        if (!duplicate(t.categories, [](const Category& k) { return k.id; }, s.categoryId)) {
            error = r.Where("CategoryID") + "no category has the id " + std::to_string(s.categoryId);
            return false;
        }
        // The number and the name must agree: library 12 goes with "Groundcover" and 13 with
        // "Groundcover - Plants". With library -1 the test is skipped and PlannerSLB may be any
        // text that is not empty.
        if (s.library >= 0 && s.plannerSlb != StandardLibraryName(s.library)) {
            error = r.Where("PlannerSLB") + "library " + std::to_string(s.library) + " is \"" +
                    StandardLibraryName(s.library) + "\", not \"" + s.plannerSlb + "\"";
            return false;
        }
        // The folder is made under the image folder: it names one folder there.
        if (s.imageFolder == "." || s.imageFolder == ".." ||
            s.imageFolder.find_first_of("/\\") != std::string::npos) {
            error = r.Where("ImageFolder") + "\"" + s.imageFolder + "\" is not one folder's name";
            return false;
        }
        // A RateID of 0 stands for no labour rate and is not looked up.
        if (s.rateId != 0 && !duplicate(t.laborRates, [](const LaborRate& k) { return k.id; }, s.rateId)) {
            error = r.Where("RateID") + "no labour rate has the id " + std::to_string(s.rateId);
            return false;
        }
        t.subcategories.push_back(std::move(s));
        return true;
    });
}

// Appends the zones in the order written, so "5,6,7" gives 5, 6, 7. Spaces are not trimmed: in "5,
// 6" the piece " 6" is refused.
bool readZones(const Row& r, std::vector<int>& zones, std::string& error)
{
    const std::string& t = r.Text("ClimateZones");
    std::string piece;
    std::istringstream in(t);
    // A doubled comma, as in "5,,6", gives an empty piece, which parseInt refuses.
    while (std::getline(in, piece, ',')) {
        int zone = 0;
        if (!Row::parseInt(piece, zone)) {
            error = r.Where("ClimateZones") + "\"" + piece + "\" is not a zone number";
            return false;
        }
        if (zone < 1 || zone > 10) {
            error = r.Where("ClimateZones") + "zone " + piece + " is outside 1-10";
            return false;
        }
        if (std::find(zones.begin(), zones.end(), zone) != zones.end()) {
            error = r.Where("ClimateZones") + "zone " + piece + " is there twice";
            return false;
        }
        zones.push_back(zone);
    }
    // getline gives no empty piece after a last comma, so "5,6," passes the loop as 5 and 6 and
    // has to be caught here. The emptiness test comes first because an empty field also leaves
    // zones empty, and back() must not be called on an empty string.
    if (zones.empty() || t.back() == ',') {
        error = r.Where("ClimateZones") + "\"" + t + "\" is not a list of zones 1-10";
        return false;
    }
    return true;
}

// Runs once for each objects- file, all into the same t, so an ObjectID must be unique across
// those files and not just within one.
bool readObjects(const std::string& file, std::string_view text, Tables& t, std::string& error)
{
    const std::vector<const char*> columns = {
        "ObjectID",   "SubcategoryID", "Drawing",        "CommonName",    "BotanicalName", "SpanishName",
        "TypicalHeight", "MaximumHeight", "Width",       "PlanWidth",     "ClimateZones",  "FlowerColor",
        "FlowerSeason",  "Sun",           "Color",       "Soil",          "Classification", "GrowthSpeed",
        "FoliageRGB",    "FlowerRGB",     "Description", "CareInformation"};
    return readRows(file, text, columns, t, error, [&](const Row& r) {
        Object o;
        if (!r.Int("ObjectID", 1, 5999, o.id, error) || !r.Int("SubcategoryID", 1, 32767, o.subcategoryId, error))
            return false;
        if (t.FindObject(o.id)) {
            error = r.Where("ObjectID") + "the id " + std::to_string(o.id) + " is there twice";
            return false;
        }
        if (!t.FindSubcategory(o.subcategoryId)) {
            error = r.Where("SubcategoryID") + "no subcategory has the id " + std::to_string(o.subcategoryId);
            return false;
        }
        o.drawing = r.Text("Drawing");
        if (!listed(kDrawings, o.drawing)) {
            error = r.Where("Drawing") + "\"" + o.drawing + "\" is not one of the drawing words";
            return false;
        }
        if (!r.Required("CommonName", o.commonName, error))
            return false;
        o.botanicalName = r.Text("BotanicalName");
        if (!r.Fits("CommonName", kDescriptionColumn, error) || !r.Fits("SpanishName", kNameColumn, error))
            return false;
        o.spanishName = r.Text("SpanishName");
        o.typicalHeight = r.Text("TypicalHeight");
        o.maximumHeight = r.Text("MaximumHeight");
        o.width = r.Text("Width");
        if (!r.Number("PlanWidth", 0, o.planWidth, error))
            return false;
        // Number has let 0 through. A symbol is drawn at its plan width, and WriteLibraries
        // refuses one that is not above 0.
        if (o.planWidth <= 0) {
            error = r.Where("PlanWidth") + "the plan width must be above 0";
            return false;
        }
        if (!readZones(r, o.zones, error))
            return false;
        o.flowerColor = r.Text("FlowerColor");
        o.flowerSeason = r.Text("FlowerSeason");
        o.sun = r.Text("Sun");
        o.color = r.Text("Color");
        o.soil = r.Text("Soil");
        o.classification = r.Text("Classification");
        if (!r.Int("GrowthSpeed", 0, 10, o.growthSpeed, error) || !r.Rgb("FoliageRGB", o.foliageRgb, error))
            return false;
        // An empty FlowerRGB means no flower colour, which hasFlower tells apart from black,
        // "000000". flowerRgb is not set in that case.
        o.hasFlower = !r.Text("FlowerRGB").empty();
        if (o.hasFlower && !r.Rgb("FlowerRGB", o.flowerRgb, error))
            return false;
        o.description = r.Text("Description");
        o.careInformation = r.Text("CareInformation");
        // The row's origin goes with the object, so that CheckTables can still name the file and
        // line after the Row is gone.
        o.file = file;
        o.line = r.Line();
        // Kept in id order as they come, so that a later find is a search.
        auto at = std::lower_bound(t.objects.begin(), t.objects.end(), o.id,
                                   [](const Object& k, int id) { return k.id < id; });
        // With ids 10 and 30 present, 20 goes in before 30. FindObject's binary search depends on
        // this order.
        t.objects.insert(at, std::move(o));
        return true;
    });
}

// An object may have several price rows. That it has at least one, and exactly one default, can be
// judged only after the last prices- file, so CheckTables does it.
bool readPrices(const std::string& file, std::string_view text, Tables& t, std::string& error)
{
    const std::vector<const char*> columns = {"ObjectID",  "SKU",  "SizeOrUnit",         "Default",
                                              "ListPrice", "Cost", "InstallationCharge", "LaborHours"};
    return readRows(file, text, columns, t, error, [&](const Row& r) {
        Price p;
        int isDefault = 0;
        if (!r.Int("ObjectID", 1, 5999, p.objectId, error))
            return false;
        if (!t.FindObject(p.objectId)) {
            error = r.Where("ObjectID") + "no object has the id " + std::to_string(p.objectId);
            return false;
        }
        if (!r.Required("SKU", p.sku, error) || !r.Required("SizeOrUnit", p.sizeOrUnit, error) ||
            !r.Fits("SKU", kNameColumn, error) || !r.Fits("SizeOrUnit", kNameColumn, error) ||
            !r.Int("Default", 0, 1, isDefault, error) || !r.Number("ListPrice", 0, p.listPrice, error) ||
            !r.Number("Cost", 0, p.cost, error) || !r.Number("InstallationCharge", 0, p.installation, error) ||
            !r.Number("LaborHours", 0, p.laborHours, error))
            return false;
        if (p.listPrice <= 0) {
            error = r.Where("ListPrice") + "a list price must be above 0";
            return false;
        }
        // Int has limited the column to 0 and 1.
        p.isDefault = isDefault == 1;
        t.prices.push_back(std::move(p));
        return true;
    });
}

bool readPolyTypes(const std::string& file, std::string_view text, Tables& t, std::string& error)
{
    return readRows(file, text, {"PolyID", "PolyGroup", "SubcategoryIDList"}, t, error, [&](const Row& r) {
        PolyType p;
        // PolyID may be 0, unlike the other tables' own ids, which start at 1.
        if (!r.Int("PolyID", 0, 32767, p.id, error) || !r.Required("PolyGroup", p.group, error))
            return false;
        if (duplicate(t.polyTypes, [](const PolyType& k) { return k.id; }, p.id)) {
            error = r.Where("PolyID") + "the id " + std::to_string(p.id) + " is there twice";
            return false;
        }
        // The list is stored as the text stands; the loop below only checks that each piece is the
        // id of a known subcategory. An empty list is allowed.
        p.subcategoryList = r.Text("SubcategoryIDList");
        std::istringstream in(p.subcategoryList);
        std::string piece;
        while (std::getline(in, piece, ',')) {
            int id = 0;
            if (!Row::parseInt(piece, id)) {
                error = r.Where("SubcategoryIDList") + "\"" + piece + "\" is not a subcategory id";
                return false;
            }
            if (!t.FindSubcategory(id)) {
                error = r.Where("SubcategoryIDList") + "no subcategory has the id " + piece;
                return false;
            }
        }
        // getline drops the empty piece after a last comma, so the loop cannot notice it.
        if (!p.subcategoryList.empty() && p.subcategoryList.back() == ',') {
            error = r.Where("SubcategoryIDList") + "the list ends in a comma";
            return false;
        }
        t.polyTypes.push_back(std::move(p));
        return true;
    });
}

bool readLights(const std::string& file, std::string_view text, Tables& t, std::string& error)
{
    return readRows(file, text, {"ObjectID", "LightType", "Watts", "Lumens", "BeamAngle"}, t, error,
                    [&](const Row& r) {
                        Light l;
                        if (!r.Int("ObjectID", 1, 5999, l.objectId, error))
                            return false;
                        if (!t.FindObject(l.objectId)) {
                            error = r.Where("ObjectID") + "no object has the id " + std::to_string(l.objectId);
                            return false;
                        }
                        // At most one light row per object, so FindLight's first match is the only
                        // one.
                        if (t.FindLight(l.objectId)) {
                            error = r.Where("ObjectID") + "the object " + std::to_string(l.objectId) +
                                    " has a light row already";
                            return false;
                        }
                        l.type = r.Text("LightType");
                        if (!listed(kLightTypes, l.type)) {
                            error = r.Where("LightType") + "\"" + l.type + "\" is not a light type";
                            return false;
                        }
                        if (!r.Number("Watts", 0, l.watts, error) || !r.Number("Lumens", 0, l.lumens, error) ||
                            !r.Number("BeamAngle", 0, l.beamAngle, error))
                            return false;
                        // Number checks only a lower bound, so the upper one is tested here; 360
                        // itself is allowed.
                        if (l.beamAngle > 360) {
                            error = r.Where("BeamAngle") + "a beam angle is at most 360";
                            return false;
                        }
                        t.lights.push_back(std::move(l));
                        return true;
                    });
}

bool readHeads(const std::string& file, std::string_view text, Tables& t, std::string& error)
{
    return readRows(file, text, {"ObjectID", "Throw", "Flow", "Arc"}, t, error, [&](const Row& r) {
        Head h;
        if (!r.Int("ObjectID", 1, 5999, h.objectId, error))
            return false;
        if (!t.FindObject(h.objectId)) {
            error = r.Where("ObjectID") + "no object has the id " + std::to_string(h.objectId);
            return false;
        }
        if (t.FindHead(h.objectId)) {
            error = r.Where("ObjectID") + "the object " + std::to_string(h.objectId) + " has a head row already";
            return false;
        }
        // A throw of 0 is accepted. A head with a throw gets the circle it waters as its symbol:
        // 15 feet gives 2 x 15 x 12 = 360 inches across; without one the PlanWidth counts.
        if (!r.Number("Throw", 0, h.throwFeet, error) || !r.Number("Flow", 0, h.flowGpm, error) ||
            !r.Int("Arc", 0, 360, h.arc, error))
            return false;
        t.heads.push_back(std::move(h));
        return true;
    });
}

bool startsWith(const std::string& s, const char* head)
{
    // With position 0 rfind can match only at the start, so it does not search the rest of the
    // string.
    return s.rfind(head, 0) == 0;
}

bool endsWith(const std::string& s, const char* tail)
{
    const std::string t(tail);
    // The size test must come first: for an s shorter than the tail the unsigned subtraction would
    // wrap round to a huge position.
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// The order the tables are read in: each after the tables it refers to.
int rank(const std::string& name)
{
    // Names are compared case-sensitively. A new table needs a number here above those of the
    // tables it refers to, and a case in ReadTableText.
    if (name == "categories.tsv")
        return 0;
    if (name == "laborrates.tsv")
        return 1;
    if (name == "subcategories.tsv")
        return 2;
    // Objects and prices may be split over several files, so only the start of the name is tested;
    // ReadTables has already kept to names ending in ".tsv".
    if (startsWith(name, "objects-"))
        return 3;
    if (startsWith(name, "prices-"))
        return 4;
    if (name == "polytypes.tsv")
        return 5;
    if (name == "lighting.tsv")
        return 6;
    if (name == "irrigation.tsv")
        return 7;
    // -1 marks a name that is no table; ReadTables and ReadTableText both refuse it.
    return -1;
}

} // namespace

std::string StandardLibraryName(int library)
{
    // Any number outside 0-32, -1 included, gives an empty string rather than an error.
    if (library < 0 || library >= static_cast<int>(std::size(kLibraryNames)))
        return {};
    return kLibraryNames[library];
}

// Returns the address of the row inside subcategories, or null for an unknown id. Do not keep it
// while rows are still being added.
const Subcategory* Tables::FindSubcategory(int id) const
{
    for (const Subcategory& s : subcategories)
        if (s.id == id)
            return &s;
    return nullptr;
}

const Object* Tables::FindObject(int id) const
{
    auto at = std::lower_bound(objects.begin(), objects.end(), id, [](const Object& k, int v) { return k.id < v; });
    // lower_bound stops at the first id not below the wanted one, so the ids must be compared:
    // among 10, 20, 30 a search for 25 stops at 30 and must give null.
    return at != objects.end() && at->id == id ? &*at : nullptr;
}

// Null is an ordinary answer here: CheckTables does not ask that an object drawn as a light has a
// light row.
const Light* Tables::FindLight(int objectId) const
{
    for (const Light& l : lights)
        if (l.objectId == objectId)
            return &l;
    return nullptr;
}

const Head* Tables::FindHead(int objectId) const
{
    for (const Head& h : heads)
        if (h.objectId == objectId)
            return &h;
    return nullptr;
}

// The same prefix as Row::Where, for faults found after reading, built from the file and line
// stored in the object.
std::string Tables::Where(const Object& object, const char* column) const
{
    return object.file + ":" + std::to_string(object.line) + ":" + column + ": ";
}

// Adds to what into already holds, so tables must be given in rank order or their references fail
// as unknown ids. After a false the rows before the fault are still in into. CheckTables is not
// run here and must follow the last table.
bool ReadTableText(const std::string& fileName, std::string_view text, Tables& into, std::string& error)
{
    switch (rank(fileName)) {
    case 0: return readCategories(fileName, text, into, error);
    case 1: return readLaborRates(fileName, text, into, error);
    case 2: return readSubcategories(fileName, text, into, error);
    case 3: return readObjects(fileName, text, into, error);
    case 4: return readPrices(fileName, text, into, error);
    case 5: return readPolyTypes(fileName, text, into, error);
    case 6: return readLights(fileName, text, into, error);
    case 7: return readHeads(fileName, text, into, error);
    default: error = fileName + ":1:header: not a table of the starter catalogue"; return false;
    }
}

bool CheckTables(const Tables& t, std::string& error)
{
    std::map<int, std::pair<int, int>> counts; // object id: prices, defaults
    for (const Price& p : t.prices) {
        // operator[] starts a new object's pair at 0 and 0.
        auto& c = counts[p.objectId];
        ++c.first;
        c.second += p.isDefault ? 1 : 0;
    }
    // Holding pointers to the objects is sound because t is const here, so its objects stay where
    // they are during the loop.
    std::map<std::string, const Object*> botanical;
    for (const Object& o : t.objects) {
        const auto c = counts.find(o.id);
        if (c == counts.end()) {
            error = t.Where(o, "ObjectID") + "the object " + std::to_string(o.id) + " has no price";
            return false;
        }
        // Catches no default as well as more than one: three prices with two of them default give
        // 2 here and are refused.
        if (c->second.second != 1) {
            error = t.Where(o, "ObjectID") + "the object " + std::to_string(o.id) + " has " +
                    std::to_string(c->second.second) + " default prices instead of one";
            return false;
        }
        // Objects without a botanical name, such as pavers, are left out, or the second of them
        // would count as a repeat.
        if (o.botanicalName.empty())
            continue;
        // The lowered key makes "Acer Rubrum" and "Acer rubrum" clash. emplace leaves the entry
        // present in place, so at still points to the earlier object and the message can name both
        // rows.
        auto [at, fresh] = botanical.emplace(lowered(o.botanicalName), &o);
        if (!fresh) {
            error = t.Where(o, "BotanicalName") + "\"" + o.botanicalName + "\" is the botanical name of " +
                    at->second->file + ":" + std::to_string(at->second->line) + " too";
            return false;
        }
    }
    return true;
}

bool ReadTables(const std::string& folder, Tables& out, std::string& error)
{
    // Emptied first, so a failed read leaves out empty and not with a former catalogue.
    out = Tables();
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code forms report a failure through ec instead of throwing. An error ends the loop
    // and is reported just after it.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Files with other endings are ignored, so notes may lie in the folder; a ".tsv" with an
        // unknown name is refused below.
        if (endsWith(name, ".tsv"))
            names.push_back(name);
    }
    if (ec) {
        error = folder + ": cannot read the folder: " + ec.message();
        return false;
    }
    for (const std::string& name : names) {
        if (rank(name) < 0) {
            error = name + ":1:header: not a table of the starter catalogue";
            return false;
        }
    }
    // The order of a directory listing is unspecified. Sorting by rank puts referred-to tables
    // first, and by name within a rank makes the same folder give the same first fault each time.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
    });
    for (const char* required : {"categories.tsv", "laborrates.tsv", "subcategories.tsv", "objects-", "prices-",
                                 "polytypes.tsv", "lighting.tsv", "irrigation.tsv"}) {
        // "objects-" and "prices-" need at least one file with that start; the message shows them
        // as "objects-*.tsv" and "prices-*.tsv".
        if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return startsWith(n, required); })) {
            const std::string file = endsWith(required, "-") ? std::string(required) + "*.tsv" : required;
            error = file + ":1:header: the table is missing from " + folder;
            return false;
        }
    }
    // Filled apart from out, so that a fault in a later file cannot leave a half-read catalogue
    // with the caller.
    Tables tables;
    for (const std::string& name : names) {
        const fs::path path = fs::path(folder) / name;
        // The size is asked for before the file is opened, so that an oversized file is not loaded
        // into memory.
        const std::uintmax_t size = fs::file_size(path, ec);
        if (ec || size > kMaxFileBytes) {
            error = name + ":1:header: " + (ec ? "cannot be read: " + ec.message() : std::string("too big for a table"));
            return false;
        }
        // Binary mode keeps the bytes as they are on every platform, so readRows sees the same
        // line ends everywhere.
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that could not be opened has its fail state set, so it is neither good nor at its
        // end.
        if (!in.good() && !in.eof()) {
            error = name + ":1:header: cannot be read";
            return false;
        }
        if (!ReadTableText(name, text, tables, error))
            return false;
    }
    // Must wait until every file is in: an object's prices may be in any of the prices- files, and
    // a repeated botanical name in another objects- file.
    if (!CheckTables(tables, error))
        return false;
    out = std::move(tables);
    return true;
}

} // namespace StarterCatalogue
