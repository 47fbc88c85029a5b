// Placements: validity, the marker box, and the transformation that works in
// the XY plane and stores a mirror as a negative X scale.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/ge/AcGeMatrix.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeInstance.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/records/KtGeInsert.h"

namespace {

// Checks placements mostly by turning them into matrices and comparing these with the expected
// product. One parameterised test applies translation, rotation, scaling and mirroring to the same
// start placement, and the single tests cover validity, the marker box and copying. A mirror is
// expected back as a negative X factor with an adjusted rotation, whichever axis was mirrored.
TEST(KtGeInstance, DefaultPlacesTheIdentityAndAZeroScaleIsInvalid)
{
    KtGeInstance i;
    EXPECT_TRUE(i.IsValid());
    EXPECT_TRUE(KtGeMatrix3d::instance(i).isEqualTo(AcGeMatrix3d::kIdentity));
    for (int axis = 0; axis < 3; ++axis) {
        double s[3] = {1, 1, 1};
        s[axis] = 0.0;
        // A zero on one axis is enough to make the placement invalid, whereas -2e-6, small and
        // negative, passes. The temporary copy keeps i at its defaults for the next axis.
        EXPECT_FALSE(KtGeInstance(i).SetScaleFactors(s[0], s[1], s[2]).IsValid()) << axis;
        s[axis] = -2e-6;
        EXPECT_TRUE(KtGeInstance(i).SetScaleFactors(s[0], s[1], s[2]).IsValid()) << axis;
    }
}

TEST(KtGeInstance, MarkerBoxIsTwoScaleFactorsEachWay)
{
    KtGeInstance i(10, 20, 0.5, 3, 0.0);
    KtGeBox2d b = i.MarkerBox();
    // The factors 0.5 and 3 reach 1 and 6 from the position (10, 20): x runs from 9 to 11 and y
    // from 14 to 26.
    EXPECT_TRUE(b.Min().isEqualTo(AcGePoint2d(9, 14)));
    EXPECT_TRUE(b.Max().isEqualTo(AcGePoint2d(11, 26)));
}

// One matrix and the rotation, X and Y factors and position expected after it is applied to the
// common start placement.
struct TransformCase {
    const char* name;
    AcGeMatrix3d m;
    double rotation;
    double fx, fy;
    AcGePoint3d position;
};

class InstanceTransformTest : public ::testing::TestWithParam<TransformCase> {};

TEST_P(InstanceTransformTest, DecomposesTheProductInThePlane)
{
    const TransformCase& c = GetParam();
    KtGeInstance start(1, 2, 2, 3, 0.5);
    // The z of 4 and the unusual normal and reference vector are there to be noticed: the first
    // must become 0, the other two must stay.
    start.SetPosition(1, 2, 4).SetNormal(AcGeVector3d(0, 1, 0)).SetRefVec(AcGeVector3d(0, 0, 1));
    KtGeInstance i = start;
    i.TransformBy(c.m);
    EXPECT_NEAR(i.Rotation(), c.rotation, 1e-12);
    EXPECT_NEAR(i.ScaleFactors().sx, c.fx, 1e-12);
    EXPECT_NEAR(i.ScaleFactors().sy, c.fy, 1e-12);
    EXPECT_DOUBLE_EQ(i.ScaleFactors().sz, 1.0);
    EXPECT_TRUE(i.Position().isEqualTo(c.position));
    // Normal and reference vector are left alone, z is dropped.
    EXPECT_TRUE(i.Normal().isEqualTo(AcGeVector3d(0, 1, 0)));
    EXPECT_TRUE(i.RefVec().isEqualTo(AcGeVector3d(0, 0, 1)));
    // The new placement is the old one after the matrix, read in the plane.
    KtGeMatrix2d expected = KtGeMatrix2d(c.m) * KtGeMatrix2d::instance(start);
    // Comparing whole matrices ties position, rotation and factors together. In the product the
    // right-hand factor acts first, so the old placement comes before c.m.
    EXPECT_TRUE(KtGeMatrix2d::instance(i).isEqualTo(expected));
}

AcGeMatrix3d scale(double x, double y) { return AcGeMatrix3d::scaling(AcGeScale3d(x, y, 1)); }

// MirrorX turns the angle 0.5 into -0.5, stored as two pi minus 0.5, with X factor -2. MirrorY
// equals MirrorX followed by a half turn, hence pi minus 0.5 with the same factors.
INSTANTIATE_TEST_SUITE_P(Cases, InstanceTransformTest,
    ::testing::Values(
        TransformCase{"Translation", AcGeMatrix3d::translation(AcGeVector3d(5, 3, 7)), 0.5, 2, 3, {6, 5, 0}},
        TransformCase{"QuarterTurn", AcGeMatrix3d::rotation(KtGeAngle::kPi / 2, AcGeVector3d::kZAxis),
            0.5 + KtGeAngle::kPi / 2, 2, 3, {-2, 1, 0}},
        TransformCase{"UniformScale", AcGeMatrix3d::scaling(2.0), 0.5, 4, 6, {2, 4, 0}},
        TransformCase{"MirrorX", scale(-1, 1), KtGeAngle::kTwoPi - 0.5, -2, 3, {-1, 2, 0}},
        TransformCase{"MirrorY", scale(1, -1), KtGeAngle::kPi - 0.5, -2, 3, {1, -2, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KtGeInstance, MirrorOfTheDefaultInstance)
{
    // Y scaled by -1: the placement turns by a half turn with a negative X
    // scale; X scaled by -1 keeps the rotation at 0.
    KtGeInstance a;
    a.TransformBy(scale(1, -1));
    EXPECT_NEAR(a.Rotation(), KtGeAngle::kPi, 1e-12);
    EXPECT_DOUBLE_EQ(a.ScaleFactors().sx, -1.0);
    EXPECT_DOUBLE_EQ(a.ScaleFactors().sy, 1.0);
    KtGeInstance b;
    b.TransformBy(scale(-1, 1));
    EXPECT_NEAR(b.Rotation(), 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(b.ScaleFactors().sx, -1.0);
}

TEST(KtGeInstance, TranslationDropsZ)
{
    KtGeInstance i;
    i.TransformBy(AcGeMatrix3d::translation(AcGeVector3d(5, 3, 7)));
    EXPECT_TRUE(i.Position().isEqualTo(AcGePoint3d(5, 3, 0)));
}

TEST(KtGeInsert, RecordsCopyTheirTexts)
{
    KtGeInsert a;
    a.m_name = "Rose";
    a.m_value = 3;
    a.SetPosition(1, 2, 3);
    KtGeInsert b = a;
    b.m_name += " bush";
    EXPECT_EQ(a.m_name, "Rose");
    EXPECT_EQ(b.m_value, 3);
    // A plain copy keeps z = 3; only TransformBy drops it.
    EXPECT_TRUE(b.Position().isEqualTo(AcGePoint3d(1, 2, 3)));
    KtGeSymbol s;
    EXPECT_TRUE(s.m_name.empty() && s.m_description.empty() && s.m_type.empty());
    KtGeMarker m;
    EXPECT_EQ(m.m_type, 0);
    KtGeInstanceArray arr;
    // The array's elements are KtGeInstance, so the insert's placement is what can be read back
    // from it, not its name or value.
    arr.Add(a);
    EXPECT_TRUE(arr[0].Position().isEqualTo(AcGePoint3d(1, 2, 3)));
}

} // namespace
