#pragma once
// The table text class the 3D project file reads and writes its scene text
// with: the delimited data file under the few calls the scene code makes.
// Every scene line is one header (a column without cells) when writing; when
// reading in string mode each line after the first is one cell of column 0.
#include "platform/CDelimitedDataFile.h"

#include <string>

class CParseFile : public CDelimitedDataFile {
public:
    CParseFile() = default;
    // Reads path in the given mode; a failed read leaves the error text set
    // and the table empty.
    CParseFile(const std::string& path, int mode);

    // Appends a column headed header with count cells holding value.
    bool AddColumn(const std::string& header, const std::string& value, int count);
    // Cells of the column in the table of the current mode; 0 after an error.
    int GetRowCount(int column) const;
    using CDelimitedDataFile::GetString;
    // Makes separator the column separator and writes the table to path.
    bool Save(const std::string& path, const std::string& separator) { return WriteDataFile(path, separator); }
};
