#pragma once
// What the planner's window tests share: finding the planner's windows,
// buttons, sheet and drawn shapes on the screen, and starting the planner on
// private folders past its first boxes, by real input, as a person meets it.
// The test program that includes it names the built planner in
// VERDIGO_VOZURUZ_PROGRAM.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "core/print/KtPrintInstall.h"
#include "geometry/primitives/KtGeBox.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "platform/PfProcess.h"
#include "platform/PfSettings.h"
#include "tests/support/platform/PfTestButtonPictures.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "tests/support/xinput/PfXInput.h"
#include "tests/support/xinput/PfXZonePicker.h"

namespace vozuruz_tests {

const char* const kMainTitle = "Verdigo Vozuruz";
// The caption of the picker over the settings of a first start, which hold
// every zone.
const char* const kPickerTitle = kPfXZonePickerTitle;
// The face of the picker's two pushbuttons at rest.
constexpr PfRgba kButtonFace = kPfXZoneButtonFace;
// The height of one row of a menu on the screen, and what a separator adds.
// The planner's first answers after a start: a sanitized build on a busy
// machine lays out and paints its frame for seconds behind the first boxes.
constexpr int kStartAnswerMs = 60000;
constexpr int kMenuRow = 25;
constexpr int kMenuSeparator = 1;
// A menu row counted from the popup's top: its index and the separators
// above it.
struct MenuRow {
    int index = 0, separators = 0;
    int Centre() const { return index * kMenuRow + separators * kMenuSeparator + kMenuRow / 2; }
};

// The rows of the Draw menu's entity popup and of its line popup, as
// resources/vozuruz/menus.txt lists them.
inline constexpr MenuRow kEntityPopup{ 17, 6 };
inline constexpr MenuRow kLinePopup{ 0, 0 };
inline constexpr MenuRow kLineSingle{ 0, 0 };
inline constexpr MenuRow kLineMultiple{ 2, 0 };
// Options > Symbols > Symbol Explorer, as resources/vozuruz/menus.txt lists
// them.
inline constexpr MenuRow kSymbolsPopup{ 6, 0 };
inline constexpr MenuRow kSymbolExplorer{ 0, 0 };
inline const char* const kExplorerTitle = "Symbol Explorer";
// The grid of a new planner drawing: a foot, in its inches.
inline constexpr double kPlannerGrid = 12;

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    int CentreX() const { return x + width / 2; }
    int CentreY() const { return y + height / 2; }
    bool operator==(const Box&) const = default;
};

// The areas of exactly the colour face whose size is a pushbutton's.
std::vector<Box> ButtonFaces(const PfImage& shot, PfRgba face);

// How many columns of the box hold a pixel that is not the face: the width
// of the word on the button.
int InkColumns(const PfImage& shot, const Box& b, PfRgba face);

// The drawing's sheet on the screen: a black edge along its top over the
// paper, at least half the window wide, with its bottom edge the next black
// row below.
struct Sheet {
    Box inside;
    bool found = false;
};

Sheet FindSheet(const PfImage& shot);

// The rows of a drawing pane's top ruler and the columns of its left one,
// with the two lines that part each from the pane.
constexpr int kRulerBand = 17;

// The drawing window's pane in shot found by its edges, whatever it shows:
// the black line that parts it from the top ruler, the first black row at
// least half the picture wide, and the black column that parts it from the
// left ruler, running down from the row's left end for at least a third of
// the picture; width 0 when none shows.
Box RuledPane(const PfImage& shot);

// The row aboveY, or the top of the drawing pane's top ruler in shot when
// that lies higher: the bars over the drawing window lie above it.
int AboveRulers(const PfImage& shot, int aboveY);

// The dark pixels inside the sheet (ink) and its pure white ones (paper).
void SheetContent(const PfImage& shot, const Sheet& sheet, int& ink, int& paper);

// The dark pixels of the rows above the sheet: the menu bar's and the
// drawing tabs' words.
int InkAboveSheet(const PfImage& shot, const Sheet& sheet);

// The pixels of a drawn shape near (x, y): coloured or dark ones, which the
// paper, its light grid and the desk are not.
int ShapeInkNear(const PfImage& shot, int x, int y, int reach = 3);

// Whether a pixel is drawn ink of a picture: neither a list's white nor a
// grey of its frame or focus.
bool IsColour(const PfRgba& p);
// The boxes of the patches of colour within area: colour pixels joined
// when they lie within 3 pixels of each other.
std::vector<Box> ColourPatches(const PfImage& shot, const Box& area);

struct Pixel {
    int x = 0, y = 0;
};
// The save box (700 x 398 under the tests' X server): its name field and its
// type list; "Devovodu RealDWG 2000 DXF" lies nine rows above the native
// type it opens on.
inline constexpr Pixel kSaveName{ 264, 277 };
inline constexpr Pixel kSaveType{ 264, 319 };
inline constexpr int kSaveDxf2000RowsUp = 9;

// A point of the drawing's plane.
struct Point {
    double x = 0, y = 0;
};

// The edit bar's green caption, RGB(0, 128, 0), and its blended edges.
inline bool IsCaptionGreen(const PfRgba& p) { return p.g >= 100 && p.r <= 60 && p.b <= 60; }
inline bool IsWhite(const PfRgba& p) { return p.r == 255 && p.g == 255 && p.b == 255; }
// The paper or a grid line on it: a fine grid (a metric drawing's tenths
// of a metre) greys the sheet a little; the desk around it is darker.
inline bool IsPaper(const PfRgba& p) { return p.r >= 0xD0 && p.g >= 0xD0 && p.b >= 0xD0; }

// The box of the pixels of shot within in that take says, in shot's pixels;
// width 0 for none.
template <class Take>
Box PixelBounds(const PfImage& shot, const Box& in, Take take)
{
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    for (int y = std::max(0, in.y); y < std::min(shot.Height(), in.y + in.height); ++y)
        for (int x = std::max(0, in.x); x < std::min(shot.Width(), in.x + in.width); ++x)
            if (take(shot.Pixel(x, y))) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    return x1 < 0 ? Box{} : Box{ x0, y0, x1 - x0 + 1, y1 - y0 + 1 };
}

// The edit bar on the screen: the band of its face around the green caption
// above the sheet (above the row aboveY and the drawing window's rulers),
// from the window's left to the caption's end; found false when no caption
// shows.
struct Band {
    Box box;
    int captionRight = -1;
    bool found = false;
};

// The edit bar's green caption above aboveY: its last column and its rows
// (right -1 when none shows).
void CaptionGreenBounds(const PfImage& shot, int aboveY, int& right, int& top, int& bottom);
Band EditBar(const PfImage& shot, int aboveY);

// The white text areas of the fields of band, left to right: runs of at
// least 20 white pixels along the band's row that is whitest (one above or
// below the texts), as high as the white reaches.
std::vector<Box> WhiteFields(const PfImage& shot, const Box& band);

// Letters and digits only, lower case: what OCR reads compared without its
// guesses at spaces, quotes and line breaks.
std::string Letters(const std::string& text);

// How many letters must change to make one text the other.
size_t EditDistance(const std::string& a, const std::string& b);
// Whether OCR read text as want: their letters and digits within a few
// edits of each other (a letter or two of a small font lost or mistaken).
bool ReadsAs(const std::string& text, const std::string& want);

// Writes the box b of shot as a PNG file at path; false when it cannot.
bool WritePart(const PfImage& shot, const Box& b, const std::filesystem::path& path);

// Keeps the box b of shot as the PNG file name in the folder
// VERDIGO_TEST_OUTPUT names; nothing when it names none.
void KeepPart(const PfImage& shot, const Box& b, const char* name);

// The button image of command at 16 pixels (the ButtonSize of a first
// start), cut from the core's image sheet as the resources hold it.
PfImage ButtonImage(int command);

// Where shot shows every opaque pixel of image (its top-left), or found
// false.
using Place = PfPicturePlace;

Place FindImage(const PfImage& shot, const PfImage& image);

// Whether every opaque pixel of image shows at (x, y) of shot (its
// top-left).
bool ImageAt(const PfImage& shot, const PfImage& image, int x, int y);

// Whether image shows at (x, y) of shot in GTK's look of a greyed menu row:
// its clear pixels the ground, most of its opaque ones not.
bool GreyedImageAt(const PfImage& shot, const PfImage& image, int x, int y, const PfRgba& ground);

// Where image shows whole within the box of shot (its top-left), or found
// false.
Place FindImageIn(const PfImage& shot, const PfImage& image, const Box& within);

// Waits until window's picture stands still: two looks in a row, a round
// trip through its program apart, show the same pixels, so that what it was
// given has been painted. False when it kept changing or went.
inline bool WindowStandsStill(PfXInput& input, PfXWindow window, int timeoutMs = 20000)
{
    PfImage last;
    return input.WaitFor([&] {
        if (!input.Sync(window))
            return false;
        PfImage now = input.Capture(window);
        const bool same = !now.IsEmpty() && now == last;
        last = std::move(now);
        return same;
    }, timeoutMs);
}
// Waits until a window of the planner's beside the main one, not modal,
// takes the keys: it has answered and the keyboard's focus is in it, which
// the window manager gives it once it shows. (A modal box takes the keys of
// its program's windows once it has answered.) False when it did not in time.
inline bool BoxTakesTheKeys(PfXInput& input, PfXWindow box, int timeoutMs = 20000)
{
    return input.Sync(box) && input.WaitFor([&] { return input.HasFocus(box); }, timeoutMs);
}
// Waits until the file at path holds something and is whole: its size the
// same on both sides of a round trip through the program of window, which
// writes it from its loop. False when none came or it kept growing.
inline bool FileWritten(PfXInput& input, PfXWindow window, const std::filesystem::path& path, int timeoutMs = 30000)
{
    return input.WaitFor([&] {
        std::error_code error;
        const std::uintmax_t before = std::filesystem::file_size(path, error);
        if (error || before == 0 || !input.Sync(window))
            return false;
        const std::uintmax_t after = std::filesystem::file_size(path, error);
        return !error && after == before;
    }, timeoutMs);
}
// Whether a file dialog's name field, under the file list and as wide, shows
// its text selected: it has the focus.
inline bool SaveNameTakesTheTyping(PfXInput& input, PfXWindow dialog)
{
    return input.WaitFor([&] {
        const PfImage shot = input.Capture(dialog);
        int selected = 0;
        for (int y = shot.Height() * 66 / 100; y < shot.Height() * 73 / 100; ++y)
            for (int x = 0; x < shot.Width() * 3 / 4; ++x) {
                const PfRgba c = shot.Pixel(x, y);
                selected += c.b > 180 && c.r < 100 && c.g > 100 && c.g < 170;
            }
        return selected > 20;
    }, 20000);
}

class VozuruzPlanner : public KtDwgFileFixture {
protected:
    // folderName names the test's private folder.
    explicit VozuruzPlanner(const char* folderName) : folder(folderName) {}

    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        ASSERT_TRUE(input.Ok()) << input.Error() << ": run under xvfb-run -a";
        PfTestUsePrivateUserFolders(folder.Path());
        data = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
        config = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
        // The printing layer the planner installs at its start, on the same
        // private settings: a drawing made or read here takes the sheet of
        // the same default printer's page as the planner's drawings.
        KtPrintInstall();
        // The toolkit's allocations at its end are not the program's.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
    }
    // A home as a new user's, for the tests that need no XDG folders set:
    // the data and settings in their usual places below it, the printing
    // layer installed again on those settings, and text read by tesseract
    // on one thread (its OpenMP threads, one per core in every window test
    // at once, spin against each other on a full machine).
    void UseTheUsualHome()
    {
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_STATE_HOME");
        ::setenv("OMP_THREAD_LIMIT", "1", 0);
        const std::filesystem::path home = std::getenv("HOME");
        data = (home / ".local/share").string();
        config = (home / ".config").string();
        KtPrintUninstall();
        KtPrintInstall();
    }
    void TearDown() override
    {
        for (pid_t* p : { &second, &pid })
            if (*p > 0) {
                ::kill(*p, SIGKILL);
                ::waitpid(*p, nullptr, 0);
            }
        KtPrintUninstall();
        KtDwgFileFixture::TearDown();
    }
    // The exit status of child once it has ended by itself; -1 when it did
    // not end in time or not normally.
    static int WaitForEnd(pid_t& child, int timeoutMs)
    {
        int status = 0;
        for (int waited = 0; waited < timeoutMs; waited += 50) {
            if (::waitpid(child, &status, WNOHANG) == child) {
                child = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            // The pause of a polling loop on the child's end.
            ::usleep(50 * 1000);
        }
        return -1;
    }
    // The main window: the top-level window with the program's caption, or
    // with the caption and the name of the drawing it shows, which it takes
    // as soon as its first drawing opens (often before the first look).
    PfXWindow WaitForMainWindow(int timeoutMs)
    {
        const std::string withDrawing = std::string(kMainTitle) + " - ";
        PfXWindow found = 0;
        input.WaitFor([&] {
            for (PfXWindow w : input.TopLevels()) {
                const std::string title = input.Title(w);
                if (title == kMainTitle || title.rfind(withDrawing, 0) == 0) {
                    found = w;
                    return true;
                }
            }
            return false;
        }, timeoutMs);
        return found;
    }
    // The windows titled like the main window other than main: the boxes
    // the program shows with its caption.
    std::vector<PfXWindow> Boxes() const
    {
        std::vector<PfXWindow> boxes;
        for (PfXWindow w : input.FindWindows(kMainTitle))
            if (input.TopLevel(w) == w && w != main && input.IsMapped(w))
                boxes.push_back(w);
        return boxes;
    }

    // The Beginner-mode notice that follows the zone picker over the shown
    // main window, closed by a click on its OK.
    void PassBeginnerNotice()
    {
        ASSERT_TRUE(input.WaitFor([&] { return !Boxes().empty(); }, 20000)) << "no Beginner-mode notice";
        const PfXWindow notice = Boxes().front();
        ASSERT_TRUE(input.Sync(notice, kStartAnswerMs)) << input.Error();
        // Under a window manager the splash stays over it for its time.
        ASSERT_TRUE(input.WaitUncovered(notice, kStartAnswerMs)) << input.Error();
        EXPECT_TRUE(input.KeepScreenshot(notice, "vozuruz-beginner-notice.png")) << input.Error();
        // Its OK button spans the box's foot.
        ASSERT_TRUE(input.ClickUntil(notice, [](const PfXRect& box) { return PfXPoint{ box.width / 2, box.height - 16 }; },
            [&] { return input.WaitFor([&] { return Boxes().empty(); }, 10000); }))
            << "the notice stays after clicks on its OK";
    }
    // Starts the planner, more given after it, and closes the zone picker
    // and the Beginner-mode notice by clicks, leaving the pointer on the
    // status bar.
    void StartPastTheFirstBoxes(const std::vector<std::string>& more = {})
    {
        std::vector<std::string> argv{ VERDIGO_VOZURUZ_PROGRAM };
        argv.insert(argv.end(), more.begin(), more.end());
        const PfStartedProgram started = PfStartProgram(argv);
        ASSERT_GT(started.pid, 0) << started.error;
        pid = started.pid;
        main = WaitForMainWindow(60000);
        ASSERT_NE(main, 0u) << "no main window appeared";
        std::string error;
        ASSERT_TRUE(PfXPassZonePicker(input, kStartAnswerMs, "vozuruz-zone-picker.png", error)) << error;
        ASSERT_NO_FATAL_FAILURE(PassBeginnerNotice());
        ASSERT_TRUE(input.Sync(main, kStartAnswerMs)) << input.Error();
        // The pointer leaves the drawing for the status bar, so that the view's
        // cross-hair cursor is not on the sheet.
        ASSERT_TRUE(input.MoveTo(main, 8, input.Geometry(main).height - 6)) << input.Error();
    }

    // The sheet of the main window once the window's layout stands still,
    // kept in sheet; false when none stood still in time.
    bool FindStillSheet()
    {
        Box last{ -1, -1, 0, 0 };
        return input.WaitFor([&] {
            const Sheet found = FindSheet(input.Capture(main));
            const Box now = found.inside;
            const bool still = found.found && now.x == last.x && now.y == last.y && now.width == last.width
                && now.height == last.height;
            last = now;
            sheet = found;
            return still;
        }, 20000);
    }
    // The drawing window's pane in shot: the desk around the sheet (the one
    // FindStillSheet found last, else the one shot shows), as far as its
    // colour reaches from the sheet's four sides (the rulers lie above and
    // left of it, the scroll bars right of and below it); width 0 when no
    // sheet shows with desk around it. The sheet's shadow falls right of
    // and below it, off its top and left rows.
    Box DrawingPane(const PfImage& shot) const
    {
        const Sheet found = sheet.found ? sheet : FindSheet(shot);
        const Box& in = found.inside;
        const int left = in.x - 2, right = in.x + in.width + 1, top = in.y - 2, bottom = in.y + in.height + 1;
        if (!found.found || left < 0 || top < 0 || right >= shot.Width() || bottom >= shot.Height())
            return {};
        const PfRgba desk = shot.Pixel(left, in.CentreY());
        if (shot.Pixel(right, in.y + 1) != desk || shot.Pixel(in.CentreX(), top) != desk
            || shot.Pixel(in.x + 1, bottom) != desk)
            return {};
        int x0 = left, x1 = right, y0 = top, y1 = bottom;
        while (x0 > 0 && shot.Pixel(x0 - 1, in.CentreY()) == desk)
            --x0;
        while (x1 + 1 < shot.Width() && shot.Pixel(x1 + 1, in.y + 1) == desk)
            ++x1;
        while (y0 > 0 && shot.Pixel(in.CentreX(), y0 - 1) == desk)
            --y0;
        while (y1 + 1 < shot.Height() && shot.Pixel(in.x + 1, y1 + 1) == desk)
            ++y1;
        return { x0, y0, x1 - x0 + 1, y1 - y0 + 1 };
    }
    // The drawing pane of the main window as it shows now.
    Box DrawingPane() { return DrawingPane(input.Capture(main)); }
    // The row of the drawing window's top edge above its pane's top ruler
    // (15 pixels, and the two lines that part it from the pane): the first
    // row up from the ruler that is not the colour of the ruler's face, in
    // the column of the corner box's left edge, where no tick lies; -1 when
    // no pane shows.
    int DrawingWindowTop(const PfImage& shot) const
    {
        const Box pane = DrawingPane(shot);
        const int u = pane.x - kRulerBand + 1;
        int v = pane.y - kRulerBand + 1;
        if (pane.width <= 0 || u < 0 || v < 1 || v >= shot.Height())
            return -1;
        const PfRgba face = shot.Pixel(u, v);
        while (v > 0 && shot.Pixel(u, v) == face)
            --v;
        return v;
    }
    // The screen pixel at the fractions fx, fy of the found sheet's inside.
    Pixel At(double fx, double fy) const
    {
        const Box& in = sheet.inside;
        return { in.x + int(fx * in.width), in.y + int(fy * in.height) };
    }
    // Starts the planner again on the same folders, which hold its first
    // boxes as seen, and closes a notice of the start by its OK button.
    void StartAgain()
    {
        const PfStartedProgram again = PfStartProgram({ VERDIGO_VOZURUZ_PROGRAM });
        ASSERT_GT(again.pid, 0) << again.error;
        pid = again.pid;
        main = WaitForMainWindow(60000);
        ASSERT_NE(main, 0u) << "no main window appeared";
        ASSERT_TRUE(input.Sync(main, kStartAnswerMs)) << input.Error();
        if (input.WaitFor([&] { return !Boxes().empty(); }, 5000)) {
            const PfXWindow notice = Boxes().front();
            ASSERT_TRUE(input.Sync(notice, kStartAnswerMs) && input.WaitUncovered(notice, kStartAnswerMs))
                << input.Error();
            const PfXRect box = input.Geometry(notice);
            ASSERT_TRUE(input.Click(notice, box.width / 2, box.height - 16)) << input.Error();
            ASSERT_TRUE(input.WaitFor([&] { return Boxes().empty(); }, 10000)) << "the notice stays";
        }
    }
    // Types name into the save box File > Save opened, once it has settled,
    // and waits until the main window's caption names the saved drawing;
    // saved is the file written then.
    void SaveUnderTypedName(const std::string& name, std::filesystem::path& saved)
    {
        const PfXWindow ask = input.WaitForWindow("Save Drawing File", 20000);
        ASSERT_NE(ask, 0u) << input.Error();
        ASSERT_TRUE(input.Sync(ask)) << input.Error();
        ASSERT_TRUE(NameFieldTakesTheTyping(ask)) << "the name field does not take the typing";
        ASSERT_TRUE(input.Type(name) && input.Key("Return")) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find(name) != std::string::npos; }, 20000))
            << "the drawing was not saved under its typed name: " << input.Title(main);
        saved = SavedDocument(name);
        ASSERT_FALSE(saved.empty()) << "no file " << name << ".* was written";
    }
    // The file of the Documents folder whose name without its extension is
    // stem, which a name typed without an extension is saved as; empty when
    // there is none.
    std::filesystem::path SavedDocument(const std::string& stem) const
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "home" / "Documents"))
            if (entry.path().stem() == stem)
                return entry.path();
        return {};
    }
    // A drawing made here as the planner makes a new one: the default
    // printer's page for its sheet (the printing layer installed here as in
    // the planner), turned to landscape as every new planner drawing is.
    std::unique_ptr<KtDwg> NewPlannerDrawing()
    {
        std::unique_ptr<KtDwg> dwg = NewDrawing();
        dwg->Variables().PageOrient = 2;
        dwg->Variables().SheetOrient = 2;
        dwg->UpdatePrinterValues();
        return dwg;
    }
    // The sheet of a new planner drawing in paper inches, its corner at the
    // origin.
    KtGeBox3d NewPlannerPaper() { return NewPlannerDrawing()->Variables().DrawingSheet; }
    // The drawing the native reader makes of the file at path; null when it
    // refuses the file.
    std::unique_ptr<KtDwg> ReadDrawing(const std::filesystem::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        const Bytes bytes{ std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
        std::unique_ptr<KtDwg> dwg = NewDrawing();
        if (!Load(*dwg, bytes))
            return nullptr;
        return dwg;
    }
    // The file box File > Open opened: the top-level window other than the
    // main one whose caption holds "Open"; 0 when none came.
    PfXWindow WaitForOpenBox()
    {
        PfXWindow open = 0;
        input.WaitFor([&] {
            for (PfXWindow w : input.TopLevels())
                if (w != main && input.Title(w).find("Open") != std::string::npos)
                    open = w;
            return open != 0;
        }, 20000);
        return open;
    }

    // A new drawing by the tool bar's New button (111); its sheet found.
    void NewDrawingByTheButton()
    {
        const std::string before = input.Title(main);
        const Place button = FindImage(input.Capture(main), ButtonImage(111));
        ASSERT_TRUE(button.found) << "the tool bar shows no New button";
        ASSERT_TRUE(input.Click(main, button.x + 8, button.y + 8) && input.Sync(main)) << input.Error();
        // The main window's caption names the new drawing.
        const bool named = input.WaitFor([&] { return input.Title(main) != before; }, 30000);
        EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-tab-new-drawing.png")) << input.Error();
        ASSERT_TRUE(named) << "New shows no second drawing: the caption stays " << before;
        ASSERT_TRUE(FindStillSheet()) << "New shows no new drawing";
    }
    // File > Open, the file's name typed into the open box, and the main
    // window's caption naming it: the drawing at path opened.
    void OpenByName(const std::filesystem::path& path)
    {
        ASSERT_TRUE(Keys({ "Alt+F", "o" })) << input.Error();
        const PfXWindow open = WaitForOpenBox();
        ASSERT_NE(open, 0u) << "no open box";
        ASSERT_TRUE(NameFieldTakesTheTyping(open)) << "the open box's name field does not take the typing";
        ASSERT_TRUE(input.Type(path.filename().string()) && input.Key("Return")) << input.Error();
        const std::string stem = path.stem().string();
        ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find(stem) != std::string::npos; }, 30000))
            << "the drawing did not open: " << input.Title(main);
        ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();
    }
    // The drawing tabs' strip: the rows above the drawing window's edge, as
    // high as a tab, from the pane's left ruler on (the bar docked at the
    // left is not part of it).
    bool TabStrip(const PfImage& shot, int& left, int& top, int& bottom) const
    {
        bottom = DrawingWindowTop(shot);
        if (bottom < 1)
            return false;
        left = DrawingPane(shot).x - 17;
        top = std::max(0, bottom - 26);
        return true;
    }
    // The words of the tabs in the strip: the runs of dark columns, a gap
    // of more than 12 columns apart, left to right (the active tab's close
    // box may join its word).
    std::vector<Box> TabWords(const PfImage& shot) const
    {
        std::vector<Box> words;
        int left = 0, top = 0, bottom = 0;
        if (!TabStrip(shot, left, top, bottom))
            return words;
        int last = -100;
        for (int u = left; u < shot.Width(); ++u) {
            int y0 = -1, y1 = -1;
            for (int v = top; v <= bottom; ++v) {
                const PfRgba c = shot.Pixel(u, v);
                if (c.r < 90 && c.g < 90 && c.b < 90) {
                    y0 = y0 < 0 ? v : y0;
                    y1 = v;
                }
            }
            if (y0 < 0)
                continue;
            if (u - last > 12)
                words.push_back(Box{ u, y0, 1, y1 - y0 + 1 });
            else {
                Box& w = words.back();
                const int yTop = std::min(w.y, y0), yBottom = std::max(w.y + w.height - 1, y1);
                w.width = u - w.x + 1;
                w.y = yTop;
                w.height = yBottom - yTop + 1;
            }
            last = u;
        }
        return words;
    }
    // The drawing windows tiled side by side: each half of the main window.
    Box Half(bool left) const
    {
        const PfXRect r = input.Geometry(main);
        return { left ? 0 : int(r.width) / 2, 0, int(r.width) / 2, int(r.height) };
    }
    // The sheet of the tiled drawing window in one half of the main window,
    // by its top edge as FindSheet finds it there, mapped on box (the
    // drawing's sheet): sheet, paper and the units a pixel spans. A pane
    // shows its drawing at one scale across and up, so that the sheet's
    // bottom edge (which a drawn line across the sheet hides from
    // FindSheet) is not needed. False when no sheet showed still.
    bool MapHalfSheet(bool left, const KtGeBox3d& box)
    {
        const Box half = Half(left);
        Box last{ -1, -1, 0, 0 };
        Sheet found;
        const bool still = input.WaitFor([&] {
            const PfImage shot = input.Capture(main);
            PfImage part(half.width, half.height);
            for (int y = 0; y < half.height; ++y)
                for (int x = 0; x < half.width; ++x)
                    part.SetPixel(x, y, shot.Pixel(half.x + x, y));
            found = FindSheet(part);
            const Box now = found.inside;
            const bool same = found.found && now.x == last.x && now.y == last.y && now.width == last.width;
            last = now;
            return same;
        }, 20000);
        if (!still)
            return false;
        found.inside.x += half.x;
        sheet = found;
        MapSheet(box);
        perPixelY = perPixelX;
        return true;
    }
    // The green of the grips' handles in the half of the main window left
    // (or right) of its middle: their bounding box, width 0 for none.
    Box GripsIn(const PfImage& shot, bool left) const
    {
        const int half = shot.Width() / 2;
        int x0 = shot.Width(), y0 = shot.Height(), x1 = -1, y1 = -1;
        // Below the bars and above the status bar: the panes.
        for (int y = sheet.inside.y - 40; y < shot.Height() - 30; ++y)
            for (int x = left ? 0 : half; x < (left ? half : shot.Width()); ++x) {
                // The handles are filled squares: green with green two
                // pixels away on the four diagonals (the axes' marks are
                // lines and arrow heads).
                const auto green = [&](int u, int v) {
                    const PfRgba c = shot.Pixel(std::clamp(u, 0, shot.Width() - 1), std::clamp(v, 0, shot.Height() - 1));
                    return c.g > 150 && c.r < 100 && c.b < 100;
                };
                if (green(x, y) && green(x - 2, y - 2) && green(x + 2, y - 2) && green(x - 2, y + 2)
                    && green(x + 2, y + 2)) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
            }
        return x1 < 0 ? Box{ 0, 0, 0, 0 } : Box{ x0, y0, x1 - x0 + 1, y1 - y0 + 1 };
    }
    // A drag from inside the grips of the selection shown in the source
    // half to the same place of the other half, with Ctrl for a copy; the
    // pressed point and the drop in from and to. The grips show only in the
    // active drawing's window: once the drop made the other one active, the
    // place they showed at (lastGrips) is pressed.
    bool DragAcross(bool sourceLeft, bool ctrl, Pixel* from = nullptr, Pixel* to = nullptr)
    {
        Box grips;
        if (input.WaitFor([&] {
                grips = GripsIn(input.Capture(main), sourceLeft);
                return grips.width > 20 && grips.height > 20;
            }, lastGrips.width > 0 ? 3000 : 20000))
            lastGrips = grips;
        else if (lastGrips.width > 0)
            grips = lastGrips;
        else
            return false;
        const int x = grips.x + grips.width / 4, y = grips.y + grips.height / 2;
        const int across = (sourceLeft ? 1 : -1) * input.Geometry(main).width / 2;
        if (from)
            *from = { x, y };
        if (to)
            *to = { x + across, y };
        if (ctrl && !(input.MoveTo(main, x, y) && input.KeyDown("Ctrl") && input.Sync(main)))
            return false;
        const bool dragged = input.Drag(main, x, y, x + across, y, 1, 40) && input.Sync(main);
        if (ctrl && !(input.KeyUp("Ctrl") && input.Sync(main)))
            return false;
        return dragged && Away();
    }

    // The newest popup on the screen other than the one at last. A window of
    // the planner's own over the main one is no popup: the progress window
    // of the save before may still be going. A zero width when none came
    // within timeoutMs.
    PfXRect NewPopup(const PfXRect& last, int timeoutMs = 20000)
    {
        PfXRect found;
        const bool came = input.WaitFor([&] {
            const std::vector<PfXWindow> tops = input.TopLevels();
            if (tops.empty() || tops.back() == main || !input.IsPopup(tops.back()))
                return false;
            found = input.Geometry(tops.back());
            return found.x != last.x || found.y != last.y;
        }, timeoutMs);
        if (!came)
            found.width = 0;
        return found;
    }
    // The popups over the main window, bottom first: the run of popups at
    // the top of the stacking order. None when a window of the planner's own
    // is the top-most one.
    std::vector<PfXWindow> PopupsOnTop()
    {
        std::vector<PfXWindow> popups;
        const std::vector<PfXWindow> tops = input.TopLevels();
        for (auto w = tops.rbegin(); w != tops.rend() && *w != main && input.IsPopup(*w); ++w)
            popups.insert(popups.begin(), *w);
        return popups;
    }
    // A popup that came over the main window since before, stacked above
    // the popup above (0: any), within timeoutMs: the lowest one when y is
    // negative (the bar's menu, mapped before the popup of its first row,
    // which the key selects, may open over it), else the top-most one across
    // the screen row y (the popup a row at y opened beside itself, not one
    // an earlier row left open). 0 when none came.
    PfXWindow PopupSince(const std::vector<PfXWindow>& before, PfXWindow above, int y, int timeoutMs)
    {
        PfXWindow found = 0;
        input.WaitFor([&] {
            std::vector<PfXWindow> popups = PopupsOnTop();
            if (above) {
                const auto at = std::find(popups.begin(), popups.end(), above);
                if (at == popups.end())
                    return false;
                popups.erase(popups.begin(), at + 1);
            }
            for (size_t i = 0; i < popups.size(); ++i) {
                const PfXWindow w = y < 0 ? popups[i] : popups[popups.size() - 1 - i];
                if (std::find(before.begin(), before.end(), w) != before.end())
                    continue;
                const PfXRect r = input.Geometry(w);
                // The toolkit keeps small windows of its own off the screen.
                const bool onScreen = r.x + int(r.width) > 0 && r.y + int(r.height) > 0;
                if (r.width > 0 && onScreen && (y < 0 || (r.y <= y && y < r.y + r.height))) {
                    found = w;
                    return true;
                }
            }
            return false;
        }, timeoutMs);
        return found;
    }
    // Where popup stands once two looks in a row find it in one place: the
    // toolkit may map a menu and then move it to its place.
    PfXRect StillGeometry(PfXWindow popup)
    {
        PfXRect last{ -1, -1, 0, 0 }, now;
        input.WaitFor([&] {
            now = input.Geometry(popup);
            const bool same = now.x == last.x && now.y == last.y && now.width == last.width && now.height == last.height;
            last = now;
            return same && now.width > 0;
        }, 5000);
        return now;
    }
    // Opens a menu of the bar by its key, walks the pointer down its popups
    // along rows and clicks the last row; false, with the step that failed
    // on the error stream, when a popup did not open where the row leads.
    // On a busy machine the toolkit may miss a key sent while the window
    // was still taking the focus, or a motion that came before its popup
    // was ready: the key is sent again while no popup is up, and the pointer
    // is moved along the row again while its popup has not opened.
    // hold: a key held down over the last row's click ("Shift"), none when null.
    bool PickFromMenu(const char* key, const std::vector<MenuRow>& rows, const char* shot, const char* hold = nullptr)
    {
        const auto fail = [&](const std::string& step) {
            std::cerr << "menu " << key << ": " << step << " " << input.Error() << std::endl;
            input.KeepScreenshot(input.Root(), std::string("failed-") + shot);
            return false;
        };
        // The menu's key reaches the main window when it has the keyboard:
        // under a window manager a window the program opened and closed may
        // have left it to another of the program's windows.
        if (!input.HasFocus(main) && (!input.Focus(main) || !input.WaitFor([&] { return input.HasFocus(main); }, 10000)))
            return fail("the main window did not take the keyboard");
        // The menu the key opens selects its first row, and a popup of that
        // row may open over it by itself: the menu is the lowest new popup.
        const std::vector<PfXWindow> before = PopupsOnTop();
        PfXWindow menu = 0;
        openedMenus.clear();
        for (int attempt = 0; attempt < 3 && menu == 0; ++attempt) {
            if (attempt > 0 && IsPopupUp())
                menu = PopupSince(before, 0, -1, 20000);
            else if (!input.Key(key) || !input.Sync(main, 30000))
                return fail("the key was not taken");
            else
                menu = PopupSince(before, 0, -1, 8000);
        }
        PfXRect popup = menu ? StillGeometry(menu) : PfXRect{};
        if (popup.width == 0)
            return fail("no menu opened");
        openedMenus.push_back(menu);
        for (size_t i = 0; i < rows.size(); ++i) {
            const int y = popup.y + rows[i].Centre();
            if (!input.MoveTo(input.Root(), popup.x + 40, y) || !input.Sync(main, 30000))
                return fail("the pointer did not reach row " + std::to_string(i));
            if (i + 1 == rows.size()) {
                EXPECT_TRUE(input.KeepScreenshot(input.Root(), shot)) << input.Error();
                if (hold && !(input.KeyDown(hold) && input.Sync(main, 30000)))
                    return fail(std::string("the key ") + hold + " was not held");
                const bool clicked = input.Click(input.Root(), popup.x + 40, y) && input.Sync(main, 30000);
                if (hold && !(input.KeyUp(hold) && input.Sync(main, 30000)))
                    return fail(std::string("the key ") + hold + " was not let go");
                return clicked || fail("the last row's click was not taken");
            }
            // The row's popup opens beside it, across the row; the pointer
            // goes along the row into it.
            PfXWindow next = 0;
            for (int nudge = 0; nudge < 8 && next == 0; ++nudge) {
                if (nudge > 0 && (!input.MoveTo(input.Root(), popup.x + 40 + nudge % 2 * 6, y) || !input.Sync(main, 30000)))
                    return fail("the pointer did not reach row " + std::to_string(i));
                next = PopupSince({}, menu, y, 4000);
            }
            const PfXRect at = next ? StillGeometry(next) : PfXRect{};
            if (at.width == 0 || !input.MoveTo(input.Root(), at.x + 40, y))
                return fail("row " + std::to_string(i) + " opened no popup");
            menu = next;
            popup = at;
            openedMenus.push_back(menu);
        }
        return false;
    }
    // Whether the top-most window is a popup of the program's.
    bool IsPopupUp()
    {
        const std::vector<PfXWindow> tops = input.TopLevels();
        return !tops.empty() && tops.back() != main && input.IsPopup(tops.back());
    }
    // SaveNameTakesTheTyping on the test's input.
    bool NameFieldTakesTheTyping(PfXWindow dialog) { return SaveNameTakesTheTyping(input, dialog); }
    // The mapping of the sheet found last: the drawing's sheet box on the
    // sheet's pixels, y up.
    void MapSheet(const KtGeBox3d& box)
    {
        paper = box;
        const Box& in = sheet.inside;
        perPixelX = (paper.Max().x - paper.Min().x) / (in.width + 1);
        perPixelY = (paper.Max().y - paper.Min().y) / (in.height + 1);
    }
    Point World(Pixel p) const
    {
        const Box& in = sheet.inside;
        return { paper.Min().x + (p.x - in.x + 1) * perPixelX, paper.Max().y - (p.y - in.y + 1) * perPixelY };
    }
    Pixel Screen(Point w) const
    {
        const Box& in = sheet.inside;
        return { int(std::lround((w.x - paper.Min().x) / perPixelX + in.x - 1)),
            int(std::lround((paper.Max().y - w.y) / perPixelY + in.y - 1)) };
    }

    // A click of button at p in the main window, once the planner has
    // answered it.
    bool Click(Pixel p, int button = 1) { return input.Click(main, p.x, p.y, button) && input.Sync(main); }
    // Whether the entry whose white inside is field (or a row of it) shows
    // the keyboard: the theme's blue ring around it, within a field's height
    // above and below.
    static bool ShowsFocusRing(const PfImage& shot, const Box& field)
    {
        int ring = 0;
        for (int y = std::max(0, field.y - 12); y < std::min(shot.Height(), field.y + field.height + 12); ++y)
            for (int x = std::max(0, field.x - 3); x < std::min(shot.Width(), field.x + field.width + 3); ++x) {
                const PfRgba c = shot.Pixel(x, y);
                ring += c.b > 200 && c.r < 90 && c.g > 100 && c.g < 160;
            }
        return ring >= field.width;
    }
    // A click into the entry whose white inside is field (or a row of it),
    // again while it shows no ring of the keyboard's: keys sent before it
    // does go to the drawing pane, where Home and End scroll the drawing.
    // On a busy machine the ring was seen to stay away after several
    // clicks: the keys then follow the last one, and what they did is for
    // the test to check.
    bool ClickIntoField(const Box& field)
    {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!Click({ field.CentreX(), field.CentreY() }))
                return false;
            if (input.WaitFor([&] { return ShowsFocusRing(input.Capture(main), field); }, 8000))
                return true;
        }
        input.KeepScreenshot(main, "vozuruz-field-without-focus-ring.png");
        return true;
    }
    // The pointer off the drawing, on the status bar.
    bool Away() { return input.MoveTo(main, 8, input.Geometry(main).height - 6) && input.Sync(main); }
    // The keys one after another, as typed, each once the planner has taken
    // the one before: a menu's key has opened its popup, a field's key has
    // moved its caret.
    bool Keys(const std::vector<std::string>& keys)
    {
        for (const std::string& key : keys)
            if (!input.Key(key) || !input.Sync(main))
                return false;
        return true;
    }
    // The edit bar above aboveY and its white fields, once they show at
    // least atLeast fields and two captures in a row find them alike, each
    // after the planner has answered: when a command starts, the bars take
    // their rows over a few turns of the planner's loop (a new bar may show
    // a row lower until the bar it replaces goes), and a field found in the
    // first capture may stand somewhere else by the time it is clicked.
    // The fields are the band's white fields, or what find finds in it.
    using BandFinder = std::vector<Box> (*)(const PfImage& shot, const Box& band);
    bool SettledEditBar(int aboveY, Band& bar, std::vector<Box>& fields, std::size_t atLeast = 1, int timeoutMs = 60000,
        BandFinder find = WhiteFields)
    {
        std::vector<Box> last;
        Box lastBand{ -1, -1, 0, 0 };
        return input.WaitFor([&] {
            if (!input.Sync(main))
                return false;
            const PfImage shot = input.Capture(main);
            bar = EditBar(shot, aboveY);
            fields = bar.found ? find(shot, bar.box) : std::vector<Box>{};
            const bool same = bar.found && fields.size() >= atLeast && bar.box == lastBand && fields == last;
            lastBand = bar.found ? bar.box : Box{ -1, -1, 0, 0 };
            last = fields;
            return same;
        }, timeoutMs);
    }
    // WindowStandsStill and BoxTakesTheKeys on the test's input.
    bool StandsStill(PfXWindow window, int timeoutMs = 20000) { return WindowStandsStill(input, window, timeoutMs); }
    bool TakesTheKeys(PfXWindow box, int timeoutMs = 20000) { return BoxTakesTheKeys(input, box, timeoutMs); }
    // Waits until the main window has the keyboard, as the window manager
    // gives it back once a box or the save's progress window has gone; it
    // is given the keyboard as a click would where it has not in a while.
    // A key sent while the manager is still moving the focus goes nowhere.
    // The shown top-level window other than the main one titled title; 0
    // when none shows within timeoutMs.
    PfXWindow WaitForTitled(const std::string& title, int timeoutMs)
    {
        PfXWindow found = 0;
        input.WaitFor([&] {
            for (PfXWindow w : input.TopLevels())
                if (w != main && input.IsMapped(w) && input.Title(w) == title)
                    found = w;
            return found != 0;
        }, timeoutMs);
        return found;
    }
    // A top-level window other than the main one that was not among before
    // and shows within timeoutMs; 0 when none does.
    PfXWindow NewWindowSince(const std::vector<PfXWindow>& before, int timeoutMs = 20000)
    {
        PfXWindow found = 0;
        input.WaitFor([&] {
            for (PfXWindow w : input.TopLevels())
                if (w != main && std::find(before.begin(), before.end(), w) == before.end() && input.IsMapped(w))
                    found = w;
            return found != 0;
        }, timeoutMs);
        return found;
    }
    // Keeps each shown top-level window as prefix-N.png; their titles.
    std::string KeepShown(const std::string& prefix)
    {
        std::string titles = "; shown:";
        int n = 0;
        for (PfXWindow w : input.TopLevels())
            if (input.IsMapped(w)) {
                titles += " [" + input.Title(w) + "]";
                input.KeepScreenshot(w, prefix + "-" + std::to_string(n++) + ".png");
            }
        return titles;
    }
    bool ClickIn(PfXWindow window, Pixel at) { return input.Click(window, at.x, at.y) && input.Sync(window); }
    // Opens the type list of a file box by a click and walks up rows by keys.
    // The keys go to the list once it has come up over the box, each once
    // the planner has taken the one before; Return closes it, and the box
    // shows the chosen type once it stands still.
    bool ChooseType(PfXWindow box, Pixel list, int rowsUp)
    {
        const std::vector<PfXWindow> before = input.TopLevels();
        if (!ClickIn(box, list))
            return false;
        const PfXWindow popup = NewWindowSince(before);
        if (!popup) {
            std::cerr << "the type list did not open" << std::endl;
            return false;
        }
        if (StillGeometry(popup).width == 0 || !StandsStill(popup))
            return false;
        for (int i = 0; i < rowsUp; ++i)
            if (!input.Key("Up") || !input.Sync(box))
                return false;
        if (!input.Key("Return") || !input.Sync(box))
            return false;
        if (!input.WaitFor([&] { return !input.IsMapped(popup); }, 20000)) {
            std::cerr << "the type list stays open after Return" << std::endl;
            return false;
        }
        return StandsStill(box);
    }
    // Types text into a field after selecting what it holds.
    bool TypeInto(PfXWindow window, Pixel field, const std::string& text)
    {
        return ClickIn(window, field) && input.Key("Ctrl+A") && input.Type(text) && input.Sync(window);
    }
    // A dialog of the planner by its caption, settled.
    PfXWindow Dialog(const char* title)
    {
        const PfXWindow w = input.WaitForWindow(title, 20000);
        // Settled: in its place, uncovered and painted.
        if (w && !(input.Sync(w) && input.WaitUncovered(w) && StillGeometry(w).width > 0 && StandsStill(w)))
            std::cerr << "the dialog " << title << " does not settle: " << input.Error() << std::endl;
        return w;
    }
    bool MainHasTheKeys()
    {
        if (input.WaitFor([&] { return input.HasFocus(main); }, 5000))
            return true;
        return input.Focus(main) && input.WaitFor([&] { return input.HasFocus(main); }, 10000);
    }
    // File > Exit by its keys; the planner ends by itself. The keys go to
    // the main window once it has the keyboard (a box closed just before
    // may have left it to another window of the planner's), and x once the
    // File menu is up: on a busy machine an x before the menu reached the
    // drawing and the planner ran on. The keys go again while the planner
    // runs on with its main window shown; its leak check on the way out is
    // given a minute.
    void Exit()
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            ASSERT_TRUE(Away() && MainHasTheKeys() && Keys({ "Alt+F" })) << input.Error();
            input.WaitFor([&] { return IsPopupUp(); }, 10000);
            ASSERT_TRUE(input.Key("x")) << input.Error();
            // A planner on its way out takes its main window down first.
            int status = -1;
            input.WaitFor([&] {
                status = WaitForEnd(pid, 1);
                return status != -1 || pid == 0 || !input.IsMapped(main);
            }, 60000);
            if (status != -1)
                return;
            if (pid == 0 || !input.IsMapped(main))
                break;
            // Whatever the keys opened instead goes first.
            ASSERT_TRUE(Keys({ "Escape", "Escape" })) << input.Error();
        }
        ASSERT_NE(pid, 0) << "the planner ended, but not normally";
        ASSERT_NE(WaitForEnd(pid, 60000), -1) << "the planner runs on after File > Exit";
    }
    // The entities of the drawing's main list, in its order.
    static std::vector<KtDbEntity*> Entities(KtDwg& dwg)
    {
        std::vector<KtDbEntity*> out;
        for (KtDbEntity* e = dwg.GetListMain()->Head(); e; e = dwg.GetListMain()->Next(e))
            out.push_back(e);
        return out;
    }

    // Opens the Symbol Explorer by its menu entry (shot kept of the menu);
    // its window once it has settled, 0 when none came.
    PfXWindow OpenSymbolExplorer(const char* shot)
    {
        if (!Away() || !PickFromMenu("Alt+O", { kSymbolsPopup, kSymbolExplorer }, shot))
            return 0;
        const PfXWindow explorer = input.WaitForWindow(kExplorerTitle, 30000);
        if (explorer == 0 || !input.Sync(explorer, kStartAnswerMs) || !input.WaitUncovered(explorer, kStartAnswerMs)
            || StillGeometry(explorer).width == 0 || !StandsStill(explorer, 30000))
            return 0;
        return explorer;
    }

    // G snaps the clicks to the drawing's grid of a foot; the wheel over the
    // sheet's corner zooms out about it, a fifth a click, until an inch is
    // a fifth of a pixel or more: an area of ten feet fits the view, which
    // maps the screen anew.
    void SnapAndZoomOut(const Box& view)
    {
        PfImage shot;
        ASSERT_TRUE(MainHasTheKeys() && Keys({ "g" })) << input.Error();
        const Pixel origin = Screen({ paper.Min().x, paper.Min().y });
        const double inchesPerPixel = std::max(perPixelX, perPixelY);
        const int clicks = inchesPerPixel < 0.2 ? int(std::ceil(std::log(0.2 / inchesPerPixel) / std::log(1.2))) : 0;
        // Each notch once the planner has zoomed by the one before.
        for (int i = 0; i < clicks; ++i)
            ASSERT_TRUE(input.Wheel(main, origin.x, origin.y, -1) && input.Sync(main)) << input.Error();
        ASSERT_TRUE(Away()) << input.Error();
        // The sheet as the view now shows it: the box of the paper's white,
        // once it stands still, maps the screen anew.
        Box paperBox{ -1, -1, 0, 0 };
        ASSERT_TRUE(input.WaitFor([&] {
            shot = input.Capture(main);
            const Box now = PixelBounds(shot, { view.x - 20, view.y - 20, view.width + 20, view.height + 20 }, IsWhite);
            const bool still = now.width > 0 && now.x == paperBox.x && now.y == paperBox.y && now.width == paperBox.width
                && now.height == paperBox.height;
            paperBox = now;
            return still;
        }, 20000)) << "the zoomed sheet does not stand still";
        sheet.inside = paperBox;
        MapSheet(paper);
        // An area of feet within the view, and a grid step of a foot many pixels
        // wide: a click within half a foot of a grid point snaps to it.
        ASSERT_GT(std::max(perPixelX, perPixelY), 0.1) << "the view shows too little of the drawing";
        ASSERT_LT(std::max(perPixelX, perPixelY), kPlannerGrid / 3) << "the view shows a foot in too few pixels";
    }

    // Waits until the menus are closed again.
    // The menus the last pick opened have gone and the main window is the
    // top-most of the program's windows again; a tip that a bar under the
    // pointer brought up may stand over it.
    bool MenusClosed()
    {
        return input.WaitFor([&] {
            const std::vector<PfXWindow> tops = input.TopLevels();
            const auto at = std::find(tops.begin(), tops.end(), main);
            if (at == tops.end())
                return false;
            for (auto above = at + 1; above != tops.end(); ++above)
                if (!input.IsPopup(*above)
                    || std::find(openedMenus.begin(), openedMenus.end(), *above) != openedMenus.end())
                    return false;
            return true;
        }, 20000);
    }
    // The command the status bar prompts for, lower case: "line multiple"
    // of "[Line Multiple] Enter point"; empty where none reads. A menu row's
    // help shows the row's name alone, without the brackets.
    std::string PromptedCommand()
    {
        const std::filesystem::path png = folder.Path() / "status.png";
        if (!input.Screenshot(main, png.string()))
            return {};
        const PfXRect at = input.Geometry(main);
        const std::string line = ReadLine(png.string(), 0, at.height - 24, std::min(at.width, 600), 24);
        const size_t open = line.find('['), close = line.find(']');
        if (open == std::string::npos || close == std::string::npos || close <= open + 1)
            return {};
        std::string name = line.substr(open + 1, close - open - 1);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return name;
    }
    // Waits until the status bar prompts for a command other than Select: a
    // command picked from a menu, a key or a button starts once the planner
    // has run the pick, which on a busy machine may come after the first
    // click meant for the command (the select tool then took it).
    bool CommandPrompts(int timeoutMs = 20000)
    {
        return PromptsFor([](const std::string& name) { return !name.empty() && name != "select"; }, timeoutMs);
    }
    // Waits until the status bar prompts for no command but Select: the
    // command before has ended, and its prompt is not taken for the next
    // command's.
    bool NoCommandPrompts(int timeoutMs = 20000)
    {
        return PromptsFor([](const std::string& name) { return name.empty() || name == "select"; }, timeoutMs);
    }
    // A key, with the pointer on the drawing at (x, y), that starts a
    // command: true once the status bar prompts for another command than
    // before the key. On a busy machine the key's command may start after a
    // click meant for it, which the command before then takes.
    bool KeyStartsCommand(const char* key, int x, int y)
    {
        const std::string before = PromptedCommand();
        if (!input.MoveTo(main, x, y) || !input.Sync(main) || !input.Key(key) || !input.Sync(main))
            return false;
        return PromptsFor([&](const std::string& name) { return !name.empty() && name != before; }, 20000)
            && StandsStill(main);
    }
    bool PromptsFor(const std::function<bool(const std::string&)>& wanted, int timeoutMs)
    {
        std::string name;
        if (input.WaitFor([&] { return wanted(name = PromptedCommand()); }, timeoutMs))
            return true;
        std::cerr << "the status bar prompts for \"" << name << "\"" << std::endl;
        input.KeepScreenshot(main, "vozuruz-failed-prompt.png");
        return false;
    }

    // The drags, the Standard bar's step lists and the menus' pictures of a
    // drawing program's main window, as the planner's and the symbol
    // editor's window tests use them.

    // A drag of button from a to b in the main window, in ten steps, each
    // once the program has taken it.
    bool DragBy(Pixel a, Pixel b, int button = 1)
    {
        if (!input.MoveTo(main, a.x, a.y) || !input.Sync(main) || !input.Press(button) || !input.Sync(main))
            return false;
        for (int i = 1; i <= 10; ++i)
            if (!input.MoveTo(main, a.x + (b.x - a.x) * i / 10, a.y + (b.y - a.y) * i / 10) || !input.Sync(main))
                return false;
        return input.Release(button) && input.Sync(main);
    }
    // The middle button held 100 pixels right of its press at (x, y): what
    // leftOf reads of the main window's picture goes left 10 pixels a tick,
    // each step seen once it has come. moved is how far it went; steps
    // whether every look found it on a step of 10 (±1).
    bool MiddleButtonDrift(int x, int y, const std::function<int(const PfImage&)>& leftOf, int& moved, bool& steps)
    {
        if (!input.MoveTo(main, x, y) || !input.Sync(main) || !input.Press(2) || !input.Sync(main))
            return false;
        // The toolkit may keep a last motion back until another comes: the
        // pointer goes on a pixel down, which the drift moves by a tenth of a
        // pixel a tick.
        if (!input.MoveTo(main, x + 100, y) || !input.Sync(main) || !input.MoveTo(main, x + 100, y + 1)
            || !input.Sync(main))
            return false;
        const int start = leftOf(input.Capture(main));
        moved = 0;
        steps = true;
        input.WaitFor([&] {
            moved = start - leftOf(input.Capture(main));
            const int off = std::abs(moved - 10 * int(std::lround(moved / 10.0)));
            steps = steps && off <= 1;
            return moved >= 30 || !steps;
        }, 30000);
        return input.Release(2) && input.Sync(main);
    }
    // Waits until every point of shown shows a drawn shape's ink within
    // reach pixels and every point of gone none within 3: what was drawn or
    // taken back shows.
    bool InkShows(const std::vector<Pixel>& shown, const std::vector<Pixel>& gone = {}, int reach = 3)
    {
        const bool ok = input.WaitFor([&] {
            const PfImage shot = input.Capture(main);
            for (const Pixel& p : shown)
                if (ShapeInkNear(shot, p.x, p.y, reach) == 0)
                    return false;
            for (const Pixel& p : gone)
                if (ShapeInkNear(shot, p.x, p.y) != 0)
                    return false;
            return true;
        }, 20000);
        if (!ok)
            input.KeepScreenshot(main, "vozuruz-ink-not-as-expected.png");
        return ok;
    }
    // Where the main window shows image, waited for; found false when it
    // did not show in time.
    Place WaitForImage(const PfImage& image, int timeoutMs = 20000)
    {
        Place at;
        input.WaitFor([&] {
            at = FindImage(input.Capture(main), image);
            return at.found;
        }, timeoutMs);
        return at;
    }
    // The list the drop arrow beside a bar's picture opens: its frame on the
    // screen and its dialog base unit height (a row's height).
    struct StepList {
        PfXRect frame;
        int unit = 0;
    };
    // The bar's picture at 16 pixels and the drop arrow's room right of it.
    static constexpr int kBarPicture = 16;
    static constexpr int kDropArrowWidth = 11;
    // The step list's frame height for dialog base unit height y: 60 units
    // of list, 12 of caption strip, grown by 5 on each side, 2 off the
    // bottom and 2 more at the top.
    static int StepListFrameHeight(int y) { return y * 60 / 8 + y * 12 / 8 + 10 - 2 + 2; }
    // Opens the list of the arrow beside command's picture on the main
    // window's bar (kept as shot, the bar as "bar-" shot); a zero width when
    // none opened.
    StepList OpenStepList(int command, const std::string& shot)
    {
        StepList list;
        const Place at = WaitForImage(ButtonImage(command));
        input.KeepScreenshot(main, "bar-" + shot);
        if (!at.found) {
            std::cerr << "the picture of " << command << " does not show" << std::endl;
            return list;
        }
        // A box that closed just before (a save's) may have left the main
        // window without the keyboard: a click that only gave it back opens
        // nothing, and the arrow is clicked again.
        for (int attempt = 0; attempt < 3 && list.frame.width == 0; ++attempt) {
            if (!MainHasTheKeys()
                || !input.Click(main, at.x + kBarPicture + kDropArrowWidth / 2 + 1, at.y + kBarPicture / 2)
                || !input.Sync(main))
                return list;
            list.frame = NewPopup({}, 10000);
        }
        if (list.frame.width == 0)
            return list;
        for (int y = 1; y < 80; ++y)
            if (StepListFrameHeight(y) == list.frame.height)
                list.unit = y;
        input.KeepScreenshot(input.Root(), shot);
        return list;
    }
    // The centre of row index of the list, in root coordinates: the rows
    // start under the frame's border, the list's edge inside it.
    static PfXPoint StepRow(const StepList& list, int index)
    {
        return { list.frame.x + 40, list.frame.y + 5 + index * list.unit + list.unit / 2 };
    }
    // The words tesseract reads in the list's frame, its picture written as
    // name into the test's folder (and kept).
    std::vector<Word> StepListWords(const StepList& list, const std::string& name)
    {
        const std::filesystem::path path = folder.Path() / name;
        const PfImage screen = input.Capture(input.Root());
        PfImage part(list.frame.width, list.frame.height);
        for (int y = 0; y < list.frame.height; ++y)
            for (int x = 0; x < list.frame.width; ++x)
                part.SetPixel(x, y, screen.Pixel(list.frame.x + x, list.frame.y + y));
        KeepPart(screen, { list.frame.x, list.frame.y, list.frame.width, list.frame.height }, name.c_str());
        std::vector<uint8_t> png;
        if (!PfEncodePng(part, png))
            return {};
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        // The selected rows read white on the highlight: as sparse text,
        // made grey with its contrast stretched.
        return ReadSparseWords(path.string());
    }
    // Row by row in the picture StepListWords wrote as name: count rows
    // reading step (letters only), and none after them.
    void ExpectStepRows(const StepList& list, const std::string& name, int count, const std::string& step)
    {
        const std::string rows = (folder.Path() / name).string();
        for (int i = 0; i <= count; ++i) {
            const std::string line = Letters(ReadLine(rows, 3, 5 + i * list.unit, list.frame.width - 6, list.unit));
            // The highlight's edge may read as a letter before the text.
            if (i < count)
                EXPECT_NE(line.find(step), std::string::npos) << name << " row " << i << " reads " << line;
            else
                EXPECT_EQ(line, "") << name << " row " << i;
        }
    }
    // Opens a menu of the main window's bar by its key (and then a key
    // more) and waits until its popup is painted: two looks a round trip
    // apart show it the same. The popup's place and the screen's picture.
    bool OpenPaintedMenu(PfXRect& popup, PfImage& shot, const char* key, const char* then = nullptr)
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
            std::vector<PfRgba> now = PopupPixels(shot, popup);
            const bool same = now == last;
            last = std::move(now);
            return same;
        }, 20000);
    }
    // The pixels of popup's part of shot, row by row.
    static std::vector<PfRgba> PopupPixels(const PfImage& shot, const PfXRect& popup)
    {
        std::vector<PfRgba> pixels;
        for (int y = popup.y; y < popup.y + int(popup.height); ++y)
            for (int x = popup.x; x < popup.x + int(popup.width); ++x)
                pixels.push_back(shot.Pixel(x, y));
        return pixels;
    }
    // Waits until two looks at popup's part of the screen, a round trip
    // through the program apart, show it the same: its rows are painted.
    // The last look in shot.
    bool PopupStill(const PfXRect& popup, PfImage& shot)
    {
        std::vector<PfRgba> last;
        return popup.width > 0 && input.WaitFor([&] {
            if (!input.Sync(main))
                return false;
            shot = input.Capture(input.Root());
            std::vector<PfRgba> now = PopupPixels(shot, popup);
            const bool same = now == last;
            last = std::move(now);
            return same;
        }, 20000);
    }
    // Where the popup's picture column (its left 60 pixels) shows image.
    static Place FindMenuPicture(const PfImage& image, const PfImage& shot, const PfXRect& popup)
    {
        return FindImageIn(shot, image, { popup.x, popup.y, std::min(popup.width, 60), popup.height });
    }
    // What tesseract reads in the right half of the popup's row: a
    // shortcut, with the small l that it reads as i, I, 1 or | at times
    // made an l.
    std::string MenuRowShortcut(const PfXRect& popup, const PfImage& shot, const MenuRow& row)
    {
        const std::filesystem::path png = folder.Path() / "menu-row.png";
        const int top = popup.y + row.Centre() - kMenuRow / 2;
        PfImage part(popup.width, kMenuRow);
        for (int y = 0; y < kMenuRow; ++y)
            for (int x = 0; x < popup.width; ++x)
                part.SetPixel(x, y, shot.Pixel(popup.x + x, top + y));
        std::vector<uint8_t> bytes;
        if (!PfEncodePng(part, bytes))
            return {};
        std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        std::string read = ReadLine(png.string(), popup.width / 2, 0, popup.width / 2, kMenuRow);
        for (char& c : read)
            if (c == 'i' || c == 'I' || c == '1' || c == '|')
                c = 'l';
        return read;
    }

    PfTestFolder folder;
    PfXInput input;
    std::string data, config;
    pid_t pid = 0, second = 0;
    PfXWindow main = 0;
    // The menu popups the last PickFromMenu opened, outermost first.
    std::vector<PfXWindow> openedMenus;
    // The sheet FindStillSheet found last.
    Sheet sheet;
    // Where DragAcross found the grips last.
    Box lastGrips{ 0, 0, 0, 0 };
    // The drawing's sheet box MapSheet took, and the drawing units a
    // screen pixel spans across and up.
    KtGeBox3d paper;
    double perPixelX = 0, perPixelY = 0;
};

// The planner on private folders after its first run: the shared settings
// say the first run is over, so that no zone picker comes, only the
// Beginner-mode notice over the main window.
class VozuruzLaterStart : public testing::Test {
protected:
    // folderName names the test's private folder.
    explicit VozuruzLaterStart(const char* folderName) : folder(folderName) {}

    void SetUp() override
    {
        ASSERT_TRUE(input.Ok()) << input.Error() << ": run under xvfb-run -a";
        PfTestUsePrivateUserFolders(folder.Path());
        // The toolkit's allocations at its end are not the program's.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
        // The first run is over: the shared settings say so.
        PfSettings settings(PfSettings::DefaultUserFolder(), PfSettings::DefaultMachineFolder());
        ASSERT_TRUE(settings.SetNumber("Software\\Halvern\\Common\\Settings", "Virgin", 0));
    }
    void TearDown() override
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    // The shown top-level windows.
    std::vector<PfXWindow> Shown() const
    {
        std::vector<PfXWindow> shown;
        for (PfXWindow w : input.TopLevels())
            if (input.IsMapped(w))
                shown.push_back(w);
        return shown;
    }
    // Starts the planner and waits for its main window and the
    // Beginner-mode notice over it, kept in main and notice, until the
    // notice answers. Both carry the planner's title (the main window's may
    // name its drawing too), and the notice may show before the main window
    // is looked for: the main window is the larger of the two.
    void StartToTheNotice(PfXWindow& notice)
    {
        const PfStartedProgram started = PfStartProgram({ VERDIGO_VOZURUZ_PROGRAM });
        ASSERT_GT(started.pid, 0) << started.error;
        pid = started.pid;
        const std::string withDrawing = std::string(kMainTitle) + " - ";
        std::vector<PfXWindow> shown;
        ASSERT_TRUE(input.WaitFor([&] {
            shown.clear();
            for (PfXWindow w : input.TopLevels()) {
                const std::string title = input.Title(w);
                if ((title == kMainTitle || title.rfind(withDrawing, 0) == 0) && input.TopLevel(w) == w
                    && input.IsMapped(w))
                    shown.push_back(w);
            }
            return shown.size() >= 2;
        }, 60000)) << "the main window and the Beginner-mode notice did not both show";
        const auto area = [&](PfXWindow w) {
            const PfXRect r = input.Geometry(w);
            return long(r.width) * r.height;
        };
        std::sort(shown.begin(), shown.end(), [&](PfXWindow a, PfXWindow b) { return area(a) > area(b); });
        main = shown[0];
        notice = shown[1];
        ASSERT_TRUE(input.Sync(notice, kStartAnswerMs)) << input.Error();
    }
    // The keys one after another, as typed, each once the planner has taken
    // the one before.
    bool Keys(const std::vector<std::string>& keys)
    {
        for (const std::string& key : keys)
            if (!input.Key(key) || !input.Sync(main))
                return false;
        return true;
    }
    // WindowStandsStill and BoxTakesTheKeys on the test's input.
    bool StandsStill(PfXWindow window, int timeoutMs = 20000) { return WindowStandsStill(input, window, timeoutMs); }
    bool TakesTheKeys(PfXWindow box, int timeoutMs = 20000) { return BoxTakesTheKeys(input, box, timeoutMs); }
    // SaveNameTakesTheTyping on the test's input.
    bool NameFieldTakesTheTyping(PfXWindow dialog) { return SaveNameTakesTheTyping(input, dialog); }

    PfTestFolder folder;
    PfXInput input;
    pid_t pid = 0;
    PfXWindow main = 0;
};

} // namespace vozuruz_tests
