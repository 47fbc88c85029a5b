/*
 * Shows current properties of the active drawing in controls and passes the user's choice on.
 * KtPropInterimControlObject makes the object for an id; Init creates the control and loads its
 * value, UpdateOnChange loads it again, and ApplyRow, ApplyNumber or Apply carries out a choice.
 * The drawing is looked up through the command host when needed and not stored, so the controls
 * follow a change of the active drawing. Table choices other than the gradient type are posted to
 * the bar; the gradient type and the hatch scale go to CAD_PropBarApplyNumber.
 */
#include "core/bars/KtCtlPropInterim.h"

#include "core/app/KtCtlRegistry.h"
#include "core/bars/CAD_PropBarApply.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblSort.h"

namespace {

using Value = KtCtlPropTableInterim::Value;

// The table flags, tables, first rows and bar commands of the property
// controls (layer 2, colour 7, style 9, width 21, pattern 36, palette 30,
// hatch 10, gradient type 123).
const KtCtlPropTableInterim::Binding kBindings[] = {
    {2676, Value::Layer, 0x2001C00, 0x58, 2, 0, kCmdPropLayer, kCmdPropLayer},
    {2674, Value::PenColor, 0x2C00, 8, 7, 0, kCmdPropPenColor, kCmdPropPenColor},
    {2679, Value::PenStyle, 0x2C00, 8, 9, 0, kCmdPropPenStyle, kCmdPropPenStyle},
    {2680, Value::PenWidth, 0x2C00, 8, 21, 0, kCmdPropPenWidth, kCmdPropPenWidth},
    {2677, Value::FillMethod, 0x2C00, 0x28, 36, 0, 0, kCmdPropFillMethod},
    {2678, Value::FillColor, 0x2C00, 0x440, 30, 0, 0, kCmdPropFillColor},
    {3274, Value::Gradient, 0x2C00, 0x440, 30, 0, 0, kCmdPropGradient},
    {2675, Value::Hatch, 0x2C00, 8, 10, 1, 0, kCmdPropHatch},
    {2861, Value::GradientType, 0x2001C00, 0x410, 123, 0, 0, 0},
};

constexpr int kHatchScaleId = 2859;
constexpr int kLayerOptionsId = 2968;
constexpr int kNoFillId = 3021;
constexpr int kLayerOptionsCommand = 355;
constexpr std::uint32_t kCommandStyle = 0x2000;
constexpr std::uint32_t kNoFillStyle = 0x2400;

KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

// The choice travels through the look's postCommand hook; with no look or no hook installed it is
// dropped silently.
void PostToBar(KtCtl& control, int command, long value)
{
    if (const KtCtlSimpleLook* look = KtCtlSimpleGetLook())
        if (look->postCommand)
            look->postCommand(control, command, value, control.InDialog());
}

// Twelve names for the twelve ids the factory function knows: nine in kBindings and three in its
// switch.
const char* const kClasses[] = {"KtCtl_PropLayer", "KtCtl_PropColor", "KtCtl_PropStyle", "KtCtl_PropWidth",
    "KtCtl_PropPattern", "KtCtl_PropSolid", "KtCtl_PropGradient", "KtCtl_PropHatch", "KtCtl_PropGradientType",
    "KtCtl_PropHatchScale", "KtCtl_PropLayerOptions", "KtCtl_PropNone"};
const KtCtlClassRegistrar kRegistration(kClasses, KtPropInterimControlObject);

} // namespace

KtCtl* KtPropInterimControlObject(int id)
{
    // The binding is copied into the new control. A further drop-down needs a row in kBindings, a
    // class name in kClasses and, for a new Value, a case in CurrentRow.
    for (const auto& binding : kBindings)
        if (binding.id == id)
            return new KtCtlPropTableInterim(binding);
    switch (id) {
    case kHatchScaleId: return new KtCtlPropHatchScaleInterim;
    case kLayerOptionsId: return new KtCtlPropCommandInterim(id, kCommandStyle, kLayerOptionsCommand, false);
    case kNoFillId: return new KtCtlPropCommandInterim(id, kNoFillStyle, kNoFillId, true);
    default: return nullptr;
    }
}

// ---- The table drop-downs ------------------------------------------------------------------

KtCtlPropTableInterim::KtCtlPropTableInterim(const Binding& binding) : KtCtlTable(binding.id), m_binding(binding) {}

int KtCtlPropTableInterim::CurrentRow(KtDwg* drawing) const
{
    if (!drawing)
        return 0;
    switch (m_binding.value) {
    case Value::Layer: {
        KtTblSort* layers = drawing->GetLayerPtr();
        // The drawing holds the current layer as a handle, but the list works in rows. A handle
        // that is not found, or a missing layer table, falls back to row 0.
        const int row = layers ? layers->FindHandle(drawing->CurrentLayer()) : -1;
        return row < 0 ? 0 : row;
    }
    // This and the cases below return the drawing's number unchanged, so a negative code such as
    // By-Layer -1 reaches SetRow as it is; only the layer is clamped to 0.
    case Value::PenColor: return drawing->PenColor();
    case Value::PenStyle: return drawing->PenStyle();
    case Value::PenWidth: return drawing->PenWidth();
    case Value::FillMethod: return drawing->PatternMethod();
    case Value::FillColor: return drawing->FillColor();
    case Value::Gradient: return drawing->FillGradient();
    case Value::Hatch: return drawing->HatchStyle();
    case Value::GradientType: return drawing->GradientType();
    }
    return 0;
}

namespace {

// The controls that draw their row's sample, and the face mode of a
// table's drawing of a row's icon.
bool ShowsSample(Value value) { return value == Value::PenColor || value == Value::PenStyle || value == Value::PenWidth; }
constexpr unsigned kFaceIcon = 2;

} // namespace

bool KtCtlPropTableInterim::Init()
{
    // The table comes first, as the sample cell and the row are set on the created control.
    // Without an active drawing the row stays as CreateTable left it.
    if (!CreateTable(m_binding.style, m_binding.options, m_binding.table, m_binding.firstRow, m_binding.icon))
        return false;
    // The sample covers the icon cell.
    if (ShowsSample(m_binding.value))
        SetUserRect(CRect(0, 0, 16, 16));
    if (KtDwg* drawing = ActiveDrawing())
        SetRow(CurrentRow(drawing));
    return true;
}

void KtCtlPropTableInterim::UpdateOnChange()
{
    if (KtDwg* drawing = ActiveDrawing())
        SetRow(CurrentRow(drawing));
}

int KtCtlPropTableInterim::UserPaint(PfDrawTarget& dc, const CRect& rect)
{
    // The result is 1 only after the table was asked to draw the sample. Controls without a
    // sample, a disabled control, no drawing, no table or an empty rectangle give 0 with nothing
    // drawn.
    if (!ShowsSample(m_binding.value) || !ActiveDrawing() || IsState(kCtlStateDisabled))
        return 0;
    KtCtlTableRows* rows = KtCtlGetTableRows();
    KtTbl* table = rows ? rows->ActiveTable(m_binding.table) : nullptr;
    if (!table || rect.Width() <= 0 || rect.Height() <= 0)
        return 0;
    tagRECT cell{rect.left, rect.top, rect.right, rect.bottom};
    table->DrawComboIcon(dc, GetRow(), cell, nullptr, kFaceIcon);
    return 1;
}

void KtCtlPropTableInterim::ApplyRow(int row)
{
    // The gradient type's binding has command 0, so it must leave here before PostToBar would send
    // that 0 as a command.
    if (m_binding.value == Value::GradientType) {
        if (KtDwg* drawing = ActiveDrawing())
            CAD_PropBarApplyNumber(drawing, kCmdPropGradientType, row);
        return;
    }
    long value = row;
    if (m_binding.value == Value::Layer) {
        // The bar takes the layer's handle; no drawing, no layer.
        KtDwg* drawing = ActiveDrawing();
        KtTblSort* layers = drawing ? drawing->GetLayerPtr() : nullptr;
        if (!layers)
            return;
        // The reverse of CurrentRow: if the layer in row 3 has handle 12, the control shows row 3
        // and the bar receives 12.
        value = layers->GetHandle(row);
    }
    PostToBar(*this, m_binding.command, value);
}

// ---- The hatch scale --------------------------------------------------------------------------

KtCtlPropHatchScaleInterim::KtCtlPropHatchScaleInterim() : KtCtlData(kHatchScaleId) {}

bool KtCtlPropHatchScaleInterim::Init()
{
    // Only bit 0x20 is cleared, the other style bits stay, and this happens before CreateNumber
    // makes the field.
    SetControlStyle(GetControlStyle() & ~0x20u);
    const KtDwg* drawing = ActiveDrawing();
    // With no active drawing the field starts at 1.0 and keeps it until UpdateOnChange finds a
    // drawing.
    return CreateNumber(0x800, 11, 0x10103, kHatchScaleId, drawing ? drawing->HatchEntityScale() : 1.0, 0, 0, false);
}

void KtCtlPropHatchScaleInterim::UpdateOnChange()
{
    if (const KtDwg* drawing = ActiveDrawing())
        SetNumber(drawing->HatchEntityScale(), 0, 0, false);
}

void KtCtlPropHatchScaleInterim::ApplyNumber(std::uint32_t /*dataClass*/, double value)
{
    // The data class is ignored, and without an active drawing the entered value is dropped.
    if (KtDwg* drawing = ActiveDrawing())
        CAD_PropBarApplyNumber(drawing, kCmdPropHatchScale, value);
}

// ---- The buttons ------------------------------------------------------------------------------

KtCtlPropCommandInterim::KtCtlPropCommandInterim(int id, std::uint32_t style, int command, bool inert)
    : KtCtlCommand(id), m_initStyle(style), m_initCommand(command), m_inert(inert)
{
}

bool KtCtlPropCommandInterim::Init()
{
    // The result is kept because Disable follows for an inert button, and a failed creation must
    // still reach the caller.
    const bool made = CreateCommand(m_initStyle, m_initCommand, m_initCommand);
    if (m_inert)
        Disable();
    return made;
}

void KtCtlPropCommandInterim::UpdateState()
{
    // The placeholder stays greyed whatever its command's state.
    if (m_inert)
        Disable();
    else
        KtCtlCommand::UpdateState();
}

void KtCtlPropCommandInterim::Disable()
{
    // The toolkit window is greyed only if the look offers a hook for it; the control's own state
    // is set in either case, then a repaint is asked for.
    if (const KtCtlSimpleLook* look = KtCtlSimpleGetLook(); look && look->enableWindow)
        look->enableWindow(*this, false);
    SetState(kCtlStateDisabled);
    Invalidate(true);
}

void KtCtlPropCommandInterim::Apply()
{
    // An inert button swallows the click here, so its command number, which is just its own id
    // 3021, is never run.
    if (!m_inert)
        KtCtlCommand::Apply();
}
