#pragma once
// The opcodes the writer writes and the reader reads (binary forms).
#include <cstddef>
#include <cstdint>

constexpr std::uint8_t kWT_OpcodeSetColorRGBA = 0x03;
constexpr std::uint8_t kWT_OpcodeContourSet = 0x0B;
constexpr std::uint8_t kWT_OpcodePolyline = 0x10;
constexpr std::uint8_t kWT_OpcodePolygon = 0x14;
constexpr std::uint8_t kWT_OpcodePolymarker = 0x8D;
// Extended binary opcodes ('{' size opcode ... '}').
constexpr std::uint16_t kWT_OpcodeCompressed = 0x0200;
constexpr std::uint16_t kWT_OpcodeImageBase = 0x0100; // plus the image format
// Points of one drawable at most (a count of 0 and 65535 more than 256).
constexpr std::size_t kWT_MaxPoints = 255 + 65536;
// Compressed bytes per extended block.
constexpr std::size_t kWT_CompressedChunk = 16384;
// Bytes the writer gathers before it hands them on.
constexpr std::size_t kWT_BufferBytes = 65536;
