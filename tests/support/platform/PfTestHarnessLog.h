#pragma once
// The log a harness program writes, one line an event, as its window tests
// read it: the whole text, its lines, the last line with a prefix, and counts.
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/platform/PfTestFolder.h"

class PfTestHarnessLog {
protected:
    std::string LogText() const { return PfTestReadFile(m_log); }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(LogText());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The last line beginning with prefix, empty when none.
    std::string Line(const std::string& prefix) const
    {
        std::string last;
        for (const std::string& line : Lines())
            if (line.rfind(prefix, 0) == 0)
                last = line;
        return last;
    }
    // Lines equal to line.
    std::size_t Count(const std::string& line) const
    {
        std::size_t n = 0;
        for (const std::string& l : Lines())
            n += l == line;
        return n;
    }
    // Lines beginning with prefix.
    std::size_t CountPrefix(const std::string& prefix) const
    {
        std::size_t n = 0;
        for (const std::string& l : Lines())
            n += l.rfind(prefix, 0) == 0;
        return n;
    }

    // The log file's path.
    std::string m_log;
};
