#pragma once
// The catalogue editor's resource, control and command ids.
namespace oe {

// Dialog templates: the editor and its panes.
enum eTemplate : int {
    kTemplateMainDialog = 8001,
    kTemplateCategory = 8002,
    kTemplateSubCategory = 8003,
    kTemplateProgress = 8004,
    kTemplateObjectTab = 8005,
    kTemplateGeneral = 8006,
    kTemplateInformation = 8007,
    kTemplateImages = 8008,
    kTemplateCADSymbols = 8009,
    kTemplatePrices = 8010,
};

enum eControl : int {
    kIdOk = 1,       // the Close button, and the default-button command Enter gives
    kIdCancel = 2,   // Escape
    kToolBar = 500,
    kTree = 7036,
};

// The tool bar's two drop-down buttons.
enum eCommand : int {
    kCmdAdd = 2000,
    kCmdDelete = 2001,
};

enum eResource : int {
    kBitmapToolBar = 2101,  // two 16 by 15 buttons: Add, Delete
    kBitmapTreeIcons = 3002, // three 16 by 16 images on magenta: closed folder, open folder, object
    kIconWindow = 2203,
};

// Where the panes sit in the editor's client area, in pixels.
constexpr int kPaneLeft = 220;
constexpr int kPaneTop = 10;

} // namespace oe
