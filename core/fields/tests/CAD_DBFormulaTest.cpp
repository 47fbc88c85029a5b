// Field formulas: precedence and the grammar's cases, the last expression
// winning, the bound on nesting, the entity measures over the entity kinds
// that offer them, text formulas, and the shown form of a value of each
// field type.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbInsert.h"
#include "core/fields/CAD_DBFields.h"
#include "core/fields/CAD_DBFormula.h"
#include "core/fields/tests/KtFieldsFixture.h"
#include "core/util/CAD_Fmt.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

// Entity angles and the bare angle measures are in radians here, so kPi / 2 is a quarter turn;
// degrees appear in the argument of sin and in display units.
constexpr double kPi = 3.14159265358979323846;

// The drawing, the fields price and bed, the message recorder m_out and the helpers Line, Insert,
// Symbol and Give come from the base fixture. This class adds two fields with units and the helper
// that runs one formula.
class CAD_DBFormulaTest : public KtFieldsFixture {
protected:
    void SetUp() override
    {
        KtFieldsFixture::SetUp();
        length = AddField("Run", KtTbl_FIELD::kLength, 10, 2);
        area = AddField("Extent", KtTbl_FIELD::kArea, 10, 2);
        // The drawing has to exist before it can be made active, so this follows the base SetUp.
        // TearDown goes in the reverse order, so no active pointer is left when the base fixture
        // takes its drawing down.
        KtTblDrawing::SetActive(dwg.get());
    }
    void TearDown() override
    {
        KtTblDrawing::SetActive(nullptr);
        KtFieldsFixture::TearDown();
    }
    // The formula's number in a Number field, for entity (none: evaluated
    // without one); answer receives the evaluation's answer.
    double Eval(const char* text, KtDbEntity* entity, int* answer, std::uint32_t kind = kTypeNumber,
                std::string* shown = nullptr)
    {
        char out[300] = "";
        // Starting at -1 makes a result of 0 meaningful: a failed formula has to write 0, not just
        // leave the variable alone. With no entity the call passes kDBEvalWithoutEntity, because
        // options of 0 would make even =2*3 fail.
        double number = -1;
        *answer = CAD_DBEvalFormula(dwg.get(), entity, entity ? 0 : kDBEvalWithoutEntity, text, kind, out, sizeof out,
                                    &number);
        if (shown)
            *shown = out;
        return number;
    }
    // Expected texts go through the same formatter as the evaluator's output, so the cases do not
    // spell out its decimals or unit marks. A formatter failure is an EXPECT because ASSERT cannot
    // be used in a function that returns a value.
    static std::string Formatted(std::uint32_t kind, double value)
    {
        char buffer[256] = "";
        EXPECT_TRUE(CAD_FmtNumber(kind, kFmtFixed, value, buffer, sizeof buffer));
        return buffer;
    }
    KtDbEntity* Poly(const std::vector<KtGePoint3d>& corners, bool closed)
    {
        // The corners are copied because the parameter is const and m_points is filled from a
        // plain vector. The copy lives until the return, so the buffer is valid throughout
        // CAD_EntAddPoly.
        std::vector<KtGePoint3d> points = corners;
        KtGePoly poly;
        poly.m_flags = closed ? KtGePoly::kClosed : 0;
        poly.m_count = static_cast<std::uint32_t>(points.size());
        poly.m_points = points.data();
        KtDwgAddDrawing add(*dwg);
        KtDbEntity* e = nullptr;
        // A failure is recorded but does not stop the test, and e then stays null unless the call
        // set it; a caller that goes on to use the entity has to check.
        EXPECT_EQ(CAD_EntAddPoly(&add, &poly, nullptr, nullptr, &e), KT_STATUS_OK);
        return e;
    }
    // Takes a newly built entity, adds it to the drawing without an undo record and returns the
    // same pointer, so building and adding fit in one expression. Nothing here deletes the entity
    // afterwards.
    KtDbEntity* Add(KtDbEntity* e)
    {
        e->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        return e;
    }
    // Counts boxes whose whole text matches. Comparing the count with 1 catches a message that is
    // told twice as well as one that is missing.
    int Boxes(const std::string& text) const
    {
        int n = 0;
        for (const PfMessageRequest& box : m_out.boxes)
            n += box.text == text ? 1 : 0;
        return n;
    }
    // The identifiers AddField returned in SetUp, passed on wherever a call wants a field; 0 is
    // just the value before that.
    int length = 0;
    int area = 0;
};

// One row of the table below. The name becomes part of the test's name, so it has to be unique and
// made of letters, digits or underscores, as GoogleTest demands.
struct FormulaCase {
    const char* name;
    const char* text;
    double value; // NAN: the formula fails
};

class CAD_DBFormulaCases : public CAD_DBFormulaTest, public ::testing::WithParamInterface<FormulaCase> {};

TEST_P(CAD_DBFormulaCases, GivesTheValueOrUndefined)
{
    const FormulaCase& c = GetParam();
    int answer = -1;
    std::string shown;
    const double v = Eval(c.text, nullptr, &answer, kTypeNumber, &shown);
    // NAN is unequal even to itself, so the marker for failure needs isnan and not a comparison.
    if (std::isnan(c.value)) {
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(v, 0.0);
        EXPECT_EQ(shown, "(Undefined)");
    } else {
        EXPECT_EQ(answer, 1);
        // The tolerance is relative above 1 and absolute below it: 512 may be off by about 5e-7,
        // while an expected 0 still allows 1e-9.
        EXPECT_NEAR(v, c.value, 1e-9 * std::max(1.0, std::fabs(c.value)));
        EXPECT_EQ(shown, Formatted(kTypeNumber, c.value));
    }
}

// The values are picked so that a wrong grouping shows. =2^3^2 is 2^9 = 512, where grouping from
// the left gives 64. =2*3'4 is 2 times 40 inches = 80, so feet bind tighter than the product,
// while =2^3'4 is 8 feet 4 = 100, so the power binds tighter still. =-2^2 negates the 4.
// =int(-2.7) drops the fraction where floor would give -3. In the overflow row 2^1000 is still
// finite, and 3 raised to it is not.
const FormulaCase kFormulaCases[] = {
    {"ProductBeforeSum", "=2+3*4", 14},
    {"Parentheses", "=(2+3)*4", 20},
    {"PowerIsRightAssociative", "=2^3^2", 512},
    {"PowerBeforeNegation", "=-2^2", -4},
    {"FeetAfterProduct", "=2*3'4", 80},
    {"PowerBeforeFeet", "=2^3'4", 100},
    {"NegationBeforeProduct", "=-2*3", -6},
    {"DifferenceIsLeftAssociative", "=10-4-3", 3},
    {"QuotientIsLeftAssociative", "=64/4/2", 8},
    {"TheLastExpressionWins", "=1 2", 2},
    {"AnEmptyFormulaIsZero", "=", 0},
    {"PercentStartsAFormulaToo", "%2*3", NAN},
    {"SquareRoot", "=sqrt(16)", 4},
    {"SineInDegrees", "=sin(90)", 1},
    {"TruncateTowardsZero", "=int(-2.7)", -2},
    {"Ceiling", "=ceil(2.1)", 3},
    {"Floor", "=floor(-2.1)", -3},
    {"AbsoluteValue", "=abs(-7)", 7},
    {"UnfinishedFunction", "=sin(", NAN},
    {"AtBelongsToNoRule", "=3@2", NAN},
    {"OverflowIsNoValue", "=2^3^2^1000", NAN},
    {"UnknownWord", "=2*foo", NAN},
    {"FactorOfTheLinearUnit", "=%faclength*3", 3},
};

// The last argument names each test after its row, so a failure reports the case by name and not
// by index.
INSTANTIATE_TEST_SUITE_P(Cases, CAD_DBFormulaCases, ::testing::ValuesIn(kFormulaCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike the parser's errors, which fail without a box, a division by zero is a fault of the
// values and is told to the user exactly once.
TEST_F(CAD_DBFormulaTest, DivisionByZeroIsToldAndUndefined)
{
    int answer = -1;
    std::string shown;
    EXPECT_EQ(Eval("=1/0", nullptr, &answer, kTypeNumber, &shown), 0.0);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(shown, "(Undefined)");
    EXPECT_EQ(Boxes("Divide by zero."), 1);
}

TEST_F(CAD_DBFormulaTest, TheParsersOwnErrorsAreQuiet)
{
    int answer = -1;
    for (const char* text : {"=sin(", "=3@2", "=((", "=2*"}) {
        // Clearing in each round ties a stray box to the text that raised it; otherwise one noisy
        // text would fail the later ones too.
        m_out.Clear();
        Eval(text, nullptr, &answer);
        EXPECT_EQ(answer, 0) << text;
        EXPECT_TRUE(m_out.boxes.empty()) << text;
    }
}

// The word after the percent sign is looked up in the numeric operators. Text formulas use another
// table, so their message for an unknown word names 'DB String Operators' instead.
TEST_F(CAD_DBFormulaTest, AnUnknownMeasureNamesTheTableAndTheWord)
{
    int answer = -1;
    std::string shown;
    Eval("%foo", nullptr, &answer, kTypeNumber, &shown);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(shown, "(Undefined)");
    EXPECT_EQ(Boxes("Bad 'DB Numeric Operators' table row name: 'foo'."), 1);
}

TEST_F(CAD_DBFormulaTest, NestingIsBoundedAt200States)
{
    int answer = -1;
    // Within the 255 characters a value keeps: a chain of signs nests one
    // state per sign.
    const std::string deep = "=" + std::string(210, '-') + "1";
    // The text is 212 characters long, which is under the cut at 255, so the failure comes from
    // the 210 nested signs and not from lost text.
    Eval(deep.c_str(), nullptr, &answer);
    EXPECT_EQ(answer, 0);
    const std::string fine = "=" + std::string(190, '-') + "7";
    // 190 signs stay below the bound, and because their number is even they cancel out and leave
    // +7.
    EXPECT_EQ(Eval(fine.c_str(), nullptr, &answer), 7.0);
    EXPECT_EQ(answer, 1);
    const std::string parentheses = "=" + std::string(100, '(') + "7" + std::string(100, ')');
    // The whole text is 202 characters, so all 100 closing parentheses survive the cut.
    EXPECT_EQ(Eval(parentheses.c_str(), nullptr, &answer), 7.0);
    EXPECT_EQ(answer, 1);
    // 201 parentheses are past the 255 characters: the cut text is unbalanced.
    const std::string unbalanced = "=" + std::string(201, '(') + "1" + std::string(201, ')');
    // Of 404 characters 255 are kept: the equals sign, 201 opening parentheses, the 1 and 52
    // closing ones.
    Eval(unbalanced.c_str(), nullptr, &answer);
    EXPECT_EQ(answer, 0);
}

TEST_F(CAD_DBFormulaTest, AFormulaWithoutEntityOrPermissionFailsAtOnce)
{
    char out[64] = "";
    double number = -1;
    // The formula reads nothing from an entity, yet it fails: with options of 0 a null entity is
    // refused whatever the text says. The outputs are still filled in, with (Undefined) and 0.
    EXPECT_EQ(CAD_DBEvalFormula(dwg.get(), nullptr, 0, "=2*3", kTypeNumber, out, sizeof out, &number), 0);
    EXPECT_STREQ(out, "(Undefined)");
    EXPECT_EQ(number, 0.0);
}

TEST_F(CAD_DBFormulaTest, ALengthFormulaOfFeetAndInchesShowsInches)
{
    int answer = -1;
    std::string shown;
    // 6 feet 6 is 6 * 12 + 6 = 78; the number comes back in inches.
    EXPECT_EQ(Eval("=6'6", nullptr, &answer, kTypeLength, &shown), 78.0);
    EXPECT_EQ(shown, Formatted(kTypeLength, 78.0));
}

// A row for a value without a leading = or %. Here value is the number read from the text and
// shown is the text expected back, and the two can differ: abc reads as 0 and shows nothing.
struct PlainCase {
    const char* name;
    const char* text;
    std::uint32_t kind;
    double value;
    const char* shown;
};

class CAD_DBPlainCases : public CAD_DBFormulaTest, public ::testing::WithParamInterface<PlainCase> {};

// A value that is no formula shows its text as typed, or nothing when it is
// no number; either way the answer is 1.
TEST_P(CAD_DBPlainCases, ShowsTheTextAsTyped)
{
    const PlainCase& c = GetParam();
    int answer = -1;
    std::string shown;
    // The kind decides how the text is read, which is why the row 6'6 gives 78 under kTypeLength.
    EXPECT_NEAR(Eval(c.text, nullptr, &answer, c.kind, &shown), c.value, 1e-9);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(shown, c.shown);
    // Text that is no number is an ordinary value here, so it must not raise a message.
    EXPECT_TRUE(m_out.boxes.empty());
}

// The NaN row makes sure that the word is treated like any other text that is no number, and does
// not let a not-a-number value into the result.
const PlainCase kPlainCases[] = {
    {"Number", "12.5", kTypeNumber, 12.5, "12.5"},
    {"NoNumber", "abc", kTypeNumber, 0, ""},
    {"NotANumberWord", "NaN", kTypeNumber, 0, ""},
    {"FeetAndInches", "6'6", kTypeLength, 78, "6'6"},
    {"Empty", "", kTypeNumber, 0, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, CAD_DBPlainCases, ::testing::ValuesIn(kPlainCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Measures ----------------------------------------------------------------------------

struct MeasureCase {
    const char* name;
    const char* entity; // "line", "arc", "circle", "rectangle", "open", "insert"
    const char* text;
    double value; // NAN: no value for that kind
};

class CAD_DBMeasureCases : public CAD_DBFormulaTest, public ::testing::WithParamInterface<MeasureCase> {
protected:
    // Builds the entity a row asks for, with sizes that give easy results. The line spans 3 by 4,
    // so its length is 5; the arc is a quarter turn of radius 2, so it is pi long; the open
    // polyline is 3 + 4 = 7. A kind not named in the tests above the end falls through to the
    // insert.
    KtDbEntity* Make(const std::string& kind)
    {
        if (kind == "line")
            return Line(1, 2, 4, 6);
        if (kind == "arc")
            return Add(new KtDbArc(KtGePoint3d(3, 4, 0), 2.0, KtGeAngle(0.0), KtGeAngle(kPi / 2)));
        if (kind == "circle")
            return Add(new KtDbCircle(KtGePoint3d(-1, 5, 0), 1.5));
        if (kind == "rectangle")
            return Poly({{0, 0, 0}, {10, 0, 0}, {10, 20, 0}, {0, 20, 0}}, true);
        if (kind == "open")
            return Poly({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}, false);
        // The symbol has to be defined before Insert can refer to it by name.
        Symbol("Oak", "Tree", "White oak");
        return Insert("Oak", 7, 8);
    }
};

TEST_P(CAD_DBMeasureCases, MeasuresTheEntity)
{
    const MeasureCase& c = GetParam();
    KtDbEntity* e = Make(c.entity);
    // This has to stop the test: Eval takes a null entity as a request to evaluate without one, so
    // the measures would be tested on the wrong path.
    ASSERT_NE(e, nullptr);
    int answer = -1;
    const double v = Eval(c.text, e, &answer);
    if (std::isnan(c.value)) {
        EXPECT_EQ(answer, 0);
    } else {
        EXPECT_EQ(answer, 1);
        EXPECT_NEAR(v, c.value, 1e-9);
    }
}

// Some rows pack several measures into one number so that swapped ones show: the line from (1, 2)
// to (4, 6) gives 1000 + 200 + 40 + 6 = 1246. A measure the kind does not offer fails, which
// differs from a measure of 0: %area fails on a line, but on an open polyline it succeeds with 0.
const MeasureCase kMeasureCases[] = {
    {"LineLength", "line", "%length", 5},
    {"LineLengthShortened", "line", "%len", 5},
    {"LineStartAndEnd", "line", "=%xstart*1000+%ystart*100+%xend*10+%yend", 1246},
    {"LineAngle", "line", "%angle", std::atan2(4.0, 3.0)},
    {"LineRz", "line", "%rz", std::atan2(4.0, 3.0)},
    {"LineHasNoArea", "line", "%area", NAN},
    {"LineHasNoRadius", "line", "%radius", NAN},
    {"LineHasNoCentre", "line", "%x", NAN},
    {"LineExtentHeight", "line", "%height", 4},
    {"ArcLength", "arc", "%length", kPi},
    {"ArcRadius", "arc", "%radius", 2},
    {"ArcCentre", "arc", "=%x*10+%y", 34},
    {"ArcAlphaAndDelta", "arc", "=%alpha+%delta", kPi / 2},
    {"CircleLength", "circle", "%length", 3 * kPi},
    {"CircleCentre", "circle", "=%x*10+%y", -5},
    {"CircleHasNoAlpha", "circle", "%alpha", NAN},
    {"RectanglePerimeter", "rectangle", "%length", 60},
    {"RectangleArea", "rectangle", "%area", 200},
    {"RectangleArea10Percent", "rectangle", "=%area*0.1", 20},
    {"OpenPolyLength", "open", "%length", 7},
    {"OpenPolyHasNoArea", "open", "%area", 0},
    {"InsertPosition", "insert", "=%x*10+%y", 78},
    {"InsertScale", "insert", "=%sx+%sy", 2},
    {"InsertRotation", "insert", "%angle", 0},
    {"NoZ", "insert", "%z", NAN},
    {"NoSz", "insert", "%sz", NAN},
    {"NoSkew", "line", "%skew", NAN},
    {"NoExtentCorner", "line", "%xmin", NAN},
    {"LevelOfTheFirstLayer", "line", "%level", 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, CAD_DBMeasureCases, ::testing::ValuesIn(kMeasureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CAD_DBFormulaTest, MeasuresWithoutAnEntityCountZeroOnlyWhereAllowed)
{
    char out[64] = "";
    double number = -1;
    // The first flag permits evaluation without an entity, and the second lets measures such as %x
    // count as 0. Together they make =%x+1 give 1; with the first alone the same formula fails.
    const unsigned zero = kDBEvalWithoutEntity | kDBEvalNoEntityZero;
    EXPECT_EQ(CAD_DBEvalFormula(dwg.get(), nullptr, zero, "=%x+1", kTypeNumber, out, sizeof out, &number), 1);
    EXPECT_EQ(number, 1.0);
    out[0] = '\0';
    EXPECT_EQ(CAD_DBEvalFormula(dwg.get(), nullptr, kDBEvalWithoutEntity, "=%x+1", kTypeNumber, out, sizeof out,
                                &number), 0);
    out[0] = '\0';
    EXPECT_EQ(CAD_DBEvalFormula(dwg.get(), nullptr, zero, "%length", kTypeNumber, out, sizeof out, &number), 0)
        << "length is no measure that counts 0";
}

TEST_F(CAD_DBFormulaTest, DbReadsAnotherFieldsTextAsAPlainNumber)
{
    KtDbEntity* line = Line(0, 0, 1, 0);
    // Species is left out on purpose, as the field that exists in the drawing but has no value on
    // this entity.
    Give(*line, {{price, "12.5"}, {bed, "=2*3"}});
    int answer = -1;
    EXPECT_EQ(Eval("=%db(Price)*2", line, &answer), 25.0);
    EXPECT_EQ(answer, 1);
    // %db reads the stored text and does not evaluate it, so =2*3 counts as 0 and not 6. That is
    // still a success; the answer is 0 only when the field name is unknown or the operator is
    // malformed.
    EXPECT_EQ(Eval("%db(Bed)", line, &answer), 0.0) << "a formula is no plain number";
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(Eval("%db(Species)", line, &answer), 0.0) << "a field the entity lacks";
    EXPECT_EQ(answer, 1);
    Eval("%db(price)", line, &answer);
    EXPECT_EQ(answer, 0) << "names match with their case";
    Eval("%db(NoSuch)", line, &answer);
    EXPECT_EQ(answer, 0);
    Eval("%db(Price", line, &answer);
    EXPECT_EQ(answer, 0);
    Eval("%db", line, &answer);
    EXPECT_EQ(answer, 0);
}

// ---- Text formulas and the shown form ------------------------------------------------------

TEST_F(CAD_DBFormulaTest, TextFormulas)
{
    auto* layers = static_cast<KtTbl_LAYER*>(dwg->GetLayerPtr());
    const int walls = layers->AddLAY("Walls", "", KtLayer::kEditable, -1, -1, -1, 0);
    KtDbEntity* line = Line(0, 0, 1, 0);
    line->SetLayer(walls);
    Give(*line, {{price, "=2*3"}});
    // Joins answer and text, as in 1:Walls, so one comparison covers both and an empty text with
    // answer 1 stays distinct from one with answer 0.
    auto text = [&](const char* value, KtDbEntity* e, unsigned options = 0) {
        char out[300] = "";
        const int answer = CAD_DBEvalTextFormula(dwg.get(), value, e, out, sizeof out, options);
        return std::to_string(answer) + ":" + out;
    };
    EXPECT_EQ(text("%layer", line), "1:Walls");
    // The stored formula is handed over as text, not worked out to 6.
    EXPECT_EQ(text("%db(Price)", line), "1:=2*3");
    EXPECT_EQ(text("%db(Species)", line), "1:");
    EXPECT_EQ(text("%db(NoSuch)", line), "0:(Undefined)");
    EXPECT_EQ(text("%db(", line), "0:(Undefined)");
    EXPECT_EQ(text("%date", line), "0:(Undefined)");
    // These operators are accepted and give an empty text, so they answer 1, unlike %date, which
    // is undefined here.
    for (const char* empty : {"%owner", "%getini", "%dde", "%url"})
        EXPECT_EQ(text(empty, line), "1:") << empty;
    EXPECT_EQ(text("%layer", nullptr), "0:(Undefined)");
    EXPECT_EQ(text("%layer", nullptr, kDBEvalWithoutEntity | kDBEvalNoEntityZero), "1:");
    // Drops earlier messages, so the count below belongs to %nosuch alone. That word also leaves
    // the text empty, where the other failures write (Undefined).
    m_out.Clear();
    EXPECT_EQ(text("%nosuch", line), "0:");
    EXPECT_EQ(Boxes("Bad 'DB String Operators' table row name: 'nosuch'."), 1);
}

TEST_F(CAD_DBFormulaTest, TheShownFormOfEachFieldType)
{
    KtDbEntity* rectangle = Poly({{0, 0, 0}, {10, 0, 0}, {10, 20, 0}, {0, 20, 0}}, true);
    double number = -1;
    int answer = -1;
    EXPECT_EQ(CAD_DBFieldText(dwg.get(), price, "=2*3", rectangle, 0, &number, &answer), Formatted(kTypeNumber, 6));
    EXPECT_EQ(number, 6.0);
    // A plain value keeps its typed form, trailing zero included, while the number is read from it
    // as 12.5.
    EXPECT_EQ(CAD_DBFieldText(dwg.get(), price, "12.50", rectangle, 0, &number), "12.50");
    EXPECT_EQ(number, 12.5);
    EXPECT_EQ(CAD_DBFieldText(dwg.get(), bed, "North", rectangle, 0, &number), "North");
    EXPECT_EQ(number, 0.0);
    EXPECT_EQ(CAD_DBFieldText(dwg.get(), area, "%area", rectangle, 0, &number), Formatted(kTypeArea, 200));
    EXPECT_EQ(number, 200.0);
    // kDBEvalLineBreak adds a carriage return and a line feed after the value; the number is not
    // affected.
    EXPECT_EQ(CAD_DBFieldText(dwg.get(), length, "%length", rectangle, kDBEvalLineBreak, &number),
              Formatted(kTypeLength, 60) + "\r\n");
    EXPECT_EQ(CAD_DBFieldText(dwg.get(), KtTbl_FIELD::kSymbolName, "Oak", rectangle, 0), "Oak");
    // From here on the field's name is put before the value. The checks above expect bare values,
    // so they have to run before this is set.
    dwg->Variables().DBVisibleFields = 1;
    EXPECT_EQ(CAD_DBFieldText(dwg.get(), price, "=2*3", rectangle, 0), "Price = " + Formatted(kTypeNumber, 6));
    EXPECT_EQ(CAD_DBFieldText(dwg.get(), price, "=1/0", rectangle, 0, &number, &answer), "Price = (Undefined)");
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(number, 0.0);
}

TEST_F(CAD_DBFormulaTest, ALongValueIsCutAndTheOutputBounded)
{
    const std::string longText(300, '7');
    char small[8] = "";
    double number = -1;
    EXPECT_EQ(CAD_DBFormatFieldValue(dwg.get(), bed, longText.c_str(), nullptr, 0, small, sizeof small, &number), 1);
    // The 8 bytes hold seven digits and the terminator. The cut is not a failure, as the answer is
    // still 1. The null entity is no obstacle either, because the value is no formula.
    EXPECT_EQ(std::string(small), "7777777");
    EXPECT_EQ(CAD_DBFieldText(dwg.get(), bed, longText, nullptr, 0).size(), 255u);
}

TEST_F(CAD_DBFormulaTest, DisplayUnitsDivideByTheUnitsFactor)
{
    // A string field has no unit, so 24 passes through unchanged. The angle is divided by the
    // radians in one degree: pi / (pi / 180) = 180.
    double v = 24.0;
    EXPECT_EQ(CAD_DBToDisplayUnits(dwg.get(), KtTbl_FIELD::kString, &v), 1);
    EXPECT_EQ(v, 24.0);
    v = kPi;
    EXPECT_EQ(CAD_DBToDisplayUnits(dwg.get(), KtTbl_FIELD::kAngle, &v), 1);
    EXPECT_NEAR(v, 180.0, 1e-9) << "a new drawing measures angles in degrees";
}

} // namespace
