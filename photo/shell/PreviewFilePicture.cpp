#include "photo/shell/PreviewFilePicture.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "photo/document/CLumoraEngineDoc.h"
#include "photo/effects/BitmapFitting.h"
#include "platform/PfArchive.h"
#include "platform/PfImageCodec.h"

namespace pictavo {

namespace {

bool IsProjectName(const std::string& path)
{
    if (path.size() < 3)
        return false;
    std::string extension = path.substr(path.size() - 3);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "vdp" || extension == "vdb";
}

// Only a regular file is opened: a FIFO or a device under the name would
// wait or never end.
bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::unique_ptr<PfBitmap> LoadPicture(const std::string& path, int width, int height)
{
    std::vector<std::uint8_t> bytes;
    try {
        bytes = PfArchiveReader::ReadFile(path, kPreviewMaxFileBytes);
    } catch (const PfArchiveError&) {
        return nullptr;
    }
    PfImage image;
    const bool jpeg = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
    // A JPEG is decoded at the smallest scale that still covers the area.
    const PfCodecStatus status = jpeg ? PfDecodeJpegAtLeast(bytes.data(), bytes.size(), width, height, image)
                                      : PfDecodeImage(bytes.data(), bytes.size(), image);
    if (status != PfCodecStatus::Ok || image.IsEmpty())
        return nullptr;
    return PfBitmap::FromImage(image, PfPixelFormat::Rgb24);
}

} // namespace

std::unique_ptr<PfBitmap> PreviewFilePicture(const std::string& path, int width, int height, PfColor face,
                                             bool* fromProject)
{
    if (fromProject)
        *fromProject = false;
    if (path.empty() || !PfBitmap::SizeAllowed(width, height) || !IsRegularFile(path))
        return nullptr;
    std::unique_ptr<PfBitmap> picture;
    if (IsProjectName(path)) {
        picture = CLumoraEngineDoc::ReadThumbnail(path);
        if (fromProject)
            *fromProject = true;
    } else {
        picture = LoadPicture(path, width, height);
    }
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0)
        return nullptr;
    return CreateFittedImage(picture.get(), width, height, face, true);
}

} // namespace pictavo
