/*
 * Turns PNG and JPEG bytes into PfImage pixels and back, and picks a decoder from a file's first
 * bytes. The PNG and JPEG decoders compare the announced size with PfImage::kMaxPixels before they
 * allocate pixels, fill a local image and move it into out last, so a failure leaves out alone.
 * The encoders clear out first and fill it only with a finished file, or clear it again. libjpeg
 * and the row-wise PNG writer report errors by a longjmp into the calling function, while the
 * png_image calls simply return zero.
 */
#include "platform/PfImageCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace {

// What libjpeg may hold for one image: the whole-image coefficient buffers
// of a progressive JPEG of PfImage::kMaxPixels pixels (three components, two
// bytes per coefficient) and room to spare. Beyond it libjpeg fails, having
// no backing store, instead of reserving what a damaged header announces.
constexpr long kMaxJpegMemory = 512l << 20;
// Compared with libpng's worst-case file size: 2048 by 2048 RGBA pixels are already 16777216
// bytes, so with the filter bytes such an image is measured first.
constexpr png_alloc_size_t kMaxOnePassPng = 16u << 20;

// mgr must stay the first member: libjpeg hands back only a pointer to it, and jpegFail casts that
// pointer to the whole struct to reach jump.
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

void jpegFail(j_common_ptr info)
{
    // libjpeg requires that error_exit does not return, so control goes back to the setjmp of the
    // function that owns the struct.
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Replaces the default handler, which prints to stderr.
void jpegQuiet(j_common_ptr) {}

} // namespace

PfCodecStatus PfDecodePng(const uint8_t* data, size_t size, PfImage& out)
{
    png_image img;
    // libpng needs the opaque pointer null and the unused fields zero before the first call.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, size))
        return PfCodecStatus::Unreadable;
    if (img.width == 0 || img.height == 0) {
        // A successful begin holds libpng's read state, so an exit before png_image_finish_read
        // has to free it.
        png_image_free(&img);
        return PfCodecStatus::Unreadable;
    }
    if (static_cast<uint64_t>(img.width) * img.height > PfImage::kMaxPixels) {
        png_image_free(&img);
        return PfCodecStatus::TooLarge;
    }
    img.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE depends on img.format, so the format is set first. RGBA makes libpng expand
    // grey, palette and 16-bit files to four bytes a pixel.
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&img);
        return PfCodecStatus::Unreadable;
    }
    PfImage image(static_cast<int>(img.width), static_cast<int>(img.height));
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            // Rows are packed (row stride 0 above): with width 10, pixel (3, 2) starts at byte (2
            // * 10 + 3) * 4 = 92.
            const uint8_t* p = &pixels[(static_cast<size_t>(y) * img.width + static_cast<size_t>(x)) * 4];
            image.SetPixel(x, y, PfRgba{p[0], p[1], p[2], p[3]});
        }
    out = std::move(image);
    return PfCodecStatus::Ok;
}

PfCodecStatus PfDecodeJpeg(const uint8_t* data, size_t size, PfImage& out)
{
    return PfDecodeJpegAtLeast(data, size, 0, 0, out);
}

PfCodecStatus PfDecodeJpegAtLeast(const uint8_t* data, size_t size, int minWidth, int minHeight, PfImage& out)
{
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.output_message = jpegQuiet;
    // row and image are declared before setjmp, because a longjmp past their construction would
    // skip their destructors.
    std::vector<uint8_t> row;
    PfImage image;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return PfCodecStatus::Unreadable;
    }
    jpeg_create_decompress(&info);
    // Set after jpeg_create_decompress, which creates info.mem, and before the header is read.
    info.mem->max_memory_to_use = kMaxJpegMemory;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // The header's size decides before jpeg_start_decompress reserves the
    // buffers for it.
    if (static_cast<uint64_t>(info.image_width) * info.image_height > PfImage::kMaxPixels) {
        jpeg_destroy_decompress(&info);
        return PfCodecStatus::TooLarge;
    }
    info.out_color_space = JCS_RGB;
    // libjpeg scales by eighths while it decodes: the smallest of 1/8, 1/4
    // and 1/2 that keeps both sides at least as asked.
    for (unsigned denom : {8u, 4u, 2u}) {
        if (minWidth <= 0 && minHeight <= 0)
            break;
        // Rounds up as libjpeg does for its output size. For a 1000 by 750 file and 200 by 150
        // asked, 1/8 gives 125 by 94, too small; 1/4 gives 250 by 188 and is taken. A side asked
        // as 0 counts as 1, which any size meets. If no step fits, the picture is decoded at full
        // size.
        if ((info.image_width + denom - 1) / denom >= static_cast<unsigned>(std::max(minWidth, 1))
            && (info.image_height + denom - 1) / denom >= static_cast<unsigned>(std::max(minHeight, 1))) {
            info.scale_num = 1;
            info.scale_denom = denom;
            break;
        }
    }
    jpeg_start_decompress(&info);
    // row holds exactly three bytes a pixel, so any other component count would overrun it.
    if (static_cast<uint64_t>(info.output_width) * info.output_height > PfImage::kMaxPixels ||
        info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return PfCodecStatus::Unreadable;
    }
    image = PfImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    row.resize(static_cast<size_t>(info.output_width) * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        // Taken before the read, which advances output_scanline.
        const int y = static_cast<int>(info.output_scanline);
        jpeg_read_scanlines(&info, rows, 1);
        for (int x = 0; x < image.Width(); ++x)
            image.SetPixel(x, y, PfRgba::Opaque(row[x * 3], row[x * 3 + 1], row[x * 3 + 2]));
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    out = std::move(image);
    return PfCodecStatus::Ok;
}

// The length tests come before each comparison so that no signature is read past the end. A bitmap
// goes through a local image, which keeps out untouched when LoadBmp fails.
PfCodecStatus PfDecodeImage(const uint8_t* data, size_t size, PfImage& out)
{
    if (!data || size < 4)
        return PfCodecStatus::Unreadable;
    if (size >= 8 && std::memcmp(data, "\x89PNG", 4) == 0)
        return PfDecodePng(data, size, out);
    if (data[0] == 0xFF && data[1] == 0xD8)
        return PfDecodeJpeg(data, size, out);
    if (size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0))
        return PfDecodeGif(data, size, out);
    if (std::memcmp(data, "II*\0", 4) == 0 || std::memcmp(data, "MM\0*", 4) == 0)
        return PfDecodeTiff(data, size, out);
    if (data[0] != 'B' || data[1] != 'M')
        return PfCodecStatus::Unreadable;
    PfImage image;
    switch (image.LoadBmp(data, size)) {
    case PfBmpStatus::Ok: out = std::move(image); return PfCodecStatus::Ok;
    case PfBmpStatus::TooLarge: return PfCodecStatus::TooLarge;
    default: return PfCodecStatus::Unreadable;
    }
}

PfRgba PfOverWhite(PfRgba c)
{
    // Adding 127 rounds to nearest. Black at alpha 128 gives (0 + 255 * 127 + 127) / 255 = 127;
    // alpha 255 returns v itself and alpha 0 returns 255.
    auto mix = [&](uint8_t v) { return static_cast<uint8_t>((v * c.a + 255 * (255 - c.a) + 127) / 255); };
    return PfRgba::Opaque(mix(c.r), mix(c.g), mix(c.b));
}

bool PfEncodeJpeg(const PfImage& image, std::vector<uint8_t>& out, int quality)
{
    out.clear();
    if (image.IsEmpty())
        return false;
    jpeg_compress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.output_message = jpegQuiet;
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    std::vector<uint8_t> row(static_cast<size_t>(image.Width()) * 3);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = static_cast<JDIMENSION>(image.Width());
    info.image_height = static_cast<JDIMENSION>(image.Height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Fills in the parameters from in_color_space, so it follows that field and precedes the
    // quality, which it would otherwise reset.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < image.Width(); ++x) {
            const PfRgba c = PfOverWhite(image.Pixel(x, y));
            row[x * 3] = c.r;
            row[x * 3 + 1] = c.g;
            row[x * 3 + 2] = c.b;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // buffer and length hold the final file only after jpeg_finish_compress. The memory is
    // malloc's, owned here, and is not released by jpeg_destroy_compress.
    out.assign(buffer, buffer + length);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return true;
}

namespace {

void pngAppend(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void pngFlush(png_structp) {}

// libpng must not be returned to after an error; this lands at the setjmp in PfEncodePngBgrRows.
[[noreturn]] void pngFail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void pngWarn(png_structp, png_const_charp) {}

} // namespace

bool PfEncodePngBgrRows(const uint8_t* rows, int width, int height, size_t stride, bool bottomUp,
    std::vector<uint8_t>& out)
{
    out.clear();
    if (!rows || width <= 0 || height <= 0 || stride < size_t(width) * 3)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &pngFail, &pngWarn);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // png and info are set before this point and not changed until cleanup, so they are still
    // valid after the jump. out may hold part of a file by then and is emptied.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return false;
    }
    png_set_write_fn(png, &out, &pngAppend, &pngFlush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Applies to the rows that follow; the file itself stays RGB.
    png_set_bgr(png);
    for (int y = 0; y < height; ++y) {
        // With height 3 and bottomUp, y = 0 takes row 2, the top of the picture.
        const size_t row = bottomUp ? size_t(height - 1 - y) : size_t(y);
        png_write_row(png, const_cast<png_bytep>(rows + row * stride));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Keeps the alpha channel, unlike PfEncodeJpeg; a caller wanting an opaque file must blend the
// pixels first.
bool PfEncodePng(const PfImage& image, std::vector<uint8_t>& out)
{
    out.clear();
    if (image.IsEmpty())
        return false;
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(image.Width());
    img.height = static_cast<png_uint_32>(image.Height());
    img.format = PNG_FORMAT_RGBA;
    // The pixels are the rows the writer takes, red to alpha, top row first.
    static_assert(sizeof(PfRgba) == 4 && offsetof(PfRgba, r) == 0 && offsetof(PfRgba, a) == 3);
    const void* pixels = image.Pixels().data();
    // One pass into a buffer of the most the image can take, where that is
    // modest; measuring first would compress the image twice. A bigger image
    // is measured first rather than given that much memory.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(img);
    if (size > kMaxOnePassPng) {
        size = 0;
        // A null buffer makes libpng only count the bytes and leave the count in size.
        if (!png_image_write_to_memory(&img, nullptr, &size, 0, pixels, 0, nullptr) || size == 0)
            return false;
    }
    out.resize(size);
    // size goes in as the room available and comes back as the bytes written, hence the second
    // resize.
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, pixels, 0, nullptr)) {
        out.clear();
        return false;
    }
    out.resize(size);
    return true;
}
