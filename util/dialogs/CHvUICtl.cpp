#include "util/dialogs/CHvUICtl.h"

#include <cstdio>
#include <cstring>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/sound.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/radiobut.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "platform/PfUi.h"
#include "util/dialogs/CHvUISounds.h"
#include "util/shared/CHvUtilString.h"

namespace {

// The kind of a window by its class, in the order the classes are tried.
struct TypeRow {
    wxClassInfo* info;
    CHvUICtl::kType type;
};

const TypeRow* TypeTable(size_t* count)
{
    static const TypeRow rows[] = {
        {wxCLASSINFO(wxCheckBox), CHvUICtl::kCheckBox},
        {wxCLASSINFO(wxTextCtrl), CHvUICtl::kEdit},
        {wxCLASSINFO(wxComboBox), CHvUICtl::kComboBox},
        {wxCLASSINFO(wxChoice), CHvUICtl::kComboBox},
        {wxCLASSINFO(wxButton), CHvUICtl::kButton},
        {wxCLASSINFO(wxToggleButton), CHvUICtl::kButton},
        {wxCLASSINFO(wxRadioButton), CHvUICtl::kButton},
        {wxCLASSINFO(wxStaticText), CHvUICtl::kStatic},
        {wxCLASSINFO(wxStaticBitmap), CHvUICtl::kStatic},
        {wxCLASSINFO(wxStaticBox), CHvUICtl::kStatic},
        {wxCLASSINFO(wxTreeCtrl), CHvUICtl::kTree},
        {wxCLASSINFO(wxListCtrl), CHvUICtl::kListView},
    };
    *count = sizeof rows / sizeof rows[0];
    return rows;
}

int KeyFlags(const wxMouseEvent& e)
{
    return (e.LeftIsDown() ? CHvUICtl::kMkLButton : 0) | (e.RightIsDown() ? CHvUICtl::kMkRButton : 0) |
           (e.ShiftDown() ? CHvUICtl::kMkShift : 0) | (e.ControlDown() ? CHvUICtl::kMkControl : 0) |
           (e.MiddleIsDown() ? CHvUICtl::kMkMButton : 0);
}

// Caps Lock, Num Lock and Scroll Lock: the window bridge answers for them
// whether their lock is on, which says nothing of a key held now.
bool IsLockKey(int vk)
{
    return vk == 0x14 || vk == 0x90 || vk == 0x91;
}

} // namespace

CHvUICtl::CHvUICtl() = default;

CHvUICtl::~CHvUICtl()
{
    Unbind();
}

void CHvUICtl::Unbind()
{
    if (!m_window)
        return;
    m_window->RemoveEventHandler(this);
    m_window = nullptr;
}

bool CHvUICtl::Init(wxWindow* parent, int id)
{
    Unbind();
    m_tooltip = nullptr;
    wxWindow* control = parent ? parent->FindWindow(id) : nullptr;
    if (!control || control == parent)
        return false;
    m_window = control;
    auto on = [this](const auto& tag) { Bind(tag, &CHvUICtl::Dispatch, this); };
    on(wxEVT_PAINT);
    for (const auto& tag : {wxEVT_LEFT_UP, wxEVT_MIDDLE_UP, wxEVT_RIGHT_UP, wxEVT_LEFT_DOWN, wxEVT_MIDDLE_DOWN,
                            wxEVT_RIGHT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DCLICK, wxEVT_MOTION,
                            wxEVT_LEAVE_WINDOW})
        on(tag);
    on(wxEVT_SET_CURSOR);
    for (const auto& tag : {wxEVT_CHAR, wxEVT_KEY_DOWN, wxEVT_KEY_UP})
        on(tag);
    on(wxEVT_CONTEXT_MENU);
    for (const auto& tag : {wxEVT_BUTTON, wxEVT_CHECKBOX, wxEVT_TEXT, wxEVT_COMBOBOX, wxEVT_CHOICE})
        on(tag);
    on(wxEVT_TIMER);
    on(wxEVT_ERASE_BACKGROUND);
    on(wxEVT_SIZE);
    on(wxEVT_DESTROY);
    m_window->PushEventHandler(this);
    return true;
}

void CHvUICtl::passOn()
{
    if (m_current)
        m_current->Skip();
}

void CHvUICtl::Dispatch(wxEvent& event)
{
    // Not for this control (a child's event travelling up): untouched.
    if (!m_window || event.GetEventObject() != m_window) {
        event.Skip();
        return;
    }
    wxEvent* outer = m_current;
    m_current = &event;
    const wxEventType t = event.GetEventType();
    if (auto* mouse = dynamic_cast<wxMouseEvent*>(&event)) {
        const int keys = KeyFlags(*mouse);
        wxPoint p = mouse->GetPosition();
        if (t == wxEVT_LEFT_UP) onLButtonUp(keys, p);
        else if (t == wxEVT_MIDDLE_UP) onMButtonUp(keys, p);
        else if (t == wxEVT_RIGHT_UP) onRButtonUp(keys, p);
        else if (t == wxEVT_LEFT_DOWN) onLButtonDown(keys, p);
        else if (t == wxEVT_MIDDLE_DOWN) onMButtonDown(keys, p);
        else if (t == wxEVT_RIGHT_DOWN) onRButtonDown(keys, p);
        else if (t == wxEVT_LEFT_DCLICK) onLButtonDblClick(keys, p);
        else if (t == wxEVT_MIDDLE_DCLICK) onMButtonDblClick(keys, p);
        else if (t == wxEVT_RIGHT_DCLICK) onRButtonDblClick(keys, p);
        else if (t == wxEVT_MOTION) onMouseMove(keys, p);
        else if (t == wxEVT_LEAVE_WINDOW) onMouseLeave(0, 0); // the system's own leave
        else event.Skip();
    } else if (t == wxEVT_PAINT) {
        onPaint();
    } else if (t == wxEVT_SET_CURSOR) {
        onSetCursor(1, 0x200);
    } else if (t == wxEVT_CHAR || t == wxEVT_KEY_DOWN || t == wxEVT_KEY_UP) {
        auto& key = static_cast<wxKeyEvent&>(event);
        const int data = static_cast<int>(key.GetRawKeyFlags());
        if (t == wxEVT_CHAR)
            onChar(static_cast<char>(key.GetKeyCode() & 0xFF), data);
        else if (t == wxEVT_KEY_DOWN)
            onKeyDown(key.GetKeyCode(), data);
        else
            onKeyUp(key.GetKeyCode(), data);
    } else if (t == wxEVT_CONTEXT_MENU) {
        wxPoint p = static_cast<wxContextMenuEvent&>(event).GetPosition();
        onContextMenu(m_window, p);
    } else if (t == wxEVT_BUTTON || t == wxEVT_CHECKBOX || t == wxEVT_TEXT || t == wxEVT_COMBOBOX ||
               t == wxEVT_CHOICE) {
        // Notification codes of the system: clicked 0, selection changed 1, text changed 0x300.
        const int code = t == wxEVT_TEXT ? 0x300 : (t == wxEVT_COMBOBOX || t == wxEVT_CHOICE) ? 1 : 0;
        onWMCommand(code, event.GetId(), m_window);
    } else if (t == wxEVT_TIMER) {
        onTimer(static_cast<wxTimerEvent&>(event).GetId());
    } else if (t == wxEVT_ERASE_BACKGROUND) {
        onEraseBackground();
    } else if (t == wxEVT_SIZE) {
        onSize(0, static_cast<wxSizeEvent&>(event).GetSize());
    } else if (t == wxEVT_DESTROY) {
        // The control goes before the wrapper: let go of it now.
        event.Skip();
        m_current = outer;
        Released();
        Unbind();
        return;
    } else {
        event.Skip();
    }
    m_current = outer;
}

void CHvUICtl::onMouseMove(int /*keys*/, wxPoint& p)
{
    if (!m_hovering && !m_suppressEnter)
        onMouseEnter(p);
    passOn();
}

void CHvUICtl::onMouseLeave(unsigned wParam, long lParam)
{
    m_hovering = false;
    passOn();
    m_suppressEnter = wParam != 0 || lParam != 0;
}

const char* CHvUICtl::WindowText() const
{
    static std::string text;
    text = m_window ? m_window->GetLabel().utf8_string() : std::string();
    return text.c_str();
}

void CHvUICtl::setWindowText(const char* text) const
{
    if (m_window)
        m_window->SetLabel(wxString::FromUTF8(text ? text : ""));
}

void CHvUICtl::invalidate()
{
    if (!m_window)
        return;
    m_window->Refresh(true);
    m_window->Update();
}

void CHvUICtl::enableWindow(bool enable)
{
    if (!m_window)
        return;
    m_window->Enable(enable);
    invalidate();
}

int CHvUICtl::Height() const
{
    return m_window ? m_window->GetSize().GetHeight() : 0;
}

int CHvUICtl::Width() const
{
    return m_window ? m_window->GetSize().GetWidth() : 0;
}

CHvUICtl::kType CHvUICtl::Type(const wxWindow* window)
{
    if (!window || window->IsBeingDeleted())
        return kOther;
    size_t count = 0;
    const TypeRow* rows = TypeTable(&count);
    for (size_t i = 0; i < count; ++i)
        if (window->IsKindOf(rows[i].info))
            return rows[i].type;
    return kOther;
}

bool CHvUICtl::isKeyPressed(int virtualKey)
{
    if (virtualKey != -1)
        return virtualKey >= 0 && virtualKey < 256 && PfGetUi().IsKeyDown(virtualKey);
    return isAnyKeyPressed(nullptr);
}

bool CHvUICtl::isAnyKeyPressed(int* key)
{
    PfUi& ui = PfGetUi();
    for (int vk = 1; vk < 256; ++vk)
        if (!IsLockKey(vk) && ui.IsKeyDown(vk)) {
            if (key)
                *key = vk;
            return true;
        }
    return false;
}

void CHvUICtl::move(wxPoint p)
{
    if (m_window)
        m_window->Move(p);
}

std::string CHvUICtl::SoundName(PfInstance module, const char* name)
{
    // The library's module holds one wave, "CLICK"; no other module holds any.
    if (!module || !name)
        return "CLICK";
    return module == HalvernUtil_Module() && std::strcmp(name, "CLICK") == 0 ? "CLICK" : "";
}

void CHvUICtl::playSound(PfInstance module, const char* name)
{
    if (!m_soundEnabled || SoundName(module, name).empty())
        return;
    HvUIPlayClick();
}

std::string CHvUICtl::DrawItemText(const CHvUIDrawItem* item, const char* title)
{
    if (!item)
        return {};
    auto typeName = [](unsigned t) -> const char* {
        switch (t) {
        case 1: return "ODT_MENU";
        case 2: return "ODT_LISTBOX";
        case 3: return "ODT_COMBOBOX";
        case 4: return "ODT_BUTTON";
        case 5: return "ODT_STATIC";
        case 101: return "ODT_TAB";
        case 102: return "ODT_LISTVIEW";
        default: return "";
        }
    };
    auto actionName = [](unsigned a) -> const char* {
        return a == 1 ? "ODA_DRAWENTIRE" : a == 2 ? "ODA_SELECT " : a == 4 ? "ODA_FOCUS" : "";
    };
    auto stateName = [](unsigned s) -> const char* {
        switch (s) {
        case 2: return "ODS_GRAYED";
        case 4: return "ODS_DISABLED";
        case 8: return "ODS_CHECKED";
        case 16: return "ODS_FOCUS";
        case 32: return "ODS_DEFAULT";
        case 4096: return "ODS_COMBOBOXEDIT";
        default: return "";
        }
    };
    std::string out;
    if (title)
        out += std::string(title) + "\n";
    out += std::string("CtlType- ") + typeName(item->CtlType) + "\n";
    out += "CtlID- " + std::to_string(item->CtlID) + "\n";
    out += "ItemID- " + std::to_string(item->itemID) + "\n";
    out += std::string("ItemAction- ") + actionName(item->itemAction) + "\n";
    out += std::string("ItemState- ") + stateName(item->itemState) + "\n";
    out += "\n\n";
    return out;
}

void CHvUICtl::dumpDrawItemStructData(const CHvUIDrawItem* item, const char* title) const
{
    std::fputs(DrawItemText(item, title).c_str(), stderr);
}

// ---- Themes ------------------------------------------------------------------

CHvUITheme::HTHEME CHvUITheme::OpenThemeData(wxWindow*, const wchar_t*) { return nullptr; }
int32_t CHvUITheme::CloseThemeData(HTHEME) { return kEFail; }
int32_t CHvUITheme::GetThemeColor(HTHEME, int, int, int, uint32_t*) { return kEFail; }
int CHvUITheme::IsThemeActive() { return 0; }
int CHvUITheme::IsAppThemed() { return 0; }
int32_t CHvUITheme::EnableThemeDialogTexture(wxWindow*, uint32_t) { return kEFail; }
bool CHvUITheme::IsXPStyleActive() { return false; }
