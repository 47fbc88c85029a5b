/*
 * Parses tab-separated resource texts into command rows, command texts and tool lists. Each public
 * reader empties its output, passes EachLine a lambda that checks and stores one line, and empties
 * the output again when a line is refused, so a caller gets a whole table or nothing. EachLine
 * finds the lines, skips blanks and comments and puts the line number before the lambda's reason,
 * while Fields, ReadWhole and ReadWord take a line apart. The first refused line ends the reading.
 */
#include "core/landscape/LvResourceTables.h"

#include <charconv>
#include <cstring>
#include <set>

#include "core/util/CAD_Str.h"

namespace {

// The fields of a line split at its tabs.
std::vector<std::string_view> Fields(std::string_view line)
{
    // The views point into the caller's text. Neighbouring tabs give empty fields and a tab at the
    // end adds one more, so "5\t\t7" has three fields; the readers' exact field counts rely on
    // this.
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
    // from_chars skips no blanks, takes no plus sign and reports a number too large for T. The end
    // check then refuses trailing text such as "12x".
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
    // The length check refuses a bare "0x". The prefix must be lower case, and it is cut off below
    // because from_chars does not accept it in base 16.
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
        // A last line without a line break still counts as a line.
        if (next == std::string_view::npos)
            next = text.size();
        std::string_view line = text.substr(at, next - at);
        at = next + 1;
        // Counted before blank lines and comments are skipped, so the number in an error is the
        // line's place in the text.
        ++number;
        // Cut before the test for an empty line, or the blank lines of a text with CR LF ends
        // would reach take and be refused.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // A comment needs its "#" in the first column. A line of blanks is not empty and goes to
        // take.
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

} // namespace

bool LvReadCommandRows(std::string_view text, std::vector<LvCommandRow>& rows, std::string& error)
{
    rows.clear();
    error.clear();
    std::set<int32_t> seen;
    const bool ok = EachLine(text, error, [&](std::string_view line, std::string& reason) {
        const std::vector<std::string_view> fields = Fields(line);
        LvCommandRow row;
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
        // The insert is both the test and the record: second is false when the id was there
        // already.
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

bool LvReadCommandTexts(std::string_view text, std::vector<LvCommandTexts>& rows, std::string& error)
{
    rows.clear();
    error.clear();
    std::set<int32_t> ids;
    // Kept apart from the ids since either may repeat alone. The comparison is exact, so names
    // that differ in case are two names.
    std::set<std::string> names;
    const bool ok = EachLine(text, error, [&](std::string_view line, std::string& reason) {
        const std::vector<std::string_view> fields = Fields(line);
        LvCommandTexts row;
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
            // The string still has its escaped length after the work in place. Without the cut,
            // leftover characters behind the terminator would count in the name checks and in the
            // set.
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

bool LvReadToolLists(std::string_view text, LvToolLists& out, std::string& error)
{
    out = {};
    error.clear();
    std::string section;
    const bool ok = EachLine(text, error, [&](std::string_view line, std::string& reason) {
        if (line.front() == '[') {
            // Three characters are the least, "[x]", so "[]" is refused.
            if (line.size() < 3 || line.back() != ']') {
                reason = "bad section";
                return false;
            }
            section = std::string(line.substr(1, line.size() - 2));
            // The bar is entered when its heading is read, so a bar without tools is still in the
            // map with an empty list. "Standard" stays out of the map, and its lines go to
            // out.standard.
            if (section != "Standard" && !out.bars.emplace(section, std::vector<LvTool>()).second) {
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
            LvButton button;
            // The field count is tested first, because the later tests index the fields.
            if (fields.size() != 3 || !ReadWhole(fields[0], button.command) || !ReadWhole(fields[1], button.bitmap)
                || !ReadWhole(fields[2], button.flags)) {
                reason = "bad button";
                return false;
            }
            out.standard.push_back(button);
            return true;
        }
        LvTool tool;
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
