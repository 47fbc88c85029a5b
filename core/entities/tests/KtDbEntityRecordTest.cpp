// The entity record of the native file: frames and common records byte for byte against hand-written fixtures, and damaged records refused cleanly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "core/entities/KtDbList.h"
#include "core/entities/tests/KtTestEntity.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"
#include "tests/support/entities/KtFakeDrawing.h"
#include "tests/support/platform/PfHexFixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::int32_t kNoRow = static_cast<std::int32_t>(0x80000000u);

class KtDbEntityRecord : public ::testing::Test {
protected:
    KtDbEntityRecord() : m_registration(KtTestEntity::Class30())
    {
        dwg.lastUid = 41;
        dwg.fields.push_back({"Height", KtField{{1, 2, 3}, 7}});
    }

    Bytes Write(KtDbEntity& e, std::int32_t version = 415)
    {
        PfMemFile file;
        KtSaveContext ctx(&dwg, &file);
        ctx.SetVersion(version);
        e.WriteEntity(ctx);
        ctx.Flush();
        return file.GetData();
    }

    std::unique_ptr<KtDbEntity> Read(const Bytes& bytes, std::uint16_t version = 415, std::uint32_t flags = 0)
    {
        PfMemFile file(bytes);
        KtLoad load(&dwg, &file, flags);
        load.SetVersion(version);
        return KtDbEntity::ReadEntity(load);
    }

    // The entity of every-presence-bit.hex.
    KtTestEntity* FullEntity()
    {
        auto* e = new KtTestEntity;
        e->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
        dwg.pens.push_back({20, 3, 9});
        KtProperty p;
        p.SetPen(1);
        p.SetLayer(2);
        p.SetStyleScale(2.5);
        p.SetMode(0x27);
        p.SetFlags(0x100);
        p.SetPattern(2, 18);
        p.SetHatchScale(2.0);
        p.SetHatchAngle(KtGeAngle(-KtGeAngle::kPi / 2));
        e->SetProperty(p);
        e->setMaterial(new KtFakeMaterial(5));
        KtDbFieldExchangeItem item;
        item.id = 0;
        item.number = 12.5;
        std::strcpy(item.text, "tall");
        KtDbFieldsExchange x;
        x.values = &item;
        x.count = 1;
        x.uid = e->GetUID();
        x.hyperlink = "http://a.b/c";
        x.dbFlag = 1;
        x.objectID = 100;
        x.priceID = 200;
        x.renderFlags = 3;
        e->SetFields(x);
        e->SetRNF(0xDEADBEEF);
        return e;
    }

    KtFakeDrawing dwg;

private:
    KtDbClassRegistration m_registration;
};

} // namespace

TEST_F(KtDbEntityRecord, BareEntityIsFramedByItsClassName)
{
    auto* e = new KtDbEntity;
    e->AddToDwg(&dwg, nullptr, 0);
    EXPECT_EQ(Write(*e), PfReadHexFixture("data/bare-entity-by-class-name.hex"));
}

TEST_F(KtDbEntityRecord, EveryPresenceBitWritesItsPart)
{
    KtTestEntity* e = FullEntity();
    const Bytes fixture = PfReadHexFixture("data/every-presence-bit.hex");
    EXPECT_EQ(Write(*e), fixture);

    // Measuring first over the counting file gives the length in the frame.
    KtNullFile counter;
    KtSaveContext measure(&dwg, &counter);
    e->Save_CAD3D(measure);
    measure.Flush();
    std::uint32_t framed;
    std::memcpy(&framed, fixture.data() + 4, 4);
    EXPECT_EQ(counter.GetLength(), framed);

    std::unique_ptr<KtDbEntity> back = Read(fixture);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->GetRuntimeClass().name, "KtTestEntity");
    EXPECT_EQ(back->Layer(), 2);
    EXPECT_EQ(back->Pen(), 1) << "the pen of colour 20, width 3, style 9";
    EXPECT_EQ(back->Property().StyleScale(), 2.5);
    EXPECT_EQ(back->Mode(), 0x20u);
    EXPECT_EQ(back->Flags(), 0x100);
    std::int32_t method, index;
    back->Pattern(method, index);
    EXPECT_EQ(method, 2);
    EXPECT_EQ(index, 18);
    EXPECT_NEAR(static_cast<double>(back->Property().HatchAngle()), 3 * KtGeAngle::kPi / 2, 1e-12);
    ASSERT_NE(back->GetMaterialPtr(), nullptr);
    EXPECT_EQ(static_cast<const KtFakeMaterial*>(back->GetMaterialPtr())->value, 5);
    EXPECT_EQ(back->GetUID(), 42u);
    EXPECT_EQ(back->GetHyperlink(), "http://a.b/c");
    EXPECT_EQ(back->GetDBFlag(), 1);
    EXPECT_EQ(back->ObjectID(), 100);
    EXPECT_EQ(back->PriceID(), 200);
    EXPECT_EQ(back->RenderFlags(), 3u);
    ASSERT_EQ(back->GetFieldCount(), 1u);
    EXPECT_EQ(back->Fields().values[0].id, 0);
    EXPECT_EQ(back->Fields().values[0].number, 12.5);
    EXPECT_EQ(back->Fields().values[0].text, "tall");
    EXPECT_EQ(back->GetRNF(), 0xDEADBEEFu);
    // Written again, the same bytes.
    EXPECT_EQ(Write(*back), fixture);
}

TEST_F(KtDbEntityRecord, OldStreamsHoldOnlyNarrowWidths)
{
    dwg.pens = {{0, 7, 0}};
    auto* e = new KtDbEntity;
    e->AddToDwg(&dwg, nullptr, 0);
    EXPECT_EQ(Write(*e, 412), PfReadHexFixture("data/width-7-at-version-412.hex"));
    EXPECT_EQ(Write(*e, 415), PfReadHexFixture("data/width-7-at-version-415.hex"));
    std::unique_ptr<KtDbEntity> back = Read(PfReadHexFixture("data/width-7-at-version-412.hex"), 412);
    ASSERT_NE(back, nullptr);
    std::int32_t width = -5;
    dwg.GetActuals(back->Pen(), nullptr, &width, nullptr);
    EXPECT_EQ(width, 0);
    back = Read(PfReadHexFixture("data/width-7-at-version-415.hex"));
    dwg.main.Add(back.get());
    EXPECT_EQ(back->PenWidth(), 7);
    back.release();
}

TEST_F(KtDbEntityRecord, Version402RecordIsReadByClassName)
{
    std::unique_ptr<KtDbEntity> e = Read(PfReadHexFixture("data/version-402-record.hex"), 402);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Layer(), 2);
    EXPECT_EQ(e->GetUID(), 7u);
    EXPECT_EQ(e->Property().StyleScale(), 2.5);
    std::int32_t c, w, s;
    ASSERT_TRUE(dwg.GetActuals(e->Pen(), &c, &w, &s));
    EXPECT_EQ(c, 5);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(s, 9);
}

TEST_F(KtDbEntityRecord, UnknownKindsAndClassesAreSkippedToTheNextRecord)
{
    Bytes bytes = PfReadHexFixture("data/unknown-kinds-skipped.hex");
    PfMemFile file(bytes);
    KtLoad load(&dwg, &file);
    EXPECT_EQ(KtDbEntity::ReadEntity(load), nullptr);
    EXPECT_EQ(load.GetPosition(), 11u);
    EXPECT_EQ(KtDbEntity::ReadEntity(load), nullptr);
    EXPECT_EQ(load.GetPosition(), 20u);
    std::unique_ptr<KtDbEntity> e = KtDbEntity::ReadEntity(load);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetUID(), 5u);
    EXPECT_EQ(load.BytesLeft(), 0u);

    Bytes alien = PfReadHexFixture("data/unknown-class-name.hex");
    PfMemFile f2(alien);
    KtLoad l2(&dwg, &f2);
    EXPECT_EQ(KtDbEntity::ReadEntity(l2), nullptr);
    EXPECT_EQ(l2.BytesLeft(), 0u);
}

// Every cut copy of every record fixture is refused with the file error.
TEST_F(KtDbEntityRecord, EveryPrefixOfAGoldenRecordIsRefused)
{
    struct Row {
        const char* fixture;
        std::uint16_t version;
    };
    const Row rows[] = {
        {"data/bare-entity-by-class-name.hex", 415}, {"data/every-presence-bit.hex", 415},
        {"data/width-7-at-version-415.hex", 415},    {"data/version-402-record.hex", 402},
        {"data/unknown-class-name.hex", 415},
    };
    for (const Row& row : rows) {
        Bytes bytes = PfReadHexFixture(row.fixture);
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
            try {
                Read(cut, row.version);
                ADD_FAILURE() << row.fixture << " cut at " << n << " was accepted";
            } catch (const KtFileException& e) {
                EXPECT_NE(e.GetReason().find("Unexpected end-of-file"), std::string::npos) << e.GetReason();
            }
        }
    }
}

TEST_F(KtDbEntityRecord, BodyThatMissesItsLengthIsAFileErrorAtTheRecordsEnd)
{
    for (std::uint8_t length : {std::uint8_t(9), std::uint8_t(11)}) {
        Bytes bytes = PfReadHexFixture("data/bare-entity-by-class-name.hex");
        bytes[15] = length;
        bytes.push_back(0);
        bytes.push_back(0x77); // what follows the record
        PfMemFile file(bytes);
        KtLoad load(&dwg, &file);
        try {
            KtDbEntity::ReadEntity(load);
            ADD_FAILURE() << "length " << int(length) << " was accepted";
        } catch (const KtFileException& e) {
            EXPECT_EQ(e.GetCause(), PfFileCause::BadSeek);
        }
        EXPECT_EQ(load.GetPosition(), 19u + length);
    }
}

TEST_F(KtDbEntityRecord, HugeCountsAreRefusedBeforeAllocation)
{
    struct Row {
        const char* name;
        Bytes bytes;
    };
    const Row rows[] = {
        {"field count 2^31 - 1",
         {0x00, 0x00, 0x00, 0x80, 0x0a, 'K', 't', 'D', 'b', 'E', 'n', 't', 'i', 't', 'y', 0x0e, 0, 0, 0,
          0x00, 0x11, 0x00, 0x00, 0x01, '0', 0xff, 0xff, 0xff, 0x7f, 0x01, 0, 0, 0}},
        {"negative field count",
         {0x00, 0x00, 0x00, 0x80, 0x0a, 'K', 't', 'D', 'b', 'E', 'n', 't', 'i', 't', 'y', 0x0e, 0, 0, 0,
          0x00, 0x11, 0x00, 0x00, 0x01, '0', 0x00, 0x00, 0x00, 0x80, 0x01, 0, 0, 0}},
        {"length 0xFFFFFFFF", {0x24, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 2, 3}},
        {"layer name past the end", {0x00, 0x00, 0x00, 0x80, 0x0a, 'K', 't', 'D', 'b', 'E', 'n', 't', 'i', 't',
                                     'y', 0x06, 0, 0, 0, 0x00, 0x10, 0x00, 0x00, 0xfe, '0'}},
    };
    for (const Row& row : rows)
        EXPECT_THROW(Read(row.bytes), KtFileException) << row.name;
}

TEST_F(KtDbEntityRecord, LayerNamesResolveOrFail)
{
    auto* e = new KtDbEntity;
    e->AddToDwg(&dwg, nullptr, 0);
    e->SetLayer(1);
    Bytes bytes = Write(*e);
    dwg.layers[1] = "Renamed";
    try {
        Read(bytes);
        FAIL() << "an unknown layer was accepted";
    } catch (const KtFileException& x) {
        EXPECT_EQ(x.GetReason(), "Nonexistant layer (Walls) referenced");
        EXPECT_EQ(x.GetCause(), PfFileCause::Generic);
    }
    std::unique_ptr<KtDbEntity> back = Read(bytes, 415, KtLoad::kLoadNoLayers);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Layer(), kNoRow);
}

TEST_F(KtDbEntityRecord, NoLayerIsStoredAsTheCurrentLayer)
{
    auto* e = new KtDbEntity;
    e->AddToDwg(&dwg, nullptr, 0);
    e->SetLayer(kNoRow);
    dwg.currentLayer = 2;
    std::unique_ptr<KtDbEntity> back = Read(Write(*e));
    EXPECT_EQ(back->Layer(), 2);
}

TEST_F(KtDbEntityRecord, MergingRenumbersInRecordOrder)
{
    Bytes both;
    for (int i = 0; i < 2; ++i) {
        auto* e = new KtDbEntity;
        e->AddToDwg(&dwg, nullptr, 0);
        Bytes one = Write(*e);
        both.insert(both.end(), one.begin(), one.end());
    }
    dwg.lastUid = 100;
    PfMemFile file(both);
    KtLoad load(&dwg, &file, KtLoad::kLoadMerge | KtLoad::kLoadRecordUndo);
    auto a = KtDbEntity::ReadEntity(load);
    auto b = KtDbEntity::ReadEntity(load);
    EXPECT_EQ(a->GetUID(), 101u);
    EXPECT_EQ(b->GetUID(), 102u);
    EXPECT_EQ(dwg.lastUid, 102u);
    EXPECT_EQ(dwg.journal.back(), std::make_pair(KtFakeDrawing::Undo::Add, 102u));
}

// How each pen colour is stored and read back.
TEST_F(KtDbEntityRecord, ColoursByTheirStoredForm)
{
    struct Row {
        std::int32_t colour;
        std::size_t extraBytes; // after the 4-byte colour
        std::int32_t readBack;
    };
    const Row rows[] = {{5, 0, 5}, {20, 1 + 9 + 4, 20}, {-1, 0, -1}, {-2, 0, -1}, {15, 0, 15}, {16, 1 + 8 + 4, 16}};
    auto* plain = new KtDbEntity;
    plain->AddToDwg(&dwg, nullptr, 0);
    const std::size_t base = Write(*plain).size();
    for (const Row& row : rows) {
        dwg.pens = {{0, 0, 0}, {row.colour, 0, 0}};
        plain->SetPen(1, false);
        Bytes bytes = Write(*plain);
        EXPECT_EQ(bytes.size(), base + 4 + row.extraBytes) << row.colour;
        std::unique_ptr<KtDbEntity> back = Read(bytes);
        std::int32_t c = 0;
        dwg.GetActuals(back->Pen(), &c, nullptr, nullptr);
        EXPECT_EQ(c, row.readBack) << row.colour;
    }
}

TEST_F(KtDbEntityRecord, ModeIsStoredWithoutSelectionBits)
{
    auto* e = new KtDbEntity;
    e->AddToDwg(&dwg, nullptr, 0);
    e->SetMode(0x27);
    std::unique_ptr<KtDbEntity> back = Read(Write(*e));
    EXPECT_EQ(back->Mode(), 0x20u);
}

TEST_F(KtDbEntityRecord, HatchScaleReadsAsItsAbsoluteValue)
{
    auto* e = new KtDbEntity;
    e->AddToDwg(&dwg, nullptr, 0);
    KtProperty p = e->Property();
    p.SetPattern(2, 3);
    p.SetHatchScale(-3.0);
    p.SetHatchAngle(KtGeAngle(7.0));
    e->SetProperty(p);
    std::unique_ptr<KtDbEntity> back = Read(Write(*e));
    EXPECT_EQ(back->Property().HatchScale(), 3.0);
    EXPECT_NEAR(static_cast<double>(back->Property().HatchAngle()), 7.0 - KtGeAngle::kTwoPi, 1e-12);
}

TEST_F(KtDbEntityRecord, SolidFillOfAnOlderFileGetsAColourMaterial)
{
    auto* e = new KtTestEntity;
    e->AddToDwg(&dwg, nullptr, 0);
    KtProperty p = e->Property();
    p.SetPattern(1, 40);
    e->SetProperty(p);
    std::unique_ptr<KtDbEntity> old = Read(Write(*e, 410), 410);
    ASSERT_NE(old->GetMaterialPtr(), nullptr);
    EXPECT_EQ(static_cast<const KtFakeMaterial*>(old->GetMaterialPtr())->colorIndex, -3);
    std::int32_t method, index;
    old->Pattern(method, index);
    EXPECT_EQ(index, 40);

    e->setMaterial(new KtFakeMaterial(8));
    std::unique_ptr<KtDbEntity> now = Read(Write(*e));
    ASSERT_NE(now->GetMaterialPtr(), nullptr);
    EXPECT_EQ(static_cast<const KtFakeMaterial*>(now->GetMaterialPtr())->value, 8) << "its own material";
}

TEST_F(KtDbEntityRecord, TablesThatCannotTakeTheRecordFailWithTheirMessage)
{
    KtTestEntity* e = FullEntity();
    Bytes bytes = Write(*e);
    struct Row {
        const char* name;
        std::function<void()> arrange;
        const char* reason;
    };
    const Row rows[] = {
        {"no pen", [&] { dwg.penMergeFails = true; }, "Can't load entity properties"},
        {"no field", [&] { dwg.fields.clear(); dwg.fieldMergeFails = true; }, "Invalid field name (Height)"},
        {"cancelled", [&] { dwg.cancelAtPercent = 0; }, "User cancelled File Open of Untitled."},
    };
    for (const Row& row : rows) {
        KtFakeDrawing fresh;
        fresh.fields = dwg.fields;
        fresh.pens = dwg.pens;
        std::swap(fresh.fields, dwg.fields);
        dwg.penMergeFails = dwg.fieldMergeFails = false;
        dwg.cancelAtPercent = 1e9;
        std::swap(fresh.fields, dwg.fields);
        row.arrange();
        try {
            Read(bytes);
            ADD_FAILURE() << row.name;
        } catch (const KtFileException& x) {
            EXPECT_EQ(x.GetReason(), row.reason) << row.name;
        }
        dwg.penMergeFails = dwg.fieldMergeFails = false;
        dwg.cancelAtPercent = 1e9;
        dwg.fields = {{"Height", KtField{{1, 2, 3}, 7}}};
    }
}

TEST_F(KtDbEntityRecord, ListRecordReadsItsEntitiesAndSkipsUnknownOnes)
{
    KtDbList list(&dwg, 4);
    for (int i = 0; i < 3; ++i)
        list.Add(new KtDbEntity);
    PfMemFile file;
    {
        KtSaveContext ctx(&dwg, &file);
        list.Save_CAD3D(ctx);
        ctx.Flush();
    }
    file.SeekToBegin();
    KtDbList back(&dwg, 4);
    KtLoad load(&dwg, &file);
    EXPECT_TRUE(back.Load_CAD3D(load));
    EXPECT_EQ(back.GetCount(), 3u);

    Bytes alien = PfReadHexFixture("data/unknown-class-name.hex");
    Bytes listBytes = {2, 0, 0, 0};
    listBytes.insert(listBytes.end(), alien.begin(), alien.end());
    listBytes.insert(listBytes.end(), alien.begin(), alien.end());
    PfMemFile f2(listBytes);
    KtLoad l2(&dwg, &f2);
    KtDbList partial(&dwg, 4);
    EXPECT_FALSE(partial.Load_CAD3D(l2));
    EXPECT_EQ(partial.SkippedRecords(), 2u);
    EXPECT_EQ(l2.GetPosition(), listBytes.size()) << "both skipped by their lengths";
    EXPECT_EQ(dwg.skipReports, std::vector<std::uint32_t>{2}) << "told once for the list";

    PfMemFile f3(Bytes{0xff, 0xff, 0xff, 0x7f});
    KtLoad l3(&dwg, &f3);
    EXPECT_THROW(partial.Load_CAD3D(l3), PfArchiveError) << "a count the bytes cannot hold";
}

TEST_F(KtDbEntityRecord, NestedListsOfOldRecordsAreBoundedInDepth)
{
    // Version 402: every record carries a nested list; each holds one record
    // that holds the next, far deeper than any drawing.
    Bytes record;
    for (int level = 0; level < 100; ++level) {
        Bytes outer = {0x0a, 'K', 't', 'D', 'b', 'E', 'n', 't', 'i', 't', 'y'};
        Bytes body = {0, 0, 0, 0, 1, 0, 0, 0}; // flags, a list of one record
        body.insert(body.end(), record.begin(), record.end());
        std::uint32_t n = static_cast<std::uint32_t>(body.size());
        for (int i = 0; i < 4; ++i)
            outer.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
        outer.insert(outer.end(), body.begin(), body.end());
        record = outer;
    }
    EXPECT_THROW(Read(record, 402), KtFileException);
}
