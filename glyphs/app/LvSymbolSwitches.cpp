/*
 * Turns the editor's command line into a start command and defines the exchange between a second
 * start and the editor already running. LvSymbolSwitchOf parses the text into a command, a fault
 * with displayable detail, or neither. LvSymbolHandOver turns a command into the request lines to
 * send, and LvSymbolTakes decides on the receiving side what becomes of each request. No state is
 * kept between calls.
 */
#include "glyphs/app/LvSymbolSwitches.h"

#include <charconv>
#include <climits>
#include <string_view>

#include "core/app/KtIpc.h"
#include "platform/PfTextCodec.h"

namespace {

constexpr int kCmdNewSymbol = 111;
constexpr int kCmdOpenSymbol = 112;
constexpr int kCmdPaste = 352;
// The ':' of a switch is looked for from here on.
constexpr size_t kColonFrom = 4;

// A number read whole: an optional '-' and decimal digits.
enum class Number { Bad, TooLarge, Ok };
// Callers may use out only after Ok: Bad leaves it untouched, and so does TooLarge when the digit
// count alone rules the number out.
Number ReadNumber(std::string_view text, int64_t& out)
{
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty())
        return Number::Bad;
    for (char c : digits)
        if (c < '0' || c > '9')
            return Number::Bad;
    // More digits than any int holds, leading zeros aside.
    const size_t first = digits.find_first_not_of('0');
    // Ten significant digits fit int64_t, so the conversion below cannot overflow. 2147483648
    // passes here and becomes TooLarge at the final range check; 00000000007 counts as one digit.
    if (first != std::string_view::npos && digits.size() - first > 10)
        return Number::TooLarge;
    int64_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    out = negative ? -value : value;
    return out > INT_MAX || out < INT_MIN ? Number::TooLarge : Number::Ok;
}

// Text a message can show: what the switch held, made valid UTF-8 without
// control characters and cut to 64 characters.
std::string Shown(std::string_view text)
{
    // Invalid UTF-8 keeps its ASCII bytes and gets one '?' for each other byte, so the loop below
    // can take sequence lengths from lead bytes.
    std::string valid = PfTextCodec::IsValidUtf8(text) ? std::string(text) : std::string();
    if (valid.empty() && !text.empty())
        for (unsigned char c : text)
            valid += c < 0x80 ? char(c) : '?';
    std::string out;
    size_t characters = 0;
    for (size_t i = 0; i < valid.size() && characters < kLvSymbolNameMax; ++characters) {
        const unsigned char c = static_cast<unsigned char>(valid[i]);
        size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        length = std::min(length, valid.size() - i);
        if (c < 0x20 || c == 0x7F)
            out += ' ';
        else
            out.append(valid, i, length);
        i += length;
    }
    return out;
}

// A symbol name a library can hold: 1 to 64 characters of valid UTF-8
// without control characters, not only blanks.
bool GoodName(std::string_view name)
{
    if (name.empty() || !PfTextCodec::IsValidUtf8(name))
        return false;
    size_t characters = 0;
    bool blanksOnly = true;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F)
            return false;
        // Continuation bytes (10xxxxxx) are not counted, so 64 two-byte letters pass although they
        // take 128 bytes.
        if ((c & 0xC0) != 0x80)
            ++characters;
        if (c != ' ')
            blanksOnly = false;
    }
    return characters <= kLvSymbolNameMax && !blanksOnly;
}

// The command stays 0 and singleSymbol false, so a faulty switch yields no hand-over steps.
LvSymbolSwitch Faulty(LvSymbolSwitch::Fault fault, std::string_view detail)
{
    LvSymbolSwitch start;
    start.fault = fault;
    start.detail = Shown(detail);
    return start;
}

LvSymbolSwitch OpenSwitch(const std::string& line)
{
    const size_t colon = line.find(':', kColonFrom);
    // For "/open:3\nRed Maple" the number is "3" and the name "Red Maple".
    const size_t lineBreak = colon == std::string::npos ? std::string::npos : line.find('\n', colon + 1);
    if (lineBreak == std::string::npos)
        return Faulty(LvSymbolSwitch::Fault::OpenIncomplete, {});
    const std::string_view number = std::string_view(line).substr(colon + 1, lineBreak - colon - 1);
    int64_t library = 0;
    switch (ReadNumber(number, library)) {
    case Number::Bad: return Faulty(LvSymbolSwitch::Fault::OpenIncomplete, number);
    case Number::TooLarge: return Faulty(LvSymbolSwitch::Fault::OpenNoLibrary, number);
    case Number::Ok: break;
    }
    // Only the sign is checked here; comparing with the number of libraries is left to
    // LvCheckSymbolLibrary.
    if (library < 0)
        return Faulty(LvSymbolSwitch::Fault::OpenNoLibrary, number);
    const std::string_view name = std::string_view(line).substr(lineBreak + 1);
    if (name.empty())
        return Faulty(LvSymbolSwitch::Fault::OpenIncomplete, {});
    // A second line break stays in the name and is refused here as a control character.
    if (!GoodName(name))
        return Faulty(LvSymbolSwitch::Fault::OpenBadName, name);
    LvSymbolSwitch start;
    start.command = kCmdOpenSymbol;
    start.singleSymbol = true;
    start.library = int(library);
    start.name = std::string(name);
    return start;
}

LvSymbolSwitch EditSwitch(const std::string& line)
{
    const size_t colon = line.find(':', kColonFrom);
    const std::string_view number = colon == std::string::npos ? std::string_view()
                                                               : std::string_view(line).substr(colon + 1);
    int64_t objectId = 0;
    // Everything after the colon must be the number, so "/edit:12 x" is a fault. Malformed,
    // negative and too large values share one fault.
    if (ReadNumber(number, objectId) != Number::Ok || objectId < 0)
        return Faulty(LvSymbolSwitch::Fault::EditBadNumber, number);
    LvSymbolSwitch start;
    start.command = kCmdOpenSymbol;
    start.singleSymbol = true;
    start.byObject = true;
    start.objectId = int(objectId);
    return start;
}

} // namespace

LvSymbolSwitch LvSymbolSwitchOf(const std::string& commandLine)
{
    LvSymbolSwitch start;
    // These match the whole line: "/new" with a trailing blank falls through and ends as command
    // 0.
    if (commandLine.empty() || commandLine == "/new") {
        start.command = kCmdNewSymbol;
        return start;
    }
    if (commandLine == "/paste") {
        start.command = kCmdPaste;
        return start;
    }
    // Found anywhere in the line and tested before "/edit:", so a line holding both is read as an
    // open.
    if (commandLine.find("/open:") != std::string::npos)
        return OpenSwitch(commandLine);
    if (commandLine.find("/edit:") != std::string::npos)
        return EditSwitch(commandLine);
    return start;
}

std::vector<LvSymbolHandOverStep> LvSymbolHandOver(const LvSymbolSwitch& start)
{
    std::vector<LvSymbolHandOverStep> steps;
    switch (start.command) {
    case kCmdNewSymbol: steps.push_back({ KtIpcCommandLine(kCmdNewSymbol, 0), false }); break;
    case kCmdPaste:
        steps.push_back({ KtIpcAskLine(KtIpcCommandLine(kCmdNewSymbol, 0)), true });
        steps.push_back({ KtIpcCommandLine(kCmdPaste, 0), false });
        break;
    case kCmdOpenSymbol:
        // As for the paste: the running editor first starts a new symbol,
        // asking its user about the current one, and only then is given the
        // symbol to open on it.
        steps.push_back({ KtIpcAskLine(KtIpcCommandLine(kCmdNewSymbol, 0)), true });
        steps.push_back({ start.byObject ? KtIpcEditSymbolLine(start.objectId)
                                         : KtIpcOpenSymbolLine(start.library, start.name),
            false });
        break;
    default: break;
    }
    return steps;
}

// Accepts just the request shapes LvSymbolHandOver sends, so a new kind of step there needs a case
// here too.
LvSymbolTake LvSymbolTakes(const KtIpcRequest& request)
{
    switch (request.kind) {
    case KtIpcRequest::Kind::Command:
        if (request.code != 0)
            return LvSymbolTake::Ignore;
        if (request.command == kCmdNewSymbol)
            return request.asked ? LvSymbolTake::AnswerNew : LvSymbolTake::Post;
        // An asked paste is ignored: of the commands, only a new symbol gives an answer.
        return request.command == kCmdPaste && !request.asked ? LvSymbolTake::Post : LvSymbolTake::Ignore;
    case KtIpcRequest::Kind::OpenSymbol:
        return request.asked ? LvSymbolTake::Ignore : LvSymbolTake::OpenSymbol;
    case KtIpcRequest::Kind::EditSymbol:
        return request.asked ? LvSymbolTake::Ignore : LvSymbolTake::EditSymbol;
    default: return LvSymbolTake::Ignore;
    }
}
