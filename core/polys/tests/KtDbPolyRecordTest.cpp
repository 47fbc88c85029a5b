// The poly record: byte for byte against hand-written fixtures in its 2D and
// 3D forms and for file versions 402, 409 and 415, read back to the same
// values; damaged and hostile records refused without a crash or an
// allocation the bytes do not justify.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "core/entities/KtDbList.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/tests/KtPolyTestRecord.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "geometry/primitives/KtGePoly.h"
#include "tests/support/entities/KtEntityRecordFixture.h"
#include "tests/support/entities/KtFakeDrawing.h"
#include "tests/support/platform/PfHexFixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class KtPolyRecords : public KtEntityRecordFixture {
protected:
    // Reads with the version 415 layout unless a test names another; the version decides how the
    // bytes are taken apart.
    std::unique_ptr<KtDbPoly> Read(const Bytes& bytes, std::uint16_t version = 415)
    {
        return ReadAs<KtDbPoly>(bytes, version);
    }
};

// Checks the status with EXPECT because a fatal ASSERT cannot be used in a function that returns a
// value. A refused poly is therefore still returned, and the test goes on with it.
std::unique_ptr<KtDbPoly> MakePoly(std::vector<KtGePoint3d> points, std::uint32_t flags,
                                   std::vector<KtGeVertex> vertices = {}, double width = 0.0)
{
    auto poly = std::make_unique<KtDbPoly>();
    EXPECT_EQ(SetFrom(*poly, std::move(points), flags, std::move(vertices), width), KT_STATUS_OK);
    return poly;
}

// All points lie at z = 0, for the 2D form. The vertices are start width, end width, bulge and
// flags; the middle one differs from the default in all four, so a swapped or dropped field shows
// in the bytes.
std::unique_ptr<KtDbPoly> OpenWithArc()
{
    return MakePoly({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, 0,
                    {KtGeVertex(0.5, 0.5, 0.0, 0), KtGeVertex(0.5, 0.25, 1.0, KtGeVertex::kHidden), KtGeVertex()},
                    0.5);
}

// The 3D fixture's poly: its points lie at z = 1, it has a thickness, and it carries no vertex
// records.
std::unique_ptr<KtDbPoly> Square3d()
{
    auto p = MakePoly({{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}}, KtDbPoly::kClosed);
    p->setThickness(2.0);
    return p;
}

// Offset of the poly flags in a 415 record of the 2D fixture: kind, length,
// record flags, layer "0" (2 bytes), UID.
constexpr std::size_t kFlags2d = 4 + 4 + 4 + 2 + 4;
// The flags start at 18 and are followed by the poly type, four bytes each, which puts the count
// at 26 and the width at 30. These offsets hold only for a one-character layer name.
constexpr std::size_t kCount2d = kFlags2d + 8;
constexpr std::size_t kWidth2d = kCount2d + 4;

// Copies bytes instead of writing through a cast pointer, because the offsets are not aligned: 18
// is no multiple of 4 and 30 none of 8.
void PutU32(Bytes& b, std::size_t at, std::uint32_t v) { std::memcpy(&b[at], &v, sizeof v); }
void PutDouble(Bytes& b, std::size_t at, double v) { std::memcpy(&b[at], &v, sizeof v); }

TEST_F(KtPolyRecords, TwoDimensionalFormWithVertexData)
{
    KtDbPoly* poly = Add(OpenWithArc());
    const Bytes fixture = PfReadHexFixture("data/poly-2d.hex");
    EXPECT_EQ(Write(*poly), fixture);
    auto back = Read(fixture);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Type(), 4);
    EXPECT_EQ(back->PolyType(), 1);
    EXPECT_EQ(back->VertexCount(), 3u);
    EXPECT_TRUE(back->HasVertexData());
    EXPECT_EQ(back->Points()[2], KtGePoint3d(4, 3, 0));
    EXPECT_DOUBLE_EQ(back->Vertices()[1].bulge, 1.0);
    EXPECT_DOUBLE_EQ(back->Vertices()[1].endWidth, 0.25);
    EXPECT_EQ(back->Vertices()[1].flags, KtGeVertex::kHidden);
    EXPECT_DOUBLE_EQ(back->Width(), 0.5);
    EXPECT_EQ(back->normal(), AcGeVector3d::kZAxis);
    EXPECT_EQ(back->GetUID(), 42u);
    // Writing the poly that was read must give the same bytes again, which also covers fields the
    // checks above do not name.
    EXPECT_EQ(Write(*back), fixture);
    poly->Delete(KtDbEntity::kAddNoUndo);
}

TEST_F(KtPolyRecords, AFailedFaceListBuildLeavesTheRecordAsItWas)
{
    // An open polyline without thickness has no faces: asking for them marks
    // the copy, and that mark is no part of what is saved.
    KtDbPoly* poly = Add(OpenWithArc());
    EXPECT_EQ(poly->GetHedron(), nullptr);
    // Without this check the test could pass for the wrong reason: if the failed build set no
    // mark, there would be nothing for the write to leave out.
    ASSERT_NE(poly->PolyFlags() & KtDbPoly::kHedronFailed, 0u) << "the fixture must hold the case";
    EXPECT_EQ(Write(*poly), PfReadHexFixture("data/poly-2d.hex"));
    poly->Delete(KtDbEntity::kAddNoUndo);
}

TEST_F(KtPolyRecords, ThreeDimensionalFormAndCurrentSegmentNeverKept)
{
    KtDbPoly* poly = Add(Square3d());
    // Set before the write so that a stored segment would change the bytes. It must neither reach
    // the file nor come back: the poly read has -1.
    poly->setCurrentSeg(2);
    const Bytes fixture = PfReadHexFixture("data/poly-3d.hex");
    EXPECT_EQ(Write(*poly), fixture);
    auto back = Read(fixture);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Type(), 6);
    EXPECT_EQ(back->PolyType(), 2);
    EXPECT_DOUBLE_EQ(back->thickness(), 2.0);
    EXPECT_EQ(back->Points()[2], KtGePoint3d(2, 2, 1));
    EXPECT_FALSE(back->HasVertexData());
    EXPECT_EQ(back->currentSeg(), -1);
    poly->Delete(KtDbEntity::kAddNoUndo);
}

TEST_F(KtPolyRecords, Version409HoldsOneMoreWordBeforeTheFlags)
{
    auto old = Read(PfReadHexFixture("data/poly-3d-409.hex"), 409);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->PolyFlags(), KtDbPoly::kClosed);
    EXPECT_EQ(old->VertexCount(), 4u);
    EXPECT_EQ(old->Points()[3], KtGePoint3d(0, 2, 1));
    EXPECT_EQ(old->currentSeg(), -1);
    // The UID is part of the record, so the drawing's counter is put at 41 before Add to let the
    // written bytes match the fixture.
    dwg.lastUid = 41;
    KtDbPoly* added = Add(std::move(old));
    EXPECT_EQ(Write(*added), PfReadHexFixture("data/poly-3d.hex")) << "written in today's form";
    added->Delete(KtDbEntity::kAddNoUndo);
    // Read as 410 and later, the 409 bytes are one word off and do not fit.
    ExpectRefused(PfReadHexFixture("data/poly-3d-409.hex"), 415);
    // The other way round fails too: the newer record is a word short for a reader that expects
    // the 409 layout.
    ExpectRefused(PfReadHexFixture("data/poly-3d.hex"), 409);
}

TEST_F(KtPolyRecords, Version402DropsTheZAndTheHighlightBit)
{
    auto old = Read(PfReadHexFixture("data/poly-402.hex"), 402);
    ASSERT_TRUE(old);
    // Compares the whole flags word, not just one bit, so a highlight bit that was kept would fail
    // here.
    EXPECT_EQ(old->PolyFlags(), KtDbPoly::kFitted);
    EXPECT_EQ(old->Type(), 7);
    EXPECT_EQ(old->PolyType(), 7);
    ASSERT_EQ(old->VertexCount(), 2u);
    EXPECT_EQ(old->Points()[0], KtGePoint3d(1, 2, 0));
    EXPECT_EQ(old->Points()[1], KtGePoint3d(3, 4, 0));
    EXPECT_DOUBLE_EQ(old->thickness(), 1.5);
    EXPECT_DOUBLE_EQ(old->Width(), 0.5);
    EXPECT_EQ(old->GetUID(), 7u);
}

TEST_F(KtPolyRecords, AllZeroVertexRecordsAreNotWritten)
{
    KtDbPoly* poly =
        Add(MakePoly({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, 0, {KtGeVertex(), KtGeVertex(), KtGeVertex()}, 0.5));
    const Bytes bytes = Write(*poly);
    Bytes expected = PfReadHexFixture("data/poly-2d.hex");
    // The vertex records are the last part of the record, three of 32 bytes. Cutting them off
    // takes 96 from the length stored at offset 4, 182 - 96 = 86, and the flags become 0 because
    // the bit that announces vertex data goes with them.
    expected.resize(expected.size() - 3 * 32);
    PutU32(expected, 4, 182 - 96);
    PutU32(expected, kFlags2d, 0);
    EXPECT_EQ(bytes, expected);
    poly->Delete(KtDbEntity::kAddNoUndo);
}

TEST_F(KtPolyRecords, HostileCountsAndValuesAreRefused)
{
    const Bytes fixture = PfReadHexFixture("data/poly-2d.hex");
    struct Case {
        const char* what;
        std::uint32_t count;
    } counts[] = {{"2^31 points", 0x80000000u}, {"all ones", 0xFFFFFFFFu}, {"one more than held", 4}};
    for (const Case& c : counts) {
        Bytes b = fixture;
        PutU32(b, kCount2d, c.count);
        SCOPED_TRACE(c.what);
        ExpectRefused(b);
    }
    Bytes nanWidth = fixture;
    PutDouble(nanWidth, kWidth2d, std::numeric_limits<double>::quiet_NaN());
    ExpectRefused(nanWidth);
    Bytes nanBulge = fixture;
    // Counted from the end: 32 bytes back is the start of the last vertex, and 24 more lands 8
    // bytes into the middle one, on a double. The value is infinity, so refusing NaN alone is not
    // enough.
    PutDouble(nanBulge, fixture.size() - 32 - 24, std::numeric_limits<double>::infinity());
    ExpectRefused(nanBulge);
}

TEST_F(KtPolyRecords, FlagsAndTypeFromTheFileAreMadeConsistent)
{
    Bytes b = PfReadHexFixture("data/poly-2d.hex");
    // Sets every flag bit and a type number that does not exist. The read must still succeed,
    // dropping only the three bits masked out below and working the type out anew from the flags.
    PutU32(b, kFlags2d, 0xFFFFFFFFu);
    PutU32(b, kFlags2d + 4, 99);
    auto back = Read(b);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->PolyFlags(), 0xFFFFFFFFu & ~(KtDbPoly::kSegmentHighlight | KtDbPoly::kHedronFailed |
                                                  KtDbPoly::kCacheMark));
    EXPECT_EQ(back->PolyType(), 6) << "the flags decide the type, not the stored number";
    EXPECT_EQ(back->Type(), 7);
    // Reading and validity are separate matters: the record is accepted, and the poly itself
    // reports that its geometry does not fit its type.
    EXPECT_FALSE(back->IsGeometryValid()) << "a circle with 3 points";
}

TEST_F(KtPolyRecords, ALoopHeaderOnTheFirstVertexIsDropped)
{
    Bytes b = PfReadHexFixture("data/poly-2d.hex");
    // Vertex 0's flags: after the three 2D points and its three doubles.
    const std::size_t flags0 = kWidth2d + 8 + 4 + 4 + 3 * 16 + 24;
    PutU32(b, flags0, KtGeVertex::kLoopHeader | KtGeVertex::kHidden);
    auto back = Read(b);
    ASSERT_TRUE(back);
    // Only the header bit goes; the hidden bit set with it stays. The first vertex starts the
    // outline anyway, so a header kept there would count as a hole.
    EXPECT_EQ(back->Vertices()[0].flags, KtGeVertex::kHidden);
    EXPECT_EQ(back->NumberHoles(), 0);
}

TEST_F(KtPolyRecords, FewAndManyPointsRoundTrip)
{
    for (std::uint32_t n : {0u, 1u, 40000u}) {
        SCOPED_TRACE(n);
        std::vector<KtGePoint3d> points;
        std::vector<KtGeVertex> vertices;
        for (std::uint32_t i = 0; i < n; ++i) {
            points.emplace_back(i, (i % 7) * 0.5, 0.0);
            // The headers fall on vertices 4, 9, 14 and so on up to 39999, which makes 40000 / 5 =
            // 8000 holes. Vertex 0 never gets one, as it would be dropped on reading and the bytes
            // would no longer match.
            vertices.emplace_back(0.0, 0.0, (i % 3) * 0.25, (i % 5 == 4) ? KtGeVertex::kLoopHeader : 0u);
        }
        dwg.lastUid = 41;
        KtDbPoly* poly = Add(MakePoly(points, KtDbPoly::kClosed, vertices));
        const Bytes bytes = Write(*poly);
        auto back = Read(bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->VertexCount(), n);
        if (n == 40000u) {
            EXPECT_EQ(back->Points()[39999], KtGePoint3d(39999, (39999 % 7) * 0.5, 0.0));
            EXPECT_EQ(back->NumberHoles(), 8000);
        }
        EXPECT_EQ(Write(*back), bytes);
        poly->Delete(KtDbEntity::kAddNoUndo);
    }
}

TEST_F(KtPolyRecords, TheRegistryCreatesPolysForEveryPolyKind)
{
    // The four type numbers share one class, so the registry cannot tell the kinds apart by class;
    // the kind comes from the poly's own data.
    for (std::int32_t type : {4, 5, 6, 7}) {
        const KtDbClass* cls = KtDbClassRegistry::FindByType(type);
        ASSERT_TRUE(cls) << type;
        EXPECT_STREQ(cls->name, "KtDbPoly");
        EXPECT_TRUE(dynamic_cast<KtDbPoly*>(cls->create().get())) << type;
    }
    const KtDbClass* byName = KtDbClassRegistry::FindByName("KtDbPoly");
    ASSERT_TRUE(byName);
    EXPECT_TRUE(dynamic_cast<KtDbPoly*>(byName->create().get()));
}

} // namespace
