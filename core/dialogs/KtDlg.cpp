#include "core/dialogs/KtDlg.h"

#include <utility>

#include "core/dialogs/CAD_Dlg.h"

namespace {

// The dialog whose controls are being made: the toolkit calls a layout
// without a value of the caller's, and makes it before the modal run starts.
KtDlg* g_building = nullptr;

} // namespace

KtDlg::KtDlg(int dialogId, PfWindow* parent, uint32_t flags) : m_id(dialogId), m_parent(parent), m_flags(flags) {}

KtDlg::~KtDlg() = default;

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
    KtDialog request = Request();
    KtDlg* outer = std::exchange(g_building, this);
    const int result = CAD_DlgRunModal(&request);
    g_building = outer;
    m_window = nullptr;
    return result == kDlgIdOk ? kDlgIdOk : kDlgIdCancel;
}

void KtDlg::SetCommandHook(int controlId, CommandHook hook)
{
    m_hooks[controlId] = std::move(hook);
}

bool KtDlg::OnCommand(int id, int code)
{
    if (auto it = m_hooks.find(id); it != m_hooks.end() && it->second && it->second(code))
        return true;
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
    if (m_window)
        CAD_DlgEnd(m_window, kDlgIdOk);
}

void KtDlg::OnCancel()
{
    if (m_window)
        CAD_DlgEnd(m_window, kDlgIdCancel);
}

bool KtDlg::CreateControls(PfWindow* window)
{
    const KtDlgLayout layout = KtDlgFindLayout(nullptr, m_id);
    return layout && layout(window);
}

bool KtDlg::OnInitDialog()
{
    KtGetDlgHost().GripsOff();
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
    if (!self)
        return 0;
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
