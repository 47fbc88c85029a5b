// Turns the drawing variables' field table (resources/kt2/variables.txt) into
// the record's field declarations, the variable catalogue, the table-given
// defaults of a new drawing and the drawing's accessor members.
//
// vartable_gen <variables.txt> <fields.inc> <catalog.inc> <defaults.inc> <accessors.inc>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/strtable/GenText.h"

namespace {

constexpr int kIds = 340;

struct Type {
    const char* storage;   // the record's member type
    const char* getter;    // what the accessors answer and take
    const char* setterArg; // the setter's argument
    int kinds[2];          // storage kinds that fit the width
};

const std::map<std::string, Type> kTypes = {
    {"int", {"int32_t", "int", "int", {1, 2}}},
    {"uint", {"uint32_t", "unsigned int", "unsigned int", {1, 2}}},
    {"long", {"int32_t", "int32_t", "int32_t", {1, 2}}}, // a 32-bit long of the record
    {"ulong", {"uint32_t", "uint32_t", "uint32_t", {1, 2}}},
    {"double", {"double", "double", "double", {3, 3}}},
    {"angle", {"KtGeAngle", "KtGeAngle", "KtGeAngle", {3, 3}}},
    {"point", {"KtGePoint2d", "KtGePoint2d", "KtGePoint2d", {5, 5}}},
    {"box", {"KtGeBox3d", "KtGeBox3d", "KtGeBox3d", {6, 6}}},
    {"cpoint", {"CPoint", "CPoint", "CPoint", {9, 9}}},
    {"vector", {"AcGeVector3d", "AcGeVector3d", "AcGeVector3d", {0, 0}}},
};

struct Row {
    int line = 0;
    bool field = false;
    std::string name, type;
    int textSize = 0; // textN
    int id = 0;       // 0: none
    std::string code = "0";
    std::string since = "0";
    std::string length = "0";
    std::string linked;
    std::string deflt;
};

[[noreturn]] void fail(const std::string& file, int line, const std::string& what)
{
    std::cerr << file << ":" << line << ": " << what << "\n";
    std::exit(1);
}

std::vector<std::string> split(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    if (!text.empty() && text.back() == sep)
        parts.emplace_back();
    return parts;
}

bool isNumber(const std::string& s)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        std::strtoull(s.c_str(), &end, 16);
    else
        std::strtod(s.c_str(), &end);
    return end && *end == 0;
}

// A default value of the table as a C++ expression of the field's type.
std::string valueOf(const Row& r, const std::string& v, const std::string& file)
{
    auto number = [&](const std::string& s) {
        // Numbers, and products and quotients of numbers and kPi.
        std::string t = s;
        for (char& c : t)
            if (c == '*' || c == '/')
                c = ' ';
        std::istringstream in(t);
        std::string word;
        while (in >> word)
            if (word != "kPi" && !isNumber(word))
                fail(file, r.line, "bad number \"" + s + "\"");
        std::string e;
        for (size_t i = 0; i < s.size(); ++i)
            e += s.compare(i, 3, "kPi") == 0 ? (i += 2, std::string("KtGeAngle::kPi")) : std::string(1, s[i]);
        return e;
    };
    if (r.textSize) {
        if (v.size() < 2 || v.front() != '"' || v.back() != '"')
            fail(file, r.line, "a text default is quoted");
        return v;
    }
    const std::vector<std::string> parts = split(v, ',');
    const Type& t = kTypes.at(r.type);
    auto joined = [&](size_t want) {
        if (parts.size() == 1 && parts[0] == "0")
            return std::string(t.storage) + "()";
        if (parts.size() != want)
            fail(file, r.line, "expected " + std::to_string(want) + " values in \"" + v + "\"");
        std::string e = std::string(t.storage) + "(";
        for (size_t i = 0; i < parts.size(); ++i)
            e += (i ? ", " : "") + number(parts[i]);
        return e + ")";
    };
    if (r.type == "point" || r.type == "cpoint")
        return joined(2);
    if (r.type == "vector")
        return joined(3);
    if (r.type == "box")
        return joined(6);
    if (parts.size() != 1)
        fail(file, r.line, "one value expected in \"" + v + "\"");
    return std::string(t.storage) + "(" + number(v) + ")";
}

void write(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        std::cerr << path << ": cannot write\n";
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::cerr << "usage: vartable_gen <variables.txt> <fields.inc> <catalog.inc> <defaults.inc> <accessors.inc>\n";
        return 2;
    }
    const std::string file = argv[1];
    std::ifstream in(file);
    if (!in)
        fail(file, 0, "cannot read");
    std::vector<Row> rows;
    std::set<std::string> fieldNames;
    std::map<int, int> idLine;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (text.empty() || text[0] == '#')
            continue;
        const std::vector<std::string> c = split(text, '\t');
        if (c.size() != 9)
            fail(file, line, "expected 9 columns, found " + std::to_string(c.size()));
        Row r;
        r.line = line;
        if (c[0] != "F" && c[0] != "V")
            fail(file, line, "kind F or V expected");
        r.field = c[0] == "F";
        r.name = c[1];
        if (!gentext::isIdentifier(r.name))
            fail(file, line, "bad name \"" + r.name + "\"");
        if (r.field) {
            if (!fieldNames.insert(r.name).second)
                fail(file, line, "duplicate field " + r.name);
            if (c[2].rfind("text", 0) == 0) {
                r.textSize = std::atoi(c[2].c_str() + 4);
                if (r.textSize < 2 || std::to_string(r.textSize) != c[2].substr(4))
                    fail(file, line, "bad text size \"" + c[2] + "\"");
                r.type = "text";
            } else if (kTypes.count(c[2])) {
                r.type = c[2];
            } else {
                fail(file, line, "unknown type \"" + c[2] + "\"");
            }
        } else if (c[2] != "-") {
            fail(file, line, "a name without a field has no type");
        }
        if (c[3] != "-") {
            r.id = std::atoi(c[3].c_str());
            if (r.id < 1 || r.id > kIds || std::to_string(r.id) != c[3])
                fail(file, line, "bad id \"" + c[3] + "\"");
            if (idLine.count(r.id))
                fail(file, line, "duplicate id " + c[3] + " (first on line " + std::to_string(idLine[r.id]) + ")");
            idLine[r.id] = line;
            if (!isNumber(c[4]) || !isNumber(c[5]) || !isNumber(c[6]))
                fail(file, line, "type code, since and length are numbers");
            r.code = c[4];
            r.since = c[5];
            r.length = c[6];
            const unsigned long code = std::strtoul(c[4].c_str(), nullptr, 16);
            const int kind = int(code & 0xFF);
            if (r.field) {
                if (r.type == "text") {
                    if (kind != 4 || std::atoi(r.length.c_str()) != r.textSize)
                        fail(file, line, "a text has kind 4 and its size as length");
                } else {
                    const Type& t = kTypes.at(r.type);
                    if (kind != t.kinds[0] && kind != t.kinds[1])
                        fail(file, line, "kind " + std::to_string(kind) + " does not fit type " + r.type);
                }
            }
        } else if (!r.field || c[4] != "-" || c[5] != "-") {
            fail(file, line, "a catalogue name needs an id; a field without one has no type code or since");
        }
        r.linked = c[7] == "-" ? "kVarNoTable" : c[7];
        r.deflt = c[8];
        if (!r.field && r.deflt != "-")
            fail(file, line, "a name without a field has no default");
        if (r.field)
            for (const std::string& clause : split(r.deflt, ';'))
                if (clause != "code")
                    valueOf(r, clause.substr(clause.find('=') == std::string::npos ? 0 : clause.find('=') + 1), file);
        rows.push_back(r);
    }
    if (int(idLine.size()) != kIds)
        fail(file, 0, "ids 1 to " + std::to_string(kIds) + " expected, found " + std::to_string(idLine.size()));

    const std::string banner = "// Generated from " + std::string("resources/kt2/variables.txt") + "; do not edit.\n";
    std::ostringstream fields, catalog, defaults, accessors;
    fields << banner;
    catalog << banner;
    defaults << banner;
    accessors << banner;

    std::map<int, const Row*> byId;
    for (const Row& r : rows)
        if (r.id)
            byId[r.id] = &r;
    for (const auto& [id, r] : byId) {
        std::string address = "nullptr";
        if (r->field)
            address = "[](KtVar& v) -> void* { return " +
                      std::string(r->textSize ? "v." + r->name + ".text" : "&v." + r->name) + "; }";
        catalog << "    {" << r->code << "u, " << r->since << ", " << id << ", " << gentext::literal(r->name) << ", "
                << address << ", " << r->length << "u, " << r->linked << "},\n";
    }

    std::ostringstream constant, us, metric, us3d, metric3d, three, planner, other;
    for (const Row& r : rows) {
        if (!r.field)
            continue;
        if (r.textSize)
            fields << "    KtVarText<" << r.textSize << "> " << r.name << ";\n";
        else
            fields << "    " << kTypes.at(r.type).storage << " " << r.name << "{};\n";

        for (const std::string& clause : split(r.deflt, ';')) {
            if (clause == "code")
                continue;
            const size_t eq = clause.find('=');
            const std::string key = eq == std::string::npos ? std::string() : clause.substr(0, eq);
            const std::string v = eq == std::string::npos ? clause : clause.substr(eq + 1);
            std::ostringstream* to = key.empty() ? &constant
                : key == "us" ? &us : key == "metric" ? &metric : key == "us3d" ? &us3d
                : key == "metric3d" ? &metric3d : key == "3d" ? &three : key == "planner" ? &planner
                : key == "other" ? &other : nullptr;
            if (!to)
                fail(file, r.line, "unknown default clause \"" + clause + "\"");
            if (r.textSize)
                *to << "        KtVarSetText(v." << r.name << ", " << valueOf(r, v, file) << ");\n";
            else
                *to << "        v." << r.name << " = " << valueOf(r, v, file) << ";\n";
        }

        const Type* t = r.textSize ? nullptr : &kTypes.at(r.type);
        if (r.textSize) {
            accessors << "    std::string " << r.name << "() const { return m_var->" << r.name << ".text; }\n"
                      << "    void Set" << r.name << "(const char* value) { KtVarSetText(m_var->" << r.name
                      << ", value); }\n"
                      << "    static constexpr unsigned Size" << r.name << "() { return " << r.textSize << "; }\n";
        } else {
            accessors << "    " << t->getter << " " << r.name << "() const { return m_var->" << r.name << "; }\n"
                      << "    void Set" << r.name << "(" << t->setterArg << " value) { m_var->" << r.name << " = "
                      << (std::string(t->storage) == t->setterArg ? "value" : std::string(t->storage) + "(value)")
                      << "; }\n";
        }
    }
    defaults << "    {\n" << constant.str() << "    }\n"
             << "    if (planner) {\n" << planner.str() << "    } else {\n" << other.str() << "    }\n"
             << "    if (us) {\n" << us.str() << "    } else {\n" << metric.str() << "    }\n"
             << "    if (threeD) {\n" << three.str() << "        if (us) {\n" << us3d.str() << "        } else {\n"
             << metric3d.str() << "        }\n    }\n";

    write(argv[2], fields.str());
    write(argv[3], catalog.str());
    write(argv[4], defaults.str());
    write(argv[5], accessors.str());
    return 0;
}
