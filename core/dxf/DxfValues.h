#pragma once
// Strict value parsing for the reader: a number takes the whole value (blanks
// around it allowed), is finite and in range; "1,5", "nan", "inf", "1e400"
// are refused.
#include "core/dxf/AcDbObject.h"

#include <string_view>

namespace DxfValues {

bool ParseInt(std::string_view text, long long& out, long long lo, long long hi);
bool ParseInt16(std::string_view text, int& out);  // -32768 ... 32767
bool ParseInt32(std::string_view text, int& out);
bool ParseReal(std::string_view text, double& out);
// Angles in degrees to radians.
double DegToRad(double degrees);
double RadToDeg(double radians);
// The kind of value a group code carries.
enum class Kind { Text, Real, Int16, Int32, Int64, Bool, Handle, Binary, Invalid };
Kind KindOf(int code);

// Readers of one group into a point's coordinate by its code: code within
// base (x), base + 10 (y), base + 20 (z). False when the value is bad; true
// and nothing done when the code is not one of the three.
bool ReadCoord(const DxfPair& p, int base, AcGePoint3d& point, bool& matched);
bool ReadCoord(const DxfPair& p, int base, AcGeVector3d& v, bool& matched);

} // namespace DxfValues
