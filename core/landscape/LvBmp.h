#pragma once
// The landscape programs' reusable image object: loaded from files, memory
// or bitmaps, fitted into a canvas, drawn into a drawing target with an
// opacity, a transparent colour, a colour remap, flips, a one-draw rotation,
// a soft shadow and an output resolution, encoded into an LvFile as BMP,
// JPEG, GIF, TIFF or PNG, and described (formats, resolution and the
// camera's maker and date from a JPEG's EXIF block).
//
// Colours at this interface are colour references (red in the low byte).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/render/KtViewTypes.h"

class HvIntArray;
class LvFile;
class PfBitmap;
class PfDrawTarget;

class LvBmp {
public:
    // The encoding kinds, by their file-format codes.
    enum kFileFormat : int { kBmp = 0, kJpeg = 1, kGif = 2, kTiff = 3, kPng = 4, kExif = 5 };
    // Above 0xFFFFFF: no transparent colour.
    static constexpr unsigned long kNoTransparentColor = 0x1000000;

    // What a load found out about the picture.
    struct CImageInfo {
        int pixelFormat = 0;
        std::string pixelFormatName;
        std::string fileFormatName;
        int fileFormat = 9;
        std::string cameraMaker;
        // As the EXIF date-time says it; month, day and year 0 and hour 100
        // when the picture has none.
        int year = 0, month = 0, day = 0;
        int hour = 100, minute = 0, second = 0;
        int dpiX = 0, dpiY = 0;
    };

    LvBmp();
    // nameOnly: the name is remembered for loadFile; otherwise it is loaded.
    LvBmp(const char* name, bool nameOnly);
    ~LvBmp();
    LvBmp(const LvBmp&) = delete;
    LvBmp& operator=(const LvBmp&) = delete;

    // A regular file's picture replaces the image (none when it holds none);
    // false for an empty name and for no readable picture.
    bool load(const char* name);
    bool load(const std::string& name) { return load(name.c_str()); }
    bool load(const unsigned char* bytes, long length);
    bool loadFile();
    // The drawing core's own bitmap resource of id as a 24-bit bitmap; null
    // for an id it does not hold.
    static std::unique_ptr<PfBitmap> loadBitmap(int id);
    // A copy of the bitmap becomes the image; null changes nothing.
    void setBitmapHandle(const PfBitmap* bitmap);
    // A new 24-bit bitmap of the image, null without one (the caller's).
    std::unique_ptr<PfBitmap> BitmapHandle() const;
    // The held image, null without one.
    const PfBitmap* Bitmap() const { return m_image.get(); }

    bool isImage() const { return Width() > 0 && Height() > 0; }
    int Width() const;
    int Height() const;
    tagSIZE Size() const { return tagSIZE{Width(), Height()}; }
    // Replaces the image by a 24-bit copy of itself.
    void clone();
    // fit false: the image stretched to exactly size; true: fitted into a
    // canvas of size (smaller pictures not enlarged), centred across and
    // standing on its bottom edge. Answers the size of the placed picture.
    tagSIZE setSize(tagSIZE size, bool fit);

    // The whole image stretched over rect of target (in pixels of the
    // output resolution when one is set). A given bitmap first becomes the
    // image; it stays the caller's, whatever deleteBitmap says.
    void draw(PfDrawTarget* target, const CRect& rect, const PfBitmap* bitmap, bool deleteBitmap, bool shadow);

    // Flips the held image at the next draw (and at every draw after it).
    void flip(bool horizontally, bool vertically);
    void isFlipped(bool* horizontally, bool* vertically) const;
    void setOpacity(int percent);
    int Opacity() const { return m_opacity; }
    void setTransparentColor(unsigned long colour) { m_transparent = colour; }
    unsigned long TransparentColor() const { return m_transparent; }
    void setOutputDPI(int dpi) { m_outputDpi = dpi; }
    int OutputDPI() const { return m_outputDpi; }
    // Degrees, for the next draw only.
    void setRotation(double degrees);
    double Rotation() const { return m_rotation; }
    void swapRenderColor(unsigned long from, unsigned long to);
    // Entry i of from is drawn as entry i of to at the next draw; either
    // list null drops the table.
    void swapRenderColors(const HvIntArray* from, const HvIntArray* to);
    bool HasRemapTable() const { return !m_remap.empty(); }

    // The image encoded in the kind into the file's buffer; false without an
    // image and for a kind with no encoder (EXIF).
    bool FileData(LvFile* file, kFileFormat kind);
    void ImageInfo(CImageInfo& out) const { out = m_info; }
    const char* FileName() const { return m_fileName.c_str(); }

private:
    bool TakeDecoded(const unsigned char* bytes, size_t length);
    void ApplyFlips();
    // The image with the colour key and remap table applied, made again only
    // when they or the image change.
    const PfBitmap* Prepared();

    std::unique_ptr<PfBitmap> m_image;
    std::vector<std::pair<uint32_t, uint32_t>> m_remap;
    unsigned long m_transparent = kNoTransparentColor;
    int m_opacity = 100;
    int m_outputDpi = 0;
    bool m_flipH = false;
    bool m_flipV = false;
    std::string m_fileName;
    std::vector<uint8_t> m_encoded;
    double m_rotation = 0;
    CImageInfo m_info;
    std::unique_ptr<PfBitmap> m_prepared;
    uint64_t m_preparedSerial = 0;
    unsigned long m_preparedKey = kNoTransparentColor;
};
