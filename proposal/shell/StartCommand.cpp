/*
 * Turns the start-up command line into a command id and its numbers. ChooseStartCommand tries the
 * rows of StartCommandTable against the whole raw line and also reads the project number of a
 * "/QUICKNEW" line. For "/instant" it gives only the command; the two ids come from
 * ParseInstantLine, called with the same line. FindComSwitch stands apart and works on separate
 * arguments. Bad numbers become 0 instead of an error.
 */
#include "proposal/shell/StartCommand.h"

#include <strings.h>

#include <cctype>
#include <climits>

#include "proposal/shell/ProposalIds.h"

namespace proposal {

const std::vector<StartCommandRow>& StartCommandTable()
{
    // Order matters where two rows can match: "/quicknew 5 /instant" contains "/instant", whose
    // row comes first, so it gives kCmdInstant and no project number.
    static const std::vector<StartCommandRow> table = {
        {eStartMatch::Empty, "", -1},
        {eStartMatch::Exact, "/new", kCmdNew},
        {eStartMatch::Exact, "/existing", kCmdOpen},
        {eStartMatch::Exact, "/duplicate", kCmdDuplicate},
        {eStartMatch::Exact, "/company", kCmdCompanySetup},
        {eStartMatch::Exact, "/customer", kCmdCustomerList},
        {eStartMatch::Exact, "/prices", kCmdPricesByCategory},
        {eStartMatch::Contains, "/instant", kCmdInstant},
        {eStartMatch::PrefixNoCase, "/QUICKNEW", kCmdQuickNew},
    };
    return table;
}

int ReadCommandLineInt(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long value = 0;
    bool any = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        any = true;
        value = value * 10 + (text[i] - '0');
        // One more than INT_MAX is let through because the sign is applied later: "-2147483648" is
        // a valid int. Stopping here also keeps value from overflowing on a long run of digits.
        if (value > static_cast<long long>(INT_MAX) + 1)
            return 0; // beyond an int: no usable number
    }
    if (!any)
        return 0;
    value = negative ? -value : value;
    // Refuses a positive 2147483648, which the test in the loop lets pass.
    if (value > INT_MAX || value < INT_MIN)
        return 0;
    return static_cast<int>(value);
}

StartChoice ChooseStartCommand(const std::string& line)
{
    StartChoice choice;
    for (const StartCommandRow& row : StartCommandTable()) {
        bool hit = false;
        switch (row.match) {
        case eStartMatch::Empty: hit = line.empty(); break;
        case eStartMatch::Exact: hit = line == row.text; break;
        case eStartMatch::Contains: hit = line.find(row.text) != std::string::npos; break;
        case eStartMatch::PrefixNoCase: {
            const size_t n = std::char_traits<char>::length(row.text);
            // The length test also guarantees that substr(n) below starts within the line.
            hit = line.size() >= n && ::strncasecmp(line.c_str(), row.text, n) == 0;
            if (hit) {
                std::string rest = line.substr(n);
                // Trimmed and read as a whole number: junk after it gives 0.
                size_t b = 0, e = rest.size();
                while (b < e && std::isspace(static_cast<unsigned char>(rest[b])))
                    ++b;
                while (e > b && std::isspace(static_cast<unsigned char>(rest[e - 1])))
                    --e;
                rest = rest.substr(b, e - b);
                size_t k = (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) ? 1 : 0;
                // False for an empty rest or a lone sign. The check is stricter than
                // ReadCommandLineInt, which would read "17junk" as 17; here it gives 0, while the
                // command still matches.
                bool digits = k < rest.size();
                for (; k < rest.size(); ++k)
                    digits = digits && std::isdigit(static_cast<unsigned char>(rest[k]));
                choice.quickNewProject = digits ? ReadCommandLineInt(rest) : 0;
            }
            break;
        }
        }
        if (hit) {
            choice.command = row.command;
            return choice;
        }
    }
    return choice;
}

InstantIds ParseInstantLine(const std::string& line)
{
    InstantIds ids;
    const size_t first = line.find(':');
    if (first == std::string::npos)
        return ids;
    const size_t second = line.find(':', first + 1);
    if (second == std::string::npos) {
        // With one colon only the customer is given: "/instant:12" leaves the project at 0.
        ids.customer = ReadCommandLineInt(line.substr(first + 1));
        return ids;
    }
    ids.customer = ReadCommandLineInt(line.substr(first + 1, second - first - 1));
    // A third colon ends the number, so "/instant:1:2:3" gives project 2.
    ids.project = ReadCommandLineInt(line.substr(second + 1));
    return ids;
}

eComSwitch FindComSwitch(const std::vector<std::string>& arguments)
{
    // The first argument that is a known switch decides; others are passed over. The name after
    // "/" or "-" must match in full, in any case.
    for (const std::string& a : arguments) {
        if (a.size() < 2 || (a[0] != '/' && a[0] != '-'))
            continue;
        const char* name = a.c_str() + 1;
        if (::strcasecmp(name, "Embedding") == 0)
            return eComSwitch::Embedding;
        if (::strcasecmp(name, "Automation") == 0)
            return eComSwitch::Automation;
        if (::strcasecmp(name, "Register") == 0 || ::strcasecmp(name, "Regserver") == 0)
            return eComSwitch::Register;
        if (::strcasecmp(name, "Unregister") == 0 || ::strcasecmp(name, "Unregserver") == 0)
            return eComSwitch::Unregister;
    }
    return eComSwitch::None;
}

} // namespace proposal
