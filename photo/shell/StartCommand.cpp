#include "photo/shell/StartCommand.h"

#include <algorithm>
#include <cctype>

namespace pictavo {

const std::vector<SwitchRow>& SwitchTable()
{
    static const std::vector<SwitchRow> rows = {
        {"/blank", -1, true, eStartAction::NewWithoutStart},
        {"/tutorial", 3, true, eStartAction::NewWithoutStart},
        {"/object", 0, true, eStartAction::NewWithoutStart},
        {"/existing", -1, false, eStartAction::FileOpen},
        {"/recent", -1, false, eStartAction::OpenRecent},
        {"/new", 6, false, eStartAction::FileNew},
    };
    return rows;
}

StartCommand ParseStartCommand(const std::string& commandLine)
{
    StartCommand command;
    if (commandLine.empty()) {
        command.action = eStartAction::FileNew;
        return command;
    }
    if (commandLine == kDdeSwitch) {
        command.action = eStartAction::AwaitIpc;
        return command;
    }
    // Only ASCII letters change case, so a path's other bytes stay as they are.
    std::string lower = commandLine;
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](unsigned char c) { return static_cast<char>(c < 0x80 ? std::tolower(c) : c); });
    for (const SwitchRow& row : SwitchTable()) {
        if (lower != row.text)
            continue;
        command.action = row.action;
        command.setsStartMode = true;
        command.startMode = row.startMode;
        command.skipStartDialog = row.skipStartDialog;
        return command;
    }
    // The framework takes a path in double quotes.
    command.action = eStartAction::OpenPath;
    command.path = commandLine;
    if (command.path.size() >= 2 && command.path.front() == '"' && command.path.back() == '"')
        command.path = command.path.substr(1, command.path.size() - 2);
    return command;
}

std::string JoinArguments(const std::vector<std::string>& arguments)
{
    std::string line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0)
            line += ' ';
        line += arguments[i];
    }
    return line;
}

} // namespace pictavo
