/*
 * Keeps two corners and a flag word in step as points, extents and boxes are added. Each addition
 * first looks at the empty flag: an empty extent takes the new values as its corners and drops the
 * flag, a filled one is only widened. Additions leave the dirty flag alone, so an owner's request
 * to recompute survives them.
 */
#include "geometry/primitives/KtGeExtent.h"

#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeBox.h"

KtGeExtent& KtGeExtent::set(const AcGePoint3d& p, const AcGePoint3d& q)
{
    m_flags = 0;
    m_min = p;
    m_max = p;
    grow(q);
    return *this;
}

KtGeExtent& KtGeExtent::SetToEmpty()
{
    m_min = KtGePoint3d::kOrigin;
    m_max = KtGePoint3d::kOrigin;
    m_flags = kEmpty;
    return *this;
}

// Does not look at the empty flag, so callers must have real corners in place first; otherwise the
// origin left by SetToEmpty would count as a point.
void KtGeExtent::grow(const AcGePoint3d& p)
{
    if (p.x < m_min.x) m_min.x = p.x;
    if (p.y < m_min.y) m_min.y = p.y;
    if (p.z < m_min.z) m_min.z = p.z;
    if (p.x > m_max.x) m_max.x = p.x;
    if (p.y > m_max.y) m_max.y = p.y;
    if (p.z > m_max.z) m_max.z = p.z;
}

KtGeExtent& KtGeExtent::operator+=(const AcGePoint2d& p)
{
    if (IsEmpty()) {
        m_min.Set(p.x, p.y, 0.0);
        m_max = m_min;
        m_flags &= ~kEmpty;
        return *this;
    }
    // With corners (0, 0, 5) and (4, 4, 5), adding (6, -1) gives (0, -1, 5) and (6, 4, 5).
    if (p.x < m_min.x) m_min.x = p.x;
    if (p.y < m_min.y) m_min.y = p.y;
    if (p.x > m_max.x) m_max.x = p.x;
    if (p.y > m_max.y) m_max.y = p.y;
    return *this;
}

KtGeExtent& KtGeExtent::operator+=(const AcGePoint3d& p)
{
    if (IsEmpty()) {
        m_min = p;
        m_max = p;
        m_flags &= ~kEmpty;
        return *this;
    }
    grow(p);
    return *this;
}

// An empty extent copies the corners as they come, so a reversed pair stays reversed until
// Normalize. A filled one passes both through grow, where their order makes no difference.
void KtGeExtent::addCorners(const AcGePoint3d& min, const AcGePoint3d& max)
{
    if (IsEmpty()) {
        m_min = min;
        m_max = max;
        m_flags &= ~kEmpty;
        return;
    }
    grow(min);
    grow(max);
}

KtGeExtent& KtGeExtent::operator+=(const KtGeExtent& e)
{
    addCorners(e.m_min, e.m_max);
    return *this;
}

KtGeExtent& KtGeExtent::operator+=(const KtGeBox3d& b)
{
    addCorners(b.Min(), b.Max());
    return *this;
}

KtGeExtent& KtGeExtent::SetDirty(bool dirty)
{
    if (dirty)
        m_flags |= kDirty;
    else
        m_flags &= ~kDirty;
    return *this;
}

KtGeSize3d KtGeExtent::Size() const { return {m_max.x - m_min.x, m_max.y - m_min.y, m_max.z - m_min.z}; }

KtGePoint3d KtGeExtent::Center() const { return KtGe::Center(m_min, m_max); }

// Compares corners only; the empty and dirty flags play no part.
bool KtGeExtent::IsEqualTo(const KtGeExtent& b, const AcGeTol& tol) const
{
    return m_min.IsEqualTo(b.m_min, tol) && m_max.IsEqualTo(b.m_max, tol);
}

bool KtGeExtent::operator==(const KtGeExtent& b) const { return IsEqualTo(b, KtGe::m_tol); }

KtGeExtent& KtGeExtent::Normalize(double minSize)
{
    kt_box_detail::normalizeAxis(m_min.x, m_max.x, minSize, true);
    kt_box_detail::normalizeAxis(m_min.y, m_max.y, minSize, true);
    kt_box_detail::normalizeAxis(m_min.z, m_max.z, minSize, false);
    return *this;
}
