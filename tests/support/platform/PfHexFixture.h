#pragma once
// Byte fixtures written by hand as text: two-digit hex bytes, "text" for
// ASCII characters, XX*N for a byte repeated N times, and # comments to the
// end of the line. Fixtures so read show each field of a record on its own
// line with what it means.
#include <cctype>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

inline std::vector<std::uint8_t> PfParseHexFixture(const std::string& text)
{
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    auto hex = [&](char c) -> int {
        if (std::isdigit(static_cast<unsigned char>(c)))
            return c - '0';
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        throw std::runtime_error(std::string("hex fixture: bad character '") + c + "'");
    };
    while (i < text.size()) {
        char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '#') {
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (c == '"') {
            std::size_t end = text.find('"', i + 1);
            if (end == std::string::npos)
                throw std::runtime_error("hex fixture: unterminated text");
            out.insert(out.end(), text.begin() + static_cast<long>(i) + 1, text.begin() + static_cast<long>(end));
            i = end + 1;
        } else {
            if (i + 1 >= text.size())
                throw std::runtime_error("hex fixture: half a byte at the end");
            auto byte = static_cast<std::uint8_t>(hex(text[i]) * 16 + hex(text[i + 1]));
            i += 2;
            std::size_t count = 1;
            if (i < text.size() && text[i] == '*') {
                std::size_t used = 0;
                count = std::stoul(text.substr(i + 1), &used);
                i += 1 + used;
            }
            out.insert(out.end(), count, byte);
        }
    }
    return out;
}

inline std::vector<std::uint8_t> PfReadHexFixture(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read the fixture " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    return PfParseHexFixture(ss.str());
}
