// The property painter and the dropper over a drawing of the services' real
// tables: a box dragged from right to left paints what it meets, from left
// to right only what lies wholly inside, never the source; a picked target
// (a group's member among them) takes the source's properties in an undo
// step of its own; a source deleted meanwhile sends the painter back to
// choosing one; the dropper's bar offers what the program and the selection
// allow.
#include "core/bars/KtPropertyPainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "core/app/KtApp.h"
#include "core/bars/KtCtl_Prop.h"
#include "core/bars/tests/KtPropDrawingFixture.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/polys/KtDbPoly.h"
#include "core/services/KtServices.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtVar.h"
#include "core/util/KtNumberSettings.h"
#include "geometry/primitives/KtGePoly.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// The edit bar as the commands fill it: the ids of the set, in order.
class RecordingBar : public KtControlBarFace {
public:
    // Opening a set drops the ids of the one before, so after several fills the tests see only the
    // latest set.
    bool BeginControlSet(int command) override
    {
        set = command;
        ids.clear();
        return true;
    }
    // Controls and commands go into one list, so the expected ids in the tests give the order
    // across both kinds.
    bool AddControl(int id, unsigned, bool) override
    {
        ids.push_back(id);
        return true;
    }
    bool AddCommand(int id, unsigned, bool) override
    {
        ids.push_back(id);
        return true;
    }
    // The ids stay after the set is closed, because the tests read them once the command has
    // returned.
    bool EndControlSet() override { return true; }
    int set = 0;
    std::vector<int> ids;
};

// Gives each test a drawing with an extra layer, the transfer switches on and a recording edit bar
// in place of the real one. The bar and the painter's source record are reached through global
// functions, so TearDown has to put both back.
class KtPropertyPainterTest : public KtPropDrawingTest {
protected:
    void SetUp() override
    {
        KtPropDrawingTest::SetUp();
        m_barBefore = KtSetEditBarFace(&m_bar);
        // The painter transfers the layer and the pen.
        Var().ChangeLayer = 1, Var().ChangeColor = 1, Var().ChangeWidth = 1, Var().ChangeStyle = 1;
        auto* layers = dynamic_cast<KtTbl_LAYER*>(m_dwg->GetLayerPtr());
        // A fatal failure here leaves SetUp at once; gtest then skips the test body but still runs
        // TearDown, which needs m_barBefore to be set already.
        ASSERT_NE(layers, nullptr);
        m_shrub = layers->AddLAY("Shrub", "", KtLayer::kEditable, 0, 0, 0, 0);
    }
    // Undoes SetUp in reverse. The record would otherwise carry a source's UID into the next test,
    // and the face must be put back before m_bar is destroyed with the fixture.
    void TearDown() override
    {
        KtPainterSourceRecord().Clear();
        KtSetEditBarFace(m_barBefore);
        KtPropDrawingTest::TearDown();
    }

    KtDbEntity* Line(double x0, double y0, double x1, double y1, int colour = 1)
    {
        auto* line = new KtDbLine(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0));
        line->AddToDwg(m_dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        SetColour(line, colour);
        return line;
    }
    KtDbEntity* Polygon(const std::vector<KtGePoint3d>& points, bool closed, int colour = 1)
    {
        // The header only points at these points, so the copy has to live until SetPOLY has read
        // them.
        std::vector<KtGePoint3d> copy = points;
        KtGePoly header;
        header.m_count = static_cast<std::uint32_t>(copy.size());
        header.m_points = copy.data();
        header.m_flags = closed ? KtDbPoly::kClosed : 0;
        auto* poly = new KtDbPoly();
        // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which a function
        // returning a pointer can't do.
        EXPECT_EQ(poly->SetPOLY(header), KT_STATUS_OK);
        poly->AddToDwg(m_dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        SetColour(poly, colour);
        return poly;
    }
    void SetColour(KtDbEntity* e, int colour) { SetActuals(e, colour, 0, 0); }
    // Reads the colour through the entity's pen in the drawing's host. If that fails the result is
    // 0, which differs from kRed, so Painted then says false.
    int ColourOf(KtDbEntity* e)
    {
        int32_t colour = 0;
        EXPECT_TRUE(m_dwg->EntityHost()->GetActuals(e->Pen(), &colour, nullptr, nullptr));
        return colour;
    }
    // A red source on "Shrub".
    KtDbEntity* RedSource(double x0, double y0, double x1, double y1)
    {
        KtDbEntity* source = Line(x0, y0, x1, y1, kRed);
        source->SetLayer(m_shrub);
        return source;
    }
    // Both colour and layer must have arrived; a target that took only one of them counts as not
    // painted. The test of the switches therefore compares the two separately.
    bool Painted(KtDbEntity* e) { return ColourOf(e) == kRed && e->Layer() == m_shrub; }

    // Differs from the colours the tests give their targets (1, 7, 8 and 9), so a target showing
    // it can only have got it from the source.
    static constexpr int kRed = 4;
    RecordingBar m_bar;
    KtControlBarFace* m_barBefore = nullptr;
    int m_shrub = 0;
};

} // namespace

// Only x decides: 0x21 when the second corner lies left of the first, otherwise 0x11. From (10,
// 10) to (-5, 0) gives 0x21 as -5 < 10; from (0, 10) to (10, 0) runs downwards and still gives
// 0x11; equal x counts as left to right.
TEST_F(KtPropertyPainterTest, TheBoxsDirectionChoosesCrossingOrWhollyInside)
{
    struct Case {
        KtGePoint3d first, second;
        int mode;
    };
    const Case cases[] = {
        {{10, 0, 0}, {0, 10, 0}, 0x21},   // right to left: crossing too
        {{10, 10, 0}, {-5, 0, 0}, 0x21},
        {{0, 0, 0}, {10, 10, 0}, 0x11},   // left to right: wholly inside
        {{0, 10, 0}, {10, 0, 0}, 0x11},
        {{3, 0, 0}, {3, 10, 0}, 0x11},    // no movement across: inside
    };
    for (const Case& c : cases)
        EXPECT_EQ(KtPainterRegionMode(c.first, c.second), c.mode) << c.first.x << " " << c.second.x;
}

TEST_F(KtPropertyPainterTest, ABoxPaintsByItsDirectionAndNeverTheSource)
{
    struct Case {
        const char* name;
        KtGePoint3d first, second;
        bool inside, across, outside, source;
    };
    // The box is x 0..10, y 0..10; "across" runs from inside to x 15.
    const Case cases[] = {
        {"right to left", {10, 10, 0}, {0, 0, 0}, true, true, false, false},
        {"left to right", {0, 0, 0}, {10, 10, 0}, true, false, false, false},
    };
    for (const Case& c : cases) {
        // Placed where both boxes would catch it, so that a painted source would show as one too
        // many in the count below.
        KtDbEntity* source = RedSource(2, 2, 3, 3); // inside the box
        KtDbEntity* inside = Line(1, 5, 9, 5);
        // Starts inside at x 5 and leaves the box at x 10, so only the crossing mode may take it.
        KtDbEntity* across = Line(5, 7, 15, 7);
        KtDbEntity* outside = Line(20, 20, 30, 20);
        KtDbEntity* polygon = Polygon({{1, 1, 0}, {4, 1, 0}, {4, 4, 0}}, true);
        KtCmd_PropertyPainter painter;
        painter.SetDwg(m_dwg.get());
        painter.Start();
        painter.ChooseSource(source);
        const int painted = painter.PaintBox(c.first, c.second);
        EXPECT_EQ(Painted(inside), c.inside) << c.name;
        EXPECT_EQ(Painted(polygon), c.inside) << c.name;
        EXPECT_EQ(Painted(across), c.across) << c.name;
        EXPECT_EQ(Painted(outside), c.outside) << c.name;
        // The 2 are the inside line and the polygon; the right to left box adds the crossing line
        // and gives 3. The source is not counted although it lies inside.
        EXPECT_EQ(painted, 2 + (c.across ? 1 : 0)) << c.name;
        // The next case builds the same entities in the same places; any left over would be met by
        // its box and raise its count.
        for (KtDbEntity* e : {source, inside, across, outside, polygon})
            e->Delete(KtDbEntity::kAddNoUndo);
    }
}

TEST_F(KtPropertyPainterTest, OneUndoTakesABoxsPaintingBack)
{
    KtDbEntity* source = RedSource(50, 50, 51, 51);
    // The two targets start with different colours, so the undo has to give each its own back, not
    // one common value.
    KtDbEntity* a = Line(1, 1, 2, 2, 7);
    KtDbEntity* b = Polygon({{3, 3, 0}, {5, 3, 0}, {5, 5, 0}}, true, 8);
    const int before = a->Layer();
    KtCmd_PropertyPainter painter;
    painter.SetDwg(m_dwg.get());
    painter.Start();
    painter.ChooseSource(source);
    // Empties the undo history after the setup, so that the single Undo below can only concern the
    // painting.
    m_dwg->UndoClear();
    ASSERT_EQ(painter.PaintBox(KtGePoint3d(10, 10, 0), KtGePoint3d(0, 0, 0)), 2);
    ASSERT_TRUE(Painted(a));
    ASSERT_TRUE(Painted(b));
    m_dwg->UndoOpen(static_cast<int>(0x80000000u));
    ASSERT_EQ(m_dwg->Undo(true), 1);
    EXPECT_EQ(ColourOf(a), 7);
    EXPECT_EQ(ColourOf(b), 8);
    EXPECT_EQ(a->Layer(), before);
}

// Finite corners work up to 1e300, while a single NaN or infinite coordinate makes the box paint
// nothing, even where it would span the whole plane. That result is 0, not the -1 of a source that
// is gone. The second case paints the lines the first has already painted and still returns 2: the
// count is of entities painted, not of entities changed.
TEST_F(KtPropertyPainterTest, BoxesOfHugeOrNoNumbersPaintWhatIsInsideOrNothing)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        KtGePoint3d first, second;
        int painted;
    };
    const Case cases[] = {
        {{1e300, 1e300, 0}, {-1e300, -1e300, 0}, 2},
        {{-1e300, -1e300, 0}, {1e300, 1e300, 0}, 2},
        {{nan, 0, 0}, {10, 10, 0}, 0},
        {{0, 0, 0}, {inf, 10, 0}, 0},
        {{-inf, -inf, 0}, {inf, inf, 0}, 0},
    };
    KtDbEntity* source = RedSource(50, 50, 51, 51);
    Line(1, 1, 2, 2);
    Line(3, 3, 4, 8);
    KtCmd_PropertyPainter painter;
    painter.SetDwg(m_dwg.get());
    painter.Start();
    painter.ChooseSource(source);
    for (const Case& c : cases)
        EXPECT_EQ(painter.PaintBox(c.first, c.second), c.painted) << c.first.x << " " << c.second.x;
}

TEST_F(KtPropertyPainterTest, APickedTargetIsPaintedAndTheSourceNever)
{
    KtDbEntity* source = RedSource(0, 0, 1, 1);
    KtDbEntity* target = Line(5, 5, 6, 6, 9);
    KtCmd_PropertyPainter painter;
    painter.SetDwg(m_dwg.get());
    painter.Start();
    EXPECT_EQ(painter.Prompt(), kIdsSelectSourceEntity);
    painter.ChooseSource(source);
    EXPECT_EQ(painter.Prompt(), kIdsSelectTargetEntityDragToSelectRegion);
    // The chosen source counts as one entered point; the count falls back to 0 when the painter
    // lets go of its source.
    EXPECT_EQ(painter.NumPointsEntered(), 1u);
    // Refusing the source as a target leaves it held: the next call paints from it without a new
    // choice.
    EXPECT_FALSE(painter.PaintTarget(source));
    EXPECT_TRUE(painter.PaintTarget(target));
    EXPECT_TRUE(Painted(target));
    // The application keeps the source for the selection button.
    EXPECT_TRUE(KtPainterSourceRecord().held);
    EXPECT_EQ(KtPainterSourceRecord().uid, source->GetUID());
}

TEST_F(KtPropertyPainterTest, TheDrawingsSwitchesChooseWhatIsPainted)
{
    struct Case {
        int layer, colour;
        bool layerPainted, colourPainted;
    };
    const Case cases[] = {{1, 1, true, true}, {0, 1, false, true}, {1, 0, true, false}, {0, 0, false, false}};
    for (const Case& c : cases) {
        // The switches are set afresh for each case, before the painter exists. Targets of earlier
        // cases stay in the drawing, which does no harm since PaintTarget is given its entity
        // directly.
        Var().ChangeLayer = c.layer;
        Var().ChangeColor = c.colour;
        KtDbEntity* source = RedSource(0, 0, 1, 1);
        KtDbEntity* target = Line(5, 5, 6, 6, 9);
        const int layerBefore = target->Layer();
        KtCmd_PropertyPainter painter;
        painter.SetDwg(m_dwg.get());
        painter.Start();
        painter.ChooseSource(source);
        painter.PaintTarget(target);
        EXPECT_EQ(target->Layer() == m_shrub, c.layerPainted) << c.layer << c.colour;
        EXPECT_EQ(ColourOf(target) == kRed, c.colourPainted) << c.layer << c.colour;
        if (!c.layerPainted) {
            EXPECT_EQ(target->Layer(), layerBefore);
        }
    }
}

TEST_F(KtPropertyPainterTest, AGroupsMemberAsTargetIsPaintedAloneAndAsSourceIsFoundAgain)
{
    auto* group = new KtDbGroup;
    auto* first = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    auto* second = new KtDbLine(KtGePoint3d(0, 1, 0), KtGePoint3d(1, 1, 0));
    group->GetEntList()->Add(first, true);
    group->GetEntList()->Add(second, true);
    // Only the group is added to the drawing; the two lines belong to it through its entity list.
    group->AddToDwg(m_dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    SetColour(first, 7);
    SetColour(second, 8);
    KtDbEntity* source = RedSource(5, 5, 6, 6);

    KtCmd_PropertyPainter painter;
    painter.SetDwg(m_dwg.get());
    painter.Start();
    painter.ChooseSource(source);
    EXPECT_TRUE(painter.PaintTarget(second));
    EXPECT_EQ(ColourOf(second), kRed);
    // The sibling keeps its 7, so painting a member spreads neither to the group nor to its other
    // members.
    EXPECT_EQ(ColourOf(first), 7);

    // A member as the source is looked up through its group.
    KtCmd_PropertyPainter other;
    other.SetDwg(m_dwg.get());
    other.Start();
    other.ChooseSource(first);
    // The source is found again by its UID, so the lookup below means something only if the member
    // has been given one.
    ASSERT_NE(first->GetUID(), 0u);
    EXPECT_EQ(other.Source().Resolve(m_dwg.get()), first);
    KtDbEntity* plain = Line(9, 9, 10, 10, 9);
    EXPECT_TRUE(other.PaintTarget(plain));
    // The 7 is the colour of the group's first member, so the properties came from the member
    // itself.
    EXPECT_EQ(ColourOf(plain), 7);
}

TEST_F(KtPropertyPainterTest, ASourceDeletedMeanwhileSendsThePainterBackToChoosingOne)
{
    KtDbEntity* source = RedSource(0, 0, 1, 1);
    KtDbEntity* target = Line(5, 5, 6, 6, 9);
    KtCmd_PropertyPainter painter;
    painter.SetDwg(m_dwg.get());
    painter.Start();
    painter.ChooseSource(source);
    ASSERT_TRUE(painter.HoldsSource());
    // The painter isn't told of the deletion; it finds out when the next painting looks the source
    // up, and only then drops it.
    source->Delete(KtDbEntity::kAddNoUndo);
    EXPECT_FALSE(painter.PaintTarget(target));
    EXPECT_EQ(ColourOf(target), 9);
    EXPECT_FALSE(painter.HoldsSource());
    EXPECT_EQ(painter.Prompt(), kIdsSelectSourceEntity);
    EXPECT_EQ(painter.NumPointsEntered(), 0u);
    // So for a box.
    KtDbEntity* again = RedSource(0, 0, 1, 1);
    // A new source can be chosen straight away, without calling Start again.
    painter.ChooseSource(again);
    again->Delete(KtDbEntity::kAddNoUndo);
    // -1 says that the source was gone, where 0 says that the box painted nothing. The box runs
    // right to left around the target at (5, 5) to (6, 6), so its position is not what keeps the
    // target unpainted.
    EXPECT_EQ(painter.PaintBox(KtGePoint3d(20, 20, 0), KtGePoint3d(-1, -1, 0)), -1);
    EXPECT_EQ(ColourOf(target), 9);
    EXPECT_EQ(painter.Prompt(), kIdsSelectSourceEntity);
}

TEST_F(KtPropertyPainterTest, ASourceInAnotherDrawingIsNotFound)
{
    KtDbEntity* source = RedSource(0, 0, 1, 1);
    KtPainterSource held;
    held.Take(*source, m_dwg->EntityHost());
    EXPECT_EQ(held.Resolve(m_dwg.get()), source);
    auto other = std::make_unique<KtDwg>();
    other->Create();
    // The other drawing holds an entity of the same UID.
    KtDbEntity* twin = nullptr;
    // Adds lines until one gets the source's UID, giving up after 1000. Without such a twin, the
    // null result below would show only that the UID is unknown there, not that the drawing is
    // compared too.
    for (int i = 0; i < 1000 && !twin; ++i) {
        auto* line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
        line->AddToDwg(other->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        if (line->GetUID() == source->GetUID())
            twin = line;
    }
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(held.Resolve(other.get()), nullptr);
    EXPECT_EQ(held.Resolve(nullptr), nullptr);
    EXPECT_EQ(held.record.source, nullptr) << "the record keeps no address";
    // Makes the fixture's drawing the active one before the other is destroyed at the end of the
    // test.
    KtTblDrawing::SetActive(m_dwg.get());
}

TEST_F(KtPropertyPainterTest, EndingWhilePaintingGoesBackToTheSourceAndStartShowsAnEmptySet)
{
    KtDbEntity* source = RedSource(0, 0, 1, 1);
    KtCmd_PropertyPainter painter;
    painter.SetDwg(m_dwg.get());
    painter.Start();
    // 118 is the painter's own command number, the one it is created by in the last test.
    EXPECT_EQ(m_bar.set, 118);
    EXPECT_TRUE(m_bar.ids.empty());
    EXPECT_EQ(painter.GetCursorId(), kCursorPainterSource);
    painter.ChooseSource(source);
    EXPECT_EQ(painter.GetCursorId(), kCursorPainterTarget);
    // The source fills the bar with its switches.
    EXPECT_EQ(m_bar.set, 118);
    EXPECT_FALSE(m_bar.ids.empty());
    EXPECT_EQ(m_bar.ids.front(), kCtlChangeLayer);
    // Ending with a source held goes one stage back: the source is dropped and the prompt, point
    // count and cursor are again those of a fresh start.
    painter.End(0, 0);
    EXPECT_FALSE(painter.HoldsSource());
    EXPECT_EQ(painter.Prompt(), kIdsSelectSourceEntity);
    EXPECT_EQ(painter.NumPointsEntered(), 0u);
    EXPECT_EQ(painter.GetCursorId(), kCursorPainterSource);
}

TEST_F(KtPropertyPainterTest, TheDroppersBarOffersWhatTheProgramAndTheSelectionAllow)
{
    struct Case {
        uint32_t flags;
        int selection; // 0 none, 1 closed polygon, 2 open polyline, 3 line
        std::vector<int> ids;
    };
    // Flag 0x200 takes away 312 to 314. 315 comes only with a closed polygon, whatever the flag;
    // an open polyline or a line gives the same set as no selection. 2944 closes each set.
    const Case cases[] = {
        {0, 0, {311, 312, 313, 314, 2944}},
        {0, 1, {311, 312, 313, 314, 315, 2944}},
        {0, 2, {311, 312, 313, 314, 2944}},
        {0, 3, {311, 312, 313, 314, 2944}},
        {0x200, 0, {311, 2944}},
        {0x200, 1, {311, 315, 2944}},
    };
    for (const Case& c : cases) {
        // Flags and selection must both be in place before Init, which fills the bar from them.
        m_app->SetAppFlags(c.flags);
        std::vector<KtDbEntity*> selected;
        if (c.selection == 1)
            selected.push_back(Polygon({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, true));
        else if (c.selection == 2)
            selected.push_back(Polygon({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, false));
        else if (c.selection == 3)
            selected.push_back(Line(0, 0, 1, 1));
        KtDwgGetSets(m_dwg.get())->MakeEntityListCurrent(selected);
        KtCmd_Dropper dropper;
        dropper.SetDwg(m_dwg.get());
        dropper.Init(0, 0);
        EXPECT_EQ(m_bar.set, 310);
        EXPECT_EQ(m_bar.ids, c.ids) << c.flags << " " << c.selection;
        EXPECT_EQ(dropper.GetCursorId(), kCursorDropper);
    }
}

namespace {

// The property bar's controls the dropper reaches, noting which was asked.
struct DropperRecord {
    std::vector<int> asked;
};
// The finder is a plain function and can't carry the test's record, so the controls reach it
// through this pointer. It must be set before a control is asked, and is null outside that test.
DropperRecord* g_record = nullptr;

class NotingControl : public KtCtl {
public:
    explicit NotingControl(int id) : KtCtl(id, 0) {}
    void Dropper() override { g_record->asked.push_back(GetControlID()); }
};

KtCtl* NotingFinder(int id)
{
    // Keeps each control made until the program ends, so the bare pointers handed out stay valid;
    // growing the vector moves the owners, not the controls.
    static std::vector<std::unique_ptr<NotingControl>> made;
    made.push_back(std::make_unique<NotingControl>(id));
    return made.back().get();
}

} // namespace

TEST_F(KtPropertyPainterTest, EachDropperButtonAsksItsPropertysControl)
{
    DropperRecord record;
    g_record = &record;
    const KtPropBarControlFinder before = KtPropBarSetControlFinder(&NotingFinder);
    KtCmd_Dropper dropper;
    // Eight ids give five requests: 311 asks 2676, 312 asks 2674, 313 asks 2679, 314 asks 2680 and
    // 315 asks 2677. 316, 2944 and 0 reach no control, although 2944 stands on the dropper's bar.
    for (int id : {311, 312, 313, 314, 315, 316, 2944, 0})
        dropper.Command(id, 0, 0);
    // The old finder returns before the record pointer is cleared, and both before the check, so
    // nothing keeps pointing at this test's local record.
    KtPropBarSetControlFinder(before);
    g_record = nullptr;
    EXPECT_EQ(record.asked, (std::vector<int>{2676, 2674, 2679, 2680, 2677}));
}

TEST_F(KtPropertyPainterTest, TheCommandsAreMadeByTheirClassNames)
{
    std::unique_ptr<KtCmd> dropper(m_app->GetCommandObject(310));
    std::unique_ptr<KtCmd> painter(m_app->GetCommandObject(118));
    // A dynamic_cast of null gives null, so a command that could not be made fails here just as
    // one of the wrong class does.
    EXPECT_NE(dynamic_cast<KtCmd_Dropper*>(dropper.get()), nullptr);
    EXPECT_NE(dynamic_cast<KtCmd_PropertyPainter*>(painter.get()), nullptr);
}
