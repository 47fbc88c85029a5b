// The symbol editor's milestone, through real input only, on a virtual X
// server of its own and empty private home and XDG folders. The editor
// starts with its window "Verdigo Symbol Editor" and its own menus; two
// lines (Line Single) and a circle (Ellipse Rectangle with Shift held) are
// drawn by clicks from its Draw menu; Ctrl+S opens "Save Symbol", where
// the typed name "Bench 1" and the user library are confirmed by OK.
// The user library then holds "Bench 1": olefile (strict) finds its entry,
// storage, definition and preview, ImageMagick decodes the preview, and the
// project's library reader gives the two lines and the circle at the clicked
// points. The editor started with "/open:<library>\nBench 1" shows the
// symbol zoomed to it, and the planner on its first start, which places
// "Bench 1" from that library opened in its Symbol Explorer's tree, zoomed
// to its extents, shows the same figure: the two panes' drawn-pixel masks
// agree. Nothing is set by hand: each program finds the libraries itself.
// A second start with "/new" hands over to the running editor and ends; the
// desktop knows the editor and its icon. A read-only user library gives the
// failure message naming it, leaves the file as it was and the drawing
// modified: the close question asks about it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>

#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/symbols/KtSlbRO.h"
#include "tests/support/glyphor/GlyphorEditor.h"
#include "tests/support/platform/PfTestCommandOutput.h"
#include "tests/support/platform/PfTestFolder.h"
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

// The rows of the editor's Draw menu that lead to Ellipse Rectangle (269),
// as resources/glyphor/menus.txt lists them: the circle popup and its row
// after the circle and arc rows (greyed until those commands come) and two
// separators (Line Single's rows are GlyphorEditor.h's). The row of Zoom
// Extents in the planner's View menu, as resources/vozuruz/menus.txt lists it.
constexpr MenuRow kCirclesPopup{ 4, 1 };
constexpr MenuRow kEllipseRectangleRow{ 6, 2 };
constexpr MenuRow kZoomExtentsRow{ 10, 4 };
const char* const kSymbolName = "Bench 1";
// A new symbol's sheet: 11 x 8.5 inches at the factory scale 1/16" = 1'
// (1/192), its corner at the origin.
constexpr double kSheetWidth = 11 * 192.0, kSheetHeight = 8.5 * 192.0;

class GlyphorMilestone : public GlyphorEditor {
protected:
    GlyphorMilestone() : GlyphorEditor("glyphor-milestone") {}

    // Starts the editor and waits until its window's title names the symbol
    // its start opened, the view has painted it, and the splash, which
    // stays above the window for its first seconds, has gone.
    void StartEditorOnSymbol(const std::vector<std::string>& arguments = {})
    {
        ASSERT_NO_FATAL_FAILURE(StartEditor(arguments));
        ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).rfind(std::string(kEditorTitle) + " - ", 0) == 0; },
            kStartAnswerMs)) << "the editor opened no symbol: " << input.Title(main);
        ASSERT_TRUE(input.Sync(main, kStartAnswerMs)) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return !ViewShot().IsEmpty(); }, kStartAnswerMs))
            << "the editor shows no view";
        ASSERT_TRUE(input.WaitUncovered(main, kStartAnswerMs)) << input.Error();
        ASSERT_TRUE(Settled(main, 0, kStartAnswerMs)) << "the editor's window does not stand still";
    }
    // Waits until every pixel shows drawn ink near it.
    bool Shows(const std::vector<Pixel>& points)
    {
        return input.WaitFor([&] {
            const PfImage shot = input.Capture(main);
            for (const Pixel& p : points)
                if (ShapeInkNear(shot, p.x, p.y) == 0)
                    return false;
            return true;
        }, 20000);
    }
    // The mapped top-level windows other than those given.
    std::vector<PfXWindow> OtherWindows(const std::vector<PfXWindow>& known) const
    {
        std::vector<PfXWindow> others;
        for (PfXWindow w : input.TopLevels())
            if (input.TopLevel(w) == w && input.IsMapped(w) && !input.Title(w).empty()
                && std::find(known.begin(), known.end(), w) == known.end())
                others.push_back(w);
        return others;
    }
    bool ClickWord(PfXWindow window, const Word& w)
    {
        return input.Click(window, w.x + w.width / 2, w.y + w.height / 2) && input.Sync(window);
    }

    // The editor's File menu by its key: its popup read by tesseract, then
    // closed by Escape.
    std::string FileMenuText()
    {
        if (!Away() || !input.Key("Alt+F") || !input.Sync(main))
            return {};
        const PfXRect popup = NewPopup({});
        const PfXWindow menu = DrawnPopup(popup);
        if (menu == 0) {
            ADD_FAILURE() << "the File menu does not show its rows";
            return {};
        }
        EXPECT_TRUE(input.KeepScreenshot(input.Root(), "glyphor-file-menu.png")) << input.Error();
        const fs::path png = folder.Path() / "file-menu.png";
        if (!input.Screenshot(input.Root(), png.string()))
            return {};
        // The popup's rows read as one block, and again once Down has moved
        // the highlight, whose light letters tesseract does not read, off
        // the first row.
        std::string block;
        for (int look = 0; look < 2; ++look) {
            if (look == 1) {
                const PfImage highlighted = input.Capture(menu);
                if (!input.Key("Down") || !input.Sync(main))
                    return {};
                if (!ChangedFrom(highlighted, menu, main)) {
                    ADD_FAILURE() << "Down does not move the File menu's highlight";
                    return {};
                }
                if (!input.Screenshot(input.Root(), png.string()))
                    return {};
            }
            block += PfTestCommandOutput("convert '" + png.string() + "' -crop " + std::to_string(popup.width) + "x"
                + std::to_string(popup.height) + "+" + std::to_string(popup.x) + "+" + std::to_string(popup.y)
                + " +repage -resize 300% '" + png.string() + ".menu.png' && tesseract '" + png.string()
                + ".menu.png' stdout --psm 6 2>/dev/null") + "\n";
        }
        input.Key("Escape");
        input.Key("Escape");
        input.Sync(main);
        MenusClosed();
        return block;
    }

    // Ctrl+S, then the save dialog filled by keys: the typed name, Tab to
    // the library list and End for its last library, the user library (the
    // list holds no generated library after it). The dialog kept as shot;
    // its window, 0 when none came.
    PfXWindow SaveByKeys(const std::string& name, const std::string& shot)
    {
        if (!Away() || !Keys({ "Ctrl+s" }))
            return 0;
        const PfXWindow dialog = input.WaitForWindow(kSaveSymbolTitle, 30000);
        if (dialog == 0)
            return 0;
        if (!BoxSettled(dialog)) {
            ADD_FAILURE() << "the save dialog does not settle with the keyboard";
            return 0;
        }
        // The dialog opens with the typing in its name field, the widest
        // white row of its top third.
        const NameField field = WaitForNameField(dialog);
        EXPECT_TRUE(input.KeepScreenshot(dialog, "glyphor-save-symbol-open.png")) << input.Error();
        if (field.width == 0) {
            ADD_FAILURE() << "no name field in the dialog's top third";
            return 0;
        }
        if (!input.Type(name) || !input.Sync(dialog))
            return 0;
        if (!FieldShowsText(dialog, field)) {
            ADD_FAILURE() << "the name field does not show the typed name";
            return 0;
        }
        if (!ChooseLastLibrary(dialog, field)) {
            ADD_FAILURE() << "Tab and End do not choose the list's last library";
            return 0;
        }
        // The starter catalogue has a subcategory of the user library, so
        // the dialog links the symbol to a new catalogue object, which the
        // catalogue editor would make; these saves are of the symbol alone
        // (the box's key leaves a box that is off, without a subcategory, off).
        if (!input.Key("Alt+l") || !input.Sync(dialog))
            return 0;
        if (!Settled(dialog)) {
            ADD_FAILURE() << "the save dialog does not stand still after Alt+L";
            return 0;
        }
        // On to the description, so that the list's focus frame does not
        // stand in the way of reading its choice.
        if (!KeyChangesDialog(dialog, "Tab", field)) {
            ADD_FAILURE() << "Tab does not take the focus on to the description";
            return 0;
        }
        const std::vector<Word> words = WordsOf(dialog, shot);
        okButton = FindWord(words, "OK") ? *FindWord(words, "OK") : Word{};
        const std::string text = Letters(TextOf(words));
        EXPECT_NE(text.find(Letters(name)), std::string::npos) << "the dialog does not show the typed name: "
                                                               << TextOf(words);
        EXPECT_NE(text.find("user"), std::string::npos) << "the library list does not show the user library: "
                                                        << TextOf(words);
        return dialog;
    }

    // The editor's figure: two lines and, by a box whose second corner is
    // clicked with Shift held, a circle in the square of the box's shorter
    // side. Pixels kept in the members.
    void DrawBench()
    {
        a0 = At(0.36, 0.38), a1 = At(0.64, 0.38);
        b0 = At(0.36, 0.50), b1 = At(0.64, 0.50);
        e0 = At(0.43, 0.56), e1 = At(0.60, 0.74);
        ASSERT_TRUE(PickFromMenu("Alt+D", { kLinesPopup, kLineSingleRow }, "glyphor-draw-line-menu.png") && MenusClosed())
            << "Draw > Line Single could not be picked";
        ASSERT_TRUE(Click(a0) && Click(a1) && Away()) << input.Error();
        EXPECT_TRUE(Shows({ { (a0.x + a1.x) / 2, a0.y } })) << "the first line does not show";
        ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
        ASSERT_TRUE(PickFromMenu("Alt+D", { kLinesPopup, kLineSingleRow }, "glyphor-draw-line-menu-2.png") && MenusClosed())
            << "Draw > Line Single could not be picked again";
        ASSERT_TRUE(Click(b0) && Click(b1) && Away()) << input.Error();
        EXPECT_TRUE(Shows({ { (b0.x + b1.x) / 2, b0.y } })) << "the second line does not show";
        ASSERT_TRUE(Keys({ "Escape" })) << input.Error();

        ASSERT_TRUE(PickFromMenu("Alt+D", { kCirclesPopup, kEllipseRectangleRow }, "glyphor-draw-ellipse-menu.png")
            && MenusClosed()) << "Draw > Ellipse Rectangle could not be picked";
        ASSERT_TRUE(Click(e0)) << input.Error();
        ASSERT_TRUE(input.MoveTo(main, e1.x - 5, e1.y - 5) && input.Sync(main)) << input.Error();
        ASSERT_TRUE(input.KeyDown("Shift") && input.Sync(main)) << input.Error();
        ASSERT_TRUE(input.MoveTo(main, e1.x, e1.y) && input.Sync(main)) << input.Error();
        const bool clicked = Click(e1);
        ASSERT_TRUE(input.KeyUp("Shift") && clicked && Away()) << input.Error();
        // The square's side is the box's shorter one, from the first corner.
        side = std::min(std::abs(e1.x - e0.x), std::abs(e1.y - e0.y));
        const Pixel centre{ e0.x + side / 2, e0.y + side / 2 };
        EXPECT_TRUE(Shows({ { centre.x, e0.y }, { e0.x, centre.y }, { centre.x, e0.y + side } }))
            << "the circle does not show in the square of the box";
        ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
    }

    // The drawn pixels of the main window's view, zoomed to its drawing,
    // once two looks in a row give the same mask; kept as shot.
    Mask ZoomedMask(const std::string& shot)
    {
        Mask last, now;
        PfImage picture;
        input.WaitFor([&] {
            picture = ViewShot();
            if (picture.IsEmpty())
                return false;
            now = DrawnMask(picture, 4);
            const bool same = now.Count() > 0 && now.width == last.width && now.height == last.height
                && now.on == last.on;
            last = now;
            return same;
        }, 20000);
        const PfXWindow view = View();
        EXPECT_TRUE(input.KeepScreenshot(view ? view : main, shot)) << input.Error();
        paneWidth.push_back(picture.Width());
        paneHeight.push_back(picture.Height());
        return now;
    }

    // Whether two masks show the same figure: each one's drawn pixels lie
    // within two pixels of the other's, stretched onto its box, but for a
    // few, and the boxes have the same shape.
    static void ExpectSameFigure(const Mask& a, const Mask& b, const char* what)
    {
        ASSERT_GT(a.Count(), 0) << what;
        ASSERT_GT(b.Count(), 0) << what;
        EXPECT_NEAR(double(a.width) / a.height, double(b.width) / b.height, 0.06 * double(a.width) / a.height)
            << what << ": the drawn boxes are " << a.width << "x" << a.height << " and " << b.width << "x" << b.height;
        EXPECT_GE(Covered(a, b, 2), 0.95) << what;
        EXPECT_GE(Covered(b, a, 2), 0.95) << what;
    }

    // The user library's index in the editor's list: after the 33 standard
    // libraries (the file names of strings 19520 to 19552) and the custom
    // ones the folder holds besides them, the support libraries and the
    // generated ones.
    int UserLibraryIndex() const
    {
        std::vector<std::string> known{ "ttlblock.slb", "favorites.slb", "user.slb", "search.slb", "assemblies.slb",
            "_titleblocks.slb", "_donotchange_buildingshells.slb" };
        std::ifstream strings(fs::path(VERDIGO_SOURCE_ROOT) / "resources" / "kt2" / "strings.txt");
        int standard = 0;
        for (std::string line; std::getline(strings, line);) {
            const int id = std::atoi(line.c_str());
            const size_t tab = line.rfind('\t');
            if (id >= 19520 && id <= 19552 && tab != std::string::npos) {
                known.push_back(Lower(line.substr(tab + 1)));
                ++standard;
            }
        }
        EXPECT_EQ(standard, 33);
        int custom = 0;
        for (const auto& file : fs::directory_iterator(Symbols()))
            if (Lower(file.path().extension().string()) == ".slb"
                && std::find(known.begin(), known.end(), Lower(file.path().filename().string())) == known.end())
                ++custom;
        return standard + custom;
    }
    static std::string Lower(std::string text)
    {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return text;
    }
    // The planner's first start on the same folders places the symbol whose
    // preview is given from the user library through the Symbol Explorer:
    // the library opened in its tree (a first start opens it on the first
    // standard library), the symbol's Set Current and a click near the
    // sheet's corner. The drawing zoomed to its extents by the View menu gives
    // placed.
    void PlaceInThePlanner(const PfImage& preview, Mask& placed)
    {
        ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
        ASSERT_TRUE(FindStillSheet()) << "the planner shows no drawing";
        const PfXWindow explorer = OpenSymbolExplorer("glyphor-planner-explorer-menu.png");
        ASSERT_NE(explorer, 0u) << "the planner's Symbol Explorer does not open";
        EXPECT_TRUE(input.KeepScreenshot(explorer, "glyphor-planner-explorer-opened.png")) << input.Error();
        {
            const bool opened = OpenExplorerLibrary(input, explorer, "User.slb");
            if (!opened) {
                EXPECT_TRUE(input.KeepScreenshot(explorer, "glyphor-planner-explorer-tree.png")) << input.Error();
            }
            ASSERT_TRUE(opened) << "User.slb could not be opened in the explorer's tree";
        }
        Place at;
        const bool listed = input.WaitFor([&] {
            at = FindImage(input.Capture(explorer), preview);
            return at.found;
        }, 20000);
        EXPECT_TRUE(input.KeepScreenshot(explorer, "glyphor-planner-explorer.png")) << input.Error();
        ASSERT_TRUE(listed) << "the explorer does not show the preview of " << kSymbolName;
        ASSERT_TRUE(input.Click(explorer, at.x + 17, at.y + 17) && input.Sync(explorer)) << input.Error();
        std::vector<Word> words;
        const ExplorerButtons buttons = WaitForExplorerButtons(input, explorer, folder.Path() / "explorer-buttons", words);
        const Word* setCurrent = buttons.setCurrent;
        const Word* close = buttons.close;
        ASSERT_TRUE(setCurrent && close) << "no Set Current or Close button reads: " << TextOf(words);
        ASSERT_TRUE(ClickWord(explorer, *setCurrent)) << input.Error();
        ASSERT_TRUE(input.Click(explorer, close->x + close->width / 2, close->y + close->height / 2)) << input.Error();
        ASSERT_TRUE(input.WaitForWindowGone(kExplorerTitle, 20000)) << "Close does not close the explorer";
        ASSERT_TRUE(input.Sync(main)) << input.Error();
        // The symbol's figure lies where it was drawn, away from the
        // origin, its base point: placed near the sheet's corner, which is
        // the origin too, it shows inside the sheet, away from its edges.
        const KtGeBox3d plain = NewPlannerPaper();
        MapSheet(KtGeBox3d(plain.Min().x * 192, plain.Min().y * 192, 0, plain.Max().x * 192, plain.Max().y * 192, 0));
        // The placed figure covers some of the sheet's white paper, whatever
        // its colour.
        int ink = 0, paperBefore = 0, paperNow = 0;
        ASSERT_TRUE(Away() && Settled(main)) << "the planner's window does not stand still";
        SheetContent(input.Capture(main), sheet, ink, paperBefore);
        ASSERT_TRUE(Click(Screen({ plain.Min().x * 192 + 40, plain.Min().y * 192 + 40 })) && Away()) << input.Error();
        EXPECT_TRUE(input.WaitFor([&] {
            SheetContent(input.Capture(main), sheet, ink, paperNow);
            return paperNow < paperBefore;
        }, 20000)) << "the click places nothing on the sheet";
        // The placing ends by Escape; a click on the empty paper leaves the
        // new insert unselected, without its grips.
        ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
        ASSERT_TRUE(Click(At(0.08, 0.92)) && Away()) << input.Error();
        EXPECT_TRUE(Settled(main)) << "the planner's window does not stand still";
        EXPECT_TRUE(input.KeepScreenshot(main, "glyphor-planner-placed.png")) << input.Error();
        ASSERT_TRUE(PickFromMenu("Alt+V", { kZoomExtentsRow }, "glyphor-planner-view-menu.png") && MenusClosed()
            && Away()) << "View > Zoom Extents could not be picked";
        placed = ZoomedMask("glyphor-planner-zoomed.png");
    }

    // The figure as the clicks drew it, one pixel wide, cut to its box: the
    // two lines and the circle in the square of the box's shorter side.
    Mask ClickedFigure() const
    {
        const int x0 = std::min({ a0.x, b0.x, e0.x }), x1 = std::max({ a1.x, b1.x, e0.x + side });
        const int y0 = std::min({ a0.y, b0.y, e0.y }), y1 = std::max({ a0.y, b0.y, e0.y + side });
        Mask m;
        m.width = x1 - x0 + 1, m.height = y1 - y0 + 1;
        m.on.assign(size_t(m.width) * m.height, 0);
        auto plot = [&](double x, double y) {
            const int px = int(std::lround(x)) - x0, py = int(std::lround(y)) - y0;
            if (px >= 0 && py >= 0 && px < m.width && py < m.height)
                m.on[size_t(py) * m.width + px] = 1;
        };
        for (const auto& [s0, s1] : { std::pair{ a0, a1 }, std::pair{ b0, b1 } })
            for (int i = 0; i <= 1000; ++i)
                plot(s0.x + (s1.x - s0.x) * i / 1000.0, s0.y + (s1.y - s0.y) * i / 1000.0);
        const double r = side / 2.0, cx = e0.x + r, cy = e0.y + r;
        for (int i = 0; i < 2000; ++i)
            plot(cx + r * std::cos(i * 2 * std::numbers::pi / 2000), cy + r * std::sin(i * 2 * std::numbers::pi / 2000));
        return m;
    }

    // OK of the save dialog SaveByKeys filled, as tesseract read it.
    Word okButton;
    bool ClickOk(PfXWindow dialog)
    {
        return !okButton.text.empty()
            && input.Click(dialog, okButton.x + okButton.width / 2, okButton.y + okButton.height / 2);
    }

    Pixel a0, a1, b0, b1, e0, e1;
    int side = 0;
    std::vector<int> paneWidth, paneHeight;
};

TEST_F(GlyphorMilestone, ABenchDrawnByClicksIsSavedIntoTheUserLibraryOpenedAgainAndPlacedByThePlanner)
{
    ASSERT_NO_FATAL_FAILURE(StartEditorOnSymbol());
    EXPECT_TRUE(input.KeepScreenshot(main, "glyphor-started.png")) << input.Error();

    // The editor's own menus: its bar has Transform where the planner's has
    // Inquire and Window, and its File menu makes and saves symbols.
    {
        const fs::path png = folder.Path() / "menu-bar.png";
        ASSERT_TRUE(input.Screenshot(main, png.string())) << input.Error();
        const std::string bar = Letters(ReadLine(png.string(), 0, 0, input.Geometry(main).width, 24));
        EXPECT_EQ(bar, "fileeditviewdrawoptionstransformhelp") << "the menu bar reads " << bar;
        const std::string menu = Letters(FileMenuText());
        for (const char* row : { "newsymbol", "savesymbol", "savesymbolas", "exit" })
            EXPECT_NE(menu.find(row), std::string::npos) << "the File menu lacks " << row << ": " << menu;
        EXPECT_EQ(menu.find("opensymbollibrary"), std::string::npos) << menu;
    }

    // The new symbol is zoomed to its sheet, which the editor does not show
    // (its setting "DisplaySheet" is off): the clicks go into the view.
    ASSERT_TRUE(FindStillView()) << "the editor shows no view";
    const Box pane = sheet.inside;
    // The frame that finds the view where the pane has no X window of its
    // own holds the view's own window here.
    if (View() != 0) {
        bool framed = false;
        const Box inside = FramedBox(input.Capture(main), framed);
        EXPECT_TRUE(framed) << "no frame around the view";
        EXPECT_EQ(inside.x, pane.x);
        EXPECT_EQ(inside.y, pane.y);
        EXPECT_EQ(inside.width, pane.width);
        EXPECT_EQ(inside.height, pane.height);
    }

    ASSERT_NO_FATAL_FAILURE(DrawBench());
    EXPECT_TRUE(input.KeepScreenshot(main, "glyphor-bench-drawn.png")) << input.Error();
    // Saved by Ctrl+S into the user library under its typed name.
    const PfXWindow dialog = SaveByKeys(kSymbolName, "glyphor-save-symbol-filled.png");
    ASSERT_NE(dialog, 0u) << "Ctrl+S opens no \"" << kSaveSymbolTitle << "\": " << input.Error();
    ASSERT_TRUE(ClickOk(dialog)) << "no OK reads on the save dialog " << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone(kSaveSymbolTitle, 30000)) << "OK does not close the save dialog";
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return OtherWindows({ main }).empty(); }, 3000))
        << "a box follows the save: " << input.Title(OtherWindows({ main }).front());

    // olefile, strict, reads the library: the entry, its storage, its
    // definition and its preview.
    const fs::path dumps = folder.Path() / "previews";
    OleLibrary ole;
    ASSERT_TRUE(input.WaitFor([&] {
        ole = ReadWithOlefile(UserLibrary(), dumps);
        return ole.ok && ole.Find(kSymbolName);
    }, 20000)) << "olefile does not find " << kSymbolName << " in " << UserLibrary() << ":\n" << ole.output;
    EXPECT_EQ(ole.version, 514) << ole.output;
    const OleEntry* entry = ole.Find(kSymbolName);
    EXPECT_FALSE(entry->storage.empty());
    EXPECT_GT(entry->definitionBytes, 0) << ole.output;
    EXPECT_GT(entry->colorBytes, 0) << ole.output;
    int directoryIndex = -1;
    for (size_t i = 0; i < ole.named.size(); ++i)
        if (ole.named[i].name == kSymbolName)
            directoryIndex = int(i);
    // The preview as ImageMagick decodes it, with its grey ground see-through
    // as the explorer shows it.
    PfImage preview;
    {
        const std::string bmp = PfTestReadFile(dumps / (std::to_string(directoryIndex) + ".bmp"));
        preview = DecodeWithImageMagick(std::vector<uint8_t>(bmp.begin(), bmp.end()), folder.Path() / "bench-preview");
        ASSERT_EQ(preview.Width(), 35);
        ASSERT_EQ(preview.Height(), 35);
        int shown = 0;
        for (int y = 0; y < 35; ++y)
            for (int x = 0; x < 35; ++x) {
                const PfRgba c = preview.Pixel(x, y);
                if (c.r == 192 && c.g == 192 && c.b == 192)
                    preview.SetPixel(x, y, PfRgba{ 0, 0, 0, 0 });
                else
                    ++shown;
            }
        EXPECT_GT(shown, 10) << "the preview shows nothing";
    }

    // The project's reader gives the clicked figure: two lines and a circle
    // at the clicked points.
    {
        KtSlbRO library;
        ASSERT_TRUE(library.Open(HvFile(UserLibrary().string())));
        const int index = library.FindSymbol(kSymbolName);
        ASSERT_GE(index, 0);
        std::unique_ptr<KtDwg> dwg = NewDrawing();
        KtDbSymbol* definition = library.LoadSymbol(dwg.get(), index, KtSlbRO::eOpNone);
        ASSERT_NE(definition, nullptr);
        std::vector<KtDbLine*> lines;
        std::vector<KtDbEllipse*> ellipses;
        int others = 0;
        for (KtDbEntity* e = definition->GetEntList(kSymList2D)->Head(); e;
             e = definition->GetEntList(kSymList2D)->Next(e)) {
            if (auto* line = dynamic_cast<KtDbLine*>(e))
                lines.push_back(line);
            else if (auto* ellipse = dynamic_cast<KtDbEllipse*>(e))
                ellipses.push_back(ellipse);
            else
                ++others;
        }
        EXPECT_EQ(others, 0);
        ASSERT_EQ(lines.size(), 2u);
        ASSERT_EQ(ellipses.size(), 1u);
        // The two lines in the order clicked: the upper one first, each from
        // its left end.
        std::sort(lines.begin(), lines.end(), [](const KtDbLine* l, const KtDbLine* m) {
            return std::max(l->startPoint().y, l->endPoint().y) > std::max(m->startPoint().y, m->endPoint().y);
        });
        auto left = [](const KtDbLine* l) { return l->startPoint().x < l->endPoint().x ? l->startPoint() : l->endPoint(); };
        auto right = [](const KtDbLine* l) { return l->startPoint().x < l->endPoint().x ? l->endPoint() : l->startPoint(); };
        const std::vector<Pixel> clicked{ a0, a1, b0, b1 };
        const std::vector<KtGePoint3d> stored{ left(lines[0]), right(lines[0]), left(lines[1]), right(lines[1]) };
        // The view's mapping as the four clicked ends give it: one scale
        // across and up (y turned), fitted by least squares. The view zoomed
        // to the 11 x 8.5 inch sheet at 1/192 holds the whole sheet, with a
        // small margin: its scale lies within a quarter above the tight fit
        // of the sheet in the pane.
        double px = 0, py = 0, wx = 0, wy = 0;
        for (size_t i = 0; i < 4; ++i)
            px += clicked[i].x / 4.0, py += clicked[i].y / 4.0, wx += stored[i].x / 4.0, wy += stored[i].y / 4.0;
        double num = 0, den = 0;
        for (size_t i = 0; i < 4; ++i) {
            const double dx = clicked[i].x - px, dy = clicked[i].y - py;
            num += dx * (stored[i].x - wx) - dy * (stored[i].y - wy);
            den += dx * dx + dy * dy;
        }
        const double scale = num / den;
        const double tight = std::max(kSheetWidth / pane.width, kSheetHeight / pane.height);
        EXPECT_GE(scale, tight * 0.98) << "the view does not hold the sheet";
        EXPECT_LE(scale, tight * 1.25) << "the view is not zoomed to the sheet";
        auto world = [&](double x, double y) { return Point{ wx + (x - px) * scale, wy - (y - py) * scale }; };
        // Each end within a pixel and a half and half a grid step (2 inches)
        // of its click.
        const double tolerance = 1.5 * scale + 1.0;
        for (size_t i = 0; i < 4; ++i) {
            const Point w = world(clicked[i].x, clicked[i].y);
            EXPECT_NEAR(stored[i].x, w.x, tolerance) << "line end " << i;
            EXPECT_NEAR(stored[i].y, w.y, tolerance) << "line end " << i;
        }
        EXPECT_NEAR(stored[0].y, stored[1].y, tolerance) << "the first line is not level as clicked";
        EXPECT_NEAR(stored[2].y, stored[3].y, tolerance) << "the second line is not level as clicked";
        // The circle in the square of the box's shorter side, from the first
        // corner (top left) towards the second.
        const double m = std::min(std::abs(e1.x - e0.x), std::abs(e1.y - e0.y));
        const Point centre = world(e0.x + m / 2, e0.y + m / 2);
        EXPECT_NEAR(ellipses[0]->center().x, centre.x, tolerance);
        EXPECT_NEAR(ellipses[0]->center().y, centre.y, tolerance);
        EXPECT_NEAR(ellipses[0]->radiusRatio(), 1.0, 1e-6) << "Shift made no circle";
        EXPECT_NEAR(ellipses[0]->majorRadius(), m / 2 * scale, tolerance);
    }
    ASSERT_NO_FATAL_FAILURE(Exit());

    // The desktop knows the editor, without a document type, and its icon.
    {
        const fs::path entry = fs::path(data) / "applications" / "halvern-glyphor.desktop";
        const std::string desktop = PfTestReadFile(entry);
        EXPECT_NE(desktop.find("\nName=Verdigo Symbol Editor\n"), std::string::npos) << desktop;
        // No document type: no MimeType, or an empty one.
        const size_t types = desktop.find("\nMimeType=");
        EXPECT_TRUE(types == std::string::npos || desktop.compare(types, 11, "\nMimeType=\n") == 0) << desktop;
        const std::string valid = PfTestCommandOutput("desktop-file-validate '" + entry.string() + "' 2>&1; echo status $?");
        EXPECT_NE(valid.find("status 0"), std::string::npos) << valid;
        const size_t at = desktop.find("\nIcon=");
        ASSERT_NE(at, std::string::npos) << desktop;
        const std::string icon = desktop.substr(at + 6, desktop.find('\n', at + 6) - at - 6);
        bool found = false;
        for (const auto& file : fs::recursive_directory_iterator(fs::path(data) / "icons"))
            if (file.path().stem() == icon && file.path().extension() == ".png") {
                found = true;
                const std::string identified = PfTestCommandOutput("identify -format '%m %w %h' '"
                    + file.path().string() + "' 2>&1");
                EXPECT_EQ(identified.rfind("PNG ", 0), 0u) << file.path() << ": " << identified;
            }
        EXPECT_TRUE(found) << "no icon " << icon << ".png below " << fs::path(data) / "icons";
    }

    // The editor started for the library symbol shows the same figure.
    const int userIndex = UserLibraryIndex();
    ASSERT_NO_FATAL_FAILURE(StartEditorOnSymbol({ "/open:" + std::to_string(userIndex) + "\n" + kSymbolName }));
    EXPECT_TRUE(input.WaitFor([&] { return input.Title(main).find(kSymbolName) != std::string::npos; }, 20000))
        << "the editor's title does not name the symbol: " << input.Title(main);
    // It opens zoomed to the symbol's entities, which are selected: a click
    // on the empty paper beside them leaves them unselected.
    ASSERT_TRUE(FindStillView()) << "the editor shows no view";
    ASSERT_TRUE(Click(At(0.02, 0.5)) && Away()) << input.Error();
    const Mask reopened = ZoomedMask("glyphor-bench-reopened.png");
    // The figure of the clicks, drawn here from them, within three pixels.
    {
        const Mask clicked = ClickedFigure();
        EXPECT_NEAR(double(reopened.width) / reopened.height, double(clicked.width) / clicked.height,
            0.06 * clicked.width / clicked.height)
            << "the opened symbol is " << reopened.width << "x" << reopened.height << ", the clicks " << clicked.width
            << "x" << clicked.height;
        EXPECT_GE(Covered(reopened, clicked, 3), 0.9) << "the opened symbol shows more than the clicks drew";
        EXPECT_GE(Covered(clicked, reopened, 3), 0.9) << "the opened symbol lacks what the clicks drew";
    }

    // A second start with "/new" hands over and ends; the running editor
    // starts a new symbol.
    {
        const PfStartedProgram again = PfStartProgram({ VERDIGO_GLYPHOR_PROGRAM, "/new" });
        ASSERT_GT(again.pid, 0) << again.error;
        second = again.pid;
        EXPECT_NE(WaitForEnd(second, 30000), -1) << "the second start did not end";
        EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "the first editor ended";
        // Its symbol closed, a new one, untitled, opens in its place.
        EXPECT_TRUE(input.WaitFor([&] {
            const std::string title = input.Title(main);
            return title.find(kSymbolName) == std::string::npos && title.find("Untitled") != std::string::npos;
        }, 20000)) << "the running editor made no new symbol: " << input.Title(main);
        EXPECT_TRUE(Settled(main)) << "the editor's window does not stand still";
        EXPECT_TRUE(input.KeepScreenshot(main, "glyphor-after-hand-over.png")) << input.Error();
    }
    ASSERT_NO_FATAL_FAILURE(Exit());

    // The planner, on its first start, places "Bench 1" from the user
    // library, opened in the Symbol Explorer.
    Mask placed;
    ASSERT_NO_FATAL_FAILURE(PlaceInThePlanner(preview, placed));
    ExpectSameFigure(reopened, placed, "the symbol in the editor and placed by the planner");
    // Both panes are of one height; the editor's is narrower by the content
    // bar it shows at the side, which the planner's first start does not: the
    // figures compare stretched onto one box.
    ASSERT_EQ(paneWidth.size(), 2u);
    EXPECT_LT(paneWidth[0], paneWidth[1]);
    EXPECT_EQ(paneHeight[0], paneHeight[1]);
    std::string panes;
    for (size_t i = 0; i < paneWidth.size(); ++i)
        panes += std::to_string(paneWidth[i]) + "x" + std::to_string(paneHeight[i]) + " ";
    RecordProperty("panes", panes);
    // The planner asks about its changed drawing on the way out: No.
    ASSERT_TRUE(Away() && Keys({ "Alt+F" }) && input.Key("x")) << input.Error();
    if (WaitForEnd(pid, 5000) == -1) {
        const std::vector<PfXWindow> boxes = OtherWindows({ main });
        ASSERT_FALSE(boxes.empty()) << "the planner neither ends nor asks";
        const std::vector<Word> ask = WordsOf(boxes.front(), "glyphor-planner-close-question.png");
        const Word* no = FindWord(ask, "No");
        ASSERT_NE(no, nullptr) << TextOf(ask);
        ASSERT_TRUE(input.Click(boxes.front(), no->x + no->width / 2, no->y + no->height / 2)) << input.Error();
        ASSERT_NE(WaitForEnd(pid, 30000), -1) << "the planner runs on after File > Exit";
    }
}

TEST_F(GlyphorMilestone, AReadOnlyUserLibraryGivesTheFailureMessageAndTheSymbolStaysChanged)
{
    ASSERT_NO_FATAL_FAILURE(StartEditorOnSymbol());
    ASSERT_TRUE(FindStillView()) << "the editor shows no view";
    const Pixel p0 = At(0.30, 0.40), p1 = At(0.70, 0.40);
    ASSERT_TRUE(PickFromMenu("Alt+D", { kLinesPopup, kLineSingleRow }, "glyphor-read-only-line-menu.png")
        && MenusClosed()) << "Draw > Line Single could not be picked";
    ASSERT_TRUE(Click(p0) && Click(p1) && Away()) << input.Error();
    EXPECT_TRUE(Shows({ { (p0.x + p1.x) / 2, p0.y } })) << "the line does not show";
    EXPECT_TRUE(input.KeepScreenshot(main, "glyphor-read-only-line.png")) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();

    // The user library is there, and can no longer be written.
    ASSERT_TRUE(fs::is_regular_file(UserLibrary())) << UserLibrary();
    const std::string before = PfTestReadFile(UserLibrary());
    ASSERT_EQ(::chmod(UserLibrary().c_str(), 0444), 0);
    const PfXWindow dialog = SaveByKeys("Bench 2", "glyphor-read-only-save.png");
    ASSERT_NE(dialog, 0u) << "Ctrl+S opens no \"" << kSaveSymbolTitle << "\": " << input.Error();
    ASSERT_TRUE(ClickOk(dialog)) << "no OK reads on the save dialog " << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone(kSaveSymbolTitle, 30000)) << "OK does not close the save dialog";

    // The failure message names the library it could not write.
    std::vector<PfXWindow> boxes;
    ASSERT_TRUE(input.WaitFor([&] {
        boxes = OtherWindows({ main });
        return !boxes.empty();
    }, 20000)) << "no message after the failed write";
    ASSERT_TRUE(Settled(boxes.front())) << "the message does not stand still";
    const std::vector<Word> message = WordsOf(boxes.front(), "glyphor-read-only-message.png");
    EXPECT_NE(Letters(TextOf(message)).find("user"), std::string::npos)
        << "the message does not name the user library: " << TextOf(message);
    // The button's word alone on its wide face reads as sparse text.
    std::vector<Word> button;
    const Word* ok = FindWord(message, "OK");
    if (!ok) {
        button = ReadSparseWords((folder.Path() / "glyphor-read-only-message.png").string());
        ok = FindWord(button, "OK");
    }
    ASSERT_NE(ok, nullptr) << "no OK on the message: " << TextOf(message) << "/ " << TextOf(button);
    ASSERT_TRUE(input.Click(boxes.front(), ok->x + ok->width / 2, ok->y + ok->height / 2)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return OtherWindows({ main }).empty(); }, 20000)) << "OK does not close the message";
    EXPECT_EQ(PfTestReadFile(UserLibrary()), before) << "the read-only library changed";
    {
        KtSlbRO library;
        ASSERT_TRUE(library.Open(HvFile(UserLibrary().string())));
        EXPECT_LT(library.FindSymbol("Bench 2"), 0);
    }

    // The drawing stays changed: File > Exit asks whether to save it (the
    // question names the untitled symbol); No ends the editor.
    ASSERT_TRUE(Away() && Keys({ "Alt+F" }) && input.Key("x")) << input.Error();
    // The question comes, and the editor has not ended meanwhile. The File
    // menu's popup, which carries the program's name while it closes, is no
    // question.
    bool ended = false;
    const bool asked = input.WaitFor([&] {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            ended = true;
            pid = 0;
            return true;
        }
        boxes = OtherWindows({ main });
        boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [&](PfXWindow w) { return input.IsPopup(w); }),
            boxes.end());
        return !boxes.empty() && input.Sync(boxes.front());
    }, 20000);
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "glyphor-read-only-exit.png")) << input.Error();
    ASSERT_FALSE(ended) << "the editor ended without asking about the changed symbol";
    ASSERT_TRUE(asked) << "File > Exit asks nothing about the changed symbol";
    ASSERT_TRUE(Settled(boxes.front())) << "the question does not stand still";
    const std::vector<Word> ask = WordsOf(boxes.front(), "glyphor-read-only-close-question.png");
    EXPECT_NE(Letters(TextOf(ask)).find("untitledhasbeenchangedsave"), std::string::npos) << TextOf(ask);
    const Word* no = FindWord(ask, "No");
    ASSERT_NE(no, nullptr) << "no No on the question: " << TextOf(ask);
    ASSERT_TRUE(input.Click(boxes.front(), no->x + no->width / 2, no->y + no->height / 2)) << input.Error();
    EXPECT_NE(WaitForEnd(pid, 30000), -1) << "the editor runs on after No";
    ::chmod(UserLibrary().c_str(), 0644);
}

} // namespace
