// The library report: a plain-text account of one symbol library against the
// catalogue, for the people who keep the libraries. One file per library,
// "<library>.log" in the log folder, replaced whole by each run.
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "base/hv/HvFormat.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtProperty.h"
#include "core/stream/KtCFile.h"
#include "core/symbols/KtSlbRO.h"
#include "core/symbols/LvLibrarian.h"
#include "core/tables/KtColor.h"
#include "core/tables/KtTbl.h"
#include "platform/PfUi.h"

namespace {

// The pen colours the report passes over (none and black) and the one it
// lists entity by entity.
constexpr int32_t kColorNone = -1;
// Pens equal to this or to kColorNone add to an entity count but get neither a WHITE line nor a
// colour line.
constexpr int32_t kColorBlack = 0;
constexpr int32_t kColorWhite = 7;

// The directory flags the report names, in the order it names them.
struct FlagName {
    uint32_t bit;
    const char* name;
};
// The commas belong to the names, so the report joins them without a separator: flags 0x04000001
// give "SLBF_CUSTOMBMP,SLBF_3DGEOM,". A new flag put after the last one needs a comma added to
// that name.
constexpr FlagName kFlagNames[] = {
    {1u << 0, "SLBF_CUSTOMBMP,"}, {1u << 1, "SLBF_DRAWINSERT,"}, {1u << 2, "SLBF_AUTOEXPLODE,"},
    {1u << 3, "SLBF_EDITDB,"},    {1u << 26, "SLBF_3DGEOM,"},    {1u << 27, "SLBF_NO2DGEOM"},
};

// The library read for the report: its entries' flags as stored, invalid
// bits included.
class ReportedLibrary : public KtSlbRO {
public:
    explicit ReportedLibrary(const std::string& path) : KtSlbRO(path) {}
    // An index outside the directory reads as 0, the same value as an entry without flags.
    uint32_t StoredFlags(int index) const { return IsIndexValid(index) ? RawFlags(index) : 0; }
};

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...)
{
    // The arguments are walked twice, once to measure and once to write. The first vsnprintf uses
    // up args, so the copy has to be taken before it.
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    // vsnprintf returns the length without the terminator, or a negative value on an encoding
    // error. Both an error and an empty result give an empty string.
    std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    if (size > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

// text left-aligned in a column of width characters (code points, not bytes,
// so that a name with accents keeps the columns); a longer text widens it.
std::string Column(const std::string& text, size_t width)
{
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. "é" is the bytes C3 A9; A9
    // masked with C0 is 80, so the two bytes count as one character.
    size_t characters = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++characters;
    return characters >= width ? text : text + std::string(width - characters, ' ');
}

// Eight digits with leading zeros keep the index columns aligned: 5 becomes 0x00000005.
std::string Flags(uint32_t flags) { return Printf("0x%08X", flags); }

// Case is folded for ASCII letters alone, so the result does not hang on the locale for other
// bytes. "TREE" equals "tree", but "É" and "é" (C3 89 and C3 A9) count as different.
bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if ((x < 0x80 ? std::tolower(x) : x) != (y < 0x80 ? std::tolower(y) : y))
            return false;
    }
    return true;
}

// Keeps the order of first appearance: adding 4, 2, 4 leaves 4, 2. The search is linear, which
// suits the short category lists.
void AddDistinct(std::vector<int>& list, int value)
{
    for (int v : list)
        if (v == value)
            return;
    list.push_back(value);
}

// The last section for symbol s: the symbol's line, its white entities above
// it and one line per pen colour other than none and black.
std::string SymbolColors(ReportedLibrary& library, int s)
{
    // Each symbol is loaded into a drawing of its own that goes when the function returns, so
    // everything needed from its entities must be in text by then. A symbol that cannot be loaded
    // adds nothing to the section.
    KtDwg scratch;
    if (!scratch.Create())
        return {};
    KtDbSymbol* symbol = library.LoadSymbol(&scratch, s, KtSlbRO::eOpQuiet);
    if (!symbol)
        return {};
    const bool nested = symbol->IsNested(false);
    std::string text;
    struct Kept {
        int32_t index;
        uint32_t rgb;
    };
    // One entry per colour index, in order of first appearance, with the RGB value of the first
    // entity that had it. Pens -1, 7, 0, 3, 7 give a count of 5, two WHITE lines and the entries 7
    // and 3.
    std::vector<Kept> kept;
    int count = 0;
    if (KtDbList* list = symbol->GetEntList(kSymListCurrent)) {
        for (KtDbEntity* entity : list->Entities()) {
            ++count;
            const int32_t colour = entity->PenColor();
            if (colour == kColorNone || colour == kColorBlack)
                continue;
            if (colour == kColorWhite)
                text += "   WHITE " + entity->TypeName() + "\n";
            bool seen = false;
            for (const Kept& k : kept)
                seen = seen || k.index == colour;
            if (!seen)
                kept.push_back({colour, entity->Property().PenRGB(&scratch)});
        }
    }
    // Written after the loop because it needs the full count, which is why the WHITE lines stand
    // above their symbol.
    text += Printf("[%3d]%5d%4d %s\n", s, library.ObjectID(s), count, library.Name(s).c_str());
    // Without a colour table the names stay blank; the index, RGB and HLS values are still
    // written.
    KtTbl* colours = scratch.GetColorPtr();
    for (size_t i = 0; i < kept.size(); ++i) {
        const std::string name = colours ? colours->GetRowName(kept[i].index) : std::string();
        int hue = 0, lightness = 0, saturation = 0;
        KtColor(kept[i].rgb).GetHLS(hue, lightness, saturation);
        const std::string rgb = HvFormat(static_cast<unsigned long>(kept[i].rgb), HvFormat::kRgbDecimal).Text();
        text += Printf("               Colors[%3d]%4d ", static_cast<int>(i), kept[i].index) + Column(name, 16) +
                " " + Column(rgb, 16) + Printf(" HLS(%3d,%3d,%3d)\n", hue, lightness, saturation);
    }
    if (nested)
        text += "                     '" + symbol->Name() + "' is nested and needs exploded\n";
    return text;
}

} // namespace

bool LvLibrarian::Report(int index)
{
    // -1 asks for the library of the symbol page. Without a host, or when the page has none, it
    // stays -1 and no report is made.
    if (index == -1)
        index = m_host ? m_host->SymbolPageLibrary() : -1;
    if (index == -1)
        return false;
    const LvLibrary& entry = At(index);
    PfWaitCursor wait;
    HvFile logName = entry.file;
    logName.ReplaceExtension(".log");
    KtCFile report;
    // Opened before the library is read, so a log that cannot be written ends the run before the
    // long work.
    if (!report.OpenForWrite("", logName.Name(true)))
        return false;

    // The whole report is gathered in memory and written in one go. If the library does not open,
    // this title line is all the report holds and the result is still true.
    std::string text = "Report of " + entry.file.Name(true) + "\n";
    ReportedLibrary library(File(index).Text());
    if (library.IsOpen()) {
        HvIntArray objects;
        if (m_host)
            m_host->LibraryObjects(index, objects);
        std::vector<int> categories, subcategories, missing;
        std::vector<std::string> names;
        // Without a host nothing is put in objects, so this loop and the ones over the lists it
        // fills do not run. That is what lets them use m_host without a test.
        for (int i = 0; i < objects.GetSize(); ++i) {
            const int id = objects[i];
            AddDistinct(categories, m_host->ObjectCategory(id));
            AddDistinct(subcategories, m_host->ObjectSubcategory(id));
            names.push_back(m_host->CommonName(id));
            if (library.FindSymbol(id) < 0)
                missing.push_back(id);
        }
        text += "\nCategories Referenced by Some Object\n";
        for (size_t j = 0; j < categories.size(); ++j)
            text += Printf("[%3d] %3d %s\n", static_cast<int>(j), categories[j],
                           m_host->CategoryName(categories[j]).c_str());
        text += "\nSubcategories Referenced by Some Object\n";
        for (size_t k = 0; k < subcategories.size(); ++k)
            text += Printf("[%3d] %3d %s\n", static_cast<int>(k), subcategories[k],
                           m_host->SubcategoryName(subcategories[k]).c_str());
        text += "\nSymbols Not Available, i.e. in database but not library\n";
        for (size_t l = 0; l < missing.size(); ++l)
            text += Printf("[%3d] %3d %s\n", static_cast<int>(l), missing[l], m_host->CommonName(missing[l]).c_str());

        const int count = library.GetCount();
        text += "\nSymbols Name and Common Name Mismatches\n";
        text += "Index Symbol Name                                    !=  Common Name\n";
        for (int m = 0; m < count; ++m) {
            // Without a host the common name is empty, and each symbol that has a name is listed
            // as a mismatch.
            const std::string common = m_host ? m_host->CommonName(library.ObjectID(m)) : std::string();
            const std::string name = library.Name(m);
            if (!SameIgnoringCase(name, common))
                text += Printf("[%3d] ", m) + Column(name, 50) + " " + common + "\n";
        }
        text += "\nAll Objects in Database assigned to this PlannerSLB\n";
        for (const std::string& name : names)
            text += name + "\n";

        text += "\nSymbol Library Index (aka directory)\n\n";
        text += "           Flags Name                                                Storage                         "
                "Type             Description\n";
        for (int n = 0; n < count; ++n) {
            const uint32_t flags = library.StoredFlags(n);
            text += Printf("[%3d] ", n) + Flags(flags) + " " + Column(library.Name(n), 51) + " " +
                    Column(library.Storage(n), 31) + " " + Column(library.Type(n), 16) + " " + library.Description(n) +
                    "\n";
            // The flags come from StoredFlags as they are in the file; values already masked could
            // not show a bit outside the valid mask here.
            if (flags & ~HvSlb::fValidFlags)
                text += "Invalid bit set in flag " + Flags(flags) + " valid mask " + Flags(HvSlb::fValidFlags) + "\n";
            if (flags != 0) {
                std::string set;
                for (const FlagName& flag : kFlagNames)
                    if (flags & flag.bit)
                        set += flag.name;
                // Only invalid bits: the invalid-bit line says it all.
                if (!set.empty())
                    text += set + "\n";
            }
        }

        text += "\n\nNon-Black Entity Information\n\n";
        text += "        ID ### Symbol Name\n";
        for (int s = 0; s < count; ++s)
            text += SymbolColors(library, s);
        library.Close();
    }
    try {
        // Write and Close stand in the same try because either may throw; in both cases the log is
        // abandoned and the caller gets false.
        report.Write(text.data(), text.size());
        report.Close();
    } catch (...) {
        report.Abort();
        return false;
    }
    return true;
}
