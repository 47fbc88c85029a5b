#include "geometry/primitives/KtGePointInLoop.h"

#include <cmath>

#include "geometry/ge/AcGeTol.h"

int KtGePointInLoop(const AcGePoint3d* loop, int n, const AcGePoint2d& p)
{
    constexpr int kOutside = 0, kInside = 1, kOnEdge = 2;
    // A point without a place (NaN, infinity) lies in no loop; NaN would
    // otherwise compare as coinciding with every vertex.
    if (loop == nullptr || n <= 0 || !std::isfinite(p.x) || !std::isfinite(p.y))
        return kOutside;
    const double tol = AcGeTol().equalPoint();
    const double q = tol / 2;
    const double e = tol / 8;

    // Outside the loop's extent widened by 1e-6: no walk needed.
    double minX = loop[0].x, maxX = loop[0].x, minY = loop[0].y, maxY = loop[0].y;
    for (int i = 1; i < n; ++i) {
        minX = std::fmin(minX, loop[i].x);
        maxX = std::fmax(maxX, loop[i].x);
        minY = std::fmin(minY, loop[i].y);
        maxY = std::fmax(maxY, loop[i].y);
    }
    if (p.x < minX - 1e-6 || p.x > maxX + 1e-6 || p.y < minY - 1e-6 || p.y > maxY + 1e-6)
        return kOutside;

    auto code = [&](int i) { return KtGeQuadrantCode(loop[i].x, loop[i].y, p.x, p.y, q); };

    // A start vertex that does not lie on the ray to the right of p, tried
    // from the last vertex on.
    int prev = -1, pc = 0;
    for (int k = 0; k < n; ++k) {
        int i = k == 0 ? n - 1 : k - 1;
        int c = code(i);
        if (c != 2) {
            prev = i;
            pc = c;
            break;
        }
    }
    if (prev < 0)
        return kOutside;

    bool inside = false;
    int pending = 0;
    int cur = (prev + 1) % n;
    for (int step = 0; step < n; ++step) {
        int cc = code(cur);
        bool skip = cc == pc || (pc & cc & 13) != 0;
        if (!skip) {
            if (cc == 0)
                return kOnEdge;
            if ((pc | cc) == 3 || (pc | cc) == 12)
                return kOnEdge;
            if (pending != 0) {
                if (((cc | pending) & 12) == 12)
                    inside = !inside;
                pending = 0;
            } else if (cc == 2) {
                pending = pc;
            } else if (pc + cc == 16) {
                inside = !inside;
            } else if (pc == 1 || cc == 1) {
                // Left of p: the ray cannot meet this edge.
            } else if (pc + cc == 14) {
                inside = !inside;
            } else if (pc + cc == 13) {
                // One end left of p, the other straight above or below it: the
                // edge passes left of p.
            } else {
                const AcGePoint3d& a = loop[prev];
                const AcGePoint3d& b = loop[cur];
                double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
                if (std::fabs(x - p.x) < e)
                    return kOnEdge;
                if (p.x < x)
                    inside = !inside;
            }
        }
        prev = cur;
        pc = cc;
        cur = (cur + 1) % n;
    }
    return inside ? kInside : kOutside;
}
