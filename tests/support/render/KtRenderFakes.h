#pragma once
// Test stand-ins for what the drawing context asks of the layers above it:
// a drawing with small pen, colour, style, width and font tables and its
// variables, an application with settable settings, a window that hands
// out one target, and a renderer that records every call the context makes.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/render/KtDC.h"
#include "core/render/KtHatchPattern.h"
#include "core/render/KtMkrShape.h"
#include "core/render/KtView.h"
#include "core/render/KtViewHosts.h"
#include "geometry/primitives/KtGeExtent.h"
#include "platform/PfDrawTarget.h"

class KtFakeDCDrawing : public KtEmptyViewDrawing, public KtDCDrawing {
public:
    KtFakeDCDrawing();

    // KtViewDrawing
    KtDCDrawing* RenderTables() override { return this; }

    // KtDCDrawing
    bool GetPen(int32_t pen, int32_t layer, const KtDCParentList* parents, KtPen& out) override;
    bool GetPenRows(int32_t pen, int32_t layer, const KtDCParentList* parents, int32_t& colour, int32_t& width,
        int32_t& style) override;
    int32_t MergePen(int32_t colour, int32_t width, int32_t style) override;
    COLORREF ColorRGB(int32_t colourIndex, int32_t) override;
    COLORREF PaletteRGB(int32_t colourIndex, int32_t layer) override { return ColorRGB(colourIndex, layer); }
    int32_t FindClosestColorRow(COLORREF rgb) override;
    bool BuiltinStyle(int32_t index, KtStyle& out) override;
    KtLineStyle* UserLineStyle(int32_t index) override;
    const KtMkrShape* MarkerShape(int32_t type) override
    {
        auto it = markerShapes.find(type);
        return it == markerShapes.end() ? nullptr : &it->second;
    }
    int32_t WidthRow(int32_t index) override;
    bool FontRecord(int32_t faceRow, KtGeFontRecord& out) override;
    double GlobalLineScaleFactor() override { return globalLineScale; }
    double DrawingScale() override { return drawingScale; }
    int32_t SplineSegments() override { return splineSegments; }
    int32_t FittedRenderDepth() override { return fittedDepth; }
    int32_t EllipseSegments() override { return ellipseSegments; }
    KtGePoint2d GridLines() override { return gridLines; }
    double HatchSpacing() override { return hatchSpacing; }
    KtGePoint2d GridSnap() override { return gridSnap; }
    bool HatchRow(int32_t row, KtHatchPattern*& pattern) override
    {
        auto it = hatchRows.find(row);
        pattern = it == hatchRows.end() ? nullptr : it->second.get();
        return it != hatchRows.end();
    }
    using KtEmptyViewDrawing::Transform;
    const KtTransform* Transform() override { return nullptr; }

    // A pen row: colour index (its RGB from the colour table), width index,
    // device width, line style and device style.
    int32_t AddPen(int32_t colourIndex, int32_t width, int32_t lineStyle = 0, int32_t gdiStyle = 0,
        int32_t widthIndex = 0);

    std::map<int32_t, KtPen> pens;
    std::map<int32_t, COLORREF> colours;
    std::map<int32_t, KtStyle> styles;
    std::map<int32_t, std::shared_ptr<KtLineStyle>> userStyles;
    std::map<int32_t, KtMkrShape> markerShapes;
    std::map<int32_t, int32_t> widths;
    std::map<int32_t, KtGeFontRecord> fonts;
    double globalLineScale = 1.0;
    double drawingScale = 1.0;
    int32_t splineSegments = 10;
    int32_t fittedDepth = 3;
    int32_t ellipseSegments = 32;
    KtGePoint2d gridLines{1, 1};
    double hatchSpacing = 1.0;
    KtGePoint2d gridSnap{1, 1};
    // Rows of the hatch table: a row without a pattern is a built-in one.
    std::map<int32_t, std::shared_ptr<KtHatchPattern>> hatchRows;
    int getPenCalls = 0;
};

// Installs itself for its lifetime.
class KtFakeDCApp : public KtDCApp {
public:
    KtFakeDCApp() : m_before(KtSetDCApp(this)) {}
    ~KtFakeDCApp() override { KtSetDCApp(m_before); }
    KtFakeDCApp(const KtFakeDCApp&) = delete;
    KtFakeDCApp& operator=(const KtFakeDCApp&) = delete;

    COLORREF SheetColor() override { return sheet; }
    int Setting(const char* name, int dflt) override
    {
        auto it = settings.find(name);
        return it == settings.end() ? dflt : it->second;
    }
    bool Is3D() override { return in3d; }
    bool CancelRequested() override { return cancel; }
    bool SpaceHeld() override { return space; }

    COLORREF sheet = 0xFFFFFF;
    std::map<std::string, int> settings;
    bool in3d = false;
    bool cancel = false;
    bool space = false;

private:
    KtDCApp* m_before;
};

class KtFakeDCWindow : public KtDCWindow {
public:
    KtView* GetView() override { return view; }
    PfDrawTarget* AcquireTarget() override
    {
        if (target)
            ++acquired;
        return target;
    }
    void ReleaseTarget(PfDrawTarget*) override { ++released; }

    KtView* view = nullptr;
    PfDrawTarget* target = nullptr;
    int acquired = 0;
    int released = 0;
};

// Records what the context hands its renderer.
class KtRecordingRenderer : public KtRenderer {
public:
    struct Call {
        std::string name;
        std::vector<KtGePoint3d> points;
        unsigned flags = 0;
        int arg = 0;
        KtPen pen;
        unsigned long colour = 0;
        std::string text;
    };

    int Initialize(KtDC* dc, HDC hdc) override;
    void Terminate() override { Add("Terminate"); }
    int IsValid() override { return 1; }
    int EnableLighting(int on) override
    {
        const int before = lighting;
        lighting = on;
        return before;
    }
    int RenderHedron(const KtGeHedron&, unsigned flags) override { return Add("RenderHedron", {}, flags), 1; }
    void MoveTo(const KtGePoint3d& p, unsigned flags) override { Add("MoveTo", {p}, flags); }
    void LineTo(const KtGePoint3d& p, unsigned flags, int cont) override { Add("LineTo", {p}, flags, cont); }
    void LineStripBegin(const KtGePoint3d& p, int closed, unsigned flags) override
    {
        Add("LineStripBegin", {p}, flags, closed);
    }
    void LineStripPoint(const KtGePoint3d& p, unsigned flags) override { Add("LineStripPoint", {p}, flags); }
    void LineStripEnd(unsigned flags) override { Add("LineStripEnd", {}, flags); }
    void XLine(const KtGePoint3d& p, const AcGeVector3d& d, unsigned flags) override
    {
        Add("XLine", {p, KtGePoint3d(d.x, d.y, d.z)}, flags);
    }
    void SetPoint(const KtGePoint3d& p, int size, unsigned flags) override { Add("SetPoint", {p}, flags, size); }
    void DrawMarker(const KtGePoint3d& p, unsigned size, unsigned flags) override
    {
        Add("DrawMarker", {p}, flags, static_cast<int>(size));
    }
    void DrawMarkerBox(const KtGePoint3d& p, unsigned type, unsigned kind, unsigned flags) override
    {
        Add("DrawMarkerBox", {p}, flags, static_cast<int>(type * 10 + kind));
    }
    void DrawSolid(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& c, const KtGePoint3d& d,
        const unsigned long& colour, unsigned flags) override;
    void DrawSolid(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& c, const unsigned long& colour,
        unsigned flags) override;
    void TextOutA(const char* text, const KtGePoint3d& p, HvFloatArray*, unsigned flags, int, int) override;
    void ResetStyleEngine() override { ++styleResets; }
    void ResetFont() override { Add("ResetFont"); }
    void CreatePatternBrush(unsigned long colour, unsigned flags) override;
    void CreatePen(KtPen& pen, unsigned flags) override;
    // The outline's local points (its first ring's count as the argument).
    int DrawPatternSolid(const KtGePoly& poly, unsigned pass, unsigned flags) override;
    int DrawPatternGradient(const KtGePoly& poly, unsigned pass, unsigned flags) override;

    // The calls of one name, in order.
    std::vector<Call> Named(const std::string& name) const;
    // The points of the MoveTo, LineTo and strip calls, in order.
    std::vector<KtGePoint3d> PathPoints() const;

    std::vector<Call> calls;
    int lighting = 1;
    int styleResets = 0;
    int initResult = 1;

private:
    void Add(const std::string& name, std::vector<KtGePoint3d> points = {}, unsigned flags = 0, int arg = 0);
};

// A plan view of box on a width × height image: an attached drawing
// context over a fake drawing.
struct KtPlanFixture {
    KtPlanFixture(int width, int height, const KtGeBox2d& box, int dpi = 96);
    ~KtPlanFixture();
    // Attaches the context to the image (or to other); true on success.
    bool Attach(PfDrawTarget* other = nullptr, int printing = 0, int metafile = 0);
    // Replaces the context's renderer by a recording one and returns it.
    KtRecordingRenderer* Record();

    KtFakeDCDrawing drawing;
    std::unique_ptr<PfDrawTarget> image;
    std::unique_ptr<KtView> view;
    std::unique_ptr<KtDC> dc;
};

// A view window that records what the view asks of it, with a client
// rectangle, a screen place and the drawing context it hands out.
class FakeViewWindow : public KtViewWindow {
public:
    CRect client{0, 0, 400, 200};
    bool hasClient = true;
    CRect window{100, 50, 500, 250};
    bool rubberBand = false;
    cairo_t* surface = nullptr;
    KtDC* dc = nullptr; // the context GetKtDC hands out
    std::vector<std::string> calls;

    bool GetClientRect(CRect& rect) override
    {
        rect = client;
        return hasClient;
    }
    bool GetWindowRect(CRect& rect) override
    {
        rect = window;
        return true;
    }
    CPoint ClientToScreen(const CPoint& p) override { return CPoint(p.x + window.left, p.y + window.top); }
    KtDC* GetKtDC() override { return dc; }
    void InvalidateBitmap() override { calls.push_back("bitmap"); }
    void ResetFont() override { calls.push_back("font"); }
    void Invalidate(const CRect* rect, bool erase) override
    {
        calls.push_back(std::string("invalidate") + (rect ? " rect" : "") + (erase ? " erase" : ""));
    }
    void UpdateWindow() override { calls.push_back("update"); }
    void ResetScrollPos(int command) override { calls.push_back("scroll " + std::to_string(command)); }
    void InvalidateRuler() override { calls.push_back("ruler"); }
    void SplitPanes() override { calls.push_back("split"); }
    void UnsplitPanes() override { calls.push_back("unsplit"); }
    void SetStandardView(int command) override { calls.push_back("standard " + std::to_string(command)); }
    bool ShowsRubberBand() override { return rubberBand; }
    void Unrubberband() override { calls.push_back("unrubberband"); }
    void Rubberband() override { calls.push_back("rubberband"); }
    cairo_t* Surface() override { return surface; }
};

// A parallel view from straight above that fits the world box (0, 0)-(20,
// 10) with 6 % to spare into a 212 × 106 window: 21.2 × 10.6 inches at 10
// pixels to the inch, centred on (10, 5), so world point (x, y) falls on
// device pixel (trunc(10 x + 6), trunc(103 - 10 y)); with a drawing context
// on its image.
struct KtTopViewFixture {
    static constexpr int kWidth = 212, kHeight = 106;
    KtTopViewFixture();
    ~KtTopViewFixture();
    // The world point at the centre of device pixel (u, v).
    static KtGePoint3d At(double u, double v) { return KtGePoint3d((u + 0.5 - 6) / 10, (102.5 - v) / 10, 0); }
    // Attaches the context to the image (or to other); true on success.
    bool Attach(PfDrawTarget* other = nullptr, int printing = 0);

    KtFakeDCDrawing drawing;
    FakeViewWindow window;
    std::unique_ptr<PfDrawTarget> image;
    std::unique_ptr<KtView> view;
    std::unique_ptr<KtDC> dc;
};
