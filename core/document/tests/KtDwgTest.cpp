// The drawing object: what Create makes for each kind of program, child
// drawings, the accessors, variables by id through the drawing, files
// through the document workers and the read-only flag, spot marks, marquee,
// add context, repeat, the current symbol's command, grid limits, field
// assignment, working planes and the removal of 3D data.
#include "core/document/KtDwg.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/document/KtDwgHost.h"
#include "core/document/KtFilters.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "core/render/KtLight.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblEntList.h"
#include "core/tables/KtTblSymbol.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtCmdFlags.h"
#include "core/util/KtNumberSettings.h"
#include "platform/PfFile.h"
#include "core/stream/KtNullFile.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"
#include "tests/support/platform/PfLibraryCaches.h"

namespace {

// Stands in for a view and keeps each call as text in log, so one string comparison checks which
// calls came and in what order. Unrubberband(2) followed by Rubberband(2) reads "erase2;draw2;".
class FakeView : public KtDwgView {
public:
    explicit FakeView(bool threeD) : m_3d(threeD) {}
    bool Is3D() const override { return m_3d; }
    // The three components differ so that a test can tell which one reached a plane's normal: y
    // must read 2 and z must read 3.
    AcGeVector3d LineOfSight() const override { return AcGeVector3d(1, 2, 3); }
    void SetPlaneUC(const AcGePoint3d& o, const AcGeVector3d& n) override
    {
        origin = o;
        normal = n;
    }
    void InvalidateView() override { log += "view;"; }
    void InvalidateWindow() override { log += "window;"; }
    void InvalidateRuler() override { log += "ruler;"; }
    void Rubberband(unsigned kind) override { log += "draw" + std::to_string(kind) + ";"; }
    void Unrubberband(unsigned kind) override { log += "erase" + std::to_string(kind) + ";"; }
    void ReacquireContext(bool full) override { log += full ? "full;" : "dc;"; }
    AcGePoint3d origin;
    AcGeVector3d normal;
    std::string log;

private:
    bool m_3d;
};

// An entity whose projection is one layer flatter, 3D until its depth is 0.
class Layered : public KtDbEntity {
public:
    explicit Layered(int depth) : depth(depth) {}
    // An entity of depth 2 needs two projections to become flat, 2 to 1 to 0, which lets a test
    // count how often the drawing walks its list.
    bool Is3D() const override { return depth > 0; }
    int depth;
};

// Plays the program around the drawing. Both views are members and are visited in a fixed order,
// plan first, so their logs and planes can be read after the call. What the drawing reports goes
// into recent and variants.
class FakeHost : public KtDwgHost {
public:
    void ForEachView(KtDwg&, const std::function<void(KtDwgView&)>& visit) override
    {
        visit(plan);
        visit(perspective);
    }
    bool ShiftHeld() override { return shift; }
    // Puts exactly one new entity into the list and leaves the given one as it was. A Layered of
    // depth 2 gives one of depth 1. A plain entity, or a Layered already at 0, gives a plain
    // entity.
    bool Flatten(KtDbEntity& entity, KtDbList& list) override
    {
        auto* layered = dynamic_cast<Layered*>(&entity);
        if (layered && layered->depth > 0)
            list.Add(new Layered(layered->depth - 1));
        else
            list.Add(new KtDbEntity); // still 3D
        return true;
    }
    void AddToRecentFiles(const std::string& path, int32_t) override { recent.push_back(path); }
    void AutoVariant(KtDwg&, int variant) override { variants.push_back(variant); }
    FakeView plan{false};
    FakeView perspective{true};
    bool shift = false;
    std::vector<std::string> recent;
    std::vector<int> variants;
};

// A filter that reads and writes nothing and succeeds.
class NullFilter : public KtDocFilter {
public:
    uint32_t IsValid(PfFile&, const char*) override { return kFilterValid; }
    bool ImportDrawing(KtLoad& load) override
    {
        // With the version left at 0 the load keeps the version it already has, so tests that
        // don't care about versions need no setup.
        if (versionFound)
            load.SetVersion(versionFound);
        return true;
    }
    // This one integer is the whole content of a saved file, four bytes, and the save test counts
    // on that size.
    void ExportDrawing(KtSaveContext& save) override { save.WriteInt(415); }
    std::string Name() const override { return "null"; }
    uint32_t Flags() const override { return kFilterReads | kFilterWrites; }
    bool SupportExport() const override { return true; }

    uint16_t versionFound = 0; // the format version a file's header gives, 0 for none
};

// Only index 0 has a filter, and it is also the native one, so tests with this host set
// info.filter to 0. Other indexes give null.
class FilterHost : public KtDocHost {
public:
    KtDocFilter* Filter(int32_t index) override { return index == 0 ? &filter : nullptr; }
    int32_t NativeFilter() override { return 0; }
    bool IsSilent() override { return true; }
    NullFilter filter;
};

// Every filter id reads with the null filter, and no filter is native, so a
// file keeps the filter it was read with as its source.
class EveryFilterHost : public KtDocHost {
public:
    // All ids share one filter object, so two sources can differ only in what the filter-type
    // table says about them, not in how they read.
    KtDocFilter* Filter(int32_t index) override { return index == kNoFilter ? nullptr : &filter; }
    bool IsSilent() override { return true; }
    NullFilter filter;
};

class KtDwgTest : public KtDwgTestSettings<FakeHost> {
protected:
    // The settings go in before the drawing is built because Create picks its defaults from them.
    // They stay set after the return, and a later call without arguments puts them back to US and
    // 2D. No parent is passed, so a test that needs one builds its KtDwg itself.
    std::unique_ptr<KtDwg> NewDrawing(bool us = true, bool threeD = false, uint32_t flags = 0)
    {
        m_numbers.values[kMeasurementSystem] = us ? 1 : 0;
        m_flags.flags = threeD ? CAF_3D : 0;
        auto dwg = std::make_unique<KtDwg>(nullptr, flags);
        // This is EXPECT and not ASSERT because a gtest ASSERT returns without a value, which
        // doesn't compile in a function that returns a pointer.
        EXPECT_TRUE(dwg->Create());
        return dwg;
    }
};

// ---- Create --------------------------------------------------------------------------------

struct CreateCase {
    // Becomes the last part of the test's name, so it must be unique in the list and use only
    // letters, digits and underscores, as gtest demands.
    const char* name;
    bool us;
    bool threeD;
    bool planner;
    // The grid depends on us and threeD but not on planner. The metric values are round numbers
    // divided by 2.54: 2 / 2.54 = 0.7874..., 500 / 2.54 = 196.85... and 200 / 2.54 = 78.74..., so
    // only the metric 3D grid differs between x and y.
    double gridLinesX;
    double gridLinesY;
    // Follows us alone, 0 or 5, whatever the other two flags are.
    int unitLinear;
    // Follows planner alone: 0 for a planner, 1 otherwise.
    int jumpType;
};

class KtDwgCreate : public KtDwgTest, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(KtDwgCreate, MakesEveryTableListLightAndDefault)
{
    const CreateCase& c = GetParam();
    // Must be set before NewDrawing, which writes flags but leaves flags2 alone.
    m_flags.flags2 = c.planner ? kAppFlags2Planner : 0;
    auto dwg = NewDrawing(c.us, c.threeD);

    for (int id = 0; id < m_tables->GetCount(); ++id) {
        // Only tables flagged as per drawing have to exist in the drawing. For the others the test
        // makes no demand.
        if (m_tables->GetTableFlags(id) & kTblPerDrawing) {
            EXPECT_NE(dwg->GetTablePtr(id), nullptr) << "table " << id;
        }
    }

    ASSERT_NE(dwg->GetListMain(), nullptr);
    EXPECT_EQ(dwg->GetEntListPtr()->GetRowName(0), "Main");
    EXPECT_EQ(dwg->GetEntListPtr()->GetRowName(1), "Static");
    EXPECT_EQ(dwg->GetListStatic()->Kind(), kEntListStatic);
    EXPECT_EQ(dwg->GetAddList(), dwg->GetListMain());
    EXPECT_TRUE(dwg->IsEmpty());

    KtTbl_LIGHT* lights = dwg->GetLightPtr();
    ASSERT_NE(lights, nullptr);
    const std::vector<std::string> names = {
        "Head Lamp", "Ambient", "Point 1", "Point 2", "Point 3", "Point 4", "Point 5", "Point 6"};
    ASSERT_EQ(lights->GetCount(), 8);
    // Positions of rows 2 to 7, so row r takes entry r - 2. Row 7, "Point 6", takes entry 5 and
    // lies 500 below the origin.
    const double at[6][3] = {{500, 500, 0}, {500, -500, 0}, {-500, 500, 0}, {-500, -500, 0}, {0, 0, 500},
        {0, 0, -500}};
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(lights->GetRowName(row), names[size_t(row)]);
        const KtLight* light = lights->GetLight(row);
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->Kind(), row == 1 ? KtLight::kAmbient : KtLight::kPoint);
        EXPECT_EQ(light->GetColor(), row == 1 ? 0x4B4B4Bu : 0x646464u);
        // Only the first two rows start with state 1, and only row 0 has its flag set. The points
        // exist from the start but with state 0.
        EXPECT_EQ(light->m_state, row < 2 ? 1u : 0u);
        EXPECT_EQ(light->m_flags, row == 0 ? 1u : 0u);
        if (row >= 2) {
            const auto* point = dynamic_cast<const KtLight_Point*>(light);
            EXPECT_DOUBLE_EQ(point->m_position.x, at[row - 2][0]);
            EXPECT_DOUBLE_EQ(point->m_position.y, at[row - 2][1]);
            EXPECT_DOUBLE_EQ(point->m_position.z, at[row - 2][2]);
            EXPECT_EQ(point->m_colors[0], 0u);
        }
    }
    EXPECT_EQ(dwg->GetUCSPtr()->GetCount(), 8);

    EXPECT_DOUBLE_EQ(dwg->GridLines().x, c.gridLinesX);
    EXPECT_DOUBLE_EQ(dwg->GridLines().y, c.gridLinesY);
    EXPECT_EQ(dwg->UnitLinearType(), c.unitLinear);
    EXPECT_EQ(dwg->JumpType(), c.jumpType);
    // The single layer "1", current; the stock pen is the default pen.
    ASSERT_EQ(dwg->GetLayerPtr()->GetCount(), 1);
    EXPECT_EQ(dwg->GetLayerPtr()->GetRowName(0), "1");
    EXPECT_EQ(dwg->LayerNumber(), 0);
    EXPECT_EQ(dwg->CurrentLayer(), 0);
    EXPECT_EQ(dwg->GetFieldPtr()->GetCount(), 0);
    EXPECT_EQ(dwg->DefaultPen(), 0);
    // None of the expected results is -9, so a GetActuals that returned true without filling its
    // outputs would fail below.
    int colour = -9, width = -9, style = -9;
    EXPECT_TRUE(dwg->EntityHost()->GetActuals(dwg->DefaultPen(), &colour, &width, &style));
    EXPECT_EQ(colour, 0);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(style, 0);
    // A new drawing has no current symbol, no filter and no lock, and each of these has its own
    // marker for "none" instead of 0, which is a valid index and filter id.
    EXPECT_EQ(dwg->CurrentIndex(), -1);
    EXPECT_EQ(dwg->CurrentObjectID(), -1);
    EXPECT_EQ(dwg->FileInfo().filter, kNoFilter);
    EXPECT_EQ(dwg->FileInfo().lockHandle, -1);
    EXPECT_EQ(m_host.openDrawings, 1);
}

INSTANTIATE_TEST_SUITE_P(Programs, KtDwgCreate,
    ::testing::Values(CreateCase{"Us2d", true, false, false, 1, 1, 0, 1},
        CreateCase{"Metric2d", false, false, false, 0.7874015748031495, 0.7874015748031495, 5, 1},
        CreateCase{"Us3d", true, true, false, 96, 96, 0, 1},
        CreateCase{"Metric3d", false, true, false, 196.85039370078738, 78.74015748031495, 5, 1},
        CreateCase{"UsPlanner", true, false, true, 1, 1, 0, 0},
        CreateCase{"MetricPlanner3d", false, true, true, 196.85039370078738, 78.74015748031495, 5, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KtDwgTest, ChildDrawingsAreNotCounted)
{
    {
        // The flag alone makes this a child here, since NewDrawing passes no parent.
        auto child = NewDrawing(true, false, kDwgChild);
        EXPECT_EQ(m_host.openDrawings, 0);
        auto dwg = NewDrawing();
        EXPECT_EQ(m_host.openDrawings, 1);
    }
    // Both drawings are gone by now. Reaching 0 and not -1 shows that a child is left out of the
    // count when it closes as well as when it opens.
    EXPECT_EQ(m_host.openDrawings, 0);
}

// ---- Accessors and variables by id -------------------------------------------------------

TEST_F(KtDwgTest, AccessorsOnlyReadAndWriteTheirField)
{
    auto dwg = NewDrawing();
    // Fifty letters go in and 39 come back, one less than the 40 that SizeProjectTitle gives.
    // Longer titles are cut, not refused.
    dwg->SetProjectTitle(std::string(50, 't').c_str());
    EXPECT_EQ(dwg->ProjectTitle(), std::string(39, 't'));
    // Null empties the title; it doesn't keep the old one.
    dwg->SetProjectTitle(nullptr);
    EXPECT_EQ(dwg->ProjectTitle(), "");
    // A value above 255 has to survive: stored in one byte, 300 would come back as 44.
    dwg->SetFillColor(300);
    EXPECT_EQ(dwg->FillColor(), 300);
    dwg->SetSheetPages(CPoint(3, 2));
    EXPECT_EQ(dwg->SheetPages(), CPoint(3, 2));
    dwg->SetcrGround(0x123456);
    EXPECT_EQ(dwg->crGround(), 0x123456u);
    dwg->SetvecExtrude(AcGeVector3d(0, 1, 0));
    EXPECT_DOUBLE_EQ(dwg->vecExtrude().y, 1.0);
    EXPECT_EQ(KtDwg::SizeOverlayName(), 260u);
    EXPECT_EQ(KtDwg::SizeAutoPlay(), 260u);
    EXPECT_EQ(KtDwg::SizeProjectTitle(), 40u);
    EXPECT_EQ(KtDwg::SizeWizard(), 32u);

    // Variables by id reach the same fields.
    int32_t colour = 0;
    EXPECT_TRUE(dwg->GetVariable(5, &colour, sizeof colour));
    EXPECT_EQ(colour, 300);
    const double height = 2.0;
    // SetVariable gets a pointer but no size, so the caller must point at the type that the id
    // stands for, here a double. GetVariable is given the size of its buffer.
    EXPECT_TRUE(dwg->SetVariable(97, &height));
    EXPECT_DOUBLE_EQ(dwg->TextHeight(), 2.0);
    // Scaling multiplies the text height in place, 2.0 * 0.5 = 1.0.
    EXPECT_EQ(dwg->ScaleData(0.5), KT_STATUS_OK);
    EXPECT_DOUBLE_EQ(dwg->TextHeight(), 1.0);
}

TEST_F(KtDwgTest, TheAngleFactorIsTheUnitsRowData)
{
    auto dwg = NewDrawing();
    // Each factor turns a value in that unit into radians. A right angle, pi/2, is 90 in unit 0,
    // 5400 in unit 2 and 100 in unit 5.
    const double factors[6] = {M_PI / 180, M_PI / 180, M_PI / 180 / 60, 1, M_PI / 180, M_PI / 200};
    for (int unit = 0; unit < 6; ++unit) {
        dwg->SetUnitAngularType(unit);
        EXPECT_NEAR(dwg->GetAngleFactor(), factors[unit], 1e-15) << unit;
    }
}

// ---- Files --------------------------------------------------------------------------------

TEST_F(KtDwgTest, FilesGoThroughTheDocumentWorkers)
{
    auto dwg = NewDrawing();
    KtDwgFileInfo info;
    info.path = m_folder + "/garden.vgd";
    info.filter = 0;
    // Without an open file nothing opens or saves.
    EXPECT_EQ(dwg->Save(&info), 0);
    EXPECT_EQ(dwg->Open(&info), 0);
    // No filter catalogue: nothing opens.
    KtMemFile file;
    info.file = &file;
    EXPECT_EQ(dwg->Open(&info), 0);

    FilterHost filters;
    // The host is set for the whole program while filters is a local of this test, so the previous
    // host must go back before the test ends or a dangling pointer would stay behind.
    KtDocHost* previous = KtSetDocHost(&filters);
    info.flags = kDocReadOnly;
    EXPECT_EQ(dwg->Save(&info), 1);
    EXPECT_EQ(dwg->IsReadOnly(), 0); // a save clears the flag
    EXPECT_EQ(dwg->FileInfo().path, info.path);
    // The four bytes are the single integer the null filter writes, which shows that the save went
    // through the filter into this file.
    EXPECT_EQ(file.GetData().size(), 4u);

    info.flags = kDocReadOnly;
    EXPECT_EQ(dwg->Open(&info), 1);
    EXPECT_EQ(dwg->IsReadOnly(), 1);
    KtSetDocHost(previous);
}

// ---- Spot marks, marquee, add context, repeat ------------------------------------------------

TEST_F(KtDwgTest, SpotMarksKeepTheLastEight)
{
    auto dwg = NewDrawing();
    for (int i = 1; i <= 9; ++i)
        dwg->SpotMark(AcGePoint3d(i, 0, 0), false);
    // Nine marks were made, so the oldest, x = 1, has dropped out and 2 to 9 remain in order.
    ASSERT_EQ(dwg->SpotMarks().size(), 8u);
    EXPECT_DOUBLE_EQ(dwg->SpotMarks().front().x, 2);
    EXPECT_DOUBLE_EQ(dwg->SpotMarks().back().x, 9);

    dwg->SpotClearAll(false);
    for (int i = 1; i <= 3; ++i)
        dwg->SpotMark(AcGePoint3d(i, 0, 0), false);
    // Earlier steps may have drawn, so the log is emptied and holds only what the next call does.
    m_host.plan.log.clear();
    dwg->SpotDeleteFirst(true);
    ASSERT_EQ(dwg->SpotMarks().size(), 2u);
    EXPECT_DOUBLE_EQ(dwg->SpotMarks()[0].x, 2);
    EXPECT_DOUBLE_EQ(dwg->SpotMarks()[1].x, 3);
    // The old marks are erased before the remaining ones are drawn. The call asks for drawing with
    // true; the calls with false only change the list.
    EXPECT_EQ(m_host.plan.log, "erase2;draw2;");
    dwg->SpotDeleteLast(false);
    EXPECT_DOUBLE_EQ(dwg->SpotMarks().back().x, 2);
    dwg->SpotClearAll(false);
    m_host.plan.log.clear();
    dwg->SpotDeleteFirst(true); // nothing to do: nothing drawn
    EXPECT_EQ(m_host.plan.log, "");
}

TEST_F(KtDwgTest, TheMarqueeBoxComesFromItsPointsBeyondTwo)
{
    auto dwg = NewDrawing();
    KtGeBox2d box;
    EXPECT_EQ(dwg->GetMarqueeWC(box), 0);
    const KtGeBox2d stored(0, 0, 1, 1);
    // With two points the stored box is answered as it is, although the points themselves span (5,
    // 5) to (7, 8).
    dwg->SetMarquee({{5, 5, 0}, {7, 8, 0}}, {}, stored, KtGeBox3d(), nullptr);
    EXPECT_EQ(dwg->GetMarqueeWC(box), 1);
    EXPECT_EQ(box, stored);
    dwg->SetMarquee({{5, 5, 0}, {7, 8, 0}, {-1, 6, 0}}, {}, stored, KtGeBox3d(), nullptr);
    EXPECT_EQ(dwg->GetMarqueeWC(box), 1);
    // From three points on, the stored box is ignored. The smallest x and y are -1 and 5, the
    // largest 7 and 8.
    EXPECT_EQ(box, KtGeBox2d(-1, 5, 7, 8));
}

TEST_F(KtDwgTest, AddContextsAreAStack)
{
    auto dwg = NewDrawing();
    KtDbList* main = dwg->GetListMain();
    dwg->RestoreAddContext(); // empty stack: unchanged
    EXPECT_EQ(dwg->GetAddList(), main);
    dwg->SaveAddContext();
    // Changes only the current add list. The one saved a line earlier stays on the stack, so the
    // restore brings the main list back.
    dwg->SetAddList(dwg->GetListStatic());
    dwg->RestoreAddContext();
    EXPECT_EQ(dwg->GetAddList(), main);
}

TEST_F(KtDwgTest, RepeatAnswersOnlyAfterItWasSet)
{
    auto dwg = NewDrawing();
    KtGeMatrix3d m3;
    KtGeMatrix2d m2;
    unsigned count = 9;
    EXPECT_EQ(dwg->GetRepeat(m3, count), 0);
    EXPECT_FALSE(dwg->CanRepeat());
    // The 2D matrix holds its move in column 2 and the 3D one in column 3, so the value set at (0,
    // 2) must come back at (0, 3) after the drawing has widened the matrix.
    m2(0, 2) = 4; // a move by 4 in x
    dwg->SetRepeat(m2, 3);
    EXPECT_EQ(dwg->GetRepeat(m3, count), 1);
    EXPECT_EQ(count, 3u);
    EXPECT_DOUBLE_EQ(m3(0, 3), 4);
}

TEST_F(KtDwgTest, TheSymbolCommandFollowsItsFlagAndShift)
{
    auto dwg = NewDrawing();
    struct Case {
        unsigned flags;
        bool shift;
        int command;
    };
    // Shift reverses flag 0x2. The answer is 251 when both or neither are set, and 268 when just
    // one of them is.
    for (const Case& c : {Case{0x2, true, 251}, Case{0, false, 251}, Case{0, true, 268}, Case{0x2, false, 268}}) {
        dwg->SetCurrentSymbolFromBar(2, 40, "Oak", c.flags);
        // Shift changes after the symbol was chosen and still counts, so the key is looked at when
        // the command is asked for. In the first case shift is up during the choice and down here,
        // and 251 is expected.
        m_host.shift = c.shift;
        EXPECT_EQ(dwg->CurrentDrawCommand(), c.command) << c.flags << " " << c.shift;
    }
    uint32_t modifier = 0;
    dwg->SetCurrentSymbolFromBar(2, 40, "Oak", 0x4 | 0x8);
    dwg->CurrentDrawCommand(&modifier);
    // The two symbol flags 0x4 and 0x8 together set the top two bits of the modifier, bits 31 and
    // 30.
    EXPECT_EQ(modifier, 0xC0000000u);
    EXPECT_EQ(dwg->CurrentName(), "Oak");
    EXPECT_EQ(dwg->SymbolName(), "Oak");
    dwg->SetCurrentSymbolFromBar(3, 41, "", 0); // an empty name changes nothing
    EXPECT_EQ(dwg->CurrentObjectID(), 40);
}

// Serves as the symbol library. A symbol's place in the vector is its index, so "Tree" has index 1
// and object id 9.
std::vector<KtTblLibrarySymbol> TwoLibrarySymbols(KtTblDrawing*)
{
    return {{"Bench", 7}, {"Tree", 9}};
}

TEST_F(KtDwgTest, ANamedSymbolBecomesCurrentFromTheCurrentLibraryBeforeTheDrawingsOwn)
{
    auto dwg = NewDrawing();
    // The library function is shared beyond this test, so the earlier one is kept and put back
    // below.
    const KtTblSymbolLibrary before = KtTblSetSymbolLibrary(&TwoLibrarySymbols);
    // The library's second symbol, by its index and object id.
    dwg->SetCurrentSymbolFromControl(-1, -1, "Tree");
    EXPECT_EQ(dwg->CurrentName(), "Tree");
    EXPECT_EQ(dwg->SymbolName(), "Tree");
    EXPECT_EQ(dwg->CurrentIndex(), 1);
    EXPECT_EQ(dwg->CurrentObjectID(), 9);
    // A name neither the library nor the drawing has changes nothing.
    dwg->SetCurrentSymbolFromControl(-1, -1, "Hedge");
    EXPECT_EQ(dwg->CurrentName(), "Tree");
    EXPECT_EQ(dwg->CurrentIndex(), 1);
    KtTblSetSymbolLibrary(before);
    // Without a library a name the drawing lacks changes nothing either.
    dwg->SetCurrentSymbolFromControl(-1, -1, "Bench");
    // The current symbol outlives its library: "Tree" remains although nothing offers that name
    // any more.
    EXPECT_EQ(dwg->CurrentName(), "Tree");
}

// ---- Grid limits and extent -----------------------------------------------------------------

TEST_F(KtDwgTest, GridLimitsOfAnEmptyDrawing)
{
    auto dwg = NewDrawing(true, true);
    KtGeBox2d box;
    EXPECT_FALSE(dwg->GetExtent(box, false));
    EXPECT_TRUE(dwg->IsEmpty());
    dwg->UpdateLimits();
    // Five grid lines (96) each way, a quarter of the width up and down.
    EXPECT_EQ(dwg->GridLimits(), KtGeBox3d(-480, -480, -240, 480, 480, 240));

    dwg->SetGridLines(KtGePoint2d(2, 2));
    dwg->SetGridLimits(KtGeBox3d(-50, -20, 0, 50, 20, 0));
    // Limits already given are kept in x and y. Only the flat height is filled in: the width is
    // 100, a quarter of it is 25, so z runs from -25 to 25. The new grid spacing of 2 plays no
    // part.
    dwg->UpdateLimits();
    EXPECT_EQ(dwg->GridLimits(), KtGeBox3d(-50, -20, -25, 50, 20, 25));

    // Only 3D programs keep grid limits.
    m_flags.flags = 0;
    // The drawing was created by a 3D program, yet the limits now stay empty, so the program flag
    // is read on these calls and not remembered from Create.
    dwg->SetGridLimits(KtGeBox3d());
    dwg->UpdateLimits();
    EXPECT_EQ(dwg->GridLimits(), KtGeBox3d());
}

// ---- Fields, planes, 3D data ------------------------------------------------------------------

TEST_F(KtDwgTest, AssignFieldStopsAtMaxFields)
{
    auto dwg = NewDrawing();
    KtIni::SetIndex(kMaxFields, 2);
    KtDbEntity entity;
    EXPECT_TRUE(dwg->AssignField(&entity, 4, "Oak"));
    // Text longer than 255 characters is cut to that length and the call still succeeds.
    EXPECT_TRUE(dwg->AssignField(&entity, 5, std::string(300, 'x').c_str()));
    // Field 4 already has a value on this entity, so it is changed in place. The count stays at 2
    // and the order stays the same, which is why "Ash" is at index 0 below.
    EXPECT_TRUE(dwg->AssignField(&entity, 4, "Ash")); // replaces
    ASSERT_EQ(entity.GetFieldCount(), 2u);
    EXPECT_EQ(entity.Fields().values[0].text, "Ash");
    EXPECT_EQ(entity.Fields().values[1].text.size(), 255u);
    const size_t boxes = m_out.boxes.size();
    // A third field id goes over the limit. The call fails, leaves the entity's two fields as they
    // were and shows one message box.
    EXPECT_FALSE(dwg->AssignField(&entity, 6, "Elm"));
    EXPECT_EQ(entity.GetFieldCount(), 2u);
    ASSERT_EQ(m_out.boxes.size(), boxes + 1);
    EXPECT_EQ(m_out.boxes.back().text, "Maximum number of database fields (3) per entity exceeded!");
}

TEST_F(KtDwgTest, DeletingAFieldRemovesItFromTheMainList)
{
    auto dwg = NewDrawing();
    auto* entity = new KtDbEntity;
    dwg->GetListMain()->Add(entity);
    ASSERT_TRUE(dwg->AssignField(entity, 4, "Oak"));
    ASSERT_TRUE(dwg->AssignField(entity, 5, "12"));
    EXPECT_EQ(dwg->DeleteFieldReferences(4, nullptr), 1);
    ASSERT_EQ(entity->GetFieldCount(), 1u);
    // The remaining value moves up, so field 5 is now at index 0 and indexes taken before a
    // deletion are no longer valid.
    EXPECT_EQ(entity->Fields().values[0].id, 5);
    EXPECT_EQ(entity->Fields().values[0].text, "12");
}

TEST_F(KtDwgTest, DeletingAFieldSearchesGroupsAndOneEntitysMembers)
{
    auto dwg = NewDrawing();
    // A group holding an entity and a nested group with one more.
    auto* outer = new KtDbGroup;
    dwg->GetListMain()->Add(outer);
    auto* member = new KtDbEntity;
    outer->GetEntList()->Add(member);
    auto* inner = new KtDbGroup;
    outer->GetEntList()->Add(inner);
    auto* deep = new KtDbEntity;
    inner->GetEntList()->Add(deep);
    auto* loose = new KtDbEntity;
    dwg->GetListMain()->Add(loose);
    // All four get fields 4 and 5; the inner group itself gets none. The cast gives the braced
    // list one element type, since outer is a KtDbGroup pointer and the others are not.
    for (KtDbEntity* e : {static_cast<KtDbEntity*>(outer), member, deep, loose}) {
        ASSERT_TRUE(dwg->AssignField(e, 4, "Oak"));
        ASSERT_TRUE(dwg->AssignField(e, 5, "12"));
    }

    // Only the members of the inner group.
    EXPECT_EQ(dwg->DeleteFieldReferences(5, inner), 1);
    // Only deep loses field 5 and keeps field 4. Entities outside the inner group keep both.
    EXPECT_EQ(deep->GetFieldCount(), 1u);
    EXPECT_EQ(member->GetFieldCount(), 2u);
    EXPECT_EQ(loose->GetFieldCount(), 2u);
    // An entity without members has nothing to search.
    EXPECT_EQ(dwg->DeleteFieldReferences(4, loose), 1);
    // The entity passed in is only the place where the search starts, so its own fields stay. The
    // call still returned 1, so that result doesn't tell whether anything was removed.
    EXPECT_EQ(loose->GetFieldCount(), 2u);

    // The whole drawing, nested members included.
    EXPECT_EQ(dwg->DeleteFieldReferences(4, nullptr), 1);
    for (KtDbEntity* e : {static_cast<KtDbEntity*>(outer), member, deep, loose}) {
        // Names the entity in a failure message, because the loop's checks are the same for all
        // four.
        SCOPED_TRACE(e == outer ? "group" : e == member ? "member" : e == deep ? "nested member" : "loose");
        for (uint32_t i = 0; i < e->GetFieldCount(); ++i)
            EXPECT_NE(e->Fields().values[i].id, 4);
    }
    // The nested member lost field 5 in the first call and field 4 in the last one. The direct
    // member lost only field 4.
    EXPECT_EQ(deep->GetFieldCount(), 0u);
    EXPECT_EQ(member->GetFieldCount(), 1u);
}

TEST_F(KtDwgTest, LayersByNameAndTheLibraryWithoutABar)
{
    auto dwg = NewDrawing();
    // An unknown name is reported through the return value and leaves the current layer as it was.
    EXPECT_EQ(dwg->SetLayerCurrent("Trees"), Hv::kidNotInTable);
    EXPECT_EQ(dwg->CurrentLayer(), 0);
    EXPECT_EQ(dwg->LayerHandle("Trees"), Hv::kidNotInTable);
    auto* layers = dynamic_cast<KtTbl_LAYER*>(dwg->GetLayerPtr());
    ASSERT_NE(layers, nullptr);
    const int trees = layers->AddLAY("Trees", nullptr, KtLayer::kEditable, 0, 0, 0, 0);
    EXPECT_EQ(dwg->LayerHandle("Trees"), trees);
    // Layer names are compared with regard to case.
    EXPECT_EQ(dwg->LayerHandle("trees"), Hv::kidNotInTable);
    EXPECT_EQ(dwg->SetLayerCurrent("Trees"), trees);
    EXPECT_EQ(dwg->CurrentLayer(), trees);
    // Counts rows: layer "1" is row 0, so the added "Trees" is row 1.
    EXPECT_EQ(dwg->LayerNumber(), 1);
    // The field table of a new drawing is empty, yet "UID" is found. Built-in fields have negative
    // handles, apart from the table's rows, while "Height" has to be added before it is known.
    EXPECT_EQ(dwg->FieldHandle("UID"), -4);
    EXPECT_EQ(dwg->FieldHandle("Height"), Hv::kidNotInTable);
    // Without a content bar the library is the setting's.
    KtIni::SetString(kDefaultSymbolLibrary, "/srv/plants.slb");
    EXPECT_EQ(dwg->CurrentLibraryFile(), "/srv/plants.slb");
}

TEST_F(KtDwgTest, WorkingPlanesFollowTheKindOfView)
{
    auto dwg = NewDrawing();
    dwg->SetWorkingPlanes(AcGePoint3d(1, 2, 3));
    EXPECT_DOUBLE_EQ(m_host.plan.origin.z, 3);
    EXPECT_DOUBLE_EQ(m_host.plan.normal.z, 1); // the UCS z axis
    EXPECT_DOUBLE_EQ(m_host.perspective.normal.y, 2); // the line of sight
    // A given normal replaces the UCS z axis in the plan view only. The 3D view goes on using its
    // line of sight, whose z is 3.
    dwg->SetWorkingPlanes(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0));
    EXPECT_DOUBLE_EQ(m_host.plan.normal.x, 1);
    EXPECT_DOUBLE_EQ(m_host.perspective.normal.z, 3);
}

TEST_F(KtDwgTest, RemovingThreeDDataEndsAndReportsWhatStays3D)
{
    auto dwg = NewDrawing();
    KtDbList* main = dwg->GetListMain();
    main->Add(new KtDbEntity);
    main->Add(new KtDbEntity);
    // The fake host turns a plain entity into another plain entity, which is 3D again, so the walk
    // could go on forever without a limit on its rounds. The result is 1 even though two entities
    // stay 3D; Left3D carries that news.
    EXPECT_EQ(dwg->Remove3dData(true), 1);
    // Each projection is still 3D: flattened again a few times, then left
    // and reported.
    EXPECT_EQ(main->GetCount(), 2u);
    EXPECT_EQ(dwg->Left3D(), 2);
    // With false, 3D entities are dropped and not projected, so the list ends up empty.
    EXPECT_EQ(dwg->Remove3dData(false), 1);
    EXPECT_TRUE(main->IsEmpty());
}

TEST_F(KtDwgTest, RemovingThreeDDataWalksAgainWhileItFindsAny)
{
    auto dwg = NewDrawing();
    KtDbList* main = dwg->GetListMain();
    main->Add(new Layered(2));
    // Already flat, so the walk must leave it alone.
    main->Add(new Layered(0));
    main->Add(new Layered(2));
    EXPECT_EQ(dwg->Remove3dData(true), 1);
    // Each projection of depth 2 is 3D again; the second walk flattens it.
    ASSERT_EQ(main->GetCount(), 3u);
    for (KtDbEntity* e : main->Entities()) {
        auto* layered = dynamic_cast<Layered*>(e);
        // Also catches a walk that flattens the entity of depth 0: the fake host would have
        // replaced it with a plain KtDbEntity, and this cast would give null.
        ASSERT_NE(layered, nullptr);
        EXPECT_EQ(layered->depth, 0);
    }
    EXPECT_EQ(dwg->Left3D(), 0);
}

TEST_F(KtDwgTest, AChildTakesItsParentsPalette)
{
    auto parent = NewDrawing();
    KtTbl* theirs = parent->GetPalettePtr();
    ASSERT_GT(theirs->GetCount(), 8);
    // Changed before the child is created, so a child that merely built the default palette would
    // not have this name.
    theirs->SetRowName(9, "Moss");
    // Built directly because NewDrawing has no way to pass a parent. Declared after the parent,
    // the child is also destroyed before it.
    KtDwg child(parent.get(), kDwgChild | kDwgParentPalette);
    ASSERT_TRUE(child.Create());
    KtTbl* mine = child.GetPalettePtr();
    ASSERT_EQ(mine->GetCount(), theirs->GetCount());
    EXPECT_EQ(mine->GetRowName(9), "Moss");
    for (int row = 0; row < theirs->GetCount(); ++row) {
        // The two start out different, so rows that fail to fill them don't compare as equal.
        uint32_t a = 1, b = 2;
        theirs->GetRowData(row, &a, sizeof a);
        mine->GetRowData(row, &b, sizeof b);
        EXPECT_EQ(a, b) << row;
    }
}

TEST_F(KtDwgTest, TheBlitThresholdRedrawsTheViewsAtZero)
{
    auto dwg = NewDrawing();
    // The return value is the threshold that was in force before, 0 at first and 7 on the next
    // call. A threshold other than zero leaves the views alone.
    EXPECT_EQ(dwg->SetBlitThreshold(7), 0u);
    EXPECT_EQ(m_host.plan.log, "");
    KtIni::SetBool(kAutoRedraw, true);
    EXPECT_EQ(dwg->SetBlitThreshold(0), 7u);
    EXPECT_EQ(m_host.plan.log, "full;");
    KtIni::SetBool(kAutoRedraw, false);
    // The threshold is already 0, and the views are still told again. The auto redraw setting
    // decides between "full;" and "dc;", and the log is not emptied in between, so both entries
    // show.
    dwg->SetBlitThreshold(0);
    EXPECT_EQ(m_host.plan.log, "full;dc;");
}

TEST_F(KtDwgTest, ALongPathIsKeptWholeBySaveAndOpen)
{
    // 99 folders of ten characters (15 bytes: "ä" takes two, "花" and "園"
    // three) and a ten-character name: 1000 characters, 1495 bytes.
    std::string path;
    for (int i = 0; i < 99; ++i)
        path += "/gärten-花園";
    path += "/plan1.vgd";
    // Stops the test at once if the literals were compiled with another encoding, since the byte
    // count is what makes this path long.
    ASSERT_EQ(path.size(), 1495u);
    auto dwg = NewDrawing();
    FilterHost filters;
    KtDocHost* previous = KtSetDocHost(&filters);
    KtMemFile file;
    KtDwgFileInfo info;
    info.path = path;
    info.filter = 0;
    info.file = &file;
    EXPECT_EQ(dwg->Save(&info), 1);
    EXPECT_EQ(dwg->FileInfo().path, path);
    // The save reports the path to the host once, and whole.
    EXPECT_EQ(m_host.recent, (std::vector<std::string>{path}));

    auto other = NewDrawing();
    // A new file over the saved bytes, so the open doesn't depend on where the first file's
    // position was left.
    KtMemFile back(file.GetData());
    KtDwgFileInfo opened;
    opened.path = path;
    opened.filter = 0;
    opened.file = &back;
    EXPECT_EQ(other->Open(&opened), 1);
    EXPECT_EQ(other->FileInfo().path, path);
    KtSetDocHost(previous);
}

TEST_F(KtDwgTest, AnOpenedDrawingIsFittedUnlessItsSourceKeepsTheSheet)
{
    // The factory has to be in place before the tables are built again, because the rows get their
    // descriptors at that moment.
    KtApp::FilterFactory previousFactory = KtApp::SetFilterFactory(KtFilterCreate);
    // Frees the old tables first. With the assignment alone, the new ones would be built while the
    // old ones still exist.
    m_tables.reset();
    m_tables = KtTablesInitTables(); // the filter-type table's rows hold their descriptors
    EveryFilterHost filters;
    KtDocHost* previous = KtSetDocHost(&filters);
    // Capabilities of the source's descriptor: 0x18 (sheet aware) for the
    // native files 1, 13, 29 and 34, 0xC0 for the DXF import 18; filter 3
    // has no descriptor.
    const struct {
        int32_t source;
        // Sources with a bit of 0x18 in their capabilities are only updated. The others are fitted
        // and also get a variant from the host. Source 18 has a descriptor, but 0xC0 shares no bit
        // with 0x18, so it is treated like source 3, which has none.
        int command;
        bool fitted;
    } cases[] = {
        {1, kViewCmdUpdate, false}, {13, kViewCmdUpdate, false}, {29, kViewCmdUpdate, false},
        {34, kViewCmdUpdate, false}, {18, kViewCmdFit, true}, {3, kViewCmdFit, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        auto dwg = NewDrawing();
        // The content doesn't matter, since the null filter reads none of it.
        KtMemFile file(std::vector<uint8_t>{1, 2, 3, 4});
        KtDwgFileInfo info;
        info.path = m_folder + "/garden.vdn";
        info.filter = c.source;
        info.file = &file;
        ASSERT_EQ(dwg->Open(&info), 1);
        ASSERT_EQ(dwg->FileInfo().sourceFilter, c.source);
        // The host serves all the cases, so what earlier steps recorded must not count for this
        // one.
        m_host.variants.clear();
        EXPECT_EQ(dwg->PostProcess(0), c.command);
        EXPECT_EQ(m_host.variants, c.fitted ? std::vector<int>{511} : std::vector<int>{});
    }
    // Nothing to look up: a child drawing, and a drawing read by no filter.
    auto fresh = NewDrawing();
    EXPECT_EQ(fresh->PostProcess(0), 0);
    KtDwg child(nullptr, kDwgChild);
    ASSERT_TRUE(child.Create());
    EXPECT_EQ(child.PostProcess(0), 0);
    KtSetDocHost(previous);
    KtApp::SetFilterFactory(previousFactory);
}

TEST_F(KtDwgTest, AnOlderBackgroundPictureIsLeftOutWithAWarning)
{
    auto dwg = NewDrawing();
    FilterHost filters;
    KtDocHost* previous = KtSetDocHost(&filters);
    KtMemFile file(std::vector<uint8_t>{1, 2, 3, 4});
    KtDwgFileInfo info;
    info.path = m_folder + "/old.vgd";
    info.filter = 0;
    info.file = &file;
    // The warning is about the background picture, so the overlay is made visible before the file
    // is opened.
    dwg->SetOverlayVisible(1);
    // A newer file keeps its picture in an entity: nothing to tell.
    filters.filter.versionFound = 415;
    // Boxes and status lines are added up because the test fixes only that the user is told, not
    // which way.
    size_t shown = m_out.boxes.size() + m_out.status.size();
    EXPECT_EQ(dwg->Open(&info), 1);
    // Open writes the version it found back into info, so the same structure can serve for the
    // second file.
    EXPECT_EQ(info.version, 415);
    EXPECT_EQ(m_out.boxes.size() + m_out.status.size(), shown);
    filters.filter.versionFound = 400;
    shown = m_out.boxes.size() + m_out.status.size();
    EXPECT_EQ(dwg->Open(&info), 1);
    EXPECT_EQ(info.version, 400);
    EXPECT_GT(m_out.boxes.size() + m_out.status.size(), shown);
    KtSetDocHost(previous);
}

TEST_F(KtDwgTest, UserCoordinateSystemsStepBackAndForth)
{
    auto dwg = NewDrawing();
    EXPECT_FALSE(dwg->PreviousUCS());
    KtGeMatrix3d a;
    a(0, 3) = 1;
    KtGeMatrix3d b;
    b(0, 3) = 2;
    dwg->SetUCS(a);
    dwg->SetUCS(b);
    EXPECT_TRUE(dwg->PreviousUCS());
    EXPECT_DOUBLE_EQ(dwg->UCS()(0, 3), 1);
    EXPECT_TRUE(dwg->PreviousUCS());
    // The start, a and b form a history of three. Two steps back from b reach the start, and a
    // third step finds nothing and returns false.
    EXPECT_DOUBLE_EQ(dwg->UCS()(0, 3), 0); // the one before the first change
    EXPECT_FALSE(dwg->PreviousUCS());
    EXPECT_TRUE(dwg->NextUCS());
    EXPECT_TRUE(dwg->NextUCS());
    EXPECT_DOUBLE_EQ(dwg->UCS()(0, 3), 2);
    EXPECT_FALSE(dwg->NextUCS());
    // Axes turned by a quarter: x points along (0, 1, 0) and y along (-1, 0, 0), whose cross
    // product is the given z axis (0, 0, 1). The origin goes into column 3, so 5 is read back at
    // (0, 3).
    dwg->SetUCS(AcGePoint3d(5, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0), AcGeVector3d(0, 0, 1));
    EXPECT_DOUBLE_EQ(dwg->UCSNormal().z, 1);
    EXPECT_DOUBLE_EQ(dwg->UCS()(0, 3), 5);
    dwg->DeleteUCS();
    EXPECT_EQ(dwg->UCS(), KtGeMatrix3d());
}

TEST_F(KtDwgTest, TheStencilIsReplacedAndOwned)
{
    auto dwg = NewDrawing();
    auto bar = std::make_unique<KtStencilBar>();
    bar->data = {1, 2};
    // The drawing takes the bar over and the local pointer is null from here on, so the checks
    // below ask the drawing for it.
    EXPECT_EQ(dwg->SetStencilToolbar(std::move(bar), "Beds"), 1);
    EXPECT_EQ(dwg->StencilBarName(), "Beds");
    EXPECT_EQ(dwg->StencilBar()->data.size(), 2u);
    // A null bar removes the stored one, and a null name reads back as an empty string.
    dwg->SetStencilToolbar(nullptr, nullptr);
    EXPECT_EQ(dwg->StencilBar(), nullptr);
    EXPECT_EQ(dwg->StencilBarName(), "");
}

} // namespace

TEST_F(KtDwgTest, EntitiesFindTheirLayersFieldsAndPensInTheDrawingsTables)
{
    auto dwg = NewDrawing();
    KtDbDrawing* host = dwg->EntityHost();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->LayerName(0), "1");
    uint32_t state = 0;
    ASSERT_TRUE(host->LayerState(0, state));
    EXPECT_EQ(state, 0x80u);
    auto* layers = dynamic_cast<KtTbl_LAYER*>(dwg->GetLayerPtr());
    ASSERT_NE(layers, nullptr);
    const int trees = layers->AddLAY("Trees", nullptr, KtLayer::kMasked, 0, 0, 0, 0);
    int32_t found = -1;
    ASSERT_TRUE(host->FindLayer("Trees", found));
    EXPECT_EQ(found, trees);
    // The entity host compares layer names with regard to case too, so "trees" is not found
    // although "Trees" is there.
    EXPECT_FALSE(host->FindLayer("trees", found));

    // The stock pen is row 0, so a new combination becomes row 1. The -1 is stored as given and
    // comes back as the width.
    const int32_t pen = host->Merge(3, -1, 0);
    EXPECT_EQ(pen, 1);
    int32_t colour = 0, width = 0, style = 0;
    ASSERT_TRUE(host->GetActuals(pen, &colour, &width, &style));
    EXPECT_EQ(colour, 3);
    EXPECT_EQ(width, -1);
    // An unknown pen gives false, and this call passes null for the outputs it doesn't want.
    EXPECT_FALSE(host->GetActuals(300, nullptr, nullptr, nullptr));

    // The built-in fields with negative handles have names here as well, without any row in the
    // field table.
    EXPECT_EQ(host->FieldName(-3), "SymbolName");
    const int32_t height = host->MergeFLD("Height", KtField{{2, 10, 1}, 0});
    ASSERT_NE(height, KtDbDrawing::kNoRow);
    ASSERT_TRUE(host->FindField("Height", found));
    EXPECT_EQ(found, height);
    EXPECT_EQ(host->FieldDefinition(height), (KtField{{2, 10, 1}, 0}));

    // An entity names its layer in its record and finds it again by name.
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
    line.SetLayer(trees);
    KtMemFile file;
    KtSaveContext save(host, &file);
    line.Save_CAD3D(save);
    // Flushed before the bytes are copied out below, so that nothing remains in the save context.
    save.Flush();
    auto other = NewDrawing();
    // Another handle for the same name there.
    auto* otherLayers = dynamic_cast<KtTbl_LAYER*>(other->GetLayerPtr());
    // The extra layer moves "Trees" to another handle in this drawing. With equal handles the test
    // would pass even if the bare number were written to the file.
    otherLayers->AddLAY("A", nullptr, KtLayer::kEditable, 0, 0, 0, 0);
    const int otherTrees = otherLayers->AddLAY("Trees", nullptr, KtLayer::kEditable, 0, 0, 0, 0);
    ASSERT_NE(otherTrees, trees);
    KtMemFile in(file.GetData());
    KtLoad load(other->EntityHost(), &in);
    KtDbLine back;
    back.Load_CAD3D(load);
    // The line gets this drawing's own handle for "Trees", not the one it had when it was saved.
    EXPECT_EQ(back.Layer(), otherTrees);
}
