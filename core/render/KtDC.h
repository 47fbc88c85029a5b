#pragma once
// The drawing context that every entity, command and view draws into. It
// keeps the local-to-world transform stack, the current pen, layer, fill
// pattern, material and font, a colour override and the chain of inserts
// being drawn, realises them lazily into its renderer, and offers the
// drawing primitives: points, lines, strips, boxes, arcs, circles,
// ellipses, solids, text, splines, fitted curves and wide polylines.
//
// Entities hand local coordinates (LC); the stack maps them to world
// coordinates (WC) and the view maps those to device pixels (DC).
#include <cstdint>
#include <memory>
#include <vector>

#include "base/hv/HvArray.h"
#include "core/render/KtDCHosts.h"
#include "core/render/KtRenderer.h"
#include "core/render/KtViewTypes.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePointArray.h"
#include "geometry/records/KtGeFont.h"

class AcGeCircArc3d;
class AcGeLineSeg3d;
class KtDbEntity;
class KtGeBox3d;
class KtGeCircArc2d;
class KtGeEllipArc3d;
class KtGeExtent;
class KtGeHedron;
class KtGeInstance;
class KtHatchLine;
class KtHatchPattern;
class KtGeMaterial;
class KtGePoly;
class KtMaterial;
class KtTransform;
class KtView;
class PfWindow;

// Saved pen and colour override (SaveContext, RestoreContext).
struct KtDCContext {
    int32_t pen = static_cast<int32_t>(0x80000000u);
    COLORREF globalColour = 0xFFFFFF;
    int globalColourOn = 0;
};

// One level of the rubber band: the raster operation and the mode it saved.
struct KtRbandState {
    int rop = 0;
    int mode = 0;
};

// The operations entities call are virtual, so that their tests can stand
// a recording context in.
class KtDC {
public:
    // Construction flags.
    static constexpr unsigned kPrinting = 0x1;
    static constexpr unsigned kMetafile = 0x2;
    static constexpr unsigned kBitmapOff = 0x4;
    static constexpr unsigned kBitmapOn = 0x8;
    static constexpr unsigned k2D = 0x20;
    static constexpr unsigned kOffscreen = 0x40;
    // Special pens.
    static constexpr int32_t kPenBlack = static_cast<int32_t>(0x80000000u);
    static constexpr int32_t kPenWhite = static_cast<int32_t>(0x80000001u);
    static constexpr int32_t kPenWhiteWide = static_cast<int32_t>(0x80000002u);
    static constexpr bool IsSpecialPen(int32_t pen) { return pen >= kPenBlack && pen <= kPenWhiteWide; }
    static constexpr int32_t kNone = static_cast<int32_t>(0x80000000u);
    // Solid colours standing for the pen's and the pattern's colour.
    static constexpr unsigned long kPenColour = 0xA1000000ul;
    static constexpr unsigned long kPatternColour = 0xA2000000ul;

    explicit KtDC(KtDCWindow* viewWindow = nullptr, unsigned flags = 0);
    KtDC(const KtDC&) = delete;
    KtDC& operator=(const KtDC&) = delete;
    virtual ~KtDC();

    // ---- Device targets ---------------------------------------------------
    int Attach(HDC hdc, int printing, int metafile);
    HDC Detach(int redrawRubberband);
    virtual HDC GetDC(unsigned flags);
    virtual void ReleaseDC();
    void SetView(KtView* view) { m_pView = view; }
    virtual KtView* GetView() const { return m_pView; }
    KtDCWindow* GetViewWindow() const { return m_pViewWindow; }
    // The window the view shows in, null for none.
    PfWindow* GetSafeHwnd() const;
    // Palettes do not exist on 24-bit targets: always null.
    void* GetPalette() const { return nullptr; }
    // The tables and variables of the view's drawing, null for none.
    KtDCDrawing* GetDwg() const;
    int RefCount() const { return m_refCount; }

    // ---- Renderer -----------------------------------------------------------
    int SetRenderType(int type);
    int RenderType() const;
    int RenderEngine() const;
    KtRenderer* GetRenderer(unsigned flags = 0);
    // The renderer held now, null for none (never makes one).
    KtRenderer* Renderer() const { return m_pRenderer.get(); }
    // Gives the context a renderer made elsewhere (an extent or recording
    // renderer); it is initialised on the canvas and owned from now on.
    int InstallRenderer(std::unique_ptr<KtRenderer> renderer);
    void ReleaseRenderer();
    int IsWireframe(unsigned flags) const;
    virtual int EnableLighting(int on);
    void Erase(unsigned flags);
    void PreDraw(int arg);
    void PostDraw();
    int PlayDisplayList();
    int GetBitmapFormat();
    void DrawBitmap(void* dib, unsigned a, unsigned b, const KtGePoint3dArray& corners, unsigned flags);

    // ---- Rubber band ------------------------------------------------------------
    // Levels of feedback drawn over the drawing, at most four deep. Each
    // level opened at depth 0, and each part Rubberband shows, is one
    // overlay figure over the back buffer: drawn with the difference of its
    // colours, and wiped by putting the buffer back over its bounds.
    // Drawing the same figure again at depth 0 wipes it. A fifth level, or
    // leaving depth 0, is refused and changes nothing.
    virtual void StartRubberband(int mode);
    virtual void EndRubberband();
    // Opaque drawing inside a level (grips, in-place text); 0 at depth 0 or
    // when no entry is left for it.
    int DisableRubberband();
    void RestoreRubberband();
    // Show or hide parts (0x01 cursor feedback, 0x02 spots, 0x04 the command
    // stack's band, 0x08 grips, 0x10 the marquee).
    void Rubberband(unsigned parts);
    void Unrubberband(unsigned parts);
    void RubberbandSnapPoint(const KtGePoint3d& p, int erase);
    void RubberbandLockPoint(const KtGePoint3d& p, int erase);
    void RubberbandShadowPoint(const KtGePoint3d& p, int erase);
    int IsRubberbanding() const { return m_rubberbanding; }
    void SetRBandFlag(unsigned f) { m_rbandShown |= f & 0x1F; }
    void ClearRBandFlag(unsigned f) { m_rbandShown &= ~f; }
    unsigned RBandShown() const { return m_rbandShown; }
    int RubberbandDepth() const { return m_rbandDepth; }
    int RubberbandMode() const { return m_rbandMode; }
    const KtRbandState* RubberbandStates() const { return m_rbandStates; }
    // The raster operation now: 13 copy, 7 the rubber band's.
    int RasterOp() const { return m_rop; }
    // The overlay figures shown now, and the bounds of each (device pixels).
    int FigureCount() const { return static_cast<int>(m_figures.size()); }
    CRect FigureBounds(int i) const;

    // ---- Back buffer ----------------------------------------------------------------
    // The pane's back buffer: an RGB image of the client size that full
    // paints render into and the window's target shows with the overlay.
    bool CreatePaneBitmap();
    void BitmapPredraw();
    void BitmapPostdraw();
    // Puts the buffer into the window's target, then the overlay over it.
    void UpdateDeviceDC();
    // The window's paint: 1 when the target was made again from the buffer
    // and the overlay, 0 when the caller must render.
    int OnDrawBlit(HDC target);
    void ForceBitmapOn() { m_flags = (m_flags | kBitmapOn) & ~kBitmapOff; }
    void ForceBitmapOff() { m_flags = (m_flags | kBitmapOff) & ~kBitmapOn; }
    void ForceBitmapDefault() { m_flags &= ~(kBitmapOn | kBitmapOff); }
    int IsBitmapUsed() const;
    int IsBitmapValid();
    void InvalidateBitmap(int deleteIt);
    // Renders view into an image of its device rectangle: BitmapStart, the
    // caller's drawing, then BitmapEnd answers it as a packed bottom-up
    // 24-bit DIB (header and rows), empty when it could not be made.
    int BitmapStart(KtView* view, COLORREF background);
    std::vector<uint8_t> BitmapEnd();
    const PfDrawTarget* Bitmap() const { return m_bitmap.get(); }
    uint64_t LastBlitTime() const { return m_lastBlit; }

    // ---- Drawing state --------------------------------------------------------
    virtual void SetPen(int32_t pen, int highlight, int hairline);
    int32_t GetPen() const { return m_pen; }
    virtual void SetLayer(int32_t layer);
    virtual int32_t GetLayer() const { return m_layer; }
    virtual void SetPattern(int32_t pattern, int32_t colour);
    int32_t GetPattern() const { return m_pattern; }
    int32_t GetPatternColor() const { return m_patternColour; }
    void SetMaterial(KtMaterial* material);
    // An entity's own material record: kept beside the table's material
    // (the renderers draw in the table's until materials are tables too).
    virtual void SetMaterial(const KtGeMaterial* material);
    const KtGeMaterial* GetEntityMaterial() const { return m_pEntityMaterial; }
    KtMaterial* GetCurrentMaterial() const { return m_pMaterial; }
    virtual void SetFont(const KtGeFont& font);
    const KtGeFont& GetFont() const { return m_font; }
    virtual void SetLineScaleFactor(double f);
    double GetLineScaleFactor() const { return m_lineScale; }
    void SetLineStyleFactor(double f, double* previous);
    double GetLineStyleFactor() const { return m_lineStyleFactor; }
    KtPen GetKtPen() const { return m_realisedPen; }
    KtLineStyle* GetUserLineStyle() const { return m_pUserStyle; }
    virtual void SetTextAlign(int a) { m_textAlign = a; }
    virtual int GetTextAlign() const { return m_textAlign; }
    virtual void SetHatchScale(double s) { m_hatchScale = s; }
    double GetHatchScale() const { return m_hatchScale; }
    virtual void SetHatchRotation(KtGeAngle a) { m_hatchRotation = a; }
    KtGeAngle GetHatchRotation() const { return m_hatchRotation; }
    virtual void SetGradientType(int t) { m_gradientType = t; }
    int GetGradientType() const { return m_gradientType; }
    void SetOpacity(int o) { m_opacity = o; }
    int GetOpacity() const { return m_opacity; }
    void SetTabWidth(double w) { m_tabWidth = w; }
    double GetTabWidth() const { return m_tabWidth; }
    void SetTabOffset(double o) { m_tabOffset = o; }
    double GetTabOffset() const { return m_tabOffset; }
    void SetBackgroundColor(COLORREF c) { m_background = c; }
    COLORREF BackgroundColor() const { return m_background; }
    HDC GetDeviceDC() const { return m_deviceDC; }
    HDC GetCanvasDC() const { return m_canvasDC; }
    int HasBitmap() const { return m_bitmap != nullptr; }
    int IsBitmapDirty() const { return m_bitmapDirty; }
    unsigned Flags() const { return m_flags; }
    bool IsPenRealized() const { return m_penRealised; }
    bool IsPatternRealized() const { return m_patternRealised; }
    bool IsLayerRealized() const { return m_layerRealised; }
    bool IsFontRealized() const { return m_fontRealised; }
    bool IsMaterialRealized() const { return m_materialRealised; }
    // The dash position of the styled-line engine.
    double StyleDistance() const { return m_styleDistance; }
    int StyleSegment() const { return m_styleSegment; }

    // ---- Realisation -----------------------------------------------------------
    void RealizePen(unsigned flags);
    void RealizePattern(unsigned flags);
    void RealizeLayer();
    void RealizeMaterial(unsigned flags);
    void RealizeFont(unsigned) {}
    void ResetFont();
    void Reset();

    // ---- Colour override ---------------------------------------------------------
    virtual int SetGlobalColor(COLORREF colour);
    int SetGlobalColor(int colourIndex);
    virtual void ClearGlobalColor();
    void SetColor(COLORREF colour);
    void SetXORColor(COLORREF colour);
    int IsGlobalColor() const { return m_globalOn; }
    COLORREF GlobalColor() const { return m_globalColour; }
    void SaveContext(KtDCContext& ctx);
    void RestoreContext(const KtDCContext& ctx);

    // ---- Transforms and inserts --------------------------------------------------------
    void SetTransform(const KtTransform& t);
    void SetTransform(const KtGeMatrix3d& m);
    void SetTransform(const KtGeMatrix2d& m);
    virtual void push(const KtGeMatrix3d& m);
    void push(const KtGeInstance& inst);
    virtual void pop();
    virtual KtGeMatrix3d getTransformation() const;
    KtTransform* GetTransform() const { return m_pTransform.get(); }
    virtual int IsLCtoWCTransformIdentity() const;
    void pushParent(KtDbEntity* e);
    void popParent();
    KtDbEntity* getParent(int i) const;
    int getParentCount() const { return static_cast<int>(m_parents.size()); }
    const KtDCParentList* getParentList() const { return &m_parents; }

    // ---- Mapping and queries -----------------------------------------------------------
    virtual void MapXYZ_LCtoWC(const KtGePoint3d& in, KtGePoint3d& out) const;
    void MapXYZ_LCtoWC(const KtGePoint3d& in, KtGePoint2d& out) const;
    int MapXYZ_LCtoDC(const KtGePoint3d& p, CPoint& out) const;
    int MapXYZ_WCtoDC(const KtGePoint3d& p, CPoint& out) const;
    int MapXYZ_WCtoDC(const KtGePoint2d& p, CPoint& out) const;
    void MapXYZ_WCtoLC(const KtGePoint3d& in, KtGePoint3d& out) const;
    int PolyLCtoClippedWC(const KtGePoly& poly, unsigned flags, HvIntArray& counts, KtGePoint2dArray& points);
    void GetClientRect(CRect* rect) const;
    void GetPaintRect(CRect* rect) const { GetClientRect(rect); }
    // LOGPIXELSX (88) and LOGPIXELSY (90) of the target; 96 without one.
    int GetDeviceCaps(int index) const;
    int IsPalettized() const;
    virtual int IsPrinting() const { return (m_flags & kPrinting) != 0; }
    int IsMetafile() const { return (m_flags & kMetafile) != 0; }
    int IsBitmap() const { return (m_flags & kOffscreen) != 0; }
    int IsPainting() const { return 0; }
    // 0 inside, 1 partly, 2 outside the view.
    int IsClippedWC(const KtGeBox3d& box) const;
    virtual int IsClippedWC(const KtGeExtent& extent) const;

    // ---- Primitives -------------------------------------------------------------------------
    virtual void SetPoint(const KtGePoint3d& p, int size, unsigned flags);
    void MoveTo(const KtGePoint3d& p, unsigned flags);
    void LineTo(const KtGePoint3d& p, unsigned flags, int continueDash);
    virtual void DrawLine(const KtGePoint3d& a, const KtGePoint3d& b, unsigned flags);
    void DrawLine(const AcGeLineSeg3d& seg, unsigned flags);
    virtual void LineStripBegin(const KtGePoint3d& p, int closed, unsigned flags);
    virtual void LineStripPoint(const KtGePoint3d& p, unsigned flags);
    virtual void LineStripEnd(unsigned flags);
    void DrawXLine(const KtGePoint3d& p, const AcGeVector3d& dir, unsigned flags);
    virtual void DrawHedron(const KtGeHedron& hedron, unsigned flags);
    void DrawMarker(const KtGePoint3d& p, unsigned flags);
    void DrawMarker(int marker, KtGeInstance& placement, int, unsigned flags);
    void DrawBox(const KtGeBox3d& box, unsigned flags);
    virtual void DrawTextA(const char* text, const KtGePoint3d& position, const HvFloatArray* widths, unsigned flags,
        int a, int b);
    virtual void DrawArc(const KtGeCircArc2d& arc, unsigned flags);
    virtual void DrawArc(const AcGeCircArc3d& arc, unsigned flags);
    void DrawCircle(const KtGePoint3d& centre, const double& radius, unsigned flags);
    virtual void DrawCircle(const AcGeCircArc3d& circle, unsigned flags);
    virtual void DrawEllipse(const KtGeEllipArc3d& arc, unsigned flags);
    virtual void DrawSolid(const KtGePoint3d& p1, const KtGePoint3d& p2, const KtGePoint3d& p3, unsigned long colour,
        unsigned flags);
    virtual void DrawSolid(const KtGePoint3d& p1, const KtGePoint3d& p2, const KtGePoint3d& p3, const KtGePoint3d& p4,
        unsigned long colour, unsigned flags);
    void DrawOriginTriad(int withZ);
    // Paints the view's background through the painter the command layer
    // installs (the one installed before is answered); without one, the
    // sheet colour over the whole canvas, which also becomes the context's
    // background colour.
    void DrawBackground();
    using BackgroundPainter = void (*)(KtDC& dc);
    static BackgroundPainter SetBackgroundPainter(BackgroundPainter painter);
    // Fills an outline (local coordinates, rings with holes, even-odd) with
    // the current pattern: solid and gradient fills through the renderer
    // (its answer), hatches of the hatch table and the built-in hatches 1 to
    // 15 laid as lines, and picture hatches (0). Hatches too dense to be
    // seen, and indexes past the built-in ones with no pattern of their
    // own, fill solid in the pen's colour.
    virtual int DrawPattern(const KtGePoly& poly, unsigned how, unsigned flags);
    // A hatch pattern of the table; 0 when the caller is to fill solid
    // instead (3D, or lines one target pixel apart or less).
    int DrawHatchPattern(KtHatchPattern* pattern, const KtGePoly& poly, unsigned how, unsigned flags);
    // One family of a pattern over the clipped rings (world, each ring
    // closed by its first point again); 0 when it failed or was stopped.
    int DrawHatchLine(KtHatchLine* line, HvIntArray& counts, KtGePoint2dArray& points, unsigned flags);
    // The dashes of one span of a family at y from x1 to x2 (family frame).
    void DrawHatchSeg(KtHatchLine* line, AcGeVector2d& direction, double phase, double x1, double x2, double y,
        KtGeMatrix2d toWorld, unsigned flags);
    // One built-in family: its rotation, a point on one of its lines and
    // its spacing as the x scale factor.
    void DrawHatchPart(HvIntArray& counts, KtGePoint2dArray& points, KtGeInstance& family, unsigned flags);
    // A picture pattern tiled over the outline; with flags 0x40 the outline
    // is painted in the sheet's colour instead. Answers 1.
    int DrawBitmapHatch(KtHatchPattern* pattern, const KtGePoly& poly, unsigned how, unsigned flags);
    // A line in a user line style, its dashes, gaps and dots world lengths
    // times the line scale factor. With cont the pattern goes on from where
    // the last call left it (strips carry their dashes across vertices);
    // without, it starts afresh at a. Answers 1.
    int LineWithStyle(KtLineStyle* style, const KtGePoint3d& a, const KtGePoint3d& b, int cont, int strip);

    // ---- Curves and polylines --------------------------------------------------------------
    void DrawSpline(const KtGePoly& poly, unsigned polyFlags, unsigned startSpan, unsigned flags);
    void DrawFitted(const KtGePoly& poly, unsigned polyFlags, unsigned startIndex, unsigned flags);
    virtual void DrawControlPoly(const KtGePoly& poly, int withLines, unsigned flags);
    virtual void DrawPoly(const KtGePoly& poly, unsigned polyFlags, unsigned startIndex, unsigned flags);
    void DrawPolySeg(const KtGePoint3d* prev, const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d* next,
        double prevStartWidth, double prevEndWidth, double startWidth, double endWidth, double nextStartWidth,
        double nextEndWidth, unsigned flags);

protected:
    KtRenderer* CreateRenderer(unsigned flags);
    // Draws the parts (or erases them, in the opposite order); the bits of
    // the parts that drew.
    unsigned DrawRubberband(unsigned parts, int erase);
    int PaintMarquee();
    void StartFitted(const KtGeMatrix3d& toWorld, const KtGePoint3d* p0, const KtGePoint3d* p1,
        const KtGePoint3d* p2, unsigned flags);
    void ContinueFitted(const KtGeMatrix3d& toWorld, const KtGePoint3d* p0, const KtGePoint3d* p1,
        const KtGePoint3d* p2, const KtGePoint3d* p3, unsigned flags);
    void FinishFitted(const KtGeMatrix3d& toWorld, const KtGePoint3d* p0, const KtGePoint3d* p1,
        const KtGePoint3d* p2, unsigned flags);
    void HermiteFitted(const KtGeMatrix3d& toWorld, double x0, double y0, double tx0, double ty0, double x1,
        double y1, double tx1, double ty1, double z, unsigned flags);
    void ClipFitted(const KtGeMatrix3d& toWorld, double x0, double y0, double x1, double y1, double x2, double y2,
        double x3, double y3, double z, int depth, unsigned flags);

private:
    bool Map(const KtGePoint3d& in, KtGePoint3d& out, unsigned flags) const;
    // Whether pen is a row of the tables rather than a special pen.
    bool IsTableRow(int32_t pen) const;
    // Whether the realised pen came from the tables the context draws
    // with now, and they answer every row alike on any layer.
    bool PenTablesAlike() const;
    void HandRendererTransform();
    void AfterTargetTaken();
    void StoreIntoView();
    int Setting(const char* name, int dflt) const;
    // Hands the renderer a plain copy of the realised pen (no style, no width
    // index); true when the context's pen must be realised again.
    bool PlainPen(unsigned flags, bool thin);
    bool PlaneFrame(const KtGePoly& poly, KtGeMatrix3d& toFrame, KtGeMatrix3d& toWorld,
        std::vector<KtGePoint3d>& pts) const;
    void DrawBuiltinHatch(int32_t hatch, const KtGePoly& poly, unsigned how, unsigned flags);
    // A solid fill in the realised pen's colour; the pattern is put back.
    void FillInPenColour(const KtGePoly& poly, unsigned how, unsigned flags);
    // The colour row of the current pen a hatch is drawn in.
    int32_t HatchPenColour(unsigned flags);
    void GripMarkers(const std::vector<KtGePoint3d>& world, unsigned flags);

    double m_fitMinLength = 0;
    int m_fitMovePending = 0;
    int m_refCount = 0;
    HDC m_deviceDC = nullptr;
    HDC m_canvasDC = nullptr;
    bool m_fromWindow = false;
    int m_bitmapDirty = 1;
    std::unique_ptr<KtRenderer> m_pRenderer;
    KtDCWindow* m_pViewWindow = nullptr;
    KtView* m_pView = nullptr;
    unsigned m_rbandShown = 0;
    std::unique_ptr<KtTransform> m_pTransform;
    int m_rubberbanding = 0;
    int m_rbandMode = 0;
    int m_rbandDepth = 0;
    KtRbandState m_rbandStates[4];
    int m_keepRubberband = 0;
    int32_t m_layer = kNone;
    int32_t m_pen = kPenBlack;
    int m_highlight = 0;
    int m_hairline = 0;
    int32_t m_pattern = kNone;
    int32_t m_patternColour = kNone;
    KtGeAngle m_hatchRotation;
    double m_hatchScale = 1.0;
    int m_gradientType = 0;
    int m_opacity = 100;
    KtMaterial* m_pMaterial = nullptr;
    const KtGeMaterial* m_pEntityMaterial = nullptr;
    bool m_penRealised = false;
    // The tables and the request flags the realised pen was resolved with,
    // and whether it has since been kept for another row of tables that
    // answer all rows alike (it then stands only for the same flags).
    const KtDCDrawing* m_penDwg = nullptr;
    bool m_penDwgAlike = false;
    unsigned m_penFlags = 0;
    bool m_penKeptForRow = false;
    bool m_layerRealised = false;
    bool m_patternRealised = false;
    bool m_materialRealised = false;
    bool m_fontRealised = false;
    KtGeFont m_font;
    int m_textAlign = 0;
    double m_tabWidth = 0;
    double m_tabOffset = 0;
    int m_globalOn = 0;
    COLORREF m_globalColour = 0xFFFFFF;
    COLORREF m_background = 0xFFFFFF;
    KtPen m_realisedPen;
    KtLineStyle* m_pUserStyle = nullptr;
    KtGePoint3d m_currentPoint;
    double m_lineScale = 1.0;
    double m_lineStyleFactor = 2.0;
    double m_styleDistance = 0;
    int m_styleSegment = 0;
    unsigned m_flags = 0;
    KtGePoint3d m_stripStart;
    int m_stripClosed = 0;
    int m_stripFirst = 0;
    KtDCParentList m_parents;

    // ---- Overlay and back buffer ----
    struct Figure {
        unsigned key = 0; // 0: a level's figure; else 0x100 + part position
        std::unique_ptr<PfDrawTarget> ink;
        CRect bounds;
        // A marker: its image painted over, magenta left out.
        const PfDrawTarget* marker = nullptr;
        // Ink painted in its own colours rather than by their difference.
        bool opaque = false;
        CPoint at;
        // The pixels under the boxes of its ink as they were before it
        // showed, put back when it goes where no buffer shows the drawing.
        struct Under {
            CRect box;
            std::unique_ptr<PfDrawTarget> pixels;
        };
        std::vector<Under> under;
    };
    bool OpenFigure();
    void CloseFigure(unsigned key);
    // Keeps ink (with the box b of its ink) as a figure of key, painted by
    // difference or opaque, and shows it.
    void CloseFigure(unsigned key, std::unique_ptr<PfDrawTarget> ink, const PfRect& b, bool opaque);
    void ShowFigure(Figure& f, const CRect* clip);
    void WipeArea(const CRect& area, std::size_t from);
    void RemoveFigure(std::size_t i);
    // Whether the buffer shows the drawing as the window shows it under the
    // figures.
    bool BufferShows() const;
    // Keeps the window's pixels under f's ink boxes; takes them again inside
    // area only, where they changed under it.
    void KeepUnder(Figure& f);
    void KeepUnderIn(Figure& f, const CRect& area);
    // Puts back the pixels under the removed figure gone and shows the
    // figures from index from over them again.
    void PutBackUnder(const Figure& gone, std::size_t from);
    PfDrawTarget* Front() const { return m_deviceDC; }
    void Changed(const CRect& area);
    void SwapCanvas(HDC canvas);
    bool ShowMarker(const PfDrawTarget* marker, CPoint at, unsigned key);
    bool HideMarker(unsigned key);
    std::vector<Figure> m_figures;
    // The figure being drawn and the depth that opened it (0: none).
    std::unique_ptr<PfDrawTarget> m_openFigure;
    int m_openDepth = 0;
    // What is drawn opaque while the figure is open (DisableRubberband):
    // shown over the figure in its own colours, wiped with it.
    std::unique_ptr<PfDrawTarget> m_opaqueFigure;
    HDC m_figureCanvas = nullptr;
    int m_rop = 13;
    std::unique_ptr<PfDrawTarget> m_bitmap;
    uint64_t m_lastBlit = 0;
    KtView* m_bitmapView = nullptr;
};

// Frees the snap-kind marker bitmaps so that they load again (HandleSize
// changed, the application ends).
void CAD_FreeSnapMarkerBitmaps();

// Holds the context's device target from construction to destruction.
class KtDCHolder {
public:
    explicit KtDCHolder(KtDC* dc) : m_dc(dc), m_hdc(dc ? dc->GetDC(0) : nullptr) {}
    ~KtDCHolder()
    {
        if (m_hdc)
            m_dc->ReleaseDC();
    }
    KtDCHolder(const KtDCHolder&) = delete;
    KtDCHolder& operator=(const KtDCHolder&) = delete;
    HDC Get() const { return m_hdc; }

private:
    KtDC* m_dc;
    HDC m_hdc;
};

// The remembered pen of one target for SelectViewPen.
struct KtViewPenCache {
    int32_t pen = KtDC::kNone;
    int32_t layer = KtDC::kNone;
    bool valid = false;
};

// Selects the view's pen into a target for plain drawing (table icons, the
// sheet grid); colour 0x1000000 stands for the pen's colour. With a cache,
// asking for the remembered pen and layer again changes nothing. Answers the
// pen's device colour.
COLORREF SelectViewPen(KtView* view, int32_t pen, int32_t layer, HDC dc, COLORREF colour,
    KtViewPenCache* cache = nullptr);
