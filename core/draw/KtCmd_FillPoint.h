#pragma once
// The boundary fill commands: a click inside an area that visible entities
// enclose adds that area as a poly whose edges are all hidden, filled with
// the drawing's current solid colour (705) or hatch (833). The fill, its
// selection and its place as the last entity are one undo step.
#include "core/commands/KtCmd.h"
#include "geometry/poly/KtGePolygon.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoint.h"

class KtDbEntity;
class KtDbPoly;
class KtView;

// Adds the outline of entity (groups by their members) under matrix to
// the node graph: lines, circles, arcs, polylines (a hidden segment leaves
// a gap; open ones close only when forceClosed), fitted curves and
// ellipses. With skipOutsideView an entity the view shows nothing of is
// left out; entities of masked layers and every other kind add nothing.
void AddHatchEntity(KtView* view, KtGePolygon::PolyNodeArray& graph, KtDbEntity* entity, const KtGeMatrix3d& matrix,
    bool topLevel, bool skipOutsideView, bool forceClosed);

class KtCmd_FillPoint : public KtCmd {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void End(unsigned flags, long argument) override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
    void LBDrag(KtEvent* event) override;
    // The ring the pointer carries: 60 pixels across with a 20-pixel hole,
    // filled with the fill to come and outlined.
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override;

    // The region around point as a new poly of hidden edges with the
    // drawing's current property, or null (message 8666 when no boundary
    // encloses the point). With add it joins the drawing as one undo step,
    // the automatic selection and the last entity.
    virtual KtDbPoly* MakeHatch(KtView* view, const KtGePoint3d& point, bool add);

    // The fill method the command made current (1 solid, 2 hatch).
    int FillMethod() const { return m_method; }

private:
    int m_savedMethod = 0;
    int m_method = 0;
    bool m_dragMode = false;
    KtGePoint3d m_last;
    bool m_haveLast = false;
};
