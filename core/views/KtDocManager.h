#pragma once
// The program's document manager: it asks for the names of drawings to open
// and save through the drawing core's own file dialogs, carries out the
// desktop's open and print commands, and opens template files as new
// drawings. It installs itself as the program's manager while it lives.
#include <string>

class KtDoc;
class KtDocTemplate;

// The print command of the desktop (the print of a drawing without its
// dialog).
inline constexpr int ID_FILE_PRINT_DIRECT = 57608;

class KtDocManager {
public:
    KtDocManager();
    virtual ~KtDocManager();
    KtDocManager(const KtDocManager&) = delete;
    KtDocManager& operator=(const KtDocManager&) = delete;

    // Asks for a file name: to open (the open dialog of drawings) or to save
    // doc (the save dialog, proposing name or the drawing's own). The chosen
    // path goes to name, its read-only box and type to the next file
    // operation. False when the user cancelled.
    virtual bool DoPromptFileName(std::string& name, bool openDialog, KtDoc* doc);
    // One desktop command; false when it is none of the manager's (the
    // application then tries its own).
    virtual bool OnDDECommand(const char* command);
    // The first template opens path as a new drawing; null without a
    // template or when it is not opened.
    virtual KtDoc* OpenDocAsTemplate(const char* path);
    // The first template opens path (the document that has it already comes
    // forward); null when it is not opened.
    virtual KtDoc* OpenDocumentFile(const char* path);
    // The open documents of every template.
    int GetOpenDocumentCount() const;
    // Closes the documents of every template.
    void CloseAllDocuments(bool ending);

    // A path the desktop may have opened: a regular file of a type one of
    // the program's drawing filters reads.
    static bool IsOpenableDrawing(const std::string& path);
    // The path's extension names a type one of the drawing filters reads or
    // writes (only the native drawings while no filter catalogue is there).
    static bool IsDrawingType(const std::string& path);
    // Working on remote files, a chosen path that stands for no remote file
    // yet stands for the remote file being worked on.
    static void MapToCurrentRemote(const std::string& path);

private:
    KtDocManager* m_before = nullptr;
};
