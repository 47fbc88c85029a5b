/*
 * Fills in two texts for the shared bridge: the main frame's title as caption and a string
 * resource when idle.
 */
#include "viewer3d/shell/WxSolidorUi.h"

#include "resources/solidor/SolidorStringIds.h"
#include "viewer3d/shell/CLumoraSolidorApp.h"
#include "viewer3d/shell/LoadResString.h"

namespace solidor {

std::string WxSolidorUi::DefaultCaption()
{
    return MainFrameTitle();
}

std::string WxSolidorUi::ReadyText()
{
    return LoadResString(kIdsReady);
}

} // namespace solidor
