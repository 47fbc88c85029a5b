#pragma once
// The edging commands over an existing boundary: the user points at a
// polyline or curve, sees the boundary offset towards the pointer's side
// while moving, and clicks. Add Edging (1788) lays an edging polyline on the
// boundary, drawn with the edging width, and with "Add Edging" and "All
// Sides" the band and soldier course on the pointer's side; Offset Edging
// (1808) and Paver Offset Edging (1895) lay it along a copy offset by the
// drawing's offset distance; From Offset Edge (1859) makes a paver band
// between the boundary and that copy.
#include <cstdint>
#include <vector>

#include "core/draw/KtCmd_Poly.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"

class KtDbEntity;
class KtDbPoly;
class LvPlannerDwg;

inline constexpr int kLvCmdAddEdging = 1788;
inline constexpr int kLvCmdOffsetEdging = 1808;
inline constexpr int kLvCmdPaverOffsetEdging = 1895;
inline constexpr int kLvCmdPaverFromOffsetEdge = 1859;

// The side of a boundary's segment from start to end (bulge 0: straight)
// that point lies on, as the offset's sign: +1 on the right of the
// direction of travel (outside the circle of an arc turning left), -1 on
// the left (inside that circle), where a negative bulge turns the arc, and
// so the sides, the other way.
int LvSegmentSide(const KtGePoint3d& point, const KtGePoint3d& start, const KtGePoint3d& end, double bulge);

class LvCmd_AddEdging : public KtCmd_Poly {
public:
    // What the pointer found: the entity type code, or none.
    static constexpr int kNothing = static_cast<int>(0x80000000u);
    static constexpr unsigned kPromptSelectPolygon = 50163;

    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void Move(KtEvent* event) override;
    void LBDown(KtEvent* event) override;
    void End(unsigned wParam, long lParam) override;

    // The entity under the event's pointer tracked (below); kNothing when
    // none is usable there.
    virtual int TrackEdge(KtEvent* event, bool preview, bool* inside);
    // The boundary of entity (types 4 to 7) near world within tolerance,
    // offset to the pointer's side into the command's polyline: by the
    // preview's distance, or by the click's; inside tells the pointer lay on
    // the left. The type code, or kNothing.
    int TrackEntity(KtDbEntity* entity, const KtGePoint3d& world, double tolerance, bool preview, bool* inside);
    // The click's work once TrackEntity has found the boundary: the edging
    // (or paver) added; the entity made, or null.
    KtDbEntity* Click(KtEvent* event, bool inside);

protected:
    // The offset of the preview and of the click.
    virtual double Distance(bool preview) const;
    // A curve (type 7) offset by d into the command's polyline.
    virtual bool OffsetCurve(KtDbPoly& curve, double d);
    // The command's polyline becomes the boundary offset by d.
    bool OffsetInto(const KtGePoly& boundary, double d);
    LvPlannerDwg* Planner() const;
    int PlannerId() const;

    std::vector<KtGePoint3d> m_points;
    std::vector<KtGeVertex> m_vertices;
    KtGePoly m_boundary;
    uint32_t m_pickedUid = 0;
    int m_pickedType = kNothing;
    int m_plannerId = 0;
};

class LvCmd_OffsetEdging : public LvCmd_AddEdging {
public:
    void Start() override;

protected:
    double Distance(bool preview) const override;
    bool OffsetCurve(KtDbPoly& curve, double d) override;
};

class LvCmd_PaverOffsetEdging : public LvCmd_OffsetEdging {};

class LvCmd_PaverFromOffsetEdge : public LvCmd_OffsetEdging {
public:
    // The paver between the picked boundary and its offset copy, with the
    // picked entity deleted when "Delete Selected Entities" is on; null
    // when no band could be made (the boundary then stays).
    KtDbEntity* AddEntity(KtEvent* event, unsigned flags) override;
};

// Registers the four classes by their names, which the executor's rows push.
void LvInstallEdgingCommands();
