#pragma once
// Addresses of remote drawings ("ftp://", "ftps://", "http://", "https://"):
// split into their parts, checked, and shown without a password. A password
// typed into an address is taken out of it at once: it goes to the transfer
// as an option and never into a title, the recent list or a log.
#include <optional>
#include <string>
#include <string_view>

// The longest address taken.
inline constexpr size_t kRemoteAddressMaxChars = 4096;

struct KtRemoteAddress {
    std::string scheme;   // lower case: "ftp", "ftps", "http", "https"
    std::string user;     // decoded; empty: none given
    std::string password; // decoded; empty: none given
    std::string host;     // a name, an IPv4 address or "[v6]"
    int port = 0;         // 0: the scheme's own
    std::string path;     // from its "/", as given (still percent-encoded)

    // The address without user and password, for the transfer itself.
    std::string Bare() const;
    // The address as it may be shown and stored: the user kept, the
    // password never ("ftp://u@host/…").
    std::string Shown() const;
    bool IsFtp() const { return scheme == "ftp" || scheme == "ftps"; }
};

// Splits url; nothing for an address that is not one of the four schemes,
// has no host, a port outside 1 to 65535, an unclosed "[", a control
// character or an encoded NUL, a ".." segment, or is longer than the limit.
std::optional<KtRemoteAddress> KtSplitRemoteAddress(std::string_view url);
// url as it may be shown: its password taken out; a text that is no
// address of ours comes back as it is.
std::string KtRemoteShown(std::string_view url);
// The password as "DataBits" holds it: base64 of its bytes (which protects
// nothing: the settings file is the user's alone). Nothing for a text that
// is no base64.
std::optional<std::string> KtRemoteDecodeDataBits(std::string_view bits);
std::string KtRemoteEncodeDataBits(std::string_view password);
