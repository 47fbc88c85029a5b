#pragma once
// A real, new drawing with the application's tables and no undo steps, for
// the polyline tests that add entities to a drawing.
#include <gtest/gtest.h>

#include <memory>

#include "core/document/KtDwg.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "tests/support/kt2/KtTestApp.h"

class KtPolysDwgTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_tables = KtTablesInitTables();
        m_dwg = std::make_unique<KtDwg>();
        ASSERT_TRUE(m_dwg->Create());
        m_dwg->UndoClear();
    }
    void TearDown() override
    {
        m_dwg.reset();
        m_tables.reset();
        KtUtilTest::TearDown();
    }

    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtDwg> m_dwg;
};
