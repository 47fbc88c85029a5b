#include "core/commands/CAD_Snap.h"

#include <cmath>

#include "core/render/KtView.h"
#include "core/render/KtViewTypes.h"
#include "geometry/primitives/KtGePoint.h"

int CAD_SnapDCtoWC(KtView* view, CPoint& device, KtGePoint3d& world, int, int* locked, KtGePoint3d* unlocked)
{
    if (locked)
        *locked = 0;
    // Object snap and the locks come with the snap engine; until then the
    // point is the plain mapping of the device point.
    if (!view || view->MapState() == 0)
        return 0;
    KtGePoint3d mapped;
    view->MapXYZ_DCtoWC(device, mapped, 0);
    if (!std::isfinite(mapped.x) || !std::isfinite(mapped.y) || !std::isfinite(mapped.z))
        return 0;
    world = mapped;
    if (unlocked)
        *unlocked = mapped;
    return 1;
}
