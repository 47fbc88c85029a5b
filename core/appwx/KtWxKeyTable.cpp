#include "core/appwx/KtAppWx.h"

#include <wx/defs.h>
#include <wx/utils.h>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// Keys whose toolkit code is not their virtual-key code. Letters, digits,
// Backspace, Tab, Enter, Esc and the space bar share their numbers and are
// answered before the table.
constexpr std::pair<int, uint32_t> kKeys[] = {
    {WXK_DELETE, 0x2E},
    {WXK_CANCEL, 0x03},
    {WXK_CLEAR, 0x0C},
    {WXK_SHIFT, 0x10},
    {WXK_ALT, 0x12},
    {WXK_CONTROL, 0x11},
    {WXK_MENU, 0x5D},
    {WXK_PAUSE, 0x13},
    {WXK_CAPITAL, 0x14},
    {WXK_END, 0x23},
    {WXK_HOME, 0x24},
    {WXK_LEFT, 0x25},
    {WXK_UP, 0x26},
    {WXK_RIGHT, 0x27},
    {WXK_DOWN, 0x28},
    {WXK_SELECT, 0x29},
    {WXK_PRINT, 0x2A},
    {WXK_EXECUTE, 0x2B},
    {WXK_SNAPSHOT, 0x2C},
    {WXK_INSERT, 0x2D},
    {WXK_HELP, 0x2F},
    {WXK_NUMPAD0, 0x60},
    {WXK_NUMPAD1, 0x61},
    {WXK_NUMPAD2, 0x62},
    {WXK_NUMPAD3, 0x63},
    {WXK_NUMPAD4, 0x64},
    {WXK_NUMPAD5, 0x65},
    {WXK_NUMPAD6, 0x66},
    {WXK_NUMPAD7, 0x67},
    {WXK_NUMPAD8, 0x68},
    {WXK_NUMPAD9, 0x69},
    {WXK_MULTIPLY, 0x6A},
    {WXK_ADD, 0x6B},
    {WXK_SEPARATOR, 0x6C},
    {WXK_SUBTRACT, 0x6D},
    {WXK_DECIMAL, 0x6E},
    {WXK_DIVIDE, 0x6F},
    {WXK_NUMLOCK, 0x90},
    {WXK_SCROLL, 0x91},
    {WXK_PAGEUP, 0x21},
    {WXK_PAGEDOWN, 0x22},
    {WXK_NUMPAD_SPACE, 0x20},
    {WXK_NUMPAD_TAB, 0x09},
    {WXK_NUMPAD_ENTER, 0x0D},
    {WXK_NUMPAD_HOME, 0x24},
    {WXK_NUMPAD_LEFT, 0x25},
    {WXK_NUMPAD_UP, 0x26},
    {WXK_NUMPAD_RIGHT, 0x27},
    {WXK_NUMPAD_DOWN, 0x28},
    {WXK_NUMPAD_PAGEUP, 0x21},
    {WXK_NUMPAD_PAGEDOWN, 0x22},
    {WXK_NUMPAD_END, 0x23},
    {WXK_NUMPAD_BEGIN, 0x0C},
    {WXK_NUMPAD_INSERT, 0x2D},
    {WXK_NUMPAD_DELETE, 0x2E},
    {WXK_NUMPAD_EQUAL, 0xBB},
    {WXK_NUMPAD_MULTIPLY, 0x6A},
    {WXK_NUMPAD_ADD, 0x6B},
    {WXK_NUMPAD_SEPARATOR, 0x6C},
    {WXK_NUMPAD_SUBTRACT, 0x6D},
    {WXK_NUMPAD_DECIMAL, 0x6E},
    {WXK_NUMPAD_DIVIDE, 0x6F},
    {WXK_WINDOWS_LEFT, 0x5B},
    {WXK_WINDOWS_RIGHT, 0x5C},
    {WXK_WINDOWS_MENU, 0x5D},
};

// The punctuation keys of the US layout and their "OEM" codes.
constexpr std::pair<int, uint32_t> kPunctuation[] = {
    {';', 0xBA},
    {'=', 0xBB},
    {',', 0xBC},
    {'-', 0xBD},
    {'.', 0xBE},
    {'/', 0xBF},
    {'`', 0xC0},
    {'[', 0xDB},
    {'\\', 0xDC},
    {']', 0xDD},
    {'\'', 0xDE},
};

template <size_t N>
uint32_t Find(const std::pair<int, uint32_t> (&table)[N], int code)
{
    const auto* it = std::find_if(std::begin(table), std::end(table), [code](const auto& row) { return row.first == code; });
    return it == std::end(table) ? 0 : it->second;
}

} // namespace

uint32_t KtWxVirtualKey(int code)
{
    if (code >= 'A' && code <= 'Z')
        return uint32_t(code);
    if (code >= 'a' && code <= 'z')
        return uint32_t(code - 'a' + 'A');
    if (code >= '0' && code <= '9')
        return uint32_t(code);
    switch (code) {
    case WXK_BACK: return 0x08;
    case WXK_TAB: return 0x09;
    case WXK_RETURN: return 0x0D;
    case WXK_ESCAPE: return 0x1B;
    case WXK_SPACE: return 0x20;
    default: break;
    }
    // The function keys F1 to F24 are consecutive in both numberings.
    if (code >= WXK_F1 && code <= WXK_F24)
        return 0x70 + uint32_t(code - WXK_F1);
    if (const uint32_t vk = Find(kKeys, code))
        return vk;
    return Find(kPunctuation, code);
}

int KtWxKeyCodeOf(uint32_t vk)
{
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return int(vk);
    switch (vk) {
    case 0x08: return WXK_BACK;
    case 0x09: return WXK_TAB;
    case 0x0D: return WXK_RETURN;
    case 0x1B: return WXK_ESCAPE;
    case 0x20: return WXK_SPACE;
    default: break;
    }
    if (vk >= 0x70 && vk <= 0x87)
        return WXK_F1 + int(vk - 0x70);
    // The first row of a virtual key is its main key, not its keypad twin.
    for (const auto& row : kKeys)
        if (row.second == vk)
            return row.first;
    for (const auto& row : kPunctuation)
        if (row.second == vk)
            return row.first;
    return 0;
}

bool KtWxUi::IsKeyDown(int virtualKey)
{
    const wxMouseState mouse = wxGetMouseState();
    switch (virtualKey) {
    case 0x01: return mouse.LeftIsDown();
    case 0x02: return mouse.RightIsDown();
    case 0x04: return mouse.MiddleIsDown();
    // Ctrl+Break: X servers have no Break key of its own but Pause.
    case 0x03: return wxGetKeyState(WXK_CONTROL) && wxGetKeyState(WXK_PAUSE);
    default: break;
    }
    const int code = virtualKey > 0 ? KtWxKeyCodeOf(uint32_t(virtualKey)) : 0;
    // The toolkit reads the display server's key map, so a held key is seen
    // while the main loop is busy.
    return code != 0 && wxGetKeyState(static_cast<wxKeyCode>(code));
}
