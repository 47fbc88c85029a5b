// The channel trim of lines, arcs, circles, ellipses and polyline segments.
//
// Arcs, circles and ellipses share one walk over the curve's parameter: the
// crossings of the two channel lines cut the curve into pieces that lie
// alternately inside and outside the channel; the inside piece under the
// pick (or, when the pick is on none, the nearest one) is removed.
#include "core/geomops/CAD_TrimChannel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbEntity.h"
#include "core/geomops/CAD_Geo.h"
#include "core/geomops/CAD_TrimEngine.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/CAD_PickPolySeg.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
// A crossing parameter within this of the curve's start or end is the end
// itself (the curve only touches the line there).
constexpr double kParamTol = 1e-9;
// The crossing of a segment counts from -1e-6 to 1 + 1e-6 of its length.
constexpr double kSegTol = 1e-6;
// A polyline segment with a smaller bulge is straight.
constexpr double kStraightBulge = 1e-6;
constexpr std::uint32_t kRegularFlags = 0x300;

bool Finite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool FiniteLine(const AcGeLineSeg3d& l) { return Finite(l.startPoint()) && Finite(l.endPoint()); }

// The parameter t of the crossing of s + t (e - s) with the infinite line
// through a and b; false for parallel lines.
bool CrossParam(const AcGePoint3d& s, const AcGePoint3d& e, const AcGePoint3d& a, const AcGePoint3d& b, double* t)
{
    const double dx = e.x - s.x, dy = e.y - s.y;
    const double ux = b.x - a.x, uy = b.y - a.y;
    const double den = dx * uy - dy * ux;
    if (!(std::fabs(den) > 1e-300) || !std::isfinite(den))
        return false;
    *t = ((a.x - s.x) * uy - (a.y - s.y) * ux) / den;
    return std::isfinite(*t);
}

AcGePoint3d Lerp(const AcGePoint3d& s, const AcGePoint3d& e, double t)
{
    return AcGePoint3d(s.x + t * (e.x - s.x), s.y + t * (e.y - s.y), s.z + t * (e.z - s.z));
}

// A curve of the plane by its parameter: point = c + a cos t u + b sin t v.
struct Conic {
    AcGePoint3d c;
    AcGeVector3d u, v;
    double a = 0, b = 0;
    double s = 0, e = 0; // s < e <= s + 2 pi
    bool closed = false;

    AcGePoint3d At(double t) const { return c + u * (a * std::cos(t)) + v * (b * std::sin(t)); }
    // t brought into [s, s + 2 pi).
    double Bring(double t) const
    {
        double r = std::fmod(t - s, kTwoPi);
        if (r < 0)
            r += kTwoPi;
        if (r >= kTwoPi)
            r = 0;
        return s + r;
    }
    // The parameter of the curve point in the direction of p (its
    // eccentric angle), in [s, s + 2 pi).
    double ParamOf(const AcGePoint3d& p) const
    {
        const AcGeVector3d d = p - c;
        const double x = d.dotProduct(u) / (a > 0 ? a : 1.0);
        const double y = d.dotProduct(v) / (b > 0 ? b : 1.0);
        return Bring(std::atan2(y, x));
    }
};

// The parameters where the infinite line through the channel line crosses
// the whole curve (two points; a touching line crosses nowhere).
int CrossConic(const Conic& k, const AcGeLineSeg3d& line, double* t1, double* t2)
{
    const AcGePoint3d p = line.startPoint();
    const AcGePoint3d q = line.endPoint();
    double nx = -(q.y - p.y), ny = q.x - p.x;
    const double len = std::hypot(nx, ny);
    if (!(len > 0) || !std::isfinite(len))
        return 0;
    nx /= len;
    ny /= len;
    const double A = k.a * (nx * k.u.x + ny * k.u.y);
    const double B = k.b * (nx * k.v.x + ny * k.v.y);
    const double K = nx * (k.c.x - p.x) + ny * (k.c.y - p.y);
    const double R = std::hypot(A, B);
    if (!(R > 0) || !std::isfinite(R) || !std::isfinite(K))
        return 0;
    const double ratio = -K / R;
    if (!(std::fabs(ratio) < 1.0 - 1e-12))
        return 0;
    const double phi = std::atan2(B, A);
    const double w = std::acos(ratio);
    *t1 = phi - w;
    *t2 = phi + w;
    return 2;
}

// The removed piece [from, to] of the curve's parameter, and the answer code.
struct Cut {
    int code = 0;
    double from = 0, to = 0;
};

// The cut of a conic by the channel. noCrossTest is the point that decides,
// without any crossing, whether the whole curve lies inside.
Cut ChannelConic(const Conic& k, const AcGeLineSeg3d& l1, const AcGeLineSeg3d& l2, const AcGePoint3d& pick,
    const AcGePoint3d& noCrossTest)
{
    Cut cut;
    std::vector<double> xs;
    for (const AcGeLineSeg3d* line : {&l1, &l2}) {
        double t1 = 0, t2 = 0;
        if (CrossConic(k, *line, &t1, &t2) != 2)
            continue;
        for (double t : {t1, t2}) {
            const double b = k.Bring(t);
            if (k.closed || (b > k.s + kParamTol && b < k.e - kParamTol))
                xs.push_back(b);
        }
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end(), [](double x, double y) { return std::fabs(x - y) <= kParamTol; }),
        xs.end());
    if (k.closed && xs.size() < 2)
        xs.clear();
    if (xs.empty()) {
        if (CAD_GeoBetweenLines(KtGePoint3d(noCrossTest), l1, l2)) {
            cut.code = 3;
            cut.from = k.s;
            cut.to = k.e;
        }
        return cut;
    }
    // The pieces, each from one bound to the next.
    std::vector<std::pair<double, double>> pieces;
    if (k.closed) {
        for (std::size_t i = 0; i < xs.size(); ++i)
            pieces.emplace_back(xs[i], i + 1 < xs.size() ? xs[i + 1] : xs[0] + kTwoPi);
    } else {
        double from = k.s;
        for (double x : xs) {
            pieces.emplace_back(from, x);
            from = x;
        }
        pieces.emplace_back(from, k.e);
    }
    const double q = k.ParamOf(pick);
    const Cut* best = nullptr;
    Cut candidate;
    double bestDistance = 0;
    for (const auto& [from, to] : pieces) {
        if (!CAD_GeoBetweenLines(KtGePoint3d(k.At(0.5 * (from + to))), l1, l2))
            continue;
        double distance = 0;
        const bool under = (q >= from && q <= to) || (q + kTwoPi >= from && q + kTwoPi <= to);
        if (!under)
            distance = std::min(pick.distanceTo(k.At(from)), pick.distanceTo(k.At(to)));
        if (!best || distance < bestDistance) {
            candidate.from = from;
            candidate.to = to;
            best = &candidate;
            bestDistance = distance;
        }
    }
    if (!best)
        return cut;
    cut = candidate;
    if (k.closed)
        cut.code = 1;
    else if (cut.from <= k.s && cut.to >= k.e)
        cut.code = 3;
    else if (cut.from <= k.s || cut.to >= k.e)
        cut.code = 1;
    else
        cut.code = 2;
    return cut;
}

Conic ConicOfArc(const KtGeCircArc2d& arc)
{
    Conic k;
    k.c = AcGePoint3d(arc.Center().x, arc.Center().y, 0);
    k.u = AcGeVector3d(1, 0, 0);
    k.v = AcGeVector3d(0, 1, 0);
    k.a = k.b = arc.Radius();
    k.s = double(arc.StartAng());
    k.e = double(arc.EndAng());
    if (!(k.e > k.s))
        k.e = k.s + kTwoPi;
    k.closed = false;
    return k;
}

Conic ConicOfEllipse(const KtGeEllipArc3d& arc)
{
    Conic k;
    k.c = arc.center();
    k.u = arc.majorAxis().normal();
    k.v = arc.minorAxis().normal();
    k.a = arc.majorRadius();
    k.b = arc.minorRadius();
    k.s = arc.startAngle();
    k.e = arc.endAngle();
    k.closed = arc.isClosed();
    if (k.closed)
        k.e = k.s + kTwoPi;
    return k;
}

bool FiniteConic(const Conic& k)
{
    return Finite(k.c) && std::isfinite(k.a) && std::isfinite(k.b) && k.a > 0 && k.b > 0 && std::isfinite(k.s)
        && std::isfinite(k.e) && k.e > k.s;
}

// The arc of the remaining parameter range (angles of the circle).
KtGeCircArc2d ArcPiece(const KtGeCircArc2d& arc, double from, double to)
{
    // The sweep is set as it is: a normalised end could turn a piece of
    // a few millionths of a radian into almost the whole circle.
    KtGeCircArc2d piece(arc);
    piece.SetStartAngle(KtGeAngle(from));
    piece.SetIncludedAngle(KtGeAngle(to - from));
    return piece;
}

KtGeEllipArc3d EllipsePiece(const KtGeEllipArc3d& arc, double from, double to)
{
    KtGeEllipArc3d piece(arc);
    piece.setAngles(from, to);
    return piece;
}

// A piece the polyline layer refused: the pass fails, the source stays whole.
bool Added(KtStatus status, const KtDbEntity* piece) { return status == KT_STATUS_OK && piece; }

// Puts pieces in the entity's place, each added by add with the entity's
// property: every piece first, the entity deleted once all are in, so that
// a piece the drawing refuses rolls the pass back with the entity kept.
template <class Piece, class Add>
int ReplaceByPieces(KtDwg* dwg, KtDbEntity* entity, KtTrimPass& pass, const std::vector<const Piece*>& pieces,
    Add add)
{
    const KtProperty property = CAD_TrimSourceProperty(entity);
    std::vector<KtDbEntity*> added;
    for (const Piece* piece : pieces) {
        KtDbEntity* made = nullptr;
        const KtStatus status = add(piece, property, made);
        if (!Added(status, made))
            return pass.Fail();
        added.push_back(made);
    }
    CAD_TrimErase(dwg, entity);
    entity->Delete(0);
    for (KtDbEntity* made : added)
        CAD_TrimRender(dwg, made);
    return pass.Commit();
}

bool GoodLines(const AcGeLineSeg3d* l1, const AcGeLineSeg3d* l2)
{
    return l1 && l2 && FiniteLine(*l1) && FiniteLine(*l2) && l1->length() > 0 && l2->length() > 0;
}

} // namespace

bool CAD_GeoBetweenLines(const KtGePoint3d& p, const AcGeLineSeg3d& line1, const AcGeLineSeg3d& line2)
{
    const int s1 = CAD_GeoSideOfLine(KtGePoint3d(line1.startPoint()), KtGePoint3d(line1.endPoint()), p);
    const int s2 = CAD_GeoSideOfLine(KtGePoint3d(line2.startPoint()), KtGePoint3d(line2.endPoint()), p);
    return s1 * s2 <= 0;
}

int CAD_GeoChannelSeg(const AcGeLineSeg3d& seg, const AcGeLineSeg3d& line1, const AcGeLineSeg3d& line2,
    AcGeLineSeg3d* out1, AcGeLineSeg3d* out2)
{
    if (!out1 || !out2 || !FiniteLine(seg) || !FiniteLine(line1) || !FiniteLine(line2))
        return 0;
    *out1 = seg;
    *out2 = seg;
    const AcGePoint3d S = seg.startPoint();
    const AcGePoint3d E = seg.endPoint();
    const AcGePoint3d M = seg.midPoint();
    double t1 = 0, t2 = 0;
    bool c1 = CrossParam(S, E, line1.startPoint(), line1.endPoint(), &t1) && t1 >= -kSegTol && t1 <= 1 + kSegTol;
    bool c2 = CrossParam(S, E, line2.startPoint(), line2.endPoint(), &t2) && t2 >= -kSegTol && t2 <= 1 + kSegTol;
    const bool midInside = CAD_GeoBetweenLines(KtGePoint3d(M), line1, line2);
    if (!c1 && !c2)
        return midInside ? 3 : 0;
    const AcGeTol& tol = AcGeContext::gTol;
    if (c1 && c2) {
        AcGePoint3d X1 = Lerp(S, E, std::clamp(t1, 0.0, 1.0));
        AcGePoint3d X2 = Lerp(S, E, std::clamp(t2, 0.0, 1.0));
        if (S.distanceTo(X2) < S.distanceTo(X1))
            std::swap(X1, X2);
        const bool startAt = X1.isEqualTo(S, tol);
        const bool endAt = X2.isEqualTo(E, tol);
        if (startAt && endAt)
            return 3;
        if (startAt) {
            out1->set(X2, E);
            return 1;
        }
        out1->set(S, X1);
        if (endAt)
            return 1;
        out2->set(X2, E);
        return 2;
    }
    const AcGePoint3d X = Lerp(S, E, std::clamp(c1 ? t1 : t2, 0.0, 1.0));
    if (CAD_GeoBetweenLines(KtGePoint3d(S), line1, line2)) {
        if (X.isEqualTo(S, tol) || X.isEqualTo(E, tol))
            return midInside ? 3 : 0;
        out1->set(X, E);
        return 1;
    }
    if (X.isEqualTo(E, tol))
        return 0;
    out1->set(S, X);
    return 1;
}

int CAD_GeoChannelArc(const KtGeCircArc2d& arc, const AcGeLineSeg3d& line1, const AcGeLineSeg3d& line2,
    const KtGePoint3d& pick, KtGeCircArc2d* out1, KtGeCircArc2d* out2)
{
    if (!out1 || !out2 || !FiniteLine(line1) || !FiniteLine(line2) || !Finite(pick))
        return 0;
    const Conic k = ConicOfArc(arc);
    if (!FiniteConic(k))
        return 0;
    *out1 = arc;
    *out2 = arc;
    // Without a crossing, the point just past the start decides.
    const AcGePoint3d test = k.At(k.s + 0.017453292519943295 * (k.e - k.s));
    const Cut cut = ChannelConic(k, line1, line2, pick, test);
    if (cut.code == 1) {
        *out1 = cut.from <= k.s ? ArcPiece(arc, cut.to, k.e) : ArcPiece(arc, k.s, cut.from);
    } else if (cut.code == 2) {
        *out1 = ArcPiece(arc, k.s, cut.from);
        *out2 = ArcPiece(arc, cut.to, k.e);
    }
    return cut.code;
}

int CAD_GeoArcEndsInChannel(const KtGeCircArc2d& arc, const AcGeLineSeg3d& line1, const AcGeLineSeg3d& line2)
{
    const Conic k = ConicOfArc(arc);
    if (!FiniteConic(k) || !FiniteLine(line1) || !FiniteLine(line2))
        return 0;
    // -1, 0 or 1 for outside, on a line, strictly inside.
    auto where = [&](const AcGePoint3d& p) {
        const KtGePoint3d q(p);
        const int s1 = CAD_GeoSideOfLine(KtGePoint3d(line1.startPoint()), KtGePoint3d(line1.endPoint()), q);
        const int s2 = CAD_GeoSideOfLine(KtGePoint3d(line2.startPoint()), KtGePoint3d(line2.endPoint()), q);
        return s1 * s2 == 0 ? 0 : (s1 * s2 < 0 ? 1 : -1);
    };
    auto inside = [&](double end, double inward) {
        const int w = where(k.At(end));
        return w == 0 ? where(k.At(inward)) > 0 : w > 0;
    };
    int bits = 0;
    if (inside(k.s, k.s + 0.01))
        bits |= 1;
    if (inside(k.e, k.e - 0.01))
        bits |= 2;
    return bits;
}

int CAD_GeoChannelEllipArc(const KtGeEllipArc3d& arc, const AcGeLineSeg3d& line1, const AcGeLineSeg3d& line2,
    const KtGePoint3d& pick, KtGeEllipArc3d* out1, KtGeEllipArc3d* out2)
{
    if (!out1 || !out2 || !FiniteLine(line1) || !FiniteLine(line2) || !Finite(pick))
        return 0;
    const Conic k = ConicOfEllipse(arc);
    if (!FiniteConic(k))
        return 0;
    *out1 = arc;
    *out2 = arc;
    const Cut cut = ChannelConic(k, line1, line2, pick, pick);
    // A piece left too short to be an elliptical arc of its own (the arc's
    // angles would read it as a whole turn): nothing is done.
    const double before = cut.from - k.s, after = k.e - cut.to;
    const bool tooShort = k.closed ? before + after < kGeoZero
                                   : (before > 0 && before < kGeoZero) || (after > 0 && after < kGeoZero);
    if ((cut.code == 1 || cut.code == 2) && tooShort)
        return 0;
    if (cut.code == 1) {
        if (k.closed)
            *out1 = EllipsePiece(arc, cut.to, cut.from + kTwoPi);
        else
            *out1 = cut.from <= k.s ? EllipsePiece(arc, cut.to, k.e) : EllipsePiece(arc, k.s, cut.from);
    } else if (cut.code == 2) {
        *out1 = EllipsePiece(arc, k.s, cut.from);
        *out2 = EllipsePiece(arc, cut.to, k.e);
    }
    return cut.code;
}

// ---- The entities ----

int CAD_TrimChannelLine(KtDwg* dwg, KtDbEntity* entity, const AcGeLineSeg3d* line1, const AcGeLineSeg3d* line2)
{
    if (!dwg || !entity || !GoodLines(line1, line2))
        return 0;
    KtTrimPass pass(dwg);
    if (!pass.CanRollBack())
        return 0;
    KtDwgAddDrawing add(*dwg);
    AcGeLineSeg3d line;
    if (CAD_EntGetLine(&add, entity, &line) != KT_STATUS_OK)
        return 0;
    AcGeLineSeg3d out1, out2;
    const int code = CAD_GeoChannelSeg(line, *line1, *line2, &out1, &out2);
    if (code == 0 || out1.startPoint().isEqualTo(out1.endPoint(), AcGeContext::gTol))
        return 0;
    std::vector<const AcGeLineSeg3d*> pieces;
    if (code == 1)
        pieces = {&out1};
    else if (code == 2)
        pieces = {&out2, &out1};
    const auto addPiece = [&](const AcGeLineSeg3d* piece, const KtProperty& property, KtDbEntity*& made) {
        return CAD_EntAddLine(&add, piece, nullptr, &property, &made);
    };
    return ReplaceByPieces(dwg, entity, pass, pieces, addPiece);
}

int CAD_TrimChannelArc(KtDwg* dwg, KtDbEntity* entity, const AcGeLineSeg3d* line1, const AcGeLineSeg3d* line2,
    const KtGePoint3d* pick)
{
    if (!dwg || !entity || !GoodLines(line1, line2) || !pick)
        return 0;
    KtTrimPass pass(dwg);
    if (!pass.CanRollBack())
        return 0;
    KtDwgAddDrawing add(*dwg);
    KtGeCircArc2d arc;
    if (CAD_EntGetArc(&add, entity, &arc) != KT_STATUS_OK)
        return 0;
    KtGeCircArc2d out1, out2;
    const int code = CAD_GeoChannelArc(arc, *line1, *line2, *pick, &out1, &out2);
    if (code == 0)
        return 0;
    std::vector<const KtGeCircArc2d*> pieces;
    if (code == 1)
        pieces = {&out1};
    else if (code == 2)
        pieces = {&out1, &out2};
    const auto addPiece = [&](const KtGeCircArc2d* piece, const KtProperty& property, KtDbEntity*& made) {
        return CAD_EntAddArc(&add, piece, nullptr, &property, &made);
    };
    return ReplaceByPieces(dwg, entity, pass, pieces, addPiece);
}

int CAD_TrimChannelCircle(KtDwg* dwg, KtDbEntity* entity, const AcGeLineSeg3d* line1, const AcGeLineSeg3d* line2,
    const KtGePoint3d* pick)
{
    if (!dwg || !entity || !GoodLines(line1, line2) || !pick || !Finite(*pick))
        return 0;
    KtTrimPass pass(dwg);
    if (!pass.CanRollBack())
        return 0;
    KtDwgAddDrawing add(*dwg);
    KtGeCircArc2d circle;
    if (CAD_EntGetCircle(&add, entity, &circle) != KT_STATUS_OK)
        return 0;
    Conic k = ConicOfArc(circle);
    k.s = 0;
    k.e = kTwoPi;
    k.closed = true;
    if (!FiniteConic(k))
        return 0;
    // Without two crossings, the centre decides.
    const Cut cut = ChannelConic(k, *line1, *line2, *pick, k.c);
    if (cut.code == 0)
        return 0;
    // The rest of the circle, counter-clockwise from the cut's end round to
    // its start; nothing when the whole circle lies in the channel.
    KtGeCircArc2d arc;
    std::vector<const KtGeCircArc2d*> pieces;
    if (cut.code == 1) {
        arc.Set(circle.Center(), circle.Radius(), KtGeAngle::Normal(cut.to), KtGeAngle::Normal(cut.from),
            AcGeVector2d(1, 0), false);
        arc.SetAngles(KtGeAngle(cut.to), KtGeAngle(cut.from));
        pieces = {&arc};
    }
    const auto addPiece = [&](const KtGeCircArc2d* piece, const KtProperty& property, KtDbEntity*& made) {
        return CAD_EntAddArc(&add, piece, nullptr, &property, &made);
    };
    return ReplaceByPieces(dwg, entity, pass, pieces, addPiece);
}

int CAD_TrimChannelEllipse(KtDwg* dwg, KtDbEntity* entity, const AcGeLineSeg3d* line1, const AcGeLineSeg3d* line2,
    const KtGePoint3d* pick)
{
    if (!dwg || !entity || !GoodLines(line1, line2) || !pick)
        return 0;
    KtTrimPass pass(dwg);
    if (!pass.CanRollBack())
        return 0;
    KtDwgAddDrawing add(*dwg);
    KtGeEllipArc3d ellipse;
    if (CAD_EntGetEllipse(&add, entity, &ellipse) != KT_STATUS_OK)
        return 0;
    KtGeEllipArc3d out1, out2;
    const int code = CAD_GeoChannelEllipArc(ellipse, *line1, *line2, *pick, &out1, &out2);
    if (code == 0)
        return 0;
    std::vector<const KtGeEllipArc3d*> pieces;
    if (code == 1)
        pieces = {&out1};
    else if (code == 2)
        pieces = {&out2, &out1};
    const auto addPiece = [&](const KtGeEllipArc3d* piece, const KtProperty& property, KtDbEntity*& made) {
        return CAD_EntAddEllipse(&add, piece, nullptr, &property, &made);
    };
    return ReplaceByPieces(dwg, entity, pass, pieces, addPiece);
}

// ---- Polylines ----

namespace {

struct ChannelVertex {
    KtGePoint3d point;
    KtGeVertex record;
};
using ChannelRun = std::vector<ChannelVertex>;

// What remains of one polyline segment: the kept piece at its start (up to
// the fraction head of its length) and the kept piece at its end (from the
// fraction tail), each with its point and bulge.
struct SegmentCut {
    bool keepHead = false, keepTail = false;
    double head = 0, tail = 1;
    KtGePoint3d a, b; // the ends of the gap
    double headBulge = 0, tailBulge = 0;
};

// The segment from s to e with bulge through the channel; the answer code.
int CutSegment(const KtGePoint3d& s, const KtGePoint3d& e, double bulge, const AcGeLineSeg3d& l1,
    const AcGeLineSeg3d& l2, const KtGePoint3d& pick, SegmentCut* cut)
{
    if (std::fabs(bulge) < kStraightBulge) {
        AcGeLineSeg3d out1, out2;
        const AcGeLineSeg3d seg(s, e);
        const int code = CAD_GeoChannelSeg(seg, l1, l2, &out1, &out2);
        if (code == 0 || out1.startPoint().isEqualTo(out1.endPoint(), AcGeContext::gTol))
            return 0;
        const double length = seg.length();
        if (!(length > 0))
            return 0;
        auto frac = [&](const AcGePoint3d& p) { return std::clamp(s.distanceTo(p) / length, 0.0, 1.0); };
        if (code == 1) {
            if (out1.startPoint().isEqualTo(s, AcGeContext::gTol)) {
                cut->keepHead = true;
                cut->head = frac(out1.endPoint());
            } else {
                cut->keepTail = true;
                cut->tail = frac(out1.startPoint());
            }
        } else if (code == 2) {
            cut->keepHead = cut->keepTail = true;
            cut->head = frac(out1.endPoint());
            cut->tail = frac(out2.startPoint());
        }
        cut->a = KtGePoint3d(Lerp(s, e, cut->head));
        cut->b = KtGePoint3d(Lerp(s, e, cut->tail));
        return code;
    }
    KtGeCircArc2d arc;
    if (CAD_GeoBulgeToArc(s, e, bulge, &arc) != KT_STATUS_OK)
        return 0;
    const Conic k = ConicOfArc(arc);
    if (!FiniteConic(k))
        return 0;
    const AcGePoint3d test = k.At(k.s + 0.017453292519943295 * (k.e - k.s));
    const Cut c = ChannelConic(k, l1, l2, pick, test);
    if (c.code == 0)
        return 0;
    const double sweep = k.e - k.s;
    // The arc runs counter-clockwise: from s for a positive bulge, from e
    // for a negative one.
    double f0 = (c.from - k.s) / sweep, f1 = (c.to - k.s) / sweep;
    if (bulge < 0) {
        const double g0 = 1 - f1, g1 = 1 - f0;
        f0 = g0;
        f1 = g1;
    }
    f0 = std::clamp(f0, 0.0, 1.0);
    f1 = std::clamp(f1, 0.0, 1.0);
    cut->keepHead = c.code != 3 && f0 > kParamTol;
    cut->keepTail = c.code != 3 && f1 < 1 - kParamTol;
    cut->head = f0;
    cut->tail = f1;
    auto at = [&](double f) {
        const double t = bulge > 0 ? k.s + f * sweep : k.e - f * sweep;
        AcGePoint3d p = k.At(t);
        p.z = s.z;
        return KtGePoint3d(p);
    };
    const double sign = bulge > 0 ? 1.0 : -1.0;
    cut->a = at(f0);
    cut->b = at(f1);
    cut->headBulge = sign * std::tan(f0 * sweep / 4);
    cut->tailBulge = sign * std::tan((1 - f1) * sweep / 4);
    return c.code;
}

KtGePoly RecordOf(ChannelRun& run, std::vector<KtGePoint3d>& points, std::vector<KtGeVertex>& records,
    std::uint32_t flags)
{
    points.clear();
    records.clear();
    for (const ChannelVertex& v : run) {
        points.push_back(v.point);
        records.push_back(v.record);
    }
    // The last vertex of an open polyline starts no segment.
    if (!records.empty())
        records.back().bulge = 0;
    KtGePoly poly;
    poly.m_flags = flags;
    poly.m_count = static_cast<std::uint32_t>(points.size());
    poly.m_points = points.data();
    poly.m_vertices = (flags & KtGePoly::kHasVertexData) ? records.data() : nullptr;
    return poly;
}

// Writes the entity's new vertices and adds the other side (when it has two
// vertices or more) as a new polyline with the entity's property: the new
// one first, so that a refusal leaves the entity untouched.
int WriteRuns(KtDwg* dwg, KtDbEntity* entity, ChannelRun& keep, ChannelRun& other, std::uint32_t flags,
    KtTrimPass& pass)
{
    if (keep.size() < 2 || CAD_TrimWouldExceed(static_cast<std::int64_t>(keep.size()))
        || CAD_TrimWouldExceed(static_cast<std::int64_t>(other.size())))
        return pass.Fail();
    KtDwgAddDrawing add(*dwg);
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> records;
    KtDbEntity* made = nullptr;
    if (other.size() >= 2) {
        const KtProperty property = CAD_TrimSourceProperty(entity);
        KtGePoly poly = RecordOf(other, points, records, flags);
        const KtStatus status = CAD_EntAddPoly(&add, &poly, nullptr, &property, &made);
        if (!Added(status, made))
            return pass.Fail();
    }
    KtGePoly poly = RecordOf(keep, points, records, flags);
    if (CAD_EntSetPoly(&add, entity, &poly) != KT_STATUS_OK)
        return pass.Fail();
    CAD_TrimRender(dwg, entity);
    if (made)
        CAD_TrimRender(dwg, made);
    return pass.Commit();
}

// The whole segment lies inside the channel: it goes. A polyline of two
// vertices or fewer is deleted; a closed one is opened at the segment; an
// open one loses its first or last vertex, or is split in two.
int CAD_TrimPolyDropSegment(KtDwg* dwg, KtDbEntity* entity, const std::vector<ChannelVertex>& vs, bool closed,
    int index, std::uint32_t flags, KtTrimPass& pass)
{
    const int n = static_cast<int>(vs.size());
    if (n <= 2) {
        entity->Delete(0);
        return pass.Commit();
    }
    ChannelRun keep, other;
    if (closed) {
        for (int m = 1; m <= n; ++m)
            keep.push_back(vs[static_cast<std::size_t>((index + m) % n)]);
    } else {
        ChannelRun head(vs.begin(), vs.begin() + index + 1);
        ChannelRun tail(vs.begin() + index + 1, vs.end());
        if (head.size() >= 2) {
            keep = std::move(head);
            other = std::move(tail);
        } else {
            keep = std::move(tail);
        }
    }
    return WriteRuns(dwg, entity, keep, other, flags, pass);
}

} // namespace

bool CAD_TrimChannelPolyRoom(long long count) { return !CAD_TrimWouldExceed(count + kChannelPolyRoom); }

int CAD_TrimChannelPoly(KtDwg* dwg, KtDbEntity* entity, const AcGeLineSeg3d* line1, const AcGeLineSeg3d* line2,
    const KtGePoint3d* pick)
{
    auto* poly = dynamic_cast<KtDbPoly*>(entity);
    if (!dwg || !poly || !GoodLines(line1, line2) || !pick || !Finite(*pick))
        return 0;
    int index = kPolySegNone;
    AcGeLineSeg3d seg;
    double bulge = 0;
    if (!CAD_EntPickPolySegLine(dwg, pick, entity, &index, &seg, &bulge, kPolySegNone) || index < 0)
        return 0;
    KtGePoly record;
    if (CAD_EntGetPoly(nullptr, entity, &record) != KT_STATUS_OK || !record.m_points || record.m_count < 2)
        return 0;
    const int n = static_cast<int>(record.m_count);
    const bool closed = record.isClosed();
    if (index >= (closed ? n : n - 1))
        return 0;
    if (closed && poly->NumberHoles() > 0)
        return 0;
    if (!CAD_TrimChannelPolyRoom(n))
        return 0;
    const KtGePoint3d s(seg.startPoint());
    const KtGePoint3d e(seg.endPoint());
    if (!CAD_TrimIsFinite(s) || !CAD_TrimIsFinite(e) || !std::isfinite(bulge))
        return 0;
    SegmentCut cut;
    const int code = CutSegment(s, e, bulge, *line1, *line2, *pick, &cut);
    if (code == 0 || (code != 3 && !cut.keepHead && !cut.keepTail))
        return 0;

    std::vector<ChannelVertex> vs;
    const bool records = record.hasVertexData();
    for (int i = 0; i < n; ++i)
        vs.push_back({KtGePoint3d(record.m_points[i]), records ? record.m_vertices[i] : KtGeVertex()});
    std::uint32_t flags = record.m_flags & ~(KtGePoly::kClosed | kRegularFlags);
    if (!records)
        flags &= ~KtGePoly::kHasVertexData;

    KtTrimPass pass(dwg);
    if (!pass.CanRollBack())
        return 0;
    CAD_TrimErase(dwg, entity);
    if (code == 3)
        return CAD_TrimPolyDropSegment(dwg, entity, vs, closed, index, flags, pass);

    // The vertices at the two sides of the gap, their widths by the
    // fraction of the segment's length they stand at.
    const auto i = static_cast<std::size_t>(index);
    const KtGeVertex segRecord = vs[i].record;
    const double w0 = segRecord.startWidth, w1 = segRecord.endWidth;
    const double wa = w0 + cut.head * (w1 - w0);
    const double wb = w0 + cut.tail * (w1 - w0);
    KtGeVertex headRecord = segRecord;
    headRecord.endWidth = wa;
    headRecord.bulge = std::fabs(bulge) < kStraightBulge ? 0.0 : cut.headBulge;
    KtGeVertex aRecord = segRecord;
    aRecord.flags &= ~KtGeVertex::kLoopHeader;
    aRecord.startWidth = aRecord.endWidth = wa;
    aRecord.bulge = 0;
    KtGeVertex bRecord = segRecord;
    bRecord.flags &= ~KtGeVertex::kLoopHeader;
    bRecord.startWidth = wb;
    bRecord.bulge = std::fabs(bulge) < kStraightBulge ? 0.0 : cut.tailBulge;

    ChannelRun keep, other;
    if (closed) {
        // One open polyline from the far side of the cut round to its near side.
        if (cut.keepTail)
            keep.push_back({cut.b, bRecord});
        for (int m = 1; m < n; ++m)
            keep.push_back(vs[static_cast<std::size_t>((index + m) % n)]);
        ChannelVertex start = vs[i];
        if (cut.keepHead) {
            start.record = headRecord;
            keep.push_back(start);
            keep.push_back({cut.a, aRecord});
        } else {
            start.record.bulge = 0;
            keep.push_back(start);
        }
    } else {
        ChannelRun head(vs.begin(), vs.begin() + index + 1);
        ChannelRun tail;
        if (cut.keepHead) {
            head.back().record = headRecord;
            head.push_back({cut.a, aRecord});
        }
        if (cut.keepTail)
            tail.push_back({cut.b, bRecord});
        tail.insert(tail.end(), vs.begin() + index + 1, vs.end());
        if (cut.keepHead) {
            keep = std::move(head);
            other = std::move(tail);
        } else {
            keep = std::move(tail);
            other = std::move(head);
        }
    }
    return WriteRuns(dwg, entity, keep, other, flags, pass);
}

int CAD_TrimChannel(KtDwg* dwg, KtDbEntity* entity, const AcGeLineSeg3d* line1, const AcGeLineSeg3d* line2,
    const KtGePoint3d* pick)
{
    if (!dwg || !entity)
        return 0;
    switch (CAD_EntGetType(entity)) {
    case kTrimTypeLine: return CAD_TrimChannelLine(dwg, entity, line1, line2);
    case kTrimTypeArc: return CAD_TrimChannelArc(dwg, entity, line1, line2, pick);
    case kTrimTypeCircle: return CAD_TrimChannelCircle(dwg, entity, line1, line2, pick);
    case kTrimTypePolyline:
    case kTrimTypePolyRegular:
    case kTrimTypePolyIrregular: return CAD_TrimChannelPoly(dwg, entity, line1, line2, pick);
    case kTrimTypeEllipse: return CAD_TrimChannelEllipse(dwg, entity, line1, line2, pick);
    default: return 0;
    }
}
