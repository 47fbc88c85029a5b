#pragma once
// The arithmetic of the 3D camera commands that needs no window: where the
// camera placed from two plan points stands, the fan of its field of view
// shown while dragging, the lens angles a typed value becomes and the lens
// row whose icon stands for a value.
#include <array>

#include "geometry/primitives/KtGePoint.h"
#include "resources/kt2/Kt2CommandIds.h"

// The camera placements: a bird's-eye view, a view at eye level and a view
// of a region from straight above.
inline constexpr int kCameraBird = kCmdSet3DView;
inline constexpr int kCameraWalk = kCmdSet3DView2;
inline constexpr int kCameraRegion = kCmdSet3DView3;

// The settings a placement reads (lengths in inches, angles in radians).
struct KtCameraSettings {
    double eyeHeight = 60.0;
    double targetHeight = 48.0;
    double angleWalk = 0.872665;
    double angleFly = 0.610865;
    double birdHeight = 400.0;
    double birdAzimuth = 0.872665;
    bool birdUseAzimuth = true;
};

struct KtCameraPlacement {
    KtGePoint3d eye;
    KtGePoint3d target;
    double lens = 0;
};

// The camera of placement kind from the plan points eye and target (for a
// region: its two corners), with the view's aspect and current lens angle
// for a region. False, with out untouched, for a kind that is none of the
// three, for a region seen through a lens or an aspect that is no positive
// finite number, and whenever a coordinate would come out no finite number.
//
// The bird's eye stands (plan distance) * tan(birdAzimuth) high when
// birdUseAzimuth, else birdHeight high; a region's eye stands above its
// centre at targetHeight + D with D = max(10, (w/2)/t, (h/2)/t, B/t),
// t = tan(lens/2), B = aspect * w/2 when h/w < aspect, else (h/2)/aspect.
bool KtCameraPlace(int kind, const KtGePoint3d& eye, const KtGePoint3d& target, const KtCameraSettings& settings,
    double aspect, double currentLens, KtCameraPlacement& out);

// The rubber band of a camera being dragged with lens angle lens: the eye,
// the points at distance d / cos(lens/2) (d the 3D distance from eye to
// target) on either side of the plan direction to the target, and the eye
// again.
std::array<KtGePoint3d, 4> KtCameraFan(const KtGePoint3d& eye, const KtGePoint3d& target, double lens);

// A typed lens angle: one below 5 or above 90 degrees (or no number) is 30.
double KtCameraLens(double angle);

// Where the lens control's value comes from and where a typed lens goes,
// by the active command.
enum class KtLensSetting { None, Walk, Fly, View };
// The value shown: the walk lens for the eye-level camera, the current
// view's for the camera bar and dynamic pan and zoom, else the fly lens. A
// typed lens is stored as the walk lens by the eye-level camera and the
// walk (which also shows it), as the fly lens by dynamic pan and zoom (also
// shown) and by every other command; the camera bar only shows it.
KtLensSetting KtCameraLensSource(int commandId);
struct KtLensApply {
    KtLensSetting stored = KtLensSetting::None; // Walk, Fly or None
    bool toView = false;                        // the current view takes it too
};
KtLensApply KtCameraLensTarget(int commandId);

// The last of count lens rows (angles in decreasing order) whose angle is at
// least value; 0 when none is.
int KtCameraLensRow(const double* angles, int count, double value);
