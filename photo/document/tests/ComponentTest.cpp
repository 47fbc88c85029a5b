// The component base: its record across the file versions, the picture
// block, the picture region, picture sharing and the held properties.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "photo/document/CLumoraComponent.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/platform/PfHexFixture.h"
#include "tests/support/platform/PfTestFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Offsets in the record: two rectangles, flags, rotation, page, block length.
constexpr std::size_t kRotationAt = 33;
// The two rectangles take 32 bytes, the flags 1, the rotation and the page 4 each: 32 + 1 + 4 + 4
// = 41. The fields are packed, so none of these offsets is a multiple of four.
constexpr std::size_t kBlockLengthAt = 41;
// Fields after the block have no fixed offset. With the 1-byte placeholder they begin at 46, with
// a longer block correspondingly later.
constexpr std::size_t kBlockAt = 45;

// sizeObject is a setting of the writer, not of the component, so the same component can be stored
// both ways and the results compared.
Bytes Stored(const CLumoraComponent& c, bool sizeObject = false)
{
    CLumoraArchiveWriter ar(sizeObject);
    c.Store(ar);
    return ar.TakeBuffer();
}

// Reads the record into c; false when it was refused. atEnd: all bytes read.
bool Read(CLumoraComponent& c, const Bytes& bytes, float version, CLumoraPictureSource* source = nullptr,
          bool* atEnd = nullptr)
{
    // The caller supplies the version, and it decides which fields are expected. The reader sees
    // bytes through a span, so the vector must outlive it.
    CLumoraArchiveReader ar(std::span<const std::uint8_t>(bytes.data(), bytes.size()), version, nullptr, source);
    try {
        c.Load(ar);
    } catch (const PfArchiveError&) {
        // Only an archive error counts as a refusal; any other exception leaves this helper and
        // fails the test. On a refusal atEnd keeps the caller's value, which is why callers start
        // it at false.
        return false;
    }
    if (atEnd)
        *atEnd = ar.IsAtEnd();
    return true;
}

// Overwrites four bytes in place and leaves the size alone. memcpy is needed because the offsets
// are unaligned. Nothing is bounds-checked, so at + 4 must not pass the end of b.
void PutLong(Bytes& b, std::size_t at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); }

// Replaces the 1-byte placeholder block of a fixture by block.
Bytes WithBlock(Bytes fixture, const Bytes& block)
{
    // Exactly one byte is removed, so the fixture must still hold the placeholder; a second call
    // on the result would leave the rest of the first block behind. A 40-byte block makes the
    // record 39 bytes longer.
    fixture.erase(fixture.begin() + kBlockAt);
    fixture.insert(fixture.begin() + kBlockAt, block.begin(), block.end());
    // The length lies in front of the block, so its offset has not moved. It must match the new
    // block, or the reader would look for the following fields in the wrong place.
    PutLong(fixture, kBlockLengthAt, static_cast<std::int32_t>(block.size()));
    return fixture;
}

Bytes Png(const PfImage& image)
{
    Bytes png;
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // Bytes cannot do.
    EXPECT_TRUE(PfEncodePng(image, png));
    return png;
}

// 6 × 3: row 0 red on the left two pixels, row 1 white, row 2 half-transparent
// blue on four pixels; the rest white.
PfImage SamplePicture()
{
    PfImage image(6, 3, PfRgba::Opaque(255, 255, 255));
    image.SetPixel(0, 0, PfRgba::Opaque(200, 0, 0));
    image.SetPixel(1, 0, PfRgba::Opaque(200, 0, 0));
    for (int x = 1; x < 5; ++x)
        image.SetPixel(x, 2, PfRgba{0, 0, 200, 128});
    return image;
}

// Stands in for the picture cache and the catalogue, and logs each question as object id and
// index. As constructed it has neither a cached picture nor a file, so a test sets only the answer
// it needs. The cached bitmap stays owned here; callers get a borrowed pointer.
struct FakeSource : CLumoraPictureSource {
    const PfBitmap* CachedPicture(int objectId, int index) override
    {
        cacheAsked.push_back({objectId, index});
        return cached.get();
    }
    std::string PictureFile(int objectId, int index) override
    {
        fileAsked.push_back({objectId, index});
        return file;
    }
    std::unique_ptr<PfBitmap> cached;
    std::string file;
    std::vector<std::pair<int, int>> cacheAsked, fileAsked;
};

// One row for each file version, with the values expected after loading. Where a version lacks a
// field, the row holds the component's default, for example contrast 1 and hue 0 up to version 10.
struct VersionCase {
    const char* fixture;
    float version;
    float contrast, hue;
    int pictureIndex; // 1: the catalogue's first picture, chosen when none was stored
    int depthShadow;
    float adjustRegion;
    int locked, inProposal;
};

// Two checks together pin the layout of each version: reading a field too many runs past the end
// and is refused, while reading one too few leaves atEnd false.
TEST(ComponentRecord, EachVersionReadsItsFieldsAndNoMore)
{
    const VersionCase cases[] = {
        {"data/component-v9.0.hex", 9.0f, 1, 0, 1, 0, 0, 0, 1},
        {"data/component-v10.0.hex", 10.0f, 1, 0, 1, 0, 0, 0, 1},
        {"data/component-v11.5.hex", 11.5f, 1.5f, 30, 3, 0, 0, 0, 1},
        {"data/component-v14.25.hex", 14.25f, 1.5f, 30, 3, 1, -0.5f, 0, 1},
        {"data/component-v15.1.hex", 15.1f, 1.5f, 30, 3, 1, -0.5f, 1, 0},
    };
    for (const VersionCase& vc : cases) {
        SCOPED_TRACE(vc.fixture);
        // A new component for each row, so a value loaded by one version cannot pass for the
        // default of the next.
        CLumoraComponent c;
        bool atEnd = false;
        ASSERT_TRUE(Read(c, PfReadHexFixture(vc.fixture), vc.version, nullptr, &atEnd));
        EXPECT_TRUE(atEnd);
        EXPECT_EQ(c.m_rect.left, 10);
        EXPECT_EQ(c.m_rect.bottom, 41);
        EXPECT_EQ(c.GetFlags(), 0x21);
        EXPECT_EQ(c.GetRotation(), 90);
        EXPECT_EQ(c.m_nPage, 2);
        EXPECT_EQ(c.m_nPictureWidth, 200);
        EXPECT_EQ(c.m_nPictureHeight, 150);
        EXPECT_EQ(c.m_nKind, 4);
        EXPECT_EQ(c.m_nOpacity, 80);
        EXPECT_EQ(c.m_ptShadowTip.x, 250);
        EXPECT_EQ(c.m_ptShadowTip.y, 175);
        EXPECT_EQ(c.m_objectData.ObjectID, 42);
        EXPECT_EQ(c.m_objectData.Category, "Groundcover");
        EXPECT_EQ(c.m_fContrast, vc.contrast);
        EXPECT_EQ(c.m_fHue, vc.hue);
        // Neutral means the adjustments are at their defaults, which holds for the two rows whose
        // records carry none.
        EXPECT_EQ(c.HasNeutralColors(), vc.version <= 10.0f);
        EXPECT_EQ(c.m_nPictureIndex, vc.pictureIndex);
        EXPECT_EQ(c.m_bDepthShadow, vc.depthShadow);
        EXPECT_EQ(c.m_fAdjustRegion, vc.adjustRegion);
        EXPECT_EQ(c.m_bLocked, vc.locked);
        EXPECT_EQ(c.m_bInProposal, vc.inProposal);
        ASSERT_NE(c.GetPenProperty(), nullptr);
        EXPECT_EQ(c.GetPenProperty()->GetWidth(), 5);
        EXPECT_EQ(c.GetPenProperty()->GetColor().argb, 0xFF102030u);
        EXPECT_EQ(c.GetBrushProperty()->GetAlpha(), 40);
        // The fixture's block is only the placeholder and no picture source was given, so there is
        // no picture and nothing to build a region from.
        EXPECT_EQ(c.GetPicture(), nullptr);
        EXPECT_TRUE(c.GetRegion().IsEmpty());
    }
}

// Loading and storing must be exact inverses at the current version; a field written in another
// order or width shows up as a byte difference here.
TEST(ComponentRecord, CurrentRecordIsWrittenBackByteForByte)
{
    const Bytes fixture = PfReadHexFixture("data/component-v15.1.hex");
    CLumoraComponent c;
    ASSERT_TRUE(Read(c, fixture, 15.1f));
    EXPECT_EQ(Stored(c), fixture);
    EXPECT_EQ(c.GetPictureBytes(), 1);

    // An old record is written with every field; the gated ones at their defaults.
    CLumoraComponent old;
    ASSERT_TRUE(Read(old, PfReadHexFixture("data/component-v9.0.hex"), 9.0f));
    const Bytes rewritten = Stored(old);
    // Storing does not remember the version a record came from. The 9.0 record therefore grows to
    // the full layout and has to be read back as 15.1, not as 9.0.
    EXPECT_EQ(rewritten.size(), fixture.size());
    CLumoraComponent again;
    bool atEnd = false;
    ASSERT_TRUE(Read(again, rewritten, 15.1f, nullptr, &atEnd));
    EXPECT_TRUE(atEnd);
    EXPECT_TRUE(again.HasNeutralColors());
    EXPECT_EQ(again.m_bInProposal, 1);
}

// Load has to be all or nothing. One component goes through every failed read, so a single field
// assigned before an error would show in the comparison with its earlier bytes.
TEST(ComponentRecord, TruncatedAndDamagedRecordsAreRefusedAndChangeNothing)
{
    const Bytes fixture = PfReadHexFixture("data/component-v15.1.hex");
    CLumoraComponent c(tagRECT{1, 2, 3, 4});
    const Bytes before = Stored(c);
    // Runs from the empty record to one byte short of the whole, so a cut falls inside each field
    // as well as between fields.
    for (std::size_t n = 0; n < fixture.size(); ++n) {
        const Bytes cut(fixture.begin(), fixture.begin() + static_cast<long>(n));
        EXPECT_FALSE(Read(c, cut, 15.1f)) << "cut at " << n;
    }
    EXPECT_EQ(Stored(c), before);

    Bytes beyond = fixture;
    // The block starts at 45, so only size - 45 bytes are left for it and a length equal to the
    // whole record cannot fit.
    PutLong(beyond, kBlockLengthAt, static_cast<std::int32_t>(fixture.size()));
    EXPECT_FALSE(Read(c, beyond, 15.1f));
    Bytes negative = fixture;
    PutLong(negative, kBlockLengthAt, -1);
    EXPECT_FALSE(Read(c, negative, 15.1f));
    // The record itself is intact here. Ordered comparisons with NaN are all false, so such a
    // version cannot be placed before or after any field's first version.
    EXPECT_FALSE(Read(c, fixture, std::numeric_limits<float>::quiet_NaN()));

    // The contrast, first of the adjustments, just after the object record.
    const Bytes adjustments = PfParseHexFixture("00 00 C0 3F 00 00 80 BE");
    // The position is searched for, so the test holds no offset for fields behind the object
    // record. The assertion below must come first, since a failed search would make the memcpy
    // write past the end.
    const auto at = std::search(fixture.begin(), fixture.end(), adjustments.begin(), adjustments.end());
    ASSERT_NE(at, fixture.end());
    Bytes nan = fixture;
    const float qnan = std::numeric_limits<float>::quiet_NaN();
    // Only the first four of the eight bytes found are replaced. The size and all lengths stay
    // valid, so the refusal can come only from the value.
    std::memcpy(nan.data() + (at - fixture.begin()), &qnan, 4);
    EXPECT_FALSE(Read(c, nan, 15.1f));
    EXPECT_EQ(Stored(c), before);
}

// A plain remainder is not enough, as it is negative for negative angles: -90 has to become 270.
// For the largest integer, 2147483647 - 5965232 × 360 = 127. The smallest leaves -128, and one
// more turn gives 232.
TEST(ComponentRecord, RotationsOfAnyIntegerComeIntoTheCircle)
{
    struct Case {
        std::int32_t stored;
        int expected; // the stored value minus whole turns, by hand
    } cases[] = {{370, 10}, {-90, 270}, {0, 0}, {360, 0}, {std::numeric_limits<std::int32_t>::min(), 232},
                 {std::numeric_limits<std::int32_t>::max(), 127}};
    for (const Case& k : cases) {
        Bytes fixture = PfReadHexFixture("data/component-v15.1.hex");
        PutLong(fixture, kRotationAt, k.stored);
        CLumoraComponent c;
        ASSERT_TRUE(Read(c, fixture, 15.1f));
        EXPECT_EQ(c.GetRotation(), k.expected) << k.stored;
        // No matrix is kept for an upright component, so users of the matrix must expect null. 360
        // counts as upright, because the test is on the reduced angle.
        EXPECT_EQ(c.GetRotationMatrix() == nullptr, k.expected == 0);
        EXPECT_NE(c.GetFlipMatrix(), nullptr); // flag 0x20
    }
}

TEST(ComponentPicture, PlaceholderWithoutPictureAndNoDecodeGivesNone)
{
    CLumoraComponent c(tagRECT{0, 0, 10, 10});
    // A width without a picture. The block written must still be the single placeholder byte,
    // whatever the size fields say.
    c.m_nPictureWidth = 33;
    const Bytes b = Stored(c);
    std::int32_t length = 0;
    std::memcpy(&length, b.data() + kBlockLengthAt, 4);
    EXPECT_EQ(length, 1);
    EXPECT_EQ(b[kBlockAt], 1);

    // A block that is no PNG is read past and gives no picture.
    const Bytes junk = WithBlock(PfReadHexFixture("data/component-v15.1.hex"), Bytes(40, 0xAB));
    CLumoraComponent d;
    bool atEnd = false;
    ASSERT_TRUE(Read(d, junk, 15.1f, nullptr, &atEnd));
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(d.GetPicture(), nullptr);
    EXPECT_TRUE(d.GetRegion().IsEmpty());
    EXPECT_EQ(d.m_nPictureWidth, 200);
}

TEST(ComponentPicture, LoadedPictureHasNoAlphaAndARegionOfItsNonWhitePixels)
{
    const PfImage image = SamplePicture();
    Bytes fixture = WithBlock(PfReadHexFixture("data/component-v15.1.hex"), Png(image));
    CLumoraComponent c;
    ASSERT_TRUE(Read(c, fixture, 15.1f));
    ASSERT_NE(c.GetPicture(), nullptr);
    EXPECT_FALSE(c.GetPicture()->HasAlpha());
    // The source pixel had alpha 128 and blue 200. Alpha is raised to 255 and the colour is left
    // as it was, not blended with white.
    EXPECT_EQ(c.GetPicture()->GetPixel(2, 2).A(), 255);
    EXPECT_EQ(c.GetPicture()->GetPixel(2, 2).B(), 200);
    // Two pixels of row 0 and four of row 2 are not white.
    EXPECT_EQ(c.GetRegion().Area(), 6);
    EXPECT_TRUE(c.GetRegion().Contains(1, 0));
    EXPECT_TRUE(c.GetRegion().Contains(4, 2));
    EXPECT_FALSE(c.GetRegion().Contains(3, 1));

    // Written back: a PNG of the same size and colours.
    const Bytes again = Stored(c);
    std::int32_t n = 0;
    std::memcpy(&n, again.data() + kBlockLengthAt, 4);
    PfImage decoded;
    ASSERT_EQ(PfDecodePng(again.data() + kBlockAt, static_cast<std::size_t>(n), decoded), PfCodecStatus::Ok);
    EXPECT_EQ(decoded.Width(), 6);
    EXPECT_EQ(decoded.Pixel(0, 0), PfRgba::Opaque(200, 0, 0));
    EXPECT_EQ(decoded.Pixel(2, 2), PfRgba::Opaque(0, 0, 200));
}

// Overrides the virtual that Load consults when it builds the region from a picture.
struct RectangularRegion : CLumoraComponent {
    bool HasRectangularRegion() const override { return true; }
};

TEST(ComponentPicture, PlainRectangleLightsTakeTheWholePictureAsRegion)
{
    RectangularRegion c;
    ASSERT_TRUE(Read(c, WithBlock(PfReadHexFixture("data/component-v15.1.hex"), Png(SamplePicture())), 15.1f));
    // All 6 × 3 = 18 pixels, white ones included, where the base class finds 6 in the same
    // picture.
    EXPECT_EQ(c.GetRegion().Area(), 18);
}

TEST(ComponentPicture, SizeObjectScalesOnlyTheWrittenCopy)
{
    CLumoraComponent c(tagRECT{100, 100, 300, 250});
    // The picture is twice the size of the 200 × 150 rectangle in each direction, so a scaled copy
    // is easy to tell from the original.
    c.SetPicture(PfBitmap::Create(400, 300));
    const Bytes b = Stored(c, true);
    std::int32_t n = 0;
    std::memcpy(&n, b.data() + kBlockLengthAt, 4);
    PfImage decoded;
    ASSERT_EQ(PfDecodePng(b.data() + kBlockAt, static_cast<std::size_t>(n), decoded), PfCodecStatus::Ok);
    EXPECT_EQ(decoded.Width(), 200);
    EXPECT_EQ(decoded.Height(), 150);
    std::int32_t w = 0, h = 0;
    // The picture size follows directly after the n bytes of the block. It has to describe the
    // scaled copy that was written, not the 400 × 300 picture still held.
    std::memcpy(&w, b.data() + kBlockAt + static_cast<std::size_t>(n), 4);
    std::memcpy(&h, b.data() + kBlockAt + static_cast<std::size_t>(n) + 4, 4);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 150);
    EXPECT_EQ(c.GetPicture()->Width(), 400);

    // Without the preference, or on an empty rectangle, the size stays.
    Stored(c, false);
    EXPECT_EQ(c.m_nPictureWidth, 400);
    // Width and height are both 0, so there is no size to scale to.
    CLumoraComponent empty(tagRECT{5, 5, 5, 5});
    empty.SetPicture(PfBitmap::Create(40, 30));
    Stored(empty, true);
    EXPECT_EQ(empty.m_nPictureWidth, 40);
    EXPECT_EQ(empty.m_nPictureHeight, 30);
}

TEST(ComponentPicture, CataloguePicturesComeFromTheCacheOrTheCatalogue)
{
    const Bytes fixture = PfReadHexFixture("data/component-v15.1.hex"); // object 42, index 3, kind 4
    {
        // A cached picture is used to compute the region but is not kept by the component, and the
        // catalogue file is not asked for once the cache has answered.
        FakeSource source;
        source.cached = PfBitmap::FromImage(SamplePicture());
        CLumoraComponent c;
        ASSERT_TRUE(Read(c, fixture, 15.1f, &source));
        ASSERT_EQ(source.cacheAsked.size(), 1u);
        EXPECT_EQ(source.cacheAsked[0], std::make_pair(42, 3));
        EXPECT_TRUE(source.fileAsked.empty());
        EXPECT_EQ(c.GetPicture(), nullptr); // borrowed at each drawing
        EXPECT_EQ(c.m_bSharedPicture, 0);
        EXPECT_EQ(c.GetRegion().Area(), 6);
    }
    {
        // A 9.0 record has no index: the first picture is asked for, from the file.
        PfTestFolder folder;
        const std::string path = (folder.Path() / "plant.png").string();
        const Bytes png = Png(SamplePicture());
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before the component reads it. Binary mode keeps the PNG bytes from being
        // translated.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), long(png.size()));
        FakeSource source;
        source.file = path;
        CLumoraComponent c;
        ASSERT_TRUE(Read(c, PfReadHexFixture("data/component-v9.0.hex"), 9.0f, &source));
        ASSERT_EQ(source.fileAsked.size(), 1u);
        EXPECT_EQ(source.fileAsked[0], std::make_pair(42, 1));
        ASSERT_NE(c.GetPicture(), nullptr);
        EXPECT_EQ(c.GetPicture()->Width(), 6);
    }
    {
        // Pictures laid along a line never share the cache; object 0 asks nobody.
        Bytes wall = fixture;
        PutLong(wall, kBlockAt + 1 + 16, 13); // the kind, after size and two flags
        FakeSource source;
        CLumoraComponent c;
        ASSERT_TRUE(Read(c, wall, 15.1f, &source));
        EXPECT_EQ(c.m_nKind, 13);
        EXPECT_TRUE(source.cacheAsked.empty());
        // The source names no file, but the question must still have been asked, once.
        EXPECT_EQ(source.fileAsked.size(), 1u);

        Bytes none = fixture;
        // The object id 42 and the four bytes after it. The longer pattern is less likely to match
        // elsewhere in the record; only the id is then set to 0.
        const Bytes id = PfParseHexFixture("2A 00 00 00 07 00 00 00");
        const auto at = std::search(none.begin(), none.end(), id.begin(), id.end());
        ASSERT_NE(at, none.end());
        PutLong(none, static_cast<std::size_t>(at - none.begin()), 0);
        FakeSource nobody;
        CLumoraComponent d;
        ASSERT_TRUE(Read(d, none, 15.1f, &nobody));
        EXPECT_EQ(d.m_objectData.ObjectID, 0);
        EXPECT_TRUE(nobody.cacheAsked.empty());
        EXPECT_TRUE(nobody.fileAsked.empty());
        EXPECT_EQ(d.m_nPictureIndex, 3);
    }
}

// Each holder of a property owns one reference. The component takes one on adding and gives it
// back when it is destroyed, so the count goes 1, 2, 1 and the caller's object outlives the
// component.
TEST(ComponentProperties, HeldOnceAndReleasedAtTheEnd)
{
    auto* shared = new CLumoraBrushProperty();
    shared->SetRefCount(1); // the caller's own reference
    {
        CLumoraComponent c(tagRECT{0, 0, 1, 1});
        ASSERT_EQ(c.GetProperties().size(), 2u);
        EXPECT_EQ(c.GetProperties()[0]->GetId(), CLumoraProperty::kPenId);
        EXPECT_EQ(c.GetProperties()[1]->GetId(), CLumoraProperty::kBrushId);
        EXPECT_EQ(c.GetProperties()[0]->GetRefCount(), 1);
        c.RemoveProperty(CLumoraProperty::kBrushId);
        EXPECT_EQ(c.GetBrushProperty(), nullptr);
        // The setters and getters must accept a missing property: setting does nothing and the
        // type reads as 0.
        c.SetBrushColor(PfColor::Rgb(1, 2, 3)); // no brush: nothing
        EXPECT_EQ(c.GetBrushType(), 0);
        c.AddProperty(shared);
        EXPECT_EQ(shared->GetRefCount(), 2);
        EXPECT_EQ(c.GetBrushProperty(), shared);
        // 511 comes back as 255, the largest width that fits in one byte.
        c.SetPenWidth(0x1FF);
        EXPECT_EQ(c.GetPenWidth(), 0xFF);
        // One call reaches both the pen's inner brush and the separate brush, here the shared one,
        // so every other holder of that brush sees the change too.
        c.SetAlpha(40);
        EXPECT_EQ(c.GetPenProperty()->GetInnerBrush()->GetAlpha(), 40);
        EXPECT_EQ(shared->GetAlpha(), 40);
    }
    EXPECT_EQ(shared->GetRefCount(), 1);
    shared->Release();
}

// The source has lock 1, proposal 0 and band -0.5, each different from the target's 0, 1 and 0, so
// copying any of them by mistake would be noticed.
TEST(ComponentState, CopyStateLeavesLockProposalAndBandAlone)
{
    CLumoraComponent source;
    ASSERT_TRUE(Read(source, PfReadHexFixture("data/component-v15.1.hex"), 15.1f));
    CLumoraComponent c(tagRECT{0, 0, 1, 1});
    c.CopyState(source);
    EXPECT_EQ(c.m_rect.right, 31);
    EXPECT_EQ(c.GetRotation(), 90);
    EXPECT_NE(c.GetRotationMatrix(), nullptr);
    EXPECT_EQ(c.m_fHue, 30);
    EXPECT_EQ(c.m_objectData.ObjectID, 42);
    EXPECT_EQ(c.GetPenProperty()->GetWidth(), 5);
    // The pen is copied, not shared; otherwise a later change to one component's pen would alter
    // the other.
    EXPECT_NE(c.GetPenProperty(), source.GetPenProperty());
    EXPECT_EQ(c.m_bLocked, 0);
    EXPECT_EQ(c.m_bInProposal, 1);
    EXPECT_EQ(c.m_fAdjustRegion, 0);
    // The centre keeps the half: (10 + 31) / 2 = 20.5 across, where integer division would give
    // 20.
    EXPECT_EQ(c.GetCenter(), (PfPointF{20.5f, 30.5f}));
}

} // namespace
