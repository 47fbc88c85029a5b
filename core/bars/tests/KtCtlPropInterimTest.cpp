// The property bar's layer control as the factory makes it until its own
// class comes, over a drawing with the services' real layer table: it shows
// the row of the drawing's current layer and reports a chosen row to its bar
// as the layer command with that layer's handle.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/app/KtApp.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtCtlSimple.h"
#include "core/entities/KtCtlTable.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/services/KtServices.h"
#include "core/tables/KtTblLayer.h"
#include "core/util/KtNumberSettings.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/entities/KtFakeControls.h"

namespace {

struct Posted {
    int control, command;
    long value;
    bool toMain;
    bool operator==(const Posted&) const = default;
};
std::vector<Posted>* g_posted = nullptr;

class DrawingHost : public KtCmdHost {
public:
    KtDwg* DrawingOf(KtView*) override { return drawing; }
    KtDwg* drawing = nullptr;
};

class KtCtlPropInterimTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_numbersBefore = KtSetNumberSettingSource(&m_numbers);
        m_commandsBefore = KtSetAppCommands(nullptr);
        m_app = std::make_unique<KtApp>();
        KtSetAppCommands(m_app.get());
        KtInstallServices();
        m_dwg = std::make_unique<KtDwg>();
        m_dwg->Create();
        KtTblDrawing::SetActive(m_dwg.get());
        m_host.drawing = m_dwg.get();
        m_hostBefore = KtSetCmdHost(&m_host);
        // What reaches the bar window is recorded instead.
        m_lookBefore = KtCtlSimpleGetLook();
        ASSERT_NE(m_lookBefore, nullptr);
        m_look = *m_lookBefore;
        g_posted = &m_posted;
        m_look.postCommand = [](KtCtl& c, int command, long value, bool toMain) {
            g_posted->push_back({c.GetControlID(), command, value, toMain});
        };
        KtCtlSimpleSetLook(&m_look);
    }
    void TearDown() override
    {
        KtCtlSimpleSetLook(m_lookBefore);
        g_posted = nullptr;
        KtSetCmdHost(m_hostBefore);
        KtTblDrawing::SetActive(nullptr);
        m_dwg.reset();
        KtRemoveServices();
        KtSetAppCommands(m_commandsBefore);
        m_app.reset();
        KtSetNumberSettingSource(m_numbersBefore);
        KtUtilTest::TearDown();
    }

    KtTestNumberSettings m_numbers;
    KtNumberSettingSource* m_numbersBefore = nullptr;
    KtAppCommands* m_commandsBefore = nullptr;
    std::unique_ptr<KtApp> m_app;
    std::unique_ptr<KtDwg> m_dwg;
    DrawingHost m_host;
    KtCmdHost* m_hostBefore = nullptr;
    KtCtlSimpleLook m_look;
    const KtCtlSimpleLook* m_lookBefore = nullptr;
    std::vector<Posted> m_posted;
    KtFakeControlBar m_bar;
};

} // namespace

TEST_F(KtCtlPropInterimTest, TheLayerControlShowsTheCurrentLayerAndReportsAChosenLayersHandle)
{
    auto* layers = dynamic_cast<KtTbl_LAYER*>(m_dwg->GetLayerPtr());
    ASSERT_NE(layers, nullptr);
    // Added after it, "Beds" sorts before "Paths".
    const int paths = layers->AddLAY("Paths", "", KtLayer::kCurrent, 0, 0, 0, 0);
    const int beds = layers->AddLAY("Beds", "", KtLayer::kEditable, 0, 0, 0, 0);
    ASSERT_NE(beds, paths);
    ASSERT_EQ(m_dwg->CurrentLayer(), paths);
    const int bedsRow = layers->FindHandle(beds), pathsRow = layers->FindHandle(paths);
    ASSERT_GE(bedsRow, 0);
    ASSERT_GE(pathsRow, 0);
    ASSERT_TRUE(bedsRow != beds || pathsRow != paths) << "handles that are not rows tell the two apart";

    std::unique_ptr<KtCtl> made(m_app->GetControlObject(2676));
    auto* table = dynamic_cast<KtCtlTable*>(made.get());
    ASSERT_NE(table, nullptr);
    table->AddFriend(&m_bar, nullptr, 2676, 0);
    ASSERT_TRUE(table->Init());
    EXPECT_EQ(table->GetTable(), 2);
    EXPECT_EQ(table->GetRow(), pathsRow) << "the row of the current layer";
    // A chosen row goes to the bar as command 437 with that row's layer
    // handle, not the row.
    table->ApplyRow(bedsRow);
    table->ApplyRow(pathsRow);
    EXPECT_EQ(m_posted, (std::vector<Posted>{{2676, 437, beds, false}, {2676, 437, paths, false}}));
}
