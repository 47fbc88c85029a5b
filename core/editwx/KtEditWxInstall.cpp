#include "core/editwx/KtEditWxInstall.h"

#include "core/editwx/KtInquireResultDlg.h"
#include "core/editwx/KtArrayDialogs.h"

namespace {

bool g_installed = false;

} // namespace

void KtEditWxInstall()
{
    KtInquireResultDlgInstall();
    KtArrayDialogsInstall();
    g_installed = true;
}

bool KtEditWxInstalled()
{
    return g_installed;
}
