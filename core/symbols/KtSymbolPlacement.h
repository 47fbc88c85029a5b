#pragma once
// What every placement command shares: the edit bar's controls of a
// placement, the choice of the current symbol in the Symbol Explorer or by
// picking an insert of the drawing, and the application's three symbol
// actions (place the current symbol, pick it from the drawing, place a
// symbol of a library), which the road of a command id performs.
#include "core/edit/KtCmd_GetEntity.h"

class KtDwg;

// The edit-bar controls of the placement commands.
inline constexpr int kCtlIdSymAngleZ = 2396;
inline constexpr int kCtlIdSymbolOffset = 2397;
inline constexpr int kCtlIdSymbolOpening = 2398;
inline constexpr int kCtlIdSymOrigin = 2399;
inline constexpr int kCtlIdSymScale = 2400;
inline constexpr int kCtlIdSymName = 2401;
inline constexpr int kCtlIdSymbolSpacingY = 2407;
inline constexpr int kCtlIdSymbolSpacingX = 2408;
inline constexpr int kCtlIdArcAngleDelta = 2332;
inline constexpr int kCtlIdGridAlign = 3058;
inline constexpr int kCtlIdDrawMethodArray = 3091;
inline constexpr int kCtlIdGap = 3092;
inline constexpr int kCtlIdStaggerRows = 3679;

// Sizes the opening and the spacings of placement from the current
// symbol: SymbolOpening and SymbolSpacingX the width times the x scale,
// SymbolSpacingY the height times the y scale (a flat symbol takes the one
// size for both), shown on the bar's fields. 1 when set, 0 without a symbol
// or an edit bar.
extern "C" int SymbolInsertUpdateOpening(KtDwg* drawing);
// Enables and shows the array controls of the bar for a draw method: grid
// alignment for the grid with GridType 0, row spacing and stagger for the
// grid, the arc angle for the arc.
void SymbolArrayControlStates(KtDwg* drawing, int drawMethod);

// Fills the edit bar with the controls of a placement command; false when
// the bar refuses the set.
bool SymbolInitEditBar(int commandId);
// Runs the Symbol Explorer; true when it ended with its Close button (the
// chosen symbol is then current). The two numbers are not used.
bool CAD_SymbolEnsureCurrent(KtDwg* drawing, int unused1, int unused2);
// Lets the user pick an insert whose symbol becomes current; "Symbol does
// not exist." for a drawing without symbol definitions.
void SymbolSelectFromDrawing(int commandId, KtDwg* drawing);

class KtCmd_SymbolSelectGetEntity : public KtCmd_GetEntity {
public:
    // An insert's symbol becomes current and point placement is posted (1:
    // the pick goes on); anything else ends the pick (0).
    int OnInputDone(CADGET* request) override;
};

// The road's actions 253, 272 and 273 on the active drawing: 1 when
// performed, 0 otherwise.
long KtSymbolRoadAction(int id, int code, long value);
