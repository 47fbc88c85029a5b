// The desktop's commands to the document manager as another program sends
// them: any bytes. A command read gives back exactly the text it was read
// from (its prefix, the double-quoted texts and their separators), no text
// holds a double quote, the same text read again gives the same command, and
// an open or print command is refused only when its path has no closing
// double quote.
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/views/KtDdeCommand.h"
#include "fuzz/support/FuzzSeeds.h"

namespace {

const char* PrefixOf(KtDdeCommand::Kind kind)
{
    switch (kind) {
    case KtDdeCommand::Kind::Open:
        return "[open(\"";
    case KtDdeCommand::Kind::Print:
        return "[print(\"";
    case KtDdeCommand::Kind::PrintTo:
        return "[printto(\"";
    default:
        return "";
    }
}

// The text a command is written as, up to its last double quote.
std::string Written(const KtDdeCommand& command)
{
    std::string text = std::string(PrefixOf(command.kind)) + command.path + "\"";
    if (command.kind == KtDdeCommand::Kind::PrintTo)
        for (const std::string* field : {&command.printer, &command.driver, &command.port})
            text += ",\"" + *field + "\"";
    return text;
}

bool Same(const KtDdeCommand& a, const KtDdeCommand& b)
{
    return a.kind == b.kind && a.path == b.path && a.printer == b.printer && a.driver == b.driver && a.port == b.port;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "[open(\"/home/ann/Garden.vdn\")]",
        "[open(/home/ann/Garden.vdn)]",
        "[open(\"/home/ann/Garden.vdn",
        "[print(\"/home/ann/Garden.vdn\")]",
        "[printto(\"/p.vdn\",\"Office\",\"PS\",\"lp0\")]",
        "[printto(\"/p.vdn\",\"Office\",\"PS\")]",
        "[printto(\"/p.vdn\"\"Office\",\"PS\",\"lp0\")]",
        "[open(\"" + std::string(1023, 'g') + "\")]",
        "[open(\"/g\xff\xfe.vdn\")]",
        std::string("[open(\"/g\0.vdn\")]", 17),
        "[run2(\"Macro\", 3)]",
        "[ open(\"/g.vdn\")]",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const KtDdeCommand command = KtParseDdeCommand(text);
    if (command.kind == KtDdeCommand::Kind::None) {
        // An open or print command with a closing quote is always read.
        for (std::string_view prefix : {std::string_view("[open(\""), std::string_view("[print(\"")})
            if (text.substr(0, prefix.size()) == prefix && text.find('"', prefix.size()) != std::string_view::npos)
                std::abort();
        if (!command.path.empty() || !command.printer.empty() || !command.driver.empty() || !command.port.empty())
            std::abort();
        return 0;
    }
    for (const std::string* field : {&command.path, &command.printer, &command.driver, &command.port})
        if (field->find('"') != std::string::npos)
            std::abort();
    const std::string written = Written(command);
    if (text.substr(0, written.size()) != written)
        std::abort();
    if (!Same(KtParseDdeCommand(written), command))
        std::abort();
    return 0;
}
