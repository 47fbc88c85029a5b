/*
 * Turns start-up switches into commands, writes and recognises the command lines that hand such a
 * start over, and picks file names out of a command line. One switch table serves the first three
 * jobs, so a switch added there is understood by the start, the sender and the receiver alike. The
 * file functions do not use the table and split the line by blanks and quotes.
 */
#include "planner/app/LvPlannerSwitches.h"

#include <array>
#include <filesystem>
#include <string_view>

#include "core/app/KtIpc.h"
#include "planner/app/LvPlannerCommandIds.h"

namespace {

struct Switch {
    std::string_view text;
    int command;
};

// New drawing, open drawing, precision set-up, property line wizard, walls
// wizard and import scan wizard.
constexpr int kCmdFileNew = 111;
constexpr int kCmdFileOpen = 112;
constexpr uint16_t kCodeStartUp = 3;
constexpr std::array<Switch, 6> kSwitches = { {
    { "/new", kCmdFileNew },
    { "/existing", kCmdFileOpen },
    { "/precision", 842 },
    { "/property", kLvCmdPropertyLineWizard },
    { "/walls", kLvCmdWallsWizard },
    { "/plot", kLvCmdImportScan },
} };

} // namespace

// The whole line has to equal the switch, case included: "/walls" matches, "/walls " with a
// trailing blank gives -1.
int LvStartCommandOf(const std::string& commandLine)
{
    for (const Switch& s : kSwitches)
        if (commandLine == s.text)
            return s.command;
    return -1;
}

// The order of the lines matters. For 842 the result is the new-drawing command with code 3, then
// 842 with code 0; for the open command it is the one line with code 0. A command outside the
// table, such as -1, gives an empty list.
std::vector<std::string> LvHandOverLines(int startCommand)
{
    std::vector<std::string> lines;
    bool known = false;
    for (const Switch& s : kSwitches)
        known = known || s.command == startCommand;
    if (!known)
        return lines;
    if (startCommand != kCmdFileOpen)
        lines.push_back(KtIpcCommandLine(kCmdFileNew, kCodeStartUp));
    lines.push_back(KtIpcCommandLine(uint16_t(startCommand), 0));
    return lines;
}

// The receiving side of LvHandOverLines: code 3 is accepted only with the new-drawing command,
// code 0 with any command of the table.
bool LvTakesHandOver(uint16_t command, uint16_t code)
{
    if (command == kCmdFileNew && code == kCodeStartUp)
        return true;
    if (code != 0)
        return false;
    for (const Switch& s : kSwitches)
        if (s.command == command)
            return true;
    return false;
}

// Only a leading dash marks a word as an option. Whether the file exists is not checked.
bool LvCommandLineNamesFile(const std::string& commandLine)
{
    size_t at = 0;
    while (at < commandLine.size()) {
        while (at < commandLine.size() && (commandLine[at] == ' ' || commandLine[at] == '\t'))
            ++at;
        if (at >= commandLine.size())
            return false;
        size_t end = at;
        if (commandLine[at] == '"') {
            end = commandLine.find('"', at + 1);
            if (end == std::string::npos)
                end = commandLine.size();
            if (end > at + 1)
                return true;
            // An empty pair of quotes is skipped. After an unclosed quote this is one past the
            // size, which ends the loop.
            at = end + 1;
            continue;
        }
        while (end < commandLine.size() && commandLine[end] != ' ' && commandLine[end] != '\t')
            ++end;
        if (commandLine[at] != '-')
            return true;
        at = end;
    }
    return false;
}

// The line -x "a b.dwg" c gives two names, a b.dwg and c, without the quotes.
std::vector<std::string> LvCommandLineFiles(const std::string& commandLine)
{
    // The words are joined by blanks: a whole line that is a file is one
    // name, whatever blanks it holds.
    std::error_code error;
    // The error_code overload does not throw; a failed check counts as no file and the line is
    // split.
    if (!commandLine.empty() && std::filesystem::is_regular_file(commandLine, error))
        return { commandLine };
    std::vector<std::string> files;
    size_t at = 0;
    while (at < commandLine.size()) {
        while (at < commandLine.size() && (commandLine[at] == ' ' || commandLine[at] == '\t'))
            ++at;
        if (at >= commandLine.size())
            break;
        if (commandLine[at] == '"') {
            size_t end = commandLine.find('"', at + 1);
            if (end == std::string::npos)
                end = commandLine.size();
            if (end > at + 1)
                files.push_back(commandLine.substr(at + 1, end - at - 1));
            at = end + 1;
            continue;
        }
        size_t end = at;
        while (end < commandLine.size() && commandLine[end] != ' ' && commandLine[end] != '\t')
            ++end;
        if (commandLine[at] != '-')
            files.push_back(commandLine.substr(at, end - at));
        at = end;
    }
    return files;
}
