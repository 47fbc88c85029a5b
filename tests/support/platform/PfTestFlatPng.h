#pragma once
// A PNG of any size in one grey, made with zlib apart from the program's own
// codec: a picture beyond the decoder's pixel limit in a few tens of
// kilobytes, since flat rows deflate to almost nothing.
#include <cstdint>
#include <vector>

// The whole file: signature, IHDR (8-bit greyscale), one IDAT and IEND.
// Empty when zlib fails.
std::vector<std::uint8_t> PfTestFlatPng(std::uint32_t width, std::uint32_t height, std::uint8_t grey);

// The same for an 8-bit RGBA PNG all of one colour (red, green, blue, alpha).
std::vector<std::uint8_t> PfTestFlatRgbaPng(std::uint32_t width, std::uint32_t height, std::uint8_t red,
                                            std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);
