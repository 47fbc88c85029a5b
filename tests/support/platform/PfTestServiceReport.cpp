/*
 * Starts a program with an environment variable naming a report file, waits for that file, kills
 * the program and compares the slots it reported with two lists the test keeps. The report travels
 * as a map from slot name to implementation name, where an empty implementation means a slot that
 * is not filled. Names lose their anonymous namespace part both when read from a file and when
 * taken from this process, so the two maps can be compared directly. Failures come back as text
 * lines, not as test assertions.
 */
#include "tests/support/platform/PfTestServiceReport.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <set>
#include <thread>

#include <sys/wait.h>

#include "platform/PfProcess.h"
#include "platform/PfServiceSlots.h"
#include "tests/support/platform/PfTestFolder.h"

namespace {

// Each pass removes one occurrence and shortens the name, so the loop ends: "A::(anonymous
// namespace)::B" becomes "A::B".
std::string WithoutAnonymousNamespace(std::string name)
{
    const std::string anonymous = "(anonymous namespace)::";
    for (std::size_t at = name.find(anonymous); at != std::string::npos; at = name.find(anonymous))
        name.erase(at, anonymous.size());
    return name;
}

} // namespace

std::map<std::string, std::string> PfTestServiceSlotsNow()
{
    std::map<std::string, std::string> slots;
    for (const PfServiceSlot& slot : PfServiceSlots())
        slots[slot.name] = WithoutAnonymousNamespace(slot.implementation);
    return slots;
}

std::map<std::string, std::string> PfTestReadServiceReport(const std::filesystem::path& file)
{
    std::map<std::string, std::string> report;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // The first tab splits the line, so later tabs stay in the implementation. "x" and a tab
        // with nothing after it gives slot x an empty implementation; a line without a tab is
        // skipped.
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        report[line.substr(0, tab)] = WithoutAnonymousNamespace(line.substr(tab + 1));
    }
    return report;
}

bool PfTestWaitForServiceReport(const std::filesystem::path& file, std::chrono::milliseconds limit)
{
    // The file is looked for about every 50 ms; a limit of 0 answers false without looking.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        std::error_code ec;
        // The report is put in place whole, so a file that is there is complete.
        if (std::filesystem::exists(file, ec))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::map<std::string, std::string> PfTestProgramServiceReport(const std::vector<std::string>& argv,
    const std::filesystem::path& folder, std::chrono::milliseconds limit, std::string& why)
{
    PfTestUsePrivateUserFolders(folder);
    // The folder must not hold a services.txt from an earlier run, since the wait takes whatever
    // file has this name as the report.
    const std::filesystem::path report = folder / "services.txt";
    ::setenv("VERDIGO_SERVICE_REPORT", report.c_str(), 1);
    // The variable is set just around this start, so programs started later do not inherit it.
    const PfStartedProgram started = PfStartProgram(argv);
    ::unsetenv("VERDIGO_SERVICE_REPORT");
    if (started.pid <= 0) {
        why = "cannot start " + (argv.empty() ? std::string() : argv[0]);
        return {};
    }
    // The program is ended and reaped whether or not the report came, so the early return below
    // leaves no process behind.
    const bool written = PfTestWaitForServiceReport(report, limit);
    ::kill(started.pid, SIGKILL);
    ::waitpid(started.pid, nullptr, 0);
    if (!written) {
        why = "no service report within the time";
        return {};
    }
    return PfTestReadServiceReport(report);
}

std::vector<std::string> PfTestCheckServiceReport(const std::map<std::string, std::string>& report,
    const std::vector<PfTestFilledSlot>& filled, const std::vector<PfTestWaitingSlot>& waiting)
{
    std::vector<std::string> problems;
    std::set<std::string> listed;
    for (const PfTestFilledSlot& f : filled) {
        // Noted even when the report lacks the slot, so that the later passes know each name the
        // test gave.
        listed.insert(f.slot);
        const auto it = report.find(f.slot);
        if (it == report.end())
            problems.push_back(std::string("\"") + f.slot + "\" is not a slot of the program");
        else if (it->second != f.implementation)
            problems.push_back(std::string("\"") + f.slot + "\" holds \"" + it->second + "\", not \"" +
                               f.implementation + "\"");
    }
    for (const PfTestWaitingSlot& w : waiting) {
        // The insert fails for a slot already in filled or earlier in waiting.
        if (!listed.insert(w.slot).second)
            problems.push_back(std::string("\"") + w.slot + "\" is listed twice");
        const auto it = report.find(w.slot);
        if (it == report.end())
            problems.push_back(std::string("\"") + w.slot + "\" is not a slot of the program");
        else if (!it->second.empty())
            problems.push_back(std::string("\"") + w.slot + "\", which waited for " + w.waitsFor + ", now holds \"" +
                               it->second + "\"");
    }
    // What is left in neither list is new: with a report of a, b and c, filled naming a and
    // waiting naming b, only c gives a line here.
    for (const auto& [slot, implementation] : report)
        if (!listed.count(slot))
            problems.push_back("\"" + slot + "\" (holding \"" + implementation +
                               "\") is a new slot: fill it at start-up or list what it waits for");
    return problems;
}

std::vector<std::string> PfTestProgramServiceProblems(const std::vector<std::string>& argv,
    const std::filesystem::path& folder, std::chrono::milliseconds limit, const std::vector<PfTestFilledSlot>& filled,
    const std::vector<PfTestWaitingSlot>& waiting)
{
    std::string why;
    const std::map<std::string, std::string> report = PfTestProgramServiceReport(argv, folder, limit, why);
    // An empty map with why unset means the file came but held no line with a tab; it is a problem
    // of its own, not a report to compare.
    if (report.empty())
        return {why.empty() ? std::string("the service report names no slot") : why};
    return PfTestCheckServiceReport(report, filled, waiting);
}
