/*
 * Decodes pictures, keeps one as a bitmap and paints it through cairo. Bytes from a file or from
 * memory go through TakeDecoded, which decodes them and then has DescribeFile read the raw headers
 * for format, resolution and EXIF data. The setters for flips, colours, opacity and rotation only
 * record values, and draw applies them: flips are written into the held image, Prepared derives a
 * keyed or remapped copy, and rotation and opacity go to cairo. Rotation and the remap table serve
 * one draw, while the other settings stay. FileData encodes the held image itself, so the colour
 * key, remap table and opacity do not reach the encoded bytes.
 */
#include "core/landscape/LvBmp.h"

#include <cairo.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "base/hv/HvArray.h"
#include "core/landscape/LvFile.h"
#include "core/render/KtBitmap.h"
#include "platform/PfBitmap.h"
#include "platform/PfDrawTarget.h"
#include "platform/PfGraphics.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "platform/PfImageEncoder.h"

namespace {

// A picture file larger than this is not read: no picture of the bound on
// pixels needs more, however it is encoded.
constexpr std::uintmax_t kMaxPictureFile = std::uintmax_t{1} << 30;

// Puts the value together byte by byte, so p needs no alignment and the machine's own byte order
// does not matter. The bytes 12 34 (hex) give 0x3412 when little and 0x1234 otherwise. The caller
// must have checked that two bytes are there.
uint16_t Get16(const unsigned char* p, bool little)
{
    return little ? uint16_t(p[0] | (p[1] << 8)) : uint16_t((p[0] << 8) | p[1]);
}

uint32_t Get32(const unsigned char* p, bool little)
{
    // Each byte is widened to uint32_t before its shift; as a plain int, a top byte of 0x80 or
    // more shifted by 24 would run into the sign bit.
    return little ? uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24)
                  : (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

struct FormatRow {
    int code;
    const char* name;
};
// The codes 0 to 4 equal the values of LvBmp::kFileFormat, and 9 equals the default of
// CImageInfo::fileFormat, so they must change together.
constexpr FormatRow kBmpFormat{0, "Windows Bitmap"};
constexpr FormatRow kJpegFormat{1, "Joint Photographic Exports Group"};
constexpr FormatRow kGifFormat{2, "Graphics Interchange Format"};
constexpr FormatRow kTiffFormat{3, "Tag Image File Format"};
constexpr FormatRow kPngFormat{4, "Portable Network Graphics"};
constexpr FormatRow kUndefinedFormat{9, "Undefined"};

// DescribeFile uses its pixel number as an index into this table, so a row's position must stay
// equal to its code.
constexpr FormatRow kPixelFormats[] = {
    {0, ""},
    {1, "1 Bit per Pixel"},
    {2, "4 Bits per Pixel"},
    {3, "8 Bits per Pixel"},
    {4, "16 Bits per Pixel (Alpha Channel)"},
    {5, "16 Bits per Pixel (Grayscale)"},
    {6, "16 Bits per Pixel"},
    {7, "24 Bits per Pixel"},
    {8, "32 Bits per Pixel (Alpha Channel)"},
    {9, "32 Bits per Pixel"},
    {10, "48 Bits per Pixel"},
    {11, "64 Bits per Pixel (Alpha Channel)"},
};

// The text of an ASCII tag of a TIFF directory, cut at its end, at its first
// NUL and at limit characters; empty when the entry lies outside the block.
std::string AsciiTag(const unsigned char* tiff, size_t size, const unsigned char* entry, bool little, size_t limit)
{
    // A directory entry is 12 bytes: the tag at 0, the type at 2, the count at 4 and the value at
    // 8. The caller guarantees that all 12 lie inside the block. Type 2 is ASCII text.
    const uint16_t type = Get16(entry + 2, little);
    const uint32_t count = Get32(entry + 4, little);
    if (type != 2 || count == 0)
        return {};
    // Text of up to four bytes is stored in the value field itself; longer text is stored
    // elsewhere, and the field then holds its offset from the start of the TIFF block.
    const unsigned char* text = entry + 8;
    if (count > 4) {
        const uint32_t offset = Get32(entry + 8, little);
        // The offset is tested first so that size - offset cannot wrap below zero. With size 100,
        // offset 90 and count 20, 20 > 10 rejects the entry.
        if (offset > size || count > size - offset)
            return {};
        text = tiff + offset;
    }
    std::string out;
    for (uint32_t i = 0; i < count && out.size() < limit && text[i] != 0; ++i)
        out.push_back(char(text[i]));
    return out;
}

// Splits "a:b:c" into up to three numbers; missing or bad parts are 0.
void SplitColon(const std::string& text, int out[3])
{
    out[0] = out[1] = out[2] = 0;
    int part = 0;
    for (char c : text) {
        if (c == ':') {
            if (++part == 3)
                break;
            continue;
        }
        // Characters that are neither digits nor colons are skipped, so "2021:05:14" gives 2021, 5
        // and 14. The bound stops the growth at six digits (99999 * 10 + 9 = 999999), so a long
        // run of digits cannot overflow the int.
        if (c >= '0' && c <= '9' && out[part] < 100000)
            out[part] = out[part] * 10 + (c - '0');
    }
}

// The maker (tag 271) and date-time (tag 306) of the first directory of a
// JPEG's EXIF block, and the JFIF density.
void ReadJpegInfo(const unsigned char* data, size_t size, LvBmp::CImageInfo& info)
{
    // Starts after the two-byte start-of-image marker and walks from segment to segment. The loop
    // condition keeps the marker and its length field readable, and it also keeps size - pos - 2
    // from wrapping.
    size_t pos = 2;
    while (pos + 4 <= size) {
        if (data[pos] != 0xFF)
            return;
        const unsigned char marker = data[pos + 1];
        // Start of scan or end of image: compressed data or nothing follows, so there are no more
        // header segments to walk.
        if (marker == 0xDA || marker == 0xD9)
            return;
        // The length counts its own two bytes but not the marker, so less than 2 is malformed and
        // the payload is length - 2 bytes.
        const size_t length = Get16(data + pos + 2, false);
        if (length < 2 || length > size - pos - 2)
            return;
        const unsigned char* segment = data + pos + 4;
        const size_t segmentSize = length - 2;
        if (marker == 0xE0 && segmentSize >= 12 && std::memcmp(segment, "JFIF\0", 5) == 0) {
            const int units = segment[7];
            const int x = Get16(segment + 8, false), y = Get16(segment + 10, false);
            // Unit 1 is dots per inch and unit 2 dots per centimetre: 118 per centimetre becomes
            // int(299.72) = 299. With other units the values only give an aspect ratio, so the
            // resolution set by DescribeFile stays.
            if (units == 1)
                info.dpiX = x, info.dpiY = y;
            else if (units == 2)
                info.dpiX = int(x * 2.54), info.dpiY = int(y * 2.54);
        } else if (marker == 0xE1 && segmentSize >= 14 && std::memcmp(segment, "Exif\0\0", 6) == 0) {
            // Offsets in the EXIF block count from here, after the six-byte "Exif" header. The
            // segment has at least 14 bytes, so the eight-byte TIFF header can be read without
            // another check.
            const unsigned char* tiff = segment + 6;
            const size_t tiffSize = segmentSize - 6;
            const bool little = tiff[0] == 'I' && tiff[1] == 'I';
            // "II" means little-endian and "MM" big-endian; without one of them no number in the
            // block can be read.
            if (!little && !(tiff[0] == 'M' && tiff[1] == 'M'))
                return;
            const uint32_t ifd = Get32(tiff + 4, little);
            if (ifd > tiffSize || tiffSize - ifd < 2)
                return;
            const uint16_t entries = Get16(tiff + ifd, little);
            for (uint32_t i = 0; i < entries; ++i) {
                // The entries follow the two-byte entry count, 12 bytes each. For a directory at 8
                // they start at 10, 22, 34 and so on. A count that promises more entries than the
                // block holds ends the loop at the first entry that does not fit.
                const size_t at = size_t(ifd) + 2 + size_t(i) * 12;
                if (at + 12 > tiffSize)
                    break;
                const unsigned char* entry = tiff + at;
                const uint16_t tag = Get16(entry, little);
                if (tag == 271) {
                    info.cameraMaker = AsciiTag(tiff, tiffSize, entry, little, 31);
                } else if (tag == 306) {
                    const std::string stamp = AsciiTag(tiff, tiffSize, entry, little, 64);
                    // A stamp too short for a full date is ignored, so the hour stays at 100, the
                    // sign that the picture has no date.
                    if (stamp.size() < 10)
                        continue;
                    int date[3], time[3];
                    SplitColon(stamp.substr(0, 10), date);
                    // In "2021:05:14 10:20:30" the time starts at character 11, after the
                    // separator. A stamp holding only the date gets the time 0:00:00.
                    SplitColon(stamp.size() > 11 ? stamp.substr(11) : std::string(), time);
                    info.year = date[0], info.month = date[1], info.day = date[2];
                    info.hour = time[0], info.minute = time[1], info.second = time[2];
                }
            }
        }
        // Steps over the two marker bytes and the length: a segment at 2 with length 16 is
        // followed by one at 20.
        pos += 2 + length;
    }
}

// The file format, the pixel format and the resolution as the file's
// headers give them.
void DescribeFile(const unsigned char* data, size_t size, const PfImage& image, LvBmp::CImageInfo& info)
{
    // Starts from the defaults, so nothing of an earlier picture remains, and takes 96 dpi until a
    // header gives another resolution.
    info = LvBmp::CImageInfo();
    info.dpiX = info.dpiY = 96;
    bool alpha = false;
    for (const PfRgba& p : image.Pixels())
        if (p.a != 255) {
            alpha = true;
            break;
        }
    // This is an index into kPixelFormats. The guess from the decoded pixels, with or without
    // alpha, stands for formats whose branch below sets nothing else, such as TIFF.
    int pixel = alpha ? 8 : 7;
    FormatRow file = kUndefinedFormat;
    if (size >= 8 && std::memcmp(data, "\x89PNG", 4) == 0) {
        file = kPngFormat;
        if (size >= 26) {
            // The PNG signature (8 bytes), the chunk length and type (8) and the width and height
            // (8) come first, which puts the bit depth at 24 and the colour type at 25.
            const int depth = data[24], colour = data[25];
            if (colour == 3)
                pixel = depth == 1 ? 1 : depth == 4 ? 2 : 3;
            else if (colour == 0)
                pixel = depth == 16 ? 5 : 3;
            else if (colour == 2)
                pixel = depth == 16 ? 10 : 7;
            else if (colour == 6 || colour == 4)
                pixel = depth == 16 ? 11 : 8;
        }
    } else if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8) {
        file = kJpegFormat;
        pixel = 7;
        ReadJpegInfo(data, size, info);
    } else if (size >= 6 && std::memcmp(data, "GIF8", 4) == 0) {
        file = kGifFormat;
        pixel = 3;
    } else if (size >= 4 && (std::memcmp(data, "II*\0", 4) == 0 || std::memcmp(data, "MM\0*", 4) == 0)) {
        file = kTiffFormat;
    } else if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        file = kBmpFormat;
        if (size >= 46) {
            // Offset 28 holds the bits per pixel, and 38 and 42 the pixels per metre, always
            // little-endian. 3780 per metre gives int(96.012) = 96 dpi. Zero or negative values
            // are common for "not given" and leave the default.
            const int bits = Get16(data + 28, true);
            pixel = bits == 1 ? 1 : bits == 4 ? 2 : bits == 8 ? 3 : bits == 16 ? 6 : bits == 32 ? 9 : 7;
            const int32_t ppmX = int32_t(Get32(data + 38, true)), ppmY = int32_t(Get32(data + 42, true));
            if (ppmX > 0 && ppmY > 0)
                info.dpiX = int(ppmX * 0.0254), info.dpiY = int(ppmY * 0.0254);
        }
    }
    info.fileFormat = file.code;
    info.fileFormatName = file.name;
    info.pixelFormat = kPixelFormats[pixel].code;
    info.pixelFormatName = kPixelFormats[pixel].name;
}

uint32_t OpaqueArgb(unsigned long colour)
{
    // Only the low 24 bits are the colour; anything above them is dropped before the conversion.
    return PfColor::FromRef(PfColorRef(colour & 0xFFFFFF)).argb;
}

// A bitmap of the picture stretched to width × height, smoothly.
std::unique_ptr<PfBitmap> Stretched(const PfBitmap& source, int width, int height, PfPixelFormat format)
{
    auto out = PfBitmap::Create(width, height, format);
    if (!out)
        return nullptr;
    PfGraphics g(*out);
    if (!g.IsOk())
        return nullptr;
    g.SetInterpolationMode(7); // high-quality bicubic
    g.SetSmoothingMode(4);     // anti-aliased
    g.DrawImage(source, PfRectF{0, 0, float(width), float(height)}, PfRect{0, 0, source.Width(), source.Height()});
    return out;
}

} // namespace

// Defined here and not in the header, as is the destructor, because the header only declares
// PfBitmap and unique_ptr needs the complete type to delete it.
LvBmp::LvBmp() = default;

// A failed load is not reported from here; callers find out with isImage(). With nameOnly nothing
// is read until loadFile, and a null name is stored as an empty one.
LvBmp::LvBmp(const char* name, bool nameOnly)
{
    if (nameOnly)
        m_fileName = name ? name : "";
    else
        load(name);
}

LvBmp::~LvBmp() = default;

int LvBmp::Width() const
{
    return m_image ? m_image->Width() : 0;
}

int LvBmp::Height() const
{
    return m_image ? m_image->Height() : 0;
}

bool LvBmp::TakeDecoded(const unsigned char* bytes, size_t length)
{
    // The old picture and its description go first, so after a failure the object holds no image
    // and no stale information.
    m_image.reset();
    m_info = CImageInfo();
    PfImage decoded;
    if (!bytes || length == 0 || PfDecodeImage(bytes, length, decoded) != PfCodecStatus::Ok || decoded.IsEmpty())
        return false;
    m_image = PfBitmap::FromImage(decoded, PfPixelFormat::Argb32);
    if (!m_image)
        return false;
    DescribeFile(bytes, length, decoded, m_info);
    return isImage();
}

bool LvBmp::load(const char* name)
{
    // An empty name changes nothing at all. Past this point the name is remembered and the old
    // image dropped, even if reading the file then fails.
    if (!name || !*name)
        return false;
    m_image.reset();
    m_info = CImageInfo();
    m_fileName = name;
    // Regular files only: a FIFO or a device would block or never end.
    struct stat st {};
    if (::stat(name, &st) != 0 || !S_ISREG(st.st_mode) || std::uintmax_t(st.st_size) > kMaxPictureFile)
        return false;
    std::ifstream in(name, std::ios::binary);
    if (!in)
        return false;
    std::vector<unsigned char> bytes(static_cast<size_t>(st.st_size));
    // A file that has become shorter since stat fails here. An empty file skips the read and fails
    // in TakeDecoded.
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        return false;
    return TakeDecoded(bytes.data(), bytes.size());
}

bool LvBmp::load(const unsigned char* bytes, long length)
{
    // A negative length must not reach the cast to size_t, where it would become a huge number.
    // The call still clears the held image, like any other failed decode.
    if (length <= 0)
        return TakeDecoded(nullptr, 0);
    return TakeDecoded(bytes, size_t(length));
}

bool LvBmp::loadFile()
{
    // load assigns its argument to m_fileName, so it is given a copy and not a pointer into that
    // same string.
    const std::string name = m_fileName;
    return load(name.c_str());
}

std::unique_ptr<PfBitmap> LvBmp::loadBitmap(int id)
{
    // Checked before the cast to uint16_t, which would turn 65537 into the valid id 1.
    if (id < 0 || id > 0xFFFF)
        return nullptr;
    KtBitmap resource;
    if (!resource.LoadBMP(uint16_t(id)))
        return nullptr;
    const KtDib dib = resource.GetDib();
    return KtBitmap::DibCvtDibToBitmap(dib.get(), nullptr, 0);
}

void LvBmp::setBitmapHandle(const PfBitmap* bitmap)
{
    if (!bitmap)
        return;
    // The copy is made before the old image is released, so passing the held image itself works.
    // The file name and the ImageInfo of the last load are left as they were.
    m_image = bitmap->Clone(PfRect{0, 0, bitmap->Width(), bitmap->Height()}, PfPixelFormat::Argb32);
}

std::unique_ptr<PfBitmap> LvBmp::BitmapHandle() const
{
    if (!m_image)
        return nullptr;
    return m_image->Clone(PfRect{0, 0, m_image->Width(), m_image->Height()}, PfPixelFormat::Rgb24);
}

void LvBmp::clone()
{
    if (m_image)
        m_image = m_image->Clone(PfRect{0, 0, m_image->Width(), m_image->Height()}, PfPixelFormat::Rgb24);
}

tagSIZE LvBmp::setSize(tagSIZE size, bool fit)
{
    if (!isImage() || size.cx <= 0 || size.cy <= 0 || !PfBitmap::SizeAllowed(size.cx, size.cy))
        return tagSIZE{0, 0};
    const int W = size.cx, H = size.cy;
    if (!fit) {
        if (auto thumb = Stretched(*m_image, W, H, PfPixelFormat::Argb32))
            m_image = std::move(thumb);
        return tagSIZE{W, H};
    }
    const int64_t w0 = Width(), h0 = Height();
    int64_t w = 0, h = 0;
    // A picture smaller than the canvas both ways keeps its size: 50 × 40 stays so in a 200 × 100
    // canvas. The sizes are int64_t so that the products below do not overflow.
    if (w0 < W && h0 < H) {
        w = w0, h = h0;
    } else if (W >= H) {
        h = H, w = h * w0 / h0;
    } else {
        w = W, h = w * h0 / w0;
    }
    if (w >= W || h >= H) {
        if (w >= h)
            w = W, h = int64_t(W) * h0 / w0;
        else
            h = H, w = int64_t(H) * w0 / h0;
    }
    if (w < 1)
        w = 20;
    // A very flat picture can round down to no height: 1000 × 2 in a 200 × 200 canvas gives 200 *
    // 2 / 1000 = 0. It then gets 20 rows, so there is something to see.
    if (h < 1)
        h = 20;
    // Centred across and standing on the bottom edge: 50 × 40 in 200 × 100 goes to left 75, top
    // 60.
    const int left = int((W - w) / 2);
    const int top = int(H - h);
    auto canvas = PfBitmap::Create(W, H, PfPixelFormat::Rgb24);
    if (!canvas)
        return tagSIZE{0, 0};
    PfGraphics g(*canvas);
    if (!g.IsOk())
        return tagSIZE{0, 0};
    // The empty part of the canvas takes the transparent colour, if one is set, so that the colour
    // key of a later draw removes it again.
    g.Clear(m_transparent <= 0xFFFFFF ? PfColor(OpaqueArgb(m_transparent)) : kPfWhite);
    g.SetInterpolationMode(7);
    g.SetSmoothingMode(4);
    g.DrawImage(*m_image, PfRectF{float(left), float(top), float(w), float(h)},
        PfRect{0, 0, m_image->Width(), m_image->Height()});
    // The canvas replaces the image only now, since the image was the source of the drawing above.
    m_image = std::move(canvas);
    return tagSIZE{int(w), int(h)};
}

void LvBmp::flip(bool horizontally, bool vertically)
{
    m_flipH = horizontally;
    m_flipV = vertically;
}

void LvBmp::isFlipped(bool* horizontally, bool* vertically) const
{
    if (horizontally)
        *horizontally = m_flipH;
    if (vertically)
        *vertically = m_flipV;
}

void LvBmp::setOpacity(int percent)
{
    m_opacity = std::clamp(percent, 0, 100);
}

void LvBmp::setRotation(double degrees)
{
    // An infinity or NaN would spoil the cairo matrix and counts as no rotation. The range of the
    // angle is tested in draw.
    m_rotation = std::isfinite(degrees) ? degrees : 0.0;
}

// Replaces the whole table with this one pair; two calls in a row do not add up.
void LvBmp::swapRenderColor(unsigned long from, unsigned long to)
{
    HvIntArray a, b;
    a.Add(int(from));
    b.Add(int(to));
    swapRenderColors(&a, &b);
}

void LvBmp::swapRenderColors(const HvIntArray* from, const HvIntArray* to)
{
    m_remap.clear();
    if (!from || !to)
        return;
    // Paired entry by entry; a shorter list of old colours pairs only as
    // many as it has.
    const int pairs = std::min(from->GetSize(), to->GetSize());
    for (int i = 0; i < pairs; ++i)
        m_remap.emplace_back(OpaqueArgb(unsigned(from->GetAt(i))), OpaqueArgb(unsigned(to->GetAt(i))));
}

// Changes m_image itself and leaves the flags set, so a further draw flips the already flipped
// picture once more. If no new bitmap can be made, the image stays as it is.
void LvBmp::ApplyFlips()
{
    if (!m_image || (!m_flipH && !m_flipV))
        return;
    // Both flips together are a half turn.
    const int w = m_image->Width(), h = m_image->Height();
    auto flipped = PfBitmap::Create(w, h, m_image->Format());
    if (!flipped)
        return;
    // The pixels are read directly, so pending drawing must reach them first; MarkDirty below
    // reports the rows written directly, as cairo expects.
    m_image->Flush();
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = m_image->Row(m_flipV ? h - 1 - y : y);
        uint32_t* dst = flipped->Row(y);
        if (m_flipH)
            std::reverse_copy(src, src + w, dst);
        else
            std::copy(src, src + w, dst);
    }
    flipped->MarkDirty();
    m_image = std::move(flipped);
}

// The result belongs to this object: it is either m_image or m_prepared, and it is valid only
// until one of them is replaced. It is null without an image or when the attributes could not be
// applied.
const PfBitmap* LvBmp::Prepared()
{
    if (!m_image)
        return nullptr;
    // With no colour key and no table there is nothing to apply, so the held image is used without
    // a copy.
    if (m_remap.empty() && m_transparent > 0xFFFFFF)
        return m_image.get();
    // A keyed copy is reused only for the same image state and the same key. A pending table
    // always forces a new one.
    if (m_remap.empty() && m_prepared && m_preparedSerial == m_image->Serial() && m_preparedKey == m_transparent)
        return m_prepared.get();
    PfImageAttributes attributes;
    if (m_transparent <= 0xFFFFFF) {
        const PfColor key(OpaqueArgb(m_transparent));
        attributes.SetColorKey(key, key);
    }
    std::vector<PfColorMap> map;
    for (const auto& [from, to] : m_remap)
        map.push_back(PfColorMap{PfColor(from), PfColor(to)});
    attributes.SetRemapTable(map);
    m_prepared = attributes.ApplyTo(*m_image, PfRect{0, 0, m_image->Width(), m_image->Height()});
    m_preparedSerial = m_image->Serial();
    m_preparedKey = m_transparent;
    // The table serves one draw; the next draw is keyed only.
    const bool remapped = !m_remap.empty();
    m_remap.clear();
    if (remapped) {
        const PfBitmap* once = m_prepared.get();
        // Keeps the remapped picture from being taken for the keyed one at the next draw, which
        // relies on no held image having the serial 0. The bitmap itself stays in m_prepared, so
        // the returned pointer remains valid for this draw.
        m_preparedSerial = 0;
        return once;
    }
    return m_prepared.get();
}

void LvBmp::draw(PfDrawTarget* target, const CRect& rect, const PfBitmap* bitmap, bool /*deleteBitmap*/, bool shadow)
{
    // Clears the rotation on every way out, the early returns included, so an angle never carries
    // over to a later draw.
    struct RotationReset {
        double& rotation;
        ~RotationReset() { rotation = 0; }
    } reset{m_rotation};
    if (!target || rect.IsRectEmpty())
        return;
    if (bitmap)
        setBitmapHandle(bitmap);
    if (!isImage())
        return;
    cairo_t* cr = target->Cairo();
    if (!cr || cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        return;
    // Flips come before Prepared, which has to build its copy from the flipped pixels.
    ApplyFlips();
    const PfBitmap* source = Prepared();
    if (!source || !source->Surface())
        return;
    source->Flush();
    const double alpha = m_opacity / 100.0;
    cairo_save(cr);
    // An output resolution counts the rectangle in its pixels.
    if (m_outputDpi > 0) {
        // On a 96 dpi target with an output resolution of 300 the factor is 0.32, so a rectangle
        // 300 wide covers 96 target pixels.
        const double scale = double(target->LogPixelsX()) / m_outputDpi;
        cairo_scale(cr, scale, scale);
    }
    // Angles outside 0 to 360, both ends excluded, draw the picture unrotated.
    if (m_rotation > 0 && m_rotation < 360 && rect.Width() >= 1 && rect.Height() >= 1) {
        const double cx = rect.left + rect.Width() / 2, cy = rect.top + rect.Height() / 2;
        cairo_translate(cr, cx, cy);
        // cairo turns clockwise for positive angles where y runs down, so the minus sign makes
        // positive degrees turn counter-clockwise. The translations around it put the pivot at the
        // middle of the rectangle.
        cairo_rotate(cr, -m_rotation * M_PI / 180.0);
        cairo_translate(cr, -cx, -cy);
    }
    // The clip is set after the rotation and turns with the picture. It is needed because the
    // paint below has no bounds of its own.
    cairo_rectangle(cr, rect.left, rect.top, rect.Width(), rect.Height());
    cairo_clip(cr);
    const cairo_filter_t filter = m_outputDpi > 0 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST;
    // Scales the axes so that the surface exactly fills the rectangle: a source 100 wide in a
    // rectangle 50 wide gets the factor 0.5. The source is set after the transform because cairo
    // fixes its position by the matrix in force at that moment.
    const auto paint = [&](cairo_surface_t* surface, int sw, int sh, double opacity) {
        cairo_save(cr);
        cairo_translate(cr, rect.left, rect.top);
        cairo_scale(cr, double(rect.Width()) / sw, double(rect.Height()) / sh);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), filter);
        // Repeats the border pixels beyond the surface, so that filtering at the edges does not
        // mix in transparency.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint_with_alpha(cr, opacity);
        cairo_restore(cr);
    };
    // Painted before the picture so that it lies beneath. At opacity 100 the shadow gets 0.6; at
    // 40 or less it is left out.
    if (shadow) {
        // Half-size, black, fainter than the picture by 0.4, stretched over
        // the whole rectangle under it.
        const double shadowAlpha = std::max(0.0, alpha - 0.4);
        // At least one pixel each way, so a picture one pixel wide still has a valid half-size
        // bitmap.
        const int hw = std::max(1, source->Width() / 2), hh = std::max(1, source->Height() / 2);
        if (auto half = Stretched(*source, hw, hh, PfPixelFormat::Argb32); half && shadowAlpha > 0) {
            half->Flush();
            for (int y = 0; y < hh; ++y) {
                uint32_t* row = half->Row(y);
                for (int x = 0; x < hw; ++x)
                    row[x] &= 0xFF000000u; // premultiplied black keeps its alpha
            }
            half->MarkDirty();
            cairo_save(cr);
            cairo_translate(cr, rect.left, rect.top);
            cairo_scale(cr, double(rect.Width()) / hw, double(rect.Height()) / hh);
            cairo_set_source_surface(cr, half->Surface(), 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_paint_with_alpha(cr, shadowAlpha);
            cairo_restore(cr);
        }
    }
    if (alpha > 0)
        paint(source->Surface(), source->Width(), source->Height(), alpha);
    // Pairs with the save made before the scaling, so the caller gets its own transform and clip
    // back.
    cairo_restore(cr);
    target->Touched();
}

bool LvBmp::FileData(LvFile* file, kFileFormat kind)
{
    // On each failure the file's buffer is left untouched, as setFileData is called only with a
    // complete encoding.
    if (!file || !isImage())
        return false;
    PfImageFormat format;
    switch (kind) {
    case kBmp: format = PfImageFormat::Bmp; break;
    case kJpeg: format = PfImageFormat::Jpeg; break;
    case kGif: format = PfImageFormat::Gif; break;
    case kTiff: format = PfImageFormat::Tiff; break;
    case kPng: format = PfImageFormat::Png; break;
    default: return false; // no EXIF encoder
    }
    std::vector<uint8_t> bytes;
    if (!PfEncodeBitmap(*m_image, format, bytes) || bytes.empty())
        return false;
    m_encoded = bytes;
    m_encoded.push_back(0);
    file->setFileData(bytes.data(), unsigned(bytes.size()));
    return true;
}
