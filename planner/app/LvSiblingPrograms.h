#pragma once
// The programs the planner starts beside itself: the symbol editor, the
// image editor, the proposal program and the tutorials. Each is started with
// an argument vector built here (never a shell string), from the planner's
// own folder, the tutorials from the tutorials folder of the shared
// settings.
#include <string>
#include <vector>

// The argument vectors. folder is the program folder ending in a separator.
std::vector<std::string> LvSymbolEditorNew(const std::string& folder);
std::vector<std::string> LvSymbolEditorPaste(const std::string& folder);
std::vector<std::string> LvSymbolEditorEdit(const std::string& folder, int objectId);
// The library index, a line break and the symbol name travel as one argument.
std::vector<std::string> LvSymbolEditorOpen(const std::string& folder, int library, const std::string& name);
std::vector<std::string> LvImageEditor(const std::string& folder);
std::vector<std::string> LvProposalProgram(const std::string& folder);
std::vector<std::string> LvInstantProposal(const std::string& folder, int customerId, int greenhouseId);
// The tutorials program in the tutorials folder; empty while no folder is set.
std::vector<std::string> LvTutorials(const std::string& tutorialFolder);

// The command line shown for argv in the failure message: its words joined
// by blanks.
std::string LvCommandLineText(const std::vector<std::string>& argv);

// Starts argv; with wait the caller blocks until the program ends. A program
// that cannot be started shows message 10507 with its command line and the
// error number; false then.
bool LvStartSibling(const std::vector<std::string>& argv, bool wait);
