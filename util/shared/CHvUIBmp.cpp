#include "util/shared/CHvUIBmp.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>
#include <cstring>
#include <string>

#include "base/hv/HvFile.h"
#include "platform/PfAtomicFile.h"
#include "util/shared/CHvUtilFile.h"

namespace {

bool decodePng(const uint8_t* data, size_t size, PfImage& out)
{
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, size))
        return false;
    if (static_cast<uint64_t>(img.width) * img.height > PfImage::kMaxPixels || img.width == 0 || img.height == 0) {
        png_image_free(&img);
        return false;
    }
    img.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&img);
        return false;
    }
    PfImage image(static_cast<int>(img.width), static_cast<int>(img.height));
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const uint8_t* p = &pixels[(static_cast<size_t>(y) * img.width + static_cast<size_t>(x)) * 4];
            image.SetPixel(x, y, PfRgba{p[0], p[1], p[2], p[3]});
        }
    out = std::move(image);
    return true;
}

struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

void jpegFail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void jpegQuiet(j_common_ptr) {}

bool decodeJpeg(const uint8_t* data, size_t size, PfImage& out)
{
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.output_message = jpegQuiet;
    std::vector<uint8_t> row;
    PfImage image;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (static_cast<uint64_t>(info.output_width) * info.output_height > PfImage::kMaxPixels ||
        info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    image = PfImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    row.resize(static_cast<size_t>(info.output_width) * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        const int y = static_cast<int>(info.output_scanline);
        jpeg_read_scanlines(&info, rows, 1);
        for (int x = 0; x < image.Width(); ++x)
            image.SetPixel(x, y, PfRgba::Opaque(row[x * 3], row[x * 3 + 1], row[x * 3 + 2]));
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    out = std::move(image);
    return true;
}

// The colour over white, as a 24-bit image shows a transparent pixel.
PfRgba overWhite(PfRgba c)
{
    auto mix = [&](uint8_t v) { return static_cast<uint8_t>((v * c.a + 255 * (255 - c.a) + 127) / 255); };
    return PfRgba::Opaque(mix(c.r), mix(c.g), mix(c.b));
}

bool encodeJpeg(const PfImage& image, std::vector<uint8_t>& out)
{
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
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < image.Width(); ++x) {
            const PfRgba c = overWhite(image.Pixel(x, y));
            row[x * 3] = c.r;
            row[x * 3 + 1] = c.g;
            row[x * 3 + 2] = c.b;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    out.assign(buffer, buffer + length);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return true;
}

bool encodePng(const PfImage& image, std::vector<uint8_t>& out)
{
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(image.Width());
    img.height = static_cast<png_uint_32>(image.Height());
    img.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(static_cast<size_t>(image.Width()) * image.Height() * 4);
    for (size_t i = 0; i < image.Pixels().size(); ++i) {
        const PfRgba& c = image.Pixels()[i];
        pixels[i * 4] = c.r;
        pixels[i * 4 + 1] = c.g;
        pixels[i * 4 + 2] = c.b;
        pixels[i * 4 + 3] = c.a;
    }
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&img, nullptr, &size, 0, pixels.data(), 0, nullptr) || size == 0)
        return false;
    out.resize(size);
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, pixels.data(), 0, nullptr))
        return false;
    out.resize(size);
    return true;
}

// Scales by averaging every source pixel under each target pixel, which keeps
// fine detail of a downscaled photograph without aliasing.
PfImage resample(const PfImage& src, int width, int height)
{
    PfImage out(width, height);
    if (out.IsEmpty() || src.IsEmpty())
        return out;
    const double sx = static_cast<double>(src.Width()) / width;
    const double sy = static_cast<double>(src.Height()) / height;
    for (int y = 0; y < height; ++y) {
        const int y0 = static_cast<int>(y * sy);
        const int y1 = std::max(y0 + 1, std::min(src.Height(), static_cast<int>((y + 1) * sy + 0.999)));
        for (int x = 0; x < width; ++x) {
            const int x0 = static_cast<int>(x * sx);
            const int x1 = std::max(x0 + 1, std::min(src.Width(), static_cast<int>((x + 1) * sx + 0.999)));
            unsigned long r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx) {
                    const PfRgba c = src.Pixel(xx, yy);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    a += c.a;
                    ++n;
                }
            out.SetPixel(x, y, PfRgba{static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n),
                                      static_cast<uint8_t>(b / n), static_cast<uint8_t>(a / n)});
        }
    }
    return out;
}

} // namespace

CHvUIBmp::CHvUIBmp(const char* fileName, bool flag)
{
    load(fileName, flag);
}

bool CHvUIBmp::load(const char* fileName, bool)
{
    m_image = PfImage();
    CHvUtilFile file(fileName, true);
    size_t size = 0;
    const uint8_t* data = file.FileData(&size);
    if (!data || size < 4)
        return false;
    PfImage image;
    bool ok = false;
    if (size >= 8 && std::memcmp(data, "\x89PNG", 4) == 0)
        ok = decodePng(data, size, image);
    else if (data[0] == 0xFF && data[1] == 0xD8)
        ok = decodeJpeg(data, size, image);
    else if (data[0] == 'B' && data[1] == 'M')
        ok = image.LoadBmp(data, size) == PfBmpStatus::Ok;
    if (ok)
        m_image = std::move(image);
    return ok;
}

void CHvUIBmp::zap()
{
    m_image = PfImage();
    m_encoded.clear();
}

void CHvUIBmp::setSize(int width, int height, bool thumbnail)
{
    if (m_image.IsEmpty() || width <= 0 || height <= 0)
        return;
    if (!thumbnail) {
        m_image = resample(m_image, width, height);
        return;
    }
    PfImage box(width, height, PfRgba::Opaque(255, 255, 255));
    if (box.IsEmpty())
        return;
    const double scale = std::min({1.0, static_cast<double>(width) / m_image.Width(),
                                   static_cast<double>(height) / m_image.Height()});
    const int w = std::max(1, static_cast<int>(m_image.Width() * scale + 0.5));
    const int h = std::max(1, static_cast<int>(m_image.Height() * scale + 0.5));
    PfImage scaled = w == m_image.Width() && h == m_image.Height() ? m_image : resample(m_image, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            box.SetPixel(x + (width - w) / 2, y + height - h, overWhite(scaled.Pixel(x, y)));
    m_image = std::move(box);
}

size_t CHvUIBmp::FileData(const uint8_t** bytes, int format)
{
    m_encoded.clear();
    bool ok = false;
    if (!m_image.IsEmpty()) {
        if (format == kJpeg)
            ok = encodeJpeg(m_image, m_encoded);
        else if (format == kPng)
            ok = encodePng(m_image, m_encoded);
    }
    if (!ok)
        m_encoded.clear();
    if (bytes)
        *bytes = m_encoded.empty() ? nullptr : m_encoded.data();
    return m_encoded.size();
}

bool CHvUIBmp::save(const char* fileName, int format)
{
    const uint8_t* bytes = nullptr;
    const size_t size = FileData(&bytes, format);
    if (size == 0 || !fileName || !*fileName)
        return false;
    PfAtomicFile file(HvFile::ToSystemPath(fileName));
    return file.Write(bytes, size) && file.Commit();
}
