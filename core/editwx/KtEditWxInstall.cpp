#include "core/editwx/KtEditWxInstall.h"

#include "core/editwx/KtArrayDialogs.h"

namespace {

bool g_installed = false;

} // namespace

void KtEditWxInstall()
{
    KtArrayDialogsInstall();
    g_installed = true;
}

bool KtEditWxInstalled()
{
    return g_installed;
}
