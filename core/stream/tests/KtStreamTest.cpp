// The native stream's geometry values: widths and layouts, 2D and 3D placements, non-finite values refused, measured lengths equal to the bytes written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "core/stream/KtLoad.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"
#include "geometry/ge/AcGeScale.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeInstance.h"
#include "geometry/primitives/KtGeSize.h"
#include "geometry/primitives/KtGeVertex.h"
#include "platform/PfGdiTypes.h"
#include "tests/support/platform/PfHexFixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Collects what one writer puts out. The entity flags are set before the writer runs because they
// choose between the 2D and 3D layout of a placement, and the flush must come before GetData so
// that bytes still held by the context are included.
Bytes Written(const std::function<void(KtSaveContext&)>& write, std::uint32_t entityFlags = 0)
{
    PfMemFile file;
    KtSaveContext save(nullptr, &file);
    save.SetEntityFlags(entityFlags);
    write(save);
    save.Flush();
    return file.GetData();
}

// The little-endian image of doubles and then 32-bit words, built
// independently of the stream.
Bytes Image(std::initializer_list<double> doubles, std::initializer_list<std::uint32_t> words = {})
{
    Bytes out;
    for (double d : doubles) {
        std::uint64_t bits;
        // Copying the bits and shifting out the low byte first gives the same image on a host of
        // either byte order. For example, 1.0 is 0x3FF0000000000000 and becomes six zero bytes,
        // then F0 and 3F.
        std::memcpy(&bits, &d, 8);
        for (int i = 0; i < 8; ++i)
            out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    for (std::uint32_t w : words)
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
    return out;
}

} // namespace

TEST(KtSaveContext, GeometryValuesTakeTheirStoredLayouts)
{
    // Every cell gets its own number, so a column-wise write would be noticed: row 1, column 2 is
    // 6 in the 3D matrix and 15 in the 2D one.
    KtGeMatrix3d m3;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m3.entry[r][c] = r * 4 + c;
    KtGeMatrix2d m2;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m2.entry[r][c] = 10 + r * 3 + c;
    struct Row {
        const char* name;
        std::function<void(KtSaveContext&)> write;
        Bytes bytes;
    };
    // An extent is six doubles and two words, 56 bytes, where the first word is 1 for an empty
    // extent and its corners are written as zeros. A vertex is x, y and bulge, then its flags and
    // a zero word, 32 bytes.
    const Row rows[] = {
        {"point2d", [](KtSaveContext& s) { s.WritePoint2d(AcGePoint2d(1, 2)); }, Image({1, 2})},
        {"point3d", [](KtSaveContext& s) { s.WritePoint3d(KtGePoint3d(1, 2, 3)); }, Image({1, 2, 3})},
        {"vector2d", [](KtSaveContext& s) { s.WriteVector2d(AcGeVector2d(-1, 0.5)); }, Image({-1, 0.5})},
        {"vector3d", [](KtSaveContext& s) { s.WriteVector3d(AcGeVector3d(0, 0, 1)); }, Image({0, 0, 1})},
        {"scale2d", [](KtSaveContext& s) { s.WriteScale2d(AcGeScale2d(2, 3)); }, Image({2, 3})},
        {"scale3d", [](KtSaveContext& s) { s.WriteScale3d(AcGeScale3d(2, 3, 4)); }, Image({2, 3, 4})},
        {"size2d", [](KtSaveContext& s) { s.WriteSize2d(KtGeSize2d(5, 6)); }, Image({5, 6})},
        {"box2d", [](KtSaveContext& s) { s.WriteBox2d(KtGeBox2d(1, 2, 3, 4)); }, Image({1, 2, 3, 4})},
        {"box3d", [](KtSaveContext& s) { s.WriteBox3d(KtGeBox3d(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6))); },
         Image({1, 2, 3, 4, 5, 6})},
        {"matrix2d row after row", [&](KtSaveContext& s) { s.WriteMatrix2d(m2); },
         Image({10, 11, 12, 13, 14, 15, 16, 17, 18})},
        {"matrix3d row after row", [&](KtSaveContext& s) { s.WriteMatrix3d(m3); },
         Image({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})},
        {"extent", [](KtSaveContext& s) { s.WriteExtent(KtGeExtent(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6))); },
         Image({1, 2, 3, 4, 5, 6}, {0, 0})},
        {"empty extent", [](KtSaveContext& s) { s.WriteExtent(KtGeExtent()); }, Image({0, 0, 0, 0, 0, 0}, {1, 0})},
        {"angle", [](KtSaveContext& s) { s.WriteAngle(KtGeAngle(0.25)); }, Image({0.25})},
        {"vertex", [](KtSaveContext& s) { s.WriteVertex(KtGeVertex(1, 2, 0.5, 0x80000001u)); },
         Image({1, 2, 0.5}, {0x80000001u, 0})},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Written(row.write), row.bytes) << row.name;
}

TEST(KtSaveContext, PlacementIsWrittenFieldByFieldIn2dAnd3d)
{
    KtGeInstance in;
    // A z of 3 and a normal other than the z axis are values the 2D layout cannot carry, so the
    // two layouts give visibly different results for one placement.
    in.SetPosition(1, 2, 3).SetScaleFactors(4, 5, 6).SetRotation(KtGeAngle(0.5)).SetNormal(AcGeVector3d(0, 1, 0));
    Bytes flat = Written([&](KtSaveContext& s) { s.WriteInstance(in); });
    EXPECT_EQ(flat, Image({1, 2, 4, 5, 6, 0.5}));
    ASSERT_EQ(flat.size(), 48u); // x, y, three scales, rotation
    Bytes solid = Written([&](KtSaveContext& s) { s.WriteInstance(in); }, HvArchive::kEntityFlag3d);
    EXPECT_EQ(solid, Image({1, 2, 3, 4, 5, 6, 0.5, 0, 1, 0}));
    ASSERT_EQ(solid.size(), 80u); // x, y, z, three scales, rotation, normal

    PfMemFile f2(flat);
    KtLoad l2(nullptr, &f2);
    KtGeInstance back;
    // Stale values are planted first. The 2D data has neither z nor normal, so the reader must set
    // them itself, or 9 and the x axis would survive.
    back.SetNormal(AcGeVector3d(1, 0, 0)).SetPosition(9, 9, 9);
    l2.ReadInstance(back);
    EXPECT_EQ(back.Position().z, 0.0);
    EXPECT_EQ(back.Normal().z, 1.0) << "a 2D placement reads the z axis as its normal";
    EXPECT_EQ(back.Normal().x, 0.0);
    EXPECT_EQ(back.ScaleFactors().sz, 6.0);
    EXPECT_EQ(static_cast<double>(back.Rotation()), 0.5);

    PfMemFile f3(solid);
    KtLoad l3(nullptr, &f3);
    // The placement's bytes do not say which layout they use, so the reader needs the same flag as
    // the writer. Without it, only 48 of the 80 bytes would be taken and 32 would remain.
    l3.SetEntityFlags(HvArchive::kEntityFlag3d);
    l3.ReadInstance(back);
    EXPECT_EQ(back.Position().z, 3.0);
    EXPECT_EQ(back.Normal().y, 1.0);
    EXPECT_EQ(l3.BytesLeft(), 0u);
}

// The values carry no type marks, so they must be read in the order they were written. One read of
// the wrong width would shift all that follow, and the final BytesLeft check would catch a
// leftover at the end.
TEST(KtLoad, GeometryValuesReadBack)
{
    Bytes bytes = Written([](KtSaveContext& s) {
        s.WritePoint2d(AcGePoint2d(7, 8));
        s.WritePoint3d(AcGePoint3d(1, 2, 3));
        s.WriteBox3d(KtGeBox3d(AcGePoint3d(-1, -2, -3), AcGePoint3d(1, 2, 3)));
        s.WriteExtent(KtGeExtent(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 2, 2)));
        s.WriteExtent(KtGeExtent());
        s.WriteVertex(KtGeVertex(0.1, 0.2, -1, 7));
        s.WriteRect(tagRECT{1, 2, 3, 4});
    });
    PfMemFile file(bytes);
    KtLoad load(nullptr, &file);
    KtGePoint3d p(5, 5, 5);
    load.ReadPoint2d(p);
    EXPECT_EQ(p, KtGePoint3d(7, 8, 0)) << "z becomes 0 when a 2D point is read into a 3D one";
    load.ReadPoint3d(p);
    EXPECT_EQ(p, KtGePoint3d(1, 2, 3));
    KtGeBox3d box;
    load.ReadBox3d(box);
    EXPECT_EQ(box.Min(), KtGePoint3d(-1, -2, -3));
    KtGeExtent e;
    load.ReadExtent(e);
    EXPECT_FALSE(e.IsEmpty());
    EXPECT_EQ(e.Max(), KtGePoint3d(2, 2, 2));
    // The same object is read again on purpose: an empty extent must replace the filled state left
    // by the read before.
    load.ReadExtent(e);
    EXPECT_TRUE(e.IsEmpty());
    KtGeVertex v;
    load.ReadVertex(v);
    EXPECT_EQ(v.bulge, -1.0);
    EXPECT_EQ(v.flags, 7u);
    tagRECT r;
    load.ReadRect(r);
    EXPECT_EQ(r.right, 3);
    EXPECT_EQ(load.BytesLeft(), 0u);
}

TEST(KtLoad, NonFiniteGeometryIsRefusedAndTheTargetKept)
{
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (double b : bad) {
        // The bad value stands second, after a good x. The target still being 9, 9, 9 afterwards
        // proves that no coordinate is stored until the whole point has passed.
        PfMemFile file(Image({1, b, 3}));
        KtLoad load(nullptr, &file);
        KtGePoint3d p(9, 9, 9);
        try {
            load.ReadPoint3d(p);
            ADD_FAILURE() << b << " was accepted";
        } catch (const PfArchiveError& e) {
            // The cause tells a refused number apart from data that ended too soon, since both
            // arrive as PfArchiveError.
            EXPECT_EQ(e.GetCause(), PfArchiveCause::BadValue);
        }
        EXPECT_EQ(p, KtGePoint3d(9, 9, 9));
    }
    // 1e300 is a number: the stream takes it, validity tests of the records
    // judge it.
    PfMemFile big(Image({1e300, 0}));
    KtLoad load(nullptr, &big);
    AcGePoint2d p;
    load.ReadPoint2d(p);
    EXPECT_EQ(p.x, 1e300);
}

TEST(KtLoad, ShortGeometryReadThrowsEndOfFile)
{
    Bytes bytes = Image({1, 2, 3});
    // The lengths 0 to 23 cover cuts inside a double as well as the clean borders at 8 and 16,
    // where whole coordinates are present but the point is not complete.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        PfMemFile file(Bytes(bytes.begin(), bytes.begin() + n));
        KtLoad load(nullptr, &file);
        KtGePoint3d p;
        EXPECT_THROW(load.ReadPoint3d(p), PfArchiveError) << n;
    }
}

TEST(KtSaveContext, MeasuringAndBackPatchingGiveTheSameBytes)
{
    // Both ways of finding the length run this same body. It holds a short string, a placement
    // whose size depends on the entity flags, and a string longer than any of the fixtures below.
    auto record = [](KtSaveContext& s) {
        s.WriteString("Layer 1");
        s.WriteInstance(KtGeInstance::kIdentity);
        s.WriteString(std::string(70000, 'a'));
    };
    // Measured first over the counting file.
    PfMemFile measured;
    {
        KtSaveContext save(nullptr, &measured, 0x2);
        save.SetEntityFlags(HvArchive::kEntityFlag3d);
        KtNullFile counter;
        // The measuring context is built from the real one so that it writes in the same way: its
        // save flags read 0x2 although 0 is passed here. The 3D entity flag matters too, as a 2D
        // placement would make the measured length 32 bytes too small.
        KtSaveContext measure(save, &counter, 0);
        EXPECT_EQ(measure.GetSaveFlags(), 0x2u);
        record(measure);
        // Bytes still waiting in the context would be missing from the count, so the flush has to
        // precede GetLength.
        measure.Flush();
        save.WriteULong(static_cast<std::uint32_t>(counter.GetLength()));
        record(save);
        save.Flush();
    }
    // The length back-patched after the body.
    PfMemFile patched;
    {
        KtSaveContext save(nullptr, &patched, 0x2);
        save.SetEntityFlags(HvArchive::kEntityFlag3d);
        // BeginLength leaves room for the length and returns its place; EndLength fills it in once
        // the body has been written.
        std::uint64_t at = save.BeginLength();
        record(save);
        save.EndLength(at);
        // One more byte proves that writing continues behind the body after the length was filled
        // in. If the stream stayed at the length field, this byte would overwrite the start of the
        // body.
        save.WriteByte(0xEE);
        save.Flush();
    }
    Bytes expect = measured.GetData();
    expect.push_back(0xEE);
    EXPECT_EQ(patched.GetData(), expect);
    std::uint32_t length;
    std::memcpy(&length, expect.data(), 4);
    // The stored length counts the body alone, so the four bytes of the length field and the
    // trailing 0xEE are taken off.
    EXPECT_EQ(length, expect.size() - 5);
}

TEST(KtSaveContext, NamesOfAFileWithoutOneAreUntitled)
{
    PfMemFile file;
    KtSaveContext save(nullptr, &file);
    EXPECT_EQ(save.GetName(), "Untitled");
    KtLoad load(nullptr, &file);
    EXPECT_EQ(load.GetName(), "Untitled");
    // The path is set after both contexts exist, and their names follow it. The name is therefore
    // looked up when asked for and not kept from construction.
    file.SetFilePath("/plans/Garden.VDN");
    EXPECT_EQ(save.GetName(), "Garden.VDN");
    EXPECT_EQ(save.GetPath(), "/plans/Garden.VDN");
    EXPECT_EQ(load.GetName(), "Garden.VDN");
}

TEST(KtLoad, KeepsTheTransformGiven)
{
    PfMemFile file;
    // With no matrix given, the transform equals a default-built one, so callers can apply it
    // without testing for its presence.
    KtLoad plain(nullptr, &file, KtLoad::kLoadMerge);
    EXPECT_TRUE(plain.GetTransform().isEqualTo(KtGeMatrix3d()));
    KtGeMatrix3d m;
    m.entry[0][3] = 5;
    KtLoad moved(nullptr, &file, KtLoad::kLoadMerge, &m);
    EXPECT_EQ(moved.GetTransform().entry[0][3], 5.0);
    EXPECT_EQ(moved.GetLoadFlags(), KtLoad::kLoadMerge);
}

// Strings at the changes of their length form, against fixtures written by
// hand: the writer gives the fixture's bytes, the reader the text.
TEST(KtSaveContext, StringsMatchTheirHandWrittenFixtures)
{
    struct Row {
        const char* fixture;
        std::string text;
    };
    // The last text is UTF-8, three bytes for two characters, while the others are one byte per
    // character. Sizes in bytes and in characters therefore differ in that row alone.
    const Row rows[] = {
        {"data/string-254-characters.hex", std::string(254, 'x')},
        {"data/string-255-characters.hex", std::string(255, 'x')},
        {"data/string-65534-characters.hex", std::string(65534, 'x')},
        {"data/string-utf16-omega.hex", "a\xCE\xA9"},
    };
    for (const Row& row : rows) {
        const Bytes fixture = PfReadHexFixture(row.fixture);
        EXPECT_EQ(Written([&](KtSaveContext& s) { s.WriteString(row.text); }), fixture) << row.fixture;
        PfMemFile file(fixture);
        KtLoad load(nullptr, &file);
        EXPECT_EQ(load.ReadString(), row.text) << row.fixture;
        EXPECT_EQ(load.BytesLeft(), 0u) << row.fixture;
        // Every shorter copy is refused with the end-of-data error.
        for (std::size_t n = 0; n < fixture.size(); n += (n < 8 ? 1 : 997)) {
            // The cuts fall at 0 to 8 and then at 1005, 2002 and so on. The dense start breaks the
            // data within its first bytes, where the length stands, and the wide steps keep the
            // longest fixture quick.
            PfMemFile cut(Bytes(fixture.begin(), fixture.begin() + static_cast<long>(n)));
            KtLoad short_(nullptr, &cut);
            EXPECT_THROW(short_.ReadString(), PfArchiveError) << row.fixture << " cut at " << n;
        }
    }
}
