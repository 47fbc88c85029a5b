// Matrices and the transform stack: conversions, scalings, read-back of rotation and scale, instance placement, rotation removal.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>
#include <type_traits>

#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeInstance.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtTransform.h"

namespace {

constexpr double kPi = KtGeAngle::kPi;

void expectPoint(const AcGePoint3d& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
    EXPECT_NEAR(p.z, z, 1e-12);
}

TEST(KtGeMatrix, SizeConversionsDropZ)
{
    KtGeMatrix3d rx = AcGeMatrix3d::rotation(0.3, AcGeVector3d::kXAxis);
    rx.entry[0][3] = 5;
    KtGeMatrix2d flat(rx);
    EXPECT_DOUBLE_EQ(flat.entry[0][0], 1);
    EXPECT_DOUBLE_EQ(flat.entry[1][1], std::cos(0.3));
    EXPECT_DOUBLE_EQ(flat.entry[0][2], 5);
    KtGeMatrix3d back(flat);
    EXPECT_EQ(back.entry[1][2], 0); // every Z term is gone
    EXPECT_EQ(back.entry[2][1], 0);
    EXPECT_EQ(back.entry[2][2], 1);
    EXPECT_DOUBLE_EQ(back.entry[0][3], 5);
    KtGeMatrix3d assigned;
    assigned = static_cast<const AcGeMatrix2d&>(flat);
    EXPECT_TRUE(assigned.isEqualTo(back));
}

TEST(KtGeMatrix, Scalings)
{
    EXPECT_TRUE(KtGeMatrix2d::scaling(1.0, AcGePoint2d(7, -3)).isEqualTo(AcGeMatrix2d::kIdentity));
    KtGeMatrix2d half = KtGeMatrix2d::scaling(0.5, AcGePoint2d(2, 2));
    KtGePoint2d a(2, 2), b(4, 2);
    a.transformBy(half);
    b.transformBy(half);
    EXPECT_TRUE(a == KtGePoint2d(2, 2));
    EXPECT_TRUE(b == KtGePoint2d(3, 2));
    KtGeMatrix3d s = KtGeMatrix3d::scaling(2, 3, 4, AcGePoint3d(1, 1, 1));
    expectPoint(s * KtGePoint3d(1, 1, 1), 1, 1, 1);
    expectPoint(s * KtGePoint3d(2, 2, 2), 3, 4, 5);
    KtGeMatrix3d t;
    t.setToScaling(2.0, AcGePoint3d::kOrigin);
    expectPoint(t * KtGePoint3d(1, 2, 3), 2, 4, 6);
    KtGeMatrix3d sh = KtGeMatrix3d::shearing(0.5, -1);
    expectPoint(sh * KtGePoint3d(1, 1, 2), 2, -1, 2);
}

TEST(KtGeMatrix, ReadBack)
{
    KtGeMatrix3d r = AcGeMatrix3d::rotation(0.7, AcGeVector3d::kZAxis);
    EXPECT_NEAR(r.getRotation(), 0.7, 1e-15);
    KtGeMatrix3d rs = r * KtGeMatrix3d::scaling(1, 3, 1, AcGePoint3d::kOrigin);
    EXPECT_NEAR(rs.getRotation(), 0.7, 1e-15); // a scale along Y does not disturb it
    KtGeMatrix3d mirror;
    mirror.entry[0][0] = -1;
    EXPECT_DOUBLE_EQ(mirror.getScales().sx, -1);
    EXPECT_TRUE(mirror.IsMirrored());
    EXPECT_FALSE(r.IsMirrored());
    EXPECT_DOUBLE_EQ(KtGeMatrix3d::scaling(2, 2, 1, AcGePoint3d::kOrigin).getScale(), 2);
    EXPECT_TRUE(KtGeMatrix3d(r * KtGeMatrix3d::scaling(3.0, AcGePoint3d::kOrigin)).IsUniScaledOrtho());
    EXPECT_FALSE(KtGeMatrix3d::scaling(1, 2, 1, AcGePoint3d::kOrigin).IsUniScaledOrtho());
    EXPECT_FALSE(KtGeMatrix3d::scaling(0.0, AcGePoint3d::kOrigin).IsUniScaledOrtho());
}

TEST(KtGeMatrix, InstancePlacement)
{
    KtGeInstance inst(10, 20, 2, 3, KtGeAngle(kPi / 2));
    KtGePoint2d p(1, 1);
    p.transformBy(KtGeMatrix2d::instance(inst));
    // Scaled to (2, 3), turned a quarter to (-3, 2), moved by (10, 20).
    EXPECT_NEAR(p.x, 7, 1e-12);
    EXPECT_NEAR(p.y, 22, 1e-12);
    expectPoint(KtGeMatrix3d::instance(inst) * KtGePoint3d(1, 1, 1), 7, 22, 1);
    KtGeInstance down;
    down.SetNormal(AcGeVector3d(0, 0, -1)).SetPosition(1, 2, 3);
    // The arbitrary-axis rule gives X = (-1, 0, 0), Y = (0, 1, 0).
    expectPoint(KtGeMatrix3d::instance(down) * KtGePoint3d(1, 1, 1), 0, 3, 2);
    // On a wall facing +x: X = z x N = (0, 1, 0), Y = N x X = (0, 0, 1).
    // Scaled by (2, 3, 4) to (2, 6, 12), turned a quarter to (-6, 2, 12),
    // laid on the wall as -6 X + 2 Y + 12 N, moved by (1, 2, 3).
    KtGeInstance wall;
    wall.SetNormal(AcGeVector3d(1, 0, 0)).SetPosition(1, 2, 3).SetScaleFactors(2, 3, 4).SetRotation(kPi / 2);
    expectPoint(KtGeMatrix3d::instance(wall) * KtGePoint3d(1, 2, 3), 13, -4, 5);
    EXPECT_TRUE(inst.IsValid());
    EXPECT_FALSE(KtGeInstance(0, 0, 1, 1e-7, 0.0).IsValid());
}

TEST(KtGeMatrix, WithoutRotation)
{
    KtGePoint3d pivot(5, 5, 0);
    struct Case {
        const char* name;
        double rotation;
        double step;
        bool kept;
    } cases[] = {
        {"HalfTurnKeptForStepPi", kPi, kPi, true},
        {"QuarterStrippedForStepPi", kPi / 2, kPi, false},
        {"AnyStrippedForStepZero", 0.3, 0.0, false},
        {"ZeroKeptForStepZero", 0.0, 0.0, true},
        {"QuarterKeptForQuarterStep", kPi / 2, kPi / 2, true},
        {"OtherStepKeeps", 0.3, 1.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KtGeMatrix3d m = AcGeMatrix3d::translation(AcGeVector3d(1, 2, 0));
        m *= AcGeMatrix3d::rotation(c.rotation, AcGeVector3d::kZAxis);
        KtGeMatrix3d out = KtGeMatrix3d::withoutRotation(m, pivot, c.step);
        if (c.kept) {
            EXPECT_TRUE(out.isEqualTo(m));
        } else {
            EXPECT_NEAR(KtGeAngle::Normal(out.getRotation()), 0.0, 1e-12);
            // The pivot keeps its image.
            KtGePoint3d before = m * pivot, after = out * pivot;
            EXPECT_TRUE(before == after);
        }
    }
}

TEST(KtTransform, StackAndIdentityMark)
{
    KtTransform t;
    EXPECT_TRUE(t.isIdentity());
    t.pop();
    EXPECT_TRUE(t.isIdentity());
    t.push(KtGeMatrix3d());
    EXPECT_FALSE(t.isIdentity()); // pushing the identity clears the mark
    t.pop();
    EXPECT_TRUE(t.isIdentity());

    KtGeMatrix3d base = AcGeMatrix3d::translation(AcGeVector3d(10, 0, 0));
    t.InitializeTo(base);
    EXPECT_TRUE(t.isIdentity()); // only the base entry
    KtGePoint3d p(1, 1, 1);
    t.MapXYZ_LCtoWC(p);
    expectPoint(p, 1, 1, 1);
    EXPECT_TRUE(t.matrix3d().isEqualTo(base));
    t.push(KtGeMatrix3d::scaling(2.0, AcGePoint3d::kOrigin));
    t.MapXYZ_LCtoWC(p);
    expectPoint(p, 12, 2, 2); // base x pushed
    KtGePoint2d q(1, 1);
    t.mapLCtoWC(q);
    EXPECT_TRUE(q == KtGePoint2d(12, 2));
    EXPECT_TRUE(t.matrix2d().isEqualTo(AcGeMatrix2d::kIdentity)); // a 3D stack answers the identity
    t.pop();
    t.pop();
    EXPECT_TRUE(t.matrix3d().isEqualTo(base));
}

TEST(KtTransform, TwoDimensionalStack)
{
    KtTransform t(2);
    t.push(KtGeInstance(1, 2, 1, 1, 0.0));
    KtGePoint2d q(0, 0);
    t.mapLCtoWC(q);
    EXPECT_TRUE(q == KtGePoint2d(1, 2));
    KtGeMatrix3d lifted = t.matrix3d();
    EXPECT_DOUBLE_EQ(lifted.entry[1][3], 2);
    KtTransform copy(2);
    copy.InitializeTo(t);
    EXPECT_TRUE(copy.matrix2d().isEqualTo(t.matrix2d()));
    copy.InitializeTo(KtGeMatrix2d());
    EXPECT_TRUE(copy.isIdentity());
}

TEST(KtTransform, SingularMatricesAreAccepted)
{
    KtTransform t;
    t.push(KtGeMatrix3d::scaling(0.0, AcGePoint3d::kOrigin));
    KtGePoint3d p(3, 4, 5);
    t.MapXYZ_LCtoWC(p);
    expectPoint(p, 0, 0, 0);
    AcGeMatrix3d zero = KtGeMatrix3d::scaling(0.0, AcGePoint3d::kOrigin);
    EXPECT_TRUE(zero.isSingular());
    EXPECT_TRUE(zero.inverse().isEqualTo(zero)); // left as it is
}

// The library's matrix times the platform's point is the library's projective
// image: every coordinate divided by the fourth row's value, zero included.
TEST(KtGeMatrix3d, TimesPlatformPointIsTheProjectiveImage)
{
    KtGeMatrix3d m; // the identity, with w = x + 1
    m.entry[3][0] = 1.0;
    const AcGePoint3d p(1, 4, 6);
    static_assert(std::is_same_v<decltype(m * p), KtGePoint3d>);
    expectPoint(m * p, 0.5, 2, 3);
    const KtGePoint3d atInfinity = m * AcGePoint3d(-1, 2, 3); // w = 0
    EXPECT_EQ(atInfinity.y, INFINITY);
    EXPECT_EQ(atInfinity.z, INFINITY);
}

} // namespace

namespace {

// Points of every kind a transform meets: ordinary, far out, negative zero,
// and (for the projective matrix) on the plane where w is 0 or 1.
std::vector<KtGePoint3d> transformSample()
{
    std::vector<KtGePoint3d> pts;
    for (int i = 0; i < 200; ++i)
        pts.emplace_back(std::sin(i * 0.37) * 1e3, std::cos(i * 0.11) * 5e5, (i % 7) * -0.25);
    pts.emplace_back(-0.0, 0.0, -0.0);
    pts.emplace_back(1e300, -1e300, 3.0);
    pts.emplace_back(-1, 2, 3);  // w = 0 under the projective matrix
    pts.emplace_back(0, 5, -7);  // w = 1 under it
    return pts;
}

// The coordinates' bit patterns: equal only when the doubles are identical
// (signed zeros and infinities included).
std::array<uint64_t, 3> bits(const AcGePoint3d& p)
{
    return {std::bit_cast<uint64_t>(p.x), std::bit_cast<uint64_t>(p.y), std::bit_cast<uint64_t>(p.z)};
}

struct MatrixCase {
    const char* name;
    KtGeMatrix3d m;
};

std::vector<MatrixCase> transformMatrices()
{
    KtGeMatrix3d placement = AcGeMatrix3d::translation(AcGeVector3d(120.0, -40.0, 3.0));
    placement *= AcGeMatrix3d::rotation(0.6, AcGeVector3d(0.2, 0.3, 1.0));
    placement *= KtGeMatrix3d::scaling(2.0, 2.0, 1.0, AcGePoint3d::kOrigin);
    KtGeMatrix3d projective = placement;
    projective.entry[3][0] = 1.0; // w = x + 1
    return {{"Identity", KtGeMatrix3d()}, {"Affine", placement}, {"Projective", projective}};
}

// The array transforms give each point bit for bit what mapping it alone
// gives: the platform's rule for the platform matrix, the projective image
// for the library's, and the stack's own one-point mapping for the stack.
TEST(KtTransform, ArraysMapAsOnePointAtATime)
{
    for (const MatrixCase& c : transformMatrices()) {
        SCOPED_TRACE(c.name);
        const std::vector<KtGePoint3d> pts = transformSample();
        std::vector<AcGePoint3d> platform(pts.begin(), pts.end());
        c.m.AcGeMatrix3d::transformPoints(platform.data(), platform.size());
        std::vector<KtGePoint3d> library = pts;
        c.m.transformPoints(library.data(), library.size());
        KtTransform stack;
        stack.push(c.m);
        std::vector<KtGePoint3d> stacked = pts;
        stack.MapXYZ_LCtoWC(stacked.data(), stacked.size());
        for (std::size_t i = 0; i < pts.size(); ++i) {
            SCOPED_TRACE(i);
            AcGePoint3d one = pts[i];
            one.transformBy(c.m);
            const KtGePoint3d image = c.m * pts[i];
            KtGePoint3d viaStack = pts[i];
            stack.MapXYZ_LCtoWC(viaStack);
            EXPECT_EQ(bits(platform[i]), bits(one));
            EXPECT_EQ(bits(library[i]), bits(image));
            EXPECT_EQ(bits(stacked[i]), bits(image));
            EXPECT_EQ(bits(viaStack), bits(image));
        }
    }
    // The two rules part where w is 0: the platform leaves the point, the
    // projective image goes to infinity.
    KtGeMatrix3d m;
    m.entry[3][0] = 1.0;
    KtGePoint3d p(-1, 2, 3);
    AcGePoint3d q(-1, 2, 3);
    m.transformPoints(&p, 1);
    m.AcGeMatrix3d::transformPoints(&q, 1);
    EXPECT_EQ(p.y, INFINITY);
    EXPECT_EQ(q.y, 2);
    // w = 2 at (1, 4, 6): both divide.
    KtGePoint3d r(1, 4, 6);
    m.transformPoints(&r, 1);
    expectPoint(r, 0.5, 2, 3);
}

TEST(KtTransform, TwoDimensionalArraysMapAsOnePointAtATime)
{
    KtGeMatrix2d affine = KtGeMatrix2d::scaling(3.0, -2.0, AcGePoint2d(1, 1));
    affine *= AcGeMatrix2d::rotation(1.1);
    KtGeMatrix2d projective = affine;
    projective.entry[2][1] = 0.5; // w = y / 2 + 1
    for (const KtGeMatrix2d& m : {affine, projective}) {
        std::vector<KtGePoint2d> pts;
        for (int i = 0; i < 100; ++i)
            pts.emplace_back(std::sin(i * 0.3) * 40, std::cos(i * 0.7) * 90);
        pts.emplace_back(3, -2); // w = 0 under the projective matrix
        KtTransform stack2(2), stack3;
        stack2.push(m);
        stack3.push(m);
        std::vector<KtGePoint2d> arr = pts, s2 = pts, s3 = pts;
        m.transformPoints(arr.data(), arr.size());
        stack2.mapLCtoWC(s2.data(), s2.size());
        stack3.mapLCtoWC(s3.data(), s3.size());
        for (std::size_t i = 0; i < pts.size(); ++i) {
            SCOPED_TRACE(i);
            AcGePoint2d one = pts[i];
            one.transformBy(m);
            AcGePoint3d lifted(pts[i].x, pts[i].y, 0.0);
            lifted.transformBy(KtGeMatrix3d(m));
            EXPECT_EQ(std::bit_cast<uint64_t>(arr[i].x), std::bit_cast<uint64_t>(one.x));
            EXPECT_EQ(std::bit_cast<uint64_t>(arr[i].y), std::bit_cast<uint64_t>(one.y));
            EXPECT_EQ(std::bit_cast<uint64_t>(s2[i].x), std::bit_cast<uint64_t>(one.x));
            EXPECT_EQ(std::bit_cast<uint64_t>(s2[i].y), std::bit_cast<uint64_t>(one.y));
            EXPECT_EQ(std::bit_cast<uint64_t>(s3[i].x), std::bit_cast<uint64_t>(lifted.x));
            EXPECT_EQ(std::bit_cast<uint64_t>(s3[i].y), std::bit_cast<uint64_t>(lifted.y));
        }
    }
}

} // namespace

TEST(KtGeMatrixTest, IsometricSkewsCarryPlanAxesOntoTheirPlanesAxesAndBack)
{
    // Each skew takes plan x and y onto the unit directions of its plane's
    // axes (30, 150 and 90 degrees on the screen); its inverse brings them
    // back to within the 13 places the terms are given to.
    struct Case {
        const char* plane;
        const KtGeMatrix2d& skew;
        const KtGeMatrix2d& inverse;
        double xDegrees, yDegrees;
    };
    const Case cases[] = {
        {"top", KtGeMatrix2d::kIsoTop, KtGeMatrix2d::kIsoTopInverse, 30, 150},
        {"left", KtGeMatrix2d::kIsoLeft, KtGeMatrix2d::kIsoLeftInverse, 150, 90},
        {"right", KtGeMatrix2d::kIsoRight, KtGeMatrix2d::kIsoRightInverse, 30, 90},
    };
    const double toRad = std::acos(-1.0) / 180.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plane);
        const AcGePoint2d x = c.skew * AcGePoint2d(1, 0);
        const AcGePoint2d y = c.skew * AcGePoint2d(0, 1);
        EXPECT_NEAR(x.x, std::cos(c.xDegrees * toRad), 1e-12);
        EXPECT_NEAR(x.y, std::sin(c.xDegrees * toRad), 1e-12);
        EXPECT_NEAR(y.x, std::cos(c.yDegrees * toRad), 1e-12);
        EXPECT_NEAR(y.y, std::sin(c.yDegrees * toRad), 1e-12);
        const AcGeMatrix2d round = c.inverse * c.skew;
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(round(r, k), r == k ? 1.0 : 0.0, 1e-12) << r << "," << k;
    }
}
