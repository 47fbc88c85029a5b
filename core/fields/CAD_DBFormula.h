#pragma once
// What a field's stored text shows and counts: a String value as typed, or
// after "%" a text formula (the entity's layer, pen rows, another field's
// text); a Number, Length, Angle or Area value parsed as a number of its
// kind, or after "=" or "%" a formula over numbers, functions and the
// entity's measures (%area, %length, %db(Price), ...) evaluated for the
// entity that carries it.
//
// Evaluation has no side effects and is bounded: the grammar keeps at most
// 200 states, a value text at most 255 characters, and nothing is stored
// back. A failed formula shows "(Undefined)" and counts 0.
#include <cstddef>
#include <cstdint>
#include <string>

class KtDbEntity;
class KtDwg;
class KtGrammar;

// Options of an evaluation.
inline constexpr unsigned kDBEvalLineBreak = 0x1; // CR LF after the value
inline constexpr unsigned kDBEvalNoEntityZero = 0x2; // a measure of no entity counts 0
inline constexpr unsigned kDBEvalWithoutEntity = 0x4; // evaluation without an entity is allowed

// The rows of the numeric measures (table 57) and the text operators
// (table 56) the evaluation gives values.
enum KtDBMeasure : int {
    kMeasureLevel = 0, kMeasureSx, kMeasureSy, kMeasureSz, kMeasureColor, kMeasureWidth, kMeasureDb,
    kMeasureLength, kMeasureX, kMeasureY, kMeasureZ, kMeasureRadius, kMeasureXRadius, kMeasureYRadius,
    kMeasureXStart, kMeasureYStart, kMeasureZStart, kMeasureXEnd, kMeasureYEnd, kMeasureZEnd,
    kMeasureXMin, kMeasureYMin, kMeasureXMax, kMeasureYMax, kMeasureHeight, kMeasureAngle, kMeasureRx,
    kMeasureRy, kMeasureRz, kMeasureSkew, kMeasureAlpha, kMeasureDelta, kMeasureArea, kMeasureFactorLength,
    kMeasureFactorAngle, kMeasureFactorArea,
    kMeasureCount
};
enum KtDBTextOperator : int {
    kTextLayer = 0, kTextWidth, kTextStyle, kTextColor, kTextDb, kTextOwner, kTextDate, kTextTime,
    kTextGetData, kTextGetIni, kTextDde, kTextScale, kTextUrl
};

// The value kind (a number type of CAD_Fmt.h) a field type is formatted
// and parsed in; 0 for String and Undefined.
std::uint32_t CAD_DBFieldKind(int fieldType);

// The shown form of one field value into out (the field name and " = "
// first when the drawing's DBVisibleFields is set) and its number (0 for
// texts). 1, or 0 when a formula failed.
int CAD_DBFormatFieldValue(KtDwg* drawing, std::int32_t key, const char* value, KtDbEntity* entity, unsigned options,
                           char* out, std::size_t outSize, double* number);
// The numeric part: a formula after "=" or "%", else a number of the kind;
// the text appended to out.
int CAD_DBEvalFormula(KtDwg* drawing, KtDbEntity* entity, unsigned options, const char* value, std::uint32_t kind,
                      char* out, std::size_t outSize, double* number);
// The text formula of a String value that begins with "%", appended to out.
int CAD_DBEvalTextFormula(KtDwg* drawing, const char* value, KtDbEntity* entity, char* out, std::size_t outSize,
                          unsigned options = 0);
// One measure of table 57 for the formula reader (tokenizer after the
// word, for %db's "(Name)"); 1 when found.
int CAD_DBEntityMeasure(KtDwg* drawing, KtDbEntity* entity, KtGrammar* tokenizer, std::uint32_t kind, int row,
                        double* value, unsigned options = 0);
// A length, angle or area in internal units divided by the factor of the
// drawing's unit; other types unchanged. 1.
int CAD_DBToDisplayUnits(KtDwg* drawing, int fieldType, double* value);

// The shown text and the number of a value, as std::string.
std::string CAD_DBFieldText(KtDwg* drawing, std::int32_t key, const std::string& value, KtDbEntity* entity,
                            unsigned options, double* number = nullptr, int* answer = nullptr);
