// The picture entity: its record byte for byte against hand-written
// fixtures (embedded, version 412 corners, no bitmap), hostile records
// refused without the allocation they ask for, the DIB check's table of
// headers, the corner walk, proportions, masking (owned, linked, indexed,
// turned), drawing into real pixels (whole, mirrored, turned, clipped,
// outside, damaged), inquiry and edit rows, and creation through the C
// layer and the entity table on a real drawing with linked files.
#include "core/polys/KtDbPicture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "core/app/CAD_Get.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbList.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/polys/tests/KtPolysDwgFixture.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/render/KtViewTypes.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/app/KtApp.h"
#include "core/tables/KtImage.h"
#include "core/tables/KtTblCodedLists.h"
#include "core/util/KtAppCommands.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePoly.h"
#include "tests/support/entities/KtEntityRecordFixture.h"
#include "tests/support/entities/KtFakeDrawing.h"
#include "tests/support/platform/PfHexFixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Full path of a hex fixture in the test data folder that the build passes in as
// KT_POLYS_TEST_DATA.
std::string Fixture(const char* name)
{
    return (std::filesystem::path(KT_POLYS_TEST_DATA) / name).string();
}

// Stores v low byte first, as the records and the DIB header hold it, whatever the byte order of
// the machine. The caller must have sized b to at least at + 4.
void Put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = std::uint8_t(v >> (8 * i));
}
void Put16(Bytes& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

// A packed bottom-up DIB of width x height pixels given top-down as
// 0xRRGGBB, at 24 or 32 bits, laid out by hand from the BMP format.
Bytes MakeDib(int width, int height, const std::vector<std::uint32_t>& topDown, int bits = 24)
{
    // Rows are padded to whole groups of 4 bytes: 2 pixels at 24 bits are 6 bytes and take 8, 3
    // pixels are 9 and take 12.
    const std::size_t stride = (std::size_t(width) * bits / 8 + 3) / 4 * 4;
    Bytes b(40 + stride * std::size_t(height), 0);
    Put32(b, 0, 40);
    Put32(b, 4, std::uint32_t(width));
    Put32(b, 8, std::uint32_t(height));
    Put16(b, 12, 1);
    Put16(b, 14, std::uint16_t(bits));
    Put32(b, 20, std::uint32_t(stride * std::size_t(height)));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = topDown[std::size_t(y) * width + x];
            // The first row stored is the bottom one, so row y from the top sits at height - 1 -
            // y. In a 2 x 2 image the top left pixel starts at 40 + 8 = 48, behind the 8 bytes of
            // the bottom row.
            const std::size_t at = 40 + stride * std::size_t(height - 1 - y) + std::size_t(x) * (bits / 8);
            b[at] = std::uint8_t(c), b[at + 1] = std::uint8_t(c >> 8), b[at + 2] = std::uint8_t(c >> 16);
            if (bits == 32)
                b[at + 3] = 0;
        }
    return b;
}

// The colour (0xRRGGBB) of pixel x, y (y from the top) of a 24/32-bit DIB.
std::uint32_t DibPixel(const Bytes& dib, int x, int y)
{
    std::int32_t h;
    std::uint16_t bits;
    std::int32_t w;
    // Copied out with memcpy because a byte buffer promises no alignment for wider reads.
    std::memcpy(&w, &dib[4], 4);
    std::memcpy(&h, &dib[8], 4);
    std::memcpy(&bits, &dib[14], 2);
    const std::size_t stride = (std::size_t(w) * bits / 8 + 3) / 4 * 4;
    // A positive height means bottom-up rows, a negative one top-down rows that need no reversal.
    const int row = h > 0 ? h - 1 - y : y;
    // Right only for pixels that follow the 40-byte header directly. Images with a colour table or
    // bit-field masks start later, so the tests for those index the bytes themselves.
    const std::size_t at = 40 + stride * std::size_t(row) + std::size_t(x) * (bits / 8);
    return std::uint32_t(dib[at + 2]) << 16 | std::uint32_t(dib[at + 1]) << 8 | dib[at];
}

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;
// The 2 x 2 image of the embedded fixture, top-down.
const std::vector<std::uint32_t> kQuad = {kRed, kWhite, kBlue, kGreen};

// Adds a shorthand to the record fixture: reads bytes as a picture, at version 415 unless a test
// asks for another.
class KtPictureRecords : public KtEntityRecordFixture {
protected:
    std::unique_ptr<KtDbPicture> Read(const Bytes& bytes, std::uint16_t version = 415)
    {
        return ReadAs<KtDbPicture>(bytes, version);
    }
};

// Offsets in the embedded fixture: kind, length, flags, layer, UID, name.
constexpr std::size_t kFlipV = 4 + 4 + 4 + 2 + 4 + 1;
// The last 16 bytes before the scales are the 2D position. With kFlipV at 19 this comes to 67. The
// offsets hold only for an empty name, which takes just its one length byte; a longer name would
// push all of them back.
constexpr std::size_t kScaleX = kFlipV + 8 + 24 + 16;
// Three scales (24 bytes) and the rotation (8) lie between, so the size field is at 99.
constexpr std::size_t kSize = kScaleX + 24 + 8;
// The image follows its 4-byte size directly, at 103. Its header fields are reached from here,
// such as the bit count at kDib + 14.
constexpr std::size_t kDib = kSize + 4;

TEST_F(KtPictureRecords, AnEmbeddedPictureWritesAndReadsTheFixture)
{
    auto made = std::make_unique<KtDbPicture>(nullptr, KtGeInstance(1, 2, 4, 3, KtGeAngle(0.5)));
    // No name together with an owned bitmap is what makes a picture embedded.
    made->SetDIB(std::make_unique<Bytes>(MakeDib(2, 2, kQuad)));
    made->SetFlipH(1);
    KtDbPicture* picture = Add(std::move(made));
    const Bytes fixture = PfReadHexFixture(Fixture("picture-embedded.hex"));
    // The writer is held against bytes that do not come from it. A mistake made alike in writing
    // and reading would pass a plain round trip but fails here.
    EXPECT_EQ(Write(*picture), fixture);

    auto back = Read(fixture);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Type(), 16);
    EXPECT_EQ(back->Class(), 9);
    EXPECT_EQ(back->GetUID(), 42u);
    EXPECT_TRUE(back->IsImageEmbedded());
    // This is a display text; the stored name of an embedded picture is empty.
    EXPECT_EQ(back->Filename(), "** Embedded **");
    EXPECT_EQ(back->IsDibLocal(), 1);
    EXPECT_EQ(back->IsFlippedH(), 1);
    EXPECT_EQ(back->IsFlippedV(), 0);
    EXPECT_EQ(back->Instance().Position(), KtGePoint3d(1, 2, 0));
    EXPECT_DOUBLE_EQ(back->Instance().ScaleFactors().sx, 4.0);
    EXPECT_DOUBLE_EQ(back->Instance().ScaleFactors().sy, 3.0);
    EXPECT_DOUBLE_EQ(double(back->Instance().Rotation()), 0.5);
    ASSERT_TRUE(back->HeldDib());
    // Two opposite corners are enough to notice swapped rows or columns: red is top left, green
    // bottom right. The pixels are stored unflipped although the horizontal flip is set, since a
    // flip only affects drawing.
    EXPECT_EQ(DibPixel(*back->HeldDib(), 0, 0), kRed);
    EXPECT_EQ(DibPixel(*back->HeldDib(), 1, 1), kGreen);
    // Writing the picture that was read proves that nothing was lost on the way in, including
    // fields without an assertion above.
    EXPECT_EQ(Write(*back), fixture);
    picture->Delete(KtDbEntity::kAddNoUndo);
}

// At version 412 the placement is stored as four points, so the reader has to work the instance
// out of them: position (0, 0), scales 4 and 3, no rotation. Writing at 412 must give the same
// four points again.
TEST_F(KtPictureRecords, AVersion412RecordStoresAndReadsTheFourCorners)
{
    const Bytes fixture = PfReadHexFixture(Fixture("picture-412.hex"));
    auto back = Read(fixture, 412);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Filename(), "plot.bmp");
    EXPECT_FALSE(back->IsImageEmbedded());
    // The name is kept although no image could be had for it.
    EXPECT_FALSE(back->HasBitmap());
    EXPECT_EQ(back->IsFlippedV(), 1);
    EXPECT_EQ(back->Instance().Position(), KtGePoint3d(0, 0, 0));
    EXPECT_DOUBLE_EQ(back->Instance().ScaleFactors().sx, 4.0);
    EXPECT_DOUBLE_EQ(back->Instance().ScaleFactors().sy, 3.0);
    EXPECT_DOUBLE_EQ(back->Instance().ScaleFactors().sz, 1.0);
    EXPECT_DOUBLE_EQ(double(back->Instance().Rotation()), 0.0);
    const Bytes again = Write(*back, 412);
    // Must hold before the loop, which indexes both buffers by the size of one. The loop then
    // names the first byte that differs instead of dumping both records.
    ASSERT_EQ(again.size(), fixture.size());
    for (std::size_t i = 0; i < again.size(); ++i)
        ASSERT_EQ(int(again[i]), int(fixture[i])) << "byte " << i;
    // At 413 and above the same picture takes the instance form: 8 bytes
    // less than four points (2D position, three scales, rotation: 48).
    EXPECT_EQ(Write(*back, 413).size(), fixture.size() - 96 + 48);
}

// An empty name alone does not mean embedded. Without a bitmap the picture counts as neither
// embedded nor linked, and it must write back to the same size of zero.
TEST_F(KtPictureRecords, NoNameAndSizeZeroIsAPictureWithoutBitmapBothWays)
{
    const Bytes fixture = PfReadHexFixture(Fixture("picture-empty.hex"));
    auto back = Read(fixture);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->HasBitmap());
    EXPECT_FALSE(back->IsImageEmbedded());
    EXPECT_EQ(back->Filename(), "");
    EXPECT_EQ(Write(*back), fixture);
}

TEST_F(KtPictureRecords, HostileSizesAndPlacementsAreRefusedWithoutTheirAllocation)
{
    const Bytes fixture = PfReadHexFixture(Fixture("picture-embedded.hex"));
    // One 4-byte value written over the good record at offset at.
    struct Case {
        const char* name;
        std::size_t at;
        std::uint32_t value;
    } cases[] = {
        {"size -1", kSize, 0xFFFFFFFFu},
        {"size 2^32-1 as unsigned", kSize, 4294967295u},
        {"size 2^31", kSize, 0x80000000u},
        {"size past the record", kSize, 57},
        {"size past the file by far", kSize, 100000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that a refusal can only come from the one field just
        // changed.
        Bytes b = fixture;
        Put32(b, c.at, c.value);
        ExpectRefused(b);
    }
    const double nan = std::nan("");
    // A scale that is not finite is refused at the record. A finite one, however large, is
    // accepted, as the next test shows with 1e308.
    for (double bad : {nan, std::numeric_limits<double>::infinity()}) {
        Bytes b = fixture;
        std::memcpy(&b[kScaleX], &bad, 8);
        ExpectRefused(b);
    }
    // Cut inside the bitmap.
    Bytes cut(fixture.begin(), fixture.end() - 10);
    // The size field still announces 56 bytes, a 40-byte header and two rows of 8, but only 46 are
    // left. In the table above, 57 is the smallest size that is too large for the same reason.
    ExpectRefused(cut);
}

// A flip is stored as a 4-byte number, and any value but zero counts as set: the 2 written here
// reads as 1. Such a record therefore does not write back to identical bytes, unlike the others.
TEST_F(KtPictureRecords, FlipsOtherThanOneReadAsSetAndHugeScalesAsTheyAre)
{
    Bytes b = PfReadHexFixture(Fixture("picture-embedded.hex"));
    Put32(b, kFlipV, 2);
    const double huge = 1e308;
    std::memcpy(&b[kScaleX], &huge, 8);
    auto back = Read(b);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->IsFlippedV(), 1);
    EXPECT_EQ(back->Instance().ScaleFactors().sx, 1e308);
    KtGeExtent e;
    // The extent must still be reported when the far corner lies near the limit of a double.
    EXPECT_TRUE(back->GetExtent(e));
}

TEST_F(KtPictureRecords, LongAndNonUtf8NamesAreKeptAsStored)
{
    // 10000 characters do not fit a length of one byte, so the first name exercises the longer
    // form of the stored string. The second holds backslashes, which must come back unchanged and
    // not be taken for separators to convert.
    for (const std::string& name : {std::string(10000, 'n'), std::string("C:\\scans\\plot.jpg")}) {
        SCOPED_TRACE(name.substr(0, 20));
        KtDbPicture* p = Add(std::make_unique<KtDbPicture>(name.c_str(), KtGeInstance(0, 0, 1, 1, KtGeAngle(0.0))));
        const Bytes once = Write(*p);
        auto back = Read(once);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Filename(), name);
        EXPECT_FALSE(back->HasBitmap());
        // Compared with the first writing, as there is no hand-made fixture for these names.
        EXPECT_EQ(Write(*back), once);
        p->Delete(KtDbEntity::kAddNoUndo);
    }
    // A name of bytes that are no UTF-8 in a file reads as the stream's
    // strings read, and writes back to the same bytes.
    Bytes b = PfReadHexFixture(Fixture("picture-412.hex"));
    // The text starts at 19, after the record's head and the length byte. The assertion below
    // confirms the offset before bytes are changed there.
    const std::size_t name = 4 + 4 + 4 + 2 + 4 + 1;
    ASSERT_EQ(std::string(b.begin() + name, b.begin() + name + 8), "plot.bmp");
    // Replaces the '.' and the 'b' of "plot.bmp". Neither byte can occur in UTF-8. The name keeps
    // its 8 bytes, so the lengths in the record remain right.
    b[name + 4] = 0xFF, b[name + 5] = 0xFE;
    auto odd = Read(b, 412);
    ASSERT_TRUE(odd);
    // How the odd bytes look in memory is left open; only the way back to the file is fixed.
    EXPECT_FALSE(odd->Filename().empty());
    EXPECT_EQ(Write(*odd, 412), b);
}

// A damaged image is still the user's data. HasBitmap tells that a block is there, IsDibSound
// whether its header describes it, and saving must not depend on the second.
TEST_F(KtPictureRecords, ADibThatDoesNotFitIsKeptAndWrittenBackAsItCame)
{
    Bytes b = PfReadHexFixture(Fixture("picture-embedded.hex"));
    Put16(b, kDib + 14, 3); // bit count 3
    auto back = Read(b);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->HasBitmap());
    EXPECT_FALSE(back->IsDibSound());
    EXPECT_EQ(Write(*back), b);
    // Nothing can be painted into it.
    const Bytes before = *back->HeldDib();
    // The extent covers the picture completely, so it is the unsound header and not a missed area
    // that stops the painting.
    back->Mask(KtGeBox3d(-100, -100, 0, 100, 100, 0));
    EXPECT_EQ(*back->HeldDib(), before);
}

// ---- The DIB check ------------------------------------------------------------------------------------

TEST(KtPictureDibCheck, HeadersThatDescribeTheirBlockAndThoseThatDoNot)
{
    // Three 24-bit pixels a row and two rows: 40 + 2 * 12 = 64 bytes. The cases below are measured
    // against this length.
    const Bytes good = MakeDib(3, 2, {1, 2, 3, 4, 5, 6});
    KtPictureDibLayout layout;
    ASSERT_TRUE(KtPictureDibCheck(good.data(), good.size(), &layout));
    EXPECT_EQ(layout.width, 3);
    EXPECT_EQ(layout.height, 2);
    EXPECT_EQ(layout.stride, 12u); // 9 bytes padded to 12
    EXPECT_EQ(layout.bitsOffset, 40u);
    EXPECT_EQ(layout.colours, 0u);

    // Each case changes one header field of the good block and leaves the length at 64. Height 3
    // would need 40 + 36 = 76 bytes. One colour used moves the pixels to 44, and 44 + 24 = 68 is
    // again too long. Height -2 needs the same 24 bytes of pixels as 2, stored top-down, and is
    // accepted.
    struct Case {
        const char* name;
        std::size_t at;
        std::uint32_t value;
        int width; // 2: a 16-bit field
        bool sound;
    } cases[] = {
        {"biSize 2^31", 0, 0x80000000u, 4, false},
        {"biSize 12", 0, 12, 4, false},
        {"width 0", 4, 0, 4, false},
        {"width -1", 4, 0xFFFFFFFFu, 4, false},
        {"height -2^31", 8, 0x80000000u, 4, false},
        {"height 0", 8, 0, 4, false},
        {"height -2 (top-down)", 8, 0xFFFFFFFEu, 4, true},
        {"height 3: short pixels", 8, 3, 4, false},
        {"planes 2", 12, 2, 2, false},
        {"bit count 3", 14, 3, 2, false},
        {"bit count 0", 14, 0, 2, false},
        {"compression 1", 16, 1, 4, false},
        {"compression 2", 16, 2, 4, false},
        {"compression 3 at 24 bits", 16, 3, 4, false},
        {"colours used 2^32-1", 32, 0xFFFFFFFFu, 4, false},
        {"colours used 257", 32, 257, 4, false},
        {"colours used 1: a table past the pixels", 32, 1, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the good header again, so changes do not pile up over the cases.
        Bytes b = good;
        // Planes (at 12) and bit count (at 14) are 16-bit neighbours. A 32-bit write at 12 would
        // also clear the bit count, and the case would fail for the wrong reason.
        if (c.width == 2)
            Put16(b, c.at, std::uint16_t(c.value));
        else
            Put32(b, c.at, c.value);
        EXPECT_EQ(KtPictureDibCheck(b.data(), b.size()), c.sound);
    }
    // Short blocks, and pixel counts whose product would overflow.
    EXPECT_FALSE(KtPictureDibCheck(good.data(), 39));
    // One byte short in the last row is already too short.
    EXPECT_FALSE(KtPictureDibCheck(good.data(), good.size() - 1));
    EXPECT_FALSE(KtPictureDibCheck(nullptr, 100));
    // The rows alone would take about 1.38e19 bytes, more than a signed 64-bit number holds, so
    // the check must not be misled by a product that has wrapped to something small.
    Bytes wide = good;
    Put32(wide, 4, 0x7FFFFFFF);
    Put32(wide, 8, 0x7FFFFFFF);
    EXPECT_FALSE(KtPictureDibCheck(wide.data(), wide.size()));

    // An 8-bit image with its full table of 256 colours, and with 2 used.
    Bytes indexed(40 + 256 * 4 + 4 * 2, 0);
    // 3 x 2 pixels at 8 bits: each row of 3 bytes takes 4, hence the 8 bytes behind the table.
    Put32(indexed, 0, 40), Put32(indexed, 4, 3), Put32(indexed, 8, 2), Put16(indexed, 12, 1), Put16(indexed, 14, 8);
    // The colours-used field is still 0, which at 8 bits stands for the full table of 256 entries
    // of 4 bytes.
    EXPECT_TRUE(KtPictureDibCheck(indexed.data(), indexed.size(), &layout));
    EXPECT_EQ(layout.bitsOffset, 40u + 1024u);
    // Two entries put the pixels at 40 + 8 = 48. They end at 56 while the block is far longer:
    // surplus bytes at the end are allowed, missing ones are not.
    Put32(indexed, 32, 2);
    EXPECT_TRUE(KtPictureDibCheck(indexed.data(), indexed.size(), &layout));
    EXPECT_EQ(layout.bitsOffset, 48u);
    // 32 bits with bit-field masks behind the header.
    Bytes fields = MakeDib(2, 1, {1, 2}, 32);
    // Room for three 4-byte masks, which moves the pixels from 40 to 52. The masks are left zero
    // and the block still passes, so this check does not judge their values.
    fields.insert(fields.begin() + 40, 12, 0);
    // Compression 3 means bit fields. It passes at 32 bits, while the table above has it refused
    // at 24.
    Put32(fields, 16, 3);
    EXPECT_TRUE(KtPictureDibCheck(fields.data(), fields.size(), &layout));
    EXPECT_EQ(layout.bitsOffset, 52u);
}

// ---- Geometry -------------------------------------------------------------------------------------------

TEST(KtDbPictureGeometry, CornersWalkFromTheOriginAlongTheTurnedAxes)
{
    // Turned a quarter: the picture's x axis is the world's y axis.
    KtDbPicture p(nullptr, KtGeInstance(10, 20, 4, 2, KtGeAngle(KtDbPicture::kQuarterTurn)));
    KtGePoint3d c[4];
    EXPECT_EQ(p.GetCorners(c, 0.0), 1);
    // The corners come in the order origin, end of the x axis, far corner, end of the y axis.
    // After the quarter turn the width 4 runs up the world's y axis, from (10, 20) to (10, 24),
    // and the height 2 runs towards smaller x, to 8.
    const double expected[4][2] = {{10, 20}, {10, 24}, {8, 24}, {8, 20}};
    for (int i = 0; i < 4; ++i) {
        // A small tolerance, because the cosine of a quarter turn does not come out as exactly
        // zero.
        EXPECT_NEAR(c[i].x, expected[i][0], 1e-12) << i;
        EXPECT_NEAR(c[i].y, expected[i][1], 1e-12) << i;
    }
    // A margin of 1 grows every side: unturned 4 x 2 at the origin.
    KtDbPicture q(nullptr, KtGeInstance(0, 0, 4, 2, KtGeAngle(0.0)));
    q.GetCorners(c, 1.0);
    // The margin moves each corner outward along both axes, so 4 x 2 becomes 6 x 4 and starts at
    // (-1, -1).
    const double grown[4][2] = {{-1, -1}, {5, -1}, {5, 3}, {-1, 3}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(c[i].x, grown[i][0], 1e-12) << i;
        EXPECT_NEAR(c[i].y, grown[i][1], 1e-12) << i;
    }
    KtGeExtent e;
    EXPECT_TRUE(p.GetExtent(e));
    EXPECT_NEAR(e.Min().x, 8, 1e-12);
    EXPECT_NEAR(e.Max().y, 24, 1e-12);
    KtGePoint3d about;
    EXPECT_EQ(p.GetAbout(about), 1);
    // The about point is the placement's origin, not the middle of the picture, which would be (9,
    // 22).
    EXPECT_EQ(about, KtGePoint3d(10, 20, 0));
}

TEST(KtDbPictureGeometry, FixedAnswersOfTheEntity)
{
    KtDbPicture p;
    KtGeBox3d box(0, 0, 0, 1, 1, 0);
    KtGePoly poly;
    EXPECT_EQ(p.RegionTest3D(1, box, poly, nullptr), -1);
    EXPECT_EQ(p.CanIsoTransform(), 0);
    EXPECT_EQ(p.EditDlgID(), 2162);
    EXPECT_EQ(p.EditDlgDataCount(), 7);
    EXPECT_EQ(p.Filename(), "");
    EXPECT_FALSE(p.Is3D());
    // A normal off the z axis is what makes the picture count as 3D; no elevation is needed.
    p.setNormal(AcGeVector3d(0, 1, 0));
    EXPECT_TRUE(p.Is3D());
    // The region box test: inside, crossing and outside.
    KtDbPicture r(nullptr, KtGeInstance(2, 2, 2, 2, KtGeAngle(0.0)));
    // The picture covers 2..4 in both directions. A box of 0..10 holds it whole (1), one starting
    // at 3 cuts it (2), and one starting at 5 misses it (0).
    EXPECT_EQ(r.RegionTest2D(1, KtGeBox2d(0, 0, 10, 10), poly, nullptr), 1);
    EXPECT_EQ(r.RegionTest2D(1, KtGeBox2d(3, 3, 10, 10), poly, nullptr), 2);
    EXPECT_EQ(r.RegionTest2D(1, KtGeBox2d(5, 5, 10, 10), poly, nullptr), 0);
}

TEST(KtDbPictureGeometry, ATransformMovesAndScalesThePlacementAsOneRecordedChange)
{
    KtFakeDrawing dwg;
    auto* p = new KtDbPicture(nullptr, KtGeInstance(1, 2, 4, 3, KtGeAngle(0.0)));
    p->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
    // Emptied after the adding, so the count below covers the transform alone.
    dwg.journal.clear();
    // Doubling about the origin moves (1, 2) to (2, 4) and scales 4 x 3 to 8 x 6, so the far
    // corner lands on (2 + 8, 4 + 6) = (10, 10).
    EXPECT_EQ(p->TransformBy(KtGeMatrix3d::scaling(2.0, AcGePoint3d::kOrigin)), 1);
    EXPECT_EQ(p->Instance().Position(), KtGePoint3d(2, 4, 0));
    EXPECT_DOUBLE_EQ(p->Instance().ScaleFactors().sx, 8.0);
    EXPECT_DOUBLE_EQ(p->Instance().ScaleFactors().sy, 6.0);
    // Position and scales change together but are journaled once; two entries would make the user
    // undo twice.
    ASSERT_EQ(dwg.journal.size(), 1u);
    EXPECT_EQ(dwg.journal[0].first, KtFakeDrawing::Undo::Change);
    KtGeExtent e;
    p->GetExtent(e);
    EXPECT_DOUBLE_EQ(e.Max().x, 10.0);
    EXPECT_DOUBLE_EQ(e.Max().y, 10.0);
    p->Delete(KtDbEntity::kAddNoUndo);
}

TEST(KtDbPictureGeometry, ProportionsFollowTheImageByHeightOrByWidth)
{
    std::vector<std::uint32_t> pixels(200 * 100, kRed);
    KtDbPicture p(nullptr, KtGeInstance(0, 0, 10, 10, KtGeAngle(0.0)));
    p.SetDIB(std::make_unique<Bytes>(MakeDib(200, 100, pixels)));
    // With 1 the height is kept and the width follows the image: 200 to 100 pixels is 2 to 1, so
    // height 10 gives width 20.
    p.ScaleToBitmap(1);
    EXPECT_DOUBLE_EQ(p.Instance().ScaleFactors().sx, 20.0);
    EXPECT_DOUBLE_EQ(p.Instance().ScaleFactors().sy, 10.0);
    // Back to the square placement, as the second call would otherwise find the proportions
    // already right.
    p.SetInstance(KtGeInstance(0, 0, 10, 10, KtGeAngle(0.0)));
    // With 0 the width is kept, and the height becomes 10 / 2 = 5.
    p.ScaleToBitmap(0);
    EXPECT_DOUBLE_EQ(p.Instance().ScaleFactors().sx, 10.0);
    EXPECT_DOUBLE_EQ(p.Instance().ScaleFactors().sy, 5.0);
    // Without an image nothing happens.
    KtDbPicture none(nullptr, KtGeInstance(0, 0, 10, 10, KtGeAngle(0.0)));
    none.ScaleToBitmap(1);
    EXPECT_DOUBLE_EQ(none.Instance().ScaleFactors().sx, 10.0);
}

TEST(KtDbPictureGeometry, ACopyOwnsACopyOfAnOwnedBitmap)
{
    KtDbPicture p(nullptr, KtGeInstance(1, 1, 2, 2, KtGeAngle(0.0)));
    p.SetDIB(std::make_unique<Bytes>(MakeDib(2, 2, kQuad)));
    p.SetFlipV(1);
    std::unique_ptr<KtDbEntity> copy = p.Copy();
    auto* c = dynamic_cast<KtDbPicture*>(copy.get());
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->HeldDib());
    // The blocks must be two, with equal content. With a shared one, masking the copy would also
    // change the original, and both would claim to own it.
    EXPECT_NE(c->HeldDib(), p.HeldDib());
    EXPECT_EQ(*c->HeldDib(), *p.HeldDib());
    EXPECT_EQ(c->IsFlippedV(), 1);
    EXPECT_TRUE(c->IsImageEmbedded());
    // SetDIB by address keeps a copy; the caller's block is its own.
    Bytes mine = MakeDib(2, 2, kQuad);
    KtDbPicture q;
    // The block passed in is a local variable here, so the picture must neither keep its address
    // nor free it.
    q.SetDIB(&mine, 1);
    ASSERT_TRUE(q.HeldDib());
    EXPECT_NE(q.HeldDib(), &mine);
    EXPECT_EQ(*q.HeldDib(), mine);
}

// ---- Masking --------------------------------------------------------------------------------------------

std::uint32_t SheetRgb()
{
    const std::uint32_t c = CAD_GetSheetColor();
    // The sheet colour has red in its low byte, while DibPixel returns red on top, so the outer
    // bytes change places: 0x332211 becomes 0x112233.
    return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

// Which pixels of a 4 x 4 image masking turned to the sheet colour.
std::vector<std::string> Masked(const KtDbPicture& p, std::uint32_t other)
{
    std::vector<std::string> rows;
    for (int y = 0; y < 4; ++y) {
        std::string row;
        for (int x = 0; x < 4; ++x) {
            const std::uint32_t c = DibPixel(*p.HeldDib(), x, y);
            // One character a pixel, top row first: '.' untouched, '#' sheet colour, '?' anything
            // else, such as bytes painted in the wrong order. The untouched colour is tested
            // first, so it must differ from the sheet colour for a '#' to appear at all.
            row += c == other ? '.' : c == SheetRgb() ? '#' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(KtDbPictureMask, TheOwnedImageUnderTheExtentTakesTheSheetColour)
{
    const std::uint32_t grey = 0x123456;
    // If the two were equal, masked and unmasked pixels could not be told apart.
    ASSERT_NE(SheetRgb(), grey);
    // Both depths that store a pixel as plain blue, green and red bytes must give the same
    // picture.
    for (int bits : {24, 32}) {
        SCOPED_TRACE(bits);
        KtFakeDrawing dwg;
        auto* p = new KtDbPicture(nullptr, KtGeInstance(0, 0, 4, 4, KtGeAngle(0.0)));
        p->SetDIB(std::make_unique<Bytes>(MakeDib(4, 4, std::vector<std::uint32_t>(16, grey), bits)));
        p->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
        dwg.journal.clear();
        // The lower left 2 x 2 units: columns 0-1 of the two bottom rows.
        p->Mask(KtGeBox3d(0, 0, 0, 2, 2, 0));
        // One unit is one pixel here. World y grows upward, so y 0..2 is the lower half of the
        // image, the last two strings.
        EXPECT_EQ(Masked(*p, grey), (std::vector<std::string>{"....", "....", "##..", "##.."}));
        // One recorded change.
        ASSERT_EQ(dwg.journal.size(), 1u);
        EXPECT_EQ(dwg.journal[0].first, KtFakeDrawing::Undo::Change);
        p->Delete(KtDbEntity::kAddNoUndo);
    }
}

TEST(KtDbPictureMask, ATurnedPictureMasksWhatLiesUnderTheExtent)
{
    const std::uint32_t grey = 0x123456;
    // A quarter turn about the origin: the picture covers x -4..0, y 0..4,
    // its bottom edge along the world's y axis.
    KtDbPicture p(nullptr, KtGeInstance(0, 0, 4, 4, KtGeAngle(KtDbPicture::kQuarterTurn)));
    // This picture is never added to a drawing; masking must work without a journal to record in.
    p.SetDIB(std::make_unique<Bytes>(MakeDib(4, 4, std::vector<std::uint32_t>(16, grey))));
    // World x -2..0, y 0..2 is the picture's own x 0..2 and y 0..2.
    p.Mask(KtGeBox3d(-2, 0, 0, 0, 2, 0));
    // The turn takes the picture's own (x, y) to world (-y, x), so the extent is first brought
    // back to the picture's axes. It then covers the same 2 x 2 pixels as in the unturned test.
    EXPECT_EQ(Masked(p, grey), (std::vector<std::string>{"....", "....", "##..", "##.."}));
}

TEST(KtDbPictureMask, BitFieldPixelsAreMaskedOnlyInTheUsualByteOrder)
{
    // A 2 x 2, 32-bit image with bit-field masks after the header, laid out
    // by hand: every pixel 0x123456 in blue, green, red, unused order.
    auto make = [](std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
        // 40 bytes of header, 12 of masks and two rows of 8 bytes, 68 in all, with the pixels from
        // 52.
        Bytes b(40 + 12 + 2 * 8, 0);
        Put32(b, 0, 40), Put32(b, 4, 2), Put32(b, 8, 2), Put16(b, 12, 1), Put16(b, 14, 32), Put32(b, 16, 3);
        Put32(b, 20, 16);
        Put32(b, 40, red), Put32(b, 44, green), Put32(b, 48, blue);
        // The fourth byte of each pixel stays 0, which lets the test see below that painting sets
        // it.
        for (int i = 0; i < 4; ++i)
            b[52 + 4 * i] = 0x56, b[53 + 4 * i] = 0x34, b[54 + 4 * i] = 0x12;
        return b;
    };
    const Bytes usual = make(0x00FF0000, 0x0000FF00, 0x000000FF);
    ASSERT_TRUE(KtPictureDibCheck(usual.data(), usual.size()));
    KtDbPicture p(nullptr, KtGeInstance(0, 0, 2, 2, KtGeAngle(0.0)));
    p.SetDIB(std::make_unique<Bytes>(usual));
    // Covers the whole picture, so all four pixels must change.
    p.Mask(KtGeBox3d(0, 0, 0, 2, 2, 0));
    const std::uint32_t sheet = SheetRgb();
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t* px = p.HeldDib()->data() + 52 + 4 * i;
        EXPECT_EQ(std::uint32_t(px[2]) << 16 | std::uint32_t(px[1]) << 8 | px[0], sheet) << i;
        // At 32 bits painting writes the unused byte too, as 0xFF.
        EXPECT_EQ(px[3], 0xFF) << i;
    }
    EXPECT_TRUE(std::equal(usual.begin(), usual.begin() + 52, p.HeldDib()->begin())) << "header and masks kept";

    // Red in the low byte: painting blue, green, red bytes would give the
    // wrong colour, so nothing is painted.
    const Bytes swapped = make(0x000000FF, 0x0000FF00, 0x00FF0000);
    // The block passes the check, so what keeps the pixels below is Mask looking at the order of
    // the masks.
    ASSERT_TRUE(KtPictureDibCheck(swapped.data(), swapped.size()));
    KtDbPicture q(nullptr, KtGeInstance(0, 0, 2, 2, KtGeAngle(0.0)));
    q.SetDIB(std::make_unique<Bytes>(swapped));
    q.Mask(KtGeBox3d(0, 0, 0, 2, 2, 0));
    EXPECT_EQ(*q.HeldDib(), swapped);
}

TEST(KtDbPictureMask, LinkedIndexedEmptyAndDisjointMasksChangeNothing)
{
    const std::uint32_t grey = 0x123456;
    KtDbPicture p(nullptr, KtGeInstance(0, 0, 4, 4, KtGeAngle(0.0)));
    p.SetDIB(std::make_unique<Bytes>(MakeDib(4, 4, std::vector<std::uint32_t>(16, grey))));
    const Bytes before = *p.HeldDib();
    p.Mask(KtGeBox3d(10, 10, 0, 20, 20, 0)); // elsewhere
    p.Mask(KtGeBox3d(1, 1, 0, 1, 1, 0));     // empty
    // The first extent lies beside the picture; the second lies inside it but has no area. Neither
    // may round up to a pixel.
    EXPECT_EQ(*p.HeldDib(), before);
    // The block is the same as before; only the ownership mark differs. Painting a linked image
    // would change it for whoever else uses the table's copy.
    p.SetDibLocal(0); // as a linked image the table owns
    p.Mask(KtGeBox3d(0, 0, 0, 4, 4, 0));
    EXPECT_EQ(*p.HeldDib(), before);

    Bytes indexed(40 + 8 + 4 * 4, 0);
    Put32(indexed, 0, 40), Put32(indexed, 4, 4), Put32(indexed, 8, 4), Put16(indexed, 12, 1), Put16(indexed, 14, 8);
    // Two colours used: the table ends at 48, and 4 rows of 4 bytes fill the block to 64. The
    // header fits its block, so it is the depth that rules masking out: the bytes are colour
    // numbers, not colours.
    Put32(indexed, 32, 2);
    KtDbPicture q(nullptr, KtGeInstance(0, 0, 4, 4, KtGeAngle(0.0)));
    q.SetDIB(std::make_unique<Bytes>(indexed));
    q.Mask(KtGeBox3d(0, 0, 0, 4, 4, 0));
    // The table is compared as well as the pixels, so recolouring an entry would also be noticed.
    EXPECT_EQ(*q.HeldDib(), indexed);
}

// ---- Drawing into pixels -------------------------------------------------------------------------------

class KtPictureRender : public ::testing::Test {
protected:
    KtPictureRender() : view(nullptr, 0, nullptr, nullptr, nullptr)
    {
        KtGeBox2d box(0, 0, 100, 100);
        // 100 world units over 100 device pixels: one unit is one pixel. Device y runs downward,
        // so world y 30 is row 70 of the result.
        view.SetView2d(CRect(0, 0, 100, 100), box, nullptr);
    }

    // Renders the picture on a white device bitmap of its own and returns the result as a DIB.
    // White pixels in the result are therefore either background or a white part of the image.
    Bytes Draw(KtDbPicture& p, unsigned flags = 0)
    {
        KtDC dc;
        EXPECT_EQ(dc.BitmapStart(&view, kWhite), 1);
        EXPECT_EQ(p.Render(&dc, flags), KT_STATUS_OK);
        return dc.BitmapEnd();
    }

    KtView view;
};

TEST_F(KtPictureRender, TheWholeImageStretchesOverTheRectangle)
{
    KtDbPicture p(nullptr, KtGeInstance(20, 20, 60, 60, KtGeAngle(0.0)));
    p.SetDIB(std::make_unique<Bytes>(MakeDib(2, 2, kQuad)));
    const Bytes px = Draw(p);
    // 24 bits a pixel: 300 bytes for each of 100 rows behind the header. DibPixel relies on this
    // layout.
    ASSERT_EQ(px.size(), 40u + 300u * 100u);
    // World y grows upward; the image's top row is at the top.
    EXPECT_EQ(DibPixel(px, 35, 35), kRed);
    // The picture covers device 20..80 both ways, so each of the 2 x 2 source pixels becomes a 30
    // x 30 block. The probes at 35 and 65 lie 15 pixels inside, clear of any rounding at the
    // edges.
    EXPECT_EQ(DibPixel(px, 65, 35), kWhite);
    EXPECT_EQ(DibPixel(px, 35, 65), kBlue);
    EXPECT_EQ(DibPixel(px, 65, 65), kGreen);
    EXPECT_EQ(DibPixel(px, 10, 10), kWhite);
    EXPECT_EQ(DibPixel(px, 90, 50), kWhite);
}

TEST_F(KtPictureRender, FlipsMirrorTheImage)
{
    KtDbPicture p(nullptr, KtGeInstance(20, 20, 60, 60, KtGeAngle(0.0)));
    p.SetDIB(std::make_unique<Bytes>(MakeDib(2, 2, kQuad)));
    p.SetFlipH(1);
    Bytes px = Draw(p);
    // The columns change places: white, formerly top right, is now top left.
    EXPECT_EQ(DibPixel(px, 35, 35), kWhite);
    EXPECT_EQ(DibPixel(px, 65, 35), kRed);
    EXPECT_EQ(DibPixel(px, 35, 65), kGreen);
    // Cleared first, so the second drawing shows the vertical flip alone. Now the rows change
    // places, and blue comes up from the bottom left.
    p.SetFlipH(0);
    p.SetFlipV(1);
    px = Draw(p);
    EXPECT_EQ(DibPixel(px, 35, 35), kBlue);
    EXPECT_EQ(DibPixel(px, 65, 65), kWhite);
}

TEST_F(KtPictureRender, ATurnedPictureIsDrawnOverItsParallelogram)
{
    // A quarter turn about (80, 20): the picture's x axis points up the
    // world's y axis, so it covers world x 20..80, y 20..80 with the image's
    // top row on the left (world x 20..50) side.
    KtDbPicture p(nullptr, KtGeInstance(80, 20, 60, 60, KtGeAngle(KtDbPicture::kQuarterTurn)));
    p.SetDIB(std::make_unique<Bytes>(MakeDib(2, 2, kQuad)));
    const Bytes px = Draw(p);
    // Image (0, 0) red: picture x 0..30, y 30..60 → world x 20..50, y 80..50.
    EXPECT_EQ(DibPixel(px, 35, 65), kRed);
    // Image (1, 0) white: picture x 30..60, top → world x 20..50, y 50..80.
    EXPECT_EQ(DibPixel(px, 35, 35), kWhite);
    // Image (0, 1) blue: picture x 0..30, bottom → world x 50..80, y 20..50.
    EXPECT_EQ(DibPixel(px, 65, 65), kBlue);
    // Image (1, 1) is picture x 30..60, y 0..30. That is world x 50..80, y 50..80, which is device
    // rows 20..50.
    EXPECT_EQ(DibPixel(px, 65, 35), kGreen);
    // A tiny turn counts as none.
    KtDbPicture q(nullptr, KtGeInstance(20, 20, 60, 60, KtGeAngle(1e-7)));
    q.SetDIB(std::make_unique<Bytes>(MakeDib(2, 2, kQuad)));
    // Over 60 units an angle of 1e-7 shifts the far end by 6e-6 of a pixel, so the colours must
    // lie as in an unturned picture.
    EXPECT_EQ(DibPixel(Draw(q), 35, 35), kRed);
}

TEST_F(KtPictureRender, AnEdgeWhollyOutsideIsClippedByWholeSourcePixels)
{
    KtGePoint3d w[4];
    // 100 wide from x -50 over 2 columns: the left column lies outside.
    KtDbPicture p(nullptr, KtGeInstance(-50, 20, 100, 60, KtGeAngle(0.0)));
    p.GetCorners(w, 0.0);
    KtPictureSrc src{0, 0, 2, 2};
    // ClipPicture changes both arguments in place: w takes the corners of the part still to be
    // drawn and src the matching source pixels. The two must move together, or the rest of the
    // image would be stretched.
    ASSERT_EQ(p.ClipPicture(&view, w, src, true), 1);
    EXPECT_EQ(src.left, 1);
    EXPECT_EQ(src.right, 2);
    // A column is 50 units wide, and the left one spans -50..0. Dropping it moves both left
    // corners, w[0] and w[3], to x 0 and leaves the right edge at 50.
    EXPECT_NEAR(w[0].x, 0.0, 1e-9);
    EXPECT_NEAR(w[3].x, 0.0, 1e-9);
    EXPECT_NEAR(w[1].x, 50.0, 1e-9);
    p.SetDIB(std::make_unique<Bytes>(MakeDib(2, 2, kQuad)));
    const Bytes px = Draw(p);
    // What remains is the right column, white over green, drawn at its old place between 0 and 50.
    EXPECT_EQ(DibPixel(px, 25, 35), kWhite);
    EXPECT_EQ(DibPixel(px, 25, 65), kGreen);
    // Beyond the picture's right edge at 50, so this white is background.
    EXPECT_EQ(DibPixel(px, 75, 50), kWhite);

    // 30 of a 40 px column outside: the edge moves by no whole pixel.
    KtDbPicture q(nullptr, KtGeInstance(-30, 20, 80, 60, KtGeAngle(0.0)));
    q.GetCorners(w, 0.0);
    src = {0, 0, 2, 2};
    ASSERT_EQ(q.ClipPicture(&view, w, src, true), 1);
    // 30 of 40 units is less than one source pixel, so nothing is dropped. Moving the edge to the
    // view's border would cut through a pixel and shift the image.
    EXPECT_EQ(src.left, 0);
    EXPECT_NEAR(w[0].x, -30.0, 1e-9);

    // Wholly outside, and wholly inside.
    KtDbPicture out(nullptr, KtGeInstance(200, 200, 10, 10, KtGeAngle(0.0)));
    out.GetCorners(w, 0.0);
    src = {0, 0, 2, 2};
    // A result of 0 tells the caller that there is nothing to draw.
    EXPECT_EQ(out.ClipPicture(&view, w, src, true), 0);
    KtDbPicture in(nullptr, KtGeInstance(10, 10, 10, 10, KtGeAngle(0.0)));
    in.GetCorners(w, 0.0);
    EXPECT_EQ(in.ClipPicture(&view, w, src, true), 1);
    EXPECT_EQ(src.left, 0);
    EXPECT_EQ(src.right, 2);
    // The whole view inside the picture: every edge outside, none moved
    // past the view's corners.
    // Each edge moves to the view's nearest side, by whole 100-unit pixels.
    KtDbPicture big(nullptr, KtGeInstance(-100, -100, 300, 300, KtGeAngle(0.0)));
    big.GetCorners(w, 0.0);
    src = {0, 0, 3, 3};
    ASSERT_EQ(big.ClipPicture(&view, w, src, true), 1);
    // The expected values are taken from the view's own clip box, so the test does not assume that
    // it is exactly the 0..100 of the drawing area.
    const KtGeBox2d& clip = view.GetClipBox2WC();
    SCOPED_TRACE(std::to_string(clip.Min().x) + " " + std::to_string(clip.Max().x));
    // Counts the whole 100-unit pixels left of the clip box. With a clip box from 0 to 100, left
    // would be 1 and right 3 - 1 = 2, keeping the middle column.
    EXPECT_EQ(src.left, int((clip.Min().x + 100) / 100));
    EXPECT_EQ(src.right, 3 - int((200 - clip.Max().x) / 100));
    EXPECT_EQ(src.top, int((clip.Min().y + 100) / 100));
    EXPECT_EQ(src.bottom, 3 - int((200 - clip.Max().y) / 100));
    // The corner must have moved by as many pixels as src did, 100 units for each.
    EXPECT_NEAR(w[0].x, -100 + 100 * src.left, 1e-9);
}

TEST_F(KtPictureRender, OutsideTheViewNothingIsDrawn)
{
    KtDbPicture p(nullptr, KtGeInstance(200, 200, 60, 60, KtGeAngle(0.0)));
    p.SetDIB(std::make_unique<Bytes>(MakeDib(2, 2, kQuad)));
    const Bytes px = Draw(p);
    // Samples every fifth pixel in both directions, which is dense enough for a stray 30 x 30
    // block.
    for (int y = 0; y < 100; y += 5)
        for (int x = 0; x < 100; x += 5)
            ASSERT_EQ(DibPixel(px, x, y), kWhite) << x << "," << y;
}

TEST_F(KtPictureRender, WithoutASoundImageThePlaceholderIsDrawn)
{
    Bytes bad = MakeDib(2, 2, kQuad);
    // Bit count 3, a depth the check refuses.
    Put16(bad, 14, 3);
    KtDbPicture p(nullptr, KtGeInstance(20, 20, 60, 60, KtGeAngle(0.0)));
    p.SetDIB(std::make_unique<Bytes>(bad));
    const Bytes px = Draw(p);
    // No image colours, but the outline's lines.
    int ink = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const std::uint32_t c = DibPixel(px, x, y);
            ASSERT_NE(c, kRed);
            // Counts each pixel that is not background, whatever colour the lines have.
            ink += c != kWhite;
        }
    EXPECT_GT(ink, 0);
    // The left edge, x 20 in a view of one unit a pixel.
    bool edge = false;
    // A few columns around 20 are allowed, for rounding and for the width of the line. Row 50 is
    // the middle of the edge, away from the corners.
    for (int x = 18; x <= 22; ++x)
        edge = edge || DibPixel(px, x, 50) != kWhite;
    EXPECT_TRUE(edge);
    // And a picture of huge or odd scale draws and ends.
    KtDbPicture h(nullptr, KtGeInstance(0, 0, 1e308, 1e-300, KtGeAngle(0.3)));
    h.SetDIB(std::make_unique<Bytes>(MakeDib(2, 2, kQuad)));
    // No pixel is compared: the checks inside Draw want a good status, and coming back at all
    // shows that no loop runs over the huge size.
    Draw(h);
}

// An application that draws pictures itself: it is offered each picture
// with the device rectangle of its corners.
class PictureHookApp : public KtApp {
public:
    // Notes what it was offered and answers with takes. True means the application has dealt with
    // the picture, false leaves it to the usual drawing.
    bool RenderPicture(KtDC*, KtDbPicture* p, const CRect& r) override
    {
        picture = p;
        rect = r;
        return takes;
    }
    KtDbPicture* picture = nullptr;
    CRect rect;
    bool takes = true;
};

TEST(KtPictureHook, AnApplicationThatDrawsThePictureItselfGetsItsRectangle)
{
    KtView view(nullptr, 0, nullptr, nullptr, nullptr);
    KtGeBox2d box(0, 0, 100, 100);
    view.SetView2d(CRect(0, 0, 100, 100), box, nullptr);
    // Empties the slot and keeps the former commands. The test never passes app to this function
    // itself; it relies on app being registered by its construction on the next line.
    KtAppCommands* before = KtSetAppCommands(nullptr);
    PictureHookApp app;
    KtDbPicture p(nullptr, KtGeInstance(20, 20, 60, 60, KtGeAngle(0.0)));
    p.SetDIB(std::make_unique<Bytes>(MakeDib(2, 2, kQuad)));
    KtDC dc;
    ASSERT_EQ(dc.BitmapStart(&view, kWhite), 1);
    p.Render(&dc, 0);
    const Bytes taken = dc.BitmapEnd();
    EXPECT_EQ(app.picture, &p);
    // Left and top: the origin corner's x and the far corner's y.
    EXPECT_NEAR(app.rect.left, 20, 1);
    EXPECT_NEAR(app.rect.top, 20, 1);
    EXPECT_NEAR(app.rect.right, 80, 1);
    EXPECT_NEAR(app.rect.bottom, 80, 1);
    // The image's red would be here if the picture had been drawn as well.
    EXPECT_EQ(DibPixel(taken, 35, 35), kWhite) << "nothing blitted over the application's drawing";
    // The same picture and view with the offer declined: now the image must appear.
    app.takes = false;
    KtDC again;
    ASSERT_EQ(again.BitmapStart(&view, kWhite), 1);
    p.Render(&again, 0);
    EXPECT_EQ(DibPixel(again.BitmapEnd(), 35, 35), kRed);
    // Later tests in this process get back the commands that were set before this one.
    KtSetAppCommands(before);
}

// ---- Inquiry and edit dialog ----------------------------------------------------------------------

class Inquiry : public KtDlg_InquireProperties {
public:
    // Like the other overrides, turns the row into one text and returns the next free row, as the
    // caller goes on numbering from the result. std::to_string writes six decimals, so 1.5 appears
    // as 1.500000.
    int AddPointRow(int id, const KtGePoint3d& p, std::uint32_t, int row) override
    {
        rows.push_back(std::to_string(id) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
        return row + 1;
    }
    int AddNumberRow(int id, double v, std::uint32_t type, int row) override
    {
        rows.push_back(std::to_string(id) + " " + std::to_string(v) + " " + std::to_string(type));
        return row + 1;
    }
    int AddIntegerRow(int id, std::int32_t v, int row) override
    {
        rows.push_back(std::to_string(id) + " " + std::to_string(v));
        return row + 1;
    }
    int AddLabelRow(int id, const std::string& text, int row) override
    {
        rows.push_back(std::to_string(id) + " " + text);
        return row + 1;
    }
    int AddBlankRow(int row) override
    {
        rows.push_back("");
        return row + 1;
    }
    // Stands in for the general property rows with one line, so that only the selection asked for
    // is compared and not the rows themselves.
    int AddPropertyRows(KtDbEntity*, int row, std::uint32_t selection) override
    {
        rows.push_back("properties " + std::to_string(selection));
        return row + 1;
    }
    // Kept in calling order, so a comparison also checks the sequence of the rows.
    std::vector<std::string> rows;
};

TEST(KtDbPictureInquiry, RowsOfAnEmbeddedAndOfAnUnloadablePicture)
{
    KtDbPicture p(nullptr, KtGeInstance(1.5, 2, 4, 3, KtGeAngle(0.25)));
    p.SetDIB(std::make_unique<Bytes>(MakeDib(2, 2, kQuad)));
    p.SetFlipV(1);
    Inquiry q;
    p.Inquire(&q);
    const std::vector<std::string> expected = {
        "9820 ** Embedded **", "9822 2 x 2 pixels", "9824 24 bits per pixel", "", "9826 False", "9827 True", "",
        "8913 1.500000,2.000000", "8856 0.250000 196867", "properties 211"};
    // The whole list is compared, blank separators included. Only the vertical flip was set, and
    // only row 9827 says True.
    EXPECT_EQ(q.rows, expected);

    KtDbPicture linked("/nowhere/plot.bmp", KtGeInstance(0, 0, 1, 1, KtGeAngle(0.0)));
    Inquiry r;
    linked.Inquire(&r);
    // Asserted first, since the next lines index the list.
    ASSERT_GE(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0], "9820 /nowhere/plot.bmp");
    EXPECT_EQ(r.rows[1], "0 ** Unable to load image **");
}

TEST(KtDbPictureEditRows, TheSevenRowsTheMixedMarksAndTheirApply)
{
    KtDbPicture p(nullptr, KtGeInstance(1, 2, 4, 3, KtGeAngle(0.5)));
    // The rows belong to no single picture: other fills and marks the very rows obtained here
    // through p. That is how one dialog serves a selection of several pictures.
    EDITDLGDATA* rows = p.EditDlgDataPtr();
    // Clears what an earlier use may have left in the shared rows.
    p.EditDlgDataClear();
    const int ids[7] = {3589, 3590, 3591, 3592, 3593, 3594, 3595};
    const std::int32_t kinds[7] = {17, 17, 17, 17, 17, 14, 14};
    const std::uint32_t states[7] = {0, 0, 0x10, 0x10, 0, 0, 0};
    const std::int32_t formats[7] = {0x04020103, 0x04020103, 0x00010103, 0x00010103, 0x00030103, 0x000C0101,
                                     0x000C0101};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].controlId, ids[i]);
        EXPECT_EQ(rows[i].kind, kinds[i]);
        EXPECT_EQ(rows[i].state, states[i]);
        EXPECT_EQ(rows[i].numberType, formats[i]);
        // The first five values are doubles and the two flips 4-byte integers. The casts further
        // down depend on this.
        EXPECT_EQ(rows[i].valueSize, i < 5 ? 8u : 4u);
    }
    EXPECT_EQ(std::uint32_t(rows[0].reserved), 0x80000000u);
    EXPECT_EQ(rows[5].reserved, 0x46);

    // The first picture fills the values; a second that differs in width
    // and horizontal flip marks those rows mixed, and only those.
    p.EditDlgSetData();
    EXPECT_DOUBLE_EQ(*static_cast<double*>(rows[2].value), 4.0);
    KtDbPicture other(nullptr, KtGeInstance(1, 2, 5, 3, KtGeAngle(0.5)));
    other.SetFlipH(1);
    // Widths 4 and 5 differ, and so do the horizontal flips. Bit 0x2 must appear in those two
    // rows, while the value shown stays the first picture's 4.
    other.EditDlgSetData();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ((rows[i].state & 0x2) != 0, i == 2 || i == 5) << i;
    EXPECT_DOUBLE_EQ(*static_cast<double*>(rows[2].value), 4.0);

    // The user types width 9 and ticks the flip: both pictures take them,
    // and keep what was not changed.
    *static_cast<double*>(rows[2].value) = 9.0;
    // Bit 0x4 marks a row as changed by the user. Apply takes over rows with this mark and leaves
    // the rest, so writing a value alone has no effect.
    rows[2].state |= 0x4;
    *static_cast<std::int32_t*>(rows[5].value) = 1;
    rows[5].state |= 0x4;
    for (KtDbPicture* q : {&p, &other}) {
        // The second picture goes from width 5 to 9 as well. Its height, position and angle come
        // from rows without the mark and keep their own values.
        q->EditDlgApply();
        EXPECT_DOUBLE_EQ(q->Instance().ScaleFactors().sx, 9.0);
        EXPECT_DOUBLE_EQ(q->Instance().ScaleFactors().sy, 3.0);
        EXPECT_EQ(q->Instance().Position(), KtGePoint3d(1, 2, 0));
        EXPECT_DOUBLE_EQ(double(q->Instance().Rotation()), 0.5);
        EXPECT_EQ(q->IsFlippedH(), 1);
        EXPECT_EQ(q->IsFlippedV(), 0);
    }
}

// ---- On a real drawing ------------------------------------------------------------------------------

class KtPictureDwg : public KtPolysDwgTest {
protected:
    // A BMP file of the 2 x 2 image: the file header, then the DIB.
    std::string WriteBmp(const std::string& name)
    {
        const Bytes dib = MakeDib(2, 2, kQuad);
        // The BMP file header is 14 bytes long.
        Bytes file(14, 0);
        file[0] = 'B', file[1] = 'M';
        // Total file size: 14 + 56 = 70.
        Put32(file, 2, std::uint32_t(14 + dib.size()));
        // Where the pixels start: 14 bytes of file header and 40 of DIB header.
        Put32(file, 10, 54);
        file.insert(file.end(), dib.begin(), dib.end());
        const std::string path = (std::filesystem::path(m_folder) / name).string();
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before its path is handed out.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
        return path;
    }
};

TEST_F(KtPictureDwg, TheCLayerMakesALinkedOrAnEmbeddedPicture)
{
    const std::string path = WriteBmp("plot.bmp");
    KtDwgAddDrawing add(*m_dwg);
    KtGeInstance at(0, 0, 4, 4, KtGeAngle(0.0));
    KtDbEntity* made = nullptr;
    // The three numbers after the path are embed, vertical flip and horizontal flip. Here the
    // picture stays linked and is flipped vertically.
    ASSERT_EQ(CAD_EntAddPicture(&add, path.c_str(), 0, 1, 0, &at, nullptr, nullptr, &made), 0x0FFFFF0Fu);
    auto* linked = dynamic_cast<KtDbPicture*>(made);
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->Filename(), path);
    EXPECT_EQ(linked->IsFlippedV(), 1);
    ASSERT_TRUE(linked->DIB());
    // The pixels are available through DIB(), but they belong to the image table and not to the
    // picture.
    EXPECT_EQ(linked->IsDibLocal(), 0);
    EXPECT_EQ(DibPixel(*linked->DIB(), 0, 0), kRed);

    ASSERT_EQ(CAD_EntAddPicture(&add, path.c_str(), 1, 0, 1, &at, nullptr, nullptr, &made), 0x0FFFFF0Fu);
    auto* embedded = dynamic_cast<KtDbPicture*>(made);
    ASSERT_TRUE(embedded);
    EXPECT_TRUE(embedded->IsImageEmbedded());
    // Once the image is inside the record the path is dropped, so the picture no longer depends on
    // the file.
    EXPECT_EQ(embedded->StoredFilename(), "");
    EXPECT_EQ(embedded->IsDibLocal(), 1);
    EXPECT_EQ(embedded->IsFlippedH(), 1);
    EXPECT_EQ(DibPixel(*embedded->HeldDib(), 1, 1), kGreen);

    EXPECT_EQ(CAD_EntAddPicture(nullptr, path.c_str(), 0, 0, 0, &at, nullptr, nullptr, &made), 0x21D69820u);
    // made still pointed to the embedded picture, so a null here shows that a failing call resets
    // the result instead of leaving it as it was.
    EXPECT_EQ(made, nullptr);
}

TEST_F(KtPictureDwg, MaskingIsOneStepThatUndoPutsBack)
{
    const std::string path = WriteBmp("plot.bmp");
    KtDwgAddDrawing add(*m_dwg);
    KtGeInstance at(0, 0, 2, 2, KtGeAngle(0.0));
    KtDbEntity* made = nullptr;
    ASSERT_EQ(CAD_EntAddPicture(&add, path.c_str(), 1, 0, 0, &at, nullptr, nullptr, &made), 0x0FFFFF0Fu);
    // The entity is found again by its UID after the undo, which may put another object in its
    // place; the old pointer is not used from then on.
    const std::uint32_t uid = made->GetUID();
    // Forgets the adding, so the undo below can only concern the masking.
    m_dwg->UndoClear();
    ASSERT_TRUE(m_dwg->UndoOpen("Mask"));
    // The lower left unit: the image's blue pixel.
    static_cast<KtDbPicture*>(made)->Mask(KtGeBox3d(0, 0, 0, 1, 1, 0));
    // Two units over two pixels: x 0..1, y 0..1 is column 0 of the bottom row, which is y 1
    // counted from the top.
    EXPECT_EQ(DibPixel(*static_cast<KtDbPicture*>(made)->HeldDib(), 0, 1), SheetRgb());
    EXPECT_EQ(DibPixel(*static_cast<KtDbPicture*>(made)->HeldDib(), 1, 1), kGreen);
    ASSERT_TRUE(m_dwg->Undo(true));
    auto* back = dynamic_cast<KtDbPicture*>(add.EntityHost()->FindEntityByUID(uid));
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->HeldDib());
    EXPECT_EQ(DibPixel(*back->HeldDib(), 0, 1), kBlue);
    // Checked beside the masked pixel, to show that the whole image came back and not just a
    // patch.
    EXPECT_EQ(DibPixel(*back->HeldDib(), 0, 0), kRed);
}

TEST_F(KtPictureDwg, ALinkedPictureDrawsThePixelsTheImageTableHoldsNow)
{
    const std::string path = WriteBmp("plot.bmp");
    KtDwgAddDrawing add(*m_dwg);
    KtGeInstance at(20, 20, 60, 60, KtGeAngle(0.0));
    KtDbEntity* made = nullptr;
    ASSERT_EQ(CAD_EntAddPicture(&add, path.c_str(), 0, 0, 0, &at, nullptr, nullptr, &made), 0x0FFFFF0Fu);
    auto* linked = dynamic_cast<KtDbPicture*>(made);
    ASSERT_TRUE(linked);
    KtView view(nullptr, 0, nullptr, nullptr, nullptr);
    KtGeBox2d box(0, 0, 100, 100);
    view.SetView2d(CRect(0, 0, 100, 100), box, nullptr);
    // A new device for each drawing but the same entity and view, so a difference between two
    // results can only come from the image.
    auto draw = [&] {
        KtDC dc;
        EXPECT_EQ(dc.BitmapStart(&view, kWhite), 1);
        linked->Render(&dc, 0);
        return dc.BitmapEnd();
    };
    Bytes px = draw();
    ASSERT_EQ(px.size(), 40u + 300u * 100u);
    EXPECT_EQ(DibPixel(px, 35, 35), kRed);
    EXPECT_EQ(DibPixel(px, 65, 65), kGreen);

    // The drawing's image of that file gets other pixels in its own block,
    // as when the image table reads the picture again: the next draw shows them.
    KtImage* image = KtImageLib::LoadImageA(path, m_dwg.get(), 0);
    ASSERT_TRUE(image);
    // The addresses must be equal: the picture refers to the table's block and holds no copy. The
    // rest of the test rests on this.
    ASSERT_EQ(&image->Dib(), linked->HeldDib());
    // All four colours change places, so no probe below could pass with the old pixels.
    image->SetDib(MakeDib(2, 2, {kGreen, kBlue, kWhite, kRed}));
    px = draw();
    EXPECT_EQ(DibPixel(px, 35, 35), kGreen);
    EXPECT_EQ(DibPixel(px, 65, 35), kBlue);
    EXPECT_EQ(DibPixel(px, 35, 65), kWhite);
    EXPECT_EQ(DibPixel(px, 65, 65), kRed);

    // Pixels freed under it: the placeholder's lines only, not the old image.
    image->FreeAll();
    px = draw();
    // The middle of a former image block, away from the outline, so white means that no pixels
    // were drawn.
    EXPECT_EQ(DibPixel(px, 35, 35), kWhite);
    EXPECT_EQ(DibPixel(px, 65, 35), kWhite);
    // Gives back the use taken by LoadImageA above.
    KtImageLib::ReleaseImage(path.c_str(), m_dwg.get(), 0);
}

TEST_F(KtPictureDwg, TheEntityTableMakesAPicture)
{
    // 16 is the kind that a picture reports as its Type().
    std::unique_ptr<KtDbEntity> e = KtEntityTypeCreate(16);
    ASSERT_TRUE(e);
    EXPECT_TRUE(dynamic_cast<KtDbPicture*>(e.get()));
    EXPECT_EQ(e->GetEntityName(), "Picture");
}

TEST_F(KtPictureDwg, LinkedNamesThatAreNoRegularFileLoadNothing)
{
    const std::string folder = (std::filesystem::path(m_folder) / "scans").string();
    std::filesystem::create_directory(folder);
    const std::string fifo = (std::filesystem::path(m_folder) / "pipe.bmp").string();
    // Opening a pipe that nobody writes to blocks, and /dev/zero never ends. A loader that tried
    // to read either would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    KtDwgAddDrawing add(*m_dwg);
    KtGeInstance at(0, 0, 4, 4, KtGeAngle(0.0));
    // The others are a folder, a path in Windows form, a name longer than file systems accept, and
    // bytes that are no UTF-8.
    for (const std::string& name : {folder, fifo, std::string("/dev/zero"), std::string("C:\\scans\\plot.jpg"),
                                    std::string(10000, 'x'), std::string("\xff\xfe.bmp")}) {
        SCOPED_TRACE(name.substr(0, 40));
        KtDbEntity* made = nullptr;
        // Embedding is asked for, and the picture is made although no image can be loaded: a
        // missing image is no failure of the call.
        ASSERT_EQ(CAD_EntAddPicture(&add, name.c_str(), 1, 0, 0, &at, nullptr, nullptr, &made), 0x0FFFFF0Fu);
        auto* p = dynamic_cast<KtDbPicture*>(made);
        ASSERT_TRUE(p);
        EXPECT_FALSE(p->HasBitmap());
        // A successful embedding empties the stored name. Here nothing was loaded, so the name is
        // the only thing left that tells which image was meant.
        EXPECT_EQ(p->StoredFilename(), name) << "the stored form is kept";
    }
}

} // namespace
