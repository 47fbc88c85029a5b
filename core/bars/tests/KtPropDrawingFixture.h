#pragma once
// The ground of the property bar's control tests and the painter's tests: the
// test number settings, a program whose flags a case sets, the core's
// services and a new drawing of their real tables, active and answered by
// the command host together with the command a case makes active.
#include <cstdint>
#include <memory>

#include "core/app/KtApp.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/services/KtServices.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtVar.h"
#include "core/util/KtNumberSettings.h"
#include "tests/support/kt2/KtTestApp.h"

class KtPropDrawingTest : public KtUtilTest {
protected:
    class App : public KtApp {
    public:
        void SetAppFlags(uint32_t flags) { m_appFlags = flags; }
    };

    class Host : public KtCmdHost {
    public:
        KtDwg* DrawingOf(KtView*) override { return drawing; }
        KtCmd* ActiveCommand() override { return command; }
        KtDwg* drawing = nullptr;
        KtCmd* command = nullptr;
    };

    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_numbersBefore = KtSetNumberSettingSource(&m_numbers);
        m_commandsBefore = KtSetAppCommands(nullptr);
        m_app = std::make_unique<App>();
        KtSetAppCommands(m_app.get());
        KtInstallServices();
        m_dwg = std::make_unique<KtDwg>();
        m_dwg->Create();
        KtTblDrawing::SetActive(m_dwg.get());
        m_host.drawing = m_dwg.get();
        m_hostBefore = KtSetCmdHost(&m_host);
    }
    void TearDown() override
    {
        KtSetCmdHost(m_hostBefore);
        KtTblDrawing::SetActive(nullptr);
        m_dwg.reset();
        KtRemoveServices();
        KtSetAppCommands(m_commandsBefore);
        m_app.reset();
        KtSetNumberSettingSource(m_numbersBefore);
        KtUtilTest::TearDown();
    }

    KtVar& Var() { return m_dwg->Variables(); }
    // Gives e the drawing's pen of colour, width and style.
    void SetActuals(KtDbEntity* e, int colour, int width, int style)
    {
        const int32_t pen = m_dwg->EntityHost()->Merge(colour, width, style);
        ASSERT_NE(pen, KtDbDrawing::kNoRow);
        e->SetPen(pen, true);
    }

    KtTestNumberSettings m_numbers;
    KtNumberSettingSource* m_numbersBefore = nullptr;
    KtAppCommands* m_commandsBefore = nullptr;
    std::unique_ptr<App> m_app;
    std::unique_ptr<KtDwg> m_dwg;
    Host m_host;
    KtCmdHost* m_hostBefore = nullptr;
};
