// What the command flags read of the active drawing's selection: the menus
// and the tool buttons of the commands that need a selection (Cut, Copy,
// Delete, Properties) are enabled exactly while the drawing's selection set
// holds entities, and a single selected entity answers its kind; the
// commands that need a marquee (Start Selection) while the drawing keeps
// one. The commands whose rows depend on the selected entity's kind are
// the entities' to decide.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/commands/KtSets.h"
#include "core/document/KtDwgSelection.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "geometry/primitives/KtGeBox.h"
#include "core/settings/KtIni.h"
#include "core/views/KtDoc.h"
#include "core/views/KtViewsSources.h"
#include "core/views/KtViewsState.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtCmdFlags.h"

namespace {

class KtViewsDrawingSourceTest : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        KtIni::ResetToDefaults();
        // The drawing's selection sets, as the program installs them.
        factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        doc = std::make_unique<KtDoc>(nullptr);
        ASSERT_TRUE(doc->OnNewDocument());
        for (int i = 0; i < 2; ++i) {
            lines.push_back(new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 5, 0)));
            doc->GetDwg()->GetListMain()->Add(lines.back());
        }
        KtViews().activeDrawing = doc->GetDwg();
    }
    void TearDown() override
    {
        KtViews().activeDrawing = nullptr;
        doc->OnCloseDocument();
        doc.reset();
        KtDwgSetSelectionFactory(factoryBefore);
        KtIni::ResetToDefaults();
        KtDwgFileFixture::TearDown();
    }

    std::unique_ptr<KtDoc> doc;
    std::vector<KtDbLine*> lines;
    KtViewsDrawingSource source;
    KtDwgSelectionFactory factoryBefore = nullptr;
};

TEST_F(KtViewsDrawingSourceTest, TheSelectionSetsEntitiesAreCountedAndASingleOneAnswersItsKind)
{
    KtDwgSelection* sets = KtDwgSelectionSets(doc->GetDwg());
    ASSERT_NE(sets, nullptr);
    const uint32_t none = 0x80000000u;
    struct Row {
        std::vector<int> selected;
        bool any;
        int count;
        bool single;
    };
    const Row rows[] = {
        { {}, false, 0, false },
        { { 0 }, true, 1, true },
        { { 0, 1 }, true, 2, false },
        { { 1 }, true, 1, true },
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(sets->UserClear(false, false) || !sets->IsAny(0));
        for (int i : row.selected)
            ASSERT_TRUE(sets->UserAdd(lines[size_t(i)], false));
        EXPECT_EQ(source.HasSelection(), row.any) << row.count;
        EXPECT_EQ(source.SelectionCount(), row.count);
        EXPECT_EQ(source.SingleSelectedType(), row.single ? uint32_t(lines[0]->GetTYPE()) : none) << row.count;
    }
    // Without an active drawing nothing is selected.
    KtViews().activeDrawing = nullptr;
    EXPECT_FALSE(source.HasSelection());
    EXPECT_EQ(source.SelectionCount(), 0);
    EXPECT_EQ(source.SingleSelectedType(), none);
}

TEST_F(KtViewsDrawingSourceTest, TheMarqueeIsAnsweredWhileTheActiveDrawingKeepsOne)
{
    KtDwg* dwg = doc->GetDwg();
    EXPECT_FALSE(source.HasMarquee());
    const std::vector<AcGePoint3d> none;
    ASSERT_TRUE(dwg->SetMarquee(none, none, KtGeBox2d(1, 1, 5, 5), KtGeBox3d(), nullptr));
    EXPECT_TRUE(source.HasMarquee());
    KtViews().activeDrawing = nullptr;
    EXPECT_FALSE(source.HasMarquee());
    KtViews().activeDrawing = dwg;
    dwg->ClearMarquee();
    EXPECT_FALSE(source.HasMarquee());
}

// The in-place text command (155) and the vertex editor (157) marked as
// the entities' to decide, as the drawing core's command table marks them.
class DecidedCommands : public KtAppCommands {
public:
    uint32_t GetCommandFlags(int id) override { return id == 155 || id == 157 ? CMF_EXIST | CMF_EVTPROC | CMF_DCE : 0; }
    uint32_t GetCommandStyle(int) override { return 0; }
    uint32_t GetMenuFlags(int) override { return 0; }
    int GetCommandString(int, int, char*, unsigned, PfInstance, int) override { return 0; }
    int IsCommandDisabled(int, int) override { return 0; }
    const char* DisabledReason() const override { return ""; }
    uint32_t GetHelpContext(int) override { return 0; }
    uint32_t AppFlags() const override { return 0; }
    uint32_t AppFlags2() const override { return 0; }
};

TEST_F(KtViewsDrawingSourceTest, TheSelectedEntitysKindDecidesTheCommandsMarkedForIt)
{
    DecidedCommands commands;
    struct Installed {
        KtAppCommands* before;
        ~Installed() { KtSetAppCommands(before); }
    } installed{ KtSetAppCommands(&commands) };
    KtDwgSelection* sets = KtDwgSelectionSets(doc->GetDwg());
    ASSERT_NE(sets, nullptr);
    ASSERT_TRUE(sets->UserAdd(lines[0], false));
    // A line: the vertex editor suits it, the text command does not.
    EXPECT_TRUE(source.SelectionSuits(157));
    EXPECT_FALSE(source.SelectionSuits(155));
    EXPECT_TRUE(source.SelectionSuits(33)) << "a command not marked suits every kind";
    KtViews().activeDrawing = nullptr;
    EXPECT_FALSE(source.SelectionSuits(157)) << "no drawing, nothing suits";
}

} // namespace
