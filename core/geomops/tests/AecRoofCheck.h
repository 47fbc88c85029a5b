#pragma once
// A checker of computed roofs that works from the roof generator's public
// results alone: it feeds a footprint (from any start vertex, either way
// round), reads the faces and lines back and tests what every sound roof
// holds: planar faces, each at its edge's slope and on its edge's closed-form
// plane, plan areas summing to the footprint's, every face turning the
// footprint's way. Faces and lines also come in a canonical form (points
// rounded, straight runs joined, start rotated, sorted), so that runs and
// hand-written expectations compare as plain string lists.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/geomops/AecRoofCreate.h"

namespace roofcheck {

struct P {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline P operator-(const P& a, const P& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline P cross(const P& a, const P& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double dot(const P& a, const P& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline double norm(const P& a) { return std::sqrt(dot(a, a)); }

struct Slope {
    double angle;  // radians
    double height; // where this slope takes over
};

// One footprint vertex and the slopes of its edge to the next vertex.
struct Vertex {
    double x;
    double y;
    std::vector<Slope> slopes;
};
using Footprint = std::vector<Vertex>;

// Marks a face field that a comparison ignores.
constexpr int kAny = INT_MIN;

struct Face {
    std::vector<P> points;
    int number = kAny;
    int slope = kAny;
    int vertical = 0;
    int type = kAecRoofTypeRoof;
};

struct Line {
    P a;
    P b;
    int type = kAecRoofTypeRoof;
};

struct Feed {
    int start = 0;          // which footprint vertex is added first
    bool reversed = false;  // add the vertices the other way round
    int includeVertical = 0;
    bool plain = false;     // the generator's plain passes
};

struct Roof {
    int created = 0;
    int calculated = 0;
    int error = 0;
    bool reversed = false;         // fed the other way round: faces turn against fp's sense
    std::vector<Face> faces;       // as GetRoofPlate hands them out
    std::vector<Line> lines;       // as GetRoofLine hands them out
    std::vector<Face> storedFaces; // every stored face, walls included, with its type
    std::vector<Line> storedLines;
};

inline const double kPi = std::acos(-1.0);
inline double deg(double d) { return d * kPi / 180.0; }

// The signed plan area of a polygon (positive counter-clockwise).
inline double planArea(const std::vector<P>& pts)
{
    double a = 0.0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const P& p = pts[i];
        const P& q = pts[(i + 1) % pts.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2.0;
}

inline double signedArea(const Footprint& fp)
{
    std::vector<P> pts;
    for (const Vertex& v : fp)
        pts.push_back({v.x, v.y, 0.0});
    return planArea(pts);
}

// Newell's normal: the exact normal of a planar polygon, whatever its first
// points are, and the best-fitting one's direction otherwise.
inline P newell(const std::vector<P>& pts)
{
    P n;
    for (size_t i = 0; i < pts.size(); ++i) {
        const P& p = pts[i];
        const P& q = pts[(i + 1) % pts.size()];
        n.x += (p.y - q.y) * (p.z + q.z);
        n.y += (p.z - q.z) * (p.x + q.x);
        n.z += (p.x - q.x) * (p.y + q.y);
    }
    return n;
}

// Feeds the footprint to a generator as the run says and reads everything
// back. Each vertex is numbered by the footprint edge its slopes belong to,
// so runs from other starts or the other way round give the same numbers.
inline Roof compute(const Footprint& fp, const Feed& run = {})
{
    Roof roof;
    roof.reversed = run.reversed;
    AecRoofCreate gen;
    gen.SetPlainPasses(run.plain);
    const int n = static_cast<int>(fp.size());
    roof.created = gen.RoofCreate(n);
    for (int i = 0; i < n; ++i) {
        int at = run.reversed ? ((run.start - i) % n + n) % n : (run.start + i) % n;
        // Going the other way, the edge leaving vertex `at` is footprint edge at - 1.
        int edge = run.reversed ? (at + n - 1) % n : at;
        const Vertex& v = fp[static_cast<size_t>(at)];
        const std::vector<Slope>& slopes = fp[static_cast<size_t>(edge)].slopes;
        double eave = slopes.empty() ? 0.0 : slopes.front().height;
        gen.AddPoint(_RoofPoint{v.x, v.y, eave}, edge, static_cast<int>(slopes.size()));
        for (const Slope& s : slopes)
            gen.AddSlope(s.angle, s.height);
    }
    roof.calculated = gen.CalcRoof();
    roof.error = gen.getError();
    auto face = [](const _PlateRoof& plate, int type) {
        Face f;
        for (int32_t k = 0; k <= plate.n; ++k)
            f.points.push_back({plate.points[k].x, plate.points[k].y, plate.points[k].z});
        f.number = plate.number;
        f.slope = plate.slope;
        f.vertical = plate.vertical;
        f.type = type;
        return f;
    };
    auto line = [](const _Line3DRoof& l, int type) {
        return Line{{l.start.x, l.start.y, l.start.z}, {l.end.x, l.end.y, l.end.z}, type};
    };
    _PlateRoof plate{};
    // A bound far above any sound roof's count keeps a generator that never
    // ends its pass from hanging the test.
    for (int guard = 0; guard < 100000 && gen.GetRoofPlate(plate, run.includeVertical); ++guard)
        roof.faces.push_back(face(plate, plate.vertical ? kAecRoofTypeGable : kAecRoofTypeRoof));
    _Line3DRoof l{};
    for (int guard = 0; guard < 100000 && gen.GetRoofLine(l, run.includeVertical); ++guard)
        roof.lines.push_back(line(l, kAecRoofTypeRoof));
    for (int i = 0; i < 100000; ++i) {
        int type = gen.GetStoredPlate(i, plate);
        if (type < 0)
            break;
        roof.storedFaces.push_back(face(plate, type));
    }
    for (int i = 0; i < 100000; ++i) {
        int type = gen.GetStoredLine(i, l);
        if (type < 0)
            break;
        roof.storedLines.push_back(line(l, type));
    }
    return roof;
}

// The inward distance of a plan point from footprint edge k (positive inside).
inline double inwardDistance(const Footprint& fp, size_t k, const P& p)
{
    const Vertex& a = fp[k];
    const Vertex& b = fp[(k + 1) % fp.size()];
    double ex = b.x - a.x;
    double ey = b.y - a.y;
    double len = std::hypot(ex, ey);
    double d = ((p.y - a.y) * ex - (p.x - a.x) * ey) / len; // left of the edge
    return signedArea(fp) >= 0.0 ? d : -d;
}

inline bool vertical(double angle)
{
    double a = std::fmod(std::fabs(angle), kPi);
    return std::fabs(a - kPi / 2.0) <= deg(1.0);
}

// The pitch magnitude of a slope angle (a downward slope counts by its size).
inline double pitch(double angle)
{
    double a = std::fmod(angle, 2.0 * kPi);
    if (a < 0.0)
        a += 2.0 * kPi;
    if (a > kPi)
        a = 2.0 * kPi - a;
    return a;
}

inline std::string fmt(const char* format, double a, double b = 0.0, double c = 0.0)
{
    char buf[200];
    std::snprintf(buf, sizeof buf, format, a, b, c);
    return buf;
}

inline std::string faceName(const Face& f)
{
    std::string name = "face of edge ";
    name += std::to_string(f.number);
    name += " slope ";
    name += std::to_string(f.slope);
    return name;
}

// Every invariant a sound roof over fp holds, checked on the faces handed
// out; the answer lists each violation (empty: all hold).
//  - each face lies within 1e-6 of its plane (Newell normal through the centroid);
//  - each non-vertical face's plane makes its slope's angle with the
//    horizontal (1e-6 rad) and its points lie on that slope's plane:
//    z = h_s + tan(a_s) * (d - D_s), d the inward distance from the face's
//    edge, h_s the slope's height and D_s the distance at which the edge's
//    plane reaches it (the sum of (h_j+1 - h_j) / tan a_j over the slopes
//    before); a vertical face's points lie at d = D_s;
//  - the plan areas of the faces sum to the footprint's within 1e-9 relative
//    (vertical faces have none);
//  - each non-vertical face's plan turns the way of the footprint as fed.
inline std::vector<std::string> invariants(const Footprint& fp, const Roof& roof)
{
    std::vector<std::string> bad;
    const double fpArea = signedArea(fp);
    // The turning sense of the footprint as the generator was given it.
    const double fedArea = roof.reversed ? -fpArea : fpArea;
    double sum = 0.0;
    if (roof.faces.empty())
        bad.push_back("no face");
    for (const Face& f : roof.faces) {
        const std::string name = faceName(f);
        if (f.points.size() < 3) {
            bad.push_back(name + ": under 3 points");
            continue;
        }
        P n = newell(f.points);
        double len = norm(n);
        if (!(len > 1e-12)) {
            bad.push_back(name + ": no normal");
            continue;
        }
        n = {n.x / len, n.y / len, n.z / len};
        P c;
        for (const P& p : f.points)
            c = {c.x + p.x, c.y + p.y, c.z + p.z};
        double k = static_cast<double>(f.points.size());
        c = {c.x / k, c.y / k, c.z / k};
        double off = 0.0;
        for (const P& p : f.points)
            off = std::max(off, std::fabs(dot(p - c, n)));
        if (!(off <= 1e-6))
            bad.push_back(name + fmt(": %.3g off its plane", off));

        double area = planArea(f.points);
        sum += std::fabs(area);
        if (f.number < 0 || f.number >= static_cast<int>(fp.size())) {
            bad.push_back(name + ": no such edge");
            continue;
        }
        const std::vector<Slope>& slopes = fp[static_cast<size_t>(f.number)].slopes;
        if (f.slope < 0 || f.slope >= static_cast<int>(slopes.size())) {
            bad.push_back(name + ": no such slope");
            continue;
        }
        const Slope& s = slopes[static_cast<size_t>(f.slope)];
        double reach = 0.0;
        for (int j = 0; j < f.slope; ++j) {
            const Slope& lo = slopes[static_cast<size_t>(j)];
            const Slope& hi = slopes[static_cast<size_t>(j) + 1];
            if (!vertical(lo.angle))
                reach += (hi.height - lo.height) / std::tan(lo.angle);
        }
        if (f.vertical) {
            if (!vertical(s.angle))
                bad.push_back(name + ": vertical, its slope is not");
            for (const P& p : f.points) {
                double d = inwardDistance(fp, static_cast<size_t>(f.number), p);
                if (!(std::fabs(d - reach) <= 1e-6))
                    bad.push_back(name + fmt(": point (%g, %g) at %g from its edge", p.x, p.y, d));
            }
            continue;
        }
        double angle = std::atan2(std::hypot(n.x, n.y), std::fabs(n.z));
        if (!(std::fabs(angle - pitch(s.angle)) <= 1e-6))
            bad.push_back(name + fmt(": pitch %.9f, its slope %.9f", angle, pitch(s.angle)));
        double t = std::tan(s.angle);
        for (const P& p : f.points) {
            double d = inwardDistance(fp, static_cast<size_t>(f.number), p);
            double z = s.height + t * (d - reach);
            if (!(std::fabs(p.z - z) <= 1e-6))
                bad.push_back(name + fmt(": point at z %.9g, its plane %.9g there", p.z, z) +
                    fmt(" (%g, %g)", p.x, p.y));
        }
        if (!(area * fedArea > 0.0))
            bad.push_back(name + fmt(": plan area %g against the footprint's %g as fed", area, fedArea));
    }
    if (!(std::fabs(sum - std::fabs(fpArea)) <= 1e-9 * std::fabs(fpArea)))
        bad.push_back(fmt("plan areas sum to %.12g, the footprint has %.12g", sum, std::fabs(fpArea)));
    return bad;
}

inline std::string joined(const std::vector<std::string>& v)
{
    std::string s;
    for (const std::string& x : v)
        s += x + "\n";
    return s;
}

inline bool same(const P& a, const P& b) { return norm(a - b) <= 1e-7; }

// True when b lies on the straight run a -> b -> c (a point a face or a
// split line may carry without changing its shape).
inline bool straightThrough(const P& a, const P& b, const P& c)
{
    P u = b - a;
    P v = c - b;
    return norm(cross(u, v)) <= 1e-9 * norm(u) * norm(v) && dot(u, v) > 0.0;
}

inline std::string key(const P& p)
{
    char buf[80];
    std::snprintf(buf, sizeof buf, "(%lld,%lld,%lld)", std::llround(p.x * 1e5), std::llround(p.y * 1e5),
        std::llround(p.z * 1e5));
    return buf;
}

inline std::string field(int v) { return v == kAny ? std::string("*") : std::to_string(v); }

// The face as a string: repeated points and points inside straight runs
// dropped, coordinates rounded to 1e-5, the cycle started at its smallest
// point and read in the direction that gives the smaller string (the turning
// sense is the invariants' business), after its edge, slope, vertical flag
// and type.
inline std::string canonical(const Face& f)
{
    std::vector<P> pts = f.points;
    for (bool changed = true; changed && pts.size() > 2;) {
        changed = false;
        for (size_t i = 0; i < pts.size() && pts.size() > 2; ++i) {
            const P& prev = pts[(i + pts.size() - 1) % pts.size()];
            const P& next = pts[(i + 1) % pts.size()];
            if (same(pts[i], next) || straightThrough(prev, pts[i], next)) {
                pts.erase(pts.begin() + static_cast<long>(i));
                changed = true;
                break;
            }
        }
    }
    std::vector<std::string> keys;
    for (const P& p : pts)
        keys.push_back(key(p));
    std::string best;
    for (int dir = 0; dir < 2; ++dir) {
        for (size_t s = 0; s < keys.size(); ++s) {
            std::string cand;
            for (size_t i = 0; i < keys.size(); ++i) {
                size_t at = dir == 0 ? (s + i) % keys.size() : (s + keys.size() - i) % keys.size();
                cand += keys[at];
            }
            if (best.empty() || cand < best)
                best = cand;
        }
    }
    std::string out = "edge ";
    out += field(f.number);
    out += " slope ";
    out += field(f.slope);
    out += " vertical ";
    out += std::to_string(f.vertical);
    out += " type ";
    out += std::to_string(f.type);
    out += ": ";
    out += best;
    return out;
}

inline std::vector<std::string> canonical(const std::vector<Face>& faces)
{
    std::vector<std::string> out;
    for (const Face& f : faces)
        out.push_back(canonical(f));
    std::sort(out.begin(), out.end());
    return out;
}

// The lines as strings: lines that continue each other straight through a
// shared end are joined first (a path may be recorded level by level), then
// each is written from its smaller end; sorted.
inline std::vector<std::string> canonical(std::vector<Line> lines)
{
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < lines.size() && !changed; ++i) {
            for (size_t j = i + 1; j < lines.size() && !changed; ++j) {
                P ends[2][2] = {{lines[i].a, lines[i].b}, {lines[j].a, lines[j].b}};
                for (int ei = 0; ei < 2 && !changed; ++ei)
                    for (int ej = 0; ej < 2 && !changed; ++ej) {
                        const P& far1 = ends[0][1 - ei];
                        const P& far2 = ends[1][1 - ej];
                        if (same(ends[0][ei], ends[1][ej]) && lines[i].type == lines[j].type &&
                            straightThrough(far1, ends[0][ei], far2)) {
                            lines[i].a = far1;
                            lines[i].b = far2;
                            lines.erase(lines.begin() + static_cast<long>(j));
                            changed = true;
                        }
                    }
            }
        }
    }
    std::vector<std::string> out;
    for (const Line& l : lines) {
        std::string a = key(l.a);
        std::string b = key(l.b);
        std::string text = "type ";
        text += std::to_string(l.type);
        text += ": ";
        text += std::min(a, b);
        text += "-";
        text += std::max(a, b);
        out.push_back(text);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The faces with fields set aside for a comparison that does not fix them.
inline std::vector<Face> without(std::vector<Face> faces, bool number, bool slope)
{
    for (Face& f : faces) {
        if (number)
            f.number = kAny;
        if (slope)
            f.slope = kAny;
    }
    return faces;
}

inline std::vector<Face> ofType(const std::vector<Face>& faces, int type)
{
    std::vector<Face> out;
    for (const Face& f : faces)
        if (f.type == type)
            out.push_back(f);
    return out;
}

} // namespace roofcheck
