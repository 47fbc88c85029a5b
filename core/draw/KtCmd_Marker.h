#pragma once
// The marker commands: a marker of the drawing's MarkerType, MarkerScale
// and MarkerAngle at a clicked point (212); with CTRL at the first click a
// second click gives its direction. The aligned ones place it on a picked
// entity, along the entity at the pick (213) or at its nearer end, pointing
// into it (214). Each placed marker is one undo step.
#include "core/commands/KtCmd.h"
#include "core/util/KtStatus.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/records/KtGeInsert.h"

class KtDwg;

// The edit-bar controls of the marker commands.
inline constexpr int kCtlMarkerMethodMenu = 3688;
inline constexpr int kCtlMarkerType = 2380;
inline constexpr int kCtlMarkerOrigin = 2378;
inline constexpr int kCtlMarkerSize = 2379;
inline constexpr int kCtlMarkerAngle = 2375;

// Adds marker to dwg as one undo step under undoId; the entity joins the
// automatic selection and becomes the last added. The added entity, or
// null when refused (its message shown).
KtDbEntity* KtAddMarker(KtDwg* dwg, const KtGeMarker& marker, int undoId);

class KtCmd_Marker : public KtCmd {
public:
    int Init(unsigned wParam, long lParam) override;

    const KtGeMarker& Marker() const { return m_rubber.marker; }

protected:
    // The marker record's placement: position, MarkerScale, rotation and
    // MarkerType.
    void PlaceRecord(const KtGePoint3d& position, double rotation);
};

class KtCmd_MarkerPoint : public KtCmd_Marker {
public:
    void Start() override;
    void LBDown(KtEvent* event) override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
    int KeyUp(KtEvent* event) override;
};

class KtCmd_MarkerAlign : public KtCmd_Marker {
public:
    void Start() override;
    void Move(KtEvent* event) override;
    void LBDown(KtEvent* event) override;

    // The marker placed on entity (of entityType) for the event into
    // marker; the OK status, or that of message 9065 (not shown).
    virtual KtStatus AlignToEntity(KtEvent* event, KtView* view, KtDbEntity* entity, int entityType,
        KtGeMarker& marker) = 0;

protected:
    // The entity under the event's pointer (a group's picked member), its
    // type into type; null for none.
    KtDbEntity* EntityUnder(KtEvent* event, unsigned search, int& type);
    // The placement of position and rotation into marker.
    void Fill(KtGeMarker& marker, const KtGePoint3d& position, double rotation) const;
    // The reference point: the saved point's world point.
    KtGePoint3d Reference() const { return m_saves[0].world; }
    // The picked poly segment of entity near point, as a line or (bulge
    // not zero) the arc it makes; 1 line, 2 arc, 0 none.
    int PolySegment(KtDbEntity* entity, const KtGePoint3d& point, AcGeLineSeg3d* line, KtGeCircArc2d* arc) const;
    // The straight (1) or round (2) geometry of a picked line, arc, circle
    // (when circles) or poly segment near point; 0 for another kind, -1 for
    // an entity that is not what its type says.
    int Geometry(KtDbEntity* entity, int entityType, const KtGePoint3d& point, bool circles, AcGeLineSeg3d& line,
        KtGeCircArc2d& arc) const;
};

class KtCmd_MarkerAlignEnd : public KtCmd_MarkerAlign {
public:
    KtStatus AlignToEntity(KtEvent* event, KtView* view, KtDbEntity* entity, int entityType,
        KtGeMarker& marker) override;
};

class KtCmd_MarkerAlignEntity : public KtCmd_MarkerAlign {
public:
    KtStatus AlignToEntity(KtEvent* event, KtView* view, KtDbEntity* entity, int entityType,
        KtGeMarker& marker) override;
};
