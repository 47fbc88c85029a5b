// The view's picture cache: keys, copies and its record.
#include "photo/view/tests/ProjectFixtures.h"
#include "tests/support/platform/PfTestFlatPng.h"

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
    EXPECT_EQ(cache.AddImage(7, nullptr, 1), 0);      // a new key without a picture: nothing stored
    EXPECT_EQ(cache.AddImage(42, nullptr, 1), -1);    // a key present, no picture given
    const auto empty = PfBitmap::Create(0, 0, PfPixelFormat::Rgb24);
    EXPECT_EQ(cache.AddImage(8, empty.get(), 1), 0); // no picture made: nothing stored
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

TEST(ImageArray, GetImageAnswersNullForObjectIdsNotAboveZero)
{
    CImageArray cache;
    const auto red = Picture(PfColor::Rgb(200, 0, 0));
    struct Case {
        int objectId;
        bool found;
    };
    const Case cases[] = {{1, true}, {0, false}, {-1, false}, {INT32_MIN, false}, {INT32_MAX, true}};
    for (const Case& c : cases)
        cache.AddImage(c.objectId, red.get(), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objectId);
        EXPECT_EQ(cache.GetImage(c.objectId, 3) != nullptr, c.found);
        EXPECT_EQ(cache.FindImage(c.objectId, 3) != nullptr, c.found);
    }
}

namespace {

CLumoraImage* Shown(CLumoraEngineDoc& doc, int objectId, int pictureIndex)
{
    auto* image = new CLumoraImage(tagRECT{0, 0, 10, 10});
    image->m_objectData.ObjectID = objectId;
    image->m_nPictureIndex = pictureIndex;
    doc.AddComponent(image);
    return image;
}

} // namespace

TEST(ImageArray, PurgeDropsThePicturesNoComponentShows)
{
    // Entries in cache order; the document shows the keys marked kept. The
    // entries dropped lie next to each other, at the start and at the end.
    struct Entry {
        int objectId, pictureIndex;
        bool shown;
    };
    const Entry entries[] = {{10, 1, false}, {11, 1, false}, {12, 1, true}, {12, 2, false},
                             {13, 1, false}, {14, 1, true},  {15, 1, false}, {16, 1, false}};
    CLumoraEngineDoc doc;
    CImageArray cache;
    const auto green = Picture(PfColor::Rgb(0, 150, 0));
    for (const Entry& e : entries) {
        ASSERT_EQ(cache.AddImage(e.objectId, green.get(), e.pictureIndex), 0);
        if (e.shown)
            Shown(doc, e.objectId, e.pictureIndex);
    }
    Shown(doc, 11, 2); // the same object with another picture keeps nothing
    Shown(doc, 99, 1); // a component without a cached picture
    EXPECT_EQ(cache.Purge(doc), 2);
    ASSERT_EQ(cache.GetSize(), 2);
    EXPECT_EQ(cache.GetEntries()[0].objectId, 12);
    EXPECT_EQ(cache.GetEntries()[0].pictureIndex, 1);
    EXPECT_EQ(cache.GetEntries()[1].objectId, 14);

    // With every component gone the cache empties.
    for (CLumoraComponent* c : std::vector<CLumoraComponent*>(doc.GetComponents())) {
        doc.RemoveComponent(c);
        delete c;
    }
    EXPECT_EQ(cache.Purge(doc), 0);
    EXPECT_EQ(cache.GetSize(), 0);
}

TEST(ImageArray, PurgeKeepsAnEntryWithoutItsPicture)
{
    // A picture that did not decode on reading is no picture to free.
    Bytes bytes = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0, 0, 1, 0, 0, 0};
    PfArchiveReader r(bytes);
    CImageArray cache;
    cache.Serialize(r);
    ASSERT_EQ(cache.GetSize(), 1);
    EXPECT_EQ(cache.GetImage(5, 1), nullptr);
    CLumoraEngineDoc doc;
    EXPECT_EQ(cache.Purge(doc), 1);
}

TEST(ImageArray, PicturesThatDoNotDecodeAreWrittenBackAsRead)
{
    // Beside a picture that decodes: one beyond the decoder's pixel limit
    // (9000 x 8000) and one cut short in its data.
    const Bytes large = PfTestFlatPng(9000, 8000, 0x40);
    ASSERT_FALSE(large.empty());
    CImageArray source;
    const auto red = Picture(PfColor::Rgb(200, 0, 0));
    source.AddImage(42, red.get(), 1);
    PfArchiveWriter w(PfTextEncoding::Windows1252);
    source.Serialize(w);
    const Bytes one = w.GetBuffer();
    const auto redLength = static_cast<std::size_t>(GetLong(one, 4));
    const Bytes redPng(one.begin() + 8, one.begin() + 8 + static_cast<long>(redLength));
    const Bytes cut(redPng.begin(), redPng.begin() + static_cast<long>(redLength / 2));
    Bytes bytes;
    const auto putLong = [&bytes](std::int32_t v) {
        bytes.resize(bytes.size() + 4);
        PutLong(bytes, bytes.size() - 4, v);
    };
    putLong(3);
    for (const Bytes* png : {&redPng, &large, &cut}) {
        putLong(static_cast<std::int32_t>(png->size()));
        bytes.insert(bytes.end(), png->begin(), png->end());
    }
    for (std::int32_t v : {42, 43, 44, 1, 2, 3})
        putLong(v);

    CImageArray cache;
    PfArchiveReader r(bytes);
    cache.Serialize(r);
    EXPECT_TRUE(r.IsAtEnd());
    ASSERT_EQ(cache.GetSize(), 3);
    EXPECT_NE(cache.FindImage(42, 1), nullptr);
    EXPECT_EQ(cache.FindImage(43, 2), nullptr);
    EXPECT_EQ(cache.FindImage(44, 3), nullptr);
    PfArchiveWriter again(PfTextEncoding::Windows1252);
    cache.Serialize(again);
    const Bytes written = again.GetBuffer();
    EXPECT_TRUE(written == bytes) << "written " << written.size() << " bytes of " << bytes.size();
}
