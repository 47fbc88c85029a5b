#pragma once
// Group writer of ASCII DXF: the group code right-aligned in three columns,
// the value on the next line, lines ended by "\r\n" as the format's own
// writers do. Texts are encoded for the release (Windows-1252 with
// "\U+XXXX" up to AC1018, UTF-8 from AC1024); numbers by std::to_chars with
// at most `precision` significant digits (the shortest form that reads back
// the same when it has no more).
#include "core/dxf/AcDbObject.h"

#include <string>
#include <string_view>

class DxfWriter {
public:
    DxfWriter(AcDb::AcDbDwgVersion version, int precision);

    AcDb::AcDbDwgVersion version() const { return m_version; }
    bool isR12() const { return m_version == AcDb::kDHL_AC1009; }
    bool isUtf8() const { return m_version >= AcDb::kDHL_AC1024; }

    // A text value (names, contents): encoded for the release.
    void text(int code, std::string_view utf8);
    // A layer name: "0" when nothing of it can be written.
    void layer(int code, std::string_view utf8);
    // A value already plain ASCII (record names, markers, handles).
    void ascii(int code, std::string_view value);
    void integer(int code, long long value);
    void real(int code, double value);
    // code, code + 10, code + 20.
    void point(int code, const AcGePoint3d& p);
    void point2d(int code, const AcGePoint2d& p);
    void vector(int code, const AcGeVector3d& v);
    // The normal (210) unless it is the z axis.
    void normal(const AcGeVector3d& n);
    void handle(int code, AcDbHandle h); // R2000 on only
    void subclass(const char* marker);   // 100, R2000 on only
    // An extended-data or kept group as read: its value by the code's type.
    void pair(const DxfPair& p);

    // A number as written ("0.5", "1e+300"), for callers and tests.
    static std::string formatReal(double value, int precision);

    const std::string& bytes() const { return m_out; }
    std::string take() { return std::move(m_out); }

private:
    void code(int c);
    AcDb::AcDbDwgVersion m_version;
    int m_precision;
    std::string m_out;
};
