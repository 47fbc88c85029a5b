// The roof command and its bar controls: the controls the command shows, a
// click on a polygon (alone or in a group) that becomes a roof with the
// controls' values, a click beside one that says so, and the controls'
// checks and remembered values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtCmdRegistry.h"
#include "core/app/KtCommandTable.h"
#include "core/app/KtCtlRegistry.h"
#include "core/edit/CAD_AddRoof2D.h"
#include "core/edit/KtCmd_AecRoof.h"
#include "core/edit/KtCtl_Roof.h"
#include "core/edit/tests/KtEditControlsBar.h"
#include "core/edit/tests/KtEditDrawingTest.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbList.h"
#include "core/polys/KtDbPoly.h"
#include "core/tables/KtTblPalette.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfDrawTarget.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

// A quarter of pi, which is 45 degrees: the angle control gives and takes its number in radians.
constexpr double kQuarter = 0.78539816339744830962;
// Boxes() compares this with the whole message. If the command's wording changes, the tests that
// expect one such message fail, but those that expect none would pass without proving anything, so
// the two texts have to change together.
const char kNoRoofText[] = "Can't create a roof unless you select a closed polygon.";

// The edit bar with the roof command's controls.
class RecordingBar : public KtEditControlsBar {
public:
    // The bar makes its controls through the roof's own factory function, so Find() returns
    // working roof controls whose numbers and rows the tests can set and read back.
    RecordingBar() : KtEditControlsBar(KtRoofControlObject) {}
};

class KtCmdAecRoofTest : public KtEditDrawingTest {
protected:
    void SetUp() override
    {
        KtEditDrawingTest::SetUp();
        // The overhang and colour row are remembered outside the command and the fixture. Without
        // this call here and in TearDown, a test would start with the values an earlier one left,
        // and its result would depend on the order of the tests.
        KtRoofForgetValues();
        dwg->UndoClear();
        // The setter returns the face that was in use. TearDown puts it back, because bar is a
        // member of the fixture and the global pointer must not outlive it.
        m_barBefore = KtSetEditBarFace(&bar);
    }
    void TearDown() override
    {
        KtSetEditBarFace(m_barBefore);
        KtRoofForgetValues();
        KtEditDrawingTest::TearDown();
    }
    // Adds the closed rectangle (20, 20)-(60, 40) to the given list, or with null to the drawing
    // itself. It is added without an undo record, so a later Undo takes back only what the command
    // did and leaves the rectangle in place.
    KtDbPoly* Rectangle(KtDbList* into = nullptr)
    {
        std::vector<KtGePoint3d> pts = {{20, 20, 0}, {60, 20, 0}, {60, 40, 0}, {20, 40, 0}};
        KtGePoly record;
        record.m_count = 4;
        record.m_points = pts.data();
        record.m_flags = KtGePoly::kClosed;
        auto* poly = new KtDbPoly;
        EXPECT_EQ(poly->SetPOLY(record), KT_STATUS_OK);
        poly->AddToDwg(dwg->EntityHost(), into, KtDbEntity::kAddNoUndo);
        return poly;
    }
    std::unique_ptr<KtCmd_AecRoof> Begin()
    {
        // The view, drawing and flags are set before Init and Start run, as nothing sets them
        // afterwards. The caller owns the command, and as a local of the test body it is destroyed
        // before TearDown takes the bar and the drawing away.
        auto cmd = std::make_unique<KtCmd_AecRoof>();
        cmd->SetCommandID(kCmdAecRoof);
        cmd->SetView(view.get());
        cmd->SetDwg(dwg.get());
        // A drawing command, as the command table has it: Start opens the
        // pass's undo step.
        cmd->SetCommandFlags(kCmdFlagDrawing);
        EXPECT_NE(cmd->Init(0, 0), 0);
        cmd->Start();
        return cmd;
    }
    // The faces of the group added last, as their plan boxes.
    struct Box {
        double minX, minY, maxX, maxY;
    };
    // Relies on a new roof being the last entity of the drawing. An empty drawing, or a last
    // entity that is no group, gives an empty list. If no roof was made and the drawing ends in
    // some other group, that group's polygons come back instead, so callers check for four faces
    // before they use the result.
    std::vector<KtDbPoly*> RoofFaces() const
    {
        std::vector<KtDbPoly*> out;
        const std::vector<KtDbEntity*> all = InDrawing();
        auto* group = all.empty() ? nullptr : dynamic_cast<KtDbGroup*>(all.back());
        if (group)
            for (KtDbEntity* e : group->GetEntList()->Entities())
                if (auto* p = dynamic_cast<KtDbPoly*>(e))
                    out.push_back(p);
        return out;
    }
    static Box Extent(const std::vector<KtDbPoly*>& faces)
    {
        // The box starts inside out, so the first vertex sets all four sides. With no faces it
        // stays that way, and ExpectGrownBy then fails on every side.
        Box b{1e9, 1e9, -1e9, -1e9};
        for (KtDbPoly* f : faces)
            for (std::uint32_t i = 0; i < f->VertexCount(); ++i) {
                const KtGePoint3d& p = f->Points()[i];
                b.minX = std::min(b.minX, p.x), b.minY = std::min(b.minY, p.y);
                b.maxX = std::max(b.maxX, p.x), b.maxY = std::max(b.maxY, p.y);
            }
        return b;
    }
    // The rectangle (20, 20)-(60, 40) grown by o on every side.
    static void ExpectGrownBy(const Box& b, double o)
    {
        // With o = 10 the sides are expected at 10, 10, 70 and 50. A roof's inner vertices lie
        // within its eaves, so the extent of all faces measures the overhang alone.
        EXPECT_NEAR(b.minX, 20 - o, 1e-9);
        EXPECT_NEAR(b.minY, 20 - o, 1e-9);
        EXPECT_NEAR(b.maxX, 60 + o, 1e-9);
        EXPECT_NEAR(b.maxY, 40 + o, 1e-9);
    }
    size_t Boxes(const std::string& text)
    {
        return static_cast<size_t>(std::count_if(Ui().boxes.begin(), Ui().boxes.end(),
            [&](const PfMessageRequest& r) { return r.text == text; }));
    }
    // Null when the bar has no control of this id or the control holds no number. The colour
    // control is looked up as a KtCtlTable instead, since the tests need its row.
    KtCtlData* Data(int id) { return dynamic_cast<KtCtlData*>(bar.Find(id)); }
    static double Number(KtCtlData& c)
    {
        // GetNumber fills three values; the overhang and the angle are single numbers, so only the
        // first is handed on.
        double x = 0, y = 0, z = 0;
        EXPECT_NE(c.GetNumber(&x, &y, &z), 0);
        return x;
    }

    RecordingBar bar;

private:
    KtControlBarFace* m_barBefore = nullptr;
};

TEST_F(KtCmdAecRoofTest, FactoriesMakeTheCommandAndControlsByTheirIds)
{
    // Command 286's row names the class this folder registers.
    const KtCommandRow* row = KtCommandTableRow(286);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->className, nullptr);
    // The link from id to class is a string: the table row gives a class name and the registry
    // finds the creator by it. A name spelled differently in the two places shows up here as a
    // null creator.
    const KtCmdCreator makeCommand = KtFindCommandClass(row->className);
    ASSERT_NE(makeCommand, nullptr);
    std::unique_ptr<KtCmd> command(makeCommand());
    EXPECT_NE(dynamic_cast<KtCmd_AecRoof*>(command.get()), nullptr);
    // The controls by their ids, through the control-id table's classes.
    for (int id : {2643, 2644, 2645}) {
        SCOPED_TRACE(id);
        const KtCtlCreator make = KtFindControlClass(id);
        ASSERT_NE(make, nullptr);
        std::unique_ptr<KtCtl> control(make(id));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetControlID(), id);
    }
    // The loop above would accept any control that reports the right id. The casts here tie each
    // id to its own class.
    std::unique_ptr<KtCtl> colour(KtFindControlClass(2643)(2643));
    EXPECT_NE(dynamic_cast<KtCtl_RoofBaseColor*>(colour.get()), nullptr);
    std::unique_ptr<KtCtl> overhang(KtFindControlClass(2644)(2644));
    EXPECT_NE(dynamic_cast<KtCtl_RoofOverhang*>(overhang.get()), nullptr);
    std::unique_ptr<KtCtl> angle(KtFindControlClass(2645)(2645));
    EXPECT_NE(dynamic_cast<KtCtl_RoofAngle*>(angle.get()), nullptr);
}

TEST_F(KtCmdAecRoofTest, ApplicationMakesTheRoofControls)
{
    // The application's control factory, as the edit bar asks it.
    KtApp app;
    std::unique_ptr<KtCtl> colour(app.GetControlObject(2643));
    std::unique_ptr<KtCtl> overhang(app.GetControlObject(2644));
    std::unique_ptr<KtCtl> angle(app.GetControlObject(2645));
    // These are asserts because the lines below dereference the results, and a missing control has
    // to end the test here.
    ASSERT_NE(dynamic_cast<KtCtl_RoofBaseColor*>(colour.get()), nullptr);
    ASSERT_NE(dynamic_cast<KtCtl_RoofOverhang*>(overhang.get()), nullptr);
    ASSERT_NE(dynamic_cast<KtCtl_RoofAngle*>(angle.get()), nullptr);
    EXPECT_EQ(colour->GetControlID(), 2643);
    EXPECT_EQ(overhang->GetControlID(), 2644);
    EXPECT_EQ(angle->GetControlID(), 2645);
    // Made by the application, they start as on the bar: 45 degrees.
    ASSERT_TRUE(angle->Init());
    EXPECT_DOUBLE_EQ(Number(*dynamic_cast<KtCtlData*>(angle.get())), kQuarter);
}

TEST_F(KtCmdAecRoofTest, InitShowsTheThreeControlsInSet286)
{
    auto cmd = Begin();
    // The control set carries the command's own number, and the list fixes the order on the bar:
    // colour, overhang, angle.
    EXPECT_EQ(bar.calls, (std::vector<std::string>{"begin 286", "2643", "2644", "2645", "end"}));
    // Waiting for the pick: the prompt, one point at most, the pick cursor.
    EXPECT_EQ(cmd->GetPrompt(), 50163u);
    EXPECT_NE(std::find(Ui().status.begin(), Ui().status.end(), "Select polygon"), Ui().status.end());
    EXPECT_EQ(cmd->GetMaxSave(), 1u);
    // A set the bar already has is not filled again.
    bar.calls.clear();
    // With open off, the bar still records the begin call, but the command must then add no
    // controls and send no end.
    bar.open = false;
    auto again = Begin();
    EXPECT_EQ(bar.calls, (std::vector<std::string>{"begin 286"}));
}

TEST_F(KtCmdAecRoofTest, ControlsStartAtTheirValues)
{
    auto cmd = Begin();
    ASSERT_NE(Data(KtCtl_RoofAngle::kId), nullptr);
    EXPECT_DOUBLE_EQ(Number(*Data(KtCtl_RoofAngle::kId)), kQuarter);
    // U.S. customary units (the test settings): 4 inches.
    EXPECT_DOUBLE_EQ(Number(*Data(KtCtl_RoofOverhang::kId)), KtRoofDefaultOverhang());
    auto* colour = dynamic_cast<KtCtlTable*>(bar.Find(KtCtl_RoofBaseColor::kId));
    ASSERT_NE(colour, nullptr);
    // With the remembered values cleared, the colour starts at row 0. Table 30 is the one the
    // drop-down test below sees opened, and the 16 by 16 rectangle is the size of the swatch.
    EXPECT_EQ(colour->GetRow(), 0);
    EXPECT_EQ(colour->GetTable(), 30);
    EXPECT_EQ(colour->GetUserRect().Width(), 16);
    EXPECT_EQ(colour->GetUserRect().Height(), 16);
}

TEST_F(KtCmdAecRoofTest, ClickBesideAnyPolygonSaysSoAndGoesOn)
{
    Rectangle();
    auto cmd = Begin();
    // The point is 20 to the right of the rectangle and 40 above it, so neither an edge nor the
    // inside is hit.
    Click(*cmd, 80, 80);
    EXPECT_EQ(Boxes(kNoRoofText), 1u);
    EXPECT_EQ(InDrawing().size(), 1u);
    EXPECT_TRUE(host.sent.empty());
    // The command still takes the next click.
    Click(*cmd, 40, 20);
    EXPECT_EQ(RoofFaces().size(), 4u);
}

TEST_F(KtCmdAecRoofTest, ClickOnTheEdgeRoofsWithTheControlsValues)
{
    Rectangle();
    auto cmd = Begin();
    // The field is changed after Begin, so a roof grown by 10 shows that the command reads the
    // overhang at the click and not when it starts.
    Data(KtCtl_RoofOverhang::kId)->SetNumber(10, 0, 0, false);
    Click(*cmd, 40, 20);
    EXPECT_EQ(Boxes(kNoRoofText), 0u);
    const std::vector<KtDbPoly*> faces = RoofFaces();
    ASSERT_EQ(faces.size(), 4u);
    ExpectGrownBy(Extent(faces), 10);
    // One roof asks for exactly one redraw; a refused click asks for none, as the tests around
    // this one check.
    EXPECT_EQ(host.sent, std::vector<int>{kCmdRedrawAll});
}

TEST_F(KtCmdAecRoofTest, OverhangsThatGiveNoRoofSaySo)
{
    // -10 turns the 40 x 20 rectangle over; 1e300 leaves no number.
    KtDbPoly* rect = Rectangle();
    auto cmd = Begin();
    // At -10 the rectangle's height of 20 shrinks by 10 from both sides, 20 - 2 * 10 = 0, so no
    // area is left. 1e300 is itself a finite number, but its square is beyond the range of a
    // double.
    for (double overhang : {1e300, -1e300, -10.0}) {
        SCOPED_TRACE(overhang);
        Ui().boxes.clear();
        Data(KtCtl_RoofOverhang::kId)->ApplyNumber(kCtlClassDistance, overhang);
        // SetNumber comes second, so the field holds the raw value at the click whatever
        // ApplyNumber made of it.
        Data(KtCtl_RoofOverhang::kId)->SetNumber(overhang, 0, 0, false);
        Click(*cmd, 40, 20);
        EXPECT_EQ(Boxes(kNoRoofText), 1u);
        ASSERT_EQ(InDrawing().size(), 1u);
        EXPECT_EQ(InDrawing()[0], rect);
        EXPECT_TRUE(host.sent.empty());
    }
}

TEST_F(KtCmdAecRoofTest, RectangleInsideAGroupIsRoofed)
{
    auto* group = new KtDbGroup;
    group->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    Rectangle(group->GetEntList());
    auto cmd = Begin();
    // The middle of the right-hand edge, x = 60, of a polygon that lies in the group's list and
    // not directly in the drawing.
    Click(*cmd, 60, 30);
    EXPECT_EQ(Boxes(kNoRoofText), 0u);
    const std::vector<KtDbEntity*> all = InDrawing();
    // The roof goes into the drawing beside the source group, not into it, and the source group
    // stays first.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], group);
    const std::vector<KtDbPoly*> faces = RoofFaces();
    ASSERT_EQ(faces.size(), 4u);
    ExpectGrownBy(Extent(faces), KtRoofDefaultOverhang());
}

TEST_F(KtCmdAecRoofTest, WithoutABarTheDefaultsApply)
{
    KtSetEditBarFace(nullptr);
    Rectangle();
    KtRoofRememberRow(5);
    auto cmd = Begin();
    Click(*cmd, 40, 40);
    const std::vector<KtDbPoly*> faces = RoofFaces();
    ASSERT_EQ(faces.size(), 4u);
    // With no bar there is no overhang control to read, so the command uses its own constant, not
    // KtRoofDefaultOverhang().
    ExpectGrownBy(Extent(faces), KtCmd_AecRoof::kFallbackOverhang);
    KtSetEditBarFace(&bar);
}

TEST_F(KtCmdAecRoofTest, OneUndoStepRemovesTheRoof)
{
    KtDbPoly* rect = Rectangle();
    auto cmd = Begin();
    Click(*cmd, 40, 20);
    ASSERT_EQ(InDrawing().size(), 2u);
    // The four faces sit in one group made within one undo step, so a single Undo goes from two
    // entities back to the rectangle.
    dwg->Undo(true);
    ASSERT_EQ(InDrawing().size(), 1u);
    EXPECT_EQ(InDrawing()[0], rect);
}

TEST_F(KtCmdAecRoofTest, AngleOutsideTheOpenRightAngleIsRefused)
{
    // NaN has a row of its own because every ordered comparison with it is false: a test for "too
    // small or too large" alone would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        double value;
        bool refused;
    } rows[] = {
        {"90 degrees", 1.5707963267948966, true},
        {"0", 0.0, true},
        {"NaN", nan, true},
        {"-0.5 rad", -0.5, true},
        {"4 pi", 12.566370614359172, true},
        {"30 degrees", 0.5235987755982988, false},
        {"just below the right angle", 1.5707962, false},
    };
    auto cmd = Begin();
    KtCtlData* angle = Data(KtCtl_RoofAngle::kId);
    ASSERT_NE(angle, nullptr);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Ui().boxes.clear();
        // The raw value goes into the field first, so finding 45 degrees there afterwards shows
        // that the refusal replaced it. The accepted rows come last for this reason: they may
        // leave another angle in the field.
        angle->SetNumber(row.value, 0, 0, false);
        angle->ApplyNumber(kCtlClassAngle, row.value);
        if (row.refused) {
            ASSERT_EQ(Ui().boxes.size(), 1u);
            EXPECT_NE(Ui().boxes[0].text.find("must be between"), std::string::npos) << Ui().boxes[0].text;
            // rfind with position 0 can match only at the start of the text, so this checks how
            // the message begins.
            EXPECT_EQ(Ui().boxes[0].text.rfind("Value for '", 0), 0u) << Ui().boxes[0].text;
            EXPECT_DOUBLE_EQ(Number(*angle), kQuarter);
        } else {
            EXPECT_TRUE(Ui().boxes.empty());
        }
    }
}

TEST_F(KtCmdAecRoofTest, OverhangAndColourAreRememberedForTheNextCommand)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    {
        // The block destroys the first command before the second begins, so values found by the
        // second must have been kept outside the command.
        auto cmd = Begin();
        Data(KtCtl_RoofOverhang::kId)->ApplyNumber(kCtlClassDistance, 12.5);
        auto* colour = dynamic_cast<KtCtlTable*>(bar.Find(KtCtl_RoofBaseColor::kId));
        ASSERT_NE(colour, nullptr);
        colour->DropRow(3);
        // A value that is no number is not kept; the field shows the kept one.
        Data(KtCtl_RoofOverhang::kId)->ApplyNumber(kCtlClassDistance, nan);
        EXPECT_DOUBLE_EQ(Number(*Data(KtCtl_RoofOverhang::kId)), 12.5);
    }
    auto cmd = Begin();
    EXPECT_DOUBLE_EQ(Number(*Data(KtCtl_RoofOverhang::kId)), 12.5);
    EXPECT_EQ(dynamic_cast<KtCtlTable*>(bar.Find(KtCtl_RoofBaseColor::kId))->GetRow(), 3);
    // The angle starts at 45 degrees each time.
    EXPECT_DOUBLE_EQ(Number(*Data(KtCtl_RoofAngle::kId)), kQuarter);
}

TEST_F(KtCmdAecRoofTest, FacesTakeTheColourControlsRow)
{
    KtTbl_PALETTE* palette = KtTblPaletteOf(dwg.get());
    ASSERT_NE(palette, nullptr);
    palette->BeginPalette();
    palette->EndPalette();
    int approximated = 0;
    const int base = palette->Merge(PfRgb(200, 100, 50), nullptr, &approximated);
    // The four shades at 45 degrees, by hand (east, south, north, west).
    std::vector<int> shades;
    // Each shade is the base colour times one factor with the fraction dropped. A factor of 0.725
    // on (200, 100, 50) gives 145, 72.5 and 36.25, hence (145, 72, 36). Merging the shades first
    // yields the palette rows to compare with.
    for (PfColorRef rgb : {PfRgb(54, 27, 13), PfRgb(72, 36, 18), PfRgb(127, 63, 31), PfRgb(145, 72, 36)})
        shades.push_back(palette->Merge(rgb, nullptr, &approximated));
    // If a merge had only come near a colour, its row would not stand for the shade worked out by
    // hand.
    ASSERT_EQ(approximated, 0);
    Rectangle();
    auto cmd = Begin();
    dynamic_cast<KtCtlTable*>(bar.Find(KtCtl_RoofBaseColor::kId))->DropRow(base);
    Click(*cmd, 40, 20);
    const std::vector<KtDbPoly*> faces = RoofFaces();
    ASSERT_EQ(faces.size(), 4u);
    std::vector<int> rows;
    for (KtDbPoly* f : faces)
        rows.push_back(f->Property().PatternIndex());
    // Both lists are sorted because the order of the faces within the group is not part of what is
    // tested, only which rows they use.
    std::sort(rows.begin(), rows.end());
    std::sort(shades.begin(), shades.end());
    EXPECT_EQ(rows, shades);
}

TEST_F(KtCmdAecRoofTest, SwatchShowsTheRowsPaletteColour)
{
    KtTbl_PALETTE* palette = KtTblPaletteOf(dwg.get());
    ASSERT_NE(palette, nullptr);
    palette->BeginPalette();
    palette->EndPalette();
    int approximated = 0;
    const int row = palette->Merge(PfRgb(10, 200, 30), nullptr, &approximated);
    ASSERT_EQ(approximated, 0);
    KtCtl_RoofBaseColor colour;
    ASSERT_TRUE(colour.Init());
    colour.SetRow(row);
    std::unique_ptr<PfDrawTarget> image = PfDrawTarget::Image(40, 40);
    ASSERT_NE(image, nullptr);
    // The right and bottom of a CRect are exclusive: (4, 6, 20, 22) covers x 4 to 19 and y 6 to
    // 21. So (19, 21) is the last painted pixel and (20, 22) lies just outside.
    EXPECT_NE(colour.UserPaint(*image, CRect(4, 6, 20, 22)), 0);
    EXPECT_EQ(image->GetPixel(4, 6), PfRgb(10, 200, 30));
    EXPECT_EQ(image->GetPixel(19, 21), PfRgb(10, 200, 30));
    // Outside the swatch the image stays white.
    EXPECT_EQ(image->GetPixel(3, 6), PfRgb(255, 255, 255));
    EXPECT_EQ(image->GetPixel(20, 22), PfRgb(255, 255, 255));
    // Without an active drawing nothing is painted.
    host.dwg = nullptr;
    std::unique_ptr<PfDrawTarget> blank = PfDrawTarget::Image(40, 40);
    ASSERT_NE(blank, nullptr);
    colour.UserPaint(*blank, CRect(4, 6, 20, 22));
    EXPECT_EQ(blank->GetPixel(10, 10), PfRgb(255, 255, 255));
    host.dwg = dwg.get();
}

struct OpenedDropDown {
    int table = -1, row = -1, times = 0;
};
// A global, because the hook is a plain function and cannot carry state of its own. The test
// resets it before use.
OpenedDropDown g_opened;
bool RecordDropDown(KtCtl&, int table, int row, bool)
{
    g_opened = {table, row, g_opened.times + 1};
    return true;
}

TEST_F(KtCmdAecRoofTest, ColourDropDownOpensOnThePaletteAtTheCurrentRow)
{
    KtRoofRememberRow(12);
    auto cmd = Begin();
    auto* colour = dynamic_cast<KtCtlTable*>(bar.Find(KtCtl_RoofBaseColor::kId));
    ASSERT_NE(colour, nullptr);
    g_opened = {};
    const KtCtlDropDownOpen before = KtCtlSetDropDownOpen(RecordDropDown);
    colour->DropDown();
    // The hook is taken out right after the call, before any check, so it cannot stay installed
    // for later tests.
    KtCtlSetDropDownOpen(before);
    EXPECT_EQ(g_opened.times, 1);
    EXPECT_EQ(g_opened.table, 30);
    EXPECT_EQ(g_opened.row, 12);
}

TEST_F(KtCmdAecRoofTest, ColourRowsOutsideThePaletteStillRoof)
{
    for (int row : {-1, 2147483647}) {
        SCOPED_TRACE(row);
        // Empties the drawing for the next row. The loop ends only because Delete takes the entity
        // out of the list, which makes Head() move on to the next one.
        if (KtDbList* list = dwg->GetListMain())
            while (KtDbEntity* e = list->Head())
                e->Delete(KtDbEntity::kAddNoUndo);
        Rectangle();
        auto cmd = Begin();
        dynamic_cast<KtCtlTable*>(bar.Find(KtCtl_RoofBaseColor::kId))->DropRow(row);
        // The row is remembered as given, not clamped, so it is the roofing step that has to cope
        // with it.
        EXPECT_EQ(KtRoofRememberedRow(), row);
        Click(*cmd, 40, 20);
        const std::vector<KtDbPoly*> faces = RoofFaces();
        ASSERT_EQ(faces.size(), 4u);
        for (KtDbPoly* f : faces) {
            // Whatever row was chosen, each face must end up with a row for which the palette has
            // a colour.
            const PfColorRef rgb = KtTblPaletteOf(dwg.get())->GetRGB(f->Property().PatternIndex());
            EXPECT_NE(rgb, kColorNone);
        }
    }
}

} // namespace
