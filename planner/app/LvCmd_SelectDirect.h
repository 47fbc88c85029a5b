#pragma once
// Direct selection (command 101), the planner's bottom command, to which it
// returns after every other command: the drawing core's direct selection,
// whose context menu over the selection gets the planner's rows for the
// selected entity after the core's own (LvSelectionMenu.h).
#include "core/edit/KtCmd_SelectDirect.h"

class LvCmd_SelectDirect : public KtCmd_SelectDirect {
public:
    void PostAppendContextMenu(unsigned flags) override;
};
