#pragma once
// The generic command of a drawing family (Lines 203, Polylines 204, Arcs
// 205, Circles and Ellipses 206, Polygons 208, Curves 209, and the 3D
// solids' 1623, 1626, 1631, 1636, 1641) starts the method the family used
// last, with the code and value the generic command came with.

// The command sent for a generic command id; 0 when the id is none.
int KtGenericDrawMethod(int commandId);
// Registers the generic commands with the road (the services do at start).
void KtInstallDrawMethodCommands();
void KtRemoveDrawMethodCommands();
