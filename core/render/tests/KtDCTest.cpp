// The drawing context: render types, renderer choice, target nesting, the
// factors, lazy realisation of pens and patterns, colour overrides and the
// chain of inserts.
#include <gtest/gtest.h>

#include "core/render/KtDC.h"
#include "core/render/KtLineStyle.h"
#include "core/render/KtRendererCAD2D.h"
#include "geometry/primitives/KtGePoly.h"
#include "core/render/KtView.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

// Drives a drawing context through a small plan view and checks its answers, its reference counts
// and the calls that reach a renderer. gtest builds the fixture anew for each test, so settings,
// pens and overrides do not carry over from one test to the next. Most tests attach the plan first
// and then swap in a recording renderer, whose list of named calls shows what the context really
// created. Setting a pen or pattern only states a wish; a draw or a realise call turns it into a
// renderer call, and the tests count or inspect those calls.
class KtDCTest : public ::testing::Test {
protected:
    KtFakeDCApp app;
    KtPlanFixture plan{200, 100, KtGeBox2d(0, 0, 20, 10)};
};

TEST_F(KtDCTest, RenderTypesOutsideTheSixAreRefused)
{
    const struct {
        int type;
        // The rows build on one another: an accepted type is the answer of the next accepted row.
        // The first accepted row, 6, answers 8, so 8 is the type a new plan starts with; the last
        // row sets it back.
        int answer; // the previous type, or -1
    } rows[] = {{4, -1}, {5, -1}, {7, -1}, {9, -1}, {-1, -1}, {-8, -1}, {6, 8}, {0, 6}, {1, 0}, {2, 1}, {3, 2}, {8, 3}};
    for (const auto& r : rows) {
        const int before = plan.dc->RenderType();
        EXPECT_EQ(plan.dc->SetRenderType(r.type), r.answer) << r.type;
        // A refused type must leave the current one in place, which is why the type is read before
        // the call.
        EXPECT_EQ(plan.dc->RenderType(), r.answer == -1 ? before : r.type) << r.type;
    }
}

// Nothing is attached here, so the answer comes from the view's type and engine and from the
// request flags alone. Types 0 and 1 are wire frames, and type 8 is none even with flag 0x80. Type
// 2 on engine 1 answers 1 only when 0x80 or 0x100 is asked for.
TEST_F(KtDCTest, WireframeAnswerWithoutARenderer)
{
    const struct {
        int type, engine;
        unsigned flags;
        int wire;
    } rows[] = {
        {0, 0, 0, 1}, {1, 0, 0, 1}, {8, 0, 0x80, 0}, {8, 0, 0, 0}, {2, 1, 0x80, 1}, {2, 1, 0x100, 1}, {2, 1, 0, 0},
        // The accelerated slot refuses, so its wire frame stands in.
        {2, 0, 0, 1}, {3, 2, 0, 1}, {6, 3, 0, 1},
    };
    for (const auto& r : rows) {
        plan.view->SetRenderType(r.type);
        plan.view->SetRenderEngine(r.engine);
        EXPECT_EQ(plan.dc->IsWireframe(r.flags), r.wire) << r.type << " " << r.engine << " " << r.flags;
    }
}

// Attaching fails when no renderer fits, as for types 2 and 6 on engine 1. A failed attach must
// leave neither a renderer nor a reference behind.
TEST_F(KtDCTest, RendererChosenByTypeAndEngine)
{
    const struct {
        int type, engine;
        const char* kind; // "2d", "wire" or "" (none)
    } rows[] = {{8, 0, "2d"}, {0, 0, "wire"}, {1, 5, "wire"}, {2, 0, "wire"}, {3, 2, "wire"}, {6, 3, "wire"},
        {2, 1, ""}, {6, 1, ""}};
    for (const auto& r : rows) {
        plan.view->SetRenderType(r.type);
        plan.view->SetRenderEngine(r.engine);
        const bool attached = plan.Attach();
        EXPECT_EQ(attached, std::string(r.kind) != "") << r.type << " " << r.engine;
        KtRenderer* renderer = plan.dc->Renderer();
        if (std::string(r.kind) == "2d")
            EXPECT_NE(dynamic_cast<KtRendererCAD2D*>(renderer), nullptr);
        else if (std::string(r.kind) == "wire")
            EXPECT_NE(dynamic_cast<KtRendererWireFrame*>(renderer), nullptr);
        else
            EXPECT_EQ(renderer, nullptr);
        EXPECT_EQ(plan.dc->RefCount(), attached ? 1 : 0);
        // Only a successful attach is undone, so the count is back at 0 before the next row sets
        // another type.
        if (attached)
            plan.dc->Detach(0);
    }
    // Started directly, without the context's choice in between, this renderer refuses with 0 and
    // stays invalid.
    KtRendererOpenGL gl(2, 1);
    EXPECT_EQ(gl.Initialize(plan.dc.get(), plan.image.get()), 0);
    EXPECT_EQ(gl.IsValid(), 0);
    // Its defaults, type 3 and flags 0, start no better.
    KtRendererOpenGL defaults;
    EXPECT_EQ(defaults.Initialize(plan.dc.get(), plan.image.get()), 0);
    EXPECT_EQ(defaults.IsValid(), 0);
}

TEST_F(KtDCTest, NestedGetDCHoldsTheTargetUntilTheLastRelease)
{
    // A second context over the plan's view, with a window that counts how often its target is
    // taken and given back.
    KtFakeDCWindow window;
    window.view = plan.view.get();
    window.target = plan.image.get();
    KtDC dc(&window, 0);
    // Without the back buffer the window's own target is the canvas.
    dc.ForceBitmapOff();
    EXPECT_EQ(dc.GetDC(0), plan.image.get());
    // The nested call returns the same target and only raises the reference count to 2; the window
    // is not asked again, so acquired stays at 1.
    EXPECT_EQ(dc.GetDC(0), plan.image.get());
    EXPECT_EQ(window.acquired, 1);
    EXPECT_NE(plan.view->Surface(), nullptr);
    // The inner release, 2 to 1, must keep the renderer and the target, because the outer caller
    // is still drawing.
    dc.ReleaseDC();
    EXPECT_EQ(dc.RefCount(), 1);
    EXPECT_NE(dc.Renderer(), nullptr);
    EXPECT_EQ(window.released, 0);
    dc.ReleaseDC();
    EXPECT_EQ(dc.RefCount(), 0);
    EXPECT_EQ(dc.Renderer(), nullptr);
    // The last release gives the target back, then takes it once more to
    // show the rubber band again, and gives it back.
    EXPECT_EQ(window.acquired, 2);
    EXPECT_EQ(window.released, 2);
    EXPECT_EQ(plan.view->Surface(), nullptr);

    // No renderer for the view: the target is given back at once.
    plan.view->SetRenderType(2);
    plan.view->SetRenderEngine(1);
    EXPECT_EQ(dc.GetDC(0), nullptr);
    EXPECT_EQ(dc.RefCount(), 0);
    // One more take and one more return, from 2 to 3 each. The failed call leaves no count behind,
    // so the caller has nothing to release.
    EXPECT_EQ(window.acquired, 3);
    EXPECT_EQ(window.released, 3);
}

// The sign is dropped, so -3 gives 3. Values too close to zero, such as 1e-7, and values that are
// not finite fall back to 1.
TEST_F(KtDCTest, LineStyleFactorTakesTheMagnitudeOrOne)
{
    const struct {
        double f, set;
    } rows[] = {{0, 1}, {1e-7, 1}, {-1e-7, 1}, {-3, 3}, {2.5, 2.5}, {NAN, 1}, {INFINITY, 1}};
    double previous = 0;
    double expectedPrevious = plan.dc->GetLineStyleFactor();
    EXPECT_EQ(expectedPrevious, 2.0);
    for (const auto& r : rows) {
        plan.dc->SetLineStyleFactor(r.f, &previous);
        EXPECT_EQ(previous, expectedPrevious);
        EXPECT_EQ(plan.dc->GetLineStyleFactor(), r.set) << r.f;
        // The previous factor handed out is the one stored, not the one asked for: after -3 the
        // next call reports 3.
        expectedPrevious = r.set;
    }
}

// The stored factor is the magnitude of the global factor times the one asked for: -2 × 3 gives 6
// and 0.5 × -4 gives 2. A product of 0 from either side becomes 1.
TEST_F(KtDCTest, LineScaleFactorUsesTheDrawingsGlobalFactor)
{
    const struct {
        double global, f, set;
    } rows[] = {{0, 5, 1}, {2, 3, 6}, {-2, 3, 6}, {0.5, -4, 2}, {1, 0, 1}};
    for (const auto& r : rows) {
        plan.drawing.globalLineScale = r.global;
        plan.dc->SetLineScaleFactor(r.f);
        EXPECT_EQ(plan.dc->GetLineScaleFactor(), r.set) << r.global << " " << r.f;
    }
}

// Six lines in the runs red, blue, red need three pens. Setting an equal pen again must not create
// another, while a change back to an earlier pen must.
TEST_F(KtDCTest, ARunOfEqualPensIsRealisedOnce)
{
    ASSERT_TRUE(plan.Attach());
    KtRecordingRenderer* rec = plan.Record();
    ASSERT_NE(rec, nullptr);
    const int red = plan.drawing.AddPen(1, 1);
    const int blue = plan.drawing.AddPen(5, 2);
    for (int pen : {red, red, red, blue, blue, red}) {
        plan.dc->SetPen(pen, 0, 0);
        plan.dc->DrawLine(KtGePoint3d(1, 1, 0), KtGePoint3d(2, 2, 0), 0);
    }
    const auto pens = rec->Named("CreatePen");
    ASSERT_EQ(pens.size(), 3u);
    // A COLORREF keeps red in its lowest byte, so red is 0x0000FF and blue 0xFF0000.
    EXPECT_EQ(pens[0].pen.rgb, 0x0000FFu);
    EXPECT_EQ(pens[1].pen.rgb, 0xFF0000u);
    EXPECT_EQ(pens[1].pen.width, 2);
    EXPECT_EQ(pens[2].pen.rgb, 0x0000FFu);
    // Every realisation starts the dash pattern afresh.
    EXPECT_EQ(rec->styleResets, 6);
    // A parent change makes the pen resolve again.
    plan.dc->pushParent(nullptr);
    plan.dc->DrawLine(KtGePoint3d(1, 1, 0), KtGePoint3d(2, 2, 0), 0);
    plan.dc->popParent();
    plan.dc->popParent(); // empty: nothing removed, but realised again
    plan.dc->DrawLine(KtGePoint3d(1, 1, 0), KtGePoint3d(2, 2, 0), 0);
    // The three pens so far, one after the push and one after the pops. The two pops cost a single
    // pen, since nothing is drawn between them.
    EXPECT_EQ(rec->Named("CreatePen").size(), 5u);
    EXPECT_EQ(plan.dc->getParentCount(), 0);
    // An index outside the parent stack answers null, here with the stack empty.
    EXPECT_EQ(plan.dc->getParent(3), nullptr);
}

TEST_F(KtDCTest, SpecialPensAndTheirFlags)
{
    ASSERT_TRUE(plan.Attach());
    KtRecordingRenderer* rec = plan.Record();
    const struct {
        int32_t pen;
        COLORREF rgb;
        int width;
        int32_t widthIndex;
        bool exact;
    } rows[] = {{KtDC::kPenWhite, 0xFFFFFF, 1, 0, true}, {KtDC::kPenBlack, 0, 1, 0, false},
        {KtDC::kPenWhiteWide, 0xFFFFFF, 3, static_cast<int32_t>(0x80000000u), true}};
    for (const auto& r : rows) {
        plan.dc->SetPen(r.pen, 0, 0);
        plan.dc->RealizePen(0);
        const auto c = rec->Named("CreatePen").back();
        EXPECT_EQ(c.pen.rgb, r.rgb);
        EXPECT_EQ(c.pen.width, r.width);
        EXPECT_EQ(c.pen.widthIndex, r.widthIndex);
        EXPECT_EQ((c.flags & 0x400) != 0, r.exact);
    }
    // A hairline pen carries its bit; a solid request clears the style.
    const int dashed = plan.drawing.AddPen(2, 1, 0, 2);
    // The third argument asks for the hairline, which reaches the renderer as bit 0x20000. Request
    // 0x1000 then draws the dashed pen solid.
    plan.dc->SetPen(dashed, 0, 1);
    plan.dc->RealizePen(0x1000);
    const auto c = rec->Named("CreatePen").back();
    EXPECT_EQ(c.flags & 0x20000, 0x20000u);
    EXPECT_EQ(c.pen.gdiStyle, 0);
    // A pen the table rejects draws black.
    plan.dc->SetPen(999, 0, 0);
    plan.dc->RealizePen(0);
    EXPECT_EQ(rec->Named("CreatePen").back().pen.rgb, 0u);
}

// The same red pen with the highlight asked for comes out in three ways: black in an all-black
// print, its own red in a colour print and the highlight colour on screen.
TEST_F(KtDCTest, PrintingWithAllBlackAndHighlights)
{
    auto pdf = PfDrawTarget::Image(50, 50, 600);
    const int red = plan.drawing.AddPen(1, 1);
    plan.drawing.AddPen(6, 1); // the highlight colour 6 with width 0, style 0
    app.settings["PrintAllBlack"] = 1;
    ASSERT_TRUE(plan.Attach(pdf.get(), 1, 0));
    EXPECT_EQ(plan.dc->BackgroundColor(), 0xFFFFFFu);
    KtRecordingRenderer* rec = plan.Record();
    plan.dc->SetPen(red, 1, 0);
    plan.dc->RealizePen(0);
    EXPECT_EQ(rec->Named("CreatePen").back().pen.rgb, 0u);
    EXPECT_EQ(rec->Named("CreatePen").back().pen.colourIndex, 0);
    // Printed in colour: the highlight is left off.
    app.settings.clear();
    // Setting the pen without the highlight first makes the next call a real change. An equal pen
    // would not be created again, and the last recorded one would still be black.
    plan.dc->SetPen(red, 0, 0);
    plan.dc->SetPen(red, 1, 0);
    plan.dc->RealizePen(0);
    EXPECT_EQ(rec->Named("CreatePen").back().pen.rgb, 0x0000FFu);
    plan.dc->Detach(0);
    EXPECT_FALSE(plan.dc->IsPrinting());

    // On screen the highlight replaces the colour by HighlightColor.
    app.settings.clear();
    ASSERT_TRUE(plan.Attach());
    // Detach ended the printing attachment, so the recorder is fetched again for the new one.
    rec = plan.Record();
    plan.dc->SetPen(red, 1, 0);
    plan.dc->RealizePen(0);
    EXPECT_EQ(rec->Named("CreatePen").back().pen.rgb, 0xFF00FFu);
    plan.dc->SetPen(red, 1, 1);
    // Request 0x2000 wins over the highlight that SetPen asked for, so the pen keeps its own red.
    plan.dc->RealizePen(0x2000); // no highlight asked
    EXPECT_EQ(rec->Named("CreatePen").back().pen.rgb, 0x0000FFu);
}

// Style 8 has no user style, while style 9 is looked up in the drawing. The pointers are compared,
// so the context must hand out the drawing's own object and not a copy.
TEST_F(KtDCTest, UserLineStylesFromRowNine)
{
    auto style = std::make_shared<KtLineStyle>();
    style->setSegment(0, 1.0);
    style->setSegment(1, -0.5);
    plan.drawing.userStyles[9] = style;
    ASSERT_TRUE(plan.Attach());
    const int eight = plan.drawing.AddPen(0, 1, 8);
    const int nine = plan.drawing.AddPen(0, 1, 9);
    plan.dc->SetPen(eight, 0, 0);
    plan.dc->RealizePen(0);
    EXPECT_EQ(plan.dc->GetUserLineStyle(), nullptr);
    plan.dc->SetPen(nine, 0, 0);
    plan.dc->RealizePen(0);
    EXPECT_EQ(plan.dc->GetUserLineStyle(), style.get());
}

TEST_F(KtDCTest, ColourOverrides)
{
    ASSERT_TRUE(plan.Attach());
    KtRecordingRenderer* rec = plan.Record();
    EXPECT_EQ(plan.dc->SetGlobalColor(COLORREF(0x123456)), 1);
    // A second override is refused with 0 and the first one stays. SetColor below does replace it,
    // and creates the pen at once without a realise call.
    EXPECT_EQ(plan.dc->SetGlobalColor(COLORREF(0x654321)), 0);
    EXPECT_EQ(plan.dc->GlobalColor(), 0x123456u);
    plan.dc->RealizePen(0);
    EXPECT_EQ(rec->Named("CreatePen").back().pen.rgb, 0x123456u);
    plan.dc->SetColor(0x00FF00);
    EXPECT_EQ(plan.dc->GlobalColor(), 0x00FF00u);
    EXPECT_EQ(rec->Named("CreatePen").back().pen.rgb, 0x00FF00u);
    EXPECT_EQ(rec->Named("CreatePen").back().flags & 0x400, 0x400u);

    // The override is the colour asked for XORed with the sheet colour: red 0x0000FF on white
    // gives 0xFFFF00. Where both are equal the result would be 0, which draws nothing in XOR mode,
    // and white is used instead.
    const struct {
        COLORREF sheet, asked, set;
    } rows[] = {{0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, {0x000000, 0x000000, 0xFFFFFF}, {0xFFFFFF, 0x0000FF, 0xFFFF00},
        {0x000000, 0x0000FF, 0x0000FF}};
    for (const auto& r : rows) {
        app.sheet = r.sheet;
        plan.dc->SetXORColor(r.asked);
        EXPECT_EQ(plan.dc->GlobalColor(), r.set);
    }
    plan.dc->ClearGlobalColor();
    EXPECT_EQ(plan.dc->IsGlobalColor(), 0);

    // A saved context comes back with its pen and override.
    const int pen = plan.drawing.AddPen(3, 1);
    plan.dc->SetPen(pen, 0, 0);
    plan.dc->SetGlobalColor(COLORREF(0x111111));
    KtDCContext saved;
    plan.dc->SaveContext(saved);
    // Saving also resets the live context to the white pen with no override, so what is drawn next
    // does not inherit the saved state.
    EXPECT_EQ(plan.dc->GetPen(), KtDC::kPenWhite);
    EXPECT_EQ(plan.dc->IsGlobalColor(), 0);
    plan.dc->RestoreContext(saved);
    EXPECT_EQ(plan.dc->GetPen(), pen);
    EXPECT_EQ(plan.dc->GlobalColor(), 0x111111u);
}

TEST_F(KtDCTest, PatternColourGreysForMonochromePrints)
{
    plan.drawing.colours[9] = PfRgb(200, 100, 50);
    app.settings["PrintAllBlack"] = 1;
    auto paper = PfDrawTarget::Image(10, 10, 300);
    ASSERT_TRUE(plan.Attach(paper.get(), 1, 0));
    KtRecordingRenderer* rec = plan.Record();
    plan.dc->SetPattern(1, 9);
    plan.dc->RealizePattern(0);
    // g = trunc((200/255 × 0.2125 + 100/255 × 0.7154 + 50/255 × 0.0721) × 255 + 0.5)
    const int g = static_cast<int>((200 / 255.0 * 0.2125 + 100 / 255.0 * 0.7154 + 50 / 255.0 * 0.0721) * 255 + 0.5);
    EXPECT_EQ(g, 118); // 42.5 + 71.54 + 3.605 + 0.5
    EXPECT_EQ(rec->Named("CreatePatternBrush").back().colour, PfRgb(118, 118, 118));
    // The pattern has not changed since the last call, so no second brush is created.
    plan.dc->RealizePattern(0);
    EXPECT_EQ(rec->Named("CreatePatternBrush").size(), 1u);
    // Pattern colour -3 comes out white, also in this print that greys the colours.
    plan.dc->SetPattern(1, -3);
    plan.dc->RealizePattern(0);
    EXPECT_EQ(rec->Named("CreatePatternBrush").back().colour, PfRgb(255, 255, 255));
}

// A loop is written closed, starting from its last vertex, so four corners give five points and
// the count holds 5, not 4.
TEST_F(KtDCTest, ClippedWorldPolygonsCloseEveryLoop)
{
    ASSERT_TRUE(plan.Attach());
    KtGePoint3d pts[4] = {{1, 1, 0}, {5, 1, 0}, {5, 4, 0}, {1, 4, 0}};
    KtGePoly poly;
    poly.m_count = 4;
    poly.m_points = pts;
    HvIntArray counts;
    KtGePoint2dArray out;
    ASSERT_EQ(plan.dc->PolyLCtoClippedWC(poly, 0x8, counts, out), 1);
    ASSERT_EQ(counts.GetCount(), 1);
    EXPECT_EQ(counts[0], 5);
    EXPECT_EQ(out[0], KtGePoint2d(1, 4)); // the last vertex first
    // Clipped against the view: a square half outside keeps its inner part.
    KtGePoint3d wide[4] = {{-5, 1, 0}, {5, 1, 0}, {5, 4, 0}, {-5, 4, 0}};
    poly.m_points = wide;
    // Both arrays are emptied so that the checks below see only the second call's loop.
    counts.RemoveAll();
    out.RemoveAll();
    ASSERT_EQ(plan.dc->PolyLCtoClippedWC(poly, 0, counts, out), 1);
    // The view begins at x = 0 and the square at x = -5, so no point left of 0 may remain.
    for (int i = 0; i < out.GetCount(); ++i)
        EXPECT_GE(out[i].x, 0.0);
}

} // namespace
