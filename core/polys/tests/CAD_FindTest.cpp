// The entity search under a click: the passes over the current, ordinary
// and background layers (masked never), newest first within a pass, the
// selection-only search, and the Alt pick that clicks through overlapping
// entities and ends with Alt's release. The entities here are lines whose
// hit test is written out below (within the aperture of the segment, in
// world units), so that the order of the search is what is tested; the
// view shows world 0..100 on 100 x 100 pixels, y up, pick radius 4 pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "core/commands/KtSets.h"
#include "core/commands/tests/KtCmdDrawingTest.h"
#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtHit.h"
#include "core/entities/KtPickRecord.h"
#include "core/entities/KtSnap.h"
#include "core/polys/CAD_Find.h"
#include "core/polys/CAD_SnapOnEntity.h"
#include "core/polys/KtCmd_PickEntity.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblLayer.h"
#include "core/util/KtNumberSettings.h"
#include "tests/support/kt2/KtTestRecords.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

constexpr int kLineType = 1;
constexpr int kAskingCommand = 419;

// A line hit when the click's world point lies within the aperture of it.
class HitLine : public KtDbLine {
public:
    using KtDbLine::KtDbLine;
    int isHit(KtHit& hit) override
    {
        ++asked;
        flags = hit.Flags();
        const AcGePoint2d p = hit.WorldPoint();
        const KtGePoint3d a = startPoint(), b = endPoint();
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)) < hit.WorldAperture() ? 1 : 0;
    }
    int asked = 0;
    unsigned flags = 0; // of the last request
};

// A hit line that snaps, in the modes it is asked for in turn, only with
// the mode given (to its middle).
class SnappingLine : public HitLine {
public:
    SnappingLine(double y, std::uint32_t takes) : HitLine(KtGePoint3d(10, y, 0), KtGePoint3d(90, y, 0)), m_takes(takes)
    {
    }
    int SnapPoint(KtView*, KtSnap& snap, std::uint32_t modes, unsigned long) override
    {
        asks.push_back(modes);
        if (modes != m_takes)
            return 0;
        snap.snapped = KtGePoint3d(50, startPoint().y, 0);
        return 1;
    }
    std::vector<std::uint32_t> asks;

private:
    std::uint32_t m_takes;
};

class KtFindHost : public KtCmdTestHost {
public:
    bool IsAltDown() override { return alt; }
    KtCmd* ActiveCommand() override { return activeCommand; }
    bool alt = false;
};

class CAD_FindTest : public KtCmdDrawingTest {
protected:
    void SetUp() override
    {
        KtCmdDrawingTest::SetUp();
        alt.drawing = dwg.get();
        alt.activeView = view.get();
        m_hostBefore = KtSetCmdHost(&alt);
        KtGeBox2d box(0, 0, 100, 100);
        ASSERT_NE(view->SetView2d(CRect(0, 0, 100, 100), box, nullptr), 0);
        KtIni::SetIndex(kPickRadius, 4);
        auto* layers = static_cast<KtTbl_LAYER*>(dwg->GetLayerPtr());
        ordinary = layers->AddLAY("Ordinary", "", KtLayer::kEditable, 1, 1, 0, 2);
        background = layers->AddLAY("Back", "", KtLayer::kBackground, 1, 1, 0, 3);
        masked = layers->AddLAY("Hidden", "", KtLayer::kMasked, 1, 1, 0, 4);
    }
    void TearDown() override
    {
        stack.reset();
        KtSetCmdHost(m_hostBefore);
        KtCmdDrawingTest::TearDown();
    }

    // A line across the view at world height y (device row 100 - y), on
    // layer (the current one when kCurrentLayer).
    static constexpr int kCurrentLayer = -1;
    HitLine* Line(double y, int layer = kCurrentLayer)
    {
        auto* line = new HitLine(KtGePoint3d(10, y, 0), KtGePoint3d(90, y, 0));
        line->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        if (layer != kCurrentLayer)
            line->SetLayer(layer);
        return line;
    }
    KtDbEntity* Find(int x, int y, unsigned hitFlags = 0, unsigned searchFlags = 0, int* type = nullptr,
                     KtHit* result = nullptr)
    {
        KtDbEntity* entity = reinterpret_cast<KtDbEntity*>(this); // never an answer
        const CPoint point(x, y);
        const int got = CAD_FindEntity(view.get(), &point, &entity, kAskingCommand, hitFlags, searchFlags, result, 0);
        if (type)
            *type = got;
        return entity;
    }
    // A command stack with a base command, as a running program has.
    void BaseCommand()
    {
        stack = std::make_unique<KtCmdStack>();
        ASSERT_TRUE(stack->Create(1, 1, new KtLogCmd, 1, 0, 0));
    }
    KtCmd* Active() const { return stack->GetActiveCommand(); }
    void Feed(std::function<void()> step)
    {
        Ui().loopSteps.push_back([step] {
            step();
            return PfLoopStep::Handled;
        });
    }
    void ClickInLoop()
    {
        Feed([this] {
            KtEvent e = At(50, 50, kEvtKeyLeft);
            Active()->SendLBDown(&e);
        });
    }
    void ReleaseInLoop(unsigned key, bool system)
    {
        Feed([this, key, system] {
            KtEvent e = At(50, 50);
            e.SetKey(key, 1, 0, 0);
            if (system)
                Active()->SysKeyUp(&e);
            else
                Active()->KeyUp(&e);
        });
    }

    KtFindHost alt;
    std::unique_ptr<KtCmdStack> stack;
    int ordinary = 0, background = 0, masked = 0;

private:
    KtCmdHost* m_hostBefore = nullptr;
};

TEST_F(CAD_FindTest, NothingUnderTheCursorIsNoEntity)
{
    Line(50);
    int type = 0;
    EXPECT_EQ(Find(50, 20, 0, 0, &type), nullptr);
    EXPECT_EQ(type, kFindNoEntity);
    // A device point no window reaches, and no point at all.
    EXPECT_EQ(Find(0x7FFFFFFF, -0x7FFFFFFF - 1), nullptr);
    KtDbEntity* entity = nullptr;
    EXPECT_EQ(CAD_FindEntity(view.get(), nullptr, &entity, kAskingCommand, 0, 0, nullptr, 0), kFindNoEntity);
    EXPECT_EQ(entity, nullptr);
}

// Four overlapping lines at world y 50 (device row 50), one per layer kind.
TEST_F(CAD_FindTest, LayerKindsAreSearchedInTheirOrder)
{
    struct Row {
        const char* name;
        bool current, ordinaryOne, backgroundOne;
        const char* found; // "current", "ordinary", "background" or "none"
    };
    const Row rows[] = {
        {"all three: the current layer's, though older", true, true, true, "current"},
        {"ordinary and background: the ordinary one", false, true, true, "ordinary"},
        {"background only", false, false, true, "background"},
        {"on a masked layer only: none", false, false, false, "none"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        dwg = std::make_unique<KtDwg>();
        ASSERT_TRUE(dwg->Create());
        alt.drawing = dwg.get();
        auto* layers = static_cast<KtTbl_LAYER*>(dwg->GetLayerPtr());
        ordinary = layers->AddLAY("Ordinary", "", KtLayer::kEditable, 1, 1, 0, 2);
        background = layers->AddLAY("Back", "", KtLayer::kBackground, 1, 1, 0, 3);
        masked = layers->AddLAY("Hidden", "", KtLayer::kMasked, 1, 1, 0, 4);
        HitLine* c = row.current ? Line(50) : nullptr;
        HitLine* o = row.ordinaryOne ? Line(50, ordinary) : nullptr;
        HitLine* b = row.backgroundOne ? Line(50, background) : nullptr;
        HitLine* m = Line(50, masked); // the newest of all, never found
        KtDbEntity* expected = std::string(row.found) == "current" ? static_cast<KtDbEntity*>(c)
            : std::string(row.found) == "ordinary"                 ? o
            : std::string(row.found) == "background"               ? b
                                                                   : nullptr;
        int type = 0;
        EXPECT_EQ(Find(50, 50, 0, 0, &type), expected);
        EXPECT_EQ(type, expected ? kLineType : kFindNoEntity);
        EXPECT_EQ(m->asked, 0) << "a masked layer's entity is never asked";
    }
}

TEST_F(CAD_FindTest, SearchFlagsSkipTheirPasses)
{
    HitLine* c = Line(50);
    HitLine* o = Line(50, ordinary);
    HitLine* b = Line(50, background);
    EXPECT_EQ(Find(50, 50, 0, kFindSkipCurrent), o);
    EXPECT_EQ(Find(50, 50, 0, kFindSkipCurrent | kFindSkipOrdinary), b);
    EXPECT_EQ(Find(50, 50, 0, kFindSkipCurrent | kFindSkipOrdinary | kFindSkipBackground), nullptr);
    EXPECT_EQ(Find(50, 50, 0, kFindSkipOrdinary | kFindSkipBackground), c);
    (void)b;
}

TEST_F(CAD_FindTest, NoPrintLayersAreSkippedOnlyWhenAsked)
{
    auto* layers = static_cast<KtTbl_LAYER*>(dwg->GetLayerPtr());
    const int noPrint = layers->AddLAY("NoPrint", "", KtLayer::kFurther, 1, 1, 0, 5);
    const int noPrintBack = layers->AddLAY("NoPrintBack", "", KtLayer::eLayerState(KtLayer::kBackground | KtLayer::kFurther), 1, 1, 0, 6);
    HitLine* back = Line(50, background);
    HitLine* printed = Line(50, ordinary);
    HitLine* hidden = Line(50, noPrint); // the newest of the ordinary layers
    Line(50, noPrintBack);
    EXPECT_EQ(Find(50, 50), hidden);
    EXPECT_EQ(Find(50, 50, 0, kFindSkipNoPrint), printed);
    // Every pass skips them: the background pass too.
    EXPECT_EQ(Find(50, 50, 0, kFindSkipNoPrint | kFindSkipCurrent | kFindSkipOrdinary), back);
    KtHit result;
    Find(50, 50, KtHit::kCollect, kFindSkipNoPrint, nullptr, &result);
    ASSERT_EQ(result.GetEntityCount(), 2u);
    EXPECT_EQ(result.GetEntity(0), printed);
    EXPECT_EQ(result.GetEntity(1), back);
}

// A hit line that no command but the grips' may pick.
class GripsOnlyLine : public HitLine {
public:
    using HitLine::HitLine;
    int IsSelectable(std::int32_t commandId, int) override { return commandId == KtHit::kGripCommand; }
};

TEST_F(CAD_FindTest, EachEntityDecidesWhetherTheAskingCommandMayPickIt)
{
    HitLine* older = Line(50);
    auto* refusing = new GripsOnlyLine(KtGePoint3d(10, 50, 0), KtGePoint3d(90, 50, 0));
    refusing->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    EXPECT_EQ(Find(50, 50), older);
    EXPECT_EQ(refusing->asked, 0);
    KtDbEntity* entity = nullptr;
    const CPoint point(50, 50);
    EXPECT_EQ(CAD_FindEntity(view.get(), &point, &entity, KtHit::kGripCommand, 0, 0, nullptr, 0), kLineType);
    EXPECT_EQ(entity, refusing);
}

TEST_F(CAD_FindTest, AnEntityIsFoundWhereItsLastChangeOrItsUndoPutIt)
{
    auto* line = new KtDbLine(KtGePoint3d(10, 50, 0), KtGePoint3d(90, 50, 0));
    line->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    ASSERT_EQ(Find(50, 50), line);
    // Moved down to world y 20 (device row 80) as one undo step.
    dwg->UndoOpen("Move");
    line->BeginChange(nullptr);
    line->setStartPoint(KtGePoint3d(10, 20, 0));
    line->setEndPoint(KtGePoint3d(90, 20, 0));
    line->EndChange();
    EXPECT_EQ(Find(50, 50), nullptr);
    EXPECT_EQ(Find(50, 80), line);
    ASSERT_EQ(dwg->Undo(), 1);
    KtDbEntity* back = Find(50, 50);
    ASSERT_NE(back, nullptr) << "found where undo put it back";
    EXPECT_EQ(Find(50, 80), nullptr);
}

TEST_F(CAD_FindTest, OddPickRadiiFindNothingOrEverythingNearby)
{
    HitLine* near = Line(50);
    HitLine* far = Line(10); // 40 pixels below the click
    struct Row {
        int radius;
        KtDbEntity* found;
    };
    const Row rows[] = {{0, nullptr}, {-1, nullptr}, {4, near}, {1000000, far}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.radius);
        KtIni::SetIndex(kPickRadius, row.radius);
        EXPECT_EQ(Find(50, 49), row.found) << "the newest within the radius";
    }
}

TEST_F(CAD_FindTest, WithinAPassTheNewestWins)
{
    Line(50);
    HitLine* middle = Line(51);
    HitLine* newest = Line(49);
    // All three lie within the 4 units of the aperture: the newest, though
    // not the nearest.
    EXPECT_EQ(Find(50, 50), newest);
    // At world y 54 the newest is 5 away, the older ones 4 (not within) and 3.
    EXPECT_EQ(Find(50, 46), middle);
}

TEST_F(CAD_FindTest, CollectingHandsBackEveryHitAndTheFirstOfTheList)
{
    HitLine* a = Line(50);
    HitLine* b = Line(51, ordinary);
    Line(60); // ten pixels off
    KtHit result;
    KtDbEntity* found = Find(50, 50, KtHit::kCollect, 0, nullptr, &result);
    ASSERT_EQ(result.GetEntityCount(), 2u);
    EXPECT_EQ(result.GetEntity(0), a);
    EXPECT_EQ(result.GetEntity(1), b);
    EXPECT_EQ(found, a);
}

TEST_F(CAD_FindTest, OnlyTheEntitiesNearThePointerAreAsked)
{
    std::vector<HitLine*> comb;
    for (int i = 0; i < 200; ++i) {
        auto* tooth = new HitLine(KtGePoint3d(i * 0.5, 0, 0), KtGePoint3d(i * 0.5, 1, 0));
        tooth->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        comb.push_back(tooth);
    }
    HitLine* target = Line(80);
    EXPECT_EQ(Find(50, 20), target);
    EXPECT_EQ(target->asked, 1);
    for (HitLine* tooth : comb)
        ASSERT_EQ(tooth->asked, 0);
}

TEST_F(CAD_FindTest, TheSymbolPartOfThePickRecordIsResetBeforeEachSearch)
{
    HitLine* line = Line(50);
    KtPickRecord& record = dwg->PickRecord();
    record.stored = true;
    record.entity = line;
    record.type = kLineType;
    record.insert = line;
    record.matrix = AcGeMatrix3d::translation(AcGeVector3d(5, 0, 0));
    record.segment.set(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6));
    record.bulge = 0.5;
    Find(50, 20);
    EXPECT_FALSE(record.stored);
    EXPECT_EQ(record.entity, nullptr);
    EXPECT_EQ(record.type, KtPickRecord::kNoType);
    EXPECT_EQ(record.insert, nullptr);
    EXPECT_TRUE(record.matrix.isEqualTo(KtGeMatrix3d()));
    // The last picked segment stays until a poly test sets it again.
    EXPECT_EQ(record.segment.startPoint(), AcGePoint3d(1, 2, 3));
    EXPECT_EQ(record.bulge, 0.5);
}

TEST_F(CAD_FindTest, TheSearchAddsItsHitFlagsToTheCallers)
{
    BaseCommand();
    HitLine* line = Line(50);
    struct Row {
        const char* name;
        unsigned hitFlags;
        int flag;
        bool altDown;
        unsigned searchFlags;
        unsigned set, clear;
    };
    const Row rows[] = {
        {"the caller's own", KtHit::kInside, 0, false, 0, KtHit::kInside, KtHit::kCollect | KtHit::kTestEdges},
        {"a nonzero last argument adds 2", 0, 1, false, 0, KtHit::kTestEdges, KtHit::kCollect},
        {"Alt collects", 0, 0, true, 0, KtHit::kCollect, KtHit::kTestEdges},
        {"Alt with no cycling does not", 0, 0, true, kFindNoCycling, 0, KtHit::kCollect},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        alt.alt = row.altDown;
        KtDbEntity* entity = nullptr;
        const CPoint point(50, 50);
        EXPECT_EQ(CAD_FindEntity(view.get(), &point, &entity, kAskingCommand, row.hitFlags, row.searchFlags, nullptr,
                                 row.flag),
                  kLineType);
        EXPECT_EQ(entity, line);
        EXPECT_EQ(line->flags & row.set, row.set);
        EXPECT_EQ(line->flags & row.clear, 0u);
    }
}

TEST_F(CAD_FindTest, TheHighlightFlagHighlightsTheEntityFound)
{
    HitLine* line = Line(50);
    HitLine* other = Line(60);
    EXPECT_EQ(Find(50, 50), line);
    EXPECT_FALSE(line->IsHighlighted());
    EXPECT_EQ(Find(50, 50, KtHit::kHighlight), line);
    EXPECT_TRUE(line->IsHighlighted());
    EXPECT_FALSE(other->IsHighlighted());
    // Nothing found: nothing highlighted.
    EXPECT_EQ(Find(50, 10, KtHit::kHighlight), nullptr);
    EXPECT_FALSE(other->IsHighlighted());
}

// A line under every click of a 3-D view, that records the request's flags.
class AlwaysHit : public KtDbLine {
public:
    AlwaysHit() : KtDbLine(KtGePoint3d(-10, -10, 0), KtGePoint3d(10, 10, 0)) {}
    int isHit(KtHit& hit) override
    {
        flags = hit.Flags();
        return 1;
    }
    unsigned flags = 0;
};

TEST_F(CAD_FindTest, A3DViewCollectsEveryHitAndTakesTheFirstOfTheList)
{
    FakeViewWindow window;
    KtView top(nullptr, KtView::k3D, nullptr, nullptr, &window);
    top.SetView(KtGePoint3d(0, 0, 100), KtGePoint3d(0, 0, 0));
    auto* older = new AlwaysHit;
    older->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    auto* newer = new AlwaysHit;
    newer->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    KtHit result;
    KtDbEntity* entity = nullptr;
    const CPoint point(10, 10);
    EXPECT_EQ(CAD_FindEntity(&top, &point, &entity, kAskingCommand, 0, 0, &result, 0), kLineType);
    // Both asked (no walk stops at the first), the list newest first at one
    // depth.
    EXPECT_EQ(older->flags & (KtHit::kCollect | KtHit::kTestFaces), KtHit::kCollect | KtHit::kTestFaces);
    EXPECT_EQ(newer->flags & (KtHit::kCollect | KtHit::kTestFaces), KtHit::kCollect | KtHit::kTestFaces);
    ASSERT_EQ(result.GetEntityCount(), 2u);
    EXPECT_EQ(result.GetEntity(0), newer);
    EXPECT_EQ(entity, newer);
}

TEST_F(CAD_FindTest, SelectionOnlyFindsNothingWithoutSelection)
{
    Line(50);
    EXPECT_EQ(Find(50, 50, 0, kFindSelection), nullptr);
}

TEST_F(CAD_FindTest, SelectionOnlyFindsTheSelectedEntitiesUnderTheCursor)
{
    // A drawing made with its selection sets, as the programs make them.
    const KtDwgSelectionFactory before = KtDwgSetSelectionFactory(&KtSetsMake);
    dwg = std::make_unique<KtDwg>();
    ASSERT_TRUE(dwg->Create());
    alt.drawing = dwg.get();
    HitLine* lower = Line(49);
    HitLine* upper = Line(51);
    KtSets* sets = KtDwgGetSets(dwg.get());
    ASSERT_NE(sets, nullptr);
    ASSERT_TRUE(sets->UserAdd(lower, false));
    EXPECT_EQ(Find(50, 50), upper) << "the whole drawing: the newer line";
    EXPECT_EQ(Find(50, 50, 0, kFindSelection), lower) << "the selection: the selected line";
    EXPECT_EQ(Find(50, 20, 0, kFindSelection), nullptr) << "nothing selected under the cursor";
    KtDwgSetSelectionFactory(before);
}

// ---- Alt ---------------------------------------------------------------------

TEST_F(CAD_FindTest, AltCyclesThroughTheEntitiesUnderTheCursorAndReleaseChooses)
{
    BaseCommand();
    HitLine* first = Line(49);
    HitLine* second = Line(50);
    HitLine* third = Line(51);
    alt.alt = true;
    struct Row {
        const char* name;
        int clicks;
        bool system; // Alt's release as a system key
        KtDbEntity* chosen;
    };
    // The hit list runs newest first.
    const Row rows[] = {
        {"released at once: the first", 0, true, third},
        {"one click: the second", 1, true, second},
        {"two clicks: the third", 2, true, first},
        {"three clicks wrap to the first", 3, true, third},
        {"released as an ordinary key", 2, false, first},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (int i = 0; i < row.clicks; ++i)
            ClickInLoop();
        ReleaseInLoop(KtCmd_PickEntity::kVkAlt, row.system);
        KtHit result;
        int type = 0;
        EXPECT_EQ(Find(50, 50, 0, 0, &type, &result), row.chosen);
        EXPECT_EQ(type, kLineType);
        EXPECT_TRUE(Ui().loopSteps.empty());
        EXPECT_EQ(stack->GetCount(), 1u) << "the pick command is gone";
        EXPECT_EQ(result.GetEntityCount(), 3u);
    }
}

TEST_F(CAD_FindTest, OtherKeysDoNotEndTheAltPick)
{
    BaseCommand();
    Line(49);
    HitLine* second = Line(50);
    Line(51);
    alt.alt = true;
    ClickInLoop();
    ReleaseInLoop('A', true);
    ReleaseInLoop(16, false); // Shift
    ReleaseInLoop(KtCmd_PickEntity::kVkAlt, true);
    EXPECT_EQ(Find(50, 50), second);
    EXPECT_TRUE(Ui().loopSteps.empty());
}

TEST_F(CAD_FindTest, AnAltPickThatEndsWithoutReleaseFindsNothing)
{
    BaseCommand();
    Line(49);
    Line(50);
    alt.alt = true;
    ClickInLoop(); // then the loop quits, as at the program's end
    int type = 0;
    EXPECT_EQ(Find(50, 50, 0, 0, &type), nullptr);
    EXPECT_EQ(type, kFindNoEntity);
    EXPECT_EQ(stack->GetCount(), 1u);
}

TEST_F(CAD_FindTest, AltOverOneEntityOrWithNoCyclingRunsNoPickCommand)
{
    BaseCommand();
    HitLine* only = Line(50);
    alt.alt = true;
    EXPECT_EQ(Find(50, 50), only);
    EXPECT_EQ(Ui().loopTurns, 0);
    HitLine* newer = Line(51);
    EXPECT_EQ(Find(50, 50, 0, kFindNoCycling), newer);
    EXPECT_EQ(Ui().loopTurns, 0);
}

TEST_F(CAD_FindTest, AltWithoutACommandStackFindsNothing)
{
    Line(49);
    Line(50);
    alt.alt = true;
    EXPECT_EQ(Find(50, 50), nullptr);
}

TEST_F(CAD_FindTest, ManyEntitiesUnderOneClickWithAltStayQuick)
{
    BaseCommand();
    constexpr int kMany = 100000;
    for (int i = 0; i < kMany; ++i)
        Line(50);
    alt.alt = true;
    ClickInLoop();
    ReleaseInLoop(KtCmd_PickEntity::kVkAlt, true);
    KtHit result;
    const auto start = std::chrono::steady_clock::now();
    // The hit list of one depth grows at its end: one search for the place of
    // each new record made this minutes long, however fast each hit test.
    HitLine* newest = static_cast<HitLine*>(dwg->GetListMain()->Tail());
    HitLine* second = static_cast<HitLine*>(dwg->GetListMain()->Prev(newest));
    EXPECT_EQ(Find(50, 50, 0, 0, nullptr, &result), second) << "one click moved on from the newest";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(result.GetEntityCount(), static_cast<unsigned>(kMany));
    EXPECT_LT(seconds, 20.0);
}

// ---- Snapping onto the entity under the cursor ---------------------------------

TEST_F(CAD_FindTest, SnapOnEntityAsksTheFaceSnapThenTheNearestOne)
{
    constexpr std::uint32_t kFace = 0x4000, kNearest = 0x4;
    struct Row {
        const char* name;
        std::uint32_t takes;
        int result;
        std::vector<std::uint32_t> asks;
    };
    const Row rows[] = {
        {"the face snap", kFace, 1, {kFace}},
        {"the nearest snap", kNearest, 1, {kFace, kNearest}},
        {"neither: the plain point of the cursor", 0, 0, {kFace, kNearest}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        dwg = std::make_unique<KtDwg>();
        ASSERT_TRUE(dwg->Create());
        alt.drawing = dwg.get();
        auto* line = new SnappingLine(50, row.takes);
        line->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        KtGePoint3d world(-1, -1, -1);
        EXPECT_EQ(CAD_SnapOnEntity(view.get(), 30, 51, &world, 0), row.result);
        EXPECT_EQ(line->asks, row.asks);
        // Device (30, 51) is world (30, 49).
        const KtGePoint3d want = row.result ? KtGePoint3d(50, 50, 0) : KtGePoint3d(30, 49, 0);
        EXPECT_NEAR(world.x, want.x, 1e-9);
        EXPECT_NEAR(world.y, want.y, 1e-9);
    }
}

TEST_F(CAD_FindTest, SnapOnEntityOverEmptySpace)
{
    Line(50);
    // Without a flag of the view commands the point stays as it was.
    KtGePoint3d world(-1, -2, -3);
    EXPECT_EQ(CAD_SnapOnEntity(view.get(), 30, 20, &world, 0), 0);
    EXPECT_EQ(world, KtGePoint3d(-1, -2, -3));
    // The pan and zoom and the view commands get the point on the plane
    // through the view's target facing the viewer, under the cursor's x.
    const KtGePoint3d target = view->TargetPoint();
    const AcGeVector3d facing = view->ViewDirection();
    for (const unsigned flag : {kSnapOnPanZoom, kSnapOnViewCmd}) {
        SCOPED_TRACE(flag);
        world = KtGePoint3d(-1, -2, -3);
        EXPECT_EQ(CAD_SnapOnEntity(view.get(), 30, 20, &world, flag), 0);
        // Device (30, 20) is world (30, 80) of the plan.
        EXPECT_NEAR(world.x, 30, 1e-9);
        EXPECT_NEAR(world.y, 80, 1e-9);
        EXPECT_NEAR((world - target).dotProduct(facing), 0, 1e-9);
    }
    // Selection only: nothing is selected, so even over the line no entity
    // is snapped onto.
    world = KtGePoint3d(-1, -2, -3);
    EXPECT_EQ(CAD_SnapOnEntity(view.get(), 30, 50, &world, kSnapOnSelection | kSnapOnPanZoom), 0);
    EXPECT_NEAR(world.x, 30, 1e-9);
}

TEST_F(CAD_FindTest, SnapOnEntityOverEmptySpaceInA3DView)
{
    // Looking down at the ground from a raised eye, tilted: the point comes
    // back on the plane through the target facing the viewer, where the
    // view shows it at the cursor.
    FakeViewWindow window;
    window.client = CRect(0, 0, 640, 480);
    KtView tilted(nullptr, KtView::k3D, nullptr, nullptr, &window);
    tilted.SetView(KtGePoint3d(30, -40, 60), KtGePoint3d(5, 5, 2));
    for (const bool perspective : {true, false}) {
        SCOPED_TRACE(perspective ? "perspective" : "parallel");
        if (!perspective)
            tilted.SetParallel();
        const KtGePoint3d target = tilted.TargetPoint();
        const AcGeVector3d facing = tilted.ViewDirection();
        for (const CPoint cursor : {CPoint(320, 240), CPoint(100, 400), CPoint(600, 30)}) {
            KtGePoint3d world(-1, -2, -3);
            EXPECT_EQ(CAD_SnapOnEntity(&tilted, cursor.x, cursor.y, &world, kSnapOnPanZoom), 0);
            EXPECT_NEAR((world - target).dotProduct(facing.normal()), 0, 1e-6);
            CPoint back;
            ASSERT_TRUE(tilted.MapXYZ_WCtoDC(static_cast<const AcGePoint3d&>(world), back, 0));
            EXPECT_NEAR(back.x, cursor.x, 1);
            EXPECT_NEAR(back.y, cursor.y, 1);
        }
    }
}

} // namespace
