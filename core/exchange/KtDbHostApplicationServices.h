#pragma once
// The drawing database's host: the file being imported, the private error
// log of its read, and the search for the files a drawing names (fonts,
// shapes, pattern files, references). One instance serves the process.
#include <cstddef>
#include <functional>
#include <string>

// File hints of FindFile.
inline constexpr int kFindFont = 1;
inline constexpr int kFindCompiledShape = 2;
inline constexpr int kFindTrueType = 3;
inline constexpr int kFindXRefDrawing = 5;
inline constexpr int kFindPatternFile = 6;
inline constexpr int kFindApplication = 7;
inline constexpr int kFindFontMap = 8;
// Statuses of FindFile.
inline constexpr int kFindOk = 0;
inline constexpr int kFindBufferTooSmall = 7;
inline constexpr int kFindNotFound = 76;

class KtDbHostApplicationServices {
public:
    KtDbHostApplicationServices();
    ~KtDbHostApplicationServices();
    KtDbHostApplicationServices(const KtDbHostApplicationServices&) = delete;
    KtDbHostApplicationServices& operator=(const KtDbHostApplicationServices&) = delete;

    static KtDbHostApplicationServices& Instance();

    // The file being imported; a new private temporary file (mode 0600)
    // becomes the error log of its read, the previous one is removed.
    void SetCurrentFile(const std::string& path);
    const std::string& CurrentFile() const { return m_currentFile; }
    const std::string& ErrorLogPath() const { return m_errorLog; }
    // Removes the error-log file (after it was shown).
    void RemoveErrorLog();

    // The file name for hint, in path; kFindOk, kFindBufferTooSmall when
    // bufferChars cannot hold the path and its terminator, kFindNotFound.
    int FindFile(const std::string& name, int hint, std::string& path, std::size_t bufferChars);
    // The default extension of a hint (".shx" ...), empty for none.
    static const char* DefaultExtension(int hint);
    // The system search: the program's folder, the current folder, then
    // every folder of PATH; name with ext added when it has no extension.
    std::string SearchPath(const std::string& name, const std::string& ext) const;

    // The alternate font and the font map file.
    static const char* AlternateFontName() { return "txt.shx"; }
    static const char* FontMapFileName() { return ""; }

    // The user's choice of a shape file ("Open Shape File"), starting at
    // candidate; false when cancelled. The file dialog unless replaced.
    using Chooser = std::function<bool(const std::string& candidate, std::string& chosen)>;
    void SetChooser(Chooser chooser) { m_chooser = std::move(chooser); }
    // The folder of the PathShape setting (121); replaced by tests.
    using ShapeFolder = std::function<std::string()>;
    void SetShapeFolder(ShapeFolder folder) { m_shapeFolder = std::move(folder); }
    // The program's folder; replaced by tests.
    void SetProgramFolder(std::string folder) { m_programFolder = std::move(folder); }

    bool Initialised() const { return m_initialised; }

private:
    friend bool DwgLibraryInit();
    friend void DwgLibraryCleanUp();
    std::string m_currentFile;
    std::string m_errorLog;
    Chooser m_chooser;
    ShapeFolder m_shapeFolder;
    std::string m_programFolder;
    bool m_initialised = false;
};

// The start-up of the drawing database: installs the host; true.
bool DwgLibraryInit();
// Shows "ObjectDBX initialization failed. ..." and answers 0.
int DwgLibraryInitFailed();
// The exit: the error log goes.
void DwgLibraryCleanUp();
// The set-up check of the database layer (language 1033): always 0 here.
int acdbValidateSetup(int language);
// The release numbers the database reports.
namespace AcadVersionInfo {
int releaseMinorVersion();
int getDwgVersion(int* version);
} // namespace AcadVersionInfo
