#include "photo/shell/WxPictavoUi.h"

#include "photo/shell/LoadResString.h"
#include "resources/pictavo/PictavoStringIds.h"

namespace pictavo {

std::string WxPictavoUi::DefaultCaption()
{
    return LoadResString(kIdsVerdigoImageEditor);
}

std::string WxPictavoUi::ReadyText()
{
    return LoadResString(kIdsReady);
}

} // namespace pictavo
