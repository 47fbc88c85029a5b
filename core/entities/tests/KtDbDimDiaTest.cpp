// The diameter, radius and centre-mark dimension: the centre mark's lines
// and marker, the grips and their moves, the transform (the radius follows
// the measured chord), the stretch, the inquiry rows, the diameter and
// radius layouts (inside, outside, the flags 0x2000 and 0x4000, the labels
// of a U.S. drawing) and the record in its two forms and against bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/entities/KtDbDimDia.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtDimBuild.h"
#include "core/entities/KtDimServices.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtGrip.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/render/KtView.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/tests/KtAidsFakes.h"
#include "core/entities/tests/KtCurveFakes.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/util/KtDwgUnits.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/records/KtGeDimension.h"
#include "geometry/records/KtGeInsert.h"
#include "platform/PfFile.h"
#include "tests/support/entities/KtEntityRecordFixture.h"
#include "tests/support/entities/KtFakeDrawing.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr double kPi = KtGeAngle::kPi;
// Tolerance for coordinates and angles that went through sines, cosines or a matrix. Values that
// are stored or copied unchanged are compared exactly instead, as the record tests do.
constexpr double kTol = 1e-9;

// The U.S. planner drawing's units: feet and inches with a 1/4" fraction.
class UsUnits : public KtDwgUnitValues {
public:
    UsUnits()
    {
        linearType = 8;
        linearFracPrec = 3;
    }
};

// The drawing services of the tests: U.S. units, and every marker shape one
// inch wide.
class FakeDimServices : public KtDimServices {
public:
    // The drawing argument is ignored, so the writing and the reading drawing both get the same
    // U.S. units.
    const KtDwgUnits* Units(KtDbDrawing*) override { return &units; }
    double TerminatorWidth(int) override { return terminatorWidth; }

    UsUnits units;
    double terminatorWidth = 1.0;
};

// A part of a layout as the tests compare it.
struct Part {
    // PartsOf also writes "other" here for an entity that is none of the three, so an unexpected
    // part fails a kind check instead of vanishing from the count.
    std::string kind; // "line", "marker", "text"
    std::uint32_t mode = 0;
    // For a marker or a text b keeps its default value; a comparison of b makes sense for lines
    // alone.
    KtGePoint3d a, b; // line ends; marker or text position in a
    double rotation = 0.0;
    std::string text;
    std::int32_t markerType = 0;
    double scale = 0.0;
};

// Takes the dimension's laid-out entities in list order, and the tests index into that order, so a
// change in the order in which a layout emits its parts shows up here as failures. A missing list
// and an empty one both come back as an empty vector.
std::vector<Part> PartsOf(KtDbDimDia& dim)
{
    std::vector<Part> parts;
    KtDbList* list = dim.GetEntList(1);
    if (!list)
        return parts;
    for (KtDbEntity* e : *list) {
        Part p;
        p.mode = e->Mode();
        if (auto* line = dynamic_cast<KtDbLine*>(e)) {
            p.kind = "line";
            p.a = line->startPoint();
            p.b = line->endPoint();
        } else if (auto* marker = dynamic_cast<KtDbMarker*>(e)) {
            KtGeMarker m;
            marker->GetMKR(m);
            p.kind = "marker";
            p.a = m.Position();
            p.rotation = double(m.Rotation());
            p.markerType = m.m_type;
            // The x factor alone stands for the scale; a marker scaled differently in y would not
            // be noticed by these tests.
            p.scale = m.ScaleFactors().sx;
        } else if (auto* text = dynamic_cast<KtDbText*>(e)) {
            p.kind = "text";
            p.a = text->position();
            p.rotation = double(text->rotation());
            p.text = text->textString();
        } else {
            p.kind = "other";
        }
        parts.push_back(p);
    }
    return parts;
}

// Filters by kind and keeps the order of the parts, so the index among the texts still follows the
// order of the layout.
std::vector<Part> Only(const std::vector<Part>& parts, const std::string& kind)
{
    std::vector<Part> out;
    for (const Part& p : parts)
        if (p.kind == kind)
            out.push_back(p);
    return out;
}

void ExpectPoint(const KtGePoint3d& actual, const KtGePoint3d& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, kTol) << what;
    EXPECT_NEAR(actual.y, expected.y, kTol) << what;
    EXPECT_NEAR(actual.z, expected.z, kTol) << what;
}

// A negative r gives the point on the opposite side of c, which is how the layout tests name the
// far end of a diameter: At(c, -5, theta) is P2 when At(c, 5, theta) is P1. The z of c is kept.
KtGePoint3d At(const KtGePoint3d& c, double r, double a) { return {c.x + r * std::cos(a), c.y + r * std::sin(a), c.z}; }

// The angle folded into 0 .. 2 pi, for comparing directions.
double Turn(double a)
{
    // fmod keeps the sign of its first operand, so a negative angle needs the extra turn: -pi/2
    // stays -pi/2 here and becomes 3 pi/2 below, while 5 pi/2 is reduced to pi/2 at once.
    a = std::fmod(a, 2 * kPi);
    return a < 0 ? a + 2 * kPi : a;
}

class KtDbDimDiaTest : public KtEntityRecordFixture {
protected:
    // The services are reached through a global pointer, here aimed at a member of the fixture.
    // The destructor must put the previous pointer back, or later tests would use an object that
    // no longer exists. The destructor body runs before the members are destroyed, so the pointer
    // does not dangle in between.
    KtDbDimDiaTest() { previous = KtSetDimServices(&services); }
    ~KtDbDimDiaTest() override { KtSetDimServices(previous); }

    // A dimension of the type in the writing drawing, without undo.
    KtDbDimDia* Make(unsigned dmt, const KtGePoint3d& centre, double radius, double rotation,
                     const KtGePoint3d& text, std::uint32_t flags = 0, const char* label = "<>")
    {
        auto* dim = new KtDbDimDia;
        // Property() is copied into a local value, so the type set in its flags reaches the
        // dimension only through SetProperty. The same holds for the DMF below and for the tests
        // that change a format after Make.
        KtProperty property = dim->Property();
        property.SetFlags(static_cast<std::int32_t>(dmt));
        dim->SetProperty(property);
        dim->SetCenter(centre);
        dim->SetRadius(radius);
        dim->SetRotation(KtGeAngle(rotation));
        dim->SetTextPosition(text);
        KtGeDMF format;
        format.m_font.SetHeight(0.1);
        format.m_font.SetWidthFactor(1.0);
        // The layout tests repeat these sizes as their own constants: 0.125 is the room a
        // terminator takes and 0.0625 the length of a stub or shoulder. A change here has to be
        // carried into their expected coordinates.
        format.m_terminatorSize = 0.125;
        format.m_leaderLength = 0.0625;
        format.m_breakLength = 0.05;
        format.m_overrun = 0.1;
        format.m_toleranceHeight = 0.5;
        format.m_flags = flags;
        // The label is a pattern: "<>" is replaced by the measured value when the text is laid
        // out, so "R <>" on a radius of 72 gives R 6' 0".
        format.m_label = label;
        dim->SetDMF(format);
        return Add(dim);
    }

    FakeDimServices services;
    KtDimServices* previous = nullptr;
};

// ---- The centre mark -----------------------------------------------------------------------------

TEST_F(KtDbDimDiaTest, TheCentreMarkIsFourLinesFromInnerToOuterAndOneMarker)
{
    // The angles cover the axis directions and slanted ones, and 4.0 lies beyond pi, so a layout
    // that folded the direction into a half turn would put the first two lines in each other's
    // place.
    for (const double rotation : {0.0, 0.3, kPi / 2, 4.0}) {
        SCOPED_TRACE(rotation);
        const KtGePoint3d c(10, 20, 0);
        KtDbDimDia* dim = Make(KtDbDimDia::kDmtCenterMark, c, 1.0, rotation, c, 0x3);
        // The sizes are set again here so that the numbers of the expectation stand beside it: the
        // lines run from 0.2 / 2 + 0.05 = 0.15 to 1 + 0.1 = 1.1 from the centre.
        KtGeDMF format = dim->DMF();
        format.m_terminatorSize = 0.2;
        format.m_breakLength = 0.05;
        format.m_overrun = 0.1;
        dim->SetDMF(format);
        const std::vector<Part> parts = PartsOf(*dim);
        ASSERT_EQ(parts.size(), 5u);
        // inner = 0.2 / 2 + 0.05, outer = 1 + 0.1.
        const double dirs[4] = {rotation, rotation + kPi, rotation + kPi / 2, rotation + 3 * kPi / 2};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(parts[i].kind, "line");
            EXPECT_EQ(parts[i].mode, 0u);
            ExpectPoint(parts[i].a, At(c, 0.15, dirs[i]), "inner end");
            ExpectPoint(parts[i].b, At(c, 1.1, dirs[i]), "outer end");
        }
        EXPECT_EQ(parts[4].kind, "marker");
        EXPECT_EQ(parts[4].mode, 0u);
        ExpectPoint(parts[4].a, c, "marker at the centre");
        // The 0x3 given to Make as format flags comes back as the marker type; the diameter test
        // does the same with 0x2. With every fake marker one inch wide, the expected scale is the
        // terminator size itself.
        EXPECT_EQ(parts[4].markerType, 3);
        EXPECT_DOUBLE_EQ(parts[4].scale, 0.2);
        EXPECT_NEAR(parts[4].rotation, rotation, kTol);
        EXPECT_TRUE(Only(parts, "text").empty());
    }
}

TEST_F(KtDbDimDiaTest, TheCentreMarkIsDrawnInLineStyle3AndTheOthersInStyle0)
{
    // This is the pen that SetPen(1) selects below. Its style is 0, so a centre mark's parts in
    // style 3 must refer to another pen of the drawing with the same colour and width, which is
    // why each part's pen is looked up by its own index.
    dwg.pens.push_back({5, 2, 0});
    struct Case {
        unsigned dmt;
        std::int32_t style;
    };
    for (const Case c : {Case{KtDbDimDia::kDmtCenterMark, 3}, Case{KtDbDimDia::kDmtDiameter, 0},
                         Case{KtDbDimDia::kDmtRadius, 0}}) {
        SCOPED_TRACE(c.dmt);
        KtDbDimDia* dim = Make(c.dmt, KtGePoint3d(0, 0, 0), 2.0, 0.0, KtGePoint3d(0, 0, 0));
        dim->SetPen(1, false);
        KtDbList* list = dim->GetEntList(1);
        // Without this check an empty layout would pass, as the loop below would compare nothing.
        ASSERT_FALSE(list->IsEmpty());
        for (KtDbEntity* e : *list) {
            const KtFakeDrawing::Pen& pen = dwg.pens.at(static_cast<std::size_t>(e->Pen()));
            EXPECT_EQ(pen.colour, 5);
            EXPECT_EQ(pen.width, 2);
            EXPECT_EQ(pen.style, c.style);
            // The low seven bits of a part's flags hold the dimension type; the mask keeps any
            // higher bits out of the comparison.
            EXPECT_EQ(e->Flags() & 0x7F, static_cast<std::int32_t>(c.dmt)) << "every part carries the type";
        }
    }
}

TEST_F(KtDbDimDiaTest, BarAndMenuLeaveTheLabelAndVertexEditingOutOfTheCentreMark)
{
    // The fake is not passed to the dimension, yet the menu entries arrive in its menu list, so it
    // has to exist before AppendContextMenu_Edit is called.
    KtFakeCurveServices curves;
    KtDbDimDia* dia = Make(KtDbDimDia::kDmtDiameter, KtGePoint3d(0, 0, 0), 1.0, 0.0, KtGePoint3d(0, 0, 0));
    KtRecordingBar bar;
    dia->AddControls(&bar, 0);
    // Guards the iterator range of the next check. Just the first four calls are compared, so
    // controls added after them do not matter here.
    ASSERT_GE(bar.calls.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(bar.calls.begin(), bar.calls.begin() + 4),
              (std::vector<std::string>{"control 2348 0 f", "control 2350 0 f", "control 2351 0 f",
                                        "command 157 128 f"}));
    dia->AppendContextMenu_Edit(0, nullptr);
    EXPECT_EQ(curves.menu, (std::vector<std::pair<int, unsigned>>{{266, 0}, {157, 0}}));

    KtDbDimDia* mark = Make(KtDbDimDia::kDmtCenterMark, KtGePoint3d(0, 0, 0), 1.0, 0.0, KtGePoint3d(0, 0, 0));
    KtRecordingBar markBar;
    mark->AddControls(&markBar, 0);
    ASSERT_GE(markBar.calls.size(), 3u);
    // Compared with the diameter, control 2351 is missing, and the menu below likewise lacks the
    // entry 157.
    EXPECT_EQ(std::vector<std::string>(markBar.calls.begin(), markBar.calls.begin() + 3),
              (std::vector<std::string>{"control 2348 0 f", "control 2350 0 f", "command 157 128 f"}));
    // The list gathers entries over calls, so the diameter's two must go before the centre mark's
    // are compared.
    curves.menu.clear();
    mark->AppendContextMenu_Edit(0, nullptr);
    EXPECT_EQ(curves.menu, (std::vector<std::pair<int, unsigned>>{{266, 0}}));
    // The snaps to an end and to a centre take every one of them.
    EXPECT_EQ(mark->IsSelectable(418, 0), 1);
    EXPECT_EQ(mark->IsSelectable(424, 0), 1);
}

TEST_F(KtDbDimDiaTest, ExplodingACentreMarkGivesItsLinesAndMarker)
{
    KtDbDimDia* mark = Make(KtDbDimDia::kDmtCenterMark, KtGePoint3d(0, 0, 0), 1.0, 0.0, KtGePoint3d(0, 0, 0), 0x3);
    std::unique_ptr<KtSet> parts(mark->Explode(0));
    ASSERT_TRUE(parts);
    int lines = 0, markers = 0;
    // Rewinds the set, so that GetNext starts at its first entity; it returns null after the last.
    parts->GetReset();
    while (KtDbEntity* e = parts->GetNext()) {
        lines += dynamic_cast<KtDbLine*>(e) ? 1 : 0;
        markers += dynamic_cast<KtDbMarker*>(e) ? 1 : 0;
        EXPECT_EQ(e->GetUID(), 0u) << "a copy takes a fresh UID when it is added";
    }
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(markers, 1);
    // The set is still needed to reach the copies, so they are deleted before the unique_ptr
    // destroys the set itself.
    parts->DeleteEntities(0);
}

TEST_F(KtDbDimDiaTest, ATypeOfAnotherKindLaysOutNothing)
{
    // 127 is the largest value the seven type bits can hold. Such a dimension can still be created
    // and asked for its parts; it answers with none.
    for (const unsigned dmt : {0u, 1u, 4u, 11u, 127u}) {
        KtDbDimDia* dim = Make(dmt, KtGePoint3d(0, 0, 0), 1.0, 0.0, KtGePoint3d(0, 0, 0));
        EXPECT_TRUE(PartsOf(*dim).empty()) << dmt;
    }
}

// ---- Grips -------------------------------------------------------------------------------------------

struct GripRow {
    int id;
    int type;
    KtGePoint3d point;
    AcGeVector3d direction;
};

// Collects the grips in the order they are handed out and checks on the way what all grips have in
// common: the entity they belong to, the flags 16 and a reference point at the origin. Just the
// fields that differ from grip to grip go into the rows.
std::vector<GripRow> GripsOf(const KtDbDimDia& dim)
{
    KtGripArray grips;
    EXPECT_EQ(dim.GetGripPoints(grips, 0), 1);
    std::vector<GripRow> rows;
    for (int i = 0; i < grips.GetSize(); ++i) {
        const KtGrip& g = grips[i];
        EXPECT_EQ(g.entity(), &dim);
        EXPECT_EQ(g.Flags(), 16u);
        EXPECT_EQ(g.reference(), KtGePoint3d(0, 0, 0));
        rows.push_back({g.id(), g.type(), g.point(), g.direction()});
    }
    return rows;
}

void ExpectGrips(const std::vector<GripRow>& actual, const std::vector<GripRow>& expected)
{
    // A failed ASSERT leaves this helper, not the test that called it; it is here so that the loop
    // does not index past the end of the shorter vector.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].id, expected[i].id);
        EXPECT_EQ(actual[i].type, expected[i].type);
        ExpectPoint(actual[i].point, expected[i].point, "grip point");
        // Directions are kept of unit length.
        const AcGeVector3d d = expected[i].direction.normal();
        EXPECT_NEAR(actual[i].direction.x, d.x, kTol);
        EXPECT_NEAR(actual[i].direction.y, d.y, kTol);
    }
}

TEST_F(KtDbDimDiaTest, GripsOfTheThreeTypes)
{
    const KtGePoint3d c(1, 2, 0);
    const KtGePoint3d t(5, 7, 0);
    const double r = 2.0, a = kPi / 6;
    // The halfway point is the centre plus r / 2 along the rotation. As r is 2 the factor is 1 and
    // does not appear: at 30 degrees the point is about (1.866, 2.5).
    const KtGePoint3d half(c.x + std::cos(a), c.y + std::sin(a), 0);
    const AcGeVector3d perp(-std::sin(a), std::cos(a), 0);
    const AcGeVector3d x(1, 0, 0);
    for (const unsigned dmt : {KtDbDimDia::kDmtDiameter, KtDbDimDia::kDmtRadius}) {
        SCOPED_TRACE(dmt);
        KtDbDimDia* dim = Make(dmt, c, r, a, t);
        // Each row is id, type, point and direction. Of the ids, 6 moves the centre, 2 the text, 3
        // turns the dimension and 9 sets the radius. Grip 9 sits at c.x + r = 3 whatever the
        // rotation is.
        ExpectGrips(GripsOf(*dim),
                    {{6, 1, c, x}, {2, 1, t, x}, {3, 2, half, perp}, {9, 1, KtGePoint3d(3, 2, 0), x}});
    }
    // The centre mark: no text or rotation grip of the others, its own turn
    // grip halfway to the circle; the radius grip stays on the X side.
    KtDbDimDia* mark = Make(KtDbDimDia::kDmtCenterMark, c, r, a, t);
    ExpectGrips(GripsOf(*mark), {{6, 1, c, x}, {9, 1, KtGePoint3d(3, 2, 0), x}, {7, 4, half, perp}});
    // No radius: neither the radius grip nor the centre mark's turn grip.
    KtDbDimDia* point = Make(KtDbDimDia::kDmtCenterMark, c, 0.0, a, t);
    ExpectGrips(GripsOf(*point), {{6, 1, c, x}});
}

KtEvent EventAt(const KtGePoint3d& p)
{
    KtEvent e;
    e.SetWorldPoint(p);
    return e;
}

// Asks for the grips anew on every call, so each move starts from the geometry the previous one
// left. Returns what gripMove says, 1 for taken and 0 for refused, or -1 with a recorded failure
// if the dimension has no grip of that id.
int MoveGrip(KtDbDimDia& dim, int id, const KtGePoint3d& to)
{
    KtGripArray grips;
    dim.GetGripPoints(grips, 0);
    for (int i = 0; i < grips.GetSize(); ++i)
        if (grips[i].id() == id) {
            KtEvent e = EventAt(to);
            return dim.gripMove(nullptr, grips[i], e);
        }
    ADD_FAILURE() << "no grip " << id;
    return -1;
}

TEST_F(KtDbDimDiaTest, DraggingTheTextToTheLeftTurnsTheDiameterRound)
{
    KtDbDimDia* dim = Make(KtDbDimDia::kDmtDiameter, KtGePoint3d(0, 0, 0), 2.0, 0.0, KtGePoint3d(1, 0, 0));
    // The point is 5 from the centre and lies behind the direction 0, with a cosine of -0.6. The
    // negative projection turns the dimension by pi, and the text lands 3 along the new direction,
    // at (-3, 0).
    EXPECT_EQ(MoveGrip(*dim, 2, KtGePoint3d(-3, 4, 0)), 1);
    EXPECT_NEAR(double(dim->Rotation()), kPi, kTol);
    // The projection of the point onto the dimension line: 5 |cos g| = 3.
    ExpectPoint(dim->TextPosition(), KtGePoint3d(-3, 0, 0), "text on the line");
    EXPECT_EQ(dim->FormatFlags() & 0x1800u, 0x1800u) << "the text is user-placed";
    // To the right of the turned dimension's direction it turns back.
    EXPECT_EQ(MoveGrip(*dim, 2, KtGePoint3d(4, -3, 0)), 1);
    EXPECT_NEAR(Turn(double(dim->Rotation())), 0.0, kTol);
    ExpectPoint(dim->TextPosition(), KtGePoint3d(4, 0, 0), "text on the line");
    // On its own side it keeps the direction.
    EXPECT_EQ(MoveGrip(*dim, 2, KtGePoint3d(3, 4, 0)), 1);
    EXPECT_NEAR(Turn(double(dim->Rotation())), 0.0, kTol);
    ExpectPoint(dim->TextPosition(), KtGePoint3d(3, 0, 0), "text on the line");
}

TEST_F(KtDbDimDiaTest, TheOtherGripMoves)
{
    KtDbDimDia* dim = Make(KtDbDimDia::kDmtRadius, KtGePoint3d(1, 1, 0), 2.0, 0.0, KtGePoint3d(4, 1, 0));
    // Rotation: the text keeps its distance and turns with it.
    EXPECT_EQ(MoveGrip(*dim, 3, KtGePoint3d(1, 5, 0)), 1);
    EXPECT_NEAR(double(dim->Rotation()), kPi / 2, kTol);
    ExpectPoint(dim->TextPosition(), KtGePoint3d(1, 4, 0), "text turned");
    // Centre: the text moves along.
    EXPECT_EQ(MoveGrip(*dim, 6, KtGePoint3d(2, 3, 0)), 1);
    ExpectPoint(dim->Center(), KtGePoint3d(2, 3, 0), "centre");
    ExpectPoint(dim->TextPosition(), KtGePoint3d(2, 6, 0), "text moved");
    // Radius: the distance to the point; dropped on the centre it is refused.
    EXPECT_EQ(MoveGrip(*dim, 9, KtGePoint3d(2, 8, 0)), 1);
    EXPECT_DOUBLE_EQ(dim->Radius(), 5.0);
    // The grip is dropped exactly on the centre, which would make the radius 0. A refused move
    // returns 0 and must leave the old value alone.
    EXPECT_EQ(MoveGrip(*dim, 9, KtGePoint3d(2, 3, 0)), 0);
    EXPECT_DOUBLE_EQ(dim->Radius(), 5.0) << "the radius stays";

    KtDbDimDia* mark = Make(KtDbDimDia::kDmtCenterMark, KtGePoint3d(0, 0, 0), 2.0, 0.0, KtGePoint3d(0, 0, 0));
    EXPECT_EQ(MoveGrip(*mark, 7, KtGePoint3d(-1, -1, 0)), 1);
    // The direction to (-1, -1) is -3 pi / 4 as atan2 gives it. The comparison is made without
    // Turn, so the stored angle has to be the positive one, 5 pi / 4.
    EXPECT_NEAR(double(mark->Rotation()), 5 * kPi / 4, kTol);
}

TEST_F(KtDbDimDiaTest, EachGripMoveIsOneUndoStepAndARefusedOneNone)
{
    // Built by hand because Make adds its dimensions without undo, and this test counts the
    // entries of the undo journal.
    auto* dim = new KtDbDimDia;
    KtProperty property;
    property.SetFlags(KtDbDimDia::kDmtDiameter);
    dim->SetProperty(property);
    dim->SetRadius(2.0);
    dim->AddToDwg(&dwg, nullptr, 0);
    // Taken after the dimension was added, so whatever the adding itself wrote to the journal is
    // not counted.
    const std::size_t start = dwg.journal.size();
    EXPECT_EQ(MoveGrip(*dim, 6, KtGePoint3d(1, 0, 0)), 1);
    EXPECT_EQ(dwg.journal.size(), start + 1);
    // The move before put the centre at (1, 0), so this drops the radius grip on the centre and is
    // refused.
    EXPECT_EQ(MoveGrip(*dim, 9, KtGePoint3d(1, 0, 0)), 0);
    EXPECT_EQ(dwg.journal.size(), start + 1) << "no empty undo step";
    KtGrip other;
    // No grip of a dimension has the id 42. The move is still answered with 1, unlike the refused
    // radius, but it must write no undo step.
    other.set(KtGePoint3d(0, 0, 0), 1, dim, 42, AcGeVector3d(1, 0, 0), KtGePoint3d(0, 0, 0));
    KtEvent e = EventAt(KtGePoint3d(5, 5, 0));
    EXPECT_EQ(dim->gripMove(nullptr, other, e), 1);
    EXPECT_EQ(dwg.journal.size(), start + 1) << "an unknown grip changes nothing";
}

// ---- Transform -------------------------------------------------------------------------------------

TEST_F(KtDbDimDiaTest, TheRadiusFollowsTheTransformedChord)
{
    struct Case {
        const char* name;
        KtGeMatrix3d m;
        double rotation;
        double radius;   // expected
        double turn;     // expected rotation
    };
    const KtGePoint3d origin(0, 0, 0);
    // At 45 degrees the unit chord becomes (2, 1) / sqrt(2), which is sqrt(2.5) = 1.581 long, so
    // the radius 3 grows to about 4.743. Its direction becomes atan2(1, 2), about 26.6 degrees,
    // which is no longer the 45 degrees it was drawn at.
    const double r45 = std::sqrt(4.0 * 0.5 + 0.5); // the chord (cos, sin) / sqrt2 scaled by (2, 1)
    const Case cases[] = {
        // Not sqrt(2) = sqrt|det|: along y the scale is 1.
        {"x doubled, chord along y", KtGeMatrix3d::scaling(2, 1, 1, origin), kPi / 2, 3.0, kPi / 2},
        {"x doubled, chord along x", KtGeMatrix3d::scaling(2, 1, 1, origin), 0.0, 6.0, 0.0},
        {"x doubled, chord at 45 degrees", KtGeMatrix3d::scaling(2, 1, 1, origin), kPi / 4, 3.0 * r45,
         std::atan2(1.0, 2.0)},
        // Not s^1.5 = 5.196: a uniform scale of 3 in space triples it.
        {"uniform 3 in space", KtGeMatrix3d::scaling(3, 3, 3, origin), 1.0, 9.0, 1.0},
        {"mirrored in y", KtGeMatrix3d::scaling(1, -1, 1, origin), kPi / 3, 3.0, 2 * kPi - kPi / 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtDbDimDia* dim = Make(KtDbDimDia::kDmtRadius, KtGePoint3d(1, 1, 0), 3.0, c.rotation, KtGePoint3d(2, 3, 0));
        // The expected points are worked out before TransformBy changes the dimension. The centre
        // is off the origin on purpose, so the scaling moves it too: doubling x takes (1, 1) to
        // (2, 1) and the text from (2, 3) to (4, 3).
        KtGePoint3d centre = dim->Center(), text = dim->TextPosition();
        centre.transformBy(c.m);
        text.transformBy(c.m);
        EXPECT_EQ(dim->TransformBy(c.m), 1);
        EXPECT_NEAR(dim->Radius(), c.radius, kTol);
        // Both sides are folded, since the mirrored case may come back as -pi / 3 or as 5 pi / 3,
        // which are the same direction.
        EXPECT_NEAR(Turn(double(dim->Rotation())), Turn(c.turn), kTol);
        ExpectPoint(dim->Center(), centre, "centre");
        ExpectPoint(dim->TextPosition(), text, "text");
    }
}

TEST_F(KtDbDimDiaTest, AMoveAndATurnKeepTheRadius)
{
    KtDbDimDia* dim = Make(KtDbDimDia::kDmtDiameter, KtGePoint3d(1, 0, 0), 2.0, 0.0, KtGePoint3d(0, 0, 0));
    KtGeMatrix3d turn;
    // The turn is about the world origin and not about the dimension's centre, so the centre goes
    // from (1, 0) to (0, 1) and the chord point from (3, 0) to (0, 3).
    turn.setToRotation(kPi / 2, AcGeVector3d::kZAxis, AcGePoint3d(0, 0, 0));
    EXPECT_EQ(dim->TransformBy(turn), 1);
    EXPECT_NEAR(dim->Radius(), 2.0, kTol);
    EXPECT_NEAR(double(dim->Rotation()), kPi / 2, kTol);
    ExpectPoint(dim->Center(), KtGePoint3d(0, 1, 0), "centre");
    ExpectPoint(dim->ChordPoint(), KtGePoint3d(0, 3, 0), "chord");
    // A centre mark of no size has no chord; its direction turns all the same.
    KtDbDimDia* point = Make(KtDbDimDia::kDmtCenterMark, KtGePoint3d(1, 0, 0), 0.0, 0.25, KtGePoint3d(1, 0, 0));
    // With radius 0 the chord point and the centre coincide, so the new direction cannot be taken
    // from the difference of the two; the angle still has to grow by the quarter turn.
    EXPECT_EQ(point->TransformBy(turn), 1);
    EXPECT_NEAR(double(point->Rotation()), 0.25 + kPi / 2, kTol);
    EXPECT_EQ(point->Radius(), 0.0);
    // A matrix that flattens everything is refused and changes nothing.
    EXPECT_EQ(dim->TransformBy(KtGeMatrix3d::scaling(0.0, AcGePoint3d(0, 0, 0))), 0);
    EXPECT_NEAR(dim->Radius(), 2.0, kTol);
}

// ---- Stretch -------------------------------------------------------------------------------------------

KtStretch WindowStretch(double x0, double y0, double x1, double y1, std::int32_t mode)
{
    // Each stretch made here moves by 10 along x, so the tests change just the window and the
    // mode.
    KtStretch s;
    s.displacement = AcGeVector3d(10, 0, 0);
    s.regionKind = 1;
    s.box2d = KtGeBox2d(AcGePoint2d(x0, y0), AcGePoint2d(x1, y1));
    s.mode = mode;
    return s;
}

TEST_F(KtDbDimDiaTest, AStretchWindowOverTheTextAloneMovesTheWholeDimension)
{
    KtDbDimDia* dim = Make(KtDbDimDia::kDmtRadius, KtGePoint3d(0, 0, 0), 2.0, 0.5, KtGePoint3d(5, 5, 0));
    KtGeDMD record;
    dim->GetDIMDIA(record);
    // The third point has no role in the layout tests but belongs to the record, so it must travel
    // with the other two. It is reached here through GetDIMDIA and SetDIMDIA.
    record.m_points[2] = KtGePoint3d(-1, -1, 0);
    dim->SetDIMDIA(record);
    KtSet set;
    // The window from 4 to 6 holds the text at (5, 5) and not the centre at the origin. One point
    // inside is enough to move all three, so the dimension keeps its shape, radius and rotation.
    EXPECT_EQ(dim->Stretch2D(WindowStretch(4, 4, 6, 6, KtStretch::kModeInPlace), set), 1);
    ExpectPoint(dim->Center(), KtGePoint3d(10, 0, 0), "centre");
    ExpectPoint(dim->TextPosition(), KtGePoint3d(15, 5, 0), "text");
    dim->GetDIMDIA(record);
    ExpectPoint(record.m_points[2], KtGePoint3d(9, -1, 0), "reserved point");
    EXPECT_DOUBLE_EQ(dim->Radius(), 2.0);
    EXPECT_DOUBLE_EQ(double(dim->Rotation()), 0.5);

    // A window over neither point: nothing.
    EXPECT_EQ(dim->Stretch2D(WindowStretch(100, 100, 101, 101, KtStretch::kModeInPlace), set), 0);
    ExpectPoint(dim->Center(), KtGePoint3d(10, 0, 0), "unchanged");

    // The copy mode leaves the dimension and hands out a moved copy.
    EXPECT_EQ(dim->Stretch2D(WindowStretch(9, -1, 11, 1, KtStretch::kModeCopy), set), 1);
    ExpectPoint(dim->Center(), KtGePoint3d(10, 0, 0), "the original stays");
    // The same set was handed to the in-place calls above. That its first entity is the copy at x
    // = 20 also shows that those calls put nothing into it.
    set.GetReset();
    auto* copy = dynamic_cast<KtDbDimDia*>(set.GetNext());
    ASSERT_NE(copy, nullptr);
    ExpectPoint(copy->Center(), KtGePoint3d(20, 0, 0), "the copy moved");
    EXPECT_EQ(copy->DMT(), KtDbDimDia::kDmtRadius);
    // The test disposes of the copy it was handed; the set is not read after this.
    delete copy;
}

// The 3D stretch finds the points where the view shows them: from the
// front, a text above the centre stands apart from it.
TEST_F(KtDbDimDiaTest, AStretch3DTestsThePointsTheViewShows)
{
    KtView view(nullptr, KtView::k3D, nullptr, nullptr, nullptr);
    // The view looks along y. Centre and text share x and y and differ in z alone, so seen from
    // above they would be one point, while here they stand one over the other.
    view.SetView(KtGePoint3d(0, -100, 5), KtGePoint3d(0, 0, 5));
    view.SetParallel();
    KtDbDimDia* dim = Make(KtDbDimDia::kDmtDiameter, KtGePoint3d(0, 0, 0), 2.0, 0.0, KtGePoint3d(0, 0, 10));
    KtGePoint3d centre, text;
    view.MapXYZ_WCtoNC(dim->Center(), centre);
    view.MapXYZ_WCtoNC(dim->TextPosition(), text);
    // If the view showed both at the same place, the box below would have no height and could not
    // tell them apart.
    ASSERT_GT(std::fabs(text.y - centre.y), 1e-9);
    // A quarter of the distance between the two shown points, so a box round the text ends well
    // before it reaches the centre.
    const double half = std::fabs(text.y - centre.y) / 4;
    KtStretch s;
    s.displacement = AcGeVector3d(0, 0, 4);
    s.regionKind = 1;
    s.mode = KtStretch::kModeInPlace;
    KtSet out;
    // Round the text only: the whole dimension moves.
    s.box3d = KtGeBox3d(text.x - half, text.y - half, -1e9, text.x + half, text.y + half, 1e9);
    ASSERT_EQ(dim->Stretch3D(&view, s, out), 1);
    ExpectPoint(dim->Center(), KtGePoint3d(0, 0, 4), "centre");
    ExpectPoint(dim->TextPosition(), KtGePoint3d(0, 0, 14), "text");
    // Round neither, or no view: nothing.
    s.box3d = KtGeBox3d(1e6, 1e6, -1e9, 1e6 + 1, 1e6 + 1, 1e9);
    EXPECT_EQ(dim->Stretch3D(&view, s, out), 0);
    // The points cannot be mapped without a view, so the call answers 0 even though a region is
    // given.
    EXPECT_EQ(dim->Stretch3D(nullptr, s, out), 0);
    ExpectPoint(dim->Center(), KtGePoint3d(0, 0, 4), "unchanged");
}

// ---- Inquiry ----------------------------------------------------------------------------------------------

class RowsInquiry : public KtDlg_InquireProperties {
public:
    // The rows record the id and, for labels, the text; the values are dropped. A blank row is
    // recorded with id 0, so a blank row in the wrong place would show in the id lists.
    int AddPointRow(int id, const KtGePoint3d&, std::uint32_t, int row) override { return Put(id, "", row); }
    int AddNumberRow(int id, double, std::uint32_t, int row) override { return Put(id, "", row); }
    int AddIntegerRow(int id, std::int32_t, int row) override { return Put(id, "", row); }
    int AddLabelRow(int id, const std::string& text, int row) override { return Put(id, text, row); }
    int AddBlankRow(int row) override { return Put(0, "", row); }
    int AddPropertyRows(KtDbEntity*, int row, std::uint32_t selection) override
    {
        // The property rows leave no id behind, just the selection they were asked with, so the
        // expected id lists cover the dimension's own rows alone.
        propertySelection = selection;
        return row + 1;
    }
    std::vector<int> ids;
    std::vector<std::string> texts;
    std::uint32_t propertySelection = 0;

private:
    int Put(int id, const std::string& text, int row)
    {
        // ids and texts grow together, so one index names the same row in both. The next row
        // number is returned, which lets the caller chain its rows.
        ids.push_back(id);
        texts.push_back(text);
        return row + 1;
    }
};

TEST_F(KtDbDimDiaTest, InquiryRowsByType)
{
    KtDbDimDia* mark = Make(KtDbDimDia::kDmtCenterMark, KtGePoint3d(0, 0, 0), 1.0, 0.0, KtGePoint3d(0, 0, 0));
    RowsInquiry markRows;
    mark->Inquire(&markRows);
    EXPECT_EQ(markRows.ids, (std::vector<int>{8948, 8861, 8856}));
    EXPECT_EQ(markRows.texts[0], "Centerline");
    EXPECT_EQ(markRows.propertySelection, 91u);

    KtDbDimDia* dia = Make(KtDbDimDia::kDmtDiameter, KtGePoint3d(0, 0, 0), 1.0, 0.0, KtGePoint3d(0, 0, 0), 0,
                           "ø <>");
    RowsInquiry rows;
    dia->Inquire(&rows);
    // The first three ids are those of the centre mark; the five that follow come with a dimension
    // that has a label.
    EXPECT_EQ(rows.ids, (std::vector<int>{8948, 8861, 8856, 8945, 8899, 8929, 8916, 8898}));
    EXPECT_EQ(rows.texts[0], "Diameter");
    // The row shows the label pattern as it was entered, with "<>" still in it, and not the
    // measured text.
    EXPECT_EQ(rows.texts[4], "ø <>");

    KtDbDimDia* radius = Make(KtDbDimDia::kDmtRadius, KtGePoint3d(0, 0, 0), 1.0, 0.0, KtGePoint3d(0, 0, 0));
    RowsInquiry radiusRows;
    radius->Inquire(&radiusRows);
    EXPECT_EQ(radiusRows.texts[0], "Radius");
}

// ---- Layouts ----------------------------------------------------------------------------------------------

// The text length along the line as the layouts measure it.
double LineLength(const KtDimBuild& s, double theta, bool aligned)
{
    // With three lines the tolerance column stands beside the main text and adds the wider of its
    // two lines to the width. Its two lines stand one above the other, which makes the block two
    // text heights high.
    const double m = s.lineCount == 3 ? std::max(s.plusWidth, s.minusWidth) : 0.0;
    const double W = m + s.textWidth;
    const double H = s.lineCount == 3 ? 2 * s.textHeight : s.textHeight;
    // Keeps the division H / W below away from a zero width; a text without width takes nothing
    // from the line.
    if (std::fabs(W) < 1e-6)
        return 0.0;
    if (aligned)
        return W;
    // Horizontal text on a slanted line: t is the angle of the box's diagonal. Flatter than that
    // the line leaves the box through its sides, W / cos, steeper through top and bottom, H / sin.
    // For W = 4 and H = 1, t is 0.245, so a line at 0 loses 4 and one at 0.4 loses 1 / sin 0.4 =
    // 2.57.
    const double t = std::atan(H / W);
    const bool steep = (theta > t && theta < kPi - t) || (theta > kPi + t && theta < 2 * kPi - t);
    return std::fabs(steep ? H / std::sin(theta) : W / std::cos(theta));
}

TEST_F(KtDbDimDiaTest, ADiameterWithItsTextInsideBreaksTheLineAroundIt)
{
    // Radius 5 leaves room for the text; the terminator room is 0.125.
    const KtGePoint3d c(0, 0, 0);
    for (const double theta : {0.0, 0.4}) {
        SCOPED_TRACE(theta);
        // 0x1800 marks the text as user-placed, here at the centre, and 0x2 chooses the marker
        // type checked below.
        KtDbDimDia* dim = Make(KtDbDimDia::kDmtDiameter, c, 5.0, theta, c, 0x1800 | 0x2);
        const std::vector<Part> parts = PartsOf(*dim);
        // The build state is shared and describes the latest layout, so it is read after PartsOf
        // has made one. The reference would show the next dimension's values once another layout
        // runs.
        const KtDimBuild& s = KtDimBuildState();
        ASSERT_GT(s.textWidth, 0.0) << "the label was measured";
        EXPECT_FALSE(s.outside);
        const double L = LineLength(s, theta, false);
        ASSERT_EQ(parts.size(), 5u);
        // The mode is a part's role in the layout: here 0x4000 is the line from P2, 0x3000 the
        // line from P1, 0x6000 and 0x7000 the two terminators and 0x8000 the text.
        EXPECT_EQ(parts[0].mode, 0x4000u);
        ExpectPoint(parts[0].a, At(c, -5, theta), "from P2");
        ExpectPoint(parts[0].b, At(c, -L / 2, theta), "to the text");
        EXPECT_EQ(parts[1].mode, 0x3000u);
        ExpectPoint(parts[1].a, At(c, 5, theta), "from P1");
        ExpectPoint(parts[1].b, At(c, L / 2, theta), "to the text");
        EXPECT_EQ(parts[2].kind, "marker");
        EXPECT_EQ(parts[2].mode, 0x6000u);
        // With the text inside, the terminator at P1 is turned against the dimension's direction
        // and the one at P2 along it; outside, the next test expects both the other way round.
        EXPECT_NEAR(Turn(parts[2].rotation), Turn(theta + kPi), kTol);
        EXPECT_EQ(parts[2].markerType, 2);
        EXPECT_DOUBLE_EQ(parts[2].scale, 0.125);
        EXPECT_EQ(parts[3].mode, 0x7000u);
        ExpectPoint(parts[3].a, At(c, -5, theta), "second terminator at P2");
        EXPECT_NEAR(Turn(parts[3].rotation), Turn(theta), kTol);
        EXPECT_EQ(parts[4].kind, "text");
        EXPECT_EQ(parts[4].mode, 0x8000u);
        ExpectPoint(parts[4].a, c, "the text at the centre");
        EXPECT_DOUBLE_EQ(parts[4].rotation, 0.0) << "horizontal text";
    }
}

TEST_F(KtDbDimDiaTest, ADiameterWithItsTextBeyondTheCircleGoesOutsideOnALeader)
{
    const KtGePoint3d c(0, 0, 0);
    const double r = 5.0, room = 0.125, leader = 0.0625;
    // Not user-placed: the text position only says it lies beyond the circle.
    KtDbDimDia* dim = Make(KtDbDimDia::kDmtDiameter, c, r, 0.0, KtGePoint3d(8, 0, 0));
    // The text is 8 from the centre and the radius 5, so it counts as outside. Its place is not
    // taken from there: the anchor is at 5 + 0.125 = 5.125, the shoulder ends at 5.1875 and the
    // text begins after it.
    const std::vector<Part> parts = PartsOf(*dim);
    const KtDimBuild& s = KtDimBuildState();
    EXPECT_TRUE(s.outside);
    const double W = s.textWidth;
    ASSERT_EQ(parts.size(), 6u);
    // Stub beyond P2, leader from P1 to the anchor, shoulder, terminators.
    EXPECT_EQ(parts[0].mode, 0x4000u);
    ExpectPoint(parts[0].a, KtGePoint3d(-r, 0, 0), "stub from P2");
    ExpectPoint(parts[0].b, KtGePoint3d(-r - leader, 0, 0), "stub end");
    EXPECT_EQ(parts[1].mode, 0x3000u);
    ExpectPoint(parts[1].a, KtGePoint3d(r, 0, 0), "leader from P1");
    ExpectPoint(parts[1].b, KtGePoint3d(r + room, 0, 0), "to the anchor");
    EXPECT_EQ(parts[2].mode, 0x5000u);
    ExpectPoint(parts[2].b, KtGePoint3d(r + room + leader, 0, 0), "shoulder to the right");
    EXPECT_EQ(parts[3].mode, 0x6000u);
    EXPECT_NEAR(Turn(parts[3].rotation), 0.0, kTol);
    EXPECT_EQ(parts[4].mode, 0x7000u);
    EXPECT_NEAR(Turn(parts[4].rotation), kPi, kTol);
    EXPECT_EQ(parts[5].kind, "text");
    ExpectPoint(parts[5].a, KtGePoint3d(r + room + leader + W / 2, 0, 0), "text beyond the shoulder");

    // With 0x4000 neither the stub nor the second terminator.
    KtDbDimDia* one = Make(KtDbDimDia::kDmtDiameter, c, r, 0.0, KtGePoint3d(8, 0, 0), 0x4000);
    const std::vector<Part> fewer = PartsOf(*one);
    // Six parts less the stub and the second terminator. The remaining parts keep their modes and
    // order, so a role is to be found by its mode and not by a fixed index.
    ASSERT_EQ(fewer.size(), 4u);
    EXPECT_EQ(fewer[0].mode, 0x3000u);
    EXPECT_EQ(fewer[1].mode, 0x5000u);
    EXPECT_EQ(fewer[2].mode, 0x6000u);
    EXPECT_EQ(Only(fewer, "marker").size(), 1u);
}

TEST_F(KtDbDimDiaTest, ADiameterAtPiKeepsItsAlignedTextTurnedInside)
{
    // The flag 0x80 aligns the text with the line. At pi the inside text of a diameter follows the
    // dimension's direction and is not turned upright, unlike that of the radius pointing down
    // further below.
    KtDbDimDia* dim = Make(KtDbDimDia::kDmtDiameter, KtGePoint3d(0, 0, 0), 5.0, kPi, KtGePoint3d(0, 0, 0), 0x80);
    const std::vector<Part> texts = Only(PartsOf(*dim), "text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_FALSE(KtDimBuildState().outside);
    EXPECT_NEAR(texts[0].rotation, kPi, kTol);
}

TEST_F(KtDbDimDiaTest, ARadiusWithHorizontalTextOutsideHasItsShoulderOnTheRight)
{
    const double r = 0.05, leader = 0.0625;
    // The text position is the centre, so d is 0 and the leader takes the other length: 0.05 +
    // 0.0625 = 0.1125. The shoulder adds another 0.0625 and ends at 0.175.
    KtDbDimDia* dim = Make(KtDbDimDia::kDmtRadius, KtGePoint3d(0, 0, 0), r, 0.0, KtGePoint3d(0, 0, 0));
    const std::vector<Part> parts = PartsOf(*dim);
    const KtDimBuild& s = KtDimBuildState();
    EXPECT_TRUE(s.outside) << "the text needs more than the radius";
    const double W = s.textWidth;
    ASSERT_EQ(parts.size(), 4u);
    // The leader from the centre, max(r + leader, d) long.
    EXPECT_EQ(parts[0].mode, 0x3000u);
    ExpectPoint(parts[0].a, KtGePoint3d(0, 0, 0), "from the centre");
    ExpectPoint(parts[0].b, KtGePoint3d(r + leader, 0, 0), "leader end");
    EXPECT_EQ(parts[1].mode, 0x4000u);
    ExpectPoint(parts[1].b, KtGePoint3d(r + 2 * leader, 0, 0), "shoulder to the right");
    EXPECT_EQ(parts[2].mode, 0x6000u);
    ExpectPoint(parts[2].a, KtGePoint3d(r, 0, 0), "terminator at P");
    // The terminator room (0.125) exceeds the radius: it points outward.
    EXPECT_NEAR(Turn(parts[2].rotation), 0.0, kTol);
    ExpectPoint(parts[3].a, KtGePoint3d(r + 2 * leader + W / 2, 0, 0), "text right of the shoulder");
}

TEST_F(KtDbDimDiaTest, ARadiusWithItsTextInsideStandsBehindTheCentre)
{
    const double leader = 0.0625;
    struct Case {
        double theta;
        double side; // where the shoulder goes: away from the circle point
    };
    // The two directions mirror each other: with the circle point at x = 5 the shoulder ends at x
    // = -0.0625, and with it at x = -5 at x = 0.0625. The shoulder starts at the centre and leaves
    // the line to the circle whole.
    for (const Case c : {Case{0.0, -1.0}, Case{kPi, 1.0}}) {
        SCOPED_TRACE(c.theta);
        KtDbDimDia* dim = Make(KtDbDimDia::kDmtRadius, KtGePoint3d(0, 0, 0), 5.0, c.theta, KtGePoint3d(0, 0, 0),
                               0x1800);
        const std::vector<Part> parts = PartsOf(*dim);
        const KtDimBuild& s = KtDimBuildState();
        EXPECT_FALSE(s.outside);
        const double W = s.textWidth;
        ASSERT_EQ(parts.size(), 4u);
        EXPECT_EQ(parts[0].mode, 0x3000u);
        ExpectPoint(parts[0].a, KtGePoint3d(0, 0, 0), "the line from the centre");
        ExpectPoint(parts[0].b, At(KtGePoint3d(0, 0, 0), 5, c.theta), "to the circle");
        EXPECT_EQ(parts[1].mode, 0x4000u);
        ExpectPoint(parts[1].b, KtGePoint3d(leader * c.side, 0, 0), "the shoulder");
        EXPECT_EQ(parts[2].mode, 0x6000u);
        EXPECT_NEAR(Turn(parts[2].rotation), Turn(c.theta + kPi), kTol) << "pointing at the circle";
        ExpectPoint(parts[3].a, KtGePoint3d((leader + W / 2) * c.side, 0, 0), "the text past the shoulder");
    }
}

TEST_F(KtDbDimDiaTest, ARadiusPointingDownHasItsAlignedTextUpright)
{
    // The line points at 3 pi / 2, where text along it would read downward. The expected angle is
    // half a turn less, pi / 2, which is along the same line.
    KtDbDimDia* dim = Make(KtDbDimDia::kDmtRadius, KtGePoint3d(0, 0, 0), 5.0, 3 * kPi / 2, KtGePoint3d(0, 0, 0), 0x80);
    const std::vector<Part> texts = Only(PartsOf(*dim), "text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0].rotation, kPi / 2, kTol);
}

TEST_F(KtDbDimDiaTest, ARadiusLeaderFromTheCircleKeepsTheTextWhereItWasPut)
{
    // 0x2000: inside text stands at the text position, the line is broken
    // around it.
    const KtGePoint3d t(2.5, 0, 0);
    KtDbDimDia* dim = Make(KtDbDimDia::kDmtRadius, KtGePoint3d(0, 0, 0), 5.0, 0.0, t, 0x2000);
    const std::vector<Part> parts = PartsOf(*dim);
    const KtDimBuild& s = KtDimBuildState();
    EXPECT_FALSE(s.outside);
    // The line is horizontal, so the gap is the full text width, centred on x = 2.5; the two
    // pieces end at 2.5 - L / 2 and 2.5 + L / 2.
    const double L = LineLength(s, 0.0, false);
    const std::vector<Part> texts = Only(parts, "text");
    ASSERT_EQ(texts.size(), 1u);
    ExpectPoint(texts[0].a, t, "the text at its position");
    ASSERT_GE(parts.size(), 3u);
    ExpectPoint(parts[0].b, KtGePoint3d(2.5 - L / 2, 0, 0), "line from the centre to the text");
    EXPECT_EQ(parts[1].mode, 0x4000u);
    ExpectPoint(parts[1].a, KtGePoint3d(5, 0, 0), "line from the circle");
    ExpectPoint(parts[1].b, KtGePoint3d(2.5 + L / 2, 0, 0), "to the text");
    // Inside, with the room below the radius: the terminator points inward.
    EXPECT_NEAR(Turn(parts[2].rotation), kPi, kTol);
}

TEST_F(KtDbDimDiaTest, ARadiusLeaderFromTheCircleRunsOutToATextBeyondIt)
{
    const double r = 5.0, leader = 0.0625;
    // The text is 8 from the centre, 3 beyond the circle. The leader covers just that stretch,
    // from x = 5 to x = 8, and the shoulder continues to 8.0625.
    KtDbDimDia* dim = Make(KtDbDimDia::kDmtRadius, KtGePoint3d(0, 0, 0), r, 0.0, KtGePoint3d(8, 0, 0), 0x2000);
    const std::vector<Part> parts = PartsOf(*dim);
    const KtDimBuild& s = KtDimBuildState();
    EXPECT_TRUE(s.outside) << "the text position lies beyond the circle";
    const double W = s.textWidth;
    ASSERT_EQ(parts.size(), 4u);
    // From the circle point, d - r = 3 long; the shoulder to the right.
    EXPECT_EQ(parts[0].mode, 0x3000u);
    ExpectPoint(parts[0].a, KtGePoint3d(r, 0, 0), "from the circle");
    ExpectPoint(parts[0].b, KtGePoint3d(8, 0, 0), "to the text's distance");
    EXPECT_EQ(parts[1].mode, 0x4000u);
    ExpectPoint(parts[1].b, KtGePoint3d(8 + leader, 0, 0), "shoulder");
    EXPECT_EQ(parts[2].mode, 0x6000u);
    EXPECT_NEAR(Turn(parts[2].rotation), 0.0, kTol) << "outside from the circle: pointing along the leader";
    ExpectPoint(parts[3].a, KtGePoint3d(8 + leader + W / 2, 0, 0), "text");
    // Without the flag the same leader starts at the centre.
    KtDbDimDia* plain = Make(KtDbDimDia::kDmtRadius, KtGePoint3d(0, 0, 0), r, 0.0, KtGePoint3d(8, 0, 0));
    // The same geometry without 0x2000: the leader length is max(5 + 0.0625, 8) = 8 from the
    // centre, so it ends at the same point and differs in its start alone.
    const std::vector<Part> plainParts = PartsOf(*plain);
    ASSERT_FALSE(plainParts.empty());
    ExpectPoint(plainParts[0].a, KtGePoint3d(0, 0, 0), "from the centre");
    ExpectPoint(plainParts[0].b, KtGePoint3d(8, 0, 0), "max(r + leader, d)");
}

TEST_F(KtDbDimDiaTest, LabelsOfTheUsDrawing)
{
    // 72 in radius and its diameter, in feet and inches at 1/4", with units.
    KtDbDimDia* radius =
        Make(KtDbDimDia::kDmtRadius, KtGePoint3d(360, 240, 0), 72.0, 0.0, KtGePoint3d(360, 240, 0), 0x100, "R <>");
    const std::vector<Part> r = Only(PartsOf(*radius), "text");
    ASSERT_EQ(r.size(), 1u);
    // 72 inches are 6 feet and nothing over; the zero inches are still written and no fraction
    // follows.
    EXPECT_EQ(r[0].text, "R 6' 0\"");
    KtDbDimDia* diameter = Make(KtDbDimDia::kDmtDiameter, KtGePoint3d(360, 240, 0), 72.0, 0.0,
                                KtGePoint3d(360, 240, 0), 0x100 | 0x1800, "ø <>");
    const std::vector<Part> d = Only(PartsOf(*diameter), "text");
    ASSERT_EQ(d.size(), 1u);
    // The diameter measures twice the stored radius: 144 inches, 12 feet.
    EXPECT_EQ(d[0].text, "ø 12' 0\"");
}

TEST_F(KtDbDimDiaTest, AStackedToleranceStandsBesideTheMainLine)
{
    KtDbDimDia* dim = Make(KtDbDimDia::kDmtDiameter, KtGePoint3d(0, 0, 0), 50.0, 0.0, KtGePoint3d(0, 0, 0),
                           0x1800 | 0x200 | 0x400);
    // The tolerances are not among Make's arguments, so they go in through a changed copy of the
    // format. The radius of 50 leaves the wide text block room to stay inside.
    KtGeDMF format = dim->DMF();
    format.m_tolerancePlus = 0.1;
    format.m_toleranceMinus = 0.2;
    dim->SetDMF(format);
    const std::vector<Part> texts = Only(PartsOf(*dim), "text");
    const KtDimBuild& s = KtDimBuildState();
    ASSERT_EQ(s.lineCount, 3);
    ASSERT_EQ(texts.size(), 3u);
    const double m = std::max(s.plusWidth, s.minusWidth), w = s.textWidth, h = s.textHeight;
    // The main text and the tolerance column together are centred on the text position. With w = 2
    // and m = 1 the block runs from -1.5 to 1.5: the main line is centred at -0.5, which is -m /
    // 2, and the column at 1, which is w / 2.
    ExpectPoint(texts[0].a, KtGePoint3d(-m / 2, 0, 0), "main line");
    ExpectPoint(texts[1].a, KtGePoint3d(w / 2, h / 2, 0), "plus line");
    ExpectPoint(texts[2].a, KtGePoint3d(w / 2, -h / 2, 0), "minus line");
    KtDbList* list = dim->GetEntList(1);
    int zeroModeTexts = 0;
    for (KtDbEntity* e : *list)
        if (dynamic_cast<KtDbText*>(e) && e->Mode() == 0)
            ++zeroModeTexts;
    EXPECT_EQ(zeroModeTexts, 2) << "the tolerance lines carry no role";
}

// ---- Record -------------------------------------------------------------------------------------------------

double DoubleAt(const Bytes& b, std::size_t at)
{
    double v = 0.0;
    // Copied bytewise because a double in the record may start at an offset that is not aligned
    // for it. The caller must leave eight bytes from at to the end.
    std::memcpy(&v, &b[at], sizeof v);
    return v;
}

TEST_F(KtDbDimDiaTest, TheRecordRoundTripsInBothForms)
{
    struct Case {
        const char* name;
        KtGePoint3d centre, text, reserved;
        bool is3D;
    };
    const Case cases[] = {
        {"flat", {1, 2, 0}, {3, 4, 0}, {5, 6, 0}, false},
        {"raised centre", {1, 2, 7}, {3, 4, 0}, {5, 6, 0}, true},
        {"raised reserved point", {1, 2, 0}, {3, 4, 0}, {5, 6, -2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtDbDimDia* dim = Make(KtDbDimDia::kDmtDiameter, c.centre, 2.5, 0.75, c.text, 0x1800, "ø <>");
        KtGeDMD record;
        dim->GetDIMDIA(record);
        record.m_points[2] = c.reserved;
        dim->SetDIMDIA(record);
        // One z other than 0 is enough for the 3D form, and the reserved point counts too: in the
        // last case its -2 is the sole height.
        EXPECT_EQ(dim->Is3D(), c.is3D);
        const Bytes bytes = Write(*dim);
        // The body ends with the three points (two or three doubles each),
        // the radius and the rotation.
        const std::size_t n = c.is3D ? 3 : 2;
        // The flat form ends with (3 * 2 + 2) * 8 = 64 bytes, the 3D form with (3 * 3 + 2) * 8 =
        // 88. Counting from the end keeps the test independent of the length of what comes before,
        // such as the label.
        const std::size_t tail = (3 * n + 2) * sizeof(double);
        ASSERT_GT(bytes.size(), tail);
        const std::size_t at = bytes.size() - tail;
        const KtGePoint3d points[3] = {c.centre, c.text, c.reserved};
        for (std::size_t i = 0; i < 3; ++i) {
            // Compared exactly: the record holds the doubles themselves, so nothing may be rounded
            // on the way.
            EXPECT_EQ(DoubleAt(bytes, at + (i * n) * 8), points[i].x) << i;
            EXPECT_EQ(DoubleAt(bytes, at + (i * n + 1) * 8), points[i].y) << i;
            if (c.is3D) {
                EXPECT_EQ(DoubleAt(bytes, at + (i * n + 2) * 8), points[i].z) << i;
            }
        }
        EXPECT_EQ(DoubleAt(bytes, bytes.size() - 16), 2.5);
        EXPECT_EQ(DoubleAt(bytes, bytes.size() - 8), 0.75);

        auto back = ReadAs<KtDbDimDia, true>(bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Center(), c.centre);
        EXPECT_EQ(back->TextPosition(), c.text);
        KtGeDMD backRecord;
        back->GetDIMDIA(backRecord);
        EXPECT_EQ(backRecord.m_points[2], c.reserved);
        EXPECT_EQ(back->Radius(), 2.5);
        EXPECT_EQ(double(back->Rotation()), 0.75);
        EXPECT_EQ(back->DMT(), KtDbDimDia::kDmtDiameter);
        EXPECT_EQ(back->DimensionText(), "ø <>");
        // Written again, the same bytes.
        auto* again = Add(back.release());
        // Both dimensions get the same UID, so that a difference between the two records cannot
        // come from there.
        again->SetUID(dim->GetUID());
        EXPECT_EQ(Write(*again), bytes);
    }
}

TEST_F(KtDbDimDiaTest, BadRecordsAreRefusedOrLeftOut)
{
    KtDbDimDia* dim = Make(KtDbDimDia::kDmtRadius, KtGePoint3d(1, 2, 0), 2.5, 0.75, KtGePoint3d(3, 4, 0));
    const Bytes good = Write(*dim);
    const std::size_t radiusAt = good.size() - 16;
    // All heights are 0, so this is the flat form and its tail is 64 bytes long. The offset is
    // that of the centre's x, the first double of the tail.
    const std::size_t centreAt = good.size() - (3 * 2 + 2) * 8;
    // Each call changes one double in a fresh copy of the good record, so every case has exactly
    // one thing wrong with it.
    auto patched = [&](std::size_t at, double v) {
        Bytes b = good;
        std::memcpy(&b[at], &v, sizeof v);
        return b;
    };
    // Not a number: the record is damaged and passed over to its end.
    for (const Bytes& b : {patched(radiusAt, std::nan("")), patched(centreAt, std::nan(""))}) {
        PfMemFile file(b);
        KtLoad load(&reader, &file);
        load.SetVersion(415);
        EXPECT_EQ(KtDbEntity::ReadEntity(load), nullptr);
        // The refused record is consumed all the same. A reader that stopped at the bad number
        // would take the rest of the body for the start of the next record.
        EXPECT_EQ(load.BytesLeft(), 0u);
    }
    // Numbers no drawing holds: read, but not usable.
    for (const Bytes& b : {patched(radiusAt, -1.0), patched(centreAt, 1e300)}) {
        auto back = ReadAs<KtDbDimDia, true>(b);
        ASSERT_TRUE(back);
        // These values are finite numbers, so reading succeeds and the entity exists; whoever
        // loads it has to ask IsGeometryValid before using it.
        EXPECT_FALSE(back->IsGeometryValid());
    }
    // The unpatched record is the control: it shows that the refusals above come from the patched
    // doubles.
    auto fine = ReadAs<KtDbDimDia, true>(good);
    ASSERT_TRUE(fine);
    EXPECT_TRUE(fine->IsGeometryValid());
}

TEST_F(KtDbDimDiaTest, ATruncatedBodyIsSkippedWithTheReadersWarning)
{
    KtDbDimDia* dim = Make(KtDbDimDia::kDmtRadius, KtGePoint3d(1, 2, 0), 2.5, 0.75, KtGePoint3d(3, 4, 0));
    Bytes cut = Write(*dim);
    // The body loses its rotation; the frame's length says so.
    cut.resize(cut.size() - 8);
    // The record's length is a 32-bit number at byte 4. It is lowered by the same 8 bytes, so the
    // frame still ends where the next record begins; with the old length the reader would take the
    // first 8 bytes of the line's record for the rest of this one.
    std::uint32_t length = 0;
    std::memcpy(&length, &cut[4], sizeof length);
    length -= 8;
    std::memcpy(&cut[4], &length, sizeof length);
    auto* line = Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)));
    const Bytes after = Write(*line);
    // A list of two records: the cut dimension, then the line.
    Bytes list = {2, 0, 0, 0};
    list.insert(list.end(), cut.begin(), cut.end());
    list.insert(list.end(), after.begin(), after.end());
    PfMemFile file(list);
    KtLoad load(&reader, &file);
    load.SetVersion(415);
    KtDbList back(&reader, KtDbList::kKindScratch);
    EXPECT_FALSE(back.Load_CAD3D(load)) << "the skip is reported";
    ASSERT_EQ(back.GetCount(), 1u);
    EXPECT_NE(dynamic_cast<KtDbLine*>(*back.begin()), nullptr) << "the record after it is read";
    // One report with the value 1: the cut dimension alone was skipped.
    EXPECT_EQ(reader.skipReports, std::vector<std::uint32_t>{1});
    EXPECT_EQ(load.BytesLeft(), 0u);
}

} // namespace
