#include "geometry/primitives/KtGePointArray.h"

#include <cmath>

#include "geometry/primitives/KtGe.h"

bool KtGePoint2dArray::AddIfNotFound(const KtGePoint2d& p, double tol)
{
    for (const auto& q : *this)
        if (std::fabs(q.x - p.x) < tol && std::fabs(q.y - p.y) < tol)
            return true;
    bool hadElements = !IsEmpty();
    Add(p);
    return hadElements;
}

double KtGePoint2dArray::Area() const
{
    int n = GetSize();
    if (n == 0)
        return 0.0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const KtGePoint2d& a = GetAt(i);
        const KtGePoint2d& b = GetAt(i + 1 < n ? i + 1 : 0);
        sum += (b.y + a.y) * (a.x - b.x);
    }
    return 0.5 * sum;
}

KtGePoint2d KtGePoint2dArray::Centroid() const
{
    int n = GetSize();
    if (n == 0)
        return KtGePoint2d::kOrigin;
    double sx = 0.0, sy = 0.0;
    for (const auto& p : *this) {
        sx += p.x;
        sy += p.y;
    }
    return {sx / n, sy / n};
}

int KtGePoint3dArray::GetUniqueSize() const
{
    int n = GetSize(), same = 0;
    for (int i = 0; i + 1 < n; ++i)
        if (GetAt(i).IsEqualTo(GetAt(i + 1), KtGe::m_tol))
            ++same;
    return n - same;
}
