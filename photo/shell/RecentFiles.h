#pragma once
// The image editor's recent-file list kept between sessions: up to eight
// paths under its key "Recent File List", values "File1" to "File8", most
// recent first (the shared list of util/dialogs).
#include "util/dialogs/CHvRecentFiles.h"

class PfSettings;
class wxFileHistory;
class wxMenuBar;

namespace pictavo {

inline constexpr const char* kRecentFilesProgramKey = "Software\\Halvern\\Verdigo Image Editor";

// Adds the stored paths to history (the oldest first, so the first stays
// first); paths that no longer name a file are left out. store null: the
// process-wide settings.
inline void LoadRecentFiles(wxFileHistory& history, PfSettings* store = nullptr)
{
    HvLoadRecentFiles(history, kRecentFilesProgramKey, store);
}
// Writes history's paths and removes stored entries beyond them.
inline void SaveRecentFiles(const wxFileHistory& history, PfSettings* store = nullptr)
{
    HvSaveRecentFiles(history, kRecentFilesProgramKey, store);
}

// The File menu of a menu bar shows the framework's recent-file list in
// place of its placeholder item, and stops showing it before it goes.
// Nothing without a document manager.
void AttachRecentFiles(wxMenuBar* bar);
void DetachRecentFiles(wxMenuBar* bar);

} // namespace pictavo
