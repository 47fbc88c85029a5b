#pragma once
// The reader of the classic stand-alone 2D DWF files the writer (WT_File)
// writes: header, drawing information, view, background, colour map, layers
// and every drawable with the attributes in force when it was drawn. It reads
// ASCII and binary opcodes and zlib-compressed blocks; any damage ends the
// read with false and a reason, never with more memory than the input can
// justify.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/dwf/WT_Types.h"

struct DwfDrawable {
    enum class Kind { Polyline, Polygon, Polymarker, Ellipse, ContourSet, Text, Image };
    Kind kind = Kind::Polyline;
    std::vector<WT_Logical_Point> points;
    std::vector<std::int32_t> counts; // contour sets
    // Ellipses.
    std::uint32_t major = 0, minor = 0;
    std::uint16_t start = 0, end = 0, tilt = 0;
    // Texts: the position is points[0], the four bounds points[1..4].
    std::u16string text;
    WT_Font font;
    // Images: lower-left points[0], upper-right points[1].
    int rows = 0, columns = 0, format = 0;
    std::int32_t identifier = 0;
    WT_Color_Map image_map;
    std::vector<std::uint8_t> data;
    // Attributes in force.
    std::int32_t layer = 0;
    std::int32_t color_index = -1; // -1: the colour was given as RGBA
    WT_RGBA32 color;
    int line_pattern = WT_Line_Pattern::Solid;
    bool fill = false;
    std::vector<WT_URL_Item> urls;
};

struct DwfDocument {
    std::string version; // "06.00"
    bool has_info = false;
    WT_Drawing_Info info;
    bool has_view = false;
    WT_Logical_Box view;
    bool has_background = false;
    WT_RGBA32 background;
    WT_Color_Map color_map;
    std::map<std::int32_t, std::string> layers;
    std::vector<DwfDrawable> drawables;
    // How many line patterns were written on their own (not with a drawable).
    int line_pattern_opcodes = 0;
    bool compressed = false; // a compressed block was met
    bool binary = false;     // a binary opcode was met
    bool ended = false;      // "(EndOfDWF)" was met
};

// Reads size bytes at data into document; false with why on damage.
bool DwfRead(const std::uint8_t* data, std::size_t size, DwfDocument& document, std::string* why = nullptr);
// The UTF-16 text back to UTF-8 (a lone surrogate becomes U+FFFD).
std::string DwfUtf8(const std::u16string& text);
