#pragma once
// Reads the hand-written record fixtures of data/records: hexadecimal bytes,
// "#" comments to the end of the line, and "@file" lines that stand for
// another fixture's bytes.
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

inline std::vector<uint8_t> KtTblHexRecord(const std::string& name)
{
    const std::string folder = std::string(KT_TABLES_TEST_DATA) + "/records/";
    std::ifstream in(folder + name);
    if (!in)
        throw std::runtime_error("no fixture " + name);
    std::vector<uint8_t> bytes;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            if (word[0] == '@') {
                const std::vector<uint8_t> part = KtTblHexRecord(word.substr(1));
                bytes.insert(bytes.end(), part.begin(), part.end());
                continue;
            }
            if (word.size() != 2 || !std::isxdigit(static_cast<unsigned char>(word[0])) ||
                !std::isxdigit(static_cast<unsigned char>(word[1])))
                throw std::runtime_error("bad byte " + word + " in " + name);
            bytes.push_back(static_cast<uint8_t>(std::stoul(word, nullptr, 16)));
        }
    }
    return bytes;
}
