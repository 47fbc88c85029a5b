#pragma once
// The rendering engine of the 3D editor: one root for the process, its log
// "Solidor.log" in the database folder (not echoed), the GL3Plus render
// system with the shader generator standing in for the fixed-function passes,
// the octree scene manager, and "resources.bin" as a zip location of the
// default group. No window toolkit in here; the render windows are the views'.
#include <memory>
#include <string>

namespace Ogre {
class LogManager;
class Root;
} // namespace Ogre

namespace solidor {

// What went wrong while the engine was set up.
enum class eEngineFailure {
    None,
    ResourcesMissing,   // "Unable to locate resources.bin.  Application is terminating"
    NoRenderSystem,     // the render system plug-in gave no render system of the name asked for
    EngineException,    // the engine refused (a damaged archive, no display)
};

class CSolidorEngine {
public:
    // The render system and plug-ins are taken from pluginFolder.
    explicit CSolidorEngine(std::string pluginFolder = DefaultPluginFolder());
    ~CSolidorEngine();
    CSolidorEngine(const CSolidorEngine&) = delete;
    CSolidorEngine& operator=(const CSolidorEngine&) = delete;

    // Creates the root with its log in databaseFolder, adds databaseFolder's
    // "resources.bin" and starts the render system. useOpenGL is kept for the
    // messages: there is one render system here and both choices start it.
    bool Init(const std::string& databaseFolder, bool useOpenGL);
    eEngineFailure Failure() const { return m_failure; }
    // The engine's own words of an exception, for the log.
    const std::string& FailureText() const { return m_failureText; }
    // The message the user sees for the failure (before text 5290 or 5300).
    std::string FailureMessage(bool useOpenGL) const;

    // Null until Init succeeded.
    Ogre::Root* Root() const { return m_ready ? m_root.get() : nullptr; }
    // One line in "Solidor.log" (nothing before the log exists).
    static void Log(const std::string& line);
    // The largest texture side the engine takes.
    static int MaxTextureSide();

    // Releases the engine in the order a clean exit needs: the shader
    // generator, the root (which shuts the render system down), the log.
    void Shutdown();

    static std::string DefaultPluginFolder();
    // database folder + "resources.bin", a separator between them when needed.
    static std::string ResourcesPath(const std::string& databaseFolder);

private:
    std::string m_pluginFolder;
    std::unique_ptr<Ogre::LogManager> m_log;
    std::unique_ptr<Ogre::Root> m_root;
    struct SchemeListener;
    std::unique_ptr<SchemeListener> m_schemeListener;
    bool m_shaderGenerator = false;
    bool m_ready = false;
    eEngineFailure m_failure = eEngineFailure::None;
    std::string m_failureText;
};

} // namespace solidor
