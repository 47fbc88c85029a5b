// The planner's bars, property painter, properties sheet, Paper Scale bar
// and layers, pens and colours sheet on a first start, through real input
// only. Every button of the Standard, Plotwise, Paper Scale and View Render
// bars shows its command's picture; a press held on the Standard bar's
// window set pops its tools across after half the double-click time, and a
// release over the third runs it and leaves its picture on the set; the
// painter's button stays pushed while it runs. The painter takes a red line
// on layer "Shrub" and paints it over a line and a rectangle by a box
// dragged right to left; Edit > Properties gives the line and the
// rectangle a new pen colour and hatches the rectangle; its Line page
// refuses two equal ends, applies a typed end and one Ctrl+Z takes it
// back. The Paper Scale
// bar sets the drawing's scale and sheet; Options > Layers adds, names,
// colours and locks a layer; Options > Pens and Colors refuses a hatch
// spacing of 0 and names a palette entry. Each saved state is read back by
// the native reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/polys/KtDbPoly.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblPalette.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/vozuruz/VozuruzBarPictures.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The Standard bar's window set, in its order, and the property painter.
const std::vector<int> kWindowSet{ 381, 382, 386, 383, 384, 385 };
constexpr int kCmdPainter = 118;
// The desktop's double-click time (GTK's default, which the virtual
// server's session keeps): a held press pops the set across after half.
constexpr int kDoubleClickMs = 400;
// The colour table's rows: black, red, blue, ...
constexpr int kRed = 1;
// The rows of the Draw menu that lead to a single line and a rectangle.
constexpr MenuRow kRectanglePopup{ 4, 1 };
constexpr MenuRow kRectangle{ 0, 0 };
// Edit > Properties; Options > Pens and Colors and Options > Layers.
constexpr MenuRow kProperties{ 13, 4 };
constexpr MenuRow kPensAndColors{ 0, 0 };
constexpr MenuRow kLayers{ 1, 0 };

// The box of the cell around a bar picture at place: the button's bevel
// and face, two pixels out from the picture and one more for a pushed
// picture's shift.
Box CellAround(Place p) { return { p.x - 4, p.y - 4, 24, 24 }; }

// The pixels of box b of shot, row by row.
std::vector<PfRgba> PixelsOf(const PfImage& shot, const Box& b)
{
    std::vector<PfRgba> out;
    for (int y = b.y; y < b.y + b.height; ++y)
        for (int x = b.x; x < b.x + b.width; ++x)
            out.push_back(shot.Pixel(std::clamp(x, 0, shot.Width() - 1), std::clamp(y, 0, shot.Height() - 1)));
    return out;
}

class VozuruzPainterLayers : public VozuruzPlanner {
protected:
    VozuruzPainterLayers() : VozuruzPlanner("vozuruz-painter-layers") {}

    fs::path Documents() const { return folder.Path() / "home" / "Documents"; }

    // The picture of command on the main window, or its greyed look,
    // waited for.
    Place PictureOf(int command, int timeoutMs = 20000)
    {
        Place at;
        input.WaitFor([&] {
            const PfImage shot = input.Capture(main);
            at = FindImage(shot, Expected(command));
            if (!at.found)
                at = FindImage(shot, Greyed(Expected(command)));
            return at.found;
        }, timeoutMs);
        return at;
    }

    // The drawing of the painter's steps: a new planner drawing with a layer
    // "Shrub" that holds a red line, the painter's source, left on the
    // sheet; kept in the Documents folder as name.vdn.
    void WriteSourceDrawing(const std::string& name)
    {
        std::unique_ptr<KtDwg> dwg = NewPlannerDrawing();
        ASSERT_TRUE(dwg);
        sheetBox = dwg->Variables().DrawingSheet;
        const KtGeBox3d& s = sheetBox;
        const double w = s.Max().x - s.Min().x, h = s.Max().y - s.Min().y;
        source0 = { s.Min().x + 0.08 * w, s.Min().y + 0.70 * h };
        source1 = { s.Min().x + 0.28 * w, s.Min().y + 0.70 * h };
        auto* layers = dynamic_cast<KtTbl_LAYER*>(dwg->GetLayerPtr());
        ASSERT_NE(layers, nullptr);
        defaultLayer = dwg->CurrentLayer();
        shrub = layers->AddLAY("Shrub", "", KtLayer::kEditable, 0, 0, 0, 0);
        ASSERT_NE(shrub, defaultLayer);
        auto* line = new KtDbLine({ source0.x, source0.y, 0 }, { source1.x, source1.y, 0 });
        line->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        line->SetLayer(shrub);
        line->SetPenColor(kRed);
        fs::create_directories(Documents());
        drawing = Documents() / (name + ".vdn");
        const Bytes bytes = Save(*dwg);
        std::ofstream(drawing, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // As the planner will read it: the source red, on "Shrub".
        std::unique_ptr<KtDwg> back = NewDrawing();
        ASSERT_TRUE(Load(*back, bytes));
        const std::vector<KtDbEntity*> all = Entities(*back);
        ASSERT_EQ(all.size(), 1u);
        ASSERT_EQ(all[0]->PenColor(), kRed);
        ASSERT_EQ(all[0]->Layer(), shrub);
        ASSERT_EQ(LayerName(*back, shrub), "Shrub");
    }
    static std::string LayerName(KtDwg& dwg, int handle)
    {
        char name[256] = {};
        KtTblSort* layers = dwg.GetLayerPtr();
        if (!layers || !layers->GetRowName(layers->FindHandle(handle), name, sizeof name))
            return {};
        return name;
    }
    // File > Open and the typed name of the drawing; the sheet maps its
    // sheet box.
    void OpenTheDrawing()
    {
        ASSERT_TRUE(MainHasTheKeys() && Keys({ "Alt+F", "o" })) << input.Error();
        const PfXWindow open = WaitForOpenBox();
        ASSERT_NE(open, 0u) << "no open box";
        ASSERT_TRUE(NameFieldTakesTheTyping(open)) << "the open box's name field does not take the typing";
        ASSERT_TRUE(input.Type(drawing.filename().string()) && input.Key("Return")) << input.Error();
        const std::string stem = drawing.stem().string();
        ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find(stem) != std::string::npos; }, 30000))
            << "the drawing did not open: " << input.Title(main);
        ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();
        ASSERT_TRUE(FindStillSheet()) << "the opened drawing shows no sheet";
        MapSheet(sheetBox);
    }
    // Ctrl+S, and the drawing as the native reader finds it once test
    // answers true of it; the last one read (null when refused) on timeout.
    std::unique_ptr<KtDwg> SaveAndReadWhen(const std::function<bool(KtDwg&)>& test)
    {
        EXPECT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+s" })) << input.Error();
        std::unique_ptr<KtDwg> dwg;
        input.WaitFor([&] {
            if (!FileWritten(input, main, drawing, 10000))
                return false;
            dwg = ReadDrawing(drawing);
            return dwg && test(*dwg);
        }, 60000);
        return dwg;
    }
    // A command from the Draw menu's entity popup, once no other runs; true
    // once the status bar prompts for the command named (lower case) and
    // the main window has the keyboard back: on a busy machine the window
    // manager gives it back late after the menu, and a click before that
    // only gives it the focus.
    bool Draw(const std::vector<MenuRow>& rows, const char* shot, const std::string& name)
    {
        std::vector<MenuRow> path{ kEntityPopup };
        path.insert(path.end(), rows.begin(), rows.end());
        return NoCommandPrompts() && PickFromMenu("Alt+D", path, shot) && MenusClosed()
            && PromptsFor([&](const std::string& prompted) { return prompted.find(name) != std::string::npos; }, 20000)
            && StandsStill(main) && MainHasTheKeys();
    }
    // The entity of the drawing that passes within reach of the world
    // point p, by its kind: the line whose middle is p, the polyline one of
    // whose vertices is p. Null when none.
    static KtDbLine* LineThrough(KtDwg& dwg, Point middle, double reach)
    {
        for (KtDbEntity* e : Entities(dwg))
            if (auto* line = dynamic_cast<KtDbLine*>(e)) {
                const KtGePoint3d a = line->startPoint(), b = line->endPoint();
                if (std::hypot((a.x + b.x) / 2 - middle.x, (a.y + b.y) / 2 - middle.y) <= reach)
                    return line;
            }
        return nullptr;
    }
    static KtDbPoly* PolyAt(KtDwg& dwg, Point corner, double reach)
    {
        for (KtDbEntity* e : Entities(dwg))
            if (auto* poly = dynamic_cast<KtDbPoly*>(e)) {
                KtGePoly shape;
                if (!poly->GetPOLY(shape))
                    continue;
                for (uint32_t i = 0; i < shape.m_count; ++i)
                    if (std::hypot(shape.m_points[i].x - corner.x, shape.m_points[i].y - corner.y) <= reach)
                        return poly;
            }
        return nullptr;
    }
    // A new top-level window of the planner's that is neither the main
    // window nor a popup, once it stands still; 0 when none came.
    PfXWindow NewBox(const std::vector<PfXWindow>& before, int timeoutMs = 30000)
    {
        PfXWindow found = 0;
        input.WaitFor([&] {
            for (PfXWindow w : input.TopLevels())
                if (w != main && input.IsMapped(w) && !input.IsPopup(w)
                    && std::find(before.begin(), before.end(), w) == before.end())
                    found = w;
            return found != 0;
        }, timeoutMs);
        if (found == 0 || !input.Sync(found) || StillGeometry(found).width == 0 || !StandsStill(found))
            return 0;
        return found;
    }
    // A click on first and a Shift-click on second, each seen taken: the
    // entity shows in the selection's magenta; one a busy machine did not
    // take is given again.
    bool Highlighted(Pixel p)
    {
        return input.WaitFor([&] {
            const PfImage shot = input.Capture(main);
            for (int y = p.y - 4; y <= p.y + 4; ++y)
                for (int x = p.x - 4; x <= p.x + 4; ++x) {
                    const PfRgba c = shot.Pixel(x, y);
                    if (c.r > 180 && c.b > 180 && c.g < 120)
                        return true;
                }
            return false;
        }, 8000);
    }
    void SelectBoth(Pixel first, Pixel second)
    {
        for (int attempt = 0; attempt < 3 && !Highlighted(first); ++attempt)
            ASSERT_TRUE(Click(first) && Away()) << input.Error();
        for (int attempt = 0; attempt < 3 && !Highlighted(second); ++attempt) {
            ASSERT_TRUE(input.MoveTo(main, second.x, second.y) && input.KeyDown("Shift") && input.Sync(main)) << input.Error();
            ASSERT_TRUE(Click(second) && input.KeyUp("Shift") && input.Sync(main) && Away()) << input.Error();
        }
        ASSERT_TRUE(StandsStill(main)) << input.Error();
        EXPECT_TRUE(Highlighted(first) && Highlighted(second)) << "the two entities are not both selected";
    }
    // The words tesseract reads in window, its picture kept as name.
    std::vector<Word> WordsOf(PfXWindow window, const std::string& name)
    {
        const fs::path png = folder.Path() / name;
        if (!input.Screenshot(window, png.string()))
            return {};
        input.KeepScreenshot(window, name);
        // Sparse text: the words of buttons, tabs, cells and the selected
        // row's white on blue read too.
        return ReadSparseWords(png.string());
    }
    // The first word that reads as text (letters only), or null.
    // The check boxes of the edit bar: white squares of 11 to 16 pixels
    // along its band, left to right.
    std::vector<Box> EditBarBoxes()
    {
        Band bar;
        std::vector<Box> boxes, last;
        input.WaitFor([&] {
            if (!input.Sync(main))
                return false;
            const PfImage shot = input.Capture(main);
            bar = EditBar(shot, sheet.inside.y);
            if (!bar.found)
                return false;
            boxes.clear();
            const Box& band = bar.box;
            for (int y = band.y; y < band.y + band.height; ++y)
                for (int x = band.x; x < band.x + band.width; ++x) {
                    if (!IsWhite(shot.Pixel(x, y)) || (x > 0 && IsWhite(shot.Pixel(x - 1, y)))
                        || (y > 0 && IsWhite(shot.Pixel(x, y - 1))))
                        continue;
                    int w = 0, h = 0;
                    while (x + w < shot.Width() && IsWhite(shot.Pixel(x + w, y)))
                        ++w;
                    while (y + h < shot.Height() && IsWhite(shot.Pixel(x, y + h)))
                        ++h;
                    if (w >= 11 && w <= 16 && h >= 11 && h <= 16)
                        boxes.push_back({ x, y, w, h });
                }
            std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.x < b.x; });
            // Two looks in a row find the same boxes: the bar has settled.
            const bool same = !boxes.empty() && boxes == last;
            last = boxes;
            return same;
        }, 20000);
        return boxes;
    }
    // Whether the check box b of shot shows a tick: dark pixels inside it.
    static bool Ticked(const PfImage& shot, const Box& b)
    {
        int dark = 0;
        for (int y = b.y; y < b.y + b.height; ++y)
            for (int x = b.x; x < b.x + b.width; ++x) {
                const PfRgba c = shot.Pixel(x, y);
                dark += c.r < 100 && c.g < 100 && c.b < 100;
            }
        return dark >= 6;
    }
    // The last word that reads as text, or null.
    static const Word* LastWordReading(const std::vector<Word>& words, const std::string& text)
    {
        const Word* last = nullptr;
        for (const Word& w : words)
            if (Read(w.text) == Read(text))
                last = &w;
        return last;
    }
    // OCR reads a 1 as l, I or | at times: they compare alike.
    static std::string Read(const std::string& text)
    {
        std::string out = Letters(text);
        for (char& c : out)
            if (c == 'l' || c == 'i')
                c = '1';
        return out;
    }
    static const Word* WordReading(const std::vector<Word>& words, const std::string& text)
    {
        for (const Word& w : words)
            if (Read(w.text) == Read(text))
                return &w;
        return nullptr;
    }

    // The names of the drawing's layers, in the table's order.
    static std::vector<std::string> LayerNames(KtDwg& dwg)
    {
        std::vector<std::string> names;
        KtTblSort* layers = dwg.GetLayerPtr();
        int first = 0;
        unsigned count = 0;
        if (!layers)
            return names;
        layers->GetRange(&first, &count);
        for (int row = first; row < first + int(count); ++row) {
            char name[256] = {};
            if (layers->GetRowName(row, name, sizeof name) && *name)
                names.push_back(name);
        }
        return names;
    }
    // The record of the layer named name, or null.
    static std::unique_ptr<KtLayer> FindLayer(KtDwg& dwg, const std::string& name)
    {
        auto* layers = dynamic_cast<KtTbl_LAYER*>(dwg.GetLayerPtr());
        if (!layers)
            return nullptr;
        int first = 0;
        unsigned count = 0;
        layers->GetRange(&first, &count);
        for (int row = first; row < first + int(count); ++row) {
            char text[256] = {};
            if (!layers->GetRowName(row, text, sizeof text) || name != text)
                continue;
            auto layer = std::make_unique<KtLayer>();
            if (layers->GetLayer(layers->RowToLayer(row), *layer))
                return layer;
        }
        return nullptr;
    }
    // The drop arrows of the bars' row of at, right of it and its 22-pixel
    // button: a dark run of 5 to 9 pixels with a run 2 shorter centred
    // under it, left to right.
    static std::vector<Pixel> DropArrowsRightOf(const PfImage& shot, Place at)
    {
        const auto dark = [](const PfRgba& p) { return p.r < 80 && p.g < 80 && p.b < 80; };
        std::vector<Pixel> arrows;
        for (int y = std::max(1, at.y - 4); y < std::min(shot.Height() - 1, at.y + 20); ++y)
            for (int x = at.x + 22; x < std::min(shot.Width(), at.x + 900);) {
                int end = x;
                while (end < shot.Width() && dark(shot.Pixel(end, y)))
                    ++end;
                const int n = end - x;
                if (n >= 5 && n <= 9) {
                    bool below = !dark(shot.Pixel(x, y + 1)) && !dark(shot.Pixel(end - 1, y + 1));
                    for (int i = x + 1; i < end - 1; ++i)
                        below = below && dark(shot.Pixel(i, y + 1));
                    bool above = true;
                    for (int i = x; i < end; ++i)
                        above = above && !dark(shot.Pixel(i, y - 1));
                    if (below && above)
                        arrows.push_back({ (x + end - 1) / 2, y + 1 });
                }
                x = std::max(end, x + 1);
            }
        // One arrow per column.
        std::sort(arrows.begin(), arrows.end(), [](const Pixel& a, const Pixel& b) { return a.x < b.x; });
        std::vector<Pixel> out;
        for (const Pixel& a : arrows)
            if (out.empty() || a.x - out.back().x > 4)
                out.push_back(a);
        return out;
    }
    // A click on the drop arrow of the main window, and in the list it opens
    // the row that reads text (letters only), scrolled to by the wheel; its
    // picture kept as shot. False, with the step on the error stream, when
    // no list opened or no row read so.
    bool PickListRow(Pixel arrow, const std::string& text, const std::string& shot)
    {
        const std::vector<PfXWindow> beforeList = input.TopLevels();
        if (!MainHasTheKeys() || !Click(arrow))
            return false;
        PfXWindow list = 0;
        input.WaitFor([&] {
            for (PfXWindow w : input.TopLevels())
                if (w != main && input.IsMapped(w) && std::find(beforeList.begin(), beforeList.end(), w) == beforeList.end()
                    && input.Geometry(w).height > 40)
                    list = w;
            return list != 0;
        }, 20000);
        if (list == 0 || StillGeometry(list).width == 0 || !StandsStill(list)) {
            std::cerr << "the drop arrow at " << arrow.x << ", " << arrow.y << " opened no list" << std::endl;
            input.KeepScreenshot(input.Root(), "failed-" + shot);
            return false;
        }
        const PfXRect frame = input.Geometry(list);
        std::string read;
        for (int turn = 0; turn < 40; ++turn) {
            const std::vector<Word> words = WordsOf(list, shot);
            for (const Word& w : words)
                if (Read(w.text) == Read(text)) {
                    if (!input.Click(list, w.x + w.width / 2, w.y + w.height / 2)) {
                        std::cerr << "the click on " << text << " was not sent: " << input.Error() << std::endl;
                        return false;
                    }
                    if (!input.WaitFor([&] { return !input.IsMapped(list); }, 20000)) {
                        std::cerr << "the list stays open after a click on " << text << std::endl;
                        input.KeepScreenshot(input.Root(), "failed-" + shot);
                        return false;
                    }
                    return input.Sync(main) && Away();
                }
            // Three notches down the list, once it has scrolled.
            read = TextOf(words);
            for (int notch = 0; notch < 3; ++notch)
                if (!input.Wheel(list, int(frame.width) / 2, int(frame.height) / 2, -1) || !input.Sync(list)) {
                    std::cerr << "the wheel over the list was not taken: " << input.Error() << std::endl;
                    return false;
                }
            if (!StandsStill(list)) {
                std::cerr << "the list does not stand still" << std::endl;
                return false;
            }
        }
        std::cerr << "the list shows no row " << text << "; it read " << read << std::endl;
        return false;
    }
    // A click on the palette grid's cell of the colour rgb (an entry's, as
    // the native reader found it): the middle of the first run of at least
    // 6 by 6 pixels of that colour in the sheet's picture.
    bool ChoosePaletteColour(PfXWindow sheetWindow, PfColorRef rgb)
    {
        const PfImage shot = input.Capture(sheetWindow);
        const PfRgba colour = PfRgba::Opaque(PfRefRed(rgb), PfRefGreen(rgb), PfRefBlue(rgb));
        const auto square = [&](int x, int y) {
            for (int j = 0; j < 6; ++j)
                for (int i = 0; i < 6; ++i)
                    if (x + i >= shot.Width() || y + j >= shot.Height() || shot.Pixel(x + i, y + j) != colour)
                        return false;
            return true;
        };
        for (int y = 0; y < shot.Height(); ++y)
            for (int x = 0; x < shot.Width(); ++x)
                if (square(x, y))
                    return input.Click(sheetWindow, x + 3, y + 3) && input.Sync(sheetWindow);
        ADD_FAILURE() << "the Palette page shows no cell of the colour " << std::hex << rgb;
        input.KeepScreenshot(sheetWindow, "failed-palette-grid.png");
        return false;
    }
    // R, G, B and the name typed into the palette page's fields: the name's
    // field found right of its label, the others reached from it by
    // Shift+Tab (B, then G, then R, past the Pick button).
    bool TypeEntry(PfXWindow sheetWindow, const std::vector<Word>& words, const std::string& r, const std::string& g,
        const std::string& b, const std::string& name)
    {
        const Word* label = WordReading(words, "Name:");
        if (!label) {
            ADD_FAILURE() << "the Palette page shows no Name: " << TextOf(words);
            return false;
        }
        const auto typed = [&](const std::string& text) {
            return input.Key("Ctrl+a") && input.Sync(sheetWindow) && input.Type(text) && input.Sync(sheetWindow);
        };
        return input.Click(sheetWindow, label->x + label->width + 40, label->y + label->height / 2)
            && input.Sync(sheetWindow) && typed(name) && input.Key("Shift+Tab") && input.Key("Shift+Tab")
            && input.Sync(sheetWindow) && typed(b) && input.Key("Shift+Tab") && input.Sync(sheetWindow) && typed(g)
            && input.Key("Shift+Tab") && input.Sync(sheetWindow) && typed(r);
    }
    // A click on the button that reads text among words.
    bool PressButton(PfXWindow window, const std::vector<Word>& words, const std::string& text)
    {
        const Word* button = WordReading(words, text);
        if (!button) {
            ADD_FAILURE() << "no button " << text << ": " << TextOf(words);
            return false;
        }
        return input.Click(window, button->x + button->width / 2, button->y + button->height / 2);
    }

    fs::path drawing;
    KtGeBox3d sheetBox;
    Point source0, source1;
    int defaultLayer = 0, shrub = 0;
};

// ---- The bars ---------------------------------------------------------------------------

TEST_F(VozuruzPainterLayers, TheBarsShowPicturesAndTheWindowSetPopsAcrossAfterHalfTheDoubleClickTime)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";

    // No button of the four bars shows an id or a stand-in.
    const std::map<int, std::string> wanted = FirstStartBarButtons();
    ASSERT_GT(wanted.size(), 20u);
    ExpectBarPictures(input, main, wanted, "painter-layers-bars.png");

    // A press held on the window set: nothing pops across before half the
    // double-click time, then the row of the set's six tools in its order,
    // on one row left to right.
    const Place set = PictureOf(kWindowSet[0]);
    ASSERT_TRUE(set.found) << "the Standard bar shows no window set";
    const std::vector<PfXWindow> popupsBefore = PopupsOnTop();
    ASSERT_TRUE(input.MoveTo(main, set.x + 8, set.y + 8) && input.Sync(main)) << input.Error();
    const Clock::time_point pressed = Clock::now();
    ASSERT_TRUE(input.Press(1)) << input.Error();
    {
        // A look finished before half the time has gone cannot show the row.
        const std::vector<PfXWindow> early = PopupsOnTop();
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - pressed).count();
        if (elapsed < kDoubleClickMs / 2) {
            EXPECT_EQ(early.size(), popupsBefore.size()) << "the set popped across " << elapsed << " ms after the press";
        }
    }
    const PfXWindow row = PopupSince(popupsBefore, 0, -1, 20000);
    ASSERT_NE(row, 0u) << "the held press popped no row across";
    const PfXRect at = StillGeometry(row);
    PfImage screen;
    ASSERT_TRUE(PopupStill(at, screen)) << "the row does not stand still";
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "painter-layers-window-set-across.png")) << input.Error();
    KeepPart(screen, { at.x, at.y, int(at.width), int(at.height) }, "painter-layers-window-set-row.png");
    // New Window, Cascade, Arrange Icons and Close All are greyed: their
    // commands are not built yet.
    const std::set<int> greyed{ 381, 383, 384, 385 };
    std::vector<Place> tools;
    for (int command : kWindowSet) {
        const PfImage picture = greyed.count(command) ? Greyed(Expected(command)) : Expected(command);
        tools.push_back(FindImageIn(screen, picture, { at.x, at.y, int(at.width), int(at.height) }));
        EXPECT_TRUE(tools.back().found) << "the row shows no " << (greyed.count(command) ? "greyed " : "")
                                        << "picture of " << command;
    }
    ASSERT_EQ(tools.size(), 6u);
    for (size_t i = 1; i < tools.size(); ++i)
        if (tools[i].found && tools[i - 1].found) {
            EXPECT_GT(tools[i].x, tools[i - 1].x) << kWindowSet[i] << " is not right of " << kWindowSet[i - 1];
            EXPECT_EQ(tools[i].y, tools[i - 1].y) << kWindowSet[i] << " is not on the row of " << kWindowSet[i - 1];
        }
    // The release over the third tool runs it, closes the row and leaves
    // its picture on the set's button.
    ASSERT_TRUE(tools[2].found);
    ASSERT_TRUE(input.MoveTo(input.Root(), tools[2].x + 8, tools[2].y + 8) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.Release(1) && input.Sync(main)) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return !input.IsMapped(row); }, 20000)) << "the row stays after the release";
    ASSERT_TRUE(Away()) << input.Error();
    // The released tool becomes the set's shown tool once its command
    // starts.
    const bool shows386 = input.WaitFor([&] {
        const PfImage shot = input.Capture(main);
        return ImageAt(shot, Expected(kWindowSet[2]), set.x, set.y) && !ImageAt(shot, Expected(kWindowSet[0]), set.x, set.y);
    }, 20000);
    EXPECT_TRUE(input.KeepScreenshot(main, "painter-layers-window-set-chosen.png")) << input.Error();
    EXPECT_TRUE(shows386) << "the window set does not show the picture of 386 after its release";
}

// ---- The painter and the properties sheet ---------------------------------------------

TEST_F(VozuruzPainterLayers, ThePaintersBoxPaintsTheLineAndTheRectangleAndThePropertiesSheetHatchesTheRectangle)
{
    ASSERT_NO_FATAL_FAILURE(WriteSourceDrawing("painter"));
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_NO_FATAL_FAILURE(OpenTheDrawing());
    const double reach = 2 * std::max(perPixelX, perPixelY);

    // A line and a rectangle drawn right of the source.
    const Pixel l0 = At(0.45, 0.30), l1 = At(0.65, 0.30);
    ASSERT_TRUE(Draw({ kLinePopup, kLineSingle }, "painter-layers-menu-line.png", "line"));
    ASSERT_TRUE(Click(l0) && Click(l1) && Away()) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
    const Pixel r0 = At(0.45, 0.45), r1 = At(0.65, 0.65);
    ASSERT_TRUE(Draw({ kRectanglePopup, kRectangle }, "painter-layers-menu-rectangle.png", "rectangle"));
    ASSERT_TRUE(Click(r0) && Click(r1) && Away()) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
    const Pixel lineMiddle{ (l0.x + l1.x) / 2, l0.y }, rectTop{ (r0.x + r1.x) / 2, r0.y };
    const Pixel sourceMiddle = Screen({ (source0.x + source1.x) / 2, source0.y });
    ASSERT_TRUE(InkShows({ lineMiddle, rectTop, sourceMiddle })) << "the line, the rectangle or the source does not show";
    EXPECT_TRUE(input.KeepScreenshot(main, "painter-layers-drawn.png")) << input.Error();
    const Point lineAt = World(lineMiddle), cornerAt = World(r0);

    // As saved: the new line and the rectangle on the drawing's first layer,
    // black; the source red on "Shrub".
    int black = -1, drawnLayer = -1;
    {
        std::unique_ptr<KtDwg> dwg = SaveAndReadWhen([&](KtDwg& d) { return Entities(d).size() == 3; });
        ASSERT_TRUE(dwg) << "the native reader refuses the saved drawing";
        KtDbLine* line = LineThrough(*dwg, lineAt, reach);
        KtDbPoly* rect = PolyAt(*dwg, cornerAt, reach);
        ASSERT_TRUE(line && rect) << "the drawn line or rectangle is not where it was clicked";
        drawnLayer = line->Layer();
        EXPECT_EQ(rect->Layer(), drawnLayer);
        EXPECT_NE(LayerName(*dwg, drawnLayer), "Shrub");
        black = line->PenColor();
        KtDbLine* source = LineThrough(*dwg, { (source0.x + source1.x) / 2, source0.y }, reach);
        ASSERT_TRUE(source);
        EXPECT_EQ(LayerName(*dwg, source->Layer()), "Shrub") << "the opened source is no longer on Shrub";
        EXPECT_NE(black, kRed);
        EXPECT_EQ(rect->PenColor(), black);
    }

    // The painter's button stays pushed while the painter runs, with the
    // pointer away from it, and rests again once Escape ends it.
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    const Place painter = PictureOf(kCmdPainter);
    ASSERT_TRUE(painter.found) << "the Standard bar shows no painter";
    const Box cell = CellAround(painter);
    const std::vector<PfRgba> resting = PixelsOf(input.Capture(main), cell);
    // On a busy machine a click that gave the main window back its
    // keyboard may start nothing: the button is clicked again while no
    // command prompts.
    const auto startPainter = [&] {
        if (!NoCommandPrompts())
            return false;
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!MainHasTheKeys() || !input.Click(main, painter.x + 8, painter.y + 8) || !input.Sync(main) || !Away())
                return false;
            if (input.WaitFor([&] { return PromptedCommand().find("painter") != std::string::npos; }, 10000))
                return true;
        }
        return true;
    };
    ASSERT_TRUE(startPainter()) << input.Error();
    EXPECT_TRUE(CommandPrompts()) << "the painter's button starts no command";
    // Pushed: the cell no longer rests, and the picture, moved in by at most
    // a pixel, still shows in it.
    const auto pushed = [&] {
        const PfImage shot = input.Capture(main);
        return PixelsOf(shot, cell) != resting && FindImageIn(shot, Expected(kCmdPainter), cell).found;
    };
    EXPECT_TRUE(input.WaitFor(pushed, 20000)) << "the painter's button does not show pushed";
    EXPECT_TRUE(input.KeepScreenshot(main, "painter-layers-painter-pushed.png")) << input.Error();
    // Still pushed once the window stands still: not a press's passing look.
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    EXPECT_TRUE(pushed()) << "the painter's button does not stay pushed";
    ASSERT_TRUE(Keys({ "Escape" }) && Away()) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return PixelsOf(input.Capture(main), cell) == resting; }, 20000))
        << "the painter's button stays pushed after Escape";
    EXPECT_TRUE(NoCommandPrompts()) << "Escape does not end the painter";
    EXPECT_TRUE(input.KeepScreenshot(main, "painter-layers-painter-ended.png")) << input.Error();

    // The painter takes the source with a click: its edit bar shows the
    // properties it paints, the layer and the colour ticked.
    ASSERT_TRUE(startPainter()) << input.Error();
    ASSERT_TRUE(CommandPrompts()) << "the painter does not start";
    ASSERT_TRUE(Click(sourceMiddle) && Away()) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "painter-layers-source-taken.png")) << input.Error();
    // The edit bar's boxes of what the painter paints: the source's layer,
    // colour, style and width; a click ticks each that is not ticked.
    std::vector<Box> boxes = EditBarBoxes();
    ASSERT_GE(boxes.size(), 2u) << "the painter's edit bar shows no boxes of the properties it paints";
    // A click a busy machine did not take is given again.
    for (const Box& b : boxes)
        for (int attempt = 0; attempt < 3 && !Ticked(input.Capture(main), b); ++attempt) {
            ASSERT_TRUE(Click({ b.CentreX(), b.CentreY() }) && Away()) << input.Error();
            input.WaitFor([&] { return Ticked(input.Capture(main), b); }, 10000);
        }
    EXPECT_TRUE(input.WaitFor([&] {
        const PfImage shot = input.Capture(main);
        return std::all_of(boxes.begin(), boxes.end(), [&](const Box& b) { return Ticked(shot, b); });
    }, 20000)) << "the painter's boxes do not all show ticked";
    EXPECT_TRUE(input.KeepScreenshot(main, "painter-layers-boxes-ticked.png")) << input.Error();
    // A box dragged from right to left over the line and the rectangle,
    // meeting them, the source outside it.
    const Pixel boxFrom = At(0.70, 0.25), boxTo = At(0.55, 0.70);
    ASSERT_TRUE(DragBy(boxFrom, boxTo) && Away()) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "painter-layers-painted.png")) << input.Error();
    ASSERT_TRUE(Keys({ "Escape", "Escape" }) && NoCommandPrompts()) << input.Error();

    // Saved, both are red on "Shrub"; the source is as it was.
    {
        std::unique_ptr<KtDwg> dwg = SaveAndReadWhen([&](KtDwg& d) {
            KtDbLine* line = LineThrough(d, lineAt, reach);
            return line && line->PenColor() == kRed;
        });
        ASSERT_TRUE(dwg) << "the native reader refuses the painted drawing";
        KtDbLine* line = LineThrough(*dwg, lineAt, reach);
        KtDbPoly* rect = PolyAt(*dwg, cornerAt, reach);
        ASSERT_TRUE(line && rect);
        EXPECT_EQ(line->PenColor(), kRed) << "the box did not paint the line's colour";
        EXPECT_EQ(rect->PenColor(), kRed) << "the box did not paint the rectangle's colour";
        EXPECT_EQ(LayerName(*dwg, line->Layer()), "Shrub") << "the box did not paint the line's layer";
        EXPECT_EQ(LayerName(*dwg, rect->Layer()), "Shrub") << "the box did not paint the rectangle's layer";
        KtDbLine* source = LineThrough(*dwg, { (source0.x + source1.x) / 2, source0.y }, reach);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->PenColor(), kRed);
    }
    // Ctrl+Z gives both back their colour and layer.
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+z" }) && Away()) << input.Error();
    {
        std::unique_ptr<KtDwg> dwg = SaveAndReadWhen([&](KtDwg& d) {
            KtDbLine* line = LineThrough(d, lineAt, reach);
            return line && line->PenColor() == black;
        });
        ASSERT_TRUE(dwg);
        KtDbLine* line = LineThrough(*dwg, lineAt, reach);
        KtDbPoly* rect = PolyAt(*dwg, cornerAt, reach);
        ASSERT_TRUE(line && rect);
        EXPECT_EQ(line->PenColor(), black) << "Ctrl+Z did not restore the line's colour";
        EXPECT_EQ(rect->PenColor(), black) << "Ctrl+Z did not restore the rectangle's colour";
        EXPECT_EQ(line->Layer(), drawnLayer) << "Ctrl+Z did not restore the line's layer";
        EXPECT_EQ(rect->Layer(), drawnLayer) << "Ctrl+Z did not restore the rectangle's layer";
    }

    // The line and the rectangle selected: Edit > Properties shows the
    // sheet with the Pattern Settings.
    ASSERT_NO_FATAL_FAILURE(SelectBoth(lineMiddle, rectTop));
    EXPECT_TRUE(input.KeepScreenshot(main, "painter-layers-two-selected.png")) << input.Error();
    const std::vector<PfXWindow> before = input.TopLevels();
    ASSERT_TRUE(PickFromMenu("Alt+E", { kProperties }, "painter-layers-menu-properties.png")) << input.Error();
    const PfXWindow sheetBoxWindow = NewBox(before);
    ASSERT_NE(sheetBoxWindow, 0u) << "Edit > Properties shows no sheet";
    std::vector<Word> words = WordsOf(sheetBoxWindow, "painter-layers-properties.png");
    ASSERT_TRUE(WordReading(words, "Pattern") && WordReading(words, "Settings"))
        << "the sheet shows no Pattern Settings: " << TextOf(words);
    // A list is given the keys by a click, which opens its rows, and
    // Escape, which closes them; Down then takes the next row.
    const auto nextRows = [&](const char* label, int downs) {
        const Word* at = WordReading(words, label);
        if (!at)
            return ::testing::AssertionFailure() << "the sheet shows no " << label << ": " << TextOf(words);
        // The lists stand in one column, right of the longest label.
        const int x = int(input.Geometry(sheetBoxWindow).width) * 6 / 10, y = at->y + at->height / 2;
        const std::vector<PfXWindow> shown = input.TopLevels();
        if (!input.Click(sheetBoxWindow, x, y) || !input.Sync(sheetBoxWindow))
            return ::testing::AssertionFailure() << input.Error();
        // The rows' popup, once it has come, goes with Escape.
        if (input.WaitFor([&] { return IsPopupUp(); }, 5000) && !(input.Key("Escape") && input.Sync(sheetBoxWindow)))
            return ::testing::AssertionFailure() << input.Error();
        if (!input.WaitFor([&] { return !IsPopupUp(); }, 10000))
            return ::testing::AssertionFailure() << "the rows of " << label << " stay open";
        for (int i = 0; i < downs; ++i)
            if (!input.Key("Down") || !input.Sync(sheetBoxWindow))
                return ::testing::AssertionFailure() << input.Error();
        return ::testing::AssertionSuccess();
    };
    // A new colour; the Mode list's rows are None, Solid, Hatch, ...: two
    // down from None is Hatch; a hatch row.
    EXPECT_TRUE(nextRows("Color:", 1));
    EXPECT_TRUE(nextRows("Mode:", 2));
    EXPECT_TRUE(nextRows("Hatch:", 1));
    ASSERT_TRUE(StandsStill(sheetBoxWindow)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(sheetBoxWindow, "painter-layers-properties-chosen.png")) << input.Error();
    words = WordsOf(sheetBoxWindow, "painter-layers-properties-chosen.png");
    const Word* ok = WordReading(words, "OK");
    ASSERT_TRUE(ok) << "the sheet shows no OK: " << TextOf(words);
    ASSERT_TRUE(input.Click(sheetBoxWindow, ok->x + ok->width / 2, ok->y + ok->height / 2)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return !input.IsMapped(sheetBoxWindow); }, 20000)) << "OK does not close the sheet";
    ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();
    // Saved: both pens take one new colour, only the rectangle is hatched.
    {
        std::unique_ptr<KtDwg> dwg = SaveAndReadWhen([&](KtDwg& d) {
            KtDbLine* line = LineThrough(d, lineAt, reach);
            return line && line->PenColor() != black;
        });
        ASSERT_TRUE(dwg);
        KtDbLine* line = LineThrough(*dwg, lineAt, reach);
        KtDbPoly* rect = PolyAt(*dwg, cornerAt, reach);
        ASSERT_TRUE(line && rect);
        EXPECT_NE(line->PenColor(), black) << "the sheet did not change the line's pen colour";
        EXPECT_EQ(rect->PenColor(), line->PenColor()) << "the sheet did not give the rectangle the same pen colour";
        int32_t method = -1, index = -1;
        rect->Pattern(method, index);
        EXPECT_EQ(method, 2) << "the rectangle is not hatched";
        EXPECT_GE(index, 0) << "the rectangle has no hatch row";
        line->Pattern(method, index);
        EXPECT_NE(method, 2) << "the line was hatched";
    }
}

// ---- The properties sheet's entity pages -------------------------------------------------

TEST_F(VozuruzPainterLayers, ThePropertiesSheetShowsTheLinesPageWhichRefusesAnEndOnItsStartAndOneUndoTakesTheEditBack)
{
    ASSERT_NO_FATAL_FAILURE(WriteSourceDrawing("entity-pages"));
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_NO_FATAL_FAILURE(OpenTheDrawing());
    const double reach = 2 * std::max(perPixelX, perPixelY);
    const Pixel l0 = At(0.45, 0.30), l1 = At(0.65, 0.30);
    ASSERT_TRUE(Draw({ kLinePopup, kLineSingle }, "entity-pages-menu-line.png", "line"));
    ASSERT_TRUE(Click(l0) && Click(l1) && Away()) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
    const Pixel r0 = At(0.45, 0.45), r1 = At(0.65, 0.65);
    ASSERT_TRUE(Draw({ kRectanglePopup, kRectangle }, "entity-pages-menu-rectangle.png", "rectangle"));
    ASSERT_TRUE(Click(r0) && Click(r1) && Away()) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
    const Pixel lineMiddle{ (l0.x + l1.x) / 2, l0.y }, rectTop{ (r0.x + r1.x) / 2, r0.y };
    ASSERT_TRUE(InkShows({ lineMiddle, rectTop })) << "the line or the rectangle does not show";
    const Point lineAt = World(lineMiddle);
    KtGePoint3d drawnStart, drawnEnd;
    {
        std::unique_ptr<KtDwg> dwg = SaveAndReadWhen([&](KtDwg& d) { return Entities(d).size() == 3; });
        ASSERT_TRUE(dwg) << "the native reader refuses the saved drawing";
        KtDbLine* line = LineThrough(*dwg, lineAt, reach);
        ASSERT_TRUE(line) << "the drawn line is not where it was clicked";
        drawnStart = line->startPoint();
        drawnEnd = line->endPoint();
    }

    // The line and the rectangle selected, Edit > Properties: General, then
    // a page for the line's kind, titled as the kind's table names it.
    ASSERT_NO_FATAL_FAILURE(SelectBoth(lineMiddle, rectTop));
    const std::vector<PfXWindow> before = input.TopLevels();
    ASSERT_TRUE(PickFromMenu("Alt+E", { kProperties }, "entity-pages-menu-properties.png")) << input.Error();
    const PfXWindow sheetBox = NewBox(before);
    ASSERT_NE(sheetBox, 0u) << "Edit > Properties shows no sheet";
    std::vector<Word> words = WordsOf(sheetBox, "entity-pages-general.png");
    // The tabs stand above every field: the topmost word of each title.
    const auto tab = [&](const std::string& title) -> const Word* {
        const Word* top = nullptr;
        for (const Word& w : words)
            if (Read(w.text) == Read(title) && (!top || w.y < top->y))
                top = &w;
        return top;
    };
    ASSERT_TRUE(tab("General") && tab("Line")) << "the sheet shows no General and Line tabs: " << TextOf(words);
    // Copies: the words are read again below.
    const Word general = *tab("General"), linePage = *tab("Line");
    EXPECT_LT(std::abs(general.y - linePage.y), general.height) << "General and Line are not tabs of one row";
    EXPECT_LT(general.x, linePage.x) << "the Line page does not follow General";

    // The Line page: its four fields, a row each, labelled Start X, Start
    // Y, End X, End Y; a field is given the keys by a click right of its
    // label and its text replaced.
    const int tabX = linePage.x + linePage.width / 2, tabY = linePage.y + linePage.height / 2;
    std::vector<Word> starts, ends;
    input.WaitFor([&] {
        if (!input.Click(sheetBox, tabX, tabY) || !input.Sync(sheetBox) || !StandsStill(sheetBox))
            return false;
        words = WordsOf(sheetBox, "entity-pages-line.png");
        starts.clear();
        ends.clear();
        for (const Word& w : words)
            if (w.y > linePage.y + linePage.height) {
                if (Read(w.text) == Read("Start"))
                    starts.push_back(w);
                else if (Read(w.text) == Read("End"))
                    ends.push_back(w);
            }
        return starts.size() == 2 && ends.size() == 2;
    }, 40000);
    ASSERT_EQ(starts.size(), 2u) << "the Line page shows no Start X and Start Y: " << TextOf(words);
    ASSERT_EQ(ends.size(), 2u) << "the Line page shows no End X and End Y: " << TextOf(words);
    const auto byRow = [](const Word& a, const Word& b) { return a.y < b.y; };
    std::sort(starts.begin(), starts.end(), byRow);
    std::sort(ends.begin(), ends.end(), byRow);
    const int fieldX = int(input.Geometry(sheetBox).width) * 6 / 10;
    const auto typeInto = [&](const Word& label, const std::string& text) {
        return input.Click(sheetBox, fieldX, label.y + label.height / 2) && input.Sync(sheetBox)
            && input.Key("Ctrl+a") && input.Type(text) && input.Sync(sheetBox);
    };
    const Word* ok = WordReading(words, "OK");
    ASSERT_TRUE(ok) << "the sheet shows no OK: " << TextOf(words);
    const int okX = ok->x + ok->width / 2, okY = ok->y + ok->height / 2;

    // Both ends typed at the origin: OK tells "Points can't be the same."
    // and the sheet stays.
    for (const Word& label : { starts[0], starts[1], ends[0], ends[1] })
        ASSERT_TRUE(typeInto(label, "0")) << input.Error();
    ASSERT_TRUE(StandsStill(sheetBox)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(sheetBox, "entity-pages-same-points.png")) << input.Error();
    std::vector<PfXWindow> shown = input.TopLevels();
    ASSERT_TRUE(input.Click(sheetBox, okX, okY)) << input.Error();
    const PfXWindow refusal = NewBox(shown);
    ASSERT_NE(refusal, 0u) << "OK with two equal ends tells nothing";
    const std::vector<Word> told = WordsOf(refusal, "entity-pages-refused.png");
    EXPECT_TRUE(WordReading(told, "Points") && WordReading(told, "same")) << "the message reads: " << TextOf(told);
    ASSERT_TRUE(input.Key("Return")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return !input.IsMapped(refusal); }, 20000)) << "the message does not go with Return";
    ASSERT_TRUE(input.IsMapped(sheetBox)) << "the refused sheet closed";

    // The end moved 4 feet along x: OK applies it and closes the sheet.
    ASSERT_TRUE(typeInto(ends[0], "4'")) << input.Error();
    ASSERT_TRUE(input.Click(sheetBox, okX, okY)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return !input.IsMapped(sheetBox); }, 20000)) << "OK does not close the sheet";
    ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();
    const auto lineFrom = [](KtDwg& d, const KtGePoint3d& a, const KtGePoint3d& b) -> KtDbLine* {
        for (KtDbEntity* e : Entities(d))
            if (auto* line = dynamic_cast<KtDbLine*>(e))
                if (line->startPoint().distanceTo(a) < 1e-9 && line->endPoint().distanceTo(b) < 1e-9)
                    return line;
        return nullptr;
    };
    // World units are inches: 4 feet is 48.
    const KtGePoint3d origin(0, 0, 0), edited(48, 0, 0);
    {
        std::unique_ptr<KtDwg> dwg = SaveAndReadWhen([&](KtDwg& d) { return lineFrom(d, origin, edited) != nullptr; });
        ASSERT_TRUE(dwg) << "the native reader refuses the edited drawing";
        EXPECT_TRUE(lineFrom(*dwg, origin, edited)) << "the sheet did not put the line from 0,0 to 4',0";
        EXPECT_FALSE(lineFrom(*dwg, drawnStart, drawnEnd)) << "the drawn line is still there";
        EXPECT_EQ(Entities(*dwg).size(), 3u);
    }
    // One Ctrl+Z gives the line its drawn ends back.
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+z" }) && Away()) << input.Error();
    {
        std::unique_ptr<KtDwg> dwg = SaveAndReadWhen([&](KtDwg& d) { return lineFrom(d, drawnStart, drawnEnd) != nullptr; });
        ASSERT_TRUE(dwg);
        EXPECT_TRUE(lineFrom(*dwg, drawnStart, drawnEnd)) << "Ctrl+Z did not give the line its drawn ends";
        EXPECT_FALSE(lineFrom(*dwg, origin, edited)) << "Ctrl+Z left the edited line";
    }
}

// ---- The Paper Scale bar ----------------------------------------------------------------

TEST_F(VozuruzPainterLayers, ThePaperScaleBarStoresTheChosenScaleAndSheet)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    // The new drawing saved under a name first, so that Ctrl+S writes it.
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+s" })) << input.Error();
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("scaled", drawing));

    // The Paper Scale bar's drop-downs follow the Standard bar on its row,
    // right of its window set: the sheet size's first, the drawing scale's
    // next.
    ASSERT_TRUE(Away()) << input.Error();
    const Place set = PictureOf(kWindowSet[0]);
    EXPECT_TRUE(input.KeepScreenshot(main, "painter-layers-paper-scale-bar.png")) << input.Error();
    ASSERT_TRUE(set.found) << "the Standard bar shows no window set";
    std::vector<Pixel> found = DropArrowsRightOf(input.Capture(main), set);
    ASSERT_GE(found.size(), 1u) << "the Paper Scale bar shows no drop-down";
    const Pixel sheetArrow = found[0];
    // The drawing scale's drop-down is built after the sheet size's.
    ASSERT_GE(found.size(), 2u) << "the Paper Scale bar shows no drawing scale drop-down beside the sheet size";

    // "Legal" from the sheet size's list: 8 1/2 by 14 inches.
    ASSERT_TRUE(PickListRow(sheetArrow, "Legal", "painter-layers-sheet-list.png"));
    // "1:100" from the scale's list.
    {
        ASSERT_TRUE(StandsStill(main)) << input.Error();
        found = DropArrowsRightOf(input.Capture(main), set);
        ASSERT_GE(found.size(), 2u) << "the drawing scale's drop-down went";
        ASSERT_TRUE(PickListRow(found[1], "1:100", "painter-layers-scale-list.png"));
    }
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "painter-layers-paper-scale-chosen.png")) << input.Error();
    std::unique_ptr<KtDwg> dwg = SaveAndReadWhen([&](KtDwg& d) {
        return d.Variables().DrawingScale == 0.01
            && std::max(d.Variables().SheetSize.x, d.Variables().SheetSize.y) == 14;
    });
    ASSERT_TRUE(dwg) << "the native reader refuses the saved drawing";
    const KtGePoint2d size = dwg->Variables().SheetSize;
    EXPECT_EQ(std::min(size.x, size.y), 8.5);
    EXPECT_EQ(std::max(size.x, size.y), 14);
    EXPECT_EQ(dwg->Variables().SheetSizingMethod, 0);
    EXPECT_EQ(dwg->Variables().DrawingScale, 0.01);
}

// ---- The layers ---------------------------------------------------------------------------

TEST_F(VozuruzPainterLayers, TheLayerPageAddsANamedColouredLockedLayerThatOneUndoRemoves)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+s" })) << input.Error();
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("layers", drawing));
    std::vector<std::string> planned;
    {
        std::unique_ptr<KtDwg> dwg = ReadDrawing(drawing);
        ASSERT_TRUE(dwg);
        planned = LayerNames(*dwg);
        ASSERT_FALSE(planned.empty());
    }

    // Options > Layers: the Layer Properties page with the drawing's layers.
    const std::vector<PfXWindow> before = input.TopLevels();
    ASSERT_TRUE(Away() && PickFromMenu("Alt+O", { kLayers }, "painter-layers-menu-layers.png")) << input.Error();
    const PfXWindow sheetWindow = NewBox(before);
    ASSERT_NE(sheetWindow, 0u) << "Options > Layers shows no sheet";
    std::vector<Word> words = WordsOf(sheetWindow, "painter-layers-layer-page.png");
    EXPECT_TRUE(WordReading(words, "Layer") && WordReading(words, "Properties")) << TextOf(words);
    // The rows in view: several of the drawing's layers, and no name the
    // drawing does not hold.
    int shown = 0;
    for (const std::string& name : planned)
        shown += Letters(name).size() > 3 && Letters(TextOf(words)).find(Letters(name)) != std::string::npos;
    EXPECT_GE(shown, 5) << "the page shows few of the drawing's layers: " << TextOf(words);

    // New: a row "Layer1" under the name's editor; "Hedges" and Return.
    // New stands right of Make Current: its words, or its picture with a
    // green plus.
    Pixel newAt{ -1, -1 };
    if (const Word* newButton = WordReading(words, "New")) {
        newAt = { newButton->x + newButton->width / 2, newButton->y + newButton->height / 2 };
    } else if (const Word* current = LastWordReading(words, "Current")) {
        const PfImage shot = input.Capture(sheetWindow);
        const auto green = [](const PfRgba& c) { return c.g >= 100 && c.r < 60 && c.b < 60; };
        const Box plus = PixelBounds(shot, { current->x + current->width + 8, current->y - 8, 80, current->height + 16 }, green);
        if (plus.width > 0)
            newAt = { plus.CentreX(), plus.CentreY() };
    }
    ASSERT_GE(newAt.x, 0) << "the page shows no New button: " << TextOf(words);
    ASSERT_TRUE(input.Click(sheetWindow, newAt.x, newAt.y) && input.Sync(sheetWindow)) << input.Error();
    // The name's editor may hold "Layer1" selected, which does not read:
    // Escape leaves the name as it is, and the row reads.
    const auto layer1Reads = [&](int timeoutMs) {
        return input.WaitFor([&] {
            words = WordsOf(sheetWindow, "painter-layers-layer-new.png");
            return WordReading(words, "Layer1") != nullptr;
        }, timeoutMs);
    };
    if (!layer1Reads(5000)) {
        // The editor's selected text, white on the selection's blue, read
        // alone: the box of the blue right of the Name header.
        const Word* nameHeader = WordReading(words, "Name");
        ASSERT_TRUE(nameHeader) << "the grid shows no Name header: " << TextOf(words);
        const fs::path png = folder.Path() / "painter-layers-layer-editor.png";
        const PfImage shot = input.Capture(sheetWindow);
        const auto blue = [](const PfRgba& c) { return c.b > 180 && c.r < 100 && c.g > 90 && c.g < 170; };
        const Box band = PixelBounds(shot, { nameHeader->x - 4, nameHeader->y + nameHeader->height + 4, shot.Width(),
            shot.Height() * 3 / 4 - nameHeader->y }, blue);
        ASSERT_GT(band.width, 0) << "New shows no selected name";
        // Its light text made black on white, from the header's left.
        const Box cut{ nameHeader->x - 6, band.y, band.x + band.width - nameHeader->x + 6, band.height };
        PfImage text(cut.width, cut.height);
        for (int y = 0; y < cut.height; ++y)
            for (int x = 0; x < cut.width; ++x) {
                // A light pixel among the selection's blue is the text's.
                const PfRgba c = shot.Pixel(cut.x + x, cut.y + y);
                bool amongBlue = false;
                for (int dy = -2; dy <= 2 && !amongBlue; ++dy)
                    for (int dx = -2; dx <= 2 && !amongBlue; ++dx)
                        amongBlue = blue(shot.Pixel(std::clamp(cut.x + x + dx, 0, shot.Width() - 1),
                            std::clamp(cut.y + y + dy, 0, shot.Height() - 1)));
                const bool light = c.r > 150 && c.g > 150 && c.b > 150 && amongBlue;
                text.SetPixel(x, y, light ? PfRgba::Opaque(0, 0, 0) : PfRgba::Opaque(255, 255, 255));
            }
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(PfEncodePng(text, bytes));
        std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        KeepPart(shot, cut, "painter-layers-layer-editor.png");
        KeepPart(text, { 0, 0, cut.width, cut.height }, "painter-layers-layer-editor-text.png");
        const std::string read = ReadLine(png.string(), 0, 0, cut.width, cut.height);
        // The editor's frame may read as marks after the name.
        EXPECT_EQ(Read(read).rfind(Read("Layer1"), 0), 0u) << "New makes no Layer1: its editor reads " << read;
    }
    // A click on its name cell gives it the keys (the row is current).
    if (const Word* layer1 = WordReading(words, "Layer1")) {
        ASSERT_TRUE(input.Click(sheetWindow, layer1->x + layer1->width / 2, layer1->y + layer1->height / 2)
            && input.Sync(sheetWindow) && StandsStill(sheetWindow)) << input.Error();
    }
    EXPECT_TRUE(input.KeepScreenshot(sheetWindow, "painter-layers-layer-editing.png")) << input.Error();
    ASSERT_TRUE(input.Key("Ctrl+a") && input.Type("Hedges") && input.Key("Return") && input.Sync(sheetWindow))
        << input.Error();
    // The list may show its first rows again: the wheel over it brings the
    // new row into view.
    const Word* hedges = nullptr;
    const Word* nameHead = WordReading(words, "Name");
    ASSERT_TRUE(nameHead) << "the grid shows no Name header: " << TextOf(words);
    const Pixel overList{ nameHead->x, nameHead->y + 80 };
    for (int turn = 0; turn < 12 && !hedges; ++turn) {
        ASSERT_TRUE(StandsStill(sheetWindow)) << input.Error();
        words = WordsOf(sheetWindow, "painter-layers-layer-named.png");
        hedges = WordReading(words, "Hedges");
        if (!hedges) {
            ASSERT_TRUE(input.Wheel(sheetWindow, overList.x, overList.y, -3) && input.Sync(sheetWindow)) << input.Error();
        }
    }
    ASSERT_TRUE(hedges) << "Return does not name the layer Hedges: " << TextOf(words);
    EXPECT_FALSE(WordReading(words, "Layer1")) << "Layer1 is still there: " << TextOf(words);
    const int rowY = hedges->y + hedges->height / 2;
    const Word* colourHead = WordReading(words, "Color");
    const Word* lockHead = WordReading(words, "Lock");
    ASSERT_TRUE(colourHead && lockHead) << "the grid's headers do not read: " << TextOf(words);

    // A click on its colour cell and a swatch of the palette that opens.
    const std::vector<PfXWindow> beforeSwatches = input.TopLevels();
    ASSERT_TRUE(input.Click(sheetWindow, colourHead->x + colourHead->width / 2, rowY) && input.Sync(sheetWindow))
        << input.Error();
    PfXWindow swatches = 0;
    Pixel red{ -1, -1 };
    input.WaitFor([&] {
        for (PfXWindow w : input.TopLevels()) {
            if (w == main || w == sheetWindow || !input.IsMapped(w)
                || std::find(beforeSwatches.begin(), beforeSwatches.end(), w) != beforeSwatches.end())
                continue;
            const PfImage shot = input.Capture(w);
            for (int y = 0; y < shot.Height() && red.x < 0; ++y)
                for (int x = 0; x < shot.Width() && red.x < 0; ++x)
                    if (shot.Pixel(x, y) == PfRgba::Opaque(255, 0, 0))
                        red = { x + 3, y + 3 };
            if (red.x >= 0) {
                swatches = w;
                return true;
            }
        }
        return false;
    }, 20000);
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "painter-layers-layer-colours.png")) << input.Error();
    ASSERT_NE(swatches, 0u) << "a click on the layer's colour cell opens no palette";
    {
        // The red swatch where the settled palette shows it: a busy machine
        // lays the palette out over a few turns.
        ASSERT_TRUE(StillGeometry(swatches).width > 0 && StandsStill(swatches)) << input.Error();
        const PfImage settled = input.Capture(swatches);
        red = { -1, -1 };
        for (int y = 0; y < settled.Height() && red.x < 0; ++y)
            for (int x = 0; x < settled.Width() && red.x < 0; ++x)
                if (settled.Pixel(x, y) == PfRgba::Opaque(255, 0, 0))
                    red = { x + 3, y + 3 };
        ASSERT_GE(red.x, 0) << "the settled palette shows no red swatch";
        ASSERT_TRUE(input.Click(swatches, red.x, red.y) && input.Sync(sheetWindow)) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return !input.IsMapped(swatches); }, 20000)) << "the palette stays open";
    }
    // A click on its lock cell locks it.
    ASSERT_TRUE(input.Click(sheetWindow, lockHead->x + lockHead->width / 2, rowY) && input.Sync(sheetWindow))
        << input.Error();
    ASSERT_TRUE(StandsStill(sheetWindow)) << input.Error();
    words = WordsOf(sheetWindow, "painter-layers-layer-locked.png");
    const Word* ok = WordReading(words, "OK");
    ASSERT_TRUE(ok) << "the sheet shows no OK: " << TextOf(words);
    ASSERT_TRUE(input.Click(sheetWindow, ok->x + ok->width / 2, ok->y + ok->height / 2)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return !input.IsMapped(sheetWindow); }, 20000)) << "OK does not close the sheet";
    ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();

    // Saved: "Hedges", red, locked.
    {
        std::unique_ptr<KtDwg> dwg = SaveAndReadWhen([](KtDwg& d) { return FindLayer(d, "Hedges") != nullptr; });
        ASSERT_TRUE(dwg) << "the native reader refuses the saved drawing";
        const std::unique_ptr<KtLayer> layer = FindLayer(*dwg, "Hedges");
        ASSERT_TRUE(layer) << "the saved drawing holds no layer Hedges";
        KtTbl_PALETTE* palette = KtTblPaletteOf(dwg.get());
        ASSERT_NE(palette, nullptr);
        EXPECT_EQ(palette->GetRGB(KtTbl_COLOR::COLORtoPAL(layer->colour)), PfRgb(255, 0, 0)) << "Hedges is not red";
        EXPECT_EQ(layer->state & (KtLayer::kBackground | KtLayer::kMasked), uint32_t(KtLayer::kBackground))
            << "Hedges is not locked and shown: state " << layer->state;
    }
    // One Ctrl+Z removes it.
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+z" }) && Away()) << input.Error();
    std::unique_ptr<KtDwg> dwg = SaveAndReadWhen([](KtDwg& d) { return FindLayer(d, "Hedges") == nullptr; });
    ASSERT_TRUE(dwg);
    EXPECT_FALSE(FindLayer(*dwg, "Hedges")) << "one Ctrl+Z does not remove Hedges";
    EXPECT_EQ(LayerNames(*dwg), planned);
}

// ---- Pens and colours -------------------------------------------------------------------

TEST_F(VozuruzPainterLayers, PenSettingsRefuseSpacingZeroAndThePaletteNamesEntry100)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+s" })) << input.Error();
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("palette", drawing));
    double spacing = 0, spacingAfter = 0;
    PfColorRef entry100 = 0, entry101 = 0;
    {
        std::unique_ptr<KtDwg> dwg = ReadDrawing(drawing);
        ASSERT_TRUE(dwg);
        spacing = dwg->Variables().HatchSpacing;
        ASSERT_GT(spacing, 0);
        entry100 = KtTblPaletteOf(dwg.get())->GetRGB(100);
        entry101 = KtTblPaletteOf(dwg.get())->GetRGB(101);
        ASSERT_NE(entry100, kColorNone);
        ASSERT_NE(entry101, kColorNone);
        ASSERT_NE(entry100, entry101);
    }

    // Options > Pens and Colors: hatch spacing 0 keeps the page, with its
    // message.
    std::vector<PfXWindow> before = input.TopLevels();
    ASSERT_TRUE(Away() && PickFromMenu("Alt+O", { kPensAndColors }, "painter-layers-menu-pens.png")) << input.Error();
    PfXWindow sheetWindow = NewBox(before);
    ASSERT_NE(sheetWindow, 0u) << "Options > Pens and Colors shows no sheet";
    std::vector<Word> words = WordsOf(sheetWindow, "painter-layers-pen-page.png");
    const Word* spacingWord = WordReading(words, "Spacing:");
    ASSERT_TRUE(spacingWord) << "the page shows no hatch spacing: " << TextOf(words);
    const Word spacingCopy = *spacingWord;
    const Word* const spacingLabel = &spacingCopy;
    const Word* paletteWord = WordReading(words, "Palette");
    ASSERT_TRUE(paletteWord) << "the sheet shows no Palette tab: " << TextOf(words);
    // Kept: the words are read again below.
    const Word tab = *paletteWord;
    const Word* const paletteTab = &tab;
    const Pixel spacingField{ spacingLabel->x + spacingLabel->width + 40, spacingLabel->y + spacingLabel->height / 2 };
    ASSERT_TRUE(input.Click(sheetWindow, spacingField.x, spacingField.y) && input.Sync(sheetWindow)) << input.Error();
    ASSERT_TRUE(input.Key("Ctrl+a") && input.Type("0") && input.Sync(sheetWindow)) << input.Error();
    const std::vector<PfXWindow> beforeMessage = input.TopLevels();
    ASSERT_TRUE(input.Click(sheetWindow, paletteTab->x + paletteTab->width / 2, paletteTab->y + paletteTab->height / 2)
        && input.Sync(sheetWindow)) << input.Error();
    // The message: a box of its own, or the page's status line.
    PfXWindow messageBox = 0;
    std::string said;
    ASSERT_TRUE(input.WaitFor([&] {
        for (PfXWindow w : input.TopLevels())
            if (input.IsMapped(w) && w != main && w != sheetWindow && !input.IsPopup(w)
                && std::find(beforeMessage.begin(), beforeMessage.end(), w) == beforeMessage.end())
                messageBox = w;
        if (messageBox)
            return true;
        words = WordsOf(sheetWindow, "painter-layers-spacing-zero.png");
        said = TextOf(words);
        return Letters(said).find("spacing") != Letters(said).rfind("spacing");
    }, 30000)) << "spacing 0 shows no message: " << said;
    if (messageBox) {
        ASSERT_TRUE(StandsStill(messageBox)) << input.Error();
        const std::vector<Word> message = WordsOf(messageBox, "painter-layers-spacing-message.png");
        EXPECT_NE(Letters(TextOf(message)).find("zero"), std::string::npos) << "the message reads " << TextOf(message);
        ASSERT_TRUE(input.Key("Return") && input.WaitFor([&] { return !input.IsMapped(messageBox); }, 20000))
            << "the message does not close";
    }
    // The page stays: its fields still show.
    ASSERT_TRUE(StandsStill(sheetWindow)) << input.Error();
    words = WordsOf(sheetWindow, "painter-layers-pen-page-kept.png");
    EXPECT_TRUE(WordReading(words, "Style") && WordReading(words, "Global:")) << "the page did not stay: " << TextOf(words);
    EXPECT_FALSE(WordReading(words, "Presentation")) << "the Palette page opened over spacing 0";
    // A usable spacing again, and the Palette page.
    ASSERT_TRUE(input.Click(sheetWindow, spacingField.x, spacingField.y) && input.Sync(sheetWindow)) << input.Error();
    ASSERT_TRUE(input.Key("Ctrl+a") && input.Type("1") && input.Sync(sheetWindow)) << input.Error();
    ASSERT_TRUE(input.Click(sheetWindow, paletteTab->x + paletteTab->width / 2, paletteTab->y + paletteTab->height / 2)
        && input.Sync(sheetWindow)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] {
        words = WordsOf(sheetWindow, "painter-layers-palette-page.png");
        return WordReading(words, "Presentation") != nullptr;
    }, 30000)) << "the Palette page does not open: " << TextOf(words);

    // Entry 100: its cell of the grid, found by its colour, then R, G, B
    // and the name.
    ASSERT_TRUE(ChoosePaletteColour(sheetWindow, entry100));
    ASSERT_TRUE(TypeEntry(sheetWindow, words, "255", "0", "0", "Brick"));
    ASSERT_TRUE(StandsStill(sheetWindow)) << input.Error();
    words = WordsOf(sheetWindow, "painter-layers-palette-brick.png");
    ASSERT_TRUE(PressButton(sheetWindow, words, "OK"));
    ASSERT_TRUE(input.WaitFor([&] { return !input.IsMapped(sheetWindow); }, 20000)) << "OK does not close the sheet";
    ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();
    {
        std::unique_ptr<KtDwg> dwg = SaveAndReadWhen([](KtDwg& d) { return KtTblPaletteOf(&d)->GetRGB(100) == 0x0000FF; });
        ASSERT_TRUE(dwg) << "the native reader refuses the saved drawing";
        KtTbl_PALETTE* palette = KtTblPaletteOf(dwg.get());
        EXPECT_EQ(palette->GetRGB(100), PfColorRef(0x0000FF));
        char name[64] = {}, keyword[64] = {};
        palette->GetRowName(100, name, sizeof name);
        palette->GetRowParse(100, keyword, sizeof keyword);
        EXPECT_STREQ(name, "Brick");
        EXPECT_STREQ(keyword, "brick");
        EXPECT_EQ(palette->GetRGB(101), entry101);
        spacingAfter = dwg->Variables().HatchSpacing;
        EXPECT_GT(spacingAfter, 0);
    }

    // Cancel after other edits changes nothing: entry 101 given other
    // values and a hatch spacing of 5, then Cancel.
    before = input.TopLevels();
    ASSERT_TRUE(Away() && PickFromMenu("Alt+O", { kPensAndColors }, "painter-layers-menu-pens-2.png")) << input.Error();
    sheetWindow = NewBox(before);
    ASSERT_NE(sheetWindow, 0u) << "Options > Pens and Colors shows no sheet the second time";
    ASSERT_TRUE(input.Click(sheetWindow, spacingField.x, spacingField.y) && input.Sync(sheetWindow)) << input.Error();
    ASSERT_TRUE(input.Key("Ctrl+a") && input.Type("5") && input.Sync(sheetWindow)) << input.Error();
    ASSERT_TRUE(input.Click(sheetWindow, paletteTab->x + paletteTab->width / 2, paletteTab->y + paletteTab->height / 2)
        && input.Sync(sheetWindow)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] {
        words = WordsOf(sheetWindow, "painter-layers-palette-page-2.png");
        return WordReading(words, "Presentation") != nullptr;
    }, 30000)) << "the Palette page does not open: " << TextOf(words);
    ASSERT_TRUE(ChoosePaletteColour(sheetWindow, entry101));
    ASSERT_TRUE(TypeEntry(sheetWindow, words, "1", "2", "3", "Clay"));
    words = WordsOf(sheetWindow, "painter-layers-palette-cancel.png");
    ASSERT_TRUE(PressButton(sheetWindow, words, "Cancel"));
    ASSERT_TRUE(input.WaitFor([&] { return !input.IsMapped(sheetWindow); }, 20000)) << "Cancel does not close the sheet";
    // Saved again (Save As under another name writes whatever the drawing
    // holds now): spacing 1 and entry 101 as before.
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Alt+F", "a" })) << input.Error();
    fs::path again;
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("palette2", again));
    ASSERT_TRUE(FileWritten(input, main, again)) << "Save As wrote no drawing";
    std::unique_ptr<KtDwg> dwg = ReadDrawing(again);
    ASSERT_TRUE(dwg);
    KtTbl_PALETTE* palette = KtTblPaletteOf(dwg.get());
    EXPECT_EQ(palette->GetRGB(101), entry101) << "Cancel kept entry 101's new colour";
    char name[64] = {};
    palette->GetRowName(101, name, sizeof name);
    EXPECT_STRNE(name, "Clay") << "Cancel kept entry 101's new name";
    EXPECT_EQ(palette->GetRGB(100), PfColorRef(0x0000FF));
    EXPECT_EQ(dwg->Variables().HatchSpacing, spacingAfter) << "Cancel kept the hatch spacing";
}

} // namespace
