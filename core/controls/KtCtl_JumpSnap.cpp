/*
 * Ties two bar controls together through the active drawing's variables. The method control writes
 * JumpType, and the value control reads it back to choose between JumpPercent and JumpDistance,
 * both for what it shows and for what it stores. Neither control keeps a drawing pointer; each
 * refresh or edit looks up the active drawing again, and without one the controls are disabled and
 * edits are dropped.
 */
#include "core/controls/KtCtl_JumpSnap.h"

#include <cmath>

#include "core/app/KtCtlRegistry.h"
#include "core/bars/KtBar_Tool.h"
#include "core/bars/KtBars.h"
#include "core/controls/KtCtlWindow.h"
#include "core/document/KtDwg.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtVar.h"

namespace {

// A drop-down of the table's rows by name, on a bar.
constexpr std::uint32_t kMethodStyle = 0x3001400;
constexpr std::uint32_t kMethodOptions = 0x14;
// A typed number with the bar's tips, checked against its range and never
// negative.
constexpr std::uint32_t kValueStyle = 0x1000800;
constexpr std::uint32_t kValueOptions = 0x800A;

KtDwg* ActiveDwg()
{
    // Gives null when nothing is active or the active object is not a KtDwg, so callers test the
    // result before using it.
    return dynamic_cast<KtDwg*>(KtTblDrawing::Active());
}

const KtCtlClassRegistrar kMethod("KtCtl_JumpSnapMethod", [](int) -> KtCtl* { return new KtCtl_JumpSnapMethod; });
const KtCtlClassRegistrar kValue("KtCtl_JumpSnapValue", [](int) -> KtCtl* { return new KtCtl_JumpSnapValue; });

} // namespace

bool KtJumpPercentAccepted(double fraction)
{
    // NaN fails the first comparison and infinity the second, so no separate finite test is
    // needed. The limit just above 1 leaves room for rounding: 1.0000000000005 still counts as 100
    // %, while 1.01 is refused.
    return fraction >= 0 && fraction < kJumpPercentLimit;
}

// ---- The method ------------------------------------------------------------------

bool KtCtl_JumpSnapMethod::Init()
{
    // The percent row is only a starting value; UpdateState replaces it once a drawing is active.
    if (!CreateTable(kMethodStyle, kMethodOptions, kTblIdJumpMode, kJumpTypePercent, kCtlNoId))
        return false;
    CalculateSize();
    return true;
}

void KtCtl_JumpSnapMethod::UpdateState()
{
    KtDwg* drawing = ActiveDwg();
    Enable(drawing != nullptr);
    // Any JumpType other than percent shows the distance row, matching the value field, which
    // treats the same values as a length.
    if (drawing)
        SetRow(drawing->Variables().JumpType == kJumpTypePercent ? kJumpTypePercent : kJumpTypeDistance);
    Repaint();
}

void KtCtl_JumpSnapMethod::ApplyRow(int row)
{
    KtDwg* drawing = ActiveDwg();
    if (!drawing || (row != kJumpTypeDistance && row != kJumpTypePercent))
        return;
    // Stored before the value field is refreshed, because that field's UpdateState reads JumpType
    // from the drawing to pick its number type.
    drawing->Variables().JumpType = row;
    KtBars* bars = KtGetBars();
    auto* bar = bars ? dynamic_cast<KtBar_Tool*>(bars->GetJumpSnapBar()) : nullptr;
    if (KtCtl* value = bar ? bar->FindControl(kCtlIdJumpSnapValue) : nullptr)
        value->UpdateState();
}

bool KtCtl_JumpSnapMethod::CreateOnBar(void* parent, int /*windowId*/)
{
    return KtCtlCreateInBar(*this, static_cast<wxWindow*>(parent), nullptr, 0);
}

void KtCtl_JumpSnapMethod::InitOnBar()
{
    if (Init())
        UpdateState();
}

void KtCtl_JumpSnapMethod::SetControlRect(int left, int top, int right, int bottom)
{
    KtCtlTable::SetControlRect(CRect(left, top, right, bottom), 1);
}

// ---- The value -------------------------------------------------------------------

bool KtCtl_JumpSnapValue::Init()
{
    return CreateNumber(kValueStyle, kValueOptions, kJumpValuePercentType, kCtlNoId, 0, 0, 1, false);
}

void KtCtl_JumpSnapValue::UpdateState()
{
    KtDwg* drawing = ActiveDwg();
    Enable(drawing != nullptr);
    if (!drawing)
        return;
    const KtVar& v = drawing->Variables();
    const bool percent = v.JumpType == kJumpTypePercent;
    // The type is switched first so that the number is set under the type it belongs to.
    SetDataClass(percent ? kJumpValuePercentType : kJumpValueLengthType);
    SetNumber(percent ? v.JumpPercent : v.JumpDistance, 0, 0, true);
}

void KtCtl_JumpSnapValue::ApplyNumber(std::uint32_t /*dataClass*/, double value)
{
    KtDwg* drawing = ActiveDwg();
    if (!drawing)
        return;
    KtVar& v = drawing->Variables();
    // The data class passed in is ignored; JumpType alone decides which variable receives the
    // number. A refused entry, such as a distance of -3, leaves the variable alone and puts the
    // stored number back in the field.
    if (v.JumpType != kJumpTypePercent) {
        if (std::isfinite(value) && value >= 0)
            v.JumpDistance = value;
        else
            SetNumber(v.JumpDistance, 0, 0, false);
        return;
    }
    if (KtJumpPercentAccepted(value))
        v.JumpPercent = value;
    else
        SetNumber(v.JumpPercent, 0, 0, false);
}

bool KtCtl_JumpSnapValue::CreateOnBar(void* parent, int /*windowId*/)
{
    return KtCtlCreateInBar(*this, static_cast<wxWindow*>(parent), nullptr, 0);
}

void KtCtl_JumpSnapValue::InitOnBar()
{
    if (Init())
        CalculateSize();
    UpdateState();
}

void KtCtl_JumpSnapValue::SetControlRect(int left, int top, int right, int bottom)
{
    KtCtlData::SetControlRect(CRect(left, top, right, bottom), 1);
}
