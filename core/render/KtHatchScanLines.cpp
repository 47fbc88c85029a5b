#include "core/render/KtHatchScanLines.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/render/KtLineStyle.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeInstance.h"

namespace {

// Lines at first + i * step; false when memory runs out.
bool MakeLines(HatchScanLine*& lines, int count, double y0, double step, double phase0, double shift)
{
    lines = new (std::nothrow) HatchScanLine[size_t(count)];
    if (!lines)
        return false;
    for (int i = 0; i < count; ++i) {
        lines[i].y = y0 + i * step;
        lines[i].phase = phase0 + i * shift;
    }
    return true;
}

// Whether a whole number of lines computed in doubles fits the limit, so that
// no conversion to int overflows.
bool Countable(double lines) { return std::isfinite(lines) && std::fabs(lines) < double(kMaxHatchScanLines); }

void Unlink(HatchCrossing*& head)
{
    HatchCrossing* first = head;
    head = first->next;
    delete first;
}

} // namespace

int MakeUniformScanLines(const KtGeInstance& family, const KtGeExtent& extent, HatchScanLine*& lines)
{
    lines = nullptr;
    const double d = family.ScaleFactors().sx;
    const double ymin = extent.Min().y, ymax = extent.Max().y;
    if (!(d > 0) || !std::isfinite(d) || !std::isfinite(ymin) || !std::isfinite(ymax))
        return 0;
    const double k0 = std::trunc(-ymin / d);
    const double top = std::trunc(ymax / d);
    if (!Countable(k0) || !Countable(top) || !Countable(k0 + top + 1))
        return 0;
    // One line is a line: a strip narrower than the spacing still shows the
    // line that runs through it.
    const int count = int(k0) + int(top) + 1;
    if (count < 1)
        return 0;
    return MakeLines(lines, count, -k0 * d, d, 0.0, 0.0) ? count : 0;
}

int MakeHatchLineScanLines(const KtHatchLine* family, const KtGeExtent& extent, const KtGePoint2d& origin,
    HatchScanLine*& lines, double scale)
{
    lines = nullptr;
    if (!family)
        return 0;
    double shift = family->delta().x * scale;
    double step = family->delta().y * scale;
    const double ymin = extent.Min().y, ymax = extent.Max().y;
    // Lines no distance apart would be one line laid without end.
    if (step == 0 || !std::isfinite(step) || !std::isfinite(shift) || !std::isfinite(ymin) ||
        !std::isfinite(ymax) || !std::isfinite(origin.x) || !std::isfinite(origin.y))
        return 0;
    const double k0 = std::trunc(ymin / step);
    const double top = std::trunc(ymax / step);
    if (!Countable(k0) || !Countable(top) || !Countable(top - k0 + 1))
        return 0;
    const double y0 = k0 * step + origin.y;
    const double phase0 = k0 * shift + origin.x;
    int n = int(top) - int(k0);
    if (n < 0) {
        n = -n;
        shift = -shift;
        step = -step;
    }
    const int count = n + 1;
    return MakeLines(lines, count, y0, step, phase0, shift) ? count : 0;
}

int AddEdgeCrossings(const KtGePoint2d& a0, const KtGePoint2d& b0, HatchScanLine* lines, int count)
{
    if (!lines || count <= 0)
        return 1;
    if (KtGe::IsEqualTo(a0.y, b0.y)) {
        if (KtGe::IsEqualTo(a0.x, b0.x))
            return 1;
        for (int i = 0; i < count; ++i) {
            if (KtGe::IsEqualTo(lines[i].y, a0.y))
                return InsertHatchCrossing(a0.x + (b0.x - a0.x) / 2, lines[i].crossings, HatchCrossing::kFlatEdge);
            if (lines[i].y > a0.y)
                break;
        }
        return 1;
    }
    const KtGePoint2d& a = a0.y <= b0.y ? a0 : b0;
    const KtGePoint2d& b = a0.y <= b0.y ? b0 : a0;
    // The lines ascend, so the first one the edge can reach is found by halves.
    const HatchScanLine* first = std::partition_point(lines, lines + count,
        [&a](const HatchScanLine& line) { return line.y < a.y && !KtGe::IsEqualTo(line.y, a.y, 1e-12); });
    for (int i = int(first - lines); i < count; ++i) {
        const double y = lines[i].y;
        if (!(y <= b.y) && !KtGe::IsEqualTo(y, b.y, 1e-12))
            break;
        int kind = HatchCrossing::kPlain;
        if (KtGe::IsEqualTo(y, a.y))
            kind = HatchCrossing::kLowerEnd;
        else if (KtGe::IsEqualTo(y, b.y))
            kind = HatchCrossing::kUpperEnd;
        if (!InsertHatchCrossing(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), lines[i].crossings, kind))
            return 0;
    }
    return 1;
}

int InsertHatchCrossing(double x, HatchCrossing*& head, int kind)
{
    auto* crossing = new (std::nothrow) HatchCrossing;
    if (!crossing)
        return 0;
    crossing->x = x;
    crossing->kind = kind;
    HatchCrossing** at = &head;
    while (*at && (*at)->x < x)
        at = &(*at)->next;
    crossing->next = *at;
    *at = crossing;
    return 1;
}

int TakeHatchCrossing(HatchCrossing*& head, double& x)
{
    while (head) {
        x = head->x;
        const int k1 = head->kind;
        Unlink(head);
        if (!head)
            return 1;
        bool flat = false;
        if (head->kind == HatchCrossing::kFlatEdge) {
            Unlink(head);
            flat = true;
            if (!head)
                return 1;
        }
        const int k2 = head->kind;
        if (k1 == HatchCrossing::kPlain || k2 == HatchCrossing::kPlain || (!flat && !KtGe::IsEqualTo(x, head->x)))
            return 1;
        Unlink(head);
        // One edge ends where the next begins, or a flat edge is crossed:
        // the vertex counts once.
        if (k1 != k2)
            return 1;
        // Both edges leave on one side: the vertex is no crossing, and the
        // next one stands in its place.
    }
    return 0;
}

void FreeHatchScanLines(HatchScanLine*& lines, int count)
{
    if (!lines)
        return;
    for (int i = 0; i < count; ++i)
        while (lines[i].crossings)
            Unlink(lines[i].crossings);
    delete[] lines;
    lines = nullptr;
}
