/*
 * Wires the drawing windows into the application and runs the crash recovery dialogs. The
 * constructor installs this object's hosts, command sources and stack in the shared places and
 * notes what several of them held; the destructor undoes this in roughly the reverse order. The
 * hosts are members, so the shared places point into this object for as long as it lives. The
 * recovery methods use the running KtRecovery, or the program's recovery folder when none runs.
 */
#include "core/views/KtViewsFront.h"

#include "core/app/KtApp.h"
#include "core/dialogs/KtDlgCrashRecovery.h"
#include "core/settings/KtFileServices.h"
#include "core/commands/KtCmdStack.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/views/KtBars.h"
#include "core/views/KtCmds.h"
#include "core/views/KtDoc.h"
#include "core/views/KtMDIFrame.h"
#include "core/views/KtMenu.h"
#include "core/views/KtRecovery.h"
#include "core/views/KtViewShortCut.h"
#include "core/views/KtViewsState.h"

KtViewsFront::KtViewsFront(KtApp& app, std::string program, KtCmdStack* stack)
    : KtWxFront(app, std::move(program))
{
    // A stack passed in stays the caller's and must outlive this object; m_ownStack is filled only
    // when none was given.
    if (!stack) {
        m_ownStack = std::make_unique<KtCmdStack>();
        stack = m_ownStack.get();
    }
    m_stack = stack;
    app.SetMenuBuilder(&KtTheMenuBuilder());
    if (!KtTheCmds())
        KtMakeTheCmds();
    m_hostBefore = KtSetCmdHost(&m_host);
    KtSetCommandNameLookup(&KtViewsFindCommand);
    m_stackBefore = KtViews().stack;
    KtViews().stack = m_stack;
    app.SetCommandSources(&m_drawingSource, &m_viewSource, &m_stackSource, &m_hostSource);
    m_roadBefore = app.RoadHost();
    m_roadStackBefore = app.RoadStack();
    // A program that brings a stack of its own keeps it.
    app.SetRoad(m_roadStackBefore ? m_roadStackBefore : &m_roadStack, &m_road);
    m_commandsHostBefore = KtSetViewCommandsHost(&m_commandsHost);
    m_paintViewsBefore = KtSetPaintViews(&m_paintViews);
    m_aidsBefore = KtSetEntityAidsHost(&m_aids);
    // The old value is read before KtSetViewApp replaces it, since the destructor needs it to put
    // back.
    m_viewAppBefore = KtGetViewApp();
    KtSetViewApp(&m_viewApp);
}

KtViewsFront::~KtViewsFront()
{
    // The program ends normally: the copies of this session go.
    KtRecovery::Stop();
    // All of this must happen in the body: the members that the shared pointers lead to are
    // destroyed right after it.
    KtSetViewApp(m_viewAppBefore);
    KtSetEntityAidsHost(m_aidsBefore);
    KtSetPaintViews(m_paintViewsBefore);
    KtSetViewCommandsHost(m_commandsHostBefore);
    App().SetRoad(m_roadStackBefore, m_roadBefore);
    App().SetCommandSources(nullptr, nullptr, nullptr, nullptr);
    KtViews().stack = m_stackBefore;
    KtSetCommandNameLookup(nullptr);
    KtSetCmdHost(m_hostBefore);
    KtDestroyTheCmds();
    App().SetMenuBuilder(nullptr);
}

void KtViewsFront::UpdateBarsState(int phase)
{
    KtTheFrameBars().UpdateState(phase);
}

void KtViewsFront::StartRecovery()
{
    KtRecovery::Start(KtRecoveryFolder(ProgramName()));
    if (auto* frame = dynamic_cast<KtMDIFrame*>(Frame()))
        frame->StartAutoSaveTimer();
}

bool KtViewsFront::OfferRecovery()
{
    const KtRecovery* running = KtRecovery::Get();
    const KtRecoveryStore store = running ? running->Store() : KtRecoveryStore(KtRecoveryFolder(ProgramName()));
    KtRecoveryOfferHost host;
    host.ask = [this](const std::string& files, bool interrupted) {
        return KtDlgRunCrashRecovery(Frame(), files, interrupted);
    };
    host.open = [this](const KtRecoveryEntry& entry) {
        KtApp& app = App();
        // The filter is set for this one open and cleared after it, so that a later open does not
        // inherit it. An entry with a negative filter is opened as the native format.
        app.m_filterIndex = entry.filter >= 0 ? entry.filter : KtDoc::NativeFilterId();
        KtDoc* doc = m_docManager.OpenDocumentFile(entry.file.c_str());
        app.m_filterIndex = kNoFilter;
        return doc;
    };
    return KtRecoveryOffer(store, host);
}

int KtViewsFront::RunFatalErrorDialog()
{
    KtRecovery* recovery = KtRecovery::Get();
    const std::string folder = recovery ? recovery->Store().Folder() : KtRecoveryFolder(ProgramName());
    // The dialog gets this as a function that does the work and returns the log to show.
    // WriteFreshCopies writes into the same string, so whatever it logged before an exception is
    // kept and the failure line follows it; the exception does not reach the dialog.
    return KtDlgRunFatalError(Frame(), folder, [recovery] {
        std::string log = "Starting recovery...\r\n";
        if (!recovery)
            return log + "\r\nRecovery failed.\r\n";
        try {
            recovery->WriteFreshCopies(&log);
            log += "\r\nRecovery complete.\r\n";
        } catch (...) {
            log += "\r\nRecovery failed.\r\n";
        }
        return log;
    });
}

wxFrame* KtViewsFront::MakeMainFrame()
{
    auto* frame = new KtMDIFrame();
    if (!frame->LoadFrame(wxString::FromUTF8(FrameTitle()))) {
        // A wx window is ended with Destroy and not with delete. The road host gets the frame only
        // after loading has succeeded, so it never holds one that failed.
        frame->Destroy();
        return nullptr;
    }
    m_road.SetFrame(frame);
    return frame;
}
