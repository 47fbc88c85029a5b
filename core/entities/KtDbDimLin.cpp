/*
 * Measures the distance between two extension points along a direction and keeps the dimension's
 * defining points through edits. Four points and a rotation are what this class adds to the saved
 * state; LeaderPts and Length derive the dimension line and the measured value from them. Edits of
 * the whole state read a KtGeDML record, change it and hand it to SetDIMLIN, which checks,
 * brackets and regenerates. Grip moves and transforms write the members directly and call Regen
 * themselves. The point checks and the stretch test near the top also serve the ordinate
 * dimension.
 */
#include "core/entities/KtDbDimLin.h"

#include <cmath>

#include "core/entities/CAD_DimLin.h"
#include "core/entities/CAD_Region.h"
#include "core/entities/KtCurveAids.h"
#include "core/entities/KtControlBarFace.h"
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
#include "core/util/KtStatus.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/records/KtGeDimension.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"

using namespace kt_curves;

const KtDbClass KtDbDimLin::classKtDbDimLin{"KtDbDimLin", KtDbDimLin::kType, &KtDbDimLin::CreateObject};

namespace {

// Must stay below classKtDbDimLin, which it takes in its constructor: statics of one source file
// are initialised in the order of their definitions.
const KtDbClassRegistration registration(KtDbDimLin::classKtDbDimLin);

// One adjuster for the whole program, null until SetRotationAdjuster installs one; AdjRotAng has a
// plain path for null.
KtDbDimLin::RotationAdjuster g_adjuster = nullptr;

constexpr double kQuarter = KtGeAngle::kDirectionHalfPi;
constexpr double kThreeQuarters = KtGeAngle::kDirectionThreeHalfPi;
constexpr double kPi = KtGeAngle::kPi;
constexpr double kCosineClamp = 1e-6;
// The largest coordinate a drawing holds (its extents stay within what
// device coordinates can take).
constexpr double kMaxCoordinate = 1073741823.5;
constexpr int kCmdDimFormatMenu = 266;

// The direction from a to b in the XY plane, in [0, 2pi).
double Direction(const KtGePoint3d& a, const KtGePoint3d& b)
{
    return KtGeAngle::Angle(AcGePoint2d(a.x, a.y), AcGePoint2d(b.x, b.y));
}

// The distance may be negative: LeaderPts and gripMove pass signed projections, which put the
// result on the other side of p.
KtGePoint3d Polar(const KtGePoint3d& p, double d, double a)
{
    KtGePoint3d q = p;
    q.SetPolar(p, d, KtGeAngle(a));
    return q;
}

// A cosine within 1e-6 of zero becomes exactly 0, so points square to the measuring direction give
// a length of 0 and not the tiny remainder that cos leaves near a quarter turn.
double ClampedCosine(double a)
{
    const double c = std::cos(a);
    return std::fabs(c) <= kCosineClamp ? 0.0 : c;
}

// The distance from p to the segment a b in the XY plane.
double DistanceToSegment(const KtGePoint3d& p, const KtGePoint3d& a, const KtGePoint3d& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // When a and b coincide len2 is 0; t then stays 0, which avoids the division and makes the
    // result the distance to a.
    double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    // Keeps the foot of the perpendicular between the ends. With a (0,0), b (10,0) and p (13,4), t
    // is 1.3 and becomes 1, so the distance is measured to b: hypot(3, 4) = 5.
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// A string that fails to load comes back empty, so callers need no error path.
std::string LoadedString(unsigned id)
{
    char text[256] = {};
    if (CAD_MsgLoadString(nullptr, id, text, sizeof text) != KT_STATUS_OK)
        return std::string();
    return text;
}

} // namespace

bool KtDimAnyPointRaised(const KtGePoint3d* points, int count)
{
    for (int i = 0; i < count; ++i)
        if (std::fabs(points[i].z) >= kZeroTol)
            return true;
    return false;
}

bool KtDimUsablePoints(const KtGePoint3d* points, int count)
{
    // The comparison is negated so that NaN is refused too: it fails every <=, while a plain >
    // test would let it through.
    for (int i = 0; i < count; ++i)
        for (double v : {points[i].x, points[i].y, points[i].z})
            if (!(std::fabs(v) <= kMaxCoordinate))
                return false;
    return true;
}

bool KtDimPointInStretch(const KtGePoint3d& p, const KtStretch& stretch, KtView* view)
{
    // A null view selects the plan test against box2d; with a view the point is first mapped to
    // normalised coordinates and tested against box3d. The choice hangs on the pointer alone, so
    // Stretch3D has to turn a null view away itself.
    if (!view)
        return CAD_PointInRegion2D(p, stretch.box2d, stretch.polygon, stretch.regionKind, 0x11);
    KtGePoint3d nc;
    view->MapXYZ_WCtoNC(p, nc);
    return CAD_PointInRegion3D(nc, stretch.regionKind, stretch.box3d, stretch.polygon, 0x11);
}

KtStatus KtDimStatusUnusable() { return KtStatusMake(kKt2IdsDimensionPointOutOfRange, kMsgWarning); }

KtDbDimLin::RotationAdjuster KtDbDimLin::SetRotationAdjuster(RotationAdjuster adjuster)
{
    // The earlier adjuster is handed back so that a caller can put it in place again later.
    RotationAdjuster before = g_adjuster;
    g_adjuster = adjuster;
    return before;
}

// ---- Lifecycle ----------------------------------------------------------------------------

KtDbDimLin::KtDbDimLin() = default;

// The base is default-constructed and CopyData then does all the copying. The assignment operator
// and Copy come through it as well, so a new member that must survive copying belongs there.
KtDbDimLin::KtDbDimLin(const KtDbDimLin& other) : KtDbDimension() { CopyData(other); }

KtDbDimLin& KtDbDimLin::operator=(const KtDbDimLin& other)
{
    if (this != &other)
        CopyData(other);
    return *this;
}

KtDbDimLin::~KtDbDimLin() = default;

void KtDbDimLin::CopyData(const KtDbDimLin& other)
{
    KtDbEntity::CopyData(other);
    KtDbDimension::CopyData(other);
    m_xLine1 = other.m_xLine1;
    m_xLine2 = other.m_xLine2;
    m_dimLine = other.m_dimLine;
    m_textPosition = other.m_textPosition;
    m_rotation = other.m_rotation;
    // The computed points stay this dimension's own and the normal is the
    // Z axis, as every dimension's; the copy lays its parts out afresh.
    SetNormalMember(AcGeVector3d::kZAxis);
}

// ---- Members ------------------------------------------------------------------------------

void KtDbDimLin::SetTextPosition(const KtGePoint3d& p)
{
    m_textPosition = p;
    // Only adds bits: a kTextAway already set stays set. gripMove is where that flag is worked out
    // from the text's distance to the line.
    SetFormatFlags(FormatFlags() | kTextUserPlaced);
}

void KtDbDimLin::SetRotation(const KtGeAngle& a)
{
    m_rotation = a;
    // LeaderPts pins coordinates for the horizontal and vertical types, so a freely chosen angle
    // needs the rotated type to take full effect.
    BecomeRotated();
}

void KtDbDimLin::BecomeRotated()
{
    // Inside the caller's change, or none: the type alone, no bracket of its own.
    m_property.SetFlags(static_cast<std::int32_t>((static_cast<std::uint32_t>(m_property.Flags()) & ~kDmtMask) |
                                                  kDmtRotated));
}

void KtDbDimLin::GetDIMLIN(KtGeDML& record) const
{
    // The order of the points is fixed: extension 1, extension 2, dimension line, text. SetDIMLIN
    // and Inquire index the record by it.
    record.m_points[0] = m_xLine1;
    record.m_points[1] = m_xLine2;
    record.m_points[2] = m_dimLine;
    record.m_points[3] = m_textPosition;
    record.m_rotation = m_rotation;
    record.m_format = DMF();
}

KtStatus KtDbDimLin::SetDIMLIN(const KtGeDML& record)
{
    // Checked before the change bracket opens, so a refused record leaves the members as they were
    // and begins no change.
    if (!KtDimUsablePoints(record.m_points, 4) || !std::isfinite(double(record.m_rotation)))
        return KtDimStatusUnusable();
    BeginChange(nullptr);
    m_xLine1 = record.m_points[0];
    m_xLine2 = record.m_points[1];
    m_dimLine = record.m_points[2];
    m_textPosition = record.m_points[3];
    // Stored directly and not through SetRotation, which would turn a horizontal, vertical or
    // aligned dimension into a rotated one.
    m_rotation = record.m_rotation;
    SetDMF(record.m_format);
    EndChange();
    // Comes last, since the parts must be laid out from the new points and the new format
    // together.
    Regen();
    return KT_STATUS_OK;
}

bool KtDbDimLin::IsGeometryValid()
{
    const KtGePoint3d points[4] = {m_xLine1, m_xLine2, m_dimLine, m_textPosition};
    return KtDimUsablePoints(points, 4) && std::isfinite(double(m_rotation));
}

// ---- Measuring ----------------------------------------------------------------------------

void KtDbDimLin::LeaderPts(KtGePoint3d& end1, KtGePoint3d& end2) const
{
    const unsigned dmt = DMT();
    const double r = double(m_rotation);
    const double across = r + kQuarter;
    // The signed offset of the dimension line from extension point 1, taken at a right angle to
    // the measuring direction. With points (0,0) and (10,5), a dimension-line point (4,8) and
    // rotation 0, s1 is 8 and end1 is (0,8); s2 below is 10 and end2 is (10,8).
    const double s1 = m_xLine1.DistanceTo(m_dimLine) * std::cos(Direction(m_xLine1, m_dimLine) - across);
    end1 = Polar(m_xLine1, s1, across);
    // The two axis types copy the measured coordinate straight from the extension point, so
    // rounding in the sines and cosines cannot shift an end of the line.
    if (dmt == kDmtHorizontal)
        end1.x = m_xLine1.x;
    else if (dmt == kDmtVertical)
        end1.y = m_xLine1.y;
    const double s2 = m_xLine1.DistanceTo(m_xLine2) * ClampedCosine(r - Direction(m_xLine1, m_xLine2));
    end2 = Polar(end1, s2, r);
    if (dmt == kDmtHorizontal)
        end2.x = m_xLine2.x;
    else if (dmt == kDmtVertical)
        end2.y = m_xLine2.y;
}

double KtDbDimLin::Length() const
{
    const double c = ClampedCosine(double(m_rotation) - Direction(m_xLine1, m_xLine2));
    // The projection is negative when point 2 lies against the rotation, hence fabs. Points (0,0)
    // and (3,4) measure 3 at rotation 0 and 4 at a quarter turn.
    return std::fabs(m_xLine1.DistanceTo(m_xLine2) * c);
}

void KtDbDimLin::AdjRotAng(KtView* view, const KtGeAngle& angle)
{
    // The adjuster only edits a local record; SetDIMLIN then checks the outcome and stores it as a
    // single change.
    KtGeDML record;
    GetDIMLIN(record);
    if (g_adjuster)
        g_adjuster(view, record, angle);
    else
        record.m_rotation = angle;
    SetDIMLIN(record);
}

// ---- Parts ----------------------------------------------------------------------------------

bool KtDbDimLin::Build(KtDbDrawing* drawing) { return CAD_DimLinBuild(drawing, this, m_property) == KT_STATUS_OK; }

bool KtDbDimLin::GetExtent(KtGeExtent& extent)
{
    if (!KtDbDimension::GetExtent(extent))
        return false;
    // The extension points are added to the extent of the parts, so the box takes them in even
    // where no part reaches them.
    extent += static_cast<const AcGePoint3d&>(m_xLine1);
    extent += static_cast<const AcGePoint3d&>(m_xLine2);
    return true;
}

bool KtDbDimLin::Is3D() const
{
    const KtGePoint3d points[4] = {m_xLine1, m_xLine2, m_dimLine, m_textPosition};
    return KtDimAnyPointRaised(points, 4);
}

void KtDbDimLin::AppendContextMenu_Edit(int, KtCmd* cmd)
{
    CAD_MnuAppend(cmd, kCmdDimFormatMenu, 0);
    CAD_MnuAppend(cmd, kCmdEditVertices, 0);
}

void KtDbDimLin::AddControls(KtControlBarFace* bar, int how)
{
    bar->AddControl(kCtlDimFormat, 0, false);
    bar->AddControl(kCtlLabelText, 0, false);
    if (DMT() == kDmtRotated)
        bar->AddControl(kCtlAngleZ, 0, false);
    bar->AddCommand(kCmdEditVertices, 0x80, false);
    KtDbDimension::AddControls(bar, how);
}

// ---- Grips ----------------------------------------------------------------------------------

int KtDbDimLin::GetGripPoints(KtGripArray& grips, std::uint32_t mode) const
{
    KtGrip g;
    g.SetFlags(16);
    const AcGeVector3d along(std::cos(double(m_rotation)), std::sin(double(m_rotation)), 0.0);
    // The dimension-line grip slides at right angles to the rotation. It comes first because it is
    // the only grip offered in mode 2. Its place, like the text grip's, is the point computed by
    // the last build, not the stored one; the ids 0 to 3 are the cases of gripMove.
    g.set(m_dimActual, KtGrip::kDirection, this, 3, along.perpVector(), KtGePoint3d());
    grips.SetAtGrow(grips.GetSize(), g);
    if (mode == 2)
        return 1;
    g.set(m_xLine1, KtGrip::kPoint, this, 0, AcGeVector3d::kXAxis, KtGePoint3d());
    grips.SetAtGrow(grips.GetSize(), g);
    g.set(m_xLine2, KtGrip::kPoint, this, 1, AcGeVector3d::kXAxis, KtGePoint3d());
    grips.SetAtGrow(grips.GetSize(), g);
    g.set(m_textActual, KtGrip::kPoint, this, 2, AcGeVector3d::kXAxis, KtGePoint3d());
    grips.SetAtGrow(grips.GetSize(), g);
    return 1;
}

int KtDbDimLin::gripMove(KtView*, KtGrip& grip, KtEvent& event)
{
    const KtGePoint3d p = event.WorldPoint();
    // An unusable pointer position is turned away before the change object exists, so nothing is
    // recorded for it.
    if (!KtDimUsablePoints(&p, 1))
        return 0;
    KtEntityChange change(*this);
    switch (grip.id()) {
    case 0:
    case 1:
        (grip.id() == 0 ? m_xLine1 : m_xLine2) = p;
        // An aligned dimension measures from point 1 to point 2, so moving either one gives it a
        // new direction.
        if (DMT() == kDmtAligned)
            SetRotation(KtGeAngle(Direction(m_xLine1, m_xLine2)));
        break;
    case 2: {
        const double height = m_format.m_font.Height();
        std::uint32_t flags = FormatFlags();
        // The text height serves as the capture distance. With height 2, a drop 1.5 from the
        // actual dimension point clears both text flags and takes the line along; a drop further
        // off but 0.5 from the line is user placed on it; one 3 from the line is user placed and
        // away.
        if (height > m_dimActual.DistanceTo(p)) {
            flags &= ~(kTextUserPlaced | kTextAway);
            m_dimLine = p;
        } else {
            KtGePoint3d e1, e2;
            LeaderPts(e1, e2);
            if (DistanceToSegment(p, e1, e2) >= height)
                flags |= kTextAway;
            else
                flags &= ~kTextAway;
            flags |= kTextUserPlaced;
        }
        SetFormatFlags(flags);
        // Assigned directly: SetTextPosition would set the user-placed flag again, even where the
        // drop has just cleared it.
        m_textPosition = p;
        break;
    }
    case 3: {
        m_dimLine = p;
        const std::uint32_t flags = FormatFlags();
        // Compared with the whole mask because the flag has more than one bit. Text the user
        // placed on the line follows it, but only across: at rotation 0, text at (5,0) and a drag
        // to (9,4) give k = 4 and new text at (5,4).
        if ((flags & kTextUserPlaced) == kTextUserPlaced && !(flags & kTextAway)) {
            const double across = double(m_rotation) + kQuarter;
            const double k = m_textPosition.DistanceTo(p) * std::cos(Direction(m_textPosition, p) - across);
            m_textPosition = Polar(m_textPosition, k, across);
        }
        break;
    }
    default:
        break;
    }
    Regen();
    return 1;
}

// ---- Transform, stretch ------------------------------------------------------------------------

int KtDbDimLin::TransformBy(const KtGeMatrix3d& m)
{
    // The fifth point lies one unit from extension point 1 along the rotation. Once all five are
    // transformed, the direction between those two is the new rotation, which covers mirroring as
    // well as turning. The work is done on copies, so a refusal leaves the members alone.
    KtGePoint3d points[5] = {m_xLine1, m_xLine2, m_dimLine, m_textPosition,
                             Polar(m_xLine1, 1.0, double(m_rotation))};
    for (KtGePoint3d& p : points)
        p.transformBy(m);
    // A matrix that sends a point where no drawing can hold it changes nothing.
    if (!KtDimUsablePoints(points, 5))
        return 0;
    // The undo record has to be taken before the first member is overwritten.
    if (KtDbDrawing* dwg = GetDwg())
        dwg->UndoRecordChange(this);
    m_xLine1 = points[0];
    m_xLine2 = points[1];
    m_dimLine = points[2];
    m_textPosition = points[3];
    double r = Direction(points[0], points[4]);
    CAD_DimSnapQuarterAngle(r);
    m_rotation = KtGeAngle(r);
    const unsigned dmt = DMT();
    // A turned horizontal or vertical dimension no longer follows its axis, and LeaderPts would
    // still pin its ends to it, so it becomes a rotated one.
    if (m.getRotation() != 0.0 && (dmt == kDmtHorizontal || dmt == kDmtVertical))
        BecomeRotated();
    if (DMT() == kDmtAligned || DMT() == kDmtRotated) {
        // Turns text that would read upside down by half a turn: 135 degrees becomes 315, and 200
        // becomes 20. The type is read afresh above because BecomeRotated may just have changed
        // it.
        if (r > kQuarter && r <= kPi)
            SetTextRotation(KtGeAngle(r + kPi));
        else if (r > kPi && r <= kThreeQuarters)
            SetTextRotation(KtGeAngle(r - kPi));
    }
    KtDbEntity::TransformBy(m);
    Regen();
    return 1;
}

int KtDbDimLin::StretchPoints(const KtStretch& stretch, KtSet& set, KtView* view)
{
    KtGeDML record;
    GetDIMLIN(record);
    bool moved = false;
    for (KtGePoint3d& p : record.m_points) {
        // Each point is tested on its own, so a region around one extension point moves that point
        // alone and changes the measured length.
        if (!KtDimPointInStretch(p, stretch, view))
            continue;
        p = p + stretch.displacement;
        moved = true;
    }
    if (!moved || !KtDimUsablePoints(record.m_points, 4))
        return 0;
    // The lambda writes to the entity it is handed, not to this one, and SetDIMLIN brings the
    // change bracket and the rebuild.
    return KtStretchApply(*this, stretch, set, [&](KtDbDimLin& e) { e.SetDIMLIN(record); });
}

int KtDbDimLin::Stretch2D(const KtStretch& stretch, KtSet& set) { return StretchPoints(stretch, set, nullptr); }

int KtDbDimLin::Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set)
{
    // A null view would make StretchPoints test in plan, so it is refused here.
    if (!view)
        return 0;
    return StretchPoints(stretch, set, view);
}

KtGeMatrix3d KtDbDimLin::ECSMatrix() const
{
    const AcGeVector3d z = m_normal;
    const AcGeVector3d x(std::cos(double(m_rotation)), std::sin(double(m_rotation)), 0.0);
    // Y is the cross product of Z and X, which keeps the frame right-handed; with the normal on
    // the Z axis and rotation 0 it is the world axes moved to extension point 1.
    return ECSFrame(m_xLine1, x, z.crossProduct(x), z);
}

// ---- Inquiry ----------------------------------------------------------------------------------

void KtDbDimLin::Inquire(KtDlg_InquireProperties* d)
{
    if (!d)
        return;
    KtGeDML record;
    GetDIMLIN(record);
    // Zero stands for a type not listed below and gives an empty label.
    unsigned typeName = 0;
    switch (DMT()) {
    case kDmtHorizontal: typeName = kIdsHorizontal; break;
    case kDmtVertical: typeName = kIdsVertical; break;
    case kDmtRotated: typeName = kIdsRotated; break;
    case kDmtAligned: typeName = kIdsAligned; break;
    default: break;
    }
    int row = 0;
    row = d->AddLabelRow(kIdsType8948, typeName ? LoadedString(typeName) : std::string(), row);
    row = d->AddPointRow(kIdsExtension1StartPoint, record.m_points[0], kFmtLength, row);
    row = d->AddPointRow(kIdsExtension2StartPoint, record.m_points[1], kFmtLength, row);
    row = d->AddPointRow(kIdsDimensionLineMidPoint, record.m_points[2], kFmtLength, row);
    row = d->AddNumberRow(kIdsLength8905, Length(), kFmtLength, row);
    row = d->AddNumberRow(kIdsAngle8856, double(record.m_rotation), kFmtSpan, row);
    row = d->AddLabelRow(kIdsFormatString, record.m_format.m_label, row);
    row = d->AddNumberRow(kIdsPlusTolerance, record.m_format.m_tolerancePlus, kFmtLength, row);
    row = d->AddNumberRow(kIdsMinusTolerance, record.m_format.m_toleranceMinus, kFmtLength, row);
    row = d->AddLabelRow(kIdsFont, KtGetTextEntityHost().FontName(record.m_format.m_font.FaceRow()), row);
    d->AddPropertyRows(this, row, kDimInquireSelection);
}

// ---- Record -------------------------------------------------------------------------------------

void KtDbDimLin::Save_CAD3D(KtSaveContext& ctx)
{
    KtDbDimension::Save_CAD3D(ctx);
    // The entity flag decides whether z is written. Load_CAD3D tests the same flag and must read
    // the points and the angle in the same order.
    const bool in3D = (ctx.GetEntityFlags() & kRec3d) != 0;
    for (const KtGePoint3d* p : {&m_xLine1, &m_xLine2, &m_dimLine, &m_textPosition}) {
        if (in3D)
            ctx.WritePoint3d(*p);
        else
            ctx.WritePoint2d(AcGePoint2d(p->x, p->y));
    }
    ctx.WriteAngle(m_rotation);
}

void KtDbDimLin::Load_CAD3D(KtLoad& load)
{
    KtDbDimension::Load_CAD3D(load);
    const bool in3D = (load.GetEntityFlags() & kRec3d) != 0;
    for (KtGePoint3d* p : {&m_xLine1, &m_xLine2, &m_dimLine, &m_textPosition}) {
        if (in3D)
            load.ReadPoint3d(*p);
        else
            load.ReadPoint2d(*p);
    }
    load.ReadAngle(m_rotation);
    // When merging, the points and the rotation must already be read, as TransformBy works on
    // both; it ends in its own Regen, so only the other branch calls one.
    if (load.GetLoadFlags() & KtLoad::kLoadMerge)
        TransformBy(load.GetTransform());
    else
        Regen();
}
