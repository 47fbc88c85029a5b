#pragma once
// What the line, arc, circle and ellipse share: their pen and fill, the
// face list drawn with the entity's material, the flatness test of Is3D, the
// edit table's fill and compare, the command lists of IsSelectable held as
// data, and the message ids of their refusals.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/entities/KtDbEntity.h"
#include "geometry/ge/AcGeCurve.h"
#include "geometry/ge/AcGeVector.h"
#include "geometry/primitives/KtGePoint.h"

class KtDC;
class KtGeHedron;

namespace kt_curves {

inline constexpr double kZeroTol = 1e-6;
// Message ids and their flags.
inline constexpr int kMsgVertexExists = 9476; // "A vertex already exists at that point"
inline constexpr unsigned kMsgVertexExistsFlags = 0x1610;
inline constexpr int kMsgPointsSame = 8844; // "Points can't be the same."
inline constexpr unsigned kMsgPointsSameFlags = 0x9820;
// Edit table: a number field, and the row's third word.
inline constexpr std::int32_t kRowNumber = 17;
inline constexpr std::int32_t kRowReserved = static_cast<std::int32_t>(0x80000000u);
// Number types.
inline constexpr std::int32_t kFmtLength = 0x04020103;
inline constexpr std::int32_t kFmtAngle = 0x00030103;
inline constexpr std::int32_t kFmtSpan = 0x04030103;
inline constexpr std::int32_t kFmtArea = 0x00040103;
inline constexpr std::int32_t kFmtBarPoint = 0x00020508;
// Pattern methods.
inline constexpr std::int32_t kPatternHatch = 2;
inline constexpr std::int32_t kPatternGradient = 6;
// Edit protocol state bits of a row.
inline constexpr std::uint32_t kRowFilled = 0x1;
inline constexpr std::uint32_t kRowDiffers = 0x2;
inline constexpr std::uint32_t kRowChanged = 0x4;
// Controls and commands of the bars.
inline constexpr int kCtlExtrusionThickness = 2363;
inline constexpr int kCmdEditVertices = 157;
inline constexpr int kCmdTransformFlip = 199;

// A command list of IsSelectable: the ids it always takes, and the ids it
// takes only under a condition of the entity (thickness, closed or open).
struct KtSelectList {
    std::vector<std::int32_t> always;
    std::vector<std::int32_t> withThickness;
    std::vector<std::int32_t> whenClosed;
    std::vector<std::int32_t> whenOpen;
};
// The entity's answer: base rules first, then the list.
int IsSelectableBy(KtDbEntity& entity, const KtSelectList& list, std::int32_t command, int flag, bool thick,
                   bool closed);

// Pen (highlighted when the mode or the render flags say so) and line scale.
void SetCurvePen(const KtDbEntity& entity, KtDC* dc, unsigned flags);
// The fill of a closed curve: pattern pair, hatch rotation and scale of the
// drawing, gradient kind (gradient only when withGradient).
void SetCurveFill(const KtDbEntity& entity, KtDC* dc, bool withGradient);
// Draws the face list in the entity's material.
void DrawFaces(const KtDbEntity& entity, KtDC* dc, const KtGeHedron& faces, unsigned flags);

// Flat: z and thickness zero within 1e-6 and the normal the Z axis.
bool IsFlat(double z, double thickness, const AcGeVector3d& normal);
// A thickness below 1e-6 in size counts as none everywhere.
inline bool HasThickness(double t) { return !(t > -kZeroTol && t < kZeroTol); }
// Finite and not a zero vector.
bool IsUsableNormal(const AcGeVector3d& n);
bool IsFinite(const KtGePoint3d& p);
bool IsFinite(const AcGeVector3d& v);

// The edit protocol: the first entity fills the rows' values (and marks
// them filled); a later one marks the rows whose values differ from its own.
void EditRowsSetData(EDITDLGDATA* rows, const double* table, const std::vector<double>& mine);
// Whether row i was changed by the user.
inline bool RowChanged(const EDITDLGDATA* rows, int i) { return (rows[i].state & kRowChanged) != 0; }

// The three sample points of a circular arc: start, middle, end.
void ArcSamples(const AcGePoint3d& centre, double radius, const AcGeVector3d& normal, const AcGeVector3d& ref,
                double start, double end, AcGePoint3d out[3]);

} // namespace kt_curves

class AcGePlane;
class KtGeEllipArc3d;
class KtSaveContext;
class KtGePoly;

namespace kt_curves {

// n points of the curve at equal parameter steps from its start to its end
// parameter, both included.
std::vector<KtGePoint3d> SamplePoints(const AcGeCurve3d& curve, int n);
// The elliptical arc projected orthogonally onto the plane; false when it
// is seen edge-on (the projection is no ellipse).
bool ProjectOntoPlane(const KtGeEllipArc3d& arc, const AcGePlane& plane, KtGeEllipArc3d& out);
// A matrix an entity can be transformed by: finite and not singular.
bool IsUsableMatrix(const KtGeMatrix3d& m);
// The record of a closed polyline written in place of a filled closed
// curve for an older file version, through the polyline entity; a failure
// the user reads when that entity is not there to write it.
void SaveAsPolyline(KtSaveContext& ctx, const KtDbEntity& entity, const KtGePoly& poly);
// The deepest nesting of groups a file may hold.
inline constexpr int kMaxNesting = 256;

} // namespace kt_curves

class AcGeCircArc3d;
class KtGeCircArc2d;

namespace kt_curves {

// A flat arc or circle of a 2D program: drawn as it stands, or, in an XOR
// rubber band, already transformed by the context's matrix (an ellipse when
// the matrix does not keep circles round).
void DrawFlatArc(KtDC* dc, const KtGeCircArc2d& arc, unsigned flags);
// The curved wall of an arc or circle: the curve sampled with the drawing's
// segment count into a polyline whose face list, at the thickness along the
// normal, the polyline entity builds. Null for no thickness.
KtGeHedron* CurvedWall(const KtDbEntity& entity, const AcGeCircArc3d& curve, bool closed, double thickness,
                       const AcGeVector3d& normal);
// A free set holding the ellipse that stands for a flat arc or circle under
// a transform, with the entity's properties.
KtSet* EllipseStandIn(const KtDbEntity& entity, const KtGeCircArc2d& arc);
// The counter-clockwise angle about n from a to b.
double AngleAbout(const AcGeVector3d& a, const AcGeVector3d& b, const AcGeVector3d& n);
// The X axis of the arbitrary-axis frame of a normal.
AcGeVector3d ArbitraryX(const AcGeVector3d& normal);

} // namespace kt_curves

class KtLoad;

namespace kt_curves {

// A double of a curve's record (a thickness, width, radius or ratio): a
// value that is not a number refuses the record as the reader refuses any
// non-finite geometry value.
double ReadFiniteDouble(KtLoad& load, const char* what);

} // namespace kt_curves
