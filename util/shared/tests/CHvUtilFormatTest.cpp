// Formatted texts, number and date formats, message boxes, the log file,
// error reports and the stopwatch.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestUi.h"
#include "util/shared/CHvUtilFormat.h"
#include "util/shared/CHvUtilMessage.h"

namespace {

// One real and the exact text it must give. Zero or negative decimals print no digits after the
// point but keep the point itself: 12 with 0 gives "12." and 7 with -3 gives "7.".
struct RealRow {
    double value;
    int decimals;
    const char* text;
};

TEST(CHvUtilFormat, RealsInFixedNotation)
{
    // Rounding may carry into the whole part (0.999 with 2 decimals gives 1.00), and the minus
    // sign outlives a value that rounds to zero (-0.001 gives -0.00).
    const RealRow rows[] = {
        {3.14159, 2, "3.14"},  {0.05, 3, "0.050"},  {12, 0, "12."},    {-0.5, 1, "-0.5"},
        {-0.001, 2, "-0.00"},  {0.999, 2, "1.00"},  {-12.345, 1, "-12.3"}, {0.0, 2, "0.00"},
        {1234567.5, 0, "1234568."}, {7, -3, "7."},
    };
    // Each text is compared before the next call, because this overload hands every caller the
    // same storage and a pointer kept from an earlier row would show the later one.
    for (const RealRow& row : rows)
        EXPECT_STREQ(CHvUtilFormat::format(row.value, row.decimals), row.text) << row.value;
}

TEST(CHvUtilFormat, RealsIgnoreTheLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string saved = old ? old : "C";
    // German writes a comma as decimal mark, so a formatter that followed the locale would give
    // "2,5". A failed setlocale changes nothing, so the skip has nothing to restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale here";
    EXPECT_STREQ(CHvUtilFormat::format(2.5, 1), "2.5");
    // The locale belongs to the whole process and would leak into later tests. EXPECT rather than
    // ASSERT above makes sure this line is reached after a mismatch.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// The length check at the end adds up as 41 digits of 1e40, the point and two decimals: 44.
TEST(CHvUtilFormat, RealResultIsSharedByAllCallers)
{
    const char* first = CHvUtilFormat::format(1.5, 1);
    CHvUtilFormat other;
    other.format(2.25, 2);
    // The pointer was returned for 1.5, yet reads 2.25 after a call through another object: the
    // storage is not per formatter. Callers must copy a text they want to keep.
    EXPECT_STREQ(first, "2.25");
    // A text far past 31 characters is kept whole.
    EXPECT_EQ(std::string(CHvUtilFormat::format(1e40, 2)).size(), 44u);
}

TEST(CHvUtilFormat, IntegerKinds)
{
    // Kind 2 shows the low 32 bits unsigned, so -1 becomes 4294967295. Kinds 3, 6 and 9 keep only
    // the low byte (0x1AB gives AB), while kind 4 prints all five digits of 0x12345. The unknown
    // kind 99 falls back to plain decimal.
    const struct {
        // A plain int, cast at the call, lets the table hold numbers such as 99 beside the known
        // kinds.
        int kind;
        int64_t value;
        const char* text;
    } rows[] = {
        {2, -1, "4294967295"}, {3, 0x1AB, "AB"},       {4, 0x12345, "12345"},  {5, 0xBEEF, "0000BEEF"},
        {6, 0x1AB, "0xab"},    {7, 0xAB, "0x00ab"},    {8, 0xAB, "0x000000ab"}, {9, 0x3F5, "0xF5"},
        {10, 0xAB, "0x00AB"},  {11, 0xAB, "0x000000AB"}, {1, -42, "-42"},       {99, 17, "17"},
    };
    CHvUtilFormat f;
    for (const auto& row : rows)
        EXPECT_STREQ(f.format(row.value, static_cast<kIntegerFormat>(row.kind)), row.text) << row.kind;
}

TEST(CHvUtilFormat, NextCallOverwritesTheFormattersText)
{
    CHvUtilFormat f;
    const char* first = f.format(int64_t{1}, kIntegerFormat::Signed);
    // The copy has to be taken here: the rectangle formatted next goes into the same buffer, after
    // which the pointer no longer stands for "1".
    const std::string kept = first;
    const tagRECT r{1, 2, 3, 4};
    // The flag puts a blank after each comma; false leaves it out.
    const char* second = f.format(&r, true);
    EXPECT_EQ(kept, "1");
    EXPECT_STREQ(second, "1, 2, 3, 4");
    EXPECT_STREQ(f.format(&r, false), "1,2,3,4");
    const tagPOINT p{-5, 6};
    EXPECT_STREQ(f.format(&p, true), "-5, 6");
    const tagSIZE s{7, 8};
    EXPECT_STREQ(f.format(&s, false), "7,8");
}

TEST(CHvUtilFormat, DateKinds)
{
    CHvUtilDateTime when;
    when.when.tm_year = 2024 - 1900;
    when.when.tm_mon = 2; // March
    when.when.tm_mday = 5;
    // Set to agree with the date, since nothing in this test derives the weekday from the other
    // fields.
    when.when.tm_wday = 2; // a Tuesday
    when.when.tm_hour = 14;
    when.when.tm_min = 7;
    when.when.tm_sec = 9;
    // The position in this table is the numeric value of the kind, so the enum's order and this
    // list must change together.
    const char* expected[] = {"03/05/24",
                              "03/05/2024",
                              "Mar 05, 2024",
                              "March 05, 2024",
                              "Tue, Mar 05, 2024",
                              "Tuesday, Mar 05, 2024",
                              "Tue, March 05, 2024",
                              "Tuesday, March 05, 2024",
                              "14:07:09",
                              "02:07:09 PM"};
    CHvUtilFormat f;
    // Kind 9 must come last: its "02:07:09 PM" is the text that the out-of-range kind is then
    // expected to leave in place.
    for (int kind = 0; kind < 10; ++kind)
        EXPECT_STREQ(f.format(&when, static_cast<kDateTimeFormat>(kind)), expected[kind]) << kind;
    // A kind outside the table leaves the previous result.
    EXPECT_STREQ(f.format(&when, static_cast<kDateTimeFormat>(10)), "02:07:09 PM");
    // The status outranks the fields: they still hold a valid March date, yet only the fixed
    // message, or for Null an empty text, comes out.
    when.status = CHvUtilDateTime::Status::Invalid;
    EXPECT_STREQ(f.format(&when, kDateTimeFormat::Date), "Invalid DateTime");
    when.status = CHvUtilDateTime::Status::Null;
    EXPECT_STREQ(f.format(&when, kDateTimeFormat::Date), "");
    // Now: ten characters of the form mm/dd/yyyy.
    const std::string now = f.format(nullptr, kDateTimeFormat::Date);
    // ASSERT stops the test on a shorter text, which the index checks below would read past.
    ASSERT_EQ(now.size(), 10u);
    EXPECT_EQ(now[2], '/');
    EXPECT_EQ(now[5], '/');
}

TEST(CHvUtilVString, FormatsLikePrintfWithoutReadingPastItsArguments)
{
    EXPECT_EQ(CHvUtilVString("%s has %d rows, %.2f%%", "plants", 3, 0.5), "plants has 3 rows, 0.50%");
    EXPECT_EQ(CHvUtilVString("%05d|%-4s|%x", 42, "ab", 255u), "00042|ab  |ff");
    // A conversion with no argument left prints as empty text.
    EXPECT_EQ(CHvUtilVString("%s and %s", "one"), "one and ");
    // The argument's own type decides how it is read, so a text under %d and a number under %s
    // both print as they are.
    EXPECT_EQ(CHvUtilVString("%d", "12"), "12");
    EXPECT_EQ(CHvUtilVString("%s", 12), "12");
    EXPECT_EQ(CHvUtilVString("100%"), "100%");
    // A width past reason is cut, not allocated.
    EXPECT_EQ(CHvUtilVString("%999999999d", 1).size(), 4096u);
    const std::string longText(1000, 'x');
    EXPECT_EQ(CHvUtilVString("%s", longText), longText); // no fixed buffer
}

TEST(CHvUtilVString, StringIdsWithTooFewArguments)
{
    EXPECT_EQ(CHvUtilVString(kHvUtilIdsNotFound, nullptr, "a.txt"), "a.txt not found");
    // The missing second name leaves its place empty, so the text ends in the blank before it.
    EXPECT_EQ(CHvUtilVString(kHvUtilIdsUnableToRename, nullptr, "a"), "Unable to rename\n a\n    to\n ");
}

TEST(CHvUtilMessage, LogFileAppendsCrLfLines)
{
    PfTestFolder folder;
    const std::string path = folder.String() + "/log.txt";
    ASSERT_TRUE(CHvUtilMessage::LogFile("one", path.c_str(), true));
    ASSERT_TRUE(CHvUtilMessage::LogFile("two", path.c_str(), true));
    EXPECT_EQ(PfTestReadFile(path), "one\r\ntwo\r\n");
    // With false the file is started anew, so both earlier lines are gone.
    ASSERT_TRUE(CHvUtilMessage::LogFile("three", path.c_str(), false));
    EXPECT_EQ(PfTestReadFile(path), "three\r\n");
    // A folder cannot be written as a log; nothing is reported as written.
    EXPECT_FALSE(CHvUtilMessage::LogFile("x", folder.String().c_str(), true));
    // Missing parent folders are not created; the call just returns false.
    EXPECT_FALSE(CHvUtilMessage::LogFile("x", (folder.String() + "/no/such/log.txt").c_str(), false));
}

TEST(CHvUtilMessage, BoxesTakeTheLowTwelveBitsAndBeepWhenNegative)
{
    PfTestUi ui;
    ui.answer = PfMessageAnswer::Yes;
    // 6 is the Windows IDYES value that callers compare with.
    EXPECT_EQ(CHvUtilMessage::MessageBoxA("Sure?", kMessageBox::YesNo | kMessageBox::IconQuestion), 6);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].buttons, PfMessageButtons::YesNo);
    EXPECT_EQ(ui.boxes[0].kind, PfMessageKind::Question);
    EXPECT_TRUE(ui.sounds.empty());
    CHvUtilMessage::MessageBoxA("Oops", kMessageBox::Beep | kMessageBox::IconError | kMessageBox::OkCancel);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].buttons, PfMessageButtons::OkCancel);
    EXPECT_EQ(ui.boxes[1].kind, PfMessageKind::Error);
    EXPECT_EQ(ui.sounds.size(), 1u);
}

TEST(CHvUtilException, ReportsToBoxAndLog)
{
    PfTestFolder folder;
    // Sends the log into the test's folder. It must be set before the first use of the log path,
    // and is removed at the end so that later tests do not inherit it.
    setenv("XDG_STATE_HOME", folder.String().c_str(), 1);
    PfTestUi ui;
    CHvUtilException error("plant.cpp", 12, "no roots", CHvUtilException::kWarning);
    const std::string text = "Exception thrown:\n\nLevel-\t\tWarning\nError-\t\tno roots\nSource Filename-\tplant.cpp\nLine Number:\t12";
    EXPECT_EQ(error.ReportText(), text);
    error.reportError(kDestination::MessageBox);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, text);
    const std::string log = CHvUtilException::LogPath();
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(log.rfind(folder.String() + "/Halvern/Verdigo/", 0), 0u) << log;
    EXPECT_EQ(log.substr(log.size() - 8), ".LOG.TXT");
    error.reportError(kDestination::LogFile);
    error.reportError(kDestination::LogFile);
    // Both reports are kept, each closed by CR LF, while the line breaks inside a report stay bare
    // LF.
    EXPECT_EQ(PfTestReadFile(log), text + "\r\n" + text + "\r\n");
    // An unknown destination opens no box: the count stays at the one from before.
    error.reportError(static_cast<kDestination>(7));
    EXPECT_EQ(ui.boxes.size(), 1u);
    CHvUtilException fatal("f.cpp", 1, "x", CHvUtilException::kFatal);
    EXPECT_NE(fatal.ReportText().find("Level-\t\tFatal\n"), std::string::npos);
    unsetenv("XDG_STATE_HOME");
}

TEST(CHvUtilChronograph, StartsNearZero)
{
    const CHvUtilChronograph watch;
    const double t = watch.ElapsedTime();
    EXPECT_GE(t, 0.0);
    EXPECT_LT(t, 5.0);
    // Not strictly greater, since two readings may fall on the same clock tick.
    EXPECT_GE(watch.ElapsedTime(), t);
    EXPECT_EQ(std::string(watch.ElapsedTime(3)).substr(0, 2), "0.");
}

} // namespace
