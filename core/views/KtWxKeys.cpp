/*
 * Turns a toolkit key code and its event's state into a virtual-key code and key flags, keeping
 * nothing between calls.
 */
#include "core/views/KtWxKeys.h"

#include <wx/defs.h>

#include "core/appwx/KtAppWx.h"

uint32_t KtWxKeyToVk(int code) { return KtWxVirtualKey(code); }

uint32_t KtWxKeyFlags(int code, bool alt, bool release, bool repeat)
{
    uint32_t flags = 0;
    switch (code) {
    // The keypad's own navigation keys have separate WXK_NUMPAD codes and so stay unextended.
    case WXK_DELETE:
    case WXK_INSERT:
    case WXK_HOME:
    case WXK_END:
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
    case WXK_LEFT:
    case WXK_UP:
    case WXK_RIGHT:
    case WXK_DOWN:
    case WXK_NUMPAD_ENTER:
    case WXK_NUMPAD_DIVIDE:
    case WXK_NUMLOCK:
    case WXK_SNAPSHOT:
    case WXK_WINDOWS_LEFT:
    case WXK_WINDOWS_RIGHT:
    case WXK_WINDOWS_MENU:
        flags |= kKeyFlagExtended;
        break;
    default: break;
    }
    if (alt)
        flags |= kKeyFlagAlt;
    // A release overrides repeat: letting go of Delete with Alt held gives 0xE100.
    if (release)
        flags |= kKeyFlagRelease | kKeyFlagWasDown;
    else if (repeat)
        flags |= kKeyFlagWasDown;
    return flags;
}
