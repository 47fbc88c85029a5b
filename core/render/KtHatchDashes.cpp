/*
 * Cuts a span of a hatch line into the dashes and dots of its pattern and sends them out in world
 * coordinates. LayHatchDashes finds the pattern repeat to start from, walks the segments from
 * there and clips them to the span, while DashOut picks the receiver of a piece. The position is
 * kept twice, as t along the frame's x axis and as p in world, and both must advance together.
 * Dashes and dots go out between one Begin and one End, solid spans without them.
 */
#include "core/render/KtHatchDashes.h"

#include <algorithm>
#include <cmath>

#include "core/render/KtLineStyle.h"
#include "core/render/KtRendererCAD2D.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGeMatrix.h"

namespace {

// Where the dashes go: the renderer's line batch, its plain lines when it
// keeps no batch, or the callback.
class DashOut {
public:
    // The cast gives null for a null renderer too, so m_batch is set only for a KtRendererCAD2D.
    DashOut(KtRenderer* renderer, KtHatchDashSink sink, void* context, void* tag, unsigned flags)
        : m_renderer(renderer), m_batch(dynamic_cast<KtRendererCAD2D*>(renderer)), m_sink(sink),
          m_context(context), m_tag(tag), m_flags(flags)
    {
    }
    void Begin()
    {
        if (m_batch)
            m_batch->PolyPolylineBegin();
    }
    void End()
    {
        if (m_batch)
            m_batch->PolyPolylineEnd();
    }
    void Dash(const KtGePoint3d& a, const KtGePoint3d& b)
    {
        if (m_batch) {
            m_batch->PolyPolylineAddSegment(a, b);
            m_batch->PolyPolylineEndRun();
        } else {
            Line(a, b);
        }
    }
    void Dot(const KtGePoint3d& p)
    {
        if (m_batch)
            m_batch->PolyPolylineSetPoint(p);
        else
            Line(p, KtGePoint3d(p.x + 2e-6, p.y + 2e-6, p.z));
    }
    void Line(const KtGePoint3d& a, const KtGePoint3d& b)
    {
        if (m_renderer) {
            m_renderer->MoveTo(a, m_flags);
            m_renderer->LineTo(b, m_flags, 0);
        } else if (m_sink) {
            m_sink(m_context, AcGeLineSeg3d(a, b), m_tag);
        }
    }

private:
    KtRenderer* m_renderer;
    KtRendererCAD2D* m_batch;
    KtHatchDashSink m_sink;
    void* m_context;
    void* m_tag;
    unsigned m_flags;
};

KtGePoint3d World(const KtGeMatrix2d& toWorld, double x, double y)
{
    const AcGePoint2d p = toWorld * AcGePoint2d(x, y);
    return KtGePoint3d(p.x, p.y, 0);
}

void Solid(DashOut& out, const KtGeMatrix2d& toWorld, double x1, double x2, double y)
{
    const KtGePoint3d p1 = World(toWorld, x1, y), p2 = World(toWorld, x2, y);
    if (std::fabs(p1.x - p2.x) < 1e-6 && std::fabs(p1.y - p2.y) < 1e-6)
        return;
    out.Line(p1, p2);
}

} // namespace

void LayHatchDashes(const KtHatchLine* line, const AcGeVector2d& direction, double phase, double x1, double x2,
    double y, const KtGeMatrix2d& toWorld, KtHatchDashSink sink, void* context, void* tag, KtRenderer* renderer,
    double scale, unsigned flags)
{
    if (!line || !std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(y))
        return;
    DashOut out(renderer, sink, context, tag, flags);
    if (line->segmentCount() == 0) {
        Solid(out, toWorld, x1, x2, y);
        return;
    }
    // The walk below only runs toward growing x.
    if (x1 > x2)
        std::swap(x1, x2);
    const double s = std::fabs(scale);
    const double L = line->loopLength() * s;
    // A repeat of no length, or one too short to tell from the next, lays
    // the span as one line.
    if (!std::isfinite(L) || L == 0 || !std::isfinite(phase) || std::fabs((x2 - x1) / L) > kMaxHatchDashRepeats) {
        Solid(out, toWorld, x1, x2, y);
        return;
    }
    // Puts t at the start of a repeat at or before x1: with L 4, phase 0 and x1 10, t is 8; with
    // phase 10 and x1 3, t is 2.
    double t = x1 >= phase ? phase + std::floor((x1 - phase) / L) * L
                           : phase - (std::floor((phase - x1) / L) + 1) * L;
    const double repeats = std::ceil((x2 - t) / L);
    // t may lie up to one repeat before x1, so the limit here needs some slack over the one above.
    // The negated test also turns away NaN.
    if (!std::isfinite(t) || !(repeats > 0) || repeats > kMaxHatchDashRepeats + 2)
        return;
    KtGePoint3d p = World(toWorld, t, y);
    const AcGeVector3d dir(direction.x, direction.y, 0);
    bool first = true;
    out.Begin();
    const int count = line->segmentCount();
    for (long r = 0; r < long(repeats); ++r) {
        for (int j = 0; j < count; ++j) {
            // A positive length is a dash, a negative one a gap, and zero a dot.
            const double length = line->segment(j);
            const double e = std::fabs(length) * s;
            if (e == 0) {
                if (t > x2) {
                    out.End();
                    return;
                }
                // A dot exactly on x1 is skipped, while one on x2 is laid.
                if (t > x1)
                    out.Dot(p);
                continue;
            }
            // This step matches t += e only while direction is a unit vector and toWorld does not
            // scale.
            const KtGePoint3d q = p + dir * e;
            // For the span 10 to 21 with t starting at 8, a dash of 3 and a gap of 1 in a repeat
            // of 4 give 10 to 11, 12 to 15, 16 to 19 and 20 to 21.
            if (!(first && t + e < x1) && length > 0) {
                if (t + e > x2) {
                    if (t <= x2)
                        out.Dash(first && t < x1 ? World(toWorld, x1, y) : p, World(toWorld, x2, y));
                    // Leaving from inside the loops must still close the batch opened by Begin.
                    out.End();
                    return;
                }
                out.Dash(first && t < x1 ? World(toWorld, x1, y) : p, q);
                first = false;
            }
            p = q;
            t += e;
        }
    }
    out.End();
}
