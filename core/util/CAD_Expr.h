#pragma once
// Arithmetic expressions and number lists of number fields: "=12*3+4'6",
// "=sqrt(2)*10", "1 2 5 to 9", "0 to 90 by 15", "3 @ 2.5".
//
// Expressions: "+" "-" (lowest), "*" "/", unary "-" "+", "'" (a'b is 12a + b),
// "^" (highest, right-associative); numbers, parentheses and the functions of
// the function table. Several expressions in a row leave the last one.
//
// Lists: expressions, "a to b", "a to b by step", "n @ value"; "+" toggles
// cumulative mode (a running sum) and takes the token after it with it. At most
// 128 values are kept.
//
// The first error abandons a parse, which then answers false. Syntax errors of
// expressions are reported only when the tokenizer's flags hold any of
// kGramReportErrors; those of lists always. Division by zero (within the
// drawing's tolerance) is always reported. Nesting is bounded: deeper than
// kExprMaxDepth reports "Parser stack overflow". Results that are no
// finite number (overflow, a logarithm of a negative) abandon the parse too.
//
// One parse at a time (user-interface thread).
#include <cstddef>
#include <cstdint>
#include <vector>

class KtGrammar;
class KtDwgUnits;

inline constexpr int kExprMaxDepth = 200;
inline constexpr int kExprMaxList = 128;

// Token codes the scanners deliver (characters stand for themselves).
inline constexpr int kExprEnd = 0;
inline constexpr int kExprNumber = 258;
inline constexpr int kExprFunction = 259;
inline constexpr int kExprCumulative = 262;
inline constexpr int kExprTo = 263;
inline constexpr int kExprBy = 264;

// The function table (table 58): rows 0-16, "sin" to "floor".
inline constexpr int kExprFunctionCount = 17;
// The keyword of row (empty for a row the table does not have).
const char* CAD_ExprFunctionKeyword(int row);

// Gives the value of a field reference that follows "%" in a field formula:
// reads the field's name from the tokenizer; false when it does not resolve.
class KtFieldResolver {
public:
    virtual ~KtFieldResolver() = default;
    virtual bool FieldValue(KtGrammar& tokenizer, double& value) = 0;
};

// The grammars' runs behind CAD_ParEvaluate, CAD_ParEvaluateFormula and
// CAD_ParListRun: the expression (formula: the field-formula grammar, with
// fields) into value, and the list grammar's values in order.
bool KtExprEvaluate(KtGrammar* tokenizer, bool formula, const KtDwgUnits* drawing, KtFieldResolver* fields,
                    double* value);
bool KtExprRunList(KtGrammar* tokenizer, std::vector<double>& values);

// The scanners: the next token code for the expression grammar, the
// field-formula grammar and the list grammar; the current token's value
// (number, or function row) is written to value. An abandoning error gives -1.
int CAD_ExprScan(KtGrammar& tokenizer, double* value);
int CAD_ExprScanFormula(KtGrammar& tokenizer, KtFieldResolver* fields, double* value);
int CAD_ExprScanList(KtGrammar& tokenizer, double* value);
