#pragma once
// Idle-time painting: views draw their drawing's entities in slices, layer
// by layer in the planner's paint order, while the user can still work; and
// the small view services of the C-callable layer (palettes, the cached pen).
//
// The views, their drawings and drawing contexts live in layers above; the
// painter reaches them through the two interfaces here, which those layers
// implement and install (tests install fakes).
#include <cstdint>
#include <vector>

// What the painter needs of one view, its drawing and its drawing context.
class KtPaintView {
public:
    enum class Step {
        Entity,    // the next entity of the layer position is taken
        LayerDone, // the layer position has no more entities
        Refused,   // the entity walk refuses to go on
    };

    virtual ~KtPaintView() = default;
    virtual bool IsComplete() const = 0;
    virtual void SetComplete(bool complete) = 0;
    virtual bool RestartPending() const = 0; // the restart bit (0x10) of the view's state
    virtual void ClearRestart() = 0;
    virtual bool BackgroundPaintOn() const = 0; // the view's own setting
    // The current layer position, kept between calls.
    virtual int& LayerPosition() = 0;
    // The planner layers' paint order (LvLayers::GetPaintOrder through the drawing).
    virtual std::vector<int> PaintOrder() = 0;
    // Resets the drawing's entity walk for painting; false when refused.
    virtual bool ResetWalkForPainting() = 0;
    virtual Step NextEntity(int paintPosition) = 0;
    // Opens the drawing context and notes the display's nearest colour to the sheet colour.
    virtual void OpenContext() = 0;
    // Renders the entity taken, with the view's painting bit (2) set.
    virtual void RenderEntity() = 0;
    // Copies the context's back buffer to the screen.
    virtual void FlushToScreen() = 0;
    virtual void ReleaseContext() = 0;
    // The drawing context's pen cache (SelectViewPen of the drawing context).
    virtual void SelectViewPen(int pen, int style, uint32_t colour) = 0;
};

// The application's views and clock.
class KtPaintViews {
public:
    virtual ~KtPaintViews() = default;
    virtual KtPaintView* ActiveView() { return nullptr; }
    // The other views of the current drawing's document, then the views of
    // every other document of every document template, in that order.
    virtual std::vector<KtPaintView*> OtherViews() { return {}; }
    virtual bool IsBackgroundPaintEnabled() { return true; }
    // Milliseconds of a steady clock.
    virtual uint32_t TickCount();
    // Input from the user waits to be handled.
    virtual bool InputWaiting() { return false; }
};

// Installs views (null: none, a steady clock and no input) and returns the previous one.
KtPaintViews* KtSetPaintViews(KtPaintViews* views);
KtPaintViews& KtGetPaintViews();

// The flush interval and time budget of the active view at idle time.
inline constexpr uint32_t kIdleDeadline = 10;
inline constexpr uint32_t kIdleFlushInterval = 1000;

// Paints the next slices of a view: 0 when it is complete or nothing needs
// painting, 1 when its drawing has nothing to paint (no paint order, or the
// walk refused), 2 when it stopped for waiting input once deadline
// milliseconds had passed. The back buffer reaches the screen every
// flushInterval milliseconds and when the painting stops.
int CAD_ViewBackgroundPaint(KtPaintView* view, uint32_t deadline, uint32_t flushInterval);
// Marks the view complete and, when a restart is pending, paints it with
// the setting PaintTime as budget and flush interval.
void CAD_ViewRepaintNow(KtPaintView* view);
// The idle work of the application: true while some view has painting to
// do (or background painting is off); false without an active view or when
// every view is complete.
bool CAD_IdlePaint();

// No display here has 8 bits per pixel with a palette: false.
bool CAD_IsPaletteDisplay();
// Palettes belong to 8-bit displays: nothing to do.
void CAD_ViewCreatePalette(KtPaintView* view);
// The C entry of the drawing context's pen cache.
void CAD_ViewSelectPen(KtPaintView* view, int pen, int style, uint32_t colour);
