// Files written by ezdxf at test time, read back: counts per kind and the
// values the script put in.
#include "core/dxf/AcDbDatabase.h"
#include "core/dxf/tests/DxfTestTools.h"
#include "tests/support/platform/PfTestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

// Has ezdxf write a drawing with known contents and checks what dxfIn makes of it. Each Version
// runs the test once: the script receives the output path, release and format as arguments, and
// the C++ side then compares the header, the layers, the entity counts and single values. Kinds
// counts the entities of a block by class, while All fetches those of one class in model space.
// The expected values repeat the script's literals, so a change to the script needs the matching
// change in the test.
const char* kWriteScript = R"PY(
import sys, ezdxf
out, ver, fmt = sys.argv[1], sys.argv[2], sys.argv[3]
doc = ezdxf.new(ver)
doc.header["$INSUNITS"] = 6
doc.header["$LUNITS"] = 2
doc.header["$LUPREC"] = 3
doc.header["$LIMMAX"] = (420, 297)
doc.layers.add("Bäume", color=3)
doc.layers.add("Wege", color=1).off()
doc.layers.add("Frozen", color=5).freeze()
doc.layers.add("Locked", color=2).lock()
doc.layers.add("漢€", color=4)
msp = doc.modelspace()
msp.add_line((1, 2, 0), (3, 4, 0), dxfattribs={"layer": "Bäume"})
msp.add_line((0.1, 0.2, 0), (1e5, -2.5, 0), dxfattribs={"layer": "Wege", "color": 1})
msp.add_circle((5, 6), 2.5, dxfattribs={"layer": "Bäume"})
msp.add_arc((7, 8), 1.5, 30, 120, dxfattribs={"layer": "漢€"})
msp.add_point((9, 10))
msp.add_text("€ 漢 Bäume", dxfattribs={"height": 0.5, "insert": (1, 1)})
msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)])
msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
if ver != "R12":
    msp.add_ellipse((0, 0), major_axis=(2, 0, 0), ratio=0.5)
    msp.add_lwpolyline([(0, 0), (1, 0), (1, 1)], close=True)
    msp.add_mtext("Zeile\\PZwei")
else:
    msp.add_polyline2d([(0, 0), (1, 0), (1, 1)], close=True)
msp.add_polyline3d([(0, 0, 0), (1, 2, 3), (4, 5, 6)])
blk = doc.blocks.new("Tree")
blk.add_circle((0, 0), 1)
msp.add_blockref("Tree", (10, 20), dxfattribs={"rotation": 45})
if fmt == "bin":
    doc.saveas(out, fmt="bin")
else:
    doc.saveas(out)
)PY";

// One run of the test: ezdxf names the release to create, fmt is "bin" for a binary file and
// anything else for text, and acadver is the version name the database must report afterwards.
struct Version {
    const char* ezdxf;
    const char* fmt;
    const char* acadver;
};

class DxfReadEzdxf : public ::testing::TestWithParam<Version> {};

// Counts by the name of the exact class. The caller compares the whole map, so an entity too many
// or of an unexpected kind fails just as a missing one does.
std::map<std::string, int> Kinds(AcDbDatabase& db, AcDbBlockTableRecord* block)
{
    std::map<std::string, int> kinds;
    for (AcDbObjectId id : block->entityIds())
        ++kinds[db.getObject(id)->isA()->name()];
    return kinds;
}

// Returns the entities in the order of model space, which lets the test tell the script's first
// line from its second. The pointers belong to the database and are valid only as long as it
// lives.
template <class T> std::vector<T*> All(AcDbDatabase& db)
{
    std::vector<T*> out;
    for (AcDbObjectId id : db.modelSpace()->entityIds()) {
        // The class comparison keeps out objects of classes derived from T, which getObject could
        // also return.
        if (auto* e = db.getObject<T>(id); e && e->isA() == &T::kClass)
            out.push_back(e);
    }
    return out;
}

} // namespace

TEST_P(DxfReadEzdxf, EntitiesLayersAndHeader)
{
    const Version v = GetParam();
    PfTestFolder folder("dxf-read");
    std::string file = (folder.Path() / "in.dxf").string();
    // The order of the arguments must match sys.argv[1] to sys.argv[3] in the script.
    auto [status, out] = DxfTestPython(folder.Path(), kWriteScript, {file, v.ezdxf, v.fmt});
    ASSERT_EQ(status, 0) << out;

    AcDbDatabase db(false);
    std::string logPath = (folder.Path() / "log.txt").string();
    ASSERT_EQ(db.dxfIn(file, logPath), Acad::eOk) << PfTestReadFile(logPath);
    EXPECT_EQ(db.isBinaryFile(), std::string(v.fmt) == "bin");
    EXPECT_EQ(db.originalFileVersionName(), v.acadver);
    EXPECT_EQ(db.insunits(), std::string(v.ezdxf) == "R12" ? 0 : 6); // R12 has no $INSUNITS
    EXPECT_EQ(db.luprec(), 3);
    EXPECT_DOUBLE_EQ(db.limmax().x, 420.0);
    EXPECT_DOUBLE_EQ(db.limmax().y, 297.0);

    bool r12 = std::string(v.ezdxf) == "R12";
    // These kinds occur in all releases. The script adds two circles, but one lies inside the
    // block "Tree", so model space has 1.
    std::map<std::string, int> expected = {
        {"AcDbLine", 2},  {"AcDbCircle", 1}, {"AcDbArc", 1},          {"AcDbPoint", 1},
        {"AcDbText", 1},  {"AcDbSolid", 1},  {"AcDbFace", 1},         {"AcDb3dPolyline", 1},
        {"AcDbBlockReference", 1},
    };
    if (r12) {
        // R12 has no LWPOLYLINE, ELLIPSE or MTEXT. The script draws the same closed outline as an
        // old-style polyline there, and it arrives as a different class.
        expected["AcDb2dPolyline"] = 1;
    } else {
        expected["AcDbEllipse"] = 1;
        expected["AcDbPolyline"] = 1;
        expected["AcDbMText"] = 1;
    }
    EXPECT_EQ(Kinds(db, db.modelSpace()), expected);

    // DXF marks a layer as off by a negative colour number, so "Wege" is stored with -1 and must
    // come back as colour 1 with off set. Frozen and locked are flag bits of their own, and each
    // case sets at most one of the three states to show that they aren't mixed up.
    struct LayerCase {
        const char* name;
        int color;
        bool off, frozen, locked;
    } layers[] = {
        {"B\xC3\xA4ume", 3, false, false, false}, {"Wege", 1, true, false, false},
        {"Frozen", 5, false, true, false},        {"Locked", 2, false, false, true},
        {"\xE6\xBC\xA2\xE2\x82\xAC", 4, false, false, false},
    };
    for (const auto& c : layers) {
        // Names are looked up as UTF-8 whatever the release. Older DXF files keep text in a code
        // page and newer ones in UTF-8, so the same bytes here show that both were decoded.
        auto* l = db.getLayerTable()->getAt<AcDbLayerTableRecord>(c.name);
        ASSERT_NE(l, nullptr) << c.name;
        EXPECT_EQ(l->colorIndex(), c.color) << c.name;
        EXPECT_EQ(l->isOff(), c.off) << c.name;
        EXPECT_EQ(l->isFrozen(), c.frozen) << c.name;
        EXPECT_EQ(l->isLocked(), c.locked) << c.name;
    }

    auto lines = All<AcDbLine>(db);
    ASSERT_EQ(lines.size(), 2u);
    // The first line is the one the script put on "Bäume", from (1, 2) to (3, 4); the second runs
    // from (0.1, 0.2) to (1e5, -2.5) with a colour of its own.
    EXPECT_EQ(lines[0]->layer(), "B\xC3\xA4ume");
    EXPECT_DOUBLE_EQ(lines[0]->startPoint().x, 1.0);
    EXPECT_DOUBLE_EQ(lines[0]->endPoint().y, 4.0);
    EXPECT_EQ(lines[1]->colorIndex(), 1);
    EXPECT_DOUBLE_EQ(lines[1]->endPoint().x, 1e5);
    EXPECT_DOUBLE_EQ(lines[1]->endPoint().y, -2.5);
    EXPECT_DOUBLE_EQ(lines[1]->startPoint().x, 0.1);

    auto arcs = All<AcDbArc>(db);
    ASSERT_EQ(arcs.size(), 1u);
    // DXF stores arc angles in degrees and the database gives radians: 30 becomes about 0.5236.
    // The conversion may round, hence a tolerance.
    EXPECT_NEAR(arcs[0]->startAngle(), 30.0 * M_PI / 180.0, 1e-12);
    EXPECT_NEAR(arcs[0]->endAngle(), 120.0 * M_PI / 180.0, 1e-12);
    EXPECT_DOUBLE_EQ(arcs[0]->radius(), 1.5);
    EXPECT_EQ(arcs[0]->layer(), "\xE6\xBC\xA2\xE2\x82\xAC");
    EXPECT_DOUBLE_EQ(All<AcDbCircle>(db).at(0)->radius(), 2.5);

    auto texts = All<AcDbText>(db);
    ASSERT_EQ(texts.size(), 1u);
    // One string mixes the euro sign, a Han character and an umlaut, which no single Western code
    // page covers, so in the older releases at least one of them has to be stored as an escape.
    EXPECT_EQ(texts[0]->textString(), "\xE2\x82\xAC \xE6\xBC\xA2 B\xC3\xA4ume");
    EXPECT_DOUBLE_EQ(texts[0]->height(), 0.5);

    auto refs = All<AcDbBlockReference>(db);
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0]->blockName(), "Tree");
    EXPECT_NEAR(refs[0]->rotation(), M_PI / 4.0, 1e-12);
    EXPECT_DOUBLE_EQ(refs[0]->position().y, 20.0);
    // Follows the reference's id to the block itself, which shows that the insert was tied to the
    // right record and not just given its name.
    auto* tree = db.getObject<AcDbBlockTableRecord>(refs[0]->blockTableRecord());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(Kinds(db, tree), (std::map<std::string, int>{{"AcDbCircle", 1}}));

    auto p3 = All<AcDb3dPolyline>(db);
    ASSERT_EQ(p3.size(), 1u);
    ASSERT_EQ(p3[0]->vertices().size(), 3u);
    // The third vertex is (4, 5, 6). Its z tells a true 3D polyline from one flattened to a single
    // elevation.
    EXPECT_DOUBLE_EQ(p3[0]->vertices()[2].point.z, 6.0);
    if (!r12) {
        auto pl = All<AcDbPolyline>(db);
        ASSERT_EQ(pl.size(), 1u);
        EXPECT_EQ(pl[0]->numVerts(), 3u);
        EXPECT_TRUE(pl[0]->isClosed());
        auto el = All<AcDbEllipse>(db);
        ASSERT_EQ(el.size(), 1u);
        EXPECT_DOUBLE_EQ(el[0]->radiusRatio(), 0.5);
        EXPECT_DOUBLE_EQ(el[0]->majorAxis().x, 2.0);
        // Python reads the script's double backslash as one, as C++ does here, so both sides mean
        // \P, the MTEXT code for a new paragraph. The contents must keep the code and not turn it
        // into a line break.
        EXPECT_EQ(All<AcDbMText>(db).at(0)->contents(), "Zeile\\PZwei");
    } else {
        auto pl = All<AcDb2dPolyline>(db);
        ASSERT_EQ(pl.size(), 1u);
        EXPECT_EQ(pl[0]->vertices().size(), 3u);
        EXPECT_TRUE(pl[0]->isClosed());
    }
    AcDbCornersEntity* solid = All<AcDbSolid>(db).at(0);
    AcGePoint3d c3;
    // A DXF solid lists its corners in zigzag order: (0, 0), (1, 0), (0, 1), (1, 1). The last must
    // stay (1, 1); a reader that reordered them into a ring would give (0, 1) here.
    solid->getPointAt(3, c3);
    EXPECT_DOUBLE_EQ(c3.x, 1.0);
    EXPECT_DOUBLE_EQ(c3.y, 1.0);
}

// Covers each of the three releases as text and as binary. The test name joins release and format,
// as in "R12_asc", so a new entry needs a pair not yet used.
INSTANTIATE_TEST_SUITE_P(Versions, DxfReadEzdxf,
                         ::testing::Values(Version{"R12", "asc", "AC1009"}, Version{"R2000", "asc", "AC1015"},
                                           Version{"R2010", "asc", "AC1024"}, Version{"R2010", "bin", "AC1024"},
                                           Version{"R2000", "bin", "AC1015"}, Version{"R12", "bin", "AC1009"}),
                         [](const auto& info) { return std::string(info.param.ezdxf) + "_" + info.param.fmt; });
