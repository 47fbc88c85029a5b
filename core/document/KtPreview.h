#pragma once
// The preview of a drawing file: a picture of the drawing in the 16 colours
// of the default palette, stored as a 4-bit BMP file image (14-byte file
// header, 40-byte information header, 16 colour entries, bottom-up rows
// padded to 4 bytes).
#include <cstdint>
#include <vector>

inline constexpr int kPreviewColours = 16;
// The default palette as 0x00RRGGBB, in colour-table order.
extern const uint32_t kPreviewPalette[kPreviewColours];

// The palette index nearest to an RGB colour (0x00RRGGBB).
int KtPreviewNearest(uint32_t rgb);

// The BMP file image of width × height pixels taken from rows of 32-bit
// words (0x00RRGGBB in native order, as an RGB24 image surface holds them),
// stride bytes apart. Empty when a size is not positive.
std::vector<uint8_t> KtPreviewWriteBmp(const uint8_t* rows, int stride, int width, int height);
