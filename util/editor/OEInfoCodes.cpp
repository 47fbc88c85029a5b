#include "util/editor/OEInfoCodes.h"

#include <cctype>
#include <climits>

namespace {

template <class Piece>
void forEachPiece(std::string_view text, Piece piece)
{
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            piece(text.substr(start, end - start));
        start = end + 1;
    }
}

bool isHostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

} // namespace

std::vector<int> SplitInfoIds(std::string_view stored)
{
    std::vector<int> ids;
    forEachPiece(stored, [&](std::string_view piece) {
        size_t i = 0;
        while (i < piece.size() && (piece[i] == ' ' || piece[i] == '\t'))
            ++i;
        if (i == piece.size() || !std::isdigit(static_cast<unsigned char>(piece[i])))
            return;
        long long value = 0;
        for (; i < piece.size() && std::isdigit(static_cast<unsigned char>(piece[i])); ++i) {
            value = value * 10 + (piece[i] - '0');
            if (value > INT_MAX)
                return;
        }
        ids.push_back(static_cast<int>(value));
    });
    return ids;
}

std::vector<std::string> SplitInfoTexts(std::string_view shown)
{
    std::vector<std::string> texts;
    forEachPiece(shown, [&](std::string_view piece) { texts.emplace_back(piece); });
    return texts;
}

std::string JoinInfoPieces(const std::vector<std::string>& pieces)
{
    std::string out;
    for (const std::string& p : pieces) {
        if (!out.empty())
            out += ',';
        out += p;
    }
    return out;
}

std::optional<std::string> WebAddressOf(std::string_view text)
{
    // Blanks around the text are the list's, not the address's.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= ' ' || u == 0x7f)
            return std::nullopt;
    }
    std::string_view rest = text;
    bool bare = true;
    if (startsWithNoCase(text, "http://")) {
        rest.remove_prefix(7);
        bare = false;
    } else if (startsWithNoCase(text, "https://")) {
        rest.remove_prefix(8);
        bare = false;
    }
    // The host: letters, digits, "-" and ".", starting with a letter or digit;
    // then an optional port of digits; then a path, query or fragment.
    size_t i = 0;
    if (rest.empty() || !std::isalnum(static_cast<unsigned char>(rest[0])))
        return std::nullopt;
    while (i < rest.size() && isHostChar(rest[i]))
        ++i;
    if (i < rest.size() && rest[i] == ':') {
        size_t j = i + 1;
        while (j < rest.size() && std::isdigit(static_cast<unsigned char>(rest[j])))
            ++j;
        if (j == i + 1)
            return std::nullopt;
        i = j;
    }
    if (i < rest.size() && rest[i] != '/' && rest[i] != '?' && rest[i] != '#')
        return std::nullopt;
    std::string address(text);
    if (bare)
        address.insert(0, "http://");
    return address;
}
