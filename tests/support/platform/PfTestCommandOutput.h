#pragma once
// What an outside tool a test runs prints.
#include <string>

// What the shell command prints on its standard output, whole; empty when it
// cannot be started.
std::string PfTestCommandOutput(const std::string& command);
