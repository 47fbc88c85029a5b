#pragma once
// A 3D box that knows whether it holds anything yet (empty) and whether its
// owner must recompute it (dirty). Entities, drawings and polygons grow one
// point by point; while empty its corners mean nothing.
#include <cstdint>

#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGeSize.h"

class KtGeBox3d;

class KtGeExtent {
public:
    static constexpr uint32_t kEmpty = 0x1;
    static constexpr uint32_t kDirty = 0x2;

    // Zero corners, empty.
    KtGeExtent() = default;
    // Corners as passed, not empty and not dirty.
    KtGeExtent(const AcGePoint3d& min, const AcGePoint3d& max) : m_min(min), m_max(max), m_flags(0) {}

    // Clears both flags and takes p and q in either order: ordered corners.
    KtGeExtent& set(const AcGePoint3d& p, const AcGePoint3d& q);
    // Corners at the origin and only the empty flag set (dirty is cleared).
    KtGeExtent& SetToEmpty();

    // An empty extent takes p (z = 0) as both corners; otherwise only x and y
    // grow, and the z range stays as it was.
    KtGeExtent& operator+=(const AcGePoint2d& p);
    KtGeExtent& operator+=(const AcGePoint3d& p);
    // The other's corners are added as points whatever its empty flag says,
    // so adding an emptied extent adds the origin.
    KtGeExtent& operator+=(const KtGeExtent& e);
    KtGeExtent& operator+=(const KtGeBox3d& b);

    bool IsEmpty() const { return (m_flags & kEmpty) != 0; }
    bool IsDirty() const { return (m_flags & kDirty) != 0; }
    KtGeExtent& SetDirty(bool dirty);
    uint32_t Flags() const { return m_flags; }

    const KtGePoint3d& Min() const { return m_min; }
    const KtGePoint3d& Max() const { return m_max; }

    KtGeSize3d Size() const;
    KtGePoint3d Center() const;

    bool IsEqualTo(const KtGeExtent& b, const AcGeTol& tol) const;
    // With the library's global tolerance.
    bool operator==(const KtGeExtent& b) const;
    bool operator!=(const KtGeExtent& b) const { return !(*this == b); }

    // Swaps reversed corners on every axis, then widens x and y (not z) to
    // minSize about their centres where they are shorter.
    KtGeExtent& Normalize(double minSize);

private:
    void addCorners(const AcGePoint3d& min, const AcGePoint3d& max);
    void grow(const AcGePoint3d& p);

    KtGePoint3d m_min;
    KtGePoint3d m_max;
    uint32_t m_flags = kEmpty;
};
