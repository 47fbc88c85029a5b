// The image editor's file dialog preview under any bytes: the first byte
// picks the file's name (a project, a backup in capitals, a JPEG, another
// picture), the rest is the file. A preview is either nothing or a picture
// of exactly the preview area's size, and only a project name reports a
// project preview.
#include "fuzz/support/FuzzFolder.h"
#include "fuzz/support/FuzzSeeds.h"
#include "photo/shell/PreviewFilePicture.h"
#include "photo/shell/tests/ProjectHeadBytes.h"
#include "platform/PfImageCodec.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kAreaWidth = 240;
constexpr int kAreaHeight = 170;
const char* const kNames[] = {"input.vdp", "input.VDB", "input.jpg", "input.png"};

std::string Encoded(const PfImage& image, bool jpeg)
{
    std::vector<uint8_t> bytes;
    if (jpeg)
        PfEncodeJpeg(image, bytes);
    else
        PfEncodePng(image, bytes);
    return std::string(bytes.begin(), bytes.end());
}

void PutBig32(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>(v >> shift));
}

std::string PngHeader(uint32_t width, uint32_t height)
{
    std::string out("\x89PNG\r\n\x1A\n", 8);
    PutBig32(out, 13);
    out += "IHDR";
    PutBig32(out, width);
    PutBig32(out, height);
    out += std::string("\x08\x06\x00\x00\x00", 5);
    PutBig32(out, 0);
    return out;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    const std::string thumbnail = Encoded(PfImage(174, 134, PfRgba::Opaque(30, 140, 60)), false);
    const std::string project = PictavoProjectHead(uint32_t(thumbnail.size()), thumbnail);
    const std::string photo = Encoded(PfImage(64, 48, PfRgba::Opaque(200, 120, 40)), true);
    return {
        std::string(1, '\0') + project,
        std::string(1, '\1') + project,
        std::string(1, '\0') + project.substr(0, project.size() / 2),
        std::string(1, '\0'),
        std::string(1, '\0') + PictavoProjectHead(0x80000000u, thumbnail),
        std::string(1, '\0') + PictavoProjectHead(0xFFFFFFFFu, thumbnail),
        std::string(1, '\0') + photo,
        std::string(1, '\2') + photo,
        std::string(1, '\2') + photo.substr(0, photo.size() / 2),
        std::string(1, '\3') + Encoded(PfImage(3, 200, PfRgba::Opaque(0, 0, 255)), false),
        std::string(1, '\3') + PngHeader(65536, 65536),
        std::string(1, '\3') + PngHeader(0, 0),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const char* name = kNames[data[0] % 4];
    const std::filesystem::path file = FuzzFolder() / name;
    if (!FuzzWriteFile(file, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1)))
        return 0;
    bool fromProject = false;
    const std::unique_ptr<PfBitmap> shown =
        pictavo::PreviewFilePicture(file.string(), kAreaWidth, kAreaHeight, PfColor::Rgb(240, 240, 240), &fromProject);
    if (shown && (shown->Width() != kAreaWidth || shown->Height() != kAreaHeight))
        std::abort(); // the preview fills the area exactly
    if (fromProject != (data[0] % 4 < 2))
        std::abort(); // only project names read a stored thumbnail
    std::filesystem::remove(file);
    return 0;
}
