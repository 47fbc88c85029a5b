#pragma once
// Direct selection (command 101), the planner's bottom command, to which it
// returns after every other command. Picking, its context menu and the
// selection sets come with the planner's selection commands; until then it
// rests and leaves every input alone.
#include "core/commands/KtCmd.h"

class LvCmd_SelectDirect : public KtCmd {
};
