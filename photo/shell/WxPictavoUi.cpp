#include "photo/shell/WxPictavoUi.h"

#include "photo/shell/LoadResString.h"
#include "resources/pictavo/PictavoStringIds.h"

#include <wx/utils.h>

namespace pictavo {

std::string WxPictavoUi::DefaultCaption()
{
    return LoadResString(kIdsVerdigoImageEditor);
}

void WxPictavoUi::PlaySound(const char* /*eventName*/)
{
    wxBell();
}

std::string WxPictavoUi::ReadyText()
{
    return LoadResString(kIdsReady);
}

} // namespace pictavo
