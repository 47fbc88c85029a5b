/*
 * Gives a database test its own object, quote and greenhouse databases, either as SQLite files in
 * a temporary folder or as schemas on a PostgreSQL server, and removes them afterwards. SetUp
 * points the registry at a private settings store, MakeDatabases creates the tables, and Open and
 * Exec reach them through Source, which turns a database into a file path or a connection text.
 * SetUp has to come first, since the others build on its folder and schema base.
 */
#include "tests/support/halvern/DbFixture.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "platform/PfSettings.h"
#include "util/sql/CRegistry.h"

namespace {

// An empty variable counts as unset, so callers need only test for null.
const char* env(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// The socket and user must be set, which SetUp checks before a server test goes on. A schema given
// becomes the search path, so unqualified table names resolve there; an empty one leaves the
// server's default, as creating and dropping schemas needs.
std::string serverText(const std::string& schema)
{
    std::string s = std::string("host=") + env("VERDIGO_PG_SOCKET") + " user=" + env("VERDIGO_PG_USER") +
                    " dbname=" + (env("VERDIGO_PG_DATABASE") ? env("VERDIGO_PG_DATABASE") : "postgres");
    if (!schema.empty())
        s += " options='-csearch_path=" + schema + "'";
    return s;
}

const char* suffix(HvDbSchema::eDatabase db)
{
    switch (db) {
    case HvDbSchema::eDatabase::Object: return "object";
    case HvDbSchema::eDatabase::Quote: return "quote";
    default: return "greenhouse";
    }
}

} // namespace

std::string TestEngineName(const testing::TestParamInfo<TestEngine>& info)
{
    return info.param == TestEngine::Sqlite ? "SQLite" : "PostgreSQL";
}

void DbTest::SetUp()
{
    if (IsServer() && (!env("VERDIGO_PG_SOCKET") || !env("VERDIGO_PG_USER")))
        GTEST_SKIP() << "PostgreSQL cases need the server that tools/test.sh starts "
                        "(VERDIGO_PG_SOCKET and VERDIGO_PG_USER are not set)";
    m_tempFolder = std::make_unique<PfTestFolder>("hvdbtest");
    m_folder = m_tempFolder->String();
    m_settings = std::make_unique<PfSettings>(m_folder + "/config", m_folder + "/machine");
    CRegistry::UseStore(m_settings.get());
    CRegistry reg;
    reg.SetDatabasePath(DatabaseFolder());
    reg.SetConnectionType(Type());
    static std::atomic<int> counter{0};
    // The process id keeps parallel test programs apart and the counter the tests within one: the
    // first test of process 4711 gets t4711_0, and its quote schema is t4711_0_quote.
    m_schemaBase = std::string("t").append(std::to_string(getpid())).append("_").append(std::to_string(counter++));
}

bool DbTest::SetUpWithDatabases(bool current)
{
    DbTest::SetUp();
    // A skip or fatal failure only returns from SetUp itself, so it has to be asked for here
    // before any database is made.
    if (IsSkipped() || HasFatalFailure())
        return false;
    MakeDatabases(current);
    return true;
}

void DbTest::TearDown()
{
    // The registry was given a bare pointer to the settings, so it lets go of them before they are
    // destroyed.
    CRegistry::UseStore(nullptr);
    m_settings.reset();
    if (!m_schemas.empty()) {
        try {
            CSqlConnection admin;
            admin.SetDatabaseConnection(serverText(""), CSqlConnection::kServer);
            admin.Open();
            CSqlCommand cmd(admin);
            for (const std::string& s : m_schemas)
                cmd.ExecuteNonQuery("drop schema if exists " + s + " cascade");
        } catch (const std::exception& e) {
            ADD_FAILURE() << "dropping the test schemas: " << e.what();
        }
    }
    m_tempFolder.reset();
}

std::string DbTest::DatabaseFolder() const
{
    return m_folder + "/db";
}

std::string DbTest::Source(HvDbSchema::eDatabase db) const
{
    if (IsServer())
        return serverText(m_schemaBase + "_" + suffix(db));
    return DatabaseFolder() + "/" + HvDbSchema::FileName(db);
}

void DbTest::MakeDatabases(bool current)
{
    using HvDbSchema::eDatabase;
    std::filesystem::create_directories(DatabaseFolder());
    CRegistry reg;
    for (eDatabase db : {eDatabase::Object, eDatabase::Quote, eDatabase::Greenhouse}) {
        CSqlConnection c;
        if (IsServer()) {
            CSqlConnection admin;
            admin.SetDatabaseConnection(serverText(""), CSqlConnection::kServer);
            admin.Open();
            const std::string schema = m_schemaBase + "_" + suffix(db);
            CSqlCommand(admin).ExecuteNonQuery("create schema " + schema);
            // Noted as soon as it exists, so that TearDown drops it even if a later step fails.
            m_schemas.push_back(schema);
            c.SetDatabaseConnection(Source(db), CSqlConnection::kServer);
        } else {
            c.SetDatabaseFile(Source(db), true);
        }
        c.Open();
        if (current) {
            HvDbSchema::Create(c, db);
        } else {
            CSqlCommand cmd(c);
            for (const HvDbSchema::Table& t : HvDbSchema::Tables(db))
                if (!t.upgrade)
                    cmd.ExecuteNonQuery(HvDbSchema::CreateStatement(t, false));
        }
    }
    // SQLite needs no such entry, as SetUp already registered the folder.
    if (IsServer()) {
        reg.SetObjectServer(Source(eDatabase::Object));
        reg.SetQuoteServer(Source(eDatabase::Quote));
        reg.SetGreenhouseServer(Source(eDatabase::Greenhouse));
    }
}

CSqlConnection DbTest::Open(HvDbSchema::eDatabase db) const
{
    CSqlConnection c;
    c.SetDatabaseConnection(Source(db), Type());
    c.Open();
    return c;
}

// A failing statement is reported without ending the test, whereas an exception from Open passes
// to the caller.
void DbTest::Exec(HvDbSchema::eDatabase db, const std::string& sql) const
{
    CSqlConnection c = Open(db);
    try {
        CSqlCommand(sql, c).ExecuteNonQuery();
    } catch (const std::exception& e) {
        ADD_FAILURE() << sql << ": " << e.what();
    }
}
