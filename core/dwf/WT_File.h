#pragma once
// The writer of a classic stand-alone 2D DWF file: the header text, the
// drawing information, the view, the background and the colour map, then
// drawables, each after the attributes that changed since the last one (the
// desired rendition), then the end marker. Opcodes are written as readable
// ASCII or as binary; binary data may be compressed with zlib from the moment
// compression is switched on to the end marker.
//
// Binary opcodes keep a current point: a drawable's first point is written
// relative to the last point of the drawable before it, each further point
// relative to the one before; ASCII opcodes write absolute points.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/dwf/WT_Types.h"

// The attributes written with the next drawable when they changed.
struct WT_Rendition {
    std::int32_t m_layer = 0; // 0: none chosen
    std::string m_layer_name;
    // A colour-map index, or -1 for the RGBA colour below.
    std::int32_t m_color_index = -1;
    WT_RGBA32 m_color;
    int m_line_pattern = WT_Line_Pattern::Solid;
    std::vector<WT_URL_Item> m_urls;
    bool m_fill = false;
    WT_Font m_font;
};

class WT_File {
public:
    // Where the bytes go; false when they could not be written.
    using Write_Action = std::function<bool(const void* data, std::size_t size)>;

    WT_File();
    // Closing here flushes what is still held; a failure then is lost, so a
    // caller that cares closes first.
    virtual ~WT_File();
    WT_File(const WT_File&) = delete;
    WT_File& operator=(const WT_File&) = delete;

    void set_write_action(Write_Action action) { m_write = std::move(action); }
    // Binary opcodes instead of ASCII; chosen before open.
    void set_binary(bool binary) { m_binary = binary; }
    bool binary() const { return m_binary; }
    // Compression of the data that follows; only binary files compress.
    void set_compressed(bool compressed);
    bool compressed() const { return m_compressing; }

    // Writes the header text; throws WT_Exception when the sink refuses.
    void open();
    bool is_open() const { return m_open; }
    // Ends a compressed block still open; no end marker is added.
    void close();
    // Hands what the writer holds to the sink (compressed data: to the
    // compressor, which may still hold some until the block ends).
    void flush();

    WT_Rendition& desired_rendition() { return m_desired; }
    // Writes every attribute that differs from what the file holds now.
    void sync_rendition();
    // The fill switch alone, at once.
    void sync_fill();

    // The file's colour map: serialised at once, with the pending attributes.
    void set_color_map(const WT_Color_Map& map);
    const WT_Color_Map& color_map() const { return m_color_map; }
    // Chooses colour-map entry index as the current colour; an index outside
    // the map is a usage error (WT_Exception).
    void set_color_index(int index);

    void write_drawing_info(const WT_Drawing_Info& info);
    void write_view(const WT_Logical_Box& view);
    void write_background(const WT_RGBA32& colour);
    // The line pattern alone, at once (and as what the file holds).
    void write_line_pattern(int id);

    void write_polyline(const std::vector<WT_Logical_Point>& points);
    // The same for count points from points (a line: two).
    void write_polyline(const WT_Logical_Point* points, std::size_t count);
    void write_polygon(const std::vector<WT_Logical_Point>& points);
    void write_polymarker(const std::vector<WT_Logical_Point>& points);
    void write_polymarker(const WT_Logical_Point* points, std::size_t count);
    void write_outline_ellipse(const WT_Logical_Point& centre, std::uint32_t major, std::uint32_t minor,
        std::uint16_t start, std::uint16_t end, std::uint16_t tilt);
    void write_contour_set(const std::vector<std::int32_t>& counts, const std::vector<WT_Logical_Point>& points);
    void write_text(const WT_Logical_Point& position, const std::u16string& text, const WT_Logical_Point bounds[4]);
    // format WT_Image_Format::*; map only for Mapped.
    void write_image(int rows, int columns, int format, std::int32_t identifier, const WT_Color_Map* map,
        const std::vector<std::uint8_t>& data, const WT_Logical_Point& lower_left, const WT_Logical_Point& upper_right);
    // Ends compression and writes "(EndOfDWF)".
    void write_end_of_dwf();

    // How many drawables were written.
    std::int64_t drawable_count() const { return m_drawables; }

private:
    // Gathers bytes in the buffer, handing them on when it is full.
    void Put(const void* data, std::size_t size)
    {
        if (m_held + size <= kBufferBytes) {
            std::memcpy(m_buffer.get() + m_held, data, size);
            m_held += size;
            if (m_held == kBufferBytes)
                flush();
            return;
        }
        PutLarge(data, size);
    }
    void PutLarge(const void* data, std::size_t size);
    void Put(const std::string& text) { Put(text.data(), text.size()); }
    void PutByte(std::uint8_t value) { Put(&value, 1); }
    void PutU16(std::uint16_t value);
    void PutU32(std::uint32_t value);
    void PutI32(std::int32_t value) { PutU32(std::uint32_t(value)); }
    void PutCount(std::size_t count);
    void PutRelative(const WT_Logical_Point& point);
    void PutAsciiPoints(const WT_Logical_Point* points, std::size_t count);
    void Raw(const void* data, std::size_t size);
    void Deflate(const void* data, std::size_t size, int flush);
    void EndCompressedBlock();
    void BeforeDrawable();
    void PointsOpcode(char ascii, std::uint8_t binary, const WT_Logical_Point* points, std::size_t count);
    void RequireOpen() const;

    static constexpr std::size_t kBufferBytes = 65536;
    Write_Action m_write;
    std::unique_ptr<char[]> m_buffer{new char[kBufferBytes]};
    std::size_t m_held = 0;
    bool m_binary = false;
    bool m_open = false;
    bool m_compressing = false;
    struct Deflater;
    std::unique_ptr<Deflater> m_deflater;
    WT_Rendition m_desired;
    WT_Rendition m_current;
    bool m_color_written = false;
    WT_Color_Map m_color_map;
    WT_Logical_Point m_point;
    std::int64_t m_drawables = 0;
};

// A text as the file writes it: bare when it is printable ASCII without
// blanks, quotes or brackets, in single quotes when only blanks are in the
// way, else the hexadecimal digits of its UTF-16 code units in double quotes.
std::string WT_Quote(const std::string& utf8);
std::string WT_Quote16(const std::u16string& text);
