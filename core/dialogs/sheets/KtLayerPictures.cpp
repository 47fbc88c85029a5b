/*
 * Decodes PNG bytes linked into the program and hands them out as masked images and cached
 * bitmaps. A lookup table ties each picture id to its bytes, and the image function decodes afresh
 * on every call. The two bitmap functions build on it and keep what they made in static maps, so
 * callers get pointers they must not delete.
 */
#include "core/dialogs/sheets/KtLayerPictures.h"

#include <map>

#include <wx/mstream.h>

extern const unsigned char g_kt2PictureLayerBulbOff[];
extern const unsigned long g_kt2PictureLayerBulbOff_size;
extern const unsigned char g_kt2PictureLayerBulbOn[];
extern const unsigned long g_kt2PictureLayerBulbOn_size;
extern const unsigned char g_kt2PictureLayerLockOpen[];
extern const unsigned long g_kt2PictureLayerLockOpen_size;
extern const unsigned char g_kt2PictureLayerLockClosed[];
extern const unsigned long g_kt2PictureLayerLockClosed_size;
extern const unsigned char g_kt2PictureLayerPrintOn[];
extern const unsigned long g_kt2PictureLayerPrintOn_size;
extern const unsigned char g_kt2PictureLayerPrintOff[];
extern const unsigned long g_kt2PictureLayerPrintOff_size;
extern const unsigned char g_kt2PictureLayerTools[];
extern const unsigned long g_kt2PictureLayerTools_size;

namespace {

struct Embedded {
    int id;
    const unsigned char* bytes;
    const unsigned long* size;
};
// The sizes are defined elsewhere and have no value known here, so the table holds their addresses
// and the size is read only when a picture is decoded.
const Embedded kPictures[] = {
    {kLayerPictureBulbOff, g_kt2PictureLayerBulbOff, &g_kt2PictureLayerBulbOff_size},
    {kLayerPictureBulbOn, g_kt2PictureLayerBulbOn, &g_kt2PictureLayerBulbOn_size},
    {kLayerPictureLockOpen, g_kt2PictureLayerLockOpen, &g_kt2PictureLayerLockOpen_size},
    {kLayerPictureLockClosed, g_kt2PictureLayerLockClosed, &g_kt2PictureLayerLockClosed_size},
    {kLayerPicturePrintOn, g_kt2PictureLayerPrintOn, &g_kt2PictureLayerPrintOn_size},
    {kLayerPicturePrintOff, g_kt2PictureLayerPrintOff, &g_kt2PictureLayerPrintOff_size},
    {kLayerPictureTools, g_kt2PictureLayerTools, &g_kt2PictureLayerTools_size},
};

// The pictures' mask: the palette's middle grey.
constexpr unsigned char kMaskGrey = 0x80;

} // namespace

wxImage KtLayerPictureImage(int id)
{
    for (const Embedded& picture : kPictures) {
        if (picture.id != id)
            continue;
        // Decoding needs the PNG handler. Looking for it first avoids registering a second one,
        // and wxImage owns the handler once added.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        wxMemoryInputStream in(picture.bytes, *picture.size);
        wxImage image(in, wxBITMAP_TYPE_PNG);
        if (image.IsOk())
            image.SetMaskColour(kMaskGrey, kMaskGrey, kMaskGrey);
        return image;
    }
    return wxImage();
}

const wxBitmap* KtLayerPicture(int id)
{
    static std::map<int, wxBitmap> bitmaps;
    // Map nodes do not move when others are inserted, so pointers handed out earlier stay valid. A
    // failed decode is not stored, and the next call tries again.
    if (auto it = bitmaps.find(id); it != bitmaps.end())
        return &it->second;
    const wxImage image = KtLayerPictureImage(id);
    if (!image.IsOk())
        return nullptr;
    return &bitmaps.emplace(id, wxBitmap(image)).first->second;
}

const wxBitmap* KtLayerToolPicture(int index)
{
    static std::map<int, wxBitmap> tools;
    if (index < 0 || index >= kLayerToolImages)
        return nullptr;
    if (auto it = tools.find(index); it != tools.end())
        return &it->second;
    const wxImage strip = KtLayerPictureImage(kLayerPictureTools);
    // Three images need a strip 48 pixels wide; index 2 covers x 32 to 47. A narrower strip would
    // put the cut outside the image.
    if (!strip.IsOk() || strip.GetWidth() < 16 * kLayerToolImages)
        return nullptr;
    wxImage one = strip.GetSubImage(wxRect(16 * index, 0, 16, 16));
    return &tools.emplace(index, wxBitmap(one)).first->second;
}
