// The geometric side of the component: transforms, bounds, handles, hit
// tests and moving.
#include "photo/document/CLumoraComponent.h"

#include "photo/document/CLumoraViewBase.h"
#include "photo/document/LumoraGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned kControlKey = 8;

// Cursor ids of the platform's size cursors and of the program's point cursor.
constexpr int kCursorSizeNwse = 32642;
constexpr int kCursorSizeNesw = 32643;
constexpr int kCursorSizeWe = 32644;
constexpr int kCursorSizeNs = 32645;
constexpr int kCursorPoint = 1200;

using lumora_geometry::Normalised;
using lumora_geometry::Overlap;
using lumora_geometry::SameRect;
using lumora_geometry::Truncate;

// Coordinates go through float, so whole values beyond 16,777,216 can lose their last units, and
// the result is cut to whole units. Mapping a point there and back can therefore miss the start by
// a unit.
tagPOINT Map(const PfMatrix& m, tagPOINT p)
{
    const PfPointF q = m.Transform(PfPointF{static_cast<float>(p.x), static_cast<float>(p.y)});
    return tagPOINT{Truncate(q.x), Truncate(q.y)};
}

// The inverse, or null when the matrix is singular.
std::unique_ptr<PfMatrix> Inverse(const PfMatrix& m)
{
    float e[6];
    m.GetElements(e);
    // The first four elements are the linear part and the last two the offset, with x' = x*e[0] +
    // y*e[2] + e[4]. For a plain shift by (10, 20) the determinant is 1 and the inverse's offset
    // comes out as (-10, -20).
    const double det = double(e[0]) * e[3] - double(e[1]) * e[2];
    if (det == 0 || !std::isfinite(det))
        return nullptr;
    const double a = e[3] / det, b = -e[1] / det, c = -e[2] / det, d = e[0] / det;
    const double dx = -(e[4] * a + e[5] * c), dy = -(e[4] * b + e[5] * d);
    return std::make_unique<PfMatrix>(float(a), float(b), float(c), float(d), float(dx), float(dy));
}

// Widened to 64 bits before subtracting, since the distance between two far-apart 32-bit edges, up
// to 4,294,967,295, does not fit in 32 bits. The result is negative when the edges are reversed.
std::int64_t Span(std::int32_t from, std::int32_t to) { return std::int64_t{to} - from; }
// A width or height of 0 counts as 1 in ratios.
double NonZero(std::int64_t v) { return v == 0 ? 1.0 : double(v); }

} // namespace

// To be run after m_rect changes, because both matrices are built about the centre and would
// otherwise still turn and mirror about the old one. The stored angle and flags are kept; the 0xFF
// has no effect while toggle is false.
void CLumoraComponent::RebuildTransforms()
{
    Rotate(static_cast<float>(m_nRotation), true);
    Flip(0xFF, false);
}

void CLumoraComponent::RotateAbout(float angle, PfPointF centre, bool store)
{
    // Whole degrees from the angle; fmod keeps the turn of any angle and
    // agrees with truncating angle + 360 from -360 on.
    const double turned = std::isfinite(angle) ? std::fmod(double(angle), 360.0) + 360.0 : 0.0;
    // fmod leaves a value between -360 and 360, so the sum stays below 720 and the cast cannot
    // overflow. -90 gives 270, -0.5 gives 359.5 and so 359, and 720.5 gives 360.5 and so 0. An
    // infinite or NaN angle counts as 0.
    const int a = static_cast<int>(turned) % 360;
    // Without store just the matrix turns; m_nRotation keeps its value, and the next
    // RebuildTransforms brings the matrix back to it.
    if (store)
        m_nRotation = a;
    // An angle of 0 leaves the pointer null, which CopyTransforms takes as no rotation.
    m_pRotation.reset();
    if (a != 0) {
        m_pRotation = std::make_unique<PfMatrix>();
        // These calls rely on a default order that prepends: the last one, which brings the centre
        // to the origin, is applied to a point first, then the turn, then the move back. Flip
        // names Append and so lists its steps the other way round.
        m_pRotation->Translate(centre.x, centre.y);
        m_pRotation->Rotate(static_cast<float>(a));
        m_pRotation->Translate(-centre.x, -centre.y);
    }
}

void CLumoraComponent::Flip(std::uint8_t bits, bool toggle)
{
    if (toggle) {
        // Mirroring a turned component along one axis equals mirroring it first and then turning
        // it the opposite way, and that is the order CopyTransforms uses. So 30 becomes 330, while
        // 0 becomes 360 and is brought back to 0.
        Rotate(static_cast<float>(360 - m_nRotation), true);
        m_nFlags = static_cast<std::uint8_t>(m_nFlags ^ bits);
    }
    m_pFlip.reset();
    const std::uint8_t mirror = m_nFlags & (kFlagFlipX | kFlagFlipY);
    if (mirror == 0)
        return;
    // With the centre at x = 50 and a horizontal mirror, a point at x = 20 goes to -30, then 30,
    // then 80. An axis without its flag is scaled by 1 and stays put.
    const PfPointF c = GetCenter();
    m_pFlip = std::make_unique<PfMatrix>();
    m_pFlip->Translate(-c.x, -c.y, PfMatrixOrder::Append);
    m_pFlip->Scale((mirror & kFlagFlipX) ? -1.0f : 1.0f, (mirror & kFlagFlipY) ? -1.0f : 1.0f, PfMatrixOrder::Append);
    m_pFlip->Translate(c.x, c.y, PfMatrixOrder::Append);
}

std::unique_ptr<PfMatrix> CLumoraComponent::CopyTransforms() const
{
    // Null tells callers to leave their points alone, which also spares unturned components the
    // rounding in Map.
    if (!m_pFlip && !m_pRotation)
        return nullptr;
    auto m = std::make_unique<PfMatrix>(m_pFlip ? *m_pFlip : *m_pRotation);
    // Append puts the rotation after the mirror. The order matters: with it reversed, a component
    // with one mirror flag would turn the wrong way.
    if (m_pFlip && m_pRotation)
        m->Multiply(*m_pRotation, PfMatrixOrder::Append);
    return m;
}

std::unique_ptr<PfMatrix> CLumoraComponent::CopySecondTransform() const
{
    return m_pFlip ? std::make_unique<PfMatrix>(*m_pFlip) : nullptr;
}

// TransformPoints and ToLocalPoints both ask this, so the handles and the hit test of such an area
// agree on its plain rectangle. If just one of them asked, dragging a handle would use other
// coordinates than showing it.
bool CLumoraComponent::PaintedUntransformed() const
{
    return GetBrushType() == CLumoraBrushProperty::kPattern && m_bObjectPicture == 0 && (m_nKind == 0 || m_nKind == 3);
}

void CLumoraComponent::TransformPoints(tagPOINT* points, int count) const
{
    if (PaintedUntransformed())
        return;
    const std::unique_ptr<PfMatrix> m = CopyTransforms();
    if (!m)
        return;
    for (int i = 0; i < count; ++i)
        points[i] = Map(*m, points[i]);
}

void CLumoraComponent::ToLocalPoints(tagPOINT* points, int count) const
{
    if (PaintedUntransformed())
        return;
    const std::unique_ptr<PfMatrix> m = CopyTransforms();
    // A matrix that cannot be inverted is treated like no matrix: the points stay as they were.
    const std::unique_ptr<PfMatrix> inverse = m ? Inverse(*m) : nullptr;
    if (!inverse)
        return;
    for (int i = 0; i < count; ++i)
        points[i] = Map(*inverse, points[i]);
}

// Maps two opposite corners, not four, so the result is no bounding box and can come out reversed:
// mirrored about x = 50, left 20 and right 60 become 80 and 40. Callers that need ordered edges
// must normalise it; GetBounds does the four-corner work.
void CLumoraComponent::TransformRect(const PfMatrix* matrix, tagRECT& rect)
{
    if (!matrix)
        return;
    const tagPOINT a = Map(*matrix, tagPOINT{rect.left, rect.top});
    const tagPOINT b = Map(*matrix, tagPOINT{rect.right, rect.bottom});
    rect = tagRECT{a.x, a.y, b.x, b.y};
}

tagRECT CLumoraComponent::GetBounds() const
{
    const tagRECT r = Normalised(m_rect);
    const std::unique_ptr<PfMatrix> m = CopyTransforms();
    if (!m)
        return r;
    // After a turn, each of the four corners can be the outermost one, so all are mapped. A 100 ×
    // 50 rectangle turned by 90 degrees gets a box of about 50 × 100.
    const tagPOINT corners[4] = {Map(*m, {r.left, r.top}), Map(*m, {r.left, r.bottom}), Map(*m, {r.right, r.bottom}),
                                 Map(*m, {r.right, r.top})};
    return lumora_geometry::PointBounds(corners);
}

int CLumoraComponent::GetHandleCount() const
{
    if (m_pGroup)
        return 0;
    return HasBeamHandles() ? 13 : 8;
}

tagPOINT CLumoraComponent::GetHandle(int handle) const
{
    // The rectangle is used as it stands, not normalised, so a handle keeps its number and its
    // edge while a drag turns the rectangle inside out.
    const tagRECT& r = m_rect;
    // Starting from one edge and adding half the span avoids overflow of left + right. The half is
    // cut towards zero: 10 to 15 gives 12, while 15 to 10 gives 13.
    const int cx = Truncate(r.left + double(Span(r.left, r.right) / 2));
    const int cy = Truncate(r.top + double(Span(r.top, r.bottom) / 2));
    tagPOINT p{r.left, r.top};
    const tagPOINT* beam = BeamPoints();
    const tagPOINT* aim = AimPoint();
    // Beam and aim points are kept in untransformed coordinates like m_rect, so they take the same
    // mapping as the corners.
    if (beam && handle >= 9 && handle <= 12) {
        p = beam[handle - 9];
        TransformPoints(&p, 1);
        return p;
    }
    if (aim && handle == 13) {
        p = *aim;
        TransformPoints(&p, 1);
        return p;
    }
    // Numbers 9 to 13 arrive here when the beam or aim point is null. They then share corners with
    // the ordinary handles, and MoveHandleTo has matching corner branches for them.
    switch (handle) {
    case 2: p = {cx, r.top}; break;
    case 3: case 10: p = {r.right, r.top}; break;
    case 4: p = {r.right, cy}; break;
    case 5: case 11: p = {r.right, r.bottom}; break;
    case 6: p = {cx, r.bottom}; break;
    case 7: case 12: case 13: p = {r.left, r.bottom}; break;
    case 8: p = {r.left, cy}; break;
    default: break; // 1, 9 and any other: the top-left corner
    }
    TransformPoints(&p, 1);
    return p;
}

int CLumoraComponent::GetHandleCursor(int handle) const
{
    switch (handle) {
    case 2: case 6: return kCursorSizeNs;
    case 3: case 7: return kCursorSizeNesw;
    case 4: case 8: return kCursorSizeWe;
    case 9: case 10: case 11: case 12: case 13: return kCursorPoint;
    default: return kCursorSizeNwse;
    }
}

int CLumoraComponent::FindHandleAt(tagPOINT point) const
{
    // Coinciding handles give the lowest number, so on a rectangle without width or height the
    // answer is 1 for the shared corner. The comparison is made in transformed coordinates, as
    // GetHandle returns them.
    for (int i = 1; i <= 8; ++i) {
        const tagPOINT p = GetHandle(i);
        if (p.x == point.x && p.y == point.y)
            return i;
    }
    return 0;
}

int CLumoraComponent::HitTestUnselected(tagPOINT point) const
{
    ToLocalPoints(&point, 1);
    const tagRECT r = Normalised(m_rect);
    // The left and top edges belong to the component, the right and bottom ones do not, so a
    // rectangle of no width or height is not hit.
    return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom ? 1 : 0;
}

bool CLumoraComponent::Intersects(const tagRECT& rect, CLumoraViewBase*, int) const
{
    return Overlap(Normalised(m_rect), Normalised(rect));
}

bool CLumoraComponent::IsInside(const tagRECT& rect) const
{
    tagRECT b = Normalised(m_rect);
    // A flat component counts as one unit thick. A horizontal line at y = 100 thus needs a
    // rectangle reaching down to at least 101 to be inside, although edges that merely touch are
    // otherwise accepted.
    if (b.bottom == b.top)
        b.bottom = b.top + 1;
    if (b.right == b.left)
        b.right = b.left + 1;
    const tagRECT r = Normalised(rect);
    return b.left >= r.left && b.top >= r.top && b.right <= r.right && b.bottom <= r.bottom;
}

bool CLumoraComponent::IntersectsWithMargin(const tagRECT& rect) const
{
    const tagRECT n = Normalised(m_rect);
    const auto widen = [](std::int32_t v, int by) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{v} + by, INT32_MIN, INT32_MAX));
    };
    // The margin of 6 on each side gives even a line of no height a box 12 units tall. The sums
    // are clamped so that edges near the 32-bit limits do not wrap round.
    const tagRECT b{widen(n.left, -6), widen(n.top, -6), widen(n.right, 6), widen(n.bottom, 6)};
    return Overlap(b, Normalised(rect));
}

namespace {

// Saturates at the 32-bit limits instead of overflowing, which would be undefined for signed
// values.
std::int32_t Shift(std::int32_t v, std::int64_t by)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{v} + by, INT32_MIN, INT32_MAX));
}

void ShiftPoint(tagPOINT& p, std::int64_t dx, std::int64_t dy)
{
    p.x = Shift(p.x, dx);
    p.y = Shift(p.y, dy);
}

} // namespace

void CLumoraComponent::MoveTo(const tagRECT& rect, CLumoraViewBase* view)
{
    // An equal rectangle ends the call before any repaint or rebuilding of the matrices.
    if (SameRect(rect, m_rect))
        return;
    if (!view) {
        UpdateViews(); // the old area
        m_rect = rect;
        m_rectSaved = rect;
        RebuildTransforms();
        UpdateViews();
        return;
    }
    // The view is handed just the component, so the old area has to be reported while m_rect and
    // the matrices still describe it. The second call, after the rebuild, reports the new area.
    view->InvalidateComponent(this);
    // The attached points follow the top-left corner, whatever happens to the size: from (10, 10)
    // to (30, 5) they move by (20, -5).
    const std::int64_t mx = Span(m_rect.left, rect.left), my = Span(m_rect.top, rect.top);
    if (m_nKind == 4)
        for (tagPOINT& p : m_quad)
            ShiftPoint(p, mx, my);
    if (tagPOINT* beam = MutableBeamPoints())
        for (int i = 0; i < 4; ++i)
            ShiftPoint(beam[i], mx, my);
    // An x of kLumoraUnset marks a point that is not placed. Shifting it would turn the marker
    // into an ordinary coordinate, and the point would then pass for a placed one.
    if (tagPOINT* aim = MutableAimPoint(); aim && aim->x != kLumoraUnset)
        ShiftPoint(*aim, mx, my);
    if (m_ptShadowTip.x != kLumoraUnset)
        ShiftPoint(m_ptShadowTip, mx, my);
    m_rect = rect;
    m_rectSaved = rect;
    // Has to follow the change of m_rect, as the matrices are built about its centre, and precede
    // the second repaint, which must see the new matrices.
    RebuildTransforms();
    view->InvalidateComponent(this);
}

// Requests no repaint and leaves the quad, beam, aim point and shadow tip where they are.
// m_rectSaved is shifted by itself rather than copied from m_rect, so a difference between the two
// survives.
void CLumoraComponent::Offset(int dx, int dy)
{
    const auto shift = [](std::int32_t v, int by) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{v} + by, INT32_MIN, INT32_MAX));
    };
    m_rect = tagRECT{shift(m_rect.left, dx), shift(m_rect.top, dy), shift(m_rect.right, dx), shift(m_rect.bottom, dy)};
    m_rectSaved = tagRECT{shift(m_rectSaved.left, dx), shift(m_rectSaved.top, dy), shift(m_rectSaved.right, dx),
                          shift(m_rectSaved.bottom, dy)};
    RebuildTransforms();
}

namespace {

// The beam follows a resize of the light's rectangle from o to n: the top
// edge and the side are widened or narrowed about their middles by the
// change of width and height, then every point is scaled by the move of
// the centre.
void ResizeBeam(tagPOINT* p, tagPOINT* aim, const tagRECT& o, const tagRECT& n)
{
    const double ow = NonZero(Span(o.left, o.right)), oh = NonZero(Span(o.top, o.bottom));
    // The sums are made in 64 bits because two large edges can exceed 32 bits before the halving.
    const std::int64_t ocx = (std::int64_t{o.left} + o.right) / 2, ocy = (std::int64_t{o.top} + o.bottom) / 2;
    const std::int64_t ncx = (std::int64_t{n.left} + n.right) / 2, ncy = (std::int64_t{n.top} + n.bottom) / 2;
    const double fx = double(ncx) / NonZero(ocx), fy = double(ncy) / NonZero(ocy);
    const auto move = [](std::int32_t& v, std::int64_t by) { v = Shift(v, by); };
    {
        // The points run round the beam: 0 and 1 along the top, 2 and 3 back along the bottom. If
        // the rectangle grows from 100 to 150 wide, a top edge of 40 should become 60, so e is 10:
        // points 0 and 3 go left by 10, points 1 and 2 right by 10. An odd change loses one unit
        // in the halving.
        const std::int64_t d = Span(p[0].x, p[1].x);
        const std::int64_t t = Truncate(double(d) * double(Span(n.left, n.right)) / ow);
        const std::int64_t e = (t > d ? t - d : d - t) / 2;
        const std::int64_t s = t > d ? 1 : t < d ? -1 : 0;
        move(p[0].x, -s * e);
        move(p[1].x, s * e);
        move(p[2].x, s * e);
        move(p[3].x, -s * e);
    }
    {
        const std::int64_t d = Span(p[0].y, p[3].y);
        const std::int64_t t = Truncate(double(d) * double(Span(n.top, n.bottom)) / oh);
        const std::int64_t e = (t > d ? t - d : d - t) / 2;
        const std::int64_t s = t > d ? 1 : t < d ? -1 : 0;
        move(p[0].y, -s * e);
        move(p[1].y, -s * e);
        move(p[2].y, s * e);
        move(p[3].y, s * e);
    }
    // Scales coordinates from the page origin, not about the beam: with the centre moving from 100
    // to 125 the factor is 1.25 and a point at 80 goes to 100. It runs after the widening, so the
    // widened positions are what it scales; the aim point gets this step alone.
    const auto scale = [&](tagPOINT& q) {
        q.x = Truncate(double(q.x) * fx);
        q.y = Truncate(double(q.y) * fy);
    };
    for (int i = 0; i < 4; ++i)
        scale(p[i]);
    if (aim && aim->x != kLumoraUnset)
        scale(*aim);
}

} // namespace

void CLumoraComponent::MoveHandleTo(int handle, tagPOINT point, CLumoraViewBase* view, unsigned keyFlags, int)
{
    if (handle < 1)
        return;
    // The pointer is brought into the coordinates of m_rect through the current matrices. They are
    // not rebuilt during the drag, since a centre moving with each step would shift this mapping
    // under the pointer.
    ToLocalPoints(&point, 1);
    const int x = point.x, y = point.y;
    const tagRECT o = m_rect;
    tagRECT n = o;
    const bool ctrl = (keyFlags & kControlKey) != 0;
    const double w = NonZero(Span(o.left, o.right)), h = NonZero(Span(o.top, o.bottom));
    // W'² / W and H'² / H after the first assignment.
    const auto sqW = [&] { const double wn = double(Span(n.left, n.right)); return Truncate(wn * wn / w); };
    // Both helpers read n when called, so the dragged edge must be set before the call and the
    // opposite edge after it. A width of 100 whose left edge goes from 0 to 20 spans 80, giving 80
    // * 80 / 100 = 64 and a right edge of 84.
    const auto sqH = [&] { const double hn = double(Span(n.top, n.bottom)); return Truncate(hn * hn / h); };
    const auto add = [](std::int32_t v, double by) { return Truncate(double(v) + by); };
    // Numbers above 13 act as the top-left corner, as in GetHandle.
    if (handle == 1 || handle > 13) {
        n.left = x;
        n.top = y;
        if (ctrl) {
            n.right = add(n.left, sqW());
            n.bottom = add(n.top, sqH());
        }
    } else if (handle == 3) {
        n.right = x;
        n.top = y;
        if (ctrl) {
            n.left = add(n.right, -sqW());
            n.bottom = add(n.top, sqH());
        }
    } else if (handle == 5) {
        n.right = x;
        n.bottom = y;
        if (ctrl) {
            n.left = add(n.right, -sqW());
            n.top = add(n.bottom, -sqH());
        }
    } else if (handle == 7) {
        n.left = x;
        n.bottom = y;
        if (ctrl) {
            n.right = add(n.left, sqW());
            n.top = add(n.bottom, -sqH());
        }
    } else if (handle == 2 || handle == 6) {
        (handle == 2 ? n.top : n.bottom) = y;
        // The width follows the height about its middle. At 200 × 100 with the height dragged to
        // 50, tw is 100 and d is 50, so each side moves in by 50. Taking 0.5 off before ceil
        // rounds to the nearest unit with halves going down: 2.5 gives 2.
        if (ctrl) {
            const double hn = double(Span(n.top, n.bottom));
            const double tw = w * hn / h;
            if (hn < h) {
                const double d = std::ceil((w - tw) * 0.5 - 0.5);
                n.right = add(o.right, -d);
                n.left = add(o.left, d);
            } else {
                const double d = std::ceil((tw - w) * 0.5 - 0.5);
                n.right = add(o.right, d);
                n.left = add(o.left, -d);
            }
        }
    } else if (handle == 4 || handle == 8) {
        (handle == 4 ? n.right : n.left) = x;
        if (ctrl) {
            const double wn = double(Span(n.left, n.right));
            const double th = h * wn / w;
            if (wn < w) {
                n.top = add(o.top, std::ceil(h - th + 1));
                if (handle == 4)
                    n.left = add(o.left, double(Truncate(w - wn)));
                else
                    n.right = add(o.right, -double(Truncate(w - wn)));
            } else {
                n.top = add(o.top, -std::ceil(th - h + 0.5));
                if (handle == 4)
                    n.left = add(o.left, -double(Truncate(wn - w)));
                else
                    n.right = add(o.right, double(Truncate(wn - w)));
            }
        }
    } else if (tagPOINT* beam = MutableBeamPoints(); beam && handle <= 12) {
        // The branches above have taken 1 to 8 and everything over 13, so the index lies in 0 to
        // 3. The rectangle is unchanged here, so the call ends at the comparison below without
        // asking for a repaint.
        beam[handle - 9] = tagPOINT{x, y}; // 9 to 12
    } else if (HasBeamHandles() && handle <= 12) {
        return; // a light whose beam is not placed yet has no beam point to move
    } else if (tagPOINT* aim = MutableAimPoint(); aim && handle == 13) {
        *aim = tagPOINT{x, y};
    } else if (handle == 9) {
        n.left = x;
        n.top = y;
    } else if (handle == 10) {
        n.right = x;
        n.top = y;
    } else if (handle == 11) {
        n.right = x;
        n.bottom = y;
    } else { // 12 and 13
        n.left = x;
        n.bottom = y;
    }
    if (SameRect(n, m_rect))
        return;
    // The tip is scaled by the ratio of the right or bottom edge, and just on an axis whose size
    // changed: with the right edge going from 200 to 300, a tip at 100 goes to 150. It is then
    // held within the rectangle; min and max order the limits because a drag can reverse the edges
    // and std::clamp needs the lower limit first.
    if (m_ptShadowTip.x != kLumoraUnset) {
        if (Span(n.left, n.right) != Span(o.left, o.right)) {
            const double right = o.right == 0 ? 1.0 : double(o.right);
            m_ptShadowTip.x = std::clamp(Truncate(double(n.right) * m_ptShadowTip.x / right), std::min(n.left, n.right),
                                         std::max(n.left, n.right));
        }
        if (Span(n.top, n.bottom) != Span(o.top, o.bottom)) {
            const double bottom = o.bottom == 0 ? 1.0 : double(o.bottom);
            m_ptShadowTip.y = std::clamp(Truncate(double(n.bottom) * m_ptShadowTip.y / bottom),
                                         std::min(n.top, n.bottom), std::max(n.top, n.bottom));
        }
    }
    if (tagPOINT* beam = MutableBeamPoints();
        beam && (Span(n.left, n.right) != Span(o.left, o.right) || Span(n.top, n.bottom) != Span(o.top, o.bottom)))
        ResizeBeam(beam, MutableAimPoint(), o, n);
    if (view) {
        view->InvalidateComponent(this);
        m_rect = n;
        m_rectSaved = n;
        view->InvalidateComponent(this);
    } else {
        UpdateViews();
        m_rect = n;
        m_rectSaved = n;
        UpdateViews();
    }
}

void CLumoraComponent::TransformBy(const PfMatrix& m1, const PfMatrix& m2, CLumoraViewBase* view)
{
    const PfPointF p = m_pivot;
    const PfPointF q = m2.Transform(p);
    // The rectangle is moved along with the pivot's shift under m2, put through m1 there, and
    // moved back by the same shift. If m2 takes the pivot from x = 100 to 120, edges at 80 and 110
    // go through m1 as 100 and 130, and 20 is taken off afterwards.
    const int dx = Truncate(double(q.x) - p.x), dy = Truncate(double(q.y) - p.y);
    tagRECT r{Truncate(double(m_rect.left) + dx), Truncate(double(m_rect.top) + dy),
              Truncate(double(m_rect.right) + dx), Truncate(double(m_rect.bottom) + dy)};
    TransformRect(&m1, r);
    const int bx = Truncate(double(p.x) - q.x), by = Truncate(double(p.y) - q.y);
    r = tagRECT{Truncate(double(r.left) + bx), Truncate(double(r.top) + by), Truncate(double(r.right) + bx),
                Truncate(double(r.bottom) + by)};
    MoveTo(r, view);
}

void CLumoraComponent::MovePivot(PfPointF pivot)
{
    // The given pivot is in untransformed coordinates. Turned by 180 degrees about (100, 100), a
    // pivot of (120, 100) shows at (80, 100), so the rectangle moves by (-40, 0). Without a
    // transform the offset is zero and just m_pivot changes.
    const std::unique_ptr<PfMatrix> m = CopyTransforms();
    const PfPointF moved = m ? m->Transform(pivot) : pivot;
    Offset(Truncate(double(moved.x) - pivot.x), Truncate(double(moved.y) - pivot.y));
    m_pivot = moved;
}

using lumora_geometry::ConvexOverlap;
using lumora_geometry::Vec;

bool CLumoraComponent::RectHitsSegment(const tagRECT& rect, int x1, int y1, int x2, int y2) const
{
    const tagRECT r = Normalised(rect);
    // The minimum of 5 lets thin lines be picked without hitting them exactly.
    const int w = std::max(GetPenWidth(), 5);
    const double dx = double(x1) - x2, dy = double(y1) - y2;
    const double length = std::sqrt(dx * dx + dy * dy);
    std::vector<Vec> band;
    // Handled apart because the direction below is divided by the length.
    if (length == 0) {
        band = {{double(x1) - w, double(y1) - w}, {double(x1) + w, double(y1) - w}, {double(x1) + w, double(y1) + w},
                {double(x1) - w, double(y1) + w}};
    } else {
        // (t, -u) is the segment's direction turned by a right angle and made w long. From (0, 0)
        // to (100, 0) with w = 5, t is 0 and u is -5, so the corners are (0, -5), (0, 5), (100, 5)
        // and (100, -5). They run in order round the band, which does not reach past the segment's
        // ends.
        const int t = Truncate(dy * w / length), u = Truncate(dx * w / length);
        band = {{double(x1) - t, double(y1) + u}, {double(x1) + t, double(y1) - u}, {double(x2) + t, double(y2) - u},
                {double(x2) - t, double(y2) + u}};
    }
    const std::vector<Vec> box = {{double(r.left), double(r.top)}, {double(r.right), double(r.top)},
                                  {double(r.right), double(r.bottom)}, {double(r.left), double(r.bottom)}};
    return ConvexOverlap(band, box);
}

bool CLumoraComponent::HitTestSegment(int x, int y, int x1, int y1, int x2, int y2) const
{
    // The small box adds a unit of tolerance: a point 5 units beside a thin horizontal line covers
    // 4 to 6 and still overlaps a band reaching 5.
    return RectHitsSegment(tagRECT{x - 1, y - 1, x + 1, y + 1}, x1, y1, x2, y2);
}
