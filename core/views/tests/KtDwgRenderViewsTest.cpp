// The whole-drawing pass as the drawing windows run it: a point light's
// glyph drawn through the drawing's own pen and colour tables into a
// picture, and a long operation's progress owning the pass's abort.
#include <gtest/gtest.h>

#include <memory>
#include <span>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/render/KtDC.h"
#include "core/render/KtLight.h"
#include "core/render/KtView.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblEntList.h"
#include "core/views/KtDwgViewDrawing.h"
#include "core/views/KtProcess.h"
#include "core/views/KtViewsDCApp.h"
#include "core/views/tests/KtDwgPlanPicture.h"
#include "geometry/primitives/KtGeBox.h"
#include "platform/PfDrawTarget.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/platform/PfTestUi.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0x0000FF, kGreen = 0x00FF00;
constexpr unsigned kLightGlyphs = 0x20;

// A pixel of a picture and the colour it must have, named for what falls on it.
struct Pixel {
    const char* what;
    int x, y;
    COLORREF colour;
};

void ExpectPixels(PfDrawTarget& image, std::span<const Pixel> pixels)
{
    for (const Pixel& p : pixels)
        EXPECT_EQ(image.GetPixel(p.x, p.y) & 0xFFFFFF, p.colour) << p.what << " (" << p.x << ", " << p.y << ")";
}

// The bridge's Escape, held or not.
class EscapeUi : public PfTestUi {
public:
    bool IsEscapeDown() override { return down; }
    bool down = false;
};

class KtDwgRenderViewsTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_tables = KtTablesInitTables();
        m_dwg = std::make_unique<KtDwg>();
        ASSERT_TRUE(m_dwg->Create());
        m_dwg->SetShowGround(0);
    }
    void TearDown() override
    {
        m_dwg.reset();
        m_tables.reset();
        KtUtilTest::TearDown();
    }
    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtDwg> m_dwg;
};

TEST_F(KtDwgRenderViewsTest, APointLightsStarAndCubeFallOnTheirPixels)
{
    KtFakeDCApp app;
    app.in3d = true;
    // 200 x 200 pixels showing (50, 150)-(150, 250): two pixels a unit, so
    // pixel (i, j) has its centre at x = 50 + (i + 0.5) / 2, y = 250 -
    // (j + 0.5) / 2. The light sits on the centre of pixel (100, 100); seen
    // from above its star's axes run 2 x 20 units = 40 pixels each way,
    // the diagonals 2 x 10 = 20 pixels each way on both slopes, the z axis
    // and the cube's vertical edges fall on points, and the cube's squares
    // are one square of 2 x 5 = 10 pixels each way around the centre. The
    // star takes the light's first colour, not the one it lights with.
    KtTbl_LIGHT* lights = m_dwg->GetLightPtr();
    ASSERT_NE(lights, nullptr);
    ASSERT_GE(lights->AddLight("Lamp",
                  std::make_unique<KtLight_Point>(AcGePoint3d(100.25, 199.75, 30), kRed, kGreen,
                      kLightSameColor, 1.0f, 0.0f, 0.0f, 0)),
        0);
    KtDwgViewDrawing drawing(*m_dwg);
    KtDwgPlanPicture picture(drawing, 200, 200, KtGeBox2d(50, 150, 150, 250));
    ASSERT_TRUE(picture.Attach());
    KtDC& dc = picture.dc;
    PfDrawTarget* image = picture.image.get();
    CPoint centre;
    ASSERT_TRUE(dc.MapXYZ_WCtoDC(KtGePoint3d(100.25, 199.75, 30), centre));
    ASSERT_EQ(centre.x, 100);
    ASSERT_EQ(centre.y, 100);
    EXPECT_EQ(m_dwg->RenderDrawing(&dc, kLightGlyphs), 1);
    dc.Detach(0);
    image->Finish();

    const Pixel pixels[] = {
        {"x axis, left of the cube", 70, 100, kRed},
        {"x axis, right of the cube", 130, 100, kRed},
        {"y axis, above the cube", 100, 70, kRed},
        {"y axis, below the cube", 100, 130, kRed},
        {"x axis near its start", 62, 100, kRed},
        {"beyond the x axis' end", 145, 100, kWhite},
        {"beyond the y axis' start", 100, 55, kWhite},
        {"rising diagonal, outside the cube", 85, 115, kRed},
        {"rising diagonal, outside the cube", 115, 85, kRed},
        {"falling diagonal, outside the cube", 85, 85, kRed},
        {"falling diagonal, outside the cube", 115, 115, kRed},
        {"beyond a diagonal's end", 76, 76, kWhite},
        {"cube, top edge", 95, 90, kBlack},
        {"cube, bottom edge", 105, 110, kBlack},
        {"cube, left edge", 90, 97, kBlack},
        {"cube, right edge", 110, 104, kBlack},
        {"cube over the x axis", 90, 100, kBlack},
        {"cube over the y axis", 100, 90, kBlack},
        {"inside the cube, off the star", 95, 97, kWhite},
        {"outside everything", 30, 30, kWhite},
    };
    ExpectPixels(*image, pixels);
}

TEST_F(KtDwgRenderViewsTest, ALongOperationUnderWayOwnsThePassesAbort)
{
    KtViewsDCApp app;
    EscapeUi ui;
    KtPlanFixture pane(100, 100, KtGeBox2d(0, 0, 10, 10));
    ASSERT_TRUE(pane.Attach());
    m_dwg->GetListMain()->Add(new KtDbLine(KtGePoint3d(1, 1, 0), KtGePoint3d(9, 9, 0)));

    // No operation: the bridge's Escape stops the pass.
    EXPECT_EQ(KtGetDCApp().ProcessAborted(), -1);
    ui.down = true;
    EXPECT_EQ(m_dwg->RenderDrawing(pane.dc.get(), 0), 0);

    // An operation whose abort test sees nothing: the pass runs through,
    // the bridge's Escape notwithstanding.
    bool processKey = false;
    KtProcess::KeyTest before = KtProcess::SetAbortKeyTest([&] { return processKey; });
    {
        KtProcess process("Rendering", "");
        EXPECT_EQ(KtGetDCApp().ProcessAborted(), 0);
        EXPECT_EQ(m_dwg->RenderDrawing(pane.dc.get(), 0), 1);
        // Its test sees the key: the pass stops, and the stop stays
        // reported once the key is let go.
        ui.down = false;
        processKey = true;
        EXPECT_EQ(m_dwg->RenderDrawing(pane.dc.get(), 0), 0);
        EXPECT_TRUE(process.Aborted());
        processKey = false;
        EXPECT_EQ(m_dwg->RenderDrawing(pane.dc.get(), 0), 0);
        EXPECT_EQ(KtGetDCApp().ProcessAborted(), 1);
    }
    KtProcess::SetAbortKeyTest(before);
    EXPECT_EQ(KtGetDCApp().ProcessAborted(), -1);
    EXPECT_EQ(m_dwg->RenderDrawing(pane.dc.get(), 0), 1);
}

// The application's current view is the one given.
class CurrentViewApp : public KtFakeDCApp {
public:
    KtView* CurrentView() override { return current; }
    KtView* current = nullptr;
};

TEST_F(KtDwgRenderViewsTest, TheCameraGlyphIsDrawnInTheAxisColoursAtItsPixels)
{
    constexpr COLORREF kBlue = 0xFF0000;
    CurrentViewApp app;
    app.in3d = true;
    m_dwg->SetGridLines(KtGePoint2d(50, 60)); // s = 0.2 x 50 = 10 units
    KtDwgViewDrawing drawing(*m_dwg);
    // A plan of 200 x 200 pixels showing (0, 0)-(100, 100), two pixels a
    // unit: pixel (i, j) has its centre at x = (i + 0.5) / 2, y = 100 - (j +
    // 0.5) / 2. The current view is a camera from 40 units above (50.25,
    // 89.75), the centre of pixel (100, 20), down to (50.25, 49.75, 0), the
    // centre of pixel (100, 100). Seen from above, the target's cross runs
    // 2 x 10 units = 20 pixels each way, its circle across z has a radius of
    // 10 pixels; the eye's circle across z a radius of 5 pixels; the line
    // of sight runs down column 100 from row 20 to row 100; all of these in
    // the colour nearest XAxisColor (red by default), the viewing volume in
    // the one nearest ZAxisColor (blue by default).
    KtView camera(&drawing, KtView::k3D, nullptr, nullptr, nullptr);
    camera.SetView(KtGePoint3d(50.25, 89.75, 40), KtGePoint3d(50.25, 49.75, 0));
    app.current = &camera;
    KtDwgPlanPicture picture(drawing, 200, 200, KtGeBox2d(0, 0, 100, 100));
    ASSERT_TRUE(picture.Attach());
    KtDC& dc = picture.dc;
    PfDrawTarget* image = picture.image.get();
    CPoint at;
    ASSERT_TRUE(dc.MapXYZ_WCtoDC(KtGePoint3d(50.25, 49.75, 0), at));
    ASSERT_EQ(at.x, 100);
    ASSERT_EQ(at.y, 100);
    EXPECT_EQ(m_dwg->RenderDrawing(&dc, 0x40), 1);
    dc.Detach(0);
    image->Finish();

    const Pixel pixels[] = {
        {"the cross along x, left", 85, 100, kRed},
        {"the cross along x, right", 115, 100, kRed},
        {"the cross along y, below", 100, 115, kRed},
        {"the cross along x, at its end", 81, 100, kRed},
        {"beyond the cross along x", 76, 100, kWhite},
        {"beyond the cross along y", 100, 125, kWhite},
        {"the target's circle across z, left", 90, 100, kRed},
        {"the target's circle across z, right", 110, 100, kRed},
        {"the eye's circle, left", 95, 20, kRed},
        {"the eye's circle, right", 105, 20, kRed},
        {"the line of sight", 100, 60, kRed},
        {"beside the line of sight", 104, 60, kWhite},
        {"inside the eye's circle off the line", 97, 22, kWhite},
        {"far from everything", 10, 190, kWhite},
    };
    ExpectPixels(*image, pixels);
    long blue = 0, other = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const COLORREF c = image->GetPixel(x, y) & 0xFFFFFF;
            blue += c == kBlue;
            other += c != kBlue && c != kRed && c != kWhite;
        }
    EXPECT_GT(blue, 20) << "the viewing volume";
    EXPECT_EQ(other, 0);
}

} // namespace
