#pragma once
// Direct selection (command 101), the planner's bottom command, to which it
// returns after every other command: the drawing core's direct selection.
// The planner's own context menu additions come with its selection context
// menu.
#include "core/edit/KtCmd_SelectDirect.h"

class LvCmd_SelectDirect : public KtCmd_SelectDirect {
};
