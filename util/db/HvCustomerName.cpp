/*
 * Builds a customer's display name from its parts and turns stored customer bytes into UTF-8. A
 * company name wins outright; otherwise the chosen option joins the person's names through
 * Builder, whose steps remove the gaps that empty parts leave. The overload without an option
 * reads the setting and hands over to the one with it.
 */
#include "util/db/HvCustomerName.h"

#include <cctype>

#include "platform/PfTextCodec.h"
#include "util/sql/CRegistry.h"

namespace {

std::string trimmed(const std::string& text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// The name is built in steps; each step first trims what was built so far.
struct Builder {
    std::string text;
    Builder& step(std::initializer_list<std::string> pieces)
    {
        // Trimming before appending swallows the separator of an empty part: "Ann", an empty
        // middle and "Ray" under option 1 go from "Ann " back to "Ann", then to "Ann Ray".
        text = trimmed(text);
        for (const std::string& p : pieces)
            text += p;
        return *this;
    }
};

} // namespace

std::string GetCustomerName(const std::string& company, const std::string& first, const std::string& middle,
                            const std::string& last, int option)
{
    // A company of white space alone counts as none.
    const std::string firm = trimmed(company);
    if (!firm.empty())
        return firm;
    const std::string initial =
        middle.empty() ? std::string() : std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(middle[0]))));
    Builder b;
    switch (option) {
    case 0:
        b.text = first;
        if (!middle.empty())
            b.step({" ", initial, "."});
        b.step({" ", last});
        break;
    case 1:
        b.text = first;
        b.step({" ", middle}).step({" ", last});
        break;
    case 2:
        // The comma belongs after a last name only, so a missing last or first name needs its own
        // form: "Ann L." or "Ray, L.".
        if (last.empty()) {
            b.text = first;
            if (!middle.empty())
                b.step({" ", initial, "."});
        } else if (first.empty()) {
            b.text = last;
            if (!middle.empty())
                b.step({", ", initial, "."});
        } else {
            b.text = last;
            b.step({", ", first});
            if (!middle.empty())
                b.step({" ", initial, "."});
        }
        break;
    case 3:
        b.text = last;
        if (!last.empty())
            b.text += ",";
        b.step({" ", first}).step({" ", middle});
        break;
    default:
        return {};
    }
    return trimmed(b.text);
}

std::string GetCustomerName(const std::string& company, const std::string& first, const std::string& middle,
                            const std::string& last)
{
    // The setting is read anew on each call.
    return GetCustomerName(company, first, middle, last, CRegistry().GetCustomerSortOption());
}

std::string CustomerText(const std::string& stored)
{
    // The test covers the whole text, so one invalid byte makes all of it read as Windows-1252.
    return PfTextCodec::IsValidUtf8(stored) ? stored : PfTextCodec::Windows1252ToUtf8(stored);
}
