// The DXF export: the filters' formats, the unit factor and the header's
// unit codes as tables; the header, line types, layers and entities of a
// real drawing in the database the export builds; and files of the four DXF
// releases read back by ezdxf and ogrinfo. An export leaves the drawing,
// its undo steps and its native bytes as they were.
#include "core/exchange/DwgExport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/document/KtFilters.h"
#include "core/dxf/AcDbDatabase.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbText.h"
#include "core/exchange/DwgExportMaps.h"
#include "core/exchange/KtExchange.h"
#include "core/polys/KtDbPoly.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtCFile.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblStyle.h"
#include "geometry/primitives/KtGePoly.h"
#include "tests/support/kt2/KtDrawingBytes.h"

// The texts reach the font libraries, whose caches live until the process
// ends. Weak: a test of this program that includes the shared suppressions
// (tests/support/platform/PfLibraryCaches.h) takes their place.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions()
{
    // LeakSanitizer drops a leak report when one of these patterns matches part of a module,
    // function or source name in its stack. The adjacent literals join into a single string, so
    // the newline at the end of each piece is what keeps the patterns apart.
    return "leak:libfontconfig\n"
           "leak:libfreetype\n"
           "leak:libpango\n"
           "leak:libcairo\n"
           "leak:libharfbuzz\n"
           "leak:libglib\n"
           "leak:libgobject\n";
}

namespace {

namespace fs = std::filesystem;

// An absolute bound for lengths that went through the unit factor: products such as 3 * 25.4 need
// not equal the literal 76.2 to the last bit. The largest value compared with it here is 508,
// where neighbouring doubles are about 1e-13 apart, so 1e-9 leaves ample room for rounding and
// still catches a wrong factor.
constexpr double kTol = 1e-9;

// Runs a program with its arguments (no shell); its output and whether it
// ended with 0.
bool RunProgram(const std::vector<std::string>& argv, std::string& out)
{
    // Cleared before anything can fail, so a caller that prints the text after an early false
    // doesn't show the output of a program run earlier with the same string.
    out.clear();
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    // From here on both processes hold both ends of the pipe. The parent has to close its copy of
    // the write end, or its read loop would never see the end of the output, even after the child
    // has gone.
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    // Standard output and standard error both go into the pipe, so a Python traceback ends up in
    // the failure message of the test. The original descriptors can be closed because the
    // duplicates 1 and 2 keep the pipe open. It also means that a warning printed by a program
    // becomes part of the text the tests compare.
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        ::close(fds[1]);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        // The null pointer marks the end of the list for execv, which does not search PATH: the
        // first argument must be a full path. If execv returns at all it has failed, and _exit
        // then ends the child without running the test program's exit handlers or flushing its
        // copied buffers a second time. The code 127 makes the parent answer false.
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    char buffer[4096];
    // The output is drained before the child is waited for. In the other order a program that
    // prints more than the pipe can hold would block in its write while the parent blocks in
    // waitpid. A read of 0 is the end of the output; an error ends the loop too, and what has
    // arrived so far is kept.
    for (;;) {
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        out.append(buffer, std::size_t(got));
    }
    ::close(fds[0]);
    int status = 0;
    // A signal can interrupt the wait without the child having ended, so EINTR means try again;
    // another error gives up.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is asked first. A child
    // killed by a signal therefore counts as failed, as does an exit code other than 0.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// ---- Tables of cases --------------------------------------------------------------

TEST(DwgExportFormats, EveryFilterWritesItsRelease)
{
    // filter id, DXF, version code, $ACADVER
    const struct {
        int id;
        bool dxf;
        int version;
        const char* acadVer;
    } rows[] = {
        {39, false, 25, "AC1018"}, {40, false, 23, "AC1015"}, {41, true, 16, "AC1009"}, {42, true, 25, "AC1018"},
        {43, true, 23, "AC1015"}, {58, false, 29, "AC1024"}, {59, true, 29, "AC1024"},
    };
    // The seven ids are not one run: 39 to 43, then 58 and 59. The release doesn't follow the
    // order of the ids either, as 42 is AC1018 and 43 is AC1015, so each id needs its own entry.
    for (const auto& row : rows) {
        const DwgExportFormat* format = DwgExportFormatOf(row.id);
        // Stops the test at a missing format, because the checks below read through the pointer.
        ASSERT_NE(format, nullptr) << row.id;
        EXPECT_EQ(format->dxf, row.dxf) << row.id;
        EXPECT_EQ(format->version, row.version) << row.id;
        EXPECT_STREQ(format->acadVer, row.acadVer) << row.id;
        // Among the seven formats the backup flag is expected on 58 alone, so it is worked out
        // from the id and has no column in the table.
        EXPECT_EQ(format->backup, row.id == 58) << row.id;
    }
    // Mostly neighbours of the known ids: 38 and 44 enclose the first group, 57 and 60 the second.
    // A lookup by a range that is one too wide would be caught here. An unknown id gives a null
    // pointer, not a default format.
    for (int id : {0, 1, 18, 19, 38, 44, 57, 60})
        EXPECT_EQ(DwgExportFormatOf(id), nullptr) << id;
}

TEST(DwgExportFormats, UnitFactorOfEachLinearUnitType)
{
    // The factor multiplies a drawing length on its way into the file: with type 5 a fillet radius
    // of 2 goes out as 2 * 25.4 = 50.8. Types outside the table, here -1 and 99, give 1 and so
    // leave lengths unchanged. Exact comparison is fine because the factors are expected to be
    // these very constants, with no arithmetic in between.
    const struct {
        int type;
        double factor;
    } rows[] = {{0, 1}, {1, 1}, {2, 1}, {3, 0.0254}, {4, 2.54}, {5, 25.4}, {6, 1}, {-1, 1}, {99, 1}};
    for (const auto& row : rows)
        EXPECT_EQ(DwgExportUnitFactor(row.type), row.factor) << row.type;
}

TEST(DwgExportFormats, HeaderUnitCodes)
{
    // type, AUNITS, LUNITS, DIMUNIT
    const struct {
        // One number stands in for the angular and the linear type, though a drawing sets them
        // separately. LUNITS and DIMUNIT need functions of their own: type 1 gives 4 for the first
        // and 2 for the second, while type 2 gives 4 for both. The out-of-range types 6 and -1
        // share the codes 1, 4 and 4.
        int type, aunits, lunits, dimunit;
    } rows[] = {
        {0, 0, 2, 2}, {1, 1, 4, 2}, {2, 1, 4, 4}, {3, 3, 2, 2}, {4, 4, 2, 2}, {5, 1, 2, 2}, {6, 1, 4, 4}, {-1, 1, 4, 4},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(DwgExportAngularUnits(row.type), row.aunits) << row.type;
        EXPECT_EQ(DwgExportLinearUnits(row.type), row.lunits) << row.type;
        EXPECT_EQ(DwgExportDimensionUnits(row.type), row.dimunit) << row.type;
    }
}

TEST(DwgExportFormats, BuiltInLineTypes)
{
    // A positive number is a drawn dash, a negative one a gap and 0 a dot, as DXF has it. The
    // lengths are those before the unit factor. They are sums of powers of two, so doubles hold
    // them exactly and the vectors can be compared without a tolerance.
    const struct {
        const char* name;
        std::vector<double> dashes;
    } rows[] = {
        {"CONTINUOUS", {}},
        {"HIDDEN", {0.25, -0.125}},
        {"DASHED", {0.5, -0.25}},
        {"CENTER", {1.25, -0.25, 0.25, -0.25}},
        {"PHANTOM", {1.25, -0.25, 0.25, -0.25, 0.25, -0.25}},
        {"DOT", {0, -0.25}},
        {"DASHDOT", {0.5, -0.25, 0, -0.25}},
        {"DIVIDE", {0.5, -0.25, 0, -0.25, 0, -0.25}},
        {"BORDER", {0.5, -0.25, 0.5, -0.25, 0, -0.25}},
    };
    const auto& table = DwgExportBuiltInLinetypes();
    // The loop below runs over the exported table but indexes rows as well, so differing sizes
    // must end the test here.
    ASSERT_EQ(table.size(), std::size(rows));
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The position counts as much as the name, because a pen style of the drawing picks its
        // line type by this index: style 1 goes out as HIDDEN, 2 as DASHED and 3 as CENTER in the
        // tests below. Reordering the table would change the line types of exported drawings.
        EXPECT_EQ(DwgExportBuiltInLinetypeName(int(i)), rows[i].name);
        EXPECT_EQ(table[i].dashes, rows[i].dashes) << rows[i].name;
    }
    // The valid indexes are 0 to 8. One step outside at either end gives an empty name.
    EXPECT_EQ(DwgExportBuiltInLinetypeName(-1), "");
    EXPECT_EQ(DwgExportBuiltInLinetypeName(9), "");
}

// ---- A real drawing -----------------------------------------------------------------

class DwgExportDrawingTest : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first because NewDrawing and m_folder are its own. Each test then
        // gets a drawing and an output folder to itself, so the settings and layers it changes
        // don't reach the next one.
        KtDwgFileFixture::SetUp();
        m_dwg = NewDrawing();
        m_dir = fs::path(m_folder) / "dxf";
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        // The drawing goes before the base fixture tears down what it was made in. The black
        // setting does not belong to the drawing and would outlive it: the test of entity colours
        // leaves it at 0, and without this reset a later export would write black as 250 instead
        // of 7.
        m_dwg.reset();
        KtIni::SetIndex(kExportBlackAsAutoCADWhite, 1);
        KtDwgFileFixture::TearDown();
    }
    KtTbl_LAYER& Layers() { return *static_cast<KtTbl_LAYER*>(m_dwg->GetLayerPtr()); }
    template <class E> E* Add(E* entity, int layer = -1)
    {
        // The value -1 means that the entity keeps the layer it was built with; such a line goes
        // out on the layer "1" of the new drawing. The pointer is handed back after the entity has
        // joined the drawing's main list, and tests use it to change pen, normal or position
        // before they export.
        if (layer != -1)
            entity->SetLayer(layer);
        entity->AddToDwg(m_dwg->EntityHost(), m_dwg->GetListMain(), 0);
        return entity;
    }
    KtDbText* AddText(const char* text, double height)
    {
        auto* t = new KtDbText;
        t->AddToDwg(m_dwg->EntityHost(), m_dwg->GetListMain(), 0);
        KtTextFragment run;
        // The height is given to the run and reaches the text together with the string. A string
        // with "\r\n" in it is later split into one run for each of its lines: "North
        // bed\r\nRoses" gives two.
        run.SetHeight(height);
        t->SetTextString(text, run);
        return t;
    }
    // The model space entities of a database, in the order written.
    static std::vector<AcDbEntity*> Entities(AcDbDatabase& db)
    {
        // The tests index this vector by the order in which they added their entities, so it must
        // keep the order of the model space. An id that doesn't lead to an entity is left out,
        // which shows as a wrong size. The pointers are good only as long as the database they
        // came from.
        std::vector<AcDbEntity*> out;
        for (AcDbObjectId id : db.modelSpace()->entityIds())
            if (auto* e = db.getObject<AcDbEntity>(id))
                out.push_back(e);
        return out;
    }
    std::string Python(const std::string& script, const std::string& path)
    {
        const std::string file = (m_dir / "check.py").string();
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // Python opens the script. The same file name is used again for each check, so a second
        // call in one test replaces the first script. The script finds the path of the drawing
        // file in sys.argv[1].
        std::ofstream(file) << script;
        std::string out;
        EXPECT_TRUE(RunProgram({"/usr/bin/python3", file, path}, out)) << out;
        return out;
    }

    std::unique_ptr<KtDwg> m_dwg;
    fs::path m_dir;
};

TEST_F(DwgExportDrawingTest, EmptyDrawingWritesNoFile)
{
    const std::string path = (m_dir / "empty.dxf").string();
    // A drawing without entities is answered with 0, not with an exception, and not even an empty
    // file may stay behind. The layers a new drawing already has don't count as content.
    for (int id : {41, 42, 43, 59}) {
        EXPECT_EQ(DwgExportDrawing(*m_dwg, path, id), 0) << id;
        EXPECT_FALSE(fs::exists(path)) << id;
    }
}

TEST_F(DwgExportDrawingTest, DwgFiltersRefuseNamingDxf)
{
    // The line gives the drawing content, so the refusal below can't be put down to there being
    // nothing to export.
    Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)));
    const std::string path = (m_dir / "plan.dwg").string();
    for (int id : {39, 40, 58}) {
        // Written out as try and catch because the text of the exception is checked as well as its
        // type: the message has to point the user to DXF. An exception of another type is not
        // caught here and fails the test.
        try {
            DwgExportDrawing(*m_dwg, path, id);
            ADD_FAILURE() << id << " wrote a DWG file";
        } catch (const KtFileException& e) {
            EXPECT_NE(std::string(e.GetReason()).find("DXF"), std::string::npos) << e.GetReason();
        }
        EXPECT_FALSE(fs::exists(path));
    }
}

TEST_F(DwgExportDrawingTest, SaveErrorThrowsTheWriteTextAndLeavesNoFile)
{
    Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)));
    // A folder that is a file: nothing can be created under it.
    const fs::path blocker = m_dir / "blocker";
    std::ofstream(blocker) << "x";
    const std::string path = (blocker / "plan.dxf").string();
    try {
        DwgExportDrawing(*m_dwg, path, 43);
        ADD_FAILURE() << "a save into a file reported success";
    } catch (const KtFileException& e) {
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the reason begins with the text. What follows "error=" is left open. The wording says
        // DWG although filter 43 writes DXF; the two kinds share the message.
        EXPECT_EQ(std::string(e.GetReason()).rfind("Error writing AutoCAD DWG file " + path + " error=", 0), 0u)
            << e.GetReason();
    }
    EXPECT_FALSE(fs::exists(path));
    // Nothing else appeared in the folder either.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_dir))
        names.push_back(entry.path().filename().string());
    // The whole listing is compared, so a temporary file written next to the target and left there
    // after the failed save would show up as a second name.
    EXPECT_EQ(names, std::vector<std::string>{"blocker"});
}

TEST_F(DwgExportDrawingTest, MillimetreHeaderLineTypesAndLimitsAreScaled)
{
    // Type 5 has the factor 25.4, which the expected values below carry: the line from (1, 2) to
    // (3, 5) gives extents of 25.4, 50.8 and 76.2, 127, and the sheet corner (-1, -2) gives the
    // limits -25.4 and -50.8. The dimension text height is the exception and goes out as the 0.125
    // it was set to.
    m_dwg->SetUnitLinearType(5);
    m_dwg->SetUnitAngularType(2);
    m_dwg->SetDrawingSheet(KtGeBox3d(-1, -2, 0, 10, 20, 0));
    m_dwg->SetChamferDistance1(0.5);
    m_dwg->SetFilletRadius(2);
    m_dwg->SetTextHeight(0.25);
    m_dwg->SetDimTextHeight(0.125);
    // A user line style of the drawing: dashes in drawing units.
    auto* styles = static_cast<KtTbl_STYLE*>(m_dwg->GetTablePtr(kTblIdStyle));
    auto* own = new KtTblLineStyle;
    own->setDescription("Garden edge");
    own->setSegment(0, 1.0);
    own->setSegment(1, -0.5);
    ASSERT_EQ(own->segmentCount(), 2);
    const int row = styles->AddUserRow("EDGE", own);
    // User styles start at kFirstUserStyleRow, after the rows kept for the built-in ones. A lower
    // row would mean that the style was refused or had landed among those.
    ASSERT_GE(row, kFirstUserStyleRow);
    Add(new KtDbLine(KtGePoint3d(1, 2, 0), KtGePoint3d(3, 5, 0)));

    AcDbDatabase db;
    ASSERT_TRUE(DwgExportToDatabase(*m_dwg, 43, db));
    EXPECT_NEAR(db.extmin().x, 25.4, kTol);
    EXPECT_NEAR(db.extmin().y, 50.8, kTol);
    EXPECT_NEAR(db.extmax().x, 76.2, kTol);
    EXPECT_NEAR(db.extmax().y, 127.0, kTol);
    EXPECT_NEAR(db.limmin().x, -25.4, kTol);
    EXPECT_NEAR(db.limmin().y, -50.8, kTol);
    EXPECT_NEAR(db.limmax().x, 254.0, kTol);
    EXPECT_NEAR(db.limmax().y, 508.0, kTol);
    EXPECT_NEAR(db.chamfera(), 12.7, kTol);
    EXPECT_NEAR(db.filletrad(), 50.8, kTol);
    EXPECT_NEAR(db.textsize(), 6.35, kTol);
    EXPECT_NEAR(db.headerDouble("$DIMTXT"), 0.125, kTol); // not scaled
    EXPECT_EQ(db.aunits(), 1);
    EXPECT_EQ(db.lunits(), 2);
    EXPECT_EQ(db.headerInt("$ATTMODE"), 1);

    auto* hidden = db.getLinetypeTable()->getAt<AcDbLinetypeTableRecord>("HIDDEN");
    ASSERT_NE(hidden, nullptr);
    ASSERT_EQ(hidden->numDashes(), 2);
    EXPECT_NEAR(hidden->dashLengthAt(0), 6.35, kTol);
    EXPECT_NEAR(hidden->dashLengthAt(1), -3.175, kTol);
    // The pattern length counts gaps as lengths too: 6.35 + 3.175 = 9.525. Adding the signed
    // values would give 3.175.
    EXPECT_NEAR(hidden->patternLength(), 9.525, kTol);
    EXPECT_EQ(hidden->comments(), "_ _ _ _ _ _ _ _ _ _ _ _ _ _ ");
    // The user line type in file units too, as every other length.
    auto* edge = db.getLinetypeTable()->getAt<AcDbLinetypeTableRecord>("EDGE");
    ASSERT_NE(edge, nullptr);
    ASSERT_EQ(edge->numDashes(), 2);
    EXPECT_NEAR(edge->dashLengthAt(0), 25.4, kTol);
    EXPECT_NEAR(edge->dashLengthAt(1), -12.7, kTol);
    EXPECT_EQ(edge->comments(), "Garden edge");
    for (const char* name : {"CONTINUOUS", "DASHED", "CENTER", "PHANTOM", "DOT", "DASHDOT", "DIVIDE", "BORDER"})
        EXPECT_TRUE(db.getLinetypeTable()->has(name)) << name;
    for (const char* name : {"STANDARD", "ITALIC", "SIMPLEX", "COMPLEX"})
        EXPECT_TRUE(db.getTextStyleTable()->has(name)) << name;
    EXPECT_EQ(db.getTextStyleTable()->getAt<AcDbTextStyleTableRecord>("SIMPLEX")->fileName(), "SIMPLEX");
}

TEST_F(DwgExportDrawingTest, ActiveViewShowsTheWholeSheet)
{
    // Entities within (2, 3)-(4, 5); the sheet (0, 0)-(10, 8) reaches
    // beyond them; in centimetres (factor 2.54).
    m_dwg->SetUnitLinearType(4);
    // The view is centred on the sheet, not on the line: the sheet's middle (5, 4) times 2.54 is
    // (12.7, 10.16), and its size of 10 by 8 becomes 25.4 by 20.32.
    m_dwg->SetDrawingSheet(KtGeBox3d(0, 0, 0, 10, 8, 0));
    Add(new KtDbLine(KtGePoint3d(2, 3, 0), KtGePoint3d(4, 5, 0)));
    AcDbDatabase db;
    ASSERT_TRUE(DwgExportToDatabase(*m_dwg, 42, db));
    auto* active = db.getViewportTable()->getAt<AcDbViewportTableRecord>("*ACTIVE");
    ASSERT_NE(active, nullptr);
    EXPECT_NEAR(active->centerPoint().x, 12.7, kTol);
    EXPECT_NEAR(active->centerPoint().y, 10.16, kTol);
    EXPECT_NEAR(active->width(), 25.4, kTol);
    EXPECT_NEAR(active->height(), 20.32, kTol);
    // A sheet inside the entities: the entities' box.
    m_dwg->SetDrawingSheet(KtGeBox3d(2.5, 3.5, 0, 3, 4, 0));
    AcDbDatabase inner;
    ASSERT_TRUE(DwgExportToDatabase(*m_dwg, 42, inner));
    active = inner.getViewportTable()->getAt<AcDbViewportTableRecord>("*ACTIVE");
    EXPECT_NEAR(active->centerPoint().x, 7.62, kTol);
    EXPECT_NEAR(active->centerPoint().y, 10.16, kTol);
    EXPECT_NEAR(active->width(), 5.08, kTol);
    EXPECT_NEAR(active->height(), 5.08, kTol);
}

TEST_F(DwgExportDrawingTest, HeaderCases)
{
    // linear type, angular type, compass, clockwise, snap lock, pen style:
    // LUNITS, DIMUNIT, AUNITS, ANGBASE, ANGDIR, ORTHOMODE, CELTYPE
    const struct {
        int linear, angular, compass, cw, lock, style;
        int lunits, dimunit, aunits;
        double angbase;
        bool angdir, ortho;
        const char* celtype;
    } rows[] = {
        {1, 2, 0, 0, 4, 3, 4, 2, 1, 0.0, false, true, "CENTER"},
        {0, 0, 1, 0, 0, 1, 2, 2, 0, 1.5707963267948966, true, false, "HIDDEN"},
        {5, 4, 0, 1, 2, 0, 2, 2, 4, 0.0, true, false, "CONTINUOUS"},
    };
    Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
    // The rows share one drawing, so what a row sets is still there in the next. Each row
    // therefore sets every value it depends on, and the rows can be reordered or extended freely.
    for (const auto& row : rows) {
        m_dwg->SetUnitLinearType(row.linear);
        // The units of dimensions have a setter of their own, apart from the drawing's linear
        // type. Both get the same type here, so each row describes one consistent drawing.
        m_dwg->SetDimLinearUnitType(row.linear);
        m_dwg->SetUnitAngularType(row.angular);
        m_dwg->SetUnitAnglesCompass(row.compass);
        m_dwg->SetUnitAnglesCW(row.cw);
        m_dwg->SetSnapLockMode(row.lock);
        m_dwg->SetPenStyle(row.style);
        AcDbDatabase db;
        ASSERT_TRUE(DwgExportToDatabase(*m_dwg, 59, db));
        EXPECT_EQ(db.lunits(), row.lunits) << row.linear;
        EXPECT_EQ(db.dimunit(), row.dimunit) << row.linear;
        EXPECT_EQ(db.aunits(), row.aunits) << row.angular;
        // Compass angles start at north, which turns the base angle by a quarter circle to pi/2.
        // They also set ANGDIR although the clockwise flag of that row is 0, while the last row
        // reaches the same ANGDIR through the flag alone and keeps the base at 0.
        EXPECT_NEAR(db.angbase(), row.angbase, kTol);
        EXPECT_EQ(db.angdir(), row.angdir);
        // ORTHOMODE is expected for snap lock mode 4 and not for 2 or 0: a lock that is merely
        // switched on must not turn it on.
        EXPECT_EQ(db.orthomode(), row.ortho);
        EXPECT_EQ(db.celtype(), row.celtype);
    }
}

TEST_F(DwgExportDrawingTest, LayersCasesStatesAndLayerZero)
{
    KtTbl_LAYER& layers = Layers();
    // In this call 3 is the layer's colour and 2 its line style, which the checks on the written
    // record confirm: style 2 comes out as DASHED, colour 3 as index 2.
    const int trees = layers.AddLAY("Trees", "", KtLayer::kEditable, 3, 0, 2, 0);
    const int treesLower = layers.AddLAY("TREES", "", KtLayer::kEditable, 5, 0, 0, 0);
    // Three state bits at once, so that a single layer covers the frozen, locked and plottable
    // flags of the record. Joining the bits gives an integer, hence the cast back to the state
    // type.
    const auto hiddenLocked = KtLayer::eLayerState(KtLayer::kMasked | KtLayer::kBackground | KtLayer::kFurther);
    const int old = layers.AddLAY("Old", "", hiddenLocked, 1, 0, 0, 0);
    const int zero = layers.AddLAY("0", "", KtLayer::kEditable, 1, 0, 1, 0);
    ASSERT_NE(trees, Hv::kidNotInTable);
    ASSERT_NE(treesLower, Hv::kidNotInTable);
    // The drawing's table tells "Trees" and "TREES" apart and gives them separate ids. The file's
    // layer table does not, and that is why the export has to rename one of them.
    ASSERT_NE(treesLower, trees);
    auto* a = Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)), trees);
    auto* b = Add(new KtDbLine(KtGePoint3d(0, 1, 0), KtGePoint3d(1, 1, 0)), treesLower);
    Add(new KtDbLine(KtGePoint3d(0, 2, 0), KtGePoint3d(1, 2, 0)), old);
    Add(new KtDbLine(KtGePoint3d(0, 3, 0), KtGePoint3d(1, 3, 0)), zero);
    (void)a, (void)b;

    AcDbDatabase db;
    ASSERT_TRUE(DwgExportToDatabase(*m_dwg, 43, db));
    AcDbSymbolTable* table = db.getLayerTable();
    // The layers sort by name; the second of two names equal but for case
    // gets the first free number, and its entities land on it.
    std::string first, second;
    char name[64];
    for (int row = 0; row < layers.GetCount(); ++row) {
        layers.GetRowName(row, name, sizeof name);
        // The test doesn't assume how the table sorts the two spellings but takes them in row
        // order: the one met first keeps its name, the other is numbered. With "Trees" first the
        // file holds "Trees" and "TREES_1"; the other way round it holds "TREES" and "Trees_1".
        if (std::string(name) == "Trees" || std::string(name) == "TREES")
            (first.empty() ? first : second) = name;
    }
    ASSERT_NE(table->getAt<AcDbLayerTableRecord>(first), nullptr);
    auto* numbered = table->getAt<AcDbLayerTableRecord>(second + "_1");
    ASSERT_NE(numbered, nullptr);
    EXPECT_EQ(numbered->getName(), second + "_1");
    EXPECT_EQ(table->getAt<AcDbLayerTableRecord>(first)->getName(), first);
    const auto entities = Entities(db);
    ASSERT_EQ(entities.size(), 4u);
    const std::string layerOfA = entities[0]->layer(), layerOfB = entities[1]->layer();
    EXPECT_NE(layerOfA, layerOfB);
    // Each line on the layer of its drawing layer's name.
    EXPECT_EQ(layerOfA, first == "Trees" ? first : second + "_1");
    EXPECT_EQ(layerOfB, first == "TREES" ? first : second + "_1");
    // Trees has DASHED and colour 3 -> ACI 2 by the colour table.
    auto* treesRecord = table->getAt<AcDbLayerTableRecord>(layerOfA);
    EXPECT_EQ(treesRecord->linetype(), "DASHED");
    EXPECT_EQ(treesRecord->colorIndex(), 2);
    // Hidden, background, not printed: frozen, locked, not plottable.
    auto* oldRecord = table->getAt<AcDbLayerTableRecord>("Old");
    ASSERT_NE(oldRecord, nullptr);
    EXPECT_TRUE(oldRecord->isFrozen());
    EXPECT_TRUE(oldRecord->isLocked());
    EXPECT_FALSE(oldRecord->isPlottable());
    EXPECT_EQ(entities[2]->layer(), "Old");
    // The drawing's "0" changes the database's own layer "0".
    auto* zeroRecord = table->getAt<AcDbLayerTableRecord>("0");
    ASSERT_NE(zeroRecord, nullptr);
    EXPECT_EQ(zeroRecord->linetype(), "HIDDEN");
    EXPECT_EQ(zeroRecord->colorIndex(), 1);
    // A new database already has a layer "0". An export that treated it as a taken name would
    // number the drawing's own "0" and leave its entities on "0_1".
    EXPECT_FALSE(table->has("0_1"));
    EXPECT_EQ(entities[3]->layer(), "0");
}

TEST_F(DwgExportDrawingTest, EntitiesOfTheSimpleWriters)
{
    m_dwg->SetUnitLinearType(5);
    Add(new KtDbLine(KtGePoint3d(1, 2, 0), KtGePoint3d(3, 4, 0)));
    Add(new KtDbArc(KtGePoint3d(1, 1, 0), 2, KtGeAngle(0.5), KtGeAngle(0.5 + KtGeAngle::kTwoPi)));
    // Start and end are the same angle, the counterpart of the arc above whose end is a full turn
    // past its start. Reduced to one turn the two look alike, and both have to come out as
    // circles, not as arcs without length.
    Add(new KtDbArc(KtGePoint3d(2, 2, 0), 1, KtGeAngle(1.0), KtGeAngle(1.0)));
    Add(new KtDbArc(KtGePoint3d(3, 3, 0), 1, KtGeAngle(0.25), KtGeAngle(1.5)));
    Add(new KtDbEllipse(KtGePoint3d(0, 0, 0), 2.0, AcGeVector3d(1, 0, 0), AcGeVector3d::kZAxis, KtGeAngle(0.1),
        KtGeAngle(2.0), 0));
    // The circle goes straight into the group's list and doesn't pass through Add, so it has to be
    // told its drawing by hand. The group itself yields no entity: five entities and one member
    // make the six expected below.
    auto* group = Add(new KtDbGroup);
    group->GetEntList()->Add(new KtDbCircle(KtGePoint3d(5, 5, 0), 0.5));
    group->GetEntList()->Head()->SetDwg(m_dwg->EntityHost());

    AcDbDatabase db;
    ASSERT_TRUE(DwgExportToDatabase(*m_dwg, 59, db));
    const auto entities = Entities(db);
    ASSERT_EQ(entities.size(), 6u);
    auto* line = dynamic_cast<AcDbLine*>(entities[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->startPoint().x, 25.4, kTol);
    EXPECT_NEAR(line->endPoint().y, 101.6, kTol);
    EXPECT_EQ(line->layer(), "1");
    // A full turn and a zero sweep are circles.
    for (int i : {1, 2}) {
        EXPECT_STREQ(entities[std::size_t(i)]->isA()->name(), "AcDbCircle") << i;
    }
    EXPECT_NEAR(dynamic_cast<AcDbCircle*>(entities[1])->radius(), 50.8, kTol);
    auto* arc = dynamic_cast<AcDbArc*>(entities[3]);
    ASSERT_NE(arc, nullptr);
    // Angles are not lengths and stay as they were under the unit factor, while the centre's x
    // becomes 3 * 25.4 = 76.2.
    EXPECT_NEAR(arc->startAngle(), 0.25, kTol);
    EXPECT_NEAR(arc->endAngle(), 1.5, kTol);
    EXPECT_NEAR(arc->center().x, 76.2, kTol);
    // Ratio 2 on axis (1, 0, 0): the second axis (0, 2, 0) is the major one.
    auto* ellipse = dynamic_cast<AcDbEllipse*>(entities[4]);
    ASSERT_NE(ellipse, nullptr);
    EXPECT_NEAR(ellipse->majorAxis().x, 0.0, kTol);
    EXPECT_NEAR(ellipse->majorAxis().y, 50.8, kTol);
    // An ellipse in DXF is described from its longer axis, with a ratio of at most 1. The
    // drawing's ratio 2 on a first axis of length 1 is therefore turned round to 1 / 2, and the
    // major axis becomes 2 * 25.4 = 50.8 long.
    EXPECT_NEAR(ellipse->radiusRatio(), 0.5, kTol);
    EXPECT_NEAR(ellipse->startAngle(), 0.1 + 1.5707963267948977, kTol);
    EXPECT_NEAR(ellipse->endAngle(), 2.0 + 1.5707963267948977, kTol);
    // The group's member goes out by itself.
    EXPECT_STREQ(entities[5]->isA()->name(), "AcDbCircle");
    EXPECT_NEAR(dynamic_cast<AcDbCircle*>(entities[5])->center().x, 127.0, kTol);
}

TEST_F(DwgExportDrawingTest, LineTypeAndColourOfEntities)
{
    KtTbl_LAYER& layers = Layers();
    const int beds = layers.AddLAY("Beds", "", KtLayer::kEditable, 2, 0, 0, 0);
    auto* byLayer = Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)), beds);
    // The value -1 hands the choice to the layer, for the style and the colour alike. The file
    // says so with the name BYLAYER and the colour index 256 and doesn't copy the layer's own
    // values into the entity.
    byLayer->SetPenStyle(-1);
    byLayer->SetPenColor(-1);
    auto* dashed = Add(new KtDbLine(KtGePoint3d(0, 1, 0), KtGePoint3d(1, 1, 0)), beds);
    dashed->SetPenStyle(2);
    dashed->SetPenColor(1);
    dashed->SetStyleScale(3.0);
    auto* black = Add(new KtDbLine(KtGePoint3d(0, 2, 0), KtGePoint3d(1, 2, 0)), beds);
    black->SetPenColor(0);

    // Both settings are tried on one unchanged drawing, so the setting must be read anew in each
    // export. It may affect the black line only; the colours of the other two have to be the same
    // in both rounds.
    for (int white : {1, 0}) {
        KtIni::SetIndex(kExportBlackAsAutoCADWhite, white);
        AcDbDatabase db;
        ASSERT_TRUE(DwgExportToDatabase(*m_dwg, 43, db));
        const auto entities = Entities(db);
        ASSERT_EQ(entities.size(), 3u);
        EXPECT_EQ(entities[0]->linetype(), "BYLAYER");
        EXPECT_EQ(entities[0]->colorIndex(), 256);
        EXPECT_EQ(entities[0]->layer(), "Beds");
        EXPECT_EQ(entities[1]->linetype(), "DASHED");
        EXPECT_EQ(entities[1]->colorIndex(), 1);
        EXPECT_EQ(entities[1]->linetypeScale(), 3.0);
        EXPECT_EQ(entities[2]->colorIndex(), white ? 7 : 250);
    }
}

TEST_F(DwgExportDrawingTest, TextLinesKeepTheFirstLinesAlignmentOffset)
{
    KtDbText* text = AddText("North bed\r\nRoses", 0.5);
    text->setPosition(KtGePoint3d(10, 20, 0));
    text->setHorizontalMode(KtDbText::kRight);
    text->setVerticalMode(KtDbText::kMiddle);
    text->setWidthFactor(0.8);

    // The expected places are asked from the text itself. Widths depend on the font in use, so a
    // fixed number would hold only on a machine with the same fonts.
    KtTextFragmentArray runs;
    text->fragments(runs, 1, nullptr);
    std::vector<KtGePoint3d> points;
    text->fragmentPoints(points, 1, nullptr);
    ASSERT_EQ(runs.GetSize(), 2);
    ASSERT_EQ(points.size(), 2u);
    const double width = runs[0].Width();

    AcDbDatabase db;
    ASSERT_TRUE(DwgExportToDatabase(*m_dwg, 43, db));
    const auto entities = Entities(db);
    ASSERT_EQ(entities.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        auto* out = dynamic_cast<AcDbText*>(entities[i]);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->textString(), i == 0 ? "North bed" : "Roses");
        EXPECT_EQ(out->horizontalMode(), 2);
        EXPECT_EQ(out->verticalMode(), 2);
        EXPECT_EQ(out->textStyle(), "STANDARD");
        EXPECT_NEAR(out->widthFactor(), 0.8, kTol);
        EXPECT_NEAR(out->height(), 0.5, kTol);
        EXPECT_NEAR(out->position().x, points[i].x, kTol);
        EXPECT_NEAR(out->position().y, points[i].y, kTol);
        // Right: the whole first width along the text; middle: half the
        // first height up.
        EXPECT_NEAR(out->alignmentPoint().x - out->position().x, width, kTol);
        EXPECT_NEAR(out->alignmentPoint().y - out->position().y, 0.25, kTol);
    }
}

TEST_F(DwgExportDrawingTest, UnderlinedRunIsLeftToTheRichTextWriter)
{
    KtDbText* text = AddText("One\r\nTwo\r\nThree", 1.0);
    Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
    {
        // The same drawing before the change: the three lines of the text and the drawn line make
        // four entities. The drop to one below is thus the effect of the underline and nothing
        // else.
        AcDbDatabase db;
        ASSERT_TRUE(DwgExportToDatabase(*m_dwg, 43, db));
        EXPECT_EQ(Entities(db).size(), 4u);
    }
    // Or-ing the flag in leaves the run's other flags alone. One underlined run is enough to take
    // the whole text from the simple writer: "One" and "Three" are plain, but they don't go out as
    // single texts either.
    text->fragments()[1].SetFlags(text->fragments()[1].Flags() | KtTextFragment::kUnderline);
    AcDbDatabase db;
    ASSERT_TRUE(DwgExportToDatabase(*m_dwg, 43, db));
    // The multi-line text writer is not part of this build: only the line.
    const auto entities = Entities(db);
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_STREQ(entities[0]->isA()->name(), "AcDbLine");
}

TEST_F(DwgExportDrawingTest, TheExtraLayerPassWritesNothing)
{
    // No drawing layer is named "0": one pass more than there are layers,
    // and that pass adds no layer to the file.
    KtTbl_LAYER& layers = Layers();
    const int beds = layers.AddLAY("Beds", "", KtLayer::kEditable, 2, 0, 0, 0);
    layers.AddLAY("Paths", "", KtLayer::kEditable, 4, 0, 0, 0);
    Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)), beds);
    std::vector<std::string> drawingNames;
    char name[64];
    for (int row = 0; row < layers.GetCount(); ++row) {
        layers.GetRowName(row, name, sizeof name);
        // The count below holds only for a drawing that has no layer "0" of its own, so this is
        // checked and not assumed.
        ASSERT_STRNE(name, "0");
        drawingNames.push_back(name);
    }
    EXPECT_EQ(DwgExportLayerPasses(*m_dwg), layers.GetCount() + 1);

    AcDbDatabase fresh;
    // The number of layers an empty database starts with is measured, so the sum below stays right
    // if that number changes. A layer added by the extra pass would make the table one record too
    // large.
    const std::size_t own = fresh.getLayerTable()->recordIds().size();
    AcDbDatabase db;
    ASSERT_TRUE(DwgExportToDatabase(*m_dwg, 43, db));
    AcDbSymbolTable* table = db.getLayerTable();
    // The database's own layers and one per drawing layer, nothing more.
    EXPECT_EQ(table->recordIds().size(), own + drawingNames.size());
    for (const std::string& layer : drawingNames)
        EXPECT_TRUE(table->has(layer)) << layer;
    EXPECT_TRUE(table->has("0"));
}

TEST_F(DwgExportDrawingTest, ReplacedLayerNamesStayApart)
{
    // Layer names with characters other programs refuse in a table name,
    // and, before 2010, characters Windows-1252 lacks: each drawing layer
    // keeps a file layer of its own, and its entities land on it.
    KtTbl_LAYER& layers = Layers();
    // The new drawing's own layers have plain names: they go out as they are.
    std::vector<std::string> plain;
    char buffer[64];
    for (int row = 0; row < layers.GetCount(); ++row) {
        layers.GetRowName(row, buffer, sizeof buffer);
        plain.push_back(buffer);
    }
    // The slash and the colon both turn into "_", so the first two names meet at "Beds_North" and
    // one of them needs a number. In the last name both brackets are replaced, giving "A_B_".
    const char* names[] = {"Beds/North", "Beds:North", "漢", "字", "Bäume", "A<B>"};
    std::vector<KtDbLine*> lines;
    for (std::size_t i = 0; i < std::size(names); ++i) {
        const int layer = layers.AddLAY(names[i], "", KtLayer::kEditable, 1, 0, 0, 0);
        ASSERT_NE(layer, Hv::kidNotInTable) << names[i];
        lines.push_back(Add(new KtDbLine(KtGePoint3d(0, double(i), 0), KtGePoint3d(1, double(i), 0)), layer));
    }
    // Filter, and the names the file's layers take (the order of the
    // numbered ones follows the drawing's row order).
    const struct {
        // The two filters expect the same names because the database keeps the characters as they
        // are. Escaping what the code page lacks belongs to the writing of the file, which shows
        // further down, where a reader sees the escapes.
        int filter;
        std::vector<std::string> expected;
    } rows[] = {
        {43, {"0", "A_B_", "Beds_North", "Beds_North_1", "Bäume", "字", "漢"}},
        {59, {"0", "A_B_", "Beds_North", "Beds_North_1", "Bäume", "字", "漢"}},
    };
    for (const auto& row : rows) {
        AcDbDatabase db;
        ASSERT_TRUE(DwgExportToDatabase(*m_dwg, row.filter, db));
        std::vector<std::string> written;
        for (AcDbObjectId id : db.getLayerTable()->recordIds())
            if (auto* record = db.getObject<AcDbLayerTableRecord>(id))
                written.push_back(record->getName());
        std::sort(written.begin(), written.end());
        std::vector<std::string> expected = row.expected;
        // The database brings its own "0", which the expected list already names. Adding one from
        // the drawing would count it twice.
        for (const std::string& own : plain)
            if (own != "0")
                expected.push_back(own);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(written, expected) << row.filter;
        // Six lines on six different layers of the file.
        const auto entities = Entities(db);
        ASSERT_EQ(entities.size(), std::size(names));
        std::vector<std::string> used;
        for (AcDbEntity* e : entities) {
            EXPECT_TRUE(db.getLayerTable()->has(e->layer())) << e->layer();
            used.push_back(e->layer());
        }
        std::sort(used.begin(), used.end());
        // Equal names lie next to each other once sorted, so finding no equal neighbours proves
        // that the six layers differ. Comparing the set of names alone would miss a line that had
        // landed on the layer of another.
        EXPECT_EQ(std::adjacent_find(used.begin(), used.end()), used.end()) << row.filter;
        EXPECT_EQ(entities[4]->layer(), "Bäume");
        if (row.filter == 59) {
            EXPECT_EQ(entities[2]->layer(), "漢");
            EXPECT_EQ(entities[3]->layer(), "字");
        }
    }
    // The readers take the file's names as they stand.
    const std::string path = (m_dir / "names.dxf").string();
    ASSERT_EQ(DwgExportDrawing(*m_dwg, path, 43), 1);
    const std::string out = Python(R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
layers = set(layer.dxf.name for layer in doc.layers)
used = [e.dxf.layer for e in doc.modelspace()]
print(len(doc.audit().errors), len(used), len(set(used)), all(name in layers for name in used))
)PY", path);
    // The audit calls the escapes of "漢" and "字" invalid names (a backslash).
    EXPECT_EQ(out, "2 6 6 True\n");
}

TEST_F(DwgExportDrawingTest, ExportLeavesTheUsersPolysAsTheyAre)
{
    // Polys a clean-up would shorten (a repeated vertex, a vertex in the
    // middle of a straight run) or delete (all vertices in one place).
    const std::vector<std::vector<KtGePoint3d>> shapes = {
        {{0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {2, 2, 0}},
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}},
        {{5, 5, 0}, {5, 5, 0}, {5, 5, 0}},
    };
    std::vector<KtDbPoly*> polys;
    for (const auto& shape : shapes) {
        auto* poly = new KtDbPoly;
        // The record wants a pointer it could write through, and the shapes are constant and
        // needed again for the final count, so each poly is built from a copy.
        std::vector<KtGePoint3d> points = shape;
        KtGePoly record;
        record.m_count = std::uint32_t(points.size());
        record.m_points = points.data();
        ASSERT_EQ(poly->SetPOLY(record), KT_STATUS_OK);
        polys.push_back(Add(poly));
    }
    Add(new KtDbLine(KtGePoint3d(9, 9, 0), KtGePoint3d(10, 10, 0)));
    // With an undo step open and an entity drawn inside it, the undo state is one that an export
    // could disturb by opening or closing steps of its own. The snapshot is taken after this, as
    // the last act before the exports.
    m_dwg->UndoOpen("Draw");
    Add(new KtDbLine(KtGePoint3d(8, 9, 0), KtGePoint3d(10, 12, 0)));
    const auto before = KtDrawingBytes(*m_dwg);
    const int undo = m_dwg->UndoIsValid();
    const std::size_t count = m_dwg->GetListMain()->GetCount();
    for (int id : {41, 42, 43, 59})
        ASSERT_EQ(DwgExportDrawing(*m_dwg, (m_dir / ("polys" + std::to_string(id) + ".dxf")).string(), id), 1);
    EXPECT_EQ(m_dwg->GetListMain()->GetCount(), count);
    std::vector<KtDbEntity*> still;
    for (KtDbEntity* e = m_dwg->GetListMain()->Head(); e; e = m_dwg->GetListMain()->Next(e))
        still.push_back(e);
    // The first two shapes would shrink from four vertices to three and the third would vanish.
    // The search compares addresses, so a poly replaced by a cleaned copy of itself would be
    // noticed as well.
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        EXPECT_NE(std::find(still.begin(), still.end(), polys[i]), still.end()) << i;
        EXPECT_EQ(polys[i]->VertexCount(), shapes[i].size()) << i;
    }
    // The counts above say which poly was touched; the native bytes also cover what they can't,
    // such as a moved vertex or a changed layer.
    EXPECT_EQ(KtDrawingBytes(*m_dwg), before);
    EXPECT_EQ(m_dwg->UndoIsValid(), undo);
}

// ---- Files read by independent readers ----------------------------------------------

class DwgExportFileTest : public DwgExportDrawingTest {
protected:
    // Three layers (one named in German, one with the euro sign, one in
    // Chinese), a line, an arc, a circle and a text on them.
    void Garden()
    {
        KtTbl_LAYER& layers = Layers();
        // The three names differ in how they can be encoded. The "ä" is one byte in Latin-1 and in
        // Windows-1252, "€" is one byte in Windows-1252 but missing from Latin-1, and "漢" is in
        // neither. The label below carries the same three characters, so texts are tested like
        // names.
        const int trees = layers.AddLAY("Bäume", "", KtLayer::kEditable, 3, 0, 0, 0);
        const int prices = layers.AddLAY("Preis €", "", KtLayer::kEditable, 1, 0, 2, 0);
        const int han = layers.AddLAY("漢", "", KtLayer::kEditable, 5, 0, 0, 0);
        Add(new KtDbLine(KtGePoint3d(1, 2, 0), KtGePoint3d(3, 5, 0)), trees);
        Add(new KtDbArc(KtGePoint3d(4, 4, 0), 1, KtGeAngle(0.5), KtGeAngle(2.0)), prices);
        Add(new KtDbCircle(KtGePoint3d(6, 1, 0), 0.75), han);
        KtDbText* label = AddText("Bäume € 漢", 0.25);
        label->SetLayer(trees);
        label->setPosition(KtGePoint3d(2, 8, 0));
    }
};

TEST_F(DwgExportFileTest, FourReleasesPassAuditAndReadBack)
{
    Garden();
    // Texts of releases up to 2004 carry "\U+XXXX" for what their code page
    // lacks; the reader's own decoder turns them back.
    const char* kEzdxf = R"PY(
import sys, ezdxf
from ezdxf.lldxf.encoding import decode_dxf_unicode as u
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("ACADVER", doc.dxfversion)
print("ERRORS", len(auditor.errors))
for error in auditor.errors:
    print("ERROR", error.message)
for layer in doc.layers:
    print("LAYER", u(layer.dxf.name))
for e in doc.modelspace():
    if e.dxftype() == "LINE":
        print("LINE %.9f %.9f %.9f %.9f" % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))
    elif e.dxftype() == "TEXT":
        print("TEXT", u(e.dxf.text), "|", u(e.dxf.layer))
    else:
        print("ENTITY", e.dxftype(), u(e.dxf.layer))
)PY";
    const struct {
        int filter;
        const char* acadVer;
        int units;
    } rows[] = {{41, "AC1009", 0}, {43, "AC1015", 5}, {42, "AC1018", 0}, {59, "AC1024", 5}};
    for (const auto& row : rows) {
        // The rounds reuse one drawing, so the units are set in each of them and don't carry over
        // from the round before. Two releases are checked with factor 1 and two with 25.4.
        m_dwg->SetUnitLinearType(row.units);
        const double f = row.units == 5 ? 25.4 : 1.0;
        const std::string path = (m_dir / ("garden" + std::to_string(row.filter) + ".dxf")).string();
        ASSERT_EQ(DwgExportDrawing(*m_dwg, path, row.filter), 1);
        const std::string out = Python(kEzdxf, path);
        EXPECT_NE(out.find(std::string("ACADVER ") + row.acadVer), std::string::npos) << out;
        // ezdxf takes the escape of a layer name as it stands and its audit
        // calls a name with a backslash invalid; it decodes it on request.
        const bool utf8 = row.filter == 59;
        // One error, though three layer names are not plain ASCII: the other two fit into single
        // bytes of the code page and need no escape.
        const std::string errors = utf8 ? "ERRORS 0\n" : "ERRORS 1\nERROR Invalid layer name \"\\U+6F22\" in CIRCLE";
        EXPECT_NE(out.find(errors), std::string::npos) << out;
        // Before 2010 "漢" has no byte of Windows-1252: its layer name
        // goes out as the escape "\U+6F22", which the reader turns back.
        const std::string han = "漢";
        for (const std::string& layer : {std::string("Bäume"), std::string("Preis €"), han})
            EXPECT_NE(out.find("LAYER " + layer + "\n"), std::string::npos) << layer << "\n" << out;
        char line[160];
        std::snprintf(line, sizeof line, "LINE %.9f %.9f %.9f %.9f", 1 * f, 2 * f, 3 * f, 5 * f);
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
        EXPECT_NE(out.find("TEXT Bäume € 漢 | Bäume"), std::string::npos) << out;
        EXPECT_NE(out.find("ENTITY ARC Preis €"), std::string::npos) << out;
        EXPECT_NE(out.find("ENTITY CIRCLE " + han + "\n"), std::string::npos) << out;

        // ogrinfo: the layer names, and one feature per entity.
        std::string info;
        // This GDAL reads $DWGCODEPAGE ANSI_1252 as Latin-1 whatever the
        // release; a 2010 file is UTF-8, which it is told.
        std::vector<std::string> ogr = {"/usr/bin/ogrinfo", "-ro", "-al", path};
        if (utf8)
            ogr = {"/usr/bin/ogrinfo", "--config", "DXF_ENCODING", "UTF-8", "-ro", "-al", path};
        ASSERT_TRUE(RunProgram(ogr, info)) << info;
        std::size_t features = 0;
        // The search goes on one character after the last hit; starting at the hit itself would
        // find it again without end.
        for (std::size_t at = info.find("OGRFeature("); at != std::string::npos; at = info.find("OGRFeature(", at + 1))
            ++features;
        EXPECT_EQ(features, 4u) << info;
        // Read as Latin-1, the one-byte files give their Latin-1 names back.
        EXPECT_NE(info.find("Layer (String) = Bäume\n"), std::string::npos) << info;
        // GDAL leaves the escape of a one-byte file's layer name as it stands.
        if (!utf8) {
            EXPECT_NE(info.find("Layer (String) = \\U+6F22\n"), std::string::npos) << info;
        }
        // The euro sign can be checked only here. In the one-byte files its byte is read as
        // Latin-1, where it is not "€", so the name would not match.
        if (utf8) {
            for (const char* layer : {"Preis €", "漢"})
                EXPECT_NE(info.find(std::string("Layer (String) = ") + layer + "\n"), std::string::npos)
                    << layer << "\n" << info;
        }
    }
}

TEST_F(DwgExportFileTest, EllipseOfEachRelease)
{
    // A full ellipse in millimetres: centre (1, 2), first axis (3, 0, 0),
    // ratio 0.5, on layer "Beds". Release 12 has no ellipse: the file holds
    // a polyline whose vertices lie on it; the others an ellipse.
    m_dwg->SetUnitLinearType(5);
    const int beds = Layers().AddLAY("Beds", "", KtLayer::kEditable, 3, 0, 0, 0);
    Add(new KtDbEllipse(KtGePoint3d(1, 2, 0), 0.5, AcGeVector3d(3, 0, 0), AcGeVector3d::kZAxis, KtGeAngle(0.0),
            KtGeAngle(KtGeAngle::kTwoPi), 0.0),
        beds);
    const char* kCheck = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("ERRORS", len(doc.audit().errors))
cx, cy, a, b = 25.4, 50.8, 76.2, 38.1
for e in doc.modelspace():
    if e.dxftype() == "ELLIPSE":
        print("ELLIPSE", e.dxf.layer, "%.6f %.6f %.6f %.6f %.6f" % (e.dxf.center.x, e.dxf.center.y,
              e.dxf.major_axis.x, e.dxf.major_axis.y, e.dxf.ratio))
    elif e.dxftype() == "POLYLINE":
        points = list(e.points())
        worst = max(abs(((p[0] - cx) / a) ** 2 + ((p[1] - cy) / b) ** 2 - 1.0) for p in points)
        print("POLYLINE", e.dxf.layer, len(points) >= 8, "%.6f" % worst)
    else:
        print("OTHER", e.dxftype())
)PY";
    // The sizes in the script are the drawing's times 25.4: centre (25.4, 50.8), half axes 3 *
    // 25.4 = 76.2 and half of that, 38.1. For the polyline it puts each vertex into the ellipse's
    // equation and prints the largest deviation, so "0.000000" means that no vertex is off; "True"
    // stands for at least eight vertices, enough to rule out a crude outline.
    for (int filter : {41, 43, 42, 59}) {
        const std::string path = (m_dir / ("ellipse" + std::to_string(filter) + ".dxf")).string();
        ASSERT_EQ(DwgExportDrawing(*m_dwg, path, filter), 1);
        const std::string out = Python(kCheck, path);
        EXPECT_NE(out.find("ERRORS 0\n"), std::string::npos) << filter << "\n" << out;
        if (filter == 41)
            EXPECT_NE(out.find("POLYLINE Beds True 0.000000\n"), std::string::npos) << out;
        else
            EXPECT_NE(out.find("ELLIPSE Beds 25.400000 50.800000 76.200000 0.000000 0.500000\n"), std::string::npos)
                << filter << "\n" << out;
        EXPECT_EQ(out.find("OTHER"), std::string::npos) << filter << "\n" << out;
    }
}

TEST_F(DwgExportFileTest, ArcsAndCirclesAboutADownwardNormalKeepTheirWorldPlaceInEachRelease)
{
    // A mirror leaves an arc about the normal (0, 0, -1), its angles counted
    // clockwise from the world's -X: ezdxf's world points of the written arc
    // and circle are the drawing's.
    m_dwg->SetUnitLinearType(0);
    const int beds = Layers().AddLAY("Beds", "", KtLayer::kEditable, 3, 0, 0, 0);
    auto* arc = Add(new KtDbArc(KtGePoint3d(4, 3, 0), 2, KtGeAngle(0.5), KtGeAngle(2.0)), beds);
    // Turning the normal over leaves the stored angles as they are, so the arc now covers another
    // part of the circle. DXF keeps arcs in the coordinates of their own plane, where for this
    // normal the x axis points to the world's -X: the centre (4, 3) is stored as (-4, 3), and the
    // reader has to turn it back.
    arc->setNormal(-AcGeVector3d::kZAxis);
    auto* circle = Add(new KtDbCircle(KtGePoint3d(-6, 1, 0), 0.75), beds);
    circle->setNormal(-AcGeVector3d::kZAxis);
    AcGeCircArc3d world;
    arc->GetARC(world);
    auto row = [](const char* what, const AcGePoint3d& p) {
        char line[128];
        // Adding 0.0 turns a negative zero into a positive one. Without it a coordinate could
        // print as "-0.000000" and differ from the other side's "0.000000"; the script does the
        // same.
        std::snprintf(line, sizeof line, "%s %.6f %.6f %.6f\n", what, p.x + 0.0, p.y + 0.0, p.z + 0.0);
        return std::string(line);
    };
    // The rows stand in the order in which the script prints them, the arc before the circle as
    // they were added, because the whole output is compared. The midpoint is there for the
    // direction: an arc with the right ends that sweeps the other way round has its middle
    // elsewhere.
    const std::string expected = row("ARC center", world.center()) + row("ARC start", world.startPoint()) +
        row("ARC end", world.endPoint()) +
        row("ARC mid", world.evalPoint((world.startAng() + world.endAng()) / 2)) +
        row("CIRCLE center", circle->center());
    // Guards the test itself. About an upward normal the arc would start at x = 4 + 2 * cos(0.5),
    // about 5.755; about the downward one it starts near 2.245. If both were equal, an export that
    // ignored the normal would pass unnoticed.
    ASSERT_NE(row("ARC start", world.startPoint()), row("ARC start", AcGePoint3d(4 + 2 * std::cos(0.5),
        3 + 2 * std::sin(0.5), 0))) << "the case needs an arc that a plain normal would place elsewhere";
    const char* kCheck = R"PY(
import sys, ezdxf
from ezdxf.math import Vec3
doc = ezdxf.readfile(sys.argv[1])
def row(what, p):
    p = Vec3(p)
    print("%s %.6f %.6f %.6f" % (what, p.x + 0.0, p.y + 0.0, p.z + 0.0))
for e in doc.modelspace():
    if e.dxftype() == "ARC":
        row("ARC center", e.ocs().to_wcs(e.dxf.center))
        row("ARC start", e.start_point)
        row("ARC end", e.end_point)
        mid = e.dxf.start_angle + ((e.dxf.end_angle - e.dxf.start_angle) % 360) / 2
        row("ARC mid", e.ocs().to_wcs(Vec3(e.dxf.center) + Vec3.from_deg_angle(mid, e.dxf.radius)))
    elif e.dxftype() == "CIRCLE":
        row("CIRCLE center", e.ocs().to_wcs(e.dxf.center))
)PY";
    for (int filter : {41, 43, 42, 59}) {
        const std::string path = (m_dir / ("mirrored" + std::to_string(filter) + ".dxf")).string();
        ASSERT_EQ(DwgExportDrawing(*m_dwg, path, filter), 1);
        EXPECT_EQ(Python(kCheck, path), expected) << filter;
    }
}

TEST_F(DwgExportFileTest, SaveAsThroughTheInstalledFilter)
{
    Garden();
    const std::string path = (m_dir / "saved as.dxf").string();
    KtFilter_DXFR15Export filter(43);
    // Each call builds a new file object and context, so the refused first attempt leaves nothing
    // behind for the second. The file is declared before the context that points to it and
    // therefore outlives it.
    auto save = [&] {
        // The document hands these filters an unopened file named for the
        // target: they write it by name.
        KtCFile file;
        file.AssignFilePath(path);
        KtSaveContext context(m_dwg->EntityHost(), &file);
        return filter.ExportDrawing(m_dwg->EntityHost(), context);
    };
    // Without the exchange installed the filter refuses, naming DXF.
    try {
        save();
        ADD_FAILURE() << "a save without the export code passed";
    } catch (const KtFileException& e) {
        EXPECT_NE(std::string(e.GetReason()).find("DXF"), std::string::npos) << e.GetReason();
    }
    KtExchangeInstall();
    // An expectation and not an assertion, so that a wrong result still reaches the removal on the
    // next line. An exchange left installed would stay for later tests in the process, and those
    // that rely on its absence would fail.
    EXPECT_EQ(save(), 1);
    KtExchangeRemove();
    std::string out;
    // The space in the file name needs no quoting, because the program is started without a shell
    // and gets the path as one argument.
    ASSERT_TRUE(RunProgram({"/usr/bin/ogrinfo", "-ro", "-al", "-so", path}, out)) << out;
    EXPECT_NE(out.find("Feature Count: 4"), std::string::npos) << out;
    const std::string check = Python(R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print(doc.dxfversion, len(doc.modelspace()), len(doc.audit().errors))
)PY", path);
    // One audit error: the escaped name of the layer "漢" (a backslash).
    EXPECT_EQ(check, "AC1015 4 1\n");
}

TEST_F(DwgExportFileTest, ExportLeavesTheDrawingAsItWas)
{
    Garden();
    // A user's poly-free drawing with an undo step open.
    m_dwg->UndoOpen("Draw");
    Add(new KtDbLine(KtGePoint3d(9, 9, 0), KtGePoint3d(10, 10, 0)));
    const auto before = KtDrawingBytes(*m_dwg);
    const int undo = m_dwg->UndoIsValid();
    const std::size_t count = m_dwg->GetListMain()->GetCount();
    for (int id : {41, 42, 43, 59})
        ASSERT_EQ(DwgExportDrawing(*m_dwg, (m_dir / ("same" + std::to_string(id) + ".dxf")).string(), id), 1);
    EXPECT_EQ(KtDrawingBytes(*m_dwg), before);
    EXPECT_EQ(m_dwg->UndoIsValid(), undo);
    EXPECT_EQ(m_dwg->GetListMain()->GetCount(), count);
}

} // namespace
