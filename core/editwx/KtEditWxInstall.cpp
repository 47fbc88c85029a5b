#include "core/editwx/KtEditWxInstall.h"

#include "core/edit/KtInquireProperties.h"
#include "core/editwx/KtDlgInquireProperties.h"

namespace {

bool g_installed = false;

} // namespace

void KtEditWxInstall()
{
    KtInquireRegisterLayouts();
    KtSetInquireWindow(&KtInquirePropertiesWindow);
    g_installed = true;
}

bool KtEditWxInstalled()
{
    return g_installed;
}
