// Expressions and number lists give the right values and fail safely on bad input.
#include <string>
#include <vector>

#include "core/util/CAD_Expr.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Par.h"
#include "core/util/KtGrammar.h"
#include "core/util/tests/KtUnitsFixture.h"

namespace {

class CAD_ExprTest : public KtUnitsTest {
protected:
    // Parses the text and evaluates it against the fixture's drawing, so changes to m_dwg must
    // come before the call. The value is preset to -999, which makes a success that stored nothing
    // visible. Adding 0x100 to the flags makes syntax and range errors show a message.
    bool Eval(const std::string& text, double& value, uint32_t flags = 0x25)
    {
        KtGrammar t(text.c_str(), flags);
        value = -999.0;
        return CAD_ParEvaluate(&t, &m_dwg, &value);
    }
    // Returns the values stored, even when the parse failed; callers that care about failure pass
    // ok. The array of 200 is larger than the 128 values a list keeps, so the cap seen in the
    // tests is the list's own.
    std::vector<double> List(const char* text, bool* ok = nullptr)
    {
        double values[200];
        int n = 0;
        const bool result = CAD_ParNumberList(kTypeLength, nullptr, 0x100, text, values, &n, 200);
        if (ok)
            *ok = result;
        return std::vector<double>(values, values + n);
    }
};

// Also used for the error cases, where the value is a filler that is not read.
struct ExprCase {
    const char* name;
    const char* text;
    double value;
};

TEST_F(CAD_ExprTest, ValuesAndPrecedence)
{
    // Each precedence row has a different result under the wrong grouping. 2^3^2 is 2^9 = 512,
    // where grouping from the left gives 64. 2*3'6 is 2 * 42 = 84, and -1'6 negates the whole 18,
    // where negating only the feet would give -6.
    const ExprCase cases[] = {
        {"powerRightAssociative", "2^3^2", 512},
        {"unaryBelowPower", "-2^2", -4},
        {"feetBindBeforeTimes", "2*3'6", 84},
        {"feetInches", "1'6", 18},
        {"unaryBelowFeet", "-1'6", -18},
        {"lastOfSeveral", "2 3", 3},
        {"functions", "sqrt(16)+abs(-2)", 6},
        {"parentheses", "(1+2)*3", 9},
        {"division", "10/4", 2.5},
        {"negativeExponent", "2^-1", 0.5},
        {"leftAssociativeMinus", "10-4-3", 3},
        {"log10", "log10(1000)", 3},
        {"exp", "exp(0)", 1},
        {"intTowardZero", "int(-2.7)", -2},
        {"intBeyond32Bits", "int(1e12+0.5)", 1e12},
        {"ceil", "ceil(1.2)", 2},
        {"floor", "floor(-1.2)", -2},
        {"functionNameCase", "SQRT(9)", 3},
        {"sinOfDegrees", "sin(90)", 1},
        {"atanInDegrees", "atan(1)", 45},
        {"sinOfZeroExact", "sin(0)", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double v;
        ASSERT_TRUE(Eval(c.text, v));
        EXPECT_NEAR(v, c.value, 1e-9);
    }
    EXPECT_TRUE(m_out.boxes.empty());
}

TEST_F(CAD_ExprTest, TrigonometryFollowsDrawingAngleUnit)
{
    // Set before evaluating, since the unit is taken from the drawing. With the fixture's default
    // unit atan(1) is 45; here it is pi/4.
    m_dwg.angularType = 3; // radians
    double v;
    ASSERT_TRUE(Eval("cos(0)", v));
    EXPECT_EQ(v, 1.0);
    ASSERT_TRUE(Eval("atan(1)", v));
    EXPECT_NEAR(v, kTestPi / 4, 1e-12);
}

TEST_F(CAD_ExprTest, EmptyExpressionKeepsValue)
{
    // Calls the evaluator directly because Eval would overwrite the starting value that has to
    // survive.
    KtGrammar t("", 0x25);
    double v = 5.0;
    EXPECT_TRUE(CAD_ParEvaluate(&t, &m_dwg, &v));
    EXPECT_EQ(v, 5.0);
}

TEST_F(CAD_ExprTest, DivisionByZeroIsAlwaysReported)
{
    double v;
    // The flags lack 0x100, yet the message appears, unlike for the errors in the next test.
    EXPECT_FALSE(Eval("1/0", v));
    EXPECT_TRUE(BoxShown("Divide by zero."));
    // Without this the first message would satisfy the second check too.
    m_out.boxes.clear();
    EXPECT_FALSE(Eval("1/(1e-13)", v)); // zero within the drawing's tolerance
    EXPECT_TRUE(BoxShown("Divide by zero."));
}

TEST_F(CAD_ExprTest, ErrorsFailAndAreReportedOnlyWhenAsked)
{
    // The overflow rows use operands that are valid by themselves; only the results, 1e400 and
    // 1e600, exceed the largest double, about 1.8e308.
    const ExprCase cases[] = {
        {"danglingOperator", "1+", 0},
        {"openParenthesis", "(1", 0},
        {"closeOnly", ")", 0},
        {"unknownWord", "foo(2)", 0},
        {"functionWithoutParentheses", "sqrt 4", 0},
        {"rootOfNegative", "sqrt(-4)", 0},
        {"logOfNegative", "log(-1)", 0},
        {"overflow", "10^400", 0},
        {"overflowProduct", "1e300*1e300", 0},
        {"arcsineOutOfRange", "asin(2)", 0},
        {"strayCharacter", "2 # 3", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double v;
        m_out.boxes.clear();
        // Each text is evaluated twice: first silently, then with 0x100 added, which must give
        // exactly one message and not a chain of them.
        EXPECT_FALSE(Eval(c.text, v));
        EXPECT_TRUE(m_out.boxes.empty()); // the number parsers' expressions are silent
        EXPECT_FALSE(Eval(c.text, v, 0x25 | 0x100));
        EXPECT_EQ(m_out.boxes.size(), 1u);
    }
    m_out.boxes.clear();
    double v;
    EXPECT_FALSE(Eval("1+", v, 0x125));
    // The message ends with the token where parsing stopped, here the end of the text.
    EXPECT_TRUE(BoxShown("Error evaluating expression: EOL"));
}

TEST_F(CAD_ExprTest, QuotedStringIsNoOperand)
{
    double v;
    EXPECT_FALSE(Eval("\"x\"", v, 0x100));
    EXPECT_TRUE(BoxShown("Invalid string in mathematical expression."));
}

TEST_F(CAD_ExprTest, DeepNestingIsBoundedNotRecursedWithoutLimit)
{
    const std::string deep = std::string(5000, '(') + "1" + std::string(5000, ')');
    double v;
    EXPECT_FALSE(Eval(deep, v, 0x125));
    EXPECT_TRUE(BoxShown("Parser stack overflow"));
    // The depth limit has to cover every way to nest, not just parentheses. Each minus sign opens
    // another level, and since powers group from the right, so does each ^1 below. Both texts are
    // otherwise valid.
    EXPECT_FALSE(Eval(std::string(10000, '-') + "1", v));
    std::string powers = "1";
    for (int i = 0; i < 3000; ++i)
        powers += "^1";
    EXPECT_FALSE(Eval(powers, v));

    const std::string shallow = std::string(50, '(') + "2" + std::string(50, ')');
    ASSERT_TRUE(Eval(shallow, v));
    EXPECT_EQ(v, 2.0);
}

TEST_F(CAD_ExprTest, LongFlatExpressionsStayCheap)
{
    // Sums group from the left and need no nesting, so 4000 operators must not hit the depth
    // limit.
    std::string sum = "1";
    for (int i = 0; i < 4000; ++i)
        sum += "+1";
    double v;
    ASSERT_TRUE(Eval(sum, v));
    EXPECT_EQ(v, 4001.0);
}

TEST_F(CAD_ExprTest, FieldFormulaReadsFieldReferences)
{
    struct Fields : KtFieldResolver {
        // Answers for one field name. Returning false makes the whole formula fail, as %height
        // shows; %width*2 becomes 12.5 * 2 = 25.
        bool FieldValue(KtGrammar& t, double& value) override
        {
            if (!t.IsKeyword("width"))
                return false;
            value = 12.5;
            return true;
        }
    } fields;
    KtGrammar t("%width*2", 0x25);
    double v = 0;
    ASSERT_TRUE(CAD_ParEvaluateFormula(&t, &m_dwg, &fields, &v));
    EXPECT_EQ(v, 25.0);

    KtGrammar unknown("%height*2", 0x25);
    EXPECT_FALSE(CAD_ParEvaluateFormula(&unknown, &m_dwg, &fields, &v));
    KtGrammar plain("%width", 0x25);
    EXPECT_FALSE(CAD_ParEvaluate(&plain, &m_dwg, &v)); // no field references outside formulas
}

struct ListCase {
    const char* name;
    const char* text;
    std::vector<double> values;
};

TEST_F(CAD_ExprTest, LengthListsInInches)
{
    // Values are compared exactly. In doubles 3 * 0.1 is slightly more than 0.3, so a range has to
    // tolerate that and still end on precisely the limit given. The inner values of the falling
    // range are written as start minus a multiple of the step, because 0.3 - 0.1 is not exactly
    // 0.2. A zero step succeeds with an empty list. A leading plus makes running sums: 0, 1, 3, 6.
    const ListCase cases[] = {
        {"singleAndRange", "1 3 to 6", {1, 3, 4, 5, 6}},
        {"rangeWithStep", "0 to 90 by 30", {0, 30, 60, 90}},
        {"countDown", "10 to 0 by -5", {10, 5, 0}},
        {"stepEndsOnLast", "0 to 0.3 by 0.1", {0, 0.1, 0.2, 0.3}},
        {"negativeStepEndsOnLast", "0.3 to 0 by -0.1", {0.3, 0.3 - 0.1, 0.3 - 2 * 0.1, 0}},
        {"repeat", "3 @ 2.5", {2.5, 2.5, 2.5}},
        {"zeroStep", "0 to 5 by 0", {}},
        {"expressionItems", "2*3 1'6", {6, 18}},
        {"cumulative", "+ 0 1 2 3", {0, 1, 3, 6}},
        {"wordsIgnoreCase", "1 TO 3", {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = false;
        EXPECT_EQ(List(c.text, &ok), c.values);
        EXPECT_TRUE(ok);
    }
}

TEST_F(CAD_ExprTest, ListsScaleByDrawingUnit)
{
    m_dwg.linearType = 1; // feet
    EXPECT_EQ(List("1 2"), (std::vector<double>{12, 24}));
}

TEST_F(CAD_ExprTest, ListErrorsAreAlwaysReported)
{
    // Starts as true, so false can only come from the call. The comma is no separator between
    // items.
    bool ok = true;
    List("1, 2", &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(BoxShown("Error evaluating expression: ,"));

    double values[8];
    int n = 0;
    // A range without its end fails and adds nothing, not even the 1 already read.
    KtGrammar t("1 to", 0x25);
    EXPECT_FALSE(CAD_ParListRun(&t, 1.0, values, &n, 8));
    EXPECT_EQ(n, 0);
}

TEST_F(CAD_ExprTest, ListKeepsFirst128Values)
{
    const auto v = List("1 to 200");
    // Has to stop the test on failure, because front and back need a list that is not empty.
    ASSERT_EQ(v.size(), 128u);
    EXPECT_EQ(v.front(), 1.0);
    EXPECT_EQ(v.back(), 128.0);
    // Ranges and repeats that would never end stop when the list is full.
    EXPECT_EQ(List("0 to 1e300 by 1e-300").size(), 128u);
    EXPECT_EQ(List("1e15 @ 1").size(), 128u);
}

TEST_F(CAD_ExprTest, EntityListsTruncateToUnsigned)
{
    uint32_t numbers[16];
    int n = 0;
    // Fractions are cut, not rounded: 7.9 gives 7.
    ASSERT_TRUE(CAD_ParEntityList("1 3 to 5 7.9", numbers, &n, 16));
    EXPECT_EQ(std::vector<uint32_t>(numbers, numbers + n), (std::vector<uint32_t>{1, 3, 4, 5, 7}));
    // Gives one entry of 0, not the huge number that wrapping -4 into an unsigned value would
    // give.
    ASSERT_TRUE(CAD_ParEntityList("- 4", numbers, &n, 16));
    ASSERT_EQ(n, 1);
    EXPECT_EQ(numbers[0], 0u);
    EXPECT_FALSE(CAD_ParEntityList("1 x", numbers, &n, 16));
}

TEST_F(CAD_ExprTest, FunctionTableHoldsSeventeenRows)
{
    EXPECT_STREQ(CAD_ExprFunctionKeyword(0), "sin");
    EXPECT_STREQ(CAD_ExprFunctionKeyword(16), "floor");
    // One past the last row gives an empty string and not null, so the result can still be
    // compared as text.
    EXPECT_STREQ(CAD_ExprFunctionKeyword(17), "");
}

} // namespace
