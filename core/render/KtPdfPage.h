#pragma once
// The first page of a PDF file as a picture: rendered by the PDF library at
// a fixed resolution (less for a page so large that the picture would pass
// the imaging layer's pixel limit) into a PNG file of the user's own in the
// temporary folder, which the caller reads and removes.
#include <cstddef>
#include <cstdint>
#include <string>

class HvFile;

// Pixels per inch of the rendered page, and the most pixels a picture may
// have (the imaging layer's limit).
inline constexpr double kPdfPagePpi = 150;
inline constexpr uint64_t kPdfPageMaxPixels = uint64_t(1) << 26;

// Renders page 1 of pdfPath and sets png to the PNG file written; false (png
// unchanged, no file left) for a file that cannot be read, is locked by a
// password, has no page or gives no picture.
extern "C" bool ConvertPDFtoPNG(const char* pdfPath, HvFile* png);
// The same for a PDF held in memory, written to pngPath, at ppi or less to
// keep within maxPixels (a caller that wants small pictures fast asks for
// less); false when nothing was written.
bool KtPdfPageToPng(const char* data, size_t size, const std::string& pngPath, double ppi = kPdfPagePpi,
    uint64_t maxPixels = kPdfPageMaxPixels);
// The resolution page 1 is rendered at for a page of width x height inches:
// ppi, or less to keep the picture within maxPixels and 32767 pixels a
// side; 0 for a page of no usable size.
double KtPdfPagePpi(double widthInches, double heightInches, double ppi = kPdfPagePpi,
    uint64_t maxPixels = kPdfPageMaxPixels);
