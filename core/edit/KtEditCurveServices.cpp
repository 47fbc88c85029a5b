#include "core/edit/KtEditCurveServices.h"

#include <typeinfo>

#include "core/document/KtDwgEntityHost.h"
#include "core/edit/CAD_Grips.h"
#include "core/render/KtView.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeBox.h"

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

int KtEditCurveServices::RegionTestPoly(const std::vector<KtGePoint3d>& points, int mode, const KtGeBox3d& box,
    const KtGePoly& polygon, KtView* view)
{
    if (mode == 0 || !view)
        return KtPolyServices::RegionTestPoly(points, mode, box, polygon, view);
    if (points.size() < 2)
        return -1;
    int common = -1;
    for (std::size_t i = 1; i < points.size(); ++i) {
        KtGePoint3d a, b;
        view->MapXYZ_WCtoEC(points[i - 1], a);
        view->MapXYZ_WCtoEC(points[i], b);
        const int answer = view->ClipLineECtoNC(a, b) ? box.IsInOut(AcGeLineSeg3d(a, b)) : KtGeBox2d::kOutside;
        if (answer == KtGeBox2d::kCrossing || (common != -1 && answer != common))
            return KtGeBox2d::kCrossing;
        common = answer;
    }
    return common;
}
