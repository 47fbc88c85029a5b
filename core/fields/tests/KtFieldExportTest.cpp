// The field export: the three formats byte for byte against files written
// by hand from the record layout, read back by python3's csv and xlrd; the
// type line, widths from the data, text cells that would open as formulas,
// the worksheet's limits, and a file replaced whole or left as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/fields/CAD_DBFields.h"
#include "core/fields/KtFieldExport.h"
#include "core/fields/tests/KtFieldsFixture.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"

namespace {

// Builds binary text from numbers. A string literal would end at its first zero byte when turned
// into a std::string, and the worksheet records are full of zeros.
std::string Raw(std::initializer_list<int> bytes)
{
    std::string out;
    for (int b : bytes)
        out += char(b);
    return out;
}

std::string Text(const std::string& s) { return s; }

// Three lines serve as the rows: a has every field filled, b has none and must not be exported,
// and c lacks its Bed, has quotes in its text and a formula as its price.
class KtFieldExportTest : public KtFieldsFixture {
protected:
    void SetUp() override
    {
        KtFieldsFixture::SetUp();
        KtTblDrawing::SetActive(dwg.get());
        dwg->Variables().DBAutoFields = 0;
        // Narrow columns keep the fixed width lines short: Bed 5, Price 8 from the base fixture,
        // Species 12.
        Resize(bed, 5, 0);
        Resize(species, 12, 0);
        a = Line(0, 0, 1, 0);
        b = Line(0, 1, 1, 1);
        c = Line(0, 2, 1, 2);
        Give(*a, {{price, "45.50"}, {bed, "North"}, {species, "Acer rubrum"}});
        // The price is a formula whose exported value is 6.00; the quotes must be doubled in the
        // comma separated form and stay single in the other two.
        Give(*c, {{species, "Say \"hi\""}, {price, "=2*3"}});
    }
    void TearDown() override
    {
        KtTblDrawing::SetActive(nullptr);
        KtFieldsFixture::TearDown();
    }
    void Resize(int handle, int width, int precision)
    {
        KtField field;
        // The record is read first because it is written back whole: only width and precision
        // change, and the type in type[0] stays. A failed ASSERT leaves this helper alone, not the
        // test that called it.
        ASSERT_EQ(dwg->GetFieldPtr()->GetHandleData(handle, &field, sizeof field), sizeof field);
        field.type[1] = std::uint8_t(width);
        field.type[2] = std::uint8_t(precision);
        dwg->GetFieldPtr()->SetHandleData(handle, &field, sizeof field);
    }
    std::string Export(int filter, std::vector<KtDbEntity*> entities = {})
    {
        // An empty list stands for a, b and c, so an export of no entities can't be asked for
        // through this helper. Gather comes first, then NumberColumns, then Bytes.
        KtFieldExport exporter(*dwg, entities.empty() ? std::vector<KtDbEntity*>{a, b, c} : entities);
        EXPECT_TRUE(exporter.Gather());
        EXPECT_GT(exporter.NumberColumns(), 0);
        std::string out, error;
        EXPECT_TRUE(exporter.Bytes(filter, out, error)) << error;
        return out;
    }
    std::string Python(const std::string& script, const std::string& path)
    {
        const std::string scriptPath = m_folder + "/read.py";
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before python3 starts. Error output is joined to the result, which makes a
        // failing script visible in the comparison.
        std::ofstream(scriptPath) << script;
        const std::string command = "/usr/bin/python3 " + scriptPath + " " + path + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return "python3 does not start";
        std::string out;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        ::pclose(pipe);
        return out;
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    KtDbEntity* a = nullptr;
    KtDbEntity* b = nullptr;
    KtDbEntity* c = nullptr;
};

TEST_F(KtFieldExportTest, TheColumnsAreTheUsedFieldsInDictionaryOrder)
{
    KtFieldExport exporter(*dwg, {a, b, c});
    ASSERT_TRUE(exporter.Gather());
    EXPECT_EQ(exporter.NumberColumns(), 3);
    // b has no field values, so two of the three entities count.
    EXPECT_EQ(exporter.ExportedCount(), 2);
    std::vector<std::string> names;
    for (const KtFieldColumn& column : exporter.Columns())
        if (column.column >= 0)
            names.push_back(column.name);
    // The fixture adds Price before Bed, so this order is not the order in which the fields were
    // made.
    EXPECT_EQ(names, (std::vector<std::string>{"Bed", "Price", "Species"}));
    // The automatic fields come first, when the drawing gathers them.
    dwg->Variables().DBAutoFields = kDBAutoUID;
    Give(*a, {{price, "1"}}, 41);
    // A new exporter, since the first one gathered before the setting and the values changed.
    KtFieldExport withUid(*dwg, {a});
    ASSERT_TRUE(withUid.Gather());
    EXPECT_EQ(withUid.NumberColumns(), 2);
    // The UID is the second entry of Columns() and yet the first column of the output: the
    // position in the list and the output column are separate numbers, and a negative column means
    // not exported.
    EXPECT_EQ(withUid.Columns()[1].name, "UID");
    EXPECT_EQ(withUid.Columns()[1].column, 0);
}

TEST_F(KtFieldExportTest, CommaSeparatedByteForByte)
{
    // Numbers stand without quotes and with the field's two decimals. The Bed that c lacks is
    // written as one blank in quotes, and each quote inside a text is doubled.
    EXPECT_EQ(Export(kFilterCSV), Text("\"Bed\",\"Price\",\"Species\"\r\n"
                                       "\"North\",45.50,\"Acer rubrum\"\r\n"
                                       "\" \",6.00,\"Say \"\"hi\"\"\"\r\n"));
}

TEST_F(KtFieldExportTest, TheTypeLineUnderItsSetting)
{
    KtIni::SetBool(kDBExportTypeData, true);
    const std::string csv = Export(kFilterCSV);
    const std::string sdf = Export(kFilterSDF);
    // The setting is shared by the whole program, so it is put back before the comparisons,
    // whatever their result.
    KtIni::SetBool(kDBExportTypeData, false);
    // One letter for the type, then the width, and the decimals after a point where the field has
    // them: N8.2 is a number 8 wide with 2 decimals.
    EXPECT_EQ(csv.substr(0, csv.find("\"North\"")), "\"Bed\",\"Price\",\"Species\"\r\nC5,N8.2,C12\r\n");
    EXPECT_EQ(sdf.substr(0, sdf.find("North")), "Bed  Price   Species     \r\nC5   N8.2    C12         \r\n");
}

TEST_F(KtFieldExportTest, FixedWidthByteForByte)
{
    EXPECT_EQ(Export(kFilterSDF), Text("Bed  Price   Species     \r\n"
                                       "North   45.50Acer rubrum \r\n"
                                       "         6.00Say \"hi\"    \r\n"));
}

TEST_F(KtFieldExportTest, FixedWidthCutsOnACharacterAndCountsCharacters)
{
    Give(*a, {{bed, "\xC3\xA9t\xC3\xA9 et hiver"}});
    const std::string sdf = Export(kFilterSDF, {a});
    // Five characters are kept, and they take 7 bytes because each accented letter has two. A cut
    // after 5 bytes would lose the last two characters.
    EXPECT_NE(sdf.find("\r\n\xC3\xA9t\xC3\xA9 e\r\n"), std::string::npos) << sdf;
}

TEST_F(KtFieldExportTest, WorksheetByteForByte)
{
    // Each record is a 2-byte code, a 2-byte length with the low byte first, and the data. A text
    // cell holds row, column, 3 attribute bytes, a length byte and the text: for "Bed" 2 + 2 + 3 +
    // 1 + 3 = 11 = 0x0B. A number takes 2 + 2 + 3 + 8 = 15 = 0x0F. Row 2 has no cell in column 0,
    // because c has no Bed.
    const std::string expected =
        Raw({0x09, 0x00, 0x04, 0x00, 0x02, 0x00, 0x10, 0x00}) +                   // BOF
        Raw({0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x03, 0x00}) + // DIMENSIONS
        Raw({0x04, 0x00, 0x0B, 0x00, 0, 0, 0, 0, 0, 0, 0, 3}) + "Bed" +
        Raw({0x04, 0x00, 0x0D, 0x00, 0, 0, 1, 0, 0, 0, 0, 5}) + "Price" +
        Raw({0x04, 0x00, 0x0F, 0x00, 0, 0, 2, 0, 0, 0, 0, 7}) + "Species" +
        Raw({0x04, 0x00, 0x0D, 0x00, 1, 0, 0, 0, 0, 0, 0, 5}) + "North" +
        // 45.5 = 0x4046C00000000000
        Raw({0x03, 0x00, 0x0F, 0x00, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0x46, 0x40}) +
        Raw({0x04, 0x00, 0x13, 0x00, 1, 0, 2, 0, 0, 0, 0, 11}) + "Acer rubrum" +
        // 6.0 = 0x4018000000000000
        Raw({0x03, 0x00, 0x0F, 0x00, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x18, 0x40}) +
        Raw({0x04, 0x00, 0x10, 0x00, 2, 0, 2, 0, 0, 0, 0, 8}) + "Say \"hi\"" +
        Raw({0x0A, 0x00, 0x00, 0x00}); // EOF
    EXPECT_EQ(Export(kFilterXLS), expected);
}

TEST_F(KtFieldExportTest, ReadBackByPythonsCsvAndXlrd)
{
    Give(*a, {{price, "45.50"}, {bed, "Caf\xC3\xA9"}, {species, "Acer rubrum"}});
    std::string error;
    KtFieldExport exporter(*dwg, {a, b, c});
    ASSERT_TRUE(exporter.Gather());
    // Called for its effect on the exporter; the count itself is not needed here.
    exporter.NumberColumns();
    const std::string csv = m_folder + "/fields.csv", xls = m_folder + "/fields.xls";
    ASSERT_TRUE(exporter.Write(csv, kFilterCSV, error)) << error;
    ASSERT_TRUE(exporter.Write(xls, kFilterXLS, error)) << error;
    EXPECT_EQ(Python("import csv, sys\n"
                     "for row in csv.reader(open(sys.argv[1], encoding='utf-8', newline='')):\n"
                     "    print('|'.join(row))\n",
                     csv),
              "Bed|Price|Species\nCaf\xC3\xA9|45.50|Acer rubrum\n |6.00|Say \"hi\"\n");
    // The sheet stores one byte per character, so xlrd is told the code page, while the csv above
    // is read as UTF-8. The missing Bed reads as an empty string here and as a blank there.
    EXPECT_EQ(Python("import sys, xlrd\n"
                     "book = xlrd.open_workbook(sys.argv[1], encoding_override='cp1252')\n"
                     "sheet = book.sheet_by_index(0)\n"
                     "for r in range(sheet.nrows):\n"
                     "    print('|'.join(repr(sheet.cell_value(r, c)) for c in range(sheet.ncols)))\n",
                     xls),
              "'Bed'|'Price'|'Species'\n'Caf\xC3\xA9'|45.5|'Acer rubrum'\n''|6.0|'Say \"hi\"'\n");
}

// One cell: the text given and the cell expected. The name becomes part of the test's name, so it
// must be unique and made of letters and digits.
struct CellCase {
    const char* name;
    const char* text;
    const char* cell;
};

class KtCsvCellCases : public ::testing::TestWithParam<CellCase> {};

TEST_P(KtCsvCellCases, QuotesAndDefusesFormulas)
{
    EXPECT_EQ(KtCsvTextCell(GetParam().text), GetParam().cell);
}

// A leading sign is escaped with an apostrophe unless the whole text is a number: "-cmd" gets one,
// "-12.5" and "+1e3" don't. In the Formula case both rules apply, the apostrophe in front and the
// quotes doubled.
const CellCase kCellCases[] = {
    {"Plain", "Oak", "\"Oak\""},
    {"Quote", "a\"b", "\"a\"\"b\""},
    {"Formula", "=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
    {"Plus", "+1+1", "\"'+1+1\""},
    {"MinusWord", "-cmd", "\"'-cmd\""},
    {"At", "@SUM(A1)", "\"'@SUM(A1)\""},
    {"Tab", "\tx", "\"'\tx\""},
    {"CarriageReturn", "\rx", "\"'\rx\""},
    {"NegativeNumberStays", "-12.5", "\"-12.5\""},
    {"SignedExponentStays", "+1e3", "\"+1e3\""},
    {"Empty", "", "\"\""},
};

INSTANTIATE_TEST_SUITE_P(Cases, KtCsvCellCases, ::testing::ValuesIn(kCellCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KtFieldExportTest, WidthsFromTheDataAndTheDictionaryOnlyWhenAsked)
{
    dwg->Variables().DBAutoCalc = 1;
    Give(*a, {{price, "3.5"}});
    Give(*c, {{price, "12.125"}});
    KtFieldExport exporter(*dwg, {a, c});
    ASSERT_TRUE(exporter.Gather());
    const KtFieldColumn* column = nullptr;
    for (const KtFieldColumn& k : exporter.Columns())
        if (k.handle == price)
            column = &k;
    ASSERT_NE(column, nullptr);
    // 12.125 needs three decimals, so both values get three. The widest is then "12.125" with 6
    // characters, against 5 for "3.500".
    EXPECT_EQ(column->precision, 3);
    EXPECT_EQ(column->width, 6);
    KtField field;
    dwg->GetFieldPtr()->GetHandleData(price, &field, sizeof field);
    EXPECT_EQ(field.type[1], 8) << "answering No keeps the dictionary";
    // Gathering only worked out the new widths; this call is the one that changes the drawing's
    // dictionary.
    exporter.StoreWidths();
    dwg->GetFieldPtr()->GetHandleData(price, &field, sizeof field);
    EXPECT_EQ(field.type[1], 6);
    EXPECT_EQ(field.type[2], 3);
}

TEST_F(KtFieldExportTest, AWorksheetPastItsColumnsIsRefusedAndNothingWritten)
{
    std::vector<std::pair<int, std::string>> values;
    // One column more than a worksheet takes. All names have four digits, so their alphabetical
    // and numerical orders agree.
    for (int i = 0; i < 256; ++i)
        values.emplace_back(AddField(("F" + std::to_string(1000 + i)).c_str(), KtTbl_FIELD::kString, 4, 0), "v");
    Give(*a, values);
    KtFieldExport exporter(*dwg, {a});
    ASSERT_TRUE(exporter.Gather());
    EXPECT_EQ(exporter.NumberColumns(), 256);
    const std::string path = m_folder + "/wide.xls";
    std::ofstream(path) << "old";
    std::string error;
    EXPECT_FALSE(exporter.Write(path, kFilterXLS, error));
    // The 2 rows are the heading and the one entity.
    EXPECT_EQ(error, "An Excel worksheet holds at most 65,535 rows and 255 columns: this export of 2 rows and 256 "
                     "columns was not written.");
    EXPECT_EQ(Read(path), "old");
    EXPECT_TRUE(exporter.Write(path, kFilterCSV, error)) << "the text forms have no such limit";
}

TEST_F(KtFieldExportTest, AFileIsReplacedWholeOrLeftAsItWas)
{
    KtFieldExport exporter(*dwg, {a, b, c});
    ASSERT_TRUE(exporter.Gather());
    exporter.NumberColumns();
    const std::string path = m_folder + "/out.csv";
    // Longer than the new export, so an overwrite in place that did not shorten the file would
    // leave some of these letters at the end.
    std::ofstream(path) << std::string(5000, 'o');
    std::string error;
    ASSERT_TRUE(exporter.Write(path, kFilterCSV, error)) << error;
    EXPECT_EQ(Read(path), Export(kFilterCSV)) << "no trace of the longer old file";

    // A folder in the target's place, and a folder that cannot be written.
    const std::string folder = m_folder + "/taken";
    ::mkdir(folder.c_str(), 0755);
    EXPECT_FALSE(exporter.Write(folder, kFilterCSV, error));
    EXPECT_EQ(error.rfind("Can't open file for output", 0), 0u) << error;
    const std::string locked = m_folder + "/locked";
    ::mkdir(locked.c_str(), 0755);
    std::ofstream(locked + "/old.csv") << "old";
    ::chmod(locked.c_str(), 0555);
    // For the root user the permission bits don't prevent writing, so the check is left out there.
    if (::access((locked + "/x").c_str(), F_OK) != 0 && ::geteuid() != 0) {
        EXPECT_FALSE(exporter.Write(locked + "/old.csv", kFilterCSV, error));
        EXPECT_EQ(Read(locked + "/old.csv"), "old");
    }
    ::chmod(locked.c_str(), 0755);
    // An unknown format has to be refused even though the path itself can be written.
    EXPECT_FALSE(exporter.Write(path, 99, error));
    EXPECT_EQ(error, "Unknown export format");
}

TEST_F(KtFieldExportTest, AnUnreadableRecordEndsTheExport)
{
    dwg->Variables().DBAutoFields = kDBAutoSymbolName;
    // An entity on the stack that was not added to any drawing. With the symbol name wanted as an
    // automatic field its record can't be read, and Gather has to fail as a whole, not skip the
    // entity.
    class Orphan : public KtDbEntity {
    public:
        std::int32_t Type() const override { return 14; }
    } orphan;
    KtFieldExport exporter(*dwg, {a, &orphan});
    EXPECT_FALSE(exporter.Gather());
}

} // namespace
