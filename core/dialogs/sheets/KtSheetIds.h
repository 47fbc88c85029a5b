#pragma once
// The ids of the layers, pens and colours sheet: its page templates and the
// controls of its pages, and the combo boxes of other dialogs that draw rows
// of a drawing table.

// Page templates, in the order the sheet shows them.
inline constexpr int kDlgPenSettings = 2170;
inline constexpr int kDlgPalettePage = 2172;
inline constexpr int kDlgLayerProperties = 2173;

// Along the bottom of every page.
inline constexpr int kIdcPageSeparator = 3572;
inline constexpr int kIdcPageStatus = 2681;

// Pen Settings.
inline constexpr int kIdcPenColor = 2682;
inline constexpr int kIdcPenFullPalette = 3400;
inline constexpr int kIdcPenStyle = 2688;
inline constexpr int kIdcPenWidth = 2689;
inline constexpr int kIdcPenWidthMillimetres = 2526;
inline constexpr int kIdcPenWidthInches = 2525;
inline constexpr int kIdcGlobalStyleScale = 3513;
inline constexpr int kIdcEntityStyleScale = 3514;
inline constexpr int kIdcPatternMode = 2686;
inline constexpr int kIdcFillSolid = 2683;
inline constexpr int kIdcFillGradient = 3295;
inline constexpr int kIdcGradientType = 3527;
inline constexpr int kIdcHatch = 2685;
inline constexpr int kIdcHatchSpacing = 2488;
inline constexpr int kIdcHatchScaleGlobal = 3424;
inline constexpr int kIdcHatchScaleEntity = 3426;
inline constexpr int kIdcHatchAngleGlobal = 2487;
inline constexpr int kIdcHatchAngleEntity = 3425;

// Palette.
inline constexpr int kIdcOrderPalette = 3401;
inline constexpr int kIdcOrderColorSort = 3402;
inline constexpr int kIdcOrderDarknessFirst = 3403;
inline constexpr int kIdcOrderLightestFirst = 3404;
inline constexpr int kIdcPaletteGrid = 3407;
inline constexpr int kIdcPaletteRed = 3408;
inline constexpr int kIdcPaletteGreen = 3409;
inline constexpr int kIdcPaletteBlue = 3410;
inline constexpr int kIdcPaletteName = 3411;
inline constexpr int kIdcPalettePick = 3412;
inline constexpr int kIdcPaletteLoad = 3405;
inline constexpr int kIdcPaletteSave = 3406;

// Layer Properties.
inline constexpr int kIdcLayerGroup = 3515;
inline constexpr int kIdcLayerCurrent = 2863;
inline constexpr int kIdcLayerTools = 2906;
inline constexpr int kIdcLayerGrid = 2539;
inline constexpr int kIdcLayerDescription = 2538;
inline constexpr int kIdcLayerOrder = 2862;
inline constexpr int kIdcLayerStyle = 2542;
inline constexpr int kIdcLayerWidth = 2543;
inline constexpr int kIdcLayerProtect = 2541;

// The layer page's commands.
inline constexpr int kCmdLayerNew = 614;
inline constexpr int kCmdLayerMakeCurrent = 618;
inline constexpr int kCmdLayerDelete = 619;
inline constexpr int kCmdLayerSelectAll = 637;
inline constexpr int kCmdLayerInvertSelection = 638;
inline constexpr int kCmdLayerSelectCurrentOnly = 639;

// The sheet's commands: 353 opens it on Pen Settings, 355 on the layers.
inline constexpr int kCmdLayersPensColors = 353;
inline constexpr int kCmdLayersPage = 355;
inline constexpr int kCmdPensAndFill = 215;

// The sheet's private layout message: the user-message base plus 200.
inline constexpr unsigned kMsgSheetLayout = 0x0400 + 200;
