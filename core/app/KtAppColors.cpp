#include "core/app/KtApp.h"

namespace {

// The standard colours (COLORREF, 0x00BBGGRR): black, red, blue, yellow,
// green, cyan, magenta, white, gray, then the dark shades of the same.
constexpr uint32_t kStandardColors[16] = {
    0x000000, 0x0000FF, 0xFF0000, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF00FF, 0xFFFFFF,
    0xC0C0C0, 0x000080, 0x800000, 0x008080, 0x008000, 0x808000, 0x800080, 0x808080,
};

} // namespace

uint32_t KtApp::GetColor(int index)
{
    return kStandardColors[index & 15];
}
