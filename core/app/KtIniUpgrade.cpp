// The renumbering of the custom lists of older releases (scales, templates,
// reports), run by KtIni::Init while RegistryVersion is below 1.
#include "CAD_Reg.h"

void KtIniUpgradeCustomLists()
{
}
