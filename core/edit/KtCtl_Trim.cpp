/*
 * Ties five number fields to variables of the active drawing. Init fills a field from the
 * drawing's KtVar, or from a fixed value when no drawing is active; ApplyNumber or ApplyXYZ checks
 * the entry and writes it back. The variables are looked up at every call and no pointer is kept,
 * so an entry goes to the drawing active at that moment, even if the field was filled from
 * another. A refused entry leaves the variable alone and puts its value back in the field; the
 * subdivisions are clamped instead, and only NaN is refused.
 */
#include "core/edit/KtCtl_Trim.h"

#include <cmath>

#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/tables/KtVar.h"
#include "geometry/primitives/KtGeAngle.h"

namespace {

// How the fields are made: style, options, value class and icon.
constexpr std::uint32_t kOneFieldStyle = 0x2000;
constexpr std::uint32_t kAngleOptions = 9;
constexpr std::uint32_t kLengthOptions = 11;
constexpr std::uint32_t kChamferStyle = 0x6800;
constexpr std::uint32_t kChamferOptions = 0x713;
constexpr std::uint32_t kIntegerStyle = 0x2001;
constexpr std::uint32_t kIntegerOptions = 0x2009;
constexpr std::uint32_t kClassAngle = 0x4030103;
constexpr std::uint32_t kClassLength = 0x4020103;
constexpr std::uint32_t kClassInteger = 0x10101;
constexpr int kIconBoxAngle = 2417;
constexpr int kIconBreakLen = 2418;
constexpr int kIconChamferLinked = 2420;
constexpr int kIconChamferUnlinked = 2421;
constexpr int kIconFilletRadius = 3213;
constexpr int kIconSubdivisions = 2423;

KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

// Null without an active drawing, which each caller tests for before it reads or writes. The
// address comes from the drawing, so it is meant for use within one call.
KtVar* ActiveVariables()
{
    KtDwg* dwg = ActiveDrawing();
    return dwg ? &dwg->Variables() : nullptr;
}

const char* const kTrimControlClasses[] = {"KtCtl_TrmBoxAngle", "KtCtl_TrmBreakLen", "KtCtl_TrmChamfer",
                                           "KtCtl_TrmFilletRadius", "KtCtl_TrmSubdivisions"};
const KtCtlClassRegistrar kRegistration(kTrimControlClasses, KtTrimControlObject);

} // namespace

KtCtl* KtTrimControlObject(int id)
{
    switch (id) {
    case KtCtl_TrmBoxAngle::kId:
        return new KtCtl_TrmBoxAngle;
    case KtCtl_TrmBreakLen::kId:
        return new KtCtl_TrmBreakLen;
    case KtCtl_TrmChamfer::kId:
        return new KtCtl_TrmChamfer;
    case KtCtl_TrmFilletRadius::kId:
        return new KtCtl_TrmFilletRadius;
    case KtCtl_TrmSubdivisions::kId:
        return new KtCtl_TrmSubdivisions;
    default:
        return nullptr;
    }
}

// ---- KtCtl_TrmBoxAngle ----

bool KtCtl_TrmBoxAngle::Init()
{
    const KtVar* vars = ActiveVariables();
    // Without a drawing the field shows a right angle.
    const double angle = vars ? double(vars->TrimBoxAngle) : KtGeAngle::kPi / 2;
    return CreateNumber(kOneFieldStyle, kAngleOptions, kClassAngle, kIconBoxAngle, angle, 0, 0, false);
}

void KtCtl_TrmBoxAngle::ApplyNumber(std::uint32_t, double value)
{
    KtVar* vars = ActiveVariables();
    if (!vars)
        return;
    const KtGeAngle low(kTrimBoxAngleLow), high(kTrimBoxAngleHigh);
    // The range is open: an entry equal to either limit is refused and the stored angle shown
    // again.
    if (std::isfinite(value) && value > double(low) && value < double(high)) {
        vars->TrimBoxAngle = KtGeAngle(value);
        KtCmdHost& host = KtGetCmdHost();
        // The new angle is already stored when the running command's rubber band is withdrawn.
        // With no command running there is nothing to withdraw.
        if (KtCmd* active = host.ActiveCommand())
            active->Unrubberband(host.ActiveView(), 0);
        return;
    }
    SetNumber(double(vars->TrimBoxAngle), 0, 0, true);
}

// ---- KtCtl_TrmBreakLen ----

bool KtCtl_TrmBreakLen::Init()
{
    const KtVar* vars = ActiveVariables();
    return CreateNumber(kOneFieldStyle, kLengthOptions, kClassLength, kIconBreakLen, vars ? vars->BreakDistance : 0,
                        0, 0, false);
}

void KtCtl_TrmBreakLen::ApplyNumber(std::uint32_t, double value)
{
    KtVar* vars = ActiveVariables();
    if (!vars)
        return;
    // Only infinity and NaN are turned away; zero and negative lengths are stored as typed.
    if (std::isfinite(value))
        vars->BreakDistance = value;
    else
        SetNumber(vars->BreakDistance, 0, 0, true);
}

// ---- KtCtl_TrmChamfer ----

bool KtCtl_TrmChamfer::Init()
{
    const KtVar* vars = ActiveVariables();
    const bool made = CreateNumber(kChamferStyle, kChamferOptions, kClassLength, kIconChamferLinked,
                                   vars ? vars->ChamferDistance1 : 0, vars ? vars->ChamferDistance2 : 0, 0, false);
    // The field is made with the linked icon and gets the pair for both states afterwards. The
    // value returned tells of the making alone.
    SetConstrainIcons(kIconChamferLinked, kIconChamferUnlinked);
    return made;
}

// The two distances arrive together as x and y; z is not read.
void KtCtl_TrmChamfer::ApplyXYZ(std::uint32_t, const KtGePoint3d& values)
{
    KtVar* vars = ActiveVariables();
    if (!vars)
        return;
    // Both distances are stored or neither: with x = 5 and y infinite, the 5 is dropped too and
    // the field shows the two old distances.
    if (std::isfinite(values.x) && std::isfinite(values.y)) {
        vars->ChamferDistance1 = values.x;
        vars->ChamferDistance2 = values.y;
    } else {
        SetNumber(vars->ChamferDistance1, vars->ChamferDistance2, 0, true);
    }
}

// ---- KtCtl_TrmFilletRadius ----

bool KtCtl_TrmFilletRadius::Init()
{
    const KtVar* vars = ActiveVariables();
    return CreateNumber(kOneFieldStyle, kLengthOptions, kClassLength, kIconFilletRadius, vars ? vars->FilletRadius : 0,
                        0, 0, false);
}

void KtCtl_TrmFilletRadius::ApplyNumber(std::uint32_t, double value)
{
    KtVar* vars = ActiveVariables();
    if (!vars)
        return;
    // The same rule as for the break length, so a radius of 0 is stored like any other.
    if (std::isfinite(value))
        vars->FilletRadius = value;
    else
        SetNumber(vars->FilletRadius, 0, 0, true);
}

// ---- KtCtl_TrmSubdivisions ----

bool KtCtl_TrmSubdivisions::Init()
{
    const KtVar* vars = ActiveVariables();
    // The limits are given to the field as well, yet ApplyNumber clamps for itself and does not
    // rely on the field having kept to them.
    return CreateInteger(kIntegerStyle, kIntegerOptions, kClassInteger, kIconSubdivisions,
                         vars ? vars->Subdivisions : kTrimSubdivisionsLow, kTrimSubdivisionsLow,
                         kTrimSubdivisionsHigh);
}

void KtCtl_TrmSubdivisions::ApplyNumber(std::uint32_t, double value)
{
    KtVar* vars = ActiveVariables();
    if (!vars)
        return;
    // NaN has to leave before the clamp: it compares false with both limits and would reach the
    // cast to int, which is undefined for it. The infinities need no such exit, since each clamps
    // to a limit.
    if (std::isnan(value)) {
        SetNumber(vars->Subdivisions, 0, 0, true);
        return;
    }
    // Clamped before the cut to an integer, so that no size of number
    // overflows it.
    const double cut = std::trunc(value);
    const int kept = cut < kTrimSubdivisionsLow    ? kTrimSubdivisionsLow
                     : cut > kTrimSubdivisionsHigh ? kTrimSubdivisionsHigh
                                                   : static_cast<int>(cut);
    // Compared with the entry itself and not with its cut, so that 7.9, cut to 7, also rewrites
    // the field. A whole number within the limits leaves the field as typed.
    if (static_cast<double>(kept) != value)
        SetNumber(kept, 0, 0, true);
    vars->Subdivisions = kept;
}
