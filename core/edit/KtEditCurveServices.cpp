#include "core/edit/KtEditCurveServices.h"

#include <typeinfo>

#include "core/document/KtDwgEntityHost.h"
#include "core/edit/CAD_Grips.h"

namespace {

KtEditCurveServices g_services;

// Installed when the library is loaded in place of the polyline library's
// (whichever of the two loads first); taken out again before they are
// destroyed.
struct KtEditCurveServicesInstall {
    KtEditCurveServicesInstall()
    {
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
