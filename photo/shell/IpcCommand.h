#pragma once
// The image editor's names of the open commands another process sends over
// the private socket (the shared parser and socket folder of platform/).
#include <cstddef>
#include <string>

#include "platform/PfIpcCommand.h"

namespace pictavo {

inline constexpr size_t kMaxIpcCommandCharacters = kPfMaxIpcCommandCharacters;

inline bool ParseIpcOpenCommand(const char* data, size_t size, std::string* path)
{
    return PfParseIpcOpenCommand(data, size, path);
}

inline std::string IpcSocketFolder()
{
    return PfIpcSocketFolder();
}

} // namespace pictavo
