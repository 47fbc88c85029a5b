#pragma once
// What the property bar's controls give the selection: each operation makes
// its value current, opens an undo step named after its command, gives the
// value to the selected entities (or the edit bar's entity) and opens the
// active command's undo step again, so that one undo takes the whole change
// back. The number operation gives the hatch scale or the gradient type.
#include <string>

class KtDwg;

// The commands of the property bar's values.
inline constexpr int kCmdPropLayer = 437;
inline constexpr int kCmdPropPenColor = 438;
inline constexpr int kCmdPropPenWidth = 439;
inline constexpr int kCmdPropPenStyle = 440;
inline constexpr int kCmdPropFillMethod = 441;
inline constexpr int kCmdPropHatch = 442;
inline constexpr int kCmdPropFillColor = 443;
inline constexpr int kCmdPropBitmap = 452;
inline constexpr int kCmdPropGradient = 354;
// The number commands of CAD_PropBarApplyNumber.
inline constexpr int kCmdPropHatchScale = 706;
inline constexpr int kCmdPropGradientType = 939;
// Direct selection: while it runs an empty selection takes nothing.
inline constexpr int kCmdPropDirectSelect = 101;
// The view command that redraws every view of the drawing.
inline constexpr int kCmdPropRedrawViews = 328;
// The flags of a refused layer's message box.
inline constexpr unsigned kPropBarLayerMessageFlags = 0x9820;
// Fill methods.
inline constexpr int kFillMethodNone = 0;
inline constexpr int kFillMethodSolid = 1;
inline constexpr int kFillMethodHatch = 2;
inline constexpr int kFillMethodTexture = 3;
inline constexpr int kFillMethodUser = 4;
inline constexpr int kFillMethodBitmap = 5;
inline constexpr int kFillMethodGradient = 6;

// Every operation does nothing without a drawing.
void CAD_PropBarApplyLayer(KtDwg* drawing, int layer);
void CAD_PropBarApplyPenColor(KtDwg* drawing, int colour);
void CAD_PropBarApplyPenWidth(KtDwg* drawing, int width);
void CAD_PropBarApplyPenStyle(KtDwg* drawing, int style);
// Methods 4 (user defined) and above 6 are given to the entities as 0
// (none); the drawing's method keeps the value chosen.
void CAD_PropBarApplyFillMethod(KtDwg* drawing, int method);
void CAD_PropBarApplyHatch(KtDwg* drawing, int hatch);
void CAD_PropBarApplyFillColor(KtDwg* drawing, int colour);
void CAD_PropBarApplyBitmap(KtDwg* drawing, int bitmap);
void CAD_PropBarApplyGradient(KtDwg* drawing, int colour);
// Command 706 sets the targets' hatch scale, 939 their gradient type; any
// other command changes nothing. Targets: selection set 0, else (unless
// direct selection runs) the edit bar's entity.
void CAD_PropBarApplyNumber(KtDwg* drawing, int command, double value);

// What a landscape program answers about its own layers: whether a layer
// is internal to it (never chosen on the property bar), and the reset of
// its layers' paint order after a hidden or locked layer became current.
struct KtPropBarLandscapeLayers {
    bool (*isInternal)(KtDwg* drawing, int layer) = nullptr;
    void (*resetPaintOrder)(KtDwg* drawing) = nullptr;
};
// Installs the landscape program's answers; answers those installed before.
KtPropBarLandscapeLayers KtPropBarSetLandscapeLayers(KtPropBarLandscapeLayers layers);

// A layer name as a message shows it: valid UTF-8 (a byte that is none
// shows as U+FFFD) and at most 255 characters, a longer one ended by "...".
std::string KtPropBarShownLayerName(const std::string& name);
