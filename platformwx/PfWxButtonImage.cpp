/*
 * Looks up a button's picture and copies it pixel by pixel into a wxImage, which keeps colour and
 * alpha apart.
 */
#include "platformwx/PfWxButtonImage.h"

#include <algorithm>

#include "platform/PfImage.h"

wxImage PfWxButtonImage(std::string_view program, const PfButtonSheet& sheet, int command, int size)
{
    wxImage image(size, size);
    image.InitAlpha();
    PfImage picture;
    if (!PfButtonPicture(program, sheet, command, size, picture)) {
        // Alpha takes one byte per pixel, so a size of 16 needs 256 zeros.
        std::fill_n(image.GetAlpha(), size * size, 0);
        return image;
    }
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const PfRgba c = picture.Pixel(x, y);
            image.SetRGB(x, y, c.r, c.g, c.b);
            image.SetAlpha(x, y, c.a);
        }
    return image;
}
