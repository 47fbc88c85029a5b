// Turns a string-table text file into a C++ source with one PfModule.
//
// Input: UTF-8 lines "<id><TAB><text>"; in the text, \n, \r, \t and \\ stand for
// a line feed, a carriage return, a tab and a backslash. Empty lines and lines
// starting with '#' are skipped. Ids must be unique.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

namespace {

bool unescape(const std::string& in, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == in.size())
            return false;
        switch (in[i]) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        default: return false;
        }
    }
    return true;
}

std::string literal(const std::string& text)
{
    std::string s = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            s += '\\';
            s += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f || c == '?') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c); // '?' escaped: no trigraphs
            s += buf;
        } else {
            s += static_cast<char>(c);
        }
    }
    return s + "\"";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: strtable_gen <strings.txt> <out.cpp> <symbol> <name>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot open\n";
        return 1;
    }
    std::map<unsigned long, std::string> table;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        size_t tab = line.find('\t');
        std::string idText = line.substr(0, tab);
        char* end = nullptr;
        errno = 0;
        unsigned long id = std::strtoul(idText.c_str(), &end, 10);
        std::string text;
        if (tab == std::string::npos || idText.empty() || *end != '\0' || errno != 0 || id > 0xFFFFFFFFul
            || !unescape(line.substr(tab + 1), text)) {
            std::cerr << argv[1] << ":" << lineNo << ": malformed entry\n";
            return 1;
        }
        if (!table.emplace(id, text).second) {
            std::cerr << argv[1] << ":" << lineNo << ": duplicate id " << id << "\n";
            return 1;
        }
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
       << "extern const PfModule " << argv[3] << "(" << literal(argv[4]) << ", kEntries, "
       << table.size() << ");\n";

    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << os.str();
    if (!out) {
        std::cerr << argv[2] << ": cannot write\n";
        return 1;
    }
    return 0;
}
