#pragma once
// The image editor's command line: the switches as one table, and what the
// whole command line asks of the start-up.
#include <string>
#include <vector>

namespace pictavo {

// What the start-up does with the command line after the main frame shows.
enum class eStartAction {
    FileNew,        // the framework's File New (the start dialog follows)
    AwaitIpc,       // "/dde": the document arrives from another process
    NewWithoutStart,// File New, start mode and skip flag set
    FileOpen,       // the application's File Open
    OpenRecent,     // the first entry of the recent-file list
    OpenPath,       // the text, unchanged, is the project path
};

struct SwitchRow {
    const char* text;     // compared with the lower-case command line
    int startMode;        // CLumoraEngineApp::m_nStartMode afterwards
    bool skipStartDialog; // CLumoraEngineApp::m_bSkipStartDialog set
    eStartAction action;
};

// "/blank", "/tutorial", "/object", "/existing", "/recent", "/new" in order.
const std::vector<SwitchRow>& SwitchTable();

inline constexpr const char* kDdeSwitch = "/dde";

struct StartCommand {
    eStartAction action = eStartAction::FileNew;
    bool setsStartMode = false;
    int startMode = 1;
    bool skipStartDialog = false;
    std::string path; // OpenPath: the project, quotes taken off
};

// The command line as one text (the arguments joined by blanks).
StartCommand ParseStartCommand(const std::string& commandLine);

// The arguments after the program's name joined by blanks; an argument that
// is no valid UTF-8 keeps its bytes as they came.
std::string JoinArguments(const std::vector<std::string>& arguments);

} // namespace pictavo
