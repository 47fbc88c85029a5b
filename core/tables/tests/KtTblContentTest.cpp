// The content-item tables by file name, the texture drop-down's columns and
// the pattern kinds shown in 2D and 3D applications.
#include "core/tables/KtTblContent.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

class KtTblContentTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_tables = KtTablesInitTables();
    }
    void TearDown() override
    {
        m_tables.reset();
        KtUtilTest::TearDown();
    }
    template <class T>
    T& Table(int id)
    {
        return *dynamic_cast<T*>(m_tables->GetTablePtr(id, nullptr));
    }
    std::unique_ptr<KtTables> m_tables;
};

TEST_F(KtTblContentTest, RowNamesDropTheFolder)
{
    auto& textures = Table<KtTbl_TEXTURE>(kTblIdTexture);
    EXPECT_EQ(textures.AddTexture("C:\\Maps\\Brick.bmp"), 1);
    EXPECT_EQ(textures.GetRowName(textures.GetCount() - 1), "Brick.bmp");
    EXPECT_EQ(textures.AddTexture("D:\\Other\\brick.bmp"), 0);
    EXPECT_EQ(textures.AddTexture("\\Brick.bmp"), 1);
    EXPECT_EQ(textures.GetRowName(textures.GetCount() - 1), "\\Brick.bmp");
    KtTexture* brick = textures.GetTexture("BRICK.BMP");
    ASSERT_TRUE(brick);
    EXPECT_EQ(brick->FileName(), "C:\\Maps\\Brick.bmp");
    EXPECT_EQ(brick->Ambient(), 0x008080u);
    EXPECT_EQ(brick->Diffuse(), 0x008080u);
    EXPECT_STREQ(brick->TypeName(), "Texture");
    // A lone backslash stands first, so it is the whole name; the empty
    // path names an empty row, which no name finds.
    EXPECT_EQ(KtTblContentRowName("\\"), "\\");
    EXPECT_EQ(KtTblContentRowName(""), "");
    EXPECT_EQ(KtTblContentRowName(nullptr), "");
    EXPECT_EQ(KtTblContentRowName("a\\b\\"), "");
    EXPECT_EQ(textures.RemoveTexture("brick.bmp"), 1);
    EXPECT_FALSE(textures.GetTexture("Brick.bmp"));
    EXPECT_EQ(textures.RemoveTexture("brick.bmp"), 0);
    EXPECT_FALSE(textures.GetTexture(textures.GetCount() + 5));

    auto& bitmaps = Table<KtTbl_3DBITMAP>(kTblId3DBitmap);
    EXPECT_EQ(bitmaps.Add3DBitmap("C:\\Maps\\Tree.bmp"), 1);
    ASSERT_TRUE(bitmaps.Get3DBitmap("tree.bmp"));
    EXPECT_EQ(bitmaps.Get3DBitmap("tree.bmp")->FileName(), "C:\\Maps\\Tree.bmp");
    EXPECT_EQ(bitmaps.Remove3DBitmap("Tree.bmp"), 1);
    auto& decals = Table<KtTbl_DECAL>(kTblIdDecal);
    EXPECT_EQ(decals.AddDecal("Sign.bmp"), 1);
    EXPECT_EQ(decals.AddDecal("Sign.bmp"), 0);
    ASSERT_TRUE(decals.GetDecal("sign.bmp"));
    EXPECT_STREQ(decals.GetDecal("sign.bmp")->TypeName(), "Decal");
    EXPECT_EQ(decals.RemoveDecal("none"), 0);
}

TEST_F(KtTblContentTest, TextureColumnsFollowTheSquareRoot)
{
    auto& textures = Table<KtTbl_TEXTURE>(kTblIdTexture);
    while (textures.GetCount() > 0)
        textures.DeleteRow(0);
    const int columns[] = {1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 4};
    for (int count = 0; count <= 16; ++count) {
        EXPECT_EQ(textures.GetNumColumns(), columns[count]) << count << " rows";
        textures.AddTexture(("t" + std::to_string(count) + ".bmp").c_str());
    }
    EXPECT_EQ(textures.ComboHasIcons(), 1);
    EXPECT_EQ(textures.ComboHasText(), 1);
}

TEST_F(KtTblContentTest, PatternKindsShowByApplicationKind)
{
    auto& patterns = Table<KtTbl_PAT>(kTblIdPattern);
    EXPECT_EQ(patterns.ComboHasIcons(), 1);
    for (int row = 0; row <= 6; ++row)
        EXPECT_EQ(patterns.MapRowToID(row), 3300 + row);
    EXPECT_EQ(patterns.MapRowToID(7), 0);
    EXPECT_EQ(patterns.MapRowToID(-1), 0);
    // The test application is a plan (2D) application.
    const int shown2d[] = {1, 1, 1, 0, 0, 0, 1, 0};
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(patterns.IsComboRowVisible(row), shown2d[row]) << row;
}

} // namespace
