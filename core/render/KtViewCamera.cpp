// The camera: eye, target, lens and projection, the frustum and the four
// matrices, fitting the view to an extent and the standard orthographic views.
#include "core/render/KtView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"

namespace {

constexpr double kFixedTol = 1e-6;
constexpr double kHalfPi = 1.5707963267948977;

// The comparison is strict, and a NaN compares false, so NaN counts as non-zero here. Callers that
// divide by or store the value test std::isfinite as well.
bool IsZero(double v, double tol = kFixedTol)
{
    return std::fabs(v) < tol;
}

// The setting is a percentage and the result a fraction: 10 gives 0.1, which the fits multiply by
// a size to get the extra margin.
double Enlargement()
{
    return KtIni::GetIndex(kEnlargePercentage) / 100.0;
}

// The eight corners of an extent.
void Corners(const KtGeExtent& e, KtGePoint3d corners[8])
{
    const KtGePoint3d& a = e.Min();
    const KtGePoint3d& b = e.Max();
    // Bit 0 of i selects x, bit 1 y and bit 2 z, each from the minimum or the maximum. Corner 5
    // (binary 101) is therefore (b.x, a.y, b.z).
    for (int i = 0; i < 8; ++i)
        corners[i] = KtGePoint3d((i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z);
}

// Arguments run row by row. Translation sits in the fourth column, so points are column vectors
// and in a product the rightmost matrix acts first.
KtGeMatrix3d Rows(double a00, double a01, double a02, double a03, double a10, double a11, double a12, double a13,
                  double a20, double a21, double a22, double a23, double a30, double a31, double a32, double a33)
{
    return KtGeMatrix3d(a00, a01, a02, a03, a10, a11, a12, a13, a20, a21, a22, a23, a30, a31, a32, a33);
}

KtGeMatrix3d Scaling(double sx, double sy, double sz)
{
    return Rows(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
}

KtGeMatrix3d Translation(double x, double y, double z)
{
    return Rows(1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1);
}

// The signed distance of p from the infinite line through s and e: positive
// when (p - s) x (e - s) is positive.
double SignedDistance(const AcGePoint2d& p, const AcGePoint2d& s, const AcGePoint2d& e)
{
    const AcGeVector2d d = e - s;
    const double length = std::hypot(d.x, d.y);
    // Written as a negated test so that a NaN length is caught along with a zero one. A line
    // without direction reports distance 0.
    if (!(length > 0))
        return 0.0;
    const AcGeVector2d q = p - s;
    const double cross = q.x * d.y - q.y * d.x;
    return cross / length;
}

// The line s-e moved sideways by distance along its right-hand normal (the
// direction turned by -90 degrees).
void MoveLine(AcGePoint2d& s, AcGePoint2d& e, double distance)
{
    const AcGeVector2d d = e - s;
    const double length = std::hypot(d.x, d.y);
    if (!(length > 0))
        return;
    // This normal matches the sign of SignedDistance, so moving a line by the signed distance of p
    // makes it pass through p. For the line (0,0)-(0,1) and p = (2,0) the distance is 2, n is
    // (1,0), and the line lands on x = 2.
    const AcGeVector2d n(d.y / length, -d.x / length);
    s += n * distance;
    e += n * distance;
}

// The intersection of two infinite lines; false for parallel lines.
bool Intersect(const AcGePoint2d& a0, const AcGePoint2d& a1, const AcGePoint2d& b0, const AcGePoint2d& b1, AcGePoint2d& out)
{
    const AcGeVector2d r = a1 - a0;
    const AcGeVector2d s = b1 - b0;
    // Crossing a0 + r*t = b0 + s*u with s removes u, which leaves t as a quotient over this
    // denominator.
    const double den = r.x * s.y - r.y * s.x;
    // The tiny tolerance rejects only lines that are parallel to within rounding. Nearly parallel
    // ones still give a distant point, and the finite check at the end turns an overflow into
    // false. In that case out has already been written, so callers must look at the result first.
    if (IsZero(den, 1e-300) || !std::isfinite(den))
        return false;
    const AcGeVector2d q = b0 - a0;
    const double t = (q.x * s.y - q.y * s.x) / den;
    out = a0 + r * t;
    return std::isfinite(out.x) && std::isfinite(out.y);
}

} // namespace

// Limits the lens to 1 to 170 degrees, which keeps the tangent in UpdateFrustum finite and above
// zero. Only the angle is stored; the frustum and matrices follow with the next SetView or
// projection change.
void KtView::SetViewAngle(KtGeAngle angle)
{
    constexpr double kMin = 1.0 * 3.14159265358979323846 / 180.0;
    constexpr double kMax = 170.0 * 3.14159265358979323846 / 180.0;
    const double a = angle;
    // A NaN lens is no angle: the narrowest is the safe answer.
    m_viewAngle = !(a >= kMin) ? kMin : (a > kMax ? kMax : a);
}

void KtView::SetViewFront(double front)
{
    // Plane distances are kept as magnitudes. The eye looks along negative z, and the frustum code
    // puts in the minus sign itself.
    m_front = std::fabs(front);
}

void KtView::SetViewBack(double back)
{
    m_back = std::fabs(back);
}

void KtView::SetView(const KtGePoint3d& eye, const KtGePoint3d& target)
{
    const double distance = eye.distanceTo(target);
    // The negated comparison also rejects NaN. A refused call leaves the former camera complete,
    // because nothing has been assigned yet.
    if (!(distance >= kFixedTol) || !std::isfinite(distance))
        return; // eye on the target, or a point that is no point
    m_eye = eye;
    m_target = target;
    // The frustum must come first: it sets the front, back and projection plane that
    // ProjectionMatrix reads, and in a standard orthographic view it may move m_eye, which
    // ViewMatrix reads.
    UpdateFrustum();
    UpdateMatrices();
}

void KtView::SetPolarView(const KtGePoint3d& target, double distance, KtGeAngle azimuth, KtGeAngle elevation, double,
                          double, KtGeAngle lens)
{
    // Spherical to Cartesian, with elevation measured from the xy plane. Azimuth -90 degrees,
    // elevation 0 and distance 10 put the eye 10 units from the target on its negative y side.
    const double ce = std::cos(elevation);
    const KtGePoint3d eye(target.x + distance * ce * std::cos(azimuth), target.y + distance * ce * std::sin(azimuth),
                          target.z + distance * std::sin(elevation));
    // A zero lens means keep the present one. It has to be set before SetView, since the
    // perspective frustum is computed from it there.
    if (!IsZero(lens))
        SetViewAngle(lens);
    SetView(eye, target);
}

int KtView::Flip()
{
    if (!Is3D())
        return 1;
    // Adding target minus eye to the target puts the eye at the mirrored point. With the target at
    // the origin, eye (10, 0, 5) goes to (-10, 0, -5). With flag 0x10 the z part is negated once
    // more, so the eye keeps its height and goes to (-10, 0, 5).
    AcGeVector3d v = m_target - m_eye;
    if (m_renderFlags & 0x10)
        v.z = -v.z;
    SetView(m_target + v, m_target);
    Update(kCmdRedraw, 2);
    return 1;
}

// Changing the projection drops zoom and pan but leaves eye and target to the frustum update. The
// kind must be stored first, because both updates branch on it.
void KtView::ResetProjection(int kind)
{
    m_projection = kind;
    m_zoom = 1.0;
    m_offset = AcGeVector2d(0, 0);
    UpdateFrustum();
    UpdateMatrices();
}

void KtView::SetParallel()
{
    ResetProjection(kParallel);
}

void KtView::SetPerspective()
{
    ResetProjection(kPerspective);
}

void KtView::SetOblique()
{
    // A zero angle would send ProjectionMatrix down its parallel branch, and a zero scale would
    // give no shear, so both get usable defaults: 30 degrees and 1.
    if (static_cast<double>(m_obliqueAngle) == 0.0)
        m_obliqueAngle = 0.5235987755982988;
    if (IsZero(m_obliqueScale))
        m_obliqueScale = 1.0;
    ResetProjection(kOblique);
}

KtGeMatrix3d KtView::ViewMatrix() const
{
    AcGeVector3d d = m_target - m_eye;
    const double length = d.length();
    if (length > 0)
        d /= length;
    // The horizontal length of the unit view direction: 0 when looking straight up or down, 1 when
    // looking level.
    const double r = std::hypot(d.x, d.y);
    const KtGeMatrix3d t = Translation(-m_eye.x, -m_eye.y, -m_eye.z);
    KtGeMatrix3d a;
    // Turns the scene about z until the horizontal view direction points along +y. A vertical view
    // has no heading, so this step is left out. The tolerance matters because the cosine in
    // SetPolarView leaves a tiny residue for a top view, and dividing by that would turn the
    // picture by rounding noise.
    if (!IsZero(r))
        a = Rows(d.y / r, -d.x / r, 0, 0, d.x / r, d.y / r, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    // Tilts about x so that the view direction (0, r, d.z) becomes (0, 0, -1). Looking straight
    // down gives r = 0 and d.z = -1, which makes this the identity: world x points right and world
    // y up.
    const KtGeMatrix3d b = Rows(1, 0, 0, 0, 0, -d.z, r, 0, 0, -r, -d.z, 0, 0, 0, 0, 1);
    const double c = std::cos(m_roll), s = std::sin(m_roll);
    const KtGeMatrix3d roll = Rows(c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    // Read from the right: move the eye to the origin, turn to the heading, tilt, then roll about
    // the line of sight.
    return roll * b * a * t;
}

void KtView::ObliqueTerms(double& cx, double& cy) const
{
    // The sideways and upward shift for each unit of depth. Scale 1 at 30 degrees gives about
    // 0.866 and 0.5.
    cx = m_obliqueScale * std::cos(m_obliqueAngle);
    cy = m_obliqueScale * std::sin(m_obliqueAngle);
}

KtGeMatrix3d KtView::ProjectionMatrix() const
{
    const double l = ViewLeft(), r = ViewRight(), b = ViewBottom(), t = ViewTop();
    const double w = r - l, h = t - b;
    const double front = m_front, back = m_back, plane = m_projPlane;
    const double depth = back - front;
    const double zm = m_zoom;
    if (IsPerspective()) {
        // UpdateFrustum sets the projection plane to the front plane, which makes k zero and
        // leaves w2 and h2 equal to the window size.
        const double k = (plane - front) / depth;
        const double w2 = w + w * (back / front) * k;
        const double h2 = h + h * (back / front) * k;
        const double c = -front / back;
        const double e = 1.0 / (1.0 + c);
        // Maps depth to 0 on the front plane and -1 on the back plane after division by w, which
        // is -z. With front 1 and back 101, scaled z is -1/101 at the front and gives 0; at the
        // back it is -1 and gives -1. The parallel and oblique matrices produce the same range.
        const KtGeMatrix3d m = Rows(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, e, -c * e, 0, 0, -1, 0);
        const KtGeMatrix3d s = Scaling(2 * plane * zm / (w2 * back), 2 * plane * zm / (h2 * back), 1 / back);
        // Shears an off-centre window onto the view axis, so that its edges land on -1 and 1 when
        // zoom is 1.
        const KtGeMatrix3d sh = Rows(1, 0, (l + r) / (2 * plane), 0, 0, 1, (b + t) / (2 * plane), 0, 0, 0, 1, 0, 0, 0, 0, 1);
        return m * s * sh;
    }
    const KtGeMatrix3d zoom = Scaling(zm, zm, 1);
    // The x and y rows below have no centre term, so the window is taken as centred on the view
    // axis, as FitParallel sets it.
    if (IsParallel() || static_cast<double>(m_obliqueAngle) == 0.0)
        return Rows(2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, 1 / depth, front / depth, 0, 0, 0, 1) * zoom;
    double cx = 0, cy = 0;
    ObliqueTerms(cx, cy);
    // Widens the window to leave room for the shear. Terms of 0.866 and 0.5 give a factor of 1.866
    // in both directions, which keeps the aspect.
    const double m = 1 + std::max(cx, cy);
    const double w2 = m * w, h2 = m * h;
    const double s = m_eye.distanceTo(m_target);
    // Multiplying by s as well moves the zero of the shear to z = -s, the depth of the target.
    // Points in that plane stay put, and a point one unit nearer shifts by -cx and -cy in eye
    // units.
    const double u = -2 * cx / w2, v = -2 * cy / h2;
    return Rows(2 / w2, 0, u, u * s, 0, 2 / h2, v, v * s, 0, 0, 1 / depth, front / depth, 0, 0, 0, 1) * zoom;
}

void KtView::UpdateMatrices()
{
    m_view = ViewMatrix();
    m_viewInv = m_view.inverse();
    // The pan offset is applied before the projection and is therefore in eye-space units.
    m_proj = ProjectionMatrix() * Translation(m_offset.x, m_offset.y, 0);
    m_projInv = m_proj.inverse();
    ComposeMatrices();
    // These values stand when there is no client rectangle or it is empty, as with a minimised
    // window. Otherwise MapToViewport is called with the real rectangle.
    m_devCentre = AcGeVector2d(0, 0);
    m_devHalf = AcGeScale2d(100, 100);
    CRect client;
    if (ClientRect(client) && !client.IsRectEmpty())
        MapToViewport(&client);
    m_mapState |= kMapped3d;
}

void KtView::UpdateFrustum()
{
    m_front = 1.0;
    if (m_pDwg) {
        KtGeExtent e;
        e.SetToEmpty();
        KtGeExtent entities;
        if (m_pDwg->GetExtent(entities, false))
            e += entities;
        // The drawing limits are added at z = 0 whether or not the entities gave an extent, so the
        // corners below have something to measure in a drawing without entities.
        const KtGeBox2d limits = m_pDwg->LimitsBox();
        e += AcGePoint3d(limits.Min().x, limits.Min().y, 0);
        e += AcGePoint3d(limits.Max().x, limits.Max().y, 0);
        KtGePoint3d corners[8];
        Corners(e, corners);
        // m_view is not rebuilt until UpdateMatrices runs, so a local view matrix is made from the
        // current eye and target.
        if (m_flags & kOrthoAny) {
            // Back off so that the whole drawing lies in front of the eye.
            const KtGeMatrix3d view = ViewMatrix();
            // Starting at zero means only corners behind the eye count, since points in front have
            // negative z. A corner 10 units behind moves the eye back by 15 and ends 5 units in
            // front. The target and the view direction do not change.
            double zmax = 0.0;
            for (const KtGePoint3d& c : corners)
                zmax = std::max(zmax, (view * c).z);
            if (!IsZero(zmax)) {
                AcGeVector3d d = m_target - m_eye;
                const double length = d.length();
                if (length > 0)
                    m_eye -= d * (1.5 * zmax / length);
            }
        }
        double dmax = 0.0;
        for (const KtGePoint3d& c : corners)
            dmax = std::max(dmax, m_eye.distanceTo(c));
        // Twice the farthest corner distance leaves room behind the drawing, and front + 1 keeps
        // the depth that ProjectionMatrix divides by at 1 or more.
        m_back = std::max(2 * dmax, m_front + 1);
    } else {
        m_back = 10000.0;
    }
    if (m_front > m_back)
        m_back = 10 * m_front;
    if (IsPerspective()) {
        // The lens spans the width, and the height follows from the aspect. 90 degrees with front
        // 1 and aspect 2 gives half sizes of 1 and 0.5.
        const double w = m_front * std::tan(m_viewAngle / 2.0);
        const double h = w / m_aspect;
        m_frustum.set(-w, -h, -m_front, w, h, -m_back);
    } else {
        // Outside perspective the x and y window is kept and only the depth is replaced.
        // FitParallel relies on this when it sets the window before calling SetView.
        m_frustum.set(m_frustum.Min().x, m_frustum.Min().y, -m_front, m_frustum.Max().x, m_frustum.Max().y, -m_back);
        const double w = ViewRight() - ViewLeft();
        const double h = ViewTop() - ViewBottom();
        const double boxAspect = IsZero(h) ? m_aspect : w / h;
        if (boxAspect != m_aspect) {
            // Only the side that is too short grows, about the centre, so what was visible stays
            // visible. A 4 by 4 window at aspect 2 becomes 8 by 4.
            const KtGePoint3d c = m_frustum.Center();
            double hw = w / 2, hh = h / 2;
            if (boxAspect < m_aspect)
                hw *= m_aspect / boxAspect;
            else
                hh *= boxAspect / m_aspect;
            // A zero-sized frustum has no shape to keep; it stays as it is.
            if (std::isfinite(hw) && std::isfinite(hh))
                m_frustum.set(c.x - hw, c.y - hh, -m_front, c.x + hw, c.y + hh, -m_back);
        }
    }
    m_projPlane = m_front;
}

void KtView::MakePyramid(KtGePoint3d points[5]) const
{
    // The window is measured on the front plane. Similar triangles scale it to the back plane,
    // which holds for a perspective view: a half width of 0.5 with front 1 and back 1000 becomes
    // 500.
    const double q = m_back / m_front;
    const double l = ViewLeft() * q, r = ViewRight() * q, b = ViewBottom() * q, t = ViewTop() * q;
    points[0] = m_eye;
    // Starts at the lower left and runs counter-clockwise as the viewer sees it. Points 1 to 4 are
    // converted to world coordinates, like the eye in point 0.
    const KtGePoint3d eye[4] = {{l, b, -m_back}, {r, b, -m_back}, {r, t, -m_back}, {l, t, -m_back}};
    for (int i = 0; i < 4; ++i)
        points[i + 1] = m_viewInv * eye[i];
}

// Mode 0 applies the change in eye space, mode 1 in world space. backward must be the exact
// inverse of forward, because the inverse matrix is updated by the reversed product and not
// recomputed. m_eye and m_target stay unchanged, and UpdateMatrices builds m_view from those.
void KtView::ChangeViewMatrices(const KtGeMatrix3d& forward, const KtGeMatrix3d& backward, int mode)
{
    if (mode == 0) {
        m_view = forward * m_view;
        m_viewInv = m_viewInv * backward;
    } else if (mode == 1) {
        m_view = m_view * forward;
        m_viewInv = backward * m_viewInv;
    }
    ComposeMatrices();
}

void KtView::Motion(const AcGeVector3d& v, int mode)
{
    ChangeViewMatrices(AcGeMatrix3d::translation(v), AcGeMatrix3d::translation(-v), mode);
}

void KtView::Rotation(KtGeAngle angle, const AcGeVector3d& axis, int mode)
{
    // The axis passes through the origin of the space chosen by mode: the eye for mode 0, the
    // world origin for mode 1.
    ChangeViewMatrices(AcGeMatrix3d::rotation(angle, axis, AcGePoint3d::kOrigin),
                       AcGeMatrix3d::rotation(-static_cast<double>(angle), axis, AcGePoint3d::kOrigin), mode);
}

void KtView::Zoom(double factor, const KtGePoint3d* centre, int flag)
{
    if (IsZero(factor) || !std::isfinite(factor))
        return;
    if (Is3D()) {
        // In 3D the zoom is a scale in the projection matrix. Calling SetView with the same points
        // rebuilds the matrices with it, and centre is not used.
        m_zoom *= factor;
        SetView(m_eye, m_target);
        CRect client;
        if (ClientRect(client))
            MapToViewport(&client);
        return;
    }
    const KtGeSize2d size = m_box2d.Size();
    // A factor above 1 magnifies by shrinking the box: width 100 with factor 2 becomes 50. The
    // zero test above protects these divisions.
    const double hw = size.width / 2 / factor, hh = size.height / 2 / factor;
    const KtGePoint2d c = centre ? KtGePoint2d(centre->x, centre->y) : m_box2d.Center();
    KtGeBox2d box(c.x - hw, c.y - hh, c.x + hw, c.y + hh);
    box.Normalize(kFixedTol);
    if (!std::isfinite(box.Min().x) || !std::isfinite(box.Max().x) || !std::isfinite(box.Min().y) ||
        !std::isfinite(box.Max().y))
        return;
    m_box2d = box;
    Set2d(&m_box2d, kCmdZoom, flag != 0);
}

// Gathers points in eye space through m_view, which must therefore match the current camera.
// lastZSize may be null; otherwise it receives the world z size of the last extent added, or 0
// when the fallback supplied the points.
void KtView::CollectCorners(const KtGeExtent& extent, int command, std::vector<KtGePoint3d>& eyeCorners,
                            double* lastZSize) const
{
    eyeCorners.clear();
    double last = 0.0;
    auto add = [&](const KtGeExtent& e) {
        KtGePoint3d corners[8];
        Corners(e, corners);
        for (const KtGePoint3d& c : corners)
            eyeCorners.push_back(m_view * c);
        last = e.Max().z - e.Min().z;
    };
    if (command == kCmdNone) {
        KtGeExtent sheet;
        GetSheetExtent(sheet);
        add(sheet);
    } else if (m_pDwg) {
        // A selection fit without a selection falls back to all entities.
        const bool selection = command == kCmdFitSelection && m_pDwg->HasSelection();
        m_pDwg->ForEachEntityExtent(selection, [&](const KtGeExtent& e) {
            if (!e.IsEmpty())
                add(e);
        });
    }
    if (eyeCorners.empty()) {
        // No entity gave an extent: the given extent's box in eye space.
        KtGeBox2d box;
        GetExtent_EC(extent, box);
        // Two opposite corners are enough for a parallel fit, which only needs the box around
        // them.
        eyeCorners.push_back(KtGePoint3d(box.Min().x, box.Min().y, 0));
        eyeCorners.push_back(KtGePoint3d(box.Max().x, box.Max().y, 0));
        // Perspective fits look at the extent's own corners.
        if (IsPerspective()) {
            eyeCorners.clear();
            KtGePoint3d corners[8];
            Corners(extent, corners);
            for (const KtGePoint3d& c : corners)
                eyeCorners.push_back(m_view * c);
        }
    }
    if (lastZSize)
        *lastZSize = std::fabs(last);
}

void KtView::FitParallel(const KtGeExtent& extent, int command)
{
    std::vector<KtGePoint3d> corners;
    double lastZ = 0.0;
    CollectCorners(extent, command, corners, &lastZ);
    KtGeExtent x;
    x.SetToEmpty();
    for (const KtGePoint3d& c : corners)
        x += c;
    const KtGePoint3d c = x.Center();
    double width = x.Max().x - x.Min().x;
    double height = x.Max().y - x.Min().y;
    // A flat or single-point extent would otherwise divide by zero. Zero height takes its value
    // from the width; if that is zero too, the ratio becomes 1.
    if (IsZero(height))
        height = width / m_aspect;
    const double ratio = IsZero(height) ? 1.0 : width / height;
    // Grows the short side to the window's aspect: 10 by 10 at aspect 2 becomes 20 by 10. An
    // enlargement of 0.1 then makes it 22 by 11.
    if (ratio < m_aspect)
        width *= m_aspect / ratio;
    else
        height *= ratio / m_aspect;
    const double g = Enlargement();
    width += width * g;
    height += height * g;
    const double zmax = x.Max().z, zmid = (x.Min().z + x.Max().z) / 2;
    // Checked before any member changes, so an unusable box leaves the camera as it was.
    if (!std::isfinite(width) || !std::isfinite(height) || !std::isfinite(zmax))
        return;
    m_frustum.set(-width / 2, -height / 2, -m_front, width / 2, height / 2, -m_back);
    // The depth margin keeps everything fitted beyond the front plane: the
    // eye stands twice the last extent's height further back.
    const double margin = lastZ;
    // Eye and target share x and y in the old eye space, so the view direction is kept and only
    // the position changes. With zmax 5, front 1 and lastZ 3 the eye stands at z = 12, 7 units
    // before the nearest point. m_viewInv still belongs to the old view here, so both points must
    // be converted before SetView.
    const KtGePoint3d eye = m_viewInv * KtGePoint3d(c.x, c.y, zmax + m_front + 2 * margin);
    const KtGePoint3d target = m_viewInv * KtGePoint3d(c.x, c.y, zmid);
    m_zoom = 1.0;
    m_offset = AcGeVector2d(0, 0);
    SetView(eye, target);
    Update(kCmdRedraw, 2);
}

// Solves the fit as two flat problems, x against depth and y against depth, with depth = -z. Each
// side of the view pyramid is a line that is pushed out or in until it touches the outermost
// point, and the lines then cross at the new eye. The lens is unchanged because the lines move
// without turning.
void KtView::FitPerspective(const KtGeExtent& extent, int command)
{
    const double l = ViewLeft(), r = ViewRight(), b = ViewBottom(), t = ViewTop(), f = m_front;
    // The end points are ordered so that a positive SignedDistance means outside on both sides:
    // left runs towards the eye, right away from it.
    AcGePoint2d left0(l, f), left1(0, 0), right0(0, 0), right1(r, f);
    AcGePoint2d bottom0(b, f), bottom1(0, 0), top0(0, 0), top1(t, f);
    const double g = Enlargement();
    const KtGePoint3d target = m_view * m_target;
    const AcGePoint2d tx(target.x, -target.z), ty(target.y, -target.z);
    // For a target inside the pyramid both distances are negative and the larger belongs to the
    // nearer side. The margin is a quarter of the enlargement times that distance, and positive.
    const double mx = -std::max(SignedDistance(tx, left0, left1), SignedDistance(tx, right0, right1)) * g * 0.25;
    const double my = -std::max(SignedDistance(ty, bottom0, bottom1), SignedDistance(ty, top0, top1)) * g * 0.25;
    std::vector<KtGePoint3d> corners;
    CollectCorners(extent, command, corners, nullptr);
    // Starting at minus infinity lets the first corner set the value even when it lies inside. The
    // lines can then move inwards and bring the eye closer.
    double d1 = -std::numeric_limits<double>::infinity(), d2 = d1, d3 = d1, d4 = d1;
    for (const KtGePoint3d& q : corners) {
        const AcGePoint2d qx(q.x, -q.z), qy(q.y, -q.z);
        d1 = std::max(d1, SignedDistance(qx, left0, left1));
        d2 = std::max(d2, SignedDistance(qx, right0, right1));
        d3 = std::max(d3, SignedDistance(qy, bottom0, bottom1));
        d4 = std::max(d4, SignedDistance(qy, top0, top1));
    }
    if (corners.empty())
        return;
    MoveLine(left0, left1, d1 + mx);
    MoveLine(right0, right1, d2 + mx);
    MoveLine(bottom0, bottom1, d3 + my);
    MoveLine(top0, top1, d4 + my);
    AcGePoint2d apex1, apex2;
    if (!Intersect(left0, left1, right0, right1, apex1) || !Intersect(bottom0, bottom1, top0, top1, apex2))
        return;
    // The two crossings usually differ in depth. The smaller is further back, so both directions
    // fit: depths -5 and -2 put the eye at z = 5.
    const KtGePoint3d eye = m_viewInv * KtGePoint3d(apex1.x, apex2.x, -std::min(apex1.y, apex2.y));
    // Shifting the target by the same x and y as the eye keeps the line of sight parallel to the
    // old one when the target lay on the view axis.
    const KtGePoint3d aim = m_viewInv * KtGePoint3d(target.x + apex1.x, target.y + apex2.x, target.z);
    m_zoom = 1.0;
    m_offset = AcGeVector2d(0, 0);
    SetView(eye, aim);
    Update(kCmdRedraw, 2);
}

void KtView::SetView(const KtGeExtent& extent, int command)
{
    if (!Is3D()) {
        KtGeBox2d box(extent.Min().x, extent.Min().y, extent.Max().x, extent.Max().y);
        Set2d(&box, command, true);
        return;
    }
    if (IsPerspective())
        FitPerspective(extent, command);
    else
        FitParallel(extent, command);
}

void KtView::MakeOrthoView(uint32_t kind)
{
    if (kind != kOrthoTop && kind != kOrthoFront && kind != kOrthoSide)
        return;
    // The flag is set before the camera moves because UpdateFrustum uses it to decide whether to
    // back the eye off. It stays set even if there is no extent and the method stops below.
    m_flags = (m_flags & ~kOrthoAny) | kind;
    KtGeExtent e;
    if (!GetExtent(e, false))
        return;
    const KtGePoint3d c = e.Center();
    const KtGeSize3d s = e.Size();
    UpdateAspect();
    double w = 0, d = 0, azimuth = 0, elevation = 0;
    int lensSetting = kAngleWalk;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    int standard = 1700;
    if (kind == kOrthoTop) {
        // w is the size across the view and d the size along it. The lower bound of 10 keeps the
        // eye distance well above zero for a flat or point-like drawing.
        w = std::max({s.x, s.y, 10.0});
        d = s.z;
        elevation = kHalfPi;
        lensSetting = kAngleFly;
    } else if (kind == kOrthoFront) {
        w = std::max(s.z, 10.0);
        d = std::max(s.y, 10.0);
        azimuth = -kHalfPi;
        normal = AcGeVector3d::kYAxis;
        standard = 1704;
    } else {
        w = std::max(s.z, 10.0);
        d = std::max(s.x, 10.0);
        normal = AcGeVector3d::kXAxis;
        standard = 1703;
    }
    // The distance grows with the drawing: a top view of 100 by 50 by 20 has w = 100 and d = 20,
    // so the eye stands 420 from the centre.
    SetPolarView(c, 4 * w + d, azimuth, elevation, 4.0, 50 * w + d, KtIni::GetNumber(lensSetting));
    m_planeUC = AcGePlane(AcGePoint3d::kOrigin, normal);
    if (m_pView)
        m_pView->SetStandardView(standard);
    // Called after the eye is placed, since it rebuilds the frustum and matrices from it for the
    // parallel projection.
    SetParallel();
    m_renderType = 1;
    m_renderFlags &= ~0x01u;
    KtGeExtent sheet;
    // A sheet box of zero size offers nothing to fit, so the view stays as placed above.
    const bool flatSheet = m_pDwg && m_pDwg->SheetBox().Size().width == 0.0 && m_pDwg->SheetBox().Size().height == 0.0;
    if (!flatSheet && GetSheetExtent(sheet)) {
        const double g = Enlargement();
        const KtGeSize3d size = sheet.Size();
        KtGeExtent enlarged;
        // Half of the enlargement goes to each side: a width of 100 and a fraction of 0.1 add 5
        // left and 5 right. The z range is not enlarged.
        enlarged.set(AcGePoint3d(sheet.Min().x - size.x * g / 2, sheet.Min().y - size.y * g / 2, sheet.Min().z),
                     AcGePoint3d(sheet.Max().x + size.x * g / 2, sheet.Max().y + size.y * g / 2, sheet.Max().z));
        SetView(enlarged, kCmdNone);
    }
    if (m_pDwg)
        m_pDwg->ResetWorkingPlanes();
}

void KtView::Update(int command, uint32_t flags)
{
    // Flag 0x4000 skips the viewport mapping and 0x8000 skips New. The mapping comes first, so it
    // is current when the redraw or command below is issued.
    if (!(flags & 0x4000)) {
        CRect client;
        if (ClientRect(client))
            MapToViewport(&client);
    }
    if (!(flags & 0x8000))
        New(flags);
    if (command == kCmdRedraw) {
        InvalidateView(nullptr, false, false);
    } else if (command == kCmdFitExtent) {
        if (KtViewApp* app = KtGetViewApp())
            app->CommandSend(kCmdFitExtent, 5, this, 0);
    } else if (command != kCmdNone) {
        // Only the low 16 bits of the command are posted.
        if (KtViewApp* app = KtGetViewApp())
            app->PostCommand(command & 0xFFFF);
    }
}

void KtView::GetExtent_EC(const KtGeExtent& extent, KtGeBox2d& box) const
{
    KtGePoint3d corners[8];
    Corners(extent, corners);
    KtGeExtent out;
    out.SetToEmpty();
    // All eight corners are needed, because after the view rotation any of them can be the
    // outermost in x or y.
    for (const KtGePoint3d& c : corners)
        out += AcGePoint2d((m_view * c).x, (m_view * c).y);
    box.set(out.Min().x, out.Min().y, out.Max().x, out.Max().y);
}

void KtView::GetExtent_NC(const KtGeExtent& extent, KtGeBox2d& box) const
{
    KtGePoint3d corners[8];
    Corners(extent, corners);
    KtGeExtent out;
    out.SetToEmpty();
    // Each corner is mapped singly, since a perspective mapping does not carry the box's minimum
    // and maximum over to the result's.
    for (const KtGePoint3d& c : corners) {
        KtGePoint2d n;
        MapXYZ_WCtoNC(c, n);
        out += AcGePoint2d(n.x, n.y);
    }
    box.set(out.Min().x, out.Min().y, out.Max().x, out.Max().y);
}
