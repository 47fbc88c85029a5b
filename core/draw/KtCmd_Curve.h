#pragma once
// The curve tool: a fitted curve through clicked vertices (249) or a spline
// whose clicked vertices are its control points (250). The vertices are
// collected in the command's own point buffer, sized for MaxVertices and
// the three points the rubber band adds after them (the moving point and
// two slots); Delete removes the last vertex; the right button, Escape, the
// end of the command or the vertex limit finishes the curve, which is
// built as one poly entity, one undo step, when it has more than two
// vertices. The edit bar's closed box (OpenClose) chooses open or closed
// curves.
#include "core/commands/CAD_LastMethod.h"
#include "core/draw/KtCmd_Poly.h"

class KtCmd_Curve : public KtCmd_Poly {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void End(unsigned wParam, long lParam) override;
    KtDbEntity* AddEntity(KtEvent* event, unsigned flags) override;
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override;
    int Character(KtEvent* event) override;
    int KeyUp(KtEvent* event) override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
    void RBUp(KtEvent* event) override;

    // The number of vertices entered.
    unsigned VertexCount() const { return m_rubber.poly.m_count; }

protected:
    // The vertex limit from MaxVertices.
    static unsigned VertexLimit();
    // The rubber band's parameter of this kind of curve (fitted or spline),
    // closed when OpenClose is set.
    uint32_t CurveParameter() const;
    // Points the poly at the command's own buffer, with room for limit
    // vertices and the rubber band's three points.
    void UseCurveBuffer(unsigned limit);
    // The moving point and the two slots after it put on point.
    void PlaceMovingPoint(const KtGePoint3d& point);
    void ShowPrompt();
};

class KtCmd_CurveFitted : public KtCmd_Curve {
public:
    void Start() override;
    void Switch(KtEvent* event) override;
};

class KtCmd_CurveSpline : public KtCmd_Curve {
public:
    void Start() override;
    void Switch(KtEvent* event) override;
};
