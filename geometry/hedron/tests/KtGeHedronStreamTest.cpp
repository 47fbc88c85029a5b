// The hedron record: byte for byte against the fixture written from the
// record's layout, round trips, and damaged records refused with the hedron
// left holding only fully linked elements.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "geometry/hedron/tests/HedronFixtures.h"
#include "geometry/primitives/KtGePointArray.h"
#include "tests/support/geometry/GeTestStream.h"

namespace {

// Builds one small two-face hedron in code and compares it with a stored binary record in both
// directions, then feeds damaged copies of that record to the reader. Saving goes through bytesOf
// and most loading through readInto, which turns an archive error into false and leaves the partly
// read hedron with the caller for inspection. The damage table patches the fixture at offsets
// derived from the record layout, so the fixture bytes, sharedEdgeHedron and those constants must
// change together. Where a material could leak, the live count of test materials is compared
// before and after.
const char* const kFixture = "data/hedron_shared_edge_material.bin";

// The hedron of the fixture, built through the model's own operations.
KtGeHedron sharedEdgeHedron()
{
    KtGeHedron h;
    h.SetFlags(0x8000);
    KtGeVertex3dPtrList a = loopOf(h, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
    // Starts with a[0], a[2], so this face runs along the shared side opposite to the first face,
    // which closes from a[2] to a[0]. Both use edge 2, which gives 4 vertices and 5 edges rather
    // than 6.
    KtGeVertex3dPtrList b{a[0], a[2], h.InsertVertex(AcGePoint3d(0, 2, 0))};
    AcGePlane plane(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis);
    KtGeFace3d* fa = h.InsertFace(a, &plane, new GeTestMaterial(7));
    h.InsertFace(b, &plane, nullptr);
    // Only the first face gets vertex normals; those of the second stay zero, so the record covers
    // both cases.
    for (KtGeCoedge3d* c : fa->Coedges())
        c->SetVertexNormal(AcGeVector3d::kZAxis);
    h.Edge(0)->SetDisplayFlags(0x10);
    h.Edge(0)->SetColor(5);
    h.Edge(0)->SetPenColor(0xFF0000);
    h.Edge(2)->SetVisibility(false);
    return h;
}

// Takes a non-const hedron because saving renumbers the m_index of its vertices and edges.
std::vector<uint8_t> bytesOf(KtGeHedron& h)
{
    return GeWrittenBytes([&](HvSave& s) { h.Save_CAD3D(s); });
}

// Reads the bytes into h; true when the record was read whole.
bool readInto(KtGeHedron& h, std::vector<uint8_t> bytes, KtGeMaterialReader reader = &GeTestMaterial::Read)
{
    PfMemFile file(std::move(bytes));
    GeTestLoad load(&file);
    try {
        h.Load_CAD3D(load, reader);
        return true;
    } catch (const PfArchiveError&) {
        return false;
    }
}

void expectFullyLinked(const KtGeHedron& h)
{
    EXPECT_TRUE(GeIsFullyLinked(h)) << GeTopologyOf(h);
}

TEST(HedronRecord, WritesTheFixtureByteForByte)
{
    std::vector<uint8_t> golden = GeReadDataFile(kFixture);
    // 4 flags + 4 + 4 x 24 vertices + 4 + 5 x 24 edges + 4 = 232 bytes; the first face adds 56 + 8
    // of material + 3 x 32 = 160, the second 56 + 96 = 152, which makes 544.
    ASSERT_EQ(golden.size(), 544u);
    KtGeHedron h = sharedEdgeHedron();
    EXPECT_EQ(bytesOf(h), golden);
}

TEST(HedronRecord, ReadsTheFixtureBackAsBuilt)
{
    KtGeHedron h;
    ASSERT_TRUE(readInto(h, GeReadDataFile(kFixture)));
    KtGeHedron built = sharedEdgeHedron();
    EXPECT_EQ(GeTopologyOf(h), GeTopologyOf(built));
    EXPECT_EQ(h.Flags(), 0x8000u);
    EXPECT_EQ(h.Edge(0)->DisplayFlags(), 0x10u);
    EXPECT_EQ(h.Edge(0)->Color(), 5);
    EXPECT_EQ(h.Edge(0)->PenColor(), 0xFF0000u);
    EXPECT_FALSE(h.Edge(2)->IsVisible());
    ASSERT_EQ(h.Edge(2)->Coedges().GetCount(), 2);
    EXPECT_TRUE(h.IsManifold());
    auto* m = dynamic_cast<GeTestMaterial*>(h.Face(0)->Material());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->m_value, 7);
    EXPECT_EQ(h.Face(1)->Material(), nullptr);
    EXPECT_TRUE(h.Face(0)->Coedges()[1]->VertexNormal().isEqualTo(AcGeVector3d::kZAxis));
    EXPECT_TRUE(h.Face(1)->Coedges()[1]->VertexNormal().isZeroLength());
    expectFullyLinked(h);
    // Reading replaces what was there.
    ASSERT_TRUE(readInto(h, GeReadDataFile(kFixture)));
    EXPECT_EQ(h.Faces().GetCount(), 2);
}

TEST(HedronRecord, MeshRoundTripKeepsOrderFlagsVisibilityAndNormals)
{
    KtGePoint3dArray pts;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c)
            pts.Add(KtGePoint3d(c, r, 0.3 * std::sin(c + 2.0 * r)));
    std::unique_ptr<KtGeHedron> mesh(KtGeHedron::CreateMesh(pts, 5, 6, true, false));
    ASSERT_TRUE(mesh);
    mesh->SetFlags(0x8000);
    mesh->Face(3)->SetMaterial(new GeTestMaterial(42));
    std::vector<uint8_t> bytes = bytesOf(*mesh);
    PfMemFile file(bytes);
    GeTestLoad load(&file);
    std::unique_ptr<KtGeHedron> back(KtGeHedron::Create(load, &GeTestMaterial::Read));
    // The reader must stop exactly at the end of the record, since in a larger stream other data
    // would follow.
    EXPECT_EQ(load.BytesLeft(), 0u);
    EXPECT_EQ(GeTopologyOf(*back), GeTopologyOf(*mesh));
    EXPECT_EQ(back->Flags(), 0x8000u);
    for (int f = 0; f < mesh->Faces().GetCount(); ++f)
        for (int c = 0; c < mesh->Face(f)->NumVertices(); ++c)
            EXPECT_TRUE(back->Face(f)->Coedges()[c]->VertexNormal().isEqualTo(
                mesh->Face(f)->Coedges()[c]->VertexNormal()));
    EXPECT_EQ(static_cast<GeTestMaterial*>(back->Face(3)->Material())->m_value, 42);
    // Face planes are set again from point and normal, which normalises the
    // normal once more: the planes agree within the tolerance, not bit for bit.
    for (int f = 0; f < mesh->Faces().GetCount(); ++f) {
        EXPECT_TRUE(back->Face(f)->Plane().normal().isEqualTo(mesh->Face(f)->Plane().normal()));
        EXPECT_TRUE(back->Face(f)->Plane().isCoplanarTo(mesh->Face(f)->Plane()));
    }
    // Only the sizes are compared, because the renormalised plane normals may differ in their last
    // bits.
    EXPECT_EQ(bytesOf(*back).size(), bytes.size());
}

// The cuts fall inside every field. A 300 byte prefix ends after the first face's material but
// within its co-edges, so the material must be freed while the error unwinds; a 400 byte prefix
// keeps the first face and fails in the second.
TEST(HedronRecord, EveryPrefixOfTheFixtureIsRefused)
{
    std::vector<uint8_t> golden = GeReadDataFile(kFixture);
    int live = GeTestMaterial::s_live;
    for (std::size_t n = 0; n < golden.size(); ++n) {
        KtGeHedron h;
        EXPECT_FALSE(readInto(h, std::vector<uint8_t>(golden.begin(), golden.begin() + n))) << n;
        expectFullyLinked(h);
    }
    EXPECT_EQ(GeTestMaterial::s_live, live);
}

// Offsets in the fixture.
constexpr std::size_t kVertexCount = 4;
constexpr std::size_t kFirstVertex = 8;
constexpr std::size_t kEdgeCount = 8 + 4 * 24;
constexpr std::size_t kFirstEdge = kEdgeCount + 4;
constexpr std::size_t kFaceCount = kFirstEdge + 5 * 24;
constexpr std::size_t kFirstFace = kFaceCount + 4;
constexpr std::size_t kFirstNormal = kFirstFace + 24;
constexpr std::size_t kHasMaterial = kFirstFace + 48;
constexpr std::size_t kMaterialTag = kHasMaterial + 4;
// The flag takes 4 bytes and the test material's record 8, its tag and its value. The count is
// therefore at 292 and the first co-edge at 296.
constexpr std::size_t kCoedgeCount = kHasMaterial + 12;
constexpr std::size_t kFirstCoedge = kCoedgeCount + 4;

struct Damage {
    const char* name;
    std::size_t offset;
    std::vector<uint8_t> bytes;
    int facesLeft; // faces read whole before the damage
};

std::vector<uint8_t> le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
std::vector<uint8_t> le64(double v)
{
    // Copies the bit pattern rather than converting the value, so NaN and infinity reach the
    // record unchanged.
    uint64_t u;
    std::memcpy(&u, &v, 8);
    std::vector<uint8_t> out;
    for (int i = 0; i < 8; ++i)
        out.push_back(uint8_t(u >> (8 * i)));
    return out;
}

class HedronDamageTest : public ::testing::TestWithParam<Damage> {};

TEST_P(HedronDamageTest, IsRefusedWithoutHalfLinkedElements)
{
    const Damage& d = GetParam();
    std::vector<uint8_t> bytes = GeReadDataFile(kFixture);
    // The patch overwrites bytes in place and must not run past the end; the record keeps its
    // length, so a refusal comes from the changed value.
    ASSERT_LE(d.offset + d.bytes.size(), bytes.size());
    std::copy(d.bytes.begin(), d.bytes.end(), bytes.begin() + d.offset);
    int live = GeTestMaterial::s_live;
    {
        KtGeHedron h;
        EXPECT_FALSE(readInto(h, bytes));
        EXPECT_EQ(h.Faces().GetCount(), d.facesLeft);
        expectFullyLinked(h);
    }
    // Compared after the inner block has destroyed the hedron, so materials of faces that were
    // read whole are gone too.
    EXPECT_EQ(GeTestMaterial::s_live, live);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Counts with the top bit set read as negative, while 0x7FFFFFFF fails against the bytes left.
// Three faces pass that check, as 3 x 56 = 168 is below the 312 bytes left, so both real faces are
// read before the third runs out. Positions 4 and 5 are the first past 4 vertices and 5 edges.
// 1e300 is finite but above the coordinate limit. The last offset is 296 + 96 + 56 = 448, the
// second face's first edge position.
INSTANTIATE_TEST_SUITE_P(Fixture, HedronDamageTest,
    ::testing::Values(Damage{"VertexCountMax", kVertexCount, le32(0x7FFFFFFF), 0},
        Damage{"VertexCountTwoToThe31", kVertexCount, le32(0x80000000u), 0},
        Damage{"VertexCountAllOnes", kVertexCount, le32(0xFFFFFFFFu), 0},
        Damage{"EdgeCountPastTheEnd", kEdgeCount, le32(1000), 0},
        Damage{"FaceCountTwoToThe31", kFaceCount, le32(0x80000000u), 0},
        Damage{"FaceCountPastTheEnd", kFaceCount, le32(3), 2},
        Damage{"CoedgeCountHuge", kCoedgeCount, le32(0x7FFFFFFF), 0},
        Damage{"EdgeStartOutOfRange", kFirstEdge, le32(4), 0},
        Damage{"EdgeEndNegative", kFirstEdge + 4, le32(0xFFFFFFFFu), 0},
        Damage{"CoedgeEdgeOutOfRange", kFirstCoedge, le32(5), 0},
        Damage{"VertexNaN", kFirstVertex + 8, le64(kNaN), 0},
        Damage{"VertexHuge", kFirstVertex + 16, le64(1e300), 0},
        Damage{"VertexInfinite", kFirstVertex, le64(-std::numeric_limits<double>::infinity()), 0},
        Damage{"ZeroPlaneNormal", kFirstNormal + 16, le64(0.0), 0},
        Damage{"UnknownMaterial", kMaterialTag, le32(0x12345678), 0},
        Damage{"SecondFaceCoedgeOutOfRange", kFirstCoedge + 3 * 32 + 48 + 4 + 4, le32(77), 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The first face says it has a material, so it is refused before it joins the hedron; the vertices
// and edges already read remain.
TEST(HedronRecord, MaterialWithoutAReaderIsRefused)
{
    KtGeHedron h;
    EXPECT_FALSE(readInto(h, GeReadDataFile(kFixture), nullptr));
    EXPECT_TRUE(h.Faces().IsEmpty());
    expectFullyLinked(h);
}

TEST(HedronRecord, AnElementOutsideTheListsIsNotWritten)
{
    KtGeHedron h = sharedEdgeHedron();
    KtGeVertex3d stray(AcGePoint3d(9, 9, 9));
    KtGeVertex3d* kept = h.Edge(3)->EndVertex();
    h.Edge(3)->SetEndVertex(&stray);
    PfMemFile file;
    GeTestSave save(&file);
    EXPECT_THROW(h.Save_CAD3D(save), PfArchiveError);
    save.Flush();
    // Saving checks all references before its first write, so not even the flags may reach the
    // file.
    EXPECT_EQ(file.GetLength(), 0u);
    // stray is destroyed before h, so the edge must stop pointing at it before the hedron is torn
    // down.
    h.Edge(3)->SetEndVertex(kept);
}

} // namespace
