#pragma once
// The image encoders of the imaging layer, one fixed list in the order the
// lookups walk it: BMP (our own writer), JPEG (JFIF), GIF, TIFF and PNG, each
// with its MIME type and class id. Files are written through the atomic
// file, so a failed save leaves the old file as it was.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/PfGdiTypes.h"

class PfBitmap;

enum class PfImageFormat { Bmp, Jpeg, Gif, Tiff, Png };

struct PfImageEncoderInfo {
    PfClsid clsid;
    PfImageFormat format;
    const char* codecName;
    const char* mimeType;
    const char* filenameExtension; // patterns, ";"-separated
};

std::span<const PfImageEncoderInfo> PfImageEncoders();
// The encoder of a class id; null when the list has none.
const PfImageEncoderInfo* PfFindImageEncoder(const PfClsid& clsid);

// The bitmap in the format, replacing out; false (out empty) for a failure of
// the format's library. Pictures are written as 24-bit colour, each pixel
// shown over white; GIF reduces them to a palette of 256 colours. JPEG is
// written at jpegQuality (1 to 100).
bool PfEncodeBitmap(const PfBitmap& bitmap, PfImageFormat format, std::vector<uint8_t>& out, int jpegQuality = 90);

// Encodes with the encoder of clsid and writes the file through the atomic
// file. UnknownImageFormat for a class id not in the list, GenericError when
// encoding fails, Win32Error when the file cannot be written (errorText then
// says what failed, on which file, and why). JPEG is written at jpegQuality.
PfStatus PfSaveBitmap(const PfBitmap& bitmap, const std::string& path, const PfClsid& clsid,
    std::string* errorText = nullptr, int jpegQuality = 90);
