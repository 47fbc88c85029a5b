#pragma once
// The thumbnails of catalogue pictures: a thumbnail stored in the catalogue
// read back, and a picture file turned into one. Neither touches a database,
// so list fillers may run them on worker threads.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PfImage.h"

namespace pictavo {

// The stored cell as a width x height thumbnail: true when it holds a PNG of
// exactly that size (told by its header before anything is decoded).
bool ThumbnailFromCell(const std::uint8_t* bytes, std::size_t size, int width, int height, PfImage& out);
// An encoded picture fitted into a width x height thumbnail on white; false
// (out empty) for bytes that hold no picture, or one too large to decode.
bool ThumbnailFromPicture(const std::uint8_t* bytes, std::size_t size, int width, int height, PfImage& out);
// The same from a regular file.
bool ThumbnailFromFile(const std::string& path, int width, int height, PfImage& out);
// The thumbnail as the cell stores it (PNG); empty when it cannot be encoded.
std::vector<std::uint8_t> ThumbnailCell(const PfImage& thumbnail);

} // namespace pictavo
