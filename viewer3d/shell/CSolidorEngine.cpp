/*
 * Starts and stops OGRE for the 3D editor. Init works in a fixed order: log, root, resource
 * archive, plug-ins, render system, a hidden window for the GL context, and last the shader
 * generator with a listener that supplies generated techniques. Only when all of it has worked
 * does Root() hand out the root; otherwise m_failure holds the reason. Shutdown undoes the steps
 * from whatever point was reached, so Init can call it first to start afresh and again after an
 * exception.
 */
#include "viewer3d/shell/CSolidorEngine.h"

#include <filesystem>

#include <OGRE/OgreArchiveManager.h>
#include <OGRE/OgreException.h>
#include <OGRE/OgreLogManager.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgreRenderSystem.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/RTShaderSystem/OgreShaderGenerator.h>

namespace solidor {

namespace {

constexpr const char* kLogName = "Solidor.log";
constexpr const char* kResourcesName = "resources.bin";
constexpr const char* kRenderSystemPlugin = "RenderSystem_GL3Plus";
// Compared with the name the loaded plug-in reports for its render system, so it must match to the
// letter; the constant above it is the plug-in's file name.
constexpr const char* kRenderSystemName = "OpenGL 3+ Rendering Subsystem";
constexpr const char* kSceneManagerPlugin = "Plugin_OctreeSceneManager";
constexpr const char* kCodecPlugin = "Codec_STBI";
constexpr const char* kMediaFolder = "/usr/share/OGRE/Media";
// GL 4.5 core under Mesa takes 16384 texels a side.
constexpr int kMaxTextureSide = 16384;

} // namespace

// Materials written for the fixed-function passes get a shader-based
// technique of the generator's scheme when the viewport first asks for it.
struct CSolidorEngine::SchemeListener : public Ogre::MaterialManager::Listener {
    // OGRE calls this when a material has no technique for the viewport's scheme. A null answer
    // leaves OGRE to fall back on the material's default scheme.
    Ogre::Technique* handleSchemeNotFound(unsigned short, const Ogre::String& schemeName, Ogre::Material* material,
        unsigned short, const Ogre::Renderable*) override
    {
        using Ogre::RTShader::ShaderGenerator;
        if (schemeName != ShaderGenerator::DEFAULT_SCHEME_NAME)
            return nullptr;
        ShaderGenerator& generator = ShaderGenerator::getSingleton();
        // Derives the new technique from the material's default scheme; it fails when nothing
        // there can be converted.
        if (!generator.createShaderBasedTechnique(*material, Ogre::MaterialManager::DEFAULT_SCHEME_NAME, schemeName))
            return nullptr;
        // The call above only registers the technique; this one builds its shaders, so it has to
        // come before the technique is returned for drawing.
        generator.validateMaterial(schemeName, material->getName(), material->getGroup());
        // The generator reports success but not the technique it added, so that is found by its
        // scheme name.
        for (Ogre::Technique* technique : material->getTechniques())
            if (technique->getSchemeName() == schemeName)
                return technique;
        return nullptr;
    }
};

CSolidorEngine::CSolidorEngine(std::string pluginFolder) : m_pluginFolder(std::move(pluginFolder)) {}

CSolidorEngine::~CSolidorEngine()
{
    Shutdown();
}

std::string CSolidorEngine::DefaultPluginFolder()
{
    return "/usr/lib/x86_64-linux-gnu/OGRE";
}

// Both "/data" and "/data/" give "/data/resources.bin". An empty folder gives the bare name, which
// is relative to the working directory.
std::string CSolidorEngine::ResourcesPath(const std::string& databaseFolder)
{
    if (databaseFolder.empty())
        return kResourcesName;
    if (databaseFolder.back() == '/')
        return databaseFolder + kResourcesName;
    return databaseFolder + "/" + kResourcesName;
}

// The two early returns leave the log and the root alive, so Log still writes after them, while
// Root() stays null because m_ready is false. An exception tears everything down.
bool CSolidorEngine::Init(const std::string& databaseFolder, bool /*useOpenGL*/)
{
    Shutdown();
    m_failure = eEngineFailure::None;
    m_failureText.clear();
    try {
        std::string logPath = databaseFolder;
        if (!logPath.empty() && logPath.back() != '/')
            logPath += '/';
        logPath += kLogName;
        // A log manager made first keeps the root's log out of the terminal.
        m_log = std::make_unique<Ogre::LogManager>();
        // The flags make this the default log, which Log writes to, turn the echo off and keep the
        // file output on.
        m_log->createLog(logPath, true, false, false);
        m_root = std::make_unique<Ogre::Root>("", "", "");
        const std::string resources = ResourcesPath(databaseFolder);
        std::error_code ec;
        // The overload with an error code does not throw, so a path that cannot be examined counts
        // as missing resources and does not end in the catch block.
        if (!std::filesystem::is_regular_file(resources, ec)) {
            m_failure = eEngineFailure::ResourcesMissing;
            return false;
        }
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(resources, "Zip", Ogre::RGN_DEFAULT, false);
        const std::string plugins = m_pluginFolder + "/";
        m_root->loadPlugin(plugins + kRenderSystemPlugin);
        m_root->loadPlugin(plugins + kSceneManagerPlugin);
        m_root->loadPlugin(plugins + kCodecPlugin);
        Ogre::RenderSystem* renderSystem = nullptr;
        // The list is filled by the render system plug-in, so this search must follow loadPlugin.
        for (Ogre::RenderSystem* candidate : m_root->getAvailableRenderers())
            if (candidate->getName() == kRenderSystemName) {
                renderSystem = candidate;
                break;
            }
        if (!renderSystem) {
            m_failure = eEngineFailure::NoRenderSystem;
            return false;
        }
        // The render system has to be chosen before initialise, which needs one. The false keeps
        // initialise from opening a window of its own.
        m_root->setRenderSystem(renderSystem);
        m_root->initialise(false, "OGRE Render Window");
        // The GL context and the program managers come with the first window:
        // a hidden 1 x 1 one that every view's render window shares.
        Ogre::NameValuePairList hidden;
        hidden["hidden"] = "true";
        m_root->createRenderWindow("OGRE Render Window", 1, 1, false, &hidden);
        // The shader generator's own programs; its include file lies with the shadow volumes.
        groups.addResourceLocation(std::string(kMediaFolder) + "/RTShaderLib/GLSL", "FileSystem", Ogre::RGN_INTERNAL);
        groups.addResourceLocation(std::string(kMediaFolder) + "/ShadowVolume", "FileSystem", Ogre::RGN_INTERNAL);
        // Needs the program managers that came with the hidden window. The throw goes to the catch
        // below, so this failure is reported and cleaned up like one from OGRE itself.
        if (!Ogre::RTShader::ShaderGenerator::initialize())
            throw Ogre::Exception(Ogre::Exception::ERR_INTERNAL_ERROR, "the shader generator did not start", "Init");
        // Set as soon as the generator runs, so that an exception in a later step still makes
        // Shutdown destroy it.
        m_shaderGenerator = true;
        m_schemeListener = std::make_unique<SchemeListener>();
        // The material manager keeps only the raw pointer and this class owns the listener, so it
        // must be removed before it is freed.
        Ogre::MaterialManager::getSingleton().addListener(m_schemeListener.get());
        m_ready = true;
        return true;
    } catch (const std::exception& e) {
        // The order matters: Shutdown frees the log manager, so the line has to be logged first.
        // Shutdown leaves the two failure fields alone, and the caller can still read them.
        m_failure = eEngineFailure::EngineException;
        m_failureText = e.what();
        Log(std::string("Engine set-up failed: ") + e.what());
        Shutdown();
        return false;
    }
}

std::string CSolidorEngine::FailureMessage(bool useOpenGL) const
{
    switch (m_failure) {
    case eEngineFailure::ResourcesMissing:
        return "Unable to locate resources.bin.  Application is terminating";
    case eEngineFailure::NoRenderSystem:
        return useOpenGL ? "Unable to locate OpenGL rendering system.  Application is terminating"
                         : "Unable to locate DirectX 9.0c rendering system.  Application is terminating";
    // No fixed message for these two: the result is empty, and for an exception the words are in
    // FailureText().
    case eEngineFailure::None:
    case eEngineFailure::EngineException:
        break;
    }
    return std::string();
}

void CSolidorEngine::Log(const std::string& line)
{
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(line);
}

int CSolidorEngine::MaxTextureSide()
{
    return kMaxTextureSide;
}

// Can be called repeatedly or on a half-built engine, since each step tests or resets its own
// member.
void CSolidorEngine::Shutdown()
{
    m_ready = false;
    try {
        // The material manager belongs to the root, so the listener is taken off while the root
        // still exists.
        if (m_schemeListener && Ogre::MaterialManager::getSingletonPtr())
            Ogre::MaterialManager::getSingleton().removeListener(m_schemeListener.get());
        // The generator works with the root's managers and must be gone before the root is.
        if (m_shaderGenerator)
            Ogre::RTShader::ShaderGenerator::destroy();
        m_shaderGenerator = false;
        m_schemeListener.reset();
        m_root.reset();
    } catch (const std::exception& e) {
        // The process is ending; the log still takes the engine's words.
        Log(std::string("Engine shut-down: ") + e.what());
        m_root.reset();
    }
    // Last, because the root still writes to the log while it shuts down.
    m_log.reset();
}

} // namespace solidor
