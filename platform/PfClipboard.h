#pragma once
// Clipboard formats of a program's own, registered by name. A name gets a
// number of the range the desktop keeps for registered formats (0xC000 to
// 0xFFFF), the same number each time it is registered again in the process;
// names are compared without regard to ASCII letter case. On the desktop's
// clipboard the format travels under its name.
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr uint16_t kPfFirstRegisteredFormat = 0xC000;

// The number of the format named name; 0 for an empty name or once the
// range is used up.
uint16_t PfRegisterClipboardFormat(std::string_view name);
// The name a number was registered with; empty for a number never given.
std::string PfClipboardFormatName(uint16_t format);
