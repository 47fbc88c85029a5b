#pragma once
// The one mode a snap mode word names, wherever a word must stand for a
// single mode (the engine, the command stack, a command's cursor).

// 10 (Snap Off) for a word without modes; the bit number (0 to 15) when
// exactly one of the low sixteen bits is set; 0x80000000 (none) when two or
// more are. Bits above 15 are not modes and are ignored.
int CAD_SnapModeIndex(unsigned modes);
