// The planner's text at a point, used as a person uses it: Text Point from
// the Draw menu, a click on the sheet, the label typed and edited with the
// keys (a typo taken back, the line selected and made bold, a second line),
// Ctrl+Enter. The drawing saved by File > Save is read back by the native
// reader: one text at the click with the two lines, the first bold (the
// second, typed after it, takes its format). The
// in-place editor then runs without a window on the text read back: Esc
// leaves it as it was, every character deleted and Ctrl+Enter deletes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmdStack.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/draw/KtCmd_EditTextInplace.h"
#include "core/draw/KtCmd_Text.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbText.h"
#include "core/render/KtView.h"
#include "platform/PfImage.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;
using namespace std::chrono_literals;

// The rows of the Draw menu's annotation popup, its text popup and Text
// Point, as resources/vozuruz/menus.txt lists them.
constexpr MenuRow kAnnotationPopup{ 15, 5 };
constexpr MenuRow kTextPopup{ 3, 2 };
constexpr MenuRow kTextPoint{ 0, 0 };

// A command host without windows: the drawing read back behind one view.
class ReadBackHost : public KtCmdHost {
public:
    KtView* ActiveView() override { return view; }
    KtDwg* DrawingOf(KtView*) override { return drawing; }
    void SetActiveCommand(KtCmd* command) override { active = command; }
    KtCmd* ActiveCommand() override { return active; }
    bool IsCtrlDown() override { return ctrl; }

    KtView* view = nullptr;
    KtDwg* drawing = nullptr;
    KtCmd* active = nullptr;
    bool ctrl = false;
};

class VozuruzTextInPlace : public VozuruzPlanner {
protected:
    VozuruzTextInPlace() : VozuruzPlanner("vozuruz-text-in-place") {}

    // The text typed, once the planner has taken every key of it.
    bool Typed(const std::string& text) { return input.Type(text) && input.Sync(main); }
    // The ink pixels of the sheet's part around p (half-widths w, h).
    int InkAround(const PfImage& shot, Pixel p, int w, int h) const
    {
        int ink = 0;
        for (int y = p.y - h; y <= p.y + h; ++y)
            for (int x = p.x - w; x <= p.x + w; ++x)
                if (x >= 0 && y >= 0 && x < shot.Width() && y < shot.Height()) {
                    const PfRgba c = shot.Pixel(x, y);
                    const int high = std::max({ int(c.r), int(c.g), int(c.b) });
                    const int low = std::min({ int(c.r), int(c.g), int(c.b) });
                    // Dark, or coloured: the text in its layer's or the
                    // selection's colour, not the paper or its grey grid.
                    ink += high < 120 || high - low > 80;
                }
        return ink;
    }
};

TEST_F(VozuruzTextInPlace, ALabelTypedInPlaceIsSavedWithItsBoldLineAndReadBack)
{
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    KtGeBox3d paper;
    {
        // A new planner drawing's paper at the planner's U.S. scale of 1/192.
        const KtGeBox3d plain = NewPlannerPaper();
        paper = KtGeBox3d(plain.Min().x * 192, plain.Min().y * 192, 0, plain.Max().x * 192, plain.Max().y * 192, 0);
    }
    const Box& in = sheet.inside;
    const double perPixelX = (paper.Max().x - paper.Min().x) / (in.width + 1);
    const double perPixelY = (paper.Max().y - paper.Min().y) / (in.height + 1);
    const Pixel click = At(0.30, 0.40);
    const double clickX = paper.Min().x + (click.x - in.x + 1) * perPixelX;
    const double clickY = paper.Max().y - (click.y - in.y + 1) * perPixelY;
    const PfImage before = input.Capture(main);

    ASSERT_TRUE(PickFromMenu("Alt+D", { kAnnotationPopup, kTextPopup, kTextPoint }, "vozuruz-menu-text-point.png")
        && MenusClosed()) << input.Error();
    ASSERT_TRUE(input.Click(main, click.x, click.y) && input.Sync(main)) << input.Error();
    // The text is typed once its caret shows at the click (as it blinks, a
    // look while it is lit).
    const int emptyInk = InkAround(before, { click.x + 60, click.y }, 80, 40);
    ASSERT_TRUE(input.WaitFor([&] {
        return InkAround(input.Capture(main), { click.x + 60, click.y }, 80, 40) >= emptyInk + 8;
    }, 20000)) << "no caret shows at the click";
    ASSERT_TRUE(Typed("Hello gardenx")) << input.Error();
    ASSERT_TRUE(Keys({ "BackSpace", "Shift+Home", "Ctrl+b", "End", "Return" })) << input.Error();
    ASSERT_TRUE(Typed("Roses")) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-text-typing.png")) << input.Error();
    // The caret blinks: over a second and a half the label's part of the
    // window shows it and hides it again, a few pixels of ink coming and
    // going.
    {
        int fewest = -1, most = -1;
        const auto until = std::chrono::steady_clock::now() + 1500ms;
        while (std::chrono::steady_clock::now() < until) {
            const int ink = InkAround(input.Capture(main), { click.x + 60, click.y }, 80, 40);
            fewest = fewest < 0 ? ink : std::min(fewest, ink);
            // The caret's phase, kept while it shows.
            if (ink > most && most >= 0) {
                EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-text-caret.png")) << input.Error();
            }
            most = std::max(most, ink);
            // The looks' spacing over the blink's time.
            std::this_thread::sleep_for(100ms);
        }
        EXPECT_GE(most - fewest, 8) << "the caret does not blink: ink " << fewest << " to " << most;
    }
    ASSERT_TRUE(Keys({ "Ctrl+Return" })) << input.Error();
    ASSERT_TRUE(input.MoveTo(main, 8, input.Geometry(main).height - 6) && input.Sync(main)) << input.Error();
    // The two lines show right of and below the click, where the sheet was
    // empty before.
    const int inkBefore = InkAround(before, { click.x + 60, click.y }, 60, 30);
    ASSERT_TRUE(input.WaitFor([&] {
        return InkAround(input.Capture(main), { click.x + 60, click.y }, 60, 30) > inkBefore + 100;
    }, 20000)) << "the committed text does not show";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-text-committed.png")) << input.Error();

    // File > Save by its keys and a typed name.
    ASSERT_TRUE(input.Focus(main) && Keys({ "Alt+F", "s" })) << input.Error();
    std::filesystem::path saved;
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("label", saved));
    ASSERT_NO_FATAL_FAILURE(Exit());

    // The native reader finds one text at the click: two lines, both bold:
    // the second was typed at the end of the bold run and takes its format.
    std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
    ASSERT_TRUE(dwg) << "the native reader refuses the saved drawing " << saved;
    std::vector<KtDbText*> texts;
    for (KtDbEntity* e = dwg->GetListMain()->Head(); e; e = dwg->GetListMain()->Next(e))
        if (auto* t = dynamic_cast<KtDbText*>(e))
            texts.push_back(t);
    ASSERT_EQ(texts.size(), 1u);
    KtDbText* text = texts[0];
    EXPECT_EQ(text->textString(), "Hello garden\r\nRoses");
    const KtTextFragmentArray& runs = text->fragments();
    ASSERT_GE(runs.GetSize(), 2);
    EXPECT_EQ(runs[0].TextString(), "Hello garden");
    EXPECT_TRUE(runs[0].Flags() & KtTextFragment::kBold) << "the first line is bold";
    EXPECT_EQ(runs[runs.GetSize() - 1].TextString(), "Roses");
    EXPECT_TRUE(runs[runs.GetSize() - 1].Flags() & KtTextFragment::kBold)
        << "the line typed after the bold run is bold";
    const double pixel = std::max(perPixelX, perPixelY);
    EXPECT_NEAR(text->position().x, clickX, 2 * pixel);
    EXPECT_NEAR(text->position().y, clickY, 2 * pixel);

    // The editor on the text read back, without a window.
    ReadBackHost host;
    std::unique_ptr<KtView> view = KtView::CreateObject();
    host.view = view.get();
    host.drawing = dwg.get();
    KtCmdHost* before2 = KtSetCmdHost(&host);
    const std::uint32_t uid = text->GetUID();
    dwg->UndoClear();
    auto key = [&](KtCmd& cmd, unsigned c, bool ctrl) {
        host.ctrl = ctrl;
        KtEvent event(view.get(), kEvtKey);
        event.SetCharacter(c, 1);
        cmd.Character(&event);
        host.ctrl = false;
    };
    {
        KtCmdStack stack;
        ASSERT_TRUE(stack.Create(kCmdTextPoint, kCmdTextPoint, new KtCmd_TextPoint, 1, 0, 0));
        auto* editor = new KtCmd_EditTextInplace;
        ASSERT_TRUE(stack.Create(kCmdEditTextInplace, kCmdEditTextInplace, editor, 0, 0, long(uid)));
        key(*editor, 'x', false);
        key(*editor, 27, false);
        EXPECT_NE(stack.GetActiveCommand(), editor) << "Esc ends the editor";
        KtDbEntity* same = dwg->EntityHost()->FindEntityByUID(uid);
        ASSERT_NE(same, nullptr) << "Esc keeps the text";
        EXPECT_EQ(static_cast<KtDbText*>(same)->textString(), "Hello garden\r\nRoses");

        editor = new KtCmd_EditTextInplace;
        ASSERT_TRUE(stack.Create(kCmdEditTextInplace, kCmdEditTextInplace, editor, 0, 0, long(uid)));
        key(*editor, 1, true);
        key(*editor, 8, false);
        key(*editor, 13, true);
        EXPECT_EQ(dwg->EntityHost()->FindEntityByUID(uid), nullptr) << "Ctrl+Enter deletes the emptied text";
        EXPECT_EQ(dwg->UndoIsValid(), 1) << "as one undo step";
    }
    KtSetCmdHost(before2);
}

} // namespace
