// The entity coordinate systems of lines, ellipses, symbol inserts and markers: origin
// and axes from each entity's geometry, against frames worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbMarker.h"
#include "geometry/primitives/KtGeMatrix.h"

namespace {

// The matrix's origin and the images of the unit axes.
void ExpectFrame(const KtGeMatrix3d& m, const AcGePoint3d& origin, const AcGeVector3d& x, const AcGeVector3d& y,
    const AcGeVector3d& z)
{
    const AcGeVector3d axes[3] = {x, y, z};
    for (int r = 0; r < 3; ++r) {
        EXPECT_NEAR(m(r, 3), r == 0 ? origin.x : r == 1 ? origin.y : origin.z, 1e-12) << "origin " << r;
        for (int c = 0; c < 3; ++c) {
            const AcGeVector3d& a = axes[c];
            EXPECT_NEAR(m(r, c), r == 0 ? a.x : r == 1 ? a.y : a.z, 1e-12) << "axis " << c << " row " << r;
        }
    }
}

TEST(KtDbECS, ALineStartsAtItsStartWithYAsXCrossNormal)
{
    struct Case {
        const char* what;
        KtGePoint3d start, end;
        AcGeVector3d normal;
        AcGeVector3d x, y;
    };
    // Y = X x normal: with the normal up, Y is X turned clockwise.
    const Case cases[] = {
        {"3-4-5 in plan", {1, 2, 0}, {4, 6, 0}, {0, 0, 1}, {0.6, 0.8, 0}, {0.8, -0.6, 0}},
        {"along x", {0, 0, 0}, {10, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, -1, 0}},
        {"normal down", {0, 0, 0}, {0, 5, 0}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},
        {"no length: world x", {3, 3, 0}, {3, 3, 0}, {0, 0, 1}, {1, 0, 0}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KtDbLine line(c.start, c.end);
        line.setNormal(c.normal);
        ExpectFrame(line.ECSMatrix(), c.start, c.x, c.y, c.normal);
    }
}

TEST(KtDbECS, AnEllipseStandsAtItsCentreAlongItsUnitMajorAndMinorAxes)
{
    struct Case {
        const char* what;
        AcGeVector3d major, normal;
        AcGeVector3d x, y, z;
    };
    // The minor axis is normal x major; a major axis of any length gives
    // the unit one.
    const Case cases[] = {
        {"plan, major 3-4-5 long", {3, 4, 0}, {0, 0, 1}, {0.6, 0.8, 0}, {-0.8, 0.6, 0}, {0, 0, 1}},
        {"plan, normal down", {0, 2, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {"standing, facing -y", {5, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KtGePoint3d centre(2, -3, 4);
        KtDbEllipse ellipse(centre, 0.5, c.major, c.normal, KtGeAngle(0.0), KtGeAngle(1.0), 0);
        ExpectFrame(ellipse.ECSMatrix(), centre, c.x, c.y, c.z);
    }
}

TEST(KtDbECS, AnInsertLiesInThePlaneOfItsNormalTurnedByItsRotation)
{
    struct Case {
        const char* what;
        AcGeVector3d normal;
        double degrees;
        AcGeVector3d x, y;
    };
    // The arbitrary-axis rule: for a normal near world Z, X = Wy x N;
    // otherwise X = Wz x N; then Y = N x X.
    const Case cases[] = {
        {"plan", {0, 0, 1}, 0, {1, 0, 0}, {0, 1, 0}},
        {"plan, a quarter turn", {0, 0, 1}, 90, {0, 1, 0}, {-1, 0, 0}},
        {"facing east", {1, 0, 0}, 0, {0, 1, 0}, {0, 0, 1}},
        {"facing east, a half turn", {1, 0, 0}, 180, {0, -1, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KtGeInsert record;
        record.SetPosition(5, 6, 7);
        record.SetScaleFactors(2, 3, 1);
        record.SetRotation(c.degrees * std::acos(-1.0) / 180);
        record.SetNormal(c.normal);
        record.m_name = "Birch";
        KtDbInsert insert;
        ASSERT_EQ(insert.SetOBJ(record), KT_STATUS_OK);
        ExpectFrame(insert.ECSMatrix(), AcGePoint3d(5, 6, 7), c.x, c.y, c.normal);
    }
}

TEST(KtDbECS, AMarkerIsItsPlacementScaleAndAll)
{
    // Scaled by (2, 4) about its position (2, 3), turned a quarter: x goes
    // to (0, 2), y to (-4, 0).
    KtGeMarker record;
    record.SetPosition(2, 3, 0);
    record.SetScaleFactors(2, 4, 1);
    record.SetRotation(std::acos(-1.0) / 2);
    record.m_type = 3;
    KtDbMarker marker;
    marker.SetMKR(record);
    ExpectFrame(marker.ECSMatrix(), AcGePoint3d(2, 3, 0), AcGeVector3d(0, 2, 0), AcGeVector3d(-4, 0, 0),
        AcGeVector3d(0, 0, 1));
}

} // namespace
