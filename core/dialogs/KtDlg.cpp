#include "core/dialogs/KtDlg.h"

#include <utility>

#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/util/CAD_Dlg.h"
#include "geometry/primitives/KtGePoint.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtStatus.h"
#include "platform/PfTextCodec.h"
#include "platform/PfUi.h"

namespace {

// The dialog whose controls are being made: the toolkit calls a layout
// without a value of the caller's, and makes it before the modal run starts.
KtDlg* g_building = nullptr;

KtDlgPlayer* g_player = nullptr;

// The modeless dialogs by their windows: their procedure finds its object
// here, as they hold no slot of the toolkit.
std::map<PfWindow*, KtDlg*>& Modeless()
{
    static std::map<PfWindow*, KtDlg*> open;
    return open;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

KtDlgPlayer* KtDlgSetPlayer(KtDlgPlayer* player)
{
    return std::exchange(g_player, player);
}

std::string KtDlgPasteRoom(const std::string& pasted, size_t kept, size_t limit)
{
    std::string line = PfTextCodec::MakeValidUtf8(pasted.substr(0, pasted.find_first_of("\r\n")));
    const size_t room = kept < limit ? limit - kept : 0;
    line.resize(PfTextCodec::CharsToBytes(line, room));
    return line;
}

KtDlg::KtDlg(int dialogId, PfWindow* parent, uint32_t flags) : m_id(dialogId), m_parent(parent), m_flags(flags) {}

KtDlg::~KtDlg()
{
    DestroyModeless();
}

bool KtDlg::CreateModeless(PfWindow* owner)
{
    if (m_window)
        return m_modeless;
    if (!owner)
        owner = KtGetDlgHost().MainWindow();
    m_ended = false;
    m_endResult = kDlgIdCancel;
    auto* window = new KtDlgWindow(KtWx(owner), &KtDlg::ModelessProc, reinterpret_cast<intptr_t>(this));
    m_window = KtPf(window);
    m_modeless = true;
    Modeless()[m_window] = this;
    KtDlg* outer = std::exchange(g_building, this);
    const bool made = window->Create(&KtDlg::Layout);
    g_building = outer;
    if (!made) {
        DestroyModeless();
        return false;
    }
    // The first initialisation is the only one: showing the window again
    // does not initialise it again.
    window->SendInitialisation();
    return true;
}

void KtDlg::DestroyModeless()
{
    if (!m_modeless)
        return;
    PfWindow* window = m_window;
    m_modeless = false;
    if (!window)
        return;
    if (KtDlgWindow* w = KtDlgWindow::Of(window)) {
        // The procedure still sees the controls while the window goes.
        w->SendDestroy();
        w->Destroy();
    }
    Modeless().erase(window);
    m_window = nullptr;
}

void KtDlg::ShowModeless(bool show)
{
    if (KtDlgWindow* w = m_modeless ? KtDlgWindow::Of(m_window) : nullptr)
        w->Show(show);
}

bool KtDlg::IsModelessShown() const
{
    KtDlgWindow* w = m_modeless ? KtDlgWindow::Of(m_window) : nullptr;
    return w && w->IsShown();
}

bool KtDlg::Parse(int id, uint32_t type, double& value) const
{
    if (!Item(id))
        return false;
    if (IsEmpty(id)) {
        value = 0;
        return false;
    }
    double parsed = value;
    if (!CAD_DlgParNumber(m_window, id, type, &parsed))
        return false;
    value = parsed;
    return true;
}

bool KtDlg::Format(int id, uint32_t type, unsigned flags, double value)
{
    return Item(id) && CAD_DlgFmtNumber(m_window, id, type, flags, value);
}

bool KtDlg::Format(int id, uint32_t type, unsigned flags, const KtGePoint3d& point)
{
    return Item(id) && CAD_DlgFmtPoint(m_window, id, type, flags, &point);
}

KtDialog KtDlg::Request() const
{
    KtDialog request;
    request.idTemplate = m_id;
    request.dlgProc = &KtDlg::Proc;
    request.hTemplate = &KtDlg::Layout;
    request.hwndOwner = m_parent;
    request.flags = m_flags | kDlgInsideCommand;
    request.userData = reinterpret_cast<intptr_t>(this);
    return request;
}

int KtDlg::DoModal()
{
    KtGetDlgHost().HideTip();
    m_ended = false;
    m_endResult = kDlgIdCancel;
    if (g_player)
        return Played(*g_player);
    KtDialog request = Request();
    KtDlg* outer = std::exchange(g_building, this);
    const int result = CAD_DlgRunModal(&request);
    g_building = outer;
    m_window = nullptr;
    return result == kDlgIdOk ? kDlgIdOk : kDlgIdCancel;
}

int KtDlg::Played(KtDlgPlayer& player)
{
    m_window = player.Open(*this);
    if (!m_window)
        return kDlgIdCancel;
    m_played = true;
    OnInitDialog();
    if (!m_ended)
        player.Play(*this);
    OnDestroy();
    m_window = nullptr;
    m_played = false;
    return m_ended && m_endResult == kDlgIdOk ? kDlgIdOk : kDlgIdCancel;
}

void KtDlg::SetCommandHook(int controlId, CommandHook hook)
{
    m_hooks[controlId] = std::move(hook);
}

PfWindow* KtDlg::Item(int id) const
{
    return m_window ? PfGetUi().GetDlgItem(m_window, id) : nullptr;
}

void KtDlg::SetText(int id, const std::string& text, int maxChars, uint32_t /*flags*/)
{
    PfWindow* item = Item(id);
    if (!item)
        return;
    PfUi& ui = PfGetUi();
    if (maxChars > 0) {
        ui.SetTextLimit(item, maxChars);
        ui.SetWindowText(item, std::string(text, 0, PfTextCodec::CharsToBytes(text, size_t(maxChars))));
        return;
    }
    ui.SetWindowText(item, text);
}

std::string KtDlg::GetText(int id) const
{
    PfWindow* item = Item(id);
    return item ? PfGetUi().GetWindowText(item) : std::string();
}

bool KtDlg::IsEmpty(int id) const
{
    const std::string text = GetText(id);
    for (char c : text)
        if (!IsBlank(c))
            return false;
    return true;
}

void KtDlg::Enable(int id, bool on)
{
    if (PfWindow* item = Item(id))
        PfGetUi().EnableWindow(item, on);
}

bool KtDlg::IsEnabled(int id) const
{
    PfWindow* item = Item(id);
    return item && PfGetUi().IsWindowEnabled(item);
}

void KtDlg::SetCheckBox(int id, bool on)
{
    if (PfWindow* item = Item(id))
        PfGetUi().SetCheck(item, on);
}

bool KtDlg::GetCheckBox(int id, bool whenAbsent) const
{
    PfWindow* item = Item(id);
    return item ? PfGetUi().GetCheck(item) : whenAbsent;
}

void KtDlg::ShowError(int id, const std::string& text, uint32_t flags)
{
    CAD_MsgBox(m_window, 0, flags ? flags : kMsgErrorBox, kMsgIdLiteral, text.c_str());
    if (PfWindow* item = Item(id))
        PfGetUi().SetFocus(item);
}

void KtDlg::SetCaption(const std::string& text)
{
    if (m_window)
        PfGetUi().SetWindowText(m_window, text);
}

void KtDlg::End(int result)
{
    m_ended = true;
    m_endResult = result;
    if (m_modeless) {
        // A modeless dialog only hides; its owner decides when it goes.
        ShowModeless(false);
        return;
    }
    if (m_window && !m_played)
        CAD_DlgEnd(m_window, result);
}

namespace {

KtDlgListActions g_listActions;

} // namespace

KtDlgListActions KtDlgSetListActions(KtDlgListActions actions)
{
    const KtDlgListActions before = g_listActions;
    g_listActions = actions;
    return before;
}

void KtDlg::InitSavePrintCopy(int toolBarId, int listId)
{
    m_idToolBar = toolBarId;
    m_idList = listId;
    EnableSavePrintCopy(true);
}

void KtDlg::EnableSavePrintCopy(bool enable)
{
    Enable(kDlgListSave, enable && g_listActions.save);
    Enable(kDlgListPrint, enable && g_listActions.print);
    Enable(kDlgListCopy, enable && g_listActions.copy);
}

bool KtDlg::OnCommand(int id, int code)
{
    if (auto it = m_hooks.find(id); it != m_hooks.end() && it->second && it->second(code))
        return true;
    if (m_idList && (id == kDlgListSave || id == kDlgListPrint || id == kDlgListCopy)) {
        PfWindow* list = Item(m_idList);
        if (!list)
            return true;
        if (id == kDlgListSave && g_listActions.save)
            g_listActions.save(list);
        else if (id == kDlgListPrint && g_listActions.print)
            g_listActions.print(list, m_window ? PfGetUi().GetWindowText(m_window) : std::string());
        else if (id == kDlgListCopy && g_listActions.copy)
            g_listActions.copy(list);
        return true;
    }
    if (id == kDlgIdOk) {
        OnOK();
        return true;
    }
    if (id == kDlgIdCancel) {
        OnCancel();
        return true;
    }
    return false;
}

void KtDlg::OnOK()
{
    End(kDlgIdOk);
}

void KtDlg::OnCancel()
{
    End(kDlgIdCancel);
}

bool KtDlg::CreateControls(PfWindow* window)
{
    const KtDlgLayout layout = KtDlgFindLayout(nullptr, m_id);
    return layout && layout(window);
}

bool KtDlg::OnInitDialog()
{
    KtGetDlgHost().GripsOff();
    if (!m_played && !m_modeless)
        CAD_DlgInitialize(m_window, 0);
    return true;
}

bool KtDlg::Layout(PfWindow* dialog)
{
    KtDlg* self = g_building;
    if (!self)
        return false;
    self->m_window = dialog;
    return self->CreateControls(dialog);
}

intptr_t KtDlg::Proc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    if (CAD_DlgDefProc(dialog, message, wParam, lParam))
        return 1;
    auto* self = reinterpret_cast<KtDlg*>(CAD_DlgGetInfo(dialog, kDlgInfoUserData));
    return self ? self->Dispatch(dialog, message, wParam, lParam) : 0;
}

intptr_t KtDlg::ModelessProc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    auto it = Modeless().find(dialog);
    return it == Modeless().end() ? 0 : it->second->Dispatch(dialog, message, wParam, lParam);
}

intptr_t KtDlg::Dispatch(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    KtDlg* self = this;
    switch (message) {
    case KtDlgMsg::InitDialog:
        self->m_window = dialog;
        return self->OnInitDialog() ? 1 : 0;
    case KtDlgMsg::Command:
        return self->OnCommand(int(wParam & 0xFFFF), int((wParam >> 16) & 0xFFFF)) ? 1 : 0;
    case KtDlgMsg::Destroy:
        self->OnDestroy();
        self->m_window = nullptr;
        return 1;
    default: return self->OnMessage(message, wParam, lParam) ? 1 : 0;
    }
}
