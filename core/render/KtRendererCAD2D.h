#pragma once
// The 2D device renderer of every plan view and of the bitmaps, prints and
// metafiles made from them: pens and colours, its own dash engine for the
// built-in line styles, clipping against the view's window, single lines,
// line strips batched into one path per batch, construction lines, points,
// markers, solids, text and area fills.
#include <memory>
#include <string>
#include <vector>

#include "core/render/KtRenderer.h"
#include "geometry/primitives/KtGeAngle.h"

class KtLineStyle;
class KtGePoly;

class KtRendererCAD2D : public KtRenderer {
public:
    static constexpr int kMaxRuns = 512;
    static constexpr int kMaxPoints = 1024;

    KtRendererCAD2D();
    ~KtRendererCAD2D() override;

    int Initialize(KtDC* dc, HDC hdc) override;
    void UpdateDC(HDC hdc) override;
    int IsValid() override { return 1; }
    int CanDrawOnBitmap() override { return 1; }
    void RubberbandSnapPoint(const KtGePoint3d& p) override;
    int RenderHedron(const KtGeHedron& hedron, unsigned flags) override;
    void MoveTo(const KtGePoint3d& p, unsigned flags) override;
    void LineTo(const KtGePoint3d& p, unsigned flags, int cont) override;
    void LineStripBegin(const KtGePoint3d& p, int closed, unsigned flags) override;
    void LineStripPoint(const KtGePoint3d& p, unsigned flags) override;
    void LineStripEnd(unsigned flags) override;
    void XLine(const KtGePoint3d& p, const AcGeVector3d& dir, unsigned flags) override;
    void SetPoint(const KtGePoint3d& p, int asLine, unsigned flags) override;
    void DrawMarker(const KtGePoint3d& p, unsigned size, unsigned flags) override;
    void DrawMarkerBox(const KtGePoint3d& p, unsigned type, unsigned kind, unsigned flags) override;
    void DrawSolid(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& c, const KtGePoint3d& d,
        const unsigned long& colour, unsigned flags) override;
    void DrawSolid(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& c, const unsigned long& colour,
        unsigned flags) override;
    void TextOutA(const char* text, const KtGePoint3d& position, HvFloatArray* advances, unsigned flags, int first,
        int last) override;
    void ResetStyleEngine() override
    {
        m_dashIndex = 0;
        m_dashRemainder = 0;
    }
    void ResetFont() override;
    int DrawPatternSolid(const KtGePoly& poly, unsigned pattern, unsigned flags) override;
    int DrawPatternGradient(const KtGePoly& poly, unsigned pattern, unsigned flags) override;
    void CreatePatternBrush(unsigned long colour, unsigned flags) override;
    void CreatePen(KtPen& pen, unsigned flags) override;

    virtual void PreDraw() {}
    using KtRenderer::PreDraw;
    virtual int ClipLineWC(KtGePoint3d& a, KtGePoint3d& b);
    virtual int IsClippedWC(const KtGePoint3d& p);
    virtual void PolyPolylineBegin();
    virtual void PolyPolylineSetPoint(const KtGePoint3d& p);
    virtual void PolyPolylineAddPoint(const KtGePoint3d& p);
    virtual void PolyPolylineAddSegment(const KtGePoint3d& a, const KtGePoint3d& b);
    virtual void PolyPolylineEndRun();
    virtual void PolyPolylineDraw();
    virtual void PolyPolylineEnd();
    virtual void LineWithStyle(KtLineStyle* style, const CPoint& from, const CPoint& to, int cont);
    virtual void LineWithStyle(const CPoint& from, const CPoint& to, int cont);
    virtual COLORREF GetActualColor(unsigned long colour, unsigned flags);
    // The points of a polyline in device pixels, loop after loop, each loop
    // closed by its first point; 0 when a point cannot be mapped.
    virtual int PolyLCtoDC(const KtGePoly& poly, unsigned flags, HvIntArray& loopCounts, std::vector<CPoint>& points);
    virtual int PolyWCtoDC(const KtGePoly& poly, unsigned flags, HvIntArray& loopCounts, std::vector<CPoint>& points);

    // The font size and escapement MakeFont chose (pixels, tenths of a degree).
    struct FontChoice {
        int height = 0, width = 0, escapement = 0, weight = 400;
        bool italic = false, underline = false, strike = false;
        std::string face;
        // The widening of the glyphs the font row gives, 0 without one.
        double rowStretch = 0.0;
    };
    FontChoice MakeFont(double width, double height, const KtGeAngle& angle, int faceRow, unsigned long flags);
    void RealizeFont(double width, double height, KtGeAngle angle, int faceRow, unsigned long flags);
    const FontChoice& CurrentFont() const { return m_font; }
    bool HasFont() const { return m_hasFont; }
    // Device spacing of advances (world units) at x scale kx: a running sum
    // rounded per character, the remainder carried.
    static std::vector<int> Spacing(const float* advances, int count, double kx);

    // State read by tests and by the fill code.
    int DeviceStyled() const { return m_deviceStyled; }
    const KtStyle& BuiltinStyle() const { return m_style; }
    int Resolution() const { return m_resolution; }
    COLORREF PenColour() const { return m_penColour; }
    COLORREF SheetColour() const { return m_sheetColour; }
    COLORREF FillColour() const { return m_fillColour; }
    int DashIndex() const { return m_dashIndex; }
    double DashRemainder() const { return m_dashRemainder; }
    // Batches drawn since the renderer started.
    int BatchesDrawn() const { return m_batchesDrawn; }
    HDC Target() const { return m_hdc; }

private:
    bool MapWC(const KtGePoint3d& p, CPoint& out) const;
    void StrokeTo(const CPoint& to);
    void DrawSegmentPiece(int index, const CPoint& to);
    void DashLine(const CPoint& from, const CPoint& to, int cont, const double* lengths, const bool* dash, int count,
        bool endWithInk);
    COLORREF Contrast(COLORREF c) const;
    int PolyToDC(const KtGePoly& poly, unsigned flags, HvIntArray& loopCounts, std::vector<CPoint>& points,
        bool local);
    bool DeviceLoops(const KtGePoly& poly, unsigned flags, std::vector<int>& counts, std::vector<PfPoint>& points);
    void RestorePen();

    struct TextState;
    std::unique_ptr<TextState> m_text;
    HDC m_hdc = nullptr;
    COLORREF m_sheetColour = 0xFFFFFF;
    COLORREF m_fillColour = 0;
    bool m_hasFill = false;
    int m_penStyle = 0, m_penWidth = 1;
    COLORREF m_penColour = 0;
    int m_deviceStyled = 1;
    KtStyle m_style;
    int m_resolution = 96;
    int m_dashIndex = 0;
    double m_dashRemainder = 0;
    int m_runIndex = 0;
    int m_pointCount = 0;
    int m_runLengths[kMaxRuns + 1] = {};
    CPoint m_points[kMaxPoints];
    int m_batchesDrawn = 0;
    bool m_hasFont = false;
    FontChoice m_font;
    int m_keyFace = static_cast<int>(0x80000000u);
    unsigned long m_keyFlags = 0;
    double m_keyWidth = 0, m_keyHeight = 0;
    KtGeAngle m_keyAngle;
};
