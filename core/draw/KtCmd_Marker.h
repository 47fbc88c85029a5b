#pragma once
// The marker commands: a marker of the drawing's MarkerType, MarkerScale
// and MarkerAngle at a clicked point (212); with CTRL at the first click a
// second click gives its direction. Each placed marker is one undo step.
#include "core/commands/KtCmd.h"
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
