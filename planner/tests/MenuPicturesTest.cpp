// The planner's menus show their commands' pictures, by real input past the
// first boxes: Alt+F opens the File menu, which shows the 16-pixel pictures
// of New, Open, Save and Print, each the pixels of its command's cell of the
// button sheet (Print, greyed without a printer, in GTK's faded look of
// them), at one column; the Merge row below Open, a command without a
// picture of its own, shows none there. Two lines drawn from the Draw menu:
// Edit > Undo shows its shortcut Ctrl+Z at the row's right, and Ctrl+Z,
// which the planner's own keys run, takes back the second line alone. A
// drawing saved in a folder 60 characters deep is listed in the File menu by
// its number and its path shortened to 40 characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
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
    // A single line from a to b from the Draw menu; Escape ends the command.
    bool DrawLine(Pixel a, Pixel b, const char* shot)
    {
        return PickFromMenu("Alt+D", { kEntityPopup, kLinePopup, kLineSingle }, shot) && MenusClosed() && Pause()
            && Click(a) && Pause() && Click(b) && Away() && InkShows({ Middle(a, b) }, {}, 5) && Keys({ "Escape" });
    }
};

TEST_F(VozuruzMenuPictures, TheFileMenuShowsThePicturesOfItsCommands)
{
    const PfImage imageNew = ButtonImage(kNew), imageOpen = ButtonImage(kOpen), imageSave = ButtonImage(kSave),
                  imagePrint = ButtonImage(kPrint);
    ASSERT_FALSE(imageNew.IsEmpty() || imageOpen.IsEmpty() || imageSave.IsEmpty() || imagePrint.IsEmpty())
        << "the button sheet cannot be read";
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";

    PfXRect popup;
    PfImage shot;
    ASSERT_TRUE(OpenPaintedMenu(popup, shot, "Alt+F")) << input.Error();
    KeepPart(shot, { popup.x, popup.y, popup.width, popup.height }, "vozuruz-file-menu-pictures.png");
    const Place pictureNew = FindMenuPicture(imageNew, shot, popup),
                pictureOpen = FindMenuPicture(imageOpen, shot, popup),
                pictureSave = FindMenuPicture(imageSave, shot, popup);
    ASSERT_TRUE(pictureNew.found) << "New shows no picture";
    ASSERT_TRUE(pictureOpen.found) << "Open shows no picture";
    ASSERT_TRUE(pictureSave.found) << "Save shows no picture";
    // Print is greyed without a printer: GTK shows its picture faded.
    const PfRgba popupGround = shot.Pixel(pictureNew.x - 1, pictureOpen.y - 1);
    Place picturePrint = FindMenuPicture(imagePrint, shot, popup);
    for (int y = pictureSave.y; !picturePrint.found && y + 16 <= popup.y + popup.height; ++y)
        if (GreyedImageAt(shot, imagePrint, pictureNew.x, y, popupGround))
            picturePrint = { pictureNew.x, y, true };
    ASSERT_TRUE(picturePrint.found) << "Print shows no picture";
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
    ASSERT_TRUE(InkShows({ Middle(a0, a1), Middle(b0, b1) }, {}, 5)) << "the lines drawn do not show";

    // Edit's first row is Undo: the right part of the row reads the shortcut.
    PfXRect popup;
    PfImage shot;
    ASSERT_TRUE(OpenPaintedMenu(popup, shot, "Alt+E")) << input.Error();
    KeepPart(shot, { popup.x, popup.y, popup.width, popup.height }, "vozuruz-edit-menu-shortcut.png");
    const std::string read = MenuRowShortcut(popup, shot, { 0, 0 });
    EXPECT_NE(read.find("Ctrl+Z"), std::string::npos) << "the Undo row's right reads: " << read;
    ASSERT_TRUE(Keys({ "Escape", "Escape" }) && MenusClosed()) << input.Error();

    // The key runs Undo once: the second line goes, the first stays.
    ASSERT_TRUE(Away() && Keys({ "Ctrl+z" })) << input.Error();
    EXPECT_TRUE(InkShows({ Middle(a0, a1) }, { Middle(b0, b1) }, 5)) << "Ctrl+Z did not take back the second line alone";
    // Waited for again: a second undo would have come with the first.
    EXPECT_TRUE(StandsStill(main));
    EXPECT_TRUE(InkShows({ Middle(a0, a1) }, { Middle(b0, b1) }, 5)) << "Ctrl+Z took back more than one step";
    input.KeepScreenshot(main, "vozuruz-undo-key-one-step.png");
}

TEST_F(VozuruzMenuPictures, ADrawingSavedDeepIsListedByItsNumberAndAShortPath)
{
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    // Saved by its whole path typed in as Documents/<60 letters>/Kim/plan,
    // then saved as Documents/other: the drawings' folder is Documents
    // again, which the deep one's row is shown from.
    const std::string deep = "GardensOfTheNorthernHillsideAndTheLongMeadowBesideTheRiverOx";
    ASSERT_EQ(deep.size(), 60u);
    const std::filesystem::path documents = folder.Path() / "home" / "Documents";
    const std::filesystem::path folderKim = documents / deep / "Kim";
    std::filesystem::create_directories(folderKim);
    const auto saveAs = [&](const char* keys, const std::filesystem::path& path) {
        ASSERT_TRUE(Keys({ "Alt+F", keys })) << input.Error();
        const PfXWindow ask = input.WaitForWindow("Save Drawing File", 20000);
        ASSERT_NE(ask, 0u) << input.Error();
        ASSERT_TRUE(input.Sync(ask) && NameFieldTakesTheTyping(ask)) << "the name field does not take the typing";
        ASSERT_TRUE(input.Type(path.string()) && input.Key("Return")) << input.Error();
        const std::string name = path.filename().string();
        ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find(name) != std::string::npos; }, 20000))
            << "the drawing was not saved as " << name << ": " << input.Title(main);
        // The native extension is added as the file filter spells it.
        ASSERT_TRUE(std::filesystem::exists(path.string() + ".VDN")) << "no " << name << ".VDN";
        ASSERT_TRUE(MainHasTheKeys()) << input.Error();
    };
    ASSERT_NO_FATAL_FAILURE(saveAs("s", folderKim / "plan"));
    ASSERT_NO_FATAL_FAILURE(saveAs("a", documents / "other"));

    // The last saved first, by its name in the drawings' folder; then the
    // deep one, whose path from there is far longer than 40 characters: it
    // gives way from its front to the marker, the last folder that keeps
    // it within 40 (the 60 letters do not), and the name.
    PfXRect popup;
    PfImage shot;
    ASSERT_TRUE(OpenPaintedMenu(popup, shot, "Alt+F")) << input.Error();
    const std::filesystem::path part = folder.Path() / "file-menu-recent.png";
    const Box menu{ popup.x, popup.y, int(popup.width), int(popup.height) };
    ASSERT_TRUE(WritePart(shot, menu, part));
    KeepPart(shot, menu, "vozuruz-file-menu-recent.png");
    EXPECT_TRUE(Keys({ "Escape", "Escape" }) && MenusClosed()) << input.Error();
    const std::vector<Word> words = ReadWords(part.string());
    // Whether a line of the words read is number and then text (tesseract
    // may part "other.VDN" after its dot).
    const auto row = [&](const std::string& text, const char* number) {
        for (const Word& n : words) {
            if (n.text != number)
                continue;
            std::vector<const Word*> after;
            for (const Word& w : words)
                if (w.x > n.x && std::abs((n.y + n.height / 2) - (w.y + w.height / 2)) < 6)
                    after.push_back(&w);
            std::sort(after.begin(), after.end(), [](const Word* a, const Word* b) { return a->x < b->x; });
            std::string joined;
            for (const Word* w : after)
                joined += w->text;
            if (joined == text)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(row("other.VDN", "1")) << "no row \"1 other.VDN\": " << TextOf(words);
    EXPECT_TRUE(row("/../Kim/plan.VDN", "2")) << "no row \"2 /../Kim/plan.VDN\": " << TextOf(words);
    // No part of the 60 letters stands in the menu.
    EXPECT_EQ(TextOf(words).find(deep.substr(0, 12)), std::string::npos) << "the deep folder is listed whole";
}

} // namespace
