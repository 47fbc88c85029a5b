/*
 * Runs unzip on the archive and splits its captured listing into one name per line.
 */
#include "tests/support/platform/PfTestZipEntries.h"

#include <sstream>

#include "platform/PfProcess.h"

std::vector<std::string> PfTestZipEntries(const std::filesystem::path& archive)
{
    std::string listing;
    const std::optional<int> status = PfRunProgram({"unzip", "-Z1", archive.string()}, &listing);
    // Without a zero exit status the listing is dropped whole, never returned in part.
    if (!status || *status != 0)
        return {};
    std::vector<std::string> names;
    std::istringstream lines(listing);
    std::string name;
    while (std::getline(lines, name)) {
        if (!name.empty() && name.back() == '\r')
            name.pop_back();
        names.push_back(name);
    }
    return names;
}
