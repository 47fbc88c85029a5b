#pragma once
// The curve services of the drawing programs: the polyline library's, with
// what the entity kinds ask of the editing layer above them answered here:
// an edit-bar control re-centres the selection's grips on its entity, and a
// device box (a 3D view's box selection) tests an entity's outline in the
// view's normalised coordinates. The library installs them when it starts in
// place of the polyline library's; services a program or a test installed
// itself stay.
#include <vector>

#include "core/polys/KtPolyServices.h"

class KtEditCurveServices final : public KtPolyServices {
public:
    // CAD_GripsRecenter on the document drawing behind the entity host;
    // nothing for a drawing that is no document's.
    void GripsRecenter(KtDbDrawing* drawing, KtDbEntity* entity, KtView* view) override;
    // The box form of the point-list region test: each segment in the view's
    // normalised coordinates, clipped to the view (a segment outside it lies
    // outside), against the box: 0 outside, 1 inside, 2 crossing, the common
    // answer of the segments and 2 when two differ; -1 for fewer than two
    // points. A region polygon, or no view, keeps the answer below.
    int RegionTestPoly(const std::vector<KtGePoint3d>& points, int mode, const KtGeBox3d& box, const KtGePoly& polygon,
        KtView* view) override;
};
