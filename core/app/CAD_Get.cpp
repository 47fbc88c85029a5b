#include "core/app/CAD_Get.h"

#include "core/app/KtApp.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"

namespace {

// The desktop's window colour: the model layer sees no theme, and drawing
// sheets are white on every desktop the suite runs on.
constexpr uint32_t kWindowColor = 0xFFFFFF;

} // namespace

uint32_t CAD_GetSheetColor()
{
    // The setting is one of the sixteen standard colours, -1 for none.
    const int32_t index = KtIni::GetIndex(kSheetColor);
    return index < 0 ? kWindowColor : KtApp::GetColor(index);
}
