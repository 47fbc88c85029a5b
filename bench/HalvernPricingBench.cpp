// The price windows over the fixture catalogue of 20,000 objects on SQLite,
// side by side with plain SQLite:
// - the price grid: one object of 5,000 price rows loaded into the grid's
//   records and every row read as the grid reads it (event 80), against a
//   plain select of the same rows into structs, prepared once (target: at
//   most 2 times as long);
// - the catalogue search: its headless core (the statement built from the
//   criteria, run, its rows refined by zone numbers) for "plant 1" with
//   every other criterion "All", against the same statement prepared once
//   on raw SQLite with the same refinement written plainly (target: at most
//   1.5 times as long; the same ids in the same order first).
// Each pair is first checked to give the same values; then each is timed
// (medians of repeated runs) and the ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchCatalogueFolder.h"
#include "bench/BenchRatio.h"
#include "platform/PfSettings.h"
#include "tests/support/halvern/FixtureCatalogue.h"
#include "util/db/HvDbSchema.h"
#include "util/pricing/CPriceEditorAll.h"
#include "util/pricing/CSearch.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"

namespace {

constexpr int kObjects = 20000;
constexpr int kPriceRows = 5000;

// Ends the process at once without unwinding. The constructors below use it, so an object that
// exists has an open database and a prepared statement.
[[noreturn]] void die(const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

// One price row as a C++ engineer would read it without the grid.
struct PlainPrice {
    int priceID = 0;
    std::string sku, size, supplier;
    bool isDefault = false, english = false, taxable = false, changed = false, available = false;
    double list = 0, net = 0, cost = 0, delivery = 0, install = 0, guarantee = 0, labor = 0, discount = 0, hours = 0;
    int objectMethod = 0, subcategoryMethod = 0;
    // Kept apart from objectMethod because SQLite reads a NULL integer as 0, and 0 is itself a
    // valid method. Only this flag tells "no method of its own" from "method 0".
    bool objectMethodNull = true;
    double objectMultiplier = 0, subcategoryMultiplier = 0;
};

// Owns a read-only connection and one prepared statement that serves every Read, so the cost of
// preparing stays out of the timed passes.
class PlainPrices {
public:
    explicit PlainPrices(const std::string& file)
    {
        if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            die("cannot open " + file);
        // Read fetches the columns by position, 0 for PriceID up to 21 for S.Multiplier, so a
        // change to this list must be made there too. The inner joins drop a price row whose
        // object or subcategory is absent.
        const char* sql = "select PriceID, SKU, SizeOrUnit, DefaultSizeOrUnit, EnglishOrMetric, ListPrice, NetPrice,"
                          " Cost, DeliveryCharge, InstallationCharge, GuaranteeCharge, LaborCharge, Taxable, Supplier,"
                          " Discount, P.ChangedFlag, Availability, LaborHours, O.CostMethod, O.Multiplier,"
                          " S.CostMethod, S.Multiplier"
                          " from (Prices P inner join Objects O on O.ObjectID = P.ObjectID)"
                          " inner join Subcategories S on S.SubcategoryID = O.SubcategoryID"
                          " where P.ObjectID = ? order by SKU";
        if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_select, nullptr) != SQLITE_OK)
            die(sqlite3_errmsg(m_db));
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has an
    // unfinalized statement.
    ~PlainPrices()
    {
        sqlite3_finalize(m_select);
        sqlite3_close(m_db);
    }
    std::vector<PlainPrice> Read(int objectID)
    {
        std::vector<PlainPrice> rows;
        // A statement that has been stepped must be reset before a new value can be bound to it.
        sqlite3_reset(m_select);
        sqlite3_bind_int(m_select, 1, objectID);
        // Turns a NULL column into an empty string. The text is copied at once because SQLite's
        // pointer is good only until the next step.
        auto text = [&](int c) {
            const unsigned char* t = sqlite3_column_text(m_select, c);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        while (sqlite3_step(m_select) == SQLITE_ROW) {
            PlainPrice p;
            p.priceID = sqlite3_column_int(m_select, 0);
            p.sku = text(1);
            p.size = text(2);
            p.isDefault = sqlite3_column_int(m_select, 3) != 0;
            p.english = sqlite3_column_int(m_select, 4) != 0;
            p.list = sqlite3_column_double(m_select, 5);
            p.net = sqlite3_column_double(m_select, 6);
            p.cost = sqlite3_column_double(m_select, 7);
            p.delivery = sqlite3_column_double(m_select, 8);
            p.install = sqlite3_column_double(m_select, 9);
            p.guarantee = sqlite3_column_double(m_select, 10);
            p.labor = sqlite3_column_double(m_select, 11);
            p.taxable = sqlite3_column_int(m_select, 12) != 0;
            p.supplier = text(13);
            p.discount = sqlite3_column_double(m_select, 14);
            p.changed = sqlite3_column_int(m_select, 15) != 0;
            p.available = sqlite3_column_int(m_select, 16) != 0;
            p.hours = sqlite3_column_double(m_select, 17);
            // The type is asked before the value is read, since SQLite leaves the reported type
            // undefined once a value has been converted.
            p.objectMethodNull = sqlite3_column_type(m_select, 18) == SQLITE_NULL;
            p.objectMethod = sqlite3_column_int(m_select, 18);
            p.objectMultiplier = sqlite3_column_double(m_select, 19);
            p.subcategoryMethod = sqlite3_column_int(m_select, 20);
            p.subcategoryMultiplier = sqlite3_column_double(m_select, 21);
            rows.push_back(std::move(p));
        }
        return rows;
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_select = nullptr;
};

// The fixture database in its own folder, plus one object with very many prices. As a member of
// the derived struct, plain is destroyed before the base, so its connection to the file is closed
// before the folder's destructor runs.
struct Catalogue : BenchCatalogueFolder {
    int bigObject = 0;
    std::unique_ptr<PlainPrices> plain;

    Catalogue() : BenchCatalogueFolder("hvpricebench")
    {
        CSqlConnection object;
        object.SetDatabaseConnection(CRegistry().GetObjectServer(), CRegistry().GetConnectionType());
        object.Open();
        const FixtureCatalogue fixture = BuildFixtureCatalogue(object, kObjects);
        // An object from the middle of the fixture: with a first id of 1 this is 10001. It relies
        // on that id existing, because the plain select's joins would otherwise return no rows.
        bigObject = fixture.firstObjectID + kObjects / 2;
        // One transaction around all the inserts. Without it SQLite would commit each of the 5,000
        // rows separately, which is far slower.
        CSqlTransaction t(object);
        CSqlCommand cmd(object);
        // The remainders vary the values from row to row. Row 98 gets SKU B-100098, size 18 gal,
        // list price 6, cost 7 and discount 3. The SKUs all have six digits, so sorting them as
        // text keeps the order of insertion. NetPrice is stored as 0 because the comparison works
        // the net out from list and discount.
        for (int i = 0; i < kPriceRows; ++i) {
            cmd.SetStatement("insert into Prices (ObjectID, SKU, SizeOrUnit, DefaultSizeOrUnit, EnglishOrMetric,"
                             " ListPrice, NetPrice, Cost, DeliveryCharge, InstallationCharge, GuaranteeCharge,"
                             " LaborCharge, Discount, Taxable, Supplier, Availability, LaborHours)"
                             " values (@ObjectID, @SKU, @Size, 0, 1, @List, 0, @Cost, 1, 2, 3, 4, @Discount, 1,"
                             " 'Grower', 1, 0.5)");
            cmd.AddParameter("@ObjectID", bigObject);
            cmd.AddParameter("@SKU", "B-" + std::to_string(100000 + i));
            cmd.AddParameter("@Size", std::to_string(i % 40) + " gal");
            cmd.AddParameter("@List", 5.0 + i % 97);
            cmd.AddParameter("@Cost", 2.0 + i % 31);
            cmd.AddParameter("@Discount", static_cast<double>(i % 5));
            cmd.ExecuteNonQuery();
        }
        t.Commit();
        // Opened last, because the constructor prepares its select at once and needs the file and
        // its tables to exist.
        plain = std::make_unique<PlainPrices>(folder + "/" + CRegistry::kObjectFile);
    }
};

// Built on first use. main runs its checks before any benchmark, so the long build happens there
// and not in a timed loop.
Catalogue& catalogue()
{
    static Catalogue c;
    return c;
}

// Ours: the grid's load of the object, then every value of every row as the
// grid asks for it; the sum of the amounts and the text lengths.
double oursLoadAndRead(CPriceEditorAll& editor, int objectID)
{
    // Moves off the object first, so that each pass is a change to the object and never a request
    // for the one already shown.
    editor.SetObject(-1);
    editor.SetObject(objectID);
    CHvDataset& set = editor.Dataset();
    double sum = 0;
    for (int row = 0; row < set.RecordCount(); ++row)
        for (int column = 0; column < CPriceGridEditor::kColumnCount; ++column) {
            const HvVariant v = set.Value(row, column);
            // An amount adds its value; any other cell adds its text length plus its integer. One
            // sum thus covers all columns, and it uses every value, so no read can be dropped as
            // unneeded.
            sum += v.type == HvVariant::Type::R8 ? v.r8 : static_cast<double>(v.bstr.size() + v.i4);
        }
    return sum;
}

// The same values from the plain rows: the list price by the price method,
// the net from it.
double plainLoadAndRead(PlainPrices& plain, int objectID)
{
    double sum = 0;
    int row = 0;
    for (const PlainPrice& p : plain.Read(objectID)) {
        // The object's own method wins, and the subcategory's counts only when the object has
        // none. The multiplier must come from the same place as the method.
        const bool own = !p.objectMethodNull;
        // Any method but 0 prices from cost. With cost 7, multiplier 2 and discount 3 the list
        // price is 14 and the net 13.58; under method 0 the stored list price of 6 gives a net of
        // 5.82.
        const bool costPlus = (own ? p.objectMethod : p.subcategoryMethod) != 0;
        const double list = costPlus ? p.cost * (own ? p.objectMultiplier : p.subcategoryMultiplier) : p.list;
        const double net = list - list * p.discount / 100;
        // Matches what the grid's cells add: the row number from 0, three text lengths and nine
        // amounts. For the first inserted row the texts B-100000, 0 gal and Grower add 8 + 5 + 6 =
        // 19, and under method 0 the amounts add 22.5.
        sum += static_cast<double>(row++) + static_cast<double>(p.sku.size() + p.size.size() + p.supplier.size());
        sum += list + p.discount + net + p.cost + p.delivery + p.install + p.guarantee + p.labor + p.hours;
    }
    return sum;
}

// ---- The catalogue search -------------------------------------------------------

constexpr const char* kSearchName = "plant 1";

// The search's statement on raw SQLite, prepared once; the refinement of the
// zone numbers written plainly: a row stays when its list names a zone 1 to 10.
class RawSearch {
public:
    explicit RawSearch(const std::string& file)
    {
        if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            die("cannot open " + file);
        // ?1 stands in three places but is bound once. With escape '!' the pattern can hold a
        // literal percent sign or underscore. There is no order by, so rows come in the order
        // SQLite finds them, and the check compares ids in that order.
        const char* sql = "select CommonName, BotanicalName, SpanishName, TypicalHeight, MaximumHeight, ClimateZones,"
                          " ObjectID from Objects where (CommonName like ?1 escape '!' or BotanicalName like ?1"
                          " escape '!' or SpanishName like ?1 escape '!')";
        if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_select, nullptr) != SQLITE_OK)
            die(sqlite3_errmsg(m_db));
    }
    ~RawSearch()
    {
        sqlite3_finalize(m_select);
        sqlite3_close(m_db);
    }
    // Returns the ids of the rows that pass the zone test and leaves their names in m_names, which
    // is emptied on each call so that it can't grow from pass to pass.
    std::vector<int> Run(const std::string& pattern)
    {
        std::vector<int> ids;
        m_names.clear();
        sqlite3_reset(m_select);
        sqlite3_bind_text(m_select, 1, pattern.c_str(), static_cast<int>(pattern.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(m_select) == SQLITE_ROW) {
            const unsigned char* z = sqlite3_column_text(m_select, 5);
            bool zoned = false;
            int n = 0;
            bool digits = false;
            // Walks the list once and stops at the first match. A number counts only when a comma,
            // a closing brace or the end follows it: "{3,12}" matches at the comma after 3,
            // "{11,12}" doesn't match, and neither does "5a". A NULL list skips the loop, so its
            // row is dropped.
            for (const unsigned char* c = z; c && !zoned; ++c) {
                if (*c >= '0' && *c <= '9') {
                    n = digits ? n * 10 + (*c - '0') : *c - '0';
                    digits = n < 1000;
                } else {
                    zoned = digits && n >= 1 && n <= 10 && (*c == ',' || *c == '}' || *c == 0);
                    digits = false;
                    n = 0;
                }
                // Tested after the branch above and not in the loop condition, so the terminator
                // can still close a last number, as in "12,7". Stopping here keeps c from running
                // past the end of the text.
                if (*c == 0)
                    break;
            }
            if (zoned) {
                // The three names handed back as the search hands them.
                for (int col = 0; col < 3; ++col) {
                    const unsigned char* t = sqlite3_column_text(m_select, col);
                    m_names.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
                }
                ids.push_back(sqlite3_column_int(m_select, 6));
            }
        }
        return ids;
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_select = nullptr;
    std::vector<std::string> m_names;
};

// The search with every criterion "All" and the name, as the dialog leaves it.
std::unique_ptr<CSearch> makeSearch(std::vector<std::string>* names, HvIntArray* ids)
{
    // The same vector is passed for all three name lists, so they all end up in it. RunSearch
    // later fills names and ids without being given them again, so both must outlive the search.
    auto s = std::make_unique<CSearch>(nullptr, CSearch::kSearchObjects, 1, names, names, names, nullptr, ids);
    s->OnInitDialog();
    s->OnClicked(CSearch::kIdcSelectAll);
    s->m_name = kSearchName;
    return s;
}

// names and ids must be the ones given to makeSearch, since the results are read from there.
// Building the statement is part of each pass, while the raw side has its statement prepared
// beforehand.
std::vector<int> oursSearch(CSearch& search, std::vector<std::string>& names, HvIntArray& ids)
{
    names.clear();
    ids.RemoveAll();
    search.RunSearch(search.BuildSQL());
    std::vector<int> out;
    out.reserve(static_cast<size_t>(ids.GetSize()));
    for (int i = 0; i < ids.GetSize(); ++i)
        out.push_back(ids[i]);
    return out;
}

RawSearch& rawSearch()
{
    // catalogue() is called while raw is being made, so the database is there first. Statics are
    // destroyed in reverse order, so raw closes its connection before the catalogue goes.
    static RawSearch raw(catalogue().folder + "/" + CRegistry::kObjectFile);
    return raw;
}

bool searchesAgree()
{
    catalogue();
    std::vector<std::string> names;
    HvIntArray ids;
    auto search = makeSearch(&names, &ids);
    const std::vector<int> ours = oursSearch(*search, names, ids);
    const std::vector<int> raw = rawSearch().Run(CSearch::NamePattern(kSearchName, CSearch::kContains));
    // The lower limit of 1000 hits keeps two empty or tiny results from passing as agreement and
    // from being timed as a real search.
    if (ours != raw || ours.size() < 1000) {
        std::fprintf(stderr, "search: %zu ids, raw SQLite: %zu ids%s\n", ours.size(), raw.size(),
                     ours == raw ? "" : ", not the same");
        return false;
    }
    return true;
}

void BM_Search(benchmark::State& state)
{
    std::vector<std::string> names;
    HvIntArray ids;
    // The dialog is set up once outside the loop; the passes repeat only the search itself.
    auto search = makeSearch(&names, &ids);
    for (auto _ : state)
        benchmark::DoNotOptimize(oursSearch(*search, names, ids));
}

void BM_RawSearch(benchmark::State& state)
{
    const std::string pattern = CSearch::NamePattern(kSearchName, CSearch::kContains);
    for (auto _ : state)
        benchmark::DoNotOptimize(rawSearch().Run(pattern));
}

// Compares row counts and the two sums. It is also the first to call catalogue(), so the database
// is built here.
bool answersAgree()
{
    Catalogue& c = catalogue();
    CPriceEditorAll editor(nullptr);
    editor.OnInitDialog();
    const double ours = oursLoadAndRead(editor, c.bigObject);
    const double plain = plainLoadAndRead(*c.plain, c.bigObject);
    const size_t rows = c.plain->Read(c.bigObject).size();
    // The count is only a minimum because the fixture may have given this object prices of its
    // own. The two sums add their terms in different orders and round differently, so they may
    // differ by a millionth: 0.2 for a sum of 200,000.
    if (rows < static_cast<size_t>(kPriceRows) || editor.m_aRecords.size() != rows ||
        std::fabs(ours - plain) > 1e-6 * std::fabs(plain)) {
        std::fprintf(stderr, "price grid: %zu rows, sum %.6f; plain select: sum %.6f\n", editor.m_aRecords.size(), ours,
                     plain);
        return false;
    }
    return true;
}

void BM_PriceGridLoad(benchmark::State& state)
{
    Catalogue& c = catalogue();
    // One editor serves all passes, so creating and initialising the dialog isn't timed.
    CPriceEditorAll editor(nullptr);
    editor.OnInitDialog();
    for (auto _ : state)
        benchmark::DoNotOptimize(oursLoadAndRead(editor, c.bigObject));
}

void BM_PlainPriceSelect(benchmark::State& state)
{
    Catalogue& c = catalogue();
    for (auto _ : state)
        benchmark::DoNotOptimize(plainLoadAndRead(*c.plain, c.bigObject));
}

// Prints the usual console table and also keeps each benchmark's median for the ratios at the end.
// The key is the bare function name without the repetition suffix, so main can look it up by the
// name it registered.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians[r.run_name.function_name] = r.GetAdjustedRealTime();
        // The base class does the printing; without this call the results would be collected but
        // not shown.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    // Goes right after the program name, ahead of the caller's own arguments, so the same flag
    // given on the command line is parsed later and wins. Interleaving mixes the repetitions of
    // the benchmarks, so a slow spell of the machine doesn't hit just one side of a pair.
    args.insert(args.begin() + 1, interleave.data());
    // Counted before the null pointer is added, as argv has a null after its last argument that
    // argc leaves out.
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    // Initialize has already removed the flags it knows, so whatever is left is a mistake on the
    // command line.
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    if (!answersAgree()) {
        std::fprintf(stderr, "the price grid and the plain select give different values; nothing timed\n");
        return 1;
    }
    if (!searchesAgree()) {
        std::fprintf(stderr, "the search and raw SQLite find different objects; nothing timed\n");
        return 1;
    }
    // The repetitions are needed for the ratios: a median is reported only for repeated runs. All
    // four use the same time unit, so their medians can be divided directly.
    benchmark::RegisterBenchmark("PriceGridLoad", BM_PriceGridLoad)->Repetitions(5)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PlainPriceSelect", BM_PlainPriceSelect)->Repetitions(5)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Search", BM_Search)->Repetitions(5)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RawSearch", BM_RawSearch)->Repetitions(5)->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A missed target is printed, not failed: timings on a busy machine vary.
    std::printf("\n");
    // A filter on the command line can leave a benchmark out, and then it has no median. The ratio
    // is printed only when both sides ran.
    const auto ours = reporter.medians.find("PriceGridLoad"), plain = reporter.medians.find("PlainPriceSelect");
    if (ours != reporter.medians.end() && plain != reporter.medians.end())
        bench::reportRatio("price grid: 5,000 rows loaded and read", ours->second, "plain select into structs",
                           plain->second, 2.0);
    const auto search = reporter.medians.find("Search"), raw = reporter.medians.find("RawSearch");
    if (search != reporter.medians.end() && raw != reporter.medians.end())
        bench::reportRatio("catalogue search: \"plant 1\", zones refined", search->second,
                           "the same statement on raw SQLite", raw->second, 1.5);
    benchmark::Shutdown();
    return 0;
}
