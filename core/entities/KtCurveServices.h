#pragma once
// What the curve entities and the group call in the subsystems above the
// entity database: region and fence tests against polygons, turning a
// geometry curve into an entity, the polyline entity's face lists and record,
// the channel trims, the inquiry list, context menus and the grips. The
// application installs the real services once their subsystems exist; until
// then each call gives the answer written beside it, the answer of a service
// that could not do the work, so that nothing is reported done that was not.
//
// Lines, arcs, circles and ellipses are turned into entities here already:
// those kinds live in this library.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/util/KtStatus.h"
#include "geometry/ge/AcGeVector.h"
#include "geometry/primitives/KtGePoint.h"

class AcGeCurve3d;
class AcGeEllipArc2d;
class AcGeLineSeg3d;
class AcGeLineSeg2d;
class AcGePlane;
class KtCmd;
class KtDbDrawing;
class KtDbEntity;
class KtGeBox2d;
class KtGeBox3d;
class KtGeCircArc2d;
class KtGeHedron;
class KtGePoly;
class KtProperty;
class KtSaveContext;
class KtSet;
class KtView;
struct KtDbFieldsExchange;

// The inquiry dialog's list of rows as the entities fill it. Each call adds
// one row at index row and answers the index the next row goes to.
class KtDlg_InquireProperties {
public:
    virtual ~KtDlg_InquireProperties() = default;
    virtual int AddPointRow(int labelId, const KtGePoint3d& point, std::uint32_t numberType, int row) = 0;
    virtual int AddNumberRow(int labelId, double value, std::uint32_t numberType, int row) = 0;
    virtual int AddIntegerRow(int labelId, std::int32_t value, int row) = 0;
    virtual int AddLabelRow(int labelId, const std::string& text, int row) = 0;
    virtual int AddBlankRow(int row) = 0;
    virtual int AddPropertyRows(KtDbEntity* entity, int row, std::uint32_t selection) = 0;
    // Whether points are shown with their z value (the display flag 0x4).
    virtual bool ShowsZ() const { return false; }
    // A row with a label of the caller's own; a list that keeps only rows
    // labelled by message id adds nothing.
    virtual int AddRow(const std::string& /*label*/, const std::string& /*value*/, int row) { return row; }
    // A point of two coordinates, whatever view is active; a list that keeps
    // none adds nothing.
    virtual int AddPoint2dRow(int /*labelId*/, const KtGePoint2d& /*point*/, std::uint32_t /*numberType*/, int row)
    {
        return row;
    }
    // The entity's extent size ("Extent Size"); a list that keeps none adds
    // nothing.
    virtual int AddExtentRow(KtDbEntity* /*entity*/, int row) { return row; }
    // What the dialog's action button does with the listed entity: with a
    // callback the button shows text and a click calls it, without one the
    // button is hidden. A list without the button ignores it.
    using ActionCallback = void (*)(KtDbEntity* entity);
    virtual void SetActionButton(ActionCallback /*callback*/, const std::string& /*text*/) {}
};

// Which channel trim a curve hands its work to.
enum class KtChannelTrim { Line, Arc, Circle, Ellipse, Poly };

class KtCurveServices {
public:
    virtual ~KtCurveServices() = default;

    // ---- Region and fence tests (0 outside, 1 inside, 2 crossing) ------------
    // The point list's segments against the box (mode non-zero) or the
    // polygon, in the view's normalised coordinates: -1 (no answer).
    virtual int RegionTestPoly(const std::vector<KtGePoint3d>& points, int mode, const KtGeBox3d& box,
                               const KtGePoly& polygon, KtView* view);
    // A segment, an arc, a circle, an elliptical arc, a rectangle against a
    // region polygon: 0 until the polygon tests exist.
    virtual int SegInPoly(const AcGeLineSeg2d& segment, const KtGePoly& polygon);
    virtual int ArcInPoly(const KtGeCircArc2d& arc, const KtGePoly& polygon);
    virtual int CircleInPoly(const KtGeCircArc2d& circle, const KtGePoly& polygon);
    virtual int EllipseInPoly(const AcGeEllipArc2d& arc, const KtGePoly& polygon);
    virtual int BoxRegionTest(const KtGeBox2d& box, const KtGePoly& polygon);

    // ---- Conversion -------------------------------------------------------------
    // A new free entity that draws the curve with the property record: a
    // line, arc, circle or ellipse; null for any other curve until the
    // conversion services exist.
    virtual std::unique_ptr<KtDbEntity> EntFromGeCurve(const AcGeCurve3d& curve, const KtProperty& property);
    // The entities that draw a face list flattened onto the plane: null.
    virtual KtSet* HedronFlatten(const KtGeHedron* hedron, const AcGePlane& plane, const KtProperty& property);
    // A new polyline entity in the drawing: false, out null.
    virtual bool EntAddPoly(KtDbDrawing* drawing, const KtGePoly& poly, const KtDbFieldsExchange* fields,
                            const KtProperty& property, KtDbEntity** out);

    // ---- The polyline entity ---------------------------------------------------
    // The face list of a polyline with that thickness and normal (a curved
    // wall): null until the polyline entity exists.
    virtual KtGeHedron* PolyWallHedron(const KtGePoly& poly, double thickness, const AcGeVector3d& normal);
    // Writes the record body of a polyline with the entity's properties and
    // fields and that geometry: false (nothing written) until the polyline
    // entity exists.
    virtual bool SavePolyBody(KtSaveContext& ctx, const KtDbEntity& entity, const KtGePoly& poly);

    // ---- Editing, menus, grips ------------------------------------------------------
    // The channel trim of a curve between two channel edges: 0 (nothing trimmed).
    virtual int TrimChannel(KtChannelTrim kind, KtDbDrawing* drawing, KtDbEntity* entity, const AcGeLineSeg3d& edge1,
                            const AcGeLineSeg3d& edge2, const KtGePoint3d& pick);
    // Appends a command to a command's context menu: nothing.
    virtual void AppendMenu(KtCmd* command, int id, unsigned flags);
    // Appends a command under a text of its own (not the command's menu
    // text) to a command's context menu: nothing.
    virtual void AppendMenuText(KtCmd* command, int id, unsigned flags, const std::string& text);
    // Moves the drawing's grips to the entity's reference point: nothing.
    virtual void GripsRecenter(KtDbDrawing* drawing, KtDbEntity* entity, KtView* view);
    // The program runs the landscape layer: false.
    virtual bool InLandscape() { return false; }
};

// Installs the services (null: none) and returns the ones installed before.
KtCurveServices* KtSetCurveServices(KtCurveServices* services);
// The installed services, else the answers above.
KtCurveServices& KtGetCurveServices();

// The C-callable names of the services, for the entity code.
int CAD_GeoRegionTestPoly(const std::vector<KtGePoint3d>& points, int mode, const KtGeBox3d& box,
                          const KtGePoly& polygon, KtView* view);
std::unique_ptr<KtDbEntity> CAD_EntFromGeCurve(const AcGeCurve3d& curve, const KtProperty& property);
KtSet* CAD_HedronFlatten(const KtGeHedron* hedron, const AcGePlane& plane, const KtProperty& property);
bool CAD_EntAddPoly(KtDbDrawing* drawing, const KtGePoly& poly, const KtDbFieldsExchange* fields,
                    const KtProperty& property, KtDbEntity** out);
void CAD_MnuAppend(KtCmd* command, int id, unsigned flags);
// The 2D geometry of an arc entity: the success status when arc is an arc
// (or derives from one), else a failure status with arc unchanged.
KtStatus CAD_EntGetArc(KtDbDrawing* drawing, const KtDbEntity* entity, KtGeCircArc2d* arc);
void CAD_GripsRecenter(KtDbDrawing* drawing, KtDbEntity* entity, KtView* view);
