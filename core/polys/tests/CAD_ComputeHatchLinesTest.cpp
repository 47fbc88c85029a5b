// Hatches turned into line segments: where the lines lie (where the fill
// draws them), their ends on straight and curved boundaries, holes, the
// index rule, dashed families and a family with a single line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtProperty.h"
#include "core/entities/KtSet.h"
#include "core/polys/CAD_ComputeHatchLines.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/tests/KtPolysDwgFixture.h"
#include "core/render/KtDC.h"
#include "core/tables/KtVar.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoly.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Seg {
    double x1, y1, x2, y2;
    double Length() const { return std::hypot(x2 - x1, y2 - y1); }
};

std::vector<Seg>* g_out = nullptr;

int Collect(KtDwg*, AcGeLineSeg3d* segment, KtProperty*)
{
    g_out->push_back({segment->startPoint().x, segment->startPoint().y, segment->endPoint().x,
        segment->endPoint().y});
    return 1;
}

// A closed poly through points; with loop headers at the given indexes;
// bulges per start vertex when given.
std::unique_ptr<KtDbPoly> Poly(std::vector<KtGePoint3d> points, std::vector<int> headers = {},
    std::vector<double> bulges = {}, bool closed = true)
{
    auto poly = std::make_unique<KtDbPoly>();
    std::vector<KtGeVertex> vertices(points.size());
    for (int h : headers)
        vertices[size_t(h)].flags = KtGeVertex::kLoopHeader;
    for (size_t i = 0; i < bulges.size(); ++i)
        vertices[i].bulge = bulges[i];
    const bool withVertices = !headers.empty() || !bulges.empty();
    KtGePoly header;
    header.m_flags = (closed ? KtDbPoly::kClosed : 0u) | (withVertices ? KtGePoly::kHasVertexData : 0u);
    header.m_count = static_cast<std::uint32_t>(points.size());
    header.m_points = points.data();
    header.m_vertices = withVertices ? vertices.data() : nullptr;
    EXPECT_EQ(poly->SetPOLY(header), KT_STATUS_OK);
    return poly;
}

class ComputeHatchLinesTest : public KtPolysDwgTest {
protected:
    void SetUp() override
    {
        KtPolysDwgTest::SetUp();
        // The drawing's settings apply on top of the property's: keep them
        // plain so that the cases read in the property's terms.
        KtVar& var = m_dwg->Variables();
        var.HatchSpacing = 0.25;
        var.HatchScale = 1;
        var.HatchAngle = KtGeAngle(0.0);
        var.GridSnap = KtGePoint2d(0.25, 0.25);
        g_out = &out;
    }
    void TearDown() override
    {
        g_out = nullptr;
        KtPolysDwgTest::TearDown();
    }
    // Hatch index over boundary at the property's scale and angle (degrees).
    std::vector<Seg> Lines(KtDbEntity& boundary, int index, double scale, double degrees)
    {
        out.clear();
        KtProperty property;
        property.SetHatchScale(scale);
        property.SetHatchAngle(KtGeAngle(degrees * kPi / 180));
        CAD_ComputeHatchLines(m_dwg.get(), &boundary, &property, index, 0, &Collect);
        return out;
    }
    static double Total(const std::vector<Seg>& segs)
    {
        double t = 0;
        for (const Seg& s : segs)
            t += s.Length();
        return t;
    }

    std::vector<Seg> out;
};

TEST_F(ComputeHatchLinesTest, LinesLieThroughTheAnchorAsTheFillLaysThem)
{
    // Hatch 1 turned by -45 degrees runs along x; spacing 0.25 x 4 = 1 and
    // the anchor (0.125, 0.125): lines at y = 0.125 + k across 0..8.
    auto square = Poly({{0, 0, 0}, {8, 0, 0}, {8, 8, 0}, {0, 8, 0}});
    const std::vector<Seg> segs = Lines(*square, 1, 4, -45);
    ASSERT_EQ(segs.size(), 8u);
    for (size_t k = 0; k < segs.size(); ++k) {
        EXPECT_NEAR(segs[k].y1, 0.125 + double(k), 1e-9) << k;
        EXPECT_NEAR(segs[k].y2, segs[k].y1, 1e-9) << k;
        EXPECT_NEAR(std::min(segs[k].x1, segs[k].x2), 0, 1e-9) << k;
        EXPECT_NEAR(std::max(segs[k].x1, segs[k].x2), 8, 1e-9) << k;
    }
}

TEST_F(ComputeHatchLinesTest, DiagonalLinesHaveTheClosedFormLength)
{
    // At 45 degrees, 1 apart across through (0.125, 0.125): y - x = k sqrt 2
    // for |k| <= 5, each chord sqrt 2 (8 - sqrt 2 |k|) long.
    auto square = Poly({{0, 0, 0}, {8, 0, 0}, {8, 8, 0}, {0, 8, 0}});
    const std::vector<Seg> segs = Lines(*square, 1, 4, 0);
    EXPECT_EQ(segs.size(), 11u);
    EXPECT_NEAR(Total(segs), std::sqrt(2.0) * 88 - 60, 1e-9);
    for (const Seg& s : segs) {
        const double k = (s.y1 - s.x1) / std::sqrt(2.0);
        EXPECT_NEAR(k, std::round(k), 1e-9);
        EXPECT_NEAR(s.y2 - s.x2, s.y1 - s.x1, 1e-9);
    }
}

TEST_F(ComputeHatchLinesTest, ConversionLiesOverWhatTheFillDraws)
{
    // The same square, hatch and settings drawn by the fill through a
    // recording renderer: every converted segment is a drawn one.
    KtFakeDCApp app;
    KtPlanFixture plan(400, 400, KtGeBox2d(-2, -2, 18, 18));
    plan.drawing.hatchSpacing = 0.25;
    plan.drawing.gridSnap = KtGePoint2d(0.25, 0.25);
    const int32_t pen = plan.drawing.AddPen(1, 1);
    ASSERT_TRUE(plan.Attach());
    KtRecordingRenderer* rec = plan.Record();
    plan.dc->SetPen(pen, 0, 0);
    std::vector<KtGePoint3d> corners = {{1, 1, 0}, {13, 2, 0}, {12, 11, 0}, {6, 7, 0}, {2, 12, 0}};
    KtGePoly outline;
    outline.m_flags = KtGePoly::kClosed;
    outline.m_count = static_cast<std::uint32_t>(corners.size());
    outline.m_points = corners.data();
    for (const int hatch : {1, 3, 10, 13}) {
        for (const double degrees : {0.0, 30.0}) {
            rec->calls.clear();
            plan.dc->SetPattern(2, hatch);
            plan.dc->SetHatchRotation(KtGeAngle(degrees * kPi / 180));
            plan.dc->SetHatchScale(3);
            plan.dc->DrawPattern(outline, 0, 0);
            std::vector<Seg> drawn;
            const KtGePoint3d* from = nullptr;
            for (const auto& c : rec->calls) {
                if (c.name == "MoveTo")
                    from = &c.points[0];
                else if (c.name == "LineTo" && from)
                    drawn.push_back({from->x, from->y, c.points[0].x, c.points[0].y});
            }
            auto poly = Poly(corners);
            const std::vector<Seg> converted = Lines(*poly, hatch, 3, degrees);
            ASSERT_FALSE(converted.empty()) << hatch;
            EXPECT_EQ(converted.size(), drawn.size()) << hatch << " at " << degrees;
            for (const Seg& s : converted) {
                const bool found = std::any_of(drawn.begin(), drawn.end(), [&](const Seg& d) {
                    return std::fabs(d.x1 - s.x1) + std::fabs(d.y1 - s.y1) + std::fabs(d.x2 - s.x2) +
                               std::fabs(d.y2 - s.y2) < 1e-6;
                });
                EXPECT_TRUE(found) << "hatch " << hatch << " at " << degrees << ": (" << s.x1 << ", " << s.y1
                                   << ")-(" << s.x2 << ", " << s.y2 << ") is not drawn";
            }
        }
    }
}

TEST_F(ComputeHatchLinesTest, CircleSegmentsEndOnTheCircle)
{
    KtDbCircle circle(KtGePoint3d(4, 4, 0), 3);
    const std::vector<Seg> segs = Lines(circle, 1, 1, -45);
    // Lines 0.25 apart from y = 0.125: those within 1..7 cross the circle.
    EXPECT_EQ(segs.size(), 24u);
    for (const Seg& s : segs) {
        EXPECT_NEAR(std::hypot(s.x1 - 4, s.y1 - 4), 3, 1e-9);
        EXPECT_NEAR(std::hypot(s.x2 - 4, s.y2 - 4), 3, 1e-9);
        EXPECT_NEAR(s.x1 + s.x2, 8, 1e-9) << "symmetric about the centre";
    }
}

TEST_F(ComputeHatchLinesTest, BulgedSegmentsEndOnTheArcNotTheChord)
{
    // A half disc: the chord (0, 4)-(8, 4) and the arc over it, bulge 1
    // going from (8, 4) back to (0, 4) counter-clockwise through (4, 8).
    auto half = Poly({{0, 4, 0}, {8, 4, 0}}, {}, {0, 1});
    const std::vector<Seg> segs = Lines(*half, 1, 1, -45);
    ASSERT_FALSE(segs.empty());
    for (const Seg& s : segs) {
        EXPECT_GT(s.y1, 4);
        EXPECT_NEAR(std::hypot(s.x1 - 4, s.y1 - 4), 4, 1e-9);
        EXPECT_NEAR(std::hypot(s.x2 - 4, s.y2 - 4), 4, 1e-9);
    }
    // y = 4.125 .. 7.875: sixteen lines.
    EXPECT_EQ(segs.size(), 16u);
}

TEST_F(ComputeHatchLinesTest, AHoleStaysEmpty)
{
    auto ring = Poly({{0, 0, 0}, {8, 0, 0}, {8, 8, 0}, {0, 8, 0}, {2, 2, 0}, {2, 6, 0}, {6, 6, 0}, {6, 2, 0}}, {4});
    const std::vector<Seg> segs = Lines(*ring, 1, 4, -45);
    // Lines at 0.125 and 1.125 and 6.125, 7.125 cross whole; 2.125 to
    // 5.125 are cut by the hole into two pieces of 2.
    EXPECT_EQ(segs.size(), 12u);
    EXPECT_NEAR(Total(segs), 4 * 8 + 8 * 2, 1e-9);
    for (const Seg& s : segs) {
        const double mx = (s.x1 + s.x2) / 2, my = (s.y1 + s.y2) / 2;
        EXPECT_FALSE(mx > 2 && mx < 6 && my > 2 && my < 6) << "inside the hole at " << mx << ", " << my;
    }
}

TEST_F(ComputeHatchLinesTest, IndexZeroAndPastTheTableAreIndexOne)
{
    auto square = Poly({{0, 0, 0}, {8, 0, 0}, {8, 8, 0}, {0, 8, 0}});
    const std::vector<Seg> one = Lines(*square, 1, 4, 0);
    ASSERT_FALSE(one.empty());
    for (const int index : {0, -3, 100000}) {
        const std::vector<Seg> got = Lines(*square, index, 4, 0);
        ASSERT_EQ(got.size(), one.size()) << index;
        EXPECT_NEAR(Total(got), Total(one), 1e-12) << index;
    }
}

TEST_F(ComputeHatchLinesTest, AFamilyWithOneLineIsLaidAndTheNextFamilyToo)
{
    // Hatch 12 is a square grid (along x, then along y). A strip 0.2 high
    // holds one horizontal line, at y = 0.125; the upright family follows.
    auto strip = Poly({{0, 0, 0}, {8, 0, 0}, {8, 0.2, 0}, {0, 0.2, 0}});
    const std::vector<Seg> segs = Lines(*strip, 12, 1, 0);
    const auto flat = std::count_if(segs.begin(), segs.end(), [](const Seg& s) { return s.y1 == s.y2; });
    EXPECT_EQ(flat, 1);
    EXPECT_EQ(segs.size(), 1u + 32u) << "x = 0.125 + 0.25 k within 0..8";
}

TEST_F(ComputeHatchLinesTest, UnsoundInputGivesNoLines)
{
    auto square = Poly({{0, 0, 0}, {8, 0, 0}, {8, 8, 0}, {0, 8, 0}});
    for (const double scale : {0.0, -1.0, std::nan("")})
        EXPECT_TRUE(Lines(*square, 1, scale, 0).empty()) << scale;
    EXPECT_EQ(Lines(*square, 1, 1e300, 0).size(), 1u) << "lines far apart: only the one through the anchor";
    auto bad = Poly({{0, 0, 0}, {std::nan(""), 0, 0}, {8, 8, 0}});
    EXPECT_TRUE(Lines(*bad, 1, 1, 0).empty());
    auto far = Poly({{0, 0, 0}, {1e300, 0, 0}, {1e300, 1e300, 0}});
    EXPECT_TRUE(Lines(*far, 1, 1, 0).empty()) << "more lines than any target has rows";
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 0, 0));
    EXPECT_TRUE(Lines(line, 1, 1, 0).empty()) << "a zero-length line bounds nothing";
    out.clear();
    CAD_ComputeHatchLines(m_dwg.get(), square.get(), nullptr, 1, 0, &Collect);
    EXPECT_TRUE(out.empty()) << "no property record";
}

TEST_F(ComputeHatchLinesTest, ExplodingAHatchedPolyGivesItsHatchLinesToo)
{
    auto square = Poly({{0, 0, 0}, {8, 0, 0}, {8, 8, 0}, {0, 8, 0}});
    square->AddToDwg(m_dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    KtDbPoly* poly = square.release();
    poly->KtDbEntity::SetPattern(2, 1);
    poly->SetHatchScale(4);
    poly->SetHatchAngle(KtGeAngle(-kPi / 4));
    std::unique_ptr<KtSet> set(poly->ConvertTo(&KtDbLine::GetThisClass(), 0));
    ASSERT_NE(set, nullptr);
    int sides = 0, hatch = 0;
    for (KtDbEntity* e : set->Entities()) {
        auto* line = dynamic_cast<KtDbLine*>(e);
        ASSERT_NE(line, nullptr);
        AcGeLineSeg3d seg;
        line->GetLINE(seg);
        const double y = seg.startPoint().y;
        if (std::fabs(y - seg.endPoint().y) < 1e-9 && std::fabs(y - std::round(y - 0.125) - 0.125) < 1e-9)
            ++hatch;
        else
            ++sides;
    }
    EXPECT_EQ(sides, 4);
    EXPECT_EQ(hatch, 8) << "y = 0.125 + k across the square";
    // The set leaves its entities; they are the caller's.
    set->DeleteEntities(0);
}

} // namespace
