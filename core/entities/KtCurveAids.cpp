/*
 * Gives the curve entities common helpers that keep no state of their own and work from their
 * arguments, the entity's property and its drawing. Pen, fill and material are set on the device
 * context, so they must be set before the drawing they are meant for. Walls are made by sampling a
 * curve into a polyline and passing it to the curve services. Arcs that a projection or matrix
 * would distort are turned into ellipses, and several checks turn away non-finite or degenerate
 * input before the geometry code uses it.
 */
#include "core/entities/KtCurveAids.h"

#include <algorithm>
#include <cmath>

#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntityAids.h"
#include "geometry/primitives/KtGe.h"

namespace kt_curves {

namespace {

bool Holds(const std::vector<std::int32_t>& ids, std::int32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

int IsSelectableBy(KtDbEntity& entity, const KtSelectList& list, std::int32_t command, int flag, bool thick,
                   bool closed)
{
    // The qualified call skips virtual dispatch; without it, an override of IsSelectable that
    // calls this function would recurse without end.
    if (entity.KtDbEntity::IsSelectable(command, flag) == 1)
        return 1;
    if (Holds(list.always, command))
        return 1;
    if (thick && Holds(list.withThickness, command))
        return 1;
    // Exactly one of the closed and open lists is consulted, so a command found only in whenOpen
    // is refused for a closed curve.
    if (closed && Holds(list.whenClosed, command))
        return 1;
    if (!closed && Holds(list.whenOpen, command))
        return 1;
    return 0;
}

void SetCurvePen(const KtDbEntity& entity, KtDC* dc, unsigned flags)
{
    const KtProperty& p = entity.Property();
    const int highlighted = ((p.Mode() & 0x2) || (flags & kRenderHighlighted)) ? 1 : 0;
    dc->SetPen(p.Pen(), highlighted, dc->IsPrinting() ? 1 : 0);
    dc->SetLineScaleFactor(p.StyleScale());
}

void SetCurveFill(const KtDbEntity& entity, KtDC* dc, bool withGradient)
{
    const KtProperty& p = entity.Property();
    std::int32_t method = 0, index = 0;
    entity.Pattern(method, index);
    dc->SetPattern(method, index);
    KtDbDrawing* dwg = entity.GetDwg();
    if (method == kPatternHatch) {
        // The entity's hatch angle adds to the drawing's and its scale multiplies it: scales 2 and
        // 0.5 give 1. Without a drawing, 0 and 1 leave the entity's own values unchanged.
        dc->SetHatchRotation(double(p.HatchAngle()) + (dwg ? dwg->HatchAngle() : 0.0));
        dc->SetHatchScale(p.HatchScale() * (dwg ? dwg->HatchScale() : 1.0));
    } else if (withGradient && method == kPatternGradient) {
        dc->SetGradientType(p.GradientType());
    }
}

void DrawFaces(const KtDbEntity& entity, KtDC* dc, const KtGeHedron& faces, unsigned flags)
{
    dc->SetMaterial(entity.GetMaterialPtr());
    dc->DrawHedron(faces, flags);
}

bool IsFlat(double z, double thickness, const AcGeVector3d& normal)
{
    // The normal must point up: (0, 0, -1) is not flat. A NaN in z or thickness fails its
    // comparison and so also counts as not flat.
    return std::fabs(z) < kZeroTol && std::fabs(thickness) < kZeroTol &&
           normal.isEqualTo(AcGeVector3d(0.0, 0.0, 1.0));
}

bool IsFinite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
bool IsFinite(const AcGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool IsUsableNormal(const AcGeVector3d& n) { return IsFinite(n) && !n.isZeroLength(); }

void EditRowsSetData(EDITDLGDATA* rows, const double* table, const std::vector<double>& mine)
{
    // Row 0 decides for the whole table and is read once before the loop, because the loop itself
    // sets that bit. The rows array must have at least one element even when mine is empty.
    const bool first = (rows[0].state & kRowFilled) == 0;
    for (std::size_t i = 0; i < mine.size(); ++i) {
        // The table is written despite its const type, so the caller's array must be modifiable
        // and hold at least as many values as mine. The first entity's value stays: after 5, 5 and
        // 7 the row still holds 5 and is marked as differing.
        double* value = const_cast<double*>(&table[i]);
        if (first) {
            *value = mine[i];
            rows[i].state |= kRowFilled;
        } else if (!KtGe::IsEqualTo(*value, mine[i])) {
            rows[i].state |= kRowDiffers;
        }
    }
}

void ArcSamples(const AcGePoint3d& centre, double radius, const AcGeVector3d& normal, const AcGeVector3d& ref,
                double start, double end, AcGePoint3d out[3])
{
    const AcGeVector3d x = ref.normal();
    // Angles count from ref towards this axis, counter-clockwise about the normal; ref must be
    // perpendicular to the normal for y to have unit length.
    const AcGeVector3d y = normal.normal().crossProduct(x);
    // The middle is a plain mean, so end must not be less than start for a counter-clockwise arc:
    // 3π/2 to π/2 would give π, on the far side, while 3π/2 to 5π/2 gives 2π.
    const double a[3] = {start, (start + end) / 2.0, end};
    for (int i = 0; i < 3; ++i)
        out[i] = centre + x * (radius * std::cos(a[i])) + y * (radius * std::sin(a[i]));
}

} // namespace kt_curves

#include "core/entities/KtCurveServices.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtSaveContext.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/primitives/KtGeEllipArc.h"

namespace kt_curves {

std::vector<KtGePoint3d> SamplePoints(const AcGeCurve3d& curve, int n)
{
    std::vector<AcGePoint3d> samples;
    curve.getSamplePoints(n, samples);
    return std::vector<KtGePoint3d>(samples.begin(), samples.end());
}

bool ProjectOntoPlane(const KtGeEllipArc3d& arc, const AcGePlane& plane, KtGeEllipArc3d& out)
{
    const AcGeVector3d n = plane.normal();
    // Removes the part of v along n, which is exact for a unit normal.
    auto flat = [&](const AcGeVector3d& v) { return v - n * v.dotProduct(n); };
    // The images of two conjugate semi-diameters are conjugate semi-diameters
    // of the image.
    const AcGePoint3d c = arc.center().orthoProject(plane);
    const AcGeVector3d u = flat(arc.majorAxis() * arc.majorRadius());
    const AcGeVector3d v = flat(arc.minorAxis() * arc.minorRadius());
    // Parallel or vanished images give a zero product: a circle in the XZ plane projected onto XY
    // loses its Z radius and is refused, leaving out untouched.
    const AcGeVector3d w = u.crossProduct(v);
    if (w.isZeroLength())
        return false;
    AcGeVector3d major, minor;
    if (!KtGeEllipArc3d::AxesFromConjugateRadii(u, v, w.normal(), major, minor) || major.isZeroLength())
        return false;
    // The minor direction is rebuilt from w so that angles run in the sense from u to v; the
    // computed minor vector supplies only its length.
    const AcGeVector3d minorDir = w.normal().crossProduct(major.normal());
    // A full ellipse is set up first because the end angles of an open arc are measured on it.
    out = KtGeEllipArc3d(c, major.normal(), minorDir, major.length(), minor.length(), 0.0, KtGeAngle::kTwoPi);
    if (!arc.isClosed()) {
        double t0 = 0.0, t1 = 0.0;
        out.evalAngle(arc.startPoint().orthoProject(plane), t0);
        out.evalAngle(arc.endPoint().orthoProject(plane), t1);
        // Keeps the end after the start: 5 and 1 become 5 and about 7.283. Equal angles become a
        // full turn.
        if (t1 <= t0)
            t1 += KtGeAngle::kTwoPi;
        out.setAngles(t0, t1);
    }
    return true;
}

bool IsUsableMatrix(const KtGeMatrix3d& m)
{
    // Every entry is checked first, so the singularity test works on finite numbers only.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!std::isfinite(m.entry[r][c]))
                return false;
    return !m.isSingular();
}

void SaveAsPolyline(KtSaveContext& ctx, const KtDbEntity& entity, const KtGePoly& poly)
{
    if (!KtGetCurveServices().SavePolyBody(ctx, entity, poly))
        throw KtFileException(PfFileCause::Generic, 0, ctx.GetName().c_str(),
                              "A filled circle or ellipse cannot be saved for a file version before 413: "
                              "the polyline it is written as is not built yet.");
}

} // namespace kt_curves

#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtSet.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePoly.h"

namespace kt_curves {

void DrawFlatArc(KtDC* dc, const KtGeCircArc2d& arc, unsigned flags)
{
    if (!(flags & kRenderRubberband) || (flags & kRenderIgnoreLayers)) {
        dc->DrawArc(arc, flags);
        return;
    }
    const KtGeMatrix3d m = dc->getTransformation();
    // Nothing is drawn for such a matrix, and the return comes before push, so there is nothing to
    // pop.
    if (!IsUsableMatrix(m))
        return;
    // Cancels the context's matrix, because a curve already transformed by m would otherwise be
    // transformed a second time.
    dc->push(KtGeMatrix3d(m.inverse()));
    if (m.isUniScaledOrtho()) {
        const double r = std::fabs(m.scale() * arc.Radius());
        if (r >= kZeroTol) {
            // The sweep is taken from the original angles and added back after start is
            // normalized, so a wrap cannot shorten it: 0 to π/2 turned by π runs from π to 3π/2.
            const double included = double(arc.EndAng()) - double(arc.StartAng());
            double start = arc.StartAng();
            // Mirroring takes an angle a to π - a and reverses the sense, so the old end becomes
            // the new start: 0 to π/2 becomes π/2 to π before the rotation is added.
            if (m.IsMirrored())
                start = KtGeAngle::kPi - double(arc.EndAng());
            AcGePoint3d c(arc.Center().x, arc.Center().y, 0.0);
            c.transformBy(m);
            start = double(KtGeAngle::Normal(start + double(m.getRotation())));
            KtGeCircArc2d moved(AcGePoint2d(c.x, c.y), r, start, start + included, AcGeVector2d(1.0, 0.0), false);
            dc->DrawArc(moved, flags);
        }
    } else {
        KtGeEllipArc3d e(arc);
        e.TransformBy(m);
        if (e.minorRadius() < kZeroTol)
            dc->DrawArc(arc, flags);
        else
            dc->DrawEllipse(e, flags);
    }
    dc->pop();
}

KtGeHedron* CurvedWall(const KtDbEntity& entity, const AcGeCircArc3d& curve, bool closed, double thickness,
                       const AcGeVector3d& normal)
{
    if (!HasThickness(thickness))
        return nullptr;
    KtDbDrawing* dwg = entity.GetDwg();
    // At least two points are needed to form a segment; 36 is used when the entity belongs to no
    // drawing.
    const int n = std::max(2, dwg ? dwg->EllipseSegments() : 36);
    std::vector<KtGePoint3d> points = SamplePoints(curve, n);
    KtGePoly poly;
    poly.m_flags = closed ? KtGePoly::kClosed : 0;
    poly.m_count = static_cast<std::uint32_t>(points.size());
    // The polyline points into the local vector, which must not be resized before the wall has
    // been built.
    poly.m_points = points.data();
    return KtGetCurveServices().PolyWallHedron(poly, thickness, normal);
}

KtSet* EllipseStandIn(const KtDbEntity& entity, const KtGeCircArc2d& arc)
{
    auto* set = new KtSet;
    // The ellipse takes the arc as it stands; the transform is left to the caller, who receives
    // the newly allocated set.
    auto* e = new KtDbEllipse(KtGeEllipArc3d(arc));
    e->SetProperty(entity.Property());
    set->Add(e);
    return set;
}

double AngleAbout(const AcGeVector3d& a, const AcGeVector3d& b, const AcGeVector3d& n)
{
    // Both arguments scale with the lengths of a and b, so neither needs unit length, but both
    // should lie perpendicular to n. The result is signed, from -π to π: from X to -Y about Z it
    // is -π/2, not 3π/2.
    return std::atan2(a.crossProduct(b).dotProduct(n.normal()), a.dotProduct(b));
}

AcGeVector3d ArbitraryX(const AcGeVector3d& normal)
{
    AcGeVector3d x, y;
    KtGe::ArbitraryAxes(normal, x, y);
    return x;
}

} // namespace kt_curves

#include "core/stream/KtLoad.h"
#include "platform/PfArchive.h"

namespace kt_curves {

double ReadFiniteDouble(KtLoad& load, const char* what)
{
    const double v = load.ReadDouble();
    // Infinities are refused as well as NaN. The argument what completes the message, so "radius"
    // gives "stream: a radius that is not a number".
    if (!std::isfinite(v))
        throw PfArchiveError(PfArchiveCause::BadValue, std::string("stream: a ") + what + " that is not a number");
    return v;
}

} // namespace kt_curves
