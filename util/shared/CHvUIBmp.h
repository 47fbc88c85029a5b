#pragma once
// One raster image held for the catalogue dialogs, the proposal program and
// the shared controls: loaded from files, memory or bitmaps, drawn with a
// transparent colour, opacity, a colour remap, mirroring, DPI units and a
// one-shot rotation, fitted into thumbnails, read and recoloured pixel by
// pixel, and encoded as BMP, JPEG, GIF, TIFF or PNG.
//
// Colours at this interface are colour references (red in the lowest byte);
// they are drawn opaque and PixelColor drops the alpha.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/PfBitmap.h"
#include "platform/PfGdiTypes.h"
#include "platform/PfImage.h"

class PfGraphics;

class CHvUIBmp {
public:
    // Encoding formats by number.
    enum kFileFormat : int { kBmp = 0, kJpeg = 1, kGif = 2, kTiff = 3, kPng = 4 };
    // Above 0xFFFFFF: no transparent colour.
    static constexpr uint32_t kNoTransparentColor = 0x1000000;
    // The resolution of the drawing contexts' bitmaps, for DPI units.
    static constexpr int kDisplayDpi = 96;

    CHvUIBmp();
    CHvUIBmp(const char* fileName, bool flag);
    ~CHvUIBmp();
    CHvUIBmp(const CHvUIBmp&) = delete;
    CHvUIBmp& operator=(const CHvUIBmp&) = delete;

    // The number of live holders in the process.
    static int HolderCount() { return m_cRefCounter.load(); }

    // Replaces the image with the file's (a regular file only); false for an
    // empty name and for a file that holds no readable image (then no image).
    bool load(const char* fileName, bool flag);
    // Replaces the image with the picture encoded in bytes.
    bool load(const unsigned char* bytes, unsigned int size);
    // Takes the bitmap as the held image.
    bool load(std::unique_ptr<PfBitmap> bitmap);
    // A copy of bitmap becomes the held image; null changes nothing.
    void setBitmapHandle(const PfBitmap* bitmap);
    // A new bitmap of the held image (the caller's), null without one.
    std::unique_ptr<PfBitmap> BitmapHandle() const;
    const PfImage& Image() const { return m_image; }
    // The held image, still the holder's.
    const PfImage& GetBitmap() const { return m_image; }
    void SetImage(PfImage image) { m_image = std::move(image); }
    void zap();

    int Width() const { return m_image.Width(); }
    int Height() const { return m_image.Height(); }
    tagSIZE Size() const { return tagSIZE{Width(), Height()}; }
    bool isImage() const { return Width() > 0 && Height() > 0; }

    // Draws the whole image stretched into target (pixels, or 1/DPI inch
    // with a DPI set). A given bitmap first replaces the held image. The
    // rotation is used by this drawing only.
    void draw(PfGraphics& graphics, const tagRECT& target, const PfBitmap* bitmap = nullptr);

    // A width × height white 24-bit canvas with the image drawn in, never
    // enlarged, fitted to the width when at least as wide as high and to the
    // height otherwise, centred across and standing on the bottom edge.
    void createThumbnail(int width, int height);
    // thumbnail: createThumbnail; otherwise the image stretched to exactly
    // width × height. Nothing happens without an image.
    void setSize(int width, int height, bool thumbnail);

    PfColorRef PixelColor(int x, int y) const;
    void setPixelColor(int x, int y, PfColorRef colour);
    bool isPixelColor(int x, int y, PfColorRef colour, int tolerance) const;
    // Every pixel within 20 of from in red, green and blue becomes to.
    void swapColor(PfColorRef from, PfColorRef to);
    // Drawing maps from[i] to to[i]; either list null removes the table.
    // Lists of unequal length pair as many entries as both have.
    void swapRenderColors(const std::vector<PfColorRef>* from, const std::vector<PfColorRef>* to);

    void setOpacity(int percent);
    int Opacity() const { return m_opacity; }
    // Mirrors the drawings (both: turned by 180 degrees); the held image
    // stays as it is.
    void flip(bool horizontally, bool vertically);
    // Degrees for the next draw; a value that is not finite is 0.
    void setRotation(double degrees);
    double Rotation() const { return m_rotation; }
    // Dots per inch of the drawing units; 0 or less: none.
    void setDPI(int dpi);
    int DPI() const { return m_dpi; }
    void setTransparentColor(uint32_t colour) { m_transparent = colour; }
    uint32_t TransparentColor() const { return m_transparent; }

    const char* LoadedFilename() const { return m_loadedFilename.c_str(); }

    // Encodes into memory held here until the next encoding or the holder's
    // end (one 0 byte after it); the byte count, 0 for a format outside 0–4,
    // without an image or when encoding fails.
    size_t FileData(const uint8_t** bytes, int format);
    // Writes the encoding through the atomic save; a failure leaves the old file.
    bool save(const char* fileName, int format);

    // Writes source to target with every bit of its first 16 bytes inverted
    // (so twice gives the file back), through the atomic save; a source of 15
    // bytes or fewer writes nothing. size (when given) takes the file's length.
    static bool encodeDecodeFile(const char* source, const char* target, int* size);

private:
    static std::atomic<int> m_cRefCounter;

    PfImage m_image;
    uint32_t m_transparent = kNoTransparentColor;
    int m_opacity = 100;
    bool m_mirrorHorizontally = false;
    bool m_mirrorVertically = false;
    int m_dpi = 0;
    std::vector<std::pair<PfColorRef, PfColorRef>> m_remap;
    bool m_remapSet = false;
    std::string m_loadedFilename;
    std::vector<uint8_t> m_encoded;
    double m_rotation = 0;
};
