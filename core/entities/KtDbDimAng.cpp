// The angular dimension: its points, its layout into parts, its grips and
// edits, its inquiry and its record.
#include "core/entities/KtDbDimAng.h"

#include <algorithm>
#include <cmath>

#include "core/entities/CAD_Region.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtCurveAids.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtDimAngleFrame.h"
#include "core/entities/KtDimBuild.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtGrip.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/render/KtView.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/util/CAD_Msg.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/records/KtGeInsert.h"
#include "resources/lexifile/LexifileStringIds.h"

using kt_curves::IsUsableMatrix;
using kt_curves::kFmtLength;
using kt_curves::kFmtSpan;

// Constructed before the registration object below, since both sit in this source and static
// objects there are initialised in order of definition. The registration takes this descriptor, so
// keep that order.
const KtDbClass KtDbDimAng::classKtDbDimAng{"KtDbDimAng", KtDbDimAng::kType, &KtDbDimAng::CreateObject};

namespace {

const KtDbClassRegistration registration(KtDbDimAng::classKtDbDimAng);

constexpr double kPi = KtGeAngle::kPi;
constexpr double kHalfPi = kPi / 2.0;
constexpr double kTwoPi = KtGeAngle::kTwoPi;
// Tolerance in drawing units for plan distances, text width and heights above the plan; it is not
// an angle.
constexpr double kZero = 1e-6;
// An arc this small has no room for anything: the dimension lays out
// nothing, as for parallel lines.
constexpr double kMinRadius = 1e-9;

constexpr int kCmdDimEdit = 157;
constexpr int kCmdDimFormatMenu = 266;
constexpr int kCtlDimFormat = 2348; // the edit bar's format button
constexpr int kCtlDmaLabelText = 2349;
constexpr std::uint32_t kCmdButtonStyle = 128;
constexpr int kCmdSelectAny = 418;
constexpr std::uint32_t kSelectionCommonRows = 91;
constexpr unsigned kGripFlags = 16;


// Falls back to the English text both when the load fails and when it succeeds with an empty
// string, so a row is not left blank for want of a resource.
std::string IdsText(unsigned id, const char* english)
{
    char text[256] = "";
    if (CAD_MsgLoadString(nullptr, id, text, sizeof text) != KT_STATUS_OK || !text[0])
        return english;
    return text;
}

double Direction(const AcGePoint3d& from, const AcGePoint3d& to)
{
    return KtGeAngle::Angle(to.y - from.y, to.x - from.x);
}

// AlongArc compares the result against bounds from 0 to a full turn, so it relies on this
// normalisation.
double Turned(double a) { return double(KtGeAngle::Normal(a)); }

// The difference comes back through the third argument. Build uses it as a signed sweep that
// starts at b and ends at a.
double Folded(double a, double b)
{
    double d = 0.0;
    KtGeAngle::Compare(a, b, d);
    return d;
}

KtGePoint3d Polar(const KtGePoint3d& centre, double r, double a)
{
    // The height is set to 0, so whatever is placed through this helper lies in the plan even when
    // the dimension's points have heights.
    return KtGePoint3d(centre.x + r * std::cos(a), centre.y + r * std::sin(a), 0.0);
}

double PlanDistance(const AcGePoint3d& a, const AcGePoint3d& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// p lies on the segment a-b within kZero (plan).
bool OnSegment(const AcGePoint3d& p, const AcGePoint3d& a, const AcGePoint3d& b)
{
    // Projects p on the segment and clamps to its ends. With a (0,0), b (10,0) and p (12,0), t is
    // 1.2, clamped to 1, and the distance of 2 gives false. A segment of no length keeps t at 0
    // and is tested as the point a.
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double n = dx * dx + dy * dy;
    double t = 0.0;
    if (n > 0.0)
        t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / n, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)) <= kZero;
}

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

} // namespace

// ---- Construction ---------------------------------------------------------------------------

KtDbDimAng::KtDbDimAng() = default;

KtDbDimAng::KtDbDimAng(const KtDbDimAng& other) : KtDbDimension(other)
{
    // A copy starts with the Z axis as its normal, whatever normal the source has.
    SetNormalMember(AcGeVector3d::kZAxis);
    std::copy(std::begin(other.m_points), std::end(other.m_points), std::begin(m_points));
}

KtDbDimAng& KtDbDimAng::operator=(const KtDbDimAng& other)
{
    if (this != &other) {
        // Taken before the base assignment can replace it and put back afterwards: an assigned
        // dimension keeps its own normal.
        const AcGeVector3d normal = Normal();
        KtDbDimension::operator=(other);
        SetNormalMember(normal);
        CopyData(other);
    }
    return *this;
}

KtDbDimAng::~KtDbDimAng() = default;

void KtDbDimAng::CopyData(const KtDbDimAng& other)
{
    std::copy(std::begin(other.m_points), std::end(other.m_points), std::begin(m_points));
}

// Together with SetDIMANG this gives a way to edit a detached copy of the points and format and
// then store it in one change, as StretchPoints does.
void KtDbDimAng::GetDIMANG(KtGeDMA& record) const
{
    std::copy(std::begin(m_points), std::end(m_points), std::begin(record.m_points));
    record.m_format = m_format;
}

KtStatus KtDbDimAng::SetDIMANG(const KtGeDMA& record)
{
    {
        // The block closes the change before Regen runs, so the layout is made from the finished
        // points and format. The other editing methods keep the same order.
        KtEntityChange change(*this);
        std::copy(std::begin(record.m_points), std::end(record.m_points), std::begin(m_points));
        m_format = record.m_format;
    }
    Regen();
    return KT_STATUS_OK;
}

bool KtDbDimAng::Arc(KtGeCircArc2d& arc) const
{
    // Applies the same radius limit as Build, so grips are offered only for an arc that Build
    // would accept.
    return CAD_DimAngleArc(m_points, arc) != 0 && arc.Radius() > kMinRadius;
}

// ---- Layout -----------------------------------------------------------------------------------

namespace {

// What one layout of an angular dimension works with beyond the shared state.
struct AngLayout {
    KtDimAngleFrame frame;
    double room = 0.0;       // per terminator
    double roomAngle = 0.0;  // Ar
    // The direction of the text's centre seen from the vertex, in radians; the sweep below is the
    // angle the text takes up on the arc.
    double textAngle = 0.0;  // At
    double textSweep = 0.0;  // Aw
    double termLength = 0.0;
    double width = 0.0;      // W: main width and the wider tolerance line
    double height = 0.0;     // h
    double boxHeight = 0.0;  // H
    bool aligned = false;
    bool userPlaced = false;
    bool outside = false;
};

// The text's length along the arc at direction at.
double AlongArc(const AngLayout& l, double at)
{
    // Text without width needs no gap, and the division by the width below is avoided.
    if (std::fabs(l.width) < kZero)
        return 0.0;
    // Aligned text turns with the arc, so it takes its full width in every direction.
    if (l.aligned)
        return std::fabs(l.width);
    // Upright text is a box crossed by the arc's tangent at p. The tangent leaves through the top
    // and bottom when steeper than the box's diagonal, otherwise through the sides. For one line
    // of width 4 and height 1, at 0 gives p of 90 degrees and a length of 1; at 90 degrees gives p
    // of 180 and a length of 4.
    const double t = std::atan(l.height / l.width);
    const double p = Turned(at + kHalfPi);
    double length = 0.0;
    if ((p > t && p < kPi - t) || (p > kPi + t && p < kTwoPi - t))
        length = l.boxHeight / std::sin(p);
    else
        length = l.width / std::cos(p);
    return std::isfinite(length) ? std::fabs(length) : 0.0;
}

// One extension line from the segment q1-q2 out to the arc end e.
void AddExtension(KtDimBuildFrame& frame, const KtGeDMF& format, AcGePoint3d q1, AcGePoint3d q2,
    const KtGePoint3d& e, std::uint32_t role)
{
    // The arc end already lies on the measured line, so there is nothing to bridge.
    if (OnSegment(e, q1, q2))
        return;
    // Squared plan distances are enough to compare. After the swap q1 is the end nearer to the
    // arc, and the extension starts there.
    const double d1 = (e.x - q1.x) * (e.x - q1.x) + (e.y - q1.y) * (e.y - q1.y);
    const double d2 = (e.x - q2.x) * (e.x - q2.x) + (e.y - q2.y) * (e.y - q2.y);
    if (d2 < d1)
        std::swap(q1, q2);
    const double d = Direction(q1, e);
    const double c = std::cos(d), s = std::sin(d);
    // The line starts a break length away from the measured line and runs past the arc by the
    // overrun. With q1 at (5,0), e at (10,0), a break of 1 and an overrun of 2, it goes from (6,0)
    // to (12,0).
    AcGePoint3d start(q1.x + format.m_breakLength * c, q1.y + format.m_breakLength * s, q1.z);
    AcGePoint3d end(e.x + format.m_overrun * c, e.y + format.m_overrun * s, q2.z);
    KtGe::Straighten(start, end, kZero);
    if (!Finite(KtGePoint3d(start)) || !Finite(KtGePoint3d(end)))
        return;
    // The role is set before the part is added, here and throughout Build, because it stays in the
    // frame until the next SetRole.
    frame.SetRole(role);
    CAD_DimAddLine(frame.drawing(), AcGeLineSeg3d(start, end), frame.property());
}

void AddArc(KtDimBuildFrame& frame, const KtDimAngleFrame& g, double from, double sweep, std::uint32_t role)
{
    // A piece trimmed to zero by Build drops out here instead of becoming an empty arc.
    if (!(KtGeAngle(sweep) != KtGeAngle(0.0)))
        return;
    KtGeCircArc2d arc;
    arc.Set(AcGePoint2d(g.vertex.x, g.vertex.y), g.radius);
    // The arc is given as start and end angles, so a negative sweep swaps them: from 90 degrees
    // with a sweep of -30 becomes 60 to 90.
    if (sweep < 0.0)
        arc.SetAngles(KtGeAngle(from + sweep), KtGeAngle(from));
    else
        arc.SetAngles(KtGeAngle(from), KtGeAngle(from + sweep));
    frame.SetRole(role);
    CAD_DimAddArc(frame.drawing(), arc, frame.property());
}

} // namespace

// Solves the angle, measures the text, decides whether it fits, and then adds lines, text, arc and
// terminators in that order. Later steps depend on the text angle and sweep settled in step 3.
// False means that nothing was laid out; true can also mean a layout without arc and terminators.
bool KtDbDimAng::Build(KtDbDrawing* drawing)
{
    KtDimBuildFrame frame(*this, drawing);
    if (!frame.ok())
        return false;
    KtDimBuild& state = frame.state();
    const KtGeDMF& format = m_format;
    const std::uint32_t flags = format.m_flags;

    // 1. The geometry.
    AngLayout l;
    // Written as a negated comparison so that a radius that is not a number is refused too. The
    // divisions by r below depend on this check.
    if (!KtDimAngleSolve(m_points, l.frame) || !(l.frame.radius > kMinRadius))
        return false;
    const KtDimAngleFrame& g = l.frame;
    const double a1 = g.start, a2 = g.end, sweep = g.sweep, r = g.radius;
    state.end1 = g.arcStart;
    state.end2 = g.arcEnd;
    // The measured value is in radians; the text formatting receives the same number.
    state.value = sweep;
    l.termLength = CAD_DimTermWidth(static_cast<int>(flags & KtGeDMF::kTerminatorMask)) * format.m_terminatorSize;
    l.room = std::max(format.m_leaderLength, l.termLength);
    // Lengths along the arc become angles by division by the radius: a room of 5 at radius 50 is
    // 0.1 radians.
    l.roomAngle = l.room / r;
    // Every bit of the mask has to be set, not just one of them.
    l.userPlaced = (flags & kTextUserPlaced) == kTextUserPlaced;
    l.aligned = (flags & kTextAligned) != 0;
    l.textAngle = l.userPlaced ? Direction(g.vertex, m_points[5]) : Turned(a1 + sweep / 2.0);
    state.terminatorRoom = l.room;

    // 2. The text.
    CAD_DimFormatText(drawing, format, sweep, kDmt, state.lines, state.lineCount);
    // Three lines mean a main text with a plus and a minus tolerance set one above the other
    // beside it.
    const bool stacked = state.lineCount == 3;
    double mainHeight = 0.0, mainWidth = 0.0, plusWidth = 0.0, minusWidth = 0.0;
    CAD_DimMeasureText(drawing, format, format.m_toleranceHeight, state.lines, state.lineCount, mainHeight, mainWidth,
        plusWidth, minusWidth);
    // The two tolerance lines share one column, so the wider one sets its width.
    const double tolWidth = std::max(plusWidth, minusWidth);
    state.textWidth = mainWidth;
    state.textHeight = mainHeight;
    state.plusWidth = plusWidth;
    state.minusWidth = minusWidth;
    l.width = tolWidth + mainWidth;
    l.height = mainHeight;
    l.boxHeight = stacked ? 2.0 * mainHeight : mainHeight;

    // 3. The fit.
    l.textSweep = AlongArc(l, l.textAngle) / r;
    // The text and one terminator room on either side must fit in the angle. With a sweep of 0.5,
    // rooms of 0.1 and a text of 0.35, the 0.55 needed is too much and the text goes outside. Text
    // placed by the user stays where it is.
    if (!l.userPlaced && l.textSweep + 2.0 * l.roomAngle > sweep) {
        l.outside = true;
        // The length of upright text depends on its direction, so it is measured again near the
        // new place. Aligned text has the same length everywhere.
        if (!l.aligned)
            l.textSweep = AlongArc(l, a1 - l.roomAngle) / r;
        // Puts the near edge of the text one room before the arc's start. With a1 of 1.0, a room
        // of 0.1 and a text sweep of 0.35, the centre lands at 0.725.
        l.textAngle = a1 - (l.roomAngle + l.textSweep / 2.0);
    }
    state.outside = l.outside;
    state.textAngle = KtGeAngle(l.textAngle);
    state.textGap = l.textSweep * r;

    // 4. The extension lines: line 1 is the one at the arc's start.
    if (!(flags & kNoExtension1))
        AddExtension(frame, format, g.line1.startPoint(), g.line1.endPoint(), g.arcStart, kRoleExtension1);
    if (!(flags & kNoExtension2))
        AddExtension(frame, format, g.line2.startPoint(), g.line2.endPoint(), g.arcEnd, kRoleExtension2);

    // 5. The text.
    const double at = l.textAngle;
    const bool aboveOrBelow = (flags & (kTextAbove | kTextBelow)) != 0;
    double rotation = 0.0;
    if (l.aligned) {
        rotation = at;
        // Text in the lower half is turned by half a turn so that it does not stand on its head.
        // At 270 degrees the rotation becomes 90 and, after the quarter turn below, 0, the same as
        // at 90 degrees. Text at exactly 180 degrees is turned as well and reads like that at 0.
        if (std::sin(at) < 0.0 || std::cos(at) == -1.0)
            rotation = Turned(rotation + kPi);
        rotation = Turned(rotation - kHalfPi);
    }
    // Upright text takes its distance from point 5 even when the user has not placed it. The arc
    // grip moves that point to the new radius as long as kTextOffArc is clear.
    double f = PlanDistance(g.vertex, m_points[5]);
    if (l.aligned && !l.userPlaced) {
        // Half the text box plus a gap of a quarter of the text height: 0.5 + 0.25 for one line, 1
        // + 0.25 for a stacked box two heights tall. At radius 50 and height 4, text above the arc
        // is centred at 53, or at 55 when stacked.
        const double k = stacked ? 1.25 : 0.75;
        f = r;
        if (flags & kTextAbove)
            f += k * l.height;
        else if (flags & kTextBelow)
            f -= k * l.height;
    }
    KtGePoint3d position = Polar(g.vertex, f, at);
    state.textPosition = position;
    // An empty main line suppresses the tolerance lines as well.
    if (state.lines[0][0]) {
        KtGePoint3d mainAt = position;
        KtGePoint3d plusAt, minusAt;
        if (stacked) {
            if (l.aligned) {
                mainAt = Polar(g.vertex, f, at + tolWidth / (2.0 * r));
                plusAt = Polar(g.vertex, f + l.height / 2.0, at - mainWidth / (2.0 * r));
                minusAt = Polar(g.vertex, f - l.height / 2.0, at - mainWidth / (2.0 * r));
            } else {
                // Main text and tolerance column are placed so that the pair is centred on the
                // position. With a main width of 6, a tolerance width of 2 and the position at x
                // 0, the main text is centred at -1 and covers -4 to 2, and the tolerances are
                // centred at 3 and cover 2 to 4.
                mainAt = KtGePoint3d(position.x - tolWidth / 2.0, position.y, 0.0);
                plusAt = KtGePoint3d(position.x + mainWidth / 2.0, position.y + l.height / 2.0, 0.0);
                minusAt = KtGePoint3d(position.x + mainWidth / 2.0, position.y - l.height / 2.0, 0.0);
            }
        }
        frame.SetRole(kRoleText);
        CAD_DimAddText(drawing, format, state.lines[0], mainAt, KtGeAngle(rotation), 1.0, frame.property());
        if (stacked) {
            // The tolerance lines are added under role 0, so the main line alone carries the text
            // role.
            frame.SetRole(0);
            // This height factor must be the one given to the measuring in step 2, or the widths
            // used for the placement no longer match the drawn text.
            CAD_DimAddText(drawing, format, state.lines[1], plusAt, KtGeAngle(rotation), format.m_toleranceHeight,
                frame.property());
            CAD_DimAddText(drawing, format, state.lines[2], minusAt, KtGeAngle(rotation), format.m_toleranceHeight,
                frame.property());
        }
    }

    // 6. The arc, whole or broken around the text.
    double s1 = 0.0, s2 = 0.0;
    // From here s1 is the signed sweep drawn from a1 and s2 the one drawn from a2; s2 counts only
    // when second is set.
    bool second = false;
    bool boxCoversArc = true;
    if (l.userPlaced) {
        // Tests whether the text's box, centred on point 5, reaches the arc point in the same
        // direction. If not, the text stands clear and the arc needs no gap.
        const KtGePoint3d onArc = Polar(g.vertex, r, at);
        const double halfHeight = l.height * (stacked ? 1.0 : 0.5);
        const KtGePoint3d& t = m_points[5];
        boxCoversArc = std::fabs(onArc.x - t.x) <= l.width / 2.0 && std::fabs(onArc.y - t.y) <= halfHeight;
    }
    if (l.outside) {
        // With the text outside, the arc between the ends is left out and short pieces lead away
        // from both: backwards from a1 and onwards from a2.
        s1 = -l.roomAngle;
        s2 = l.roomAngle;
        second = true;
        if (l.aligned && aboveOrBelow)
            s2 += l.textSweep;
    } else if (l.aligned && aboveOrBelow && !l.userPlaced) {
        // The text stands beside the arc, so the arc is drawn whole as one piece.
        s1 = sweep;
    } else if (l.userPlaced && !boxCoversArc) {
        s1 = sweep;
    } else {
        // Both are measured to the text's centre. The text lies within the angle when s1 is
        // positive and s2 negative.
        s1 = Folded(at, a1);
        s2 = Folded(at, a2);
        second = true;
        if (s1 > 0.0 && s2 < 0.0) {
            // Each piece stops half a text short of the centre. With a1 at 0, a2 at 1, the text at
            // 0.5 and a text sweep of 0.2, the pieces run from 0 to 0.4 and from 0.6 to 1.
            s1 -= l.textSweep / 2.0;
            s2 += l.textSweep / 2.0;
            // Text wider than the whole angle: no arc and no terminator.
            if (s1 < 0.0 && s2 > 0.0)
                return true;
            // The text covers one end of the arc, so the piece on that side is dropped. With the
            // text of the last example at 0.05, s1 becomes -0.05 and then 0, and one piece from
            // 0.15 to 1 remains.
            if (s1 < 0.0)
                s1 = 0.0;
            else if (s2 > 0.0)
                second = false;
        } else {
            // The text's centre is not between the ends. For a1 at 0, a2 at 1, a text sweep of 0.2
            // and the text at 1.5, s1 is 1.6 and s2 0.4; s1 is then cut to the sweep, so the whole
            // arc is drawn and a second piece leads from 1 to 1.4, the near edge of the text. Text
            // at -0.5 gives the mirror image, with s2 set to minus the sweep.
            s1 += l.textSweep / 2.0;
            s2 -= l.textSweep / 2.0;
            if (std::fabs(s2) > std::fabs(s1)) {
                if (s1 > 0.0)
                    s1 = 0.0;
                else
                    s2 = -sweep;
            } else if (s2 < 0.0) {
                second = false;
            } else {
                s1 = sweep;
            }
        }
    }
    AddArc(frame, g, a1, s1, kRoleLine1);
    if (second)
        AddArc(frame, g, a2, s2, kRoleLine2);

    // 7. The terminators, turned outwards when the text stands outside.
    KtGeMarker marker;
    marker.m_type = static_cast<std::int32_t>(flags & KtGeDMF::kTerminatorMask);
    marker.SetScaleFactors(format.m_terminatorSize, format.m_terminatorSize, 1.0);
    // A quarter turn gives the tangent; the added part tilts the marker onto the chord it spans,
    // which leaves the tangent by its length over twice the radius. A terminator of length 4 at
    // radius 20 tilts by 0.1 radians. The end marker uses the turn with the opposite sign, as its
    // mirror image.
    double turn = kHalfPi + l.termLength / (2.0 * r);
    if (l.outside)
        turn = -turn;
    marker.SetPosition(g.arcStart);
    marker.SetRotation(KtGeAngle::Normal(a1 + turn));
    frame.SetRole(kRoleTerminator1);
    CAD_DimAddMarker(drawing, marker, frame.property());
    marker.SetPosition(g.arcEnd);
    marker.SetRotation(KtGeAngle::Normal(a2 - turn));
    frame.SetRole(kRoleTerminator2);
    CAD_DimAddMarker(drawing, marker, frame.property());
    return true;
}

// ---- Selection, menus, bars ----------------------------------------------------------------------

int KtDbDimAng::IsSelectable(std::int32_t commandId, int flag)
{
    // The base is asked for every command, but its answer is overruled for kCmdSelectAny.
    const int answer = KtDbDimension::IsSelectable(commandId, flag);
    return commandId == kCmdSelectAny ? 1 : answer;
}

void KtDbDimAng::AppendContextMenu_Edit(int, KtCmd* cmd)
{
    CAD_MnuAppend(cmd, kCmdDimFormatMenu, 0);
    CAD_MnuAppend(cmd, kCmdDimEdit, 0);
}

void KtDbDimAng::AddControls(KtControlBarFace* bar, int how)
{
    if (!bar)
        return;
    bar->AddControl(kCtlDimFormat, 0, false);
    bar->AddControl(kCtlDmaLabelText, 0, false);
    bar->AddCommand(kCmdDimEdit, kCmdButtonStyle, false);
    // Calls KtDbEntity directly and so passes over whatever KtDbDimension may add to the bar.
    KtDbEntity::AddControls(bar, how);
}

KtGeMatrix3d KtDbDimAng::ECSMatrix() const
{
    AcGeVector3d x = m_points[1] - m_points[0];
    if (x.isZeroLength() || !std::isfinite(x.length()))
        x = AcGeVector3d::kXAxis;
    x = x.normal();
    return ECSFrame(m_points[0], x, x.crossProduct(m_normal), m_normal);
}

bool KtDbDimAng::Is3D() const
{
    return std::any_of(std::begin(m_points), std::end(m_points), [](const KtGePoint3d& p) {
        return std::fabs(p.z) > kZero;
    });
}

// ---- Grips ------------------------------------------------------------------------------------------

int KtDbDimAng::GetGripPoints(KtGripArray& grips, std::uint32_t) const
{
    KtGeCircArc2d arc;
    // A dimension without a usable arc still answers 1; it just adds no grips.
    if (!Arc(arc))
        return 1;
    const KtGePoint3d vertex(arc.Center().x, arc.Center().y, 0.0);
    const KtGePoint3d middle = Polar(vertex, arc.Radius(), double(arc.StartAng()) + double(arc.IncludedAng()) / 2.0);
    auto add = [&](const KtGePoint3d& p, int type, int id, const AcGeVector3d& direction, const KtGePoint3d& ref) {
        KtGrip grip;
        grip.SetFlags(kGripFlags);
        grip.set(p, type, this, id, direction, ref);
        grips.SetAtGrow(grips.GetSize(), grip);
    };
    const KtGePoint3d origin;
    add(vertex, 1, kGripVertex, AcGeVector3d::kXAxis, origin);
    const bool placed = (m_format.m_flags & kTextUserPlaced) != 0;
    // Until the text is placed, its grip coincides with the arc grip at the middle of the arc.
    add(placed ? m_points[5] : middle, 1, kGripText, AcGeVector3d::kXAxis, origin);
    // The arc grip gets the direction from the vertex outwards, the way in which the radius
    // changes.
    add(middle, 2, kGripArc, middle - vertex, origin);
    return 1;
}

int KtDbDimAng::gripMove(KtView*, KtGrip& grip, KtEvent& event)
{
    const KtGePoint3d p = event.WorldPoint();
    // Checked before a change is opened, so a bad point leaves the dimension untouched.
    if (!Finite(p))
        return 0;
    switch (grip.id()) {
    case kGripText: {
        KtEntityChange change(*this);
        // Starts from the assumption that the text was dropped away from the arc; the tests below
        // take flags back when it landed near it.
        m_format.m_flags |= kTextUserPlaced | kTextOffArc;
        KtGeCircArc2d arc;
        if (Arc(arc)) {
            const KtGePoint3d vertex(arc.Center().x, arc.Center().y, 0.0);
            const KtGePoint3d middle =
                Polar(vertex, arc.Radius(), double(arc.StartAng()) + double(arc.IncludedAng()) / 2.0);
            const double height = m_format.m_font.Height();
            if (PlanDistance(p, middle) < height) {
                // Dropped within one text height of the arc's middle, the text gives up these
                // bits. Build treats text as placed only with every bit of kTextUserPlaced set, so
                // a bit shared with that mask decides the next layout.
                m_format.m_flags &= ~(kTextOffArc | kTextAtEnd2 | kTextAtEnd1);
            } else if (std::fabs(PlanDistance(vertex, p) - arc.Radius()) < height &&
                       arc.IsAngleIncluded(KtGeAngle(Direction(vertex, p)), KtGe::m_tol)) {
                // The text landed on the arc, within one text height of its radius and inside its
                // angle. At radius 50 and height 3, a point 48 from the vertex qualifies. It stays
                // placed but follows the arc when the arc grip moves.
                m_format.m_flags &= ~kTextOffArc;
            }
        }
        m_points[5] = p;
        break;
    }
    case kGripArc: {
        // The new arc is tried on a copy of the points, so a refusal returns with nothing changed
        // and no change opened.
        KtGePoint3d moved[6];
        std::copy(std::begin(m_points), std::end(m_points), std::begin(moved));
        moved[4] = p;
        KtGeCircArc2d arc;
        if (!CAD_DimAngleArc(moved, arc) || !(arc.Radius() > kMinRadius))
            return 0;
        KtEntityChange change(*this);
        const KtGePoint3d vertex(arc.Center().x, arc.Center().y, 0.0);
        // Stores the middle of the new arc rather than the picked point: the pick decides the arc,
        // and the stored point stays centred on it.
        m_points[4] = Polar(vertex, arc.Radius(), double(arc.StartAng()) + double(arc.IncludedAng()) / 2.0);
        if (!(m_format.m_flags & kTextOffArc)) {
            // Carries text that belongs to the arc to the new radius, keeping its direction from
            // the vertex and its height.
            const KtGePoint3d t = Polar(vertex, arc.Radius(), Direction(vertex, m_points[5]));
            m_points[5] = KtGePoint3d(t.x, t.y, m_points[5].z);
        }
        break;
    }
    case kGripVertex: {
        AcGePoint3d v;
        // The vertex is not stored but found as the crossing of the two lines. Lines without a
        // crossing cannot be dragged by it.
        if (!KtGe::Intersect(m_points[0], m_points[1], m_points[2], m_points[3], &v))
            return 0;
        const AcGeVector3d by(p.x - v.x, p.y - v.y, 0.0);
        KtEntityChange change(*this);
        // Moves all six points by the same plan displacement, so angle, radius and text place are
        // kept. Dragging the vertex from (2,3) to (5,3) adds 3 to each x and leaves the heights
        // alone.
        for (KtGePoint3d& q : m_points)
            q += by;
        break;
    }
    default:
        break;
    }
    // Each change was closed at the end of its case's braces, so the layout follows it. An unknown
    // grip id also comes here and answers 1 without an edit.
    Regen();
    return 1;
}

// ---- Transform and stretch -------------------------------------------------------------------

int KtDbDimAng::TransformBy(const KtGeMatrix3d& m)
{
    if (!IsUsableMatrix(m))
        return 0;
    {
        KtEntityChange change(*this);
        for (KtGePoint3d& p : m_points)
            p.transformBy(m);
        KtDbEntity::TransformBy(m);
    }
    Regen();
    return 1;
}

int KtDbDimAng::StretchPoints(const bool moved[6], const AcGeVector3d& by, const KtStretch& stretch, KtSet& set)
{
    // The points are moved in a detached record; the dimension itself changes only when
    // KtStretchApply runs the function below, which refers to this local record.
    KtGeDMA record;
    GetDIMANG(record);
    bool any = false;
    for (int i = 0; i < 6; ++i)
        if (moved[i]) {
            record.m_points[i] += by;
            any = true;
        }
    if (!any)
        return 0;
    return KtStretchApply(*this, stretch, set, [&](KtDbDimAng& e) { e.SetDIMANG(record); });
}

int KtDbDimAng::Stretch2D(const KtStretch& stretch, KtSet& set)
{
    bool moved[6] = {};
    // The region test uses the points as stored, in world coordinates; Stretch3D has to map them
    // through the view first.
    for (int i = 0; i < 6; ++i)
        moved[i] = CAD_PointInRegion2D(m_points[i], stretch.box2d, stretch.polygon, stretch.regionKind, 0x11);
    return StretchPoints(moved, stretch.displacement, stretch, set);
}

int KtDbDimAng::Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set)
{
    if (!view)
        return 0;
    bool moved[6] = {};
    for (int i = 0; i < 6; ++i) {
        KtGePoint3d nc;
        view->MapXYZ_WCtoNC(m_points[i], nc);
        // Only the test uses the mapped point. The displacement is applied to the stored world
        // point.
        moved[i] = CAD_PointInRegion3D(nc, stretch.regionKind, stretch.box3d, stretch.polygon, 0x11);
    }
    return StretchPoints(moved, stretch.displacement, stretch, set);
}

// ---- Inquiry ----------------------------------------------------------------------------------------

void KtDbDimAng::Inquire(KtDlg_InquireProperties* d)
{
    if (!d)
        return;
    KtDimAngleFrame frame;
    // Lines that give no arc are listed with an angle of 0.
    const double angle = KtDimAngleSolve(m_points, frame) ? frame.sweep : 0.0;
    int row = 0;
    // Each call returns the row for the next one, so the order of the calls is the order shown.
    row = d->AddLabelRow(kIdsType8948, IdsText(kIdsAngular, "Angular"), row);
    row = d->AddPointRow(kIdsLine1StartPoint, m_points[0], kFmtLength, row);
    row = d->AddPointRow(kIdsLine1EndPoint, m_points[1], kFmtLength, row);
    row = d->AddPointRow(kIdsLine2StartPoint, m_points[2], kFmtLength, row);
    row = d->AddPointRow(kIdsLine2EndPoint, m_points[3], kFmtLength, row);
    row = d->AddNumberRow(kIdsAngle8856, angle, kFmtSpan, row);
    row = d->AddLabelRow(kIdsFormatString, m_format.m_label, row);
    row = d->AddNumberRow(kIdsPlusTolerance, m_format.m_tolerancePlus, kFmtSpan, row);
    row = d->AddNumberRow(kIdsMinusTolerance, m_format.m_toleranceMinus, kFmtSpan, row);
    row = d->AddLabelRow(kIdsFont, KtGetTextEntityHost().FontName(m_format.m_font.FaceRow()), row);
    d->AddPropertyRows(this, row, kSelectionCommonRows);
}

// ---- Record ----------------------------------------------------------------------------------------

void KtDbDimAng::Save_CAD3D(KtSaveContext& ctx)
{
    KtDbDimension::Save_CAD3D(ctx);
    // The entity flag decides whether heights are written. Load_CAD3D must read the base data and
    // the six points in this same order and by the same flag, or the rest of the record is
    // misread.
    const bool in3D = (ctx.GetEntityFlags() & kRec3d) != 0;
    for (const KtGePoint3d& p : m_points) {
        if (in3D)
            ctx.WritePoint3d(p);
        else
            ctx.WritePoint2d(AcGePoint2d(p.x, p.y));
    }
}

void KtDbDimAng::Load_CAD3D(KtLoad& load)
{
    KtDbDimension::Load_CAD3D(load);
    const bool in3D = (load.GetEntityFlags() & kRec3d) != 0;
    for (KtGePoint3d& p : m_points) {
        if (in3D)
            load.ReadPoint3d(p);
        else
            load.ReadPoint2d(p);
    }
    // A merged record is brought into place by the load's transform. TransformBy regenerates after
    // applying it, so the other branch serves plain loads.
    if (load.GetLoadFlags() & KtLoad::kLoadMerge)
        TransformBy(load.GetTransform());
    else
        Regen();
}
