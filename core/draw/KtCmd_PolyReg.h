#pragma once
// The regular polygon commands: from a centre and an edge point (241), two
// opposite points (242), two adjacent points (243), and a centre with the
// radius PolygonRadius (244). A regular polygon is a closed polyline marked
// 0x200 when its reference point is a vertex (inscribed) or 0x100 when it
// is the middle of an edge (circumscribed).
#include "core/draw/KtCmd_Poly.h"
#include "geometry/primitives/KtGeAngle.h"

class KtDwg;

// The polyline flags of a regular polygon's reference point.
inline constexpr uint32_t kPolyFlagRegEdgeMid = 0x100;
inline constexpr uint32_t kPolyFlagRegVertex = 0x200;
// The drawing's PolygonRegMethod that makes the reference point an edge's
// middle; every other value makes it a vertex.
inline constexpr int kPolygonRegCircumscribe = 2;
// The sides the controls take.
inline constexpr unsigned kPolygonSidesLeast = 3;
inline constexpr unsigned kPolygonSidesMost = 32;

// The polygon edit-bar set of command id; 1 when the set was built.
int InitRegularPolygonControls(int commandId);

// The regular polygon about centre through reference point ref with
// method (kPolygonRegCircumscribe or inscribe) and sides sides into poly's
// points (the room of room vertices): at most MaxVertices - 1 and room
// vertices; false (poly's count 0) for fewer than three sides, a reference
// point on the centre or anything not finite.
bool KtBuildRegularPolygon(const KtGePoint3d& centre, const KtGePoint3d& ref, int method, unsigned sides,
    KtGePoly& poly, unsigned room);

// Adds poly as a regular polygon of dwg (its flags and widths as the
// drawing's method and SegmentStartWidth give them), one undo step under
// undoId; the entity joins the automatic selection but is not made the
// drawing's last added. 1 when added.
int AddRegularPolygon(KtView* view, KtDwg* dwg, KtGePoly& poly, int undoId);

// The centre, radius and angle (in the plan) of the reference point of a
// regular polygon entity (type 5); 0 for any other entity or one whose
// polyline cannot be read. radius and angle may be null.
int GetRegularPolygonFrame(KtDwg* dwg, KtDbEntity* entity, KtGePoint3d* centre, double* radius, KtGeAngle* angle);

class KtControlBarFace;
class KtDbPoly;

// Rebuilds the regular polygon entity poly about centre with its reference
// point at radius and angle, method and sides, writing the new points
// between bar's transaction brackets; everything else of the polyline
// stays, but the method's flag (0x100 or 0x200). Added vertices copy the
// vertex record before them. 1 when rebuilt; nothing changes otherwise.
int KtRebuildRegularPolygon(KtControlBarFace* bar, KtDwg* dwg, KtDbPoly* poly, const KtGePoint3d& centre,
    double radius, double angle, int method, unsigned sides);

class KtCmd_PolyReg : public KtCmd_Poly {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;

    bool CtrlFlag() const { return m_ctrl; }
    const KtGeAngle& Angle() const { return m_angle; }
    // The rotation the angle field gives; the rubber band follows.
    void SetAngle(const KtGeAngle& angle);

protected:
    // Starts the shape: the events, maximum points, buffers and prompt.
    void BeginShape(unsigned maxPoints, bool moves, unsigned prompt);
    // The polygon about centre through ref into the rubber band; false
    // when none exists.
    bool Build(const KtGePoint3d& centre, const KtGePoint3d& ref);
    // Redraws the rubber band after a build that succeeded.
    void ShowBuilt(KtView* view);
    // Places the built polygon and restarts.
    void Place(KtEvent* event, bool built);
    // The common click: snap, refuse a coincident point, save; true when
    // the points are complete.
    bool TakePoint(KtEvent* event, unsigned prompt);

    bool m_ctrl = false;
    KtGeAngle m_angle;
    double m_radius = 0.0;
};

class KtCmd_PolygonRegCenterEdge : public KtCmd_PolyReg {
public:
    void Start() override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
};

class KtCmd_PolygonRegEdgeOpposite : public KtCmd_PolyReg {
public:
    void Start() override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
};

class KtCmd_PolygonRegEdgeAdjacent : public KtCmd_PolyReg {
public:
    void Start() override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;

    // The two centres of the regular polygon of sides sides with the edge
    // a b (right of a to b first); false when a and b coincide.
    static bool CandidateCentres(const KtGePoint3d& a, const KtGePoint3d& b, unsigned sides, KtGePoint3d* right,
        KtGePoint3d* left);
};

class KtCmd_PolygonRegCenterRadius : public KtCmd_PolyReg {
public:
    void Start() override;
    void Move(KtEvent* event) override;
    void LBDown(KtEvent* event) override;
    void LBUp(KtEvent*) override {}
    int KeyUp(KtEvent* event) override;

protected:
    // The rotation: the edit bar's control 2387 when it shows one, else the
    // command's own.
    KtGeAngle CurrentAngle() const;
};
