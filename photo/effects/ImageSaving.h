#pragma once
// Saving and printing pictures of the image editor: the encoder lookup by
// MIME type, the picture of a window, saving it by the ending of the chosen
// name (JPEG, TIFF, PNG, BMP, or a one-page PDF made from a JPEG), printing
// it, and the JPEG frame reader the PDF page needs.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/PfGdiTypes.h"

class PfBitmap;
class PfWindow;

enum class SaveKind { Jpeg, Pdf, Tiff, Png, Bmp };

// What a chosen name is saved as, by its ending compared without case.
struct SaveEnding {
    const char* ending;
    SaveKind kind;
    const char* mimeType;
};
std::span<const SaveEnding> SaveEndingTable();

// The row for path; a path with no row's ending is saved as BMP under path
// with ".bmp" appended (finalPath, when given, receives the name written).
SaveEnding SaveEndingForPath(const std::string& path, std::string* finalPath = nullptr);

// The filter of the save chooser.
extern const char* const kSaveImageFilter;

// The index of the first encoder whose MIME type is exactly mimeType, with
// its class id in clsid; -1 (clsid unchanged) when none matches.
int GetImageEncoderClsid(const char* mimeType, PfClsid* clsid);

// What the window shows, rendered by the window itself through the window
// bridge: its whole picture when width is 0, else the rectangle from
// (inset, inset) to (width − inset, height − inset). Null when the window
// cannot render or the rectangle is empty.
std::unique_ptr<PfBitmap> CaptureWindowImage(PfWindow* window, int width, int height, int inset);

// Asks for a file and writes the window's picture, cropped to its content,
// in the type its ending names. Failures are shown; a save that fails
// leaves an existing file as it was.
void SaveWindowImageAs(PfWindow* window, int width, int height, int inset);

// Captures and crops like SaveWindowImageAs and prints the picture.
void PrintWindowImage(PfWindow* window, int width, int height, int inset);

// Writes the JPEG file as the only page of a new PDF at pdfPath. False, with
// nothing written and the reason in errorText, when the JPEG is missing, has
// no baseline frame, or the PDF cannot be made or written.
bool SaveJpegAsPdf(const std::string& jpegPath, const std::string& pdfPath, int widthPixels, int heightPixels,
    std::string* errorText = nullptr);

// 1 with the baseline frame's width, height and component count when data
// is a JFIF stream whose start-of-frame marker is found; 0 otherwise,
// including for lengths that are negative or shorter than the segments read.
int ReadJpegFrameInfo(const uint8_t* data, int length, int* width, uint16_t* height, char* components);

// The text of one of the image editor's string ids; empty when it has none.
std::string LoadResourceString(int id);
