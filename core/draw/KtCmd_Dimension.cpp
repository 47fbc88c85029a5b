/*
 * Places linear, angular, radius, diameter, centre mark and ordinate dimensions from clicks and
 * picks, and lets the grips of the last linear one be dragged. Events fill a dimension record, and
 * AddDimension stores it as an entity inside an undo step. Entities are remembered by UID and
 * looked up again at later events, since a delete or undo can remove them in between. The linear
 * commands also carry a base point, a line position and a rotation from one dimension to the next
 * to form a series. Pressing on a grip stacks KtCmd_DimEdit on top, which reads the dimension and
 * the grip from the command below.
 */
#include "core/commands/CAD_LastMethod.h"
#include "core/draw/KtCmd_Dimension.h"

#include <cmath>

#include "core/app/KtApp.h"
#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmdStack.h"
#include "core/commands/KtGrips.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/draw/KtCmd_Circle.h"
#include "core/draw/KtCmd_Poly.h"
#include "core/draw/KtDrawAids.h"
#include "core/edit/KtEditHost.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtGrip.h"
#include "core/geomops/CAD_Geo.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/CAD_Find.h"
#include "core/polys/CAD_PickPolySeg.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/render/KtView.h"
#include "core/tables/CAD_Dim.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtStatus.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

using namespace KtDrawAids;

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2;
constexpr unsigned long kSnapHover = 0x8200000;
constexpr unsigned long kSnapHoverFirst = 0x200000;
constexpr unsigned long kSnapClick = 0x20002;
constexpr unsigned long kSnapPlain = 0x1A0000;
constexpr unsigned kZeroAnySaved = 0x2;
constexpr unsigned kUnsaveQuiet = 0x2;
constexpr uint32_t kAddErrors = 0x30;
constexpr uint32_t kSeriesFlag = 0x10000;
constexpr uint32_t kShortStyle = 0x2000;
constexpr uint32_t kOneLeader = 0x4000;
constexpr int kKeyCtrl = 1;
constexpr int kCursorArrow = 5;
constexpr int kCursorPickBox = 4;
constexpr int kEditVertices = 157;
constexpr int kDefaultCommand = 101;
constexpr unsigned kRenderCopy = 128;
constexpr uint32_t kInvalidate = 0x20000000;
constexpr unsigned kModeCopy = 0x10;
constexpr double kStraight = 1e-6;

// Entity type codes the picks read.
constexpr int kTypeLine = 1;
constexpr int kTypeArc = 2;
constexpr int kTypeCircle = 3;
constexpr int kTypePolyFirst = 4;
constexpr int kTypePolyLast = 6;
constexpr int kTypeInsert = 14;
constexpr int kTypeEllipse = 18;
constexpr int kTypeGroup = 19;

// The edit-bar controls.
constexpr int kCtlFormat = 2348;
constexpr int kCtlAngText = 2349;
constexpr int kCtlDiaAngle = 2350;
constexpr int kCtlDiaText = 2351;
constexpr int kCtlLinAngle = 2352;
constexpr int kCtlBaseline = 2353;
constexpr int kCtlDefault = 2354;
constexpr int kCtlMethod = 2355;
constexpr int kCtlLinText = 2356;
constexpr int kCtlOrdText = 2357;
constexpr int kCtlOrdPoint = 2358;
constexpr int kCtlOrdOrigin = 2359;
constexpr int kCtlOrdTextPos = 2360;

void Beep() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

bool Finite2(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The point at a polar offset, with z kept: from (1, 2, 5) at 90 degrees and distance 3 it is (1,
// 5, 5).
KtGePoint3d Along(const KtGePoint3d& from, double angle, double distance)
{
    return KtGePoint3d(from.x + distance * std::cos(angle), from.y + distance * std::sin(angle), from.z);
}

double Direction(const KtGePoint3d& from, const KtGePoint3d& to) { return std::atan2(to.y - from.y, to.x - from.x); }

// A UID of 0 stands for no entity. The result is null for that, for a missing drawing and for an
// entity that has gone, so callers test it at each use.
KtDbEntity* ByUid(KtDwg* dwg, std::uint32_t uid)
{
    KtDbDrawing* host = dwg && uid ? dwg->EntityHost() : nullptr;
    return host ? host->FindEntityByUID(uid) : nullptr;
}

void FillFormatFor(KtDwg* dwg, KtGeDMF& format, unsigned dmt)
{
    if (dwg)
        CAD_DimInitDMF(dwg->Variables(), format, dmt);
}

bool IsPoly(int type) { return type >= kTypePolyFirst && type <= kTypePolyLast; }

template <class C> void Register(const char* name)
{
    KtRegisterCommandClass(name, [] { return static_cast<KtCmd*>(new C); });
}

// Built once at static initialisation through kRegistrations, which makes the commands creatable
// by name. KtCmd_DimEdit is not among them, because the linear command's LBDown creates it
// directly.
struct Registrations {
    Registrations()
    {
        Register<KtCmd_DimensionHorizontal>("KtCmd_DimensionHorizontal");
        Register<KtCmd_DimensionVertical>("KtCmd_DimensionVertical");
        Register<KtCmd_DimensionAligned>("KtCmd_DimensionAligned");
        Register<KtCmd_DimensionRotated>("KtCmd_DimensionRotated");
        Register<KtCmd_DimensionAngular>("KtCmd_DimensionAngular");
        Register<KtCmd_DimensionRadius>("KtCmd_DimensionRadius");
        Register<KtCmd_DimensionDiameter>("KtCmd_DimensionDiameter");
        Register<KtCmd_DimensionCenterline>("KtCmd_DimensionCenterline");
        Register<KtCmd_DimensionOrdinate>("KtCmd_DimensionOrdinate");
    }
};
const Registrations kRegistrations;

} // namespace

unsigned KtDimCommandType(int commandId)
{
    // Zero and negative results both become 0, so a negative code can't turn into a large unsigned
    // type.
    const int type = KtApp::CoreDimCmdToDMT(commandId);
    return type > 0 ? unsigned(type) : 0u;
}

void KtDimFillControlSet(int id, bool underDefault)
{
    CAD_SetLastDimensionMethod(id);
    // The draw-method menu and its divider belong to the bars' draw-method
    // store, which this program does not have yet.
    KtControlBarFace* bar = KtEditBarFace();
    // The last method is recorded above even when there is no bar or it declines the set.
    if (!bar || !bar->BeginControlSet(id))
        return;
    bar->AddControl(kCtlFormat, 0, false);
    // Stays true for the linear, angular, radius and diameter commands; the centre mark, the
    // ordinate and unknown ids lose the vertex editing button.
    bool editButton = true;
    // The range tests here and below rely on the command ids of a family lying next to each other.
    if (id >= kCmdDimensionHorizontal && id <= kCmdDimensionRotated) {
        if (!underDefault)
            bar->AddControl(kCtlMethod, 0, false);
        bar->AddControl(kCtlLinText, 0, false);
        if (id == kCmdDimensionRotated)
            bar->AddControl(kCtlLinAngle, 0, false);
        if (!underDefault) {
            bar->AddControl(kCtlDefault, 0, false);
            bar->AddControl(kCtlBaseline, 0, false);
        }
    } else if (id == kCmdDimensionAngular) {
        bar->AddControl(kCtlAngText, 0, false);
    } else if (id >= kCmdDimensionRadius && id <= kCmdDimensionCenterline) {
        bar->AddControl(kCtlDiaAngle, 0, false);
        if (id != kCmdDimensionCenterline)
            bar->AddControl(kCtlDiaText, 0, false);
        editButton = id != kCmdDimensionCenterline;
    } else {
        editButton = false;
        if (id == kCmdDimensionOrdinate) {
            bar->AddControl(kCtlOrdText, 0, false);
            bar->AddControl(kCtlOrdOrigin, 0, false);
            bar->AddControl(kCtlOrdPoint, 0, false);
            bar->AddControl(kCtlOrdTextPos, 0, false);
        }
    }
    if (editButton)
        bar->AddCommand(kEditVertices, 128, false);
    bar->EndControlSet();
}

double KtDimUsableOffset(double value, double fallback)
{
    // Zero is a usable offset and is kept; -3, NaN and infinity give the fallback.
    return std::isfinite(value) && value >= 0.0 ? value : fallback;
}

// Works out the rotation first, then the point the dimension line passes through. dim is written
// after the last check, so a false return leaves it as the caller passed it. The format must be
// filled beforehand, because the series flag is added to it.
bool KtDimPlaceLine(const KtGePoint3d& p1, const KtGePoint3d& p2, const KtDimLinePlacement& how, KtGeDML& dim)
{
    if (!Finite2(p1) || !Finite2(p2))
        return false;
    double rotation = 0;
    switch (how.type) {
    case 2: rotation = kHalfPi; break;
    case 3: rotation = how.rotatedAngle; break;
    // An aligned dimension follows its two points, 45 degrees for (0, 0) to (3, 3). Inside a
    // series it keeps the previous rotation instead, so the dimension lines stay parallel.
    case 9: rotation = how.continuing ? double(how.previousRotation) : Direction(p1, p2); break;
    default: rotation = 0; break;
    }
    if (!std::isfinite(rotation))
        return false;
    KtGePoint3d line;
    // Projects the previous line position onto the normal through p2. With rotation 0, p2 (10, 0)
    // and previous line (5, 4), t is 4 and the new line passes through (10, 4). A flip turns the
    // normal and the sign of t together, so the result is the same point.
    if (how.continuing && (how.method == 1 || how.method == 2)) {
        const double a = Direction(p2, how.previousLine);
        const double n = how.flip ? rotation - kHalfPi : rotation + kHalfPi;
        const double d = p2.distanceTo(how.previousLine);
        double t = d * std::cos(a - n);
        if (how.method == 2) {
            const double extra = KtDimUsableOffset(how.baselineOffset, 0.0);
            // The extra distance goes away from p2 on whichever side the line lies: t of 4 with an
            // offset of 3 becomes 7, and -4 becomes -7. Zero counts as the positive side.
            t += t >= 0 ? extra : -extra;
        }
        if (!std::isfinite(t))
            return false;
        line = Along(p2, n, t);
    } else {
        const double r = KtGeAngle::Difference(rotation, Direction(p1, p2));
        const double q = KtGeAngle::Normal(r);
        // True when p2 lies against the rotation's direction, as with rotation 0 and points picked
        // from right to left. The line then goes to the other side, unless flip cancels it.
        const bool reversed = q > kHalfPi && q < 3 * kHalfPi;
        const double offset = KtDimUsableOffset(how.defaultOffset, 0.0);
        double n = 0;
        KtGePoint3d start;
        // The side changes when exactly one of reversed and flip holds. For (0, 0) to (10, 0),
        // rotation 0 and offset 2, the line passes through (10, 2) unflipped and through (0, -2)
        // flipped.
        if (reversed != (how.flip != 0)) {
            n = KtGeAngle::Normal(rotation - kHalfPi);
            start = r > kPi ? p2 : p1;
        } else {
            n = KtGeAngle::Normal(rotation + kHalfPi);
            start = r < kPi ? p2 : p1;
        }
        line = Along(start, n, offset);
    }
    dim.m_points[0] = p1;
    dim.m_points[1] = p2;
    dim.m_points[2] = line;
    dim.m_points[3] = line;
    dim.m_rotation = KtGeAngle(rotation);
    // Under method 1 the new dimension is marked itself; under method 2 MarkPrevious puts the flag
    // on the one before.
    if (how.continuing && how.method == 1)
        dim.m_format.m_flags |= kSeriesFlag;
    return true;
}

// ---- KtCmd_DimDraw ----

KtCmd_DimDraw::KtCmd_DimDraw() = default;
KtCmd_DimDraw::~KtCmd_DimDraw() = default;

int KtCmd_DimDraw::Init(unsigned wParam, long lParam)
{
    EnableApplicationSubclass(1);
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_DimDraw::End(unsigned wParam, long lParam)
{
    SetSnapDefault(1);
    KtCmd::End(wParam, lParam);
}

KtDbEntity* KtCmd_DimDraw::LastDimension() const { return ByUid(m_dwg, m_lastUid); }

// Null clears the record, as UID 0 resolves to no entity.
void KtCmd_DimDraw::SetLastDimension(const KtDbEntity* entity) { m_lastUid = entity ? entity->GetUID() : 0; }

// The result points into m_grips and goes stale when ReloadGrips refills it, so a caller that
// keeps it copies it, as KtCmd_DimEdit::Start does. A dimension that has gone gives null even if
// its grips are still loaded.
KtGrip* KtCmd_DimDraw::GripUnderCursor() const
{
    if (!m_grips || m_gripIndex < 0 || !LastDimension() || unsigned(m_gripIndex) >= m_grips->GetHandleCount())
        return nullptr;
    return &(*m_grips)[unsigned(m_gripIndex)];
}

void KtCmd_DimDraw::ReloadGrips()
{
    // The index belongs to the old set of grips and means nothing once they are fetched again.
    m_gripIndex = -1;
    KtDbEntity* last = LastDimension();
    if (!m_grips)
        m_grips = std::make_unique<KtGrips>(m_dwg, KtGrips::kPrivate);
    else
        m_grips->RemoveAll();
    if (!last) {
        // The dimension went (deleted or undone): no grips of it remain.
        m_gripsShown = false;
        return;
    }
    m_grips->GetGripPoints(last);
}

int KtCmd_DimDraw::DrawRubberbandUser(KtDC* dc, uint32_t flags, void*)
{
    // Returns 1 here too: having no grips to show counts as drawn.
    if (!m_gripsShown || !m_grips || !LastDimension())
        return 1;
    if (!(flags & kInvalidate) && dc)
        m_grips->DrawGrips(dc, 0);
    return 1;
}

// Stores record as an entity and returns it, or null on failure. record is cast by kind alone, so
// the two must agree: Linear needs a KtGeDML, Angular a KtGeDMA, Diametral a KtGeDMD and Ordinate
// a KtGeDMO. The optional before callback runs after the entity exists but within the same undo
// step, so what it records is undone together with the new dimension.
KtDbEntity* KtCmd_DimDraw::AddDimension(KtDimKind kind, const void* record, unsigned dmt,
    void (*before)(KtCmd_DimDraw&, KtDbEntity*))
{
    KtDwg* dwg = m_dwg;
    if (!dwg || !record)
        return nullptr;
    KtDwgAddDrawing add(*dwg);
    KtProperty property = add.CurrentProperty();
    // Dimensions are drawn in the current colour and width, line style 0.
    if (KtDbDrawing* host = add.EntityHost()) {
        const std::int32_t pen = host->Merge(dwg->PenColor(), dwg->PenWidth(), 0);
        // Without a pen row the property keeps the pen it came with.
        if (pen != KtDbDrawing::kNoRow)
            property.SetPen(pen);
    }
    property.SetFlags(std::int32_t(dmt));
    // Every dimension is an undo step of its own.
    dwg->UndoOpen(m_commandId);
    KtDbEntity* entity = nullptr;
    KtStatus status = KT_STATUS_OK;
    switch (kind) {
    case KtDimKind::Linear:
        status = CAD_EntAddDimLin(&add, static_cast<const KtGeDML*>(record), &property, &entity);
        break;
    case KtDimKind::Angular:
        status = CAD_EntAddDimAng(&add, static_cast<const KtGeDMA*>(record), &property, &entity);
        break;
    case KtDimKind::Diametral:
        status = CAD_EntAddDimDia(&add, static_cast<const KtGeDMD*>(record), &property, &entity);
        break;
    case KtDimKind::Ordinate:
        status = CAD_EntAddDimOrd(&add, static_cast<const KtGeDMO*>(record), &property, &entity);
        break;
    }
    // An error drops the entity, so the callback is skipped; KtPolyEntityAdded is still called,
    // with null.
    if (CAD_MsgIsErr(kAddErrors, status))
        entity = nullptr;
    if (entity && before)
        before(*this, entity);
    KtPolyEntityAdded(*dwg, add, entity);
    return entity;
}

// ---- KtCmd_DimensionLinear ----

int KtCmd_DimensionLinear::Init(unsigned wParam, long lParam)
{
    // Started from the default command, the bar leaves out the method, default offset and baseline
    // controls.
    KtCmd* active = KtGetCmdHost().ActiveCommand();
    KtDimFillControlSet(m_commandId, active && active->GetCommandID() == kDefaultCommand);
    // A fresh command starts with no series and no last dimension; Start alone keeps both, because
    // it also runs between the dimensions of a series.
    m_continuing = false;
    m_lastUid = 0;
    return KtCmd_DimDraw::Init(wParam, lParam);
}

void KtCmd_DimensionLinear::FillFormat(KtGeDML& dim) const
{
    // Clearing the whole record first drops the points and the series flag left by the previous
    // preview or dimension.
    dim = KtGeDML();
    FillFormatFor(m_dwg, dim.m_format, m_type);
}

void KtCmd_DimensionLinear::StartAs(unsigned type)
{
    m_type = type;
    EnableMove(1);
    EnableLBUp(1);
    EnableLBDown(1);
    SetRubberband(kRbLinearDim, 0);
    SetMaxSave(2);
    // A series whose dimension went (Delete, Undo) ends with it.
    if (m_continuing && !LastDimension())
        m_continuing = false;
    if (m_continuing) {
        InitSave(0);
        KtGePoint3d base = m_base;
        // In a series the first point is already known, so it is entered here and the next click
        // gives the second. m_flip is kept as well, so the series stays on its side.
        SetNumPointsEntered(1);
        m_saves[0].world = base;
    } else {
        InitSave(0);
        m_flip = 0;
    }
    InitKeyFlags();
    SetMsgPrompt(m_continuing ? kIdsEnterSecondPoint : kIdsEnterFirstPoint);
    FillFormat(m_rubber.linear);
    KtCmd::Start();
}

void KtCmd_DimensionLinear::Start() { StartAs(m_type); }

KtStatus KtCmd_DimensionLinear::PlaceDimensionLine(KtView*, KtGeDML& dim, int flip, unsigned type)
{
    // Reads both entries of m_saves whatever the saved count is, so Move can put the pointer in
    // the second one before it is clicked. Without a drawing the offset is 1 and the method 0.
    KtDimLinePlacement how;
    how.type = type;
    how.flip = flip;
    how.continuing = m_continuing;
    how.method = m_dwg ? m_dwg->DimMethod() : 0;
    how.rotatedAngle = m_dwg ? m_dwg->DimRotationAngle() : KtGeAngle(0.0);
    how.defaultOffset = m_dwg ? m_dwg->DimDefaultOffset() : 1.0;
    how.baselineOffset = m_dwg ? m_dwg->BaselineOffset() : 0.0;
    how.previousRotation = m_previousRotation;
    how.previousLine = m_previousLine;
    return KtDimPlaceLine(m_saves[0].world, m_saves[1].world, how, dim) ? KT_STATUS_OK : kEntStatusNoMemory;
}

void KtCmd_DimensionLinear::Move(KtEvent* event)
{
    if (!event)
        return;
    KtView* view = event->GetView();
    if (m_savedCount == 0) {
        m_gripIndex = -1;
        if (m_gripsShown && m_grips && LastDimension()) {
            const CPoint device(event->GetMouseX(), event->GetMouseY());
            if (KtGrip* grip = m_grips->HitTest(view, device)) {
                // HitTest gives a pointer, while GripUnderCursor works from an index that it can
                // check against the current number of grips.
                for (unsigned i = 0; i < m_grips->GetHandleCount(); ++i)
                    if (&(*m_grips)[i] == grip)
                        m_gripIndex = int(i);
                m_grips->SetCursor(*grip, view, this);
                SetMsgPrompt(kIdsDragVertex);
                return;
            }
        }
        SetCursor(kCursorArrow, 0);
        SetMsgPrompt(kIdsEnterFirstPoint);
        SnapXYZ(event, kSnapHoverFirst, 0);
        return;
    }
    // The Ctrl key chooses the side live for a single dimension; within a series the side fixed
    // earlier holds.
    const int flip = m_continuing ? m_flip : (CtrlOf(event) ? 1 : 0);
    SetMsgPrompt(m_continuing ? kIdsEnterSecondPoint : kIdsEnterSecondPointCTRLFlip);
    if (SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    Unrubberband(view, 0);
    // A provisional second point: the saved count stays at 1, so the click still enters it in
    // LBUp.
    m_saves[1].world = event->WorldPoint();
    FillFormat(m_rubber.linear);
    if (PlaceDimensionLine(view, m_rubber.linear, flip, m_type) == KT_STATUS_OK)
        Rubberband(view, 0);
}

void KtCmd_DimensionLinear::LBDown(KtEvent* event)
{
    if (!event)
        return;
    m_pressX = event->GetMouseX();
    m_pressY = event->GetMouseY();
    if (m_savedCount == 0 && m_gripsShown && m_grips && LastDimension()) {
        const CPoint device(event->GetMouseX(), event->GetMouseY());
        if (KtGrip* grip = m_grips->HitTest(event->GetView(), device)) {
            for (unsigned i = 0; i < m_grips->GetHandleCount(); ++i)
                if (&(*m_grips)[i] == grip)
                    m_gripIndex = int(i);
            // The grip's own point is remembered, not the pointer's, which may be slightly off it.
            SaveLastXYZ(grip->point(), 0);
            KtCmdStack* stack = KtGetEditHost().CommandStack();
            if (!stack || !stack->Create(kEditVertices, m_commandId, new KtCmd_DimEdit, 0, 0, 0))
                Beep();
            // Leaves before the preview is switched back: this press belongs to the grip edit and
            // not to a new dimension.
            return;
        }
    }
    Unrubberband(event->GetView(), 0);
    SetRubberband(kRbLinearDim, 0);
    KtCmd::LBDown(event);
}

namespace {

// The previous dimension of a baseline series marked as one of the series,
// inside the new dimension's undo step.
std::uint32_t g_markUid = 0;
// Passed to AddDimension as its callback. The callback has no argument for the previous dimension,
// so LBUp puts its UID in g_markUid just before the call and clears it right after. For the first
// dimension the UID is 0 and nothing is marked.
void MarkPrevious(KtCmd_DimDraw& cmd, KtDbEntity*)
{
    KtDwg* dwg = cmd.GetDwg();
    KtDbEntity* previous = ByUid(dwg, g_markUid);
    if (!previous)
        return;
    KtDwgAddDrawing add(*dwg);
    KtGeDML record;
    if (CAD_EntGetDimLin(&add, previous, &record) != KT_STATUS_OK)
        return;
    record.m_format.m_flags |= kSeriesFlag;
    // Recorded before the record is written back, so that undo restores the unmarked state.
    dwg->UndoRecordChange(previous);
    CAD_EntSetDimLin(&add, previous, &record);
}

} // namespace

void KtCmd_DimensionLinear::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0))
        return;
    // A click on a point already entered is ignored, since it would give a dimension without
    // length.
    if (IsZeroDistance(event, kZeroAnySaved))
        return;
    SaveXYZ(event, 1, nullptr);
    if (m_savedCount < 2) {
        SetMsgPrompt(m_continuing ? kIdsEnterSecondPoint : kIdsEnterSecondPointCTRLFlip);
        return;
    }
    KtView* view = event->GetView();
    Unrubberband(view, 0);
    // Fixed at the click that completes the dimension. StartAs clears it again unless a series
    // goes on.
    if (CtrlOf(event) && !m_continuing)
        m_flip = 1;
    KtGeDML& dim = m_rubber.linear;
    FillFormat(dim);
    if (PlaceDimensionLine(view, dim, m_flip, m_type) != KT_STATUS_OK) {
        // Takes back the second point alone; the first one stands and the user can click again.
        UnsaveXYZ(0); // with the beep
        return;
    }
    m_previousRotation = dim.m_rotation;
    const int method = m_dwg ? m_dwg->DimMethod() : 0;
    const bool wasContinuing = m_continuing;
    // Method 2 measures from the first point of the series every time, method 1 from the end of
    // the previous dimension. Clicks at x 0, 10 and 25 give 0 to 10 and 0 to 25 under method 2,
    // and 0 to 10 and 10 to 25 under method 1. Any other method ends the series.
    if (method == 2) {
        m_previousLine = dim.m_points[2];
        if (!m_continuing) {
            m_base = m_saves[0].world;
            m_continuing = true;
        }
    } else if (method == 1) {
        m_previousLine = dim.m_points[2];
        m_base = m_saves[1].world;
        m_continuing = true;
    } else {
        m_continuing = false;
    }
    g_markUid = method == 2 ? m_lastUid : 0;
    KtDbEntity* added = AddDimension(KtDimKind::Linear, &dim, m_type, method == 2 ? &MarkPrevious : nullptr);
    g_markUid = 0;
    if (added) {
        SetLastDimension(added);
    } else {
        // Nothing was placed: the series stands as it stood.
        m_continuing = wasContinuing;
    }
    // Set ahead of Restart, because ReloadGrips clears it again when the last dimension is gone.
    m_gripsShown = true;
    Restart();
    SetMsgPrompt(m_continuing ? kIdsEnterSecondPoint : kIdsEnterFirstPoint);
}

void KtCmd_DimensionLinear::Restart()
{
    if (m_lastUid) {
        Unrubberband(m_view, 0);
        ReloadGrips();
        if (m_grips && m_grips->GetHandleCount())
            SetRubberband(kRbUser, 0);
    }
    Start();
}

int KtCmd_DimensionLinear::Pop(unsigned wParam, long lParam)
{
    // The edit stacked above may have moved the dimension, or it may have been deleted meanwhile,
    // so the old grip positions can't be kept.
    if (m_gripsShown)
        ReloadGrips();
    SetSnapDefault(1);
    return KtCmd::Pop(wParam, lParam);
}

void KtCmd_DimensionLinear::End(unsigned wParam, long lParam)
{
    m_continuing = false;
    Unrubberband(m_view, 0);
    KtCmd_DimDraw::End(wParam, lParam);
}

// Changes the method in the middle of the command and rebuilds the series from the last
// dimension's stored record. If that one runs from 0 to 10, method 1 goes on from 10 and method 2
// from 0.
KtStatus KtCmd_DimensionLinear::SetLinkMethod(int method)
{
    if (!m_dwg)
        return KT_STATUS_OK;
    if (method == m_dwg->DimMethod())
        return KT_STATUS_OK;
    Unrubberband(m_view, 0);
    KtDbEntity* last = LastDimension();
    KtGeDML record;
    KtDwgAddDrawing add(*m_dwg);
    if (last && CAD_EntGetDimLin(&add, last, &record) == KT_STATUS_OK) {
        if (method == 1 || method == 2) {
            m_base = method == 1 ? record.m_points[1] : record.m_points[0];
            m_previousLine = record.m_points[2];
            m_previousRotation = record.m_rotation;
            m_continuing = true;
            InitSave(0);
            SetNumPointsEntered(1);
            m_saves[0].world = m_base;
        } else if (method == 0) {
            m_continuing = false;
            m_flip = 0;
            InitSave(0);
        }
    } else {
        m_continuing = false;
        // With no dimension to continue from, method 0 also drops a point already entered; the
        // other methods keep it.
        if (method == 0)
            InitSave(0);
    }
    m_dwg->SetDimMethod(method);
    SetMsgPrompt(m_continuing ? kIdsEnterSecondPoint : kIdsEnterFirstPoint);
    return KT_STATUS_OK;
}

// ---- KtCmd_DimEdit ----

KtCmd_DimEdit::KtCmd_DimEdit() = default;
KtCmd_DimEdit::~KtCmd_DimEdit() = default;

int KtCmd_DimEdit::Init(unsigned wParam, long lParam)
{
    SaveXYZFromPrev(1);
    m_copy.reset();
    return KtCmd::Init(wParam, lParam);
}

KtDbEntity* KtCmd_DimEdit::Edited() const { return ByUid(m_dwg, m_editedUid); }

// Replaces the preview copy with a new one of the entity as it is in the drawing. False, with
// m_copy empty, means that the entity has gone or gave no copy.
bool KtCmd_DimEdit::FreshCopy()
{
    m_copy.reset();
    KtDbEntity* edited = Edited();
    if (!edited)
        return false;
    m_copy = edited->Copy();
    if (!m_copy)
        return false;
    m_copy->SetDwg(m_dwg ? m_dwg->EntityHost() : nullptr);
    // The mode bit is added to those copied from the entity, so the others are kept.
    m_copy->SetMode(m_copy->Mode() | kModeCopy);
    return true;
}

void KtCmd_DimEdit::Start()
{
    Unrubberband(m_view, 0);
    // If the command below isn't a dimension command, no UID and no grip are set, and LBDrag and
    // LBUp then change nothing.
    if (auto* previous = dynamic_cast<KtCmd_DimDraw*>(m_previous)) {
        if (KtDbEntity* last = previous->LastDimension())
            m_editedUid = last->GetUID();
        if (KtGrip* grip = previous->GripUnderCursor())
            m_grip = std::make_unique<KtGrip>(*grip);
    }
    FreshCopy();
    // The edit follows a held button, so plain moves are off and drags are on.
    EnableMove(0);
    SetCursor(kCursorArrow, 0);
    SetRubberband(kRbUser, 0);
    EnableLBDrag(1);
    EnableLBUp(1);
    EnableLBDown(0);
    EnableSnap(1);
    SetSnapDefault(1);
    KtCmd::Start();
}

int KtCmd_DimEdit::DrawRubberbandUser(KtDC* dc, uint32_t, void*)
{
    if (dc && m_copy)
        m_copy->Render(dc, kRenderCopy);
    return 1;
}

void KtCmd_DimEdit::LBDrag(KtEvent* event)
{
    if (!event || !m_grip || SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    KtView* view = event->GetView();
    Unrubberband(view, 0);
    // The dimension went while it was dragged: nothing is left to edit.
    if (!FreshCopy()) {
        End(0, 0);
        return;
    }
    // gripMove is handed a copy, so m_grip keeps the starting position for later steps and for
    // LBUp.
    KtGrip grip(*m_grip);
    m_copy->gripMove(view, grip, *event);
    Rubberband(view, 0);
}

void KtCmd_DimEdit::LBUp(KtEvent* event)
{
    KtView* view = event ? event->GetView() : m_view;
    Unrubberband(view, 0);
    KtDbEntity* edited = Edited();
    // Without a snapped point, a grip or a living entity the drawing is left alone, and the edit
    // still ends below.
    if (event && edited && m_grip && m_dwg && SnapXYZ(event, kSnapClick, 0)) {
        KtDbEntities* entities = m_dwg->Entities();
        m_dwg->UndoOpen(m_commandId);
        // The order matters: the old state is recorded for undo and the old picture erased before
        // gripMove changes the entity, and it is drawn again afterwards.
        m_dwg->UndoRecordChange(edited);
        if (entities)
            entities->Erase(edited);
        KtGrip grip(*m_grip);
        edited->gripMove(view, grip, *event);
        if (entities)
            entities->Render(edited);
        KtDwgGetHost().SetModified(*m_dwg, true);
        KtControlBarFace* bar = KtEditBarFace();
        if (bar) {
            bar->SetEntity(edited);
            bar->NotifyOfChange();
        }
    }
    End(0, 0);
}

void KtCmd_DimEdit::End(unsigned wParam, long lParam)
{
    Unrubberband(m_view, 0);
    m_copy.reset();
    KtCmd::End(wParam, lParam);
}

// ---- KtCmd_DimensionAngular ----

int KtCmd_DimensionAngular::Init(unsigned wParam, long lParam)
{
    KtDimFillControlSet(m_commandId, false);
    return KtCmd_DimDraw::Init(wParam, lParam);
}

void KtCmd_DimensionAngular::Start()
{
    SetSnapDefault(1);
    EnableMove(1);
    EnableLBUp(1);
    EnableLBDown(1);
    m_placing = false;
    // Two picked lines and the point that places the dimension.
    SetMaxSave(3);
    InitSave(0);
    InitKeyFlags();
    SetMsgPrompt(kIdsSelect1stLine);
    SetRubberband(kRbAngularDim, 0);
    // Forgets the UIDs, so the lines must lose their highlight before Start; afterwards they can't
    // be found from here.
    m_lines[0] = Pick();
    m_lines[1] = Pick();
    for (KtGePoint3d& p : m_rubber.angular.m_points)
        p = KtGePoint3d();
    SetCursor(kCursorPickBox, 0);
    KtCmd::Start();
}

KtDbEntity* KtCmd_DimensionAngular::Resolve(const Pick& pick) const { return ByUid(m_dwg, pick.uid); }
KtDbEntity* KtCmd_DimensionAngular::FirstLine() const { return Resolve(m_lines[0]); }
KtDbEntity* KtCmd_DimensionAngular::SecondLine() const { return Resolve(m_lines[1]); }

void KtCmd_DimensionAngular::Unhighlight(const Pick& pick)
{
    KtDbEntity* entity = Resolve(pick);
    KtDbEntities* entities = m_dwg ? m_dwg->Entities() : nullptr;
    if (entity && entities)
        entities->Unhighlight(entity, 1);
}

// Takes back the click of a failed pick, quietly because the beep comes at the end. LBUp saves the
// click before it looks at what was hit. After a bad second pick one save remains, so the first
// line stands and the second is asked for again.
void KtCmd_DimensionAngular::Reject()
{
    if (m_savedCount > 0)
        UnsaveXYZ(kUnsaveQuiet);
    SetMsgPrompt(m_savedCount ? kIdsSelect2ndLine : kIdsSelect1stLine);
    Beep();
}

bool KtCmd_DimensionAngular::PicksAlive()
{
    // Capped at 2, as the third save is a position and has no entity to look up.
    const unsigned picked = m_savedCount < 2 ? m_savedCount : 2;
    for (unsigned i = 0; i < picked; ++i)
        if (!Resolve(m_lines[i])) {
            Unrubberband(m_view, 0);
            // Harmless for the line that has gone, because Unhighlight resolves the UID first.
            Unhighlight(m_lines[0]);
            Unhighlight(m_lines[1]);
            Start();
            return false;
        }
    return true;
}

void KtCmd_DimensionAngular::LBDown(KtEvent* event)
{
    KtCmd::LBDown(event);
    EnableLBDrag(0);
}

void KtCmd_DimensionAngular::Move(KtEvent* event)
{
    if (!event)
        return;
    if (m_placing) {
        if (!PicksAlive())
            return;
        if (SnapXYZ(event, kSnapHover, 0) != 1)
            return;
        KtView* view = event->GetView();
        Unrubberband(view, 0);
        SetMsgPrompt(kIdsSelectAngleToDimension);
        FillFormatFor(m_dwg, m_rubber.angular.m_format, kDmtAngular);
        // Points 0 to 3 hold the two picked segments; the position goes into both 4 and 5.
        m_rubber.angular.m_points[4] = event->WorldPoint();
        m_rubber.angular.m_points[5] = event->WorldPoint();
        Rubberband(view, 0);
    } else if (m_savedCount == 0) {
        m_placing = false;
        SetMsgPrompt(kIdsSelect1stLine);
    }
}

void KtCmd_DimensionAngular::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0))
        return;
    // A picked line deleted or undone in between: the picks begin again.
    if (!PicksAlive())
        return;
    if (m_savedCount == 0)
        SetMsgPrompt(kIdsSelect2ndLine);
    SaveXYZ(event, 1, nullptr);
    KtView* view = event->GetView();
    KtGeDMA& dim = m_rubber.angular;
    // The third click places the dimension: Move's preview is replaced by the clicked point, the
    // highlights go, and the entity is added.
    if (m_savedCount == 3) {
        Unrubberband(view, 0);
        FillFormatFor(m_dwg, dim.m_format, kDmtAngular);
        dim.m_points[4] = m_saves[2].world;
        dim.m_points[5] = m_saves[2].world;
        Unhighlight(m_lines[0]);
        Unhighlight(m_lines[1]);
        if (KtDbEntity* added = AddDimension(KtDimKind::Angular, &dim, kDmtAngular))
            SetLastDimension(added);
        KtRestartShape(*this);
        return;
    }
    KtDbEntity* entity = nullptr;
    const CPoint device(event->GetMouseX(), event->GetMouseY());
    int type = view ? CAD_FindEntity(view, &device, &entity, kCmdDimensionAngular, 1, 16, nullptr, 1) : kFindNoEntity;
    const std::uint32_t uid = entity ? entity->GetUID() : 0;
    KtDbEntity* geometry = entity;
    bool nested = false;
    // For an insert or a group the pick record names the entity inside it that was hit, and that
    // one's type decides. uid stays that of the outer entity, which is the one to highlight and
    // look up.
    if (m_dwg && (type == kTypeInsert || type == kTypeGroup)) {
        const KtPickRecord& record = m_dwg->PickRecord();
        geometry = record.entity;
        type = record.type;
        nested = true;
    }
    // The click is already saved, so the count is 1 at the first line and 2 at the second.
    const unsigned index = m_savedCount - 1;
    // The same line can't form an angle with itself, so a second pick of it is refused. A polyline
    // may be picked twice, as two of its segments can enclose an angle.
    if (type == kFindNoEntity || !geometry || (index == 1 && uid == m_lines[0].uid && type == kTypeLine)) {
        if (entity && index == 1 && m_dwg && m_dwg->Entities() && uid != m_lines[0].uid)
            m_dwg->Entities()->Unhighlight(entity, 1);
        Reject();
        return;
    }
    AcGeLineSeg3d segment;
    if (type == kTypeLine) {
        KtDwgAddDrawing add(*m_dwg);
        if (CAD_EntGetLine(&add, geometry, &segment) != KT_STATUS_OK) {
            Reject();
            return;
        }
    } else {
        segment = m_dwg->PickRecord().segment;
    }
    // The geometry of a nested entity is in its container's coordinates and is brought into the
    // drawing's before the lines are compared.
    if (nested)
        segment.transformBy(m_dwg->PickRecord().matrix);
    m_segment = segment;
    m_lines[index].uid = uid;
    // The first line fills points 0 and 1, the second 2 and 3.
    dim.m_points[2 * index] = segment.startPoint();
    dim.m_points[2 * index + 1] = segment.endPoint();
    if (index == 1) {
        AcGeLineSeg3d first(dim.m_points[0], dim.m_points[1]);
        KtGePoint3d crossing;
        // A result of 0 means the lines give no crossing, so there is no angle to show. The second
        // pick is dropped and the first stays.
        if (CAD_GeoIntersectSegs(first, segment, &crossing) == 0) {
            // When both segments belong to one entity its highlight has to stay for the first
            // pick.
            if (uid != m_lines[0].uid)
                Unhighlight(m_lines[1]);
            m_lines[1] = Pick();
            Reject();
            return;
        }
        event->SetWorldPoint(crossing);
        EnableMove(1);
        // From here on Move previews the dimension at the pointer.
        m_placing = true;
        SetMsgPrompt(kIdsSelectAngleToDimension);
        SetSnapDefault(1);
    }
}

void KtCmd_DimensionAngular::End(unsigned wParam, long lParam)
{
    Unrubberband(m_view, 0);
    Unhighlight(m_lines[0]);
    Unhighlight(m_lines[1]);
    SetSnapDefault(1);
    KtCmd_DimDraw::End(wParam, lParam);
}

// ---- Diametral ----

bool KtDimDiametralRecord(unsigned dmt, const KtGePoint3d& centre, double radius, const KtGePoint3d& pick, bool ctrl,
    double leaderLength, KtGeDMD& dim)
{
    if (!Finite2(centre) || !Finite2(pick) || !std::isfinite(radius) || !(radius > 0))
        return false;
    const double leader = std::isfinite(leaderLength) ? leaderLength : 0.0;
    // A centre mark needs no direction: the pick has no effect beyond having to be finite, and the
    // angle is 0.
    if (dmt == kDmtCenterMark) {
        dim.m_points[0] = centre;
        dim.m_points[1] = KtGePoint3d();
        dim.m_points[2] = KtGePoint3d();
        dim.m_value = radius;
        dim.m_angle = KtGeAngle(0.0);
        return true;
    }
    const double rotation = KtGeAngle::Normal(Direction(centre, pick));
    // Measured in the plane with z left out. A pick exactly on the circle counts as outside.
    const bool inside = radius > KtGePoint3d(centre.x, centre.y, 0).distanceTo(KtGePoint3d(pick.x, pick.y, 0));
    dim.m_points[0] = centre;
    dim.m_points[2] = centre;
    dim.m_value = radius;
    dim.m_angle = KtGeAngle(rotation);
    if (dmt == kDmtDiameter) {
        // Around (0, 0) with radius 5 and leader 2, a pick at (8, 0) gives (7, 0); a pick inside
        // gives the centre.
        dim.m_points[1] = inside ? centre : Along(centre, rotation, radius + leader);
        if (ctrl)
            dim.m_format.m_flags |= kOneLeader;
    } else {
        // With the same numbers a pick inside on the right gives (2.5, 0), half the radius. The
        // flags are added to dim's format, so it must be filled before the call.
        dim.m_points[1] = Along(centre, rotation, inside ? radius / 2 : radius + leader);
        if (!ctrl)
            dim.m_format.m_flags |= kShortStyle;
    }
    return true;
}

int KtCmd_DimensionDiametral::Init(unsigned wParam, long lParam)
{
    KtDimFillControlSet(m_commandId, false);
    return KtCmd_DimDraw::Init(wParam, lParam);
}

void KtCmd_DimensionDiametral::Start()
{
    EnableMove(1);
    EnableLBDown(1);
    // One pick makes the whole dimension, and LBDown handles it on the press.
    SetMaxSave(1);
    InitSave(0);
    InitKeyFlags();
    SetMsgPrompt(PromptId());
    SetCursor(kCursorPickBox, 0);
    KtCmd::Start();
}

unsigned KtCmd_DimensionRadius::PromptId() const { return kIdsSelectCircleOrArcCTRLLongStyle; }
unsigned KtCmd_DimensionDiameter::PromptId() const { return kIdsSelectCircleArcCTRLOneLeader; }
unsigned KtCmd_DimensionCenterline::PromptId() const { return kIdsSelectCircleArc; }

void KtCmd_DimensionCenterline::Start()
{
    KtCmd_DimensionDiametral::Start();
    // Comes after the shared Start, which turns moves on.
    EnableMove(0);
}

void KtCmd_DimensionDiametral::LBDown(KtEvent* event)
{
    if (!event)
        return;
    const unsigned dmt = Dmt();
    if (dmt != kDmtCenterMark) {
        m_pressX = event->GetMouseX();
        m_pressY = event->GetMouseY();
    }
    if (!SnapXYZ(event, kSnapPlain, 0))
        return;
    KtView* view = event->GetView();
    KtDbEntity* entity = nullptr;
    const CPoint device(event->GetMouseX(), event->GetMouseY());
    int type = view ? CAD_FindEntity(view, &device, &entity, m_commandId, 0, 16, nullptr, 1) : kFindNoEntity;
    if (type == kFindNoEntity || !entity || !m_dwg) {
        // Missing everything is quiet, while hitting something without a usable radius beeps
        // further down.
        UnsaveXYZ(kUnsaveQuiet);
        return;
    }
    KtDbEntity* geometry = entity;
    bool nested = false;
    if (type == kTypeInsert || type == kTypeGroup) {
        geometry = m_dwg->PickRecord().entity;
        type = m_dwg->PickRecord().type;
        nested = true;
    }
    const KtGePoint3d picked = event->WorldPoint();
    KtDwgAddDrawing add(*m_dwg);
    KtGePoint3d centre;
    double radius = 0;
    bool taken = false;
    if (geometry && (type == kTypeArc || type == kTypeCircle)) {
        KtGeCircArc2d arc;
        const KtStatus status = type == kTypeArc ? CAD_EntGetArc(&add, geometry, &arc)
                                                 : CAD_EntGetCircle(&add, geometry, &arc);
        if (status == KT_STATUS_OK) {
            // An arc inside an insert or a group is brought from its own coordinates into the
            // drawing's before its centre and radius are read.
            if (nested)
                CAD_DimArcToDrawing(m_dwg, &arc);
            centre = KtGePoint3d(arc.Center().x, arc.Center().y, 0);
            radius = arc.Radius();
            taken = true;
        }
    } else if (geometry && IsPoly(type)) {
        int index = kPolySegNone;
        KtGePoint3d start, end;
        double bulge = 0;
        CAD_EntPickPolySeg(m_dwg, &picked, geometry, &index, &start, &end, &bulge, kPolySegNone);
        KtGeCircArc2d arc;
        // A bulge under 1e-6 is treated as a straight segment, which has no centre to dimension.
        if (index != kPolySegNone && std::fabs(bulge) >= kStraight
            && CAD_GeoBulgeToArc(start, end, bulge, &arc) == KT_STATUS_OK) {
            centre = KtGePoint3d(arc.Center().x, arc.Center().y, 0);
            radius = arc.Radius();
            taken = true;
        }
    } else if (geometry && type == kTypeEllipse && dmt == kDmtCenterMark) {
        KtGeEllipArc3d ellipse;
        if (CAD_EntGetEllipse(&add, geometry, &ellipse) == KT_STATUS_OK) {
            if (nested)
                ellipse.TransformBy(m_dwg->PickRecord().matrix);
            centre = ellipse.center();
            radius = ellipse.majorRadius();
            taken = true;
        }
    }
    // Only arcs, circles and arc segments (and ellipses for the centre mark)
    // have a radius to show: any other pick, a straight segment among them,
    // is taken back with the beep.
    KtGeDMD dim;
    FillFormatFor(m_dwg, dim.m_format, dmt);
    if (!taken
        || !KtDimDiametralRecord(dmt, centre, radius, picked, CtrlOf(event), m_dwg->DimLeaderLength(), dim)) {
        UnsaveXYZ(0); // with the beep
        return;
    }
    if (m_savedCount < GetMaxSave())
        return;
    if (KtDbEntity* added = AddDimension(KtDimKind::Diametral, &dim, dmt))
        SetLastDimension(added);
    KtRestartShape(*this);
}

void KtCmd_DimensionDiametral::End(unsigned wParam, long lParam)
{
    SetSnapDefault(1);
    KtCmd_DimDraw::End(wParam, lParam);
}

// ---- KtCmd_DimensionOrdinate ----

int KtCmd_DimensionOrdinate::Init(unsigned wParam, long lParam)
{
    KtDimFillControlSet(m_commandId, false);
    return KtCmd_DimDraw::Init(wParam, lParam);
}

void KtCmd_DimensionOrdinate::Start()
{
    EnableMove(1);
    EnableLBUp(1);
    EnableLBDown(1);
    SetMaxSave(2);
    InitSave(0);
    InitKeyFlags();
    SetMsgPrompt(kIdsEnterOrdinatePointCTRLDefineOrigin);
    SetRubberband(kRbOrdinateDim, 0);
    m_originMode = false;
    for (KtGePoint3d& p : m_rubber.ordinate.m_points)
        p = KtGePoint3d();
    KtCmd::Start();
}

// Unlike Start, keeps m_originMode and m_origin, so an origin the user defined serves the next
// dimensions too. Three saves are then needed, the first of which LBUp fills from m_origin.
void KtCmd_DimensionOrdinate::Restart()
{
    if ((GetCommandStyle() & 0x2) && IsWaiting()) {
        SetWaiting(0);
        return;
    }
    EnableMove(1);
    EnableLBUp(1);
    EnableLBDown(1);
    SetMaxSave(2);
    InitSave(0);
    InitKeyFlags();
    SetMsgPrompt(kIdsEnterOrdinatePointCTRLDefineOrigin);
    if (m_originMode)
        SetMaxSave(3);
}

// Point 0 is the origin, 1 the measured point, and 2 and 3 the end of the leader. In origin mode
// all come from the saves; otherwise the drawing's grid origin takes the first place and the saves
// move up by one.
void KtCmd_DimensionOrdinate::FillOrdinateRecord(KtView*)
{
    KtGeDMO& dim = m_rubber.ordinate;
    if (m_originMode) {
        dim.m_points[0] = m_saves[0].world;
        dim.m_points[1] = m_saves[1].world;
        dim.m_points[2] = m_saves[2].world;
        dim.m_points[3] = m_saves[2].world;
    } else {
        const KtGePoint2d origin = m_dwg ? m_dwg->GridOrigin() : KtGePoint2d();
        dim.m_points[0] = KtGePoint3d(origin.x, origin.y, 0);
        dim.m_points[1] = m_saves[0].world;
        dim.m_points[2] = m_saves[1].world;
        dim.m_points[3] = m_saves[1].world;
    }
}

void KtCmd_DimensionOrdinate::Move(KtEvent* event)
{
    if (!event)
        return;
    if (m_savedCount == 0) {
        const bool ctrl = CtrlOf(event);
        SetMsgPrompt(ctrl ? kIdsEnterOriginPoint : kIdsEnterOrdinatePointCTRLDefineOrigin);
        m_keyFlags[kKeyCtrl] = ctrl ? 1 : 0;
        PreMove(event);
        return;
    }
    if (m_originMode && m_savedCount == 1) {
        SetMsgPrompt(kIdsEnterOrdinatePoint);
        PreMove(event);
        return;
    }
    if (SnapXYZ(event, kSnapHover, 0) != 1)
        return;
    KtView* view = event->GetView();
    Unrubberband(view, 0);
    SetMsgPrompt(kIdsEnterBasepoint);
    // The slot after the last saved point, written without raising the count so that the preview
    // can be filled from it.
    m_saves[m_originMode ? 2 : 1].world = event->WorldPoint();
    FillFormatFor(m_dwg, m_rubber.ordinate.m_format, kDmtOrdinate);
    FillOrdinateRecord(view);
    Rubberband(view, 0);
}

void KtCmd_DimensionOrdinate::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0))
        return;
    // Ctrl at the first click makes that click the origin, replacing one defined before. Without
    // Ctrl in origin mode, the remembered origin is entered first and the click becomes the
    // measured point.
    if (CtrlOf(event) && m_savedCount == 0) {
        m_originMode = true;
        SetMaxSave(3);
    } else if (m_savedCount == 0 && m_originMode) {
        m_saves[0].world = m_origin;
        SaveLastXYZ(m_origin, 0);
        SetNumPointsEntered(1);
    }
    // The number of points that come before the final one; m_saves[k - 1] is then the measured
    // point.
    const unsigned k = m_originMode ? 2 : 1;
    KtView* view = event->GetView();
    if (m_savedCount >= k && view) {
        // Closer than one pixel of the view to the point before: ignored.
        const double pixel = view->onePixel();
        if (std::isfinite(pixel) && event->WorldPoint().distanceTo(m_saves[k - 1].world) < pixel)
            return;
    }
    SetMsgPrompt(m_originMode && m_savedCount == 0 ? kIdsEnterOrdinatePoint : kIdsEnterBasepoint);
    SaveXYZ(event, 1, nullptr);
    if (m_savedCount < GetMaxSave())
        return;
    Unrubberband(view, 0);
    // Remembered before Restart empties the saves.
    if (m_originMode)
        m_origin = m_saves[0].world;
    FillFormatFor(m_dwg, m_rubber.ordinate.m_format, kDmtOrdinate);
    FillOrdinateRecord(view);
    AddDimension(KtDimKind::Ordinate, &m_rubber.ordinate, kDmtOrdinate);
    Restart();
}

void KtCmd_DimensionOrdinate::End(unsigned wParam, long lParam)
{
    SetSnapDefault(1);
    KtCmd_DimDraw::End(wParam, lParam);
}
