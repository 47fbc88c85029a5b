// Turns a string-table text file into a C++ source with one PfModule and a
// header that names its ids.
//
// Input: UTF-8 lines "<id><TAB><name><TAB><text>"; in the text, \n, \r, \t
// and \\ stand for a line feed, a carriage return, a tab and a backslash. A
// line "<id><TAB><name>" names an id this table has no text for (another
// table supplies it). Empty lines and lines starting with '#' are skipped.
// Ids and names must be unique; a name is a C++ identifier, declared in the
// header as an inline constexpr unsigned.
#include "tools/strtable/GenText.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>

using namespace gentext;

namespace {

struct Named {
    std::string name;
    std::string comment; // empty: the table has no text for the id
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::cerr << "usage: strtable_gen <strings.txt> <out.cpp> <out.h> <symbol> <name>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot open\n";
        return 1;
    }
    std::map<unsigned long, std::string> table;
    std::map<unsigned long, Named> names;
    std::map<std::string, int> lineOfName;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const size_t tab = line.find('\t');
        const size_t tab2 = tab == std::string::npos ? tab : line.find('\t', tab + 1);
        std::string idText = line.substr(0, tab);
        char* end = nullptr;
        errno = 0;
        unsigned long id = std::strtoul(idText.c_str(), &end, 10);
        if (tab == std::string::npos || idText.empty() || idText[0] < '0' || idText[0] > '9' || *end != '\0'
            || errno != 0 || id > 0xFFFFFFFFul) {
            std::cerr << argv[1] << ":" << lineNo << ": malformed entry (expected <id><TAB><name><TAB><text>)\n";
            return 1;
        }
        const std::string name = line.substr(tab + 1, tab2 == std::string::npos ? std::string::npos : tab2 - tab - 1);
        if (!isIdentifier(name)) {
            std::cerr << argv[1] << ":" << lineNo << ": bad name \"" << name << "\" of id " << id
                      << " (a C++ identifier is needed)\n";
            return 1;
        }
        if (auto [at, fresh] = lineOfName.emplace(name, lineNo); !fresh) {
            std::cerr << argv[1] << ":" << lineNo << ": duplicate name " << name << " (first on line " << at->second
                      << ")\n";
            return 1;
        }
        if (names.count(id)) {
            std::cerr << argv[1] << ":" << lineNo << ": duplicate id " << id << "\n";
            return 1;
        }
        Named named{name, {}};
        if (tab2 != std::string::npos) {
            std::string text;
            if (!unescape(line.substr(tab2 + 1), text)) {
                std::cerr << argv[1] << ":" << lineNo << ": malformed text (unknown escape)\n";
                return 1;
            }
            table.emplace(id, text);
            named.comment = commentOf(line.substr(tab2 + 1));
        }
        names.emplace(id, std::move(named));
    }

    std::ostringstream os;
    os << "// Generated from " << argv[1] << "; do not edit.\n"
       << "#include \"platform/PfStringTable.h\"\n\n"
       << "namespace {\nconst PfStringEntry kEntries[] = {\n";
    for (const auto& [id, text] : table)
        os << "    {" << id << "u, " << literal(text) << "},\n";
    if (table.empty())
        os << "    {0u, nullptr},\n";
    os << "};\n} // namespace\n\n"
       << "extern const PfModule " << argv[4] << "(" << literal(argv[5]) << ", kEntries, "
       << table.size() << ");\n";

    std::ostringstream hs;
    hs << "// Generated from the string table " << argv[5] << "; do not edit.\n"
       << "// The ids of its texts by name.\n"
       << "#pragma once\n\n";
    for (const auto& [id, named] : names) {
        hs << "inline constexpr unsigned " << named.name << " = " << id << "u;";
        hs << (named.comment.empty() ? std::string(" // no text in this table") : " // " + named.comment) << "\n";
    }
    return writeFile(argv[2], os.str()) && writeFile(argv[3], hs.str()) ? 0 : 1;
}
