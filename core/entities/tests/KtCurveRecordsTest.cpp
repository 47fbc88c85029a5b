// The records of the line, arc, circle, ellipse and group: byte for byte
// against hand-written fixtures in their 2D and 3D forms and for the file
// versions before and after 410, read back to the same values; the type-6
// downgrade of filled closed curves for older versions; and damaged or
// hostile records refused without a crash.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbList.h"
#include "core/entities/tests/KtCurveFakes.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "tests/support/entities/KtEntityRecordFixture.h"
#include "tests/support/entities/KtFakeDrawing.h"
#include "tests/support/platform/PfHexFixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr double kPi = KtGeAngle::kPi;
constexpr double kTwoPi = KtGeAngle::kTwoPi;

class KtCurveRecords : public KtEntityRecordFixture {
protected:
    // Unless a test says otherwise, records are read as version 415; the older layouts are asked
    // for with 409.
    template <typename T> std::unique_ptr<T> Read(const Bytes& bytes, std::uint16_t version = 415)
    {
        return ReadAs<T, true>(bytes, version);
    }
};

// The eight bytes are overwritten in place, so at + 8 must not pass the end of the record. memcpy
// is needed because offsets such as 18 and 42 are not aligned for a double.
void PutDouble(Bytes& b, std::size_t at, double v) { std::memcpy(&b[at], &v, sizeof v); }

TEST_F(KtCurveRecords, LinesInTheirTwoForms)
{
    // A z of 5e-7 counts as flat: the line is written in the 2D form, which has no z, and so it
    // reads back as exactly 0.
    auto* flat = Add(new KtDbLine(KtGePoint3d(0, 0, 5e-7), KtGePoint3d(3, 4, 0)));
    flat->setWidth(1.5);
    EXPECT_EQ(Write(*flat), PfReadHexFixture("data/line-2d.hex"));
    auto back = Read<KtDbLine>(PfReadHexFixture("data/line-2d.hex"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->startPoint().z, 0.0);
    EXPECT_EQ(back->endPoint(), KtGePoint3d(3, 4, 0));
    EXPECT_EQ(back->width(), 1.5);
    EXPECT_EQ(back->normal(), AcGeVector3d::kZAxis);

    auto* wall = Add(new KtDbLine(KtGePoint3d(1, 2, 3), KtGePoint3d(4, 5, 6)));
    wall->setThickness(2.0);
    // The fixture has a fixed id in its bytes, so the entity must be given the same one before it
    // is written.
    wall->SetUID(42);
    EXPECT_EQ(Write(*wall), PfReadHexFixture("data/line-3d.hex"));
    EXPECT_EQ(Write(*wall, 409), PfReadHexFixture("data/line-3d.hex")) << "a line never looks at the version";
    auto wallBack = Read<KtDbLine>(PfReadHexFixture("data/line-3d.hex"));
    ASSERT_TRUE(wallBack);
    EXPECT_EQ(wallBack->startPoint(), KtGePoint3d(1, 2, 3));
    EXPECT_EQ(wallBack->thickness(), 2.0);
}

TEST_F(KtCurveRecords, ArcsReadFromVersion409SkipTheObsoleteValue)
{
    auto back = Read<KtDbArc>(PfReadHexFixture("data/arc-2d-409.hex"), 409);
    ASSERT_TRUE(back);
    EXPECT_DOUBLE_EQ(double(back->startAngle()), kTwoPi - 1);
    // The end angle is kept above the start, beyond a full turn if need be. From 2π - 1 to 2π + 1
    // the arc sweeps 2 radians through angle 0.
    EXPECT_DOUBLE_EQ(double(back->endAngle()), kTwoPi + 1);
    EXPECT_EQ(back->radius(), 2.0);
    EXPECT_EQ(back->center(), KtGePoint3d(1, 1, 0));
    // The read arc passes from the unique_ptr to Add, so back is empty from here on.
    auto* arc = Add(back.release());
    arc->SetUID(42);
    // Writing leaves the obsolete value out for both versions. The bytes written for 409 therefore
    // differ from the 409 fixture that was read, and they do not read back as 409.
    EXPECT_EQ(Write(*arc, 409), PfReadHexFixture("data/arc-2d.hex"));
    EXPECT_EQ(Write(*arc, 415), PfReadHexFixture("data/arc-2d.hex"));
    ExpectRefused(PfReadHexFixture("data/arc-2d.hex"), 409); // the value a 409 file owes is missing

    // The normal is the z axis, yet a centre at z 1 is enough to call for the 3D form.
    auto* upper = Add(new KtDbArc(KtGePoint3d(0, 0, 1), 1.0, 0.0, kPi));
    EXPECT_EQ(Write(*upper), PfReadHexFixture("data/arc-3d.hex"));
    auto upperBack = Read<KtDbArc>(PfReadHexFixture("data/arc-3d.hex"));
    ASSERT_TRUE(upperBack);
    EXPECT_EQ(upperBack->center(), KtGePoint3d(0, 0, 1));
    EXPECT_DOUBLE_EQ(double(upperBack->endAngle()), kPi);
}

TEST_F(KtCurveRecords, CirclesInBothFormsAndVersions)
{
    auto* flat = Add(new KtDbCircle(KtGePoint3d(5, 6, 0), 2.0));
    EXPECT_EQ(Write(*flat), PfReadHexFixture("data/circle-2d.hex"));
    auto back = Read<KtDbCircle>(PfReadHexFixture("data/circle-2d.hex"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->center(), KtGePoint3d(5, 6, 0));
    EXPECT_EQ(back->radius(), 2.0);

    // The circle is read from the 409 layout and written without its extra value, so both writes
    // below are compared with the one shorter fixture.
    auto old = Read<KtDbCircle>(PfReadHexFixture("data/circle-3d-409.hex"), 409);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->center(), KtGePoint3d(1, 2, 3));
    EXPECT_EQ(old->thickness(), 0.5);
    auto* c = Add(old.release());
    c->SetUID(42);
    EXPECT_EQ(Write(*c, 409), PfReadHexFixture("data/circle-3d.hex"));
    EXPECT_EQ(Write(*c), PfReadHexFixture("data/circle-3d.hex"));
}

TEST_F(KtCurveRecords, EllipsesInBothFormsAndVersions)
{
    auto old = Read<KtDbEllipse>(PfReadHexFixture("data/ellipse-2d-409.hex"), 409);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->majorAxis(), AcGeVector3d(10, 0, 0));
    EXPECT_EQ(old->radiusRatio(), 0.5);
    EXPECT_DOUBLE_EQ(double(old->endAngle()), kPi / 2);
    // The flat form stands for an ellipse in the plane, so the reader ends with the z axis as
    // normal and no thickness.
    EXPECT_EQ(old->normal(), AcGeVector3d::kZAxis);
    EXPECT_EQ(old->thickness(), 0.0);
    auto* e = Add(old.release());
    e->SetUID(42);
    EXPECT_EQ(Write(*e, 409), PfReadHexFixture("data/ellipse-2d.hex"));
    EXPECT_EQ(Write(*e), PfReadHexFixture("data/ellipse-2d.hex"));

    // A radius ratio of 0.25 on a major axis of length 10 gives a minor radius of 2.5. The centre
    // off the plane and the thickness of 3 call for the 3D form.
    auto* thick = Add(new KtDbEllipse(KtGePoint3d(0, 0, 1), 0.25, AcGeVector3d(10, 0, 0), AcGeVector3d::kZAxis,
                                      0.0, kTwoPi, 3.0));
    EXPECT_EQ(Write(*thick), PfReadHexFixture("data/ellipse-3d.hex"));
    auto back = Read<KtDbEllipse>(PfReadHexFixture("data/ellipse-3d.hex"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->thickness(), 3.0);
    EXPECT_EQ(back->center(), KtGePoint3d(0, 0, 1));
}

TEST_F(KtCurveRecords, AGroupWritesItsMembersWholeEvenForTheSelectionOnly)
{
    auto* g = new KtDbGroup;
    // The line goes into the group's own list and is not added to the drawing by itself, so it can
    // reach the file only through the group.
    g->GetEntList()->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(3, 4, 0)), true);
    Add(g);
    EXPECT_EQ(Write(*g), PfReadHexFixture("data/group-of-one-line.hex"));
    PfMemFile file;
    // Nothing was selected, so a writer that applied this flag to the members would leave the line
    // out. The bytes must equal those of the plain save.
    KtSaveContext ctx(&dwg, &file, KtSaveContext::kSaveSelectionOnly);
    g->WriteEntity(ctx);
    // The context is flushed before the bytes are compared, so that what it may still hold has
    // reached the file.
    ctx.Flush();
    EXPECT_EQ(file.GetData(), PfReadHexFixture("data/group-of-one-line.hex"));
    EXPECT_EQ(ctx.GetSaveFlags(), KtSaveContext::kSaveSelectionOnly) << "the writer's flags are put back";

    auto back = Read<KtDbGroup>(PfReadHexFixture("data/group-of-one-line.hex"));
    ASSERT_TRUE(back);
    // The count is asserted first, because the next line casts the head of the list without a
    // check.
    ASSERT_EQ(back->GetEntList()->GetCount(), 1u);
    EXPECT_EQ(static_cast<KtDbLine*>(back->GetEntList()->Head())->endPoint(), KtGePoint3d(3, 4, 0));
}

TEST_F(KtCurveRecords, FilledClosedEllipsesAreWrittenAsPolylinesForVersion412)
{
    // The fake must be in place before the write: it receives the polyline that replaces the
    // ellipse and keeps its points for the checks below.
    KtFakeCurveServices services;
    auto* e = Add(new KtDbEllipse(KtGePoint3d(0, 0, 0), 0.5, AcGeVector3d(10, 0, 0), AcGeVector3d::kZAxis, 0.0,
                                  kTwoPi, 0.0));
    KtProperty p = e->Property();
    // A pattern of (1, 4) makes the ellipse filled, and (0, 0) further down makes it unfilled.
    p.SetPattern(1, 4);
    e->SetProperty(p);
    const Bytes old = Write(*e, 412);
    ASSERT_GE(old.size(), 4u);
    // The kind is stored low byte first, so byte 0 is enough to tell 6 from an ellipse's 18.
    EXPECT_EQ(old[0], 6) << "the polyline's kind";
    ASSERT_EQ(services.savedPolys.size(), 1u);
    const auto& poly = services.savedPolys[0];
    EXPECT_EQ(poly.flags & 0x1, 0x1u);
    // The 36 points lie 10 degrees of the parameter apart. Point 0 is the end of the major axis at
    // x 10, and point 9 stands at 90 degrees, where y is 10 * 0.5 = 5.
    ASSERT_EQ(poly.points.size(), 36u);
    EXPECT_NEAR(poly.points[0].x, 10.0, 1e-12);
    EXPECT_NEAR(poly.points[9].y, 5.0, 1e-12) << "a quarter of the parameter's turn";
    // Version 412 is the last one to get the polyline; from 413 on the filled ellipse is written
    // as itself.
    EXPECT_EQ(Write(*e, 413)[0], 18);
    p.SetPattern(0, 0);
    e->SetProperty(p);
    EXPECT_EQ(Write(*e, 412)[0], 18) << "unfilled";
    // The fill is put back before the ellipse is opened, so each of the last two writes differs
    // from the downgraded case in one condition only.
    p.SetPattern(1, 4);
    e->SetProperty(p);
    e->setAngles(0.0, 1.0);
    EXPECT_EQ(Write(*e, 412)[0], 18) << "open";
}

TEST_F(KtCurveRecords, NonFiniteValuesAreRefusedOnRead)
{
    // The body starts at byte 18 and holds 11 doubles: three each for start, end and normal, then
    // thickness and width. The normal's z, for example, is at 18 + 8 * 8 = 82.
    const Bytes line = PfReadHexFixture("data/line-3d.hex");
    // Every double of the body: start, end, normal, thickness, width.
    for (std::size_t at = 18; at + 8 <= line.size(); at += 8) {
        for (double bad : {double(NAN), double(INFINITY), -double(INFINITY)}) {
            // Each round starts from an intact copy, so a refusal is owed to the one double that
            // was replaced.
            Bytes b = line;
            PutDouble(b, at, bad);
            ExpectRefused(b);
        }
    }
    const Bytes ellipse = PfReadHexFixture("data/ellipse-3d.hex");
    for (std::size_t at = 18; at + 8 <= ellipse.size(); at += 8) {
        Bytes b = ellipse;
        PutDouble(b, at, NAN);
        ExpectRefused(b);
    }
}

TEST_F(KtCurveRecords, HugeAndDegenerateValuesReadButOnlyValidOnesJoinAList)
{
    // The list drops entities whose geometry is not valid; huge angles are
    // brought into range without looping. Neither case crashes.
    struct Case {
        const char* fixture;
        // The offset counts bytes from the start of the record, header included. The arc's radius
        // follows the three doubles of the centre, so it is at 18 + 3 * 8 = 42.
        std::size_t at;
        double value;
        // True where the changed entity is still valid and must end up in the list, false where
        // the list must drop it.
        bool joins;
    };
    const Case cases[] = {
        {"data/line-3d.hex", 18, 1e300, false},     // start x
        {"data/line-3d.hex", 82, 0.0, false},       // normal z: a zero normal
        {"data/arc-3d.hex", 42, 0.0, false},        // radius 0
        {"data/arc-3d.hex", 42, -2.0, false},       // a negative radius
        {"data/arc-3d.hex", 82, 0.0, false},        // normal z: a zero normal
        {"data/arc-3d.hex", 50, 1e300, true},       // start angle
        {"data/arc-3d.hex", 58, -1e300, true},      // end angle
        {"data/circle-2d.hex", 34, 1e300, false},   // radius
        {"data/circle-2d.hex", 34, 0.0, false},     // radius 0
        {"data/ellipse-3d.hex", 50, 0.0, false},    // major axis x: no major axis
        {"data/ellipse-3d.hex", 42, 1e300, false},  // ratio
        {"data/ellipse-3d.hex", 42, 0.0, false},    // ratio 0
        {"data/ellipse-3d.hex", 90, 0.0, false},    // normal z: a zero normal
        {"data/ellipse-3d.hex", 98, 1e300, true},   // start angle
        {"data/ellipse-3d.hex", 106, -1e300, true}, // end angle
    };
    for (const Case& c : cases) {
        Bytes record = PfReadHexFixture(c.fixture);
        PutDouble(record, c.at, c.value);
        // The list opens with a 32-bit member count, low byte first, here 1, and the changed
        // record follows directly.
        Bytes list{1, 0, 0, 0};
        list.insert(list.end(), record.begin(), record.end());
        PfMemFile file(list);
        KtLoad load(&reader, &file);
        KtDbList into(&reader, KtDbList::kKindMain);
        into.Load_CAD3D(load);
        // The assertion also guards what follows: only a case that joins goes on to Head, which
        // needs a list that is not empty.
        ASSERT_EQ(!into.IsEmpty(), c.joins) << c.fixture << " at " << c.at;
        if (!c.joins)
            continue;
        KtDbEntity* e = into.Head();
        KtGeExtent extent;
        ASSERT_TRUE(e->GetExtent(extent));
        // The ellipse's major radius of 10 gives a width of at most 20 and the arc's radius of 1 a
        // width of at most 2. An extent within 21 shows that the huge angle did not leak into the
        // size.
        EXPECT_LT(extent.Max().x - extent.Min().x, 21.0) << c.fixture << " at " << c.at;
        KtGripArray grips;
        // The fixtures whose cases join are the 3D arc and the 3D ellipse, both centred on (0, 0,
        // 1). No grip may lie further out than the longest radius, 10, apart from rounding.
        e->GetGripPoints(grips, 0);
        for (int i = 0; i < grips.GetSize(); ++i)
            EXPECT_LT(grips[i].point().distanceTo(AcGePoint3d(0, 0, 1)), 10.0 + 1e-9);
    }
}

TEST_F(KtCurveRecords, AGroupOfAHugeCountIsRefused)
{
    Bytes g = PfReadHexFixture("data/group-of-one-line.hex");
    // The count is stored low byte first at bytes 18 to 21, so 00 00 00 80 reads as 0x80000000,
    // while the record holds the bytes of a single member.
    g[18] = 0x00, g[19] = 0x00, g[20] = 0x00, g[21] = 0x80; // 2^31 members
    ExpectRefused(g);
}

TEST_F(KtCurveRecords, GroupsNestedBeyondWhatADrawingHoldsAreRefused)
{
    // 100,000 groups, each the only member of the one around it.
    const Bytes empty = Write(*Add(new KtDbGroup));
    // An empty group gives the common record once its ends are cut off: 8 bytes of kind and length
    // in front, and the 4-byte count, 4 more bytes and 1 byte behind.
    const Bytes base(empty.begin() + 8, empty.end() - 9); // the common record
    constexpr int kDepth = 100000;
    // A group's own length leaves out its 8 header bytes, whereas perLevel includes them. With a
    // common record of 10 bytes these are 19 and 27.
    const std::size_t innerBody = base.size() + 4 + 4 + 1;
    const std::size_t perLevel = 8 + base.size() + 4 + 4 + 1;
    Bytes b;
    b.reserve(perLevel * kDepth);
    // Writes low byte first whatever the machine. It holds b by reference, so it goes on filling b
    // after the swap below.
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(std::uint8_t(v >> (8 * i)));
    };
    // The outermost group comes first, and each length covers everything nested inside it. With 19
    // and 27 bytes, level 2 has a length of 19 + 2 * 27 = 73. Only level 0, the innermost, has no
    // member.
    for (int level = kDepth - 1; level >= 0; --level) {
        put32(19);
        put32(static_cast<std::uint32_t>(innerBody + std::size_t(level) * perLevel));
        b.insert(b.end(), base.begin(), base.end());
        put32(level > 0 ? 1 : 0);
    }
    // The heads were written from the outside in, so the 5 closing bytes of every group follow
    // together at the end. They are alike, so it does not matter which group each set closes.
    for (int level = 0; level < kDepth; ++level) {
        put32(0);
        b.push_back(0);
    }
    ExpectRefused(b);
    // Shallow nesting reads.
    Bytes shallow;
    // Swapping with an empty vector clears b for the second record, and the deep one lives on in
    // shallow until the test ends.
    b.swap(shallow);
    for (int level = 2; level >= 0; --level) {
        put32(19);
        put32(static_cast<std::uint32_t>(innerBody + std::size_t(level) * perLevel));
        b.insert(b.end(), base.begin(), base.end());
        put32(level > 0 ? 1 : 0);
    }
    for (int level = 0; level < 3; ++level) {
        put32(0);
        b.push_back(0);
    }
    auto g = Read<KtDbGroup>(b);
    ASSERT_TRUE(g);
    // The outer group has one direct member, but the count is 0, because nested groups are not
    // counted themselves and the innermost one is empty.
    EXPECT_EQ(g->GetEntCount(-1), 0);
    ASSERT_EQ(g->GetEntList()->GetCount(), 1u);
}

} // namespace
