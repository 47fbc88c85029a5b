#pragma once
// Starting the selection commands by command id, as the application's
// command road does for the Edit > Select rows: 93 the fence, 102 the
// marquee by two points, 107 the polygon, 108 the irregular marquee; 101
// starts the active command again and 131 clears the drawing's marquee.
// Every id needs an active view; the keyboard focus is given back after.

// 1 when the command of id was started (or, for 101 and 131, done); 0
// without an active view, for an id of none of these or when the command
// could not be started.
int CAD_CmdStartSelection(int id);

// Makes the road reach CAD_CmdStartSelection for 93, 101, 102, 107, 108 and 131
// (every drawing program does at its start), and takes that away again.
void KtInstallSelectionCommands();
void KtRemoveSelectionCommands();
// Whether each of those ids reaches CAD_CmdStartSelection.
bool KtSelectionCommandsInstalled();
