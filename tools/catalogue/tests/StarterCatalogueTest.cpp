// The made starter catalogue, on SQLite as the build makes it and on a
// PostgreSQL server filled by `verdigo-catalogue --server`: every object
// with its rows, the catalogue tree as the tables say, the same bytes from
// every run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include "platform/PfSettings.h"
#include "tools/catalogue/StarterDatabase.h"
#include "tests/support/halvern/StarterTableRows.h"
#include "tools/catalogue/tests/GeneratorRun.h"
#include "util/db/HvDbSchema.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"

namespace fs = std::filesystem;
using namespace StarterTest;
using HvDbSchema::eDatabase;

namespace {

// The tables the catalogue under test was made from: the starter
// catalogue's own once they are complete, else the fixture's.
fs::path Tables()
{
#ifdef VERDIGO_CATALOGUE_COMPLETE
    // Must follow the same switch as Catalogue(): expected rows from one set of tables and a
    // catalogue made from the other would disagree in nearly every test.
    return fs::path(VERDIGO_SOURCE_DIR) / "resources/catalogue";
#else
    return FixtureTables();
#endif
}

// The made catalogue: the build's share folder, or one made here from the
// fixture tables.
const fs::path& Catalogue()
{
#ifdef VERDIGO_CATALOGUE_COMPLETE
    static const fs::path folder = VERDIGO_CATALOGUE_SHARE;
#else
    // Made once and never deleted, so the folder object outlives every test that uses the
    // catalogue.
    static PfTestFolder* temp = new PfTestFolder("starter-made");
    // The lambda runs on the first call only. Later calls return the same path, so the generator
    // makes this catalogue once for the whole test program.
    static const fs::path folder = [] {
        const fs::path out = temp->Path() / "catalogue";
        const GeneratorResult run = RunGenerator({FixtureTables().string(), out.string()});
        // ASSERT macros cannot be used in a function that returns a value, so the failure is only
        // recorded. The path is returned all the same, and the tests then stop at their own checks
        // for the files.
        if (run.exitCode != 0)
            ADD_FAILURE() << run.output;
        return out;
    }();
#endif
    return folder;
}

fs::path ObjectFile()
{
    return Catalogue() / "Database" / HvDbSchema::FileName(eDatabase::Object);
}

// A variable set to nothing counts as not set, so callers have to test for null only.
const char* env(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// Builds PostgreSQL connection text of keyword=value pairs; an empty schema gives one that keeps
// the server's default search path.
std::string serverText(const std::string& schema)
{
    // The socket and user must be set, since a null pointer cannot be added to a string. SetUp
    // skips the test before it gets here without them; only the database name has a fallback.
    std::string s = std::string("host=") + env("VERDIGO_PG_SOCKET") + " user=" + env("VERDIGO_PG_USER") +
                    " dbname=" + (env("VERDIGO_PG_DATABASE") ? env("VERDIGO_PG_DATABASE") : "postgres");
    // With the search path set, the unqualified table names in the tests' queries and in the
    // generator find the tables of this schema. For schema starter4242_0_object this adds
    // options='-csearch_path=starter4242_0_object'.
    if (!schema.empty())
        s += " options='-csearch_path=" + schema + "'";
    return s;
}

// Gives -1 when the query returns no row. No count can be negative, so a missing result cannot
// pass for a real one.
int Scalar(CSqlConnection& c, const std::string& sql)
{
    CSqlDataReader r = CSqlCommand(sql, c).ExecuteQuery();
    return r.Read() ? r.GetInt32(0) : -1;
}

// from_chars ignores the locale, so "0.5" reads the same everywhere. Text that does not begin with
// a number, an empty cell included, gives 0.
double Number(const std::string& text)
{
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// Reads the leading digits and stops at the first other character; an empty cell, other text or a
// number too large for int gives 0. The zone checks use this: 0 lies outside 1-10, so a bad piece
// fails there.
int Whole(const std::string& text)
{
    int v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

enum class Engine { Sqlite, Postgres };

void PrintTo(Engine engine, std::ostream* os)
{
    *os << (engine == Engine::Sqlite ? "SQLite" : "PostgreSQL");
}

// The catalogue's three databases on one engine: the made files, or the
// schemas of a server filled from them by the generator's server mode.
class MadeStarterCatalogue : public testing::TestWithParam<Engine> {
protected:
    // For SQLite the made files are opened as they are, so tests must not write to them. For
    // PostgreSQL each test gets three new schemas, settings that point at them, and a run of the
    // generator to fill them before the connections are opened.
    void SetUp() override
    {
        if (GetParam() == Engine::Sqlite) {
            for (eDatabase db : {eDatabase::Object, eDatabase::Quote, eDatabase::Greenhouse}) {
                ASSERT_TRUE(fs::is_regular_file(Catalogue() / "Database" / HvDbSchema::FileName(db)));
                // The enum's value is the index into m_db. The Object() and Quote() accessors
                // count on Object being 0 and Quote being 1, and the server branch fills the array
                // in the same order.
                m_db[static_cast<int>(db)].SetDatabaseFile((Catalogue() / "Database" / HvDbSchema::FileName(db)).string());
                m_db[static_cast<int>(db)].Open();
            }
            // m_schemas stays empty on this path, which tells TearDown that there is nothing to
            // drop.
            return;
        }
        // Skipping also leaves SetUp at once, but TearDown still runs, so it has to cope with
        // connections that were not opened and with no schemas.
        if (!env("VERDIGO_PG_SOCKET") || !env("VERDIGO_PG_USER"))
            GTEST_SKIP() << "PostgreSQL cases need the server that tools/test.sh starts "
                            "(VERDIGO_PG_SOCKET and VERDIGO_PG_USER are not set)";
        ASSERT_TRUE(fs::is_regular_file(ObjectFile()));
        // Made only for the server cases; it holds the settings the generator reads, so it has to
        // live as long as the test.
        m_temp = std::make_unique<PfTestFolder>("starter-server");
        static std::atomic<int> counter{0};
        // The process id keeps test programs that run side by side on one server apart, and the
        // counter does so for tests within one program: process 4242 gets starter4242_0, then
        // starter4242_1. Lower case matters, as PostgreSQL folds unquoted names to it.
        const std::string base = "starter" + std::to_string(getpid()) + "_" + std::to_string(counter++);
        CSqlConnection admin;
        admin.SetDatabaseConnection(serverText(""), CSqlConnection::kServer);
        admin.Open();
        for (const char* name : {"object", "quote", "greenhouse"}) {
            // Noted before it is created, so that TearDown also knows the name if the statement
            // throws; its "if exists" covers a schema that was not made.
            m_schemas.push_back(base + "_" + name);
            CSqlCommand(admin).ExecuteNonQuery("create schema " + m_schemas.back());
        }
        // The settings the programs read, in the user folders the generator
        // is started with.
        PfTestUsePrivateUserFolders(m_temp->Path());
        {
            // The user folder is asked for here, so this has to come after the private folders are
            // set up. The block ends the object's life before the generator starts.
            PfSettings settings(PfSettings::DefaultUserFolder(), (m_temp->Path() / "machine").string());
            CRegistry::UseStore(&settings);
            CRegistry reg;
            reg.SetConnectionType(CSqlConnection::kServer);
            // Each database gets its own schema, in the order the names were pushed: object,
            // quote, greenhouse.
            reg.SetObjectServer(serverText(m_schemas[0]));
            reg.SetQuoteServer(serverText(m_schemas[1]));
            reg.SetGreenhouseServer(serverText(m_schemas[2]));
            // CRegistry was given a pointer to a local object, so it has to be detached before the
            // block ends and the object is gone.
            CRegistry::UseStore(nullptr);
        }
        // Only the made catalogue is named on the command line; which server to fill comes from
        // the settings written above.
        const GeneratorResult run = RunGenerator({"--server", Catalogue().string()});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        for (int i = 0; i < 3; ++i) {
            m_db[i].SetDatabaseConnection(serverText(m_schemas[static_cast<size_t>(i)]), CSqlConnection::kServer);
            m_db[i].Open();
        }
    }

    // Runs after a failed or skipped SetUp too, so nothing here may assume that the set-up was
    // finished.
    void TearDown() override
    {
        // Closed before the schemas are dropped, since a connection that still holds a lock on a
        // table would make the drop wait.
        for (CSqlConnection& c : m_db)
            c.Close();
        if (m_schemas.empty())
            return;
        try {
            CSqlConnection admin;
            admin.SetDatabaseConnection(serverText(""), CSqlConnection::kServer);
            admin.Open();
            // cascade takes the tables along; without it PostgreSQL refuses to drop a schema that
            // is not empty.
            for (const std::string& s : m_schemas)
                CSqlCommand(admin).ExecuteNonQuery("drop schema if exists " + s + " cascade");
        } catch (const std::exception& e) {
            // An error in cleaning up is reported as a failure with its reason, so that schemas
            // left on the server do not go unnoticed.
            ADD_FAILURE() << "dropping the test schemas: " << e.what();
        }
    }

    CSqlConnection& Object() { return m_db[0]; }
    CSqlConnection& Quote() { return m_db[1]; }

    // Object, quote, greenhouse, the same order as m_schemas.
    CSqlConnection m_db[3];
    std::unique_ptr<PfTestFolder> m_temp;
    std::vector<std::string> m_schemas;
};

std::string EngineName(const testing::TestParamInfo<Engine>& info)
{
    return info.param == Engine::Sqlite ? "SQLite" : "PostgreSQL";
}

// Checks from the database side that rows belong together: one default price, one symbol and one
// render row for each object, with the expected counts and zones taken from the text tables.
TEST_P(MadeStarterCatalogue, EveryObjectHasItsRows)
{
    const std::vector<StarterTableRow> objects = ReadStarterRows(Tables(), "objects-*");
    EXPECT_EQ(Scalar(Object(), "select count(*) from Objects"), static_cast<int>(objects.size()));
#ifdef VERDIGO_CATALOGUE_COMPLETE
    // Holds for the full catalogue only; the fixture has five objects.
    EXPECT_GE(Scalar(Object(), "select count(*) from Objects"), 200);
#endif
    // One default price each, above 0.
    EXPECT_EQ(Scalar(Object(), "select count(*) from Objects o where (select count(*) from Prices p"
                               " where p.ObjectID = o.ObjectID and p.DefaultSizeOrUnit = 1 and p.ListPrice > 0) <> 1"),
              0);
    // The query above starts from Objects and so cannot see a price whose object does not exist;
    // this one looks from the other side.
    EXPECT_EQ(Scalar(Object(), "select count(*) from Prices where ObjectID not in (select ObjectID from Objects)"), 0);
#ifdef VERDIGO_STARTER_SYMBOLS
    // "<> 1" finds objects with no symbol as well as those with two. Together with the total
    // below, it also rules out symbols of unknown objects.
    EXPECT_EQ(Scalar(Object(), "select count(*) from Objects o where (select count(*) from Symbols s"
                               " where s.ObjectID = o.ObjectID) <> 1"),
              0);
    EXPECT_EQ(Scalar(Object(), "select count(*) from Symbols"), static_cast<int>(objects.size()));
    EXPECT_EQ(Scalar(Object(), "select count(*) from Symbols where SymbolImported <> 1 or ChangedFlag <> 0"), 0);
#endif
#ifdef VERDIGO_STARTER_PICTURES
    EXPECT_EQ(Scalar(Object(), "select count(*) from Objects o where (select count(*) from Pictures p"
                               " where p.ObjectID = o.ObjectID and p.Default = 1 and p.PictureIndex = 1) <> 1"),
              0);
    EXPECT_EQ(Scalar(Object(), "select count(*) from Objects o where (select count(*) from Render r"
                               " where r.ObjectID = o.ObjectID) <> 1"),
              0);
#endif
    // Zones within 1-10, and as the tables list them.
    std::map<int, std::string> zonesById;
    for (const StarterTableRow& o : objects)
        zonesById[Whole(o["ObjectID"])] = o["ClimateZones"];
    CSqlDataReader r = CSqlCommand("select ObjectID, ClimateZones from Objects", Object()).ExecuteQuery();
    // Counted so that a query with no rows, which would pass through the loop without a check,
    // fails at the end.
    int read = 0;
    while (r.Read()) {
        ++read;
        const std::string zones = r.GetString(1);
        SCOPED_TRACE(r.GetInt32(0));
        ASSERT_FALSE(zones.empty());
        std::set<int> seen;
        size_t pos = 0;
        // "<=" lets the loop look at an empty piece after a trailing comma. "3,4" has size 3: the
        // pieces start at 0 and 2, then pos is 4 and the loop ends. "3," has size 2: pos reaches
        // 2, the piece is empty, reads as 0 and fails the range check.
        while (pos <= zones.size()) {
            size_t end = zones.find(',', pos);
            if (end == std::string::npos)
                end = zones.size();
            const int zone = Whole(zones.substr(pos, end - pos));
            EXPECT_GE(zone, 1);
            EXPECT_LE(zone, 10);
            // insert reports false for a value already in the set, so a zone listed twice fails.
            EXPECT_TRUE(seen.insert(zone).second);
            pos = end + 1;
        }
        std::set<int> listed;
        std::string piece;
        // The added comma closes the last piece: "3,4" is walked as "3,4,". An object missing from
        // the tables gives just ",", which makes the set {0} and cannot equal the zones read.
        for (char c : zonesById[r.GetInt32(0)] + ",") {
            if (c == ',') {
                listed.insert(Whole(piece));
                piece.clear();
            } else {
                piece += c;
            }
        }
        // Sets are compared, so the order of the zones in the cell is left open.
        EXPECT_EQ(seen, listed);
    }
    EXPECT_EQ(read, static_cast<int>(objects.size()));
    // Botanical names once each.
    EXPECT_EQ(Scalar(Object(), "select count(*) from (select lower(BotanicalName) as b from Objects"
                               " where BotanicalName <> '' group by lower(BotanicalName) having count(*) > 1) d"),
              0);
}

// What the rows name is there: each object's symbol at its place in its
// subcategory's library (the library's objects in id order), its default
// picture a PNG with alpha at least 512 pixels high (read by identify), its
// render images in their style folders.
TEST_P(MadeStarterCatalogue, RowsNameTheFilesThatAreThere)
{
#ifdef VERDIGO_STARTER_SYMBOLS
    // Within a library the rows must come in id order, because the loop counts the expected index
    // up from 0. The order of the libraries themselves does not matter, which keeps the test
    // independent of how each engine sorts text.
    CSqlDataReader s = CSqlCommand("select s.ObjectID, s.SymbolImageIndex, c.PlannerSLB from Symbols s"
                                   " join Objects o on o.ObjectID = s.ObjectID"
                                   " join Subcategories c on c.SubcategoryID = o.SubcategoryID"
                                   " order by c.PlannerSLB, s.ObjectID",
                                   Object())
                           .ExecuteQuery();
    // Counts by library and not by subcategory, as several subcategories can share one library. A
    // library seen for the first time starts at 0 through operator[].
    std::map<std::string, int> next;
    while (s.Read()) {
        const std::string library = s.GetString(2);
        SCOPED_TRACE(library + " " + std::to_string(s.GetInt32(0)));
        EXPECT_EQ(s.GetInt32(1), next[library]++);
        EXPECT_TRUE(fs::is_regular_file(Catalogue() / "Symbols" / (library + ".slb")));
    }
    // Shows that the loop above had rows to check.
    EXPECT_FALSE(next.empty());
#endif
#ifdef VERDIGO_STARTER_PICTURES
    CSqlDataReader p = CSqlCommand("select p.PictureFileName, c.ImagePath from Pictures p"
                                   " join Objects o on o.ObjectID = p.ObjectID"
                                   " join Subcategories c on c.SubcategoryID = o.SubcategoryID"
                                   " where p.Default = 1 order by p.ObjectID",
                                   Object())
                           .ExecuteQuery();
    // The databases store Windows paths, while the files lie below the catalogue folder. The
    // prefix is cut off and the rest looked up under Database/Images.
    const std::string head = "C:\\Verdigo Library\\Images\\";
    std::string files;
    int pictures = 0;
    while (p.Read()) {
        const std::string path = p.GetString(1);
        ASSERT_EQ(path.rfind(head, 0), 0u) << path;
        // Drops the prefix and the closing backslash: "C:\Verdigo Library\Images\Trees Deciduous\"
        // becomes "Trees Deciduous".
        const std::string folder = path.substr(head.size(), path.size() - head.size() - 1);
        // Quoted because folder names hold spaces. All names are gathered so that identify is
        // started once and not once for each picture.
        files += " " + Quoted((Catalogue() / "Database" / "Images" / folder / p.GetString(0)).string());
        ++pictures;
    }
    // With no names the command below would have nothing to read, so the test stops here.
    ASSERT_GT(pictures, 0);
    // Prints format, height and alpha for each picture, one line each, such as "PNG 640 True".
    const std::string read = PfTestCommandOutput("identify -format '%m %h %A\\n'" + files);
    size_t lines = 0;
    size_t pos = 0;
    while (pos < read.size()) {
        const size_t end = read.find('\n', pos);
        const std::string line = read.substr(pos, end - pos);
        // Output that does not end in a newline gives npos here; pos then goes to the end and the
        // loop stops after that last line.
        pos = end == std::string::npos ? read.size() : end + 1;
        ++lines;
        // Starts behind "PNG ". In "PNG 640 True" the space is at 7, so the height is the three
        // characters from 4 and the alpha word begins at 8.
        const size_t space = line.find(' ', 4);
        EXPECT_EQ(line.substr(0, 4), "PNG ") << line;
        EXPECT_GE(Whole(line.substr(4, space - 4)), 512) << line;
        EXPECT_EQ(line.substr(space + 1), "True") << line;
    }
    // A file that identify could not read gives no such line, so the number of lines must equal
    // the number of names passed.
    EXPECT_EQ(lines, static_cast<size_t>(pictures));
    CSqlDataReader r = CSqlCommand("select HandImage, PastelImage, WaterColorImage, PhotoImage from Render", Object())
                           .ExecuteQuery();
    // In the order of the columns selected above: k picks both the column and the folder its file
    // lies in.
    const char* const styles[] = {"Hand", "Pastel", "WaterColor", "Photo"};
    while (r.Read())
        for (int k = 0; k < 4; ++k)
            EXPECT_TRUE(fs::is_regular_file(Catalogue() / "Database" / "Render" / styles[k] / r.GetString(k)))
                << styles[k] << " " << r.GetString(k);
#endif
}

// Compares the smaller tables row by row with the text they were made from. The count is checked
// first and each id is then looked up, so a row too many fails as well as a missing or changed
// one.
TEST_P(MadeStarterCatalogue, TreeIsAsTheTablesSay)
{
    const std::vector<StarterTableRow> categories = ReadStarterRows(Tables(), "categories.tsv");
    ASSERT_EQ(Scalar(Object(), "select count(*) from Categories"), static_cast<int>(categories.size()));
    for (const StarterTableRow& k : categories) {
        CSqlCommand cmd("select Category, DisplayName, Updateable from Categories where CategoryID = @Id", Object());
        cmd.AddParameter("@Id", Whole(k["CategoryID"]));
        CSqlDataReader r = cmd.ExecuteQuery();
        ASSERT_TRUE(r.Read()) << k["CategoryID"];
        EXPECT_EQ(r.GetString(0), k["Category"]);
        EXPECT_EQ(r.GetString(1), k["DisplayName"]);
        EXPECT_FALSE(r.GetBoolean(2));
    }
    const std::vector<StarterTableRow> subcategories = ReadStarterRows(Tables(), "subcategories.tsv");
    ASSERT_EQ(Scalar(Object(), "select count(*) from Subcategories"), static_cast<int>(subcategories.size()));
    for (const StarterTableRow& s : subcategories) {
        CSqlCommand cmd("select CategoryID, Subcategory, PlannerSLB, ImagePath, RateID, Updateable, LaborType,"
                        " CostMethod, Multiplier, SubcategoryDiscount, DisplayName from Subcategories"
                        " where SubcategoryID = @Id",
                        Object());
        cmd.AddParameter("@Id", Whole(s["SubcategoryID"]));
        CSqlDataReader r = cmd.ExecuteQuery();
        ASSERT_TRUE(r.Read()) << s["SubcategoryID"];
        EXPECT_EQ(r.GetInt32(0), Whole(s["CategoryID"]));
        EXPECT_EQ(r.GetString(1), s["Subcategory"]);
        EXPECT_EQ(r.GetString(2), s["PlannerSLB"]);
        // The table names only the folder. The generator puts the Windows prefix before it and a
        // backslash after it, and the picture check above relies on both.
        EXPECT_EQ(r.GetString(3), "C:\\Verdigo Library\\Images\\" + s["ImageFolder"] + "\\");
        EXPECT_EQ(r.GetInt32(4), Whole(s["RateID"]));
        EXPECT_FALSE(r.GetBoolean(5));
        // From here on the values are fixed ones that no column of the table gives: no labour type
        // or cost method, a multiplier of 1, no discount and no display name of its own.
        EXPECT_EQ(r.GetInt32(6), 0);
        EXPECT_EQ(r.GetInt32(7), 0);
        EXPECT_EQ(r.GetDouble(8), 1.0);
        EXPECT_EQ(r.GetDouble(9), 0.0);
        EXPECT_TRUE(r.IsDBNull(10));
    }
    const std::vector<StarterTableRow> polys = ReadStarterRows(Tables(), "polytypes.tsv");
    ASSERT_EQ(Scalar(Object(), "select count(*) from PolyType"), static_cast<int>(polys.size()));
    for (const StarterTableRow& p : polys) {
        CSqlCommand cmd("select PolyGroup, SubcategoryIDList from PolyType where PolyID = @Id", Object());
        cmd.AddParameter("@Id", Whole(p["PolyID"]));
        CSqlDataReader r = cmd.ExecuteQuery();
        ASSERT_TRUE(r.Read()) << p["PolyID"];
        EXPECT_EQ(r.GetString(0), p["PolyGroup"]);
        // The list of ids is kept as text, just as the table has it.
        EXPECT_EQ(r.GetString(1), p["SubcategoryIDList"]);
    }
    const std::vector<StarterTableRow> rates = ReadStarterRows(Tables(), "laborrates.tsv");
    ASSERT_EQ(Scalar(Object(), "select count(*) from LaborRate"), static_cast<int>(rates.size()));
    for (const StarterTableRow& l : rates) {
        CSqlCommand cmd("select Description, Rate from LaborRate where RateID = @Id", Object());
        cmd.AddParameter("@Id", Whole(l["RateID"]));
        CSqlDataReader r = cmd.ExecuteQuery();
        ASSERT_TRUE(r.Read()) << l["RateID"];
        EXPECT_EQ(r.GetString(0), l["Description"]);
        EXPECT_DOUBLE_EQ(r.GetDouble(1), Number(l["Rate"]));
    }
    std::set<int> lights;
    for (const StarterTableRow& l : ReadStarterRows(Tables(), "lighting.tsv"))
        lights.insert(Whole(l["ObjectID"]));
    std::set<int> lightRows;
    CSqlDataReader r = CSqlCommand("select ObjectID from Lighting", Object()).ExecuteQuery();
    while (r.Read())
        lightRows.insert(r.GetInt32(0));
    EXPECT_EQ(lightRows, lights);
    // The set above hides a second row for the same object; comparing the row count with the
    // number of different ids brings it out.
    EXPECT_EQ(Scalar(Object(), "select count(*) from Lighting"), static_cast<int>(lights.size()));
}

// Checks the text columns against the tables and the remaining ones against the fixed values a new
// catalogue has. The number of objects is checked in EveryObjectHasItsRows, the number of prices
// here.
TEST_P(MadeStarterCatalogue, ObjectsAndPricesAreAsTheTablesSay)
{
    for (const StarterTableRow& o : ReadStarterRows(Tables(), "objects-*")) {
        SCOPED_TRACE(o["ObjectID"]);
        CSqlCommand cmd("select SubcategoryID, CommonName, BotanicalName, SpanishName, TypicalHeight, Width,"
                        " Classification, GrowthSpeed, Description, CareInformation, ImageContributor, Updateable,"
                        " ChangedFlag, Favorites, IncludeInQuote, IncludeInPlantList, IncludeInSupplyForm,"
                        " Multiplier, LaborType, RateID, CostMethod, HorticopiaID, LinkToExternal"
                        " from Objects where ObjectID = @Id",
                        Object());
        cmd.AddParameter("@Id", Whole(o["ObjectID"]));
        CSqlDataReader r = cmd.ExecuteQuery();
        ASSERT_TRUE(r.Read());
        EXPECT_EQ(r.GetInt32(0), Whole(o["SubcategoryID"]));
        EXPECT_EQ(r.GetString(1), o["CommonName"]);
        EXPECT_EQ(r.GetString(2), o["BotanicalName"]);
        EXPECT_EQ(r.GetString(3), o["SpanishName"]);
        EXPECT_EQ(r.GetString(4), o["TypicalHeight"]);
        EXPECT_EQ(r.GetString(5), o["Width"]);
        EXPECT_EQ(r.GetString(6), o["Classification"]);
        EXPECT_EQ(r.GetInt32(7), Whole(o["GrowthSpeed"]));
        EXPECT_EQ(r.GetString(8), o["Description"]);
        EXPECT_EQ(r.GetString(9), o["CareInformation"]);
        EXPECT_EQ(r.GetString(10), "Verdigo starter catalogue");
        EXPECT_FALSE(r.GetBoolean(11));
        EXPECT_FALSE(r.GetBoolean(12));
        EXPECT_FALSE(r.GetBoolean(13));
        EXPECT_TRUE(r.GetBoolean(14));
        EXPECT_TRUE(r.GetBoolean(15));
        EXPECT_TRUE(r.GetBoolean(16));
        EXPECT_EQ(r.GetDouble(17), 1.0);
        // Labour type, rate and cost method are null on the object, not 0, while the subcategory
        // rows do carry values for them.
        EXPECT_TRUE(r.IsDBNull(18));
        EXPECT_TRUE(r.IsDBNull(19));
        EXPECT_TRUE(r.IsDBNull(20));
        EXPECT_EQ(r.GetString(21), "");
        EXPECT_EQ(r.GetString(22), "");
    }
    const std::vector<StarterTableRow> prices = ReadStarterRows(Tables(), "prices-*");
    ASSERT_EQ(Scalar(Object(), "select count(*) from Prices"), static_cast<int>(prices.size()));
    for (const StarterTableRow& p : prices) {
        SCOPED_TRACE(p["SKU"]);
        // Looked up by SKU and object together, so the test does not need a SKU to be unique
        // across objects.
        CSqlCommand cmd("select ObjectID, SizeOrUnit, DefaultSizeOrUnit, ListPrice, NetPrice, Cost,"
                        " InstallationCharge, LaborHours, EnglishOrMetric, Taxable, Availability, Discount,"
                        " DeliveryCharge, GuaranteeCharge, LaborCharge, ChangedFlag, Supplier"
                        " from Prices where SKU = @Sku and ObjectID = @Id",
                        Object());
        cmd.AddParameter("@Sku", p["SKU"]);
        cmd.AddParameter("@Id", Whole(p["ObjectID"]));
        CSqlDataReader r = cmd.ExecuteQuery();
        ASSERT_TRUE(r.Read());
        EXPECT_EQ(r.GetString(1), p["SizeOrUnit"]);
        EXPECT_EQ(r.GetBoolean(2), p["Default"] == "1");
        EXPECT_DOUBLE_EQ(r.GetDouble(3), Number(p["ListPrice"]));
        // The tables have no net price column: it is the list price, which agrees with the
        // discount of 0 checked below.
        EXPECT_DOUBLE_EQ(r.GetDouble(4), Number(p["ListPrice"]));
        EXPECT_DOUBLE_EQ(r.GetDouble(5), Number(p["Cost"]));
        EXPECT_DOUBLE_EQ(r.GetDouble(6), Number(p["InstallationCharge"]));
        // Single precision cannot hold most decimals: 0.3 is stored about 0.000000012 too high,
        // more than EXPECT_DOUBLE_EQ allows. The tolerance covers this rounding for values below
        // 32.
        EXPECT_NEAR(r.GetDouble(7), Number(p["LaborHours"]), 1e-6); // a real column
        EXPECT_TRUE(r.GetBoolean(8));
        EXPECT_TRUE(r.GetBoolean(9));
        EXPECT_TRUE(r.GetBoolean(10));
        // Discount, delivery, guarantee and labour charge, in the order of the query.
        for (int zero = 11; zero <= 14; ++zero)
            EXPECT_EQ(r.GetDouble(zero), 0.0) << zero;
        EXPECT_FALSE(r.GetBoolean(15));
        EXPECT_EQ(r.GetString(16), "");
    }
}

TEST_P(MadeStarterCatalogue, SeedRowsStay)
{
    // The lookup lists, the Favorites root with its fixed date and the
    // proposal company row of a new catalogue.
    EXPECT_GT(Scalar(Object(), "select count(*) from Info where InfoType = 10"), 0);
    EXPECT_GT(Scalar(Object(), "select count(*) from Translation"), 0);
    // The root is the row without a parent. It is read once here and a second read must find
    // nothing, so there is exactly one.
    CSqlDataReader f = CSqlCommand("select Name, CreateDate from Favorites where ParentID is null", Object()).ExecuteQuery();
    ASSERT_TRUE(f.Read());
    EXPECT_EQ(f.GetString(0), "Favorites");
    // The file's is fixed, so that every run makes the same bytes; a
    // server's is the day its tables were made.
    if (GetParam() == Engine::Sqlite)
        EXPECT_EQ(f.GetDateTime(1).Text(), "2026-01-01 00:00:00");
    else
        EXPECT_TRUE(f.GetDateTime(1).valid);
    EXPECT_FALSE(f.Read());
    EXPECT_EQ(Scalar(Quote(), "select count(*) from Company where CompanyID = 1"), 1);
}

// A server catalogue that holds objects is not filled again, and nothing of
// it changes; with settings that connect to files there is no server to fill.
TEST_P(MadeStarterCatalogue, SecondFillIsRefused)
{
    if (GetParam() == Engine::Sqlite) {
        // Private user folders keep the settings of whoever runs the test out of it; with nothing
        // set in them the generator finds a connection to files.
        PfTestFolder temp("starter-files");
        PfTestUsePrivateUserFolders(temp.Path());
        const GeneratorResult run = RunGenerator({"--server", Catalogue().string()});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("not to a server"), std::string::npos) << run.output;
        return;
    }
    // SetUp has filled the schemas already, so these are the counts of a full catalogue, taken
    // before the refused run to compare with afterwards.
    const int objects = Scalar(Object(), "select count(*) from Objects");
    const int prices = Scalar(Object(), "select count(*) from Prices");
    const int categories = Scalar(Object(), "select count(*) from Categories");
    // The settings from SetUp are still in place, so this run meets the same schemas as the first.
    const GeneratorResult run = RunGenerator({"--server", Catalogue().string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // The message has to give the real number: with the fixture it reads "holds 5 objects
    // already".
    EXPECT_NE(run.output.find("holds " + std::to_string(objects) + " objects already"), std::string::npos)
        << run.output;
    EXPECT_EQ(Scalar(Object(), "select count(*) from Objects"), objects);
    EXPECT_EQ(Scalar(Object(), "select count(*) from Prices"), prices);
    EXPECT_EQ(Scalar(Object(), "select count(*) from Categories"), categories);
}

// The server holds what the file holds, table by table.
TEST_P(MadeStarterCatalogue, ServerHoldsTheFilesRows)
{
    // A second connection straight to the made file. In the SQLite case both sides read the same
    // file, so the comparison says something new only for the server.
    CSqlConnection file;
    file.SetDatabaseFile(ObjectFile().string());
    file.Open();
    for (const char* table : {"Categories", "Subcategories", "Objects", "Prices", "Pictures", "Symbols", "Render",
                              "Lighting", "PolyType", "LaborRate", "Info", "Translation", "Favorites"}) {
        SCOPED_TRACE(table);
        // Compares the number of rows only; the tests above compare the contents.
        EXPECT_EQ(Scalar(Object(), std::string("select count(*) from ") + table),
                  Scalar(file, std::string("select count(*) from ") + table));
    }
    // New rows made by the programs get ids above the catalogue's.
    if (GetParam() == Engine::Postgres) {
        // Left to the server because the SQLite connection is open on the made catalogue that
        // other tests read; the schema is dropped after this test. PriceID is left out so that the
        // server chooses it.
        CSqlCommand cmd("insert into Prices (ObjectID, SKU, SizeOrUnit) values (1, 'NEW', 'Each')", Object());
        cmd.ExecuteNonQuery();
        // Rows inserted with their ids given do not move a PostgreSQL sequence on, so the fill has
        // to do that itself. If the file's highest id is 6, the next must be 7 and not 1, which is
        // taken.
        EXPECT_EQ(cmd.GetIdentity(), Scalar(file, "select max(PriceID) from Prices") + 1);
    }
}

// Each test runs once per engine; the PostgreSQL ones show as skipped when no server is set.
INSTANTIATE_TEST_SUITE_P(Engines, MadeStarterCatalogue, testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

// The made files read by the sqlite3 program, a reader of its own.
TEST(StarterCatalogueFiles, ReadBySqlite3)
{
    // Opened read-only, so that the check cannot change the file. The statements form one shell
    // argument in single quotes and so use none themselves; each prints one line.
    const std::string counts = PfTestCommandOutput(
        "sqlite3 -readonly " + Quoted(ObjectFile().string()) +
        " 'pragma integrity_check; select count(*) from Objects; select count(*) from Prices;"
        " select count(*) from Subcategories; select count(*) from Lighting;"
        " select count(*) from Prices where DefaultSizeOrUnit = 1;"
        " select count(distinct BotanicalName) from Objects where BotanicalName <> \"\";'");
    const std::vector<StarterTableRow> objects = ReadStarterRows(Tables(), "objects-*");
    const std::vector<StarterTableRow> prices = ReadStarterRows(Tables(), "prices-*");
    // Objects without a botanical name are left out on both sides. The query counts different
    // names, so equal numbers mean that no name is used twice.
    int botanical = 0;
    for (const StarterTableRow& o : objects)
        botanical += o["BotanicalName"].empty() ? 0 : 1;
    // The lines must follow the order of the statements above; with the fixture they begin ok, 5,
    // 6. The number of default prices is expected to be the number of objects, one each.
    const std::string expected = "ok\n" + std::to_string(objects.size()) + "\n" + std::to_string(prices.size()) +
                                 "\n" + std::to_string(ReadStarterRows(Tables(), "subcategories.tsv").size()) + "\n" +
                                 std::to_string(ReadStarterRows(Tables(), "lighting.tsv").size()) + "\n" +
                                 std::to_string(objects.size()) + "\n" + std::to_string(botanical) + "\n";
    EXPECT_EQ(counts, expected);
    for (eDatabase db : {eDatabase::Quote, eDatabase::Greenhouse})
        EXPECT_EQ(PfTestCommandOutput("sqlite3 -readonly " +
                                      Quoted((Catalogue() / "Database" / HvDbSchema::FileName(db)).string()) +
                                      " 'pragma integrity_check'"),
                  "ok\n");
}

// Two runs give the same files, byte for byte.
TEST(StarterCatalogueFiles, TwoRunsGiveTheSameBytes)
{
    PfTestFolder temp("starter-twice");
    const fs::path first = temp.Path() / "first";
    const fs::path second = temp.Path() / "second";
    // The two runs write to folders with different names, so an output path that found its way
    // into a file would show as a difference.
    const GeneratorResult one = RunGenerator({Tables().string(), first.string()});
    ASSERT_EQ(one.exitCode, 0) << one.output;
    const GeneratorResult two = RunGenerator({Tables().string(), second.string()});
    ASSERT_EQ(two.exitCode, 0) << two.output;
    // Folders are in the map as well, with a fixed text in place of bytes, so an empty folder that
    // only one run made is noticed.
    const std::map<std::string, std::string> a = FolderFiles(first);
    const std::map<std::string, std::string> b = FolderFiles(second);
    // With equal sizes, finding every name of the first run in the second is enough to show that
    // both have the same names.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        const auto other = b.find(name);
        ASSERT_NE(other, b.end()) << name;
        // Compared inside EXPECT_TRUE so that a failure prints the file's name and not the bytes
        // of two databases or pictures.
        EXPECT_TRUE(bytes == other->second) << name << " differs";
    }
#ifdef VERDIGO_CATALOGUE_COMPLETE
    // And the same as the build's.
    const std::map<std::string, std::string> built = FolderFiles(Catalogue());
    // The build's catalogue was made earlier, so this comparison also catches bytes that depend on
    // the time of the run, which two runs in quick succession might share.
    EXPECT_EQ(built.size(), a.size());
    for (const auto& [name, bytes] : a) {
        const auto other = built.find(name);
        ASSERT_NE(other, built.end()) << name;
        EXPECT_TRUE(bytes == other->second) << name << " differs from the build's";
    }
#endif
}

} // namespace
