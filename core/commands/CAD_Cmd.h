#pragma once
// What the rubber band reads of the application's active select-and-move
// command (command 105), which drags the selection, also into the views of
// another drawing.
class KtDwg;

// 1 when the application's active command is select-and-move (105).
int CAD_CmdIsSelectMove();
// The drawing the active select-and-move command moves the selection of;
// null when select-and-move is not active.
KtDwg* CAD_CmdSelectMoveDwg();
// 1 while the active select-and-move command drags between views. The
// command keeps this itself; until it is built no drag crosses views.
int CAD_CmdSelectMoveCrossView();
