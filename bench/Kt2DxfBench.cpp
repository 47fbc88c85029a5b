// DXF exchange of a 100,000-entity site plan (lines, arcs, circles and texts
// on 20 layers) written by dxflib: the DXF import into a drawing against
// dxflib parsing the same file with callbacks that do nothing, the DXF export
// of the imported drawing against dxflib writing the same entities, and the
// native open of that drawing against dxflib's parse of the DXF.
//
// Before timing: the drawing database reads the kinds dxflib reads, one for
// one; the import makes the lines, arcs and circles the file holds (texts
// are counted as left out while their reader waits); our export, imported
// again, gives the same entities with the same geometry.
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "core/document/KtDwg.h"
#include "core/dxf/AcDbDatabase.h"
#include "core/dxf/AcDbSymbolTables.h"
#include "core/dxf/DxfLog.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/exchange/DwgExport.h"
#include "core/exchange/KtDwgImport.h"
#include "core/stream/KtCFile.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/util/KtAppContext.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// The checks expect kEntities / kKinds of each kind, 25,000 here, so this must stay a multiple of
// kKinds. It must also stay a multiple of 4, because MakePlan deals the kinds out in turn.
constexpr int kEntities = 100000;
constexpr int kLayers = 20;
constexpr int kDxf2000Filter = 43; // "... 2000 DXF"

// The values serve as indexes: into kKindNames, into the counts arrays, and as the remainder i % 4
// in MakePlan. A new kind goes before kKinds and needs a name, a case in MakePlan and a place in
// both counters.
enum Kind { kLine, kArc, kCircle, kText, kKinds };
const char* const kKindNames[kKinds] = {"line", "arc", "circle", "text"};

// One entity of the plan: cells of four entities, 250 cells to a row, 10
// units apart; the layer follows the cell.
struct PlanEntity {
    Kind kind;
    int layer;
    double x1, y1, x2, y2; // line ends; centre and (radius, 0) for arcs and circles; text position
    double a1, a2;        // arc angles in degrees
};

// Names count from one, so layer 0 is "Plan-1". The layer table and the entities' attributes both
// take their names from here, which keeps each entity on a layer the file defines.
std::string LayerName(int i)
{
    return "Plan-" + std::to_string(i + 1);
}

std::vector<PlanEntity> MakePlan()
{
    std::vector<PlanEntity> plan;
    plan.reserve(kEntities);
    // Entity 1003, for example, is in cell 250: column 0 of row 1, so x = 0 and y = 10, on layer
    // 10. Its remainder 3 makes it a text, placed at (1, 19).
    for (int i = 0; i < kEntities; ++i) {
        const int cell = i / 4;
        // The row comes from an integer division that must happen before the multiplication by
        // 10.0; otherwise each cell would climb a little instead of each row.
        const double x = (cell % 250) * 10.0, y = (cell / 250) * 10.0;
        const int layer = cell % kLayers;
        switch (Kind(i % 4)) {
        case kLine:
            plan.push_back({kLine, layer, x + 0.5, y + 0.25, x + 8.0 + (cell % 7) * 0.125, y + 3.5, 0, 0});
            break;
        case kArc:
            // The start runs from 0 to 89 degrees and the end from 180 to 224, so the end is
            // always the greater and neither reaches 360. The sweep is 180 degrees, or 135 where
            // cell % 90 is 45 or more: cell 50 runs from 50 to 185. The imported angles can thus
            // be compared without bringing them into one turn first.
            plan.push_back({kArc, layer, x + 5.0, y + 5.0, 2.0 + (cell % 5) * 0.25, 0, double(cell % 90), 180.0 + cell % 45});
            break;
        case kCircle:
            plan.push_back({kCircle, layer, x + 2.5, y + 7.0, 0.5 + (cell % 9) * 0.125, 0, 0, 0});
            break;
        default:
            plan.push_back({kText, layer, x + 1.0, y + 9.0, 0, 0, 0, 0});
            break;
        }
    }
    return plan;
}

// dxflib's writer: a 2000 DXF of the plan's tables and the entities of the
// kinds given.
void WriteWithDxflib(const std::vector<PlanEntity>& plan, const std::string& path, bool texts)
{
    DL_Dxf dxf;
    // The writer belongs to the caller, so the unique_ptr deletes it. It is null when the file
    // can't be opened.
    std::unique_ptr<DL_WriterA> dw(dxf.out(path.c_str(), DL_Codes::AC1015));
    if (!dw)
        std::abort();
    // dxflib writes in the order it is called and leaves sections and tables to be closed by hand,
    // so the calls must follow the DXF order: header, tables, blocks, entities, objects, end of
    // file.
    dxf.writeHeader(*dw);
    dw->sectionEnd();
    dw->sectionTables();
    dxf.writeVPort(*dw);
    dw->tableLinetypes(3);
    dxf.writeLinetype(*dw, DL_LinetypeData("BYBLOCK", "BYBLOCK", 0, 0, 0.0));
    dxf.writeLinetype(*dw, DL_LinetypeData("BYLAYER", "BYLAYER", 0, 0, 0.0));
    dxf.writeLinetype(*dw, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
    dw->tableEnd();
    // The count covers layer "0", written first, and the plan's 20 layers; it must match the
    // writeLayer calls that follow.
    dw->tableLayers(kLayers + 1);
    dxf.writeLayer(*dw, DL_LayerData("0", 0), DL_Attributes("", 7, 100, "CONTINUOUS", 1.0));
    for (int i = 0; i < kLayers; ++i)
        dxf.writeLayer(*dw, DL_LayerData(LayerName(i), 0), DL_Attributes("", 1 + i % 7, 100, "CONTINUOUS", 1.0));
    dw->tableEnd();
    dw->tableStyle(1);
    dxf.writeStyle(*dw, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
    dw->tableEnd();
    dxf.writeView(*dw);
    dxf.writeUcs(*dw);
    dw->tableAppid(1);
    dxf.writeAppid(*dw, "ACAD");
    dw->tableEnd();
    dxf.writeDimStyle(*dw, 1, 1, 1, 1, 1);
    dxf.writeBlockRecord(*dw);
    dw->tableEnd();
    dw->sectionEnd();
    dw->sectionBlocks();
    // The blocks are written empty. The plan's entities go into the entities section, which
    // readers take as model space.
    dxf.writeBlock(*dw, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(*dw, "*Model_Space");
    dxf.writeBlock(*dw, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(*dw, "*Paper_Space");
    dxf.writeBlock(*dw, DL_BlockData("*Paper_Space0", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(*dw, "*Paper_Space0");
    dw->sectionEnd();
    dw->sectionEntities();
    // One set of attributes per layer, indexed by PlanEntity::layer, saves building a layer name
    // for each entity. That matters because this function is also timed as the peer of the export.
    std::vector<DL_Attributes> attributes;
    for (int i = 0; i < kLayers; ++i)
        attributes.emplace_back(LayerName(i), 256, -1, "BYLAYER", 1.0);
    for (const PlanEntity& e : plan) {
        const DL_Attributes& a = attributes[size_t(e.layer)];
        switch (e.kind) {
        case kLine:
            dxf.writeLine(*dw, DL_LineData(e.x1, e.y1, 0.0, e.x2, e.y2, 0.0), a);
            break;
        case kArc:
            dxf.writeArc(*dw, DL_ArcData(e.x1, e.y1, 0.0, e.x2, e.a1, e.a2), a);
            break;
        case kCircle:
            dxf.writeCircle(*dw, DL_CircleData(e.x1, e.y1, 0.0, e.x2), a);
            break;
        default:
            // The imported drawing holds no texts, so the export's peer is written without them:
            // both sides then write the same 75,000 entities.
            if (texts)
                dxf.writeText(*dw,
                    DL_TextData(e.x1, e.y1, 0.0, e.x1, e.y1, 0.0, 1.5, 1.0, 0, 0, 0, "Bed " + std::to_string(e.layer),
                        "Standard", 0.0),
                    a);
            break;
        }
    }
    dw->sectionEnd();
    dxf.writeObjects(*dw);
    dxf.writeObjectsEnd(*dw);
    dw->dxfEOF();
    dw->close();
}

// dxflib's parse with callbacks that do nothing.
class NullAdapter : public DL_CreationAdapter {};

// dxflib's parse counting the entities of each kind.
class CountingAdapter : public DL_CreationAdapter {
public:
    // The counts start at zero and only grow, so each parse to be counted needs its own adapter.
    // dxflib reports entities inside blocks through the same callbacks, but the blocks written
    // here are empty, so these are the counts of the entities section.
    int counts[kKinds] = {};
    void addLine(const DL_LineData&) override { ++counts[kLine]; }
    void addArc(const DL_ArcData&) override { ++counts[kArc]; }
    void addCircle(const DL_CircleData&) override { ++counts[kCircle]; }
    void addText(const DL_TextData&) override { ++counts[kText]; }
};

// Each parse gets its own DL_Dxf, so no reader state passes from one timed run to the next. A
// failed parse aborts rather than yielding a short time.
void ParseWithDxflib(const std::string& path, DL_CreationAdapter& adapter)
{
    DL_Dxf dxf;
    if (!dxf.in(path, &adapter))
        std::abort();
}

struct Fixture {
    Fixture()
        : folder(std::filesystem::temp_directory_path() / ("kt2-dxf-bench-" + std::to_string(::getpid()))),
          app((folder / "settings").string())
    {
        std::filesystem::create_directories(folder);
        // The app context is set before the tables are made, and the destructor takes the two down
        // in the reverse order.
        KtSetAppContext(&app);
        tables = KtTablesInitTables();
        plan = MakePlan();
        dxfPath = (folder / "site.dxf").string();
        exportPath = (folder / "export.dxf").string();
        peerPath = (folder / "peer.dxf").string();
        nativePath = (folder / "site.vdn").string();
        WriteWithDxflib(plan, dxfPath, true);
    }
    ~Fixture()
    {
        // The tables go while the app context is still set, and the folder goes last, with the
        // files in it.
        tables.reset();
        KtSetAppContext(nullptr);
        std::filesystem::remove_all(folder);
    }

    // Members are initialised in the order they are declared, and app takes its settings path from
    // folder, so folder must stay ahead of it. The process id in the name keeps runs at the same
    // time apart.
    std::filesystem::path folder;
    KtTestApp app;
    std::unique_ptr<KtTables> tables;
    std::vector<PlanEntity> plan;
    std::string dxfPath, exportPath, peerPath, nativePath;
};

// Returns a new drawing that the caller owns. When a timed call drops the result, making and
// destroying the drawing are part of the measured time.
std::unique_ptr<KtDwg> Import(const std::string& path)
{
    auto dwg = std::make_unique<KtDwg>();
    if (!dwg->Create() || !CAD_DwgImportDrawing(dwg.get(), path, kDwgImportKindDxf, false)) {
        std::fprintf(stderr, "the import of %s failed\n", path.c_str());
        std::abort();
    }
    return dwg;
}

void Export(KtDwg& dwg, const std::string& path)
{
    // Only a result of 1 counts as written. The 2000 filter gives the same DXF version as the
    // AC1015 file dxflib writes, so the two exports are comparable.
    if (DwgExportDrawing(dwg, path, kDxf2000Filter) != 1)
        std::abort();
}

void SaveNative(KtDwg& dwg, const std::string& path)
{
    KtCFile file;
    if (!file.Open(path, PfFile::kModeWrite | PfFile::kModeCreate))
        std::abort();
    {
        // The inner block ends the save context before the file it points to is closed, and Flush
        // runs while the file is still open.
        KtSaveContext save(dwg.EntityHost(), &file, 0);
        dwg.Save_CAD3D(save);
        save.Flush();
    }
    file.Close();
}

std::unique_ptr<KtDwg> OpenNative(const std::string& path)
{
    auto dwg = std::make_unique<KtDwg>();
    dwg->Create();
    KtCFile file;
    if (!file.Open(path, PfFile::kModeRead))
        std::abort();
    // The loader is declared after the drawing and the file it refers to, so it is destroyed
    // before the file closes.
    KtLoad load(dwg->EntityHost(), &file, 0);
    if (!dwg->Load_CAD3D(load))
        std::abort();
    return dwg;
}

// The model space entities of the file as the drawing database reads them,
// by kind.
bool DatabaseCounts(const std::string& path, int counts[kKinds])
{
    AcDbDatabase db(false);
    DxfLog log;
    if (db.dxfIn(path, log) != Acad::eOk) {
        for (const std::string& line : log.lines())
            std::fprintf(stderr, "%s: %s\n", path.c_str(), line.c_str());
        return false;
    }
    // The names must match the object's own class exactly. Any other class, or an id without an
    // object, fails the whole count instead of being skipped, so stray entities can't go
    // unnoticed.
    const std::map<std::string, Kind> kinds = {
        {"AcDbLine", kLine}, {"AcDbArc", kArc}, {"AcDbCircle", kCircle}, {"AcDbText", kText}};
    for (AcDbObjectId id : db.modelSpace()->entityIds()) {
        const AcDbObject* object = db.getObject(id);
        auto it = object ? kinds.find(object->isA()->name()) : kinds.end();
        if (it == kinds.end()) {
            std::fprintf(stderr, "%s: an entity of kind %s\n", path.c_str(), object ? object->isA()->name() : "?");
            return false;
        }
        // Adds to what the array holds and does not clear it, so callers pass it zeroed.
        ++counts[it->second];
    }
    return true;
}

// The drawing's entities in their order: kind and the numbers that fix
// their geometry.
struct Shape {
    // What v holds depends on the kind: x and y of both ends for a line; centre, radius, start and
    // end angle for an arc; centre and radius for a circle. Unused places are zero, so SameShapes
    // can compare all five whatever the kind.
    Kind kind;
    double v[5];
};

// An entity that is no line, arc or circle becomes a text shape of zeros. The plan's expected
// shapes hold no texts, so such an entity makes ImportAgrees fail rather than vanish from the
// list.
std::vector<Shape> Shapes(KtDwg& dwg)
{
    std::vector<Shape> shapes;
    for (KtDbEntity* e : KtDbList::Range(*dwg.GetListMain())) {
        if (auto* line = dynamic_cast<KtDbLine*>(e))
            shapes.push_back({kLine, {line->startPoint().x, line->startPoint().y, line->endPoint().x,
                                         line->endPoint().y, 0}});
        else if (auto* arc = dynamic_cast<KtDbArc*>(e))
            shapes.push_back({kArc, {arc->center().x, arc->center().y, arc->radius(), double(arc->startAngle()),
                                        double(arc->endAngle())}});
        else if (auto* circle = dynamic_cast<KtDbCircle*>(e))
            shapes.push_back({kCircle, {circle->center().x, circle->center().y, circle->radius(), 0, 0}});
        else
            shapes.push_back({kText, {0, 0, 0, 0, 0}});
    }
    return shapes;
}

// The margin grows with the size of a: 1e-9 near zero, about 2.5e-6 at a coordinate of 2,495. A
// NaN on either side compares as different.
bool Near(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * (1.0 + std::fabs(a));
}

// The plan's entity as the import makes it (angles in radians).
Shape Expected(const PlanEntity& e)
{
    const double toRadians = 3.141592653589793 / 180.0;
    switch (e.kind) {
    case kLine:
        return {kLine, {e.x1, e.y1, e.x2, e.y2, 0}};
    case kArc:
        return {kArc, {e.x1, e.y1, e.x2, e.a1 * toRadians, e.a2 * toRadians}};
    // A text would also land here and come out as a circle, so callers leave texts out before
    // asking.
    default:
        return {kCircle, {e.x1, e.y1, e.x2, 0, 0}};
    }
}

bool SameShapes(const std::vector<Shape>& a, const std::vector<Shape>& b, const char* what)
{
    // Equal sizes are needed before the loop, which uses the same index into both lists. Order
    // counts too: the same entities in another order are reported as different.
    if (a.size() != b.size()) {
        std::fprintf(stderr, "%s: %zu entities against %zu\n", what, a.size(), b.size());
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        bool same = a[i].kind == b[i].kind;
        for (int k = 0; same && k < 5; ++k)
            same = Near(a[i].v[k], b[i].v[k]);
        if (!same) {
            std::fprintf(stderr, "%s: entity %zu differs (%s %g %g %g against %s %g %g %g)\n", what, i,
                kKindNames[a[i].kind], a[i].v[0], a[i].v[1], a[i].v[2], kKindNames[b[i].kind], b[i].v[0], b[i].v[1],
                b[i].v[2]);
            return false;
        }
    }
    return true;
}

// The checks are plain function pointers without arguments, so they reach the fixture through
// this. main sets it before the first check, and the fixture outlives them all.
Fixture* g_fixture = nullptr;

bool KindsAgree()
{
    Fixture& f = *g_fixture;
    CountingAdapter peer;
    ParseWithDxflib(f.dxfPath, peer);
    int ours[kKinds] = {};
    if (!DatabaseCounts(f.dxfPath, ours))
        return false;
    bool same = true;
    // The loop goes on after a mismatch so that the whole table is printed. Each kind must also
    // match the planned 25,000, since two readers that miss the same entities would still agree
    // with each other.
    for (int k = 0; k < kKinds; ++k) {
        std::printf("%-8s dxflib %6d  ours %6d\n", kKindNames[k], peer.counts[k], ours[k]);
        same = same && peer.counts[k] == ours[k] && ours[k] == kEntities / kKinds;
    }
    return same;
}

bool ImportAgrees()
{
    Fixture& f = *g_fixture;
    // The count of left-out entities read at the end belongs to the latest import, so no other
    // import may come between.
    auto dwg = Import(f.dxfPath);
    std::vector<Shape> expected;
    for (const PlanEntity& e : f.plan)
        if (e.kind != kText)
            expected.push_back(Expected(e));
    if (!SameShapes(Shapes(*dwg), expected, "the import against the plan"))
        return false;
    // Texts wait for their reader: the import counts them as left out.
    return DwgImportLastCounts().notBuilt == kEntities / kKinds;
}

bool ExportReimportsEqual()
{
    Fixture& f = *g_fixture;
    auto dwg = Import(f.dxfPath);
    Export(*dwg, f.exportPath);
    int counts[kKinds] = {};
    // The exported file is counted on its own first: 25,000 each of lines, arcs and circles and no
    // texts. The comparison after it is with the first import, not the plan, so it relies on
    // ImportAgrees for the import itself.
    if (!DatabaseCounts(f.exportPath, counts) || counts[kLine] != kEntities / kKinds ||
        counts[kArc] != kEntities / kKinds || counts[kCircle] != kEntities / kKinds || counts[kText] != 0)
        return false;
    auto again = Import(f.exportPath);
    return SameShapes(Shapes(*again), Shapes(*dwg), "the export imported again against the import");
}

bool NativeOpenAgrees()
{
    Fixture& f = *g_fixture;
    auto dwg = Import(f.dxfPath);
    SaveNative(*dwg, f.nativePath);
    return SameShapes(Shapes(*OpenNative(f.nativePath)), Shapes(*dwg), "the native file opened against the import");
}

} // namespace

int main()
{
    Fixture fixture;
    g_fixture = &fixture;
    const struct {
        bool (*agree)();
        const char* disagreement;
    } checks[] = {
        {KindsAgree, "the drawing database and dxflib read different entities"},
        {ImportAgrees, "the import does not make the plan's entities"},
        {ExportReimportsEqual, "the export, imported again, differs from the import"},
        {NativeOpenAgrees, "the native file differs from the imported drawing"},
    };
    // Stops at the first check that fails. Returning from main, rather than aborting, lets the
    // fixture's destructor remove the temporary folder.
    for (const auto& check : checks)
        if (!check.agree()) {
            std::fprintf(stderr, "%s; nothing timed\n", check.disagreement);
            return 1;
        }
    std::printf("%d entities on %d layers, %ju bytes of DXF\n", kEntities, kLayers,
        std::uintmax_t(std::filesystem::file_size(fixture.dxfPath)));

    // Measured once and used twice, as the peer of both the import and the native open.
    const double peerParse = bench::medianMs([&] {
        NullAdapter adapter;
        ParseWithDxflib(fixture.dxfPath, adapter);
    });
    bench::reportRatio("DXF import into a drawing", bench::medianMs([&] { Import(fixture.dxfPath); }),
        "dxflib parse, empty callbacks", peerParse, 1.5);

    // Imported outside the timed call, so the export alone is measured. Being declared after the
    // fixture, the drawing is destroyed before it, while the tables and app context still stand.
    auto dwg = Import(fixture.dxfPath);
    bench::reportRatio("DXF export of the drawing", bench::medianMs([&] { Export(*dwg, fixture.exportPath); }),
        "dxflib writer, same entities",
        bench::medianMs([&] { WriteWithDxflib(fixture.plan, fixture.peerPath, false); }), 1.5);

    // The file is saved before the timing starts, so only reading it counts. The target here is
    // half of dxflib's parse time, against one and a half times for the import and the export.
    SaveNative(*dwg, fixture.nativePath);
    bench::reportRatio("native open of the drawing", bench::medianMs([&] { OpenNative(fixture.nativePath); }),
        "dxflib parse, empty callbacks", peerParse, 0.5);
}
