/*
 * Answers the curve services mostly by forwarding: region tests go to the geometry operations, new
 * polylines to CAD_EntAddPoly and menu items to the command. Wall faces and saved records are made
 * through a temporary polyline that lives only for the call. The service methods keep no state
 * between calls; what lasts is one service object and one emitter, which a static installer puts
 * in place at load and withdraws at exit.
 */
#include "core/polys/KtPolyServices.h"

#include <new>
#include <vector>

#include "core/commands/KtCmd.h"
#include "core/document/KtDwgEntityHost.h"
#include "core/entities/KtDbFields.h"
#include "core/geomops/CAD_GeoRegion.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/polys/KtDwgPolyEmitter.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtCmdFlags.h"
#include "geometry/hedron/KtGeHedron.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

// A free polyline whose wall faces are handed out rather than cached.
class KtWallPoly final : public KtDbPoly {
public:
    using KtDbPoly::CreateHedron;
};

// This object and the emitter must stay declared ahead of g_install. Statics of one file are built
// in order and destroyed in reverse, so both exist when they are installed and still exist when
// they are withdrawn.
KtPolyServices g_services;
KtDwgPolyEmitter g_emitter;

// Installs the services when the library is loaded, only where nothing was
// installed before, and the polyline builder's emitter, and takes them out
// again before they are destroyed.
struct KtPolyServicesInstall {
    KtPolyServicesInstall()
    {
        // The setter returns what was installed before, so the check works by swapping: install
        // first, then put an earlier service back if there was one. The emitter below is installed
        // without such a check.
        if (KtCurveServices* before = KtSetCurveServices(&g_services))
            KtSetCurveServices(before);
        KtPolyEmitterInstall(&g_emitter);
    }
    ~KtPolyServicesInstall()
    {
        // Setting null reveals the current services; if they belong to someone else they go
        // straight back.
        KtCurveServices* now = KtSetCurveServices(nullptr);
        if (now != &g_services)
            KtSetCurveServices(now);
        if (&KtPolyEmitterCurrent() == &g_emitter)
            KtPolyEmitterInstall(nullptr);
    }
    // A copy's destructor would withdraw the services while the original still stands for them.
    KtPolyServicesInstall(const KtPolyServicesInstall&) = delete;
    KtPolyServicesInstall& operator=(const KtPolyServicesInstall&) = delete;
} g_install;

} // namespace

int KtPolyServices::SegInPoly(const AcGeLineSeg2d& segment, const KtGePoly& polygon)
{
    return CAD_GeoSegInPoly(segment, polygon);
}

int KtPolyServices::ArcInPoly(const KtGeCircArc2d& arc, const KtGePoly& polygon)
{
    return CAD_GeoArcRegionTest(arc, polygon);
}

int KtPolyServices::CircleInPoly(const KtGeCircArc2d& circle, const KtGePoly& polygon)
{
    return CAD_GeoCircleRegionTest(circle, polygon);
}

int KtPolyServices::EllipseInPoly(const AcGeEllipArc2d& arc, const KtGePoly& polygon)
{
    return CAD_GeoEllipseRegionTest(arc, polygon);
}

int KtPolyServices::BoxRegionTest(const KtGeBox2d& box, const KtGePoly& polygon)
{
    return CAD_GeoBoxRegionTest(box, polygon);
}

int KtPolyServices::RegionTestPoly(const std::vector<KtGePoint3d>& points, int mode, const KtGeBox3d& box,
                                   const KtGePoly& polygon, KtView* view)
{
    return CAD_GeoRegionTestPoly(points.data(), static_cast<int>(points.size()), mode, box, polygon, view);
}

bool KtPolyServices::EntAddPoly(KtDbDrawing* drawing, const KtGePoly& poly, const KtDbFieldsExchange* fields,
                                const KtProperty& property, KtDbEntity** out)
{
    // Cleared before the first test, so every failing return leaves the caller a null entity.
    if (out)
        *out = nullptr;
    // The cast gives null both for a null drawing and for one of another kind, so a single test
    // covers both.
    auto* host = dynamic_cast<KtDwgEntityHost*>(drawing);
    if (!host)
        return false;
    KtDwgAddDrawing dwg(host->Drawing());
    KtDbEntity* made = nullptr;
    if (CAD_EntAddPoly(&dwg, &poly, fields, &property, &made) != KT_STATUS_OK || !made)
        return false;
    if (out)
        *out = made;
    return true;
}

KtGeHedron* KtPolyServices::PolyWallHedron(const KtGePoly& poly, double thickness, const AcGeVector3d& normal)
{
    try {
        // The polyline is destroyed on return, so the face list handed out must not be one that it
        // caches.
        KtWallPoly wall;
        if (wall.SetPOLY(poly) != KT_STATUS_OK)
            return nullptr;
        wall.setThickness(thickness);
        wall.setNormal(normal);
        return wall.CreateHedron();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool KtPolyServices::SavePolyBody(KtSaveContext& ctx, const KtDbEntity& entity, const KtGePoly& poly)
{
    if (!poly.isValid())
        return false;
    KtDbPoly body;
    body.SetProperty(entity.Property());
    // The field values pass in their exchange form: first their number, then
    // the values.
    KtDbFieldsExchange fields;
    // The first call supplies only the count that sizes the buffer, and the second fills it. With
    // three fields, count becomes 3, items gets three slots and values points at them. items must
    // stay alive until SetFields has read through that pointer.
    entity.GetFields(fields);
    std::vector<KtDbFieldExchangeItem> items(fields.count);
    fields.values = items.empty() ? nullptr : items.data();
    entity.GetFields(fields);
    body.SetFields(fields);
    // The geometry is checked before Save_CAD3D, so a refused poly returns false with nothing
    // written to the context.
    if (body.SetPOLY(poly) != KT_STATUS_OK)
        return false;
    body.Save_CAD3D(ctx);
    return true;
}

void KtPolyServices::AppendMenu(KtCmd* command, int id, unsigned flags)
{
    if (command)
        command->AppendContextMenu(id, flags);
}

void KtPolyServices::AppendMenuText(KtCmd* command, int id, unsigned flags, const std::string& text)
{
    if (command)
        command->AppendContextMenu(id, flags, text);
}

bool KtPolyServices::InLandscape()
{
    const KtAppCommands* app = KtGetAppCommands();
    // Without installed application commands the answer is false.
    return app && (app->AppFlags2() & kAppFlags2Planner) != 0;
}
