// Saving a texture of the rendering engine: the picture written holds the texture's pixels; an empty path or an unloaded texture writes nothing.
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/platform/PfTestFolder.h"
#include "viewer3d/projectfile/C3DProjectFile.h"

#include <gtest/gtest.h>

#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreLogManager.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreTextureManager.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VERDIGO_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VERDIGO_TEST_ASAN 1
#endif
#endif

#ifdef VERDIGO_TEST_ASAN
#include <sanitizer/lsan_interface.h>
// The engine's image codec frees with delete[] what it took with malloc; that
// is the engine's own, not ours to report here.
extern "C" const char* __asan_default_options()
{
    return "alloc_dealloc_mismatch=0";
}
#endif

namespace {

// The GL driver keeps allocations past its unloading; what the engine and
// the driver allocate is not this test's to account for.
struct DriverAllocations {
#ifdef VERDIGO_TEST_ASAN
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
#endif
};

constexpr const char* kPlugins = "/usr/lib/x86_64-linux-gnu/OGRE/";

// The engine off-screen: a hidden 1 x 1 window owns the GL context.
class Engine {
public:
    Engine()
    {
        ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        m_log = std::make_unique<Ogre::LogManager>();
        m_log->createLog("solidor-test.log", true, false, true);
        m_root = std::make_unique<Ogre::Root>("", "", "");
        m_root->loadPlugin(std::string(kPlugins) + "RenderSystem_GL3Plus");
        m_root->loadPlugin(std::string(kPlugins) + "Codec_STBI");
        m_root->setRenderSystem(m_root->getAvailableRenderers().front());
        m_root->initialise(false);
        Ogre::NameValuePairList misc;
        misc["hidden"] = "true";
        m_window = m_root->createRenderWindow("test", 1, 1, false, &misc);
    }
    ~Engine()
    {
        Ogre::TextureManager::getSingleton().removeAll();
        m_root.reset();
        m_log.reset();
    }

private:
    std::unique_ptr<Ogre::LogManager> m_log;
    std::unique_ptr<Ogre::Root> m_root;
    Ogre::RenderWindow* m_window = nullptr;
};

TEST(ProjectFileTexture, SavedPictureHoldsTheTexturePixels)
{
    [[maybe_unused]] const DriverAllocations driver;
    Engine engine;
    constexpr int kSide = 4;
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual("garden", Ogre::RGN_DEFAULT,
        Ogre::TEX_TYPE_2D, kSide, kSide, 0, Ogre::PF_BYTE_RGBA, Ogre::TU_DEFAULT);
    texture->load();
    std::vector<Ogre::uchar> pixels(kSide * kSide * 4);
    for (int i = 0; i < kSide * kSide; ++i) {
        pixels[i * 4 + 0] = static_cast<Ogre::uchar>(i * 10); // red
        pixels[i * 4 + 1] = 200;                               // green
        pixels[i * 4 + 2] = static_cast<Ogre::uchar>(255 - i); // blue
        pixels[i * 4 + 3] = 255;
    }
    texture->getBuffer()->blitFromMemory(Ogre::PixelBox(kSide, kSide, 1, Ogre::PF_BYTE_RGBA, pixels.data()));

    PfTestFolder folder;
    C3DProjectFile project;
    const std::string path = (folder.Path() / "Ground_Texture.png").string();
    project.SaveTextureImage(path, texture);
    const std::string bytes = PfTestReadFile(path);
    PfImage image;
    ASSERT_EQ(PfDecodePng(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), image), PfCodecStatus::Ok)
        << project.GetLastError();
    ASSERT_EQ(image.Width(), kSide);
    ASSERT_EQ(image.Height(), kSide);
    for (int i = 0; i < kSide * kSide; ++i) {
        const PfRgba pixel = image.Pixel(i % kSide, i / kSide);
        EXPECT_EQ(pixel.r, i * 10) << i;
        EXPECT_EQ(pixel.g, 200) << i;
        EXPECT_EQ(pixel.b, 255 - i) << i;
    }

    project.SaveTextureImage("", texture);
    project.SaveTextureImage((folder.Path() / "none.png").string(), nullptr);
    EXPECT_EQ(PfTestFolderNames(folder.Path()), std::vector<std::string>{"Ground_Texture.png"});
    texture.reset();
}

} // namespace
