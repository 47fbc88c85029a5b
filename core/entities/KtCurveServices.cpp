/*
 * Routes calls from the entity code to a replaceable service object. The CAD_ functions at the end
 * check some arguments, then fetch the current object through KtGetCurveServices and forward to
 * its virtual method. With nothing installed they reach a plain KtCurveServices, whose methods
 * answer with fixed "not done" values, except EntFromGeCurve, which really builds lines, arcs,
 * circles and ellipses. CAD_EntGetArc is the exception among the CAD_ functions: it reads the arc
 * entity directly and never asks the services.
 */
#include "core/entities/KtCurveServices.h"

#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtSet.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeCircArc.h"

namespace {

// The base class itself serves as the fallback, so it must stay concrete: a pure virtual method
// added to KtCurveServices would stop this line from compiling.
KtCurveServices g_defaults;
// Not owned. Nothing here deletes it, so the installer must keep the object alive until another
// one, or null, is set.
KtCurveServices* g_installed = nullptr;

} // namespace

// Handing back the previous pointer lets a caller install its own services for a while and then
// restore the earlier ones, null included.
KtCurveServices* KtSetCurveServices(KtCurveServices* services)
{
    KtCurveServices* before = g_installed;
    g_installed = services;
    return before;
}

// Decided afresh on every call, so a newly installed object takes effect with the next request. A
// reference kept across KtSetCurveServices would still name the old object.
KtCurveServices& KtGetCurveServices() { return g_installed ? *g_installed : g_defaults; }

int KtCurveServices::RegionTestPoly(const std::vector<KtGePoint3d>&, int, const KtGeBox3d&, const KtGePoly&,
                                    KtView*)
{
    return -1;
}

int KtCurveServices::SegInPoly(const AcGeLineSeg2d&, const KtGePoly&) { return 0; }
int KtCurveServices::ArcInPoly(const KtGeCircArc2d&, const KtGePoly&) { return 0; }
int KtCurveServices::CircleInPoly(const KtGeCircArc2d&, const KtGePoly&) { return 0; }
int KtCurveServices::EllipseInPoly(const AcGeEllipArc2d&, const KtGePoly&) { return 0; }
int KtCurveServices::BoxRegionTest(const KtGeBox2d&, const KtGePoly&) { return 0; }

// The caller owns the result, which has been added to no drawing here. The static casts below rely
// on kind() telling the true class of the curve.
std::unique_ptr<KtDbEntity> KtCurveServices::EntFromGeCurve(const AcGeCurve3d& curve, const KtProperty& property)
{
    std::unique_ptr<KtDbEntity> made;
    switch (curve.kind()) {
    case AcGeCurveKind::kLineSeg: {
        const auto& seg = static_cast<const AcGeLineSeg3d&>(curve);
        made = std::make_unique<KtDbLine>(KtGePoint3d(seg.startPoint()), KtGePoint3d(seg.endPoint()));
        break;
    }
    case AcGeCurveKind::kCircArc: {
        const auto& arc = static_cast<const AcGeCircArc3d&>(curve);
        // A full turn becomes a circle entity, so a caller that passes an arc geometry must not
        // assume it gets a KtDbArc back.
        if (arc.isClosed()) {
            auto circle = std::make_unique<KtDbCircle>();
            circle->SetCIRCLE(arc);
            made = std::move(circle);
        } else {
            auto a = std::make_unique<KtDbArc>();
            a->SetARC(arc);
            made = std::move(a);
        }
        break;
    }
    case AcGeCurveKind::kEllipArc:
        made = std::make_unique<KtDbEllipse>(static_cast<const AcGeEllipArc3d&>(curve));
        break;
    default:
        // Leaves at once, because made is still null here and SetProperty below would dereference
        // it.
        return nullptr;
    }
    made->SetProperty(property);
    return made;
}

KtSet* KtCurveServices::HedronFlatten(const KtGeHedron*, const AcGePlane&, const KtProperty&) { return nullptr; }

bool KtCurveServices::EntAddPoly(KtDbDrawing*, const KtGePoly&, const KtDbFieldsExchange*, const KtProperty&,
                                 KtDbEntity** out)
{
    // Clears the result even though the call fails, so a caller that looks at out before the
    // return value finds null, not an old pointer.
    if (out)
        *out = nullptr;
    return false;
}

KtGeHedron* KtCurveServices::PolyWallHedron(const KtGePoly&, double, const AcGeVector3d&) { return nullptr; }

bool KtCurveServices::SavePolyBody(KtSaveContext&, const KtDbEntity&, const KtGePoly&) { return false; }

int KtCurveServices::TrimChannel(KtChannelTrim, KtDbDrawing*, KtDbEntity*, const AcGeLineSeg3d&, const AcGeLineSeg3d&,
                                 const KtGePoint3d&)
{
    return 0;
}

void KtCurveServices::AppendMenu(KtCmd*, int, unsigned) {}
void KtCurveServices::AppendMenuText(KtCmd*, int, unsigned, const std::string&) {}
void KtCurveServices::GripsRecenter(KtDbDrawing*, KtDbEntity*, KtView*) {}

// ---- The C-callable names ---------------------------------------------------------------

int CAD_GeoRegionTestPoly(const std::vector<KtGePoint3d>& points, int mode, const KtGeBox3d& box,
                          const KtGePoly& polygon, KtView* view)
{
    // One point makes no segment, so empty and one-point lists get the "no answer" value before
    // any service sees them.
    if (points.size() < 2)
        return -1;
    return KtGetCurveServices().RegionTestPoly(points, mode, box, polygon, view);
}

std::unique_ptr<KtDbEntity> CAD_EntFromGeCurve(const AcGeCurve3d& curve, const KtProperty& property)
{
    return KtGetCurveServices().EntFromGeCurve(curve, property);
}

KtSet* CAD_HedronFlatten(const KtGeHedron* hedron, const AcGePlane& plane, const KtProperty& property)
{
    if (!hedron)
        return nullptr;
    return KtGetCurveServices().HedronFlatten(hedron, plane, property);
}

bool CAD_EntAddPoly(KtDbDrawing* drawing, const KtGePoly& poly, const KtDbFieldsExchange* fields,
                    const KtProperty& property, KtDbEntity** out)
{
    return KtGetCurveServices().EntAddPoly(drawing, poly, fields, property, out);
}

void CAD_MnuAppend(KtCmd* command, int id, unsigned flags) { KtGetCurveServices().AppendMenu(command, id, flags); }

void CAD_GripsRecenter(KtDbDrawing* drawing, KtDbEntity* entity, KtView* view)
{
    KtGetCurveServices().GripsRecenter(drawing, entity, view);
}

KtStatus CAD_EntGetArc(KtDbDrawing*, const KtDbEntity* entity, KtGeCircArc2d* arc)
{
    // A null entity also ends up as null here, since dynamic_cast passes null through. One test
    // therefore covers a missing entity and one of another kind.
    const auto* a = dynamic_cast<const KtDbArc*>(entity);
    if (!a || !arc)
        return KtStatus(0x00009820);
    a->GetARC(*arc);
    return KT_STATUS_OK;
}
