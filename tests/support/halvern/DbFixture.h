#pragma once
// Shared fixture of the catalogue tests: every case runs once on SQLite files
// and once on a PostgreSQL server (the one tools/test.sh starts), with private
// settings, a private folder and the recording window bridge.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/PfSettings.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestUi.h"
#include "util/sql/CSql.h"
#include "util/db/HvDbSchema.h"


enum class TestEngine { Sqlite, Postgres };

std::string TestEngineName(const testing::TestParamInfo<TestEngine>& info);

class DbTest : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override;
    void TearDown() override;
    // For a derived fixture's SetUp: SetUp, then MakeDatabases(current).
    // False when the case is skipped or its set-up failed: the derived
    // fixture then stops there.
    bool SetUpWithDatabases(bool current = true);

    bool IsServer() const { return GetParam() == TestEngine::Postgres; }
    int Type() const { return IsServer() ? CSqlConnection::kServer : CSqlConnection::kFile; }
    // The source of a database as the settings hold it.
    std::string Source(HvDbSchema::eDatabase db) const;
    // Makes the three databases: with the current schema and seed rows, or
    // (current false) with the tables and columns of a database older than
    // the schema upgrade, without seed rows. Points the settings at them.
    void MakeDatabases(bool current = true);
    // An open connection to one of them.
    CSqlConnection Open(HvDbSchema::eDatabase db) const;
    // Runs a statement (fixture set-up); fails the test on an error.
    void Exec(HvDbSchema::eDatabase db, const std::string& sql) const;

    const std::string& Folder() const { return m_folder; }
    std::string DatabaseFolder() const;

    PfTestUi m_ui; // installed for the whole case
    std::vector<PfMessageRequest>& m_messages = m_ui.boxes;

private:
    std::unique_ptr<PfTestFolder> m_tempFolder;
    std::string m_folder;
    std::vector<std::string> m_schemas;
    std::unique_ptr<PfSettings> m_settings;
    std::string m_schemaBase;
};

// A table of texts and what a function makes of them.
struct TextCase {
    const char* in;
    const char* out;
};

template <class Function>
void ExpectTextCases(std::initializer_list<TextCase> cases, Function function)
{
    for (const TextCase& k : cases) {
        SCOPED_TRACE(k.in);
        EXPECT_EQ(function(k.in), k.out);
    }
}

#define DB_TEST_ENGINES(Suite)                                                                                       \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), TestEngineName)
