#pragma once
// The command that runs once start-up is over, chosen from the raw command
// line (the text after the program name).
#include <string>
#include <vector>

namespace proposal {

// How a row of the table matches the line.
enum class eStartMatch { Empty, Exact, Contains, PrefixNoCase };

struct StartCommandRow {
    eStartMatch match;
    const char* text;
    int command;
};

// The rows in the order they are tried; the first that matches wins, and a
// line no row matches gives none (-1).
const std::vector<StartCommandRow>& StartCommandTable();

struct StartChoice {
    int command = -1;
    int quickNewProject = 0; // for "/QUICKNEW" only
};

StartChoice ChooseStartCommand(const std::string& line);

// A number as the command line gives it: optional blanks, an optional sign
// and digits, read up to the first other character; 0 when there is no
// number or it does not fit an int.
int ReadCommandLineInt(const std::string& text);

// "/instant:<customer>:<project>": the customer id is the text between the
// first and the second colon, the project id the text after the second.
struct InstantIds {
    int customer = 0;
    int project = 0;
};
InstantIds ParseInstantLine(const std::string& line);

// The framework's switches of a start by COM and of registration.
enum class eComSwitch { None, Embedding, Automation, Register, Unregister };
eComSwitch FindComSwitch(const std::vector<std::string>& arguments);

} // namespace proposal
