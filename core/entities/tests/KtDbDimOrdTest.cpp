// The ordinate dimension: which axis its leader gives and the value it
// measures, its leader straight and with a jog, the origin that stays put
// when the drawing moves, the stretch that moves it whole, its grips, undo
// steps, bars and inquiry, and its record in both forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtDbDimOrd.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDimBuild.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtGrip.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/entities/tests/KtCurveFakes.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/records/KtGeDimension.h"
#include "tests/support/entities/KtEntityRecordFixture.h"
#include "tests/support/entities/KtFakeDrawing.h"

namespace {

KtGePoint3d P(double x, double y, double z = 0) { return KtGePoint3d(x, y, z); }

// Builds a record whose points stand in the order origin, feature point, leader end, text
// position. The text position starts on the leader end, so a test that needs the two apart must
// set it afterwards.
KtGeDMO Record(KtGePoint3d o, KtGePoint3d f, KtGePoint3d l)
{
    KtGeDMO r;
    r.m_points[0] = o, r.m_points[1] = f, r.m_points[2] = l, r.m_points[3] = l;
    r.m_format.m_label = " "; // no text: the leader alone
    // The gap between the feature point and the start of the leader. With a feature at (3, 2) and
    // a leader going up, the first line starts at (3, 2.25).
    r.m_format.m_breakLength = 0.25;
    return r;
}

void ExpectNear(const KtGePoint3d& a, const KtGePoint3d& b, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, 1e-9) << what;
    EXPECT_NEAR(a.y, b.y, 1e-9) << what;
    EXPECT_NEAR(a.z, b.z, 1e-9) << what;
}

// One leader with the layout expected from it. The value is signed: feature minus origin along the
// measured axis, so a feature at x 2 with the origin at x 5 gives -3.
struct LeaderCase {
    const char* name;
    KtGePoint3d origin, feature, end;
    int usesX;
    double value;
    // The leader's lines with their roles.
    std::vector<std::pair<std::uint32_t, std::pair<KtGePoint3d, KtGePoint3d>>> lines;
};

// GoogleTest finds this overload by the argument's namespace and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const LeaderCase& c, std::ostream* os) { *os << c.name; }

class OrdinateLeaders : public ::testing::TestWithParam<LeaderCase> {};

TEST_P(OrdinateLeaders, AxisValueAndLines)
{
    const LeaderCase& c = GetParam();
    KtFakeDrawing dwg;
    auto* dim = new KtDbDimOrd;
    dim->SetFlags(8);
    dim->SetDIMORD(Record(c.origin, c.feature, c.end));
    dim->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
    EXPECT_EQ(dim->IsUsingXAxis(), c.usesX);
    EXPECT_EQ(dim->IsUsingYAxis(), 1 - c.usesX);
    // The layout has to run before the value is read: KtDimBuildState() takes no dimension and
    // reports what the latest build left there.
    KtDbList* parts = dim->GetEntList(1);
    EXPECT_DOUBLE_EQ(KtDimBuildState().value, c.value);
    std::size_t i = 0;
    for (KtDbEntity* e : *parts) {
        auto* line = dynamic_cast<KtDbLine*>(e);
        ASSERT_NE(line, nullptr) << "only lines without a text";
        // Stops the test before a surplus part could index past the expected lines; the count
        // after the loop catches a missing one.
        ASSERT_LT(i, c.lines.size());
        EXPECT_EQ(e->Mode(), c.lines[i].first) << i;
        EXPECT_EQ(e->Flags(), 8) << "every part carries the type";
        ExpectNear(line->startPoint(), c.lines[i].second.first, "start " + std::to_string(i));
        ExpectNear(line->endPoint(), c.lines[i].second.second, "end " + std::to_string(i));
        ++i;
    }
    EXPECT_EQ(i, c.lines.size());
}

// The longer extent from feature to leader end picks the direction, and a tie counts as
// horizontal. A mostly vertical leader measures X, a mostly horizontal one Y. When the end is off
// the feature's line, the jog stands halfway between feature and end, with the gap left out of the
// sum: from x 3 to x 7 it is at 5, not at 5.125. In the case without length the gap still goes
// towards plus x, so the line runs back from 3.25 to 3.
const LeaderCase kLeaders[] = {
    {"VerticalShowsTheXDistance", P(0, 0), P(3, 2), P(3, 6), 1, 3.0, {{0x3000, {P(3, 2.25), P(3, 6)}}}},
    {"ObliqueJogs", P(0, 0), P(3, 2), P(7, 4), 0, 2.0,
        {{0x3000, {P(3.25, 2), P(5, 2)}}, {0x4000, {P(5, 2), P(5, 4)}}, {0x5000, {P(5, 4), P(7, 4)}}}},
    {"DownwardLeftOfTheOrigin", P(5, 5), P(2, 3), P(2.5, -4), 1, -3.0,
        {{0x3000, {P(2, 2.75), P(2, -0.5)}}, {0x4000, {P(2, -0.5), P(2.5, -0.5)}},
         {0x5000, {P(2.5, -0.5), P(2.5, -4)}}}},
    {"LeftwardBelowTheOrigin", P(1, 10), P(4, 7), P(-2, 7), 0, -3.0, {{0x3000, {P(3.75, 7), P(-2, 7)}}}},
    {"NoLengthCountsAsHorizontal", P(0, 0), P(3, 2), P(3, 2), 0, 2.0, {{0x3000, {P(3.25, 2), P(3, 2)}}}},
};

// The case name becomes part of the test name, so it has to be unique and made of letters and
// digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, OrdinateLeaders, ::testing::ValuesIn(kLeaders),
    [](const ::testing::TestParamInfo<LeaderCase>& info) { return std::string(info.param.name); });

class Ordinate : public ::testing::Test {
protected:
    // Flags and record are set before the dimension joins the drawing, so tests count journal
    // entries from a finished dimension. The drawing is a fixture member and outlives the returned
    // pointer's use in the test.
    KtDbDimOrd* Add(KtGePoint3d o, KtGePoint3d f, KtGePoint3d l)
    {
        auto* dim = new KtDbDimOrd;
        dim->SetFlags(8);
        dim->SetDIMORD(Record(o, f, l));
        dim->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
        return dim;
    }
    KtFakeDrawing dwg;
};

TEST_F(Ordinate, TheAxisCannotBeSetAndLeavesNoUndoStep)
{
    KtDbDimOrd* dim = Add(P(0, 0), P(3, 2), P(3, 6));
    const std::size_t journal = dwg.journal.size();
    // Cleared after the dimension is added, so that a set flag at the end can come from the two
    // axis setters alone.
    dwg.modified = false;
    // Both calls ask for the opposite of what this leader gives: it runs from (3, 2) straight up
    // to (3, 6), which means X.
    dim->SetUseXAxis(0);
    dim->SetUseYAxis(1);
    EXPECT_EQ(dim->IsUsingXAxis(), 1) << "the leader decides";
    EXPECT_EQ(dwg.journal.size(), journal);
    EXPECT_FALSE(dwg.modified);
}

TEST_F(Ordinate, EachSetterIsOneUndoStepAndKeepsTheParts)
{
    KtDbDimOrd* dim = Add(P(0, 0), P(3, 2), P(3, 6));
    // The address of the first part serves as its identity: a new layout would show as a different
    // pointer, even though all four points have changed by then.
    KtDbEntity* first = *dim->GetEntList(1)->begin();
    std::size_t journal = dwg.journal.size();
    dim->SetOrigin(P(1, 1));
    dim->SetDefiningPoint(P(4, 2));
    dim->SetLeaderEndPoint(P(4, 7));
    dim->SetTextPosition(P(4, 7));
    EXPECT_EQ(dwg.journal.size(), journal + 4);
    EXPECT_EQ(*dim->GetEntList(1)->begin(), first) << "not laid out again by a setter";
    KtGeDMO r;
    dim->GetDIMORD(r);
    EXPECT_EQ(r.m_points[0], P(1, 1));
    EXPECT_EQ(r.m_points[1], P(4, 2));
    EXPECT_EQ(r.m_points[2], P(4, 7));
    EXPECT_EQ(r.m_points[3], P(4, 7));

    journal = dwg.journal.size();
    // The record is a local copy, so the bad number reaches the dimension through SetDIMORD alone.
    // The refusal must leave the feature point at (4, 2), where the setter put it.
    r.m_points[1] = P(std::nan(""), 0);
    EXPECT_NE(dim->SetDIMORD(r), KT_STATUS_OK);
    EXPECT_EQ(dwg.journal.size(), journal) << "a refused record makes no undo step";
    EXPECT_EQ(dim->DefiningPoint(), P(4, 2));
}

// The origin is the datum the value is measured from, so the shift by (10, 1) applies to the other
// three points. The feature goes from (3, 2) to (13, 3), and the value from 3 to 13 - 0 = 13.
TEST_F(Ordinate, MovingTheDrawingKeepsTheOrigin)
{
    KtDbDimOrd* dim = Add(P(0, 0), P(3, 2), P(3, 6));
    dim->SetTextPosition(P(3, 6));
    AcGeMatrix3d shift;
    shift.setToTranslation(AcGeVector3d(10, 1, 0));
    const std::size_t journal = dwg.journal.size();
    EXPECT_EQ(dim->TransformBy(KtGeMatrix3d(shift)), 1);
    EXPECT_EQ(dwg.journal.size(), journal + 1);
    EXPECT_EQ(dim->Origin(), P(0, 0));
    EXPECT_EQ(dim->DefiningPoint(), P(13, 3));
    EXPECT_EQ(dim->LeaderEndPoint(), P(13, 7));
    EXPECT_EQ(dim->TextPosition(), P(13, 7));
    // Called for its side effect: the layout refreshes the shared build state that the next line
    // reads.
    dim->GetEntList(1);
    EXPECT_DOUBLE_EQ(KtDimBuildState().value, 13.0) << "the value changes with the move";
}

// Makes a stretch over a window given by its low and high corners. In the test below, mode 1
// changes the dimension itself, while mode 2 leaves it alone and puts a stretched copy into the
// set.
KtStretch WindowStretch(double x1, double y1, double x2, double y2, AcGeVector3d by, std::int32_t mode)
{
    KtStretch s;
    s.displacement = by;
    s.regionKind = 1;
    s.box2d = KtGeBox2d(x1, y1, x2, y2);
    s.mode = mode;
    return s;
}

TEST_F(Ordinate, AStretchRoundAnyPointMovesItWhole)
{
    KtDbDimOrd* dim = Add(P(0, 0), P(3, 2), P(3, 6));
    KtSet set;
    // The window holds the leader end and the text position, both at (3, 6), but not the origin or
    // the feature. All four points move by (1, 1) all the same, unlike under TransformBy, where
    // the origin stays.
    EXPECT_EQ(dim->Stretch2D(WindowStretch(2, 5, 4, 7, AcGeVector3d(1, 1, 0), 1), set), 1);
    EXPECT_EQ(dim->Origin(), P(1, 1));
    EXPECT_EQ(dim->DefiningPoint(), P(4, 3));
    EXPECT_EQ(dim->LeaderEndPoint(), P(4, 7));
    EXPECT_EQ(dim->TextPosition(), P(4, 7));
    // A window that holds none of the points returns 0 and changes nothing.
    EXPECT_EQ(dim->Stretch2D(WindowStretch(50, 50, 60, 60, AcGeVector3d(1, 1, 0), 1), set), 0);
    EXPECT_EQ(dim->Origin(), P(1, 1));

    // This window reaches the origin, which the first stretch took to (1, 1). The copy moves whole
    // by (0, -1), so its leader end goes from (4, 7) to (4, 6).
    EXPECT_EQ(dim->Stretch2D(WindowStretch(0, 0, 2, 2, AcGeVector3d(0, -1, 0), 2), set), 1);
    EXPECT_EQ(dim->Origin(), P(1, 1)) << "a copy is stretched";
    // One entity in all: neither the mode 1 stretch nor the missed window added anything to the
    // set.
    ASSERT_EQ(set.Entities().size(), 1u);
    auto* copy = dynamic_cast<KtDbDimOrd*>(set.Entities().front());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Origin(), P(1, 0));
    EXPECT_EQ(copy->LeaderEndPoint(), P(4, 6));
    delete copy;
}

TEST_F(Ordinate, GripsAndTheirMoves)
{
    KtDbDimOrd* dim = Add(P(0, 0), P(3, 2), P(3, 6));
    // Moves the text off the leader end at (3, 6), so the third grip shows which of the two it
    // stands on: the text position.
    dim->SetTextPosition(P(3, 6.5));
    KtGripArray grips;
    EXPECT_EQ(dim->GetGripPoints(grips, 0), 1);
    ASSERT_EQ(grips.GetSize(), 3);
    const KtGePoint3d at[] = {P(0, 0), P(3, 2), P(3, 6.5)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(grips[i].id(), i);
        EXPECT_EQ(grips[i].point(), at[i]);
        EXPECT_EQ(grips[i].type(), KtGrip::kPoint);
        EXPECT_EQ(grips[i].Flags(), 16u);
    }
    // Drags a grip by id. Grip and event both carry the target point, so the result does not
    // depend on which one gripMove reads.
    auto move = [&](int id, KtGePoint3d to) {
        KtGrip grip;
        grip.set(to, KtGrip::kPoint, dim, id, AcGeVector3d::kXAxis, KtGePoint3d());
        KtEvent event;
        event.SetWorldPoint(to);
        return dim->gripMove(nullptr, grip, event);
    };
    const std::size_t journal = dwg.journal.size();
    // Grip 2 sets both the leader end and the text position to the target. Their earlier distance
    // of 0.5 is not kept, and the two changes share a single journal entry.
    EXPECT_EQ(move(2, P(6, 8)), 1);
    EXPECT_EQ(dwg.journal.size(), journal + 1) << "one undo step";
    EXPECT_EQ(dim->LeaderEndPoint(), P(6, 8));
    EXPECT_EQ(dim->TextPosition(), P(6, 8));
    EXPECT_EQ(move(0, P(-1, -1)), 1);
    EXPECT_EQ(dim->Origin(), P(-1, -1));
    EXPECT_EQ(move(1, P(2, 2)), 1);
    EXPECT_EQ(dim->DefiningPoint(), P(2, 2));
    // An id without a grip still returns 1, but leaves the origin where the earlier move put it.
    EXPECT_EQ(move(5, P(9, 9)), 1);
    EXPECT_EQ(dim->Origin(), P(-1, -1));
}

TEST_F(Ordinate, BarMenuAndInquiry)
{
    KtDbDimOrd* dim = Add(P(0, 0), P(3, 2), P(3, 6));
    KtAddedControlsBar bar;
    dim->AddControls(&bar, 0);
    const std::vector<std::pair<int, unsigned>> controls = {
        {2348, 0}, {2357, 0}, {2359, 0}, {2358, 0}, {2360, 0}, {-157, 128}};
    // Guards the range of six taken below. Further controls may follow these six, and the test
    // leaves them open.
    ASSERT_GE(bar.added.size(), controls.size());
    const std::vector<std::pair<int, unsigned>> first(bar.added.begin(), bar.added.begin() + 6);
    EXPECT_EQ(first, controls);

    // Must exist before the menu call: it is not passed in, yet it records the entries that the
    // call appends.
    KtFakeCurveServices services;
    dim->AppendContextMenu_Edit(0, nullptr);
    EXPECT_EQ(services.menu, (std::vector<std::pair<int, unsigned>>{{266, 0}}));

    KtGeDMF f = dim->DMF();
    f.m_tolerancePlus = 0.5;
    dim->SetDMF(f);
    KtRecordingInquiry d;
    dim->Inquire(&d);
    // Rows are compared in order. The three point rows are origin, feature and leader end, and the
    // 0.5 is the plus tolerance set just above.
    const std::vector<std::vector<double>> rows = {
        {8948}, {8881, 0, 0, 0}, {8879, 3, 2, 0}, {8945, 3, 6, 0}, {8899}, {8929, 0.5}, {8916, 0}, {8898}};
    EXPECT_EQ(d.rows, rows);
    EXPECT_EQ(d.propertySelection, 0x5Bu);
}

TEST(KtDbDimOrd, IdentityAndCopy)
{
    KtDbDimOrd dim;
    EXPECT_EQ(dim.GetTYPE(), 13);
    EXPECT_EQ(dim.Type(), 13);
    EXPECT_EQ(dim.Class(), 6);
    // A height of 1e-7 on one point still counts as flat, while -3e-6 on the origin below does
    // not. The limit lies between them and applies to negative heights too.
    dim.SetDIMORD(Record(P(0, 0), P(3, 2), P(3, 6, 1e-7)));
    EXPECT_FALSE(dim.Is3D());
    dim.SetOrigin(P(0, 0, -3e-6));
    EXPECT_TRUE(dim.Is3D());
    std::unique_ptr<KtDbEntity> copy = dim.Copy();
    auto* c = dynamic_cast<KtDbDimOrd*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Origin(), P(0, 0, -3e-6));
    EXPECT_EQ(c->LeaderEndPoint(), P(3, 6, 1e-7));
    EXPECT_EQ(c->DimensionText(), " ");
    EXPECT_EQ(c->Normal(), AcGeVector3d::kZAxis);
}

// The matrix takes local coordinates to world ones. Points carry its translation as well, so local
// (0, 0, 1) lands one unit above the feature, at (3, 2, 1).
TEST(KtDbDimOrd, ItsCoordinateSystemStandsOnTheFeaturePoint)
{
    KtDbDimOrd dim;
    dim.SetDIMORD(Record(P(0, 0), P(3, 2), P(3, 6)));
    KtGePoint3d origin(0, 0, 0), alongZ(0, 0, 1);
    origin.transformBy(dim.ECSMatrix());
    alongZ.transformBy(dim.ECSMatrix());
    ExpectNear(origin, P(3, 2), "origin");
    ExpectNear(alongZ, P(3, 2, 1), "Z the normal");
}

// ---- Records ---------------------------------------------------------------------------------

class OrdinateRecords : public KtEntityRecordFixture {
protected:
    // Unlike the shared helper, takes a text position of its own, so that four different points go
    // into the record and a swapped pair would show.
    KtDbDimOrd* Made(KtGePoint3d o, KtGePoint3d f, KtGePoint3d l, KtGePoint3d t)
    {
        auto* d = Add(new KtDbDimOrd);
        KtGeDMO r = Record(o, f, l);
        r.m_points[3] = t;
        r.m_format.m_label = "X <>";
        d->SetDIMORD(r);
        d->SetFlags(8);
        return d;
    }
    static void ExpectSame(const KtDbDimOrd& a, const KtDbDimOrd& b)
    {
        EXPECT_EQ(a.Origin(), b.Origin());
        EXPECT_EQ(a.DefiningPoint(), b.DefiningPoint());
        EXPECT_EQ(a.LeaderEndPoint(), b.LeaderEndPoint());
        EXPECT_EQ(a.TextPosition(), b.TextPosition());
        EXPECT_EQ(a.Flags(), b.Flags());
        EXPECT_EQ(a.DimensionText(), b.DimensionText());
    }
};

TEST_F(OrdinateRecords, RoundTripInBothForms)
{
    KtDbDimOrd* flat = Made(P(1, 2), P(3, 4), P(5, 6), P(7, 8));
    const Bytes flatBytes = Write(*flat);
    auto back = ReadAs<KtDbDimOrd, true>(flatBytes);
    ASSERT_TRUE(back);
    ExpectSame(*back, *flat);
    double tail[8];
    // The points are the last thing written. In the flat form they are four pairs of x and y, 8
    // doubles or 64 bytes; memcpy avoids reading a double from an unaligned address.
    std::memcpy(tail, flatBytes.data() + flatBytes.size() - sizeof tail, sizeof tail);
    const double want[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(tail[i], want[i]) << "no rotation follows the points: " << i;

    // The text is at height 9 and the rest at 3, so the raised form has to store a z for every
    // point: 12 doubles instead of 8.
    KtDbDimOrd* raised = Made(P(1, 2, 3), P(3, 4, 3), P(5, 6, 3), P(7, 8, 9));
    const Bytes raisedBytes = Write(*raised);
    auto back3 = ReadAs<KtDbDimOrd, true>(raisedBytes);
    ASSERT_TRUE(back3);
    ExpectSame(*back3, *raised);
    EXPECT_TRUE(back3->Is3D());
    double tail3[12];
    std::memcpy(tail3, raisedBytes.data() + raisedBytes.size() - sizeof tail3, sizeof tail3);
    const double want3[12] = {1, 2, 3, 3, 4, 3, 5, 6, 3, 7, 8, 9};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(tail3[i], want3[i]) << i;
}

// A placement given with a merging read acts like TransformBy: the shift by 100 takes the feature
// from x 3 to 103 and the text from 7 to 107, while the origin stays at (1, 2).
TEST_F(OrdinateRecords, AMergedReadMovesAllButTheOrigin)
{
    KtDbDimOrd* d = Made(P(1, 2), P(3, 4), P(5, 6), P(7, 8));
    const Bytes bytes = Write(*d);
    PfMemFile file(bytes);
    AcGeMatrix3d shift;
    shift.setToTranslation(AcGeVector3d(100, 0, 0));
    const KtGeMatrix3d placement(shift);
    KtLoad load(&reader, &file, KtLoad::kLoadMerge, &placement);
    std::unique_ptr<KtDbEntity> e = KtDbEntity::ReadEntity(load);
    auto* back = dynamic_cast<KtDbDimOrd*>(e.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Origin(), P(1, 2));
    EXPECT_EQ(back->DefiningPoint(), P(103, 4));
    EXPECT_EQ(back->TextPosition(), P(107, 8));
}

TEST_F(OrdinateRecords, PointsNoDrawingHoldsAreRefusedOrLeftOut)
{
    KtDbDimOrd* d = Made(P(1, 2), P(3, 4), P(5, 6), P(7, 8));
    const Bytes good = Write(*d);
    // Offset of the first of the eight trailing doubles. It holds for the flat form, which this
    // record has because its points have no height.
    const std::size_t points = good.size() - 8 * sizeof(double);
    // Patches one double in a fresh copy, so the good bytes stay intact for the next case.
    auto put = [&](std::size_t at, double v) {
        Bytes b = good;
        std::memcpy(&b[at], &v, sizeof v);
        return b;
    };
    // Index 1 is the origin's y. A value that is not a number makes the reader skip the whole
    // entity.
    ExpectSkipped(put(points + sizeof(double), std::nan("")));
    // Index 4 is the leader end's x. The number is finite, so the entity is still read, but its
    // geometry is reported as not valid.
    auto far = ReadAs<KtDbDimOrd, true>(put(points + 4 * sizeof(double), -1e300));
    ASSERT_TRUE(far);
    EXPECT_FALSE(far->IsGeometryValid());
}

} // namespace
