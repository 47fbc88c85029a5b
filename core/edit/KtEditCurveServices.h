#pragma once
// The curve services of the drawing programs: the polyline library's (its
// region tests among them), with what the entity kinds ask of the editing
// layer above them answered here: an edit-bar control re-centres the
// selection's grips on its entity. The library installs them when it starts
// in place of the polyline library's; services a program or a test
// installed itself stay.
#include "core/polys/KtPolyServices.h"

class KtEditCurveServices final : public KtPolyServices {
public:
    // CAD_GripsRecenter on the document drawing behind the entity host;
    // nothing for a drawing that is no document's.
    void GripsRecenter(KtDbDrawing* drawing, KtDbEntity* entity, KtView* view) override;
    // The channel trim of the entity (CAD_TrimChannel and its kinds) in the
    // document behind the entity host; 0 for a drawing that is no document's.
    int TrimChannel(KtChannelTrim kind, KtDbDrawing* drawing, KtDbEntity* entity, const AcGeLineSeg3d& edge1,
                    const AcGeLineSeg3d& edge2, const KtGePoint3d& pick) override;
};
