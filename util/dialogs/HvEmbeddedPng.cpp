/*
 * Decodes PNG bytes held in memory into an image, and copies a program's button picture, pixel by
 * pixel with its alpha, into a bitmap.
 */
#include "util/dialogs/HvEmbeddedPng.h"

#include <algorithm>

#include <wx/mstream.h>

#include "platform/PfIconTheme.h"
#include "platform/PfImage.h"

wxImage HvEmbeddedPng(const unsigned char* bytes, unsigned long size)
{
    // The load below needs the PNG handler registered; the check keeps later calls from adding
    // another.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream in(bytes, size);
    return wxImage(in, wxBITMAP_TYPE_PNG);
}

wxBitmap HvButtonPicture(std::string_view program, const PfButtonSheet& sheet, int command, int size)
{
    wxImage image(size, size);
    image.InitAlpha();
    // Starts fully transparent, so a picture not found or of another size gives a clear bitmap.
    std::fill_n(image.GetAlpha(), size * size, static_cast<unsigned char>(0));
    PfImage picture;
    if (PfButtonPicture(program, sheet, command, size, picture) && picture.Width() == size
        && picture.Height() == size) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const PfRgba c = picture.Pixel(x, y);
                image.SetRGB(x, y, c.r, c.g, c.b);
                image.SetAlpha(x, y, c.a);
            }
    }
    return wxBitmap(image);
}
