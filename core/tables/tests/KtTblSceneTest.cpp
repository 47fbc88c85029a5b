// Scenes: hidden rows neither listed nor written, the block as its layout,
// saved views, names the table has kept on reading, and rectangles that stay
// upright when a merged drawing is turned.
#include "core/tables/KtTblScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/render/KtView.h"
#include "core/tables/tests/KtTblLayerFixture.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "platform/PfArchive.h"

namespace {

// Each test gets its scene table from the base fixture, fills it through Add or through Read, and
// compares it with bytes that SceneRecord puts together by hand. Because those bytes don't come
// from the table's own writer, a mistake made alike in writing and reading still shows.
class KtTblSceneTest : public KtLayerTablesTest {
protected:
    // The two flag words go to different places: flags belongs to the scene and lands in the
    // record, rowFlags belongs to the row and decides whether it is listed and written.
    int Add(const char* name, const KtGeBox2d& box, uint32_t flags = 0, uint32_t rowFlags = 0, KtView* view = nullptr)
    {
        return Scenes().AddScene(name, std::make_unique<KtScene>(flags, &box, view), rowFlags);
    }
    // Stops after the four corner values. The caller adds the view marker (0 for none, or 1
    // followed by the view's bytes) and the empty name that closes the block.
    static KtTestBytes& SceneRecord(KtTestBytes& b, const std::string& name, uint32_t flags, const KtGeBox2d& box)
    {
        return b.str(name).u32(flags).f64(box.Min().x).f64(box.Min().y).f64(box.Max().x).f64(box.Max().y);
    }
    static void ExpectBox(const KtGeBox2d& got, double x1, double y1, double x2, double y2)
    {
        EXPECT_NEAR(got.Min().x, x1, 1e-9);
        EXPECT_NEAR(got.Min().y, y1, 1e-9);
        EXPECT_NEAR(got.Max().x, x2, 1e-9);
        EXPECT_NEAR(got.Max().y, y2, 1e-9);
    }
};

TEST_F(KtTblSceneTest, HiddenRowsAreNeitherListedNorWritten)
{
    Add("Only", KtGeBox2d(0, 0, 1, 1), 0, kRowHidden);
    EXPECT_EQ(Scenes().IsComboRowVisible(0), 0);
    EXPECT_EQ(Scenes().IsComboRowVisible(1), 0);
    // With no row to write there isn't even a closing empty name.
    EXPECT_TRUE(Block(Scenes()).empty());
    // The rectangle of a hidden row is still answered.
    KtGeBox2d rect;
    ASSERT_EQ(Scenes().GetRowRect(0, rect), 1);
    ExpectBox(rect, 0, 0, 1, 1);
    EXPECT_EQ(Scenes().GetRowRect(1, rect), 0);

    // The hidden row keeps index 0, so this one is row 1 in the table yet the only record in the
    // block.
    Add("Front", KtGeBox2d(1, 2, 3, 4), 9);
    EXPECT_EQ(Scenes().IsComboRowVisible(1), 1);
    KtTestBytes expected;
    SceneRecord(expected, "Front", 9, KtGeBox2d(1, 2, 3, 4)).i32(0).str("");
    EXPECT_EQ(Block(Scenes()), expected.data);
}

TEST_F(KtTblSceneTest, ASceneWithAViewWritesItAndReadsItBack)
{
    // The view is used again after Add, so the scene has to keep this very object; nothing here
    // deletes it.
    auto* view = new KtView(nullptr, 0, nullptr, nullptr, nullptr);
    Add("Patio", KtGeBox2d(-5, -5, 5, 5), 1, 0, view);
    Add("Bare", KtGeBox2d(0, 0, 2, 2));
    KtMemFile viewFile;
    {
        KtSaveContext save(nullptr, &viewFile);
        view->Save_CAD3D(save);
        save.Flush();
    }
    KtTestBytes expected;
    // A marker of 1 is followed directly by the view's own bytes, with no length between them.
    SceneRecord(expected, "Patio", 1, KtGeBox2d(-5, -5, 5, 5)).i32(1);
    expected.raw(viewFile.GetData().data(), viewFile.GetData().size());
    SceneRecord(expected, "Bare", 0, KtGeBox2d(0, 0, 2, 2)).i32(0).str("");
    const std::vector<uint8_t> written = Block(Scenes());
    EXPECT_EQ(written, expected.data);

    KtLayerTestDrawing other;
    // A second drawing gets its own empty scene table, so both rows counted below come from the
    // block.
    m_tables->CreateDrawingTables(other);
    auto* copy = dynamic_cast<KtTbl_SCENE*>(m_tables->GetTablePtr(kTblIdScene, &other));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(Read(*copy, written), -1);
    ASSERT_EQ(copy->GetCount(), 2);
    ASSERT_NE(copy->GetScene(0), nullptr);
    EXPECT_NE(copy->GetScene(0)->GetViewPtr(), nullptr);
    EXPECT_EQ(copy->GetScene(1)->GetViewPtr(), nullptr);
    EXPECT_EQ(copy->GetScene(0)->Flags(), 1u);
    EXPECT_EQ(Block(*copy), written);
}

TEST_F(KtTblSceneTest, ANameTheTableHasKeepsItsScene)
{
    Add("Front", KtGeBox2d(0, 0, 1, 1), 3);
    auto* view = new KtView(nullptr, 0, nullptr, nullptr, nullptr);
    KtMemFile viewFile;
    {
        KtSaveContext save(nullptr, &viewFile);
        view->Save_CAD3D(save);
        save.Flush();
    }
    // No scene received this view; only its saved bytes are needed.
    delete view;
    KtTestBytes in;
    in.u16(0); // version 401: the table revision
    // The name differs from the row's only in case and still counts as the same. The record's view
    // must be read past although the scene is dropped, or the closing name would not be found.
    SceneRecord(in, "FRONT", 7, KtGeBox2d(5, 5, 6, 6)).i32(1);
    in.raw(viewFile.GetData().data(), viewFile.GetData().size());
    in.str("");
    ASSERT_EQ(Read(Scenes(), in.data, 401), -1);
    ASSERT_EQ(Scenes().GetCount(), 1);
    EXPECT_EQ(Scenes().GetScene(0)->Flags(), 3u);
    EXPECT_EQ(Scenes().GetScene(0)->GetViewPtr(), nullptr);
    KtGeBox2d rect;
    ASSERT_EQ(Scenes().GetRowRect(0, rect), 1);
    ExpectBox(rect, 0, 0, 1, 1);
}

TEST_F(KtTblSceneTest, MergedRectanglesStayUpright)
{
    struct Case {
        const char* name;
        double angle;
        double x1, y1, x2, y2; // the box read from 0,0 - 4,2 placed at 10,20
    };
    // A quarter turn is taken out about the box's centre: the centre goes
    // where the whole placement takes it ((2,1) turned to (-1,2), moved to
    // (9,22)) and the box keeps its 4 by 2. A half turn turns both corners.
    const Case cases[] = {
        {"none", 0.0, 10, 20, 14, 22},
        {"quarter", KtGeAngle::kPi / 2, 7, 21, 11, 23},
        {"half", KtGeAngle::kPi, 6, 18, 10, 20},
    };
    for (const Case& c : cases) {
        // Without this, the second case would meet the name Merged in the table and the first
        // case's rectangle would stay.
        Scenes().Clear();
        KtTestBytes in;
        SceneRecord(in, "Merged", 0, KtGeBox2d(0, 0, 4, 2)).i32(0).str("");
        KtGeMatrix3d m = KtGeMatrix3d::translation(AcGeVector3d(10, 20, 0));
        // The rotation is multiplied in on the right, so a point is turned first and moved
        // afterwards. For the half turn, (4,2) goes to (-4,-2) and then (6,18), which becomes the
        // lower corner.
        m *= AcGeMatrix3d::rotation(c.angle, AcGeVector3d::kZAxis, AcGePoint3d(0, 0, 0));
        ASSERT_EQ(Read(Scenes(), in.data, 415, KtLoad::kLoadMerge, &m), -1) << c.name;
        KtGeBox2d rect;
        ASSERT_EQ(Scenes().GetRowRect(0, rect), 1);
        SCOPED_TRACE(c.name);
        ExpectBox(rect, c.x1, c.y1, c.x2, c.y2);
    }
}

TEST_F(KtTblSceneTest, AMergedRectanglePlacedPastTheNumberRangeStaysAsRead)
{
    // Its centre alone is already past the largest number: placed, the box
    // could not be written back.
    const double big = std::numeric_limits<double>::max();
    KtTestBytes in;
    // The sum of big / 2 and big is one and a half times the largest double, thus infinite, and so
    // is the height from -big to big.
    SceneRecord(in, "Far", 0, KtGeBox2d(big / 2, -big, big, big)).i32(0).str("");
    KtGeMatrix3d m = KtGeMatrix3d::translation(AcGeVector3d(3, 4, 0));
    m *= AcGeMatrix3d::rotation(KtGeAngle::kPi / 2, AcGeVector3d::kZAxis, AcGePoint3d(0, 0, 0));
    ASSERT_EQ(Read(Scenes(), in.data, 415, KtLoad::kLoadMerge, &m), -1);
    KtGeBox2d rect;
    ASSERT_EQ(Scenes().GetRowRect(0, rect), 1);
    // At this size neighbouring doubles lie far more than 1e-9 apart, so the check amounts to
    // exact equality.
    ExpectBox(rect, big / 2, -big, big, big);
}

TEST_F(KtTblSceneTest, ADamagedBlockKeepsTheScenesReadBefore)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    KtTestBytes in;
    SceneRecord(in, "Good", 0, KtGeBox2d(0, 0, 1, 1)).i32(0);
    // The lower y is not a number, which makes the reader throw after Good has been stored whole.
    in.str("Bad").u32(0).f64(0).f64(nan).f64(1).f64(1).i32(0).str("");
    EXPECT_THROW(Read(Scenes(), in.data), PfArchiveError);
    ASSERT_EQ(Scenes().GetCount(), 1);
    EXPECT_EQ(Scenes().GetRowName(0), "Good");
    // Cut off inside a record.
    Scenes().Clear();
    KtTestBytes cut;
    // The data ends where the view marker should come. A row may enter the table only once its
    // record is complete, so the count stays 0.
    SceneRecord(cut, "Half", 0, KtGeBox2d(0, 0, 1, 1));
    EXPECT_THROW(Read(Scenes(), cut.data), PfArchiveError);
    EXPECT_EQ(Scenes().GetCount(), 0);
}

} // namespace
