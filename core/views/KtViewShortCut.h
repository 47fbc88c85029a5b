#pragma once
// The Ctrl+Shift shortcut keys of the drawing panes: a key names a string
// value of the "Commands\ShortCut" settings (A to Z, 0 to 9, F1 to F24)
// holding a command name, which the command-name table turns into the id
// that runs.
#include <cstdint>
#include <string>

// The command name bound to key (at most 255 bytes, cut at a character);
// empty when the key has no name or no binding.
std::string KtViewShortCutName(uint32_t key);
// 1 when key has a binding.
int KtViewIsShortCutKey(uint32_t key);
// Runs the bound command (as from a shortcut key) and answers 1; 0 when the
// key has no binding, or, after message 9226 in the status line, when the
// name is no command.
int KtViewRunShortCut(uint32_t key);
// The id of the command named name in the command-name table (KtCmds::Find);
// 0 for a name that is no command. Without the table the application looks
// the name up itself. The front installs it as the shortcuts' lookup.
int KtViewsFindCommand(const char* name);
