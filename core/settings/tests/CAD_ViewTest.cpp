// The background painter draws views layer by layer, flushes on time, stops for waiting input after its deadline and restarts when asked; erasing everything is one undoable step; file modes read by keyword.
#include "core/settings/CAD_View.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/settings/CAD_Dwg.h"
#include "core/settings/CAD_ParFileMode.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/KtGrammar.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// A clock that moves only when told: each rendered entity takes msPerEntity.
class FakeViews : public KtPaintViews {
public:
    KtPaintView* ActiveView() override { return active; }
    std::vector<KtPaintView*> OtherViews() override { return others; }
    bool IsBackgroundPaintEnabled() override { return enabled; }
    uint32_t TickCount() override { return now; }
    // Input is compared with the fake clock, so 0 means that input waits from the start and a
    // negative value switches it off. The cast to int keeps the comparison signed.
    bool InputWaiting() override { return inputAfter >= 0 && int(now) >= inputAfter; }

    KtPaintView* active = nullptr;
    std::vector<KtPaintView*> others;
    bool enabled = true;
    uint32_t now = 0;
    int inputAfter = -1; // input waits from this tick on; -1 never
};

// A view whose drawing holds counts[p] entities at paint position p.
class FakeView : public KtPaintView {
public:
    // The view holds a reference to the fixture's clock, because rendering an entity moves it, so
    // the clock object must outlive the view.
    FakeView(FakeViews& clock, std::vector<int> order, std::map<int, int> counts)
        : m_clock(clock), order(std::move(order)), counts(std::move(counts))
    {
    }
    bool IsComplete() const override { return complete; }
    void SetComplete(bool c) override { complete = c; }
    bool RestartPending() const override { return restart; }
    void ClearRestart() override { restart = false; }
    bool BackgroundPaintOn() const override { return on; }
    int& LayerPosition() override { return layer; }
    std::vector<int> PaintOrder() override { return order; }
    // Clearing taken makes the next walk begin each layer at its first entity, while painted and
    // layer are left alone. That is why a resumed paint repeats entities of the layer it stopped
    // in, but not the layers before it.
    bool ResetWalkForPainting() override
    {
        taken.clear();
        return walkAllowed;
    }
    Step NextEntity(int p) override
    {
        // The refusal is tested before the end of the layer and counts the entities painted over
        // the whole life of the view, not those of one layer or one call.
        if (refuseAfter >= 0 && int(painted.size()) >= refuseAfter)
            return Step::Refused;
        // A position missing from counts reads as 0 through operator[], so its layer is done at
        // once.
        if (taken[p] >= counts[p])
            return Step::LayerDone;
        // The id packs position and index: the second entity at position 1 is 1 * 100 + 1 = 101.
        // Ids stay distinct while a layer holds at most 100 entities.
        current = p * 100 + taken[p]++;
        return Step::Entity;
    }
    void OpenContext() override { log += "open "; }
    void RenderEntity() override
    {
        painted.push_back(current);
        m_clock.now += msPerEntity;
        // The list painted is never cleared, so the equality holds for a single entity and the
        // restart is asked for once. With >= each later entity would ask again and the painter
        // would keep going back.
        if (restartAt >= 0 && int(painted.size()) == restartAt)
            restart = true;
    }
    // The tick goes into the log, so a test can check when a flush happened as well as its place
    // between open and release.
    void FlushToScreen() override { log += "flush@" + std::to_string(m_clock.now) + " "; }
    void ReleaseContext() override { log += "release"; }
    void SelectViewPen(int pen, int style, uint32_t colour) override
    {
        pens.push_back(std::to_string(pen) + "/" + std::to_string(style) + "/" + std::to_string(colour));
    }

    FakeViews& m_clock;
    std::vector<int> order;
    std::map<int, int> counts, taken;
    bool complete = false, restart = false, on = true, walkAllowed = true;
    int layer = 0, current = -1, refuseAfter = -1, restartAt = -1;
    uint32_t msPerEntity = 1;
    std::vector<int> painted;
    std::vector<std::string> pens;
    std::string log;
};

class CAD_ViewTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtIni::ResetToDefaults();
        m_previous = KtSetPaintViews(&m_views);
    }
    void TearDown() override
    {
        // The global pointer refers to a member of this fixture, so the previous views must be put
        // back before the fixture is destroyed.
        KtSetPaintViews(m_previous);
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }
    FakeViews m_views;
    KtPaintViews* m_previous = nullptr;
};

TEST_F(CAD_ViewTest, AViewIsPaintedLayerByLayerInPaintOrder)
{
    FakeView v(m_views, {3, 1}, {{1, 2}, {3, 1}});
    // The numbers after the view are the deadline and the flush interval in ticks. Three entities
    // take three ticks, far below the interval of 1000, so the log holds just the closing flush at
    // tick 3.
    EXPECT_EQ(CAD_ViewBackgroundPaint(&v, 10, 1000), 0);
    EXPECT_EQ(v.painted, (std::vector<int>{300, 100, 101}));
    EXPECT_TRUE(v.IsComplete());
    EXPECT_EQ(v.log, "open flush@3 release");
    EXPECT_EQ(CAD_ViewBackgroundPaint(&v, 10, 1000), 0); // complete: nothing more
    EXPECT_EQ(v.painted.size(), 3u);
}

TEST_F(CAD_ViewTest, NothingToPaintOrNothingAllowed)
{
    struct Row {
        const char* name;
        std::vector<int> order;
        bool on, walk, complete;
        int result;
    };
    // Result 1 stands for a paint that could not be set up, while 0 also covers a view with
    // nothing to do. The log stays empty in these rows, so the context must not be opened before
    // the checks have passed.
    for (const Row& r : {Row{"no paint order", {}, true, true, false, 1}, Row{"walk refused", {0}, true, false, false, 1},
             Row{"background paint off", {0}, false, true, false, 0}, Row{"complete", {0}, true, true, true, 0}}) {
        SCOPED_TRACE(r.name);
        FakeView v(m_views, r.order, {{0, 5}});
        v.on = r.on;
        v.walkAllowed = r.walk;
        v.complete = r.complete;
        EXPECT_EQ(CAD_ViewBackgroundPaint(&v, 10, 1000), r.result);
        EXPECT_TRUE(v.painted.empty());
        EXPECT_EQ(v.log, "");
    }
    FakeView refusing(m_views, {0}, {{0, 5}});
    refusing.refuseAfter = 2;
    // A refusal in the middle of a layer returns 0, the same as a finished paint. IsComplete tells
    // the two apart: two of five entities are painted and the view stays incomplete.
    EXPECT_EQ(CAD_ViewBackgroundPaint(&refusing, 10, 1000), 0);
    EXPECT_EQ(refusing.painted.size(), 2u);
    EXPECT_FALSE(refusing.IsComplete());
    EXPECT_EQ(CAD_ViewBackgroundPaint(nullptr, 10, 1000), 0);
}

TEST_F(CAD_ViewTest, ThePainterStopsForInputOnlyAfterItsDeadlineAndGoesOnFromThere)
{
    FakeView v(m_views, {0, 1}, {{0, 5}, {1, 30}});
    m_views.inputAfter = 0; // input waits all the time
    // At one tick per entity the deadline of 10 comes after the five entities of layer 0 and five
    // of the 30 in layer 1. Flushes fall every 4 ticks, at 4 and 8, with a last one at 10 before
    // the release. Result 2 reports the stop for input.
    EXPECT_EQ(CAD_ViewBackgroundPaint(&v, 10, 4), 2);
    EXPECT_EQ(v.painted.size(), 10u); // until the deadline had passed
    EXPECT_EQ(v.log, "open flush@4 flush@8 flush@10 release");
    EXPECT_FALSE(v.IsComplete());
    // The next call goes on at the layer it stopped in; without input it finishes.
    m_views.inputAfter = -1;
    v.log.clear();
    EXPECT_EQ(CAD_ViewBackgroundPaint(&v, 10, 1000), 0);
    // The layer position is kept: the first layer is not painted again; the
    // reset walk gives the second layer from its first entity.
    EXPECT_EQ(v.painted.size(), 10u + 30u);
    // Index 10 is the first entity of the second call. It is 100 again and not 105, so the first
    // five entities of layer 1 are painted twice.
    EXPECT_EQ(v.painted[10], 100);
    EXPECT_TRUE(v.IsComplete());
}

TEST_F(CAD_ViewTest, ARestartGoesBackToTheFirstLayer)
{
    FakeView v(m_views, {0, 1}, {{0, 2}, {1, 2}});
    // The third entity painted is 100, the first of layer 1. The painter then starts over with 0
    // and 1, and since the count has passed 3 the second round runs to the end.
    v.restartAt = 3; // while the second layer is painted
    EXPECT_EQ(CAD_ViewBackgroundPaint(&v, 10, 1000), 0);
    EXPECT_EQ(v.painted, (std::vector<int>{0, 1, 100, 0, 1, 100, 101}));
    EXPECT_TRUE(v.IsComplete());
    // Repaint now: complete, and with a restart pending painted at once.
    FakeView w(m_views, {0}, {{0, 3}});
    w.restart = true;
    CAD_ViewRepaintNow(&w);
    EXPECT_EQ(w.painted.size(), 3u);
    EXPECT_TRUE(w.IsComplete());
    // Without a pending restart the same call paints nothing and still marks the view complete, so
    // a caller that wants the view drawn again has to raise the restart first.
    FakeView x(m_views, {0}, {{0, 3}});
    CAD_ViewRepaintNow(&x);
    EXPECT_TRUE(x.painted.empty());
    EXPECT_TRUE(x.IsComplete());
}

TEST_F(CAD_ViewTest, IdlePaintWorksThroughTheViewsUntilOneHasWork)
{
    EXPECT_FALSE(CAD_IdlePaint()); // no active view
    FakeView active(m_views, {0}, {{0, 1}}), done(m_views, {0}, {{0, 1}}), busy(m_views, {0}, {{0, 40}}),
        later(m_views, {0}, {{0, 1}});
    done.complete = true;
    m_views.active = &active;
    m_views.others = {&done, &busy, &later};
    m_views.inputAfter = 0;
    EXPECT_TRUE(CAD_IdlePaint()); // busy stopped for input
    EXPECT_EQ(active.painted.size(), 1u);
    EXPECT_TRUE(done.painted.empty());
    // The active view has already used one tick, yet busy still gets kIdleDeadline entities at one
    // tick each, so the deadline runs from the start of each view's own paint. The check needs
    // kIdleDeadline to be below the 40 entities of busy.
    EXPECT_EQ(busy.painted.size(), size_t(kIdleDeadline));
    EXPECT_TRUE(later.painted.empty());
    m_views.inputAfter = -1;
    // The && stops at the first false, so this makes one or two calls and accepts either, as long
    // as the work is used up by then.
    EXPECT_FALSE(CAD_IdlePaint() && CAD_IdlePaint());
    EXPECT_TRUE(busy.IsComplete());
    EXPECT_TRUE(later.IsComplete());
    m_views.enabled = false;
    EXPECT_TRUE(CAD_IdlePaint()); // switched off: true, nothing painted
}

TEST_F(CAD_ViewTest, PalettesAndPens)
{
    FakeView v(m_views, {0}, {});
    EXPECT_FALSE(CAD_IsPaletteDisplay());
    CAD_ViewCreatePalette(&v);
    // The colour 0xFF0000 is logged in decimal as 16711680. The call with a null view must add no
    // entry, which the comparison with a one-element vector shows.
    CAD_ViewSelectPen(&v, 3, 1, 0xFF0000);
    CAD_ViewSelectPen(nullptr, 3, 1, 0);
    EXPECT_EQ(v.pens, std::vector<std::string>{"3/1/16711680"});
}

// The steps append to one log, so a single comparison checks both which of them ran and in what
// order.
class FakeDrawing : public KtEraseDrawing {
public:
    void MarkModified() override { log += "modified "; }
    void ResetEntityWalk() override { log += "walk "; }
    void EraseAllAsOneUndoStep() override { log += "erase "; }
    void PostCommand(int id) override { log += "post " + std::to_string(id); }
    std::string log;
};

TEST_F(CAD_ViewTest, EraseAllAsksAndIsOneUndoStep)
{
    FakeDrawing d;
    m_out.answer = PfMessageAnswer::Cancel;
    // The last argument makes the function ask first. On Cancel it returns false before it touches
    // the drawing, which is not even marked as modified.
    EXPECT_FALSE(CAD_DwgEraseAll("plan", &d, true));
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "OK to Delete everything?");
    EXPECT_EQ(d.log, "");
    m_out.answer = PfMessageAnswer::Ok;
    EXPECT_TRUE(CAD_DwgEraseAll("plan", &d, true));
    EXPECT_EQ(d.log, "modified walk erase post 328");
    d.log.clear();
    m_out.Clear();
    // When no question is asked, a null name is accepted and the same four steps run in the same
    // order.
    EXPECT_TRUE(CAD_DwgEraseAll(nullptr, &d, false));
    EXPECT_TRUE(m_out.boxes.empty());
    EXPECT_EQ(d.log, "modified walk erase post 328");
    EXPECT_FALSE(CAD_DwgEraseAll("x", nullptr, false));
}

class FileModes : public KtFileServices {
public:
    int32_t ParseFileModeRow(KtGrammar& g) override
    {
        // The star marks the shortest accepted abbreviation, so "nat" matches as well as "native".
        // The row "NAT read" below relies on this.
        if (g.IsKeyword("nat*ive"))
            return 0;
        if (g.IsKeyword("dxf"))
            return 4;
        return kNoFilter;
    }
};

TEST_F(CAD_ViewTest, FileModesReadTheirRowAndReadOnly)
{
    FileModes modes;
    KtFileServices* before = KtSetFileServices(&modes);
    struct Row {
        const char* text;
        bool found;
        int32_t filter;
        uint32_t flags;
    };
    // The fields start at 7 and 9 to show what is overwritten. A known mode replaces both, so the
    // flags 9 become 0 or kFileInfoReadOnly, while an unknown or empty text leaves them alone. In
    // "dxf re" the second word is too short to mean read-only, but the mode is still accepted.
    for (const Row& r : {Row{"native", true, 0, 0}, Row{"NAT read", true, 0, kFileInfoReadOnly}, Row{"dxf readonly", true, 4, kFileInfoReadOnly},
             Row{"dxf re", true, 4, 0}, Row{"pdf", false, 7, 9}, Row{"", false, 7, 9}}) {
        SCOPED_TRACE(r.text);
        KtFileInfo info;
        info.filter = 7;
        info.flags = 9;
        EXPECT_EQ(CAD_ParFileMode(r.text, &info), r.found);
        EXPECT_EQ(info.filter, r.filter);
        EXPECT_EQ(info.flags, r.flags);
    }
    // The services object is local to this test, so the earlier one must be back in place before
    // it goes out of scope.
    KtSetFileServices(before);
    KtFileInfo info;
    EXPECT_FALSE(CAD_ParFileMode("native", &info)); // no table yet
}

} // namespace
