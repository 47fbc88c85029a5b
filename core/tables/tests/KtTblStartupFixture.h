#pragma once
// The test application and the drawing core's tables as the program starts
// them, for the tests of the start-up rows.
#include <memory>

#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "tests/support/kt2/KtTestApp.h"

class KtTblStartupTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_tables = KtTablesInitTables();
    }
    void TearDown() override
    {
        m_tables.reset();
        KtUtilTest::TearDown();
    }
    KtTbl* Table(int id) { return m_tables->GetTablePtr(id, nullptr); }
    // The row the text selects, or kidNotInTable.
    int Parse(int id, const char* text)
    {
        int row = Hv::kidNotInTable;
        return Table(id)->ParseRow(0, nullptr, text, &row) ? row : Hv::kidNotInTable;
    }
    std::unique_ptr<KtTables> m_tables;
};
