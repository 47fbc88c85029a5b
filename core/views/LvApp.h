#pragma once
// The planner layer's application as the frames ask it. The planner layer is
// not built yet: the program is neither the planner nor the symbol editor,
// and the database synchronisation marks do nothing.
class LvApp {
public:
    static bool InPlanner() { return false; }
    static bool InGlyphor() { return false; }
    // Another program starts or ends writing the shared catalogue.
    static void EnterSynchronization() {}
    static void ExitSynchronization() {}
};
