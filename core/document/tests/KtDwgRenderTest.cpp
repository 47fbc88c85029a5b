// The whole-drawing pass: which entities it draws under the layer flags and
// the settings, in what order, what it hands the renderer before and after,
// the ground plane, the glyphs of a 3D program, and Escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "core/render/CAD_Background.h"
#include "core/render/KtLight.h"
#include "core/tables/KtTblEntList.h"
#include "core/tables/KtTblLayer.h"
#include "tests/support/platform/PfTestUi.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

using Log = std::vector<std::string>;

// Writes its name when drawn, with "*" while the colour override is on.
class Mark : public KtDbEntity {
public:
    // A sleepMs above 0 makes drawing this one entity slow, which lets a test stretch the pass
    // beyond the keyboard's polling interval.
    Mark(std::string name, Log* log, int sleepMs = 0) : m_name(std::move(name)), m_log(log), m_sleepMs(sleepMs) {}
    KtStatus Render(KtDC* dc, unsigned) override
    {
        // The override is read from the context at the moment of drawing, so the "*" shows the
        // state the pass had set up for this entity, as in "bg*" for one on a background layer.
        m_log->push_back(m_name + (dc->IsGlobalColor() ? "*" : ""));
        if (m_sleepMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_sleepMs));
        return KT_STATUS_OK;
    }
    // A copy keeps the same log pointer, so it would write into the same log as its original.
    std::unique_ptr<KtDbEntity> Copy() const override { return std::make_unique<Mark>(*this); }

private:
    std::string m_name;
    // Not owned. The marks here are given the fixture's log, which must outlive any drawing of
    // them.
    Log* m_log;
    int m_sleepMs;
};

// Records the calls around the entities as well.
class FrameRenderer : public KtRecordingRenderer {
public:
    // These three go into their own list and not into calls, so a test can check the frame's
    // order, and clear it, apart from the drawing calls.
    void Erase() override { frame.push_back("Erase"); }
    void PreDraw(int arg) override { frame.push_back("PreDraw" + std::to_string(arg)); }
    void PostDraw() override { frame.push_back("PostDraw"); }
    Log frame;
};

// Escape is down from the poll numbered downFrom on (1 = the first).
class EscapeUi : public PfTestUi {
public:
    explicit EscapeUi(int downFrom) : m_downFrom(downFrom) {}
    // The poll is counted before it is compared. With downFrom 2 the first poll answers false, the
    // second and later ones true.
    bool IsEscapeDown() override { return ++polls >= m_downFrom; }
    int polls = 0;

private:
    int m_downFrom;
};

// The application's current view is the one given.
class CameraApp : public KtFakeDCApp {
public:
    KtView* CurrentView() override { return current; }
    // Counts each question, so that a test can tell whether the pass asked at all, and gives the
    // preset answer: -1 for no operation, 0 to go on, 1 for stopped.
    int ProcessAborted() override
    {
        ++processPolls;
        return process;
    }
    KtView* current = nullptr;
    int process = -1; // no long operation current
    int processPolls = 0;
};

using Segment = std::pair<KtGePoint3d, KtGePoint3d>;

// Compares each coordinate with a tolerance of 1e-9, since the glyph corners are computed and need
// not be bit-equal to the literals. A NaN coordinate makes it false.
bool Same(const KtGePoint3d& a, const KtGePoint3d& b)
{
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.z - b.z) < 1e-9;
}

// Each test gets an empty drawing and an attached plan view whose renderer records. Marks report
// through log, frame calls through frame->frame and geometry through frame->calls.
class KtDwgRenderTest : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        dwg = NewDrawing();
        // The cast is needed because the layer tests call AddLAY on the concrete table.
        layers = static_cast<KtTbl_LAYER*>(dwg->GetLayerPtr());
        ASSERT_NE(layers, nullptr);
        plan = std::make_unique<KtPlanFixture>(400, 300, KtGeBox2d(KtGePoint2d(-500, -500), KtGePoint2d(500, 500)));
        ASSERT_TRUE(plan->Attach());
        auto renderer = std::make_unique<FrameRenderer>();
        // The raw pointer has to be taken before the move, because the unique_ptr is empty
        // afterwards. From then on the context holds the renderer and frame only looks into it.
        frame = renderer.get();
        ASSERT_EQ(plan->dc->InstallRenderer(std::move(renderer)), 1);
        // The ground and the background picture are switched off so that a test records only what
        // it switches on itself.
        dwg->SetShowGround(0);
        CAD_SetBackgroundFileOn(0);
    }
    void TearDown() override
    {
        // The view goes before the drawing it shows, and frame must not be used after this line.
        // The background switch is no member of the fixture, so it is reset by hand to keep one
        // test's setting out of the next.
        plan.reset();
        dwg.reset();
        CAD_SetBackgroundFileOn(0);
        KtDwgFileFixture::TearDown();
    }
    int Layer(const char* name, uint32_t state)
    {
        // Returns what AddLAY answers, which the tests use as the layer number for their marks.
        return layers->AddLAY(name, "", KtLayer::eLayerState(state), 1, 0, 0, 0);
    }
    // Without a list the mark goes to the main list. The rnf bits are set before it is added;
    // 0x200 among them asks for drawing after the lists.
    Mark* Add(const char* name, int layer, KtDbList* list = nullptr, uint32_t rnf = 0)
    {
        auto* mark = new Mark(name, &log);
        mark->SetLayer(layer);
        mark->SetRNF(rnf);
        (list ? list : dwg->GetListMain())->Add(mark);
        return mark;
    }
    std::vector<KtRecordingRenderer::Call> Lines() const
    {
        // Keeps the calls in the order they were made, which the pairing of MoveTo with LineTo
        // depends on. The rfind at position 0 tests for a prefix, so LineStripBegin and
        // LineStripPoint are both taken.
        std::vector<KtRecordingRenderer::Call> lines;
        for (const auto& call : frame->calls)
            if (call.name == "MoveTo" || call.name == "LineTo" || call.name.rfind("LineStrip", 0) == 0)
                lines.push_back(call);
        return lines;
    }

    // The recorded lines as (from, to).
    std::vector<Segment> Segments() const
    {
        std::vector<Segment> segments;
        const auto lines = Lines();
        // Only a MoveTo directly followed by a LineTo makes a segment. Writing the bound as i + 1
        // < size also handles an empty list, where size - 1 would wrap round to a huge number.
        for (size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i].name == "MoveTo" && lines[i + 1].name == "LineTo")
                segments.emplace_back(lines[i].points[0], lines[i + 1].points[0]);
        return segments;
    }

    CameraApp app;
    std::unique_ptr<KtDwg> dwg;
    KtTbl_LAYER* layers = nullptr;
    std::unique_ptr<KtPlanFixture> plan;
    // Borrowed from the context inside plan, and valid only as long as plan is.
    FrameRenderer* frame = nullptr;
    Log log;
};

TEST_F(KtDwgRenderTest, LayerFlagsDecideWhatIsDrawn)
{
    // The four layers differ only in their state flag, so any difference in the result comes from
    // that flag.
    const int plain = Layer("Plain", KtLayer::kEditable);
    const int hidden = Layer("Hidden", KtLayer::kMasked);
    const int back = Layer("Back", KtLayer::kBackground);
    const int unprinted = Layer("Unprinted", KtLayer::kFurther);
    Add("a", plain);
    // Three hidden marks in a row, followed by a visible one, check that the pass keeps skipping
    // within one layer and starts drawing again when the layer changes.
    Add("h1", hidden);
    Add("h2", hidden);
    Add("h3", hidden);
    Add("b", plain);
    Add("bg", back);
    Add("c", plain);
    Add("u", unprinted);
    Add("h4", hidden);
    Add("d", unprinted);
    Add("noLayer", -5); // a layer the table does not have: no flags
    Add("e", plain);
    struct Row {
        const char* name;
        // INT32_MIN can mark "not set" because -1, 0, 256 and -2 are all values under test.
        int backLayerColor; // INT32_MIN: not set
        bool printing;
        Log drawn;
    } rows[] = {
        {"bitmap, default override", INT32_MIN, false, {"a", "b", "bg*", "c", "u", "d", "noLayer", "e"}},
        {"printing leaves not-printed layers out", INT32_MIN, true, {"a", "b", "bg*", "c", "noLayer", "e"}},
        {"override -1 keeps the entity's colours", -1, false, {"a", "b", "bg", "c", "u", "d", "noLayer", "e"}},
        {"override 0 is a colour", 0, false, {"a", "b", "bg*", "c", "u", "d", "noLayer", "e"}},
        {"override 256 is no setting: the default", 256, false, {"a", "b", "bg*", "c", "u", "d", "noLayer", "e"}},
        {"override -2 is no setting: the default", -2, false, {"a", "b", "bg*", "c", "u", "d", "noLayer", "e"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        log.clear();
        // Settings left from the row before would otherwise still be in force in a row that sets
        // none.
        app.settings.clear();
        if (row.backLayerColor != INT32_MIN)
            app.settings["BackLayerColor"] = row.backLayerColor;
        // Printing is chosen when a pane is attached, so each row needs a pane of its own. The
        // fixture's frame sees nothing of this, and the result is read from the marks' log.
        KtPlanFixture pane(200, 100, KtGeBox2d(KtGePoint2d(0, 0), KtGePoint2d(10, 10)));
        ASSERT_TRUE(pane.Attach(nullptr, row.printing ? 1 : 0));
        ASSERT_EQ(pane.dc->IsPrinting(), row.printing ? 1 : 0);
        EXPECT_EQ(dwg->RenderDrawing(pane.dc.get(), 0x2), 1);
        EXPECT_EQ(log, row.drawn);
    }
}

TEST_F(KtDwgRenderTest, TheContextTakesEachNewLayer)
{
    const int one = Layer("One", KtLayer::kEditable);
    const int two = Layer("Two", KtLayer::kMasked);
    Add("a", one);
    Add("b", two);
    EXPECT_EQ(dwg->RenderDrawing(plan->dc.get(), 0), 1);
    // The last entity's layer stays the context's, hidden or not.
    EXPECT_EQ(plan->dc->GetLayer(), two);
    // The layer of "b" is hidden. The context therefore has its number but has not realized it,
    // which shows that taking a layer and realizing it are separate steps.
    EXPECT_FALSE(plan->dc->IsLayerRealized());
}

TEST_F(KtDwgRenderTest, TheStaticListComesFirstAndOnlyWithTheBackground)
{
    const int plain = Layer("Plain", KtLayer::kEditable);
    ASSERT_NE(dwg->GetListStatic(), nullptr);
    // "main" is added before "static", yet the log below expects the opposite order. The order
    // must therefore come from the lists, not from the time of adding.
    Add("main", plain);
    Add("static", plain, dwg->GetListStatic());
    EXPECT_EQ(dwg->RenderDrawing(plan->dc.get(), 0x2), 1);
    EXPECT_EQ(log, (Log{"main"}));
    // With 0x2 the renderer is erased and gets PreDraw with 0, and the static list stays out. With
    // 0x5 below there is no Erase, PreDraw gets 1 and the static list is drawn.
    EXPECT_EQ(frame->frame, (Log{"Erase", "PreDraw0", "PostDraw"}));
    log.clear();
    // Both logs are cleared, since the second pass would otherwise append to the first one's
    // entries.
    frame->frame.clear();
    EXPECT_EQ(dwg->RenderDrawing(plan->dc.get(), 0x5), 1);
    EXPECT_EQ(log, (Log{"static", "main"}));
    EXPECT_EQ(frame->frame, (Log{"PreDraw1", "PostDraw"}));
}

TEST_F(KtDwgRenderTest, EntitiesAskingToComeLastAreDrawnAfterTheListsUnderTheSameLayerRules)
{
    const int plain = Layer("Plain", KtLayer::kEditable);
    const int hidden = Layer("Hidden", KtLayer::kMasked);
    const int back = Layer("Back", KtLayer::kBackground);
    // The mark that asks to come last is added first, so list order alone would put it at the
    // front.
    Add("last", plain, nullptr, 0x200);
    Add("a", plain);
    Add("lastHidden", hidden, nullptr, 0x200);
    // 0x201 has another bit set beside 0x200, so the request must be tested as a bit and not as an
    // equal value.
    Add("lastBack", back, nullptr, 0x201);
    Add("b", plain);
    EXPECT_EQ(dwg->RenderDrawing(plan->dc.get(), 0), 1);
    // "lastHidden" is missing and "lastBack" carries its "*", so the late entities go through the
    // same layer test and colour override as the others.
    EXPECT_EQ(log, (Log{"a", "b", "last", "lastBack*"}));
}

TEST_F(KtDwgRenderTest, EscapeAtTheFirstEntityDrawsNothingAndStillEndsTheRenderer)
{
    const int plain = Layer("Plain", KtLayer::kEditable);
    Add("a", plain);
    Add("b", plain);
    // The key is down from the first poll on, so the pass stops before "a" is drawn.
    EscapeUi escape(1);
    EXPECT_EQ(dwg->RenderDrawing(plan->dc.get(), 0x2), 0);
    EXPECT_EQ(log, Log{});
    // A pass that is broken off answers 0 but has still called PostDraw. Without that call the
    // renderer would be left in the middle of a frame.
    EXPECT_EQ(frame->frame, (Log{"Erase", "PreDraw0", "PostDraw"}));
}

TEST_F(KtDwgRenderTest, EscapeLaterKeepsWhatWasDrawnBefore)
{
    const int plain = Layer("Plain", KtLayer::kEditable);
    // The first entity takes longer than the keyboard's polling interval,
    // so the key is read again at the second.
    auto* slow = new Mark("slow", &log, 80);
    // Add has no parameter for the sleep, so this mark gets its layer and its list by hand.
    slow->SetLayer(plain);
    dwg->GetListMain()->Add(slow);
    Add("b", plain);
    Add("c", plain, nullptr, 0x200);
    // The first poll, at "slow", finds the key up. After the 80 ms the second poll, at "b", finds
    // it down, so neither "b" nor the late "c" is drawn.
    EscapeUi escape(2);
    EXPECT_EQ(dwg->RenderDrawing(plan->dc.get(), 0), 0);
    EXPECT_EQ(log, (Log{"slow"}));
    // Exactly two polls also means that the key is not read again once the pass has stopped.
    EXPECT_EQ(escape.polls, 2);
    EXPECT_EQ(frame->frame.back(), "PostDraw");
}

TEST_F(KtDwgRenderTest, WhileALongOperationIsCurrentItsAbortTestStopsThePass)
{
    const int plain = Layer("Plain", KtLayer::kEditable);
    Add("a", plain);
    Add("b", plain);
    struct Row {
        const char* name;
        int process;   // what the current operation's test answers
        int escapeAt;  // the poll the bridge's Escape is down from (0: never)
        int answer;
        Log drawn;
    } rows[] = {
        {"the operation stopped, Escape not down", 1, 0, 0, {}},
        {"the operation goes on, Escape down", 0, 1, 1, {"a", "b"}},
        {"no operation, Escape down", -1, 1, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        log.clear();
        app.process = row.process;
        app.processPolls = 0;
        // A million stands for never, as the pass over two marks does not come near that many
        // polls. A new object for each row starts the count at zero again.
        EscapeUi escape(row.escapeAt ? row.escapeAt : 1000000);
        EXPECT_EQ(dwg->RenderDrawing(plan->dc.get(), 0x2), row.answer);
        EXPECT_EQ(log, row.drawn);
        EXPECT_GE(app.processPolls, 1);
        // While an operation is current, whether stopped or going on, the Escape key is not even
        // read. That is why the second row draws both marks although the key is down.
        if (row.process >= 0) {
            EXPECT_EQ(escape.polls, 0);
        }
    }
}

TEST_F(KtDwgRenderTest, TheGroundIsASquareAtItsHeightUnlessThePictureIsOn)
{
    dwg->SetShowGround(1);
    dwg->SetzGround(-12.5);
    // The colour has a different value in each byte, so swapped channels would show up in the
    // comparison below.
    dwg->SetcrGround(0x00336699);
    struct Row {
        const char* name;
        int picture;
        double z;
        bool drawn;
    } rows[] = {
        {"shown", 0, -12.5, true},
        {"behind the picture", 1, -12.5, false},
        {"a height that is no number", 0, std::numeric_limits<double>::quiet_NaN(), false},
        {"an infinite height", 0, std::numeric_limits<double>::infinity(), false},
    };
    // The picture switch and the height are set anew in each row, and the recorded calls are
    // cleared so that a solid from the row before is not counted again.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        frame->calls.clear();
        CAD_SetBackgroundFileOn(row.picture);
        dwg->SetzGround(row.z);
        // A ground that is left out is no failure: the pass answers 1 in every row.
        EXPECT_EQ(dwg->RenderDrawing(plan->dc.get(), 0), 1);
        const auto solids = frame->Named("DrawSolid4");
        if (!row.drawn) {
            EXPECT_TRUE(solids.empty());
            continue;
        }
        ASSERT_EQ(solids.size(), 1u);
        EXPECT_EQ(solids[0].colour, 0x00336699ul);
        // A square of side 20000 centred on the origin, its corners in order round the edge. The
        // height can be a literal because the only row that is drawn has z = -12.5.
        const KtGePoint3d corners[4] = {
            {-10000, -10000, -12.5}, {-10000, 10000, -12.5}, {10000, 10000, -12.5}, {10000, -10000, -12.5}};
        ASSERT_EQ(solids[0].points.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(solids[0].points[i].x, corners[i].x) << i;
            EXPECT_DOUBLE_EQ(solids[0].points[i].y, corners[i].y) << i;
            EXPECT_DOUBLE_EQ(solids[0].points[i].z, corners[i].z) << i;
        }
    }
    dwg->SetShowGround(0);
    frame->calls.clear();
    EXPECT_EQ(dwg->RenderDrawing(plan->dc.get(), 0), 1);
    EXPECT_TRUE(frame->Named("DrawSolid4").empty());
}

TEST_F(KtDwgRenderTest, APointLightGetsAStarAndACubeInA3DProgramOnly)
{
    KtTbl_LIGHT* lights = dwg->GetLightPtr();
    ASSERT_NE(lights, nullptr);
    // A result of 0 or more means the light was added. This is the only one of the three lights
    // whose glyph is expected below.
    ASSERT_GE(lights->AddLight("Lamp",
                  std::make_unique<KtLight_Point>(AcGePoint3d(100, 200, 30), 0x0000FF, kLightSameColor,
                      kLightSameColor, 1.0f, 0.0f, 0.0f, 0)),
        0);
    auto off = std::make_unique<KtLight_Point>(AcGePoint3d(-300, 0, 0), 0xFF, kLightSameColor, kLightSameColor, 1.0f,
        0.0f, 0.0f, 0);
    // A light whose state is 0 gets no glyph, even though its other data would allow one.
    off->m_state = 0;
    ASSERT_GE(lights->AddLight("Off", std::move(off)), 0);
    ASSERT_GE(lights->AddLight("No glyph",
                  std::make_unique<KtLight_Point>(AcGePoint3d(300, 0, 0), 0xFF, kLightSameColor, kLightSameColor,
                      1.0f, 0.0f, 0.0f, 1)),
        0);

    // A 2D program draws no glyph, whatever the flags ask.
    EXPECT_EQ(dwg->RenderDrawing(plan->dc.get(), 0x68), 1);
    EXPECT_TRUE(Lines().empty());

    app.in3d = true;
    frame->calls.clear();
    EXPECT_EQ(dwg->RenderDrawing(plan->dc.get(), 0x20), 1);
    // Lines as (from, to); the strips as their corners.
    std::vector<std::pair<KtGePoint3d, KtGePoint3d>> segments;
    std::vector<std::vector<KtGePoint3d>> strips;
    const auto lines = Lines();
    // The comma expression steps i past the LineTo that has just been used. The first point of a
    // strip comes with LineStripBegin, the others with LineStripPoint.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].name == "MoveTo" && i + 1 < lines.size() && lines[i + 1].name == "LineTo")
            segments.emplace_back(lines[i].points[0], lines[i + 1].points[0]), ++i;
        else if (lines[i].name == "LineStripBegin")
            strips.push_back({lines[i].points[0]});
        else if (lines[i].name == "LineStripPoint" && !strips.empty())
            strips.back().push_back(lines[i].points[0]);
    }
    const std::vector<std::pair<KtGePoint3d, KtGePoint3d>> expectSegments = {
        // The star: three axes of 2 x 20, four diagonals of 2 x (10, 10, 10).
        {{80, 200, 30}, {120, 200, 30}},
        {{100, 180, 30}, {100, 220, 30}},
        {{100, 200, 10}, {100, 200, 50}},
        {{90, 190, 20}, {110, 210, 40}},
        {{90, 190, 40}, {110, 210, 20}},
        {{110, 190, 20}, {90, 210, 40}},
        {{110, 190, 40}, {90, 210, 20}},
        // The cube's vertical edges, half size 5.
        {{95, 195, 25}, {95, 195, 35}},
        {{105, 195, 25}, {105, 195, 35}},
        {{105, 205, 25}, {105, 205, 35}},
        {{95, 205, 25}, {95, 205, 35}},
    };
    // The bottom square is at z = 30 - 5 = 25 and the top one at 30 + 5 = 35. Each has four
    // corners and is closed, so with the four vertical edges they make the cube's twelve edges.
    const std::vector<std::vector<KtGePoint3d>> expectStrips = {
        {{95, 195, 25}, {105, 195, 25}, {105, 205, 25}, {95, 205, 25}},
        {{95, 195, 35}, {105, 195, 35}, {105, 205, 35}, {95, 205, 35}},
    };
    auto same = [](const KtGePoint3d& a, const KtGePoint3d& b) {
        return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.z - b.z) < 1e-9;
    };
    // Seven star lines and four edges, and no more. The exact count also shows that the lights
    // "Off" and "No glyph" added nothing.
    ASSERT_EQ(segments.size(), expectSegments.size());
    for (size_t i = 0; i < segments.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(same(segments[i].first, expectSegments[i].first));
        EXPECT_TRUE(same(segments[i].second, expectSegments[i].second));
    }
    ASSERT_EQ(strips.size(), expectStrips.size());
    for (size_t s = 0; s < strips.size(); ++s) {
        ASSERT_EQ(strips[s].size(), 4u);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_TRUE(same(strips[s][i], expectStrips[s][i])) << s << " " << i;
    }
    EXPECT_EQ(frame->Named("LineStripBegin")[0].arg, 1); // closed
}

TEST_F(KtDwgRenderTest, TheCameraGlyphMarksTheCurrentViewsTargetAndFromAnotherViewItsEye)
{
    app.in3d = true;
    dwg->SetGridLines(KtGePoint2d(10, 5)); // s = 0.2 x 5 = 1
    // Declared before the camera, which is given its address, so that it is destroyed after the
    // camera.
    KtFakeDCDrawing tables;
    KtView camera(&tables, KtView::k3D, nullptr, nullptr, nullptr);
    camera.SetView(KtGePoint3d(0, -100, 50), KtGePoint3d(10, 20, 3));
    // Each arm reaches s = 1 to both sides of the target (10, 20, 3), so the first runs from x = 9
    // to x = 11.
    const Segment axes[3] = {
        {{9, 20, 3}, {11, 20, 3}}, {{10, 19, 3}, {10, 21, 3}}, {{10, 20, 2}, {10, 20, 4}}};
    const Segment sight{{0, -100, 50}, {10, 20, 3}};
    // Looks for a segment anywhere in the list, but with its direction: from and to must match in
    // that order.
    auto has = [](const std::vector<Segment>& all, const Segment& one) {
        for (const Segment& s : all)
            if (Same(s.first, one.first) && Same(s.second, one.second))
                return true;
        return false;
    };

    // No current view: no glyph.
    EXPECT_EQ(dwg->RenderDrawing(plan->dc.get(), 0x40), 1);
    EXPECT_TRUE(Lines().empty());

    // The current view rendered itself: the target's cross only.
    app.current = plan->view.get();
    // The rendered view gets the same eye and target as the camera, so the same expected axes
    // serve for both cases.
    plan->view->SetView(KtGePoint3d(0, -100, 50), KtGePoint3d(10, 20, 3));
    frame->calls.clear();
    EXPECT_EQ(dwg->RenderDrawing(plan->dc.get(), 0x40), 1);
    std::vector<Segment> seen = Segments();
    ASSERT_GE(seen.size(), 3u);
    // Here the cross must come first and in the order x, y, z. In the later case the axes are only
    // looked for, wherever they stand.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Same(seen[size_t(i)].first, axes[i].first) && Same(seen[size_t(i)].second, axes[i].second)) << i;
    EXPECT_FALSE(has(seen, sight));

    // Another view is current: its eye, the line of sight and its volume.
    app.current = &camera;
    // The two clip flags get different values, so that the check after the pass would notice if
    // they were swapped or both set alike.
    plan->view->SetClipFront(1);
    plan->view->SetClipBack(0);
    frame->calls.clear();
    EXPECT_EQ(dwg->RenderDrawing(plan->dc.get(), 0x40), 1);
    seen = Segments();
    for (const Segment& axis : axes)
        EXPECT_TRUE(has(seen, axis));
    EXPECT_TRUE(has(seen, sight));
    // The volume's four joining edges run from the near to the far corners.
    EXPECT_GE(seen.size(), 3u + 1u + 4u);
    // Drawing another view's volume must leave the clip flags of the rendered view as they were.
    EXPECT_EQ(plan->view->ClipFront(), 1);
    EXPECT_EQ(plan->view->ClipBack(), 0);

    // A grid that is no size draws no glyph.
    dwg->SetGridLines(KtGePoint2d(0, 0));
    frame->calls.clear();
    EXPECT_EQ(dwg->RenderDrawing(plan->dc.get(), 0x40), 1);
    EXPECT_TRUE(Lines().empty());
    dwg->SetGridLines(KtGePoint2d(std::numeric_limits<double>::quiet_NaN(), 1));
    // One coordinate that is no number is enough to drop the glyph. The calls need no clearing, as
    // the check before has just found no lines.
    EXPECT_EQ(dwg->RenderDrawing(plan->dc.get(), 0x40), 1);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(KtDwgRenderTest, TheCameraGlyphsCirclesAndViewingVolumeFollowTheGridAndTheView)
{
    app.in3d = true;
    dwg->SetGridLines(KtGePoint2d(40, 20)); // s = 0.2 x 20 = 4
    KtFakeDCDrawing tables;
    KtView camera(&tables, KtView::k3D, nullptr, nullptr, nullptr);
    const KtGePoint3d eye(0, -100, 50), target(10, 20, 3);
    camera.SetView(eye, target);
    app.current = &camera;
    EXPECT_EQ(dwg->RenderDrawing(plan->dc.get(), 0x40), 1);

    std::vector<std::vector<KtGePoint3d>> strips;
    // Only strips are collected here, each starting at its LineStripBegin. The straight lines are
    // read separately through Segments at the end.
    for (const auto& call : frame->calls) {
        if (call.name == "LineStripBegin")
            strips.push_back({call.points[0]});
        else if (call.name == "LineStripPoint" && !strips.empty())
            strips.back().push_back(call.points[0]);
    }
    // Circles are the strips of many points: three of radius s / 2 round
    // the target and three of s / 4 round the eye, each flat in the plane
    // normal to one axis.
    struct Ring {
        // With s = 4 the target's circles have radius 4 / 2 = 2 and the eye's 4 / 4 = 1.
        KtGePoint3d centre;
        double radius;
        int axes[3] = {0, 0, 0}; // circles found flat across x, y, z
    } rings[2] = {{target, 2.0}, {eye, 1.0}};
    std::vector<std::vector<KtGePoint3d>> squares;
    for (const auto& strip : strips) {
        // A strip of exactly four points is taken as a face of the viewing volume. Anything else
        // has to be a circle and must have at least eight points.
        if (strip.size() == 4) {
            squares.push_back(strip);
            continue;
        }
        ASSERT_GE(strip.size(), 8u);
        bool matched = false;
        for (Ring& ring : rings) {
            bool onIt = true;
            // The extents start inside out, so the first point sets both the lower and the upper
            // end.
            double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
            for (const KtGePoint3d& p : strip) {
                const double c[3] = {p.x - ring.centre.x, p.y - ring.centre.y, p.z - ring.centre.z};
                // Stays true only while each point lies at the ring's radius from its centre, so
                // one stray point rules the ring out.
                onIt = onIt && std::fabs(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]) - ring.radius) < 1e-9;
                for (int a = 0; a < 3; ++a)
                    lo[a] = std::min(lo[a], c[a]), hi[a] = std::max(hi[a], c[a]);
            }
            if (!onIt)
                continue;
            // A circle is flat along the axis it is normal to. One in a plane of constant z has an
            // extent of nearly 0 in z and is counted in axes[2], while its x and y extents are
            // about twice the radius.
            for (int a = 0; a < 3; ++a)
                if (hi[a] - lo[a] < 1e-9)
                    ++ring.axes[a];
            matched = true;
        }
        EXPECT_TRUE(matched) << "a circle round neither the target nor the eye";
    }
    // Each count must be exactly 1. A missing circle would leave a 0, and two in the same plane
    // would give a 2.
    for (const Ring& ring : rings)
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(ring.axes[a], 1) << "radius " << ring.radius << ", axis " << a;

    // The viewing volume: a near and a far square, at normalised depths 0
    // and -1 with corners at (+-1, +-1), each centred on the line of sight.
    ASSERT_EQ(squares.size(), 2u);
    const double depth[2] = {0, -1};
    // Made a unit vector so that the length of the cross product further down is a plain distance.
    const AcGeVector3d sight = (target - eye).normal();
    for (int s = 0; s < 2; ++s) {
        KtGePoint3d centre(0, 0, 0);
        for (const KtGePoint3d& corner : squares[size_t(s)]) {
            KtGePoint3d nc;
            // The corner is mapped back through the camera itself, which avoids repeating its
            // projection in the test.
            camera.MapXYZ_WCtoNC(corner, nc);
            // The sign is dropped because the order of the corners does not matter here, only that
            // each lies on the edge of the view in both directions.
            EXPECT_NEAR(std::fabs(nc.x), 1, 1e-6) << s;
            EXPECT_NEAR(std::fabs(nc.y), 1, 1e-6) << s;
            EXPECT_NEAR(nc.z, depth[s], 1e-6) << s;
            // Adds a quarter of each corner, which after four corners gives the middle of the
            // square.
            centre.x += corner.x / 4, centre.y += corner.y / 4, centre.z += corner.z / 4;
        }
        const AcGeVector3d toCentre = centre - eye;
        // The cross product with the unit sight vector is the distance of the centre from the line
        // of sight. The tolerance grows with the distance from the eye, as rounding errors do.
        EXPECT_LT(toCentre.crossProduct(sight).length(), 1e-6 * std::max(1.0, toCentre.length())) << s;
    }
    // The four lines joining them run from each near corner to its far one.
    int joins = 0;
    // Each match adds 1. The depth checks have shown that squares[0] is the near one, and using
    // the same i in both demands that a corner is joined to its counterpart and not to a
    // neighbour.
    for (const Segment& seg : Segments())
        for (size_t i = 0; i < 4; ++i)
            joins += Same(seg.first, squares[0][i]) && Same(seg.second, squares[1][i]);
    EXPECT_EQ(joins, 4);
}

TEST_F(KtDwgRenderTest, TheOriginTriadComesWithItsFlagInA3DProgramWhileItsSettingIsOn)
{
    // The triad's z arrow is the only line of the pass that leaves the
    // plane z = 0.
    auto rises = [&] {
        // Looks at the points of moves, lines and strips alike and stops at the first one above z
        // = 0.
        for (const auto& call : Lines())
            for (const KtGePoint3d& p : call.points)
                if (p.z > 0)
                    return true;
        return false;
    };
    struct Row {
        const char* name;
        bool in3d;
        unsigned flags;
        // -1 can mean "not set" because the setting itself is only tried with 0 and 1. The first
        // row thus shows that the triad is on by default.
        int setting; // -1: not set
        bool drawn;
    } const rows[] = {
        {"3D, flag, setting by default", true, 0x8, -1, true},
        {"3D, flag, setting on", true, 0x8, 1, true},
        {"3D, flag, setting off", true, 0x8, 0, false},
        {"3D, no flag", true, 0x2, 1, false},
        {"2D, flag, setting on", false, 0x8, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        app.in3d = row.in3d;
        // Cleared for each row, so that the row without a setting really runs on the default.
        app.settings.clear();
        if (row.setting >= 0)
            app.settings["DisplayTriad"] = row.setting;
        frame->calls.clear();
        // The pass answers 1 whether or not the triad is drawn, so only the recorded lines can
        // tell the rows apart.
        EXPECT_EQ(dwg->RenderDrawing(plan->dc.get(), row.flags), 1);
        EXPECT_EQ(rises(), row.drawn);
    }
}

TEST_F(KtDwgRenderTest, AContextWhoseViewHasNoDrawingGetsNoGroundAndNoGlyphs)
{
    app.in3d = true;
    const int plain = Layer("Plain", KtLayer::kEditable);
    Add("a", plain);
    dwg->SetShowGround(1);
    dwg->SetzGround(0);
    ASSERT_GE(dwg->GetLightPtr()->AddLight("Lamp",
                  std::make_unique<KtLight_Point>(AcGePoint3d(1, 2, 3), 0xFF, kLightSameColor, kLightSameColor, 1.0f,
                      0.0f, 0.0f, 0)),
        0);
    dwg->SetGridLines(KtGePoint2d(10, 10));
    // This view has no drawing either, but it is only the current view. The first pass still draws
    // all the glyphs, so what counts is the view of the context being rendered.
    KtView other(nullptr, KtView::k3D, nullptr, nullptr, nullptr);
    other.SetView(KtGePoint3d(0, -100, 50), KtGePoint3d(0, 0, 0));
    app.current = &other;

    // With a drawing behind the view: the ground, the star and the camera.
    EXPECT_EQ(dwg->RenderDrawing(plan->dc.get(), 0x60), 1);
    EXPECT_EQ(frame->Named("DrawSolid4").size(), 1u);
    EXPECT_FALSE(Lines().empty());
    EXPECT_EQ(log, Log{"a"});

    // The same view without one: the entities only.
    KtView bare(nullptr, 0, nullptr, nullptr, nullptr);
    KtGeBox2d box(-500, -500, 500, 500);
    // The same pane size and the same area as the fixture's plan view, which leaves the missing
    // drawing as the difference that matters.
    bare.SetView2d(CRect(0, 0, 400, 300), box, nullptr);
    plan->dc->SetView(&bare);
    // The mark's log and the renderer's calls are both cleared, so the checks below see the second
    // pass alone.
    log.clear();
    frame->calls.clear();
    EXPECT_EQ(dwg->RenderDrawing(plan->dc.get(), 0x60), 1);
    EXPECT_TRUE(frame->Named("DrawSolid4").empty());
    EXPECT_TRUE(Lines().empty());
    // The entity is drawn as before: the pass takes its lists from the drawing it is called on,
    // not from the view.
    EXPECT_EQ(log, Log{"a"});
    // The context lives on until TearDown, but bare ends with this test. Putting the plan view
    // back keeps the context from being left with a view that no longer exists.
    plan->dc->SetView(plan->view.get());
}

} // namespace
