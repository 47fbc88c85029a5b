/*
 * Measures boxes and extents as maximum corner minus minimum corner. Nothing is clamped: x running
 * from 5 to 2 gives a width of -3, which Normalize makes 3. Methods return the object, so Set and
 * Normalize can be chained.
 */
#include "geometry/primitives/KtGeSize.h"

#include <cmath>

#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"

KtGeSize2d& KtGeSize2d::Set(const KtGeBox2d& box)
{
    return Set(box.Max().x - box.Min().x, box.Max().y - box.Min().y);
}

KtGeSize2d& KtGeSize2d::Normalize()
{
    width = std::fabs(width);
    height = std::fabs(height);
    return *this;
}

KtGeSize3d& KtGeSize3d::Set(const KtGeBox3d& box)
{
    return Set(box.Max().x - box.Min().x, box.Max().y - box.Min().y, box.Max().z - box.Min().z);
}

KtGeSize3d& KtGeSize3d::Set(const KtGeExtent& extent)
{
    return Set(extent.Max().x - extent.Min().x, extent.Max().y - extent.Min().y, extent.Max().z - extent.Min().z);
}

KtGeSize3d& KtGeSize3d::Normalize()
{
    x = std::fabs(x);
    y = std::fabs(y);
    z = std::fabs(z);
    return *this;
}
