/*
 * Evaluates arithmetic expressions, field formulas and number lists by recursive descent over the
 * tokens of a KtGrammar. ScanToken turns the tokenizer's current token into a code and moves the
 * tokenizer on, so the caller must have placed it on the first token; the parser works with this
 * one token of lookahead. Errors throw Abandon, which is caught at the run or scan entry and
 * becomes false or -1. Evaluating, listing and scanning each build their own DrawingChoice and
 * Parser per call, and numbers reach the caller only after success. The scan functions deliver a
 * single token without parsing.
 */
#include "core/util/CAD_Expr.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/lexifile/Lexifile.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Mth.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtDwgUnits.h"
#include "core/util/KtGrammar.h"
#include "platform/PfTextCodec.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Row order ties three places together: this table, the consecutive core text ids and the cases of
// Parser::Function.
constexpr const char* kFunctionKeywords[kExprFunctionCount] = {
    "sin", "cos", "tan", "acos", "asin", "atan", "sinh", "cosh", "tanh",
    "log", "log10", "exp", "sqrt", "int", "abs", "ceil", "floor",
};

// Formula adds "%" field references; List adds "to", "by" and the cumulative "+", and reports its
// errors regardless of the tokenizer's flags.
enum class Grammar { Expression, Formula, List };

// Unwinds an abandoned parse to its entry point.
struct Abandon {};

// Returns the row of a function name, or -1. Whole words are compared without case, so "LOG10"
// does not stop at "log"; a single character is not looked up.
int functionRow(const std::string& word)
{
    if (PfTextCodec::CodePointCount(word) < 2)
        return -1;
    for (int row = 0; row < kExprFunctionCount; ++row) {
        // The keyword comes from the core's texts (kKt2IdsSin to kKt2IdsFloor,
        // in row order) so that it can be translated.
        std::string keyword = KtCoreText(kKt2IdsSin + unsigned(row));
        if (keyword.empty())
            keyword = kFunctionKeywords[row];
        if (PfTextCodec::CompareNoCase(word, keyword) == 0)
            return row;
    }
    return -1;
}

class Parser {
public:
    // Keeps the tokenizer, drawing and resolver by reference or pointer, so they must outlive the
    // parser.
    Parser(KtGrammar& tokenizer, Grammar grammar, const KtDwgUnits* drawing, KtFieldResolver* fields)
        : m_tok(tokenizer), m_grammar(grammar), m_drawing(drawing), m_fields(fields)
    {
    }

    // Reads the next token into the lookahead.
    int Scan(double* value)
    {
        double v = 0.0;
        const int code = ScanToken(v);
        if (value)
            *value = v;
        return code;
    }

    // Each expression overwrites result: "1 2" leaves 2, but "1 - 2" is one subtraction and leaves
    // -1. With no tokens result keeps the value it came with.
    bool RunExpression(double& result)
    {
        try {
            Next();
            while (m_look != kExprEnd)
                result = Expr(1, 0);
            return true;
        } catch (const Abandon&) {
            return false;
        }
    }

    // On failure values may already hold some items; KtExprRunList then drops them with the
    // parser.
    bool RunList()
    {
        try {
            Next();
            while (m_look != kExprEnd)
                ListItem();
            return true;
        } catch (const Abandon&) {
            return false;
        }
    }

    std::vector<double> values;

private:
    bool ReportsErrors() const
    {
        return m_grammar == Grammar::List || (m_tok.GetFlags() & kGramReportErrors) != 0;
    }

    // Throws even when the message is held back, so code after a call to it does not run.
    [[noreturn]] void Fail(unsigned id, const char* argument = nullptr)
    {
        if (ReportsErrors())
            CAD_MsgDispatch(kMsgErrorBox, int(id), argument ? argument : "");
        throw Abandon{};
    }

    int ScanToken(double& value)
    {
        value = 0.0;
        m_lookText.clear();
        // Without an application context the text reads as empty, and an expression run then
        // succeeds without changing its result.
        if (!KtGetAppContext() || m_tok.Kind() == kGramEol)
            return kExprEnd;
        m_lookText = m_tok.Token();
        switch (m_tok.Kind()) {
        case kGramString: Fail(kIdsStringInExpression);
        case kGramNumber:
            value = m_tok.Value();
            m_tok.GetNextToken();
            return kExprNumber;
        default: break;
        }
        const std::string& word = m_tok.Token();
        const int row = functionRow(word);
        if (row >= 0) {
            // The row travels in value, where Primary picks it up as the function to call.
            value = row;
            m_tok.GetNextToken();
            return kExprFunction;
        }
        if (m_grammar == Grammar::Formula && word == "%") {
            m_tok.GetNextToken();
            // The resolver must leave the tokenizer behind the field name, because this branch
            // does not advance it again before returning the number.
            if (m_fields && m_fields->FieldValue(m_tok, value))
                return kExprNumber;
            Fail(kIdsBadExpression, m_tok.Token().c_str());
        }
        if (word.size() == 1 && std::string_view("+-*/^'()@").find(word[0]) != std::string_view::npos) {
            // The character is read before GetNextToken, which may replace the text that word
            // refers to. "@" passes in all three grammars, but only ListItem has a use for it; in
            // an expression it ends in SyntaxError.
            const int c = word[0];
            m_tok.GetNextToken();
            // A "+" in a list therefore does not add: "1 + 2 3" skips the 2 and gives 1, then 4 as
            // the running sum.
            if (m_grammar == Grammar::List && c == '+') {
                m_tok.GetNextToken(); // the list scanner takes the token after "+" with it
                return kExprCumulative;
            }
            return c;
        }
        if (m_grammar == Grammar::List) {
            if (PfTextCodec::CompareNoCase(word, Kt_LoadString(nullptr, kIdsTo)) == 0) {
                m_tok.GetNextToken();
                return kExprTo;
            }
            if (PfTextCodec::CompareNoCase(word, Kt_LoadString(nullptr, kIdsBy)) == 0) {
                m_tok.GetNextToken();
                return kExprBy;
            }
        }
        Fail(kIdsBadExpression, word.c_str());
    }

    void Next() { m_look = ScanToken(m_lookValue); }

    void Expect(int code)
    {
        if (m_look != code)
            SyntaxError();
        Next();
    }

    [[noreturn]] void SyntaxError()
    {
        // m_lookText is empty at the end of the input, so a loaded text stands in for it in the
        // message.
        const std::string text = m_look == kExprEnd ? Kt_LoadString(nullptr, kIdsEol) : m_lookText;
        Fail(kIdsBadExpression, text.c_str());
    }

    // Rank 0 means no binary operator and ends an operand. Rank 3 is left for the unary sign, so
    // -2^2 is -(2^2) = -4 and -4'6 is -54, while -2*3 negates the 2 first.
    static int BinaryPrecedence(int code)
    {
        switch (code) {
        case '+':
        case '-': return 1;
        case '*':
        case '/': return 2;
        case '\'': return 4;
        case '^': return 5;
        default: return 0;
        }
    }
    static constexpr int kUnaryPrecedence = 3;

    double Finite(double v, const char* what)
    {
        if (!std::isfinite(v))
            Fail(kIdsBadExpression, what);
        return v;
    }

    // Precedence climbing: the right side takes only operators that bind tighter, so 8-3-2 is
    // (8-3)-2 = 3; "^" lets its own rank through, so 2^3^2 is 2^9 = 512. The depth check bounds
    // the recursion; a long chain such as 1+1+1 runs in the loop and does not add up in depth.
    double Expr(int minPrecedence, int depth)
    {
        if (depth >= kExprMaxDepth)
            Fail(kIdsStackOverflow);
        double left = Unary(depth);
        for (;;) {
            const int op = m_look;
            const int p = BinaryPrecedence(op);
            if (p == 0 || p < minPrecedence)
                return left;
            // Copied because Next replaces m_lookText, while the message has to name the operator.
            const std::string opText = m_lookText;
            Next();
            const double right = Expr(op == '^' ? p : p + 1, depth + 1);
            left = Finite(Apply(op, left, right), opText.c_str());
        }
    }

    double Unary(int depth)
    {
        // A sign may also follow an operator, as in 2^-1 = 0.5, because the right operand comes
        // through here again.
        if (m_look == '-' || m_look == '+') {
            const bool negate = m_look == '-';
            Next();
            const double v = Expr(kUnaryPrecedence, depth + 1);
            return negate ? -v : v;
        }
        return Primary(depth);
    }

    double Primary(int depth)
    {
        if (m_look == kExprNumber) {
            const double v = m_lookValue;
            Next();
            return v;
        }
        if (m_look == kExprFunction) {
            // Row and name are saved before Next overwrites the lookahead. The parenthesis is
            // required, so "sqrt 4" is a syntax error.
            const int row = int(m_lookValue);
            const std::string name = m_lookText;
            Next();
            Expect('(');
            const double x = Expr(1, depth + 1);
            Expect(')');
            return Finite(Function(row, x), name.c_str());
        }
        if (m_look == '(') {
            Next();
            const double v = Expr(1, depth + 1);
            Expect(')');
            return v;
        }
        SyntaxError();
    }

    double Apply(int op, double a, double b)
    {
        switch (op) {
        case '+': return a + b;
        case '-': return a - b;
        case '*': return a * b;
        case '/':
            if (CAD_MthCompare(b, kMthCmpEq | kMthCmpGivenTol, m_drawing->DrawingTolerance(), 0.0)) {
                // Dispatched directly instead of through Fail, whose message depends on the flags.
                CAD_MsgDispatch(kMsgErrorBox, int(kIdsDivideByZero));
                throw Abandon{};
            }
            return a / b;
        case '^': {
            double out = 0.0;
            // NAN signals a failed operation; Finite turns it into an abandoned parse that names
            // the operator.
            if (CAD_MthPower(a, b, &out) != KT_STATUS_OK)
                return NAN;
            return out;
        }
        case '\'': return 12.0 * a + b;
        default: return NAN;
        }
    }

    double Function(int row, double x)
    {
        // Arguments of the trigonometric and hyperbolic functions are multiplied by the angle
        // factor, results of the inverse ones divided by it. With a factor of pi/180, sin(30)
        // gives 0.5 and asin(0.5) gives 30.
        const double a = m_drawing->GetAngleFactor();
        double out = 0.0;
        KtStatus status = KT_STATUS_OK;
        switch (row) {
        case 0: status = CAD_MthSin(x * a, &out); break;
        case 1: status = CAD_MthCos(x * a, &out); break;
        case 2: status = CAD_MthTan(x * a, &out); break;
        case 3: status = CAD_MthArcCos(x, &out); out /= a; break;
        case 4: status = CAD_MthArcSin(x, &out); out /= a; break;
        case 5: status = CAD_MthArcTan(x, &out); out /= a; break;
        case 6: status = CAD_MthSinh(x * a, &out); break;
        case 7: status = CAD_MthCosh(x * a, &out); break;
        case 8: status = CAD_MthTanh(x * a, &out); break;
        case 9: status = CAD_MthLog(x, &out); break;
        case 10: status = CAD_MthLog10(x, &out); break;
        case 11: status = CAD_MthExp(x, &out); break;
        case 12: status = CAD_MthSqrt(x, &out); break;
        // Cuts toward zero: int(-2.7) is -2, whereas floor(-2.7) is -3.
        case 13: out = std::trunc(x); break; // any size, not only 32-bit integers
        case 14: status = CAD_MthAbs(x, &out); break;
        case 15: status = CAD_MthCeil(x, &out); break;
        case 16: status = CAD_MthFloor(x, &out); break;
        default: return NAN;
        }
        // The math layer's fallback values (0 for the root of a negative) are
        // no result a number field may take.
        return status == KT_STATUS_OK ? out : NAN;
    }

    // Values past the list's capacity are dropped without an error, and parsing goes on. In
    // cumulative mode an empty list gets a starting 0, so the items 2 and 3 become 0, 2, 5.
    void Append(double v)
    {
        if (values.size() >= size_t(kExprMaxList))
            return;
        if (m_cumulative) {
            if (values.empty())
                values.push_back(0.0);
            if (values.size() >= size_t(kExprMaxList))
                return;
            v += values.back();
        }
        values.push_back(v);
    }

    bool Full() const { return values.size() >= size_t(kExprMaxList); }

    void ListItem()
    {
        // The mode stays on for the following items until the next toggle.
        if (m_look == kExprCumulative) {
            m_cumulative = !m_cumulative;
            Next();
            return;
        }
        const double first = Expr(1, 0);
        if (m_look == kExprTo) {
            Next();
            const double last = Expr(1, 0);
            double step = 1.0;
            if (m_look == kExprBy) {
                Next();
                step = Expr(1, 0);
            }
            // Every turn appends a value or finds the list full, so the loop
            // ends after at most the list's capacity. A step that lands on
            // the last value but for rounding (3 x 0.1 against 0.3) ends on it.
            const double tolerance = std::fabs(step) * 1e-9;
            // A zero step appends nothing, and neither does one that points away from the end: "9
            // to 5" with the default step of 1 stops at once.
            for (long i = 0; step != 0.0 && !Full(); ++i) {
                // Computed from first each time, so the rounding errors of repeated addition do
                // not build up.
                const double v = first + double(i) * step;
                if ((step > 0.0 && v > last + tolerance) || (step < 0.0 && v < last - tolerance))
                    break;
                Append(std::fabs(v - last) <= tolerance ? last : v);
            }
            return;
        }
        if (m_look == '@') {
            Next();
            const double v = Expr(1, 0);
            // The count is cut to a whole number: "2.9 @ 5" appends two fives, and a count below 1
            // appends none. The counter is a double, so a huge count cannot overflow it before
            // Full ends the loop.
            const double n = std::trunc(first);
            for (double i = 0; i < n && !Full(); ++i)
                Append(v);
            return;
        }
        Append(first);
    }

    KtGrammar& m_tok;
    Grammar m_grammar;
    // Must not be null, since Apply and Function use it unchecked; DrawingChoice sees to that.
    const KtDwgUnits* m_drawing;
    KtFieldResolver* m_fields;
    // The lookahead: m_lookValue holds the number or function row that goes with the code,
    // m_lookText the text for error messages.
    int m_look = kExprEnd;
    double m_lookValue = 0.0;
    std::string m_lookText;
    bool m_cumulative = false;
};

// The drawing whose settings a parse reads.
class DrawingChoice {
public:
    explicit DrawingChoice(const KtDwgUnits* drawing)
    {
        // Takes the given drawing, else the current one, else the default values held in this
        // object. The pointer may then lead into the object itself, so it must outlive the parser
        // and not be copied.
        m_drawing = drawing ? drawing : KtCurrentDrawingUnits();
        if (!m_drawing)
            m_drawing = &m_default;
    }
    const KtDwgUnits* get() const { return m_drawing; }

private:
    KtDwgUnitValues m_default;
    const KtDwgUnits* m_drawing;
};

bool evaluate(KtGrammar* tokenizer, Grammar grammar, const KtDwgUnits* drawing, KtFieldResolver* fields,
              double* value)
{
    if (!tokenizer)
        return false;
    DrawingChoice dwg(drawing);
    Parser parser(*tokenizer, grammar, dwg.get(), fields);
    // Starting from the caller's number lets an empty text leave it unchanged. With a null value
    // the text is still checked, but no result is delivered.
    double result = value ? *value : 0.0;
    if (!parser.RunExpression(result))
        return false;
    if (value)
        *value = result;
    return true;
}

} // namespace

const char* CAD_ExprFunctionKeyword(int row)
{
    // Gives the built-in word, not the translated one that functionRow prefers.
    return row >= 0 && row < kExprFunctionCount ? kFunctionKeywords[row] : "";
}

bool KtExprEvaluate(KtGrammar* tokenizer, bool formula, const KtDwgUnits* drawing, KtFieldResolver* fields,
                    double* value)
{
    return evaluate(tokenizer, formula ? Grammar::Formula : Grammar::Expression, drawing, formula ? fields : nullptr,
                    value);
}

bool KtExprRunList(KtGrammar* tokenizer, std::vector<double>& values)
{
    // Cleared before the run, so a failed list leaves no older values behind.
    values.clear();
    if (!tokenizer)
        return false;
    DrawingChoice dwg(nullptr);
    Parser parser(*tokenizer, Grammar::List, dwg.get(), nullptr);
    if (!parser.RunList())
        return false;
    values = std::move(parser.values);
    return true;
}

namespace {
int scanWith(KtGrammar& tokenizer, Grammar grammar, KtFieldResolver* fields, double* value)
{
    DrawingChoice dwg(nullptr);
    // With a new parser per token, the position lives in the tokenizer alone. If the scan is
    // abandoned, value is not written.
    Parser parser(tokenizer, grammar, dwg.get(), fields);
    try {
        return parser.Scan(value);
    } catch (const Abandon&) {
        return -1;
    }
}
} // namespace

int CAD_ExprScan(KtGrammar& tokenizer, double* value)
{
    return scanWith(tokenizer, Grammar::Expression, nullptr, value);
}

int CAD_ExprScanFormula(KtGrammar& tokenizer, KtFieldResolver* fields, double* value)
{
    return scanWith(tokenizer, Grammar::Formula, fields, value);
}

int CAD_ExprScanList(KtGrammar& tokenizer, double* value)
{
    return scanWith(tokenizer, Grammar::List, nullptr, value);
}
