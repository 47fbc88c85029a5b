/*
 * Paints the button image of a command as the icon of a drop-down row. One source function, kept
 * in a pointer that the whole program shares, supplies the images: KtTblDrawCommandIcon asks it
 * for a bitmap and passes that on to KtTblPaintCommandImage, which also takes a bitmap the caller
 * already holds. Painting replaces transparent pixels by the row's background colour instead of
 * blending. A source has to be installed first; until then the draw call answers 0 and paints
 * nothing.
 */
#include "core/tables/KtTblCommandIcons.h"

#include "core/render/KtBitmap.h"
#include "core/util/KtSysColors.h"
#include "platform/PfDib.h"
#include "platform/PfDrawTarget.h"

namespace {

KtTblCommandImages g_images = nullptr;

// The colour the image's transparent pixels take.
PfColorRef KeyColour(const KtTblDrawItem* item, unsigned mode)
{
    // Selection outranks the mode, so a selected dialog row takes the highlight colour and not the
    // window colour. The mask keeps the three colour bytes.
    if (item && (item->state & kDrawItemSelected))
        return KtGetSysColor(kSysColorHighlight) & 0xFFFFFF;
    return KtGetSysColor(mode & 4 ? kSysColorWindow : kSysColorMenu) & 0xFFFFFF;
}

} // namespace

KtTblCommandImages KtTblSetCommandImages(KtTblCommandImages source)
{
    const KtTblCommandImages previous = g_images;
    g_images = source;
    return previous;
}

KtTblCommandImages KtTblGetCommandImages()
{
    return g_images;
}

int KtTblPaintCommandImage(PfDrawTarget& target, const std::vector<uint8_t>& image, tagRECT& cell,
    const KtTblDrawItem* item, unsigned mode)
{
    PfDibInfoHeader header;
    if (!KtBitmap::DibInfo(&image, &header) || header.biWidth <= 0 || header.biHeight == 0)
        return 0;
    // A negative height marks a bitmap stored top row first; its size is the absolute value.
    const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    if ((mode & 4) && item) {
        const int itemHeight = item->rect.bottom - item->rect.top;
        // Item from 100 to 120 with a 16 pixel image: top is 100 + (20 - 16) / 2 = 102 and bottom
        // 118. An image as high as the item or higher leaves the cell alone.
        if (height < itemHeight) {
            cell.top = item->rect.top + (itemHeight - height) / 2;
            cell.bottom = cell.top + height;
        }
    }
    const PfColorRef key = KeyColour(item, mode);
    const PfRect dest{cell.left, cell.top, header.biWidth, height};
    if (header.biBitCount == 32 && header.biCompression == 0) {
        // The built-in images are 32 bits a pixel with clear pixels all zero:
        // those are the transparent ones, which take the key colour opaque,
        // as a palette image's key pixels do.
        std::vector<uint8_t> copy(image);
        // Pixels begin behind the header and whatever colour data follows it.
        const size_t bits = size_t(header.biSize) + size_t(KtBitmap::DibPaletteSize(copy));
        for (size_t at = bits; at + 4 <= copy.size(); at += 4) {
            if (copy[at + 3] != 0)
                continue;
            // A colour value has red in its low byte while the bitmap stores blue first, hence the
            // reversed shifts.
            copy[at] = uint8_t(key >> 16);
            copy[at + 1] = uint8_t(key >> 8);
            copy[at + 2] = uint8_t(key);
            copy[at + 3] = 255;
        }
        return KtBitmap::DibPaint(target, &copy, nullptr, dest, 0, nullptr, true) ? 1 : 0;
    }
    // Images with a colour table: the light grey key takes the colour.
    return KtBitmap::DibPaint(target, &image, nullptr, dest, 0x10, nullptr, true, key) ? 1 : 0;
}

int KtTblDrawCommandIcon(PfDrawTarget& target, int command, tagRECT& cell, const KtTblDrawItem* item, unsigned mode)
{
    if (command == 0 || !g_images)
        return 0;
    const std::unique_ptr<std::vector<uint8_t>> image = g_images(command, kComboCommandIconSize);
    return image ? KtTblPaintCommandImage(target, *image, cell, item, mode) : 0;
}
