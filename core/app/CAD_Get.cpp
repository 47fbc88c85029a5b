#include "core/app/CAD_Get.h"

#include "core/app/KtApp.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "platform/PfUi.h"

uint32_t CAD_GetSheetColor()
{
    // The setting is one of the sixteen standard colours, -1 for none.
    const int32_t index = KtIni::GetIndex(kSheetColor);
    return index < 0 ? PfGetUi().DesktopWindowColor() : KtApp::GetColor(index);
}
