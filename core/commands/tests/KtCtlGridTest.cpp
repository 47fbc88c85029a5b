// The grid's edit bar: which controls the grid command puts on it in 2D and
// 3D programs, and what each control does to the drawing's grid variables,
// the program settings and the bar, with a recording bar in place of the
// window's.
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCmd_EditGrid.h"
#include "core/commands/KtCtl_Grid.h"
#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/document/KtDwg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableIdNames.h"
#include "core/util/KtCmdFlags.h"

namespace {

// Turns degrees into radians, the unit in which the tests hand angles to the fields: 60 * kDeg is
// about 1.0472.
constexpr double kDeg = std::numbers::pi / 180;
// A redraw shows up as this command id in the host's sent list; the host stores the id and draws
// nothing.
constexpr int kRedraw = 328;
// NaN compares false with every bound, so a range check that looks for values outside the range
// lets it through. The tests enter it to hold the fields to refusing it.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// An edit bar that records how it is filled and holds the grid's controls.
class GridBar : public KtQuietEditBar {
public:

    bool BeginControlSet(int id) override
    {
        calls.push_back("begin " + std::to_string(id));
        return open;
    }
    bool AddControl(int id, unsigned flags, bool) override
    {
        // Only whether the flags are zero is recorded, so the expected call lists do not depend on
        // the flag values.
        calls.push_back(std::to_string(id) + (flags ? " group" : ""));
        // The control is made at once, so that a test can look it up and initialise it after the
        // command has filled the bar.
        Put(id);
        return true;
    }
    bool AddCommand(int id, unsigned, bool) override
    {
        // Commands are logged but get no object, so FindData answers null for them.
        calls.push_back("command " + std::to_string(id));
        return true;
    }
    bool EndControlSet() override
    {
        calls.push_back("end");
        return true;
    }
    bool ReplaceControl(int oldId, int newId, unsigned) override
    {
        // An absent old field is refused before anything is logged or made, so a swap can only
        // succeed on a bar that already holds the field it takes away.
        if (!controls.count(oldId))
            return false;
        calls.push_back("replace " + std::to_string(oldId) + " " + std::to_string(newId));
        // Erasing deletes the old control. A reference that Control() returned for this id dangles
        // from here on.
        controls.erase(oldId);
        Put(newId);
        return true;
    }
    // The count test comes first because operator[] would insert an empty entry for an unknown id,
    // and Has() would then answer true for it.
    KtCtl* FindData(int id) override { return controls.count(id) ? controls[id].get() : nullptr; }

    void Put(int id)
    {
        // The bar owns what the factory returns. An id the factory does not know, such as 2944,
        // gives null and leaves no entry; putting an id a second time deletes the earlier control.
        if (KtCtl* control = KtGridControlObject(id))
            controls[id].reset(control);
    }
    bool Has(int id) const { return controls.count(id) != 0; }
    // Answers false for a control that is missing as well as for one that is disabled, so a test
    // that needs the difference asks Has() too.
    bool Enabled(int id) { return FindData(id) && FindData(id)->IsEnabled(); }

    bool open = true;
    std::vector<std::string> calls;
    std::map<int, std::unique_ptr<KtCtl>> controls;
};

// A host whose active command a test sets.
class GridHost : public KtCmdTestHost {
public:
    // The answer comes from this class's own pointer, not from activeCommand, where the base host
    // records what SetActiveCommand was given.
    KtCmd* ActiveCommand() override { return active; }
    KtCmd* active = nullptr;
};

// A command that tells when its rubber band is taken away, and what the
// grid's alignment was then.
class BandCmd : public KtCmd {
public:
    void Unrubberband(KtView* view, uint32_t) override
    {
        bandViews.push_back(view);
        // The value is read at the moment of the call, which is what makes the order of the two
        // steps testable. The -1 stands apart from the switch's 0 and 1 and means no call yet, or
        // no drawing to ask.
        alignWhenRemoved = dwg ? dwg->Variables().AlignToGrid : -1;
    }
    std::vector<KtView*> bandViews;
    KtDwg* dwg = nullptr;
    int alignWhenRemoved = -1;
};

// Puts a second host over the one KtCmdTest installs. Every view's drawing is then dwg, and the
// controls a test works with live in bar, which the code under test reaches only after UseBar().
class KtCtlGridTest : public KtCmdTest {
protected:
    void SetUp() override
    {
        KtCmdTest::SetUp();
        gridHost.activeView = view.get();
        gridHost.drawing = &dwg;
        // The host saved here is the base fixture's own, so it has to be installed after
        // KtCmdTest::SetUp() has run.
        m_before = KtSetCmdHost(&gridHost);
        // The settings are static and outlast a fixture. They are reset before and after each
        // test, so that a switch turned off in one does not reach the next.
        KtIni::ResetToDefaults();
    }
    void TearDown() override
    {
        KtIni::ResetToDefaults();
        // Hosts come off in the reverse order of SetUp. With the two calls swapped, the base
        // fixture's host would be installed last and stay so after the fixture is destroyed.
        KtSetCmdHost(m_before);
        KtCmdTest::TearDown();
    }
    KtVar& Var() { return dwg.Variables(); }
    void UseBar() { gridHost.editBar = &bar; }
    int Redraws() const
    {
        // The count runs from the start of the test and is not cleared, so loops take the value
        // before an edit and compare the difference.
        int n = 0;
        for (int id : gridHost.sent)
            n += id == kRedraw;
        return n;
    }
    template <class T>
    T& Control(int id)
    {
        // A control is made on first use and the same object is returned afterwards, so its state
        // carries over between the rows of a table. The reference holds until the bar replaces or
        // puts that id again.
        KtCtl* control = bar.FindData(id);
        if (!control) {
            bar.Put(id);
            control = bar.FindData(id);
        }
        T* typed = dynamic_cast<T*>(control);
        EXPECT_NE(typed, nullptr) << id;
        return *typed;
    }

    KtDwg dwg;
    GridHost gridHost;
    GridBar bar;

private:
    KtCmdHost* m_before = nullptr;
};

using Calls = std::vector<std::string>;

// ---- The grid command ------------------------------------------------------------------

TEST_F(KtCtlGridTest, WithoutAnEditBarTheCommandSetsItsCursorAndRunsTheBase)
{
    // The application's command factory makes it by its class name.
    const KtCmdCreator create = KtFindCommandClass("KtCmd_EditGrid");
    ASSERT_NE(create, nullptr);
    std::unique_ptr<KtCmd> made(create());
    EXPECT_NE(dynamic_cast<KtCmd_EditGrid*>(made.get()), nullptr);
    KtCmd_EditGrid cmd;
    EXPECT_NE(cmd.Init(0, 0), 0);
    EXPECT_EQ(cmd.GetCursorId(), 32);
}

TEST_F(KtCtlGridTest, TheCommandFillsTheBarForTheProgramAndTheGrid)
{
    // Whole call lists are compared, so the order counts too. Going from rectangular to circular
    // swaps 3030 for 3042 and 3032 for 3043; going from 2D to 3D adds 3035 in front and swaps 3033
    // and 3034 for 3040 and 3041.
    const struct {
        const char* name;
        bool threeD;
        int type;
        Calls calls;
    } rows[] = {
        {"2D rectangular", false, 0,
         {"begin 288", "command 333", "command 449", "3036 group", "3039 group", "3030", "3037 group", "3031", "3032",
          "3033 group", "3034", "2944 group", "end"}},
        {"2D circular", false, 1,
         {"begin 288", "command 333", "command 449", "3036 group", "3039 group", "3042", "3037 group", "3031", "3043",
          "3033 group", "3034", "2944 group", "end"}},
        {"3D rectangular", true, 0,
         {"begin 288", "command 333", "command 449", "3035 group", "3036 group", "3039 group", "3030", "3037 group",
          "3031", "3032", "3040 group", "3041", "2944 group", "end"}},
        {"3D circular", true, 1,
         {"begin 288", "command 333", "command 449", "3035 group", "3036 group", "3039 group", "3042", "3037 group",
          "3031", "3043", "3040 group", "3041", "2944 group", "end"}},
        // A grid type that is no row takes the fields of the rectangular grid.
        {"type -1", false, -1,
         {"begin 288", "command 333", "command 449", "3036 group", "3039 group", "3030", "3037 group", "3031", "3032",
          "3033 group", "3034", "2944 group", "end"}},
        {"type 2^31 - 1", false, INT32_MAX,
         {"begin 288", "command 333", "command 449", "3036 group", "3039 group", "3030", "3037 group", "3031", "3032",
          "3033 group", "3034", "2944 group", "end"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // A new bar for each row starts with an empty log and no controls left from the row
        // before.
        GridBar fresh;
        gridHost.editBar = &fresh;
        // The program kind and the grid type must both be set before Init, which chooses the
        // controls from them.
        commands.appFlags = r.threeD ? CAF_3D : 0;
        Var().GridType = r.type;
        KtCmd_EditGrid cmd;
        EXPECT_NE(cmd.Init(0, 0), 0);
        EXPECT_EQ(fresh.calls, r.calls);
        EXPECT_EQ(cmd.GetCursorId(), 32);
        // The angle field of an isometric or unknown grid is not for editing.
        if (fresh.Has(KtCtl_GridAngle::kId)) {
            auto* angle = static_cast<KtCtlData*>(fresh.FindData(KtCtl_GridAngle::kId));
            ASSERT_TRUE(angle->Init());
            // Types -1 and INT32_MAX get the same fields as type 0, so the disabled angle is what
            // tells them apart from a real rectangular grid.
            EXPECT_EQ(angle->IsEnabled(), r.type == 0 || r.type == 1);
        }
    }
    // The slot still points to the last row's bar, which died with its loop pass, so it is cleared
    // before the test goes on to teardown.
    gridHost.editBar = nullptr;
}

TEST_F(KtCtlGridTest, ABarThatBuildsNoSetGetsNoControls)
{
    UseBar();
    bar.open = false;
    KtCmd_EditGrid cmd;
    cmd.Init(0, 0);
    // A false answer from the start of the set ends the filling: neither commands nor controls
    // follow, and the end is not called either. The cursor is set all the same.
    EXPECT_EQ(bar.calls, (Calls{"begin 288"}));
    EXPECT_EQ(cmd.GetCursorId(), 32);
}

// ---- Grid type -------------------------------------------------------------------------------

TEST_F(KtCtlGridTest, CircularGridSwapsTheSpacingAndOffsetFieldsForAngles)
{
    UseBar();
    // The spacing and offset fields must be on the bar beforehand, because ReplaceControl refuses
    // an id that is absent. The angle field is there so that its enabled state can be watched.
    for (int id : {KtCtl_GridMajor::kId, KtCtl_GridOffset::kId, KtCtl_GridAngle::kId})
        bar.Put(id);
    auto& type = Control<KtCtl_GridType>(KtCtl_GridType::kId);
    ASSERT_TRUE(type.Init());
    EXPECT_EQ(type.GetTableId(), kTblIdGridType);
    EXPECT_EQ(type.GetStyle(), 0x2000u | kCtlStyleDropDown); // beside the drop-down button
    EXPECT_EQ(type.GetFlags(), 36u);

    // The row number is itself the grid type that gets stored.
    type.ApplyRow(1);
    EXPECT_EQ(Var().GridType, 1);
    EXPECT_TRUE(bar.Has(KtCtl_GridMajorAngle::kId));
    EXPECT_TRUE(bar.Has(KtCtl_GridOffsetAngle::kId));
    EXPECT_FALSE(bar.Has(KtCtl_GridMajor::kId));
    EXPECT_FALSE(bar.Has(KtCtl_GridOffset::kId));
    EXPECT_TRUE(bar.Enabled(KtCtl_GridAngle::kId));
    EXPECT_EQ(Redraws(), 1);

    type.ApplyRow(1); // the same type: no redraw
    EXPECT_EQ(Redraws(), 1);

    type.ApplyRow(3); // isometric left: the plain fields back, no grid angle
    EXPECT_EQ(Var().GridType, 3);
    EXPECT_TRUE(bar.Has(KtCtl_GridMajor::kId));
    EXPECT_TRUE(bar.Has(KtCtl_GridOffset::kId));
    EXPECT_FALSE(bar.Has(KtCtl_GridMajorAngle::kId));
    EXPECT_FALSE(bar.Enabled(KtCtl_GridAngle::kId));
    EXPECT_EQ(Redraws(), 2);

    // Rows that are no grid type change nothing.
    for (int row : {-1, 5, INT32_MAX, INT32_MIN}) {
        // A refused row must leave both the drawing's type and the control's own row at 3, so that
        // the field does not show a type the grid lacks.
        type.ApplyRow(row);
        EXPECT_EQ(Var().GridType, 3) << row;
        EXPECT_EQ(type.GetRow(), 3) << row;
    }
    EXPECT_EQ(Redraws(), 2);
}

// ---- Spacings and subdivisions ---------------------------------------------------------------

TEST_F(KtCtlGridTest, MajorSpacingKeepsTheSubdivisionCount)
{
    // The count is the old major spacing over the minor one: 12 / 3 gives 4, and the new minor
    // spacing is 24 / 4 = 6. With a minor spacing of 20 the quotient 12 / 20 is below one, so one
    // step is taken and the minor spacing becomes 24.
    const struct {
        const char* name;
        int minor;
        KtGePoint2d dots;
        KtGePoint2d want;
    } rows[] = {
        {"12 to 24 in four subdivisions", 1, {3, 3}, {6, 6}},
        {"minor style None keeps the minor spacing", 0, {3, 3}, {3, 3}},
        {"minor style Offset keeps it too", 2, {3, 3}, {3, 3}},
        {"no minor spacing counts as one step", 1, {0, 0}, {24, 24}},
        {"a minor spacing past the major one: one step", 1, {20, 20}, {24, 24}},
        {"a NaN minor spacing: one step", 1, {kNaN, kNaN}, {24, 24}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Var().GridLines = KtGePoint2d(12, 12);
        Var().GridDots = r.dots;
        Var().GridMinorStyleX = r.minor;
        auto& major = Control<KtCtl_GridMajor>(KtCtl_GridMajor::kId);
        // The control is the same object in every pass and last held 24, so Init is needed to load
        // the 12 just written to the drawing.
        ASSERT_TRUE(major.Init());
        EXPECT_EQ(major.GetField().values[0], 12);
        const int before = Redraws();
        major.ApplyNumber(0, 24);
        EXPECT_EQ(Var().GridLines.x, 24);
        EXPECT_EQ(Var().GridLines.y, 24);
        if (std::isnan(r.want.x)) {
            EXPECT_TRUE(std::isnan(Var().GridDots.x));
        } else {
            EXPECT_DOUBLE_EQ(Var().GridDots.x, r.want.x);
            EXPECT_DOUBLE_EQ(Var().GridDots.y, r.want.y);
        }
        EXPECT_EQ(Redraws(), before + 1);
    }
    // A value that is no number is not stored.
    auto& major = Control<KtCtl_GridMajor>(KtCtl_GridMajor::kId);
    major.ApplyNumber(0, kNaN);
    major.ApplyNumber(0, std::numeric_limits<double>::infinity());
    // The 24 is what the last row stored; NaN and infinity both left it alone.
    EXPECT_EQ(Var().GridLines.x, 24);
}

TEST_F(KtCtlGridTest, SubdivisionsDivideTheMajorSpacing)
{
    auto& sub = Control<KtCtl_GridSubdivision>(KtCtl_GridSubdivision::kId);
    // The two directions agree on the count, 12 / 3 and 8 / 2, which is the 4 the field shows
    // after Init.
    Var().GridLines = KtGePoint2d(12, 8);
    Var().GridDots = KtGePoint2d(3, 2);
    Var().GridMinorStyleX = 1;
    ASSERT_TRUE(sub.Init());
    EXPECT_TRUE(sub.GetField().integer);
    EXPECT_EQ(sub.GetField().minimum, 2);
    EXPECT_EQ(sub.GetField().maximum, 64);
    EXPECT_EQ(sub.GetField().style, 0x2001u);
    EXPECT_EQ(sub.GetField().numberType, 0x10101);
    EXPECT_EQ(sub.GetIcon(), 2423);
    EXPECT_EQ(sub.GetField().values[0], 4);
    EXPECT_TRUE(sub.IsEnabled());

    // Six subdivisions give 12 / 6 = 2 across and 8 / 6, about 1.33, up.
    sub.ApplyNumber(0, 6); // rectangular: both directions
    EXPECT_DOUBLE_EQ(Var().GridDots.x, 2);
    EXPECT_DOUBLE_EQ(Var().GridDots.y, 8.0 / 6);
    EXPECT_EQ(Redraws(), 1);

    // On a circular grid only x is divided, 12 / 3 = 4, while y takes the whole major spacing of
    // 8. The rays come from the major angle: 30 / 3 = 10 degrees.
    Var().GridType = 1; // circular: rings by spacing, rays by angle
    Var().GridMajorAngle = KtGeAngle(30 * kDeg);
    sub.ApplyNumber(0, 3);
    EXPECT_DOUBLE_EQ(Var().GridDots.x, 4);
    EXPECT_DOUBLE_EQ(Var().GridDots.y, 8);
    EXPECT_NEAR(double(Var().GridMinorAngle), 10 * kDeg, 1e-12);

    // The values 1 and 65 lie just outside the range of 2 to 64. A refused value neither changes
    // the spacing nor adds a redraw.
    for (double bad : {1.0, 65.0, 0.0, -4.0, kNaN}) {
        sub.ApplyNumber(0, bad);
        EXPECT_DOUBLE_EQ(Var().GridDots.x, 4) << bad;
    }
    EXPECT_EQ(Redraws(), 2);

    Var().GridMinorStyleX = 0;
    // The style was changed in the drawing behind the control's back, so the control has to be
    // told to read it again before its enabled state follows.
    sub.UpdateOnChange();
    EXPECT_FALSE(sub.IsEnabled());
}

TEST_F(KtCtlGridTest, MajorAngleDividesTheMinorAngleBySubdivisions)
{
    Var().GridLines = KtGePoint2d(12, 12);
    Var().GridDots = KtGePoint2d(3, 3);
    // The minor angle starts at 1 degree, which is no quarter of anything used here, so a result
    // of 15 can only come from the count of the spacings.
    Var().GridMinorAngle = KtGeAngle(1 * kDeg);
    auto& angle = Control<KtCtl_GridMajorAngle>(KtCtl_GridMajorAngle::kId);
    ASSERT_TRUE(angle.Init());
    Var().GridMinorStyleX = 0;
    // With minor style 0 the major angle is stored alone and the minor angle stays at 1 degree.
    angle.ApplyNumber(0, 60 * kDeg);
    EXPECT_NEAR(double(Var().GridMajorAngle), 60 * kDeg, 1e-12);
    EXPECT_NEAR(double(Var().GridMinorAngle), 1 * kDeg, 1e-12);
    Var().GridMinorStyleX = 1;
    // The count comes from the spacings, 12 / 3 = 4, so the minor angle becomes 60 / 4 = 15
    // degrees. The major angle is the same as before, yet this entry redraws as well.
    angle.ApplyNumber(0, 60 * kDeg);
    EXPECT_NEAR(double(Var().GridMinorAngle), 15 * kDeg, 1e-12);
    EXPECT_EQ(Redraws(), 2);
}

TEST_F(KtCtlGridTest, SnapSpacingChangesWithoutARedraw)
{
    auto& snap = Control<KtCtl_GridSnap>(KtCtl_GridSnap::kId);
    ASSERT_TRUE(snap.Init());
    // One entered number goes to both directions of the snap spacing.
    snap.ApplyNumber(0, 2.5);
    EXPECT_EQ(Var().GridSnap.x, 2.5);
    EXPECT_EQ(Var().GridSnap.y, 2.5);
    snap.ApplyNumber(0, kNaN);
    EXPECT_EQ(Var().GridSnap.x, 2.5);
    EXPECT_EQ(Redraws(), 0);
}

TEST_F(KtCtlGridTest, OffsetOriginAndAngleFieldsStoreTheirValues)
{
    auto& offset = Control<KtCtl_GridOffset>(KtCtl_GridOffset::kId);
    auto& offsetAngle = Control<KtCtl_GridOffsetAngle>(KtCtl_GridOffsetAngle::kId);
    auto& origin = Control<KtCtl_GridOrigin>(KtCtl_GridOrigin::kId);
    auto& gridAngle = Control<KtCtl_GridAngle>(KtCtl_GridAngle::kId);
    for (KtCtlData* c : std::initializer_list<KtCtlData*>{&offset, &offsetAngle, &origin, &gridAngle})
        ASSERT_TRUE(c->Init());
    EXPECT_EQ(offset.GetField().numberType, 0x4020103);
    EXPECT_EQ(offsetAngle.GetField().numberType, 0x30103);
    EXPECT_EQ(origin.GetField().count, 2);
    EXPECT_EQ(origin.GetField().numberType, 0x20508);

    offset.ApplyNumber(0, 1.5);
    EXPECT_EQ(Var().GridOffset, KtGePoint2d(1.5, 1.5));
    offsetAngle.ApplyNumber(0, 0.25);
    EXPECT_EQ(double(Var().GridOffsetAngle), 0.25);
    // The origin is a point in the plane: x and y are stored and the 9 is dropped.
    origin.ApplyXYZ(0, KtGePoint3d(4, -6, 9));
    EXPECT_EQ(Var().GridOrigin, KtGePoint2d(4, -6));
    gridAngle.ApplyNumber(0, 0.5);
    EXPECT_EQ(double(Var().GridAngle), 0.5);
    EXPECT_EQ(Redraws(), 4);
    // In a 2D program the grid's UCS follows its origin and angle.
    const KtGeMatrix3d ucs = dwg.UCS();
    // The last column of the matrix holds the translation, so its first two rows must equal the
    // origin just entered.
    EXPECT_NEAR(ucs.entry[0][3], 4, 1e-12);
    EXPECT_NEAR(ucs.entry[1][3], -6, 1e-12);

    offset.ApplyNumber(0, kNaN);
    // One bad coordinate refuses the whole point: y stays -6 although the 1 entered for it is a
    // proper number.
    origin.ApplyXYZ(0, KtGePoint3d(kNaN, 1, 0));
    gridAngle.ApplyNumber(0, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(Var().GridOffset, KtGePoint2d(1.5, 1.5));
    EXPECT_EQ(Var().GridOrigin, KtGePoint2d(4, -6));
    EXPECT_EQ(double(Var().GridAngle), 0.5);
    EXPECT_EQ(Redraws(), 4);
}

// ---- Minor styles ------------------------------------------------------------------------------

TEST_F(KtCtlGridTest, MinorStyleEnablesTheSubdivisionOrTheOffsetField)
{
    // The style control reaches the subdivision and offset fields through the host's bar, so
    // without this call their state could not follow the style.
    UseBar();
    bar.Put(KtCtl_GridSubdivision::kId);
    bar.Put(KtCtl_GridOffset::kId);
    auto& minorX = Control<KtCtl_GridMinorX>(KtCtl_GridMinorX::kId);
    auto& minorY = Control<KtCtl_GridMinorY>(KtCtl_GridMinorY::kId);
    ASSERT_TRUE(minorX.Init());
    EXPECT_EQ(minorX.GetTableId(), kTblIdGridMinorStyle);
    // Style 1 opens the subdivision field, 2 and 3 the offset field, and 0 neither. Rows 4 and -1
    // are refused and leave the state of style 0. The redraws are running totals, so the repeated
    // row 1 stays at 1.
    const struct {
        int row;
        bool subdivision, offset;
        int redraws;
    } rows[] = {{1, true, false, 1}, {1, true, false, 1}, {2, false, true, 2}, {3, false, true, 3},
                {0, false, false, 4}, {4, false, false, 4}, {-1, false, false, 4}};
    for (const auto& r : rows) {
        minorX.ApplyRow(r.row);
        if (r.row >= 0 && r.row <= 3) {
            EXPECT_EQ(Var().GridMinorStyleX, r.row);
            // Choosing the x style sets the y style along with it.
            EXPECT_EQ(Var().GridMinorStyleY, r.row);
        }
        EXPECT_EQ(bar.Enabled(KtCtl_GridSubdivision::kId), r.subdivision) << r.row;
        EXPECT_EQ(bar.Enabled(KtCtl_GridOffset::kId), r.offset) << r.row;
        EXPECT_EQ(Redraws(), r.redraws) << r.row;
    }
    // On a circular grid the offset field is the angle's.
    Var().GridType = 1;
    bar.Put(KtCtl_GridOffsetAngle::kId);
    minorX.ApplyRow(2);
    EXPECT_TRUE(bar.Enabled(KtCtl_GridOffsetAngle::kId));

    // The y style is stored alone: x keeps the 2 set just before.
    minorY.ApplyRow(3);
    EXPECT_EQ(Var().GridMinorStyleY, 3);
    EXPECT_EQ(Var().GridMinorStyleX, 2);
    const int redraws = Redraws();
    minorY.ApplyRow(3);
    minorY.ApplyRow(9);
    EXPECT_EQ(Redraws(), redraws);
    EXPECT_EQ(Var().GridMinorStyleY, 3);
}

// ---- Limits ------------------------------------------------------------------------------------

TEST_F(KtCtlGridTest, LimitsPastTheOtherCornerSwap)
{
    // The corners swap per axis. A minimum of (15, 5) against a maximum of (10, 20) exchanges x
    // only, giving 10 to 15 across and 5 to 20 up. Equal values are accepted as they are. The z
    // range of -1 to 5 stays, whatever z is entered.
    const struct {
        const char* name;
        bool minimum;
        KtGePoint3d entered;
        KtGeBox3d want;
    } rows[] = {
        {"minimum inside", true, {2, 3, 0}, {2, 3, -1, 10, 20, 5}},
        {"minimum x past the maximum", true, {15, 5, 0}, {10, 5, -1, 15, 20, 5}},
        {"minimum equal to the maximum", true, {10, 20, 0}, {10, 20, -1, 10, 20, 5}},
        {"maximum inside", false, {8, 9, 0}, {0, 0, -1, 8, 9, 5}},
        {"maximum x below the minimum", false, {-3, 25, 0}, {-3, 0, -1, 0, 25, 5}},
    };
    // An edit of one corner can move the other, so the two fields must be able to find each other
    // on the bar.
    UseBar();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Var().GridLimits.set(AcGePoint3d(0, 0, -1), AcGePoint3d(10, 20, 5));
        auto& lo = Control<KtCtl_GridMinimum>(KtCtl_GridMinimum::kId);
        auto& hi = Control<KtCtl_GridMaximum>(KtCtl_GridMaximum::kId);
        ASSERT_TRUE(lo.Init());
        ASSERT_TRUE(hi.Init());
        const int before = Redraws();
        if (r.minimum)
            lo.ApplyXYZ(0, r.entered);
        else
            hi.ApplyXYZ(0, r.entered);
        EXPECT_EQ(Var().GridLimits.Min(), r.want.Min());
        EXPECT_EQ(Var().GridLimits.Max(), r.want.Max());
        // Both fields show the limits again.
        EXPECT_EQ(lo.GetField().values[0], r.want.Min().x);
        EXPECT_EQ(lo.GetField().values[1], r.want.Min().y);
        EXPECT_EQ(hi.GetField().values[0], r.want.Max().x);
        EXPECT_EQ(hi.GetField().values[1], r.want.Max().y);
        EXPECT_EQ(Redraws(), before + 1);
    }
    auto& lo = Control<KtCtl_GridMinimum>(KtCtl_GridMinimum::kId);
    lo.ApplyXYZ(0, KtGePoint3d(kNaN, 0, 0));
    // The minimum is still the one left by the last row of the table.
    EXPECT_EQ(Var().GridLimits.Min(), KtGePoint3d(-3, 0, -1));
}

// ---- Switches --------------------------------------------------------------------------------

TEST_F(KtCtlGridTest, SwitchesSetTheirSettingAndRedrawWhereTheViewChanges)
{
    const struct {
        int id;
        int setting;
        bool redraw;
    } rows[] = {{KtCtl_ShowGrid::kId, kDisplayGrid, true},
                {KtCtl_ShowRuler::kId, kDisplayRulers, false},
                {KtCtl_ShowTriad::kId, kDisplayTriad, true}};
    for (const auto& r : rows) {
        // The three switches are driven through their common base class, so one loop serves them
        // all.
        auto& box = Control<KtCtlCheckBox>(r.id);
        ASSERT_TRUE(box.Init());
        EXPECT_EQ(box.GetStyle(), 0x2000u);
        EXPECT_EQ(box.GetCheck(), 1) << r.id; // every one is on by default
        const int before = Redraws();
        box.SetCheck(0);
        box.Apply();
        EXPECT_FALSE(KtIni::GetBool(r.setting)) << r.id;
        EXPECT_EQ(Redraws(), before + (r.redraw ? 1 : 0)) << r.id;
        box.SetCheck(1);
        box.Apply();
        EXPECT_TRUE(KtIni::GetBool(r.setting)) << r.id;
        // Here the setting changes without the box, and UpdateOnChange must bring the box in line
        // with it.
        KtIni::SetBool(r.setting, false);
        box.UpdateOnChange();
        EXPECT_EQ(box.GetCheck(), 0) << r.id;
    }
}

TEST_F(KtCtlGridTest, AlignToGridTakesTheRubberBandAwayFirst)
{
    BandCmd cmd;
    // The command gets the drawing so that it can note the alignment at the moment its band is
    // removed.
    cmd.dwg = &dwg;
    gridHost.active = &cmd;
    auto& align = Control<KtCtl_GridAlign>(KtCtl_GridAlign::kId);
    ASSERT_TRUE(align.Init());
    EXPECT_EQ(align.GetStyle(), 0x6000u);
    EXPECT_EQ(align.GetIconOn(), 3233);
    EXPECT_EQ(align.GetIconOff(), 3234);
    align.SetCheck(1);
    align.Apply();
    EXPECT_EQ(Var().AlignToGrid, 1);
    ASSERT_EQ(cmd.bandViews.size(), 1u);
    EXPECT_EQ(cmd.bandViews[0], view.get());
    EXPECT_EQ(cmd.alignWhenRemoved, 0); // before the switch changed
    // The switch must also work with no command active, when there is no band to remove. It also
    // keeps the host from pointing to cmd, which dies before the fixture.
    gridHost.active = nullptr;
    align.SetCheck(0);
    align.Apply();
    EXPECT_EQ(Var().AlignToGrid, 0);
}

// ---- Factory and no drawing ----------------------------------------------------------------------

TEST_F(KtCtlGridTest, EveryGridControlIdMakesItsControl)
{
    for (int id : {2942, 2955, 3030, 3031, 3032, 3033, 3034, 3035, 3036, 3037, 3038, 3039, 3040, 3041, 3042, 3043,
                   3058}) {
        std::unique_ptr<KtCtl> control(KtGridControlObject(id));
        ASSERT_NE(control, nullptr) << id;
        EXPECT_EQ(control->GetControlId(), id);
        // The application's control factory finds it too.
        const KtCtlCreator create = KtFindControlClass(id);
        ASSERT_NE(create, nullptr) << id;
        // The creator is given the id, and the control it makes must report that same id; the
        // caller owns the result.
        std::unique_ptr<KtCtl> made(create(id));
        EXPECT_EQ(made->GetControlId(), id);
    }
    // Ids 3029, 3044 and 3057 are direct neighbours of known ones. The command does put 2944 on
    // its bar, but it is not a control of this factory.
    for (int id : {0, 2944, 3029, 3044, 3057, -1})
        EXPECT_EQ(KtGridControlObject(id), nullptr) << id;
}

TEST_F(KtCtlGridTest, WithoutADrawingTheControlsChangeNothing)
{
    gridHost.drawing = nullptr;
    for (int id : {3030, 3031, 3032, 3033, 3034, 3039, 3040, 3041, 3042, 3043}) {
        std::unique_ptr<KtCtl> control(KtGridControlObject(id));
        auto* data = dynamic_cast<KtCtlData*>(control.get());
        ASSERT_NE(data, nullptr) << id;
        // The result of Init is left unchecked, since only the edits that follow matter: they must
        // get through with a null drawing.
        data->Init();
        // Each field gets both a number and a point, whichever kind it takes, so neither way in
        // may rely on a drawing.
        data->ApplyNumber(0, 3);
        data->ApplyXYZ(0, KtGePoint3d(1, 2, 3));
    }
    for (int id : {3036, 3037, 3038}) {
        std::unique_ptr<KtCtl> control(KtGridControlObject(id));
        auto* table = dynamic_cast<KtCtlTable*>(control.get());
        ASSERT_NE(table, nullptr) << id;
        table->Init();
        // Row 1 is a proper row for the grid type and the minor styles, so it is the absent
        // drawing and not the row that stops the change.
        table->ApplyRow(1);
    }
    EXPECT_EQ(Redraws(), 0);
}

} // namespace
