/*
 * Holds one decoded picture: Load reads and decodes a whole file, and SaveAsPng encodes the held
 * picture and commits it through an atomic file.
 */
#include "viewer3d/projectfile/CHvUIBmp_ex.h"

#include "platform/PfAtomicFile.h"
#include "platform/PfImageCodec.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

bool CHvUIBmp_ex::Load(const std::string& path)
{
    // Dropped first, so a failed load leaves no image instead of the earlier one.
    m_image = PfImage();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || bytes.empty())
        return false;
    // Decoded into a local, so a failed decode does not reach m_image.
    PfImage image;
    if (PfDecodeImage(bytes.data(), bytes.size(), image) != PfCodecStatus::Ok || image.IsEmpty())
        return false;
    m_image = std::move(image);
    return true;
}

bool CHvUIBmp_ex::SaveAsPng(const std::string& path, std::string& error) const
{
    std::vector<std::uint8_t> png;
    if (!IsImage() || !PfEncodePng(m_image, png)) {
        error = "cannot encode " + path;
        return false;
    }
    PfAtomicFile file(path, 0600);
    if (!file.Write(png) || !file.Commit()) {
        error = file.ErrorText();
        return false;
    }
    return true;
}
