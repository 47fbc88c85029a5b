#pragma once
// A new drawing's tables as the program creates them, with the test
// application's flags answering what the tables ask of the program (2D or 3D).
#include <gtest/gtest.h>

#include <memory>

#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/util/KtAppCommands.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

template <class Drawing = KtTblDrawing>
class KtTblDrawingTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_previousApp = KtSetAppCommands(&m_app);
        m_tables = KtTablesInitTables();
        m_drawing = std::make_unique<Drawing>();
        m_tables->CreateDrawingTables(*m_drawing);
    }
    void TearDown() override
    {
        m_drawing.reset();
        m_tables.reset();
        KtSetAppCommands(m_previousApp);
        KtUtilTest::TearDown();
    }
    // The drawing's table of that id; the test fails when there is none of
    // that class.
    template <class T = KtTbl>
    T& Table(int id)
    {
        T* table = dynamic_cast<T*>(m_tables->GetTablePtr(id, m_drawing.get()));
        EXPECT_NE(table, nullptr);
        return *table;
    }

    KtTestAppFlags m_app;
    KtAppCommands* m_previousApp = nullptr;
    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<Drawing> m_drawing;
};
