/*
 * Draws lines, strips, markers, solids and polyhedron edges on a 2D device target, with lines
 * clipped in world coordinates against the view's box. CreatePen settles colour, width and style,
 * and its m_deviceStyled decides the route: when set, the target strokes lines itself and strips
 * are gathered into a batch; when clear, each segment is cut into dashes by DashLine. The chosen
 * pen is remembered in m_penStyle, m_penWidth and m_penColour, so that code which selects another
 * pen for a moment can call RestorePen. Initialize comes first, and strip calls run begin, points,
 * end.
 */
#include "core/render/KtRendererCAD2D.h"

#include <algorithm>
#include <cmath>

#include "core/render/KtDC.h"
#include "core/render/KtLineStyle.h"
#include "core/render/KtView.h"
#include "geometry/ge/AcGeVector.h"
#include "geometry/hedron/KtGeHedron.h"
#include "geometry/primitives/KtGeBox.h"
#include "platform/PfDrawTarget.h"

namespace {

constexpr int kLogPixelsX = 88;
// A dash pattern shorter than this (pixels per repeat) draws solid.
constexpr double kShortestPattern = 0.5;
// No line is cut into more pieces than this.
constexpr long kMostPieces = 1000000;

int ClampInt(double v)
{
    // NaN and infinity become 0, and the bounds below lie inside the range of a 32-bit int, so the
    // cast is defined.
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::clamp(v, -2.0e9, 2.0e9));
}

} // namespace

int KtRendererCAD2D::Initialize(KtDC* dc, HDC hdc)
{
    m_pDC = dc;
    m_hdc = hdc;
    // Reduced to a colour the target can show, because GetActualColor compares it with a pen
    // colour reduced the same way.
    m_sheetColour = hdc ? hdc->GetNearestColor(KtGetDCApp().SheetColor()) : KtGetDCApp().SheetColor();
    m_penStyle = PfDrawTarget::kSolid;
    m_penWidth = 0;
    m_penColour = 0;
    if (m_hdc)
        m_hdc->SetPen(m_penStyle, m_penWidth, m_penColour);
    // Zero stands for a screen, where CreatePen scales physical widths by the view instead of by a
    // resolution.
    m_resolution = dc->IsMetafile() ? 96 : dc->IsPrinting() ? dc->GetDeviceCaps(kLogPixelsX) : 0;
    return 1;
}

void KtRendererCAD2D::UpdateDC(HDC hdc)
{
    m_hdc = hdc;
    // The pen is selected on a target, so a new one has to be given the current pen again; a null
    // target is allowed and nothing is drawn.
    if (m_hdc)
        m_hdc->SetPen(m_penStyle, m_penWidth, m_penColour);
    m_resolution = m_pDC->IsMetafile() ? 96 : m_pDC->IsPrinting() ? m_pDC->GetDeviceCaps(kLogPixelsX) : 0;
}

bool KtRendererCAD2D::MapWC(const KtGePoint3d& p, CPoint& out) const { return m_pDC->MapXYZ_WCtoDC(p, out) != 0; }

void KtRendererCAD2D::RestorePen()
{
    if (m_hdc)
        m_hdc->SetPen(m_penStyle, m_penWidth, m_penColour);
}

// ---- Colours and pens ----------------------------------------------------------

COLORREF KtRendererCAD2D::Contrast(COLORREF c) const
{
    auto nearest = [&](COLORREF v) { return m_hdc ? m_hdc->GetNearestColor(v) : v; };
    // Tries the complement of the sheet first, so white 0xFFFFFF gives black. A mid grey such as
    // 0x808080 gives 0x7F7F7F, which a target with few colours may round back to the sheet's,
    // hence the fallbacks to black and then white.
    c = nearest((m_sheetColour ^ 0xFFFFFF) & 0xFFFFFF);
    if (c == m_sheetColour)
        c = nearest(0);
    if (c == m_sheetColour)
        c = nearest(0xFFFFFF);
    return c;
}

COLORREF KtRendererCAD2D::GetActualColor(unsigned long colour, unsigned flags)
{
    COLORREF c = static_cast<COLORREF>(colour) & 0xFFFFFF;
    if (flags & kRqExactColour)
        return c;
    const bool out = m_pDC->IsPrinting() || m_pDC->IsMetafile();
    if (!out && m_hdc)
        c = m_hdc->GetNearestColor(c);
    const bool invert = KtGetDCApp().Setting("InvertPenColor", 1) != 0;
    // On paper and in a metafile only pure white is replaced, whatever the sheet colour: by the
    // drawing's colour 0, or by black without a drawing.
    if (out) {
        if (c == 0xFFFFFF && invert) {
            KtDCDrawing* dwg = m_pDC->GetDwg();
            c = dwg ? dwg->ColorRGB(0, KtDC::kNone) & 0xFFFFFF : 0;
        }
    } else if (c == m_sheetColour && invert && !(flags & kRqKeepSheetColour)) {
        c = Contrast(c);
    }
    return c;
}

void KtRendererCAD2D::CreatePen(KtPen& pen, unsigned flags)
{
    KtDCDrawing* dwg = m_pDC->GetDwg();
    const int original = pen.width;
    double w = pen.width;
    if (w > 0 && (flags & kRqHairline) && m_pDC->IsPrinting())
        w *= dwg ? dwg->WidthRow(KtGetDCApp().Setting("HairlinePrintWidth", 0)) : 1;
    // A negative width is a physical size in units of 1/2540 inch: -254 gives c = 0.1, which at 96
    // pixels per inch is 9.6, cut to 9. The screen branch uses the view's scale divided by the
    // drawing's instead.
    if (w < 0) {
        const double c = -w * 0.03937007874015748 / 100.0;
        if (m_resolution != 0) {
            w = std::trunc(m_resolution * c);
        } else {
            double kx = 1, ky = 1;
            if (m_pDC->GetView())
                m_pDC->GetView()->GetScaleWD(kx, ky);
            double s = dwg ? dwg->DrawingScale() : 1.0;
            // A drawing without a scale draws at 1.
            if (!std::isfinite(s) || std::fabs(s) < 1e-12)
                s = 1.0;
            w = std::trunc(c * std::fabs(kx) / std::fabs(s));
        }
    }
    m_penColour = GetActualColor(pen.rgb, flags);
    int style = pen.gdiStyle;
    // As unsigned, a negative width is a huge number, so physical widths and those above 1 both
    // lose the device's style; only 0 and 1 keep it, and not when printing.
    if (static_cast<unsigned>(original) > 1u || m_pDC->IsPrinting())
        style = PfDrawTarget::kSolid;
    m_deviceStyled = 1;
    // Built-in styles 1 to 8 are dashed by this code, provided the drawing supplies the pattern;
    // otherwise m_deviceStyled stays 1 and the target draws the line.
    if (pen.lineStyle >= 1 && pen.lineStyle <= 8 && (style == PfDrawTarget::kSolid || m_pDC->IsPrinting())) {
        KtStyle row;
        if (dwg && dwg->BuiltinStyle(pen.lineStyle, row)) {
            m_style = row;
            m_style.count = std::clamp(m_style.count, 0, 12);
            m_deviceStyled = 0;
        }
    }
    if (m_hdc)
        m_hdc->SetTextColor(m_penColour);
    if (m_pDC->IsMetafile())
        w *= 2.0 * KtGetDCApp().Setting("ClipboardWidthFactor", 8) + 1;
    const int width = ClampInt(std::clamp(std::isfinite(w) ? w : 0.0, 0.0, 32767.0));
    m_penStyle = style;
    m_penWidth = width;
    RestorePen();
    // The caller's pen gets the final device width, so a physical width passed in has been
    // replaced by pixels on return.
    pen.width = width;
}

// ---- Dash engine ---------------------------------------------------------------

void KtRendererCAD2D::StrokeTo(const CPoint& to)
{
    if (!m_hdc)
        return;
    // Stroking starts at the target's own current position, so a move on the target must have gone
    // before. The transparent mode is changed only for a non-solid pen and put back after.
    const bool styled = m_penStyle != PfDrawTarget::kSolid;
    const bool was = m_hdc->IsTransparent();
    if (styled)
        m_hdc->SetTransparent(true);
    m_hdc->LineTo(to.x, to.y);
    if (styled)
        m_hdc->SetTransparent(was);
}

// Walks the line piece by piece and measures progress along x, or along y for a vertical line. For
// (0,0) to (30,40) with a dash of 10 and a gap of 5, len is 50 and the pieces advance x by 6 and
// 3. Three cycles use 27 of 30; the next dash needs 6 but has 3, so with cont its other half, 5,
// is left in m_dashRemainder for the following segment. The ends must differ, as len is a divisor.
void KtRendererCAD2D::DashLine(const CPoint& from, const CPoint& to, int cont, const double* lengths,
    const bool* dash, int count, bool endWithInk)
{
    const double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    const bool steep = std::fabs(dx) < 1e-6;
    double cycle = 0;
    for (int i = 0; i < count; ++i)
        cycle += std::fabs(steep ? dy / len * lengths[i] : dx / len * lengths[i]);
    // In effect compares the pattern's length along the line with half a pixel, whatever the
    // slope. The negated form also sends a NaN cycle to the solid line.
    if (count <= 0 || !(cycle >= kShortestPattern * std::max(std::fabs(steep ? dy : dx) / len, 1e-3))) {
        StrokeTo(to);
        m_dashRemainder = 0;
        return;
    }
    auto part = [&](int i) { return std::fabs(steep ? dy / len * lengths[i] : dx / len * lengths[i]); };
    auto draw = [&](int i, double x, double y) {
        const CPoint p(static_cast<int>(x), static_cast<int>(y));
        if (dash[i])
            StrokeTo(p);
        else if (m_hdc)
            m_hdc->MoveTo(p.x, p.y);
    };
    double px = from.x, py = from.y;
    double d = steep ? std::fabs(dy) : std::fabs(dx);
    int index = 0;
    // Picks up the piece in which the last segment broke off. A remainder longer than this whole
    // segment is only shortened: 5 left over a segment of 3 leaves 2.
    if (cont && std::fabs(m_dashRemainder) >= 1e-6 && m_dashIndex >= 0 && m_dashIndex < count) {
        index = m_dashIndex;
        if (m_dashRemainder > len) {
            m_dashRemainder -= len;
            draw(index, to.x, to.y);
            return;
        }
        const double f = lengths[index] != 0 ? m_dashRemainder / lengths[index] : 0;
        px += f * dx / len * lengths[index];
        py += f * dy / len * lengths[index];
        draw(index, px, py);
        d -= f * part(index);
        index = (index + 1) % count;
    }
    m_dashRemainder = 0;
    long pieces = 0;
    while (d > 0) {
        const double a = part(index);
        // A piece that reaches past the end finishes the segment: with cont its unused part is
        // carried over, without it the end is inked or left blank. The piece count bounds the work
        // on a very long line.
        if (a > d || ++pieces > kMostPieces) {
            if (cont) {
                draw(index, to.x, to.y);
                m_dashIndex = index;
                m_dashRemainder = a > 0 ? (1 - d / a) * lengths[index] : 0;
            } else if (endWithInk || dash[index]) {
                StrokeTo(to);
            } else if (m_hdc) {
                m_hdc->MoveTo(to.x, to.y);
            }
            return;
        }
        // The position stays in doubles and is cut to whole pixels only in draw, so rounding does
        // not build up over many pieces.
        px += dx / len * lengths[index];
        py += dy / len * lengths[index];
        draw(index, px, py);
        index = (index + 1) % count;
        d -= a;
    }
    m_dashIndex = index;
}

void KtRendererCAD2D::LineWithStyle(const CPoint& from, const CPoint& to, int cont)
{
    if (!m_hdc)
        return;
    // A line without length would make DashLine divide by zero, so it becomes one pixel.
    if (from == to) {
        m_hdc->SetPixel(from.x, from.y, m_penColour);
        return;
    }
    m_hdc->MoveTo(from.x, from.y);
    if (m_deviceStyled) {
        StrokeTo(to);
        return;
    }
    const int count = std::clamp(m_style.count, 0, 12);
    double lengths[12];
    bool dash[12];
    const double w = m_pDC->GetKtPen().width;
    const double cwf = 2.0 * KtGetDCApp().Setting("ClipboardWidthFactor", 8);
    for (int i = 0; i < count; ++i) {
        double l = m_style.lengths[i] * m_pDC->GetLineStyleFactor();
        if (m_pDC->IsMetafile())
            l *= cwf;
        // Odd entries are gaps, widened with the pen so that thick strokes do not close them: a
        // width of 6 doubles them.
        if (i % 2)
            l *= (w - 1) * 0.2 + 1;
        lengths[i] = std::fabs(l);
        dash[i] = i % 2 == 0;
    }
    DashLine(from, to, cont, lengths, dash, count, true);
}

void KtRendererCAD2D::LineWithStyle(KtLineStyle* style, const CPoint& from, const CPoint& to, int cont)
{
    if (!m_hdc)
        return;
    if (from == to) {
        m_hdc->SetPixel(from.x, from.y, m_penColour);
        return;
    }
    m_hdc->MoveTo(from.x, from.y);
    const int count = style ? std::clamp(style->segmentCount(), 0, 12) : 0;
    if (count == 0) {
        StrokeTo(to);
        return;
    }
    CPoint o;
    // Segments are sized by mapping 0 and |s| on the world x axis and taking the pixel distance
    // between them, so the pattern grows with the zoom.
    MapWC(KtGePoint3d(0, 0, 0), o);
    double lengths[12];
    bool dash[12];
    const double w = std::max(m_pDC->GetKtPen().width, 1);
    for (int i = 0; i < count; ++i) {
        const double s = style->segment(i);
        CPoint q;
        MapWC(KtGePoint3d(std::isfinite(s) ? std::fabs(s) : 0, 0, 0), q);
        const double dxq = double(q.x) - o.x, dyq = double(q.y) - o.y;
        double l = std::trunc(std::sqrt(dxq * dxq + dyq * dyq));
        dash[i] = s >= 0;
        if (!dash[i])
            l *= w;
        lengths[i] = l;
        // Also leaves the pattern in m_style, where the other LineWithStyle reads it until
        // CreatePen loads a built-in style.
        m_style.lengths[i] = static_cast<int32_t>(std::min(l, 2.0e9));
    }
    m_style.count = count;
    DashLine(from, to, cont, lengths, dash, count, false);
}

// ---- Clipping -------------------------------------------------------------------------

int KtRendererCAD2D::ClipLineWC(KtGePoint3d& a, KtGePoint3d& b)
{
    KtView* view = m_pDC->GetView();
    if (!view)
        return 1;
    AcGePoint2d p(a.x, a.y), q(b.x, b.y);
    // Callers read 0 as nothing visible, 1 as a line that kept its start, and anything else as one
    // whose ends may have moved. z is left alone.
    const int r = view->GetClipBox2WC().ClipLine(p, q);
    a.x = p.x;
    a.y = p.y;
    b.x = q.x;
    b.y = q.y;
    return r;
}

int KtRendererCAD2D::IsClippedWC(const KtGePoint3d& p)
{
    KtView* view = m_pDC->GetView();
    return view ? static_cast<int>(view->GetClipBox2WC().EncodeXY(AcGePoint2d(p.x, p.y))) : 0;
}

// ---- Single lines -----------------------------------------------------------------------

void KtRendererCAD2D::MoveTo(const KtGePoint3d& p, unsigned flags)
{
    // The true point is kept even when the target's position is not moved; LineTo then moves the
    // target to where the line enters the box.
    m_currentPoint = p;
    CPoint d;
    if (((flags & kRqNoClip) || IsClippedWC(p) == 0) && MapWC(p, d) && m_hdc)
        m_hdc->MoveTo(d.x, d.y);
}

void KtRendererCAD2D::LineTo(const KtGePoint3d& p, unsigned flags, int cont)
{
    KtGePoint3d a = m_currentPoint, b = p;
    m_currentPoint = p;
    CPoint start, end;
    if (flags & kRqNoClip) {
        // The start is mapped only for the dash engine; a device-styled line goes on from where
        // the target already stands.
        if (!m_deviceStyled && !MapWC(a, start))
            return;
    } else {
        const int r = ClipLineWC(a, b);
        if (r == 0)
            return;
        if (r == 1) {
            if (!m_deviceStyled && !MapWC(a, start))
                return;
        } else {
            if (!MapWC(a, start))
                return;
            if (m_deviceStyled && m_hdc)
                m_hdc->MoveTo(start.x, start.y);
        }
    }
    if (!MapWC(b, end))
        return;
    if (m_deviceStyled)
        StrokeTo(end);
    else
        LineWithStyle(start, end, cont);
}

// ---- Line strips and the batch -------------------------------------------------------------

void KtRendererCAD2D::LineStripBegin(const KtGePoint3d& p, int closed, unsigned flags)
{
    m_stripStart = p;
    m_stripClosed = closed;
    // The batch is only for pens the target styles itself; software dashes need each segment drawn
    // in turn to carry the pattern across corners.
    if (!m_deviceStyled || (flags & kRqSegmentStrips)) {
        MoveTo(p, flags);
        return;
    }
    PolyPolylineBegin();
    // Clipped strips leave the start out here because LineStripPoint adds both ends of each
    // visible segment.
    if (flags & kRqNoClip)
        PolyPolylineAddPoint(p);
    m_currentPoint = p;
}

void KtRendererCAD2D::LineStripPoint(const KtGePoint3d& p, unsigned flags)
{
    if (!m_deviceStyled || (flags & kRqSegmentStrips)) {
        LineTo(p, flags, 1);
        return;
    }
    if (flags & kRqNoClip) {
        PolyPolylineAddPoint(p);
    } else {
        KtGePoint3d a = m_currentPoint, b = p;
        const int r = ClipLineWC(a, b);
        // When the previous segment ended here, the start repeats the point added last and
        // PolyPolylineAddPoint drops it, so the run simply continues.
        if (r == 1) {
            PolyPolylineAddPoint(a);
            PolyPolylineAddPoint(b);
        } else if (r == 2) {
            PolyPolylineAddPoint(a);
            PolyPolylineAddPoint(b);
            // The segment was cut at its end, so the strip has left the box and the next visible
            // part needs a run of its own.
            if (b.x != p.x || b.y != p.y)
                PolyPolylineEndRun();
        } else {
            PolyPolylineEndRun();
        }
    }
    m_currentPoint = p;
}

void KtRendererCAD2D::LineStripEnd(unsigned flags)
{
    if (!m_deviceStyled || (flags & kRqSegmentStrips)) {
        if (m_stripClosed)
            LineTo(m_stripStart, flags, 1);
        return;
    }
    if (m_stripClosed) {
        if (flags & kRqNoClip) {
            PolyPolylineAddPoint(m_stripStart);
        } else {
            KtGePoint3d a = m_currentPoint, b = m_stripStart;
            const int r = ClipLineWC(a, b);
            if (r == 1) {
                PolyPolylineAddPoint(a);
                PolyPolylineAddPoint(b);
            } else if (r == 2) {
                PolyPolylineAddSegment(a, b);
            }
        }
        m_currentPoint = m_stripStart;
    }
    PolyPolylineEnd();
}

// Empties the batch. Runs lie end to end in m_points, m_runIndex names the open one, and
// m_pointCount is the sum of the run lengths.
void KtRendererCAD2D::PolyPolylineBegin()
{
    m_runIndex = 0;
    m_pointCount = 0;
    m_runLengths[0] = 0;
}

void KtRendererCAD2D::PolyPolylineAddPoint(const KtGePoint3d& p)
{
    CPoint d;
    if (!MapWC(p, d))
        return;
    // Neighbouring points that fall on the same pixel are stored once. The length test comes
    // first, as an empty run has no last point to compare.
    if (m_runLengths[m_runIndex] > 0 && m_points[m_pointCount - 1] == d)
        return;
    m_points[m_pointCount++] = d;
    ++m_runLengths[m_runIndex];
    // A full batch is drawn and its last point becomes the first of the next, so the polyline has
    // no break there.
    if (m_pointCount >= kMaxPoints) {
        PolyPolylineDraw();
        m_points[0] = d;
        m_pointCount = 1;
        m_runLengths[0] = 1;
    }
}

void KtRendererCAD2D::PolyPolylineAddSegment(const KtGePoint3d& a, const KtGePoint3d& b)
{
    CPoint da, db;
    if (!MapWC(a, da) || !MapWC(b, db) || da == db)
        return;
    // Two points and up to two steps of m_runIndex follow, so the batch is drawn first when either
    // could run out.
    if (m_runIndex > kMaxRuns - 2 || m_pointCount > kMaxPoints - 2)
        PolyPolylineDraw();
    if (m_runLengths[m_runIndex] > 0)
        m_runLengths[++m_runIndex] = 0;
    m_points[m_pointCount++] = da;
    m_points[m_pointCount++] = db;
    m_runLengths[m_runIndex] = 2;
    m_runLengths[++m_runIndex] = 0;
}

void KtRendererCAD2D::PolyPolylineSetPoint(const KtGePoint3d& p)
{
    CPoint d;
    if (!MapWC(p, d))
        return;
    if (m_runIndex > kMaxRuns - 2 || m_pointCount > kMaxPoints - 2)
        PolyPolylineDraw();
    if (m_runLengths[m_runIndex] > 0)
        m_runLengths[++m_runIndex] = 0;
    m_points[m_pointCount++] = d;
    // PolyPolylineEndRun discards a run of one point, so a dot is stored as two pixels side by
    // side.
    m_points[m_pointCount++] = CPoint(d.x + 1, d.y);
    m_runLengths[m_runIndex] = 2;
    m_runLengths[++m_runIndex] = 0;
}

void KtRendererCAD2D::PolyPolylineEndRun()
{
    // A lone point makes no line and is taken back, for example the one carried over when a strip
    // ends exactly as the batch fills.
    if (m_runLengths[m_runIndex] == 1) {
        --m_pointCount;
        m_runLengths[m_runIndex] = 0;
    } else if (m_runLengths[m_runIndex] > 1) {
        m_runLengths[++m_runIndex] = 0;
        if (m_runIndex >= kMaxRuns)
            PolyPolylineDraw();
    }
}

void KtRendererCAD2D::PolyPolylineDraw()
{
    if (m_pointCount >= 2 && m_hdc) {
        const int runs = m_runIndex + (m_runLengths[m_runIndex] > 0 ? 1 : 0);
        const bool styled = m_penStyle != PfDrawTarget::kSolid;
        const bool was = m_hdc->IsTransparent();
        if (styled)
            m_hdc->SetTransparent(true);
        if (m_pDC->IsMetafile()) {
            int at = 0;
            for (int r = 0; r < runs; ++r) {
                const int n = m_runLengths[r];
                if (n > 0)
                    m_hdc->MoveTo(m_points[at].x, m_points[at].y);
                for (int i = 1; i < n; ++i)
                    m_hdc->LineTo(m_points[at + i].x, m_points[at + i].y);
                at += n;
            }
        } else {
            PfPoint pts[kMaxPoints];
            for (int i = 0; i < m_pointCount; ++i)
                pts[i] = PfPoint{m_points[i].x, m_points[i].y};
            m_hdc->PolyPolyline(pts, m_runLengths, runs);
        }
        if (styled)
            m_hdc->SetTransparent(was);
        ++m_batchesDrawn;
    }
    // Emptied even when nothing was drawn, so without a target the points do not pile up.
    PolyPolylineBegin();
}

void KtRendererCAD2D::PolyPolylineEnd()
{
    PolyPolylineEndRun();
    PolyPolylineDraw();
}

// ---- Construction lines, points, markers ----------------------------------------------------

void KtRendererCAD2D::XLine(const KtGePoint3d& p, const AcGeVector3d& dir, unsigned)
{
    KtView* view = m_pDC->GetView();
    if (!view || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(dir.x) || !std::isfinite(dir.y))
        return;
    const CRect& r = view->DeviceRect();
    KtGePoint3d a, b;
    // The line is cut against the device rectangle brought back to world coordinates. In a box of
    // 0 to 10 by 0 to 5, a line through (2,1) along (1,1) meets y = 0 at x = 1 and y = 5 at x = 6,
    // and the vertical sides are then not needed.
    view->MapXYZ_DCtoWC(CPoint(r.left, r.top), a, 0);
    view->MapXYZ_DCtoWC(CPoint(r.right, r.bottom), b, 0);
    const double tol = 1e-10;
    const double minX = std::min(a.x, b.x), maxX = std::max(a.x, b.x);
    const double minY = std::min(a.y, b.y), maxY = std::max(a.y, b.y);
    KtGePoint3d hits[2];
    int n = 0;
    auto atY = [&](double y) {
        // A direction flat in y has no single crossing with a horizontal side, and skipping it
        // avoids a division by nearly zero; atX does the same for vertical sides.
        if (n >= 2 || std::fabs(dir.y) < tol)
            return;
        const double x = p.x + (y - p.y) / dir.y * dir.x;
        if (x >= minX - 1e-9 && x <= maxX + 1e-9)
            hits[n++] = KtGePoint3d(x, y, 0);
    };
    auto atX = [&](double x) {
        if (n >= 2 || std::fabs(dir.x) < tol)
            return;
        const double y = p.y + (x - p.x) / dir.x * dir.y;
        if (y >= minY - 1e-9 && y <= maxY + 1e-9)
            hits[n++] = KtGePoint3d(x, y, 0);
    };
    atY(b.y);
    atY(a.y);
    atX(a.x);
    atX(b.x);
    if (n != 2 || !m_hdc)
        return;
    CPoint d0, d1;
    if (!MapWC(hits[0], d0) || !MapWC(hits[1], d1))
        return;
    if (m_deviceStyled) {
        m_hdc->MoveTo(d0.x, d0.y);
        StrokeTo(d1);
        StrokeTo(CPoint(d1.x, d1.y + 1));
    } else {
        LineWithStyle(d0, d1, 0);
    }
}

void KtRendererCAD2D::SetPoint(const KtGePoint3d& p, int asLine, unsigned flags)
{
    if (!(flags & kRqNoClip) && IsClippedWC(p))
        return;
    CPoint d;
    if (!MapWC(p, d) || !m_hdc)
        return;
    if (asLine && m_penStyle == PfDrawTarget::kSolid) {
        m_hdc->PixelLine(d.x, d.y);
    } else if (asLine) {
        m_hdc->MoveTo(d.x, d.y);
        StrokeTo(CPoint(d.x, d.y + 1));
    } else {
        m_hdc->SetPixel(d.x, d.y, m_penColour);
    }
}

void KtRendererCAD2D::DrawMarker(const KtGePoint3d& p, unsigned size, unsigned flags)
{
    if (size == 0) {
        SetPoint(p, 0, flags);
        return;
    }
    if (!(flags & kRqNoClip) && IsClippedWC(p))
        return;
    CPoint d;
    if (!MapWC(p, d) || !m_hdc)
        return;
    // Limited before the cast, so that 2 * s stays far inside int. A size of 3 draws arms from 6
    // pixels before the centre to 7 after it.
    const int s = static_cast<int>(std::min(size, 100000u));
    m_hdc->SetPen(PfDrawTarget::kSolid, 0, m_penColour);
    m_hdc->MoveTo(d.x - 2 * s, d.y);
    m_hdc->LineTo(d.x + 2 * s + 1, d.y);
    m_hdc->MoveTo(d.x, d.y - 2 * s);
    m_hdc->LineTo(d.x, d.y + 2 * s + 1);
    RestorePen();
}

void KtRendererCAD2D::DrawMarkerBox(const KtGePoint3d& p, unsigned type, unsigned kind, unsigned flags)
{
    if (!(flags & kRqNoClip) && IsClippedWC(p))
        return;
    CPoint d;
    if (!MapWC(p, d) || !m_hdc)
        return;
    // Half the side in pixels. An unlisted type leaves 0, so all corners fall on the centre; kind
    // 1 halves it, 8 to 4.
    int h = 0;
    if (type == 1 || type == 4)
        h = 6;
    else if (type == 2 || type == 5)
        h = 8;
    else if (type == 0 || type == 3)
        h = 4;
    if (kind == 1)
        h /= 2;
    m_hdc->MoveTo(d.x - h, d.y - h);
    StrokeTo(CPoint(d.x - h, d.y + h));
    StrokeTo(CPoint(d.x + h, d.y + h));
    StrokeTo(CPoint(d.x + h, d.y - h));
    StrokeTo(CPoint(d.x - h, d.y - h));
    if (kind == 0) {
        m_hdc->MoveTo(d.x, d.y - h);
        StrokeTo(CPoint(d.x, d.y + h));
    } else if (kind == 2) {
        m_hdc->MoveTo(d.x - h, d.y);
        StrokeTo(CPoint(d.x + h, d.y));
    }
}

void KtRendererCAD2D::RubberbandSnapPoint(const KtGePoint3d& p)
{
    CPoint d;
    if (IsClippedWC(p) || !MapWC(p, d) || !m_hdc)
        return;
    // Flipping bits of the sheet's colour gives one that differs from it: white 0xFFFFFF gives
    // 0xFF7F00.
    m_hdc->SetPen(PfDrawTarget::kSolid, 1, (KtGetDCApp().SheetColor() ^ 0x80FF) & 0xFFFFFF);
    for (int h : {5, 6}) {
        m_hdc->MoveTo(d.x - h, d.y - h);
        m_hdc->LineTo(d.x + h, d.y - h);
        m_hdc->LineTo(d.x + h, d.y + h);
        m_hdc->LineTo(d.x - h, d.y + h);
        m_hdc->LineTo(d.x - h, d.y - h);
    }
    RestorePen();
}

// ---- Solids and polyhedra ----------------------------------------------------------------------

namespace {

// The device corners of a solid, kept on the stack unless clipping leaves
// more than eight: a wide polyline fills one solid a segment.
struct DeviceCorners {
    static constexpr int kFixed = 8;
    PfPoint fixed[kFixed];
    std::vector<PfPoint> more;
    int size = 0;
    void Add(const PfPoint& p)
    {
        if (size < kFixed) {
            fixed[size++] = p;
            return;
        }
        // On the ninth corner the eight fixed ones are copied over, so that this vector holds all
        // of them in order and Data can hand out one array.
        if (more.empty())
            more.assign(fixed, fixed + size);
        more.push_back(p);
        ++size;
    }
    const PfPoint* Data() const { return size > kFixed ? more.data() : fixed; }
};

void SolidCorners(KtDC* dc, const KtGePoint3d* corners, int count, unsigned flags, DeviceCorners& out)
{
    out.size = 0;
    KtView* view = dc->GetView();
    if (!view)
        return;
    // Room for four corners, so count must not be greater; clipping can yield more, and those go
    // to the vector.
    KtGePoint2d in[4];
    std::vector<KtGePoint2d> clipped;
    const KtGePoint2d* kept = in;
    int keptCount = count;
    if (flags & kRqNoClip) {
        for (int i = 0; i < count; ++i)
            in[i] = KtGePoint2d(corners[i].x, corners[i].y);
    } else {
        for (int i = 0; i < count; ++i) {
            if (!std::isfinite(corners[i].x) || !std::isfinite(corners[i].y))
                return;
            in[i] = KtGePoint2d(corners[i].x, corners[i].y);
        }
        if (view->Flags() & KtView::kClipActive) {
            view->ClipFace2d(in, 0xFFFFFFFFu, count, clipped, nullptr);
            kept = clipped.data();
            keptCount = static_cast<int>(clipped.size());
        }
    }
    if (keptCount < 3)
        return;
    for (int i = 0; i < keptCount; ++i) {
        CPoint d;
        // One corner that cannot be mapped drops the whole solid; callers see a size below 3 and
        // draw nothing.
        if (!dc->MapXYZ_WCtoDC(kept[i], d)) {
            out.size = 0;
            return;
        }
        out.Add(PfPoint{d.x, d.y});
    }
}

} // namespace

void KtRendererCAD2D::DrawSolid(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& c,
    const KtGePoint3d& d, const unsigned long& colour, unsigned flags)
{
    const KtGePoint3d corners[4] = {a, b, c, d};
    DeviceCorners pts;
    SolidCorners(m_pDC, corners, 4, flags, pts);
    if (pts.size < 3 || !m_hdc)
        return;
    // m_penColour has been through GetActualColor already, in CreatePen; another colour is adapted
    // here.
    const COLORREF rgb = colour == KtDC::kPenColour ? m_penColour : GetActualColor(colour, flags);
    m_hdc->SetPen(PfDrawTarget::kSolid, 0, rgb);
    m_hdc->Polygon(pts.Data(), pts.size, rgb, !(flags & kRqRubberband));
    RestorePen();
}

void KtRendererCAD2D::DrawSolid(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& c,
    const unsigned long& colour, unsigned flags)
{
    const KtGePoint3d corners[3] = {a, b, c};
    DeviceCorners pts;
    SolidCorners(m_pDC, corners, 3, flags, pts);
    if (pts.size < 3 || !m_hdc)
        return;
    const COLORREF rgb = colour == KtDC::kPenColour ? m_penColour : GetActualColor(colour, flags);
    m_hdc->SetPen(PfDrawTarget::kSolid, 0, rgb);
    m_hdc->Polygon(pts.Data(), pts.size, rgb, !(flags & kRqRubberband));
    RestorePen();
}

int KtRendererCAD2D::RenderHedron(const KtGeHedron& hedron, unsigned flags)
{
    if (KtGetDCApp().CancelRequested())
        return 0;
    KtView* view = m_pDC->GetView();
    if (!view)
        return 0;
    // The edges move the current point, so the caller's is saved here and put back at the end.
    const KtGePoint3d saved = m_currentPoint;
    const KtGeMatrix3d m = KtGeMatrix3d(view->ViewMatrixSet() * m_pDC->getTransformation());
    // Selected on the target only; the members keep the real pen, which RestorePen brings back
    // after the edges.
    if (m_hdc)
        m_hdc->SetPen(PfDrawTarget::kSolid, 1, m_penColour);
    for (KtGeEdge3d* e : hedron.Edges()) {
        if (!e || !e->IsVisible() || !e->StartVertex() || !e->EndVertex())
            continue;
        const KtGePoint3d s = m * static_cast<const AcGePoint3d&>(*e->StartVertex());
        const KtGePoint3d t = m * static_cast<const AcGePoint3d&>(*e->EndVertex());
        MoveTo(s, flags | kRqEyePoints);
        LineTo(t, flags | kRqEyePoints, 0);
    }
    RestorePen();
    m_currentPoint = saved;
    return 1;
}
