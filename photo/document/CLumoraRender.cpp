/*
 * Paints one component of a document onto a bitmap: its shadows, its picture or pattern fill, and
 * its outline. CLumoraRender::Draw makes a Painter for the single call, and Painter::Run controls
 * the order. Run leaves early for what is not drawn, may borrow a cached picture, then calls
 * SetUp, whose transform, path and image attributes the later steps read. The fill follows, then
 * the outline. Free functions supply the geometry: scale factors, curves and shadow corners.
 * Painting also writes to the component and the context, for example the shadow tip, the alpha and
 * the kept keyed picture.
 */
#include "photo/document/CLumoraRender.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "photo/document/CLumoraShapes.h"
#include "photo/effects/BitmapFitting.h"
#include "photo/effects/ColorMatrix.h"
#include "photo/effects/LineCaps.h"
#include "photo/effects/PictureRegions.h"
#include "photo/effects/QuadWarp.h"

// ---- Pattern scale factor ------------------------------------------------------

namespace {

// The numbers of a row matter when a pattern shrinks; enlarging uses the same constants for all
// variants. The first row doubles as the fallback of ScaleRow, so its place matters.
constexpr CLumoraScaleRow kScaleRows[] = {
    {CLumoraScaleVariant::Tiling, "tiling", 22.5, 0.05},
    {CLumoraScaleVariant::Texture, "texture", 30, 0.2},
    {CLumoraScaleVariant::Perspective, "perspective", 30, 0.05},
    {CLumoraScaleVariant::Line, "line", 30, 0.2},
};

const CLumoraScaleRow& ScaleRow(CLumoraScaleVariant variant)
{
    for (const CLumoraScaleRow& row : kScaleRows)
        if (row.variant == variant)
            return row;
    // A variant without a row gets the Tiling numbers, so the returned reference is valid for any
    // input.
    return kScaleRows[0];
}

} // namespace

std::span<const CLumoraScaleRow> LumoraScaleTable()
{
    return kScaleRows;
}

// Turns the distance d between an anchor and a top edge into a scale factor. Tiling with anchorY
// 100 and y 56 gives d = 13 and the factor 13 / 6.5 = 2. With anchorY 40 and y 18, d is -9 and the
// factor 1 - 9 / 22.5 = 0.6.
double LumoraPatternScale(CLumoraScaleVariant variant, double anchorY, double y)
{
    // NaN or infinity would pass through the arithmetic into a brush matrix or a bitmap size, so
    // such input leaves the pattern unscaled.
    if (!std::isfinite(anchorY) || !std::isfinite(y))
        return 1;
    double d = 0;
    switch (variant) {
    case CLumoraScaleVariant::Tiling: d = anchorY - (y + 31.0); break;
    // Both values lose their fraction before the subtraction: 100.9 and 50.2 give 100 - 50 - 31 =
    // 19, not 19.7.
    case CLumoraScaleVariant::Texture: d = std::trunc(anchorY) - std::trunc(y) - 31; break;
    // Here y plays no part and d is negative, so this variant can shrink but not enlarge. An
    // anchorY of 15 gives 1 - 15 / 30 = 0.5, and from 28.5 on the lower bound 0.05 holds.
    case CLumoraScaleVariant::Perspective:
        if (anchorY <= 0)
            return 1;
        d = -anchorY;
        break;
    // y is ignored here as well, which lets callers pass 0. The unset marker has to be caught
    // first, or it would be taken for a real coordinate.
    case CLumoraScaleVariant::Line:
        if (anchorY == kLumoraUnset)
            return 1;
        d = anchorY - 31.0;
        break;
    }
    const CLumoraScaleRow& row = ScaleRow(variant);
    // Between -1 and 6.5 the scale stays 1, so small distances change nothing. The shrinking side
    // stops at the row's lower bound and the growing side at 10, which is reached at d = 65. The
    // result is therefore positive with the rows above.
    if (d < -1)
        return std::max(row.lowerBound, 1 - std::abs(d) / row.divisor);
    if (d > 6.5)
        return std::min(10.0, d / 6.5);
    return 1;
}

// ---- Cardinal curves -----------------------------------------------------------------

std::vector<PfPointF> LumoraCardinalBeziers(std::span<const PfPointF> points, bool closed, float tension)
{
    // The result is a chain of Bezier segments that share end points: one start point, then two
    // control points and an end point per segment. Fewer than two points have no segment and come
    // back unchanged.
    const std::size_t n = points.size();
    if (n < 2)
        return {points.begin(), points.end()};
    // The control points lie this fraction of the neighbours' distance away from the ends. For the
    // open points (0,0), (30,0), (60,30) and tension 0.5, f is 1/6, and the first segment gets the
    // controls (5,0) and (20,-5).
    const float f = tension / 3.0f;
    // Lets the loop ask for neighbours beyond either end. A closed curve wraps round to the other
    // end; an open one repeats its end point, which shortens the tangent there.
    auto at = [&](std::ptrdiff_t i) -> PfPointF {
        const auto count = static_cast<std::ptrdiff_t>(n);
        // The remainder of a negative number is negative in C++, so count is added before the
        // second remainder. With four points, index -1 becomes 3.
        if (closed)
            return points[static_cast<std::size_t>(((i % count) + count) % count)];
        return points[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, count - 1))];
    };
    // A closed curve has one more segment, from the last point back to the first. Four points give
    // 4 segments and 13 output points when closed, 3 segments and 10 points when open.
    const std::size_t segments = closed ? n : n - 1;
    std::vector<PfPointF> out;
    out.reserve(3 * segments + 1);
    out.push_back(points[0]);
    for (std::size_t s = 0; s < segments; ++s) {
        const auto i = static_cast<std::ptrdiff_t>(s);
        const PfPointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        out.push_back({p1.x + f * (p2.x - p0.x), p1.y + f * (p2.y - p0.y)});
        out.push_back({p2.x - f * (p3.x - p1.x), p2.y - f * (p3.y - p1.y)});
        out.push_back(p2);
    }
    return out;
}

// Replaces each cubic segment by short straight pieces, evaluated with the Bernstein weights. Four
// segments at 10 steps give 1 + 4 * 10 = 41 points.
std::vector<PfPointF> LumoraFlattenBeziers(std::span<const PfPointF> beziers, int stepsPerSegment)
{
    // Without four points there is no complete segment. The input is passed through, so the one
    // point or none that LumoraCardinalBeziers hands on survives.
    if (beziers.size() < 4)
        return {beziers.begin(), beziers.end()};
    // At least one step is taken, which keeps the division for t away from zero.
    const int steps = std::max(1, stepsPerSegment);
    std::vector<PfPointF> out;
    out.push_back(beziers[0]);
    // The stride is 3 because the end of one segment is the start of the next. Points left over
    // after the last complete segment are ignored.
    for (std::size_t i = 0; i + 3 < beziers.size(); i += 3) {
        const PfPointF a = beziers[i], b = beziers[i + 1], c = beziers[i + 2], d = beziers[i + 3];
        // k starts at 1 since the segment's start is already in the list; starting at 0 would
        // double every joint. At k = steps, t is exactly 1 and the segment ends on its own end
        // point.
        for (int k = 1; k <= steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps), u = 1 - t;
            const float w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
            out.push_back({w0 * a.x + w1 * b.x + w2 * c.x + w3 * d.x, w0 * a.y + w1 * b.y + w2 * c.y + w3 * d.y});
        }
    }
    return out;
}

std::vector<PfPointF> LumoraCardinalCurve(std::span<const PfPointF> points, bool closed, float tension)
{
    const std::vector<PfPointF> beziers = LumoraCardinalBeziers(points, closed, tension);
    return LumoraFlattenBeziers(beziers);
}

// ---- Cast shadows ---------------------------------------------------------------------

tagPOINT LumoraPlaceShadowTip(const tagRECT& rect, const PfRect& r, CLumoraShadowPoint& shadowPoint)
{
    // Converting a double that does not fit into an int32 is undefined behaviour, so the value is
    // clamped first.
    auto toInt = [](double v) {
        return static_cast<std::int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
    };
    // First placement. The tip goes three quarters across and down the normalised rectangle: for
    // 100 by 100 at the origin that is (75,75). The default of 75 and 25 percent is written back
    // to the caller and describes the same spot, because y counts up from the bottom.
    if (shadowPoint.x == kLumoraUnset) {
        shadowPoint = CLumoraShadowPoint{75, 25};
        return tagPOINT{toInt(std::int64_t{r.x} + r.width / 2 + r.width / 4),
                        toInt(std::int64_t{r.y} + r.height / 2 + r.height / 4)};
    }
    // The stored point is in percent, x from the left edge and y upwards from the bottom. With
    // left 10, right 210 and x 25 the tip is at 10 + 200 * 0.25 = 60.
    const float gx = static_cast<float>(shadowPoint.x) / 100.0f;
    const float gy = static_cast<float>(shadowPoint.y) / 100.0f;
    // The differences are taken in double, since right - left can overflow 32 bits for extreme
    // rectangles. They keep their sign, so in a turned-over rectangle the tip is still measured
    // from left and bottom.
    const double width = static_cast<double>(rect.right) - rect.left;
    const double height = static_cast<double>(rect.bottom) - rect.top;
    return tagPOINT{toInt(rect.left + width * gx), toInt(rect.bottom - height * gy)};
}

// Gives three corners of the cast shadow: top left, top right, bottom left. The top edge is
// centred on the tip and the base stays at the foot of r. For r at (0,0), 100 by 80, and the tip
// (75,60), they are (25,60), (125,60) and (0,80), so the fourth corner falls on (100,80).
void LumoraShadowParallelogram(const PfRect& r, tagPOINT tip, PfPointF out[3])
{
    // This is an integer division, so an odd width of 101 gives a top edge of 100.
    const float half = static_cast<float>(r.width / 2);
    out[0] = {static_cast<float>(tip.x) - half, static_cast<float>(tip.y)};
    out[1] = {static_cast<float>(tip.x) + half, static_cast<float>(tip.y)};
    out[2] = {static_cast<float>(r.x), static_cast<float>(r.y) + static_cast<float>(r.height)};
}

// ---- Services ------------------------------------------------------------------------------

std::unique_ptr<PfBitmap> CreateShadowMask(const PfBitmap* picture, const PfRegion* region, int divisor)
{
    return CreateShadowSilhouette(picture, region, divisor);
}

// Drops the last point when it lies closer than 20 to the one before it. At most one point goes,
// and the new last pair is not tested again, so two points 10 apart leave a single one.
std::vector<tagPOINT> LumoraWallLine(std::span<const tagPOINT> points)
{
    std::vector<tagPOINT> line(points.begin(), points.end());
    if (line.size() >= 2) {
        const tagPOINT a = line[line.size() - 2], b = line.back();
        if (PointDistance(a.x, a.y, b.x, b.y) < 20)
            line.pop_back();
    }
    return line;
}

CLumoraCurveBand ComputeCurveBand(std::span<const tagPOINT>, int)
{
    return {};
}

PfBitmapHandle CLumoraDeform::DeformLinearPolygon(const PfBitmap*, std::span<const tagPOINT>, int)
{
    return nullptr;
}

PfBitmapHandle CLumoraDeform::DeformLinear(const PfBitmap*, std::span<const tagPOINT>, int)
{
    return nullptr;
}

PfBitmapHandle CLumoraDeform::DeformBezierHull(const PfBitmap*, std::span<const tagPOINT>)
{
    return nullptr;
}

PfBitmapHandle CLumoraDeform::DeformLinearPatch(const PfBitmap*, std::span<const tagPOINT>)
{
    return nullptr;
}

// ---- The painter -------------------------------------------------------------------------

namespace {

// Used as both the lower and the upper end of the colour key, so just this exact white becomes
// transparent and near-white pixels stay.
constexpr PfColor kWhiteKey = kPfWhite;

// The rectangle as x, y, width and height made non-negative, its edges
// brought within ±2^29 so that no sum of them overflows.
PfRect NormalRect(const tagRECT& rect)
{
    static constexpr std::int64_t kLimit = std::int64_t{1} << 29;
    auto limit = [](std::int64_t v) { return static_cast<int>(std::clamp(v, -kLimit, kLimit)); };
    // The edges are widened to 64 bits and sorted, so a rectangle drawn from right to left works
    // too: left 50 and right 10 give x 10 and width 40.
    const std::int64_t l = std::min<std::int64_t>(rect.left, rect.right), r = std::max<std::int64_t>(rect.left, rect.right);
    const std::int64_t t = std::min<std::int64_t>(rect.top, rect.bottom), b = std::max<std::int64_t>(rect.top, rect.bottom);
    const int x = limit(l), y = limit(t);
    // The size comes from the limited edges instead of being limited by itself. Thus x + width
    // stays within 2^29 and the width is at most 2^30, which fits an int.
    return PfRect{x, y, limit(r) - x, limit(b) - y};
}

PfRectF ToF(const PfRect& r)
{
    return PfRectF{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                   static_cast<float>(r.height)};
}

PfRect Whole(const PfBitmap& b)
{
    return PfRect{0, 0, b.Width(), b.Height()};
}

bool Translucent(const CLumoraComponent& c)
{
    // Values outside 10 to 99 do not count as translucent, so an opacity of 5 is handled like 100
    // wherever this test alone decides.
    return c.m_nOpacity >= 10 && c.m_nOpacity <= 99;
}

bool FadeActive(const CLumoraPaintContext& ctx)
{
    // Any fade outside 0 to 99 means that no fade is running. Whether the fade concerns a given
    // component's layer is a separate question, which LayerRule answers.
    return ctx.fade >= 0 && ctx.fade <= 99;
}

bool PointSet(tagPOINT p)
{
    return p.x != kLumoraUnset && p.y != kLumoraUnset;
}

std::vector<PfPointF> ToF(std::span<const tagPOINT> points)
{
    std::vector<PfPointF> out;
    out.reserve(points.size());
    for (const tagPOINT& p : points)
        out.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
    return out;
}

// The points the curve steps go through: the polygon's own list, else the
// outline's first figure.
std::vector<PfPointF> CurvePoints(const CLumoraPaintSubject& s, const PfPath& path)
{
    if (s.poly && !s.poly->points.empty())
        return ToF(s.poly->points);
    if (!path.Figures().empty())
        return path.Figures().front();
    return {};
}

PfPath ClosedCurvePath(std::span<const PfPointF> points)
{
    PfPath path;
    const std::vector<PfPointF> curve = LumoraCardinalCurve(points, true);
    // Fewer than three points enclose no area. The path then stays empty, and filling or drawing
    // it shows nothing.
    if (curve.size() >= 3)
        path.AddPolygon(curve);
    return path;
}

PfImageAttributes KeyedWithAlpha(float alpha)
{
    PfImageAttributes a;
    a.SetColorKey(kWhiteKey, kWhiteKey);
    a.SetColorMatrix(CLumoraRender::OpacityMatrix(alpha));
    return a;
}

// Dots of diameter d at each point (integer corners), squares or circles.
PfPath DotPath(std::span<const PfPointF> points, int d, bool square)
{
    PfPath path;
    for (const PfPointF& p : points) {
        // The corner is cut to a whole number, so dots sit on the pixel grid: a point at 10 with
        // diameter 5 starts at 7, not 7.5. The cut goes towards zero, also for negative
        // coordinates.
        const float x = static_cast<float>(static_cast<int>(p.x - static_cast<float>(d) / 2));
        const float y = static_cast<float>(static_cast<int>(p.y - static_cast<float>(d) / 2));
        const PfRectF box{x, y, static_cast<float>(d), static_cast<float>(d)};
        if (square)
            path.AddRectangle(box);
        else
            path.AddEllipse(box);
    }
    return path;
}

// The guide of walls and edgings: black 3 wide, then green 1 wide.
void DrawGuide(PfGraphics& g, std::span<const PfPointF> points, bool curve)
{
    if (points.size() < 2)
        return;
    const std::vector<PfPointF> line = curve ? LumoraCardinalCurve(points, false) : std::vector<PfPointF>(points.begin(), points.end());
    PfPen black(kPfBlack, 3), green(PfColor::Rgb(0, 255, 0), 1);
    // Black has to come first. The narrower green then covers its middle and leaves a black rim on
    // both sides.
    for (PfPen* pen : {&black, &green}) {
        pen->SetStartCap(PfLineCap::Round);
        pen->SetEndCap(PfLineCap::Round);
        pen->SetMiterLimit(1);
        g.DrawLines(*pen, line);
    }
}

// A picture with a flip turned into it (bit 0x20 top to bottom, then 0x10
// left to right).
std::unique_ptr<PfBitmap> Flipped(const PfBitmap& source, std::uint8_t flags)
{
    // The flips work in place, so they are done on a copy and the component's own picture stays as
    // it is. A failed copy is returned as null, which the caller tests.
    std::unique_ptr<PfBitmap> out = source.Clone();
    if (!out)
        return out;
    const int w = out->Width(), h = out->Height();
    // Half the height is enough: going through all rows would swap each pair back again. With an
    // odd height the middle row stays where it is.
    if (flags & CLumoraComponent::kFlagFlipY)
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(out->Row(y), out->Row(y) + w, out->Row(h - 1 - y));
    if (flags & CLumoraComponent::kFlagFlipX)
        for (int y = 0; y < h; ++y)
            std::reverse(out->Row(y), out->Row(y) + w);
    out->MarkDirty();
    return out;
}

// Holds the state for painting one component once. It keeps references to Draw's arguments, so it
// must not outlive that call. m_r, m_path, m_attr and m_opacity have their meaning after Run has
// set m_r and called SetUp; the painting steps rely on that order.
class Painter {
public:
    Painter(CLumoraComponent& c, const CLumoraPaintSubject& s, PfBitmap& target, CLumoraPaintContext& ctx)
        : m_c(c), m_s(s), m_g(target), m_ctx(ctx)
    {
        // This is the page transform alone, and PointListKinds draws with it. SetUp later replaces
        // it with the product of page and component transforms.
        if (!m_ctx.pageTransform.IsIdentity())
            m_g.SetTransform(m_ctx.pageTransform);
    }

    void Run();

private:
    // Just the answer 1 counts as selected here, while KeyedPicture accepts any answer other than
    // 0. A missing callback means not selected.
    bool Selected() const { return m_ctx.isSelected && m_ctx.isSelected(m_c) == 1; }
    // Tests the class as well as the pointer, so code behind this check may use m_s.poly without a
    // further null test.
    bool IsPoly() const { return m_s.cls == CLumoraPaintClass::Poly && m_s.poly; }
    const PfBitmap* Picture() const { return m_c.GetPicture(); }
    bool HighQuality() const { return m_ctx.hqObject && !m_ctx.draftMode; }
    const std::string& Category() const { return m_c.m_objectData.Category; }
    tagPOINT PlaceTip();

    bool PointListKinds();
    void SetUp();
    void Shadows();
    void ObjectPicture();
    const PfBitmap* KeyedPicture(const PfBitmap& pic);
    void PatternFill();
    void NoPictureOrWarped();
    void PaintWarped(const PfBitmap& j);
    void Outline();
    void FillPoints(const PfBrush& brush);
    void OrnamentLine(std::span<const PfPointF> points, bool closed);

    CLumoraComponent& m_c;
    const CLumoraPaintSubject& m_s;
    PfGraphics m_g;
    CLumoraPaintContext& m_ctx;
    // The component's rectangle with non-negative size. The raw m_c.m_rect may be turned over, so
    // steps that need the original direction read that one instead.
    PfRect m_r;
    // The component's outline, or its points or rectangle where it adds no outline of its own.
    PfPath m_path;
    PfImageAttributes m_attr;
    // Empty when neither translucency nor a fade applies. SetUp builds the colour adjustment on
    // top of it, and KeyedPicture reads it to see whether keying is all there is to do.
    std::optional<PfColorMatrix> m_opacity;
};

// The tip is worked out once and then kept in the component, so later paintings reuse it until it
// is set back to kLumoraUnset. Without a shadow point in the context, a local one takes the
// percentages and they are dropped afterwards.
tagPOINT Painter::PlaceTip()
{
    if (m_c.m_ptShadowTip.x == kLumoraUnset) {
        CLumoraShadowPoint local;
        CLumoraShadowPoint& point = m_ctx.shadowPoint ? *m_ctx.shadowPoint : local;
        m_c.m_ptShadowTip = LumoraPlaceShadowTip(m_c.m_rect, m_r, point);
    }
    return m_c.m_ptShadowTip;
}

void Painter::OrnamentLine(std::span<const PfPointF> points, bool closed)
{
    PfPen wide(PfColor(100, 0, 0, 0), 5), narrow(PfColor(100, 0, 255, 0), 3);
    for (const PfPen* pen : {&wide, &narrow}) {
        // A closed line goes through a path so that the last point is joined to the first;
        // DrawLines would leave that gap open.
        if (closed) {
            PfPath path;
            path.AddPolygon(points);
            m_g.DrawPath(*pen, path);
        } else {
            m_g.DrawLines(*pen, points);
        }
    }
}

// Handles the kinds that consist of nothing but a point list. True means the component is finished
// and Run must stop; false lets the normal painting go on. It runs before SetUp, so m_r, m_path
// and m_attr are not ready and must not be used here.
bool Painter::PointListKinds()
{
    if (!IsPoly())
        return false;
    const int kind = m_c.m_nKind;
    const std::vector<PfPointF> points = ToF(m_s.poly->points);
    if (kind == 10 || kind == 11 || kind == 18) {
        if (Selected() && !points.empty()) {
            PfPen pen(kind == 18 ? kPfBlack : PfColor(128, 128, 128, 128), 1);
            m_g.DrawLines(pen, kind == 18 ? LumoraCardinalCurve(points, false) : points);
        }
        // The ornament uses just the first two points, hence the test for a size of at least 2
        // before the span is made.
        if (!m_ctx.nightView && points.size() >= 2 && m_ctx.showOrnament)
            OrnamentLine(std::span<const PfPointF>(points.data(), 2), false);
        return true;
    }
    if (kind == 12 || kind == 19 || kind == 20) {
        if (!points.empty() && Selected()) {
            // TransformPoints changes the array it is given, so it gets a copy and the subject's
            // list is left alone. The mapping is needed because the component's own transform is
            // not yet set on the graphics.
            std::vector<tagPOINT> mapped = m_s.poly->points;
            m_c.TransformPoints(mapped.data(), static_cast<int>(mapped.size()));
            PfPath path;
            const std::vector<PfPointF> f = ToF(mapped);
            path.AddPolygon(f);
            m_g.DrawPath(PfPen(PfColor(128, 128, 128, 128), 1), path);
        }
        if (!m_ctx.nightView && !points.empty() && m_ctx.showOrnament)
            OrnamentLine(points, true);
        return true;
    }
    return false;
}

void Painter::SetUp()
{
    CLumoraRender::SetQuality(m_g, HighQuality());
    // These pattern fills are drawn without the component's transform. PatternFill tests the same
    // condition when it turns the flip into the picture itself, so the two must be changed
    // together, or a flip would be lost or applied twice.
    const bool untransformed = m_c.GetBrushType() == CLumoraBrushProperty::kPattern && m_c.m_bObjectPicture == 0
        && ((IsPoly() && m_c.m_nKind == 0) || m_c.m_nKind == 3);
    if (const std::unique_ptr<PfMatrix> m = m_c.CopyTransforms(); m && !untransformed) {
        PfMatrix both = m_ctx.pageTransform;
        // Prepending makes the component's transform act first and the page's second. The other
        // order would turn the component about the wrong place on a zoomed or shifted page.
        both.Multiply(*m, PfMatrixOrder::Prepend);
        m_g.SetTransform(both);
    }
    m_c.AddToPath(m_path);
    // The later steps need some outline, so an empty one is replaced: by the polygon's points if
    // there are at least two, or by the rectangle for other classes. A polygon with fewer points
    // keeps its empty path.
    if (m_path.IsEmpty()) {
        if (IsPoly()) {
            const std::vector<PfPointF> f = ToF(m_s.poly->points);
            if (f.size() >= 2)
                m_path.AddPolygon(f);
        } else {
            m_path.AddRectangle(ToF(m_r));
        }
    }
    m_attr.SetColorKey(kWhiteKey, kWhiteKey);
    if (Translucent(m_c) || FadeActive(m_ctx)) {
        float alpha = static_cast<float>(m_c.m_nOpacity) / 100.0f;
        // The fade takes the place of the component's opacity, it is not multiplied with it:
        // opacity 80 in a layer faded to 30 gives 0.3. A component outside the faded layer keeps
        // its own opacity.
        if (CLumoraRender::LayerRule(Category(), m_ctx))
            alpha = static_cast<float>(m_ctx.fade) / 100.0f;
        m_opacity = CLumoraRender::OpacityMatrix(alpha);
        m_attr.SetColorMatrix(*m_opacity);
    } else {
        m_attr.ClearColorMatrix();
    }
    // Setting a colour matrix replaces the one before it, so the adjustment starts from the
    // opacity matrix to keep the alpha. With an adjust region the whole picture is left unadjusted
    // here, and ObjectPicture draws the adjusted band over it.
    if (!m_c.HasNeutralColors() && m_c.m_fAdjustRegion == 0) {
        m_attr.SetColorMatrix(CLumoraRender::AdjustedMatrix(m_c, m_opacity ? *m_opacity : PfColorMatrix{}));
        m_attr.SetGamma(m_c.m_fGamma);
    }
}

void Painter::Shadows()
{
    const PfBitmap* pic = Picture();
    // Shadows belong to object pictures of kind 4 with a non-empty CommonName. Anything else
    // leaves before a mask is made.
    if (!pic || pic->Width() == 0 || m_c.m_bObjectPicture != 1 || m_c.m_nKind != 4
        || !(m_c.m_bShadow || m_c.m_bDepthShadow) || m_c.m_objectData.CommonName.empty())
        return;
    const float alpha = CLumoraRender::ShadowAlpha(m_c, m_ctx);
    std::unique_ptr<PfBitmap> mask = m_ctx.nightView ? CreateShadowMask(pic, &m_c.GetRegion(), 1)
                                                     : CreateShadowMask(pic, nullptr, 3);
    // The depth shadow is the mask drawn 9.5 percent larger on every side. For 200 by 100 at
    // (50,50), dx is 19 and dy is 9, so it covers 238 by 118 from (31,41). It is left out in
    // lighting mode and in the night view.
    if (mask && m_c.m_bDepthShadow && !m_ctx.lightingMode && !m_ctx.nightView) {
        const int dx = static_cast<int>(m_r.width * 0.095), dy = static_cast<int>(m_r.height * 0.095);
        const PfRectF dest{static_cast<float>(m_r.x - dx), static_cast<float>(m_r.y - dy),
                           static_cast<float>(m_r.width + 2 * dx), static_cast<float>(m_r.height + 2 * dy)};
        CLumoraRender::SetQuality(m_g, HighQuality());
        if (!HighQuality())
            m_g.SetInterpolationMode(6);
        const PfImageAttributes a = KeyedWithAlpha(alpha);
        m_g.DrawImage(*mask, dest, Whole(*mask), &a);
    }
    if (m_c.m_bShadow) {
        float cast = alpha;
        // At night the lighting level strengthens the cast shadow by a quarter of a percent per
        // step: 0.45 at level 40 becomes 0.55. The sum is capped at 1.
        if (m_ctx.nightView)
            cast = std::min(1.0f, cast + static_cast<float>(m_ctx.lightingLevel) * 0.25f / 100.0f);
        // This comes before the mask test, so the tip is stored in the component even when no mask
        // could be made.
        const tagPOINT tip = PlaceTip();
        if (mask) {
            if (!m_c.m_bDepthShadow)
                CLumoraRender::SetQuality(m_g, true);
            PfPointF corners[3];
            LumoraShadowParallelogram(m_r, tip, corners);
            const PfImageAttributes a = KeyedWithAlpha(cast);
            m_g.DrawImage(*mask, corners, Whole(*mask), &a);
        }
    }
    // The shadow steps change the quality modes. They are set back here so that the picture drawn
    // next does not inherit them.
    CLumoraRender::SetQuality(m_g, HighQuality());
}

// A selected picture keeps its copy with the white keyed out, so that a
// drag does not key it again on every frame; drawn unselected it lets the
// copy go, so that only the selection holds the memory. Pictures drawn
// through a colour matrix or gamma are keyed as they are drawn.
const PfBitmap* Painter::KeyedPicture(const PfBitmap& pic)
{
    // True when m_attr holds nothing but the white key. A non-zero adjust region counts too,
    // because SetUp then keeps the adjustment out of m_attr.
    const bool keyOnly = !m_opacity && (m_c.HasNeutralColors() || m_c.m_fAdjustRegion != 0);
    const bool selected = m_ctx.isSelected && m_ctx.isSelected(m_c) != 0;
    if (!keyOnly || !selected) {
        m_c.SetKeyedPicture(nullptr);
        return nullptr;
    }
    // A copy that is already kept is returned as it is, without a comparison with pic. It must
    // therefore be dropped whenever the picture changes.
    if (!m_c.GetKeyedPicture())
        m_c.SetKeyedPicture(m_attr.ApplyTo(pic, Whole(pic)));
    return m_c.GetKeyedPicture();
}

void Painter::ObjectPicture()
{
    // The picture is dereferenced without a test; Run calls this method after checking that there
    // is one.
    const PfBitmap& pic = *Picture();
    // The first painting of a light with an empty pool gives it a default pool of four points laid
    // out in the sorted rectangle. A pool that already has points is not touched.
    if (m_s.cls == CLumoraPaintClass::Light && m_s.light && m_s.light->hasPool && m_s.light->pool
        && m_s.light->pool->empty()) {
        const tagRECT& c = m_c.m_rect;
        const tagRECT n{std::min(c.left, c.right), std::min(c.top, c.bottom), std::max(c.left, c.right),
                        std::max(c.top, c.bottom)};
        std::vector<tagPOINT>& pool = *m_s.light->pool;
        pool.resize(4);
        tagPOINT spot;
        CLumoraLight::PoolLayout(n, pool.data(), spot);
        // The capacity is raised to 4 but not lowered, and the bright spot is filled in just while
        // it is unset, so values chosen earlier survive.
        if (m_s.light->poolCapacity)
            *m_s.light->poolCapacity = std::max<std::uint16_t>(*m_s.light->poolCapacity, 4);
        if (m_s.light->brightSpot && m_s.light->brightSpot->x == kLumoraUnset)
            *m_s.light->brightSpot = spot;
    }
    if (const PfBitmap* keyed = KeyedPicture(pic)) {
        // The kept copy already has its white keyed out and needs no colour change, so it is drawn
        // with empty attributes.
        const PfImageAttributes none;
        CLumoraRender::DrawPicture(m_g, m_c, *keyed, ToF(m_r), &m_path, none, m_ctx);
    } else {
        CLumoraRender::DrawPicture(m_g, m_c, pic, ToF(m_r), &m_path, m_attr, m_ctx);
    }
    // The sign of q chooses where the adjusted band lies. For a rectangle from 0 to 200, q = 0.25
    // gives the band from 0 down to 150. With q = -0.25 it starts at 50 and runs past the foot,
    // where the picture's own end limits it.
    const float q = m_c.m_fAdjustRegion;
    if (!m_c.HasNeutralColors() && q != 0 && std::isfinite(q)) {
        PfImageAttributes band;
        band.SetColorKey(kWhiteKey, kWhiteKey);
        band.SetColorMatrix(CLumoraRender::AdjustedMatrix(m_c, PfColorMatrix{}));
        band.SetGamma(m_c.m_fGamma);
        const double height = static_cast<double>(m_c.m_rect.bottom) - m_c.m_rect.top;
        const double width = static_cast<double>(m_c.m_rect.right) - m_c.m_rect.left;
        const double aq = std::abs(static_cast<double>(q));
        // Casting a huge double to int64 would be undefined behaviour; the limit of 1e12 also
        // leaves room for the sums below.
        auto whole = [](double v) { return static_cast<std::int64_t>(std::clamp(v, -1e12, 1e12)); };
        std::int64_t bx = m_c.m_rect.left, by = m_c.m_rect.top, bw = whole(width), bh = 0;
        if (q > 0) {
            bh = whole(height - height * aq);
        } else {
            by = whole(height * aq + m_c.m_rect.top);
            bh = whole(height);
        }
        // A turned-over rectangle gives a negative size. Start and size are swapped round so that
        // the region covers the same strip: bx 100 with bw -40 becomes 60 with 40.
        if (bw < 0)
            bx += bw, bw = -bw;
        if (bh < 0)
            by += bh, bh = -bh;
        auto limit = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -kPfRegionLimit, kPfRegionLimit)); };
        const int left = limit(bx), top = limit(by);
        const PfRegion clip(PfRect{left, top, limit(bx + bw) - left, limit(by + bh) - top});
        // The band stays the limit of the soft edges' clips too, so that
        // only the band is adjusted.
        m_g.SetClip(clip);
        // The band is drawn over the unadjusted picture. The clip is passed along as well because
        // DrawPicture sets clips of its own and must come back to this one.
        CLumoraRender::DrawPicture(m_g, m_c, pic, ToF(m_r), &m_path, band, m_ctx, &clip);
        m_g.ResetClip();
    }
}

void Painter::FillPoints(const PfBrush& brush)
{
    const int kind = m_c.m_nKind;
    // For these kinds the points are stations of a smooth curve, so the area is bounded by the
    // closed curve through them and not by the straight outline in m_path.
    if (kind == 2 || kind == 3) {
        const std::vector<PfPointF> points = CurvePoints(m_s, m_path);
        m_g.FillPath(brush, ClosedCurvePath(points));
    } else {
        m_g.FillPath(brush, m_path);
    }
}

// Fills the outline with the component's picture as a texture brush. It prepares the image
// (warped, flipped or plain), bakes the key and colours into its pixels, places the brush by a
// matrix, fills, and then adds edge and tint on top.
void Painter::PatternFill()
{
    const PfBitmap& pic = *Picture();
    const CLumoraBrushProperty* brushProp = m_c.GetBrushProperty();
    const int mode = brushProp ? brushProp->GetPatternMode() : 0;
    const bool stretch = brushProp && brushProp->GetStretch() != 0;
    const bool tileFlag = brushProp && brushProp->GetTile() != 0;
    const CLumoraPolyPaint* poly = IsPoly() ? m_s.poly : nullptr;
    const int x = m_r.x, y = m_r.y, w = m_r.width, h = m_r.height;
    const bool quadSet = poly && poly->patternQuad[0].x != kLumoraUnset;
    const bool anchorSet = poly && PointSet(poly->scaleAnchor);
    const std::size_t count = poly ? poly->points.size() : 0;

    std::unique_ptr<PfBitmap> image;
    bool warped = false;
    PfPointF warpCorner{};
    tagRECT q{};
    if (quadSet) {
        int minX = poly->patternQuad[0].x, maxX = minX, minY = poly->patternQuad[0].y, maxY = minY;
        for (const tagPOINT& p : poly->patternQuad) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        // The box round the quad, one unit short on the right and at the bottom: corners from 10
        // to 110 give 10 to 109. It is used to size and place a warped pattern that has an origin.
        q = {minX, minY, minX + (maxX - minX) - 1, minY + (maxY - minY) - 1};
    }
    const PfRectF bounds = m_path.Bounds();
    // The warp is needed when the quad no longer agrees with the component's left or right edge.
    // It is limited to pattern mode 0 without stretch.
    if (poly && mode == 0 && !stretch && quadSet
        && (poly->patternQuad[0].x != m_c.m_rect.left || poly->patternQuad[1].x != m_c.m_rect.right)) {
        std::unique_ptr<PfBitmap> copy = pic.Clone();
        double s = 1;
        if (w > 0 && h > 0 && count > 2 && anchorSet) {
            const double f = LumoraPatternScale(CLumoraScaleVariant::Tiling, poly->scaleAnchor.y, y);
            if (f != 1 && f > 0)
                s = f;
        }
        warped = true;
        if (copy) {
            // The picture is first repeated over an area as large as the outline and then warped,
            // so the repeats themselves follow the perspective.
            std::unique_ptr<PfBitmap> tiled = CreateTiledImage(copy.get(), static_cast<int>(bounds.width),
                static_cast<int>(bounds.height), static_cast<float>(s), static_cast<float>(s), false);
            if (tiled) {
                const tagPOINT* qp = poly->patternQuad;
                PfBitmapHandle result = WarpBitmapToQuad(nullptr, std::move(tiled), qp[0].x, qp[0].y, qp[1].x, qp[1].y,
                    qp[2].x, qp[2].y, qp[3].x, qp[3].y, !tileFlag);
                if (result) {
                    image = std::move(result);
                    // The warp's picture starts at the corner frame's point.
                    warpCorner = PfPointF{static_cast<float>(std::min(qp[0].x, qp[3].x)),
                                          static_cast<float>(std::min(qp[0].y, qp[1].y))};
                }
            }
        }
    }
    if (!image)
        image = (m_c.GetBrushType() == CLumoraBrushProperty::kPattern && m_c.m_bObjectPicture == 0
                    && ((poly && m_c.m_nKind == 0) || m_c.m_nKind == 3))
            ? Flipped(pic, m_c.GetFlags())
            : pic.Clone();
    if (!image)
        return;
    // The texture brush is built from pixels and is given no image attributes, so the key, opacity
    // and colour adjustment have to be in the pixels beforehand.
    std::unique_ptr<PfBitmap> keyed = m_attr.ApplyTo(*image, Whole(*image));
    if (!keyed)
        return;
    PfBrush texture = PfBrush::Texture(*keyed, PfWrapMode::Tile);
    // Mode 4 shows one copy of the picture, and other modes repeat it. A stretched texture keeps
    // the tiling it was created with.
    if (!stretch)
        texture.SetWrapMode(mode == 4 ? PfWrapMode::Clamp : PfWrapMode::Tile);
    if (warped && poly->patternOrigin.x != kLumoraUnset)
        texture.SetWrapMode(PfWrapMode::Clamp);

    if (poly && w > 0 && h > 0) {
        PfMatrix m;
        // A scale from the anchor takes precedence over stretching. Stretching makes one picture
        // as large as the rectangle: a width of 300 and a picture of 100 give the factor 3. A
        // warped picture has its scale already from the tiling step.
        if (count > 2 && !warped) {
            const double s2 = anchorSet ? LumoraPatternScale(CLumoraScaleVariant::Texture, poly->scaleAnchor.y, y) : 1;
            if (anchorSet && s2 != 1 && s2 > 0)
                m.Scale(static_cast<float>(s2), static_cast<float>(s2), PfMatrixOrder::Prepend);
            else if (stretch)
                m = PfMatrix(static_cast<float>(w) / static_cast<float>(pic.Width()), 0, 0,
                             static_cast<float>(h) / static_cast<float>(pic.Height()), 0, 0);
        }
        // An origin of 0 stands for the centre of the rectangle. The unset marker also passes
        // through here, but the branches below use ox and oy just when both coordinates are set.
        const int ox = poly->patternOrigin.x == 0 ? x + w / 2 : poly->patternOrigin.x;
        const int oy = poly->patternOrigin.y == 0 ? y + h / 2 : poly->patternOrigin.y;
        if (mode == 4 && !stretch) {
            m.Translate(static_cast<float>(poly->maskRect.left), static_cast<float>(poly->maskRect.top), PfMatrixOrder::Append);
        } else if (poly->patternOrigin.x == kLumoraUnset || poly->patternOrigin.y == kLumoraUnset || warped) {
            if (!warped) {
                m.Translate(static_cast<float>(x), static_cast<float>(y), PfMatrixOrder::Append);
            } else if (poly->patternOrigin.x != kLumoraUnset) {
                // A warped picture with an origin is fitted to the quad's box and moved by the
                // distance between the origin and the box's centre. An origin of 0 means that
                // centre, so the shift is then nothing but the box's corner.
                const int qw = q.right - q.left, qh = q.bottom - q.top;
                const int qcx = q.left + qw / 2, qcy = q.top + qh / 2;
                const int ox2 = poly->patternOrigin.x == 0 ? qcx : poly->patternOrigin.x;
                const int oy2 = poly->patternOrigin.y == 0 ? qcy : poly->patternOrigin.y;
                m = PfMatrix(static_cast<float>(qw) / static_cast<float>(image->Width()), 0, 0,
                             static_cast<float>(qh) / static_cast<float>(image->Height()), 0, 0);
                const float right = bounds.x + bounds.width, left = bounds.x;
                // How far the quad reaches past the outline on the right and on the left, or zero.
                // With the outline from 0 to 100 and corners at -10 and 120, e1 is 20 and e2 is
                // 10, a net move of 10 to the right.
                const float e1 = std::max(0.0f, static_cast<float>(poly->patternQuad[1].x) - right);
                const float e2 = std::max(0.0f, left - static_cast<float>(poly->patternQuad[0].x));
                m.Translate(e1 + static_cast<float>(ox2 - qcx + q.left) - e2, static_cast<float>(oy2 - qcy + q.top),
                            PfMatrixOrder::Append);
            } else {
                // Without an origin the warped picture lies where the warp put it.
                m.Translate(warpCorner.x, warpCorner.y, PfMatrixOrder::Append);
            }
        } else {
            // The origin marks the middle of the pattern's frame. With x 10, w 100 and origin 0,
            // ox is 60 and the shift is 10, exactly the rectangle's left edge.
            m.Translate(static_cast<float>(ox - w / 2), static_cast<float>(oy - h / 2), PfMatrixOrder::Append);
        }
        texture.SetTransform(m);
    }
    FillPoints(texture);

    const int kind = m_c.m_nKind;
    const bool curve = kind == 2 || kind == 3;
    // The narrow stroke goes down first and the full-width, more transparent one over it, so the
    // edge looks denser in the middle. The division is in whole numbers: an edge size of 10 gives
    // a first width of 3.
    if (poly && poly->edgeSize > 0) {
        const int alpha = CLumoraRender::PatternEdgeAlpha(m_c, m_ctx);
        const PfColor base = PfColor::FromRef(poly->edgeColor);
        PfPen first(ColorWithAlpha(base, 205), static_cast<float>(poly->edgeSize / 3));
        PfPen second(ColorWithAlpha(base, static_cast<std::uint8_t>(alpha)), static_cast<float>(poly->edgeSize));
        const PfPath outline = curve ? ClosedCurvePath(CurvePoints(m_s, m_path)) : m_path;
        m_g.DrawPath(first, outline);
        m_g.DrawPath(second, outline);
    }
    // The tint comes last and therefore also covers the part of the edge that lies inside the
    // outline.
    if (poly && poly->colorize && poly->colorLevel > 0) {
        const PfColor colour = ColorWithAlpha(PfColor::FromRef(poly->colorizeColor),
                                              static_cast<std::uint8_t>(poly->colorLevel & 0xFF));
        FillPoints(PfBrush::Solid(colour));
    }
}

// Draws a picture that has been bent into shape, stretched over the bounds of the outline, with
// its cast shadow beneath. The caller has tested j for null.
void Painter::PaintWarped(const PfBitmap& j)
{
    const PfRectF bounds = m_path.Bounds();
    if (m_c.m_bShadow && !m_c.m_objectData.CommonName.empty()) {
        float alpha = 0.35f;
        if (Translucent(m_c))
            alpha = 0.35f * static_cast<float>(m_c.m_nOpacity) / 120.0f;
        alpha = std::max(alpha, 0.01f);
        // All cells are cleared and just the alpha one is set, so every colour turns black and the
        // shadow keeps the picture's shape. With opacity 60 the alpha is 0.35 * 60 / 120 = 0.175.
        PfColorMatrix black;
        for (auto& row : black.m)
            for (float& v : row)
                v = 0;
        black.m[3][3] = alpha;
        PfImageAttributes a;
        a.SetColorKey(kWhiteKey, kWhiteKey);
        a.SetColorMatrix(black);
        const tagPOINT tip = PlaceTip();
        PfPointF corners[3];
        LumoraShadowParallelogram(m_r, tip, corners);
        const PfBitmap* pic = Picture();
        // The source is limited to the size that the original and the warped picture have in
        // common, so it does not reach outside j.
        const PfRect src = pic ? PfRect{0, 0, std::min(pic->Width(), j.Width()), std::min(pic->Height(), j.Height())}
                               : Whole(j);
        m_g.DrawImage(j, corners, src, &a);
    }
    m_g.DrawImage(j, bounds, Whole(j), &m_attr);
}

// Paints what ObjectPicture and PatternFill do not: a centred picture in its own size, the warped
// kinds 6, 14 and 17, and outlines filled by the brush property alone.
void Painter::NoPictureOrWarped()
{
    const PfBitmap* pic = Picture();
    const CLumoraBrushProperty* brushProp = m_c.GetBrushProperty();
    const int kind = m_c.m_nKind;
    if (m_c.GetBrushType() == CLumoraBrushProperty::kPattern && brushProp && brushProp->GetPatternMode() == 4
        && m_c.IsPictureCentred() && pic) {
        // The picture keeps its size and is centred: 50 wide in a rectangle of 200 at x 0 starts
        // at 75. No attributes are passed, so neither the white key nor the opacity applies.
        const PfRectF dest{static_cast<float>(m_r.x) + static_cast<float>(m_r.width) / 2 - static_cast<float>(pic->Width()) / 2,
                           static_cast<float>(m_r.y) + static_cast<float>(m_r.height) / 2 - static_cast<float>(pic->Height()) / 2,
                           static_cast<float>(pic->Width()), static_cast<float>(pic->Height())};
        m_g.DrawImage(*pic, dest, Whole(*pic), nullptr);
        return;
    }
    if (kind == 6) {
        if (!pic)
            return;
        // The warp takes over the bitmap it is given, so it works on a copy and the component
        // keeps its picture.
        std::unique_ptr<PfBitmap> w = pic->Clone(Whole(*pic), PfPixelFormat::Rgb24);
        if (!w)
            return;
        const std::vector<PfPointF> p = CurvePoints(m_s, m_path);
        // The warp needs four corners, and the lambdas below read p[0] to p[3] without a test of
        // their own.
        if (p.size() < 4)
            return;
        const PfRectF bounds = m_path.Bounds();
        const CLumoraPolyPaint* poly = IsPoly() ? m_s.poly : nullptr;
        if (poly && poly->scaleAnchor.y > 0) {
            const double s = LumoraPatternScale(CLumoraScaleVariant::Perspective, poly->scaleAnchor.y, m_r.y);
            if (s != 1 && s > 0) {
                // The tiled picture is as wide as the outline but twice as high. If tiling fails,
                // the plain copy is warped instead.
                std::unique_ptr<PfBitmap> tiled = CreateTiledImage(w.get(), static_cast<int>(bounds.width),
                    static_cast<int>(bounds.height * 2), static_cast<float>(s), static_cast<float>(s), false);
                if (tiled)
                    w = std::move(tiled);
            }
        }
        const bool tileFlag = brushProp && brushProp->GetTile() != 0;
        auto i = [&](std::size_t k) { return static_cast<int>(p[k].x); };
        auto j = [&](std::size_t k) { return static_cast<int>(p[k].y); };
        PfBitmapHandle warpedPicture = WarpBitmapToQuad(nullptr, std::move(w), i(0), j(0), i(1), j(1), i(2), j(2), i(3),
                                                        j(3), !tileFlag);
        if (warpedPicture)
            PaintWarped(*warpedPicture);
        return;
    }
    if (kind == 14 || kind == 17) {
        if (!pic)
            return;
        std::unique_ptr<PfBitmap> w = pic->Clone(Whole(*pic), PfPixelFormat::Rgb24);
        if (!w)
            return;
        std::vector<tagPOINT> points = IsPoly() ? m_s.poly->points : std::vector<tagPOINT>{};
        if (!points.empty()) {
            // The points are moved so that their smallest x and y become 0, as the bent picture
            // has its own origin. This is done on a copy, and PaintWarped puts the result back in
            // place by the bounds of the outline.
            int mx = points[0].x, my = points[0].y;
            for (const tagPOINT& pt : points)
                mx = std::min(mx, pt.x), my = std::min(my, pt.y);
            for (tagPOINT& pt : points)
                pt.x -= mx, pt.y -= my;
        }
        PfBitmapHandle result = kind == 14 ? CLumoraDeform::DeformBezierHull(w.get(), points)
                                           : CLumoraDeform::DeformLinearPatch(w.get(), points);
        if (result)
            PaintWarped(*result);
        return;
    }
    // The alpha goes into the properties before the brush is made from
    // them, so that this painting already shows it.
    if (Translucent(m_c))
        m_c.SetAlpha(static_cast<std::uint8_t>(m_c.m_nOpacity * 255 / 100));
    std::unique_ptr<PfBitmap> none;
    const std::unique_ptr<PfBrush> brush = brushProp ? brushProp->CreateBrush(m_c.m_rect, &m_path, &none) : nullptr;
    m_g.SetSmoothingMode(3);
    if (brush)
        m_g.FillPath(*brush, m_path);
}

// Draws the line of an outlined component. A picture along the line is handled first, as a wall
// (13), an edging (15 or 16) or a stroke texture; after that come pens for the kinds 4, 5, 1 and
// 2. Other kinds draw nothing here.
void Painter::Outline()
{
    const PfBitmap* pic = Picture();
    const int kind = m_c.m_nKind;
    const std::vector<PfPointF> points = CurvePoints(m_s, m_path);
    const int penWidth = m_c.GetPenWidth();
    if (pic && m_c.m_bAlongLine) {
        if (kind == 13) {
            if (points.size() <= 2)
                return;
            const std::vector<tagPOINT> line = LumoraWallLine(IsPoly() ? std::span<const tagPOINT>(m_s.poly->points)
                                                                         : std::span<const tagPOINT>());
            CLumoraCurveBand band = ComputeCurveBand(line, penWidth);
            // The strip to be bent is kept below the texture limit. A length of zero or less skips
            // the picture, but the guide of a selected component is still drawn.
            const int length = std::min(band.length, m_ctx.maxTextureSize - 1);
            if (!band.points.empty() && length > 0 && band.firstEdgeCount >= 1) {
                int mx = band.points[0].x, my = band.points[0].y;
                for (const tagPOINT& pt : band.points)
                    mx = std::min(mx, pt.x), my = std::min(my, pt.y);
                for (tagPOINT& pt : band.points)
                    pt.x -= mx, pt.y -= my;
                const float s = static_cast<float>(
                    LumoraPatternScale(CLumoraScaleVariant::Line, IsPoly() ? m_s.poly->scaleAnchor.y : kLumoraUnset, 0));
                std::unique_ptr<PfBitmap> tiled = CreateTiledImage(pic, length, pic->Height(), s, 1, true);
                PfBitmapHandle result = tiled ? CLumoraDeform::DeformLinearPolygon(tiled.get(), band.points, band.firstEdgeCount)
                                              : nullptr;
                if (result)
                    CLumoraRender::DrawPicture(m_g, m_c, *result,
                        PfRectF{static_cast<float>(mx), static_cast<float>(my), static_cast<float>(result->Width()),
                                static_cast<float>(result->Height())},
                        &m_path, m_attr, m_ctx);
            }
            if (Selected())
                DrawGuide(m_g, points, true);
            return;
        }
        if (kind == 15 || kind == 16) {
            if (points.size() <= 1)
                return;
            const std::vector<PfPointF> line = kind == 15 ? LumoraCardinalCurve(points, false, 0.5f) : points;
            std::vector<tagPOINT> moved;
            // The line is raised by two pen widths, the same amount that is passed to DeformLinear
            // below: with a pen of 10, y 100 becomes 80. The guide uses the unmoved points.
            for (const PfPointF& p : line)
                moved.push_back({static_cast<int>(p.x), static_cast<int>(p.y - 2.0f * static_cast<float>(penWidth))});
            // The smallest x and y are kept in mx and my after the points are shifted to zero,
            // because they say where on the page the result belongs.
            int mx = moved[0].x, my = moved[0].y;
            for (const tagPOINT& pt : moved)
                mx = std::min(mx, pt.x), my = std::min(my, pt.y);
            for (tagPOINT& pt : moved)
                pt.x -= mx, pt.y -= my;
            double length = 0;
            // The length is summed over the straight lines between the given points, for the
            // curved kind 15 as well. Points that all coincide give 0, and then no picture is
            // made.
            for (std::size_t i = 1; i < points.size(); ++i)
                length += PointDistance(static_cast<int>(points[i - 1].x), static_cast<int>(points[i - 1].y),
                                        static_cast<int>(points[i].x), static_cast<int>(points[i].y));
            const int limit = static_cast<int>(std::min<double>(length, m_ctx.maxTextureSize - 1));
            if (limit > 0) {
                const float s = static_cast<float>(
                    LumoraPatternScale(CLumoraScaleVariant::Line, IsPoly() ? m_s.poly->scaleAnchor.y : kLumoraUnset, 0));
                std::unique_ptr<PfBitmap> tiled = CreateTiledImage(pic, limit, pic->Height(), s, 1, true);
                PfBitmapHandle result = tiled ? CLumoraDeform::DeformLinear(tiled.get(), moved, 2 * penWidth) : nullptr;
                if (result)
                    CLumoraRender::DrawPicture(m_g, m_c, *result,
                        PfRectF{static_cast<float>(mx), static_cast<float>(my), static_cast<float>(result->Width()),
                                static_cast<float>(result->Height())},
                        &m_path, m_attr, m_ctx);
            }
            if (Selected())
                DrawGuide(m_g, points, kind == 15);
            return;
        }
        // A picture laid along the stroke as a texture.
        std::unique_ptr<PfBitmap> keyed = m_attr.ApplyTo(*pic, Whole(*pic));
        if (!keyed)
            return;
        const CLumoraBrushProperty* brushProp = m_c.GetBrushProperty();
        const int mode = brushProp ? brushProp->GetPatternMode() : 0;
        const bool stretch = brushProp && brushProp->GetStretch() != 0;
        PfBrush texture = PfBrush::Texture(*keyed, mode == 4 ? PfWrapMode::Clamp : PfWrapMode::Tile);
        PfMatrix m;
        const PfRectF bounds = m_path.Bounds();
        // Placement follows PatternFill: mode 4 starts at the mask's corner, stretching fits one
        // picture to the rectangle, and otherwise the tiles start at the rectangle's corner.
        if (mode == 4 && !stretch) {
            const tagRECT mask = IsPoly() ? m_s.poly->maskRect : tagRECT{};
            m.Translate(static_cast<float>(mask.left), static_cast<float>(mask.top), PfMatrixOrder::Append);
        } else if (stretch) {
            m = PfMatrix(static_cast<float>(m_r.width) / static_cast<float>(pic->Width()), 0, 0,
                         static_cast<float>(m_r.height) / static_cast<float>(pic->Height()), 0, 0);
            if (!(bounds.x + bounds.width == 0 && bounds.y + bounds.height == 0))
                m.Translate(bounds.x, static_cast<float>(m_r.y), PfMatrixOrder::Append);
        } else {
            m.Translate(static_cast<float>(m_r.x), static_cast<float>(m_r.y), PfMatrixOrder::Append);
        }
        texture.SetTransform(m);
        const int dotStyle = IsPoly() ? m_s.poly->dotStyle : 0;
        const bool dotted = dotStyle == 100 || dotStyle == 200 || kind == 5;
        if (points.empty())
            return;
        // The same texture fills separate dots or becomes the brush of a round-ended pen along the
        // curve. The pen's black is replaced by SetBrush.
        if (dotted) {
            m_g.FillPath(texture, DotPath(points, penWidth, IsPoly() && m_s.poly->dotShape == 300));
        } else {
            PfPen pen(kPfBlack, static_cast<float>(penWidth));
            pen.SetBrush(texture);
            pen.SetStartCap(PfLineCap::Round);
            pen.SetEndCap(PfLineCap::Round);
            pen.SetMiterLimit(1);
            m_g.DrawLines(pen, LumoraCardinalCurve(points, false));
        }
        return;
    }
    if (pic && kind == 13)
        return; // a wall needs its line
    if (kind == 4 && pic)
        CLumoraRender::DrawPicture(m_g, m_c, *pic, ToF(m_r), &m_path, m_attr, m_ctx);
    if (kind == 4 || kind == 5) {
        // The alpha first, so that the pen made from the properties has it.
        if (Translucent(m_c) || FadeActive(m_ctx)) {
            std::int64_t a = m_c.m_nOpacity;
            // The fade is taken when the layer names agree exactly; the "Object" and "Global"
            // cases of LayerRule do not apply here. The clamp is needed because an active fade can
            // bring an opacity outside 10 to 99 this far.
            if (FadeActive(m_ctx) && m_ctx.fadedLayer == Category())
                a = m_ctx.fade;
            m_c.SetAlpha(static_cast<std::uint8_t>(std::clamp<std::int64_t>(a * 255 / 100, 0, 255)));
        } else {
            // The alpha is stored in the component's properties and outlasts the painting, so it
            // has to be put back to opaque once translucency and fade are over.
            m_c.SetAlpha(255);
        }
        const CLumoraPenProperty* penProp = m_c.GetPenProperty();
        const std::unique_ptr<PfPen> pen = penProp ? penProp->CreatePen(m_c.m_rect) : nullptr;
        if (!pen)
            return;
        if (kind == 4) {
            pen->SetMiterLimit(1);
            pen->SetStartCap(PfLineCap::Round);
            pen->SetEndCap(PfLineCap::Round);
            m_g.SetSmoothingMode(3);
            m_g.DrawPath(*pen, m_path);
        } else if (!points.empty()) {
            // Dots are filled areas, so they take the pen's brush, or its plain colour when it has
            // none.
            const PfBrush fill = pen->Brush() ? *pen->Brush() : PfBrush::Solid(pen->Color());
            m_g.FillPath(fill, DotPath(points, penWidth, IsPoly() && m_s.poly->dotShape == 300));
        }
        return;
    }
    if (kind == 1 || kind == 2) {
        const int alpha = CLumoraRender::StrokeAlpha(m_c, m_ctx);
        const CLumoraPenProperty* penProp = m_c.GetPenProperty();
        const PfColor colour = ColorWithAlpha(penProp ? penProp->GetColor() : kPfBlack, static_cast<std::uint8_t>(alpha));
        if (points.size() < 2)
            return;
        if (kind == 2) {
            PfPen pen(colour, static_cast<float>(penWidth));
            pen.SetMiterLimit(1);
            pen.SetStartCap(PfLineCap::Round);
            pen.SetEndCap(PfLineCap::Round);
            m_g.DrawLines(pen, LumoraCardinalCurve(points, false));
        } else {
            // A black line lies under one that is a unit narrower, which leaves a thin dark rim: a
            // pen of 4 gets an inner line of 3. The two ends have different anchors, so the order
            // of the points shows.
            PfPen black(ColorWithAlpha(kPfBlack, static_cast<std::uint8_t>(alpha)), static_cast<float>(penWidth));
            PfPen inner(colour, static_cast<float>(penWidth - 1));
            for (PfPen* pen : {&black, &inner}) {
                pen->SetMiterLimit(1);
                pen->SetStartCap(PfLineCap::RoundAnchor);
                pen->SetEndCap(PfLineCap::DiamondAnchor);
                m_g.DrawLines(*pen, points);
            }
        }
    }
}

// Runs the whole painting of the component. Cheap tests come first and change nothing. Once a
// picture may have been lent, each way out goes through finish.
void Painter::Run()
{
    const int kind = m_c.m_nKind;
    if (kind == 7 || kind == 9 || (kind == 1 && m_ctx.currentTool == kLumoraCloneOriginTool)
        || (m_s.cls == CLumoraPaintClass::Rect && m_s.rectShape == 6) || m_s.cls == CLumoraPaintClass::Text
        || !CLumoraRender::IsLayerVisible(m_ctx, Category()))
        return;
    m_c.m_bSharedPicture = 0;
    // The cache is asked when the component has no picture of its own, has an object id, and the
    // context allows sharing.
    if (!m_c.GetPicture() && m_c.m_objectData.ObjectID > 0 && m_ctx.sharedPictures && m_ctx.pictureCache) {
        if (const PfBitmap* cached = m_ctx.pictureCache->CachedPicture(m_c.m_objectData.ObjectID, m_c.m_nPictureIndex)) {
            // Borrowed for this paint, not copied: the cache keeps it.
            m_c.LendPicture(cached);
            m_c.m_bSharedPicture = 1;
        }
    }
    const int savedAlias = m_ctx.aliasObject ? *m_ctx.aliasObject : 0;
    // Undoes what this painting changed for its duration. Without it the component would keep a
    // pointer to a picture owned by the cache, and the alias setting changed for a fade would stay
    // for the next component.
    auto finish = [&] {
        if (m_ctx.aliasObject)
            *m_ctx.aliasObject = savedAlias;
        if (m_c.m_bSharedPicture)
            m_c.LendPicture(nullptr);
        m_c.m_bSharedPicture = 0;
    };
    try {
        if (!m_g.IsOk() || PointListKinds()) {
            finish();
            return;
        }
        if (m_s.cls == CLumoraPaintClass::Light && m_s.light && m_s.light->lightType == 503 && m_s.light->level == 0
            && m_ctx.nightView) {
            finish();
            return;
        }
        // Must come before SetUp, which uses m_r as the outline of a component that adds none.
        m_r = NormalRect(m_c.m_rect);
        // The soft edges in DrawPicture take their alpha from the opacity and not from the fade,
        // so they are switched off while a fade is active. finish restores the setting.
        if (FadeActive(m_ctx) && m_ctx.aliasObject)
            *m_ctx.aliasObject = 0;
        SetUp();
        if (!m_c.m_bAlongLine && !m_c.IsOutlined()) {
            Shadows();
            const PfBitmap* pic = Picture();
            // These kinds bend their picture and so go to NoPictureOrWarped even though they have
            // one.
            const bool warpKind = kind == 6 || kind == 14 || kind == 17;
            if (pic && !warpKind && m_c.m_bObjectPicture && kind == 4)
                ObjectPicture();
            else if (pic && !warpKind)
                PatternFill();
            else
                NoPictureOrWarped();
        }
        // After an exception inside the block the outline is skipped too, but control still
        // reaches the finish call below.
        if (m_c.IsOutlined())
            Outline();
    } catch (const std::exception&) {
        // The painting of this component ends; the next one is painted.
    }
    finish();
}

} // namespace

void CLumoraRender::Draw(CLumoraComponent& component, const CLumoraPaintSubject& subject, PfBitmap& target,
                         CLumoraPaintContext& context)
{
    Painter(component, subject, target, context).Run();
}

// Sets every mode this code changes, so a call also cancels single changes made in between, such
// as the interpolation mode of the depth shadow.
void CLumoraRender::SetQuality(PfGraphics& g, bool high)
{
    g.SetInterpolationMode(high ? 7 : 5);
    g.SetSmoothingMode(high ? 2 : 3);
    g.SetCompositingQuality(high ? 2 : 1);
    g.SetCompositingMode(0);
    g.SetPixelOffsetMode(2);
}

PfColorMatrix CLumoraRender::OpacityMatrix(float alpha)
{
    PfColorMatrix m;
    m.m[3][3] = alpha;
    return m;
}

// Builds one colour matrix from the component's adjustments on top of start, which carries the
// opacity. Matrix products depend on their order, so moving a step changes the colours even with
// the same settings.
PfColorMatrix CLumoraRender::AdjustedMatrix(const CLumoraComponent& c, const PfColorMatrix& start)
{
    CColorMatrixOps ops;
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 5; ++k)
            ops.Set(r, k, start.m[r][k]);
    ops.ScaleColors(c.m_fContrast, CColorMatrixOps::kPrepend);
    ops.TranslateColors(c.m_fBrightness, CColorMatrixOps::kAppend);
    ops.SetSaturation(c.m_fSaturation, CColorMatrixOps::kAppend);
    ops.RotateHue(c.m_fHue);
    ops.Translate(c.m_fRedShift, 0, 0, 0, CColorMatrixOps::kAppend);
    ops.Translate(0, c.m_fGreenShift, 0, 0, CColorMatrixOps::kAppend);
    ops.Translate(0, 0, c.m_fBlueShift, 0, CColorMatrixOps::kAppend);
    PfColorMatrix out;
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 5; ++k) {
            const float v = ops.At(r, k);
            // A value that is not a number would spoil every pixel: such an
            // adjustment is left out.
            out.m[r][k] = std::isfinite(v) ? v : start.m[r][k];
        }
    return out;
}

// A pattern edge has the alpha 185 at full strength. Opacity 50 gives 92, and a fade of 20 on the
// component's own layer replaces that by 37.
int CLumoraRender::PatternEdgeAlpha(const CLumoraComponent& c, const CLumoraPaintContext& ctx)
{
    int alpha = 185;
    if (Translucent(c))
        alpha = c.m_nOpacity * 185 / 100;
    if (FadeActive(ctx) && ctx.fadedLayer == c.m_objectData.Category)
        alpha = ctx.fade * 185 / 100;
    return std::clamp(alpha, 0, 255);
}

int CLumoraRender::StrokeAlpha(const CLumoraComponent& c, const CLumoraPaintContext& ctx)
{
    // Opacity 50 gives 127 and an active fade of 20 gives 51 in its place. The layer is not asked
    // here, unlike in PatternEdgeAlpha.
    int alpha = 255;
    if (Translucent(c))
        alpha = c.m_nOpacity * 255 / 100;
    if (FadeActive(ctx))
        alpha = ctx.fade * 255 / 100;
    return std::clamp(alpha, 0, 255);
}

bool CLumoraRender::IsLayerVisible(const CLumoraPaintContext& ctx, const std::string& category)
{
    // Without a callback every layer counts as visible.
    return !ctx.isLayerVisible || ctx.isLayerVisible(category);
}

bool CLumoraRender::LayerRule(const std::string& category, const CLumoraPaintContext& ctx)
{
    if (!FadeActive(ctx))
        return false;
    // A fade applies to the layer it names. "Object" also covers components without a category,
    // and "Global" covers all of them.
    return ctx.fadedLayer == category || (category.empty() && ctx.fadedLayer == "Object") || ctx.fadedLayer == "Global";
}

float CLumoraRender::ShadowAlpha(const CLumoraComponent& c, const CLumoraPaintContext& ctx)
{
    // Starts from 0.65 or 0.45 and is weakened by the fade or the opacity. Dividing by 120 makes
    // shadows fade faster than their object: 0.45 at opacity 60 gives 0.225, not 0.27. A floor of
    // 0.01 remains even at fade 0.
    float alpha = ctx.hqObject ? 0.65f : 0.45f;
    if (Translucent(c) || FadeActive(ctx)) {
        if (LayerRule(c.m_objectData.Category, ctx))
            alpha *= static_cast<float>(ctx.fade) / 100.0f;
        else
            alpha *= static_cast<float>(c.m_nOpacity) / 120.0f;
    }
    return std::max(alpha, 0.01f);
}

void CLumoraRender::DrawPicture(PfGraphics& g, const CLumoraComponent& c, const PfBitmap& image, const PfRectF& dest,
                                const PfPath*, const PfImageAttributes& attributes, const CLumoraPaintContext& ctx,
                                const PfRegion* within)
{
    // An empty image has nothing to show, and its size is a divisor further down.
    if (image.Width() <= 0 || image.Height() <= 0)
        return;
    const bool alias = ctx.aliasObject && *ctx.aliasObject != 0;
    const int category = c.m_objectData.CategoryID;
    // Soft edges are for these categories, and they also need the alias setting and a region that
    // is not empty.
    const bool softCategory = category == 1 || category == 2 || category == 3 || category == 6 || category == 7;
    if (softCategory && alias && !c.GetRegion().IsEmpty()) {
        // The outer ring is weaker than the inner one: at opacity 100 they get 0.55 and 0.775, and
        // the middle is drawn with the caller's attributes.
        const float a1 = std::max(0.0f, static_cast<float>(c.m_nOpacity) / 100.0f - 0.45f);
        const float a2 = std::max(0.0f, static_cast<float>(c.m_nOpacity) / 100.0f - 0.225f);
        const bool adjusted = !c.HasNeutralColors();
        // The rings need attributes of their own because their alpha differs, so the colour
        // adjustment is repeated here; otherwise the rim would differ in colour from the middle.
        auto ring = [&](float alpha) {
            PfImageAttributes a;
            a.SetColorKey(kWhiteKey, kWhiteKey);
            const PfColorMatrix m = OpacityMatrix(alpha);
            a.SetColorMatrix(adjusted ? AdjustedMatrix(c, m) : m);
            if (adjusted)
                a.SetGamma(c.m_fGamma);
            return a;
        };
        const double sx = dest.width / static_cast<double>(image.Width());
        const double sy = dest.height / static_cast<double>(image.Height());
        bool mappedAll = true;
        // Scales a copy of the region from picture pixels to the destination, shrunk by factor and
        // moved by a share of the size. For a width of 1000, the factor 0.98725 with offset 0.008
        // leaves 8 units on the left and about 5 on the right.
        auto mapped = [&](double factor, double offset) {
            PfRegion r = c.GetRegion();
            if (!r.Scale(sx * factor, sy * factor)) {
                mappedAll = false;
                return PfRegion();
            }
            r.Translate(static_cast<int>(std::lround(dest.x + dest.width * offset)),
                        static_cast<int>(std::lround(dest.y + dest.height * offset)));
            // Setting a clip replaces the caller's, so its limit has to be worked into each region
            // here.
            if (within)
                r.Intersect(*within);
            return r;
        };
        const PfRegion s1 = mapped(1, 0), s2 = mapped(0.98725, 0.008), s3 = mapped(0.9745, 0.014);
        // A region that cannot be mapped gives no soft edges (rather than no picture).
        if (!mappedAll) {
            g.DrawImage(image, dest, Whole(image), &attributes);
            return;
        }
        PfRegion outer = s1;
        // Subtracting the next smaller region leaves a bare ring. The translucent layers thus do
        // not overlap, which would make the rim denser than intended.
        outer.Subtract(s2);
        g.SetClip(outer);
        const PfImageAttributes ring1 = ring(a1);
        g.DrawImage(image, dest, Whole(image), &ring1);
        PfRegion inner = s2;
        inner.Subtract(s3);
        g.SetClip(inner);
        const PfImageAttributes ring2 = ring(a2);
        g.DrawImage(image, dest, Whole(image), &ring2);
        // The last drawing, shared with the plain case below, is limited to the innermost region.
        g.SetClip(s3);
    }
    g.DrawImage(image, dest, Whole(image), &attributes);
    // The ring clips must not stay in force for later drawing, so the caller's limit is put back,
    // or the clip is removed when there was none.
    if (alias) {
        if (within)
            g.SetClip(*within);
        else
            g.ResetClip();
    }
}
