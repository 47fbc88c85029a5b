/*
 * Turns tab-separated tables into rows keyed by the header's column names, then looks up and
 * filters those rows. Nothing here reports an error: a file that can't be opened adds no rows, an
 * unknown column reads as empty text, and text that is no number reads as 0. A misspelt name
 * therefore shows up in a test as absent data.
 */
#include "tests/support/halvern/StarterTableRows.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace {

// Empty cells are kept, so that cell i stays under header column i: two tabs in a row yield an
// empty cell between them, and a trailing tab yields an empty last one.
std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> cells;
    std::string::size_type from = 0;
    for (;;) {
        const std::string::size_type tab = line.find('\t', from);
        cells.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos)
            return cells;
        from = tab + 1;
    }
}

// The header belongs to one call, so files read into the same rows may order their columns
// differently.
void ReadFile(const std::filesystem::path& path, std::vector<StarterTableRow>& rows)
{
    std::ifstream in(path);
    std::string line;
    std::vector<std::string> header;
    while (std::getline(in, line)) {
        // A carriage return left by getline would stick to the last column's name and values, and
        // would keep a blank line from counting as empty.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (header.empty()) {
            header = Split(line);
            continue;
        }
        const std::vector<std::string> cells = Split(line);
        StarterTableRow row;
        // A short row simply lacks its last fields; cells beyond the header are dropped.
        for (size_t i = 0; i < header.size() && i < cells.size(); ++i)
            row.fields[header[i]] = cells[i];
        rows.push_back(std::move(row));
    }
}

} // namespace

std::string StarterTableRow::operator[](const std::string& column) const
{
    const auto it = fields.find(column);
    return it == fields.end() ? std::string() : it->second;
}

// Parsing stops at the first character that doesn't fit, so "12 in" gives 12 and "3.75" gives 3; a
// leading space or plus sign gives 0.
int StarterTableRow::Int(const std::string& column) const
{
    const std::string text = (*this)[column];
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

double StarterTableRow::Number(const std::string& column) const
{
    const std::string text = (*this)[column];
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::filesystem::path StarterTablesFolder(const std::filesystem::path& sourceRoot)
{
    return sourceRoot / "resources" / "catalogue";
}

std::vector<StarterTableRow> ReadStarterRows(const std::filesystem::path& folder, const std::string& name)
{
    std::vector<StarterTableRow> rows;
    if (name.size() < 2 || name.compare(name.size() - 2, 2, "-*") != 0) {
        ReadFile(folder / name, rows);
        return rows;
    }
    // Keeps the hyphen: "trees-*" matches "trees-a.tsv" but not "trees.tsv".
    const std::string head = name.substr(0, name.size() - 1);
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind(head, 0) == 0 && entry.path().extension() == ".tsv")
            files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting makes the row order repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
        ReadFile(file, rows);
    return rows;
}

std::vector<StarterTableRow> StarterRowsWhere(const std::vector<StarterTableRow>& rows, const std::string& column,
    const std::string& value)
{
    std::vector<StarterTableRow> out;
    for (const StarterTableRow& row : rows)
        if (row[column] == value)
            out.push_back(row);
    return out;
}
