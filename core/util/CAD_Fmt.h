#pragma once
// Numbers as text by the kind of quantity (the number type code) and the
// drawing's unit settings: lengths in inches shown as inches, feet,
// feet-and-inches, metric units or fractions; angles in radians shown as
// degrees, degrees-minutes-seconds, minutes, radians, bearings or grads; areas
// in square inches and volumes in cubic inches in their units.
//
// Every formatter writes some text: "#NOTANUM" for a value that is no finite
// number, the exponent form when the fixed form does not fit. Buffers are
// UTF-8 with their size in bytes; nothing is written beyond it.
#include <cstddef>
#include <cstdint>

#include "core/util/KtStatus.h"

class KtDwgUnits;

// Number type codes: data type in bits 0-7, 1 in bits 8-15 for every numeric
// code, kind in bits 16-23, axis in bits 24-25, relative bit 26, length
// class in bits 28-30.
inline constexpr uint32_t kTypeLength = 0x04020103;
inline constexpr uint32_t kTypeAngle = 0x00030103;
inline constexpr uint32_t kTypeRelativeAngle = 0x04030103;
inline constexpr uint32_t kTypeArea = 0x00040103;
inline constexpr uint32_t kTypeVolume = 0x000D0103;
inline constexpr uint32_t kTypeNumber = 0x00010103;
inline constexpr uint32_t kTypePlain = 0x00080103;
inline constexpr uint32_t kTypePercent = 0x000A0103;
inline constexpr uint32_t kTypeRelative = 0x04000000;

enum KtNumberKind : uint32_t {
    KtKind_Scalar = 1,
    KtKind_Length = 2,
    KtKind_Angle = 3,
    KtKind_Area = 4,
    KtKind_Plain = 8,
    KtKind_Percent = 10,
    KtKind_Volume = 13,
};
constexpr uint32_t KtTypeKind(uint32_t type) { return (type >> 16) & 0xFF; }
// The data type in bits 0-7 of a number type code or a settings type code:
// how a typed value is held.
enum class KtDataKind : uint32_t {
    None = 0,
    Integer = 1,      // int32_t
    Unsigned = 2,     // uint32_t
    Double = 3,
    Text = 4,         // const char*, or a text of a given size
    Size = 5,         // two doubles
    Box = 6,          // six doubles, two 3D corners
    FourIntegers = 7, // int32_t[4], a rectangle
    TwoIntegers = 9,  // int32_t[2]
};
constexpr KtDataKind KtTypeData(uint32_t type) { return KtDataKind(type & 0xFF); }
// The bytes of a value of a fixed-size kind; 0 for a text and for a code that
// is no kind.
constexpr size_t KtDataKindBytes(KtDataKind kind)
{
    switch (kind) {
    case KtDataKind::Integer:
    case KtDataKind::Unsigned: return 4;
    case KtDataKind::Double:
    case KtDataKind::TwoIntegers: return 8;
    case KtDataKind::Size:
    case KtDataKind::FourIntegers: return 16;
    case KtDataKind::Box: return 48;
    default: return 0;
    }
}
constexpr uint32_t KtTypeAxis(uint32_t type) { return (type >> 24) & 0x3; }
constexpr uint32_t KtTypeLengthClass(uint32_t type) { return (type >> 28) & 0x7; }

// Format flags.
inline constexpr uint32_t kFmtFixed = 0x0001;       // the drawing's precision
inline constexpr uint32_t kFmtBare = 0x0002;        // fixed precision, no unit label
inline constexpr uint32_t kFmtNoLabel = 0x0004;
inline constexpr uint32_t kFmtTrimZeros = 0x0008;  // plain length units only
inline constexpr uint32_t kFmtBar = 0x0010;         // fixed when EditBarPrecisionLoss is on
inline constexpr uint32_t kFmtShort = 0x0020;       // scalars: 7 significant digits
inline constexpr uint32_t kFmtCommas = 0x0100;      // typed values: parts joined by commas
inline constexpr uint32_t kFmtKeepPoint = 0x4000;  // general form keeps a final separator

// The unit type that stands for the drawing's own linear unit.
inline constexpr uint32_t kUnitOfDrawing = 0x80000000;

// drawing null: the current drawing. False (with message 9093) for an
// unknown kind, and for a length without any drawing.
bool CAD_FmtNumber(uint32_t type, uint32_t flags, double value, char* buffer, size_t size,
                   const KtDwgUnits* drawing = nullptr);
// A length in the unit type (kUnitOfDrawing: the drawing's). A null
// drawing gives the empty text and false.
bool CAD_FmtDwgNumber(const KtDwgUnits* drawing, double value, uint32_t flags, char* buffer, size_t size,
                      uint32_t unitType = kUnitOfDrawing);

// The three number forms. General: 13 significant digits (7 with
// kFmtShort), trailing zeros removed, the exponent form beyond 1e10.
KtStatus CAD_FmtGeneral(double value, uint32_t flags, char* buffer, size_t size);
// Fixed: decimals after the separator, right-aligned in width (> 0).
KtStatus CAD_FmtFixed(double value, int width, int decimals, char* buffer, size_t size);
// Exponent: ten significant digits, " 1.234567890e12".
void CAD_FmtExponent(double value, char* buffer, size_t size);

// Typed values by the data type of type: 1 integer and 2 unsigned (int32_t
// and uint32_t), 3 double, 4 text (const char*), 5 size (two doubles), 6 box
// (six doubles, two 3D corners), 7 four integers, 9 two integers (int32_t).
bool CAD_FmtValue(uint32_t type, uint32_t flags, int width, int decimals, const void* value, char* buffer,
                  size_t size);
// "<first> to <last> by <step> ", each number as CAD_FmtNumber writes it.
bool CAD_FmtRange(uint32_t type, uint32_t flags, double first, double last, double step, char* buffer,
                  size_t size);
// Flags 1 and 4: today's date in the user's short format; flag 2 (without 1):
// the current time, with seconds when flag 0x20 is set.
bool CAD_FmtCurrentDateTime(uint32_t flags, int ignored, char* buffer, size_t size);
