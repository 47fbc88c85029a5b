// The built image editor started on a project its own code wrote (a
// 1600 x 1200 photo, two catalogue pictures), driven by real input: the
// page it shows against the page rendering, a click showing a picture's
// eight handles, a drag moving it by the pointer's distance, Ctrl+Z putting
// it back as it was shown, a second drag saved with Ctrl+S and read back,
// and a new project's blank page chosen from the File menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "photo/tests/PictavoProgramFixture.h"
#include "photo/view/CDocView.h"
#include "photo/viewwx/tests/PageMatch.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/xinput/PfXInput.h"

// Last: Xlib's macros (None, Status, Bool) would rename words of the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

constexpr const char* kProgramName = "Pictavo";
constexpr int kPhotoWidth = 1600, kPhotoHeight = 1200;
// The two pictures on the page.
const tagRECT kFirst{200, 150, 400, 300};
const tagRECT kSecond{500, 200, 620, 360};
constexpr int kTolerance = 8;
constexpr double kMatching = 0.99;
// Longer than the toolkit's double-click time.
constexpr useconds_t kPastDoubleClickUs = 800 * 1000;

// A photo with no two close places alike: gradients crossed by a fine pattern.
std::unique_ptr<PfBitmap> Photo()
{
    auto b = PfBitmap::Create(kPhotoWidth, kPhotoHeight, PfPixelFormat::Rgb24);
    for (int y = 0; y < kPhotoHeight; ++y)
        for (int x = 0; x < kPhotoWidth; ++x)
            b->SetPixel(x, y, PfColor::Rgb(static_cast<std::uint8_t>(40 + x * 150 / kPhotoWidth + (x * 7 + y) % 23),
                                           static_cast<std::uint8_t>(60 + y * 150 / kPhotoHeight + (y * 5 + x) % 19),
                                           static_cast<std::uint8_t>(90 + ((x / 16 + y / 16) % 2) * 60)));
    return b;
}

// A picture whose colours show on the photo.
std::unique_ptr<PfBitmap> Picture(int w, int h, std::uint8_t red)
{
    auto b = PfBitmap::Create(w, h, PfPixelFormat::Rgb24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->SetPixel(x, y, PfColor::Rgb(red, static_cast<std::uint8_t>(20 + (x * 3 + y) % 40),
                                           static_cast<std::uint8_t>(30 + (y * 2) % 50)));
    return b;
}

CLumoraImage* CataloguePicture(const tagRECT& r, std::uint8_t red, int objectId, const char* name)
{
    auto* c = new CLumoraImage(r);
    c->SetOutlined(false);
    c->m_nKind = 4;
    c->m_bObjectPicture = 1;
    c->m_objectData.ObjectID = objectId;
    c->m_objectData.CommonName = name;
    c->m_objectData.Category = "Shrubs";
    c->SetPicture(Picture(r.right - r.left, r.bottom - r.top, red));
    return c;
}

struct Opened {
    CLumoraEngineDoc doc;
    CDocView view{&doc};
};

std::unique_ptr<Opened> Open(const std::string& path)
{
    auto project = std::make_unique<Opened>();
    if (!project->doc.OnOpenDocument(path))
        return nullptr;
    return project;
}

// The text another program holds as the PRIMARY selection (what a person
// selected last); empty when none arrives within a few seconds. The X server
// carries only a box's title, so its words are read by selecting them.
std::string PrimarySelection()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return std::string();
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom property = XInternAtom(display, "PICTAVO_TEST_SELECTION", False);
    XConvertSelection(display, XA_PRIMARY, utf8, property, window, CurrentTime);
    XFlush(display);
    std::string text;
    for (int waited = 0; waited < 5000; waited += 20) {
        XEvent event;
        if (!XCheckTypedWindowEvent(display, window, SelectionNotify, &event)) {
            // The pause between looks of a wait.
            ::usleep(20 * 1000);
            continue;
        }
        if (event.xselection.property == property) {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, window, property, 0, 1 << 16, False, AnyPropertyType, &type, &format,
                                   &count, &after, &data) == Success &&
                data) {
                text.assign(reinterpret_cast<const char*>(data), count);
                XFree(data);
            }
        }
        break;
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return text;
}

bool Same(const tagRECT& a, const tagRECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

double Alike(const PfImage& a, const PfImage& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.Width() == 0)
        return 0;
    std::int64_t within = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const PfRgba p = a.Pixel(x, y), q = b.Pixel(x, y);
            if (std::abs(p.r - q.r) <= kTolerance && std::abs(p.g - q.g) <= kTolerance &&
                std::abs(p.b - q.b) <= kTolerance)
                ++within;
        }
    return double(within) / (double(a.Width()) * a.Height());
}

bool Near(PfRgba p, PfColor c)
{
    return std::abs(p.r - c.R()) <= kTolerance && std::abs(p.g - c.G()) <= kTolerance &&
           std::abs(p.b - c.B()) <= kTolerance;
}

class PictavoEditing : public PictavoProgramTest {
protected:
    PictavoEditing() : PictavoProgramTest("pictavo-editing") {}

    void SetUp() override
    {
        PictavoProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        WriteProject();
    }

    // The project as the image editor's own code writes it.
    void WriteProject()
    {
        Opened p;
        p.doc.OnNewDocument();
        const std::unique_ptr<PfBitmap> photo = Photo();
        p.view.SetBackgroundPicture(photo.get());
        p.doc.UpdatePageSize();
        p.doc.AddComponent(CataloguePicture(kFirst, 200, 1201, "Boxwood"));
        p.doc.AddComponent(CataloguePicture(kSecond, 90, 1202, "Yew"));
        ASSERT_TRUE(p.doc.OnSaveDocument(project));
    }

    // Where the page's corner shows in the main window at 100 % with the
    // view scrolled to its start: the place whose pixels are those of the
    // page's top-left corner.
    bool FindPageCorner(const PfImage& shot, const PfBitmap& page, int& cx, int& cy) const
    {
        constexpr int kBlock = 24;
        for (int y = 0; y + kBlock < std::min(shot.Height(), 400); ++y)
            for (int x = 0; x + kBlock < std::min(shot.Width(), 600); ++x) {
                bool match = true;
                for (int j = 0; j < kBlock && match; j += 3)
                    for (int i = 0; i < kBlock && match; i += 3)
                        match = Near(shot.Pixel(x + i, y + j), page.GetPixel(i, j));
                if (match) {
                    cx = x;
                    cy = y;
                    return true;
                }
            }
        return false;
    }

    // How far the page goes on from the corner before the window's edge.
    tagSIZE ShownExtent(const PfImage& shot, const PfBitmap& page, int cx, int cy) const
    {
        int w = 0, h = 0;
        while (cx + w < shot.Width() && w < page.Width() && Near(shot.Pixel(cx + w, cy + 40), page.GetPixel(w, 40)))
            ++w;
        while (cy + h < shot.Height() && h < page.Height() && Near(shot.Pixel(cx + 40, cy + h), page.GetPixel(40, h)))
            ++h;
        return tagSIZE{w, h};
    }

    PfImage ClientShot()
    {
        const PfImage shot = input.Capture(main);
        PfImage client(extent.cx, extent.cy);
        for (int y = 0; y < extent.cy; ++y)
            for (int x = 0; x < extent.cx; ++x)
                client.SetPixel(x, y, shot.Pixel(cornerX + x, cornerY + y));
        return client;
    }

    int cornerX = 0, cornerY = 0;
    tagSIZE extent;
};

TEST_F(PictavoEditing, AProjectShowsMovesUndoesSavesAndANewOneIsBlank)
{
    const std::unique_ptr<Opened> written = Open(project);
    ASSERT_NE(written, nullptr);
    const tagPOINT whole{kLumoraUnset, kLumoraUnset};
    const std::unique_ptr<PfBitmap> page = written->view.RenderPage(0, whole, whole, false, false);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Width(), kPhotoWidth);
    ASSERT_EQ(page->Height(), kPhotoHeight);

    ASSERT_NO_FATAL_FAILURE(Start({project}, eFocus::Leave));
    // The page, at 100 %, as its rendering has it.
    PfImage shot;
    ASSERT_TRUE(input.WaitFor([&] {
        shot = input.Capture(main);
        return FindPageCorner(shot, *page, cornerX, cornerY);
    }, 20000)) << "the project's page does not show";
    input.KeepScreenshot(main, "pictavo-editing-opened.png");
    extent = ShownExtent(shot, *page, cornerX, cornerY);
    ASSERT_GT(extent.cx, kFirst.right + 100);
    ASSERT_GT(extent.cy, kFirst.bottom + 100);
    CZoomMapping mapping;
    mapping.windowExt = tagSIZE{kPhotoWidth, kPhotoHeight};
    mapping.viewportExt = tagSIZE{kPhotoWidth, kPhotoHeight};
    const PageMatchResult shown = MatchPage(shot, cornerX, cornerY, extent, *page, mapping, kTolerance);
    EXPECT_GE(shown.Fraction(), kMatching) << shown.within << " of " << shown.compared;
    const PfImage before = ClientShot();

    // A click on the first picture shows its eight handles.
    const int midX = (kFirst.left + kFirst.right) / 2, midY = (kFirst.top + kFirst.bottom) / 2;
    ASSERT_TRUE(input.Click(main, cornerX + midX, cornerY + midY)) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    const tagPOINT handles[8] = {{kFirst.left, kFirst.top},    {midX, kFirst.top},
                                 {kFirst.right, kFirst.top},   {kFirst.right, midY},
                                 {kFirst.right, kFirst.bottom}, {midX, kFirst.bottom},
                                 {kFirst.left, kFirst.bottom}, {kFirst.left, midY}};
    PfImage selected;
    int marked = 0;
    ASSERT_TRUE(input.WaitFor([&] {
        selected = ClientShot();
        marked = 0;
        for (const tagPOINT& h : handles) {
            bool changed = false;
            for (int dy = -3; dy <= 3 && !changed; ++dy)
                for (int dx = -3; dx <= 3 && !changed; ++dx) {
                    const PfRgba a = before.Pixel(h.x + dx, h.y + dy), b = selected.Pixel(h.x + dx, h.y + dy);
                    changed = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 120;
                }
            marked += changed ? 1 : 0;
        }
        return marked == 8;
    }, 10000)) << marked << " of the 8 handles show";
    input.KeepScreenshot(main, "pictavo-editing-selected.png");
    // The middle of the picture, away from the handles, is as before.
    EXPECT_TRUE(Near(selected.Pixel(midX + 20, midY + 10), page->GetPixel(midX + 20, midY + 10)));

    // A drag moves it by the pointer's distance (the zoom is 1). Its press
    // comes after the double-click time: a second press sooner is a double
    // click, which copies the picture.
    ::usleep(kPastDoubleClickUs);
    constexpr int kDx = 60, kDy = 40;
    ASSERT_TRUE(input.Drag(main, cornerX + midX, cornerY + midY, cornerX + midX + kDx, cornerY + midY + kDy))
        << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    PfImage moved;
    ASSERT_TRUE(input.WaitFor([&] {
        moved = ClientShot();
        return Near(moved.Pixel(kFirst.left + kDx + 30, kFirst.top + kDy + 30), page->GetPixel(kFirst.left + 30, kFirst.top + 30));
    }, 10000)) << "the picture did not move with the pointer";
    input.KeepScreenshot(main, "pictavo-editing-moved.png");

    // Ctrl+Z puts it back: the window shows what it showed before the drag.
    ASSERT_TRUE(input.Key("Ctrl+Z")) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    double alike = 0;
    EXPECT_TRUE(input.WaitFor([&] { return (alike = Alike(ClientShot(), selected)) >= kMatching; }, 10000))
        << "after Ctrl+Z only " << alike << " of the window is as before the drag";
    input.KeepScreenshot(main, "pictavo-editing-undone.png");

    // A second drag, then Ctrl+S saves; read back, the file holds the move.
    constexpr int kDx2 = -50, kDy2 = 70;
    // Apart from the last drag, so that the press makes no double click.
    ::usleep(kPastDoubleClickUs);
    ASSERT_TRUE(input.Drag(main, cornerX + midX, cornerY + midY, cornerX + midX + kDx2, cornerY + midY + kDy2))
        << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    const auto writtenAt = std::filesystem::last_write_time(project);
    ASSERT_TRUE(input.Key("Ctrl+S")) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return std::filesystem::last_write_time(project) != writtenAt; }, 10000))
        << "Ctrl+S wrote nothing";
    std::unique_ptr<Opened> saved;
    ASSERT_TRUE(input.WaitFor([&] { return (saved = Open(project)) != nullptr; }, 5000));
    ASSERT_EQ(saved->doc.GetComponents().size(), 2u);
    const CLumoraComponent* first = saved->doc.GetComponents()[0];
    const CLumoraComponent* second = saved->doc.GetComponents()[1];
    EXPECT_TRUE(Same(first->m_rect, tagRECT{kFirst.left + kDx2, kFirst.top + kDy2, kFirst.right + kDx2,
                                            kFirst.bottom + kDy2}));
    EXPECT_TRUE(Same(second->m_rect, kSecond));
    EXPECT_EQ(first->m_objectData.ObjectID, 1201);
    EXPECT_EQ(second->m_objectData.ObjectID, 1202);
    EXPECT_EQ(first->m_objectData.CommonName, "Boxwood");
    EXPECT_EQ(second->m_objectData.CommonName, "Yew");
    ASSERT_NE(first->GetPicture(), nullptr);
    EXPECT_EQ(first->GetPicture()->GetPixel(10, 10), written->doc.GetComponents()[0]->GetPicture()->GetPixel(10, 10));
    EXPECT_EQ(saved->view.GetBackgroundSize().cx, kPhotoWidth);

    // File New, chosen from the menu: Alt+F drops the File menu (a window the
    // toolkit names after the program, hanging below the menu bar), N its
    // New item. Then a white 640 x 480 page with its grey shadow and frame.
    ASSERT_TRUE(input.Key("Alt+F")) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    const PfXRect frame = input.Geometry(main);
    const auto fileMenu = [&] {
        for (PfXWindow w : input.FindWindows(kProgramName)) {
            const PfXRect r = input.Geometry(w);
            if (w != main && input.TopLevel(w) == w && r.width > 40 && r.height > 40 && r.x < frame.x + 40 &&
                r.y > frame.y + 10 && r.y < frame.y + 60)
                return w;
        }
        return PfXWindow{0};
    };
    PfXWindow menu = 0;
    ASSERT_TRUE(input.WaitFor([&] { return (menu = fileMenu()) != 0; }, 5000)) << "Alt+F dropped no File menu";
    input.KeepScreenshot(menu, "pictavo-editing-file-menu.png");
    ASSERT_TRUE(input.Key("n")) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return fileMenu() == 0; }, 5000)) << "the File menu stayed open";
    PfImage blank;
    int left = 0, top = 0, right = -1, bottom = -1;
    EXPECT_TRUE(input.WaitFor([&] {
        blank = input.Capture(main);
        left = blank.Width(), top = blank.Height(), right = -1, bottom = -1;
        // Within the view's window (the new project's takes the same place).
        for (int y = cornerY; y < std::min(blank.Height(), cornerY + extent.cy); ++y)
            for (int x = cornerX; x < std::min(blank.Width(), cornerX + extent.cx); ++x)
                if (blank.Pixel(x, y) == PfRgba::Opaque(255, 255, 255)) {
                    left = std::min(left, x), top = std::min(top, y);
                    right = std::max(right, x), bottom = std::max(bottom, y);
                }
        // A new project's page is fitted to its window once the window has
        // painted, in the page's proportions: as large as the view the
        // window manager's frame leaves shows it whole.
        const int w = right - left + 1, h = bottom - top + 1;
        if (w < 40 || h < 30 || std::abs(w * 3 - h * 4) > 6)
            return false;
        return PageFittedToView(blank, left, top, w, h);
    }, 10000)) << "the white area is " << right - left + 1 << " x " << bottom - top + 1
               << ", not the page fitted to its view";
    const PfRgba kFrame = PfRgba::Opaque(0, 0, 0), kShadow = PfRgba::Opaque(64, 64, 64);
    EXPECT_EQ(blank.Pixel(left - 1, top + 240), kFrame);
    EXPECT_EQ(blank.Pixel(right + 1, top + 240), kFrame);
    EXPECT_EQ(blank.Pixel(left + 320, top - 1), kFrame);
    EXPECT_EQ(blank.Pixel(left + 320, bottom + 1), kFrame);
    // The shadow lies 8 right of and 10 below the page.
    EXPECT_EQ(blank.Pixel(right + 5, top + 240), kShadow);
    EXPECT_EQ(blank.Pixel(right + 5, top + 11), kShadow);
    EXPECT_NE(blank.Pixel(right + 5, top + 5), kShadow);
    EXPECT_NE(blank.Pixel(right + 12, top + 240), kShadow);
    EXPECT_EQ(blank.Pixel(left + 320, bottom + 4), kShadow);
    EXPECT_NE(blank.Pixel(left + 4, bottom + 4), kShadow);
    input.KeepScreenshot(main, "pictavo-editing-new.png");
}

// What the command line names instead of a project.
enum class eNotAProject { Folder, Missing, OtherType, FourGigabytes };
struct BadPathCase {
    const char* name;
    eNotAProject kind;
};

class PictavoBadPath : public PictavoEditing, public ::testing::WithParamInterface<BadPathCase> {};

// The program refuses it with the project reader's message, keeps running
// with nothing lost, and ends when asked.
TEST_P(PictavoBadPath, IsRefusedWithAMessageAndTheProgramGoesOn)
{
    const std::filesystem::path base = folder.Path();
    std::filesystem::path path;
    switch (GetParam().kind) {
    case eNotAProject::Folder:
        path = base / "photos.vdp";
        std::filesystem::create_directory(path);
        break;
    case eNotAProject::Missing:
        path = base / "gone.vdp";
        break;
    case eNotAProject::OtherType:
        path = base / "notes.txt";
        PfTestWriteFile(path, "not a project at all\n");
        break;
    case eNotAProject::FourGigabytes: {
        // Sparse: four gigabytes long, next to nothing on the disk.
        path = base / "huge.vdp";
        PfTestWriteFile(path, "");
        std::filesystem::resize_file(path, std::uintmax_t(4) << 30);
        break;
    }
    }
    std::error_code ec;
    const bool existed = std::filesystem::exists(path, ec);
    const std::uintmax_t size = std::filesystem::is_regular_file(path, ec) ? std::filesystem::file_size(path) : 0;

    ASSERT_NO_FATAL_FAILURE(Start({path.string()}, eFocus::Leave));
    // The message box carries the program's title too: a second window of it.
    ASSERT_TRUE(input.WaitFor([&] { return input.FindWindows(kMainTitle).size() >= 2; }, 30000))
        << "no message came up for " << path;
    PfXWindow box = 0;
    for (PfXWindow w : input.FindWindows(kMainTitle))
        if (w != main)
            box = w;
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(input.Sync(box)) << input.Error();
    input.KeepScreenshot(box, std::string("pictavo-bad-path-") + GetParam().name + ".png");
    ASSERT_TRUE(input.Focus(box)) << input.Error();
    // Its words, selected with a triple click on the line at its top, are
    // the project reader's message for a file that is no project. A triple
    // click the toolkit took for a double one selects a word only: it is
    // clicked again once the double-click time has passed.
    const PfXRect area = input.Geometry(box);
    std::string words;
    bool again = false;
    EXPECT_TRUE(input.WaitFor([&] {
        if (again)
            ::usleep(kPastDoubleClickUs);
        again = true;
        if (!input.DoubleClick(box, area.width / 2, 14) || !input.Click(box, area.width / 2, 14) ||
            !input.Sync(box))
            return false;
        words = PrimarySelection();
        return words.find(' ') != std::string::npos;
    }, 15000)) << "no line of the message could be selected, only \"" << words << "\"";
    EXPECT_EQ(words, "Unrecognized file format or invalid file");
    ASSERT_TRUE(input.Key("Return")) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return input.FindWindows(kMainTitle).size() == 1; }, 10000))
        << "the message stayed";
    EXPECT_EQ(std::filesystem::exists(path, ec), existed);
    if (size) {
        EXPECT_EQ(std::filesystem::file_size(path), size);
    }
    // Still running, and it ends as the session asks.
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), 0);
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    int status = -1;
    for (int waited = 0; waited < 15000 && ::waitpid(pid, &status, WNOHANG) != pid; waited += 50)
        ::usleep(50 * 1000); // the pause between looks of a wait
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the program did not end cleanly";
    pid = 0;
}

INSTANTIATE_TEST_SUITE_P(Paths, PictavoBadPath,
                         ::testing::Values(BadPathCase{"Folder", eNotAProject::Folder},
                                           BadPathCase{"Missing", eNotAProject::Missing},
                                           BadPathCase{"OtherType", eNotAProject::OtherType},
                                           BadPathCase{"FourGigabytes", eNotAProject::FourGigabytes}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
