// The roof generator under any footprint: counts, points, slopes and heights
// from bytes. Whatever comes in, CalcRoof ends, every result is finite, the
// results stay within the generator's capacities (8 lines per point and 4
// per slope, 2 faces per point and 1 per slope, 999 points a face), and the
// iterators end and start again.
//
// Layout: byte 0 picks the announced count (the points given, or one of the
// extremes); byte 1 holds flags (1: plain passes, 2: numbers as raw doubles,
// 4: announce one slope fewer). Then per point (at most 32 points are read):
// x and y, a slope count byte (0-3), and per slope an angle and a height.
// Numbers are int16 (coordinates and heights in sixteenths, angles in
// thousandths of a radian) or, with flag 2, raw 8-byte doubles.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/geomops/AecRoofCreate.h"
#include "fuzz/support/FuzzSeeds.h"

namespace {

// The points read from one input. A footprint that crosses itself costs
// the sweep about the cube of its points (hundreds of passes of every
// vertex against every edge): 32 keep such an input to a tenth of a second
// under the fuzzer, so that it runs hundreds of inputs a second. Large
// footprints are the tests' and the benchmark's.
constexpr size_t kMaxPoints = 32;

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    bool raw = false;

    bool more() const { return pos < size; }
    uint8_t byte() { return pos < size ? data[pos++] : 0; }
    double number(double scale)
    {
        if (raw) {
            double d = 0.0;
            if (pos + sizeof d <= size)
                std::memcpy(&d, data + pos, sizeof d);
            pos += sizeof d;
            return d;
        }
        const int16_t v = static_cast<int16_t>(byte() | (byte() << 8));
        return v * scale;
    }
};

void check(bool ok)
{
    if (!ok)
        std::abort();
}

bool finite(const _RoofPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

struct SeedWriter {
    std::string bytes;
    void byte(int b) { bytes.push_back(static_cast<char>(b)); }
    void i16(double v)
    {
        const int16_t s = static_cast<int16_t>(std::lround(v));
        byte(s & 0xff);
        byte((s >> 8) & 0xff);
    }
    void point(double x, double y, const std::vector<std::pair<double, double>>& slopes)
    {
        i16(x * 16.0);
        i16(y * 16.0);
        byte(static_cast<int>(slopes.size()));
        for (const auto& s : slopes) {
            i16(s.first * 1000.0);
            i16(s.second * 16.0);
        }
    }
};

std::string Seed(const std::vector<std::pair<double, double>>& pts, const std::vector<std::vector<std::pair<double, double>>>& slopes,
                 int flags = 0)
{
    SeedWriter w;
    w.byte(0);
    w.byte(flags);
    for (size_t i = 0; i < pts.size(); ++i)
        w.point(pts[i].first, pts[i].second, slopes[i % slopes.size()]);
    return w.bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    Reader in{data, size};
    const uint8_t countPick = in.byte();
    const uint8_t flags = in.byte();
    in.raw = (flags & 2) != 0;

    struct Pt {
        _RoofPoint p;
        int slopeCount;
        std::vector<std::pair<double, double>> slopes;
    };
    std::vector<Pt> pts;
    while (in.more() && pts.size() < kMaxPoints) {
        Pt pt;
        pt.p.x = in.number(1.0 / 16.0);
        pt.p.y = in.number(1.0 / 16.0);
        pt.p.z = 0.0;
        pt.slopeCount = in.byte() % 4;
        for (int k = 0; k < pt.slopeCount; ++k) {
            const double a = in.number(1.0 / 1000.0);
            const double h = in.number(1.0 / 16.0);
            pt.slopes.push_back({a, h});
        }
        pts.push_back(pt);
    }
    int n = static_cast<int>(pts.size());
    switch (countPick % 8) {
    case 5: n = 0; break;
    case 6: n = -5; break;
    case 7: n = countPick >= 128 ? 2147483647 : (1 << 30); break;
    case 4: n = std::max(1, n / 2); break;
    default: break;
    }

    AecRoofCreate roof;
    roof.SetPlainPasses((flags & 1) != 0);
    const int created = roof.RoofCreate(n);
    int64_t slopesAdded = 0;
    int given = 0;
    if (created) {
        for (size_t i = 0; i < pts.size(); ++i) {
            const int announced = pts[i].slopeCount - ((flags & 4) ? 1 : 0);
            if (!roof.AddPoint(pts[i].p, static_cast<int>(i), announced))
                break;
            ++given;
            for (const auto& s : pts[i].slopes) {
                ++slopesAdded;
                roof.AddSlope(s.first, s.second);
            }
        }
    }
    const int calc = roof.CalcRoof();
    check(calc == 0 || calc == 1);
    const int64_t points = std::min<int64_t>(given, std::max(n, 0));
    const int64_t maxLines = 8 * points + 4 * slopesAdded;
    const int64_t maxFaces = 2 * points + 1 + slopesAdded;
    for (int pass = 0; pass < 2; ++pass) {
        int64_t lines = 0;
        _Line3DRoof line;
        while (roof.GetRoofLine(line, 1)) {
            check(finite(line.start) && finite(line.end));
            check(line.work == 0);
            for (uint8_t b : line.reserved)
                check(b == 0);
            check(++lines <= maxLines);
        }
        int64_t faces = 0;
        _PlateRoof plate;
        while (roof.GetRoofPlate(plate, 1)) {
            check(plate.n >= 2 && plate.n + 1 <= kAecRoofMaxFacePoints);
            for (int k = 0; k <= plate.n; ++k)
                check(finite(plate.points[k]));
            check(++faces <= maxFaces);
        }
    }
    return 0;
}

std::vector<std::string> VerdigoFuzzSeeds()
{
    const double a45 = 0.7853981633974483, a90 = 1.5707963267948966;
    const std::vector<std::pair<double, double>> rect{{0, 0}, {10, 0}, {10, 6}, {0, 6}};
    std::vector<std::string> seeds;
    seeds.push_back(Seed(rect, {{{a45, 0}}}));
    seeds.push_back(Seed(rect, {{{a45, 0}}}, 1));
    seeds.push_back(Seed({{0, 0}, {6, 0}, {6, 6}, {0, 6}}, {{{a45, 0}}}));
    seeds.push_back(Seed(rect, {{{a45, 0}}, {{a90, 0}}}));                      // gable
    seeds.push_back(Seed(rect, {{{1.0471975511965976, 0}, {0.5235987755982988, 1}}})); // mansard
    seeds.push_back(Seed(rect, {{{a45, 0}, {0.0, 1}}}));                        // deck
    seeds.push_back(Seed(rect, {{{a45, 0}}, {{a45, 1}}}));                      // eaves at two heights
    seeds.push_back(Seed(rect, {{{-a45, 0}}}));                                 // mirrored
    seeds.push_back(Seed({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}, {{{a45, 0}}}));
    seeds.push_back(Seed({{0, 0}, {20, 0}, {20, 10}, {14, 10}, {14, 2}, {6, 2}, {6, 10}, {0, 10}}, {{{a45, 0}}}));
    seeds.push_back(Seed({{0, 0}, {10, 6}, {10, 0}, {0, 6}}, {{{a45, 0}}}));    // bow-tie
    seeds.push_back(Seed({{0, 0}, {5, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}}, {{{a45, 0}}}));
    std::vector<std::pair<double, double>> wavy;
    uint32_t state = 20261220u;
    for (int i = 0; i < 100; ++i) {
        state = state * 1664525u + 1013904223u;
        const double r = 90.0 + 20.0 * (state >> 8) / 16777216.0;
        const double t = 2.0 * 3.141592653589793 * i / 100;
        wavy.push_back({r * std::cos(t), r * std::sin(t)});
    }
    seeds.push_back(Seed(wavy, {{{0.6981317007977318, 0}}}));
    std::string rawSeed;
    rawSeed.push_back(0);
    rawSeed.push_back(2);
    for (const auto& p : rect) {
        for (double d : {p.first, p.second}) {
            char b[8];
            std::memcpy(b, &d, 8);
            rawSeed.append(b, 8);
        }
        rawSeed.push_back(1);
        for (double d : {a45, 0.0}) {
            char b[8];
            std::memcpy(b, &d, 8);
            rawSeed.append(b, 8);
        }
    }
    seeds.push_back(rawSeed);
    return seeds;
}
