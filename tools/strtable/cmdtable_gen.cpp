// Turns the command data table (resources/kt2/commands.txt) into a header
// of named command ids and a C++ source of constant-time tables.
//
// A row: id, name, command flags, expose rule, menu flags, style, help
// context, class, and the texts of kinds 0-3, separated by tabs. Flags are
// bit names joined by '|' (or 0); the expose rule is "-", a CAF_ name or
// "!" and a CAF_ name; the class is "-" or a KtCmd_ class name; texts use
// the string tables' escapes. A family row: "@first-last", name, fixed flag
// word ("-": none), help context ("-": none), format id ("-": none).
// Empty lines and lines starting with '#' are skipped. Ids and names are
// unique, rows lie in 20-1892, families do not overlap.
#include "tools/strtable/GenText.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/util/KtCmdFlags.h"

using namespace gentext;

namespace {

constexpr long kFirstId = 20;
constexpr long kLastId = 1892;

struct Row {
    long id = 0;
    std::string name;
    uint32_t flags = 0;
    int exposeRule = 0;
    uint32_t menuFlags = 0;
    uint32_t style = 0;
    uint32_t help = 0;
    std::string className;
    std::string texts[4];
    std::string tipEscaped; // for the header's comment
};

struct Family {
    long first = 0;
    long last = 0;
    std::string name;
    bool hasFlags = false;
    uint32_t flags = 0;
    long help = -1;
    long format = 0;
};

// A decimal number, or with hex set also one written 0x...; no octal, so
// that a leading zero never changes an id.
bool number(const std::string& text, long& value, bool hex = false)
{
    if (text.empty() || !((text[0] >= '0' && text[0] <= '9')))
        return false;
    const bool isHex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (isHex && !hex)
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text.c_str(), &end, isHex ? 16 : 10);
    return *end == '\0' && errno == 0 && value >= 0 && value <= 0xFFFFFFFFl;
}

template <size_t N>
bool bits(const std::string& text, const KtCmdBitName (&names)[N], uint32_t& value)
{
    value = 0;
    if (text == "0")
        return true;
    size_t at = 0;
    for (;;) {
        const size_t bar = text.find('|', at);
        const std::string name = text.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
        bool found = false;
        for (const KtCmdBitName& n : names)
            if (name == n.name) {
                value |= n.bit;
                found = true;
            }
        if (!found)
            return false;
        if (bar == std::string::npos)
            return true;
        at = bar + 1;
    }
}

// The expose rules, in the order of KtExposeRule.
const char* const kExposeRules[] = {"-", "CAF_3D", "!CAF_3D", "!CAF_NOMACROEDIT", "!CAF_NOMACRORUN"};
const char* const kExposeNames[] = {"Always", "With3D", "Without3D", "WithoutNoMacroEdit", "WithoutNoMacroRun"};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: cmdtable_gen <commands.txt> <out.cpp> <out.h>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot open\n";
        return 1;
    }
    std::map<long, Row> rows;
    std::vector<Family> families;
    std::map<std::string, int> lineOfName;
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        std::cerr << argv[1] << ":" << lineNo << ": " << what << "\n";
        return 1;
    };
    auto takeName = [&](const std::string& name) {
        if (!isIdentifier(name))
            return std::string("bad name \"") + name + "\"";
        if (auto [at, fresh] = lineOfName.emplace(name, lineNo); !fresh)
            return "duplicate name " + name + " (first on line " + std::to_string(at->second) + ")";
        return std::string();
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> f = gentext::splitTabs(line);
        if (line[0] == '@') {
            if (f.size() != 5)
                return fail("malformed family (expected @first-last, name, flags, help, format)");
            Family fam;
            const size_t dash = f[0].find('-');
            if (dash == std::string::npos || !number(f[0].substr(1, dash - 1), fam.first)
                || !number(f[0].substr(dash + 1), fam.last) || fam.first > fam.last)
                return fail("bad family range \"" + f[0] + "\"");
            fam.name = f[1];
            if (std::string e = takeName(f[1] + "First"); !e.empty())
                return fail(e);
            if (std::string e = takeName(f[1] + "Last"); !e.empty())
                return fail(e);
            fam.hasFlags = f[2] != "-";
            if (fam.hasFlags && !bits(f[2], kCmfBitNames, fam.flags))
                return fail("unknown command flag in \"" + f[2] + "\"");
            if (f[3] != "-" && !number(f[3], fam.help))
                return fail("bad help context \"" + f[3] + "\"");
            if (f[4] != "-" && !number(f[4], fam.format))
                return fail("bad format id \"" + f[4] + "\"");
            for (const Family& other : families)
                if (fam.first <= other.last && other.first <= fam.last)
                    return fail("family " + f[0] + " overlaps " + other.name);
            families.push_back(fam);
            continue;
        }
        if (f.size() != 12)
            return fail("malformed row (expected 12 fields, found " + std::to_string(f.size()) + ")");
        Row row;
        if (!number(f[0], row.id) || row.id < kFirstId || row.id > kLastId)
            return fail("bad id \"" + f[0] + "\" (rows hold 20-1892)");
        if (rows.count(row.id))
            return fail("duplicate id " + f[0]);
        if (std::string e = takeName(f[1]); !e.empty())
            return fail(e);
        row.name = f[1];
        if (!bits(f[2], kCmfBitNames, row.flags))
            return fail("unknown command flag in \"" + f[2] + "\"");
        row.exposeRule = -1;
        for (int i = 0; i < 5; ++i)
            if (f[3] == kExposeRules[i])
                row.exposeRule = i;
        if (row.exposeRule < 0)
            return fail("unknown expose rule \"" + f[3] + "\"");
        if (!bits(f[4], kMnfBitNames, row.menuFlags))
            return fail("unknown menu flag in \"" + f[4] + "\"");
        long style = 0;
        long help = 0;
        if (!number(f[5], style, true))
            return fail("bad style \"" + f[5] + "\"");
        if (!number(f[6], help))
            return fail("bad help context \"" + f[6] + "\"");
        row.style = uint32_t(style);
        row.help = uint32_t(help);
        if (f[7] != "-") {
            if (f[7].rfind("KtCmd_", 0) != 0 || !isIdentifier(f[7]))
                return fail("bad class \"" + f[7] + "\"");
            row.className = f[7];
        }
        for (int k = 0; k < 4; ++k)
            if (!unescape(f[8 + k], row.texts[k]))
                return fail("malformed text (unknown escape)");
        row.tipEscaped = f[11];
        rows.emplace(row.id, std::move(row));
    }

    std::ostringstream os;
    os << "// Generated from " << argv[1] << "; do not edit.\n"
       << "#include \"core/app/KtCommandTable.h\"\n\n"
       << "namespace {\n\nconst KtCommandRow kRows[] = {\n";
    for (const auto& [id, r] : rows) {
        char words[96];
        std::snprintf(words, sizeof words, "0x%Xu, KtExposeRule::%s, 0x%Xu, 0x%Xu, %uu, ", r.flags,
            kExposeNames[r.exposeRule], r.menuFlags, r.style, r.help);
        os << "    {" << id << ", " << words << (r.className.empty() ? "nullptr" : literal(r.className)) << ", {";
        for (int k = 0; k < 4; ++k)
            os << (k ? ", " : "") << literal(r.texts[k]);
        os << "}},\n";
    }
    os << "};\n\n// The row of each id of the table's range, -1 for none.\n"
       << "const int16_t kIndex[" << (kLastId - kFirstId + 1) << "] = {";
    std::vector<int> index(size_t(kLastId - kFirstId + 1), -1);
    int n = 0;
    for (const auto& [id, r] : rows)
        index[size_t(id - kFirstId)] = n++;
    for (size_t i = 0; i < index.size(); ++i)
        os << (i % 16 ? " " : "\n    ") << index[i] << ",";
    os << "\n};\n\nconst KtCommandFamily kFamilies[] = {\n";
    for (const Family& fam : families) {
        char flags[32];
        std::snprintf(flags, sizeof flags, "0x%Xu", fam.flags);
        os << "    {" << fam.first << ", " << fam.last << ", " << literal(fam.name) << ", "
           << (fam.hasFlags ? "true" : "false") << ", " << flags << ", " << fam.help << ", " << fam.format
           << "},\n";
    }
    os << "};\n\n} // namespace\n\n"
       << "const KtCommandRow* KtCommandTableRow(int id)\n{\n"
       << "    if (id < kCmdTableFirst || id > kCmdTableLast)\n        return nullptr;\n"
       << "    const int16_t at = kIndex[id - kCmdTableFirst];\n"
       << "    return at < 0 ? nullptr : &kRows[at];\n}\n\n"
       << "std::span<const KtCommandRow> KtCommandTableRows()\n{\n    return kRows;\n}\n\n"
       << "std::span<const KtCommandFamily> KtCommandTableFamilies()\n{\n    return kFamilies;\n}\n";

    std::ostringstream hs;
    hs << "// Generated from the command data table; do not edit.\n"
       << "// The command ids of the drawing core by name; a family's first and last ids.\n"
       << "#pragma once\n\n";
    for (const auto& [id, r] : rows)
        hs << "inline constexpr int " << r.name << " = " << id << "; // " << commentOf(r.tipEscaped) << "\n";
    for (const Family& fam : families) {
        hs << "inline constexpr int " << fam.name << "First = " << fam.first << ";\n";
        hs << "inline constexpr int " << fam.name << "Last = " << fam.last << ";\n";
    }
    return writeFile(argv[2], os.str()) && writeFile(argv[3], hs.str()) ? 0 : 1;
}
