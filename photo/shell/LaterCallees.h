#pragma once
// The classes the start-up and the main window call that later work fills
// in: the splash window, the application log, the project document and the
// editing view's marker. Each does here what the start-up
// needs of it and nothing else.
#include <string>

// The application-wide undo manager of the document model
// (photo/document/CUndoManager.h).
class CUndoManager;

namespace pictavo {

// The start-up splash window: its progress text and remaining-step count are
// kept (and shown nowhere yet).
class CSplashWnd {
public:
    bool CreateSplash(int bitmapId)
    {
        m_bitmap = bitmapId;
        m_created = true;
        return true;
    }
    void SetProgressText(const std::string& text, int remaining)
    {
        m_text = text;
        m_remaining = remaining;
    }
    void DestroySplash() { m_created = false; }
    bool IsCreated() const { return m_created; }
    const std::string& ProgressText() const { return m_text; }
    int Remaining() const { return m_remaining; }

private:
    int m_bitmap = 0;
    bool m_created = false;
    std::string m_text;
    int m_remaining = 0;
};

// The application log's settings and the log itself: closed until its issue.
struct CLogSettings {
    int levels = 2;
    int logLevel = 1;
    int files = 1;
    std::string header;
    std::string baseName;
    std::string folderPrefix;
};

class CLogSystem {
public:
    bool IsOpen() const { return false; }
    // Writes the line at that level while the log is open; closed, nothing.
    void LogMessage(int /*level*/, const std::string& /*text*/) {}
};

} // namespace pictavo
