// Damaged and hostile files: a structural error fails the read with a log
// line; a bad value leaves out its entity or record, logged; nothing
// crashes, hangs or allocates by a count or the file's size.
#include "core/dxf/AcDbDatabase.h"
#include "core/dxf/tests/DxfTestTools.h"
#include "tests/support/platform/PfTestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

namespace {

using Groups = std::vector<std::pair<int, std::string>>;

// A file of an optional header and the given entity records.
std::string File(const Groups& entities, const Groups& header = {}, bool eof = true)
{
    // The HEADER section is left out when no header groups are given, and eof = false gives a file
    // that just stops after ENDSEC.
    Groups g;
    if (!header.empty()) {
        g.push_back({0, "SECTION"});
        g.push_back({2, "HEADER"});
        g.insert(g.end(), header.begin(), header.end());
        g.push_back({0, "ENDSEC"});
    }
    g.push_back({0, "SECTION"});
    g.push_back({2, "ENTITIES"});
    g.insert(g.end(), entities.begin(), entities.end());
    g.push_back({0, "ENDSEC"});
    if (eof)
        g.push_back({0, "EOF"});
    return DxfTestText(g);
}

// x1 is taken as text, so a test can put any spelling into group 10. The rest is fixed: start (x1,
// 0, 0), end (5, 5, 0). An empty handle leaves group 5 out altogether, which is not the same as a
// bad handle.
Groups Line(const std::string& x1, const std::string& handle = "")
{
    Groups g = {{0, "LINE"}};
    if (!handle.empty())
        g.push_back({5, handle});
    Groups rest = {{8, "0"}, {10, x1}, {20, "0"}, {30, "0"}, {11, "5"}, {21, "5"}, {31, "0"}};
    g.insert(g.end(), rest.begin(), rest.end());
    return g;
}

Groups Cat(std::initializer_list<Groups> parts)
{
    Groups g;
    for (const auto& p : parts)
        g.insert(g.end(), p.begin(), p.end());
    return g;
}

// Compares the class object itself, so an entity of a derived class is not counted.
std::size_t CountKind(AcDbDatabase& db, const AcRxClass& cls)
{
    std::size_t n = 0;
    for (AcDbObjectId id : db.modelSpace()->entityIds())
        n += db.getObject(id)->isA() == &cls ? 1 : 0;
    return n;
}

bool LogHas(const DxfLog& log, const std::string& text)
{
    for (const auto& l : log.lines()) {
        if (l.find(text) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

TEST(DxfBadInput, StructuralErrorsFailWithTheLog)
{
    // The codes sit at edges: 2^31 is one more than an int holds, 2^32 - 1 would turn into -1 if
    // cut to 32 bits, and 1072 fits an int but has no kind in KindOf. "truncated group" stops
    // after code 10 with no value, "truncated entity" after a complete group with the record still
    // open. The value in "line of 5 MB" has 5,242,880 characters, past the 4 MB limit.
    struct Case {
        const char* what;
        std::string bytes;
        const char* logged;
    } cases[] = {
        {"code abc", "0\nSECTION\n2\nENTITIES\nabc\nLINE\n0\nENDSEC\n0\nEOF\n", "not a group code: \"abc\""},
        {"code -5", "0\nSECTION\n2\nENTITIES\n-5\nLINE\n0\nENDSEC\n0\nEOF\n", "not a group code: \"-5\""},
        {"code 2^31", "0\nSECTION\n2\nENTITIES\n2147483648\nx\n0\nENDSEC\n0\nEOF\n", "not a group code"},
        {"code 2^32-1", "0\nSECTION\n2\nENTITIES\n4294967295\nx\n0\nENDSEC\n0\nEOF\n", "not a group code"},
        {"code 1072", "0\nSECTION\n2\nENTITIES\n1072\nx\n0\nENDSEC\n0\nEOF\n", "not a group code"},
        {"truncated group", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n", "ends inside a group"},
        {"truncated entity", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\n", "ends inside the record LINE"},
        {"truncated section", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\n0\n", "ends inside a group"},
        {"no EOF", File(Line("1"), {}, false), "no EOF"},
        {"outside a section", "0\nLINE\n0\nEOF\n", "outside any section"},
        {"first group not 0", "8\nx\n0\nEOF\n", "must begin with group 0"},
        {"empty file", "", "no EOF"},
        {"EOF in a section", "0\nSECTION\n2\nENTITIES\n0\nEOF\n", "EOF inside a section"},
        {"nested section", "0\nSECTION\n2\nENTITIES\n0\nSECTION\n2\nX\n0\nENDSEC\n0\nEOF\n", "inside a section"},
        {"line of 5 MB", "0\nSECTION\n2\nENTITIES\n0\nTEXT\n1\n" + std::string(5u << 20, 'x') + "\n0\nENDSEC\n0\nEOF\n",
         "longer than 4 MB"},
    };
    for (const auto& c : cases) {
        AcDbDatabase db(false);
        DxfLog log;
        EXPECT_EQ(db.dxfInFromBytes(c.bytes, log), Acad::eBadDxfSequence) << c.what;
        EXPECT_EQ(log.errors(), 1) << c.what;
        EXPECT_TRUE(LogHas(log, c.logged)) << c.what << ": " << (log.lines().empty() ? "" : log.lines().back());
    }
}

TEST(DxfBadInput, BinaryFilesCutShort)
{
    // Sentinel, then 0 SECTION 2 ENTITIES 0 LINE 10 <8 bytes>: two-byte codes.
    std::string whole("AutoCAD Binary DXF\r\n\x1a\0", 22);
    // Low byte first: code 10 goes out as 0A 00. The strings below are ended by the zero that the
    // + 1 copies along.
    auto code = [&](int c) {
        whole += char(c & 0xFF);
        whole += char(c >> 8);
    };
    auto text = [&](const char* s) { whole.append(s, std::strlen(s) + 1); };
    code(0), text("SECTION"), code(2), text("ENTITIES"), code(0), text("LINE"), code(10);
    double x = 1.5;
    whole.append(reinterpret_cast<const char*>(&x), 8);
    std::size_t cutAt = whole.size();
    code(0), text("ENDSEC"), code(0), text("EOF");
    {
        // The uncut file must read, or the failures below would prove nothing about the cuts. Its
        // line has no coordinate but the start x and is still kept.
        AcDbDatabase db(false);
        DxfLog log;
        ASSERT_EQ(db.dxfInFromBytes(whole, log), Acad::eOk);
        ASSERT_EQ(CountKind(db, AcDbLine::kClass), 1u);
        EXPECT_DOUBLE_EQ(db.getObject<AcDbLine>(db.modelSpace()->entityIds()[0])->startPoint().x, 1.5);
    }
    // What the cuts leave, in order: 5 of the 8 bytes of x; code 10 without a value; half of code
    // 10; one byte of the first code after the 22-byte sentinel; "SECTIO" of the first string; and
    // everything but the zero that ends "EOF".
    for (std::size_t cut : {cutAt - 3, cutAt - 8, cutAt - 9, std::size_t(23), std::size_t(30), whole.size() - 1}) {
        AcDbDatabase db(false);
        DxfLog log;
        EXPECT_EQ(db.dxfInFromBytes(std::string_view(whole).substr(0, cut), log), Acad::eBadDxfSequence) << cut;
        EXPECT_EQ(log.errors(), 1) << cut;
    }
}

// A bad number concerns one entity, not the file: the status stays eOk, the first line is dropped
// with one warning, and the second shows that the reader found the next record again.
TEST(DxfBadInput, BadValuesSkipTheirEntity)
{
    // from_chars alone would take "nan" and "inf", and would report success after stopping at the
    // comma of "1,5" or the x of "0x10"; ParseReal's character check and whole-text check refuse
    // them. 1e400 is above the largest double, about 1.8e308.
    const char* bad[] = {"nan", "inf", "-inf", "1e400", "1,5", "", "abc", "0x10", "1.5.5"};
    for (const char* v : bad) {
        AcDbDatabase db(false);
        DxfLog log;
        ASSERT_EQ(db.dxfInFromBytes(File(Cat({Line(v), Line("2")})), log), Acad::eOk) << v;
        EXPECT_EQ(CountKind(db, AcDbLine::kClass), 1u) << v;
        EXPECT_EQ(log.warnings(), 1) << v;
        EXPECT_TRUE(LogHas(log, "for group 10 of LINE")) << v;
    }
    // Numbers the format takes.
    for (const char* v : {"1", "-2.5", "1e300", " 7 ", "+3", "1E-5"}) {
        AcDbDatabase db(false);
        DxfLog log;
        ASSERT_EQ(db.dxfInFromBytes(File(Line(v)), log), Acad::eOk) << v;
        EXPECT_EQ(CountKind(db, AcDbLine::kClass), 1u) << v;
        EXPECT_EQ(log.warnings(), 0) << v;
    }
}

TEST(DxfBadInput, HandlesAndOwners)
{
    // In the first three rows the malformed handle costs the line, so the one with 1F remains; 17
    // hex digits need more than 64 bits. A duplicate costs no line: both stay, and one of them
    // must get a different handle, with a warning.
    struct Case {
        const char* what;
        Groups entities;
        std::size_t lines;
        int warnings;
    } cases[] = {
        {"handle ZZZ", Cat({Line("1", "ZZZ"), Line("2", "1F")}), 1, 1},
        {"handle 0", Cat({Line("1", "0"), Line("2", "1F")}), 1, 1},
        {"handle of 17 digits", Cat({Line("1", "11111111111111111"), Line("2", "1F")}), 1, 1},
        {"duplicate handle", Cat({Line("1", "1F"), Line("2", "1F")}), 2, 1},
    };
    for (const auto& c : cases) {
        AcDbDatabase db(false);
        DxfLog log;
        ASSERT_EQ(db.dxfInFromBytes(File(c.entities), log), Acad::eOk) << c.what;
        EXPECT_EQ(CountKind(db, AcDbLine::kClass), c.lines) << c.what;
        EXPECT_EQ(log.warnings(), c.warnings) << c.what;
        // Handles stay unique whatever the file said.
        auto ids = db.modelSpace()->entityIds();
        if (ids.size() == 2) {
            EXPECT_NE(db.getObject(ids[0])->handle(), db.getObject(ids[1])->handle());
        }
    }

    // A dangling group member, and dictionaries that name each other.
    Groups objects = {
        {0, "SECTION"}, {2, "OBJECTS"},
        {0, "DICTIONARY"}, {5, "C"}, {330, "0"}, {3, "ACAD_GROUP"}, {350, "D"}, {3, "LOOP"}, {350, "E"},
        {0, "DICTIONARY"}, {5, "D"}, {330, "C"}, {3, "G1"}, {350, "F"},
        {0, "DICTIONARY"}, {5, "E"}, {330, "E"}, {3, "BACK"}, {350, "C"}, {3, "SELF"}, {350, "E"},
        {0, "GROUP"}, {5, "F"}, {330, "D"}, {300, "x"}, {70, "0"}, {71, "1"}, {340, "1F"}, {340, "999"},
        {0, "ENDSEC"},
    };
    std::string file = File(Line("1", "1F"));
    file.insert(file.rfind("0\nEOF"), DxfTestText(objects));
    AcDbDatabase db(false);
    DxfLog log;
    ASSERT_EQ(db.dxfInFromBytes(file, log), Acad::eOk);
    EXPECT_TRUE(LogHas(log, "a group member names no entity: 999"));
    EXPECT_TRUE(LogHas(log, "owned elsewhere"));
    AcDbDictionary* groups = db.getGroupDictionary();
    ASSERT_NE(groups, nullptr);
    AcDbObjectId g1;
    ASSERT_EQ(groups->getAt("G1", g1), Acad::eOk);
    EXPECT_EQ(db.getObject<AcDbGroup>(g1)->numEntities(), 1u);
    // Written out, each object once and the file ends.
    std::string out = db.dxfOutToString(AcDb::kDHL_AC1015);
    EXPECT_EQ(out.substr(out.size() - 10), "  0\r\nEOF\r\n");
    AcDbDatabase again(false);
    DxfLog log2;
    EXPECT_EQ(again.dxfInFromBytes(out, log2), Acad::eOk);
    // What the first read had to repair must not come back in the output, so the second read finds
    // nothing to warn about.
    EXPECT_EQ(log2.warnings(), 0);
}

TEST(DxfBadInput, CountsBracesAndTexts)
{
    // A count of 2^31 - 1 vertices with two given.
    Groups lw = {{0, "LWPOLYLINE"}, {8, "0"}, {90, "2147483647"}, {70, "0"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}};
    // Extended data 100,000 braces deep, once balanced, once not.
    Groups deep = Cat({Line("1"), {{1001, "APP"}}});
    // Copied before any brace is added, so it gets the opening ones and none of the closing.
    Groups deepOpen = deep;
    for (int i = 0; i < 100000; ++i)
        deep.push_back({1002, "{"}), deepOpen.push_back({1002, "{"});
    for (int i = 0; i < 100000; ++i)
        deep.push_back({1002, "}"});
    std::string longName(10000, 'L');
    Groups texts = {
        {0, "TEXT"}, {8, longName}, {10, "0"}, {20, "0"}, {40, "1"}, {1, "a\\U+D800b\\U+110000"},
        {0, "TEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "1"}, {1, "bad \xFF\xFE bytes"},
        {0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "-1"},
        {0, "ELLIPSE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {40, "nan"},
        {0, "CIRCLE"}, {8, "0"}, {10, "1e300"}, {20, "0"}, {40, "1"},
    };
    // AC1024 makes this a UTF-8 file, and the bytes FF and FE in the second text never occur in
    // valid UTF-8. 2147483648 for $LUPREC is one past a 32-bit int.
    Groups header = {{9, "$ACADVER"}, {1, "AC1024"}, {9, "$LUNITS"}, {70, "99"}, {9, "$LUPREC"}, {70, "2147483648"},
                     {9, "$DWGCODEPAGE"}, {3, "ANSI_99999"}};
    AcDbDatabase db(false);
    DxfLog log;
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(db.dxfInFromBytes(File(Cat({lw, deep, deepOpen, texts}), header), log), Acad::eOk);
    // A wide bound: it catches work that grows with the square of the nesting depth, not a slow
    // machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    // The polyline comes first in the file. Its size must come from the vertices given, not from
    // the count in group 90.
    EXPECT_EQ(db.getObject<AcDbPolyline>(db.modelSpace()->entityIds()[0])->numVerts(), 2u);
    EXPECT_EQ(CountKind(db, AcDbLine::kClass), 2u);  // both kept, their extended data left out
    for (AcDbObjectId id : db.modelSpace()->entityIds()) {
        if (auto* l = db.getObject<AcDbLine>(id)) {
            EXPECT_TRUE(l->xData().empty());
        }
    }
    EXPECT_TRUE(LogHas(log, "extended data of LINE left out"));
    EXPECT_EQ(db.lunits(), 99);       // kept as read: the importer judges it
    EXPECT_EQ(db.luprec(), 4);        // not a 32-bit number: the default
    EXPECT_EQ(db.dwgcodepage(), "ANSI_99999");
    std::vector<AcDbText*> t;
    for (AcDbObjectId id : db.modelSpace()->entityIds()) {
        if (auto* x = db.getObject<AcDbText>(id))
            t.push_back(x);
    }
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0]->layer(), longName);
    // An escape takes four digits here: "\U+110000" is U+1100, in UTF-8 E1 84 80, followed by a
    // plain "00". D800 is a surrogate and no character, so that escape stays as written. The
    // literal is split because the zeros would otherwise be read as part of the hex escape.
    EXPECT_EQ(t[0]->textString(), "a\\U+D800b\xE1\x84\x80" "00");
    EXPECT_EQ(t[1]->textString(), "bad \xEF\xBF\xBD\xEF\xBF\xBD bytes");
    EXPECT_EQ(CountKind(db, AcDbCircle::kClass), 1u); // radius -1 left out, 1e300 kept
    EXPECT_EQ(CountKind(db, AcDbEllipse::kClass), 0u);
}

TEST(DxfBadInput, ManyLayers)
{
    Groups g = {{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, "2147483647"}};
    for (int i = 0; i < 100000; ++i) {
        g.push_back({0, "LAYER"});
        g.push_back({2, "L" + std::to_string(i)});
        g.push_back({70, "0"});
        // Colours run 1 ... 255 and start over. As 99999 = 392 * 255 + 39, the last layer gets 40,
        // which the final check looks up.
        g.push_back({62, std::to_string(1 + i % 255)});
    }
    g.push_back({0, "LAYER"}), g.push_back({2, "l5"}), g.push_back({70, "0"}); // a duplicate without case
    g.push_back({0, "LAYER"}), g.push_back({2, ""}), g.push_back({70, "0"});   // no name
    g.push_back({0, "ENDTAB"});
    g.push_back({0, "ENDSEC"});
    g.push_back({0, "EOF"});
    AcDbDatabase db(false);
    DxfLog log;
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(db.dxfInFromBytes(DxfTestText(g), log), Acad::eOk);
    // Each name has to be checked against those already in the table. Comparing it with every one
    // of them would add up to about 5 billion comparisons, which this bound is there to expose.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(db.getLayerTable()->size(), 100001u); // with "0" of the default drawing
    EXPECT_EQ(log.warnings(), 2);
    EXPECT_EQ(db.getLayerTable()->getAt<AcDbLayerTableRecord>("L99999")->colorIndex(), 1 + 99999 % 255);
}

namespace {
// A file that would be 2 GB: one LINE record whose layer group repeats
// without end. The reader stops at its record limit without reading on.
class EndlessRecord : public DxfByteSource {
public:
    // Fills the whole buffer at each call until 2 GB have been handed out, then returns 0 for the
    // end of the data. The text is made piece by piece, so the test itself needs little memory.
    long read(char* buffer, std::size_t size) override
    {
        if (m_sent >= (2ull << 30))
            return 0;
        std::size_t n = 0;
        while (n < size) {
            if (m_pos == m_chunk.size()) {
                // The first piece opens one LINE; each later one is a complete group 8 of 1,003
                // bytes. No further group 0 follows, so the record never closes.
                m_chunk = m_first ? std::string("0\nSECTION\n2\nENTITIES\n0\nLINE\n") : std::string(1000, 'x').insert(0, "8\n") + "\n";
                m_first = false;
                m_pos = 0;
            }
            // A piece may be larger than the room left; m_pos keeps the place for the next call,
            // so groups run across buffer borders without a gap.
            std::size_t k = std::min(size - n, m_chunk.size() - m_pos);
            std::memcpy(buffer + n, m_chunk.data() + m_pos, k);
            n += k;
            m_pos += k;
        }
        m_sent += n;
        return static_cast<long>(n);
    }
    unsigned long long m_sent = 0;

private:
    std::string m_chunk;
    std::size_t m_pos = 0;
    bool m_first = true;
};
} // namespace

TEST(DxfBadInput, HugeFileIsNotReadWhole)
{
    EndlessRecord src;
    AcDbDatabase db(false);
    DxfLog log;
    EXPECT_EQ(db.dxfIn(src, log), Acad::eBadDxfSequence);
    EXPECT_TRUE(LogHas(log, "a record larger than 64 MB"));
    // The 6 MB above the 64 MB limit leave room for what the reader has buffered; a reader that
    // went on to the end would have taken 2 GB.
    EXPECT_LT(src.m_sent, 70ull << 20);
}

TEST(DxfBadInput, LogFileNamedByTheCaller)
{
    PfTestFolder folder("dxf-log");
    std::string in = (folder.Path() / "bad.dxf").string();
    std::string logPath = (folder.Path() / "errors.log").string();
    // One file with both kinds of trouble: "1,5" leaves out a line, the missing EOF fails the
    // read. Both must be in the log file although the call returns an error.
    PfTestWriteFile(in, File(Cat({Line("1,5"), Line("2")}), {}, false));
    AcDbDatabase db(false);
    EXPECT_EQ(db.dxfIn(in, logPath), Acad::eBadDxfSequence);
    std::string text = PfTestReadFile(logPath);
    EXPECT_NE(text.find("bad value \"1,5\" for group 10 of LINE"), std::string::npos) << text;
    EXPECT_NE(text.find("error: the file has no EOF"), std::string::npos) << text;
    AcDbDatabase none(false);
    EXPECT_EQ(none.dxfIn((folder.Path() / "missing.dxf").string(), logPath), Acad::eFileNotFound);
}

// For DIMENSION the values 32 ... 38 choose the class by their low part, 0 ... 6, and 102 = 64 +
// 38 gives the same class as 38. A null flags means that no group 70 is written. WIPEOUT is read
// as a plain AcDbEntity, so a record without a class of its own is kept, not dropped.
TEST(DxfRead, ClassNamesOfEveryKind)
{
    // Record name (and group 70 where it decides the kind) -> class name.
    struct Case {
        const char* record;
        const char* flags;
        const char* className;
    } cases[] = {
        {"LINE", nullptr, "AcDbLine"},           {"RAY", nullptr, "AcDbRay"},
        {"XLINE", nullptr, "AcDbXline"},         {"ARC", nullptr, "AcDbArc"},
        {"CIRCLE", nullptr, "AcDbCircle"},       {"ELLIPSE", nullptr, "AcDbEllipse"},
        {"LEADER", nullptr, "AcDbLeader"},       {"POINT", nullptr, "AcDbPoint"},
        {"SOLID", nullptr, "AcDbSolid"},         {"TRACE", nullptr, "AcDbTrace"},
        {"POLYLINE", "0", "AcDb2dPolyline"},     {"POLYLINE", "8", "AcDb3dPolyline"},
        {"POLYLINE", "16", "AcDbPolygonMesh"},   {"POLYLINE", "64", "AcDbPolyFaceMesh"},
        {"LWPOLYLINE", nullptr, "AcDbPolyline"}, {"SPLINE", nullptr, "AcDbSpline"},
        {"TEXT", nullptr, "AcDbText"},           {"MTEXT", nullptr, "AcDbMText"},
        {"ATTDEF", nullptr, "AcDbAttributeDefinition"},
        {"DIMENSION", "32", "AcDbRotatedDimension"}, {"DIMENSION", "33", "AcDbAlignedDimension"},
        {"DIMENSION", "34", "AcDb2LineAngularDimension"}, {"DIMENSION", "35", "AcDbDiametricDimension"},
        {"DIMENSION", "36", "AcDbRadialDimension"}, {"DIMENSION", "37", "AcDb3PointAngularDimension"},
        {"DIMENSION", "38", "AcDbOrdinateDimension"}, {"DIMENSION", "102", "AcDbOrdinateDimension"},
        {"HATCH", nullptr, "AcDbHatch"},         {"MLINE", nullptr, "AcDbMline"},
        {"INSERT", "0", "AcDbBlockReference"},   {"INSERT", "3", "AcDbMInsertBlock"},
        {"3DFACE", nullptr, "AcDbFace"},         {"3DSOLID", nullptr, "AcDb3dSolid"},
        {"BODY", nullptr, "AcDbBody"},           {"REGION", nullptr, "AcDbRegion"},
        {"TOLERANCE", nullptr, "AcDbFcf"},       {"OLEFRAME", nullptr, "AcDbOleFrame"},
        {"OLE2FRAME", nullptr, "AcDbOle2Frame"}, {"SHAPE", nullptr, "AcDbShape"},
        {"VIEWPORT", nullptr, "AcDbViewport"},   {"ACAD_PROXY_ENTITY", nullptr, "AcDbProxyEntity"},
        {"WIPEOUT", nullptr, "AcDbEntity"},
    };
    for (const auto& c : cases) {
        Groups g = {{0, c.record}, {8, "0"}};
        if (std::string_view(c.record) == "LEADER")
            g.insert(g.end(), {{10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}});
        if (std::string_view(c.record) == "ELLIPSE")
            g.insert(g.end(), {{11, "1"}, {40, "0.5"}});
        // Block B is defined nowhere in the file, and the INSERT is kept all the same.
        if (std::string_view(c.record) == "INSERT")
            g.push_back({2, "B"});
        if (c.flags)
            g.push_back({70, c.flags});
        AcDbDatabase db(false);
        DxfLog log;
        ASSERT_EQ(db.dxfInFromBytes(File(g), log), Acad::eOk) << c.record;
        ASSERT_EQ(db.modelSpace()->entityIds().size(), 1u) << c.record;
        EXPECT_STREQ(db.getObject(db.modelSpace()->entityIds()[0])->isA()->name(), c.className) << c.record;
    }
    // The parts of other kinds have their names too.
    for (const AcRxClass* c : {&AcDbClassNames::kBlockBegin, &AcDbClassNames::kBlockEnd, &AcDbClassNames::kSequenceEnd,
                               &AcDbClassNames::k2dVertex, &AcDbClassNames::k3dPolylineVertex,
                               &AcDbClassNames::kPolyFaceMeshVertex, &AcDbClassNames::kPolygonMeshVertex,
                               &AcDbClassNames::kFaceRecord})
        EXPECT_EQ(std::string(c->name()).rfind("AcDb", 0), 0u);
    EXPECT_STREQ(AcDbClassNames::kFaceRecord.name(), "AcDbFaceRecord");
    EXPECT_STREQ(AcDbClassNames::kSequenceEnd.name(), "AcDbSequenceEnd");
}

// Comments (group 999) are no records: at the head of the file, between
// records and inside one they are passed over.
TEST(DxfRead, CommentsAreSkippedWherever)
{
    // The comment at the head must not count as the first group, which has to be a group 0, and
    // the one at the tail lies behind EOF.
    const std::string file = "999\ndxflib 3.26.4.0\n" + File(Cat({Line("1"), {{999, "between"}}, Line("2")})) +
                             "999\nafter the end\n";
    std::string inside = file;
    // The match is group 10 of the second line, so the comment falls between its layer and its
    // start x. The 2.0 checked below shows that the coordinate after the comment is still read.
    inside.insert(inside.find("10\n2\n"), "999\ninside a record\n");
    for (const std::string& bytes : {file, inside}) {
        AcDbDatabase db(false);
        DxfLog log;
        ASSERT_EQ(db.dxfInFromBytes(bytes, log), Acad::eOk) << (log.lines().empty() ? "" : log.lines().back());
        EXPECT_EQ(log.warnings(), 0);
        ASSERT_EQ(CountKind(db, AcDbLine::kClass), 2u);
        EXPECT_DOUBLE_EQ(db.getObject<AcDbLine>(db.modelSpace()->entityIds()[1])->startPoint().x, 2.0);
    }
}

// Lines of 1 MB: a text value that long is read whole (values may be up to
// 4 MB); a group code line that long is no group code.
TEST(DxfBadInput, LinesOfOneMegabyte)
{
    const std::string value(1u << 20, 'v');
    {
        AcDbDatabase db(false);
        DxfLog log;
        ASSERT_EQ(db.dxfInFromBytes(File({{0, "TEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "1"}, {1, value}}), log),
                  Acad::eOk);
        ASSERT_EQ(db.modelSpace()->entityIds().size(), 1u);
        EXPECT_EQ(db.getObject<AcDbText>(db.modelSpace()->entityIds()[0])->textString(), value);
    }
    // The first code is a million sevens, far beyond any int. The second begins like code 1 but
    // has an x after a megabyte of blanks, so the line must be judged to its end and not by its
    // beginning.
    for (const std::string& code : {std::string(1u << 20, '7'), " 1" + std::string(1u << 20, ' ') + "x"}) {
        AcDbDatabase db(false);
        DxfLog log;
        EXPECT_EQ(db.dxfInFromBytes("0\nSECTION\n2\nENTITIES\n" + code + "\nLINE\n0\nENDSEC\n0\nEOF\n", log),
                  Acad::eBadDxfSequence);
        EXPECT_EQ(log.errors(), 1);
        EXPECT_TRUE(LogHas(log, "not a group code")) << (log.lines().empty() ? "" : log.lines().back());
    }
}
