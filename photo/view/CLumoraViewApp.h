#pragma once
// What the editing view asks of the image editor's application: its
// rendering options and option fields, the pattern state the pattern
// commands fill, the undo manager, the panes, the status pane and the
// format bars, and the preferences a new view starts from. The shell
// installs its own at start-up; without one the view works against these
// defaults, which answer as an application with no windows would.
#include <memory>
#include <string>

#include "photo/document/CLumoraComponent.h"
#include "photo/document/CLumoraRender.h"
#include "photo/document/CObjectData.h"

class CDocView;
class CUndoManager;
class PfBitmap;

// The six rendering options (0 = off) that an off-screen rendering saves,
// overrides and restores.
struct CLumoraRenderOptions {
    int hqBackground = 0; // "HQBackground"
    int hqObject = 0;     // "HQObject"
    int draftMode = 0;    // "DraftMode"
    int showOrnament = 1; // "ShowOrnament"
    int aliasObject = 0;  // "AliasObject"
    int depthShadow = 0;  // "DepthShadow"
};

// The application's further option fields the view reads.
struct CLumoraAppOptions {
    CLumoraRenderOptions render;
    int singleImage = 0;       // one cached picture per catalogue picture
    int orderGroundcover = 1;  // "OrderGroundcover"
    int noPlacementOutline = 0;
    int sizeImport = 0;        // "SizeImport": pictures larger than the screen fitted without asking
    int startupMode = -1;      // the command line's start-up action
    int maxTextureSize = 2048;
    CLumoraShadowPoint shadowPoint;
};

// The pattern state: mode 300 mask, 301 stretch, 302 tile, kLumoraUnset
// when no pattern tool is set up; the rectangle is in page units.
struct CLumoraPatternState {
    static constexpr int kModeMask = 300;
    int mode = kLumoraUnset;
    std::string fileName;
    std::shared_ptr<PfBitmap> picture;
    CObjectData record;
    std::string sizeText;
    tagRECT rect{0, 0, 0, 0};
};

// The preferences a new view reads.
struct CLumoraViewPreferences {
    PfColorRef brushColor = 0;       // "BrushColor"
    PfColorRef fillColor = 0;        // "FillColor"
    PfColorRef fontColor = 0;        // "FontColor"
    int defaultProjectDimension = 25; // "DefaultProjectDimension" (50 without the key)
    int autoScale = 1;               // "AutoScale"
    int brushSize = 40;              // "BrushSize"
};

// Controls of the format toolbar and the dialog bar the view writes to.
enum class CLumoraBarControl : int {
    FontColor = 31840,
    FillColor = 31841,
    BrushColor = 31842,
    BrushSize = 31832,
    FontFace = 167,
    FontSize = 168,
};

// The project timer window of an image view: counts into the view's seconds
// while it is shown; the application makes it (CreateProjectTimer).
class CProjectTimerWindow {
public:
    virtual ~CProjectTimerWindow() = default;
    // Shows the window counting into *seconds, which outlives it.
    virtual void Execute(int* seconds) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void Show(bool show) = 0;
    // The seconds set at once (the displays follow at the next second).
    virtual void Reset(int seconds) = 0;
    // Ends the window.
    virtual void Destroy() = 0;
};

class CLumoraViewApp {
public:
    virtual ~CLumoraViewApp() = default;

    // The installed application, or the defaults while none is.
    static CLumoraViewApp& Get();
    // Borrowed; null goes back to the defaults.
    static void Install(CLumoraViewApp* app);

    CLumoraAppOptions m_options;
    CLumoraPatternState m_pattern;

    virtual CUndoManager* GetUndoManager();
    virtual CLumoraViewPreferences ReadPreferences() { return CLumoraViewPreferences(); }
    // 0: every pane and bar; otherwise the workspace pane only.
    virtual void RefreshPanes(int /*flag*/) {}
    // Status pane 0.
    virtual void SetStatusText(const std::string& /*text*/) {}
    virtual void BeginAutoSaveProgress() {}
    virtual void EndAutoSaveProgress() {}
    virtual bool IsCategoryShown(const std::string& /*category*/) { return true; }
    // A colour button of the format toolbar shows the colour.
    virtual void SetColorButton(CLumoraBarControl /*button*/, PfColorRef /*colour*/) {}
    // The dialog bar's and the format bar's fields: text, enabled.
    virtual void SetBarText(CLumoraBarControl /*control*/, const std::string& /*text*/) {}
    virtual std::string GetBarText(CLumoraBarControl /*control*/) { return std::string(); }
    virtual void EnableBarControl(CLumoraBarControl /*control*/, bool /*enable*/) {}
    // The "Background Image Processing" dialog over the view, modally.
    virtual void ShowBackgroundDialog(CDocView* /*view*/) {}
    // A command posted to the view, run after the current handler.
    virtual void PostCommand(CDocView* /*view*/, int /*commandId*/) {}
    // The folder where the backups of projects never saved are kept.
    virtual std::string UnsavedBackupFolder();
    // The main frame's client size (zero without a main frame).
    virtual tagSIZE MainFrameClientSize() { return tagSIZE{0, 0}; }
    // The desktop's client area, where no panel of the desktop lies (zero
    // without a screen).
    virtual tagSIZE ScreenClientSize() { return tagSIZE{0, 0}; }
    // The view's project window is shown maximised.
    virtual void ShowFrameMaximized(CDocView* /*view*/) {}
    // The working time stored for a project of that name, in seconds.
    virtual int GetGreenhouseTime(const std::string& /*name*/) { return 0; }
    // A new project timer window for a view; null where there is none.
    virtual std::unique_ptr<CProjectTimerWindow> CreateProjectTimer() { return nullptr; }
    // The colour of the workspace around the page.
    virtual PfColorRef AppWorkspaceColor() { return PfRgb(171, 171, 171); }
};
