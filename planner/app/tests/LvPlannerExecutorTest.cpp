// The planner's command executor: every planner id of its table reaches its
// command, dialog, operation or program, or is greyed with its reason until
// its target registers; the siblings start with argument vectors built here
// from the program's folder; the instant proposal saves the greenhouse,
// asks for a customer and starts the proposal program on both.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/app/KtAppRoad.h"
#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmd.h"
#include "core/document/KtDwgHost.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/commands/KtSets.h"
#include "core/landscape/LvFields.h"
#include "core/landscape/LvLayers.h"
#include "core/landscape/LvPoly.h"
#include "core/polys/KtDbPoly.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/views/KtDoc.h"
#include "geometry/poly/KtGePolygon.h"
#include "planner/app/LvDlg_Legend.h"
#include "planner/app/Dlg_Defaults.h"
#include "planner/app/LvIrrigationDialogs.h"
#include "planner/app/LvPlannerApp.h"
#include "planner/app/LvPlannerDwg.h"
#include "planner/app/LvPlannerDwgHost.h"
#include "planner/app/LvPlannerExecutor.h"
#include "planner/app/LvSiblingPrograms.h"
#include "platform/PfUi.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/platform/PfTestFolder.h"
#include "util/customers/CDlgChooseCustomer.h"
#include "util/customers/CustomerDialogViews.h"

namespace {

namespace fs = std::filesystem;

// The rows of the executor's table as the Part gives them, typed by hand:
// the id, the layer kind it makes current (-1 none) and the class it pushes.
struct PushCase {
    int id;
    int kind;
    const char* className;
};
const PushCase kPushes[] = {
    { 1775, 28, "LvCmd_DrainagePipePolyPath" }, { 1783, 27, "LvCmd_GreenRoof" },
    { 1784, 27, "LvCmd_GreenRoofPolygon" }, { 1788, 2, "LvCmd_AddEdging" }, { 1789, 15, "LvCmd_AddPlotPlanMask" },
    { 1801, 10, "LvCmd_SprinklerPipePolyPath" }, { 1804, 3, "LvCmd_ElectricalCablePolyPath" },
    { 1806, 25, "LvCmd_LinkablePolyPath" }, { 1808, 2, "LvCmd_OffsetEdging" }, { 1812, 6, "LvCmd_DrawWall" },
    { 1815, 13, "LvCmd_GroundcoverMulch" }, { 1816, 7, "LvCmd_GroundcoverGrass" }, { 1821, 19, "LvCmd_Roof" },
    { 1826, 26, "LvCmd_GroundcoverWeedBarrier" }, { 1831, 0, "LvCmd_CallOut" },
    { 1833, 29, "LvCmd_GardenRectangle" }, { 1835, 14, "LvCmd_PaverRectangle" },
    { 1836, 14, "LvCmd_PaverElliptical" }, { 1837, 14, "LvCmd_PaverClosed" },
    { 1838, 14, "LvCmd_PaverSteppingStone" }, { 1840, 14, "LvCmd_PaverSpline" }, { 1841, 14, "LvCmd_PaverFitted" },
    { 1842, 14, "LvCmd_PaverFill" }, { 1854, 10, "LvCmd_LayoutIrrigation" },
    { 1859, 14, "LvCmd_PaverFromOffsetEdge" }, { 1861, 14, "LvCmd_PaverRotatedRectangle" },
    { 1864, 13, "LvCmd_GroundcoverFill" }, { 1865, 14, "LvCmd_PaverPath" }, { 1866, 14, "LvCmd_PaverFromEdges" },
    { 1868, 16, "LvCmd_PropertyLine" }, { 1869, 14, "LvCmd_PaverEdgingPath" },
    { 1870, 30, "LvCmd_GroundcoverFill" }, { 1871, 30, "LvCmd_GroundcoverBaseMaterial" },
    { 1881, 7, "LvCmd_GroundcoverFill" }, { 1882, 26, "LvCmd_GroundcoverFill" },
    { 1889, 12, "LvCmd_SymbolFillArray" }, { 1890, 18, "LvCmd_RetainingWallPath" },
    { 1891, 2, "LvCmd_EdgingPath" }, { 1895, 14, "LvCmd_PaverOffsetEdging" },
    // Pushed without a layer of their own and not remembered as the last
    // drawing command.
    { 1794, -1, "LvCmd_ScaleSelection" }, { 1796, -1, "LvCmd_ScalePlotPlan" }, { 1797, -1, "LvCmd_ScalePlotPlan" },
};

// The other ids of the table: the programs and the executor's own work.
const int kPrograms[] = { 29, 404, 1818, 1845 };
const int kOwn[] = { 60, 174, 700, 1002, 702, 1740, 1748, 1756, 1771, 1774, 1776, 1799, 1800, 1802, 1803, 1807, 1819, 1820, 1827, 1829, 1830, 1843,
    1846, 1847, 1848, 1849, 1850, 1851, 1852, 1853, 1856, 1857, 1860, 1862, 1867, 1872, 1873, 1874, 1883, 1885, 1886,
    1896 };
// The dialogs and operations whose targets come with later work.
const int kLater[] = { 402, 701, 1763, 1764, 1765, 1768, 1772, 1780,
    1781, 1786, 1790, 1792, 1793, 1795, 1822, 1823, 1828, 1887, 1888, 1892 };
// The dialogs the program installs at its start: Options > Defaults and
// Create Sprinkler.
const int kInstalledDialogs[] = { 1019, 1897 };
// The render styles, the planner's own dialog rows (LvRenderStylesTest).
const int kRenderStyles[] = { 1875, 1876, 1877, 1878, 1880, 1893, 1894 };

// A command that only says it was made.
class MarkerCommand : public KtCmd {};

// The command stack with what is pushed written down.
class RecordingStack : public KtCmdStackOps {
public:
    bool Create(int id, int id2, KtCmd* object, int, int, long) override
    {
        pushed.push_back({ id, id2 });
        delete object;
        return true;
    }
    void SetLastDrawCommand(int id) override { lastDraw.push_back(id); }
    // The core's one-shot commands: written down, not run.
    bool CreateSimple(int id, int, std::unique_ptr<KtCmd_Simple>) override
    {
        simple.push_back(id);
        return false;
    }
    std::vector<std::pair<int, int>> pushed;
    std::vector<int> simple;
    std::vector<int> lastDraw;
};

// The planner on a folder of its own, with the drawing a test gives it.
class TestPlanner : public LvPlannerApp {
public:
    HvFile AppPath(bool) override { return HvFile(folder); }
    LvDwg* GetDwg() const override { return drawing; }
    std::string TutorialFolder() const override { return tutorials; }
    bool IsGlyphorRunning() override { return glyphorRunning; }
    void PostCommand(int id, int code, int where) override
    {
        posted.push_back(std::to_string(id) + " " + std::to_string(code) + " " + std::to_string(where));
    }
    std::string folder;
    std::string tutorials;
    LvDwg* drawing = nullptr;
    bool glyphorRunning = false;
    std::vector<std::string> posted;
};

// A class of the registry put in for one test, with what stood before put
// back after it.
class ScopedClass {
public:
    explicit ScopedClass(const char* name) : m_name(name), m_before(KtFindCommandClass(name))
    {
        KtRegisterCommandClass(name, [] { return static_cast<KtCmd*>(new MarkerCommand); });
    }
    ~ScopedClass() { KtRegisterCommandClass(m_name, m_before); }

private:
    const char* m_name;
    KtCmdCreator m_before;
};

// The customer chooser's window: answers with a customer or a cancel.
class ChooserViews : public ICustomerDialogViews {
public:
    ChooserViews() : m_before(SetCustomerDialogViews(this)) {}
    ~ChooserViews() override { SetCustomerDialogViews(m_before); }
    int RunCustomerEditor(CDlgCustomerData&) override { return 2; }
    int RunCustomerChooser(CDlgChooseCustomer& dialog) override
    {
        preselected.push_back(dialog.GetCustomerID());
        if (answer < 0)
            return CDlgChooseCustomer::IDCANCEL;
        dialog.SetCustomerID(answer);
        return CDlgChooseCustomer::IDOK;
    }
    int answer = -1;
    std::vector<int> preselected;

private:
    ICustomerDialogViews* m_before;
};

// A planner drawing whose greenhouse save answers as a test says.
class GreenhouseDwg : public LvPlannerDwg {
public:
    GreenhouseDwg(LvApp* app) : LvPlannerDwg(app, nullptr, 0) {}
    int SaveToGreenhouse(bool quick) override
    {
        saves.push_back(quick);
        return greenhouse;
    }
    int greenhouse = -1;
    std::vector<bool> saves;
};

class LvPlannerExecutorTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_folder = m_tmp.String();
        m_planner.folder = m_folder + "/";
        m_planner.SetRoad(&m_stack, nullptr);
    }
    void TearDown() override
    {
        m_planner.SetRoad(nullptr, nullptr);
        KtUtilTest::TearDown();
    }
    // The new drawing of doc, a planner drawing, made the planner's drawing;
    // null, with a failure, when doc makes none.
    LvPlannerDwg* NewPlannerDrawing(KtDoc& doc)
    {
        if (!doc.OnNewDocument()) {
            ADD_FAILURE() << "the document makes no new drawing";
            return nullptr;
        }
        auto* drawing = dynamic_cast<LvPlannerDwg*>(doc.GetDwg());
        if (drawing)
            m_planner.drawing = drawing;
        return drawing;
    }
    // A program of the folder that writes each argument it gets on a line
    // of its own into "<name>.args", then ends.
    std::string MakeRecorder(const std::string& folder, const std::string& name)
    {
        fs::create_directories(folder);
        const std::string path = folder + "/" + name;
        std::ofstream script(path);
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\036' \"$a\"; done > \"" << path << ".args.tmp\"\n"
               << "mv \"" << path << ".args.tmp\" \"" << path << ".args\"\n";
        script.close();
        ::chmod(path.c_str(), 0755);
        return path;
    }
    // The arguments the recorder of path got, once it has written them.
    static std::vector<std::string> ArgsOf(const std::string& path)
    {
        const std::string file = path + ".args";
        // The pause of a polling loop on the file, for up to twenty seconds.
        for (int i = 0; i < 2000 && !fs::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<std::string> args;
        std::string word;
        for (char c : text.str()) {
            if (c == '\036') {
                args.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
        return args;
    }

    PfTestFolder m_tmp{ "executor" };
    std::string m_folder;
    RecordingStack m_stack;
    TestPlanner m_planner;
};

TEST_F(LvPlannerExecutorTest, EveryIdOfTheTableIsARowOfItsKind)
{
    for (const PushCase& c : kPushes) {
        const LvExecRow* row = LvExecutorRow(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_STREQ(row->target, c.className) << c.id;
        EXPECT_EQ(row->layerKind, c.kind) << c.id;
        EXPECT_EQ(row->action, c.kind < 0 ? LvExecAction::PushPlain : LvExecAction::Push) << c.id;
    }
    for (int id : kPrograms) {
        ASSERT_NE(LvExecutorRow(id), nullptr) << id;
        EXPECT_EQ(LvExecutorRow(id)->action, LvExecAction::Program) << id;
    }
    for (int id : kOwn) {
        ASSERT_NE(LvExecutorRow(id), nullptr) << id;
        EXPECT_EQ(LvExecutorRow(id)->action, LvExecAction::Own) << id;
    }
    for (int id : kLater) {
        ASSERT_NE(LvExecutorRow(id), nullptr) << id;
        EXPECT_EQ(LvExecutorRow(id)->action, LvExecAction::Dialog) << id;
    }
    for (int id : kInstalledDialogs) {
        ASSERT_NE(LvExecutorRow(id), nullptr) << id;
        EXPECT_EQ(LvExecutorRow(id)->action, LvExecAction::Dialog) << id;
    }
    for (int id : kRenderStyles) {
        ASSERT_NE(LvExecutorRow(id), nullptr) << id;
        EXPECT_EQ(LvExecutorRow(id)->action, LvExecAction::Dialog) << id;
        EXPECT_STREQ(LvExecutorRow(id)->target, "LvRenderStyle") << id;
    }
    // Ids the planner leaves to the landscape layer have no row.
    for (int id : { 30, 101, 111, 1760, 1761, 1809, 1898 })
        EXPECT_EQ(LvExecutorRow(id), nullptr) << id;
}

TEST_F(LvPlannerExecutorTest, TheRowsAreTheTablesIdsAndNoOthers)
{
    // The ids of the executor's table, typed by hand from it: the ids the
    // planner takes itself and does not hand on to the landscape layer.
    std::vector<int> table = { 29, 60, 174, 404, 700, 701, 702, 1019, 1763, 1764, 1765, 1768, 1771, 1772, 1774,
        1775, 1776, 1780, 1781, 1783, 1784, 1788, 1789, 1790, 1792, 1793, 1794, 1795, 1796, 1797, 1799, 1800,
        1801, 1802, 1803, 1804, 1806, 1807, 1808, 1812, 1815, 1816, 1818, 1819, 1820, 1821, 1822, 1823, 1826,
        1827, 1828, 1829, 1830, 1831, 1833, 1835, 1836, 1837, 1838, 1840, 1841, 1842, 1843, 1845, 1846, 1847,
        1848, 1849, 1850, 1851, 1852, 1853, 1854, 1856, 1857, 1859, 1860, 1861, 1862, 1864, 1865, 1866, 1867,
        1868, 1869, 1870, 1871, 1872, 1873, 1874, 1875, 1876, 1877, 1878, 1880, 1881, 1882, 1883, 1885, 1886,
        1887, 1888, 1889, 1890, 1891, 1892, 1893, 1894, 1895, 1896, 1897 };
    for (int id = 1740; id <= 1756; ++id)
        table.push_back(id);
    // The first stage's own ids whose targets come later, and the break-up
    // of symbol fills, are rows too.
    table.insert(table.end(), { 402, 1002, 1786 });
    std::sort(table.begin(), table.end());
    std::vector<int> rows;
    for (const LvExecRow& row : LvExecutorRows())
        rows.push_back(row.id);
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    EXPECT_EQ(rows, table);
    // The ids between the plant sizes and around the rows are handed on.
    for (int id : { 1739, 1757, 1762, 1766, 1805, 1809, 1817, 1832, 1834, 1839, 1844, 1855, 1858, 1863, 1879,
             1884, 1898 })
        EXPECT_EQ(LvExecutorRow(id), nullptr) << id;
}

TEST_F(LvPlannerExecutorTest, ALitRowMakesItsLayerCurrentAndPushesItsCommand)
{
    const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    LvPlannerDwgHost host(m_planner);
    KtDwgHost* before = KtDwgSetHost(&host);
    {
        KtDoc doc(nullptr);
        LvPlannerDwg* drawing = NewPlannerDrawing(doc);
        ASSERT_NE(drawing, nullptr);
        // Whichever kind was current before, the row's kind is afterwards.
        for (const PushCase& c : kPushes) {
            if (c.kind < 0)
                continue;
            SCOPED_TRACE(c.id);
            const int other = c.kind == LvLayers::kMiscellaneous ? LvLayers::kAnnotation : LvLayers::kMiscellaneous;
            drawing->SetLayerCurrent(other, true);
            m_stack.pushed.clear();
            m_stack.lastDraw.clear();
            const ScopedClass command(c.className);
            EXPECT_EQ(m_planner.CommandExec(c.id, 0, 0, 0), 1);
            EXPECT_EQ(drawing->CurrentLayer(), drawing->Layers()->Handle(c.kind));
            EXPECT_EQ(m_stack.pushed, (std::vector<std::pair<int, int>>{ { c.id, c.id } }));
            EXPECT_EQ(m_stack.lastDraw, std::vector<int>{ c.id });
        }
        // Scaling the selection keeps the layer and is not remembered as the
        // last drawing command.
        drawing->SetLayerCurrent(LvLayers::kGrass, true);
        m_stack.pushed.clear();
        m_stack.lastDraw.clear();
        {
            const ScopedClass scale("LvCmd_ScaleSelection");
            EXPECT_EQ(m_planner.CommandExec(1794, 0, 0, 0), 1);
        }
        EXPECT_EQ(m_stack.pushed, (std::vector<std::pair<int, int>>{ { 1794, 1794 } }));
        EXPECT_TRUE(m_stack.lastDraw.empty());
        EXPECT_EQ(drawing->CurrentLayer(), drawing->Layers()->Handle(LvLayers::kGrass));
        // Inserting a picture makes the Picture layer current first.
        m_planner.CommandExec(455, 0, 0, 0);
        EXPECT_EQ(drawing->CurrentLayer(), drawing->Layers()->Handle(LvLayers::kPicture));
        m_planner.drawing = nullptr;
    }
    KtDwgSetHost(before);
}

TEST_F(LvPlannerExecutorTest, TheFirstStagesAliasesRunTheCoresCommands)
{
    const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    LvPlannerDwgHost host(m_planner);
    KtDwgHost* before = KtDwgSetHost(&host);
    const KtDwgSelectionFactory factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
    {
        KtDoc doc(nullptr);
        LvPlannerDwg* drawing = NewPlannerDrawing(doc);
        ASSERT_NE(drawing, nullptr);
        // The core's explode and command 364 want a selection.
        const KtGePoint3d corners[3] = { { 0, 0, 0 }, { 10, 0, 0 }, { 0, 10, 0 } };
        auto* poly = new KtDbPoly;
        ASSERT_EQ(poly->Set(KtGePolygon(corners, 3)), KT_STATUS_OK);
        drawing->GetListMain()->Add(poly);
        KtDwgGetSets(drawing)->UserAdd(poly, false);
        // Explode itself, then its two other ids: each reaches the core's
        // explode (96); 1811 reaches 364.
        for (int id : { 96, 601, 769, 1811 }) {
            SCOPED_TRACE(id);
            m_stack.simple.clear();
            m_planner.CommandExec(id, 0, 0, 0);
            EXPECT_EQ(m_stack.simple, std::vector<int>{ id == 1811 ? 364 : 96 });
        }
        m_planner.drawing = nullptr;
    }
    KtDwgSetSelectionFactory(factoryBefore);
    KtDwgSetHost(before);
}

TEST_F(LvPlannerExecutorTest, TheVertexEditorRowsAreBuilt)
{
    // The edit bar's Edit Vertices button, a polyline's key and the two
    // commands the editor nests.
    for (int id : { 157, 38, 56 }) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(m_planner.IsCommandBuilt(id));
        m_planner.IsCommandDisabled(id, 5);
        EXPECT_STRNE(m_planner.m_reason, "it is not built yet");
    }
}

TEST_F(LvPlannerExecutorTest, TheIrrigationAndDefaultsRowsAreLitOnceInstalled)
{
    for (int id : { 1019, 1854, 1897 })
        EXPECT_FALSE(LvExecutorRowLit(*LvExecutorRow(id))) << id << " is lit before its target is installed";
    LvInstallIrrigationCommands();
    LvInstallDefaultsDialog();
    for (int id : { 1019, 1854, 1897 }) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(LvExecutorRowLit(*LvExecutorRow(id)));
        EXPECT_TRUE(m_planner.IsCommandBuilt(id));
        // Without a drawing it may wait for one, but never as not built.
        m_planner.IsCommandDisabled(id, 5);
        EXPECT_STRNE(m_planner.m_reason, "it is not built yet");
    }
    // The registries as they were, for the tests that follow.
    KtRegisterCommandClass("LvCmd_LayoutIrrigation", nullptr);
    LvRegisterPlannerTarget("LvDlg_CreateSprinkler", nullptr);
    LvRegisterPlannerTarget("Dlg_Defaults", nullptr);
}

TEST_F(LvPlannerExecutorTest, ARowWithoutItsTargetIsGreyedAndChangesNothing)
{
    for (int id : kLater) {
        SCOPED_TRACE(id);
        ASSERT_EQ(LvFindPlannerTarget(LvExecutorRow(id)->target), nullptr);
        EXPECT_EQ(m_planner.IsCommandDisabled(id, 5), 1);
        EXPECT_STREQ(m_planner.m_reason, "it is not built yet");
        m_out.boxes.clear();
        EXPECT_EQ(m_planner.CommandExec(id, 0, 0, 0), 0);
        ASSERT_EQ(m_out.boxes.size(), 1u);
        EXPECT_NE(m_out.boxes[0].text.find("because it is not built yet"), std::string::npos) << m_out.boxes[0].text;
    }
    for (const PushCase& c : kPushes) {
        SCOPED_TRACE(c.id);
        ASSERT_EQ(KtFindCommandClass(c.className), nullptr);
        EXPECT_EQ(m_planner.IsCommandDisabled(c.id, 5), 1);
        EXPECT_STREQ(m_planner.m_reason, "it is not built yet");
        EXPECT_EQ(m_planner.CommandExec(c.id, 0, 0, 0), 0);
    }
    EXPECT_TRUE(m_stack.pushed.empty());
    // Reached anyway, the paver rectangle names itself.
    m_out.boxes.clear();
    m_planner.CommandExec(1835, 0, 0, 0);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "Can't execute the 'Paver Rectangle' command because it is not built yet");
}

TEST_F(LvPlannerExecutorTest, ARowIsLitWhenItsTargetRegisters)
{
    {
        const ScopedClass rectangle("LvCmd_PaverRectangle");
        EXPECT_EQ(m_planner.IsCommandBuilt(1835), true);
        EXPECT_EQ(m_planner.CommandExec(1835, 0, 0, 0), 1);
        const ScopedClass scale("LvCmd_ScaleSelection");
        // Without a drawing the scaling has no undo step to open.
        EXPECT_EQ(m_planner.CommandExec(1794, 0, 0, 0), 0);
    }
    EXPECT_EQ(m_stack.pushed, (std::vector<std::pair<int, int>>{ { 1835, 1835 } }));
    EXPECT_EQ(m_stack.lastDraw, (std::vector<int>{ 1835 }));
    EXPECT_FALSE(m_planner.IsCommandBuilt(1835));

    const LvPlannerTargetRegistrar calculator("LvDlg_PaverCalculator", [](LvDwg*, int id, long value) -> long {
        return id * 10 + value;
    });
    EXPECT_TRUE(m_planner.IsCommandBuilt(1790));
    // Lit, the core's own tests decide: without a drawing it waits for one.
    EXPECT_EQ(m_planner.IsCommandDisabled(1790, 5), 1);
    EXPECT_STRNE(m_planner.m_reason, "it is not built yet");
    EXPECT_EQ(m_planner.CommandExec(1790, 0, 3, 0), 17903);
    LvRegisterPlannerTarget("LvDlg_PaverCalculator", nullptr);
    EXPECT_FALSE(m_planner.IsCommandBuilt(1790));
    EXPECT_EQ(m_planner.CommandExec(1790, 0, 3, 0), 0);
}

TEST_F(LvPlannerExecutorTest, TheSiblingsArgumentsAreBuiltHere)
{
    using Args = std::vector<std::string>;
    EXPECT_EQ(LvSymbolEditorNew("/opt/v/"), (Args{ "/opt/v/Glyphor", "/new" }));
    EXPECT_EQ(LvSymbolEditorPaste("/opt/v/"), (Args{ "/opt/v/Glyphor", "/paste" }));
    EXPECT_EQ(LvSymbolEditorEdit("/opt/v/", 812), (Args{ "/opt/v/Glyphor", "/edit:812" }));
    EXPECT_EQ(LvSymbolEditorOpen("/opt/v/", 3, "Red Oak 'Big'"), (Args{ "/opt/v/Glyphor", "/open:3\nRed Oak 'Big'" }));
    EXPECT_EQ(LvImageEditor("/opt/v/"), (Args{ "/opt/v/Pictavo" }));
    EXPECT_EQ(LvProposalProgram("/opt/v/"), (Args{ "/opt/v/Proposal" }));
    EXPECT_EQ(LvInstantProposal("/opt/v/", 7, 42), (Args{ "/opt/v/Proposal", "/instant:7:42" }));
    EXPECT_EQ(LvTutorials("/srv/tut"), (Args{ "/srv/tut/Verdigo_Tutorials" }));
    EXPECT_EQ(LvTutorials(""), Args{});
}

TEST_F(LvPlannerExecutorTest, TheProgramIdsStartTheirSiblingsFromTheProgramsFolder)
{
    const std::string glyphor = MakeRecorder(m_folder, "Glyphor");
    const std::string pictavo = MakeRecorder(m_folder, "Pictavo");
    const std::string proposal = MakeRecorder(m_folder, "Proposal");
    EXPECT_EQ(m_planner.CommandExec(29, 0, 0, 0), 1);
    EXPECT_EQ(ArgsOf(glyphor), (std::vector<std::string>{ "/new" }));
    EXPECT_EQ(m_planner.CommandExec(1818, 0, 0, 0), 1);
    EXPECT_EQ(ArgsOf(pictavo), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(pictavo + ".args"));
    EXPECT_EQ(m_planner.CommandExec(1845, 0, 0, 0), 1);
    EXPECT_EQ(ArgsOf(proposal), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(proposal + ".args"));
    // The symbol editor for one symbol is waited for under the wait
    // cursor: its arguments are there when the call returns, the name with
    // its line break in one.
    class CursorUi : public PfUi {
    public:
        void SetWaitCursor(bool on) override { shown.push_back(on); }
        std::vector<bool> shown;
    } ui;
    PfUi* uiBefore = PfSetUi(&ui);
    fs::remove(glyphor + ".args");
    EXPECT_TRUE(m_planner.EditThisSymbol(2, 5, "Oak\nleaf \"x\"", false));
    EXPECT_EQ(ui.shown, (std::vector<bool>{ true, false }));
    PfSetUi(uiBefore);
    ASSERT_TRUE(fs::exists(glyphor + ".args"));
    EXPECT_EQ(ArgsOf(glyphor), (std::vector<std::string>{ "/open:2\nOak\nleaf \"x\"" }));
    fs::remove(glyphor + ".args");
    EXPECT_TRUE(m_planner.EditThisSymbol(4711, false));
    ASSERT_TRUE(fs::exists(glyphor + ".args"));
    EXPECT_EQ(ArgsOf(glyphor), (std::vector<std::string>{ "/edit:4711" }));
    EXPECT_TRUE(m_out.boxes.empty());
}

TEST_F(LvPlannerExecutorTest, TheTutorialsStartOnlyWhenTheirFolderIsSet)
{
    EXPECT_FALSE(m_planner.IsCommandBuilt(404));
    EXPECT_EQ(m_planner.IsCommandDisabled(404, 5), 1);
    EXPECT_EQ(m_planner.CommandExec(404, 0, 0, 0), 0);
    EXPECT_TRUE(m_out.boxes.empty());
    m_planner.tutorials = m_folder + "/tutorials";
    const std::string tutorials = MakeRecorder(m_planner.tutorials, "Verdigo_Tutorials");
    EXPECT_TRUE(m_planner.IsCommandBuilt(404));
    EXPECT_EQ(m_planner.CommandExec(404, 0, 0, 0), 1);
    ArgsOf(tutorials);
    EXPECT_TRUE(fs::exists(tutorials + ".args"));
}

TEST_F(LvPlannerExecutorTest, AProgramThatCannotStartSaysSoWithItsCommandLine)
{
    EXPECT_EQ(m_planner.CommandExec(1818, 0, 0, 0), 0);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "Error executing " + m_folder + "/Pictavo\n\nError Number: 2");
    // A name without a folder is never looked up through the search path.
    m_out.boxes.clear();
    EXPECT_FALSE(LvStartSibling({ "sh", "-c", "true" }, true));
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "Error executing sh -c true\n\nError Number: 2");
}

TEST_F(LvPlannerExecutorTest, ANewSymbolFromTheSelectionWaitsForARunningSymbolEditor)
{
    const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    const std::string glyphor = MakeRecorder(m_folder, "Glyphor");
    // No drawing: nothing.
    EXPECT_EQ(m_planner.CommandExec(174, 0, 0, 0), 0);
    GreenhouseDwg drawing(&m_planner);
    ASSERT_TRUE(drawing.Create());
    m_planner.drawing = &drawing;
    m_planner.glyphorRunning = true;
    EXPECT_EQ(m_planner.CommandExec(174, 0, 0, 0), 0);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text,
        "The Symbol Editor is already in use.\nPlease finish and close before using this command.");
    EXPECT_FALSE(fs::exists(glyphor + ".args"));
    // Nothing selected: a new symbol.
    m_planner.glyphorRunning = false;
    EXPECT_EQ(m_planner.CommandExec(174, 0, 0, 0), 1);
    EXPECT_EQ(ArgsOf(glyphor), (std::vector<std::string>{ "/new" }));
    m_planner.drawing = nullptr;
}

TEST_F(LvPlannerExecutorTest, ANewSymbolFromASelectionCutsItAndPastesItIntoTheSymbolEditor)
{
    const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    const std::string glyphor = MakeRecorder(m_folder, "Glyphor");
    LvPlannerDwgHost host(m_planner);
    KtDwgHost* before = KtDwgSetHost(&host);
    const KtDwgSelectionFactory factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
    {
        KtDoc doc(nullptr);
        LvPlannerDwg* drawing = NewPlannerDrawing(doc);
        ASSERT_NE(drawing, nullptr);
        const KtGePoint3d corners[3] = { { 0, 0, 0 }, { 10, 0, 0 }, { 0, 10, 0 } };
        for (int i = 0; i < 2; ++i) {
            auto* poly = new KtDbPoly;
            ASSERT_EQ(poly->Set(KtGePolygon(corners, 3)), KT_STATUS_OK);
            drawing->GetListMain()->Add(poly);
            KtDwgGetSets(drawing)->UserAdd(poly, false);
        }
        // Two selected: the core's cut (144) runs first, then the symbol
        // editor starts on what it pasted.
        m_stack.simple.clear();
        EXPECT_EQ(m_planner.CommandExec(174, 0, 0, 0), 1);
        EXPECT_EQ(m_stack.simple, std::vector<int>{ 144 });
        EXPECT_EQ(ArgsOf(glyphor), (std::vector<std::string>{ "/paste" }));
        KtDwgGetSets(drawing)->UserClear(false, false);
        m_planner.drawing = nullptr;
    }
    KtDwgSetSelectionFactory(factoryBefore);
    KtDwgSetHost(before);
}

TEST_F(LvPlannerExecutorTest, EditingTheSelectedSymbolOpensItsObjectInTheSymbolEditor)
{
    const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    const std::string glyphor = MakeRecorder(m_folder, "Glyphor");
    LvPlannerDwgHost host(m_planner);
    KtDwgHost* before = KtDwgSetHost(&host);
    const KtDwgSelectionFactory factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
    {
        KtDoc doc(nullptr);
        LvPlannerDwg* drawing = NewPlannerDrawing(doc);
        ASSERT_NE(drawing, nullptr);
        auto* oak = new KtDbSymbol;
        oak->SetName("Quercus alba");
        oak->SetObjectID(812);
        ASSERT_GE(drawing->EntityHost()->AddSymbolRow(oak), 0);
        auto* insert = new KtDbInsert;
        ASSERT_TRUE(insert->SetDefinition(oak));
        insert->AddToDwg(drawing->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        // Nothing selected: nothing starts.
        EXPECT_EQ(m_planner.CommandExec(60, 0, 0, 0), 1);
        EXPECT_FALSE(fs::exists(glyphor + ".args"));
        // The oak selected: the editor on its object, waited for.
        KtDwgGetSets(drawing)->UserAdd(insert, false);
        EXPECT_EQ(m_planner.CommandExec(60, 0, 0, 0), 1);
        ASSERT_TRUE(fs::exists(glyphor + ".args"));
        EXPECT_EQ(ArgsOf(glyphor), (std::vector<std::string>{ "/edit:812" }));
        KtDwgGetSets(drawing)->UserClear(false, false);
        m_planner.drawing = nullptr;
    }
    KtDwgSetSelectionFactory(factoryBefore);
    KtDwgSetHost(before);
}

TEST_F(LvPlannerExecutorTest, AnInstantProposalStartsTheProposalOnTheGreenhouseAndTheCustomer)
{
    const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    const std::string proposal = MakeRecorder(m_folder, "Proposal");
    ChooserViews views;
    // No drawing: false, nothing asked.
    EXPECT_EQ(m_planner.CommandExec(1883, 0, 0, 0), 0);
    EXPECT_TRUE(views.preselected.empty());

    GreenhouseDwg drawing(&m_planner);
    ASSERT_TRUE(drawing.Create());
    m_planner.drawing = &drawing;
    // A greenhouse that could not be saved ends it before the chooser.
    EXPECT_EQ(m_planner.CommandExec(1883, 0, 0, 0), 0);
    EXPECT_EQ(drawing.saves, (std::vector<bool>{ true }));
    EXPECT_TRUE(views.preselected.empty());
    // The chooser cancelled: no proposal, no message.
    drawing.greenhouse = 42;
    EXPECT_EQ(m_planner.CommandExec(1883, 0, 0, 0), 0);
    EXPECT_EQ(views.preselected, (std::vector<int>{ -2 }));
    EXPECT_FALSE(fs::exists(proposal + ".args"));
    // A customer: the proposal program on both ids.
    views.answer = 7;
    EXPECT_EQ(m_planner.CommandExec(1883, 0, 0, 0), 1);
    EXPECT_EQ(ArgsOf(proposal), (std::vector<std::string>{ "/instant:7:42" }));
    EXPECT_TRUE(m_out.boxes.empty());
    // The save leaves the document's modified mark as it was.
    EXPECT_EQ(drawing.saves, (std::vector<bool>{ true, true, true }));
    m_planner.drawing = nullptr;
}

TEST_F(LvPlannerExecutorTest, HidingTheCoverageAndDeletingPicturesAreOneUndoStepEach)
{
    const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    LvPlannerDwgHost host(m_planner);
    KtDwgHost* before = KtDwgSetHost(&host);
    {
        KtDoc doc(nullptr);
        LvPlannerDwg* drawing = NewPlannerDrawing(doc);
        ASSERT_NE(drawing, nullptr);
        const KtGePoint3d corners[3] = { { 0, 0, 0 }, { 10, 0, 0 }, { 0, 10, 0 } };
        auto addOn = [&](int kind) {
            auto* poly = new KtDbPoly;
            ASSERT_EQ(poly->Set(KtGePolygon(corners, 3)), KT_STATUS_OK);
            drawing->GetListMain()->Add(poly);
            drawing->Layers()->MoveToLayer(poly, kind);
        };
        auto countOn = [&](int kind) {
            KtDbEntityArray entities;
            drawing->Layers()->EntitiesOnLayer(kind, entities, false);
            return entities.size();
        };
        addOn(LvLayers::kIrrigationCoverage);
        addOn(LvLayers::kIrrigationCoverage);
        addOn(LvLayers::kPicture);
        addOn(LvLayers::kPaver);
        drawing->UndoOpen("fixture");
        ASSERT_EQ(countOn(LvLayers::kIrrigationCoverage), 2u);

        EXPECT_EQ(m_planner.CommandExec(1896, 0, 0, 0), 1);
        EXPECT_EQ(countOn(LvLayers::kIrrigationCoverage), 0u);
        EXPECT_EQ(countOn(LvLayers::kPicture), 1u);
        EXPECT_EQ(countOn(LvLayers::kPaver), 1u);
        EXPECT_EQ(m_planner.posted, (std::vector<std::string>{ "328 2 -1" }));
        EXPECT_EQ(drawing->Undo(true), 1);
        EXPECT_EQ(countOn(LvLayers::kIrrigationCoverage), 2u);

        // Scaling the plot plan again takes a picture on its layer.
        {
            const ScopedClass scale("LvCmd_ScalePlotPlan");
            EXPECT_EQ(m_planner.CommandExec(1797, 0, 0, 0), 1);
            EXPECT_EQ(m_stack.pushed, (std::vector<std::pair<int, int>>{ { 1796, 1797 } }));
            EXPECT_TRUE(m_stack.lastDraw.empty());
        }
        EXPECT_EQ(m_planner.CommandExec(702, 0, 0, 0), 1);
        EXPECT_EQ(countOn(LvLayers::kPicture), 0u);
        EXPECT_EQ(countOn(LvLayers::kIrrigationCoverage), 2u);
        EXPECT_EQ(m_planner.posted.back(), "324 2 -1");
        // The scaling's step holds nothing (the stand-in command changed
        // nothing): one undo brings the picture back.
        EXPECT_EQ(drawing->Undo(true), 1);
        EXPECT_EQ(countOn(LvLayers::kPicture), 1u);
        EXPECT_EQ(countOn(LvLayers::kIrrigationCoverage), 2u);
        // No picture: no scaling.
        EXPECT_EQ(m_planner.CommandExec(702, 0, 0, 0), 1);
        {
            const ScopedClass scale("LvCmd_ScalePlotPlan");
            EXPECT_EQ(m_planner.CommandExec(1797, 0, 0, 0), 0);
            EXPECT_EQ(m_stack.pushed.size(), 1u);
        }
        m_planner.drawing = nullptr;
    }
    KtDwgSetHost(before);
    // Without a drawing, false.
    EXPECT_EQ(m_planner.CommandExec(1896, 0, 0, 0), 0);
}

TEST_F(LvPlannerExecutorTest, TheExistingObjectFlagIsOneUndoStep)
{
    const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    LvPlannerDwgHost host(m_planner);
    KtDwgHost* before = KtDwgSetHost(&host);
    const KtDwgSelectionFactory factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
    {
        KtDoc doc(nullptr);
        LvPlannerDwg* drawing = NewPlannerDrawing(doc);
        ASSERT_NE(drawing, nullptr);
        const KtGePoint3d corners[3] = { { 0, 0, 0 }, { 10, 0, 0 }, { 0, 10, 0 } };
        KtDbPoly* polys[2] = {};
        for (KtDbPoly*& poly : polys) {
            poly = new KtDbPoly;
            ASSERT_EQ(poly->Set(KtGePolygon(corners, 3)), KT_STATUS_OK);
            drawing->GetListMain()->Add(poly);
        }
        drawing->UndoOpen("fixture");
        LvFields& fields = *drawing->Fields();
        auto existing = [&](KtDbPoly* poly) { return fields.IsValue(poly, LvFields::kExistingObject, true, false); };
        KtSets* sets = KtDwgGetSets(drawing);
        ASSERT_NE(sets, nullptr);
        // One selected: its flag turns over, and back.
        sets->UserAdd(polys[0], false);
        EXPECT_EQ(m_planner.CommandExec(700, 0, 0, 0), 1);
        EXPECT_TRUE(existing(polys[0]));
        EXPECT_FALSE(existing(polys[1]));
        EXPECT_EQ(m_planner.CommandExec(700, 0, 0, 0), 1);
        EXPECT_FALSE(existing(polys[0]));
        // Both selected: both set, whatever they were; one undo clears both.
        m_planner.CommandExec(700, 0, 0, 0);
        sets->UserAdd(polys[1], false);
        EXPECT_EQ(m_planner.CommandExec(700, 0, 0, 0), 1);
        EXPECT_TRUE(existing(polys[0]));
        EXPECT_TRUE(existing(polys[1]));
        EXPECT_EQ(drawing->Undo(true), 1);
        EXPECT_TRUE(existing(polys[0]));
        EXPECT_FALSE(existing(polys[1]));
        // A plant size without a catalogue changes nothing.
        EXPECT_EQ(m_planner.CommandExec(1741, 0, 0, 0), 1);
        std::string size;
        EXPECT_FALSE(fields.Value(polys[1], LvFields::kPlantSize, &size) && !size.empty());
        // Select all like needs one insert: a poly is none.
        EXPECT_EQ(m_planner.CommandExec(1776, 0, 0, 0), 0);
        sets->UserClear(false, false);
        EXPECT_EQ(m_planner.CommandExec(1776, 0, 0, 0), 0);
        m_planner.drawing = nullptr;
    }
    KtDwgSetSelectionFactory(factoryBefore);
    KtDwgSetHost(before);
}

TEST_F(LvPlannerExecutorTest, SelectAllLikeTakesTheObjectOrWithoutOneTheSymbolName)
{
    const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    LvPlannerDwgHost host(m_planner);
    KtDwgHost* before = KtDwgSetHost(&host);
    const KtDwgSelectionFactory factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
    {
        KtDoc doc(nullptr);
        LvPlannerDwg* drawing = NewPlannerDrawing(doc);
        ASSERT_NE(drawing, nullptr);
        // The drawing's symbols and their catalogue objects: two roses of
        // one object, a maple of another, and two symbols without one.
        auto symbol = [&](const char* name, int objectId) {
            auto* definition = new KtDbSymbol;
            definition->SetName(name);
            definition->SetObjectID(objectId);
            EXPECT_GE(drawing->EntityHost()->AddSymbolRow(definition), 0) << name;
            return definition;
        };
        KtDbSymbol* rugosa = symbol("Rosa rugosa", 5);
        KtDbSymbol* glauca = symbol("Rosa glauca", 5);
        KtDbSymbol* maple = symbol("Acer rubrum", 6);
        KtDbSymbol* wildRose = symbol("Wild rose", -1);
        KtDbSymbol* wildMaple = symbol("Wild maple", -1);
        auto place = [&](KtDbSymbol* definition) {
            auto* insert = new KtDbInsert;
            EXPECT_TRUE(insert->SetDefinition(definition));
            insert->AddToDwg(drawing->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
            return insert;
        };
        KtDbInsert* rugosaA = place(rugosa);
        KtDbInsert* rugosaB = place(rugosa);
        KtDbInsert* glaucaA = place(glauca);
        KtDbInsert* mapleA = place(maple);
        KtDbInsert* wildRoseA = place(wildRose);
        KtDbInsert* wildRoseB = place(wildRose);
        KtDbInsert* wildMapleA = place(wildMaple);
        ASSERT_EQ(glaucaA->ObjectID(), 5);
        ASSERT_EQ(wildMapleA->ObjectID(), -1);
        KtSets* sets = KtDwgGetSets(drawing);
        ASSERT_NE(sets, nullptr);
        auto selected = [&] {
            std::vector<KtDbEntity*> entities;
            if (sets->GetReset(KtSets::kUserSlot))
                while (KtDbEntity* entity = sets->GetNext(KtSets::kUserSlot))
                    entities.push_back(entity);
            std::sort(entities.begin(), entities.end());
            return entities;
        };
        auto sorted = [](std::vector<KtDbEntity*> entities) {
            std::sort(entities.begin(), entities.end());
            return entities;
        };
        // A rose of object 5: every insert of that object, whichever symbol.
        sets->UserAdd(rugosaB, false);
        m_planner.posted.clear();
        EXPECT_EQ(m_planner.CommandExec(1776, 0, 0, 0), 1);
        EXPECT_EQ(selected(), sorted({ rugosaA, rugosaB, glaucaA }));
        EXPECT_EQ(m_planner.posted, (std::vector<std::string>{ "328 2 -1" }));
        // Without a catalogue object the symbol's name decides: the wild
        // maple, without one too, stays out.
        sets->UserClear(false, false);
        sets->UserAdd(wildRoseA, false);
        EXPECT_EQ(m_planner.CommandExec(1776, 0, 0, 0), 1);
        EXPECT_EQ(selected(), sorted({ wildRoseA, wildRoseB }));
        // Two selected: not one symbol, nothing changes.
        sets->UserClear(false, false);
        sets->UserAdd(mapleA, false);
        sets->UserAdd(wildMapleA, false);
        EXPECT_EQ(m_planner.CommandExec(1776, 0, 0, 0), 0);
        EXPECT_EQ(selected(), sorted({ mapleA, wildMapleA }));
        sets->UserClear(false, false);
        m_planner.drawing = nullptr;
    }
    KtDwgSetSelectionFactory(factoryBefore);
    KtDwgSetHost(before);
}

TEST_F(LvPlannerExecutorTest, ASymbolFillBreaksUpIntoItsInsertsAsOneUndoStep)
{
    const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    LvPlannerDwgHost host(m_planner);
    KtDwgHost* before = KtDwgSetHost(&host);
    const KtDwgSelectionFactory factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
    // The symbol outlives the drawing that holds its inserts.
    static KtDbSymbol rose;
    rose.SetName("Rosa rugosa");
    {
        KtDoc doc(nullptr);
        LvPlannerDwg* drawing = NewPlannerDrawing(doc);
        ASSERT_NE(drawing, nullptr);
        // A fill of two roses and its outline, and a plain group beside it.
        auto makeGroup = [&](bool fill) {
            auto* group = new KtDbGroup;
            if (fill)
                group->SetFlags(group->Flags() | LvDwg::kGroupSymbolFill);
            for (int i = 0; i < 2; ++i) {
                auto* insert = new KtDbInsert;
                EXPECT_TRUE(insert->SetDefinition(&rose));
                group->GetEntList()->Add(insert);
            }
            group->GetEntList()->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(5, 0, 0)));
            group->AddToDwg(drawing->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
            return group;
        };
        KtDbGroup* fill = makeGroup(true);
        KtDbGroup* plain = makeGroup(false);
        drawing->UndoOpen("fixture");
        auto count = [&](int type) {
            int n = 0;
            for (KtDbEntity* entity : *drawing->GetListMain())
                n += entity->Type() == type;
            return n;
        };
        KtSets* sets = KtDwgGetSets(drawing);
        ASSERT_NE(sets, nullptr);
        sets->UserAdd(fill, false);
        sets->UserAdd(plain, false);
        EXPECT_EQ(m_planner.CommandExec(1002, 0, 0, 0), 1);
        // The fill's two inserts stand alone, its outline is gone, the
        // plain group stays whole; nothing is left selected.
        EXPECT_EQ(count(KtDbInsert::kType), 2);
        EXPECT_EQ(count(KtDbGroup::kType), 1);
        EXPECT_EQ(count(KtDbLine::kType), 0);
        EXPECT_EQ(plain->GetEntList()->GetCount(), 3u);
        EXPECT_EQ(sets->GetEntityCount(KtSets::kUserSlot), 0u);
        // One undo brings the fill back with its three members.
        EXPECT_EQ(drawing->Undo(true), 1);
        EXPECT_EQ(count(KtDbInsert::kType), 0);
        ASSERT_EQ(count(KtDbGroup::kType), 2);
        for (KtDbEntity* entity : *drawing->GetListMain())
            EXPECT_EQ(static_cast<KtDbGroup*>(entity)->GetEntList()->GetCount(), 3u);
        m_planner.drawing = nullptr;
    }
    KtDwgSetSelectionFactory(factoryBefore);
    KtDwgSetHost(before);
    // Without a drawing, false.
    EXPECT_EQ(m_planner.CommandExec(1002, 0, 0, 0), 0);
}

TEST_F(LvPlannerExecutorTest, TheSprinklerCoverageIsRebuiltFromTheHeadsOnTheIrrigationLayer)
{
    const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    LvPlannerDwgHost host(m_planner);
    KtDwgHost* before = KtDwgSetHost(&host);
    {
        KtDoc doc(nullptr);
        LvPlannerDwg* drawing = NewPlannerDrawing(doc);
        ASSERT_NE(drawing, nullptr);
        // A head of the drawing's symbols: a full circle of 24, a quarter
        // arc of 12 and a line, which gives no coverage.
        auto* head = new KtDbSymbol;
        head->SetName("Rotor");
        auto* circle = new KtDbCircle(KtGePoint3d(0, 0, 0), 24);
        circle->SetPenStyle(1);
        auto* arc = new KtDbArc(KtGePoint3d(0, 0, 0), 12, KtGeAngle(0.0), KtGeAngle(M_PI / 2));
        arc->SetPenStyle(1);
        auto* line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(30, 0, 0));
        line->SetPenStyle(1);
        for (KtDbEntity* member : std::initializer_list<KtDbEntity*>{ circle, arc, line })
            head->GetEntList(kSymList2D)->Add(member);
        ASSERT_GE(drawing->EntityHost()->AddSymbolRow(head), 0);
        auto place = [&](double x, double y, int kind) {
            auto* insert = new KtDbInsert;
            EXPECT_TRUE(insert->SetDefinition(head));
            insert->setPosition(KtGePoint3d(x, y, 0));
            insert->AddToDwg(drawing->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
            drawing->Layers()->MoveToLayer(insert, kind);
        };
        place(100, 50, LvLayers::kIrrigation);
        place(500, 500, LvLayers::kTree);
        drawing->UndoOpen("fixture");
        auto coverage = [&] {
            KtDbEntityArray entities;
            drawing->Layers()->EntitiesOnLayer(LvLayers::kIrrigationCoverage, entities, false);
            return entities;
        };
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            EXPECT_EQ(m_planner.CommandExec(1853, 0, 0, 0), 1);
            const KtDbEntityArray areas = coverage();
            ASSERT_EQ(areas.size(), 2u);
            // The disc about the head's place (the two half circles reach
            // 24 above and below), and the quarter sector: its inscribed
            // 32-gon's area, 1/2 r^2 n sin(pi/2 / n).
            int discs = 0;
            int sectors = 0;
            for (KtDbEntity* area : areas) {
                KtGeExtent extent;
                ASSERT_TRUE(area->GetExtent(extent));
                if (std::abs(extent.Max().y - extent.Min().y - 48) < 1e-6) {
                    ++discs;
                    EXPECT_NEAR(extent.Min().x, 76, 1e-6);
                    EXPECT_NEAR(extent.Max().x, 124, 1e-6);
                    EXPECT_NEAR(extent.Min().y, 26, 1e-6);
                    EXPECT_NEAR(extent.Max().y, 74, 1e-6);
                } else {
                    ++sectors;
                    EXPECT_NEAR(extent.Min().x, 100, 1e-6);
                    EXPECT_NEAR(extent.Min().y, 50, 1e-6);
                    EXPECT_NEAR(extent.Max().x, 112, 1e-6);
                    EXPECT_NEAR(extent.Max().y, 62, 1e-6);
                    EXPECT_NEAR(double(LvPoly(area).Area()), 0.5 * 144 * 32 * std::sin(M_PI / 2 / 32), 1e-6);
                }
            }
            EXPECT_EQ(discs, 1);
            EXPECT_EQ(sectors, 1);
        }
        // Hiding empties the layer; one undo brings the areas back, one
        // more the first coverage's step.
        EXPECT_EQ(m_planner.CommandExec(1896, 0, 0, 0), 1);
        EXPECT_TRUE(coverage().empty());
        EXPECT_EQ(drawing->Undo(true), 1);
        EXPECT_EQ(coverage().size(), 2u);
        m_planner.drawing = nullptr;
    }
    KtDwgSetHost(before);
    EXPECT_EQ(m_planner.CommandExec(1853, 0, 0, 0), 0);
}

TEST_F(LvPlannerExecutorTest, TheCoresAnnotationCommandsDrawOnTheAnnotationLayer)
{
    const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    LvPlannerDwgHost host(m_planner);
    KtDwgHost* before = KtDwgSetHost(&host);
    {
        KtDoc doc(nullptr);
        LvPlannerDwg* drawing = NewPlannerDrawing(doc);
        ASSERT_NE(drawing, nullptr);
        for (int id : { 79, 212, 349, 833 }) {
            drawing->SetLayerCurrent(LvLayers::kPaver, true);
            m_planner.CommandExec(id, 0, 0, 0);
            EXPECT_EQ(drawing->CurrentLayer(), drawing->Layers()->Handle(LvLayers::kAnnotation)) << id;
        }
        // An id outside the list leaves the layer.
        drawing->SetLayerCurrent(LvLayers::kPaver, true);
        m_planner.CommandExec(80, 0, 0, 0);
        EXPECT_EQ(drawing->CurrentLayer(), drawing->Layers()->Handle(LvLayers::kPaver));
        m_planner.drawing = nullptr;
    }
    KtDwgSetHost(before);
}

// The legend's row is lit once its target is installed; with Ctrl held in
// the command's own event it puts the legend on the clipboard in both forms
// and draws nothing.
TEST_F(LvPlannerExecutorTest, TheLegendWithCtrlCopiesBothFormsAndDrawsNothing)
{
    const std::unique_ptr<KtTables> tables = KtTablesInitTables();
    LvPlannerDwgHost host(m_planner);
    KtDwgHost* before = KtDwgSetHost(&host);
    const KtDwgSelectionFactory factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
    LegendOptions& options = LegendOptions::Process();
    const LegendOptions optionsBefore = options;
    {
        KtDoc doc(nullptr);
        LvPlannerDwg* drawing = NewPlannerDrawing(doc);
        ASSERT_NE(drawing, nullptr);
        // Two inserts of a symbol the catalogue does not know, listed as a
        // non-plant under its symbol type.
        auto* symbol = new KtDbSymbol;
        symbol->SetName("Bench");
        symbol->SetType("Furniture");
        ASSERT_GE(symbol->AddToDwg(drawing->EntityHost(), nullptr, 0), 0);
        for (int i = 0; i < 2; ++i) {
            auto* insert = new KtDbInsert;
            insert->AddToDwg(drawing->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
            ASSERT_TRUE(insert->SetDefinition(symbol));
        }
        options.showNonPlants = true;
        const size_t entities = drawing->GetListMain()->GetCount();
        ASSERT_NE(LvExecutorRow(1828), nullptr);
        EXPECT_FALSE(LvExecutorRowLit(*LvExecutorRow(1828)));
        LvInstallLegend();
        EXPECT_TRUE(LvExecutorRowLit(*LvExecutorRow(1828)));
        m_planner.SetCommandKeyState(KtApp::kCommandKeyCtrl);
        EXPECT_EQ(m_planner.CommandExec(1828, 0, 0, 0), 1);
        m_planner.SetCommandKeyState(0);
        // The first start's order: the key, the symbol, the name, the size
        // and the quantity; the symbol is not copied.
        EXPECT_EQ(m_out.clipboardText, "Furniture\r\n1\tBench\t \t2\r\n");
        EXPECT_EQ(m_out.clipboardCsv, "\"Furniture\"\n\"1\",\"Bench\",\" \",\"2\"\n");
        EXPECT_EQ(drawing->GetListMain()->GetCount(), entities) << "the copy drew something";
        LvRegisterPlannerTarget("LvDlg_Legend", nullptr);
        m_planner.drawing = nullptr;
    }
    options = optionsBefore;
    KtDwgSetSelectionFactory(factoryBefore);
    KtDwgSetHost(before);
}

} // namespace
