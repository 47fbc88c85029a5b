// The content-item tables by file name, the texture drop-down's columns and
// the pattern kinds shown in 2D and 3D applications.
#include "core/tables/KtTblContent.h"
#include "core/tables/KtTblComboMeasure.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblComboMeasure.h"
#include "core/util/KtCmdFlags.h"
#include "core/util/KtSysColors.h"
#include "platform/PfDrawTarget.h"
#include "core/tables/tests/KtTblStartupFixture.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

class KtTblContentTest : public KtTblStartupTest {
protected:
    // The id must belong to a table of class T, because the cast result is dereferenced at once.
    // The reference is good for as long as m_tables holds that table.
    template <class T>
    T& Table(int id)
    {
        return *dynamic_cast<T*>(m_tables->GetTablePtr(id, nullptr));
    }
};

TEST_F(KtTblContentTest, RowNamesDropTheFolder)
{
    auto& textures = Table<KtTbl_TEXTURE>(kTblIdTexture);
    // Adding answers 1 for a new row and 0 when the name is already there. Names are compared
    // without folder and case, so D:\Other\brick.bmp counts as the first texture again. A leading
    // backslash is not taken for a folder, so \Brick.bmp is a different name and gets its own row.
    EXPECT_EQ(textures.AddTexture("C:\\Maps\\Brick.bmp"), 1);
    EXPECT_EQ(textures.GetRowName(textures.GetCount() - 1), "Brick.bmp");
    EXPECT_EQ(textures.AddTexture("D:\\Other\\brick.bmp"), 0);
    EXPECT_EQ(textures.AddTexture("\\Brick.bmp"), 1);
    EXPECT_EQ(textures.GetRowName(textures.GetCount() - 1), "\\Brick.bmp");
    // The lookup goes by row name, while FileName keeps the full path and spelling of the first
    // add; the refused duplicate has not replaced it.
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
    // The name is what follows the last backslash, so a path that ends in one has an empty name.
    EXPECT_EQ(KtTblContentRowName("a\\b\\"), "");
    // Removal uses the same comparison. The second call answers 0 although \Brick.bmp is still in
    // the table, since that name does not match.
    EXPECT_EQ(textures.RemoveTexture("brick.bmp"), 1);
    EXPECT_FALSE(textures.GetTexture("Brick.bmp"));
    EXPECT_EQ(textures.RemoveTexture("brick.bmp"), 0);
    EXPECT_FALSE(textures.GetTexture(textures.GetCount() + 5));

    // The 3D bitmap and decal tables keep the same name rules: any case finds the row, a repeated
    // add answers 0, and so does removing an unknown name.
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
    // The start-up rows have to go first, or the row count would not match the index into columns.
    while (textures.GetCount() > 0)
        textures.DeleteRow(0);
    // The whole part of the square root of the row count, but at least 1: 3 rows give 1, 4 give 2,
    // 8 still 2, 9 give 3 and 16 give 4. The count is checked before the next texture is added, so
    // entry 0 belongs to the empty table.
    const int columns[] = {1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 4};
    for (int count = 0; count <= 16; ++count) {
        EXPECT_EQ(textures.GetNumColumns(), columns[count]) << count << " rows";
        // Numbered names keep the rows distinct; a repeated name would be refused and the count
        // would fall behind.
        textures.AddTexture(("t" + std::to_string(count) + ".bmp").c_str());
    }
    EXPECT_EQ(textures.ComboHasIcons(), 1);
    EXPECT_EQ(textures.ComboHasText(kComboKindList), 1);
}

TEST_F(KtTblContentTest, PatternKindsShowByApplicationKind)
{
    auto& patterns = Table<KtTbl_PAT>(kTblIdPattern);
    EXPECT_EQ(patterns.ComboHasIcons(), 1);
    // Rows 0 to 6 map to 3300 to 3306. A row on either side gives 0, and the visibility lists
    // below have an eighth entry to cover row 7 as well.
    for (int row = 0; row <= 6; ++row)
        EXPECT_EQ(patterns.MapRowToID(row), 3300 + row);
    EXPECT_EQ(patterns.MapRowToID(7), 0);
    EXPECT_EQ(patterns.MapRowToID(-1), 0);
    // The test application is a plan (2D) application.
    const int shown2d[] = {1, 1, 1, 0, 0, 0, 1, 0};
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(patterns.IsComboRowVisible(row), shown2d[row]) << row;
    // A 3D program shows "None", "Solid" and "Texture".
    KtTestAppFlags threeD;
    threeD.flags = CAF_3D;
    // The previous application object is kept and put back at the end, because threeD is a local
    // and must not stay installed after the test returns.
    KtAppCommands* before = KtSetAppCommands(&threeD);
    const int shown3d[] = {1, 1, 0, 1, 0, 0, 0, 0};
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(patterns.IsComboRowVisible(row), shown3d[row]) << row;
    EXPECT_EQ(patterns.IsComboRowVisible(-1), 0);
    // Clearing the flag on the installed object brings the 2D rows back at once, so visibility has
    // to be worked out at each call and not remembered.
    threeD.flags = 0;
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(patterns.IsComboRowVisible(row), shown2d[row]) << row;
    KtSetAppCommands(before);
}

} // namespace

namespace {

// A 3 x 2 picture of 24 bits, written byte by byte: rows bottom up, each
// padded to 12 bytes; top row red, green, blue; bottom row white, black, grey.
std::vector<uint8_t> PictureFile()
{
    std::vector<uint8_t> f;
    // The file format stores numbers low byte first, so they are written by shifts, whatever the
    // byte order of the machine.
    auto u16 = [&](uint32_t v) {
        f.push_back(uint8_t(v));
        f.push_back(uint8_t(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    f.push_back('B');
    f.push_back('M');
    // Headers of 14 and 40 bytes and 24 bytes of pixels, 78 in all. The pixels start at 14 + 40 =
    // 54, and 24 is two rows of 3 x 3 = 9 bytes padded to 12.
    u32(14 + 40 + 24);
    u32(0);
    u32(14 + 40);
    u32(40);
    u32(3);
    // A positive height means the bottom row is stored first, which is why the white row is
    // written before the red one.
    u32(2);
    u16(1);
    u16(24);
    u32(0);
    u32(24);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    // Bottom row (BGR): white, black, grey, 3 bytes of padding.
    for (uint8_t b : {255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0})
        f.push_back(b);
    // Top row: red, green, blue.
    for (uint8_t b : {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0})
        f.push_back(b);
    return f;
}

TEST_F(KtTblContentTest, ATexturesIconIsItsPictureUnscaledInASunkenEdge)
{
    KtResetSysColors();
    // The process id keeps test programs running at the same time from sharing one file.
    const std::string path = (std::filesystem::temp_directory_path() / ("kt2-texture-" + std::to_string(::getpid()) + ".bmp")).string();
    {
        // The inner block closes the stream before the table reads the picture, so the bytes are
        // on disk by then.
        const std::vector<uint8_t> bytes = PictureFile();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    auto& textures = Table<KtTbl_TEXTURE>(kTblIdTexture);
    ASSERT_EQ(textures.AddTexture(path.c_str()), 1);
    // The row is found by its full path, as start-up rows may stand before it.
    int row = -1;
    for (int r = 0; r < textures.GetCount(); ++r)
        if (KtTexture* t = textures.GetTexture(r); t && t->FileName() == path)
            row = r;
    ASSERT_GE(row, 0);
    EXPECT_EQ(textures.GetComboIconSize(kComboKindList).cx, 32);
    EXPECT_EQ(textures.GetComboIconSize(kComboKindDialog).cy, 32);
    constexpr PfColorRef kPaper = PfRgb(1, 2, 3);
    std::unique_ptr<PfDrawTarget> target = PfDrawTarget::Image(40, 40);
    target->FillRect({0, 0, 40, 40}, kPaper);
    // The cell is 32 x 32, from 4 up to but not including 36. One pixel inside, the edge covers 5
    // to 34, the two corners checked below, while (4, 4) keeps the paper colour.
    tagRECT cell{4, 4, 36, 36};
    EXPECT_EQ(textures.DrawComboIcon(*target, row, cell, nullptr, 1), 1);
    auto at = [&](int x, int y) { return target->GetPixel(x, y) & 0xFFFFFF; };
    // The edge one pixel inside the cell.
    EXPECT_EQ(at(5, 5), KtGetSysColor(kSysColorBtnShadow) & 0xFFFFFF);
    EXPECT_EQ(at(34, 34), KtGetSysColor(kSysColorBtnHighlight) & 0xFFFFFF);
    EXPECT_EQ(at(4, 4), kPaper);
    // The picture from (6, 6), pixel for pixel.
    EXPECT_EQ(at(6, 6), PfRgb(255, 0, 0));
    EXPECT_EQ(at(7, 6), PfRgb(0, 255, 0));
    EXPECT_EQ(at(8, 6), PfRgb(0, 0, 255));
    EXPECT_EQ(at(6, 7), PfRgb(255, 255, 255));
    EXPECT_EQ(at(7, 7), PfRgb(0, 0, 0));
    EXPECT_EQ(at(8, 7), PfRgb(128, 128, 128));
    // The cell as it came.
    EXPECT_EQ(cell.left, 4);
    EXPECT_EQ(cell.right, 36);
    // A file that is gone leaves the edge alone.
    std::filesystem::remove(path);
    // Paper is laid again so that pixels of the first drawing cannot pass for the second. With the
    // file gone the call still answers 1, and (6, 6) shows the inner ring of the edge, which the
    // picture had covered before.
    target->FillRect({0, 0, 40, 40}, kPaper);
    EXPECT_EQ(textures.DrawComboIcon(*target, row, cell, nullptr, 1), 1);
    EXPECT_EQ(at(5, 5), KtGetSysColor(kSysColorBtnShadow) & 0xFFFFFF);
    EXPECT_EQ(at(6, 6), KtGetSysColor(kSysColor3DDkShadow) & 0xFFFFFF);
    // Cells empty, turned over or at the ends of the coordinates paint
    // nothing and come back as they were.
    const tagRECT odd[] = {
        {0, 0, 0, 0},
        {20, 20, 10, 10},
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
        {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN},
        {INT32_MAX - 1, 0, INT32_MAX, 32},
    };
    target->FillRect({0, 0, 40, 40}, kPaper);
    // A copy is passed so that the rectangle can be compared with the original afterwards. From
    // INT32_MIN to INT32_MAX the width itself does not fit 32 bits, so plain subtraction would
    // overflow.
    for (const tagRECT& r : odd) {
        tagRECT c = r;
        EXPECT_EQ(textures.DrawComboIcon(*target, row, c, nullptr, 1), 1);
        EXPECT_EQ(c.left, r.left);
        EXPECT_EQ(c.bottom, r.bottom);
    }
    EXPECT_EQ(at(5, 5), kPaper);
    EXPECT_EQ(at(20, 20), kPaper);
}

} // namespace
