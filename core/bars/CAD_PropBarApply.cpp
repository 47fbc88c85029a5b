/*
 * Carries a value picked on the property bar into the current settings and on to the selected
 * entities. The operations with an integer value first make it current, through the application or
 * on the drawing itself, then share one helper that runs CAD_PropBarApplyToSelection between two
 * undo steps. The layer operation can refuse its value before that point, and the number operation
 * gathers, changes and redraws its targets itself. The landscape program's answers are the state
 * kept here between calls.
 */
#include "core/bars/CAD_PropBarApply.h"

#include <cmath>
#include <cstdint>

#include "core/app/CAD_AppFocus.h"
#include "core/app/KtApp.h"
#include "core/bars/CAD_PropBarCurrent.h"
#include "core/bars/KtBar_Property.h"
#include "core/bars/KtPropTables.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtSet.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Msg.h"
#include "core/commands/KtCmdHost.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Both pointers are null until answers are installed, so each use tests its pointer first.
KtPropBarLandscapeLayers g_landscape;

// The tables the apply gives a value of.
using namespace KtPropTables;
// This id and the next must equal those CAD_PropBarApplyToSelection switches on (113 and 114); an
// id it does not know leaves the entities unchanged.
constexpr int kTableBitmap = 113;
constexpr int kTableGradient = 114;

constexpr int kNoCommand = static_cast<int>(0x80000000u);
constexpr size_t kShownNameChars = 255;

// The undo step of the active command again, after the property's own.
void ReopenCommandStep(KtDwg& drawing)
{
    // With no command active the step is opened under kNoCommand, so later changes still stay out
    // of the property's step.
    KtCmd* active = KtGetCmdHost().ActiveCommand();
    drawing.UndoOpen(active ? active->GetCommandID() : kNoCommand);
}

// The undo step of command, the apply of table and value, the active
// command's step again.
void ApplyInStep(KtDwg& drawing, int command, int table, int value)
{
    // Opened before the apply, or the entity changes would land in the step open until now. Both
    // steps are opened even when the selection yields no targets.
    drawing.UndoOpen(command);
    CAD_PropBarApplyToSelection(&drawing, table, value);
    ReopenCommandStep(drawing);
}

// May be null; the pen and fill operations then skip the current value and still change the
// entities.
KtApp* App()
{
    return KtGetApp();
}

} // namespace

KtPropBarLandscapeLayers KtPropBarSetLandscapeLayers(KtPropBarLandscapeLayers layers)
{
    const KtPropBarLandscapeLayers before = g_landscape;
    g_landscape = layers;
    return before;
}

std::string KtPropBarShownLayerName(const std::string& name)
{
    // Made valid before counting, so that the cut below falls between characters and not inside a
    // byte sequence. A name of 300 characters comes back as its first 255 plus the three dots.
    std::string valid = PfTextCodec::MakeValidUtf8(name);
    if (PfTextCodec::CodePointCount(valid) <= kShownNameChars)
        return valid;
    valid.resize(PfTextCodec::CharsToBytes(valid, kShownNameChars));
    return valid + "...";
}

void CAD_PropBarApplyPenColor(KtDwg* drawing, int colour)
{
    if (!drawing)
        return;
    if (KtApp* app = App())
        app->SetPenColor(colour);
    ApplyInStep(*drawing, kCmdPropPenColor, kTableColour, colour);
}

void CAD_PropBarApplyPenWidth(KtDwg* drawing, int width)
{
    if (!drawing)
        return;
    if (KtApp* app = App())
        app->SetPenWidth(width);
    ApplyInStep(*drawing, kCmdPropPenWidth, kTableWidth, width);
}

void CAD_PropBarApplyPenStyle(KtDwg* drawing, int style)
{
    if (!drawing)
        return;
    if (KtApp* app = App())
        app->SetPenStyle(style);
    ApplyInStep(*drawing, kCmdPropPenStyle, kTableStyle, style);
}

void CAD_PropBarApplyFillColor(KtDwg* drawing, int colour)
{
    if (!drawing)
        return;
    // Picking a colour also switches the current method to solid: a hatch (2) becomes 1. The
    // hatch, bitmap and gradient operations switch to their own method likewise.
    if (KtApp* app = App()) {
        app->SetPatternColor(colour);
        app->SetPattern(kFillMethodSolid);
    }
    ApplyInStep(*drawing, kCmdPropFillColor, kTablePalette, colour);
    drawing->PropertyChanged();
}

void CAD_PropBarApplyHatch(KtDwg* drawing, int hatch)
{
    if (!drawing)
        return;
    if (KtApp* app = App()) {
        app->SetPatternHatch(hatch);
        app->SetPattern(kFillMethodHatch);
    }
    ApplyInStep(*drawing, kCmdPropHatch, kTableHatch, hatch);
    drawing->PropertyChanged();
}

void CAD_PropBarApplyBitmap(KtDwg* drawing, int bitmap)
{
    if (!drawing)
        return;
    if (KtApp* app = App()) {
        app->SetPatternBitmap(bitmap);
        app->SetPattern(kFillMethodBitmap);
    }
    ApplyInStep(*drawing, kCmdPropBitmap, kTableBitmap, bitmap);
    drawing->PropertyChanged();
}

void CAD_PropBarApplyGradient(KtDwg* drawing, int colour)
{
    if (!drawing)
        return;
    if (KtApp* app = App()) {
        app->SetPatternGradient(colour);
        app->SetPattern(kFillMethodGradient);
    }
    ApplyInStep(*drawing, kCmdPropGradient, kTableGradient, colour);
    drawing->PropertyChanged();
}

void CAD_PropBarApplyFillMethod(KtDwg* drawing, int method)
{
    if (!drawing)
        return;
    // A value past the gradient (or below none) is no fill method: the
    // drawing, the bar and the entities take none, so that no such method
    // reaches the saved drawing.
    if (method > kFillMethodGradient || method < kFillMethodNone)
        method = kFillMethodNone;
    // Written straight to the drawing, so it works without an application, and the fill controls
    // have to be switched separately at the end. Method 4 stays 4 here and on the bar while
    // entities get 0; method 7 is 0 everywhere.
    drawing->Variables().PatternMethod = method;
    // A user-defined method has nothing to give an entity: it takes none.
    const int given = method == kFillMethodUser ? kFillMethodNone : method;
    ApplyInStep(*drawing, kCmdPropFillMethod, kTablePattern, given);
    drawing->PropertyChanged();
    CAD_PropBarShowFillControls(KtBar_Property::Global(), method);
}

void CAD_PropBarApplyLayer(KtDwg* drawing, int layer)
{
    if (!drawing)
        return;
    // Null for a missing table or one of another type; both end in the bar being set back.
    auto* layers = dynamic_cast<KtTbl_LAYER*>(drawing->GetLayerPtr());
    KtLayer record;
    const std::string* stored = layers ? layers->HandleName(layer) : nullptr;
    // A value that names no layer of the drawing changes nothing; the bar
    // shows the current layer again.
    if (!layers || !stored || !layers->GetLayer(layer, record)) {
        CAD_PropBarSetLayer(drawing, drawing->CurrentLayer());
        return;
    }
    const std::string name = *stored;
    // String id of the message to show; 0 means the layer is accepted. An internal layer is
    // refused whatever the protection setting says.
    unsigned refusal = 0;
    if (App() && App()->GetLvApp() && g_landscape.isInternal && g_landscape.isInternal(drawing, layer))
        refusal = kIdsCantSelectBecauseItIsALocked;
    const bool hidden = (record.state & KtLayer::kMasked) != 0;
    const bool locked = (record.state & KtLayer::kBackground) != 0;
    if (!refusal && KtIni::GetBool(kProtectLayerChanges)) {
        // Hidden is tested first, so a layer both hidden and locked gets the hidden message.
        if (hidden)
            refusal = kIdsCantSelectBecauseItIsAHidden;
        else if (locked)
            refusal = kIdsCantSelectBecauseItIsALocked;
    }
    if (refusal) {
        const std::string shown = KtPropBarShownLayerName(name);
        CAD_MsgBox(App() ? App()->GetFrame() : nullptr, 0, kPropBarLayerMessageFlags, static_cast<int>(refusal),
            shown.c_str());
        CAD_PropBarSetLayer(drawing, drawing->CurrentLayer());
        return;
    }
    // A hidden or locked layer gets this far only while kProtectLayerChanges is off.
    if ((hidden || locked) && g_landscape.resetPaintOrder)
        g_landscape.resetPaintOrder(drawing);
    layers->SetState(layer, KtLayer::kCurrent);
    drawing->SetCurrentLayer(layer);
    // Has to follow SetCurrentLayer, since it shows CurrentLayer() and refreshes the By-Layer pen
    // swatches.
    CAD_PropBarSetLayer(drawing, drawing->CurrentLayer());
    ApplyInStep(*drawing, kCmdPropLayer, kTableLayer, layer);
    if ((hidden || locked) && App())
        App()->PostCommand(kCmdPropRedrawViews, 0, kPostToMainFrame);
}

void CAD_PropBarApplyNumber(KtDwg* drawing, int command, double value)
{
    if (!drawing)
        return;
    CAD_AppRestoreFocus();
    KtGrips* grips = KtDwgGrips(drawing);
    if (grips)
        grips->Unrubberband();
    // A number that is none, or a gradient type past every row number,
    // changes nothing.
    if (!std::isfinite(value))
        return;
    // Keeps the cast to int32_t below defined; within the range it drops the fraction, so 2.9
    // gives type 2. A hatch scale needs only to be finite.
    if (command == kCmdPropGradientType && (value < INT32_MIN || value > INT32_MAX))
        return;
    KtSet targets(drawing->EntityHost());
    KtSets* sets = KtDwgGetSets(drawing);
    // A filled selection set rules out the edit bar's entity, even if the set then yields no
    // entities.
    if (sets && sets->IsAny(KtSets::kUserSlot)) {
        KtSet* selected = sets->GetSet(KtSets::kUserSlot);
        if (selected && selected->GetReset())
            while (KtDbEntity* entity = selected->GetNext())
                targets.Add(entity);
    } else {
        KtCmd* active = KtGetCmdHost().ActiveCommand();
        if (active && active->GetCommandID() == kCmdPropDirectSelect)
            return;
        KtDbEntity* shown = drawing->Entities() ? drawing->Entities()->GetEditBarEntity() : nullptr;
        if (!shown)
            return;
        targets.Add(shown);
    }
    // Flag 64 erases the images while the entities still have their old look; the Render with 0
    // after the loop draws them with the new one.
    targets.Render(64, drawing->EntityHost(), nullptr);
    if (targets.GetReset()) {
        while (KtDbEntity* entity = targets.GetNext()) {
            if (command == kCmdPropHatchScale)
                entity->SetHatchScale(value);
            else if (command == kCmdPropGradientType)
                entity->SetGradientType(static_cast<int32_t>(value));
            else
                continue;
            // Reached only after a real change, as any other command skips it through the
            // continue.
            drawing->EntityHost()->SetDrawingModifiedFlag(true);
        }
    }
    targets.Render(0, drawing->EntityHost(), nullptr);
    if (grips)
        grips->Update(1, 0);
}
