#pragma once
// The crash report of a drawing program: its settings (342 to 345), the
// name of the command most recently started, and the report written by the
// signal handler of platform/PfCrashReport when a fatal signal arrives. The
// report goes to the user's state folder ($XDG_STATE_HOME/Halvern/Verdigo/
// <program>/pnminidump.dmp) unless setting 344 names a usable file; the
// next start tells the user where it is (message 10565). No sender program
// is ever started and nothing is uploaded: a report holds the user's work.
#include <cstdint>
#include <optional>
#include <string>

inline constexpr const char* kErrRptDumpName = "pnminidump.dmp";
// The longest text of the settings 342 to 344.
inline constexpr size_t kErrRptSettingChars = 1024;

class KtErrRpt {
public:
    KtErrRpt();
    virtual ~KtErrRpt();
    KtErrRpt(const KtErrRpt&) = delete;
    KtErrRpt& operator=(const KtErrRpt&) = delete;

    // Reads the settings and the ACMINIDUMP variable and prepares the
    // report's texts; the report is armed when the three texts are set.
    virtual void Init();
    // Installs the signal handler with the prepared texts when armed (a
    // program with windows does; a test of the start-up does not); removes
    // it when not. Whether it is installed.
    bool Install();
    // The name of the command most recently started; false when none.
    virtual bool GetAppData(std::string* text) const;
    // Keeps text as the command most recently started (also for the handler);
    // whether it is non-empty.
    virtual bool SetAppData(const char* text);
    virtual bool Reserved() const { return false; }

    const std::string& SendAppPath() const { return m_sendAppPath; }
    const std::string& SendAppArgs() const { return m_sendAppArgs; }
    const std::string& DumpFilePath() const { return m_dumpFilePath; }
    uint32_t DumpFlags() const { return m_dumpFlags; }
    uint32_t DumpType() const { return m_dumpType; }
    bool IsArmed() const { return m_armed; }
    // The folder of the running program's file, with its trailing '/'; empty
    // when it cannot be had. Tests set their own.
    std::string m_moduleFolder;
    bool m_moduleFolderSet = false;

    // The dump type for flags and the ACMINIDUMP text (null: unset): a
    // number there, masked with 0x1F, replaces flags; anything else is
    // passed over.
    static uint32_t DumpTypeFor(uint32_t flags, const char* acMiniDump);
    // The state folder of program: $XDG_STATE_HOME/Halvern/Verdigo/<program>.
    static std::string StateFolder(const std::string& program);
    // The dump file path for setting 344's text: the text when it names a
    // file that can be written in an existing folder, else the default in
    // the state folder.
    static std::string UsablePath(const std::string& setting, const std::string& fallback);
    // The report a run that crashed left at path: moved aside to
    // "<path>.old" (the older one replaced) so that it is told once; the
    // name it now has, or nothing when there is none.
    static std::optional<std::string> TakePendingReport(const std::string& path);

private:
    std::string m_sendAppPath;
    std::string m_sendAppArgs;
    std::string m_dumpFilePath;
    std::string m_fallbackPath;
    std::string m_versionText;
    uint32_t m_dumpFlags = 0;
    uint32_t m_dumpType = 0;
    bool m_armed = false;
    bool m_constructed = true;
    std::string m_appData;
};

// The program's report object.
KtErrRpt& KtTheErrRpt();
