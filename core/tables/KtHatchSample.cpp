/*
 * Draws hatch samples straight onto a device target. CAD_DrawHatchSample takes one of three ways:
 * a pattern from the hatch table goes to the drawing context in local coordinates, a built-in
 * hatch is drawn family by family, and an index past the built-ins is filled solid.
 * DrawHatchFamilyDC cuts one family into spans inside the polygon and hands each to
 * DrawStyledDeviceLine, which breaks it into dashes. KtTblDrawHatchLines prepares a view for a
 * list cell and calls the same path with fixed line spacing.
 */
#include "core/tables/KtHatchSample.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/render/KtDC.h"
#include "core/render/KtDCHosts.h"
#include "core/render/KtHatchAffine.h"
#include "core/render/KtHatchBuiltins.h"
#include "core/render/KtHatchFrame.h"
#include "core/render/KtHatchPattern.h"
#include "core/render/KtView.h"
#include "core/render/KtViewHosts.h"
#include "core/tables/KtTblComboSample.h"
#include "core/util/KtSysColors.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeInstance.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfDrawTarget.h"

namespace {

// View flag: device pens draw every line solid (no device dashes).
constexpr unsigned kViewNoDeviceDashes = 0x20;
// One above 0xFFFFFF, the largest 24-bit colour, so no real colour can be mistaken for it.
constexpr int kNoColour = 0x1000000;
// A sample is small: the most points it may have.
constexpr int kMostSamplePoints = 4096;

KtDCDrawing* TablesOf(KtView* view)
{
    return view && view->Drawing() ? view->Drawing()->RenderTables() : nullptr;
}

HDC TargetOf(KtDC* dc)
{
    if (!dc)
        return nullptr;
    // The canvas is preferred; the device context serves only when there is no canvas.
    return dc->GetCanvasDC() ? dc->GetCanvasDC() : dc->GetDeviceDC();
}

} // namespace

void DrawStyledDeviceLine(KtView* view, HDC dc, int x1, int y1, int x2, int y2, const KtPen& pen)
{
    if (!dc)
        return;
    // Besides drawing the dot, this keeps len above 0 for the divisions further down.
    if (x1 == x2 && y1 == y2) {
        dc->SetPixel(x1, y1, pen.rgb);
        return;
    }
    dc->MoveTo(x1, y1);
    // GDI pen styles show dashes only at a width of one pixel, so wider pens go on to the dash
    // engine.
    const bool deviceDashes =
        pen.gdiStyle != 0 && pen.width == 1 && !(view && (view->Flags() & kViewNoDeviceDashes));
    KtStyle style;
    KtDCDrawing* tables = TablesOf(view);
    // The order matters: BuiltinStyle is asked last, once tables is known to exist, and has filled
    // style when the code goes on.
    if (pen.lineStyle == 0 || deviceDashes || !tables || !tables->BuiltinStyle(pen.lineStyle, style)) {
        dc->LineTo(x2, y2);
        return;
    }
    const int n = std::clamp(style.count, 0, 12);
    const double u = double(x2) - x1, v = double(y2) - y1;
    const double len = std::sqrt(u * u + v * v);
    // The gaps widen with the pen; a width in hundredths of a millimetre or
    // below one pixel widens nothing.
    const double widen = 1 + (std::max(pen.width, 1) - 1) * 0.2;
    std::vector<double> d(size_t(n), 0.0);
    double loop = 0;
    for (int i = 0; i < n; ++i) {
        // Even entries are dashes and odd ones gaps, both doubled; only gaps widen. At pen width 3
        // widen is 1.4, so lengths 6 and 3 become a dash of 12 and a gap of 8.4.
        d[size_t(i)] = std::max(0, style.lengths[i]) * 2.0 * ((i & 1) ? widen : 1.0);
        loop += d[size_t(i)];
    }
    // A style without dashes (or with none of any length) is solid.
    if (!(loop > 0)) {
        // This also covers a count of 0, which would otherwise reach the modulo by n below.
        dc->LineTo(x2, y2);
        return;
    }
    // Progress is measured along x, or along y when the line is vertical and x never changes.
    const bool vertical = std::fabs(u) <= 1e-6;
    double g = vertical ? std::fabs(v) : std::fabs(u);
    double px = x1, py = y1;
    // Each full round uses up some of g because loop is above 0, so the walk ends. The position
    // stays in doubles, so truncating to pixels does not add up. A horizontal line of 30 with dash
    // 12 and gap 8.4 draws 0 to 12, moves to 20, and stops as the next 12 exceeds the 9.6 left.
    for (int i = 0;; i = (i + 1) % n) {
        const double sx = u / len * d[size_t(i)], sy = v / len * d[size_t(i)];
        const double along = vertical ? std::fabs(sy) : std::fabs(sx);
        if (along > g)
            break;
        px += sx;
        py += sy;
        g -= along;
        if (i & 1)
            dc->MoveTo(int(std::trunc(px)), int(std::trunc(py)));
        else
            dc->LineTo(int(std::trunc(px)), int(std::trunc(py)));
    }
    // The last, shortened piece is drawn to the exact end point.
    dc->LineTo(x2, y2);
}

void DrawHatchFamilyDC(KtView* view, HDC dc, const CPoint* points, int count, const KtGeInstance& family,
    const KtPen& pen)
{
    if (!dc || !points || count < 3 || count > kMostSamplePoints)
        return;
    // The polygon as one closed ring, as the fill takes its outline.
    HvIntArray counts;
    KtGePoint2dArray ring;
    // Starting with the last corner closes the ring: A, B, C, D is stored as D, A, B, C, D, hence
    // count + 1 points.
    ring.Add(KtGePoint2d(points[count - 1].x, points[count - 1].y));
    for (int i = 0; i < count; ++i)
        ring.Add(KtGePoint2d(points[i].x, points[i].y));
    counts.Add(count + 1);
    // The copy without scale yields a mapping that only turns and moves the spans back to device
    // space; family itself still carries the line spacing into the walk.
    KtGeInstance unit = family;
    unit.SetScaleFactors(1, 1, 1);
    HatchAffine back;
    HatchAffineFromInstance(unit, back);
    WalkBuiltinHatchSpans(counts, ring, family, 1, [&](double x1, double x2, double y, double, const KtGeMatrix2d&) {
        const KtGePoint2d p = ApplyHatchAffine(KtGePoint2d(x1, y), back);
        const KtGePoint2d q = ApplyHatchAffine(KtGePoint2d(x2, y), back);
        // Converting a NaN or an infinite value to int is undefined, so such spans are dropped.
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(q.x) && std::isfinite(q.y))
            DrawStyledDeviceLine(view, dc, int(std::trunc(p.x)), int(std::trunc(p.y)), int(std::trunc(q.x)),
                int(std::trunc(q.y)), pen);
        return false;
    });
}

int CAD_DrawHatchSample(KtView* view, KtDC* dc, CPoint* points, int count, int pen, int layer, int hatch,
    int colour)
{
    KtDCDrawing* tables = TablesOf(view);
    HDC target = TargetOf(dc);
    if (!tables || !target || !points || count < 3 || count > kMostSamplePoints)
        return 0;
    KtHatchPattern* pattern = nullptr;
    // The table is asked first, so a pattern found there wins over a built-in hatch of the same
    // index.
    if (tables->HatchRow(hatch, pattern) && pattern) {
        std::vector<KtGePoint3d> local(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            view->MapXYZ_DCtoLC(points[i], local[size_t(i)]);
        KtGePoly poly;
        poly.m_flags = KtGePoly::kClosed;
        poly.m_count = std::uint32_t(count);
        // The polygon points into local, which must stay alive and unresized until
        // DrawHatchPattern returns.
        poly.m_points = local.data();
        return dc->DrawHatchPattern(pattern, poly, 1, 0x400);
    }
    if (hatch == 0)
        return 0;
    // The view's own pens (black, white and their wide forms) are no rows of
    // the pen table: their families take the table's first pen, so a list's
    // sample asks the table for nothing it would refuse.
    const std::int32_t tablePen = KtDC::IsSpecialPen(pen) ? 0 : pen;
    std::int32_t colourRow = 0, width = 0, style = 0;
    // Only the colour row is used afterwards; each family brings its own line style.
    tables->GetPenRows(tablePen, layer, nullptr, colourRow, width, style);
    int first = 0, end = 0;
    if (!BuiltinHatchFamilies(hatch, first, end)) {
        // Past the built-in hatches the fill is solid in the pen's colour.
        const COLORREF rgb = SelectViewPen(view, pen, layer, target, COLORREF(colour));
        std::vector<PfPoint> device;
        for (int i = 0; i < count; ++i)
            device.push_back(PfPoint{points[i].x, points[i].y});
        target->Polygon(device.data(), count, rgb, true);
        return 1;
    }
    // Spacing in pixels: 4 for list samples, else the drawing's spacing times the hatch scale
    // times the horizontal device scale, for example 2 * 1.5 * 3 = 9.
    double S = 4;
    if (!(view->Flags() & kViewHatchSampleSpacing)) {
        double kx = 0, ky = 0;
        HatchDeviceScale(view, kx, ky);
        S = tables->HatchSpacing() * dc->GetHatchScale() * kx;
    }
    // Lines a pixel apart or less show as the solid fill they look like.
    if (!std::isfinite(S) || !(S > 1))
        S = 1;
    // Declared outside the loop so that all families share one cache of selected pens.
    KtViewPenCache cache;
    const double angle = double(dc->GetHatchRotation());
    for (int i = first; i < end; ++i) {
        const KtBuiltinHatchFamily& f = kBuiltinHatchFamilies[size_t(i)];
        // Device y runs downwards: the angles turn the other way.
        const KtGeAngle r = KtGeAngle::Normal(-(angle + double(f.angle)));
        KtGeInstance family;
        family.SetRotation(r);
        // The offset runs at right angles to the lines. With no rotation, S = 4 and offset 0.5,
        // the family moves 2 pixels down.
        family.SetPosition(-r.Sine() * S * f.offset, r.Cosine() * S * f.offset, 0);
        family.SetScaleFactors(S * f.spacing, 1, 1);
        const std::int32_t merged = tables->MergePen(colourRow, 0, f.lineStyle);
        // When no pen with the family's line style can be had, the table pen stands in.
        const std::int32_t familyPen = merged >= 0 ? merged : tablePen;
        KtPen record;
        // A family whose pen cannot be read is skipped; the others are still drawn and the result
        // stays 1.
        if (!tables->GetPen(familyPen, layer, nullptr, record))
            continue;
        if (colour != kNoColour)
            record.rgb = COLORREF(colour);
        SelectViewPen(view, familyPen, layer, target, COLORREF(colour), &cache);
        DrawHatchFamilyDC(view, target, points, count, family, record);
    }
    return 1;
}

void KtTblDrawHatchLines(PfDrawTarget& target, int row, const tagRECT& cell, bool selected)
{
    // A cell from 0,0 to 20,16 leaves 1,1 to 18,14. A cell 3 pixels wide or high, or less, leaves
    // nothing and is not drawn.
    const tagRECT inner{cell.left + 1, cell.top + 1, cell.right - 2, cell.bottom - 2};
    if (inner.right <= inner.left || inner.bottom <= inner.top)
        return;
    const double w = double(inner.right) - inner.left, h = double(inner.bottom) - inner.top;
    KtTblComboSample sample(target, inner, KtGeBox2d(0, 0, w, h));
    KtView* view = sample.View();
    if (!view || !sample.DC())
        return;
    view->SetFlags(view->Flags() | kViewHatchSampleSpacing);
    CPoint corners[4] = {{inner.left, inner.top}, {inner.right, inner.top}, {inner.right, inner.bottom},
        {inner.left, inner.bottom}};
    const int colour = int(KtGetSysColor(selected ? kSysColorHighlightText : kSysColorMenuText));
    // The black view pen makes the families take pen 0 of the table, while colour replaces that
    // pen's own colour.
    CAD_DrawHatchSample(view, sample.DC(), corners, 4, KtDC::kPenBlack, 0, row, colour);
}

