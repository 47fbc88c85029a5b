// The view's picture cache: keys, copies and its record.
#include "photo/view/tests/ProjectFixtures.h"

namespace {

std::unique_ptr<PfBitmap> Picture(PfColor colour, int w = 3, int h = 2)
{
    std::unique_ptr<PfBitmap> b = PfBitmap::Create(w, h, PfPixelFormat::Rgb24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->SetPixel(x, y, colour);
    return b;
}

} // namespace

TEST(ImageArray, AddImageAnswersByKey)
{
    CImageArray cache;
    const auto red = Picture(PfColor::Rgb(200, 0, 0));
    const auto blue = Picture(PfColor::Rgb(0, 0, 200));
    EXPECT_EQ(cache.AddImage(42, red.get(), 1), 0);   // new key
    EXPECT_EQ(cache.AddImage(42, blue.get(), 1), 42); // key present: its object id, nothing stored
    EXPECT_EQ(cache.AddImage(42, blue.get(), 2), 0);  // another picture index is another key
    EXPECT_EQ(cache.AddImage(7, nullptr, 1), -1);     // nothing to store
    const auto empty = PfBitmap::Create(0, 0, PfPixelFormat::Rgb24);
    EXPECT_EQ(cache.AddImage(8, empty.get(), 1), -1);
    EXPECT_EQ(cache.GetSize(), 2);

    std::unique_ptr<PfBitmap> got = cache.GetImage(42, 1);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->GetPixel(0, 0), PfColor::Rgb(200, 0, 0));
    EXPECT_NE(got.get(), cache.FindImage(42, 1)); // a copy of its own
    EXPECT_EQ(cache.GetImage(42, 3), nullptr);
    EXPECT_EQ(cache.GetImage(43, 1), nullptr);
}

TEST(ImageArray, RecordRoundTripAndLayout)
{
    CImageArray cache;
    const auto red = Picture(PfColor::Rgb(200, 0, 0));
    const auto green = Picture(PfColor::Rgb(0, 150, 0), 2, 5);
    cache.AddImage(42, red.get(), 1);
    cache.AddImage(9, green.get(), 4);
    PfArchiveWriter w(PfTextEncoding::Windows1252);
    cache.Serialize(w);
    const Bytes bytes = w.GetBuffer();
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(GetLong(bytes, 0), 2);
    const std::int32_t first = GetLong(bytes, 4);
    EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 12), (Bytes{0x89, 'P', 'N', 'G'}));
    const std::size_t second = 8 + static_cast<std::size_t>(first);
    const std::size_t ids = second + 4 + static_cast<std::size_t>(GetLong(bytes, second));
    ASSERT_EQ(bytes.size(), ids + 16);
    EXPECT_EQ(GetLong(bytes, ids), 42);
    EXPECT_EQ(GetLong(bytes, ids + 4), 9);
    EXPECT_EQ(GetLong(bytes, ids + 8), 1);
    EXPECT_EQ(GetLong(bytes, ids + 12), 4);

    CImageArray back;
    PfArchiveReader r(bytes);
    back.Serialize(r);
    EXPECT_TRUE(r.IsAtEnd());
    ASSERT_EQ(back.GetSize(), 2);
    ASSERT_NE(back.FindImage(9, 4), nullptr);
    EXPECT_EQ(back.FindImage(9, 4)->Height(), 5);
    EXPECT_EQ(back.FindImage(9, 4)->GetPixel(1, 4), PfColor::Rgb(0, 150, 0));
}

TEST(ImageArray, DamagedRecordsLeaveTheCacheAsItWas)
{
    CImageArray cache;
    const auto red = Picture(PfColor::Rgb(200, 0, 0));
    cache.AddImage(1, red.get(), 1);
    PfArchiveWriter w(PfTextEncoding::Windows1252);
    cache.Serialize(w);
    const Bytes good = w.GetBuffer();
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes huge = good;
    PutLong(huge, 0, INT32_MAX);
    Bytes negative = good;
    PutLong(negative, 4, -1);
    Bytes beyond = good;
    PutLong(beyond, 4, 1 << 30);
    const Case cases[] = {{"a huge count", huge},
                          {"a negative length", negative},
                          {"a picture beyond the data", beyond},
                          {"cut before the indexes", Bytes(good.begin(), good.end() - 2)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CImageArray target;
        const auto blue = Picture(PfColor::Rgb(0, 0, 200));
        target.AddImage(5, blue.get(), 5);
        PfArchiveReader r(c.bytes);
        EXPECT_THROW(target.Serialize(r), PfArchiveError);
        EXPECT_EQ(target.GetSize(), 1);
        EXPECT_NE(target.FindImage(5, 5), nullptr);
    }
}
