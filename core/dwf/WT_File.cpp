/*
 * Writes drawings as a DWF stream through a caller-supplied write function, in text or binary
 * opcodes. Callers set wanted attributes in m_desired; before each drawable sync_rendition
 * compares them with m_current, what the file already holds, and writes just the differences.
 * Bytes gather in m_buffer, and flush passes them to the write function or, inside a compressed
 * block, to zlib, whose output is held until the block ends. m_point follows the last point
 * written, because binary coordinates are stored as differences from it. The file must be opened
 * before anything is written, and close ends a running block and empties the buffer.
 */
#include "core/dwf/WT_File.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <limits>

#include "core/dwf/WT_Opcodes.h"

namespace {

std::string Int(std::int64_t value) { return std::to_string(value); }

std::string PointText(const WT_Logical_Point& p) { return Int(p.m_x) + "," + Int(p.m_y); }

std::string ColourText(const WT_RGBA32& c)
{
    return Int(c.m_r) + "," + Int(c.m_g) + "," + Int(c.m_b) + "," + Int(c.m_a);
}

// Four bytes, least significant first.
void StoreLe32(std::uint8_t* at, std::uint32_t value)
{
    // Both branches give the same bytes: 0x12345678 is stored as 78 56 34 12. The memcpy also
    // allows any alignment of the target.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at, &value, 4);
    } else {
        for (int k = 0; k < 4; ++k)
            at[k] = std::uint8_t(value >> (8 * k));
    }
}

// Seventeen significant digits let a double be read back to the same value, so 0.1 becomes
// 0.10000000000000001. The longest result, with sign, point and exponent, stays well under 40
// characters.
std::string DoubleText(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Tells whether text can stand in the file without hex coding. Quotes, brackets, braces and the
// backslash are refused because they could end or alter the surrounding syntax, and bytes from
// 0x7F up because they are not printable ASCII. Empty text passes, so callers must deal with it
// themselves.
bool PrintableAscii(const std::string& text, bool allowBlank)
{
    for (unsigned char c : text) {
        if (c == ' ' && allowBlank)
            continue;
        if (c <= 0x20 || c >= 0x7F || c == '\'' || c == '"' || c == '(' || c == ')' || c == '{' || c == '}' ||
            c == '\\')
            return false;
    }
    return true;
}

// UTF-8 to UTF-16; a broken or overlong sequence becomes U+FFFD.
std::u16string Utf16(const std::string& text)
{
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t code = c;
        // The lead byte gives the number of continuation bytes and the top bits of the code. 0xC0,
        // 0xC1, stray continuation bytes and anything above 0xF4 fall through to the last branch
        // and become U+FFFD. For E2 82 AC the code starts as 2, grows to 0x82 and ends as 0x20AC.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            code = c & 0x07;
        } else if (c >= 0x80) {
            extra = 0;
            code = 0xFFFD;
        }
        // A sequence cut off by the end of the text is bad from the start, which keeps the loop
        // below from reading past the last byte.
        bool good = i + extra < text.size() || extra == 0;
        for (std::size_t k = 1; good && k <= extra; ++k) {
            const unsigned char d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80)
                good = false;
            else
                code = (code << 6) | (d & 0x3F);
        }
        // The smallest code that needs each number of continuation bytes; a lower one is overlong,
        // such as E0 80 80 for zero.
        const std::uint32_t least[4] = {0, 0x80, 0x800, 0x10000};
        if (!good || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code < least[extra]) {
            code = 0xFFFD;
            // Just the lead byte is skipped after damage, so the bytes behind it are looked at
            // afresh and a good character following a broken one survives.
            extra = 0;
        }
        i += extra + 1;
        // Codes beyond the 16-bit range are split into a surrogate pair: U+1F600 less 0x10000 is
        // 0xF600, which gives D83D and DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(char16_t(0xD800 + (code >> 10)));
            out.push_back(char16_t(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(char16_t(code));
        }
    }
    return out;
}

} // namespace

// Each UTF-16 unit becomes four hex digits, high digit first and without separators, so "A" is
// written as "0041" inside double quotes. Digits cannot clash with the quotes, so no escaping is
// needed.
std::string WT_Quote16(const std::u16string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (char16_t unit : text)
        for (int shift = 12; shift >= 0; shift -= 4)
            out.push_back(digits[(unit >> shift) & 0xF]);
    out.push_back('"');
    return out;
}

// Picks the shortest form that can hold the text: Walls stays bare, My Walls gets single quotes,
// and a(b or anything outside ASCII goes out as hex. Empty text is kept from the bare form, where
// it would vanish between its neighbours, and is written as two single quotes.
std::string WT_Quote(const std::string& utf8)
{
    if (!utf8.empty() && PrintableAscii(utf8, false))
        return utf8;
    if (PrintableAscii(utf8, true))
        return "'" + utf8 + "'";
    return WT_Quote16(Utf16(utf8));
}

const WT_RGBA32& WT_Color_Map::map(int index) const
{
    if (index < 0 || index >= size())
        throw WT_Exception(WT_Result::Toolkit_Usage_Error, "colour index " + std::to_string(index) +
                                                               " outside a colour map of " + std::to_string(size()));
    return m_entries[std::size_t(index)];
}

// Compares by the sum of squared differences over red, green, blue and alpha. On a tie the lowest
// index wins, since only a strictly smaller distance replaces the best. An empty map gives -1,
// which set_color_index rejects.
int WT_Color_Map::closest_index(const WT_RGBA32& colour) const
{
    int best = -1;
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (int i = 0; i < size(); ++i) {
        const WT_RGBA32& e = m_entries[std::size_t(i)];
        auto sq = [](int a, int b) { return std::int64_t(a - b) * (a - b); };
        const std::int64_t d = sq(e.m_r, colour.m_r) + sq(e.m_g, colour.m_g) + sq(e.m_b, colour.m_b) +
                               sq(e.m_a, colour.m_a);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

namespace {

struct PatternName {
    int id;
    const char* name;
};
// Searched in both directions, by id and by name. The names are written into the file as they
// stand here, so changing one changes the output.
constexpr PatternName kPatterns[] = {
    {1, "Solid"}, {2, "Dashed"}, {3, "Dotted"}, {4, "Dash_Dot"}, {5, "Short_Dash"}, {6, "Medium_Dash"},
    {7, "Long_Dash"}, {8, "Short_Dash_X2"}, {9, "Medium_Dash_X2"}, {10, "Long_Dash_X2"},
    {11, "Medium_Long_Dash"}, {12, "Medium_Dash_Short_Dash_Short_Dash"}, {13, "Long_Dash_Short_Dash"},
    {14, "Long_Dash_Dot_Dot"}, {15, "Long_Dash_Dot"}, {16, "Medium_Dash_Dot_Short_Dash_Dot"},
    {17, "Sparse_Dot"}, {18, "ISO_Dash"},
};

} // namespace

// Returns null for an id outside the table; write_line_pattern turns that into an exception.
const char* WT_Line_Pattern::Name(int id)
{
    for (const PatternName& p : kPatterns)
        if (p.id == id)
            return p.name;
    return nullptr;
}

// The match is exact, including case. 0 means not found and is free for this because the ids start
// at 1.
int WT_Line_Pattern::FromName(const std::string& name)
{
    for (const PatternName& p : kPatterns)
        if (name == p.name)
            return p.id;
    return 0;
}

// The zlib state of one compressed block. The output has to be collected in memory because the
// block's size is written in front of it.
struct WT_File::Deflater {
    z_stream stream{};
    // Set after deflateInit succeeds, so the destructor does not call deflateEnd on a stream that
    // was never set up.
    bool started = false;
    // The compressed bytes of the block, written with its size at its end.
    std::string packed;
    ~Deflater()
    {
        if (started)
            deflateEnd(&stream);
    }
};

WT_File::WT_File() = default;

WT_File::~WT_File()
{
    // An exception leaving a destructor would end the program, so a failed last write is dropped
    // here. Call close directly to learn of it.
    try {
        close();
    } catch (...) {
        // The caller that wanted to know closed first.
    }
}

void WT_File::RequireOpen() const
{
    if (!m_open)
        throw WT_Exception(WT_Result::Toolkit_Usage_Error, "the DWF file is not open");
}

// The one way out to the write function, past both the buffer and the compression. Callers must
// flush first if buffered bytes belong in front. An empty write succeeds without calling the
// function, while a function that is not set counts as a write error.
void WT_File::Raw(const void* data, std::size_t size)
{
    if (size == 0)
        return;
    if (!m_write || !m_write(data, size))
        throw WT_Exception(WT_Result::File_Write_Error, "the DWF data could not be written");
}

void WT_File::PutLarge(const void* data, std::size_t size)
{
    // What does not fit: the buffer is handed on, then the bytes fill it
    // block by block.
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        if (m_held == kBufferBytes)
            flush();
        const std::size_t take = std::min(size, kBufferBytes - m_held);
        std::memcpy(m_buffer.get() + m_held, at, take);
        m_held += take;
        at += take;
        size -= take;
    }
    // The buffer is never left full, so there is room for at least one more byte on return.
    if (m_held == kBufferBytes)
        flush();
}

void WT_File::flush()
{
    if (m_held == 0)
        return;
    // Neither path below adds to the buffer.
    if (m_compressing)
        Deflate(m_buffer.get(), m_held, Z_NO_FLUSH);
    else
        Raw(m_buffer.get(), m_held);
    m_held = 0;
}

// Feeds bytes to zlib and appends what comes out to packed. With Z_NO_FLUSH zlib may keep input
// back and produce nothing yet; Z_FINISH, used once by EndCompressedBlock, forces out the rest.
void WT_File::Deflate(const void* data, std::size_t size, int flush)
{
    z_stream& z = m_deflater->stream;
    z.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    z.avail_in = static_cast<uInt>(size);
    unsigned char out[kWT_CompressedChunk];
    int status = Z_OK;
    do {
        z.next_out = out;
        z.avail_out = sizeof out;
        status = deflate(&z, flush);
        // Z_BUF_ERROR is let through on purpose: it merely says that no progress was possible. It
        // can occur when the previous round filled the chunk exactly and nothing was left, and the
        // loop then ends because this round's chunk stays empty.
        if (status == Z_STREAM_ERROR)
            throw WT_Exception(WT_Result::Out_Of_Memory_Error, "the DWF data could not be compressed");
        const std::size_t made = sizeof out - z.avail_out;
        m_deflater->packed.append(reinterpret_cast<const char*>(out), made);
    } while (z.avail_in > 0 || z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
}

void WT_File::EndCompressedBlock()
{
    if (!m_compressing)
        return;
    // Must run while m_compressing is still true, so that the bytes still in the buffer enter the
    // stream before it is finished.
    flush();
    Deflate(nullptr, 0, Z_FINISH);
    m_compressing = false;
    // One extended binary block: '{', the size of what follows it (the
    // opcode, the zlib stream and '}'), the opcode, the stream, '}'.
    const std::string packed = std::move(m_deflater->packed);
    m_deflater.reset();
    if (packed.size() > 0xFFFFFFF0u)
        throw WT_Exception(WT_Result::Toolkit_Usage_Error, "compressed DWF data too large for one block");
    // The 3 covers the two opcode bytes and the closing brace. A stream of 1000 bytes gives 1003,
    // or 0x3EB, stored as EB 03 00 00. The limit above keeps this sum within 32 bits.
    const auto blockSize = std::uint32_t(packed.size() + 3);
    const std::uint8_t head[7] = {'{', std::uint8_t(blockSize), std::uint8_t(blockSize >> 8),
        std::uint8_t(blockSize >> 16), std::uint8_t(blockSize >> 24), std::uint8_t(kWT_OpcodeCompressed & 0xFF),
        std::uint8_t(kWT_OpcodeCompressed >> 8)};
    Raw(head, sizeof head);
    Raw(packed.data(), packed.size());
    Raw("}", 1);
}

// Low byte first whatever the machine's own order: 0x1234 goes out as 34 12.
void WT_File::PutU16(std::uint16_t value)
{
    const std::uint8_t b[2] = {std::uint8_t(value), std::uint8_t(value >> 8)};
    Put(b, 2);
}

void WT_File::PutU32(std::uint32_t value)
{
    const std::uint8_t b[4] = {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16),
        std::uint8_t(value >> 24)};
    Put(b, 4);
}

void WT_File::PutCount(std::size_t count)
{
    // 1 ... 255 in one byte; more as 0 and the count less 256 in two.
    if (count == 0 || count > kWT_MaxPoints)
        throw WT_Exception(WT_Result::Toolkit_Usage_Error, "too many points for one DWF drawable");
    if (count >= 1 && count <= 255) {
        PutByte(std::uint8_t(count));
    } else {
        // A zero byte can mark the long form because a count of 0 is refused above. 300 goes out
        // as 0, 44, 0 and 256 as three zero bytes.
        PutByte(0);
        PutU16(std::uint16_t(count - 256));
    }
}

// Writes the step from m_point and then moves m_point: from 10,20 to 7,25 the values are -3 and 5.
// The subtraction is unsigned because a step between far-apart points can exceed the signed range,
// which would be undefined; here it wraps.
void WT_File::PutRelative(const WT_Logical_Point& point)
{
    PutI32(std::int32_t(std::uint32_t(point.m_x) - std::uint32_t(m_point.m_x)));
    PutI32(std::int32_t(std::uint32_t(point.m_y) - std::uint32_t(m_point.m_y)));
    m_point = point;
}

// The points are absolute, but m_point is still moved to the last one so that a relative point
// written later starts from the right place.
void WT_File::PutAsciiPoints(const WT_Logical_Point* points, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += " " + PointText(points[i]);
    Put(text);
    if (count > 0)
        m_point = points[count - 1];
}

// Starts or ends a compressed block. In text mode, or with a block already running, a request to
// start is silently ignored; a request to end does nothing when no block runs.
void WT_File::set_compressed(bool compressed)
{
    if (!compressed) {
        if (m_open)
            EndCompressedBlock();
        return;
    }
    if (!m_binary || m_compressing)
        return;
    RequireOpen();
    // Bytes buffered so far belong in front of the block and must leave uncompressed, so this
    // comes before m_compressing is set.
    flush();
    m_deflater = std::make_unique<Deflater>();
    if (deflateInit(&m_deflater->stream, Z_DEFAULT_COMPRESSION) != Z_OK) {
        m_deflater.reset();
        throw WT_Exception(WT_Result::Out_Of_Memory_Error, "the DWF compression could not start");
    }
    m_deflater->started = true;
    m_compressing = true;
}

void WT_File::open()
{
    if (m_open)
        return;
    // The header goes straight out, ahead of anything buffered. If that fails, m_open stays false
    // and the file counts as not open.
    Raw(kWT_Header, std::strlen(kWT_Header));
    m_open = true;
}

void WT_File::close()
{
    if (!m_open)
        return;
    EndCompressedBlock();
    flush();
    m_open = false;
}

// Writes the one-letter fill switch when the wanted state differs from the file's. Text mode adds
// a line end; binary mode must not, as the opcode is complete in one byte.
void WT_File::sync_fill()
{
    RequireOpen();
    if (m_desired.m_fill == m_current.m_fill)
        return;
    PutByte(m_desired.m_fill ? 'F' : 'f');
    if (!m_binary)
        PutByte('\n');
    m_current.m_fill = m_desired.m_fill;
}

// Brings the file's attributes up to the wanted ones. After each write the matching part of
// m_current is updated, so a second call with nothing changed writes nothing.
void WT_File::sync_rendition()
{
    RequireOpen();
    WT_Rendition& d = m_desired;
    WT_Rendition& c = m_current;
    if (d.m_layer != c.m_layer || d.m_layer_name != c.m_layer_name) {
        Put("(Layer " + Int(d.m_layer) + " " + WT_Quote(d.m_layer_name) + ")\n");
        c.m_layer = d.m_layer;
        c.m_layer_name = d.m_layer_name;
    }
    // m_color_written forces out the first colour even if it equals the default. With an index in
    // use the index alone decides; the RGBA values are compared only when the index is negative.
    const bool colourChanged = !m_color_written || d.m_color_index != c.m_color_index ||
                               (d.m_color_index < 0 && !(d.m_color == c.m_color));
    if (colourChanged) {
        // The binary form has one byte for the index, so a larger one such as 300 uses the text
        // form "C 300" in binary mode too.
        if (d.m_color_index >= 0 && d.m_color_index <= 255 && m_binary) {
            PutByte('c');
            PutByte(std::uint8_t(d.m_color_index));
        } else if (d.m_color_index >= 0) {
            Put("C " + Int(d.m_color_index) + "\n");
        } else if (m_binary) {
            PutByte(0x03);
            const std::uint8_t b[4] = {d.m_color.m_r, d.m_color.m_g, d.m_color.m_b, d.m_color.m_a};
            Put(b, 4);
        } else {
            Put("(Color " + ColourText(d.m_color) + ")\n");
        }
        c.m_color_index = d.m_color_index;
        c.m_color = d.m_color;
        m_color_written = true;
    }
    if (d.m_line_pattern != c.m_line_pattern)
        write_line_pattern(d.m_line_pattern);
    // The whole list is written again on any change, and an emptied list goes out as a bare
    // "(URL)".
    if (d.m_urls != c.m_urls) {
        std::string text = "(URL";
        for (const WT_URL_Item& u : d.m_urls)
            text += " (" + Int(u.m_index) + " " + WT_Quote(u.m_address) + " " + WT_Quote(u.m_name) + ")";
        Put(text + ")\n");
        c.m_urls = d.m_urls;
    }
    sync_fill();
    if (!(d.m_font == c.m_font)) {
        const WT_Font& f = d.m_font;
        Put("(Font " + WT_Quote(f.m_name) + " " + Int(f.m_bold) + "," + Int(f.m_italic) + "," +
            Int(f.m_underline) + " " + Int(f.m_charset) + " " + Int(f.m_pitch) + " " + Int(f.m_family) + " " +
            Int(f.m_height) + " " + Int(f.m_rotation) + " " + Int(f.m_width_scale) + " " + Int(f.m_spacing) + " " +
            Int(f.m_oblique) + " " + Int(f.m_flags) + ")\n");
        c.m_font = f;
    }
}

void WT_File::set_color_map(const WT_Color_Map& map)
{
    RequireOpen();
    std::string text = "(ColorMap " + Int(map.size());
    for (const WT_RGBA32& e : map.entries())
        text += " " + ColourText(e);
    Put(text + ")\n");
    m_color_map = map;
    // A colour chosen before the map is written again after it.
    m_color_written = false;
    sync_rendition();
}

void WT_File::set_color_index(int index)
{
    // The lookup throws on a bad index before m_desired is touched, so a failed call leaves the
    // wanted colour as it was. Nothing is written until the next sync.
    const WT_RGBA32 colour = m_color_map.map(index);
    m_desired.m_color_index = index;
    m_desired.m_color = colour;
}

void WT_File::write_drawing_info(const WT_Drawing_Info& info)
{
    RequireOpen();
    auto stamp = [](const char* name, const WT_Timestamp& t) {
        return std::string("(") + name + " " + Int(t.m_seconds) + " " + WT_Quote(t.m_text) + ")";
    };
    std::string text = "(DrawingInfo";
    text += " (Author " + WT_Quote(info.m_author) + ")";
    text += " (Comments " + WT_Quote(info.m_comments) + ")";
    text += " (Creator " + WT_Quote(info.m_creator) + ")";
    text += " (Description " + WT_Quote(info.m_description) + ")";
    text += " (SourceFilename " + WT_Quote(info.m_source_filename) + ")";
    text += " " + stamp("SourceCreated", info.m_source_creation_time);
    text += " " + stamp("SourceModified", info.m_source_modification_time);
    text += " " + stamp("Created", info.m_creation_time);
    text += " " + stamp("Modified", info.m_modification_time);
    text += " (NamedViewList";
    for (const WT_Named_View& v : info.m_named_views)
        text += " (NamedView " + PointText(v.m_box.m_min) + " " + PointText(v.m_box.m_max) + " " +
                WT_Quote(v.m_name) + ")";
    text += ")";
    // The units matrix goes out as its four rows.
    text += " (Units " + WT_Quote(info.m_units.m_text) + " (";
    // The matrix is stored row by row, so row 1, column 2 is element 6.
    for (int row = 0; row < 4; ++row) {
        text += "(";
        for (int col = 0; col < 4; ++col)
            text += (col ? " " : "") + DoubleText(info.m_units.m_matrix[row * 4 + col]);
        text += ")";
    }
    text += "))";
    Put(text + ")\n");
}

void WT_File::write_view(const WT_Logical_Box& view)
{
    RequireOpen();
    Put("(View " + PointText(view.m_min) + " " + PointText(view.m_max) + ")\n");
}

void WT_File::write_background(const WT_RGBA32& colour)
{
    RequireOpen();
    Put("(Background " + ColourText(colour) + ")\n");
}

// Can be called directly or from sync_rendition. Both states are set at the end, so the next sync
// finds no difference. If the file already has this pattern but another was wanted, nothing is
// written and the wanted one is simply put back.
void WT_File::write_line_pattern(int id)
{
    RequireOpen();
    // The pattern the file holds and wants already: nothing to write.
    if (id == m_current.m_line_pattern && id == m_desired.m_line_pattern)
        return;
    const char* name = WT_Line_Pattern::Name(id);
    if (!name)
        throw WT_Exception(WT_Result::Toolkit_Usage_Error, "line pattern " + Int(id) + " has no name");
    // The pattern the file draws with already (Solid from the start) is not
    // written again.
    if (id != m_current.m_line_pattern)
        Put(std::string("(LinePattern ") + name + ")\n");
    m_current.m_line_pattern = id;
    m_desired.m_line_pattern = id;
}

// Each drawable passes through here before its own opcode, since attributes apply to what follows
// them in the file.
void WT_File::BeforeDrawable()
{
    RequireOpen();
    sync_rendition();
    ++m_drawables;
}

void WT_File::PointsOpcode(char ascii, std::uint8_t binary, const WT_Logical_Point* points, std::size_t count)
{
    // An empty list writes nothing, not even pending attributes, and is not counted as a drawable.
    if (count == 0)
        return;
    BeforeDrawable();
    if (m_binary) {
        PutByte(binary);
        PutCount(count);
        // The relative points go out in runs of one buffer write each.
        constexpr std::size_t kRun = 64;
        std::uint8_t run[kRun * 8];
        for (std::size_t from = 0; from < count; from += kRun) {
            // The last run takes the rest: 150 points go out as 64, 64 and 22. m_point carries
            // over between runs, so the split leaves no trace in the file.
            const std::size_t n = std::min(kRun, count - from);
            std::uint8_t* at = run;
            for (std::size_t i = from; i < from + n; ++i) {
                const WT_Logical_Point& p = points[i];
                const std::uint32_t dx = std::uint32_t(p.m_x) - std::uint32_t(m_point.m_x);
                const std::uint32_t dy = std::uint32_t(p.m_y) - std::uint32_t(m_point.m_y);
                StoreLe32(at, dx);
                StoreLe32(at + 4, dy);
                at += 8;
                m_point = p;
            }
            Put(run, std::size_t(at - run));
        }
    } else {
        if (count > kWT_MaxPoints)
            throw WT_Exception(WT_Result::Toolkit_Usage_Error, "too many points for one DWF drawable");
        Put(std::string(1, ascii) + " " + Int(std::int64_t(count)));
        PutAsciiPoints(points, count);
        PutByte('\n');
    }
}

void WT_File::write_polyline(const std::vector<WT_Logical_Point>& points)
{
    write_polyline(points.data(), points.size());
}

void WT_File::write_polyline(const WT_Logical_Point* points, std::size_t count)
{
    // A longer polyline goes out in pieces that share their end points.
    if (count <= kWT_MaxPoints) {
        PointsOpcode('P', kWT_OpcodePolyline, points, count);
        return;
    }
    // Each piece starts on the last point of the one before, so no segment is lost. One point more
    // than kWT_MaxPoints gives a full piece and one of two points; the loop condition prevents a
    // piece with a single point. Each piece counts as a drawable of its own.
    for (std::size_t from = 0; from + 1 < count; from += kWT_MaxPoints - 1) {
        const std::size_t to = std::min(count, from + kWT_MaxPoints);
        PointsOpcode('P', kWT_OpcodePolyline, points + from, to - from);
    }
}

void WT_File::write_polygon(const std::vector<WT_Logical_Point>& points)
{
    // A polygon is a polyline drawn with fill on: the switch is turned on
    // around it when the file does not fill already.
    if (points.empty())
        return;
    RequireOpen();
    // Has to come before the test below, so that m_current.m_fill shows the state the caller
    // wants.
    sync_rendition();
    const bool around = !m_current.m_fill;
    if (around) {
        // Written without touching m_current. The sync inside PointsOpcode therefore sees no
        // difference in fill and does not switch it off again before the points.
        PutByte('F');
        if (!m_binary)
            PutByte('\n');
    }
    PointsOpcode('P', kWT_OpcodePolyline, points.data(), points.size());
    if (around) {
        PutByte('f');
        if (!m_binary)
            PutByte('\n');
    }
}

void WT_File::write_polymarker(const std::vector<WT_Logical_Point>& points)
{
    write_polymarker(points.data(), points.size());
}

// Markers are not split as polylines are; more than kWT_MaxPoints of them throws.
void WT_File::write_polymarker(const WT_Logical_Point* points, std::size_t count)
{
    PointsOpcode('M', kWT_OpcodePolymarker, points, count);
}

void WT_File::write_outline_ellipse(const WT_Logical_Point& centre, std::uint32_t major, std::uint32_t minor,
    std::uint16_t start, std::uint16_t end, std::uint16_t tilt)
{
    BeforeDrawable();
    if (m_binary) {
        PutByte('e');
        PutRelative(centre);
        PutU32(major);
        PutU32(minor);
        PutU16(start);
        PutU16(end);
        PutU16(tilt);
    } else {
        Put("E " + PointText(centre) + " " + Int(major) + "," + Int(minor) + " " + Int(start) + "," + Int(end) +
            " " + Int(tilt) + "\n");
        // PutRelative moves m_point in the binary branch; the text branch has to do it by hand.
        m_point = centre;
    }
}

// Writes several closed-up lists of points as one drawable: counts gives the length of each, and
// points holds them one after another. The counts must be positive and add up to the number of
// points, so 4 and 3 need exactly 7. This is checked before any output.
void WT_File::write_contour_set(const std::vector<std::int32_t>& counts, const std::vector<WT_Logical_Point>& points)
{
    std::size_t total = 0;
    for (std::int32_t n : counts) {
        if (n <= 0)
            throw WT_Exception(WT_Result::Toolkit_Usage_Error, "a contour without points");
        total += std::size_t(n);
    }
    if (counts.empty() || total != points.size())
        throw WT_Exception(WT_Result::Toolkit_Usage_Error, "contour counts do not match the points");
    BeforeDrawable();
    if (m_binary) {
        PutByte(kWT_OpcodeContourSet);
        PutCount(counts.size());
        for (std::int32_t n : counts)
            PutCount(std::size_t(n));
        // The steps run on across contours: the first point of one is relative to the last point
        // of the one before.
        for (const WT_Logical_Point& p : points)
            PutRelative(p);
    } else {
        std::string text = "(ContourSet " + Int(std::int64_t(counts.size()));
        for (std::int32_t n : counts)
            text += " " + Int(n);
        Put(text);
        PutAsciiPoints(points.data(), points.size());
        Put(")\n");
    }
}

// Uses the text form in both modes, with the string in hex even when it is plain ASCII. Only the
// position moves m_point; the four bounds do not.
void WT_File::write_text(const WT_Logical_Point& position, const std::u16string& text, const WT_Logical_Point bounds[4])
{
    BeforeDrawable();
    std::string out = "(Text " + PointText(position) + " " + WT_Quote16(text);
    for (int i = 0; i < 4; ++i)
        out += " " + PointText(bounds[i]);
    Put(out + ")\n");
    m_point = position;
}

void WT_File::write_image(int rows, int columns, int format, std::int32_t identifier, const WT_Color_Map* map,
    const std::vector<std::uint8_t>& data, const WT_Logical_Point& lower_left, const WT_Logical_Point& upper_right)
{
    // An unknown format gets 1 here, but the check below rejects it by its own test.
    const std::size_t per = format == WT_Image_Format::RGBA ? 4 : format == WT_Image_Format::RGB ? 3 : 1;
    if (rows <= 0 || columns <= 0 || rows > 65535 || columns > 65535 ||
        (format != WT_Image_Format::Mapped && format != WT_Image_Format::RGB && format != WT_Image_Format::RGBA) ||
        data.size() != std::size_t(rows) * std::size_t(columns) * per ||
        (format == WT_Image_Format::Mapped && (!map || map->size() < 1 || map->size() > 256)))
        throw WT_Exception(WT_Result::Toolkit_Usage_Error, "an image whose size, format or map do not agree");
    const std::size_t mapBytes = format == WT_Image_Format::Mapped ? 1 + std::size_t(map->size()) * 4 : 0;
    // The bytes after the size field, in the order written: format, columns, rows, two corners,
    // identifier, map, data size, data and closing brace. A 2 by 2 RGB image has 12 data bytes and
    // a body of 43. Any field added below must be counted here as well.
    const std::size_t body = 2 + 2 + 2 + 16 + 4 + mapBytes + 4 + data.size() + 1;
    if (body > 0xFFFFFFF0u)
        throw WT_Exception(WT_Result::Toolkit_Usage_Error, "an image too large for one DWF opcode");
    BeforeDrawable();
    PutByte('{');
    PutU32(std::uint32_t(body));
    PutU16(std::uint16_t(format));
    PutU16(std::uint16_t(columns));
    PutU16(std::uint16_t(rows));
    // The corners are absolute and leave m_point alone, so a later relative point still starts
    // from the last one before the image.
    PutI32(lower_left.m_x);
    PutI32(lower_left.m_y);
    PutI32(upper_right.m_x);
    PutI32(upper_right.m_y);
    PutI32(identifier);
    if (format == WT_Image_Format::Mapped) {
        // 256 entries are counted as 0.
        PutByte(std::uint8_t(map->size() & 0xFF));
        for (const WT_RGBA32& e : map->entries()) {
            const std::uint8_t b[4] = {e.m_r, e.m_g, e.m_b, e.m_a};
            Put(b, 4);
        }
    }
    PutU32(std::uint32_t(data.size()));
    Put(data.data(), data.size());
    PutByte('}');
    if (!m_binary)
        PutByte('\n');
}

void WT_File::write_end_of_dwf()
{
    RequireOpen();
    // The end mark has to stand uncompressed behind everything else, so the block is finished and
    // the buffer emptied before it goes straight out. The file stays open until close.
    EndCompressedBlock();
    flush();
    Raw(kWT_End, std::strlen(kWT_End));
}
