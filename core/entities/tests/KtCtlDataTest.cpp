// The typed value control: its text for the stored numbers, the texts it reads, the checks of a value in their order with their messages, the class table, stepping an integer, and the keys of its edit field.
#include "core/entities/KtCtlData.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/util/CAD_Par.h"
#include "core/util/KtAppCommands.h"
#include "core/util/tests/KtUnitsFixture.h"
#include "tests/support/entities/KtFakeControls.h"

namespace {

// The edit field as the control sees it: a text, the modified mark, the
// focus, the timers.
class FakeEdit : public KtCtlDataWindow {
public:
    // Text, selection and clipboard state come straight from the public members below, so a test
    // types into the field by assigning to `text`. That assignment doesn't touch `modified`; a
    // test that needs the mark has to set it too.
    std::string GetText() const override { return text; }
    void SetText(const std::string& t) override { text = t; }
    bool IsModified() const override { return modified; }
    void SetModified(bool m) override { modified = m; }
    void SelectAll() override {}
    // Counts the requests instead of moving any focus, and HasFocus stays false whatever the count
    // is. A test can therefore prove that the control asked for the focus, but not that it holds
    // it.
    void TakeFocus() override { ++focusTaken; }
    bool HasFocus() const override { return false; }
    void EnableField(bool on) override { enabled = on; }
    bool HasSelection() const override { return selection; }
    bool ClipboardHasText() const override { return clipboard; }
    void Cut() override {}
    void Copy() override {}
    void Paste() override {}
    // With no up-down control created and HasSpin false, stepping in these tests goes through
    // Step, OnTimer and OnSpinPress of the control itself.
    bool CreateSpin1(int, int, int) override { return false; }
    bool HasSpin() const override { return false; }
    void MoveWindows(const CRect&) override {}
    void Repaint() override {}
    PfWindow* Window() override { return nullptr; }

    std::string text;
    bool modified = false;
    bool selection = false;
    bool clipboard = false;
    bool enabled = true;
    int focusTaken = 0;
};

// Ignores the control, the rectangle and the flag, and passes ownership to the caller. Field::Edit
// casts to FakeEdit on the strength of this factory, so both have to name the same class.
std::unique_ptr<KtCtlDataWindow> MakeFakeEdit(KtCtlData&, const CRect&, bool)
{
    return std::make_unique<FakeEdit>();
}

// The window layer of a control on a control bar, with a client area of
// 100 x 22 pixels, its timers recorded and its look chosen by the test.
class FakeBody : public KtFakeCtlBody {
public:
    FakeBody() : KtFakeCtlBody(CRect(0, 0, 100, 22)) {}
    // The sign tells start from kill: starting timer 200 adds 200, killing it adds -200. The
    // interval is dropped, so no test here can check the repeat rate.
    void SetTimer(unsigned id, int) override { timers.push_back(int(id)); }
    void KillTimer(unsigned id) override { timers.push_back(-int(id)); }
    bool FlatControls() override { return flat; }

    // Static, because the bodies are made by the factory and the tests hold no pointer to them.
    // The value outlives a test: whoever sets it to false has to set it back to true.
    static inline bool flat = true;
    // Timers started (id) and killed (-id), by every body.
    static inline std::vector<int> timers;
};

// Has the signature KtCtlSetBodyFactory takes. The fixture doesn't install it; the tests that need
// a client area or timers do so themselves and put the previous factory back at their end.
std::unique_ptr<KtCtlBody> MakeFakeBody(KtCtl&) { return std::make_unique<FakeBody>(); }

// A field that records what it applied, and the apply-on-focus-loss switch
// as SetNumber found it.
class Field : public KtCtlData {
public:
    explicit Field(int id = 0) : KtCtlData(id) {}
    bool Init() override { return true; }
    // Records without calling the base class, so `applied` holds one entry per application, in
    // order. `appliedClass` keeps just the latest class.
    void ApplyNumber(std::uint32_t dataClass, double value) override
    {
        applied.push_back(value);
        appliedClass = dataClass;
    }
    void ApplyXYZ(std::uint32_t, const KtGePoint3d& p) override { points.push_back(p); }
    // Notes the focus-loss switch before the base class runs, then leaves the checks and the
    // storing to it. This works because SetNumber is virtual, so a call made inside ParseNumber
    // lands here as well.
    int SetNumber(double x, double y, double z, bool validate) override
    {
        switchSeen.push_back(KtCtlApplyOnFocusLoss());
        return KtCtlData::SetNumber(x, y, z, validate);
    }
    // The cast is unchecked: it holds just while MakeFakeEdit is the installed window factory, and
    // after a Create call has made the edit field.
    FakeEdit& Edit() { return *static_cast<FakeEdit*>(GetEdit()); }

    std::vector<double> applied;
    std::uint32_t appliedClass = 0;
    std::vector<KtGePoint3d> points;
    std::vector<bool> switchSeen;
};

// The command names the range message takes.
class Commands : public KtAppCommands {
public:
    uint32_t GetCommandFlags(int) override { return 0; }
    uint32_t GetCommandStyle(int) override { return 0; }
    uint32_t GetMenuFlags(int) override { return 0; }
    // Knows one command. For other ids it returns 0 and leaves the buffer alone, which is how the
    // range test gets the message without a name.
    int GetCommandString(int id, int, char* buffer, unsigned size, PfInstance, int) override
    {
        // Six bytes are the five letters of "Count" and the closing zero; with less room the copy
        // below would run past the buffer.
        if (id != kCountId || size < 6)
            return 0;
        std::strcpy(buffer, "Count");
        return 1;
    }
    int IsCommandDisabled(int, int) override { return 0; }
    const char* DisabledReason() const override { return ""; }
    uint32_t GetHelpContext(int) override { return 0; }
    uint32_t AppFlags() const override { return 0; }
    uint32_t AppFlags2() const override { return 0; }

    // A Field made with this id gets the range message that names 'Count'; the tests use id 12 for
    // the wording without a name.
    static constexpr int kCountId = 4711;
};

class CtlData : public KtUnitsTest {
protected:
    // The window factory, the command table and the focus-loss switch are global state shared by
    // all tests in the program. The first two are saved here for TearDown; the switch is simply
    // set on, so each test starts from the same state.
    void SetUp() override
    {
        KtUnitsTest::SetUp();
        m_oldFactory = KtCtlDataSetWindowFactory(MakeFakeEdit);
        m_oldCommands = KtSetAppCommands(&m_commands);
        KtCtlSetApplyOnFocusLoss(true);
    }
    // Undoes SetUp in reverse order. The command table must go back before the fixture dies, since
    // the global pointer refers to its member m_commands.
    void TearDown() override
    {
        KtSetAppCommands(m_oldCommands);
        KtCtlDataSetWindowFactory(m_oldFactory);
        KtUnitsTest::TearDown();
    }
    // Keeps the order in which the boxes came up, so comparing the result with a list checks
    // number, order and wording at once. An empty list means that nothing was reported.
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> texts;
        for (const auto& b : m_out.boxes)
            texts.push_back(b.text);
        return texts;
    }

    Commands m_commands;
    KtAppCommands* m_oldCommands = nullptr;
    KtCtlDataWindowFactory m_oldFactory = nullptr;
};

constexpr std::uint32_t kScalar = 0x10103;
constexpr std::uint32_t kPoint = 0x20508;
constexpr std::uint32_t kCount = 0x10101; // an integer kind
// Compared with the box texts as whole strings, so a change of a single character in a message
// fails the tests.
const char* const kNotZero = "Value cannot be zero!";
const char* const kNegative = "Value can't be less than zero (negative)!";
const char* const kBelowOne = "Value must be less than one!";

// ---- The text of the stored numbers ------------------------------------------------------

TEST_F(CtlData, FormatsEachShapeOfField)
{
    struct Case {
        const char* name;
        std::uint32_t options;
        std::uint32_t dataClass;
        int constrained;
        // Three values are handed over whatever the field's count is. The row with one number
        // passes 0.25, 9, 9 and expects "0.25": the surplus values must not reach the text.
        double x, y, z;
        const char* text;
    } const cases[] = {
        {"three free scalars, each but the last with separator and blank", 0x80, kScalar, 0, 1.5, 2, -3.25,
            "1.5, 2, -3.25"},
        {"two free lengths of a point", 0x40, kPoint, 0, 12, 18, 0, "12\", 18\""},
        {"three linked numbers show the first", 0x80 | 0x100, kScalar, 1, 4, 4, 4, "4"},
        {"one number", 0x20, kScalar, 0, 0.25, 9, 9, "0.25"},
        {"the two-number bit wins over the one-number bit", 0x30, kScalar, 0, 1, 2, 3, "1, 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f;
        // Set before creation, because the text compared below is the one CreateNumber writes into
        // the edit field.
        f.SetConstrain(c.constrained);
        ASSERT_TRUE(f.CreateNumber(0, c.options, c.dataClass, 0, c.x, c.y, c.z, false));
        EXPECT_EQ(f.Edit().text, c.text);
    }
}

TEST_F(CtlData, FormatsWithTheSeparatorSetting)
{
    m_numbers.values[kSeparatorChar] = ';';
    Field f;
    ASSERT_TRUE(f.CreateNumber(0, 0x80, kScalar, 0, 1, 2, 3, false));
    EXPECT_EQ(f.Edit().text, "1; 2; 3");
    // Characters that can't part numbers: none at all, a digit, the minus, the blank and the
    // decimal sign in use. The fallback is ',', or ';' when the decimal sign is itself ',', as
    // otherwise "1,5" could be one number or two.
    struct Case {
        int setting;
        int decimal;
        char separator;
    } const unusable[] = {{0, '.', ','}, {'9', '.', ','}, {'-', '.', ','}, {'.', '.', ','}, {',', ',', ';'},
        {' ', '.', ','}};
    for (const Case& c : unusable) {
        m_numbers.values[kSeparatorChar] = c.setting;
        m_numbers.values[kDecimalChar] = c.decimal;
        EXPECT_EQ(KtCtlDataSeparator(), c.separator) << c.setting;
    }
}

TEST_F(CtlData, IntegersAndSmallNonZeroValues)
{
    Field count;
    ASSERT_TRUE(count.CreateInteger(0, 0, kCount, 0, 7, 1, 10));
    EXPECT_EQ(count.Edit().text, "7");
    Field tiny;
    // Bit 0x01 refuses zero, and 2e-5 passes that check. Shown with too few decimals it would read
    // "0", and the same field would then refuse its own text.
    ASSERT_TRUE(tiny.CreateNumber(0, 0x20 | 0x01, kScalar, 0, 2e-5, 0, 0, true));
    EXPECT_NE(tiny.Edit().text, "0") << "a value the field accepts is not shown as zero";
    double back = 0;
    ASSERT_TRUE(CAD_ParNumber(kScalar, 0, 256, tiny.Edit().text.c_str(), &back));
    // Reading the text back allows an error of 1e-12, which is 5e-8 of 2e-5. The text therefore
    // has to carry about seven significant digits, not just something other than zero.
    EXPECT_NEAR(back, 2e-5, 1e-12);
}

// ---- Reading texts -----------------------------------------------------------------------

TEST_F(CtlData, ParsesTextsOfThreeNumbers)
{
    // The value every field starts with. A text that fails has to leave it in place, so a
    // half-stored result such as 1, 2, 99 shows up as an error.
    const double kUnset = 99;
    struct Case {
        const char* name;
        std::uint32_t options;
        int constrained;
        // A std::string and not a char pointer, since one row has a zero byte inside, kept by
        // giving the length 3. The literal is split in two there so that the compiler doesn't read
        // \05 as one octal escape. The length rows sit on both sides of the limit: 255 blanks and
        // "7" make 256 characters and are read, 256 blanks and "7" make 257 and are refused.
        std::string text;
        int result;
        double x, y, z;
    } const cases[] = {
        {"three numbers", 0x80, 0, "1, 2, 3", 1, 1, 2, 3},
        {"extra items are ignored", 0x80, 0, "1, 2, 3, 4,, x", 1, 1, 2, 3},
        {"a missing item fails", 0x80, 0, "1, 2", 0, kUnset, kUnset, kUnset},
        {"an empty item fails", 0x80, 0, "1,,2", 0, kUnset, kUnset, kUnset},
        {"linked: an empty item takes the one before", 0x180, 1, "1,,2", 1, 1, 1, 2},
        {"linked: one number sets all", 0x180, 1, "5", 1, 5, 5, 5},
        {"the constrain box alone links nothing", 0x180, 0, "5", 0, kUnset, kUnset, kUnset},
        {"the empty text", 0x80, 0, "", 0, kUnset, kUnset, kUnset},
        {"a separator alone", 0x80, 0, ",", 0, kUnset, kUnset, kUnset},
        {"past the double range", 0x20, 0, "1e309", 0, kUnset, kUnset, kUnset},
        {"not a number", 0x20, 0, "nan", 0, kUnset, kUnset, kUnset},
        {"not UTF-8", 0x20, 0, "\xff\xfe", 0, kUnset, kUnset, kUnset},
        {"a zero inside", 0x20, 0, std::string("1\0" "5", 3), 0, kUnset, kUnset, kUnset},
        {"256 characters are read", 0x20, 0, std::string(255, ' ') + "7", 1, 7, kUnset, kUnset},
        {"a longer text is not its beginning", 0x20, 0, std::string(256, ' ') + "7", 0, kUnset, kUnset, kUnset},
        {"10,000 characters", 0x20, 0, std::string(10000, '1'), 0, kUnset, kUnset, kUnset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f;
        ASSERT_TRUE(f.CreateNumber(0, c.options, kScalar, 0, kUnset, kUnset, kUnset, false));
        // Comes after creation, so that ParseNumber meets the state the row asks for, whatever
        // creation made of three equal start values.
        f.SetConstrain(c.constrained);
        f.Edit().text = c.text;
        EXPECT_EQ(f.ParseNumber(), c.result);
        double x = 0, y = 0, z = 0;
        f.GetNumber(&x, &y, &z);
        EXPECT_EQ(x, c.x);
        // For a linked field the y and z from GetNumber are not compared. What the parse stored is
        // checked in the value array instead: linked "1,,2" must hold 1, 1, 2 there.
        if (!c.constrained) {
            EXPECT_EQ(y, c.y);
            EXPECT_EQ(z, c.z);
        }
        if (c.result) {
            EXPECT_EQ(f.GetField().values[1], c.y);
            EXPECT_EQ(f.GetField().values[2], c.z);
        }
    }
}

TEST_F(CtlData, TwoNumbersFreeAndLinked)
{
    Field free;
    // Bit 0x100 gives both fields the constrain box. They differ just in SetConstrain, so the box
    // without the state must not make "3" stand for two numbers.
    ASSERT_TRUE(free.CreateNumber(0, 0x40 | 0x100, kScalar, 0, 1, 2, 0, false));
    free.Edit().text = "3";
    EXPECT_EQ(free.ParseNumber(), 0) << "a single number in a free two-number field";
    Field linked;
    ASSERT_TRUE(linked.CreateNumber(0, 0x40 | 0x100, kScalar, 0, 1, 2, 0, false));
    linked.SetConstrain(1);
    linked.Edit().text = "3";
    ASSERT_EQ(linked.ParseNumber(), 1);
    double x = 0, y = 0;
    // The field has two numbers, so the third output is left out with a null pointer.
    linked.GetNumber(&x, &y, nullptr);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 3);
}

TEST_F(CtlData, TextFieldsTakeTheirTextWhole)
{
    Field f;
    ASSERT_TRUE(f.CreateString(0, 0, kCtlClassText, "lawn.png", 0));
    EXPECT_EQ(f.Edit().text, "lawn.png");
    // The percent signs show that the text is not used as a format string, and its length that the
    // 256-character limit of number texts doesn't hold for text fields.
    f.Edit().text = "%s%n" + std::string(10000, 'x');
    EXPECT_EQ(f.ParseNumber(), 1);
    EXPECT_EQ(f.GetString(), f.Edit().text);
}

// ---- The checks, in their order ----------------------------------------------------------

TEST_F(CtlData, ChecksInTheirOrderWithTheirMessages)
{
    struct Case {
        const char* name;
        // As the rows show, bit 0x01 refuses zero, 0x02 negative values and 0x20000 values from
        // one upwards, while 0x04 takes the absolute value. 0x20 is the count of one number.
        std::uint32_t options;
        double value;
        bool validate;
        int result;
        // At most one message per row: the first check that fails ends the run. With 0x23, -1e-7
        // is both near zero and negative, yet just the zero message appears.
        std::vector<std::string> boxes;
        // What the field holds afterwards. A refusal keeps the 5 from creation. With 0x26, -2
        // turns into 2 before the negative check, so it passes and 2 is stored.
        double stored;
    } const cases[] = {
        {"1e-7 is zero", 0x21, 1e-7, true, 0, {kNotZero}, 5},
        {"zero before negative", 0x23, -1e-7, true, 0, {kNotZero}, 5},
        {"negative before less than one", 0x20022, -2, true, 0, {kNegative}, 5},
        {"one is not less than one", 0x20020, 1, true, 0, {kBelowOne}, 5},
        {"made absolute first", 0x26, -2, true, 1, {}, 2},
        {"1e-6 is not zero", 0x21, 1e-6, true, 1, {}, 1e-6},
        {"without validation nothing is checked", 0x20023, -1e-7, false, 1, {}, -1e-7},
        {"no number is no value", 0x21, std::nan(""), true, 0, {kNotZero}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder belongs to the fixture and collects over all rows; without this a row would
        // also see the boxes of the rows before it.
        m_out.boxes.clear();
        Field f;
        ASSERT_TRUE(f.CreateNumber(0, c.options, kScalar, 0, 5, 0, 0, false));
        EXPECT_EQ(f.SetNumber(c.value, 0, 0, c.validate), c.result);
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(f.GetField().values[0], c.stored);
    }
}

TEST_F(CtlData, EveryNumberOfTheFieldIsChecked)
{
    Field f;
    ASSERT_TRUE(f.CreateNumber(0, 0x80 | 0x02, kScalar, 0, 1, 1, 1, false));
    // The first two numbers pass and the third fails. The call as a whole is refused with a single
    // box, and the third number keeps its 1.
    EXPECT_EQ(f.SetNumber(1, 2, -3, true), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{kNegative});
    EXPECT_EQ(f.GetField().values[2], 1);
}

TEST_F(CtlData, RangeOfIntegerFieldsAndFractions)
{
    // One more than INT_MAX and exact as a double. The row using it expects a refusal even with
    // the widest range, and the message shows the value held at 2147483647.
    const double kBig = 2147483648.0; // 2^31
    struct Case {
        const char* name;
        int id;
        std::uint32_t dataClass;
        // Used for integer classes. The fraction rows pass 0 and 0 and are still measured against
        // 0 to 100 percent, 1.5 being reported as 150; the scalar row accepts 11 in spite of 1 to
        // 10.
        int minimum, maximum;
        double value;
        int result;
        std::vector<std::string> boxes;
    } const cases[] = {
        {"11 in 1..10 names the command", Commands::kCountId, kCount, 1, 10, 11, 0,
            {"Value for 'Count' of '11' must be between '1' and '10'!"}},
        {"without a name", 12, kCount, 1, 10, 0, 0, {"Value '0' must be between '1' and '10'!"}},
        {"the ends are inside", 12, kCount, 1, 10, 10, 1, {}},
        {"truncated before the check", 12, kCount, 1, 10, 10.9, 1, {}},
        {"2^31 is past every int", 12, kCount, INT_MIN, INT_MAX, kBig, 0,
            {"Value '2147483647' must be between '-2147483648' and '2147483647'!"}},
        {"minimum above maximum refuses all", 12, kCount, 10, 1, 5, 0,
            {"Value '5' must be between '10' and '1'!"}},
        {"a fraction as a percentage", 12, kCtlClassFraction, 0, 0, 1.5, 0,
            {"Value '150' must be between '0' and '100'!"}},
        {"a fraction inside", 12, kCtlClassFraction, 0, 0, 0.5, 1, {}},
        {"other classes have no range", 12, kScalar, 1, 10, 11, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_out.boxes.clear();
        Field f(c.id);
        ASSERT_TRUE(f.CreateInteger(0, kCtlDataRange, c.dataClass, 0, 0, c.minimum, c.maximum));
        // Creation starts the field at 0, which lies outside several of the ranges. Clearing again
        // makes sure that the boxes compared below come from SetNumber alone.
        m_out.boxes.clear();
        const double before = f.GetField().values[0];
        EXPECT_EQ(f.SetNumber(c.value, 0, 0, false), c.result) << "the range is checked without validation too";
        EXPECT_EQ(Boxes(), c.boxes);
        // Truncation serves the check and not the storing: 10.9 is compared as 10, passes the
        // maximum 10, and is then held as 10.9.
        EXPECT_EQ(f.GetField().values[0], c.result ? c.value : before);
        // Holds after refusals too, so a message box must not leave the focus-loss switch off.
        EXPECT_TRUE(KtCtlApplyOnFocusLoss());
    }
    Field inf(12);
    ASSERT_TRUE(inf.CreateInteger(0, kCtlDataRange, kCount, 0, 0, 1, 10));
    // Neither infinity nor NaN has an int value, and converting them would be undefined behaviour
    // in C++. Both must be refused before any such conversion.
    EXPECT_EQ(inf.SetNumber(std::numeric_limits<double>::infinity(), 0, 0, false), 0);
    EXPECT_EQ(inf.SetNumber(std::nan(""), 0, 0, false), 0);
}

TEST_F(CtlData, TheConstrainedStateFollowsTheValues)
{
    struct Case {
        // Bit 0x100 is the constrain box and 0x200 asks for the constrained state. With both, the
        // state follows from comparing the numbers the field has: for 0x40 these are x and y, so
        // the 9 in z doesn't count.
        std::uint32_t options;
        double x, y, z;
        int constrained;
    } const cases[] = {
        {0x80 | 0x300, 2, 2, 2, 1},
        {0x80 | 0x300, 2, 2, 3, 0},
        {0x40 | 0x300, 2, 2 * (1 + 1e-8), 9, 1}, // equal within a relative 1e-6
        {0x40 | 0x300, 2, 3, 3, 0},
        {0x80 | 0x200, 1, 2, 3, 1}, // without the box it is simply on
    };
    for (const Case& c : cases) {
        Field f;
        ASSERT_TRUE(f.CreateNumber(0, c.options, kScalar, 0, c.x, c.y, c.z, false));
        EXPECT_EQ(f.GetConstrain(), c.constrained) << c.x << " " << c.y << " " << c.z;
    }
}

// ---- The switch of applying on focus loss --------------------------------------------------

TEST_F(CtlData, TheFocusLossSwitchIsOffWhileParsingAndRestoredOnEveryPath)
{
    struct Case {
        const char* name;
        std::uint32_t options;
        const char* text;
        int result;
    } const cases[] = {
        {"a text that parses", 0x20, "3", 1},
        {"a text that does not parse", 0x20, "abc", 0},
        {"a value the checks refuse", 0x21, "0", 0},
    };
    // Both start states are needed: code that simply switched on again at the end would pass with
    // true and fail with false.
    for (bool before : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            KtCtlSetApplyOnFocusLoss(before);
            Field f;
            ASSERT_TRUE(f.CreateNumber(0, c.options, kScalar, 0, 1, 0, 0, false));
            // Creation may itself go through SetNumber; just the calls made by ParseNumber are of
            // interest.
            f.switchSeen.clear();
            f.Edit().text = c.text;
            EXPECT_EQ(f.ParseNumber(), c.result);
            // A text that fails before SetNumber is reached leaves the list empty, and the loop
            // then checks nothing. The restored state below is checked in each case.
            for (bool seen : f.switchSeen)
                EXPECT_FALSE(seen);
            EXPECT_EQ(KtCtlApplyOnFocusLoss(), before);
        }
    }
    KtCtlSetApplyOnFocusLoss(true);
}

// ---- The class table -------------------------------------------------------------------------

TEST(CtlDataClasses, ItemsAndPicksByClass)
{
    // Typed from the field's design table: class, count, items, pick.
    struct Case {
        std::uint32_t dataClass;
        int count;
        // Compared in order, as this is the order of the menu. The list depends on the count as
        // well: 0x10103 has {65} for one number and {70, 356, 357, 359} for two.
        std::vector<int> items;
        KtCtlPick pick;
    } const cases[] = {
        {0x204, 1, {}, KtCtlPick::None},
        {0x10103, 1, {65}, KtCtlPick::Scalar},
        {0x10103, 2, {70, 356, 357, 359}, KtCtlPick::Scalar},
        {0x10103, 3, {70, 356, 357, 358, 359, 360, 361, 362}, KtCtlPick::Scalar},
        {0x20103, 1, {388}, KtCtlPick::Point},
        {0x1020103, 1, {389}, KtCtlPick::Point},
        {0x2020103, 1, {390}, KtCtlPick::Point},
        {0x20508, 2, {61, 388, 389, 391}, KtCtlPick::Point},
        {0x20508, 3, {61, 388, 389, 390, 391, 392, 393, 394}, KtCtlPick::Point},
        {0x30103, 1, {63}, KtCtlPick::Angle},
        {0x4030103, 1, {63}, KtCtlPick::Angle},
        {0x4020103, 1, {62}, KtCtlPick::Distance},
        {0x4020103, 2, {70}, KtCtlPick::Distance},
        {0x4020103, 3, {70}, KtCtlPick::Distance},
        {0x24020103, 1, {62}, KtCtlPick::Distance},
        {0xA0103, 1, {}, KtCtlPick::None},
        {0x10101, 1, {}, KtCtlPick::None},
        {0x10102, 1, {}, KtCtlPick::None},
        {0x40103, 1, {}, KtCtlPick::None}, // an area: nothing of its own
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KtCtlDataMenuItems(c.dataClass, c.count), c.items) << std::hex << c.dataClass << " " << c.count;
        // The pick takes no count, so rows that share a class must agree on it.
        EXPECT_EQ(KtCtlDataPickOf(c.dataClass), c.pick) << std::hex << c.dataClass;
    }
    EXPECT_TRUE(KtCtlIsIntegerClass(0x10101));
    EXPECT_TRUE(KtCtlIsIntegerClass(0x10102));
    EXPECT_FALSE(KtCtlIsIntegerClass(0x10103));
    EXPECT_FALSE(KtCtlIsIntegerClass(0x204));
}

TEST_F(CtlData, APickWithoutCommandBeepsOnlyForClassesWithoutOne)
{
    Field count;
    ASSERT_TRUE(count.CreateInteger(0, 0, kCount, 0, 1, 1, 10));
    m_out.sounds.clear();
    EXPECT_EQ(count.ChangeProperty(kCtlPickProperty), 0);
    EXPECT_EQ(m_out.sounds.size(), 1u);
    Field length;
    // This class has the pick Distance in the table above. The result is 0 as for the count, but
    // without a sound, so the return value alone doesn't tell the two cases apart.
    ASSERT_TRUE(length.CreateNumber(0, 0x20, 0x4020103, 0, 1, 0, 0, false));
    m_out.sounds.clear();
    EXPECT_EQ(length.ChangeProperty(kCtlPickProperty), 0);
    EXPECT_TRUE(m_out.sounds.empty());
}

TEST(CtlDataCount, FirstMatchOfTheOptions)
{
    const struct {
        // The bits are tried in the order 0x10, 0x20, 0x40, 0x80, and the first one set decides.
        // So 0x60 is 1, from 0x20, and 0xC0 is 2, from 0x40. With no bit set the count is 1.
        std::uint32_t options;
        int count;
    } cases[] = {{0, 1}, {0x10, 2}, {0x20, 1}, {0x40, 2}, {0x80, 3}, {0x60, 1}, {0xC0, 2}, {0x90, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(KtCtlDataCountOf(c.options), c.count) << std::hex << c.options;
}

// ---- Stepping ------------------------------------------------------------------------------

TEST_F(CtlData, StepsStopAtTheRangeEnds)
{
    struct Case {
        const char* name;
        // The rows at INT_MAX and INT_MIN need the end of the range to be tested before the step
        // is added, since going past either value overflows a signed int.
        int value, minimum, maximum;
        bool up;
        bool stepped;
        std::vector<double> applied;
    } const cases[] = {
        {"up inside", 9, 1, 10, true, true, {10}},
        {"up at the maximum", 10, 1, 10, true, false, {}},
        {"down inside", 2, 1, 10, false, true, {1}},
        {"down at the minimum", 1, 1, 10, false, false, {}},
        {"up to 2^31 - 1", INT_MAX - 1, INT_MIN, INT_MAX, true, true, {2147483647.0}},
        {"up at 2^31 - 1", INT_MAX, INT_MIN, INT_MAX, true, false, {}},
        {"down to -2^31", INT_MIN + 1, INT_MIN, INT_MAX, false, true, {-2147483648.0}},
        {"down at -2^31", INT_MIN, INT_MIN, INT_MAX, false, false, {}},
        {"minimum above maximum: up", 5, 10, 1, true, false, {}},
        {"minimum above maximum: down", 5, 10, 1, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f;
        ASSERT_TRUE(f.CreateInteger(0, kCtlDataRange | kCtlDataSpin, kCount, 0, c.value, c.minimum, c.maximum));
        EXPECT_EQ(f.Step(c.up), c.stepped);
        EXPECT_EQ(f.applied, c.applied);
        // An end that is reached stops the step silently, unlike SetNumber, which reports a value
        // outside the range in a box.
        EXPECT_TRUE(m_out.boxes.empty());
    }
}

TEST_F(CtlData, HeldSpinTimerStopsAtTheMaximum)
{
    // The body factory is not part of SetUp and TearDown, so this test saves it and puts it back
    // itself.
    const KtCtlBodyFactory before = KtCtlSetBodyFactory(MakeFakeBody);
    FakeBody::timers.clear();
    Field f;
    ASSERT_TRUE(f.CreateInteger(0, kCtlDataRange | kCtlDataSpin, kCount, 0, 8, 1, 10));
    // From 8, the first two ticks give 9 and 10. The other three find the maximum, apply nothing,
    // and each ask for timer 200 to be killed.
    for (int tick = 0; tick < 5; ++tick)
        f.OnTimer(kCtlTimerSpinUp);
    EXPECT_EQ(f.applied, (std::vector<double>{9, 10}));
    EXPECT_EQ(f.Edit().text, "10");
    EXPECT_EQ(FakeBody::timers, (std::vector<int>{-200, -200, -200})) << "killed on each tick at the end";
    f.OnTimer(42);
    EXPECT_EQ(f.applied.size(), 2u) << "other timers are not the spin's";
    KtCtlSetBodyFactory(before);
}

// ---- Keys of the edit field --------------------------------------------------------------------

TEST_F(CtlData, ReturnEscapeAndTabInADialog)
{
    Field f;
    ASSERT_TRUE(f.CreateNumber(0, 0x20, kScalar, 0, 2.5, 0, 0, false));
    // The codes sent below are 13 for Return, 9 for Tab and 27 for Escape. The steps build on each
    // other: 2.5 is held first, then 4 once Return has applied it.
    f.Edit().text = "abc";
    f.Edit().modified = true;
    f.OnEditChar(13, {});
    EXPECT_EQ(f.Edit().text, "2.5") << "an unparsable text is restored";
    EXPECT_EQ(f.Edit().focusTaken, 1) << "and the field keeps the focus";
    EXPECT_TRUE(f.applied.empty());

    // The modified mark is not set here, so Return has to apply the text without depending on it.
    f.Edit().text = "4";
    f.OnEditChar(13, {});
    EXPECT_EQ(f.applied, std::vector<double>{4});
    EXPECT_EQ(f.appliedClass, kScalar);

    f.Edit().text = "7";
    f.OnEditChar(27, {});
    EXPECT_EQ(f.Edit().text, "4") << "Escape restores the stored value";

    f.Edit().text = "x";
    f.Edit().modified = true;
    // Tab restores the text as Return does but keeps the mark, whereas a refused Return clears it.
    // The count below stays at 1, from the 4 applied earlier.
    f.OnEditChar(9, {});
    EXPECT_EQ(f.Edit().text, "4");
    EXPECT_TRUE(f.Edit().modified) << "a refused Tab leaves the text marked modified";
    EXPECT_EQ(f.applied.size(), 1u);
}

// A value refused on Return (no number, zero where zero is refused, past the
// range) is answered, shows the held value again and leaves the field
// unmodified: the focus loss that follows applies nothing, and so changes
// nothing that could be undone.
TEST_F(CtlData, AValueRefusedOnReturnLeavesNothingForTheFocusLossToApply)
{
    struct Case {
        const char* name;
        bool integer;
        std::uint32_t options;
        const char* typed;
        std::vector<std::string> boxes;
        const char* shown;
    } const cases[] = {
        {"no number", false, kCtlDataNotZero, "abc", {}, "2.5"},
        {"zero", false, kCtlDataNotZero, "0", {kNotZero}, "2.5"},
        {"past the range", true, kCtlDataRange, "11", {"Value '11' must be between '1' and '10'!"}, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f(12);
        // The held values, 5 within 1 to 10 and 2.5 other than zero, are valid themselves, so each
        // box in a row stems from the typed text.
        ASSERT_TRUE(c.integer ? f.CreateInteger(0, c.options, kCount, 0, 5, 1, 10)
                              : f.CreateNumber(0, c.options, kScalar, 0, 2.5, 0, 0, false));
        m_out.boxes.clear();
        f.Edit().text = c.typed;
        f.Edit().modified = true;
        f.OnEditChar(13, {});
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(f.Edit().text, c.shown) << "the held value shows again";
        // At least once, as the number of requests is not part of the rule.
        EXPECT_GE(f.Edit().focusTaken, 1) << "the field keeps the focus";
        EXPECT_FALSE(f.Edit().modified) << "the refused text leaves nothing to apply";
        // Empties both recorders so that the checks after the focus loss see just what the focus
        // loss causes.
        m_out.boxes.clear();
        m_out.sounds.clear();
        f.OnEditKillFocus();
        EXPECT_TRUE(f.applied.empty()) << "the focus loss applied the held value again";
        EXPECT_TRUE(m_out.boxes.empty());
        EXPECT_TRUE(m_out.sounds.empty());
    }
}

TEST_F(CtlData, FocusLossAppliesOrRestoresWithABeep)
{
    Field f;
    ASSERT_TRUE(f.CreateNumber(0, 0x20, kScalar, 0, 1, 0, 0, false));
    f.Edit().text = "6";
    // The mark is what makes the focus loss act; on an unmodified field it applies nothing, as the
    // test above shows.
    f.Edit().modified = true;
    f.OnEditKillFocus();
    EXPECT_EQ(f.applied, std::vector<double>{6});
    // No number, so the field goes back to 6, the value applied a moment ago and not the 1 it was
    // created with.
    f.Edit().text = "?";
    f.Edit().modified = true;
    m_out.sounds.clear();
    f.OnEditKillFocus();
    EXPECT_EQ(f.Edit().text, "6");
    EXPECT_EQ(m_out.sounds.size(), 1u);
    KtCtlSetApplyOnFocusLoss(false);
    f.Edit().text = "8";
    f.Edit().modified = true;
    f.OnEditKillFocus();
    EXPECT_EQ(f.applied.size(), 1u) << "switched off, the focus loss applies nothing";
    KtCtlSetApplyOnFocusLoss(true);
}

// ---- The spin halves' hit codes ------------------------------------------------------------

TEST_F(CtlData, SpinHalvesHitCodesInA100PixelField)
{
    const KtCtlBodyFactory before = KtCtlSetBodyFactory(MakeFakeBody);
    // The edit field spans x 6..84 and y 4..18 (its right edge 100 - inset 3
    // - 1 - the spin column 12): the halves lie at x 85..96, split at the
    // middle row y = (4 + 18 - 1) / 2 = 10.
    struct Case {
        int x, y;
        // 7 is the upper half, 8 the lower half, 1 the rest of the control and 0 a point outside
        // the client area. The row y = 10 belongs to neither half. The halves reach from y 3 to 9
        // and from 11 to 18, and x = 100 is already outside because the right edge of the
        // rectangle is exclusive.
        int hit;
    } const cases[] = {
        {85, 3, 7}, {96, 9, 7}, {90, 10, 1}, {85, 11, 8}, {96, 18, 8}, {85, 19, 1},
        {84, 5, 1}, {97, 5, 1}, {90, 2, 1}, {100, 5, 0}, {-1, 5, 0},
    };
    Field spin;
    ASSERT_TRUE(spin.CreateInteger(0, kCtlDataSpin, kCount, 0, 5, 1, 10));
    EXPECT_EQ(spin.GetEditRect(), CRect(6, 4, 84, 18));
    for (const Case& c : cases)
        EXPECT_EQ(spin.HitTest(CPoint(c.x, c.y)), c.hit) << c.x << "," << c.y;

    Field plain;
    ASSERT_TRUE(plain.CreateInteger(0, 0, kCount, 0, 5, 1, 10));
    // The same point gives 7 in a field with the spin option, so the column takes hits just when
    // that option is set.
    EXPECT_EQ(plain.HitTest(CPoint(90, 5)), 1) << "without the spin option";
    // Changed before the next field is created, so that this field has the classic look from the
    // start.
    FakeBody::flat = false;
    Field classic;
    ASSERT_TRUE(classic.CreateInteger(0, kCtlDataSpin, kCount, 0, 5, 1, 10));
    EXPECT_EQ(classic.HitTest(CPoint(90, 5)), 1) << "the classic look has its up-down control instead";
    FakeBody::flat = true;
    KtCtlSetBodyFactory(before);
}

TEST_F(CtlData, APressOnAHalfStepsAtOnceAndStartsItsTimer)
{
    const KtCtlBodyFactory before = KtCtlSetBodyFactory(MakeFakeBody);
    FakeBody::timers.clear();
    Field f;
    ASSERT_TRUE(f.CreateInteger(0, kCtlDataSpin | kCtlDataRange, kCount, 0, 5, 1, 10));
    // The point lies in the upper half: 5 becomes 6 at once, without waiting for a tick. The timer
    // of the other half, 300, is killed before 200 starts, so the two don't run together.
    EXPECT_TRUE(f.OnSpinPress(CPoint(90, 5)));
    EXPECT_EQ(f.applied, std::vector<double>{6});
    EXPECT_TRUE(f.OnSpinPress(CPoint(90, 15)));
    EXPECT_EQ(f.applied, (std::vector<double>{6, 5}));
    EXPECT_EQ(FakeBody::timers, (std::vector<int>{-300, 200, -200, 300}));
    // Refused without any trace: the timer list checked after the next call has no entry from this
    // press.
    EXPECT_FALSE(f.OnSpinPress(CPoint(40, 10))) << "a press in the field is not the spin's";
    f.OnCaptureChanged();
    EXPECT_EQ(FakeBody::timers, (std::vector<int>{-300, 200, -200, 300, -200, -300})) << "the capture lost kills both";
    KtCtlSetBodyFactory(before);
}

// ---- The field's context menu -------------------------------------------------------------

TEST_F(CtlData, ContextMenuHoldsTheClassItemsThenTheEditItemsGreyedByState)
{
    // The items of the class table, for the field's number count, then a
    // separator and Cut 144, Copy 145, Paste 146.
    struct Case {
        const char* name;
        std::uint32_t options;
        std::uint32_t dataClass;
        std::uint32_t style;
        bool selection, clipboard;
        // Cut and Copy are greyed without a selection, Paste without text on the clipboard; the
        // class items are not greyed in any row. The separator is there even when a class has no
        // items, as for the fraction, but style 0x0001 empties the list entirely.
        std::vector<std::pair<int, bool>> items; // (id, greyed); 0 a separator
    };
    const std::vector<Case> cases = {
        {"scalar, one number, nothing selected", kCtlDataOne, 0x10103, 0, false, true,
         {{65, false}, {0, false}, {144, true}, {145, true}, {146, false}}},
        {"point of two, selection, empty clipboard", kCtlDataTwo, 0x20508, 0, true, false,
         {{61, false}, {388, false}, {389, false}, {391, false}, {0, false}, {144, false}, {145, false}, {146, true}}},
        {"distance of three numbers", kCtlDataThree, 0x4020103, 0, true, true,
         {{70, false}, {0, false}, {144, false}, {145, false}, {146, false}}},
        {"fraction: no items of its own", kCtlDataOne, 0xA0103, 0, false, false,
         {{0, false}, {144, true}, {145, true}, {146, true}}},
        {"style 0x0001: none at all", kCtlDataOne, 0x10103, 0x0001, true, true, {}},
    };
    for (const Case& c : cases) {
        Field f;
        // Style and options are separate arguments: the row without a menu differs from the first
        // one in its style, not in its options or class.
        ASSERT_TRUE(f.CreateNumber(c.style, c.options, c.dataClass, 0, 1, 1, 1, false)) << c.name;
        f.Edit().selection = c.selection;
        f.Edit().clipboard = c.clipboard;
        std::vector<std::pair<int, bool>> got;
        for (const KtCtlDataMenuItem& item : f.ContextItems())
            got.emplace_back(item.id, item.greyed);
        EXPECT_EQ(got, c.items) << c.name;
    }
    // A text field: only the separator and the edit items.
    Field text;
    ASSERT_TRUE(text.CreateString(0, 0, kCtlClassText, "abc", 0));
    // The clipboard flag keeps its default of false, so Paste is the one greyed item expected
    // below.
    text.Edit().selection = true;
    std::vector<std::pair<int, bool>> got;
    for (const KtCtlDataMenuItem& item : text.ContextItems())
        got.emplace_back(item.id, item.greyed);
    const std::vector<std::pair<int, bool>> want = {{0, false}, {144, false}, {145, false}, {146, true}};
    EXPECT_EQ(got, want);
}

} // namespace
