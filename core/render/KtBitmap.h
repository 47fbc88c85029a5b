#pragma once
// The drawing core's device-independent bitmap: a header block (the 40-byte
// information header and room for 256 colours), a pixel block of rows
// bottom-up, each padded to 4 bytes, and a copy of the header. Pictures,
// hatch pictures, textures and button images hold their pixels in it.
//
// A DIB handed between code is one owned byte block (KtDib): the 40-byte
// header (or the 12-byte old header), the colour table and the pixel rows,
// back to back -- the form platform/PfDib.h describes and the button images
// use. A null KtDib is "no DIB".
//
// Colours passed as single words are PfColorRef (red in the low byte);
// colour-table entries are blue, green, red, reserved.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/PfDib.h"
#include "platform/PfGdiTypes.h"

class PfBitmap;
class PfDrawTarget;

// The one form of a DIB block between callers; null for none.
using KtDib = std::unique_ptr<std::vector<uint8_t>>;

// A colour of a logical palette.
struct KtPaletteEntry {
    uint8_t red = 0, green = 0, blue = 0, flags = 0;
    bool operator==(const KtPaletteEntry&) const = default;
};
// A logical palette: its entries in order (at most 256 are used).
using KtPalette = std::vector<KtPaletteEntry>;

// A width and a height in pixels.
struct KtDibSize {
    int cx = 0, cy = 0;
    bool operator==(const KtDibSize&) const = default;
};

// A file image read at a position, as a bitmap file is read.
class KtBmpIn {
public:
    virtual ~KtBmpIn() = default;
    // Bytes read into out, fewer at the end.
    virtual size_t Read(void* out, size_t size) = 0;
    // False when the position cannot be reached (past the end).
    virtual bool Seek(uint64_t position) = 0;
    virtual uint64_t Position() const = 0;
    // The file's length, so that a reader refuses what cannot be there
    // before it allocates for it.
    virtual uint64_t Size() const = 0;
};

// Bytes in memory read as a file.
class KtBmpMemoryIn : public KtBmpIn {
public:
    explicit KtBmpMemoryIn(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    size_t Read(void* out, size_t size) override;
    bool Seek(uint64_t position) override;
    uint64_t Position() const override { return m_pos; }
    uint64_t Size() const override { return m_bytes.size(); }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_pos = 0;
};

// Where a bitmap file image is written, at its end.
class KtBmpOut {
public:
    virtual ~KtBmpOut() = default;
    // False when the bytes could not all be written.
    virtual bool Write(const void* data, size_t size) = 0;
};

// Bytes appended to a vector.
class KtBmpMemoryOut : public KtBmpOut {
public:
    explicit KtBmpMemoryOut(std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    bool Write(const void* data, size_t size) override;

private:
    std::vector<uint8_t>& m_bytes;
};

// A "DIB" resource: a bitmap file image known by its numeric id.
struct KtDibResource {
    uint16_t id = 0;
    std::span<const uint8_t> bytes;
};

// The DIB resources of a module (what a module handle gives bitmaps from).
struct KtDibModule {
    const char* name = "";
    std::span<const KtDibResource> resources;
    // The resource of id; null when the module has none.
    const KtDibResource* Find(uint16_t id) const;
};

struct GLRGBABITMAP;

class KtBitmap {
public:
    // Room of a header block the bitmap makes: the header and 256 colours.
    static constexpr size_t kHeaderBlockSize = kPfDibInfoHeaderSize + 256 * 4;
    // The offset to the bits of a file SaveBMP writes.
    static constexpr uint32_t kSavedBitsOffset = 14 + kHeaderBlockSize;
    // The "no colour" value of DibPaint's colour argument.
    static constexpr uint32_t kNoColour = 0x1000000;

    KtBitmap() = default;
    KtBitmap(const KtBitmap& other);
    KtBitmap& operator=(const KtBitmap& other);
    ~KtBitmap() { FreeAll(); }

    // ---- Storage -----------------------------------------------------------
    // Replace the block by a zeroed one of size bytes; false (the block left
    // empty, the out-of-memory message shown) when it cannot be had.
    bool AllocHeader(int size);
    bool AllocBits(int size);
    void FreeAll();

    // A new 8-bit bitmap of all pixels 0 with a grey-ramp colour table whose
    // first entries the palette (when given) overwrites; false for a size
    // that is not positive or beyond PfImage::kMaxPixels.
    bool Create(int width, int height, const KtPalette* palette = nullptr);
    // Copies a header with its colour table and the rows at bits (info holds
    // the header and colours; bits storage width × height bytes). False for
    // a missing argument, a header that does not describe a bitmap here, or
    // blocks too short for what the header says.
    bool Create(std::span<const uint8_t> info, std::span<const uint8_t> bits);
    // The same with the rows just behind the colour table.
    bool Create(std::span<const uint8_t> dib);
    // Copies a DIB block; the block stays the caller's. False for null or a
    // block that does not hold what its header says.
    bool PutDib(const std::vector<uint8_t>* dib);
    bool PutDib(const KtDib& dib) { return PutDib(dib.get()); }
    // A new block of header, colours and rows; null when empty.
    KtDib GetDib() const;

    // ---- Queries -----------------------------------------------------------
    int Width() const { return m_header.biWidth; }
    int Height() const { return m_header.biHeight; }
    // Bytes of a pixel row, -1 when empty.
    int StorageWidth() const;
    // Colour-table entries as DibNumColors counts them; -1 when empty.
    int NumColors() const;
    static int NumColors(std::span<const uint8_t> info);
    int GetBitsPerPixel() const;
    const PfDibInfoHeader& Header() const { return m_header; }
    const uint8_t* GetBitmapInfoAddress() const { return m_info.empty() ? nullptr : m_info.data(); }
    uint8_t* GetBitmapInfoAddress() { return m_info.empty() ? nullptr : m_info.data(); }
    const uint8_t* GetClrTabAddress() const;
    uint8_t* GetClrTabAddress();
    const uint8_t* GetBitsAddress() const { return m_bits.empty() ? nullptr : m_bits.data(); }
    uint8_t* GetBitsAddress() { return m_bits.empty() ? nullptr : m_bits.data(); }
    size_t HeaderBlockSize() const { return m_info.size(); }
    size_t BitsSize() const { return m_bits.size(); }

    // ---- Pixels --------------------------------------------------------------
    // (0, 0) is the top-left pixel. The byte holding pixel (x, y); null
    // outside the image, when empty, or for a bit count other than 1, 4, 8,
    // 16 and 24.
    uint8_t* GetPixelAddress(int x, int y);
    const uint8_t* GetPixelAddress(int x, int y) const;
    // The pixel's colour; 0 for a missing pixel and other bit counts.
    PfColorRef ColorAtPosition(int x, int y) const;
    PfColorRef TopLeftColor() const;
    PfColorRef TopRightColor() const;
    PfColorRef BottomLeftColor() const;
    PfColorRef BottomRightColor() const;

    // ---- Block copies between 8-bit bitmaps ----------------------------------
    // This bitmap is the source. transparent -1: none; otherwise source bytes
    // equal to its low byte are not copied. The block is cut to both bitmaps;
    // nothing happens when either is not 8-bit.
    static constexpr uint32_t kNoTransparent = 0xFFFFFFFFu;
    void CopyBits(KtBitmap* dest, int destX, int destY, int width, int height, int srcX, int srcY,
                  uint32_t transparent = kNoTransparent) const;
    void StretchBits(KtBitmap* dest, int destX, int destY, int destWidth, int destHeight, int srcX, int srcY,
                     int srcWidth, int srcHeight, uint32_t transparent = kNoTransparent) const;
    void DoubleBits(KtBitmap* dest, int destX, int destY, int srcX, int srcY, int srcWidth, int srcHeight,
                    uint32_t transparent = kNoTransparent) const;

    // ---- Colour table --------------------------------------------------------
    bool MapColorsToPalette(const KtPalette* palette);
    bool SetColorTable(const KtPalette* palette);

    // ---- BMP files -------------------------------------------------------------
    // Reads a BMP file image at the file's position; false (this bitmap as it
    // was) for anything that is not an uncompressed bottom-up BMP of 1, 4, 8,
    // 16 or 24 bits with at most 256 colours and at most PfImage::kMaxPixels.
    bool LoadBMP(KtBmpIn& file);
    bool LoadBMP(const std::string& path);
    // Reads the "DIB" resource id of the module (null: the drawing core's
    // own) as LoadBMP(file) reads a file; false, the bitmap as it was, when
    // the module has no resource of that id or it holds no bitmap read here.
    bool LoadBMP(uint16_t id, const KtDibModule* module = nullptr);
    // The drawing core's DIB resources: the bitmap files of resources/kt2
    // that the library embeds.
    static const KtDibModule& CoreDibModule();
    // ---- Texture pictures (core/render/KtGLImage.h) -------------------------------
    // The pixels as red, green, blue and alpha (0 where useKey is set and the
    // colour is the COLORREF key), from 4-, 8- and 24-bit bitmaps. Into the
    // caller's buffer when image has one (true); else into a new one, with
    // the size stored and checked: false when the check dropped it. False
    // for an empty bitmap and a failed allocation.
    bool ConvertToGLImage(GLRGBABITMAP& image, int useKey, uint32_t key) const;
    // The DIB copied into this bitmap first.
    bool ConvertDibToGLImage(const KtDib& dib, GLRGBABITMAP& image, int useKey, uint32_t key);

    // ---- Picture files by type ---------------------------------------------------
    enum SaveAsType : int { kSaveAsBmp = 0, kSaveAsJpeg = 1, kSaveAsGif = 2, kSaveAsTiff = 3, kSaveAsPng = 4 };
    // The MIME type of each SaveAsType.
    static const char* const awzSaveAsTypes[5];
    // The position of the imaging layer's encoder whose MIME type equals
    // mimeType exactly, its class id copied out; -1 when none has it.
    static int GetEncoderClsid(const char* mimeType, PfClsid* clsid);
    // Writes the DIB as a picture file of the type (one outside 0 to 4 is
    // BMP) through the atomic file; false after message 8695 when no encoder
    // has the type or the file cannot be written, and for an empty path or
    // a DIB without pixels.
    static bool SaveAs(const char* path, int type, const KtDib& dib, uint32_t flags);
    // The same without a message: false with the reason in errorText.
    static bool SaveAs(const char* path, int type, const KtDib& dib, uint32_t flags, std::string* errorText);
    // The same with this bitmap's pixels.
    bool SaveAs(const char* path, int type) const;
    // Saves by the path's type: BMP by the bitmap's own writer, JPEG, GIF,
    // TIFF and PNG through SaveAs, object images (".vdi") as PNG. False for
    // an empty bitmap or DIB, an empty path or an extension of no picture
    // type that can be written.
    bool Save(const char* path) const;
    static bool Save(const char* path, const KtDib& dib, uint32_t flags);
    // The header of a picture file of any kind Load reads, the picture not
    // kept; false when nothing could be read.
    static bool DibFileInfo(const char* path, PfDibInfoHeader* out);

    // A picture file of any kind the platform reads (BMP, PNG, JPEG, TIFF,
    // GIF), or page 1 of a PDF file; false, the bitmap as it was, when none
    // can be read. Transparent pixels are shown over white.
    bool Load(const std::string& path);
    // The same into a new DIB block (null when none was read), its header
    // taken into the header copy; true when a DIB was made.
    bool Load(const std::string& path, KtDib& dib);
    // Reads the file into a new DIB block with DibOpen (dib null when it
    // holds none) and takes its header into the header copy only; true once
    // the file was open.
    bool LoadBMP(KtBmpIn& file, KtDib& dib);
    bool LoadBMP(const std::string& path, KtDib& dib);
    // Writes this bitmap as a BMP file image: bits at offset 1078 behind 256
    // colour entries. False when empty or a write failed.
    bool SaveBMP(KtBmpOut& file) const;
    // Writes a named file through the atomic file (the old file stays whole
    // when anything fails), showing "Can't open file!" or "Unable to write to
    // file." on failure. An empty path asks for a name.
    bool SaveBMP(const std::string& path) const;
    // Asks the user for the name of a picture file to save (the path is
    // filled in); false when cancelled. The dialog layer installs it; until
    // then an empty path saves nothing.
    using SaveNameAsker = bool (*)(std::string* path);
    static SaveNameAsker SetSaveNameAsker(SaveNameAsker asker);
    static bool SaveBMP(KtBmpOut& file, const std::vector<uint8_t>* dib);
    static bool SaveBMP(const std::string& path, const std::vector<uint8_t>* dib);

    // ---- DIB blocks --------------------------------------------------------------
    static constexpr size_t SizeofFileHeaderPacked() { return 14; }
    // Old 12-byte header or the Windows one.
    static bool IsWinDIB(std::span<const uint8_t> header);
    static int DibNumColors(std::span<const uint8_t> header);
    static int DibPaletteSize(std::span<const uint8_t> header);
    static int DibStorageWidth(const PfDibInfoHeader* header);
    static uint32_t RoundOffWidthBytes(uint32_t bits) { return (bits + 31) / 32 * 4; }
    // The header part of a BMP image (Windows form, colours, no pixels),
    // leaving the file at the bits; null on failure.
    static KtDib DibReadBitmapInfo(KtBmpIn& file);
    // A whole DIB from a BMP image; null on failure, a short file too.
    static KtDib DibOpen(KtBmpIn& file);
    // The block's header in Windows form with biSizeImage and biClrUsed
    // filled in; false for null or a block shorter than its header.
    static bool DibInfo(const std::vector<uint8_t>* dib, PfDibInfoHeader* out);
    // Writes the block as a BMP file image; false for null or a failed write.
    static bool DibWrite(KtBmpOut& file, const std::vector<uint8_t>* dib);
    // A palette of the header's colours, or the 3-3-2 colour cube for 24
    // bits without colours; empty otherwise.
    static KtPalette DibCreateBIPalette(std::span<const uint8_t> header);
    static KtPalette DibCreateDibPalette(const std::vector<uint8_t>* dib);
    static KtPalette CreateFourBitSystemPal();

    // The block's bytes (nothing is locked here) and the end of that; and
    // freeing a block.
    static uint8_t* LockDib(KtDib& dib) { return dib ? dib->data() : nullptr; }
    static void UnlockDib(KtDib&) {}
    static void DibFree(KtDib& dib) { dib.reset(); }
    // The 14-byte file header at the file's position (start: that position);
    // false for a short read. Written back the same way.
    static bool ReadBitMapFileHeaderandConvertToDwordAlign(KtBmpIn& file, PfBmpFileHeader* header, uint64_t* start);
    static bool WriteMapFileHeaderandConvertFromDwordAlignToPacked(KtBmpOut& file, const PfBmpFileHeader* header);

    // ---- Conversions with platform bitmaps ----------------------------------------
    // Every DIB returned belongs to the caller. Only uncompressed DIBs are
    // made: a compression other than 0 gives none.
    // A DIB of 1, 4, 8 or 24 bits (bits 0: the bitmap's own, rounded up) of
    // the bitmap; up to 8 bits in the palette's colours (none: the 16-colour
    // system palette).
    static KtDib DibCvtBitmapToDibEx(const PfBitmap* bitmap, uint32_t compression, unsigned bits,
                                     const KtPalette* palette);
    // The same with the bit count as given (1, 4, 8, 16, 24 or 32); with
    // compression 0 and usage 0 a DibCreateLogicalDib.
    static KtDib DibCvtBitmapToDib(const PfBitmap* bitmap, uint32_t compression, unsigned bits,
                                   const KtPalette* palette, unsigned usage);
    // A 4- or 8-bit DIB (bits 0: 4 for at most 16 colours, else 8) whose
    // pixels index the palette's colours.
    static KtDib DibCreateLogicalDib(const PfBitmap* bitmap, unsigned bits, const KtPalette* palette);
    // A 24-bit platform bitmap of the DIB; null when it holds none.
    static std::unique_ptr<PfBitmap> DibCvtDibToBitmap(const std::vector<uint8_t>* dib, const KtPalette* palette,
                                                       unsigned usage);
    // The same with colour from (a COLORREF; -1: the colour of the first
    // pixel byte's index) shown as to.
    static std::unique_ptr<PfBitmap> DibCvtDibToTransparentBitmap(const std::vector<uint8_t>* dib,
                                                                  const KtPalette* palette, unsigned usage,
                                                                  uint32_t from, uint32_t to);
    // The DIB in another bit count; a copy when it has that one already.
    static KtDib DibCvt(const std::vector<uint8_t>* dib, uint32_t compression, unsigned bits,
                        const KtPalette* palette, unsigned usage);
    // Writes the bitmap as a BMP file image; false when it cannot be converted.
    static bool DibSaveBitmap(KtBmpOut& file, const PfBitmap* bitmap, uint32_t compression, unsigned bits,
                              const KtPalette* palette, unsigned usage);
    // The 8 × 8 checkerboard of the checked look: 1 bit, colour 0 the button
    // face, 1 the button highlight, rows 0xAA and 0x55.
    static KtDib CreateDitherBitmap(int unused = 0);
    // Replaces *brush by a new dither pattern; false when none can be made.
    static bool CreateDitherBrush(KtDib* brush);

    // ---- Painting ------------------------------------------------------------------
    // DibPaint's flag word.
    static constexpr uint32_t kPaintModeMask = 0xF0;
    static constexpr uint32_t kPaintPlaceMask = 0xFF00;
    static constexpr uint32_t kPaintCentred = 0x100, kPaintStretched = 0x200, kPaintTiled = 0x300,
                              kPaintFitted = 0x400, kPaintFittedCentred = 0x500;
    static constexpr uint32_t kPaintChecked = 0x20000, kPaintPushed = 0x40000, kPaintDisabled = 0x80000;
    static constexpr uint32_t kPaintMagentaKey = 0x20000000;
    // Paints the DIB block into dest on the target: placed, recoloured and
    // drawn in the look the flags give (see the flag constants). source null:
    // the whole DIB; colours: a header with colour table used instead of the
    // DIB's own. False when there is no DIB, it is not one this code paints,
    // no palette can be made of it (unless noPalette), or the target holds
    // no pixels to paint into (a print, a recording); so too for the blits.
    static bool DibPaint(PfDrawTarget& target, const std::vector<uint8_t>* dib, const PfRect* source,
                         const PfRect& dest, uint32_t flags, const std::vector<uint8_t>* colours = nullptr,
                         bool noPalette = false, uint32_t colour = kNoColour);
    // Without a DIB, the rectangle by the raster operation (PfRop: 0 black,
    // 0xFF0062 white, 0x550009 inverted); otherwise height rows of the DIB
    // from its row srcY (rows counted from the bottom) copied to (x, y).
    static bool DibBlt(PfDrawTarget& target, int x, int y, int width, int height, const std::vector<uint8_t>* dib,
                       int srcX, int srcY, uint32_t rop = kSrcCopy);
    // The DIB's source rectangle (-1 sizes: the whole DIB) stretched to the
    // destination (-1 sizes: the source size); with grey, in grey, leaving
    // the caller's DIB as it is. Without a DIB the rectangle by rop.
    static bool DibStretchBlt(PfDrawTarget& target, int x, int y, int width, int height,
                              const std::vector<uint8_t>* dib, int srcX, int srcY, int srcWidth, int srcHeight,
                              uint32_t rop = kSrcCopy, bool grey = false);
    static constexpr uint32_t kSrcCopy = 0xCC0020;
    // The size of image fitted into box by whole multiples or divisors
    // (square pixels) or by the target's pixel aspect.
    static KtDibSize AutoSize(const PfDrawTarget* target, KtDibSize image, KtDibSize box);
    // The painter's mask of the source stretched to width × height: 1 where a
    // pixel has the bar face colour (or, with highlight, the button-highlight
    // colour); with shrink ANDed with itself moved one pixel right and down.
    static std::vector<uint8_t> CreateMask(const std::vector<uint8_t>& dib, const std::vector<uint8_t>* colours,
                                           int srcX, int srcY, int srcWidth, int srcHeight, int width, int height,
                                           bool highlight, bool shrink);
    // The painter keeps nothing between calls but its colours; these set
    // them up and release them.
    static bool InitDibGlobals();
    static void DibFreeGlobals();

    // The colours the painter recolours to. The program installs those of
    // its bars and system at start-up; until then the classic ones.
    struct PaintColours {
        PfColorRef barFace = 0xC0C0C0, accent1 = 0x800000, accent2 = 0x008000;
        bool flatBars = false;
        PfColorRef tooltip = 0xE1FFFF, window = 0xFFFFFF, highlight = 0x6A240A, menu = 0xC0C0C0;
        PfColorRef buttonShadow = 0x808080, buttonHighlight = 0xFFFFFF, buttonText = 0x000000;
        PfColorRef buttonFace = 0xC0C0C0;
        PfColorRef sheet = 0xFFFFFF;
    };
    static void SetPaintColours(const PaintColours& colours);
    static PaintColours GetPaintColours();

    // The whole bitmap stretched into rect; an unscaled rect-sized part from
    // its corner; the whole bitmap at (x, y).
    bool StretchDraw(PfDrawTarget* target, const PfRect& rect) const;
    bool Draw(PfDrawTarget* target, const PfRect& rect) const;
    bool Draw(PfDrawTarget* target, int x, int y) const;
    // With flag 0x80 the key colour becomes the window colour in the bitmap
    // itself; with 0x100 or 0x400 the bitmap is fitted and centred in rect
    // over the window colour. False without a bitmap or a target.
    bool DrawBitmap(PfDrawTarget* target, const PfRect& rect, PfColorRef key, long flags);

private:
    bool Take(std::vector<uint8_t> info, std::vector<uint8_t> bits);
    void RefreshHeader();

    PfDibInfoHeader m_header;
    std::vector<uint8_t> m_info;
    std::vector<uint8_t> m_bits;
};
