// The records of the marker, the symbol definition and its insert, and the
// embedded object against hand-written fixtures, byte for byte, and read
// back from them to the same values.
#include <gtest/gtest.h>

#include "core/entities/KtDbContainer.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/tests/KtSymbolTestAids.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "platform/PfFile.h"
#include "tests/support/platform/PfHexFixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class KtSymbolFixtures : public ::testing::Test {
protected:
    Bytes Write(KtDbEntity& e)
    {
        PfMemFile file;
        KtSaveContext ctx(&dwg, &file);
        e.WriteEntity(ctx);
        ctx.Flush();
        return file.GetData();
    }
    std::unique_ptr<KtDbEntity> Read(const Bytes& bytes)
    {
        PfMemFile file(bytes);
        KtLoad load(&reader, &file);
        std::unique_ptr<KtDbEntity> e = KtDbEntity::ReadEntity(load);
        EXPECT_EQ(load.BytesLeft(), 0u) << "the record is read to its end";
        return e;
    }
    KtSymbolDrawing dwg;
    KtSymbolDrawing reader;
};

TEST_F(KtSymbolFixtures, AFlatMarker)
{
    auto* m = new KtDbMarker;
    m->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
    KtGeMarker r;
    r.SetPosition(1.5, -2, 0);
    r.SetScaleFactors(2, 3, 1);
    r.m_type = 3;
    m->SetMKR(r);
    m->SetUID(9);
    const Bytes fixture = PfReadHexFixture("data/marker-2d.hex");
    EXPECT_EQ(Write(*m), fixture);
    std::unique_ptr<KtDbEntity> back = Read(fixture);
    auto* marker = dynamic_cast<KtDbMarker*>(back.get());
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->position(), KtGePoint3d(1.5, -2, 0));
    EXPECT_EQ(marker->size().width, 2.0);
    EXPECT_EQ(marker->size().height, 3.0);
    EXPECT_EQ(marker->MarkerType(), 3);
    EXPECT_EQ(marker->GetUID(), 9u);
}

TEST_F(KtSymbolFixtures, AFlatInsert)
{
    dwg.Define("Oak")->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)), true);
    KtDbInsert* i = dwg.Place("Oak", 1.5, -2);
    i->setScaleFactors(AcGeScale3d(2, 3, 1));
    i->setRotation(KtGeAngle(0.25));
    i->SetUID(77);
    const Bytes fixture = PfReadHexFixture("data/insert-2d.hex");
    EXPECT_EQ(Write(*i), fixture);
    reader.Define("OAK")->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 1, 0)),
                                                       true);
    std::unique_ptr<KtDbEntity> back = Read(fixture);
    auto* insert = dynamic_cast<KtDbInsert*>(back.get());
    ASSERT_NE(insert, nullptr);
    EXPECT_EQ(insert->GetDefinition(), reader.rows[0].symbol.get()) << "bound by name in any letter case";
    EXPECT_EQ(insert->position(), KtGePoint3d(1.5, -2, 0));
    EXPECT_EQ(insert->scaleFactors().sy, 3.0);
    EXPECT_EQ(double(insert->rotation()), 0.25);
}

TEST_F(KtSymbolFixtures, AnEmptyDefinition)
{
    KtDbSymbol s;
    s.SetUID(5);
    s.SetName("Oak");
    s.SetDescription("Quercus robur");
    s.SetType("Tree");
    s.SetFlag(0x12345678);
    const Bytes fixture = PfReadHexFixture("data/symbol-empty.hex");
    EXPECT_EQ(Write(s), fixture);
    std::unique_ptr<KtDbEntity> back = Read(fixture);
    auto* symbol = dynamic_cast<KtDbSymbol*>(back.get());
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->Name(), "Oak");
    EXPECT_EQ(symbol->SymbolDescription(), "Quercus robur");
    EXPECT_EQ(symbol->SymbolType(), "Tree");
    EXPECT_EQ(symbol->GetFlag(), 0x12345678u);
    EXPECT_EQ(symbol->GetUID(), 5u);
    EXPECT_EQ(symbol->GetEntList(kSymList2D)->GetCount(), 0u);
    EXPECT_EQ(symbol->GetEntList(kSymList3D)->GetCount(), 0u);
}

TEST_F(KtSymbolFixtures, ALinkedEmbeddedObject)
{
    const Bytes fixture = PfReadHexFixture("data/container-linked.hex");
    // The item's bytes are the fixture's last 22.
    const Bytes item(fixture.end() - 22, fixture.end());
    auto* c = new KtDbContainer(std::make_unique<KtCntrItem>(item));
    c->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
    c->SetPosition(KtGePoint2d(1.5, -2));
    c->SetScale(AcGeScale2d(2, 3));
    c->SetUID(12);
    EXPECT_EQ(Write(*c), fixture);
    std::unique_ptr<KtDbEntity> back = Read(fixture);
    auto* object = dynamic_cast<KtDbContainer*>(back.get());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->ContainerType(), 1);
    std::string type;
    object->UserType(type);
    EXPECT_EQ(type, "Sheet");
    EXPECT_EQ(object->OleObject()->Bytes(), item);
    // One inch by two at scale (2, 3) from (1.5, -2).
    EXPECT_EQ(object->Box().Max(), KtGePoint2d(3.5, 4));
}

} // namespace
