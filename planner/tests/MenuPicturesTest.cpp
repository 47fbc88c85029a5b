// The planner's menus show their commands' pictures, by real input past the
// first boxes: Alt+F opens the File menu, which shows the 16-pixel pictures
// of New, Open, Save and Print, each the pixels of its command's cell of the
// button sheet (Print, greyed without a printer, in GTK's faded look of
// them), at one column; the Merge row below Open, a command without a
// picture of its own, shows none there. Two lines drawn from the Draw menu:
// Edit > Undo shows its shortcut Ctrl+Z at the row's right, and Ctrl+Z,
// which the planner's own keys run, takes back the second line alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;

constexpr int kNew = 111, kOpen = 112, kSave = 114, kPrint = 117;

// The 16-pixel button sheet and the cell of each command, read from the
// source tree as the generator wrote them.
struct Sheet {
    PfImage image;
    std::map<int, int> cells;
    bool Read()
    {
        const std::string folder = std::string(VERDIGO_SOURCE_ROOT) + "/resources/kt2/buttons/";
        std::ifstream png(folder + "buttons-0.png", std::ios::binary);
        const std::vector<uint8_t> bytes{ std::istreambuf_iterator<char>(png), std::istreambuf_iterator<char>() };
        if (PfDecodePng(bytes.data(), bytes.size(), image) != PfCodecStatus::Ok)
            return false;
        std::ifstream list(folder + "commands.txt");
        int cell = 0;
        for (std::string line; std::getline(list, line);) {
            line = line.substr(0, line.find('#'));
            while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
                line.pop_back();
            if (line.empty())
                continue;
            int id = 0;
            std::from_chars(line.data(), line.data() + line.size(), id);
            cells.emplace(id, cell++);
        }
        return true;
    }
    // Whether every opaque pixel of command's cell shows at (x, y) of shot.
    bool ShowsAt(int command, const PfImage& shot, int x, int y) const
    {
        const int cell = cells.at(command);
        int opaque = 0;
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i) {
                const PfRgba c = image.Pixel(cell * 16 + i, j);
                if (c.a < 128)
                    continue;
                const PfRgba s = shot.Pixel(x + i, y + j);
                if (s.r != c.r || s.g != c.g || s.b != c.b)
                    return false;
                ++opaque;
            }
        return opaque > 0;
    }
    // Whether command's cell shows at (x, y) of shot in GTK's look of a
    // greyed row: its clear pixels the ground, most of its opaque ones not.
    bool GreyedAt(int command, const PfImage& shot, int x, int y, const PfRgba& ground) const
    {
        const int cell = cells.at(command);
        int opaque = 0, inked = 0;
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i) {
                const PfRgba c = image.Pixel(cell * 16 + i, j);
                const PfRgba s = shot.Pixel(x + i, y + j);
                const bool isGround = s.r == ground.r && s.g == ground.g && s.b == ground.b;
                if (c.a < 128) {
                    if (!isGround)
                        return false;
                    continue;
                }
                ++opaque;
                inked += !isGround;
            }
        return opaque > 0 && 2 * inked > opaque;
    }
};

struct Place {
    int x = -1, y = -1;
    bool found() const { return x >= 0; }
};

class VozuruzMenuPictures : public VozuruzPlanner {
protected:
    VozuruzMenuPictures() : VozuruzPlanner("vozuruz-menu-pictures") {}

    // A pause between two clicks longer than a double click's, as a person
    // moving the mouse to the next point makes.
    static bool Pause()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        return true;
    }
    static Pixel Middle(Pixel a, Pixel b) { return { (a.x + b.x) / 2, (a.y + b.y) / 2 }; }
    // Whether every point of shown shows ink and every point of gone none,
    // waited for.
    bool Shows(const std::vector<Pixel>& shown, const std::vector<Pixel>& gone = {})
    {
        return input.WaitFor([&] {
            const PfImage shot = input.Capture(main);
            for (const Pixel& p : shown)
                if (ShapeInkNear(shot, p.x, p.y, 5) == 0)
                    return false;
            for (const Pixel& p : gone)
                if (ShapeInkNear(shot, p.x, p.y) != 0)
                    return false;
            return true;
        }, 20000);
    }
    // A single line from a to b from the Draw menu; Escape ends the command.
    bool DrawLine(Pixel a, Pixel b, const char* shot)
    {
        return PickFromMenu("Alt+D", { kEntityPopup, kLinePopup, kLineSingle }, shot) && MenusClosed() && Pause()
            && Click(a) && Pause() && Click(b) && Away() && Shows({ Middle(a, b) }) && Keys({ "Escape" });
    }

    // A menu's popup once its rows are painted: two looks a round trip apart
    // show it the same.
    bool OpenFile(PfXRect& popup, PfImage& shot, const char* key = "Alt+F", const char* then = nullptr)
    {
        if (!input.Key(key) || !input.Sync(main))
            return false;
        popup = NewPopup({});
        if (popup.width <= 0)
            return false;
        if (then && !Keys({ then }))
            return false;
        std::vector<PfRgba> last;
        return input.WaitFor([&] {
            if (!input.Sync(main))
                return false;
            // The popup may grow as its rows are made (a recent file's row).
            const std::vector<PfXWindow> popups = PopupsOnTop();
            if (popups.empty())
                return false;
            const PfXRect place = input.Geometry(popups.back());
            if (place.width != popup.width || place.height != popup.height) {
                popup = place;
                last.clear();
            }
            shot = input.Capture(input.Root());
            std::vector<PfRgba> now;
            for (int y = popup.y; y < popup.y + popup.height; ++y)
                for (int x = popup.x; x < popup.x + popup.width; ++x)
                    now.push_back(shot.Pixel(x, y));
            const bool same = now == last;
            last = std::move(now);
            return same;
        }, 20000);
    }
    // Where the popup's left part shows command's picture.
    static Place Find(const Sheet& sheet, int command, const PfImage& shot, const PfXRect& popup)
    {
        for (int y = popup.y; y + 16 <= popup.y + popup.height; ++y)
            for (int x = popup.x; x + 16 <= popup.x + std::min(popup.width, 60); ++x)
                if (sheet.ShowsAt(command, shot, x, y))
                    return { x, y };
        return {};
    }
};

TEST_F(VozuruzMenuPictures, TheFileMenuShowsThePicturesOfItsCommands)
{
    Sheet sheet;
    ASSERT_TRUE(sheet.Read()) << "the button sheet cannot be read";
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";

    PfXRect popup;
    PfImage shot;
    ASSERT_TRUE(OpenFile(popup, shot)) << input.Error();
    KeepPart(shot, { popup.x, popup.y, popup.width, popup.height }, "vozuruz-file-menu-pictures.png");
    const Place pictureNew = Find(sheet, kNew, shot, popup), pictureOpen = Find(sheet, kOpen, shot, popup),
                pictureSave = Find(sheet, kSave, shot, popup);
    ASSERT_TRUE(pictureNew.found()) << "New shows no picture";
    ASSERT_TRUE(pictureOpen.found()) << "Open shows no picture";
    ASSERT_TRUE(pictureSave.found()) << "Save shows no picture";
    // Print is greyed without a printer: GTK shows its picture faded.
    const PfRgba popupGround = shot.Pixel(pictureNew.x - 1, pictureOpen.y - 1);
    Place picturePrint = Find(sheet, kPrint, shot, popup);
    for (int y = pictureSave.y; !picturePrint.found() && y + 16 <= popup.y + popup.height; ++y)
        if (sheet.GreyedAt(kPrint, shot, pictureNew.x, y, popupGround))
            picturePrint = { pictureNew.x, y };
    ASSERT_TRUE(picturePrint.found()) << "Print shows no picture";
    // One column, in the order of the rows.
    EXPECT_EQ(pictureOpen.x, pictureNew.x);
    EXPECT_EQ(pictureSave.x, pictureNew.x);
    EXPECT_EQ(picturePrint.x, pictureNew.x);
    EXPECT_LT(pictureNew.y, pictureOpen.y);
    EXPECT_LT(pictureOpen.y, pictureSave.y);
    EXPECT_LT(pictureSave.y, picturePrint.y);

    // Merge, the row after Open, one row pitch further down: its picture
    // column (with a pixel around it) is of one colour.
    const int pitch = pictureOpen.y - pictureNew.y;
    const int top = pictureOpen.y + pitch;
    const PfRgba ground = shot.Pixel(pictureNew.x - 1, top - 1);
    int other = 0;
    for (int y = top - 1; y < top + 17; ++y)
        for (int x = pictureNew.x - 1; x < pictureNew.x + 17; ++x) {
            const PfRgba c = shot.Pixel(x, y);
            other += c.r != ground.r || c.g != ground.g || c.b != ground.b;
        }
    EXPECT_EQ(other, 0) << "the Merge row shows a picture";
    EXPECT_TRUE(Keys({ "Escape", "Escape" }) && MenusClosed()) << input.Error();
}

TEST_F(VozuruzMenuPictures, UndoShowsItsShortcutAndTheKeyTakesBackOneStep)
{
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    const Pixel a0 = At(0.20, 0.30), a1 = At(0.45, 0.30), b0 = At(0.55, 0.70), b1 = At(0.80, 0.70);
    ASSERT_TRUE(DrawLine(a0, a1, "vozuruz-undo-key-line-1.png")) << input.Error();
    ASSERT_TRUE(DrawLine(b0, b1, "vozuruz-undo-key-line-2.png")) << input.Error();
    ASSERT_TRUE(Shows({ Middle(a0, a1), Middle(b0, b1) })) << "the lines drawn do not show";

    // Edit's first row is Undo: the right part of the row reads the shortcut.
    PfXRect popup;
    PfImage shot;
    ASSERT_TRUE(OpenFile(popup, shot, "Alt+E")) << input.Error();
    KeepPart(shot, { popup.x, popup.y, popup.width, popup.height }, "vozuruz-edit-menu-shortcut.png");
    const std::filesystem::path png = folder.Path() / "edit-menu.png";
    PfImage part(popup.width, kMenuRow);
    for (int y = 0; y < kMenuRow; ++y)
        for (int x = 0; x < popup.width; ++x)
            part.SetPixel(x, y, shot.Pixel(popup.x + x, popup.y + y));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(PfEncodePng(part, bytes));
    std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const std::string right = ReadLine(png.string(), popup.width / 2, 0, popup.width / 2, kMenuRow);
    // The OCR's way with a small l: read as i, I or 1 at times.
    std::string read = right;
    for (char& c : read)
        if (c == 'i' || c == 'I' || c == '1' || c == '|')
            c = 'l';
    EXPECT_NE(read.find("Ctrl+Z"), std::string::npos) << "the Undo row's right reads: " << right;
    ASSERT_TRUE(Keys({ "Escape", "Escape" }) && MenusClosed()) << input.Error();

    // The key runs Undo once: the second line goes, the first stays.
    ASSERT_TRUE(Away() && Keys({ "Ctrl+z" })) << input.Error();
    EXPECT_TRUE(Shows({ Middle(a0, a1) }, { Middle(b0, b1) })) << "Ctrl+Z did not take back the second line alone";
    // Waited for again: a second undo would have come with the first.
    EXPECT_TRUE(StandsStill(main));
    EXPECT_TRUE(Shows({ Middle(a0, a1) }, { Middle(b0, b1) })) << "Ctrl+Z took back more than one step";
    input.KeepScreenshot(main, "vozuruz-undo-key-one-step.png");
}

} // namespace
