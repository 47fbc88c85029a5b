#pragma once
// What the generator's tests share: the generator program run as the build
// runs it, the files of a made catalogue, the fixture tables.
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
