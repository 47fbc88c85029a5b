#pragma once
// What the DXF tests share: running the system's Python with ezdxf (and
// ogrinfo), and DXF text built from groups by hand.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Runs a command through the shell; its standard output (and error, with
// "2>&1" in the command) and exit status.
inline std::pair<int, std::string> DxfTestRun(const std::string& command)
{
    std::string out;
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p)
        return {-1, out};
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
        out.append(buf.data(), n);
    int status = ::pclose(p);
    return {status, out};
}

inline std::string DxfTestQuote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

// Writes script into folder and runs it with the system's Python (the one
// with ezdxf), passing args.
inline std::pair<int, std::string> DxfTestPython(const std::filesystem::path& folder, const std::string& script,
                                                 const std::vector<std::string>& args)
{
    std::filesystem::path file = folder / "script.py";
    std::ofstream(file) << script;
    std::string cmd = "/usr/bin/python3 " + DxfTestQuote(file.string());
    for (const auto& a : args)
        cmd += " " + DxfTestQuote(a);
    return DxfTestRun(cmd + " 2>&1");
}

// An ASCII DXF from groups: each code on its line, each value on the next.
inline std::string DxfTestText(const std::vector<std::pair<int, std::string>>& groups)
{
    std::string s;
    for (const auto& [code, value] : groups)
        s += std::to_string(code) + "\n" + value + "\n";
    return s;
}

// The world points a fixture's ".expected" file lists, as ezdxf computed them
// when it wrote the fixture: (layer, role) -> x, y, z.
using DxfTestWorldPoints = std::map<std::pair<std::string, std::string>, std::array<double, 3>>;
inline DxfTestWorldPoints DxfTestReadWorldPoints(const std::filesystem::path& file)
{
    DxfTestWorldPoints points;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string layer, role;
        std::array<double, 3> p{};
        if (row >> layer >> role >> p[0] >> p[1] >> p[2])
            points[{layer, role}] = p;
    }
    return points;
}

// The fixture folder of the DXF tests (core/dxf/tests/data).
inline std::filesystem::path DxfTestData(const std::string& name)
{
#ifdef KT_DXF_TEST_DATA
    return std::filesystem::path(KT_DXF_TEST_DATA) / name;
#else
    return std::filesystem::path(name);
#endif
}
