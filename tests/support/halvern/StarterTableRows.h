#pragma once
// The starter catalogue's tables as a test reads them, apart from the
// generator's own reader: resources/catalogue/*.tsv, one row a line, fields
// by the names of the header line, comment and blank lines skipped. The
// window tests take their expected names, sizes, colours and prices from
// here rather than from the databases the program shows.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct StarterTableRow {
    std::map<std::string, std::string> fields;
    // The field of column, empty when the row has none.
    std::string operator[](const std::string& column) const;
    int Int(const std::string& column) const;
    double Number(const std::string& column) const;
};

// The folder of the tables in the source tree the test was built from.
std::filesystem::path StarterTablesFolder(const std::filesystem::path& sourceRoot);

// The rows of the file name in folder, or, for a name ending in "-*", of
// every file name + ".tsv" that begins so, in the order of their names.
std::vector<StarterTableRow> ReadStarterRows(const std::filesystem::path& folder, const std::string& name);

// The rows whose column holds value, in table order.
std::vector<StarterTableRow> StarterRowsWhere(const std::vector<StarterTableRow>& rows, const std::string& column,
    const std::string& value);
