// Solidor's main window answers a person's input: the built program opens a
// project, turns its view on a drag and ends on the close button; and the
// program's own start-up in this process turns the camera by half a degree a
// pixel of a left drag, moves it 30 a wheel notch, opens its menus from the
// keyboard and runs their commands and its shortcuts. All input is the X
// server's, given through the XTest extension.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/init.h>
#include <wx/statusbr.h>
#include <wx/timer.h>

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>

#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "platform/PfIconTheme.h"
#include "tests/support/platform/PfEngineLeaks.h"
#include "tests/support/platform/PfTestButtonPictures.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/xinput/PfXInput.h"
#include "viewer3d/shell/tests/SolidorInProcess.h"
#include "tests/support/xinput/PfXDrop.h"
#include "viewer3d/projectfile/C3DZip.h"
#include "viewer3d/projectfile/tests/PlannerGardenText.h"
#include "viewer3d/scene/C3DRenderer.h"
#include "viewer3d/scene/C3DScene.h"
#include "viewer3d/scene/CLumora3DSceneObject.h"
#include "viewer3d/scene/CLumoraSolidorView.h"
#include "viewer3d/shell/CLumoraSolidorApp.h"
#include "viewer3d/shell/CMainFrame.h"
#include "viewer3d/shell/SolidorIds.h"
#include "viewer3d/shell/SolidorMenus.h"

extern char** environ;

using namespace solidor;
namespace fs = std::filesystem;

namespace {

const char* const kTitle = "Verdigo 3D Editor";
const char* const kReady =
    "Ready - left mouse button: rotate, right mouse button or mouse wheel: zoom, both mouse buttons: move";
const char* const kSizeHint =
    "Move yellow arrows on selected object to size, hold Ctrl key on selected object to move up or down";
// The colours the planner's project shows: the sky dome, the project's
// ground picture (made green here) in the light of the scene, and the oak's
// own picture.
constexpr PfRgba kSky = PfRgba::Opaque(95, 150, 220);
constexpr PfRgba kGroundPicture = PfRgba::Opaque(20, 160, 40);
constexpr PfRgba kGround = PfRgba::Opaque(62, 133, 42);
constexpr PfRgba kMagenta = PfRgba::Opaque(230, 20, 200);

void WritePicture(const fs::path& path, int width, int height, PfRgba colour)
{
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(PfEncodePng(PfImage(width, height, colour), bytes));
    PfTestWriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// The planner's golden project as a small garden, its oak a magenta
// picture, as "My Plan.vd3" in folder.
std::string MakePlannerProject(const fs::path& folder)
{
    const fs::path parts = folder / "plan-parts";
    fs::create_directories(parts);
    WritePicture(folder / "oak.png", 16, 16, kMagenta);
    WritePicture(folder / "rose.png", 8, 8, PfRgba::Opaque(250, 250, 20));
    WritePicture(parts / "Garden plan.png", 8, 6, kGroundPicture);
    const std::string text = fixtures::PlannerGardenText(
        PfTestReadFile(fs::path(VERDIGO_PROJECTFILE_DATA) / "planner-two-plants.vew"), (folder / "oak.png").string(),
        (folder / "rose.png").string());
    PfTestWriteFile(parts / "Garden plan.vew", text);
    const std::string archive = (folder / "My Plan.vd3").string();
    std::string error;
    EXPECT_TRUE(C3DZipCreate(archive,
        {{(parts / "Garden plan.vew").string(), "Garden plan.vew"}, {(parts / "Garden plan.png").string(), "Garden plan.png"}},
        error))
        << error;
    return archive;
}

// The private folders a started program keeps its settings, data, sockets
// and shader cache in.
struct PrivateFolders {
    fs::path home, data, config, run, mesa;
};

PrivateFolders MakePrivateFolders(const fs::path& root)
{
    PrivateFolders f{root / "home", root / "data", root / "config", root / "run", root / "mesa"};
    for (const fs::path& p : {f.home, f.data, f.config, f.run, f.mesa})
        fs::create_directories(p);
    fs::permissions(f.run, fs::perms::owner_all, fs::perm_options::replace);
    return f;
}

bool Near(PfRgba a, PfRgba b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

int CountNear(const PfImage& image, PfRgba colour)
{
    int count = 0;
    for (const PfRgba& p : image.Pixels())
        count += Near(p, colour, 40) ? 1 : 0;
    return count;
}

// Pixels that differ clearly between two pictures of one size.
int CountChanged(const PfImage& a, const PfImage& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return a.Width() * a.Height();
    int count = 0;
    for (size_t i = 0; i < a.Pixels().size(); ++i)
        count += Near(a.Pixels()[i], b.Pixels()[i], 24) ? 0 : 1;
    return count;
}

// The picture shows the built scene: the sky, the ground and the oak on it.
bool ShowsTheScene(const PfImage& image)
{
    const int pixels = image.Width() * image.Height();
    return pixels > 0 && CountNear(image, kSky) > pixels / 20 && CountNear(image, kGround) > pixels / 200
        && CountNear(image, kMagenta) > 100;
}

// Keeps a picture where SOLIDOR_SCREENSHOTS names a folder, to look at.
void Keep(const PfImage& picture, const std::string& name)
{
    const char* folder = std::getenv("SOLIDOR_SCREENSHOTS");
    if (!folder)
        return;
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(PfEncodePng(picture, png));
    PfTestWriteFile(fs::path(folder) / name, std::string(png.begin(), png.end()));
}

// Every mapped child of the root: the top-level windows and the popups.
std::set<PfXWindow> MappedTopLevels(const PfXInput& input)
{
    const std::vector<PfXWindow> all = input.TopLevels();
    return std::set<PfXWindow>(all.begin(), all.end());
}

// ---------------------------------------------------------------------------
// The built program, started as a person starts it, on folders of its own.

class StartedSolidor {
public:
    StartedSolidor(const PrivateFolders& folders, const std::string& project)
    {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            if (name != "HOME" && name.rfind("XDG_", 0) != 0 && name != "MESA_SHADER_CACHE_DIR"
                && name != "GDK_BACKEND" && name != "ASAN_OPTIONS")
                env.push_back(entry);
        }
        env.push_back("HOME=" + folders.home.string());
        env.push_back("XDG_DATA_HOME=" + folders.data.string());
        env.push_back("XDG_CONFIG_HOME=" + folders.config.string());
        env.push_back("XDG_RUNTIME_DIR=" + folders.run.string());
        env.push_back("MESA_SHADER_CACHE_DIR=" + folders.mesa.string());
        env.push_back("GDK_BACKEND=x11");
        // The toolkit's and the GL driver's allocations at exit are not the program's.
        env.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:alloc_dealloc_mismatch=0");
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string exe = VERDIGO_SOLIDOR_PROGRAM;
        std::string path = project;
        char* argv[] = {exe.data(), path.empty() ? nullptr : path.data(), nullptr};
        if (posix_spawn(&m_pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
            m_pid = 0;
    }
    ~StartedSolidor()
    {
        if (m_pid > 0 && !m_ended) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    StartedSolidor(const StartedSolidor&) = delete;
    StartedSolidor& operator=(const StartedSolidor&) = delete;

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    // Whether it has ended; its wait status is then in Status().
    bool Ended()
    {
        if (!m_ended && m_pid > 0 && ::waitpid(m_pid, &m_status, WNOHANG) == m_pid)
            m_ended = true;
        return m_ended;
    }
    int Status() const { return m_status; }

private:
    pid_t m_pid = 0;
    bool m_ended = false;
    int m_status = 0;
};

TEST(SolidorProgram, OpensItsProjectTurnsTheViewOnADragAndEndsOnTheCloseButton)
{
    PfXInput input;
    ASSERT_TRUE(input.Ok()) << input.Error() << " (run under xvfb-run -a)";
    PfTestFolder folder("solidor-program");
    const PrivateFolders folders = MakePrivateFolders(folder.Path());
    const std::string project = MakePlannerProject(folder.Path());
    // A window of that title already there is not the started program's.
    const std::vector<PfXWindow> others = input.FindWindows(kTitle);
    StartedSolidor program(folders, project);
    ASSERT_TRUE(program.Started());

    PfXWindow top = 0;
    ASSERT_TRUE(input.WaitFor([&] {
        for (const PfXWindow w : input.FindWindows(kTitle))
            if (std::find(others.begin(), others.end(), w) == others.end())
                top = w;
        return top != 0 || program.Ended();
    }, 60000)) << "no window \"" << kTitle << "\" appeared";
    ASSERT_FALSE(program.Ended()) << "Solidor ended with its project on the command line";
    // The view is the one native window of the frame of that size: the
    // canvas, with the engine's window inside it.
    PfXWindow view = 0;
    PfImage before;
    ASSERT_TRUE(input.WaitFor([&] {
        const std::vector<PfXWindow> large = input.Descendants(top, 300, 300);
        view = large.empty() ? 0 : large.front();
        if (view)
            before = input.Capture(view);
        return view && ShowsTheScene(before);
    }, 60000)) << "the project's view never showed its sky and ground";
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    Keep(input.Capture(top), "program-before.png");

    const PfXRect r = input.Geometry(view);
    ASSERT_TRUE(input.Drag(view, r.width / 2 - 60, r.height / 2, r.width / 2 + 60, r.height / 2, 1, 12)) << input.Error();
    ASSERT_TRUE(input.Sync(view)) << input.Error();
    PfImage after;
    EXPECT_TRUE(input.WaitFor([&] {
        after = input.Capture(view);
        return CountChanged(before, after) > before.Width() * before.Height() / 20;
    })) << "a drag across the view left its picture as it was";
    Keep(input.Capture(top), "program-after-drag.png");

    ASSERT_TRUE(input.RequestClose(top)) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return program.Ended(); }, 30000)) << "Solidor did not end on the close button";
    ASSERT_TRUE(program.Ended());
    EXPECT_TRUE(WIFEXITED(program.Status()));
    EXPECT_EQ(WEXITSTATUS(program.Status()), 0);
    EXPECT_FALSE(input.IsMapped(top));
}

// A first start without a project, as a person starts it on an empty home:
// every button of the tool bar shows the picture of its command (the
// theme's for the standard ones where the desktop has them at 16 pixels,
// the drawn one otherwise), enabled or in the toolkit's greyed look; no
// lettered tile stands for any.
TEST(SolidorProgram, TheToolBarShowsEachCommandsPictureOnAFirstStart)
{
    PfXInput input;
    ASSERT_TRUE(input.Ok()) << input.Error() << " (run under xvfb-run -a)";
    PfTestFolder folder("solidor-tool-pictures");
    const PrivateFolders folders = MakePrivateFolders(folder.Path());
    const std::vector<PfXWindow> others = input.FindWindows(kTitle);
    StartedSolidor program(folders, "");
    ASSERT_TRUE(program.Started());
    PfXWindow top = 0;
    ASSERT_TRUE(input.WaitFor([&] {
        for (const PfXWindow w : input.FindWindows(kTitle))
            if (std::find(others.begin(), others.end(), w) == others.end())
                top = w;
        return top != 0 || program.Ended();
    }, 60000)) << "no window \"" << kTitle << "\" appeared";
    ASSERT_FALSE(program.Ended());
    const PfButtonSheet& sheet = ToolBarSheet();
    std::vector<std::pair<int, PfImage>> wanted;
    for (const ToolButton& button : ToolBarTable()) {
        if (button.id == 0)
            continue;
        PfImage picture;
        ASSERT_TRUE(PfButtonPicture("solidor", sheet, button.id, 16, picture)) << button.id;
        wanted.emplace_back(button.id, picture);
    }
    std::set<int> missing;
    std::set<std::pair<int, int>> places;
    PfImage shot;
    input.WaitFor([&] {
        shot = input.Capture(top);
        missing.clear();
        places.clear();
        for (const auto& [id, picture] : wanted) {
            PfPicturePlace at = PfFindPicture(shot, picture);
            if (!at.found)
                at = PfFindPicture(shot, PfToolkitDisabled(picture));
            if (at.found)
                places.emplace(at.x, at.y);
            else
                missing.insert(id);
        }
        return missing.empty();
    }, 30000);
    Keep(shot, "solidor-tool-pictures.png");
    EXPECT_TRUE(input.KeepScreenshot(top, "solidor-tool-pictures.png")) << input.Error();
    for (int id : missing)
        ADD_FAILURE() << "the tool bar's button " << id << " does not show its picture";
    EXPECT_EQ(places.size(), wanted.size()) << "two buttons show at one place";
    ASSERT_TRUE(input.RequestClose(top)) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return program.Ended(); }, 30000));
}

// The windows of that title the started program shows, beyond others.
std::vector<PfXWindow> NewWindows(const PfXInput& input, const std::vector<PfXWindow>& others)
{
    std::vector<PfXWindow> found;
    for (const PfXWindow w : input.FindWindows(kTitle))
        if (std::find(others.begin(), others.end(), w) == others.end() && input.IsMapped(w))
            found.push_back(w);
    return found;
}

// Sends the session's request to end and waits for the program's end: it
// must come at once (the session would kill the program soon after) and be
// clean.
void ExpectEndOnRequest(PfXInput& input, StartedSolidor& program)
{
    ASSERT_EQ(::kill(program.Pid(), SIGTERM), 0);
    EXPECT_TRUE(input.WaitFor([&] { return program.Ended(); }, 5000)) << "Solidor did not end within 5 s of SIGTERM";
    ASSERT_TRUE(program.Ended());
    EXPECT_TRUE(WIFEXITED(program.Status())) << "Solidor ended by signal " << WTERMSIG(program.Status());
    EXPECT_EQ(WEXITSTATUS(program.Status()), 0);
}

// With its project open and nothing to do, the program ends on the
// session's request to end.
TEST(SolidorProgram, AnEndRequestWhileIdleEndsIt)
{
    PfXInput input;
    ASSERT_TRUE(input.Ok()) << input.Error() << " (run under xvfb-run -a)";
    PfTestFolder folder("solidor-end-idle");
    const PrivateFolders folders = MakePrivateFolders(folder.Path());
    const std::vector<PfXWindow> others = input.FindWindows(kTitle);
    StartedSolidor program(folders, MakePlannerProject(folder.Path()));
    ASSERT_TRUE(program.Started());
    PfXWindow top = 0;
    ASSERT_TRUE(input.WaitFor([&] {
        const std::vector<PfXWindow> shown = NewWindows(input, others);
        top = shown.empty() ? 0 : shown.front();
        return top != 0 || program.Ended();
    }, 60000)) << "no window \"" << kTitle << "\" appeared";
    ASSERT_FALSE(program.Ended());
    ASSERT_TRUE(input.WaitFor([&] {
        const std::vector<PfXWindow> large = input.Descendants(top, 300, 300);
        return !large.empty() && ShowsTheScene(input.Capture(large.front()));
    }, 60000)) << "the project's view never showed its scene";
    // The start-up's last work is done once the program has come round its
    // event loop with its view standing still: it waits.
    PfImage last;
    ASSERT_TRUE(input.WaitFor([&] {
        const std::vector<PfXWindow> large = input.Descendants(top, 300, 300);
        if (large.empty() || !input.Sync(top))
            return false;
        PfImage now = input.Capture(large.front());
        const bool same = !now.IsEmpty() && now == last;
        last = std::move(now);
        return same;
    }, 30000)) << "Solidor's view does not stand still after its start";
    ASSERT_NO_FATAL_FAILURE(ExpectEndOnRequest(input, program));
}

// A project named on the command line that is not there: the program says
// so in a message box over its main window. The session's request to end,
// while the box waits for its OK, ends the program.
TEST(SolidorProgram, AnEndRequestWhileAMessageBoxIsOpenEndsIt)
{
    PfXInput input;
    ASSERT_TRUE(input.Ok()) << input.Error() << " (run under xvfb-run -a)";
    PfTestFolder folder("solidor-end-box");
    const PrivateFolders folders = MakePrivateFolders(folder.Path());
    const std::vector<PfXWindow> others = input.FindWindows(kTitle);
    StartedSolidor program(folders, (folder.Path() / "Gone.vd3").string());
    ASSERT_TRUE(program.Started());
    // The main window and, smaller, the box over it.
    PfXWindow box = 0;
    ASSERT_TRUE(input.WaitFor([&] {
        for (const PfXWindow w : NewWindows(input, others)) {
            const PfXRect r = input.Geometry(w);
            if (r.width > 0 && r.width < 600 && r.height < 400)
                box = w;
        }
        return box != 0 || program.Ended();
    }, 60000)) << "no box came up for the missing project";
    ASSERT_FALSE(program.Ended());
    ASSERT_TRUE(input.Sync(box)) << input.Error();
    Keep(input.Capture(box), "missing-project-box.png");
    ASSERT_NO_FATAL_FAILURE(ExpectEndOnRequest(input, program));
}

// ---------------------------------------------------------------------------
// The program's own start-up in this process: the application object's
// start with the project on its command line, as main gives it.

// Starts the program once, with its project, for every test of the suite.
bool StartInProcess(std::string& why)
{
    solidor_tests::InProcessStart how;
    how.folder = "solidor-input";
    how.program = "solidor_input_gui_tests";
    how.project = [](const fs::path& folder) { return MakePlannerProject(folder); };
    return solidor_tests::StartInProcess(how, why);
}
using solidor_tests::Pump;

// The camera's heading about the vertical axis and its elevation above the
// horizon, in degrees, from the way it looks.
struct Aim {
    double heading = 0, elevation = 0;
};

Aim AimOf(const Ogre::Vector3& direction)
{
    const Ogre::Vector3 d = direction.normalisedCopy();
    return {std::atan2(d.x, d.z) * 180 / M_PI, std::asin(std::clamp<double>(d.y, -1, 1)) * 180 / M_PI};
}

// a - b in (-180, 180].
double AngleBetween(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180)
        d -= 360;
    if (d <= -180)
        d += 360;
    return d;
}

class SolidorMainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(StartInProcess(why)) << why;
        app = SolidorApp();
        ASSERT_TRUE(input.Ok()) << input.Error();
        input.SetPump(Pump);
        top = input.WaitForWindow(kTitle, 20000);
        ASSERT_NE(top, 0u) << input.Error();
        // The project on the command line opens in a view whose first paint builds its scene.
        ASSERT_TRUE(input.WaitFor([&] {
            view = CurrentView();
            return view && view->GetRenderer() && view->GetRenderer()->BuildSucceeded() && view->Canvas();
        }, 60000)) << "the project's view was not built";
        renderer = view->GetRenderer();
        canvas = view->Canvas()->NativeHandle();
        ASSERT_NE(canvas, 0u);
        ASSERT_TRUE(input.WaitFor([&] { return ShowsTheScene(input.Capture(canvas)); }, 30000))
            << "the view never showed its sky and ground";
        ASSERT_TRUE(input.Focus(top)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
    }

    CLumoraSolidorView* CurrentView() const
    {
        wxDocManager* manager = app->GetDocManager();
        if (!manager || manager->GetDocuments().GetCount() != 1)
            return nullptr;
        auto* document = static_cast<wxDocument*>(manager->GetDocuments().GetFirst()->GetData());
        return dynamic_cast<CLumoraSolidorView*>(document->GetFirstView());
    }

    Ogre::Vector3 Direction() const { return renderer->GetCamera()->getDerivedDirection(); }
    Ogre::Vector3 Position() const { return renderer->GetCamera()->getDerivedPosition(); }
    PfXRect View() const { return input.Geometry(canvas); }

    CLumoraSolidorApp* app = nullptr;
    PfXInput input;
    PfXWindow top = 0;
    PfXWindow canvas = 0;
    CLumoraSolidorView* view = nullptr;
    C3DRenderer* renderer = nullptr;
};

struct DragCase {
    const char* name;
    int dx, dy;
};

void PrintTo(const DragCase& c, std::ostream* os)
{
    *os << c.name << " (" << c.dx << ", " << c.dy << ")";
}

class SolidorLeftDrag : public SolidorMainWindow, public testing::WithParamInterface<DragCase> {};

// Whichever order these drags run in, their pitches add up to at most 30
// degrees down or 25 up from the rig's 20 degrees down: the camera never
// reaches the pole, where heading and elevation would lose their meaning.
const DragCase kDrags[] = {
    {"Right80", 80, 0},
    {"Left60", -60, 0},
    {"Down40", 0, 40},
    {"Up50", 0, -50},
    {"RightDown30By20", 30, 20},
};

TEST_P(SolidorLeftDrag, TurnsTheCameraHalfADegreePerPixel)
{
    const DragCase c = GetParam();
    const Aim start = AimOf(Direction());
    ASSERT_LT(std::abs(start.elevation), 60) << "an earlier drag left the camera near the pole";
    const Ogre::Vector3 target = renderer->GetTargetNode()->_getDerivedPosition();
    const Ogre::Real distance = Position().distance(target);
    const PfImage before = input.Capture(canvas);
    const PfXRect r = View();
    const int x0 = r.width / 2 - c.dx / 2, y0 = r.height / 2 - c.dy / 2;
    ASSERT_TRUE(input.Drag(canvas, x0, y0, x0 + c.dx, y0 + c.dy, 1, 8)) << input.Error();
    ASSERT_TRUE(input.Sync(canvas)) << input.Error();

    // The target is yawed about the world's vertical by -dx / 2 degrees and
    // the pitch node pitched by -dy / 2: the view turns, at its distance.
    const Aim end = AimOf(Direction());
    EXPECT_NEAR(AngleBetween(end.heading, start.heading), -0.5 * c.dx, 1e-2);
    EXPECT_NEAR(end.elevation - start.elevation, -0.5 * c.dy, 1e-2);
    EXPECT_NEAR(Position().distance(target), distance, 1e-2);
    EXPECT_EQ(renderer->GetTargetNode()->_getDerivedPosition(), target);
    // While the left button is held the status bar says how to size and lift.
    EXPECT_EQ(app->GetMainFrame()->GetStatusBar()->GetStatusText(0).ToStdString(), kSizeHint);
    PfImage after;
    EXPECT_TRUE(input.WaitFor([&] {
        after = input.Capture(canvas);
        return CountChanged(before, after) > before.Width() * before.Height() / 50;
    })) << "the picture did not change";
    Keep(before, std::string("drag-") + c.name + "-before.png");
    Keep(after, std::string("drag-") + c.name + "-after.png");
}

INSTANTIATE_TEST_SUITE_P(Drags, SolidorLeftDrag, testing::ValuesIn(kDrags),
    [](const testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(SolidorMainWindow, TheWheelMovesTheCamera30ANotchAlongItsView)
{
    const Ogre::Vector3 d = Direction().normalisedCopy();
    const Ogre::Vector3 p0 = Position();
    const Aim aim = AimOf(d);
    const PfImage before = input.Capture(canvas);
    const int groundBefore = CountNear(before, kGround);
    ASSERT_GT(groundBefore, 1000) << "the ground's picture is not in the view";
    const PfXRect r = View();
    // Two notches away from the user: 60 forwards.
    ASSERT_TRUE(input.Wheel(canvas, r.width / 2, r.height / 2, 2)) << input.Error();
    ASSERT_TRUE(input.Sync(canvas)) << input.Error();
    const Ogre::Vector3 p1 = Position();
    EXPECT_NEAR(p1.x, p0.x + 60 * d.x, 2e-2);
    EXPECT_NEAR(p1.y, p0.y + 60 * d.y, 2e-2);
    EXPECT_NEAR(p1.z, p0.z + 60 * d.z, 2e-2);
    // Nearer, the ground's picture covers more of the view.
    PfImage nearer;
    EXPECT_TRUE(input.WaitFor([&] {
        nearer = input.Capture(canvas);
        return CountChanged(before, nearer) > 100 && CountNear(nearer, kGround) > groundBefore;
    })) << "the picture did not come nearer";
    // Three notches towards the user: 90 back, past where it started.
    ASSERT_TRUE(input.Wheel(canvas, r.width / 2, r.height / 2, -3)) << input.Error();
    ASSERT_TRUE(input.Sync(canvas)) << input.Error();
    const Ogre::Vector3 p2 = Position();
    EXPECT_NEAR(p2.x, p0.x - 30 * d.x, 2e-2);
    EXPECT_NEAR(p2.y, p0.y - 30 * d.y, 2e-2);
    EXPECT_NEAR(p2.z, p0.z - 30 * d.z, 2e-2);
    PfImage farther;
    EXPECT_TRUE(input.WaitFor([&] {
        farther = input.Capture(canvas);
        return CountNear(farther, kGround) < groundBefore;
    })) << "the picture did not go farther away";
    Keep(before, "wheel-before.png");
    Keep(nearer, "wheel-nearer.png");
    Keep(farther, "wheel-farther.png");
    // The wheel only moves; it turns nothing.
    const Aim still = AimOf(Direction());
    EXPECT_NEAR(AngleBetween(still.heading, aim.heading), 0, 1e-3);
    EXPECT_NEAR(still.elevation, aim.elevation, 1e-3);
}

TEST_F(SolidorMainWindow, AltFOpensTheFileMenuBelowTheMenuBarAndEscapeClosesIt)
{
    const std::set<PfXWindow> before = MappedTopLevels(input);
    ASSERT_TRUE(input.Key("Alt+F")) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    PfXWindow popup = 0;
    ASSERT_TRUE(input.WaitFor([&] {
        for (const PfXWindow w : MappedTopLevels(input))
            if (!before.count(w))
                popup = w;
        return popup != 0;
    })) << "no menu appeared";
    const PfXRect frame = input.Geometry(top), menu = input.Geometry(popup);
    const PfXRect client = input.Geometry(canvas);
    // "File" is the first menu: its popup hangs from the left of the menu
    // bar, above the view, and holds the project menu's fourteen commands.
    EXPECT_LT(std::abs(menu.x - frame.x), 40) << menu.x;
    EXPECT_GT(menu.y, frame.y);
    EXPECT_LT(menu.y, client.y);
    EXPECT_GT(menu.height, 14 * 16) << menu.height;
    ASSERT_TRUE(input.Sync(top));
    Keep(input.Capture(popup), "file-menu.png");
    Keep(input.Capture(top), "file-menu-frame.png");
    ASSERT_TRUE(input.Key("Escape")) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return !input.IsMapped(popup); })) << "the menu stayed open";
}

TEST_F(SolidorMainWindow, TheViewMenuFromTheKeyboardHidesAndShowsTheToolBar)
{
    CMainFrame* frame = app->GetMainFrame();
    ASSERT_TRUE(frame->IsBarVisible(kIdViewToolbar));
    const std::set<PfXWindow> before = MappedTopLevels(input);
    for (const bool shownAfter : {false, true}) {
        ASSERT_TRUE(input.Key("Alt+V")) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return MappedTopLevels(input).size() > before.size(); })) << "no menu appeared";
        // "&Toolbar" is the only item of the View menu on T.
        ASSERT_TRUE(input.Key("T")) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
        EXPECT_TRUE(input.WaitFor([&] { return frame->IsBarVisible(kIdViewToolbar) == shownAfter; }))
            << "the tool bar is still " << (shownAfter ? "hidden" : "shown");
        EXPECT_TRUE(input.WaitFor([&] { return MappedTopLevels(input).size() == before.size(); })) << "the menu stayed open";
    }
}

TEST_F(SolidorMainWindow, CtrlRPutsTheCameraBackAfterADrag)
{
    const PfXRect r = View();
    const Aim start = AimOf(Direction());
    ASSERT_TRUE(input.Drag(canvas, r.width / 2, r.height / 2, r.width / 2 + 70, r.height / 2 + 30, 1, 6)) << input.Error();
    ASSERT_TRUE(input.Sync(canvas)) << input.Error();
    ASSERT_NEAR(AngleBetween(AimOf(Direction()).heading, start.heading), -35, 1e-2) << "the drag did not turn the camera";
    ASSERT_TRUE(input.Focus(top)) << input.Error();
    ASSERT_TRUE(input.Key("Ctrl+R")) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    // The rig as built: looking along -Z, 20 degrees down.
    const Ogre::Vector3 d = Direction().normalisedCopy();
    const double down = 20 * M_PI / 180;
    EXPECT_NEAR(d.x, 0, 1e-4);
    EXPECT_NEAR(d.y, -std::sin(down), 1e-4);
    EXPECT_NEAR(d.z, -std::cos(down), 1e-4);
}

TEST_F(SolidorMainWindow, TheStatusBarShowsTheIdleTextUntilTheLeftButtonDrags)
{
    CMainFrame* frame = app->GetMainFrame();
    frame->SetStatusText(kReady, 0);
    const PfXRect r = View();
    // Moving without a button leaves the idle text.
    ASSERT_TRUE(input.MoveTo(canvas, r.width / 3, r.height / 3));
    ASSERT_TRUE(input.MoveTo(canvas, r.width / 2, r.height / 2));
    ASSERT_TRUE(input.Sync(canvas));
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0).ToStdString(), kReady);
    ASSERT_TRUE(input.Drag(canvas, r.width / 2, r.height / 2, r.width / 2 + 4, r.height / 2, 1, 2));
    ASSERT_TRUE(input.Sync(canvas));
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0).ToStdString(), kSizeHint);
}

// A path as a file URI writes it: blanks as "%20".
std::string ReplaceSpaces(const std::string& path)
{
    std::string out;
    for (const char c : path)
        out += c == ' ' ? std::string("%20") : std::string(1, c);
    return out;
}

// A project file and a text file dragged from another program onto the 3D
// view: the project opens in a window of its own, the text file opens
// nothing.
TEST_F(SolidorMainWindow, AProjectDroppedOnTheViewOpens)
{
    PfTestFolder folder("solidor-drop");
    const fs::path dropped = folder.Path() / "Dropped plan.vd3";
    fs::copy_file(MakePlannerProject(folder.Path()), dropped);
    PfTestWriteFile(folder.Path() / "notes.txt", "not a project");
    const std::string uris = "file://" + ReplaceSpaces(dropped.string()) + "\r\nfile://"
        + ReplaceSpaces((folder.Path() / "notes.txt").string()) + "\r\n";
    wxDocManager* manager = app->GetDocManager();
    ASSERT_EQ(manager->GetDocuments().GetCount(), 1u);
    const PfXRect area = View();
    std::string error;
    ASSERT_TRUE(PfXDropFiles(top, area.x + area.width / 2, area.y + area.height / 2, uris, Pump, error)) << error;
    ASSERT_TRUE(input.WaitFor([&] { return manager->GetDocuments().GetCount() == 2; }, 30000))
        << manager->GetDocuments().GetCount() << " projects are open after the drop";
    auto* opened = static_cast<wxDocument*>(manager->GetDocuments().GetLast()->GetData());
    EXPECT_EQ(opened->GetFilename().ToStdString(wxConvUTF8), dropped.string());
    for (int i = 0; i < 20; ++i)
        Pump();
    EXPECT_EQ(manager->GetDocuments().GetCount(), 2u) << "the text file opened something";
    Keep(input.Capture(top), "dropped-project.png");
    opened->Modify(false);
    manager->CloseDocument(opened, true);
    ASSERT_TRUE(input.WaitFor([&] { return manager->GetDocuments().GetCount() == 1; }, 10000));
}


// A garden of three plants in colours of their own on a ground of 400 x
// 300, as "Pick Plan.vd3" in folder. Without a catalogue id and with a
// one-letter name each keeps its own picture.
constexpr PfRgba kPlantColours[] = {PfRgba::Opaque(20, 220, 230), PfRgba::Opaque(240, 120, 10), PfRgba::Opaque(30, 30, 200)};

std::string MakePickProject(const fs::path& folder)
{
    const fs::path parts = folder / "pick-parts";
    fs::create_directories(parts);
    WritePicture(parts / "Garden plan.png", 8, 6, kGroundPicture);
    std::string text = "[ BottomTexture ]\r\nPath = \"Garden plan.png\"\r\nWidth = 400\r\nHeight = 300\r\n\r\n"
                       "[ ObjectTexture ]\r\nObjectCount = 3\r\n";
    const int places[3][2] = {{40, 60}, {120, 60}, {200, 60}};
    for (int i = 0; i < 3; ++i) {
        const fs::path picture = folder / ("plant" + std::to_string(i) + ".png");
        WritePicture(picture, 16, 16, kPlantColours[i]);
        text += "\r\nPath = \"" + picture.string() + "\"\r\nCenterX = " + std::to_string(places[i][0]) + "\r\nCenterY = "
            + std::to_string(places[i][1]) + "\r\nWidth = 50\r\nHeight = 50\r\nDescription = \"" + std::string(1, static_cast<char>('A' + i))
            + "\"\r\nObjectID = 0\r\nPictureIndex = 1\r\nStereoType = 0\r\n";
    }
    PfTestWriteFile(parts / "Pick Plan.vew", text);
    const std::string archive = (folder / "Pick Plan.vd3").string();
    std::string error;
    EXPECT_TRUE(C3DZipCreate(archive,
        {{(parts / "Pick Plan.vew").string(), "Pick Plan.vew"}, {(parts / "Garden plan.png").string(), "Garden plan.png"}},
        error))
        << error;
    return archive;
}

// Whether the picture shows something near colour within radius of (x, y).
bool ShowsNear(const PfImage& image, int x, int y, PfRgba colour, int radius, int tolerance)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < image.Width() && py < image.Height() && Near(image.Pixel(px, py), colour, tolerance))
                return true;
        }
    return false;
}

// A project of its own, opened beside the program's one and closed again
// whatever the case's outcome.
class SolidorPicking : public SolidorMainWindow {
protected:
    void SetUp() override
    {
        SolidorMainWindow::SetUp();
        if (HasFatalFailure())
            return;
        wxDocManager* manager = app->GetDocManager();
        ASSERT_TRUE(app->OpenDocumentFile(MakePickProject(folder.Path())));
        ASSERT_EQ(manager->GetDocuments().GetCount(), 2u);
        document = static_cast<wxDocument*>(manager->GetDocuments().GetLast()->GetData());
        pickView = dynamic_cast<CLumoraSolidorView*>(document->GetFirstView());
        ASSERT_NE(pickView, nullptr);
        ASSERT_TRUE(input.WaitFor([&] {
            return pickView->GetRenderer() && pickView->GetRenderer()->BuildSucceeded() && pickView->Canvas();
        }, 60000)) << "the picking project was not built";
        pick = pickView->GetRenderer();
        pickCanvas = pickView->Canvas()->NativeHandle();
        ASSERT_NE(pickCanvas, 0u);
        ASSERT_EQ(pick->GetScene()->GetObjectCount(), 3);
        const bool shown = input.WaitFor([&] { return ShowsPlant(0) && ShowsPlant(1) && ShowsPlant(2); }, 30000);
        if (!shown) {
            input.KeepScreenshot(pickCanvas, "solidor-pick-start.png");
            int x = 0, y = 0;
            for (int i = 0; i < 3; ++i) {
                const bool inside = PlantPixel(i, x, y);
                ADD_FAILURE() << "plant " << i << (inside ? " at " : " outside the view, at ") << x << "," << y;
            }
        }
        ASSERT_TRUE(shown) << "the three plants never showed";
    }

    void TearDown() override
    {
        if (steps)
            steps->Stop();
        wxDocManager* manager = app ? app->GetDocManager() : nullptr;
        if (manager && document && manager->GetDocuments().IndexOf(document) != wxNOT_FOUND) {
            document->Modify(false);
            manager->CloseDocument(document, true);
            input.WaitFor([&] { return manager->GetDocuments().GetCount() == 1; }, 10000);
        }
    }

    // Where a world point shows on the picking view's canvas.
    bool ToCanvas(const Ogre::Vector3& world, int& x, int& y) const
    {
        int w = 1, h = 1;
        pick->ClientSize(w, h);
        Ogre::Camera* camera = pick->GetCamera();
        const Ogre::Vector4 clip = camera->getProjectionMatrix() * (camera->getViewMatrix() * Ogre::Vector4(world.x, world.y, world.z, 1));
        if (clip.w <= 0)
            return false;
        x = static_cast<int>(std::lround((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(w)));
        y = static_cast<int>(std::lround((0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(h)));
        return x >= 0 && y >= 0 && x < w && y < h;
    }

    CLumora3DSceneObject* Plant(int number) const { return pick->GetScene()->FindObjectByNumber(number); }

    // The middle of a plant's picture on the canvas.
    bool PlantPixel(int number, int& x, int& y) const
    {
        const CLumora3DSceneObject* plant = Plant(number);
        return plant && ToCanvas(plant->node->_getDerivedPosition() + Ogre::Vector3(0, plant->height / 2, 0), x, y);
    }

    bool ShowsPlant(int number)
    {
        int x = 0, y = 0;
        return PlantPixel(number, x, y) && ShowsNear(input.Capture(pickCanvas), x, y, kPlantColours[number], 2, 40);
    }

    bool AnyPopup() const
    {
        for (const PfXWindow window : input.TopLevels())
            if (input.IsPopup(window))
                return true;
        return false;
    }

    // Sends keys to the context menu from within its own event loop, once it is up.
    struct MenuKeys : wxTimer {
        SolidorPicking* test = nullptr;
        std::vector<std::string> keys;
        bool sent = false;
        void Notify() override
        {
            if (sent || !test->AnyPopup())
                return;
            test->input.KeepScreenshot(test->input.Root(), "solidor-object-menu.png");
            for (const std::string& key : keys)
                test->input.Key(key);
            sent = true;
            Stop();
        }
    };

    PfTestFolder folder{"solidor-pick-input"};
    wxDocument* document = nullptr;
    CLumoraSolidorView* pickView = nullptr;
    C3DRenderer* pick = nullptr;
    PfXWindow pickCanvas = 0;
    std::unique_ptr<MenuKeys> steps;
};

TEST_F(SolidorPicking, AClickOnAPlantShowsItsArrowsAndDeleteObjectRemovesIt)
{
    // A click on the first plant selects it and shows its yellow arrows.
    int x = 0, y = 0;
    ASSERT_TRUE(PlantPixel(0, x, y));
    ASSERT_TRUE(input.Click(pickCanvas, x, y)) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return pick->GetSelectedObject() == Plant(0); })) << "the click selected nothing";
    CLumora3DSceneObject* first = Plant(0);
    ASSERT_NE(first->scaleWidget, nullptr);
    EXPECT_EQ(first->scaleWidget->getParent(), first->node);
    // The right arrow's shaft, a third of the way out from its base.
    Ogre::SceneNode* arrow = pick->GetSceneManager()->getSceneNode("resize_right_node_" + first->nodeName);
    const Ogre::Vector3 shaft = arrow->_getDerivedPosition()
        + arrow->_getDerivedOrientation() * Ogre::Vector3(0, 0, 3 * first->handleScale);
    int ax = 0, ay = 0;
    ASSERT_TRUE(ToCanvas(shaft, ax, ay));
    EXPECT_TRUE(input.WaitFor([&] { return ShowsNear(input.Capture(pickCanvas), ax, ay, PfRgba::Opaque(255, 255, 0), 2, 60); }))
        << "no yellow arrow at " << ax << "," << ay;
    input.KeepScreenshot(pickCanvas, "solidor-plant-arrows.png");

    // Edit > Delete Object takes it out of the scene and the picture.
    ASSERT_TRUE(input.Focus(top)) << input.Error();
    ASSERT_TRUE(input.Key("Alt+E")) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return AnyPopup(); })) << "the Edit menu did not open";
    ASSERT_TRUE(input.Key("D")) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return pick->GetScene()->GetObjectCount() == 2; })) << "Edit > Delete Object removed nothing";
    EXPECT_EQ(Plant(0), nullptr);
    EXPECT_EQ(pick->GetSelectedObject(), nullptr);
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(input.WaitFor([&] { return !ShowsNear(input.Capture(pickCanvas), x, y, kPlantColours[0], 2, 40); }))
        << "the deleted plant still shows";

    // A click on the second plant, then its right-click menu's first row.
    ASSERT_TRUE(PlantPixel(1, x, y));
    ASSERT_TRUE(input.Click(pickCanvas, x, y)) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return pick->GetSelectedObject() == Plant(1); }));
    steps = std::make_unique<MenuKeys>();
    steps->test = this;
    steps->keys = {"Down", "Return"};
    steps->Start(50);
    ASSERT_TRUE(input.Click(pickCanvas, x, y, 3)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return pick->GetScene()->GetObjectCount() == 1; }, 30000))
        << "the right-click menu's Delete Object removed nothing";
    EXPECT_TRUE(steps->sent) << "no menu came up";
    EXPECT_EQ(Plant(1), nullptr);
    ASSERT_NE(Plant(2), nullptr);
    EXPECT_TRUE(input.WaitFor([&] { return ShowsPlant(2); }));

    // With nothing selected a right click opens no menu.
    steps->sent = false;
    steps->Start(50);
    ASSERT_TRUE(PlantPixel(2, x, y));
    ASSERT_TRUE(input.Click(pickCanvas, 5, 5, 3)) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    for (int i = 0; i < 10; ++i)
        Pump();
    EXPECT_FALSE(steps->sent) << "a menu opened without a selection";
    steps->Stop();
    EXPECT_EQ(pick->GetScene()->GetObjectCount(), 1);
}

} // namespace
