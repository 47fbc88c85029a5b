#pragma once
// The planner's own command ids that its code names, beside the drawing
// core's ids: the set-up wizards and the call-out.
inline constexpr int kLvCmdPlacePropertyLines = 835; // from the new-drawing wizard
inline constexpr int kLvCmdImportScan = 836;         // a scanned plan to base the project on
inline constexpr int kLvCmdPlaceWalls = 840;         // from the new-drawing wizard
inline constexpr int kLvCmdPropertyLineWizard = 1778;
inline constexpr int kLvCmdWallsWizard = 1779;
inline constexpr int kLvCmdCallout = 1831;
// The render styles of the View Render bar.
inline constexpr int kLvCmdRenderVector = 1875;
inline constexpr int kLvCmdRenderHand = 1876;
inline constexpr int kLvCmdRenderPastel = 1877;
inline constexpr int kLvCmdRenderPhoto = 1878;
inline constexpr int kLvCmdRenderWaterColor = 1880;
inline constexpr int kLvCmdRenderColoredPencil = 1893;
inline constexpr int kLvCmdRenderStylized = 1894;
inline constexpr int kLvCmdAnnotateSelectedPolys = 1780;
inline constexpr int kLvCmdAnnotateSelectedSymbols = 1781;
inline constexpr int kLvCmdGardenRectangle = 1833;
inline constexpr int kLvCmdAnnotateAllSymbols = 1887;
inline constexpr int kLvCmdAnnotateAllPolys = 1888;
