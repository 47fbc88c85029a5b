#pragma once
// The background of a drawing's views, painted before the entities: the
// sheet with its margins and shadow (or a plain fill), the grid in the plane
// of the user coordinate system, the print tiling, the axis arrows and the
// construction guides. KtDC::DrawBackground calls it through the painter the
// command layer installs.
//
// The notices a paint meets (zero grid spacings, too many print pages) are
// kept, not shown from inside the paint: the window shows them once its
// paint is over (KtBackgroundShowNotices).
#include <cstdint>

#include "core/util/KtStatus.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeMatrix.h"

class KtDC;
class KtDwg;
class KtView;
class PfDrawTarget;

// System colours and metrics the painting uses, as the window system's
// defaults give them (red in the low byte). The desktop's own answers are
// not asked: GTK's application workspace colour is its white base, on which
// the grid and the margins mixed from it would vanish.
inline constexpr uint32_t kBackgroundAppWorkspace = 0xABABAB;
inline constexpr uint32_t kBackgroundWindowFrame = 0x000000;
inline constexpr int kBackgroundScrollBarWidth = 17;

// Makes KtDC::DrawBackground paint through the functions below.
void KtInstallBackgroundPainter();

// The whole background of the context's view.
void KtPaintBackground(KtDC& dc);
// Grid (when shown) inside box, then the guides, then KtDC::Reset; for
// printing.
void DrawGridAndGuides(KtView* view, KtDC* dc, const KtGeBox2d& box);
// The grid pass over box, or over the visible part of the view (and sheet)
// when box is null; success, or the status of the zero-spacing check.
KtStatus DrawGrid(KtView* view, KtDC* dc, const KtGeBox2d* box);
void DrawTriad(KtView* view, KtDC* dc, KtDwg* drawing);
void DrawAxisArrow(KtView* view, KtDC* dc, const KtGeAngle& angle);
void DrawGuides(KtView* view, KtDC* dc);

// The grid painters, in the coordinates of the frame toWorld maps to world
// coordinates (the UCS, and for an isometric plane its skew).
struct KtGridFrame {
    KtView* view = nullptr;
    KtDC* dc = nullptr;
    KtDwg* drawing = nullptr;
    PfDrawTarget* target = nullptr;
    KtGeMatrix3d toWorld;
    KtGeBox2d clip; // world: marks outside it are not drawn
    KtGeBox2d box;  // world: the grid box
};
void DrawRectGrid(KtGridFrame& frame, uint32_t major, uint32_t minor, int markType);
void DrawPolarGrid(KtGridFrame& frame, uint32_t major, uint32_t minor);
void DrawIsoGrid(KtGridFrame& frame, uint32_t major, uint32_t minor);
void DrawGridMark(KtGridFrame& frame, int style, double x, double y, bool major, uint32_t colour, int markType);
void DrawGridCross(PfDrawTarget* target, int x, int y, int size, uint32_t colour, int markType);

// Fills rect (world) inside clip with colour, without a pen: from the
// lower-left to the upper-right device pixel, the right and bottom edges one
// pixel further; insets are added to the left, top, right and bottom edges.
void FillWorldRect(PfDrawTarget* target, KtView* view, const KtGeBox2d& rect, const KtGeBox2d& clip, uint32_t colour,
    int insetLeft = 0, int insetTop = 0, int insetRight = 0, int insetBottom = 0);

// Notices kept by paints; showing them empties the list.
bool KtBackgroundHasNotices();
void KtBackgroundShowNotices();
