/*
 * Connects this folder's windows to the inquiry, array and text code that opens them, and sets a
 * flag after the last registration so that a start check can ask whether installation ran through.
 */
#include "core/editwx/KtEditWxInstall.h"

#include "core/editwx/KtInquireResultDlg.h"
#include "core/editwx/KtArrayDialogs.h"
#include "core/edit/KtInquireProperties.h"
#include "core/editwx/KtDlgInquireProperties.h"
#include "core/editwx/KtTextEntryDlg.h"
#include "core/text/KtTextEditor.h"
#include "core/util/CAD_Text.h"

namespace {

bool g_installed = false;

} // namespace

void KtEditWxInstall()
{
    KtInquireResultDlgInstall();
    KtArrayDialogsInstall();
    KtInquireRegisterLayouts();
    KtSetInquireWindow(&KtInquirePropertiesWindow);
    KtSetTextEditor(&KtTextEntryDlgRun);
    KtSetPlainTextEditor(&CAD_TextEditPlain);
    g_installed = true;
}

bool KtEditWxInstalled()
{
    return g_installed;
}
