// The symbol editor's command line: the arguments joined by one blank, read
// for its start command. A faulty switch starts nothing; a chosen symbol has
// a library and a name a library can hold, or an object id; the text a
// message shows is valid UTF-8 of at most 64 characters; what a second
// start hands over reads back in the running editor as what was chosen, the
// asked new symbol first.
#include <cstdlib>
#include <string>

#include "core/app/KtIpc.h"
#include "fuzz/support/FuzzSeeds.h"
#include "glyphs/app/LvSymbolSwitches.h"
#include "platform/PfTextCodec.h"

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "",
        "/new",
        "/NEW",
        "/paste",
        "/open:3\nTree Oak",
        "/open:0\nB\xc3\xa4nk",
        "/edit:42",
        "junk",
        "/open:",
        "/open:3",
        "/open:-1\nX",
        "/open:99999999999\nX",
        "/open:3\n" + std::string(10000, 'n'),
        std::string("/open:3\nOa\0k", 12),
        "/open:3\n\xff\xfe",
        "/edit:abc",
        "/edit:2147483648",
        "/edit:-5",
        "x /edit:7 /open:2\nA",
        std::string(1 << 20, 'x'),
    };
}

namespace {

size_t Characters(const std::string& text)
{
    size_t n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const LvSymbolSwitch start = LvSymbolSwitchOf(text);
    if (start.fault != LvSymbolSwitch::Fault::None && (start.command != 0 || start.singleSymbol))
        std::abort();
    if (!PfTextCodec::IsValidUtf8(start.detail) || Characters(start.detail) > kLvSymbolNameMax)
        std::abort();
    if (start.command != 0 && start.command != 111 && start.command != 352 && start.command != 112)
        std::abort();
    if (start.command == 112) {
        if (!start.singleSymbol)
            std::abort();
        if (start.byObject && start.objectId < 0)
            std::abort();
        if (!start.byObject
            && (start.library < 0 || start.name.empty() || !PfTextCodec::IsValidUtf8(start.name)
                || Characters(start.name) > kLvSymbolNameMax))
            std::abort();
    }
    const std::vector<LvSymbolHandOverStep> steps = LvSymbolHandOver(start);
    if ((start.command == 0) != steps.empty())
        std::abort();
    // Every start command but the new symbol's first asks the running editor
    // for a new symbol; what follows is posted.
    if (start.command == 352 || start.command == 112) {
        if (steps.size() != 2 || !steps[0].asked || steps[1].asked
            || LvSymbolTakes(KtIpcParse(steps[0].line)) != LvSymbolTake::AnswerNew)
            std::abort();
    }
    for (const LvSymbolHandOverStep& step : steps) {
        const KtIpcRequest request = KtIpcParse(step.line);
        if (request.asked != step.asked || LvSymbolTakes(request) == LvSymbolTake::Ignore)
            std::abort();
        if (request.kind == KtIpcRequest::Kind::OpenSymbol && (request.library != start.library || request.text != start.name))
            std::abort();
        if (request.kind == KtIpcRequest::Kind::EditSymbol && request.objectId != start.objectId)
            std::abort();
    }
    return 0;
}
