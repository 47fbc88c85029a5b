// What reaches the planner from outside at its start and while it runs: its
// command line, compared with the six switches, and the lines other programs
// of the user send over its socket, of which only a handed-over switch is
// taken. A chosen command is one of the switches, the lines a second start
// sends for it are all taken, and a taken request is a switch command or the
// new drawing of a start.
#include <cstdlib>
#include <string>

#include "core/app/KtIpc.h"
#include "fuzz/support/FuzzSeeds.h"
#include "planner/app/LvPlannerSwitches.h"

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "/walls",
        "/WALLS",
        "/existing",
        "/walls extra",
        std::string(10000, 'w'),
        "\xff\xfe/walls",
        "garden.vdn",
        "\"my garden.vdn\" -x",
        "command 111 3",
        "command 1779 0",
        "command 101 0",
        "command 9999 0",
        "command 111 -1",
        "command 111 65536",
        "command 1779 3",
        "front",
        "command " + std::string(1 << 20, '1'),
        std::string(1 << 20, 'c'),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    const int command = LvStartCommandOf(text);
    const std::vector<std::string> lines = LvHandOverLines(command);
    if ((command == -1) != lines.empty())
        std::abort();
    for (const std::string& line : lines) {
        const KtIpcRequest request = KtIpcParse(line);
        if (request.kind != KtIpcRequest::Kind::Command || !LvTakesHandOver(request.command, request.code))
            std::abort();
    }
    (void)LvCommandLineNamesFile(text);

    const KtIpcRequest request = KtIpcParse(text);
    if (request.kind == KtIpcRequest::Kind::Command && LvTakesHandOver(request.command, request.code)) {
        const bool newDrawing = request.command == 111 && request.code == 3;
        if (!newDrawing && (request.code != 0 || LvHandOverLines(request.command).empty()))
            std::abort();
    }
    return 0;
}
