/*
 * Lays a signed dash list, in which negative entries are gaps, along lines and arcs and hands the
 * solid stretches to the emit methods. Init or InitStyle picks the style or marks the walker
 * plain; WalkLine and WalkArc then reduce their geometry to a length that WalkPieces cuts up. The
 * entry index and the unfinished part of an entry outlive a walk, so successive walks continue one
 * pattern. The style is held by pointer and must outlive the walks.
 */
#include "core/exchange/KtLinePattern.h"

#include <cmath>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntity.h"
#include "core/render/KtLineStyle.h"
#include "core/tables/KtTblPen.h"
#include "core/tables/KtTblStyle.h"

namespace {

// The table of line styles.
constexpr int kTblStyle = 9;
// A walk that would cut more pieces than this from one line or arc draws it
// solid: the dashes are far below anything an output could show.
constexpr double kMaxPiecesPerWalk = 1e6;

double LoopLength(const KtLineStyle& style, double scale)
{
    double loop = 0;
    for (int i = 0; i < style.segmentCount(); ++i)
        loop += std::fabs(style.segment(i));
    return loop * std::fabs(scale);
}

} // namespace

int KtLinePattern::InitStyle(const KtLineStyle* style, double scale)
{
    // A style that makes no progress (no entries, all zero, a scale of zero
    // or not a number) walks plain.
    const double loop = style ? LoopLength(*style, scale) : 0.0;
    // Written as !(loop > 0) so that a loop that is not a number also ends up plain.
    if (!style || style->segmentCount() <= 0 || !std::isfinite(scale) || !(loop > 0) || !std::isfinite(loop)) {
        m_flags |= kPlain;
        return 0;
    }
    m_style = style;
    m_scale = scale;
    return 1;
}

int KtLinePattern::Init(KtDwg* dwg, KtDbEntity* entity, double scale)
{
    if (!dwg || !entity) {
        m_flags |= kPlain;
        return 0;
    }
    KtPen pen;
    auto* pens = dynamic_cast<KtTbl_PEN*>(dwg->GetPenPtr());
    if (!pens || !pens->GetPEN(entity->Pen(), entity->Layer(), nullptr, &pen) || pen.lineStyle < kFirstUserStyle) {
        m_flags |= kPlain;
        return 0;
    }
    auto* styles = dynamic_cast<KtTbl_STYLE*>(dwg->GetTablePtr(kTblStyle));
    const KtLineStyle* style = styles ? styles->UserStyle(pen.lineStyle) : nullptr;
    return InitStyle(style, entity->Property().StyleScale() * dwg->GlobalLineScaleFactor() * scale);
}

// A carried remainder replaces the entry's length once and is then cleared; both are magnitudes,
// the sign having been read by the caller.
double KtLinePattern::Step(double length)
{
    if (m_flags & kCarry) {
        const double s = m_carry;
        m_carry = 0;
        m_flags &= ~kCarry;
        return s;
    }
    return std::fabs(length);
}

void KtLinePattern::Advance()
{
    m_index += 1;
    if (m_index >= m_style->segmentCount())
        m_index = 0;
}

template <class Piece>
void KtLinePattern::WalkPieces(double length, Piece piece)
{
    double position = 0;
    // Entries 3, -1 over length 5 give dash 3, gap 1, dash 1 and carry 2, so the next walk opens
    // with the 2 left of that dash. A piece that ends exactly at the end counts as complete: the
    // index advances and nothing is carried.
    while (length > position) {
        const double d = m_style->segment(m_index) * m_scale;
        const bool gap = d < 0;
        const double s = Step(d);
        const double remaining = length - position;
        const bool last = remaining < s;
        const double take = last ? remaining : s;
        piece(gap, take);
        if (last) {
            m_carry = s - take;
            m_flags |= kCarry;
            return;
        }
        position += s;
        Advance();
    }
}

int KtLinePattern::WalkLine(const KtGePoint3d& from, const KtGePoint3d& to)
{
    if ((m_flags & kPlain) || !m_style) {
        EmitLine(from, to);
        return 1;
    }
    const AcGeVector3d delta = to - from;
    const double length = delta.length();
    if (!std::isfinite(length) ||
        length / LoopLength(*m_style, m_scale) > kMaxPiecesPerWalk) {
        EmitLine(from, to);
        return 1;
    }
    if (!(length > 0))
        return 1;
    const AcGeVector3d direction = delta / length;
    KtGePoint3d a = from, b = from;
    // a is where the next dash starts and b where the last one ended, so a gap moves a on from b
    // and a dash moves b on from a.
    WalkPieces(length, [&](bool gap, double take) {
        if (gap) {
            a = b + direction * take;
        } else {
            b = a + direction * take;
            EmitLine(a, b);
        }
    });
    return 1;
}

int KtLinePattern::WalkArc(const KtGeCircArc2d& arc)
{
    const double radius = arc.Radius();
    const double start = double(arc.StartAng());
    const double sweep = double(arc.EndAng()) - start;
    const double length = radius * sweep;
    if ((m_flags & kPlain) || !m_style || !std::isfinite(length) || !(radius > 0) ||
        length / LoopLength(*m_style, m_scale) > kMaxPiecesPerWalk) {
        EmitArc(arc);
        return 1;
    }
    if (!(length > 0))
        return 1;
    double a = start, b = start;
    // take is a length along the arc; divided by the radius it becomes an angle in radians.
    WalkPieces(length, [&](bool gap, double take) {
        if (gap) {
            a = b + take / radius;
        } else {
            b = a + take / radius;
            EmitArc(KtGeCircArc2d(arc.Center(), radius, KtGeAngle(a), KtGeAngle(b), AcGeVector2d(1, 0), false));
        }
    });
    return 1;
}
