// The dimension base over a small test kind: the label template and number
// text (the drawing's units and the format's own, templates, tolerances and
// limits, compass angles, the labels of a US and a metric plan), bad
// formats, the layout frame (roles, pen and type on every part, a layout
// asked for during a layout), the parts as a cache, explosion with fresh
// ids, the 3D outline, regenerating a whole drawing, the file record and the
// quarter-turn and angle-arc helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbDimension.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtDimBuild.h"
#include "core/entities/KtDimServices.h"
#include "core/entities/KtSet.h"
#include "core/util/KtDwgUnits.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfTextCodec.h"
#include "tests/support/entities/KtEntityRecordFixture.h"
#include "tests/support/entities/KtFakeDrawing.h"
#include "core/entities/tests/KtDbTextTestAids.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/render/KtDC.h"

namespace {

using D = KtDbDimension;

// ---- Units --------------------------------------------------------------------------------------

// The US plan: feet-inch/fraction at 1/4", degrees with 2 decimals.
KtDwgUnitValues UsUnits()
{
    KtDwgUnitValues u;
    u.linearType = 8;
    // A fraction row counts halvings from row 1: row 2 is 1/2, row 3 is 1/4 and row 5, the row
    // InchUnits leaves in place, is 1/16.
    u.linearFracPrec = 3; // 1/4
    u.linearDecPrec = 2;
    u.angularType = 0;
    u.angularDecPrec = 2;
    return u;
}

// The metric plan: millimetres with 2 decimals.
KtDwgUnitValues MetricUnits()
{
    KtDwgUnitValues u;
    u.linearType = 5;
    u.linearDecPrec = 2;
    return u;
}

KtDwgUnitValues InchUnits(int decimals)
{
    // The fraction row keeps its default, which matters when a format asks for fractional units
    // without giving a precision of its own.
    KtDwgUnitValues u;
    u.linearType = 0;
    u.linearDecPrec = decimals;
    return u;
}

// Unit and precision stay at the format's defaults, which follow the drawing. Passing other flags
// drops kShowUnits, so such labels come without unit marks.
KtGeDMF Format(const char* label, std::uint32_t flags = D::kShowUnits)
{
    KtGeDMF f;
    f.m_label = label;
    f.m_flags = flags;
    return f;
}

struct Label {
    std::string lines[3];
    int count = 0;
    KtStatus status = 0;
};

Label Text(const KtDwgUnits& units, const KtGeDMF& format, double value, unsigned dmt = D::kDmtHorizontal)
{
    KtDimTextLines lines;
    // The lines are filled with x before the call, so a line the formatter leaves unwritten shows
    // up as wrong text and does not pass for an empty one.
    std::memset(lines, 'x', sizeof lines);
    Label out;
    out.status = CAD_DimFormatText(units, format, value, dmt, lines, out.count);
    for (int i = 0; i < 3; ++i)
        out.lines[i] = lines[i];
    return out;
}

std::string Apply(const char* label, const char* number, std::size_t size = kDimTextChars)
{
    // The buffer starts full of x and is read back as a C string, so the function has to write its
    // own end mark within size.
    std::vector<char> out(size, 'x');
    CAD_DimApplyTemplate(Format(label), number, out.data(), size);
    return std::string(out.data());
}

// ---- The label template -----------------------------------------------------------------------------

TEST(CAD_DimApplyTemplate, TheValueFieldTakesTheNumber)
{
    // Each value field takes the number, also when there are several. A backslash makes the < an
    // ordinary character, and the > after it is then copied as it stands, which turns the third
    // escaped form into "<>".
    struct Case {
        const char* label;
        const char* number;
        const char* expected;
    } cases[] = {
        {"<>", "12.50", "12.50"},
        {"about <> wide", "12.50", "about 12.50 wide"},
        {"R <>", "6' 0\"", "R 6' 0\""},
        {"<anything here>", "3", "3"},       // what stands between the brackets goes
        {"\\<>", "3", "<>"},                 // backslash-< is a literal <
        {"a\\<b", "3", "a<b"},
        {"<> and <>", "7", "7 and 7"},
        {"width <no close", "3", "width <no close"}, // the rest is left as it stands, no number
        {"<>", "", " "},                    // an output that stays empty is one space
        {"", "4.25", "4.25"},               // an empty template is the bare number
        {"", "", " "},
        {"\xC3\xB8 <>", "12' 0\"", "\xC3\xB8 12' 0\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Apply(c.label, c.number), c.expected) << c.label << " / " << c.number;
    // A null number counts as an empty one. With an empty template the output stays empty and
    // becomes the single space, while "x<>y" still has its own characters.
    EXPECT_EQ(Apply("", nullptr), " ");
    EXPECT_EQ(Apply("x<>y", nullptr), "xy");
}

TEST(CAD_DimApplyTemplate, LongTextsAreCutAtAWholeCharacter)
{
    // 200 two-byte characters: 254 bytes fit in 256 (one for the end).
    std::string wide;
    for (int i = 0; i < 200; ++i)
        wide += "\xC3\xA9";
    const std::string out = Apply(wide.c_str(), "1");
    // 255 bytes are left beside the end mark. 127 characters of two bytes make 254, and the next
    // one would need 256, so one byte stays unused.
    EXPECT_EQ(out.size(), 254u);
    EXPECT_TRUE(PfTextCodec::IsValidUtf8(out));
    // A number that does not fit after the prefix is cut where the buffer ends.
    const std::string cut = Apply("ab<>", std::string(300, '9').c_str());
    // Two bytes of prefix leave 255 - 2 = 253 for the digits.
    EXPECT_EQ(cut, "ab" + std::string(253, '9'));
    // A small buffer: a three-byte character that does not fit is left out whole.
    EXPECT_EQ(Apply("a\xE2\x82\xAC", "", 4), "a");
    // With room for the end mark alone the result is empty. The one space for an empty output does
    // not fit either.
    EXPECT_EQ(Apply("<>", "x", 1), "");
    // 10,000 characters.
    const std::string huge(10000, 'L');
    EXPECT_EQ(Apply(huge.c_str(), "1").size(), 255u);
}

TEST(CAD_DimApplyTemplate, InvalidUtf8GivesValidText)
{
    // The samples cover bytes that never occur in UTF-8, a lead byte with nothing after it, a
    // character cut short, stray continuation bytes and an overlong form.
    const char* bad[] = {"\xFF<>\xFE", "\xC3", "<>\xE2\x82", "\x80\x80 <> \xC0\xAF"};
    for (const char* label : bad) {
        const std::string out = Apply(label, "5\xFF");
        EXPECT_TRUE(PfTextCodec::IsValidUtf8(out)) << label;
        EXPECT_LE(out.size(), 255u);
    }
    // The bad byte becomes the replacement character U+FFFD, three bytes long. The expected
    // literal is split because a 5 directly after \xBD would be read as another hex digit.
    EXPECT_EQ(Apply("\xFF<>", "5"), "\xEF\xBF\xBD" "5");
}

// ---- The number text ----------------------------------------------------------------------------------

TEST(CAD_DimFormatText, ThePlansLabelAsTheDrawingShowsNumbers)
{
    const KtDwgUnitValues us = UsUnits();
    const KtDwgUnitValues metric = MetricUnits();
    // Lengths come in as inches whatever the units are. This format asks for metres over a
    // millimetre drawing, so the same value reads 18000.00 mm without it and 18.00 m with it.
    KtGeDMF meters = Format("<>");
    meters.m_units = 3;
    meters.m_precision = 2;
    // 150.25 is 12 feet (144) and 6.25 inches. The slanted length is about 865.33 inches, which is
    // 72 feet (864) and 1.33, and that rounds to 1-1/4 at quarter-inch steps.
    struct Case {
        const KtDwgUnits* units;
        KtGeDMF format;
        double value;
        unsigned dmt;
        const char* expected;
    } cases[] = {
        {&us, Format("<>"), 720.0, D::kDmtHorizontal, "60' 0\""},
        {&us, Format("<>"), 480.0, D::kDmtVertical, "40' 0\""},
        {&us, Format("<>"), 150.25, D::kDmtAligned, "12' 6-1/4\""},
        {&us, Format("<>"), std::hypot(720.0, 480.0), D::kDmtAligned, "72' 1-1/4\""},
        {&us, Format("<>"), KtGeAngle::kPi / 2, D::kDmtAngular, "90.00\xC2\xB0"},
        {&us, Format("R <>"), 72.0, D::kDmtRadius, "R 6' 0\""},
        {&us, Format("\xC3\xB8 <>"), 144.0, D::kDmtDiameter, "\xC3\xB8 12' 0\""},
        {&metric, Format("<>"), 18000.0 / 25.4, D::kDmtHorizontal, "18000.00 mm"},
        {&metric, meters, 18000.0 / 25.4, D::kDmtHorizontal, "18.00 m"},
    };
    for (const Case& c : cases) {
        const Label l = Text(*c.units, c.format, c.value, c.dmt);
        EXPECT_EQ(l.status, KT_STATUS_OK);
        EXPECT_EQ(l.count, 1);
        EXPECT_EQ(l.lines[0], c.expected) << c.value;
    }
}

TEST(CAD_DimFormatText, TheFormatsUnitsAndPrecisionOverrideTheDrawings)
{
    const KtDwgUnitValues inches = InchUnits(2);
    // A unit or precision of -1 means the drawing's own. The third argument is 0 in the cases that
    // expect a number without a unit mark.
    auto with = [](std::int32_t units, std::int32_t precision, std::uint32_t flags = D::kShowUnits) {
        KtGeDMF f = Format("<>", flags);
        f.m_units = units;
        f.m_precision = precision;
        return f;
    };
    // 10.25 inches are 10.25 / 12 = 0.854 feet. With fraction row 2 the steps are halves, and
    // 10.25, midway between 10 and 10-1/2, goes up. 10 inches are 254 millimetres.
    struct Case {
        KtGeDMF format;
        double value;
        const char* expected;
    } cases[] = {
        {with(-1, -1), 10.25, "10.25\""},          // the drawing's
        {with(-1, 3), 10.25, "10.250\""},          // the drawing's unit, the record's decimals
        {with(1, 3), 10.25, "0.854'"},             // feet with 3 decimals
        {with(6, 3), 10.25, "10-1/4\""},           // fractional units: the precision is a fraction row
        {with(6, 2), 10.25, "10-1/2\""},
        {with(1, 3, 0), 10.25, "0.854"},           // without 0x100 no unit labels
        {with(5, 0, 0), 10.0, "254"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(inches, c.format, c.value).lines[0], c.expected) << c.format.m_units << "/" << c.format.m_precision;
}

TEST(CAD_DimFormatText, OneSpaceShowsNoText)
{
    // A label of one space suppresses the text: there is still one line, but it is empty. An empty
    // label means the opposite and shows the number.
    const Label l = Text(UsUnits(), Format(" "), 720.0);
    EXPECT_EQ(l.status, KT_STATUS_OK);
    EXPECT_EQ(l.count, 1);
    EXPECT_EQ(l.lines[0], "");
    EXPECT_EQ(Text(UsUnits(), Format(""), 720.0).lines[0], "60' 0\"");
}

TEST(CAD_DimFormatText, TolerancesStackOrGiveLimits)
{
    const KtDwgUnitValues inches = InchUnits(1);
    // The flags here replace the default ones, so kShowUnits is off and the expected texts carry
    // no inch mark. With stacking the main number and the two tolerances get a line each, with
    // their signs added.
    KtGeDMF stacked = Format("<>", D::kTolerance | D::kToleranceStacked);
    stacked.m_tolerancePlus = 0.1;
    stacked.m_toleranceMinus = 0.2;
    Label l = Text(inches, stacked, 2.0);
    EXPECT_EQ(l.count, 3);
    EXPECT_EQ(l.lines[0], "2.0");
    EXPECT_EQ(l.lines[1], "+0.1");
    EXPECT_EQ(l.lines[2], "-0.2");

    // Without the stacking flag the tolerances turn into limits: 2.0 - 0.2 = 1.8 and 2.0 + 0.1 =
    // 2.1. The pair takes the place of the single number in the template.
    KtGeDMF limits = Format("L <> max", D::kTolerance);
    limits.m_tolerancePlus = 0.1;
    limits.m_toleranceMinus = 0.2;
    l = Text(inches, limits, 2.0);
    EXPECT_EQ(l.count, 1);
    EXPECT_EQ(l.lines[0], "L 1.8 - 2.1 max");

    // With both tolerances at zero the two limits would be equal, so one number is shown.
    limits.m_tolerancePlus = 0.0;
    limits.m_toleranceMinus = 0.0;
    EXPECT_EQ(Text(inches, limits, 2.0).lines[0], "L 2.0 max");
    // A tolerance that is no number counts as none.
    limits.m_tolerancePlus = std::numeric_limits<double>::quiet_NaN();
    limits.m_toleranceMinus = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Text(inches, limits, 2.0).lines[0], "L 2.0 max");
    stacked.m_tolerancePlus = std::numeric_limits<double>::quiet_NaN();
    l = Text(inches, stacked, 2.0);
    // When stacking, a NaN tolerance still gives its line, with the value zero.
    EXPECT_EQ(l.lines[1], "+0.0");
}

TEST(CAD_DimFormatText, CompassAnglesAreTurnedBeforeFormatting)
{
    KtDwgUnitValues u = UsUnits();
    const KtGeDMF f = Format("<>");
    // A relative angle: the dimension turns it, the compass form turns it
    // back, so the size of the angle shows.
    EXPECT_EQ(Text(u, f, KtGeAngle::kPi / 6, D::kDmtAngular).lines[0], "30.00\xC2\xB0");
    EXPECT_EQ(Text(u, f, -KtGeAngle::kPi / 6, D::kDmtAngular).lines[0], "-30.00\xC2\xB0");
    // A compass form counts from north and clockwise, so turning the angle once would make 30
    // degrees read as 60. The expected text has to be the same as before the switch.
    u.anglesCompass = true;
    EXPECT_EQ(Text(u, f, KtGeAngle::kPi / 6, D::kDmtAngular).lines[0], "30.00\xC2\xB0");
    // A length is never turned.
    EXPECT_EQ(Text(u, f, 150.25, D::kDmtHorizontal).lines[0], "12' 6-1/4\"");
}

TEST(CAD_DimFormatText, TheAngularKindUsesTheAngularUnits)
{
    // The kind passed to the formatter decides which unit table the number refers to: 3 is radians
    // for an angle and metres for a length.
    KtGeDMF f = Format("<>");
    f.m_units = 3; // radians
    f.m_precision = 3;
    EXPECT_EQ(Text(UsUnits(), f, 1.0, D::kDmtAngular).lines[0], "1.000 rad");
    // The same record on a length: unit 3 is metres.
    EXPECT_EQ(Text(InchUnits(2), f, 39.37007874015748, D::kDmtHorizontal).lines[0], "1.000 m");
}

TEST(CAD_DimFormatText, BadFormatsFallBackToTheDrawing)
{
    const KtDwgUnitValues inches = InchUnits(2);
    // Units outside the table on either side behave like -1, for lengths and for angles. One
    // radian then reads 57.30 degrees, with the drawing's two decimals.
    for (std::int32_t units : {99, -5, std::numeric_limits<std::int32_t>::min()}) {
        KtGeDMF f = Format("<>");
        f.m_units = units;
        const Label l = Text(inches, f, 10.25);
        EXPECT_EQ(l.status, KT_STATUS_OK);
        EXPECT_EQ(l.lines[0], "10.25\"") << units;
        EXPECT_EQ(Text(inches, f, 1.0, D::kDmtAngular).lines[0], "57.30\xC2\xB0") << units;
    }
    // Negative precisions other than -1 are treated like -1 as well.
    for (std::int32_t precision : {std::numeric_limits<std::int32_t>::min(), -7}) {
        KtGeDMF f = Format("<>");
        f.m_precision = precision;
        EXPECT_EQ(Text(inches, f, 10.25).lines[0], "10.25\"") << precision;
        // Fractional units without a usable precision take the drawing's fraction row. 10.25 at
        // sixteenths is 4/16, reduced to 1/4.
        f.m_units = 6;
        EXPECT_EQ(Text(inches, f, 10.25).lines[0], "10-1/4\"") << precision; // the drawing's 1/16
    }
    // A huge precision: some text, never beyond a line.
    KtGeDMF f = Format("<>");
    f.m_precision = std::numeric_limits<std::int32_t>::max();
    const Label l = Text(inches, f, 10.25);
    EXPECT_FALSE(l.lines[0].empty());
    EXPECT_LE(l.lines[0].size(), 255u);
    // Values that are no number.
    EXPECT_LE(Text(inches, Format("<>"), std::numeric_limits<double>::quiet_NaN()).lines[0].size(), 255u);
    // 1e300 written out has 301 digits before the point, more than a line holds, so the text has
    // to be cut and not written past the line.
    EXPECT_LE(Text(inches, Format("<>"), 1e300).lines[0].size(), 255u);
    // 10,000 characters of template and invalid UTF-8.
    const std::string huge(10000, 'W');
    // 255 is the longest text a line holds beside its end mark, so a template of 10,000 characters
    // fills it completely.
    EXPECT_EQ(Text(inches, Format(huge.c_str()), 1.0).lines[0].size(), 255u);
    EXPECT_TRUE(PfTextCodec::IsValidUtf8(Text(inches, Format("\xFF\xFE <> \xC3"), 1.0).lines[0]));
    EXPECT_EQ(Text(inches, Format("size <"), 1.0).lines[0], "size <");
}

// The drawing's units as the dimension services give them.
class UnitServices : public KtDimServices {
public:
    // Returns a pointer to the member itself, so a formatter that wrote its overrides into it
    // would change the units the test checks afterwards. Clearing available stands for having no
    // units to read.
    const KtDwgUnits* Units(KtDbDrawing*) override { return available ? &units : nullptr; }
    KtDwgUnitValues units = InchUnits(2);
    bool available = true;
};

// Installs dimension services for one scope. The destructor puts the former ones back, also when
// an ASSERT leaves the test early, so no pointer to a local services object stays behind.
class ServicesInstalled {
public:
    explicit ServicesInstalled(KtDimServices* s) : m_before(KtSetDimServices(s)) {}
    ~ServicesInstalled() { KtSetDimServices(m_before); }

private:
    KtDimServices* m_before;
};

TEST(CAD_DimFormatText, TheDrawingsSettingsStandAfterwards)
{
    UnitServices services;
    ServicesInstalled installed(&services);
    KtGeDMF f = Format("<>");
    f.m_units = 7;
    f.m_precision = 2;
    KtDimTextLines lines;
    int count = 0;
    // With no units passed, the formatter gets them from the services. The format asks for another
    // unit and precision, which must apply to this one label.
    EXPECT_EQ(CAD_DimFormatText(nullptr, f, 24.0, D::kDmtHorizontal, lines, count), KT_STATUS_OK);
    EXPECT_STREQ(lines[0], "2'");
    // The three settings are still those InchUnits(2) gave, so the overrides did not reach the
    // drawing's units. The next label, with unit -1, reads in inches again.
    EXPECT_EQ(services.units.linearType, 0);
    EXPECT_EQ(services.units.linearFracPrec, 5);
    EXPECT_EQ(services.units.linearDecPrec, 2);
    f.m_units = -1;
    EXPECT_EQ(CAD_DimFormatText(nullptr, f, 24.0, D::kDmtHorizontal, lines, count), KT_STATUS_OK);
    EXPECT_STREQ(lines[0], "24.00\"");
    // No drawing to read the units of: refused, with empty lines.
    services.available = false;
    EXPECT_NE(CAD_DimFormatText(nullptr, f, 24.0, D::kDmtHorizontal, lines, count), KT_STATUS_OK);
    EXPECT_STREQ(lines[0], "");
    // Even when refused, the call leaves a usable result, one empty line, so a caller that goes on
    // reads no old text.
    EXPECT_EQ(count, 1);
}

// ---- A test kind over the base ----------------------------------------------------------------------------

// Lays out a line from the origin to (length, 0) and a second line, each in
// its role, and asks the dimension ask (when set) for its parts meanwhile.
class TestDimension : public KtDbDimension {
public:
    // The type number under which the registry finds this class when a record is read back.
    static constexpr std::int32_t kType = 9710;
    static const KtDbClass classTestDimension;
    static std::unique_ptr<KtDbEntity> CreateObject() { return std::make_unique<TestDimension>(); }
    static const KtDbClass& GetThisClass() { return classTestDimension; }

    TestDimension() = default;
    // Takes over the base and the length. The height, the ask pointer and the counters start from
    // their defaults in a copy, so a copy begins with no layouts counted.
    TestDimension(const TestDimension& other) : KtDbDimension(other), length(other.length) {}

    const KtDbClass& GetRuntimeClass() const override { return classTestDimension; }
    std::int32_t GetTYPE() const override { return kType; }
    using KtDbEntity::GetTYPE;
    std::int32_t Type() const override { return 10; }
    std::unique_ptr<KtDbEntity> Copy() const override { return std::make_unique<TestDimension>(*this); }
    void Save_CAD3D(KtSaveContext& ctx) override
    {
        // The base part is written before the kind's own field, and Load_CAD3D reads in the same
        // order. Swapping them on one side would read the length from the wrong bytes.
        KtDbDimension::Save_CAD3D(ctx);
        ctx.WriteDouble(length);
    }
    void Load_CAD3D(KtLoad& load) override
    {
        KtDbDimension::Load_CAD3D(load);
        length = load.ReadDouble();
        // Parts laid out before the load would show the old length, so they are dropped and built
        // again when next asked for.
        Regen();
    }

    double length = 10.0;
    double z = 0.0;
    // Another dimension to ask for its parts in the middle of this one's layout, which is how the
    // tests bring about a nested layout.
    KtDbDimension* ask = nullptr;
    // Starts at 99 so that a nested request answered with 0 parts can be told from no request at
    // all.
    std::size_t askedParts = 99;
    // Goes up after the frame has opened, so refused layouts are not counted.
    int builds = 0;

protected:
    bool Build(KtDbDrawing* drawing) override
    {
        // The frame has to exist before any part is added: while it is open, new parts go to the
        // dimension's own list. It closes when Build returns, on either path.
        KtDimBuildFrame frame(*this, drawing);
        if (!frame.ok())
            return false;
        ++builds;
        // The role is set before property() is read, because the property handed to the part
        // carries the role current at that moment.
        frame.SetRole(kRoleExtension1);
        CAD_DimAddLine(drawing, AcGeLineSeg3d(AcGePoint3d(0, 0, z), AcGePoint3d(length, 0, z)), frame.property());
        // Asked between the two lines, so the outer layout is half done. The second line shows
        // that it goes on undisturbed.
        if (ask)
            askedParts = ask->GetEntList(1)->GetCount();
        frame.SetRole(kRoleLine1);
        CAD_DimAddLine(drawing, AcGeLineSeg3d(AcGePoint3d(0, 2, z), AcGePoint3d(length, 3, z)), frame.property());
        return true;
    }
};

const KtDbClass TestDimension::classTestDimension{"KtTestDimension", TestDimension::kType,
                                                   &TestDimension::CreateObject};
// Objects of one source file are initialised from top to bottom, so the class description above is
// complete when it is registered. The registration must stay below it.
const KtDbClassRegistration testRegistration(TestDimension::classTestDimension);

class KtDimBaseTest : public KtEntityRecordFixture {
protected:
    TestDimension* NewDimension(unsigned dmt = D::kDmtHorizontal)
    {
        auto* d = new TestDimension;
        // The kind is set before the dimension enters the drawing. A dimension that is not in a
        // drawing lays out no parts.
        d->SetDMT(dmt);
        return Add(d);
    }
};

TEST_F(KtDimBaseTest, PartsAreLaidOutWhenAskedAndCarryTheDimensionsPenTypeAndRole)
{
    // Each entry is colour, width and style. Pen 1 has style 2, and pen 2 is the same colour and
    // width in style 0, which is the one the parts are expected to use.
    dwg.pens = {{0, 0, 0}, {5, 3, 2}, {5, 3, 0}};
    TestDimension* d = NewDimension(D::kDmtVertical);
    d->SetPen(1, false);
    d->SetLayer(2);
    // A flag outside the kind's bits is added so that the checks below cover the whole flag word
    // and not just the kind.
    d->SetFlags(d->Flags() | 0x400);
    EXPECT_EQ(d->GetEntList(0)->GetCount(), 0u) << "0 only looks";
    KtDbList* parts = d->GetEntList(1);
    ASSERT_EQ(parts->GetCount(), 2u);
    std::vector<std::uint32_t> roles;
    for (KtDbEntity* p : parts->Entities()) {
        roles.push_back(p->Mode());
        EXPECT_EQ(p->Pen(), 2) << "the pen's colour and width in style 0";
        EXPECT_EQ(p->Layer(), 2);
        EXPECT_EQ(static_cast<unsigned>(p->Flags()) & D::kDmtMask, D::kDmtVertical);
        EXPECT_EQ(p->Flags(), d->Flags());
        EXPECT_EQ(p->GetOwnerEntity(), d);
    }
    EXPECT_EQ(roles, (std::vector<std::uint32_t>{D::kRoleExtension1, D::kRoleLine1}));
    // Kept until a change.
    d->GetEntList(1);
    // The second request was answered from the parts already there.
    EXPECT_EQ(d->builds, 1);
    EXPECT_EQ(d->DMT(), D::kDmtVertical);
    // Regen empties the list but builds nothing. The layout runs again at the next GetEntList(1),
    // which brings the count to 2.
    d->Regen();
    EXPECT_EQ(d->GetEntList(0)->GetCount(), 0u);
    EXPECT_EQ(d->GetEntList(1)->GetCount(), 2u);
    EXPECT_EQ(d->builds, 2);
    // A free dimension (no drawing) lays nothing out.
    TestDimension free;
    // GetEntList still returns a list, not null, when there is no drawing to lay out into, so
    // callers can count it straight away.
    EXPECT_EQ(free.GetEntList(1)->GetCount(), 0u);
    EXPECT_EQ(free.builds, 0);
}

TEST_F(KtDimBaseTest, ALayoutAskedForDuringALayoutGivesNoParts)
{
    TestDimension* inner = NewDimension();
    TestDimension* outer = NewDimension();
    // The outer layout will ask the inner dimension for its parts while its own frame is open.
    // Just one layout may run at a time, since new parts go to a single current list.
    outer->ask = inner;
    EXPECT_EQ(outer->GetEntList(1)->GetCount(), 2u);
    // 0 and not 99: the request was made and answered with an empty list.
    EXPECT_EQ(outer->askedParts, 0u);
    EXPECT_EQ(inner->builds, 0);
    // Once the outer one ended, layouts run again.
    EXPECT_FALSE(KtDimBuildRunning());
    // The empty answer was not kept as the inner dimension's result. Asked again after the outer
    // layout, it builds in the normal way.
    EXPECT_EQ(inner->GetEntList(1)->GetCount(), 2u);
    EXPECT_EQ(inner->builds, 1);
}

TEST_F(KtDimBaseTest, TheFrameEndsOnEveryPath)
{
    TestDimension* d = NewDimension();
    {
        // The inner block ends both frames through their destructors, the nested one first. The
        // checks after it show that nothing is left running.
        KtDimBuildFrame frame(*d, &dwg);
        EXPECT_TRUE(frame.ok());
        EXPECT_TRUE(KtDimBuildRunning());
        EXPECT_EQ(KtDimBuildParts(), d->Parts());
        // A second frame for the same drawing is refused while the first is open, even for the
        // same dimension.
        KtDimBuildFrame nested(*d, &dwg);
        EXPECT_FALSE(nested.ok());
    }
    EXPECT_FALSE(KtDimBuildRunning());
    EXPECT_EQ(KtDimBuildParts(), nullptr);
    // A frame without a drawing never starts a layout. It is still alive when the next lines check
    // that none is running.
    KtDimBuildFrame none(*d, nullptr);
    EXPECT_FALSE(none.ok());
    EXPECT_FALSE(KtDimBuildRunning());
    // Outside a layout parts go to the drawing's add list.
    const std::size_t before = dwg.main.GetCount();
    // The same helper puts its line into the dimension's parts during a layout and into the
    // drawing's main list otherwise, so a missing frame would leave loose lines in the drawing.
    KtDbEntity* line = CAD_DimAddLine(&dwg, AcGeLineSeg3d(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), KtProperty());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(dwg.main.GetCount(), before + 1);
    EXPECT_EQ(line->GetList(), &dwg.main);
}

TEST_F(KtDimBaseTest, ExtentAndExplosionComeFromTheParts)
{
    TestDimension* d = NewDimension();
    KtGeExtent extent;
    // Nothing has been laid out yet, so GetExtent has to build the parts first. The top, 3, comes
    // from the second line, which rises from (0, 2) to (10, 3).
    ASSERT_TRUE(d->GetExtent(extent));
    EXPECT_DOUBLE_EQ(extent.Min().x, 0.0);
    EXPECT_DOUBLE_EQ(extent.Max().x, 10.0);
    EXPECT_DOUBLE_EQ(extent.Max().y, 3.0);
    // The ids of the parts are noted so that the exploded entities can be shown to have others.
    std::set<std::uint32_t> partIds;
    for (KtDbEntity* p : d->GetEntList(1)->Entities())
        partIds.insert(p->GetUID());
    std::unique_ptr<KtSet> set(d->Explode(0));
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->Entities().size(), 2u);
    std::vector<std::uint32_t> roles;
    for (KtDbEntity* e : set->Entities()) {
        // The role stays on the exploded entities, so they can still be told apart by their place
        // in the dimension.
        roles.push_back(e->Mode());
        EXPECT_EQ(e->GetUID(), 0u) << "no id until added";
        e->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
        EXPECT_NE(e->GetUID(), 0u);
        EXPECT_EQ(partIds.count(e->GetUID()), 0u) << "a fresh id";
        EXPECT_NE(dynamic_cast<KtDbLine*>(e), nullptr);
    }
    // The entities belong to the drawing by now, so the set gives up its pointers before the
    // unique_ptr deletes it.
    set->ClearArray();
    EXPECT_EQ(roles, (std::vector<std::uint32_t>{D::kRoleExtension1, D::kRoleLine1}));
    // An unbuildable dimension explodes into nothing and has no extent.
    TestDimension free;
    EXPECT_EQ(free.Explode(0), nullptr);
    EXPECT_FALSE(free.GetExtent(extent));
    // -1 says that there were no parts to test.
    EXPECT_EQ(free.RegionTest2D(1, KtGeBox2d(), KtGePoly(), nullptr), -1);
    EXPECT_EQ(free.RegionTest3D(1, KtGeBox3d(), KtGePoly(), nullptr), -1);
}

// Keeps the outline the 3D region test gets.
class OutlineServices : public KtCurveServices {
public:
    int RegionTestPoly(const std::vector<KtGePoint3d>& points, int, const KtGeBox3d&, const KtGePoly&,
                       KtView*) override
    {
        // Keeps the points and answers 1, so the test can check both the outline and that the
        // answer is passed on.
        outline = points;
        return 1;
    }
    bool InLandscape() override { return landscape; }
    std::vector<KtGePoint3d> outline;
    bool landscape = false;
};

TEST_F(KtDimBaseTest, TheOutlineKeepsTheExtentsHeightOnEveryCorner)
{
    OutlineServices services;
    KtCurveServices* before = KtSetCurveServices(&services);
    TestDimension* d = NewDimension();
    // The height is set before the parts are first laid out, as changing the field does not drop
    // existing ones.
    d->z = 5.0;
    EXPECT_EQ(d->RegionTest3D(1, KtGeBox3d(), KtGePoly(), nullptr), 1);
    // The outline is closed: four corners and the first one again. Corner 0 is the largest point
    // (10, 3) and corner 2, opposite, the smallest (0, 0).
    ASSERT_EQ(services.outline.size(), 5u);
    for (const KtGePoint3d& p : services.outline)
        EXPECT_DOUBLE_EQ(p.z, 5.0);
    EXPECT_DOUBLE_EQ(services.outline[0].x, 10.0);
    EXPECT_DOUBLE_EQ(services.outline[0].y, 3.0);
    EXPECT_DOUBLE_EQ(services.outline[2].x, 0.0);
    EXPECT_DOUBLE_EQ(services.outline[2].y, 0.0);
    EXPECT_EQ(services.outline[4], services.outline[0]);
    // The landscape programs do not explode dimensions.
    EXPECT_EQ(d->CanExplode(), 1);
    // The answer is read from the services at each call, so switching the flag changes CanExplode
    // for the same dimension.
    services.landscape = true;
    EXPECT_EQ(d->CanExplode(), 0);
    KtSetCurveServices(before);
}

TEST_F(KtDimBaseTest, DimensionCommandsPickDimensions)
{
    TestDimension* d = NewDimension();
    // 157 stands in this list and is also what DoubleClick returns below, so the command a double
    // click starts accepts the dimension.
    for (int id : {157, 256, 257, 258, 259, 418})
        EXPECT_EQ(d->IsSelectable(id, 0), 1) << id;
    EXPECT_EQ(d->DoubleClick(), 157);
    EXPECT_EQ(d->MPF(), 0xC3u);
    EXPECT_EQ(d->Class(), 6);
    EXPECT_EQ(d->EditDlgID(), 2189);
    EXPECT_EQ(d->EditDlgDataCount(), 22);
}

// A drawing whose symbol definitions are listed.
class SymbolDrawing : public KtFakeDrawing {
public:
    // Replaces the drawing's list of symbol definitions by one the test fills itself.
    std::vector<KtDbEntity*> SymbolDefinitions() override { return symbols; }
    std::vector<KtDbEntity*> symbols;
};

TEST(CAD_DwgRegenAll, EveryDimensionIsLaidOutAgainAlsoInGroupsAndSymbols)
{
    SymbolDrawing drawing;
    // The four dimensions cover the places to search: the drawing's own list, a group, a group
    // within a group, and a group that belongs to a symbol.
    auto* loose = new TestDimension;
    loose->AddToDwg(&drawing, nullptr, KtDbEntity::kAddNoUndo);
    auto* group = new KtDbGroup;
    group->AddToDwg(&drawing, nullptr, KtDbEntity::kAddNoUndo);
    auto* member = new TestDimension;
    member->AddToDwg(&drawing, group->GetEntList(), KtDbEntity::kAddNoUndo);
    auto* inner = new KtDbGroup;
    inner->AddToDwg(&drawing, group->GetEntList(), KtDbEntity::kAddNoUndo);
    auto* deep = new TestDimension;
    deep->AddToDwg(&drawing, inner->GetEntList(), KtDbEntity::kAddNoUndo);
    // This list is separate from the drawing's main one. The symbol group is therefore reached
    // through SymbolDefinitions and not by walking the drawing.
    KtDbList definition(&drawing, KtDbList::kKindScratch);
    auto* symbolGroup = new KtDbGroup;
    symbolGroup->AddToDwg(&drawing, &definition, KtDbEntity::kAddNoUndo);
    auto* inSymbol = new TestDimension;
    inSymbol->AddToDwg(&drawing, symbolGroup->GetEntList(), KtDbEntity::kAddNoUndo);
    drawing.symbols = {symbolGroup};
    const std::vector<TestDimension*> all{loose, member, deep, inSymbol};
    // The parts are built first, so there is something to drop. A dimension the walk missed would
    // keep its two parts.
    for (TestDimension* d : all)
        ASSERT_EQ(d->GetEntList(1)->GetCount(), 2u);
    for (TestDimension* d : all)
        d->length = 20.0; // the units changed
    EXPECT_EQ(CAD_DwgRegenAll(&drawing), KT_STATUS_OK);
    for (TestDimension* d : all) {
        // The regeneration just drops the parts. GetExtent then lays them out with the new length,
        // which gives 20.
        EXPECT_EQ(d->GetEntList(0)->GetCount(), 0u);
        KtGeExtent extent;
        ASSERT_TRUE(d->GetExtent(extent));
        EXPECT_DOUBLE_EQ(extent.Max().x, 20.0);
    }
    EXPECT_NE(CAD_DwgRegenAll(nullptr), KT_STATUS_OK);
}

TEST_F(KtDimBaseTest, TheRecordKeepsTheFormatAndTheKindsFields)
{
    TestDimension* d = NewDimension(D::kDmtAligned);
    // The flags combine named bits with low ones, so the comparison covers the whole word.
    KtGeDMF f = Format("about <> m", D::kShowUnits | D::kTextAbove | D::kTextAligned | 7);
    // The numbers here and below can be held exactly in binary, so storing and reading them
    // changes nothing and the comparison is fair.
    f.m_font.SetHeight(0.125).SetWidthFactor(0.75);
    f.m_units = 3;
    f.m_precision = 2;
    f.m_tolerancePlus = 0.5;
    f.m_breakLength = 0.0625;
    f.m_terminatorSize = 0.25;
    d->SetDMF(f);
    d->length = 31.5;
    std::unique_ptr<TestDimension> back = ReadAs<TestDimension>(Write(*d));
    ASSERT_NE(back, nullptr);
    const KtGeDMF g = back->DMF();
    EXPECT_EQ(g.m_label, "about <> m");
    EXPECT_EQ(g.m_flags, f.m_flags);
    EXPECT_EQ(g.m_units, 3);
    EXPECT_EQ(g.m_precision, 2);
    EXPECT_DOUBLE_EQ(g.m_font.Height(), 0.125);
    EXPECT_DOUBLE_EQ(g.m_font.WidthFactor(), 0.75);
    EXPECT_DOUBLE_EQ(g.m_tolerancePlus, 0.5);
    EXPECT_DOUBLE_EQ(g.m_breakLength, 0.0625);
    EXPECT_DOUBLE_EQ(g.m_terminatorSize, 0.25);
    // The kind's own field follows the base's data, so a right value here also shows that the base
    // read as many bytes as it wrote.
    EXPECT_DOUBLE_EQ(back->length, 31.5);
    EXPECT_EQ(back->DMT(), D::kDmtAligned);
    // An empty label comes back as the value field.
    d->SetDimensionText("");
    // In memory the label stays empty. It becomes "<>" in the record, and as both forms show the
    // bare number the label reads the same after loading.
    EXPECT_EQ(d->DimensionText(), "");
    back = ReadAs<TestDimension>(Write(*d));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->DimensionText(), "<>");
}

TEST_F(KtDimBaseTest, OldFilesDrawDimensionsWithPenWidthZero)
{
    // The drawing and the reader get the same table, so pen 1 means colour 4, width 7 and style 1
    // on both sides.
    reader.pens = {{0, 0, 0}, {4, 7, 1}};
    dwg.pens = reader.pens;
    TestDimension* d = NewDimension();
    d->SetPen(1, false);
    // The two versions lie on either side of the change: reading 412 sets the width to 0, reading
    // 413 keeps the stored 7.
    for (std::uint16_t version : {412, 413}) {
        std::unique_ptr<TestDimension> back = ReadAs<TestDimension>(Write(*d, version), version);
        ASSERT_NE(back, nullptr);
        // The starting values of -1 match no expected result, so a value that GetActuals leaves
        // unset is noticed.
        std::int32_t colour = -1, width = -1, style = -1;
        ASSERT_TRUE(reader.GetActuals(back->Pen(), &colour, &width, &style));
        EXPECT_EQ(colour, 4);
        EXPECT_EQ(style, 1);
        EXPECT_EQ(width, version == 412 ? 0 : 7) << version;
    }
}

TEST_F(KtDimBaseTest, AccessorsChangeOnlyTheRecord)
{
    TestDimension* d = NewDimension();
    // The parts are laid out before the setters run, since an empty list could not show whether
    // one of them dropped it.
    d->GetEntList(1);
    d->SetFormatFlags(0x123);
    EXPECT_EQ(d->FormatFlags(), 0x123u);
    d->SetTextRotation(KtGeAngle(0.5));
    EXPECT_DOUBLE_EQ(double(d->TextRotation()), 0.5);
    EXPECT_DOUBLE_EQ(double(d->HorizontalRotation()), 0.0);
    d->SetNormal(AcGeVector3d(1, 0, 0));
    // The normal given above is ignored: a dimension always answers with the z axis.
    EXPECT_EQ(d->Normal(), AcGeVector3d(0, 0, 1));
    EXPECT_EQ(d->GetEntList(0)->GetCount(), 2u) << "no accessor lays the parts out again";
    d->SetDMT(D::kDmtOrdinate);
    EXPECT_EQ(d->DMT(), D::kDmtOrdinate);
    // The pen width change does.
    d->SetPenWidth(0);
    // The width is part of what the parts carry, so they have to be built again. The setters above
    // leave them in place.
    EXPECT_EQ(d->GetEntList(0)->GetCount(), 0u);
}

// ---- Measuring and the text part ----------------------------------------------------------------------------

// Lines of the label as the layout gives them.
void SetLines(KtDimTextLines& lines, const char* main, const char* plus = "", const char* minus = "")
{
    // The defaults write empty strings, so all three lines end properly even when a test gives
    // one.
    std::strcpy(lines[0], main);
    std::strcpy(lines[1], plus);
    std::strcpy(lines[2], minus);
}

TEST(CAD_DimMeasureText, LinesAreMeasuredAtOneAndAHalfTimesTheFontHeight)
{
    KtFakeTextServices services;
    KtFakeTextHost host;
    KtFakeDrawing drawing;
    KtGeDMF f = Format("<>");
    f.m_font.SetHeight(0.5).SetWidthFactor(1.0).SetFaceRow(KtFakeTextHost::kOutlineFont);
    KtDimTextLines lines;
    SetLines(lines, "12345", "+0.1", "-0.25");
    // The tolerance widths start at -1, so the zeros expected for a single line show that the call
    // wrote them.
    double h = 0, w = 0, pw = -1, mw = -1;
    // One em a character: 5 characters at a run height of 0.75.
    ASSERT_EQ(CAD_DimMeasureText(&drawing, f, 0.5, lines, 1, h, w, pw, mw), KT_STATUS_OK);
    EXPECT_NEAR(w, 5 * 0.75, 1e-9);
    EXPECT_GT(h, 0.0);
    EXPECT_EQ(pw, 0.0);
    EXPECT_EQ(mw, 0.0);
    // The tolerance lines at half that height; a wider font is wider.
    ASSERT_EQ(CAD_DimMeasureText(&drawing, f, 0.5, lines, 3, h, w, pw, mw), KT_STATUS_OK);
    // The tolerance lines are measured at 0.5 * 1.5 * 0.5 = 0.375 a character: 4 characters make
    // 1.5 and 5 make 1.875.
    EXPECT_NEAR(pw, 4 * 0.375, 1e-9);
    EXPECT_NEAR(mw, 5 * 0.375, 1e-9);
    const double height = h;
    f.m_font.SetHeight(1.0);
    ASSERT_EQ(CAD_DimMeasureText(&drawing, f, 0.5, lines, 1, h, w, pw, mw), KT_STATUS_OK);
    // The first height was taken with three lines and this one with a single line, yet it is
    // exactly twice as large. The height therefore follows the font and not the tolerance lines.
    EXPECT_NEAR(h, 2 * height, 1e-9);
    // A height factor of no use measures the tolerance lines at full height.
    for (double factor : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        ASSERT_EQ(CAD_DimMeasureText(&drawing, f, factor, lines, 3, h, w, pw, mw), KT_STATUS_OK);
        // The font height is 1.0 by now, so full size is 1.5 a character and four characters make
        // 6.
        EXPECT_NEAR(pw, 4 * 1.5, 1e-9) << factor;
    }
    // A font of no height, or one past any drawing, measures nothing.
    for (double fontHeight : {0.0, -1.0, 1e300, std::numeric_limits<double>::infinity()}) {
        f.m_font.SetHeight(fontHeight);
        EXPECT_NE(CAD_DimMeasureText(&drawing, f, 0.5, lines, 3, h, w, pw, mw), KT_STATUS_OK) << fontHeight;
        // The variables still hold the numbers of the last good call, so the zeros show that a
        // refusal clears its results.
        EXPECT_EQ(h, 0.0);
        EXPECT_EQ(w, 0.0);
        EXPECT_EQ(pw, 0.0);
    }
}

TEST_F(KtDimBaseTest, TheTextPartIsSetUpAsItIsMeasured)
{
    KtFakeTextServices services;
    KtFakeTextHost host;
    TestDimension* d = NewDimension();
    KtGeDMF f = Format("<>");
    f.m_font.SetHeight(0.25).SetWidthFactor(0.8).SetFaceRow(KtFakeTextHost::kOutlineFont);
    KtDimTextLines lines;
    SetLines(lines, "60' 0\"");
    double h = 0, w = 0, pw = 0, mw = 0;
    ASSERT_EQ(CAD_DimMeasureText(&dwg, f, 1.0, lines, 1, h, w, pw, mw), KT_STATUS_OK);
    KtDbEntity* added = nullptr;
    {
        // The frame is open just for adding the text, so that the text becomes a part of the
        // dimension. It is closed before the checks.
        KtDimBuildFrame frame(*d, &dwg);
        ASSERT_TRUE(frame.ok());
        frame.SetRole(D::kRoleText);
        added = CAD_DimAddText(&dwg, f, lines[0], KtGePoint3d(360, -192, 0), KtGeAngle(0.0), 1.0, frame.property());
    }
    auto* text = dynamic_cast<KtDbText*>(added);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetList(), d->Parts());
    EXPECT_EQ(text->Mode(), D::kRoleText);
    EXPECT_EQ(text->textString(), "60' 0\"");
    // Row 4 is middle centre, so the position handed in is the middle of the label.
    EXPECT_EQ(text->alignment(), 4);
    EXPECT_DOUBLE_EQ(text->widthFactor(), 0.8);
    // Drawn at the font height; measured at 1.5 times it, which leaves room
    // round the label.
    EXPECT_DOUBLE_EQ(text->fragments()[0].Height(), 0.25);
    EXPECT_EQ(text->position(), KtGePoint3d(360, -192, 0));
    KtGePoint3d corners[4];
    text->GetBoundingBox(corners, &dwg);
    // The first two corners span the width of the drawn text. It is drawn at 0.25 and was measured
    // at 0.375, so the measured width is divided by 1.5.
    EXPECT_NEAR(corners[0].distanceTo(corners[1]), w / 1.5, 1e-9) << "drawn two thirds as wide as measured";
}

// A marker table of two shapes.
class MarkerServices : public KtDimServices {
public:
    // Row 3 has a width, row 4 gives a NaN, and other rows give 0, as a table does for a shape it
    // does not know.
    double TerminatorWidth(int row) override { return row == 3 ? 0.5 : row == 4 ? std::nan("") : 0.0; }
};

TEST(CAD_DimTermWidth, TheShapesWidthOrNothing)
{
    MarkerServices services;
    ServicesInstalled installed(&services);
    EXPECT_EQ(CAD_DimTermWidth(3), 0.5);
    // A NaN is turned into 0, so it cannot spread into the lengths a layout computes from it.
    EXPECT_EQ(CAD_DimTermWidth(4), 0.0);
    EXPECT_EQ(CAD_DimTermWidth(31), 0.0);
    // Takes the services away altogether. The guard object still puts the earlier ones back when
    // the test ends.
    KtSetDimServices(nullptr);
    EXPECT_EQ(CAD_DimTermWidth(3), 0.0) << "no marker table";
}

TEST_F(KtDimBaseTest, MatchPropertiesTakesTheFontWhenTheDrawingAllowsIt)
{
    KtFakeTextHost host;
    TestDimension* source = NewDimension();
    TestDimension* target = NewDimension();
    KtGeDMF f = Format("<> ft");
    f.m_font.SetHeight(0.5).SetWidthFactor(0.7).SetFaceRow(1);
    source->SetDMF(f);
    target->SetDMF(Format("<>"));
    // The target is laid out first, so its part count tells below whether it was dropped.
    target->GetEntList(1);
    KtMatchProperty match;
    match.which = KtMatchProperty::kFont;
    source->GetMatchProperty(match);
    EXPECT_DOUBLE_EQ(match.textFont.Height(), 0.5);
    EXPECT_EQ(match.textFont.FaceRow(), 1);
    target->MatchProperty(match);
    EXPECT_DOUBLE_EQ(target->DMF().m_font.Height(), 1.0) << "ChangeFont is off";
    // With the switch off nothing changes, so the parts are kept and no layout is wasted.
    EXPECT_EQ(target->GetEntList(0)->GetCount(), 2u);
    host.changeFont = true;
    target->MatchProperty(match);
    EXPECT_DOUBLE_EQ(target->DMF().m_font.Height(), 0.5);
    EXPECT_EQ(target->DMF().m_font.FaceRow(), 1);
    // The source's label is "<> ft". The target keeping "<>" shows that the rest of the format was
    // not copied along with the font.
    EXPECT_EQ(target->DimensionText(), "<>") << "only the font part";
    EXPECT_EQ(target->GetEntList(0)->GetCount(), 0u) << "laid out again";
}

// A part that notes the colour the context draws it in.
class ProbePart : public KtDbEntity {
public:
    KtStatus Render(KtDC* dc, unsigned flags) override
    {
        // Notes the state of the context at the moment the part is drawn, since the dimension
        // clears it again before Render returns.
        seen.push_back({dc->IsGlobalColor() != 0, dc->GlobalColor(), flags});
        return KT_STATUS_OK;
    }
    struct Seen {
        bool global;
        COLORREF colour;
        unsigned flags;
    };
    // Shared by the probe parts, in the order they are drawn. It has to be emptied before each
    // drawing that is to be checked.
    static inline std::vector<Seen> seen;
};

class ProbeDimension : public TestDimension {
protected:
    bool Build(KtDbDrawing* drawing) override
    {
        KtDimBuildFrame frame(*this, drawing);
        if (!frame.ok())
            return false;
        // Two parts are added so that the test can see the colour still set for the second one.
        CAD_DimAddPart(drawing, std::make_unique<ProbePart>(), frame.property());
        CAD_DimAddPart(drawing, std::make_unique<ProbePart>(), frame.property());
        return true;
    }
};

TEST_F(KtDimBaseTest, PartsDrawInOneColourAsPartsAndTheColourIsClearedAfter)
{
    auto* d = Add(new ProbeDimension);
    KtDC dc;
    ProbePart::seen.clear();
    // Highlighted: the highlight colour over every part.
    EXPECT_EQ(d->Render(&dc, 0x4), KT_STATUS_OK);
    ASSERT_EQ(ProbePart::seen.size(), 2u);
    for (const ProbePart::Seen& s : ProbePart::seen) {
        // The colour is set once on the context and holds for both parts, so neither falls back to
        // its own.
        EXPECT_TRUE(s.global);
        EXPECT_EQ(s.flags & 0x20u, 0x20u) << "drawn as parts";
    }
    EXPECT_FALSE(dc.IsGlobalColor()) << "cleared after the parts";
    // Not highlighted, and no pen table to resolve the pen: the parts' own.
    ProbePart::seen.clear();
    d->Render(&dc, 0);
    ASSERT_EQ(ProbePart::seen.size(), 2u);
    EXPECT_FALSE(ProbePart::seen[0].global);
    // Here the context must be left without a global colour as well, or whatever is drawn next
    // would take it over.
    EXPECT_FALSE(dc.IsGlobalColor());
}

TEST_F(KtDimBaseTest, ADamagedRecordIsSkippedWithTheReadersWarning)
{
    TestDimension* d = NewDimension();
    KtGeDMF f = Format("<>");
    // A known value is chosen so that its eight bytes can be searched for in the written record.
    f.m_breakLength = 0.5;
    d->SetDMF(f);
    Bytes bytes = Write(*d);
    // The break length's double, 0.5, becomes a NaN.
    const double half = 0.5;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The search compares the number's bytes in memory with those of the record, and the assert
    // stops the test before it would write through the end iterator.
    auto at = std::search(bytes.begin(), bytes.end(), reinterpret_cast<const std::uint8_t*>(&half),
                          reinterpret_cast<const std::uint8_t*>(&half) + sizeof half);
    ASSERT_NE(at, bytes.end());
    // A NaN takes the same eight bytes, so the record keeps its length and the reader can still
    // find where it ends.
    std::memcpy(&*at, &nan, sizeof nan);
    EXPECT_EQ(ReadAs<TestDimension>(bytes), nullptr) << "passed over to its end";
    // In a list: the records around it read, the drawing hears of one skipped.
    TestDimension* after = NewDimension();
    after->length = 7.0;
    const Bytes good = Write(*after);
    PfMemFile file;
    {
        // Writes the number of records, 3, that a list begins with. The block closes the context
        // before the bytes are taken from the file.
        KtSaveContext ctx(&dwg, &file);
        ctx.SetVersion(415);
        ctx.WriteULong(3);
        ctx.Flush();
    }
    Bytes list = file.GetData();
    list.insert(list.end(), good.begin(), good.end());
    // The damaged record stands between two good ones, so the second good one is read only if the
    // skip ends exactly where it begins.
    list.insert(list.end(), bytes.begin(), bytes.end());
    list.insert(list.end(), good.begin(), good.end());
    PfMemFile in(list);
    KtLoad load(&reader, &in);
    load.SetVersion(415);
    KtDbList read(&reader, KtDbList::kKindScratch);
    // The result is false because one record was lost, although the two good ones are in the list.
    EXPECT_FALSE(read.Load_CAD3D(load));
    EXPECT_EQ(read.GetCount(), 2u);
    EXPECT_EQ(load.SkippedRecords(), 1u);
    EXPECT_EQ(reader.skipReports, (std::vector<std::uint32_t>{1}));
    // Nothing is left over: the three records, the skipped one included, were consumed to the
    // byte.
    EXPECT_EQ(load.BytesLeft(), 0u);
}

// ---- Angles ------------------------------------------------------------------------------------------------

TEST(CAD_DimSnapQuarterAngle, QuarterTurnsBecomeTheProgramsExactValues)
{
    // The target for a quarter turn differs from pi / 2 in its last digits, and the comparison is
    // exact. An angle 9e-7 away is pulled to it and one 2e-6 away is not. Zero attracts nothing:
    // 1e-7 comes back unchanged.
    struct Case {
        double in;
        double out;
    } cases[] = {
        {1.5707963267948966, 1.5707963267948977},
        {1.5707963267948977 + 9e-7, 1.5707963267948977},
        {1.5707963267948977 + 2e-6, 1.5707963267948977 + 2e-6},
        {3.141592653589793 - 5e-7, 3.141592653589793},
        {4.71238898038469, 4.712388980384691},
        {0.0, 0.0},
        {1e-7, 1e-7},
        {6.283185307179586, 6.283185307179586},
    };
    for (const Case& c : cases) {
        double a = c.in;
        CAD_DimSnapQuarterAngle(a);
        EXPECT_EQ(a, c.out) << c.in;
    }
}

TEST(CAD_DimAngleArc, TheArcRunsBetweenTheLinesOnTheArcPointsSide)
{
    // Bottom edge (0,0)-(10,0) and right edge (10,0)-(10,10): they meet at
    // (10,0); the arc point (8,2) lies in the quarter between them.
    const KtGePoint3d pts[5] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}, {8, 2, 0}};
    KtGeCircArc2d arc;
    ASSERT_EQ(CAD_DimAngleArc(pts, arc), 1);
    EXPECT_NEAR(arc.Center().x, 10.0, 1e-12);
    EXPECT_NEAR(arc.Center().y, 0.0, 1e-12);
    // Seen from the centre (10, 0) the arc point lies at (-2, 2), which gives the radius, about
    // 2.83, and a direction of 135 degrees. The arc that contains this direction runs from 90 to
    // 180 degrees.
    EXPECT_NEAR(arc.Radius(), std::hypot(2.0, 2.0), 1e-12);
    EXPECT_NEAR(double(arc.StartAng()), KtGeAngle::kPi / 2, 1e-9);
    EXPECT_NEAR(double(arc.EndAng()), KtGeAngle::kPi, 1e-9);
    // Parallel lines give no arc.
    const KtGePoint3d parallel[5] = {{0, 0, 0}, {10, 0, 0}, {0, 5, 0}, {10, 5, 0}, {3, 3, 0}};
    EXPECT_EQ(CAD_DimAngleArc(parallel, arc), 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The lines are the good ones from above, so the refusal comes from the NaN in the arc point
    // alone.
    const KtGePoint3d bad[5] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}, {nan, 2, 0}};
    EXPECT_EQ(CAD_DimAngleArc(bad, arc), 0);
}

} // namespace
