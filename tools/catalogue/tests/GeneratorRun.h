#pragma once
// What the generator's tests share: the generator program run as the build
// runs it, and the tables read by a plain splitter of our own (not the
// generator's reader), to compare what was made against.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/platform/PfTestCommandOutput.h"
#include "tests/support/platform/PfTestFolder.h"

namespace StarterTest {

struct GeneratorResult {
    int exitCode = -1;
    std::string output; // standard and error output together
};

inline std::string Quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs verdigo-catalogue with args; the exit code and what it printed.
inline GeneratorResult RunGenerator(const std::vector<std::string>& args)
{
    std::string command = Quoted(VERDIGO_CATALOGUE_PROGRAM);
    for (const std::string& a : args)
        command += " " + Quoted(a);
    command += " 2>&1; echo \"exit=$?\"";
    GeneratorResult run;
    run.output = PfTestCommandOutput(command);
    const size_t at = run.output.rfind("exit=");
    if (at != std::string::npos) {
        run.exitCode = std::stoi(run.output.substr(at + 5));
        run.output.erase(at);
    }
    return run;
}

// One table file: its data rows, each by column name.
using TsvRow = std::map<std::string, std::string>;

inline std::vector<TsvRow> ReadTsv(const std::filesystem::path& file)
{
    std::vector<TsvRow> rows;
    std::vector<std::string> header;
    const std::string text = PfTestReadFile(file);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields(1);
        for (char c : line)
            if (c == '\t')
                fields.emplace_back();
            else
                fields.back().push_back(c);
        if (header.empty()) {
            header = fields;
            continue;
        }
        TsvRow row;
        for (size_t i = 0; i < header.size() && i < fields.size(); ++i)
            row[header[i]] = fields[i];
        rows.push_back(row);
    }
    return rows;
}

// The rows of every file of the folder whose name begins with head and
// ends in ".tsv", in name order.
inline std::vector<TsvRow> ReadTsvs(const std::filesystem::path& folder, const std::string& head)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(head, 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".tsv")
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    std::vector<TsvRow> rows;
    for (const std::string& n : names) {
        std::vector<TsvRow> more = ReadTsv(folder / n);
        rows.insert(rows.end(), more.begin(), more.end());
    }
    return rows;
}

// Every file below folder by its path inside it, with its bytes.
inline std::map<std::string, std::string> FolderFiles(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = std::filesystem::relative(entry.path(), folder).string();
        files[name] = entry.is_regular_file() ? PfTestReadFile(entry.path()) : std::string("<folder>");
    }
    return files;
}

inline std::filesystem::path FixtureTables()
{
    return std::filesystem::path(VERDIGO_SOURCE_DIR) / "tools/catalogue/tests/data/tables";
}

} // namespace StarterTest
