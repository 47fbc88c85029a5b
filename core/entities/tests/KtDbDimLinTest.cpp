// The linear dimension: the dimension-line ends and length of each type
// (the placements the dimension command makes included), its parts in
// order with their roles, its grips and grip moves, transforms, stretches,
// its record in both forms read back field by field, and records a drawing
// cannot hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtDbDimLin.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtGrip.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/entities/tests/KtCurveFakes.h"
#include "core/render/KtView.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/records/KtGeDimension.h"
#include "geometry/records/KtGeInsert.h"
#include "tests/support/entities/KtEntityRecordFixture.h"
#include "tests/support/entities/KtFakeDrawing.h"

namespace {

// Taken from the program's own quarter-turn constant, not from kPi / 2, because some tests below
// compare a rotation for exact equality with it.
constexpr double kQuarter = KtGeAngle::kDirectionHalfPi;
constexpr double kPi = KtGeAngle::kPi;

KtGePoint3d P(double x, double y, double z = 0) { return KtGePoint3d(x, y, z); }

// Builds a dimension outside any drawing. Slots 0 and 1 hold the measured points, slot 2 the point
// the dimension line passes through, and slot 3 the text position. The text starts on the line
// point, so a test that needs it elsewhere has to move it. The type goes in after the record,
// through its own setter.
std::unique_ptr<KtDbDimLin> MakeDim(unsigned dmt, KtGePoint3d p1, KtGePoint3d p2, KtGePoint3d q, double rotation)
{
    auto dim = std::make_unique<KtDbDimLin>();
    KtGeDML r;
    r.m_points[0] = p1, r.m_points[1] = p2, r.m_points[2] = q, r.m_points[3] = q;
    r.m_rotation = KtGeAngle(rotation);
    dim->SetDIMLIN(r);
    dim->SetDMT(dmt);
    return dim;
}

// Each coordinate may differ by 1e-9, which absorbs the rounding of sines and cosines. Tests that
// need stored values untouched use EXPECT_EQ on the points instead.
void ExpectNear(const KtGePoint3d& a, const KtGePoint3d& b, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, 1e-9) << what;
    EXPECT_NEAR(a.y, b.y, 1e-9) << what;
    EXPECT_NEAR(a.z, b.z, 1e-9) << what;
}

// ---- Dimension-line ends and length --------------------------------------------------------

struct EndsCase {
    // Becomes the suffix of the test's name, so it has to be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    unsigned dmt;
    // The two measured points, then any point on the dimension line; q need not lie between the
    // ends.
    KtGePoint3d p1, p2, q;
    double rotation;
    KtGePoint3d end1, end2;
    double length;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure, in
// place of a dump of the struct's bytes.
void PrintTo(const EndsCase& c, std::ostream* os) { *os << c.name; }

class LinearEnds : public ::testing::TestWithParam<EndsCase> {};

// Each end is the foot of a perpendicular from a measured point onto the line through q along the
// rotation. For the eighth turn, q is (0, 2) and the direction (0.707, 0.707): point (0, 0)
// projects to -1.414 along it, giving (-1, 1), and point (4, 0) to +1.414, giving (1, 3). The
// length between them is sqrt(8), not the 4 between the points.
TEST_P(LinearEnds, FollowTheTypeAndTheRotation)
{
    const EndsCase& c = GetParam();
    auto dim = MakeDim(c.dmt, c.p1, c.p2, c.q, c.rotation);
    KtGePoint3d e1, e2;
    dim->LeaderPts(e1, e2);
    ExpectNear(e1, c.end1, "end 1");
    ExpectNear(e2, c.end2, "end 2");
    EXPECT_NEAR(dim->Length(), c.length, 1e-9);
}

// The three single placements of the horizontal command: points picked from
// (0, 0) to (10, 5), from (0, 0) to (10, -5) and from (10, 0) to (0, 5) put
// the dimension line through (10, 6), (0, 1) and (10, -1).
const EndsCase kEnds[] = {
    {"HorizontalAcrossASlope", 1, P(0, 0), P(10, 3), P(5, 8), 0.0, P(0, 8), P(10, 8), 10.0},
    {"VerticalWithAQuarterTurn", 2, P(1, 0), P(4, 7), P(-2, 3), kQuarter, P(-2, 0), P(-2, 7), 7.0},
    {"HorizontalOfPointsOnOneVertical", 1, P(2, 0), P(2, 9), P(5, 4), 0.0, P(2, 4), P(2, 4), 0.0},
    {"PlacedAboveThroughTheSecondPoint", 1, P(0, 0), P(10, 5), P(10, 6), 0.0, P(0, 6), P(10, 6), 10.0},
    {"PlacedAboveThroughTheFirstPoint", 1, P(0, 0), P(10, -5), P(0, 1), 0.0, P(0, 1), P(10, 1), 10.0},
    {"PlacedBelowAReversedPair", 1, P(10, 0), P(0, 5), P(10, -1), 0.0, P(10, -1), P(0, -1), 10.0},
    {"AlignedAlongThePoints", 9, P(0, 0), P(3, 4), P(-4, 3), std::atan2(4.0, 3.0), P(-4, 3), P(-1, 7), 5.0},
    {"RotatedAtAnEighthTurn", 3, P(0, 0), P(4, 0), P(0, 2), kPi / 4, P(-1, 1), P(1, 3), std::sqrt(8.0)},
};

INSTANTIATE_TEST_SUITE_P(Cases, LinearEnds, ::testing::ValuesIn(kEnds),
    [](const ::testing::TestParamInfo<EndsCase>& info) { return std::string(info.param.name); });

// ---- Members --------------------------------------------------------------------------------

TEST(KtDbDimLin, SettersOfRotationAndTextPositionSetTheirFlags)
{
    KtDbDimLin dim;
    // Starts as type 9 with an unrelated high bit set, so the next check shows both that the type
    // is replaced and that the high bit survives.
    dim.SetFlags(0x40000 | 9);
    dim.SetRotation(KtGeAngle(0.5));
    EXPECT_EQ(dim.Flags(), 0x40000 | 3) << "rotated, the other bits kept";
    EXPECT_EQ(double(dim.Rotation()), 0.5);
    // Setting the rotation must not mark the text as placed by hand; only the text setter below
    // raises these two bits.
    EXPECT_EQ(dim.FormatFlags() & 0x1800u, 0u);
    dim.SetTextPosition(P(1, 2));
    EXPECT_EQ(dim.FormatFlags() & 0x1800u, 0x1800u);
    EXPECT_EQ(dim.TextPosition(), P(1, 2));
}

TEST(KtDbDimLin, IdentityAndCopy)
{
    // The line point is raised by 1e-7, under the flatness tolerance, so rounding noise in z does
    // not turn a plan dimension into a raised one.
    auto dim = MakeDim(1, P(0, 0), P(10, 0), P(5, 2, 1e-7), 0.0);
    EXPECT_EQ(dim->GetTYPE(), 10);
    EXPECT_EQ(dim->Type(), 10);
    EXPECT_EQ(dim->Class(), 6);
    EXPECT_FALSE(dim->Is3D()) << "a z below 1e-6 is flat";
    // Values that differ from the copy's expected (0, 0), so a copy that took them over would be
    // noticed.
    dim->SetDimPtActual(P(7, 7));
    dim->SetTextPtActual(P(8, 8));
    std::unique_ptr<KtDbEntity> copy = dim->Copy();
    auto* c = dynamic_cast<KtDbDimLin*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->XLine2Point(), P(10, 0));
    EXPECT_EQ(c->Flags(), 1);
    EXPECT_EQ(c->Normal(), AcGeVector3d::kZAxis);
    EXPECT_EQ(c->DimPtActual(), P(0, 0)) << "the computed points are the last build's, not copied";
    EXPECT_NE(c->GetEntList(0), dim->GetEntList(0)) << "a parts list of its own";

    auto raised = MakeDim(1, P(0, 0), P(10, 0), P(5, 2, 0), 0.0);
    // Only the text position is raised here, to twice the tolerance; the text counts towards being
    // 3D just as the measured points do.
    raised->SetTextPosition(P(0, 0, 2e-6));
    EXPECT_TRUE(raised->Is3D());
}

// The origin is the first measured point (1, 2). With a quarter turn, unit X becomes (0, 1) and
// unit Y becomes (-1, 0), so (1, 0) lands on (1, 3) and (0, 1) on (0, 2).
TEST(KtDbDimLin, ItsCoordinateSystemStandsOnThePointAndTheRotation)
{
    auto dim = MakeDim(3, P(1, 2), P(1, 12), P(-3, 5), kQuarter);
    KtGePoint3d alongX(1, 0, 0), alongY(0, 1, 0);
    alongX.transformBy(dim->ECSMatrix());
    alongY.transformBy(dim->ECSMatrix());
    ExpectNear(alongX, P(1, 3), "X along the rotation");
    ExpectNear(alongY, P(0, 2), "Y the normal crossed with X");
}

// ---- Parts --------------------------------------------------------------------------------

class LinearParts : public ::testing::Test {
protected:
    // Puts a dimension with easily told sizes into the drawing: extension lines start 0.25 from
    // their point and run 0.5 past the dimension line, and terminators are 2 units large. The
    // format is set before the dimension is added, and the unique_ptr releases it so that it does
    // not delete an entity the drawing refers to.
    KtDbDimLin* Add(std::unique_ptr<KtDbDimLin> dim)
    {
        KtGeDMF f = dim->DMF();
        f.m_label = " "; // no text: the lines alone
        f.m_breakLength = 0.25;
        f.m_overrun = 0.5;
        f.m_leaderLength = 1.0;
        f.m_terminatorSize = 2.0;
        f.SetTerminatorType(3);
        // A test that wants other format flags has to set extraFlags before it calls Add, since
        // they are read only here.
        f.m_flags |= extraFlags;
        dim->SetDMF(f);
        KtDbDimLin* d = dim.release();
        d->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
        return d;
    }

    struct Part {
        std::uint32_t role;
        KtGePoint3d a, b; // a line's ends, or a marker's position (a) and rotation's cosine and sine (b)
    };
    // Flattens the parts list into comparable values and keeps its order, because the order is
    // part of what the tests check.
    std::vector<Part> Parts(KtDbDimLin& dim)
    {
        std::vector<Part> parts;
        for (KtDbEntity* e : *dim.GetEntList(1)) {
            if (auto* l = dynamic_cast<KtDbLine*>(e)) {
                parts.push_back({e->Mode(), l->startPoint(), l->endPoint()});
            } else if (auto* m = dynamic_cast<KtDbMarker*>(e)) {
                // The rotation is kept as a cosine and sine so that equal directions compare
                // equal: pi and -pi both give (-1, 0) within the tolerance.
                const double r = double(m->rotation());
                parts.push_back({e->Mode(), m->position(), P(std::cos(r), std::sin(r))});
                KtGeMarker record;
                m->GetMKR(record);
                // The type and size given in Add must reach each terminator, so they are checked
                // wherever a marker turns up.
                EXPECT_EQ(record.m_type, 3);
                EXPECT_EQ(record.ScaleFactors().sx, 2.0);
            } else {
                // A part of another kind still takes its place in the result, so an unexpected
                // text, for example, makes the count or a role differ.
                parts.push_back({e->Mode(), P(0, 0), P(0, 0)});
            }
        }
        return parts;
    }
    static void Expect(const std::vector<Part>& got, const std::vector<Part>& want)
    {
        // The sizes must agree before the loop indexes both vectors. A failed ASSERT leaves only
        // this helper, and the calling test goes on.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].role, want[i].role) << "part " << i;
            ExpectNear(got[i].a, want[i].a, "part " + std::to_string(i) + " a");
            ExpectNear(got[i].b, want[i].b, "part " + std::to_string(i) + " b");
        }
    }

    std::uint32_t extraFlags = 0;
    KtFakeDrawing dwg;
};

TEST_F(LinearParts, ExtensionLinesDimensionLineAndTerminatorsInOrder)
{
    // The extension lines begin at 0 + 0.25 and 3 + 0.25 and both end at 8 + 0.5. The two halves
    // each run from their end to the midpoint (5, 8), and the terminators face each other, at
    // rotations 0 and pi.
    KtDbDimLin* dim = Add(MakeDim(1, P(0, 0), P(10, 3), P(5, 8), 0.0));
    // No text: no gap, so the line is two halves; the room per terminator is
    // the minimum leader length (the marker row has no shape here).
    Expect(Parts(*dim), {
        {0x1000, P(0, 0.25), P(0, 8.5)},
        {0x2000, P(10, 3.25), P(10, 8.5)},
        {0x3000, P(0, 8), P(5, 8)},
        {0x4000, P(10, 8), P(5, 8)},
        {0x6000, P(0, 8), P(1, 0)},
        {0x7000, P(10, 8), P(-1, 0)},
    });
    ExpectNear(dim->DimPtActual(), P(5, 8), "the dimension point is the line's midpoint");
    ExpectNear(dim->TextPtActual(), P(5, 8), "the text stands at the midpoint");
    // The parts are kept until a change.
    KtDbEntity* first = *dim->GetEntList(1)->begin();
    // With no change in between, a second request must hand back the same entity and not an equal
    // one built anew.
    EXPECT_EQ(*dim->GetEntList(1)->begin(), first);
    dim->SetXLine1Point(P(0, 1));
    dim->Regen();
    const auto again = Parts(*dim);
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again[0].a.y, 1.25);
}

// Two terminators at one unit of room each need 2 units and the line has 1.5. The two pieces then
// run one unit outwards from the ends, to x = -1 and x = 2.5, and the terminators turn round
// compared with the roomy case.
TEST_F(LinearParts, TooShortForTheTerminatorsTheyGoOutside)
{
    KtDbDimLin* dim = Add(MakeDim(1, P(0, 0), P(1.5, 0), P(0.75, 3), 0.0));
    dim->SetTextPosition(P(20, 20)); // placed by hand, far away
    Expect(Parts(*dim), {
        {0x1000, P(0, 0.25), P(0, 3.5)},
        {0x2000, P(1.5, 0.25), P(1.5, 3.5)},
        {0x3000, P(0, 3), P(-1, 3)},
        {0x4000, P(1.5, 3), P(2.5, 3)},
        {0x6000, P(0, 3), P(-1, 0)},
        {0x7000, P(1.5, 3), P(1, 0)},
    });
}

// With the text far off there is nothing to leave room for at the middle, so one piece carries
// role 0x3000 from end to end and no part has role 0x4000. The five parts are two extension lines,
// this piece and two terminators.
TEST_F(LinearParts, AHandPlacedTextAwayFromTheLineLeavesItWhole)
{
    KtDbDimLin* dim = Add(MakeDim(1, P(0, 0), P(10, 0), P(5, 3), 0.0));
    dim->SetTextPosition(P(30, 30));
    const auto parts = Parts(*dim);
    ASSERT_EQ(parts.size(), 5u) << "one piece of dimension line";
    EXPECT_EQ(parts[2].role, 0x3000u);
    ExpectNear(parts[2].a, P(0, 3), "from end 1");
    ExpectNear(parts[2].b, P(10, 3), "to end 2");
}

TEST_F(LinearParts, SuppressedAndShortExtensionLinesAreLeftOut)
{
    extraFlags = KtGeDMF::kSuppressExtension1;
    // Extension line 2 is no longer than the break length.
    KtDbDimLin* dim = Add(MakeDim(1, P(0, 0), P(10, 2.9), P(5, 3), 0.0));
    const auto parts = Parts(*dim);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].role, 0x3000u);
}

TEST_F(LinearParts, NoDrawingNoParts)
{
    // This dimension is never added to a drawing, and asking for its parts must then give an empty
    // list, not a null one.
    auto dim = MakeDim(1, P(0, 0), P(10, 0), P(5, 3), 0.0);
    EXPECT_TRUE(dim->GetEntList(1)->IsEmpty());
}

// ---- Grips ---------------------------------------------------------------------------------

TEST(KtDbDimLin, GripsOfTheLineThePointsAndTheText)
{
    auto dim = MakeDim(3, P(0, 0), P(10, 0), P(5, 3), kQuarter);
    // The line and text grips stand on the computed points. No drawing builds parts here, so the
    // test supplies those points itself.
    dim->SetDimPtActual(P(5, 3));
    dim->SetTextPtActual(P(6, 4));
    KtGripArray grips;
    EXPECT_EQ(dim->GetGripPoints(grips, 0), 1);
    ASSERT_EQ(grips.GetSize(), 4);
    // The line grip comes first although its id is 3. The ids, not the positions in the array, are
    // what gripMove works by, as the moves below show.
    const int ids[] = {3, 0, 1, 2};
    const KtGePoint3d at[] = {P(5, 3), P(0, 0), P(10, 0), P(6, 4)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(grips[i].id(), ids[i]);
        EXPECT_EQ(grips[i].point(), at[i]);
        EXPECT_EQ(grips[i].Flags(), 16u);
    }
    EXPECT_EQ(grips[0].type(), KtGrip::kDirection);
    // Across the rotation: a quarter turn along gives the -X direction.
    EXPECT_NEAR(grips[0].direction().x, -1.0, 1e-12);
    EXPECT_NEAR(grips[0].direction().y, 0.0, 1e-12);
    KtGripArray lineOnly;
    // With 2 as the second argument a single grip is offered, where 0 offers all four.
    dim->GetGripPoints(lineOnly, 2);
    EXPECT_EQ(lineOnly.GetSize(), 1);
}

class LinearGripMoves : public ::testing::Test {
protected:
    KtDbDimLin* Add(unsigned dmt, KtGePoint3d p1, KtGePoint3d p2, KtGePoint3d q, double r)
    {
        KtDbDimLin* d = MakeDim(dmt, p1, p2, q, r).release();
        KtGeDMF f = d->DMF();
        // The text grip's rule compares distances with the text height, so a height of 1 lets the
        // tests read distances directly as multiples of it.
        f.m_font.SetHeight(1.0);
        d->SetDMF(f);
        d->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
        return d;
    }
    // Gives the target both as the grip's own point and as the event's world point, and passes no
    // view. The id alone chooses which part of the dimension moves.
    int Move(KtDbDimLin& dim, int id, KtGePoint3d to)
    {
        KtGrip grip;
        grip.set(to, KtGrip::kPoint, &dim, id, AcGeVector3d::kXAxis, KtGePoint3d());
        KtEvent event;
        event.SetWorldPoint(to);
        return dim.gripMove(nullptr, grip, event);
    }
    KtFakeDrawing dwg;
};

// An aligned dimension takes its angle from its points. Moving point 2 from (4, 0) to (0, 4) turns
// the direction from 0 to a quarter turn, and the type changes from 9 to 3 in the same undo step.
TEST_F(LinearGripMoves, AnExtensionPointOfAnAlignedDimensionMakesItRotated)
{
    KtDbDimLin* dim = Add(9, P(0, 0), P(4, 0), P(2, 2), 0.0);
    const std::size_t journal = dwg.journal.size();
    EXPECT_EQ(Move(*dim, 1, P(0, 4)), 1);
    EXPECT_EQ(dim->XLine2Point(), P(0, 4));
    EXPECT_EQ(dim->DMT(), 3u);
    EXPECT_NEAR(double(dim->Rotation()), kQuarter, 1e-12);
    EXPECT_EQ(dwg.journal.size(), journal + 1) << "one undo step";
}

// In the masks, 0x1800 marks a text placed by hand and 0x8000 one detached from the line. The
// three drops cover near the midpoint, far from the line, and near the line but away from the
// midpoint.
TEST_F(LinearGripMoves, TheTextGripNearTheLineReturnsTheTextToItsPlace)
{
    KtDbDimLin* dim = Add(1, P(0, 0), P(10, 0), P(5, 3), 0.0);
    dim->SetTextPosition(P(5, 9));
    // Put back to (5, 3) before each move, so every drop is judged from the same midpoint. The
    // first one lies about 0.71 away, inside one text height.
    dim->SetDimPtActual(P(5, 3));
    EXPECT_EQ(Move(*dim, 2, P(5.5, 3.5)), 1);
    EXPECT_EQ(dim->FormatFlags() & 0x9800u, 0u) << "automatic placement";
    EXPECT_EQ(dim->DimLinePoint(), P(5.5, 3.5));
    EXPECT_EQ(dim->TextPosition(), P(5.5, 3.5));

    // Far from the line: placed by hand and detached.
    dim->SetDimPtActual(P(5, 3));
    // The line now runs at y = 3.5, so this drop is 3.5 text heights off it.
    EXPECT_EQ(Move(*dim, 2, P(5, 7)), 1);
    EXPECT_EQ(dim->FormatFlags() & 0x9800u, 0x9800u);
    EXPECT_EQ(dim->DimLinePoint(), P(5.5, 3.5)) << "the line stays";
    // Beyond the midpoint's reach but within a text height of the line.
    dim->SetDimPtActual(P(5, 3));
    // The drop lies on the line at y = 3.5 but 3 units along from the midpoint. The detached bit
    // left by the previous move has to be cleared while the placed-by-hand bits stay.
    EXPECT_EQ(Move(*dim, 2, P(8, 3.5)), 1);
    EXPECT_EQ(dim->FormatFlags() & 0x9800u, 0x1800u);
}

TEST_F(LinearGripMoves, TheLineGripCarriesAnAttachedText)
{
    KtDbDimLin* dim = Add(1, P(0, 0), P(10, 0), P(5, 3), 0.0);
    dim->SetTextPosition(P(7, 3));
    // The line point takes the drop whole, x included, but the text follows only the shift from y
    // = 3 to y = 5. Following the full move of (-3, 2) would have put it at (4, 5).
    EXPECT_EQ(Move(*dim, 3, P(2, 5)), 1);
    EXPECT_EQ(dim->DimLinePoint(), P(2, 5));
    ExpectNear(dim->TextPosition(), P(7, 5), "moved across the line only");
    dim->SetFormatFlags(dim->FormatFlags() | 0x8000);
    EXPECT_EQ(Move(*dim, 3, P(2, 9)), 1);
    ExpectNear(dim->TextPosition(), P(7, 5), "a detached text stays");
    // An unknown id still returns 1; only a move the dimension refuses, such as the NaN below,
    // returns 0.
    EXPECT_EQ(Move(*dim, 7, P(0, 0)), 1);
    EXPECT_EQ(dim->DimLinePoint(), P(2, 9)) << "an unknown grip changes nothing";
    EXPECT_EQ(Move(*dim, 3, P(std::nan(""), 0)), 0) << "a point no drawing holds";
    EXPECT_EQ(dim->DimLinePoint(), P(2, 9));
}

// ---- Transform, stretch ----------------------------------------------------------------------

TEST(KtDbDimLin, TurningAHorizontalDimensionMakesItRotatedOnAnExactQuarterTurn)
{
    auto dim = MakeDim(1, P(0, 0), P(10, 0), P(5, 3), 0.0);
    AcGeMatrix3d turn;
    turn.setToRotation(kPi / 2, AcGeVector3d::kZAxis, AcGePoint3d(0, 0, 0));
    EXPECT_EQ(dim->TransformBy(KtGeMatrix3d(turn)), 1);
    EXPECT_EQ(dim->DMT(), 3u);
    EXPECT_EQ(double(dim->Rotation()), KtGeAngle::kDirectionHalfPi) << "snapped to the program's constant";
    ExpectNear(dim->XLine2Point(), P(0, 10), "point 2 turned");
    ExpectNear(dim->DimLinePoint(), P(-3, 5), "the line point turned");

    // A move keeps the type.
    auto moved = MakeDim(1, P(0, 0), P(10, 0), P(5, 3), 0.0);
    AcGeMatrix3d shift;
    shift.setToTranslation(AcGeVector3d(2, 1, 0));
    // Both the measured and line points shift by (2, 1), and as the direction is unchanged there
    // is no need for another type.
    moved->TransformBy(KtGeMatrix3d(shift));
    EXPECT_EQ(moved->DMT(), 1u);
    EXPECT_EQ(moved->XLine1Point(), P(2, 1));
}

// 2.5 radians is past a quarter turn, so text along the line would read upside down. The text's
// own rotation gains pi, reaching about 5.64, which is the same direction as -0.64, while the line
// keeps 2.5.
TEST(KtDbDimLin, AnUpsideDownAlignedDimensionTurnsItsFont)
{
    auto dim = MakeDim(9, P(0, 0), P(10, 0), P(5, 3), 0.0);
    AcGeMatrix3d turn;
    turn.setToRotation(2.5, AcGeVector3d::kZAxis, AcGePoint3d(0, 0, 0));
    dim->TransformBy(KtGeMatrix3d(turn));
    EXPECT_NEAR(double(dim->Rotation()), 2.5, 1e-12);
    EXPECT_NEAR(double(dim->TextRotation()), 2.5 + kPi, 1e-12);
}

TEST(KtDbDimLin, ATransformToNowhereChangesNothing)
{
    KtFakeDrawing dwg;
    KtDbDimLin* dim = MakeDim(1, P(0, 0), P(10, 0), P(5, 3), 0.0).release();
    dim->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
    const std::size_t journal = dwg.journal.size();
    AcGeMatrix3d far;
    // Point 2 would land at x = 1e301, still a finite double. The refusal therefore has to come
    // from a range check and not only from a test for infinity.
    far.setToScaling(1e300, AcGePoint3d(0, 0, 0));
    EXPECT_EQ(dim->TransformBy(KtGeMatrix3d(far)), 0);
    EXPECT_EQ(dim->XLine2Point(), P(10, 0));
    EXPECT_EQ(dwg.journal.size(), journal) << "no empty undo step";
}

// Describes a rectangular window in plan. In the tests below, mode 1 changes the dimension itself
// and mode 2 puts a changed copy into the set.
KtStretch WindowStretch(double x1, double y1, double x2, double y2, AcGeVector3d by, std::int32_t mode)
{
    KtStretch s;
    s.displacement = by;
    s.regionKind = 1;
    s.box2d = KtGeBox2d(x1, y1, x2, y2);
    s.mode = mode;
    return s;
}

TEST(KtDbDimLin, AStretchMovesThePointsInItsWindow)
{
    KtFakeDrawing dwg;
    KtDbDimLin* dim = MakeDim(1, P(0, 0), P(720, 0), P(360, -192), 0.0).release();
    dim->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
    KtSet set;
    // A window round the right end, stretched 120 to the right.
    EXPECT_EQ(dim->Stretch2D(WindowStretch(700, -10, 740, 10, AcGeVector3d(120, 0, 0), 1), set), 1);
    EXPECT_EQ(dim->XLine1Point(), P(0, 0));
    EXPECT_EQ(dim->XLine2Point(), P(840, 0));
    EXPECT_EQ(dim->DimLinePoint(), P(360, -192));
    EXPECT_DOUBLE_EQ(dim->Length(), 840.0);
    EXPECT_FALSE(set.IsAny());

    // A window that holds none of the points returns 0, which tells the caller that nothing was
    // stretched.
    EXPECT_EQ(dim->Stretch2D(WindowStretch(2000, 2000, 2100, 2100, AcGeVector3d(1, 0, 0), 1), set), 0);

    // The copy mode leaves the dimension and hands back a stretched copy.
    EXPECT_EQ(dim->Stretch2D(WindowStretch(-10, -10, 10, 10, AcGeVector3d(0, 5, 0), 2), set), 1);
    EXPECT_EQ(dim->XLine1Point(), P(0, 0));
    ASSERT_EQ(set.Entities().size(), 1u);
    auto* copy = dynamic_cast<KtDbDimLin*>(set.Entities().front());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->XLine1Point(), P(0, 5));
    EXPECT_EQ(copy->XLine2Point(), P(840, 0));
    // The copy was handed out through the set and was not added to the drawing here, so the test
    // deletes it.
    delete copy;
}

// A side view sees a raised extension point where the plan does not: the
// 3D stretch decides by the view's normalised coordinates.
TEST(KtDbDimLin, Stretch3DTakesThePointsTheViewShowsInItsBox)
{
    KtView view(nullptr, KtView::k3D, nullptr, nullptr, nullptr);
    // Looks along Y at height 5, so height in the world becomes height on the screen. In plan both
    // measured points fall on (0, 0) and no window could take one without the other.
    view.SetView(KtGePoint3d(0, -100, 5), KtGePoint3d(0, 0, 5));
    view.SetParallel();
    auto dim = MakeDim(2, P(0, 0, 0), P(0, 0, 10), P(3, 0, 5), kQuarter);
    KtGePoint3d low, high;
    view.MapXYZ_WCtoNC(dim->XLine1Point(), low);
    view.MapXYZ_WCtoNC(dim->XLine2Point(), high);
    // Makes sure the view really separates the two points; otherwise the box below would have no
    // height.
    ASSERT_GT(std::fabs(high.y - low.y), 1e-9);
    // A quarter of the distance between the points. The box round the upper point then leaves out
    // the lower one, and also the line point, which at height 5 appears halfway between them.
    const double half = std::fabs(high.y - low.y) / 4;
    KtStretch s;
    // The displacement is in world units although the choice of points is made in the view: the
    // upper point goes from z 10 to 14.
    s.displacement = AcGeVector3d(0, 0, 4);
    s.regionKind = 1;
    s.box3d = KtGeBox3d(high.x - half, high.y - half, -1e9, high.x + half, high.y + half, 1e9);
    KtSet out;
    ASSERT_EQ(dim->Stretch3D(&view, s, out), 1);
    EXPECT_EQ(dim->XLine1Point(), P(0, 0, 0));
    EXPECT_EQ(dim->XLine2Point(), P(0, 0, 14));
    EXPECT_EQ(dim->Stretch3D(nullptr, s, out), 0) << "no view";
    s.box3d = KtGeBox3d(1e6, 1e6, -1e9, 1e6 + 1, 1e6 + 1, 1e9);
    EXPECT_EQ(dim->Stretch3D(&view, s, out), 0);
}

// ---- Undo brackets ---------------------------------------------------------------------------

TEST(KtDbDimLin, TheRotationControlsChangeIsOneUndoStep)
{
    KtFakeDrawing dwg;
    KtDbDimLin* dim = MakeDim(3, P(0, 0), P(10, 0), P(5, 3), 0.0).release();
    dim->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
    std::size_t journal = dwg.journal.size();
    dim->AdjRotAng(nullptr, KtGeAngle(0.25));
    EXPECT_EQ(dwg.journal.size(), journal + 1);
    EXPECT_EQ(double(dim->Rotation()), 0.25) << "without the commands' adjustment: the angle alone";

    // Static so that the lambda can write to it without a capture.
    static KtGeAngle seen;
    // The adjuster belongs to the class and not to one dimension, so the previous one is kept and
    // put back as soon as the call is done; otherwise later tests would run with this one.
    auto before = KtDbDimLin::SetRotationAdjuster([](KtView*, KtGeDML& r, const KtGeAngle& a) {
        seen = a;
        r.m_rotation = a;
        // A line point the rotation alone would not give, so finding it in the dimension shows
        // that the adjusted record was the one stored.
        r.m_points[2] = KtGePoint3d(1, 1, 0);
    });
    journal = dwg.journal.size();
    dim->AdjRotAng(nullptr, KtGeAngle(0.5));
    KtDbDimLin::SetRotationAdjuster(before);
    EXPECT_EQ(double(seen), 0.5);
    EXPECT_EQ(dim->DimLinePoint(), P(1, 1));
    EXPECT_EQ(dwg.journal.size(), journal + 1);

    journal = dwg.journal.size();
    KtGeDML bad;
    dim->GetDIMLIN(bad);
    // The rest of the record is the dimension's own current data, so the NaN rotation is the only
    // ground for the refusal.
    bad.m_rotation = KtGeAngle(std::nan(""));
    EXPECT_NE(dim->SetDIMLIN(bad), KT_STATUS_OK);
    EXPECT_EQ(dwg.journal.size(), journal) << "a refused change leaves no undo step";
    EXPECT_EQ(double(dim->Rotation()), 0.5);
}

// ---- Bars, menus, inquiry ---------------------------------------------------------------------

TEST(KtDbDimLin, EditBarControlsTheRotationOnlyForARotatedDimension)
{
    auto dim = MakeDim(1, P(0, 0), P(10, 0), P(5, 3), 0.0);
    KtAddedControlsBar bar;
    dim->AddControls(&bar, 0);
    ASSERT_GE(bar.added.size(), 3u);
    EXPECT_EQ(bar.added[0], (std::pair<int, unsigned>{2348, 0}));
    EXPECT_EQ(bar.added[1], (std::pair<int, unsigned>{2356, 0}));
    EXPECT_EQ(bar.added[2], (std::pair<int, unsigned>{-157, 128}));
    dim->SetDMT(3);
    KtAddedControlsBar rotated;
    dim->AddControls(&rotated, 0);
    ASSERT_GE(rotated.added.size(), 4u);
    EXPECT_EQ(rotated.added[2], (std::pair<int, unsigned>{2352, 0}));
    EXPECT_EQ(rotated.added[3], (std::pair<int, unsigned>{-157, 128}));

    KtFakeCurveServices services;
    dim->AppendContextMenu_Edit(0, nullptr);
    EXPECT_EQ(services.menu, (std::vector<std::pair<int, unsigned>>{{266, 0}, {157, 0}}));
}

// Each expected row is a number followed by its values, and order counts. Row 8905 holds 10, the
// horizontal length, and not the 10.44 between the two points.
TEST(KtDbDimLin, InquiryRowsInOrder)
{
    auto dim = MakeDim(1, P(0, 0), P(10, 3), P(5, 8), 0.0);
    KtGeDMF f = dim->DMF();
    f.m_tolerancePlus = 0.1;
    f.m_toleranceMinus = 0.2;
    dim->SetDMF(f);
    KtRecordingInquiry d;
    dim->Inquire(&d);
    const std::vector<std::vector<double>> rows = {
        {8948}, {8892, 0, 0, 0}, {8894, 10, 3, 0}, {8878, 5, 8, 0}, {8905, 10}, {8856, 0}, {8899},
        {8929, 0.1}, {8916, 0.2}, {8898}};
    EXPECT_EQ(d.rows, rows);
    EXPECT_EQ(d.propertySelection, 0x5Bu);
}

// ---- Records ---------------------------------------------------------------------------------

class LinearRecords : public KtEntityRecordFixture {
protected:
    // The text position is passed apart from the line point so that a record mixing the two would
    // be noticed. The flags go in last, through their own setter, and carry the type as well as
    // any higher bits.
    KtDbDimLin* Made(KtGePoint3d p1, KtGePoint3d p2, KtGePoint3d q, KtGePoint3d t, double r, std::int32_t flags)
    {
        auto* d = Add(new KtDbDimLin);
        KtGeDML rec;
        rec.m_points[0] = p1, rec.m_points[1] = p2, rec.m_points[2] = q, rec.m_points[3] = t;
        rec.m_rotation = KtGeAngle(r);
        rec.m_format.m_label = "<> overall";
        rec.m_format.m_breakLength = 0.125;
        rec.m_format.m_flags = 0x1800 | 7;
        d->SetDIMLIN(rec);
        d->SetFlags(flags);
        return d;
    }
    // Everything is compared exactly, the doubles included, because writing and reading back must
    // not round them.
    static void ExpectSame(const KtDbDimLin& a, const KtDbDimLin& b)
    {
        EXPECT_EQ(a.XLine1Point(), b.XLine1Point());
        EXPECT_EQ(a.XLine2Point(), b.XLine2Point());
        EXPECT_EQ(a.DimLinePoint(), b.DimLinePoint());
        EXPECT_EQ(a.TextPosition(), b.TextPosition());
        EXPECT_EQ(double(a.Rotation()), double(b.Rotation()));
        EXPECT_EQ(a.Flags(), b.Flags());
        EXPECT_EQ(a.FormatFlags(), b.FormatFlags());
        EXPECT_EQ(a.DimensionText(), b.DimensionText());
    }
};

TEST_F(LinearRecords, RoundTripInTheFlatForm)
{
    KtDbDimLin* d = Made(P(0, 0), P(10, 3), P(5, 8), P(6, 9), 0.75, 9);
    const Bytes bytes = Write(*d);
    auto back = ReadAs<KtDbDimLin, true>(bytes);
    ASSERT_TRUE(back);
    ExpectSame(*back, *d);
    EXPECT_FALSE(back->Is3D());
    EXPECT_TRUE(back->IsGeometryValid());
    // The flat body ends with the four points as pairs and the rotation.
    ASSERT_GE(bytes.size(), 72u);
    double tail[9];
    // Copied out because the offset of the tail in the byte vector need not be aligned for a
    // double.
    std::memcpy(tail, bytes.data() + bytes.size() - sizeof tail, sizeof tail);
    const double want[9] = {0, 0, 10, 3, 5, 8, 6, 9, 0.75};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(tail[i], want[i]) << i;
    EXPECT_EQ(Write(*back), bytes) << "written again, the same bytes";
}

// A height of 2 or 4 on the points forces the longer body: four points of three coordinates and
// the rotation, thirteen doubles in all.
TEST_F(LinearRecords, RoundTripInTheRaisedForm)
{
    KtDbDimLin* d = Made(P(0, 0, 2), P(10, 3, 2), P(5, 8, 2), P(6, 9, 4), kQuarter, 3);
    const Bytes bytes = Write(*d);
    auto back = ReadAs<KtDbDimLin, true>(bytes);
    ASSERT_TRUE(back);
    ExpectSame(*back, *d);
    EXPECT_TRUE(back->Is3D());
    double tail[13];
    std::memcpy(tail, bytes.data() + bytes.size() - sizeof tail, sizeof tail);
    const double want[13] = {0, 0, 2, 10, 3, 2, 5, 8, 2, 6, 9, 4, kQuarter};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(tail[i], want[i]) << i;
}

TEST_F(LinearRecords, UnknownTypesAreKeptAsRead)
{
    // A type this kind does not name measures along its rotation, and the
    // word comes back as it was written.
    for (std::int32_t dmt : {0, 11, 127}) {
        // The same geometry as the eighth-turn case above, so the expected length is sqrt(8) if
        // the rotation is used and 4 if the points' own distance were.
        KtDbDimLin* d = Made(P(0, 0), P(4, 0), P(0, 2), P(0, 2), kPi / 4, 0x100000 | dmt);
        auto back = ReadAs<KtDbDimLin, true>(Write(*d));
        ASSERT_TRUE(back) << dmt;
        EXPECT_EQ(back->Flags(), 0x100000 | dmt);
        EXPECT_NEAR(back->Length(), std::sqrt(8.0), 1e-9) << dmt;
    }
}

TEST_F(LinearRecords, PointsNoDrawingHoldsAreRefusedOrLeftOut)
{
    KtDbDimLin* d = Made(P(0, 0), P(10, 3), P(5, 8), P(6, 9), 0.75, 1);
    const Bytes good = Write(*d);
    // The flat body's last nine doubles: the points, then the rotation.
    const std::size_t points = good.size() - 9 * sizeof(double);
    // Works on a fresh copy each time, so every damaged record differs from the good one in a
    // single double. Index 2 is the x of point 2, 3 its y, and 8 the rotation.
    auto put = [&](std::size_t at, double v) {
        Bytes b = good;
        std::memcpy(&b[at], &v, sizeof v);
        return b;
    };
    // Passed over to their ends, as every damaged dimension record.
    ExpectSkipped(put(points + 2 * sizeof(double), std::nan(""))); // a NaN point
    ExpectSkipped(put(points + 8 * sizeof(double), std::nan(""))); // a NaN rotation
    ExpectSkipped(put(points, HUGE_VAL));                          // an infinite point
    // 1e300 is finite, so unlike NaN and infinity it passes the reader, and the validity check is
    // what turns it away.
    auto far = ReadAs<KtDbDimLin, true>(put(points + 3 * sizeof(double), 1e300));
    ASSERT_TRUE(far) << "read whole";
    EXPECT_FALSE(far->IsGeometryValid()) << "left out of the drawing";
    EXPECT_EQ(far->XLine2Point().y, 1e300);
}

TEST_F(LinearRecords, OldFilesComeInWithPenWidthZero)
{
    // The reader and the drawing share one table, so pen 1 means width 7 on both sides. Version
    // 412 has to read it back as 0 and version 413 as 7.
    reader.pens = {{0, 0, 0}, {4, 7, 1}};
    dwg.pens = reader.pens;
    KtDbDimLin* d = Made(P(0, 0), P(10, 3), P(5, 8), P(6, 9), 0.75, 1);
    d->SetPen(1, false);
    for (std::uint16_t version : {412, 413}) {
        auto back = ReadAs<KtDbDimLin, true>(Write(*d, version), version);
        ASSERT_TRUE(back);
        // Start at -1, which the expected widths never are, so a value left unset shows up.
        std::int32_t colour = -1, width = -1, style = -1;
        ASSERT_TRUE(reader.GetActuals(back->Pen(), &colour, &width, &style));
        EXPECT_EQ(width, version == 412 ? 0 : 7) << version;
        EXPECT_EQ(back->XLine2Point(), P(10, 3)) << "the body after the base record is read whole";
    }
}

TEST_F(LinearRecords, ReadByTheListTheDimensionJoinsTheDrawing)
{
    KtDbDimLin* d = Made(P(0, 0), P(10, 3), P(5, 8), P(6, 9), 0.75, 1);
    // The list begins with its count in four bytes, lowest first: one entity, whose record follows
    // directly.
    Bytes list = {1, 0, 0, 0};
    const Bytes rec = Write(*d);
    list.insert(list.end(), rec.begin(), rec.end());
    PfMemFile file(list);
    KtLoad load(&reader, &file);
    KtDbList back(&reader, KtDbList::kKindMain);
    EXPECT_TRUE(back.Load_CAD3D(load));
    ASSERT_EQ(back.GetCount(), 1u);
    EXPECT_EQ((*back.begin())->Type(), 10) << "loaded, not skipped";
    EXPECT_TRUE(reader.skipReports.empty());
    back.Clear();
}

} // namespace
