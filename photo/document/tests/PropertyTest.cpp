// The brush and pen properties: their values, counting, records and the
// brushes and pens they make on the imaging layer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "photo/document/CLumoraComponent.h"
#include "photo/document/CLumoraProperty.h"
#include "platform/PfBitmap.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/platform/PfHexFixture.h"
#include "tests/support/platform/PfTestFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Comparing these raw bytes is how the tests below ask whether two properties are equal, so a
// field that is missing from the record would slip past them and needs a getter check of its own.
// The writer works in Windows-1252, so a pattern file name goes through that encoding on its way
// out.
Bytes Stored(const PfSerializable& p)
{
    PfArchiveWriter ar(PfTextEncoding::Windows1252);
    p.Store(ar);
    return ar.TakeBuffer();
}

// The check at the end makes a record that is longer than the property expects fail too, not just
// a short one. The reader only views the caller's bytes. Passing a temporary such as Stored(brush)
// works because it lives until the whole call has finished.
template <class T> void LoadFrom(T& p, const Bytes& bytes)
{
    PfArchiveReader ar(std::span<const std::uint8_t>(bytes.data(), bytes.size()));
    p.Load(ar);
    EXPECT_TRUE(ar.IsAtEnd());
}

// Pins the defaults both through the getters and through the stored record, since a record read by
// other code has to mean the same values. The full brush starts translucent at alpha 40 while its
// second colour is opaque; the plain brush has a single opaque black.
TEST(BrushPropertyTest, NewBrushIsWhiteWithAlpha40OverOpaqueBlack)
{
    CLumoraBrushProperty brush;
    EXPECT_EQ(brush.GetId(), 6001);
    EXPECT_EQ(brush.GetRefCount(), 0);
    EXPECT_EQ(brush.GetColor(), PfColor(40, 255, 255, 255));
    EXPECT_EQ(brush.GetSecondColor(), PfColor(255, 0, 0, 0));
    EXPECT_EQ(brush.GetAlpha(), 40);
    EXPECT_EQ(brush.GetBrushType(), 0);
    EXPECT_EQ(brush.GetStretch(), 1);
    EXPECT_EQ(brush.GetTile(), 0);
    EXPECT_EQ(brush.GetPatternMode(), 0);
    EXPECT_EQ(Stored(brush), PfReadHexFixture("data/brush-new.hex"));

    CLumoraBasicBrushProperty plain;
    EXPECT_EQ(plain.GetId(), 6000);
    EXPECT_EQ(plain.GetColor(), PfColor(255, 0, 0, 0));
    EXPECT_EQ(plain.GetAlpha(), 255);
    // The plain record is just its colour in four bytes. For opaque black the FF can only be the
    // alpha, so the alpha is written first.
    EXPECT_EQ(Stored(plain), (Bytes{0xFF, 0, 0, 0}));
}

TEST(BrushPropertyTest, ColourReferencesTakeTheBrushAlpha)
{
    CLumoraBasicBrushProperty plain;
    // This 90 must not show up below: setting a colour reference on a plain brush puts the alpha
    // back to 255.
    plain.SetAlpha(90);
    plain.SetColorRGB(PfRgb(1, 2, 3));
    EXPECT_EQ(plain.GetColor(), PfColor(255, 1, 2, 3)); // a plain brush always opaque
    plain.SetSecondColorRGB(PfRgb(9, 9, 9));
    EXPECT_EQ(plain.GetSecondColor(), PfColor(255, 1, 2, 3)); // its second colour is its colour

    CLumoraBrushProperty brush;
    brush.SetColorRGB(PfRgb(10, 20, 30));
    EXPECT_EQ(brush.GetColor(), PfColor(40, 10, 20, 30));
    brush.SetSecondColor(PfColor(200, 1, 1, 1));
    // Changing the brush alpha rewrites the alpha of the first colour at once, 40 to 128, but
    // leaves the second colour at its own 200. The second one picks up 128 only when it is next
    // set from a colour reference.
    brush.SetAlpha(128);
    EXPECT_EQ(brush.GetColor(), PfColor(128, 10, 20, 30));
    EXPECT_EQ(brush.GetSecondColor(), PfColor(200, 1, 1, 1));
    brush.SetSecondColorRGB(PfRgb(4, 5, 6));
    EXPECT_EQ(brush.GetSecondColor(), PfColor(128, 4, 5, 6));
}

// The fixed thirteen bytes are two colours of four bytes, the four one-byte fields and the alpha;
// after the file name come stretch and tile. For "a.png" that gives 13 + 1 + 5 + 2 = 21 bytes, for
// the name of 300 characters 13 + 3 + 300 + 2 = 318.
TEST(BrushPropertyTest, RecordIsThirteenBytesThePatternFileAndTwo)
{
    // The rows stand on both sides of the switch in the length prefix: 254 characters still take
    // one byte, 300 take three.
    struct Row {
        std::string file;
        std::size_t prefix; // the string's length prefix
    } rows[] = {{"", 1}, {"a.png", 1}, {std::string(254, 'x'), 1}, {std::string(300, 'y'), 3}};
    for (const Row& r : rows) {
        CLumoraBrushProperty brush;
        brush.SetPatternFile(r.file);
        EXPECT_EQ(Stored(brush).size(), 13 + r.prefix + r.file.size() + 2) << r.file.size();
        CLumoraBrushProperty back;
        LoadFrom(back, Stored(brush));
        EXPECT_EQ(back.GetPatternFile(), r.file);
    }
}

// Reading a record and storing it again must give back the same bytes, or merely opening and
// saving a document would change it. The getters in between show that each value landed in its own
// field and was not just carried through in the right order.
TEST(BrushPropertyTest, PatternRecordReadsAndWritesByteForByte)
{
    const Bytes fixture = PfReadHexFixture("data/brush-pattern.hex");
    CLumoraBrushProperty brush;
    LoadFrom(brush, fixture);
    EXPECT_EQ(brush.GetColor(), PfColor(128, 16, 32, 48));
    EXPECT_EQ(brush.GetSecondColor(), PfColor(255, 64, 80, 96));
    EXPECT_EQ(brush.GetBrushType(), 2);
    EXPECT_EQ(brush.GetGradientMode(), 1);
    EXPECT_EQ(brush.GetHatchStyle(), 5);
    EXPECT_EQ(brush.GetPatternMode(), 4);
    EXPECT_EQ(brush.GetAlpha(), 128);
    // In memory the name is UTF-8, where the ä takes the two bytes C3 A4. The final comparison
    // with the fixture therefore also covers the conversion back when the name is written.
    EXPECT_EQ(brush.GetPatternFile(), "G\xC3\xA4rten\\stone.png");
    EXPECT_EQ(brush.GetStretch(), 1);
    EXPECT_EQ(brush.GetTile(), 1);
    EXPECT_EQ(Stored(brush), fixture);
}

// These fields are ints in memory but single unsigned bytes in the record, so a round trip keeps
// the value modulo 256: 0x104 comes back as 4, -1 as 255 and 0x1FF as 255. A negative value does
// not survive as a negative one.
TEST(BrushPropertyTest, IntFieldsKeepTheirLowByte)
{
    CLumoraBrushProperty brush;
    brush.SetBrushType(0x104);
    brush.SetGradientMode(-1);
    brush.SetHatchStyle(0x1FF);
    brush.SetPatternMode(260);
    CLumoraBrushProperty back;
    LoadFrom(back, Stored(brush));
    EXPECT_EQ(back.GetBrushType(), 4);
    EXPECT_EQ(back.GetGradientMode(), 255);
    EXPECT_EQ(back.GetHatchStyle(), 255);
    EXPECT_EQ(back.GetPatternMode(), 4);

    // The pen's fields follow the same rule: 258 - 256 = 2, -2 becomes 254, and 0x1234 keeps 0x34.
    CLumoraPenProperty pen(1);
    pen.SetDashStyle(258);
    pen.SetDashCap(-2);
    pen.SetReserved(0x1234);
    CLumoraPenProperty penBack(1);
    LoadFrom(penBack, Stored(pen));
    EXPECT_EQ(penBack.GetDashStyle(), 2);
    EXPECT_EQ(penBack.GetDashCap(), 254);
    EXPECT_EQ(penBack.GetReserved(), 0x34);
}

// The nine bytes are five of the pen's own (width, dash style, dash cap, reserved and the flag for
// a plain brush) followed by the four-byte record of the inner brush.
TEST(PenPropertyTest, RecordWithPlainBrushIsNineBytes)
{
    CLumoraPenProperty pen(1);
    EXPECT_EQ(pen.GetId(), 6002);
    EXPECT_EQ(pen.GetWidth(), 1);
    EXPECT_EQ(pen.GetDashStyle(), 0);
    EXPECT_EQ(pen.GetDashCap(), 0);
    // The two casts together pin the kind of the inner brush: it is a plain brush and not a full
    // one.
    ASSERT_NE(dynamic_cast<CLumoraBasicBrushProperty*>(pen.GetInnerBrush()), nullptr);
    EXPECT_EQ(dynamic_cast<CLumoraBrushProperty*>(pen.GetInnerBrush()), nullptr);
    EXPECT_EQ(pen.GetInnerBrush()->GetRefCount(), 1);
    EXPECT_EQ(Stored(pen), (Bytes{1, 0, 0, 0, 1, 0xFF, 0, 0, 0}));

    const Bytes fixture = PfReadHexFixture("data/pen-plain.hex");
    LoadFrom(pen, fixture);
    EXPECT_EQ(pen.GetDashStyle(), 2);
    EXPECT_EQ(pen.GetDashCap(), 2);
    EXPECT_EQ(pen.GetReserved(), 7);
    EXPECT_EQ(pen.GetWidth(), 5);
    EXPECT_EQ(pen.GetColor(), PfColor(255, 0x10, 0x20, 0x30));
    // Loading into a pen that already has a brush must leave exactly one reference on the inner
    // brush, the pen's own. A higher count would leak the brush, a lower one would free it too
    // early.
    EXPECT_EQ(pen.GetInnerBrush()->GetRefCount(), 1);
    EXPECT_EQ(Stored(pen), fixture);
}

// The pen starts with a plain brush and the record asks for a full one, so Load has to go by the
// flag in the record and exchange the inner brush. Keeping the old kind would read the longer
// brush record wrongly and leave bytes over, which LoadFrom reports.
TEST(PenPropertyTest, FullInnerBrushIsReadByTheFlag)
{
    const Bytes fixture = PfReadHexFixture("data/pen-full.hex");
    CLumoraPenProperty pen(1);
    LoadFrom(pen, fixture);
    ASSERT_NE(dynamic_cast<CLumoraBrushProperty*>(pen.GetInnerBrush()), nullptr);
    EXPECT_EQ(pen.GetPlainBrush(), 0);
    EXPECT_EQ(pen.GetBrushType(), 4);
    EXPECT_EQ(pen.GetGradientMode(), 1);
    EXPECT_EQ(pen.GetSecondColor(), PfColor(255, 0, 0, 255));
    EXPECT_EQ(Stored(pen), fixture);
}

// The width is an unsigned byte. 128 and 255 would turn negative if it were ever read as a signed
// one, and 0 must stay 0 in the record as well as in the pen that is made.
TEST(PenPropertyTest, WidthsFromZeroTo255SurviveTheRecord)
{
    for (int width : {0, 1, 128, 255}) {
        CLumoraPenProperty pen(1);
        pen.SetWidth(static_cast<uint8_t>(width));
        CLumoraPenProperty back(1);
        LoadFrom(back, Stored(pen));
        EXPECT_EQ(back.GetWidth(), width);
        EXPECT_FLOAT_EQ(back.CreatePen(tagRECT{0, 0, 10, 10})->Width(), float(width));
    }
}

// A brush that says when it is deleted.
class WatchedBrush : public CLumoraBrushProperty {
public:
    // The brush only borrows the flag, so the flag has to outlive it. The tests declare the flag
    // before the components that may hold the brush, which makes it the last to go.
    explicit WatchedBrush(bool* deleted) : m_deleted(deleted) {}
    ~WatchedBrush() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

// A property starts with a count of 0 and its holders count themselves in. Release takes one
// holder away and deletes the object with the last one, so a counted property belongs on the heap
// and must not be deleted by hand.
TEST(PropertyCountTest, HeldTwiceLivesUntilTheSecondRelease)
{
    bool deleted = false;
    auto* brush = new WatchedBrush(&deleted);
    brush->SetRefCount(brush->GetRefCount() + 1);
    brush->SetRefCount(brush->GetRefCount() + 1);
    brush->Release();
    EXPECT_FALSE(deleted);
    // Reading the brush here is valid because one reference remains. After the next Release the
    // pointer dangles, so from there on only the flag is looked at.
    EXPECT_EQ(brush->GetRefCount(), 1);
    brush->Release();
    EXPECT_TRUE(deleted);
}

TEST(PropertyCountTest, ComponentsHoldingAPropertyShareItUntilTheLastLetsGo)
{
    bool deleted = false;
    auto* brush = new WatchedBrush(&deleted);
    {
        CLumoraComponent one(tagRECT{0, 0, 1, 1});
        // A new component comes with a brush. It is removed first so that the one added next is
        // the only property with this id.
        one.RemoveProperty(CLumoraProperty::kBrushId); // its own brush
        one.AddProperty(brush);
        EXPECT_EQ(brush->GetRefCount(), 1);
        one.RemoveProperty(CLumoraProperty::kBrushId);
        EXPECT_TRUE(deleted); // the only holder released it
    }
    // The first brush is gone by now, so the flag is reset and a fresh brush made for the case
    // with two holders.
    deleted = false;
    brush = new WatchedBrush(&deleted);
    CLumoraComponent first(tagRECT{0, 0, 1, 1});
    {
        CLumoraComponent second(tagRECT{0, 0, 1, 1});
        first.RemoveProperty(CLumoraProperty::kBrushId);
        second.RemoveProperty(CLumoraProperty::kBrushId);
        first.AddProperty(brush);
        second.AddProperty(brush);
        EXPECT_EQ(brush->GetRefCount(), 2);
        first.RemoveProperty(CLumoraProperty::kBrushId);
        EXPECT_FALSE(deleted);
        EXPECT_EQ(first.GetBrushProperty(), nullptr);
        // The same pointer is expected, not an equal brush: components share the object itself,
        // and a change made through one holder is seen by the others.
        EXPECT_EQ(second.GetBrushProperty(), brush);
    } // the second one's destructor releases the last reference
    EXPECT_TRUE(deleted);
}

// A clone copies the values but not the count, because the holders of the original do not hold the
// copy. Carrying over the 3 would keep the copy alive after its real holders had let go.
TEST(PropertyCountTest, ClonesStartUncountedWithTheSameValues)
{
    CLumoraBrushProperty brush;
    // The brush lives on the stack, so this count is only a value to be seen not travelling;
    // nothing here releases the original.
    brush.SetRefCount(3);
    brush.SetBrushType(3);
    brush.SetAlpha(77);
    brush.SetPatternFile("p.png");
    brush.SetTile(1);
    brush.SetStretch(0);
    CLumoraProperty* copy = brush.Clone();
    EXPECT_EQ(copy->GetRefCount(), 0);
    EXPECT_EQ(copy->GetId(), 6001);
    EXPECT_EQ(Stored(*copy), Stored(brush));
    copy->Release();

    CLumoraProperty base(6000);
    CLumoraProperty* baseCopy = base.Clone();
    EXPECT_EQ(baseCopy->GetId(), 6000);
    // The base property stores only its id, as a 32-bit number with the low byte first: 6000 is
    // 0x1770, hence 70 17 00 00.
    EXPECT_EQ(Stored(*baseCopy), (Bytes{0x70, 0x17, 0, 0}));
    baseCopy->Release();

    CLumoraPenProperty pen(0);
    pen.SetWidth(9);
    pen.SetDashStyle(3);
    pen.SetColor(PfColor(255, 1, 2, 3));
    auto* penCopy = static_cast<CLumoraPenProperty*>(pen.Clone());
    EXPECT_EQ(penCopy->GetRefCount(), 0);
    // Cloning a pen is a deep copy. The clone gets an inner brush of its own with one reference;
    // with a shared one, changing the colour of either pen would recolour both.
    EXPECT_NE(penCopy->GetInnerBrush(), pen.GetInnerBrush());
    EXPECT_EQ(penCopy->GetInnerBrush()->GetRefCount(), 1);
    EXPECT_NE(dynamic_cast<CLumoraBrushProperty*>(penCopy->GetInnerBrush()), nullptr);
    EXPECT_EQ(Stored(*penCopy), Stored(pen));
    // Copying a pen onto itself keeps its brush.
    penCopy->CopyFrom(penCopy);
    // A CopyFrom that let go of its old brush before reading the source's would read a freed brush
    // here, as both are the same object.
    EXPECT_EQ(Stored(*penCopy), Stored(pen));
    penCopy->Release();
}

// Load must be all or nothing. Each fixture is cut at every length from 0 to one byte short, and
// every cut has to end in the end-of-file error with the property still storing the bytes it
// stored before. That only works if Load reads everything, the inner brush of a pen included,
// before it changes a member.
TEST(PropertyRecordTest, TruncatedRecordsFailAndChangeNothing)
{
    const char* fixtures[] = {"data/brush-new.hex", "data/brush-pattern.hex", "data/pen-plain.hex",
                              "data/pen-full.hex"};
    for (const char* name : fixtures) {
        const Bytes whole = PfReadHexFixture(name);
        const bool isPen = std::string(name).find("pen") != std::string::npos;
        for (std::size_t n = 0; n < whole.size(); ++n) {
            const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(n));
            PfArchiveReader ar(std::span<const std::uint8_t>(cut.data(), cut.size()));
            // Both properties are made anew for each cut, so that one failed load cannot hide
            // behind the state left by another.
            CLumoraBrushProperty brush;
            CLumoraPenProperty pen(1);
            // The cast gives both arms the same base type, so the reference binds to the real
            // object and Load runs on the brush or pen itself.
            PfSerializable& p = isPen ? static_cast<PfSerializable&>(pen) : brush;
            const Bytes before = Stored(p);
            try {
                p.Load(ar);
                // Reaching this line means that a shortened record was accepted, which counts as a
                // failure just as a wrong error cause does.
                ADD_FAILURE() << name << " cut at " << n << " was read";
            } catch (const PfArchiveError& e) {
                EXPECT_EQ(e.GetCause(), PfArchiveCause::EndOfFile) << name << " " << n;
            }
            EXPECT_EQ(Stored(p), before) << name << " cut at " << n;
        }
    }
}

TEST(PropertyRecordTest, StringLengthsBeyondTheDataFail)
{
    // The thirteen fixed bytes in front of the string: eight for the two colours, four fields at 0
    // and the alpha 40. They are valid, so the load gets as far as the length.
    const Bytes head = {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 40};
    // Each length claims more than is there. The first says 32 characters where three bytes
    // follow, the second 0xFFFD = 65533, the third steps up to a 32-bit length of 0x7FFFFFFF.
    const Bytes lengths[] = {{0x20, 'a'}, {0xFF, 0xFD, 0xFF, 'a'}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}};
    for (const Bytes& length : lengths) {
        Bytes record = head;
        record.insert(record.end(), length.begin(), length.end());
        record.insert(record.end(), {1, 0});
        CLumoraBrushProperty brush;
        const Bytes before = Stored(brush);
        PfArchiveReader ar(std::span<const std::uint8_t>(record.data(), record.size()));
        // Only the archive's own error counts. A reader that reserved memory for the claimed
        // length before checking it could fail with an allocation error instead, and that would
        // not pass.
        EXPECT_THROW(brush.Load(ar), PfArchiveError);
        EXPECT_EQ(Stored(brush), before);
    }
}

// ---- Brushes and pens made ------------------------------------------------------------

struct Painted {
    // Owns the page, so that a filled picture can be returned by value and read after its graphics
    // object is gone.
    std::unique_ptr<PfBitmap> page;
    PfColor At(int x, int y) const { return page->GetPixel(x, y); }
};

// Fills the whole page from (0, 0), so pattern and gradient positions can be read directly as
// pixel positions. The page has no alpha channel: what At returns is the brush already blended
// with the background, and a background other than white shows where a brush painted nothing.
Painted Fill(const PfBrush& brush, int w, int h, PfColor background = kPfWhite)
{
    Painted out{PfBitmap::Create(w, h, PfPixelFormat::Rgb24)};
    PfGraphics g(*out.page);
    g.Clear(background);
    g.FillRectangle(brush, PfRectF{0, 0, float(w), float(h)});
    return out;
}

void ExpectNear(PfColor got, PfColor want, int tolerance, const char* what)
{
    EXPECT_NEAR(got.R(), want.R(), tolerance) << what;
    EXPECT_NEAR(got.G(), want.G(), tolerance) << what;
    EXPECT_NEAR(got.B(), want.B(), tolerance) << what;
}

// A channel at t between a and b when the blend runs in linear light.
int LinearLightBlend(int a, int b, double t)
{
    // The channels are raised to linear light with a gamma of 2.2, mixed and brought back. Halfway
    // from 0 to 255 this gives 186, where a plain average of the stored values would give 128.
    const double la = std::pow(a / 255.0, 2.2), lb = std::pow(b / 255.0, 2.2);
    return int(std::lround(255 * std::pow((1 - t) * la + t * lb, 1 / 2.2)));
}

TEST(CreateBrushTest, SolidHatchAndUnknownTypes)
{
    CLumoraBrushProperty brush;
    brush.SetColorRGB(PfRgb(200, 100, 50));
    auto solid = brush.CreateBrush(tagRECT{0, 0, 10, 10}, nullptr, nullptr);
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->Kind(), PfBrushKind::Solid);
    // The alpha 40 comes from the new brush, since a colour reference has none of its own.
    EXPECT_EQ(solid->SolidColor(), PfColor(40, 200, 100, 50));

    CLumoraBasicBrushProperty plain;
    // A full colour keeps the alpha it is given, here 7, unlike a colour reference on the same
    // kind of brush. The empty rectangle below does no harm, as a solid colour needs no extent.
    plain.SetColor(PfColor(7, 8, 9, 10));
    EXPECT_EQ(plain.CreateBrush(tagRECT{}, nullptr, nullptr)->SolidColor(), PfColor(7, 8, 9, 10));

    // A horizontal hatch: one line in the foreground every eight rows.
    brush.SetBrushType(1);
    brush.SetHatchStyle(0);
    brush.SetColor(PfColor(255, 0, 0, 255));
    brush.SetSecondColor(PfColor(255, 255, 255, 0));
    auto hatch = brush.CreateBrush(tagRECT{0, 0, 16, 16}, nullptr, nullptr);
    ASSERT_TRUE(hatch);
    EXPECT_EQ(hatch->Kind(), PfBrushKind::Hatch);
    const Painted p = Fill(*hatch, 16, 16);
    for (int y = 0; y < 16; ++y)
        EXPECT_EQ(p.At(3, y), y % 8 == 0 ? PfColor(255, 0, 0, 255) : PfColor(255, 255, 255, 0)) << y;

    // Types outside 0 to 4 make no brush at all, so a caller has to be ready for null. -1 and 255
    // are both here because the record turns the first into the second.
    for (int type : {5, 6, 255, -1}) {
        brush.SetBrushType(type);
        EXPECT_EQ(brush.CreateBrush(tagRECT{0, 0, 10, 10}, nullptr, nullptr), nullptr) << type;
    }
}

TEST(CreateBrushTest, HatchTilesFollowTheirStyles)
{
    // Which pixels of the 8 × 8 tile are foreground, by style.
    struct Row {
        int style;
        bool (*fore)(int x, int y);
    } rows[] = {
        {0, [](int, int y) { return y == 0; }},
        {1, [](int x, int) { return x == 0; }},
        {2, [](int x, int y) { return x == y; }},
        {3, [](int x, int y) { return x + y == 7; }},
        {4, [](int x, int y) { return x == 0 || y == 0; }},
        {5, [](int x, int y) { return x == y || x + y == 7; }},
        {12, [](int x, int y) { return (x + y) % 2 == 0; }},
        {18, [](int x, int y) { return (x - y + 8) % 4 == 0; }},
        {19, [](int x, int y) { return (x + y) % 4 == 3; }},
        {24, [](int x, int) { return x % 4 == 0; }},
        {27, [](int, int y) { return y % 2 == 0; }},
        {29, [](int, int y) { return y % 4 < 2; }},
        {42, [](int x, int y) { return x % 4 == 0 || y % 4 == 0; }},
        {43, [](int x, int y) { return (x % 4 < 2) == (y % 4 < 2); }},
        {44, [](int x, int y) { return (x < 4) == (y < 4); }},
    };
    for (const Row& r : rows) {
        // The brush is made directly, without a property, so only the tile bits are under test.
        // The page is two tiles wide and high, and x % 8 and y % 8 check that the tile repeats
        // without a shift.
        const Painted p = Fill(PfBrush::Hatch(r.style, kPfBlack, kPfWhite), 16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(p.At(x, y), r.fore(x % 8, y % 8) ? kPfBlack : kPfWhite)
                    << "style " << r.style << " at " << x << ", " << y;
    }
}

std::unique_ptr<PfBitmap> RedBluePicture(int w, int h)
{
    auto picture = PfBitmap::Create(w, h, PfPixelFormat::Rgb24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture->SetPixel(x, y, x < w / 2 ? PfColor::Rgb(255, 0, 0) : PfColor::Rgb(0, 0, 255));
    return picture;
}

TEST(CreateBrushTest, StretchedPatternScalesThePictureToTheRectangle)
{
    CLumoraBrushProperty brush;
    brush.SetBrushType(2);
    // The picture is handed over by address and stays with the caller: the same one is used again
    // for the second brush below.
    std::unique_ptr<PfBitmap> picture = RedBluePicture(100, 50);
    auto made = brush.CreateBrush(tagRECT{0, 0, 200, 200}, nullptr, &picture);
    ASSERT_TRUE(made);
    ASSERT_EQ(made->Kind(), PfBrushKind::Texture);
    float e[6];
    made->Transform().GetElements(e);
    // The elements are the x scale, two shears, the y scale and the offset. The 100 × 50 picture
    // on a 200 × 200 rectangle needs 200 / 100 = 2 across and 200 / 50 = 4 down.
    const float want[6] = {2, 0, 0, 4, 0, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(e[i], want[i]) << i;
    // The picture's halves cover the rectangle's halves.
    const Painted p = Fill(*made, 200, 200);
    EXPECT_EQ(p.At(20, 100), PfColor::Rgb(255, 0, 0));
    EXPECT_EQ(p.At(90, 190), PfColor::Rgb(255, 0, 0));
    EXPECT_EQ(p.At(110, 10), PfColor::Rgb(0, 0, 255));
    EXPECT_EQ(p.At(190, 100), PfColor::Rgb(0, 0, 255));

    // A rectangle given right to left scales the same.
    auto flipped = brush.CreateBrush(tagRECT{200, 200, 0, 0}, nullptr, &picture);
    ASSERT_TRUE(flipped);
    flipped->Transform().GetElements(e);
    EXPECT_FLOAT_EQ(e[0], 2);
    EXPECT_FLOAT_EQ(e[3], 4);
}

TEST(CreateBrushTest, UnstretchedPatternWrapsByThePatternMode)
{
    CLumoraBrushProperty brush;
    brush.SetBrushType(2);
    // Without stretching, the picture keeps its size and its repeats are decided by the pattern
    // mode, which is still the default 0 here. For x = 22 in a picture 10 wide the column is 2, in
    // the red half; for x = 27 it is 7, in the blue one.
    brush.SetStretch(0);
    std::unique_ptr<PfBitmap> picture = RedBluePicture(10, 10);
    auto tiled = brush.CreateBrush(tagRECT{0, 0, 30, 30}, nullptr, &picture);
    ASSERT_TRUE(tiled);
    EXPECT_TRUE(tiled->Transform().IsIdentity());
    const Painted t = Fill(*tiled, 30, 30);
    EXPECT_EQ(t.At(22, 22), PfColor::Rgb(255, 0, 0)); // the third tile's left half
    EXPECT_EQ(t.At(27, 2), PfColor::Rgb(0, 0, 255));

    brush.SetPatternMode(4);
    auto once = brush.CreateBrush(tagRECT{0, 0, 30, 30}, nullptr, &picture);
    ASSERT_TRUE(once);
    EXPECT_EQ(once->WrapMode(), PfWrapMode::Clamp);
    // The green background differs from both picture colours, so a pixel left unpainted cannot be
    // mistaken for a repeat.
    const Painted o = Fill(*once, 30, 30, PfColor::Rgb(0, 255, 0));
    EXPECT_EQ(o.At(2, 2), PfColor::Rgb(255, 0, 0));
    EXPECT_EQ(o.At(22, 22), PfColor::Rgb(0, 255, 0)); // drawn once
}

TEST(CreateBrushTest, PatternFileFillsTheComponentPicture)
{
    PfTestFolder folder("vdp-pattern");
    const PfImage image(4, 2, PfRgba::Opaque(0, 128, 0));
    std::vector<uint8_t> png;
    ASSERT_TRUE(PfEncodePng(image, png));
    const std::string file = (folder.Path() / "stone.png").string();
    PfTestWriteFile(file, std::string(png.begin(), png.end()));

    CLumoraBrushProperty brush;
    brush.SetBrushType(2);
    brush.SetPatternFile(file);
    // An empty holder asks CreateBrush to load the pattern file and leave the picture in it. The
    // component keeps the picture that way and need not read the file for each brush.
    std::unique_ptr<PfBitmap> picture;
    auto made = brush.CreateBrush(tagRECT{0, 0, 8, 8}, nullptr, &picture);
    ASSERT_TRUE(made);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 4);
    EXPECT_EQ(picture->Height(), 2);
    EXPECT_EQ(picture->GetPixel(1, 1), PfColor::Rgb(0, 128, 0));

    // Missing, unreadable and climbing names leave no picture and no brush.
    PfTestWriteFile(folder.Path() / "broken.png", "not a picture");
    // The third name leads through a ".." step back to the good stone.png written above, so it can
    // only be refused for its form and not because the file is missing.
    const std::string names[] = {(folder.Path() / "missing.png").string(), (folder.Path() / "broken.png").string(),
                                 (folder.Path() / ".." / folder.Path().filename() / "stone.png").string(),
                                 "..\\stone.png", ""};
    for (const std::string& name : names) {
        brush.SetPatternFile(name);
        std::unique_ptr<PfBitmap> none;
        EXPECT_EQ(brush.CreateBrush(tagRECT{0, 0, 8, 8}, nullptr, &none), nullptr) << name;
        EXPECT_EQ(none, nullptr) << name;
    }
}

TEST(CreateBrushTest, PathGradientTileFlagSwapsCentreAndSurround)
{
    CLumoraBrushProperty brush;
    brush.SetBrushType(3);
    brush.SetColor(PfColor(255, 255, 0, 0));
    brush.SetSecondColor(PfColor(255, 0, 0, 255));
    PfPath path;
    path.AddRectangle(PfRectF{0, 0, 100, 100});
    // This type takes its shape from the outline, so without a path there is no brush, even though
    // the rectangle is known.
    EXPECT_EQ(brush.CreateBrush(tagRECT{0, 0, 100, 100}, nullptr, nullptr), nullptr); // no outline

    for (uint8_t tile : {0, 1}) {
        brush.SetTile(tile);
        auto made = brush.CreateBrush(tagRECT{0, 0, 100, 100}, &path, nullptr);
        ASSERT_TRUE(made);
        ASSERT_EQ(made->Kind(), PfBrushKind::PathGradient);
        EXPECT_TRUE(made->GammaCorrection());
        const PfColor centre = tile ? PfColor::Rgb(0, 0, 255) : PfColor::Rgb(255, 0, 0);
        const PfColor edge = tile ? PfColor::Rgb(255, 0, 0) : PfColor::Rgb(0, 0, 255);
        EXPECT_EQ(made->SolidColor(), centre);
        const Painted p = Fill(*made, 100, 100);
        ExpectNear(p.At(50, 50), centre, 2, "centre");
        // Pixel centres halfway out and at the outline, on the straight
        // line from the centre.
        struct At {
            int x, y;
            double t;
        } points[] = {{50, 75, 25.5 / 50}, {24, 50, 25.5 / 50}, {50, 99, 49.5 / 50}, {0, 50, 49.5 / 50}};
        for (const At& a : points) {
            const PfColor got = p.At(a.x, a.y);
            // The centre of pixel (50, 75) lies at 75.5, which is 25.5 of the 50 pixels from the
            // middle to the edge. At t = 0.51 a channel fading from 255 to 0 is still at 184, and
            // at 0.99 at 31: the last hundredth covers the whole fall to 0, hence the wide
            // tolerance out there.
            const int red = LinearLightBlend(centre.R(), edge.R(), a.t), blue = LinearLightBlend(centre.B(), edge.B(), a.t);
            const int tolerance = a.t < 0.9 ? 3 : 40; // the blend is steep near black
            EXPECT_NEAR(got.R(), red, tolerance) << a.x << ", " << a.y << " tile " << int(tile);
            EXPECT_NEAR(got.B(), blue, tolerance) << a.x << ", " << a.y << " tile " << int(tile);
        }
    }
}

// Mode 0 runs left to right, 1 top to bottom, 2 from the top left to the bottom right corner and 3
// from the top right to the bottom left. On the diagonals t is the mean of the two shares: pixel
// (24, 12) in mode 2 gives (24.5 / 100 + 12.5 / 50) / 2 = 0.2475.
TEST(CreateBrushTest, LinearGradientsBlendInLinearLight)
{
    CLumoraBrushProperty brush;
    brush.SetBrushType(4);
    brush.SetColor(PfColor(255, 0, 0, 0));
    brush.SetSecondColor(PfColor(255, 255, 255, 255));
    // Halfway from black to white in linear light is 255 × 0.5^(1 / 2.2).
    const auto mid = [](double t) { return int(std::lround(255 * std::pow(t, 1 / 2.2))); };
    struct Row {
        int mode;
        int x, y;
        double t; // where the pixel's centre lies between the two colours
    } rows[] = {
        {0, 24, 20, 0.245}, {0, 49, 20, 0.495}, {0, 74, 20, 0.745},
        {1, 50, 12, 0.25}, {1, 50, 24, 0.49}, {1, 50, 37, 0.75},
        {2, 24, 12, 0.2475}, {2, 49, 24, 0.4925}, {2, 74, 37, 0.7475}, {2, 99, 0, 0.5025},
        {3, 74, 12, 0.2525}, {3, 0, 0, 0.5025}, {3, 24, 37, 0.7525},
    };
    for (const Row& r : rows) {
        brush.SetGradientMode(r.mode);
        auto made = brush.CreateBrush(tagRECT{0, 0, 100, 50}, nullptr, nullptr);
        ASSERT_TRUE(made);
        ASSERT_EQ(made->Kind(), PfBrushKind::LinearGradient);
        const Painted p = Fill(*made, 100, 50);
        EXPECT_NEAR(p.At(r.x, r.y).G(), mid(r.t), 2) << "mode " << r.mode << " at " << r.x << ", " << r.y;
        // The first colour at the start, the second at the end.
        const int start[4][2] = {{0, 25}, {50, 0}, {0, 0}, {99, 0}}, end[4][2] = {{99, 25}, {50, 49}, {99, 49}, {0, 49}};
        // The first pixel is not black: in mode 1 its centre is at t = 0.01, which already gives
        // 31 in linear light. That is why the limit is 40 and not something near 0.
        EXPECT_LT(p.At(start[r.mode][0], start[r.mode][1]).G(), 40) << "mode " << r.mode;
        EXPECT_GT(p.At(end[r.mode][0], end[r.mode][1]).G(), 245) << "mode " << r.mode;
    }
    // There are four directions, 0 to 3. The next value makes no brush rather than falling back to
    // one of them.
    brush.SetGradientMode(4);
    EXPECT_EQ(brush.CreateBrush(tagRECT{0, 0, 100, 50}, nullptr, nullptr), nullptr);
}

TEST(CreatePenTest, WidthDashesAndGradient)
{
    CLumoraPenProperty pen(1);
    pen.SetWidth(2);
    pen.SetDashStyle(1);
    pen.SetDashCap(2);
    pen.SetColor(PfColor(255, 0, 0, 0));
    auto made = pen.CreatePen(tagRECT{0, 0, 40, 10});
    ASSERT_TRUE(made);
    EXPECT_FLOAT_EQ(made->Width(), 2);
    EXPECT_EQ(made->Color(), PfColor(255, 0, 0, 0));
    EXPECT_EQ(made->DashStyle(), 1);
    EXPECT_EQ(made->DashCap(), PfLineCap::Round);
    // With a plain inner brush the pen carries just a colour. A brush is attached only for kinds
    // that a single colour cannot express, as in the gradient below.
    EXPECT_EQ(made->Brush(), nullptr);

    // A dash is three widths long and its gap one.
    pen.SetDashCap(0);
    // Dash cap 0 keeps the ends of the dashes flat, so their length can be counted in pixels. At
    // width 2 a dash is 6 pixels and a gap 2, a period of 8: x = 5 is black, 6 and 7 are white and
    // 8 is black again.
    made = pen.CreatePen(tagRECT{0, 0, 40, 10});
    auto page = PfBitmap::Create(40, 10);
    {
        PfGraphics g(*page);
        g.Clear(kPfWhite);
        g.DrawLine(*made, PfPointF{0, 5}, PfPointF{40, 5});
    }
    for (int x = 0; x < 24; ++x)
        EXPECT_EQ(page->GetPixel(x, 5), x % 8 < 6 ? kPfBlack : kPfWhite) << x;

    CLumoraPenProperty gradient(0);
    gradient.SetBrushType(4);
    gradient.SetGradientMode(0);
    gradient.SetColor(PfColor(255, 255, 0, 0));
    gradient.SetSecondColor(PfColor(255, 0, 0, 255));
    // The gradient is laid over the rectangle given here and not over the line drawn later, so the
    // caller has to pass the bounds of what the pen will draw.
    made = gradient.CreatePen(tagRECT{0, 0, 40, 10});
    ASSERT_TRUE(made->Brush());
    EXPECT_EQ(made->Brush()->Kind(), PfBrushKind::LinearGradient);
    page = PfBitmap::Create(40, 10);
    {
        PfGraphics g(*page);
        g.Clear(kPfWhite);
        // y = 5.5 is the middle of pixel row 5, so a thin line covers that row and its colours are
        // read unmixed with the white page.
        g.DrawLine(*made, PfPointF{0, 5.5f}, PfPointF{40, 5.5f});
    }
    // The pen's colours run along its rectangle, in linear light.
    for (int x : {0, 9, 19, 29, 39}) {
        const double t = (x + 0.5) / 40;
        const int tolerance = t > 0.1 && t < 0.9 ? 3 : 20;
        EXPECT_NEAR(page->GetPixel(x, 5).R(), LinearLightBlend(255, 0, t), tolerance) << x;
        EXPECT_NEAR(page->GetPixel(x, 5).B(), LinearLightBlend(0, 255, t), tolerance) << x;
    }
}

} // namespace
