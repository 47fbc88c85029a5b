// The logo and wizard animations: each opens its clip of the program's
// folder (written there when the program is built) through the landed clip
// player; the logo plays from frame 4 to its end for ever, the wizard's
// picture stays on its first frame; a missing clip, or a folder of its
// name, fails Init so that the bar leaves the control out.
#include "core/controls/KtCtl_Animation.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/controls/KtAviMovie.h"
#include "core/controls/KtAviReader.h"
#include "core/settings/KtRegistry.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestControls.h"

namespace {

std::vector<std::string> g_opened;

class RecordingMovie : public KtAviMovieHost, public KtAviMovie {
public:
    explicit RecordingMovie(KtCtlAnimation& owner) : KtAviMovie(static_cast<KtAviMovieHost&>(*this), &owner) {}
    void StartTimer(unsigned) override {}
    void StopTimer() override {}
    void Repaint() override {}
};

KtCtlMovieWindow* CreateMovie(KtCtlAnimation& owner, const char* file)
{
    g_opened.push_back(file);
    auto* movie = new RecordingMovie(owner);
    if (!movie->OpenFile(file)) {
        delete movie;
        return nullptr;
    }
    return movie;
}

// The folder the test program runs from: the programs' folder of the build.
std::string BuildProgramFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

class KtCtlAnimationTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        g_opened.clear();
        m_previous = KtCtlSetMovieWindowCreate(&CreateMovie);
        KtRegistry::SetProgramFolder(BuildProgramFolder());
    }
    void TearDown() override
    {
        KtRegistry::SetProgramFolder("");
        KtCtlSetMovieWindowCreate(m_previous);
        if (!m_empty.empty())
            std::filesystem::remove_all(m_empty);
        KtUtilTest::TearDown();
    }
    // A program folder of its own, empty.
    std::string EmptyFolder()
    {
        char name[] = "/tmp/kt2-animation-XXXXXX";
        m_empty = mkdtemp(name) ? name : "";
        return m_empty;
    }
    static RecordingMovie& Movie(KtCtlAnimation& a) { return *static_cast<RecordingMovie*>(a.GetMovieWindow()); }

private:
    KtCtlMovieWindowCreate m_previous = nullptr;
    std::string m_empty;
};

TEST(KtAnimation, TheFactoryMakesBothControls)
{
    KtExpectFactoryMakes({2653, 2370});
    const std::unique_ptr<KtCtl> logo(KtFindControlClass(2653)(2653));
    const std::unique_ptr<KtCtl> wizard(KtFindControlClass(2370)(2370));
    EXPECT_NE(dynamic_cast<KtCtl_Animation*>(logo.get()), nullptr);
    EXPECT_NE(dynamic_cast<KtCtl_WizardAnimation*>(wizard.get()), nullptr);
}

TEST_F(KtCtlAnimationTest, TheLogoPlaysFromFrameFourToItsEndForEver)
{
    KtCtl_Animation logo;
    ASSERT_TRUE(logo.Init());
    ASSERT_EQ(g_opened.size(), 1u);
    EXPECT_EQ(g_opened[0], BuildProgramFolder() + "/Logo.AVI");
    EXPECT_EQ(logo.GetStartFrame(), kAnimationLogoFirstFrame);
    EXPECT_EQ(logo.GetRepeatCount(), kCtlAnimationForever);
    EXPECT_EQ(logo.GetAnimationFlags(), kCtlAnimationCenter);
    EXPECT_TRUE(Movie(logo).IsPlaying());
    EXPECT_GT(Movie(logo).GetEnd(), kAnimationLogoFirstFrame + 1) << "frames past the fourth to play";
}

TEST_F(KtCtlAnimationTest, TheWizardPictureIsFittedAndNotStarted)
{
    KtCtl_WizardAnimation wizard;
    ASSERT_TRUE(wizard.Init());
    ASSERT_EQ(g_opened.size(), 1u);
    EXPECT_EQ(g_opened[0], BuildProgramFolder() + "/MS.AVI");
    EXPECT_EQ(wizard.GetAnimationFlags(), kCtlAnimationFit);
    EXPECT_FALSE(Movie(wizard).IsPlaying());
}

TEST_F(KtCtlAnimationTest, AMissingClipOrAFolderOfItsNameFailsInit)
{
    KtRegistry::SetProgramFolder(EmptyFolder());
    KtCtl_Animation logo;
    KtCtl_WizardAnimation wizard;
    EXPECT_FALSE(logo.Init());
    EXPECT_FALSE(wizard.Init());
    EXPECT_TRUE(g_opened.empty()) << "nothing is opened";
    ASSERT_TRUE(std::filesystem::create_directory(KtRegistry::ProgramFolder() + "/Logo.AVI"));
    EXPECT_FALSE(logo.Init());
    EXPECT_TRUE(g_opened.empty());
    EXPECT_EQ(KtAnimationClipPath("Logo.AVI"), "");
}

// The clips as the build writes them, read frame by frame, against the
// logo picture decoded on its own: each frame's average colour is close to
// the logo's, and the light band moves, so the frames differ.
TEST(KtAnimationClips, TheBuiltClipsAreTheLogosUncompressedFrames)
{
    const std::string logoPath = std::string(KT2_RESOURCES) + "/CadLogo.png";
    std::ifstream in(logoPath, std::ios::binary);
    const std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PfImage logo;
    ASSERT_EQ(PfDecodePng(png.data(), png.size(), logo), PfCodecStatus::Ok) << logoPath;
    double logoMean[3] = {};
    for (const PfRgba& p : logo.Pixels())
        logoMean[0] += p.r, logoMean[1] += p.g, logoMean[2] += p.b;
    for (double& c : logoMean)
        c /= double(logo.Pixels().size());

    for (const char* name : {"Logo.AVI", "MS.AVI"}) {
        SCOPED_TRACE(name);
        KtAviReader reader;
        ASSERT_EQ(reader.OpenFile(BuildProgramFolder() + "/" + name), KtAviStatus::Ok);
        EXPECT_EQ(reader.BitCount(), 24);
        ASSERT_GT(reader.FrameCount(), kAnimationLogoFirstFrame + 1);
        // The logo's proportions, within a pixel.
        EXPECT_NEAR(double(reader.Width()) / reader.Height(), double(logo.Width()) / logo.Height(), 0.1);
        PfImage first, later;
        ASSERT_TRUE(reader.ReadFrame(0, first));
        ASSERT_TRUE(reader.ReadFrame(reader.FrameCount() / 2, later));
        double mean[3] = {};
        for (const PfRgba& p : first.Pixels())
            mean[0] += p.r, mean[1] += p.g, mean[2] += p.b;
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(mean[c] / double(first.Pixels().size()), logoMean[c], 24.0) << "channel " << c;
        EXPECT_FALSE(first.Pixels() == later.Pixels()) << "the band moves";
    }
}

} // namespace
