// The texts the application object takes from other programs of the user and
// from its settings: socket lines, run2 command texts and the stored main
// frame rectangle. Accepted requests stay within their bounds, a notice
// travels back and forth unchanged, and every placement is a rectangle of
// at least 10 by 10.
#include <cstdlib>
#include <string>

#include "core/app/KtAppFront.h"
#include "core/app/KtIpc.h"
#include "core/util/KtGrammar.h"
#include "fuzz/support/FuzzSeeds.h"
#include "platform/PfTextCodec.h"

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "front",
        "run2 Garden",
        "run2 a'b",
        "dde [run2(\"Garden\", 5)]",
        "dde [run2(\"Gr\xc3\xbcn\")] tail",
        "dde [run2(\"unterminated",
        "symbol 1f 012020370a4f616b",
        "symbol 0 0a2020370a4f616b",
        "symbol zz 01",
        "command 111 3",
        "command 1779 0",
        "command 424242 0",
        "command 111 -1",
        "command 0111 3",
        "command " + std::string(1 << 20, '7'),
        "[run2(\"Roses\",-3)]",
        "-5 10 800 600",
        "a b c",
        "1e12 0 5 5",
        "2147483000 2147483000 2147483647 5",
        "10,20,15,25",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    const KtIpcRequest request = KtIpcParse(line);
    switch (request.kind) {
    case KtIpcRequest::Kind::Run2:
        if (request.text.empty() || request.text.size() > 256 || !PfTextCodec::IsValidUtf8(request.text))
            std::abort();
        break;
    case KtIpcRequest::Kind::Dde:
        if (request.text.empty() || request.text.size() > 1024 || !PfTextCodec::IsValidUtf8(request.text))
            std::abort();
        break;
    case KtIpcRequest::Kind::Symbol: {
        if (request.text.size() > 512 || request.text.find('\n', 1) == std::string::npos)
            std::abort();
        const KtIpcRequest again = KtIpcParse(KtIpcSymbolLine(request.param, request.text));
        if (again.kind != KtIpcRequest::Kind::Symbol || again.text != request.text || again.param != request.param)
            std::abort();
        break;
    }
    case KtIpcRequest::Kind::Command: {
        // An asked command is the same line behind "ask ".
        const std::string plain = KtIpcCommandLine(request.command, request.code);
        const KtIpcRequest again = KtIpcParse(request.asked ? KtIpcAskLine(plain) : plain);
        if (line != (request.asked ? KtIpcAskLine(plain) : plain) || again.kind != KtIpcRequest::Kind::Command
            || again.command != request.command || again.code != request.code || again.asked != request.asked)
            std::abort();
        break;
    }
    default: break;
    }

    const std::string text = line.substr(0, line.find('\0'));
    std::string name;
    int kind = 0;
    if (KtParseDdeRun2(text.c_str(), name, kind)
        && (name.size() > 4 * KtGrammar::kMaxToken || !PfTextCodec::IsValidUtf8(name)))
        std::abort();

    const KtRect work{ 0, 0, 1920, 1040 };
    for (const KtRect* area : { &work, static_cast<const KtRect*>(nullptr) }) {
        const KtRect r = KtAppPlacementRect(area, text.c_str());
        if (int64_t(r.right) - r.left < 10 || int64_t(r.bottom) - r.top < 10)
            std::abort();
    }
    return 0;
}
