// The 3D editor as a person meets it: the built program, started on an empty
// home with its starter catalogue, opens a project by File > Open and its
// typed path, lays the project's ground picture on the terrain, stands its
// back picture upright behind it and hides and shows the backdrops from the
// View menu. Everything is done through the X server's test extension; the
// pixels checked are the projections of points of the scene through the
// camera the program places for a project of that size, worked out here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/xinput/PfXInput.h"
#include "viewer3d/projectfile/C3DProjectFile.h"
#include "viewer3d/projectfile/C3DZip.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const char* const kTitle = "Verdigo 3D Editor";

// The pictures' colours. The ground picture has four quadrants; the back
// picture and the side views one colour each, all far apart in hue from
// one another, from the sky and from the grass.
constexpr PfRgba kTopLeft = PfRgba::Opaque(220, 30, 30);
constexpr PfRgba kTopRight = PfRgba::Opaque(220, 220, 30);
constexpr PfRgba kBottomLeft = PfRgba::Opaque(30, 200, 200);
constexpr PfRgba kBottomRight = PfRgba::Opaque(220, 30, 220);
constexpr PfRgba kBack = PfRgba::Opaque(30, 30, 230);
constexpr PfRgba kSide = PfRgba::Opaque(150, 150, 150);
constexpr PfRgba kSky = PfRgba::Opaque(95, 150, 220);
// The terrain's default grass in the scene's light.
constexpr PfRgba kGrass = PfRgba::Opaque(62, 133, 42);

// The ground picture's and the back picture's sizes in pixels (one pixel a
// unit of the scene).
constexpr int kGroundWidth = 400;
constexpr int kGroundDepth = 300;
constexpr int kBackWidth = 400;
constexpr int kBackHeight = 250;
// A shrub standing on the grass right of the ground picture, clear of the
// points looked at.
constexpr PfRgba kShrub = PfRgba::Opaque(240, 130, 20);
constexpr int kShrubX = 480, kShrubY = 250, kShrubWidth = 80, kShrubHeight = 120;
// A second shrub, pink, on the grass left of the ground picture.
constexpr PfRgba kSecond = PfRgba::Opaque(240, 140, 190);
constexpr int kSecondX = -80, kSecondY = 250;

// ---------------------------------------------------------------------------
// Colours seen in the scene's light: the light scales and tints a colour,
// so a pixel is told by its hue, the nearest of the scene's colours once
// each is brought to the same brightness.

enum class Seen { TopLeft, TopRight, BottomLeft, BottomRight, Back, Side, Sky, Grass, Shrub, Second, Dark };

struct Hue {
    double r, g, b;
};

Hue HueOf(PfRgba c)
{
    const double top = std::max({c.r, c.g, c.b, std::uint8_t{1}});
    return {c.r / top, c.g / top, c.b / top};
}

Seen Tell(PfRgba c)
{
    if (std::max({c.r, c.g, c.b}) < 40)
        return Seen::Dark;
    const std::array<std::pair<Seen, PfRgba>, 10> known = {{{Seen::Second, kSecond}, {Seen::TopLeft, kTopLeft}, {Seen::TopRight, kTopRight},
        {Seen::BottomLeft, kBottomLeft}, {Seen::BottomRight, kBottomRight}, {Seen::Back, kBack}, {Seen::Side, kSide},
        {Seen::Sky, kSky}, {Seen::Grass, kGrass}, {Seen::Shrub, kShrub}}};
    const Hue h = HueOf(c);
    Seen best = Seen::Dark;
    double nearest = std::numeric_limits<double>::max();
    for (const auto& [seen, colour] : known) {
        const Hue k = HueOf(colour);
        const double d = (h.r - k.r) * (h.r - k.r) + (h.g - k.g) * (h.g - k.g) + (h.b - k.b) * (h.b - k.b);
        if (d < nearest) {
            nearest = d;
            best = seen;
        }
    }
    return best;
}

const char* Name(Seen s)
{
    switch (s) {
    case Seen::TopLeft: return "the ground picture's top-left quadrant";
    case Seen::TopRight: return "the ground picture's top-right quadrant";
    case Seen::BottomLeft: return "the ground picture's bottom-left quadrant";
    case Seen::BottomRight: return "the ground picture's bottom-right quadrant";
    case Seen::Back: return "the back picture";
    case Seen::Side: return "a side view's picture";
    case Seen::Sky: return "the sky";
    case Seen::Grass: return "the grass";
    case Seen::Shrub: return "the shrub's picture";
    case Seen::Second: return "the second shrub's picture";
    case Seen::Dark: return "something dark";
    }
    return "?";
}

// What most of the 5 x 5 pixels around (x, y) show.
Seen SeenAround(const PfImage& shot, int x, int y)
{
    std::array<int, 11> votes {};
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            ++votes[static_cast<size_t>(Tell(shot.Pixel(x + dx, y + dy)))];
    return static_cast<Seen>(std::max_element(votes.begin(), votes.end()) - votes.begin());
}

// ---------------------------------------------------------------------------
// The camera the program places for a project whose ground picture is w
// units wide and d deep: the rig's target at the picture's middle
// (w / 2, 0, d / 2); the rig pitched 20 degrees down; the camera 1100
// behind the target and 100 below it within the rig, moved 0.2 w up and
// 0.35 w back in the rig's frame; a vertical field of 45 degrees.

struct Vec {
    double x, y, z;
};

Vec Minus(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

struct PlacedCamera {
    Vec position, right, up, back;
};

PlacedCamera CameraFor(double w, double d)
{
    const double a = -20 * M_PI / 180;
    // A turn by a about the x axis.
    const auto turn = [a](Vec v) {
        return Vec{v.x, v.y * std::cos(a) - v.z * std::sin(a), v.y * std::sin(a) + v.z * std::cos(a)};
    };
    const Vec inRig = turn(Vec{0, -100 + 0.2 * w, 1100 + 0.35 * w});
    return {{w / 2 + inRig.x, inRig.y, d / 2 + inRig.z}, turn({1, 0, 0}), turn({0, 1, 0}), turn({0, 0, 1})};
}

struct Pixel {
    int x, y;
};

// The pixel of the view (width x height) a point of the scene shows at.
Pixel Project(const PlacedCamera& camera, Vec point, int width, int height)
{
    const Vec q = Minus(point, camera.position);
    const double depth = -Dot(q, camera.back);
    const double t = std::tan(22.5 * M_PI / 180);
    const double aspect = static_cast<double>(width) / height;
    const double nx = Dot(q, camera.right) / depth / (t * aspect);
    const double ny = Dot(q, camera.up) / depth / t;
    return {static_cast<int>(std::lround((nx + 1) / 2 * width)), static_cast<int>(std::lround((1 - ny) / 2 * height))};
}

// ---------------------------------------------------------------------------
// The project: written here in the 3D editor's own dialect.

std::string Png(int width, int height, PfRgba colour)
{
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(PfEncodePng(PfImage(width, height, colour), bytes));
    return std::string(bytes.begin(), bytes.end());
}

// The ground picture: four quadrants.
std::string GroundPng()
{
    PfImage picture(kGroundWidth, kGroundDepth, kTopLeft);
    for (int y = 0; y < kGroundDepth; ++y)
        for (int x = 0; x < kGroundWidth; ++x) {
            const bool right = x >= kGroundWidth / 2, bottom = y >= kGroundDepth / 2;
            picture.SetPixel(x, y, bottom ? (right ? kBottomRight : kBottomLeft) : (right ? kTopRight : kTopLeft));
        }
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(PfEncodePng(picture, bytes));
    return std::string(bytes.begin(), bytes.end());
}

// A flat 60 x 60 grid as wide as the default terrain of a 400 wide ground.
std::string FlatGrid()
{
    std::string bytes(4 + 60 * 60 * 12, '\0');
    const std::int32_t side = 60;
    std::memcpy(bytes.data(), &side, sizeof side);
    const float step = 2000.0f / 59.0f;
    for (int i = 0; i < 60; ++i)
        for (int j = 0; j < 60; ++j) {
            const float xyz[3] = {static_cast<float>(j) * step, 0.0f, static_cast<float>(i) * step};
            std::memcpy(bytes.data() + 4 + (static_cast<size_t>(i) * 60 + static_cast<size_t>(j)) * 12, xyz, sizeof xyz);
        }
    return bytes;
}

std::string Section(const char* name, const char* path, int width, int height)
{
    return std::string(" \r\n[ ") + name + " ]\r\nPath = \"" + path + "\"\r\nWidth = " + std::to_string(width)
        + "\r\nHeight = " + std::to_string(height) + "\r\n";
}

// "Yard.vd3" in folder: the scene text, its pictures and the grid.
fs::path WriteProject(const fs::path& folder)
{
    const fs::path parts = folder / "yard-parts";
    fs::create_directories(parts);
    // A side view's ground picture counts its rows twice in its section.
    std::string text;
    text += Section("BottomTexture", "Yard_Bottom.png", kGroundWidth, kGroundDepth);
    text += Section("BackTexture", "Yard_Back.png", kBackWidth, kBackHeight);
    text += Section("LeftBottomTexture", "Yard_LeftBottom.png", kGroundWidth, 2 * kGroundDepth);
    text += Section("LeftBackTexture", "Yard_LeftBack.png", kBackWidth, kBackHeight);
    text += Section("RightBottomTexture", "Yard_RightBottom.png", kGroundWidth, 2 * kGroundDepth);
    text += Section("RightBackTexture", "Yard_RightBack.png", kBackWidth, kBackHeight);
    text += Section("RearBottomTexture", "Yard_RearBottom.png", kGroundWidth, 2 * kGroundDepth);
    text += Section("RearBackTexture", "Yard_RearBack.png", kBackWidth, kBackHeight);
    PfTestWriteFile(folder / "shrub.png", Png(32, 48, kShrub));
    PfTestWriteFile(folder / "second.png", Png(32, 48, kSecond));
    const auto record = [](const fs::path& picture, int x, int y, const char* description) {
        return "Path = \"" + picture.string() + "\"\r\nCenterX = " + std::to_string(x) + "\r\nCenterY = "
            + std::to_string(y) + "\r\nWidth = " + std::to_string(kShrubWidth) + "\r\nHeight = "
            + std::to_string(kShrubHeight) + "\r\nDescription = \"" + description
            + "\"\r\nObjectID = 0\r\nPictureIndex = 1\r\nStereoType = 0\r\n"
              "RenderType = 0\r\nDepth = 0\r\nZHeight = 0\r\nVisible = 1\r\nRotation = 0\r\nSceneObjectType = 0\r\n \r\n";
    };
    text += " \r\n[ ObjectTexture ]\r\nObjectCount = 2\r\n \r\n"
        + record(folder / "shrub.png", kShrubX, kShrubY, "Test shrub")
        + record(folder / "second.png", kSecondX, kSecondY, "Second shrub");
    const std::vector<std::pair<std::string, std::string>> files = {{"Yard.vew", text},
        {"Yard_Bottom.png", GroundPng()}, {"Yard_Back.png", Png(kBackWidth, kBackHeight, kBack)},
        {"Yard_LeftBottom.png", Png(kGroundWidth, kGroundDepth, kSide)},
        {"Yard_LeftBack.png", Png(kBackWidth, kBackHeight, kSide)},
        {"Yard_RightBottom.png", Png(kGroundWidth, kGroundDepth, kSide)},
        {"Yard_RightBack.png", Png(kBackWidth, kBackHeight, kSide)},
        {"Yard_RearBottom.png", Png(kGroundWidth, kGroundDepth, kSide)},
        {"Yard_RearBack.png", Png(kBackWidth, kBackHeight, kSide)}, {"TerrainPoints.bin", FlatGrid()}};
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& [name, bytes] : files) {
        PfTestWriteFile(parts / name, bytes);
        entries.emplace_back((parts / name).string(), name);
    }
    const fs::path archive = folder / "Yard.vd3";
    std::string error;
    EXPECT_TRUE(C3DZipCreate(archive.string(), entries, error)) << error;
    return archive;
}

// ---------------------------------------------------------------------------
// The built program, started as the run script starts it, on private
// folders of its own (an empty home: the starter catalogue is its own).

class StartedSolidor {
public:
    // Started on an empty home with no file named: the project comes by
    // File > Open.
    explicit StartedSolidor(const fs::path& root)
    {
        const fs::path home = root / "home", data = root / "data", config = root / "config", run = root / "run",
                       mesa = root / "mesa";
        for (const fs::path& p : {home, data, config, run, mesa})
            fs::create_directories(p);
        fs::permissions(run, fs::perms::owner_all, fs::perm_options::replace);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            if (name != "HOME" && name.rfind("XDG_", 0) != 0 && name != "MESA_SHADER_CACHE_DIR"
                && name != "GDK_BACKEND" && name != "ASAN_OPTIONS")
                env.push_back(entry);
        }
        env.push_back("HOME=" + home.string());
        env.push_back("XDG_DATA_HOME=" + data.string());
        env.push_back("XDG_CONFIG_HOME=" + config.string());
        env.push_back("XDG_RUNTIME_DIR=" + run.string());
        env.push_back("MESA_SHADER_CACHE_DIR=" + mesa.string());
        env.push_back("GDK_BACKEND=x11");
        // The toolkit's and the GL driver's allocations at exit are not the program's.
        env.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:alloc_dealloc_mismatch=0");
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string exe = VERDIGO_SOLIDOR_PROGRAM;
        char* argv[] = {exe.data(), nullptr};
        if (posix_spawn(&m_pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
            m_pid = 0;
    }
    ~StartedSolidor()
    {
        if (m_pid > 0 && !Ended()) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    StartedSolidor(const StartedSolidor&) = delete;
    StartedSolidor& operator=(const StartedSolidor&) = delete;

    bool Started() const { return m_pid > 0; }
    bool Ended()
    {
        if (!m_ended && m_pid > 0 && ::waitpid(m_pid, &m_status, WNOHANG) == m_pid)
            m_ended = true;
        return m_ended;
    }

private:
    pid_t m_pid = 0;
    bool m_ended = false;
    int m_status = 0;
};

class SolidorPanelsPickMilestone : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(input.Ok()) << input.Error() << " (run under xvfb-run -a)";
        project = WriteProject(folder.Path());
        others = input.FindWindows(kTitle);
        program = std::make_unique<StartedSolidor>(folder.Path() / "program");
        ASSERT_TRUE(program->Started());
        ASSERT_TRUE(input.WaitFor([&] {
            for (const PfXWindow w : input.FindWindows(kTitle))
                if (std::find(others.begin(), others.end(), w) == others.end() && input.IsMapped(w))
                    top = w;
            return top != 0 || program->Ended();
        }, 60000)) << "no window \"" << kTitle << "\" appeared";
        ASSERT_FALSE(program->Ended()) << "Solidor ended at its start";
        ASSERT_TRUE(input.Sync(top)) << input.Error();
    }
    void TearDown() override
    {
        if (top && program && !program->Ended()) {
            const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            input.KeepScreenshot(top, name + "-last.png");
            // A box left open over the main window says what went wrong.
            int n = 0;
            for (const PfXWindow w : input.TopLevels())
                if (w != top && input.IsMapped(w) && !input.IsPopup(w)
                    && std::find(others.begin(), others.end(), w) == others.end())
                    input.KeepScreenshot(w, name + "-box-" + std::to_string(++n) + ".png");
        }
        program.reset();
    }

    // Opens a menu of the menu bar by its key and waits for its popup.
    void OpenMenu(const char* chord)
    {
        const std::vector<PfXWindow> before = input.TopLevels();
        PfXWindow popup = 0;
        ASSERT_TRUE(input.Focus(top) && input.Key(chord)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] {
            for (const PfXWindow w : input.TopLevels())
                if (std::find(before.begin(), before.end(), w) == before.end() && input.IsMapped(w))
                    popup = w;
            return popup != 0;
        })) << chord << " opened no menu";
        // The menu takes its keys once it has drawn itself.
        ASSERT_TRUE(input.Sync(popup)) << input.Error();
    }

    // File > Open, the project's whole path typed into the open box and
    // Return: the open box goes and the project's view stands.
    void WaitForTheProject()
    {
        ASSERT_NO_FATAL_FAILURE(OpenByTypedPath(project));
        ASSERT_TRUE(input.WaitFor([&] {
            const std::vector<PfXWindow> large = input.Descendants(top, 300, 300);
            view = large.empty() ? 0 : large.front();
            return view != 0;
        }, 60000)) << "the project has no view";
        ASSERT_TRUE(input.Sync(top)) << input.Error();
    }

    // The pixel of the view a point of the scene shows at, by the camera
    // placed for the project's ground picture.
    Pixel At(Vec point)
    {
        const PfXRect r = input.Geometry(view);
        return Project(CameraFor(kGroundWidth, kGroundDepth), point, r.width, r.height);
    }

    // Waits until the view shows wanted around the point's pixel; false
    // with what it shows in seen otherwise.
    bool Shows(Vec point, Seen wanted, Seen& seen, int timeoutMs = 60000)
    {
        const Pixel p = At(point);
        return input.WaitFor([&] {
            seen = SeenAround(input.Capture(view), p.x, p.y);
            return seen == wanted;
        }, timeoutMs);
    }

    void OpenByTypedPath(const fs::path& path)
    {
        ASSERT_NO_FATAL_FAILURE(OpenMenu("Alt+F"));
        ASSERT_TRUE(input.Key("Return")) << input.Error();
        PfXWindow open = 0;
        ASSERT_TRUE(input.WaitFor([&] {
            for (const PfXWindow w : input.TopLevels())
                if (w != top && input.Title(w).find("Open") != std::string::npos && input.IsMapped(w))
                    open = w;
            return open != 0;
        }, 30000)) << "File > Open showed no open box";
        ASSERT_TRUE(input.Sync(open)) << input.Error();
        ASSERT_TRUE(input.Type(path.string())) << input.Error();
        ASSERT_TRUE(input.Sync(open)) << input.Error();
        EXPECT_TRUE(input.KeepScreenshot(open, "open-box-typed.png")) << input.Error();
        // The box's location entry completes what is typed from the folder
        // it reads meanwhile: Return once it stands still.
        PfImage last;
        ASSERT_TRUE(input.WaitFor([&] {
            if (!input.Sync(open))
                return false;
            PfImage now = input.Capture(open);
            const bool same = !now.IsEmpty() && now == last;
            last = std::move(now);
            return same;
        }, 20000)) << "the open box keeps changing";
        ASSERT_TRUE(input.Key("Return")) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return !input.IsMapped(open); }, 30000)) << "the open box stays";
    }

    // --- The workspace bar's Properties page ------------------------------
    // The page's number fields, top first: Object Sides, Position Horz,
    // Position Vert, Width, Height, Depth, Pos up/dwn. Each is an entry with
    // a light inside in the page's column of fields; the rows of that column
    // whose pixels are light, in runs as high as an entry, are the fields.
    enum Field { kSides, kHorz, kVert, kWidth, kHeight, kDepth, kUpDown, kFieldCount };
    // The column of the fields' right part, past any number they show.
    static constexpr int kFieldColumn = 175;

    // The rows are found once, before a field shows a selection or the
    // keyboard's ring.
    std::vector<int> FieldRows()
    {
        if (m_fieldRows.size() >= kFieldCount)
            return m_fieldRows;
        const PfImage shot = input.Capture(top);
        std::vector<int> rows;
        int start = -1;
        for (int y = 100; y < std::min(shot.Height(), 400); ++y) {
            const PfRgba c = shot.Pixel(kFieldColumn, y);
            const bool light = c.r >= 245 && c.g >= 245 && c.b >= 245;
            if (light && start < 0)
                start = y;
            if (!light && start >= 0) {
                if (y - start >= 15)
                    rows.push_back((start + y) / 2);
                start = -1;
            }
        }
        m_fieldRows = rows;
        return rows;
    }
    std::vector<int> m_fieldRows;
    bool m_clickAside = false;

    // The X primary selection: what a double click selected last.
    static std::string Primary()
    {
        std::string out;
        FILE* pipe = popen("timeout 10 xclip -selection primary -o 2>/dev/null", "r");
        if (!pipe)
            return out;
        char buf[256];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
            out.append(buf, n);
        pclose(pipe);
        return out;
    }

    // Selects the field's text by the keyboard (a click into it, End and
    // Shift+Home), which makes it the primary selection; true when that
    // comes to be wanted (any text for an empty wanted), what it was in
    // seen otherwise.
    bool FieldShows(Field field, const std::string& wanted, std::string& seen)
    {
        const std::vector<int> rows = FieldRows();
        if (rows.size() < kFieldCount) {
            seen = "<" + std::to_string(rows.size()) + " fields found>";
            return false;
        }
        const int y = rows[static_cast<size_t>(field)];
        // A mark of the test's own in the selection first, so that what an
        // earlier field selected is not taken for this one's text.
        const std::string mark = "(no selection yet)";
        if (std::system(("printf '%s' '" + mark + "' | timeout 60 xclip -selection primary -i 2>/dev/null").c_str()) != 0)
            return false;
        return input.WaitFor([&] {
            // Two clicks in a row on one spot would be a double click, which
            // selects a word of the number: each lands a little aside.
            m_clickAside = !m_clickAside;
            const int x = kFieldColumn - (m_clickAside ? 12 : 0);
            if (!input.Click(top, x, y) || !input.Key("End") || !input.Key("Shift+Home") || !input.Sync(top))
                return false;
            seen = Primary();
            return seen != mark && (wanted.empty() ? !seen.empty() : seen == wanted);
        }, 20000);
    }
    // The number the field shows, read twice alike (a drag's last motions
    // may still be changing it); NaN when it shows none.
    double FieldNumber(Field field)
    {
        if (!input.Sync(top))
            return std::nan("");
        std::string seen, again;
        for (int tries = 0; tries < 5; ++tries) {
            if (!FieldShows(field, "", seen) || !FieldShows(field, "", again))
                return std::nan("");
            if (seen == again)
                break;
        }
        if (seen != again)
            return std::nan("");
        char* end = nullptr;
        const double value = std::strtod(seen.c_str(), &end);
        return end && *end == '\0' ? value : std::nan("");
    }

    // Types text in place of the field's number: a click into it, End and
    // BackSpace over what it shows, and the text.
    void TypeIntoField(Field field, const std::string& text)
    {
        const std::vector<int> rows = FieldRows();
        ASSERT_GE(rows.size(), static_cast<size_t>(kFieldCount)) << "the Properties page shows no fields";
        const int y = rows[static_cast<size_t>(field)];
        ASSERT_TRUE(input.Click(top, kFieldColumn, y) && input.Sync(top)) << input.Error();
        ASSERT_TRUE(input.Key("End")) << input.Error();
        for (int i = 0; i < 8; ++i)
            ASSERT_TRUE(input.Key("BackSpace")) << input.Error();
        ASSERT_TRUE(input.Type(text) && input.Sync(top)) << input.Error();
        std::string seen;
        EXPECT_TRUE(FieldShows(field, text, seen)) << "the field shows " << seen << " after " << text << " was typed";
    }

    // Ctrl+S, and the project as the project reader reads it once written.
    void SaveAndRead(C3DProjectFile& saved, C3DObjectInfoArray& objects)
    {
        const auto stamp = fs::last_write_time(project);
        const std::string before = PfTestReadFile(project);
        ASSERT_TRUE(input.Focus(top) && input.Key("Ctrl+S") && input.Sync(top)) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] {
            std::error_code error;
            return fs::last_write_time(project, error) != stamp && PfTestReadFile(project) != before;
        }, 30000)) << "Ctrl+S wrote nothing";
        ASSERT_TRUE(saved.Extract(project.c_str()));
        saved.ReadObjects(objects, C3DProjectFile::kSectionObjectTexture);
    }

    // The workspace bar's Objects page, by a click on its tab.
    void ShowObjectsPage()
    {
        ASSERT_TRUE(input.Click(top, 170, 89) && input.Sync(top)) << input.Error();
        // The tab's tip would cover the page's rows.
        ASSERT_TRUE(input.MoveTo(top, 135, 600) && input.Sync(top)) << input.Error();
    }

    // The rows of the Objects page whose check box is ticked (the theme's
    // blue box in the page's first column), by their middles.
    static constexpr int kTickColumn = 17;
    std::vector<int> TickedRows()
    {
        const PfImage shot = input.Capture(top);
        // The white tick parts a box's blue into runs a few rows apart.
        std::vector<int> rows;
        int start = -1, last = -100;
        const auto close = [&] {
            if (start >= 0 && last - start >= 8)
                rows.push_back((start + last) / 2);
        };
        for (int y = 100; y < std::min(shot.Height(), 400); ++y) {
            const PfRgba c = shot.Pixel(kTickColumn - 3, y);
            if (!(c.b > 180 && c.r < 110 && c.g > 90 && c.g < 170))
                continue;
            if (y - last > 7) {
                close();
                start = y;
            }
            last = y;
        }
        close();
        return rows;
    }

    // The words tesseract reads in the part (x0, y0)-(x1, y1) of shot, shown
    // three times as large.
    std::string ReadText(const PfImage& shot, int x0, int y0, int x1, int y1)
    {
        x0 = std::max(0, x0), y0 = std::max(0, y0);
        x1 = std::min(shot.Width(), x1), y1 = std::min(shot.Height(), y1);
        if (x1 <= x0 || y1 <= y0)
            return {};
        PfImage part(x1 - x0, y1 - y0);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                part.SetPixel(x - x0, y - y0, shot.Pixel(x, y));
        std::vector<std::uint8_t> png;
        if (!PfEncodePng(part, png))
            return {};
        const fs::path file = folder.Path() / "words.png";
        PfTestWriteFile(file, std::string(png.begin(), png.end()));
        std::string out;
        const std::string command = "mogrify -bordercolor white -border 8 -resize 300% '" + file.string()
            + "' && OMP_THREAD_LIMIT=1 timeout 60 tesseract '" + file.string() + "' stdout --psm 6 2>/dev/null";
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buf[512];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
                out.append(buf, n);
            pclose(pipe);
        }
        return out;
    }

    // View > Lock Object Movement, by the keyboard (its key L).
    void ChooseLockObjectMovement()
    {
        ASSERT_NO_FATAL_FAILURE(OpenMenu("Alt+V"));
        ASSERT_TRUE(input.Key("l")) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] {
            for (const PfXWindow w : input.TopLevels())
                if (w != top && input.IsPopup(w) && std::find(others.begin(), others.end(), w) == others.end())
                    return false;
            return true;
        }, 20000)) << "the View menu stays open";
    }

    // Where the yellow of the resize arrows shows within radius pixels of
    // p in the view: the middle of those pixels; found false for none.
    struct Found {
        bool found = false;
        double x = 0, y = 0;
    };
    Found YellowAround(Pixel p, int radius)
    {
        const PfImage shot = input.Capture(view);
        Found f;
        int n = 0;
        for (int y = p.y - radius; y <= p.y + radius; ++y)
            for (int x = p.x - radius; x <= p.x + radius; ++x) {
                const PfRgba c = shot.Pixel(x, y);
                if (c.r > 170 && c.g > 170 && c.b < 90) {
                    f.x += x;
                    f.y += y;
                    ++n;
                }
            }
        f.found = n > 0;
        if (n > 0) {
            f.x /= n;
            f.y /= n;
        }
        return f;
    }
    // The middles of the arrows right and left of a picture object of that
    // width and height standing at (x, z): 42.121 puts each an arrow's
    // scaled length (10 units by 0.006 of the ground picture's width) out
    // from the object's side, half way up.
    static constexpr double kArrowLength = 10 * 0.006 * kGroundWidth;
    Vec RightArrow(double x, double z, double width, double height)
    {
        return {x + width / 2 + kArrowLength, height / 2, z};
    }
    Vec LeftArrow(double x, double z, double width, double height)
    {
        return {x - width / 2 - kArrowLength, height / 2, z};
    }

    // The point of the flat ground the view shows at pixel p: the ray from
    // the placed camera through the pixel's middle, met with y = 0.
    Vec GroundUnder(Pixel p)
    {
        const PfXRect r = input.Geometry(view);
        const PlacedCamera c = CameraFor(kGroundWidth, kGroundDepth);
        const double t = std::tan(22.5 * M_PI / 180);
        const double aspect = static_cast<double>(r.width) / r.height;
        const double nx = (2.0 * p.x / r.width - 1) * t * aspect, ny = (1 - 2.0 * p.y / r.height) * t;
        const Vec d{nx * c.right.x + ny * c.up.x - c.back.x, nx * c.right.y + ny * c.up.y - c.back.y,
            nx * c.right.z + ny * c.up.z - c.back.z};
        const double k = -c.position.y / d.y;
        return {c.position.x + k * d.x, 0, c.position.z + k * d.z};
    }

    // The rows of a query as the sqlite3 program prints them (the queries
    // here hold only numbers of the test's own).
    static std::string Sqlite3Query(const std::string& database, const std::string& sql)
    {
        std::string out;
        const std::string command = "timeout 60 sqlite3 -readonly -batch '" + database + "' \"" + sql + "\" 2>&1";
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buf[512];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
                out.append(buf, n);
            pclose(pipe);
        }
        return out;
    }

    // Where tesseract reads word in the part (x0, y0)-(x1, y1) of shot: the
    // word's box middle in shot; found false when it reads it nowhere.
    Found FindWord(const PfImage& shot, const std::string& word, int x0, int y0, int x1, int y1)
    {
        Found f;
        PfImage part(x1 - x0, y1 - y0);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                part.SetPixel(x - x0, y - y0, shot.Pixel(x, y));
        std::vector<std::uint8_t> png;
        if (!PfEncodePng(part, png))
            return f;
        const fs::path file = folder.Path() / "find-word.png";
        PfTestWriteFile(file, std::string(png.begin(), png.end()));
        // Three times as large, with an 8 pixel border.
        const std::string command = "mogrify -bordercolor white -border 8 -resize 300% '" + file.string()
            + "' && OMP_THREAD_LIMIT=1 timeout 60 tesseract '" + file.string() + "' stdout --psm 6 tsv 2>/dev/null";
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buf[512];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
                out.append(buf, n);
            pclose(pipe);
        }
        size_t start = 0;
        while (start < out.size() && !f.found) {
            const size_t end = std::min(out.find('\n', start), out.size());
            std::vector<std::string> cells(1);
            for (size_t i = start; i < end; ++i)
                if (out[i] == '\t')
                    cells.emplace_back();
                else
                    cells.back() += out[i];
            if (cells.size() == 12 && cells[11] == word) {
                f.found = true;
                f.x = x0 + (std::atof(cells[6].c_str()) + std::atof(cells[8].c_str()) / 2) / 3 - 8;
                f.y = y0 + (std::atof(cells[7].c_str()) + std::atof(cells[9].c_str()) / 2) / 3 - 8;
            }
            start = end + 1;
        }
        return f;
    }

    // Sets the Properties page's Rotate Object slider to degrees by the
    // keyboard: the page scrolled down by the wheel over its scroll bar until
    // the slider's title shows, a click on the slider's left end, Home and
    // one Right a degree.
    void SetRotation(int degrees)
    {
        Found title;
        for (int tries = 0; tries < 12 && !title.found; ++tries) {
            ASSERT_TRUE(input.Wheel(top, 267, 400, -3) && input.Sync(top)) << input.Error();
            const PfImage shot = input.Capture(top);
            title = FindWord(shot, "Rotate", 0, 100, 270, shot.Height() - 30);
        }
        ASSERT_TRUE(title.found) << "the Properties page shows no Rotate Object slider";
        const int y = static_cast<int>(title.y) + 26;
        ASSERT_TRUE(input.Click(top, 20, y) && input.Sync(top)) << input.Error();
        ASSERT_TRUE(input.Key("Home")) << input.Error();
        for (int i = 0; i < degrees; ++i)
            ASSERT_TRUE(input.Key("Right")) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
        EXPECT_TRUE(input.KeepScreenshot(top, "rotation-set.png")) << input.Error();
    }

    bool WindowStandsStillHere()
    {
        PfImage last;
        return input.WaitFor([&] {
            if (!input.Sync(top))
                return false;
            PfImage now = input.Capture(input.Root());
            const bool same = !now.IsEmpty() && now == last;
            last = std::move(now);
            return same;
        }, 20000);
    }

    // View > Project Background, by the keyboard.
    void ToggleProjectBackground()
    {
        // "Project Background" is the View menu's first row.
        ASSERT_NO_FATAL_FAILURE(OpenMenu("Alt+V"));
        ASSERT_TRUE(input.Key("Return")) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
    }

    // The pictures of the project as the test wrote them, by entry name.
    std::string Written(const std::string& name) const { return PfTestReadFile(folder.Path() / "yard-parts" / name); }

    PfTestFolder folder{"solidor-panels-pick"};
    PfXInput input;
    fs::path project;
    std::vector<PfXWindow> others;
    std::unique_ptr<StartedSolidor> program;
    PfXWindow top = 0;
    PfXWindow view = 0;
};

// The ground picture lies on the terrain the right way round: (100, 0, 75)
// shows its top-left quadrant and (300, 0, 225) its bottom-right one; the
// back picture stands upright behind it, its middle at (200, 125, 0). View
// > Project Background hides the backdrops (what lies behind shows where the
// back picture stood) and shows them again.
TEST_F(SolidorPanelsPickMilestone, TheGroundPictureLiesOnTheTerrainAndTheBackdropHidesAndShows)
{
    ASSERT_NO_FATAL_FAILURE(WaitForTheProject());
    Seen seen = Seen::Dark;
    const Vec topLeft{100, 0, 75}, bottomRight{300, 0, 225}, back{200, 125, 0};
    EXPECT_TRUE(Shows(topLeft, Seen::TopLeft, seen)) << "(100, 0, 75) shows " << Name(seen);
    EXPECT_TRUE(Shows(bottomRight, Seen::BottomRight, seen)) << "(300, 0, 225) shows " << Name(seen);
    EXPECT_TRUE(Shows(back, Seen::Back, seen)) << "(200, 125, 0) shows " << Name(seen);
    EXPECT_TRUE(input.KeepScreenshot(top, "backdrop-shown.png")) << input.Error();

    ASSERT_NO_FATAL_FAILURE(ToggleProjectBackground());
    // What lies behind shows there: the rear view's ground picture on the
    // terrain, the grass or the sky, never the back picture.
    const Pixel p = At(back);
    EXPECT_TRUE(input.WaitFor([&] { return SeenAround(input.Capture(view), p.x, p.y) != Seen::Back; }, 20000))
        << "with the backdrops hidden (200, 125, 0) still shows the back picture";

    // The ground picture lies on the terrain: it stays.
    EXPECT_TRUE(Shows(topLeft, Seen::TopLeft, seen, 5000)) << "(100, 0, 75) shows " << Name(seen);
    EXPECT_TRUE(input.KeepScreenshot(top, "backdrop-hidden.png")) << input.Error();

    ASSERT_NO_FATAL_FAILURE(ToggleProjectBackground());
    EXPECT_TRUE(Shows(back, Seen::Back, seen, 20000)) << "shown again, (200, 125, 0) shows " << Name(seen);
    EXPECT_TRUE(input.KeepScreenshot(top, "backdrop-shown-again.png")) << input.Error();
}

// A plain drag on the shrub moves it over the ground and marks the project
// changed; File > Save (Ctrl+S) writes it. The project reader reads from the
// saved file the ground, back and side picture sections with the sizes they
// came with and the very pictures that were opened (no border added, no
// size grown), and the shrub moved to the right. Opened again in a new
// start, the pictures stand where they stood.
TEST_F(SolidorPanelsPickMilestone, SaveKeepsThePicturesAsTheyWereOpenedAndTheMovedShrub)
{
    ASSERT_NO_FATAL_FAILURE(WaitForTheProject());
    Seen seen = Seen::Dark;
    ASSERT_TRUE(Shows({100, 0, 75}, Seen::TopLeft, seen)) << "the scene never stood: (100, 0, 75) shows " << Name(seen);
    const auto stamp = fs::last_write_time(project);
    const std::string before = PfTestReadFile(project);
    const Pixel on = At({kShrubX, kShrubHeight / 4.0, kShrubY});
    ASSERT_TRUE(input.Drag(view, on.x, on.y, on.x + 40, on.y, 1, 8) && input.Sync(view)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(top, "shrub-dragged.png")) << input.Error();
    ASSERT_TRUE(input.Focus(top) && input.Key("Ctrl+S") && input.Sync(top)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] {
        std::error_code error;
        return fs::last_write_time(project, error) != stamp && PfTestReadFile(project) != before;
    }, 30000)) << "Ctrl+S wrote nothing after the shrub's drag";

    C3DProjectFile saved;
    ASSERT_TRUE(saved.Extract(project.c_str()));
    struct Picture {
        bool (C3DProjectFile::*read)(std::string&, int&, int&);
        const char* name;
        int width, height;
    };
    const Picture pictures[] = {{&C3DProjectFile::ReadBottomTexture, "Yard_Bottom.png", kGroundWidth, kGroundDepth},
        {&C3DProjectFile::ReadBackTexture, "Yard_Back.png", kBackWidth, kBackHeight},
        {&C3DProjectFile::ReadLeftBottomTexture, "Yard_LeftBottom.png", kGroundWidth, 2 * kGroundDepth},
        {&C3DProjectFile::ReadLeftBackTexture, "Yard_LeftBack.png", kBackWidth, kBackHeight},
        {&C3DProjectFile::ReadRightBottomTexture, "Yard_RightBottom.png", kGroundWidth, 2 * kGroundDepth},
        {&C3DProjectFile::ReadRightBackTexture, "Yard_RightBack.png", kBackWidth, kBackHeight},
        {&C3DProjectFile::ReadRearBottomTexture, "Yard_RearBottom.png", kGroundWidth, 2 * kGroundDepth},
        {&C3DProjectFile::ReadRearBackTexture, "Yard_RearBack.png", kBackWidth, kBackHeight}};
    for (const Picture& picture : pictures) {
        std::string path;
        int width = 0, height = 0;
        EXPECT_TRUE((saved.*picture.read)(path, width, height)) << picture.name;
        EXPECT_EQ(fs::path(path).filename().string(), picture.name);
        EXPECT_EQ(width, picture.width) << picture.name;
        EXPECT_EQ(height, picture.height) << picture.name;
        ASSERT_TRUE(fs::is_regular_file(path)) << picture.name << " is not in the saved project";
        EXPECT_EQ(PfTestReadFile(path), Written(picture.name)) << picture.name << " was not kept as it was opened";
    }
    C3DObjectInfoArray objects;
    ASSERT_EQ(saved.ReadObjects(objects, C3DProjectFile::kSectionObjectTexture), 2);
    EXPECT_EQ(objects[0].Description, "Test shrub");
    EXPECT_EQ(objects[0].Width, kShrubWidth);
    EXPECT_EQ(objects[0].Height, kShrubHeight);
    // A drag to the right moves it towards +x, about as far as the view's
    // 40 pixels span there (damped, so less), and not towards the camera
    // by more than a little.
    EXPECT_GT(objects[0].CenterX, kShrubX) << "the shrub did not move right";
    EXPECT_LT(objects[0].CenterX, kShrubX + 200);
    EXPECT_NEAR(objects[0].CenterY, kShrubY, 30);

    // Reopened in a new start, the saved project lays its ground picture
    // on the terrain and stands its back picture behind it again.
    program.reset();
    top = view = 0;
    others = input.FindWindows(kTitle);
    program = std::make_unique<StartedSolidor>(folder.Path() / "program");
    ASSERT_TRUE(input.WaitFor([&] {
        for (const PfXWindow w : input.FindWindows(kTitle))
            if (std::find(others.begin(), others.end(), w) == others.end() && input.IsMapped(w))
                top = w;
        return top != 0 || program->Ended();
    }, 60000)) << "no window \"" << kTitle << "\" appeared at the second start";
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    ASSERT_NO_FATAL_FAILURE(WaitForTheProject());
    EXPECT_TRUE(Shows({100, 0, 75}, Seen::TopLeft, seen)) << "reopened, (100, 0, 75) shows " << Name(seen);
    EXPECT_TRUE(Shows({300, 0, 225}, Seen::BottomRight, seen)) << "reopened, (300, 0, 225) shows " << Name(seen);
    EXPECT_TRUE(Shows({200, 125, 0}, Seen::Back, seen)) << "reopened, (200, 125, 0) shows " << Name(seen);
    EXPECT_TRUE(input.KeepScreenshot(top, "saved-reopened.png")) << input.Error();
}

// A click on the shrub selects it: the Properties page shows its record's
// position and size. Width typed 120, Position Horz 250 and Position Vert
// 180 move and widen it there (its picture shows at its new place), and
// Ctrl+S saves what was typed.
TEST_F(SolidorPanelsPickMilestone, TheClickedShrubsPropertiesShowItsRecordAndTypedValuesAreSaved)
{
    ASSERT_NO_FATAL_FAILURE(WaitForTheProject());
    Seen seen = Seen::Dark;
    const Vec onShrub{kShrubX, kShrubHeight / 4.0, kShrubY};
    ASSERT_TRUE(Shows(onShrub, Seen::Shrub, seen)) << "the shrub shows " << Name(seen) << ", not its picture";
    const Pixel on = At(onShrub);
    // The arrows show once the click has selected it (a click that comes
    // while the program is still busy with its first pictures may be lost,
    // as a person's would: a few tries).
    const Pixel right = At(RightArrow(kShrubX, kShrubY, kShrubWidth, kShrubHeight));
    const Pixel left = At(LeftArrow(kShrubX, kShrubY, kShrubWidth, kShrubHeight));
    bool selected = false;
    for (int tries = 0; tries < 4 && !selected; ++tries) {
        ASSERT_TRUE(input.Click(view, on.x, on.y) && input.Sync(top)) << input.Error();
        selected = input.WaitFor([&] { return YellowAround(right, 2).found && YellowAround(left, 2).found; }, 10000);
    }
    EXPECT_TRUE(selected) << "no arrows at (" << right.x << ", " << right.y << ") and (" << left.x << ", " << left.y
                          << ") after clicks on the shrub";
    std::string shown;
    EXPECT_TRUE(FieldShows(kHorz, std::to_string(kShrubX), shown)) << "Position Horz shows " << shown;
    EXPECT_TRUE(FieldShows(kVert, std::to_string(kShrubY), shown)) << "Position Vert shows " << shown;
    EXPECT_TRUE(FieldShows(kWidth, std::to_string(kShrubWidth), shown)) << "Width shows " << shown;
    EXPECT_TRUE(FieldShows(kHeight, std::to_string(kShrubHeight), shown)) << "Height shows " << shown;
    EXPECT_TRUE(input.KeepScreenshot(top, "shrub-selected.png")) << input.Error();

    // A plain drag on the right arrow widens the shrub on both sides.
    ASSERT_TRUE(input.Drag(view, right.x, right.y, right.x + 30, right.y, 1, 8) && input.Sync(view)) << input.Error();
    const double horz = FieldNumber(kHorz), width = FieldNumber(kWidth);
    EXPECT_GT(width, kShrubWidth + 5) << "a drag on the right arrow did not widen the shrub";
    EXPECT_NEAR(horz, kShrubX, 0.5) << "a plain drag on an arrow moved the shrub";
    EXPECT_TRUE(input.KeepScreenshot(top, "shrub-widened.png")) << input.Error();

    // With Ctrl+Shift only the dragged side moves: the opposite arrow stays.
    const Pixel rightNow = At(RightArrow(horz, kShrubY, width, kShrubHeight));
    Found leftBefore;
    ASSERT_TRUE(input.WaitFor([&] {
        return (leftBefore = YellowAround(At(LeftArrow(horz, kShrubY, width, kShrubHeight)), 4)).found;
    }, 20000)) << "no left arrow after the widening";
    ASSERT_TRUE(input.KeyDown("Ctrl") && input.KeyDown("Shift")) << input.Error();
    const bool dragged = input.Drag(view, rightNow.x, rightNow.y, rightNow.x + 30, rightNow.y, 1, 8) && input.Sync(view);
    ASSERT_TRUE(input.KeyUp("Shift") && input.KeyUp("Ctrl") && dragged) << input.Error();
    const double horz2 = FieldNumber(kHorz), width2 = FieldNumber(kWidth);
    EXPECT_GT(width2, width + 2) << "a Ctrl+Shift drag on the right arrow did not widen the shrub";
    // The view shows the change once it has drawn its next picture.
    Found leftAfter;
    const Pixel leftNow = At(LeftArrow(horz2, kShrubY, width2, kShrubHeight));
    EXPECT_TRUE(input.WaitFor([&] {
        leftAfter = YellowAround(leftNow, 4);
        const Found right2 = YellowAround(At(RightArrow(horz2, kShrubY, width2, kShrubHeight)), 4);
        return leftAfter.found && right2.found;
    }, 20000)) << "the arrows do not stand where the one-sided drag's values put them";
    ASSERT_TRUE(leftAfter.found) << "no left arrow after the one-sided drag";
    EXPECT_NEAR(leftAfter.x, leftBefore.x, 2) << "the opposite arrow moved";
    EXPECT_NEAR(leftAfter.y, leftBefore.y, 2) << "the opposite arrow moved";
    EXPECT_TRUE(input.KeepScreenshot(top, "shrub-one-side.png")) << input.Error();

    ASSERT_NO_FATAL_FAILURE(TypeIntoField(kWidth, "120"));
    ASSERT_NO_FATAL_FAILURE(TypeIntoField(kHorz, "250"));
    ASSERT_NO_FATAL_FAILURE(TypeIntoField(kVert, "180"));
    EXPECT_TRUE(Shows({250, kShrubHeight / 4.0, 180}, Seen::Shrub, seen))
        << "(250, 30, 180) shows " << Name(seen) << ", not the moved shrub";
    EXPECT_TRUE(input.KeepScreenshot(top, "shrub-typed.png")) << input.Error();
    ASSERT_NO_FATAL_FAILURE(SetRotation(90));

    C3DProjectFile saved;
    C3DObjectInfoArray objects;
    ASSERT_NO_FATAL_FAILURE(SaveAndRead(saved, objects));
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].Description, "Test shrub");
    EXPECT_EQ(objects[1].CenterX, kSecondX);
    EXPECT_EQ(objects[0].CenterX, 250);
    EXPECT_EQ(objects[0].CenterY, 180);
    EXPECT_EQ(objects[0].Width, 120);
    EXPECT_EQ(objects[0].Height, kShrubHeight);
    EXPECT_EQ(objects[0].Rotation, 90);
    EXPECT_EQ(fs::path(objects[0].Path).filename(), "shrub.png");
}

// The Objects page lists both shrubs by their descriptions; unticking the
// second hides it (its picture goes from where it stood). With Lock Object
// Movement (View menu) a drag that starts on the first shrub turns the
// view instead of moving the shrub; the menu row turns it off again.
// Ctrl+S saves the second as hidden and the first where it stood.
TEST_F(SolidorPanelsPickMilestone, TheObjectsPageListsAndHidesAndLockedObjectsStayPut)
{
    ASSERT_NO_FATAL_FAILURE(WaitForTheProject());
    Seen seen = Seen::Dark;
    const Vec onSecond{kSecondX, kShrubHeight / 4.0, kSecondY};
    ASSERT_TRUE(Shows(onSecond, Seen::Second, seen)) << "the second shrub shows " << Name(seen);
    ASSERT_NO_FATAL_FAILURE(ShowObjectsPage());
    std::vector<int> ticked;
    ASSERT_TRUE(input.WaitFor([&] { return (ticked = TickedRows()).size() == 2; }, 20000))
        << "the Objects page shows " << ticked.size() << " ticked rows, not the two shrubs";
    EXPECT_TRUE(input.KeepScreenshot(top, "objects-page.png")) << input.Error();
    const std::string words = ReadText(input.Capture(top), 0, ticked.front() - 12, 260, ticked.back() + 12);
    EXPECT_NE(words.find("Test shrub"), std::string::npos) << "the Objects page reads \"" << words << "\"";
    EXPECT_NE(words.find("Second shrub"), std::string::npos) << "the Objects page reads \"" << words << "\"";
    EXPECT_LT(words.find("Test shrub"), words.find("Second shrub")) << "the shrubs are not listed in scene order";

    // Unticked, the second shrub goes from the view.
    ASSERT_TRUE(input.Click(top, kTickColumn, ticked.back()) && input.Sync(top)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return TickedRows().size() == 1; }, 20000)) << "the second row stays ticked";
    const Pixel second = At(onSecond);
    EXPECT_TRUE(input.WaitFor([&] { return SeenAround(input.Capture(view), second.x, second.y) != Seen::Second; }, 20000))
        << "unticked, the second shrub still shows";
    EXPECT_TRUE(input.KeepScreenshot(top, "objects-second-hidden.png")) << input.Error();

    // Locked, a drag that starts on the first shrub turns the view: the
    // ground picture's bottom-right quadrant leaves its pixel.
    ASSERT_NO_FATAL_FAILURE(ChooseLockObjectMovement());
    const Vec onShrub{kShrubX, kShrubHeight / 4.0, kShrubY};
    const Pixel on = At(onShrub);
    ASSERT_TRUE(input.Drag(view, on.x, on.y, on.x - 200, on.y, 1, 16) && input.Sync(view)) << input.Error();
    const Pixel corner = At({300, 0, 225});
    EXPECT_TRUE(input.WaitFor([&] { return SeenAround(input.Capture(view), corner.x, corner.y) != Seen::BottomRight; }, 20000))
        << "with objects locked, a drag on the shrub did not turn the view";
    EXPECT_TRUE(input.KeepScreenshot(top, "objects-locked-drag.png")) << input.Error();
    ASSERT_NO_FATAL_FAILURE(ChooseLockObjectMovement());

    C3DProjectFile saved;
    C3DObjectInfoArray objects;
    ASSERT_NO_FATAL_FAILURE(SaveAndRead(saved, objects));
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].Description, "Test shrub");
    EXPECT_EQ(objects[0].Visible, 1);
    EXPECT_EQ(objects[0].CenterX, kShrubX) << "the locked shrub moved";
    EXPECT_EQ(objects[0].CenterY, kShrubY) << "the locked shrub moved";
    EXPECT_EQ(objects[1].Description, "Second shrub");
    EXPECT_EQ(objects[1].Visible, 0);
}

// Content Explorer > Plants: the page's menu button lists the plant
// categories; Trees > Deciduous Trees shows their thumbnails, and the
// first dragged into the view stands on the ground under the drop pixel
// at the size the drop rule gives from its catalogue height and its
// picture's pixel height. Ctrl+S saves it with the catalogue's name, id
// and picture; Delete Object of its right-click menu removes it again.
TEST_F(SolidorPanelsPickMilestone, ATreeDraggedFromTheContentExplorerStandsWhereItWasDropped)
{
    ASSERT_NO_FATAL_FAILURE(WaitForTheProject());
    Seen seen = Seen::Dark;
    ASSERT_TRUE(Shows({100, 0, 75}, Seen::TopLeft, seen)) << "the scene never stood: (100, 0, 75) shows " << Name(seen);
    // The Plants page: the tab right of Favorites, by the tabs' arrow.
    const PfXRect frame = input.Geometry(top);
    const int barLeft = static_cast<int>(frame.width) - 200;
    ASSERT_TRUE(input.Click(top, static_cast<int>(frame.width) - 15, 89) && input.Sync(top)) << input.Error();
    ASSERT_TRUE(input.MoveTo(view, 20, 20) && input.Sync(top)) << input.Error();
    const std::string button = ReadText(input.Capture(top), barLeft, 108, barLeft + 60, 134);
    EXPECT_NE(button.find("Plants"), std::string::npos) << "the page's button reads \"" << button << "\"";

    // Its menu button lists the plant categories.
    const std::vector<PfXWindow> before = input.TopLevels();
    ASSERT_TRUE(input.Click(top, barLeft + 20, 121) && input.Sync(top)) << input.Error();
    PfXWindow menu = 0;
    ASSERT_TRUE(input.WaitFor([&] {
        for (const PfXWindow w : input.TopLevels())
            if (std::find(before.begin(), before.end(), w) == before.end() && input.IsMapped(w))
                menu = w;
        return menu != 0;
    }, 20000)) << "the Plants button opened no menu";
    ASSERT_TRUE(WindowStandsStillHere());
    const PfImage menuShot = input.Capture(menu);
    const std::string rows = ReadText(menuShot, 0, 0, menuShot.Width(), menuShot.Height());
    EXPECT_TRUE(input.KeepScreenshot(menu, "content-plants-menu.png")) << input.Error();
    for (const char* category : {"Trees", "Shrubs", "Flowers"})
        EXPECT_NE(rows.find(category), std::string::npos) << "the menu reads \"" << rows << "\"";
    // Trees > its first subcategory, Deciduous Trees.
    for (const char* key : {"Down", "Right"})
        ASSERT_TRUE(input.Key(key) && input.Sync(menu)) << input.Error();
    ASSERT_TRUE(WindowStandsStillHere());
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "content-trees-menu.png")) << input.Error();
    ASSERT_TRUE(input.Key("Return") && input.Sync(top)) << input.Error();

    // The thumbnails: the first item's picture in the list below the button.
    Found first;
    ASSERT_TRUE(input.WaitFor([&] {
        const PfImage shot = input.Capture(top);
        for (int y = 140; y < shot.Height() - 40 && !first.found; ++y)
            for (int x = barLeft; x < shot.Width() - 10 && !first.found; ++x) {
                const PfRgba c = shot.Pixel(x, y);
                if (c.g > c.r + 30 && c.g > c.b + 30) {
                    first.found = true;
                    first.x = x + 20;
                    first.y = y + 20;
                }
            }
        return first.found;
    }, 30000)) << "Deciduous Trees shows no thumbnails";
    ASSERT_TRUE(WindowStandsStillHere());
    EXPECT_TRUE(input.KeepScreenshot(top, "content-deciduous-trees.png")) << input.Error();

    // Dragged to the ground at (250, 0, 550), in front of the ground picture.
    const Pixel ground = At({250, 0, 550});
    const PfXRect v = input.Geometry(view), t = input.Geometry(top);
    const int dropX = ground.x + v.x - t.x, dropY = ground.y + v.y - t.y;
    // Each step waits for the program: the toolkit folds motions that come
    // together into one, and a drag starts only after a few.
    const int fromX = static_cast<int>(first.x), fromY = static_cast<int>(first.y);
    ASSERT_TRUE(input.MoveTo(top, fromX, fromY) && input.Press(1) && input.Sync(top)) << input.Error();
    // A few short moves on the item start the drag there.
    for (int i = 1; i <= 4; ++i)
        ASSERT_TRUE(input.MoveTo(top, fromX - 3 * i, fromY) && input.Sync(top)) << input.Error();
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i)
        ASSERT_TRUE(input.MoveTo(top, fromX + (dropX - fromX) * i / kSteps, fromY + (dropY - fromY) * i / kSteps)
            && input.Sync(top)) << input.Error();
    ASSERT_TRUE(input.Release(1) && input.Sync(top)) << input.Error();
    EXPECT_TRUE(WindowStandsStillHere());
    EXPECT_TRUE(input.KeepScreenshot(top, "content-tree-dropped.png")) << input.Error();

    C3DProjectFile saved;
    C3DObjectInfoArray objects;
    ASSERT_NO_FATAL_FAILURE(SaveAndRead(saved, objects));
    ASSERT_EQ(objects.size(), 3u) << "the drop added no object";
    const C3DObjectInfo& tree = objects[2];
    // The catalogue the program installed on its first start, read by the
    // sqlite3 program.
    fs::path database;
    for (const auto& e : fs::recursive_directory_iterator(folder.Path() / "program"))
        if (e.path().filename() == "Verdigo-Object.mdb")
            database = e.path();
    ASSERT_FALSE(database.empty()) << "no installed catalogue";
    const std::string id = std::to_string(tree.ObjectID);
    const std::string row = Sqlite3Query(database.string(),
        "select CommonName || '|' || TypicalHeight || '|' || SubcategoryID from Objects where ObjectID = " + id);
    const std::vector<std::string> fields = [&] {
        std::vector<std::string> out(1);
        for (const char c : row)
            if (c == '|')
                out.emplace_back();
            else if (c != '\n')
                out.back() += c;
        return out;
    }();
    ASSERT_EQ(fields.size(), 3u) << "object " << id << " is not in the catalogue: " << row;
    EXPECT_EQ(fields[2], "1") << "the dropped object is not a deciduous tree";
    EXPECT_NE(tree.Description.find(fields[0]), std::string::npos) << tree.Description << " / " << fields[0];
    const std::string picture = Sqlite3Query(database.string(),
        "select count(*) from Pictures where ObjectID = " + id + " and PictureIndex = " + std::to_string(tree.PictureIndex));
    EXPECT_EQ(picture, "1\n") << "the saved picture index is not one of the object's pictures";

    // The drop rule: the height in feet (the leading number of the
    // catalogue's height text, at least 4) at 0.055 scene units a foot seen
    // at 1.25 units a pixel, against the picture's pixel height, at most 3
    // times; doubled while a side is below 30.
    const std::string bytes = PfTestReadFile(tree.Path);
    PfImage image;
    ASSERT_EQ(PfDecodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), image), PfCodecStatus::Ok)
        << "the saved picture " << tree.Path << " is no picture";
    const double feet = std::max(std::strtod(fields[1].c_str(), nullptr), 4.0);
    const double factor = std::min(feet / (1.25 * 0.055) / image.Height(), 3.0);
    long w = std::max(1L, static_cast<long>(image.Width() * factor));
    long h = std::max(1L, static_cast<long>(image.Height() * factor));
    while (w < 30 || h < 30) {
        w *= 2;
        h *= 2;
    }
    EXPECT_EQ(tree.Width, w) << fields[1] << " on a picture of " << image.Width() << " x " << image.Height();
    EXPECT_EQ(tree.Height, h) << fields[1] << " on a picture of " << image.Width() << " x " << image.Height();

    // It stands on the ground under the drop pixel: the ray from the
    // camera through that pixel meets the flat ground there.
    const Vec at = GroundUnder(ground);
    EXPECT_NEAR(tree.CenterX, at.x, 2) << "dropped at (" << at.x << ", " << at.z << ")";
    EXPECT_NEAR(tree.CenterY, at.z, 2) << "dropped at (" << at.x << ", " << at.z << ")";

    // A click on the tree selects it; its right-click menu's Delete Object
    // removes it, and the next save holds no record of it.
    const int treeId = tree.ObjectID;
    const Pixel onTree = At({static_cast<double>(tree.CenterX), tree.Height / 3.0, static_cast<double>(tree.CenterY)});
    ASSERT_TRUE(input.Click(view, onTree.x, onTree.y) && input.Sync(top)) << input.Error();
    const std::vector<PfXWindow> beforeMenu = input.TopLevels();
    ASSERT_TRUE(input.Click(view, onTree.x, onTree.y, 3) && input.Sync(top)) << input.Error();
    PfXWindow context = 0;
    ASSERT_TRUE(input.WaitFor([&] {
        for (const PfXWindow w : input.TopLevels())
            if (std::find(beforeMenu.begin(), beforeMenu.end(), w) == beforeMenu.end() && input.IsMapped(w))
                context = w;
        return context != 0;
    }, 20000)) << "a right click on the selected tree opened no menu";
    ASSERT_TRUE(WindowStandsStillHere());
    EXPECT_TRUE(input.KeepScreenshot(context, "tree-context-menu.png")) << input.Error();
    const PfImage contextShot = input.Capture(context);
    const Found remove = FindWord(contextShot, "Delete", 0, 0, contextShot.Width(), contextShot.Height());
    ASSERT_TRUE(remove.found) << "the menu reads \"" << ReadText(contextShot, 0, 0, contextShot.Width(), contextShot.Height()) << "\"";
    ASSERT_TRUE(input.Click(context, static_cast<int>(remove.x), static_cast<int>(remove.y)) && input.Sync(top))
        << input.Error();
    C3DProjectFile again;
    C3DObjectInfoArray left;
    ASSERT_NO_FATAL_FAILURE(SaveAndRead(again, left));
    EXPECT_EQ(left.size(), 2u) << "the deleted tree is still saved";
    for (const C3DObjectInfo& o : left)
        EXPECT_NE(o.ObjectID, treeId) << o.Description << " was deleted but is saved";
    EXPECT_TRUE(input.KeepScreenshot(top, "tree-deleted.png")) << input.Error();
}

} // namespace
