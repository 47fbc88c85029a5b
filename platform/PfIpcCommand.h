#pragma once
// The texts another process may send a program over its private socket, in
// place of the shell's DDE commands: only
//   [open("<absolute path of a project>")]
// of at most 519 characters, valid UTF-8 without NULs, a path without "..".
#include <cstddef>
#include <string>

inline constexpr size_t kPfMaxIpcCommandCharacters = 519;

// True with the path for an accepted open command; false for anything else.
bool PfParseIpcOpenCommand(const char* data, size_t size, std::string* path);

// The folder of the sockets: $XDG_RUNTIME_DIR/verdigo, else /tmp/verdigo-<uid>;
// made 0700 and refused (empty) when it is not the user's own folder alone.
std::string PfIpcSocketFolder();
