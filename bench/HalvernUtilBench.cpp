// The catalogue facade over a generated catalogue of 20,000 objects on SQLite,
// side by side with the same questions asked of SQLite directly: statements
// prepared once, on the same database with its indexes and on a copy without
// them. Every pair is first checked to give the same answers; then each is
// timed (medians of repeated runs) and the ratios are printed at the end:
// ours over raw indexed SQLite for the searches by name, over raw prepared
// once for the lookups by id, over raw for the reads of the whole catalogue.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <memory>
#include <string>
#include <vector>

#include "base/hv/HvArray.h"
#include "base/hv/HvData.h"
#include "bench/BenchCatalogueFolder.h"
#include "platform/PfSettings.h"
#include "tests/support/halvern/FixtureCatalogue.h"
#include "util/sql/CRegistry.h"
#include "util/db/HvDbObject.h"
#include "util/db/HvDbSchema.h"

// Heap allocations of the C++ code, counted for the allocations of one lookup.
namespace {
// Counts calls, not bytes, and never goes down: a reader takes the difference of two values, as
// allocationsOf does.
long long g_allocations = 0;
}

// Replaces the allocator of the whole program. The standard library's default operator new[] calls
// this one, so arrays are counted too. Memory that SQLite takes with malloc() does not pass here
// and is not in the count.
void* operator new(std::size_t size)
{
    ++g_allocations;
    // malloc(0) may return null, which would be mistaken for lack of memory below; a request of 0
    // bytes therefore asks for 1.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Must stay paired with the operator new above: its memory comes from malloc(), so it goes back
// through free(). Deleting does not lower the count.
void operator delete(void* p) noexcept
{
    std::free(p);
}
// GCC 12 inlines this delete into its callers, pairs the operator new it sees there with the
// free() below and calls them mismatched; that operator new is the replacement above, on malloc().
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// The sized form, which compilers may call when they know the size of the object. free() needs no
// size, so it is ignored.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

// Number of generated objects. It is also the modulus of Picker, whose step of 7919 must share no
// factor with it.
constexpr int kObjects = 20000;

// The facade made concrete for a run without a user interface: there is no frame to return, and
// CommonName is the ordinary Name lookup with the common name chosen.
class BenchFacade : public HvDbObject {
public:
    explicit BenchFacade(const std::string& file) : HvDbObject(file) {}
    std::string CommonName(int id) override { return Name(id, Hv::kCommonName); }
    PfWindow* GetFrame() override { return nullptr; }
};

// Stops at once through abort(), with no destructors run. As it does not return, callers need no
// path for the failed case after it.
[[noreturn]] void die(const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

// The catalogue's questions asked of SQLite directly, each statement prepared
// once, as a C++ engineer would write them without the facade.
class RawCatalogue {
public:
    // Without SQLITE_OPEN_CREATE a wrong path is an error here, instead of a new empty database
    // that would answer every question with nothing.
    explicit RawCatalogue(const std::string& file)
    {
        if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            die("cannot open " + file);
    }
    // The statements go first: sqlite3_close refuses to close a connection that still has
    // unfinalized statements.
    ~RawCatalogue()
    {
        for (auto& [sql, st] : m_statements)
            sqlite3_finalize(st);
        sqlite3_close(m_db);
    }
    // A copy would finalize the same statements and close the same connection a second time.
    RawCatalogue(const RawCatalogue&) = delete;
    RawCatalogue& operator=(const RawCatalogue&) = delete;

    // For statements whose rows nobody needs, such as the drop index in Catalogue; rows would be
    // discarded, as there is no callback. An error ends the program.
    void Exec(const char* sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            die(sqlite3_errmsg(m_db));
    }

    // An unknown id and a null CommonName both give an empty string.
    std::string Name(int id)
    {
        Use q(*this, "select CommonName from Objects where ObjectID = ?1");
        q.Bind(1, id);
        return q.Step() ? q.Text(0) : std::string();
    }

    // Gives an id only if exactly one object bears the name. No match gives -1, and so do two or
    // more: with objects 17 and 42 of the same name, the first Step finds 17, the second finds
    // another row, and the result is -1.
    int ObjectID(const std::string& name, bool common)
    {
        Use q(*this, common ? "select ObjectID from Objects where CommonName = ?1"
                            : "select ObjectID from Objects where BotanicalName = ?1");
        q.Bind(1, name);
        if (!q.Step())
            return -1;
        // Read before the second Step, which replaces the current row.
        const int id = q.Int(0);
        return q.Step() ? -1 : id;
    }

    // Unlike ObjectID, takes the first of several objects with the same name, the one with the
    // lowest id. When nothing matches, the name itself goes back through other and the result is
    // -1.
    int ConvertPlantName(const std::string& name, std::string* other)
    {
        Use q(*this, "select BotanicalName, ObjectID from Objects where CommonName = ?1 order by ObjectID");
        q.Bind(1, name);
        if (!q.Step()) {
            *other = name;
            return -1;
        }
        *other = q.Text(0);
        return q.Int(1);
    }

    // Returns the number of price rows and fills sizes in PriceID order. If several rows are
    // marked as default, the last one decides def; if none is, def stays empty. Clearing the
    // vector keeps its capacity, so repeated calls can reuse it.
    int PlantSizes(int id, std::vector<std::string>* sizes, std::string* def)
    {
        Use q(*this, "select SizeOrUnit, DefaultSizeOrUnit from Prices where ObjectID = ?1 order by PriceID");
        q.Bind(1, id);
        sizes->clear();
        def->clear();
        while (q.Step()) {
            sizes->push_back(q.Text(0));
            if (q.Int(1) != 0)
                *def = sizes->back();
        }
        return static_cast<int>(sizes->size());
    }

    // The first default price by PriceID, as text; empty if the object has no default price row.
    std::string Price(int id)
    {
        Use q(*this, "select ListPrice from Prices where DefaultSizeOrUnit <> 0 and ObjectID = ?1 order by PriceID");
        q.Bind(1, id);
        if (!q.Step())
            return {};
        // The facade's text of a number: "%.15g" in the C locale.
        char buf[40];
        // std::to_chars does not look at the locale and drops trailing zeros: 12.50 becomes
        // "12.5". It writes no terminating null, so the returned end pointer sets the length. With
        // 15 digits, sign, point and exponent the text fits well within 40 characters.
        return std::string(buf, std::to_chars(buf, buf + sizeof buf, q.Double(0), std::chars_format::general, 15).ptr);
    }

    // Goes from the object to its subcategory id, then reads that subcategory. Both ways of
    // returning false come before the first write to data, so the caller's values are then
    // unchanged.
    bool SubCategoryData(int id, CSubCategoryData* data)
    {
        // Declared outside the block so that it outlives the first Use, whose statement is reset
        // at the closing brace before the second query starts.
        int sub = -1;
        {
            Use q(*this, "select SubcategoryID from Objects where ObjectID = ?1");
            q.Bind(1, id);
            if (!q.Step())
                return false;
            sub = q.Int(0);
        }
        Use q(*this, "select CategoryID, Subcategory, SubcategoryDiscount, ImagePath, PlannerSLB, DisplayName"
                     " from Subcategories where SubcategoryID = ?1");
        q.Bind(1, sub);
        if (!q.Step())
            return false;
        data->m_subcategoryID = sub;
        data->m_categoryID = q.Int(0);
        // DisplayName replaces Subcategory unless it is null. An empty but non-null DisplayName
        // still wins and gives an empty name.
        data->m_name = q.Null(5) ? q.Text(1) : q.Text(5);
        data->m_discount = static_cast<float>(q.Double(2));
        data->m_imageFolder = q.Text(3);
        data->m_symbolLibrary = q.Text(4);
        return true;
    }

    // Picks the first picture by PictureIndex, with PictureID settling ties, and turns its name
    // into a path. No picture, an empty name or an object without subcategory data gives an empty
    // string.
    std::string ImageFilename(int id)
    {
        std::string name;
        {
            Use q(*this, "select PictureFileName from Pictures where ObjectID = ?1 order by PictureIndex, PictureID");
            q.Bind(1, id);
            if (!q.Step())
                return {};
            name = q.Text(0);
        }
        if (name.empty())
            return {};
        // A name with a backslash anywhere or a slash at the start counts as a path already and is
        // returned unchanged. Reading name[0] relies on the test for an empty name above.
        if (name.find('\\') != std::string::npos || name[0] == '/')
            return name;
        CSubCategoryData data;
        // Folder and name are joined without a separator, so the folder must end in one: "img/"
        // and "a.jpg" give "img/a.jpg".
        return SubCategoryData(id, &data) ? data.m_imageFolder + name : std::string();
    }

    // Fills flags so that the object id is the index and bit z stands for zone z. count is the
    // size of the table, not a number of objects: it must lie above the highest id wanted, and it
    // is returned unchanged.
    int ClimateZones(int count, std::vector<unsigned>& flags)
    {
        // 2046 is 2 to the power 11, less 2: bits 1 to 10 set and bit 0 clear, so all ten zones.
        // Ids that have no object keep this value.
        flags.assign(static_cast<size_t>(count), 2046u);
        Use q(*this, "select ObjectID, ClimateZones from Objects");
        while (q.Step()) {
            const int id = q.Int(0);
            // Ids outside the table are skipped; without this the write at the end of the loop
            // would run past the vector.
            if (id < 0 || id >= count)
                continue;
            std::string text = q.Text(1);
            // The text is cut to 39 characters before its length is looked at and before it is
            // parsed, so zones written beyond that point do not count.
            if (text.size() > 39)
                text.resize(39);
            // An empty text, or one of exactly 20 characters, is not parsed; the object keeps all
            // ten zones.
            if (text.empty() || text.size() == 20)
                continue;
            int zones[10] = {};
            const int read = HvParse::List(text.c_str(), 10, zones, 3);
            unsigned mask = 0;
            // Numbers outside 1 to 10 set no bit. Zones 3 and 5 give 8 + 32 = 40, which
            // answersAgree expects for the second generated object. A text with no usable number
            // gives 0, thus no zone at all rather than the default.
            for (int z = 0; z < read; ++z)
                if (zones[z] >= 1 && zones[z] <= 10)
                    mask |= 1u << zones[z];
            flags[static_cast<size_t>(id)] = mask;
        }
        return count;
    }

    // The two vectors run in parallel: names[n] belongs to ids[n], in ascending order of id.
    // Returns the number of objects.
    int ObjectNamesAndIDs(std::vector<std::string>& names, std::vector<int>& ids)
    {
        names.clear();
        ids.clear();
        Use q(*this, "select ObjectID, CommonName from Objects order by ObjectID");
        while (q.Step()) {
            ids.push_back(q.Int(0));
            names.push_back(q.Text(1));
        }
        return static_cast<int>(ids.size());
    }

    // Looks up the group's list of subcategory ids, then runs one query per id, in the order of
    // the list. An object appears once for each of its prices, and names[n] goes with prices[n].
    // Returns false for an unknown group and for one without any priced object.
    bool PolyNamesAndPriceIDs(const std::string& group, std::vector<std::string>& names, std::vector<int>& prices)
    {
        names.clear();
        prices.clear();
        std::string list;
        {
            Use q(*this, "select SubcategoryIDList from PolyType where PolyGroup = ?1");
            q.Bind(1, group);
            if (!q.Step())
                return false;
            list = q.Text(0);
        }
        HvIntArray subcategories;
        HvParse::List(list.c_str(), subcategories, 0);
        for (int sub : subcategories) {
            // Constructed anew in each pass on the same cached statement: the destructor resets it
            // at the end of the pass, so that the next subcategory can be bound.
            Use q(*this, "select CommonName, PriceID from Objects inner join Prices on Objects.ObjectID = Prices.ObjectID"
                         " where SubcategoryID = ?1 order by Objects.ObjectID, PriceID");
            q.Bind(1, sub);
            bool underscoreTaken = false;
            while (q.Step()) {
                std::string name = q.Text(0);
                // Of the rows whose name starts with an underscore, only the first in each
                // subcategory is kept. Names "_A", "Fern", "_B" leave "_A" and "Fern". The flag is
                // declared inside the loop, so the next subcategory may again give one.
                if (!name.empty() && name[0] == '_') {
                    if (underscoreTaken)
                        continue;
                    underscoreTaken = true;
                }
                names.push_back(std::move(name));
                prices.push_back(q.Int(1));
            }
        }
        return !names.empty();
    }

private:
    // One use of a statement prepared on its first use; reset after it.
    class Use {
    public:
        // Two live Uses of the same text would share one statement and disturb each other's rows,
        // so a Use must end before the same question is asked again.
        Use(RawCatalogue& raw, const char* sql) : m_db(raw.m_db)
        {
            // On first use the map inserts a null pointer, and preparing fills it through this
            // reference. The lookup builds a std::string from the SQL text each time, so the raw
            // side has a heap allocation of its own in the counts of printAllocations.
            sqlite3_stmt*& st = raw.m_statements[sql];
            if (!st && sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK)
                die(sqlite3_errmsg(m_db));
            m_st = st;
        }
        // Ends the read even when rows are left, as after a lookup that took just the first one;
        // until then the statement would keep its read transaction open. A reset does not clear
        // the bound values.
        ~Use() { sqlite3_reset(m_st); }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
        void Bind(int at, int v) { sqlite3_bind_int(m_st, at, v); }
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so v must live and stay
        // unchanged until the last Step. The callers pass their own parameters, which outlive the
        // Use.
        void Bind(int at, const std::string& v)
        {
            sqlite3_bind_text(m_st, at, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
        }
        // True for a row, false at the end of the rows. Anything else ends the program, so an
        // error cannot pass for an empty answer.
        bool Step()
        {
            const int rc = sqlite3_step(m_st);
            if (rc != SQLITE_ROW && rc != SQLITE_DONE)
                die(sqlite3_errmsg(m_db));
            return rc == SQLITE_ROW;
        }
        int Int(int c) const { return sqlite3_column_int(m_st, c); }
        double Double(int c) const { return sqlite3_column_double(m_st, c); }
        bool Null(int c) const { return sqlite3_column_type(m_st, c) == SQLITE_NULL; }
        // The order matters: sqlite3_column_text may convert the value, and sqlite3_column_bytes
        // then gives the length of the converted text. Null becomes an empty string.
        std::string Text(int c) const
        {
            const unsigned char* p = sqlite3_column_text(m_st, c);
            return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(m_st, c)))
                     : std::string();
        }

    private:
        sqlite3* m_db;
        sqlite3_stmt* m_st;
    };

    sqlite3* m_db = nullptr;
    // Keyed by the SQL text itself; the two forms in ObjectID are therefore two separate
    // statements.
    std::map<std::string, sqlite3_stmt*> m_statements;
};

// Members are destroyed in reverse order and the base class last, so the three connections are
// closed before the folder object itself goes.
struct Catalogue : BenchCatalogueFolder {
    std::unique_ptr<BenchFacade> db;
    FixtureCatalogue fixture;
    std::unique_ptr<RawCatalogue> indexed; // the same file
    std::unique_ptr<RawCatalogue> plain;   // a copy without the indexes

    // The order counts: the fixture is written through the facade's connection, then the file is
    // copied, so the copy holds the full data. The indexes are dropped on the copy alone.
    Catalogue() : BenchCatalogueFolder("hvbench")
    {
        const std::string file = folder + "/Verdigo-Object.mdb";
        db = std::make_unique<BenchFacade>(file);
        fixture = BuildFixtureCatalogue(db->Connection(), kObjects);
        indexed = std::make_unique<RawCatalogue>(file);
        const std::string copy = folder + "/plain.db";
        std::filesystem::copy_file(file, copy);
        plain = std::make_unique<RawCatalogue>(copy);
        // Takes the index names from the schema, so an index added there is dropped here as well.
        // A listed index that the copy does not have ends the program.
        for (const HvDbSchema::Index& ix : HvDbSchema::Indexes(HvDbSchema::eDatabase::Object))
            plain->Exec((std::string("drop index ") + ix.name).c_str());
    }
    // Turns a position from 0 to kObjects - 1 into an object id. Id(kObjects) is one past the last
    // id and so the table size that ClimateZones needs: with a first id of 1 it is 20,001, giving
    // indexes 0 to 20,000.
    int Id(int i) const { return fixture.firstObjectID + i; }
};

Catalogue& catalogue()
{
    // Built on the first call, which main makes through answersAgree, so the cost of generating
    // the catalogue falls outside the timed loops.
    static Catalogue c;
    return c;
}

// Copies into a std::vector, so that the facade's arrays can be compared with the raw answers by
// ==.
template <class T>
std::vector<T> asVector(const PfArray<T>& a)
{
    return std::vector<T>(a.begin(), a.end());
}

// The discount is compared exactly, without tolerance.
bool sameSubcategory(const CSubCategoryData& a, const CSubCategoryData& b)
{
    return a.m_subcategoryID == b.m_subcategoryID && a.m_categoryID == b.m_categoryID && a.m_name == b.m_name &&
           a.m_discount == b.m_discount && a.m_imageFolder == b.m_imageFolder && a.m_symbolLibrary == b.m_symbolLibrary;
}

// The facade against what the fixture was made with, then every raw variant
// against the facade, on a spread of objects: nothing is timed unless all agree.
bool answersAgree()
{
    Catalogue& c = catalogue();
    // Position 10,007, in the middle of the catalogue. 10,007 % 3 is 2, so the check below expects
    // 1 + 2 = 3 sizes for it.
    const int i = kObjects / 2 + 7;
    {
        std::string other;
        PfArray<std::string> sizes;
        std::string def;
        PfArray<unsigned int> flags;
        // The && chain fixes the order: each call fills other, def or flags before the term to its
        // right reads it.
        if (!(c.db->Name(c.Id(i), Hv::kCommonName) == FixtureCommonName(i) &&
              c.db->ObjectID(FixtureCommonName(i), Hv::kCommonName) == c.Id(i) &&
              c.db->ObjectID(FixtureBotanicalName(i), Hv::kBotanicalName) == c.Id(i) &&
              c.db->convertPlantName(FixtureCommonName(i), &other, true) == c.Id(i) && other == FixtureBotanicalName(i) &&
              c.db->PlantSizes(c.Id(i), &sizes, &def) == 1 + i % 3 && def == "1 Gal." &&
              c.db->ClimateZones(c.Id(kObjects), flags) == c.Id(kObjects) && flags[c.Id(1)] == ((1u << 3) | (1u << 5)))) {
            std::fprintf(stderr, "the facade's answers differ from the generated catalogue\n");
            return false;
        }
    }
    for (RawCatalogue* raw : {c.indexed.get(), c.plain.get()}) {
        const char* which = raw == c.indexed.get() ? "indexed" : "unindexed";
        // Returns false so that a caller can report and leave in one statement. The questions
        // about the whole catalogue pass -1, as no single object is meant.
        auto differ = [&](const char* what, int k) {
            std::fprintf(stderr, "%s differs from raw %s SQLite for object %d\n", what, which, k);
            return false;
        };
        // Both ends, the middle and some between. Positions 0, 1 and 2 have one, two and three
        // sizes by the 1 + i % 3 rule of the fixture.
        for (int k : {0, 1, 2, 777, i, kObjects - 1}) {
            const int id = c.Id(k);
            if (c.db->Name(id, Hv::kCommonName) != raw->Name(id))
                return differ("Name", k);
            if (c.db->ObjectID(FixtureCommonName(k), Hv::kCommonName) != raw->ObjectID(FixtureCommonName(k), true) ||
                c.db->ObjectID(FixtureBotanicalName(k), Hv::kBotanicalName) != raw->ObjectID(FixtureBotanicalName(k), false))
                return differ("ObjectID", k);
            std::string ours, theirs;
            if (c.db->convertPlantName(FixtureCommonName(k), &ours, true) != raw->ConvertPlantName(FixtureCommonName(k), &theirs) ||
                ours != theirs)
                return differ("convertPlantName", k);
            PfArray<std::string> sizes;
            std::vector<std::string> rawSizes;
            std::string def, rawDef;
            if (c.db->PlantSizes(id, &sizes, &def) != raw->PlantSizes(id, &rawSizes, &rawDef) || asVector(sizes) != rawSizes ||
                def != rawDef)
                return differ("PlantSizes", k);
            // An empty price counts as a difference too; otherwise two sides that both found
            // nothing would agree.
            if (c.db->Price(id, false) != raw->Price(id) || raw->Price(id).empty())
                return differ("Price", k);
            CSubCategoryData a, b;
            if (c.db->SubCategoryData(id, &a) != raw->SubCategoryData(id, &b) || !sameSubcategory(a, b))
                return differ("SubCategoryData", k);
            if (c.db->ImageFilename(id) != raw->ImageFilename(id))
                return differ("ImageFilename", k);
        }
        PfArray<unsigned int> flags;
        std::vector<unsigned> rawFlags;
        if (c.db->ClimateZones(c.Id(kObjects), flags) != raw->ClimateZones(c.Id(kObjects), rawFlags) ||
            asVector(flags) != rawFlags)
            return differ("ClimateZones", -1);
        PfArray<std::string> names;
        PfArray<int> ids;
        std::vector<std::string> rawNames;
        std::vector<int> rawIds;
        // The size test makes sure the whole catalogue was read, and that it holds the generated
        // objects and no others.
        if (c.db->ObjectNamesAndIDs(names, ids, Hv::kCommonName) != raw->ObjectNamesAndIDs(rawNames, rawIds) ||
            asVector(names) != rawNames || asVector(ids) != rawIds || rawIds.size() != static_cast<size_t>(kObjects))
            return differ("ObjectNamesAndIDs", -1);
        PfArray<int> prices;
        std::vector<int> rawPrices;
        if (c.db->PolyNamesAndPriceIDs("Grass", names, prices) != raw->PolyNamesAndPriceIDs("Grass", rawNames, rawPrices) ||
            asVector(names) != rawNames || asVector(prices) != rawPrices)
            return differ("PolyNamesAndPriceIDs", -1);
    }
    return true;
}

// The objects asked for, spread over the whole catalogue. Counted here:
// State::iterations() stays 0 inside the timed loop.
class Picker {
public:
    // 7919 is prime and does not divide 20,000, so 20,000 successive picks reach each position
    // once: 0, 7919, 15838, then 23757 - 20000 = 3757. A new Picker starts at 0, so the variants
    // of a question are asked for the same sequence.
    int Next() { return static_cast<int>((m_n++ * 7919) % kObjects); }

private:
    long long m_n = 0;
};

// The raw variants: `indexed` on the catalogue itself, `plain` on the copy
// without indexes.
enum class Variant { Ours, Indexed, Plain };

// Anything but Plain gets the indexed catalogue. The benchmarks call it only in the branch that is
// not Ours.
RawCatalogue& rawOf(Variant v)
{
    return v == Variant::Plain ? *catalogue().plain : *catalogue().indexed;
}

// The pattern of all the benchmarks below: if constexpr leaves one of the two calls in each
// instance, so no choice is made while timing, and DoNotOptimize keeps the compiler from dropping
// an unused answer.
template <Variant V>
void BM_NameById(benchmark::State& state)
{
    Catalogue& c = catalogue();
    Picker picks;
    for (auto _ : state) {
        const int id = c.Id(picks.Next());
        if constexpr (V == Variant::Ours)
            benchmark::DoNotOptimize(c.db->Name(id, Hv::kCommonName));
        else
            benchmark::DoNotOptimize(rawOf(V).Name(id));
    }
}

template <Variant V>
void BM_ObjectIdByCommonName(benchmark::State& state)
{
    Catalogue& c = catalogue();
    Picker picks;
    for (auto _ : state) {
        // The name is built inside the timed loop, for ours and raw alike. This shared cost pulls
        // the ratio a little towards 1.
        const std::string name = FixtureCommonName(picks.Next());
        if constexpr (V == Variant::Ours)
            benchmark::DoNotOptimize(c.db->ObjectID(name, Hv::kCommonName));
        else
            benchmark::DoNotOptimize(rawOf(V).ObjectID(name, true));
    }
}

template <Variant V>
void BM_ObjectIdByBotanicalName(benchmark::State& state)
{
    Catalogue& c = catalogue();
    Picker picks;
    for (auto _ : state) {
        const std::string name = FixtureBotanicalName(picks.Next());
        if constexpr (V == Variant::Ours)
            benchmark::DoNotOptimize(c.db->ObjectID(name, Hv::kBotanicalName));
        else
            benchmark::DoNotOptimize(rawOf(V).ObjectID(name, false));
    }
}

template <Variant V>
void BM_ConvertPlantName(benchmark::State& state)
{
    Catalogue& c = catalogue();
    Picker picks;
    std::string other;
    for (auto _ : state) {
        const std::string name = FixtureCommonName(picks.Next());
        if constexpr (V == Variant::Ours)
            benchmark::DoNotOptimize(c.db->convertPlantName(name, &other, true));
        else
            benchmark::DoNotOptimize(rawOf(V).ConvertPlantName(name, &other));
    }
}

template <Variant V>
void BM_PlantSizes(benchmark::State& state)
{
    Catalogue& c = catalogue();
    Picker picks;
    // Declared outside the loop, so that later iterations can reuse the storage of earlier ones.
    PfArray<std::string> sizes;
    std::vector<std::string> rawSizes;
    std::string def;
    for (auto _ : state) {
        const int id = c.Id(picks.Next());
        if constexpr (V == Variant::Ours)
            benchmark::DoNotOptimize(c.db->PlantSizes(id, &sizes, &def));
        else
            benchmark::DoNotOptimize(rawOf(V).PlantSizes(id, &rawSizes, &def));
    }
}

template <Variant V>
void BM_Price(benchmark::State& state)
{
    Catalogue& c = catalogue();
    Picker picks;
    for (auto _ : state) {
        const int id = c.Id(picks.Next());
        if constexpr (V == Variant::Ours)
            benchmark::DoNotOptimize(c.db->Price(id, false));
        else
            benchmark::DoNotOptimize(rawOf(V).Price(id));
    }
}

template <Variant V>
void BM_SubCategoryData(benchmark::State& state)
{
    Catalogue& c = catalogue();
    Picker picks;
    CSubCategoryData data;
    for (auto _ : state) {
        const int id = c.Id(picks.Next());
        if constexpr (V == Variant::Ours)
            benchmark::DoNotOptimize(c.db->SubCategoryData(id, &data));
        else
            benchmark::DoNotOptimize(rawOf(V).SubCategoryData(id, &data));
    }
}

template <Variant V>
void BM_ImageFilename(benchmark::State& state)
{
    Catalogue& c = catalogue();
    Picker picks;
    for (auto _ : state) {
        const int id = c.Id(picks.Next());
        if constexpr (V == Variant::Ours)
            benchmark::DoNotOptimize(c.db->ImageFilename(id));
        else
            benchmark::DoNotOptimize(rawOf(V).ImageFilename(id));
    }
}

// Whole-catalogue reads: what the object index and the zone filter take at start-up.
template <Variant V>
void BM_ClimateZonesOfAll(benchmark::State& state)
{
    Catalogue& c = catalogue();
    PfArray<unsigned int> flags;
    std::vector<unsigned> rawFlags;
    for (auto _ : state) {
        if constexpr (V == Variant::Ours)
            benchmark::DoNotOptimize(c.db->ClimateZones(c.Id(kObjects), flags));
        else
            benchmark::DoNotOptimize(rawOf(V).ClimateZones(c.Id(kObjects), rawFlags));
    }
}

template <Variant V>
void BM_ObjectNamesAndIDs(benchmark::State& state)
{
    Catalogue& c = catalogue();
    PfArray<std::string> names;
    PfArray<int> ids;
    std::vector<std::string> rawNames;
    std::vector<int> rawIds;
    for (auto _ : state) {
        if constexpr (V == Variant::Ours)
            benchmark::DoNotOptimize(c.db->ObjectNamesAndIDs(names, ids, Hv::kCommonName));
        else
            benchmark::DoNotOptimize(rawOf(V).ObjectNamesAndIDs(rawNames, rawIds));
    }
}

template <Variant V>
void BM_PolyNamesAndPriceIDs(benchmark::State& state)
{
    Catalogue& c = catalogue();
    PfArray<std::string> names;
    PfArray<int> prices;
    std::vector<std::string> rawNames;
    std::vector<int> rawPrices;
    for (auto _ : state) {
        // The same group that answersAgree has compared.
        if constexpr (V == Variant::Ours)
            benchmark::DoNotOptimize(c.db->PolyNamesAndPriceIDs("Grass", names, prices));
        else
            benchmark::DoNotOptimize(rawOf(V).PolyNamesAndPriceIDs("Grass", rawNames, rawPrices));
    }
}

// The kinds of question, each with the raw variant it is held against and
// the ratio it must keep.
enum class Kind { NameSearch, LookupById, WholeCatalogue };

// One question with its three variants. The name, with BM_ in front and a suffix behind, is also
// the key under which printRatios finds the medians.
struct Question {
    const char* name;
    Kind kind;
    void (*ours)(benchmark::State&);
    void (*indexed)(benchmark::State&);
    void (*plain)(benchmark::State&);
    benchmark::TimeUnit unit;
};

// Makes the printed name and the three functions from one word, so that they cannot drift apart.
#define HV_QUESTION(name, kind, unit) \
    {#name, kind, BM_##name<Variant::Ours>, BM_##name<Variant::Indexed>, BM_##name<Variant::Plain>, unit}

// Both registerAll and printRatios walk this table; a new question needs its BM_ template and one
// line here.
const Question kQuestions[] = {
    HV_QUESTION(ObjectIdByCommonName, Kind::NameSearch, benchmark::kMicrosecond),
    HV_QUESTION(ObjectIdByBotanicalName, Kind::NameSearch, benchmark::kMicrosecond),
    HV_QUESTION(ConvertPlantName, Kind::NameSearch, benchmark::kMicrosecond),
    HV_QUESTION(NameById, Kind::LookupById, benchmark::kMicrosecond),
    HV_QUESTION(PlantSizes, Kind::LookupById, benchmark::kMicrosecond),
    HV_QUESTION(Price, Kind::LookupById, benchmark::kMicrosecond),
    HV_QUESTION(SubCategoryData, Kind::LookupById, benchmark::kMicrosecond),
    HV_QUESTION(ImageFilename, Kind::LookupById, benchmark::kMicrosecond),
    HV_QUESTION(ClimateZonesOfAll, Kind::WholeCatalogue, benchmark::kMillisecond),
    HV_QUESTION(ObjectNamesAndIDs, Kind::WholeCatalogue, benchmark::kMillisecond),
    HV_QUESTION(PolyNamesAndPriceIDs, Kind::WholeCatalogue, benchmark::kMillisecond),
};

// The highest ratio of ours to raw indexed that still counts as met. The return after the switch
// is not reached for the three named kinds.
double target(Kind k)
{
    switch (k) {
    case Kind::NameSearch: return 1.5;
    case Kind::LookupById: return 1.3;
    case Kind::WholeCatalogue: return 1.5;
    }
    return 0.0;
}

const char* kindName(Kind k)
{
    switch (k) {
    case Kind::NameSearch: return "name search, over raw indexed";
    case Kind::LookupById: return "lookup by id, over raw prepared once";
    case Kind::WholeCatalogue: return "whole catalogue, over raw";
    }
    return "";
}

void registerAll()
{
    for (const Question& q : kQuestions) {
        const std::string base = std::string("BM_") + q.name;
        // The suffixes must match those in printRatios, or the ratios are silently left out. With
        // seven repetitions the median is the fourth of the sorted times, so one or two slow runs
        // do not move it.
        for (auto [suffix, fn] : {std::pair{"", q.ours}, std::pair{"/RawIndexed", q.indexed}, std::pair{"/RawUnindexed", q.plain}})
            benchmark::RegisterBenchmark((base + suffix).c_str(), fn)
                ->Repetitions(7)
                ->ReportAggregatesOnly(true)
                ->MinTime(0.1)
                ->Unit(q.unit);
    }
}

// The console output, and the medians kept for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Keeps the medians alone, under the plain function name, which is free of the additions
        // for repetitions and minimum time. The times are in the unit of the question; its three
        // variants share that unit, so it cancels out in the ratios.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

// The C++ heap allocations of one call (after a first call that prepares).
template <class Call>
long long allocationsOf(Call call)
{
    // Not counted: this call may prepare the statement and create its entry in the map, which
    // happens once.
    call();
    const long long before = g_allocations;
    call();
    return g_allocations - before;
}

void printAllocations()
{
    // Runs after the timing, on object 6,666. The order in which printf's arguments are evaluated
    // is open, but each count is a difference of its own, so it does not matter.
    Catalogue& c = catalogue();
    const int id = c.Id(kObjects / 3);
    const std::string name = FixtureCommonName(kObjects / 3);
    std::printf("\nheap allocations of one call      ours    raw\n");
    std::printf("%-30s %6lld %6lld\n", "Name by id", allocationsOf([&] { c.db->Name(id, Hv::kCommonName); }),
                allocationsOf([&] { c.indexed->Name(id); }));
    std::printf("%-30s %6lld %6lld\n", "ObjectID by common name",
                allocationsOf([&] { c.db->ObjectID(name, Hv::kCommonName); }),
                allocationsOf([&] { c.indexed->ObjectID(name, true); }));
    std::printf("%-30s %6lld %6lld\n", "Price", allocationsOf([&] { c.db->Price(id, false); }),
                allocationsOf([&] { c.indexed->Price(id); }));
}

// Prints each question's ratios, marking those that miss their target.
void printRatios(const RatioReporter& reporter)
{
    std::printf("\n%-26s %10s %10s   %s\n", "question", "ours/raw", "index gain", "target");
    for (const Question& q : kQuestions) {
        const std::string base = std::string("BM_") + q.name;
        // Gives 0 for a benchmark that did not run, which the test below takes as the sign to skip
        // the question.
        auto median = [&](const std::string& name) {
            auto it = reporter.medians.find(name);
            return it == reporter.medians.end() ? 0.0 : it->second;
        };
        const double ours = median(base), indexed = median(base + "/RawIndexed"), plain = median(base + "/RawUnindexed");
        if (ours <= 0 || indexed <= 0 || plain <= 0)
            continue; // filtered out of this run
        // With medians of 3, 2 and 400 for ours, indexed and plain, the line shows 1.50x and an
        // index gain of 200.0x. That meets the 1.5 of a name search, but would miss the 1.3 of a
        // lookup by id.
        const double ratio = ours / indexed;
        const bool within = ratio <= target(q.kind);
        std::printf("%-26s %9.2fx %9.1fx   <= %.1fx (%s)%s\n", q.name, ratio, plain / indexed, target(q.kind),
                    kindName(q.kind), within ? "" : "  MISSED");
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The repetitions of ours and the raw variants are interleaved, so that a
    // machine that gets busier in the course of the run slows all alike; a
    // flag on the command line still decides.
    std::vector<char*> args(argv, argv + argc);
    // args holds a pointer into this string, so it must live as long as args is in use.
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    // Goes directly behind the program name, ahead of the user's flags: the last setting of a flag
    // wins.
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    // Added after the count was taken: argv ends with a null pointer that argc does not include.
    args.push_back(nullptr);
    // Removes the flags it recognizes and lowers count; what is left over is reported as
    // unrecognized below, before the catalogue is built.
    benchmark::Initialize(&count, args.data());
    argc = count;
    argv = args.data();
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!answersAgree()) {
        std::fprintf(stderr, "the catalogue facade and raw SQLite give different answers; nothing timed\n");
        return 1;
    }
    // Registered here at run time and after the check, so that a difference in the answers ends
    // the program with nothing timed.
    registerAll();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printAllocations();
    // A missed target is printed, not failed: timings on a busy machine vary.
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
