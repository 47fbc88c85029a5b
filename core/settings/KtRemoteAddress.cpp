#include "core/settings/KtRemoteAddress.h"

#include <charconv>

namespace {

std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Percent-decoding; nothing for a broken escape or an encoded NUL.
std::optional<std::string> Decode(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return std::nullopt;
        const int hi = HexDigit(text[i + 1]);
        const int lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0))
            return std::nullopt;
        out += char(hi * 16 + lo);
        i += 2;
    }
    return out;
}

// The user as an address holds it: the characters that part an address,
// blanks and control characters encoded, so that the address reads back
// to the same user.
std::string EncodeUser(const std::string& user)
{
    std::string out;
    for (const char c : user) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '@' || c == ':' || c == '/' || c == '%' || u <= 0x20 || u == 0x7F) {
            static const char* hex = "0123456789ABCDEF";
            out += '%';
            out += hex[(static_cast<unsigned char>(c) >> 4) & 15];
            out += hex[static_cast<unsigned char>(c) & 15];
        } else {
            out += c;
        }
    }
    return out;
}

constexpr const char* kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

std::string KtRemoteAddress::Bare() const
{
    std::string text = scheme + "://" + host;
    if (port)
        text += ":" + std::to_string(port);
    return text + path;
}

std::string KtRemoteAddress::Shown() const
{
    std::string text = scheme + "://";
    if (!user.empty())
        text += EncodeUser(user) + "@";
    text += host;
    if (port)
        text += ":" + std::to_string(port);
    return text + path;
}

std::optional<KtRemoteAddress> KtSplitRemoteAddress(std::string_view url)
{
    if (url.empty() || url.size() > kRemoteAddressMaxChars)
        return std::nullopt;
    for (const char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == ' ')
            return std::nullopt;
    const size_t colon = url.find("://");
    if (colon == std::string_view::npos)
        return std::nullopt;
    KtRemoteAddress address;
    address.scheme = Lower(url.substr(0, colon));
    if (address.scheme != "ftp" && address.scheme != "ftps" && address.scheme != "http" && address.scheme != "https")
        return std::nullopt;
    std::string_view rest = url.substr(colon + 3);
    const size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    address.path = slash == std::string_view::npos ? std::string("/") : std::string(rest.substr(slash));
    if (address.path.find_first_of("?#") != std::string::npos && address.IsFtp())
        return std::nullopt;
    // The user and password end at the last "@" before the path.
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
        const std::string_view info = authority.substr(0, at);
        authority = authority.substr(at + 1);
        const size_t split = info.find(':');
        const std::optional<std::string> user = Decode(info.substr(0, split));
        const std::optional<std::string> password =
            split == std::string_view::npos ? std::optional<std::string>("") : Decode(info.substr(split + 1));
        if (!user || !password)
            return std::nullopt;
        address.user = *user;
        address.password = *password;
    }
    std::string_view portText;
    bool hasPort = false;
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos || close < 2)
            return std::nullopt;
        address.host = std::string(authority.substr(0, close + 1));
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':')
                return std::nullopt;
            portText = after.substr(1);
            hasPort = true;
        }
    } else {
        const size_t portColon = authority.find(':');
        address.host = std::string(authority.substr(0, portColon));
        if (portColon != std::string_view::npos) {
            portText = authority.substr(portColon + 1);
            hasPort = true;
        }
    }
    if (address.host.empty() || (address.host.front() != '[' && address.host.find_first_of("%\\[]@") != std::string::npos))
        return std::nullopt;
    if (hasPort) {
        int port = 0;
        const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (portText.empty() || error != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535)
            return std::nullopt;
        address.port = port;
    }
    // No segment may climb out of its folder, plainly or encoded.
    const std::optional<std::string> decodedPath = Decode(address.path);
    if (!decodedPath)
        return std::nullopt;
    size_t start = 0;
    while (start <= decodedPath->size()) {
        const size_t end = decodedPath->find('/', start);
        const std::string segment = decodedPath->substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (segment == "..")
            return std::nullopt;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return address;
}

std::string KtRemoteShown(std::string_view url)
{
    const std::optional<KtRemoteAddress> address = KtSplitRemoteAddress(url);
    return address ? address->Shown() : std::string(url);
}

std::string KtRemoteEncodeDataBits(std::string_view password)
{
    std::string out;
    size_t i = 0;
    for (; i + 2 < password.size(); i += 3) {
        const uint32_t v = (uint8_t(password[i]) << 16) | (uint8_t(password[i + 1]) << 8) | uint8_t(password[i + 2]);
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += kBase64[v & 63];
    }
    if (i + 1 == password.size()) {
        const uint32_t v = uint8_t(password[i]) << 16;
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == password.size()) {
        const uint32_t v = (uint8_t(password[i]) << 16) | (uint8_t(password[i + 1]) << 8);
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> KtRemoteDecodeDataBits(std::string_view bits)
{
    if (bits.size() % 4 != 0)
        return std::nullopt;
    std::string out;
    for (size_t i = 0; i < bits.size(); i += 4) {
        uint32_t v = 0;
        int pad = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = bits[i + k];
            int d = 0;
            if (c == '=' && i + 4 == bits.size() && k >= 2) {
                ++pad;
            } else {
                const char* at = pad ? nullptr : std::char_traits<char>::find(kBase64, 64, c);
                if (!at)
                    return std::nullopt;
                d = int(at - kBase64);
            }
            v = (v << 6) | uint32_t(d);
        }
        out += char((v >> 16) & 0xFF);
        if (pad < 2)
            out += char((v >> 8) & 0xFF);
        if (pad < 1)
            out += char(v & 0xFF);
    }
    return out;
}
