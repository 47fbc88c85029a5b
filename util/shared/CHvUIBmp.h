#pragma once
// An image held in memory: loaded from a PNG, JPEG or BMP file, fitted into a
// thumbnail, and encoded as PNG or JPEG into memory or a file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/PfImage.h"

class CHvUIBmp {
public:
    // Encoding formats by number; GIF and TIFF have no encoder here.
    enum eFormat : int { kBmp = 0, kJpeg = 1, kGif = 2, kTiff = 3, kPng = 4 };

    CHvUIBmp() = default;
    CHvUIBmp(const char* fileName, bool flag);

    // Replaces the image with the file's; false (and no image) when the file
    // holds no image that can be read.
    bool load(const char* fileName, bool flag);
    bool isImage() const { return !m_image.IsEmpty(); }
    void zap();

    // thumbnail: a new opaque width × height image, white, with the old one
    // drawn in scaled down to fit (never enlarged), proportions kept, centred
    // horizontally and standing on the bottom edge. Otherwise the image is
    // scaled to width × height. Nothing happens without an image.
    void setSize(int width, int height, bool thumbnail);

    // Encodes into memory held here until the next encoding; the byte count,
    // 0 when the format has no encoder or encoding fails.
    size_t FileData(const uint8_t** bytes, int format);
    // Writes the encoding to the file (temporary file, then rename).
    bool save(const char* fileName, int format);

    const PfImage& Image() const { return m_image; }
    void SetImage(PfImage image) { m_image = std::move(image); }

private:
    PfImage m_image;
    std::vector<uint8_t> m_encoded;
};
