#include "core/views/KtDdeCommand.h"

namespace {

// The text from at up to the next double quote; false without one.
bool TakeQuoted(std::string_view text, size_t& at, std::string& out)
{
    const size_t end = text.find('"', at);
    if (end == std::string_view::npos)
        return false;
    out.assign(text.substr(at, end - at));
    at = end + 1;
    return true;
}

} // namespace

KtDdeCommand KtParseDdeCommand(std::string_view text)
{
    static constexpr struct {
        std::string_view prefix;
        KtDdeCommand::Kind kind;
    } kCommands[] = {
        {"[open(\"", KtDdeCommand::Kind::Open},
        {"[print(\"", KtDdeCommand::Kind::Print},
        {"[printto(\"", KtDdeCommand::Kind::PrintTo},
    };
    KtDdeCommand command;
    for (const auto& candidate : kCommands) {
        if (text.substr(0, candidate.prefix.size()) != candidate.prefix)
            continue;
        size_t at = candidate.prefix.size();
        if (!TakeQuoted(text, at, command.path))
            return {};
        if (candidate.kind == KtDdeCommand::Kind::PrintTo) {
            // Each further text follows a separator of a double quote, a
            // comma and a double quote; the path's closing quote is the
            // separator's first.
            for (std::string* field : {&command.printer, &command.driver, &command.port}) {
                if (text.substr(at, 2) != ",\"")
                    return {};
                at += 2;
                if (!TakeQuoted(text, at, *field))
                    return {};
            }
        }
        command.kind = candidate.kind;
        return command;
    }
    return {};
}
