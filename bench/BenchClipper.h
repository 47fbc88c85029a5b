#pragma once
// Clipper 6.4 as the benchmarks' independent boolean of two regions given as
// scaled integer paths: the second region is the subject the first is cut
// out of (as our booleans take them), both filled even-odd.
#include <clipper.hpp>

namespace bench {

inline ClipperLib::Paths ClipperBoolean(
    const ClipperLib::Paths& first, const ClipperLib::Paths& second, ClipperLib::ClipType type)
{
    ClipperLib::Clipper c;
    c.AddPaths(second, ClipperLib::ptSubject, true);
    c.AddPaths(first, ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    c.Execute(type, out, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    return out;
}

// The signed area of the paths together, back in the units the points were
// multiplied by scale from.
inline double ClipperArea(const ClipperLib::Paths& paths, double scale)
{
    double a = 0;
    for (const ClipperLib::Path& p : paths)
        a += ClipperLib::Area(p);
    return a / (scale * scale);
}

} // namespace bench
