/*
 * Turns the bytes of a DWF drawing into a DwfDocument. DwfRead makes a Reader, whose Run checks
 * the header and hands the rest to Parse, a loop that takes one opcode at a time. Opcodes in
 * parentheses are first built into a tree of Nodes and then interpreted, while compressed blocks
 * are inflated and sent through Parse again. Some opcodes only change the current colour, fill,
 * layer, pattern, links, font or point, and drawables pick these up when they are made, so the
 * order of opcodes matters. Fail throws on damage, and DwfRead catches it and returns an empty
 * document.
 */
#include "core/dwf/DwfReader.h"

#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "core/dwf/WT_Opcodes.h"

namespace {

// What a compressed file may grow to once inflated.
constexpr std::size_t kMaxInflated = std::size_t(32) << 20;
// How deep extended ASCII opcodes may nest.
constexpr int kMaxDepth = 32;

// Thrown by Fail and caught in DwfRead, so it does not leave this reader; why is the text the
// caller gets.
struct Damage {
    std::string why;
};

// Marked noreturn because the callers go straight on after their check, counting on the tested
// condition from there.
[[noreturn]] void Fail(const std::string& why) { throw Damage{why}; }

// One item of an extended ASCII opcode: a word, a quoted text, or a list.
struct Node {
    // A list fills only items, and its first item is the opcode's name. A word fills only word,
    // while a text in quotes fills both word and raw16.
    bool list = false;
    std::string word; // words and texts, UTF-8
    bool text = false; // came in quotes
    bool utf16 = false; // came as hexadecimal UTF-16
    std::u16string raw16;
    std::vector<Node> items;
};

// An ASCII text of the file holds single bytes; one past ASCII is taken as
// Latin-1 and kept as UTF-8 like every other text.
void PutLatin1(std::string& out, std::uint8_t c)
{
    // The byte 0xE9 becomes 0xC3 0xA9: its top two bits go into the first byte and its lower six
    // into the second. A byte below 0x80 is the same in both encodings.
    if (c < 0x80) {
        out.push_back(char(c));
    } else {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

bool IsBlank(std::uint8_t c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Gives -1 for a byte that is no hexadecimal digit; the caller must test for it before building a
// number from the result.
int HexDigit(std::uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Serves one run: the layer, colour, font and point carry on from opcode to opcode and Run does
// not reset them. The document is held by reference and must outlive the reader.
class Reader {
public:
    explicit Reader(DwfDocument& doc) : m_doc(doc) {}

    void Run(const std::uint8_t* data, std::size_t size)
    {
        const std::size_t header = std::strlen(kWT_Header);
        // The size is tested first, so that the comparison and the look at the closing bracket
        // stay inside the data.
        if (size < header || std::memcmp(data, "(DWF V", 6) != 0 || data[header - 1] != ')')
            Fail("not a DWF file: the header is missing");
        // Six bytes stand before the version and one after it, hence the 7: in "(DWF V06.00)" the
        // header is 12 bytes long and the version 5.
        m_doc.version.assign(reinterpret_cast<const char*>(data) + 6, header - 7);
        if (m_doc.version != "06.00")
            Fail("DWF version " + m_doc.version + " is not read here");
        Parse(data + header, size - header, true);
        // A file cut off between two opcodes would parse without complaint, so the end marker is
        // what tells a complete file from a shortened one.
        if (!m_doc.ended)
            Fail("the DWF file ends without its end marker");
    }

private:
    // ---- bytes ------------------------------------------------------------------
    struct Span {
        // The bytes are borrowed, not copied, and must outlive the span. The position at must not
        // pass n, or the remaining size n - at would wrap around to a huge number.
        const std::uint8_t* p;
        std::size_t n;
        std::size_t at = 0;
        bool More() const { return at < n; }
        // Does no check of its own: callers ask More() first.
        std::uint8_t Peek() const { return p[at]; }
        std::uint8_t Byte()
        {
            if (at >= n)
                Fail("the DWF data ends inside an opcode");
            return p[at++];
        }
        void Need(std::size_t k) const
        {
            // Compares with what remains instead of adding k to at, so a huge k from a damaged
            // file cannot overflow the sum and slip through.
            if (n - at < k)
                Fail("the DWF data ends inside an opcode");
        }
        std::uint16_t U16()
        {
            Need(2);
            // Low byte first, whatever the machine's own byte order; the bytes 02 01 give 0x0102.
            const std::uint16_t v = std::uint16_t(p[at] | (p[at + 1] << 8));
            at += 2;
            return v;
        }
        std::uint32_t U32()
        {
            Need(4);
            const std::uint32_t v = std::uint32_t(p[at]) | (std::uint32_t(p[at + 1]) << 8) |
                                    (std::uint32_t(p[at + 2]) << 16) | (std::uint32_t(p[at + 3]) << 24);
            at += 4;
            return v;
        }
        std::int32_t I32() { return std::int32_t(U32()); }
    };

    std::size_t Count(Span& s)
    {
        // Counts from 1 to 255 take one byte. A zero byte says that a 16-bit number follows, to
        // which 256 is added: 00 02 00 gives 258. The result is therefore never 0 and at most
        // 65791.
        const std::uint8_t first = s.Byte();
        if (first != 0)
            return first;
        return std::size_t(s.U16()) + 256;
    }

    WT_Logical_Point Relative(Span& s)
    {
        // Binary points are offsets from the last point, and the sum becomes the new last point.
        // The addition is done unsigned because signed overflow is undefined: an offset of
        // 0xFFFFFFFF moves by -1, and a sum past the range wraps.
        const std::uint32_t dx = s.U32(), dy = s.U32();
        m_point.m_x = std::int32_t(std::uint32_t(m_point.m_x) + dx);
        m_point.m_y = std::int32_t(std::uint32_t(m_point.m_y) + dy);
        return m_point;
    }

    // ---- the opcode loop --------------------------------------------------------
    void Parse(const std::uint8_t* data, std::size_t size, bool outer)
    {
        // The span belongs to this call, but the document and the drawing state are shared, so
        // settings made inside a compressed block still hold for the opcodes after it.
        Span s{data, size};
        while (s.More()) {
            // Tested before blanks are skipped, so even a line end after the marker is refused. An
            // end marker inside a compressed block counts for the outer data as well.
            if (m_doc.ended)
                Fail("DWF data after the end marker");
            const std::uint8_t op = s.Byte();
            if (IsBlank(op))
                continue;
            switch (op) {
            case '(': Extended(s); break;
            case '{': ExtendedBinary(s, outer); break;
            case 'P': AsciiPoints(s, DwfDrawable::Kind::Polyline); break;
            case 'M': AsciiPoints(s, DwfDrawable::Kind::Polymarker); break;
            case 'E': AsciiEllipse(s); break;
            case 'C': {
                const std::int64_t index = AsciiInt(s);
                SetIndex(index);
                break;
            }
            case 'F': m_rendition.fill = true; break;
            case 'f': m_rendition.fill = false; break;
            case 'c':
                m_doc.binary = true;
                SetIndex(s.Byte());
                break;
            case kWT_OpcodeSetColorRGBA: {
                m_doc.binary = true;
                s.Need(4);
                // Read into variables one after the other because these declarations are evaluated
                // from left to right, while the order of calls among function arguments is not
                // fixed.
                const int r = s.Byte(), g = s.Byte(), b = s.Byte(), a = s.Byte();
                // An index of -1 marks a colour given directly and not taken from the colour map.
                m_rendition.color_index = -1;
                m_rendition.color = WT_RGBA32(r, g, b, a);
                break;
            }
            case kWT_OpcodePolyline: BinaryPoints(s, DwfDrawable::Kind::Polyline); break;
            case kWT_OpcodePolymarker: BinaryPoints(s, DwfDrawable::Kind::Polymarker); break;
            case kWT_OpcodeContourSet: BinaryContours(s); break;
            case 'e': BinaryEllipse(s); break;
            default: Fail("unknown DWF opcode " + std::to_string(op));
            }
        }
    }

    void SetIndex(std::int64_t index)
    {
        // The upper bound is the map in force at this moment. The colour is looked up here and
        // stored beside its index, so a colour map that comes later does not recolour what was
        // drawn before.
        if (index < 0 || index >= m_doc.color_map.size())
            Fail("a colour index outside the DWF colour map");
        m_rendition.color_index = std::int32_t(index);
        m_rendition.color = m_doc.color_map.map(int(index));
    }

    DwfDrawable& NewDrawable(DwfDrawable::Kind kind)
    {
        // Copies the current state into the new drawable, so later opcodes do not change it.
        // Callers fill in the points and use the returned reference before another drawable is
        // added. The font is not copied here, as only texts take it.
        DwfDrawable& d = m_doc.drawables.emplace_back();
        d.kind = kind;
        d.layer = m_layer;
        d.color_index = m_rendition.color_index;
        d.color = m_rendition.color;
        d.line_pattern = m_linePattern;
        d.fill = m_rendition.fill;
        d.urls = m_urls;
        return d;
    }

    void BinaryPoints(Span& s, DwfDrawable::Kind kind)
    {
        m_doc.binary = true;
        const std::size_t n = Count(s);
        // A point is two 32-bit offsets, 8 bytes. Checking them all at once keeps a false count
        // from reserving memory for points the data does not hold.
        s.Need(n * 8);
        DwfDrawable& d = NewDrawable(kind);
        d.points.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            d.points.push_back(Relative(s));
        PolygonWhenFilled(d);
    }

    void BinaryContours(Span& s)
    {
        m_doc.binary = true;
        const std::size_t rings = Count(s);
        // Each ring's count takes at least one byte, so a ring count larger than the bytes left is
        // refused before the loop.
        s.Need(rings);
        std::vector<std::int32_t> counts;
        std::size_t total = 0;
        for (std::size_t i = 0; i < rings; ++i) {
            const std::size_t n = Count(s);
            counts.push_back(std::int32_t(n));
            total += n;
        }
        s.Need(total * 8);
        DwfDrawable& d = NewDrawable(DwfDrawable::Kind::ContourSet);
        d.counts = std::move(counts);
        d.points.reserve(total);
        // The points of the rings lie one after another, and the offsets run on across ring
        // borders: the first point of a ring is relative to the last point of the ring before it.
        for (std::size_t i = 0; i < total; ++i)
            d.points.push_back(Relative(s));
    }

    void BinaryEllipse(Span& s)
    {
        m_doc.binary = true;
        // The centre and the two axes take 8 bytes each, the two angles and the tilt 2 bytes each.
        // The centre becomes the last point through Relative.
        s.Need(8 + 8 + 6);
        const WT_Logical_Point centre = Relative(s);
        DwfDrawable& d = NewDrawable(DwfDrawable::Kind::Ellipse);
        d.points.push_back(centre);
        d.major = s.U32();
        d.minor = s.U32();
        d.start = s.U16();
        d.end = s.U16();
        d.tilt = s.U16();
    }

    void ExtendedBinary(Span& s, bool outer)
    {
        m_doc.binary = true;
        const std::uint32_t size = s.U32();
        // The size counts the two opcode bytes, the body and the closing brace, so 3 means an
        // empty body and a body of 10 bytes has size 13. Anything smaller would make the
        // subtraction for bodySize wrap.
        if (size < 3)
            Fail("an extended binary DWF opcode too short");
        s.Need(size);
        const std::uint16_t op = s.U16();
        const std::uint8_t* body = s.p + s.at;
        const std::size_t bodySize = size - 3;
        // Steps over the body before it is interpreted. A skipped opcode thus needs no further
        // work, and Inflate finds the span right at the start of the following block.
        s.at += bodySize;
        if (s.Byte() != '}')
            Fail("an extended binary DWF opcode without its closing brace");
        if (op == kWT_OpcodeCompressed) {
            if (!outer)
                Fail("a compressed DWF block inside a compressed block");
            m_doc.compressed = true;
            Inflate(body, bodySize, s);
            return;
        }
        if (op == WT_Image_Format::Mapped || op == WT_Image_Format::RGB || op == WT_Image_Format::RGBA) {
            // The image gets a span of its own body only, so a wrong length inside it cannot run
            // on into the next opcodes.
            Image(Span{body, bodySize}, op);
            return;
        }
        // Other extended binary opcodes are skipped by their size.
    }

    // The compressed stream runs over this block and the blocks that follow
    // it at once; what it inflates to is read as opcodes.
    void Inflate(const std::uint8_t* first, std::size_t firstSize, Span& s)
    {
        // The destructor frees the state of zlib also when Fail leaves this method by an
        // exception.
        struct Stream {
            z_stream z{};
            ~Stream() { inflateEnd(&z); }
        } stream;
        if (inflateInit(&stream.z) != Z_OK)
            Fail("the DWF data cannot be inflated");
        std::vector<std::uint8_t> out;
        const std::uint8_t* in = first;
        std::size_t inSize = firstSize;
        bool done = false;
        while (true) {
            stream.z.next_in = const_cast<Bytef*>(in);
            stream.z.avail_in = static_cast<uInt>(inSize);
            // The buffer may fill many times for one block, so the loop goes on until the block's
            // input is used up or the stream reports its end. The state of zlib lives across
            // blocks, which lets a stream be cut at any byte.
            while (stream.z.avail_in > 0 && !done) {
                unsigned char buffer[16384];
                stream.z.next_out = buffer;
                stream.z.avail_out = sizeof buffer;
                const int status = inflate(&stream.z, Z_NO_FLUSH);
                if (status != Z_OK && status != Z_STREAM_END)
                    Fail("the compressed DWF data is damaged");
                const std::size_t made = sizeof buffer - stream.z.avail_out;
                // Tested before the bytes are added, so out never grows past the limit, however
                // small the compressed input was.
                if (out.size() + made > kMaxInflated)
                    Fail("the compressed DWF data inflates beyond what is read here");
                out.insert(out.end(), buffer, buffer + made);
                if (status == Z_STREAM_END)
                    done = true;
            }
            if (done) {
                // The stream has to end exactly with a block. Bytes left over belong to no opcode
                // and are taken as damage.
                if (stream.z.avail_in > 0)
                    Fail("bytes after the end of the compressed DWF data");
                break;
            }
            // The next block of the stream.
            if (s.at + 7 > s.n || s.p[s.at] != '{')
                Fail("the compressed DWF data ends early");
            const std::size_t save = s.at;
            s.at += 1;
            // The fixed part of a block is 7 bytes: the opening brace, 4 of size and 2 of opcode.
            // The size is then measured against what is left after its own field, as in
            // ExtendedBinary.
            const std::uint32_t size = s.U32();
            if (size < 3 || s.n - s.at < size || s.U16() != kWT_OpcodeCompressed) {
                s.at = save;
                Fail("the compressed DWF data ends early");
            }
            in = s.p + s.at;
            inSize = size - 3;
            s.at += inSize;
            if (s.Byte() != '}')
                Fail("an extended binary DWF opcode without its closing brace");
        }
        // Passing false makes a compressed block in the inflated data an error, so this recursion
        // goes one level deep. An opcode must also be complete within the inflated bytes; it
        // cannot continue in the outer data.
        Parse(out.data(), out.size(), false);
    }

    void Image(Span s, int format)
    {
        // The columns come before the rows in the data.
        const int columns = s.U16();
        const int rows = s.U16();
        WT_Logical_Point ll, ur;
        ll.m_x = s.I32();
        ll.m_y = s.I32();
        ur.m_x = s.I32();
        ur.m_y = s.I32();
        const std::int32_t id = s.I32();
        WT_Color_Map map;
        if (format == WT_Image_Format::Mapped) {
            // 256 entries are counted as 0.
            const std::size_t byte = s.Byte();
            const std::size_t n = byte == 0 ? 256 : byte;
            if (n < 1 || n > 256)
                Fail("a DWF image's colour map of " + std::to_string(n) + " entries");
            s.Need(n * 4);
            for (std::size_t i = 0; i < n; ++i) {
                const int r = s.Byte(), g = s.Byte(), b = s.Byte(), a = s.Byte();
                map.add(WT_RGBA32(r, g, b, a));
            }
        } else if (format != WT_Image_Format::RGB && format != WT_Image_Format::RGBA) {
            Fail("a DWF image of format " + std::to_string(format));
        }
        // Bytes for one pixel: four with alpha, three without, and one for an index into the
        // image's own map.
        const std::size_t per = format == WT_Image_Format::RGBA ? 4 : format == WT_Image_Format::RGB ? 3 : 1;
        const std::size_t bytes = s.U32();
        // The stored length must agree with the dimensions: 10 columns by 4 rows of RGB need
        // exactly 120 bytes. The product is worked out in size_t because two 16-bit sizes times 4
        // can pass 32 bits.
        if (rows == 0 || columns == 0 || bytes != std::size_t(rows) * std::size_t(columns) * per)
            Fail("a DWF image whose data does not fit its size");
        s.Need(bytes);
        // Need only shows that there are enough bytes; this one also refuses a body with bytes
        // left after the pixels.
        if (s.n - s.at != bytes)
            Fail("a DWF image opcode of the wrong size");
        DwfDrawable& d = NewDrawable(DwfDrawable::Kind::Image);
        d.rows = rows;
        d.columns = columns;
        d.format = format;
        d.identifier = id;
        d.image_map = map;
        // The corners are absolute coordinates and leave the last point as it was, so a relative
        // point after an image counts from the drawable before it.
        d.points = {ll, ur};
        d.data.assign(s.p + s.at, s.p + s.at + bytes);
    }

    // ---- ASCII opcodes --------------------------------------------------------
    void SkipBlanks(Span& s)
    {
        while (s.More() && IsBlank(s.Peek()))
            ++s.at;
    }

    std::int64_t AsciiInt(Span& s)
    {
        SkipBlanks(s);
        std::int64_t value = 0;
        bool negative = false;
        if (s.More() && s.Peek() == '-') {
            negative = true;
            ++s.at;
        }
        std::size_t digits = 0;
        while (s.More() && s.Peek() >= '0' && s.Peek() <= '9') {
            value = value * 10 + (s.Peek() - '0');
            // Tested after each digit, so value is at most 2^33 before the next multiplication by
            // 10 and cannot overflow 64 bits. The limit still lets through the full unsigned
            // 32-bit range that the axes of an ellipse may use; narrower ranges are checked by the
            // callers.
            if (value > std::int64_t(1) << 33)
                Fail("a DWF number out of range");
            ++s.at;
            ++digits;
        }
        // Catches a lone minus sign as well as a missing number.
        if (digits == 0)
            Fail("a DWF number expected");
        return negative ? -value : value;
    }

    std::int32_t Int32(std::int64_t v)
    {
        // The conversion would otherwise cut off the upper bits and give a wrong coordinate:
        // 4294967297 would become 1.
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            Fail("a DWF coordinate beyond 32 bits");
        return std::int32_t(v);
    }

    WT_Logical_Point AsciiPoint(Span& s)
    {
        WT_Logical_Point p;
        p.m_x = Int32(AsciiInt(s));
        if (s.Byte() != ',')
            Fail("a DWF point without its comma");
        p.m_y = Int32(AsciiInt(s));
        return p;
    }

    void AsciiPoints(Span& s, DwfDrawable::Kind kind)
    {
        const std::int64_t n = AsciiInt(s);
        // Each point takes at least four bytes (" 0,0").
        if (n < 1 || std::uint64_t(n) > kWT_MaxPoints || std::uint64_t(n) * 4 > s.n - s.at)
            Fail("a DWF point count out of range");
        DwfDrawable& d = NewDrawable(kind);
        d.points.reserve(std::size_t(n));
        for (std::int64_t i = 0; i < n; ++i)
            d.points.push_back(AsciiPoint(s));
        // ASCII points are absolute, but a binary opcode after them counts from the last one, so
        // it is kept here.
        m_point = d.points.back();
        PolygonWhenFilled(d);
    }

    // A polyline of three points or more drawn with fill on is a polygon.
    void PolygonWhenFilled(DwfDrawable& d)
    {
        // Needs the points in place, so both callers do this last. With two points the drawable
        // stays a polyline even though fill is on.
        if (d.kind == DwfDrawable::Kind::Polyline && d.fill && d.points.size() >= 3)
            d.kind = DwfDrawable::Kind::Polygon;
    }

    void AsciiEllipse(Span& s)
    {
        const WT_Logical_Point centre = AsciiPoint(s);
        const std::int64_t major = AsciiInt(s);
        if (s.Byte() != ',')
            Fail("a DWF ellipse without its comma");
        const std::int64_t minor = AsciiInt(s);
        const std::int64_t start = AsciiInt(s);
        if (s.Byte() != ',')
            Fail("a DWF ellipse without its comma");
        const std::int64_t end = AsciiInt(s), tilt = AsciiInt(s);
        // The values were read as 64-bit numbers; this check comes before the drawable is made and
        // the values are narrowed to 32 and 16 bits.
        if (major < 0 || major > 0xFFFFFFFFll || minor < 0 || minor > 0xFFFFFFFFll || start < 0 || start > 65535 ||
            end < 0 || end > 65535 || tilt < 0 || tilt > 65535)
            Fail("a DWF ellipse out of range");
        DwfDrawable& d = NewDrawable(DwfDrawable::Kind::Ellipse);
        d.points.push_back(centre);
        d.major = std::uint32_t(major);
        d.minor = std::uint32_t(minor);
        d.start = std::uint16_t(start);
        d.end = std::uint16_t(end);
        d.tilt = std::uint16_t(tilt);
        m_point = centre;
    }

    // An extended ASCII opcode after its '(' up to its ')'.
    void Extended(Span& s)
    {
        Node node;
        node.list = true;
        // The whole opcode is read into a tree before any of it is interpreted, so an unknown one
        // can be dropped without knowing its operands.
        ParseList(s, node, 1);
        Interpret(node);
    }

    void ParseList(Span& s, Node& list, int depth)
    {
        // The depth bounds the recursion, so a long run of opening brackets ends in an error and
        // not in an exhausted stack. Nesting of 32 levels is still read.
        if (depth > kMaxDepth)
            Fail("DWF opcodes nested too deep");
        while (true) {
            SkipBlanks(s);
            const std::uint8_t c = s.Byte();
            if (c == ')')
                return;
            if (c == '(') {
                // The reference stays valid through the recursive call because that call appends
                // to the child's items, not to this list.
                Node& child = list.items.emplace_back();
                child.list = true;
                ParseList(s, child, depth + 1);
            } else if (c == '\'') {
                Node& child = list.items.emplace_back();
                child.text = true;
                while (true) {
                    const std::uint8_t t = s.Byte();
                    // There is no escape for a quote inside such a text: the next single quote
                    // ends it.
                    if (t == '\'')
                        break;
                    PutLatin1(child.word, t);
                    // The text is also kept one unit per byte, since Latin-1 values equal their
                    // UTF-16 units, so both kinds of quoted text offer raw16.
                    child.raw16.push_back(char16_t(t));
                }
            } else if (c == '"') {
                Node& child = list.items.emplace_back();
                child.text = true;
                std::u16string text;
                while (true) {
                    // The closing quote is looked for before four digits are demanded, so an empty
                    // text is accepted and one that ends in the middle of a unit is not.
                    if (s.More() && s.Peek() == '"') {
                        ++s.at;
                        break;
                    }
                    s.Need(4);
                    int unit = 0;
                    for (int k = 0; k < 4; ++k) {
                        const int h = HexDigit(s.Byte());
                        if (h < 0)
                            Fail("a DWF text with a broken hexadecimal digit");
                        // The first digit is the highest: 0041 gives 0x41, the letter A.
                        unit = unit * 16 + h;
                    }
                    text.push_back(char16_t(unit));
                }
                child.word = DwfUtf8(text);
                child.utf16 = true;
                child.raw16 = std::move(text);
            } else {
                Node& child = list.items.emplace_back();
                // The word takes this byte and goes on up to a blank, bracket or quote, which is
                // left in the span for the loop to handle. A pair such as 10,-5 thus stays one
                // word.
                PutLatin1(child.word, c);
                while (s.More() && !IsBlank(s.Peek()) && s.Peek() != '(' && s.Peek() != ')' && s.Peek() != '\'' &&
                       s.Peek() != '"')
                    PutLatin1(child.word, s.Byte());
            }
        }
    }

    // ---- interpreting extended ASCII opcodes ------------------------------------
    static const Node& Item(const Node& n, std::size_t i)
    {
        // Index 0 is the opcode's name, so its operands start at 1. A missing operand is reported
        // here, which spares callers a check of the item count.
        if (i >= n.items.size())
            Fail("a DWF opcode with too few operands");
        return n.items[i];
    }

    static const std::string& Word(const Node& n, std::size_t i)
    {
        const Node& item = Item(n, i);
        if (item.list)
            Fail("a DWF operand in brackets where a value stands");
        return item.word;
    }

    static std::int64_t Number(const std::string& word, std::int64_t lo, std::int64_t hi)
    {
        // Twenty characters hold the longest 64-bit number, a minus sign and 19 digits.
        if (word.empty() || word.size() > 20)
            Fail("a DWF number expected");
        // strtoll sets errno on overflow but does not clear it on success, so a value left from an
        // earlier call would look like a failure.
        errno = 0;
        char* end = nullptr;
        const long long v = std::strtoll(word.c_str(), &end, 10);
        // The word must be used up to its end, so 12a is refused and not read as 12.
        if (errno != 0 || *end != '\0' || v < lo || v > hi)
            Fail("a DWF number out of range: " + word.substr(0, 40));
        return v;
    }

    static std::int64_t Number(const Node& n, std::size_t i, std::int64_t lo, std::int64_t hi)
    {
        return Number(Word(n, i), lo, hi);
    }

    static std::vector<std::int64_t> Numbers(const std::string& word, std::size_t count, std::int64_t lo,
        std::int64_t hi)
    {
        std::vector<std::int64_t> out;
        std::size_t from = 0;
        while (true) {
            const std::size_t comma = word.find(',', from);
            // For 10,-5 the first part runs from 0 to the comma at 2, and the second from 3 to the
            // end. A comma at the end leaves an empty part, which Number refuses.
            out.push_back(Number(word.substr(from, comma == std::string::npos ? std::string::npos : comma - from), lo,
                hi));
            // Stops at the first part too many, so a long word is not worked through to its end.
            if (out.size() > count)
                Fail("a DWF value with too many parts");
            if (comma == std::string::npos)
                break;
            from = comma + 1;
        }
        if (out.size() != count)
            Fail("a DWF value with too few parts");
        return out;
    }

    static WT_Logical_Point Point(const Node& n, std::size_t i)
    {
        const auto v = Numbers(Word(n, i), 2, std::numeric_limits<std::int32_t>::min(),
            std::numeric_limits<std::int32_t>::max());
        return WT_Logical_Point{std::int32_t(v[0]), std::int32_t(v[1])};
    }

    static WT_RGBA32 Colour(const Node& n, std::size_t i)
    {
        const auto v = Numbers(Word(n, i), 4, 0, 255);
        return WT_RGBA32(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
    }

    static double Real(const Node& n, std::size_t i)
    {
        const std::string& w = Word(n, i);
        if (w.empty() || w.size() > 40)
            Fail("a DWF real number expected");
        char* end = nullptr;
        const double v = std::strtod(w.c_str(), &end);
        // As with whole numbers, characters left over after the value make the word invalid.
        if (*end != '\0')
            Fail("a DWF real number expected");
        return v;
    }

    static void Stamp(const Node& n, WT_Timestamp& t)
    {
        t.m_seconds = std::int32_t(Number(n, 1, std::numeric_limits<std::int32_t>::min(),
            std::numeric_limits<std::int32_t>::max()));
        t.m_text = Word(n, 2);
    }

    void Info(const Node& block)
    {
        WT_Drawing_Info& info = m_doc.info;
        m_doc.has_info = true;
        // Starts after the block's own name. When an item comes twice the later one replaces the
        // earlier, except for named views, which add up.
        for (std::size_t i = 1; i < block.items.size(); ++i) {
            const Node& item = block.items[i];
            if (!item.list || item.items.empty())
                Fail("a DWF drawing information item that is no opcode");
            const std::string& name = Word(item, 0);
            if (name == "Author")
                info.m_author = Word(item, 1);
            else if (name == "Comments")
                info.m_comments = Word(item, 1);
            else if (name == "Creator")
                info.m_creator = Word(item, 1);
            else if (name == "Description")
                info.m_description = Word(item, 1);
            else if (name == "SourceFilename")
                info.m_source_filename = Word(item, 1);
            // The times under their names of the format, and under the
            // longer names that earlier files of ours carry.
            else if (name == "SourceCreated" || name == "SourceCreationTime")
                Stamp(item, info.m_source_creation_time);
            else if (name == "SourceModified" || name == "SourceModificationTime")
                Stamp(item, info.m_source_modification_time);
            else if (name == "Created" || name == "CreationTime")
                Stamp(item, info.m_creation_time);
            else if (name == "Modified" || name == "ModificationTime")
                Stamp(item, info.m_modification_time);
            else if (name == "NamedViewList") {
                for (std::size_t k = 1; k < item.items.size(); ++k) {
                    const Node& v = item.items[k];
                    if (!v.list || Word(v, 0) != "NamedView")
                        Fail("a DWF named view list with something else in it");
                    // A view is given by two corner points and its name.
                    info.m_named_views.push_back(WT_Named_View{{Point(v, 1), Point(v, 2)}, Word(v, 3)});
                }
            } else if (name == "Units") {
                info.m_units.m_text = Word(item, 1);
                // Four rows of four, or (in earlier files of ours) one
                // list of sixteen.
                const Node& m = Item(item, 2);
                if (!m.list)
                    Fail("a DWF units matrix that is no list");
                // Both forms fill the same 16 places row by row: row 2, column 3 of the nested
                // form lands in place 11.
                if (m.items.size() == 16) {
                    for (std::size_t k = 0; k < 16; ++k)
                        info.m_units.m_matrix[k] = Real(m, k);
                } else if (m.items.size() == 4) {
                    for (std::size_t row = 0; row < 4; ++row) {
                        const Node& r = Item(m, row);
                        if (!r.list || r.items.size() != 4)
                            Fail("a DWF units matrix row of other than 4 values");
                        for (std::size_t col = 0; col < 4; ++col)
                            info.m_units.m_matrix[row * 4 + col] = Real(r, col);
                    }
                } else {
                    Fail("a DWF units matrix of other than 4 rows of 4 values");
                }
            }
            // Other information is skipped.
        }
    }

    void Interpret(const Node& n)
    {
        // An opcode with nothing between its brackets has no item 0 and is refused here.
        const std::string& name = Word(n, 0);
        if (name == "EndOfDWF") {
            m_doc.ended = true;
        } else if (name == "DrawingInfo") {
            Info(n);
        } else if (name == "View") {
            m_doc.has_view = true;
            m_doc.view = WT_Logical_Box{Point(n, 1), Point(n, 2)};
        } else if (name == "Background") {
            m_doc.has_background = true;
            m_doc.background = Colour(n, 1);
        } else if (name == "ColorMap") {
            const std::int64_t count = Number(n, 1, 1, 65535);
            // The name and the count come before the entries, so a map of 3 colours has 5 items.
            // An exact match also refuses surplus entries.
            if (n.items.size() != std::size_t(count) + 2)
                Fail("a DWF colour map whose count does not match its entries");
            WT_Color_Map map;
            for (std::int64_t i = 0; i < count; ++i)
                map.add(Colour(n, std::size_t(i) + 2));
            // Replaces the whole map but leaves the current colour alone; the new map takes effect
            // with the next colour index.
            m_doc.color_map = map;
        } else if (name == "Color") {
            m_rendition.color_index = -1;
            m_rendition.color = Colour(n, 1);
        } else if (name == "Layer") {
            m_layer = std::int32_t(Number(n, 1, 0, std::numeric_limits<std::int32_t>::max()));
            // A layer selected again replaces its stored name, and the drawables that follow carry
            // its number.
            m_doc.layers[m_layer] = Word(n, 2);
        } else if (name == "LinePattern") {
            const int id = WT_Line_Pattern::FromName(Word(n, 1));
            if (id == 0)
                Fail("an unknown DWF line pattern");
            m_linePattern = id;
            ++m_doc.line_pattern_opcodes;
        } else if (name == "URL") {
            // The opcode replaces the current links as a whole, so one without items ends linking
            // for the drawables that follow.
            m_urls.clear();
            for (std::size_t i = 1; i < n.items.size(); ++i) {
                const Node& u = n.items[i];
                if (!u.list)
                    Fail("a DWF URL item that is no list");
                m_urls.push_back(WT_URL_Item{std::int32_t(Number(u, 0, 0, std::numeric_limits<std::int32_t>::max())),
                    Word(u, 1), Word(u, 2)});
            }
        } else if (name == "Font") {
            WT_Font f;
            f.m_name = Word(n, 1);
            const auto style = Numbers(Word(n, 2), 3, 0, 1);
            f.m_bold = style[0] != 0;
            f.m_italic = style[1] != 0;
            f.m_underline = style[2] != 0;
            f.m_charset = int(Number(n, 3, 0, 255));
            f.m_pitch = int(Number(n, 4, 0, 255));
            f.m_family = int(Number(n, 5, 0, 255));
            f.m_height = std::int32_t(Number(n, 6, std::numeric_limits<std::int32_t>::min(),
                std::numeric_limits<std::int32_t>::max()));
            f.m_rotation = std::uint16_t(Number(n, 7, 0, 65535));
            f.m_width_scale = std::uint16_t(Number(n, 8, 0, 65535));
            f.m_spacing = std::uint16_t(Number(n, 9, 0, 65535));
            f.m_oblique = std::uint16_t(Number(n, 10, 0, 65535));
            f.m_flags = std::int32_t(Number(n, 11, std::numeric_limits<std::int32_t>::min(),
                std::numeric_limits<std::int32_t>::max()));
            // Holds for the texts that follow; each one takes its own copy, so a later font does
            // not change it.
            m_font = f;
        } else if (name == "Text") {
            const Node& t = Item(n, 2);
            // Only quoted texts fill raw16, from which the text is taken; a bare word would give
            // an empty one.
            if (!t.text)
                Fail("a DWF text without its text");
            DwfDrawable& d = NewDrawable(DwfDrawable::Kind::Text);
            d.points.push_back(Point(n, 1));
            // The insertion point is item 1 and the text item 2, so the four further points are
            // items 3 to 6. They are stored behind the insertion point, as points 1 to 4.
            for (std::size_t k = 0; k < 4; ++k)
                d.points.push_back(Point(n, 3 + k));
            d.text = t.raw16;
            d.font = m_font;
            m_point = d.points[0];
        } else if (name == "ContourSet") {
            const std::int64_t rings = Number(n, 1, 1, std::int64_t(kWT_MaxPoints));
            std::vector<std::int32_t> counts;
            std::size_t total = 0;
            for (std::int64_t i = 0; i < rings; ++i) {
                // A ring count larger than the items present fails at the first missing one, so
                // the loop does not run beyond the opcode's items.
                counts.push_back(std::int32_t(Number(n, std::size_t(i) + 2, 1, std::int64_t(kWT_MaxPoints))));
                total += std::size_t(counts.back());
            }
            // For two rings of 4 and 3 points there are 2 + 2 + 7 = 11 items, and the points start
            // at item 4. As each ring has at least one point, a last point exists below.
            if (n.items.size() != 2 + std::size_t(rings) + total)
                Fail("a DWF contour set whose counts do not match its points");
            DwfDrawable& d = NewDrawable(DwfDrawable::Kind::ContourSet);
            d.counts = counts;
            for (std::size_t k = 0; k < total; ++k)
                d.points.push_back(Point(n, 2 + std::size_t(rings) + k));
            m_point = d.points.back();
        }
        // Other extended opcodes are skipped whole.
    }

    DwfDocument& m_doc;
    // The colour and fill in force, which new drawables copy. It starts with fill off and an index
    // of -1, a colour that comes from no map.
    struct {
        std::int32_t color_index = -1;
        WT_RGBA32 color;
        bool fill = false;
    } m_rendition;
    std::int32_t m_layer = 0;
    int m_linePattern = WT_Line_Pattern::Solid;
    std::vector<WT_URL_Item> m_urls;
    WT_Font m_font;
    // The point that relative binary coordinates count from. ASCII drawables set it too, so both
    // kinds can be mixed in one file.
    WT_Logical_Point m_point;
};

} // namespace

std::string DwfUtf8(const std::u16string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t code = text[i];
        // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The test for a following
        // unit keeps a high surrogate at the very end from reading past the text.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (std::uint32_t(text[i + 1]) - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            // Half of a pair stands for no character and has no valid UTF-8 form, so the
            // replacement character is written.
            code = 0xFFFD;
        }
        // The lead byte tells the length and each further byte carries six bits: 0x20AC becomes E2
        // 82 AC, and 0x1F600 becomes F0 9F 98 80.
        if (code < 0x80) {
            out.push_back(char(code));
        } else if (code < 0x800) {
            out.push_back(char(0xC0 | (code >> 6)));
            out.push_back(char(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(char(0xE0 | (code >> 12)));
            out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(char(0x80 | (code & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (code >> 18)));
            out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(char(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

bool DwfRead(const std::uint8_t* data, std::size_t size, DwfDocument& document, std::string* why)
{
    // Clears what the caller's document held, so results of an earlier read do not mix with this
    // one.
    document = DwfDocument();
    try {
        Reader reader(document);
        reader.Run(data, size);
        return true;
    } catch (const Damage& damage) {
        // The reason is optional, and on success the caller's string is left untouched.
        if (why)
            *why = damage.why;
    } catch (const std::bad_alloc&) {
        if (why)
            *why = "not enough memory to read the DWF file";
    } catch (const WT_Exception& e) {
        if (why)
            *why = e.what();
    }
    // Reached after a caught failure: the drawables read before the damage are dropped, so the
    // caller gets either a whole document or an empty one.
    document = DwfDocument();
    return false;
}
