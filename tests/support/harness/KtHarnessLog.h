#pragma once
// What a harness program did, for its window tests: one line appended to the
// file KT_HARNESS_LOG names, nothing when it names none.
#include <string>

void KtHarnessLog(const std::string& line);
