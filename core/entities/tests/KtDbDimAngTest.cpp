// The angular dimension: the frame of its angle in every quarter of two
// crossing lines, the arc and grips that follow it, the grip moves, the
// transform and stretch of its points, its record in both forms, and
// records and points that are no angle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/entities/KtDbArc.h"
#include "core/entities/tests/KtAidsFakes.h"
#include "core/entities/tests/KtCurveFakes.h"
#include "core/entities/KtDbDimAng.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtDimServices.h"
#include "core/util/KtDwgUnits.h"
#include "geometry/records/KtGeInsert.h"
#include "core/entities/KtDimAngleFrame.h"
#include "core/entities/KtDimBuild.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtGrip.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/render/KtView.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "tests/support/entities/KtEntityRecordFixture.h"
#include "tests/support/entities/KtFakeDrawing.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

KtGePoint3d P(double x, double y, double z = 0) { return KtGePoint3d(x, y, z); }

void ExpectPoint(const KtGePoint3d& got, const KtGePoint3d& want, double tol = 1e-9)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// The direction a folded into [0, 2pi).
double Turn(double a)
{
    a = std::fmod(a, 2 * kPi);
    return a < 0 ? a + 2 * kPi : a;
}

// Lines along the axes through the origin, the arc point in each quarter at
// radius 5: the angle is the quarter's right angle, starting at the
// quarter's first axis.
struct Quarter {
    const char* name;
    KtGePoint3d arcPoint;
    double start;
};
const Quarter kQuarters[] = {
    {"first", P(3, 4), 0.0},
    {"second", P(-3, 4), kPi / 2},
    {"third", P(-3, -4), kPi},
    {"fourth", P(3, -4), 3 * kPi / 2},
};

KtGeDMA Record(const KtGePoint3d& l1s, const KtGePoint3d& l1e, const KtGePoint3d& l2s, const KtGePoint3d& l2e,
    const KtGePoint3d& arcPoint, const KtGePoint3d& text = P(0, 0))
{
    KtGeDMA r;
    r.m_points[0] = l1s, r.m_points[1] = l1e, r.m_points[2] = l2s, r.m_points[3] = l2e;
    r.m_points[4] = arcPoint, r.m_points[5] = text;
    r.m_format.m_font.SetHeight(0.5);
    r.m_format.m_label = "<>"; // an empty label would read back as this
    return r;
}

KtGeDMA Axes(const KtGePoint3d& arcPoint, const KtGePoint3d& text = P(0, 0))
{
    return Record(P(-10, 0), P(10, 0), P(0, -10), P(0, 10), arcPoint, text);
}

std::unique_ptr<KtDbDimAng> Dim(const KtGeDMA& r)
{
    auto d = std::make_unique<KtDbDimAng>();
    d->SetDIMANG(r);
    return d;
}

KtEvent EventAt(const KtGePoint3d& p)
{
    KtEvent e;
    e.SetWorldPoint(p);
    return e;
}

const KtGrip* FindGrip(const KtGripArray& grips, int id)
{
    for (int i = 0; i < grips.GetSize(); ++i)
        if (grips[i].id() == id)
            return &grips[i];
    return nullptr;
}

// ---- The frame -------------------------------------------------------------------------------

TEST(KtDimAngleFrame, EveryQuarterMeasuresItsRightAngle)
{
    for (const Quarter& q : kQuarters) {
        SCOPED_TRACE(q.name);
        const KtGeDMA r = Axes(q.arcPoint);
        KtDimAngleFrame f;
        ASSERT_EQ(KtDimAngleSolve(r.m_points, f), 1);
        ExpectPoint(f.vertex, P(0, 0));
        EXPECT_NEAR(f.radius, 5.0, 1e-12);
        EXPECT_NEAR(f.sweep, kPi / 2, 1e-12);
        EXPECT_NEAR(Turn(f.start), q.start, 1e-12);
        EXPECT_NEAR(Turn(f.end), Turn(q.start + kPi / 2), 1e-12);
        ExpectPoint(f.arcStart, P(5 * std::cos(q.start), 5 * std::sin(q.start)));
        ExpectPoint(f.arcEnd, P(5 * std::cos(q.start + kPi / 2), 5 * std::sin(q.start + kPi / 2)));

        // The same arc through the shared arc function.
        KtGeCircArc2d arc;
        ASSERT_EQ(CAD_DimAngleArc(r.m_points, arc), 1);
        EXPECT_NEAR(arc.Center().x, 0, 1e-12);
        EXPECT_NEAR(arc.Radius(), 5, 1e-12);
        EXPECT_NEAR(Turn(double(arc.StartAng())), q.start, 1e-12);
        EXPECT_NEAR(double(arc.IncludedAng()), kPi / 2, 1e-12);

        // The lines given the other way round: the same arc.
        const KtGeDMA swapped = Record(r.m_points[2], r.m_points[3], r.m_points[0], r.m_points[1], q.arcPoint);
        KtDimAngleFrame g;
        ASSERT_EQ(KtDimAngleSolve(swapped.m_points, g), 1);
        EXPECT_NEAR(Turn(g.start), q.start, 1e-12);
        EXPECT_NEAR(g.sweep, kPi / 2, 1e-12);
        EXPECT_NE(g.exchanged, f.exchanged);
        ExpectPoint(g.line1.startPoint(), f.line1.startPoint());
    }
}

TEST(KtDimAngleFrame, ShiftedSixtyDegreesAndArcPointsOnTheLines)
{
    const double s3 = std::sqrt(3.0);
    struct {
        const char* name;
        KtGeDMA record;
        double start, sweep;
    } rows[] = {
        // Line 1 from (2, 1) to (12, 1), line 2 from (2, 1) at sixty degrees.
        {"sixty", Record(P(2, 1), P(12, 1), P(2, 1), P(7, 1 + 5 * s3), P(5, 2)), 0.0, kPi / 3},
        {"the supplement", Record(P(2, 1), P(12, 1), P(2, 1), P(7, 1 + 5 * s3), P(0, 3)), kPi / 3, 2 * kPi / 3},
        // The arc point on line 2: ray 1 follows line 1 from its start to
        // its end, whichever side that is.
        {"on line 2, line 1 to +x", Record(P(0, 0), P(10, 0), P(0, -5), P(0, 5), P(0, 3)), 0.0, kPi / 2},
        {"on line 2, line 1 to -x", Record(P(10, 0), P(0, 0), P(0, -5), P(0, 5), P(0, 3)), kPi / 2, kPi / 2},
        // On line 1: ray 2 follows line 2 from its start to its end.
        {"on line 1", Record(P(-4, 0), P(4, 0), P(0, 5), P(0, -5), P(3, 0)), 3 * kPi / 2, kPi / 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KtDimAngleFrame f;
        ASSERT_EQ(KtDimAngleSolve(row.record.m_points, f), 1);
        EXPECT_NEAR(Turn(f.start), row.start, 1e-9);
        EXPECT_NEAR(f.sweep, row.sweep, 1e-9);
    }
}

TEST(KtDimAngleFrame, ParallelLinesAndPointsThatAreNoNumbersHaveNoFrame)
{
    KtDimAngleFrame f;
    f.radius = 42;
    const KtGeDMA parallel = Record(P(0, 0), P(10, 0), P(0, 2), P(10, 2), P(3, 1));
    EXPECT_EQ(KtDimAngleSolve(parallel.m_points, f), 0);
    const KtGeDMA point = Record(P(0, 0), P(0, 0), P(0, 0), P(0, 0), P(3, 1));
    EXPECT_EQ(KtDimAngleSolve(point.m_points, f), 0);
    for (int i = 0; i < 5; ++i) {
        KtGeDMA r = Axes(P(3, 4));
        r.m_points[i].y = kNaN;
        EXPECT_EQ(KtDimAngleSolve(r.m_points, f), 0) << i;
        r.m_points[i].y = std::numeric_limits<double>::infinity();
        EXPECT_EQ(KtDimAngleSolve(r.m_points, f), 0) << i;
    }
    EXPECT_EQ(KtDimAngleSolve(nullptr, f), 0);
    EXPECT_EQ(f.radius, 42) << "the frame is untouched";
    KtGeCircArc2d arc;
    EXPECT_EQ(CAD_DimAngleArc(parallel.m_points, arc), 0);

    // Huge coordinates either give a frame of numbers or none.
    const KtGeDMA huge = Record(P(0, 0), P(1e300, 0), P(0, 0), P(0, 1e300), P(1e300, 1e300));
    if (KtDimAngleSolve(huge.m_points, f)) {
        EXPECT_TRUE(std::isfinite(f.radius));
        EXPECT_NEAR(f.sweep, kPi / 2, 1e-9);
    }
}

// ---- Grips -----------------------------------------------------------------------------------------

TEST(KtDbDimAng, GripsSitOnTheVertexAndTheMiddleOfTheArcInEveryQuarter)
{
    for (const Quarter& q : kQuarters) {
        SCOPED_TRACE(q.name);
        auto d = Dim(Axes(q.arcPoint, P(7, 7)));
        KtGripArray grips;
        ASSERT_EQ(d->GetGripPoints(grips, 0), 1);
        ASSERT_EQ(grips.GetSize(), 3);
        const KtGePoint3d middle(5 * std::cos(q.start + kPi / 4), 5 * std::sin(q.start + kPi / 4), 0);
        EXPECT_EQ(grips[0].id(), KtDbDimAng::kGripVertex);
        EXPECT_EQ(grips[0].type(), 1);
        ExpectPoint(grips[0].point(), P(0, 0));
        EXPECT_EQ(grips[1].id(), KtDbDimAng::kGripText);
        ExpectPoint(grips[1].point(), middle);
        EXPECT_EQ(grips[2].id(), KtDbDimAng::kGripArc);
        EXPECT_EQ(grips[2].type(), 2);
        ExpectPoint(grips[2].point(), middle);
        // Outwards from the vertex (the grip keeps it unit length).
        EXPECT_NEAR(grips[2].direction().x, std::cos(q.start + kPi / 4), 1e-9);
        EXPECT_NEAR(grips[2].direction().y, std::sin(q.start + kPi / 4), 1e-9);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(grips[i].Flags(), 16u);
    }
    // Either half of the user-placed flags puts the text grip on the text.
    for (std::uint32_t flag : {0x800u, 0x1000u, 0x1800u}) {
        KtGeDMA r = Axes(P(3, 4), P(7, 7));
        r.m_format.m_flags = flag;
        KtGripArray grips;
        Dim(r)->GetGripPoints(grips, 0);
        ASSERT_NE(FindGrip(grips, KtDbDimAng::kGripText), nullptr);
        ExpectPoint(FindGrip(grips, KtDbDimAng::kGripText)->point(), P(7, 7));
    }
    // Parallel lines offer no grip.
    KtGripArray none;
    EXPECT_EQ(Dim(Record(P(0, 0), P(10, 0), P(0, 2), P(10, 2), P(3, 1)))->GetGripPoints(none, 0), 1);
    EXPECT_EQ(none.GetSize(), 0);
}

class KtDbDimAngDrawing : public ::testing::Test {
protected:
    KtDbDimAng* Add(const KtGeDMA& r)
    {
        auto* d = new KtDbDimAng;
        d->SetDIMANG(r);
        d->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
        dwg.journal.clear();
        return d;
    }
    int Changes() const
    {
        int n = 0;
        for (const auto& j : dwg.journal)
            n += j.first == KtFakeDrawing::Undo::Change;
        return n;
    }
    KtFakeDrawing dwg;
};

TEST_F(KtDbDimAngDrawing, VertexGripMovesAllSixPointsAsOneChange)
{
    KtDbDimAng* d = Add(Axes(P(3, 4), P(6, 8)));
    KtGrip vertex(1, KtDbDimAng::kGripVertex, {});
    KtEvent at = EventAt(P(2, -3));
    ASSERT_EQ(d->gripMove(nullptr, vertex, at), 1);
    EXPECT_EQ(Changes(), 1);
    ExpectPoint(d->XLine1Start(), P(-8, -3));
    ExpectPoint(d->XLine2End(), P(2, 7));
    ExpectPoint(d->ArcPoint(), P(5, 1));
    ExpectPoint(d->TextPosition(), P(8, 5));
}

TEST_F(KtDbDimAngDrawing, ArcGripTakesTheNewQuarterAndCarriesTheTextOnTheArc)
{
    KtDbDimAng* d = Add(Axes(P(3, 4), P(3, 4)));
    KtGrip arcGrip(2, KtDbDimAng::kGripArc, {});
    // Into the fourth quarter at radius 7: the arc point goes to the middle
    // of the new arc, the text keeps its direction at the new radius.
    KtEvent below = EventAt(P(0.5, -7));
    ASSERT_EQ(d->gripMove(nullptr, arcGrip, below), 1);
    const double r = std::hypot(0.5, 7);
    ExpectPoint(d->ArcPoint(), P(r * std::cos(7 * kPi / 4), r * std::sin(7 * kPi / 4)));
    ExpectPoint(d->TextPosition(), P(r * 0.6, r * 0.8));
    EXPECT_EQ(Changes(), 1);

    // Text dragged off the arc stays where it is.
    KtDbDimAng* off = Add(Axes(P(3, 4), P(20, 1)));
    off->SetFormatFlags(KtDbDimension::kTextUserPlaced | KtDbDimAng::kTextOffArc);
    ASSERT_EQ(off->gripMove(nullptr, arcGrip, below), 1);
    ExpectPoint(off->TextPosition(), P(20, 1));

    // Onto the vertex: no arc, the move is refused and nothing changes.
    dwg.journal.clear();
    KtEvent onVertex = EventAt(P(0, 0));
    EXPECT_EQ(d->gripMove(nullptr, arcGrip, onVertex), 0);
    EXPECT_EQ(Changes(), 0);
    ExpectPoint(d->ArcPoint(), P(r * std::cos(7 * kPi / 4), r * std::sin(7 * kPi / 4)));
}

TEST_F(KtDbDimAngDrawing, TextGripPlacesTheTextAndReturnsItToTheArc)
{
    // Radius 5 in the first quarter: the middle of the arc at 45 degrees.
    const KtGePoint3d middle(5 * std::cos(kPi / 4), 5 * std::sin(kPi / 4), 0);
    struct {
        const char* name;
        KtGePoint3d to;
        std::uint32_t flags;
    } rows[] = {
        {"far away", P(20, 20), 0x1800 | 0x8000},
        {"on the arc, away from the middle", P(5 * std::cos(0.3), 5 * std::sin(0.3)), 0x1800},
        {"on the arc outside the angle", P(5 * std::cos(2.5), 5 * std::sin(2.5)), 0x1800 | 0x8000},
        {"onto the middle", P(middle.x + 0.2, middle.y), 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KtDbDimAng* d = Add(Axes(P(3, 4)));
        KtGrip text(1, KtDbDimAng::kGripText, {});
        KtEvent at = EventAt(row.to);
        ASSERT_EQ(d->gripMove(nullptr, text, at), 1);
        EXPECT_EQ(d->FormatFlags() & 0x9800u, row.flags);
        ExpectPoint(d->TextPosition(), row.to);
        EXPECT_EQ(Changes(), 1);
    }
    KtDbDimAng* d = Add(Axes(P(3, 4)));
    KtGrip other(1, 9, {});
    KtEvent at = EventAt(P(1, 1));
    EXPECT_EQ(d->gripMove(nullptr, other, at), 1);
    EXPECT_EQ(Changes(), 0);
    KtEvent nan = EventAt(P(kNaN, 1));
    KtGrip text(1, KtDbDimAng::kGripText, {});
    EXPECT_EQ(d->gripMove(nullptr, text, nan), 0);
    ExpectPoint(d->TextPosition(), P(0, 0));
}

// ---- Transform and stretch -------------------------------------------------------------------

TEST_F(KtDbDimAngDrawing, TransformMovesEveryPointAndTheAngleTurnsWithThem)
{
    KtDbDimAng* d = Add(Axes(P(3, 4), P(6, 8)));
    // A quarter turn about the origin, then (1, 2) across.
    const KtGeMatrix3d m(0, -1, 0, 1, 1, 0, 0, 2, 0, 0, 1, 0, 0, 0, 0, 1);
    ASSERT_EQ(d->TransformBy(m), 1);
    EXPECT_GE(Changes(), 1);
    ExpectPoint(d->XLine1Start(), P(1, -8));
    ExpectPoint(d->ArcPoint(), P(-3, 5));
    ExpectPoint(d->TextPosition(), P(-7, 8));
    KtGeCircArc2d arc;
    ASSERT_TRUE(d->Arc(arc));
    EXPECT_NEAR(arc.Center().x, 1, 1e-9);
    EXPECT_NEAR(arc.Center().y, 2, 1e-9);
    EXPECT_NEAR(Turn(double(arc.StartAng())), kPi / 2, 1e-9);
    EXPECT_NEAR(double(arc.IncludedAng()), kPi / 2, 1e-9);
    // A matrix of no numbers is refused.
    KtGeMatrix3d bad;
    bad(0, 3) = kNaN;
    EXPECT_EQ(d->TransformBy(bad), 0);
    ExpectPoint(d->ArcPoint(), P(-3, 5));
}

TEST_F(KtDbDimAngDrawing, StretchMovesThePointsInTheRegionInPlaceOrOnACopy)
{
    KtDbDimAng* d = Add(Axes(P(3, 4), P(6, 8)));
    KtStretch s;
    s.displacement = AcGeVector3d(2, 0, 0);
    s.regionKind = 1;
    // Around line 2's end (0, 10) and the text position (6, 8).
    s.box2d = KtGeBox2d(-1, 7, 7, 11);
    KtSet out;
    ASSERT_EQ(d->Stretch2D(s, out), 1);
    EXPECT_EQ(out.GetEntityCount(), 0);
    ExpectPoint(d->XLine2End(), P(2, 10));
    ExpectPoint(d->TextPosition(), P(8, 8));
    ExpectPoint(d->XLine2Start(), P(0, -10));
    ExpectPoint(d->ArcPoint(), P(3, 4));
    EXPECT_EQ(Changes(), 1);

    // A copy: the original stays, the set takes a moved angular dimension.
    s.mode = KtStretch::kModeCopy;
    s.box2d = KtGeBox2d(2, 3, 4, 5);
    ASSERT_EQ(d->Stretch2D(s, out), 1);
    ExpectPoint(d->ArcPoint(), P(3, 4));
    ASSERT_EQ(out.GetEntityCount(), 1);
    auto* copy = dynamic_cast<KtDbDimAng*>(out.GetOneEntity());
    ASSERT_NE(copy, nullptr);
    ExpectPoint(copy->ArcPoint(), P(5, 4));
    ExpectPoint(copy->XLine2End(), P(2, 10));
    out.DeleteEntities(KtDbEntity::kAddNoUndo);

    // Nothing in the region: nothing changes.
    dwg.journal.clear();
    s.mode = KtStretch::kModeInPlace;
    s.box2d = KtGeBox2d(50, 50, 60, 60);
    EXPECT_EQ(d->Stretch2D(s, out), 0);
    EXPECT_EQ(Changes(), 0);
}

// ---- Record -----------------------------------------------------------------------------------------

class KtDbDimAngRecord : public KtEntityRecordFixture {};

TEST_F(KtDbDimAngRecord, BothFormsRoundTripAndWriteTheSameBytesAgain)
{
    struct {
        const char* name;
        KtGeDMA record;
        bool in3D;
    } rows[] = {
        {"plan", Axes(P(3, 4), P(6.25, -8.5)), false},
        {"3D", Record(P(-10, 0, 2), P(10, 0, 2), P(0, -10, 2.5), P(0, 10, 2.5), P(3, 4, 1), P(1, 1, -3)), true},
    };
    std::size_t sizes[2] = {};
    int i = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KtDbDimAng* d = Add(Dim(row.record));
        d->SetDMT(4);
        EXPECT_EQ(d->Is3D(), row.in3D);
        const Bytes bytes = Write(*d);
        auto back = ReadAs<KtDbDimAng, true>(bytes);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetTYPE(), 11);
        KtGeDMA got;
        back->GetDIMANG(got);
        for (int k = 0; k < 6; ++k)
            ExpectPoint(got.m_points[k], row.record.m_points[k], 0);
        EXPECT_EQ(back->Flags() & 0x7F, 4);
        // Read back and written again: the same bytes.
        KtDbDimAng* again = Add(std::move(back));
        EXPECT_EQ(Write(*again), bytes);
        sizes[i++] = bytes.size();
    }
    // The 3D form carries a z for each of the six points; the plan form none.
    EXPECT_EQ(sizes[1] - sizes[0], 6 * sizeof(double));
}

TEST_F(KtDbDimAngRecord, APointThatIsNoNumberOrACutBodyIsSkippedToTheRecordsEnd)
{
    KtDbDimAng* d = Add(Dim(Axes(P(3, 4), P(6, 8))));
    const Bytes good = Write(*d);
    // The text position's y is the record's last double.
    Bytes nan = good;
    const double bad = kNaN;
    std::memcpy(nan.data() + nan.size() - sizeof bad, &bad, sizeof bad);
    ExpectSkipped(nan);

    // The body cut by one double, its length cut to match: the reader runs
    // past the record's end, passes over it and stands where the next begins.
    Bytes cut(good.begin(), good.end() - sizeof(double));
    std::uint32_t length = 0;
    std::memcpy(&length, cut.data() + 4, sizeof length);
    length -= sizeof(double);
    std::memcpy(cut.data() + 4, &length, sizeof length);
    const Bytes next = Write(*d);
    Bytes both = cut;
    both.insert(both.end(), next.begin(), next.end());
    PfMemFile file(both);
    KtLoad load(&reader, &file);
    load.SetVersion(415);
    EXPECT_EQ(KtDbEntity::ReadEntity(load), nullptr);
    EXPECT_EQ(load.GetPosition(), cut.size());
    std::unique_ptr<KtDbEntity> after = KtDbEntity::ReadEntity(load);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetTYPE(), 11);
    EXPECT_EQ(load.BytesLeft(), 0u);
}

TEST_F(KtDbDimAngRecord, HugeAndParallelRecordsLoadAndLayOutNothingBroken)
{
    const KtGeDMA rows[] = {
        Record(P(0, 0), P(1e300, 0), P(0, 0), P(0, 1e300), P(1e300, 1e300), P(1e300, -1e300)),
        Record(P(0, 0), P(10, 0), P(0, 2), P(10, 2), P(3, 1)),
        Axes(P(0, 0)),
    };
    for (const KtGeDMA& r : rows) {
        KtDbDimAng* d = Add(Dim(r));
        auto back = ReadAs<KtDbDimAng>(Write(*d));
        ASSERT_NE(back, nullptr);
        KtDbDimAng* loaded = Add(std::move(back));
        KtDbList* parts = loaded->GetEntList(1);
        ASSERT_NE(parts, nullptr);
        KtGripArray grips;
        loaded->GetGripPoints(grips, 0);
        for (int i = 0; i < grips.GetSize(); ++i) {
            EXPECT_TRUE(std::isfinite(grips[i].point().x));
            EXPECT_TRUE(std::isfinite(grips[i].point().y));
        }
    }
}

// ---- Layout ----------------------------------------------------------------------------------------

// Inches and degrees with two decimals; every terminator shape one unit wide.
class LayoutServices : public KtDimServices {
public:
    LayoutServices()
    {
        units.linearType = 0;
        units.linearDecPrec = 2;
        units.angularType = 0;
        units.angularDecPrec = 2;
    }
    const KtDwgUnits* Units(KtDbDrawing*) override { return &units; }
    double TerminatorWidth(int) override { return 1.0; }
    KtDwgUnitValues units;
};

struct Part {
    std::uint32_t role;
    KtDbEntity* entity;
};

class KtDbDimAngLayout : public KtDbDimAngDrawing {
protected:
    KtDbDimAngLayout() : m_before(KtSetDimServices(&services)) {}
    ~KtDbDimAngLayout() override { KtSetDimServices(m_before); }

    // Terminator 1 of size 0.25 (0.25 long), leader 0.1, break 0.1,
    // overrun 0.2, text 0.5 high, with the flags.
    static KtGeDMA Formatted(KtGeDMA r, std::uint32_t flags)
    {
        r.m_format.m_flags = flags | 1;
        r.m_format.m_terminatorSize = 0.25;
        r.m_format.m_leaderLength = 0.1;
        r.m_format.m_breakLength = 0.1;
        r.m_format.m_overrun = 0.2;
        return r;
    }
    std::vector<Part> Parts(KtDbDimAng* d)
    {
        std::vector<Part> out;
        if (KtDbList* list = d->GetEntList(1))
            for (KtDbEntity* e : list->Entities())
                out.push_back({static_cast<std::uint32_t>(e->Mode()), e});
        return out;
    }
    static std::vector<std::uint32_t> Roles(const std::vector<Part>& parts)
    {
        std::vector<std::uint32_t> roles;
        for (const Part& p : parts)
            roles.push_back(p.role);
        return roles;
    }
    static void ExpectLine(const Part& p, const KtGePoint3d& a, const KtGePoint3d& b)
    {
        auto* line = dynamic_cast<KtDbLine*>(p.entity);
        ASSERT_NE(line, nullptr);
        AcGeLineSeg3d seg;
        line->GetLINE(seg);
        ExpectPoint(seg.startPoint(), a);
        ExpectPoint(seg.endPoint(), b);
    }
    static void ExpectMarker(const Part& p, const KtGePoint3d& at, double rotation)
    {
        auto* marker = dynamic_cast<KtDbMarker*>(p.entity);
        ASSERT_NE(marker, nullptr);
        KtGeMarker m;
        marker->GetMKR(m);
        ExpectPoint(m.Position(), at);
        EXPECT_NEAR(Turn(double(m.Rotation())), Turn(rotation), 1e-9);
        EXPECT_EQ(m.m_type, 1);
        EXPECT_NEAR(m.ScaleFactors().sx, 0.25, 1e-12);
    }
    static KtGeCircArc2d ArcOf(const Part& p)
    {
        KtGeCircArc2d arc;
        if (auto* a = dynamic_cast<KtDbArc*>(p.entity))
            a->GetARC(arc);
        else
            ADD_FAILURE() << "not an arc";
        return arc;
    }

    LayoutServices services;

private:
    KtDimServices* m_before;
};

// Short lines through the origin along the axes, the arc point at radius 5
// in each quarter; aligned text above the arc.
TEST_F(KtDbDimAngLayout, EveryQuarterLaysOutItsArcLinesTextAndTerminators)
{
    const double turn = kPi / 2 + 0.25 / (2 * 5);
    for (const Quarter& q : kQuarters) {
        SCOPED_TRACE(q.name);
        const KtGeDMA r = Formatted(Record(P(-2, 0), P(2, 0), P(0, -2), P(0, 2), q.arcPoint),
            KtDbDimension::kTextAligned | KtDbDimension::kTextAbove | KtDbDimension::kShowUnits);
        KtDbDimAng* d = Add(r);
        d->SetDMT(4);
        const std::vector<Part> parts = Parts(d);
        ASSERT_EQ(Roles(parts), (std::vector<std::uint32_t>{0x1000, 0x2000, 0x8000, 0x3000, 0x6000, 0x7000}));
        const double s = q.start, e = q.start + kPi / 2;
        const KtGePoint3d u1(std::cos(s), std::sin(s), 0), u2(std::cos(e), std::sin(e), 0);
        // From the end of each short line nearer the arc, past the break,
        // to the overrun beyond the arc.
        ExpectLine(parts[0], P(2.1 * u1.x, 2.1 * u1.y), P(5.2 * u1.x, 5.2 * u1.y));
        ExpectLine(parts[1], P(2.1 * u2.x, 2.1 * u2.y), P(5.2 * u2.x, 5.2 * u2.y));

        auto* text = dynamic_cast<KtDbText*>(parts[2].entity);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->textString(), "90.00\xC2\xB0");
        // Above the middle of the arc, along its tangent.
        const double mid = s + kPi / 4;
        const double f = text->position().distanceTo(AcGePoint3d(0, 0, 0));
        EXPECT_GT(f, 5.0);
        EXPECT_NEAR(std::atan2(text->position().y, text->position().x), std::atan2(std::sin(mid), std::cos(mid)),
            1e-9);
        const double upright = std::sin(mid) < 0 ? mid + kPi / 2 : mid - kPi / 2;
        EXPECT_NEAR(Turn(double(text->rotation())), Turn(upright), 1e-9);

        // One arc over the whole quarter.
        const KtGeCircArc2d arc = ArcOf(parts[3]);
        EXPECT_NEAR(arc.Radius(), 5, 1e-9);
        EXPECT_NEAR(Turn(double(arc.StartAng())), s, 1e-9);
        EXPECT_NEAR(double(arc.IncludedAng()), kPi / 2, 1e-9);

        ExpectMarker(parts[4], P(5 * u1.x, 5 * u1.y), s + turn);
        ExpectMarker(parts[5], P(5 * u2.x, 5 * u2.y), e - turn);
        for (const Part& p : parts)
            EXPECT_EQ(p.entity->Flags() & 0x7F, 4);
    }
}

TEST_F(KtDbDimAngLayout, HorizontalTextBreaksTheArcWithinItsQuarter)
{
    for (const Quarter& q : kQuarters) {
        SCOPED_TRACE(q.name);
        // The text stands at radius 5, as far out as the arc point.
        KtDbDimAng* d = Add(Formatted(Record(P(-2, 0), P(2, 0), P(0, -2), P(0, 2), q.arcPoint, q.arcPoint), 0));
        const std::vector<Part> parts = Parts(d);
        ASSERT_EQ(Roles(parts), (std::vector<std::uint32_t>{0x1000, 0x2000, 0x8000, 0x3000, 0x4000, 0x6000, 0x7000}));
        auto* text = dynamic_cast<KtDbText*>(parts[2].entity);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->textString(), "90.00");
        EXPECT_NEAR(double(text->rotation()), 0.0, 1e-12);
        const double mid = q.start + kPi / 4;
        ExpectPoint(text->position(), P(5 * std::cos(mid), 5 * std::sin(mid)));
        // The first piece runs from the start towards the text, the second
        // from the text to the end; both stay inside the quarter and leave
        // the same gap on each side of the middle.
        const KtGeCircArc2d first = ArcOf(parts[3]), second = ArcOf(parts[4]);
        EXPECT_NEAR(Turn(double(first.StartAng())), q.start, 1e-9);
        EXPECT_NEAR(Turn(double(second.EndAng())), Turn(q.start + kPi / 2), 1e-9);
        const double gap1 = kPi / 4 - double(first.IncludedAng());
        const double gap2 = kPi / 4 - double(second.IncludedAng());
        EXPECT_GT(gap1, 0.0);
        EXPECT_NEAR(gap1, gap2, 1e-9);
    }
}

TEST_F(KtDbDimAngLayout, ANarrowAngleTurnsTheTerminatorsOutAndPutsTheTextBeyondTheStart)
{
    // Five degrees at radius 2, lines long enough to reach the arc: no
    // extension lines; the room of 0.5 each side does not fit.
    const double five = 5 * kPi / 180;
    KtGeDMA r = Record(P(0, 0), P(10, 0), P(0, 0), P(10 * std::cos(five), 10 * std::sin(five)),
        P(2 * std::cos(five / 2), 2 * std::sin(five / 2)), P(2, 0));
    r = Formatted(r, 0);
    r.m_format.m_leaderLength = 0.5;
    KtDbDimAng* d = Add(r);
    const std::vector<Part> parts = Parts(d);
    ASSERT_EQ(Roles(parts), (std::vector<std::uint32_t>{0x8000, 0x3000, 0x4000, 0x6000, 0x7000}));
    const double room = 0.5 / 2;
    // Stubs of the room angle outside both ends.
    const KtGeCircArc2d first = ArcOf(parts[1]), second = ArcOf(parts[2]);
    EXPECT_NEAR(Turn(double(first.StartAng())), Turn(-room), 1e-9);
    EXPECT_NEAR(double(first.IncludedAng()), room, 1e-9);
    EXPECT_NEAR(Turn(double(second.StartAng())), five, 1e-9);
    EXPECT_NEAR(double(second.IncludedAng()), room, 1e-9);
    // The terminators turned the other way.
    const double turn = kPi / 2 + 0.25 / (2 * 2);
    ExpectMarker(parts[3], P(2, 0), -turn);
    ExpectMarker(parts[4], P(2 * std::cos(five), 2 * std::sin(five)), five + turn);
    // The text past the first stub, at its distance of 2.
    auto* text = dynamic_cast<KtDbText*>(parts[0].entity);
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(text->position().distanceTo(AcGePoint3d(0, 0, 0)), 2, 1e-9);
    const double at = std::atan2(text->position().y, text->position().x);
    EXPECT_LT(at, -room);
    EXPECT_GT(at, -kPi / 2);
}

TEST_F(KtDbDimAngLayout, SuppressedAndTouchingExtensionLines)
{
    const std::uint32_t aligned = KtDbDimension::kTextAligned | KtDbDimension::kTextAbove;
    // Suppressing extension line 1 leaves the one at the arc's end, also
    // when the stored lines were exchanged (second quarter).
    KtDbDimAng* first = Add(Formatted(Record(P(-2, 0), P(2, 0), P(0, -2), P(0, 2), P(3, 4)), aligned | 0x10000));
    std::vector<Part> parts = Parts(first);
    ASSERT_FALSE(parts.empty());
    EXPECT_EQ(parts[0].role, 0x2000u);
    ExpectLine(parts[0], P(0, 2.1), P(0, 5.2));
    KtDbDimAng* second = Add(Formatted(Record(P(-2, 0), P(2, 0), P(0, -2), P(0, 2), P(-3, 4)), aligned | 0x10000));
    parts = Parts(second);
    ASSERT_FALSE(parts.empty());
    EXPECT_EQ(parts[0].role, 0x2000u);
    ExpectLine(parts[0], P(-2.1, 0), P(-5.2, 0));
    KtDbDimAng* neither = Add(Formatted(Record(P(-2, 0), P(2, 0), P(0, -2), P(0, 2), P(3, 4)), aligned | 0x30000));
    EXPECT_EQ(Roles(Parts(neither)), (std::vector<std::uint32_t>{0x8000, 0x3000, 0x6000, 0x7000}));
    // The arc point on line 1's own segment: no extension line 1.
    KtDbDimAng* onLine = Add(Formatted(Record(P(-10, 0), P(10, 0), P(0, -2), P(0, 2), P(5, 0)), aligned));
    parts = Parts(onLine);
    ASSERT_FALSE(parts.empty());
    EXPECT_EQ(parts[0].role, 0x2000u);
    ExpectLine(parts[0], P(0, 2.1), P(0, 5.2));
}

TEST_F(KtDbDimAngLayout, UserPlacedTextWiderThanTheAngleLeavesNoArcAndNoTerminator)
{
    // Aligned with the arc, the long label covers more than the quarter.
    KtGeDMA r = Formatted(Record(P(-2, 0), P(2, 0), P(0, -2), P(0, 2), P(3, 4), P(3, 4)),
        KtDbDimension::kTextUserPlaced | KtDbDimension::kTextAligned);
    r.m_format.m_label = "<> measured between the two long walls of the terrace";
    KtDbDimAng* d = Add(r);
    EXPECT_EQ(Roles(Parts(d)), (std::vector<std::uint32_t>{0x1000, 0x2000, 0x8000}));
    // Placed away from the arc, the whole arc is drawn.
    r.m_points[5] = P(30, 30);
    KtDbDimAng* away = Add(r);
    const std::vector<Part> parts = Parts(away);
    ASSERT_EQ(Roles(parts), (std::vector<std::uint32_t>{0x1000, 0x2000, 0x8000, 0x3000, 0x6000, 0x7000}));
    EXPECT_NEAR(double(ArcOf(parts[3]).IncludedAng()), kPi / 2, 1e-9);
    auto* text = dynamic_cast<KtDbText*>(parts[2].entity);
    ASSERT_NE(text, nullptr);
    ExpectPoint(text->position(), P(30, 30));
}

TEST_F(KtDbDimAngLayout, ParallelLinesAndNoNumbersLayOutNothing)
{
    const KtGeDMA rows[] = {
        Formatted(Record(P(0, 0), P(10, 0), P(0, 2), P(10, 2), P(3, 1)), 0),
        Formatted(Axes(P(kNaN, 1)), 0),
        Formatted(Axes(P(0, 0)), 0),
    };
    for (const KtGeDMA& r : rows) {
        KtDbDimAng* d = Add(r);
        EXPECT_TRUE(Parts(d).empty());
        KtGeExtent extent;
        d->GetExtent(extent);
        EXPECT_TRUE(extent.IsEmpty());
    }
    // Huge points lay out parts of numbers only.
    KtDbDimAng* huge = Add(Formatted(Record(P(0, 0), P(1e300, 0), P(0, 0), P(0, 1e300), P(1e300, 1e300)), 0));
    for (const Part& p : Parts(huge)) {
        KtGeExtent e;
        if (p.entity->GetExtent(e) && !e.IsEmpty()) {
            EXPECT_FALSE(std::isnan(e.Min().x));
            EXPECT_FALSE(std::isnan(e.Max().y));
        }
    }
}

// ---- Inquiry, bars, menus; parts that follow ---------------------------------------------

TEST_F(KtDbDimAngDrawing, InquiryListsThePointsTheAngleAndTheFormat)
{
    // Lines (2,-1)-(2,5) and (-4,3)-(8,3) cross at (2, 3); the arc point in
    // the quarter above and right: a right angle.
    KtGeDMA r = Record(P(2, -1), P(2, 5), P(-4, 3), P(8, 3), P(5, 7));
    r.m_format.m_tolerancePlus = 0.25;
    r.m_format.m_toleranceMinus = 0.125;
    KtDbDimAng* d = Add(r);
    KtRecordingInquiry inquiry;
    d->Inquire(&inquiry);
    const std::vector<std::vector<double>> want = {
        {8948},
        {8907, 2, -1, 0},
        {8906, 2, 5, 0},
        {8909, -4, 3, 0},
        {8908, 8, 3, 0},
        {8856, kPi / 2},
        {8899},
        {8929, 0.25},
        {8916, 0.125},
        {8898},
    };
    ASSERT_EQ(inquiry.rows.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        ASSERT_EQ(inquiry.rows[i].size(), want[i].size()) << i;
        for (std::size_t k = 0; k < want[i].size(); ++k)
            EXPECT_NEAR(inquiry.rows[i][k], want[i][k], 1e-12) << i << " " << k;
    }
    EXPECT_EQ(inquiry.types, (std::vector<std::uint32_t>{0x4030103, 0x4030103, 0x4030103}));
    EXPECT_EQ(inquiry.propertySelection, 91u);
}

TEST_F(KtDbDimAngDrawing, BarMenuAndSelection)
{
    KtDbDimAng* d = Add(Axes(P(3, 4)));
    KtRecordingBar bar;
    d->AddControls(&bar, 0);
    ASSERT_GE(bar.calls.size(), 3u);
    EXPECT_EQ(bar.calls[0], "control 2348 0 f");
    EXPECT_EQ(bar.calls[1], "control 2349 0 f");
    EXPECT_EQ(bar.calls[2], "command 157 128 f");
    KtFakeCurveServices services;
    d->AppendContextMenu_Edit(7, nullptr);
    EXPECT_EQ(services.menu, (std::vector<std::pair<int, unsigned>>{{266, 0}, {157, 0}}));
    EXPECT_EQ(d->IsSelectable(418, 0), 1);
    EXPECT_EQ(d->IsSelectable(157, 0), 1);
    EXPECT_EQ(d->DoubleClick(), 157);
}

TEST_F(KtDbDimAngDrawing, PartsFollowAStretchAndATransform)
{
    LayoutServices units;
    KtDimServices* before = KtSetDimServices(&units);
    KtGeDMA r = Record(P(-2, 0), P(2, 0), P(0, -2), P(0, 2), P(3, 4));
    r.m_format.m_flags = KtDbDimension::kTextAligned | KtDbDimension::kTextAbove;
    KtDbDimAng* d = Add(r);
    auto firstLine = [&]() {
        AcGeLineSeg3d seg;
        KtDbList* parts = d->GetEntList(1);
        if (!parts || parts->IsEmpty() || !dynamic_cast<KtDbLine*>(parts->Head()))
            return seg;
        static_cast<KtDbLine*>(parts->Head())->GetLINE(seg);
        return seg;
    };
    ExpectPoint(firstLine().endPoint(), P(5, 0));
    // The whole dimension stretched 10 across: its parts are laid out there.
    KtStretch s;
    s.displacement = AcGeVector3d(10, 0, 0);
    s.box2d = KtGeBox2d(-20, -20, 20, 20);
    KtSet out;
    ASSERT_EQ(d->Stretch2D(s, out), 1);
    ExpectPoint(firstLine().startPoint(), P(12, 0));
    ExpectPoint(firstLine().endPoint(), P(15, 0));
    // Moved back by a transform.
    const KtGeMatrix3d back(1, 0, 0, -10, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    ASSERT_EQ(d->TransformBy(back), 1);
    ExpectPoint(firstLine().endPoint(), P(5, 0));
    KtSetDimServices(before);
}

// The 3D stretch decides by where the view shows each point: a side view
// tells apart the points the plan shows on top of one another.
TEST(KtDbDimAng, Stretch3DTakesThePointsTheViewShowsInItsBox)
{
    KtView view(nullptr, KtView::k3D, nullptr, nullptr, nullptr);
    view.SetView(KtGePoint3d(0, -100, 5), KtGePoint3d(0, 0, 5)); // from the front, looking along +y
    view.SetParallel();
    // Line 2 stands up from (0, 0, 0) to (0, 0, 10) in the side view: its
    // end is above the origin, where line 1 starts in the plan.
    KtGeDMA r = Record(P(0, 0, 0), P(10, 0, 0), P(0, 5, 0), P(0, 5, 10), P(3, 0, 2), P(3, 0, 2));
    auto d = Dim(r);
    KtGePoint3d top;
    view.MapXYZ_WCtoNC(r.m_points[3], top);
    const double half = 0.01;
    KtStretch s;
    s.displacement = AcGeVector3d(0, 0, 4);
    s.box3d = KtGeBox3d(top.x - half, top.y - half, -1e9, top.x + half, top.y + half, 1e9);
    KtSet out;
    ASSERT_EQ(d->Stretch3D(&view, s, out), 1);
    ExpectPoint(d->XLine2End(), P(0, 5, 14));
    ExpectPoint(d->XLine2Start(), P(0, 5, 0));
    ExpectPoint(d->XLine1Start(), P(0, 0, 0));
    EXPECT_FALSE(out.IsAny());
    // Nothing in the box, or no view: nothing moves.
    s.box3d = KtGeBox3d(1e6, 1e6, -1e9, 1e6 + 1, 1e6 + 1, 1e9);
    EXPECT_EQ(d->Stretch3D(&view, s, out), 0);
    EXPECT_EQ(d->Stretch3D(nullptr, s, out), 0);
    ExpectPoint(d->XLine2End(), P(0, 5, 14));
}

} // namespace
