/*
 * Connects the edit bar's placement controls to the variables of whichever drawing is active. Each
 * control's Init reads its start value from the drawing, and its ApplyNumber, ApplyRow or
 * ApplyState writes the new value back; nothing is cached here, so the drawing is looked up again
 * on every call. The name, scale and rotation controls take the same route through
 * KtPlacementControls. Static objects install that link and register the control classes by name
 * before any control can be made. Some changes also reach the running command, through its rubber
 * band, the opening or a restart.
 */
#include "core/symbols/KtCtlPlacement.h"

#include <cmath>
#include <string>

#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtCtlSymbols.h"
#include "core/entities/KtDbInsert.h"
#include "core/symbols/KtCmd_Symbol.h"
#include "core/symbols/KtCmd_SymbolArray.h"
#include "core/symbols/KtSymbolPlacement.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblCodedLists.h"
#include "core/tables/KtVar.h"

namespace {

constexpr std::uint32_t kFieldStyle = 0x2800;
constexpr std::uint32_t kListStyle = 0x2000;
constexpr std::uint32_t kListOptions = 0x24;
constexpr std::uint32_t kFmtLength = 0x04020103;
// Refused: zero, negative; 0x8 is the framework's own.
constexpr std::uint32_t kPositive = 0xB;
// Lacks the 0x3 bits that kPositive adds (0xB = 0x8 + 0x3), so an offset of zero or below is
// accepted.
constexpr std::uint32_t kAnyLength = 0x8;
constexpr int kLabelOffset = 3226;
constexpr int kLabelSpacingX = 2418;
constexpr int kLabelSpacingY = 2407;
constexpr int kLabelStagger = 3679;
constexpr int kTblSymbols = 31;
// The order here is the order of the drop-down's rows and must agree with KtDrawMethodRow: grid
// stands last, at index 3, and that function returns 3 for it.
constexpr int kMethods[] = {kArrayMethodLine, kArrayMethodArc, kArrayMethodCircle, kArrayMethodGrid};

// Null when no view is active, so callers must test the result.
KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = host.ActiveView();
    return view ? host.DrawingOf(view) : nullptr;
}

// 0 stands for no running command.
int ActiveCommandId()
{
    KtCmd* command = KtGetCmdHost().ActiveCommand();
    return command ? command->GetCommandID() : 0;
}

// The active command's rubber band takes the drawing's current symbol.
void RefreshRubberband(KtDwg& drawing)
{
    KtCmd* command = KtGetCmdHost().ActiveCommand();
    if (!command)
        return;
    // Without a current symbol the band stays as it is. Otherwise the old band is taken down
    // before its entity is exchanged, so it is not removed with the wrong symbol.
    if (KtDbEntity* symbol = drawing.FindOrLoadCurrentSymbol()) {
        command->Unrubberband(command->GetView(), 0);
        command->RubberbandGeometry().entity = symbol;
    }
}

// Tells whether a change must recompute the opening. A new scale counts for the rubber stamp array
// too (withStamp true), while a new symbol name counts only for the insert and the symbol array.
bool Resizes(int command, bool withStamp)
{
    return command == kCmdIdSymbolInsert || command == kCmdIdSymbolArray ||
           (withStamp && command == kCmdIdRubberStampArray);
}

// What the insert's name, scale and rotation controls do to the drawing.
class KtPlacementControls : public KtSymbolControlLink {
public:
    // False, with values and text untouched, when there is no drawing or the control is not one of
    // the three. The angle fills values[0] only.
    bool InitialValues(int controlId, double values[3], std::string& text) override
    {
        KtDwg* drawing = ActiveDrawing();
        if (!drawing)
            return false;
        const KtVar& var = drawing->Variables();
        switch (controlId) {
        case kCtlIdSymName:
            text = var.SymbolName.text;
            return true;
        case kCtlIdSymScale:
            values[0] = var.SymbolScale.x;
            values[1] = var.SymbolScale.y;
            values[2] = var.SymbolScaleZ;
            return true;
        case kCtlIdSymAngleZ:
            values[0] = double(var.SymbolAngle);
            return true;
        default:
            return false;
        }
    }

    void Applied(int controlId, const double values[3], int row, const std::string& text) override
    {
        KtDwg* drawing = ActiveDrawing();
        if (!drawing)
            return;
        KtVar& var = drawing->Variables();
        switch (controlId) {
        case kCtlIdSymName: {
            std::string name = text;
            // A row picked from the list wins over the text. A row past the table's end, or a
            // missing table, falls back to the text, and an empty name leaves the current symbol
            // alone.
            if (row >= 0)
                if (KtTbl* symbols = drawing->GetTablePtr(kTblSymbols); symbols && row < symbols->GetCount())
                    name = symbols->GetRowName(row);
            if (name.empty())
                return;
            drawing->SetCurrentSymbolFromControl(-1, -1, name.c_str());
            RefreshRubberband(*drawing);
            // Comes after the symbol is set, since the update is given only the drawing and has to
            // find the new symbol there.
            if (Resizes(ActiveCommandId(), false))
                SymbolInsertUpdateOpening(drawing);
            return;
        }
        case kCtlIdSymScale:
            var.SymbolScale = KtGePoint2d(values[0], values[1]);
            var.SymbolScaleZ = values[2];
            if (Resizes(ActiveCommandId(), true))
                SymbolInsertUpdateOpening(drawing);
            return;
        case kCtlIdSymAngleZ:
            var.SymbolAngle = KtGeAngle(values[0]);
            return;
        default:
            return;
        }
    }

    // Stores the scale only; unlike Applied it leaves the opening as it is.
    void Constrained(int controlId, const double values[3]) override
    {
        KtDwg* drawing = ActiveDrawing();
        if (!drawing || controlId != kCtlIdSymScale)
            return;
        drawing->Variables().SymbolScale = KtGePoint2d(values[0], values[1]);
        drawing->Variables().SymbolScaleZ = values[2];
    }

    void DoubleClicked(int controlId) override
    {
        KtDwg* drawing = ActiveDrawing();
        if (!drawing || controlId != kCtlIdSymName || !CAD_SymbolEnsureCurrent(drawing, 0, 0))
            return;
        RefreshRubberband(*drawing);
        if (ActiveCommandId() == kCmdIdSymbolInsert)
            SymbolInsertUpdateOpening(drawing);
    }

    void AppendContextMenu(int controlId) override
    {
        KtCmd* command = KtGetCmdHost().ActiveCommand();
        if (!command || controlId != kCtlIdSymName)
            return;
        // A menu the command already has is extended, not replaced.
        if (!command->IsContextMenu())
            command->CreateContextMenu();
        command->AppendContextMenu(kCmdIdPlaceCurrentSymbol, 0);
    }
};

KtPlacementControls g_controls;

struct KtPlacementControlsInstall {
    KtPlacementControlsInstall() { KtSetSymbolControlLink(&g_controls); }
};
// Defined after g_controls because objects in one source file are initialised in order of
// definition. The link keeps a plain pointer to g_controls, which has static lifetime.
const KtPlacementControlsInstall kInstall;

// The id argument is ignored: each control's constructor passes its own kId to the base.
template <class Control>
KtCtl* Make(int)
{
    return new Control;
}

const KtCtlClassRegistrar kOffset("KtCtl_SymbolOffset", &Make<KtCtl_SymbolOffset>);
const KtCtlClassRegistrar kOpening("KtCtl_SymbolOpening", &Make<KtCtl_SymbolOpening>);
const KtCtlClassRegistrar kSpacingY("KtCtl_SymbolSpacingY", &Make<KtCtl_SymbolSpacingY>);
const KtCtlClassRegistrar kSpacingX("KtCtl_SymbolSpacingX", &Make<KtCtl_SymbolSpacingX>);
const KtCtlClassRegistrar kMethod("KtCtl_DrawMethod_Array", &Make<KtCtl_DrawMethod_Array>);
const KtCtlClassRegistrar kGap("KtCtl_Gap", &Make<KtCtl_Gap>);
const KtCtlClassRegistrar kStagger("KtCtl_StaggerRows", &Make<KtCtl_StaggerRows>);

// The member pointer selects the variable, so one reader serves all the numeric controls. Without
// a drawing they start at 0.
double Variable(double KtVar::*field)
{
    const KtDwg* drawing = ActiveDrawing();
    return drawing ? drawing->Variables().*field : 0.0;
}

// NaN and infinity are dropped and the old value stays.
void SetVariable(double KtVar::*field, double value)
{
    if (KtDwg* drawing = ActiveDrawing(); drawing && std::isfinite(value))
        drawing->Variables().*field = value;
}

} // namespace

// The inverse of the kMethods order. Line, and any value not known here, shows as row 0.
int KtDrawMethodRow(int drawMethod)
{
    switch (drawMethod) {
    case kArrayMethodGrid: return 3;
    case kArrayMethodArc: return 1;
    case kArrayMethodCircle: return 2;
    default: return 0;
    }
}

bool KtCtl_SymbolOffset::Init()
{
    return CreateNumber(kFieldStyle, kAnyLength, kFmtLength, kLabelOffset, Variable(&KtVar::SymbolOffset), 0, 0, false);
}

void KtCtl_SymbolOffset::ApplyNumber(std::uint32_t, double value) { SetVariable(&KtVar::SymbolOffset, value); }

bool KtCtl_SymbolOpening::Init()
{
    return CreateNumber(kFieldStyle, kPositive, kFmtLength, kLabelSpacingX, Variable(&KtVar::SymbolOpening), 0, 0,
        false);
}

void KtCtl_SymbolOpening::ApplyNumber(std::uint32_t, double value) { SetVariable(&KtVar::SymbolOpening, value); }

bool KtCtl_SymbolSpacingY::Init()
{
    return CreateNumber(kFieldStyle, kPositive, kFmtLength, kLabelSpacingY, Variable(&KtVar::SymbolSpacingY), 0, 0,
        false);
}

void KtCtl_SymbolSpacingY::ApplyNumber(std::uint32_t, double value) { SetVariable(&KtVar::SymbolSpacingY, value); }

bool KtCtl_SymbolSpacingX::Init()
{
    return CreateNumber(kFieldStyle, kPositive, kFmtLength, kLabelSpacingX, Variable(&KtVar::SymbolSpacingX), 0, 0,
        false);
}

void KtCtl_SymbolSpacingX::ApplyNumber(std::uint32_t, double value) { SetVariable(&KtVar::SymbolSpacingX, value); }

bool KtCtl_DrawMethod_Array::Init()
{
    KtDwg* drawing = ActiveDrawing();
    if (drawing)
        if (auto* methods = dynamic_cast<KtTbl_DRAWMETHOD*>(drawing->GetTablePtr(kTblIdDrawMethods))) {
            // Cleared first so that a second Init does not list the methods twice.
            methods->Clear();
            for (int id : kMethods)
                methods->AddID(id);
        }
    const int row = drawing ? KtDrawMethodRow(drawing->Variables().iDRAWMETHOD) : 0;
    return CreateTable(kListStyle, kListOptions, kTblIdDrawMethods, row, GetControlIcon());
}

void KtCtl_DrawMethod_Array::ApplyRow(int row)
{
    KtDwg* drawing = ActiveDrawing();
    auto* methods = drawing ? dynamic_cast<KtTbl_DRAWMETHOD*>(drawing->GetTablePtr(kTblIdDrawMethods)) : nullptr;
    if (!methods)
        return;
    // The id comes from the table rather than from kMethods. It is stored before the control
    // states are set and the command restarts, so both work with the new method.
    const int id = methods->MapRowToID(row);
    drawing->Variables().iDRAWMETHOD = id;
    SymbolArrayControlStates(drawing, id);
    KtCmd* command = KtGetCmdHost().ActiveCommand();
    const int active = command ? command->GetCommandID() : 0;
    // Only the three array commands restart; any other running command carries on undisturbed.
    if (active == kCmdIdSymbolArray || active == kCmdIdRubberStampArray || active == kCmdIdSymbolPathArray) {
        command->Unrubberband(command->GetView(), 0);
        command->Start();
    }
}

bool KtCtl_Gap::Init()
{
    const KtDwg* drawing = ActiveDrawing();
    const int row = drawing ? drawing->Variables().iGAP : 0;
    return CreateTable(kListStyle, kListOptions, kTblIdGaps, row, GetControlIcon());
}

// The row is itself the stored value, with no id mapping: row 2 gives iGAP = 2. Rows outside 0 to
// 2 are ignored.
void KtCtl_Gap::ApplyRow(int row)
{
    KtDwg* drawing = ActiveDrawing();
    if (drawing && row >= 0 && row <= 2)
        drawing->Variables().iGAP = row;
}

bool KtCtl_StaggerRows::Init()
{
    const KtDwg* drawing = ActiveDrawing();
    // The other controls here fall back to a default without a drawing; this one refuses to be
    // created.
    if (!drawing)
        return false;
    return CreateCheckBox(kListStyle, drawing->Variables().StaggerRows != 0 ? 1 : 0, kLabelStagger);
}

void KtCtl_StaggerRows::ApplyState(int state)
{
    // Any nonzero state is stored as 1, so the variable set here is 0 or 1.
    if (KtDwg* drawing = ActiveDrawing())
        drawing->Variables().StaggerRows = state != 0 ? 1 : 0;
}
