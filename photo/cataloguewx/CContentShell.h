#pragma once
// What the content explorer asks of the image editor around it: whether an
// editing view with a document is active, the main frame's modal state and
// its two choosers, the main window, the catalogue object and the settings
// and texts the views read. The shell installs its own at start-up; without
// one the explorer works against these defaults, which answer as a program
// with no windows, no project and no catalogue would.
#include <string>

class wxWindow;
class CDocView;

namespace pictavo {

class CDbLandscape_ex;

class CContentShell {
public:
    virtual ~CContentShell() = default;

    // The installed shell, or the defaults while none is.
    static CContentShell& Get();
    // Borrowed; null goes back to the defaults.
    static void Install(CContentShell* shell);

    // The application has an active editing view (and it a document).
    virtual bool HasActiveView() { return false; }
    virtual bool HasActiveDocument() { return false; }
    // The main frame leaves the modal state of a choice.
    virtual void EndModalState() {}
    // The main frame hides the "Select Object" chooser, or the quick-design pane.
    virtual void HideObjectChooser() {}
    virtual void HideQuickDesignPane() {}
    // The application's main window, the parent of its message boxes.
    virtual wxWindow* GetMainWindow() { return nullptr; }

    // The application's catalogue object, borrowed for the program's life.
    virtual CDbLandscape_ex* GetCatalogue() { return nullptr; }
    // The start-up probe found display names in the categories.
    virtual bool HasCategoryDisplayNames() { return false; }
    // The preference "XPStyleUI" (on: views without a border).
    virtual bool ReadXPStyleUI() { return true; }
    // The thumbnail edge "CEThumbSize" gives (25 to 80, else 50).
    virtual int ReadThumbnailSize() { return 50; }
    // Stores the edge as "CEThumbSize" (outside 25 to 80: 50); false when
    // it could not be written.
    virtual bool WriteThumbnailSize(int /*size*/) { return false; }
    // The default climate-zone mask of the settings (bit n: zone n); every
    // zone while no settings are there.
    virtual int ClimateZoneMask() { return -1; }
    // One entry of the application log (closed while it is not on).
    virtual void LogError(int /*code*/, const char* /*detail*/) {}
    // The placeholder picture "INA.BMP" beside the program.
    virtual std::string PlaceholderPath() { return std::string(); }
    // The application's active editing view, where catalogue objects are
    // placed; null while there is none.
    virtual ::CDocView* GetActiveView() { return nullptr; }
    // The workspace pane brings its object list up to date (after a view
    // changed how it names or shows the objects).
    virtual void RefreshWorkspacePane() {}
    // A number of the image editor's preferences by its value name ("DefaultWizardToolMulch");
    // 0 when it cannot be read.
    virtual int ReadPreferenceNumber(const std::string& /*valueName*/) { return 0; }
};

} // namespace pictavo
