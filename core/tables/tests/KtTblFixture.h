#pragma once
// A registry with a table of tables (id 0) and the test application, for the
// table tests: rows are reported by the registered table names.
#include <memory>
#include <string>

#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblSort.h"
#include "tests/support/kt2/KtTestApp.h"

class KtTblTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_tables = std::make_unique<KtTables>();
        m_tables->Register("Tables", "Tables", "tab*les", kTblAppWide, 0, 0, 0);
    }
    void TearDown() override
    {
        m_drawing.reset();
        m_tables.reset();
        KtUtilTest::TearDown();
    }
    // Registers an application-wide table and answers it.
    KtTbl* AppTable(const char* name, int base, int defaultRow = 0)
    {
        const int id = m_tables->Register(name, nullptr, nullptr, kTblAppWide, base, defaultRow, 0);
        return m_tables->GetTablePtr(id, nullptr);
    }
    size_t Boxes() const { return m_out.boxes.size(); }
    std::string LastBox() const { return m_out.boxes.empty() ? std::string() : m_out.boxes.back().text; }

    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtTblDrawing> m_drawing;
};
