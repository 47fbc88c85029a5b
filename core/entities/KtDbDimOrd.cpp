/*
 * Keeps an ordinate dimension: a datum origin, a feature point, the end of its leader and the
 * text's point. SetDIMORD replaces all four and the format as one checked change and rebuilds the
 * parts, while the single-point setters only bracket their assignment. The edits treat the origin
 * differently: a transform leaves it in place, so the distances shown change, whereas a stretch
 * carries it along with the other points. Range checks, the refusal status and the stretch test
 * come from the linear dimension.
 */
#include "core/entities/KtDbDimOrd.h"

#include <cmath>

#include "core/entities/CAD_DimOrd.h"
#include "core/entities/KtCurveAids.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbDimLin.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtDimBuild.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtGrip.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Mth.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/records/KtGeDimension.h"
#include "resources/lexifile/LexifileStringIds.h"

using namespace kt_curves;

const KtDbClass KtDbDimOrd::classKtDbDimOrd{"KtDbDimOrd", KtDbDimOrd::kType, &KtDbDimOrd::CreateObject};

namespace {

// Must stay below classKtDbDimOrd, which has to be constructed before it is registered.
const KtDbClassRegistration registration(KtDbDimOrd::classKtDbDimOrd);

constexpr int kCmdDimFormatMenu = 266;

std::string LoadedString(unsigned id)
{
    char text[256] = {};
    if (CAD_MsgLoadString(nullptr, id, text, sizeof text) != KT_STATUS_OK)
        return std::string();
    return text;
}

} // namespace

// ---- Lifecycle ----------------------------------------------------------------------------

KtDbDimOrd::KtDbDimOrd() = default;

KtDbDimOrd::KtDbDimOrd(const KtDbDimOrd& other) : KtDbDimension() { CopyData(other); }

KtDbDimOrd& KtDbDimOrd::operator=(const KtDbDimOrd& other)
{
    if (this != &other)
        CopyData(other);
    return *this;
}

KtDbDimOrd::~KtDbDimOrd() = default;

// Serves the copy constructor, the assignment and, through the former, Copy. Both base levels are
// copied first; the normal is then set to the Z axis whatever the source holds.
void KtDbDimOrd::CopyData(const KtDbDimOrd& other)
{
    KtDbEntity::CopyData(other);
    KtDbDimension::CopyData(other);
    m_origin = other.m_origin;
    m_defining = other.m_defining;
    m_leaderEnd = other.m_leaderEnd;
    m_textPosition = other.m_textPosition;
    SetNormalMember(AcGeVector3d::kZAxis);
}

// ---- Members ------------------------------------------------------------------------------

void KtDbDimOrd::SetOrigin(const KtGePoint3d& p)
{
    // Like the three setters after it, records a change of its own but calls no Regen, so the
    // caller rebuilds the parts. To change several points as one step, use SetDIMORD.
    KtEntityChange change(*this);
    m_origin = p;
}

void KtDbDimOrd::SetDefiningPoint(const KtGePoint3d& p)
{
    KtEntityChange change(*this);
    m_defining = p;
}

void KtDbDimOrd::SetLeaderEndPoint(const KtGePoint3d& p)
{
    KtEntityChange change(*this);
    m_leaderEnd = p;
}

void KtDbDimOrd::SetTextPosition(const KtGePoint3d& p)
{
    KtEntityChange change(*this);
    m_textPosition = p;
}

int KtDbDimOrd::IsUsingXAxis() const
{
    double s = 0.0, c = 1.0;
    const double a =
        KtGeAngle::Angle(AcGePoint2d(m_defining.x, m_defining.y), AcGePoint2d(m_leaderEnd.x, m_leaderEnd.y));
    CAD_MthSinCos(a, &s, &c);
    // Answers 1 when the leader runs more up or down than sideways; the sign of the direction does
    // not matter. From (0,0) a leader end at (1,5) gives 1 and one at (5,1) gives 0, as does an
    // exact tie.
    return std::fabs(s) > std::fabs(c) ? 1 : 0;
}

void KtDbDimOrd::GetDIMORD(KtGeDMO& record) const
{
    // This order is shared with SetDIMORD and Inquire, which index the record by it.
    record.m_points[0] = m_origin;
    record.m_points[1] = m_defining;
    record.m_points[2] = m_leaderEnd;
    record.m_points[3] = m_textPosition;
    record.m_format = DMF();
}

KtStatus KtDbDimOrd::SetDIMORD(const KtGeDMO& record)
{
    // Tested before BeginChange, so a refused record changes no member and opens no bracket.
    if (!KtDimUsablePoints(record.m_points, 4))
        return KtDimStatusUnusable();
    BeginChange(nullptr);
    m_origin = record.m_points[0];
    m_defining = record.m_points[1];
    m_leaderEnd = record.m_points[2];
    m_textPosition = record.m_points[3];
    SetDMF(record.m_format);
    EndChange();
    // The rebuild follows the closed bracket and sees all four points and the format in their new
    // state.
    Regen();
    return KT_STATUS_OK;
}

bool KtDbDimOrd::IsGeometryValid()
{
    // The same test that SetDIMORD applies to a record.
    const KtGePoint3d points[4] = {m_origin, m_defining, m_leaderEnd, m_textPosition};
    return KtDimUsablePoints(points, 4);
}

bool KtDbDimOrd::Is3D() const
{
    const KtGePoint3d points[4] = {m_origin, m_defining, m_leaderEnd, m_textPosition};
    return KtDimAnyPointRaised(points, 4);
}

// ---- Parts ----------------------------------------------------------------------------------

bool KtDbDimOrd::Build(KtDbDrawing* drawing) { return CAD_DimOrdBuild(drawing, this, m_property) == KT_STATUS_OK; }

void KtDbDimOrd::AppendContextMenu_Edit(int, KtCmd* cmd) { CAD_MnuAppend(cmd, kCmdDimFormatMenu, 0); }

void KtDbDimOrd::AddControls(KtControlBarFace* bar, int how)
{
    bar->AddControl(kCtlDimFormat, 0, false);
    bar->AddControl(kCtlLabelText, 0, false);
    bar->AddControl(kCtlOrigin, 0, false);
    bar->AddControl(kCtlOrdinate, 0, false);
    bar->AddControl(kCtlText, 0, false);
    bar->AddCommand(kCmdEditVertices, 0x80, false);
    KtDbDimension::AddControls(bar, how);
}

// ---- Grips ----------------------------------------------------------------------------------

int KtDbDimOrd::GetGripPoints(KtGripArray& grips, std::uint32_t) const
{
    KtGrip g;
    g.SetFlags(16);
    // Three grips for four points: the leader end has none of its own and moves with the text
    // grip. The index in this array is the grip's id and must match the cases of gripMove.
    const KtGePoint3d* points[3] = {&m_origin, &m_defining, &m_textPosition};
    for (int id = 0; id < 3; ++id) {
        g.set(*points[id], KtGrip::kPoint, this, id, AcGeVector3d::kXAxis, KtGePoint3d());
        grips.SetAtGrow(grips.GetSize(), g);
    }
    return 1;
}

int KtDbDimOrd::gripMove(KtView*, KtGrip& grip, KtEvent& event)
{
    const KtGePoint3d p = event.WorldPoint();
    if (!KtDimUsablePoints(&p, 1))
        return 0;
    {
        // The inner block ends the change object's life before Regen, so the recorded change
        // covers the points only.
        KtEntityChange change(*this);
        switch (grip.id()) {
        case 0: m_origin = p; break;
        case 1: m_defining = p; break;
        case 2:
            // Leader end and text go to the same place, so the leader keeps ending at its text.
            m_leaderEnd = p;
            m_textPosition = p;
            break;
        default: break;
        }
    }
    Regen();
    return 1;
}

// ---- Transform, stretch ------------------------------------------------------------------------

int KtDbDimOrd::TransformBy(const KtGeMatrix3d& m)
{
    // The origin is the datum and stays where it is: a moved drawing shows
    // its features' new distances from it.
    KtGePoint3d points[3] = {m_defining, m_leaderEnd, m_textPosition};
    for (KtGePoint3d& p : points)
        p.transformBy(m);
    // Works on transformed copies; one point out of range refuses the whole matrix with the
    // members untouched. The origin needs no check, as it is not changed.
    if (!KtDimUsablePoints(points, 3))
        return 0;
    // Recorded ahead of the assignments below, while the old points are still in place.
    if (KtDbDrawing* dwg = GetDwg())
        dwg->UndoRecordChange(this);
    m_defining = points[0];
    m_leaderEnd = points[1];
    m_textPosition = points[2];
    KtDbEntity::TransformBy(m);
    Regen();
    return 1;
}

int KtDbDimOrd::StretchPoints(const KtStretch& stretch, KtSet& set, KtView* view)
{
    KtGeDMO record;
    GetDIMORD(record);
    bool inside = false;
    // One point inside the region is enough, and the search stops at the first.
    for (const KtGePoint3d& p : record.m_points)
        if (KtDimPointInStretch(p, stretch, view)) {
            inside = true;
            break;
        }
    if (!inside)
        return 0;
    // All four points move together, so the measured distances stay. With the origin at (0,0), the
    // feature at (10,5) and a displacement of (3,0), they become (3,0) and (13,5), still 10 and 5
    // apart.
    for (KtGePoint3d& p : record.m_points)
        p = p + stretch.displacement;
    if (!KtDimUsablePoints(record.m_points, 4))
        return 0;
    return KtStretchApply(*this, stretch, set, [&](KtDbDimOrd& e) { e.SetDIMORD(record); });
}

int KtDbDimOrd::Stretch2D(const KtStretch& stretch, KtSet& set) { return StretchPoints(stretch, set, nullptr); }

int KtDbDimOrd::Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set)
{
    // StretchPoints takes a null view to mean the plan test, so a 3D stretch without a view is
    // refused.
    if (!view)
        return 0;
    return StretchPoints(stretch, set, view);
}

KtGeMatrix3d KtDbDimOrd::ECSMatrix() const
{
    AcGeVector3d x, y;
    // The dimension stores no rotation, so the X and Y axes are derived from the normal alone; the
    // frame sits at the feature point, not at the origin.
    KtGe::ArbitraryAxes(m_normal, x, y);
    return ECSFrame(m_defining, x, y, m_normal);
}

// ---- Inquiry ----------------------------------------------------------------------------------

void KtDbDimOrd::Inquire(KtDlg_InquireProperties* d)
{
    if (!d)
        return;
    KtGeDMO record;
    GetDIMORD(record);
    // Each call returns the row for the next one, so the order of the calls is the order shown.
    int row = 0;
    row = d->AddLabelRow(kIdsType8948, LoadedString(kIdsOrdinate), row);
    row = d->AddPointRow(kIdsOrdinateOriginPoint, record.m_points[0], kFmtLength, row);
    row = d->AddPointRow(kIdsOrdinateFeaturePoint, record.m_points[1], kFmtLength, row);
    row = d->AddPointRow(kIdsTextLocation, record.m_points[2], kFmtLength, row);
    row = d->AddLabelRow(kIdsFormatString, record.m_format.m_label, row);
    row = d->AddNumberRow(kIdsPlusTolerance, record.m_format.m_tolerancePlus, kFmtLength, row);
    row = d->AddNumberRow(kIdsMinusTolerance, record.m_format.m_toleranceMinus, kFmtLength, row);
    row = d->AddLabelRow(kIdsFont, KtGetTextEntityHost().FontName(record.m_format.m_font.FaceRow()), row);
    d->AddPropertyRows(this, row, kDimInquireSelection);
}

// ---- Record -------------------------------------------------------------------------------------

void KtDbDimOrd::Save_CAD3D(KtSaveContext& ctx)
{
    KtDbDimension::Save_CAD3D(ctx);
    // Without the flag z is left out of the record. Load_CAD3D decides by the same flag and must
    // list the points in the same order.
    const bool in3D = (ctx.GetEntityFlags() & kRec3d) != 0;
    for (const KtGePoint3d* p : {&m_origin, &m_defining, &m_leaderEnd, &m_textPosition}) {
        if (in3D)
            ctx.WritePoint3d(*p);
        else
            ctx.WritePoint2d(AcGePoint2d(p->x, p->y));
    }
}

void KtDbDimOrd::Load_CAD3D(KtLoad& load)
{
    KtDbDimension::Load_CAD3D(load);
    const bool in3D = (load.GetEntityFlags() & kRec3d) != 0;
    for (KtGePoint3d* p : {&m_origin, &m_defining, &m_leaderEnd, &m_textPosition}) {
        if (in3D)
            load.ReadPoint3d(*p);
        else
            load.ReadPoint2d(*p);
    }
    // A merged dimension goes through TransformBy, which leaves the origin as read and does its
    // own rebuild; otherwise the parts are rebuilt here.
    if (load.GetLoadFlags() & KtLoad::kLoadMerge)
        TransformBy(load.GetTransform());
    else
        Regen();
}
