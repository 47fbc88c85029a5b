#pragma once
// The curve services as the polyline library answers them: new polylines in
// a drawing, the walls of a thick curve, the polyline record a curve is
// written as, face lists flattened onto a plane, and the items entities put
// into a command's context menu. The library installs
// them when it starts, unless services were installed already; every other
// call keeps the entity folder's answer. The region tests are the geometry
// operations' (CAD_GeoRegion.h).
#include "core/polys/CAD_Flatten.h"

class KtPolyServices : public CAD_FlattenServices {
public:
    // A segment, an arc, a circle, an elliptical arc and a rectangle against
    // a region polygon; the point list's segments in a view's normalised
    // coordinates against a box or a polygon.
    int SegInPoly(const AcGeLineSeg2d& segment, const KtGePoly& polygon) override;
    int ArcInPoly(const KtGeCircArc2d& arc, const KtGePoly& polygon) override;
    int CircleInPoly(const KtGeCircArc2d& circle, const KtGePoly& polygon) override;
    int EllipseInPoly(const AcGeEllipArc2d& arc, const KtGePoly& polygon) override;
    int BoxRegionTest(const KtGeBox2d& box, const KtGePoly& polygon) override;
    int RegionTestPoly(const std::vector<KtGePoint3d>& points, int mode, const KtGeBox3d& box, const KtGePoly& polygon,
                       KtView* view) override;
    // Through CAD_EntAddPoly on the drawing behind the entity host: the poly's
    // normal is the world Z axis, the entity takes the whole property and the
    // fields when given. False, out null, for a drawing that is not a
    // document's drawing (or none), or a refused record.
    bool EntAddPoly(KtDbDrawing* drawing, const KtGePoly& poly, const KtDbFieldsExchange* fields,
                    const KtProperty& property, KtDbEntity** out) override;
    // The face list a polyline with these points, thickness and normal makes
    // (one quad per segment, no top or bottom), owned by the caller; null
    // when it has none.
    KtGeHedron* PolyWallHedron(const KtGePoly& poly, double thickness, const AcGeVector3d& normal) override;
    // The record body of a polyline with the entity's property and field
    // values and that geometry, normal Z and no thickness; false, nothing
    // written, for a record no polyline takes.
    bool SavePolyBody(KtSaveContext& ctx, const KtDbEntity& entity, const KtGePoly& poly) override;
    // Items of a command's context menu: appended to the command's menu
    // (KtCmd), under the command's menu text or the text given; nothing
    // without a command.
    void AppendMenu(KtCmd* command, int id, unsigned flags) override;
    void AppendMenuText(KtCmd* command, int id, unsigned flags, const std::string& text) override;
    // The landscape bit of the program's second flag word.
    bool InLandscape() override;
};
