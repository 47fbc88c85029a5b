#pragma once
// How every hatch family is laid over an outline, shared by the fill, the
// hatch hit test and the conversion of hatches into lines, so that what is
// picked and what is converted lies where the fill drew it: the outline is
// taken into the family's frame, scan lines are built over its extent, the
// ring edges add their crossings, and each pair of crossings is a span.
#include <functional>
#include <vector>

#include "base/hv/HvArray.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePointArray.h"

class KtGeExtent;
class KtGeInstance;
class KtHatchLine;
class KtView;
struct HatchCrossing;
struct HatchScanLine;
struct KtBuiltinHatchFamily;
class AcGeVector2d;

// A rotation about the frame's origin.
struct HatchTurn {
    double c = 1, s = 0;
    explicit HatchTurn(double a);
};

// The outline's points in a family's frame: p - origin turned back by the
// family's angle. False when a point or a ring count is unsound.
bool HatchToFrame(const HvIntArray& counts, const KtGePoint2dArray& points, const KtGePoint2d& origin,
    const HatchTurn& turn, std::vector<KtGePoint2d>& frame, KtGeExtent& extent);
// Every ring edge's crossings; false when memory ran out.
bool HatchAddRings(const HvIntArray& counts, const std::vector<KtGePoint2d>& frame, HatchScanLine* lines, int n);
// The next span of a line: a pair of crossings by the vertex rules.
bool HatchNextSpan(HatchCrossing*& head, double& x1, double& x2);
// The view's world-to-device scale, as magnitudes; 0 without a view.
void HatchDeviceScale(const KtView* view, double& kx, double& ky);

// Where the built-in hatches' lines are anchored: half the grid snap, at
// most half the spacing S.
KtGePoint2d BuiltinHatchOrigin(const KtGePoint2d& gridSnap, double S);
// The placement of one built-in family: its angle turned by rotation
// (radians), moved across its lines by its offset, its lines S times its
// spacing factor apart.
KtGeInstance BuiltinHatchPlacement(const KtBuiltinHatchFamily& family, double rotation, double S,
    const KtGePoint2d& origin);

// Receives one span from x1 to x2 on the line at y of a family frame whose
// points map to world by toWorld; true stops the walk.
using HatchSpanSink = std::function<bool(double x1, double x2, double y, double phase, const KtGeMatrix2d& toWorld)>;

// The result of a walk over a family's spans.
enum class HatchWalk { kDone, kStopped, kFailed };

// The spans of a built-in family placed by family (MakeUniformScanLines).
// Fewer than minLines scan lines lays nothing (kDone).
HatchWalk WalkBuiltinHatchSpans(const HvIntArray& counts, const KtGePoint2dArray& points, const KtGeInstance& family,
    int minLines, const HatchSpanSink& sink);
// The spans of a pattern family under rotation (radians) and scale;
// stopWanted, when given, is asked before each scan line and ends the walk
// (kStopped) when it answers true.
HatchWalk WalkPatternHatchSpans(const KtHatchLine* line, const HvIntArray& counts, const KtGePoint2dArray& points,
    double rotation, double scale, const std::function<bool()>& stopWanted, const HatchSpanSink& sink);
// The unit vector along a pattern family's lines in world, taken from the
// first span reaching away from its phase; false while none has.
bool HatchLineDirection(double x1, double x2, double y, double phase, const KtGeMatrix2d& toWorld,
    AcGeVector2d& direction);
