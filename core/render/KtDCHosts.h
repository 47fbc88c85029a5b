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

class KtDbEntity;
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
    // The drawing's own local-to-world stack, null for none.
    virtual const KtTransform* Transform() = 0;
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
};

// Installs the application's part (null: the defaults) and returns the one
// installed before.
KtDCApp* KtSetDCApp(KtDCApp* app);
KtDCApp& KtGetDCApp();
