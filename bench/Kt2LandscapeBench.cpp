// The landscape object index over a generated catalogue of 20,000 objects in
// 400 subcategories on SQLite, side by side with what a C++ engineer would
// write without it: the same rows read by indexed selects prepared once and
// sorted by std::sort in the same collation, and the names searched by
// std::lower_bound. The index is first checked to hold those rows in that
// order with the same subcategories and categories and to find the same ids;
// then the rebuild and 100,000 lookups by name are timed against the peers.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchCatalogueFolder.h"
#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "core/landscape/LvApp.h"
#include "core/landscape/LvDbObject.h"
#include "core/landscape/LvObjects.h"
#include "platform/PfLocale.h"
#include "util/db/HvDbSchema.h"
#include "util/sql/CSql.h"

namespace {

constexpr int kObjects = 20000;
constexpr int kSubcategories = 400;
constexpr int kLookups = 100000;

// Used where a run cannot go on, such as a database that does not open, so that no timing is taken
// from a half-built setup.
[[noreturn]] void die(const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

// A name of two made-up words, unique per i, in no order of i.
std::string Name(int i)
{
    static const char* const kFirst[] = {"Red", "Dwarf", "Golden", "Weeping", "Blue", "Giant", "Creeping", "Sweet",
                                         "Wild", "Japanese", "Silver", "Scarlet", "Alpine", "Common", "Lesser", "Royal"};
    static const char* const kSecond[] = {"Maple", "Rose", "Juniper", "Fern", "Oak", "Aster", "Phlox", "Sedge",
                                          "Yew", "Holly", "Iris", "Lily", "Thyme", "Willow", "Birch", "Pine"};
    // The multiplication wraps and scatters neighbouring numbers; different bits pick each part.
    // For i = 1, h is 2654435761, which picks words 1 and 9 and the number 503: "Dwarf Holly
    // 503-1". The trailing i alone makes the name unique.
    const unsigned h = static_cast<unsigned>(i) * 2654435761u;
    return std::string(kFirst[h % 16]) + " " + kSecond[(h >> 8) % 16] + " " + std::to_string((h >> 16) % 1000) +
           "-" + std::to_string(i);
}

// The fields stand in the order of the select's columns, which PeerRows relies on when it fills a
// row by position.
struct Row {
    int id;
    std::string name;
    int subcategory;
    int category;
};

// Sets the inherited object database directly to the generated file, so the index can be run
// without the rest of the application's start-up.
class BenchLvApp : public LvApp {
public:
    void Open(const std::string& file) { m_objectDb = std::make_unique<LvDbObject>(this, file, CSqlConnection::kFile); }
};

// The generated database with both ways into it: app for the index, and raw with its prepared
// select for the peer. folder comes first because file is built from its path, and being first it
// is also destroyed last.
struct Bench {
    BenchCatalogueFolder folder{"kt2landscapebench"};
    std::string file = folder.folder + "/" + HvDbSchema::FileName(HvDbSchema::eDatabase::Object);
    std::unique_ptr<BenchLvApp> app;
    sqlite3* raw = nullptr;
    sqlite3_stmt* rows = nullptr;
    std::vector<std::string> probes;

    Bench()
    {
        // Fill commits and drops its own connection before either reader opens the file.
        Fill();
        app = std::make_unique<BenchLvApp>();
        app->Open(file);
        if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            die("cannot open " + file);
        // The inner join would drop an object without a subcategory. Fill gives each object an
        // existing one, so the select returns all 20,000 rows.
        const char* sql = "select o.ObjectID, o.CommonName, o.SubcategoryID, s.CategoryID from Objects o"
                          " join Subcategories s on s.SubcategoryID = o.SubcategoryID";
        if (sqlite3_prepare_v2(raw, sql, -1, &rows, nullptr) != SQLITE_OK)
            die(sqlite3_errmsg(raw));
        // 40503 shares no factor with 20,000, so the probes jump about the ids and name each
        // object exactly five times: k = 0 gives id 1, k = 1 gives 504. The largest product, about
        // 4.05e9, still fits 32 unsigned bits.
        for (int k = 0; k < kLookups; ++k)
            probes.push_back(Name(static_cast<int>((static_cast<unsigned>(k) * 40503u) % kObjects) + 1));
    }
    ~Bench()
    {
        // The statement goes before its connection, as sqlite3_close refuses to close while a
        // prepared statement is left.
        sqlite3_finalize(rows);
        sqlite3_close(raw);
        app.reset();
    }

    // Empties and refills three tables that must already exist in the file; it creates none.
    void Fill()
    {
        CSqlConnection c;
        c.SetDatabaseFile(file);
        c.Open();
        // One transaction covers the deletes and the 20,410 inserts. Committed one by one, they
        // would make SQLite sync the file for each row.
        CSqlTransaction t(c);
        CSqlCommand cmd(c);
        // Rows that refer to others are deleted before the rows they refer to, and the inserts
        // below run the other way round.
        for (const char* table : {"Objects", "Subcategories", "Categories"})
            cmd.ExecuteNonQuery(std::string("delete from ") + table);
        for (int k = 1; k <= 10; ++k) {
            cmd.SetStatement("insert into Categories (CategoryID, Category) values (@I, @N)");
            cmd.AddParameter("@I", k);
            cmd.AddParameter("@N", "Category " + std::to_string(k));
            cmd.ExecuteNonQuery();
        }
        for (int s = 1; s <= kSubcategories; ++s) {
            cmd.SetStatement("insert into Subcategories (SubcategoryID, CategoryID, Subcategory, PlannerSLB)"
                             " values (@I, @C, @N, @L)");
            cmd.AddParameter("@I", s);
            // The remainder keeps the id within 1 to 10, with 40 subcategories in each category: s
            // = 10 wraps to category 1.
            cmd.AddParameter("@C", 1 + s % 10);
            cmd.AddParameter("@N", "Subcategory " + std::to_string(s));
            cmd.AddParameter("@L", "Library" + std::to_string(s % 7));
            cmd.ExecuteNonQuery();
        }
        for (int i = 1; i <= kObjects; ++i) {
            cmd.SetStatement("insert into Objects (ObjectID, SubcategoryID, CommonName, ClimateZones)"
                             " values (@I, @S, @N, @Z)");
            cmd.AddParameter("@I", i);
            // Likewise 50 objects fall in each subcategory, and object 400 wraps to subcategory 1.
            cmd.AddParameter("@S", 1 + i % kSubcategories);
            cmd.AddParameter("@N", Name(i));
            cmd.AddParameter("@Z", i % 3 ? std::string("3,4,5") : std::string());
            cmd.ExecuteNonQuery();
        }
        t.Commit();
    }

    // The peer's rows: the indexed select, then std::sort in the collation.
    std::vector<Row> PeerRows()
    {
        std::vector<Row> out;
        out.reserve(kObjects);
        // The statement is prepared once and stepped to its end on each call, so it must be
        // rewound before it can give its rows again.
        sqlite3_reset(rows);
        while (sqlite3_step(rows) == SQLITE_ROW) {
            const unsigned char* name = sqlite3_column_text(rows, 1);
            // The text SQLite returns lasts only until the next step, so it is copied into the
            // row; a null name becomes an empty string.
            out.push_back({sqlite3_column_int(rows, 0), name ? reinterpret_cast<const char*>(name) : "",
                           sqlite3_column_int(rows, 2), sqlite3_column_int(rows, 3)});
        }
        const PfLocale& locale = PfLocale::User();
        // This must be the collation the index sorts by, since RowsAgree compares the two orders
        // place by place and PeerLookup searches by it.
        std::sort(out.begin(), out.end(), [&](const Row& a, const Row& b) { return locale.Collate(a.name, b.name) < 0; });
        return out;
    }

    void Rebuild()
    {
        // The catalogue does not change between timed runs, so the index is marked dirty before
        // each Update.
        app->Objects()->SetDirty();
        if (!app->Objects()->Update())
            die("the index was not built");
    }
};

// The first call fills the database and opens both readers; later calls return the same object. It
// is never deleted, so it stays usable until the process ends.
Bench& B()
{
    static Bench* bench = new Bench;
    return *bench;
}

// sorted must come from PeerRows, in the same collation. lower_bound gives the first name not less
// than the one sought, so the exact comparison afterwards turns a near miss into -1. Ids start at
// 1, so -1 cannot be a real one.
int PeerLookup(const std::vector<Row>& sorted, const std::string& name)
{
    const PfLocale& locale = PfLocale::User();
    auto at = std::lower_bound(sorted.begin(), sorted.end(), name,
                               [&](const Row& r, const std::string& n) { return locale.Collate(r.name, n) < 0; });
    return at != sorted.end() && at->name == name ? at->id : -1;
}

bool RowsAgree()
{
    B().Rebuild();
    const std::vector<Row> peer = B().PeerRows();
    LvObjects& index = *B().app->Objects();
    HvIntArray ids;
    // Both counts are checked before the loop, which then indexes ids and peer without going past
    // their ends. A select that stopped early on an error is caught here too.
    if (index.SortedObjectIDs(ids) != kObjects || static_cast<int>(peer.size()) != kObjects)
        return false;
    for (int k = 0; k < kObjects; ++k) {
        const Row& r = peer[static_cast<size_t>(k)];
        if (ids[k] != r.id || index.CommonName(r.id) != r.name || index.Subcategory(r.id) != r.subcategory ||
            index.Category(r.id) != r.category)
            return false;
    }
    return true;
}

// Does no rebuild of its own, so it searches the index as earlier calls left it.
bool LookupsAgree()
{
    const std::vector<Row> peer = B().PeerRows();
    LvObjects& index = *B().app->Objects();
    // Each 97th probe is enough here: 1,031 lookups instead of 100,000.
    for (int k = 0; k < kLookups; k += 97) {
        const std::string& name = B().probes[static_cast<size_t>(k)];
        const int ours = index.LookupObjectID(name.c_str(), -1);
        // Every probe is a stored name, so -1 is a failure even if the peer missed it too.
        if (ours == -1 || ours != PeerLookup(peer, name))
            return false;
    }
    return true;
}

// Each side is timed over three runs: the collation both sides sort and
// search with makes a run take seconds in a debug build.
constexpr int kRuns = 3;

void Ratios()
{
    const double oursBuild = bench::medianMs([] { B().Rebuild(); }, kRuns);
    const double peerBuild = bench::medianMs([] { benchmark::DoNotOptimize(B().PeerRows()); }, kRuns);
    bench::reportRatio("LvObjects::Update, 20,000 objects", oursBuild, "indexed selects + std::sort", peerBuild, 2.0);

    // The peer's sorted rows are made once, outside the timing, so both lookup times cover
    // searching alone.
    const std::vector<Row> peer = B().PeerRows();
    LvObjects& index = *B().app->Objects();
    // One timed run is all 100,000 probes; the limit of 1.5 applies to those totals.
    const double oursLookup = bench::medianMs([&] {
        for (const std::string& name : B().probes)
            benchmark::DoNotOptimize(index.LookupObjectID(name.c_str(), -1));
    }, kRuns);
    const double peerLookup = bench::medianMs([&] {
        for (const std::string& name : B().probes)
            benchmark::DoNotOptimize(PeerLookup(peer, name));
    }, kRuns);
    bench::reportRatio("LookupObjectID, 100,000 names", oursLookup, "std::lower_bound", peerLookup, 1.5);
}

void BM_Update(benchmark::State& state)
{
    for (auto _ : state)
        B().Rebuild();
}
BENCHMARK(BM_Update)->Unit(benchmark::kMillisecond);

void BM_LookupObjectID(benchmark::State& state)
{
    LvObjects& index = *B().app->Objects();
    size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.LookupObjectID(B().probes[k].c_str(), -1));
        // The library chooses how many iterations to run, so the probes start again from the first
        // when they run out.
        k = (k + 1) % B().probes.size();
    }
}
BENCHMARK(BM_LookupObjectID);

} // namespace

int main(int argc, char** argv)
{
    // RowsAgree is listed first because it builds the index that LookupsAgree then searches.
    return bench::checkedRun(argc, argv,
                             {{RowsAgree, "the index holds other rows or another order than the sorted selects"},
                              {LookupsAgree, "the index finds other ids than std::lower_bound"}},
                             Ratios);
}
