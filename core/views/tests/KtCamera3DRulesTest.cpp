// The 3D camera commands' arithmetic: the three placements against their
// closed forms, the refusals that keep a view as it was, the dragged fan,
// typed lens angles and the lens row of a value.
#include "core/views/KtCamera3DRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kDeg = std::numbers::pi / 180;
// Neither value is a usable number: a NaN makes every ordered comparison false, and an infinity
// passes a plain "greater than zero" check, so the refusals below are tried with both.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The checks don't stop the test, so one call reports each coordinate that is off. A NaN
// coordinate fails too, since its difference is within no tolerance.
void ExpectPoint(const KtGePoint3d& p, double x, double y, double z, double tolerance = 1e-9)
{
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
    EXPECT_NEAR(p.z, z, tolerance);
}

TEST(KtCamera3DRules, TheEyeLevelCameraStandsAtEyeHeightLookingAtTargetHeight)
{
    KtCameraPlacement out;
    // Both points lie at z 0, so the 60 and 48 expected below come from the default settings. The
    // aspect and lens are passed as 0, which this placement accepts.
    ASSERT_TRUE(KtCameraPlace(kCameraWalk, KtGePoint3d(10, 20, 0), KtGePoint3d(110, -30, 0), KtCameraSettings(), 0, 0,
        out));
    ExpectPoint(out.eye, 10, 20, 60);
    ExpectPoint(out.target, 110, -30, 48);
    EXPECT_NEAR(out.lens, 50 * kDeg, 1e-6);
}

TEST(KtCamera3DRules, TheBirdsEyeHeightComesFromTheAngleOrTheSetting)
{
    KtCameraSettings settings;
    KtCameraPlacement out;
    // Two points 100 inches apart seen at 50 degrees: 100 tan 50 = 119.18.
    ASSERT_TRUE(KtCameraPlace(kCameraBird, KtGePoint3d(0, 0, 0), KtGePoint3d(60, 80, 0), settings, 0, 0, out));
    // The plan distance is sqrt(60² + 80²) = 100. The height is measured from the eye's own z of
    // 0, not from the target's 48. The looser tolerance allows for the rounded constant.
    ExpectPoint(out.eye, 0, 0, 119.1753592, 1e-4);
    ExpectPoint(out.target, 60, 80, 48);
    EXPECT_NEAR(out.lens, 35 * kDeg, 1e-6);
    // With the angle switched off the height is the setting's 400, whatever the distance between
    // the points.
    settings.birdUseAzimuth = false;
    ASSERT_TRUE(KtCameraPlace(kCameraBird, KtGePoint3d(0, 0, 0), KtGePoint3d(60, 80, 0), settings, 0, 0, out));
    EXPECT_EQ(out.eye.z, 400);
    // At 90 degrees the height is huge but a number.
    settings.birdUseAzimuth = true;
    settings.birdAzimuth = 90 * kDeg;
    ASSERT_TRUE(KtCameraPlace(kCameraBird, KtGePoint3d(0, 0, 0), KtGePoint3d(60, 80, 0), settings, 0, 0, out));
    // No double is exactly a quarter turn, so the tangent is about 1.6e16 instead of infinite, and
    // 100 times that passes the bound.
    EXPECT_GT(out.eye.z, 1e17);
    EXPECT_TRUE(std::isfinite(out.eye.z));
}

TEST(KtCamera3DRules, ARegionIsSeenFromStraightAboveItsCentre)
{
    // The height comes from the larger of half the region's height and half its width times the
    // aspect. "wide" has 100 x 1.5 = 150 against 50, while "tall" has 75 against 100. "tall" also
    // gives its corners in reverse order, which must not move the centre.
    const struct {
        const char* name;
        KtGePoint3d a, b;
        double aspect, lens;
        double cx, cy, height;
    } cases[] = {
        // 200 x 100 at aspect 1.5 through 35 degrees: 150 / tan 17.5.
        {"wide", {0, 0, 0}, {200, 100, 0}, 1.5, 35 * kDeg, 100, 50, 475.7391},
        // 100 x 200 at aspect 1.5 through 90 degrees: h/2 = 100 is the largest.
        {"tall", {100, 200, 0}, {0, 0, 0}, 1.5, 90 * kDeg, 50, 100, 100},
        // A point of a region through a wide lens: at least 10.
        {"tiny", {5, 5, 0}, {5, 5, 0}, 1.5, 170 * kDeg, 5, 5, 10},
    };
    for (const auto& c : cases) {
        KtCameraPlacement out;
        ASSERT_TRUE(KtCameraPlace(kCameraRegion, c.a, c.b, KtCameraSettings(), c.aspect, c.lens, out)) << c.name;
        ExpectPoint(out.target, c.cx, c.cy, 48);
        // The height counts from the target's 48, not from the floor.
        ExpectPoint(out.eye, c.cx, c.cy, 48 + c.height, 1e-3);
        // The lens passed in only sets the height; the camera gets the setting's 35 degrees, even
        // in the 170 degree case.
        EXPECT_NEAR(out.lens, 35 * kDeg, 1e-6) << c.name;
    }
}

TEST(KtCamera3DRules, PlacementsThatWouldDivideByNothingOrStoreNoNumberAreRefused)
{
    // Each of these settings spoils one height. The walk and bird cases pass aspect and lens 0,
    // which those placements accept above, so the refusal must come from the height.
    KtCameraSettings nanEye;
    nanEye.eyeHeight = kNaN;
    KtCameraSettings infTarget;
    infTarget.targetHeight = kInf;
    KtCameraSettings hugeBird;
    hugeBird.birdUseAzimuth = false;
    hugeBird.birdHeight = -kInf;
    const struct {
        const char* name;
        int kind;
        KtCameraSettings settings;
        double aspect, lens;
    } cases[] = {
        {"region lens 0", kCameraRegion, {}, 1.5, 0},
        {"region aspect 0", kCameraRegion, {}, 0, 35 * kDeg},
        {"region aspect NaN", kCameraRegion, {}, kNaN, 35 * kDeg},
        {"region lens NaN", kCameraRegion, {}, 1.5, kNaN},
        {"region lens negative", kCameraRegion, {}, 1.5, -35 * kDeg},
        {"region aspect infinite", kCameraRegion, {}, kInf, 35 * kDeg},
        {"walk eye height NaN", kCameraWalk, nanEye, 0, 0},
        {"region target infinite", kCameraRegion, infTarget, 1.5, 35 * kDeg},
        {"bird height infinite", kCameraBird, hugeBird, 0, 0},
        {"no such placement", 1665, {}, 1.5, 35 * kDeg},
    };
    for (const auto& c : cases) {
        KtCameraPlacement out;
        // Recognisable values put in beforehand show that a refused placement leaves the eye and
        // lens untouched.
        out.eye = KtGePoint3d(1, 2, 3);
        out.lens = 7;
        EXPECT_FALSE(KtCameraPlace(c.kind, KtGePoint3d(0, 0, 0), KtGePoint3d(200, 100, 0), c.settings, c.aspect, c.lens,
            out)) << c.name;
        ExpectPoint(out.eye, 1, 2, 3);
        EXPECT_EQ(out.lens, 7) << c.name;
    }
    // A height of 1e300 is a number and stands.
    KtCameraSettings high;
    // The test for a height is whether it is finite, not how large it is.
    high.eyeHeight = 1e300;
    KtCameraPlacement out;
    EXPECT_TRUE(KtCameraPlace(kCameraWalk, KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), high, 0, 0, out));
    EXPECT_EQ(out.eye.z, 1e300);
}

TEST(KtCamera3DRules, TheFanOpensByTheLensAroundTheDirectionToTheTarget)
{
    // 90 degrees: the sides at 45 degrees reach 100 / cos 45.
    const auto fan = KtCameraFan(KtGePoint3d(0, 0, 0), KtGePoint3d(100, 0, 0), 90 * kDeg);
    // The fan is a closed outline: it starts and ends at the eye, with the right-hand side's end
    // second and the left-hand one third.
    ExpectPoint(fan[0], 0, 0, 0);
    ExpectPoint(fan[1], 100, -100, 0);
    ExpectPoint(fan[2], 100, 100, 0);
    ExpectPoint(fan[3], 0, 0, 0);
    // Looking along +y from (10, 10) with a target 30 higher: d = 50 over a
    // plan distance of 40; 60 degrees open the sides to 50 / cos 30.
    const auto up = KtCameraFan(KtGePoint3d(10, 10, 0), KtGePoint3d(10, 50, 30), 60 * kDeg);
    // The reach is 50 / cos 30 = 57.74, so the ends lie 28.87 to either side and 50 ahead. They
    // stay at z 0 although the target is at 30.
    const double reach = 50 / std::cos(30 * kDeg);
    ExpectPoint(up[1], 10 + reach * std::sin(30 * kDeg), 10 + reach * std::cos(30 * kDeg), 0);
    ExpectPoint(up[2], 10 - reach * std::sin(30 * kDeg), 10 + reach * std::cos(30 * kDeg), 0);
}

TEST(KtCamera3DRules, TypedLensesOutsideFiveToNinetyDegreesBecomeThirty)
{
    // Values out of range are replaced, not clamped: 120 degrees gives 30, not 90. Both ends, 5
    // and 90, are kept.
    const struct {
        double in, out;
    } cases[] = {{3 * kDeg, 30 * kDeg}, {120 * kDeg, 30 * kDeg}, {0, 30 * kDeg}, {kNaN, 30 * kDeg},
        {-50 * kDeg, 30 * kDeg}, {kInf, 30 * kDeg}, {5 * kDeg, 5 * kDeg}, {90 * kDeg, 90 * kDeg}, {50 * kDeg, 50 * kDeg}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(KtCameraLens(c.in), c.out) << c.in;
}

TEST(KtCamera3DRules, TheLensRowIsTheLastWhoseAngleIsAtLeastTheValue)
{
    // The angles must fall from row to row for "the last at least the value" to pick the nearest
    // row above.
    const double angles[] = {84 * kDeg, 75 * kDeg, 63 * kDeg, 46 * kDeg, 24 * kDeg, 12 * kDeg, 6.2 * kDeg};
    const struct {
        double value;
        int row;
    } cases[] = {{35 * kDeg, 3}, {50 * kDeg, 2}, {100 * kDeg, 0}, {46 * kDeg, 3}, {6.2 * kDeg, 6}, {3 * kDeg, 6},
        {kNaN, 0}};
    // For 35 degrees, 46 is the last angle not below it, so row 3. An equal angle counts, and 3
    // degrees takes the last row. No angle reaches 100 degrees or compares with NaN, so both give
    // row 0.
    for (const auto& c : cases)
        EXPECT_EQ(KtCameraLensRow(angles, 7, c.value), c.row) << c.value;
}

TEST(KtCamera3DRules, TheLensControlReadsAndStoresByTheActiveCommand)
{
    using S = KtLensSetting;
    // Reading and storing are chosen separately: 1659 reads Fly but stores to Walk, and 1653
    // stores to no setting and changes only the view. Commands 0 and -1 fall back to Fly for both
    // and leave the view alone.
    const struct {
        int command;
        S source, stored;
        bool toView;
    } cases[] = {
        {1663, S::Walk, S::Walk, false}, {1659, S::Fly, S::Walk, true}, {698, S::View, S::Fly, true},
        {699, S::View, S::Fly, true},    {1653, S::View, S::None, true}, {1662, S::Fly, S::Fly, false},
        {1664, S::Fly, S::Fly, false},   {0, S::Fly, S::Fly, false},     {-1, S::Fly, S::Fly, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KtCameraLensSource(c.command), c.source) << c.command;
        const KtLensApply apply = KtCameraLensTarget(c.command);
        EXPECT_EQ(apply.stored, c.stored) << c.command;
        EXPECT_EQ(apply.toView, c.toView) << c.command;
    }
}

} // namespace
