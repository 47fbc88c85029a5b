// Picture files of every kind the platform's codecs read, and page 1 of a
// PDF file, made into the bitmap's DIB.
#include "core/render/KtBitmap.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/hv/HvFile.h"
#include "core/render/KtPdfPage.h"
#include "platform/PfBitmap.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"

namespace {

// No picture file of the suite comes near this; a larger one is refused
// before it is read.
constexpr std::uintmax_t kMaxPictureFile = std::uintmax_t(1) << 30;

enum class Kind { Bmp, Pdf, Picture };

Kind kindOf(const std::string& path)
{
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == ".bmp" || ext == ".dib")
        return Kind::Bmp;
    if (ext == ".pdf")
        return Kind::Pdf;
    return Kind::Picture;
}

bool readAll(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size == 0 || size > kMaxPictureFile)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.resize(size_t(size));
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
    return in.gcount() == std::streamsize(size);
}

// A picture decoded and shown over white (the sheet) as a DIB of its own
// bit count; null when the codecs read none.
KtDib decode(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!readAll(path, bytes))
        return nullptr;
    PfImage image;
    if (PfDecodeImage(bytes.data(), bytes.size(), image) != PfCodecStatus::Ok)
        return nullptr;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            image.SetPixel(x, y, PfOverWhite(image.Pixel(x, y)));
    std::unique_ptr<PfBitmap> bitmap = PfBitmap::FromImage(image, PfPixelFormat::Rgb24);
    if (!bitmap)
        return nullptr;
    return KtBitmap::DibCvtBitmapToDibEx(bitmap.get(), 0, 0, nullptr);
}

// The DIB of any picture file: BMP by the bitmap's own reader, PDF through
// its page 1 (the temporary PNG removed once read), the rest by the codecs.
KtDib dibOf(KtBitmap& self, const std::string& path)
{
    switch (kindOf(path)) {
    case Kind::Bmp: {
        KtDib dib;
        self.LoadBMP(path, dib);
        return dib;
    }
    case Kind::Pdf: {
        HvFile png;
        if (!ConvertPDFtoPNG(path.c_str(), &png))
            return nullptr;
        KtDib dib = decode(png.Text());
        std::error_code ec;
        std::filesystem::remove(png.Text(), ec);
        return dib;
    }
    case Kind::Picture:
    default: return decode(path);
    }
}

} // namespace

bool KtBitmap::Load(const std::string& path)
{
    if (kindOf(path) == Kind::Bmp)
        return LoadBMP(path);
    KtDib dib = dibOf(*this, path);
    return dib && PutDib(dib);
}

bool KtBitmap::Load(const std::string& path, KtDib& dib)
{
    dib = dibOf(*this, path);
    PfDibInfoHeader header;
    if (dib && DibInfo(dib.get(), &header))
        m_header = header;
    return dib != nullptr;
}
