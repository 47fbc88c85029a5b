/*
 * Keeps, edits and lays out a dimension measured on a circle: a radius, a diameter or a centre
 * mark, chosen by DMT(). The state is a centre, text position, reserved point, radius and
 * rotation; the measured point on the circle is derived from these by ChordPoint. Grips, stretches
 * and transforms change that state inside a change bracket and then call Regen. Build turns it
 * into lines, terminators and, except for a centre mark, text. The radius and diameter builds work
 * in a fixed order: direction and ends, label sizes, the inside or outside choice, then the parts.
 */
#include "core/entities/KtDbDimDia.h"

#include <algorithm>
#include <cmath>

#include "core/entities/CAD_Region.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtCurveAids.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtDimBuild.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtGrip.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/render/KtView.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Mth.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/records/KtGeDimension.h"
#include "geometry/records/KtGeInsert.h"
#include "resources/lexifile/LexifileStringIds.h"

using namespace kt_curves;

const KtDbClass KtDbDimDia::classKtDbDimDia{"KtDbDimDia", KtDbDimDia::kType, &KtDbDimDia::CreateObject};

namespace {

// Stays below the class object it refers to: statics of one source file that need run-time
// construction are constructed in the order they are defined.
const KtDbClassRegistration registration(KtDbDimDia::classKtDbDimDia);

constexpr int kCmdDimensionFormat = 266;
constexpr std::int32_t kCmdSnapEndpoint = 418;
constexpr std::int32_t kCmdSnapCenterpoint = 424;
constexpr int kCtlDimFormat = 2348;
constexpr int kCtlDmdAngleZ = 2350;
constexpr int kCtlDmdLabelText = 2351;
constexpr unsigned kEditVerticesStyle = 128;
constexpr unsigned kGripFlags = 16;
constexpr int kGripPoint = 1;
constexpr int kGripTurn = 2;
constexpr int kGripMarkTurn = 4;
// The region tests of a stretch: the point in the box or polygon.
constexpr int kStretchRegionMode = 0x11;
// The property rows of the inquiry.
constexpr std::uint32_t kInquirePropertyRows = 91;
constexpr double kHalfPi = KtGeAngle::kPi / 2;

// The direction from a to b in the XY plane, 0 .. 2 pi.
KtGeAngle Direction(const AcGePoint3d& a, const AcGePoint3d& b)
{
    // The y difference goes first, as with atan2. The z of both points is ignored, so a direction
    // is that of the XY projection.
    return KtGeAngle(KtGeAngle::Angle(b.y - a.y, b.x - a.x));
}

// The point at distance r from the centre in direction a, at the centre's z.
KtGePoint3d Polar(const KtGePoint3d& centre, double r, double a)
{
    KtGePoint3d p = centre;
    p.SetPolar(centre, r, KtGeAngle(a));
    return p;
}

bool IsFlatZ(double z) { return std::fabs(z) <= kZeroTol; }

// The largest coordinate and radius a drawing holds (those of the entity
// base's extent test).
constexpr double kMaxCoordinate = 1.584e9;
constexpr double kMaxRadius = 1073741823.5;

// A text of the string library; the English text where the library lacks it.
std::string LibraryText(unsigned id, const char* english)
{
    char text[256] = "";
    // A load that succeeds but gives an empty string counts as missing too, so a caller gets the
    // English text instead of a blank row.
    if (CAD_MsgLoadString(nullptr, id, text, sizeof text) != KT_STATUS_OK || !text[0])
        return english;
    return text;
}

} // namespace

KtDbDimDia::KtDbDimDia() = default;

KtDbDimDia::KtDbDimDia(const KtDbDimDia& other) : KtDbDimension(other) { CopyData(other); }

KtDbDimDia& KtDbDimDia::operator=(const KtDbDimDia& other)
{
    if (this != &other) {
        KtDbDimension::operator=(other);
        CopyData(other);
    }
    return *this;
}

KtDbDimDia::~KtDbDimDia() = default;

// Used by both the copy constructor and the assignment. A new field has to be added here as well
// as in GetDIMDIA, SetDIMDIA, Save_CAD3D and Load_CAD3D, or it is lost on that path.
void KtDbDimDia::CopyData(const KtDbDimDia& other)
{
    KtDbEntity::CopyData(other);
    m_center = other.m_center;
    m_textPosition = other.m_textPosition;
    m_reserved = other.m_reserved;
    m_radius = other.m_radius;
    m_rotation = other.m_rotation;
    // The format record, and a fresh parts list: the copy lays itself out
    // when it is next drawn.
    KtDbDimension::CopyData(other);
}

// ---- Record ----------------------------------------------------------------------------------------

KtGePoint3d KtDbDimDia::ChordPoint() const { return Polar(m_center, m_radius, m_rotation); }

// The unsigned gap between the measured point and the text. With radius 5, a text 8 out along the
// rotation and one 2 out both give 3.
double KtDbDimDia::LeaderLength() const { return ChordPoint().DistanceTo(m_textPosition); }

// The point order (centre, text, reserved) is shared with SetDIMDIA, and the radius is stored as
// it is, even for a diameter; doubling happens only in BuildDiameter.
void KtDbDimDia::GetDIMDIA(KtGeDMD& record) const
{
    record.m_points[0] = m_center;
    record.m_points[1] = m_textPosition;
    record.m_points[2] = m_reserved;
    record.m_value = m_radius;
    record.m_angle = m_rotation;
    record.m_format = DMF();
}

KtStatus KtDbDimDia::SetDIMDIA(const KtGeDMD& record)
{
    {
        // The inner braces end the change bracket before Regen runs, so the layout is made from
        // the complete new record. The values are taken as given; range tests belong to
        // IsValidRecord.
        KtEntityChange change(*this);
        m_center = record.m_points[0];
        m_textPosition = record.m_points[1];
        m_reserved = record.m_points[2];
        m_radius = record.m_value;
        m_rotation = record.m_angle;
        SetDMF(record.m_format);
    }
    Regen();
    return KT_STATUS_OK;
}

bool KtDbDimDia::IsValidRecord(const KtGeDMD& record)
{
    // Finiteness is tested first because a NaN compares false with any limit and would pass the
    // range tests alone. A coordinate exactly at the limit is accepted.
    for (const KtGePoint3d& p : record.m_points)
        if (!IsFinite(p) || std::fabs(p.x) > kMaxCoordinate || std::fabs(p.y) > kMaxCoordinate ||
            std::fabs(p.z) > kMaxCoordinate)
            return false;
    // A zero radius is valid, a negative one is not. The angle need only be finite; it may lie
    // outside a single turn.
    return std::isfinite(record.m_value) && record.m_value >= 0.0 && record.m_value <= kMaxRadius &&
           std::isfinite(double(record.m_angle));
}

bool KtDbDimDia::IsGeometryValid()
{
    // Judged on the record itself: the parts of a dimension read into a
    // drawing are laid out only when it is first drawn.
    KtGeDMD record;
    GetDIMDIA(record);
    return IsValidRecord(record);
}

// ---- Selection, menus, bars ------------------------------------------------------------------------

int KtDbDimDia::IsSelectable(std::int32_t commandId, int flag)
{
    // The end point and centre snaps are accepted for each of the kinds; other commands are left
    // to the base class.
    if (commandId == kCmdSnapEndpoint || commandId == kCmdSnapCenterpoint)
        return 1;
    return KtDbDimension::IsSelectable(commandId, flag);
}

void KtDbDimDia::AppendContextMenu_Edit(int, KtCmd* cmd)
{
    CAD_MnuAppend(cmd, kCmdDimensionFormat, 0);
    // BuildCenterMark produces no text, so a centre mark gets no vertex editing entry here and no
    // label control in AddControls.
    if (DMT() != kDmtCenterMark)
        CAD_MnuAppend(cmd, kCmdEditVertices, 0);
}

void KtDbDimDia::AddControls(KtControlBarFace* bar, int how)
{
    if (!bar)
        return;
    bar->AddControl(kCtlDimFormat, 0, false);
    bar->AddControl(kCtlDmdAngleZ, 0, false);
    if (DMT() != kDmtCenterMark)
        bar->AddControl(kCtlDmdLabelText, 0, false);
    bar->AddCommand(kCmdEditVertices, kEditVerticesStyle, false);
    KtDbEntity::AddControls(bar, how);
}

KtGeMatrix3d KtDbDimDia::ECSMatrix() const
{
    // The axes follow from the normal alone, so the frame sits at the centre but does not turn
    // with m_rotation.
    const AcGeVector3d z = Normal();
    AcGeVector3d x, y;
    KtGe::ArbitraryAxes(z, x, y);
    return ECSFrame(m_center, x, y, z);
}

int KtDbDimDia::GetAbout(KtGePoint3d& point) const
{
    point = m_center;
    return 1;
}

bool KtDbDimDia::Is3D() const
{
    // One point off the XY plane by more than the tolerance is enough. The reserved point counts
    // although the layout does not read it, because it is saved with the others.
    return !IsFlatZ(m_center.z) || !IsFlatZ(m_textPosition.z) || !IsFlatZ(m_reserved.z);
}

// ---- Grips -------------------------------------------------------------------------------------------

int KtDbDimDia::GetGripPoints(KtGripArray& grips, std::uint32_t) const
{
    auto add = [&](const KtGePoint3d& p, int type, int id, const AcGeVector3d& direction) {
        KtGrip g;
        g.SetFlags(kGripFlags);
        g.set(p, type, this, id, direction, KtGePoint3d());
        grips.SetAtGrow(grips.GetSize(), g);
    };
    // A centre mark has no text, so it gets neither the text grip nor the ordinary rotation grip;
    // its own rotation grip is added further down.
    const bool mark = DMT() == kDmtCenterMark;
    add(m_center, kGripPoint, kGripCenter, AcGeVector3d::kXAxis);
    if (!mark) {
        add(m_textPosition, kGripPoint, kGripText, AcGeVector3d::kXAxis);
        const KtGePoint3d chord = ChordPoint();
        const AcGeVector3d toChord = chord - m_center;
        // Halfway to the circle, clear of the centre grip, with the grip direction square to the
        // dimension line. Radius 10 at rotation 0 about the origin puts it at (5, 0).
        add(m_center + toChord * 0.5, kGripTurn, kGripRotation, toChord.perpVector());
    }
    // Placed along the X axis from the centre whatever the rotation is. With a radius of about
    // zero it would fall on the centre grip, so it is left out.
    if (std::fabs(m_radius) > kZeroTol)
        add(m_center + AcGeVector3d(m_radius, 0.0, 0.0), kGripPoint, kGripRadius, AcGeVector3d::kXAxis);
    if (mark) {
        AcGeVector3d v(m_radius, 0.0, 0.0);
        v.rotateBy(m_rotation, AcGeVector3d::kZAxis);
        // Without length there is no direction to take a perpendicular from, so a mark of no size
        // has no rotation grip.
        if (v.length() > kZeroTol)
            add(m_center + v * 0.5, kGripMarkTurn, kGripMarkRotation, v.perpVector());
    }
    return 1;
}

int KtDbDimDia::gripMove(KtView*, KtGrip& grip, KtEvent& event)
{
    const KtGePoint3d p = event.WorldPoint();
    switch (grip.id()) {
    case kGripText: {
        KtEntityChange change(*this);
        const double d = m_center.DistanceTo(p);
        SetFormatFlags(FormatFlags() | KtDbDimension::kTextUserPlaced);
        const KtGeAngle a = Direction(m_center, p);
        // Taken before the rotation may be reversed. The cursor is then projected on the dimension
        // line, and a cursor behind the centre reverses the line. With centre (0, 0), rotation 0
        // and cursor (-3, 4), d is 5 and the angle about 127 degrees, so the rotation becomes 180
        // and the text lands at 5 * 0.6 = 3 along it, at (-3, 0).
        const double g = KtGeAngle::Difference(m_rotation, a);
        if (g > kHalfPi && g < 3 * kHalfPi)
            m_rotation = KtGeAngle::Normal(m_rotation + KtGeAngle::kPi);
        m_textPosition = Polar(m_center, d * std::fabs(std::cos(g)), m_rotation);
        break;
    }
    case kGripRotation: {
        KtEntityChange change(*this);
        // The text keeps its distance while it swings round with the line. A text 8 from the
        // centre, with the cursor straight above the centre, ends 8 above it at rotation 90
        // degrees.
        const double d = m_center.DistanceTo(m_textPosition);
        const KtGeAngle a = Direction(m_center, p);
        m_textPosition = Polar(m_center, d, a);
        m_rotation = a;
        break;
    }
    case kGripCenter: {
        KtEntityChange change(*this);
        // The offset is taken before m_center is overwritten; the text moves by the same amount,
        // so radius, rotation and leader length stay as they were.
        const AcGeVector3d moved = p - m_center;
        m_center = p;
        m_textPosition += moved;
        break;
    }
    case kGripMarkRotation: {
        KtEntityChange change(*this);
        m_rotation = Direction(m_center, p);
        break;
    }
    case kGripRadius: {
        // A drop on the centre would make the radius zero. It is refused before the bracket opens,
        // so neither a change nor a new layout results.
        if (p.IsEqualTo(m_center, KtGe::m_tol))
            return 0;
        KtEntityChange change(*this);
        m_radius = m_center.DistanceTo(p);
        break;
    }
    default:
        break;
    }
    // Reached after the bracket of each case has closed. An unknown grip id changes nothing but
    // still comes here and reports 1.
    Regen();
    return 1;
}

// ---- Transform, stretch ------------------------------------------------------------------------------

int KtDbDimDia::TransformBy(const KtGeMatrix3d& m)
{
    if (!IsUsableMatrix(m))
        return 0;
    // Works on copies, so the returns of 0 leave the entity untouched. Because radius and rotation
    // are later read back from the transformed points, turning and mirroring need no cases of
    // their own. Doubling x alone turns radius 5 into 10 at rotation 0, but leaves it 5 at
    // rotation 90 degrees.
    KtGePoint3d chord = ChordPoint();
    KtGePoint3d centre = m_center, text = m_textPosition, reserved = m_reserved;
    chord.transformBy(m);
    centre.transformBy(m);
    text.transformBy(m);
    reserved.transformBy(m);
    // The radius is what the matrix makes of the measured chord: a matrix
    // that scales x and y alike scales it by its factor, and one that does
    // not measures the radius along the dimension's own direction.
    const double radius = centre.DistanceTo(chord);
    if (!IsFinite(centre) || !IsFinite(text) || !IsFinite(reserved) || !std::isfinite(radius))
        return 0;
    // Must be taken from the old centre and rotation, before the assignments below replace them.
    // It is the fallback direction for a radius that vanishes.
    KtGePoint3d ahead = Polar(m_center, 1.0, m_rotation);
    ahead.transformBy(m);
    BeginChange(nullptr);
    m_center = centre;
    m_textPosition = text;
    m_reserved = reserved;
    m_radius = radius;
    if (radius > kZeroTol) {
        m_rotation = Direction(centre, chord);
    } else {
        // No chord to follow: the direction itself is turned (a centre mark
        // of no size still points somewhere).
        if (IsFinite(ahead) && !ahead.IsEqualTo(centre, KtGe::m_tol))
            m_rotation = Direction(centre, ahead);
    }
    // The base part is transformed inside the same bracket, so both halves belong to one change;
    // Regen follows once it is closed.
    KtDbEntity::TransformBy(m);
    EndChange();
    Regen();
    return 1;
}

int KtDbDimDia::StretchBy(const KtStretch& stretch, KtSet& set)
{
    // All three points shift by the full displacement while radius and rotation stay, so a stretch
    // moves the dimension as a whole. The record is finished before the callback applies it to the
    // entity it is handed.
    KtGeDMD record;
    GetDIMDIA(record);
    for (KtGePoint3d& p : record.m_points)
        p += stretch.displacement;
    return KtStretchApply(*this, stretch, set, [&](KtDbDimDia& e) { e.SetDIMDIA(record); });
}

int KtDbDimDia::Stretch2D(const KtStretch& stretch, KtSet& set)
{
    auto inside = [&](const KtGePoint3d& p) {
        return CAD_PointInRegion2D(p, stretch.box2d, stretch.polygon, stretch.regionKind, kStretchRegionMode);
    };
    // Either the centre or the text in the region is enough to move everything. The circle itself
    // and the reserved point do not count.
    if (!inside(m_center) && !inside(m_textPosition))
        return 0;
    return StretchBy(stretch, set);
}

int KtDbDimDia::Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set)
{
    // The region is compared in the view's coordinates, so each point is mapped through the view
    // first; without a view nothing can be tested and 0 is returned.
    if (!view)
        return 0;
    auto inside = [&](const KtGePoint3d& p) {
        KtGePoint3d nc;
        view->MapXYZ_WCtoNC(p, nc);
        return CAD_PointInRegion3D(nc, stretch.regionKind, stretch.box3d, stretch.polygon, kStretchRegionMode);
    };
    if (!inside(m_center) && !inside(m_textPosition))
        return 0;
    return StretchBy(stretch, set);
}

// ---- Inquiry ------------------------------------------------------------------------------------------

void KtDbDimDia::Inquire(KtDlg_InquireProperties* d)
{
    if (!d)
        return;
    // Kinds other than radius and diameter keep the centreline name set below. Each Add call gives
    // back the row for the next one, so the order of the calls is the order in the dialog.
    const unsigned dmt = DMT();
    std::string typeName = LibraryText(kIdsCenterline, "Centerline");
    if (dmt == kDmtRadius)
        typeName = LibraryText(kIdsRadius8616, "Radius");
    else if (dmt == kDmtDiameter)
        typeName = LibraryText(kIdsDiameter, "Diameter");
    const KtGeDMF format = DMF();
    int row = 0;
    row = d->AddLabelRow(kIdsType8948, typeName, row);
    row = d->AddPointRow(kIdsArcCircleCenter, m_center, kFmtLength, row);
    row = d->AddNumberRow(kIdsAngle8856, double(m_rotation), kFmtSpan, row);
    if (dmt != kDmtCenterMark) {
        row = d->AddPointRow(kIdsTextLocation, m_textPosition, kFmtLength, row);
        row = d->AddLabelRow(kIdsFormatString, format.m_label, row);
        row = d->AddNumberRow(kIdsPlusTolerance, format.m_tolerancePlus, kFmtLength, row);
        row = d->AddNumberRow(kIdsMinusTolerance, format.m_toleranceMinus, kFmtLength, row);
        row = d->AddLabelRow(kIdsFont, KtGetTextEntityHost().FontName(format.m_font.FaceRow()), row);
    }
    d->AddPropertyRows(this, row, kInquirePropertyRows);
}

// ---- Stream record ------------------------------------------------------------------------------------

void KtDbDimDia::Save_CAD3D(KtSaveContext& ctx)
{
    // The order is base data, three points, radius, rotation, and Load_CAD3D must read exactly the
    // same. The kRec3d flag decides between two and three coordinates per point, and both sides
    // have to test it alike.
    KtDbDimension::Save_CAD3D(ctx);
    const bool in3D = (ctx.GetEntityFlags() & kRec3d) != 0;
    for (const KtGePoint3d& p : {m_center, m_textPosition, m_reserved}) {
        if (in3D)
            ctx.WritePoint3d(p);
        else
            ctx.WritePoint2d(AcGePoint2d(p.x, p.y));
    }
    ctx.WriteDouble(m_radius);
    ctx.WriteAngle(m_rotation);
}

void KtDbDimDia::Load_CAD3D(KtLoad& load)
{
    KtDbDimension::Load_CAD3D(load);
    const bool in3D = (load.GetEntityFlags() & kRec3d) != 0;
    for (KtGePoint3d* p : {&m_center, &m_textPosition, &m_reserved}) {
        if (in3D)
            load.ReadPoint3d(*p);
        else
            load.ReadPoint2d(*p);
    }
    m_radius = ReadFiniteDouble(load, "radius");
    load.ReadAngle(m_rotation);
    // TransformBy ends with its own Regen, so only the plain load calls it here. Every field must
    // be read before either branch, since both work on the complete state.
    if (load.GetLoadFlags() & KtLoad::kLoadMerge)
        TransformBy(load.GetTransform());
    else
        Regen();
}

// ---- Layout -------------------------------------------------------------------------------------------

namespace {

constexpr std::int32_t kCenterMarkPenStyle = 3;
// Serves as the limit for a text of no width and, in BuildRadius, for a direction too near the
// vertical to count as leftward.
constexpr double kZeroWidth = 1e-6;
// How far above or below the line a text stands, in text heights, for one
// and for three lines.
constexpr double kOffsetOneLine = 0.75;
// Three lines need more room because the tolerance pair reaches past the main line. At text height
// 2, one line stands off by 1.5 and three by 2.5.
constexpr double kOffsetThreeLines = 1.25;

AcGeVector3d Along(double length, double angle)
{
    // The angle is in radians and the result lies in the XY plane, so adding it keeps a point's z.
    return AcGeVector3d(length * std::cos(angle), length * std::sin(angle), 0.0);
}

AcGeVector3d AlongX(double length) { return AcGeVector3d(length, 0.0, 0.0); }

KtGeMarker Terminator(const KtGeDMF& format, const KtGePoint3d& at, double rotation)
{
    KtGeMarker marker;
    marker.m_type = static_cast<std::int32_t>(format.m_flags & KtGeDMF::kTerminatorMask);
    marker.SetPosition(at);
    marker.SetScaleFactors(format.m_terminatorSize, format.m_terminatorSize, 1.0);
    marker.SetRotation(KtGeAngle(rotation));
    return marker;
}

bool AlignedOffLine(std::uint32_t flags)
{
    // Such text stands clear of the line, so callers run the line on beneath it; text on the line
    // gets a gap instead.
    return (flags & KtDbDimension::kTextAligned) &&
           (flags & (KtDbDimension::kTextAbove | KtDbDimension::kTextBelow));
}

// The text's length along the dimension line: the whole width for aligned
// text; for horizontal text the length of line its box covers, through the
// top or bottom edge when the line is steep, else through the sides.
double TextLength(double width, double height, double theta, bool aligned)
{
    // Comes first because the width divides below.
    if (std::fabs(width) < kZeroWidth)
        return 0.0;
    if (aligned)
        return std::fabs(width);
    double t = 0.0;
    // The angle of the box diagonal, which decides the edge the line leaves through. For a box 4
    // wide and 2 high it is about 26.6 degrees: a line at 0 covers 4 / 1 = 4, a line at 90 covers
    // 2 / 1 = 2. The ranges span one turn from zero, so theta has to lie within 0 to 2 pi.
    CAD_MthArcTan(height / width, &t);
    const double pi = KtGeAngle::kPi;
    const bool steep = (theta > t && theta < pi - t) || (theta > pi + t && theta < 2 * pi - t);
    double sine = 0.0, cosine = 1.0;
    CAD_MthSinCos(theta, &sine, &cosine);
    return std::fabs(steep ? height / sine : width / cosine);
}

// The label as the builds share it: the lines formatted, measured, and the
// sizes the layouts read.
struct Label {
    double h = 0.0;     // main text height
    double H = 0.0;     // h, doubled for three lines
    double w = 0.0;     // main width
    double m = 0.0;     // the wider of the tolerance lines (0 for one line)
    double W = 0.0;     // m + w
};

Label FormatLabel(KtDbDrawing* drawing, const KtGeDMF& format, double value, unsigned dmt, KtDimBuild& s)
{
    // Fills the build state as well as the returned sizes, and must run before the layouts compare
    // text with radius. With three lines, height 2, main width 12 and tolerance widths 4 and 5: H
    // is 4, m is 5 and W is 17.
    Label label;
    s.value = value;
    CAD_DimFormatText(drawing, format, value, dmt, s.lines, s.lineCount);
    CAD_DimMeasureText(drawing, format, format.m_toleranceHeight, s.lines, s.lineCount, s.textHeight, s.textWidth,
                       s.plusWidth, s.minusWidth);
    label.h = s.textHeight;
    label.H = s.lineCount == 3 ? 2 * label.h : label.h;
    label.w = s.textWidth;
    label.m = s.lineCount == 3 ? std::max(s.plusWidth, s.minusWidth) : 0.0;
    label.W = label.m + label.w;
    return label;
}

// The text parts at the anchor: the main line, and with a stacked tolerance
// the plus and minus lines beside it at the tolerance height.
void AddTexts(KtDimBuildFrame& frame, const KtGeDMF& format, const Label& label, KtGePoint3d anchor,
              bool aligned, double alignedRotation)
{
    KtDimBuild& s = frame.state();
    // Horizontal text stays at angle zero, and the above and below flags move aligned text only.
    double rotation = 0.0;
    if (aligned) {
        rotation = alignedRotation;
        const double k = s.lineCount == 3 ? kOffsetThreeLines : kOffsetOneLine;
        if (format.m_flags & KtDbDimension::kTextAbove)
            anchor += Along(k * label.h, rotation + KtGeAngle::kPi / 2);
        else if (format.m_flags & KtDbDimension::kTextBelow)
            anchor += Along(k * label.h, rotation - KtGeAngle::kPi / 2);
    }
    // Records the anchor after the offset, as the middle of the whole label; the shift for the
    // tolerance column below is not included.
    s.textPosition = anchor;
    s.textAngle = KtGeAngle(rotation);
    KtDbDrawing* drawing = frame.drawing();
    frame.SetRole(KtDbDimension::kRoleText);
    // Moved back by half the tolerance width so that the main text and its tolerance together are
    // centred on the anchor. With w 12 and m 5 the main text is centred at -2.5 and spans -8.5 to
    // 3.5.
    CAD_DimAddText(drawing, format, s.lines[0], anchor - Along(label.m / 2, rotation), KtGeAngle(rotation), 1.0,
                   frame.property());
    if (s.lineCount != 3)
        return;
    // The tolerance lines of these kinds carry no role.
    frame.SetRole(0);
    // The middle of the tolerance column: w 12 gives 6, and a column 5 wide spans 3.5 to 8.5,
    // directly after the main text. Plus and minus then go half a text height to either side.
    const KtGePoint3d beside = anchor + Along(label.w / 2, rotation);
    CAD_DimAddText(drawing, format, s.lines[1], beside + Along(label.h / 2, rotation + KtGeAngle::kPi / 2),
                   KtGeAngle(rotation), format.m_toleranceHeight, frame.property());
    CAD_DimAddText(drawing, format, s.lines[2], beside + Along(label.h / 2, rotation - KtGeAngle::kPi / 2),
                   KtGeAngle(rotation), format.m_toleranceHeight, frame.property());
}

void AddLine(KtDimBuildFrame& frame, std::uint32_t role, const KtGePoint3d& from, const KtGePoint3d& to)
{
    // The role is set on the frame before the part is made from the frame's property, so this
    // order matters; AddTerminator does the same.
    frame.SetRole(role);
    CAD_DimAddLine(frame.drawing(), AcGeLineSeg3d(from, to), frame.property());
}

void AddTerminator(KtDimBuildFrame& frame, std::uint32_t role, const KtGeDMF& format, const KtGePoint3d& at,
                   double rotation)
{
    frame.SetRole(role);
    CAD_DimAddMarker(frame.drawing(), Terminator(format, at, rotation), frame.property());
}

double TerminatorRoom(const KtGeDMF& format)
{
    const double width = CAD_DimTermWidth(static_cast<int>(format.m_flags & KtGeDMF::kTerminatorMask));
    // The larger of the two, so a small marker still gets the leader length. Leader 3 with a
    // marker of width 1 at size 2 gives 3.
    return std::max(format.m_leaderLength, width * format.m_terminatorSize);
}

} // namespace

bool KtDbDimDia::Build(KtDbDrawing* drawing)
{
    // The result tells only whether the kind is known; a frame that is not ok makes the called
    // build return early without parts.
    switch (DMT()) {
    case kDmtRadius:
        BuildRadius(drawing);
        return true;
    case kDmtDiameter:
        BuildDiameter(drawing);
        return true;
    case kDmtCenterMark:
        BuildCenterMark(drawing);
        return true;
    default:
        return false;
    }
}

void KtDbDimDia::BuildCenterMark(KtDbDrawing* drawing)
{
    KtDimBuildFrame frame(*this, drawing, kCenterMarkPenStyle);
    if (!frame.ok())
        return;
    const KtGeDMF& format = Format();
    // Leaves a gap around the central marker. With terminator size 2, break 1, radius 10 and
    // overrun 3, each arm runs from 2 to 13; the negated distances draw the opposite arm on both
    // axes.
    const double inner = format.m_terminatorSize / 2 + format.m_breakLength;
    const double outer = m_radius + format.m_overrun;
    for (const double d : {double(m_rotation), double(m_rotation) + KtGeAngle::kPi / 2}) {
        AddLine(frame, 0, Polar(m_center, inner, d), Polar(m_center, outer, d));
        AddLine(frame, 0, Polar(m_center, -inner, d), Polar(m_center, -outer, d));
    }
    AddTerminator(frame, 0, format, m_center, m_rotation);
}

void KtDbDimDia::BuildDiameter(KtDbDrawing* drawing)
{
    KtDimBuildFrame frame(*this, drawing);
    if (!frame.ok())
        return;
    KtDimBuild& s = frame.state();
    const KtGeDMF& format = Format();
    const std::uint32_t flags = format.m_flags;
    const bool aligned = (flags & kTextAligned) != 0;
    const double theta = m_rotation;
    const double pi = KtGeAngle::kPi;
    const double leader = format.m_leaderLength;

    s.direction = m_rotation;
    CAD_MthSinCos(theta, &s.sinDirection, &s.cosDirection);
    s.end1 = Polar(m_center, m_radius, theta);
    s.end2 = Polar(m_center, -m_radius, theta);
    s.terminatorRoom = TerminatorRoom(format);
    const Label label = FormatLabel(drawing, format, 2 * m_radius, kDmtDiameter, s);

    s.outside = false;
    const double d = m_center.DistanceTo(m_textPosition);
    const double L = TextLength(label.W, label.H, theta, aligned);
    s.textGap = L;
    // Outside when two terminators and the text do not fit across the circle, or when the text
    // lies beyond it. Radius 10, room 3 and text length 15 need 21 of the 20 available, so the
    // layout goes outside.
    s.outside = 2 * s.terminatorRoom + L > 2 * m_radius || d > m_radius;
    // Becomes -1 only outside with a leftward direction. It sends the shoulder and horizontal text
    // to the left, and makes aligned text turn by half a turn at the end.
    const double side = s.outside && s.cosDirection < 0 ? -1.0 : 1.0;

    KtGePoint3d anchor = m_center;
    // Compared with the whole mask, so all of its bits must be set. A user position wins over the
    // computed outside place, and the centre is left for the rest.
    if ((flags & kTextUserPlaced) == kTextUserPlaced)
        anchor = m_textPosition;
    else if (s.outside)
        anchor = Polar(m_center, m_radius + s.terminatorRoom, theta);

    const bool one = (flags & kDiameterOneTerminator) != 0;
    if (s.outside) {
        // A short tail beyond the far end, pointing away from the circle; the one-terminator form
        // drops it together with the far terminator.
        if (!one)
            AddLine(frame, kRoleLine2, s.end2, s.end2 + Along(leader, theta + pi));
        // So far the anchor is where the text begins, not its middle. Text above or below the line
        // has the line run on under its full width.
        AddLine(frame, kRoleLine1, s.end1, AlignedOffLine(flags) ? anchor + Along(label.W, theta) : anchor);
        if (aligned) {
            anchor += Along(label.W / 2, theta);
        } else {
            // A level piece from the line's end to the near edge of the text. With leader 3, W 17
            // and side -1 the shoulder ends at -3 and the text is centred at -11.5.
            const KtGePoint3d shoulder = anchor + AlongX(leader * side);
            AddLine(frame, kRoleLine3, anchor, shoulder);
            anchor = shoulder + AlongX(label.W / 2 * side);
        }
        AddTerminator(frame, kRoleTerminator1, format, s.end1, theta);
        if (!one)
            AddTerminator(frame, kRoleTerminator2, format, s.end2, KtGeAngle::Normal(theta + pi));
    } else {
        if (AlignedOffLine(flags)) {
            AddLine(frame, kRoleLine1, s.end1, s.end2);
        } else {
            // Leaves a gap of L around the anchor. L is the length of line the text covers, so the
            // gap also fits horizontal text on a slanted line.
            AddLine(frame, kRoleLine2, s.end2, anchor - Along(L / 2, theta));
            AddLine(frame, kRoleLine1, s.end1, anchor + Along(L / 2, theta));
        }
        // Half a turn from the outside case, because the line now meets the circle from within.
        AddTerminator(frame, kRoleTerminator1, format, s.end1, KtGeAngle::Normal(theta + pi));
        AddTerminator(frame, kRoleTerminator2, format, s.end2, KtGeAngle::Normal(theta));
    }
    const bool flipped = CAD_MthCompare(side, kMthCmpEq, 0.0, -1.0) != 0;
    AddTexts(frame, format, label, anchor, aligned, flipped ? double(KtGeAngle::Normal(theta + pi)) : theta);
}

void KtDbDimDia::BuildRadius(KtDbDrawing* drawing)
{
    KtDimBuildFrame frame(*this, drawing);
    if (!frame.ok())
        return;
    KtDimBuild& s = frame.state();
    const KtGeDMF& format = Format();
    const std::uint32_t flags = format.m_flags;
    const bool aligned = (flags & kTextAligned) != 0;
    const bool fromCircle = (flags & kRadiusFromCircle) != 0;
    const double theta = m_rotation;
    const double pi = KtGeAngle::kPi;
    const double leader = format.m_leaderLength;

    s.direction = m_rotation;
    CAD_MthSinCos(theta, &s.sinDirection, &s.cosDirection);
    const KtGePoint3d p = Polar(m_center, m_radius, theta);
    s.end1 = m_center;
    s.end2 = p;
    s.terminatorRoom = TerminatorRoom(format);
    const Label label = FormatLabel(drawing, format, m_radius, kDmtRadius, s);

    const double d = m_center.DistanceTo(m_textPosition);
    const double L = TextLength(label.W, label.H, theta, aligned);
    s.textGap = L;
    s.outside = false;
    // Starts opposite to the direction, because an inside radius drawn from the centre puts its
    // text behind the centre. An outside text lies ahead, so the sign is reversed there. At theta
    // 0 this gives -1 inside and 1 outside.
    double side = s.cosDirection < 0 ? 1.0 : -1.0;
    // From the circle, a terminator and the text must share the radius; from the centre, the line
    // must be at least as long as the text and leader together. Radius 10 with room 3 and L 8
    // falls short by 1.
    const double needed = fromCircle ? s.terminatorRoom + L : label.W + leader;
    s.outside = m_radius < d || m_radius < needed;
    if (s.outside)
        side = -side;

    KtGePoint3d anchor;
    if (s.outside) {
        const KtGePoint3d start = fromCircle ? p : m_center;
        // Both forms end at the same place: at the text, but at least one leader length past the
        // circle. With radius 10, leader 3 and text at 15 the lengths are 5 and 15; with text at 4
        // they are 3 and 13.
        double length = fromCircle ? std::max(leader, d - m_radius) : std::max(m_radius + leader, d);
        // Fixed before the length may grow by the text width, since the text begins here while the
        // line runs on under it.
        const KtGePoint3d end = start + Along(length, theta);
        anchor = end;
        if (AlignedOffLine(flags))
            length += label.W;
        AddLine(frame, kRoleLine1, start, start + Along(length, theta));
        if (aligned) {
            anchor += Along(label.W / 2, theta);
        } else {
            const KtGePoint3d shoulder = end + AlongX(leader * side);
            AddLine(frame, kRoleLine2, end, shoulder);
            anchor = shoulder + AlongX(label.W / 2 * side);
        }
    } else if (fromCircle) {
        anchor = m_textPosition;
        if (AlignedOffLine(flags)) {
            AddLine(frame, kRoleLine1, m_center, p);
        } else {
            // A piece is left out when the text reaches over that end, as it would otherwise run
            // backwards. On a radius of 10 with L 4 and text at 6, the pieces are 0 to 4 and 8 to
            // 10; with text at 1.5 the centre piece is dropped.
            if (L / 2 < anchor.DistanceTo(m_center))
                AddLine(frame, kRoleLine1, m_center, anchor + Along(L / 2, theta + pi));
            if (L / 2 < anchor.DistanceTo(p))
                AddLine(frame, kRoleLine2, p, anchor + Along(L / 2, theta));
        }
    } else {
        // The text goes behind the centre, away from the measured point. Aligned text off the line
        // extends the line back by its width; other text leaves it starting at the centre.
        const KtGePoint3d start = AlignedOffLine(flags) ? m_center + Along(label.W, theta + pi) : m_center;
        AddLine(frame, kRoleLine1, start, p);
        if (aligned) {
            anchor = m_center - Along(label.W / 2, theta);
        } else {
            const KtGePoint3d shoulder = m_center + AlongX(leader * side);
            AddLine(frame, kRoleLine2, m_center, shoulder);
            anchor = shoulder + AlongX(label.W / 2 * side);
        }
    }
    // Points along the direction only when the line arrives from outside the circle or the radius
    // is too short for the terminator. An outside line drawn from the centre still meets the
    // circle from within.
    const bool outward = s.terminatorRoom > m_radius || (s.outside && fromCircle);
    AddTerminator(frame, kRoleTerminator1, format, p, outward ? theta : double(KtGeAngle::Normal(theta + pi)));

    // Aligned text is never upside down.
    const bool leftward = std::fabs(s.cosDirection) > kZeroWidth && s.cosDirection < 0;
    // Straight down has no leftward part, so it is caught separately and turned to read upward:
    // 270 degrees becomes 90, just as a leftward 120 becomes 300.
    const bool downward = CAD_MthCompare(s.sinDirection, kMthCmpEq, 0.0, -1.0) != 0;
    AddTexts(frame, format, label, anchor, aligned,
             leftward || downward ? double(KtGeAngle::Normal(theta + pi)) : theta);
}
