// Picture files written by type through the imaging layer's encoders.
#include "core/render/KtBitmap.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <optional>
#include <filesystem>

#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "platform/PfAtomicFile.h"
#include "platform/PfBitmap.h"
#include "platform/PfDib.h"
#include "platform/PfImageCodec.h"
#include "platform/PfImageEncoder.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr unsigned kErrorBox = 0x9820;

// The JPEG quality of setting 317: low, medium and high; any other value
// is medium.
int jpegQuality()
{
    switch (KtIni::GetIndex(kJpegImageQuality)) {
    case 0: return 40;
    case 2: return 95;
    default: return 75;
    }
}

// How a path's extension is written: BMP by the bitmap's own writer, the
// rest by type through the encoders (object images as PNG); -2 for an
// extension of no picture type.
constexpr int kWrittenAsBmpFile = -1;
// Both markers are negative, so they cannot meet a kSaveAs type, which serves as an index into
// awzSaveAsTypes.
constexpr int kNotWritten = -2;

// A 24-bit uncompressed DIB as PNG: 1 encoded, 0 failed, -1 another kind
// of DIB (for the general path).
int SavePng24(const std::vector<uint8_t>& dib, std::vector<uint8_t>& png)
{
    const std::optional<PfDibInfoHeader> header = PfReadDibInfoHeader(dib);
    // A negative height marks rows stored top down and is negated below; INT32_MIN has no positive
    // counterpart in 32 bits, so it is turned away here.
    if (!header || header->biBitCount != 24 || header->biCompression != 0 || header->biWidth <= 0 ||
        header->biHeight == 0 || header->biHeight == INT32_MIN)
        return -1;
    const int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    const uint64_t stride = PfDibRowBytes(header->biWidth, 24);
    // The sum is widened to 64 bits first: a biClrUsed of 0x40000000 times 4 would wrap to 0 in 32
    // bits and put the pixels right behind the header.
    const uint64_t offset = kPfDibInfoHeaderSize + uint64_t(header->biClrUsed) * 4;
    // The offset is compared before the subtraction, which would wrap on unsigned values, and
    // dividing avoids a stride times height that could overflow. With a stride of 300 and a height
    // of 100, 29999 bytes hold 99 whole rows, so the DIB goes back as -1.
    if (stride == 0 || offset > dib.size() || (dib.size() - offset) / stride < uint64_t(height))
        return -1;
    return PfEncodePngBgrRows(dib.data() + offset, header->biWidth, height, size_t(stride), header->biHeight > 0, png)
        ? 1
        : 0;
}

int writtenAs(const char* path)
{
    // The extension keeps its dot and starts at the last one, so "plan.v2.PNG" gives ".png". A
    // name without an extension gives an empty string and ends as kNotWritten. The cast to
    // unsigned char is needed because tolower is undefined for negative values.
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == ".bmp" || ext == ".dib")
        return kWrittenAsBmpFile;
    if (ext == ".jpg" || ext == ".jpeg" || ext == ".jpe" || ext == ".jfif")
        return KtBitmap::kSaveAsJpeg;
    if (ext == ".png" || ext == ".vdi")
        return KtBitmap::kSaveAsPng;
    if (ext == ".tif" || ext == ".tiff")
        return KtBitmap::kSaveAsTiff;
    if (ext == ".gif")
        return KtBitmap::kSaveAsGif;
    return kNotWritten;
}

} // namespace

// SaveAs indexes this table with its type, so the order here has to follow the kSaveAs constants.
const char* const KtBitmap::awzSaveAsTypes[5] = {"image/bmp", "image/jpeg", "image/gif", "image/tiff", "image/png"};

// The result is the position in the encoder list, or -1 when no MIME type matches exactly, case
// included. clsid may be null, and it is written only on a match.
int KtBitmap::GetEncoderClsid(const char* mimeType, PfClsid* clsid)
{
    if (!mimeType)
        return -1;
    const auto encoders = PfImageEncoders();
    for (size_t i = 0; i < encoders.size(); ++i) {
        if (std::strcmp(encoders[i].mimeType, mimeType) == 0) {
            if (clsid)
                *clsid = encoders[i].clsid;
            return int(i);
        }
    }
    return -1;
}

// This overload tells the user: a failure of the overload below brings up a message box with the
// path. A missing path returns false without a box.
bool KtBitmap::SaveAs(const char* path, int type, const KtDib& dib, uint32_t flags)
{
    if (!path || !*path)
        return false;
    std::string why;
    const bool saved = SaveAs(path, type, dib, flags, &why);
    if (!saved)
        CAD_MsgDispatch(kErrorBox, int(kIdsCannotCreateFile), path);
    return saved;
}

bool KtBitmap::SaveAs(const char* path, int type, const KtDib& dib, uint32_t /*flags*/, std::string* errorText)
{
    auto fail = [&](const std::string& why) {
        if (errorText)
            *errorText = why;
        return false;
    };
    if (!path || !*path)
        return fail("there is no file name");
    // An unknown type falls back to BMP, which also keeps the index into awzSaveAsTypes within its
    // five entries.
    if (type < kSaveAsBmp || type > kSaveAsPng)
        type = kSaveAsBmp;
    if (type == kSaveAsPng && dib) {
        // An opaque 24-bit picture (a rendered drawing) goes to the encoder
        // row by row, without a copy of every pixel on the way.
        std::vector<uint8_t> png;
        // A result of -1 falls through to the general path below, while 0 ends the save: a 24-bit
        // picture that failed to encode is not tried a second time.
        const int direct = SavePng24(*dib, png);
        if (direct == 1) {
            // The file is opened after the encoding has succeeded, so a picture that cannot be
            // encoded does not get this far. Both Write and Commit have to succeed.
            PfAtomicFile file(path);
            if (!file.Write(png.data(), png.size()) || !file.Commit())
                return fail(file.ErrorText());
            return true;
        }
        if (direct == 0)
            return fail("the picture could not be encoded as image/png");
    }
    const std::unique_ptr<PfBitmap> bitmap = dib ? DibCvtDibToBitmap(dib.get(), nullptr, 0) : nullptr;
    if (!bitmap)
        return fail("the picture holds no pixels");
    PfClsid clsid;
    if (GetEncoderClsid(awzSaveAsTypes[type], &clsid) < 0)
        return fail(std::string("there is no encoder for ") + awzSaveAsTypes[type]);
    std::string why;
    const int quality = type == kSaveAsJpeg ? jpegQuality() : 90;
    if (PfSaveBitmap(*bitmap, path, clsid, &why, quality) != PfStatus::Ok)
        return fail(why.empty() ? std::string("the file could not be written") : why);
    return true;
}

bool KtBitmap::SaveAs(const char* path, int type) const
{
    return SaveAs(path, type, GetDib(), 0);
}

// The extension picks the writer. A missing path, an empty bitmap or an unknown extension returns
// false silently, while a failure inside SaveAs also shows its message box.
bool KtBitmap::Save(const char* path) const
{
    if (!path || !*path || m_bits.empty())
        return false;
    const int as = writtenAs(path);
    if (as == kNotWritten)
        return false;
    if (as == kWrittenAsBmpFile)
        return SaveBMP(std::string(path));
    return SaveAs(path, as);
}

bool KtBitmap::Save(const char* path, const KtDib& dib, uint32_t flags)
{
    if (!dib || !path || !*path)
        return false;
    const int as = writtenAs(path);
    if (as == kNotWritten)
        return false;
    if (as == kWrittenAsBmpFile)
        return SaveBMP(std::string(path), dib.get());
    return SaveAs(path, as, dib, flags);
}

bool KtBitmap::DibFileInfo(const char* path, PfDibInfoHeader* out)
{
    if (!path || !*path || !out)
        return false;
    // The header comes from loading the whole picture into a scratch bitmap, so the call costs a
    // full load. out is left untouched on failure.
    KtBitmap scratch;
    KtDib dib;
    if (!scratch.Load(std::string(path), dib) || !dib)
        return false;
    const std::optional<PfDibInfoHeader> header = PfReadDibInfoHeader(*dib);
    if (!header)
        return false;
    *out = *header;
    return true;
}
