// The DWF writer and reader: bytes written by hand from the file layout
// (header, opcodes, relative binary points, compressed blocks), what the
// writer writes reading back the same, and damaged files refused.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/dwf/DwfReader.h"
#include "core/dwf/WT_File.h"

namespace {

// Appending one at a time keeps zero bytes in the string: Bytes({3, 0}) is two characters long,
// where a literal would end at the zero.
std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(char(v));
    return s;
}

// The cast to unsigned gives negative numbers their two's complement bytes. The least significant
// byte comes first: 300 becomes 2C 01 00 00 and -15 becomes F1 FF FF FF.
std::string Le32(std::int32_t v)
{
    const auto u = std::uint32_t(v);
    return Bytes({int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF), int(u >> 24)});
}

// Collects what a WT_File writes. The action holds a pointer to this object, so a Sink is declared
// before its WT_File, outlives it and must stay in place. Returning true tells the writer that the
// bytes were accepted.
struct Sink {
    std::string bytes;
    WT_File::Write_Action Action()
    {
        return [this](const void* data, std::size_t size) {
            bytes.append(static_cast<const char*>(data), size);
            return true;
        };
    }
};

// A failed read is reported with the reader's reason but does not stop the test, since a function
// that returns a value cannot use ASSERT. Callers that index the drawables therefore ASSERT on
// their number first.
DwfDocument Read(const std::string& bytes)
{
    DwfDocument doc;
    std::string why;
    EXPECT_TRUE(DwfRead(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), doc, &why)) << why;
    return doc;
}

// A refusal counts when three things hold: the reader returns false, gives a reason, and leaves no
// drawables behind that a caller could take for a whole drawing.
bool Refused(const std::string& bytes)
{
    DwfDocument doc;
    std::string why;
    const bool ok = DwfRead(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), doc, &why);
    return !ok && !why.empty() && doc.drawables.empty();
}

TEST(WT_File, AsciiPolylineIsTheHeaderTheOpcodeAndAbsolutePoints)
{
    Sink sink;
    {
        WT_File file;
        file.set_write_action(sink.Action());
        file.open();
        file.write_polyline({{1, 2}, {-30, 400}});
        file.write_end_of_dwf();
        file.close();
    }
    // The first drawable carries the colour the file starts with (opaque
    // black), written before it.
    EXPECT_EQ(sink.bytes, "(DWF V06.00)(Color 0,0,0,255)\nP 2 1,2 -30,400\n(EndOfDWF)");
}

TEST(WT_File, DrawingInfoTakesThePublishedTimeOpcodesAndAUnitsMatrixOfFourRows)
{
    Sink sink;
    {
        WT_File file;
        file.set_write_action(sink.Action());
        file.open();
        WT_Drawing_Info info;
        info.m_author = "Vozuruz";
        info.m_source_creation_time = {5, "a"};
        info.m_source_modification_time = {6, "b"};
        info.m_creation_time = {7, "c"};
        info.m_modification_time = {8, "d"};
        // In row order i % 5 == 0 picks 0, 5, 10 and 15, the diagonal. Entry 3 is row 0, column 3,
        // so a matrix written column by column would put the 7 at the start of the last row and
        // fail the comparison.
        for (int i = 0; i < 16; ++i)
            info.m_units.m_matrix[i] = i % 5 == 0 ? 2.5 : 0.0;
        info.m_units.m_matrix[3] = 7;
        info.m_units.m_text = "m";
        file.write_drawing_info(info);
        file.close();
    }
    const std::string expected = "(DrawingInfo (Author Vozuruz) (Comments '') (Creator '') (Description '') "
                                 "(SourceFilename '') (SourceCreated 5 a) (SourceModified 6 b) (Created 7 c) "
                                 "(Modified 8 d) (NamedViewList) "
                                 "(Units m ((2.5 0 0 7)(0 2.5 0 0)(0 0 2.5 0)(0 0 0 2.5))))\n";
    EXPECT_NE(sink.bytes.find(expected), std::string::npos) << sink.bytes;

    // Files written before carry the longer time names and the matrix as
    // one list of sixteen: they read the same.
    const std::string before = "(DWF V06.00)(DrawingInfo (CreationTime 7 c) (SourceCreationTime 5 a) "
                               "(ModificationTime 8 d) (SourceModificationTime 6 b) "
                               "(Units m (2.5 0 0 7 0 2.5 0 0 0 0 2.5 0 0 0 0 2.5)))\n(EndOfDWF)";
    // Nothing above wrote the end marker, so it is added by hand; without it the reader refuses
    // the file. The second file also lists its items in another order, which must not matter.
    for (const std::string& bytes : {sink.bytes + "(EndOfDWF)", before}) {
        const DwfDocument doc = Read(bytes);
        EXPECT_EQ(doc.info.m_source_creation_time.m_seconds, 5);
        EXPECT_EQ(doc.info.m_source_modification_time.m_text, "b");
        EXPECT_EQ(doc.info.m_creation_time.m_seconds, 7);
        EXPECT_EQ(doc.info.m_modification_time.m_text, "d");
        EXPECT_EQ(doc.info.m_units.m_matrix[3], 7.0);
        EXPECT_EQ(doc.info.m_units.m_matrix[5], 2.5);
        EXPECT_EQ(doc.info.m_units.m_matrix[15], 2.5);
    }
    EXPECT_TRUE(Refused("(DWF V06.00)(DrawingInfo (Units m ((1 0 0)(0 1 0 0)(0 0 1 0)(0 0 0 1))))(EndOfDWF)"));
}

TEST(WT_File, BinaryPolylinePointsAreRelativeToThePointBefore)
{
    Sink sink;
    WT_File file;
    file.set_write_action(sink.Action());
    file.set_binary(true);
    file.open();
    file.set_color_map(WT_Color_Map({WT_RGBA32(255, 0, 0), WT_RGBA32(0, 0, 255)}));
    // The writer may still hold bytes back, so they are flushed before the sink is measured;
    // otherwise the map could land after the mark and spoil the comparison.
    file.flush();
    const std::size_t afterMap = sink.bytes.size();
    file.set_color_index(1);
    file.write_polyline({{10, 20}, {15, 5}});
    // The point before is the last one of the previous drawable, not the start of this one: 16,6
    // after 15,5 is written as 1,1, and 16,7 as 0,1. The very first point counts from 0,0.
    file.write_polyline({{16, 6}, {16, 7}});
    file.write_end_of_dwf();
    // 'p' (0x70): a count byte, then 32-bit points relative to the point
    // before (0x10 would carry 16-bit points).
    const std::string expected = Bytes({'c', 1}) + Bytes({0x70, 2}) + Le32(10) + Le32(20) + Le32(5) + Le32(-15) +
                                 Bytes({0x70, 2}) + Le32(1) + Le32(1) + Le32(0) + Le32(1) + "(EndOfDWF)";
    EXPECT_EQ(sink.bytes.substr(afterMap), expected);
    const DwfDocument doc = Read(sink.bytes);
    ASSERT_EQ(doc.drawables.size(), 2u);
    EXPECT_EQ(doc.drawables[1].points, (std::vector<WT_Logical_Point>{{16, 6}, {16, 7}}));
    EXPECT_EQ(doc.drawables[1].color, WT_RGBA32(0, 0, 255));
    EXPECT_EQ(doc.drawables[1].color_index, 1);
}

TEST(WT_File, PolygonsContourSetsAndImagesTakeThePublishedBinaryForms)
{
    Sink sink;
    WT_File file;
    file.set_write_action(sink.Action());
    file.set_binary(true);
    file.open();
    file.desired_rendition().m_color = WT_RGBA32(1, 2, 3, 255);
    file.sync_rendition();
    file.flush();
    const std::size_t before = sink.bytes.size();
    // A polygon: fill on, a 'p' polyline, fill off again.
    file.write_polygon({{0, 0}, {10, 0}, {10, 10}});
    // A contour set: 'k', the ring count, each ring's count, 32-bit points.
    file.write_contour_set({3}, {{0, 0}, {4, 0}, {4, 4}});
    // A colour-mapped image: '{', the size of the rest, opcode 0x0005,
    // columns, rows, the corners, the identifier, the map's count byte and
    // entries, the data size and the indices, '}'.
    WT_Color_Map map({WT_RGBA32(1, 2, 3), WT_RGBA32(4, 5, 6)});
    // The call takes rows before columns, but columns come first in the bytes: 3, 0, 2, 0.
    file.write_image(2, 3, WT_Image_Format::Mapped, 7, &map, {0, 1, 0, 1, 0, 1}, {0, 0}, {30, 20});
    file.flush();
    const std::string polygon = Bytes({'F', 0x70, 3}) + Le32(0) + Le32(0) + Le32(10) + Le32(0) + Le32(0) +
                                Le32(10) + "f";
    // The polygon ended at 10,10, so the first point 0,0 is written as -10,-10: the relative point
    // runs on from one opcode to the next, even with fill switched off in between.
    const std::string contour = Bytes({0x6B, 1, 3}) + Le32(-10) + Le32(-10) + Le32(4) + Le32(0) + Le32(0) + Le32(4);
    // The size 46 covers what follows it: 2 for the opcode, 4 for columns and rows, 16 for the
    // corners, 4 for the identifier, 9 for the map, 4 for the data size, 6 indices and the closing
    // brace. The corners are absolute: the contour set ended at 4,4 and yet 0,0 is written as
    // zeros.
    const std::string image = "{" + Le32(46) + Bytes({0x05, 0x00, 3, 0, 2, 0}) + Le32(0) + Le32(0) + Le32(30) +
                              Le32(20) + Le32(7) + Bytes({2, 1, 2, 3, 255, 4, 5, 6, 255}) + Le32(6) +
                              Bytes({0, 1, 0, 1, 0, 1}) + "}";
    EXPECT_EQ(sink.bytes.substr(before), polygon + contour + image);
    file.write_end_of_dwf();
    const DwfDocument doc = Read(sink.bytes);
    ASSERT_EQ(doc.drawables.size(), 3u);
    EXPECT_EQ(doc.drawables[0].kind, DwfDrawable::Kind::Polygon);
    EXPECT_EQ(doc.drawables[1].kind, DwfDrawable::Kind::ContourSet);
    EXPECT_EQ(doc.drawables[2].kind, DwfDrawable::Kind::Image);
    EXPECT_EQ(doc.drawables[2].columns, 3);
    EXPECT_EQ(doc.drawables[2].rows, 2);
}

TEST(WT_File, ALinePatternIsWrittenWhenItChanges)
{
    Sink sink;
    WT_File file;
    file.set_write_action(sink.Action());
    file.open();
    file.write_line_pattern(WT_Line_Pattern::Solid); // what the file starts with
    file.write_line_pattern(WT_Line_Pattern::Long_Dash);
    file.write_line_pattern(WT_Line_Pattern::Long_Dash);
    file.write_polyline({{0, 0}, {1, 1}});
    file.write_line_pattern(WT_Line_Pattern::Solid);
    file.write_polyline({{1, 1}, {2, 2}});
    file.write_end_of_dwf();
    auto count = [&](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = sink.bytes.find(text); at != std::string::npos; at = sink.bytes.find(text, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("(LinePattern Long_Dash)"), 1u);
    EXPECT_EQ(count("(LinePattern Solid)"), 1u);
    const DwfDocument doc = Read(sink.bytes);
    ASSERT_EQ(doc.drawables.size(), 2u);
    EXPECT_EQ(doc.drawables[0].line_pattern, WT_Line_Pattern::Long_Dash);
    EXPECT_EQ(doc.drawables[1].line_pattern, WT_Line_Pattern::Solid);
}

TEST(WT_File, CountsAboveOneByteTakeAZeroAndTwoMoreBytes)
{
    Sink sink;
    WT_File file;
    file.set_write_action(sink.Action());
    file.set_binary(true);
    file.open();
    std::vector<WT_Logical_Point> points(300);
    for (int i = 0; i < 300; ++i)
        points[std::size_t(i)] = {i, -i};
    file.flush();
    const std::size_t before = sink.bytes.size();
    file.write_polymarker(points);
    file.flush();
    // Colour first (0x03 and four bytes), then 'm' (0x6D, 32-bit points),
    // 0, 300 - 256 = 44.
    ASSERT_GE(sink.bytes.size(), before + 9);
    // Skips the five bytes of the colour. A count of 1 to 255 fits one byte; 0 announces two more
    // bytes holding the count less 256, low byte first, so 300 gives 0, 44, 0 and 256 would give
    // three zeros.
    EXPECT_EQ(sink.bytes.substr(before + 5, 4), Bytes({0x6D, 0, 44, 0}));
    file.write_end_of_dwf();
    const DwfDocument doc = Read(sink.bytes);
    ASSERT_EQ(doc.drawables.size(), 1u);
    EXPECT_EQ(doc.drawables[0].points, points);
}

TEST(WT_File, CompressedDataInflatesToTheSameOpcodes)
{
    // Writes the same drawing with or without compression. The bytes are copied out before the
    // file is closed, so the test also relies on write_end_of_dwf to finish the zlib stream and
    // hand it to the sink.
    auto write = [](bool compressed) {
        Sink sink;
        WT_File file;
        file.set_write_action(sink.Action());
        file.set_binary(true);
        file.open();
        // Comes before compression is switched on, so it stays readable in both files and belongs
        // to the shared start checked below.
        file.write_background(WT_RGBA32(255, 255, 255));
        file.set_compressed(compressed);
        for (int i = 0; i < 2000; ++i)
            file.write_polyline({{i, 0}, {i, 1000}});
        file.write_end_of_dwf();
        return sink.bytes;
    };
    const std::string plain = write(false), packed = write(true);
    // From the second polyline on, the relative points are the same each time: 1,-1000 and 0,1000.
    // Such repetition packs far below a quarter, so missing compression shows here.
    ASSERT_LT(packed.size(), plain.size() / 4);
    // The compressed file: the same start, then one '{' block of opcode
    // 0x0011 whose payload zlib inflates to the plain file's opcodes.
    const std::string head = "(DWF V06.00)(Background 255,255,255,255)\n";
    ASSERT_EQ(packed.substr(0, head.size()), head);
    ASSERT_EQ(packed.substr(packed.size() - 10), "(EndOfDWF)");
    std::string stream;
    std::size_t at = head.size();
    // The size counts from behind its own field: two bytes of opcode, the payload and the closing
    // brace. The payload is thus size - 3 bytes starting at offset 7, and the next block begins 5
    // + size further on. A size of 103 means 100 payload bytes and a step of 108.
    while (at < packed.size() - 10) {
        ASSERT_EQ(packed[at], '{');
        std::uint32_t size = 0;
        std::memcpy(&size, packed.data() + at + 1, 4);
        ASSERT_EQ(Bytes({0x11, 0x00}), packed.substr(at + 5, 2));
        // The blocks cut one zlib stream into pieces, so the payloads are joined before inflating;
        // a piece from the middle would not inflate by itself.
        stream += packed.substr(at + 7, size - 3);
        ASSERT_EQ(packed[at + 5 + size - 1], '}');
        at += 5 + size;
    }
    std::vector<unsigned char> out(plain.size() + 16);
    uLongf outSize = uLongf(out.size());
    ASSERT_EQ(uncompress(out.data(), &outSize, reinterpret_cast<const Bytef*>(stream.data()), uLong(stream.size())),
        Z_OK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out.data()), outSize),
        plain.substr(head.size(), plain.size() - head.size() - 10));
    const DwfDocument a = Read(plain), b = Read(packed);
    EXPECT_TRUE(b.compressed);
    ASSERT_EQ(a.drawables.size(), 2000u);
    ASSERT_EQ(b.drawables.size(), 2000u);
    // Each point is relative to the one before, so the last polyline comes out right only if the
    // whole chain ahead of it did.
    EXPECT_EQ(b.drawables[1999].points, (std::vector<WT_Logical_Point>{{1999, 0}, {1999, 1000}}));
}

TEST(WT_File, AsciiNeverCompresses)
{
    Sink sink;
    WT_File file;
    file.set_write_action(sink.Action());
    file.open();
    // The call is ignored rather than refused: the file is in text form, so compressed() stays
    // false and no extended block, which would open with a brace, appears.
    file.set_compressed(true);
    EXPECT_FALSE(file.compressed());
    file.write_polyline({{0, 0}, {1, 1}});
    file.write_end_of_dwf();
    EXPECT_EQ(sink.bytes.find('{'), std::string::npos);
}

TEST(WT_File, AttributesAreWrittenOnlyWhenTheyChange)
{
    Sink sink;
    WT_File file;
    file.set_write_action(sink.Action());
    file.open();
    file.set_color_map(WT_Color_Map({WT_RGBA32(1, 2, 3), WT_RGBA32(4, 5, 6)}));
    file.set_color_index(0);
    file.desired_rendition().m_layer = 3;
    file.desired_rendition().m_layer_name = "Trees and shrubs";
    file.desired_rendition().m_urls = {WT_URL_Item{0, "http://example.org/a", "http://example.org/a"}};
    file.write_polyline({{0, 0}, {1, 1}});
    file.flush();
    const std::size_t mark = sink.bytes.size();
    file.write_polyline({{2, 2}, {3, 3}});
    file.flush();
    EXPECT_EQ(sink.bytes.substr(mark), "P 2 2,2 3,3\n");
    file.set_color_index(1);
    file.write_polyline({{2, 2}, {3, 3}});
    file.write_end_of_dwf();
    EXPECT_NE(sink.bytes.find("(Layer 3 'Trees and shrubs')\n"), std::string::npos);
    EXPECT_NE(sink.bytes.find("(URL (0 http://example.org/a http://example.org/a))\n"), std::string::npos);
    const DwfDocument doc = Read(sink.bytes);
    ASSERT_EQ(doc.drawables.size(), 3u);
    EXPECT_EQ(doc.layers.at(3), "Trees and shrubs");
    EXPECT_EQ(doc.drawables[0].color, WT_RGBA32(1, 2, 3));
    EXPECT_EQ(doc.drawables[2].color, WT_RGBA32(4, 5, 6));
    // Layer and link were set once, before the first polyline, and hold until changed, so the
    // third drawable still carries them.
    EXPECT_EQ(doc.drawables[2].layer, 3);
    ASSERT_EQ(doc.drawables[2].urls.size(), 1u);
    EXPECT_EQ(doc.drawables[2].urls[0].m_address, "http://example.org/a");
}

TEST(WT_File, TextsAreQuotedAsTheLayoutSays)
{
    EXPECT_EQ(WT_Quote("Feet"), "Feet");
    EXPECT_EQ(WT_Quote("Long name"), "'Long name'");
    EXPECT_EQ(WT_Quote(""), "''");
    // U+00E4 and U+20AC as four hexadecimal digits each.
    EXPECT_EQ(WT_Quote("B\xC3\xA4ume \xE2\x82\xAC"), "\"004200E40075006D0065002020AC\"");
    // Broken UTF-8 becomes U+FFFD, never a broken file.
    EXPECT_EQ(WT_Quote("a\xFF"), "\"0061FFFD\"");
    // Plain ASCII, but the apostrophe would close single quotes early, so the text takes the
    // hexadecimal form: 0069, 0074, 0027, 0073.
    EXPECT_EQ(WT_Quote("it's"), "\"0069007400270073\"");
}

TEST(WT_File, ColourIndexOutsideTheMapIsAUsageError)
{
    Sink sink;
    WT_File file;
    file.set_write_action(sink.Action());
    file.open();
    file.set_color_map(WT_Color_Map({WT_RGBA32(1, 2, 3)}));
    try {
        // With one entry the last valid index is 0, so 1 is the first one outside. A try block
        // stands in place of EXPECT_THROW because the result code is checked as well.
        file.set_color_index(1);
        FAIL() << "no usage error";
    } catch (const WT_Exception& e) {
        EXPECT_EQ(e.Result(), WT_Result::Toolkit_Usage_Error);
    }
}

TEST(WT_File, ARefusedWriteIsAnError)
{
    WT_File file;
    file.set_write_action([](const void*, std::size_t) { return false; });
    // Opening already writes to the sink, so the refusal shows up here and not at a later
    // drawable.
    EXPECT_THROW(file.open(), WT_Exception);
}

TEST(WT_File, ClosestColourIsTheLeastSumOfSquaresFirstOnTies)
{
    // Entries 1 and 3 are equal to provoke a tie. For 9,11,10 both lie at 1 + 1 + 0 = 2 and black
    // at 81 + 121 + 100 = 302, so the first of the two wins. For 200,200,200 white lies at 3 * 55
    // * 55 = 9075 and entry 1 at 108300.
    const WT_Color_Map map({WT_RGBA32(255, 255, 255), WT_RGBA32(10, 10, 10), WT_RGBA32(0, 0, 0), WT_RGBA32(10, 10, 10)});
    EXPECT_EQ(map.closest_index(WT_RGBA32(0, 0, 0)), 2);
    EXPECT_EQ(map.closest_index(WT_RGBA32(9, 11, 10)), 1);
    EXPECT_EQ(map.closest_index(WT_RGBA32(200, 200, 200)), 0);
    EXPECT_EQ(WT_Color_Map().closest_index(WT_RGBA32(0, 0, 0)), -1);
}

TEST(WT_File, EveryKindReadsBackInAsciiAndBinary)
{
    for (const bool binary : {false, true}) {
        for (const bool compressed : {false, true}) {
            Sink sink;
            WT_File file;
            file.set_write_action(sink.Action());
            file.set_binary(binary);
            file.open();
            WT_Drawing_Info info;
            info.m_author = "Vozuruz";
            info.m_comments = "patio, front";
            info.m_source_filename = "/home/a b/c.vdn";
            info.m_source_creation_time = {0, "Unknown"};
            info.m_creation_time = {1700000000, "11/14/2023 22:13"};
            info.m_named_views = {{{{0, 0}, {100, 200}}, "Front garden"}};
            info.m_units.m_text = "Feet";
            // In doubles this sum is 0.30000000000000004, not 0.3, and it reads back equal only if
            // the writer gives all 17 significant digits.
            info.m_units.m_matrix[0] = 0.1 + 0.2;
            info.m_units.m_matrix[15] = 1;
            file.write_drawing_info(info);
            file.write_view({{0, 0}, {536870912, 400000000}});
            file.write_background(WT_RGBA32(255, 255, 255));
            file.set_compressed(compressed);
            file.set_color_map(WT_Color_Map({WT_RGBA32(0, 0, 0), WT_RGBA32(255, 0, 0)}));
            file.write_line_pattern(WT_Line_Pattern::Long_Dash);
            file.desired_rendition().m_fill = true;
            file.write_polygon({{0, 0}, {10, 0}, {10, 10}});
            file.desired_rendition().m_fill = false;
            file.write_outline_ellipse({50, 60}, 7, 7, 0, 16383, 0);
            file.write_contour_set({3, 4}, {{0, 0}, {9, 0}, {0, 9}, {1, 1}, {2, 1}, {2, 2}, {1, 2}});
            file.desired_rendition().m_font.m_name = "Arial";
            file.desired_rendition().m_font.m_height = 1234;
            const WT_Logical_Point bounds[4] = {{0, 0}, {10, 0}, {10, 5}, {0, 5}};
            file.write_text({0, 0}, u"Ahorn \u00E4", bounds);
            WT_Color_Map imageMap({WT_RGBA32(1, 2, 3), WT_RGBA32(4, 5, 6)});
            file.write_image(2, 3, WT_Image_Format::Mapped, 0, &imageMap, {0, 1, 0, 1, 0, 1}, {0, 0}, {30, 20});
            file.write_image(1, 1, WT_Image_Format::RGBA, 0, nullptr, {9, 8, 7, 0}, {-5, -5}, {5, 5});
            file.write_end_of_dwf();

            const DwfDocument doc = Read(sink.bytes);
            SCOPED_TRACE(std::string(binary ? "binary" : "ascii") + (compressed ? " compressed" : ""));
            EXPECT_EQ(doc.version, "06.00");
            EXPECT_EQ(doc.info.m_author, "Vozuruz");
            EXPECT_EQ(doc.info.m_comments, "patio, front");
            EXPECT_EQ(doc.info.m_source_filename, "/home/a b/c.vdn");
            EXPECT_EQ(doc.info.m_source_creation_time.m_text, "Unknown");
            EXPECT_EQ(doc.info.m_creation_time.m_seconds, 1700000000);
            ASSERT_EQ(doc.info.m_named_views.size(), 1u);
            EXPECT_EQ(doc.info.m_named_views[0].m_name, "Front garden");
            EXPECT_EQ(doc.info.m_named_views[0].m_box.m_max, (WT_Logical_Point{100, 200}));
            EXPECT_EQ(doc.info.m_units.m_text, "Feet");
            EXPECT_EQ(doc.info.m_units.m_matrix[0], 0.1 + 0.2);
            EXPECT_EQ(doc.view.m_max, (WT_Logical_Point{536870912, 400000000}));
            EXPECT_EQ(doc.background, WT_RGBA32(255, 255, 255));
            // Compression asked for in text form has no effect, so of the four runs only the last
            // reads as compressed.
            EXPECT_EQ(doc.compressed, binary && compressed);
            ASSERT_EQ(doc.drawables.size(), 6u);
            EXPECT_EQ(doc.drawables[0].kind, DwfDrawable::Kind::Polygon);
            EXPECT_TRUE(doc.drawables[0].fill);
            EXPECT_EQ(doc.drawables[0].line_pattern, WT_Line_Pattern::Long_Dash);
            EXPECT_EQ(doc.drawables[1].kind, DwfDrawable::Kind::Ellipse);
            EXPECT_FALSE(doc.drawables[1].fill);
            EXPECT_EQ(doc.drawables[1].points[0], (WT_Logical_Point{50, 60}));
            EXPECT_EQ(doc.drawables[1].end, 16383);
            EXPECT_EQ(doc.drawables[2].counts, (std::vector<std::int32_t>{3, 4}));
            EXPECT_EQ(doc.drawables[2].points[6], (WT_Logical_Point{1, 2}));
            EXPECT_EQ(doc.drawables[3].text, u"Ahorn \u00E4");
            EXPECT_EQ(doc.drawables[3].font.m_name, "Arial");
            EXPECT_EQ(doc.drawables[3].font.m_height, 1234);
            // points[0] holds the position of the text and the four bounds follow, so bounds[2],
            // which is 10,5, is found at index 3.
            EXPECT_EQ(doc.drawables[3].points[3], (WT_Logical_Point{10, 5}));
            EXPECT_EQ(doc.drawables[4].columns, 3);
            EXPECT_EQ(doc.drawables[4].image_map.map(1), WT_RGBA32(4, 5, 6));
            EXPECT_EQ(doc.drawables[5].data, (std::vector<std::uint8_t>{9, 8, 7, 0}));
            EXPECT_EQ(doc.drawables[5].points[0], (WT_Logical_Point{-5, -5}));
        }
    }
}

TEST(DwfRead, DamagedFilesAreRefused)
{
    const std::string head = "(DWF V06.00)";
    // The cases without a note: two binary points need 16 bytes and 14 are left; a block claims
    // 1000 bytes that are not there; a pattern has an unknown name; an opcode follows the end
    // marker; two hexadecimal digits are half a UTF-16 unit; a map of three has one entry; and
    // 0x07 is no opcode the reader takes.
    const std::string cases[] = {
        "",
        "(DWF V05.50)(EndOfDWF)",
        head,                                       // no end marker
        head + "P 2 1,2(EndOfDWF)",                 // a point short
        head + "P 99999999999 1,2 (EndOfDWF)",      // a count out of range
        head + "P 1 4294967296,0\n(EndOfDWF)",      // beyond 32 bits
        head + "C 0\n(EndOfDWF)",                   // no colour map
        head + Bytes({0x70, 2}) + Le32(1) + "(EndOfDWF)",
        head + "{" + Le32(1000) + "(EndOfDWF)",
        head + "{" + Le32(5) + Bytes({0x11, 0}) + "xy}(EndOfDWF)", // not zlib
        head + std::string(100, '(') + "(EndOfDWF)", // nested too deep
        head + "(LinePattern Wavy)(EndOfDWF)",
        head + "(EndOfDWF)P 1 0,0\n",
        head + "(Text 0,0 \"00\" 0,0 0,0 0,0 0,0)(EndOfDWF)",
        head + "(ColorMap 3 1,2,3,4)(EndOfDWF)",
        head + Bytes({0x07}) + "(EndOfDWF)",
    };
    for (const std::string& c : cases)
        EXPECT_TRUE(Refused(c)) << c;
}

TEST(DwfRead, ACompressedBombIsRefused)
{
    // 64 MiB of blanks deflated: more than the reader inflates.
    std::vector<unsigned char> blanks(std::size_t(64) << 20, ' ');
    uLongf size = compressBound(uLong(blanks.size()));
    std::vector<unsigned char> packed(size);
    // compress takes the room available in size and replaces it with the length used, so the loop
    // below runs over the packed length and not the bound.
    ASSERT_EQ(compress(packed.data(), &size, blanks.data(), uLong(blanks.size())), Z_OK);
    std::string file = "(DWF V06.00)";
    // Each block stays below kWT_CompressedChunk, and its size adds 3 for the opcode and the
    // brace. The blocks are thus well formed, which leaves the inflated length as the reason to
    // refuse.
    for (uLongf at = 0; at < size; at += 16000) {
        const uLongf n = std::min<uLongf>(16000, size - at);
        file += "{" + Le32(std::int32_t(n + 3)) + Bytes({0x11, 0}) +
                std::string(reinterpret_cast<char*>(packed.data()) + at, n) + "}";
    }
    file += "(EndOfDWF)";
    EXPECT_TRUE(Refused(file));
}

} // namespace
