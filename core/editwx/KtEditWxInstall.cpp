#include "core/editwx/KtEditWxInstall.h"

#include "core/editwx/KtInquireResultDlg.h"

namespace {

bool g_installed = false;

} // namespace

void KtEditWxInstall()
{
    KtInquireResultDlgInstall();
    g_installed = true;
}

bool KtEditWxInstalled()
{
    return g_installed;
}
