#pragma once
// The virtual-key codes of the panes' keys (the one table is the front's
// KtWxVirtualKey, core/appwx), and the key flags word (the high word of a
// key message's lParam) a key event carries.
#include <cstdint>

// The virtual-key code of a toolkit key code; 0 for a key without one.
uint32_t KtWxKeyToVk(int wxKeyCode);

// Key flags: 0x100 an extended key (the navigation block, the right-hand
// Ctrl and Alt, the keypad's Enter and divide), 0x2000 Alt held, 0x4000 the
// key was down before (an auto-repeat, and every release), 0x8000 a release.
inline constexpr uint32_t kKeyFlagExtended = 0x100;
inline constexpr uint32_t kKeyFlagAlt = 0x2000;
inline constexpr uint32_t kKeyFlagWasDown = 0x4000;
inline constexpr uint32_t kKeyFlagRelease = 0x8000;
uint32_t KtWxKeyFlags(int wxKeyCode, bool alt, bool release, bool repeat);
