#pragma once
// The arithmetic of a drawing window's splitter, its rulers and its pane
// scroll bars, apart from any window: the windows feed these their sizes,
// settings and view boxes and paint or apply what comes back. Device values
// are pixels of the splitter's client area (y downwards); world values are
// drawing inches (y upwards).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/render/KtViewTypes.h"

class KtDwgUnits;
class KtDwgUnitValues;

// ---- Ids and hit codes -------------------------------------------------

inline constexpr int kSplitFirstPaneId = 0xE900;
inline constexpr int kSplitFirstHScrollId = 59904;
inline constexpr int kSplitFirstVScrollId = 59920;
inline constexpr int kSplitSizeBoxId = 59936;
inline constexpr int kRulerThickness = 15;
// The range of every pane scroll bar.
inline constexpr int kPaneScrollMax = 28672;

// Hit codes: split boxes, split bars, and the rulers of pane (r, c).
inline constexpr int kSplitHitNone = 0;
inline constexpr int kHitVSplitBox = 1;
inline constexpr int kHitHSplitBox = 2;
inline constexpr int kHitBothSplitBoxes = 3;
inline constexpr int kHitFirstHSplitBar = 101;
inline constexpr int kHitFirstVSplitBar = 201;
inline constexpr int kHitFirstIntersection = 301;
inline constexpr int kHitFirstCorner = 1024;
inline constexpr int kHitFirstLeftRuler = 1034;
inline constexpr int kHitFirstTopRuler = 1044;
// The hot corner when no corner box is under the mouse.
inline constexpr uint32_t kNoHotCorner = 0x80000000u;

// The help topics the splitter shows in context-help mode.
inline constexpr int kHelpSplitter = 1014;
inline constexpr int kHelpNextPane = 1015;
inline constexpr int kHelpRuler = 1018;
inline constexpr int kHelpCornerBox = 3413;
inline constexpr int kHelpVScrollBar = 507;
inline constexpr int kHelpHScrollBar = 508;

constexpr int KtSplitPaneId(int row, int column) { return kSplitFirstPaneId + 16 * row + column; }
constexpr int KtSplitVScrollId(int row, int column, int maxColumns)
{
    return kSplitFirstVScrollId + row * maxColumns + column;
}
constexpr int KtSplitHScrollId(int row, int column, int maxColumns)
{
    return kSplitFirstHScrollId + row * maxColumns + column;
}
// The pane (row, column) of a pane id or a scroll-bar id; false for an id
// that names none.
bool KtSplitPaneOfId(int id, int& row, int& column);
bool KtSplitPaneOfScrollId(int id, int maxColumns, int& row, int& column, bool& vertical);

constexpr int KtHitCorner(int row, int column) { return kHitFirstCorner + column + 2 * row; }
constexpr int KtHitLeftRuler(int row, int column) { return kHitFirstLeftRuler + column + 2 * row; }
constexpr int KtHitTopRuler(int row, int column) { return kHitFirstTopRuler + column + 2 * row; }
constexpr bool KtHitIsCorner(int code) { return code >= kHitFirstCorner && code < kHitFirstCorner + 4; }
constexpr bool KtHitIsRuler(int code) { return code >= kHitFirstLeftRuler && code < kHitFirstTopRuler + 4; }
// The pane a corner code names (codes 1024 and 1025 row 0, 1024 and 1026
// column 0).
constexpr int KtHitCornerRow(uint32_t code) { return code == 1024 || code == 1025 ? 0 : 1; }
constexpr int KtHitCornerColumn(uint32_t code) { return code == 1024 || code == 1026 ? 0 : 1; }

// ---- Layout ------------------------------------------------------------

// One row or column: its minimum, ideal and current size.
struct KtSplitTrack {
    int minSize = 0;
    int idealSize = 0;
    int currentSize = 0;
};

// What a layout reads: the window's sizes and settings.
struct KtSplitMetrics {
    int clientWidth = 0;
    int clientHeight = 0;
    int borderX = 2;
    int borderY = 2;
    // The split bar between panes and the gap it leaves.
    int barWidth = 7;
    int barHeight = 7;
    int gapX = 7;
    int gapY = 7;
    // The system scroll bars: the width of a vertical one, the height of a
    // horizontal one.
    int vScrollWidth = 16;
    int hScrollHeight = 16;
    bool hasVScroll = true;
    bool hasHScroll = true;
    bool rulers = true;
    bool scrollBars = true;
    int maxRows = 2;
    int maxColumns = 2;
};

// Where everything of one pane lies.
struct KtSplitPaneLayout {
    int row = 0;
    int column = 0;
    CRect cell;  // the cell less the pane's own scroll bars, with the rulers
    CRect pane;  // the view window
    CRect topRuler;
    CRect leftRuler;
    CRect corner;
    CRect vScroll;  // empty when the splitter has none
    CRect hScroll;
};

struct KtSplitLayout {
    CRect client;  // the client less the border
    CRect inside;  // less the scroll-bar margins too
    int cx = 0;    // scroll-bar thickness of the margins
    int cy = 0;
    std::vector<KtSplitPaneLayout> panes;  // row by row
    CRect sizeBox;                         // empty without both bar kinds
    CRect nextPaneButton;                  // pane (0, 0)'s square; empty with one pane
    CRect vSplitBox;                       // empty when no more rows may be added
    CRect hSplitBox;
    std::vector<CRect> rowBars;     // between row r and r + 1
    std::vector<CRect> columnBars;  // between column c and c + 1

    const KtSplitPaneLayout* Pane(int row, int column) const;
};

// The inside rectangle: the client less the border and the scroll-bar
// margins (none with the bars off).
CRect KtSplitInsideRect(const KtSplitMetrics& m);
// Lays tracks over size with gap between them: ideal sizes, a track below
// its minimum disappears, the last track takes the rest.
void KtSplitLayoutTracks(std::vector<KtSplitTrack>& tracks, int size, int gap);
// The whole layout; sets the tracks' current sizes.
KtSplitLayout KtSplitComputeLayout(const KtSplitMetrics& m, std::vector<KtSplitTrack>& rows,
                                   std::vector<KtSplitTrack>& columns);
// The hit code of a client point.
int KtSplitHitTest(const KtSplitMetrics& m, const KtSplitLayout& layout, CPoint point);
// The help topic a press in help mode shows (0: none).
int KtSplitHelpTopic(const KtSplitLayout& layout, int hitCode, CPoint point);

// ---- Ruler marks ----------------------------------------------------------

CPoint KtRulerTopMarkAnchor(int pointX, int row, int row0Size, int barHeight);
CPoint KtRulerLeftMarkAnchor(int pointY, int column, int column0Size, int barWidth);
// The rectangle of a mark bitmap of size (w, h) centred on its anchor.
CRect KtRulerMarkRect(CPoint anchor, int width, int height);

// ---- Next pane --------------------------------------------------------------

// The index the next-pane button activates from index k of count panes.
int KtSplitNextPane(int k, int count, bool backwards);
// The triangle of the next-pane button (rect already inset) pointing at
// pane k of a splitter with columns columns.
void KtSplitNextPaneTriangle(const CRect& inset, int k, int columns, CPoint out[3]);

// ---- Rulers ---------------------------------------------------------------

// The major spacing and subdivisions of a ruler by the unit density.
struct KtRulerUnit {
    double spacing = 0;  // world inches (a sheet distance in paper space)
    int subdivisions = 0;
    int firstInset = 0;
    int depthStep = 0;
    uint32_t unitCode = 0;
    double growth = 0;
    bool metric = false;
};
// Metric when measurementSystem is 0.
KtRulerUnit KtRulerUnitFor(int measurementSystem, double density);

// The drawing's units with the ruler's precision: fraction precision 7 (US)
// or decimal precision 4 (metric). The drawing itself is never written.
KtDwgUnitValues KtRulerUnits(const KtDwgUnits& drawing, bool metric);

// One ruler to tick: its rectangle, the world range it shows and the
// mapping of a world coordinate to the ruler's axis (device = origin +
// scale × world; scale is negative for y).
struct KtRulerInput {
    bool vertical = false;  // the left ruler
    CRect rect;
    double worldMin = 0;
    double worldMax = 0;
    double origin = 0;
    double scale = 0;
};
struct KtRulerTick {
    int at = 0;    // x on a top ruler, y on a left ruler
    int from = 0;  // across the ruler
    int to = 0;
};
struct KtRulerLabel {
    int x = 0;
    int y = 0;
    std::string text;
};
struct KtRulerPicture {
    std::vector<KtRulerTick> ticks;
    std::vector<KtRulerLabel> labels;
};
// The ruler's shared choice for both rulers of a pane: empty (spacing 0)
// when the density is outside 1e-10 … 1e10.
struct KtRulerPlan {
    KtRulerUnit unit;
    double labelWidth = 0;
    double worldSpacing = 0;  // the major spacing in world inches, grown
    double labelFactor = 1;   // world → label value (the scale in paper space)
};
using KtRulerFormat = std::function<std::string(double value, uint32_t unitCode)>;
using KtRulerMeasure = std::function<int(const std::string& text)>;

// kx: the top ruler's pixels per world inch; the top ruler's range gives
// the label width.
KtRulerPlan KtRulerMakePlan(int measurementSystem, bool paperSpace, double drawingScale, double kx, double xmin,
                            double xmax, const KtRulerFormat& format, const KtRulerMeasure& measure);
// Ticks and labels of one ruler.
void KtRulerTicks(const KtRulerPlan& plan, const KtRulerInput& in, const KtRulerFormat& format,
                  KtRulerPicture& out);
// The ruler label format through the units' copy (flags 9, 32 characters).
KtRulerFormat KtRulerFormatOf(const KtDwgUnits& drawing, bool metric);

// ---- Split, unsplit, track and resize -------------------------------------------------

// A linear map of one axis of a pane: world = world0 + sign × device / k
// (sign +1 for x, −1 for y).
struct KtAxisMap {
    double world0 = 0;
    double k = 1;
    double sign = 1;
    double World(double device) const { return world0 + sign * device / k; }
};

// Splitting a row at y (splitter client): false when a pane would be
// below its minimum size. Gives the new row's height, the upper row's
// ideal size, the device y (of the upper pane) where the upper view ends
// and the pixels down from there to where the lower view begins.
struct KtSplitPlan {
    bool ok = false;
    int newSize = 0;
    int keptIdeal = 0;
    int devicePoint = 0;
    int pixelsToNext = 0;
};
// pos: the splitter coordinate; last: the last track before the split;
// nextMin: the minimum of the track after it; scrollBar: SM_CXHSCROLL
// (rows) or SM_CXVSCROLL (columns); bar: the split bar size.
KtSplitPlan KtSplitPlanFor(int pos, int border, const KtSplitTrack& last, int nextMin, int scrollBar, int bar,
                           bool rulers);
// Tracking a split bar to pos (in the pane's client, rulers added back).
enum class KtTrackResult { Move, DeleteThis, DeleteNext };
KtTrackResult KtSplitTrackResult(int newIdeal, const KtSplitTrack& thisTrack, const KtSplitTrack& nextTrack,
                                 int grow);
// The split bar's new place when the window goes from lastSize to
// newSize (bar at barPos): false while no previous size is known.
bool KtSplitResizeBar(int newSize, int lastSize, int barPos, int& out);

// ---- Tracking feedback -----------------------------------------------------

// The resize cursor over a hit code: a split box or bar that moves up and
// down, one that moves left and right, an intersection that moves both.
enum class KtSplitCursor { Arrow, Rows, Columns, Both };
KtSplitCursor KtSplitCursorFor(int hitCode);

// The tracking bars of a drag of hitCode pressed at press, the pointer now
// at point: a row bar across the inside width, a column bar down the inside
// height, both for an intersection. A bar keeps where the press took it
// (its top or left that far from the pointer); a split box's bar has its
// top or left at the pointer. The bars stay inside the inside rectangle.
// Gives the number of bars (0 for a code that drags nothing); out[0] is
// the row bar when there is one.
int KtSplitTrackerRects(const KtSplitMetrics& m, const KtSplitLayout& layout, int hitCode, CPoint press, CPoint point,
                        CRect out[2]);
// Where a drag ends for the tracking bars it showed: the row bar's top as
// y, the column bar's left as x (the point's own coordinate where no bar
// runs that way).
CPoint KtSplitTrackerPlace(int hitCode, const CRect bars[2], int count, CPoint point);

// ---- Scroll bars ------------------------------------------------------

struct KtScrollBox {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    double Width() const { return maxX - minX; }
    double Height() const { return maxY - minY; }
};
// The page of a bar of range 0 … max for a fraction q.
int KtScrollPage(int range, double q);
// The thumbs of a view box over the scroll extents E with ScrollFactor f.
void KtScrollPositions(const KtScrollBox& view, const KtScrollBox& extents, double factor, int& hPage, int& vPage,
                       int& hPos, int& vPos);
// The centred thumb of a bar (reason 334).
int KtScrollCentre(int page);

// A bar code as its scroll acts on it.
inline constexpr int kSbLineUp = 0;
inline constexpr int kSbLineDown = 1;
inline constexpr int kSbPageUp = 2;
inline constexpr int kSbPageDown = 3;
inline constexpr int kSbThumbPosition = 4;
inline constexpr int kSbThumbTrack = 5;

enum class KtScrollOutcome { Nothing, Moved, Stale };
struct KtScrollResult {
    KtScrollOutcome outcome = KtScrollOutcome::Nothing;
    int position = 0;
    KtScrollBox box;
};
// One scroll of the bar (vertical or not) by code, the bar at pos with
// page, thumb the thumb position, over extents E.
KtScrollResult KtScrollApply(bool vertical, int code, int pos, int page, int thumb, const KtScrollBox& view,
                             const KtScrollBox& extents);
// The bar code of a navigation key; -1 for none.
int KtScrollKeyCode(unsigned vk, bool& vertical);

// ---- The 3D splitter --------------------------------------------------

// The number of side panes OrthoViews asks for, at most three.
int KtSplit3dSideCount(int orthoViews);
// The panes of the 3D splitter: panes[0] the main pane, then the side panes.
struct KtSplit3dLayout {
    std::vector<CRect> panes;
    int column0Size = 0;
    int column0Ideal = 0;
    CRect strip;  // one column: the left strip
};
KtSplit3dLayout KtSplit3dComputeLayout(const CRect& inside, const CRect& client, int columns, int column0Ideal,
                                       int gapX, int borderX, int borderY, int barWidth);
// The side column's ideal width after a resize: -1 (a third) while no
// width was known.
int KtSplit3dResizeIdeal(int ideal, int newWidth, int lastWidth);
