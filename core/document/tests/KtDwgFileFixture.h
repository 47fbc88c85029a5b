#pragma once
// The set-up the drawing tests share: the number settings, the
// application's command flags, the drawing host and the tables in place for
// the test; for the native-file round trips also a new drawing, and a
// drawing saved to bytes and read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtNumberSettings.h"
#include "platform/PfFile.h"
#include "tests/support/kt2/KtDrawingBytes.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

// Host is the drawing host the test installs, to see what drawings ask of
// the program.
template <class Host>
class KtDwgTestSettings : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_previousNumbers = KtSetNumberSettingSource(&m_numbers);
        m_previousApp = KtSetAppCommands(&m_flags);
        m_previousHost = KtDwgSetHost(&m_host);
        m_tables = KtTablesInitTables();
    }
    void TearDown() override
    {
        m_tables.reset();
        KtDwgSetHost(m_previousHost);
        KtSetAppCommands(m_previousApp);
        KtSetNumberSettingSource(m_previousNumbers);
        KtUtilTest::TearDown();
    }

    KtTestNumberSettings m_numbers;
    KtNumberSettingSource* m_previousNumbers = nullptr;
    KtTestAppFlags m_flags;
    KtAppCommands* m_previousApp = nullptr;
    Host m_host;
    KtDwgHost* m_previousHost = nullptr;
    std::unique_ptr<KtTables> m_tables;
};

class KtDwgFileFixture : public KtDwgTestSettings<KtDwgHost> {
protected:
    using Bytes = std::vector<std::uint8_t>;

    std::unique_ptr<KtDwg> NewDrawing()
    {
        auto dwg = std::make_unique<KtDwg>();
        EXPECT_TRUE(dwg->Create());
        return dwg;
    }
    Bytes Save(KtDwg& dwg) { return KtDrawingBytes(dwg); }
    bool Load(KtDwg& dwg, const Bytes& bytes)
    {
        KtMemFile file(bytes);
        KtLoad load(dwg.EntityHost(), &file, 0);
        return dwg.Load_CAD3D(load);
    }
};
