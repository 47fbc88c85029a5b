#pragma once
// The test application with its own number settings and the drawing core's
// tables as the program starts them, for the tests of the tables that read
// those settings.
#include <memory>

#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/util/KtNumberSettings.h"
#include "tests/support/kt2/KtTestApp.h"

class KtTblInitTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_previous = KtSetNumberSettingSource(&m_numbers);
        m_tables = KtTablesInitTables();
    }
    void TearDown() override
    {
        m_tables.reset();
        KtSetNumberSettingSource(m_previous);
        KtUtilTest::TearDown();
    }

    KtTestNumberSettings m_numbers;
    KtNumberSettingSource* m_previous = nullptr;
    std::unique_ptr<KtTables> m_tables;
};
