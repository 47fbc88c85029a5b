#pragma once
// The drawing core's source of folders by path kind, for HvFile:
//   0 the catalogue database folder (answered only by the landscape layer,
//     which derives from this class), 1 the temporary folder, 2 the current
//     directory, 3 the program folder, 4-15 the folder settings PathDrawing,
//     PathSymbol, PathMacro, PathShape, PathBitmap, PathProperty, PathWizard,
//     PathTemplate, PathHatch, PathSupport, PathRender, PathLog; any other
//     kind the empty text.
// Folders are answered without a trailing separator.
#include <string>

#include "base/hv/HvRegistry.h"

class KtRegistry : public HvRegistry {
public:
    int Reserved() override { return 0; }
    std::string FolderOf(HvPathKind::ePath kind) override;

    // The setting number behind a folder kind 4-15; 0 for other kinds.
    static int SettingOfKind(int kind);

    // The folder the program was started from (that of the running
    // executable unless the application set another).
    static std::string ProgramFolder();
    static void SetProgramFolder(std::string folder);
    static std::string TemporaryFolder();
    static std::string CurrentFolder();
    // The user's documents folder ($XDG_DOCUMENTS_DIR, else ~/Documents).
    static std::string DocumentsFolder();

protected:
    // Kind 0; the core's own programs have no catalogue database.
    virtual std::string DatabaseFolder() { return {}; }
};
