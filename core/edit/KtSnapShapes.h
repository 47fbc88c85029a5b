#pragma once
// What the point snaps and the crossing snap share: the flags they pick the
// entity under the cursor with, its kind as GetTYPE answers it, and the whole
// ellipse an elliptical arc lies on.
#include "core/edit/CAD_SnapPoints.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeEllipArc.h"

namespace kt_snap_shapes {

// The hit flags of a mode's pick, and its search flags, quiet when the
// caller of the snap is.
inline constexpr unsigned kPickHitFlags = 0x2000;
inline unsigned PickSearchFlags(unsigned long callerFlags)
{
    constexpr unsigned kSearch = 0x10, kQuiet = 0x400;
    return kSearch | ((callerFlags & kSnapCallerQuiet) ? kQuiet : 0u);
}

inline constexpr int kKindLine = 1;
inline constexpr int kKindArc = 2;
inline constexpr int kKindCircle = 3;
inline constexpr int kKindPolyOpen = 4;
inline constexpr int kKindPolyRegular = 5;
inline constexpr int kKindPolyClosed = 6;
inline constexpr int kKindCurve = 7;
inline constexpr int kKindMarker = 8;
inline constexpr int kKindText = 9;
inline constexpr int kKindInsert = 14;
inline constexpr int kKindObject = 15;
inline constexpr int kKindPicture = 16;
inline constexpr int kKindViewport = 17;
inline constexpr int kKindEllipse = 18;
inline constexpr int kKindGroup = 19;
inline constexpr int kKindCornered = 35;

// The three kinds of poly whose segments the snaps pick one by one.
inline bool IsPoly(int kind) { return kind == kKindPolyOpen || kind == kKindPolyRegular || kind == kKindPolyClosed; }

inline KtGeEllipArc3d WholeEllipse(const KtGeEllipArc3d& arc)
{
    return KtGeEllipArc3d(arc.center(), arc.majorAxis(), arc.minorAxis(), arc.majorRadius(), arc.minorRadius(), 0.0,
                          KtGeAngle::kTwoPi);
}

} // namespace kt_snap_shapes
