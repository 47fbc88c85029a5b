#pragma once
// The image editor's recent-file list kept between sessions: up to eight
// paths under its key "Recent File List", values "File1" to "File8", most
// recent first (the shared list of util/dialogs).
#include <vector>

#include <wx/filehistory.h>

#include "util/dialogs/CHvRecentFiles.h"

class PfSettings;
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

// The recent-file list of the File menus: its entries stand where the menu
// table puts the grayed "Recent File" item (whose id the first entry takes),
// between the separators around it, not after "E&xit" where the toolkit's
// own list would append them. With no file in it that item shows again.
class PictavoRecentFiles : public wxFileHistory {
public:
    PictavoRecentFiles(size_t maxFiles, wxWindowID firstId);

    void AddFileToHistory(const wxString& file) override;
    void RemoveFileFromHistory(size_t i) override;
    void UseMenu(wxMenu* menu) override;
    void RemoveMenu(wxMenu* menu) override;
    void AddFilesToMenu() override;
    void AddFilesToMenu(wxMenu* menu) override;

    // The label of entry i (0 first): "&1 " and the path, its own "&" doubled.
    static wxString EntryLabel(size_t i, const wxString& path);

private:
    // Takes the old entries (or the placeholder) out of menu and puts the
    // present ones in their place.
    void Lay(wxMenu* menu);

    std::vector<wxMenu*> m_menus;
};

// The File menu of a menu bar shows the framework's recent-file list in
// place of its placeholder item, and stops showing it before it goes.
// Nothing without a document manager.
void AttachRecentFiles(wxMenuBar* bar);
void DetachRecentFiles(wxMenuBar* bar);

} // namespace pictavo
