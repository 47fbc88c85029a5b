// The rubber band: each kind's figure as the drawing context hands it to a
// recording renderer, the length, angle and size labels, the shown mark,
// the views a figure goes into, and figures of points that are no points.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/CAD_Cmd.h"
#include "core/commands/KtRubberband.h"
#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbSymbol.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtDwgUnits.h"
#include "core/util/KtNumberSettings.h"
#include "geometry/hedron/KtGeHedron.h"
#include "geometry/primitives/KtGeVertex.h"
#include "platform/PfDrawTarget.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

constexpr double kPi = 3.141592653589793;

// One straight piece, directed from a to b. ExpectSegments compares a with a and b with b, so a
// piece drawn the other way round counts as a different one.
struct Seg {
    KtGePoint3d a, b;
};

// A context that records its rubber-band bracket.
class KtBandDC : public KtDC {
public:
    using KtDC::KtDC;
    // Notes the mode and then runs the real bracket, so the context behaves as it would without
    // the recording. The tests see 0 for a plain band and kRbDotted for a dotted one.
    void StartRubberband(int mode) override
    {
        modes.push_back(mode);
        KtDC::StartRubberband(mode);
    }
    // Counts closed brackets. Read next to modes it shows that a bracket was both opened and
    // closed: one draw and one erase give two modes and two ends.
    void EndRubberband() override
    {
        ++ends;
        KtDC::EndRubberband();
    }
    std::vector<int> modes;
    int ends = 0;
};

// A drawing whose extent a test sets.
class KtBandDrawing : public KtFakeDCDrawing {
public:
    // With hasExtent false this answers false and leaves box untouched, as an empty drawing would.
    // The construction lines then have to take their limits from SheetBox instead.
    bool GetExtent(KtGeBox2d& box, bool) override
    {
        if (!hasExtent)
            return false;
        box = extent;
        return true;
    }
    KtGeBox2d SheetBox() const override { return sheet; }
    bool hasExtent = false;
    KtGeBox2d extent;
    KtGeBox2d sheet{0, 0, 10, 10};
};

// One plan view of 0..20 × 0..10 world units on 200 × 100 pixels: one
// world unit is ten pixels.
struct KtBandView {
    // Builds the chain a figure passes through: the command asks the window for its context, the
    // context maps through the view, and the installed renderer notes what arrives. The context is
    // attached once here, which is why tests expect a RefCount of 1 after a draw has given it
    // back.
    KtBandView()
        : image(PfDrawTarget::Image(200, 100, 96)),
          view(std::make_unique<KtView>(&drawing, 0, nullptr, nullptr, &window)), dc(std::make_unique<KtBandDC>())
    {
        KtGeBox2d box(0, 0, 20, 10);
        view->SetView2d(CRect(0, 0, 200, 100), box, nullptr);
        view->SetRenderType(8);
        dc->SetView(view.get());
        window.dc = dc.get();
        // A 200 x 100 client area at the screen's origin.
        window.client = CRect(0, 0, 200, 100);
        window.window = window.client;
        EXPECT_EQ(dc->Attach(image.get(), 0, 0), 1);
        auto r = std::make_unique<KtRecordingRenderer>();
        // The raw pointer is taken before the move, because the context owns the renderer from
        // then on. rec is only borrowed and is valid as long as dc keeps that renderer.
        rec = r.get();
        EXPECT_TRUE(dc->InstallRenderer(std::move(r)));
        // Drops whatever the set-up itself recorded, so that a test counts its own calls from
        // zero.
        rec->calls.clear();
    }
    ~KtBandView()
    {
        // The body runs before the members are destroyed, so the image is still there while the
        // context lets go of it. The check keeps a context that is no longer attached from being
        // detached again.
        if (dc->RefCount() > 0)
            dc->Detach(0);
    }

    // The straight pieces handed to the renderer, in order.
    std::vector<Seg> Segments() const
    {
        // Replays the calls with at as the pen position. MoveTo and LineStripBegin only place the
        // pen, while LineTo and LineStripPoint add a piece and move it on. A strip begun at (0, 0)
        // with points (3, 0) and (0, 4) gives two pieces, and a third back to (0, 0) if it was
        // begun as closed.
        std::vector<Seg> out;
        KtGePoint3d at, start;
        bool closed = false;
        for (const auto& c : rec->calls) {
            if (c.name == "MoveTo") {
                at = c.points[0];
            } else if (c.name == "LineStripBegin") {
                at = start = c.points[0];
                // The closing side is not a call of its own: the strip only says at its beginning
                // that it is closed. This is remembered until LineStripEnd adds the piece back to
                // start.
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
    std::vector<KtRecordingRenderer::Call> Texts() const { return rec->Named("TextOutA"); }
    // Every drawing call carries the XOR flag 0x80.
    bool AllXor() const
    {
        // Pen changes and texts are passed over, only the drawing calls named here are looked at.
        // With no calls at all the answer is true, so a test has to check separately that
        // something was drawn.
        for (const auto& c : rec->calls)
            if ((c.name == "MoveTo" || c.name == "LineTo" || c.name == "LineStripBegin" ||
                    c.name == "LineStripPoint" || c.name == "RenderHedron") &&
                !(c.flags & 0x80))
                return false;
        return true;
    }

    // The order of these members matters. The view is constructed with the addresses of drawing
    // and window, so both must be declared before it; on destruction the context goes first, then
    // the view and the image, and the drawing last.
    KtBandDrawing drawing;
    FakeViewWindow window;
    std::unique_ptr<PfDrawTarget> image;
    std::unique_ptr<KtView> view;
    std::unique_ptr<KtBandDC> dc;
    KtRecordingRenderer* rec = nullptr;
};

// A command that exposes the rubber band's hook of kind 15.
class KtBandCmd : public KtLogCmd {
public:
    // Notes its arguments and draws one line into the context it was given, so a test can tell
    // both that the hook ran and where its drawing went. A null context is still noted but nothing
    // is drawn.
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override
    {
        userCalls.push_back({dc, flags, data});
        if (dc)
            dc->DrawLine(KtGePoint3d(1, 1, 0), KtGePoint3d(2, 2, 0), 0x80);
        return 1;
    }
    struct UserCall {
        KtDC* dc;
        uint32_t flags;
        void* data;
    };
    std::vector<UserCall> userCalls;
};

class KtBandHost : public KtCmdTestHost {
public:
    std::vector<KtView*> DocumentViews(KtView* view) override
    {
        // With no list set the document consists of the asked view alone, so tests with a single
        // view need no set-up. DrawingViews has no such fallback and returns the list as it is,
        // even when empty.
        return documentViews.empty() ? std::vector<KtView*>{view} : documentViews;
    }
    std::vector<KtView*> DrawingViews(KtDwg*) override { return documentViews; }
    // The view is ignored: each view belongs to dwg. While dwg is null, commands made under this
    // host have no drawing and therefore no selection.
    KtDwg* DrawingOf(KtView*) override { return dwg; }
    KtCmd* ActiveCommand() override { return activeCommand; }
    std::vector<KtView*> documentViews;
    KtDwg* dwg = nullptr;
};

class KtRubberbandTest : public KtCmdTest {
protected:
    void SetUp() override
    {
        KtCmdTest::SetUp();
        // From here on commands find their views, drawing and active command through band. The
        // host from before is kept so that TearDown can put it back; band dies with the fixture
        // and must not stay installed.
        m_before = KtSetCmdHost(&band);
        band.activeView = plan.view.get();
        KtIni::SetBool(kShowRubberbandLength, true);
        KtIni::SetIndex(kMaxRubberBandEntities, 200);
        // Inches and degrees, each with two decimals.
        KtSetCurrentDrawingUnits(&units);
        // The expected texts, such as 3.00", are written with a point. Fixing both characters here
        // keeps them independent of the settings of the machine.
        numbers.values[kDecimalChar] = '.';
        numbers.values[kSeparatorChar] = ',';
        m_beforeNumbers = KtSetNumberSettingSource(&numbers);
    }
    // Takes back what SetUp installed, the base class last. numbers, units and band are members of
    // the fixture, so each pointer to them has to be withdrawn before they are destroyed. The two
    // settings are not part of the fixture and are written back to the values SetUp gave them.
    void TearDown() override
    {
        KtSetNumberSettingSource(m_beforeNumbers);
        KtSetCurrentDrawingUnits(nullptr);
        KtIni::SetBool(kShowRubberbandLength, true);
        KtIni::SetIndex(kMaxRubberBandEntities, 200);
        KtSetCmdHost(m_before);
        KtCmdTest::TearDown();
    }
    // Draws directly through DrawRubberband and not through Rubberband, which would hold back a
    // second call while the figure is marked shown. Repeated calls therefore each add their pieces
    // to the recording.
    int Draw(KtCmd& cmd, int kind, uint32_t flags = 0)
    {
        // The command's own flags are set to 0 and the wanted ones go in with the call, so nothing
        // is left over from an earlier draw of the same command.
        cmd.SetRubberband(kind, 0);
        return cmd.DrawRubberband(plan.view.get(), flags | kRbOnlyThisView, -1, nullptr);
    }
    // Formats d with the units and number settings of the fixture. A comparison with it shows that
    // a label uses the formatter; the literal texts are pinned down in
    // LengthLabelTextsInTheDrawingsFormat.
    static std::string Length(double d)
    {
        char text[64];
        EXPECT_TRUE(CAD_FmtNumber(kTypeLength, kFmtFixed, d, text, sizeof text));
        return text;
    }

    // Declared before plan, so it is constructed before the view and the context and outlives
    // them.
    KtFakeDCApp dcApp;
    KtBandView plan;
    KtBandHost band;
    KtDwgUnitValues units;
    KtTestNumberSettings numbers;

private:
    KtCmdHost* m_before = nullptr;
    KtNumberSettingSource* m_beforeNumbers = nullptr;
};

void ExpectPoint(const KtGePoint3d& got, const KtGePoint3d& want, double tol = 1e-9)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// Compares number, order and direction of the pieces. Figures whose start or direction is not
// fixed need another check, as the construction lines and the device rectangle get below.
void ExpectSegments(const std::vector<Seg>& got, const std::vector<Seg>& want, double tol = 1e-9)
{
    // Guards the indexing of want below. A failed ASSERT leaves only this helper, and the calling
    // test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("segment " + std::to_string(i));
        ExpectPoint(got[i].a, want[i].a, tol);
        ExpectPoint(got[i].b, want[i].b, tol);
    }
}

// ---- Showing and erasing ----

TEST_F(KtRubberbandTest, RubberbandTwiceDrawsOnceAndUnrubberbandOfAHiddenFigureDrawsNothing)
{
    KtBandCmd cmd;
    cmd.RubberbandGeometry().line = AcGeLineSeg3d(AcGePoint3d(1, 1, 0), AcGePoint3d(4, 5, 0));
    cmd.SetRubberband(kRbLine, kRbOnlyThisView | kRbNoLabels);
    // Nothing is shown yet, so this must not draw. In exclusive-or an erase is a draw, and erasing
    // a hidden figure would make it appear.
    cmd.Unrubberband(plan.view.get(), 0);
    EXPECT_TRUE(plan.Segments().empty());
    cmd.Rubberband(plan.view.get(), 0);
    // The second call must be swallowed for the same reason: drawing the figure twice in
    // exclusive-or would wipe it out while it is still marked as shown.
    cmd.Rubberband(plan.view.get(), 0);
    EXPECT_EQ(plan.Segments().size(), 1u);
    EXPECT_TRUE(cmd.IsRubberbandShown());
    EXPECT_EQ(plan.dc->RBandShown() & 0x1, 0x1u);
    // Erasing draws the same figure again (XOR) and clears the context's mark.
    cmd.Unrubberband(plan.view.get(), 0);
    cmd.Unrubberband(plan.view.get(), 0);
    // Two equal pieces: one from showing the line and one from erasing it. The repeated calls of
    // Rubberband and Unrubberband added none.
    ExpectSegments(plan.Segments(), {{{1, 1, 0}, {4, 5, 0}}, {{1, 1, 0}, {4, 5, 0}}});
    EXPECT_FALSE(cmd.IsRubberbandShown());
    EXPECT_EQ(plan.dc->RBandShown() & 0x1, 0u);
    EXPECT_TRUE(plan.AllXor());
    // Every draw is bracketed, the dotted flag handed on.
    EXPECT_EQ(plan.dc->modes, (std::vector<int>{0, 0}));
    EXPECT_EQ(plan.dc->ends, 2);
    // The kind and flags are changed while the figure is hidden. An erase repeats the figure from
    // the current settings, so it matches what is on the screen only if these have stayed the same
    // since it was shown.
    cmd.SetRubberband(kRbLine, kRbOnlyThisView | kRbNoLabels | kRbDotted);
    cmd.Rubberband(plan.view.get(), 0);
    EXPECT_EQ(plan.dc->modes.back(), static_cast<int>(kRbDotted));
    // The context is given back as often as it was taken.
    EXPECT_EQ(plan.dc->RefCount(), 1);
}

TEST_F(KtRubberbandTest, EndErasesAShownFigure)
{
    auto* cmd = new KtBandCmd;
    cmd->RubberbandGeometry().line = AcGeLineSeg3d(AcGePoint3d(2, 3, 0), AcGePoint3d(5, 3, 0));
    cmd->SetRubberband(kRbLine, kRbOnlyThisView | kRbNoLabels);
    // End takes no view, so the command must know its view beforehand.
    cmd->SetView(plan.view.get());
    cmd->Rubberband(plan.view.get(), 0);
    cmd->End(0, 0);
    // One piece from showing the line, one from the erase inside End. End does not delete the
    // command, which is why the test can still ask for the mark and deletes it itself.
    EXPECT_EQ(plan.Segments().size(), 2u);
    EXPECT_FALSE(cmd->IsRubberbandShown());
    delete cmd;
}

// ---- Figures by kind ----

TEST_F(KtRubberbandTest, LineAndItsMatrix)
{
    KtBandCmd cmd;
    cmd.RubberbandGeometry().line = AcGeLineSeg3d(AcGePoint3d(1, 2, 0), AcGePoint3d(7, 4, 0));
    EXPECT_EQ(Draw(cmd, kRbLine, kRbNoLabels), 1);
    // Moved by (3, -1), the end (1, 2) goes to (4, 1) and (7, 4) to (10, 3). For this kind the
    // matrix takes effect through kRbThroughMatrix; the kinds of an entity box and a symbol
    // further down use it without that flag.
    cmd.RubberbandMatrix() = AcGeMatrix3d::translation(AcGeVector3d(3, -1, 0));
    EXPECT_EQ(Draw(cmd, kRbLine, kRbNoLabels | kRbThroughMatrix), 1);
    ExpectSegments(plan.Segments(), {{{1, 2, 0}, {7, 4, 0}}, {{4, 1, 0}, {10, 3, 0}}});
    // The matrix was taken off again.
    EXPECT_TRUE(plan.dc->IsLCtoWCTransformIdentity());
    EXPECT_TRUE(plan.Texts().empty());
}

TEST_F(KtRubberbandTest, ConstructionLinesAreCutToTheEnlargedExtent)
{
    // Extent 2..6 × 1..3 (4 × 2) enlarged by its size: -2..10 × -1..5.
    plan.drawing.hasExtent = true;
    plan.drawing.extent = KtGeBox2d(2, 1, 6, 3);
    KtBandCmd cmd;
    cmd.RubberbandGeometry().pointA = KtGePoint3d(1, 2, 0);
    cmd.RubberbandGeometry().pointB = KtGePoint3d(4, 2, 0);
    ASSERT_EQ(Draw(cmd, kRbConstruction), 1);
    // AB horizontal: the lines are vertical through x = 1 and x = 4.
    std::vector<Seg> got = plan.Segments();
    ASSERT_EQ(got.size(), 2u);
    // The first line goes through A and the second through B, in this order. Which end of a line
    // comes first is left open, so the y values are compared as minimum and maximum.
    for (size_t i = 0; i < 2; ++i) {
        const double x = i == 0 ? 1 : 4;
        EXPECT_NEAR(got[i].a.x, x, 1e-9);
        EXPECT_NEAR(got[i].b.x, x, 1e-9);
        EXPECT_NEAR(std::min(got[i].a.y, got[i].b.y), -1, 1e-9);
        EXPECT_NEAR(std::max(got[i].a.y, got[i].b.y), 5, 1e-9);
    }
    plan.rec->calls.clear();
    // A diagonal AB through the box centre (4, 2): the perpendicular through
    // A = (4, 2) runs along (-1, 1) and leaves the box -2..10 × -1..5 at
    // y = 5 (x = 1) and y = -1 (x = 7).
    cmd.RubberbandGeometry().pointA = KtGePoint3d(4, 2, 0);
    // AB now runs along (1, 1), so both lines run along (-1, 1). Only the one through A is
    // compared; the one through B = (5, 3) is counted but not measured.
    cmd.RubberbandGeometry().pointB = KtGePoint3d(5, 3, 0);
    ASSERT_EQ(Draw(cmd, kRbConstruction), 1);
    got = plan.Segments();
    ASSERT_EQ(got.size(), 2u);
    // Sorts the two ends by y, since the direction in which the line is drawn is not part of what
    // is promised.
    const KtGePoint3d lo = got[0].a.y < got[0].b.y ? got[0].a : got[0].b;
    const KtGePoint3d hi = got[0].a.y < got[0].b.y ? got[0].b : got[0].a;
    ExpectPoint(lo, {7, -1, 0});
    ExpectPoint(hi, {1, 5, 0});
    plan.rec->calls.clear();
    // Points that coincide, or lines that miss the box, give no figure.
    cmd.RubberbandGeometry().pointB = cmd.RubberbandGeometry().pointA;
    EXPECT_EQ(Draw(cmd, kRbConstruction), 0);
    // Far outside the box: AB is horizontal, so the lines would be vertical at x = 100 and x =
    // 200, while the box ends at x = 10. Both are cut away completely and the draw answers 0.
    cmd.RubberbandGeometry().pointA = KtGePoint3d(100, 0, 0);
    cmd.RubberbandGeometry().pointB = KtGePoint3d(200, 0, 0);
    EXPECT_EQ(Draw(cmd, kRbConstruction), 0);
    EXPECT_TRUE(plan.Segments().empty());
}

TEST_F(KtRubberbandTest, ConstructionLinesUseTheSheetOfAnEmptyDrawing)
{
    // Sheet 0..10 × 0..10 enlarged by its size: -10..20 on both axes.
    KtBandCmd cmd;
    cmd.RubberbandGeometry().pointA = KtGePoint3d(3, 1, 0);
    cmd.RubberbandGeometry().pointB = KtGePoint3d(3, 8, 0);
    ASSERT_EQ(Draw(cmd, kRbConstruction), 1);
    std::vector<Seg> got = plan.Segments();
    ASSERT_EQ(got.size(), 2u);
    // AB is vertical here, so the lines are horizontal at the heights of A and B, y = 1 and y = 8.
    // They reach from -10 to 20 because the sheet 0..10 grows by its own width of 10 on each side.
    EXPECT_NEAR(got[0].a.y, 1, 1e-9);
    EXPECT_NEAR(got[1].a.y, 8, 1e-9);
    EXPECT_NEAR(std::min(got[0].a.x, got[0].b.x), -10, 1e-9);
    EXPECT_NEAR(std::max(got[0].a.x, got[0].b.x), 20, 1e-9);
}

class KtRubberbandPolyTest : public KtRubberbandTest {
protected:
    // Puts the points in as world-point events through SavePolyXYZ, so the command counts them
    // itself. The default capacity leaves free places behind the points; the moving-point cases
    // need one for the point that is not saved yet.
    void Fill(KtCmd& cmd, const std::vector<KtGePoint3d>& points, unsigned capacity = 8)
    {
        cmd.SetPolyBuffer(capacity);
        for (const KtGePoint3d& p : points) {
            KtEvent event(plan.view.get(), kEvtWorldPoint);
            event.SetWorldPoint(p);
            cmd.SavePolyXYZ(&event, 0);
        }
    }
};

TEST_F(KtRubberbandPolyTest, WholeLastSegmentAndMovingPoint)
{
    const std::vector<KtGePoint3d> p = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}};
    struct Case {
        const char* name;
        uint32_t flags;
        bool moving;
        std::vector<Seg> want;
    };
    const KtGePoint3d m(1, 5, 0);
    // The flags act together: kRbDotted outweighs kRbLastSegment, so a dotted figure is drawn
    // whole. With both the moving point and the last segment asked for, only the piece from the
    // last saved point (4, 3) to the moving point (1, 5) remains.
    const std::vector<Case> cases = {
        {"whole", 0, false, {{p[0], p[1]}, {p[1], p[2]}}},
        {"last segment", kRbLastSegment, false, {{p[1], p[2]}}},
        {"last segment, dotted draws whole", kRbLastSegment | kRbDotted, false, {{p[0], p[1]}, {p[1], p[2]}}},
        {"moving point", kRbMovingPoint, true, {{p[0], p[1]}, {p[1], p[2]}, {p[2], m}}},
        {"moving point, last segment", kRbMovingPoint | kRbLastSegment, true, {{p[2], m}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtBandCmd cmd;
        Fill(cmd, p);
        // The moving point goes straight into the place behind the three saved points, index 3,
        // and the count stays at 3. The flag kRbMovingPoint alone makes the draw read that place.
        if (c.moving)
            cmd.PolyBuffer()[3] = m;
        plan.rec->calls.clear();
        ASSERT_EQ(Draw(cmd, kRbPoly, c.flags | kRbNoLabels), 1);
        // Only the drawn pieces: moves to the start of a last segment are
        // not pieces.
        std::vector<Seg> drawn;
        KtGePoint3d at;
        // Gathers only the pieces with ink, as Segments does, but without closing a strip. That is
        // enough here because none of these polylines is closed.
        for (const auto& call : plan.rec->calls) {
            if (call.name == "MoveTo" || call.name == "LineStripBegin")
                at = call.points[0];
            else if (call.name == "LineTo" || call.name == "LineStripPoint") {
                drawn.push_back({at, call.points[0]});
                at = call.points[0];
            }
        }
        ExpectSegments(drawn, c.want);
        EXPECT_TRUE(plan.AllXor());
    }
}

TEST_F(KtRubberbandPolyTest, MovingPointNeverReadsPastTheBuffer)
{
    KtBandCmd cmd;
    // Three points fill a buffer of three, so there is no index 3 to hold a moving point. The draw
    // must leave the moving piece out and show just the two saved segments.
    Fill(cmd, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 3);
    ASSERT_EQ(cmd.PolyPoints().size(), 3u);
    ASSERT_EQ(Draw(cmd, kRbPoly, kRbMovingPoint | kRbNoLabels), 1);
    EXPECT_EQ(plan.Segments().size(), 2u);
}

TEST_F(KtRubberbandPolyTest, ClosedPolylines)
{
    // Three points closed: three sides.
    KtBandCmd three;
    Fill(three, {{0, 0, 0}, {3, 0, 0}, {0, 4, 0}});
    three.RubberbandGeometry().poly.m_flags = KtGePoly::kClosed;
    ASSERT_EQ(Draw(three, kRbPoly, kRbNoLabels), 1);
    // The third side, from (0, 4) back to (0, 0), is there only because of the closed flag; the
    // same points drawn open would give two pieces.
    ExpectSegments(plan.Segments(), {{{0, 0, 0}, {3, 0, 0}}, {{3, 0, 0}, {0, 4, 0}}, {{0, 4, 0}, {0, 0, 0}}});
    plan.rec->calls.clear();
    // Two points closed and straight: drawn open, one segment, not twice.
    KtBandCmd two;
    Fill(two, {{0, 0, 0}, {3, 0, 0}});
    // The closing side from (3, 0) to (0, 0) would lie exactly on the first one. Drawn in
    // exclusive-or the two would cancel and the line would vanish.
    two.RubberbandGeometry().poly.m_flags = KtGePoly::kClosed;
    ASSERT_EQ(Draw(two, kRbPoly, kRbNoLabels), 1);
    ExpectSegments(plan.Segments(), {{{0, 0, 0}, {3, 0, 0}}});
}

TEST_F(KtRubberbandPolyTest, LastTwoSegmentsOfAPolylineWithVertexData)
{
    const std::vector<KtGePoint3d> p = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
    KtBandCmd cmd;
    Fill(cmd, p);
    // One vertex for each of the eight places Fill reserves, all straight by default. The polyline
    // keeps just the pointer, so the vector has to live until the draw is done.
    std::vector<KtGeVertex> vertices(8);
    cmd.RubberbandGeometry().poly.m_vertices = vertices.data();
    cmd.RubberbandGeometry().poly.m_flags = KtGePoly::kHasVertexData;
    // With vertex data the same flag covers two segments instead of one: from p[1] to p[2] and
    // from p[2] to p[3]. The first segment, from (0, 0) to (4, 0), is left out.
    ASSERT_EQ(Draw(cmd, kRbPoly, kRbLastSegment | kRbNoLabels), 1);
    // Straight vertices: the pieces handed on are the last two segments.
    std::vector<Seg> drawn;
    KtGePoint3d at;
    for (const auto& call : plan.rec->calls) {
        if (call.name == "MoveTo" || call.name == "LineStripBegin")
            at = call.points[0];
        else if (call.name == "LineTo" || call.name == "LineStripPoint") {
            drawn.push_back({at, call.points[0]});
            at = call.points[0];
        }
    }
    ExpectSegments(drawn, {{p[1], p[2]}, {p[2], p[3]}});
}

TEST_F(KtRubberbandPolyTest, SizeLabelOnlyForFourPointsAndWithLengthsShown)
{
    KtBandCmd three;
    Fill(three, {{1, 1, 0}, {7, 1, 0}, {7, 4, 0}});
    // The size label is asked for, but three points make no rectangle. The label falls back to the
    // last segment, from (7, 1) to (7, 4), which is 3 long.
    ASSERT_EQ(Draw(three, kRbPoly, kRbSizeLabel), 1);
    // The last segment's length, not a size.
    EXPECT_STREQ(three.RubberbandLabel(0).text, "3.00\"");
    KtBandCmd four;
    Fill(four, {{1, 1, 0}, {7, 1, 0}, {7, 4, 0}, {1, 4, 0}});
    // The setting outranks the flag: even a proper rectangle of four points gets no size label
    // while lengths are switched off. TearDown switches them on again.
    KtIni::SetBool(kShowRubberbandLength, false);
    plan.rec->calls.clear();
    ASSERT_EQ(Draw(four, kRbPoly, kRbSizeLabel), 1);
    EXPECT_EQ(four.RubberbandLabel(0).enabled, 0);
    EXPECT_TRUE(plan.Texts().empty());
}

TEST_F(KtRubberbandPolyTest, ClosedTwoPointPolylineWithBulges)
{
    // Two vertices 4 apart whose bulges are not opposite close into a round
    // shape: the path comes back to the first point. Opposite bulges would
    // draw the same arc there and back: drawn open, it ends at the second.
    struct Case {
        const char* name;
        double b0, b1;
        KtGePoint3d end;
    };
    const Case cases[] = {
        {"same bulges: closed", 1.0, 1.0, {1, 2, 0}},
        {"opposite bulges: open", 0.5, -0.5, {5, 2, 0}},
    };
    // In exclusive-or the opposite-bulge shape would erase itself if it were closed, since its way
    // back covers the same arc. The same bulges give two different arcs, so closing them is
    // harmless.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtBandCmd cmd;
        Fill(cmd, {{1, 2, 0}, {5, 2, 0}});
        std::vector<KtGeVertex> vertices(8);
        vertices[0].bulge = c.b0;
        vertices[1].bulge = c.b1;
        cmd.RubberbandGeometry().poly.m_vertices = vertices.data();
        cmd.RubberbandGeometry().poly.m_flags = KtGePoly::kClosed | KtGePoly::kHasVertexData;
        plan.rec->calls.clear();
        ASSERT_EQ(Draw(cmd, kRbPoly, kRbNoLabels), 1);
        const std::vector<KtGePoint3d> path = plan.rec->PathPoints();
        // More than two points shows that the curve was broken into pieces and not replaced by its
        // chord. The end point then tells the closed path from the open one.
        ASSERT_GT(path.size(), 2u);
        ExpectPoint(path.front(), {1, 2, 0}, 1e-6);
        ExpectPoint(path.back(), c.end, 1e-6);
    }
}

TEST_F(KtRubberbandPolyTest, LastSegmentLabelsAndTheSizeLabel)
{
    // A rectangle 6 wide and 3 high, built counter-clockwise.
    KtBandCmd cmd;
    Fill(cmd, {{1, 1, 0}, {7, 1, 0}, {7, 4, 0}, {1, 4, 0}});
    ASSERT_EQ(Draw(cmd, kRbPoly, 0), 1);
    // Without flag 0x4000: the last segment (7,4)→(1,4) is horizontal.
    EXPECT_STREQ(cmd.RubberbandLabel(0).text, "6.00\"");
    // The middle of the segment from (7, 4) to (1, 4) is (4, 4). The label sits five pixels above
    // it, which is 0.5 world units at ten pixels to the unit.
    ExpectPoint(cmd.RubberbandLabel(0).point, {4, 4 + 0.5, 0});
    plan.rec->calls.clear();
    ASSERT_EQ(Draw(cmd, kRbPoly, kRbSizeLabel), 1);
    // A reference into the command's label, so it shows the state after the second draw. The size
    // text has taken the place of the length in label 0.
    const KtDragLabel& size = cmd.RubberbandLabel(0);
    EXPECT_STREQ(size.text, "6.00\" x 3.00\"");
    EXPECT_EQ(size.enabled, 1);
    EXPECT_EQ(size.align, 14u);
    // The middle of the rectangle: (1 + 7) / 2 = 4 and (1 + 4) / 2 = 2.5. Unlike a length, the
    // size is not set off from a segment.
    ExpectPoint(size.point, {4, 2.5, 0});
    // Label 2 keeps the last segment's angle: (7,4)→(1,4) points at 180°.
    const KtDragLabel& angle = cmd.RubberbandLabel(1);
    EXPECT_STREQ(angle.text, "180.00\u00B0");
    EXPECT_EQ(angle.enabled, 1);
    const auto texts = plan.Texts();
    // Two texts and not three: the size replaces the length of the last segment and is not drawn
    // in addition to it.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "6.00\" x 3.00\"");
    EXPECT_EQ(texts[1].text, "180.00\u00B0");
}

TEST_F(KtRubberbandTest, ArcsAndCircles)
{
    KtBandCmd cmd;
    KtRubberbandGeometry& g = cmd.RubberbandGeometry();
    // Centre (5, 5), radius 2, from 0 to 90 degrees.
    g.arc = KtGeCircArc2d(AcGePoint2d(5, 5), 2, KtGeAngle(0.0), KtGeAngle(kPi / 2), AcGeVector2d(1, 0), false);
    struct Case {
        const char* name;
        int kind;
        uint32_t flags;
        double sweep;
        size_t radiusLines;
    };
    const Case cases[] = {
        {"arc", kRbArc, 0, kPi / 2, 0},
        {"arc with radius lines", kRbArc, kRbRadiusLines, kPi / 2, 2},
        {"circle of the arc", kRbCircle, 0, 2 * kPi, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plan.rec->calls.clear();
        ASSERT_EQ(Draw(cmd, c.kind, c.flags), 1);
        const std::vector<Seg> segs = plan.Segments();
        // At least four pieces must belong to the curve itself. A quarter circle drawn as a single
        // chord would have both ends on the circle and could still turn through the right angle.
        ASSERT_GT(segs.size(), c.radiusLines + 3);
        // Every piece of the curve has its ends on the circle, and together
        // they turn through the sweep.
        const size_t curve = segs.size() - c.radiusLines;
        double turned = 0;
        for (size_t i = 0; i < curve; ++i) {
            EXPECT_NEAR(std::hypot(segs[i].a.x - 5, segs[i].a.y - 5), 2, 1e-9);
            EXPECT_NEAR(std::hypot(segs[i].b.x - 5, segs[i].b.y - 5), 2, 1e-9);
            double d = std::atan2(segs[i].b.y - 5, segs[i].b.x - 5) - std::atan2(segs[i].a.y - 5, segs[i].a.x - 5);
            // atan2 jumps from +pi to -pi at 180 degrees. A piece from 170 to -170 degrees gives
            // -340, and adding 360 makes it the 20 degrees it really turns.
            if (d < -kPi)
                d += 2 * kPi;
            turned += d;
        }
        // The ends on the circle alone would not show a missing, doubled or backward part; the sum
        // does. The circle must give 2 pi although the arc it is taken from covers only a quarter.
        EXPECT_NEAR(turned, c.sweep, 1e-9);
        if (c.radiusLines) {
            // The radius lines follow the curve in the recording, both drawn from the centre
            // outwards: first to the start of the arc at 0 degrees, (7, 5), then to its end at 90
            // degrees, (5, 7).
            ExpectPoint(segs[curve].a, {5, 5, 0});
            ExpectPoint(segs[curve].b, {7, 5, 0});
            ExpectPoint(segs[curve + 1].a, {5, 5, 0});
            ExpectPoint(segs[curve + 1].b, {5, 7, 0});
        }
    }
}

TEST_F(KtRubberbandTest, ArcsAndCirclesIn3D)
{
    KtBandCmd cmd;
    KtRubberbandGeometry& g = cmd.RubberbandGeometry();
    // Centre (4, 3), radius 3, from 0 to pi about the z axis: it starts at (7, 3) and ends at (1,
    // 3).
    g.arc3d = AcGeCircArc3d(AcGePoint3d(4, 3, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0), 3, 0, kPi);
    g.circle3d = AcGeCircArc3d(AcGePoint3d(10, 5, 0), AcGeVector3d(0, 0, 1), 1.5);
    ASSERT_EQ(Draw(cmd, kRbArc3d, kRbRadiusLines), 1);
    std::vector<KtGePoint3d> pts = plan.rec->PathPoints();
    ASSERT_GT(pts.size(), 6u);
    std::vector<Seg> segs = plan.Segments();
    ASSERT_GE(segs.size(), 2u);
    // The radius lines end at the arc's ends (7, 3) and (1, 3).
    ExpectPoint(segs[segs.size() - 2].a, {4, 3, 0});
    ExpectPoint(segs[segs.size() - 2].b, {7, 3, 0});
    ExpectPoint(segs.back().b, {1, 3, 0});
    // Leaves out the two radius lines at the end. Written as i + 2 < size and not as i < size - 2,
    // because the size is unsigned and a subtraction could wrap.
    for (size_t i = 0; i + 2 < segs.size(); ++i)
        EXPECT_NEAR(std::hypot(segs[i].b.x - 4, segs[i].b.y - 3), 3, 1e-9);
    plan.rec->calls.clear();
    ASSERT_EQ(Draw(cmd, kRbCircle3d), 1);
    pts = plan.rec->PathPoints();
    ASSERT_GT(pts.size(), 8u);
    // The circle about x = 10 with radius 1.5 reaches from 8.5 to 11.5. The limits 8.6 and 11.4
    // leave 0.1 of room because the points along the curve need not hit the outermost places
    // exactly.
    double minX = 1e9, maxX = -1e9;
    for (const KtGePoint3d& p : pts) {
        EXPECT_NEAR(std::hypot(p.x - 10, p.y - 5), 1.5, 1e-9);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    // All the way round.
    EXPECT_LT(minX, 8.6);
    EXPECT_GT(maxX, 11.4);
}

TEST_F(KtRubberbandTest, BoxAndCorners)
{
    KtBandCmd cmd;
    KtRubberbandGeometry& g = cmd.RubberbandGeometry();
    // The box has no height, z = 0 at both corners, so it comes out as one rectangle of four
    // pieces and not as the twelve edges of a solid box.
    g.box = KtGeBox3d(1, 2, 0, 5, 4, 0);
    ASSERT_EQ(Draw(cmd, kRbBox), 1);
    ExpectSegments(plan.Segments(),
        {{{1, 2, 0}, {5, 2, 0}}, {{5, 2, 0}, {5, 4, 0}}, {{5, 4, 0}, {1, 4, 0}}, {{1, 4, 0}, {1, 2, 0}}});
    plan.rec->calls.clear();
    // A diamond: joined in order and closed.
    g.corners[0] = KtGePoint3d(4, 1, 0);
    g.corners[1] = KtGePoint3d(6, 3, 0);
    g.corners[2] = KtGePoint3d(4, 5, 0);
    g.corners[3] = KtGePoint3d(2, 3, 0);
    ASSERT_EQ(Draw(cmd, kRbCorners), 1);
    ExpectSegments(plan.Segments(), {{g.corners[0], g.corners[1]}, {g.corners[1], g.corners[2]},
                                        {g.corners[2], g.corners[3]}, {g.corners[3], g.corners[0]}});
    plan.rec->calls.clear();
    // With 0x1000000 the device rectangle around the diamond: its corners
    // lie on whole pixels (ten to the unit), so it is 2..6 × 1..5 exactly.
    ASSERT_EQ(Draw(cmd, kRbCorners, kRbDeviceRect), 1);
    const std::vector<Seg> segs = plan.Segments();
    ASSERT_EQ(segs.size(), 4u);
    // Neither the first corner nor the direction of the device rectangle is laid down here. Its
    // pieces are tested for being parallel to an axis, and only their common extent is compared
    // with the diamond's.
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const Seg& s : segs) {
        EXPECT_TRUE(s.a.x == s.b.x || s.a.y == s.b.y); // axis-parallel
        x0 = std::min({x0, s.a.x, s.b.x});
        x1 = std::max({x1, s.a.x, s.b.x});
        y0 = std::min({y0, s.a.y, s.b.y});
        y1 = std::max({y1, s.a.y, s.b.y});
    }
    EXPECT_NEAR(x0, 2, 1e-9);
    EXPECT_NEAR(x1, 6, 1e-9);
    EXPECT_NEAR(y0, 1, 1e-9);
    EXPECT_NEAR(y1, 5, 1e-9);
    // The pen is the white one while the rectangle is drawn, then restored.
    EXPECT_EQ(plan.dc->GetPen(), KtDC::kPenBlack);
}

TEST_F(KtRubberbandTest, EntityBoxThroughTheMatrix)
{
    // Lives on the stack while the command holds a plain pointer to it, so it must outlive the
    // draws that use it.
    KtDbLine line(KtGePoint3d(1, 2, 0), KtGePoint3d(4, 6, 0));
    KtBandCmd cmd;
    cmd.RubberbandGeometry().entity = &line;
    cmd.RubberbandMatrix() = AcGeMatrix3d::translation(AcGeVector3d(10, 0, 0));
    // No kRbThroughMatrix is passed, and yet the box is moved: this kind goes through the matrix
    // by itself. The line's box (1, 2)-(4, 6) lands at (11, 2)-(14, 6).
    ASSERT_EQ(Draw(cmd, kRbEntityBox), 1);
    ExpectSegments(plan.Segments(), {{{11, 2, 0}, {14, 2, 0}}, {{14, 2, 0}, {14, 6, 0}}, {{14, 6, 0}, {11, 6, 0}},
                                        {{11, 6, 0}, {11, 2, 0}}});
    // No entity: no figure.
    cmd.RubberbandGeometry().entity = nullptr;
    // The matrix is still set, but without an entity there is no box to send through it, and the
    // answer is 0.
    EXPECT_EQ(Draw(cmd, kRbEntityBox), 0);
}

TEST_F(KtRubberbandTest, SymbolInFullOrAsItsBoxByTheEntityLimit)
{
    // n unit segments (i, 0)→(i, 1), drawn through a translation by (0, 2).
    auto symbolOf = [](int n) {
        auto symbol = std::make_unique<KtDbSymbol>();
        for (int i = 0; i < n; ++i)
            symbol->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(i * 0.05, 0, 0), KtGePoint3d(i * 0.05, 1, 0)));
        return symbol;
    };
    struct Case {
        const char* name;
        int entities;
        int32_t limit;
        size_t segments;
    };
    // The limit counts as still allowed: 200 entities at a limit of 200 are drawn one by one, 201
    // are replaced by the four sides of their box. A limit of -1 switches the replacement off.
    const Case cases[] = {
        {"three lines", 3, 200, 3},
        {"200 lines at the limit", 200, 200, 200},
        {"201 lines: the box", 201, 200, 4},
        {"201 lines without a limit", 201, -1, 201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtIni::SetIndex(kMaxRubberBandEntities, c.limit);
        auto symbol = symbolOf(c.entities);
        KtBandCmd cmd;
        cmd.RubberbandGeometry().entity = symbol.get();
        cmd.RubberbandMatrix() = AcGeMatrix3d::translation(AcGeVector3d(0, 2, 0));
        plan.rec->calls.clear();
        ASSERT_EQ(Draw(cmd, kRbSymbol), 1);
        const std::vector<Seg> segs = plan.Segments();
        ASSERT_EQ(segs.size(), c.segments);
        if (c.segments == 4) {
            // The 201 lines are numbered 0 to 200, so the last one stands at 200 * 0.05 = 10.
            // Their box is 0..10 by 0..1 and moves up by 2 to y = 2..3.
            const double right = 200 * 0.05;
            ExpectSegments(segs, {{{0, 2, 0}, {right, 2, 0}}, {{right, 2, 0}, {right, 3, 0}},
                                     {{right, 3, 0}, {0, 3, 0}}, {{0, 3, 0}, {0, 2, 0}}});
        } else {
            for (size_t i = 0; i < segs.size(); ++i) {
                ExpectPoint(segs[i].a, {i * 0.05, 2, 0});
                ExpectPoint(segs[i].b, {i * 0.05, 3, 0});
            }
        }
        // The symbol's transform has to be taken off the context in both branches, or later
        // drawing would be shifted along with it.
        EXPECT_TRUE(plan.dc->IsLCtoWCTransformIdentity());
    }
}

TEST_F(KtRubberbandTest, HedronUserFigureAndNothing)
{
    KtGeHedron hedron;
    KtBandCmd cmd;
    cmd.RubberbandGeometry().hedron = &hedron;
    ASSERT_EQ(Draw(cmd, kRbHedron), 1);
    // A hedron reaches the renderer as one call of its own and not as lines, so Segments would not
    // show it.
    ASSERT_EQ(plan.rec->Named("RenderHedron").size(), 1u);
    EXPECT_EQ(plan.rec->Named("RenderHedron")[0].flags & 0x80, 0x80u);
    cmd.RubberbandGeometry().hedron = nullptr;
    EXPECT_EQ(Draw(cmd, kRbHedron), 0);
    plan.rec->calls.clear();

    int data = 7;
    // Set up by hand and not through Draw, which clears the command's flags and passes no data.
    cmd.SetRubberband(kRbUser, 0x8);
    ASSERT_EQ(cmd.DrawRubberband(plan.view.get(), kRbOnlyThisView, -1, &data), 1);
    ASSERT_EQ(cmd.userCalls.size(), 1u);
    EXPECT_EQ(cmd.userCalls[0].dc, plan.dc.get());
    // The hook receives the flags of the command and those of the call together: 0x8 came from
    // SetRubberband and kRbOnlyThisView from DrawRubberband.
    EXPECT_EQ(cmd.userCalls[0].flags, kRbOnlyThisView | 0x8);
    EXPECT_EQ(cmd.userCalls[0].data, &data);
    ExpectSegments(plan.Segments(), {{{1, 1, 0}, {2, 2, 0}}});
    // The base's own hook draws nothing.
    KtLogCmd plain;
    EXPECT_EQ(plain.DrawRubberbandUser(plan.dc.get(), 0, nullptr), 0);
    plan.rec->calls.clear();
    // The hook itself answered 0 just above, yet the draw answers 1. For the user kind the result
    // says that the kind was dealt with, not that the hook drew something; kRbNothing answers 1 in
    // the same way.
    EXPECT_EQ(Draw(plain, kRbUser), 1);
    EXPECT_EQ(Draw(plain, kRbNothing), 1);
    EXPECT_TRUE(plan.Segments().empty());
}

TEST_F(KtRubberbandTest, KindsWithoutTheirGeometryYetDrawNothing)
{
    // The selection and the grip cube have no drawing here, so nothing to
    // show; the empty dimension records are all one point (the diametral
    // one has no preview yet).
    KtBandCmd cmd;
    // A valid line is in place on purpose: if one of these kinds were taken for a line, it would
    // show up in the recording.
    cmd.RubberbandGeometry().line = AcGeLineSeg3d(AcGePoint3d(1, 1, 0), AcGePoint3d(2, 2, 0));
    // Besides the kinds that lack geometry, the list holds 21, -7 and kCmdNone. They must be
    // refused like the others and not run into some other figure.
    for (int kind : {kRbLinearDim, kRbAngularDim, kRbDiametralDim, kRbOrdinateDim, kRbSelection, kRbGripCube, 21,
             -7, kCmdNone}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(Draw(cmd, kind), 0);
    }
    EXPECT_TRUE(plan.rec->calls.empty());
    // The refusal comes before the context is bracketed, so no bracket was closed either.
    EXPECT_EQ(plan.dc->ends, 0);
}

TEST_F(KtRubberbandTest, LinearDimensionPreviewsItsExtensionAndDimensionLines)
{
    // The angle of the direction from (1, 1) to (5, 4), a 3-4-5 triangle. In the aligned case the
    // third point is P1 + (-1.2, 1.6), which is square to (0.8, 0.6) and 2 long; the same step
    // from P2 leads to (3.8, 5.6).
    const double a = std::atan2(3.0, 4.0); // along (0.8, 0.6)
    struct Case {
        const char* name;
        // The two measured points and a point the dimension line passes through. For a horizontal
        // dimension only the y of l counts: with l = (3, 6) the line runs at y = 6 from x = 1 to x
        // = 5.
        KtGePoint3d p1, p2, l;
        double angle;
        uint32_t flags;
        // In the order of drawing: the extension line of P1, that of P2, then the dimension line
        // between their ends. An extension line without length is left out and not drawn as a
        // point.
        std::vector<Seg> want;
    };
    const Case cases[] = {
        {"horizontal", {1, 1, 0}, {5, 2, 0}, {3, 6, 0}, 0.0, kRbHorizontal,
            {{{1, 1, 0}, {1, 6, 0}}, {{5, 2, 0}, {5, 6, 0}}, {{1, 6, 0}, {5, 6, 0}}}},
        {"vertical", {1, 1, 0}, {2, 5, 0}, {8, 3, 0}, 0.0, kRbVertical,
            {{{1, 1, 0}, {8, 1, 0}}, {{2, 5, 0}, {8, 5, 0}}, {{8, 1, 0}, {8, 5, 0}}}},
        {"rotated to zero", {1, 1, 0}, {5, 4, 0}, {0, 7, 0}, 0.0, 0,
            {{{1, 1, 0}, {1, 7, 0}}, {{5, 4, 0}, {5, 7, 0}}, {{1, 7, 0}, {5, 7, 0}}}},
        // Two units off P1 square to the direction, five along it.
        {"aligned", {1, 1, 0}, {5, 4, 0}, {-0.2, 2.6, 0}, a, 0,
            {{{1, 1, 0}, {-0.2, 2.6, 0}}, {{5, 4, 0}, {3.8, 5.6, 0}}, {{-0.2, 2.6, 0}, {3.8, 5.6, 0}}}},
        // P1 on the dimension line: its extension line has no length.
        {"first point on the line", {1, 6, 0}, {5, 2, 0}, {3, 6, 0}, 0.0, kRbHorizontal,
            {{{5, 2, 0}, {5, 6, 0}}, {{1, 6, 0}, {5, 6, 0}}}},
    };
    KtBandCmd cmd;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtGeDML& dim = cmd.RubberbandGeometry().linear;
        dim.m_points[0] = c.p1, dim.m_points[1] = c.p2, dim.m_points[2] = c.l;
        dim.m_rotation = KtGeAngle(c.angle);
        plan.rec->calls.clear();
        // Here the direction flag is stored in the command and not passed with the call. The last
        // refusal below hands kRbHorizontal to the draw instead.
        cmd.SetRubberband(kRbLinearDim, c.flags);
        ASSERT_EQ(cmd.DrawRubberband(plan.view.get(), kRbOnlyThisView, -1, nullptr), 1);
        ExpectSegments(plan.Segments(), c.want);
        EXPECT_TRUE(plan.AllXor());
    }
    // Aligned with its two points on one another, or points of no number:
    // no figure.
    KtGeDML& dim = cmd.RubberbandGeometry().linear;
    // With both points at (2, 2) and the third at (2, 5), both extension lines end at (2, 5) and
    // nothing is left to measure between them.
    dim.m_points[0] = dim.m_points[1] = KtGePoint3d(2, 2, 0);
    dim.m_points[2] = KtGePoint3d(2, 5, 0);
    plan.rec->calls.clear();
    EXPECT_EQ(Draw(cmd, kRbLinearDim), 0);
    dim.m_points[1] = KtGePoint3d(std::nan(""), 2, 0);
    EXPECT_EQ(Draw(cmd, kRbLinearDim, kRbHorizontal), 0);
    EXPECT_TRUE(plan.rec->calls.empty());
}

TEST_F(KtRubberbandTest, OrdinateDimensionPreviewsItsJoggedLeader)
{
    struct Case {
        const char* name;
        // d is the measured point and t the end of the leader.
        KtGePoint3d d, t;
        std::vector<Seg> want;
    };
    // The longer direction decides where the jog goes, and it sits halfway along it. From (2, 1)
    // to (3, 9) the y distance of 8 is greater than the 1 in x, so the jog crosses at y = (1 + 9)
    // / 2 = 5. A jog of no length is left out, which leaves two pieces.
    const Case cases[] = {
        {"more vertical", {2, 1, 0}, {3, 9, 0},
            {{{2, 1, 0}, {2, 5, 0}}, {{2, 5, 0}, {3, 5, 0}}, {{3, 5, 0}, {3, 9, 0}}}},
        {"more horizontal", {1, 1, 0}, {9, 3, 0},
            {{{1, 1, 0}, {5, 1, 0}}, {{5, 1, 0}, {5, 3, 0}}, {{5, 3, 0}, {9, 3, 0}}}},
        {"straight up: no jog", {2, 1, 0}, {2, 9, 0}, {{{2, 1, 0}, {2, 5, 0}}, {{2, 5, 0}, {2, 9, 0}}}},
    };
    KtBandCmd cmd;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtGeDMO& dim = cmd.RubberbandGeometry().ordinate;
        dim.m_points[0] = KtGePoint3d(0, 0, 0); // the origin plays no part
        dim.m_points[1] = c.d, dim.m_points[2] = c.t;
        plan.rec->calls.clear();
        ASSERT_EQ(Draw(cmd, kRbOrdinateDim), 1);
        ExpectSegments(plan.Segments(), c.want);
    }
    KtGeDMO& dim = cmd.RubberbandGeometry().ordinate;
    // A leader from a point to itself has no direction to choose, so there is no figure.
    dim.m_points[2] = dim.m_points[1];
    plan.rec->calls.clear();
    EXPECT_EQ(Draw(cmd, kRbOrdinateDim), 0);
    dim.m_points[2].x = HUGE_VAL;
    EXPECT_EQ(Draw(cmd, kRbOrdinateDim), 0);
    EXPECT_TRUE(plan.rec->calls.empty());
}

TEST_F(KtRubberbandTest, AngularDimensionPreviewsTheArcOfTheQuarterOfItsArcPoint)
{
    // Lines crossing at (5, 5); the arc point at radius 2.
    struct Case {
        const char* name;
        KtGePoint3d arcPoint;
        // The quarters run counter-clockwise, so the second one goes from the top (5, 7) to the
        // left (3, 5).
        KtGePoint3d start, end;
    };
    const Case cases[] = {
        {"first quarter", {6.2, 6.6, 0}, {7, 5, 0}, {5, 7, 0}},
        {"second quarter", {3.8, 6.6, 0}, {5, 7, 0}, {3, 5, 0}},
        {"fourth quarter", {6.2, 3.4, 0}, {5, 3, 0}, {7, 5, 0}},
    };
    KtBandCmd cmd;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtGeDMA& dim = cmd.RubberbandGeometry().angular;
        // One line runs along y = 5 and the other along x = 5. The arc point (6.2, 6.6) lies (1.2,
        // 1.6) from their crossing, which gives the radius 2 and picks the first quarter.
        dim.m_points[0] = KtGePoint3d(0, 5, 0), dim.m_points[1] = KtGePoint3d(10, 5, 0);
        dim.m_points[2] = KtGePoint3d(5, 0, 0), dim.m_points[3] = KtGePoint3d(5, 10, 0);
        dim.m_points[4] = c.arcPoint;
        plan.rec->calls.clear();
        ASSERT_EQ(Draw(cmd, kRbAngularDim), 1);
        const std::vector<Seg> segs = plan.Segments();
        ASSERT_GT(segs.size(), 3u);
        double turned = 0;
        for (const Seg& s : segs) {
            EXPECT_NEAR(std::hypot(s.a.x - 5, s.a.y - 5), 2, 1e-9);
            EXPECT_NEAR(std::hypot(s.b.x - 5, s.b.y - 5), 2, 1e-9);
            double d = std::atan2(s.b.y - 5, s.b.x - 5) - std::atan2(s.a.y - 5, s.a.x - 5);
            // The second quarter ends at 180 degrees, where a tiny negative y turns +pi into -pi.
            // Without the correction its last piece would count as almost a full turn backwards.
            if (d < -kPi)
                d += 2 * kPi;
            turned += d;
        }
        EXPECT_NEAR(turned, kPi / 2, 1e-9);
        ExpectPoint(segs.front().a, c.start);
        ExpectPoint(segs.back().b, c.end);
        EXPECT_TRUE(plan.AllXor());
    }
    // Parallel lines, the arc point on the crossing, or no number: no arc.
    KtGeDMA& dim = cmd.RubberbandGeometry().angular;
    // The arc point on the crossing gives a radius of 0 and belongs to no quarter.
    dim.m_points[4] = KtGePoint3d(5, 5, 0);
    plan.rec->calls.clear();
    EXPECT_EQ(Draw(cmd, kRbAngularDim), 0);
    dim.m_points[4] = KtGePoint3d(std::nan(""), 6, 0);
    EXPECT_EQ(Draw(cmd, kRbAngularDim), 0);
    // The arc point is made usable again first, so that the refusal that follows can only come
    // from the lines. They then run along y = 5 and y = 0 and never cross.
    dim.m_points[4] = KtGePoint3d(6, 6, 0);
    dim.m_points[3] = KtGePoint3d(10, 0, 0);
    dim.m_points[2] = KtGePoint3d(0, 0, 0);
    EXPECT_EQ(Draw(cmd, kRbAngularDim), 0);
    EXPECT_TRUE(plan.rec->calls.empty());
}

TEST_F(KtRubberbandTest, TheStackErasesAndRedrawsShownFiguresAroundARepaint)
{
    KtBandView other;
    band.documentViews = {plan.view.get(), other.view.get()};
    KtCmdStack stack;
    // Both commands are handed to the stack and are not deleted here. base goes in first and so
    // lies at the bottom.
    auto* base = new KtBandCmd;
    auto* top = new KtBandCmd;
    ASSERT_TRUE(stack.Create(1, 1, base, 1, 0, 0));
    ASSERT_TRUE(stack.Create(2, 2, top, 0, 0, 0));
    base->RubberbandGeometry().line = AcGeLineSeg3d(AcGePoint3d(1, 1, 0), AcGePoint3d(2, 1, 0));
    top->RubberbandGeometry().line = AcGeLineSeg3d(AcGePoint3d(3, 3, 0), AcGePoint3d(3, 4, 0));
    base->SetRubberband(kRbLine, kRbNoLabels);
    top->SetRubberband(kRbLine, kRbNoLabels);
    EXPECT_EQ(stack.Unrubberband(plan.view.get(), 0), 0); // nothing shown yet
    // Without kRbOnlyThisView the figure goes into both views of the document, so each view holds
    // two pieces before the repaint begins.
    base->Rubberband(plan.view.get(), 0);
    top->Rubberband(plan.view.get(), 0);
    ASSERT_EQ(plan.Segments().size(), 2u);
    ASSERT_EQ(other.Segments().size(), 2u);
    // Around a repaint of one view: bottom first, only into that view, and
    // both stay marked shown.
    plan.rec->calls.clear();
    // Takes the figures out of the picture of this one view but leaves the commands marked as
    // shown. That mark is what lets the call of Rubberband below know which figures to bring back.
    EXPECT_EQ(stack.Unrubberband(plan.view.get(), 0), 1);
    EXPECT_EQ(plan.dc->RBandShown() & 0x1, 0u);
    EXPECT_EQ(stack.Rubberband(plan.view.get(), 0), 1);
    EXPECT_EQ(plan.dc->RBandShown() & 0x1, 0x1u);
    // Base and top erased, then base and top drawn again. Each figure is there an even number of
    // times since the clearing, so the picture ends as it began.
    ExpectSegments(plan.Segments(), {{{1, 1, 0}, {2, 1, 0}}, {{3, 3, 0}, {3, 4, 0}}, {{1, 1, 0}, {2, 1, 0}},
                                        {{3, 3, 0}, {3, 4, 0}}});
    EXPECT_EQ(other.Segments().size(), 2u);
    EXPECT_TRUE(base->IsRubberbandShown());
    EXPECT_TRUE(top->IsRubberbandShown());
    // band belongs to the fixture and outlives the stack, so it must not keep pointing at a
    // command of this test.
    band.activeCommand = nullptr;
}

// ---- Segment labels ----

TEST_F(KtRubberbandTest, SegmentLabelsSitOffTheSegmentByItsDirection)
{
    // Five pixels are 0.5 world units; one pixel is 0.1.
    const double g = 0.5;
    struct Case {
        const char* name;
        KtGePoint3d p, q;
        // Where the two labels go, measured from the middle of the segment. They lie on opposite
        // sides, so the second offset is the first one reversed.
        KtGePoint3d offset1, offset2;
        unsigned align1, align2;
    };
    // The direction is judged in pixels and not in world units: 0.05 units across is half a pixel
    // and still counts as vertical. For a slanted segment the sense of drawing plays no part in
    // the placing, so (1, 1)-(5, 4) and its reverse have the same offsets.
    const Case cases[] = {
        {"vertical", {3, 1, 0}, {3, 7, 0}, {-g, 0, 0}, {g, 0, 0}, 26, 24},
        {"vertical within a pixel", {3, 1, 0}, {3.05, 7, 0}, {-g, 0, 0}, {g, 0, 0}, 26, 24},
        {"horizontal", {1, 2, 0}, {9, 2, 0}, {0, g, 0}, {0, -g, 0}, 14, 6},
        {"horizontal within a pixel", {1, 2, 0}, {9, 2.05, 0}, {0, g, 0}, {0, -g, 0}, 14, 6},
        {"rising", {1, 1, 0}, {5, 4, 0}, {-g, g, 0}, {g, -g, 0}, 10, 0},
        {"rising, both negative", {5, 4, 0}, {1, 1, 0}, {-g, g, 0}, {g, -g, 0}, 10, 0},
        // Half a world unit across is five pixels: no longer vertical.
        {"steep but five pixels across", {3, 1, 0}, {3.5, 7, 0}, {-g, g, 0}, {g, -g, 0}, 10, 0},
        {"falling", {1, 5, 0}, {4, 1, 0}, {g, g, 0}, {-g, -g, 0}, 8, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtBandCmd cmd;
        cmd.RubberbandGeometry().line = AcGeLineSeg3d(c.p, c.q);
        plan.rec->calls.clear();
        ASSERT_EQ(Draw(cmd, kRbLine), 1);
        const KtGePoint3d mid((c.p.x + c.q.x) / 2, (c.p.y + c.q.y) / 2, 0);
        const KtDragLabel& l1 = cmd.RubberbandLabel(0);
        const KtDragLabel& l2 = cmd.RubberbandLabel(1);
        EXPECT_EQ(l1.enabled, 1);
        EXPECT_EQ(l2.enabled, 1);
        ExpectPoint(l1.point, mid + AcGeVector3d(c.offset1.x, c.offset1.y, 0));
        ExpectPoint(l2.point, mid + AcGeVector3d(c.offset2.x, c.offset2.y, 0));
        EXPECT_EQ(l1.align, c.align1);
        EXPECT_EQ(l2.align, c.align2);
        // The two texts are compared with the formatter's own output. The length is the same both
        // ways round, while the angle follows the sense of drawing from p to q, although the place
        // of the label does not.
        const double length = std::hypot(c.q.x - c.p.x, c.q.y - c.p.y);
        EXPECT_EQ(std::string(l1.text), Length(length));
        char angle[64];
        ASSERT_TRUE(
            CAD_FmtNumber(kTypeAngle, kFmtFixed, std::atan2(c.q.y - c.p.y, c.q.x - c.p.x), angle, sizeof angle));
        EXPECT_EQ(std::string(l2.text), angle);
        // Both are drawn as text, once each.
        const auto texts = plan.Texts();
        // The length comes first and the angle second, in the order of the labels.
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].text, l1.text);
        EXPECT_EQ(texts[1].text, l2.text);
    }
}

// The labels show the drawing's display precision: its decimals of a length
// and of an angle, its fraction of an inch; never every digit of the value
// (a feet-inch length of 1/1024 inch, an angle of eleven decimals).
TEST_F(KtRubberbandTest, LengthLabelTextsInTheDrawingsFormat)
{
    // 44' 2" and 879/1024 of an inch.
    const double feetInches = 44 * 12 + 2 + 879.0 / 1024;
    // Lengths are in inches. The fraction 879/1024 is 0.858: in eighths that is 6.87, so 7/8, and
    // in thirty-seconds 27.47, so 27/32. For 530.99 the 7.92 eighths round to a whole inch, which
    // carries 44' 2" over to 44' 3". Two inches are 50.8 mm.
    struct Case {
        const char* name;
        int32_t linearType, linearDecPrec, linearFracPrec, angularDecPrec;
        AcGePoint3d p, q;
        const char* length;
        const char* angle;
    } cases[] = {
        // Inches with two decimals, degrees with two.
        {"3-4-5", 0, 2, 5, 2, {1, 1, 0}, {4, 5, 0}, "5.00\"", "53.13\u00B0"},
        {"down and left", 0, 2, 5, 2, {4, 4, 0}, {2, 2, 0}, "2.83\"", "225.00\u00B0"},
        {"four decimals, whole degrees", 0, 4, 5, 0, {1, 1, 0}, {4, 5, 0}, "5.0000\"", "53\u00B0"},
        {"three decimals", 0, 3, 5, 3, {4, 4, 0}, {2, 2, 0}, "2.828\"", "225.000\u00B0"},
        {"millimetres with one decimal", 5, 1, 5, 2, {0, 0, 0}, {0, 2, 0}, "50.8 mm", "90.00\u00B0"},
        // Feet and inches with fractions: row 4 is 1/8, row 6 is 1/32.
        {"eighths", 8, 2, 4, 2, {0, 0, 0}, {feetInches, 0, 0}, "44' 2-7/8\"", "0.00\u00B0"},
        {"thirty-seconds", 8, 2, 6, 2, {0, 0, 0}, {feetInches, 0, 0}, "44' 2-27/32\"", "0.00\u00B0"},
        {"an eighth short of an inch rounds up", 8, 2, 4, 1, {0, 0, 0}, {530.99, 0, 0}, "44' 3\"", "0.0\u00B0"},
        {"half an inch", 8, 2, 4, 2, {0, 0, 0}, {0, 12.5, 0}, "1' 0-1/2\"", "90.00\u00B0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // units is the very object SetUp installed, so changing its fields is enough for the next
        // draw; it need not be installed again.
        units.linearType = c.linearType;
        units.linearDecPrec = c.linearDecPrec;
        units.linearFracPrec = c.linearFracPrec;
        units.angularDecPrec = c.angularDecPrec;
        KtBandCmd cmd;
        cmd.RubberbandGeometry().line = AcGeLineSeg3d(c.p, c.q);
        ASSERT_EQ(Draw(cmd, kRbLine), 1);
        // Read from the command and not from the renderer, because a line of 530 units runs far
        // out of a view that is 20 wide.
        EXPECT_STREQ(cmd.RubberbandLabel(0).text, c.length);
        EXPECT_STREQ(cmd.RubberbandLabel(1).text, c.angle);
    }
}

// The size label of a rectangle drawn in feet and inches at an eighth of
// an inch.
TEST_F(KtRubberbandPolyTest, TheSizeLabelShowsTheDrawingsFractionOfAnInch)
{
    units.linearType = 8;
    units.linearFracPrec = 4;
    // 530.858 inches, the same length as in the line test. Width and height go through the same
    // format, so the height of 12.5 becomes 1' 0-1/2" in the same text.
    const double w = 44 * 12 + 2 + 879.0 / 1024;
    KtBandCmd cmd;
    Fill(cmd, {{0, 0, 0}, {w, 0, 0}, {w, 12.5, 0}, {0, 12.5, 0}});
    ASSERT_EQ(Draw(cmd, kRbPoly, kRbSizeLabel), 1);
    EXPECT_STREQ(cmd.RubberbandLabel(0).text, "44' 2-7/8\" x 1' 0-1/2\"");
}

TEST_F(KtRubberbandTest, ZeroLengthLineShowsAnEmptyLengthAndNoAngle)
{
    KtBandCmd cmd;
    cmd.RubberbandGeometry().line = AcGeLineSeg3d(AcGePoint3d(2, 2, 0), AcGePoint3d(2, 2, 0));
    ASSERT_EQ(Draw(cmd, kRbLine), 1);
    // The length label stays enabled but has no text, while the angle label is disabled because a
    // point has no direction. Either way no text reaches the renderer, and the draw still answers
    // 1.
    EXPECT_EQ(cmd.RubberbandLabel(0).enabled, 1);
    EXPECT_STREQ(cmd.RubberbandLabel(0).text, "");
    EXPECT_EQ(cmd.RubberbandLabel(1).enabled, 0);
    EXPECT_TRUE(plan.Texts().empty());
}

TEST_F(KtRubberbandTest, NoLabelsWhenSwitchedOffOrRefusedByFlag)
{
    KtBandCmd cmd;
    cmd.RubberbandGeometry().line = AcGeLineSeg3d(AcGePoint3d(1, 1, 0), AcGePoint3d(6, 1, 0));
    // Switching lengths off takes away the angle as well; the line itself is still drawn, as the
    // three pieces at the end show.
    KtIni::SetBool(kShowRubberbandLength, false);
    ASSERT_EQ(Draw(cmd, kRbLine), 1);
    EXPECT_EQ(cmd.RubberbandLabel(0).enabled, 0);
    EXPECT_EQ(cmd.RubberbandLabel(1).enabled, 0);
    KtIni::SetBool(kShowRubberbandLength, true);
    ASSERT_EQ(Draw(cmd, kRbLine), 1);
    EXPECT_EQ(plan.Texts().size(), 2u);
    // The labels of the draw before are disabled again, not drawn stale.
    ASSERT_EQ(Draw(cmd, kRbLine, kRbNoLabels), 1);
    // Still the two texts of the draw before. The command keeps its labels between draws, so a
    // draw without labels has to disable them first or it would show the old ones.
    EXPECT_EQ(plan.Texts().size(), 2u);
    EXPECT_EQ(plan.Segments().size(), 3u);
}

TEST_F(KtRubberbandTest, LabelAlignmentPlacesTheTextAroundItsPoint)
{
    // The label's point (5, 5) is device (50, 50); one pixel is 0.1 unit.
    KtBandCmd cmd;
    // Draws one label without any figure and gives back where its text starts. When no text was
    // recorded it returns a default point, so a failure is reported and no empty list is indexed.
    auto drawAt = [&](unsigned align) {
        KtDragLabel label;
        std::snprintf(label.text, sizeof label.text, "%s", "12.5 m");
        label.point = KtGePoint3d(5, 5, 0);
        label.align = align;
        plan.rec->calls.clear();
        EXPECT_EQ(cmd.DrawRubberbandLabel(plan.dc.get(), label), 1);
        const auto texts = plan.Texts();
        EXPECT_EQ(texts.size(), 1u);
        return texts.empty() ? KtGePoint3d() : texts[0].points[0];
    };
    // Left on the baseline: the text starts at the point.
    ExpectPoint(drawAt(kLabelLeft | kLabelBaseline), {5, 5, 0});
    const KtGePoint3d right = drawAt(kLabelRight | kLabelBaseline);
    const KtGePoint3d centre = drawAt(kLabelCentre | kLabelBaseline);
    const KtGePoint3d top = drawAt(kLabelLeft | kLabelTop);
    const KtGePoint3d bottom = drawAt(kLabelLeft | kLabelBottom);
    // Right ends at the point: it starts a text width to the left; centred
    // starts half as far (to the pixel).
    EXPECT_LT(right.x, 5 - 1.0);
    // Half the text width may fall between two pixels, so the centred start may be off by one
    // pixel, which is 0.1 units.
    EXPECT_NEAR(centre.x - 5, (right.x - 5) / 2, 0.1 + 1e-9);
    EXPECT_NEAR(right.y, 5, 1e-9);
    // Top hangs below the point (baseline lower), bottom stands above it.
    EXPECT_LT(top.y, 5 - 0.5);
    EXPECT_GT(bottom.y, 5);
    EXPECT_NEAR(top.x, 5, 1e-9);
    // The text is drawn as text, with the context's font and alignment
    // given back.
    EXPECT_EQ(plan.dc->GetTextAlign(), 0);
    // An empty label draws nothing.
    KtDragLabel empty;
    plan.rec->calls.clear();
    EXPECT_EQ(cmd.DrawRubberbandLabel(plan.dc.get(), empty), 1);
    // A null context is accepted with an empty label, and the answer is 1 as well.
    EXPECT_EQ(cmd.DrawRubberbandLabel(nullptr, empty), 1);
    EXPECT_TRUE(plan.Texts().empty());
    // Each label took the context and gave it back, so only the attachment of the fixture is left.
    EXPECT_EQ(plan.dc->RefCount(), 1);
}

// ---- Views ----

TEST_F(KtRubberbandTest, OnlyTheGivenViewOrEveryViewOfTheDocument)
{
    KtBandView other;
    KtBandView hidden;
    hidden.view->SetFlags(hidden.view->Flags() | 0x100);
    band.documentViews = {plan.view.get(), other.view.get(), hidden.view.get()};
    KtBandCmd cmd;
    cmd.RubberbandGeometry().line = AcGeLineSeg3d(AcGePoint3d(1, 1, 0), AcGePoint3d(3, 1, 0));
    cmd.SetRubberband(kRbLine, kRbNoLabels);
    ASSERT_EQ(cmd.DrawRubberband(plan.view.get(), kRbOnlyThisView, -1, nullptr), 1);
    EXPECT_EQ(plan.Segments().size(), 1u);
    EXPECT_TRUE(other.Segments().empty());
    // Asked for other, but without kRbOnlyThisView, so the figure also goes into plan. The given
    // view only leads to the document whose views are then drawn.
    ASSERT_EQ(cmd.DrawRubberband(other.view.get(), 0, -1, nullptr), 1);
    EXPECT_EQ(plan.Segments().size(), 2u);
    EXPECT_EQ(other.Segments().size(), 1u);
    // A view with flag 0x100 only for an active command with flag 0x400000.
    EXPECT_TRUE(hidden.Segments().empty());
    KtLogCmd active;
    // The flag that opens the hidden view is looked for on the active command and not on cmd,
    // which does the drawing and never gets it.
    active.SetCommandFlags(0x400000);
    band.activeCommand = &active;
    ASSERT_EQ(cmd.DrawRubberband(plan.view.get(), 0, -1, nullptr), 1);
    EXPECT_EQ(hidden.Segments().size(), 1u);
    band.activeCommand = nullptr;
    // No view: nothing to draw into.
    EXPECT_EQ(cmd.DrawRubberband(nullptr, 0, -1, nullptr), 1);
    EXPECT_EQ(plan.Segments().size(), 3u);
}

TEST_F(KtRubberbandTest, DrawViewWalksAreIndependent)
{
    KtBandView other;
    band.documentViews = {plan.view.get(), other.view.get()};
    // The position of a walk is kept in the value the caller holds and not in one shared place. A
    // figure drawn while another walk is under way therefore cannot make that walk skip a view.
    KtDrawViewIteration outer = CAD_FirstDrawView(plan.view.get(), 0);
    EXPECT_EQ(CAD_NextDrawView(outer), plan.view.get());
    // A walk inside the walk does not move the outer one on.
    KtDrawViewIteration inner = CAD_FirstDrawView(other.view.get(), kRbOnlyThisView);
    EXPECT_EQ(CAD_NextDrawView(inner), other.view.get());
    EXPECT_EQ(CAD_NextDrawView(inner), nullptr);
    EXPECT_EQ(CAD_NextDrawView(outer), other.view.get());
    EXPECT_EQ(CAD_NextDrawView(outer), nullptr);
    // A walk that has ended stays ended: asking once more gives null again and does not start
    // over.
    EXPECT_EQ(CAD_NextDrawView(outer), nullptr);
    KtDrawViewIteration none = CAD_FirstDrawView(nullptr, 0);
    EXPECT_EQ(CAD_NextDrawView(none), nullptr);
    KtDrawViewIteration noDrawing = CAD_FirstDwgDrawView(nullptr, 0);
    EXPECT_EQ(CAD_NextDrawView(noDrawing), nullptr);
}

TEST_F(KtRubberbandTest, SelectMoveIsCommand105)
{
    // With no active command at all the answer is 0, not a failure.
    EXPECT_EQ(CAD_CmdIsSelectMove(), 0);
    KtLogCmd cmd;
    band.activeCommand = &cmd;
    cmd.SetCommandID(104);
    EXPECT_EQ(CAD_CmdIsSelectMove(), 0);
    cmd.SetCommandID(105);
    EXPECT_EQ(CAD_CmdIsSelectMove(), 1);
    band.activeCommand = nullptr;
}

TEST_F(KtRubberbandTest, SelectMoveDrawsIntoTheGivenViewUntilItDragsBetweenViews)
{
    EXPECT_EQ(CAD_CmdSelectMoveDwg(), nullptr);
    EXPECT_EQ(CAD_CmdSelectMoveCrossView(), 0);
    KtDwg drawing;
    // Set before move is made, because a command takes its drawing from the host. Made the other
    // way round, move would belong to no drawing.
    band.dwg = &drawing;
    KtLogCmd move; // made in the drawing of the active view
    move.SetCommandID(105);
    band.activeCommand = &move;
    EXPECT_EQ(CAD_CmdSelectMoveDwg(), &drawing);
    // A command that tells nothing of its drag never drags between views:
    // a figure goes into the view it is drawn for.
    EXPECT_EQ(CAD_CmdSelectMoveCrossView(), 0);
    KtBandView other;
    KtBandCmd cmd;
    cmd.RubberbandGeometry().line = AcGeLineSeg3d(AcGePoint3d(1, 1, 0), AcGePoint3d(3, 1, 0));
    cmd.SetRubberband(kRbLine, kRbNoLabels);
    // The active command is a select-and-move, yet the figure goes into other, as asked, and not
    // into the active view plan. Only a drag between views would redirect it.
    ASSERT_EQ(cmd.DrawRubberband(other.view.get(), kRbOnlyThisView, -1, nullptr), 1);
    EXPECT_EQ(other.Segments().size(), 1u);
    EXPECT_TRUE(plan.Segments().empty());
    // Its drawing selects nothing: no selection and no grip cube to drag.
    EXPECT_EQ(Draw(cmd, kRbSelection), 0);
    EXPECT_EQ(Draw(cmd, kRbGripCube), 0);
    EXPECT_TRUE(plan.rec->calls.empty());
    // move and drawing are locals of this test, so the host of the fixture has to forget both.
    band.activeCommand = nullptr;
    band.dwg = nullptr;
}

// ---- The last-point marks ----

TEST_F(KtRubberbandTest, LastPointMarksFollowTheLastPointsInEveryViewOfTheDrawing)
{
    KtBandView other;
    band.documentViews = {plan.view.get(), other.view.get()};
    KtDwg drawing;
    band.dwg = &drawing;
    KtBandCmd cmd;
    ASSERT_EQ(cmd.GetDwg(), &drawing);
    // The marks leave nothing in the recording, so they are counted by their brackets, one number
    // for each view. A change with marks adds two: one for erasing the old ones and one for
    // drawing the new.
    const auto brackets = [&] { return std::vector<int>{plan.dc->ends, other.dc->ends}; };
    cmd.SaveLastXYZ(KtGePoint3d(1, 0, 0), 0);
    EXPECT_EQ(brackets(), (std::vector<int>{0, 0})); // DisplayLastPoint is off
    // SetUp and TearDown do not touch this setting, so the test switches it off again itself at
    // its end.
    KtIni::SetBool(kDisplayLastPoint, true);
    // Erased before the change and drawn after it, in each view.
    cmd.SaveLastXYZ(KtGePoint3d(2, 0, 0), 0);
    EXPECT_EQ(brackets(), (std::vector<int>{2, 2}));
    cmd.SaveLastXYZ(KtGePoint3d(3, 0, 0), 0x4); // flag 0x4: without the marks
    EXPECT_EQ(brackets(), (std::vector<int>{2, 2}));
    cmd.UnsaveLastXYZ(0);
    EXPECT_EQ(brackets(), (std::vector<int>{4, 4}));
    cmd.UnsaveLastXYZ(0x4);
    cmd.UnsaveLastXYZ(0); // no last point left: nothing changes
    EXPECT_EQ(brackets(), (std::vector<int>{4, 4}));
    EXPECT_EQ(cmd.GetLastCount(), 0u);
    cmd.ResetSaveFirstXYZ(KtGePoint3d(5, 5, 0));
    EXPECT_EQ(brackets(), (std::vector<int>{6, 6}));
    // Six brackets, all of mode 0: three changes with marks, each erased and drawn once, and none
    // of them dotted.
    EXPECT_EQ(plan.dc->modes, (std::vector<int>(6, 0)));
    EXPECT_EQ(plan.dc->RefCount(), 1);
    EXPECT_EQ(other.dc->RefCount(), 1);
    EXPECT_TRUE(plan.rec->calls.empty()); // the marks are the overlay's, not figures
    // The point became the first saved point and the drawing's one spot mark.
    EXPECT_EQ(cmd.GetSave(0).world, KtGePoint3d(5, 5, 0));
    // The earlier saves left no spot marks behind: after the reset the drawing has exactly this
    // one.
    ASSERT_EQ(drawing.SpotMarks().size(), 1u);
    EXPECT_EQ(KtGePoint3d(drawing.SpotMarks()[0]), KtGePoint3d(5, 5, 0));
    // ClearLastSpot takes the newest spot mark away.
    cmd.ClearLastSpot();
    EXPECT_TRUE(drawing.SpotMarks().empty());
    KtIni::SetBool(kDisplayLastPoint, false);
    band.dwg = nullptr;
}

// ---- Points that are no points ----

TEST_F(KtRubberbandTest, NanAndHugeGeometryDrawsNothingBrokenAndReturns)
{
    // Besides NaN and infinity there are values that are finite but too large to work with: 1e300
    // squared is beyond the range of a double, so a length computed from it becomes infinite.
    for (double bad : {std::nan(""), 1e300, -1e300, HUGE_VAL}) {
        SCOPED_TRACE(bad);
        KtBandCmd cmd;
        KtRubberbandGeometry& g = cmd.RubberbandGeometry();
        const KtGePoint3d p(bad, 1, bad);
        g.line = AcGeLineSeg3d(p, AcGePoint3d(1, bad, 0));
        g.pointA = p;
        g.pointB = KtGePoint3d(2, 2, 0);
        g.arc = KtGeCircArc2d(AcGePoint2d(bad, 0), bad, KtGeAngle(0.0), KtGeAngle(bad), AcGeVector2d(1, 0), false);
        g.arc3d = AcGeCircArc3d(p, AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0), bad, 0, bad);
        g.circle3d = AcGeCircArc3d(p, AcGeVector3d(0, 0, 1), bad);
        g.box = KtGeBox3d(bad, 0, 0, 1, bad, 0);
        for (KtGePoint3d& c : g.corners)
            c = p;
        cmd.SetPolyBuffer(6);
        // Five points in a buffer of six leave one place for the moving point. Good and bad points
        // alternate, so a bad one is met both at the start and at the end of a segment.
        for (int i = 0; i < 5; ++i) {
            KtEvent event(plan.view.get(), kEvtWorldPoint);
            event.SetWorldPoint(i % 2 ? p : KtGePoint3d(i, 0, 0));
            cmd.SavePolyXYZ(&event, 0);
        }
        KtDbLine line(KtGePoint3d(bad, 0, 0), KtGePoint3d(1, 1, 0));
        g.entity = &line;
        // Covers the kinds 0 to 20 with four sets of flags. The result of Draw is not looked at: a
        // kind may refuse the figure or draw part of it, as long as it returns.
        for (int kind = 0; kind <= 20; ++kind) {
            SCOPED_TRACE(kind);
            if (kind == kRbSymbol)
                continue; // a line is no symbol definition
            for (uint32_t flags : {0u, kRbRadiusLines | kRbThroughMatrix | kRbSizeLabel, kRbDeviceRect,
                     kRbMovingPoint | kRbLastSegment})
                Draw(cmd, kind, flags);
        }
        // What counts is that no coordinate handed to the renderer is infinite or not a number,
        // whichever figure it came from.
        for (const auto& c : plan.rec->calls)
            for (const KtGePoint3d& q : c.points)
                EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z)) << c.name;
        plan.rec->calls.clear();
    }
}

} // namespace
