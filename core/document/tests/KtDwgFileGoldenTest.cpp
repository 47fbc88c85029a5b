// A drawing file written by hand from the layouts (data/make-rose-garden.py
// composes it; the program's writer never touched it): the reader takes it
// to the values it holds, and the program's save of the same drawing, made
// in code, is the same file.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/render/KtLight.h"
#include "core/render/KtView.h"
#include "core/tables/KtTblEntList.h"
#include "core/tables/KtRpt.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblScene.h"
#include "core/tables/KtVar.h"
#include "core/tables/KtTblPalette.h"
#include "core/util/CAD_Str.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/records/KtGeGuides.h"

namespace {

using Bytes = std::vector<uint8_t>;

const std::string kGolden = std::string(KT_DOCUMENT_TEST_DATA) + "/rose-garden.vdn";

Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t U32At(const Bytes& b, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, &b[at], 4);
    return v;
}

// The parts of a file: the bytes before the table records with the preview
// pixels left out (the renderer's, not the layout's), and the records by
// class in file order.
struct Parts {
    Bytes head;
    std::vector<std::pair<std::string, Bytes>> records;
};

Parts Split(const Bytes& file)
{
    Parts parts;
    size_t p = 6;
    for (int i = 0; i < 4; ++i)
        p += 1 + file.at(p);
    parts.head.assign(file.begin(), file.begin() + long(p));
    for (uint32_t kind = U32At(file, p); kind != 0; kind = U32At(file, p)) {
        const uint32_t length = U32At(file, p + 4);
        // Of the preview: its file header, the first five fields of its info
        // header (size, width, height, planes and bits, compression) and its
        // colour table.
        const size_t kept = kind == 2 ? 8 + 14 + 20 : 8 + length;
        parts.head.insert(parts.head.end(), file.begin() + long(p), file.begin() + long(p + kept));
        if (kind == 2 && length >= 14 + 40 + 64)
            parts.head.insert(parts.head.end(), file.begin() + long(p + 8 + 54), file.begin() + long(p + 8 + 54 + 64));
        p += 8 + length;
    }
    p += 4;
    for (uint32_t length = U32At(file, p); length != 0; length = U32At(file, p)) {
        const size_t n = file.at(p + 4);
        const std::string cls(file.begin() + long(p + 5), file.begin() + long(p + 5 + n));
        parts.records.emplace_back(cls, Bytes(file.begin() + long(p + 5 + n), file.begin() + long(p + 5 + n + length)));
        p += 5 + n + length;
    }
    EXPECT_EQ(p + 4, file.size()) << "the zero length ends the file";
    return parts;
}

// The items of a variables record by id: each item's bytes after its id.
std::map<int32_t, Bytes> Variables(const Bytes& body)
{
    std::map<int32_t, Bytes> items;
    size_t at = 0;
    for (;;) {
        int32_t id = 0;
        std::memcpy(&id, &body.at(at), 4);
        at += 4;
        if (id == 0)
            break;
        const uint32_t code = U32At(body, at);
        const KtVarEntry* entry = KtVar::Entry(id);
        const bool linked = entry && entry->IsLinked() && (code & 0xC0000);
        const bool numbered = linked && (entry->linked == kTblIdStyle || entry->linked == kTblIdHatchStyle);
        size_t n = 4;
        switch (code & 0xFF) {
        case 1: n += numbered ? 5u + body.at(at + 8) : linked ? 1u + body.at(at + 4) : 4; break;
        case 2: n += 4; break;
        case 3: n += 8; break;
        case 4: n += 1u + body.at(at + 4); break;
        case 5: n += 16; break;
        case 6: n += 48; break;
        case 7: n += 16; break;
        case 9: n += 8; break;
        }
        items[id] = Bytes(body.begin() + long(at), body.begin() + long(at + n));
        at += n;
    }
    return items;
}

// A saved file is the hand-written one: the same header and items, the same
// records in the same order, each the same bytes; of the variables, which
// the hand-written file names only a few of, each of those the same.
void ExpectTheGolden(const Bytes& saved, const Bytes& golden)
{
    const Parts ours = Split(saved);
    const Parts theirs = Split(golden);
    EXPECT_EQ(ours.head, theirs.head);
    ASSERT_EQ(ours.records.size(), theirs.records.size());
    for (size_t i = 0; i < ours.records.size(); ++i) {
        const auto& [cls, body] = theirs.records[i];
        ASSERT_EQ(ours.records[i].first, cls);
        if (cls != "Drawing Variables") {
            EXPECT_EQ(ours.records[i].second, body) << cls;
            continue;
        }
        const std::map<int32_t, Bytes> written = Variables(ours.records[i].second);
        for (const auto& [id, value] : Variables(body)) {
            ASSERT_EQ(written.count(id), 1u) << id;
            EXPECT_EQ(written.at(id), value) << id;
        }
    }
}

class KtDwgFileGoldenTest : public KtDwgFileFixture {
protected:
    // The drawing of the hand-written file, made in code.
    std::unique_ptr<KtDwg> RoseGarden()
    {
        auto dwg = NewDrawing();
        // The hand-written file holds the classic palette; a new drawing
        // without Default.PAL has the AutoCAD one.
        EXPECT_EQ(static_cast<KtTbl_PALETTE*>(dwg->GetPalettePtr())->LoadHalvern4Palette(), 1);
        auto* layers = static_cast<KtTbl_LAYER*>(dwg->GetLayerPtr());
        const int beds = layers->AddLAY("Beds", "Roses and herbs", KtLayer::kEditable, 3, 1, 0, 2);
        KtField species;
        species.type[0] = 1;
        species.type[1] = 40;
        static_cast<KtTbl_FIELD*>(dwg->GetFieldPtr())->AddFLD("Species", &species);
        const KtGeBox2d front(0, 0, 40, 30);
        auto* scenes = static_cast<KtTbl_SCENE*>(dwg->GetScenePtr());
        scenes->AddScene("Front bed", std::make_unique<KtScene>(1, &front, nullptr));
        KtDbList* main = dwg->GetListMain();
        main->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(40, 30, 0)));
        auto* circle = new KtDbCircle(KtGePoint3d(30, 10, 0), 4);
        circle->SetLayer(beds);
        main->Add(circle);
        dwg->Guides()->AddLine(AcGePoint3d(0, 5, 0), AcGeVector3d(1, 0, 0));
        dwg->SetProjectTitle("Rose garden");
        return dwg;
    }
};

TEST_F(KtDwgFileGoldenTest, TheHandWrittenRoseGardenReadsToItsValues)
{
    const Bytes golden = ReadFile(kGolden);
    ASSERT_EQ(golden.size(), 27458u) << kGolden;
    auto dwg = NewDrawing();
    m_out.Clear();
    ASSERT_TRUE(Load(*dwg, golden));
    EXPECT_TRUE(m_out.boxes.empty());
    EXPECT_FALSE(dwg->ReadIncomplete());

    auto* layers = static_cast<KtTbl_LAYER*>(dwg->GetLayerPtr());
    ASSERT_EQ(layers->GetCount(), 2);
    int beds = Hv::kidNotInTable;
    ASSERT_TRUE(layers->Search(kStrCmpCase, "Beds", &beds));
    KtLayer bed;
    ASSERT_TRUE(layers->GetLayer(beds, bed));
    EXPECT_STREQ(bed.description, "Roses and herbs");
    EXPECT_EQ(bed.state, 0u);
    EXPECT_EQ(bed.colour, 3);
    EXPECT_EQ(bed.width, 1);
    EXPECT_EQ(bed.order, 2);
    EXPECT_EQ(dwg->EntityHost()->LayerName(dwg->CurrentLayer()), "1");

    int species = Hv::kidNotInTable;
    ASSERT_TRUE(dwg->GetFieldPtr()->Search(kStrCmpCase, "Species", &species));
    const KtField field = dwg->EntityHost()->FieldDefinition(species);
    EXPECT_EQ(field.type[0], 1);
    EXPECT_EQ(field.type[1], 40);

    KtGeBox2d rect;
    ASSERT_EQ(static_cast<KtTbl_SCENE*>(dwg->GetScenePtr())->GetRowRect(0, rect), 1);
    EXPECT_EQ(rect.Max().x, 40.0);
    EXPECT_EQ(rect.Max().y, 30.0);

    ASSERT_EQ(dwg->GetListMain()->GetCount(), 2u);
    auto it = dwg->GetListMain()->Entities().begin();
    auto* line = dynamic_cast<KtDbLine*>(*it);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->startPoint(), KtGePoint3d(0, 0, 0));
    EXPECT_EQ(line->endPoint(), KtGePoint3d(40, 30, 0));
    EXPECT_EQ(line->GetUID(), 1u);
    auto* circle = dynamic_cast<KtDbCircle*>(*std::next(it));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->center(), KtGePoint3d(30, 10, 0));
    EXPECT_EQ(circle->radius(), 4.0);
    EXPECT_EQ(dwg->EntityHost()->LayerName(circle->Layer()), "Beds");

    KtTbl_LIGHT* lights = dwg->GetLightPtr();
    ASSERT_EQ(lights->GetCount(), 8);
    EXPECT_EQ(lights->GetLight(0)->GetColor(), 0x646464u);
    EXPECT_EQ(lights->GetLight(1)->GetColor(), 0x4B4B4Bu);
    EXPECT_EQ(dwg->Guides()->LineCount(), 1);
    EXPECT_EQ(dwg->Guides()->CircleCount(), 0);

    EXPECT_EQ(dwg->ProjectTitle(), "Rose garden");
    const KtVar& var = dwg->Variables();
    EXPECT_EQ(var.PenStyle, 0);
    EXPECT_EQ(var.HatchStyle, 1);
    EXPECT_EQ(var.FillColor, 1);
    EXPECT_EQ(var.SheetPages.x, 1);
    EXPECT_EQ(var.DrawingSheet.Max().x, 17.0);
    EXPECT_EQ(dwg->GetTablePtr(kTblIdReport)->GetCount(), 0);
}

TEST_F(KtDwgFileGoldenTest, TheSaveOfTheSameDrawingIsTheHandWrittenFile)
{
    const Bytes golden = ReadFile(kGolden);
    ASSERT_FALSE(golden.empty()) << kGolden;
    auto dwg = RoseGarden();
    ExpectTheGolden(Save(*dwg), golden);
    // And the drawing read from the file saves to it too.
    auto again = NewDrawing();
    ASSERT_TRUE(Load(*again, golden));
    ExpectTheGolden(Save(*again), golden);
}

} // namespace
