#pragma once
// The command icons of drop-down rows: a row's icon is the built-in button
// image of a command at 16 pixels. The bar layer, which holds the button
// images, installs their source at start-up; without one rows show no
// command icons.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/tables/KtTblDrawItem.h"
#include "platform/PfGdiTypes.h"

class PfDrawTarget;

// The built-in button image of command at size pixels as a packed
// device-independent bitmap; null when there is none.
using KtTblCommandImages = std::unique_ptr<std::vector<uint8_t>> (*)(int command, int size);
// Installs the source (null: none) and answers the one installed before.
KtTblCommandImages KtTblSetCommandImages(KtTblCommandImages source);
KtTblCommandImages KtTblGetCommandImages();

// The pixel size of a command icon.
inline constexpr int kComboCommandIconSize = 16;

// Paints command's icon with its top-left corner at cell's; in a dialog row
// (mode 4) an image lower than the item is centred on the item's height
// (cell is moved to where it went). The image's transparent pixels take the
// selection colour for a selected item, the window colour in a dialog row
// and the menu colour otherwise. 0 when command is 0 or has no image.
int KtTblDrawCommandIcon(PfDrawTarget& target, int command, tagRECT& cell, const KtTblDrawItem* item, unsigned mode);

// The same for an image in hand (a packed bitmap; 32-bit images keep their
// clear pixels transparent).
int KtTblPaintCommandImage(PfDrawTarget& target, const std::vector<uint8_t>& image, tagRECT& cell,
    const KtTblDrawItem* item, unsigned mode);
