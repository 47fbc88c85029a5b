/*
 * Lays copies of a symbol along a line, over a grid or along an arc, giving each spot a point and
 * a rotation in radians. Each layout function empties its list, refuses unusable sizes, works out
 * how many symbols fit and reports that number before comparing it with kArrayMaxInstances, so
 * TooMany comes with the wanted number and an empty list. Line and grid share Count and Spread;
 * the arc does the same arithmetic in angles. KtArrayArcFromChord makes no spots: it turns two
 * points and a signed angle into the values KtArrayLayArc takes.
 */
#include "core/symbols/KtSymbolArrayLayout.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kQuarterTurn = 1.5707963267948977;
// Compared with lengths and, in KtArrayArcFromChord, with radians.
constexpr double kTol = 1e-6;
// Room for rounding when a side holds a whole number of spacings.
constexpr double kGridSlack = 1e-13;

// The spacing becomes a divisor, so NaN, infinity and tiny values must be refused first.
bool Usable(double spacing) { return std::isfinite(spacing) && spacing > kArrayMinSpacing; }

// The number of symbols a length holds, or -1 when it is no number or
// beyond any array.
double Count(double length, double q, double w, double slack)
{
    // Solves (n - 1) * q + w <= length for n, as only the first symbol needs its full width.
    // Length 11, q 3 and w 1 give floor(13 / 3) = 4.
    const double n = std::floor((length + slack + q - w) / q);
    if (!std::isfinite(n))
        return -1.0;
    return n < 0.0 ? 0.0 : n;
}

// The first offset and the step along a side of length for n symbols.
void Spread(double length, double q, double w, double n, int gap, double& first, double& step)
{
    // Offsets are to symbol centres, so the first lies half a width in. For other gap values than
    // the two below, what is left over stays at the far end.
    first = w / 2.0;
    step = q;
    if (gap == kGapMiddle) {
        // The remainder goes between the symbols, with the outer ones flush to the ends. Length
        // 11, q 3, w 1, n 4 leave 1, so the step is 3.333 and the centres run from 0.5 to 10.5. A
        // single symbol has no gap to divide by.
        const double e = n > 1.0 ? (length - (n - 1.0) * q - w) / (n - 1.0) : 0.0;
        step = q + e;
    } else if (gap == kGapAll) {
        // Here both ends get a share too: the same remainder of 1 over 5 gaps gives 0.2, so
        // centres start at 0.7 and step by 3.2.
        const double e = (length - (n - 1.0) * q - w) / (n + 1.0);
        first += e;
        step = q + e;
    }
}

KtArrayResult Result(const std::vector<KtArraySpot>& out)
{
    return out.empty() ? KtArrayResult::None : KtArrayResult::Laid;
}

void Report(std::size_t* count, double n)
{
    // Converting a double too large for size_t is undefined, so huge numbers are reported as the
    // largest size_t.
    if (count)
        *count = n < 0.0 ? 0 : (n > 1e18 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(n));
}

} // namespace

KtArrayResult KtArrayLayLine(const KtGePoint3d& p0, const KtGePoint3d& p1, const KtArraySizes& sizes,
    std::vector<KtArraySpot>& out, std::size_t* count)
{
    out.clear();
    Report(count, 0);
    const double qx = sizes.qx, w = sizes.w;
    const double dx = p1.x - p0.x, dy = p1.y - p0.y, dz = p1.z - p0.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!Usable(qx) || !std::isfinite(w) || !std::isfinite(length) || length < kTol || qx > length)
        return KtArrayResult::None;
    // This can be 0 when w exceeds the length; the list then stays empty and Result answers None.
    const double n = Count(length, qx, w, 0.0);
    Report(count, n);
    if (n < 0.0 || n > static_cast<double>(kArrayMaxInstances))
        return n < 0.0 ? KtArrayResult::None : KtArrayResult::TooMany;
    double first = 0.0, step = 0.0;
    Spread(length, qx, w, n, sizes.gap, first, step);
    const double ux = dx / length, uy = dy / length, uz = dz / length;
    // Only the direction in the xy plane counts; the slope in z moves the points but does not turn
    // the symbols.
    const double rotation = std::atan2(dy, dx);
    const auto total = static_cast<std::size_t>(n);
    out.reserve(total);
    for (std::size_t k = 0; k < total; ++k) {
        const double along = first + static_cast<double>(k) * step;
        out.push_back({KtGePoint3d(p0.x + along * ux, p0.y + along * uy, p0.z + along * uz), rotation});
    }
    return Result(out);
}

KtArrayResult KtArrayLayGrid(const KtGePoint3d corners[4], const KtArraySizes& sizes, std::vector<KtArraySpot>& out,
    std::size_t* count)
{
    out.clear();
    Report(count, 0);
    const double qx = sizes.qx, w = sizes.w;
    const double qy = sizes.qy;
    double h = sizes.h;
    if (!Usable(qx) || !Usable(qy) || !std::isfinite(w) || !std::isfinite(h))
        return KtArrayResult::None;
    // A height of about zero means rows as high as their spacing, so the first row centre lies qy
    // / 2 in.
    if (std::fabs(h) < kTol)
        h = qy;
    // The sides run from corner 0 to corners 1 and 3. Corner 2 is not read, and the sides need not
    // be perpendicular.
    const KtGePoint3d& c0 = corners[0];
    const double ax = corners[1].x - c0.x, ay = corners[1].y - c0.y, az = corners[1].z - c0.z;
    const double bx = corners[3].x - c0.x, by = corners[3].y - c0.y, bz = corners[3].z - c0.z;
    const double a = std::sqrt(ax * ax + ay * ay + az * az);
    const double b = std::sqrt(bx * bx + by * by + bz * bz);
    // One spacing may exceed its side: a side of 5 with qx 8 and w 2 still holds floor(11 / 8) = 1
    // symbol.
    if (!std::isfinite(a) || !std::isfinite(b) || a < kTol || b < kTol || (qx > a && qy > b))
        return KtArrayResult::None;
    const double n = Count(a, qx, w, kGridSlack);
    const double m = Count(b, qy, h, kGridSlack);
    if (n < 1.0 || m < 1.0)
        return KtArrayResult::None;
    // Staggered rows hold one symbol fewer on every odd row.
    const double oddRows = sizes.stagger ? std::floor(m / 2.0) : 0.0;
    // With n 4 and m 5, rows 1 and 3 lose a symbol each: 20 - 2 = 18. This must match what the
    // loop below adds.
    const double total = n * m - oddRows;
    Report(count, total);
    if (total > static_cast<double>(kArrayMaxInstances))
        return KtArrayResult::TooMany;
    double fA = 0.0, sA = 0.0, fB = 0.0, sB = 0.0;
    Spread(a, qx, w, n, sizes.gap, fA, sA);
    Spread(b, qy, h, m, sizes.gap, fB, sB);
    const double uax = ax / a, uay = ay / a, uaz = az / a;
    const double ubx = bx / b, uby = by / b, ubz = bz / b;
    const double rotation = std::atan2(ay, ax);
    out.reserve(static_cast<std::size_t>(total));
    const auto rows = static_cast<std::size_t>(m);
    const auto perRow = static_cast<std::size_t>(n);
    for (std::size_t i = 0; i < rows; ++i) {
        const double acrossB = fB + static_cast<double>(i) * sB;
        const bool shifted = sizes.stagger && (i % 2) == 1;
        // Cannot wrap below zero, since n < 1 was refused above; with one symbol per row the odd
        // rows are empty.
        const std::size_t held = shifted ? perRow - 1 : perRow;
        // Half a step puts odd rows midway between their neighbours: 0.5, 3.5, 6.5 becomes 2, 5.
        const double start = shifted ? fA + sA / 2.0 : fA;
        for (std::size_t k = 0; k < held; ++k) {
            const double alongA = start + static_cast<double>(k) * sA;
            out.push_back({KtGePoint3d(c0.x + alongA * uax + acrossB * ubx, c0.y + alongA * uay + acrossB * uby,
                               c0.z + alongA * uaz + acrossB * ubz),
                rotation});
        }
    }
    return Result(out);
}

// Runs counter-clockwise from start in the plane of the centre's z. The symbol width is not used:
// each symbol takes one whole angular step and sits in its middle. The check of qx against the
// diameter keeps the asin argument at 1 or less.
KtArrayResult KtArrayLayArc(const KtGePoint3d& centre, double radius, double start, double included,
    const KtArraySizes& sizes, std::vector<KtArraySpot>& out, std::size_t* count)
{
    out.clear();
    Report(count, 0);
    const double qx = sizes.qx;
    if (!Usable(qx) || !std::isfinite(radius) || !std::isfinite(start) || !std::isfinite(included) ||
        radius < kTol || qx > 2.0 * radius)
        return KtArrayResult::None;
    // The angle whose chord is the spacing.
    const double step = 2.0 * std::asin(qx / (2.0 * radius));
    // Also turns away a step that underflowed to zero, before it divides, and a negative included
    // angle.
    if (!(step > 0.0) || included < step)
        return KtArrayResult::None;
    const double n = std::floor(included / step);
    Report(count, n);
    if (!std::isfinite(n) || n > static_cast<double>(kArrayMaxInstances))
        return std::isfinite(n) ? KtArrayResult::TooMany : KtArrayResult::None;
    double first = start + step / 2.0, increment = step;
    if (sizes.gap == kGapMiddle) {
        // Radius 10 and qx 10 give a step of 60 degrees; 200 degrees hold 3 with 20 left. Two gaps
        // of 10 make the increment 70.
        const double e = n > 1.0 ? (included - n * step) / (n - 1.0) : 0.0;
        increment = step + e;
    } else if (sizes.gap == kGapAll) {
        // The same 20 degrees over 4 gaps give 5: offsets from start are 35, 100 and 165 degrees.
        const double e = (included - n * step) / (n + 1.0);
        first += e;
        increment = step + e;
    }
    const auto total = static_cast<std::size_t>(n);
    out.reserve(total);
    for (std::size_t k = 0; k < total; ++k) {
        const double angle = first + static_cast<double>(k) * increment;
        // The symbol's y axis points away from the centre.
        out.push_back({KtGePoint3d(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), centre.z),
            angle - kQuarterTurn});
    }
    return Result(out);
}

bool KtArrayArcFromChord(const KtGePoint3d& first, const KtGePoint3d& second, double angle, KtGePoint3d& centre,
    double& radius, double& start, double& included)
{
    // At zero or a full turn the sine below vanishes and no finite radius follows. The outputs are
    // untouched on this return.
    if (!std::isfinite(angle) || std::fabs(angle) < kTol || std::fabs(angle) >= kTwoPi - kTol)
        return false;
    // A clockwise arc from first to second is the counter-clockwise one
    // from second to first.
    const KtGePoint3d& from = angle > 0.0 ? first : second;
    const KtGePoint3d& to = angle > 0.0 ? second : first;
    const double a = std::fabs(angle);
    const double vx = to.x - from.x, vy = to.y - from.y;
    const double chord = std::sqrt(vx * vx + vy * vy);
    if (!std::isfinite(chord) || chord < kTol)
        return false;
    // Half the chord is the side opposite half the angle. Beyond a half turn the tangent below is
    // negative, which moves the centre to the chord's right side.
    radius = chord / (2.0 * std::sin(a / 2.0));
    // From the chord's middle to the centre along the chord's left normal.
    const double toCentre = (chord / 2.0) / std::tan(a / 2.0);
    const double mx = (from.x + to.x) / 2.0, my = (from.y + to.y) / 2.0;
    // The end points are read again after this write, so centre must not be the same object as
    // first or second. From (0, 0) to (2, 0) with a quarter turn, the centre is (1, 1).
    centre = KtGePoint3d(mx - vy / chord * toCentre, my + vx / chord * toCentre, from.z);
    start = std::atan2(from.y - centre.y, from.x - centre.x);
    included = a;
    return std::isfinite(radius) && std::isfinite(centre.x) && std::isfinite(centre.y);
}
