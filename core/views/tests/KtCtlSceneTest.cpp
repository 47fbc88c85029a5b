// The scene controls of the edit bar: the ground and sky colours and the
// ground's height store into the current drawing and redraw every view,
// the background picture keeps its whole name and asks for a file when
// switched on without one, the ground and sky fields are off while the
// picture is on, and a projection row runs its command.
#include "core/views/KtCtl_Scene.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtCtlRegistry.h"
#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/dialogs/CAD_DlgFile.h"
#include "core/document/KtDwg.h"
#include "core/render/CAD_Background.h"
#include "core/settings/KtFileServices.h"
#include "core/settings/KtIni.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "tests/support/kt2/KtTestControls.h"

namespace {

// The bar holding the scene fields, as the background switch finds them.
class SceneBar : public KtQuietEditBar {
public:
    // The bar owns its fields and hands out plain pointers to them. Null tells the caller that the
    // bar has no such field.
    KtCtl* FindData(int id) override
    {
        switch (id) {
        case KtCtl_ColorGround::kId:
            return &ground;
        case KtCtl_ColorSky::kId:
            return &sky;
        case KtCtl_GroundZ::kId:
            return &height;
        case KtCtl_BackgroundFile::kId:
            return &file;
        default:
            return nullptr;
        }
    }
    KtCtl_ColorGround ground;
    KtCtl_ColorSky sky;
    KtCtl_GroundZ height;
    KtCtl_BackgroundFile file;
};

// What the picture dialog was asked and answers.
struct Dialog {
    int runs = 0;
    std::string answer; // empty: cancelled
    KtFileDlgRequest asked;
    uint32_t rowFlagsWhileOpen = 0;
    // Borrowed from the drawing, so it is valid only while the fixture's drawing lives.
    KtTbl* filters = nullptr;
};
// The chooser is a plain function with no room for a test's own data, so FakeOpen reaches the
// current test's Dialog through this pointer. It must be set before a picture is asked for.
Dialog* g_dialog = nullptr;

// Plays the user. With an empty answer it returns 0 and leaves the request alone, as on Cancel;
// otherwise it writes the path into the caller's file info and returns 1.
int FakeOpen(KtFileDlgRequest* request, const char*)
{
    Dialog& d = *g_dialog;
    ++d.runs;
    // Only these three values are copied. The file info pointer is left out, so nothing kept here
    // points into the caller's request after the return.
    d.asked.requestFlags = request->requestFlags;
    d.asked.fileKind = request->fileKind;
    d.asked.titleId = request->titleId;
    // Read during the call, because the control changes the row's flags only while the dialog is
    // open; afterwards the change can no longer be seen.
    if (d.filters)
        if (KtRow* row = d.filters->GetRowPtr(38))
            d.rowFlagsWhileOpen = row->GetFlags();
    if (d.answer.empty())
        return 0;
    request->fileInfo->path = d.answer;
    return 1;
}

class KtCtlSceneTest : public KtCmdTest {
protected:
    void SetUp() override
    {
        KtCmdTest::SetUp();
        m_tables = KtTablesInitTables();
        dwg = std::make_unique<KtDwg>();
        ASSERT_TRUE(dwg->Create());
        host.drawing = dwg.get();
        host.editBar = &bar;
        // The picture's name and switch belong to the process, not to the drawing, so they are
        // cleared both before and after each test.
        CAD_SetBackgroundFile("");
        CAD_SetBackgroundFileOn(0);
        g_dialog = &dialog;
        dialog.filters = dwg->GetTablePtr(kTblIdFilterType);
        m_chooserBefore = KtCtl_BackgroundFile::SetChooser(FakeOpen);
    }
    void TearDown() override
    {
        // The earlier chooser goes back before g_dialog becomes null, so FakeOpen is never
        // installed without a Dialog to use.
        KtCtl_BackgroundFile::SetChooser(m_chooserBefore);
        g_dialog = nullptr;
        CAD_SetBackgroundFile("");
        CAD_SetBackgroundFileOn(0);
        host.editBar = nullptr;
        dwg.reset();
        m_tables.reset();
        KtCmdTest::TearDown();
    }
    // Counts just the redraws (328) among the commands sent, so other commands do not disturb the
    // number: 328, 1694, 328 gives 2.
    int Redraws() const
    {
        int n = 0;
        for (int id : host.sent)
            n += id == 328;
        return n;
    }

    SceneBar bar;
    Dialog dialog;
    std::unique_ptr<KtDwg> dwg;

private:
    std::unique_ptr<KtTables> m_tables;
    KtCtl_BackgroundFile::Chooser m_chooserBefore = nullptr;
};

TEST_F(KtCtlSceneTest, TheFactoryMakesTheSceneControls)
{
    // The divider between them (2345) is the controls folder's.
    KtExpectFactoryMakes({3008, 3009, 3010, 2999, 2395});
}

TEST_F(KtCtlSceneTest, TheColourFieldsShowAndStoreTheGroundAndTheSky)
{
    // The drawing's defaults: ground 0x408000 and sky 0xF9DD80, both off.
    ASSERT_TRUE(bar.ground.Init());
    ASSERT_TRUE(bar.sky.Init());
    EXPECT_EQ(bar.ground.GetColor(), 0x408000u);
    EXPECT_EQ(bar.sky.GetColor(), 0xF9DD80u);
    EXPECT_EQ(bar.ground.GetCheck(), 0);
    EXPECT_EQ(bar.ground.GetStyle(), 0x202400u);
    EXPECT_EQ(bar.ground.GetIcon(), 3009);
    EXPECT_EQ(bar.sky.GetIcon(), 3010);
    EXPECT_TRUE(bar.ground.IsEnabled());

    // The bytes all differ, so swapped red and blue would show: 0x123456 would come back as
    // 0x563412.
    bar.ground.SetColor(0x123456);
    bar.ground.Apply();
    EXPECT_EQ(dwg->crGround(), 0x123456u);
    // The two switches are separate: turning the sky on leaves the ground off.
    bar.sky.ApplyState(1);
    EXPECT_EQ(dwg->ShowSky(), 1);
    EXPECT_EQ(dwg->ShowGround(), 0);
    bar.sky.SetColor(0xABCDEF);
    bar.sky.Apply();
    EXPECT_EQ(dwg->crSky(), 0xABCDEFu);
    EXPECT_EQ(dwg->crGround(), 0x123456u);
    // One redraw each for the ground's colour, the sky's switch and the sky's colour; the SetColor
    // calls add none.
    EXPECT_EQ(Redraws(), 3);
}

TEST_F(KtCtlSceneTest, TheGroundHeightIsStoredAndNoNumberRefused)
{
    ASSERT_TRUE(bar.height.Init());
    EXPECT_EQ(bar.height.GetField().values[0], -1.0);
    EXPECT_EQ(bar.height.GetField().numberType, 0x2020103);
    // A ground below zero is a valid height. 12.5 has an exact binary form, so the plain
    // comparison holds.
    bar.height.ApplyNumber(0, -12.5);
    EXPECT_EQ(dwg->zGround(), -12.5);
    EXPECT_EQ(Redraws(), 1);
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        bar.height.ApplyNumber(0, bad);
        EXPECT_EQ(dwg->zGround(), -12.5) << bad;
        EXPECT_EQ(bar.height.GetField().values[0], -12.5) << bad;
    }
    // Still the one redraw from -12.5: a refused height does not redraw.
    EXPECT_EQ(Redraws(), 1);
}

TEST_F(KtCtlSceneTest, TheBackgroundNameIsKeptWholeAndRedrawsOnlyWhileOn)
{
    ASSERT_TRUE(bar.file.Init());
    EXPECT_EQ(bar.file.GetField().style, 0x201811u);
    EXPECT_EQ(bar.file.GetField().numberType, 0x204);
    // 9 + 10000 + 4 = 10013 characters, so a name cut to a buffer of a fixed, usual path length
    // would not compare equal.
    const std::string longName = "/gardens/" + std::string(10000, 'a') + ".png";
    bar.file.ApplyString(longName.c_str());
    EXPECT_EQ(CAD_GetBackgroundFile(), longName);
    EXPECT_EQ(Redraws(), 0) << "the picture is off";
    // Set directly and not through the field, so no dialog runs and no redraw is sent; the single
    // redraw counted below comes from the new name.
    CAD_SetBackgroundFileOn(1);
    // The bytes 0xFF and 0xFE never occur in valid UTF-8, so the name survives only if it is
    // passed on byte for byte.
    const std::string notUtf8 = std::string("/gardens/\xff\xfe") + "lawn.png";
    bar.file.ApplyString(notUtf8.c_str());
    EXPECT_EQ(CAD_GetBackgroundFile(), notUtf8);
    EXPECT_EQ(Redraws(), 1);
    // A second field shows the same name and switch, which proves that they are stored outside the
    // first one.
    KtCtl_BackgroundFile again;
    ASSERT_TRUE(again.Init());
    EXPECT_EQ(again.GetString(), notUtf8);
    EXPECT_EQ(again.GetCheck(), 1);
}

TEST_F(KtCtlSceneTest, SwitchingThePictureOnWithoutANameAndCancellingKeepsItOff)
{
    // These two fields get no Init in this test, so they are switched on by hand to give the
    // checks at the end a known start.
    for (KtCtl* c : {static_cast<KtCtl*>(&bar.ground), static_cast<KtCtl*>(&bar.sky)})
        c->Enable(true);
    ASSERT_TRUE(bar.file.Init());
    KtRow* row = dialog.filters ? dialog.filters->GetRowPtr(38) : nullptr;
    ASSERT_NE(row, nullptr);
    // Starts without the lowest bit: the flags must be 0x41 while the dialog is open and 0x40
    // again after it.
    row->SetFlags(0x40);
    bar.file.ApplyCheck(1);
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(dialog.asked.requestFlags, 0x11u);
    EXPECT_EQ(dialog.asked.fileKind, 4);
    EXPECT_EQ(dialog.asked.titleId, 9402);
    EXPECT_EQ(dialog.rowFlagsWhileOpen, 0x41u);
    EXPECT_EQ(row->GetFlags(), 0x40u) << "the row's flags come back";
    EXPECT_EQ(CAD_IsBackgroundFileOn(), 0);
    EXPECT_EQ(bar.file.GetCheck(), 0);
    EXPECT_EQ(CAD_GetBackgroundFile(), "");
    EXPECT_TRUE(bar.ground.IsEnabled());
    EXPECT_TRUE(bar.sky.IsEnabled());
    EXPECT_EQ(Redraws(), 0);
}

TEST_F(KtCtlSceneTest, APictureChosenIsShownStoredAndTurnsTheGroundAndSkyOff)
{
    ASSERT_TRUE(bar.file.Init());
    ASSERT_TRUE(bar.height.Init());
    KtRow* row = dialog.filters ? dialog.filters->GetRowPtr(38) : nullptr;
    ASSERT_NE(row, nullptr);
    // This time the lowest bit is set beforehand. Clearing it after the dialog would leave 0x40,
    // so the control has to put back the old flags themselves.
    row->SetFlags(0x41);
    dialog.answer = "/gardens/sky.png";
    bar.file.ApplyCheck(1);
    EXPECT_EQ(dialog.rowFlagsWhileOpen, 0x41u);
    EXPECT_EQ(row->GetFlags(), 0x41u) << "the row's flags come back after a choice too";
    EXPECT_EQ(CAD_IsBackgroundFileOn(), 1);
    EXPECT_EQ(CAD_GetBackgroundFile(), "/gardens/sky.png");
    EXPECT_EQ(bar.file.GetString(), "/gardens/sky.png");
    EXPECT_FALSE(bar.ground.IsEnabled());
    EXPECT_FALSE(bar.sky.IsEnabled());
    EXPECT_FALSE(bar.height.IsEnabled());
    // The name and the switch both changed, but the drawing is redrawn once.
    EXPECT_EQ(Redraws(), 1);
    // A field made now starts off too.
    KtCtl_ColorGround later;
    ASSERT_TRUE(later.Init());
    EXPECT_FALSE(later.IsEnabled());
    // Off again: no dialog, the fields on.
    bar.file.ApplyCheck(0);
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(CAD_IsBackgroundFileOn(), 0);
    EXPECT_TRUE(bar.ground.IsEnabled());
    EXPECT_TRUE(bar.height.IsEnabled());
    // On with the name kept: no dialog either.
    bar.file.ApplyCheck(1);
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(CAD_IsBackgroundFileOn(), 1);
}

TEST_F(KtCtlSceneTest, AProjectionRowRunsItsCommand)
{
    KtCtl_ViewProjection projection;
    ASSERT_TRUE(projection.Init());
    EXPECT_EQ(projection.GetTableId(), 81);
    EXPECT_EQ(projection.GetStyle(), 0x2000u | kCtlStyleDropDown); // beside the drop-down button
    EXPECT_EQ(projection.GetFlags(), 36u);
    EXPECT_EQ(projection.GetRow(), -1);
    // The three groups of standard views, each after a row of its own
    // that chooses nothing.
    const struct {
        // Each heading row moves the numbering on by one: rows 1 to 6 run 1693 plus the row, rows
        // 8 to 13 run 1692 plus the row, and rows 15 to 18 run 1691 plus the row, so 18 gives
        // 1709. A command of 0 means that nothing may be sent, as for the headings 0, 7 and 14 and
        // for rows outside the table.
        int row, command;
    } cases[] = {{1, 1694}, {6, 1699}, {8, 1700}, {13, 1705}, {15, 1706}, {18, 1709}, {0, 0}, {7, 0}, {14, 0},
        {19, 0}, {-5, 0}, {1000, 0}};
    for (const auto& c : cases) {
        host.sent.clear();
        projection.ApplyRow(c.row);
        EXPECT_EQ(host.sent, c.command ? std::vector<int>{c.command} : std::vector<int>{}) << c.row;
    }
}

} // namespace
