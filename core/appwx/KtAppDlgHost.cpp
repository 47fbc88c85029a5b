/*
 * Forwards the dialog toolkit's requests to the application object, its wx front or the core's
 * free functions, converting window pointers, rectangles and results on the way; it keeps no state
 * beyond the two references.
 */
#include "core/appwx/KtAppDlgHost.h"

#include "core/app/CAD_AppFocus.h"
#include "core/app/CAD_AppMonitor.h"
#include "core/app/KtApp.h"
#include "core/app/KtCmd_Simple.h"
#include "core/appwx/KtAppWx.h"

namespace {

// Command texts of dialogs ask as the bars do: names without a module.
constexpr int kCommandTextContext = 5;

} // namespace

PfWindow* KtAppDlgHost::MainWindow()
{
    return reinterpret_cast<PfWindow*>(static_cast<wxWindow*>(m_front.Frame()));
}

uint32_t KtAppDlgHost::AppFlags()
{
    return m_app.AppFlags();
}

void KtAppDlgHost::HelpShow(int id, int isContextId, int popup)
{
    CAD_HelpShow(id, isContextId, popup);
}

void KtAppDlgHost::RestoreFocus()
{
    CAD_AppRestoreFocus();
}

// The input is copied before anything is written, so both arrays may be the same, and the result
// starts as the input rectangle.
void KtAppDlgHost::FitRectToMonitor(const int in[4], int out[4])
{
    const KtRect r{in[0], in[1], in[2], in[3]};
    KtRect fitted = r;
    CAD_FitRectToMonitor(r, fitted);
    out[0] = fitted.left;
    out[1] = fitted.top;
    out[2] = fitted.right;
    out[3] = fitted.bottom;
}

void KtAppDlgHost::PostCommand(int commandId)
{
    m_app.PostCommand(commandId, 0, 0);
}

bool KtAppDlgHost::GetCommandString(int id, int kind, char* buffer, unsigned size)
{
    return m_app.GetCommandString(id, kind, buffer, size, nullptr, kCommandTextContext) > 0;
}
