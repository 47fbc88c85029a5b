#include "tests/support/platform/PfTestHarnessHome.h"

#include <cstdlib>

std::string PfTestHarnessHome(const std::filesystem::path& folder)
{
    const std::filesystem::path home = folder / "home";
    std::filesystem::create_directories(home / "config" / "Halvern");
    std::filesystem::create_directories(home / "run");
    std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
    const std::string log = (home / "log.txt").string();
    ::setenv("KT_HARNESS_LOG", log.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    // Recovery copies, logs and crash reports of one test stay its own: a
    // harness killed by one test leaves nothing the next one is offered.
    std::filesystem::create_directories(home / "state");
    ::setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
    return log;
}
