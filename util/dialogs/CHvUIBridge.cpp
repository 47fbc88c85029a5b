#include "util/dialogs/CHvUIBridge.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/choicdlg.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include "platform/PfServiceSlots.h"
#include "platformwx/PfWxDialogOwner.h"
#include "util/dialogs/CHvUIDlg.h"

namespace {

// A window of the bridge is the toolkit's window it stands for.
wxWindow* ToolkitWindow(PfWindow* window)
{
    return reinterpret_cast<wxWindow*>(window);
}

// Idle means the loop has handled what the user did and waits for more: the
// user's action has ended. A yield inside a running action (pumped events,
// progress) goes idle too, yet the action goes on.
void EndUserActionOnIdle(wxIdleEvent& event)
{
    const wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop && !loop->IsYielding())
        PfEndUserAction();
    event.Skip();
}

// Virtual-key numbers and the toolkit's keys they stand for.
struct KeyRow {
    int vk;
    wxKeyCode key;
};
constexpr KeyRow kKeys[] = {
    {0x08, WXK_BACK},   {0x09, WXK_TAB},     {0x0D, WXK_RETURN}, {0x10, WXK_SHIFT},  {0x11, WXK_CONTROL},
    {0x12, WXK_ALT},    {0x1B, WXK_ESCAPE},  {0x20, WXK_SPACE},  {0x21, WXK_PAGEUP}, {0x22, WXK_PAGEDOWN},
    {0x23, WXK_END},    {0x24, WXK_HOME},    {0x25, WXK_LEFT},   {0x26, WXK_UP},     {0x27, WXK_RIGHT},
    {0x28, WXK_DOWN},   {0x2D, WXK_INSERT},  {0x2E, WXK_DELETE},
};
// The lock keys answer whether their lock is on, as the display server's
// indicators show it.
constexpr KeyRow kLocks[] = {{0x14, WXK_CAPITAL}, {0x90, WXK_NUMLOCK}, {0x91, WXK_SCROLL}};

} // namespace

bool CHvUIBridge::IsKeyDown(int vk)
{
    const wxMouseState mouse = wxGetMouseState();
    switch (vk) {
    case 0x01: return mouse.LeftIsDown(); // the primary button, as the user set the buttons
    case 0x02: return mouse.RightIsDown();
    case 0x04: return mouse.MiddleIsDown();
    default: break;
    }
    // The toolkit reads the display server's key map, so a held key is seen
    // while the main loop is busy.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return wxGetKeyState(static_cast<wxKeyCode>(vk));
    if (vk >= 0x70 && vk <= 0x7B) // F1 to F12
        return wxGetKeyState(static_cast<wxKeyCode>(WXK_F1 + (vk - 0x70)));
    for (const KeyRow& row : kKeys)
        if (row.vk == vk)
            return wxGetKeyState(row.key);
    for (const KeyRow& row : kLocks)
        if (row.vk == vk) {
            // Not every display reports every lock key.
            try {
                return wxGetKeyState(row.key);
            } catch (...) {
                return false;
            }
        }
    return false;
}

bool CHvUIBridge::SplitFilter(const std::string& filter, std::vector<std::string>& names, std::vector<std::string>& patterns)
{
    names.clear();
    patterns.clear();
    if (filter.empty()) {
        names.emplace_back("All files");
        patterns.emplace_back("*");
        return true;
    }
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    // A closing bar ("Text|*.txt|") ends the list rather than opening a pair.
    if (parts.size() % 2 == 1 && parts.back().empty())
        parts.pop_back();
    if (parts.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < parts.size(); i += 2) {
        names.push_back(parts[i]);
        patterns.push_back(parts[i + 1]);
    }
    return true;
}

std::string CHvUIBridge::WithDefaultExtension(const std::string& path, const std::string& extension)
{
    if (path.empty() || extension.empty())
        return path;
    const size_t slash = path.find_last_of("/\\");
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    if (last.empty() || last.find('.', 1) != std::string::npos)
        return path;
    return path + (extension[0] == '.' ? extension : "." + extension);
}

std::string CHvUIBridge::ChooseFile(const PfFileRequest& request)
{
    std::vector<std::string> names, patterns;
    if (!SplitFilter(request.filter, names, patterns))
        return {};
    unsigned flags = request.save ? CHvUIDlgFileBrowse::kSave : CHvUIDlgFileBrowse::kMustExist;
    if (request.save && !request.overwritePrompt)
        flags |= CHvUIDlgFileBrowse::kNoOverwritePrompt;
    CHvUIDlgFileBrowse dialog(request.title.c_str(), request.startFolder.c_str(), names, patterns, flags);
    dialog.setFileName(request.fileName);
    const char* chosen = RunFileDialog(dialog, ToolkitWindow(request.parent));
    return chosen ? WithDefaultExtension(chosen, request.defaultExtension) : std::string();
}

std::string CHvUIBridge::ChooseFolder(const PfFolderRequest& request)
{
    const char* chosen = RunFolderDialog(ToolkitWindow(request.parent), request.title, request.startFolder);
    return chosen ? std::string(chosen) : std::string();
}

std::optional<size_t> CHvUIBridge::ChooseRow(const PfRowRequest& request)
{
    if (request.rows.empty())
        return std::nullopt;
    wxArrayString rows;
    for (const std::string& row : request.rows)
        rows.Add(wxString::FromUTF8(row));
    const std::string caption = request.caption.empty() ? DefaultCaption() : request.caption;
    wxSingleChoiceDialog dialog(ToolkitWindow(request.parent), wxString(), wxString::FromUTF8(caption), rows);
    dialog.SetSelection(0);
    if (dialog.ShowModal() != wxID_OK || dialog.GetSelection() < 0)
        return std::nullopt;
    return static_cast<size_t>(dialog.GetSelection());
}

const char* CHvUIBridge::RunFileDialog(CHvUIDlgFileBrowse& dialog, wxWindow* parent)
{
    return dialog.doModal(parent);
}

const char* CHvUIBridge::RunFolderDialog(wxWindow* parent, const std::string& title, const std::string& startFolder)
{
    return CHvUIDlgBrowseFolder::Browse(parent, title.c_str(), startFolder.c_str(), false);
}

PfMessageAnswer CHvUIBridge::MessageBox(const PfMessageRequest& request)
{
    long style = 0;
    switch (request.buttons) {
    case PfMessageButtons::Ok: style = wxOK; break;
    case PfMessageButtons::OkCancel: style = wxOK | wxCANCEL; break;
    case PfMessageButtons::YesNo: style = wxYES_NO | wxNO_DEFAULT; break;
    case PfMessageButtons::YesNoCancel: style = wxYES_NO | wxCANCEL; break;
    default: style = wxOK | wxCANCEL; break;
    }
    switch (request.kind) {
    case PfMessageKind::Warning: style |= wxICON_WARNING; break;
    case PfMessageKind::Error: style |= wxICON_ERROR; break;
    case PfMessageKind::Question: style |= wxICON_QUESTION; break;
    case PfMessageKind::Information: style |= wxICON_INFORMATION; break;
    default: break;
    }
    const std::string caption = request.caption.empty() ? DefaultCaption() : request.caption;
    // The box belongs to the window it was asked for from, else to the
    // active one, else to the main window.
    wxWindow* owner = request.ownerless
        ? nullptr
        : PfWxDialogOwner(reinterpret_cast<wxWindow*>(request.parent), m_frame);
    wxMessageDialog box(owner, wxString::FromUTF8(request.text), wxString::FromUTF8(caption), style);
    switch (box.ShowModal()) {
    case wxID_YES: return PfMessageAnswer::Yes;
    case wxID_NO: return PfMessageAnswer::No;
    case wxID_CANCEL: return PfMessageAnswer::Cancel;
    default: return PfMessageAnswer::Ok;
    }
}

void CHvUIBridge::SetFrame(wxFrame* frame)
{
    m_frame = frame;
    if (wxTheApp) {
        wxTheApp->Unbind(wxEVT_IDLE, &EndUserActionOnIdle);
        if (frame)
            wxTheApp->Bind(wxEVT_IDLE, &EndUserActionOnIdle);
    }
    if (frame) {
        PfWxKeepDialogsOverOwners();
        PfServiceReportOnRequest();
    }
}

bool CHvUIBridge::HasStatusPane()
{
    return m_frame && m_frame->GetStatusBar();
}

void CHvUIBridge::SetStatusText(const std::string& text)
{
    if (HasStatusPane())
        m_frame->SetStatusText(wxString::FromUTF8(text.substr(0, 127)), 0);
}

void CHvUIBridge::ClearStatusText()
{
    if (HasStatusPane())
        m_frame->SetStatusText(wxString::FromUTF8(ReadyText()), 0);
}

void CHvUIBridge::PumpEvents()
{
    if (wxTheApp)
        wxTheApp->Yield(true);
}

void CHvUIBridge::SetWaitCursor(bool on)
{
    if (on) {
        ++m_busy;
        wxBeginBusyCursor();
    } else if (m_busy > 0) {
        --m_busy;
        wxEndBusyCursor();
    }
}
