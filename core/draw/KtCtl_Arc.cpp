/*
 * Four edit-bar fields move values between the bar and an arc, a circle or the drawing's ArcAngle.
 * Update calls go through Edited, which yields null unless the bar holds an entity of the wanted
 * type, and copy the entity's value into the field. Apply calls test the typed value, put the old
 * one back if it is refused, and otherwise write the entity inside Change. The included angle has
 * a second target, ArcAngle, chosen by the command the bar belongs to. No field keeps state of its
 * own here, so bar, entity and drawing are looked up again on each call.
 */
#include "core/draw/KtCtl_Arc.h"

#include <cmath>

#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/util/CAD_Msg.h"
#include "geometry/primitives/KtGeAngle.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

constexpr double kTwoPi = KtGeAngle::kTwoPi;
// The largest included angle ArcAngle takes: a hundredth of a degree short
// of a full turn.
constexpr double kLargestArcAngle = kTwoPi - (KtGeAngle::kPi / 180.0) / 100.0;
// How the fields are made: empty until an entity is shown, or (the
// included angle) with the drawing's ArcAngle.
constexpr std::uint32_t kEntityStyle = 0x2802;
constexpr std::uint32_t kVariableStyle = 0x2800;
constexpr std::uint32_t kPointFlags = 64;
constexpr std::uint32_t kStartFlags = 8;
constexpr std::uint32_t kDeltaFlags = 9;
constexpr std::uint32_t kFormatPoint = 0x20508;
constexpr std::uint32_t kFormatAngle = 0x30103;
constexpr std::uint32_t kFormatSpan = 0x4030103;
constexpr int kLabelCentre = 3214;
constexpr int kLabelStart = 3207;
constexpr int kLabelIncluded = 3212;

void Beep() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

// One coordinate that is NaN or infinite is enough to refuse the whole point.
bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

int BarCommand(const KtCtl& control)
{
    const KtControlBarFace* bar = control.GetBar();
    return bar ? bar->GetCommand() : 0;
}

template <class Entity> Entity* Edited(const KtCtl& control)
{
    KtControlBarFace* bar = control.GetBar();
    KtDbEntity* entity = bar ? bar->GetEntity() : nullptr;
    // The static_cast relies on the type tag compared just before it. No bar, no entity and an
    // entity of another type all give null, so callers need only one test.
    return entity && entity->GetTYPE() == Entity::kType ? static_cast<Entity*>(entity) : nullptr;
}

// Runs change on entity inside the bar's transaction.
template <class Entity, class F> void Change(const KtCtl& control, Entity* entity, F change)
{
    // The bar is used without a null test because entity must come from Edited, which returns one
    // only when there is a bar. The change has to happen between Begin and End to belong to the
    // undo step.
    KtControlBarFace* bar = control.GetBar();
    bar->BeginTransaction(entity, nullptr);
    change(*entity);
    bar->EndTransaction(entity, nullptr);
}

// Whether the bar's set draws with ArcAngle: the arc by two points and an
// angle, and the symbol arrays.
bool ReadsArcAngle(int command)
{
    return command == kCmdArc2PointsAngle || command == kCmdSymbolArray || command == kCmdRubberStampArray;
}

double ArcAngleOf(const KtDwg* dwg)
{
    // With no drawing, or an ArcAngle that is no finite number, the field gets 0.
    const double a = dwg ? double(dwg->ArcAngle()) : 0.0;
    return std::isfinite(a) ? a : 0.0;
}

template <class C> KtCtl* Make(int) { return new C; }

// These four objects are never read. They exist for their constructors, which tie each class name
// to its maker when the program's statics are initialised.
const KtCtlClassRegistrar kCentre("KtCtl_ArcCenter", &Make<KtCtl_ArcCenter>);
const KtCtlClassRegistrar kStart("KtCtl_ArcAngleStart", &Make<KtCtl_ArcAngleStart>);
const KtCtlClassRegistrar kDelta("KtCtl_ArcAngleDelta", &Make<KtCtl_ArcAngleDelta>);
const KtCtlClassRegistrar kCircleCentre("KtCtl_CirCenter", &Make<KtCtl_CirCenter>);

} // namespace

// ---- KtCtl_ArcCenter ----

bool KtCtl_ArcCenter::Init()
{
    return CreateNumber(kEntityStyle, kPointFlags, kFormatPoint, kLabelCentre, 0, 0, 0, false);
}

void KtCtl_ArcCenter::UpdateOnChange()
{
    if (const KtDbArc* arc = Edited<KtDbArc>(*this))
        SetXYZ(arc->center());
}

void KtCtl_ArcCenter::ApplyXYZ(std::uint32_t, const KtGePoint3d& point)
{
    KtDbArc* arc = Edited<KtDbArc>(*this);
    if (!arc)
        return;
    if (!Finite(point)) {
        Beep();
        UpdateOnChange();
        return;
    }
    // The point was tested before the transaction opens, so a refused one leaves no undo step
    // behind.
    Change(*this, arc, [&](KtDbArc& a) { a.setCenter(point); });
    // This comes after the change, so the arc already has its new centre, and it uses the arc's
    // own drawing instead of asking for the active one.
    CAD_GripsRecenter(arc->GetDwg(), arc, nullptr);
}

// ---- KtCtl_ArcAngleStart ----

bool KtCtl_ArcAngleStart::Init()
{
    return CreateNumber(kEntityStyle, kStartFlags, kFormatAngle, kLabelStart, 0, 0, 0, false);
}

void KtCtl_ArcAngleStart::UpdateOnChange()
{
    if (const KtDbArc* arc = Edited<KtDbArc>(*this))
        SetNumber(double(arc->startAngle()), 0, 0, true);
}

void KtCtl_ArcAngleStart::ApplyNumber(std::uint32_t, double value)
{
    KtDbArc* arc = Edited<KtDbArc>(*this);
    if (!arc)
        return;
    if (!std::isfinite(value) || std::fabs(value) > 1e9) {
        Beep();
        UpdateOnChange();
        return;
    }
    Change(*this, arc, [&](KtDbArc& a) {
        // The sweep must be read before the start is overwritten, or the included angle would be
        // lost. An arc from 30 to 120 degrees given a start of 50 has a sweep of 90 and ends at
        // 140.
        const double sweep = double(a.endAngle()) - double(a.startAngle());
        a.setStartAngle(value);
        a.setEndAngle(value + sweep);
    });
}

// ---- KtCtl_ArcAngleDelta ----

int KtCtl_ArcAngleDelta::IsVisible()
{
    const int command = BarCommand(*this);
    bool shown = command == kCmdSelect || command == kCmdArc2PointsAngle;
    if (command == kCmdSymbolArray || command == kCmdRubberStampArray) {
        const KtDwg* dwg = ActiveDrawing();
        // The array commands draw along other paths too, so for them the field depends on the
        // drawing's current draw method and stays hidden without a drawing.
        shown = dwg && dwg->iDRAWMETHOD() == kCmdArc2PointsAngle;
    }
    // The base class can still hide the field, but it is asked only when the command allows it.
    return shown && KtCtlData::IsVisible() ? 1 : 0;
}

bool KtCtl_ArcAngleDelta::Init()
{
    const int command = BarCommand(*this);
    const bool variable = ReadsArcAngle(command);
    const double shown = variable ? ArcAngleOf(ActiveDrawing()) : 0.0;
    if (!CreateNumber(kVariableStyle, kDeltaFlags, kFormatSpan, kLabelIncluded, shown, 0, 0, false))
        return false;
    if (!variable) {
        const KtControlBarFace* bar = GetBar();
        // On a set that does not read ArcAngle the number has nothing to act on without an entity,
        // so the field starts disabled until an update finds one.
        Enable(bar && bar->GetEntity());
    }
    return true;
}

void KtCtl_ArcAngleDelta::UpdateOnChange()
{
    const KtControlBarFace* bar = GetBar();
    if (bar && bar->GetEntity())
        Enable(true);
    // The span is plain end minus start with no wrapping: 30 to 120 degrees shows 90.
    if (const KtDbArc* arc = Edited<KtDbArc>(*this))
        SetNumber(double(arc->endAngle()) - double(arc->startAngle()), 0, 0, true);
}

void KtCtl_ArcAngleDelta::ApplyNumber(std::uint32_t, double value)
{
    KtDwg* dwg = ActiveDrawing();
    // This branch does not return after storing ArcAngle. Control goes on to the arc, if the bar
    // holds one, and otherwise to the last line, which shows the stored size: a typed -90 degrees
    // comes back as 90.
    if (ReadsArcAngle(BarCommand(*this))) {
        // A full turn or more makes no arc between two points.
        if (std::isfinite(value) && std::fabs(value) < kLargestArcAngle) {
            if (dwg)
                dwg->SetArcAngle(std::fabs(value));
        } else {
            Beep();
            SetNumber(ArcAngleOf(dwg), 0, 0, true);
            return;
        }
    }
    if (KtDbArc* arc = Edited<KtDbArc>(*this)) {
        // This matters on sets that do not read ArcAngle, since the branch above has already
        // turned away such values on the others.
        if (!std::isfinite(value) || std::fabs(value) > 1e9) {
            Beep();
            UpdateOnChange();
            return;
        }
        // The sign counts here, unlike for ArcAngle: -90 degrees becomes 270. A value of 0 or of
        // whole turns reduces to 0 and is taken as a full turn, so the arc never ends up with no
        // span.
        double turn = double(KtGeAngle::Normal(value));
        if (turn == 0.0)
            turn = kTwoPi;
        Change(*this, arc, [&](KtDbArc& a) { a.setEndAngle(double(a.startAngle()) + turn); });
        return;
    }
    SetNumber(ArcAngleOf(dwg), 0, 0, true);
}

// ---- KtCtl_CirCenter ----

bool KtCtl_CirCenter::Init()
{
    return CreateNumber(kEntityStyle, kPointFlags, kFormatPoint, kLabelCentre, 0, 0, 0, false);
}

void KtCtl_CirCenter::UpdateOnChange()
{
    if (const KtDbCircle* circle = Edited<KtDbCircle>(*this))
        SetXYZ(circle->center());
}

void KtCtl_CirCenter::ApplyXYZ(std::uint32_t, const KtGePoint3d& point)
{
    KtDbCircle* circle = Edited<KtDbCircle>(*this);
    if (!circle)
        return;
    if (!Finite(point)) {
        Beep();
        UpdateOnChange();
        return;
    }
    Change(*this, circle, [&](KtDbCircle& c) { c.setCenter(point); });
    CAD_GripsRecenter(circle->GetDwg(), circle, nullptr);
}
