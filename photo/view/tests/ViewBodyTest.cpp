// The view's part of the project file read from bytes laid out by hand: the
// fields each version holds, the picture cache with its sharing, and damaged
// lengths and counts refused without a crash or a large allocation.
#include <limits>

#include "photo/view/tests/ProjectFixtures.h"
#include "photo/view/tests/ViewFakes.h"
#include "platform/PfStringTable.h"

// Lays out the bytes of a view's body by hand, runs them through CDocView::Serialize and compares
// the view's members with the values that went in. Body appends typed values to a buffer, MakeBody
// chains them in file order with the later groups switched by Fields, and Read loads the result
// and checks that no byte is left over. Bodies expected to throw get a reader of their own instead
// of Read, and the last test wraps one in a whole project file. Tests that damage, cut or inspect
// the bytes compute offsets from MakeBody's layout, so a changed field or string there must be
// carried into those sums.
extern const PfModule g_pictavoModule;

namespace {

// A 4 x 3 picture: (0, 2) is (60, 100, 200), (1, 1) is (100, 150, 70).
const char* const kBackgroundPng =
    "89 50 4E 47 0D 0A 1A 0A 00 00 00 0D 49 48 44 52 00 00 00 04 00 00 00 03 08 06 00 00 00 B4 F4 AE"
    "C6 00 00 00 01 73 52 47 42 00 AE CE 1C E9 00 00 00 2A 49 44 41 54 08 99 63 8C EA B1 F9 CF C0 C0"
    "C0 20 F7 C6 86 81 81 81 81 81 89 81 81 81 81 8B 8B 8B 01 46 B3 3C BA D1 C3 80 0C 00 C3 87 05 F1"
    "91 4A 08 23 00 00 00 00 49 45 4E 44 AE 42 60 82";
// A 3 x 2 picture: (0, 0) is (200, 30, 30).
const char* const kPlantPng =
    "89 50 4E 47 0D 0A 1A 0A 00 00 00 0D 49 48 44 52 00 00 00 03 00 00 00 02 08 06 00 00 00 9D 74 66"
    "1A 00 00 00 01 73 52 47 42 00 AE CE 1C E9 00 00 00 21 49 44 41 54 08 99 05 C1 31 01 00 30 0C 03"
    "A0 88 D8 9D BB B2 27 A7 AE 28 64 5B D0 3F F2 66 41 12 07 C7 5C 0E E3 4D 78 49 F3 00 00 00 00 49"
    "45 4E 44 AE 42 60 82";

// Adjacent literals join without a blank between them, so the text handed over has runs such as
// AEC6 at the seams.
Bytes Hex(const char* text) { return PfParseHexFixture(text); }

// The body assembled field by field.
struct Body {
    Bytes b;
    // Low byte first, whatever the host's byte order: 7 becomes 07 00 00 00. Returning the body
    // lets the calls chain in file order.
    Body& Long(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    // Adds no length of its own; a caller that needs one writes it first, as Blob does.
    Body& Raw(const Bytes& bytes)
    {
        b.insert(b.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // The 32-bit byte count comes before the picture, so a blob takes 4 bytes more than its PNG.
    // The offset sums below rely on that 4.
    Body& Blob(const Bytes& png) { return Long(static_cast<std::uint32_t>(png.size())).Raw(png); }
    // Stands where a blob could: length 1, then the single byte 1, five bytes in all.
    Body& Marker() { return Long(1).Raw({1}); }
    // A string of fewer than 255 single-byte characters.
    Body& Text(const std::string& s)
    {
        // One length byte, so "Mulch" takes 6 bytes. The cast keeps only the low 8 bits: a size of
        // 256 would be written as 0.
        b.push_back(static_cast<std::uint8_t>(s.size()));
        return Raw(Bytes(s.begin(), s.end()));
    }
    // Takes the bit pattern instead of a double, so the bytes written do not depend on how the
    // host stores one.
    Body& Double(std::uint64_t bits)
    {
        for (int i = 0; i < 8; ++i)
            b.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
        return *this;
    }
};

// Both quantities are exact in binary, so the test can compare them for equality without a
// tolerance.
constexpr std::uint64_t kOneAndAHalf = 0x3FF8000000000000ull; // 1.5
constexpr std::uint64_t kTwoAndAQuarter = 0x4002000000000000ull; // 2.25

struct Fields {
    // In file order, which the brace lists such as {true, false, false, false, false} depend on.
    bool timer, link, depth, cache, lists;
};

// Fields 1 to 9: the background, a stored page of 7 x 5 (not the picture's
// 4 x 3), shadows 1, dimension 50, metres, growth 3, auto scale 1, brush 25;
// then the gated fields as asked.
Bytes MakeBody(const Fields& f, bool cachePictureDecodes = true)
{
    Body body;
    body.Blob(Hex(kBackgroundPng)).Long(7).Long(5).Long(1).Long(50).Long(0).Long(3).Long(1).Long(25);
    if (f.timer)
        body.Long(1);
    if (f.link)
        body.Long(120).Long(30).Long(4001);
    if (f.depth)
        body.Long(1);
    // One entry: the count, the picture, then object id 42 and picture index 2. GetImage(42, 2)
    // looks it up by that pair.
    if (f.cache) {
        body.Long(1);
        if (cachePictureDecodes)
            body.Blob(Hex(kPlantPng));
        else
            body.Marker();
        body.Long(42).Long(2);
    }
    // Three lists, each with its own count: 17 bytes of names, 20 of quantities, 16 of sizes.
    if (f.lists) {
        body.Long(2).Text("Mulch").Text("Pavers");
        body.Long(2).Double(kOneAndAHalf).Double(kTwoAndAQuarter);
        body.Long(2).Text("cu yd").Text("sq ft");
    }
    return body.b;
}

void Read(Project& p, const Bytes& bytes, float version)
{
    CLumoraArchiveReader ar(bytes, version, &p.doc, &p.view);
    p.view.Serialize(ar);
    // Values alone would not show a field left unread at the end of the body; the leftover bytes
    // do.
    EXPECT_TRUE(ar.IsAtEnd()) << ar.GetRemaining() << " bytes left unread";
}

} // namespace

TEST(ViewBody, EachVersionReadsTheFieldsItHolds)
{
    struct Case {
        // 9.0 lies on its gate and still lacks the timer, while 12.2 and 15.1 lie on theirs and
        // already hold the new fields. 11.0 reads the same as 9.5, being below 11.5.
        float version;
        Fields fields;
    };
    // Field 10 from above 9.0, 11 to 13 from 11.5, 14 from 12.0, the cache
    // from 12.2, the lists from 15.1.
    const Case cases[] = {
        {9.0f, {false, false, false, false, false}},  {9.5f, {true, false, false, false, false}},
        {11.0f, {true, false, false, false, false}},  {12.2f, {true, true, true, true, false}},
        {15.1f, {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        FakeViewApp app;
        app.m_options.singleImage = 1; // the file decides, not the option
        Project p;
        Read(p, MakeBody(c.fields), c.version);
        const CDocView& v = p.view;
        ASSERT_NE(v.GetBackground(), nullptr);
        EXPECT_EQ(v.GetBackground()->GetPixel(0, 2), PfColor::Rgb(60, 100, 200));
        EXPECT_EQ(v.GetBackground()->GetPixel(1, 1), PfColor::Rgb(100, 150, 70));
        EXPECT_EQ(v.m_pageWidth, 7);
        EXPECT_EQ(v.m_pageHeight, 5);
        EXPECT_EQ(v.m_shadows, 1);
        EXPECT_EQ(v.m_projectDimension, 50);
        EXPECT_EQ(v.m_dimensionSetting, 0);
        EXPECT_EQ(v.m_growthSetting, 3);
        EXPECT_EQ(v.m_autoScale, 1);
        EXPECT_EQ(v.m_brushSize, 25);
        EXPECT_EQ(v.m_showTimer, c.fields.timer ? 1 : 0);
        // Where the version has no such fields, all three members are expected to hold -32767
        // rather than 0.
        EXPECT_EQ(v.m_linkableDimension.measured, c.fields.link ? 120 : -32767);
        EXPECT_EQ(v.m_linkableDimension.length, c.fields.link ? 30 : -32767);
        EXPECT_EQ(v.m_linkableDimension.unit, c.fields.link ? 4001 : -32767);
        EXPECT_EQ(v.m_depthShadow, c.fields.depth ? 1 : 0);
        EXPECT_EQ(v.m_imageCache.GetSize(), c.fields.cache ? 1 : 0);
        EXPECT_EQ(v.m_singleImage, c.fields.cache ? 1 : 0);
        if (c.fields.cache) {
            std::unique_ptr<PfBitmap> got = v.m_imageCache.GetImage(42, 2);
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(got->Width(), 3);
            EXPECT_EQ(got->GetPixel(0, 0), PfColor::Rgb(200, 30, 30));
        }
        EXPECT_EQ(v.m_itemNames, c.fields.lists ? (std::vector<std::string>{"Mulch", "Pavers"})
                                                : std::vector<std::string>{});
        EXPECT_EQ(v.m_itemQuantities, c.fields.lists ? (std::vector<double>{1.5, 2.25}) : std::vector<double>{});
        EXPECT_EQ(v.m_itemSizes, c.fields.lists ? (std::vector<std::string>{"cu yd", "sq ft"})
                                                : std::vector<std::string>{});
    }
}

TEST(ViewBody, AnEntryWhosePictureDoesNotDecodeIsKeptWithoutItsPicture)
{
    FakeViewApp app;
    app.m_options.singleImage = 0;
    Project p;
    Read(p, MakeBody({true, true, true, true, true}, false), 15.1f);
    // The count read decides the sharing; the entry reads back as written.
    EXPECT_EQ(p.view.m_singleImage, 1);
    ASSERT_EQ(p.view.m_imageCache.GetSize(), 1);
    EXPECT_EQ(p.view.m_imageCache.GetEntries()[0].objectId, 42);
    EXPECT_EQ(p.view.m_imageCache.GetEntries()[0].pictureIndex, 2);
    EXPECT_EQ(p.view.m_imageCache.GetImage(42, 2), nullptr);

    CLumoraArchiveWriter w;
    p.view.Serialize(w);
    const Bytes written = w.GetBuffer();
    // Counted back from the end, so the size the background is encoded to does not matter. The
    // terms are the entry with its count (17), the names (17), the quantities (20) and the sizes
    // (16): the cache starts 70 bytes before the end.
    const std::size_t cacheAt = written.size() - (4 + 4 + 1 + 4 + 4) - (4 + 6 + 7) - (4 + 16) - (4 + 6 + 6);
    EXPECT_EQ(Bytes(written.begin() + static_cast<long>(cacheAt), written.begin() + static_cast<long>(cacheAt) + 17),
              (Bytes{1, 0, 0, 0, 1, 0, 0, 0, 1, 42, 0, 0, 0, 2, 0, 0, 0}));
}

TEST(ViewBody, AMarkerForTheBackgroundKeepsThePictureAndTakesThePageSize)
{
    FakeViewApp app;
    Project p;
    // 9 x 9 differs from both the stored page, 7 x 5, and the file's picture, 4 x 3, so the checks
    // can tell the three apart.
    const auto old = PfBitmap::Create(9, 9, PfPixelFormat::Rgb24);
    old->SetPixel(0, 0, PfColor::Rgb(1, 2, 3));
    p.view.SetBackgroundPicture(old.get());
    Bytes bytes = MakeBody({true, true, true, true, true});
    const std::size_t png = Hex(kBackgroundPng).size();
    Body marked;
    // Skips the original blob, its 4 length bytes and the PNG, and puts the marker in its place;
    // the rest of the body is unchanged.
    marked.Marker().Raw(Bytes(bytes.begin() + 4 + static_cast<long>(png), bytes.end()));
    Read(p, marked.b, 15.1f);
    ASSERT_NE(p.view.GetBackground(), nullptr);
    EXPECT_EQ(p.view.GetBackground()->GetPixel(0, 0), PfColor::Rgb(1, 2, 3));
    EXPECT_EQ(p.view.m_pageWidth, 7);
    EXPECT_EQ(p.view.m_pageHeight, 5);
}

TEST(ViewBody, DamagedLengthsAndCountsAreRefusedAndTheViewStaysAsItWas)
{
    const Bytes good = MakeBody({true, true, true, true, true});
    const std::size_t background = Hex(kBackgroundPng).size();
    const std::size_t fields = 4 + background;               // field 2
    // Fields 2 to 9 are eight longs, then come the timer (4), the link (12) and the depth (4): 52
    // bytes after field 2 starts.
    const std::size_t cache = fields + 8 * 4 + 4 + 12 + 4;   // field 15
    const std::size_t cacheBlob = cache + 4;
    const std::size_t names = cache + 4 + 4 + Hex(kPlantPng).size() + 8; // field 16
    const std::size_t quantities = names + 4 + 6 + 7;
    const std::size_t sizes = quantities + 4 + 16;
    // Ties the sums to MakeBody: if the layout changes, the test stops here instead of damaging
    // the wrong bytes.
    ASSERT_EQ(sizes + 4 + 6 + 6, good.size());
    struct Case {
        const char* name;
        std::size_t at;
        std::uint32_t value;
    };
    // The small counts also have to run out. Five quantities need 40 bytes where 32 remain; 100
    // names need at least a length byte each where 49 remain; a third size finds nothing left.
    const Case cases[] = {
        {"background length -1", 0, 0xFFFFFFFFu},
        {"background length 2^31 - 1", 0, 0x7FFFFFFFu},
        {"background length 2^31", 0, 0x80000000u},
        {"cache count 2^31", cache, 0x80000000u},
        {"cache count 2^31 - 1", cache, 0x7FFFFFFFu},
        {"cache count -1", cache, 0xFFFFFFFFu},
        {"cache picture length -1", cacheBlob, 0xFFFFFFFFu},
        {"cache picture length 2^31 - 1", cacheBlob, 0x7FFFFFFFu},
        {"names past the end", names, 100},
        {"names count 2^31 - 1", names, 0x7FFFFFFFu},
        {"quantities past the end", quantities, 5},
        {"quantities count 2^31 - 1", quantities, 0x7FFFFFFFu},
        {"sizes past the end", sizes, 3},
        {"sizes count -1", sizes, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = good;
        PutLong(bytes, c.at, static_cast<std::int32_t>(c.value));
        FakeViewApp app;
        Project p;
        // Unlike anything in the body, which holds 25 and other names. Damage in the sizes is met
        // only after the brush size has been read, so 60 survives only if nothing is applied
        // before the whole body is read.
        p.view.m_brushSize = 60;
        p.view.m_itemNames = {"Kept"};
        CLumoraArchiveReader ar(bytes, 15.1f, &p.doc, &p.view);
        EXPECT_THROW(p.view.Serialize(ar), PfArchiveError);
        EXPECT_EQ(p.view.m_brushSize, 60);
        EXPECT_EQ(p.view.m_itemNames, std::vector<std::string>{"Kept"});
        EXPECT_EQ(p.view.m_imageCache.GetSize(), 0);
        EXPECT_EQ(p.view.GetBackground(), nullptr);
    }
    // Cut anywhere, the body is refused the same way.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        SCOPED_TRACE(cut);
        FakeViewApp app;
        Project p;
        const Bytes part(good.begin(), good.begin() + static_cast<long>(cut));
        CLumoraArchiveReader ar(part, 15.1f, &p.doc, &p.view);
        EXPECT_THROW(p.view.Serialize(ar), PfArchiveError);
        EXPECT_EQ(p.view.m_imageCache.GetSize(), 0);
    }
}

TEST(ViewBody, ADamagedBodyFailsTheOpenThroughTheRecoveryQuestion)
{
    // A whole project around the body: version 15.1, a thumbnail that could
    // not be encoded, the body with a cache count of 2^31 in its few bytes,
    // the reserved value, no component, one page.
    Bytes bytes = MakeBody({true, true, true, true, true});
    const std::size_t cache = 4 + Hex(kBackgroundPng).size() + 8 * 4 + 4 + 12 + 4;
    // INT32_MIN has the bit pattern of 2^31, so the count is wrong whether it is taken as signed
    // or unsigned.
    PutLong(bytes, cache, INT32_MIN);
    Body file;
    file.Raw({0x9A, 0x99, 0x71, 0x41}).Marker().Raw(bytes).Long(0x00FFFFFF).Raw({0, 0}).Long(1).Long(1);
    PfTestUi ui;
    // Answering No turns the recovery down, so the open has to return false.
    ui.answer = PfMessageAnswer::No;
    TempFolder tmp;
    WriteFile(tmp.File("body.vdp"), file.b);
    FakeViewApp app;
    Project p;
    EXPECT_FALSE(p.doc.OnOpenDocument(tmp.File("body.vdp")));
    // Exactly one box: the failure is put to the user once, with no second message after the
    // answer.
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, g_pictavoModule.Find(1470));
    EXPECT_EQ(p.view.m_imageCache.GetSize(), 0);
}
