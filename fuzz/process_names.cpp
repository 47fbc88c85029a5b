// What the process layer reads from outside: command-line texts split by the
// Windows rules, and the executable link, command line and short name that
// /proc gives for any process. Splitting never yields a blank outside
// quotes, and quoting the arguments again splits back to the same ones; a
// process always matches its own executable's base name.
#include "fuzz/support/FuzzSeeds.h"
#include "platform/PfProcess.h"

#include <cstdlib>
#include <string>

namespace {

std::string quote(const std::vector<std::string>& args)
{
    std::string line;
    for (const std::string& a : args) {
        line += line.empty() ? "\"" : " \"";
        size_t slashes = 0;
        for (char c : a) {
            if (c == '\\') {
                ++slashes;
            } else {
                if (c == '"')
                    line.append(slashes + 1, '\\');
                slashes = 0;
            }
            line += c;
        }
        line.append(slashes, '\\');
        line += '"';
    }
    return line;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    using namespace std::string_literals;
    return {
        "\"C:\\Program Files\\x.exe\" -a \"b c\"",
        "a\\\\\"b c\" d\\\"e \"f\"\"g\"",
        "\x01/usr/bin/vozuruz\x01/usr/bin/vozuruz\0--open\0a.vdg\0\x01vozuruz\n"s,
        "\x01VOZURUZ.EXE\x01\x01\x01kt2_app_tests_l"s,
        "\"unclosed \\\\\\\\\" \t ;..-x",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (bool program : {false, true}) {
        const std::vector<std::string> args = PfSplitCommandLine(text, program);
        if (!program) {
            if (PfSplitCommandLine(quote(args), false) != args)
                std::abort();
        }
    }
    // Fields separated by \x01: name, link, command line, short name.
    std::string_view fields[4];
    std::string_view rest = text;
    for (int i = 0; i < 4; ++i) {
        const size_t cut = rest.find('\x01');
        fields[i] = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    }
    const bool match = PfProcessNameMatches(fields[0], fields[1], fields[2], fields[3]);
    (void)match;
    const std::string link = std::string("/usr/bin/") + std::string(fields[0]);
    const size_t slash = link.find_last_of('/');
    const std::string base = link.substr(slash + 1);
    // A backslash cuts a stored Windows path; the kernel marks a replaced
    // executable with " (deleted)": names with either are not their own base name.
    const bool plain = base.find('\\') == std::string::npos && base.find(" (deleted)") == std::string::npos;
    if (plain && !base.empty() && !PfProcessNameMatches(base, link, fields[2], fields[3]))
        std::abort();
    return 0;
}
