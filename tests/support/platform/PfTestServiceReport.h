#pragma once
// The check of a program's service report (VERDIGO_SERVICE_REPORT): every
// slot the program links holds the implementation its test names, or is one
// the test lists by what it waits for, and holds nothing yet.
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// A slot the program fills and the class it fills it with ("call" for a
// call), without the "(anonymous namespace)::" of a class private to a file.
struct PfTestFilledSlot {
    const char* slot;
    const char* implementation;
};
// A slot whose implementation comes later, and what it waits for.
struct PfTestWaitingSlot {
    const char* slot;
    const char* waitsFor;
};

// The slots of this process and what each holds now, as a report gives them.
std::map<std::string, std::string> PfTestServiceSlotsNow();
// The report's slots and what each holds; empty when the file is not there.
std::map<std::string, std::string> PfTestReadServiceReport(const std::filesystem::path& file);
// Waits up to limit for the report to be written; false when it was not.
bool PfTestWaitForServiceReport(const std::filesystem::path& file, std::chrono::milliseconds limit);
// Starts the program argv as a new user (private user folders below
// folder), waits up to limit for its service report, ends the program and
// answers the report; empty, with why set, when none came.
std::map<std::string, std::string> PfTestProgramServiceReport(const std::vector<std::string>& argv,
    const std::filesystem::path& folder, std::chrono::milliseconds limit, std::string& why);
// One line per disagreement between the report and the two lists: a slot
// filled with another class or with nothing, a waiting slot that holds
// something (its wait is over: name its class), a slot in neither list (a
// new slot: fill it or say what it waits for), and a listed slot the
// program does not link. Empty when they agree.
std::vector<std::string> PfTestCheckServiceReport(const std::map<std::string, std::string>& report,
    const std::vector<PfTestFilledSlot>& filled, const std::vector<PfTestWaitingSlot>& waiting);
// The program's start and the check in one: PfTestProgramServiceReport, then
// PfTestCheckServiceReport; the one line why, when no report came.
std::vector<std::string> PfTestProgramServiceProblems(const std::vector<std::string>& argv,
    const std::filesystem::path& folder, std::chrono::milliseconds limit, const std::vector<PfTestFilledSlot>& filled,
    const std::vector<PfTestWaitingSlot>& waiting);
