// The animation control playing clips in our movie window, ticked by hand:
// which frame is in view after every tick of Play(0, -1, 2), looping for
// ever, starts that play nothing, the timer at the clip's frame time, and
// the layout of the fitting and centring flags.
#include "core/app/KtAppResources.h"
#include "core/controls/KtAviMovie.h"
#include "core/controls/KtCtlBody.h"
#include "core/controls/tests/KtAviTestClip.h"
#include "core/entities/KtCtlTable.h"
#include "core/entities/KtDbEntityAids.h"
#include "tests/support/entities/KtFakeControls.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace avitest;

struct TimerLog {
    std::vector<unsigned> started;
    int stopped = 0;
    int repaints = 0;
};

TimerLog g_log;

class TestMovie : public KtAviMovieHost, public KtAviMovie {
public:
    explicit TestMovie(KtCtlAnimation& owner) : KtAviMovie(static_cast<KtAviMovieHost&>(*this), &owner) {}
    void StartTimer(unsigned ms) override { g_log.started.push_back(ms); }
    void StopTimer() override { ++g_log.stopped; }
    void Repaint() override { ++g_log.repaints; }
};

KtCtlMovieWindow* CreateMovie(KtCtlAnimation& owner, const char* file)
{
    auto* movie = new TestMovie(owner);
    if (!movie->OpenFile(file)) {
        delete movie;
        return nullptr;
    }
    return movie;
}

class Animation : public KtCtlAnimation {
public:
    Animation() : KtCtlAnimation(2100) {}
    void DropDown() override { ++dropped; }
    void Apply() override { ++applied; }
    int dropped = 0;
    int applied = 0;
    void MoveWindowBy(int dx, int dy, int width, int height) override
    {
        moved = {dx, dy, width, height};
    }
    std::vector<int> moved;
};

class KtAviMovieTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_log = TimerLog{};
        m_previous = KtCtlSetMovieWindowCreate(&CreateMovie);
        m_folder = std::filesystem::temp_directory_path() / ("kt_avi_movie_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        KtCtlSetMovieWindowCreate(m_previous);
        std::filesystem::remove_all(m_folder);
    }
    std::string Clip(const Layout& l, const std::string& name = "clip.avi")
    {
        const std::string path = (m_folder / name).string();
        const std::string bytes = Write(l).bytes;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (f) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return path;
    }
    static TestMovie& Movie(Animation& a) { return *static_cast<TestMovie*>(a.GetMovieWindow()); }
    // The frame the movie shows, told by its pixels.
    static int Shown(Animation& a, const Layout& l)
    {
        const PfImage& picture = Movie(a).Picture();
        for (int f = 0; f < l.frames; ++f)
            if (picture.Pixel(0, 0) == Expected(f, 0, 0) && picture.Pixel(2, 1) == Expected(f, 2, 1))
                return f;
        return -1;
    }

    KtCtlMovieWindowCreate m_previous = nullptr;
    std::filesystem::path m_folder;
};

} // namespace

TEST_F(KtAviMovieTest, PlayFromZeroToTheEndTwiceMore)
{
    const Layout l; // three frames, 10 a second
    Animation a;
    ASSERT_TRUE(a.CreateAnimation(0, 0, Clip(l).c_str()));
    EXPECT_FALSE(Movie(a).IsPlaying()); // no automatic start
    ASSERT_EQ(a.Play(0, static_cast<unsigned>(-1), 2), 1);
    ASSERT_FALSE(g_log.started.empty());
    EXPECT_EQ(g_log.started.back(), 100u); // the clip's frame time
    EXPECT_EQ(a.GetEndFrame(), 3u);        // the end: one past the last frame

    std::vector<int> shown{Shown(a, l)};
    for (int tick = 0; tick < 12; ++tick) {
        Movie(a).OnTick();
        shown.push_back(Shown(a, l));
    }
    // To the end, then twice more; the last frame stays in view.
    const std::vector<int> want{0, 1, 2, 0, 1, 2, 0, 1, 2, 2, 2, 2, 2};
    EXPECT_EQ(shown, want);
    EXPECT_FALSE(Movie(a).IsPlaying());
    EXPECT_EQ(a.GetRepeatCount(), 0);
}

TEST_F(KtAviMovieTest, PlayRanges)
{
    struct Case {
        unsigned from, to, repeat;
        int answer;
        std::vector<int> shown; // in view at the start and after each of 7 ticks
    } cases[] = {
        {1, 2, 1, 1, {1, 1, 2, 2, 2, 2, 2, 2}},          // reaching frame 2 restarts at 1 once
        {0, 99, 0, 1, {0, 1, 2, 2, 2, 2, 2, 2}},         // an end beyond the clip: the clip's end
        {2, 2, 0, 1, {2, 2, 2, 2, 2, 2, 2, 2}},          // nothing between start and end
        {4, static_cast<unsigned>(-1), 2, 0, {}},        // a start beyond the clip
        {3, 1, 5, 0, {}},                                // a start beyond the end frame
        {5, 4, static_cast<unsigned>(-1), 0, {}},        // both, for ever
    };
    const Layout l;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Play(" << c.from << ", " << static_cast<int>(c.to) << ", "
                                        << static_cast<int>(c.repeat) << ")");
        g_log = TimerLog{};
        Animation a;
        ASSERT_TRUE(a.CreateAnimation(0, 0, Clip(l).c_str()));
        ASSERT_EQ(a.Play(c.from, c.to, c.repeat), c.answer);
        if (c.answer == 0) {
            EXPECT_TRUE(g_log.started.empty());
            EXPECT_FALSE(Movie(a).IsPlaying());
            for (int tick = 0; tick < 5; ++tick)
                Movie(a).OnTick();
            EXPECT_EQ(Movie(a).GetPosition(), 0u); // nothing played
            continue;
        }
        std::vector<int> shown{Shown(a, l)};
        for (int tick = 0; tick < 7; ++tick) {
            Movie(a).OnTick();
            shown.push_back(Shown(a, l));
        }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(KtAviMovieTest, TheFittingFlagLoopsForEverAndFitsTheControl)
{
    const Layout l;
    Animation a;
    a.SetWindowSize(40, 30);
    ASSERT_TRUE(a.CreateAnimation(0, kCtlAnimationFit | kCtlAnimationAutoPlay, Clip(l).c_str()));
    EXPECT_EQ(a.GetRepeatCount(), kCtlAnimationForever);
    // The control is the movie's 3 x 2 and 3 more, centred on its old place.
    EXPECT_EQ(a.moved, (std::vector<int>{17, 12, 6, 5}));
    const tagRECT r = Movie(a).Rect();
    EXPECT_EQ(std::vector<int>({r.left, r.top, r.right, r.bottom}), (std::vector<int>{1, 1, 4, 3}));
    std::vector<int> shown;
    for (int tick = 0; tick < 30; ++tick) {
        Movie(a).OnTick();
        shown.push_back(Shown(a, l));
    }
    EXPECT_TRUE(Movie(a).IsPlaying());
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], static_cast<int>((i + 1) % 3)) << i;
}

TEST_F(KtAviMovieTest, TheFittingFlagMovesTheControlsOwnPlace)
{
    // The control at (100, 50), 40 x 30 in its parent, takes the 3 x 2
    // movie's size and 3 more, centred on its old place: (117, 62), 6 x 5.
    const Layout l;
    KtCtlAnimation a(2100);
    a.SetControlRect(CRect(100, 50, 140, 80), 0);
    a.SetWindowSize(40, 30);
    ASSERT_TRUE(a.CreateAnimation(0, kCtlAnimationFit, Clip(l).c_str()));
    const CRect placed = a.GetControlRect();
    EXPECT_EQ(std::vector<int>({placed.left, placed.top, placed.right, placed.bottom}),
              (std::vector<int>{117, 62, 123, 67}));
    EXPECT_EQ(a.GetWindowWidth(), 6);
    EXPECT_EQ(a.GetWindowHeight(), 5);
}

TEST_F(KtAviMovieTest, InABarThePictureAreaIsTheIconSquare)
{
    // In a bar the 3 x 2 movie is centred in the 16 x 16 square at the
    // content's corner plus the image insets: (6, 7) into the square.
    KtFakeControlBar bar;
    KtCtlInstallBodies();
    const Layout l;
    {
        KtCtlAnimation a(2100);
        a.AddFriend(&bar, nullptr, 2100, 0);
        a.SetControlRect(CRect(0, 0, 60, 24), 0);
        ASSERT_TRUE(a.CreateAnimation(0, kCtlAnimationCenter, Clip(l).c_str()));
        const CRect content = a.GetContentRect();
        const int left = content.left + KtAppBarMetrics().imageInsetX + 6;
        const int top = content.top + KtAppBarMetrics().imageInsetY + 7;
        const tagRECT r = static_cast<TestMovie*>(a.GetMovieWindow())->Rect();
        EXPECT_EQ(std::vector<int>({r.left, r.top, r.right, r.bottom}),
                  (std::vector<int>{left, top, left + 3, top + 2}));
    }
    KtCtlRemoveBodies();
}

TEST_F(KtAviMovieTest, TheCentringFlagCentresTheMovieInThePictureArea)
{
    const Layout l;
    Animation a;
    a.SetPictureArea(0, 0, 40, 30);
    ASSERT_TRUE(a.CreateAnimation(0, kCtlAnimationCenter, Clip(l).c_str()));
    const tagRECT r = Movie(a).Rect();
    EXPECT_EQ(std::vector<int>({r.left, r.top, r.right, r.bottom}), (std::vector<int>{18, 14, 21, 16}));
    EXPECT_TRUE(a.moved.empty());
}

TEST_F(KtAviMovieTest, ClipsThatCannotBePlayed)
{
    Layout compressed;
    compressed.compression = 0x47504A4D;
    const std::string bad = Clip(compressed, "bad.avi");
    Animation a;
    EXPECT_FALSE(a.CreateAnimation(0, 0, bad.c_str()));
    EXPECT_EQ(a.GetMovieWindow(), nullptr);
    EXPECT_EQ(a.Open(bad.c_str()), 0);
    EXPECT_EQ(a.Open((m_folder / "missing.avi").string().c_str()), 0);
    EXPECT_EQ(a.Play(0, static_cast<unsigned>(-1), 0), 0);
    // Clips from resources are not played.
    EXPECT_FALSE(a.CreateAnimation(0, 0, nullptr, 7u));
    EXPECT_EQ(a.Open(7u), 0);

    // A good clip opened later plays; a bad one opened over it leaves the
    // movie window without a clip.
    const Layout l;
    EXPECT_EQ(a.Open(Clip(l).c_str()), 1);
    ASSERT_NE(a.GetMovieWindow(), nullptr);
    EXPECT_EQ(a.Play(0, static_cast<unsigned>(-1), 0), 1);
    EXPECT_EQ(a.Open(bad.c_str()), 0);
    EXPECT_FALSE(Movie(a).IsPlaying());
    EXPECT_EQ(a.Play(0, static_cast<unsigned>(-1), 0), 0);
    EXPECT_EQ(a.Close(), 1);
    EXPECT_EQ(a.GetMovieWindow(), nullptr);
}

TEST_F(KtAviMovieTest, TimerIntervalFromTheFrameTime)
{
    struct Case {
        uint32_t micros;
        unsigned ms;
    } cases[] = {{100000, 100}, {33366, 33}, {66667, 67}, {400, 1}, {1, 1}, {0xFFFFFFFFu, 4294967}};
    for (const Case& c : cases)
        EXPECT_EQ(KtAviMovie::TimerInterval(c.micros), c.ms) << c.micros;
}

TEST_F(KtAviMovieTest, PressAndReleaseOnTheParts)
{
    const Layout l;
    Animation a;
    ASSERT_TRUE(a.CreateAnimation(kCtlStyleDropDown, 0, Clip(l).c_str()));
    a.SetControlRect(CRect(0, 0, 100, 20), 0);
    struct Case {
        int pressX, releaseX;
        int dropped, applied;
    } cases[] = {
        {95, 95, 1, 0}, // the drop-down part drops down at the press
        {10, 10, 0, 1}, // the main part applies at the release
        {10, 95, 1, 0}, // released on the drop-down part: drops down
        {10, 150, 0, 0}, // released outside: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pressX << " to " << c.releaseX);
        a.dropped = a.applied = 0;
        a.OnLButtonDown(CPoint(c.pressX, 5));
        EXPECT_EQ((a.GetControlState() & kCtlStatePressed) != 0, c.pressX < 89);
        a.OnLButtonUp(CPoint(c.releaseX, 5));
        EXPECT_EQ(a.GetControlState() & kCtlStatePressed, 0u);
        EXPECT_EQ(a.dropped, c.dropped);
        EXPECT_EQ(a.applied, c.applied);
    }
}
