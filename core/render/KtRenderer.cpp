/*
 * Turns points and polyhedron edges into device line segments, which one renderer strokes with a
 * pen and the other adds to a bounding rectangle. LineTo in both keeps the true end of the last
 * line in m_currentPoint and sends the pair of ends through DeviceSegment, which maps, clips or
 * rejects it. Strips, construction lines and solids of the wire frame are built from MoveTo and
 * LineTo. Initialize must come first, since drawing reads the context through m_pDC.
 */
#include "core/render/KtRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "geometry/ge/AcGeVector.h"
#include "geometry/hedron/KtGeHedron.h"
#include "platform/PfDrawTarget.h"

int KtRenderer::Initialize(KtDC* dc, HDC)
{
    m_pDC = dc;
    return 1;
}

void KtRenderer::LineStripBegin(const KtGePoint3d& p, int closed, unsigned)
{
    m_stripClosed = closed;
    m_stripStart = p;
}

namespace {

// The ends of a segment in device pixels through the view: straight with
// kRqNoClip, else clipped to the view volume in eye coordinates. False when
// the view rejects it.
bool DeviceSegment(KtView* view, const KtGePoint3d& a, const KtGePoint3d& b, unsigned flags, CPoint& da, CPoint& db)
{
    if (!view)
        return false;
    // Checked before any mapping, so one NaN or infinite coordinate drops the whole segment and da
    // and db stay as they were.
    for (const KtGePoint3d* p : {&a, &b})
        if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z))
            return false;
    KtGePoint3d ea = a, eb = b;
    if (!(flags & kRqEyePoints)) {
        view->MapXYZ_WCtoEC(a, ea);
        view->MapXYZ_WCtoEC(b, eb);
    }
    if (flags & kRqNoClip) {
        // Through the eye: the world-to-device mapping leaves a point outside
        // the view volume unmapped, where an unclipped end is still wanted.
        view->MapXYZ_ECtoDC(ea, da);
        view->MapXYZ_ECtoDC(eb, db);
        return true;
    }
    // After this call ea and eb hold normalised coordinates, no longer eye coordinates, and the
    // device mapping needs only their x and y.
    if (view->ClipLineECtoNC(ea, eb) == 0)
        return false;
    view->MapXYZ_NCtoDC(KtGePoint2d(ea.x, ea.y), da);
    view->MapXYZ_NCtoDC(KtGePoint2d(eb.x, eb.y), db);
    return true;
}

} // namespace

// ---- Wire frame -------------------------------------------------------------------

KtRendererWireFrame::~KtRendererWireFrame()
{
    // Takes the pen off the target, but only if one was selected here. The target is not owned, so
    // it has to outlive the renderer unless UpdateDC was given null first.
    if (m_hdc && m_hasPen)
        m_hdc->SetPen(PfDrawTarget::kNull, 1, 0);
}

int KtRendererWireFrame::Initialize(KtDC* dc, HDC hdc)
{
    m_pDC = dc;
    m_hdc = hdc;
    return 1;
}

void KtRendererWireFrame::Select(const Pen& pen)
{
    // Recorded even without a target, so that code which selects another pen for a while can read
    // m_pen first and put it back.
    m_pen = pen;
    m_hasPen = true;
    if (m_hdc)
        m_hdc->SetPen(pen.style, pen.width, pen.colour);
}

void KtRendererWireFrame::PreDraw(int)
{
    // Saves the pen found on the target, which may differ from m_pen; PostDraw selects it again,
    // so the two calls belong in pairs.
    if (m_hdc)
        m_saved = Pen{m_hdc->PenStyle(), m_hdc->PenWidth(), m_hdc->PenColor()};
    Select(Pen{PfDrawTarget::kSolid, 1, 0xC0C0C0});
}

void KtRendererWireFrame::PostDraw() { Select(m_saved); }

void KtRendererWireFrame::Erase()
{
    if (!m_hdc || m_pDC->IsPrinting())
        return;
    CRect r;
    m_pDC->GetClientRect(&r);
    m_hdc->FillRect(PfRect{r.left, r.top, r.Width(), r.Height()}, m_pDC->BackgroundColor());
}

void KtRendererWireFrame::CreatePen(KtPen& pen, unsigned)
{
    // The width counts only when widthIndex is this exact bit pattern: a marked width of 5 gives
    // 5, an unmarked one gives 0.
    const bool marked = pen.widthIndex == static_cast<int32_t>(0x80000000u);
    Select(Pen{pen.gdiStyle, marked ? std::clamp(pen.width, 0, 32767) : 0, pen.rgb & 0xFFFFFF});
}

void KtRendererWireFrame::MoveTo(const KtGePoint3d& p, unsigned) { m_currentPoint = p; }

void KtRendererWireFrame::LineTo(const KtGePoint3d& p, unsigned flags, int)
{
    CPoint a, b;
    const KtGePoint3d from = m_currentPoint;
    // Moved on before any early return, so a rejected segment still leaves the next one starting
    // at the right point.
    m_currentPoint = p;
    if (!m_hdc || !DeviceSegment(m_pDC->GetView(), from, p, flags, a, b))
        return;
    const bool styled = m_pDC->GetKtPen().gdiStyle != PfDrawTarget::kSolid;
    const bool was = m_hdc->IsTransparent();
    if (styled)
        m_hdc->SetTransparent(true);
    m_hdc->MoveTo(a.x, a.y);
    m_hdc->LineTo(b.x, b.y);
    if (styled)
        m_hdc->SetTransparent(was);
}

void KtRendererWireFrame::LineStripBegin(const KtGePoint3d& p, int closed, unsigned flags)
{
    m_stripClosed = closed;
    m_stripStart = p;
    MoveTo(p, flags);
}

void KtRendererWireFrame::LineStripPoint(const KtGePoint3d& p, unsigned flags) { LineTo(p, flags, 1); }

void KtRendererWireFrame::LineStripEnd(unsigned flags)
{
    if (m_stripClosed)
        LineTo(m_stripStart, flags, 1);
}

void KtRendererWireFrame::XLine(const KtGePoint3d& p, const AcGeVector3d& dir, unsigned flags)
{
    // Runs through p for 10000 times dir each way, so the length follows that of dir, and
    // m_currentPoint ends at the far end instead of p.
    MoveTo(p + dir * 10000.0, flags);
    LineTo(p - dir * 10000.0, flags, 0);
}

// Draws the border only, without filling. corners[0] is read unconditionally, so count must be at
// least 1; kPenColour stands for the colour of the context's own pen.
void KtRendererWireFrame::Outline(const KtGePoint3d* corners, int count, unsigned long colour, unsigned flags)
{
    const Pen before = m_pen;
    const COLORREF rgb = colour == KtDC::kPenColour ? m_pDC->GetKtPen().rgb : static_cast<COLORREF>(colour);
    Select(Pen{PfDrawTarget::kSolid, 0, rgb & 0xFFFFFF});
    LineStripBegin(corners[0], 1, flags);
    for (int i = 1; i < count; ++i)
        LineStripPoint(corners[i], flags);
    LineStripEnd(flags);
    Select(before);
}

void KtRendererWireFrame::DrawSolid(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& c,
    const KtGePoint3d& d, const unsigned long& colour, unsigned flags)
{
    const KtGePoint3d corners[4] = {a, b, c, d};
    Outline(corners, 4, colour, flags);
}

void KtRendererWireFrame::DrawSolid(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& c,
    const unsigned long& colour, unsigned flags)
{
    const KtGePoint3d corners[3] = {a, b, c};
    Outline(corners, 3, colour, flags);
}

int KtRendererWireFrame::RenderHedron(const KtGeHedron& hedron, unsigned flags)
{
    if (KtGetDCApp().CancelRequested())
        return 0;
    KtView* view = m_pDC->GetView();
    if (!view)
        return 0;
    const KtGePoint3d saved = m_currentPoint;
    KtDCHolder hold(m_pDC);
    // Built once for all edges: the context's transformation acts on a vertex first and the view's
    // matrix second, giving eye coordinates, hence kRqEyePoints below.
    const KtGeMatrix3d m = KtGeMatrix3d(view->ViewMatrixSet() * m_pDC->getTransformation());
    const Pen before = m_pen;
    // A rubber-band drawing keeps whatever pen is selected; the same test after the loop keeps
    // select and restore in step.
    if (!(flags & kRqRubberband))
        Select(Pen{PfDrawTarget::kSolid, 1, m_pDC->GetKtPen().rgb & 0xFFFFFF});
    for (KtGeEdge3d* e : hedron.Edges()) {
        if (!e || !e->IsVisible() || !e->StartVertex() || !e->EndVertex())
            continue;
        MoveTo(m * static_cast<const AcGePoint3d&>(*e->StartVertex()), flags | kRqEyePoints);
        LineTo(m * static_cast<const AcGePoint3d&>(*e->EndVertex()), flags | kRqEyePoints, 0);
    }
    if (!(flags & kRqRubberband))
        Select(before);
    m_currentPoint = saved;
    return 1;
}

// ---- Extent --------------------------------------------------------------------------

void KtRendererExtentCalc::ClearExtent()
{
    m_empty = 1;
    m_extent = CRect();
}

void KtRendererExtentCalc::AddPointToExtent(const CPoint& p)
{
    // The first point sets all four sides, as growing the cleared rectangle would take in the
    // origin. (3,7) and then (1,9) give left 1, right 3, bottom 7, top 9.
    if (m_empty) {
        m_extent = CRect(p.x, p.y, p.x, p.y);
        m_empty = 0;
        return;
    }
    m_extent.left = std::min(m_extent.left, p.x);
    m_extent.right = std::max(m_extent.right, p.x);
    m_extent.bottom = std::min(m_extent.bottom, p.y);
    m_extent.top = std::max(m_extent.top, p.y);
}

void KtRendererExtentCalc::LineTo(const KtGePoint3d& p, unsigned flags, int)
{
    CPoint a, b;
    const KtGePoint3d from = m_currentPoint;
    m_currentPoint = p;
    // Clipped ends are what gets added, so geometry outside the view does not widen the rectangle
    // unless kRqNoClip is set.
    if (!DeviceSegment(m_pDC->GetView(), from, p, flags, a, b))
        return;
    AddPointToExtent(a);
    AddPointToExtent(b);
}

int KtRendererExtentCalc::RenderHedron(const KtGeHedron& hedron, unsigned flags)
{
    KtView* view = m_pDC->GetView();
    if (!view)
        return 0;
    const KtGePoint3d saved = m_currentPoint;
    for (KtGeEdge3d* e : hedron.Edges()) {
        if (!e || !e->IsVisible() || !e->StartVertex() || !e->EndVertex())
            continue;
        KtGePoint3d s, t;
        view->MapXYZ_LCtoEC(*e->StartVertex(), s);
        view->MapXYZ_LCtoEC(*e->EndVertex(), t);
        MoveTo(s, flags | kRqEyePoints);
        LineTo(t, flags | kRqEyePoints, 0);
    }
    m_currentPoint = saved;
    return 1;
}
