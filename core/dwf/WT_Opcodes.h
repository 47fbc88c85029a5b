#pragma once
// The opcodes the writer writes and the reader reads (binary forms).
#include <cstddef>
#include <cstdint>

constexpr std::uint8_t kWT_OpcodeSetColorRGBA = 0x03;
// The point opcodes with 32-bit relative points ('k', 'p', 'm'); their
// control-key forms (0x0B, 0x10, 0x8D) carry 16-bit points and are not
// written. A polygon is a polyline drawn while fill is on.
constexpr std::uint8_t kWT_OpcodeContourSet = 'k';
constexpr std::uint8_t kWT_OpcodePolyline = 'p';
constexpr std::uint8_t kWT_OpcodePolymarker = 'm';
// Extended binary opcodes ('{' size opcode ... '}'). The zlib stream runs in
// one block; an image's opcode is its format.
constexpr std::uint16_t kWT_OpcodeCompressed = 0x0011;
// Points of one drawable at most (a count of 0 and 65535 more than 256).
constexpr std::size_t kWT_MaxPoints = 255 + 65536;
// Compressed bytes per extended block.
constexpr std::size_t kWT_CompressedChunk = 16384;
