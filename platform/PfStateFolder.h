#pragma once
// The user's state folder, where programs keep what is theirs but no
// setting: logs, recovery copies, crash reports.
#include <string>

// $XDG_STATE_HOME when it names an absolute folder, else
// $HOME/.local/state (/tmp/.local/state without a home); then the suite's
// own "Halvern/Verdigo" below it. Nothing is made.
std::string PfSuiteStateFolder();
