#pragma once
// The one macro host of a drawing program: the host-level symbols with the
// registered procedures, the procedure libraries, the queue of macros waiting
// for idle time, the stack of running macros and the output window. The
// application makes it in InitMacros and keeps it for its lifetime; the
// frames, commands and documents reach it through KtAppMacroHost.
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtAppMacroHost.h"
#include "core/macro/KtMacroHost.h"
#include "core/macro/KtSTB.h"

class KtMacro;
class KtMacros;

// The export a procedure library offers: it registers its procedures with
// the host and answers non-zero to stay loaded.
using KtRegisterProceduresFunc = int (*)(KtMacros* host);
// The export "CallProcedure" calls: the running macro and the number of
// arguments left for it.
using KtCalledProcedureFunc = KtStatus (*)(KtMacro* macro, int nargs);

// Token kinds of registered procedures by their argument pattern.
inline constexpr uint32_t kTokHlvxFunc = 282;
inline constexpr uint32_t kTokXyzFunc = 284;
inline constexpr uint32_t kTokStringFunc = 301;
inline constexpr uint32_t kTokUserS = 271;
inline constexpr uint32_t kTokUserN = 313;
inline constexpr uint32_t kTokUserSN = 314;
inline constexpr uint32_t kTokUserNS = 315;
inline constexpr uint32_t kTokUserNN = 316;
inline constexpr uint32_t kTokUserSS = 317;
inline constexpr uint32_t kTokUserSSN = 318;
inline constexpr uint32_t kTokUserSNS = 319;
inline constexpr uint32_t kTokUserSNN = 320;
inline constexpr uint32_t kTokUserSSS = 321;
inline constexpr uint32_t kTokUserNSN = 322;
inline constexpr uint32_t kTokUserNNS = 323;
inline constexpr uint32_t kTokUserNNN = 324;
inline constexpr uint32_t kTokUserNSS = 325;
// The kind of a math function.
inline constexpr uint32_t kTokBuiltIn = 261;

// The library table holds the drawing core and at most 14 libraries.
inline constexpr int kMacroMaxLibraries = 15;
// Result code of an abort the host requests.
inline constexpr int kMacroResultAborted = 119;

// One queued macro.
struct KtOneMacro {
    uint32_t flags = 17;
    std::string text;
    std::string file;
};

// The queue, oldest first, and the running macros, innermost last.
using KtMacroQueue = std::deque<KtOneMacro>;
using KtMacroStack = std::vector<KtMacro*>;

// One procedure library: its plain name and the loaded module.
struct KtMacroLibrary {
    std::string name;
    void* module = nullptr;
};

class KtMacros : public KtMacroHost, public KtAppMacroHost {
public:
    KtMacros();
    ~KtMacros() override;

    // ---- The procedure registry ----
    // Loads a procedure library by its plain name from the program's folder
    // (".so" added when it has no extension) and calls its export with this
    // host; the module stays loaded when the export answers non-zero. Null
    // with message 9231 for a name that is no plain name, a library that does
    // not load or when the table is full, 9230 for a missing export.
    void* RegisterProcedures(const char* library, const char* exportName);
    // Installs a procedure: the pattern chooses its call form (8984 and
    // HLVXFUNC for a pattern it does not know). The library index is that of
    // module when module is the library being added.
    bool RegisterProcedure(void* module, KtMacroProc entry, uint32_t resultClass, const char* name,
        const char* pattern, int helpId);
    // A host-level symbol (flags 1).
    KtSTB* STInstall(const char* name, uint32_t kind, uint32_t dataClass, double value, int helpId,
        const char* text);
    // By whole name; case as "MacroCaseSensitive" unless flags has bit 8.
    KtSTB* STFind(const char* name, unsigned flags);
    // The token kind of an argument pattern (0 when it is none of them).
    static uint32_t PatternKind(const char* pattern, uint32_t resultClass);

    const std::vector<KtMacroLibrary>& Libraries() const { return m_libraries; }
    // The "ProcDLL" setting kept with the next entry; not loaded here.
    const std::string& NextLibraryName() const { return m_nextLibrary; }

    // ---- Runs and the queue ----
    // Runs a text at once on top of the running stack; 1 when a run took
    // place (0 while macros may not run).
    int Run(PfWindow* window, const char* text, int& result);
    int SetPending(uint32_t flags, const char* text, const char* file) override;
    void RunPending() override;
    int AutoMacro(uint32_t flags, int settingId) override;
    void Abort(uint32_t flags) override;
    bool IsMacroRunning() override { return !m_running.empty(); }
    std::string MacroLine() override;
    void EscapePressed() override { NoteEscape(); }
    int DocumentMacro(const std::string& path, const std::string& text) override;
    const KtMacroQueue& Queue() const { return m_queue; }
    const KtMacroStack& Running() const { return m_running; }
    // The host flags, and the windows runs report to: the main window (the
    // tabs of the drawing windows have no window of their own).
    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }
    // Host flag: the macro editor's window is open.
    static constexpr uint32_t kFlagEditorOpen = 0x4;
    uint32_t IsEditorOpen() const { return m_flags & kFlagEditorOpen; }
    // The editor marks itself active while it has the focus.
    int IsEditorActive() const { return m_editorActive; }
    void SetEditorActive(int active) { m_editorActive = active; }
    // The innermost running macro; null when none runs.
    KtMacro* GetCurrentMacro() const { return m_running.empty() ? nullptr : m_running.back(); }
    PfWindow* GetHwnd() const;
    PfWindow* GetMDIwnd() const;

    // ---- What runs ask of the host ----
    void Output(const std::string& text) override;
    uint32_t TraceFlags() const override { return m_trace; }
    void SetTraceFlags(uint32_t flags) { m_trace = flags; }
    std::string StatusPrompt() const override;
    void SetStatusPrompt(const std::string& prompt) override;
    void CancelCommands() override;

    // ---- The keyword-option groups ----
    int DebugOperationsTable() const { return m_debugTable; }
    int VariableOperationsTable() const { return m_variableTable; }
    void SetVariableOperationsTable(int id) { m_variableTable = id; }

    // ---- Per run state the core procedures keep ----
    // The four timers of the run ("Debug" "settimer").
    std::array<double, 4>& Timers(KtMacro* run) { return m_timers[run]; }
    // The text a command waiting inside the run shows.
    void SetIDE(KtMacro* run, const std::string& text) { m_ide[run] = text; }

protected:
    bool EscapeKeyDown() override;

private:
    void InstallBuiltins();
    void EndRun(KtMacro* run);

    KtMacroQueue m_queue;
    KtMacroStack m_running;
    uint32_t m_flags = 0;
    int m_editorActive = 0;
    std::vector<KtMacroLibrary> m_libraries;
    // The module being added at the end of the table while its export runs.
    void* m_adding = nullptr;
    std::string m_nextLibrary;
    uint32_t m_trace = 0;
    int m_debugTable = 0;
    int m_variableTable = 0;
    std::map<KtMacro*, std::array<double, 4>> m_timers;
    std::map<KtMacro*, std::string> m_ide;
};

// The drawing core's own procedures (the standard table): "GetArgument" and
// "Variable" until the rest of the table is built.
extern "C" int RegisterStandardProcedures(KtMacros* host);

// The core procedures of the host.
KtStatus KtMacroCallProcedure(KtMacro* macro, int nargs);
KtStatus KtMacroPrint(KtMacro* macro, int nargs);
KtStatus KtMacroRegisterLibrary(KtMacro* macro, int nargs);
KtStatus KtMacroDebug(KtMacro* macro, int nargs);
KtStatus KtMacroExit(KtMacro* macro, int nargs);
KtStatus KtMacroGetArgument(KtMacro* macro, int nargs);
KtStatus KtMacroVariable(KtMacro* macro, int nargs);
// Aborts the run with code 3 and message 8968 (found, expected, the
// procedure's name).
KtStatus KtMacroWrongCount(KtMacro* macro, int found, int expected, const char* name);
// Loads a library by its plain name (letters, digits, '.', '_', '-', '+')
// from the program's folder, ".so" added when it has no extension; null with
// message 9231 for any other name or a library that does not load.
void* KtMacroLoadLibrary(const char* name);
// The same with message 8967 for a procedure that takes xy pairs.
KtStatus KtMacroWrongPairs(KtMacro* macro, int found, const char* name);
// The host of a run, when it is the program's KtMacros.
KtMacros* KtMacrosOf(KtMacro* macro);

// The factory the programs install: a new KtMacros.
std::unique_ptr<KtAppMacroHost> KtMakeMacros();
