/*
 * Drops the sign of every extent in place and returns the same object.
 */
#include "KtGeSize.h"

#include <cmath>

KtGeSize2d& KtGeSize2d::Normalize()
{
    width = std::fabs(width);
    height = std::fabs(height);
    return *this;
}

KtGeSize3d& KtGeSize3d::Normalize()
{
    x = std::fabs(x);
    y = std::fabs(y);
    z = std::fabs(z);
    return *this;
}
