#include "core/editwx/KtEditWxInstall.h"

namespace {

bool g_installed = false;

} // namespace

void KtEditWxInstall()
{
    g_installed = true;
}

bool KtEditWxInstalled()
{
    return g_installed;
}
