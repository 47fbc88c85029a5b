/*
 * Names the numbers that the command tables, menus and bitmap files share. They fall into separate
 * blocks, and SolidorMenus.cpp relies on that: WxId shifts the blocks from 32768, 57600 and 59392
 * into lower ranges for wxWidgets and passes smaller ids through. A new command has to lie in one
 * of those blocks or below 32767, outside the shifted ranges 20000 to 20531, 22000 to 22099 and
 * 23000 to 23057, or CommandOf would turn it into another command.
 */
#pragma once
// The 3D editor's resource ids by name: commands, menus, dialogs, controls
// and bitmaps. The texts are in resources/solidor/strings.txt.

namespace solidor {

// Resources of the main frame and the document template.
inline constexpr int kIdrMainFrameRes = 128;   // menu 128, tool bar 128, accelerators 128
// MenuTable compares with this id alone; any other value gets menu 128.
inline constexpr int kIdrSolidorTypeRes = 129; // menu 129 (a project open)

// Application commands.
inline constexpr int kIdFileNew = 57600;
inline constexpr int kIdFileOpen = 57601;
inline constexpr int kIdFileClose = 57602;
inline constexpr int kIdFileSave = 57603;
inline constexpr int kIdFileSaveAs = 57604;
inline constexpr int kIdFilePrintSetup = 57606;
inline constexpr int kIdFilePrint = 57607;
inline constexpr int kIdFilePrintDirect = 57608;
inline constexpr int kIdFilePrintPreview = 57609;
// Also marks, in the menu tables, the place of the recent-file list; Fill adds no item for it.
inline constexpr int kIdFileMruFirst = 57616;
// Covers ids 57616 to 57623, and IsBuiltCommand counts all eight as built. The block can grow to
// 18 entries before it reaches kIdEditCopy at 57634.
inline constexpr int kRecentFileCount = 8; // kIdFileMruFirst and the seven ids after it
inline constexpr int kIdAppAbout = 57664;
inline constexpr int kIdAppExit = 57665;
// Below 32768, so WxId leaves it as it is.
inline constexpr int kIdHelpFile = 145;
inline constexpr int kIdTutorials = 140;
inline constexpr int kIdOptions = 3366;
// No menu, tool bar or accelerator table carries this id or kIdNoShadows, so FrameCommandIds does
// not list them, though IsBuiltCommand accepts both.
inline constexpr int kIdUseOpenGL = 3365;
inline constexpr int kIdNoShadows = 3400;

// Main frame commands.
inline constexpr int kIdViewToolbar = 59392;
inline constexpr int kIdViewStatusBar = 59393;
inline constexpr int kIdViewWorkspace = 3005;
inline constexpr int kIdViewContentExplorer = 3003;
inline constexpr int kIdCustomizeToolbars = 3006;
inline constexpr int kIdWindowCascade = 57650;
inline constexpr int kIdWindowTile = 57651;
inline constexpr int kIdWindowArrange = 57649;
// Has no menu row: FrameCommandIds finds it and kIdPrevPane through the F6 accelerators.
inline constexpr int kIdNextPane = 57680;
inline constexpr int kIdPrevPane = 57681;
inline constexpr int kIdEditUndo = 57643;
inline constexpr int kIdEditCut = 57635;
inline constexpr int kIdEditCopy = 57634;
inline constexpr int kIdEditPaste = 57637;

// The document's and the view's commands (menu 129, tool bar 128).
inline constexpr int kIdExport = 3060;
inline constexpr int kIdCreateVideo = 3065;
inline constexpr int kIdImportLeftView = 3165;
inline constexpr int kIdImportRightView = 3166;
inline constexpr int kIdImportBackView = 3167;
inline constexpr int kIdImportBackOnly = 3168;
// From the 32768 block: WxId gives 20000 + (32787 - 32768) = 20019 to wxWidgets.
inline constexpr int kIdImportImagePlane = 32787;
inline constexpr int kIdImportSketchUp = 32791;
inline constexpr int kIdInsertHouseShell = 32794;
inline constexpr int kIdHouseFront = 32797;
inline constexpr int kIdHouseBack = 32798;
inline constexpr int kIdHouseLeft = 32799;
inline constexpr int kIdHouseRight = 32800;
inline constexpr int kIdDeleteObject = 32802;
inline constexpr int kIdEditImagePlane = 32803;
inline constexpr int kIdImagePlaneFromBackground = 32804;
inline constexpr int kIdToEditablePlane = 32805;
inline constexpr int kIdProjectBackground = 3030;
inline constexpr int kIdGroundTexture = 3055;
inline constexpr int kIdSkyBackground = 3040;
inline constexpr int kIdRoof = 3095;
inline constexpr int kIdResetCamera = 3097;
inline constexpr int kIdDefaultGround = 3080;
inline constexpr int kIdDefaultSky = 3085;
inline constexpr int kIdDefaultRoof = 3086;
inline constexpr int kIdTerrainEditing = 3098;
inline constexpr int kIdResetTerrain = 3099;
inline constexpr int kIdGroundPlaneEditing = 2999;
inline constexpr int kIdShadows = 3096;
inline constexpr int kIdTransparentGround = 3103;
inline constexpr int kIdLockObjects = 3056;

// Bars of the main frame.
inline constexpr int kIdMenuBar = 59398;
inline constexpr int kIdWorkspaceBar = 3000;
inline constexpr int kIdContentBar = 3002;

// Dialogs and their controls.
inline constexpr int kIddAbout = 100;
inline constexpr int kIddOptions = 133;
inline constexpr int kIdcShadows = 1029;
inline constexpr int kIdcTransparentGround = 1030;
inline constexpr int kIdcWhiteBackground = 1031;
inline constexpr int kIdcDirectX = 1032;
inline constexpr int kIdcOpenGL = 1033;
// Steps of one id for steps of 10: 3151 stands for 30.
inline constexpr int kIdcGrid10 = 3149; // 3149 to 3154: 10 to 60
inline constexpr int kIdcGrid60 = 3154;
inline constexpr int kIddProgress = 2000;
inline constexpr int kIdcProgress = 2005;
inline constexpr int kIdcProgressText = 2010;
inline constexpr int kIdcProgressBar = 1;
inline constexpr int kIddChooseGround = 3100;
inline constexpr int kIddChooseSky = 3101;
inline constexpr int kIddChooseRoof = 3102;
inline constexpr int kIdcTexturePicture = 3110;
inline constexpr int kIdcTextureList = 3120;
inline constexpr int kIdShowPreview = 3130;

// Bitmaps: the about picture and the default textures (256 x 256).
inline constexpr int kIdbAbout = 3508;
// LoadBitmapResource turns a bitmap id into a file name: this one is 3300.png in solidor-bitmaps.
inline constexpr int kIdbGrass = 3300;
inline constexpr int kIdbGround01 = 3302; // 3302 to 3309
inline constexpr int kIdbPreview = 3310;
inline constexpr int kIdbSky = 3350;
inline constexpr int kIdbSky01 = 3352; // 3352 to 3359, 3360 white
inline constexpr int kIdbSkyWhite = 3360;
inline constexpr int kIdbRoof = 3450;
inline constexpr int kIdbRoof01 = 3452; // 3452 to 3459

} // namespace solidor
