#pragma once
// The recent-file list of a program kept between sessions: up to eight
// paths under the program's key (as "Software\\Halvern\\Verdigo Image Editor")
// + "\\Recent File List", values "File1" to "File8", most recent first.
#include <string>

class PfSettings;
class wxFileHistory;

// Adds the stored paths to history (the oldest first, so the first stays
// first); paths that no longer name a file are left out. store null: the
// process-wide settings.
void HvLoadRecentFiles(wxFileHistory& history, const std::string& programKey, PfSettings* store = nullptr);
// Writes history's paths and removes stored entries beyond them.
void HvSaveRecentFiles(const wxFileHistory& history, const std::string& programKey, PfSettings* store = nullptr);
