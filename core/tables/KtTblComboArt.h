#pragma once
// The small pictures of the drop-down lists that are not command buttons:
// the layer state icons (17 masked, 18 shown, 19 in front, 20 background)
// and the font list's "TrueTypeIcon", compiled in from the resources.
#include "platform/PfGdiTypes.h"

class PfDrawTarget;

inline constexpr const char* kComboArtMasked = "17";
inline constexpr const char* kComboArtShown = "18";
inline constexpr const char* kComboArtFront = "19";
inline constexpr const char* kComboArtBackground = "20";
inline constexpr const char* kComboArtTrueType = "TrueTypeIcon";

// The "no colour" key: the magenta pixels are left as they are.
inline constexpr PfColorRef kComboArtClear = 0x1000000;

// Paints the picture of name with its top-left corner at (x, y); its
// magenta pixels take key (kComboArtClear: transparent). False for a name
// without a picture.
bool KtTblPaintComboArt(PfDrawTarget& target, const char* name, int x, int y, PfColorRef key = kComboArtClear);
