#pragma once
// The private home of a harness program a window test starts.
#include <filesystem>
#include <string>

// Makes <folder>/home with the program's settings folder (config/Halvern)
// and its runtime folder (run, the owner's only, as the session's is), and
// points XDG_CONFIG_HOME, XDG_RUNTIME_DIR and KT_HARNESS_LOG there for the
// programs this process starts; the path of the log the harness writes.
std::string PfTestHarnessHome(const std::filesystem::path& folder);
