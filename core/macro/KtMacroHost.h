#pragma once
// What a run of a macro asks of the host that started it: the host-level
// symbols, the running and abort-request flags, the output window, the trace
// flags and the Escape key. The macro host implements it; tests give their
// own.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "core/macro/KtSTB.h"

class PfWindow;

// Trace flags of the host (the debug operations).
inline constexpr uint32_t kMacroTraceLexeme = 0x0008;
inline constexpr uint32_t kMacroTraceStack = 0x0010;
inline constexpr uint32_t kMacroTraceMachine = 0x0020;
inline constexpr uint32_t kMacroTraceFunction = 0x0080;
inline constexpr uint32_t kMacroTraceIo = 0x0100;
inline constexpr uint32_t kMacroTraceSymbol = 0x0200;
inline constexpr uint32_t kMacroTraceActions = 0x0800;
inline constexpr uint32_t kMacroTraceRun = 0x2000;

class KtMacroHost {
public:
    KtMacroHost() : m_symbols(kSymHost) {}
    virtual ~KtMacroHost() = default;
    KtMacroHost(const KtMacroHost&) = delete;
    KtMacroHost& operator=(const KtMacroHost&) = delete;

    // The host-level list (keywords, %-constants, math functions, procedures).
    KtSymbolList& Symbols() { return m_symbols; }
    // "%zero", which a lone apostrophe's inches take.
    KtSTB* ZeroSymbol() const { return m_zero; }
    void SetZeroSymbol(KtSTB* zero) { m_zero = zero; }

    bool IsRunning() const { return m_running; }
    void SetRunning(bool running) { m_running = running; }
    // Asked by the user or the program to stop every run (result 119).
    bool IsAbortRequested() const { return m_abortRequested.load(); }
    void RequestAbort() { m_abortRequested.store(true); }
    void ClearAbortRequest() { m_abortRequested.store(false); }
    // The request itself, for the machine to read after each instruction.
    const std::atomic<bool>& AbortRequest() const { return m_abortRequested; }

    // The Escape key: a press noted since the last poll (NoteEscape, from any
    // thread), or the key held down now. The key state is asked at most every
    // 50 ms so that a tight loop stays cheap and still stops on Escape.
    void NoteEscape() { m_escapeNoted.store(true); }
    bool PollEscape();
    // The key held down now only; a noted press is left for PollEscape.
    bool PollEscapeHeld();

    virtual uint32_t TraceFlags() const { return 0; }
    // "MacroCaseSensitive".
    virtual bool CaseSensitive() const;
    // A text for the macro output window.
    virtual void Output(const std::string& /*text*/) {}
    // The status prompt of the application (saved and restored by a run).
    virtual std::string StatusPrompt() const { return m_prompt; }
    virtual void SetStatusPrompt(const std::string& prompt) { m_prompt = prompt; }
    // After an aborted run: the interactive commands above the bottom of the
    // command stack are cancelled and ended, the status line cleared.
    virtual void CancelCommands() {}
    // The active drawing's pending symbol definition is ended.
    virtual void EndPendingSymbol() {}
    // A syntax error answered Yes in the text of an edit window: that window
    // shows the faulty line selected up to the error point; false when the
    // window is no edit window (the line then goes to the status line).
    virtual bool ShowErrorInEditor(PfWindow* /*window*/, size_t /*lineStart*/, size_t /*errorPoint*/) { return false; }

protected:
    // The key held down now; the host asks the window bridge.
    virtual bool EscapeKeyDown() { return false; }

private:
    KtSymbolList m_symbols;
    KtSTB* m_zero = nullptr;
    bool m_running = false;
    std::atomic<bool> m_abortRequested{false};
    std::atomic<bool> m_escapeNoted{false};
    std::chrono::steady_clock::time_point m_lastKeyPoll{};
    std::string m_prompt;
};
