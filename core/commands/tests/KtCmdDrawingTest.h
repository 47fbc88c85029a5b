#pragma once
// A command test with a drawing of its own: test number settings, a
// drawing host, the tables and a new drawing with its tables, made before
// the test and given back after it. The test installs the command host
// that reaches the drawing itself.
#include <gtest/gtest.h>

#include <memory>

#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/util/KtNumberSettings.h"
#include "tests/support/kt2/KtTestRecords.h"

class KtCmdDrawingTest : public KtCmdTest {
protected:
    void SetUp() override
    {
        KtCmdTest::SetUp();
        m_numbersBefore = KtSetNumberSettingSource(&m_numbers);
        m_dwgHostBefore = KtDwgSetHost(&m_dwgHost);
        m_tables = KtTablesInitTables();
        dwg = std::make_unique<KtDwg>();
        ASSERT_TRUE(dwg->Create());
    }
    void TearDown() override
    {
        dwg.reset();
        m_tables.reset();
        KtDwgSetHost(m_dwgHostBefore);
        KtSetNumberSettingSource(m_numbersBefore);
        KtCmdTest::TearDown();
    }

    std::unique_ptr<KtDwg> dwg;

private:
    KtTestNumberSettings m_numbers;
    KtNumberSettingSource* m_numbersBefore = nullptr;
    KtDwgHost m_dwgHost;
    KtDwgHost* m_dwgHostBefore = nullptr;
    std::unique_ptr<KtTables> m_tables;
};
