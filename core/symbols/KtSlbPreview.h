#pragma once
// The preview pictures of library symbols: a symbol definition drawn into a
// small picture (23 x 23 all in black for lists, 35 x 35 in the symbol's own
// colours) on the light-grey background RGB(192, 192, 192), stored as a
// 4-bit BMP file image in the 16 standard colours; and the library's own
// stock pictures for symbols without one.
#include <cstdint>
#include <vector>

class KtDbSymbol;
class KtGeExtent;
class KtDwg;
class PfImage;

// The two preview sizes and their streams in a symbol's "Bitmaps" storage.
inline constexpr int kSlbPreviewSmall = 23; // "Small", all black
inline constexpr int kSlbPreviewColor = 35; // "Color"

// The light-grey background of the previews, 0x00RRGGBB; lists show it
// transparent.
inline constexpr uint32_t kSlbPreviewBackground = 0xC0C0C0;

// Draws definition of drawing into a preview of size pixels square (23 or
// 35) and gives its BMP file image: 394 bytes for 23, 818 for 35. Empty for
// another size or a definition with an empty extent. The symbol is fitted
// into the square from (1, 1) to (size - 2, size - 2). The program's
// settings are not touched: the all-black drawing and the sheet colour of
// the preview reach only its renderer.
std::vector<uint8_t> KtSlbDrawPreview(KtDwg& drawing, KtDbSymbol& definition, int size);
// The same with the definition's extent as the caller already has it (both
// previews of one definition measure it once).
std::vector<uint8_t> KtSlbDrawPreview(KtDwg& drawing, KtDbSymbol& definition, int size, const KtGeExtent& extent);

// The library's stock pictures: kSlbStockSmall (23 x 23) and kSlbStockColor
// (35 x 35) for a symbol whose preview cannot be had, kSlbStockInvalid
// (10 x 10; its top-left 9 x 9 pixels mark a symbol whose catalogue object
// is no longer valid). An empty picture for another id.
inline constexpr int kSlbStockSmall = 100;
inline constexpr int kSlbStockColor = 101;
inline constexpr int kSlbStockInvalid = 102;
PfImage KtSlbStockPicture(int id);

// Copies the top-left 9 x 9 pixels of the invalid-object mark into image's
// lower-left corner, at (0, height - 9).
void KtSlbMarkInvalidObject(PfImage& image);
