// The picture the whole-drawing pass makes of a drawing equals what the
// drawing window shows: the harness opens a drawing of lines, arcs, a
// hatched circle and texts with one layer hidden in an 800 x 600 pane; F7
// pressed by the user renders it (erased, with its background) into a
// picture of the pane's view written as PNG, which ImageMagick reads, and
// the picture matches a screenshot of the pane.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtCurveAids.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbText.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblPen.h"
#include "core/views/tests/KtHarnessLog.h"
#include "core/views/tests/KtHarnessProgramFixture.h"
#include "tests/support/platform/PfTestIdentify.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace std::chrono_literals;

// WriteGarden makes the drawing, and the test has the harness program show and render it. The
// picture file and the log are all that comes back from that program, besides what the screen
// shows.
class KtRenderDrawingGuiTest : public KtHarnessProgramFixture {
protected:
    KtRenderDrawingGuiTest() : KtHarnessProgramFixture("render-drawing") {}
    static constexpr int kRed = 1, kBlue = 5; // colour rows
    static constexpr int kSquareGridHatch = 12;
    std::string WriteGarden()
    {
        auto dwg = NewDrawing();
        KtTbl_LAYER* layers = nullptr;
        KtTbl_PEN* pens = nullptr;
        // An empty path tells the test that the drawing could not be made; it checks for that
        // before starting the harness.
        if (!LayersAndPens(*dwg, layers, pens))
            return {};
        const int beds = layers->AddLAY("Beds", "", KtLayer::kEditable, 0, 0, 0, 0);
        // Masked is the state that hides a layer. What lies on Notes must be missing from both the
        // picture and the pane.
        const int notes = layers->AddLAY("Notes", "", KtLayer::kMasked, 0, 0, 0, 0);
        // Sets the layer before the entity goes into the list. The callers set pens and patterns
        // before calling it too, so an entity is complete when it is added.
        auto add = [&](KtDbEntity* entity, int layer) {
            entity->SetLayer(layer);
            dwg->GetListMain()->Add(entity);
        };
        for (double y : {1.0, 9.0})
            add(new KtDbLine(KtGePoint3d(1, y, 0), KtGePoint3d(15, y, 0)), beds);
        auto* red = new KtDbLine(KtGePoint3d(1, 1, 0), KtGePoint3d(15, 9, 0));
        red->SetPen(pens->Merge(kRed, 0, 0), false);
        add(red, beds);
        add(new KtDbArc(KtGePoint3d(12, 5, 0), 2, KtGeAngle(0.0), KtGeAngle(3.0)), beds);
        // Shares its centre with the arc above but has radius 3 instead of 2, so the two curves
        // never touch and their colours stay apart.
        auto* blue = new KtDbArc(KtGePoint3d(12, 5, 0), 3, KtGeAngle(1.0), KtGeAngle(5.0));
        blue->SetPen(pens->Merge(kBlue, 0, 0), false);
        add(blue, beds);
        auto* bed = new KtDbCircle(KtGePoint3d(4, 5, 0), 2.5);
        bed->SetPattern(kt_curves::kPatternHatch, kSquareGridHatch);
        bed->SetHatchScale(2);
        add(bed, beds);
        KtTextFragment format;
        format.SetHeight(0.6);
        // The last text lies on the hidden layer, in the middle of the drawing, where it would
        // show if the layer were ignored.
        for (const auto& [text, x, y, layer] :
            {std::tuple{"Roses", 2.0, 7.5, beds}, std::tuple{"Herbs", 9.0, 2.0, beds}, std::tuple{"Hidden", 6.0, 6.0, notes}}) {
            auto* t = new KtDbText();
            t->SetTextString(text, format);
            t->setPosition(KtGePoint3d(x, y, 0));
            add(t, layer);
        }
        // A long line on the hidden layer right across the drawing.
        add(new KtDbLine(KtGePoint3d(0, 5, 0), KtGePoint3d(16, 5.2, 0)), notes);
        return WriteDrawing(*dwg, "Garden.vdn");
    }
};

TEST_F(KtRenderDrawingGuiTest, ThePictureOfTheDrawingEqualsThePane)
{
    const std::string path = WriteGarden();
    ASSERT_FALSE(path.empty());
    const std::string picture = m_files->String() + "/garden.png";
    Start(path, {"--render-to", picture});
    // The waits follow the harness's own order: the file is open, rendering is ready, the window
    // is there and has the focus. A key pressed earlier could be lost.
    ASSERT_TRUE(WaitForLine(m_log, "opened Garden.vdn\n", 30s)) << ReadAll(m_log);
    ASSERT_TRUE(WaitForLine(m_log, "render ready\n", 10s)) << ReadAll(m_log);
    m_window = x.WaitForWindow("Drawing harness - Garden.vdn", 10000);
    ASSERT_NE(m_window, 0u) << x.Error();
    ASSERT_TRUE(x.Focus(m_window)) << x.Error();
    // Gives a rendering that started by itself time to reach the log, so that the check below
    // means something.
    Settle();
    // Nothing is rendered before the user asks.
    ASSERT_EQ(ReadAll(m_log).find("rendered "), std::string::npos) << ReadAll(m_log);
    ASSERT_TRUE(x.Key("F7")) << x.Error();
    ASSERT_TRUE(x.WaitFor([&] { return ReadAll(m_log).find("rendered ") != std::string::npos; }, 30000))
        << ReadAll(m_log);
    // The wait ended at the first word of the line. After this pause the log is read again, so
    // that the numbers behind that word are there as well.
    Settle();
    const std::string log = ReadAll(m_log);
    int width = 0, height = 0, left = 0, top = 0, answer = -1;
    // All five numbers must be read. A line such as "rendered 800x600 at 4,30 answer 1" gives the
    // size, the place of the pane in the window, and the answer.
    ASSERT_EQ(std::sscanf(log.c_str() + log.find("rendered "), "rendered %dx%d at %d,%d answer %d", &width, &height,
                  &left, &top, &answer),
        5)
        << log;
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(PfTestIdentify(picture, "%m %w %h"), "PNG " + std::to_string(width) + " " + std::to_string(height));
    // wxImage reads PNG only with this handler registered, and wxImage takes ownership of it. The
    // check keeps a second one from being added.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage rendered;
    ASSERT_TRUE(rendered.LoadFile(wxString::FromUTF8(picture.c_str()), wxBITMAP_TYPE_PNG));
    ASSERT_EQ(rendered.GetWidth(), width);
    ASSERT_EQ(rendered.GetHeight(), height);
    const PfImage shot = x.Capture(m_window);
    x.KeepScreenshot(m_window, "render-drawing-window.png");
    // The screenshot shows the whole window, the picture only the pane. These checks make sure
    // that every pixel read at the offset left, top lies inside the screenshot.
    ASSERT_GE(shot.Width(), left + width);
    ASSERT_GE(shot.Height(), top + height);
    long equal = 0, inked = 0;
    for (int y = 0; y < height; ++y)
        for (int u = 0; u < width; ++u) {
            const int r = rendered.GetRed(u, y), g = rendered.GetGreen(u, y), bl = rendered.GetBlue(u, y);
            const PfRgba b = shot.Pixel(left + u, top + y);
            // The three channels must agree exactly; there is no tolerance for a slightly
            // different shade. Each comparison adds 0 or 1.
            equal += r == b.r && g == b.g && bl == b.b;
            // Counts the pixels that are not pure white. Without this count two blank sheets would
            // match perfectly and the test would pass.
            inked += !(r == 255 && g == 255 && bl == 255);
        }
    // At 800 x 600 there are 480000 pixels, so the share of 0.999 asks for 479520 equal ones and
    // lets at most 480 differ.
    const double total = double(width) * height;
    EXPECT_GE(equal / total, 0.999) << equal << " of " << total << " pixels equal";
    // The picture holds the drawing, not an empty sheet.
    EXPECT_GT(inked, 2000);
}

} // namespace
