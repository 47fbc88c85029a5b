// The application object's life: it offers its command operations to the
// folders below it while it exists.
#include "core/app/KtApp.h"
#include "core/app/KtAppMacroHost.h"

#include "core/app/KtAppResources.h"
#include "core/app/KtAppServices.h"
#include "core/app/KtCmd_Simple.h"
#include "platform/PfUi.h"

KtApp* KtGetApp()
{
    return dynamic_cast<KtApp*>(KtGetAppCommands());
}

KtApp::KtApp()
{
    KtCmd_Simple::RegisterActions();
    if (!KtGetAppCommands())
        KtSetAppCommands(this);
}

KtApp::~KtApp()
{
    if (m_macroHost && KtGetAppMacroHost() == m_macroHost.get())
        KtSetAppMacroHost(nullptr);
    m_macroHost.reset();
    ReleaseCursors();
    if (KtGetAppCommands() == this) {
        // The process's application frees the work buffers with it.
        KtAppFreeBuffers();
        KtSetAppCommands(nullptr);
    }
}

void KtApp::SetCommandSources(KtCmdDrawingSource* drawing, KtCmdViewSource* views, KtCmdStackSource* stack,
    KtCmdHostSource* host)
{
    m_drawingSource = drawing;
    m_viewSource = views;
    m_stackSource = stack;
    m_hostSource = host;
}
