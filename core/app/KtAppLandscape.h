#pragma once
// What the drawing core's own folders ask of a landscape application (the
// planner or the symbol editor): which of the two runs, read from the
// application flag words, and the marks around another program's writing of
// the shared catalogue. The landscape application (core/landscape/LvApp.h)
// derives from this beside KtApp, so that the folders below it reach it
// without knowing it.
#include <cstdint>

// The bits of the second application flag word that make a landscape
// program (both are needed) and the one that marks the symbol editor.
inline constexpr uint32_t kAppFlags2LandscapeBits = 0x2000400;
inline constexpr uint32_t kAppFlags2Glyphor = 0x4000000;
// The second flag word of the planner and of the symbol editor.
inline constexpr uint32_t kAppFlags2Vozuruz = 0x2000400;
inline constexpr uint32_t kAppFlags2GlyphorApp = 0x6000400;

class KtAppLandscape {
public:
    virtual ~KtAppLandscape() = default;

    // From the flag words of the installed application; false without one.
    static bool InLandscape();
    static bool InGlyphor();
    static bool InPlanner();

    // The installed application when it is a landscape application, or null.
    static KtAppLandscape* Running();

    virtual void EnterSynchronization() = 0;
    virtual void ExitSynchronization() = 0;
};
