// The delimited data file and its thin table class: exact bytes written (CR LF, "%g"), the read rule (line 1 against line 3), the error texts, and bounded reading of hostile text.
#include "platform/CDelimitedDataFile.h"
#include "platform/CParseFile.h"
#include "tests/support/platform/PfTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>


namespace {

// The cases fill a table through CreateVariable or by reading text, then check it either as one
// written string or through the getters. ReadText and WriteText work on strings in memory, while
// WriteDataFile, Save and the constructors taking a path go through real files in a PfTestFolder.
// Column and Numbers fetch a column by index as text or as doubles; a negative count from GetData
// fails the test with the file's last error, but the vector is still returned. Checks of an error
// text follow the failing call directly, since GetLastError is asked about that call.
std::vector<std::string> Column(CDelimitedDataFile& file, int variable)
{
    std::vector<std::string> out;
    EXPECT_GE(file.GetData(variable, out), 0) << file.GetLastError();
    return out;
}

std::vector<double> Numbers(CDelimitedDataFile& file, int variable)
{
    std::vector<double> out;
    EXPECT_GE(file.GetData(variable, out), 0) << file.GetLastError();
    return out;
}

TEST(DelimitedDataWrite, NamesWithoutSamplesGiveOneCrLfLinePerName)
{
    PfTestFolder folder;
    CDelimitedDataFile file;
    for (const char* name : {"a", "b", "c"})
        ASSERT_TRUE(file.CreateVariable(name, "", 0));
    const auto path = folder.Path() / "names.vew";
    // With "\n" as the delimiter the line of names becomes one line per name, and the delimiter
    // reaches the file as CR LF. No samples exist, so no data rows follow.
    ASSERT_TRUE(file.WriteDataFile(path.string(), "\n")) << file.GetLastError();
    EXPECT_EQ(PfTestReadFile(path), "a\r\nb\r\nc\r\n");
}

TEST(DelimitedDataWrite, MissingSampleLeavesItsFieldEmpty)
{
    CDelimitedDataFile file;
    ASSERT_TRUE(file.CreateVariable("x", std::vector<double>{1, 2.5}));
    ASSERT_TRUE(file.CreateVariable("y", std::vector<double>{3}));
    // The longest column sets the number of rows: x has two samples and y one, so the answer is 2.
    EXPECT_EQ(file.GetNumberOfSamples(), 2);
    EXPECT_EQ(file.WriteText(), "x,y\r\n1,3\r\n2.5,\r\n");
}

TEST(DelimitedDataWrite, NumbersTakePrintfGeneralFormWithSixDigits)
{
    // Expected texts are what printf("%g") gives for these values.
    const std::vector<std::pair<double, std::string>> rows = {
        {0.0, "0"}, {-0.5, "-0.5"}, {1234567.0, "1.23457e+06"}, {0.0001, "0.0001"},
        {0.00001, "1e-05"}, {123456.0, "123456"}, {3.14159265, "3.14159"}, {1e300, "1e+300"},
    };
    // "%g" keeps six significant digits and turns to exponent form when the exponent is below -4
    // or at least 6: 0.0001 and 123456 stay plain, while 0.00001 gives "1e-05" and 1234567 is
    // rounded to "1.23457e+06".
    for (const auto& [value, text] : rows) {
        CDelimitedDataFile file;
        ASSERT_TRUE(file.CreateVariable("v", value, 1));
        EXPECT_EQ(file.WriteText(), "v\r\n" + text + "\r\n") << text;
    }
}

TEST(DelimitedDataWrite, StringColumnsOfNumericFileWriteNoRows)
{
    CDelimitedDataFile file;
    ASSERT_TRUE(file.CreateVariable("line one", std::string("cell"), 3));
    ASSERT_TRUE(file.CreateVariable("line two", std::string(), 0));
    // The file was made without READ_AS_STRING, so the three "cell" texts do not count as samples
    // and WriteText below has only the two names to write.
    EXPECT_EQ(file.GetNumberOfSamples(), 0);
    file.SetDelimiter("\n");
    EXPECT_EQ(file.WriteText(), "line one\r\nline two\r\n");
}

TEST(DelimitedDataWrite, FailedSaveKeepsOldContentAndLeavesNoTemporary)
{
    // The target is a folder holding a file: the final rename must fail
    // (also for root), and what was there stays as it was.
    PfTestFolder folder;
    const auto path = folder.Path() / "scene.vew";
    std::filesystem::create_directory(path);
    PfTestWriteFile(path / "kept", "old\r\n");
    CDelimitedDataFile file;
    ASSERT_TRUE(file.CreateVariable("new", "", 0));
    EXPECT_FALSE(file.WriteDataFile(path.string(), "\n"));
    EXPECT_FALSE(file.GetLastError().empty());
    EXPECT_EQ(PfTestReadFile(path / "kept"), "old\r\n");
    // A temporary file left beside the target would show up here as a second name.
    EXPECT_EQ(PfTestFolderNames(folder.Path()), std::vector<std::string>{"scene.vew"});
}

TEST(DelimitedDataRead, NumericFileTakesNamesSourcesAndColumns)
{
    PfTestFolder folder;
    const auto path = folder.Path() / "xy.txt";
    PfTestWriteFile(path, "x,y\r\n1,2\n3,4\r\n");
    // This constructor reads at once and has no result to test, so the number of variables shows
    // whether the read worked; a refused file leaves it at 0.
    CDelimitedDataFile file(path.string(), RF_READ_AS_DOUBLE);
    ASSERT_EQ(file.GetNumberOfVariables(), 2) << file.GetLastError();
    std::string name;
    // The answer is the length of the name, not its index, so both one-character names give 1.
    EXPECT_EQ(file.GetVariableName(0, name), 1);
    EXPECT_EQ(name, "x");
    EXPECT_EQ(file.GetVariableName(1, name), 1);
    EXPECT_EQ(name, "y");
    EXPECT_EQ(Numbers(file, 0), (std::vector<double>{1, 3}));
    EXPECT_EQ(Numbers(file, 1), (std::vector<double>{2, 4}));
    // Variables read from a file carry its path as their source, and this lookup must match the
    // name and the source.
    EXPECT_EQ(file.GetVariableIndex("y", path.string(), 0), 1);
    EXPECT_EQ(file.GetData("y", 1), 4.0);
}

// One text to read and what must come of it. A refused text is checked by its error alone, so
// columns stays empty there.
struct ReadCase {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // letters, digits and underscores.
    const char* name;
    std::string text;
    std::uint32_t flags;
    bool ok;
    std::string error;                       // expected error text when not ok
    std::vector<std::vector<std::string>> columns; // string columns, or numbers as "%g"
};

class DelimitedDataReadCases : public ::testing::TestWithParam<ReadCase> {};

TEST_P(DelimitedDataReadCases, ReadsOrRefuses)
{
    const ReadCase& c = GetParam();
    CDelimitedDataFile file(c.flags);
    const bool ok = file.ReadText(c.text);
    ASSERT_EQ(ok, c.ok) << file.GetLastError();
    if (!ok) {
        // Only the start is compared, so a case may give just the error number, as "ERROR 0009"
        // does, and leave out the text after it.
        EXPECT_EQ(file.GetLastError().substr(0, c.error.size()), c.error);
        return;
    }
    ASSERT_EQ(file.GetNumberOfVariables(), static_cast<int>(c.columns.size()));
    for (std::size_t v = 0; v < c.columns.size(); ++v) {
        std::vector<std::string> got;
        // No upper bound is set here: SampleText answers false past a column's last sample. This
        // lets columns differ in length and also catches samples beyond the expected ones.
        for (int s = 0;; ++s) {
            std::string text;
            if (!file.SampleText(static_cast<int>(v), s, text))
                break;
            got.push_back(text);
        }
        EXPECT_EQ(got, c.columns[v]) << "column " << v;
    }
}

// Must stay longer than the longest line the reader accepts; the cases below show that a line of
// 10,000 characters still passes.
const std::string kLong(70000, 'x');

// 10,001 columns: the empty second line gives column 0 its first cell, the
// third line one cell to each column.
std::vector<std::vector<std::string>> WideColumns()
{
    // The lines of 10,000 commas hold 10,001 fields, one more than their separators.
    std::vector<std::vector<std::string>> columns(10001, std::vector<std::string>{""});
    columns[0].push_back("");
    return columns;
}

INSTANTIATE_TEST_SUITE_P(Table, DelimitedDataReadCases,
    ::testing::Values(
        ReadCase{"ThirdLineShortOfAField", "a,b,c\r\n1,2,3\r\n1,2\r\n", RF_READ_AS_DOUBLE, false,
            CDelimitedDataFile::kError0008, {}},
        ReadCase{"SecondLineIsNotCompared", "a,b\r\n1\r\n2,3\r\n", READ_AS_STRING, true, "",
            {{"1", "2"}, {"3"}}},
        ReadCase{"EmptyText", "", READ_AS_STRING, false, CDelimitedDataFile::kError0008, {}},
        ReadCase{"TwoLines", " \r\n[ BottomTexture ]\r\n", READ_AS_STRING, false, CDelimitedDataFile::kError0008, {}},
        ReadCase{"ThirdLineWithoutLineEnd", " \r\na\r\nb", READ_AS_STRING, false, CDelimitedDataFile::kError0008, {}},
        ReadCase{"OneColumnKeepsCommasOfLaterLines", " \r\n[ A ]\r\nPath = \"p\"\r\nM = 1,2,3|4,5,6\r\n", READ_AS_STRING, true, "",
            {{"[ A ]", "Path = \"p\"", "M = 1,2,3|4,5,6"}}},
        ReadCase{"LfAndCrLfMixAndLastLineWithoutEnd", "h\na\r\nb\nc", READ_AS_STRING, true, "", {{"a", "b", "c"}}},
        ReadCase{"EmptyLinesAreRows", "h\r\n\r\nx\r\n\r\n", READ_AS_STRING, true, "", {{"", "x", ""}}},
        ReadCase{"LoneCrStaysInTheLine", "h\rq\r\na\r\nb\r\n", READ_AS_STRING, true, "", {{"a", "b"}}},
        ReadCase{"CrOnlyLineEndsAreOneLine", "h\ra\rb\r", READ_AS_STRING, false, CDelimitedDataFile::kError0008, {}},
        ReadCase{"NulBytesAreText", std::string("h\r\na\0b\r\nc\r\n", 11), READ_AS_STRING, true, "",
            {{std::string("a\0b", 3), "c"}}},
        ReadCase{"LeadingNumbersOrZero", "n\r\n 12abc\r\n-\r\n+\r\n+3.5\r\nx\r\n1e400\r\n", RF_READ_AS_DOUBLE, true, "",
            {{"12", "0", "0", "3.5", "0", "inf"}}},
        ReadCase{"LineOverTheBoundIsRefused", "h\r\n" + kLong + "\r\nb\r\n", READ_AS_STRING, false, "ERROR 0009", {}},
        ReadCase{"LongLineUnderTheBoundIsWhole", "h\r\n" + std::string(5000, 'm') + "\r\nb\r\n", READ_AS_STRING, true, "",
            {{std::string(5000, 'm'), "b"}}},
        ReadCase{"ManyHeaderFieldsNeedNoRoom", std::string(10000, ',') + "\r\n\r\n" + std::string(10000, ',') + "\r\n",
            READ_AS_STRING, true, "", WideColumns()}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(DelimitedDataRead, MissingFileNamesThePath)
{
    CDelimitedDataFile file;
    EXPECT_FALSE(file.ReadDataFile("/nonexistent/folder/none.txt"));
    // The whole text is compared here, with the path on a second line after "Details: ".
    EXPECT_EQ(file.GetLastError(), "ERROR 0007: File not found!\nDetails: /nonexistent/folder/none.txt");
}

TEST(DelimitedDataRead, AddVariablesKeepsTheExistingOnes)
{
    // With RF_ADD_VARIABLES a read appends: "old" stays at index 0, a becomes 1 and b becomes 2.
    // The old column keeps its single sample beside the new ones of two.
    CDelimitedDataFile file(READ_AS_STRING | RF_ADD_VARIABLES);
    ASSERT_TRUE(file.CreateVariable("old", std::vector<std::string>{"o"}));
    ASSERT_TRUE(file.ReadText("a,b\r\n1,2\r\n3,4\r\n"));
    ASSERT_EQ(file.GetNumberOfVariables(), 3);
    EXPECT_EQ(Column(file, 0), std::vector<std::string>{"o"});
    EXPECT_EQ(Column(file, 2), (std::vector<std::string>{"2", "4"}));
}

TEST(DelimitedDataRead, WrittenTableReadsBackEqual)
{
    CDelimitedDataFile file(READ_AS_STRING);
    ASSERT_TRUE(file.CreateVariable("name", std::vector<std::string>{"Oak", "", "Rose bed"}));
    ASSERT_TRUE(file.CreateVariable("kind", std::vector<std::string>{"tree", "x", "bed"}));
    CDelimitedDataFile back(READ_AS_STRING);
    ASSERT_TRUE(back.ReadText(file.WriteText())) << back.GetLastError();
    EXPECT_EQ(Column(back, 0), (std::vector<std::string>{"Oak", "", "Rose bed"}));
    EXPECT_EQ(Column(back, 1), (std::vector<std::string>{"tree", "x", "bed"}));
}

TEST(DelimitedDataErrors, GettersAnswerTheirFailureValueAndText)
{
    CDelimitedDataFile textual(READ_AS_STRING);
    ASSERT_TRUE(textual.CreateVariable("t", std::vector<std::string>{"abc"}));
    // Every double could be a sample, so failure is one fixed number and the reason has to be
    // taken from GetLastError.
    EXPECT_EQ(textual.GetData(0, 0), 1.2345678909876544e18);
    EXPECT_EQ(textual.GetLastError(), CDelimitedDataFile::kError0004);

    // A marker text: the failing calls below must leave the caller's string as it was.
    std::string out = "unchanged";
    EXPECT_EQ(textual.GetString("nope", 0, out), -1);
    EXPECT_EQ(textual.GetLastError(), CDelimitedDataFile::kError0005);
    EXPECT_EQ(out, "unchanged");

    EXPECT_EQ(textual.GetString(0, 5, out), -1);
    EXPECT_FALSE(textual.GetLastError().empty());
    EXPECT_EQ(out, "unchanged");

    // The name exists, but not with this source, so the lookup fails.
    EXPECT_EQ(textual.GetVariableIndex("t", "/no/such/source", 0), -1);
    EXPECT_EQ(textual.GetLastError(), CDelimitedDataFile::kError0006);

    CDelimitedDataFile numeric;
    // A numeric file accepts the column of texts, yet its cell can then be read neither as text
    // nor as a number.
    ASSERT_TRUE(numeric.CreateVariable("n", std::vector<std::string>{"abc"}));
    EXPECT_EQ(numeric.GetString(0, 0, out), -1);
    EXPECT_EQ(numeric.GetLastError(), CDelimitedDataFile::kError0003);
    EXPECT_EQ(numeric.GetData(0, 0), CDelimitedDataFile::kErrorValue);
    EXPECT_FALSE(numeric.SetData(3, 0, 1.0));
    EXPECT_FALSE(numeric.DeleteVariable(-1));
}

TEST(DelimitedDataErrors, CharacterBufferMustHoldTextAndTerminator)
{
    CDelimitedDataFile file(READ_AS_STRING);
    ASSERT_TRUE(file.CreateVariable("abc", std::vector<std::string>{"four"}));
    // "four" needs five bytes with its terminator, so four are refused rather than filled with a
    // cut text. On success the answer is 4, the length without the terminator.
    char small[4] = {'z', 'z', 'z', 'z'};
    EXPECT_EQ(file.GetString(0, 0, small, sizeof small), -1);
    EXPECT_FALSE(file.GetLastError().empty());
    char fits[5];
    EXPECT_EQ(file.GetString(0, 0, fits, sizeof fits), 4);
    EXPECT_STREQ(fits, "four");
    // The same rule for names: "abc" fails in three bytes and fits in four.
    char name[3];
    EXPECT_EQ(file.GetVariableName(0, name, sizeof name), -1);
    char name4[4];
    EXPECT_EQ(file.GetVariableName(0, name4, sizeof name4), 3);
    EXPECT_STREQ(name4, "abc");
}

TEST(DelimitedDataVariables, DeleteKeepsOrderAndRangeCopiesItsRectangle)
{
    CDelimitedDataFile file;
    for (const char* name : {"a", "b", "c", "d"})
        ASSERT_TRUE(file.CreateVariable(name, std::vector<double>{1, 2, 3}));
    // Variable 2 is c, sample 1 its middle one. The 20 marks that column, so the checks below can
    // tell it from its equal neighbours after b is deleted.
    ASSERT_TRUE(file.SetData(2, 1, 20));
    ASSERT_TRUE(file.DeleteVariable(1));
    ASSERT_EQ(file.GetNumberOfVariables(), 3);
    EXPECT_EQ(file.GetVariableIndex("a"), 0);
    EXPECT_EQ(file.GetVariableIndex("c"), 1);
    EXPECT_EQ(file.GetVariableIndex("d"), 2);

    // Ends in either order, both included.
    const CDelimitedDataFile part(file(2, 2, 1, 1));
    // The two corners (2, 2) and (1, 1) span variables 1 to 2, now c and d, and samples 1 to 2: c
    // gives 20 and 3, d gives 2 and 3.
    EXPECT_EQ(part.WriteText(), "c,d\r\n20,2\r\n3,3\r\n");
    std::ostringstream out;
    out << file(0, 0, 0, 0);
    EXPECT_EQ(out.str(), "a\r\n1\r\n");

    // Adding puts the columns side by side, left operand first. p has no second sample, so the
    // last row starts with an empty field.
    CDelimitedDataFile joined = CDelimitedDataFile::FromValues("p", std::vector<double>{7}) + CDelimitedDataFile::FromValues("q", std::vector<double>{8, 9});
    EXPECT_EQ(joined.WriteText(), "p,q\r\n7,8\r\n,9\r\n");
}

TEST(ParseFile, SceneLinesWriteAndReadBackAsRows)
{
    PfTestFolder folder;
    const auto path = folder.Path() / "t.vew";
    // Each scene line is stored as the name of a column without samples, and saving with "\n"
    // turns the names into lines.
    CParseFile table;
    for (const char* line : {" ", "[ BottomTexture ]", "Path = \"g.png\"", "Width = 10"})
        ASSERT_TRUE(table.AddColumn(line, "", 0));
    ASSERT_TRUE(table.Save(path.string(), "\n"));
    EXPECT_EQ(PfTestReadFile(path), " \r\n[ BottomTexture ]\r\nPath = \"g.png\"\r\nWidth = 10\r\n");

    CParseFile read(path.string(), READ_AS_STRING);
    EXPECT_EQ(read.GetLastError(), "");
    // On reading, the first line " " becomes the name of the only column, which leaves three of
    // the four lines as rows.
    ASSERT_EQ(read.GetRowCount(0), 3);
    std::string row;
    // Row 2 is the last line, and 10 is the length of "Width = 10".
    EXPECT_EQ(read.GetString(0, 2, row), 10);
    EXPECT_EQ(row, "Width = 10");

    // A comma in the third line but not in the first refuses the file; the
    // row count is then 0 and the table empty.
    PfTestWriteFile(path, " \r\n[ BottomTexture ]\r\nPath = \"a,b_Bottom.png\"\r\n");
    CParseFile refused(path.string(), READ_AS_STRING);
    EXPECT_EQ(refused.GetLastError(), CDelimitedDataFile::kError0008);
    EXPECT_EQ(refused.GetRowCount(0), 0);
    EXPECT_EQ(refused.GetNumberOfVariables(), 0);
}

} // namespace
