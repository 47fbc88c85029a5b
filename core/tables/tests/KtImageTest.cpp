// Images of a drawing: the shared image per file name and its references,
// the embedded count, the image record and the image table block against
// hand-written records, damaged embedded sizes and headers, and texture items
// that find their picture only once the image table is read.
#include "core/tables/KtTblImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/stream/KtLoad.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtMaterial.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/tests/KtTblHexRecord.h"
#include "platform/PfArchive.h"
#include "platform/PfImage.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

class KtImageTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_tables = KtTablesInitTables();
        m_drawing = std::make_unique<KtTblDrawing>();
        m_other = std::make_unique<KtTblDrawing>();
        m_tables->CreateDrawingTables(*m_drawing);
        m_tables->CreateDrawingTables(*m_other);
        KtTblDrawing::SetActive(m_drawing.get());
        m_folder = std::filesystem::temp_directory_path() / ("kt2-image-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        m_picture = (m_folder / "Brick.bmp").string();
        WriteBmp(m_picture);
    }
    void TearDown() override
    {
        KtTblDrawing::SetActive(nullptr);
        m_drawing.reset();
        m_other.reset();
        m_tables.reset();
        std::filesystem::remove_all(m_folder);
        KtUtilTest::TearDown();
    }
    static void WriteBmp(const std::string& path)
    {
        const std::vector<uint8_t> dib = KtTblHexRecord("dib-2x1.hex");
        std::vector<uint8_t> file = {'B', 'M'};
        const uint32_t size = uint32_t(14 + dib.size());
        const uint32_t offset = 14 + 40;
        for (int k = 0; k < 4; ++k)
            file.push_back(uint8_t(size >> (8 * k)));
        file.insert(file.end(), {0, 0, 0, 0});
        for (int k = 0; k < 4; ++k)
            file.push_back(uint8_t(offset >> (8 * k)));
        file.insert(file.end(), dib.begin(), dib.end());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
    }
    KtTbl_IMAGE& Images(KtTblDrawing* dwg = nullptr)
    {
        return *dynamic_cast<KtTbl_IMAGE*>(m_tables->GetTablePtr(kTblIdImage, dwg ? dwg : m_drawing.get()));
    }
    std::vector<uint8_t> Block()
    {
        KtMemFile file;
        KtSaveContext context(nullptr, &file);
        Images().Save_CAD3D(context);
        context.Flush();
        return file.GetData();
    }
    void ReadBlock(const std::vector<uint8_t>& bytes, uint64_t* position = nullptr, KtTblDrawing* dwg = nullptr)
    {
        KtMemFile file(bytes);
        KtLoad load(nullptr, &file);
        Images(dwg).Load_CAD3D(load);
        if (position)
            *position = load.GetPosition();
    }
    static std::unique_ptr<KtImage> ReadRecord(const std::vector<uint8_t>& bytes, uint64_t* position = nullptr)
    {
        KtMemFile file(bytes);
        KtLoad load(nullptr, &file, KtLoad::kLoadSkipPictures);
        auto image = std::make_unique<KtImage>();
        image->Load_CAD3D(load);
        if (position)
            *position = load.GetPosition();
        return image;
    }

    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtTblDrawing> m_drawing;
    std::unique_ptr<KtTblDrawing> m_other;
    std::filesystem::path m_folder;
    std::string m_picture;
};

TEST_F(KtImageTest, OneImagePerFileFoundWithoutCase)
{
    KtImage* first = KtImageLib::LoadImageA(m_picture, m_drawing.get(), 0);
    ASSERT_TRUE(first);
    std::string upper = m_picture;
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    KtImage* second = Images().LoadImageA(upper.c_str(), 0);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->RefCount(), 2u);
    EXPECT_EQ(first->Width(), 2u);
    EXPECT_EQ(first->Height(), 1u);
    EXPECT_EQ(first->ActualWidth(), 2.0);
    EXPECT_EQ(first->Dib(), KtTblHexRecord("dib-2x1.hex"));
    // Another drawing holds its own image and pixels.
    KtImage* other = KtImageLib::LoadImageA(m_picture, m_other.get(), 0);
    ASSERT_TRUE(other);
    EXPECT_NE(other, first);
    EXPECT_NE(other->Dib().data(), first->Dib().data());
    EXPECT_EQ(KtImageLib::ReleaseImage(m_picture.c_str(), m_drawing.get(), 0), 1);
    EXPECT_EQ(Images().FindImage(m_picture.c_str()), first);
    EXPECT_EQ(KtImageLib::ReleaseImage(upper.c_str(), m_drawing.get(), 0), 1);
    EXPECT_FALSE(Images().FindImage(m_picture.c_str()));
    EXPECT_EQ(Images().GetCount(), 0);
}

TEST_F(KtImageTest, MissingFilesNamesAndDrawingsAnswerNone)
{
    EXPECT_FALSE(KtImageLib::LoadImageA((m_folder / "none.bmp").string(), m_drawing.get(), 0));
    EXPECT_EQ(Images().GetCount(), 0);
    EXPECT_FALSE(KtImageLib::LoadImageA("", m_drawing.get(), 0));
    EXPECT_FALSE(KtImageLib::LoadImageA(m_picture, nullptr, 0));
    EXPECT_EQ(KtImageLib::ReleaseImage("nothing", m_drawing.get(), 0), 1);
    EXPECT_EQ(KtImageLib::SetImageEmbedded("nothing", nullptr, 1), 0);
    EXPECT_EQ(KtImageLib::SetImageEmbedded("nothing", m_drawing.get(), 1), 1);
}

TEST_F(KtImageTest, EmbeddedCountDecidesWhetherPixelsAreWritten)
{
    KtImage* image = KtImageLib::LoadImageA(m_picture, m_drawing.get(), 0);
    ASSERT_TRUE(image);
    const char* name = m_picture.c_str();
    KtImageLib::SetImageEmbedded(name, m_drawing.get(), 1);
    KtImageLib::SetImageEmbedded(name, m_drawing.get(), 1);
    KtImageLib::SetImageEmbedded(name, m_drawing.get(), 0);
    EXPECT_EQ(image->EmbeddedRefCount(), 1u);
    std::vector<uint8_t> block = Block();
    // count, name, embedded 1, size 48 and the pixels.
    ASSERT_EQ(block.size(), 4 + 1 + m_picture.size() + 1 + 4 + 48);
    EXPECT_EQ(block[4 + 1 + m_picture.size()], 1);
    KtImageLib::SetImageEmbedded(name, m_drawing.get(), 0);
    KtImageLib::SetImageEmbedded(name, m_drawing.get(), 0);
    EXPECT_EQ(image->EmbeddedRefCount(), 0u);
    block = Block();
    ASSERT_EQ(block.size(), 4 + 1 + m_picture.size() + 1);
    EXPECT_EQ(block.back(), 0);
}

TEST_F(KtImageTest, RecordOfAnEmbeddedImageIsTheHandWrittenOne)
{
    KtImage image("a.bmp");
    image.SetDib(KtTblHexRecord("dib-2x1.hex"));
    image.SetEmbedded(1);
    KtMemFile file;
    KtSaveContext context(nullptr, &file);
    image.Save_CAD3D(context);
    context.Flush();
    EXPECT_EQ(file.GetData(), KtTblHexRecord("image-embedded.hex"));
    auto read = ReadRecord(KtTblHexRecord("image-embedded.hex"));
    EXPECT_EQ(read->FileName(), "a.bmp");
    EXPECT_EQ(read->IsEmbedded(), 1);
    EXPECT_EQ(read->Width(), 2u);
    EXPECT_EQ(read->Height(), 1u);
    EXPECT_EQ(read->Dib(), KtTblHexRecord("dib-2x1.hex"));
}

TEST_F(KtImageTest, EmbeddedWithSizeZeroReadsWithoutPixels)
{
    const std::vector<uint8_t> bytes = {1, 'x', 1, 0, 0, 0, 0};
    uint64_t position = 0;
    auto read = ReadRecord(bytes, &position);
    EXPECT_FALSE(read->HasPixels());
    EXPECT_EQ(position, bytes.size());
}

TEST_F(KtImageTest, EmbeddedSizesAndHeadersThatDisagreeKeepNoPixels)
{
    const std::vector<uint8_t> good = KtTblHexRecord("image-embedded.hex");
    const size_t sizeAt = 6 + 1, dibAt = sizeAt + 4;
    struct Case {
        const char* what;
        size_t offset;
        int32_t value;
    };
    const Case kept[] = {
        {"width 0", dibAt + 4, 0},
        {"width -1", dibAt + 4, -1},
        {"width -2^31", dibAt + 4, INT32_MIN},
        {"width 2^31 - 1", dibAt + 4, INT32_MAX},
        {"height 0", dibAt + 8, 0},
        {"height -2^31", dibAt + 8, INT32_MIN},
        {"height 2", dibAt + 8, 2},
        {"header size 0", dibAt, 0},
        {"header size 2^31", dibAt, INT32_MIN},
        {"bits 0", dibAt + 14, 0},
        {"compression 1", dibAt + 16, 1},
        {"colours used 65535", dibAt + 32, 65535},
    };
    for (const Case& c : kept) {
        std::vector<uint8_t> bytes = good;
        if (c.offset == dibAt + 14)
            std::memset(bytes.data() + c.offset, 0, 2);
        else
            std::memcpy(bytes.data() + c.offset, &c.value, 4);
        uint64_t position = 0;
        auto read = ReadRecord(bytes, &position);
        EXPECT_FALSE(read->HasPixels()) << c.what;
        EXPECT_EQ(position, bytes.size()) << c.what; // the block was passed over whole
    }
    // Sizes past the end of the stream, or below the header, are refused.
    for (const uint32_t size : {0xFFFFFFFFu, 49u}) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(bytes.data() + sizeAt, &size, 4);
        EXPECT_THROW(ReadRecord(bytes), PfArchiveError) << size;
    }
    for (const uint32_t size : {2u, 11u}) {
        std::vector<uint8_t> bytes(good.begin(), good.begin() + long(sizeAt));
        for (int k = 0; k < 4; ++k)
            bytes.push_back(uint8_t(size >> (8 * k)));
        bytes.insert(bytes.end(), size, 0x28);
        uint64_t position = 0;
        auto read = ReadRecord(bytes, &position);
        EXPECT_FALSE(read->HasPixels()) << size;
        EXPECT_EQ(position, bytes.size());
    }
    // A sound picture behind the old 12-byte header (16-bit width 2 and
    // height 1): the words at offsets 4 and 8 read 0x00010002 and 0x00180001,
    // not its size, so it is not kept as a 65538-pixel-wide picture.
    const std::vector<uint8_t> core = {
        1, 'c', 1, 20, 0, 0, 0,             // name "c", embedded, size 20
        12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 24, 0, // header 12, width 2, height 1, planes 1, 24 bits
        0xFF, 0, 0, 0, 0, 0xFF, 0, 0,       // blue, red, padding
    };
    uint64_t position = 0;
    auto read = ReadRecord(core, &position);
    EXPECT_FALSE(read->HasPixels());
    EXPECT_EQ(read->Width(), 0u);
    EXPECT_EQ(position, core.size());
    PfImage decoded; // the picture itself is sound
    ASSERT_EQ(decoded.LoadBmp(core.data() + 7, core.size() - 7), PfBmpStatus::Ok);
    EXPECT_EQ(decoded.Width(), 2);
}

TEST_F(KtImageTest, LongAndUndecodableNamesAreReadWhole)
{
    // A name of 10,000 characters (length 0xFF, then 16 bits) and one that
    // is not UTF-8, each linked.
    std::vector<uint8_t> bytes = {0xFF, 0x10, 0x27};
    bytes.insert(bytes.end(), 10000, 'n');
    bytes.push_back(0);
    uint64_t position = 0;
    auto read = ReadRecord(bytes, &position);
    EXPECT_EQ(read->FileName().size(), 10000u);
    EXPECT_EQ(position, bytes.size());
    const std::vector<uint8_t> odd = {3, 0xC3, 0x28, 0xFF, 0};
    read = ReadRecord(odd, &position);
    EXPECT_FALSE(read->FileName().empty());
    EXPECT_EQ(position, odd.size());
    EXPECT_FALSE(read->HasPixels());
}

TEST_F(KtImageTest, BlockIsReadIntoRowsAndWrittenBack)
{
    EXPECT_TRUE(Block().empty()); // no rows, no record
    const std::vector<uint8_t> bytes = KtTblHexRecord("image-block.hex");
    uint64_t position = 0;
    ReadBlock(bytes, &position);
    EXPECT_EQ(position, bytes.size());
    ASSERT_EQ(Images().GetCount(), 1);
    KtImage* image = Images().FindImage("A.BMP");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Dib(), KtTblHexRecord("dib-2x1.hex"));
    EXPECT_EQ(image->EmbeddedRefCount(), 1u);
    EXPECT_FALSE(Images().FindImage("b.bmp"));
    EXPECT_EQ(Block(), KtTblHexRecord("image-block-saved.hex"));
}

TEST_F(KtImageTest, BlockCutAtEveryByteIsRefused)
{
    const std::vector<uint8_t> whole = KtTblHexRecord("image-block.hex");
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        const std::vector<uint8_t> part(whole.begin(), whole.begin() + long(cut));
        EXPECT_THROW(ReadBlock(part), PfArchiveError) << cut;
    }
    std::vector<uint8_t> huge = {0, 0, 0, 0x80};
    EXPECT_THROW(ReadBlock(huge), PfArchiveError);
}

TEST_F(KtImageTest, TextureReadBeforeTheImageTableTakesItsPictureAfter)
{
    // A texture material of an entity is read before the drawing's image
    // table: its file is gone, so the picture comes from the block.
    KtTexture item("a.bmp");
    KtMaterial_Texture written(&item);
    KtMemFile file;
    KtSaveContext context(nullptr, &file);
    written.Save_CAD3D(context);
    context.Flush();
    KtMemFile in(file.GetData());
    KtLoad load(nullptr, &in);
    std::unique_ptr<KtMaterial> read(KtMaterial::LoadCreateMaterial(load));
    auto* texture = dynamic_cast<KtMaterial_Texture*>(read.get());
    ASSERT_TRUE(texture && texture->GetTexture());
    EXPECT_FALSE(texture->GetTexture()->Image());
    ReadBlock(KtTblHexRecord("image-block.hex"));
    ASSERT_TRUE(texture->GetTexture()->Image());
    EXPECT_EQ(texture->GetTexture()->Image()->Dib(), KtTblHexRecord("dib-2x1.hex"));
    // The drawing's own reference and the texture's.
    EXPECT_EQ(Images().FindImage("a.bmp")->RefCount(), 2u);
    read.reset();
    // The last user gone (an entity deleted), the drawing still carries the
    // picture: read again (the deletion undone) the texture finds it, and
    // the drawing writes it back.
    ASSERT_TRUE(Images().FindImage("a.bmp"));
    EXPECT_EQ(Images().FindImage("a.bmp")->Dib(), KtTblHexRecord("dib-2x1.hex"));
    KtMemFile again(file.GetData());
    KtLoad reload(nullptr, &again);
    read.reset(KtMaterial::LoadCreateMaterial(reload));
    texture = dynamic_cast<KtMaterial_Texture*>(read.get());
    ASSERT_TRUE(texture && texture->GetTexture());
    ASSERT_TRUE(texture->GetTexture()->Image());
    EXPECT_EQ(texture->GetTexture()->Image()->Dib(), KtTblHexRecord("dib-2x1.hex"));
    read.reset();
    EXPECT_EQ(Block(), KtTblHexRecord("image-block-saved.hex"));
}

TEST_F(KtImageTest, AWaitingTextureTakesOnlyThePictureOfTheDrawingItWasReadFor)
{
    // Read for the first drawing, whose file holds no picture of that name.
    KtTexture item("a.bmp");
    KtMaterial_Texture written(&item);
    KtMemFile file;
    KtSaveContext context(nullptr, &file);
    written.Save_CAD3D(context);
    context.Flush();
    KtMemFile in(file.GetData());
    KtLoad load(nullptr, &in);
    std::unique_ptr<KtMaterial> read(KtMaterial::LoadCreateMaterial(load));
    auto* texture = dynamic_cast<KtMaterial_Texture*>(read.get());
    ASSERT_TRUE(texture && texture->GetTexture());
    EXPECT_FALSE(texture->GetTexture()->Image());
    // Another drawing opened after it carries "a.bmp": not this texture's.
    KtTblDrawing::SetActive(m_other.get());
    ReadBlock(KtTblHexRecord("image-block.hex"), nullptr, m_other.get());
    EXPECT_FALSE(texture->GetTexture()->Image());
    EXPECT_EQ(Images(m_other.get()).FindImage("a.bmp")->RefCount(), 1u); // the drawing's own
    // Its own drawing's image table gives it.
    KtTblDrawing::SetActive(m_drawing.get());
    ReadBlock(KtTblHexRecord("image-block.hex"));
    ASSERT_TRUE(texture->GetTexture()->Image());
    EXPECT_EQ(texture->GetTexture()->Image(), Images().FindImage("a.bmp"));
}

TEST_F(KtImageTest, ATexturesImageIsNoneOnceItsDrawingIsGone)
{
    KtTexture item(m_picture.c_str());
    ASSERT_TRUE(item.TakePicture(m_other.get()));
    EXPECT_EQ(item.Image(), Images(m_other.get()).FindImage(m_picture.c_str()));
    m_other.reset(); // its tables and images with it
    EXPECT_FALSE(item.Image());
    item.GivePicture(); // nothing left to give back
    EXPECT_FALSE(item.Image());
}

TEST_F(KtImageTest, ALinkedPictureInTheBlockIsNotReadFromItsFile)
{
    // The record names a picture that is on disk: the block still adds no
    // row for it, so it is not made into a stored picture at the next save.
    const std::vector<uint8_t> bytes = KtTestBytes().u32(1).str(m_picture).u8(0).data; // count 1, linked
    uint64_t position = 0;
    ReadBlock(bytes, &position);
    EXPECT_EQ(position, bytes.size());
    EXPECT_EQ(Images().GetCount(), 0);
    EXPECT_TRUE(Block().empty());
}

} // namespace
