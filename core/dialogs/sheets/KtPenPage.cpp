/*
 * Checks the number fields of the pen page, works out which pattern mode a set of changes implies,
 * and makes the chosen rows current in a drawing. KtPenPageCheck walks a fixed table of fields and
 * stops at the first one refused. KtPenPageApply compares the choices with the drawing's
 * variables, then opens the undo step, then writes; once a variable is written, its comparison
 * could no longer show a change. The fill comparisons go to KtPenPageModeToApply, and the mode it
 * answers is set last, over the mode written before it.
 */
#include "core/dialogs/sheets/KtPenPage.h"

#include "core/app/KtApp.h"
#include "core/bars/CAD_PropBarCurrent.h"
#include "core/dialogs/sheets/KtSheetIds.h"
#include "core/document/KtDwg.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtVar.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Dlg.h"

namespace {

// Positive refuses zero and negative values after the number is read; Angle accepts whatever
// CAD_DlgParNumber could read, so a rotation of 0 passes.
enum class Test { Positive, Angle };

struct Field {
    int id;
    uint32_t type;
    Test test;
};

// In the order the page checks them.
constexpr Field kFields[] = {
    {kIdcGlobalStyleScale, kPenScaleType, Test::Positive},
    {kIdcEntityStyleScale, kPenScaleType, Test::Positive},
    {kIdcHatchScaleGlobal, kPenScaleType, Test::Positive},
    {kIdcHatchSpacing, kPenLengthType, Test::Positive},
    {kIdcHatchAngleGlobal, kPenAngleType, Test::Angle},
    {kIdcHatchScaleEntity, kPenScaleType, Test::Positive},
    {kIdcHatchAngleEntity, kPenAngleType, Test::Angle},
};

} // namespace

int KtPenPageCheck(PfWindow* page, const std::function<bool(int)>& unchanged)
{
    for (const Field& field : kFields) {
        // The default argument gives an empty function, and calling one throws, hence the test
        // before the call. Without it all seven fields are read.
        if (unchanged && unchanged(field.id))
            continue;
        double value = 0.0;
        if (!CAD_DlgParNumber(page, field.id, field.type, &value))
            return field.id;
        if (field.test == Test::Angle)
            continue;
        // The negative test comes first and || stops there, so a refused value is reported by one
        // of the two routines, not both.
        if (CAD_DlgIsNegative(page, field.id, value, nullptr) || CAD_DlgIsZero(page, field.id, value, nullptr))
            return field.id;
    }
    return 0;
}

int KtPenPageModeToApply(bool modeChanged, int chosenMode, bool solidChanged, bool gradientChanged,
    bool hatchChanged)
{
    // The order settles several changes at once: a changed solid colour and a changed hatch
    // together give 1, not 2.
    if (modeChanged)
        return chosenMode;
    if (solidChanged)
        return kPatternModeSolid;
    if (gradientChanged)
        return kPatternModeGradient;
    if (hatchChanged)
        return kPatternModeHatch;
    return -1;
}

int KtPenPageWidthUnit()
{
    return KtIni::GetIndex(kPenWidthDisplayUnit) == 1 ? 1 : 0;
}

void KtPenPageApply(KtTblDrawing& drawing, int command, const KtPenPageChoice& chosen, bool stepOpen)
{
    KtVar& var = drawing.Variables();
    // The marker is the smallest int rather than -1, so a row of -1 still counts as a choice.
    const auto has = [](int row) { return row != kPenPageNoRow; };
    const auto differs = [&](int row, int now) { return has(row) && row != now; };
    // What differs from the drawing, before anything is made current.
    const bool colorChanged = differs(chosen.color, var.PenColor);
    const bool styleChanged = differs(chosen.style, var.PenStyle);
    const bool widthChanged = differs(chosen.width, var.PenWidth);
    const bool solidChanged = differs(chosen.solid, var.FillColor);
    const bool gradientChanged = differs(chosen.gradient, var.FillGradient);
    const bool gradientTypeChanged = differs(chosen.gradientType, var.GradientType);
    const bool hatchChanged = differs(chosen.hatch, var.HatchStyle);
    const bool modeChanged = differs(chosen.mode, var.PatternMethod);

    // Null for a drawing that is not a KtDwg: the rows still become current, but there is no undo
    // step and no selection to change.
    auto* dwg = dynamic_cast<KtDwg*>(&drawing);
    if (dwg && !stepOpen)
        dwg->UndoOpen(command);
    KtApp* app = KtGetApp();
    const auto toSelection = [&](bool changed, int table, int value) {
        if (changed && dwg)
            CAD_PropBarApplyToSelection(dwg, table, value);
    };

    if (has(chosen.color)) {
        // The cast to void gives both arms of the conditional the same type. An unchanged row is
        // made current again too; the selection gets it just when it differs.
        app ? app->SetPenColor(chosen.color) : void(var.PenColor = chosen.color);
        toSelection(colorChanged, kPenTableColor, chosen.color);
    }
    if (chosen.fullPalette != KtIni::GetBool(kPenMode))
        KtIni::SetBool(kPenMode, chosen.fullPalette, true);
    if (has(chosen.style)) {
        app ? app->SetPenStyle(chosen.style) : void(var.PenStyle = chosen.style);
        toSelection(styleChanged, kPenTableStyle, chosen.style);
    }
    if (has(chosen.width)) {
        app ? app->SetPenWidth(chosen.width) : void(var.PenWidth = chosen.width);
        toSelection(widthChanged, kPenTableWidth, chosen.width);
    }
    if (has(chosen.solid))
        app ? app->SetPatternColor(chosen.solid) : void(var.FillColor = chosen.solid);
    if (has(chosen.gradient))
        app ? app->SetPatternGradient(chosen.gradient) : void(var.FillGradient = chosen.gradient);
    if (has(chosen.gradientType)) {
        app ? app->SetPatternGradientType(chosen.gradientType) : void(var.GradientType = chosen.gradientType);
        toSelection(gradientTypeChanged, kPenTableGradientType, chosen.gradientType);
    }
    if (has(chosen.hatch))
        app ? app->SetPatternHatch(chosen.hatch) : void(var.HatchStyle = chosen.hatch);
    // Can be overruled below: with the listed mode 1 already current and a new hatch chosen, 1 is
    // written here and KtPenPageModeToApply then gives 2.
    if (has(chosen.mode))
        var.PatternMethod = chosen.mode;
    const int mode = KtPenPageModeToApply(modeChanged, chosen.mode, solidChanged, gradientChanged, hatchChanged);
    if (mode >= 0) {
        toSelection(true, kPenTablePattern, mode);
        app ? app->SetPattern(mode) : void(var.PatternMethod = mode);
    }
}
