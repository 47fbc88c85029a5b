/*
 * Does the arithmetic of a split drawing window, its rulers and its scroll bars, and keeps no
 * state between calls. KtSplitComputeLayout turns metrics and row and column tracks into
 * rectangles. KtSplitHitTest turns a point over those into a code, from which the cursor and the
 * bars drawn while dragging follow. KtSplitPlanFor and KtSplitTrackResult judge where a split or a
 * dragged bar may end. For a ruler, KtRulerMakePlan picks a spacing whose labels fit and
 * KtRulerTicks then walks it. KtScrollPositions maps a view to thumbs, and KtScrollApply maps a
 * scroll step back to a view.
 */
#include "core/views/KtSplitterRules.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include "core/util/CAD_Fmt.h"
#include "core/util/KtDwgUnits.h"

namespace {

// Device pixels of a world coordinate, as the view maps it; a place far off
// the screen is held a billion pixels out, where no pane reaches.
int DeviceOf(double origin, double scale, double world)
{
    // Adding a half before floor rounds to the nearest pixel with halves going up on both sides of
    // zero: 2.5 gives 3 and -2.5 gives -2.
    const double d = std::floor(origin + scale * world + 0.5);
    // Only NaN differs from itself. It must be caught here, since the clamp would let it through
    // and its cast to int is undefined.
    if (!(d == d))
        return 0;
    // The clamp has to come before the cast: a double outside the range of int has no defined
    // conversion.
    return static_cast<int>(std::clamp(d, -1e9, 1e9));
}

// A view's box compared at the geometry's tolerance.
bool SameBox(const KtScrollBox& a, const KtScrollBox& b)
{
    // An absolute tolerance in world units, not one relative to the size of the box. KtScrollApply
    // uses the comparison to tell a step that changed nothing.
    constexpr double tol = 1e-10;
    return std::fabs(a.minX - b.minX) <= tol && std::fabs(a.minY - b.minY) <= tol &&
           std::fabs(a.maxX - b.maxX) <= tol && std::fabs(a.maxY - b.maxY) <= tol;
}

// Labels longer than this are never made; a real pane is far shorter than
// the span limit, which keeps a wild view box from ticking forever.
constexpr double kMaxRulerSpanPixels = 1e5;
// Counts the terminating zero, so a label holds at most 31 characters. Both the buffer of
// KtRulerFormatOf and the cut in RulerTicker::Label keep to it.
constexpr std::size_t kLabelCapacity = 32;

} // namespace

// Pane ids form a grid of sixteen per row whatever the number of columns in use: offset 35 is row
// 2, column 3. On false, row and column are left as they were.
bool KtSplitPaneOfId(int id, int& row, int& column)
{
    const int k = id - kSplitFirstPaneId;
    if (k < 0 || k >= 16 * 16)
        return false;
    row = k / 16;
    column = k % 16;
    return true;
}

// Unlike pane ids, scroll-bar ids are packed by maxColumns: with two columns, offset 3 is row 1,
// column 1. When the offset is out of range the answer is false, but vertical has been written
// already.
bool KtSplitPaneOfScrollId(int id, int maxColumns, int& row, int& column, bool& vertical)
{
    if (maxColumns <= 0)
        return false;
    vertical = id >= kSplitFirstVScrollId;
    const int k = id - (vertical ? kSplitFirstVScrollId : kSplitFirstHScrollId);
    // Each kind holds sixteen ids; the size box follows the vertical ones.
    if (k < 0 || k >= 16)
        return false;
    row = k / maxColumns;
    column = k % maxColumns;
    return true;
}

// A linear search by row and column. The pointer leads into panes, so it holds only while that
// vector is neither changed nor destroyed; null when the grid has no such pane.
const KtSplitPaneLayout* KtSplitLayout::Pane(int row, int column) const
{
    for (const KtSplitPaneLayout& p : panes)
        if (p.row == row && p.column == column)
            return &p;
    return nullptr;
}

CRect KtSplitInsideRect(const KtSplitMetrics& m)
{
    // The maxima keep the rectangle empty rather than inverted when the window is smaller than its
    // borders.
    CRect r(m.borderX, m.borderY, std::max(m.borderX, m.clientWidth - m.borderX),
            std::max(m.borderY, m.clientHeight - m.borderY));
    // A scroll bar takes one pixel less than its width, so a bar of 17 pixels takes 16.
    // KtSplitComputeLayout derives cx and cy from this difference.
    if (m.scrollBars && m.hasVScroll)
        r.right = std::max(r.left, r.right - (m.vScrollWidth - 1));
    if (m.scrollBars && m.hasHScroll)
        r.bottom = std::max(r.top, r.bottom - (m.hScrollHeight - 1));
    return r;
}

// Gives each track its ideal size in turn and the last one the rest. With size 100, gap 5 and a
// first ideal of 40, the last gets 55; if its minimum is 60 it collapses to 0 and the first
// becomes 40 + 55 + 5 = 100. Only currentSize is written, so the ideals survive a small window and
// apply again when it grows.
void KtSplitLayoutTracks(std::vector<KtSplitTrack>& tracks, int size, int gap)
{
    int left = std::max(0, size);
    const std::size_t n = tracks.size();
    for (std::size_t i = 0; i < n; ++i) {
        KtSplitTrack& t = tracks[i];
        if (i + 1 == n) {
            t.currentSize = left;
            // A last track too small to show gives its room back.
            if (i > 0 && left < t.minSize) {
                tracks[i - 1].currentSize += left + gap;
                t.currentSize = 0;
            }
            break;
        }
        // An ideal below the minimum collapses the track to 0 instead of raising it to the
        // minimum. The gap after it is still deducted.
        int cur = t.idealSize < t.minSize ? 0 : t.idealSize;
        // When room runs out a track gets what is left, which may be less than its minimum.
        cur = std::min(cur, left);
        t.currentSize = cur;
        left = std::max(0, left - cur - gap);
    }
}

// Also writes the currentSize of the tracks passed in. Without rows or columns only client,
// inside, cx and cy are filled.
KtSplitLayout KtSplitComputeLayout(const KtSplitMetrics& m, std::vector<KtSplitTrack>& rows,
                                   std::vector<KtSplitTrack>& columns)
{
    KtSplitLayout out;
    out.client = CRect(m.borderX, m.borderY, std::max(m.borderX, m.clientWidth - m.borderX),
                       std::max(m.borderY, m.clientHeight - m.borderY));
    out.inside = KtSplitInsideRect(m);
    // The widths of the margins that the scroll bars occupy right of and below the inside; 0 where
    // there is no bar.
    out.cx = out.client.right - out.inside.right;
    out.cy = out.client.bottom - out.inside.bottom;
    if (rows.empty() || columns.empty())
        return out;
    KtSplitLayoutTracks(columns, out.inside.Width(), m.gapX);
    KtSplitLayoutTracks(rows, out.inside.Height(), m.gapY);

    const int nr = static_cast<int>(rows.size());
    const int nc = static_cast<int>(columns.size());
    const bool bars = m.scrollBars;
    const int ruler = m.rulers ? kRulerThickness : 0;
    int x = out.client.left;
    for (int c = 0; c < nc; ++c) {
        const int cw = columns[c].currentSize;
        int y = out.client.top;
        for (int r = 0; r < nr; ++r) {
            const int rh = rows[r].currentSize;
            KtSplitPaneLayout p;
            p.row = r;
            p.column = c;
            int w = cw;
            int h = rh;
            // A row above the last carries its horizontal bar within its own track, so its cell
            // gives up that height. The last row's bar lies in the margin that KtSplitInsideRect
            // has already taken off. Columns and vertical bars work the same way.
            if (bars && m.hasHScroll && r != nr - 1)
                h -= out.cy;
            if (bars && m.hasVScroll && c != nc - 1)
                w -= out.cx;
            // A collapsed track less a scroll bar would be negative.
            w = std::max(0, w);
            h = std::max(0, h);
            p.cell = CRect(x, y, x + w, y + h);
            // The drawing area starts past the rulers. Taking at least the ruler's thickness makes
            // the pane empty, not inverted, when the cell is narrower than a ruler.
            p.pane = CRect(x + ruler, y + ruler, x + std::max(ruler, w), y + std::max(ruler, h));
            if (m.rulers) {
                p.topRuler = CRect(x + kRulerThickness, y, x + w, y + kRulerThickness);
                p.leftRuler = CRect(x, y + kRulerThickness, x + kRulerThickness, y + h);
                p.corner = CRect(x, y, x + kRulerThickness, y + kRulerThickness);
            }
            if (bars && m.hasHScroll) {
                int left = x;
                int width = cw;
                // While another column may still be added, the first bar of the bottom row starts
                // barWidth later to leave room for hSplitBox, set below under the same condition.
                if (r == nr - 1 && c == 0 && nc < m.maxColumns) {
                    left += m.barWidth;
                    width -= m.barWidth;
                }
                // The bar stops short of the vertical bar in the same track, which leaves a free
                // square of cx by cy between them.
                if (c != nc - 1 && m.hasVScroll)
                    width -= out.cx;
                // With y at 0, a row height of 100 and cy of 16, a bar above the last row starts
                // at 84, inside its track.
                const int top = r != nr - 1 ? y + rh - out.cy : out.inside.bottom;
                p.hScroll = CRect(left, top, left + std::max(0, width), top + out.cy);
            }
            if (bars && m.hasVScroll) {
                int top = y;
                int height = rh;
                // Mirrors the horizontal case: the rightmost bar of the top row makes room for
                // vSplitBox while a row can be added.
                if (c == nc - 1 && r == 0 && nr < m.maxRows) {
                    top += m.barHeight;
                    height -= m.barHeight;
                }
                if (r != nr - 1 && m.hasHScroll)
                    height -= out.cy;
                const int left = c != nc - 1 ? x + cw - out.cx : out.inside.right;
                p.vScroll = CRect(left, top, left + out.cx, top + std::max(0, height));
            }
            out.panes.push_back(p);
            // The loop meets each row once per column, so its bar is pushed only in the first
            // column; otherwise rowBars would hold duplicates and its index would no longer be the
            // row.
            if (c == 0 && r + 1 < nr)
                out.rowBars.push_back(CRect(out.inside.left, y + rh, out.inside.right, y + rh + m.gapY));
            y += rh + m.gapY;
        }
        if (c + 1 < nc)
            out.columnBars.push_back(CRect(x + cw, out.inside.top, x + cw + m.gapX, out.inside.bottom));
        x += cw + m.gapX;
    }
    // Rows were pushed column by column: order the panes row by row.
    std::stable_sort(out.panes.begin(), out.panes.end(), [](const KtSplitPaneLayout& a, const KtSplitPaneLayout& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });

    if (bars && m.hasVScroll && m.hasHScroll) {
        out.sizeBox = CRect(out.inside.right, out.inside.bottom, out.inside.right + out.cx, out.inside.bottom + out.cy);
        if (nr * nc > 1) {
            // The sort has put row 0, column 0 at the front. The button fills the free square
            // where that pane's two bars meet, and exists only when there is another pane to go
            // to.
            const KtSplitPaneLayout& first = out.panes.front();
            out.nextPaneButton = CRect(first.vScroll.left, first.hScroll.top, first.vScroll.right, first.hScroll.bottom);
        }
    }
    if (bars && m.hasVScroll && nr < m.maxRows)
        out.vSplitBox = CRect(out.inside.right, out.client.top, out.client.right, out.client.top + m.barHeight);
    if (bars && m.hasHScroll && nc < m.maxColumns)
        out.hSplitBox = CRect(out.client.left, out.inside.bottom, out.client.left + m.barWidth, out.client.bottom);
    return out;
}

// The first match wins: rulers, then split boxes, then crossings, then single bars. Crossings must
// come before single bars, because a point on one lies in both a row bar and a column bar.
int KtSplitHitTest(const KtSplitMetrics& m, const KtSplitLayout& layout, CPoint point)
{
    if (m.rulers) {
        for (const KtSplitPaneLayout& p : layout.panes) {
            if (p.topRuler.PtInRect(point))
                return KtHitTopRuler(p.row, p.column);
            if (p.leftRuler.PtInRect(point))
                return KtHitLeftRuler(p.row, p.column);
            if (p.corner.PtInRect(point))
                return KtHitCorner(p.row, p.column);
        }
    }
    if (layout.vSplitBox.PtInRect(point))
        return kHitVSplitBox;
    if (layout.hSplitBox.PtInRect(point))
        return kHitHSplitBox;
    int row = -1;
    int column = -1;
    for (std::size_t r = 0; r < layout.rowBars.size(); ++r)
        if (layout.rowBars[r].PtInRect(point))
            row = static_cast<int>(r);
    for (std::size_t c = 0; c < layout.columnBars.size(); ++c)
        if (layout.columnBars[c].PtInRect(point))
            column = static_cast<int>(c);
    // Packs both bar indexes into one code, fifteen columns to a row: row bar 1 and column bar 2
    // give an offset of 17. HitBarIndex unpacks it, so the two must change together.
    if (row >= 0 && column >= 0)
        return kHitFirstIntersection + column + 15 * row;
    if (row >= 0)
        return kHitFirstHSplitBar + row;
    if (column >= 0)
        return kHitFirstVSplitBar + column;
    // The bars' ends in the scroll-bar margins belong to the bars too.
    for (std::size_t r = 0; r < layout.rowBars.size(); ++r) {
        const CRect& b = layout.rowBars[r];
        if (point.y >= b.top && point.y < b.bottom && point.x >= b.right && point.x < layout.client.right)
            return kHitFirstHSplitBar + static_cast<int>(r);
    }
    for (std::size_t c = 0; c < layout.columnBars.size(); ++c) {
        const CRect& b = layout.columnBars[c];
        if (point.x >= b.left && point.x < b.right && point.y >= b.bottom && point.y < layout.client.bottom)
            return kHitFirstVSplitBar + static_cast<int>(c);
    }
    return kSplitHitNone;
}

// The next-pane button is tested by its rectangle first because KtSplitHitTest has no code for it.
// Returns 0 when the point is on nothing.
int KtSplitHelpTopic(const KtSplitLayout& layout, int hitCode, CPoint point)
{
    if (layout.nextPaneButton.PtInRect(point))
        return kHelpNextPane;
    if (KtHitIsRuler(hitCode))
        return kHelpRuler;
    if (KtHitIsCorner(hitCode))
        return kHelpCornerBox;
    return hitCode != kSplitHitNone ? kHelpSplitter : 0;
}

// The anchor lies on the ruler's last pixel row. Any row above 0 is placed as the second one, past
// the first row and the bar.
CPoint KtRulerTopMarkAnchor(int pointX, int row, int row0Size, int barHeight)
{
    return CPoint(pointX, kRulerThickness - 1 + (row > 0 ? row0Size + barHeight : 0));
}

CPoint KtRulerLeftMarkAnchor(int pointY, int column, int column0Size, int barWidth)
{
    return CPoint(kRulerThickness - 1 + (column > 0 ? column0Size + barWidth : 0), pointY);
}

CRect KtRulerMarkRect(CPoint anchor, int width, int height)
{
    // Integer division puts the anchor on the middle pixel of an odd size: a width of 7 starts 3
    // to the left. An even width of 8 starts 4 to the left.
    const int left = anchor.x - width / 2;
    const int top = anchor.y - height / 2;
    return CRect(left, top, left + width, top + height);
}

// Walks the panes, numbered row by row, around the window. With four, forwards goes 0, 1, 3, 2 and
// back to 0, and backwards goes 0, 2, 3, 1; with two, both directions swap them. An index out of
// range or a single pane comes back unchanged.
int KtSplitNextPane(int k, int count, bool backwards)
{
    if (count < 2 || k < 0 || k >= count)
        return k;
    if (!backwards)
        return (2 * k + 1) % (count + 1);
    if (k >= 2)
        return (2 * k - 1) % count;
    if (count > 2)
        return (k + 2) % (count - 1);
    return (k + 1) % count;
}

// Picks the half of the rectangle on the side where pane k lies, the last point being its
// right-angled corner. Pane 1 depends on the columns: in a single column it is below the first, so
// bottom left, otherwise top right.
void KtSplitNextPaneTriangle(const CRect& in, int k, int columns, CPoint out[3])
{
    const CPoint tl(in.left, in.top);
    const CPoint tr(in.right, in.top);
    const CPoint bl(in.left, in.bottom);
    const CPoint br(in.right, in.bottom);
    std::array<CPoint, 3> t;
    switch (k) {
    case 0: t = {tr, bl, tl}; break;
    case 1: t = columns == 1 ? std::array<CPoint, 3>{br, tl, bl} : std::array<CPoint, 3>{br, tl, tr}; break;
    case 2: t = {br, tl, bl}; break;
    default: t = {tr, bl, br}; break;
    }
    std::copy(t.begin(), t.end(), out);
}

// Lengths are in inches, and u is the number of pixels one takes, so closer zooms choose finer
// units. The unit is only a start: at u = 12 a centimetre is under 5 pixels, and KtRulerMakePlan
// widens the spacing until labels fit.
KtRulerUnit KtRulerUnitFor(int measurementSystem, double u)
{
    constexpr double kMetre = 39.37007874015748;
    constexpr double kCentimetre = 0.39370078740157477;
    constexpr double kMillimetre = 0.03937007874015748;
    if (measurementSystem != 0) {
        if (u < 25)
            return {12.0, 12, 5, 0, 7, 2.0, false};
        return {1.0, 2, 12, 2, 6, 2.0, false};
    }
    if (u < 12)
        return {kMetre, 10, 12, 2, 3, 10.0, true};
    if (u < 250)
        return {kCentimetre, 10, 12, 2, 4, 10.0, true};
    return {kMillimetre, 10, 12, 2, 5, 10.0, true};
}

// Takes over the drawing's unit settings except for one linear precision, which is fixed so that
// ruler labels do not follow the precision chosen for the drawing.
KtDwgUnitValues KtRulerUnits(const KtDwgUnits& d, bool metric)
{
    KtDwgUnitValues v;
    v.linearType = d.UnitLinearType();
    v.angularType = d.UnitAngularType();
    v.areaType = d.UnitAreaType();
    v.volumeType = d.UnitVolumeType();
    v.linearDecPrec = d.UnitLinearDecPrec();
    v.linearFracPrec = d.UnitLinearFracPrec();
    v.angularDecPrec = d.UnitAngularDecPrec();
    v.areaDecPrec = d.UnitAreaDecPrec();
    v.scalarDecPrec = d.UnitScalarDecPrec();
    v.volumeDecPrec = d.UnitVolumeDecPrec();
    v.noLabels = d.UnitNoLabels();
    v.anglesCompass = d.UnitAnglesCompass();
    v.drawingScale = d.DrawingScale();
    v.sheetOriginX = d.SheetOriginX();
    v.sheetOriginY = d.SheetOriginY();
    v.tolerance = d.DrawingTolerance();
    if (metric)
        v.linearDecPrec = 4;
    else
        v.linearFracPrec = 7;
    return v;
}

KtRulerFormat KtRulerFormatOf(const KtDwgUnits& drawing, bool metric)
{
    KtDwgUnitValues units = KtRulerUnits(drawing, metric);
    // The function holds its own copy of the units, so it outlives the drawing's settings, and a
    // later change to them needs a new function.
    return [units](double value, uint32_t unitCode) {
        char buffer[kLabelCapacity] = {};
        // A number that cannot be formatted becomes an empty label.
        if (!CAD_FmtDwgNumber(&units, value, kFmtFixed | kFmtTrimZeros, buffer, sizeof buffer, unitCode))
            return std::string();
        return std::string(buffer);
    };
}

// Picks a unit for the zoom, then widens its spacing until the widest label fits. On paper at
// scale 48 with kx 96, u is 2, so a 12 inch spacing becomes 0.25 on the sheet, or 24 pixels. A
// label of 30 pixels needs 34, so with a growth of 2 the spacing doubles to 0.5.
KtRulerPlan KtRulerMakePlan(int measurementSystem, bool paperSpace, double drawingScale, double kx, double xmin,
                            double xmax, const KtRulerFormat& format, const KtRulerMeasure& measure)
{
    KtRulerPlan plan;
    // A mirrored axis has a negative scale but needs the same spacing.
    kx = std::fabs(kx);
    const double u = paperSpace ? kx / drawingScale : kx;
    // Written as a negated range so that NaN fails too. A drawing scale of zero or below also ends
    // here, before anything is divided by it again.
    if (!(u >= 1e-10 && u <= 1e10))
        return plan;
    plan.unit = KtRulerUnitFor(measurementSystem, u);
    double v = plan.unit.spacing;
    if (paperSpace) {
        v /= drawingScale;
        // Undoes the division for the text: a mark at 0.25 on the sheet at scale 48 is labelled as
        // 12.
        plan.labelFactor = drawingScale;
    }
    if (!std::isfinite(v) || v <= 0 || !std::isfinite(xmin) || !std::isfinite(xmax))
        return plan;
    // The widest label of the range, its digits as zeros.
    double w = 0;
    // Both ends are measured because either may be the longer, for instance by a minus sign.
    // Making each digit a zero keeps the width, and with it the spacing, from jumping while the
    // view scrolls: "-1250" is measured as "-0000".
    for (const double at : {std::ceil(xmax / v) * v, std::floor(xmin / v) * v}) {
        std::string text = format(at * plan.labelFactor, plan.unit.unitCode);
        for (char& ch : text)
            if (ch >= '1' && ch <= '9')
                ch = '0';
        w = std::max(w, static_cast<double>(measure(text)));
    }
    plan.labelWidth = w;
    // Each growth is above 1, so the loop ends when the label and its 4 spare pixels fit, or when
    // the spacing overflows to infinity and an empty plan is returned.
    while (w + 4 > v * kx) {
        v *= plan.unit.growth;
        if (!std::isfinite(v))
            return KtRulerPlan();
    }
    plan.worldSpacing = v;
    return plan;
}

namespace {

// One ruler's ticking: the recursion of its subdivisions.
struct RulerTicker {
    // References to the arguments of KtRulerTicks, so a ticker must not outlive that call.
    const KtRulerPlan& plan;
    const KtRulerInput& in;
    const KtRulerFormat& format;
    KtRulerPicture& out;
    // Pixels per world unit, without sign.
    double k = 0;
    // World position 200 pixels before the visible start. Steps ending before it are skipped;
    // marks between it and the edge still get labels, whose text may reach into view.
    double cutoff = 0;
    int acrossEnd = 0;  // ruler bottom (right) − 2
    // The most ticks and labels together, shared by all levels of the recursion.
    std::size_t budget = 0;

    int Device(double world) const { return DeviceOf(in.origin, in.scale, world); }

    void Label(double at, int device, bool major)
    {
        KtRulerLabel label;
        if (in.vertical) {
            label.x = in.rect.left - 1;
            label.y = device - (major ? 1 : 2);
        } else {
            label.x = device + 1;
            label.y = in.rect.top - 1;
        }
        label.text = format(at * plan.labelFactor, plan.unit.unitCode);
        // The format function comes from the caller and may return a longer text than
        // KtRulerFormatOf does.
        if (label.text.size() >= kLabelCapacity)
            label.text.resize(kLabelCapacity - 1);
        out.labels.push_back(std::move(label));
    }

    bool Full() const { return out.ticks.size() + out.labels.size() >= budget; }

    // Divides the stretch from a to b and then each step in turn, with y as the start of this
    // level's ticks. At 20 pixels an inch, a foot in twelve steps gets ticks 20 pixels apart; the
    // next level would be under 2 pixels and stops.
    void Sub(double a, double b, int y)
    {
        const int n = plan.unit.subdivisions;
        const double e = (b - a) / n;
        // Not below eight pixels, and never on a step that is not a number
        // (a range at the end of the doubles): the feet ruler's levels do
        // not move down, so the step alone ends the recursion.
        if (y >= acrossEnd || !(e * k >= 8) || b < cutoff || Full())
            return;
        // Minor marks are labelled only when well apart: a label width of 30 still needs more than
        // 50 pixels, a width of 60 needs more than 64.
        const bool labelled = e * k > std::max(plan.labelWidth + 4, 50.0);
        // The first step is entered without a tick of its own, because the caller has already
        // dealt with the mark at a.
        Sub(a, a + e, y + plan.unit.depthStep);
        for (int j = 1; j < n; ++j) {
            const double p = a + j * e;
            // Rounding may bring the last step up to b, whose mark belongs to the next stretch;
            // comparing p with b prevents a double tick.
            if (!(p < b && p < in.worldMax) || Full())
                break;
            const int d = Device(p);
            // A mark before the visible start gets no tick, but its step is still entered since
            // part of it may be in view.
            if (p > in.worldMin)
                out.ticks.push_back({d, y, acrossEnd});
            Sub(p, p + e, y + plan.unit.depthStep);
            if (labelled && p > cutoff)
                Label(p, d, false);
        }
    }
};

} // namespace

// Clears the picture first, so input that cannot be ticked leaves it empty instead of showing old
// marks.
void KtRulerTicks(const KtRulerPlan& plan, const KtRulerInput& in, const KtRulerFormat& format, KtRulerPicture& out)
{
    out.ticks.clear();
    out.labels.clear();
    const double v = plan.worldSpacing;
    const double k = std::fabs(in.scale);
    // Negated comparisons refuse NaN along with zero and negative values.
    if (!(v > 0) || !std::isfinite(v) || !(k > 0) || !std::isfinite(k) || !std::isfinite(in.origin) ||
        !(in.worldMax > in.worldMin))
        return;
    const double span = (in.worldMax - in.worldMin) * k;
    if (!(span <= kMaxRulerSpanPixels))
        return;
    RulerTicker t{plan, in, format, out};
    t.k = k;
    t.cutoff = in.worldMin - 200 / k;
    const int length = in.vertical ? in.rect.Height() : in.rect.Width();
    // A ruler 500 pixels long showing a span of 500 may hold 8 * 500 + 8 * 500 + 64 = 8064 marks.
    t.budget = 8 * static_cast<std::size_t>(std::max(0, length)) + 8 * static_cast<std::size_t>(span) + 64;
    const int acrossStart = in.vertical ? in.rect.left : in.rect.top;
    const int acrossFar = in.vertical ? in.rect.right : in.rect.bottom;
    t.acrossEnd = acrossFar - 2;
    const int firstY = acrossFar - plan.unit.firstInset - 1;
    // The multiple of the spacing at or before the start: from 30 with a spacing of 12 the walk
    // begins at 24. That mark gets no tick, but its label and subdivisions may be visible.
    const double c0 = std::floor(in.worldMin / v) * v;
    if (!std::isfinite(c0))
        return;
    // A spacing far below a pixel gives more majors than a long holds: the
    // walk stops at the budget anyway.
    const double count = span / (v * k);
    // The count is compared as a double before the cast, since a huge or infinite value does not
    // fit a long. The 2 extra cover the partly visible stretches at both ends.
    const long majors = std::isfinite(count) && count < static_cast<double>(t.budget)
        ? static_cast<long>(count) + 2
        : static_cast<long>(t.budget) + 2;
    for (long i = 0; i <= majors && !t.Full(); ++i) {
        // Multiplying from the start, rather than adding the spacing each time, keeps rounding
        // errors from piling up along the ruler.
        const double c = c0 + static_cast<double>(i) * v;
        if (!(c < in.worldMax))
            break;
        const int d = t.Device(c);
        if (c > in.worldMin)
            out.ticks.push_back({d, acrossStart, t.acrossEnd});
        t.Sub(c, c + v, firstY);
        t.Label(c, d, true);
    }
}

// Splits the last track at pos. With a border of 2, pos 102, a track of 300 and a bar of 6, the
// old pane keeps 100 and the new one gets 194. A split that leaves either below its minimum
// returns the plan as constructed.
KtSplitPlan KtSplitPlanFor(int pos, int border, const KtSplitTrack& last, int nextMin, int scrollBar, int bar,
                           bool rulers)
{
    KtSplitPlan plan;
    const int at = pos - border;
    const int ruler = rulers ? kRulerThickness : 0;
    if (at < last.minSize)
        return plan;
    const int newSize = last.currentSize - at - bar;
    if (newSize < nextMin)
        return plan;
    plan.ok = true;
    plan.newSize = newSize;
    plan.keptIdeal = at;
    // Measured from the kept pane's drawing area. With a scroll bar of 16 and no rulers it ends at
    // 84, and 16 + 6 pixels further, at 106, the new pane begins.
    plan.devicePoint = at - scrollBar - ruler;
    plan.pixelsToNext = scrollBar + bar + ruler;
    return plan;
}

// Tells what dropping a bar does. With tracks of 100 and 80, no grow and a next minimum of 20, an
// ideal of 160 moves the bar and 161 deletes the next track. This track's minimum is tested first,
// so it decides when both fail.
KtTrackResult KtSplitTrackResult(int newIdeal, const KtSplitTrack& thisTrack, const KtSplitTrack& nextTrack, int grow)
{
    if (newIdeal < thisTrack.minSize)
        return KtTrackResult::DeleteThis;
    // Summed in 64 bits so that large sizes cannot overflow.
    if (static_cast<long long>(thisTrack.currentSize) + nextTrack.currentSize + grow <
        static_cast<long long>(newIdeal) + nextTrack.minSize)
        return KtTrackResult::DeleteNext;
    return KtTrackResult::Move;
}

// Keeps a bar at the same share of a resized window: position 101 of 200 becomes 300 * 100 / 200 =
// 150 of 300. On false, out is left as it was.
bool KtSplitResizeBar(int newSize, int lastSize, int barPos, int& out)
{
    if (lastSize <= 0 || newSize <= 0)
        return false;
    out = static_cast<int>(static_cast<long long>(newSize) * (barPos - 1) / lastSize);
    return true;
}

namespace {

// The ranges rely on the order of the codes: row bars, column bars, crossings, corners. The
// vertical split box moves rows because it sits on the vertical scroll bar.
bool HitMovesRows(int code)
{
    return code == kHitVSplitBox || code == kHitBothSplitBoxes ||
           (code >= kHitFirstHSplitBar && code < kHitFirstVSplitBar) ||
           (code >= kHitFirstIntersection && code < kHitFirstCorner);
}

bool HitMovesColumns(int code)
{
    return code == kHitHSplitBox || code == kHitBothSplitBoxes ||
           (code >= kHitFirstVSplitBar && code < kHitFirstIntersection) ||
           (code >= kHitFirstIntersection && code < kHitFirstCorner);
}

// The bar index a bar or intersection code names along rows or columns;
// -1 for a split box.
int HitBarIndex(int code, bool rows)
{
    // Reverses the packing of KtSplitHitTest: offset 17 is row bar 1 and column bar 2.
    if (code >= kHitFirstIntersection && code < kHitFirstCorner)
        return rows ? (code - kHitFirstIntersection) / 15 : (code - kHitFirstIntersection) % 15;
    if (rows && code >= kHitFirstHSplitBar && code < kHitFirstVSplitBar)
        return code - kHitFirstHSplitBar;
    if (!rows && code >= kHitFirstVSplitBar && code < kHitFirstIntersection)
        return code - kHitFirstVSplitBar;
    return -1;
}

// The bar's leading edge for a pointer at pos: the press's grip on the bar
// kept, held so that the whole bar stays within lo … hi.
int TrackerEdge(int pos, int grip, int size, int lo, int hi)
{
    const long long edge = static_cast<long long>(pos) + grip;
    // The lower bound is applied last, so in a space shorter than the bar the edge stays at lo.
    return static_cast<int>(std::max<long long>(lo, std::min<long long>(edge, static_cast<long long>(hi) - size)));
}

} // namespace

KtSplitCursor KtSplitCursorFor(int hitCode)
{
    const bool rows = HitMovesRows(hitCode);
    const bool columns = HitMovesColumns(hitCode);
    return rows && columns ? KtSplitCursor::Both
           : rows          ? KtSplitCursor::Rows
           : columns       ? KtSplitCursor::Columns
                           : KtSplitCursor::Arrow;
}

// Writes the row bar before the column bar, leaving out one that does not move, and returns how
// many were written. KtSplitTrackerPlace reads them in that order.
int KtSplitTrackerRects(const KtSplitMetrics& m, const KtSplitLayout& layout, int hitCode, CPoint press, CPoint point,
                        CRect out[2])
{
    const CRect& in = layout.inside;
    int count = 0;
    if (HitMovesRows(hitCode)) {
        const int bar = HitBarIndex(hitCode, true);
        int grip = 0;
        // A bar at 100 pressed at 103 has a grip of -3, so a pointer at 150 puts it at 147 and it
        // does not jump when the drag starts. The clamp keeps the grip within the drawn bar; a
        // split box has no bar yet and uses 0.
        if (bar >= 0 && bar < static_cast<int>(layout.rowBars.size()))
            grip = std::clamp(layout.rowBars[bar].top - press.y, -(m.barHeight - 1), 0);
        const int top = TrackerEdge(point.y, grip, m.barHeight, in.top, in.bottom);
        out[count++] = CRect(in.left, top, in.right, top + m.barHeight);
    }
    if (HitMovesColumns(hitCode)) {
        const int bar = HitBarIndex(hitCode, false);
        int grip = 0;
        if (bar >= 0 && bar < static_cast<int>(layout.columnBars.size()))
            grip = std::clamp(layout.columnBars[bar].left - press.x, -(m.barWidth - 1), 0);
        const int left = TrackerEdge(point.x, grip, m.barWidth, in.left, in.right);
        out[count++] = CRect(left, in.top, left + m.barWidth, in.bottom);
    }
    return count;
}

// Replaces the pointer's coordinate by the bar's edge along each direction that moves. The other
// coordinate stays the pointer's.
CPoint KtSplitTrackerPlace(int hitCode, const CRect bars[2], int count, CPoint point)
{
    CPoint place = point;
    int i = 0;
    if (HitMovesRows(hitCode) && i < count)
        place.y = bars[i++].top;
    if (HitMovesColumns(hitCode) && i < count)
        place.x = bars[i].left;
    return place;
}

// A range of 100 and a quotient of 0.25 give 25. An infinite or NaN quotient, as from empty
// extents, gives the whole range. The least page is 2, so page - 1 in KtScrollApply stays above
// zero.
int KtScrollPage(int range, double q)
{
    const double v = std::fabs(range * q);
    const double fl = std::isfinite(v) ? std::floor(v) : static_cast<double>(range);
    return static_cast<int>(std::max(2.0, std::min(fl, static_cast<double>(range))));
}

int KtScrollCentre(int page)
{
    // The highest position a thumb of this page can take; KtScrollApply computes the same limit as
    // top.
    const int room = kPaneScrollMax - (page - 1);
    return std::clamp(static_cast<int>(room * 0.5), 0, std::max(0, room));
}

namespace {

// The thumb of a fraction of the thumbs' room, kept within the bar; no
// fraction (a zero divisor, no extents) gives the middle.
int ThumbOf(int page, double fraction)
{
    const int room = kPaneScrollMax - (page - 1);
    if (!std::isfinite(fraction))
        return KtScrollCentre(page);
    const double p = std::trunc(room * fraction);
    // A view partly outside the range gives a fraction below 0 or above 1, which is held at the
    // bar's end.
    return static_cast<int>(std::clamp(p, 0.0, static_cast<double>(std::max(0, room))));
}

} // namespace

// Grows the extents about their centre by f and places the view in them. For extents 0 to 100 and
// f = 3 the range is -100 to 200; a view from 0 to 50 has a page of a sixth and a thumb at 100 /
// 250 = 0.4 of its room.
void KtScrollPositions(const KtScrollBox& view, const KtScrollBox& e, double f, int& hPage, int& vPage, int& hPos,
                       int& vPos)
{
    const double w = e.Width();
    const double h = e.Height();
    const double cx = (e.minX + e.maxX) / 2;
    const double cy = (e.minY + e.maxY) / 2;
    const KtScrollBox r{cx - w * f / 2, cy - h * f / 2, cx + w * f / 2, cy + h * f / 2};
    hPage = KtScrollPage(kPaneScrollMax, view.Width() / (w * f));
    vPage = KtScrollPage(kPaneScrollMax, view.Height() / (h * f));
    const double hDiv = r.maxX - r.minX - view.Width();
    const double vDiv = r.maxY - r.minY - view.Height();
    hPos = ThumbOf(hPage, hDiv == 0 ? NAN : (view.minX - r.minX) / hDiv);
    // Thumb positions grow downwards while world y grows upwards, hence the reversed fraction.
    vPos = ThumbOf(vPage, vDiv == 0 ? NAN : 1 - (view.minY - r.minY) / vDiv);
}

// Turns a scroll code into a thumb position and a view of unchanged size. The outcome stays at its
// initial value when the code is outside the handled range, a bound is not finite, or nothing
// would change.
KtScrollResult KtScrollApply(bool vertical, int code, int pos, int page, int thumb, const KtScrollBox& view,
                             const KtScrollBox& e)
{
    KtScrollResult result;
    result.position = pos;
    result.box = view;
    if (code < kSbLineUp || code > kSbThumbPosition)
        return result;
    const double span = vertical ? e.Height() : e.Width();
    // One extent is added on each side, the same range KtScrollPositions uses for f = 3. With
    // another factor the thumbs and the views would not agree.
    const double lo = (vertical ? e.minY : e.minX) - span;
    const double hi = (vertical ? e.maxY : e.maxX) + span;
    const double ext = vertical ? view.Height() : view.Width();
    if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(ext))
        return result;

    bool stale = false;
    const bool back = code == kSbLineUp || code == kSbPageUp;
    if (!vertical) {
        if (code == kSbThumbPosition)
            stale = view.maxX > hi && view.minX < lo;
        else
            stale = back ? view.minX < lo : view.maxX > hi;
    } else {
        if (code == kSbThumbPosition)
            stale = view.maxY > hi || view.minY < lo - 1e-6;
        else
            stale = back ? view.maxY > hi : view.minY < lo;
    }
    // The view already lies beyond the range in the direction asked for. Position and box go back
    // unchanged, and the outcome tells the caller so.
    if (stale) {
        result.outcome = KtScrollOutcome::Stale;
        return result;
    }

    // Keeps page - 1 below kPaneScrollMax, so top is at least 1 and can be divided by further
    // down.
    const int pagePrime = std::clamp(page, 1, kPaneScrollMax) - 1;
    long long np = pos;
    if (code == kSbThumbPosition) {
        np = thumb;
    } else {
        // A line is a quarter of a page: with page - 1 at 24 a line moves 6 and a page 24.
        const double step = code == kSbLineUp ? -0.25 : code == kSbLineDown ? 0.25 : code == kSbPageUp ? -1.0 : 1.0;
        const double delta = step * pagePrime;
        // On a small page a quarter truncates to 0, so at least one position is moved; otherwise
        // the line buttons would do nothing.
        if (std::fabs(delta) < 1)
            np += step >= 0 ? 1 : -1;
        else
            np += static_cast<long long>(delta);
    }
    const int top = kPaneScrollMax - pagePrime;
    double start = 0;
    if (np < 0) {
        np = 0;
        // Past an end the view snaps exactly to the range's edge, free of the rounding of the
        // thumb's steps.
        start = lo;
    } else if (np > top) {
        np = top;
        start = hi - ext;
    } else {
        start = lo + static_cast<double>(np) / top * (hi - lo - ext);
    }
    // For a view larger than the range, hi - ext is below lo; lo is applied last and wins.
    start = std::max(lo, std::min(start, hi - ext));
    KtScrollBox box = view;
    if (!vertical) {
        box.minX = start;
        box.maxX = start + view.Width();
    } else {
        // The start is a distance from the top, since a vertical thumb at 0 shows the highest y.
        // In a range of 0 to 300 a view 50 high with a start of 40 runs from 210 to 260.
        box.minY = hi - view.Height() - (start - lo);
        box.maxY = box.minY + view.Height();
    }
    // Both must be the same: a view between two thumb steps can move although the position stays.
    if (np == pos && SameBox(box, view))
        return result;
    result.outcome = KtScrollOutcome::Moved;
    result.position = static_cast<int>(np);
    result.box = box;
    return result;
}

// Maps Windows virtual keys: Page Up, Page Down and the up and down arrows scroll vertically,
// while Home and End go a page left and right. Other keys give -1 and leave vertical unset.
int KtScrollKeyCode(unsigned vk, bool& vertical)
{
    switch (vk) {
    case 33: vertical = true; return kSbPageUp;
    case 34: vertical = true; return kSbPageDown;
    case 38: vertical = true; return kSbLineUp;
    case 40: vertical = true; return kSbLineDown;
    case 35: vertical = false; return kSbPageDown;
    case 36: vertical = false; return kSbPageUp;
    case 37: vertical = false; return kSbLineUp;
    case 39: vertical = false; return kSbLineDown;
    default: return -1;
    }
}

int KtSplit3dSideCount(int orthoViews)
{
    // The absolute value of INT_MIN does not fit an int, so it is answered before std::abs.
    if (orthoViews == INT_MIN)
        return 3;
    return std::min(std::abs(orthoViews), 3);
}

// Lays out a large pane, index 0, to the right of a column of stacked side panes. With one column
// or fewer there is just that pane beside a strip gapX wide.
KtSplit3dLayout KtSplit3dComputeLayout(const CRect& in, const CRect& client, int columns, int ideal, int gapX,
                                       int borderX, int borderY, int barWidth)
{
    KtSplit3dLayout out;
    out.column0Ideal = ideal;
    if (columns <= 1) {
        out.panes.push_back(CRect(std::min(in.right, in.left + gapX), in.top, in.right, in.bottom));
        out.strip = CRect(in.left, in.top, std::min(in.right, in.left + gapX), in.bottom);
        out.column0Size = barWidth;
        return out;
    }
    // -1 asks for the default of about a third: a width of 600 with a gap of 6 gives 197.
    if (ideal == -1)
        ideal = in.Width() / 3 - gapX / 2;
    out.column0Ideal = ideal;
    // Only the width used is clamped; the ideal is reported unclamped.
    const int width = std::clamp(ideal, 0, std::max(0, in.Width()));
    const int sides = columns - 1;
    const int room = in.Height() - borderY * columns + 2;
    int h = room / sides;
    // A remainder of 2 needs three side panes, where rounding up is nearer: 395 / 3 gives 132.
    if (room % sides == 2)
        h += 1;
    h = std::max(0, h);
    // Holds index 0 for the large pane, which is set last, once the column's width is known.
    out.panes.push_back(CRect());
    for (int i = 0; i < sides; ++i) {
        const int top = in.top + i * (h + 2 * borderY + 1);
        // The last side pane runs to the bottom and so absorbs what the division left over.
        const int bottom = i == sides - 1 ? in.bottom : top + h;
        out.panes.push_back(CRect(in.left, std::min(top, in.bottom), in.left + width, std::max(std::min(top, in.bottom), bottom)));
    }
    out.column0Size = width;
    const int start = in.left + width + gapX;
    out.panes[0] = CRect(start, in.top, std::max(start, client.Width() - borderX), in.bottom);
    return out;
}

// Scales the ideal with the window: 200 of 600 becomes 300 of 900. Without a valid earlier width
// it returns -1, which KtSplit3dComputeLayout takes as a request for the default.
int KtSplit3dResizeIdeal(int ideal, int newWidth, int lastWidth)
{
    if (lastWidth <= 0)
        return -1;
    return static_cast<int>(static_cast<long long>(newWidth) * ideal / lastWidth);
}
