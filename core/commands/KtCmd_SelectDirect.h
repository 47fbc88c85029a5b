#pragma once
// Direct selection, the command a drawing program rests in between its other
// commands. Picking under the pointer, its context menu and the selection
// sets come with the selection commands; until then it rests and leaves every
// input alone.
#include "core/commands/KtCmd.h"

class KtCmd_SelectDirect : public KtCmd {
};
