/*
 * Looks a resource number up in a fixed table that pairs it with PNG bytes linked into the
 * program, and decodes those bytes afresh on each call, so a caller may recolour its image without
 * touching the next one.
 */
#include "photo/cataloguewx/PictavoBitmaps.h"

#include <wx/mstream.h>

extern const unsigned char g_pictavoBitmap18[];
extern const unsigned long g_pictavoBitmap18_size;
extern const unsigned char g_pictavoBitmap19[];
extern const unsigned long g_pictavoBitmap19_size;
extern const unsigned char g_pictavoBitmap25[];
extern const unsigned long g_pictavoBitmap25_size;
extern const unsigned char g_pictavoBitmap26[];
extern const unsigned long g_pictavoBitmap26_size;
extern const unsigned char g_pictavoBitmap28[];
extern const unsigned long g_pictavoBitmap28_size;
extern const unsigned char g_pictavoBitmap276[];
extern const unsigned long g_pictavoBitmap276_size;
extern const unsigned char g_pictavoBitmap339[];
extern const unsigned long g_pictavoBitmap339_size;

namespace pictavo {

namespace {

struct EmbeddedBitmap {
    int id;
    const unsigned char* bytes;
    // A pointer, because the length is defined in another source file: its address is fixed at
    // link time, while its value is read only at the lookup.
    const unsigned long* size;
};

const EmbeddedBitmap kBitmaps[] = {
    {kBitmapOpenGreenhouse, g_pictavoBitmap18, &g_pictavoBitmap18_size},
    {kBitmapDeleteGreenhouse, g_pictavoBitmap19, &g_pictavoBitmap19_size},
    {kBitmapFavoritesFolder, g_pictavoBitmap25, &g_pictavoBitmap25_size},
    {kBitmapOrganizeFavorites, g_pictavoBitmap26, &g_pictavoBitmap26_size},
    {kBitmapPlaceGreenhouse, g_pictavoBitmap28, &g_pictavoBitmap28_size},
    {kBitmapSearch, g_pictavoBitmap276, &g_pictavoBitmap276_size},
    {kBitmapTabs, g_pictavoBitmap339, &g_pictavoBitmap339_size},
};

} // namespace

wxImage PictavoBitmap(int id)
{
    // A linear search: 276 passes over five entries and matches the sixth.
    for (const EmbeddedBitmap& bitmap : kBitmaps) {
        if (bitmap.id != id)
            continue;
        // Decoding fails without a PNG handler; wxImage owns the one added here, so it is not
        // deleted.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        // The stream reads the array in place, without a copy.
        wxMemoryInputStream stream(bitmap.bytes, *bitmap.size);
        return wxImage(stream, wxBITMAP_TYPE_PNG);
    }
    return wxImage();
}

} // namespace pictavo
