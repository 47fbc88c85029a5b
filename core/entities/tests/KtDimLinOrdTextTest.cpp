// Where the linear and ordinate dimensions put their labels: centred in a
// gap of the line, above an aligned line, with a stacked tolerance column,
// and at a leader's end; checked against the text sizes the layout measured
// and with the label text as the drawing's units give it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/entities/KtDbDimLin.h"
#include "core/entities/KtDbDimOrd.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtDimBuild.h"
#include "core/entities/KtDimServices.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/text/tests/KtFakeTextServices.h"
#include "core/util/KtDwgUnits.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/records/KtGeDimension.h"
#include "tests/support/entities/KtFakeDrawing.h"

namespace {

// Builds linear and ordinate dimensions in a fake drawing, with fake text services and fixed
// units, and checks where their texts and lines land. A helper fills the record, sets it and adds
// the dimension to the drawing; the test then takes the entity list and compares it with
// KtDimBuildState(). That state is shared by all dimensions, so it is read after the list of the
// dimension under test has been taken. Expected positions are worked out from the measured widths
// and heights, so they do not depend on the fake font's metrics.
constexpr double kQuarter = KtGeAngle::kDirectionHalfPi;

KtGePoint3d P(double x, double y, double z = 0) { return KtGePoint3d(x, y, z); }

// Inches with two decimals, as the drawing's units.
class InchServices : public KtDimServices {
public:
    // Installs itself and keeps the services that were there, which the destructor puts back, so
    // the units do not leak into other tests. The units member is declared before m_before and is
    // therefore constructed before the services are installed.
    InchServices() : m_before(KtSetDimServices(this))
    {
        units.linearType = 0;
        units.linearDecPrec = 2;
    }
    ~InchServices() override { KtSetDimServices(m_before); }
    // Gives the same units for every drawing. It returns the address of the member, so a test can
    // change services.units before it builds its dimension.
    const KtDwgUnits* Units(KtDbDrawing*) override { return &units; }
    KtDwgUnitValues units;

private:
    KtDimServices* m_before;
};

// One entity of a laid-out dimension with its Mode() value, which tells labels, leaders and pieces
// of line apart.
struct Part {
    std::uint32_t role;
    KtDbEntity* entity;
};

class DimensionText : public ::testing::Test {
protected:
    // The common format: the label is just the value field, and a tolerance factor of 1 makes
    // tolerance texts as high as the value.
    KtGeDMF Format(std::uint32_t flags) const
    {
        KtGeDMF f;
        f.m_label = "<>";
        f.m_flags = flags;
        f.m_font.SetHeight(0.5);
        f.m_leaderLength = 0.5;
        f.m_toleranceHeight = 1.0;
        return f;
    }
    // Keeps the order of the entity list, because the tests address the parts by index.
    std::vector<Part> PartsOf(KtDbDimension& dim)
    {
        std::vector<Part> parts;
        for (KtDbEntity* e : *dim.GetEntList(1))
            parts.push_back({e->Mode(), e});
        return parts;
    }
    static KtDbText& TextOf(const Part& p)
    {
        auto* t = dynamic_cast<KtDbText*>(p.entity);
        EXPECT_NE(t, nullptr);
        return *t;
    }
    static KtDbLine& LineOf(const Part& p)
    {
        auto* l = dynamic_cast<KtDbLine*>(p.entity);
        EXPECT_NE(l, nullptr);
        return *l;
    }
    // A dimension over 20 units whose line lies at y = 5, with the label point at its middle. The
    // two tolerances are always set but appear in the label only when the flags ask for them.
    KtDbDimLin* Linear(std::uint32_t flags)
    {
        auto* dim = new KtDbDimLin;
        KtGeDML r;
        r.m_points[0] = P(0, 0), r.m_points[1] = P(20, 0), r.m_points[2] = P(10, 5), r.m_points[3] = P(10, 5);
        r.m_format = Format(flags);
        r.m_format.m_tolerancePlus = 0.1;
        r.m_format.m_toleranceMinus = 0.25;
        dim->SetDIMLIN(r);
        dim->SetDMT(1);
        dim->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
        return dim;
    }

    InchServices services;
    KtFakeTextServices text;
    KtFakeDrawing dwg;
};

TEST_F(DimensionText, AHorizontalLabelBreaksTheLineAtItsMiddle)
{
    KtDbDimLin* dim = Linear(0);
    const auto parts = PartsOf(*dim);
    const KtDimBuild& b = KtDimBuildState();
    ASSERT_EQ(parts.size(), 7u);
    EXPECT_STREQ(b.lines[0], "20.00") << "without the unit label";
    const double w = b.textWidth;
    ASSERT_GT(w, 0.0);
    EXPECT_EQ(parts[0].role, 0x8000u);
    EXPECT_EQ(TextOf(parts[0]).textString(), "20.00");
    EXPECT_EQ(TextOf(parts[0]).position(), P(10, 5));
    EXPECT_EQ(double(TextOf(parts[0]).rotation()), 0.0);
    EXPECT_EQ(TextOf(parts[0]).alignment(), 4);
    ASSERT_EQ(TextOf(parts[0]).fragments().GetSize(), 1);
    EXPECT_DOUBLE_EQ(TextOf(parts[0]).fragments()[0].Height(), 0.5) << "drawn at the font height";
    // The layout measured the label at 1.5 font heights: the gap leaves room
    // round it.
    KtGePoint3d box[4];
    TextOf(parts[0]).GetBoundingBox(box, &dwg);
    // The entity is drawn at height 0.5 but was measured at 0.75, so its box is narrower than the
    // measured width by the factor 1.5.
    EXPECT_NEAR(box[0].DistanceTo(box[1]), w / 1.5, 1e-9);
    EXPECT_EQ(b.textGap, w);
    EXPECT_EQ(parts[3].role, 0x3000u);
    // Both pieces end at the label. With a measured width of 3 the first ends at 8.5 and the
    // second at 11.5, which leaves a gap of 3 around x = 10.
    EXPECT_NEAR(LineOf(parts[3]).endPoint().x, (20 - w) / 2, 1e-9);
    EXPECT_EQ(parts[4].role, 0x4000u);
    EXPECT_NEAR(LineOf(parts[4]).endPoint().x, 20 - (20 - w) / 2, 1e-9);
}

TEST_F(DimensionText, AnAlignedLabelAboveLeavesTheLineWhole)
{
    KtDbDimLin* dim = Linear(KtGeDMF::kAlignmentOn | KtGeDMF::kAlignment1 | KtGeDMF::kShowUnits);
    const auto parts = PartsOf(*dim);
    const KtDimBuild& b = KtDimBuildState();
    ASSERT_EQ(parts.size(), 6u) << "one text, one piece of line";
    EXPECT_STREQ(b.lines[0], "20.00\"");
    const KtGePoint3d at = TextOf(parts[0]).position();
    EXPECT_NEAR(at.x, 10, 1e-9);
    // The label is raised by three quarters of the measured height: for a height of 0.8 it stands
    // at y = 5.6.
    EXPECT_NEAR(at.y, 5 + 0.75 * b.textHeight, 1e-9);
    EXPECT_EQ(parts[3].role, 0x3000u);
    EXPECT_EQ(LineOf(parts[3]).startPoint(), P(0, 5));
    EXPECT_EQ(LineOf(parts[3]).endPoint(), P(20, 5));
}

TEST_F(DimensionText, AStackedToleranceStandsBesideTheValue)
{
    KtDbDimLin* dim = Linear(KtGeDMF::kToleranceMethod2 | 0x400);
    const auto parts = PartsOf(*dim);
    const KtDimBuild& b = KtDimBuildState();
    ASSERT_EQ(b.lineCount, 3);
    // The seven parts of a plain broken line and two more texts, which move the pieces of line
    // from index 3 and 4 to 5 and 6.
    ASSERT_EQ(parts.size(), 9u);
    const double w = b.textWidth, h = b.textHeight;
    // The wider of the two tolerance texts sets the column's width, and both are centred on the
    // same x.
    const double column = std::max(b.plusWidth, b.minusWidth);
    ASSERT_GT(column, 0.0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(parts[i].role, 0x8000u) << i;
    EXPECT_EQ(TextOf(parts[1]).textString(), std::string(b.lines[1]));
    EXPECT_DOUBLE_EQ(TextOf(parts[1]).fragments()[0].Height(), 0.5) << "the tolerance factor 1";
    EXPECT_EQ(b.lines[1][0], '+');
    EXPECT_EQ(b.lines[2][0], '-');
    const KtGePoint3d main = TextOf(parts[0]).position();
    const KtGePoint3d plus = TextOf(parts[1]).position();
    const KtGePoint3d minus = TextOf(parts[2]).position();
    // Value and column are centred on the line as one block. With w = 3 and a column of 1 the
    // block runs from 8 to 12: the value is centred at 9.5, the column at 11.5, and the first
    // piece of line ends at 8.
    EXPECT_NEAR(main.x, 10 - column / 2, 1e-9);
    EXPECT_NEAR(plus.x, 10 + w / 2, 1e-9);
    EXPECT_NEAR(plus.y, 5 + h / 2, 1e-9);
    EXPECT_NEAR(minus.x, plus.x, 1e-9);
    EXPECT_NEAR(minus.y, 5 - h / 2, 1e-9);
    // The line's gap is the whole block.
    EXPECT_NEAR(b.textGap, w + column, 1e-9);
    EXPECT_NEAR(LineOf(parts[5]).endPoint().x, (20 - w - column) / 2, 1e-9);
}

// A label placed by hand over one end: the line runs from the label's edge
// to the other end, never under the label.
TEST_F(DimensionText, AHandPlacedLabelOverAnEndLeavesTheRestOfTheLine)
{
    for (const double x : {0.0, 20.0}) {
        KtDbDimLin* dim = Linear(0);
        dim->SetTextPosition(P(x, 5));
        // The new label position takes effect in the parts only once the dimension is laid out
        // again.
        dim->Regen();
        const auto parts = PartsOf(*dim);
        const double w = KtDimBuildState().textWidth;
        ASSERT_GT(w, 0.0);
        ASSERT_EQ(parts.size(), 6u) << "one piece of line at " << x;
        EXPECT_EQ(parts[3].role, 0x3000u);
        const KtDbLine& line = LineOf(parts[3]);
        // The piece may run in either direction, so its ends are sorted first. With a width of 3,
        // a label at 0 leaves 1.5 to 20 and a label at 20 leaves 0 to 18.5.
        const double lo = std::min(line.startPoint().x, line.endPoint().x);
        const double hi = std::max(line.startPoint().x, line.endPoint().x);
        EXPECT_NEAR(lo, x == 0.0 ? w / 2 : 0.0, 1e-9) << x;
        EXPECT_NEAR(hi, x == 0.0 ? 20.0 : 20.0 - w / 2, 1e-9) << x;
    }
}

// The plan's first dimension: 60' across the bottom of a rectangle, picked
// right to left, then stretched 10' to the right.
TEST_F(DimensionText, ThePlansHorizontalDimensionAndItsStretch)
{
    services.units.linearType = 8; // feet and inches, fractions
    services.units.linearFracPrec = 3; // 1/4"
    auto* dim = new KtDbDimLin;
    KtGeDML r;
    // Points 2 and 3 lie at the right end, yet the label is expected at x = 360: a label that was
    // not placed by hand is centred on the line.
    r.m_points[0] = P(720, 0), r.m_points[1] = P(0, 0), r.m_points[2] = P(720, -192), r.m_points[3] = P(720, -192);
    r.m_format = Format(KtGeDMF::kShowUnits);
    r.m_format.m_breakLength = 24;
    r.m_format.m_overrun = 48;
    r.m_format.m_leaderLength = 24;
    r.m_format.m_font.SetHeight(12);
    dim->SetDIMLIN(r);
    dim->SetDMT(1);
    dim->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
    auto parts = PartsOf(*dim);
    ASSERT_EQ(parts.size(), 7u);
    EXPECT_EQ(TextOf(parts[0]).textString(), "60' 0\"");
    EXPECT_EQ(TextOf(parts[0]).position(), P(360, -192));
    // The line starts the break length of 24 below the measured point, at -24, and runs the
    // overrun of 48 past the dimension line, to -192 - 48 = -240.
    EXPECT_EQ(LineOf(parts[1]).startPoint(), P(720, -24));
    EXPECT_EQ(LineOf(parts[1]).endPoint(), P(720, -240));
    EXPECT_EQ(LineOf(parts[2]).startPoint(), P(0, -24));
    EXPECT_EQ(LineOf(parts[2]).endPoint(), P(0, -240));
    for (int i : {3, 4}) {
        EXPECT_NEAR(LineOf(parts[i]).startPoint().y, -192, 1e-9) << i;
        EXPECT_NEAR(LineOf(parts[i]).endPoint().y, -192, 1e-9) << i;
    }
    EXPECT_EQ(parts[5].entity->Mode(), 0x6000u);

    KtStretch s;
    s.displacement = AcGeVector3d(120, 0, 0);
    // The box holds the points at x = 720 but not the one at the origin. Only the right end moves,
    // to 840, which gives 70 feet and a label centred at 420.
    s.box2d = KtGeBox2d(700, -300, 740, 10);
    KtSet out;
    ASSERT_EQ(dim->Stretch2D(s, out), 1);
    parts = PartsOf(*dim);
    ASSERT_EQ(parts.size(), 7u);
    EXPECT_EQ(TextOf(parts[0]).textString(), "70' 0\"");
    EXPECT_EQ(TextOf(parts[0]).position(), P(420, -192));
}

class OrdinateText : public DimensionText {
protected:
    // Builds an ordinate dimension from the measured point f to the leader's end l. Point 0 keeps
    // its default, and the expected labels are the coordinates of f itself.
    KtDbDimOrd* Ordinate(std::uint32_t flags, KtGePoint3d f, KtGePoint3d l)
    {
        auto* dim = new KtDbDimOrd;
        KtGeDMO r;
        r.m_points[1] = f, r.m_points[2] = l, r.m_points[3] = l;
        r.m_format = Format(flags);
        r.m_format.m_breakLength = 0.25;
        dim->SetDIMORD(r);
        dim->SetDMT(8);
        dim->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
        return dim;
    }
};

TEST_F(OrdinateText, AHorizontalLabelEndsAtAnUpwardLeader)
{
    KtDbDimOrd* dim = Ordinate(0, P(3, 2), P(3, 6));
    const auto parts = PartsOf(*dim);
    const KtDimBuild& b = KtDimBuildState();
    // Just the leader and the label, and here the label comes last, while in a linear dimension it
    // is part 0.
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_STREQ(b.lines[0], "3.00");
    EXPECT_EQ(parts[0].role, 0x3000u) << "the leader first";
    EXPECT_EQ(parts[1].role, 0x8000u);
    const KtGePoint3d at = TextOf(parts[1]).position();
    // The position is the middle of the text: a label 2 wide is centred at x = 2 and covers 1 to
    // 3.
    EXPECT_NEAR(at.x, 3 - b.textWidth / 2, 1e-9) << "its right end at the leader";
    EXPECT_NEAR(at.y, 6, 1e-9);
    EXPECT_EQ(double(TextOf(parts[1]).rotation()), 0.0);
}

TEST_F(OrdinateText, AnAlignedLabelAboveRunsAlongTheLeader)
{
    KtDbDimOrd* dim = Ordinate(KtGeDMF::kAlignmentOn | KtGeDMF::kAlignment1, P(3, 2), P(3, 6));
    const auto parts = PartsOf(*dim);
    const KtDimBuild& b = KtDimBuildState();
    ASSERT_EQ(parts.size(), 2u);
    const KtGePoint3d at = TextOf(parts[1]).position();
    EXPECT_EQ(double(TextOf(parts[1]).rotation()), kQuarter);
    // Turned by a quarter, "above" the leader means to its left, so the offset of 0.75 heights is
    // taken from x.
    EXPECT_NEAR(at.x, 3 - 0.75 * b.textHeight, 1e-9);
    // The text begins at the leader's picked end: with a width of 2 it is centred at y = 7, and
    // the leader is lengthened to 8.
    EXPECT_NEAR(at.y, 6 + b.textWidth / 2, 1e-9);
    EXPECT_NEAR(LineOf(parts[0]).endPoint().y, 6 + b.textWidth, 1e-9) << "the leader runs under the text";
}

TEST_F(OrdinateText, ANegativeDistanceKeepsItsSign)
{
    // A leftward leader below the origin: the Y distance, negative.
    KtDbDimOrd* dim = Ordinate(0, P(-4, -3), P(-9, -2));
    // Called for the layout alone; the result is read from the build state. The leader runs 5 to
    // the left and 1 up, so Y is labelled; X would have given "-4.00".
    dim->GetEntList(1);
    EXPECT_STREQ(KtDimBuildState().lines[0], "-3.00");
}

} // namespace
