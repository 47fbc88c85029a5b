#pragma once
// The macro host as the application, its frames, its commands and its
// documents ask it: queueing and running macro texts, the automatic macros,
// aborting runs, and whether one runs. The macro language implements it;
// `KtApp::InitMacros` makes the one host of the program through the factory
// the program installs at start-up. Until then the answers are those of a
// program without macros: nothing runs, nothing is queued.
#include <cstdint>
#include <memory>
#include <string>

class PfWindow;

// Queue flags of a macro text.
inline constexpr uint32_t kMacroQueueRunNow = 0x2;    // runs at once; the run's result is answered
inline constexpr uint32_t kMacroQueuePostRun = 0x4;   // posts the run command (40) to the main frame
inline constexpr uint32_t kMacroQueueWait = 0x10;     // waits while another macro runs
inline constexpr uint32_t kMacroQueueAskAbort = 0x20; // asks to abort the running macro first
// Abort flags.
inline constexpr uint32_t kMacroAbortInnermost = 0x1000;
inline constexpr uint32_t kMacroAbortQueue = 0x2000;
inline constexpr uint32_t kMacroAbortEvery = 0x4000;
// The result code of a run the user or the program cancelled (an automatic
// macro answering it keeps a window open).
inline constexpr int kMacroRunCancelled = 3;

class KtAppMacroHost {
public:
    virtual ~KtAppMacroHost() = default;
    // Queues a macro text (file: the file it came from, or null); with
    // kMacroQueueRunNow runs it at once and answers its result code, else 1.
    virtual int SetPending(uint32_t flags, const char* text, const char* file) = 0;
    // Runs the first queued macro when its flags allow it now.
    virtual void RunPending() = 0;
    // Queues an include of the macro file a "Macro" setting names; 1 when
    // the setting is empty.
    virtual int AutoMacro(uint32_t flags, int settingId) = 0;
    virtual void Abort(uint32_t flags) = 0;
    // A macro runs now.
    virtual bool IsMacroRunning() = 0;
    // The current line of the innermost running macro, as a command waiting
    // inside it shows it; empty while none runs.
    virtual std::string MacroLine() = 0;
    // The user pressed Escape (a running macro asks whether to stop).
    virtual void EscapePressed() {}
    // A macro editor window refuses the end of the session.
    virtual bool EditorRefusesClose() { return false; }
    // The macro text a drawing carries (path: the drawing's file): queued
    // only when the user allows it for this file and text.
    virtual int DocumentMacro(const std::string& path, const std::string& text) = 0;
};

// The program's host; null while it has none.
KtAppMacroHost* KtGetAppMacroHost();
// Installs the host (null: none) and answers the one installed before.
KtAppMacroHost* KtSetAppMacroHost(KtAppMacroHost* host);

// Makes the program's host; installed by every program that runs macros.
using KtAppMacroHostFactory = std::unique_ptr<KtAppMacroHost> (*)();
// Installs the factory and answers the one installed before.
KtAppMacroHostFactory KtSetAppMacroHostFactory(KtAppMacroHostFactory factory);
KtAppMacroHostFactory KtGetAppMacroHostFactory();
