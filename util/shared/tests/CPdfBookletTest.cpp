// The booklet's size texts, list moves and argument vector, and merges by
// pdfunite checked by qpdf and pdfinfo.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/PfProcess.h"
#include "tests/support/platform/PfTestFolder.h"
#include "util/shared/CPdfBooklet.h"
#include "util/shared/tests/HvTestPdf.h"

namespace {

using Row = CPdfBooklet::Row;
using namespace std::chrono_literals;

// Units step at powers of 1024 and the quotient is cut, not rounded: 1048575 is one byte short of
// 1 MB and shows 1023 KB, and 5000000 / 1048576 = 4.77 shows 4 MB.
TEST(CPdfBooklet, SizeTexts)
{
    EXPECT_EQ(CPdfBooklet::SizeText(0), "0 Bytes");
    EXPECT_EQ(CPdfBooklet::SizeText(1023), "1023 Bytes");
    EXPECT_EQ(CPdfBooklet::SizeText(1024), "1 KB");
    EXPECT_EQ(CPdfBooklet::SizeText(1048575), "1023 KB");
    EXPECT_EQ(CPdfBooklet::SizeText(5000000), "4 MB");
    EXPECT_EQ(CPdfBooklet::SizeText(1073741824), "1 GB");
    EXPECT_EQ(CPdfBooklet::SizeText(5000000000ULL), "4 GB"); // past 32 bits
}

// Builds a list from path and selection alone; the size text is the same in each row because these
// tests never compare it.
std::vector<Row> Rows(std::initializer_list<std::pair<const char*, bool>> rows)
{
    std::vector<Row> out;
    for (const auto& [path, selected] : rows)
        out.push_back({path, "1 KB", selected});
    return out;
}

// Puts order and selection into one string: a star marks a selected row and a blank ends each row,
// so "a c* b " means three rows with only c selected.
std::string Order(const std::vector<Row>& rows)
{
    std::string out;
    for (const Row& r : rows)
        out += std::string(r.path) + (r.selected ? "* " : " ");
    return out;
}

TEST(CPdfBooklet, MovesTheLastSelectedRow)
{
    std::vector<Row> rows = Rows({{"a", true}, {"b", false}, {"c", true}});
    // Of the selected a and c only c, the last, moves. The result is its new index, and it ends as
    // the only selected row: a has lost its star.
    EXPECT_EQ(CPdfBooklet::MoveUp(rows), 1);
    EXPECT_EQ(Order(rows), "a c* b ");
    EXPECT_EQ(CPdfBooklet::MoveDown(rows), 2);
    EXPECT_EQ(Order(rows), "a b c* ");
    // -1 means that nothing moved, and order and selection stay as they were. The same holds for
    // the first row going up and for a list with no selection.
    EXPECT_EQ(CPdfBooklet::MoveDown(rows), -1); // already last
    EXPECT_EQ(Order(rows), "a b c* ");

    std::vector<Row> first = Rows({{"a", true}, {"b", false}});
    EXPECT_EQ(CPdfBooklet::MoveUp(first), -1);
    EXPECT_EQ(Order(first), "a* b ");

    std::vector<Row> none = Rows({{"a", false}, {"b", false}, {"c", false}});
    EXPECT_EQ(CPdfBooklet::MoveDown(none), -1);
    EXPECT_EQ(CPdfBooklet::MoveUp(none), -1);
    EXPECT_EQ(Order(none), "a b c ");

    std::vector<Row> some = Rows({{"a", true}, {"b", false}, {"c", true}});
    // Unlike the moves, removal takes every selected row, so both a and c go.
    CPdfBooklet::RemoveSelected(some);
    EXPECT_EQ(Order(some), "b ");
}

TEST(CPdfBooklet, ArgumentVectorInListOrder)
{
    // Program first, inputs in list order, output last. Each path is an element of its own, so
    // blanks and quotes in it are passed on unescaped.
    EXPECT_EQ(CPdfBooklet::MergeArguments("/usr/bin/pdfunite", {"/d/a.pdf", "/d/b c.pdf", "/d/\"c\".pdf"}, "/o/out.pdf"),
              (std::vector<std::string>{"/usr/bin/pdfunite", "/d/a.pdf", "/d/b c.pdf", "/d/\"c\".pdf", "/o/out.pdf"}));
    // A leading dash would make the program read a file name as an option; "./" in front prevents
    // that for inputs and output alike.
    EXPECT_EQ(CPdfBooklet::MergeArguments("pdfunite", {"-v.pdf"}, "-h"),
              (std::vector<std::string>{"pdfunite", "./-v.pdf", "./-h"}));
}

std::string MakePdf(int pages, const std::string& words) { return HvTestPdf(pages, words); }

// Reads the page count from pdfinfo's report. A failed run or a report without the label gives -1,
// which no expected count equals.
int Pages(const std::string& path)
{
    std::string info;
    if (PfRunProgram({"pdfinfo", path}, &info) != 0)
        return -1;
    const size_t at = info.find("Pages:");
    // 6 is the length of "Pages:"; stoi then skips the padding blanks and stops after the digits.
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// qpdf --check's exit status and all it says, its warnings included.
std::pair<int, std::string> QpdfCheck(const std::string& path)
{
    // popen hands over standard output only, so standard error is joined to it or the warnings
    // would be lost.
    const std::string command = "qpdf --check '" + path + "' 2>&1"; // the test's own folder: no quote in it
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {-1, "cannot run qpdf"};
    std::string out;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    // Closing waits for qpdf to end and returns its wait status, so it comes after the output has
    // been read to the end.
    const int status = ::pclose(pipe);
    // The exit code can be taken out only after a normal exit; a qpdf ended by a signal counts as
    // -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Gives each test its own folder with a one-page and a two-page PDF, whose different words tell in
// the merged text which file a page came from.
class Merging : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so machines without these tools
        // report skips, not failures.
        for (const char* tool : {"pdfunite", "pdfinfo", "qpdf", "pdftotext"})
            if (PfFindProgram(tool).empty())
                GTEST_SKIP() << tool << " is not installed";
        one = (folder.Path() / "one.pdf").string();
        // The blank in this name would split the path in two if it ever went through a shell
        // unquoted.
        two = (folder.Path() / "two pages.pdf").string();
        PfTestWriteFile(one, MakePdf(1, "Roses"));
        PfTestWriteFile(two, MakePdf(2, "Maples"));
    }
    PfTestFolder folder{"booklet"};
    std::string one, two;
    // The callback that a merge asks whether to go on; returning false cancels it.
    std::function<bool()> always = [] { return true; };
};

TEST_F(Merging, MergesInListOrderIntoACheckedPdf)
{
    ASSERT_EQ(Pages(one), 1);
    ASSERT_EQ(Pages(two), 2);
    const std::string out = (folder.Path() / "Booklet.pdf").string();
    int asked = 0;
    // The list runs against both the creation order and the alphabet, so a merge that sorted its
    // inputs would fail the text check below.
    const CPdfBooklet::Result r = CPdfBooklet::Merge({two, one}, out, 30s, [&] { ++asked; return true; });
    ASSERT_TRUE(r.ok) << r.message;
    // pdfunite of poppler 22 miscounts the trailer's /Size, which qpdf warns
    // of (exit 3); any other warning or error fails.
    const auto [status, check] = QpdfCheck(out);
    EXPECT_TRUE(status == 0 || status == 3) << check;
    EXPECT_NE(check.find("File is not encrypted"), std::string::npos) << check;
    std::string rest = check;
    // Each pass searches from the start, so the loop ends only because the warning just checked is
    // erased.
    for (size_t at = rest.find("WARNING:"); at != std::string::npos; at = rest.find("WARNING:")) {
        // If the last line has no line break, end is npos, and the huge length it gives is cut by
        // substr and erase to what is left.
        const size_t end = rest.find('\n', at);
        const std::string line = rest.substr(at, end - at);
        EXPECT_NE(line.find("reported number of objects"), std::string::npos) << line;
        rest.erase(at, end - at);
    }
    EXPECT_EQ(Pages(out), 3);
    std::string text;
    ASSERT_EQ(PfRunProgram({"pdftotext", out, "-"}, &text), 0);
    // Compares the two pages at the seam: the last of the first input must come before the only
    // one of the second.
    EXPECT_LT(text.find("Maples page 2"), text.find("Roses page 1")) << text;
    // Only the booklet is new beside the inputs: no temporary file stays.
    EXPECT_EQ(PfTestFolderNames(folder.Path()), (std::vector<std::string>{"Booklet.pdf", "one.pdf", "two pages.pdf"}));
}

TEST_F(Merging, FailureReplacesNothingAndSaysWhy)
{
    const std::string out = (folder.Path() / "Booklet.pdf").string();
    // A marker, not a PDF: after each of the failures below it must still be there word for word.
    PfTestWriteFile(out, "old booklet");
    const std::string bad = (folder.Path() / "notes.pdf").string();
    PfTestWriteFile(bad, "this is no PDF");
    CPdfBooklet::Result r = CPdfBooklet::Merge({one, bad}, out, 30s, always);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("could not be merged"), std::string::npos) << r.message;
    // A message longer than the fixed sentence proves that something was added to it.
    EXPECT_GT(r.message.size(), std::string("The PDF files could not be merged; nothing was saved.").size())
        << "pdfunite's own words are shown";
    EXPECT_EQ(PfTestReadFile(out), "old booklet");

    const std::string gone = (folder.Path() / "vanished.pdf").string();
    r = CPdfBooklet::Merge({one, gone}, out, 30s, always);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(PfTestReadFile(out), "old booklet");

    // The last argument names the merging program; one that cannot be found has its own message.
    r = CPdfBooklet::Merge({one}, out, 30s, always, "no-such-pdf-merger");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("not installed"), std::string::npos) << r.message;
    EXPECT_EQ(PfTestReadFile(out), "old booklet");
    EXPECT_EQ(PfTestFolderNames(folder.Path()),
              (std::vector<std::string>{"Booklet.pdf", "notes.pdf", "one.pdf", "two pages.pdf"}));
}

TEST_F(Merging, TimeoutAndCancelStopTheProgram)
{
    const std::string slow = (folder.Path() / "slow-merger").string();
    // exec turns the shell into sleep, so stopping the started process stops the sleep itself and
    // leaves no child behind.
    PfTestWriteFile(slow, "#!/bin/sh\nexec sleep 60\n");
    ::chmod(slow.c_str(), 0700);
    const std::string out = (folder.Path() / "Booklet.pdf").string();
    const auto start = std::chrono::steady_clock::now();
    CPdfBooklet::Result r = CPdfBooklet::Merge({one}, out, 300ms, always, slow);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("too long"), std::string::npos) << r.message;
    int calls = 0;
    // Answers true twice and false on the third call, so the merge has to ask repeatedly while the
    // program runs, not just before starting it.
    r = CPdfBooklet::Merge({one}, out, 60s, [&] { return ++calls < 3; }, slow);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelled);
    // Covers both merges. Waiting for even one of the 60-second sleeps to finish would break this
    // limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(Merging, RefusesAnEmptyListAndAnOutputAmongTheInputs)
{
    // Refusal returns the reason as text, and an empty text means that the merge may go ahead.
    EXPECT_FALSE(CPdfBooklet::Refusal({}, one).empty());
    EXPECT_FALSE(CPdfBooklet::Refusal({two, one}, one).empty());
    // Comparing path strings would miss this one: "./one.pdf" in the folder and "one.pdf" differ
    // as text but name one file.
    const std::string other = (folder.Path() / "." / "one.pdf").string(); // the same file by another name
    EXPECT_FALSE(CPdfBooklet::Refusal({one}, other).empty());
    EXPECT_TRUE(CPdfBooklet::Refusal({one, two}, (folder.Path() / "new.pdf").string()).empty());
    // Merge makes the same check itself, so a caller who skipped Refusal still cannot overwrite an
    // input: two keeps its 2 pages.
    const CPdfBooklet::Result r = CPdfBooklet::Merge({one, two}, two, 30s, always);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(Pages(two), 2);
}

} // namespace
