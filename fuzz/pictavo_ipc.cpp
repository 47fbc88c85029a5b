// The texts the image editor takes from outside: open commands from another
// process over its socket and the command line. An accepted command is short,
// valid UTF-8, an absolute path without "..", and the command line always
// gives one of its actions.
#include "fuzz/support/FuzzSeeds.h"
#include "photo/shell/IpcCommand.h"
#include "photo/shell/StartCommand.h"
#include "platform/PfTextCodec.h"

#include <cstdlib>

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "[open(\"/home/user/Garden.vdp\")]",
        "[open(\"../x\")]",
        "[open(\"/a/../b.vdp\")]",
        std::string("[open(\"/a\0b\")]", 14),
        "[open(\"/Gr\xc3\xbc\xc3\x9f" "e.vdp\")]",
        "[open(\"/\xc3\x28\")]",
        "/BLANK",
        "/blank ",
        "\"/home/user/My Garden.vdp\"",
        "/dde",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    std::string path;
    if (pictavo::ParseIpcOpenCommand(text, size, &path)) {
        if (path.empty() || path[0] != '/' || !PfTextCodec::IsValidUtf8(path))
            std::abort();
        if (path.find('\0') != std::string::npos || path == "/.." || path.find("/../") != std::string::npos ||
            (path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0))
            std::abort();
        if (path.size() > size)
            std::abort();
    }
    const pictavo::StartCommand command = pictavo::ParseStartCommand(std::string(text, size));
    if (command.action == pictavo::eStartAction::OpenPath && command.path.size() > size)
        std::abort();
    if (size == 0 && command.action != pictavo::eStartAction::FileNew)
        std::abort();
    return 0;
}
