#include "core/commands/KtCmdStack.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/app/CAD_AppFocus.h"
#include "core/app/KtCursors.h"
#include "core/commands/CAD_SnapModeIndex.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtKeyboardEntry.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtSnap.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppCommands.h"
#include "platform/PfCrashReport.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr unsigned kCommandNameSize = 256;

std::string CommandName(int id)
{
    KtAppCommands* commands = KtGetAppCommands();
    std::string name(kCommandNameSize, '\0');
    if (!commands || !commands->GetCommandString(id, 0, name.data(), kCommandNameSize, nullptr, 5))
        return {};
    name.resize(std::char_traits<char>::length(name.c_str()));
    return name;
}

} // namespace

KtCmdStack::KtCmdStack()
{
    m_userSnap = static_cast<uint32_t>(KtIni::GetIndex(kDefaultSnaps));
    if (!KtIni::GetBool(kMultiSnap) && CAD_SnapModeIndex(m_userSnap) == kCmdNone)
        m_userSnap = kCmdSnapWordOff;
}

KtCmdStack::~KtCmdStack()
{
    DestroyKeyboardInput();
    const unsigned count = m_count;
    m_count = 0;
    m_active = nullptr;
    for (unsigned i = 0; i < count; ++i)
        KtCmd::Release(m_commands[i]);
}

void KtCmdStack::SetActive(KtCmd* cmd)
{
    m_active = cmd;
    KtGetCmdHost().SetActiveCommand(cmd);
}

KtCmd* KtCmdStack::Unlink()
{
    KtCmd* top = m_commands[m_count - 1];
    m_commands[m_count - 1] = nullptr;
    --m_count;
    return top;
}

bool KtCmdStack::Create(int id, int parentId, KtCmd* cmd, int asBase, unsigned wParam, long lParam)
{
    if (!cmd)
        return false;
    KtCmdHost& host = KtGetCmdHost();
    if (asBase) {
        // The stacked commands point to the old base: they end before it goes.
        while (m_count > 1) {
            KtCmd* top = Unlink();
            m_active = m_commands[m_count - 1];
            KtCmd::Release(top);
        }
        if (m_count == 1)
            KtCmd::Release(Unlink());
        m_commands[0] = cmd;
        m_count = 1;
        m_baseCommand = id;
        cmd->SetStack(this);
        cmd->SetPreviousCommand(nullptr);
        SetActive(cmd);
    } else {
        cmd->SetStack(this);
        if (!Push(m_active, cmd, id)) {
            cmd->SetStack(nullptr);
            delete cmd;
            return false;
        }
    }
    const std::string name = CommandName(id);
    host.SetCommandName(name);
    // A crash report names the command most recently started.
    PfCrashSetLastCommand(name.empty() ? ("command " + std::to_string(id)).c_str() : name.c_str());
    cmd->SetCommandID(id);
    cmd->SetParentCommandID(parentId);
    cmd->SetMsgCommandId(id);
    KtAppCommands* commands = KtGetAppCommands();
    cmd->SetCommandFlags(commands ? commands->GetCommandFlags(id) : 0);
    cmd->SetCommandStyle(commands ? commands->GetCommandStyle(id) : 0);
    // What a command's start-up calls may end it (giving the focus back can
    // activate another window, which ends the running command): it is
    // deleted only once its start-up has returned, and a command ended
    // during its Init is not started.
    KtCmd::Running starting(cmd);
    if (!cmd->Init(wParam, lParam)) {
        cmd->Destroy(0, 0);
        return false;
    }
    if (cmd->IsReleased())
        return false;
    cmd->Start();
    return true;
}

int KtCmdStack::Push(KtCmd* previous, KtCmd* cmd, int id)
{
    if (!cmd)
        return 0;
    if (m_count >= kCmdStackDepth) {
        CAD_MsgDispatch(kMsgErrorBox, static_cast<int>(kIdsCommandStackOverflowCancelParenthetical));
        return 0;
    }
    KtCmdHost& host = KtGetCmdHost();
    if (KtControlBarFace* bar = KtEditBarFace(); bar && previous) {
        // The interrupted command takes its set along: from here it owns the
        // controls, and the bar holds none of them until the pop.
        bar->KillActiveAllControls();
        KtCmd::EditBarState& saved = previous->SavedEditBar();
        saved.currentControl = bar->GetCurrentControl();
        saved.count = bar->GetControlCount();
        saved.set = bar->TakeControls();
    }
    m_commands[m_count++] = cmd;
    cmd->SetStack(this);
    SetActive(cmd);
    cmd->SetPreviousCommand(previous);
    if (previous)
        cmd->SetLastPoints(previous->GetLastCount(), previous->LastPoints());
    KtGetCommandCursorCache().Invalidate();
    host.InvalidateCursorCache();
    cmd->SetCommandID(id);
    cmd->SetMsgCommandId(id);
    if (previous)
        previous->Push();
    return 1;
}

int KtCmdStack::Pop(unsigned wParam, long lParam)
{
    if (m_count < 2)
        return 0;
    KtCmdHost& host = KtGetCmdHost();
    KtCmd* popped = m_commands[m_count - 1];
    const bool poppedIs30 = popped->GetCommandID() == kCmdIdNoSnapCarry;
    const uint32_t poppedFlags = popped->GetCommandFlags();
    const uint32_t poppedSnap = popped->GetSnapFlags();
    Unlink();
    KtCmd::Release(popped);
    KtCmd* resumed = m_commands[m_count - 1];
    SetActive(resumed);
    // The ended command's cursor feedback (its snap marker, the line to the
    // snapped point) goes with it: the resumed command shows its own at the
    // pointer's next move.
    host.SetFullScreenCursor(host.ActiveView(), nullptr, nullptr, nullptr, static_cast<unsigned>(kSnapKindNone));

    if (KtControlBarFace* bar = KtEditBarFace()) {
        KtCmd::EditBarState& saved = resumed->SavedEditBar();
        // The set goes back to the bar, which owns it again, with its
        // entity; what the popped command left on the bar goes with it,
        // also when the resumed command had no set.
        const bool any = !saved.set.empty();
        bar->GiveControls(std::move(saved.set), saved.count, saved.currentControl);
        if (any && !host.IsShuttingDown()) {
            bar->DisplayCommandControls(*resumed);
            bar->SetActiveAllControls();
        }
        saved = KtCmd::EditBarState{};
    }
    if (resumed->GetPrompt()) {
        host.ClearPrompt();
        resumed->ShowMsg();
    }
    const uint32_t resumedFlags = resumed->GetCommandFlags();
    const bool carry = ((poppedFlags & kCmdFlagCarrySnap) && (poppedFlags & kCmdFlagCarrySnap2)) ||
        ((poppedFlags & kCmdFlagDrawing) && (resumedFlags & kCmdFlagResident));
    if (carry) {
        if (!poppedIs30)
            resumed->SetSnapFlags(poppedSnap);
    } else {
        resumed->SetSnapFlags(resumed->GetSnapFlags());
    }
    KtGetCommandCursorCache().Invalidate();
    host.InvalidateCursorCache();
    resumed->ShowCursor(0);
    if (!(resumedFlags & kCmdFlagNoToolSelect)) {
        if (resumed->GetMsgCommand() == kCmdIdToolFromBelow) {
            if (m_count >= 2 && !(m_commands[m_count - 2]->GetCommandFlags() & kCmdFlagNoToolSelect))
                host.BarsSelectTool(m_commands[m_count - 2]->GetMsgCommand());
        } else {
            host.BarsSelectTool(resumed->GetMsgCommand());
        }
    }
    return resumed->Pop(wParam, lParam);
}

int KtCmdStack::Rubberband(KtView* view, unsigned long flags)
{
    int any = 0;
    for (unsigned i = 0; i < m_count; ++i) {
        if (m_commands[i]->IsRubberbandShown()) {
            m_commands[i]->DrawRubberband(view, static_cast<uint32_t>(flags) | 0x100000u, -1, nullptr);
            any = 1;
        }
    }
    return any;
}

int KtCmdStack::Unrubberband(KtView* view, unsigned long flags)
{
    int any = 0;
    for (unsigned i = 0; i < m_count; ++i) {
        if (m_commands[i]->IsRubberbandShown()) {
            m_commands[i]->DrawRubberband(view, static_cast<uint32_t>(flags) | 0x20100000u, -1, nullptr);
            any = 1;
        }
    }
    return any;
}

void KtCmdStack::OnTableChange(int table, int row, KtDwg* dwg)
{
    for (unsigned i = 0; i < m_count; ++i)
        m_commands[i]->OnTableChange(table, row, dwg);
}

int KtCmdStack::IsSelectionGrayed() const
{
    for (unsigned i = 0; i < m_count; ++i)
        if (m_commands[i]->GetCommandFlags() & kCmdFlagNoSelection)
            return 1;
    return 0;
}

void KtCmdStack::InvalidateEntity()
{
    if (m_count >= 2)
        m_commands[m_count - 2]->SavedEditBar().set.entity = KtControlSetEntity{};
}

void KtCmdStack::EndCommandsOn(const KtDwg* drawing, const std::vector<KtView*>& views)
{
    auto worksOn = [&](const KtCmd* cmd) {
        return (drawing && cmd->GetDwg() == drawing) ||
            (cmd->GetView() && std::find(views.begin(), views.end(), cmd->GetView()) != views.end());
    };
    if (m_count == 0)
        return;
    // The base drops what it keeps of them first, so that it resumes on the
    // view that is active now.
    KtCmd* base = m_commands[0];
    const bool baseOn = worksOn(base);
    if (baseOn) {
        base->SetView(nullptr);
        base->SetDwg(nullptr);
    }
    unsigned lowest = m_count;
    for (unsigned i = m_count; i-- > 1;)
        if (worksOn(m_commands[i]))
            lowest = i;
    const bool resumesBase = lowest == 1 && m_count > 1;
    while (m_count > lowest) {
        KtCmd* top = m_commands[m_count - 1];
        const unsigned before = m_count;
        if (top->IsWaiting()) {
            // Its handler is still running inside the wait: popped while it
            // waits, the wait answers cancelled, and the handler finds no
            // drawing or view to go on with.
            top->SetView(nullptr);
            top->SetDwg(nullptr);
        } else {
            top->End(0, 0);
        }
        // A command whose End kept it (or that End cannot take) goes anyway.
        if (m_count == before)
            Pop(0, 0);
    }
    if (baseOn && !resumesBase && m_active == base)
        base->Pop(0, 0);
    if (worksOn(base)) {
        base->SetView(nullptr);
        base->SetDwg(nullptr);
    }
}

// ---- Keyboard entry ----

namespace {

KtKeyboardEntryMaker* g_keyboardEntryMaker = nullptr;

} // namespace

KtKeyboardEntryMaker* KtSetKeyboardEntryMaker(KtKeyboardEntryMaker* maker)
{
    return std::exchange(g_keyboardEntryMaker, maker);
}

KtKeyboardEntryMaker* KtGetKeyboardEntryMaker() { return g_keyboardEntryMaker; }

int KtCmdStack::EnableKeyboardInput(unsigned mode)
{
    m_keyboardMode = mode;
    if (!KtGetAppCommands())
        return 0;
    if (!(mode & kKeyboardInputShow)) {
        // The focus goes back to the main window only when the entry window
        // was showing: a command that starts without keyboard entry keeps the
        // focus where it is (the drawing view).
        const bool wasShown = m_keyboardInput && m_keyboardDlg;
        m_keyboardInput = 0;
        if (m_keyboardDlg)
            m_keyboardDlg->ShowInput(0);
        if (wasShown)
            CAD_AppRestoreFocus();
        return 0;
    }
    KtCmd* cmd = m_active;
    if (cmd && cmd->GetCommandID() == kCmdIdNoSnapCarry)
        cmd = cmd->GetPreviousCommand();
    if (!cmd || !cmd->IsSnapValid())
        return 0;
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = host.ActiveView();
    KtDwg* dwg = view ? host.DrawingOf(view) : nullptr;
    if (!dwg)
        return 0;
    if ((mode & kKeyboardInputIfSnapMode)
        && !(dwg->Variables().SnapMode & (kSnapKeyboardAbsolute | kSnapKeyboardRelative)))
        return 0;
    if (!m_keyboardDlg) {
        KtKeyboardEntryMaker* maker = KtGetKeyboardEntryMaker();
        if (!maker)
            return 0;
        m_keyboardDlg = maker->Make(false);
        if (!m_keyboardDlg)
            return 0;
    }
    m_keyboardDlg->ShowInput(1);
    m_keyboardInput = 1;
    return 1;
}

void KtCmdStack::DestroyKeyboardInput()
{
    m_keyboardInput = 0;
    // The window may ask the stack about itself while it closes.
    std::unique_ptr<KtKeyboardEntryDlg> dlg = std::move(m_keyboardDlg);
    dlg.reset();
}

void KtCmdStack::EnableDeleteLast(int on)
{
    if (m_keyboardDlg)
        m_keyboardDlg->EnableDeleteLast(on);
}
