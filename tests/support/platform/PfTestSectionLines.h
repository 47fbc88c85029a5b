#pragma once
// The lines of a text file in sections, as the programs' bar files are
// written: each line with the name of the "[name]" head above it, blank
// lines and "#" comments passed over; read apart from the programs' loaders.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

struct PfTestSectionLine {
    std::string section, line;
};

inline std::vector<PfTestSectionLine> PfTestReadSectionLines(const std::string& path)
{
    std::vector<PfTestSectionLine> lines;
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::string section, line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[')
            section = line.substr(1, line.find(']') - 1);
        else
            lines.push_back({section, line});
    }
    return lines;
}
