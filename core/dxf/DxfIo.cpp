// The reader and writer entry points (filled in by the reader and writer).
#include "core/dxf/AcDbDatabase.h"

Acad::ErrorStatus AcDbDatabase::dxfIn(const std::string& path, const std::string& logPath)
{
    DxfLog log(logPath);
    return dxfIn(path, log);
}
Acad::ErrorStatus AcDbDatabase::dxfIn(const std::string&, DxfLog&) { return Acad::eNotImplementedYet; }
Acad::ErrorStatus AcDbDatabase::dxfIn(DxfByteSource&, DxfLog&) { return Acad::eNotImplementedYet; }
Acad::ErrorStatus AcDbDatabase::dxfInFromBytes(std::string_view, DxfLog&) { return Acad::eNotImplementedYet; }
Acad::ErrorStatus AcDbDatabase::dxfOut(const std::string&, int, AcDb::AcDbDwgVersion, bool) { return Acad::eNotImplementedYet; }
std::string AcDbDatabase::dxfOutToString(AcDb::AcDbDwgVersion, int) { return {}; }
