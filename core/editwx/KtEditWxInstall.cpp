#include "core/editwx/KtEditWxInstall.h"

#include "core/editwx/KtTextEntryDlg.h"
#include "core/text/KtTextEditor.h"
#include "core/util/CAD_Text.h"

namespace {

bool g_installed = false;

} // namespace

void KtEditWxInstall()
{
    KtSetTextEditor(&KtTextEntryDlgRun);
    KtSetPlainTextEditor(&CAD_TextEditPlain);
    g_installed = true;
}

bool KtEditWxInstalled()
{
    return g_installed;
}
