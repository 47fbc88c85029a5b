// Turns a string-table text file into a C++ source with one PfModule and a
// header that names its ids.
//
// Input: UTF-8 lines "<id><TAB><name><TAB><text>"; in the text, \n, \r, \t
// and \\ stand for a line feed, a carriage return, a tab and a backslash. A
// line "<id><TAB><name>" names an id this table has no text for (another
// table supplies it). Empty lines and lines starting with '#' are skipped.
// Ids and names must be unique; a name is a C++ identifier, declared in the
// header as an inline constexpr unsigned.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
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

bool isIdentifier(const std::string& name)
{
    static const std::set<std::string> keywords = {"alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand",
        "bitor", "bool", "break", "case", "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl",
        "concept", "const", "consteval", "constexpr", "constinit", "const_cast", "continue", "co_await",
        "co_return", "co_yield", "decltype", "default", "delete", "do", "double", "dynamic_cast", "else", "enum",
        "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int", "long",
        "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq",
        "private", "protected", "public", "register", "reinterpret_cast", "requires", "return", "short", "signed",
        "sizeof", "static", "static_assert", "static_cast", "struct", "switch", "template", "this",
        "thread_local", "throw", "true", "try", "typedef", "typeid", "typename", "union", "unsigned", "using",
        "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq"};
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (name.empty() || !letter(name[0]) || keywords.count(name))
        return false;
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9'))
            return false;
    // Reserved to the implementation: "__" anywhere, "_" and a capital first.
    return name.find("__") == std::string::npos && !(name[0] == '_' && name.size() > 1 && name[1] >= 'A' && name[1] <= 'Z');
}

// The escaped text of a line, shortened for a comment of the header; quoted,
// so that a final backslash cannot continue the comment.
std::string commentOf(const std::string& escaped)
{
    constexpr size_t kMax = 60;
    size_t cut = escaped.size();
    if (cut > kMax) {
        cut = kMax;
        while (cut > 0 && (static_cast<unsigned char>(escaped[cut]) & 0xC0) == 0x80)
            --cut; // not inside a UTF-8 character
    }
    std::string comment(1, '"');
    comment.append(escaped, 0, cut);
    if (cut < escaped.size())
        comment.append("...");
    comment.push_back('"');
    return comment;
}

bool writeFile(const char* path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) {
        std::cerr << path << ": cannot write\n";
        return false;
    }
    return true;
}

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
