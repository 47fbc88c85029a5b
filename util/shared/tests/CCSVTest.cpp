// Comma-separated files: reading, writing, the formula apostrophe, the
// encodings, the atomic save, the size limit and the content test, with
// python3's csv module as the second reader and writer.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/PfProcess.h"
#include "tests/support/platform/PfTestFileSizeLimit.h"
#include "tests/support/platform/PfTestFolder.h"
#include "util/shared/CCSV.h"

namespace {

using Records = std::vector<CStringArray>;

// Copies the records out by value, because the list holds pointers and comparing two lists
// directly would compare addresses, not fields. It dereferences each entry without a null check,
// so the list must hold no null record.
Records Held(const CCSV& csv)
{
    Records out;
    for (const auto& r : csv.GetRecords())
        out.push_back(*r);
    return out;
}

// The bytes are a std::string and not a char pointer so that a row can carry NUL bytes, given with
// an explicit length.
struct ParseRow {
    const char* name;
    std::string bytes;
    Records records;
};

TEST(CCSV, ReadsRecordsAndFields)
{
    // An empty last field counts only when quoted: a,b, gives two fields while a,"" also gives
    // two, the second one empty. Some literals are split or spelled in hex on purpose, since a hex
    // escape swallows all hex digits after it: \xAC followed directly by 5 would be read as one
    // escape. The NUL row needs its length of 7, as a plain literal would stop at the NUL.
    const ParseRow rows[] = {
        {"empty file", "", {}},
        {"unquoted fields, then more lines", "a,b,c\r\nd,e\r\n", {{"a", "b", "c"}, {"d", "e"}}},
        {"quoted field holding a comma", "\"Smith, Ann\",x\r\n", {{"Smith, Ann", "x"}}},
        {"two commas give an empty field", "a,,b\r\n", {{"a", "", "b"}}},
        {"leading comma gives an empty first field", ",b\r\n", {{"", "b"}}},
        {"trailing comma adds no empty field", "a,b,\r\n", {{"a", "b"}}},
        {"quoted empty last field is kept", "a,\"\"\r\n", {{"a", ""}}},
        {"empty line is a record without fields", "a\r\n\r\nb\r\n", {{"a"}, {}, {"b"}}},
        {"doubled quotes are one quote", "\"say \"\"hi\"\"\",z\r\n", {{"say \"hi\"", "z"}}},
        {"CR-LF and LF inside quotes are kept", "\"one\r\ntwo\nthree\",4\r\n", {{"one\r\ntwo\nthree", "4"}}},
        {"missing closing quote ends at the end of the file", "a,\"open, still\r\nopen", {{"a", "open, still\r\nopen"}}},
        {"last line without its line end", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"LF and CR end lines too", "a\nb\rc\r\nd", {{"a"}, {"b"}, {"c"}, {"d"}}},
        {"a lone quote", "\"", {{""}}},
        {"text after a closing quote joins the field", "\"ab\"cd,e\r\n", {{"abcd", "e"}}},
        {"apostrophe before a formula is taken away", "\"'=SUM(A1)\",\"'+1 555 0134\",'-5,'@x\r\n",
         {{"=SUM(A1)", "+1 555 0134", "-5", "@x"}}},
        {"one of several apostrophes is taken away", "\"''=x\",\"'plain\",\"'\"\r\n", {{"'=x", "'plain", "'"}}},
        {"NUL bytes stay in the field", std::string("a\0b,c\r\n", 7), {{std::string("a\0b", 3), "c"}}},
        {"byte order mark skipped", "\xEF\xBB\xBFname,city\r\n", {{"name", "city"}}},
        {"not UTF-8 is read as Windows-1252", "Caf\xE9,\x80\x35\r\n", {{"Caf\xC3\xA9", "\xE2\x82\xAC" "5"}}},
    };
    // The row name goes into the failure message, and EXPECT lets the remaining rows run after one
    // has failed.
    for (const ParseRow& row : rows)
        EXPECT_EQ(CCSV::Parse(row.bytes), row.records) << row.name;
}

TEST(CCSV, WritesEveryFieldQuotedWithItsQuotesDoubled)
{
    // The records {} and {""} differ only through quoting: the first is written as a bare line
    // end, the second as "" and a line end, so each comes back as what it was.
    const Records records = {
        {"Ann", "said \"yes\"", "a,b"},
        {},
        {""},
        {"=SUM(A1)", "+1 555 0134", "-5", "@cmd", "\tx", "\rx", "'=x", "'plain", "x=1"},
        {"line\r\nbreak"},
    };
    // One apostrophe goes before a field that starts with =, +, -, @, tab or CR. A field such as
    // '=x gets a second one, because reading takes one away and would otherwise turn it into =x.
    // 'plain stays as it is, since reading leaves that apostrophe alone.
    EXPECT_EQ(CCSV::Write(records),
              "\"Ann\",\"said \"\"yes\"\"\",\"a,b\"\r\n"
              "\r\n"
              "\"\"\r\n"
              "\"'=SUM(A1)\",\"'+1 555 0134\",\"'-5\",\"'@cmd\",\"'\tx\",\"'\rx\",\"''=x\",\"'plain\",\"x=1\"\r\n"
              "\"line\r\nbreak\"\r\n");
    // Ties the two directions together: a change to the apostrophe rule on one side alone breaks
    // this line.
    EXPECT_EQ(CCSV::Parse(CCSV::Write(records)), records);
}

TEST(CCSV, SavesAndOpensTheSameRecords)
{
    PfTestFolder folder;
    const std::string path = (folder.Path() / "customers.csv").string();
    CCSV out;
    out.AddRecord(new CStringArray{"Müller, Jörg", "\"Quote\"", "=HYPERLINK(\"x\")"});
    out.AddRecord(new CStringArray{});
    out.AddRecord(new CStringArray{"two\r\nlines", "", "+49 30 1234"});
    // A null record must leave no entry behind. Three records remain, which Held can dereference
    // and which the count after pop_back relies on.
    out.AddRecord(nullptr);
    ASSERT_TRUE(out.save(path.c_str())) << out.ErrorText();
    // The 16 bytes are the whole first field with its quotes: 12 ASCII characters and two letters
    // of two bytes each. They show that the file is UTF-8 and begins without a byte order mark.
    EXPECT_EQ(PfTestReadFile(path).substr(0, 16), "\"M\xC3\xBCller, J\xC3\xB6rg\"");

    CCSV in;
    ASSERT_TRUE(in.open(path, CCSV::modeRead)) << in.ErrorText();
    // The formula field compares equal here because the apostrophe added on saving is removed
    // again on opening.
    EXPECT_EQ(Held(in), Held(out));
    EXPECT_EQ(in.GetFilePath(), path);
    // A save without a path goes back to the file opened.
    in.GetRecords().pop_back();
    ASSERT_TRUE(in.save());
    CCSV again;
    ASSERT_TRUE(again.open(path));
    // Read through a fresh object, so the count comes from the disk: three records were saved
    // first, one was popped, two are left.
    EXPECT_EQ(again.GetRecords().size(), 2u);
}

TEST(CCSV, FailedSaveKeepsTheOldFileAndSaysWhy)
{
    PfTestFolder folder;
    const std::string path = (folder.Path() / "list.csv").string();
    const std::string old = "\"old\"\r\n";
    PfTestWriteFile(path, old);
    CCSV csv;
    // The single field of 200000 characters is far above the 4096 byte limit set below, so the
    // write has to fail after the save has begun.
    csv.AddRecord(new CStringArray{std::string(200000, 'x')});
    {
        // The limit object lives only in this block, around the save it is meant to break.
        PfTestFileSizeLimit limit(4096);
        EXPECT_FALSE(csv.save(path.c_str()));
    }
    EXPECT_FALSE(csv.ErrorText().empty());
    EXPECT_EQ(PfTestReadFile(path), old);
    // The old file is the only name left in the folder, so a failed save must also remove whatever
    // temporary file it made.
    EXPECT_EQ(PfTestFolderNames(folder.Path()), std::vector<std::string>{"list.csv"});

    CCSV nowhere;
    nowhere.AddRecord(new CStringArray{"a"});
    // The folder "missing" does not exist, and save reports that as a failure instead of creating
    // it.
    EXPECT_FALSE(nowhere.save((folder.Path() / "missing" / "x.csv").string().c_str()));
    EXPECT_FALSE(nowhere.ErrorText().empty());
    EXPECT_FALSE(nowhere.save(nullptr)); // never opened: no file of its own
}

TEST(CCSV, RefusesWhatIsNoReadableFileOrAbove100MB)
{
    PfTestFolder folder;
    CCSV csv;
    // This record is the probe for the refusals below: an open that fails must leave the records
    // already held untouched.
    csv.AddRecord(new CStringArray{"kept"});

    const std::string big = (folder.Path() / "big.csv").string();
    {
        const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        // One byte above the limit is the smallest size to be refused; the last block of this test
        // covers the largest size still accepted.
        ASSERT_EQ(::ftruncate(fd, CCSV::kMaximumSize + 1), 0); // sparse: no disk used
        ::close(fd);
    }
    EXPECT_FALSE(csv.open(big));
    EXPECT_NE(csv.ErrorText().find("100 MB"), std::string::npos) << csv.ErrorText();
    // ASSERT and not EXPECT, because element 0 is accessed further down.
    ASSERT_EQ(csv.GetRecords().size(), 1u);

    const std::string fifo = (folder.Path() / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Starts as true so that the later false proves that open ran and returned a refusal.
    bool opened = true;
    // Opening a FIFO for reading normally blocks until a writer appears. The call must come back
    // although no data arrives, or a program would hang on such a path.
    EXPECT_TRUE(PfTestReturnsWhileFifoWaits(fifo, [&] { opened = csv.open(fifo); }));
    EXPECT_FALSE(opened);
    EXPECT_FALSE(csv.open(folder.String()));
    EXPECT_FALSE(csv.open((folder.Path() / "absent.csv").string()));
    EXPECT_FALSE(csv.ErrorText().empty());
    // Four refusals lie behind this line: the large file, the FIFO, the folder and the absent
    // file. None of them may have cleared or replaced the record.
    EXPECT_EQ(csv.GetRecords()[0]->at(0), "kept");

    // Exactly 100 MB is still read.
    const std::string limit = (folder.Path() / "limit.csv").string();
    {
        const int fd = ::open(limit.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, CCSV::kMaximumSize), 0);
        ::close(fd);
    }
    // The extended file reads back as NUL bytes, which the parser keeps as ordinary field content,
    // so only the size decides here.
    EXPECT_TRUE(csv.open(limit)) << csv.ErrorText();
}

// The answer is 0 for XML, 1 for comma-separated text and 2 for anything else. For 1, the first
// line needs both a comma and a line end: "a,b" alone gives 2, and so does a comma that first
// appears in the second line.
TEST(CCSV, TestFileContentTellsXmlCsvAndOther)
{
    PfTestFolder folder;
    struct Row {
        std::string bytes;
        // The last two rows bracket how far the XML mark is searched: after 4090 spaces its five
        // characters end at byte 4095 and it is found, while after 4096 other characters it is
        // not.
        int expected;
    } const rows[] = {
        {"<?xml version=\"1.0\"?>\r\n<list/>", 0},
        {"\"a\",\"b\"\r\n\"c\"\r\n", 1},
        {"name,city\r\n", 1},
        {"one column\r\nsecond\r\n", 2},
        {"first\r\nsecond,third\r\n", 2},
        {"a,b", 2},
        {"", 2},
        {std::string(4096, 'x') + "<?xml", 2},
        {std::string(4090, ' ') + "<?xml", 0},
    };
    int n = 0;
    for (const Row& row : rows) {
        // The running number gives each row its own file, f0, f1 and so on, so no row reads the
        // bytes of another.
        const std::string path = (folder.Path() / ("f" + std::to_string(n++))).string();
        PfTestWriteFile(path, row.bytes);
        EXPECT_EQ(CCSV::TestFileContent(path), row.expected) << row.bytes.substr(0, 40);
    }
    // A file that cannot be read gives the same answer as unknown content; there is no separate
    // error value.
    EXPECT_EQ(CCSV::TestFileContent((folder.Path() / "absent").string()), 2);
}

// python3's csv module as an independent reader and writer.
const char* const kPythonReader = R"(import csv, json, sys
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    text = json.dumps(list(csv.reader(f)), ensure_ascii=False, separators=(',', ':'))
sys.stdout.buffer.write(text.encode('utf-8') + b'\n')
)";
// In both scripts newline='' switches off Python's line end translation, which on reading would
// turn a CR-LF inside a field into LF. The records arrive as JSON in the second argument, which
// spares the script any parsing of its own.
const char* const kPythonWriter = R"(import csv, json, sys
rows = json.loads(sys.argv[2])
with open(sys.argv[1], 'w', newline='', encoding='utf-8') as f:
    csv.writer(f, quoting=csv.QUOTE_ALL).writerows(rows)
)";

// Builds the same compact text as json.dumps with the separators used in the reader script, so the
// two can be compared as strings: {{"a","b"},{"c"}} becomes [["a","b"],["c"]]. Only quote,
// backslash, CR, LF and tab are escaped, so test records must not hold other control characters.
std::string Json(const Records& records)
{
    std::string out = "[";
    for (size_t r = 0; r < records.size(); ++r) {
        // The index is 0 for the first record and field, which get no comma before them.
        out += r ? ",[" : "[";
        for (size_t f = 0; f < records[r].size(); ++f) {
            out += f ? ",\"" : "\"";
            for (const char c : records[r][f]) {
                if (c == '"' || c == '\\')
                    out += std::string("\\") + c;
                else if (c == '\r')
                    out += "\\r";
                else if (c == '\n')
                    out += "\\n";
                else if (c == '\t')
                    out += "\\t";
                else
                    out += c;
            }
            out += '"';
        }
        out += ']';
    }
    return out + "]";
}

TEST(CCSV, PythonCsvReadsOursAndWeReadPythons)
{
    const std::string python = PfFindProgram("python3");
    if (python.empty())
        GTEST_SKIP() << "python3 is not installed";
    PfTestFolder folder;
    const std::string reader = (folder.Path() / "read.py").string();
    const std::string writer = (folder.Path() / "write.py").string();
    PfTestWriteFile(reader, kPythonReader);
    PfTestWriteFile(writer, kPythonWriter);

    const Records records = {
        {"Ann \"Nan\" Lee", "12, Garden Row", "multi\r\nline\nnote"},
        {"Café Ölmühle", "", "plain"},
        {"x", "y"},
    };
    // Ours read by csv.reader: the same fields, a formula shown with its apostrophe.
    CCSV ours;
    // AddRecord takes a pointer, so each record is copied and the originals stay available for the
    // comparisons below.
    for (const CStringArray& r : records)
        ours.AddRecord(new CStringArray(r));
    // Kept out of the shared records because Python does not remove the apostrophe: it sees
    // '=SUM(A1:A9), which is why the expected list gets its own version of this record.
    ours.AddRecord(new CStringArray{"=SUM(A1:A9)", "+1 555 0134"});
    const std::string ourFile = (folder.Path() / "ours.csv").string();
    ASSERT_TRUE(ours.save(ourFile.c_str()));
    std::string seen;
    ASSERT_EQ(PfRunProgram({python, reader, ourFile}, &seen), 0);
    Records shown = records;
    shown.push_back({"'=SUM(A1:A9)", "'+1 555 0134"});
    // The added line end matches the one the reader script writes after its JSON.
    EXPECT_EQ(seen, Json(shown) + "\n");

    // csv.writer with full quoting read by ours.
    const std::string theirFile = (folder.Path() / "theirs.csv").string();
    // Json serves here as input to Python, while above it gives the expected output.
    ASSERT_EQ(PfRunProgram({python, writer, theirFile, Json(records)}), 0);
    CCSV theirs;
    ASSERT_TRUE(theirs.open(theirFile)) << theirs.ErrorText();
    EXPECT_EQ(Held(theirs), records);
}

} // namespace
