#include "geometry/primitives/KtGePoly.h"

#include <cmath>

#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePointInLoop.h"

namespace {
// Widths and z values below this count as zero.
constexpr double kZeroTol = 1e-6;
} // namespace

void KtGePoly::setWidth(double w)
{
    m_width = w;
    if (m_vertices != nullptr)
        for (uint32_t i = 0; i < m_count; ++i)
            m_vertices[i].setWidth(w);
}

bool KtGePoly::isConstWidth(double* w) const
{
    if (m_vertices == nullptr) {
        if (w != nullptr)
            *w = 0.0;
        return true;
    }
    if (m_count == 0) {
        if (w != nullptr)
            *w = 0.0;
        return true;
    }
    const double first = m_vertices[0].startWidth;
    const uint32_t n = isClosed() ? m_count : m_count - 1;
    for (uint32_t i = 0; i < n; ++i)
        if (m_vertices[i].startWidth != first || m_vertices[i].endWidth != first)
            return false;
    if (w != nullptr)
        *w = first;
    return true;
}

int KtGePoly::numberHoles() const
{
    if (!hasLoops())
        return 0;
    int holes = 0;
    for (uint32_t i = 1; i < m_count; ++i)
        if (m_vertices[i].isLoopHeader())
            ++holes;
    return holes;
}

int KtGePoly::getLoops(HvIntArray& out) const
{
    out.Add(0);
    if (hasLoops())
        for (uint32_t i = 1; i < m_count; ++i)
            if (m_vertices[i].isLoopHeader())
                out.Add(static_cast<int>(i));
    return numberHoles() + 1;
}

int KtGePoly::getLoopCounts(HvIntArray& out) const
{
    uint32_t start = 0;
    if (hasLoops())
        for (uint32_t i = 1; i < m_count; ++i)
            if (m_vertices[i].isLoopHeader()) {
                out.Add(static_cast<int>(i - start));
                start = i;
            }
    out.Add(static_cast<int>(m_count - start));
    return numberHoles() + 1;
}

int KtGePoly::findNextVertex(int i) const
{
    const int n = static_cast<int>(m_count);
    if (i < 0 || i > n)
        return -1;
    if (!hasVertexData()) {
        if (i + 1 < n)
            return i + 1;
        return isClosed() ? 0 : -1;
    }
    // The first point of i's loop.
    auto loopStart = [&]() {
        int s = i;
        while (s > 0 && !m_vertices[s].isLoopHeader())
            --s;
        return s;
    };
    if (i + 1 < n && !m_vertices[i + 1].isLoopHeader())
        return i + 1;
    if (i + 1 < n || isClosed())
        return i < n ? loopStart() : -1;
    return -1;
}

int KtGePoly::findLastVertex(int i) const
{
    const int n = static_cast<int>(m_count);
    if (i < 0 || i >= n)
        return -1;
    const bool data = hasVertexData();
    if (i > 0 && !(data && m_vertices[i].isLoopHeader()))
        return i - 1;
    if (!isClosed())
        return -1;
    if (!data)
        return n - 1;
    int e = i + 1;
    while (e < n && !m_vertices[e].isLoopHeader())
        ++e;
    return e - 1;
}

bool KtGePoly::areSegmentsAdjacent(int i, int j) const
{
    return i != j && (j == findNextVertex(i) || i == findNextVertex(j));
}

AcGePlane KtGePoly::plane() const
{
    if (m_count == 0 || m_points == nullptr)
        return AcGePlane();
    const AcGePoint3d& p0 = m_points[0];
    const AcGeVector3d z = AcGeVector3d::kZAxis;
    uint32_t k1 = 1;
    while (k1 < m_count && m_points[k1].isEqualTo(p0))
        ++k1;
    if (k1 >= m_count)
        return AcGePlane(p0, z);
    const AcGePoint3d& p1 = m_points[k1];
    AcGeVector3d u = p0 - p1;
    const AcGeVector3d un = u.normal();
    const double tol = AcGeContext::gTol.equalPoint();
    for (uint32_t k = k1 + 1; k < m_count; ++k) {
        const AcGeVector3d w = p0 - m_points[k];
        if (un.crossProduct(w).length() > tol)
            return AcGePlane(p0, un, un.crossProduct(un.crossProduct(w)));
    }
    // All on one line: horizontal lines lie in the XY plane, others in the
    // vertical plane through the line. The plane is spanned by the line and
    // +Z (a horizontal perpendicular would tilt it); a plumb line takes the
    // horizontal perpendicular instead.
    if (KtGe::IsEqualTo(p0.z, p1.z))
        return AcGePlane(p0, z);
    const AcGeVector3d up = un.crossProduct(z).length() > tol ? z : u.perpVector();
    return AcGePlane(p0, u, up);
}

bool KtGePoly::isPlanar() const
{
    if (m_count == 0 || m_points == nullptr)
        return true;
    bool flat = true;
    for (uint32_t i = 0; i < m_count && flat; ++i)
        flat = std::fabs(m_points[i].z) <= kZeroTol;
    if (flat)
        return true;
    const AcGePlane pl = plane();
    for (uint32_t i = 0; i < m_count; ++i)
        if (!pl.isOn(m_points[i]))
            return false;
    return true;
}

bool KtGePoly::isValid() const
{
    if (m_count < 2 || m_points == nullptr)
        return false;
    if (m_count == 2) {
        if (m_points[0].IsEqualTo(m_points[1], KtGe::m_tol))
            return false;
        if (isSpline() || isFittedCurve())
            return false;
    }
    return true;
}

int KtGePoly::isPointInOutEdge(const KtGePoint2d& p) const
{
    if (m_count == 0 || m_points == nullptr)
        return 0;
    // Parity over the loops: a hole's inside cancels its outer loop's.
    HvIntArray counts;
    getLoopCounts(counts);
    bool inside = false;
    int start = 0;
    for (int k = 0; k < counts.GetSize(); ++k) {
        const int n = counts[k];
        const int r = KtGePointInLoop(m_points + start, n, p);
        if (r == 2)
            return 2;
        if (r == 1)
            inside = !inside;
        start += n;
    }
    return inside ? 1 : 0;
}

void KtGePoly::analyze(unsigned& segments, unsigned& stripPoints, unsigned& strips, bool& hasArcs,
    bool& hasHidden, bool& hasWidth, unsigned options, int n) const
{
    segments = stripPoints = strips = 0;
    hasArcs = hasHidden = hasWidth = false;
    const bool planar = isPlanar();
    if (!hasVertexData()) {
        hasWidth = planar && std::fabs(m_width) >= kZeroTol;
        segments = m_count == 0 ? 0 : (isClosed() ? m_count : m_count - 1);
        strips = 1;
        return;
    }
    const bool cut = (options & kAnalyzeCutBulges) != 0;
    const bool drawHidden = (options & kAnalyzeHidden) != 0;
    const unsigned segs = cut && n < 3 ? 3u : static_cast<unsigned>(n);
    bool inStrip = false;
    for (uint32_t j = 0; j < m_count; ++j) {
        const KtGeVertex& v = m_vertices[j];
        if (j + 1 == m_count && !isClosed()) {
            if (inStrip)
                ++stripPoints;
            return;
        }
        if (!drawHidden && v.isHidden()) {
            if (inStrip)
                ++stripPoints;
            hasHidden = true;
            inStrip = false;
            continue;
        }
        if (planar && v.hasBulge()) {
            hasArcs = true;
            if (cut) {
                const unsigned g = CalcSegsInBulge(KtGeAngle(4.0 * std::atan(v.bulge)), segs);
                segments += g + 1;
                stripPoints += g + 1;
            } else {
                ++segments;
                ++stripPoints;
            }
        } else {
            ++segments;
            ++stripPoints;
        }
        if (startsLoop(j + 1)) {
            ++stripPoints;
            ++strips;
        }
        if (planar && !hasWidth && !v.isHidden() && std::fabs(v.startWidth + v.endWidth) >= kZeroTol)
            hasWidth = true;
        if (!inStrip) {
            ++strips;
            inStrip = true;
        }
    }
    if (isClosed() && inStrip)
        ++stripPoints;
}

unsigned KtGePoly::CalcSegsInBulge(const KtGeAngle& included, unsigned n)
{
    // The divisor is the sum of a right angle and half of one.
    const double divisor = KtGeAngle::kPi / 2 + KtGeAngle::kPi / 4;
    const double theta = std::fabs(static_cast<double>(included));
    const double g = std::floor(theta / divisor * static_cast<double>(n) + 1.0);
    // NaN or a count past the type's range: the fewest segments that still
    // draw the arc rather than an undefined conversion.
    if (!(g >= 2.0))
        return 2;
    if (g >= 4294967295.0)
        return 4294967295u;
    return static_cast<unsigned>(g);
}

unsigned KtGePoly::CalcSegsInBulge(const KtGeCircArc2d& arc, unsigned n)
{
    return CalcSegsInBulge(arc.IncludedAng(), n);
}
