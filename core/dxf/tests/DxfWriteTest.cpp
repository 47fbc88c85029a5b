// Our files of each release, checked by ezdxf (its audit and its reading of
// the entities) and by ogrinfo (layer names, one feature per entity); and
// read back by our reader.
#include "core/dxf/AcDbDatabase.h"
#include "core/dxf/tests/DxfTestTools.h"
#include "tests/support/platform/PfTestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

const std::string kBaeume = "B\xC3\xA4ume";
const std::string kEuro = "\xE2\x82\xAC";
const std::string kKan = "\xE6\xBC\xA2";

// A drawing with three layers and one entity of each kind every release
// holds, plus the kinds R2000 on adds.
void Fill(AcDbDatabase& db)
{
    struct L {
        std::string name;
        int color;
    };
    for (const L& l : {L{kBaeume, 3}, L{kEuro, 1}, L{kKan, 5}}) {
        auto r = std::make_unique<AcDbLayerTableRecord>();
        r->setName(l.name);
        r->setColorIndex(l.color);
        ASSERT_EQ(db.getLayerTable()->add(std::move(r)), Acad::eOk);
    }
    AcDbBlockTableRecord* ms = db.modelSpace();
    auto line = std::make_unique<AcDbLine>(AcGePoint3d(1.25, 2.5, 0), AcGePoint3d(1e5, -3.75, 0));
    line->setLayer(kBaeume);
    ms->appendAcDbEntity(std::move(line));
    auto circle = std::make_unique<AcDbCircle>(AcGePoint3d(5, 6, 0), AcGeVector3d::kZAxis, 2.5);
    circle->setLayer(kEuro);
    circle->setColorIndex(4);
    ms->appendAcDbEntity(std::move(circle));
    auto arc = std::make_unique<AcDbArc>(AcGePoint3d(7, 8, 0), AcGeVector3d::kZAxis, 1.5, M_PI / 6, M_PI * 2 / 3);
    arc->setLayer(kKan);
    ms->appendAcDbEntity(std::move(arc));
    auto text = std::make_unique<AcDbText>();
    text->setPosition(AcGePoint3d(1, 1, 0));
    text->setHeight(0.5);
    text->setTextString(kBaeume + " " + kEuro + " " + kKan);
    text->setLayer(kKan);
    ms->appendAcDbEntity(std::move(text));
    auto pl = std::make_unique<AcDbPolyline>();
    pl->addVertexAt(AcGePoint2d(0, 0));
    pl->addVertexAt(AcGePoint2d(10, 0), 0.5);
    pl->addVertexAt(AcGePoint2d(10, 10));
    pl->setClosed(true);
    pl->setLayer(kBaeume);
    ms->appendAcDbEntity(std::move(pl));
    auto solid = std::make_unique<AcDbSolid>();
    solid->setPointAt(1, AcGePoint3d(1, 0, 0));
    solid->setPointAt(2, AcGePoint3d(0, 1, 0));
    solid->setPointAt(3, AcGePoint3d(1, 1, 0));
    ms->appendAcDbEntity(std::move(solid));
    ms->appendAcDbEntity(std::make_unique<AcDbPoint>(AcGePoint3d(9, 10, 0)));
    // Only from R2000 on (not written to R12).
    auto ellipse = std::make_unique<AcDbEllipse>(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5);
    ellipse->setLayer(kEuro);
    ms->appendAcDbEntity(std::move(ellipse));
    auto mtext = std::make_unique<AcDbMText>();
    mtext->setContents(kKan + "\\P" + kBaeume);
    ms->appendAcDbEntity(std::move(mtext));
    // A block and its insert, a group of the line and the circle.
    auto tree = std::make_unique<AcDbBlockTableRecord>();
    tree->setName("Tree");
    AcDbObjectId treeId;
    ASSERT_EQ(db.getBlockTable()->add(treeId, std::move(tree)), Acad::eOk);
    db.getObject<AcDbBlockTableRecord>(treeId)->appendAcDbEntity(
        std::make_unique<AcDbCircle>(AcGePoint3d(), AcGeVector3d::kZAxis, 1.0));
    auto ref = std::make_unique<AcDbBlockReference>();
    ref->setBlockName("Tree");
    ref->setPosition(AcGePoint3d(20, 30, 0));
    ms->appendAcDbEntity(std::move(ref));
    auto group = std::make_unique<AcDbGroup>("Hedge");
    group->append(ms->entityIds()[0]);
    group->append(ms->entityIds()[1]);
    ASSERT_EQ(db.addGroup("HEDGE", std::move(group)), Acad::eOk);
    db.updateExt();
}

struct Release {
    AcDb::AcDbDwgVersion version;
    const char* acadver;
    int entities; // in model space as written
};

class DxfWrite : public ::testing::TestWithParam<Release> {};

const char* kDumpScript = R"PY(
import sys, ezdxf
from ezdxf.lldxf.encoding import decode_dxf_unicode as U
doc = ezdxf.readfile(sys.argv[1])
print("VERSION", doc.dxfversion)
for e in doc.modelspace():
    t = e.dxftype()
    line = [t, U(e.dxf.layer)]
    if t == "LINE":
        line += [repr(e.dxf.start.x), repr(e.dxf.start.y), repr(e.dxf.end.x), repr(e.dxf.end.y)]
    elif t in ("CIRCLE", "ARC"):
        line += [repr(e.dxf.radius)]
        if t == "ARC":
            line += [repr(round(e.dxf.start_angle, 9)), repr(round(e.dxf.end_angle, 9))]
    elif t == "TEXT":
        line += [U(e.dxf.text)]
    elif t == "MTEXT":
        line += [U(e.text)]
    elif t in ("LWPOLYLINE", "POLYLINE"):
        line += [str(len(e.vertices) if t == "POLYLINE" else len(e)), str(e.is_closed)]
    elif t == "INSERT":
        line += [e.dxf.name]
    print("|".join(line))
for g in doc.groups:
    print("GROUP", g[0], len(g[1]))
)PY";

} // namespace

TEST_P(DxfWrite, EzdxfAuditsAndReadsIt)
{
    const Release r = GetParam();
    PfTestFolder folder("dxf-write");
    AcDbDatabase db;
    Fill(db);
    std::string file = (folder.Path() / "out.dxf").string();
    ASSERT_EQ(db.dxfOut(file, 16, r.version), Acad::eOk) << db.lastSaveError();

    auto [auditStatus, audit] = DxfTestRun("/usr/bin/python3 -m ezdxf audit " + DxfTestQuote(file) + " 2>&1");
    EXPECT_EQ(auditStatus, 0) << audit;
    EXPECT_NE(audit.find("No errors found"), std::string::npos) << audit;
    EXPECT_EQ(audit.find("fixed"), std::string::npos) << audit;

    auto [status, dump] = DxfTestPython(folder.Path(), kDumpScript, {file});
    ASSERT_EQ(status, 0) << dump;
    EXPECT_NE(dump.find(std::string("VERSION ") + r.acadver), std::string::npos) << dump;
    // The values ezdxf reads are the ones put in (angles in degrees there).
    std::vector<std::string> expected = {
        "LINE|" + kBaeume + "|1.25|2.5|100000.0|-3.75",
        "CIRCLE|" + kEuro + "|2.5",
        "ARC|" + kKan + "|1.5|30.0|120.0",
        "TEXT|" + kKan + "|" + kBaeume + " " + kEuro + " " + kKan,
        "SOLID|0",
        "POINT|0",
        "INSERT|0|Tree",
    };
    if (r.version == AcDb::kDHL_AC1009) {
        // R12 has no light-weight polyline, ellipse or multi-line text.
        expected.push_back("POLYLINE|" + kBaeume + "|3|True");
        expected.push_back("POLYLINE|" + kEuro + "|72|True");
        expected.push_back("TEXT|0|" + kKan);
        expected.push_back("TEXT|0|" + kBaeume);
    } else {
        expected.push_back("LWPOLYLINE|" + kBaeume + "|3|True");
        expected.push_back("ELLIPSE|" + kEuro);
        expected.push_back("MTEXT|0|" + kKan + "\\P" + kBaeume);
        expected.push_back("GROUP HEDGE 2");
    }
    for (const auto& line : expected)
        EXPECT_NE(dump.find(line + "\n"), std::string::npos) << line << "\n" << dump;

    // ogrinfo: one feature per entity, our layer names.
    // GDAL takes the text encoding from $DWGCODEPAGE whatever the release
    // (an ezdxf R2010 file reads the same): it is told that 2010 is UTF-8.
    std::string encoding = r.version == AcDb::kDHL_AC1024 ? "--config DXF_ENCODING UTF-8 " : "";
    auto [ogrStatus, ogr] = DxfTestRun("ogrinfo " + encoding + "-ro -al " + DxfTestQuote(file) + " 2>&1");
    ASSERT_EQ(ogrStatus, 0) << ogr;
    EXPECT_NE(ogr.find("Feature Count: " + std::to_string(r.entities)), std::string::npos) << ogr;
    std::vector<std::string> layers = {kBaeume};
    // ogrinfo takes "\U+" escapes in layer names as they stand and reads
    // ANSI_1252 as Latin-1 (0x80 becomes U+0080, not the euro sign): the
    // characters beyond Latin-1 are checked in UTF-8 files only.
    if (r.version == AcDb::kDHL_AC1024) {
        layers.push_back(kEuro);
        layers.push_back(kKan);
    }
    for (const auto& l : layers)
        EXPECT_NE(ogr.find("Layer (String) = " + l + "\n"), std::string::npos) << l << "\n" << ogr;

    // Our reader takes it back with the same texts.
    AcDbDatabase back(false);
    DxfLog log;
    ASSERT_EQ(back.dxfIn(file, log), Acad::eOk);
    EXPECT_EQ(log.warnings(), 0);
    for (const auto& name : {kBaeume, kEuro, kKan})
        EXPECT_TRUE(back.getLayerTable()->has(name)) << name;
    bool sawText = false;
    for (AcDbObjectId id : back.modelSpace()->entityIds()) {
        if (auto* t = back.getObject<AcDbText>(id); t && t->isA() == &AcDbText::kClass)
            sawText = sawText || t->textString() == kBaeume + " " + kEuro + " " + kKan;
    }
    EXPECT_TRUE(sawText);
}

INSTANTIATE_TEST_SUITE_P(Releases, DxfWrite,
                         ::testing::Values(Release{AcDb::kDHL_AC1009, "AC1009", 11}, Release{AcDb::kDHL_AC1015, "AC1015", 10},
                                           Release{AcDb::kDHL_AC1018, "AC1018", 10}, Release{AcDb::kDHL_AC1024, "AC1024", 10}),
                         [](const auto& info) { return std::string(info.param.acadver); });

TEST(DxfWrite, UsesUtf8OnlyFrom2010)
{
    AcDbDatabase db;
    auto t = std::make_unique<AcDbText>();
    t->setTextString(kBaeume + kKan);
    db.modelSpace()->appendAcDbEntity(std::move(t));
    std::string r2004 = db.dxfOutToString(AcDb::kDHL_AC1018);
    std::string r2010 = db.dxfOutToString(AcDb::kDHL_AC1024);
    EXPECT_NE(r2004.find("\r\nB\xE4ume\\U+6F22\r\n"), std::string::npos);
    EXPECT_NE(r2010.find("\r\n" + kBaeume + kKan + "\r\n"), std::string::npos);
}

TEST(DxfWrite, FailedSaveLeavesNothingBehind)
{
    // The target is a folder: the file cannot replace it. What was there
    // stays, and no temporary file is left beside it.
    PfTestFolder folder("dxf-save");
    AcDbDatabase db;
    db.modelSpace()->appendAcDbEntity(std::make_unique<AcDbLine>(AcGePoint3d(), AcGePoint3d(1, 1, 0)));
    std::filesystem::path target = folder.Path() / "plan.dxf";
    std::filesystem::create_directory(target);
    PfTestWriteFile(target / "keep", "old");
    EXPECT_EQ(db.dxfOut(target.string(), 16, AcDb::kDHL_AC1015), Acad::eFileAccessErr);
    EXPECT_FALSE(db.lastSaveError().empty());
    EXPECT_EQ(PfTestReadFile(target / "keep"), "old");
    EXPECT_EQ(PfTestFolderNames(folder.Path()), std::vector<std::string>{"plan.dxf"});
    // And a good save writes the whole file.
    std::filesystem::path good = folder.Path() / "good.dxf";
    ASSERT_EQ(db.dxfOut(good.string(), 16, AcDb::kDHL_AC1015), Acad::eOk);
    EXPECT_EQ(PfTestReadFile(good), db.dxfOutToString(AcDb::kDHL_AC1015));
}

// R12 has neither rays nor construction lines: they go out as the lines an
// import makes of them, 10 units from the base point along the direction,
// or 10 units either side of it. Later releases keep them as they are.
TEST(DxfWrite, RaysAndConstructionLinesInR12)
{
    PfTestFolder folder("dxf-rays");
    AcDbDatabase db;
    auto ray = std::make_unique<AcDbRay>();
    ray->setBasePoint(AcGePoint3d(1, 2, 0));
    ray->setUnitDir(AcGeVector3d(0.6, 0.8, 0));
    ray->setLayer("Sight");
    db.modelSpace()->appendAcDbEntity(std::move(ray));
    auto xline = std::make_unique<AcDbXline>();
    xline->setBasePoint(AcGePoint3d(-3, 5, 0));
    xline->setUnitDir(AcGeVector3d(0, 1, 0));
    xline->setColorIndex(2);
    db.modelSpace()->appendAcDbEntity(std::move(xline));
    const char* script = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    t = e.dxftype()
    if t == "LINE":
        print(t, e.dxf.layer, e.dxf.color, *(round(v, 9) for v in (*e.dxf.start, *e.dxf.end)))
    else:
        print(t, e.dxf.layer, e.dxf.color, *(round(v, 9) for v in (*e.dxf.start, *e.dxf.unit_vector)))
)PY";
    struct Case {
        AcDb::AcDbDwgVersion version;
        const char* dump;
    } cases[] = {
        {AcDb::kDHL_AC1009, "LINE Sight 256 1.0 2.0 0.0 7.0 10.0 0.0\nLINE 0 2 -3.0 -5.0 0.0 -3.0 15.0 0.0\n"},
        {AcDb::kDHL_AC1015, "RAY Sight 256 1.0 2.0 0.0 0.6 0.8 0.0\nXLINE 0 2 -3.0 5.0 0.0 0.0 1.0 0.0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        std::string file = (folder.Path() / ("rays-" + std::to_string(c.version) + ".dxf")).string();
        ASSERT_EQ(db.dxfOut(file, 16, c.version), Acad::eOk) << db.lastSaveError();
        auto [auditStatus, audit] = DxfTestRun("/usr/bin/python3 -m ezdxf audit " + DxfTestQuote(file) + " 2>&1");
        EXPECT_EQ(auditStatus, 0) << audit;
        EXPECT_NE(audit.find("No errors found"), std::string::npos) << audit;
        auto [status, dump] = DxfTestPython(folder.Path(), script, {file});
        ASSERT_EQ(status, 0) << dump;
        EXPECT_EQ(dump, c.dump);
    }
}

// A block of the drawing's own named "$MODEL_SPACE": R12 readers take that
// name for model space, so an R12 file holds it (and its inserts) under a
// free name; later releases keep the name, and reading them keeps it a block.
TEST(DxfWrite, BlockNamedLikeR12ModelSpace)
{
    PfTestFolder folder("dxf-model-space-block");
    AcDbDatabase db;
    auto block = std::make_unique<AcDbBlockTableRecord>();
    block->setName("$MODEL_SPACE");
    AcDbObjectId blockId;
    ASSERT_EQ(db.getBlockTable()->add(blockId, std::move(block)), Acad::eOk);
    db.getObject<AcDbBlockTableRecord>(blockId)->appendAcDbEntity(
        std::make_unique<AcDbCircle>(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, 0.75));
    auto ref = std::make_unique<AcDbBlockReference>();
    ref->setBlockName("$MODEL_SPACE");
    ref->setPosition(AcGePoint3d(4, 5, 0));
    db.modelSpace()->appendAcDbEntity(std::move(ref));
    const char* script = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    print("MSP", e.dxftype(), e.dxf.name if e.dxftype() == "INSERT" else "")
for b in doc.blocks:
    if b.is_any_layout:
        continue
    for e in b:
        print("BLOCK", b.name, e.dxftype(), e.dxf.radius)
)PY";
    struct Case {
        AcDb::AcDbDwgVersion version;
        const char* name;
    } cases[] = {{AcDb::kDHL_AC1009, "$MODEL_SPACE_1"}, {AcDb::kDHL_AC1015, "$MODEL_SPACE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        std::string file = (folder.Path() / ("blocks-" + std::to_string(c.version) + ".dxf")).string();
        ASSERT_EQ(db.dxfOut(file, 16, c.version), Acad::eOk) << db.lastSaveError();
        auto [auditStatus, audit] = DxfTestRun("/usr/bin/python3 -m ezdxf audit " + DxfTestQuote(file) + " 2>&1");
        EXPECT_EQ(auditStatus, 0) << audit;
        EXPECT_NE(audit.find("No errors found"), std::string::npos) << audit;
        auto [status, dump] = DxfTestPython(folder.Path(), script, {file});
        ASSERT_EQ(status, 0) << dump;
        EXPECT_EQ(dump, "MSP INSERT " + std::string(c.name) + "\nBLOCK " + c.name + " CIRCLE 0.75\n");
        // Our reader: model space holds the insert alone, the block its circle.
        AcDbDatabase back(false);
        DxfLog log;
        ASSERT_EQ(back.dxfIn(file, log), Acad::eOk);
        EXPECT_EQ(log.warnings(), 0);
        ASSERT_EQ(back.modelSpace()->entityIds().size(), 1u);
        auto* insert = back.getObject<AcDbBlockReference>(back.modelSpace()->entityIds()[0]);
        ASSERT_NE(insert, nullptr);
        EXPECT_EQ(insert->blockName(), c.name);
        auto* read = back.getBlockTable()->getAt<AcDbBlockTableRecord>(c.name);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->entityIds().size(), 1u);
    }
    // The drawing written is unchanged by the R12 names.
    EXPECT_EQ(db.getObject<AcDbBlockReference>(db.modelSpace()->entityIds()[0])->blockName(), "$MODEL_SPACE");
}

// The dimension variables an export sets reach the file: the text height in
// every release, the angular unit and its decimals from R2000 on.
TEST(DxfWrite, DimensionVariables)
{
    PfTestFolder folder("dxf-dimvars");
    AcDbDatabase db;
    db.setHeaderDouble("$DIMTXT", 0.25);
    db.setHeaderInt("$DIMAUNIT", 1);
    db.setHeaderInt("$DIMADEC", 3);
    db.modelSpace()->appendAcDbEntity(std::make_unique<AcDbLine>(AcGePoint3d(), AcGePoint3d(1, 1, 0)));
    const char* script = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print(*(repr(doc.header.get(v)) for v in ("$DIMTXT", "$DIMAUNIT", "$DIMADEC")))
)PY";
    struct Case {
        AcDb::AcDbDwgVersion version;
        const char* dump;
    } cases[] = {{AcDb::kDHL_AC1009, "0.25 None None\n"}, {AcDb::kDHL_AC1015, "0.25 1 3\n"},
                 {AcDb::kDHL_AC1024, "0.25 1 3\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        std::string file = (folder.Path() / ("dim-" + std::to_string(c.version) + ".dxf")).string();
        ASSERT_EQ(db.dxfOut(file, 16, c.version), Acad::eOk) << db.lastSaveError();
        auto [status, dump] = DxfTestPython(folder.Path(), script, {file});
        ASSERT_EQ(status, 0) << dump;
        EXPECT_EQ(dump, c.dump);
    }
}
