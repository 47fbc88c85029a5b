// The requests the running symbol editor reads from its socket: only a
// second start's hand-overs are taken, each with bounded, checked values,
// and a taken symbol request is one the editor's own senders write alike.
#include <cstdlib>
#include <string>

#include "core/app/KtIpc.h"
#include "fuzz/support/FuzzSeeds.h"
#include "glyphs/app/LvSymbolSwitches.h"
#include "platform/PfTextCodec.h"

std::vector<std::string> VerdigoFuzzSeeds()
{
    // The 514 digits of the long open-symbol line stand for 257 bytes at two digits each, one past
    // the 256 the OpenSymbol case lets through; 2147483648 is one past the largest 32-bit int.
    return {
        "command 111 0",
        "command 352 0",
        "ask command 111 0",
        "ask ask command 111 0",
        "open-symbol 3 54726565204f616b",
        "open-symbol 2147483648 41",
        "open-symbol -1 41",
        "open-symbol 3 4f0a6b",
        "open-symbol 3 " + std::string(514, '6'),
        "edit-symbol 42",
        "edit-symbol 2147483648",
        "edit-symbol 042",
        "ask open-symbol 3 41",
        "command 119 0",
        "front",
        "run2 Macro",
        "symbol 1f 04203330350a4269726368",
        "ask " + std::string(1 << 20, 'a'),
        std::string(1 << 20, 'o'),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const KtIpcRequest request = KtIpcParse(text);
    if (request.answer)
        std::abort(); // only the server hands a connection on
    // An Invalid request has to come back with asked cleared, so a broken line is never treated as
    // a question.
    if (request.asked && request.kind == KtIpcRequest::Kind::Invalid)
        std::abort();
    switch (LvSymbolTakes(request)) {
    case LvSymbolTake::Ignore: break;
    case LvSymbolTake::Post:
        if (request.asked || request.code != 0 || (request.command != 111 && request.command != 352))
            std::abort();
        break;
    case LvSymbolTake::AnswerNew:
        if (!request.asked || request.command != 111 || request.code != 0)
            std::abort();
        break;
    case LvSymbolTake::OpenSymbol:
        // Only the text is compared after writing and parsing again, so a line spelled differently
        // from the sender's still passes if it yields the same text.
        if (request.library < 0 || request.text.empty() || request.text.size() > 256
            || !PfTextCodec::IsValidUtf8(request.text) || request.asked
            || KtIpcParse(KtIpcOpenSymbolLine(request.library, request.text)).text != request.text)
            std::abort();
        // The bytes go through unsigned char because those of a multi-byte UTF-8 character are
        // 0x80 and up; as signed values they would be negative and fail the test against 0x20.
        for (unsigned char c : request.text)
            if (c < 0x20 || c == 0x7F)
                std::abort();
        break;
    case LvSymbolTake::EditSymbol:
        // Stricter than for OpenSymbol: the input itself must equal the line the sender writes for
        // this id, so a second spelling of the same number must not be taken.
        if (request.objectId < 0 || request.asked || KtIpcEditSymbolLine(request.objectId) != text)
            std::abort();
        break;
    }
    return 0;
}
