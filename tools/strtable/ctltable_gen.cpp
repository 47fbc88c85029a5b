// Turns the control-id table (resources/kt2/controls.txt) into a header of
// named control ids and a C++ source of the factory's dispatch rows.
//
// A row: id, name, family, class and text, separated by tabs; the text (the
// control's caption and tip) may be left out. The family is one of the
// control family's bases; the class a KtCtl_ class name. Empty lines and
// lines starting with '#' are skipped. Ids and names are unique; rows come
// in ascending id order, so that the factory can search them.
#include "tools/strtable/GenText.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace gentext;

namespace {

// The family bases and their enumerators in the dispatch rows.
const std::map<std::string, std::string> kFamilies = {
    {"KtCtl", "Plain"},
    {"KtCtlData", "Data"},
    {"KtCtlTable", "Table"},
    {"KtCtlCheckBox", "CheckBox"},
    {"KtCtlCommand", "Command"},
    {"KtCtlColor", "Color"},
    {"KtCtlMenu", "Menu"},
    {"KtCtlMessage", "Message"},
    {"KtCtlAnimation", "Animation"},
    {"KtCtl_DrawMethod", "DrawMethod"},
    {"KtCtl_IpeFormat", "IpeFormat"},
    {"KtCtl_Undo", "Undo"},
};

struct Row {
    long id = 0;
    std::string name, family, className, text;
};

bool number(const std::string& text, long& value)
{
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    value = std::strtol(text.c_str(), nullptr, 10);
    return true;
}

int fail(const std::string& file, int line, const std::string& message)
{
    std::cerr << file << ":" << line << ": " << message << "\n";
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: ctltable_gen <controls.txt> <out.cpp> <out.h>\n";
        return 2;
    }
    const std::string input = argv[1];
    std::ifstream in(input);
    if (!in) {
        std::cerr << input << ": cannot be read\n";
        return 1;
    }
    std::vector<Row> rows;
    std::map<std::string, int> names;
    std::set<long> ids;
    std::string line;
    int number_ = 0;
    while (std::getline(in, line)) {
        ++number_;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> f = gentext::splitTabs(line);
        if (f.size() != 4 && f.size() != 5)
            return fail(input, number_, "expected 4 or 5 fields, found " + std::to_string(f.size()));
        Row row;
        if (!number(f[0], row.id))
            return fail(input, number_, "bad id \"" + f[0] + "\"");
        row.name = f[1], row.family = f[2], row.className = f[3];
        if (f.size() == 5) {
            row.text = f[4];
            if (row.text.empty())
                return fail(input, number_, "empty text");
        }
        if (!isIdentifier(row.name) || row.name.rfind("kCtl_", 0) != 0)
            return fail(input, number_, "bad name \"" + row.name + "\"");
        if (!kFamilies.count(row.family))
            return fail(input, number_, "unknown family \"" + row.family + "\"");
        if (!isIdentifier(row.className) || row.className.rfind("KtCtl_", 0) != 0)
            return fail(input, number_, "bad class \"" + row.className + "\"");
        if (!ids.insert(row.id).second)
            return fail(input, number_, "duplicate id " + f[0]);
        if (!rows.empty() && row.id < rows.back().id)
            return fail(input, number_, "id " + f[0] + " out of order");
        auto [it, fresh] = names.emplace(row.name, number_);
        if (!fresh)
            return fail(input, number_, "duplicate name " + row.name + " (first on line " + std::to_string(it->second) + ")");
        rows.push_back(row);
    }

    std::ostringstream h;
    h << "// Generated from the control-id table; do not edit.\n"
         "// The control ids of the drawing core by name.\n"
         "#pragma once\n\n";
    for (const Row& r : rows)
        h << "inline constexpr int " << r.name << " = " << r.id << "; // " << r.className << "\n";
    h << "\ninline constexpr int kCtlTableFirstId = " << (rows.empty() ? 0 : rows.front().id) << ";\n";
    h << "inline constexpr int kCtlTableLastId = " << (rows.empty() ? 0 : rows.back().id) << ";\n";

    std::ostringstream s;
    s << "// Generated from the control-id table; do not edit.\n"
         "#include \"core/app/KtControlTable.h\"\n\n"
         "const KtControlRow kKtControlRows[] = {\n";
    for (const Row& r : rows)
        s << "    {" << r.id << ", KtCtlFamily::" << kFamilies.at(r.family) << ", " << literal(r.className) << ", "
          << literal(r.text) << "},\n";
    if (rows.empty())
        s << "    {0, KtCtlFamily::Plain, \"\", \"\"},\n";
    s << "};\n\nconst int kKtControlRowCount = " << rows.size() << ";\n";

    return writeFile(argv[2], s.str()) && writeFile(argv[3], h.str()) ? 0 : 1;
}
