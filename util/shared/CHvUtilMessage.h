#pragma once
// Message boxes with an optional beep, an append-only text log, error
// records that report themselves, and a stopwatch.
#include <chrono>
#include <string>

// A message box's style: the low 12 bits are the system's box flags
// (buttons 0x0–0xF, icon 0x10–0xF0, default button 0x100–0xF00); a negative
// kind beeps first.
enum class kMessageBox : int {
    Ok = 0x0,
    OkCancel = 0x1,
    YesNoCancel = 0x3,
    YesNo = 0x4,
    IconError = 0x10,
    IconQuestion = 0x20,
    IconWarning = 0x30,
    IconInformation = 0x40,
    Beep = static_cast<int>(0x80000000u),
};
constexpr kMessageBox operator|(kMessageBox a, kMessageBox b)
{
    return static_cast<kMessageBox>(static_cast<int>(a) | static_cast<int>(b));
}

class CHvUtilMessage {
public:
    // Shows text through the window bridge and returns the answer (1 OK,
    // 2 Cancel, 6 Yes, 7 No, as the system numbers them).
    static int MessageBoxA(const char* text, kMessageBox kind);
    // Writes text and CR LF at the end of the file at path, creating it when
    // missing; keep false replaces the whole file with that one line (through
    // the atomic save, so a failed write leaves the old file). False when the
    // file cannot be written.
    static bool LogFile(const char* text, const char* path, bool keep);
};

enum class kDestination : int { MessageBox = 1, LogFile = 2, Database = 3 };

class CHvUtilException {
public:
    enum Level : int { kFatal = 1, kWarning = 2, kInfo = 3 };

    CHvUtilException(const char* sourceFile, int line, const char* errorText, int level);
    virtual ~CHvUtilException() = default;
    CHvUtilException(const CHvUtilException&) = default;
    CHvUtilException& operator=(const CHvUtilException&) = default;

    // The report of string 3661 filled with level, error, file and line.
    std::string ReportText() const;
    // 1 message box, 2 the program's error log, 3 writeErrorToDatabase;
    // any other destination does nothing.
    void reportError(kDestination destination);
    virtual void writeErrorToDatabase() {}

    // "<program>.LOG.TXT" in the user's state folder ($XDG_STATE_HOME, else
    // ~/.local/state) under Halvern/Verdigo, the folder made when missing.
    static std::string LogPath();

private:
    std::string m_sourceFile;
    int m_line = 0;
    std::string m_errorText;
    int m_level = kInfo;
};

// A stopwatch on the steady clock, started at construction.
class CHvUtilChronograph {
public:
    CHvUtilChronograph() : m_start(std::chrono::steady_clock::now()) {}
    double ElapsedTime() const;
    // The elapsed seconds in fixed notation (the shared real-number text).
    const char* ElapsedTime(int decimals) const;
    // "It took %s seconds %s\n" with the elapsed text and label, on standard error.
    void dump(const char* label, int decimals) const;

private:
    std::chrono::steady_clock::time_point m_start;
};
