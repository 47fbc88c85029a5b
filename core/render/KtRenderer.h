/*
 * Declares the drawing interface and three of its implementations. The caller passes a context and
 * a target to Initialize, whose zero return means the renderer cannot be used, and then sends
 * points through MoveTo, LineTo or the LineStrip calls. Between calls the base keeps the last
 * point and the start of the open strip, state that the derived renderers share. Context and
 * target are borrowed raw pointers, and nothing here deletes them.
 */
#pragma once
// The renderers a drawing context draws through. KtRenderer is the base
// whose operations almost all do nothing, so that each renderer overrides
// only what it supports: the wire-frame renderer for edges and plain lines,
// the extent renderer that only measures, and the slot of a 3D-accelerated
// renderer that refuses to start. The 2D device renderer is in
// KtRendererCAD2D.h.
#include <cstdint>

#include "base/hv/HvArray.h"
#include "core/render/KtDCHosts.h"
#include "core/render/KtViewTypes.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePointArray.h"

class AcGeLineSeg3d;
class AcGeVector3d;
class KtDC;
class KtDbText;
class KtGeCircArc2d;
class KtGeFont;
class KtGeHedron;
class KtGeInstance;
class KtGePoly;
class KtMaterial;
class KtView;
class PfDrawTarget;
struct GLRGBABITMAP;

using HDC = PfDrawTarget*;

// Request-flag bits that renderers read.
inline constexpr unsigned kRqNoClip = 0x8;
inline constexpr unsigned kRqIgnoreMaterial = 0x44;
// Two bits, 0x80 and 0x40, and the 2D renderer tests for either, so kRqRubberband alone also keeps
// a colour equal to the sheet's.
inline constexpr unsigned kRqKeepSheetColour = 0xC0;
inline constexpr unsigned kRqRubberband = 0x80;
// The colour is used as given, with neither the nearest device colour nor the inversion against
// the sheet.
inline constexpr unsigned kRqExactColour = 0x400;
// The points are in eye coordinates already, so DeviceSegment leaves out the world-to-eye step;
// world points passed with this bit would miss the view's transformation.
inline constexpr unsigned kRqEyePoints = 0x10000;
// Read by the 2D renderer's CreatePen, where it matters only for a positive width while printing.
inline constexpr unsigned kRqHairline = 0x20000;
// Sends each strip segment through LineTo at once instead of batching. The begin, point and end
// calls of one strip need the same setting, as each picks its path from its own flags.
inline constexpr unsigned kRqSegmentStrips = 0x10000000;
inline constexpr unsigned kRqPerCharacter = 0x20000000;
inline constexpr unsigned kRqSelectedText = 0x40000000;

class KtRenderer {
public:
    KtRenderer() = default;
    // Not copyable: a copied wire-frame renderer would take the pen off the shared target a second
    // time when destroyed.
    KtRenderer(const KtRenderer&) = delete;
    KtRenderer& operator=(const KtRenderer&) = delete;
    virtual ~KtRenderer() = default;

    virtual int Initialize(KtDC* dc, HDC hdc);
    virtual void Terminate() {}
    virtual void PreDraw(int) {}
    virtual void PostDraw() {}
    virtual void SwapBuffers() {}
    virtual void Erase() {}
    virtual void UpdateDC(HDC) {}
    virtual int PlayDisplayList() { return 0; }
    virtual int EnableLighting(int) { return 0; }
    virtual int IsValid() { return 1; }
    virtual int CanDrawOnBitmap() { return 0; }
    virtual int HasPostdrawBitmap() { return 0; }
    virtual void* BufferToBitmap() { return nullptr; }
    virtual void RubberbandSnapPoint(const KtGePoint3d&) {}
    // The Render functions return 0 when nothing was rendered, so a renderer that does not
    // override one reports that instead of seeming to succeed.
    virtual int RenderHedron(const KtGeHedron&, unsigned) { return 0; }
    virtual int RenderLine(AcGeLineSeg3d*, unsigned) { return 0; }
    virtual int RenderArc(KtGeCircArc2d*, unsigned) { return 0; }
    virtual int RenderCircle(KtGeCircArc2d*, unsigned) { return 0; }
    virtual int RenderPoly(KtGePoly*, unsigned) { return 0; }
    virtual int RenderText(KtDbText*, unsigned) { return 0; }
    virtual int RenderBitmap(void*, unsigned, unsigned, const KtGePoint3dArray&, unsigned) { return 0; }
    virtual int GetBitmapFormat() { return 0; }
    virtual void MoveTo(const KtGePoint3d&, unsigned) {}
    virtual void LineTo(const KtGePoint3d&, unsigned, int) {}
    // Unlike its neighbours this one has an effect in the base: it stores the start and the closed
    // flag, though it does not move m_currentPoint.
    virtual void LineStripBegin(const KtGePoint3d& p, int closed, unsigned);
    virtual void LineStripPoint(const KtGePoint3d&, unsigned) {}
    virtual void LineStripEnd(unsigned) {}
    virtual void XLine(const KtGePoint3d&, const AcGeVector3d&, unsigned) {}
    virtual void SetPoint(const KtGePoint3d&, int, unsigned) {}
    virtual void DrawMarker(const KtGePoint3d&, unsigned, unsigned) {}
    virtual void DrawMarkerBox(const KtGePoint3d&, unsigned, unsigned, unsigned) {}
    virtual void DrawSolid(const KtGePoint3d&, const KtGePoint3d&, const KtGePoint3d&, const KtGePoint3d&,
        const unsigned long&, unsigned)
    {
    }
    // Overriding one DrawSolid hides the other in the derived class, so a renderer should override
    // both forms, as the wire frame does.
    virtual void DrawSolid(const KtGePoint3d&, const KtGePoint3d&, const KtGePoint3d&, const unsigned long&, unsigned)
    {
    }
    virtual void TextOutA(const char*, const KtGePoint3d&, HvFloatArray*, unsigned, int, int) {}
    virtual void ResetStyleEngine() {}
    virtual void ResetFont() {}
    virtual int DrawPatternSolid(const KtGePoly&, unsigned, unsigned) { return 0; }
    virtual int DrawPatternGradient(const KtGePoly&, unsigned, unsigned) { return 0; }
    virtual void CreatePatternBrush(unsigned long, unsigned) {}
    virtual void CreatePen(KtPen&, unsigned) {}
    virtual void CreateMaterial(KtMaterial*) {}
    virtual int ValidateImageSize(GLRGBABITMAP&, int, int) { return 0; }
    virtual int HasModelingMatrix() { return 0; }
    virtual int IsModelingMatrixIdentity() { return 1; }
    virtual void SetTransform(const KtGeMatrix2d&) {}
    virtual void SetTransform(const KtGeMatrix3d&) {}
    virtual void push(const KtGeInstance&) {}
    virtual void push(const KtGeMatrix3d&) {}
    virtual void pop() {}
    virtual void SetModelViewMatrix(KtView*) {}
    virtual void SetProjectionMatrix(KtView*, unsigned long, int, int) {}
    virtual void SetFont(const KtGeFont&) {}

    KtDC* Owner() const { return m_pDC; }
    const KtGePoint3d& CurrentPoint() const { return m_currentPoint; }

protected:
    KtDC* m_pDC = nullptr;
    // Holds the end as it was asked for, before clipping, so that consecutive lines join up even
    // where part of one is cut off.
    KtGePoint3d m_currentPoint;
    int m_stripClosed = 0;
    KtGePoint3d m_stripStart;
};

// Lines and polyhedron edges through the view's clipping, one pixel wide.
class KtRendererWireFrame : public KtRenderer {
public:
    ~KtRendererWireFrame() override;
    int Initialize(KtDC* dc, HDC hdc) override;
    void PreDraw(int) override;
    void PostDraw() override;
    void Erase() override;
    // Swaps the pointer only; the new target gets a pen at the next Select.
    void UpdateDC(HDC hdc) override { m_hdc = hdc; }
    int CanDrawOnBitmap() override { return 1; }
    int RenderHedron(const KtGeHedron& hedron, unsigned flags) override;
    int RenderLine(AcGeLineSeg3d*, unsigned) override { return 1; }
    void MoveTo(const KtGePoint3d& p, unsigned flags) override;
    void LineTo(const KtGePoint3d& p, unsigned flags, int cont) override;
    void LineStripBegin(const KtGePoint3d& p, int closed, unsigned flags) override;
    void LineStripPoint(const KtGePoint3d& p, unsigned flags) override;
    void LineStripEnd(unsigned flags) override;
    void XLine(const KtGePoint3d& p, const AcGeVector3d& dir, unsigned flags) override;
    void DrawSolid(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& c, const KtGePoint3d& d,
        const unsigned long& colour, unsigned flags) override;
    void DrawSolid(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& c, const unsigned long& colour,
        unsigned flags) override;
    void CreatePen(KtPen& pen, unsigned flags) override;

private:
    struct Pen {
        int style = 0, width = 1;
        COLORREF colour = 0;
    };
    void Select(const Pen& pen);
    void Outline(const KtGePoint3d* corners, int count, unsigned long colour, unsigned flags);

    HDC m_hdc = nullptr;
    // Set by the first Select and not cleared again, it tells the destructor whether there is a
    // pen to take off.
    bool m_hasPen = false;
    Pen m_pen;
    // The target's own pen between PreDraw and PostDraw.
    Pen m_saved;
};

// Draws nothing: gathers the device rectangle that what is drawn covers.
class KtRendererExtentCalc : public KtRenderer {
public:
    KtRendererExtentCalc() { ClearExtent(); }
    int RenderHedron(const KtGeHedron& hedron, unsigned flags) override;
    void MoveTo(const KtGePoint3d& p, unsigned) override { m_currentPoint = p; }
    void LineTo(const KtGePoint3d& p, unsigned flags, int cont) override;

    void ClearExtent();
    // The rectangle seen so far (least y in bottom, greatest in top).
    CRect GetExtent() const { return m_extent; }
    // Expects device coordinates and does no clipping of its own.
    void AddPointToExtent(const CPoint& p);
    bool IsEmpty() const { return m_empty != 0; }

private:
    CRect m_extent;
    // Kept apart from the rectangle because a single point gives one of zero width and height,
    // which would look empty.
    int m_empty = 1;
};

// The slot of a 3D-accelerated renderer: it refuses to start.
class KtRendererOpenGL : public KtRenderer {
public:
    KtRendererOpenGL(int = 3, unsigned long = 0) {}
    // Leaves m_pDC null as well, so Owner gives null after the refusal.
    int Initialize(KtDC*, HDC) override { return 0; }
    int IsValid() override { return 0; }
    int HasPostdrawBitmap() override { return 1; }
    int HasModelingMatrix() override { return 1; }
    int IsModelingMatrixIdentity() override { return 0; }
    void LineStripBegin(const KtGePoint3d&, int, unsigned) override {}
    virtual void InitLights() {}
    // A new overload, not an override. It would hide the one-argument form without the
    // using-declaration that follows.
    virtual void CreateMaterial(KtMaterial*, unsigned) {}
    using KtRenderer::CreateMaterial;
    virtual void* CreateRenderingContext(KtDC*) { return nullptr; }
};
