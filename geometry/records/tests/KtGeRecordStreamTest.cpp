// The font, dimension-format and guides records of the native stream: byte
// for byte against fixtures written from the record layouts, every version
// form of the font, and damaged records refused with nothing half applied.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "geometry/records/KtGeDimension.h"
#include "geometry/records/KtGeFont.h"
#include "geometry/records/KtGeGuides.h"
#include "tests/support/geometry/GeTestStream.h"

namespace {

// Writes records to memory, compares them with fixture files, and reads fixtures, cut copies and
// patched copies back. All reading goes through readFrom, which sets version, revision and font
// table on the loader before the record's Load_CAD3D runs and turns a stream error into false.
// This shared table has rows 0 to 2 and names row 2 as its default, the row that unknown fonts
// fall back to. The refusal tests then look at the target object, since a failed load must leave
// it as it was.
const GeTestFonts kFonts({"Standard", "Arial", "Times"}, 2);

// The state a record's reader depends on besides the bytes. The defaults suit the current form; a
// null fonts pointer stands for a stream without a font table.
struct ReadSetup {
    uint16_t version = HvArchive::kCurrentVersion;
    uint16_t revision = 0;
    const HvFontNames* fonts = &kFonts;
};

// Runs read over the bytes; true when it got through without a stream error.
bool readFrom(std::vector<uint8_t> bytes, const std::function<void(HvLoad&)>& read, ReadSetup setup = {})
{
    // The bytes are moved into the file, which must outlive the loader that points to it. Only
    // PfArchiveError counts as a refusal; any other exception leaves this function and fails the
    // test.
    PfMemFile file(std::move(bytes));
    GeTestLoad load(&file);
    load.SetVersion(setup.version);
    load.SetTableRevision(setup.revision);
    load.SetFontNames(setup.fonts);
    try {
        read(load);
        return true;
    } catch (const PfArchiveError&) {
        return false;
    }
}

// Exact comparison of doubles is right here because the values are stored and read back, never
// recalculated. It covers the six values a font record sets.
bool sameFont(const KtGeFont& a, const KtGeFont& b)
{
    return a.Width() == b.Width() && a.Height() == b.Height() && a.Rotation() == b.Rotation()
        && a.Oblique() == b.Oblique() && a.Flags() == b.Flags() && a.FaceRow() == b.FaceRow();
}

// The font that the by-name fixture was written from; changing a value here breaks the byte
// comparison. The sizes and angles are exact binary fractions, and row 1 is "Arial" in kFonts.
KtGeFont fixtureFont()
{
    KtGeFont f;
    f.SetWidth(0.5).SetHeight(2.0).SetRotation(0.25).SetOblique(0.125).SetFaceRow(1);
    f.SetBold().SetItalic().SetVertical();
    return f;
}

TEST(FontRecord, WritesTheCurrentFormByName)
{
    KtGeFont f = fixtureFont();
    EXPECT_EQ(GeWrittenBytes([&](HvSave& s) { f.Save_CAD3D(s); }, &kFonts),
        GeReadDataFile("data/font_v415_by_name.bin"));
}

// One fixture read under one version and revision. The same file can serve several rows of the
// table, because the version given to the loader, not the file, selects the form.
struct FontCase {
    const char* name;
    const char* file;
    uint16_t version;
    uint16_t revision;
    double oblique;
    uint32_t flags;
    int32_t row;
    const char* nameRead;
};

class FontReadTest : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontReadTest, ReadsTheFormOfItsVersion)
{
    const FontCase& c = GetParam();
    KtGeFont f;
    // The target starts with values no fixture holds. The older forms must yield oblique 0 and
    // flags 0, so a reader that merely skipped these fields would leave 9.0 and 0xFFFF behind.
    f.SetOblique(9.0).SetFlags(0xFFFF);
    char name[32] = "junk";
    ASSERT_TRUE(readFrom(GeReadDataFile(c.file), [&](HvLoad& l) { f.Load_CAD3D(l, name, sizeof name); },
        {c.version, c.revision, &kFonts}));
    EXPECT_DOUBLE_EQ(f.Width(), 0.5);
    EXPECT_DOUBLE_EQ(f.Height(), 2.0);
    EXPECT_DOUBLE_EQ(f.Rotation(), 0.25);
    EXPECT_DOUBLE_EQ(f.Oblique(), c.oblique);
    EXPECT_EQ(f.Flags(), c.flags);
    EXPECT_EQ(f.FaceRow(), c.row);
    // A form that stores a row and no name must empty the buffer, not leave "junk" in it.
    EXPECT_STREQ(name, c.nameRead);
}

// The flags 0x203 are bold 0x001, italic 0x002 and vertical 0x200. Version 401 depends on the
// table revision: at 2 the font is stored by row, at 3 by name. Version 402 reads by name even at
// revision 0.
INSTANTIATE_TEST_SUITE_P(Versions, FontReadTest,
    ::testing::Values(FontCase{"V415", "data/font_v415_by_name.bin", 415, 0, 0.125, 0x203, 1, "Arial"},
        FontCase{"V412", "data/font_v415_by_name.bin", 412, 0, 0.125, 0x203, 1, "Arial"},
        FontCase{"V401ByRow", "data/font_v401_by_row.bin", 401, 2, 0.0, 0, 1, ""},
        FontCase{"V401LaterRevisionByName", "data/font_v401_by_name.bin", 401, 3, 0.0, 0, 2, "Times"},
        FontCase{"V402ByName", "data/font_v401_by_name.bin", 402, 0, 0.0, 0, 2, "Times"}),
    [](const auto& info) { return std::string(info.param.name); });

// The by-row fixture with its row number, four bytes at offset 40, replaced.
std::vector<uint8_t> withRow(int32_t row)
{
    std::vector<uint8_t> b = GeReadDataFile("data/font_v401_by_row.bin");
    std::memcpy(b.data() + 40, &row, 4);
    return b;
}

TEST(FontRecord, UnknownNamesAndRowsTakeTheDefaultFont)
{
    const GeTestFonts noArial({"Standard", "Times"}, 1);
    KtGeFont f;
    ASSERT_TRUE(readFrom(GeReadDataFile("data/font_v415_by_name.bin"), [&](HvLoad& l) { f.Load_CAD3D(l); },
        {415, 0, &noArial}));
    // "Arial" is missing from this table, so its default row 1 is taken.
    EXPECT_EQ(f.FaceRow(), 1);
    // Row 3 is the first one past the table's three rows; -1 checks the lower end.
    for (int32_t row : {3, 1000, -1}) {
        ASSERT_TRUE(readFrom(withRow(row), [&](HvLoad& l) { f.Load_CAD3D(l); }, {401, 0, &kFonts}));
        EXPECT_EQ(f.FaceRow(), 2) << row;
    }
    ASSERT_TRUE(readFrom(withRow(2), [&](HvLoad& l) { f.Load_CAD3D(l); }, {401, 0, &kFonts}));
    EXPECT_EQ(f.FaceRow(), 2);
    // Row 2 is also the default, so only row 0 shows that a valid row is kept and not replaced.
    ASSERT_TRUE(readFrom(withRow(0), [&](HvLoad& l) { f.Load_CAD3D(l); }, {401, 0, &kFonts}));
    EXPECT_EQ(f.FaceRow(), 0);
}

TEST(FontRecord, NamesAreTakenUpTo255CharactersAndCutAtCharacters)
{
    // 300 characters of two bytes each in UTF-8 (single bytes in the file).
    std::string longName;
    for (int i = 0; i < 300; ++i)
        longName += "\xC3\xA9";
    const GeTestFonts fonts({"Standard", longName}, 0);
    KtGeFont f;
    f.SetFaceRow(1);
    std::vector<uint8_t> bytes = GeWrittenBytes([&](HvSave& s) { f.Save_CAD3D(s); }, &fonts);
    char name[600];
    KtGeFont back;
    ASSERT_TRUE(readFrom(bytes, [&](HvLoad& l) { back.Load_CAD3D(l, name, sizeof name); }, {415, 0, &fonts}));
    // 255 characters of two bytes make 510 bytes, which fit the buffer of 600; the cut therefore
    // comes from the record and not from the buffer.
    EXPECT_EQ(std::string(name).size(), 2u * 255u);
    // The cut name is not the table's name: the default row.
    EXPECT_EQ(back.FaceRow(), 0);
    // A buffer of 4 bytes holds one character and the terminator, not half
    // of the second character.
    char small[4];
    ASSERT_TRUE(readFrom(bytes, [&](HvLoad& l) { back.Load_CAD3D(l, small, sizeof small); }, {415, 0, &fonts}));
    EXPECT_STREQ(small, "\xC3\xA9");
}

TEST(FontRecord, WithoutAFontTableNoNameIsStored)
{
    KtGeFont f = fixtureFont();
    std::vector<uint8_t> bytes = GeWrittenBytes([&](HvSave& s) { f.Save_CAD3D(s); });
    // Four doubles, two bytes of flags and one zero byte for the empty name: 32 + 2 + 1.
    ASSERT_EQ(bytes.size(), 35u);
    EXPECT_EQ(bytes.back(), 0);
    KtGeFont back;
    ASSERT_TRUE(readFrom(bytes, [&](HvLoad& l) { back.Load_CAD3D(l); }, {415, 0, nullptr}));
    // The saved font had row 1, but without a name or a table the reader ends at row 0.
    EXPECT_EQ(back.FaceRow(), 0);
}

TEST(FontRecord, EveryPrefixAndNaNAreRefusedWithTheFontUnchanged)
{
    struct Form {
        const char* file;
        uint16_t version, revision;
    };
    for (Form form : {Form{"data/font_v415_by_name.bin", 415, 0}, Form{"data/font_v401_by_row.bin", 401, 0},
             Form{"data/font_v401_by_name.bin", 401, 3}}) {
        std::vector<uint8_t> b = GeReadDataFile(form.file);
        ASSERT_FALSE(b.empty()) << form.file;
        // The loop stops one byte short of the whole record, so each pass must fail, from no bytes
        // at all to only the last one missing.
        for (std::size_t n = 0; n < b.size(); ++n) {
            KtGeFont f = fixtureFont();
            // The fixtures lead to rows 1 and 2, so starting at row 0 reveals a row applied before
            // the failure.
            f.SetFaceRow(0);
            KtGeFont before = f;
            EXPECT_FALSE(readFrom({b.begin(), b.begin() + n}, [&](HvLoad& l) { f.Load_CAD3D(l); },
                {form.version, form.revision, &kFonts}))
                << form.file << " " << n;
            EXPECT_TRUE(sameFont(f, before)) << form.file << " " << n;
        }
        // A width that is not a number.
        double nan = std::numeric_limits<double>::quiet_NaN();
        // The width is the first double in all three forms, so one patch at offset 0 serves them
        // all.
        std::memcpy(b.data(), &nan, 8);
        KtGeFont f;
        EXPECT_FALSE(readFrom(b, [&](HvLoad& l) { f.Load_CAD3D(l); }, {form.version, form.revision, &kFonts}));
        EXPECT_DOUBLE_EQ(f.Width(), 1.0);
    }
}

TEST(DimensionFormatRecord, RoundTripAndTheMeasuredValueLabel)
{
    KtGeDMF d;
    std::vector<uint8_t> bytes = GeWrittenBytes([&](HvSave& s) { d.Save_CAD3D(s); }, &kFonts);
    // Font (4 doubles, flags, "Standard"), units, precision, 7 doubles,
    // flags, an empty label.
    EXPECT_EQ(bytes.size(), 32u + 2 + 9 + 4 + 4 + 56 + 4 + 1);
    KtGeDMF back;
    back.m_label = "old";
    ASSERT_TRUE(readFrom(bytes, [&](HvLoad& l) { back.Load_CAD3D(l); }));
    // The default format has an empty label, yet it reads back as "<>", the text for the measured
    // value. Hence a round trip does not return an empty label, and the old text is replaced too.
    EXPECT_EQ(back.m_label, "<>");
    EXPECT_EQ(back.m_units, -1);
    EXPECT_EQ(back.m_precision, -1);

    KtGeDMF full;
    full.m_font = fixtureFont();
    full.m_units = 3;
    full.m_precision = 4;
    full.m_tolerancePlus = 0.1;
    full.m_toleranceMinus = 0.2;
    full.m_toleranceHeight = 0.7;
    full.m_breakLength = 1.5;
    full.m_overrun = 0.25;
    full.m_leaderLength = 2.5;
    full.m_terminatorSize = 0.125;
    full.SetTerminatorType(5).SetAlignment(3);
    // The last character takes two bytes in UTF-8, so the label also checks that text outside
    // ASCII comes back whole.
    full.m_label = "<> m\xC2\xB2";
    bytes = GeWrittenBytes([&](HvSave& s) { full.Save_CAD3D(s); }, &kFonts);
    char name[16];
    ASSERT_TRUE(readFrom(bytes, [&](HvLoad& l) { back.Load_CAD3D(l, name, sizeof name); }));
    EXPECT_STREQ(name, "Arial");
    EXPECT_TRUE(sameFont(back.m_font, full.m_font));
    EXPECT_EQ(back.m_units, 3);
    EXPECT_EQ(back.m_precision, 4);
    EXPECT_EQ(back.m_tolerancePlus, 0.1);
    EXPECT_EQ(back.m_toleranceMinus, 0.2);
    EXPECT_EQ(back.m_toleranceHeight, 0.7);
    EXPECT_EQ(back.m_breakLength, 1.5);
    EXPECT_EQ(back.m_overrun, 0.25);
    EXPECT_EQ(back.m_leaderLength, 2.5);
    EXPECT_EQ(back.m_terminatorSize, 0.125);
    // Terminator type 5 and alignment 3 share the word: 0x05 | 0xC0 is 0xC5.
    EXPECT_EQ(back.m_flags, 0xC5u);
    EXPECT_EQ(back.m_label, full.m_label);
    // Writing the format just read must give the same bytes, which also catches a field lost on
    // both ways.
    EXPECT_EQ(GeWrittenBytes([&](HvSave& s) { back.Save_CAD3D(s); }, &kFonts), bytes);

    for (std::size_t n = 0; n < bytes.size(); ++n) {
        KtGeDMF d2;
        EXPECT_FALSE(readFrom({bytes.begin(), bytes.begin() + n}, [&](HvLoad& l) { d2.Load_CAD3D(l); })) << n;
        // The label comes last in the record. A cut inside it happens after units and precision
        // were read, and these must still show their defaults: values are applied only once the
        // whole record is in.
        EXPECT_EQ(d2.m_units, -1) << n;
        EXPECT_TRUE(d2.m_label.empty()) << n;
    }
}

// The set behind the guides fixture: the lines y = 3 and x = 2 and a circle of radius 3 about (1,
// 1). Order and values must match the file, and the damage test's offsets rest on the same layout.
KtGeGuides fixtureGuides()
{
    KtGeGuides g;
    g.AddLine(AcGePoint3d(0, 3, 0), AcGeVector3d(1, 0, 0));
    g.AddLine(AcGePoint3d(2, 0, 0), AcGeVector3d(0, 1, 0));
    g.AddCircle(AcGePoint3d(1, 1, 0), 3);
    return g;
}

TEST(GuidesRecord, WritesTheFixtureAndNothingForAnEmptySet)
{
    KtGeGuides g = fixtureGuides();
    EXPECT_EQ(GeWrittenBytes([&](HvSave& s) { g.Save_CAD3D(s); }),
        GeReadDataFile("data/guides_two_lines_one_circle.bin"));
    KtGeGuides empty;
    // An empty set writes no bytes, not even two zero counts.
    EXPECT_TRUE(GeWrittenBytes([&](HvSave& s) { empty.Save_CAD3D(s); }).empty());
}

TEST(GuidesRecord, ReadingAppendsAndRenewsTheIntersections)
{
    KtGeGuides g;
    g.AddLine(AcGePoint3d(0, 10, 0), AcGeVector3d(1, 0, 0));
    // Asking for the intersections before the load is deliberate: the list has been worked out as
    // empty, so the snap below succeeds only if loading makes the set renew it.
    EXPECT_TRUE(g.Intersections().IsEmpty());
    ASSERT_TRUE(readFrom(GeReadDataFile("data/guides_two_lines_one_circle.bin"),
        [&](HvLoad& l) { g.Load_CAD3D(l); }));
    EXPECT_EQ(g.LineCount(), 3);
    EXPECT_EQ(g.CircleCount(), 1);
    AcGePoint2d p;
    AcGeVector2d d;
    // One line was there and two were read, so index 2 is the file's second line: new guides go
    // behind the old ones.
    ASSERT_TRUE(g.Line(2, p, d));
    EXPECT_TRUE(p.isEqualTo(AcGePoint2d(2, 0)));
    AcGePoint3d snap;
    AcGeLine2d line;
    AcGeCircArc2d circle;
    // The crossing of the two loaded lines at (2, 3) is about 0.14 from this point, inside the
    // distance of 0.5.
    EXPECT_EQ(g.isAutoSnap(0, AcGePoint3d(2.1, 3.1, 0), 0.5, snap, line, circle), KtGeGuides::kIntersection);
    EXPECT_TRUE(snap.isEqualTo(AcGePoint3d(2, 3, 0)));
}

// Four bytes, lowest first: 0x80000000 becomes 00 00 00 80, the order in which the record keeps
// its counts.
std::vector<uint8_t> le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

TEST(GuidesRecord, DamagedRecordsLeaveTheSetAsItWas)
{
    std::vector<uint8_t> golden = GeReadDataFile("data/guides_two_lines_one_circle.bin");
    auto expectRefused = [](const std::vector<uint8_t>& bytes, const std::string& what) {
        KtGeGuides g;
        // The set starts with one circle and no line, so the counts afterwards show both a guide
        // added too early and an old one lost.
        g.AddCircle(AcGePoint3d(0, 0, 0), 1);
        EXPECT_FALSE(readFrom(bytes, [&](HvLoad& l) { g.Load_CAD3D(l); })) << what;
        EXPECT_EQ(g.LineCount(), 0) << what;
        EXPECT_EQ(g.CircleCount(), 1) << what;
    };
    for (std::size_t n = 0; n < golden.size(); ++n)
        expectRefused({golden.begin(), golden.begin() + n}, "prefix " + std::to_string(n));
    struct Patch {
        const char* name;
        std::size_t offset;
        std::vector<uint8_t> bytes;
    };
    double nan = std::numeric_limits<double>::quiet_NaN(), huge = 1e300;
    std::vector<uint8_t> nanBytes(8), hugeBytes(8);
    std::memcpy(nanBytes.data(), &nan, 8);
    std::memcpy(hugeBytes.data(), &huge, 8);
    // The line count is at 0 and two lines of four doubles follow, so the circle count is at 4 +
    // 64 = 68. The circle starts at 72 and its radius, after two doubles, at 88. The first line's
    // direction is at 4 + 16. The circle patches come after two sound lines, which must not be
    // added either. The radius 1e300 is finite and still refused, so a check for NaN alone would
    // not do.
    for (const Patch& p : {Patch{"LinesTwoToThe31", 0, le32(0x80000000u)}, Patch{"LinesMax", 0, le32(0x7FFFFFFF)},
             Patch{"CirclesPastTheEnd", 68, le32(2)}, Patch{"CirclesAllOnes", 68, le32(0xFFFFFFFFu)},
             Patch{"NaNDirection", 4 + 16, nanBytes}, Patch{"HugeRadius", 88, hugeBytes}}) {
        std::vector<uint8_t> b = golden;
        std::copy(p.bytes.begin(), p.bytes.end(), b.begin() + p.offset);
        expectRefused(b, p.name);
    }
}

} // namespace
