#pragma once
// Pictures into the engine's pixel buffers: width x height x 4 bytes, rows
// top to bottom, each pixel blue, green, red, alpha, allocated with the
// engine's general allocator so that an engine image told to take the buffer
// frees it (or the receiver frees it with FreeImageRGBA).
#include <cstdint>
#include <string>

class PfImage;

namespace solidor {

// key is 0x00RRGGBB: a pixel of that colour gets alpha 0 (the top byte is not
// compared). With border the picture is drawn one pixel in from each edge on
// a picture two pixels wider and higher, of transparent grey; pixels left
// transparent by that drawing get alpha 0. Null, with width and height not
// written, when the file cannot be read, is empty, or is larger than the
// engine's largest texture.
std::uint8_t* LoadImageRGBA(const std::string& path, std::uint32_t key, int* width, int* height, bool border);
// The same for a picture already in memory (the bitmap stays the caller's).
std::uint8_t* LoadBitmapRGBA(const PfImage& bitmap, std::uint32_t key, int* width, int* height, bool border);
void FreeImageRGBA(std::uint8_t* pixels);

} // namespace solidor
