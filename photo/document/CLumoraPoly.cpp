// The polygon component: its point list, bounds, handles, hit tests and
// moves, its record, and the pending pattern it takes.
#include "photo/document/CLumoraPoly.h"

#include <algorithm>
#include <cmath>

#include "photo/document/CLumoraEngineDoc.h"
#include "photo/document/CLumoraPropertiesHost.h"
#include "photo/document/CLumoraRender.h"
#include "photo/document/CLumoraViewBase.h"
#include "photo/document/LumoraGeometry.h"
#include "photo/effects/LineCaps.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "platform/PfPathWiden.h"

using lumora_geometry::Normalised;
using lumora_geometry::SameRect;

// Supplies the code of the current tool. While it is null the polygon behaves as if the select
// tool were active.
int (*CLumoraPoly::s_pCurrentToolCode)() = nullptr;

namespace {

int CurrentTool()
{
    return CLumoraPoly::s_pCurrentToolCode ? CLumoraPoly::s_pCurrentToolCode() : CLumoraPoly::kToolSelect;
}

} // namespace

CLumoraPendingPattern& LumoraPendingPattern()
{
    // One object shared by all polygons, built on first use. The constructors take its rectangle,
    // and TakePatternPicture takes its file, picture and record.
    static CLumoraPendingPattern pending;
    return pending;
}

namespace {

constexpr int kCursorSizeNs = 32645;
constexpr int kCursorSizeAll = 32646;
constexpr int kCursorHandle = 1200;
// The polygon kinds whose height point is a plain number.
bool PlainHeight(int kind) { return kind == 6 || kind == 13; }

// A point counts as unset when both coordinates hold the marker; one coordinate that happens to
// equal it does not unset the point.
bool IsSet(const tagPOINT& p) { return p.x != kLumoraUnset || p.y != kLumoraUnset; }

std::int32_t Shift(std::int32_t v, std::int64_t by)
{
    // The sum is formed in 64 bits and clamped, so points at the edge of the range stick there and
    // do not wrap round.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{v} + by, INT32_MIN, INT32_MAX));
}

void ShiftPoint(tagPOINT& p, std::int64_t dx, std::int64_t dy)
{
    p.x = Shift(p.x, dx);
    p.y = Shift(p.y, dy);
}

std::int32_t Half(std::int32_t a, std::int32_t b)
{
    // Widened before adding so that two large coordinates cannot overflow. The half is truncated
    // toward zero: 3 and 4 give 3, -3 and 0 give -1.
    return static_cast<std::int32_t>((std::int64_t{a} + b) / 2);
}

std::vector<PfPointF> ToFloat(const std::vector<tagPOINT>& points)
{
    std::vector<PfPointF> out;
    out.reserve(points.size());
    for (const tagPOINT& p : points)
        out.push_back(PfPointF{float(p.x), float(p.y)});
    return out;
}

PfRectF ToRectF(const tagRECT& r)
{
    // Normalised first so that width and height are not negative, and subtracted in 64 bits
    // because the span of two 32-bit edges may not fit in 32.
    const tagRECT n = Normalised(r);
    return PfRectF{float(n.left), float(n.top), float(std::int64_t{n.right} - n.left),
                   float(std::int64_t{n.bottom} - n.top)};
}

void Repaint(const CLumoraComponent* c, CLumoraViewBase* view)
{
    // A given view is told about this component directly; without one the component notifies its
    // views itself.
    if (view)
        view->InvalidateComponent(c);
    else
        c->UpdateViews();
}

using Figures = std::vector<std::vector<PfPointF>>;

void ShiftFigures(Figures& figures, float dy)
{
    for (auto& f : figures)
        for (PfPointF& p : f)
            p.y += dy;
}

PfWidenPen WidenPen(float width, PfLineCap start, PfLineCap end)
{
    PfWidenPen pen;
    pen.width = width;
    pen.startCap = start;
    pen.endCap = end;
    pen.miterLimit = 1;
    pen.flatness = 0.25f;
    return pen;
}

// The picture of a pattern file, opaque: its transparent parts drawn on
// black. Null when the file cannot be read or is no picture.
std::unique_ptr<PfBitmap> LoadOpaquePicture(const std::string& file)
{
    std::vector<std::uint8_t> bytes;
    try {
        bytes = PfArchiveReader::ReadFile(file, std::uint64_t(1) << 28);
    } catch (const PfArchiveError&) {
        // Just the archive error is turned into a null picture; other exceptions, such as running
        // out of memory, pass on to the caller.
        return nullptr;
    }
    PfImage image;
    // A picture that decodes but has no pixels is treated like one that cannot be decoded.
    if (PfDecodeImage(bytes.data(), bytes.size(), image) != PfCodecStatus::Ok || image.IsEmpty())
        return nullptr;
    PfImage onBlack(image.Width(), image.Height());
    // Scales a channel by its alpha with rounding: 200 at alpha 128 gives (25600 + 127) / 255 =
    // 100. Alpha 255 keeps the value and alpha 0 gives black.
    const auto over = [](std::uint8_t v, std::uint8_t a) {
        return static_cast<std::uint8_t>((unsigned(v) * a + 127) / 255);
    };
    const std::vector<PfRgba>& pixels = image.Pixels();
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const PfRgba p = pixels[std::size_t(y) * std::size_t(image.Width()) + std::size_t(x)];
            onBlack.SetPixel(x, y, PfRgba::Opaque(over(p.r, p.a), over(p.g, p.a), over(p.b, p.a)));
        }
    return PfBitmap::FromImage(onBlack, PfPixelFormat::Rgb24);
}

} // namespace

CLumoraPoly::CLumoraPoly()
{
    // Marks the four corners as not yet placed; GetHandle gives each one a default when it is
    // first asked for.
    for (tagPOINT& p : m_quad)
        p = tagPOINT{kLumoraUnset, kLumoraUnset};
    // Constructing a polygon has a side effect: it takes the pending pattern rectangle and leaves
    // an empty one, so the next polygon does not inherit it.
    CLumoraPendingPattern& pending = LumoraPendingPattern();
    m_rectPattern = pending.rect;
    pending.rect = tagRECT{0, 0, 0, 0};
}

CLumoraPoly::CLumoraPoly(const tagRECT& rect) : CLumoraComponent(rect)
{
    for (tagPOINT& p : m_quad)
        p = tagPOINT{kLumoraUnset, kLumoraUnset};
    // The same hand-over as in the default constructor; both have to clear the pending rectangle
    // after taking it.
    CLumoraPendingPattern& pending = LumoraPendingPattern();
    m_rectPattern = pending.rect;
    pending.rect = tagRECT{0, 0, 0, 0};
}

// Points --------------------------------------------------------------------

bool CLumoraPoly::AddPoint(tagPOINT point, CLumoraViewBase* view)
{
    // Compared with the last point alone, so a repeated click adds nothing while a polygon may
    // still return to an earlier point.
    if (!m_points.empty() && m_points.back().x == point.x && m_points.back().y == point.y)
        return false;
    if (m_points.size() >= std::size_t(kMaxPoints))
        return false;
    try {
        // The capacity is a number of its own because it is written to the record. The reservation
        // comes first, so if it fails the old capacity still stands.
        if (m_points.size() >= m_nCapacity) {
            m_points.reserve(std::min<std::size_t>(std::size_t(m_nCapacity) + kGrowBy, kMaxPoints));
            m_nCapacity = static_cast<std::uint16_t>(std::min(int(m_nCapacity) + kGrowBy, kMaxPoints));
        }
        m_points.push_back(point);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // RecalcBounds repaints when the box changes. A point inside the present box leaves it
    // unchanged but alters the outline, so that case is repainted here.
    if (!RecalcBounds(view))
        Repaint(this, view);
    return true;
}

bool CLumoraPoly::InsertPoint(int index, tagPOINT point)
{
    if (m_points.size() >= std::size_t(kMaxPoints))
        return false;
    const std::size_t count = m_points.size();
    // The index is 1-based and names the place the new point will have. With three points, index 2
    // puts it between the first and second, 0 puts it in front and 9 appends it.
    const std::size_t at = index < 1 ? 0 : std::min<std::size_t>(std::size_t(index) - 1, count);
    try {
        if (count >= m_nCapacity)
            m_nCapacity = static_cast<std::uint16_t>(std::min(int(m_nCapacity) + kGrowBy, kMaxPoints));
        m_points.insert(m_points.begin() + static_cast<std::ptrdiff_t>(at), point);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // As in AddPoint, an unchanged box still needs the views refreshed.
    if (!RecalcBounds(nullptr))
        UpdateViews();
    return true;
}

void CLumoraPoly::RemovePoint(int index)
{
    // An index outside 1 to the number of points is ignored. After a removal neither box nor views
    // are touched here, so m_rect may still cover the removed point until RecalcBounds runs.
    if (index < 1 || std::size_t(index) > m_points.size())
        return;
    m_points.erase(m_points.begin() + (index - 1));
}

bool CLumoraPoly::RecalcBounds(CLumoraViewBase* view)
{
    // False means that the box did not change and nothing was repainted, which includes a polygon
    // without points.
    if (m_points.empty())
        return false;
    tagRECT box;
    // With straight edges, or with two points or fewer, the extremes lie on the points themselves
    // and no outline has to be built.
    if (m_nStyle == kStylePolygon || m_nStyle == kStyleLine || m_points.size() <= 2) {
        box = lumora_geometry::PointBounds(m_points);
    } else {
        std::vector<PfPointF> pts = ToFloat(m_points);
        // The first point is repeated so that the closing edge takes part in the extremes.
        pts.push_back(pts.front());
        std::vector<PfPointF> outline;
        // A cardinal curve passes through its points but can swing outside them, so the box is
        // measured on the curve and not on the points.
        if (m_nStyle == kStyleCurve || m_nStyle == kStyleClosedCurve)
            outline = LumoraCardinalCurve(pts, m_nStyle == kStyleClosedCurve);
        else
            outline = std::move(pts);
        float l = outline[0].x, t = outline[0].y, r = l, b = t;
        for (const PfPointF& p : outline) {
            l = std::min(l, p.x);
            t = std::min(t, p.y);
            r = std::max(r, p.x);
            b = std::max(b, p.y);
        }
        using lumora_geometry::Truncate;
        // Rounded outward so that the box covers the whole curve: 10.2 to 19.6 becomes 10 to 20.
        box = tagRECT{Truncate(std::floor(double(l))), Truncate(std::floor(double(t))),
                      Truncate(std::ceil(double(r))), Truncate(std::ceil(double(b)))};
    }
    if (SameRect(box, m_rect))
        return false;
    // Repainted once with the old box and again at the end with the new one; leaving out the first
    // could leave traces of the old outline.
    Repaint(this, view);
    m_rect = box;
    // Applied after m_rect is replaced, with the angle the polygon already has.
    Rotate(static_cast<float>(GetRotation()), true);
    Flip(0, false);
    Repaint(this, view);
    return true;
}

// Returns the 1-based number of the segment's end point, or 0 for a miss. That is the index
// InsertPoint needs: a hit between points 2 and 3 gives 3, and inserting at 3 puts the new point
// between them.
int CLumoraPoly::HitTestSegment(int x, int y) const
{
    const int count = static_cast<int>(m_points.size());
    if (count < 1)
        return 0;
    std::vector<tagPOINT> mapped = m_points;
    // The test runs on transformed copies, because x and y are compared with the polygon as shown
    // and the stored points are untransformed.
    TransformPoints(mapped.data(), count);
    for (int i = 1; i < count; ++i) {
        const tagPOINT a = mapped[std::size_t(i) - 1], b = mapped[std::size_t(i)];
        if (HitTestSegment(x, y, a.x, a.y, b.x, b.y))
            return i + 1;
    }
    // The closing edge runs from the last point to the first. It is reported as 1, and a point
    // inserted there goes in front of the first, which is on this same edge.
    if (IsClosedStyle()) {
        const tagPOINT a = mapped.back(), b = mapped.front();
        if (HitTestSegment(x, y, a.x, a.y, b.x, b.y))
            return 1;
    }
    return 0;
}

tagPOINT CLumoraPoly::GetPoint(int index) const
{
    // A bad index gives (0, 0), which a real point can also be, so callers have to check the index
    // themselves.
    if (index < 1 || std::size_t(index) > m_points.size())
        return tagPOINT{0, 0};
    tagPOINT p = m_points[std::size_t(index) - 1];
    TransformPoints(&p, 1);
    return p;
}

void CLumoraPoly::MovePoint(int index, tagPOINT point, CLumoraViewBase* view)
{
    if (index < 1 || std::size_t(index) > m_points.size())
        return;
    // The inverse of what GetPoint does: the incoming position is taken back to stored coordinates
    // before it is compared or kept.
    ToLocalPoints(&point, 1);
    tagPOINT& stored = m_points[std::size_t(index) - 1];
    if (stored.x == point.x && stored.y == point.y)
        return;
    stored = point;
    RecalcBounds(view);
    // Needed even after RecalcBounds, because a point moved inside an unchanged box causes no
    // repaint there.
    Repaint(this, view);
}

int CLumoraPoly::HitTestPoints(int x, int y, CLumoraViewBase* view, bool selected) const
{
    if (!selected)
        return 0;
    const double zoom = view ? view->GetZoomFactor() : 1.0;
    // A zoom that is zero, negative or not finite counts as 1, so the division below stays valid.
    const double scale = zoom > 0 && std::isfinite(zoom) ? zoom : 1.0;
    const int z = std::max(1, static_cast<int>(scale));
    // The reach shrinks in page units as the view is enlarged: at zoom 0.5 it is 3 × 1 / 0.5 = 6
    // units, at 2.5 it is 3 × 2 / 2.5 = 2.4.
    const double reach = 3.0 * z / scale; // 3·z device pixels in page units
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        tagPOINT p = m_points[i];
        TransformPoints(&p, 1);
        // The nearness is a square around the point. Where several points overlap, the one with
        // the lowest number is returned.
        if (std::abs(double(x) - p.x) <= reach && std::abs(double(y) - p.y) <= reach)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

// Handles -------------------------------------------------------------------

int CLumoraPoly::GetHandleCount() const
{
    return static_cast<int>(m_points.size());
}

int CLumoraPoly::GetPatternHandleCount() const
{
    // Two points or fewer enclose no area, so there is no pattern to adjust.
    if (m_points.size() <= 2)
        return 0;
    if (m_nKind == 12)
        return 1;
    if (m_nKind != 0 && m_nKind != 3)
        return 0;
    // Origin and height come first. The four corners are added when the pattern is neither masked
    // nor stretched, making six.
    int n = 2;
    if (!IsPatternMasked() && !IsPatternStretched())
        n += 4;
    return n;
}

tagPOINT CLumoraPoly::GetHandle(int handle) const
{
    const int count = static_cast<int>(m_points.size());
    tagPOINT p{0, 0};
    // Handles are numbered through: with five points, 1 to 5 are the points, 6 is the pattern
    // origin, 7 its height and 8 to 11 the corners.
    if (handle >= 1 && handle <= count) {
        p = m_points[std::size_t(handle) - 1];
    } else if (CurrentTool() == kToolSelect && count > 2 && IsClosedStyle() && handle > count && handle <= count + 6) {
        // The first request gives an unset pattern point its default.
        auto* self = const_cast<CLumoraPoly*>(this);
        const tagRECT& r = m_rect;
        const int k = handle - count;
        if (k == 1) {
            if (!IsSet(m_ptPatternOrigin))
                self->m_ptPatternOrigin = tagPOINT{Half(r.left, r.right), Half(r.top, r.bottom)};
            p = m_ptPatternOrigin;
        } else if (k == 2) {
            // For the kinds whose height is a plain number no default position is put in, since
            // that would overwrite the number.
            if (!IsSet(m_ptPatternHeight) && !PlainHeight(m_nKind))
                self->m_ptPatternHeight = tagPOINT{r.left, Shift(r.top, 32)};
            p = m_ptPatternHeight;
        } else {
            tagPOINT& corner = self->m_quad[k - 3];
            if (!IsSet(corner)) {
                // The corners run clockwise from the top left, ten units outside the box.
                // MoveHandleTo relies on the same order to find a corner's partner.
                const tagPOINT defaults[4] = {{Shift(r.left, -10), Shift(r.top, -10)},
                                              {Shift(r.right, 10), Shift(r.top, -10)},
                                              {Shift(r.right, 10), Shift(r.bottom, 10)},
                                              {Shift(r.left, -10), Shift(r.bottom, 10)}};
                corner = defaults[k - 3];
            }
            p = corner;
        }
    } else {
        // Other numbers, and the pattern handles while another tool is active or the shape is
        // open, go to the base class.
        return CLumoraComponent::GetHandle(handle);
    }
    TransformPoints(&p, 1);
    return p;
}

int CLumoraPoly::GetHandleCursor(int handle) const
{
    if (!IsClosedStyle())
        return kCursorHandle;
    if (CurrentTool() == kToolDimensionLinkables)
        return kCursorSizeNs;
    const int count = static_cast<int>(m_points.size());
    if (handle == count + 1)
        return kCursorSizeAll;
    // The height handle moves up and down: MoveHandleTo pins its x to the left edge of the box.
    if (handle == count + 2)
        return kCursorSizeNs;
    return kCursorHandle;
}

// Outline and hit tests -----------------------------------------------------

void CLumoraPoly::AddToPath(PfPath& path) const
{
    if (m_points.empty())
        return;
    // The path holds closed figures only; an open polyline is its points
    // there and back, which encloses nothing of its own.
    std::vector<PfPointF> pts = ToFloat(m_points);
    // Points A, B, C become A, B, C, B, A, so the closing edge has no length and no stray line
    // runs from C back to A.
    if (m_nStyle == kStyleLine)
        for (std::size_t i = m_points.size(); i-- > 1;)
            pts.push_back(pts[i - 1]);
    path.AddPolygon(pts);
}

void CLumoraPoly::IntersectRegion(PfRegion& region) const
{
    // The pixels whose centres lie inside the path under the even-odd rule.
    PfPath path;
    AddToPath(path);
    // Without an outline nothing can remain, so the region is emptied and not left as it came.
    if (path.IsEmpty()) {
        region = PfRegion();
        return;
    }
    const PfRect bounds = region.Bounds();
    std::vector<PfRect> rows;
    // AddToPath adds a single figure, so the first one is the whole outline.
    const std::vector<PfPointF>& figure = path.Figures().front();
    for (int y = bounds.y; y < bounds.Bottom(); ++y) {
        int runStart = -1;
        // Runs one column past the right edge, where the test is false by design, so that a run
        // reaching the edge is still closed and stored.
        for (int x = bounds.x; x <= bounds.Right(); ++x) {
            const bool in = x < bounds.Right() && region.Contains(x, y) &&
                            PfPolygonContains(figure, PfPointF{float(x) + 0.5f, float(y) + 0.5f});
            if (in && runStart < 0)
                runStart = x;
            if (!in && runStart >= 0) {
                // Each row is stored as runs one pixel high: pixels 3, 4 and 5 inside give a
                // rectangle at x = 3 with width 3.
                rows.push_back(PfRect{runStart, y, x - runStart, 1});
                runStart = -1;
            }
        }
    }
    region = PfRegion::FromRects(rows);
}

bool CLumoraPoly::Intersects(const tagRECT& rect, CLumoraViewBase* view, int) const
{
    return IntersectsShape(rect, view);
}

bool CLumoraPoly::IntersectsShape(const tagRECT& rect, CLumoraViewBase*) const
{
    try {
        const PfRectF test = ToRectF(rect);
        std::vector<tagPOINT> mappedPoints = m_points;
        TransformPoints(mappedPoints.data(), static_cast<int>(mappedPoints.size()));
        const std::vector<PfPointF> stored = ToFloat(m_points);
        const std::vector<PfPointF> mapped = ToFloat(mappedPoints);
        const int pen = GetPenWidth();
        const int style = m_nStyle;
        // Thin lines are widened to at least 5 so that they can be picked. The shifted styles use
        // twice the pen: a pen of 4 gives 8 for them and 5 for the others.
        const float lineWidth = float(style == kStyleCurveUp || style == kStyleCurveDown || style == kStyleLineDown
                                          ? std::max(5, 2 * pen)
                                          : std::max(5, pen));
        const auto widenedLine = [&](const std::vector<PfPointF>& pts) {
            return PfWidenPolyline(pts, false, WidenPen(lineWidth, PfLineCap::Round, PfLineCap::Round));
        };
        switch (style) {
        // Tested as filled areas, so a rectangle wholly inside the outline counts as a hit.
        case kStylePolygon:
        case kStylePerspective:
            return PfPolygonMeetsRect(mapped, test);
        case kStyleLine: {
            if (stored.size() < 2)
                return false;
            const PfLineCap end = m_nKind == 5 ? PfLineCap::Round : PfLineCap::DiamondAnchor;
            return PfFiguresMeetRect(PfWidenPolyline(stored, false, WidenPen(lineWidth, PfLineCap::Round, end)),
                                     test);
        }
        // The curve is tried first; the straight lines between its points count as well, so a
        // click on either selects the shape.
        case kStyleCurve:
            if (PfFiguresMeetRect(widenedLine(LumoraCardinalCurve(mapped, false)), test))
                return true;
            return PfFiguresMeetRect(widenedLine(mapped), test);
        case kStyleCurveUp:
        case kStyleCurveDown: {
            Figures curve = widenedLine(LumoraCardinalCurve(mapped, false));
            // The band is moved by half its width to one side of the curve, with smaller y being
            // up: for a width of 8 it moves by 4.
            ShiftFigures(curve, style == kStyleCurveUp ? -lineWidth / 2 : lineWidth / 2);
            if (PfFiguresMeetRect(curve, test))
                return true;
            return PfFiguresMeetRect(widenedLine(mapped), test);
        }
        case kStyleLineDown: {
            Figures line = widenedLine(mapped);
            if (PfFiguresMeetRect(line, test))
                return true;
            // The second test uses the same band moved down by half its width, so the pair covers
            // one and a half widths in height.
            ShiftFigures(line, lineWidth / 2);
            return PfFiguresMeetRect(line, test);
        }
        case kStyleMeasured:
        case kStyleMeasured2: {
            if (mappedPoints.empty())
                return false;
            const tagRECT box = lumora_geometry::PointBounds(mappedPoints);
            PfRegion outline = GetRegion();
            // The region is moved by the top-left corner of the transformed points, so that it and
            // the test rectangle share page coordinates.
            outline.Translate(box.left, box.top);
            const tagRECT t = Normalised(rect);
            // Each side is at least 1, because a plain click may give a rectangle without extent,
            // which would meet no region.
            const PfRect r{t.left, t.top, std::max(1, t.right - t.left), std::max(1, t.bottom - t.top)};
            outline.Intersect(PfRegion(r));
            return !outline.IsEmpty();
        }
        default:
            // Fewer than three points have no area to hit.
            if (stored.size() < 3)
                return false;
            return PfPolygonMeetsRect(LumoraCardinalCurve(stored, true), test);
        }
    } catch (...) {
        // Any exception during the test counts as a miss, so picking goes on with the other
        // shapes.
        return false;
    }
}

// Moves ---------------------------------------------------------------------

void CLumoraPoly::MoveTo(const tagRECT& rect, CLumoraViewBase* view)
{
    if (SameRect(rect, m_rect))
        return;
    Repaint(this, view);
    // The move is the distance between the top-left corners, taken before m_rect is replaced. The
    // points are shifted and not scaled, so a rectangle of another size does not stretch the
    // polygon.
    const std::int64_t dx = std::int64_t{rect.left} - m_rect.left, dy = std::int64_t{rect.top} - m_rect.top;
    for (tagPOINT& p : m_points)
        ShiftPoint(p, dx, dy);
    // Unset points must be left out: shifting the marker would make them look set, and GetHandle
    // would no longer give them a default.
    if (IsSet(m_ptPatternOrigin))
        ShiftPoint(m_ptPatternOrigin, dx, dy);
    // For the plain-number kinds the height is no position, and a move must not change it.
    if (IsSet(m_ptPatternHeight) && !PlainHeight(m_nKind))
        ShiftPoint(m_ptPatternHeight, dx, dy);
    for (tagPOINT& p : m_quad)
        if (IsSet(p))
            ShiftPoint(p, dx, dy);
    if (m_ptShadowTip.x != kLumoraUnset)
        ShiftPoint(m_ptShadowTip, dx, dy);
    tagRECT& pr = m_rectPattern;
    // A pattern rectangle without width or height stands for none and stays as it is.
    if (pr.left != pr.right && pr.top != pr.bottom)
        pr = tagRECT{Shift(pr.left, dx), Shift(pr.top, dy), Shift(pr.right, dx), Shift(pr.bottom, dy)};
    m_rect = rect;
    m_rectSaved = rect;
    // Rotation and flip are applied again once both rectangles hold the new position.
    Rotate(static_cast<float>(GetRotation()), true);
    Flip(0, false);
    Repaint(this, view);
}

void CLumoraPoly::Offset(int dx, int dy)
{
    // Just the points are shifted here; the base class handles its own part of the move.
    for (tagPOINT& p : m_points)
        ShiftPoint(p, dx, dy);
    CLumoraComponent::Offset(dx, dy);
}

void CLumoraPoly::MoveHandleTo(int handle, tagPOINT point, CLumoraViewBase* view, unsigned, int mirrorDelta)
{
    try {
        const int count = static_cast<int>(m_points.size());
        ToLocalPoints(&point, 1);
        // A point that has not moved returns before any recalculation or repaint, which keeps a
        // still drag cheap.
        if (handle >= 1 && handle <= count) {
            const tagPOINT& old = m_points[std::size_t(handle) - 1];
            if (old.x == point.x && old.y == point.y)
                return;
        }
        // Kept before RecalcBounds replaces m_rect, because the pattern points below are adjusted
        // by how far the edges moved.
        const tagRECT before = m_rect;
        const bool heightKept = IsSet(m_ptPatternHeight) && !PlainHeight(m_nKind);
        // The height point's distance below the top edge, so that it can follow the box. With the
        // top at 100 and the point at 132 it is 32; if the top goes to 80, the point goes to 112.
        const std::int64_t heightFromTop = std::int64_t{m_ptPatternHeight.y} - before.top;
        if (handle >= 1 && handle <= count)
            m_points[std::size_t(handle) - 1] = point;
        RecalcBounds(view);
        if (IsClosedStyle()) {
            // 1 is the pattern origin, 2 its height and 3 to 6 the corners, the same numbering as
            // in GetHandle. Values of 0 or less are polygon points.
            const int k = handle - count;
            if (k == 1 && IsSet(m_ptPatternOrigin)) {
                m_ptPatternOrigin = point;
            } else if (k == 2 && heightKept) {
                m_ptPatternHeight = point;
            } else if (k >= 3 && k <= 6 && IsSet(m_quad[k - 3])) {
                m_quad[k - 3] = point;
                // The other corner of the same edge moves the opposite way: with a delta of 5 its
                // x falls by 5 while its y stays.
                if (mirrorDelta != 0) {
                    // The partner on the same horizontal edge.
                    static constexpr int kPartner[4] = {1, 0, 3, 2};
                    tagPOINT& partner = m_quad[kPartner[k - 3]];
                    if (IsSet(partner))
                        partner.x = Shift(partner.x, -std::int64_t{mirrorDelta});
                }
            }
            // Unless the height handle itself is dragged, the point is put back on the left edge
            // at its kept distance. When it is dragged, its new y stays and x alone is pinned.
            if (heightKept && k != 2) {
                m_ptPatternHeight.x = m_rect.left;
                m_ptPatternHeight.y = Shift(m_rect.top, heightFromTop);
            } else if (heightKept) {
                m_ptPatternHeight.x = m_rect.left;
            }
            if (IsSet(m_ptPatternOrigin)) {
                const tagRECT r = Normalised(m_rect);
                const tagPOINT& o = m_ptPatternOrigin;
                // An origin left outside by the new box moves by the sum of both edges' shifts. If
                // the right edge goes from 100 to 60 and the left stays at 0, an origin at 70
                // moves to 30. Dragging the origin itself out leaves the box unchanged, so the
                // shift is 0.
                if (o.x < r.left || o.x > r.right || o.y < r.top || o.y > r.bottom) {
                    const std::int64_t mx = (std::int64_t{m_rect.left} - before.left) +
                                            (std::int64_t{m_rect.right} - before.right);
                    const std::int64_t my = (std::int64_t{m_rect.top} - before.top) +
                                            (std::int64_t{m_rect.bottom} - before.bottom);
                    ShiftPoint(m_ptPatternOrigin, mx, my);
                }
            }
        }
    } catch (...) {
        // The shape stays as far as the drag got.
    }
    // Outside the try block, so whatever part of the drag was applied is shown even after an
    // exception.
    Repaint(this, view);
}

void CLumoraPoly::ApplyArrows(PfPen* pen, int type)
{
    // The pen keeps its own width; the caps are scaled by their sizes.
    SetPenLineCaps(pen, m_nStartArrow, m_nEndArrow, m_nStartArrowSize, m_nEndArrowSize, type);
}

void CLumoraPoly::OnEditProperties(CDocView* view)
{
    constexpr int kMaskedTexture = 4;
    // Kept because the callback may overwrite the pattern rectangle before it is known whether the
    // edit is recorded.
    const tagRECT kept = m_rectPattern;
    const bool recorded = LumoraEditProperties(*this, view, [this] {
        if (IsPatternMasked() != kMaskedTexture)
            m_rectPattern = m_rect;
    });
    // A dialog left without a change leaves no step, and so no trace.
    if (!recorded)
        m_rectPattern = kept;
}

CLumoraComponent* CLumoraPoly::Clone(CLumoraEngineDoc* document) const
{
    auto* copy = new CLumoraPoly(m_rect);
    copy->CopyState(*this);
    copy->m_nStartArrowSize = m_nStartArrowSize;
    copy->m_nEndArrowSize = m_nEndArrowSize;
    copy->m_nStartArrow = m_nStartArrow;
    copy->m_nEndArrow = m_nEndArrow;
    copy->m_points = m_points;
    copy->m_nCapacity = m_nCapacity;
    copy->m_nStyle = m_nStyle;
    // Replaces the rectangle that the constructor took from the pending pattern.
    copy->m_rectPattern = m_rectPattern;
    // With a document the copy is added to its list at once; without one the caller has to place
    // it.
    if (document)
        document->AddComponent(copy);
    return copy;
}

// Pattern -------------------------------------------------------------------

void CLumoraPoly::TakePatternPicture(CLumoraViewBase* view, bool keepOwnPicture)
{
    CLumoraPendingPattern& pending = LumoraPendingPattern();
    // Cleared first, so that no pending file, or one that cannot be read, leaves the polygon
    // without a picture and not with the old one.
    SetPicture(nullptr);
    // This name stands for a picture held in memory. It is used once and then cleared, while a
    // real file name stays pending for the next polygon.
    if (pending.file == "TEMP") {
        if (pending.picture)
            SetPicture(pending.picture->Clone());
        pending.file.clear();
    } else if (!pending.file.empty()) {
        SetPicture(LoadOpaquePicture(pending.file));
    }
    m_objectData.CopyFrom(&pending.record);
    // This value is replaced by a plain 6 and picks picture index 7, which is also the index used
    // for the cache below.
    if (m_objectData.GrowthSpeed == "QUAD") {
        m_objectData.GrowthSpeed = "6";
        m_nPictureIndex = 7;
    }
    // The picture is handed to the view's cache just when the view shares pictures, the record has
    // an id and the caller does not ask to keep its own.
    if (GetPicture() && !keepOwnPicture && view && view->KeepsSharedPictures() && m_objectData.ObjectID > 0) {
        const auto catalogueIndex = [](int index) { return index >= 1 && index <= 8; };
        // An index outside 1 to 8 is replaced by the view's current one, provided that one is in
        // range.
        if (!catalogueIndex(m_nPictureIndex) && catalogueIndex(view->GetCurrentPictureIndex()))
            m_nPictureIndex = view->GetCurrentPictureIndex();
        // Index 8 is not offered and keeps its own picture. Once the cache accepts, both picture
        // and file name are dropped.
        if (m_nPictureIndex != 8 && view->OfferCachedPicture(m_objectData.ObjectID, m_nPictureIndex, *GetPicture())) {
            SetPicture(nullptr);
            if (CLumoraBrushProperty* brush = GetBrushProperty())
                brush->SetPatternFile(std::string());
        }
    }
}

// Record --------------------------------------------------------------------

namespace {

void WritePoint(PfArchiveWriter& ar, const tagPOINT& p)
{
    ar.WriteLong(p.x);
    ar.WriteLong(p.y);
}

tagPOINT ReadPoint(PfArchiveReader& ar)
{
    tagPOINT p;
    p.x = ar.ReadLong();
    p.y = ar.ReadLong();
    return p;
}

double VersionOf(const PfArchiveReader& ar)
{
    const auto* lumora = dynamic_cast<const CLumoraArchiveReader*>(&ar);
    // A reader of another type carries no version, so its record is read as the current layout
    // with all the fields.
    return lumora ? double(lumora->GetVersion()) : double(kLumoraVersionCurrent);
}

// The light-string settings, read together so that a record that ends
// early changes nothing.
struct LightSettings {
    // Load fills this by position, so the order of the members has to match its initialiser list.
    std::int32_t brightSpot, brightSpotSize, lightType, size, glow;
    float value;
    std::int32_t spacing, bulbs, objectId;
    PfColorRef colour;
    std::int32_t depth, setting, length;
    std::string name;
    std::int32_t strokeMode, tintOn;
    PfColorRef tint;
    std::int32_t tintAlpha;
};

} // namespace

void CLumoraPoly::Store(PfArchiveWriter& ar) const
{
    // The base part comes first, and Load reads the fields in the same order. A field added or
    // moved here has to change there too.
    CLumoraComponent::Store(ar);
    ar.WriteByte(m_nStartArrowSize);
    ar.WriteByte(m_nEndArrowSize);
    ar.WriteByte(m_nStartArrow);
    ar.WriteByte(m_nEndArrow);
    // The list never holds more than the words can count (AddPoint and
    // InsertPoint refuse more).
    const std::size_t count = std::min<std::size_t>(m_points.size(), kMaxPoints);
    ar.WriteWord(static_cast<std::uint16_t>(count));
    // The written capacity is at least the count, because Load rejects a record that has more
    // points than capacity.
    ar.WriteWord(std::max<std::uint16_t>(m_nCapacity, static_cast<std::uint16_t>(count)));
    ar.WriteByte(m_nStyle);
    WritePoint(ar, m_ptPatternOrigin);
    WritePoint(ar, m_ptPatternHeight);
    ar.WriteLong(m_rectPattern.left);
    ar.WriteLong(m_rectPattern.top);
    ar.WriteLong(m_rectPattern.right);
    ar.WriteLong(m_rectPattern.bottom);
    for (const tagPOINT& p : m_quad)
        WritePoint(ar, p);
    for (std::size_t i = 0; i < count; ++i)
        WritePoint(ar, m_points[i]);
    // This block up to the tint is read back for versions above 9.0; the two edge values after it
    // are read for versions above 10.0.
    for (std::int32_t v : {m_bStringBrightSpot, m_nStringBrightSpotSize, m_nStringLightType, m_nStringSize,
                           m_nStringGlow})
        ar.WriteLong(v);
    ar.WriteFloat(m_fCurve);
    for (std::int32_t v : {m_nSpacing, m_nBulbs, m_nLightObjectId, static_cast<std::int32_t>(m_crStringLight),
                           m_nStringDepth, m_nStrokeMode1, m_nStringLength})
        ar.WriteLong(v);
    ar.WriteString(m_strLightName);
    for (std::int32_t v : {m_nStrokeMode2, m_bTint, static_cast<std::int32_t>(m_crTint), m_nTintAlpha})
        ar.WriteLong(v);
    ar.WriteLong(static_cast<std::int32_t>(m_crEdge));
    ar.WriteLong(m_nEdgeWidth);
}

void CLumoraPoly::Load(PfArchiveReader& ar)
{
    // Everything is read into locals and taken over at the end, so a record that ends early or
    // fails a check leaves this polygon as it was.
    CLumoraComponent base;
    const std::int32_t rotation = ReadBase(ar, base);
    const double version = VersionOf(ar);
    // The two sizes come before the two arrow shapes.
    std::uint8_t caps[4];
    for (std::uint8_t& c : caps)
        c = ar.ReadByte();
    const std::uint16_t count = ar.ReadWord();
    const std::uint16_t capacity = ar.ReadWord();
    const std::uint8_t style = ar.ReadByte();
    const tagPOINT origin = ReadPoint(ar);
    tagPOINT height = ReadPoint(ar);
    tagRECT patternRect;
    patternRect.left = ar.ReadLong();
    patternRect.top = ar.ReadLong();
    patternRect.right = ar.ReadLong();
    patternRect.bottom = ar.ReadLong();
    tagPOINT quad[4];
    for (tagPOINT& p : quad)
        p = ReadPoint(ar);
    // The count is checked against the capacity and against the bytes that
    // remain before anything is allocated; the capacity itself is only a
    // number (the array grows as points are added).
    if (count > capacity)
        throw PfArchiveError(PfArchiveCause::BadValue, "polygon: more points than the point array holds");
    // Each point takes two longs, 8 bytes, so 100 points need 800 bytes still to come.
    if (std::size_t(count) * 8 > ar.GetRemaining())
        throw PfArchiveError(PfArchiveCause::EndOfFile, "polygon: points beyond the data");
    std::vector<tagPOINT> points(count);
    for (tagPOINT& p : points)
        p = ReadPoint(ar);
    // A record of 9.0 or before keeps the light defaults and has no tint.
    LightSettings l{m_bStringBrightSpot, m_nStringBrightSpotSize, m_nStringLightType, m_nStringSize, m_nStringGlow,
                    m_fCurve, m_nSpacing, m_nBulbs, m_nLightObjectId, m_crStringLight, m_nStringDepth,
                    m_nStrokeMode1, m_nStringLength, m_strLightName, 0, 0, 0, 0};
    PfColorRef edge = 0;
    std::int32_t edgeWidth = 0;
    // A record of 9.0 stops before this block, one of 9.5 has the light settings without the edge,
    // and one above 10.0 has both.
    if (version > 9.0) {
        for (std::int32_t* v : {&l.brightSpot, &l.brightSpotSize, &l.lightType, &l.size, &l.glow})
            *v = ar.ReadLong();
        l.value = ar.ReadFiniteFloat();
        for (std::int32_t* v : {&l.spacing, &l.bulbs, &l.objectId})
            *v = ar.ReadLong();
        l.colour = static_cast<PfColorRef>(ar.ReadLong());
        for (std::int32_t* v : {&l.depth, &l.setting, &l.length})
            *v = ar.ReadLong();
        l.name = ar.ReadString();
        l.strokeMode = ar.ReadLong();
        l.tintOn = ar.ReadLong();
        l.tint = static_cast<PfColorRef>(ar.ReadLong());
        l.tintAlpha = ar.ReadLong();
    }
    if (version > 10.0) {
        edge = static_cast<PfColorRef>(ar.ReadLong());
        edgeWidth = ar.ReadLong();
    }
    // For this kind the height is a plain number, and one above 30 is replaced by 0.
    if (base.m_nKind == 6 && height.y > 30)
        height.y = 0;

    // Reading is finished at this point; what follows just puts the values in place.
    TakeBase(base, rotation);
    m_nStartArrowSize = caps[0];
    m_nEndArrowSize = caps[1];
    m_nStartArrow = caps[2];
    m_nEndArrow = caps[3];
    m_points = std::move(points);
    // Kept as read without reserving memory; AddPoint enlarges the array when the count reaches
    // this number.
    m_nCapacity = capacity;
    m_nStyle = style;
    m_ptPatternOrigin = origin;
    m_ptPatternHeight = height;
    m_rectPattern = patternRect;
    std::copy(std::begin(quad), std::end(quad), std::begin(m_quad));
    m_bStringBrightSpot = l.brightSpot;
    m_nStringBrightSpotSize = l.brightSpotSize;
    m_nStringLightType = l.lightType;
    m_nStringSize = l.size;
    m_nStringGlow = l.glow;
    m_fCurve = l.value;
    m_nSpacing = l.spacing;
    m_nBulbs = l.bulbs;
    m_nLightObjectId = l.objectId;
    m_crStringLight = l.colour;
    m_nStringDepth = l.depth;
    m_nStrokeMode1 = l.setting;
    m_nStringLength = l.length;
    m_strLightName = std::move(l.name);
    m_nStrokeMode2 = l.strokeMode;
    m_bTint = l.tintOn;
    m_crTint = l.tint;
    m_nTintAlpha = l.tintAlpha;
    m_crEdge = edge;
    m_nEdgeWidth = edgeWidth;
}
