#pragma once
// What the drawing context and its renderers ask of the layers above them:
// the drawing's tables and variables, the window that gives a device target,
// and the application's settings and answers. The drawing object, the view
// window and the application implement these and install them; without one
// the context takes the defaults written beside each call.
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/primitives/KtGePoint.h"
#include "geometry/records/KtGeFontRecord.h"
#include "platform/PfGdiTypes.h"

class KtDC;
struct CRect;
class KtDbEntity;
class KtHatchPattern;
class KtDCWindow;
class KtLineStyle;
struct KtMkrShape;
class KtTransform;
class KtView;
class PfDrawTarget;

using COLORREF = PfColorRef;

// The chain of symbol inserts being drawn, innermost first.
using KtDCParentList = std::vector<KtDbEntity*>;

// A row of the pen table as the context realises it (32 bytes).
struct KtPen {
    int32_t colourIndex = 0; // -2: the colour comes from the parent insert
    COLORREF rgb = 0;
    int32_t widthIndex = 0;
    int32_t width = 1;       // device units; negative: hundredths of a millimetre
    int32_t word4 = 0;
    int32_t word5 = 0;
    int32_t lineStyle = 0;   // 0 to 8 built in, 9 and above rows of the style table
    int32_t gdiStyle = 0;    // device pen style
    bool operator==(const KtPen&) const = default;
};
static_assert(sizeof(KtPen) == 32);

// The record of a built-in line style row (56 bytes): a pen style of the
// device (0 solid, 2 dotted, 3 dash-dot, 4 dash-dot-dot), the number of
// segments (at most 12) and their lengths in the dash engine's units (device
// pixels before the line style factor), dash first, then gap and dash by
// turns; lengths past the count are 0.
struct KtStyle {
    int32_t penStyle = 0;
    int32_t count = 0;
    int32_t lengths[12] = {};
};
static_assert(sizeof(KtStyle) == 56);

// The drawing's marquee: a polygon of world points (three to 64), or a box
// when there are fewer; in a 3D application it shows only in the view it
// was made in, by its normalised-coordinate points or box.
struct KtDCMarquee {
    std::vector<KtGePoint3d> polygon;
    KtGePoint3d boxMin, boxMax;
    std::vector<KtGePoint3d> polygonNC;
    KtGePoint3d boxMinNC, boxMaxNC;
    const KtView* view = nullptr;
};

// The application's cursor record as the rubber band reads it.
struct KtDCCursor {
    bool shown = false;
    // The window the cursor belongs to.
    const KtDCWindow* window = nullptr;
    // The cursor's world point and its snapped point, when it has one.
    KtGePoint3d world;
    bool hasSnapped = false;
    KtGePoint3d snapped;
    // The snap kind of the snapped point; 0x80000000 for none.
    int32_t snapKind = static_cast<int32_t>(0x80000000u);
    // The drawing's snap mode is Snap Off.
    bool snapOff = false;
};

// The drawing's part. Every call answers for the drawing's own tables.
class KtDCDrawing {
public:
    virtual ~KtDCDrawing() = default;
    // The pen resolved with the layer and the chain of inserts; false when
    // the pen table rejects the index.
    virtual bool GetPen(int32_t pen, int32_t layer, const KtDCParentList* parents, KtPen& out) = 0;
    // The pen's colour, width and style indexes.
    virtual bool GetPenRows(int32_t pen, int32_t layer, const KtDCParentList* parents, int32_t& colour, int32_t& width,
        int32_t& style) = 0;
    // True when GetPen and GetPenRows answer every pen row alike, whatever
    // the layer and the inserts: the context then keeps a realised pen from
    // one such row to the next.
    virtual bool PensAllAlike() { return false; }
    // The pen with these indexes, added when missing; -1 when it cannot be.
    virtual int32_t MergePen(int32_t colour, int32_t width, int32_t style) = 0;
    // Colour table (table 7) and palette.
    virtual COLORREF ColorRGB(int32_t colourIndex, int32_t layer) = 0;
    virtual COLORREF PaletteRGB(int32_t colourIndex, int32_t layer) = 0;
    virtual int32_t FindClosestColorRow(COLORREF rgb) = 0;
    // Line-style table (table 9): a built-in row 1 to 8, or the object of a
    // user row (null when there is none).
    virtual bool BuiltinStyle(int32_t index, KtStyle& out) = 0;
    virtual KtLineStyle* UserLineStyle(int32_t index) = 0;
    // The shape of a marker type of the drawing's marker table; none when the
    // table has no row or the row no shape.
    virtual const KtMkrShape* MarkerShape(int32_t type) { (void)type; return nullptr; }
    // Width table (table 21): the integer of a row, 1 when there is none.
    virtual int32_t WidthRow(int32_t index) = 0;
    // Font table (table 12).
    virtual bool FontRecord(int32_t faceRow, KtGeFontRecord& out) = 0;
    // Drawing variables.
    virtual double GlobalLineScaleFactor() = 0;
    virtual double DrawingScale() = 0;
    virtual int32_t SplineSegments() = 0;
    virtual int32_t FittedRenderDepth() = 0;
    virtual int32_t EllipseSegments() = 0;
    virtual KtGePoint2d GridLines() = 0;
    // The base spacing of the built-in hatches, and the grid snap whose
    // half places their lines.
    virtual double HatchSpacing() { return 0.25; }
    virtual KtGePoint2d GridSnap() { return KtGePoint2d(0.25, 0.25); }
    // The palette row of a colour row.
    virtual int32_t ColorToPalette(int32_t colourIndex) { return colourIndex; }
    // The application's hatch table: true when it has the row, pattern the
    // row's own pattern (null for a built-in row).
    virtual bool HatchRow(int32_t row, KtHatchPattern*& pattern)
    {
        (void)row;
        pattern = nullptr;
        return false;
    }
    // The drawing's own local-to-world stack, null for none.
    virtual const KtTransform* Transform() = 0;

    // ---- What the rubber band shows of the drawing ----
    // The marquee the user is dragging out; false when there is none.
    virtual bool Marquee(KtDCMarquee& out) { (void)out; return false; }
    // The drawing's spots (world points).
    virtual std::vector<KtGePoint3d> Spots() { return {}; }
    // Draws (or erases) the grips of the selection; true when it drew.
    virtual bool DrawGrips(KtDC* dc, int erase) { (void)dc; (void)erase; return false; }
    // The grid-dot spacing (gx, gy) in world units.
    virtual KtGePoint2d GridDots() { return KtGePoint2d(0, 0); }
};

// The view window's part: the target a GetDC draws into.
class KtDCWindow {
public:
    virtual ~KtDCWindow() = default;
    virtual KtView* GetView() = 0;
    // The window's device target, null when it has none now; every acquired
    // target is given back.
    virtual PfDrawTarget* AcquireTarget() = 0;
    virtual void ReleaseTarget(PfDrawTarget* target) = 0;
    // The context changed the pixels of the window's target inside area
    // (a rubber-band figure, a marker, a copy of the back buffer) outside a
    // paint: the window shows them.
    virtual void TargetChanged(const CRect& area) { (void)area; }
    // Renders the drawing into area of target, which the context has filled
    // with the sheet colour (the window without a back buffer wipes a
    // rubber-band figure so).
    virtual void RenderArea(PfDrawTarget* target, const CRect& area) { (void)target; (void)area; }
    // Draws (or erases) the full-screen cursor; true when it drew.
    virtual bool DrawFullScreenCursor(KtDC* dc, int erase) { (void)dc; (void)erase; return false; }
    // The view hides the grips (view flag 0x100).
    virtual bool GripsHidden() { return false; }
};

// The application's part, installed once.
class KtDCApp {
public:
    virtual ~KtDCApp() = default;
    // The sheet colour (the drawing background); white until a view answers.
    virtual COLORREF SheetColor() { return 0xFFFFFF; }
    // An integer setting by its name, dflt when it is not set.
    virtual int Setting(const char* /*name*/, int dflt) { return dflt; }
    // The application runs in 3D.
    virtual bool Is3D() { return false; }
    // The user asked to stop drawing (set by the window layer).
    virtual bool CancelRequested() { return false; }
    // System colours of selected text: its text and its highlight.
    virtual COLORREF HighlightTextColor() { return 0xFFFFFF; }
    virtual COLORREF HighlightColor() { return 0xD77800; }
    // The drawing that marker symbols come from when the view has none.
    virtual KtDCDrawing* ActiveDrawing() { return nullptr; }
    // The view the application holds as its current one, null for none.
    virtual KtView* CurrentView() { return nullptr; }
    // While a long operation shows its progress, its own abort test (which
    // also lets its bar move on): 1 stopped, 0 going on; -1 when none is
    // current.
    virtual int ProcessAborted() { return -1; }
    // The space bar is held down (the view records it from its key events);
    // long hatch loops stop while it is.
    virtual bool SpaceHeld() { return false; }
    // The application's cursor record.
    virtual KtDCCursor Cursor() { return {}; }
    // The command stack's rubber band for view (KtCmdStack::Rubberband with
    // flags); true when it drew.
    virtual bool CommandRubberband(KtView* view, unsigned flags) { (void)view; (void)flags; return false; }
    // There is an active command; its last saved point (false: none).
    virtual bool HasActiveCommand() { return false; }
    virtual bool LastPoint(KtGePoint3d& out) { (void)out; return false; }
};

// Installs the application's part (null: the defaults) and returns the one
// installed before.
KtDCApp* KtSetDCApp(KtDCApp* app);
KtDCApp& KtGetDCApp();
