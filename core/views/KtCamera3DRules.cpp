/*
 * Turns plan points, settings and command ids into camera values without touching a window or
 * keeping state between calls. Placement builds a complete camera in a local, checks that its
 * numbers are finite, and only then hands it to the caller. The fan, lens and row functions stand
 * alone and can be called in any order. Angles are in radians throughout, so a value in degrees
 * must be converted before it gets here.
 */
#include "core/views/KtCamera3DRules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDegree = std::numbers::pi / 180;
constexpr double kMinimumRegionDistance = 10.0;


bool Finite(const KtGePoint3d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

bool KtCameraPlace(int kind, const KtGePoint3d& eye, const KtGePoint3d& target, const KtCameraSettings& settings,
    double aspect, double currentLens, KtCameraPlacement& out)
{
    KtCameraPlacement placed;
    if (kind == kCameraBird) {
        placed.lens = settings.angleFly;
        const double distance = std::hypot(target.x - eye.x, target.y - eye.y);
        // This is a height above zero, not above the target: with the default azimuth, a plan
        // distance of 100 gives about 119. Two equal plan points give height 0.
        const double height =
            settings.birdUseAzimuth ? distance * std::tan(settings.birdAzimuth) : settings.birdHeight;
        placed.eye = KtGePoint3d(eye.x, eye.y, height);
        placed.target = KtGePoint3d(target.x, target.y, settings.targetHeight);
    } else if (kind == kCameraWalk) {
        placed.lens = settings.angleWalk;
        placed.eye = KtGePoint3d(eye.x, eye.y, settings.eyeHeight);
        placed.target = KtGePoint3d(target.x, target.y, settings.targetHeight);
    } else if (kind == kCameraRegion) {
        placed.lens = settings.angleFly;
        // The tests below are negated so that a NaN tangent or aspect is refused too.
        const double t = std::tan(currentLens / 2);
        // A lens of no width or an aspect of nothing has no distance to
        // see the region from.
        if (!(t > 0) || !std::isfinite(t) || !(aspect > 0) || !std::isfinite(aspect))
            return false;
        // The floor of 1 keeps h / w defined when the corners share an x or y.
        const double w = std::max(1.0, std::fabs(target.x - eye.x));
        const double h = std::max(1.0, std::fabs(target.y - eye.y));
        const double b = h / w < aspect ? aspect * w / 2 : (h / 2) / aspect;
        // With w 200, h 100, aspect 2 and t 1, b is 200 and outweighs 100, 50 and the minimum 10,
        // so d is 200.
        const double d = std::max({kMinimumRegionDistance, (w / 2) / t, (h / 2) / t, b / t});
        const double cx = (eye.x + target.x) / 2;
        const double cy = (eye.y + target.y) / 2;
        placed.target = KtGePoint3d(cx, cy, settings.targetHeight);
        placed.eye = KtGePoint3d(cx, cy, settings.targetHeight + d);
    } else {
        return false;
    }
    if (!Finite(placed.eye) || !Finite(placed.target) || !std::isfinite(placed.lens))
        return false;
    out = placed;
    return true;
}

std::array<KtGePoint3d, 4> KtCameraFan(const KtGePoint3d& eye, const KtGePoint3d& target, double lens)
{
    const double theta = std::atan2(target.y - eye.y, target.x - eye.x);
    // Dividing by the cosine puts the far edge's midpoint at the full target distance: 100 at a 60
    // degree lens gives sides of about 115.5.
    const double reach = eye.distanceTo(target) / std::cos(lens / 2);
    auto side = [&](double angle) {
        return KtGePoint3d(eye.x + reach * std::cos(angle), eye.y + reach * std::sin(angle), eye.z);
    };
    return {eye, side(theta - lens / 2), side(theta + lens / 2), eye};
}

double KtCameraLens(double angle)
{
    return angle >= 5 * kDegree && angle <= 90 * kDegree ? angle : 30 * kDegree;
}

KtLensSetting KtCameraLensSource(int commandId)
{
    if (commandId == kCameraWalk)
        return KtLensSetting::Walk;
    if (commandId == kCmdViewSetCamera || commandId == kCmdViewDynamicPanZoom || commandId == kCmdViewDynamicPanZoom2)
        return KtLensSetting::View;
    return KtLensSetting::Fly;
}

KtLensApply KtCameraLensTarget(int commandId)
{
    switch (commandId) {
    case kCmdViewWalk:
        return {KtLensSetting::Walk, true};
    case kCameraWalk:
        return {KtLensSetting::Walk, false};
    case kCmdViewDynamicPanZoom:
    case kCmdViewDynamicPanZoom2:
        return {KtLensSetting::Fly, true};
    case kCmdViewSetCamera:
        return {KtLensSetting::None, true};
    default:
        return {KtLensSetting::Fly, false};
    }
}

int KtCameraLensRow(const double* angles, int count, double value)
{
    int row = 0;
    // No early exit, as later matches must win: rows 90, 60, 30 with value 45 give row 1.
    for (int i = 0; i < count; ++i)
        if (angles[i] >= value)
            row = i;
    return row;
}
