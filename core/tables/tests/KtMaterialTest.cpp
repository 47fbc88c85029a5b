// Materials and their records: the three kinds against hand-written golden
// records, the base answers, reading unknown kinds, texture items' pictures
// and who frees them, and the material table's row colours.
#include "core/tables/KtMaterial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "core/stream/KtLoad.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/tests/KtTblHexRecord.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// Materials are saved into memory with Record, read back with Read, and compared as whole byte
// vectors with golden records held in hex files. Because the golden files feed the reader as well
// as check the writer, a mistake made alike in both directions still shows. The fixture adds what
// texture items need: the table registry, one active drawing with its own image table, and a small
// bitmap on disk. The later tests use these to follow a picture's reference count and to recolour
// materials through table rows.
std::vector<uint8_t> Record(const KtMaterial& material)
{
    KtMemFile file;
    KtSaveContext context(nullptr, &file);
    material.Save_CAD3D(context);
    // Flushed before the bytes are taken, so that nothing the context may still hold is missing
    // from the result.
    context.Flush();
    return file.GetData();
}

// The caller owns the result, which is null for an unknown kind. The position is taken after the
// load, so it also tells how far the reader went when it answered null; when the load throws, it
// is not written.
std::unique_ptr<KtMaterial> Read(const std::vector<uint8_t>& bytes, uint64_t* position = nullptr)
{
    KtMemFile file(bytes);
    KtLoad load(nullptr, &file);
    std::unique_ptr<KtMaterial> material(KtMaterial::LoadCreateMaterial(load));
    if (position)
        *position = load.GetPosition();
    return material;
}

class KtMaterialTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_tables = KtTablesInitTables();
        m_drawing = std::make_unique<KtTblDrawing>();
        m_tables->CreateDrawingTables(*m_drawing);
        // No test hands a drawing to a material, yet the pictures are looked for in this drawing's
        // image table, so it has to be the active one.
        KtTblDrawing::SetActive(m_drawing.get());
        // The process id keeps test processes running side by side out of each other's folder.
        // Tests within one process share the name, so TearDown has to remove the folder.
        m_folder = std::filesystem::temp_directory_path() / ("kt2-material-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        m_picture = (m_folder / "a.bmp").string();
        WriteBmp(m_picture);
    }
    void TearDown() override
    {
        // Deactivated before it is destroyed, so the active pointer never refers to a dead
        // drawing. The drawing then goes before the registry that made its tables.
        KtTblDrawing::SetActive(nullptr);
        m_drawing.reset();
        m_tables.reset();
        std::filesystem::remove_all(m_folder);
        KtUtilTest::TearDown();
    }
    // The 2 x 1 bitmap of the fixtures behind a 14-byte file header.
    static void WriteBmp(const std::string& path)
    {
        const std::vector<uint8_t> dib = KtTblHexRecord("dib-2x1.hex");
        std::vector<uint8_t> file = {'B', 'M'};
        const uint32_t size = uint32_t(14 + dib.size());
        // The pixels start after the 14-byte file header and a 40-byte info header, at byte 54.
        const uint32_t offset = 14 + 40;
        // Bitmap headers hold numbers low byte first: the offset 54 is written as 54, 0, 0, 0.
        for (int k = 0; k < 4; ++k)
            file.push_back(uint8_t(size >> (8 * k)));
        file.insert(file.end(), {0, 0, 0, 0});
        for (int k = 0; k < 4; ++k)
            file.push_back(uint8_t(offset >> (8 * k)));
        file.insert(file.end(), dib.begin(), dib.end());
        // The stream is a temporary, so the file is closed at the end of this statement and
        // complete before a test opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
    }
    KtTbl_IMAGE& Images()
    {
        return *dynamic_cast<KtTbl_IMAGE*>(m_tables->GetTablePtr(kTblIdImage, m_drawing.get()));
    }

    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtTblDrawing> m_drawing;
    std::filesystem::path m_folder;
    std::string m_picture;
};

TEST_F(KtMaterialTest, ColourRecordIsTheHandWrittenOne)
{
    const KtMaterial_COLOR material(-5, 64, KtColor(0x102030), KtColor(0x0000FF));
    EXPECT_EQ(Record(material), KtTblHexRecord("material-color.hex"));
    auto read = Read(KtTblHexRecord("material-color.hex"));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->Type(), KtMaterial::kColor);
    auto* colour = dynamic_cast<KtMaterial_COLOR*>(read.get());
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->COLOR(), -5);
    // The negative colour -5 answers 1 here; the positive 5 in BaseAnswersAndShininess answers 0.
    EXPECT_EQ(colour->UsesPEN(), 1);
    EXPECT_EQ(colour->Shininess(), 64);
    EXPECT_EQ(static_cast<unsigned long>(colour->Specularity()), 0x102030ul);
    EXPECT_EQ(static_cast<unsigned long>(colour->Emissivity()), 0x0000FFul);
    // Saving what was read must give the same bytes again, which also covers fields without a
    // check of their own.
    EXPECT_EQ(Record(*read), KtTblHexRecord("material-color.hex"));
}

TEST_F(KtMaterialTest, FullRecordIsTheHandWrittenOne)
{
    const KtMaterial_Full material(KtColor(0x0000FF), KtColor(0x00FF00), KtColor(), KtColor(), 1.0f);
    EXPECT_EQ(Record(material), KtTblHexRecord("material-full.hex"));
    auto read = Read(KtTblHexRecord("material-full.hex"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Type(), KtMaterial::kFull);
    EXPECT_EQ(read->Ambient(), 0x0000FFu);
    EXPECT_EQ(read->Diffuse(), 0x00FF00u);
    // 1.0 is exact as a float and as a double, so plain equality holds.
    EXPECT_EQ(read->ShininessPercent(), 1.0);
}

TEST_F(KtMaterialTest, TextureRecordIsTheHandWrittenOne)
{
    KtTexture given("a.bmp");
    KtMaterial_Texture material(&given);
    KtGeInstance placement;
    placement.SetPosition(2.0, 3.0, 0.0);
    material.SetInstance(placement);
    EXPECT_EQ(Record(material), KtTblHexRecord("material-texture.hex"));
    auto read = Read(KtTblHexRecord("material-texture.hex"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Type(), KtMaterial::kTexture);
    auto* texture = dynamic_cast<KtMaterial_Texture*>(read.get());
    ASSERT_TRUE(texture && texture->GetTexture());
    EXPECT_EQ(texture->GetTexture()->FileName(), "a.bmp");
    EXPECT_EQ(texture->Instance().Position().y, 3.0);
    // With an item the answer is 0x008080; without one it is 0xFF00FF, as the next test checks.
    EXPECT_EQ(read->Ambient(), 0x008080u);
    EXPECT_EQ(Record(*read), KtTblHexRecord("material-texture.hex"));
}

TEST_F(KtMaterialTest, TextureWithoutItemWritesADefaultItem)
{
    const KtMaterial_Texture material;
    EXPECT_EQ(material.Ambient(), 0xFF00FFu);
    EXPECT_EQ(material.Diffuse(), 0xFF00FFu);
    EXPECT_EQ(Record(material), KtTblHexRecord("material-texture-empty.hex"));
    uint64_t position = 0;
    const std::vector<uint8_t> bytes = KtTblHexRecord("material-texture-empty.hex");
    auto read = Read(bytes, &position);
    ASSERT_TRUE(read);
    // The default item has to be read to its end as well, or whatever follows in a stream would be
    // read from the wrong place.
    EXPECT_EQ(position, bytes.size());
}

TEST_F(KtMaterialTest, BaseAnswersAndShininess)
{
    KtMaterial_COLOR colour(5, 0, KtColor(), KtColor());
    EXPECT_EQ(colour.UsesPEN(), 0);
    EXPECT_EQ(colour.Type(), 1);
    EXPECT_EQ(colour.Ambient(), 0xFFFFFFu);
    EXPECT_EQ(colour.Diffuse(), 0xFFFFFFu);
    // The colour kind refuses an ambient colour: the answer is 0 and the white from before stays.
    EXPECT_EQ(colour.SetAmbient(KtColor(0x0000FF)), 0);
    EXPECT_EQ(colour.Ambient(), 0xFFFFFFu);
    // 0.5 is kept as 64, a scale of 128 to the whole. On that scale 3.0 would be 384, which is
    // held at 255 below.
    EXPECT_EQ(colour.SetShininessPercent(0.5), 1);
    EXPECT_EQ(colour.Shininess(), 64);
    EXPECT_EQ(colour.ShininessPercent(), 0.5);
    // Beyond a byte, below zero and not a number stay within a byte.
    colour.SetShininessPercent(3.0);
    EXPECT_EQ(colour.Shininess(), 255);
    colour.SetShininessPercent(-1.0);
    EXPECT_EQ(colour.Shininess(), 0);
    colour.SetShininessPercent(std::numeric_limits<double>::quiet_NaN());
    // NaN fails every ordered comparison and has no defined conversion to an integer, so a plain
    // range check need not catch it.
    EXPECT_EQ(colour.Shininess(), 0);
    EXPECT_EQ(KtMaterial_Texture().Type(), 3);
    EXPECT_EQ(KtMaterial_Full().Type(), 2);
    std::unique_ptr<KtMaterial> copy(colour.Copy());
    EXPECT_EQ(Record(*copy), Record(colour));
}

TEST_F(KtMaterialTest, UnknownKindsAnswerNoneAfterTheKindWord)
{
    // The known kinds are 1 to 3. 0 and 4 lie just outside them; the other two have the top bit
    // set and would be negative if taken as signed.
    for (const uint32_t kind : {0u, 4u, 0x80000000u, 0xFFFFFFFFu}) {
        std::vector<uint8_t> bytes(4);
        std::memcpy(bytes.data(), &kind, 4);
        // Three bytes that must stay unread: the position has to be 4, not 7.
        bytes.insert(bytes.end(), {1, 2, 3});
        uint64_t position = 0;
        EXPECT_FALSE(Read(bytes, &position)) << kind;
        EXPECT_EQ(position, 4u) << kind;
    }
}

TEST_F(KtMaterialTest, APlacementThatIsNotANumberIsRefused)
{
    std::vector<uint8_t> bytes = KtTblHexRecord("material-texture.hex");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Byte 13 is where a double of the placement starts in this record. A change to the layout
    // before it has to move this offset too.
    std::memcpy(bytes.data() + 13, &nan, 8);
    EXPECT_THROW(Read(bytes), PfArchiveError);
}

TEST_F(KtMaterialTest, ACutRecordIsRefusedAtEveryByte)
{
    for (const char* name : {"material-color.hex", "material-full.hex", "material-texture.hex"}) {
        const std::vector<uint8_t> whole = KtTblHexRecord(name);
        // Cuts start at 4 so that the kind word is whole and the failure comes from the body of
        // the known kind. The full length is left out, since that record is valid.
        for (size_t cut = 4; cut < whole.size(); ++cut) {
            const std::vector<uint8_t> part(whole.begin(), whole.begin() + long(cut));
            EXPECT_THROW(Read(part), PfArchiveError) << name << " cut at " << cut;
        }
    }
}

TEST_F(KtMaterialTest, TextureMaterialTakesAndGivesBackThePicture)
{
    KtTexture given(m_picture.c_str());
    {
        KtMaterial_Texture material(&given);
        KtImage* image = Images().FindImage(m_picture.c_str());
        ASSERT_TRUE(image);
        // One reference only: the material holds it through an item of its own, and the given item
        // takes none.
        EXPECT_EQ(image->RefCount(), 1u);
        EXPECT_EQ(image->Width(), 2u);
        {
            // The inner scope ends the copy's life while the material lives on, so the count is
            // seen going from 1 to 2 and back. The image pointer is used only while the material
            // keeps the row alive.
            std::unique_ptr<KtMaterial> copy(material.Copy());
            auto* texture = dynamic_cast<KtMaterial_Texture*>(copy.get());
            ASSERT_TRUE(texture->GetTexture());
            EXPECT_NE(texture->GetTexture(), &given);
            EXPECT_EQ(image->RefCount(), 2u);
        }
        EXPECT_EQ(image->RefCount(), 1u);
    }
    // The last user gave the picture back: the row went with it; the item
    // handed in is still its giver's.
    EXPECT_FALSE(Images().FindImage(m_picture.c_str()));
    EXPECT_EQ(given.FileName(), m_picture);
    EXPECT_FALSE(given.Image());
}

TEST_F(KtMaterialTest, MaterialTableSetsOnlyFullMaterialsColours)
{
    auto* table = dynamic_cast<KtTbl_MTL*>(m_tables->GetTablePtr(kTblIdMaterial, m_drawing.get()));
    ASSERT_TRUE(table);
    const int full = table->AddRow(new KtRow("Full", nullptr, nullptr, 0, 0, new KtMaterial_Full()));
    const int colour = table->AddRow(new KtRow("Colour", nullptr, nullptr, 0, 0, new KtMaterial_COLOR()));
    const int bare = table->AddRow(new KtRow("Bare"));
    EXPECT_EQ(table->SetRowColor(full, 0x0000FF, 0x00FF00), 1);
    auto* fullMaterial = dynamic_cast<KtMaterial*>(table->GetRowObjectPtr(full));
    EXPECT_EQ(fullMaterial->Ambient(), 0x0000FFu);
    EXPECT_EQ(fullMaterial->Diffuse(), 0x00FF00u);
    // The answer is 1 although the colour material keeps its white: it tells that the row has a
    // material, not that a colour changed.
    EXPECT_EQ(table->SetRowColor(colour, 0x0000FF, 0x00FF00), 1);
    EXPECT_EQ(dynamic_cast<KtMaterial*>(table->GetRowObjectPtr(colour))->Ambient(), 0xFFFFFFu);
    EXPECT_EQ(table->SetRowColor(bare, 0, 0), 0);
    // The bare row was added last, so the next index has no row at all.
    EXPECT_EQ(table->SetRowColor(bare + 1, 0, 0), 0);
    EXPECT_EQ(table->RenderRow(full, nullptr, nullptr), 1);
    EXPECT_EQ(table->SelectRow(colour), 1);
    EXPECT_EQ(table->SelectRow(bare), 0);
    EXPECT_EQ(table->RenderRow(-1, nullptr, nullptr), 0);
}

} // namespace
