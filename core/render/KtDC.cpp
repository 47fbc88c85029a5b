/*
 * Stands between a view and the renderer that draws it: a target is acquired from the window or
 * attached by the caller, a renderer is initialised on it, and both are given up together. Setters
 * record pen, layer, pattern, material and font and clear a "realised" flag; the Realize methods
 * later resolve the recorded state through the drawing's tables and hand it to the renderer,
 * skipping what is still valid. A new renderer therefore starts with those flags cleared. Points
 * go from local to world coordinates through the context's transform and from world to device
 * through the view.
 */
#include "core/render/KtDC.h"

#include <cmath>

#include "core/render/KtRendererCAD2D.h"
#include "core/render/KtView.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeInstance.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtTransform.h"
#include "platform/PfDrawTarget.h"

namespace {

KtDCApp g_defaultApp;
KtDCApp* g_app = nullptr;

constexpr int kLogPixelsX = 88;
constexpr int kLogPixelsY = 90;
// Request flags of a pen: draw it without the highlight, draw it solid.
constexpr unsigned kRqNoHighlight = 0x2000;
constexpr unsigned kRqSolidPen = 0x1000;
// The request flags a pen's realisation reads, here and in the renderers'
// CreatePen; the others leave the pen as it is.
constexpr unsigned kPenRequestFlags =
    kRqRubberband | kRqKeepSheetColour | kRqExactColour | kRqHairline | kRqNoHighlight | kRqSolidPen;

// The weights add up to 1 and the 0.5 rounds to nearest: pure red gives 0.2125 * 255 + 0.5 =
// 54.69, so 54, and white gives 255.5, so 255, which still fits the byte.
uint8_t Grey(COLORREF c)
{
    const double g =
        (PfRefRed(c) / 255.0 * 0.2125 + PfRefGreen(c) / 255.0 * 0.7154 + PfRefBlue(c) / 255.0 * 0.0721) * 255 + 0.5;
    return static_cast<uint8_t>(static_cast<int>(g));
}

} // namespace

// Returns the previous app so that a caller can put it back. The pointer is kept without
// ownership, so the app must outlive its use here; null brings back the default app.
KtDCApp* KtSetDCApp(KtDCApp* app)
{
    KtDCApp* before = g_app;
    g_app = app;
    return before;
}

KtDCApp& KtGetDCApp() { return g_app ? *g_app : g_defaultApp; }

KtDC::KtDC(KtDCWindow* viewWindow, unsigned flags)
    : m_pViewWindow(viewWindow), m_pView(viewWindow ? viewWindow->GetView() : nullptr), m_flags(flags)
{
    if (!viewWindow)
        m_flags |= kBitmapOff;
    m_pTransform = std::make_unique<KtTransform>((m_flags & k2D) ? 2 : 3);
    m_background = KtGetDCApp().SheetColor();
}

// The renderer is ended first because it was initialised on the target. A target that came through
// Attach belongs to the caller and is not released here.
KtDC::~KtDC()
{
    ReleaseRenderer();
    if (m_refCount > 0 && m_fromWindow && m_pViewWindow && m_deviceDC)
        m_pViewWindow->ReleaseTarget(m_deviceDC);
}

int KtDC::Setting(const char* name, int dflt) const { return KtGetDCApp().Setting(name, dflt); }

PfWindow* KtDC::GetSafeHwnd() const { return m_pView ? m_pView->Window() : nullptr; }

KtDCDrawing* KtDC::GetDwg() const
{
    if (!m_pView || !m_pView->Drawing())
        return nullptr;
    return m_pView->Drawing()->RenderTables();
}

// ---- Device targets ---------------------------------------------------------

void KtDC::StoreIntoView()
{
    // Has to run after each change of m_canvasDC, or the view would keep the surface of a target
    // that was given back. Without a target the view gets null.
    if (m_pView)
        m_pView->SetSurface(m_canvasDC ? m_canvasDC->Cairo() : nullptr);
}

void KtDC::AfterTargetTaken()
{
    // Runs after the renderer exists, because SetTransform hands the matrix to a renderer that
    // keeps its own and otherwise to m_pTransform.
    if (m_pView && m_pView->Drawing() && m_pView->Drawing()->Transform())
        SetTransform(*m_pView->Drawing()->Transform());
    StoreIntoView();
    // The 1.0 is multiplied by the drawing's global factor, so a drawing with a factor of 25 ends
    // up with a line scale of 25.
    if (GetDwg())
        SetLineScaleFactor(1.0);
}

HDC KtDC::GetDC(unsigned flags)
{
    // Calls nest: an inner GetDC shares the target already taken and ignores its flags, and each
    // success needs its own ReleaseDC.
    if (m_refCount > 0) {
        ++m_refCount;
        StoreIntoView();
        return m_canvasDC;
    }
    // A request for rubber band drawing leaves the figures on the screen; other requests take them
    // off first. ReleaseDC reads m_keepRubberband to know whether to draw them again.
    if (flags & kRqRubberband)
        m_keepRubberband = 1;
    else
        Unrubberband(31);
    HDC hdc = m_pViewWindow ? m_pViewWindow->AcquireTarget() : nullptr;
    if (!hdc)
        return nullptr;
    // The target is stored before GetRenderer, which passes m_canvasDC to the renderer's
    // Initialize. If no renderer accepts it, the block below hands the target back and clears the
    // state.
    m_deviceDC = m_canvasDC = hdc;
    m_fromWindow = true;
    m_refCount = 1;
    if (!GetRenderer(flags)) {
        m_refCount = 0;
        m_pViewWindow->ReleaseTarget(hdc);
        m_deviceDC = m_canvasDC = nullptr;
        m_fromWindow = false;
        StoreIntoView();
        return nullptr;
    }
    AfterTargetTaken();
    return m_canvasDC;
}

void KtDC::ReleaseDC()
{
    // The last release ends the renderer while its target still exists, then returns the target to
    // the window, and draws the figures again once the count is 0. With a count of 2 it only drops
    // to 1 and the renderer stays.
    if (m_refCount == 1) {
        ReleaseRenderer();
        if (m_fromWindow && m_pViewWindow && m_deviceDC)
            m_pViewWindow->ReleaseTarget(m_deviceDC);
        m_deviceDC = m_canvasDC = nullptr;
        m_fromWindow = false;
        m_refCount = 0;
        if (m_keepRubberband)
            m_keepRubberband = 0;
        else
            Rubberband(31);
    } else if (m_refCount > 1) {
        --m_refCount;
    }
    StoreIntoView();
}

// Draws on a target owned by the caller: m_fromWindow stays false, so neither ReleaseDC nor the
// destructor passes it to the window. Returns 1 once a renderer accepts the target, otherwise 0.
int KtDC::Attach(HDC hdc, int printing, int metafile)
{
    if (!hdc)
        return 0;
    if (printing)
        m_flags |= kPrinting;
    if (metafile)
        m_flags |= kMetafile;
    // Printed and metafile output has a white background; RealizePattern uses it for fills of
    // colour -3.
    if (m_flags & (kPrinting | kMetafile))
        m_background = 0xFFFFFF;
    Unrubberband(31);
    m_deviceDC = m_canvasDC = hdc;
    m_fromWindow = false;
    m_refCount = 1;
    if (!GetRenderer(0)) {
        m_refCount = 0;
        m_deviceDC = m_canvasDC = nullptr;
        return 0;
    }
    AfterTargetTaken();
    return 1;
}

// Gives the attached target back to the caller whatever the count is, without releasing it to the
// window. The printing and metafile flags go too, so later drawing is treated as screen drawing.
HDC KtDC::Detach(int redraw)
{
    HDC hdc = m_deviceDC;
    ReleaseRenderer();
    m_refCount = 0;
    m_deviceDC = m_canvasDC = nullptr;
    m_fromWindow = false;
    if (redraw)
        Rubberband(31);
    m_flags &= ~(kPrinting | kMetafile);
    StoreIntoView();
    return hdc;
}

// ---- Renderer ------------------------------------------------------------------

int KtDC::SetRenderType(int type)
{
    // Other types, such as 4, 5 and 7, are refused with -1 and change nothing. An accepted type
    // takes effect with the next renderer created, since GetRenderer keeps one that is still
    // valid.
    if (!(type == 0 || type == 1 || type == 2 || type == 3 || type == 6 || type == 8) || !m_pView)
        return -1;
    const int old = m_pView->RenderType();
    m_pView->SetRenderType(type);
    return old;
}

int KtDC::RenderType() const { return m_pView ? m_pView->RenderType() : 8; }
int KtDC::RenderEngine() const { return m_pView ? m_pView->RenderEngine() : 0; }

KtRenderer* KtDC::CreateRenderer(unsigned flags)
{
    // Type 8 is tested before the flags, so 0x180 turns a 3D type into a wire frame but leaves the
    // 2D renderer alone. An engine other than 0, 2 and 3 gives null, and GetRenderer fails.
    const int type = RenderType();
    if (type == 8)
        return new KtRendererCAD2D;
    if (type == 0 || type == 1 || (flags & 0x180))
        return new KtRendererWireFrame;
    const int engine = RenderEngine();
    if (engine == 0 || engine == 2 || engine == 3)
        return new KtRendererOpenGL(type, (m_flags & kBitmapOff) ? 2 : 1);
    return nullptr;
}

KtRenderer* KtDC::GetRenderer(unsigned flags)
{
    if (m_pRenderer && m_pRenderer->IsValid())
        return m_pRenderer.get();
    m_pRenderer.reset();
    if (!(flags & kRqRubberband))
        BitmapPredraw();
    std::unique_ptr<KtRenderer> r(CreateRenderer(flags));
    if (!r)
        return nullptr;
    // The new renderer has received none of the recorded state, so all of it has to be realised
    // again.
    m_penRealised = m_layerRealised = m_patternRealised = m_materialRealised = m_fontRealised = false;
    if (!r->Initialize(this, m_canvasDC)) {
        // A 3D view whose accelerated renderer refuses draws its wire frame.
        if (!dynamic_cast<KtRendererOpenGL*>(r.get()))
            return nullptr;
        r = std::make_unique<KtRendererWireFrame>();
        if (!r->Initialize(this, m_canvasDC))
            return nullptr;
    }
    // Stored only after Initialize has succeeded: until then m_pRenderer is null, and calls the
    // renderer makes back into this context find no renderer.
    m_pRenderer = std::move(r);
    return m_pRenderer.get();
}

// Takes ownership of the renderer. The old one is released first, so after a null argument or a
// refused Initialize the context has no renderer; unlike GetRenderer, there is no fall back to a
// wire frame.
int KtDC::InstallRenderer(std::unique_ptr<KtRenderer> renderer)
{
    ReleaseRenderer();
    if (!renderer)
        return 0;
    m_penRealised = m_layerRealised = m_patternRealised = m_materialRealised = m_fontRealised = false;
    if (!renderer->Initialize(this, m_canvasDC))
        return 0;
    m_pRenderer = std::move(renderer);
    return 1;
}

void KtDC::ReleaseRenderer()
{
    if (m_pRenderer)
        m_pRenderer->Terminate();
    BitmapPostdraw();
    m_pRenderer.reset();
}

// With a renderer its class decides. Without one the answer is predicted from the same type, flags
// and engine tests that CreateRenderer makes: type 6 with engine 2 gives 1, with engine 1 it gives
// 0.
int KtDC::IsWireframe(unsigned flags) const
{
    if (m_pRenderer)
        return dynamic_cast<KtRendererWireFrame*>(m_pRenderer.get()) != nullptr;
    const int type = RenderType();
    if (type == 0 || type == 1)
        return 1;
    if (type == 8)
        return 0;
    if (flags & 0x180)
        return 1;
    // The 3D slot refuses and its wire frame stands in.
    const int engine = RenderEngine();
    return (type == 2 || type == 3 || type == 6) && (engine == 0 || engine == 2 || engine == 3);
}

int KtDC::EnableLighting(int on) { return m_pRenderer ? m_pRenderer->EnableLighting(on) : 0; }
void KtDC::Erase(unsigned)
{
    if (m_pRenderer)
        m_pRenderer->Erase();
}
void KtDC::PreDraw(int a)
{
    if (m_pRenderer)
        m_pRenderer->PreDraw(a);
}
void KtDC::PostDraw()
{
    if (m_pRenderer)
        m_pRenderer->PostDraw();
}
int KtDC::PlayDisplayList() { return m_pRenderer && m_pRenderer->PlayDisplayList() ? 1 : 0; }
int KtDC::GetBitmapFormat() { return m_pRenderer ? m_pRenderer->GetBitmapFormat() : 0; }
void KtDC::DrawBitmap(void* dib, unsigned a, unsigned b, const KtGePoint3dArray& corners, unsigned flags)
{
    if (m_pRenderer)
        m_pRenderer->RenderBitmap(dib, a, b, corners, flags);
}

// ---- Drawing state ------------------------------------------------------------------

// The special pens resolve without the tables; any other row resolves as
// the tables answer for it, alike for all rows and layers in some tables.
bool KtDC::IsTableRow(int32_t pen) const
{
    return pen != kPenBlack && pen != kPenWhite && pen != kPenWhiteWide;
}

// The answer was recorded when the pen was last realised, so it counts only while the context
// still shows the same drawing.
bool KtDC::PenTablesAlike() const
{
    return m_penDwgAlike && GetDwg() == m_penDwg;
}

// Avoids making a pen again when the result would be the same. If the table answers all rows
// alike, going from one table row to another keeps the realised pen, while a change to or from a
// special pen does not. Hairline is compared as on or off, so 1 and 2 are the same look.
void KtDC::SetPen(int32_t pen, int highlight, int hairline)
{
    const bool sameLook = highlight == m_highlight && (hairline != 0) == (m_hairline != 0);
    if (pen == m_pen && sameLook)
        return;
    const bool keep = m_penRealised && sameLook && IsTableRow(m_pen) && IsTableRow(pen) && PenTablesAlike();
    m_pen = pen;
    m_highlight = highlight;
    m_hairline = hairline;
    m_penRealised = keep;
    // Remembers that the realised pen was made for another row; RealizePen then also compares the
    // request flags before reusing it.
    m_penKeptForRow = m_penKeptForRow || keep;
    if (m_pMaterial)
        m_materialRealised = false;
}

void KtDC::SetLayer(int32_t layer)
{
    if (layer == m_layer)
        return;
    m_layer = layer;
    m_layerRealised = false;
}

void KtDC::SetPattern(int32_t pattern, int32_t colour)
{
    if (pattern == m_pattern && colour == m_patternColour)
        return;
    m_pattern = pattern;
    m_patternColour = colour;
    m_patternRealised = false;
}

void KtDC::SetMaterial(KtMaterial* material)
{
    if (material == m_pMaterial)
        return;
    m_pMaterial = material;
    m_materialRealised = false;
}

void KtDC::SetMaterial(const KtGeMaterial* material)
{
    if (material == m_pEntityMaterial)
        return;
    m_pEntityMaterial = material;
    m_materialRealised = false;
}

void KtDC::SetFont(const KtGeFont& font)
{
    m_font = font;
    m_fontRealised = false;
}

void KtDC::SetLineScaleFactor(double f)
{
    KtDCDrawing* dwg = GetDwg();
    // The sign is dropped, and a product that is not finite or lies below 1e-6 becomes 1. A factor
    // of -2 with a global factor of 5 gives 10; a factor of 0 gives 1.
    const double g = dwg ? dwg->GlobalLineScaleFactor() : 1.0;
    const double v = std::fabs(f * g);
    m_lineScale = (std::isfinite(v) && v >= 1e-6) ? v : 1.0;
}

// Hands back the old factor so a caller can restore it. The drawing's global factor is not applied
// here, unlike in SetLineScaleFactor.
void KtDC::SetLineStyleFactor(double f, double* previous)
{
    if (previous)
        *previous = m_lineStyleFactor;
    const double v = std::fabs(f);
    m_lineStyleFactor = (std::isfinite(v) && v >= 1e-6) ? v : 1.0;
}

// ---- Realisation -----------------------------------------------------------------------

void KtDC::RealizeLayer()
{
    if (m_layerRealised)
        return;
    m_layerRealised = true;
    // Tables that answer every row alike answer so on any layer.
    if (m_penRealised && IsTableRow(m_pen) && PenTablesAlike()) {
        m_penKeptForRow = true;
        return;
    }
    // A pen is resolved together with its layer, so a new layer normally means a new pen even when
    // the row is the same.
    m_penRealised = false;
}

void KtDC::RealizePen(unsigned flags)
{
    // The line style starts afresh on each call, even when the pen itself is kept, so this has to
    // come before the early return.
    if (m_pRenderer)
        m_pRenderer->ResetStyleEngine();
    m_styleDistance = 0;
    m_styleSegment = 0;
    if (!m_layerRealised)
        RealizeLayer();
    // RealizeLayer runs first because it can invalidate the pen or mark it as kept. A pen made for
    // this row returns at once; one kept from another row returns only if the request flags match,
    // so a pen made with kRqSolidPen is not reused for a request without it.
    if (m_penRealised && (!m_penKeptForRow || (flags & kPenRequestFlags) == m_penFlags))
        return;
    m_penKeptForRow = false;
    m_penFlags = flags & kPenRequestFlags;
    KtDCDrawing* dwg = GetDwg();
    KtPen pen;
    // The rubber band pen is fixed: white, one unit wide, styled by m_rbandMode. The row,
    // highlight, black printing and colour override do not affect it.
    if (flags & kRqRubberband) {
        pen.colourIndex = 7;
        pen.rgb = 0xFFFFFF;
        pen.widthIndex = 0;
        pen.width = 1;
        pen.lineStyle = m_rbandMode ? 5 : 0;
        pen.gdiStyle = m_rbandMode ? 2 : 0;
    } else {
        if (m_pen == kPenWhite) {
            pen.rgb = 0xFFFFFF;
            flags |= kRqExactColour;
        } else if (m_pen == kPenWhiteWide) {
            pen.rgb = 0xFFFFFF;
            pen.widthIndex = static_cast<int32_t>(0x80000000u);
            pen.width = 3;
            flags |= kRqExactColour;
        } else if (m_pen != kPenBlack) {
            // A pen the table rejects draws black.
            KtPen resolved;
            if (dwg && dwg->GetPen(m_pen, m_layer, &m_parents, resolved))
                pen = resolved;
        }
        const bool printingAny = (m_flags & (kPrinting | kMetafile | kOffscreen)) != 0;
        const bool accelerated = dynamic_cast<KtRendererOpenGL*>(m_pRenderer.get()) != nullptr;
        // Highlighting is for wire frame and 2D drawing on the screen; print, metafile, offscreen
        // and OpenGL output keep the plain pen.
        if (m_highlight && !(flags & kRqNoHighlight) && !printingAny && !accelerated) {
            const int hc = Setting("HighlightColor", 6);
            const int hs = Setting("HighlightStyle", -1);
            int32_t c = 0, w = 0, s = 0;
            // A setting of -1 leaves that part as the pen has it, and with both at -1 nothing
            // changes. With the defaults 6 and -1, a pen of colour 3, width 2 and style 1 is
            // merged as 6, 2, 1. If the merge or the lookup fails, the plain pen stays.
            if (!(hc == -1 && hs == -1) && dwg && !IsSpecialPen(m_pen) && dwg->GetPenRows(m_pen, m_layer, &m_parents, c, w, s)) {
                if (hc != -1)
                    c = hc;
                if (hs != -1)
                    s = hs;
                const int32_t merged = dwg->MergePen(c, w, s);
                KtPen hp;
                if (merged >= 0 && dwg->GetPen(merged, m_layer, nullptr, hp))
                    pen = hp;
            }
        }
        // Black printing comes before the colour override, so an active global colour does not
        // show on an all-black print.
        if ((m_flags & kPrinting) && Setting("PrintAllBlack", 0)) {
            pen.colourIndex = 0;
            pen.rgb = 0;
        } else if (m_globalOn) {
            pen.rgb = m_globalColour;
        }
    }
    // Line styles from 9 up are looked up in the drawing; for lower ones, or without a drawing,
    // m_pUserStyle is null.
    m_pUserStyle = (pen.lineStyle >= 9 && dwg) ? dwg->UserLineStyle(pen.lineStyle) : nullptr;
    if (flags & kRqSolidPen)
        pen.gdiStyle = 0;
    // Added to the local flags after m_penFlags was stored, which therefore holds what the caller
    // asked for and stays comparable with the next request.
    if (m_hairline)
        flags |= kRqHairline;
    if (m_pRenderer)
        m_pRenderer->CreatePen(pen, flags);
    m_realisedPen = pen;
    m_penRealised = true;
    // These two values let SetPen and RealizeLayer decide later whether this pen may serve another
    // row or layer.
    m_penDwg = dwg;
    m_penDwgAlike = dwg && dwg->PensAllAlike();
}

void KtDC::RealizePattern(unsigned flags)
{
    if (m_patternRealised)
        return;
    // Print and metafile each have their own setting for losing colour. A fill then becomes grey
    // by its brightness, or black if PrintBlackFills is set: pure red comes out as 54, 54, 54 or
    // as 0.
    bool mono = false;
    if (m_flags & kPrinting)
        mono = Setting("PrintAllBlack", 0) != 0;
    else if (m_flags & kMetafile)
        mono = Setting("MonoMetafile", 0) != 0;
    const bool blackFills = Setting("PrintBlackFills", 0) != 0;
    COLORREF colour;
    KtDCDrawing* dwg = GetDwg();
    if (m_globalOn) {
        colour = m_globalColour;
        if (mono)
            colour = blackFills ? 0 : PfRgb(Grey(colour), Grey(colour), Grey(colour));
    } else {
        // Colour -3 stands for the background; other values go through the drawing's palette for
        // the current layer, and without a drawing they give black.
        const COLORREF own = m_patternColour == -3 ? m_background
                                                   : (dwg ? dwg->PaletteRGB(m_patternColour, m_layer) : 0);
        colour = own;
        if (mono)
            colour = blackFills ? 0 : PfRgb(Grey(own), Grey(own), Grey(own));
    }
    if (m_pRenderer)
        m_pRenderer->CreatePatternBrush(colour, flags);
    m_patternRealised = true;
}

void KtDC::RealizeMaterial(unsigned)
{
    if (m_materialRealised)
        return;
    if (m_pRenderer)
        m_pRenderer->CreateMaterial(m_pMaterial);
    m_materialRealised = true;
}

void KtDC::ResetFont()
{
    if (m_pRenderer)
        m_pRenderer->ResetFont();
}

void KtDC::Reset()
{
    if (m_deviceDC) {
        const PfRect clip = m_deviceDC->ClipBox();
        CRect client;
        GetClientRect(&client);
        // The clip must match the client area exactly. A partial repaint drops no figures, and
        // even a full one keeps those with key 0.
        if (clip.width > 0 && clip.height > 0 && clip.x == client.left && clip.y == client.top &&
            clip.Right() == client.right && clip.Bottom() == client.bottom) {
            // The whole window is painted again: the parts' figures go with it.
            m_rbandShown = 0;
            std::erase_if(m_figures, [](const Figure& f) { return f.key != 0; });
        }
    }
    m_penRealised = m_layerRealised = m_patternRealised = m_materialRealised = m_fontRealised = false;
    ResetFont();
}

// ---- Colour override ----------------------------------------------------------------------

int KtDC::SetGlobalColor(COLORREF colour)
{
    // An active override is not replaced: the call returns 0 and the first colour stays until
    // ClearGlobalColor.
    if (m_globalOn)
        return 0;
    m_globalOn = 1;
    m_globalColour = colour;
    // A pen already realised in this very colour can stay; the brush, material and font are always
    // made again.
    if (m_realisedPen.rgb != colour)
        m_penRealised = false;
    m_patternRealised = m_materialRealised = m_fontRealised = false;
    return 1;
}

int KtDC::SetGlobalColor(int colourIndex)
{
    KtDCDrawing* dwg = GetDwg();
    // The cast selects the COLORREF overload, so the looked-up colour is not taken for an index
    // again.
    return SetGlobalColor(static_cast<COLORREF>(dwg ? dwg->ColorRGB(colourIndex, m_layer) : 0));
}

void KtDC::ClearGlobalColor()
{
    if (!m_globalOn)
        return;
    m_globalOn = 0;
    m_penRealised = m_patternRealised = m_materialRealised = m_fontRealised = false;
}

void KtDC::SetColor(COLORREF colour)
{
    // The old override is cleared first because SetGlobalColor refuses while one is on. The pen is
    // then marked explicitly, since SetGlobalColor may have kept it, and realised at once with the
    // exact colour.
    ClearGlobalColor();
    SetGlobalColor(colour);
    m_penRealised = false;
    RealizePen(kRqExactColour);
}

void KtDC::SetXORColor(COLORREF colour)
{
    const COLORREF sheet = KtGetDCApp().SheetColor();
    // Combining the result with the sheet by XOR gives the wanted colour: 0x0000FF on a sheet of
    // 0x202020 is set as 0x2020DF, and 0x2020DF ^ 0x202020 is 0x0000FF again. A colour equal to
    // the sheet would give 0, which changes no pixel, so white is used.
    SetColor(colour == sheet ? 0xFFFFFF : ((colour ^ sheet) & 0xFFFFFF));
}

// Holds the pen row and the colour override, then switches to a plain white pen with no override.
// RestoreContext brings the row back with highlight and hairline off.
void KtDC::SaveContext(KtDCContext& ctx)
{
    ctx.pen = m_pen;
    ctx.globalColour = m_globalColour;
    ctx.globalColourOn = m_globalOn;
    ClearGlobalColor();
    SetPen(kPenWhite, 0, 0);
}

void KtDC::RestoreContext(const KtDCContext& ctx)
{
    ClearGlobalColor();
    m_globalOn = ctx.globalColourOn;
    m_globalColour = ctx.globalColour;
    SetPen(ctx.pen, 0, 0);
    // SetPen returns early for an unchanged row, yet the override may differ, so the pen is marked
    // in any case.
    m_penRealised = false;
}

// ---- Transforms ------------------------------------------------------------------------------

void KtDC::SetTransform(const KtTransform& t)
{
    // The matrix lives either in the renderer or in m_pTransform, not in both, and push and pop
    // choose in the same way. A push and its pop must therefore meet the same kind of renderer.
    // getTransformation and the mapping methods read m_pTransform.
    if (m_pRenderer && m_pRenderer->HasModelingMatrix())
        m_pRenderer->SetTransform(t.matrix3d());
    else
        m_pTransform->InitializeTo(t);
}

void KtDC::SetTransform(const KtGeMatrix3d& m)
{
    if (m_pRenderer && m_pRenderer->HasModelingMatrix())
        m_pRenderer->SetTransform(m);
    else
        m_pTransform->InitializeTo(m);
}

void KtDC::SetTransform(const KtGeMatrix2d& m)
{
    if (m_pRenderer && m_pRenderer->HasModelingMatrix())
        m_pRenderer->SetTransform(m);
    else
        m_pTransform->InitializeTo(m);
}

void KtDC::push(const KtGeMatrix3d& m)
{
    if (m_pRenderer && m_pRenderer->HasModelingMatrix())
        m_pRenderer->push(m);
    else
        m_pTransform->push(m);
}

void KtDC::push(const KtGeInstance& inst)
{
    if (m_pRenderer && m_pRenderer->HasModelingMatrix())
        m_pRenderer->push(inst);
    else
        m_pTransform->push(inst);
}

void KtDC::pop()
{
    if (m_pRenderer && m_pRenderer->HasModelingMatrix())
        m_pRenderer->pop();
    else
        m_pTransform->pop();
}

KtGeMatrix3d KtDC::getTransformation() const { return m_pTransform->matrix3d(); }
int KtDC::IsLCtoWCTransformIdentity() const { return m_pTransform->isIdentity(); }

void KtDC::pushParent(KtDbEntity* e)
{
    // The newest parent goes to the front, so getParent(0) is the one pushed last. The pen is
    // resolved with this list, so both push and pop invalidate it.
    m_parents.insert(m_parents.begin(), e);
    m_penRealised = false;
}

void KtDC::popParent()
{
    if (!m_parents.empty())
        m_parents.erase(m_parents.begin());
    m_penRealised = false;
}

KtDbEntity* KtDC::getParent(int i) const
{
    return i >= 0 && i < static_cast<int>(m_parents.size()) ? m_parents[i] : nullptr;
}

// ---- Mapping ----------------------------------------------------------------------------------

void KtDC::MapXYZ_LCtoWC(const KtGePoint3d& in, KtGePoint3d& out) const
{
    out = in;
    m_pTransform->MapXYZ_LCtoWC(out);
}

void KtDC::MapXYZ_LCtoWC(const KtGePoint3d& in, KtGePoint2d& out) const
{
    out = KtGePoint2d(in.x, in.y);
    m_pTransform->mapLCtoWC(out);
}

bool KtDC::Map(const KtGePoint3d& in, KtGePoint3d& out, unsigned flags) const
{
    if (flags & 0x18000) {
        out = in;
        return true;
    }
    MapXYZ_LCtoWC(in, out);
    return true;
}

int KtDC::MapXYZ_LCtoDC(const KtGePoint3d& p, CPoint& out) const
{
    KtGePoint3d w;
    MapXYZ_LCtoWC(p, w);
    return MapXYZ_WCtoDC(w, out);
}

int KtDC::MapXYZ_WCtoDC(const KtGePoint3d& p, CPoint& out) const
{
    // NaN and infinite coordinates are refused before they reach the view's conversion to device
    // points; the caller gets 0, as it does without a view.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        return 0;
    return m_pView ? m_pView->MapXYZ_WCtoDC(p, out, 0) : 0;
}

int KtDC::MapXYZ_WCtoDC(const KtGePoint2d& p, CPoint& out) const
{
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return 0;
    return m_pView ? m_pView->MapXYZ_WCtoDC(p, out, 0) : 0;
}

void KtDC::MapXYZ_WCtoLC(const KtGePoint3d& in, KtGePoint3d& out) const
{
    out = in;
    if (!m_pTransform->isIdentity())
        out = KtGePoint3d(AcGeMatrix3d(m_pTransform->matrix3d().inverse()) * static_cast<const AcGePoint3d&>(in));
}

// Maps the loops to world coordinates and has the view clip them, or merely closes them when
// clipping is off, the app is 3D or there is no view. An empty polygon gives 0.
int KtDC::PolyLCtoClippedWC(const KtGePoly& poly, unsigned flags, HvIntArray& counts, KtGePoint2dArray& points)
{
    HvIntArray loops;
    poly.getLoopCounts(loops);
    if (!poly.m_points || poly.m_count == 0)
        return 0;
    if ((flags & kRqNoClip) || KtGetDCApp().Is3D() || !m_pView) {
        int start = 0;
        for (int l = 0; l < loops.GetCount(); ++l) {
            const int n = loops[l];
            // A count that is not positive or runs past the points ends the walk; loops added
            // before it stay and the result is still 1.
            if (n <= 0 || start + n > static_cast<int>(poly.m_count))
                break;
            // Each loop is closed by putting its last point in front: A, B, C becomes C, A, B, C
            // with a count of 4.
            KtGePoint2d w;
            MapXYZ_LCtoWC(poly.m_points[start + n - 1], w);
            points.Add(w);
            for (int i = 0; i < n; ++i) {
                MapXYZ_LCtoWC(poly.m_points[start + i], w);
                points.Add(w);
            }
            counts.Add(n + 1);
            start += n;
        }
        return 1;
    }
    // Works on a copy, so the caller's polygon keeps its local coordinates.
    std::vector<KtGePoint3d> world(poly.m_points, poly.m_points + poly.m_count);
    if (!m_pTransform->isIdentity())
        m_pTransform->MapXYZ_LCtoWC(world.data(), world.size());
    return m_pView->ClipPolygon2d(loops, world.data(), static_cast<int>(world.size()), counts, points) > 1 ? 1 : 0;
}

void KtDC::GetClientRect(CRect* rect) const
{
    if (!rect)
        return;
    *rect = CRect();
    // The view's window answers first, then the size of the target; with neither, the rectangle
    // stays as reset above.
    if (m_pView && m_pView->ViewWindow() && m_pView->ViewWindow()->GetClientRect(*rect))
        return;
    if (m_deviceDC)
        *rect = CRect(0, 0, m_deviceDC->Width(), m_deviceDC->Height());
}

int KtDC::GetDeviceCaps(int index) const
{
    if (index == kLogPixelsX)
        return m_deviceDC ? m_deviceDC->LogPixelsX() : 96;
    if (index == kLogPixelsY)
        return m_deviceDC ? m_deviceDC->LogPixelsY() : 96;
    return 0;
}

int KtDC::IsPalettized() const { return m_pView && (m_pView->Flags() & KtView::kPalette) ? 1 : 0; }

// Without a view nothing can be visible, so the box counts as clipped.
int KtDC::IsClippedWC(const KtGeBox3d& box) const { return m_pView ? m_pView->IsClippedWC(box) : 1; }

int KtDC::IsClippedWC(const KtGeExtent& extent) const
{
    return IsClippedWC(KtGeBox3d(extent.Min().x, extent.Min().y, extent.Min().z, extent.Max().x, extent.Max().y,
        extent.Max().z));
}

// ---- Plain drawing through the view's pen ---------------------------------------------------------

COLORREF SelectViewPen(KtView* view, int32_t pen, int32_t layer, HDC dc, COLORREF colour, KtViewPenCache* cache)
{
    if (!view)
        return 0;
    if (!dc)
        return 0;
    dc->SetTransparent(true);
    // A hit leaves the target's pen as it is and returns its colour. Only pen and layer are
    // compared, so a cache belongs to one view, one target and one colour argument, and its valid
    // flag has to be cleared when another pen is selected into the target.
    if (cache && cache->valid && cache->pen == pen && cache->layer == layer)
        return dc->PenColor();
    KtDCDrawing* dwg = view->Drawing() ? view->Drawing()->RenderTables() : nullptr;
    KtPen p;
    if (dwg)
        dwg->GetPen(pen, layer, nullptr, p);
    const uint32_t vf = view->Flags();
    int style = p.gdiStyle;
    // A pen wider than 1 is drawn solid whatever its own style is, and flag 0x20 does the same for
    // thin pens.
    if (p.width > 1 || (vf & 0x20))
        style = PfDrawTarget::kSolid;
    COLORREF rgb = (vf & 0x40) ? p.rgb : dc->GetNearestColor(p.rgb);
    // White can give way to the drawing's colour 0 under these view flags, unless InvertPenColor
    // is 0. Without a drawing it stays white.
    if ((vf & 0x60) && rgb == 0xFFFFFF && KtGetDCApp().Setting("InvertPenColor", 1)) {
        p.colourIndex = 0;
        if (dwg)
            rgb = dwg->ColorRGB(0, layer);
    }
    // 0x1000000 lies one above the largest 24-bit colour, 0xFFFFFF, so it can mean "no override"
    // while black, 0, remains usable as one.
    if (colour != 0x1000000)
        rgb = colour;
    dc->SetPen(style, p.width, rgb);
    if (cache) {
        cache->pen = pen;
        cache->layer = layer;
        cache->valid = true;
    }
    return rgb;
}
