// The DXF reader under any bytes. Whatever reads is written in a release
// the input's first byte picks; that file must read back without a warning
// and write the same bytes again: nothing that was read changes in a write
// and a second read.
#include "fuzz/support/FuzzSeeds.h"
#include "core/dxf/AcDbDatabase.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The last input byte modulo 4 is the index here: a text file ending in a line feed (10) takes
// index 2, kDHL_AC1018. Changing the order moves the releases that saved inputs pick, and the 4 in
// that modulo is this array's length, so the two change together.
const AcDb::AcDbDwgVersion kVersions[] = {AcDb::kDHL_AC1009, AcDb::kDHL_AC1015, AcDb::kDHL_AC1018, AcDb::kDHL_AC1024};

std::string Groups(const std::vector<std::pair<int, std::string>>& g)
{
    std::string s;
    for (const auto& [code, value] : g)
        s += std::to_string(code) + "\n" + value + "\n";
    return s;
}

// A drawing of every kind the writer writes, on layers with non-ASCII names.
void Fill(AcDbDatabase& db)
{
    // UTF-8 sequences of two and three bytes, which a release that stores text in a code page
    // cannot take over byte for byte.
    for (const char* name : {"B\xC3\xA4ume", "\xE2\x82\xAC", "\xE6\xBC\xA2"}) {
        auto r = std::make_unique<AcDbLayerTableRecord>();
        r->setName(name);
        r->setColorIndex(3);
        db.getLayerTable()->add(std::move(r));
    }
    auto* ms = db.modelSpace();
    auto line = std::make_unique<AcDbLine>(AcGePoint3d(1, 2, 0), AcGePoint3d(3.5, -4, 0));
    line->setLayer("B\xC3\xA4ume");
    ms->appendAcDbEntity(std::move(line));
    ms->appendAcDbEntity(std::make_unique<AcDbCircle>(AcGePoint3d(5, 6, 0), AcGeVector3d::kZAxis, 2.5));
    ms->appendAcDbEntity(std::make_unique<AcDbArc>(AcGePoint3d(7, 8, 0), AcGeVector3d::kZAxis, 1.5, 0.5, 2.0));
    ms->appendAcDbEntity(std::make_unique<AcDbEllipse>(AcGePoint3d(), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5));
    ms->appendAcDbEntity(std::make_unique<AcDbPoint>(AcGePoint3d(9, 10, 0)));
    auto text = std::make_unique<AcDbText>();
    text->setTextString("\xE2\x82\xAC \xE6\xBC\xA2");
    text->setHorizontalMode(1);
    ms->appendAcDbEntity(std::move(text));
    auto mtext = std::make_unique<AcDbMText>();
    // DXF carries long MTEXT in group 3 pieces of 250 characters with the rest in group 1, so 600
    // letters and the tail need two pieces and a rest of over 100.
    mtext->setContents(std::string(600, 'm') + "\\P\xE6\xBC\xA2");
    ms->appendAcDbEntity(std::move(mtext));
    auto pl = std::make_unique<AcDbPolyline>();
    // A bulge is the tangent of a quarter of the arc's angle, so 0.5 makes the segment to the next
    // vertex an arc of about 106 degrees.
    pl->addVertexAt(AcGePoint2d(0, 0), 0.5);
    pl->addVertexAt(AcGePoint2d(1, 0));
    ms->appendAcDbEntity(std::move(pl));
    auto p3 = std::make_unique<AcDb3dPolyline>();
    p3->vertices().push_back({AcGePoint3d(0, 0, 1), 0, 0, 0, 0, {}});
    p3->vertices().push_back({AcGePoint3d(1, 1, 2), 0, 0, 0, 0, {}});
    ms->appendAcDbEntity(std::move(p3));
    auto face = std::make_unique<AcDbFace>();
    face->setPointAt(1, AcGePoint3d(1, 0, 0));
    ms->appendAcDbEntity(std::move(face));
    auto leader = std::make_unique<AcDbLeader>();
    leader->appendVertex(AcGePoint3d());
    leader->appendVertex(AcGePoint3d(1, 1, 0));
    ms->appendAcDbEntity(std::move(leader));
    auto block = std::make_unique<AcDbBlockTableRecord>();
    block->setName("Tree");
    AcDbObjectId bid;
    db.getBlockTable()->add(bid, std::move(block));
    // The move hands the block to the table, so it is reached again through the id that add filled
    // in. The block is there before the references that name it.
    db.getObject<AcDbBlockTableRecord>(bid)->appendAcDbEntity(std::make_unique<AcDbSolid>());
    auto ref = std::make_unique<AcDbBlockReference>();
    ref->setBlockName("Tree");
    auto att = std::make_unique<AcDbAttribute>();
    att->setTag("NAME");
    att->setTextString("Oak");
    ref->appendAttribute(std::move(att));
    ms->appendAcDbEntity(std::move(ref));
    auto ray = std::make_unique<AcDbRay>();
    ray->setBasePoint(AcGePoint3d(1, 2, 0));
    ray->setUnitDir(AcGeVector3d(0.6, 0.8, 0));
    ms->appendAcDbEntity(std::move(ray));
    auto xline = std::make_unique<AcDbXline>();
    xline->setUnitDir(AcGeVector3d(0, 1, 0));
    ms->appendAcDbEntity(std::move(xline));
    // A block by the name R12 gives model space.
    auto own = std::make_unique<AcDbBlockTableRecord>();
    // The database has its own model space too, so in an R12 write two blocks claim this name, and
    // the writer must keep them and the reference apart.
    own->setName("$MODEL_SPACE");
    AcDbObjectId ownId;
    db.getBlockTable()->add(ownId, std::move(own));
    db.getObject<AcDbBlockTableRecord>(ownId)->appendAcDbEntity(std::make_unique<AcDbPoint>(AcGePoint3d(1, 1, 0)));
    auto ownRef = std::make_unique<AcDbBlockReference>();
    ownRef->setBlockName("$MODEL_SPACE");
    ms->appendAcDbEntity(std::move(ownRef));
    // Planar kinds about other normals: mirrored ((0, 0, -1), as other
    // programs write mirrored arcs), tilted, and near -Z (the arbitrary-axis
    // rule's other branch); their points stay as the file holds them.
    for (const AcGeVector3d& normal :
        {AcGeVector3d(0, 0, -1), AcGeVector3d(0.6, 0, 0.8), AcGeVector3d(0.01, 0.005, -1).normal()}) {
        // By the arbitrary-axis rule, a normal whose x and y are both under 1/64 (0.0156) builds
        // its x axis from world Y, another one from world Z. (0.01, 0.005, -1) and (0, 0, -1) are
        // of the first kind, (0.6, 0, 0.8) of the second.
        ms->appendAcDbEntity(std::make_unique<AcDbArc>(AcGePoint3d(7, 8, 1), normal, 1.5, 0.5, 2.0));
        ms->appendAcDbEntity(std::make_unique<AcDbCircle>(AcGePoint3d(-3, 2, 0.5), normal, 0.75));
        auto solid = std::make_unique<AcDbSolid>();
        solid->setNormal(normal);
        solid->setPointAt(1, AcGePoint3d(1, 0, 0));
        solid->setPointAt(2, AcGePoint3d(0, 1, 0));
        ms->appendAcDbEntity(std::move(solid));
        auto mirrored = std::make_unique<AcDbText>();
        mirrored->setNormal(normal);
        mirrored->setTextString("Mirrored");
        mirrored->setHorizontalMode(2);
        mirrored->setPosition(AcGePoint3d(12, 3, 0));
        // DXF places text with a non-zero horizontal mode by its alignment point; with x at 12 and
        // 20, a mix-up of the two points changes the file.
        mirrored->setAlignmentPoint(AcGePoint3d(20, 3, 0));
        ms->appendAcDbEntity(std::move(mirrored));
        auto lw = std::make_unique<AcDbPolyline>();
        lw->setNormal(normal);
        lw->setElevation(1.5);
        lw->addVertexAt(AcGePoint2d(0, 0));
        lw->addVertexAt(AcGePoint2d(8, 0), 0.5);
        ms->appendAcDbEntity(std::move(lw));
        auto insert = std::make_unique<AcDbBlockReference>();
        insert->setBlockName("Tree");
        insert->setNormal(normal);
        insert->setPosition(AcGePoint3d(14, 9, 0));
        ms->appendAcDbEntity(std::move(insert));
    }
    auto group = std::make_unique<AcDbGroup>("g");
    group->append(ms->entityIds()[0]);
    db.addGroup("G", std::move(group));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    AcDbDatabase db(false);
    DxfLog log;
    // Refusing the input is a valid outcome and ends the run; from here on it is the reader's own
    // result that is checked.
    if (db.dxfInFromBytes(bytes, log) != Acad::eOk)
        return 0;
    AcDb::AcDbDwgVersion v = kVersions[size > 0 ? data[size - 1] % 4 : 0];
    std::string first = db.dxfOutToString(v);
    AcDbDatabase again(false);
    DxfLog log2;
    // A warning counts as a failure although the read gave eOk: the file comes from our writer, so
    // a reader that has to repair or drop something shows that the two disagree.
    if (again.dxfInFromBytes(first, log2) != Acad::eOk || log2.warnings() != 0) {
        std::fprintf(stderr, "our own file does not read back cleanly: %s\n",
                     log2.lines().empty() ? "" : log2.lines().front().c_str());
        std::abort();
    }
    // The second write is compared with the first and not with the input, which may order or spell
    // its groups otherwise. Both use release v, as two releases would differ in their bytes.
    if (again.dxfOutToString(v) != first) {
        std::fprintf(stderr, "a file read and written again changed\n");
        std::abort();
    }
    return 0;
}

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::vector<std::string> seeds;
    AcDbDatabase db;
    Fill(db);
    for (auto v : kVersions) {
        // Group 999 is a DXF comment, so the seed starts with a group the reader must pass over
        // before the first section.
        std::string s = "999\nwritten by us\n" + db.dxfOutToString(v);
        s += char(&v - kVersions); // picks the same release again
        seeds.push_back(s);
    }
    // A binary file by hand: 0 SECTION 2 ENTITIES 0 LINE 10 1.5 0 ENDSEC 0 EOF.
    std::string bin("AutoCAD Binary DXF\r\n\x1a\0", 22);
    // Group codes are two bytes, low byte first: 62 becomes 3E 00.
    auto code = [&](int c) {
        bin += char(c & 0xFF);
        bin += char(c >> 8);
    };
    // The + 1 copies the terminating zero, which is how a binary file ends a string.
    auto text = [&](const char* s) { bin.append(s, std::strlen(s) + 1); };
    code(0), text("SECTION"), code(2), text("ENTITIES"), code(0), text("LINE"), code(8), text("0"), code(10);
    double x = 1.5;
    // The eight bytes are copied in the machine's order, which matches the format on a
    // little-endian machine.
    bin.append(reinterpret_cast<const char*>(&x), 8);
    code(62);
    bin += std::string("\x03\x00", 2);
    code(0), text("ENDSEC"), code(0), text("EOF");
    seeds.push_back(bin);
    // A header with code page and units, an R12 block and a POLYLINE.
    seeds.push_back(Groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {9, "$DWGCODEPAGE"},
                            {3, "ANSI_1251"}, {9, "$LUNITS"}, {70, "4"}, {0, "ENDSEC"},
                            {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, "1"},
                            {0, "LAYER"}, {2, "\xC0\xC1"}, {70, "0"}, {62, "-3"}, {6, "CONTINUOUS"},
                            {0, "ENDTAB"}, {0, "ENDSEC"},
                            {0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {8, "0"}, {2, "B"}, {70, "0"},
                            {10, "0"}, {20, "0"}, {0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "1"},
                            {0, "ENDBLK"}, {0, "ENDSEC"},
                            {0, "SECTION"}, {2, "ENTITIES"}, {0, "POLYLINE"}, {8, "\xC0\xC1"}, {66, "1"}, {70, "1"},
                            {0, "VERTEX"}, {8, "0"}, {10, "1"}, {20, "2"}, {42, "0.5"},
                            {0, "VERTEX"}, {8, "0"}, {10, "3"}, {20, "4"}, {0, "SEQEND"},
                            {0, "INSERT"}, {8, "0"}, {2, "B"}, {10, "1"}, {20, "1"}, {50, "30"},
                            {0, "TEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "1"}, {1, "\\U+6F22\\M+18ABF"},
                            {0, "ENDSEC"}, {0, "EOF"}}));
    return seeds;
}

std::vector<VerdigoFuzzLargeInput> VerdigoFuzzLargeInputs()
{
    return {
        {"many_entities",
         [] {
             AcDbDatabase db;
             for (int i = 0; i < 100000; ++i)
                 db.modelSpace()->appendAcDbEntity(
                     std::make_unique<AcDbLine>(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0)));
             // The byte added after the end of the file is the index of the release written,
             // kVersions[1], so the target writes the same release again; it is also part of what
             // the reader gets.
             return db.dxfOutToString(AcDb::kDHL_AC1015) + char(1);
         }},
        {"many_layers",
         [] {
             AcDbDatabase db;
             for (int i = 0; i < 100000; ++i) {
                 auto r = std::make_unique<AcDbLayerTableRecord>();
                 r->setName("Layer " + std::to_string(i));
                 db.getLayerTable()->add(std::move(r));
             }
             // Index 3 is kDHL_AC1024, again the release the file was written in.
             return db.dxfOutToString(AcDb::kDHL_AC1024) + char(3);
         }},
    };
}
