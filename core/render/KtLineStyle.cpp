/*
 * Keeps a dash pattern's segments, count and loop length in step, and moves line styles and hatch
 * families to and from a file. A hatch family's record is the line style's record followed by its
 * angle, so reading must consume exactly what was written.
 */
#include "core/render/KtLineStyle.h"

#include <cmath>
#include <string>

#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "platform/PfArchive.h"

namespace {

constexpr double kLengthTolerance = 1e-6;

double ReadFiniteDouble(KtLoad& load, const char* what)
{
    const double value = load.ReadDouble();
    if (!std::isfinite(value))
        throw PfArchiveError(PfArchiveCause::BadValue, std::string("line style: a ") + what + " that is not a number");
    return value;
}

} // namespace

void KtLineStyle::setSegment(int i, double length)
{
    if (i < 0 || i >= kMaxSegments)
        return;
    m_segments[i] = length;
    if (i >= m_count)
        m_count = i + 1;
    // Gaps count by their size, so 6, -3 gives a loop of 9. Slots skipped over stay 0 and become
    // dots.
    m_loop = 0;
    for (int k = 0; k < m_count; ++k)
        m_loop += std::fabs(m_segments[k]);
}

bool KtLineStyle::isValid() const
{
    return m_count >= 2 && m_segments[0] >= 0 && std::fabs(m_loop) >= kLengthTolerance;
}

void KtLineStyle::Save_CAD3D(KtSaveContext& context) const
{
    context.WriteString(m_fileName);
    context.WriteString(m_description);
    context.WritePoint2d(m_origin);
    context.WritePoint2d(m_delta);
    context.WriteDouble(m_loop);
    context.WriteInt(m_count);
    for (int i = 0; i < m_count; ++i)
        context.WriteDouble(m_segments[i]);
}

void KtLineStyle::Load_CAD3D(KtLoad& load)
{
    m_fileName = load.ReadString();
    m_description = load.ReadString();
    AcGePoint2d point;
    load.ReadPoint2d(point);
    m_origin = point;
    load.ReadPoint2d(point);
    m_delta = point;
    m_loop = ReadFiniteDouble(load, "loop length");
    const int32_t n = load.ReadInt();
    if (n < 0)
        throw PfArchiveError(PfArchiveCause::BadValue, "line style: a negative segment count");
    load.CheckCount(uint32_t(n), sizeof(double), "line style segments");
    // Until every segment is in, the style shows none, so a read that throws halfway leaves no
    // half-filled pattern in view.
    m_count = 0;
    // All n are read even past the twelfth, or the angle of a hatch family would be taken from a
    // segment.
    for (int32_t i = 0; i < n; ++i) {
        const double length = ReadFiniteDouble(load, "segment length");
        if (i < kMaxSegments)
            m_segments[i] = length;
    }
    m_count = n < kMaxSegments ? n : kMaxSegments;
    // A later setSegment can raise the count over these slots, and old lengths would then
    // reappear.
    for (int i = m_count; i < kMaxSegments; ++i)
        m_segments[i] = 0;
}

bool KtHatchLine::isValid() const
{
    if (std::fabs(delta().y) < kLengthTolerance)
        return false;
    // Unlike the base check, no segments at all is valid here: the family's lines are solid.
    return segmentCount() == 0 || std::fabs(loopLength()) >= kLengthTolerance;
}

void KtHatchLine::Save_CAD3D(KtSaveContext& context) const
{
    KtLineStyle::Save_CAD3D(context);
    context.WriteAngle(m_angle);
}

void KtHatchLine::Load_CAD3D(KtLoad& load)
{
    KtLineStyle::Load_CAD3D(load);
    load.ReadAngle(m_angle);
}
