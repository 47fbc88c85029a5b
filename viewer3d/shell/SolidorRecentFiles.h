#pragma once
// The recent-file list of the 3D editor's File menus: it stands where the
// menus place it, between "P&rint Setup..." and "3D Editor &Options" with a
// separator on either side, not after "E&xit" where the toolkit's own list
// would append it. With no file in it the menu shows neither the list nor
// its second separator.
#include <vector>

#include <wx/filehistory.h>

namespace solidor {

class SolidorRecentFiles : public wxFileHistory {
public:
    SolidorRecentFiles(size_t maxFiles, wxWindowID firstId);

    void AddFileToHistory(const wxString& file) override;
    void RemoveFileFromHistory(size_t i) override;
    void UseMenu(wxMenu* menu) override;
    void RemoveMenu(wxMenu* menu) override;
    void AddFilesToMenu() override;
    void AddFilesToMenu(wxMenu* menu) override;

    // The label of entry i (0 first): "&1 " and the path, its own "&" doubled.
    static wxString EntryLabel(size_t i, const wxString& path);

private:
    // Takes the old entries out of menu and puts the present ones in their place.
    void Lay(wxMenu* menu);

    std::vector<wxMenu*> m_menus;
};

} // namespace solidor
