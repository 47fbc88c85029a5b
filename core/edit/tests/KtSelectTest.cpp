// The selection commands: one click (replace, keep, Shift toggles, empty
// space), the box rules (inside, crossing, Shift, equal corners) and the
// box walk agreeing with a walk over every entity, deleting (none, one,
// several) with one undo step, the Delete key of other commands, direct
// selection's press, drag radius, keys and pop, and the count message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/app/KtCommandTable.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwgHost.h"
#include "core/document/KtDwgSelection.h"
#include "core/edit/CAD_CmdSelect.h"
#include "core/edit/CAD_Draw.h"
#include "core/edit/CAD_Grips.h"
#include "core/edit/CAD_Select.h"
#include "core/edit/KtCmd_SelectDirect.h"
#include "core/edit/tests/KtEditDrawingTest.h"
#include "core/entities/CAD_Region.h"
#include "core/entities/KtAutoSelect.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtSet.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtView.h"
#include "core/render/KtViewHosts.h"
#include "core/tables/KtTblLayer.h"
#include "geometry/primitives/KtGeExtent.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Buf.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "platform/PfGdiTypes.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Virtual key codes of the keys the tests press.
constexpr unsigned kVkDelete = 0x2E;
constexpr unsigned kVkSubtract = 0x6D;
constexpr unsigned kVkRight = 0x27;
// Escape is a character code sent to Character(), whereas the kVk values above are key codes sent
// to KeyUp().
constexpr unsigned kCharEscape = 27;

// Fixture for the command tests. The base fixture supplies the drawing, the view and the recording
// host; this one adds the selection sets, the settings the expected numbers depend on, and helpers
// that turn world coordinates into entities, events and running commands.
class KtSelectTest : public KtEditDrawingTest {
protected:
    void SetUp() override
    {
        // The factory is installed before the base SetUp, so it is already in place when the
        // drawing comes into being and KtDwgGetSets can hand out sets below. The previous factory
        // is remembered for TearDown.
        m_factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        ASSERT_EQ(CAD_BufInit(), KT_STATUS_OK);
        KtEditDrawingTest::SetUp();
        host.drawing = dwg.get();
        sets = KtDwgGetSets(dwg.get());
        ASSERT_NE(sets, nullptr);
        // The click and drag test counts on this radius: 3 pixels is still a click, 4 is a drag.
        // Automatic redraw starts off, and the one test that needs it turns it on for itself.
        KtIni::SetIndex(kDragRadius, 4);
        KtIni::SetBool(kAutoRedraw, false);
        // Undo starts empty, so that UndoIsValid() in the tests counts just the steps the test
        // itself made.
        dwg->UndoClear();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the drawing goes first, while the buffers and
        // the selection factory it was set up with are still there.
        KtEditDrawingTest::TearDown();
        CAD_BufTerm();
        KtDwgSetSelectionFactory(m_factoryBefore);
    }
    // Set 0 is the user's selection, the one UserClear and UserAdd change. The order of the
    // entities matters, since the tests compare whole vectors.
    std::vector<KtDbEntity*> Selected() { return sets->GetSet(0)->Entities(); }
    using KtEditDrawingTest::Line;
    // A line added with flags (0: recorded in the open undo step).
    KtDbLine* Line(double x0, double y0, double x1, double y1, std::uint32_t flags)
    {
        // The entity is handed to the drawing by AddToDwg, and the tests keep just a plain pointer
        // to it. That pointer must not be followed once the entity has been deleted or undone.
        auto* line = new KtDbLine(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0));
        line->AddToDwg(dwg->EntityHost(), nullptr, flags);
        return line;
    }
    // A polyline through the points; bulges[i] bends the segment from point i.
    KtDbPoly* Poly(std::vector<KtGePoint3d> points, std::vector<double> bulges = {}, bool closed = false)
    {
        // One vertex for each point, even when fewer bulges are given: the points without one keep
        // the default of a new vertex.
        std::vector<KtGeVertex> vertices(points.size());
        for (size_t i = 0; i < bulges.size() && i < vertices.size(); ++i)
            vertices[i].bulge = bulges[i];
        // The KtGePoly merely points into the two vectors, so both have to stay alive and
        // unchanged until SetPOLY has returned.
        KtGePoly p;
        p.m_count = static_cast<std::uint32_t>(points.size());
        p.m_points = points.data();
        // Without bulges no vertex data is attached and the flag stays off, so plain polylines go
        // through the path that has no arcs to consider.
        if (!bulges.empty()) {
            p.m_vertices = vertices.data();
            p.m_flags |= KtGePoly::kHasVertexData;
        }
        if (closed)
            p.m_flags |= KtGePoly::kClosed;
        auto* poly = new KtDbPoly;
        EXPECT_EQ(poly->SetPOLY(p), KT_STATUS_OK);
        poly->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        return poly;
    }
    void Select(const std::vector<KtDbEntity*>& entities)
    {
        // Starts from an empty selection and adds in the order given, which is then the order
        // Selected() reports. The ASSERT leaves this helper alone, not the calling test.
        sets->UserClear(true, false);
        for (KtDbEntity* e : entities)
            ASSERT_TRUE(sets->UserAdd(e, false));
    }
    // The lines of the drawing as their end points, in list order.
    std::vector<std::vector<double>> LineEnds() const
    {
        std::vector<std::vector<double>> out;
        // Entities other than lines are skipped, so an empty result does not prove the drawing
        // empty. Tests that mean that look at InDrawing() itself.
        for (KtDbEntity* e : InDrawing())
            if (auto* line = dynamic_cast<KtDbLine*>(e))
                out.push_back({line->startPoint().x, line->startPoint().y, line->endPoint().x,
                    line->endPoint().y});
        return out;
    }
    size_t Beeps()
    {
        // Counts the warning beeps since the host began recording, so callers take the count
        // before and after a step and compare the difference.
        return static_cast<size_t>(std::count(Ui().sounds.begin(), Ui().sounds.end(), std::string("WarningBeep")));
    }
    // The view maps world (x, y) to pixel (x, 100 - y).
    static CPoint Device(double x, double y) { return CPoint(int(std::lround(x)), int(std::lround(100 - y))); }
    // Takes world coordinates and builds the event in pixels: world (5, 5) becomes pixel (5, 95).
    // The keys are the modifier and button flags the command will see.
    KtEvent Mouse(double x, double y, unsigned keys = 0)
    {
        KtEvent event(view.get(), 0);
        const CPoint p = Device(x, y);
        event.SetMouse(p.x, p.y, keys);
        return event;
    }
    KtEvent Key(unsigned code)
    {
        KtEvent event(view.get(), 0);
        event.SetKey(code, 1, 0, 0);
        return event;
    }
    // Sets direct selection up by hand in the order id, flags, Init, Start. Start also looks at
    // the selection as it is at that moment, so tests that care about that call it again after
    // changing the selection.
    std::unique_ptr<KtCmd_SelectDirect> Direct()
    {
        auto cmd = std::make_unique<KtCmd_SelectDirect>();
        cmd->SetCommandID(kCmdSelect);
        cmd->SetCommandFlags(kCmdFlagDrawing);
        cmd->Init(0, 0);
        cmd->Start();
        return cmd;
    }

    // Borrowed from the drawing. A test that calls dwg->Create() has to fetch it again before
    // using Selected() or Select().
    KtSets* sets = nullptr;

private:
    KtDwgSelectionFactory m_factoryBefore = nullptr;
};

// The mode is a sum of bits: 0x10 for inside or 0x20 for crossing, 0x100 added for toggling, and 1
// in each row. A release at x = 10 after a press at x = 50 with toggle gives 0x121.
TEST(KtSelectBoxModeTest, TheReleaseLeftOfThePressCountsCrossingEntities)
{
    // These are pixels, and x alone decides: the first two rows differ in the direction of y and
    // give the same mode, as do the next two.
    const struct {
        CPoint press, release;
        bool toggle;
        int mode;
    } rows[] = {
        {{10, 10}, {50, 50}, false, 0x11},
        {{10, 50}, {50, 10}, false, 0x11},
        {{50, 50}, {10, 10}, false, 0x21},
        {{50, 10}, {10, 50}, false, 0x21},
        {{10, 10}, {50, 50}, true, 0x111},
        {{50, 50}, {10, 10}, true, 0x121},
        {{30, 10}, {30, 50}, false, 0x11}, // level: not left of the press
        {{30, 30}, {30, 30}, true, 0x111},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.press.x) + "," + std::to_string(row.release.x));
        EXPECT_EQ(CAD_SelectBoxMode(row.press, row.release, row.toggle), row.mode);
    }
}

// The box 5..40 holds the first line whole. The second starts in it at x = 15 and leaves it at x =
// 40 on its way to 60, so it counts just for a crossing box. The third stays clear of it.
TEST_F(KtSelectTest, BoxesSelectInsideOrCrossingAndShiftToggles)
{
    KtDbLine* inside = Line(10, 10, 20, 20);
    KtDbLine* crossing = Line(15, 15, 60, 15);
    KtDbLine* outside = Line(70, 70, 80, 80);
    // The result tells whether anything is selected afterwards, not whether the box hit something:
    // an empty box with Shift keeps a member and returns true. In the after column kept members
    // come first, then the new ones in list order.
    const struct {
        const char* name;
        KtGePoint3d press, release;
        bool toggle;
        std::vector<KtDbEntity*> before, after;
        bool result;
    } rows[] = {
        {"left to right", {5, 5, 0}, {40, 40, 0}, false, {}, {inside}, true},
        {"left to right, upwards", {5, 40, 0}, {40, 5, 0}, false, {}, {inside}, true},
        {"right to left", {40, 40, 0}, {5, 5, 0}, false, {}, {inside, crossing}, true},
        {"replaces the selection", {5, 5, 0}, {40, 40, 0}, false, {outside}, {inside}, true},
        {"Shift takes a boxed member out", {5, 5, 0}, {40, 40, 0}, true, {inside, outside}, {outside}, true},
        {"Shift adds after the kept", {40, 40, 0}, {5, 5, 0}, true, {outside}, {outside, inside, crossing}, true},
        {"empty space clears", {50, 50, 0}, {60, 60, 0}, false, {inside}, {}, false},
        {"empty space with Shift keeps", {50, 50, 0}, {60, 60, 0}, true, {inside}, {inside}, true},
        {"equal corners", {15, 15, 0}, {15, 15, 0}, false, {}, {}, false},
        {"equal corners with Shift keep", {15, 15, 0}, {15, 15, 0}, true, {crossing}, {crossing}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row sets its own starting selection, so the rows do not depend on one another or on
        // their order.
        Select(row.before);
        EXPECT_EQ(CAD_SelectWorldBox(dwg.get(), view.get(), row.press, row.release, row.toggle), row.result);
        EXPECT_EQ(Selected(), row.after);
    }
}

// The window of a 3D view: 100 x 100 pixels and nothing to draw on.
class KtTestViewWindow : public KtViewWindow {
public:
    // The view needs just a size to map points into. The other members do nothing or answer null
    // or false, which is enough because the test maps and selects but draws nothing.
    bool GetClientRect(CRect& rect) override
    {
        rect = CRect(0, 0, 100, 100);
        return true;
    }
    bool GetWindowRect(CRect& rect) override { return GetClientRect(rect); }
    CPoint ClientToScreen(const CPoint& p) override { return p; }
    KtDC* GetKtDC() override { return nullptr; }
    void InvalidateBitmap() override {}
    void ResetFont() override {}
    void Invalidate(const CRect*, bool) override {}
    void UpdateWindow() override {}
    void ResetScrollPos(int) override {}
    void InvalidateRuler() override {}
    void SplitPanes() override {}
    void UnsplitPanes() override {}
    void SetStandardView(int) override {}
    bool ShowsRubberBand() override { return false; }
    void Unrubberband() override {}
    void Rubberband() override {}
    cairo_t* Surface() override { return nullptr; }
};

// The same box rules as for the world box, but with the corners given as pixels of a 3D view, so
// that the device path and the world path are held to one set of expectations.
TEST_F(KtSelectTest, DeviceBoxesOfA3DViewSelectByTheBoxRulesAsTheWorldBoxOverTheSamePixels)
{
    KtDbLine* inside = Line(10, 10, 20, 20);
    KtDbLine* crossing = Line(15, 15, 60, 15);
    Line(70, 70, 80, 80);
    // Looking straight down on the plan, parallel: the pixels of a world
    // box are the box the same world corners make on the screen.
    KtTestViewWindow window;
    KtView top(nullptr, KtView::k3D, nullptr, nullptr, &window);
    // The eye stands 200 above the middle of the plan and looks straight down. With the parallel
    // projection set next, a world rectangle stays a rectangle on the screen wherever it lies.
    top.SetView(KtGePoint3d(50, 50, 200), KtGePoint3d(50, 50, 0));
    top.SetParallel();
    KtGeExtent plan;
    plan.set(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 100, 0));
    top.SetView(plan, 1);
    // Corners are mapped by the view itself rather than by Device(), whose fixed formula belongs
    // to the fixture's plan view.
    const auto pixel = [&](double x, double y) {
        CPoint p;
        top.MapXYZ_WCtoDC(KtGePoint3d(x, y, 0), p, 0);
        return p;
    };
    // World right has to be screen right, or the rows named left to right would in fact be
    // crossing boxes and the expectations would be turned round.
    ASSERT_LT(pixel(5, 5).x, pixel(40, 40).x);
    // The empty box covers x from 85 to 95, to the right of all three lines, of which the furthest
    // ends at 80. In the Shift row both lines are hit: the member goes out and the other comes in.
    const struct {
        const char* name;
        double fromX, fromY, toX, toY;
        bool toggle;
        std::vector<KtDbEntity*> before, after;
        bool result;
    } rows[] = {
        {"left to right", 5, 5, 40, 40, false, {}, {inside}, true},
        {"right to left", 40, 40, 5, 5, false, {}, {inside, crossing}, true},
        {"right to left, downwards", 40, 5, 5, 40, false, {}, {inside, crossing}, true},
        {"Shift toggles", 40, 40, 5, 5, true, {inside}, {crossing}, true},
        {"empty space clears", 85, 5, 95, 40, false, {inside}, {}, false},
        {"empty space with Shift keeps", 85, 5, 95, 40, true, {inside}, {inside}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Select(row.before);
        EXPECT_EQ(CAD_SelectDeviceBox(dwg.get(), &top, pixel(row.fromX, row.fromY), pixel(row.toX, row.toY),
                      row.toggle),
            row.result);
        EXPECT_EQ(Selected(), row.after);
    }
}

// Shows that the outline decides, arcs included. A test by extent alone would wrongly select the
// corner, and one by chords alone would miss the half circle's lower part.
TEST_F(KtSelectTest, BoxesSelectPolylinesByTheirOutlineWithArcsNotByTheirExtentAlone)
{
    KtDbPoly* zigzag = Poly({{10, 10, 0}, {20, 30, 0}, {30, 10, 0}});
    // An L whose extent holds the box at (55..85, 20..45) though its two
    // sides stay clear of it.
    KtDbPoly* corner = Poly({{50, 10, 0}, {90, 10, 0}, {90, 50, 0}});
    // A half circle from (60,70) to (80,70) about (70,70), bulging down to
    // (70,60): its chord stays above y = 70.
    KtDbPoly* half = Poly({{60, 70, 0}, {80, 70, 0}}, {1.0});
    // The arc is 10 below its centre at (70, 60) and at x = 68 still lies at about y = 60.2. So
    // the box 68..72, 66..68 touches neither it nor the chord at y = 70, while 65..75, 58..64
    // crosses it.
    const struct {
        const char* name;
        KtGePoint3d press, release;
        std::vector<KtDbEntity*> after;
    } rows[] = {
        {"left to right round the zigzag", {5, 5, 0}, {40, 40, 0}, {zigzag}},
        {"left to right over half the zigzag", {5, 5, 0}, {20, 40, 0}, {}},
        {"right to left over half the zigzag", {20, 40, 0}, {5, 5, 0}, {zigzag}},
        {"crossing inside the corner's extent only", {85, 45, 0}, {55, 20, 0}, {}},
        {"crossing the corner's side", {95, 45, 0}, {85, 20, 0}, {corner}},
        {"crossing the arc below its chord", {75, 64, 0}, {65, 58, 0}, {half}},
        {"crossing between chord and arc", {72, 68, 0}, {68, 66, 0}, {}},
        {"left to right round the half circle", {58, 58, 0}, {82, 72, 0}, {half}},
        {"left to right round the chord only", {58, 65, 0}, {82, 72, 0}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Select({});
        CAD_SelectWorldBox(dwg.get(), view.get(), row.press, row.release, false);
        EXPECT_EQ(Selected(), row.after);
    }
}

// A solid fill counts as part of the entity for a crossing box, so a box that touches no side can
// still hit it. That holds as long as fills are drawn.
TEST_F(KtSelectTest, ACrossingBoxWithinAFilledAreaSelectsItButNotAnOutlineOrAHatch)
{
    // Three closed squares (10..50, 10..50) side by side in y: one filled
    // solid, one only an outline, one hatched.
    KtDbPoly* solid = Poly({{10, 10, 0}, {50, 10, 0}, {50, 50, 0}, {10, 50, 0}}, {}, true);
    solid->SetPattern(1, 0);
    KtDbPoly* outline = Poly({{60, 10, 0}, {95, 10, 0}, {95, 50, 0}, {60, 50, 0}}, {}, true);
    KtDbPoly* hatched = Poly({{10, 60, 0}, {50, 60, 0}, {50, 95, 0}, {10, 95, 0}}, {}, true);
    hatched->SetPattern(2, 0);
    // The box 20..30 lies wholly within the solid square and meets none of its sides. With
    // kFastPattern on, the same box selects nothing. The hatched square is hit just by its side at
    // x = 50, which the box 45..55 spans.
    const struct {
        const char* name;
        KtGePoint3d press, release;
        bool fastPattern;
        std::vector<KtDbEntity*> after;
    } rows[] = {
        {"crossing within the solid area", {30, 30, 0}, {20, 20, 0}, false, {solid}},
        {"inside within the solid area", {20, 20, 0}, {30, 30, 0}, false, {}},
        {"crossing within the solid area, fills not drawn", {30, 30, 0}, {20, 20, 0}, true, {}},
        {"crossing within the outline", {80, 30, 0}, {70, 20, 0}, false, {}},
        {"crossing within the hatch", {30, 80, 0}, {20, 70, 0}, false, {}},
        {"crossing the hatch's side", {55, 80, 0}, {45, 70, 0}, false, {hatched}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KtIni::SetBool(kFastPattern, row.fastPattern);
        Select({});
        CAD_SelectWorldBox(dwg.get(), view.get(), row.press, row.release, false);
        EXPECT_EQ(Selected(), row.after);
    }
    // SetUp does not set this switch, so leaving it on would carry over into the tests that
    // follow.
    KtIni::SetBool(kFastPattern, false);
    (void)outline;
}

// A NaN or an enormous value in one polyline must neither select it nor disturb the result for the
// others: the ordinary polyline is found in both box modes.
TEST_F(KtSelectTest, PolylinesWithPointsOrBulgesNoNumberCanHoldAreBoxedWithoutHarm)
{
    const double nan = std::nan("");
    KtDbPoly* plain = Poly({{10, 10, 0}, {20, 20, 0}});
    // The finite points of the odd polylines lie at x = 30 or more, or at y = 1e300, all outside
    // the box 5..25. Hitting one of them would therefore have to come from the bad number.
    Poly({{30, 10, 0}, {nan, 20, 0}, {40, 10, 0}});
    Poly({{50, 10, 0}, {60, 10, 0}}, {nan});
    Poly({{70, 10, 0}, {80, 10, 0}, {80, 20, 0}}, {1e300, -1e300}, true);
    Poly({{1e300, 1e300, 0}, {-1e300, 1e300, 0}});
    // The same two corners serve both modes: from low to high is an inside box, while swapping
    // them puts the release to the left and makes it crossing.
    for (const bool crossing : {false, true}) {
        SCOPED_TRACE(crossing);
        Select({});
        const KtGePoint3d low(5, 5, 0), high(25, 25, 0);
        CAD_SelectWorldBox(dwg.get(), view.get(), crossing ? high : low, crossing ? low : high, false);
        EXPECT_EQ(Selected(), std::vector<KtDbEntity*>{plain});
    }
}

// Compares the box selection with a simple pass that asks CAD_EntityInRegion2D about each entity
// in turn. Whatever the walk passes over must be something that test would have refused.
TEST_F(KtSelectTest, TheBoxWalkSelectsWhatAWalkOverEveryEntitySelectsInItsOrder)
{
    // The fixed seed makes a failing round come back on the next run with the same build. The
    // expectations are worked out from the entities themselves, so the test does not hang on
    // particular coordinates.
    std::mt19937 random(66);
    std::uniform_real_distribution<double> at(0.0, 100.0), size(0.0, 12.0);
    for (int i = 0; i < 1500; ++i) {
        const double x = at(random), y = at(random);
        // Each end is offset from the start by -6 to 6 in x and y, giving many short lines of
        // every direction, some reaching beyond the 0..100 square.
        Line(x, y, x + size(random) - 6, y + size(random) - 6);
    }
    const std::vector<KtDbEntity*> all = InDrawing();
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        KtGePoint3d press(at(random), at(random), 0), release(at(random), at(random), 0);
        // Toggling every third round and starting with a selection in odd rounds gives all four
        // combinations within six rounds: round 0 toggles with none, 1 replaces some, 2 replaces
        // none, 3 toggles some.
        const bool toggle = round % 3 == 0;
        std::vector<KtDbEntity*> before;
        if (round % 2)
            for (KtDbEntity* e : all)
                if (random() % 5 == 0)
                    before.push_back(e);
        Select(before);
        // The expected selection, by a plain pass over every entity with the
        // same region test.
        const int mode = CAD_SelectBoxMode(Device(press.x, press.y), Device(release.x, release.y), toggle);
        // The mode above comes from pixels, the box from world coordinates. A press at x = 30.4
        // and a release at 30.0 share pixel 30, so that drag is an inside box although it runs
        // slightly to the left.
        KtGeBox2d box(press.x, press.y, release.x, release.y);
        box.Normalize(1e-6);
        // An empty polygon: the box alone is the region.
        const KtGePoly none;
        std::vector<KtDbEntity*> kept, added;
        // Two cases fall through on purpose: a member hit while toggling goes out, and a member
        // missed without toggling is dropped by the replacement.
        for (KtDbEntity* e : all) {
            const bool hit = CAD_EntityInRegion2D(e, 1, box, none, mode, view.get());
            const bool was = std::find(before.begin(), before.end(), e) != before.end();
            if (hit && was && !toggle)
                kept.push_back(e);
            else if (hit && !was)
                added.push_back(e);
            else if (!hit && was && toggle)
                kept.push_back(e);
        }
        // Kept members come before the added ones, each group in list order. Merging both in one
        // pass over the list would give the right entities in the wrong order.
        kept.insert(kept.end(), added.begin(), added.end());
        CAD_SelectWorldBox(dwg.get(), view.get(), press, release, toggle);
        EXPECT_EQ(Selected(), kept);
        // The highlight flag has to follow membership for the whole drawing, so that an entity
        // dropped from the selection does not stay lit. The ASSERT stops at the first mismatch
        // instead of reporting hundreds.
        for (KtDbEntity* e : all)
            ASSERT_EQ(e->IsHighlighted() != 0, std::find(kept.begin(), kept.end(), e) != kept.end());
    }
}

// An arc through the angle 0 (its end angle below its start) is the short
// arc from -0.3 to 0.3 about (50, 50): x from 59.55 to 60. A box around it
// selects it, inside or crossing; a crossing box over the rest of its
// circle, at x = 40, does not.
TEST_F(KtSelectTest, AnArcThroughTheAngleZeroIsBoxedByItsOwnSweep)
{
    // The start angle is 2 pi - 0.3 and the end 0.3, so the sweep passes zero. Taking the smaller
    // angle as the start would give the long way round, from 0.3 to 2 pi - 0.3.
    auto* arc = Add(new KtDbArc(KtGePoint3d(50, 50, 0), 10, KtGeAngle(2 * kPi - 0.3), KtGeAngle(0.3)));
    // The arc spans y from about 47.04 to 52.96. In the last row the box 45..65 holds it, while
    // the full circle would stick out on the left to x = 40, so an extent taken from the circle
    // would fail there.
    const struct {
        KtGePoint3d press, release;
        bool selects;
    } boxes[] = {
        {{55, 45, 0}, {65, 55, 0}, true},  // inside
        {{65, 55, 0}, {55, 45, 0}, true},  // crossing, the arc wholly inside
        {{70, 51, 0}, {59.8, 49, 0}, true}, // crossing its middle
        {{45, 55, 0}, {35, 45, 0}, false}, // crossing the rest of the circle only
        {{45, 40, 0}, {65, 60, 0}, true},  // inside, the rest of the circle not
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(testing::Message() << b.press.x << "," << b.press.y << " to " << b.release.x << "," << b.release.y);
        Select({});
        EXPECT_EQ(CAD_SelectWorldBox(dwg.get(), view.get(), b.press, b.release, false), b.selects);
        // The return value and the selection are checked against the same flag, since true has to
        // mean that something is selected.
        EXPECT_EQ(Selected(), b.selects ? std::vector<KtDbEntity*>{arc} : std::vector<KtDbEntity*>{});
    }
}

// A drawing of lines, arcs, circles and polylines (open, closed, bulged) on
// layers of every state, boxed over and over, inside and crossing, with and
// without a selection to keep or toggle, while entities move, go and come
// between the boxes: the selection is what a plain pass over every entity
// selects, in list order, passing over the entities on background (2) and
// masked (4) layers as the region walk does.
TEST_F(KtSelectTest, ABoxOverAVariedDrawingOnLayersOfEveryStateSelectsWhatAPlainPassSelects)
{
    auto* table = static_cast<KtTbl_LAYER*>(dwg->GetLayerPtr());
    ASSERT_NE(table, nullptr);
    // Pairs a layer's handle with the state it was made with, so the expected result is worked out
    // without asking the layer table that the code under test may use.
    struct Layer {
        std::int32_t handle;
        std::uint32_t state;
    };
    // The current layer comes first because it exists already. The ones made below follow it, and
    // the last argument to AddLAY is therefore 1 for the first of them.
    std::vector<Layer> layers = {{dwg->EntityHost()->CurrentLayer(), KtLayer::kCurrent}};
    const std::pair<const char*, std::uint32_t> made[] = {{"Plan", KtLayer::kEditable},
        {"Paths", KtLayer::kEditable}, {"Locked", KtLayer::kBackground}, {"Hidden", KtLayer::kMasked},
        {"Further", KtLayer::kFurther}, {"Locked and hidden", KtLayer::kBackground | KtLayer::kMasked}};
    for (const auto& [name, state] : made) {
        const int handle =
            table->AddLAY(name, "", static_cast<KtLayer::eLayerState>(state), 1, 1, 0, static_cast<int>(layers.size()));
        // A negative handle means the layer was not made. Going on would put entities on a layer
        // that stateOf cannot find.
        ASSERT_GE(handle, 0) << name;
        layers.push_back({handle, state});
    }
    std::mt19937 random(94);
    std::uniform_real_distribution<double> at(0.0, 100.0), size(0.5, 14.0), turn(0.0, 2 * kPi);
    // Moves an entity to a random one of the seven layers after it has been added, so about three
    // in seven end up on a layer the walk has to pass over.
    auto place = [&](KtDbEntity* e) {
        e->SetLayer(layers[random() % layers.size()].handle);
        return e;
    };
    // Makes one entity of five kinds, chosen by the remainder of kind. The closed polyline carries
    // bulges of 0.4 and -1, the latter a half circle, so arcs bent either way are covered.
    auto one = [&](int kind) -> KtDbEntity* {
        const double x = at(random), y = at(random), s = size(random);
        switch (kind % 5) {
        case 0: return place(Line(x, y, x + s - 7, y + size(random) - 7));
        case 1: return place(Add(new KtDbArc(KtGePoint3d(x, y, 0), s / 2, KtGeAngle(turn(random)), KtGeAngle(turn(random)))));
        case 2: return place(Add(new KtDbCircle(KtGePoint3d(x, y, 0), s / 2)));
        case 3: return place(Poly({{x, y, 0}, {x + s, y, 0}, {x + s, y + s / 2, 0}, {x, y + s, 0}}, {0, 0.4, 0, -1}, true));
        default: return place(Poly({{x, y, 0}, {x + s, y + 1, 0}, {x + s / 2, y + s, 0}}));
        }
    };
    // The running index as the kind gives 240 of each.
    for (int i = 0; i < 1200; ++i)
        one(i);
    auto stateOf = [&](const KtDbEntity* e) {
        // Finds the state by the entity's layer handle. An unknown handle fails the test without
        // stopping it.
        for (const Layer& l : layers)
            if (l.handle == e->Layer())
                return l.state;
        ADD_FAILURE() << "an entity on no layer of the test";
        // An unsigned zero, because a lambda with several returns and no stated return type needs
        // the same type in each.
        return 0u;
    };
    // A plain translation: 3.5 in x and -2.25 in y, the offsets standing in the last place of the
    // first and second rows.
    const KtGeMatrix3d shift(1, 0, 0, 3.5, 0, 1, 0, -2.25, 0, 0, 1, 0, 0, 0, 0, 1);
    // Count how often each kind of hit occurred, so that the checks at the end can tell a thorough
    // run from one in which the boxes met nothing.
    std::size_t crossingHits = 0, insideHits = 0, skippedHits = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        // Between the boxes some entities move, some go and others come.
        if (round > 0) {
            // Moving entities after earlier boxes have run checks that a later box finds them at
            // their new place and not where they were before.
            std::vector<KtDbEntity*> now = InDrawing();
            for (int k = 0; k < 8; ++k)
                now[random() % now.size()]->TransformBy(shift);
            for (int k = 0; k < 3; ++k) {
                // The list is read again for every removal, so the pick cannot fall on an entity
                // deleted a moment ago.
                now = InDrawing();
                KtDbEntity* gone = now[random() % now.size()];
                // The selection is emptied before the entity goes, so that no set still names it
                // when it is deleted.
                sets->UserClear(true, false);
                gone->Delete(KtDbEntity::kAddNoUndo);
            }
            // Three go and five come, so the drawing grows by two a round, from 1200 to 1318 by
            // the last one.
            for (int k = 0; k < 5; ++k)
                one(static_cast<int>(random() % 5));
        }
        // Taken after the changes, so the expected pass runs over what is in the drawing when the
        // box is made.
        const std::vector<KtDbEntity*> all = InDrawing();
        // Boxes some pixels wide either way, so that the drag's direction is
        // plain on the screen.
        const double x0 = at(random), y0 = at(random);
        // The width is 4 to 31 either way, which rounding to pixels cannot turn round. The height
        // runs from -19.5 to 21, so it may be close to nothing.
        const double w = (random() % 2 ? 1 : -1) * (3 + size(random) * 2), h = size(random) * 3 - 21;
        const KtGePoint3d press(x0, y0, 0), release(x0 + w, y0 + h, 0);
        // Rounds 1, 5, 9 and so on toggle. All are odd, so toggling here meets a starting
        // selection; rounds 3, 7, 11 replace one, and even rounds begin with none.
        const bool toggle = round % 4 == 1;
        std::vector<KtDbEntity*> before;
        if (round % 2)
            for (KtDbEntity* e : all)
                if (random() % 6 == 0)
                    before.push_back(e);
        Select(before);
        const int mode = CAD_SelectBoxMode(Device(press.x, press.y), Device(release.x, release.y), toggle);
        KtGeBox2d box(press.x, press.y, release.x, release.y);
        box.Normalize(1e-6);
        const KtGePoly none;
        std::vector<KtDbEntity*> kept, added;
        for (KtDbEntity* e : all) {
            const bool hit = CAD_EntityInRegion2D(e, 1, box, none, mode, view.get());
            // Entities on these layers are passed over before the toggle rule, so even a member
            // that the box misses is not expected to stay when Shift is held. Their hits are
            // counted to show that the layer was the reason.
            if (stateOf(e) & (KtLayer::kBackground | KtLayer::kMasked)) {
                skippedHits += hit;
                continue;
            }
            (mode & 0x20 ? crossingHits : insideHits) += hit;
            const bool was = std::find(before.begin(), before.end(), e) != before.end();
            if (hit && was && !toggle)
                kept.push_back(e);
            else if (hit && !was)
                added.push_back(e);
            else if (!hit && was && toggle)
                kept.push_back(e);
        }
        kept.insert(kept.end(), added.begin(), added.end());
        // The result again says whether anything is selected, which with a toggle may be members
        // the box did not touch.
        EXPECT_EQ(CAD_SelectWorldBox(dwg.get(), view.get(), press, release, toggle), !kept.empty());
        EXPECT_EQ(Selected(), kept);
        for (KtDbEntity* e : all) {
            // The highlight of entities on the passed-over layers is left out of the comparison;
            // the selection itself was compared in full above.
            if (stateOf(e) & (KtLayer::kBackground | KtLayer::kMasked))
                continue;
            ASSERT_EQ(e->IsHighlighted() != 0, std::find(kept.begin(), kept.end(), e) != kept.end());
        }
    }
    // The boxes met entities of every kind of box and layer.
    EXPECT_GT(insideHits, 20u);
    EXPECT_GT(crossingHits, insideHits);
    EXPECT_GT(skippedHits, 10u);
}

// The rules for one click, with two lines at y = 50 and empty space at (50, 90). Each row checks
// the selection, the return value and the flag for a click on an existing member.
TEST_F(KtSelectTest, AClickReplacesKeepsOrTogglesAndEmptySpaceClearsUnlessShiftOrKeep)
{
    KtDbLine* a = Line(10, 50, 30, 50);
    KtDbLine* b = Line(60, 50, 80, 50);
    // The result is whether anything remains selected: taking out the last member with Shift gives
    // false although an entity was hit. The already flag is set just for a plain click on a
    // member, which leaves the whole set as it was.
    const struct {
        const char* name;
        std::vector<KtDbEntity*> before;
        double x, y;
        bool shift, keep;
        std::vector<KtDbEntity*> after;
        bool result, already;
    } rows[] = {
        {"picks", {}, 20, 50, false, false, {a}, true, false},
        {"a member keeps the set", {a, b}, 20, 50, false, false, {a, b}, true, true},
        {"replaces", {b}, 20, 50, false, false, {a}, true, false},
        {"Shift adds", {a}, 70, 50, true, false, {a, b}, true, false},
        {"Shift takes out", {a, b}, 20, 50, true, false, {b}, true, false},
        {"Shift takes out the last", {a}, 20, 50, true, false, {}, false, false},
        {"empty space clears", {a}, 50, 90, false, false, {}, false, false},
        {"empty space with Shift keeps", {a}, 50, 90, true, false, {a}, true, false},
        {"empty space kept", {a}, 50, 90, false, true, {a}, true, false},
        {"empty space, nothing selected", {}, 50, 90, false, false, {}, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Select(row.before);
        KtEvent click = Mouse(row.x, row.y, row.shift ? kEvtKeyShift : 0);
        // Cleared for each row, so a true left by an earlier click cannot pass for an answer to
        // this one.
        bool already = false;
        EXPECT_EQ(CAD_PickSelect(view.get(), &click, &already, row.keep), row.result);
        EXPECT_EQ(Selected(), row.after);
        EXPECT_EQ(already, row.already);
    }
}

// Deleting with a null entity means the selection. However many entities go, one undo step is made
// and a single Undo returns them all; with nothing selected there is a beep and no step.
TEST_F(KtSelectTest, DeletingNoneBeepsOneOrSeveralIsOneStepThatOneUndoBringsBack)
{
    const struct {
        const char* name;
        int selected;
    } rows[] = {{"none", 0}, {"one", 1}, {"several", 3}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row begins with a newly created drawing, so its four lines are the only ones. The
        // sets are fetched again because the earlier pointer belonged to the drawing's previous
        // contents.
        ASSERT_TRUE(dwg->Create());
        dwg->UndoClear();
        sets = KtDwgGetSets(dwg.get());
        ASSERT_NE(sets, nullptr);
        std::vector<KtDbEntity*> lines = {Line(10, 10, 20, 20), Line(30, 30, 40, 40), Line(50, 50, 60, 60),
            Line(70, 70, 80, 80)};
        const std::vector<std::vector<double>> before = LineEnds();
        Select(std::vector<KtDbEntity*>(lines.begin(), lines.begin() + row.selected));
        const size_t beeps = Beeps();
        CAD_DrawDelete(dwg.get(), nullptr);
        EXPECT_EQ(Beeps() - beeps, row.selected == 0 ? 1u : 0u);
        EXPECT_EQ(InDrawing().size(), 4u - row.selected);
        EXPECT_TRUE(Selected().empty());
        EXPECT_EQ(dwg->UndoIsValid(), row.selected ? 1 : 0);
        if (row.selected) {
            EXPECT_EQ(dwg->Undo(), 1);
            std::vector<std::vector<double>> after = LineEnds();
            std::vector<std::vector<double>> expected = before;
            // Both sides are sorted because the test asks that the lines come back, not that they
            // return to their former places in the list.
            std::sort(after.begin(), after.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(after, expected);
            // The undo used up the one step, which shows that the delete of several entities was
            // not split.
            EXPECT_EQ(dwg->UndoIsValid(), 0);
        }
    }
}

// A view of the drawing that counts how often it is invalidated.
class KtCountingDwgView : public KtDwgView {
public:
    bool Is3D() const override { return false; }
    AcGeVector3d LineOfSight() const override { return AcGeVector3d(0, 0, -1); }
    void SetPlaneUC(const AcGePoint3d&, const AcGeVector3d&) override {}
    // The one call that is counted. The delete test compares it with how many redraws a row should
    // cause.
    void InvalidateView() override { ++invalidated; }
    void InvalidateWindow() override {}
    void InvalidateRuler() override {}
    void Rubberband(unsigned) override {}
    void Unrubberband(unsigned) override {}
    void ReacquireContext(bool) override {}
    int invalidated = 0;
};
// Stands in for the program's drawing host and presents exactly one view, so one pass over the
// views adds at most what that pass asks of the single counter.
class KtOneViewDwgHost : public KtDwgHost {
public:
    void ForEachView(KtDwg&, const std::function<void(KtDwgView&)>& visit) override { visit(view); }
    KtCountingDwgView view;
};

TEST_F(KtSelectTest, WithAutomaticRedrawADeleteOfOneOrSeveralRedrawsTheViewsThatStillShowThem)
{
    KtOneViewDwgHost views;
    // The host is global and views is a local, so the previous one must be put back before the
    // test ends or a pointer to a dead object would remain.
    KtDwgHost* before = KtDwgSetHost(&views);
    // One redraw is expected for three entities just as for one: the views are invalidated per
    // delete, not per entity. With automatic redraw off, or with nothing to delete, the count
    // stays at 0.
    const struct {
        const char* name;
        int selected;
        bool autoRedraw;
        int invalidated;
    } rows[] = {
        {"one", 1, true, 1}, {"several", 3, true, 1}, {"one, erased itself", 1, false, 0},
        {"several, erased themselves", 3, false, 0}, {"none", 0, true, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KtIni::SetBool(kAutoRedraw, row.autoRedraw);
        std::vector<KtDbEntity*> lines = {Line(10, 10, 20, 20), Line(30, 30, 40, 40), Line(50, 50, 60, 60)};
        Select(std::vector<KtDbEntity*>(lines.begin(), lines.begin() + row.selected));
        // Reset after the lines are added and selected, so that just the delete is counted.
        views.view.invalidated = 0;
        CAD_DrawDelete(dwg.get(), nullptr);
        EXPECT_EQ(views.view.invalidated, row.invalidated);
        EXPECT_EQ(InDrawing().size(), 3u - row.selected);
        // Clears away what the row left, one entity at a time, so the next row again counts from
        // its own three lines.
        for (KtDbEntity* e : InDrawing())
            CAD_DrawDelete(dwg.get(), e);
    }
    KtIni::SetBool(kAutoRedraw, false);
    KtDwgSetHost(before);
}

TEST_F(KtSelectTest, DeletingOneGivenEntityTakesOnlyIt)
{
    KtDbLine* a = Line(10, 10, 20, 20);
    Line(30, 30, 40, 40);
    // With an entity given, the selection plays no part: nothing is selected here and the line
    // still goes, as one undo step.
    CAD_DrawDelete(dwg.get(), a);
    EXPECT_EQ(LineEnds(), (std::vector<std::vector<double>>{{30, 30, 40, 40}}));
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    EXPECT_EQ(dwg->Undo(), 1);
    EXPECT_EQ(InDrawing().size(), 2u);
}

TEST_F(KtSelectTest, TheDeleteKeyWithoutASelectionDeletesTheEditBarEntityAndTheNextEntityIsAStepOfItsOwn)
{
    KtDbLine* shown = Line(10, 10, 20, 20);
    // Makes the line the edit bar's entity without selecting it, which is the state of a drawing
    // command that has just finished an entity.
    dwg->Entities()->GetAutoSelectObject()->SetOnly(shown);
    ASSERT_EQ(dwg->Entities()->GetEditBarEntity(), shown);
    EXPECT_EQ(CAD_CmdDeleteSelection(view.get()), 1);
    EXPECT_TRUE(InDrawing().empty());
    EXPECT_EQ(dwg->Entities()->GetEditBarEntity(), nullptr);
    // The step opened for what comes next holds nothing yet: the delete is
    // the only step.
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    // The command goes on and adds its next entity.
    Line(50, 50, 60, 60, 0);
    // The line was added with flags 0 and so is recorded in the step the delete left open. That
    // makes two steps: undoing the first takes the new line away, undoing the second brings the
    // deleted one back.
    EXPECT_EQ(dwg->UndoIsValid(), 2);
    EXPECT_EQ(dwg->Undo(), 1);
    EXPECT_TRUE(InDrawing().empty());
    EXPECT_EQ(dwg->Undo(), 1);
    EXPECT_EQ(LineEnds(), (std::vector<std::vector<double>>{{10, 10, 20, 20}}));
}

TEST_F(KtSelectTest, TheDeleteKeyWithASelectionDeletesItAndRestartsDirectSelection)
{
    KtDbLine* a = Line(10, 10, 20, 20);
    Line(30, 30, 40, 40);
    Select({a});
    EXPECT_EQ(CAD_CmdDeleteSelection(view.get()), 1);
    EXPECT_EQ(LineEnds(), (std::vector<std::vector<double>>{{30, 30, 40, 40}}));
    // With a selection the command does not simply carry on: direct selection is sent to the host
    // to begin afresh.
    EXPECT_EQ(host.sent, std::vector<int>{kCmdSelect});
}

// The press is at x = 20 and the radius is 4. A move to 23 still counts as a click, while a move
// to 24 reaches the radius and starts the box.
TEST_F(KtSelectTest, APressAndReleaseWithinTheDragRadiusIsAClickBeyondItABoxDrag)
{
    KtDbLine* a = Line(10, 50, 30, 50);
    const struct {
        int dx;
        bool box;
    } rows[] = {{0, false}, {3, false}, {4, true}, {20, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dx);
        sets->UserClear(true, false);
        host.sent.clear();
        auto cmd = Direct();
        KtEvent down = Mouse(20, 50);
        cmd->SendLBDown(&down);
        KtEvent drag = Mouse(20 + row.dx, 50);
        cmd->SendLBDrag(&drag);
        if (row.box) {
            // Direct selection does not draw the box itself. It sends the box command and keeps
            // the press as its one entered point, which the box command takes over from it.
            EXPECT_EQ(host.sent, std::vector<int>{kCmdSelectDirectBox});
            EXPECT_EQ(cmd->NumPointsEntered(), 1u);
            continue;
        }
        EXPECT_TRUE(host.sent.empty());
        KtEvent up = Mouse(20 + row.dx, 50);
        cmd->SendLBUp(&up);
        // The release at x = 23 still lies on the line from 10 to 30, so the click picks it in
        // both rows that get here.
        EXPECT_EQ(Selected(), std::vector<KtDbEntity*>{a});
    }
}

// The box drag, its ends counted.
class KtTestBox : public KtCmd_SelectDirectBox {
public:
    // Records the flags instead of ending, so the box remains usable on the stack and the test can
    // see both that it ended and how.
    void End(unsigned flags, long) override { ends.push_back(flags); }
    std::vector<unsigned> ends;
};

TEST_F(KtSelectTest, TheBoxDragTakesThePressFromDirectSelectionAndSelectsByTheBoxRules)
{
    KtDbLine* inside = Line(10, 10, 20, 20);
    KtDbLine* crossing = Line(15, 15, 60, 15);
    Line(70, 70, 80, 80);
    // The box ends with 0x10000 when it leaves something selected and with 0 when it does not.
    // With Ctrl it also ends with 0, since it makes a marquee and leaves the selection alone.
    const struct {
        const char* name;
        double fromX, fromY, toX, toY;
        unsigned keys;
        std::vector<KtDbEntity*> before, after;
        std::vector<unsigned> ends;
    } rows[] = {
        {"left to right", 5, 5, 40, 40, 0, {}, {inside}, {0x10000}},
        {"right to left", 40, 40, 5, 5, 0, {}, {inside, crossing}, {0x10000}},
        {"Shift toggles", 40, 40, 5, 5, kEvtKeyShift, {inside}, {crossing}, {0x10000}},
        {"empty space clears", 85, 5, 95, 40, 0, {inside}, {}, {0}},
        {"Ctrl makes the marquee", 5, 5, 40, 40, kEvtKeyCtrl, {crossing}, {crossing}, {0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Select(row.before);
        // A marquee from an earlier row would otherwise satisfy the check below.
        dwg->ClearMarquee();
        host.sent.clear();
        auto direct = Direct();
        KtEvent down = Mouse(row.fromX, row.fromY, row.keys);
        direct->SendLBDown(&down);
        // The left button flag is part of a move during a drag. The same event starts the box from
        // direct selection and is then sent to the box itself.
        KtEvent far = Mouse(row.toX, row.toY, row.keys | kEvtKeyLeft);
        direct->SendLBDrag(&far);
        ASSERT_EQ(host.sent, std::vector<int>{kCmdSelectDirectBox});
        // The host merely records the sent command, so the test plays its part and starts the box
        // by hand. The previous command is set before Init and Start because the press is taken
        // from it, and direct is declared earlier so that it outlives the box.
        KtTestBox box;
        box.SetCommandID(kCmdSelectDirectBox);
        box.SetPreviousCommand(direct.get());
        box.SetView(view.get());
        box.SetDwg(dwg.get());
        box.Init(0, 0);
        box.Start();
        box.SendLBDrag(&far);
        KtEvent up = Mouse(row.toX, row.toY, row.keys);
        box.SendLBUp(&up);
        EXPECT_EQ(Selected(), row.after);
        EXPECT_EQ(box.ends, row.ends);
        EXPECT_EQ(dwg->HasMarquee() != 0, (row.keys & kEvtKeyCtrl) != 0);
        KtGeBox2d marquee;
        // Reached just in the Ctrl row, where the marquee is (5, 5) to (40, 40). The expected
        // corners are ordered with min and max so that a drag in any direction could be added to
        // the rows.
        if (dwg->GetMarqueeWC(marquee)) { // the dragged box, its corners ordered
            EXPECT_EQ(marquee, KtGeBox2d(std::min(row.fromX, row.toX), std::min(row.fromY, row.toY),
                                   std::max(row.fromX, row.toX), std::max(row.fromY, row.toY)));
        }
    }
}

TEST_F(KtSelectTest, LosingTheMouseCaptureEndsTheBoxDragOnlyWhileItDrags)
{
    KtTestBox box;
    box.SetCommandID(kCmdSelectDirectBox);
    box.SetView(view.get());
    box.SetDwg(dwg.get());
    box.Init(0, 0);
    box.Start();
    KtEvent lost(view.get(), 0);
    // The box is in its dragging state after Start, so losing the capture ends it once. With
    // dragging switched off, a second loss adds no further end.
    box.SendCaptureChanged(&lost, nullptr);
    EXPECT_EQ(box.ends.size(), 1u);
    box.EnableLBDrag(0);
    box.CaptureChanged(nullptr);
    EXPECT_EQ(box.ends.size(), 1u);
}

// A host that records what the selection asks of the views' auto-scroll.
class KtAutoScrollHost : public KtEditDrawingHost {
public:
    // Notes the view and the point instead of scrolling, and answers 1. The points are pixels, as
    // the mouse event holds them.
    int AutoScroll(KtView* view, int x, int y) override
    {
        asked.push_back({view, CPoint(x, y)});
        return 1;
    }
    void KillAutoScroll() override { ++kills; }
    struct Ask {
        KtView* view;
        CPoint point;
    };
    std::vector<Ask> asked;
    int kills = 0;
};

// Each drag move sent to the box leads to one request at the mouse point, whatever the modifier
// keys, unless bit 4 is set in the view's flags. The other bits used here make no difference.
TEST_F(KtSelectTest, EveryMoveOfTheBoxDragAsksTheViewsToAutoScrollThereUnlessTheViewHasFlag4)
{
    const struct {
        const char* name;
        uint32_t viewFlags;
        unsigned keys;
        bool asked;
    } rows[] = {
        {"plain view", 0, 0, true},
        {"Ctrl box", 0, kEvtKeyCtrl, true},
        {"other view flags", 0x100 | 0x8 | 0x2, 0, true},
        {"view flag 4", 0x4, 0, false},
        {"view flag 4 among others", 0x4 | 0x8, kEvtKeyShift, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KtAutoScrollHost scroll;
        // This host replaces the fixture's one for the row, so it needs the view and drawing that
        // the commands ask their host for.
        scroll.activeView = view.get();
        scroll.dwg = dwg.get();
        KtCmdHost* before = KtSetCmdHost(&scroll);
        auto direct = Direct();
        KtEvent down = Mouse(50, 50, row.keys);
        direct->SendLBDown(&down);
        KtEvent away = Mouse(70, 50, row.keys | kEvtKeyLeft);
        direct->SendLBDrag(&away);
        ASSERT_EQ(direct->NumPointsEntered(), 1u);
        // Set after direct selection has handed over and before the box starts, so the flag bears
        // on the box's moves alone.
        view->SetFlags(row.viewFlags);
        KtTestBox box;
        box.SetCommandID(kCmdSelectDirectBox);
        box.SetPreviousCommand(direct.get());
        box.SetView(view.get());
        box.SetDwg(dwg.get());
        box.Init(0, 0);
        box.Start();
        // Towards the right edge, then at it.
        KtEvent near = Mouse(90, 50, row.keys | kEvtKeyLeft);
        KtEvent edge = Mouse(99, 50, row.keys | kEvtKeyLeft);
        box.SendLBDrag(&near);
        box.SendLBDrag(&edge);
        view->SetFlags(0);
        // The flags and the host are put back before the checks. The ASSERT below can leave the
        // test early, and the global host must not then point to the local one.
        KtSetCmdHost(before);
        if (!row.asked) {
            EXPECT_TRUE(scroll.asked.empty());
            continue;
        }
        ASSERT_EQ(scroll.asked.size(), 2u);
        EXPECT_EQ(scroll.asked[0].view, view.get());
        EXPECT_EQ(scroll.asked[0].point, near.GetMousePoint());
        EXPECT_EQ(scroll.asked[1].point, edge.GetMousePoint());
        EXPECT_EQ(scroll.kills, 0);
    }
}

TEST_F(KtSelectTest, ThePopOfDirectSelectionKillsTheAutoScrollTimerAndArmsItAgainButNotTheQuietPop)
{
    // Made while the fixture's host is still installed, so whatever starting the command asks for
    // is not counted.
    auto cmd = Direct();
    KtAutoScrollHost scroll;
    scroll.activeView = view.get();
    scroll.dwg = dwg.get();
    KtCmdHost* before = KtSetCmdHost(&scroll);
    // Pop with 0x1000 leaves the timer alone, while 0 and 0x10000 each kill it once, so the count
    // runs 0, 1, 2. The counts are saved between the calls because the host keeps just a running
    // total.
    const int quiet = cmd->Pop(0x1000, 0);
    const int killsAfterQuiet = scroll.kills;
    const int plain = cmd->Pop(0, 0);
    const int killsAfterPlain = scroll.kills;
    const int rebuilding = cmd->Pop(0x10000, 0);
    KtSetCmdHost(before);
    EXPECT_EQ(quiet, 1);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(rebuilding, 1);
    EXPECT_EQ(killsAfterQuiet, 0);
    EXPECT_EQ(killsAfterPlain, 1);
    EXPECT_EQ(scroll.kills, 2);
    EXPECT_TRUE(scroll.asked.empty());
}

TEST_F(KtSelectTest, EscapeLetsTheSelectionGoAndDeleteDeletesItButNotWithCtrl)
{
    KtDbLine* a = Line(10, 50, 30, 50);
    auto cmd = Direct();
    Select({a});
    KtEvent escape = Key(kCharEscape);
    cmd->Character(&escape);
    EXPECT_TRUE(Selected().empty());

    Select({a});
    // The state of Ctrl is read from the host, not from the key event. The same event is therefore
    // refused now and accepted once the flag is cleared.
    host.ctrl = true;
    KtEvent del = Key(kVkDelete);
    EXPECT_EQ(cmd->KeyUp(&del), 0);
    EXPECT_EQ(InDrawing().size(), 1u);
    host.ctrl = false;
    cmd->KeyUp(&del);
    EXPECT_TRUE(InDrawing().empty());
    EXPECT_EQ(dwg->UndoIsValid(), 1);
}

// The host of a program: a drawing command's Delete key reaches the
// selection's own delete.
class KtProductDeleteHost : public KtEditDrawingHost {
public:
    int DeleteSelection(KtView* view) override { return CAD_CmdDeleteSelection(view); }
};

TEST_F(KtSelectTest, DeleteRemovesExactlyTheSelectionInOneStepThoughAnotherEntityIsStillAutoSelected)
{
    KtProductDeleteHost product;
    product.dwg = dwg.get();
    product.drawing = dwg.get();
    product.activeView = view.get();
    KtCmdHost* before = KtSetCmdHost(&product);
    KtDbLine* a = Line(10, 50, 30, 50);
    KtDbLine* b = Line(60, 50, 80, 50);
    KtDbLine* last = Line(10, 10, 30, 10);
    auto cmd = Direct();
    // The third line is the automatic selection while the first two are the user's. Delete has to
    // follow the user's selection and leave the other in place.
    dwg->Entities()->GetAutoSelectObject()->SetOnly(last);
    Select({a, b});
    KtEvent del = Key(kVkDelete);
    cmd->KeyUp(&del);
    EXPECT_EQ(LineEnds(), (std::vector<std::vector<double>>{{10, 10, 30, 10}}));
    // Both lines went in one step, so a single Undo brings the count back from one to three.
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    EXPECT_EQ(dwg->Undo(), 1);
    EXPECT_EQ(InDrawing().size(), 3u);
    KtSetCmdHost(before);
}

TEST_F(KtSelectTest, ShiftArrowsAreNotHandledWithoutActiveGrips)
{
    KtDbLine* a = Line(10, 50, 30, 50);
    auto cmd = Direct();
    Select({a});
    // Shift is set in the host as well. The grips were not made active, so KeyUp returns 0,
    // meaning not handled, and the line stays where it is.
    host.shift = true;
    KtEvent right = Key(kVkRight);
    EXPECT_EQ(cmd->KeyUp(&right), 0);
    EXPECT_EQ(LineEnds(), (std::vector<std::vector<double>>{{10, 50, 30, 50}}));
}

TEST_F(KtSelectTest, KeypadMinusTurnsTheSelectionBackByPlusMinusAngleAndBeepsWithoutOne)
{
    KtDbLine* a = Line(10, 50, 30, 50);
    auto cmd = Direct();
    KtEvent minus = Key(kVkSubtract);
    const size_t beeps = Beeps();
    // Without a selection the key still counts as handled: it returns 1, beeps once and changes
    // nothing.
    EXPECT_EQ(cmd->KeyUp(&minus), 1);
    EXPECT_EQ(Beeps() - beeps, 1u);
    EXPECT_EQ(LineEnds(), (std::vector<std::vector<double>>{{10, 50, 30, 50}}));

    const double angle = kPi / 6;
    int id = 0;
    unsigned long code = 0;
    unsigned length = 0;
    // The variable is looked up by name to obtain its id, and SetVariable then takes the value
    // through a pointer.
    ASSERT_TRUE(KtVar::GetVariableInfo("PlusMinusAngle", id, code, length));
    ASSERT_TRUE(dwg->SetVariable(id, &angle));
    Select({a});
    KtGrips* grips = KtDwgGrips(dwg.get());
    ASSERT_NE(grips, nullptr);
    // The grips must be brought up to date with the new selection before there is an about point
    // to turn round.
    grips->Update(0, 1);
    ASSERT_NE(grips->GetAboutHandle(), nullptr);
    // Copied before the key is pressed, because the expected ends are worked out from the point as
    // it was then.
    const KtGePoint3d about = grips->aboutPoint();
    EXPECT_EQ(cmd->KeyUp(&minus), 1);
    // The ends turned clockwise by 30 degrees about the about point.
    const auto turned = [&](double x, double y) {
        // Minus turns by the negative angle. An end 10 to the right of the about point would go to
        // about 8.66 to the right and 5 below it.
        const double dx = x - about.x, dy = y - about.y;
        return std::vector<double>{about.x + dx * std::cos(-angle) - dy * std::sin(-angle),
            about.y + dx * std::sin(-angle) + dy * std::cos(-angle)};
    };
    const std::vector<std::vector<double>> ends = LineEnds();
    ASSERT_EQ(ends.size(), 1u);
    const std::vector<double> start = turned(10, 50), end = turned(30, 50);
    EXPECT_NEAR(ends[0][0], start[0], 1e-9);
    EXPECT_NEAR(ends[0][1], start[1], 1e-9);
    EXPECT_NEAR(ends[0][2], end[0], 1e-9);
    EXPECT_NEAR(ends[0][3], end[1], 1e-9);
}

TEST_F(KtSelectTest, ASelectedInsertsSymbolBecomesTheDrawingsCurrentSymbol)
{
    // The symbol outlives the drawing that holds its insert.
    static KtDbSymbol rose;
    rose.SetName("Rosa rugosa");
    auto* insert = new KtDbInsert;
    ASSERT_TRUE(insert->SetDefinition(&rose));
    insert->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    KtDbLine* line = Line(10, 50, 30, 50);
    auto cmd = Direct();
    // Start takes the symbol from the selection only when that is a single insert. A line alone,
    // or an insert together with a line, leaves the current symbol as it was.
    Select({line});
    cmd->Start();
    EXPECT_NE(dwg->CurrentName(), "Rosa rugosa");
    Select({insert, line});
    cmd->Start();
    EXPECT_NE(dwg->CurrentName(), "Rosa rugosa");
    Select({insert});
    cmd->Start();
    EXPECT_EQ(dwg->CurrentName(), "Rosa rugosa");
    // The object id of the insert is recorded as well as the name of its symbol.
    EXPECT_EQ(dwg->CurrentObjectID(), insert->ObjectID());
}

TEST_F(KtSelectTest, PopSelectsTheAutomaticSelectionButNotWhatWasUndoneSince)
{
    auto cmd = Direct();
    KtDbLine* kept = Line(10, 10, 20, 20);
    dwg->UndoOpen("line");
    // Flags 0 record the line in the step just opened, so the Undo below takes out this line and
    // leaves the first, which was added without undo.
    KtDbLine* undone = Line(30, 30, 40, 40, 0);
    ASSERT_EQ(dwg->Undo(), 1);
    ASSERT_EQ(InDrawing(), std::vector<KtDbEntity*>{kept});
    // The finished command's list still names the entity undone meanwhile
    // (its address is only compared, never followed).
    KtAutoSelect* autoSelect = dwg->Entities()->GetAutoSelectObject();
    autoSelect->SetOnly(kept);
    autoSelect->Append(undone);
    // Pop goes through the automatic list and selects just those entries still in the drawing, so
    // the stale address has to be checked against the drawing's list before any use.
    EXPECT_EQ(cmd->Pop(0, 0), 1);
    EXPECT_EQ(Selected(), std::vector<KtDbEntity*>{kept});
}

TEST_F(KtSelectTest, RecentringPutsTheAboutPointOnTheEntitysReferencePoint)
{
    KtDbLine* a = Line(10, 50, 30, 50);
    Line(60, 10, 80, 30);
    Select({a});
    KtGrips* grips = KtDwgGrips(dwg.get());
    ASSERT_NE(grips, nullptr);
    grips->Update(0, 1);
    // The about point is first moved far from the line, so that finding it on the reference point
    // afterwards shows that the recentring put it there.
    ASSERT_TRUE(grips->SetAboutPoint(KtGePoint3d(90, 90, 0)));
    KtGePoint3d reference;
    ASSERT_NE(a->GetAbout(reference), 0);
    CAD_GripsRecenter(dwg.get(), a, view.get());
    EXPECT_NEAR(grips->aboutPoint().x, reference.x, 1e-12);
    EXPECT_NEAR(grips->aboutPoint().y, reference.y, 1e-12);
}

TEST_F(KtSelectTest, AnEditBarControlsRecentringThroughTheEntityServicesMovesTheAboutPoint)
{
    // The controls of the entity kinds reach the grips by the drawing's
    // entity host, as a line's length control does.
    KtDbLine* a = Line(10, 50, 30, 50);
    Select({a});
    KtGrips* grips = KtDwgGrips(dwg.get());
    ASSERT_NE(grips, nullptr);
    grips->Update(0, 1);
    ASSERT_TRUE(grips->SetAboutPoint(KtGePoint3d(90, 90, 0)));
    KtGePoint3d reference;
    ASSERT_NE(a->GetAbout(reference), 0);
    // Makes sure the point really has to move. If the reference lay at (90, 90) already, the
    // checks below would pass without any recentring.
    ASSERT_GT(std::hypot(reference.x - 90, reference.y - 90), 1.0);
    // The same recentring by way of the entity host instead of the drawing, which is all that an
    // entity's own controls have at hand.
    CAD_GripsRecenter(dwg->EntityHost(), a, view.get());
    EXPECT_NEAR(grips->aboutPoint().x, reference.x, 1e-12);
    EXPECT_NEAR(grips->aboutPoint().y, reference.y, 1e-12);
}

// The link from command id to class runs through a name: the table row gives the string, and the
// registry gives the creator for it. Renaming a class means changing both, and this test fails if
// they part.
TEST(KtSelectDirectRegistrationTest, TheCommandTableMakesDirectSelectionAndItsBoxDragByClassName)
{
    const KtCommandRow* direct = KtCommandTableRow(kCmdSelect);
    const KtCommandRow* box = KtCommandTableRow(kCmdSelectDirectBox);
    ASSERT_TRUE(direct && direct->className && box && box->className);
    EXPECT_STREQ(direct->className, "KtCmd_SelectDirect");
    const KtCmdCreator makeDirect = KtFindCommandClass(direct->className);
    const KtCmdCreator makeBox = KtFindCommandClass(box->className);
    ASSERT_TRUE(makeDirect && makeBox);
    std::unique_ptr<KtCmd> made(makeDirect());
    EXPECT_NE(dynamic_cast<KtCmd_SelectDirect*>(made.get()), nullptr);
    // The creators return plain new objects that the caller owns. The reset deletes the first
    // command before taking the second.
    made.reset(makeBox());
    EXPECT_NE(dynamic_cast<KtCmd_SelectDirectBox*>(made.get()), nullptr);
}

TEST(KtSelectionSummaryTest, TheCountMessageTakesA64BitCount)
{
    // The number is 2^32 + 1, which cut to 32 bits would read 1. Finding all ten digits shows that
    // the count keeps its full width.
    const std::string text = KtSelectionSummaryText(4294967297ull);
    EXPECT_NE(text.find("4294967297"), std::string::npos) << text;
    // The count has to stand at the very start of the message, not just somewhere in it.
    EXPECT_EQ(KtSelectionSummaryText(3).find("3"), 0u);
}

} // namespace
