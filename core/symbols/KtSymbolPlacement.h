#pragma once
// What every placement command shares: the edit bar's controls of a
// placement, the choice of the current symbol in the Symbol Explorer or by
// picking an insert of the drawing, and the application's three symbol
// actions (place the current symbol, pick it from the drawing, place a
// symbol of a library), which the road of a command id performs.
#include "core/edit/KtCmd_GetEntity.h"

class KtDwg;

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
