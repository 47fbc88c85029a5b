#pragma once
// The image editor's own bitmaps of the content explorer, built into the
// program, by their resource numbers. Each is drawn on silver (192, 192, 192),
// the colour the users key out or replace by the button face.
#include <wx/image.h>

namespace pictavo {

enum ePictavoBitmap : int {
    kBitmapOpenGreenhouse = 18,
    kBitmapDeleteGreenhouse = 19,
    kBitmapFavoritesFolder = 25,
    kBitmapOrganizeFavorites = 26,
    kBitmapPlaceGreenhouse = 28,
    kBitmapSearch = 276,
    kBitmapTabs = 339, // 176 x 16: the eleven tab pictures in tab order
};

// The bitmap of that number; an empty image for another number.
wxImage PictavoBitmap(int id);

} // namespace pictavo
