#include "core/edit/KtCmd_Input.h"

void KtCmd_Input::SetPrompt(unsigned id, bool show)
{
    m_prompt = id;
    if (show)
        ShowMsg();
}

KtStatus KtCmd_Input::WaitForInput(bool showPrompt)
{
    // The command may go for good inside the loop: it stays until this returns.
    Running running(this);
    if (showPrompt)
        ShowMsg();
    m_waitedOn = true;
    SetWaiting(1);
    m_request->status = KT_STATUS_OK;
    const KtStatus result = Wait();
    EndWaited();
    return result;
}

void KtCmd_Input::EndWaited()
{
    Running running(this);
    m_waitedOn = false;
    if (!IsReleased())
        End(0, 0);
}
