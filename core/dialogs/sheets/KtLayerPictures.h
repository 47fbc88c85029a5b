#pragma once
// The layer grid's pictures (bitmaps 17 to 22: the bulbs, padlocks and
// printers of its check-box cells, 14 by 14) and the layer page's tool-bar
// strip (bitmap 92: make current, new layer, delete layer, 16 by 16 each),
// drawn by resources/kt2/buttons/make-button-images.py.
#include <wx/bitmap.h>
#include <wx/image.h>

inline constexpr int kLayerPictureBulbOff = 17;
inline constexpr int kLayerPictureBulbOn = 18;
inline constexpr int kLayerPictureLockOpen = 19;
inline constexpr int kLayerPictureLockClosed = 20;
inline constexpr int kLayerPicturePrintOn = 21;
inline constexpr int kLayerPicturePrintOff = 22;
inline constexpr int kLayerPictureTools = 92;
inline constexpr int kLayerToolImages = 3;

// The picture of id with its mask; an invalid image for another id.
wxImage KtLayerPictureImage(int id);
// The same as a bitmap, kept for the program's life; null for another id.
const wxBitmap* KtLayerPicture(int id);
// One image of the tool-bar strip (0 make current, 1 new, 2 delete); null
// outside.
const wxBitmap* KtLayerToolPicture(int index);
