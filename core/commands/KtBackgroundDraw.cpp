/*
 * Paints what lies behind a drawing's entities: workspace, sheet, margins and shadow, then grid,
 * print tiling, triad and guides, with later parts over earlier ones. KtPaintBackground runs that
 * sequence, and DrawGrid chooses a grid painter and hands it a KtGridFrame, whose toWorld carries
 * grid coordinates into the world and whose target receives the pixels. Problems met while
 * painting go into the shared g_notices list, which KtBackgroundShowNotices empties afterwards.
 * Painting can also write to the drawing: zero spacings are reset, a sizing method with too many
 * pages is dropped, and the UCS is moved to the grid.
 */
#include "core/commands/KtBackgroundDraw.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtAppResources.h"
#include "core/commands/CAD_Snap.h"
#include "core/document/KtDwg.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "geometry/primitives/KtGe.h"
#include "platform/PfDrawTarget.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kSpacingTol = 1e-6;

// Grid kinds, styles and minor styles.
constexpr int kGridRect = 0;
constexpr int kGridPolar = 1;
constexpr int kGridIsoTop = 2;
constexpr int kGridIsoRight = 4;
constexpr int kStyleLines = 0;
constexpr int kStyleDots = 2;
constexpr int kMinorSubdivide = 1;
constexpr int kMinorOffset = 2;
constexpr int kMinorDoubleOffset = 3;

// A notice a paint keeps for after it: the message and its number.
struct Notice {
    unsigned id;
    unsigned long count;
};
// Shared by all views and without a lock of its own. Keep fills it with at most one entry per
// message number, and KtBackgroundShowNotices empties it.
std::vector<Notice> g_notices;

void Keep(unsigned id, unsigned long count = 0)
{
    // The first notice of a number stays, with its count; a later one with another count is
    // dropped.
    for (const Notice& n : g_notices)
        if (n.id == id)
            return; // once per paint (and until shown)
    g_notices.push_back({id, count});
}

bool Finite(double v) { return std::isfinite(v); }

KtDwg* DrawingOf(KtView* view) { return KtSnapDrawing(view); }

uint32_t PaletteColour(KtDC* dc, int index, uint32_t otherwise)
{
    KtDCDrawing* tables = dc ? dc->GetDwg() : nullptr;
    return tables ? uint32_t(tables->ColorRGB(index, 0)) : otherwise;
}

// World (frame) point to device pixel.
bool Device(const KtGridFrame& f, double x, double y, CPoint& out)
{
    const AcGePoint3d p = f.toWorld * AcGePoint3d(x, y, 0);
    return Finite(p.x) && Finite(p.y) && f.view->MapXYZ_WCtoDC(p, out, 0);
}

void Line(KtGridFrame& f, double x0, double y0, double x1, double y1, uint32_t colour)
{
    // Both ends are mapped before the pen is touched: if either has no pixel, the whole line is
    // left out.
    CPoint a, b;
    if (!Device(f, x0, y0, a) || !Device(f, x1, y1, b))
        return;
    f.target->SetPen(PfDrawTarget::kSolid, 1, colour);
    f.target->MoveTo(a.x, a.y);
    f.target->LineTo(b.x, b.y);
}

// A circle about the frame's origin as a polygon fine enough to look round
// at its size in pixels.
void Circle(KtGridFrame& f, double radius, uint32_t colour)
{
    const double pixels = radius / f.view->onePixel();
    // One side per pixel of radius, within limits: a radius of 100 pixels gets 100 sides of about
    // 6.3 pixels, while one of 4 pixels still gets 16 sides.
    const int n = std::clamp(int(pixels), 16, 720);
    f.target->SetPen(PfDrawTarget::kSolid, 1, colour);
    CPoint first, p;
    if (!Device(f, radius, 0, first))
        return;
    f.target->MoveTo(first.x, first.y);
    for (int i = 1; i <= n; ++i) {
        const double a = kTwoPi * i / n;
        // A corner that cannot be mapped is skipped, and the next side then joins its neighbours
        // directly.
        if (Device(f, radius * std::cos(a), radius * std::sin(a), p))
            f.target->LineTo(p.x, p.y);
    }
}

// The minor positions after a major one at v, by minor style.
std::vector<double> MinorSteps(int style, double v, double step, int count, double offset)
{
    // With v 10, step 2 and count 4, subdividing gives 12, 14, 16 and 18. The offset styles ignore
    // step and count, and an unknown style gives no positions.
    std::vector<double> out;
    if (style == kMinorSubdivide)
        for (int k = 1; k <= count; ++k)
            out.push_back(v + k * step);
    else if (style == kMinorOffset)
        out.push_back(v + offset);
    else if (style == kMinorDoubleOffset) {
        out.push_back(v - offset);
        out.push_back(v + offset);
    }
    return out;
}

// The subdivisions v + k * step, k = 1 ... count, that lie in [lo, hi]:
// a major spacing of many screens holds more of them than the view has
// pixels, and only the visible ones are worth a mark.
std::vector<double> MinorStepsIn(int style, double v, double step, int count, double offset, double lo, double hi)
{
    // The other styles give two positions at most, so they are not filtered by the range.
    if (style != kMinorSubdivide)
        return MinorSteps(style, v, step, count, offset);
    std::vector<double> out;
    // The range is turned into step numbers so that hidden steps are never generated. With v 0,
    // step 0.5, count 19 and range 3.2 to 5.1, k runs from 7 to 10 and gives 3.5 to 5. The 1e-9
    // keeps a step that falls exactly on an edge; step must be above zero.
    const double first = std::max(1.0, std::ceil((lo - v) / step - 1e-9));
    const double last = std::min(double(count), std::floor((hi - v) / step + 1e-9));
    for (double k = first; k <= last; ++k)
        out.push_back(v + k * step);
    return out;
}

// The rectangle of the device pixels a world box covers, y downwards.
bool DeviceRect(KtView* view, const KtGeBox2d& box, int& left, int& top, int& right, int& bottom)
{
    CPoint lo, hi;
    if (!view->MapXYZ_WCtoDC(AcGePoint3d(box.Min().x, box.Min().y, 0), lo, 0)
        || !view->MapXYZ_WCtoDC(AcGePoint3d(box.Max().x, box.Max().y, 0), hi, 0))
        return false;
    // The world's lower corner can have the larger device y, so the edges are sorted rather than
    // taken from lo and hi directly.
    left = std::min(lo.x, hi.x);
    right = std::max(lo.x, hi.x);
    top = std::min(lo.y, hi.y);
    bottom = std::max(lo.y, hi.y);
    return true;
}

// The device pixels a world box covers, its four corners mapped (a view
// that turns the plane shows the box as no rectangle).
bool DevicePixels(KtView* view, const KtGeBox2d& box, int& left, int& top, int& right, int& bottom)
{
    const KtGePoint2d lo = box.Min(), hi = box.Max();
    const double xs[2] = {lo.x, hi.x}, ys[2] = {lo.y, hi.y};
    bool first = true;
    for (double x : xs)
        for (double y : ys) {
            CPoint d;
            if (!view->MapXYZ_WCtoDC(AcGePoint3d(x, y, 0), d, 0))
                return false;
            // The first corner sets all four edges, so the caller's values need no meaning
            // beforehand.
            left = first ? d.x : std::min(left, int(d.x));
            right = first ? d.x : std::max(right, int(d.x));
            top = first ? d.y : std::min(top, int(d.y));
            bottom = first ? d.y : std::max(bottom, int(d.y));
            first = false;
        }
    return true;
}

void Outline(PfDrawTarget* target, KtView* view, const KtGeBox2d& box, uint32_t colour, int style)
{
    int l, t, r, b;
    if (!DeviceRect(view, box, l, t, r, b))
        return;
    target->SetPen(style, 1, colour);
    target->MoveTo(l, b);
    target->LineTo(r, b);
    target->LineTo(r, t);
    target->LineTo(l, t);
    target->LineTo(l, b);
}

KtGeBox2d SheetBox(const KtDwg& dwg)
{
    const KtGeBox3d sheet = dwg.DrawingSheet();
    KtGeBox2d box(sheet.Min().x, sheet.Min().y, sheet.Max().x, sheet.Max().y);
    box.Normalize(0);
    return box;
}

// The print page layout of the drawing: per side the margin beyond the
// printer's border (first) and the border (second), the printer's page in
// inches, the sheet as the area and the pages it takes across and down.
// Without printer values (no printing layer) one page the size of the sheet
// at the drawing's scale, without margins. False when there is no page.
struct PageLayout {
    double margin[4][2] = {}; // left, bottom, right, top: first and second amounts
    double width = 0, height = 0;
    KtGeBox2d area;
    unsigned long across = 1, down = 1;
};

unsigned long PagesFor(double length, double tile)
{
    // Written as a negated test so that a tile that is no number also ends here, with one page.
    if (!(tile > 0) || !Finite(length / tile))
        return 1;
    // The 1e-6 keeps rounding noise from adding a page: 2.0000001 tiles count as 2 pages. The
    // result is then held between 1 and the largest 32-bit number, so that the conversion cannot
    // overflow.
    const double pages = std::ceil(length / tile - 1e-6);
    return pages < 1 ? 1 : pages > 4294967295.0 ? 4294967295ul : (unsigned long)pages;
}

bool UpdatePageLayout(const KtDwg& dwg, PageLayout& page)
{
    const KtGeBox2d sheet = SheetBox(dwg);
    const double scale = dwg.DrawingScale();
    page.area = sheet;
    // The drawing scale takes drawing units to inches, the unit in which the page and its margins
    // are compared with the sheet below.
    const double sheetW = (sheet.Max().x - sheet.Min().x) * scale;
    const double sheetH = (sheet.Max().y - sheet.Min().y) * scale;
    if (!Finite(sheetW) || !Finite(sheetH) || !(sheetW > 0) || !(sheetH > 0))
        return false;
    const KtDwgPrintValues& pv = dwg.PrintValues();
    if (pv.pixelsPerInch[0] <= 0 || pv.pixelsPerInch[1] <= 0) {
        page.width = sheetW;
        page.height = sheetH;
        return true;
    }
    for (int side = 0; side < 4; ++side) {
        page.margin[side][0] = pv.extraMargins[side];
        page.margin[side][1] = pv.unprintable[side];
    }
    // Printer pixels become inches: 2550 pixels at 300 an inch are 8.5 inches.
    page.width = double(pv.pageSize[0]) / pv.pixelsPerInch[0];
    page.height = double(pv.pageSize[1]) / pv.pixelsPerInch[1];
    // A tile is the page less the borders on both sides: 8.5 inches with borders of 0.25 leave 8.
    // The extra margins enlarge the sheet instead, so 20 inches with 0.5 on both sides need 21 /
    // 8, rounded up to 3 pages.
    const double tileW = page.width - page.margin[0][1] - page.margin[2][1];
    const double tileH = page.height - page.margin[1][1] - page.margin[3][1];
    page.across = PagesFor(sheetW + page.margin[0][0] + page.margin[2][0], tileW);
    page.down = PagesFor(sheetH + page.margin[1][0] + page.margin[3][0], tileH);
    return Finite(page.width) && Finite(page.height) && page.width > 0 && page.height > 0;
}

void DrawTiling(KtView* view, KtDC* dc, KtDwg& dwg, const PageLayout& page, const KtGeBox2d& clip, PfDrawTarget* t)
{
    const double scale = dwg.DrawingScale();
    // Tested before anything else because the tile sizes and the starting corner are divided by
    // the scale.
    if (std::fabs(scale) <= 1e-12) {
        Keep(kIdsCantPaintOutputTilingScaleIsZero);
        return;
    }
    int method = dwg.Variables().PrintSizingMethod;
    // Too many pages change the drawing's sizing method to 0 and post a fit command. This paint
    // then draws no tiling at all, and since the method is no longer 1 the next one does not come
    // through here.
    if (method == 1 && page.across * page.down > (unsigned long)std::max(0, KtIni::GetIndex(kTooManyPages))) {
        Keep(kIdsTooManyPagesChangingPrintSizingMethod, page.across * page.down);
        dwg.Variables().PrintSizingMethod = 0;
        if (KtApp* app = KtGetApp())
            app->PostCommand(kViewCmdFit, kCmdCodeProgram, kPostToMainFrame);
        return;
    }
    const int gridColour = KtIni::GetIndex(kGridColor);
    const uint32_t colour = gridColour >= 0 ? PaletteColour(dc, gridColour, 0)
                                            : KtColorAverage(dc->BackgroundColor(), kBackgroundAppWorkspace, 0.6);
    Outline(t, view, page.area, colour, PfDrawTarget::kDot);
    // Methods 0 and 2 have no page tiles to show; the dotted outline of the area is all they get.
    if (method == 0 || method == 2)
        return;
    // Inches divided by the scale are drawing units, in which the tiles are laid over the sheet.
    const double w = (page.width - page.margin[0][1] - page.margin[2][1]) / scale;
    const double h = (page.height - page.margin[1][1] - page.margin[3][1]) / scale;
    if (!(w > 0) || !(h > 0) || !Finite(w) || !Finite(h)) {
        Keep(kIdsPrinterPageTooSmallChangeMarginsOr);
        return;
    }
    // A tile that would start within half a pixel of the area's far edge is not begun, so a sum
    // that falls just short of the edge adds no sliver row or column.
    const double half = view->onePixel() / 2;
    const double x0 = page.area.Min().x - page.margin[0][0] / scale;
    const double y0 = page.area.Min().y - page.margin[1][0] / scale;
    // A tile narrower than a pixel draws nothing new: the area's own
    // outline stands for it.
    if (w < view->onePixel() || h < view->onePixel())
        return;
    for (double y = y0; y + half < page.area.Max().y; y += h)
        for (double x = x0; x + half < page.area.Max().x; x += w) {
            // The tile is cut to the visible box first, so a tile outside the view costs no
            // drawing.
            KtGeBox2d tile;
            if (tile.IntersectBox(KtGeBox2d(x, y, x + w, y + h), clip))
                Outline(t, view, tile, colour, PfDrawTarget::kDot);
        }
}

} // namespace

// ---- Notices ------------------------------------------------------------------------

bool KtBackgroundHasNotices() { return !g_notices.empty(); }

void KtBackgroundShowNotices()
{
    std::vector<Notice> notices;
    // The list is emptied before the first message shows: a repaint brought on by a message box
    // can then keep new notices without disturbing this loop.
    notices.swap(g_notices);
    for (const Notice& n : notices) {
        if (n.id == kIdsPrinterPageTooSmallChangeMarginsOr)
            CAD_MsgDispatch(kMsgWarning, int(n.id));
        else if (n.id == kIdsTooManyPagesChangingPrintSizingMethod)
            CAD_MsgDispatch(kMsgErrorBox, int(n.id), n.count);
        else
            CAD_MsgDispatch(kMsgErrorBox, int(n.id));
    }
}

// ---- Filling --------------------------------------------------------------------------

void FillWorldRect(PfDrawTarget* target, KtView* view, const KtGeBox2d& rect, const KtGeBox2d& clip, uint32_t colour,
    int insetLeft, int insetTop, int insetRight, int insetBottom)
{
    // Cutting to clip in world units comes before the mapping, so the device numbers stay near the
    // view even for a very large rectangle.
    KtGeBox2d part;
    if (!target || !view || !part.IntersectBox(rect, clip))
        return;
    int l, t, r, b;
    if (!DeviceRect(view, part, l, t, r, b))
        return;
    l += insetLeft;
    t += insetTop;
    r += insetRight;
    b += insetBottom;
    // The insets can use up a thin strip entirely. Equal edges are still drawn, since both edge
    // pixels belong to the rectangle: l 10 and r 10 fill one column.
    if (r < l || b < t)
        return;
    target->FillRect(PfRect{l, t, r - l + 1, b - t + 1}, colour);
}

// ---- Background -----------------------------------------------------------------------

void KtInstallBackgroundPainter()
{
    KtDC::SetBackgroundPainter([](KtDC& dc) { KtPaintBackground(dc); });
}

void KtPaintBackground(KtDC& dc)
{
    KtView* view = dc.GetView();
    const uint32_t sheetColour = KtGetDCApp().SheetColor();
    // Set before any part is painted, because the grid, tiling and guides mix their own colours
    // from the context's background colour.
    dc.SetBackgroundColor(sheetColour);
    KtDwg* dwg = DrawingOf(view);
    PfDrawTarget* t = dc.GetDC(0);
    if (!t)
        return;
    // Gives the target back on all the returns below. DrawGrid takes and releases the same
    // context's target inside this span, so the two pairs nest.
    struct Release {
        KtDC& dc;
        ~Release() { dc.ReleaseDC(); }
    } release{dc};
    if (!view || !dwg) {
        t->FillRect(PfRect{0, 0, t->Width(), t->Height()}, sheetColour);
        return;
    }
    // A 3D view in a window gets no background from here and its target is left untouched; without
    // a window the painting goes on.
    if (view->Is3D() && dc.GetViewWindow())
        return;
    const double w = view->onePixel();
    KtGeBox2d clip = view->GetBox2WC();
    clip.Normalize(0);
    // Two pixels of margin put the edges of cut rectangles and tiles just outside the view, where
    // the cut does not show as a line.
    clip.Inflate(2 * w, 2 * w);
    const KtGeBox2d sheet = SheetBox(*dwg);
    const bool showSheet = KtIni::GetBool(kDisplaySheet);
    const bool showTiling = KtIni::GetBool(kDisplayTiling);
    PageLayout page;
    // A failed layout ends the paint after the notice, so neither sheet nor grid is drawn. With
    // both sheet and tiling switched off the layout is not computed and cannot stop the grid.
    if ((showSheet || showTiling) && !UpdatePageLayout(*dwg, page)) {
        Keep(kIdsPrinterPageTooSmallChangeMarginsOr);
        return;
    }
    const double marginWeight = KtIni::GetIndex(kGridColorMinor) >= 0 ? 0.5 : 0.8;
    const uint32_t marginColour = KtColorAverage(sheetColour, kBackgroundAppWorkspace, marginWeight);
    // On paper and in a metafile the sheet's own colour is not filled in; margins, shadow and
    // outline are still drawn.
    const bool toPaper = dc.IsPrinting() || dc.IsMetafile();
    if (showSheet) {
        // Around the sheet: left, below, right and above it.
        const uint32_t around = KtColorAverage(kBackgroundAppWorkspace, sheetColour, 0.9);
        // The left and right pieces take the full height of the view, and the lower and upper ones
        // just the width of the sheet between them, so the four meet at the corners without a gap.
        const KtGePoint2d lo = clip.Min(), hi = clip.Max();
        const double L = sheet.Min().x, B = sheet.Min().y, R = sheet.Max().x, T = sheet.Max().y;
        FillWorldRect(t, view, KtGeBox2d(lo.x, lo.y, L, hi.y), clip, around);
        FillWorldRect(t, view, KtGeBox2d(L, lo.y, R, B), clip, around);
        FillWorldRect(t, view, KtGeBox2d(R, lo.y, hi.x, hi.y), clip, around);
        FillWorldRect(t, view, KtGeBox2d(L, T, R, hi.y), clip, around);
        // The margin strips; a strip along the left edge starts a pixel to
        // the right, one along the top a pixel lower.
        const double scale = dwg->DrawingScale();
        // Both amounts are in inches and become drawing units through the scale. A scale of zero
        // gives no finite width; it then counts as 0, and the tests below skip the strip.
        auto width = [&](int side) {
            const double v = (page.margin[side][0] + page.margin[side][1]) / scale;
            return Finite(v) ? v : 0.0;
        };
        const double wl = width(0), wb = width(1), wr = width(2), wt = width(3);
        if (wl > 0)
            FillWorldRect(t, view, KtGeBox2d(L, B, L + wl, T), clip, marginColour, 1, 1, 0, 0);
        if (wt > 0)
            FillWorldRect(t, view, KtGeBox2d(L, T - wt, R, T), clip, marginColour, 1, 1, 0, 0);
        if (wr > 0)
            FillWorldRect(t, view, KtGeBox2d(R - wr, B, R, T), clip, marginColour, 0, 1, 0, 0);
        if (wb > 0)
            FillWorldRect(t, view, KtGeBox2d(L, B, R, B + wb), clip, marginColour, 1, 0, 0, 0);
        if (!toPaper)
            FillWorldRect(t, view, KtGeBox2d(L + wl, B + wb, R - wr, T - wt), clip, sheetColour);
        // The shadow, half a scroll bar wide, below and right of the sheet.
        double sx = 1, sy = 1;
        view->GetScaleWD(sx, sy);
        // s is in pixels and is divided by pixels per unit to give drawing units: 8 pixels at 4
        // pixels a unit make a shadow 2 units wide. The shadow so keeps its size on the screen at
        // any zoom.
        const double s = kBackgroundScrollBarWidth / 2;
        // The view's scale is pixels a drawing unit.
        const double dx = sx != 0 ? s / std::fabs(sx) : 0, dy = sy != 0 ? s / std::fabs(sy) : 0;
        FillWorldRect(t, view, KtGeBox2d(L + dx, B - dy, R + dx, B), clip, kBackgroundWindowFrame);
        FillWorldRect(t, view, KtGeBox2d(R, B - dy, R + dx, T - dy), clip, kBackgroundWindowFrame);
        // Drawn after the strips and the shadow, whose edge pixels would otherwise cover the
        // outline.
        Outline(t, view, sheet, kBackgroundWindowFrame, PfDrawTarget::kSolid);
    } else if (!toPaper) {
        t->FillRect(PfRect{0, 0, t->Width() + 1, t->Height() + 1}, sheetColour);
    }
    if (KtIni::GetBool(kDisplayGrid)) {
        // A refused grid ends the paint here, without tiling, triad or guides.
        if (DrawGrid(view, &dc, nullptr) != KT_STATUS_OK)
            return;
        // Grid lines run up to the sheet's edge and can paint over its outline, so it is drawn
        // once more.
        if (showSheet)
            Outline(t, view, sheet, kBackgroundWindowFrame, PfDrawTarget::kSolid);
    }
    if (showTiling)
        DrawTiling(view, &dc, *dwg, page, clip, t);
    if (KtIni::GetBool(kDisplayTriad))
        DrawTriad(view, &dc, dwg);
    if (dwg->Guides() && KtIni::GetBool(kDisplayGuideLines))
        DrawGuides(view, &dc);
}

void DrawGridAndGuides(KtView* view, KtDC* dc, const KtGeBox2d& box)
{
    if (!view || !dc)
        return;
    // The grid's status is not looked at here: a refused grid does not keep the guides from being
    // drawn. The caller's box is used as it stands, without being cut to the sheet.
    if (KtIni::GetBool(kDisplayGrid))
        DrawGrid(view, dc, &box);
    KtDwg* dwg = DrawingOf(view);
    if (dwg && dwg->Guides() && KtIni::GetBool(kDisplayGuideLines))
        DrawGuides(view, dc);
    dc->Reset();
}

// ---- Grid -------------------------------------------------------------------------------

KtStatus DrawGrid(KtView* view, KtDC* dc, const KtGeBox2d* box)
{
    KtDwg* dwg = DrawingOf(view);
    if (!view || !dc || !dwg)
        return KT_STATUS_OK;
    KtVar& var = dwg->Variables();
    const KtGePoint2d m = var.GridDots, M = var.GridLines;
    // All four spacings are tested by size and reset together, since later code divides by them.
    // The drawing is changed, so the refusal lasts for this paint and the next one finds spacings
    // of 1. Negative spacings pass this test and are turned away by the grid painters.
    if (std::fabs(m.x) < kSpacingTol || std::fabs(m.y) < kSpacingTol || std::fabs(M.x) < kSpacingTol
        || std::fabs(M.y) < kSpacingTol) {
        var.GridDots = KtGePoint2d(1, 1);
        var.GridLines = KtGePoint2d(1, 1);
        Keep(kIdsInvalidZeroGridDotOrHighlightSpacing);
        return KtStatusMake(kIdsInvalidZeroGridDotOrHighlightSpacing, kMsgErrorBox);
    }
    // Spacings that are no numbers draw no grid (their lines would never end).
    if (!Finite(m.x) || !Finite(m.y) || !Finite(M.x) || !Finite(M.y))
        return KT_STATUS_OK;
    // Nor does a grid whose origin or angle is no number: it has no frame.
    if (!Finite(var.GridOrigin.x) || !Finite(var.GridOrigin.y) || !Finite(double(var.GridAngle)))
        return KT_STATUS_OK;
    KtGridFrame f;
    f.view = view;
    f.dc = dc;
    f.drawing = dwg;
    if (box) {
        f.box = *box;
    } else {
        f.box = view->GetBox2WC();
        // With the sheet shown the grid is kept to it; a view that shows none of the sheet draws
        // no grid and still reports success.
        if (KtIni::GetBool(kDisplaySheet)) {
            KtGeBox2d onSheet;
            if (!onSheet.IntersectBox(f.box, SheetBox(*dwg)))
                return KT_STATUS_OK;
            f.box = onSheet;
        }
    }
    f.box.Normalize(kSpacingTol);
    if (f.box.IsTooBig() || !Finite(f.box.Min().x) || !Finite(f.box.Max().x) || !Finite(f.box.Min().y)
        || !Finite(f.box.Max().y))
        return KT_STATUS_OK;
    // Lines are cut by the target's clip rectangle, set below in pixels, while DrawGridMark tests
    // its marks against this box in world units.
    f.clip = f.box;
    f.target = dc->GetDC(0);
    if (!f.target)
        return KT_STATUS_OK;
    struct Release {
        KtDC* dc;
        ~Release() { dc->ReleaseDC(); }
    } release{dc};
    // Lines run over the whole rounded-out range: the target keeps them to
    // the grid box, off the workspace and the sheet's shadow.
    const PfRect clipBefore = f.target->ClipBox();
    struct Unclip {
        PfDrawTarget* target;
        PfRect before;
        bool set = false;
        // Called by hand before the triad is drawn and again by the destructor on any other way
        // out; set makes the second call do nothing.
        void Restore()
        {
            if (set)
                target->SetClipRect(before);
            set = false;
        }
        ~Unclip() { Restore(); }
    } unclip{f.target, clipBefore};
    {
        int l = 0, t = 0, r = 0, b = 0;
        if (!DevicePixels(view, f.box, l, t, r, b))
            return KT_STATUS_OK;
        // The new clip is the overlap with the one already in force, so it can never widen it. The
        // 1 added to r and b turns the last covered pixel into an exclusive end.
        const int left = std::max(l, clipBefore.x), top = std::max(t, clipBefore.y);
        const int right = std::min(r + 1, clipBefore.Right()), bottom = std::min(b + 1, clipBefore.Bottom());
        if (right <= left || bottom <= top)
            return KT_STATUS_OK;
        f.target->SetClipRect(PfRect{left, top, right - left, bottom - top});
        unclip.set = true;
    }

    const uint32_t background = dc->BackgroundColor();
    const int majorIndex = KtIni::GetIndex(kGridColor);
    const int minorIndex = KtIni::GetIndex(kGridColorMinor);
    const uint32_t major = majorIndex >= 0 ? PaletteColour(dc, majorIndex, 0)
                                           : KtColorAverage(background, kBackgroundAppWorkspace, 0.6);
    const uint32_t minor = minorIndex >= 0 ? PaletteColour(dc, minorIndex, 0)
                                           : f.target->GetNearestColor(
                                                 KtColorAverage(background, kBackgroundAppWorkspace, 0.8));
    // The UCS follows the grid (in a 2D program); a paint changes the
    // history only when it must, so that painting leaves the user's steps
    // back and forth as they were.
    if (dwg->UCS() != dwg->UCSOfGrid())
        dwg->SetUCStoGrid();
    // Read after the UCS has been moved to the grid; taken earlier, the painters would draw the
    // grid in its former place.
    f.toWorld = dwg->UCS();
    switch (var.GridType) {
    case kGridRect:
        DrawRectGrid(f, major, minor, 0);
        break;
    case kGridPolar:
        DrawPolarGrid(f, major, minor);
        break;
    case 2:
    case 3:
    case 4:
        DrawIsoGrid(f, major, minor);
        break;
    default:
        break;
    }
    // The triad's arrows have a fixed length in pixels and may reach out of the grid box, so the
    // clip goes first.
    unclip.Restore();
    // KtPaintBackground draws a triad at the world origin. This second one marks the grid's own
    // origin and is left out when origin and angle are zero, where both would coincide. Isometric
    // grids draw their arrows in DrawIsoGrid.
    const bool planeGrid = var.GridType == kGridRect || var.GridType == kGridPolar;
    if (KtIni::GetBool(kDisplayTriad) && planeGrid
        && !(var.GridOrigin.x == 0 && var.GridOrigin.y == 0 && std::fabs(double(var.GridAngle)) < kSpacingTol)) {
        dc->push(f.toWorld);
        DrawTriad(view, dc, dwg);
        dc->pop();
    }
    return KT_STATUS_OK;
}

void DrawRectGrid(KtGridFrame& f, uint32_t major, uint32_t minor, int markType)
{
    // Works wholly in grid coordinates and leaves the turning and skewing to f.toWorld, which is
    // how DrawIsoGrid can reuse it. Minor rows and columns go down before the major lines that
    // cross them, so the major colour stays on top at the crossings.
    const KtVar& var = f.drawing->Variables();
    const KtGePoint2d M = var.GridLines, m = var.GridDots, o = var.GridOffset;
    const double w = f.view->onePixel();
    const int styleMajor = KtIni::GetIndex(kGridStyleMajor);
    const int styleMinor = KtIni::GetIndex(kGridStyleMinor);
    if (!(w > 0) || !Finite(w) || M.x <= 0 || M.y <= 0 || m.x <= 0 || m.y <= 0)
        return;

    // The visible range in the grid's frame, rounded out to major lines.
    double xmin, xmax, ymin, ymax;
    double seen[4] = {}; // before rounding: x from, to, y from, to
    {
        const KtGeMatrix3d toFrame(f.toWorld.inverse());
        const AcGePoint3d corners[4] = {{f.box.Min().x, f.box.Min().y, 0}, {f.box.Max().x, f.box.Min().y, 0},
            {f.box.Max().x, f.box.Max().y, 0}, {f.box.Min().x, f.box.Max().y, 0}};
        // A turned grid sees the view's box at an angle, so the range is the smallest upright
        // rectangle in grid coordinates that holds all four corners.
        xmin = ymin = HUGE_VAL;
        xmax = ymax = -HUGE_VAL;
        for (const AcGePoint3d& c : corners) {
            const AcGePoint3d p = f.view->Is3D() ? c : toFrame * c;
            xmin = std::min(xmin, p.x);
            xmax = std::max(xmax, p.x);
            ymin = std::min(ymin, p.y);
            ymax = std::max(ymax, p.y);
        }
        if (!Finite(xmin) || !Finite(xmax) || !Finite(ymin) || !Finite(ymax))
            return;
        // The lines run over the rounded range, but minor positions are chosen by this one, which
        // saves generating those between the view's edge and the next major line.
        seen[0] = xmin;
        seen[1] = xmax;
        seen[2] = ymin;
        seen[3] = ymax;
        KtGe::RoundOut(xmin, xmax, M.x);
        KtGe::RoundOut(ymin, ymax, M.y);
    }
    // Pixel spacings: nothing of a direction whose majors are 3 pixels apart
    // or closer, which also bounds the lines by the view's pixels.
    const double gx = std::trunc(M.x / w), gy = std::trunc(M.y / w);
    // Counts major lines, not gaps: a range from -10 to 30 with spacing 10 has 5 columns and 4
    // gaps. The loops that fill gaps therefore stop one earlier.
    const double columns = std::trunc((xmax - xmin + 1e-6) / M.x) + 1;
    const double rows = std::trunc((ymax - ymin + 1e-6) / M.y) + 1;
    // Minor steps in a major one, 4 for spacings of 10 and 2.5. The cap at 1e6 comes before the
    // conversion to int, which a huge ratio would overflow.
    const int nx = int(std::min(std::trunc((M.x + 1e-6) / m.x), 1e6));
    const int ny = int(std::min(std::trunc((M.y + 1e-6) / m.y), 1e6));
    const bool lines = styleMajor == kStyleLines;
    // With lines, the last subdivision falls on the next major line: of 4 steps only 3 are drawn,
    // so that minor colour does not land on a major line.
    const int minorX = styleMinor == 0 || styleMajor == 0 ? nx - 1 : nx;
    const int minorY = styleMinor == 0 || styleMajor == 0 ? ny - 1 : ny;
    const int marksY = int(std::min(std::trunc(M.y / m.y), 1e6)) - (styleMajor == 0 ? 1 : 0);

    // Minor rows.
    if (gy > 3 && ny < gy && styleMinor == kStyleLines)
        for (double r = 0; r + 1 < rows; ++r) {
            const double y = ymin + r * M.y;
            for (double v : MinorStepsIn(var.GridMinorStyleY, y, m.y, minorY, o.y, seen[2], seen[3]))
                Line(f, xmin, v, xmax, v, minor);
        }
    // Columns: minor ones, then the major one.
    if (gx > 3)
        for (double c = 0; c < columns; ++c) {
            const double x = xmin + c * M.x;
            if (c + 1 < columns && nx < gx)
                for (double u : MinorStepsIn(var.GridMinorStyleX, x, m.x, minorX, o.x, seen[0], seen[1])) {
                    if (styleMinor == kStyleLines) {
                        Line(f, u, ymin, u, ymax, minor);
                        continue;
                    }
                    // Marks need room in both directions, since they stand at crossings of minor
                    // columns and rows; lines need room across their own direction alone.
                    if (!(gy > 3 && ny < gy))
                        continue;
                    for (double r = 0; r < rows; ++r)
                        for (double v :
                            MinorStepsIn(var.GridMinorStyleY, ymin + r * M.y, m.y, marksY, o.y, seen[2], seen[3]))
                            DrawGridMark(f, styleMinor, u, v, false, minor, markType);
                }
            if (lines) {
                Line(f, x, ymin, x, ymax, major);
            } else if (gy > 3) {
                for (double r = 0; r < rows; ++r) {
                    const double y = ymin + r * M.y;
                    // Rounding in the row count can give one row too many; a mark above the range
                    // is stopped here.
                    if (y > ymax + 1e-12)
                        break;
                    DrawGridMark(f, styleMajor, x, y, true, major, markType);
                }
            }
        }
    // Major rows.
    if (gy >= 4 && lines)
        for (double r = 0; r < rows; ++r) {
            const double y = ymin + r * M.y;
            if (!(y < ymax + 1e-12))
                break;
            Line(f, xmin, y, xmax, y, major);
        }
}

void DrawGridMark(KtGridFrame& f, int style, double x, double y, bool major, uint32_t colour, int markType)
{
    // The test is on the mark's centre: a cross centred just inside the box is drawn, one centred
    // just outside is not.
    const AcGePoint3d world = f.toWorld * AcGePoint3d(x, y, 0);
    if (!f.clip.IsInside(AcGePoint2d(world.x, world.y)))
        return;
    CPoint p;
    if (!f.view->MapXYZ_WCtoDC(world, p, 0))
        return;
    if (style == kStyleDots) {
        f.target->SetPixel(p.x, p.y, colour);
        return;
    }
    const int g = KtIni::GetIndex(kGridSize);
    if (g < 0 || g > 2)
        return;
    // At size 0 a minor mark is a single pixel, too small to see on a fine printer, so from 300
    // dots an inch it becomes a small cross. Otherwise major arms are one longer than minor ones:
    // size 1 gives 2 and 1.
    if (!major && g == 0) {
        if (f.target->LogPixelsX() < 300)
            f.target->SetPixel(p.x, p.y, colour);
        else
            DrawGridCross(f.target, p.x, p.y, 1, colour, markType);
        return;
    }
    DrawGridCross(f.target, p.x, p.y, major ? g + 1 : g, colour, markType);
}

void DrawGridCross(PfDrawTarget* target, int x, int y, int s, uint32_t colour, int markType)
{
    if (!target)
        return;
    const int dpi = target->LogPixelsX();
    // Arms grow with the resolution: at 600 dots an inch an arm of 1 becomes 4, at 300 it becomes
    // 2.
    if (dpi >= 300)
        s *= dpi / 150;
    // An arm this short cannot show a slant, so the isometric marks shrink to a pixel while the
    // upright cross is still drawn.
    if (s <= 1 && markType != 0) {
        target->SetPixel(x, y, colour);
        return;
    }
    auto segment = [&](int ax, int ay, int bx, int by) {
        target->MoveTo(ax, ay);
        target->LineTo(bx, by);
    };
    target->SetPen(PfDrawTarget::kSolid, 1, colour);
    // Types 1 to 3 are the marks of the isometric planes and follow their axes: both slants for
    // the top plane, one slant and an upright for the side planes. Device y grows downwards, so
    // the segment from y - s to y + s falls to the right.
    switch (markType) {
    case 1:
        segment(x - s + 1, y - s + 1, x + s, y + s);
        segment(x - s + 1, y + s - 1, x + s, y - s);
        break;
    case 2:
        segment(x - s + 1, y - s + 1, x + s, y + s);
        segment(x, y - s, x, y + s + 1);
        break;
    case 3:
        segment(x - s + 1, y + s - 1, x + s, y - s);
        segment(x, y - s, x, y + s + 1);
        break;
    default:
        segment(x - s, y, x + s + 1, y);
        segment(x, y - s, x, y + s + 1);
        break;
    }
}

void DrawPolarGrid(KtGridFrame& f, uint32_t major, uint32_t minor)
{
    KtVar& var = f.drawing->Variables();
    const double majorAngle = var.GridMajorAngle;
    if (!Finite(majorAngle) || std::fabs(majorAngle) < kSpacingTol)
        return;
    // A minor angle of zero is replaced in the drawing itself by the major one, since the count of
    // minor rays is divided by it.
    if (std::fabs(double(var.GridMinorAngle)) < kSpacingTol)
        var.GridMinorAngle = var.GridMajorAngle;
    const double minorAngle = var.GridMinorAngle;
    // Ring spacings come from the x parts alone; the y parts of the grid's spacings play no role
    // in a polar grid.
    const double R = var.GridLines.x, r = var.GridDots.x, offset = var.GridOffset.x;
    const double w = f.view->onePixel();
    const int styleMajor = KtIni::GetIndex(kGridStyleMajor);
    const int styleMinor = KtIni::GetIndex(kGridStyleMinor);
    if (!(R > 0) || !(r > 0) || !(w > 0) || !Finite(minorAngle))
        return;

    // The range of angles and radii the box covers about the origin.
    const KtGeMatrix3d toFrame(f.toWorld.inverse());
    const AcGePoint3d corners[4] = {{f.box.Min().x, f.box.Min().y, 0}, {f.box.Max().x, f.box.Min().y, 0},
        {f.box.Max().x, f.box.Max().y, 0}, {f.box.Min().x, f.box.Max().y, 0}};
    double a0 = HUGE_VAL, a1 = -HUGE_VAL, r0 = HUGE_VAL, r1 = 0;
    AcGePoint3d local[4];
    for (int i = 0; i < 4; ++i) {
        local[i] = toFrame * corners[i];
        const double a = KtGeAngle::Angle(local[i].y, local[i].x);
        a0 = std::min(a0, a);
        a1 = std::max(a1, a);
        const double d = std::hypot(local[i].x, local[i].y);
        r0 = std::min(r0, d);
        r1 = std::max(r1, d);
    }
    const AcGePoint3d origin = f.toWorld * AcGePoint3d(0, 0, 0);
    // With the origin in the box all directions are visible and rings start at zero; the corners'
    // angles would not tell this.
    if (f.box.IsInside(AcGePoint2d(origin.x, origin.y))) {
        a0 = 0;
        a1 = kTwoPi;
        r0 = 0;
    } else {
        KtGe::RoundOut(a0, a1, majorAngle);
        for (int i = 0; i < 4; ++i) {
            // The nearest ring can touch an edge between two corners, so the distance to the
            // edge's line counts too. An edge from (3, -1) to (3, 1) has corners at 3.16 but comes
            // within 3. The line extended past the corners can come nearer than the edge, which
            // merely adds rings that the clip hides.
            const AcGeVector3d e = local[(i + 1) % 4] - local[i];
            const double len = std::hypot(e.x, e.y);
            if (len > 0)
                r0 = std::min(r0, std::fabs(e.x * local[i].y - e.y * local[i].x) / len);
        }
    }
    const double seenR0 = r0, seenR1 = r1; // before rounding
    KtGe::RoundOut(r0, r1, R);
    if (!Finite(a0) || !Finite(a1) || !Finite(r0) || !Finite(r1))
        return;
    // Rays past the pixels round the view's edge cannot be told apart.
    int W = f.target->Width(), H = f.target->Height();
    // For a target of 800 by 600 pixels this allows 2800 rays.
    const double rayLimit = 2.0 * (W + H);

    const double ringPixels = std::trunc(R / w);
    if (ringPixels > 3) {
        const int n = int(std::min(std::trunc((R + 1e-6) / r), 1e6));
        // A snap angle that is no number gives one step a major angle.
        const double perMajor = std::trunc((majorAngle + 1e-6) / double(var.GridSnapAngle));
        const int q = std::isnan(perMajor) ? 1 : std::max(1, int(std::clamp(perMajor, -1e6, 1e6)));
        const bool marksFit = (a1 - a0) / majorAngle * q <= rayLimit;
        // Counted rather than stepped: far from the origin a ring spacing
        // can be below the radii's precision, and adding it would not move.
        const double rings = std::trunc((r1 - r0 + 1e-12) / R) + 1;
        for (double k = 0; k < rings; ++k) {
            const double radius = r0 + k * R;
            if (styleMajor == kStyleLines) {
                Circle(f, radius, major);
            } else if ((a1 - a0) / majorAngle <= rayLimit) {
                for (double a = a0; a <= a1 + 1e-12; a += majorAngle)
                    DrawGridMark(f, styleMajor, radius * std::cos(a), radius * std::sin(a), true, major, 0);
            }
            if (!(n < ringPixels))
                continue;
            const int count = styleMajor == 0 ? n - 1 : n;
            for (double ring : MinorStepsIn(var.GridMinorStyleX, radius, r, count, offset, seenR0, seenR1)) {
                // The double offset style can step inwards past the origin, where there is no
                // ring.
                if (ring <= 0)
                    continue;
                if (styleMinor == kStyleLines) {
                    Circle(f, ring, minor);
                    continue;
                }
                if (!marksFit)
                    continue;
                const double step = majorAngle / q;
                const int steps = styleMajor == 0 ? q - 1 : q;
                for (double a = a0; a < a1; a += majorAngle)
                    for (double b : MinorSteps(var.GridMinorStyleY, a, step, steps, double(var.GridOffsetAngle)))
                        DrawGridMark(f, styleMinor, ring * std::cos(b), ring * std::sin(b), false, minor, 0);
            }
        }
    }
    if ((a1 - a0) / majorAngle > rayLimit)
        return;
    const int d0 = std::max(1, int(std::min(std::trunc((majorAngle + 1e-6) / minorAngle), 1e6)));
    // With major lines the last minor ray would fall on the next major one: at 30 and 10 degrees,
    // 3 steps leave 2 minor rays.
    const int d = styleMajor == 0 ? d0 - 1 : d0;
    const bool minorsFit = (a1 - a0) / majorAngle * d <= rayLimit;
    for (double a = a0; a <= a1 + 1e-12; a += majorAngle) {
        // Rays start at the origin even when it is out of view and end at r1, which reaches past
        // the farthest corner; the target's clip keeps the visible part.
        if (styleMajor == kStyleLines)
            Line(f, 0, 0, r1 * std::cos(a), r1 * std::sin(a), major);
        if (styleMinor == kStyleLines && minorsFit)
            for (double b : MinorSteps(var.GridMinorStyleY, a, minorAngle, d, double(var.GridOffsetAngle)))
                Line(f, 0, 0, r1 * std::cos(b), r1 * std::sin(b), minor);
    }
}

void DrawIsoGrid(KtGridFrame& f, uint32_t major, uint32_t minor)
{
    struct Plane {
        double u, v;
        int mark;
    };
    static const Plane kPlanes[3] = {{30, 150, 1}, {150, 90, 2}, {30, 90, 3}};
    const int type = f.drawing->Variables().GridType;
    if (type < kGridIsoTop || type > kGridIsoRight)
        return;
    const Plane& p = kPlanes[type - kGridIsoTop];
    const double toRad = kTwoPi / 360;
    // The first two columns are unit vectors at angles u and v, so grid x runs along u and grid y
    // along v. For the top plane (1, 0) goes to (0.87, 0.5) and (0, 1) to (-0.87, 0.5), and
    // squares become rhombs with sides of unchanged length.
    const KtGeMatrix3d skew(std::cos(p.u * toRad), std::cos(p.v * toRad), 0, 0, std::sin(p.u * toRad),
        std::sin(p.v * toRad), 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    const KtGeMatrix3d plane = f.toWorld;
    f.toWorld = KtGeMatrix3d(plane * skew);
    DrawRectGrid(f, major, minor, p.mark);
    // The frame belongs to the caller and the arrows below already contain the angles u and v, so
    // the skew must be taken out before they are drawn.
    f.toWorld = plane;
    if (KtIni::GetBool(kDisplayTriad)) {
        // Pairs the colours with the planes' u and v in the same order, so an axis has the colour
        // that DrawTriad gives its direction: x at 30, y at 150 and z at 90 degrees.
        static const int kColours[3][2] = {{kXAxisColor, kYAxisColor}, {kYAxisColor, kZAxisColor},
            {kXAxisColor, kZAxisColor}};
        f.dc->push(f.toWorld);
        for (int k = 0; k < 2; ++k) {
            f.dc->ClearGlobalColor(); // a colour override holds until it is cleared
            f.dc->SetGlobalColor(COLORREF(KtIni::GetColor(kColours[type - kGridIsoTop][k])));
            DrawAxisArrow(f.view, f.dc, KtGeAngle((k == 0 ? p.u : p.v) * toRad));
        }
        f.dc->ClearGlobalColor();
        f.dc->pop();
    }
}

// ---- Triad and arrows ------------------------------------------------------------------

void DrawTriad(KtView* view, KtDC* dc, KtDwg* drawing)
{
    if (!view || !dc || !drawing)
        return;
    const double toRad = kTwoPi / 360;
    const int type = drawing->Variables().GridType;
    struct Arrow {
        int colour;
        double degrees;
    };
    static const Arrow kIso[3] = {{kXAxisColor, 30}, {kYAxisColor, 150}, {kZAxisColor, 90}};
    static const Arrow kPlan[2] = {{kXAxisColor, 0}, {kYAxisColor, 90}};
    // An isometric grid shows three arrows, the other types the two plan axes.
    const bool iso = type >= kGridIsoTop && type <= kGridIsoRight;
    const Arrow* arrows = iso ? kIso : kPlan;
    const int n = iso ? 3 : 2;
    KtDCContext saved;
    dc->SaveContext(saved);
    for (int i = 0; i < n; ++i) {
        dc->ClearGlobalColor(); // a colour override holds until it is cleared
        dc->SetGlobalColor(COLORREF(KtIni::GetColor(arrows[i].colour)));
        DrawAxisArrow(view, dc, KtGeAngle(arrows[i].degrees * toRad));
    }
    dc->ClearGlobalColor();
    dc->RestoreContext(saved);
}

void DrawAxisArrow(KtView* view, KtDC* dc, const KtGeAngle& angle)
{
    if (!view || !dc)
        return;
    const int size = KtIni::GetIndex(kGridSize);
    // Size 2 gives an arrow of 30 pixels with a head of 7, as the division by 4 is in whole
    // numbers. Multiplying by the size of a pixel keeps that length on the screen at any zoom.
    const int lengthPixels = size * 10 + 10;
    const double w = view->onePixel();
    const double L = lengthPixels * w, h = (lengthPixels / 4) * w;
    // The arrow is drawn along x and turned by this matrix, on top of whatever the caller has
    // pushed; DrawGrid uses that to place a triad at the grid's origin. The pop at the end must
    // match it.
    dc->push(KtGeMatrix3d(AcGeMatrix3d::rotation(double(angle), AcGeVector3d::kZAxis)));
    dc->DrawLine(KtGePoint3d(L - h, h, 0), KtGePoint3d(L, 0, 0), 0);
    dc->DrawLine(KtGePoint3d(L - h, -h, 0), KtGePoint3d(L, 0, 0), 0);
    dc->DrawLine(KtGePoint3d(L, 0, 0), KtGePoint3d(0, 0, 0), 0);
    dc->pop();
}

// ---- Guides -----------------------------------------------------------------------------

void DrawGuides(KtView* view, KtDC* dc)
{
    KtDwg* dwg = DrawingOf(view);
    KtGeGuides* guides = dwg ? dwg->Guides() : nullptr;
    if (!dc || !guides || guides->LineCount() + guides->CircleCount() == 0)
        return;
    const int guideColour = KtIni::GetIndex(kGuideColor);
    const uint32_t colour = guideColour >= 0 ? PaletteColour(dc, guideColour, 0)
                                             : KtColorAverage(dc->BackgroundColor(), kBackgroundAppWorkspace, 0.6);
    // Holds for all guides drawn below and is cleared at the end, so that the colour does not
    // carry over into later drawing.
    dc->SetGlobalColor(COLORREF(colour));
    if (KtDCDrawing* tables = dc->GetDwg()) {
        const int32_t pen = tables->MergePen(0, 0, KtIni::GetIndex(kGuideStyle));
        // When no pen could be merged, the guides are drawn with the pen already set.
        if (pen >= 0)
            dc->SetPen(pen, 0, 0);
    }
    for (int i = 0; i < guides->LineCount(); ++i) {
        AcGePoint2d p;
        AcGeVector2d d;
        // An index that gives no line is passed over and the loop goes on; the circles below are
        // treated alike.
        if (guides->Line(i, p, d))
            dc->DrawXLine(KtGePoint3d(p.x, p.y, 0), AcGeVector3d(d.x, d.y, 0), 0);
    }
    for (int i = 0; i < guides->CircleCount(); ++i) {
        AcGePoint2d c;
        double radius = 0;
        if (guides->Circle(i, c, radius))
            dc->DrawCircle(KtGePoint3d(c.x, c.y, 0), radius, 0);
    }
    dc->ClearGlobalColor();
}
