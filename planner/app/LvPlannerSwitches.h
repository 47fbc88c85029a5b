#pragma once
// The planner's command-line switches and the hand-over of a switch to a
// planner that already runs.
#include <cstdint>
#include <string>
#include <vector>

// The start-up command a whole command line chooses: "/new" 111,
// "/existing" 112, "/precision" 842, "/property" 1778, "/walls" 1779,
// "/plot" 836, compared exactly and case-sensitively; -1 for any other line.
int LvStartCommandOf(const std::string& commandLine);

// The command lines a second start sends to the running planner for its
// start-up command, in order: a new drawing from the default template
// without the wizard (111 with code 3) unless the command opens a drawing
// itself (112), then the command with code 0. None without a command.
std::vector<std::string> LvHandOverLines(int startCommand);

// Whether the running planner takes a handed-over command: 111 with code 3,
// and the six switch commands with code 0. Other programs of the user reach
// the socket too, so nothing else is run from it.
bool LvTakesHandOver(uint16_t command, uint16_t code);

// Whether a command line without a switch names a file to open, as the
// framework reads it: a word that is not an option (which starts with '-');
// a path here may start with '/', so a mistyped switch counts as a file.
bool LvCommandLineNamesFile(const std::string& commandLine);

// The files a command line without a switch names, as LvCommandLineNamesFile
// reads its words; a whole line that names a file is that one file.
std::vector<std::string> LvCommandLineFiles(const std::string& commandLine);
