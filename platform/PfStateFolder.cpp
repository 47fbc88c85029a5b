#include "platform/PfStateFolder.h"

#include <cstdlib>
#include <filesystem>

std::string PfSuiteStateFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    std::filesystem::path base;
    if (state && state[0] == '/') {
        base = state;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home && *home ? home : "/tmp") / ".local" / "state";
    }
    return (base / "Halvern" / "Verdigo").string();
}
