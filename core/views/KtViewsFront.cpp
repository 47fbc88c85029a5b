#include "core/views/KtViewsFront.h"

#include "core/app/KtApp.h"
#include "core/commands/KtCmdStack.h"
#include "core/views/KtCmds.h"
#include "core/views/KtMDIFrame.h"
#include "core/views/KtMenu.h"
#include "core/views/KtViewsState.h"

KtViewsFront::KtViewsFront(KtApp& app, std::string program, KtCmdStack* stack)
    : KtWxFront(app, std::move(program))
{
    if (!stack) {
        m_ownStack = std::make_unique<KtCmdStack>();
        stack = m_ownStack.get();
    }
    m_stack = stack;
    app.SetMenuBuilder(&KtTheMenuBuilder());
    if (!KtTheCmds())
        KtMakeTheCmds();
    m_hostBefore = KtSetCmdHost(&m_host);
    m_stackBefore = KtViews().stack;
    KtViews().stack = m_stack;
}

KtViewsFront::~KtViewsFront()
{
    KtViews().stack = m_stackBefore;
    KtSetCmdHost(m_hostBefore);
    KtDestroyTheCmds();
    App().SetMenuBuilder(nullptr);
}

wxFrame* KtViewsFront::MakeMainFrame()
{
    auto* frame = new KtMDIFrame();
    if (!frame->LoadFrame(wxString::FromUTF8(FrameTitle()))) {
        frame->Destroy();
        return nullptr;
    }
    return frame;
}
