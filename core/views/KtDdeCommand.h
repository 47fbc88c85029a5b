#pragma once
// The desktop's commands to the document manager, as texts another program
// of the user sends: "[open("path")]", "[print("path")]" and
// "[printto("path","printer","driver","port")]", one per text, without
// white space. The parser only reads the text; what a command does is the
// manager's.
#include <string>
#include <string_view>

struct KtDdeCommand {
    enum class Kind { None, Open, Print, PrintTo };
    Kind kind = Kind::None;
    std::string path;
    std::string printer;
    std::string driver;
    std::string port;
};

// The command of text. Kind::None for a text that is no command of the
// manager: another prefix, no double quote right after the prefix, a path
// without its closing double quote, or a print-to command whose printer,
// driver or port is missing (it prints nothing). What follows the last
// double quote is not examined.
KtDdeCommand KtParseDdeCommand(std::string_view text);
