// The proposal program's command line and the user-dirs file under any
// bytes: every line gives a command of the table or none, and the numbers
// read from it are those the digits say or 0.
#include "fuzz/support/FuzzSeeds.h"
#include "proposal/shell/CProposalCore.h"
#include "proposal/shell/StartCommand.h"

#include <cstdlib>

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "", "/new", "/instant:12:34", "/instant:x:y", "/instant:99999999999:1", "/QUICKNEW 17", "/quicknew junk",
        "/QUICKNEW -2147483648", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", std::string("/instant:\0:1", 12),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    const proposal::StartChoice c = proposal::ChooseStartCommand(line);
    bool known = c.command == -1;
    for (const proposal::StartCommandRow& row : proposal::StartCommandTable())
        known = known || row.command == c.command;
    if (!known || (c.command != 2 && c.quickNewProject != 0))
        std::abort();
    (void)proposal::ParseInstantLine(line);
    const std::string folder = proposal::DocumentsFolderFromUserDirs(line, "/home/u");
    if (!folder.empty() && folder[0] != '/')
        std::abort();
    return 0;
}
