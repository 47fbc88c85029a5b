#include "planner/app/LvPlannerTables.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <set>

#include "core/util/CAD_Str.h"

extern const unsigned char g_vozuruzCommands[];
extern const unsigned long g_vozuruzCommands_size;
extern const unsigned char g_vozuruzMenus[];
extern const unsigned long g_vozuruzMenus_size;
extern const unsigned char g_vozuruzToolbars[];
extern const unsigned long g_vozuruzToolbars_size;
extern const unsigned char g_vozuruzCommandTexts[];
extern const unsigned long g_vozuruzCommandTexts_size;
extern const unsigned char g_vozuruzAccelerators[];
extern const unsigned long g_vozuruzAccelerators_size;

namespace {

// The fields of a line split at its tabs.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t at = 0;
    for (;;) {
        const size_t tab = line.find('\t', at);
        fields.push_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
        if (tab == std::string_view::npos)
            return fields;
        at = tab + 1;
    }
}

template <typename T> bool ReadWhole(std::string_view text, T& out, int base = 10)
{
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return error == std::errc() && end == text.data() + text.size();
}

// A descriptor word: "0" or "0x" and hexadecimal digits.
bool ReadWord(std::string_view text, uint32_t& out)
{
    if (text == "0") {
        out = 0;
        return true;
    }
    if (text.size() < 3 || text.substr(0, 2) != "0x")
        return false;
    return ReadWhole(text.substr(2), out, 16);
}

// Calls take(line number, line) for each line that is not empty or a comment.
template <typename Take> bool EachLine(std::string_view text, std::string& error, Take take)
{
    int number = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t next = text.find('\n', at);
        if (next == std::string_view::npos)
            next = text.size();
        std::string_view line = text.substr(at, next - at);
        at = next + 1;
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        std::string reason;
        if (!take(line, reason)) {
            error = "line " + std::to_string(number) + ": " + reason;
            return false;
        }
    }
    return true;
}

std::string_view Resource(const unsigned char* data, unsigned long size)
{
    return std::string_view(reinterpret_cast<const char*>(data), size_t(size));
}

} // namespace

bool LvReadPlannerCommands(std::string_view text, std::vector<LvPlannerCommandRow>& rows, std::string& error)
{
    rows.clear();
    error.clear();
    std::set<int32_t> seen;
    const bool ok = EachLine(text, error, [&](std::string_view line, std::string& reason) {
        const std::vector<std::string_view> fields = Fields(line);
        LvPlannerCommandRow row;
        if (fields.size() != 4) {
            reason = "four fields expected";
            return false;
        }
        if (!ReadWhole(fields[0], row.id) || row.id <= 0) {
            reason = "bad command id";
            return false;
        }
        if (!ReadWord(fields[1], row.flags) || !ReadWord(fields[2], row.style) || !ReadWord(fields[3], row.menuFlags)) {
            reason = "bad descriptor word";
            return false;
        }
        if (!seen.insert(row.id).second) {
            reason = "command id given twice";
            return false;
        }
        rows.push_back(row);
        return true;
    });
    if (!ok)
        rows.clear();
    return ok;
}

namespace {

struct CommandIndex {
    std::vector<LvPlannerCommandRow> rows;   // in the resource's order
    std::vector<LvPlannerCommandRow> sorted; // by id, for the look-up
};

const CommandIndex& Commands()
{
    static const CommandIndex index = [] {
        CommandIndex read;
        std::string error;
        // The resource is the planner's own and is tested; a damaged one
        // leaves every id to the core.
        if (!LvReadPlannerCommands(Resource(g_vozuruzCommands, g_vozuruzCommands_size), read.rows, error))
            read.rows.clear();
        read.sorted = read.rows;
        std::sort(read.sorted.begin(), read.sorted.end(),
            [](const LvPlannerCommandRow& a, const LvPlannerCommandRow& b) { return a.id < b.id; });
        return read;
    }();
    return index;
}

} // namespace

std::span<const LvPlannerCommandRow> LvPlannerCommands()
{
    return Commands().rows;
}

const LvPlannerCommandRow* LvPlannerCommand(int id)
{
    const std::vector<LvPlannerCommandRow>& sorted = Commands().sorted;
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), id,
        [](const LvPlannerCommandRow& row, int value) { return row.id < value; });
    return at != sorted.end() && at->id == id ? &*at : nullptr;
}

bool LvReadPlannerCommandTexts(std::string_view text, std::vector<LvPlannerCommandTexts>& rows, std::string& error)
{
    rows.clear();
    error.clear();
    std::set<int32_t> ids;
    std::set<std::string> names;
    const bool ok = EachLine(text, error, [&](std::string_view line, std::string& reason) {
        const std::vector<std::string_view> fields = Fields(line);
        LvPlannerCommandTexts row;
        if (fields.size() != 5) {
            reason = "five fields expected";
            return false;
        }
        if (!ReadWhole(fields[0], row.id) || row.id <= 0) {
            reason = "bad command id";
            return false;
        }
        for (int kind = 0; kind < 4; ++kind) {
            // Unescaping never lengthens a text.
            std::string& text = row.texts[kind];
            text.assign(fields[size_t(kind) + 1]);
            CAD_StrUnescape(text.c_str(), text.data());
            text.resize(std::strlen(text.c_str()));
        }
        // Names are looked up whole by macros and the command-name table.
        const std::string& name = row.texts[0];
        if (name.empty() || name.find_first_of(" \t") != std::string::npos) {
            reason = "bad command name";
            return false;
        }
        if (!ids.insert(row.id).second || !names.insert(name).second) {
            reason = "command id or name given twice";
            return false;
        }
        rows.push_back(std::move(row));
        return true;
    });
    if (!ok)
        rows.clear();
    return ok;
}

const LvPlannerCommandTexts* LvPlannerCommandText(int id)
{
    static const std::vector<LvPlannerCommandTexts> sorted = [] {
        std::vector<LvPlannerCommandTexts> read;
        std::string error;
        // A damaged resource leaves every text to the core.
        if (!LvReadPlannerCommandTexts(Resource(g_vozuruzCommandTexts, g_vozuruzCommandTexts_size), read, error))
            read.clear();
        std::sort(read.begin(), read.end(),
            [](const LvPlannerCommandTexts& a, const LvPlannerCommandTexts& b) { return a.id < b.id; });
        return read;
    }();
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), id,
        [](const LvPlannerCommandTexts& row, int value) { return row.id < value; });
    return at != sorted.end() && at->id == id ? &*at : nullptr;
}

std::string_view LvPlannerAccelerators()
{
    return Resource(g_vozuruzAccelerators, g_vozuruzAccelerators_size);
}

const KtMenuDefinitions& LvPlannerMenus()
{
    static const KtMenuDefinitions definitions = [] {
        KtMenuDefinitions read;
        std::string error;
        if (!KtMenuReadDefinitions(Resource(g_vozuruzMenus, g_vozuruzMenus_size), read, error))
            read = {};
        return read;
    }();
    return definitions;
}

bool LvReadPlannerToolLists(std::string_view text, LvPlannerToolLists& out, std::string& error)
{
    out = {};
    error.clear();
    std::string section;
    const bool ok = EachLine(text, error, [&](std::string_view line, std::string& reason) {
        if (line.front() == '[') {
            if (line.size() < 3 || line.back() != ']') {
                reason = "bad section";
                return false;
            }
            section = std::string(line.substr(1, line.size() - 2));
            if (section != "Standard" && !out.bars.emplace(section, std::vector<LvPlannerTool>()).second) {
                reason = "section given twice";
                return false;
            }
            return true;
        }
        if (section.empty()) {
            reason = "a line before the first section";
            return false;
        }
        const std::vector<std::string_view> fields = Fields(line);
        if (section == "Standard") {
            LvPlannerButton button;
            if (fields.size() != 3 || !ReadWhole(fields[0], button.command) || !ReadWhole(fields[1], button.bitmap)
                || !ReadWhole(fields[2], button.flags)) {
                reason = "bad button";
                return false;
            }
            out.standard.push_back(button);
            return true;
        }
        LvPlannerTool tool;
        if (fields.size() != 4 || !ReadWhole(fields[0], tool.command) || !ReadWhole(fields[1], tool.set)
            || !ReadWhole(fields[2], tool.position) || !ReadWhole(fields[3], tool.flags)) {
            reason = "bad tool";
            return false;
        }
        out.bars[section].push_back(tool);
        return true;
    });
    if (!ok)
        out = {};
    return ok;
}

const LvPlannerToolLists& LvPlannerTools()
{
    static const LvPlannerToolLists lists = [] {
        LvPlannerToolLists read;
        std::string error;
        if (!LvReadPlannerToolLists(Resource(g_vozuruzToolbars, g_vozuruzToolbars_size), read, error))
            read = {};
        return read;
    }();
    return lists;
}
