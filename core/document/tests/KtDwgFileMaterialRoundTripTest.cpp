// A drawing whose image table holds a picture stored inside it, with circles
// carrying a colour, a full and a texture material (the texture on that
// picture): saved, the picture file deleted, reopened. The picture's pixels
// come back from the drawing, the materials are equal, and their records and
// the image table's block equal the records written by hand from the layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbList.h"
#include "core/tables/KtMaterial.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTblImage.h"
#include "core/tables/tests/KtTblHexRecord.h"

namespace {

std::vector<uint8_t> RecordOf(const KtGeMaterial& material)
{
    KtMemFile file;
    KtSaveContext context(nullptr, &file);
    material.Save_CAD3D(context);
    context.Flush();
    return file.GetData();
}

class KtDwgMaterialFile : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        m_before = std::filesystem::current_path();
        m_folder = std::filesystem::temp_directory_path() / ("kt2-dwg-material-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        // The texture names its picture as the golden records do: "a.bmp"
        // beside the drawing, which is the working folder here.
        std::filesystem::current_path(m_folder);
        const std::vector<uint8_t> dib = KtTblHexRecord("dib-2x1.hex");
        std::vector<uint8_t> bmp = {'B', 'M'};
        const uint32_t size = uint32_t(14 + dib.size()), offset = 54;
        for (int k = 0; k < 4; ++k)
            bmp.push_back(uint8_t(size >> (8 * k)));
        bmp.insert(bmp.end(), {0, 0, 0, 0});
        for (int k = 0; k < 4; ++k)
            bmp.push_back(uint8_t(offset >> (8 * k)));
        bmp.insert(bmp.end(), dib.begin(), dib.end());
        std::ofstream("a.bmp", std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()), bmp.size());
    }
    void TearDown() override
    {
        KtTblDrawing::SetActive(nullptr);
        std::filesystem::current_path(m_before);
        std::filesystem::remove_all(m_folder);
        KtDwgFileFixture::TearDown();
    }
    static KtTbl_IMAGE& Images(KtDwg& dwg)
    {
        return *dynamic_cast<KtTbl_IMAGE*>(dwg.GetTablePtr(kTblIdImage));
    }
    static void AddCircle(KtDwg& dwg, double x, const KtGeMaterial& material)
    {
        auto* circle = new KtDbCircle(KtGePoint3d(x, 0.0, 0.0), 1.0);
        circle->SetMaterial(&material);
        ASSERT_GE(circle->AddToDwg(dwg.EntityHost(), nullptr, 0), 0);
    }

    std::filesystem::path m_before;
    std::filesystem::path m_folder;
};

TEST_F(KtDwgMaterialFile, PictureAndMaterialsComeBackFromTheDrawing)
{
    Bytes file;
    {
        auto dwg = NewDrawing();
        KtTblDrawing::SetActive(dwg.get());
        KtTexture item("a.bmp");
        const KtMaterial_Texture texture(&item);
        ASSERT_TRUE(item.Image());
        EXPECT_EQ(KtImageLib::SetImageEmbedded("a.bmp", dwg.get(), 1), 1);
        AddCircle(*dwg, 0.0, KtMaterial_COLOR(-5, 64, KtColor(0x102030), KtColor(0x0000FF)));
        AddCircle(*dwg, 3.0, KtMaterial_Full(KtColor(0x0000FF), KtColor(0x00FF00), KtColor(), KtColor(), 1.0f));
        KtMaterial_Texture placed(texture);
        KtGeInstance placement;
        placement.SetPosition(2.0, 3.0, 0.0);
        placed.SetInstance(placement);
        AddCircle(*dwg, 6.0, placed);
        file = Save(*dwg);
        KtTblDrawing::SetActive(nullptr);
    }
    std::filesystem::remove(m_folder / "a.bmp");

    auto again = NewDrawing();
    KtTblDrawing::SetActive(again.get());
    ASSERT_TRUE(Load(*again, file));
    std::vector<KtDbEntity*> circles;
    for (KtDbEntity* e : again->GetListMain()->Entities())
        circles.push_back(e);
    ASSERT_EQ(circles.size(), 3u);
    const char* golden[] = {"material-color.hex", "material-full.hex", "material-texture.hex"};
    for (size_t k = 0; k < circles.size(); ++k) {
        const KtGeMaterial* material = circles[k]->GetMaterialPtr();
        ASSERT_TRUE(material) << k;
        EXPECT_EQ(RecordOf(*material), KtTblHexRecord(golden[k])) << golden[k];
    }
    auto* texture = dynamic_cast<const KtMaterial_Texture*>(circles[2]->GetMaterialPtr());
    ASSERT_TRUE(texture && texture->GetTexture());
    KtImage* image = texture->GetTexture()->Image();
    ASSERT_TRUE(image) << "the texture took its picture from the drawing's image table";
    EXPECT_EQ(image->Dib(), KtTblHexRecord("dib-2x1.hex"));
    EXPECT_EQ(image->Width(), 2u);
    EXPECT_EQ(image->Height(), 1u);
    EXPECT_EQ(Images(*again).FindImage("a.bmp"), image);

    KtMemFile block;
    KtSaveContext context(nullptr, &block);
    Images(*again).Save_CAD3D(context);
    context.Flush();
    EXPECT_EQ(block.GetData(), KtTblHexRecord("image-block-saved.hex"));
    // Saved again, the drawing still carries the pixels though the file is gone.
    EXPECT_EQ(Save(*again), file);

    // The textured circle deleted, its picture's last user is gone; the
    // deletion undone, the circle's texture finds the picture again and the
    // drawing still saves it.
    again->UndoOpen("Delete");
    circles[2]->Delete(0);
    EXPECT_EQ(again->Undo(), 1);
    const KtMaterial_Texture* back = nullptr;
    for (KtDbEntity* e : again->GetListMain()->Entities())
        if (auto* m = dynamic_cast<const KtMaterial_Texture*>(e->GetMaterialPtr()))
            back = m;
    ASSERT_TRUE(back && back->GetTexture());
    ASSERT_TRUE(back->GetTexture()->Image());
    EXPECT_EQ(back->GetTexture()->Image()->Dib(), KtTblHexRecord("dib-2x1.hex"));
    KtMemFile after;
    KtSaveContext afterContext(nullptr, &after);
    Images(*again).Save_CAD3D(afterContext);
    afterContext.Flush();
    EXPECT_EQ(after.GetData(), KtTblHexRecord("image-block-saved.hex"));
}

} // namespace

// The colour material the entities ask their drawing for: the colour row as
// given, the flags word's low byte as the shininess (the material takes one
// byte), the two RGB values as specular and emissive colours.
TEST_F(KtDwgMaterialFile, AColourMaterialTakesItsShininessFromTheFlagsLowByte)
{
    auto dwg = NewDrawing();
    struct Case {
        uint32_t flags;
        unsigned char shininess;
    };
    for (const Case& c : {Case{0, 0}, Case{64, 64}, Case{0x1C0, 0xC0}, Case{0xFFFFFF80u, 0x80}}) {
        std::unique_ptr<KtGeMaterial> made(dwg->EntityHost()->CreateColorMaterial(-3, c.flags, 0x0000FF, 0xFF0000));
        auto* material = dynamic_cast<KtMaterial_COLOR*>(made.get());
        ASSERT_NE(material, nullptr) << c.flags;
        EXPECT_EQ(material->COLOR(), -3);
        EXPECT_EQ(material->Shininess(), c.shininess) << c.flags;
        EXPECT_EQ(static_cast<unsigned long>(material->Specularity()), 0x0000FFul);
        EXPECT_EQ(static_cast<unsigned long>(material->Emissivity()), 0xFF0000ul);
    }
}
