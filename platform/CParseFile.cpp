/*
 * Loads a table while constructing; a failed load shows only in the error text kept by the base
 * class.
 */
#include "platform/CParseFile.h"

CParseFile::CParseFile(const std::string& path, int mode)
    : CDelimitedDataFile(static_cast<std::uint32_t>(mode))
{
    if (!ReadDataFile(path)) {
        const std::string error = GetLastError();
        ClearData();
        // ClearData empties the error text too; the caller must still see why.
        SetErrorText(error);
    }
}

bool CParseFile::AddColumn(const std::string& header, const std::string& value, int count)
{
    return CreateVariable(header, value, count);
}

int CParseFile::GetRowCount(int column) const
{
    // Negative columns are turned away before the cast, which would turn -1 into a huge index.
    if (!GetLastError().empty() || column < 0)
        return 0;
    return static_cast<int>(ColumnLength(static_cast<std::size_t>(column)));
}
