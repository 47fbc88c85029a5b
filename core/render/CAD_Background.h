#pragma once
// The background picture of the 3D views: a file name and an on flag that
// every drawing of the process shares (they are no drawing variables). The
// whole-drawing pass reads the flag to leave the ground plane out when the
// picture stands behind the scene.
#include <string>

// 1 while the background picture is on, 0 otherwise.
int CAD_IsBackgroundFileOn();
void CAD_SetBackgroundFileOn(int on);
// The picture's file name, kept whole whatever its length.
const std::string& CAD_GetBackgroundFile();
void CAD_SetBackgroundFile(const std::string& name);
