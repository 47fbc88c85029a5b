#include "core/dialogs/sheets/KtPenPage.h"

#include "core/dialogs/sheets/KtSheetIds.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Dlg.h"

namespace {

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
        if (unchanged && unchanged(field.id))
            continue;
        double value = 0.0;
        if (!CAD_DlgParNumber(page, field.id, field.type, &value))
            return field.id;
        if (field.test == Test::Angle)
            continue;
        if (CAD_DlgIsNegative(page, field.id, value, nullptr) || CAD_DlgIsZero(page, field.id, value, nullptr))
            return field.id;
    }
    return 0;
}

int KtPenPageModeToApply(bool modeChanged, int chosenMode, bool solidChanged, bool gradientChanged,
    bool hatchChanged)
{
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
