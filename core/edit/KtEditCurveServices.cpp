/*
 * Connects the curve library's service interface to the editing functions that work on a document
 * drawing. A static object installs the services while the library loads and withdraws them when
 * it unloads. Each override casts the database drawing to its entity host to reach the document,
 * then passes the call on.
 */
#include "core/edit/KtEditCurveServices.h"

#include <typeinfo>

#include "core/document/KtDwgEntityHost.h"
#include "core/edit/CAD_Grips.h"
#include "core/geomops/CAD_TrimChannel.h"

namespace {

// Defined before g_install, so it is constructed first and destroyed last; the installer's
// destructor can still compare against it.
KtEditCurveServices g_services;

// Installed when the library is loaded in place of the polyline library's
// (whichever of the two loads first); taken out again before they are
// destroyed.
struct KtEditCurveServicesInstall {
    KtEditCurveServicesInstall()
    {
        // The setter is also the way to read the current services, so these go in first and the
        // former ones are put back if they must stay. The typeid test is exact: a class derived
        // from KtPolyServices counts as someone else's.
        KtCurveServices* before = KtSetCurveServices(&g_services);
        if (before && typeid(*before) != typeid(KtPolyServices))
            KtSetCurveServices(before);
    }
    ~KtEditCurveServicesInstall()
    {
        KtCurveServices* now = KtSetCurveServices(nullptr);
        if (now != &g_services)
            KtSetCurveServices(now);
    }
    KtEditCurveServicesInstall(const KtEditCurveServicesInstall&) = delete;
    KtEditCurveServicesInstall& operator=(const KtEditCurveServicesInstall&) = delete;
} g_install;

} // namespace

void KtEditCurveServices::GripsRecenter(KtDbDrawing* drawing, KtDbEntity* entity, KtView* view)
{
    if (auto* host = dynamic_cast<KtDwgEntityHost*>(drawing))
        CAD_GripsRecenter(&host->Drawing(), entity, view);
}

int KtEditCurveServices::TrimChannel(KtChannelTrim kind, KtDbDrawing* drawing, KtDbEntity* entity,
                                     const AcGeLineSeg3d& edge1, const AcGeLineSeg3d& edge2, const KtGePoint3d& pick)
{
    auto* host = dynamic_cast<KtDwgEntityHost*>(drawing);
    if (!host || !entity)
        return 0;
    KtDwg* dwg = &host->Drawing();
    switch (kind) {
    case KtChannelTrim::Line: return CAD_TrimChannelLine(dwg, entity, &edge1, &edge2);
    case KtChannelTrim::Arc: return CAD_TrimChannelArc(dwg, entity, &edge1, &edge2, &pick);
    case KtChannelTrim::Circle: return CAD_TrimChannelCircle(dwg, entity, &edge1, &edge2, &pick);
    case KtChannelTrim::Ellipse: return CAD_TrimChannelEllipse(dwg, entity, &edge1, &edge2, &pick);
    case KtChannelTrim::Poly: return CAD_TrimChannelPoly(dwg, entity, &edge1, &edge2, &pick);
    }
    return 0;
}
