#pragma once
// What a view asks of the layers above it: the drawing it shows, the window
// that shows it and the application. Each layer implements its interface and
// gives it to the view; a view without one takes its own branch for that case
// (no drawing: the 10 × 10 box and a back distance of 10000; no window: no
// client rectangle).
#include <functional>

#include "core/render/KtViewTypes.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"

class KtDC;
class KtDCDrawing;
class KtTransform;
class KtView;
class PfWindow;
typedef struct _cairo cairo_t;

// The drawing's part (the drawing object implements it).
class KtViewDrawing {
public:
    virtual ~KtViewDrawing() = default;
    // The entity extent of the whole drawing (3D), false when it has none.
    virtual bool GetExtent(KtGeExtent& extent, bool flag) = 0;
    // The drawing's 2D extent, false when it has none.
    virtual bool GetExtent(KtGeBox2d& box, bool flag) = 0;
    // The extent of the drawing's main entity list.
    virtual bool GetListExtent(KtGeExtent& extent) = 0;
    // The sheet and limits boxes kept in the drawing's variables.
    virtual KtGeBox2d SheetBox() const = 0;
    virtual KtGeBox2d LimitsBox() const = 0;
    // Whether the current selection holds anything.
    virtual bool HasSelection() = 0;
    // Calls each with the extent of every entity of the current selection
    // (selection true) or of the main list; entities whose extent query
    // fails are skipped.
    virtual void ForEachEntityExtent(bool selection, const std::function<void(const KtGeExtent&)>& each) = 0;
    // The drawing's transformation stack (local to world), null for none.
    virtual const KtTransform* Transform() const = 0;
    virtual void ResetWorkingPlanes() = 0;
    // The tables and variables the drawing context draws with; null until
    // the drawing gives them.
    virtual KtDCDrawing* RenderTables() { return nullptr; }
};

// A drawing with nothing in it as a view sees it: no extents, empty sheet
// and limits, no selection, no transformation. What draws through a view
// without being a drawing object (a file's preview) starts from it.
class KtEmptyViewDrawing : public KtViewDrawing {
public:
    bool GetExtent(KtGeExtent&, bool) override { return false; }
    bool GetExtent(KtGeBox2d&, bool) override { return false; }
    bool GetListExtent(KtGeExtent&) override { return false; }
    KtGeBox2d SheetBox() const override { return {}; }
    KtGeBox2d LimitsBox() const override { return {}; }
    bool HasSelection() override { return false; }
    void ForEachEntityExtent(bool, const std::function<void(const KtGeExtent&)>&) override {}
    const KtTransform* Transform() const override { return nullptr; }
    void ResetWorkingPlanes() override {}
};

// The view window's part (the drawing view window implements it).
class KtViewWindow {
public:
    virtual ~KtViewWindow() = default;
    // The client rectangle; false when the window has none.
    virtual bool GetClientRect(CRect& rect) = 0;
    // The window rectangle in screen coordinates, and a client point turned
    // to screen coordinates.
    virtual bool GetWindowRect(CRect& rect) = 0;
    virtual CPoint ClientToScreen(const CPoint& p) = 0;
    // The window's drawing context, null for none.
    virtual KtDC* GetKtDC() = 0;
    // Marks the drawing context's back-buffer bitmap invalid.
    virtual void InvalidateBitmap() = 0;
    // The drawing context forgets its realised font (the scale changed).
    virtual void ResetFont() = 0;
    virtual void Invalidate(const CRect* rect, bool erase) = 0;
    virtual void UpdateWindow() = 0;
    virtual void ResetScrollPos(int command) = 0;
    virtual void InvalidateRuler() = 0;
    // The splitter around the window splits or joins its panes.
    virtual void SplitPanes() = 0;
    virtual void UnsplitPanes() = 0;
    // The standard-view command the window shows (1700, 1703, 1704).
    virtual void SetStandardView(int command) = 0;
    // Whether the window shows a rubber band now, and taking it away and
    // drawing it again.
    virtual bool ShowsRubberBand() = 0;
    virtual void Unrubberband() = 0;
    virtual void Rubberband() = 0;
    // The surface the window draws on, null for none.
    virtual cairo_t* Surface() = 0;
};

// The application's part, installed once by the application object.
class KtViewApp {
public:
    virtual ~KtViewApp() = default;
    // CommandSend(command, flags, view, argument): 324 fits the view to its
    // drawing's extent.
    virtual void CommandSend(int command, int flags, KtView* view, int argument) = 0;
    // Posts a command to the main window.
    virtual void PostCommand(int command) = 0;
    // The display is a 256-colour palette display (application state flag 0x1).
    virtual bool IsPaletteDisplay() = 0;
};

void KtSetViewApp(KtViewApp* app);
KtViewApp* KtGetViewApp();
