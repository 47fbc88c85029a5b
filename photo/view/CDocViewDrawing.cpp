// The editing view's drawing: the page through the zoom into a back buffer,
// the grid, the renderings into pictures, the repaint area of a component
// and the update hints; the context each component is painted with and the
// document's drawing hooks.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "photo/document/CLumoraShapeDraw.h"
#include "photo/effects/ColorMatrix.h"
#include "photo/view/CDocView.h"
#include "photo/view/CLumoraTracker.h"
#include "photo/view/CViewWindow.h"
#include "platform/PfGraphics.h"

namespace {

// The page's drop shadow: its offset and colour.
constexpr int kShadowDx = 8;
constexpr int kShadowDy = 10;
constexpr PfColor kShadowColour = PfColor::Rgb(64, 64, 64);
// Quality numbers of the drawing platform.
constexpr int kInterpolationLowQuality = 1;
constexpr int kInterpolationNearest = 5;
constexpr int kSmoothingNone = 3;
constexpr int kCompositingHighSpeed = 1;
constexpr int kCompositingSourceOver = 0;
constexpr int kPixelOffsetHighQuality = 2;
// Light types drawn without pools.
constexpr int kLightRound = 500;
constexpr int kLightPlain = 503;

// Sums are worked out in 64 bits and cut back here, so a rectangle near the end of the range stops
// at its limit and does not wrap round to the other side.
std::int32_t Clamp32(std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

// Width and height tests further down assume left <= right and top <= bottom, so a rectangle drawn
// from right to left, such as left 50 and right 10, has its edges swapped first.
tagRECT Normalised(tagRECT r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

// Saturating at the ends of the 32-bit range.
tagRECT Inflated(const tagRECT& r, std::int64_t dx, std::int64_t dy)
{
    return tagRECT{Clamp32(r.left - dx), Clamp32(r.top - dy), Clamp32(r.right + dx), Clamp32(r.bottom + dy)};
}

// Empty rectangles get no special treatment: one at 0,0 still stretches the result to the origin.
tagRECT Union(const tagRECT& a, const tagRECT& b)
{
    return tagRECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                   std::max(a.bottom, b.bottom)};
}

// Reads the first point unconditionally, so count must be at least 1. Right and bottom are the
// largest coordinates themselves, not one past them; a single point gives a box of no size.
tagRECT BoxOf(const tagPOINT* points, std::size_t count)
{
    tagRECT r{points[0].x, points[0].y, points[0].x, points[0].y};
    for (std::size_t i = 1; i < count; ++i)
        r = Union(r, tagRECT{points[i].x, points[i].y, points[i].x, points[i].y});
    return r;
}

std::int64_t Width(const tagRECT& r) { return std::int64_t{r.right} - r.left; }
std::int64_t Height(const tagRECT& r) { return std::int64_t{r.bottom} - r.top; }

PfRectF ToF(const tagRECT& r) { return PfRectF{float(r.left), float(r.top), float(Width(r)), float(Height(r))}; }

// Forces smoothing off whatever interpolation is asked for. Callers that pass 0 to drop the
// interpolation must therefore call SetSmoothingMode(0) after it, not before; the compositing and
// pixel offset settings stay as set here.
void SetBackgroundQuality(PfGraphics& g, int interpolation)
{
    g.SetInterpolationMode(interpolation);
    g.SetSmoothingMode(kSmoothingNone);
    g.SetCompositingQuality(kCompositingHighSpeed);
    g.SetCompositingMode(kCompositingSourceOver);
    g.SetPixelOffsetMode(kPixelOffsetHighQuality);
}

// Floor division, for grid lines left and above the page.
std::int64_t FloorTo(std::int64_t v, std::int64_t s) { return (v >= 0 ? v / s : -((-v + s - 1) / s)) * s; }

// The six rendering options an off-screen rendering overrides, restored
// when it ends.
class RenderOptionsScope {
public:
    // m_options refers to the application's own options, so the override is seen by everything
    // that reads them while the scope lives. The copy is taken through that reference, which must
    // stay declared ahead of m_saved to be bound first.
    RenderOptionsScope(bool highQuality) : m_options(CLumoraViewApp::Get().m_options.render), m_saved(m_options)
    {
        m_options.hqBackground = m_options.hqObject = highQuality ? 1 : 0;
        m_options.draftMode = 0;
        m_options.showOrnament = 0;
    }
    // The whole structure goes back, so a change made to one of its other fields during the scope
    // is lost as well.
    ~RenderOptionsScope() { m_options = m_saved; }
    RenderOptionsScope(const RenderOptionsScope&) = delete;
    RenderOptionsScope& operator=(const RenderOptionsScope&) = delete;

private:
    CLumoraRenderOptions& m_options;
    CLumoraRenderOptions m_saved;
};

} // namespace

// Built afresh from the current fields at each call, so a temporary change of the options
// (RenderOptionsScope) or of m_lightingView reaches the components painted meanwhile. The context
// holds pointers into the application and this view and must not outlive them.
CLumoraPaintContext CDocView::PaintContext()
{
    CLumoraViewApp& app = CLumoraViewApp::Get();
    const CLumoraRenderOptions& options = app.m_options.render;
    CLumoraPaintContext ctx;
    ctx.hqObject = options.hqObject != 0;
    ctx.draftMode = options.draftMode != 0;
    ctx.showOrnament = options.showOrnament != 0;
    ctx.aliasObject = &app.m_options.render.aliasObject;
    ctx.shadowPoint = &app.m_options.shadowPoint;
    ctx.maxTextureSize = app.m_options.maxTextureSize;
    ctx.isSelected = [this](const CLumoraComponent& c) { return IsSelected(&c); };
    ctx.sharedPictures = m_singleImage != 0;
    ctx.pictureCache = this;
    ctx.lightingMode = m_lightingView != 0;
    ctx.nightView = m_nightDraw != 0;
    ctx.lightingLevel = m_nightLevel;
    ctx.fade = m_animationPercent;
    ctx.fadedLayer = m_animationLayer;
    ctx.currentTool = m_nCurrentTool;
    ctx.isLayerVisible = [&app](const std::string& category) { return app.IsCategoryShown(category); };
    ctx.brushColor = PfColor::FromRef(m_brushColor);
    return ctx;
}

void CDocView::InstallDrawing()
{
    CLumoraTracker::InstallDrawHook();
    // The installed hooks are read back and only the draw entry is replaced, so the other entries
    // keep their values. Starting from an empty set would drop them.
    CLumoraDrawHooks hooks = CLumoraEngineDoc::GetDrawHooks();
    // The painter draws into the context's bitmap through the context's
    // transform: page size for renderings, the zoom for the window.
    hooks.draw = [](CLumoraComponent& c, PfGraphics& g, CLumoraViewBase* view) {
        CLumoraPaintContext ctx;
        if (auto* docView = dynamic_cast<CDocView*>(view)) {
            // A component wholly outside the picture being painted (a back
            // buffer of a small area) would paint nothing there.
            if (!docView->PaintsInto(c, g))
                return;
            ctx = docView->PaintContext();
        }
        // Set after the context has been filled, because the assignment from PaintContext replaces
        // the whole structure. A view of another kind skips both the area test and that assignment
        // and paints with a default context.
        ctx.pageTransform = g.GetTransform();
        LumoraDrawComponent(c, g.Target(), ctx);
    };
    CLumoraEngineDoc::SetDrawHooks(hooks);
}

// ---- Page drawing -------------------------------------------------------------------

tagRECT CDocView::BackBufferRect(const tagRECT& clientClip) const
{
    // The trip to page units and back makes up for rounding, as page coordinates are whole
    // numbers. At zoom 2 without scrolling, client 10 to 20 becomes page 5 to 10, is widened to 4
    // to 11 and returns as client 8 to 22.
    const CZoomMapping dc = ScreenMapping();
    const tagRECT page = Inflated(Normalised(dc.DeviceToLogical(Normalised(clientClip))), 1, 1);
    return Normalised(dc.LogicalToDevice(page));
}

PfBitmap* CDocView::PaintBuffer(int width, int height)
{
    if (m_paintBuffer && m_paintBuffer->Width() == width && m_paintBuffer->Height() == height) {
        // As a new one: transparent black.
        m_paintBuffer->Flush();
        // Cleared row by row through Row, which makes no assumption that one row follows the other
        // directly in memory; a pixel takes four bytes.
        for (int y = 0; y < height; ++y)
            std::memset(m_paintBuffer->Row(y), 0, std::size_t(width) * 4);
        m_paintBuffer->MarkDirty();
        return m_paintBuffer.get();
    }
    // Another size replaces the buffer, which ends the pointer given out before. If the creation
    // fails the member is null, and the next call tries again.
    m_paintBuffer = PfBitmap::Create(width, height, PfPixelFormat::Argb32);
    return m_paintBuffer.get();
}

void CDocView::OnDraw(PfBitmap& target, const tagRECT& bufferRect, bool printing)
{
    if (!m_pDocument)
        return;
    PfGraphics g(target);
    if (!g.IsOk())
        return;
    CZoomMapping dc;
    OnPrepareDC(dc);
    // The buffer's corner is taken off in the matrix, so that the client pixel at bufferRect's
    // left and top lands on pixel 0,0 of the target.
    g.SetTransform(dc.Matrix(tagPOINT{bufferRect.left, bufferRect.top}));
    const tagRECT clipPage = Inflated(Normalised(dc.DeviceToLogical(bufferRect)), 1, 1);
    DrawPage(g, clipPage, printing, true);
    if (!printing && m_showGrid) {
        // The whole client area is passed even for a small repaint, because DrawGrid starts its
        // lines from the area's left and top edges. With grid size 20 the step is 70: an area
        // starting at page 0 gives lines at -60, 10 and 80, one starting at 100 gives 40 and 110,
        // so partial repaints would not join up.
        const tagRECT client = GetWindow() ? GetWindow()->GetClientRect() : bufferRect;
        DrawGrid(g, client);
    }
}

void CDocView::DrawPage(PfGraphics& g, const tagRECT& clipPage, bool printing, bool)
{
    CLumoraViewApp& app = CLumoraViewApp::Get();
    const CLumoraRenderOptions& options = app.m_options.render;
    // Day cache: the page without lighting, kept while the night view shows.
    if (!m_lightingView) {
        // Without lighting there is nothing to keep. With lighting in draft mode neither branch
        // runs, and a cache made earlier stays as it is.
        m_dayCache.reset();
    } else if (!options.draftMode) {
        m_dayCache.reset();
        // Passing 0 to RenderPage is not enough: PaintContext and ComponentPageRect read
        // m_lightingView themselves while the components are painted, so it is switched off for
        // the rendering and on again after it. RenderPage does not come back through DrawPage, so
        // this does not recurse.
        m_lightingView = 0;
        m_dayCache = RenderPage(0, tagPOINT{kLumoraUnset, kLumoraUnset}, tagPOINT{kLumoraUnset, kLumoraUnset}, false,
                                false);
        m_lightingView = 1;
    }
    const tagSIZE size = m_pDocument->m_sizePage;
    const tagRECT page{0, 0, size.cx, size.cy};
    if (!printing) {
        // The workspace fills the target in device pixels, so the zoom is taken off for it and put
        // back for the shadow, which is in page units and grows with the zoom: 8 units across are
        // 16 pixels at zoom 2.
        const PfMatrix transform = g.GetTransform();
        g.ResetTransform();
        g.FillRectangle(PfBrush::Solid(PfColor::FromRef(app.AppWorkspaceColor())),
                        PfRectF{0, 0, float(g.Target().Width()), float(g.Target().Height())});
        g.SetTransform(transform);
        g.FillRectangle(PfBrush::Solid(kShadowColour),
                        ToF(tagRECT{page.left + kShadowDx, page.top + kShadowDy, page.right + kShadowDx,
                                    page.bottom + kShadowDy}));
    }
    const bool draft = options.draftMode != 0;
    const PfBitmap* source = m_background.get();
    // With draft mode on the first condition always holds, so the draft cache stands in for the
    // background exactly when draft mode is on, a drag is running and the cache exists.
    if (!(options.hqBackground && !draft) && m_draftDrag && m_draftCache && draft)
        source = m_draftCache.get();
    if (source) {
        SetBackgroundQuality(g, options.hqBackground && !draft ? kInterpolationLowQuality : kInterpolationNearest);
        // Copied at the page's size from the picture's corner.
        g.DrawImage(*source, ToF(page), PfRect{0, 0, std::min<int>(source->Width(), page.right),
                                               std::min<int>(source->Height(), page.bottom)});
        SetBackgroundQuality(g, 0);
        // Must follow the call above, which turns smoothing off again; otherwise the components
        // would inherit that setting.
        g.SetSmoothingMode(0);
    }
    if (!printing) {
        // One device pixel around the page, whatever the zoom.
        const PfMatrix transform = g.GetTransform();
        // The corners are rounded to whole pixels and the pen centred half a pixel outside them. A
        // page from device column 10 to 650 gets its lines centred at 9.5 and 650.5, in the
        // columns just before and just after the page, so the frame covers none of the picture.
        const PfPointF a = transform.Transform(PfPointF{0, 0});
        const PfPointF b = transform.Transform(PfPointF{float(page.right), float(page.bottom)});
        g.ResetTransform();
        g.DrawRectangle(PfPen(kPfBlack, 1), PfRectF{std::round(a.x) - 0.5f, std::round(a.y) - 0.5f,
                                                    std::round(b.x) - std::round(a.x) + 1,
                                                    std::round(b.y) - std::round(a.y) + 1});
        g.SetTransform(transform);
    }
    if (app.m_pattern.mode == CLumoraPatternState::kModeMask && Width(app.m_pattern.rect) > 0 &&
        Height(app.m_pattern.rect) > 0)
        m_patternRect = app.m_pattern.rect;
    // Raised only around the components: IsActiveView answers false meanwhile, so whatever asks
    // the view during a printout finds it inactive.
    m_bPrinting = printing;
    m_pDocument->DrawComponents(g, this, clipPage, false, false, m_lightingView != 0, true, false);
    m_bPrinting = false;
    // Laid on last, so it darkens the components along with the background, but only within the
    // page rectangle. An alpha of 128 turns white 255 into about 127; printouts get the veil too.
    if (m_veilAlpha != 0) {
        SetBackgroundQuality(g, kInterpolationLowQuality);
        g.FillRectangle(PfBrush::Solid(PfColor(m_veilAlpha, 0, 0, 0)), ToF(page));
    }
}

void CDocView::DrawGrid(PfGraphics& g, const tagRECT& clientArea)
{
    if (!m_pDocument)
        return;
    // The dot loops advance by this value, so a grid size of 0 or less is raised to 1; with 0 they
    // would never end.
    const std::int64_t s = std::max<std::int32_t>(1, m_pDocument->m_nGridSize);
    // The area comes from the screen mapping, but the points are placed through the transform of
    // the graphics, which also carries the offset of the back buffer.
    const CZoomMapping dc = ScreenMapping();
    const tagRECT area = Inflated(Normalised(dc.DeviceToLogical(clientArea)), 50, 50);
    const float zoom = GetZoomScale();
    const PfMatrix transform = g.GetTransform();
    // Cut down to whole pixels, so that each dot fills one pixel and is not spread over its
    // neighbours.
    const auto device = [&transform](std::int64_t x, std::int64_t y) {
        const PfPointF p = transform.Transform(PfPointF{float(x), float(y)});
        return PfPointF{std::floor(p.x), std::floor(p.y)};
    };
    const bool wasDifference = g.Difference();
    const int smoothing = g.SmoothingMode();
    g.ResetTransform();
    // White drawn as a difference inverts what lies beneath, so the grid shows on light and dark
    // pictures alike.
    g.SetDifference(true);
    g.SetSmoothingMode(kSmoothingNone);
    const PfBrush white = PfBrush::Solid(kPfWhite);
    // Rounded down to a multiple of the grid size, also below zero: with size 20, -53 gives -60.
    // Plain division would give -40 and leave a strip at the edge without grid.
    const std::int64_t x0 = FloorTo(area.left, s), y0 = FloorTo(area.top, s);
    // At half size and below the dots would crowd together, so only the lines are drawn.
    if (zoom > 0.5f) {
        for (std::int64_t y = y0; y < area.bottom; y += s)
            for (std::int64_t x = x0; x < area.right; x += s) {
                const PfPointF p = device(x, y);
                g.FillRectangle(white, PfRectF{p.x, p.y, 1, 1});
            }
    }
    // The line spacing is the grid size plus a fixed amount and not a multiple of it: size 20
    // gives lines every 70 units, or every 120 below half zoom.
    const std::int64_t step = s + (zoom < 0.5f ? 100 : 50);
    const PfPen pen(kPfWhite, 1);
    // The loops find the last line position inside the area, where the strokes the other way end.
    // From 0 with step 70 and an edge at 300 that is 280. If the area holds no step, the start
    // value stands.
    std::int64_t lastY = y0, lastX = x0;
    for (std::int64_t y = y0; y < area.bottom; y += step)
        lastY = y;
    for (std::int64_t x = x0; x < area.right; x += step)
        lastX = x;
    // Each line as one stroke from its first step to its last, so no pixel
    // of a line is inverted twice.
    for (std::int64_t x = x0; x < area.right; x += step) {
        const PfPointF a = device(x, area.top), b = device(x, lastY);
        g.DrawLine(pen, PfPointF{a.x + 0.5f, a.y}, PfPointF{b.x + 0.5f, b.y});
    }
    for (std::int64_t y = y0; y < area.bottom; y += step) {
        const PfPointF a = device(area.left, y), b = device(lastX, y);
        g.DrawLine(pen, PfPointF{a.x, a.y + 0.5f}, PfPointF{b.x, b.y + 0.5f});
    }
    // The caller goes on with the same graphics, so the drawing mode, smoothing and transform
    // return to what they were.
    g.SetDifference(wasDifference);
    g.SetSmoothingMode(smoothing);
    g.SetTransform(transform);
}

// ---- Renderings into pictures -------------------------------------------------------------

std::unique_ptr<PfBitmap> CDocView::RenderPage(int withLighting, tagPOINT from, tagPOINT to, bool highQuality,
                                               bool selectedOnly)
{
    if (!m_pDocument)
        return nullptr;
    const tagSIZE page = m_pDocument->m_sizePage;
    std::unique_ptr<PfBitmap> bitmap = PfBitmap::Create(page.cx, page.cy, PfPixelFormat::Argb32);
    if (!bitmap)
        return nullptr;
    {
        // The block ends the graphics and the option override before the bitmap is filtered or
        // handed back.
        PfGraphics g(*bitmap);
        if (!g.IsOk())
            return nullptr;
        // A page larger than its picture shows white beyond it.
        g.Clear(kPfWhite);
        if (m_background) {
            SetBackgroundQuality(g, highQuality ? kInterpolationLowQuality : kInterpolationNearest);
            g.DrawImage(*m_background, PfRectF{0, 0, float(page.cx), float(page.cy)},
                        PfRect{0, 0, std::min<int>(m_background->Width(), page.cx),
                               std::min<int>(m_background->Height(), page.cy)});
            SetBackgroundQuality(g, 0);
            g.SetSmoothingMode(0);
        }
        // Must live through DrawComponents, since the options are read again for each component
        // painted. The background above does not depend on it and takes its quality from the
        // parameter.
        RenderOptionsScope scope(highQuality);
        const tagRECT whole{0, 0, page.cx, page.cy};
        // selectedOnly counts only without lighting; the lighted rendering passes false in its
        // place.
        if (withLighting)
            m_pDocument->DrawComponents(g, this, whole, false, true, true, true, false);
        else
            m_pDocument->DrawComponents(g, this, whole, false, true, false, true, selectedOnly);
    }
    // Only x is tested for the unset mark; y is not looked at.
    if (from.x == kLumoraUnset)
        return bitmap;
    ApplyImageFilter(bitmap.get(), kImageFilterWhiteRemap, 0);
    std::unique_ptr<PfBitmap> canvas = PfBitmap::Create(page.cx, page.cy, PfPixelFormat::Argb32);
    if (!canvas)
        return nullptr;
    PfGraphics g(*canvas);
    g.Clear(kPfWhite);
    // Moving from 100,100 to 130,90 puts the page's corner at 30,-10: the strip left free stays
    // white, and what leaves the canvas is cut off. The differences are taken in 64 bits, so
    // distant points do not overflow.
    g.DrawImage(*bitmap,
                PfRectF{float(std::int64_t{to.x} - from.x), float(std::int64_t{to.y} - from.y), float(page.cx),
                        float(page.cy)},
                PfRect{0, 0, page.cx, page.cy});
    return canvas;
}

std::unique_ptr<PfBitmap> CDocView::RenderToHBitmap(int withLighting, tagPOINT from, tagPOINT to)
{
    // Unlike RenderPage this one works at the size of the background picture and needs one to
    // exist. It also leaves the rendering options alone, so the draft and quality settings in
    // force apply.
    if (!m_background || !m_pDocument)
        return nullptr;
    // Painting goes into a copy, because the components would otherwise become part of the
    // background itself.
    std::unique_ptr<PfBitmap> copy = m_background->Clone(
        PfRect{0, 0, m_background->Width(), m_background->Height()}, PfPixelFormat::Argb32);
    if (!copy)
        return nullptr;
    {
        PfGraphics g(*copy);
        const tagRECT whole{0, 0, copy->Width(), copy->Height()};
        m_pDocument->DrawComponents(g, this, whole, false, true, withLighting != 0, true, false);
    }
    if (from.x == kLumoraUnset)
        return copy->Clone(PfRect{0, 0, copy->Width(), copy->Height()}, PfPixelFormat::Rgb24);
    std::unique_ptr<PfBitmap> canvas = PfBitmap::Create(copy->Width(), copy->Height(), PfPixelFormat::Argb32);
    if (!canvas)
        return nullptr;
    {
        PfGraphics g(*canvas);
        g.Clear(kPfWhite);
        g.DrawImage(*copy,
                    PfRectF{float(std::int64_t{to.x} - from.x), float(std::int64_t{to.y} - from.y),
                            float(copy->Width()), float(copy->Height())},
                    PfRect{0, 0, copy->Width(), copy->Height()});
    }
    // Here the filter runs on the shifted canvas, after its graphics has ended, whereas RenderPage
    // filters before the shift. Both ways out of this method give a 24-bit picture without alpha.
    ApplyImageFilter(canvas.get(), kImageFilterWhiteRemap, 0);
    return canvas->Clone(PfRect{0, 0, canvas->Width(), canvas->Height()}, PfPixelFormat::Rgb24);
}

std::unique_ptr<PfBitmap> CDocView::RenderFlatComponents(int& count, bool forCompanion)
{
    if (!m_pDocument)
        return nullptr;
    const tagSIZE page = m_pDocument->m_sizePage;
    std::unique_ptr<PfBitmap> bitmap = PfBitmap::Create(page.cx, page.cy, PfPixelFormat::Argb32);
    if (!bitmap)
        return nullptr;
    PfGraphics g(*bitmap);
    if (!g.IsOk())
        return nullptr;
    g.Clear(kPfWhite);
    if (m_background)
        g.DrawImage(*m_background, PfRectF{0, 0, float(page.cx), float(page.cy)},
                    PfRect{0, 0, std::min<int>(m_background->Width(), page.cx),
                           std::min<int>(m_background->Height(), page.cy)});
    RenderOptionsScope scope(true);
    const tagRECT whole{0, 0, page.cx, page.cy};
    const bool lights = m_lightingView != 0;
    // count is written only here. When null is returned it keeps the caller's value, so it should
    // be set beforehand.
    count = forCompanion ? m_pDocument->DrawBackgroundLayer(g, this, whole, false, true, lights, true)
                         : m_pDocument->DrawSceneBackdrop(g, this, whole, false, true, lights, true);
    return bitmap;
}

// ---- Repaints -------------------------------------------------------------------------------

tagRECT CDocView::ComponentClientRect(const CLumoraComponent* component, bool& wholeWindow) const
{
    tagRECT r = ComponentPageRect(component, wholeWindow);
    if (wholeWindow)
        return tagRECT{};
    // The room for shadows and light is added in page units and so scales with the zoom; what
    // follows is added in client pixels.
    r = Normalised(ScreenMapping().LogicalToDevice(Normalised(r)));
    const float zoom = GetZoomScale();
    // Selection marks are allowed for only while this view is active. The room grows with the zoom
    // and is cut to whole pixels: 9 at zoom 1.5.
    if (m_active && IsSelected(component)) {
        const auto handles = static_cast<std::int64_t>(zoom * 6);
        r = Inflated(r, handles, handles);
    }
    const std::int64_t pen = component->GetPenWidth();
    const int decorations = (component->GetStartArrow() != CLumoraComponent::kNoArrow ? 1 : 0) +
                            (component->GetEndArrow() != CLumoraComponent::kNoArrow ? 1 : 0);
    // The pen counts once for the outline and once more for each arrow end. At zoom 1 with pen 3
    // and two arrows this is 1 + 3 + (6 + 6) = 16 pixels on every side.
    const std::int64_t more = static_cast<std::int64_t>(zoom) + pen + (decorations * pen + 6);
    return Inflated(r, more, more);
}

tagRECT CDocView::ComponentPageRect(const CLumoraComponent* component, bool& wholeWindow) const
{
    wholeWindow = false;
    tagRECT r = Normalised(component->GetBounds());
    // Taken before anything is added, so the shares further down refer to the component's own size
    // and do not build on one another.
    const std::int64_t w = Width(r), h = Height(r);
    // A half of the size on each side, in whole-number steps: a width of 120 adds 20 + 40 = 60
    // left and right.
    if (component->m_bShadow || component->m_bDepthShadow)
        r = Inflated(r, w / 6 + w / 3, h / 6 + h / 3);
    if (const auto* light = dynamic_cast<const CLumoraLight*>(component)) {
        if (light->m_nLightType != kLightRound && light->m_nLightType != kLightPlain && !light->m_points.empty() &&
            light->m_points[0].x != kLumoraUnset) {
            // With lighting on, no rectangle is worked out for such a light. The rectangle
            // returned is empty then, so callers must look at wholeWindow before using it.
            if (m_lightingView) {
                wholeWindow = true;
                return tagRECT{};
            }
            r = Inflated(Union(BoxOf(light->m_points.data(), light->m_points.size()), r), 50, 50);
        }
    }
    if (const auto* poly = dynamic_cast<const CLumoraPoly*>(component)) {
        // The quad is read only when its first corner has been set; an unset corner would stretch
        // the box to the far end of the range.
        if (poly->m_points.size() > 2 && poly->m_quad[0].x != kLumoraUnset)
            r = Inflated(Union(BoxOf(poly->m_quad, 4), r), 50, 50);
        if (m_lightingView) {
            const int kind = component->m_nKind;
            const std::size_t n = poly->m_points.size();
            if (kind == 10 || kind == 18) {
                if (n == 0) {
                    wholeWindow = true;
                    return tagRECT{};
                }
                r = Inflated(r, static_cast<std::int64_t>(double(w) * 0.25), static_cast<std::int64_t>(double(h) * 0.25));
            } else if (kind == 11) {
                if (n < 2) {
                    wholeWindow = true;
                    return tagRECT{};
                }
                // The room above and below follows the height between the first two points, within
                // limits: a difference of 40 gives 52, one of 10 is raised to 50 and one of 300 is
                // cut to 200.
                float d = float(std::abs(std::int64_t{poly->m_points[1].y} - poly->m_points[0].y)) * 1.3f;
                d = std::clamp(d, 50.0f, 200.0f);
                r = Inflated(r, static_cast<std::int64_t>(double(w) * 0.35), static_cast<std::int64_t>(d));
            } else if (kind == 12 || kind == 19) {
                if (n < 2) {
                    wholeWindow = true;
                    return tagRECT{};
                }
                r = Inflated(r, static_cast<std::int64_t>(double(w) * 0.1), static_cast<std::int64_t>(double(h) * 0.1));
            }
        }
    }
    return Normalised(r);
}

bool CDocView::PaintsInto(const CLumoraComponent& component, const PfGraphics& graphics) const
{
    float m[6];
    graphics.GetTransform().GetElements(m);
    // Only a plain scale and shift is worked back to the page.
    if (m[1] != 0 || m[2] != 0 || !(m[0] > 0) || !(m[3] > 0))
        return true;
    const PfBitmap& target = graphics.Target();
    // The transform worked backwards gives the part of the page that the target covers. With scale
    // 2, shift -100 and a target 300 wide, it runs from 50 to 200.
    const double left = (0 - m[4]) / m[0], top = (0 - m[5]) / m[3];
    const double right = (target.Width() - m[4]) / m[0], bottom = (target.Height() - m[5]) / m[3];
    bool whole = false;
    const tagRECT r = ComponentPageRect(&component, whole);
    if (whole)
        return true;
    // Room for what a component paints beyond its rectangle (pens, arrows,
    // perspective), generous: leaving out is only a saving. A catalogue
    // picture without outline or shadows paints only within its bounds
    // (rotation included); so close neighbours of a dragged picture are not
    // painted again on every frame.
    const bool plainPicture = component.m_nKind == 4 && component.m_bObjectPicture && component.GetPicture() &&
                              !component.IsOutlined() && !component.m_bShadow && !component.m_bDepthShadow &&
                              !component.m_bAlongLine && !dynamic_cast<const CLumoraLight*>(&component);
    // For other components half of the longer side is added as well: 100 by 40 with pen 2 gives 50
    // + 50 + 6 = 106 units.
    const double margin = plainPicture
        ? 2.0
        : 50 + std::max(Width(r), Height(r)) / 2.0 + std::max(0, component.GetPenWidth()) * 3.0;
    // Only a component lying strictly beyond an edge is left out; one that just touches it is
    // painted.
    return !(r.right + margin < left || r.left - margin > right || r.bottom + margin < top || r.top - margin > bottom);
}

void CDocView::InvalidateComponent(const CLumoraComponent* component)
{
    if (!component)
        return;
    try {
        bool whole = false;
        // Worked out from the component's present bounds, so a component that moves has to be
        // invalidated both before and after the move.
        const tagRECT r = ComponentClientRect(component, whole);
        CViewWindow* window = GetWindow();
        if (!window)
            return;
        if (whole)
            window->InvalidateAll(true);
        else
            window->InvalidateClient(r, false);
    } catch (...) {
        // A repaint that cannot be worked out is left to the next one.
    }
}

void CDocView::OnUpdate(int hint, const CLumoraComponent* component)
{
    // Counts every call, also one whose hint leads to no repaint.
    ++m_nUpdates;
    if (hint == 0) {
        if (CViewWindow* window = GetWindow())
            window->InvalidateAll(false);
    } else if (hint == 1) {
        InvalidateComponent(component);
    }
}

void CDocView::OnUpdateComponents(int hint, const std::vector<CLumoraComponent*>& components)
{
    ++m_nUpdates;
    if (hint == 2) {
        const std::vector<CLumoraComponent*>& list = components.empty() ? m_selection : components;
        for (CLumoraComponent* c : list)
            InvalidateComponent(c);
    } else if (hint == 3) {
        // The loop below removes entries from m_selection; walking that same vector meanwhile
        // would leave its iterators invalid. Nothing is done in this case, so a caller wanting the
        // selected components removed has to pass a copy of the list.
        if (&components == &m_selection)
            return;
        for (CLumoraComponent* c : components) {
            // The repaint area comes first: once out of the selection the component would get no
            // room for its marks, and they would stay on the screen. The component must still
            // exist here, because its bounds are read.
            InvalidateComponent(c);
            std::erase(m_selection, c);
        }
        // Once after the loop, when the selection no longer holds pointers to the deleted
        // components.
        CLumoraViewApp::Get().RefreshPanes(1);
    }
}
