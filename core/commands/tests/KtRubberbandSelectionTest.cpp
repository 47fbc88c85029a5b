// The rubber band of the selection and of the grip cube: the selected
// entities drawn through the command's matrix, their grips' box above the
// entity limit, the cube's edges, nothing for an empty selection, and an
// erase that gives the picture back as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/CAD_Cmd.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtRubberband.h"
#include "core/commands/KtSets.h"
#include "core/commands/tests/KtCmdDrawingTest.h"
#include "core/entities/KtDbLine.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/render/tests/KtDCTestPane.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Buf.h"
#include "platform/PfDrawTarget.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

struct Seg {
    KtGePoint3d a, b;
};

// A plan view of 0..20 x 0..10 world units on 200 x 100 pixels whose
// context hands its primitives to a recording renderer.
struct RecordedView {
    RecordedView()
        : image(PfDrawTarget::Image(200, 100, 96)),
          view(std::make_unique<KtView>(&drawing, 0, nullptr, nullptr, &window)), dc(std::make_unique<KtDC>())
    {
        KtGeBox2d box(0, 0, 20, 10);
        view->SetView2d(CRect(0, 0, 200, 100), box, nullptr);
        view->SetRenderType(8);
        dc->SetView(view.get());
        window.dc = dc.get();
        window.client = CRect(0, 0, 200, 100);
        window.window = window.client;
        EXPECT_EQ(dc->Attach(image.get(), 0, 0), 1);
        auto r = std::make_unique<KtRecordingRenderer>();
        rec = r.get();
        EXPECT_TRUE(dc->InstallRenderer(std::move(r)));
        rec->calls.clear();
    }
    ~RecordedView()
    {
        if (dc->RefCount() > 0)
            dc->Detach(0);
    }
    // The straight pieces handed to the renderer, in order.
    std::vector<Seg> Segments() const
    {
        std::vector<Seg> out;
        KtGePoint3d at, start;
        bool closed = false;
        for (const auto& c : rec->calls) {
            if (c.name == "MoveTo") {
                at = c.points[0];
            } else if (c.name == "LineStripBegin") {
                at = start = c.points[0];
                closed = c.arg != 0;
            } else if (c.name == "LineTo" || c.name == "LineStripPoint") {
                out.push_back({at, c.points[0]});
                at = c.points[0];
            } else if (c.name == "LineStripEnd" && closed) {
                out.push_back({at, start});
                closed = false;
            }
        }
        return out;
    }

    KtFakeDCDrawing drawing;
    FakeViewWindow window;
    std::unique_ptr<PfDrawTarget> image;
    std::unique_ptr<KtView> view;
    std::unique_ptr<KtDC> dc;
    KtRecordingRenderer* rec = nullptr;
};

bool Near(const KtGePoint3d& p, const KtGePoint3d& q) { return p.distanceTo(q) < 1e-9; }

// Whether the segment from a to b, either way round, is among segments.
bool Has(const std::vector<Seg>& segments, const KtGePoint3d& a, const KtGePoint3d& b)
{
    return std::any_of(segments.begin(), segments.end(), [&](const Seg& s) {
        return (Near(s.a, a) && Near(s.b, b)) || (Near(s.a, b) && Near(s.b, a));
    });
}

std::string Describe(const std::vector<Seg>& segments)
{
    std::string out;
    for (const Seg& s : segments)
        out += "(" + std::to_string(s.a.x) + "," + std::to_string(s.a.y) + ")-(" + std::to_string(s.b.x) + "," +
               std::to_string(s.b.y) + ") ";
    return out;
}

// The test host, which also tells the active command.
class SelectionHost : public KtCmdTestHost {
public:
    KtCmd* ActiveCommand() override { return activeCommand; }
    // Every drawing is open in the active view but the one closed.
    std::vector<KtView*> DrawingViews(KtDwg* d) override
    {
        if (!d || d == closed)
            return {};
        return {activeView};
    }
    KtDwg* closed = nullptr;
};

class KtRubberbandSelectionTest : public KtCmdDrawingTest {
protected:
    void SetUp() override
    {
        m_factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        m_gripsBefore = KtSetsSetGripCalls({&KtGripsClear, &KtGripsUpdate, &KtGripsMarkDirty});
        ASSERT_EQ(CAD_BufInit(), KT_STATUS_OK);
        KtCmdDrawingTest::SetUp();
        m_hostBefore = KtSetCmdHost(&band);
        band.drawing = dwg.get();
        band.activeView = plan.view.get();
        sets = KtDwgGetSets(dwg.get());
        ASSERT_NE(sets, nullptr);
        KtIni::SetIndex(kMaxRubberBandEntities, 200);
    }
    void TearDown() override
    {
        KtIni::SetIndex(kMaxRubberBandEntities, 200);
        KtSetCmdHost(m_hostBefore);
        KtCmdDrawingTest::TearDown();
        CAD_BufTerm();
        KtSetsSetGripCalls(m_gripsBefore);
        KtDwgSetSelectionFactory(m_factoryBefore);
    }
    KtDbLine* Line(double x0, double y0, double x1, double y1)
    {
        auto* line = new KtDbLine(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0));
        line->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        return line;
    }
    void Select(const std::vector<KtDbEntity*>& entities)
    {
        sets->UserClear(true, false);
        for (KtDbEntity* e : entities)
            ASSERT_TRUE(sets->UserAdd(e, false));
    }
    // The selection's grips measured and placed for view.
    KtGrips* Grips(KtView* view)
    {
        KtGrips* grips = KtDwgGrips(dwg.get());
        EXPECT_NE(grips, nullptr);
        if (!grips)
            return nullptr;
        EXPECT_EQ(grips->UpdateExtent(), 1);
        EXPECT_EQ(grips->UpdateSet(view, 1, 0), 1);
        return grips;
    }
    int Draw(KtCmd& cmd, int kind, uint32_t flags = 0)
    {
        cmd.SetRubberband(kind, flags);
        return cmd.DrawRubberband(plan.view.get(), kRbOnlyThisView, -1, nullptr);
    }

    SelectionHost band;
    RecordedView plan;
    KtSets* sets = nullptr;

private:
    KtCmdHost* m_hostBefore = nullptr;
    KtDwgSelectionFactory m_factoryBefore = nullptr;
    KtSetsGripCalls m_gripsBefore;
};

TEST_F(KtRubberbandSelectionTest, TheSelectionIsDrawnThroughTheMatrix)
{
    // Moved by (3, 2) by hand: (1, 1)-(5, 4) goes to (4, 3)-(8, 6), and
    // (2, 7)-(2, 8) to (5, 9)-(5, 10).
    KtDbLine* a = Line(1, 1, 5, 4);
    KtDbLine* b = Line(2, 7, 2, 8);
    Line(10, 1, 12, 1); // not selected: never drawn
    Select({a, b});
    KtLogCmd cmd;
    cmd.RubberbandMatrix() = AcGeMatrix3d::translation(AcGeVector3d(3, 2, 0));
    ASSERT_EQ(Draw(cmd, kRbSelection), 1);
    const std::vector<Seg> segs = plan.Segments();
    ASSERT_EQ(segs.size(), 2u) << Describe(segs);
    EXPECT_TRUE(Near(segs[0].a, KtGePoint3d(4, 3, 0)) && Near(segs[0].b, KtGePoint3d(8, 6, 0))) << Describe(segs);
    EXPECT_TRUE(Near(segs[1].a, KtGePoint3d(5, 9, 0)) && Near(segs[1].b, KtGePoint3d(5, 10, 0))) << Describe(segs);
    for (const auto& c : plan.rec->calls) {
        if (c.name == "MoveTo" || c.name == "LineTo" || c.name == "LineStripBegin" || c.name == "LineStripPoint") {
            EXPECT_EQ(c.flags & 0x80, 0x80u) << c.name << " drawn in exclusive-or";
        }
    }
    // The context's transform is given back, and the entities stay where
    // they are.
    EXPECT_TRUE(plan.dc->IsLCtoWCTransformIdentity());
    EXPECT_EQ(a->startPoint(), KtGePoint3d(1, 1, 0));
    EXPECT_EQ(a->endPoint(), KtGePoint3d(5, 4, 0));
}

TEST_F(KtRubberbandSelectionTest, AboveTheEntityLimitTheBoxOfTheGripsIsDrawn)
{
    // Three lines in the box (1, 1)-(6, 4).
    std::vector<KtDbEntity*> lines = {Line(1, 1, 6, 1), Line(1, 2, 4, 4), Line(2, 3, 3, 3)};
    Select(lines);
    Grips(plan.view.get());
    struct Case {
        const char* name;
        int32_t limit;
        size_t segments; // 3: each line; 4: the box
    };
    const Case cases[] = {
        {"below the limit", 200, 3},
        {"at the limit", 3, 3},
        {"one above the limit", 2, 4},
        {"a limit of 0", 0, 4},
        {"no limit", -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtIni::SetIndex(kMaxRubberBandEntities, c.limit);
        KtLogCmd cmd;
        cmd.RubberbandMatrix() = AcGeMatrix3d::translation(AcGeVector3d(10, 5, 0));
        plan.rec->calls.clear();
        ASSERT_EQ(Draw(cmd, kRbSelection), 1);
        const std::vector<Seg> segs = plan.Segments();
        ASSERT_EQ(segs.size(), c.segments) << Describe(segs);
        if (c.segments == 4) {
            // The box (11, 6)-(16, 9), moved with the selection.
            EXPECT_TRUE(Has(segs, {11, 6, 0}, {16, 6, 0})) << Describe(segs);
            EXPECT_TRUE(Has(segs, {16, 6, 0}, {16, 9, 0})) << Describe(segs);
            EXPECT_TRUE(Has(segs, {16, 9, 0}, {11, 9, 0})) << Describe(segs);
            EXPECT_TRUE(Has(segs, {11, 9, 0}, {11, 6, 0})) << Describe(segs);
        } else {
            EXPECT_TRUE(Has(segs, {11, 6, 0}, {16, 6, 0})) << Describe(segs);
            EXPECT_TRUE(Has(segs, {11, 7, 0}, {14, 9, 0})) << Describe(segs);
            EXPECT_TRUE(Has(segs, {12, 8, 0}, {13, 8, 0})) << Describe(segs);
        }
        EXPECT_TRUE(plan.dc->IsLCtoWCTransformIdentity());
    }
}

TEST_F(KtRubberbandSelectionTest, AboveTheLimitWithoutMeasuredGripsTheSelectionsOwnBox)
{
    Select({Line(0, 0, 2, 0), Line(2, 0, 2, 3)});
    KtIni::SetIndex(kMaxRubberBandEntities, 1);
    KtLogCmd cmd;
    cmd.RubberbandMatrix() = AcGeMatrix3d::translation(AcGeVector3d(1, 1, 0));
    ASSERT_EQ(Draw(cmd, kRbSelection), 1);
    const std::vector<Seg> segs = plan.Segments();
    ASSERT_EQ(segs.size(), 4u) << Describe(segs);
    EXPECT_TRUE(Has(segs, {1, 1, 0}, {3, 1, 0})) << Describe(segs);
    EXPECT_TRUE(Has(segs, {3, 1, 0}, {3, 4, 0})) << Describe(segs);
    EXPECT_TRUE(Has(segs, {3, 4, 0}, {1, 4, 0})) << Describe(segs);
    EXPECT_TRUE(Has(segs, {1, 4, 0}, {1, 1, 0})) << Describe(segs);
}

TEST_F(KtRubberbandSelectionTest, NothingSelectedDrawsNothing)
{
    Line(1, 1, 5, 4);
    KtLogCmd cmd;
    for (int kind : {kRbSelection, kRbGripCube}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(Draw(cmd, kind), 0);
        EXPECT_EQ(Draw(cmd, kind, kRbThroughMatrix), 0);
    }
    // A drawing without selection sets neither.
    band.drawing = nullptr;
    EXPECT_EQ(Draw(cmd, kRbSelection), 0);
    EXPECT_EQ(Draw(cmd, kRbGripCube), 0);
    EXPECT_TRUE(plan.rec->calls.empty());
}

TEST_F(KtRubberbandSelectionTest, TheGripCubeDrawsTheEdgesOfTheSelectionsBox)
{
    // A flat selection in the plan: the cube is the rectangle (1, 1)-(5, 3).
    Select({Line(1, 1, 5, 1), Line(1, 1, 1, 3), Line(2, 2, 5, 3)});
    KtGrips* grips = Grips(plan.view.get());
    ASSERT_NE(grips, nullptr);
    KtLogCmd cmd;
    ASSERT_EQ(Draw(cmd, kRbGripCube), 1);
    const std::vector<Seg> here = plan.Segments();
    EXPECT_TRUE(Has(here, {1, 1, 0}, {5, 1, 0})) << Describe(here);
    EXPECT_TRUE(Has(here, {5, 1, 0}, {5, 3, 0})) << Describe(here);
    EXPECT_TRUE(Has(here, {5, 3, 0}, {1, 3, 0})) << Describe(here);
    EXPECT_TRUE(Has(here, {1, 3, 0}, {1, 1, 0})) << Describe(here);
    // The entities themselves are not drawn: (2, 2)-(5, 3) is no edge.
    EXPECT_FALSE(Has(here, {2, 2, 0}, {5, 3, 0})) << Describe(here);

    // With the matrix flag the same figure, moved by (4, 5).
    plan.rec->calls.clear();
    cmd.RubberbandMatrix() = AcGeMatrix3d::translation(AcGeVector3d(4, 5, 0));
    ASSERT_EQ(Draw(cmd, kRbGripCube, kRbThroughMatrix | kRbDotted), 1);
    const std::vector<Seg> moved = plan.Segments();
    ASSERT_EQ(moved.size(), here.size()) << Describe(moved);
    for (const Seg& s : here)
        EXPECT_TRUE(Has(moved, {s.a.x + 4, s.a.y + 5, 0}, {s.b.x + 4, s.b.y + 5, 0})) << Describe(moved);
    // Drawn as the rubber band draws, in its dotted pen when asked.
    for (const auto& c : plan.rec->calls) {
        if (c.name == "MoveTo" || c.name == "LineTo" || c.name == "LineStripBegin" || c.name == "LineStripPoint") {
            EXPECT_EQ(c.flags & 0x80, 0x80u) << c.name << " drawn in exclusive-or";
        }
    }
    const auto pens = plan.rec->Named("CreatePen");
    ASSERT_FALSE(pens.empty());
    for (const auto& pen : pens)
        EXPECT_EQ(pen.pen.lineStyle, 5) << "the dotted band pen";
    EXPECT_TRUE(plan.dc->IsLCtoWCTransformIdentity());
    // The context's pen is its own again.
    EXPECT_EQ(plan.dc->GetPen(), KtDC::kPenBlack);

    // Grips that measure nothing (the selection emptied) give no cube.
    sets->UserClear(true, false);
    EXPECT_EQ(Draw(cmd, kRbGripCube), 0);
}

// A select-and-move command dragging the selection of source.
class DragCmd : public KtLogCmd, public KtSelectMoveFace {
public:
    KtDwg* SourceDwg() const override { return source; }
    bool CrossView() const override { return cross; }
    KtDwg* source = nullptr;
    bool cross = false;
};

TEST_F(KtRubberbandSelectionTest, ADragIntoAnotherDrawingsViewShowsTheDraggedSelectionThere)
{
    Select({Line(1, 1, 3, 1)});
    ASSERT_NE(Grips(plan.view.get()), nullptr);
    // The pointer is over a view of a second drawing, which selects nothing.
    KtDwg target;
    ASSERT_TRUE(target.Create());
    RecordedView over;
    band.drawing = &target;
    band.activeView = over.view.get();
    DragCmd drag;
    drag.SetCommandID(105);
    drag.source = dwg.get();
    band.activeCommand = &drag;
    KtLogCmd cmd;
    cmd.RubberbandMatrix() = AcGeMatrix3d::translation(AcGeVector3d(0, 4, 0));
    for (int kind : {kRbSelection, kRbGripCube}) {
        SCOPED_TRACE(kind);
        plan.rec->calls.clear();
        over.rec->calls.clear();
        // Within the view it started in: the view's own drawing, which has
        // no selection.
        drag.cross = false;
        EXPECT_EQ(Draw(cmd, kind, kRbThroughMatrix), 0);
        // Across views: the active view shows the source's selection.
        drag.cross = true;
        ASSERT_EQ(Draw(cmd, kind, kRbThroughMatrix), 1);
        EXPECT_TRUE(plan.rec->calls.empty());
        const std::vector<Seg> segs = over.Segments();
        EXPECT_TRUE(Has(segs, {1, 5, 0}, {3, 5, 0})) << Describe(segs);
    }
    // The source drawing closed meanwhile: its selection is gone with it,
    // and the pointer the drag holds is never followed.
    {
        auto gone = std::make_unique<KtDwg>();
        ASSERT_TRUE(gone->Create());
        KtDwg* stale = gone.get();
        gone.reset();
        drag.source = stale;
        band.closed = stale;
        for (int kind : {kRbSelection, kRbGripCube})
            EXPECT_EQ(Draw(cmd, kind, kRbThroughMatrix), 0) << kind;
        band.closed = nullptr;
    }
    band.activeCommand = nullptr;
}

// Each kind drawn and erased over a painted pane: something shows where the
// figure goes, and the erase gives every pixel back.
TEST_F(KtRubberbandSelectionTest, EraseLeavesThePictureAsItWas)
{
    KtDCTestPane<> pane;
    band.activeView = pane.view.get();
    Select({Line(2, 2, 8, 2), Line(2, 2, 2, 6)});
    ASSERT_NE(Grips(pane.view.get()), nullptr);
    struct Case {
        const char* name;
        int kind;
        uint32_t flags;
    };
    const Case cases[] = {
        {"the selection", kRbSelection, 0},
        {"the grip cube", kRbGripCube, kRbThroughMatrix | kRbDotted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pane.Paint();
        const std::vector<uint32_t> before = pane.Pixels(0xFFFFFF);
        KtLogCmd cmd;
        cmd.SetRubberband(c.kind, c.flags);
        // Moved by (5, 1): the horizontal line runs along world y = 3 from
        // x = 7 to 13, device row 70 from column 70 to 130.
        cmd.RubberbandMatrix() = AcGeMatrix3d::translation(AcGeVector3d(5, 1, 0));
        cmd.Rubberband(pane.view.get(), kRbOnlyThisView);
        const std::vector<uint32_t> shown = pane.Pixels(0xFFFFFF);
        EXPECT_NE(shown, before);
        CPoint mid;
        ASSERT_TRUE(pane.view->MapXYZ_WCtoDC(KtGePoint3d(10, 3, 0), mid, 0));
        bool inked = false;
        for (int dy = -1; dy <= 1; ++dy)
            inked = inked || (pane.front->GetPixel(mid.x, mid.y + dy) & 0xFFFFFF) != 0xFFFFFFu;
        EXPECT_TRUE(inked) << "the moved figure shows at its new place";
        cmd.Unrubberband(pane.view.get(), kRbOnlyThisView);
        EXPECT_EQ(pane.Pixels(0xFFFFFF), before);
    }
}

} // namespace
