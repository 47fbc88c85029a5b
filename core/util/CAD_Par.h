#pragma once
// Numbers typed by the user, read into internal units (inches, radians,
// square inches): units and mixed forms ("5' 6-1/2\"", "3.5m", "7/8\"",
// "45°30'15\"", "N 30 E", "2 sq ft", "12.5%") or, after a leading "=", an
// arithmetic expression. The type codes are those of CAD_Fmt.h.
//
// Parsers answer false for a text they cannot read and show the message
// that says why; text left after a complete length, angle or area is a
// warning, not an error.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <string>

#include "core/util/CAD_Expr.h"

class KtGrammar;

// An empty text, or "=" alone, gives 0 and true. The current drawing supplies
// the unit settings (a temporary new drawing while there is none).
bool CAD_ParNumber(uint32_t type, int unused1, int unused2, const char* text, double* result);

// A list of numbers: plain numbers (kTypeNumber) separated by the list
// separator, or angles (kTypeAngle) and lengths (kTypeLength) by the
// list grammar. A length list can continue on tokenizer when text is null.
// At most capacity values; count receives the number read. Options are
// tokenizer flags: any of kGramReportErrors reports expression errors and
// makes too many numbers a failure.
bool CAD_ParNumberList(uint32_t type, KtGrammar* tokenizer, uint32_t options, const char* text, double* values,
                       int* count, int capacity);
// Entity numbers of a selection: the list grammar, every value truncated to
// an unsigned integer.
bool CAD_ParEntityList(const char* text, uint32_t* numbers, int* count, int capacity = 128);

// Typed values by the data type of type: 1 integer (int32_t; with type bit
// 0x20000 hexadecimal), 2 unsigned (uint32_t), 3 double, 4 text (std::string),
// 7 four and 9 two integers (int32_t). Flag 0x100 shows message 8565 for a
// text that cannot be read.
bool CAD_ParValue(uint32_t type, uint32_t flags, const char* text, void* result);

// A plain number (sign, digits, decimal point, exponent) with white space
// around it, in the C locale; a text that is anything else, a number out of
// range or one that is not finite counts 0, without a message.
double CAD_ParScalar(std::string_view text);

// Runs the expression grammar on a tokenizer that stands after the "=". The
// result replaces value (kept for an empty expression). drawing gives the
// angle unit of the trigonometric functions and the tolerance of the
// division test; null: the current drawing, else degrees.
bool CAD_ParEvaluate(KtGrammar* tokenizer, const KtDwgUnits* drawing, double* value);
// The same for field formulas, where "%" and a field reference give the
// field's value for the entity being evaluated.
bool CAD_ParEvaluateFormula(KtGrammar* tokenizer, const KtDwgUnits* drawing, KtFieldResolver* fields,
                            double* value);
// Runs the list grammar and copies the collected values times factor into
// values (at most capacity of them); count receives the number copied.
bool CAD_ParListRun(KtGrammar* tokenizer, double factor, double* values, int* count,
                    int capacity = kExprMaxList);

// The number lists of the selection statements, read on from tokenizer.
// Integers: the whole numbers that follow (each truncated towards zero),
// the first capacity stored and the rest read and dropped; false when none
// follows or one is not finite. Lengths: one length to a token (blanks and
// commas between them), up to the first token that is none; false when none
// is read or more than capacity follow.
bool CAD_ParIntegerList(KtGrammar* tokenizer, double* values, int* count, int capacity);
bool CAD_ParLengthList(KtGrammar* tokenizer, double* values, int* count, int capacity);
