// The built symbol editor's own commands as a person meets them, on its own
// virtual X server and empty private home and XDG folders, driven by real
// input only: an editor started for one symbol ("/edit:") ends by itself
// once that symbol is saved by Ctrl+S and OK into the user library, and the
// About entry of the Help menu is greyed while the entry above it is not.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>

#include "base/hv/HvFile.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtProperty.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/symbols/KtSlb.h"
#include "core/symbols/KtSlbRO.h"
#include "geometry/records/KtGeInsert.h"
#include "tests/support/glyphor/GlyphorEditor.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"

// The font cache the toolkit fills for the screenshots is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace glyphor_tests;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The Help menu's rows: Topics, then About.
constexpr MenuRow kTopicsRow{ 0, 0 };
constexpr MenuRow kAboutRow{ 1, 0 };

class GlyphorCommands : public GlyphorEditor {
protected:
    GlyphorCommands() : GlyphorEditor("glyphor-commands") {}

    // The user library written before the editor's first start: one symbol
    // name, a box 60 by 30 inches with a diagonal, far from the origin.
    void WriteUserLibrary(const char* name)
    {
        std::unique_ptr<KtDwg> dwg = NewDrawing();
        KtDwgAddDrawing add(*dwg);
        KtGeSymbol record;
        record.m_name = name;
        KtDbSymbol* definition = nullptr;
        ASSERT_EQ(CAD_EntBeginSymbol(&add, &record, nullptr, &definition, 1, 0), KT_STATUS_OK);
        KtProperty property(dwg.get());
        property.SetPenColor(dwg.get(), 1);
        const double x = 500, y = 300, w = 60, h = 30;
        const double ends[5][4] = { { x, y, x + w, y }, { x + w, y, x + w, y + h }, { x + w, y + h, x, y + h },
            { x, y + h, x, y }, { x, y, x + w, y + h } };
        for (const auto& e : ends) {
            AcGeLineSeg3d line(KtGePoint3d(e[0], e[1], 0), KtGePoint3d(e[2], e[3], 0));
            KtDbEntity* made = nullptr;
            ASSERT_EQ(CAD_EntAddLine(&add, &line, nullptr, &property, &made), KT_STATUS_OK);
        }
        ASSERT_EQ(CAD_EntEndSymbol(&add), KT_STATUS_OK);
        fs::create_directories(UserLibrary().parent_path());
        ASSERT_TRUE(KtSlb::CreateEmpty(UserLibrary().c_str()));
        KtSlb slb;
        ASSERT_TRUE(slb.Open(HvFile(UserLibrary().string()), false));
        ASSERT_TRUE(slb.Lock());
        ASSERT_EQ(slb.AddSymbol(dwg.get(), dynamic_cast<KtDbSymbol*>(dwg->FindSymbol(name)), false), KT_STATUS_OK);
        ASSERT_TRUE(slb.Unlock());
        ASSERT_TRUE(slb.Close());
    }
    // The user library's index: after the standard libraries, which the
    // core's strings 19520 to 19552 name.
    static int UserLibraryIndex()
    {
        std::ifstream strings(fs::path(VERDIGO_SOURCE_ROOT) / "resources" / "kt2" / "strings.txt");
        int standard = 0;
        for (std::string line; std::getline(strings, line);) {
            const int id = std::atoi(line.c_str());
            standard += id >= 19520 && id <= 19552 && line.rfind('\t') != std::string::npos;
        }
        return standard;
    }
    // The box of the drawn pixels of the view once they stand still.
    Mask StillMask(PfXWindow view)
    {
        Mask last, now;
        input.WaitFor([&] {
            now = DrawnMask(input.Capture(view), 4);
            const bool same = now.Count() > 0 && now.width == last.width && now.height == last.height && now.on == last.on;
            last = now;
            return same;
        }, 20000);
        return now;
    }
    // The box of the drawn pixels of the view's picture (ViewShot) once they
    // stand still.
    Mask StillViewMask()
    {
        Mask last, now;
        input.WaitFor([&] {
            now = DrawnMask(ViewShot(), 4);
            const bool same = now.Count() > 0 && now.width == last.width && now.height == last.height && now.on == last.on;
            last = now;
            return same;
        }, 20000);
        return now;
    }
    // The box of the rectangle's edges in a mask: the outermost rows and
    // columns whose drawn pixels run across at least a third of the mask.
    // The view's small marks (the origin mark, the selection's grips), which
    // the view shows beside the symbol when its shape leaves room for them,
    // run across far less.
    static Box EdgesOf(const Mask& m)
    {
        Box box{ 0, 0, 0, 0 };
        int top = -1, bottom = -1, left = -1, right = -1;
        for (int y = 0; y < m.height; ++y) {
            int run = 0;
            for (int x = 0; x < m.width; ++x)
                run += m.At(x, y) ? 1 : 0;
            if (run * 3 >= m.width) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        for (int x = 0; x < m.width; ++x) {
            int run = 0;
            for (int y = 0; y < m.height; ++y)
                run += m.At(x, y) ? 1 : 0;
            if (run * 3 >= m.height) {
                left = left < 0 ? x : left;
                right = x;
            }
        }
        if (top < 0 || left < 0)
            return box;
        box.x = left, box.y = top, box.width = right - left + 1, box.height = bottom - top + 1;
        return box;
    }
    // The symbol WriteUserLibrary writes, shown in the view once it stands
    // still (kept as screenshot): the box is twice as wide as high, so it
    // fills the view's width or its height, but for the margin a zoom
    // leaves. what names the symbol in a failure.
    void ExpectTheBoxFillsTheView(const std::string& what, const std::string& screenshot)
    {
        ASSERT_TRUE(FindStillView()) << "the editor shows no view";
        const Box drawn = EdgesOf(StillViewMask());
        EXPECT_TRUE(input.KeepScreenshot(main, screenshot)) << input.Error();
        const Box& r = sheet.inside;
        EXPECT_TRUE(drawn.width >= 0.6 * r.width || drawn.height >= 0.6 * r.height)
            << what << " covers " << drawn.width << "x" << drawn.height << " pixels of a view of " << r.width
            << "x" << r.height;
        EXPECT_NEAR(double(drawn.width) / std::max(1, drawn.height), 2.0, 0.3)
            << drawn.width << "x" << drawn.height << " is not the symbol's box";
    }
    // The darkest pixel (sum of its channels) in the row's text band of the
    // popup, on the screen picture.
    static int Darkest(const PfImage& screen, const PfXRect& popup, const MenuRow& row)
    {
        const int top = popup.y + row.Centre() - kMenuRow / 2 + 3;
        int darkest = 3 * 255;
        for (int y = top; y < top + kMenuRow - 6 && y < screen.Height(); ++y)
            for (int x = popup.x + 4; x < popup.x + int(popup.width) - 4 && x < screen.Width(); ++x) {
                const PfRgba c = screen.Pixel(x, y);
                darkest = std::min(darkest, int(c.r) + c.g + c.b);
            }
        return darkest;
    }
};

TEST_F(GlyphorCommands, AnEditorStartedForOneSymbolEndsAfterItsFirstSave)
{
    // An object no library holds: a new empty symbol, and the editor is
    // there for this one symbol.
    ASSERT_NO_FATAL_FAILURE(StartEditor({ "/edit:987654" }));
    ASSERT_TRUE(FindStillView()) << "the editor shows no view";
    const Pixel p0 = At(0.30, 0.45), p1 = At(0.70, 0.45);
    ASSERT_TRUE(PickFromMenu("Alt+D", { kLinesPopup, kLineSingleRow }, "glyphor-commands-line-menu.png")
        && MenusClosed()) << "Draw > Line Single could not be picked";
    ASSERT_TRUE(Click(p0) && Click(p1) && Away()) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();

    // Ctrl+S opens "Save Symbol"; the name typed into its name field (the
    // widest white row of its top third), Tab to the library list and End
    // for its last library, the user library.
    ASSERT_TRUE(Away() && Keys({ "Ctrl+s" })) << input.Error();
    const PfXWindow dialog = input.WaitForWindow(kSaveSymbolTitle, 30000);
    ASSERT_NE(dialog, 0u) << "Ctrl+S opens no \"" << kSaveSymbolTitle << "\": " << input.Error();
    ASSERT_TRUE(BoxSettled(dialog)) << "the save dialog does not settle with the keyboard";
    const NameField field = WaitForNameField(dialog);
    ASSERT_GE(field.width, 100) << "no name field in the dialog's top third";
    ASSERT_TRUE(input.Click(dialog, field.from + 20, field.row) && input.Sync(dialog)) << input.Error();
    ASSERT_TRUE(input.Type("Gate 7") && input.Sync(dialog)) << input.Error();
    ASSERT_TRUE(FieldShowsText(dialog, field)) << "the name field does not show the typed name";
    ASSERT_TRUE(ChooseLastLibrary(dialog, field)) << "Tab and End do not choose the list's last library";
    // The starter catalogue has a subcategory of the user library, so the
    // dialog links the symbol to a new catalogue object, which the catalogue
    // editor would make; this save is of the symbol alone.
    ASSERT_TRUE(input.Key("Alt+l") && input.Sync(dialog)) << input.Error();
    ASSERT_TRUE(Settled(dialog)) << "the save dialog does not stand still after Alt+L";
    // On to the description, so that the list's focus frame does not stand
    // in the way of reading its choice.
    ASSERT_TRUE(KeyChangesDialog(dialog, "Tab", field)) << "Tab does not take the focus on to the description";
    const std::vector<Word> words = WordsOf(dialog, "glyphor-commands-save-filled.png");
    EXPECT_NE(Letters(TextOf(words)).find("user"), std::string::npos)
        << "the library list does not show the user library: " << TextOf(words);
    const Word* ok = FindWord(words, "OK");
    ASSERT_NE(ok, nullptr) << "no OK reads on the save dialog: " << TextOf(words);
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "the editor ended before its save";
    ASSERT_TRUE(input.Click(dialog, ok->x + ok->width / 2, ok->y + ok->height / 2)) << input.Error();

    // The save done, the editor ends by itself, asking nothing.
    const int status = WaitForEnd(pid, 30000);
    if (status == -1) {
        EXPECT_TRUE(input.KeepScreenshot(input.Root(), "glyphor-commands-after-save.png")) << input.Error();
    }
    ASSERT_NE(status, -1) << "the editor started for one symbol runs on after its save";
    KtSlbRO library;
    ASSERT_TRUE(library.Open(HvFile(UserLibrary().string()))) << UserLibrary();
    EXPECT_GE(library.FindSymbol("Gate 7"), 0) << "the user library lacks the saved symbol";
}

// A start on a library symbol shows it filling the view, without a key: the
// zoom to the opened symbol takes effect once the view has its size.
TEST_F(GlyphorCommands, AStartOnALibrarySymbolShowsItFillingTheView)
{
    ASSERT_NO_FATAL_FAILURE(WriteUserLibrary("Gate 9"));
    ASSERT_NO_FATAL_FAILURE(StartEditor({ "/open:" + std::to_string(UserLibraryIndex()) + "\nGate 9" }));
    ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find("Gate 9") != std::string::npos; }, 20000))
        << "the editor's title does not name the symbol: " << input.Title(main);
    ASSERT_NO_FATAL_FAILURE(ExpectTheBoxFillsTheView("the opened symbol", "glyphor-commands-opened-symbol.png"));
    ASSERT_TRUE(input.RequestClose(main)) << input.Error();
    EXPECT_NE(WaitForEnd(pid, 30000), -1) << "the editor did not end";
}

// A second start on the library symbol hands it over: the running editor
// opens it filling its view, without a key.
TEST_F(GlyphorCommands, ASymbolHandedToARunningEditorFillsItsView)
{
    ASSERT_NO_FATAL_FAILURE(WriteUserLibrary("Gate 9"));
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    ASSERT_TRUE(FindStillView()) << "the editor shows no view";
    const PfStartedProgram again =
        PfStartProgram({ VERDIGO_GLYPHOR_PROGRAM, "/open:" + std::to_string(UserLibraryIndex()) + "\nGate 9" });
    ASSERT_GT(again.pid, 0) << again.error;
    pid_t handing = again.pid;
    EXPECT_NE(WaitForEnd(handing, 30000), -1) << "the second start did not end";
    ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find("Gate 9") != std::string::npos; }, 20000))
        << "the running editor did not open the symbol: " << input.Title(main);
    ASSERT_NO_FATAL_FAILURE(ExpectTheBoxFillsTheView("the handed symbol", "glyphor-commands-handed-symbol.png"));
    ASSERT_TRUE(input.RequestClose(main)) << input.Error();
    EXPECT_NE(WaitForEnd(pid, 30000), -1) << "the editor did not end";
}

// What is drawn after a library symbol opened shows also where the symbol
// was not: a line drawn by clicks in the view's empty band beside the
// opened symbol shows as its rubber band while it follows the pointer and
// as a line once it is made; whether the symbol opened with the editor's
// start or was handed to the running editor.
class GlyphorBesideTheSymbol : public GlyphorCommands {
protected:
    void DrawALineBesideTheOpenedSymbol();
};

TEST_F(GlyphorBesideTheSymbol, ALineDrawnBesideASymbolOpenedAtTheStartShowsThere)
{
    ASSERT_NO_FATAL_FAILURE(WriteUserLibrary("Gate 11"));
    ASSERT_NO_FATAL_FAILURE(StartEditor({ "/open:" + std::to_string(UserLibraryIndex()) + "\nGate 11" }));
    ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find("Gate 11") != std::string::npos; }, 20000))
        << "the editor's title does not name the symbol: " << input.Title(main);
    ASSERT_NO_FATAL_FAILURE(DrawALineBesideTheOpenedSymbol());
}

TEST_F(GlyphorBesideTheSymbol, ALineDrawnBesideASymbolHandedOverShowsThere)
{
    ASSERT_NO_FATAL_FAILURE(WriteUserLibrary("Gate 11"));
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    ASSERT_TRUE(FindStillView()) << "the editor shows no view";
    const PfStartedProgram again =
        PfStartProgram({ VERDIGO_GLYPHOR_PROGRAM, "/open:" + std::to_string(UserLibraryIndex()) + "\nGate 11" });
    ASSERT_GT(again.pid, 0) << again.error;
    pid_t handing = again.pid;
    EXPECT_NE(WaitForEnd(handing, 30000), -1) << "the second start did not end";
    ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find("Gate 11") != std::string::npos; }, 20000))
        << "the running editor did not open the symbol: " << input.Title(main);
    ASSERT_NO_FATAL_FAILURE(DrawALineBesideTheOpenedSymbol());
}

void GlyphorBesideTheSymbol::DrawALineBesideTheOpenedSymbol()
{
    ASSERT_TRUE(FindStillView()) << "the editor shows no view";
    const Mask symbol = StillMask(View() ? View() : main);
    ASSERT_GT(symbol.Count(), 0) << "the opened symbol does not show";
    // The symbol's drawn box in the view, and the wider of the empty bands
    // beside it (above or below it when it fills the width, left or right
    // when it fills the height); the line runs along that band's middle.
    const PfImage before = ViewShot();
    ASSERT_FALSE(before.IsEmpty()) << "no picture of the view";
    const int margin = 4;
    int x0 = before.Width(), y0 = before.Height(), x1 = -1, y1 = -1;
    for (int y = margin; y < before.Height() - margin; ++y)
        for (int x = margin; x < before.Width() - margin; ++x)
            if (IsDrawn(before.Pixel(x, y))) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    ASSERT_GE(x1, x0) << "the opened symbol does not show";
    const int w = before.Width(), h = before.Height();
    const int above = y0, below = h - 1 - y1, left = x0, right = w - 1 - x1;
    const bool horizontal = std::max(above, below) >= std::max(left, right);
    ASSERT_GE(std::max(std::max(above, below), std::max(left, right)), 40)
        << "the symbol leaves no empty band in the view: " << x0 << "," << y0 << " to " << x1 << "," << y1;
    // From one end of the band to the other at its middle, 15 % in from
    // the view's edges. The clicks snap to the grid, so the line is looked
    // for anywhere across the band, along its middle 60 %.
    Pixel a, b;
    int bandFrom, bandTo;
    if (horizontal) {
        bandFrom = above >= below ? margin : y1 + 3, bandTo = above >= below ? y0 - 3 : h - 1 - margin;
        const int row = (bandFrom + bandTo) / 2;
        a = { int(0.15 * w), row }, b = { int(0.85 * w), row };
    } else {
        bandFrom = left >= right ? margin : x1 + 3, bandTo = left >= right ? x0 - 3 : w - 1 - margin;
        const int column = (bandFrom + bandTo) / 2;
        a = { column, int(0.15 * h) }, b = { column, int(0.85 * h) };
    }
    // The largest share of drawn pixels along one row (or column) of the
    // band, each within a pixel across it.
    auto shown = [&](const PfImage& shot) {
        double best = 0;
        for (int across = bandFrom; across <= bandTo; ++across) {
            int steps = 0, hits = 0;
            const int from = horizontal ? int(0.2 * w) : int(0.2 * h), to = horizontal ? int(0.8 * w) : int(0.8 * h);
            for (int along = from; along <= to; ++along) {
                bool hit = false;
                for (int d = -1; d <= 1 && !hit; ++d) {
                    const int px = horizontal ? along : across + d, py = horizontal ? across + d : along;
                    hit = px >= 0 && py >= 0 && px < shot.Width() && py < shot.Height() && IsDrawn(shot.Pixel(px, py));
                }
                ++steps;
                hits += hit;
            }
            best = std::max(best, double(hits) / steps);
        }
        return best;
    };
    ASSERT_LT(shown(before), 0.05) << "the band is not empty before the line";
    const Pixel p0{ sheet.inside.x + a.x, sheet.inside.y + a.y }, p1{ sheet.inside.x + b.x, sheet.inside.y + b.y };
    ASSERT_TRUE(PickFromMenu("Alt+D", { kLinesPopup, kLineSingleRow }, "glyphor-commands-beside-line-menu.png")
        && MenusClosed()) << "Draw > Line Single could not be picked";
    ASSERT_TRUE(Click(p0)) << input.Error();
    ASSERT_TRUE(input.MoveTo(main, p1.x, p1.y) && input.Sync(main)) << input.Error();
    double band = 0;
    input.WaitFor([&] { return (band = shown(ViewShot())) > 0.8; }, 10000);
    if (band <= 0.8) {
        EXPECT_TRUE(input.KeepScreenshot(main, "glyphor-commands-beside-band.png")) << input.Error();
    }
    EXPECT_GT(band, 0.8) << "the rubber band beside the opened symbol shows at " << band << " of its length";
    ASSERT_TRUE(Click(p1) && Away()) << input.Error();
    // The first Escape ends the command, which leaves the new line selected,
    // the second clears the selection: the line shows in its own pen.
    ASSERT_TRUE(Keys({ "Escape", "Escape" })) << input.Error();
    double line = 0;
    input.WaitFor([&] { return (line = shown(ViewShot())) > 0.9; }, 10000);
    if (line <= 0.9) {
        EXPECT_TRUE(input.KeepScreenshot(main, "glyphor-commands-beside-line.png")) << input.Error();
    }
    EXPECT_GT(line, 0.9) << "the line drawn beside the opened symbol shows at " << line << " of its length";
    // The symbol shows as it did.
    const PfImage after = ViewShot();
    int kept = 0, was = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (IsDrawn(before.Pixel(x, y))) {
                ++was;
                kept += IsDrawn(after.Pixel(x, y));
            }
    EXPECT_GT(kept, was * 8 / 10) << "the opened symbol lost pixels: " << kept << " of " << was;
}

TEST_F(GlyphorCommands, TheAboutEntryIsGreyedWhileTopicsIsNot)
{
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    ASSERT_TRUE(FindStillView()) << "the editor shows no view";
    // The Help title of the menu bar, read in the window's top strip, opened
    // by a click so that no entry is highlighted; the pointer then rests on
    // the view, away from the popup.
    const std::vector<Word> bar = WordsOf(main, "glyphor-commands-main.png");
    const Word* help = nullptr;
    for (const Word& w : bar)
        if (Letters(w.text) == "help" && w.y < 80) {
            help = &w;
            break;
        }
    ASSERT_NE(help, nullptr) << "no Help in the menu bar: " << TextOf(bar);
    ASSERT_TRUE(input.Click(main, help->x + help->width / 2, help->y + help->height / 2) && input.Sync(main))
        << input.Error();
    const PfXRect popup = NewPopup({});
    ASSERT_GT(popup.height, 0) << "the Help menu did not open";
    ASSERT_TRUE(input.MoveTo(main, int(input.Geometry(main).width) / 2, int(input.Geometry(main).height) - 40)
        && input.Sync(main)) << input.Error();
    ASSERT_NE(DrawnPopup(popup), 0u) << "the Help menu does not show its rows";
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "glyphor-commands-help-menu.png")) << input.Error();
    const fs::path png = folder.Path() / "help-menu.png";
    ASSERT_TRUE(input.Screenshot(input.Root(), png.string())) << input.Error();
    // The two rows are those of Topics and About.
    const int width = int(popup.width);
    const std::string topics = Letters(ReadLine(png.string(), popup.x, popup.y + kTopicsRow.Centre() - kMenuRow / 2,
        width, kMenuRow));
    const std::string about = Letters(ReadLine(png.string(), popup.x, popup.y + kAboutRow.Centre() - kMenuRow / 2,
        width, kMenuRow));
    EXPECT_NE(topics.find("topics"), std::string::npos) << topics;
    EXPECT_NE(about.find("about"), std::string::npos) << about;
    // Topics has dark letters; About's letters are grey, far lighter.
    const PfImage screen = input.Capture(input.Root());
    const int topicsDark = Darkest(screen, popup, kTopicsRow);
    const int aboutDark = Darkest(screen, popup, kAboutRow);
    EXPECT_LT(topicsDark, 250) << "Topics shows no dark letters";
    EXPECT_GT(aboutDark, topicsDark + 120) << "About is drawn as dark as Topics: " << aboutDark << " " << topicsDark;

    ASSERT_TRUE(input.Key("Escape") && input.Sync(main)) << input.Error();
    ASSERT_TRUE(MenusClosed()) << "the Help menu stays open";
    ASSERT_TRUE(input.RequestClose(main)) << input.Error();
    EXPECT_NE(WaitForEnd(pid, 30000), -1) << "the editor did not end";
}

} // namespace
