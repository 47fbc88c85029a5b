/*
 * Maintains a stack of matrix products and maps local points through its top entry. The
 * constructor fixes the kind, and from then on only the array of that kind is filled, with
 * matrices of the other kind converted on the way in. Each push multiplies onto the top, so
 * mapping costs one matrix however deep the nesting, and pop merely drops an entry. Mapping takes
 * a short path for affine matrices and leaves projective ones to the matrix class.
 */
#include "geometry/primitives/KtTransform.h"

#include "geometry/primitives/KtGeInstance.h"

namespace {

// With a bottom row of exactly 0, 0, 0, 1 the homogeneous coordinate stays 1, so no division is
// needed. The comparison is exact: a row that is off by rounding takes the general path.
bool IsAffine(const double (&e)[4][4]) { return e[3][0] == 0.0 && e[3][1] == 0.0 && e[3][2] == 0.0 && e[3][3] == 1.0; }

// The image of p under an affine e, each sum in the order the general
// product takes it.
inline void MapAffine(const double (&e)[4][4], KtGePoint3d& p)
{
    // Copies are taken because p.x is overwritten before the y and z rows read it.
    const double x = p.x, y = p.y, z = p.z;
    p.x = e[0][0] * x + e[0][1] * y + e[0][2] * z + e[0][3];
    p.y = e[1][0] * x + e[1][1] * y + e[1][2] * z + e[1][3];
    p.z = e[2][0] * x + e[2][1] * y + e[2][2] * z + e[2][3];
}

} // namespace

KtTransform::KtTransform(int kind)
{
    // One identity entry is stored at once, because the other methods read the top without
    // checking for an empty array.
    m_flags = (kind == 2 ? k2d : k3d) | kIdentityMark;
    if (is2d())
        m_2d.Add(KtGeMatrix2d());
    else
        m_3d.Add(KtGeMatrix3d());
}

// m stands on the right, so it acts first and the outer transformations after it: with a top that
// moves x by 10 and an m that doubles x, 3 becomes 6, then 16.
void KtTransform::push(const KtGeMatrix3d& m)
{
    if (is2d()) {
        KtGeMatrix2d top = m_2d[m_2d.GetUpperBound()];
        m_2d.Add(KtGeMatrix2d(top * KtGeMatrix2d(m)));
    } else {
        KtGeMatrix3d top = m_3d[m_3d.GetUpperBound()];
        m_3d.Add(KtGeMatrix3d(top * m));
    }
    // Even an identity m clears the mark, since the stack no longer stands at its base.
    m_flags &= ~kIdentityMark;
}

void KtTransform::push(const KtGeMatrix2d& m)
{
    if (is2d()) {
        KtGeMatrix2d top = m_2d[m_2d.GetUpperBound()];
        m_2d.Add(KtGeMatrix2d(top * m));
    } else {
        KtGeMatrix3d top = m_3d[m_3d.GetUpperBound()];
        m_3d.Add(KtGeMatrix3d(top * KtGeMatrix3d(m)));
    }
    m_flags &= ~kIdentityMark;
}

void KtTransform::push(const KtGeInstance& inst)
{
    if (is2d())
        push(KtGeMatrix2d::instance(inst));
    else
        push(KtGeMatrix3d::instance(inst));
}

void KtTransform::pop()
{
    if (is2d()) {
        if (m_2d.GetSize() > 1)
            m_2d.RemoveAt(m_2d.GetUpperBound());
    } else if (m_3d.GetSize() > 1) {
        m_3d.RemoveAt(m_3d.GetUpperBound());
    }
    // Dropping an entry may uncover an identity base, whose mark the push had cleared.
    markBase();
}

void KtTransform::markBase()
{
    // Only a base entry standing alone can earn the mark, and it is compared within the platform's
    // tolerance. A deeper stack is not compared, even if its product happens to be the identity.
    int count = is2d() ? m_2d.GetSize() : m_3d.GetSize();
    bool identity = false;
    if (count == 1)
        identity = is2d() ? m_2d[0].isEqualTo(AcGeMatrix2d::kIdentity, AcGeContext::gTol)
                          : m_3d[0].isEqualTo(AcGeMatrix3d::kIdentity, AcGeContext::gTol);
    if (identity)
        m_flags |= kIdentityMark;
    else
        m_flags &= ~kIdentityMark;
}

KtGeMatrix3d KtTransform::matrix3d() const
{
    if (is2d())
        return KtGeMatrix3d(m_2d[m_2d.GetUpperBound()]);
    return m_3d[m_3d.GetUpperBound()];
}

KtGeMatrix2d KtTransform::matrix2d() const
{
    if (is2d())
        return m_2d[m_2d.GetUpperBound()];
    return KtGeMatrix2d();
}

void KtTransform::InitializeTo(const KtTransform& other)
{
    // matrix2d and matrix3d return copies, so clearing the arrays cannot destroy the source even
    // when other is this stack.
    if (is2d())
        InitializeTo(other.matrix2d());
    else
        InitializeTo(other.matrix3d());
}

void KtTransform::InitializeTo(const KtGeMatrix2d& m)
{
    m_2d.RemoveAll();
    m_3d.RemoveAll();
    if (is2d())
        m_2d.Add(m);
    else
        m_3d.Add(KtGeMatrix3d(m));
    markBase();
}

void KtTransform::InitializeTo(const KtGeMatrix3d& m)
{
    m_2d.RemoveAll();
    m_3d.RemoveAll();
    if (is2d())
        m_2d.Add(KtGeMatrix2d(m));
    else
        m_3d.Add(m);
    markBase();
}

bool KtTransform::isIdentity() const
{
    if (m_flags & kIdentityMark)
        return true;
    return (is2d() ? m_2d.GetSize() : m_3d.GetSize()) == 1;
}

void KtTransform::MapXYZ_LCtoWC(KtGePoint3d& p) const
{
    // One point, as the drawing context maps every point an entity draws:
    // the affine 3D map without the loop.
    if (isIdentity())
        return;
    if (!is2d()) {
        const auto& e = m_3d[m_3d.GetUpperBound()].entry;
        if (IsAffine(e)) {
            MapAffine(e, p);
            return;
        }
    }
    MapXYZ_LCtoWC(&p, 1);
}

void KtTransform::mapLCtoWC(KtGePoint2d& p) const { mapLCtoWC(&p, 1); }

// The projective image of each point (as KtGeMatrix3d * KtGePoint3d gives).
void KtTransform::MapXYZ_LCtoWC(KtGePoint3d* points, std::size_t count) const
{
    if (isIdentity())
        return;
    if (is2d()) {
        const KtGeMatrix2d& top = m_2d[m_2d.GetUpperBound()];
        const auto& e = top.entry;
        if (e[2][0] == 0.0 && e[2][1] == 0.0 && e[2][2] == 1.0) {
            // The plane's affine map moves x and y and keeps z, as its
            // 3D form would: drawing an insert maps every point it draws.
            for (std::size_t i = 0; i < count; ++i) {
                const double x = points[i].x, y = points[i].y;
                points[i].x = e[0][0] * x + e[0][1] * y + e[0][2];
                points[i].y = e[1][0] * x + e[1][1] * y + e[1][2];
            }
            return;
        }
        KtGeMatrix3d(top).transformPoints(points, count);
        return;
    }
    const KtGeMatrix3d& top = m_3d[m_3d.GetUpperBound()];
    if (IsAffine(top.entry)) {
        // An affine map, as every insert's is.
        for (std::size_t i = 0; i < count; ++i)
            MapAffine(top.entry, points[i]);
        return;
    }
    top.transformPoints(points, count);
}

void KtTransform::mapLCtoWC(KtGePoint2d* points, std::size_t count) const
{
    if (isIdentity())
        return;
    if (is2d()) {
        m_2d[m_2d.GetUpperBound()].transformPoints(points, count);
        return;
    }
    // A 3D stack maps the points at z = 0 and keeps x and y.
    const KtGeMatrix3d& top = m_3d[m_3d.GetUpperBound()];
    for (std::size_t i = 0; i < count; ++i) {
        AcGePoint3d q(points[i].x, points[i].y, 0.0);
        q.transformBy(top);
        points[i].Set(q.x, q.y);
    }
}
