#pragma once
// The macro host as the frames ask it. The macro language is not built yet:
// no macro runs, none is queued, and nothing is there to abort.
#include <cstdint>

class KtMacros {
public:
    // Runs an automatic macro (AutoExit, ...) at once; 0: none ran.
    static int AutoMacro(uint32_t /*flags*/, const char* /*name*/) { return 0; }
    // Aborts the queued and running macros of the kinds in flags.
    static void Abort(uint32_t /*flags*/) {}
    // Queues a macro text (and its second text); 0: refused.
    static long SetPending(uint32_t /*flags*/, const char* /*text*/, const char* /*second*/) { return 0; }
    // A window of the macro editor refuses the end of the session.
    static bool EditorRefusesClose() { return false; }
};

// The name of the macro run before the program ends.
inline constexpr const char* kAutoExitMacro = "AutoExit";
// The flags of AutoMacro for a macro run at once (AutoExit, AutoClose), and
// of Abort for every macro.
inline constexpr uint32_t kAutoMacroAtOnce = 0x42;
inline constexpr uint32_t kAbortAllMacros = 0x6000;
// The flags of AutoMacro for a macro that waits for the next idle moment
// (AutoOpen, AutoNew).
inline constexpr uint32_t kAutoMacroQueued = 17;
