// DXF files written at test time by ezdxf (an independent writer) import
// with their layers, layer states and entities; a file that cannot be read
// leaves the drawing as it was.
#include "core/exchange/KtDwgImport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/dxf/tests/DxfTestTools.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/exchange/KtDwgImportState.h"
#include "core/polys/KtDbPoly.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "core/tables/KtAcadColor.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblFonts.h"
#include "core/tables/KtTblLayer.h"
#include "core/util/CAD_Msg.h"
#include "core/views/KtProcess.h"
#include "tests/support/kt2/KtDrawingBytes.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/platform/PfLibraryCaches.h"

namespace {

// The layers and entities every fixture file holds (the script below writes
// them): layer name -> (colour index, frozen, off, locked).
const char* const kScript = R"PY(
import sys, ezdxf
version, fmt, path = sys.argv[1], sys.argv[2], sys.argv[3]
doc = ezdxf.new(version)
doc.header['$LUNITS'] = 2
doc.header['$LUPREC'] = 12
doc.header['$CLAYER'] = 'Trees'
doc.layers.new('Trees', dxfattribs={'color': 3})
doc.layers.new('Hidden', dxfattribs={'color': 1}).freeze()
ol = doc.layers.new('OffLocked', dxfattribs={'color': 5})
ol.off(); ol.lock()
if version != 'R12':
    doc.layers.new('NoPrint', dxfattribs={'color': 6, 'plot': 0})
msp = doc.modelspace()
msp.add_line((1, 2, 0), (11, 7, 5), dxfattribs={'layer': 'Trees'})
msp.add_line((4, 4, 0), (4, 4, 9), dxfattribs={'layer': 'Trees'})   # degenerate once flattened
msp.add_circle((5, 6), 2.5, dxfattribs={'layer': 'Hidden'})
msp.add_circle((20, 20), 0, dxfattribs={'layer': 'Hidden'})         # radius 0 -> 1 file unit
msp.add_arc((1, 1), 3, 0, 90, dxfattribs={'layer': 'OffLocked'})
msp.add_arc((2, 2), 4, 45, 45, dxfattribs={'layer': 'OffLocked'})  # equal angles: a circle
msp.add_point((2, 3), dxfattribs={'layer': 'Trees'})
msp.add_solid([(0, 0), (4, 0), (0, 3), (4, 3)], dxfattribs={'layer': 'Trees'})
msp.add_text('Oak', dxfattribs={'layer': 'Trees'})                  # texts are not built yet
msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0)])                 # dropped
if version != 'R12':
    msp.add_ellipse((10, 10), major_axis=(4, 0), ratio=0.5, dxfattribs={'layer': 'Trees'})
    msp.add_lwpolyline([(0, 0), (1, 1), (2, 0)])                    # polylines are not built yet
doc.saveas(path, fmt=fmt)
)PY";

struct EntityCounts {
    std::map<std::string, int> byClass;
};

class KtDwgImportFiles : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_tables = KtTablesInitTables();
        m_dwg = std::make_unique<KtDwg>();
        ASSERT_TRUE(m_dwg->Create());
        std::ofstream(m_folder + "/make.py") << kScript;
    }
    void TearDown() override
    {
        m_dwg.reset();
        m_tables.reset();
        KtUtilTest::TearDown();
    }

    // The file ezdxf writes; empty when ezdxf is not there.
    std::string Make(const std::string& version, const std::string& fmt)
    {
        const std::string path = m_folder + "/site-" + version + "-" + fmt + ".dxf";
        const std::string command =
            "/usr/bin/python3 " + m_folder + "/make.py " + version + " " + fmt + " " + path + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return path;
    }

    std::map<std::string, int> Classes() const
    {
        std::map<std::string, int> classes;
        for (KtDbEntity* e : KtDbList::Range(*m_dwg->GetListMain()))
            ++classes[e->GetRuntimeClass().name];
        return classes;
    }

    template <class T> std::vector<T*> All() const
    {
        std::vector<T*> out;
        for (KtDbEntity* e : KtDbList::Range(*m_dwg->GetListMain()))
            if (auto* t = dynamic_cast<T*>(e))
                out.push_back(t);
        return out;
    }

    // Layer name -> colour of the drawing's layers.
    std::map<std::string, int32_t> LayerColours() const
    {
        std::map<std::string, int32_t> colours;
        auto* layers = dynamic_cast<KtTbl_LAYER*>(m_dwg->GetLayerPtr());
        for (int i = 0; layers && i < layers->GetCount(); ++i) {
            const int handle = layers->RowToLayer(i);
            KtLayer layer;
            char name[256] = {};
            layers->GetLayerName(handle, name, sizeof name);
            if (layers->GetLayer(handle, layer))
                colours[name] = layer.colour;
        }
        return colours;
    }

    // Layer name -> state of the drawing's layers.
    std::map<std::string, uint32_t> LayerStates() const
    {
        std::map<std::string, uint32_t> states;
        auto* layers = dynamic_cast<KtTbl_LAYER*>(m_dwg->GetLayerPtr());
        if (!layers)
            return states;
        for (int i = 0; i < layers->GetCount(); ++i) {
            const int handle = layers->RowToLayer(i);
            KtLayer layer;
            char name[256] = {};
            layers->GetLayerName(handle, name, sizeof name);
            if (layers->GetLayer(handle, layer))
                states[name] = layer.state;
        }
        return states;
    }

    void CheckImported(bool r12)
    {
        const std::map<std::string, uint32_t> states = LayerStates();
        const std::map<std::string, uint32_t> expected = r12
            ? std::map<std::string, uint32_t>{{"0", 0}, {"Trees", 0x80}, {"Hidden", 4}, {"OffLocked", 6}}
            : std::map<std::string, uint32_t>{
                  {"0", 0}, {"Trees", 0x80}, {"Hidden", 4}, {"OffLocked", 6}, {"NoPrint", 8}};
        for (const auto& [name, state] : expected) {
            auto it = states.find(name);
            ASSERT_NE(it, states.end()) << name;
            EXPECT_EQ(it->second, state) << name;
        }
        for (const auto& [name, state] : states)
            EXPECT_TRUE(expected.count(name) || name == "Defpoints") << "a layer the file does not have: " << name;
        // The file's colour numbers (an off layer's written negative) in the
        // AutoCAD palette the import loads.
        std::map<std::string, int32_t> colours = LayerColours();
        EXPECT_EQ(colours["Trees"], CAD_AcadIndexToColor(nullptr, 3));
        EXPECT_EQ(colours["Hidden"], CAD_AcadIndexToColor(nullptr, 1));
        EXPECT_EQ(colours["OffLocked"], CAD_AcadIndexToColor(nullptr, 5));
        EXPECT_NE(colours["Trees"], colours["Hidden"]);

        std::map<std::string, int> classes = Classes();
        EXPECT_EQ(classes["KtDbLine"], 1) << "the line that is a point once flattened is not made";
        EXPECT_EQ(classes["KtDbCircle"], 3) << "two circles and the arc of equal angles";
        EXPECT_EQ(classes["KtDbArc"], 1);
        EXPECT_EQ(classes["KtDbMarker"], 1);
        EXPECT_EQ(classes["KtDbPoly"], 1) << "the solid";
        EXPECT_EQ(classes["KtDbEllipse"], r12 ? 0 : 1);
        EXPECT_EQ(classes["KtDbText"], 0);

        std::vector<KtDbLine*> lines = All<KtDbLine>();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_DOUBLE_EQ(lines[0]->startPoint().x, 1.0);
        EXPECT_DOUBLE_EQ(lines[0]->startPoint().y, 2.0);
        EXPECT_DOUBLE_EQ(lines[0]->endPoint().x, 11.0);
        EXPECT_DOUBLE_EQ(lines[0]->endPoint().y, 7.0);
        EXPECT_DOUBLE_EQ(lines[0]->endPoint().z, 0.0) << "imported geometry lies in z = 0";
        std::vector<double> radii;
        for (KtDbCircle* c : All<KtDbCircle>())
            if (std::string(c->GetRuntimeClass().name) == "KtDbCircle")
                radii.push_back(c->radius());
        std::sort(radii.begin(), radii.end());
        ASSERT_EQ(radii.size(), 3u);
        EXPECT_DOUBLE_EQ(radii[0], 1.0) << "radius 0 becomes one file unit";
        EXPECT_DOUBLE_EQ(radii[1], 2.5);
        EXPECT_DOUBLE_EQ(radii[2], 4.0);

        const KtDwgImportCounts& counts = DwgImportLastCounts();
        EXPECT_EQ(counts.notBuilt, r12 ? 1 : 2) << "the text (and the polyline) are counted as not built";
        EXPECT_EQ(m_dwg->Variables().UnitLinearDecPrec, 7);
    }

    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtDwg> m_dwg;
};

TEST_F(KtDwgImportFiles, R12)
{
    const std::string path = Make("R12", "asc");
    ASSERT_TRUE(CAD_DwgImportDrawing(m_dwg.get(), path, kDwgImportKindDxf, false));
    CheckImported(true);
}

TEST_F(KtDwgImportFiles, R2010)
{
    const std::string path = Make("R2010", "asc");
    ASSERT_TRUE(CAD_DwgImportDrawing(m_dwg.get(), path, kDwgImportKindDxf, false));
    CheckImported(false);
}

TEST_F(KtDwgImportFiles, Binary)
{
    const std::string path = Make("R2010", "bin");
    {
        std::ifstream in(path, std::ios::binary);
        std::string head(22, '\0');
        in.read(head.data(), 22);
        ASSERT_EQ(head.substr(0, 18), "AutoCAD Binary DXF") << "ezdxf wrote a binary file";
    }
    ASSERT_TRUE(CAD_DwgImportDrawing(m_dwg.get(), path, kDwgImportKindDxf, false));
    CheckImported(false);
}

// The fixture of mirrored entities ezdxf wrote (core/dxf/tests/data), with
// the world points ezdxf computed for them: imported, every arc, circle and
// solid lies where ezdxf puts it, flattened, and no arc runs the other way
// round its circle.
TEST_F(KtDwgImportFiles, MirroredArcsCirclesAndSolidsLieAtTheirWorldPoints)
{
    const DxfTestWorldPoints expected = DxfTestReadWorldPoints(DxfTestData("mirrored_entities.expected"));
    ASSERT_FALSE(expected.empty());
    ASSERT_TRUE(CAD_DwgImportDrawing(m_dwg.get(), DxfTestData("mirrored_entities.dxf").string(), kDwgImportKindDxf,
        false));
    auto* layers = dynamic_cast<KtTbl_LAYER*>(m_dwg->GetLayerPtr());
    ASSERT_NE(layers, nullptr);
    auto onLayer = [&](const char* name) -> KtDbEntity* {
        int handle = 0;
        if (!layers->Search(0, name, &handle))
            return nullptr;
        for (KtDbEntity* e : KtDbList::Range(*m_dwg->GetListMain()))
            if (e->Layer() == handle)
                return e;
        return nullptr;
    };
    auto expectAt = [&](const char* layer, const char* role, const AcGePoint3d& p) {
        const auto it = expected.find({layer, role});
        ASSERT_NE(it, expected.end()) << layer << " " << role;
        EXPECT_NEAR(p.x, it->second[0], 1e-9) << layer << " " << role;
        EXPECT_NEAR(p.y, it->second[1], 1e-9) << layer << " " << role;
        EXPECT_NEAR(p.z, 0.0, 1e-9) << layer << " " << role << ": imported geometry lies in z = 0";
    };
    // An arc's ends, in either order: a mirrored arc runs the other way
    // about the drawing's upward normal.
    auto expectEnds = [&](const char* layer, const AcGePoint3d& a, const AcGePoint3d& b) {
        const auto start = expected.find({layer, "start"});
        ASSERT_NE(start, expected.end()) << layer;
        const bool aIsStart = std::hypot(a.x - start->second[0], a.y - start->second[1]) < 1e-6;
        expectAt(layer, "start", aIsStart ? a : b);
        expectAt(layer, "end", aIsStart ? b : a);
    };
    for (const char* name : {"ArcPlain", "ArcMirrored", "ArcMirroredRaised"}) {
        auto* arc = dynamic_cast<KtDbArc*>(onLayer(name));
        ASSERT_NE(arc, nullptr) << name;
        AcGeCircArc3d geometry;
        arc->GetARC(geometry);
        expectAt(name, "center", geometry.center());
        expectEnds(name, geometry.startPoint(), geometry.endPoint());
        expectAt(name, "mid", geometry.evalPoint((geometry.startAng() + geometry.endAng()) / 2));
        // The plan's own view of the arc (its 2D form, counter-clockwise
        // from the X axis) agrees.
        KtGeCircArc2d plan;
        arc->GetARC(plan);
        expectEnds(name, AcGePoint3d(plan.StartPoint().x, plan.StartPoint().y, 0.0),
            AcGePoint3d(plan.EndPoint().x, plan.EndPoint().y, 0.0));
    }
    auto* circle = dynamic_cast<KtDbCircle*>(onLayer("CircleMirrored"));
    ASSERT_NE(circle, nullptr);
    expectAt("CircleMirrored", "center", circle->center());
    for (const char* name : {"SolidMirrored", "TraceMirrored"}) {
        auto* poly = dynamic_cast<KtDbPoly*>(onLayer(name));
        ASSERT_NE(poly, nullptr) << name;
        ASSERT_EQ(poly->VertexCount(), 4u) << name;
        // A solid's outline runs through corners 1, 2, 4, 3, a trace's
        // through 1, 3, 4, 2.
        const int solid[4] = {0, 1, 3, 2};
        const int trace[4] = {0, 2, 3, 1};
        const int* order = std::string(name) == "SolidMirrored" ? solid : trace;
        for (int i = 0; i < 4; ++i)
            expectAt(name, ("corner" + std::to_string(order[i])).c_str(), poly->Points()[i]);
    }
}

TEST_F(KtDwgImportFiles, WhatWasLeftOutIsSaidOnceInABoxAndHeldInTheStatusLine)
{
    // The site file: a text and a light-weight polyline whose import is not
    // built, a line that is a point once flattened, eight entities made.
    m_out.boxes.clear();
    ASSERT_TRUE(CAD_DwgImportDrawing(m_dwg.get(), Make("R2010", "asc"), kDwgImportKindDxf, false));
    const std::string status = "Entities imported: 8; left out: 2 of kinds whose import is not built yet "
                               "(polylines, splines, texts, dimensions, hatches, inserts) and 1 others.";
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text,
        "Not all of this file could be imported. Entities left out: 3 (2 of kinds whose import is not built yet: "
        "polylines, splines, texts, dimensions, hatches, inserts; 1 others the import could not take).\n\n"
        "Entities imported: 8.");
    EXPECT_EQ(m_out.boxes[0].kind, PfMessageKind::Warning);
    ASSERT_FALSE(m_out.status.empty());
    EXPECT_EQ(m_out.status.back(), status);
    EXPECT_EQ(std::string(CAD_MsgHeldStatus()), status) << "held over the opened drawing's first prompt";

    // A file the import takes whole says nothing and lets the status line go.
    const std::string whole = m_folder + "/whole.dxf";
    std::ofstream(whole) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n"
                            "0\nENDSEC\n0\nEOF\n";
    m_out.boxes.clear();
    ASSERT_TRUE(CAD_DwgImportDrawing(m_dwg.get(), whole, kDwgImportKindDxf, false));
    EXPECT_TRUE(m_out.boxes.empty());
    EXPECT_EQ(std::string(CAD_MsgHeldStatus()), "");
    EXPECT_EQ(m_out.status.back(), "<clear>");
}

TEST_F(KtDwgImportFiles, ABadFileOrKindLeavesTheDrawingAsItWas)
{
    const std::vector<std::uint8_t> before = KtDrawingBytes(*m_dwg);
    const std::string good = Make("R2010", "asc");
    std::string text;
    {
        std::ifstream in(good, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const struct {
        const char* name;
        std::string bytes;
    } bad[] = {
        {"truncated.dxf", text.substr(0, text.size() / 2)},
        {"code.dxf", "  0\nSECTION\n  2\nHEADER\nabc\n$X\n  0\nENDSEC\n  0\nEOF\n"},
        {"noeof.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n"},
        {"empty.dxf", ""},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.name);
        const std::string path = m_folder + "/" + b.name;
        std::ofstream(path, std::ios::binary) << b.bytes;
        EXPECT_FALSE(CAD_DwgImportDrawing(m_dwg.get(), path, kDwgImportKindDxf, false));
        EXPECT_EQ(KtDrawingBytes(*m_dwg), before);
    }
    EXPECT_FALSE(CAD_DwgImportDrawing(m_dwg.get(), m_folder + "/missing.dxf", kDwgImportKindDxf, false));
    for (int kind : {0, 17, 19, 20}) {
        EXPECT_FALSE(CAD_DwgImportDrawing(m_dwg.get(), good, kind, false)) << kind;
        EXPECT_EQ(KtDrawingBytes(*m_dwg), before) << kind;
    }
}

// A program's drawing class with defaults of its own, made by the program's
// drawing host as the planner's host makes the planner's drawings.
constexpr int kVarBreakDistance = 147;
constexpr double kCoreBreakDistance = 0.25;   // the core's new drawing
constexpr double kProgramBreakDistance = 0.75; // this program's drawings

class ProgramDwg : public KtDwg {
public:
    ProgramDwg() { ++made; }
    // The program's drawings start with a layer of their own, as the
    // planner's start with the planner layers.
    int InitTables() override
    {
        const int done = KtDwg::InitTables();
        if (auto* layers = dynamic_cast<KtTbl_LAYER*>(GetLayerPtr()))
            layers->AddLAY("Miscellaneous", "", KtLayer::eLayerState(0), 0, 0, 0, 0);
        return done;
    }
    int InitVariables(const char* paperName) override
    {
        const int done = KtDwg::InitVariables(paperName);
        SetVariable(kVarBreakDistance, &kProgramBreakDistance);
        return done;
    }
    static inline int made = 0;
};

class ProgramDwgHost : public KtDwgHost {
public:
    std::unique_ptr<KtDwg> GetDrawingObject(KtDwg* /*parent*/, uint32_t /*flags*/) override
    {
        return std::make_unique<ProgramDwg>();
    }
};

double BreakDistance(const KtDwg& dwg)
{
    double value = -1.0;
    EXPECT_TRUE(dwg.GetVariable(kVarBreakDistance, &value, sizeof value));
    return value;
}

// The import builds its new drawing of the target's class, from the
// program's drawing host: the drawing that comes in keeps what the
// program's drawings bring at creation; a plain drawing would have the
// core's defaults. A target of another class than the host's gets the
// core's drawing.
TEST_F(KtDwgImportFiles, TheNewDrawingIsOfTheTargetsClass)
{
    ProgramDwgHost host;
    struct Installed {
        KtDwgHost* before;
        ~Installed() { KtDwgSetHost(before); }
    } installed{KtDwgSetHost(&host)};
    const std::string path = Make("R2010", "asc");
    {
        ProgramDwg target;
        ASSERT_TRUE(target.Create());
        int handle = 0;
        ASSERT_TRUE(dynamic_cast<KtTbl_LAYER*>(target.GetLayerPtr())->Search(0, "Miscellaneous", &handle));
        ASSERT_DOUBLE_EQ(BreakDistance(target), kProgramBreakDistance);
        const int madeBefore = ProgramDwg::made;
        ASSERT_TRUE(CAD_DwgImportDrawing(&target, path, kDwgImportKindDxf, false));
        EXPECT_EQ(ProgramDwg::made, madeBefore + 1) << "one new drawing of the program's class";
        EXPECT_DOUBLE_EQ(BreakDistance(target), kProgramBreakDistance);
        auto* layers = dynamic_cast<KtTbl_LAYER*>(target.GetLayerPtr());
        ASSERT_NE(layers, nullptr);
        EXPECT_TRUE(layers->Search(0, "Trees", &handle)) << "the file's layers came in";
        EXPECT_FALSE(layers->Search(0, "Miscellaneous", &handle)) << "only the file's layers are left";
    }
    {
        // The core's drawing as target: the host's class is not its class.
        ASSERT_TRUE(CAD_DwgImportDrawing(m_dwg.get(), path, kDwgImportKindDxf, false));
        EXPECT_DOUBLE_EQ(BreakDistance(*m_dwg), kCoreBreakDistance);
    }
}

// Model space is walked; paper space only when model space holds nothing
// (the file's first layout then). Block definitions are not walked.
const char* const kSpacesScript = R"PY(
import sys, ezdxf
version, model, path = sys.argv[1], sys.argv[2], sys.argv[3]
doc = ezdxf.new(version)
doc.layers.new('Model', dxfattribs={'color': 3})
doc.layers.new('Paper', dxfattribs={'color': 1})
if model == '1':
    msp = doc.modelspace()
    msp.add_line((0, 0), (3, 4), dxfattribs={'layer': 'Model'})
psp = doc.layout()  # the first layout of paper space
psp.add_line((10, 10), (13, 14), dxfattribs={'layer': 'Paper'})
psp.add_circle((20, 20), 2, dxfattribs={'layer': 'Paper'})
block = doc.blocks.new('TREE')
block.add_circle((0, 0), 7, dxfattribs={'layer': 'Model'})
doc.saveas(path)
)PY";

TEST_F(KtDwgImportFiles, PaperSpaceIsWalkedOnlyWhenModelSpaceIsEmpty)
{
    std::ofstream(m_folder + "/spaces.py") << kSpacesScript;
    const struct {
        const char* version;
        bool model;
        std::map<std::string, int> classes;
        std::string layer; // the layer of every imported entity
    } cases[] = {
        {"R12", true, {{"KtDbLine", 1}}, "Model"},
        {"R12", false, {{"KtDbLine", 1}, {"KtDbCircle", 1}}, "Paper"},
        {"R2010", true, {{"KtDbLine", 1}}, "Model"},
        {"R2010", false, {{"KtDbLine", 1}, {"KtDbCircle", 1}}, "Paper"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.version) + (c.model ? " with model space" : " with paper space only"));
        const std::string path = m_folder + "/spaces-" + c.version + (c.model ? "-m" : "-p") + ".dxf";
        const std::string command = "/usr/bin/python3 " + m_folder + "/spaces.py " + c.version + " " +
                                    (c.model ? "1 " : "0 ") + path + " 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        ASSERT_TRUE(CAD_DwgImportDrawing(m_dwg.get(), path, kDwgImportKindDxf, false));
        EXPECT_EQ(Classes(), c.classes);
        auto* layers = dynamic_cast<KtTbl_LAYER*>(m_dwg->GetLayerPtr());
        ASSERT_NE(layers, nullptr);
        int expected = 0;
        ASSERT_TRUE(layers->Search(0, c.layer.c_str(), &expected));
        for (KtDbEntity* e : KtDbList::Range(*m_dwg->GetListMain()))
            EXPECT_EQ(e->Layer(), expected) << e->GetRuntimeClass().name;
        if (!c.model) {
            std::vector<KtDbLine*> lines = All<KtDbLine>();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_DOUBLE_EQ(lines[0]->endPoint().x, 13.0);
            EXPECT_DOUBLE_EQ(lines[0]->endPoint().y, 14.0);
        }
    }
}

// The walk's block record without the definition flag counts its entities;
// with the flag (block definitions, a later step) it reads nothing.
TEST_F(KtDwgImportFiles, TheBlockRecordWalkCountsItsEntities)
{
    std::ofstream(m_folder + "/spaces.py") << kSpacesScript;
    const std::string path = m_folder + "/count.dxf";
    ASSERT_EQ(std::system(("/usr/bin/python3 " + m_folder + "/spaces.py R2010 0 " + path).c_str()), 0);
    AcDbDatabase db(false);
    ASSERT_EQ(db.dxfIn(path, m_folder + "/count.log"), Acad::eOk);
    AcDbBlockTableRecord* paper = db.paperSpace();
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(DwgImportBlockRecord(*paper, true, db, *m_dwg), 0);
    EXPECT_EQ(Classes(), (std::map<std::string, int>{})) << "a definition is not read here";
    EXPECT_EQ(DwgImportBlockRecord(*paper, false, db, *m_dwg), 2) << "the line and the circle of the paper space";
}

// Text styles of the file as font rows of the drawing: the typeface of a
// TrueType style, else the big-font or font file, by its base name through
// the font-name map (romans -> the face RomanS, SWISSBI -> Swis721 BT, bold
// and italic from its suffix); a style that cannot be opened gives "Txt".
const char* const kStylesScript = R"PY(
import sys, ezdxf
path, face = sys.argv[1], sys.argv[2]
doc = ezdxf.new('R2010')
doc.styles.new('Plain', dxfattribs={'font': 'romans.shx'})
doc.styles.new('Folder', dxfattribs={'font': 'C:\\Fonts\\romans_x.shx'})
doc.styles.new('Big', dxfattribs={'font': 'txt.shx', 'bigfont': 'romans.shx'})
doc.styles.new('SwissBoldItalic', dxfattribs={'font': 'SWISSBI.SHX'})
tt = doc.styles.new('TrueType', dxfattribs={'font': 'arial.ttf'})
tt.set_extended_font_data(face, bold=True, italic=True)
doc.saveas(path)
)PY";

TEST_F(KtDwgImportFiles, TextStylesGiveFontRowsAndFlags)
{
    KtTbl* fonts = m_dwg->GetTablePtr(kTblIdFont);
    ASSERT_NE(fonts, nullptr);
    // A face of the drawing's font table other than its default, for the
    // TrueType style.
    const int fallback = dynamic_cast<KtTbl_FONT*>(fonts)->GetDefaultFont();
    std::string face;
    int faceRow = Hv::kidNotInTable;
    for (int row = 0; row < fonts->GetCount() && face.empty(); ++row) {
        const std::string name = fonts->GetRowName(row);
        int parsed = Hv::kidNotInTable;
        if (row != fallback && name.find_first_of("'\\\"") == std::string::npos &&
            fonts->ParseRow(kParseDefault, nullptr, name.c_str(), &parsed) && parsed == row) {
            face = name;
            faceRow = row;
        }
    }
    ASSERT_FALSE(face.empty()) << "the font table has a face beside its default";
    std::ofstream(m_folder + "/styles.py") << kStylesScript;
    const std::string path = m_folder + "/styles.dxf";
    ASSERT_EQ(std::system(("/usr/bin/python3 " + m_folder + "/styles.py " + path + " '" + face + "'").c_str()), 0);
    AcDbDatabase db(false);
    ASSERT_EQ(db.dxfIn(path, m_folder + "/styles.log"), Acad::eOk);
    // The rows the font table itself gives for the faces of the map.
    const auto rowOf = [&](const char* face) {
        int row = Hv::kidNotInTable;
        if (!fonts->ParseRow(kParseDefault, nullptr, face, &row) || row == Hv::kidNotInTable)
            row = dynamic_cast<KtTbl_FONT*>(fonts)->GetDefaultFont();
        return row;
    };
    const struct {
        const char* style;
        int row;
        int flags;
    } cases[] = {
        {"Plain", rowOf("RomanS"), 0},
        {"Folder", rowOf("RomanS"), 0},
        {"Big", rowOf("RomanS"), 0},
        {"SwissBoldItalic", rowOf("Swis721 BT"), 3},
        {"TrueType", faceRow, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        AcDbObjectId id;
        ASSERT_EQ(db.getTextStyleTable()->getAt(c.style, id), Acad::eOk);
        int flags = -1;
        EXPECT_EQ(DwgTextStyleFont(*m_dwg, db, id, &flags), c.row);
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(DwgTextStyleFont(*m_dwg, db, id, nullptr), c.row) << "the flags are optional";
    }
    int txt = Hv::kidNotInTable;
    if (!fonts->ParseRow(0, nullptr, "Txt", &txt) || txt == Hv::kidNotInTable)
        txt = fonts->GetDefault();
    int flags = -1;
    EXPECT_EQ(DwgTextStyleFont(*m_dwg, db, AcDbObjectId(), &flags), txt) << "no style: the row Txt";
    EXPECT_EQ(flags, 0);
}

// A row of the progress window that keeps every position it is given.
class ProgressRow : public KtProcessRow {
public:
    explicit ProgressRow(std::vector<int>& positions, std::vector<std::string>& messages)
        : m_positions(positions), m_messages(messages)
    {
    }
    void SetMessage(const std::string& text) override { m_messages.push_back(text); }
    void SetPosition(int percent) override { m_positions.push_back(percent); }
    void ShowFrame(const KtProcessFrame&) override {}
    PfRect BarClient() const override { return {0, 0, 100, 10}; }
    PfColor ButtonShadow() const override { return PfColor(); }
    PfColor ButtonFace() const override { return PfColor(); }

private:
    std::vector<int>& m_positions;
    std::vector<std::string>& m_messages;
};

// The application's progress window stands at 25 percent once the file is
// read and reaches 100 with the last entity of the walk, one step per
// entity: the R2010 fixture's model space holds 12 entities.
TEST_F(KtDwgImportFiles, TheProgressGoesFrom25To100OverTheWalk)
{
    const std::string path = Make("R2010", "asc");
    std::vector<int> positions;
    std::vector<std::string> messages;
    const KtProcess::RowMaker before = KtProcess::SetRowMaker(
        [&](const KtProcessRequest&) { return std::make_unique<ProgressRow>(positions, messages); });
    {
        KtProcess process("Open", "");
        positions.clear();
        messages.clear();
        ASSERT_TRUE(CAD_DwgImportDrawing(m_dwg.get(), path, kDwgImportKindDxf, false));
        EXPECT_EQ(process.Position(), 100);
    }
    KtProcess::SetRowMaker(before);
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.front(), 25);
    EXPECT_EQ(positions.back(), 100);
    for (size_t i = 1; i < positions.size(); ++i)
        EXPECT_LE(positions[i - 1], positions[i]) << i;
    const int entities = 12;
    // 25 at the read and again at the walk's start, then one per entity.
    EXPECT_EQ(positions.size(), size_t(2 + entities));
    // 75 / 12 per entity: after the seventh the bar stands at 25 + 7 * 75 / 12, whole percents.
    EXPECT_EQ(positions[2 + 6], 68);
    EXPECT_EQ(messages, (std::vector<std::string>{"Importing DXF file", "Processing AutoCAD data..."}));
}

TEST(KtDwgImportNameMap, LongNamesKeepTheirEndAndBecomeUnique)
{
    KtDwgImportNameMap map(32);
    const std::string tail(31, 'x');
    const std::string a = "A-" + tail;
    const std::string b = "B-" + tail;
    EXPECT_EQ(map.Map(a), tail);
    const std::string second = map.Map(b);
    EXPECT_NE(second, tail);
    EXPECT_EQ(second.size(), 31u);
    EXPECT_EQ(second.substr(second.size() - 2), "_1");
    EXPECT_EQ(map.Map(a), tail) << "a name maps once";
    EXPECT_EQ(map.Find(b), second);
    EXPECT_EQ(map.Find("other"), "other");
    EXPECT_EQ(map.Map("Trees"), "Trees");
    EXPECT_EQ(map.Find("TREES"), "Trees") << "names of the file compare without case";
}

} // namespace
