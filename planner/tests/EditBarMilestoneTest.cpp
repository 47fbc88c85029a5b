// The planner's edit and property bars as a designer uses them, through
// real input only. A drawing of two lines that the test writes opens by
// File > Open; a click on the first line selects it, and the edit bar shows
// the line's start, end, length and angle fields with its green caption at
// its right end, the property bar the current layer, colour, style and
// width. A length typed into the field moves the line's end, Ctrl+S saves
// it and Ctrl+Z takes it back; a colour picked from the property bar's
// colour list gives the line its pen colour, and Ctrl+Z takes that back. A
// typed angle turns the line, which then shows only where it lies; refused
// lengths change nothing. Every saved state is read by the native reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtTblSort.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/platform/PfTestCommandOutput.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;
using namespace std::chrono_literals;

// The first line's direction: 60 degrees.
constexpr double kFirstAngle = std::numbers::pi / 3;

// The colour table's row of blue: the basic colours are black, red, blue,
// ... in that order.
constexpr int kBlue = 2;

// The line of the drawing whose start is at start, or null.
KtDbLine* LineFrom(KtDwg& dwg, Point start)
{
    for (KtDbEntity* e = dwg.GetListMain()->Head(); e; e = dwg.GetListMain()->Next(e))
        if (auto* line = dynamic_cast<KtDbLine*>(e))
            if (std::hypot(line->startPoint().x - start.x, line->startPoint().y - start.y) < 1e-9)
                return line;
    return nullptr;
}

double Length(const KtDbLine& line) { return line.startPoint().distanceTo(line.endPoint()); }

// The digits of a text, in order: what is compared of OCR's reading of a
// number field, whose unit marks it reads one way or another.
std::string Digits(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c >= '0' && c <= '9')
            out += c;
    return out;
}

// The digits a field shows for a value with two decimals.
std::string Digits(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return Digits(std::string(text));
}

bool IsDark(const PfRgba& p) { return p.r < 80 && p.g < 80 && p.b < 80; }

// The drop-down arrows in band, left to right: a dark run of at least 5
// pixels with a run 2 shorter centred under it.
std::vector<Pixel> DropArrows(const PfImage& shot, const Box& band)
{
    std::vector<Pixel> arrows;
    for (int y = band.y; y + 1 < band.y + band.height; ++y)
        for (int x = band.x; x < band.x + band.width;) {
            int end = x;
            while (end < band.x + band.width && IsDark(shot.Pixel(end, y)))
                ++end;
            const int n = end - x;
            if (n >= 5 && n <= 9) {
                bool below = !IsDark(shot.Pixel(x, y + 1)) && !IsDark(shot.Pixel(end - 1, y + 1));
                for (int i = x + 1; i < end - 1; ++i)
                    below = below && IsDark(shot.Pixel(i, y + 1));
                bool above = true;
                for (int i = x; i < end; ++i)
                    above = above && !IsDark(shot.Pixel(i, y - 1));
                if (below && above)
                    arrows.push_back({ (x + end - 1) / 2, y + 1 });
            }
            x = std::max(end, x + 1);
        }
    std::sort(arrows.begin(), arrows.end(), [](const Pixel& a, const Pixel& b) { return a.x < b.x; });
    return arrows;
}

class VozuruzEditBarMilestone : public VozuruzPlanner {
protected:
    VozuruzEditBarMilestone() : VozuruzPlanner("vozuruz-edit-bar-milestone") {}

    std::filesystem::path Documents() const { return folder.Path() / "home" / "Documents"; }
    std::filesystem::path Drawing() const { return Documents() / "twolines.vdn"; }

    // The drawing of the test: two lines on the sheet of a new planner
    // drawing, the first level and 10 long, the second upright and longer;
    // its current pen colour is row colourRow.
    void WriteDrawing()
    {
        std::unique_ptr<KtDwg> dwg = NewPlannerDrawing();
        ASSERT_TRUE(dwg);
        const KtGeBox3d s = dwg->Variables().DrawingSheet;
        sheetBox = s;
        const double w = s.Max().x - s.Min().x, h = s.Max().y - s.Min().y;
        // The first slanting, left of the sheet's middle: neither a row of
        // the screen across half the window nor the middle column down from
        // the sheet's top edge meets a line before the sheet's edges.
        first0 = { s.Min().x + 0.09 * w, s.Min().y + 0.10 * h };
        first1 = { first0.x + 10 * std::cos(kFirstAngle), first0.y + 10 * std::sin(kFirstAngle) };
        second0 = { s.Min().x + 0.85 * w, s.Min().y + 0.15 * h };
        second1 = { second0.x, s.Min().y + 0.45 * h };
        for (const auto& [a, b] : { std::pair{ first0, first1 }, std::pair{ second0, second1 } }) {
            auto* line = new KtDbLine({ a.x, a.y, 0 }, { b.x, b.y, 0 });
            line->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        }
        // New entities take blue, the colour table's row 2.
        dwg->Variables().PenColor = kBlue;
        std::filesystem::create_directories(Documents());
        const Bytes bytes = Save(*dwg);
        std::ofstream(Drawing(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // As the planner will read it.
        std::unique_ptr<KtDwg> back = NewDrawing();
        ASSERT_TRUE(Load(*back, bytes));
        KtDbLine* line = LineFrom(*back, first0);
        ASSERT_NE(line, nullptr);
        EXPECT_DOUBLE_EQ(Length(*line), 10);
        firstColour = line->PenColor();
        ASSERT_EQ(firstColour, 0) << "the first line is not black";
        EXPECT_EQ(back->Variables().PenColor, kBlue);
        // The current layer's name, as the layer table of the reader has it.
        KtTblSort* layers = back->GetLayerPtr();
        ASSERT_NE(layers, nullptr);
        char name[256] = {};
        ASSERT_TRUE(layers->GetRowName(layers->FindHandle(back->CurrentLayer()), name, sizeof name));
        layerName = name;
    }

    // The drawing as saved, once test answers true of its first line; the
    // last one read (null when the reader refused it or no first line was
    // found) on timeout.
    std::unique_ptr<KtDwg> SavedWhen(const std::function<bool(const KtDbLine&)>& test)
    {
        std::unique_ptr<KtDwg> dwg;
        input.WaitFor([&] {
            dwg = ReadDrawing(Drawing());
            KtDbLine* line = dwg ? LineFrom(*dwg, first0) : nullptr;
            return line && test(*line);
        }, 60000);
        return dwg;
    }

    // The text tesseract reads in the box of shot, scaled up 4 times.
    std::string Read(const PfImage& shot, const Box& b, const char* name)
    {
        PfImage part(b.width, b.height);
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                part.SetPixel(x, y, shot.Pixel(b.x + x, b.y + y));
        const std::filesystem::path file = folder.Path() / (std::string(name) + ".png");
        std::vector<uint8_t> png;
        if (!PfEncodePng(part, png))
            return {};
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        // One thread: beside a full machine tesseract's thread pool spends
        // seconds a read waiting for cores.
        return PfTestCommandOutput("convert '" + file.string() + "' -bordercolor white -border 10 -resize 400% '" + file.string()
            + ".big.png' && OMP_THREAD_LIMIT=1 tesseract '"
            + file.string() + ".big.png' stdout --psm 7 2>/dev/null");
    }
    // Whether every field of fields shows dark text pixels: its text is
    // painted, and reading it is worth the time.
    static bool Written(const PfImage& shot, const std::vector<Box>& fields)
    {
        for (const Box& b : fields) {
            int ink = 0;
            for (int y = b.y; y < b.y + b.height; ++y)
                for (int x = b.x; x < b.x + b.width; ++x)
                    ink += IsDark(shot.Pixel(x, y));
            if (ink < 10)
                return false;
        }
        return true;
    }

    // File > Open and the typed name; the sheet maps the drawing's.
    void OpenTheDrawing()
    {
        ASSERT_TRUE(Keys({ "Alt+F", "o" })) << input.Error();
        const PfXWindow open = WaitForOpenBox();
        ASSERT_NE(open, 0u) << "no open box";
        ASSERT_TRUE(NameFieldTakesTheTyping(open)) << "the open box's name field does not take the typing";
        ASSERT_TRUE(input.Type(Drawing().filename().string()) && input.Key("Return")) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find("twolines") != std::string::npos; }, 30000))
            << "the drawing did not open: " << input.Title(main);
        ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();
        ASSERT_TRUE(FindStillSheet()) << "the opened drawing shows no sheet";
        MapSheet(sheetBox);
    }
    // The colour list by a click on the colour control's arrow, and a click
    // on its first row of the red swatch; shot keeps the open list.
    void PickRed(Pixel arrow, const char* shot)
    {
        const std::vector<PfXWindow> before = input.TopLevels();
        ASSERT_TRUE(Click(arrow)) << input.Error();
        // The new windows over the main one: the list, and on a busy
        // machine perhaps the tip of the control, which may come and go
        // before or after the list.
        const auto opened = [&] {
            std::vector<PfXWindow> found;
            for (PfXWindow w : input.TopLevels())
                if (w != main && std::find(before.begin(), before.end(), w) == before.end() && input.IsMapped(w))
                    found.push_back(w);
            return found;
        };
        ASSERT_TRUE(input.WaitFor([&] { return !opened().empty(); }, 20000)) << "the colour control opened no list";
        // The list is the new window that shows the red swatch once it has
        // painted its swatches.
        PfXWindow list = 0;
        Pixel red{ -1, -1 };
        input.WaitFor([&] {
            for (PfXWindow w : opened()) {
                const PfImage listShot = input.Capture(w);
                for (int y = 0; y < listShot.Height() && red.x < 0; ++y)
                    for (int x = 0; x < listShot.Width() && red.x < 0; ++x)
                        if (listShot.Pixel(x, y) == PfRgba::Opaque(255, 0, 0))
                            red = { x + 4, y + 4 };
                if (red.x >= 0) {
                    list = w;
                    return true;
                }
            }
            return false;
        }, 20000);
        EXPECT_TRUE(input.KeepScreenshot(input.Root(), shot)) << input.Error();
        ASSERT_GE(red.x, 0) << "the colour list shows no red swatch";
        ASSERT_TRUE(input.Sync(list)) << input.Error();
        ASSERT_TRUE(input.Click(list, red.x, red.y) && input.Sync(main) && Away()) << input.Error();
    }

    KtGeBox3d sheetBox;
    Point first0, first1, second0, second1;
    int firstColour = 0;
    std::string layerName;
};

TEST_F(VozuruzEditBarMilestone, TheSelectedLinesLengthAndColourChangeOnTheBarsAndUndo)
{
    ASSERT_NO_FATAL_FAILURE(WriteDrawing());
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());

    ASSERT_NO_FATAL_FAILURE(OpenTheDrawing());
    Band edit;
    ASSERT_TRUE(input.WaitFor([&] {
        edit = EditBar(input.Capture(main), sheet.inside.y);
        return edit.found;
    })) << "no green caption above the sheet";
    // Nothing selected: the select command's bar holds no number field.
    EXPECT_TRUE(WhiteFields(input.Capture(main), edit.box).empty());

    // A click on the first line's middle selects it: the edit bar shows its
    // start, end, length and angle, in this order.
    const Pixel middle = Screen({ (first0.x + first1.x) / 2, (first0.y + first1.y) / 2 });
    ASSERT_TRUE(Click(middle) && Away()) << input.Error();
    PfImage shot;
    std::vector<Box> fields;
    const std::vector<std::string> shown{ Digits(first0.x) + Digits(first0.y), Digits(first1.x) + Digits(first1.y),
        Digits(10.0), Digits(60.0) };
    const char* const names[] = { "start", "end", "length", "angle" };
    // A busy program shows the fields before their texts: read until all
    // four show what they should or the time is up.
    std::vector<std::string> reads(4);
    const bool four = input.WaitFor([&] {
        shot = input.Capture(main);
        edit = EditBar(shot, sheet.inside.y);
        fields = edit.found ? WhiteFields(shot, edit.box) : std::vector<Box>{};
        if (fields.size() != 4 || !Written(shot, fields))
            return false;
        bool all = true;
        for (size_t i = 0; i < 4; ++i) {
            reads[i] = Read(shot, fields[i], names[i]);
            all = all && Digits(reads[i]) == shown[i];
        }
        return all;
    }, 60000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-editbar-line-selected.png")) << input.Error();
    ASSERT_EQ(fields.size(), 4u) << "the edit bar shows " << fields.size() << " fields for the selected line";
    EXPECT_TRUE(four);
    KeepPart(shot, { 0, edit.box.y, shot.Width(), edit.box.height }, "vozuruz-edit-bar-of-the-line.png");
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Digits(reads[i]), shown[i]) << "the " << names[i] << " field reads " << reads[i];
        if (i > 0) {
            EXPECT_GT(fields[i].x, fields[i - 1].x + fields[i - 1].width) << names[i];
        }
    }
    // The caption stays clear of the fields, green at the bar's right end.
    EXPECT_GT(edit.captionRight - 60, fields[3].x + fields[3].width);
    EXPECT_GE(shot.Width() - edit.captionRight, 10);
    EXPECT_LE(shot.Width() - edit.captionRight, 16);

    // The property bar above it: the layer field and the drop-downs of the
    // colour, style and width after it. The colour shows the drawing's
    // current pen colour, blue, as its swatch; its tip names it.
    const Box propertyBand{ 0, edit.box.y - edit.box.height - 6, shot.Width() / 2, edit.box.height + 4 };
    KeepPart(shot, propertyBand, "vozuruz-property-bar-of-the-line.png");
    const std::vector<Box> layerField = WhiteFields(shot, propertyBand);
    ASSERT_EQ(layerField.size(), 1u) << "the property bar shows no layer field";
    const std::vector<Pixel> arrows = DropArrows(shot, propertyBand);
    ASSERT_GE(arrows.size(), 4u) << "the property bar shows too few drop-downs";
    {
        // Its text, left of its arrow button.
        Box text = layerField[0];
        text.width = std::min(text.width, arrows[0].x - 8 - text.x);
        std::string read = Read(shot, text, "layer");
        // Letters and digits: a frame line beside the text may read as a mark.
        read.erase(std::remove_if(read.begin(), read.end(), [](char c) { return !std::isalnum((unsigned char)c); }),
            read.end());
        const Box& b = layerField[0];
        // An opened drawing of the planner's own file type has the planner's
        // first layer, "Annotation", current, whatever layer the file had
        // current (here the plain drawing's "1"); the field is narrower than
        // the name and cuts its last letter.
        EXPECT_NE(read, layerName);
        EXPECT_EQ(read.substr(0, 8), "Annotati")
            << "the layer field at " << b.x << "," << b.y << " " << b.width << "x" << b.height << " reads " << read;
    }
    // Each drop-down's arrow lies at its right end: its sample lies between
    // the arrow before and its own.
    auto count = [&](size_t control, const std::function<bool(PfRgba)>& match) {
        int n = 0;
        for (int y = arrows[control].y - 8; y <= arrows[control].y + 8; ++y)
            for (int x = arrows[control - 1].x + 6; x < arrows[control].x - 5; ++x)
                n += match(shot.Pixel(x, y));
        return n;
    };
    EXPECT_GE(count(1, [](PfRgba c) { return c == PfRgba::Opaque(0, 0, 255); }), 60)
        << "the colour control shows no blue swatch";
    EXPECT_GE(count(2, IsDark), 8) << "the style control shows no sample";
    EXPECT_GE(count(3, IsDark), 8) << "the width control shows no sample";

    // A click in the length field puts the caret there; Home and Shift+End
    // mark its text, 25 replaces it and Enter applies it: the line's end
    // moves along it to 25 from its start.
    // Click and Keys answer once the planner has taken each.
    ASSERT_TRUE(ClickIntoField(fields[2])) << "the field does not take the keyboard";
    ASSERT_TRUE(Keys({ "Home", "Shift+End" })) << input.Error();
    ASSERT_TRUE(input.Type("25") && input.Sync(main)) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << "the window does not settle after the typing: " << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-editbar-length-typed.png")) << input.Error();
    ASSERT_TRUE(Keys({ "Return" })) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << "the window does not settle after Enter: " << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-editbar-length-25.png")) << input.Error();
    ASSERT_TRUE(Keys({ "Ctrl+s" })) << input.Error();
    {
        std::unique_ptr<KtDwg> dwg = SavedWhen([](const KtDbLine& line) { return std::fabs(Length(line) - 25) < 1e-6; });
        KtDbLine* line = dwg ? LineFrom(*dwg, first0) : nullptr;
        ASSERT_NE(line, nullptr) << "the saved drawing has no first line";
        EXPECT_NEAR(Length(*line), 25, 1e-6) << "Ctrl+S did not save the typed length";
        EXPECT_NEAR(line->endPoint().x, first0.x + 25 * std::cos(kFirstAngle), 1e-6);
        EXPECT_NEAR(line->endPoint().y, first0.y + 25 * std::sin(kFirstAngle), 1e-6);
        EXPECT_NE(LineFrom(*dwg, second0), nullptr) << "the second line went";
    }

    // Ctrl+Z and a save: 10 again, and the field shows it.
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+z" }) && Away()) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << "the window does not settle after Ctrl+Z: " << input.Error();
    ASSERT_TRUE(Keys({ "Ctrl+s" })) << input.Error();
    {
        std::unique_ptr<KtDwg> dwg = SavedWhen([](const KtDbLine& line) { return std::fabs(Length(line) - 10) < 1e-6; });
        KtDbLine* line = dwg ? LineFrom(*dwg, first0) : nullptr;
        ASSERT_NE(line, nullptr) << "the saved drawing has no first line";
        EXPECT_NEAR(Length(*line), 10, 1e-6) << "Ctrl+Z did not take the length back";
        EXPECT_NEAR(line->endPoint().x, first1.x, 1e-6);
        EXPECT_NEAR(line->endPoint().y, first1.y, 1e-6);
    }
    // The undo leaves nothing selected and the bar without the line: the
    // view draws the line in its own ink again, without the selection's
    // highlight. A person clicks once the view shows it so.
    int highlight = 0, ink = 0;
    size_t barFields = 0;
    const bool plain = input.WaitFor([&] {
        shot = input.Capture(main);
        barFields = WhiteFields(shot, edit.box).size();
        highlight = ink = 0;
        for (int y = middle.y - 5; y <= middle.y + 5; ++y)
            for (int x = middle.x - 5; x <= middle.x + 5; ++x) {
                const PfRgba c = shot.Pixel(x, y);
                highlight += c.r > 180 && c.b > 180 && c.g < 120;
                ink += IsDark(c);
            }
        return barFields == 0 && highlight == 0 && ink > 0;
    }, 20000);
    if (!plain) {
        EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-editbar-undone-still-selected.png")) << input.Error();
    }
    EXPECT_TRUE(plain) << "after Ctrl+Z the bar shows " << barFields << " fields and the line's middle " << highlight
                       << " highlighted and " << ink << " dark pixels";
    // A click selects it again and its length field shows 10. On a busy
    // machine the click may come while the planner is still busy with the
    // undone line; a person whose click selected nothing clicks again.
    std::string lengthRead;
    bool undone = false;
    for (int attempt = 0; attempt < 3 && !undone; ++attempt) {
        ASSERT_TRUE(Click(middle) && Away()) << input.Error();
        undone = input.WaitFor([&] {
            shot = input.Capture(main);
            const std::vector<Box> now = WhiteFields(shot, edit.box);
            if (now.size() != 4) {
                lengthRead = "no four fields";
                return false;
            }
            if (!Written(shot, now)) {
                lengthRead = "fields without text";
                return false;
            }
            lengthRead = Read(shot, now[2], "length-undone");
            return Digits(lengthRead) == Digits(10.0);
        }, 30000);
        if (!undone && lengthRead != "no four fields")
            break;
    }
    EXPECT_TRUE(undone) << "after Ctrl+Z the length field reads " << lengthRead;
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-editbar-length-undone.png")) << input.Error();

    // The colour list of the property bar by a click on its arrow; a click
    // on the row of the red swatch.
    ASSERT_NO_FATAL_FAILURE(PickRed(arrows[1], "vozuruz-property-bar-colour-list.png"));
    ASSERT_TRUE(StandsStill(main)) << "the window does not settle after the colour's pick: " << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-editbar-line-red.png")) << input.Error();
    ASSERT_TRUE(Keys({ "Ctrl+s" })) << input.Error();
    {
        std::unique_ptr<KtDwg> dwg = SavedWhen([&](const KtDbLine& line) { return line.PenColor() != firstColour; });
        KtDbLine* line = dwg ? LineFrom(*dwg, first0) : nullptr;
        ASSERT_NE(line, nullptr) << "the saved drawing has no first line";
        // The pen colour of the row clicked: red, as its swatch showed, the
        // colour the reader's palette gives the line's colour index.
        KtTbl_PALETTE* palette = KtTblPaletteOf(dwg.get());
        ASSERT_NE(palette, nullptr);
        EXPECT_EQ(palette->GetRGB(KtTbl_COLOR::COLORtoPAL(line->PenColor())), PfRgb(255, 0, 0))
            << "the chosen colour did not reach the selected line: colour " << line->PenColor();
        KtDbLine* other = LineFrom(*dwg, second0);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->PenColor(), firstColour) << "the line not selected changed colour";
    }
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+z" }) && Away()) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << "the window does not settle after Ctrl+Z: " << input.Error();
    ASSERT_TRUE(Keys({ "Ctrl+s" })) << input.Error();
    {
        std::unique_ptr<KtDwg> dwg = SavedWhen([&](const KtDbLine& line) { return line.PenColor() == firstColour; });
        KtDbLine* line = dwg ? LineFrom(*dwg, first0) : nullptr;
        ASSERT_NE(line, nullptr) << "the saved drawing has no first line";
        EXPECT_EQ(line->PenColor(), firstColour) << "Ctrl+Z did not take the colour back";
    }
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-editbar-colour-undone.png")) << input.Error();

    // File > Exit by its keys ends the planner by itself.
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// After Ctrl+Z has taken back a typed length, nothing is selected and the
// edit bar holds no field; a colour picked from the property bar then only
// becomes the colour new entities take: its swatch shows it, the saved
// drawing's current pen colour is red and both lines stay black and as long
// as they were.
TEST_F(VozuruzEditBarMilestone, AColourPickedWithNothingSelectedAfterAnUndoOnlyBecomesCurrent)
{
    ASSERT_NO_FATAL_FAILURE(WriteDrawing());
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_NO_FATAL_FAILURE(OpenTheDrawing());
    const Pixel middle = Screen({ (first0.x + first1.x) / 2, (first0.y + first1.y) / 2 });
    PfImage shot;
    Band edit;
    std::vector<Box> fields;
    // On a busy machine the click may come while the planner is still busy
    // with the opened drawing; a person whose click selected nothing clicks
    // again.
    bool selected = false;
    for (int attempt = 0; attempt < 3 && !selected; ++attempt) {
        ASSERT_TRUE(Click(middle) && Away()) << input.Error();
        selected = input.WaitFor([&] {
            shot = input.Capture(main);
            edit = EditBar(shot, sheet.inside.y);
            fields = edit.found ? WhiteFields(shot, edit.box) : std::vector<Box>{};
            return fields.size() == 4;
        }, 20000);
    }
    ASSERT_TRUE(selected) << "the edit bar shows " << fields.size() << " fields for the selected line";
    ASSERT_TRUE(SettledEditBar(sheet.inside.y, edit, fields, 4, 20000) && fields.size() == 4)
        << "the edit bar shows " << fields.size() << " fields once it has settled";
    // Click and Keys answer once the planner has taken each.
    ASSERT_TRUE(ClickIntoField(fields[2])) << "the field does not take the keyboard";
    ASSERT_TRUE(Keys({ "Home", "Shift+End" }) && input.Type("25") && Keys({ "Return" })) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << "the window does not settle after Enter: " << input.Error();
    // Saved before and after the undo.
    for (const double length : { 25.0, 10.0 }) {
        if (length == 10.0) {
            ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+z" }) && Away()) << input.Error();
            ASSERT_TRUE(StandsStill(main)) << "the window does not settle after Ctrl+Z: " << input.Error();
        }
        ASSERT_TRUE(Keys({ "Ctrl+s" })) << input.Error();
        const auto saved = SavedWhen([&](const KtDbLine& line) { return std::fabs(Length(line) - length) < 1e-6; });
        const KtDbLine* line = saved ? LineFrom(*saved, first0) : nullptr;
        ASSERT_TRUE(line && std::fabs(Length(*line) - length) < 1e-6) << "the saved length is not " << length;
    }
    EXPECT_TRUE(input.WaitFor([&] {
        shot = input.Capture(main);
        return WhiteFields(shot, edit.box).empty();
    }, 20000)) << "the edit bar keeps fields after the undo";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-editbar-undone-nothing-selected.png")) << input.Error();

    const Box propertyBand{ 0, edit.box.y - edit.box.height - 6, shot.Width() / 2, edit.box.height + 4 };
    const std::vector<Pixel> arrows = DropArrows(shot, propertyBand);
    ASSERT_GE(arrows.size(), 4u) << "the property bar shows too few drop-downs";
    ASSERT_NO_FATAL_FAILURE(PickRed(arrows[1], "vozuruz-property-bar-colour-list-nothing-selected.png"));
    // The swatch left of the colour arrow turns red.
    EXPECT_TRUE(input.WaitFor([&] {
        shot = input.Capture(main);
        int red = 0;
        for (int y = arrows[1].y - 8; y <= arrows[1].y + 8; ++y)
            for (int x = arrows[0].x + 6; x < arrows[1].x - 5; ++x)
                red += shot.Pixel(x, y) == PfRgba::Opaque(255, 0, 0);
        return red >= 60;
    }, 20000)) << "the colour control's swatch does not show red";
    KeepPart(shot, propertyBand, "vozuruz-property-bar-red-current.png");
    ASSERT_TRUE(Keys({ "Ctrl+s" })) << input.Error();
    std::unique_ptr<KtDwg> dwg;
    ASSERT_TRUE(input.WaitFor([&] {
        dwg = ReadDrawing(Drawing());
        return dwg && dwg->Variables().PenColor != kBlue;
    }, 20000)) << "Ctrl+S saved no new current colour";
    KtTbl_PALETTE* palette = KtTblPaletteOf(dwg.get());
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->GetRGB(KtTbl_COLOR::COLORtoPAL(dwg->Variables().PenColor)), PfRgb(255, 0, 0))
        << "current colour " << dwg->Variables().PenColor;
    for (const Point& start : { first0, second0 }) {
        KtDbLine* line = LineFrom(*dwg, start);
        ASSERT_NE(line, nullptr) << "a line went";
        EXPECT_EQ(line->PenColor(), firstColour) << "a line not selected took the colour";
    }
    KtDbLine* first = LineFrom(*dwg, first0);
    EXPECT_NEAR(Length(*first), 10, 1e-6) << "the undone length came back";

    ASSERT_NO_FATAL_FAILURE(Exit());
}

// A new angle typed into the edit bar turns the selected line about its
// start: the view shows the line only where it now lies, in the selection's
// colour, and the paper where it lay. A refused length ("abc", then 0) is
// answered with its message and changes nothing: the focus leaving the field
// for the next one applies nothing, and Ctrl+Z takes back the new angle, the
// last change made.
TEST_F(VozuruzEditBarMilestone, ATypedAngleShowsOnlyTheTurnedLineAndARefusedLengthChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(WriteDrawing());
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_NO_FATAL_FAILURE(OpenTheDrawing());
    const Pixel middle = Screen({ (first0.x + first1.x) / 2, (first0.y + first1.y) / 2 });
    // Points a quarter and three quarters along the line as it lay, and
    // along the turned line, level from the start: the grips mark the
    // middles and ends.
    const std::vector<Pixel> before{ Screen({ first0.x + (first1.x - first0.x) / 4, first0.y + (first1.y - first0.y) / 4 }),
        Screen({ first0.x + (first1.x - first0.x) * 3 / 4, first0.y + (first1.y - first0.y) * 3 / 4 }) };
    const std::vector<Pixel> after{ Screen({ first0.x + 2.5, first0.y }), Screen({ first0.x + 7.5, first0.y }) };
    PfImage shot;
    Band edit;
    std::vector<Box> fields;
    bool selected = false;
    for (int attempt = 0; attempt < 3 && !selected; ++attempt) {
        ASSERT_TRUE(Click(middle) && Away()) << input.Error();
        selected = input.WaitFor([&] {
            shot = input.Capture(main);
            edit = EditBar(shot, sheet.inside.y);
            fields = edit.found ? WhiteFields(shot, edit.box) : std::vector<Box>{};
            return fields.size() == 4;
        }, 20000);
    }
    ASSERT_TRUE(selected) << "the edit bar shows " << fields.size() << " fields for the selected line";
    // The selection's colour and the dark ink of a line around a point.
    const auto around = [&](Pixel p, int& highlight, int& ink) {
        highlight = ink = 0;
        for (int y = p.y - 4; y <= p.y + 4; ++y)
            for (int x = p.x - 4; x <= p.x + 4; ++x) {
                const PfRgba c = shot.Pixel(x, y);
                highlight += c.r > 180 && c.b > 180 && c.g < 120;
                ink += IsDark(c);
            }
    };

    ASSERT_TRUE(ClickIntoField(fields[3])) << "the field does not take the keyboard";
    ASSERT_TRUE(Keys({ "Home", "Shift+End" }) && input.Type("0") && Keys({ "Return" }) && Away()) << input.Error();
    int oldHighlight = 0, oldInk = 0, newHighlight = 0;
    const bool onlyNew = input.WaitFor([&] {
        shot = input.Capture(main);
        oldHighlight = oldInk = 0;
        newHighlight = 100000;
        for (const Pixel& p : before) {
            int highlight = 0, ink = 0;
            around(p, highlight, ink);
            oldHighlight += highlight, oldInk += ink;
        }
        for (const Pixel& p : after) {
            int highlight = 0, ink = 0;
            around(p, highlight, ink);
            newHighlight = std::min(newHighlight, highlight);
        }
        return oldHighlight == 0 && oldInk == 0 && newHighlight > 0;
    }, 20000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-editbar-angle-0.png")) << input.Error();
    EXPECT_TRUE(onlyNew) << "where the line lay: " << oldHighlight << " highlighted and " << oldInk
                         << " dark pixels; where it lies: at least " << newHighlight << " highlighted";

    // The refused lengths, each answered by its message box, closed by its
    // default button.
    for (const char* refused : { "abc", "0" }) {
        SCOPED_TRACE(refused);
        ASSERT_TRUE(ClickIntoField(fields[2])) << "the field does not take the keyboard";
        ASSERT_TRUE(Keys({ "Home", "Shift+End" }) && input.Type(refused) && Keys({ "Return" })) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return !Boxes().empty(); }, 20000)) << "no message answers the length";
        const PfXWindow box = Boxes().front();
        ASSERT_TRUE(TakesTheKeys(box)) << "the message does not take the keys";
        EXPECT_TRUE(input.KeepScreenshot(box, std::string("vozuruz-editbar-refused-") + refused + ".png"));
        ASSERT_TRUE(input.Key("Return")) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return Boxes().empty(); }, 20000)) << "the message stays";
        ASSERT_TRUE(input.Sync(main)) << input.Error();
    }
    // A click on the start field takes the focus from the length field: no
    // message comes, and Escape there gives the keys back to the drawing.
    ASSERT_TRUE(Click({ fields[0].CentreX(), fields[0].CentreY() })) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    EXPECT_TRUE(Boxes().empty()) << "the focus loss answered the refused length again";
    while (!Boxes().empty()) {
        ASSERT_TRUE(input.Key("Return") && input.Sync(main)) << input.Error();
    }
    ASSERT_TRUE(Keys({ "Escape" }) && Away()) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-editbar-refused-left.png")) << input.Error();

    // Ctrl+Z takes back the angle: the saved line runs at 60 degrees again.
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+z" }) && Away()) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << "the window does not settle after Ctrl+Z: " << input.Error();
    ASSERT_TRUE(Keys({ "Ctrl+s" })) << input.Error();
    const auto saved = SavedWhen([&](const KtDbLine& line) {
        return std::fabs(line.endPoint().x - first1.x) < 1e-6 && std::fabs(line.endPoint().y - first1.y) < 1e-6;
    });
    const KtDbLine* line = saved ? LineFrom(*saved, first0) : nullptr;
    ASSERT_NE(line, nullptr) << "the saved drawing has no first line";
    EXPECT_NEAR(line->endPoint().x, first1.x, 1e-6) << "Ctrl+Z did not take the angle back";
    EXPECT_NEAR(line->endPoint().y, first1.y, 1e-6) << "Ctrl+Z did not take the angle back";
    EXPECT_NEAR(Length(*line), 10, 1e-6);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-editbar-angle-undone.png")) << input.Error();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
