// The rectangle-shaped component: its handles, outline, shape test, copy and
// the corner-size handle of a rounded rectangle.
#include <algorithm>
#include <cmath>

#include "photo/document/CLumoraEngineDoc.h"
#include "photo/document/CLumoraShapes.h"
#include "photo/document/CLumoraViewBase.h"
#include "photo/document/LumoraGeometry.h"

using lumora_geometry::ConvexOverlap;
using lumora_geometry::Corners;
using lumora_geometry::Normalised;
using lumora_geometry::Overlap;
using lumora_geometry::Truncate;
using lumora_geometry::Vec;

namespace {

// The platform's four-way size cursor.
constexpr int kCursorSizeAll = 32646;
// The bottom-right corner handle, whose work a line's second handle does.
constexpr int kSecondCornerHandle = 5;
// Arcs are flattened into this many pieces per quarter.
constexpr int kArcSteps = 16;
constexpr double kPi = 3.14159265358979323846;

// Works in 64 bits because right minus left can overflow 32: from -2000000000 to 2000000000 is
// 4000000000.
std::int64_t Span(std::int32_t from, std::int32_t to) { return std::int64_t{to} - from; }

// A quarter of the ellipse inscribed in (x, y, w, h), from start degrees on,
// clockwise on the screen (y down), as GDI+ arcs run.
void AddArc(std::vector<Vec>& out, double x, double y, double w, double h, double start)
{
    // Both ends are included, so an arc gives 17 points. In the box (0, 0, 20, 20) with start 180,
    // it runs from (0, 10) over the top left to (10, 0).
    const double cx = x + w / 2, cy = y + h / 2;
    for (int i = 0; i <= kArcSteps; ++i) {
        const double a = (start + 90.0 * i / kArcSteps) * kPi / 180.0;
        out.push_back({cx + w / 2 * std::cos(a), cy + h / 2 * std::sin(a)});
    }
}

// The rounded rectangle's outline: corner ellipses of roundness / 2, each
// no larger than half the side.
std::vector<Vec> RoundedOutline(const tagRECT& n, tagPOINT roundness)
{
    const std::int64_t w = Span(n.left, n.right), h = Span(n.top, n.bottom);
    // a and b are the half-axes of the corner ellipses. With roundness 30 by 30 on a 100 by 20
    // rectangle both start at 15; a stays, as 30 is less than 100, but b drops to 10, so the short
    // sides become full curves.
    std::int64_t a = roundness.x / 2, b = roundness.y / 2;
    if (2 * a >= w)
        a = w / 2;
    if (2 * b >= h)
        b = h / 2;
    const double x = n.left, y = n.top;
    std::vector<Vec> out;
    // A roundness of 0 or 1, or a side shorter than 2, halves to 0 and leaves no arc to draw, so
    // the plain corners are returned.
    if (a <= 0 || b <= 0)
        return Corners(n);
    // The corners go clockwise from the top left, and the straight sides arise from joining the
    // end of one arc to the start of the next. Another order would make the outline cross itself,
    // and Intersects hands it on as a convex figure.
    AddArc(out, x, y, 2.0 * a, 2.0 * b, 180);
    AddArc(out, x + double(w) - 2.0 * a, y, 2.0 * a, 2.0 * b, 270);
    AddArc(out, x + double(w) - 2.0 * a, y + double(h) - 2.0 * b, 2.0 * a, 2.0 * b, 0);
    AddArc(out, x, y + double(h) - 2.0 * b, 2.0 * a, 2.0 * b, 90);
    return out;
}

std::vector<Vec> EllipseOutline(const tagRECT& n)
{
    std::vector<Vec> out;
    const double w = double(Span(n.left, n.right)), h = double(Span(n.top, n.bottom));
    // Neighbouring quarters repeat their shared point. The polygon lies slightly inside the true
    // ellipse: at radius 1000 the gap in the middle of a piece is about 1.2.
    for (int q = 0; q < 4; ++q)
        AddArc(out, n.left, n.top, w, h, 90.0 * q);
    return out;
}

// The band around a line: half as wide as the pen plus 10, its ends
// displaced both ways along the normal. A line of no length is a square
// around its point.
std::vector<Vec> LineBand(const tagRECT& stored, int penWidth)
{
    const int hw = (penWidth + 10) / 2;
    // The rectangle is used as stored, not normalised, because its corners give the line's
    // direction. Normalising (0, 40)-(30, 0) would turn it into the other diagonal.
    const double x1 = stored.left, y1 = stored.top, x2 = stored.right, y2 = stored.bottom;
    const double dx = x2 - x1, dy = y2 - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Without this case the divisions by length below would divide by 0.
    if (length == 0)
        return {{x1 - hw, y1 - hw}, {x1 + hw, y1 - hw}, {x1 + hw, y1 + hw}, {x1 - hw, y1 + hw}};
    // (nx, ny) is perpendicular to (dx, dy).
    const double nx = (dy > 0 ? -1 : 1) * double(Truncate(std::fabs(dy) * hw / length));
    // For a line from (0, 0) to (30, 40) with pen width 1, hw is 5 and length 50, so nx is -4 and
    // ny is 3. The band's corners are then (-4, 3), (26, 43), (34, 37) and (4, -3); its ends stop
    // at the line's ends.
    const double ny = (dx < 0 ? -1 : 1) * double(Truncate(std::fabs(dx) * hw / length));
    return {{x1 + nx, y1 + ny}, {x2 + nx, y2 + ny}, {x2 - nx, y2 - ny}, {x1 - nx, y1 - ny}};
}

PfPointF Transformed(const PfMatrix* m, const Vec& v)
{
    const PfPointF p{static_cast<float>(v.x), static_cast<float>(v.y)};
    return m ? m->Transform(p) : p;
}

std::vector<PfPointF> ToPath(const std::vector<Vec>& figure)
{
    std::vector<PfPointF> out;
    out.reserve(figure.size());
    for (const Vec& v : figure)
        out.push_back({static_cast<float>(v.x), static_cast<float>(v.y)});
    return out;
}

// The pixels within the columns of limit and the rows from top to bottom
// whose centres lie inside the figures (even-odd), as rectangles.
PfRegion FillRows(const PfPath& path, const PfRect& limit, int top, int bottom)
{
    std::vector<PfRect> spans;
    std::vector<double> xs;
    for (int y = top; y < bottom; ++y) {
        // Each row is sampled once, through its pixel centres.
        const double cy = y + 0.5;
        xs.clear();
        for (const std::vector<PfPointF>& f : path.Figures())
            for (std::size_t i = 0; i < f.size(); ++i) {
                // The modulo joins the last point to the first, so figures need not repeat their
                // starting point.
                const PfPointF a = f[i], b = f[(i + 1) % f.size()];
                // An edge counts only if one end lies at or above the centre line and the other
                // below it. A corner exactly on the line is thus not counted twice where the
                // outline passes through, and horizontal edges drop out, which keeps the division
                // below from dividing by 0.
                if ((a.y <= cy) == (b.y <= cy))
                    continue;
                xs.push_back(a.x + (cy - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y));
            }
        std::sort(xs.begin(), xs.end());
        // Sorted crossings are taken in pairs, entry then exit, so a figure inside another leaves
        // a hole.
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            // The result is the first pixel whose centre is at or right of the crossing. Crossings
            // at 2.3 and 5.7 give 2 and 6, so pixels 2 to 5 are filled. Using the same rule for
            // both ends keeps two shapes that share an edge from both taking a pixel.
            const int x0 = std::max(limit.x, Truncate(std::ceil(xs[i] - 0.5)));
            const int x1 = std::min(limit.Right(), Truncate(std::ceil(xs[i + 1] - 0.5)));
            if (x1 > x0)
                spans.push_back(PfRect{x0, y, x1 - x0, 1});
        }
    }
    return PfRegion::FromRects(spans);
}

} // namespace

int CLumoraRect::GetHandleCount() const
{
    // A component inside a group offers no handles of its own.
    if (m_pGroup)
        return 0;
    if (IsLine())
        return 2;
    return CLumoraComponent::GetHandleCount() + (m_nShape == kRoundRect ? 1 : 0);
}

tagPOINT CLumoraRect::GetHandle(int handle) const
{
    // A line has only handles 1 and 2, so its second end is mapped to the corner handle that does
    // the work in the base class. The cursor and move methods must use the same mapping.
    if (IsLine() && handle == 2)
        return CLumoraComponent::GetHandle(kSecondCornerHandle);
    if (m_nShape == kRoundRect && handle == kCornerHandle) {
        const tagRECT n = Normalised(m_rect);
        // The handle sits half the corner size in from the bottom right: for the rectangle (0, 0,
        // 100, 60) and corner size 30 by 20 it is at (85, 50) before the transform. MoveHandleTo
        // reverses this, as 2 * (100 - 85) is 30 again.
        tagPOINT p{Truncate(double(n.right) - m_ptCorner.x / 2), Truncate(double(n.bottom) - m_ptCorner.y / 2)};
        TransformPoints(&p, 1);
        return p;
    }
    return CLumoraComponent::GetHandle(handle);
}

int CLumoraRect::GetHandleCursor(int handle) const
{
    if (IsLine() && handle == 2)
        return CLumoraComponent::GetHandleCursor(kSecondCornerHandle);
    if (m_nShape == kRoundRect && handle == kCornerHandle)
        return kCursorSizeAll;
    return CLumoraComponent::GetHandleCursor(handle);
}

void CLumoraRect::AddToPath(PfPath& path) const
{
    const tagRECT n = Normalised(m_rect);
    // The sizes are worked out in 64 bits before they become floats. The outline is in the
    // component's own frame; neither mirror nor rotation is applied here.
    const PfRectF box{float(n.left), float(n.top), float(Span(n.left, n.right)), float(Span(n.top, n.bottom))};
    switch (m_nShape) {
    case kRectangle: path.AddRectangle(box); break;
    case kRoundRect: path.AddPolygon(ToPath(RoundedOutline(n, m_ptCorner))); break;
    case kEllipse: path.AddEllipse(box); break;
    default: break; // lines, arrows and cut-out areas have no outline to fill
    }
}

void CLumoraRect::IntersectRegion(PfRegion& region) const
{
    PfPath path;
    AddToPath(path);
    // A shape that adds nothing to the path, such as a line, empties the region instead of leaving
    // it whole.
    if (path.IsEmpty() || region.IsEmpty()) {
        region = PfRegion();
        return;
    }
    // Only the rows both share are filled, so a component far out on the
    // page costs no more than the region.
    const PfRect rb = region.Bounds();
    const PfRectF pb = path.Bounds();
    // With a region on rows 100 to 200 and a path from 150.2 to 400, only rows 150 to 199 are
    // scanned. Without shared rows bottom is not above top, the loop does not run and the result
    // is empty.
    const int top = std::max(rb.y, Truncate(std::floor(pb.y)));
    const int bottom = std::min(rb.Bottom(), Truncate(std::ceil(double(pb.y) + pb.height)));
    region.Intersect(FillRows(path, rb, top, bottom));
}

bool CLumoraRect::Intersects(const tagRECT& rect, CLumoraViewBase* view, int plain) const
{
    try {
        const tagRECT test = Normalised(rect);
        // A quick way out for shapes that stay within their bounds. Lines skip it because their
        // band is wider than their rectangle: a horizontal line has no height, yet can be hit
        // several pixels away.
        if (!IsLine() && !Overlap(test, GetBounds()))
            return false;
        const tagRECT n = Normalised(m_rect);
        // The shape as convex figures in the component's own frame.
        std::vector<std::vector<Vec>> figures;
        switch (m_nShape) {
        case kRectangle: {
            const PfRegion& outline = GetRegion();
            const PfRect b = outline.Bounds();
            bool scaled = false;
            if (!outline.IsEmpty() && !plain && view) {
                // The outline region is stretched to the component's present size: 50 wide in a
                // rectangle of 200 gives a factor of 4. The lower limit of 1 avoids dividing by 0.
                const double sx = double(Span(n.left, n.right)) / std::max(b.width, 1);
                const double sy = double(Span(n.top, n.bottom)) / std::max(b.height, 1);
                PfRegion region = outline;
                if (region.Scale(sx, sy)) {
                    // The bounds are read again after scaling, since the shift must start from
                    // where the scaled region now lies to bring its corner to the rectangle's.
                    const PfRect rb = region.Bounds();
                    region.Translate(n.left - rb.x, n.top - rb.y);
                    const PfRect moved = region.Bounds();
                    // A region smaller than 2 both ways is not used, and the whole rectangle is
                    // tested instead.
                    if (!region.IsEmpty() && (moved.width >= 2 || moved.height >= 2)) {
                        // A region need not be convex, but each of its rectangles is, so they are
                        // tested one by one.
                        for (const PfRect& r : region.Rects())
                            figures.push_back(Corners(tagRECT{r.x, r.y, r.Right(), r.Bottom()}));
                        scaled = true;
                    }
                }
            }
            if (!scaled)
                figures.push_back(Corners(n));
            break;
        }
        case kRoundRect: figures.push_back(RoundedOutline(n, m_ptCorner)); break;
        case kEllipse: figures.push_back(EllipseOutline(n)); break;
        case kLine:
        case kArrow: figures.push_back(LineBand(m_rect, GetPenWidth())); break;
        default: figures.push_back(Corners(n)); break;
        }
        // Through the mirror, then the rotation.
        const std::unique_ptr<PfMatrix> m = CopyTransforms();
        const std::vector<Vec> box = Corners(test);
        for (std::vector<Vec>& f : figures) {
            if (m)
                for (Vec& v : f) {
                    const PfPointF p = Transformed(m.get(), v);
                    v = Vec{p.x, p.y};
                }
            if (ConvexOverlap(f, box))
                return true;
        }
        return false;
    } catch (...) {
        // Any exception, such as a failed allocation, counts as no hit.
        return false;
    }
}

void CLumoraRect::CopyRectFields(const CLumoraRect& other)
{
    m_nShape = other.m_nShape;
    m_ptCorner = other.m_ptCorner;
}

CLumoraComponent* CLumoraRect::Clone(CLumoraEngineDoc* document) const
{
    auto* copy = new CLumoraRect(m_rect);
    copy->CopyState(*this);
    // The shape and corner size are set before the document receives the copy, so AddComponent
    // already sees the finished component. With a null document the copy is just returned.
    copy->CopyRectFields(*this);
    if (document)
        document->AddComponent(copy);
    return copy;
}

void CLumoraRect::MoveHandleTo(int handle, tagPOINT point, CLumoraViewBase* view, unsigned keyFlags, int mirrorDelta)
{
    if (IsLine() && handle == 2) {
        CLumoraComponent::MoveHandleTo(kSecondCornerHandle, point, view, keyFlags, mirrorDelta);
        return;
    }
    if (m_nShape != kRoundRect || handle != kCornerHandle) {
        CLumoraComponent::MoveHandleTo(handle, point, view, keyFlags, mirrorDelta);
        return;
    }
    // The limits below are those of the unrotated rectangle, so the point must be brought into the
    // component's own frame first.
    ToLocalPoints(&point, 1);
    const tagRECT n = Normalised(m_rect);
    std::int64_t x = point.x, y = point.y;
    const std::int64_t midX = n.left + Span(n.left, n.right) / 2, midY = n.top + Span(n.top, n.bottom) / 2;
    // x is kept between the middle and one short of the right edge. On a rectangle from 0 to 100,
    // a drag to 85 gives a corner size of 30, past the edge gives 2, and left of the middle gives
    // 100. Dragging thus cannot bring the size down to 0.
    if (x > std::int64_t{n.right} - 1)
        x = std::int64_t{n.right} - 1;
    else if (x < midX)
        x = midX;
    if (y > std::int64_t{n.bottom} - 1)
        y = std::int64_t{n.bottom} - 1;
    else if (y < midY)
        y = midY;
    // Twice the distance from the middle to the edge can reach the full width, which may exceed 32
    // bits, so the value is limited before the cast.
    const auto clamp32 = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    m_ptCorner = tagPOINT{clamp32(2 * (n.right - x)), clamp32(2 * (n.bottom - y))};
    if (view)
        view->InvalidateComponent(this);
    else
        UpdateViews();
}
