// The drawing context's primitives: points, lines, strips, boxes, text,
// arcs, circles, ellipses, solids, markers and the origin triad.
#include <algorithm>
#include <cmath>

#include "core/render/CAD_Geo.h"
#include "core/render/KtDC.h"
#include "core/render/KtLineStyle.h"
#include "core/render/KtMkrShape.h"
#include "core/render/KtRendererCAD2D.h"
#include "core/render/KtView.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGeInstance.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtTransform.h"
#include "platform/PfDrawTarget.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Marks points already mapped to world coordinates; the styled-line code sets it so that its
// points do not go through the transformation stack a second time.
constexpr unsigned kWorldPoints = 0x8000;
// Spans of more pixels than this are laid only where the view shows them.
constexpr double kLongSpanPixels = 1e5;

// The part of the world line from a to b (of length len) that a plan view
// shows, with two pixels to spare, as distances from a; false when none.
bool ShownSpan(const KtView& view, const KtGePoint3d& a, const KtGePoint3d& b, double len, double& from, double& to)
{
    // The result is false for a window of no width or height. A line that misses the window gives
    // true with the empty span 0 to 0, so LineWithStyle still moves its place in the pattern on
    // instead of falling back to a solid line.
    const CRect& r = view.DeviceRect();
    // Device rectangles may run either way, so the edges are sorted before the two pixels are
    // added.
    const double x0 = std::min(r.left, r.right) - 2.0, x1 = std::max(r.left, r.right) + 2.0;
    const double y0 = std::min(r.top, r.bottom) - 2.0, y1 = std::max(r.top, r.bottom) + 2.0;
    if (!(x1 - x0 > 4.0) || !(y1 - y0 > 4.0))
        return false;
    KtGePoint2d da, db;
    view.MapXYZ_WCtoDC(KtGePoint2d(a.x, a.y), da, 0);
    view.MapXYZ_WCtoDC(KtGePoint2d(b.x, b.y), db, 0);
    const double dx = db.x - da.x, dy = db.y - da.y;
    // The shown part runs from parameter s0 to s1, where 0 is a and 1 is b. A level line from
    // pixel -1000 to 1000 over a window 0 to 100 wide is cut at -2 and 102, which gives 0.499 and
    // 0.551; with a length of 2000 the span is 998 to 1102.
    double s0 = 0, s1 = 1;
    // Each edge cuts the running interval of the line's parameter.
    auto cut = [&](double p, double q) {
        // The line runs parallel to this edge, so it is either wholly inside it or wholly outside.
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        // A negative p means the line enters across this edge and raises the start; a positive p
        // means it leaves and lowers the end. The span is empty once the start passes the end.
        if (p < 0)
            s0 = std::max(s0, t);
        else
            s1 = std::min(s1, t);
        return s0 <= s1;
    };
    if (!cut(-dx, da.x - x0) || !cut(dx, x1 - da.x) || !cut(-dy, da.y - y0) || !cut(dy, y1 - da.y))
        s0 = s1 = 0;
    if (!std::isfinite(s0) || !std::isfinite(s1))
        return false;
    from = s0 * len;
    to = s1 * len;
    return true;
}
// Outline points of a full ellipse.
constexpr int kEllipsePoints = 64;

bool Finite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

} // namespace

void KtDC::SetPoint(const KtGePoint3d& p, int size, unsigned flags)
{
    if (!m_pRenderer || !Finite(p))
        return;
    RealizePen(flags);
    KtGePoint3d w;
    Map(p, w, flags);
    m_pRenderer->SetPoint(w, size, flags);
}

// Draws nothing and so realises no pen. The position is kept in world coordinates, so a
// transformation pushed before the next LineTo does not shift the start of that line.
void KtDC::MoveTo(const KtGePoint3d& p, unsigned flags)
{
    if (!m_pRenderer || !Finite(p))
        return;
    KtGePoint3d w;
    Map(p, w, flags);
    m_pRenderer->MoveTo(w, flags);
    m_currentPoint = w;
}

void KtDC::LineTo(const KtGePoint3d& p, unsigned flags, int continueDash)
{
    // A rejected point leaves m_currentPoint as it was, so the next good point is joined to the
    // last good one.
    if (!m_pRenderer || !Finite(p))
        return;
    RealizePen(flags);
    KtGePoint3d w;
    Map(p, w, flags);
    // A user style is laid out here dash by dash from m_currentPoint; other styles go to the
    // renderer, which draws from its own position. MoveTo sets both positions.
    if (m_pUserStyle)
        LineWithStyle(m_pUserStyle, m_currentPoint, w, continueDash, 0);
    else
        m_pRenderer->LineTo(w, flags, continueDash);
    m_currentPoint = w;
}

// Starts the dash pattern afresh and leaves m_currentPoint alone, although the renderer's own
// position may move. Call MoveTo before a LineTo that follows.
void KtDC::DrawLine(const KtGePoint3d& a, const KtGePoint3d& b, unsigned flags)
{
    if (!m_pRenderer || !Finite(a) || !Finite(b))
        return;
    KtGePoint3d wa, wb;
    Map(a, wa, flags);
    Map(b, wb, flags);
    RealizePen(flags);
    if (m_pUserStyle) {
        LineWithStyle(m_pUserStyle, wa, wb, 0, 0);
    } else {
        m_pRenderer->MoveTo(wa, flags);
        m_pRenderer->LineTo(wb, flags, 0);
    }
}

void KtDC::DrawLine(const AcGeLineSeg3d& seg, unsigned flags)
{
    DrawLine(KtGePoint3d(seg.startPoint()), KtGePoint3d(seg.endPoint()), flags);
}

// Opens a strip that LineStripPoint extends and LineStripEnd finishes. The pen is realised here
// and not again by those two, so pen and style must stay the same until the end: with a user style
// the renderer is never told of a strip, and a change midway would leave its begin and end calls
// unpaired.
void KtDC::LineStripBegin(const KtGePoint3d& p, int closed, unsigned flags)
{
    if (!m_pRenderer)
        return;
    RealizePen(flags);
    KtGePoint3d w;
    Map(p, w, flags);
    if (!m_pUserStyle)
        m_pRenderer->LineStripBegin(w, closed, flags);
    m_currentPoint = w;
    m_stripClosed = closed;
    if (closed)
        m_stripStart = w;
    // Makes the first edge start the dash pattern afresh; later edges carry it on round the
    // corners.
    m_stripFirst = 1;
}

void KtDC::LineStripPoint(const KtGePoint3d& q, unsigned flags)
{
    if (!m_pRenderer || !Finite(q))
        return;
    KtGePoint3d w;
    Map(q, w, flags);
    if (m_pUserStyle)
        LineWithStyle(m_pUserStyle, m_currentPoint, w, m_stripFirst ? 0 : 1, 1);
    else
        m_pRenderer->LineStripPoint(w, flags);
    m_stripFirst = 0;
    m_currentPoint = w;
}

void KtDC::LineStripEnd(unsigned flags)
{
    if (!m_pRenderer)
        return;
    // The renderer learned at the begin call whether the strip is closed. With a user style the
    // closing edge is laid here, carrying on the pattern from the last edge.
    if (!m_pUserStyle)
        m_pRenderer->LineStripEnd(flags);
    else if (m_stripClosed)
        LineWithStyle(m_pUserStyle, m_currentPoint, m_stripStart, 1, 0);
    m_currentPoint = m_stripStart;
}

// Lays a dash pattern between two world points. Positive segments are dashes, negative ones gaps
// and zero a dot. The place in the pattern lives in m_styleSegment (the element) and
// m_styleDistance (what is left of it, in world units), so a call with continued set picks up
// where the last one stopped.
int KtDC::LineWithStyle(KtLineStyle* style, const KtGePoint3d& from, const KtGePoint3d& to, int continued, int)
{
    // The reset comes before the early returns, so a line that ends up solid or as a point also
    // clears the old place in the pattern.
    if (!continued) {
        m_styleDistance = 0;
        m_styleSegment = 0;
    }
    if (!m_pRenderer)
        return 1;
    KtRenderer& r = *m_pRenderer;
    // A null style counts as having no segments and is drawn solid; at most 12 segments are used.
    const int count = style ? std::clamp(style->segmentCount(), 0, 12) : 0;
    auto solid = [&] {
        r.MoveTo(from, kWorldPoints);
        r.LineTo(to, kWorldPoints, 0);
        return 1;
    };
    // A line of no length shows as one point and does not move the place in the pattern on.
    if (from == to) {
        // The points are world points already: no second trip through the stack.
        r.SetPoint(from, 1, kWorldPoints);
        return 1;
    }
    if (count == 0)
        return solid();
    const double scale = m_lineScale;
    // Gaps are negative, so the minimum finds the longest one: segments 0.5, -0.25, 0, -0.1 give
    // -0.25. A style without gaps keeps 0 and is drawn solid below.
    double gap = 0;
    for (int k = 0; k < count; ++k)
        gap = std::min(gap, style->segment(k));
    gap *= scale;
    double kx = 1, ky = 1;
    if (m_pView)
        m_pView->GetScaleWD(kx, ky);
    // When even the longest gap covers one pixel or less on both axes, the pattern would not show.
    // A gap of 0.5 world units at 1.5 pixels per unit is 0.75 pixels, so the line is solid; at 4
    // pixels per unit it is 2 pixels and the pattern is laid.
    if (!std::isfinite(gap) || (std::fabs(gap * kx) <= 1 && std::fabs(gap * ky) <= 1))
        return solid();
    AcGeVector3d v = to - from;
    const double len = v.length();
    const double pixels = len * std::max(std::fabs(kx), std::fabs(ky));
    if (!std::isfinite(len) || !std::isfinite(pixels))
        return solid();
    // Length of one pass over the pattern in world units. It must be above zero, since lay takes a
    // remainder by it.
    double period = 0;
    for (int k = 0; k < count; ++k)
        period += std::fabs(style->segment(k)) * scale;
    if (!std::isfinite(period) || !(period > 0))
        return solid();
    // A span far longer than any window lays its pattern only where the
    // plan view shows it; the parts outside only move the place in the
    // pattern on, so that the dashes shown and the next line keep theirs.
    double shownFrom = 0, shownTo = len;
    bool clipped = false;
    if (pixels > kLongSpanPixels) {
        // Only a plan view can say which part of the line shows; without one, laying out the full
        // length would cost too many steps, so the line is solid.
        if (!m_pView || m_pView->Is3D() || !ShownSpan(*m_pView, from, to, len, shownFrom, shownTo))
            return solid();
        clipped = true;
    }
    v = v * (1.0 / len);
    // Brings the saved index into the range of this style, which may have fewer segments than the
    // one that left it: 5 with three segments becomes 2.
    int i = ((m_styleSegment % count) + count) % count;
    auto next = [&] { i = (i + 1) % count; };
    // Distances at or past the length give the end point itself, so rounding cannot leave the last
    // dash short of it or beyond it.
    auto point = [&](double at) { return at >= len ? to : KtGePoint3d(from + v * at); };
    // A reference, so whatever lay leaves here is already stored for the next call.
    double& rest = m_styleDistance;
    if (!continued)
        rest = 0;
    double pos = 0;
    // Lays the pattern from pos up to end, drawing when asked; what is cut
    // at end is left in rest, element i.
    auto lay = [&](double end, bool draw) {
        double left = end - pos;
        if (!(left > 0))
            return;
        // First finishes the element that the previous stretch or line cut off.
        if (rest > 0) {
            const bool dash = style->segment(i) > 0;
            const double take = std::min(rest, left);
            if (dash && draw) {
                r.MoveTo(point(pos), kWorldPoints);
                r.LineTo(point(pos + take), kWorldPoints, 0);
            }
            rest -= take;
            left -= take;
            pos += take;
            // The stretch ended inside the same element: i stays on it and rest keeps the
            // remainder.
            if (rest > 0) {
                pos = end;
                return;
            }
            rest = 0;
            next();
            if (!(left > 0)) {
                pos = end;
                return;
            }
        }
        // Nothing drawn: whole passes over the pattern change nothing.
        if (!draw && left > period)
            left = std::fmod(left, period);
        // Every pass over the segments advances by at least the gap (more
        // than a pixel), so the passes are bounded by the span's pixels.
        const double spanPixels = left * std::max(std::fabs(kx), std::fabs(ky));
        // Ends the loop whatever the segment lengths are. For 100 pixels and four segments the
        // limit is 13 * 102 * 4 = 5304 steps.
        const double limit = 13.0 * (std::min(spanPixels, 4.0 * kLongSpanPixels) + 2.0) * count;
        for (double steps = 0; left > 0 && steps < limit; ++steps) {
            const double seg = style->segment(i);
            // A dot uses up no length, so only the element index moves on.
            if (seg == 0) {
                if (draw)
                    r.SetPoint(point(pos), 1, kWorldPoints);
                next();
                continue;
            }
            const double d = std::fabs(seg) * scale;
            // The element reaches past the end: its first part is drawn and i stays on it. With
            // segments 3 and -1 at scale 1, a line of length 5 gets a dash from 0 to 3, a gap to 4
            // and a dash to 5, leaving rest at 2; a continued line then opens with a dash of 2.
            if (d > left) {
                if (seg > 0 && draw) {
                    r.MoveTo(point(pos), kWorldPoints);
                    r.LineTo(point(end), kWorldPoints, 0);
                }
                rest = d - left;
                break;
            }
            if (seg > 0 && draw) {
                r.MoveTo(point(pos), kWorldPoints);
                r.LineTo(point(pos + d), kWorldPoints, 0);
            }
            pos += d;
            left -= d;
            next();
        }
        // Needed after an undrawn stretch, where whole passes were dropped from left and pos has
        // therefore not reached the end by itself.
        pos = end;
    };
    // The undrawn stretch before the window sets the phase of the first dash shown, and the one
    // after it sets the phase for the next continued line.
    if (clipped) {
        lay(shownFrom, false);
        lay(shownTo, true);
        lay(len, false);
    } else {
        lay(len, true);
    }
    m_styleSegment = i;
    return 1;
}

void KtDC::DrawXLine(const KtGePoint3d& p, const AcGeVector3d& dir, unsigned flags)
{
    if (!m_pRenderer || !Finite(p))
        return;
    KtGePoint3d w;
    Map(p, w, flags);
    AcGeVector3d d = dir;
    const double len = d.length();
    if (!(len > 0) || !std::isfinite(len))
        return;
    d = d * (1.0 / len);
    // The direction follows the same rule as the point: with either of these bits set it is taken
    // as it stands, otherwise the current transformation turns it.
    if (!(flags & 0x18000))
        d = getTransformation() * d;
    RealizePen(flags);
    m_pRenderer->XLine(w, d, flags);
}

// Unlike the point methods here, this hands the geometry to the renderer without mapping it first.
void KtDC::DrawHedron(const KtGeHedron& hedron, unsigned flags)
{
    if (!m_pRenderer)
        return;
    RealizePen(flags);
    m_pRenderer->RenderHedron(hedron, flags);
}

void KtDC::DrawMarker(const KtGePoint3d& p, unsigned flags)
{
    if (!m_pRenderer || !Finite(p))
        return;
    RealizePen(flags);
    KtGePoint3d w;
    Map(p, w, flags);
    // A negative setting counts as 0; cast directly to unsigned, -1 would become 4294967295.
    m_pRenderer->DrawMarker(w, static_cast<unsigned>(std::max(Setting("GridSize", 0), 0)), flags);
}

// Draws a marker shape of the drawing's table in the local coordinates of placement. The early
// returns come before push, so each push is matched by the pop at the end.
void KtDC::DrawMarker(int marker, KtGeInstance& placement, int, unsigned flags)
{
    KtDCDrawing* dwg = GetDwg();
    const KtMkrShape* shape = dwg ? dwg->MarkerShape(marker) : nullptr;
    if (!shape || !m_pRenderer)
        return;
    if ((shape->flags & KtMkrShape::kNoPlot) && IsPrinting())
        return;
    push(placement);
    bool global = false;
    // Gives the marker the realised pen's colour as the global colour while it is drawn; it is
    // cleared below when the call reports that it was set.
    if (shape->flags & KtMkrShape::kFilled) {
        RealizePen(flags);
        global = SetGlobalColor(int(m_realisedPen.colourIndex)) != 0;
    }
    // A marker's strokes are thin and solid whatever the pen's style.
    RealizePen(flags);
    bool replaced = false;
    // The thin solid pen goes straight to the renderer and m_realisedPen keeps the original
    // values. That is why m_penRealised is cleared at the end: the renderer then holds a different
    // pen from the one recorded.
    if (m_realisedPen.lineStyle != 0 || m_realisedPen.widthIndex != 0) {
        KtPen solid = m_realisedPen;
        solid.lineStyle = 0;
        solid.gdiStyle = 0;
        m_pRenderer->CreatePen(solid, flags | kRqHairline);
        replaced = true;
    }
    // Fills the polygon and then draws its contour; a rubber band gets the contour alone. The
    // polygon borrows the storage of corners, which must live until both calls return.
    auto outline = [&](std::vector<KtGePoint3d>& corners) {
        if (corners.size() < 2)
            return;
        KtGePoly poly;
        poly.m_flags = KtGePoly::kClosed;
        poly.m_count = static_cast<uint32_t>(corners.size());
        poly.m_points = corners.data();
        if (!(flags & kRqRubberband)) {
            SetPattern(1, 0);
            DrawPattern(poly, 0, flags);
        }
        DrawPoly(poly, KtGePoly::kClosed, 0, flags);
    };
    if (shape->flags & KtMkrShape::kPolygon) {
        std::vector<KtGePoint3d> corners;
        for (const KtGePoint2d& p : shape->points)
            corners.emplace_back(p.x, p.y, 0.0);
        outline(corners);
    } else if (shape->type == 7 && !shape->curves.empty()) {
        const KtMkrCurve& circle = shape->curves.front();
        KtGePoint3dArray points;
        // Integer arithmetic: 12 ellipse segments give 32 sides, 10 give 26.
        const int sides = dwg->EllipseSegments() * 8 / 3;
        if (CAD_GeoRegularPolygon(dwg, KtGePoint3d(circle.centre.x, circle.centre.y, 0),
                KtGePoint3d(circle.centre.x + circle.radius, circle.centre.y, 0), 0, sides, points)) {
            std::vector<KtGePoint3d> corners;
            for (int i = 0; i < points.GetSize(); ++i)
                corners.push_back(points[i]);
            outline(corners);
        }
    } else if (shape->type == 23) {
        SetPoint(KtGePoint3d(0, 0, 0), 0, flags);
    } else {
        // A rubber band draws just the leading outlineCount curves; a negative count draws none,
        // and the loop also stops at the curves that exist.
        const size_t count = (flags & kRqRubberband) ? size_t(std::max(shape->outlineCount, 0)) : shape->curves.size();
        for (size_t i = 0; i < count && i < shape->curves.size(); ++i) {
            const KtMkrCurve& c = shape->curves[i];
            if (c.arc) {
                // DrawArc fills a full circle while a pattern is set, so the pattern is switched
                // off to get the line alone.
                SetPattern(0, 0);
                DrawArc(KtGeCircArc2d(c.centre, c.radius, KtGeAngle(c.startAngle), KtGeAngle(c.endAngle),
                            AcGeVector2d(1, 0), false),
                    flags);
            } else {
                DrawLine(KtGePoint3d(c.start.x, c.start.y, 0), KtGePoint3d(c.end.x, c.end.y, 0), flags);
            }
        }
    }
    if (global)
        ClearGlobalColor();
    if (replaced)
        m_penRealised = false;
    pop();
}

void KtDC::DrawBox(const KtGeBox3d& box, unsigned flags)
{
    if (!m_pRenderer)
        return;
    const KtGePoint3d& lo = box.Min();
    const KtGePoint3d& hi = box.Max();
    if (!Finite(lo) || !Finite(hi))
        return;
    // Counts the axes along which the box has no extent: three make it a point, two a line, one a
    // rectangle and none a solid box.
    const bool fx = lo.x == hi.x, fy = lo.y == hi.y, fz = lo.z == hi.z;
    const int flat = int(fx) + int(fy) + int(fz);
    RealizePen(flags);
    auto strip = [&](std::initializer_list<KtGePoint3d> pts) {
        auto it = pts.begin();
        MoveTo(*it, flags);
        for (++it; it != pts.end(); ++it)
            LineTo(*it, flags, 1);
    };
    const bool plane = dynamic_cast<KtRendererCAD2D*>(m_pRenderer.get()) != nullptr;
    // Draws the 12 edges once each: the loop at the bottom, the loop at the top and four uprights.
    // The plane renderer skips this and gets the rectangle at lo.z from the last branch below.
    if (!plane && flat == 0) {
        strip({lo, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, lo});
        strip({lo, {lo.x, lo.y, hi.z}});
        strip({{lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}});
        strip({{lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}});
        strip({{hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}});
        strip({{hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}});
        return;
    }
    if (flat == 3)
        SetPoint(lo, 1, flags);
    else if (flat == 2)
        strip({lo, hi});
    else if (fx)
        strip({lo, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, lo});
    else if (fy)
        strip({lo, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, lo});
    else
        strip({lo, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, lo});
}

void KtDC::DrawTextA(const char* text, const KtGePoint3d& position, const HvFloatArray* widths, unsigned flags,
    int a, int b)
{
    if (!text || !m_pRenderer || !Finite(position))
        return;
    const double h = m_font.Height();
    // Text taller than the view's long span is left out altogether.
    if (!std::isfinite(h) || (m_pView && h > m_pView->LongSpan()))
        return;
    RealizePen(flags);
    KtGePoint3d w;
    Map(position, w, flags);
    // Real text is drawn except for a rubber band, or with FastText set when not printing; those
    // get the box built below.
    if (!(flags & kRqRubberband) && (!Setting("FastText", 0) || IsPrinting())) {
        m_pRenderer->TextOutA(text, w, const_cast<HvFloatArray*>(widths), flags, a, b);
        return;
    }
    if (!*text)
        return;
    double width = 0;
    // Without widths the sum stays 0 and the box shrinks to a single upright stroke.
    for (int i = 0; widths && i < widths->GetCount(); ++i)
        width += (*widths)[i];
    KtGeInstance inst(0, 0, 1, 1, m_font.Rotation());
    inst.TransformBy(getTransformation());
    const double height = h * inst.ScaleFactors().sy;
    const double t = double(m_font.Rotation());
    const AcGeVector3d along(std::cos(t) * width, std::sin(t) * width, 0);
    const AcGeVector3d up(-std::sin(t) * height, std::cos(t) * height, 0);
    // The corners are built from the mapped position, so they are passed as world points. With
    // rotation 0, width 10 and height 2 the box runs from w by (10, 0), (10, 2) and (0, 2) back to
    // w.
    MoveTo(w, kWorldPoints);
    KtGePoint3d p = w + along;
    LineTo(p, kWorldPoints, 1);
    p = p + up;
    LineTo(p, kWorldPoints, 1);
    p = p - along;
    LineTo(p, kWorldPoints, 1);
    p = p - up;
    LineTo(p, kWorldPoints, 1);
}

void KtDC::DrawArc(const KtGeCircArc2d& arc, unsigned flags)
{
    if (!m_pRenderer)
        return;
    double r = arc.Radius();
    const double a0 = double(arc.StartAng());
    const double inc = double(arc.IncludedAng());
    if (!std::isfinite(r) || !std::isfinite(a0) || !std::isfinite(inc) || !std::isfinite(arc.Center().x) ||
        !std::isfinite(arc.Center().y))
        return;
    // This world radius serves only to choose the number of chords; the points use the local
    // radius, because the strip methods map them.
    if (!IsLCtoWCTransformIdentity())
        r = (getTransformation() * AcGeVector3d(r, 0, 0)).length();
    if (!(r > 0) || !std::isfinite(r))
        return;
    double sx = 1, sy = 1;
    if (m_pView)
        m_pView->GetScaleWD(sx, sy);
    // The largest distance in pixels allowed between chord and arc. If the device answers 96 it is
    // 0.144 when printing and 0.432 otherwise.
    double t = IsMetafile() ? 2.16 : GetDeviceCaps(88) * 0.0015;
    if (!IsPrinting())
        t *= 3;
    // A chord over the angle step lies r * (1 - cos(step / 2)) from its arc, which is solved here
    // for step. With 0.432 and a radius of 100 pixels, step is about 0.186 and a full circle gets
    // 33 chords.
    const double q = std::max(1.0 - t / (r * std::fabs(sx)), 0.0);
    const double step = std::max(2.0 * std::acos(std::min(q, 1.0)), 0.001);
    // The cap is applied before the conversion to int, so a huge quotient cannot overflow it; tiny
    // arcs still get four chords.
    const int n = std::max(static_cast<int>(std::min(std::fabs(inc / step), 1.0e6)), 4);
    const double ds = inc / n;
    const double cs = std::cos(ds), sn = std::sin(ds);
    const double cx = arc.Center().x, cy = arc.Center().y;
    const double rr = arc.Radius();
    const KtGePoint3d start(cx + rr * std::cos(a0), cy + rr * std::sin(a0), 0);
    // Computed directly instead of by the repeated rotation below, so the rounding of many steps
    // does not displace the end of an open arc.
    const KtGePoint3d end(cx + rr * std::cos(a0 + inc), cy + rr * std::sin(a0 + inc), 0);
    const bool full = std::fabs(std::fabs(inc) - kTwoPi) < 1e-9 || start.isEqualTo(end);
    std::vector<KtGePoint3d> pts;
    pts.reserve(static_cast<size_t>(n));
    // Each point is the previous radius vector turned by ds, which needs no sine or cosine per
    // point. The end is not stored: a closed strip returns to the start by itself, and an open one
    // adds it last.
    double vx = rr * std::cos(a0), vy = rr * std::sin(a0);
    pts.push_back(start);
    for (int i = 1; i < n; ++i) {
        const double x = vx * cs - vy * sn, y = vx * sn + vy * cs;
        vx = x;
        vy = y;
        pts.push_back(KtGePoint3d(cx + vx, cy + vy, 0));
    }
    if (full && m_pattern != 0 && !(flags & kRqRubberband) && !Setting("FastPattern", 0)) {
        KtGePoly poly;
        poly.m_flags = KtGePoly::kClosed;
        poly.m_count = static_cast<uint32_t>(pts.size());
        poly.m_points = pts.data();
        DrawPattern(poly, 0x401, flags);
    }
    // The fill may have switched pens or marked the pen as not realised, as the hatches do, so it
    // is realised again before the outline.
    RealizePen(flags);
    LineStripBegin(start, full ? 1 : 0, flags);
    for (int i = 1; i < n; ++i)
        LineStripPoint(pts[static_cast<size_t>(i)], flags);
    if (!full)
        LineStripPoint(end, flags);
    LineStripEnd(flags);
}

// The z of the centre is not used; the outline lies at local z 0.
void KtDC::DrawCircle(const KtGePoint3d& centre, const double& radius, unsigned flags)
{
    DrawArc(KtGeCircArc2d(AcGePoint2d(centre.x, centre.y), radius), flags);
}

void KtDC::DrawArc(const AcGeCircArc3d& arc, unsigned flags)
{
    if (!m_pRenderer || !Finite(arc.center()) || !std::isfinite(arc.radius()))
        return;
    RealizePen(flags);
    const double s = arc.startAng(), e = arc.endAng();
    if (!std::isfinite(s) || !std::isfinite(e))
        return;
    const bool full = std::fabs((e - s) - kTwoPi) < 1e-9;
    // A full circle takes 31 points, since the 32nd would repeat the first and the closed strip
    // adds the last edge. An open arc takes 32, both ends included.
    const int count = full ? 31 : 32;
    const double step = (e - s) / (full ? 31 : 31);
    const KtGeMatrix3d m = getTransformation();
    std::vector<KtGePoint3d> pts;
    // The points are transformed here, hence the world flag on the strip calls below.
    for (int i = 0; i < count; ++i)
        pts.push_back(KtGePoint3d(m * arc.evalPoint(full ? s + (e - s) * i / 31.0 : s + step * i)));
    // Lighting is off while the strip is drawn and is turned on again only if this call returned
    // non-zero.
    const int lighting = EnableLighting(0);
    LineStripBegin(pts[0], full ? 1 : 0, flags | kWorldPoints);
    for (size_t i = 1; i < pts.size(); ++i)
        LineStripPoint(pts[i], flags | kWorldPoints);
    LineStripEnd(flags | kWorldPoints);
    if (lighting)
        EnableLighting(1);
}

void KtDC::DrawCircle(const AcGeCircArc3d& circle, unsigned flags)
{
    if (!m_pRenderer || !Finite(circle.center()) || !std::isfinite(circle.radius()))
        return;
    const KtGeMatrix3d m = getTransformation();
    const KtGePoint3d c = m * circle.center();
    AcGeVector3d x = circle.refVec(), z = circle.normal();
    if (!(x.length() > 0) || !(z.length() > 0))
        return;
    x = x * (1.0 / x.length());
    z = z * (1.0 / z.length());
    AcGeVector3d y = z.crossProduct(x);
    AcGeMatrix3d frame;
    frame.setCoordSystem(circle.center(), x, y, z);
    const AcGeMatrix3d fm = m * frame;
    AcGeMatrix3d rz;
    rz.setToRotation(kTwoPi / 32.0, AcGeVector3d(0, 0, 1), AcGePoint3d(0, 0, 0));
    // Turns by 1/32 of a circle in the circle's own frame but acts on world vectors: back into the
    // frame, rotate, out again. Under a transformation with unequal scales the points therefore
    // follow the resulting ellipse, which a plain rotation in world space would not do.
    const AcGeMatrix3d rot = fm * rz * fm.inverse();
    AcGeVector3d v = m * (x * circle.radius());
    RealizePen(flags);
    LineStripBegin(c + v, 1, flags | kWorldPoints);
    for (int i = 1; i < 32; ++i) {
        v = rot * v;
        LineStripPoint(c + v, flags | kWorldPoints);
    }
    LineStripEnd(flags | kWorldPoints);
}

void KtDC::DrawEllipse(const KtGeEllipArc3d& arc, unsigned flags)
{
    if (!m_pRenderer)
        return;
    KtGePoint3dArray pts;
    arc.GetEllipseOutline(pts, kEllipsePoints);
    // Checks all points before drawing, so a bad one cannot leave a strip half finished.
    for (int i = 0; i < pts.GetCount(); ++i)
        if (!Finite(pts[i]))
            return;
    if (pts.GetCount() < 2)
        return;
    RealizePen(flags);
    const bool closed = arc.isClosed();
    if (closed && pts.GetCount() > 3) {
        KtGePoly poly;
        poly.m_flags = KtGePoly::kClosed;
        poly.m_count = static_cast<uint32_t>(pts.GetCount());
        poly.m_points = pts.GetData();
        // A non-zero answer ends the method without an outline. DrawPattern returns 0 for hatches
        // and when no pattern is set, so in those cases the outline follows.
        if (DrawPattern(poly, 0x400, flags))
            return;
    }
    LineStripBegin(pts[0], closed ? 1 : 0, flags);
    for (int i = 1; i < pts.GetCount(); ++i)
        LineStripPoint(pts[i], flags);
    LineStripEnd(flags);
}

namespace {
// Shared by all contexts; null means the plain sheet colour.
KtDC::BackgroundPainter g_backgroundPainter = nullptr;
} // namespace

// Returns the painter set before, so that a caller can put it back.
KtDC::BackgroundPainter KtDC::SetBackgroundPainter(BackgroundPainter painter)
{
    const BackgroundPainter before = g_backgroundPainter;
    g_backgroundPainter = painter;
    return before;
}

void KtDC::DrawBackground()
{
    // An installed painter takes over entirely: neither the background colour nor the fill below
    // is then applied.
    if (g_backgroundPainter) {
        g_backgroundPainter(*this);
        return;
    }
    const COLORREF sheet = KtGetDCApp().SheetColor();
    SetBackgroundColor(sheet);
    PfDrawTarget* canvas = GetDC(0);
    if (!canvas)
        return;
    canvas->FillRect(PfRect{0, 0, canvas->Width(), canvas->Height()}, sheet);
    ReleaseDC();
}

void KtDC::DrawSolid(const KtGePoint3d& p1, const KtGePoint3d& p2, const KtGePoint3d& p3, unsigned long colour,
    unsigned flags)
{
    if (!m_pRenderer || !Finite(p1) || !Finite(p2) || !Finite(p3))
        return;
    KtGePoint3d a, b, c;
    Map(p1, a, flags);
    Map(p2, b, flags);
    Map(p3, c, flags);
    // Two special values stand for the current pen and the current pattern, which must be realised
    // before the renderer uses them; other values go to the renderer as they are.
    if (colour == kPenColour)
        RealizePen(flags);
    else if (colour == kPatternColour)
        RealizePattern(flags);
    m_pRenderer->DrawSolid(a, b, c, colour, flags);
}

void KtDC::DrawSolid(const KtGePoint3d& p1, const KtGePoint3d& p2, const KtGePoint3d& p3, const KtGePoint3d& p4,
    unsigned long colour, unsigned flags)
{
    if (!m_pRenderer || !Finite(p1) || !Finite(p2) || !Finite(p3) || !Finite(p4))
        return;
    KtGePoint3d a, b, c, d;
    Map(p1, a, flags);
    Map(p2, b, flags);
    Map(p3, c, flags);
    Map(p4, d, flags);
    if (colour == kPenColour)
        RealizePen(flags);
    else if (colour == kPatternColour)
        RealizePattern(flags);
    m_pRenderer->DrawSolid(a, b, c, d, colour, flags);
}

void KtDC::DrawOriginTriad(int withZ)
{
    if (!m_pRenderer)
        return;
    KtDCDrawing* dwg = GetDwg();
    const KtGePoint2d grid = dwg ? dwg->GridLines() : KtGePoint2d(1, 1);
    const double g = std::min(grid.x, grid.y);
    if (!std::isfinite(g) || !(g > 0))
        return;
    // Sizes follow the smaller grid spacing. With a spacing of 1 the shaft is 0.8 long and 0.2
    // wide, the head is 0.4 wide and its tip lies at 1.
    const double L = 0.8 * g, a = 0.2 * g, h = a / 2;
    const int lighting = EnableLighting(0);
    // Takes the colour row nearest to the setting and a pen with width and style 0. Without a
    // drawing, or when no pen can be merged, the current pen stays. The defaults hold red in the
    // low byte: 255 is red, 65280 green and 16711680 blue.
    auto axisPen = [&](const char* name, int dflt) {
        if (!dwg)
            return;
        const int32_t row = dwg->FindClosestColorRow(static_cast<COLORREF>(Setting(name, dflt)));
        const int32_t pen = dwg->MergePen(row, 0, 0);
        if (pen >= 0)
            SetPen(pen, 0, 0);
        RealizePen(0);
    };
    // Goes straight to the renderer, so Map and user line styles play no part and m_currentPoint
    // is unchanged.
    auto outline = [&](std::initializer_list<KtGePoint3d> pts) {
        auto it = pts.begin();
        m_pRenderer->LineStripBegin(*it, 1, 0);
        for (++it; it != pts.end(); ++it)
            m_pRenderer->LineStripPoint(*it, 0);
        m_pRenderer->LineStripEnd(0);
    };
    auto line = [&](const KtGePoint3d& p, const KtGePoint3d& q) {
        m_pRenderer->MoveTo(p, 0);
        m_pRenderer->LineTo(q, 0, 0);
    };
    axisPen("XAxisColor", 255);
    outline({{0, -h, 0}, {L, -h, 0}, {L, -a, 0}, {L + a, 0, 0}, {L, a, 0}, {L, h, 0}, {0, h, 0}});
    // Two crossing strokes form the letter X inside the arrow head, from 0.8 to 0.9 along the axis
    // when the spacing is 1.
    line({L, -h / 2, 0}, {L + h, h / 2, 0});
    line({L, h / 2, 0}, {L + h, -h / 2, 0});
    axisPen("YAxisColor", 65280);
    outline({{-h, 0, 0}, {-h, L, 0}, {-a, L, 0}, {0, L + a, 0}, {a, L, 0}, {h, L, 0}, {h, 0, 0}});
    // Three strokes meeting at (0, L + h / 2) form the letter Y.
    line({h / 2, L + h, 0}, {0, L + h / 2, 0});
    line({0, L + h / 2, 0}, {-h / 2, L + h, 0});
    line({0, L + h / 2, 0}, {0, L, 0});
    if (withZ) {
        axisPen("ZAxisColor", 16711680);
        outline({{-h, 0, 0}, {-h, 0, L}, {-a, 0, L}, {0, 0, L + a}, {a, 0, L}, {h, 0, L}, {h, 0, 0}});
        // The letter Z is an open strip of four points in the xz plane, which is why closed is 0
        // here.
        m_pRenderer->LineStripBegin({-h / 2, 0, L + h}, 0, 0);
        m_pRenderer->LineStripPoint({h / 2, 0, L + h}, 0);
        m_pRenderer->LineStripPoint({-h / 2, 0, L}, 0);
        m_pRenderer->LineStripPoint({h / 2, 0, L}, 0);
        m_pRenderer->LineStripEnd(0);
    }
    if (lighting)
        EnableLighting(1);
}
