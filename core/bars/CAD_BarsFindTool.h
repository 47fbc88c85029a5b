#pragma once
// Finding the toolbox buttons of a command across the application's bars.
class KtBar_Tool;

// The next tool with command id in the toolbox bars of the application's
// collection (slot 0 and bars that are no toolbox or have no sets are
// skipped): its bar, set and position. Without cont the search starts at the
// first bar; with it, after the last tool found. The search position is one
// for the whole program. False when there is none (further).
bool CAD_BarsFindTool(int command, KtBar_Tool*& bar, int& set, int& position, bool cont);
