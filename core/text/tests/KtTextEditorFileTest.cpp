// The text editor's files: what Open and Merge make of plain and rich text
// files, good and bad, and a Save that leaves the old file when it fails.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/text/KtTextEditorFile.h"
#include "core/text/KtTextFragmentArray.h"
#include "tests/support/platform/PfTestFolder.h"

namespace {

using F = KtTextFragment;
// Loading and saving use the same scale, as a file saved with one and read with another would
// change its heights.
constexpr double kScale = 240.0;

class KtTextEditorFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Italic marks the editor's format: runs of a plain file must show it, runs of a rich file
        // must not pick it up.
        m_format.SetHeight(1.0);
        m_format.SetFlags(F::kItalic);
    }
    std::string Write(const char* name, const std::string& bytes)
    {
        // Binary mode keeps line ends and control bytes as given. The stream is a temporary,
        // closed at the end of its statement, so the file is complete before a test loads it.
        const std::string path = m_folder.String() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    PfTestFolder m_folder{"texteditor"};
    F m_format;
};

// The name becomes part of the test's name, so it may hold only letters and digits. The bytes are
// a std::string because one case contains a zero byte.
struct PlainCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

class KtTextEditorPlainFiles : public KtTextEditorFileTest, public testing::WithParamInterface<PlainCase> {};

TEST_P(KtTextEditorPlainFiles, PlainTextBecomesLinesInTheEditorsFormat)
{
    const std::string path = Write("plain.txt", GetParam().bytes);
    KtTextFragmentArray runs;
    ASSERT_EQ(KtTextFileLoad(path, KtTextFileKind::Plain, m_format, kScale, runs), KtTextFileError::None);
    // Even an empty file gives one run, with empty text.
    ASSERT_EQ(runs.GetSize(), int(GetParam().lines.size()));
    for (int i = 0; i < runs.GetSize(); ++i) {
        EXPECT_EQ(runs[i].TextString(), GetParam().lines[size_t(i)]) << i;
        EXPECT_EQ(runs[i].Flags() & F::kEffects, F::kItalic);
        // Line ends separate runs and do not close the last one: "Rose\r\nFern" sets the flag on
        // Rose only.
        EXPECT_EQ((runs[i].Flags() & F::kLineEnd) != 0, i + 1 < runs.GetSize()) << i;
    }
}

// CR LF counts as one break, a lone CR or LF as one each. One invalid byte switches the whole file
// to Windows-1252, which is why 0x80 then reads as the euro sign. Of the control characters 0x00
// and 0x01 go, while the tab and 0x7F stay.
INSTANTIATE_TEST_SUITE_P(Cases, KtTextEditorPlainFiles,
    testing::Values(PlainCase{"Empty", "", {""}}, PlainCase{"TwoLinesCrLf", "Rose\r\nFern", {"Rose", "Fern"}},
                    PlainCase{"LoneLineFeedsAndCarriageReturns", "a\nb\rc", {"a", "b", "c"}},
                    PlainCase{"Utf8Stays", "Gr\xC3\xBCn \xE2\x82\xAC", {"Gr\xC3\xBCn \xE2\x82\xAC"}},
                    // 0xE9 alone is no UTF-8: the file is Windows-1252.
                    PlainCase{"InvalidUtf8IsWindows1252", "caf\xE9 \x80", {"caf\xC3\xA9 \xE2\x82\xAC"}},
                    PlainCase{"BinaryLosesItsControlCharacters", std::string("a\0b\x01\x7F\tc", 7), {"ab\x7F\tc"}}),
    [](const testing::TestParamInfo<PlainCase>& info) { return std::string(info.param.name); });

TEST_F(KtTextEditorFileTest, RichTextKeepsItsFormatsAndDeepNestingIsRefused)
{
    const std::string good = Write("good.rtf", "{\\rtf1{\\b bold}\\par plain}");
    KtTextFragmentArray runs;
    ASSERT_EQ(KtTextFileLoad(good, KtTextFileKind::Rich, m_format, kScale, runs), KtTextFileError::None);
    ASSERT_EQ(runs.GetSize(), 2);
    EXPECT_EQ(runs[0].TextString(), "bold");
    // Exactly bold: the editor's italic is not added to a run that has its own format.
    EXPECT_EQ(runs[0].Flags() & F::kEffects, F::kBold);
    EXPECT_EQ(runs[1].TextString(), "plain");

    // A run's lines end by its flags: an escaped line end or control byte
    // inside a run is dropped.
    const std::string escaped = Write("escaped.rtf", "{\\rtf1 Ro\\'0ase\\'0d\\'01}");
    KtTextFragmentArray one;
    ASSERT_EQ(KtTextFileLoad(escaped, KtTextFileKind::Rich, m_format, kScale, one), KtTextFileError::None);
    // The escape takes two hex digits, so "Ro\'0ase" is "Ro", a line feed and "se". The line feed
    // must neither stay in the text nor split the run.
    ASSERT_EQ(one.GetSize(), 1);
    EXPECT_EQ(one[0].TextString(), "Rose");

    const std::string deep = Write("deep.rtf", "{\\rtf1 " + std::string(10000, '{') + "x" + std::string(10000, '}') + "}");
    // The copy is the target of the refused load, which leaves runs as the reference to compare
    // with.
    KtTextFragmentArray kept = runs;
    EXPECT_EQ(KtTextFileLoad(deep, KtTextFileKind::Rich, m_format, kScale, kept), KtTextFileError::NotReadable);
    EXPECT_EQ(kept.GetText(), runs.GetText()) << "a refused file leaves the runs";
}

TEST_F(KtTextEditorFileTest, WhatIsNoTextFileIsRefusedWithoutWaiting)
{
    KtTextFragmentArray runs;
    const std::string fifo = m_folder.String() + "/pipe";
    // Opening a pipe for reading normally blocks until someone writes to it. Nobody does here, so
    // a loader that simply opened it would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(KtTextFileLoad(fifo, KtTextFileKind::Plain, m_format, kScale, runs), KtTextFileError::NotAFile);
    EXPECT_EQ(KtTextFileLoad(m_folder.String(), KtTextFileKind::Plain, m_format, kScale, runs),
              KtTextFileError::NotAFile);
    EXPECT_EQ(KtTextFileLoad(m_folder.String() + "/missing.txt", KtTextFileKind::Plain, m_format, kScale, runs),
              KtTextFileError::CannotOpen);
    // 10u << 20 is 10,485,760 bytes, a size that is already refused.
    const std::string big = Write("big.txt", std::string(10u << 20, 'a'));
    EXPECT_EQ(KtTextFileLoad(big, KtTextFileKind::Plain, m_format, kScale, runs), KtTextFileError::TooLarge);
    // Root may open a file whatever its mode, so this case would fail for that user.
    if (::geteuid() != 0) {
        const std::string locked = Write("locked.txt", "secret");
        ::chmod(locked.c_str(), 0);
        EXPECT_EQ(KtTextFileLoad(locked, KtTextFileKind::Plain, m_format, kScale, runs),
                  KtTextFileError::CannotOpen);
    }
    // All the loads above share this list, and none of them may leave a run in it.
    EXPECT_EQ(runs.GetSize(), 0);
}

TEST_F(KtTextEditorFileTest, SaveWritesPlainOrRichTextAndAFailedSaveKeepsTheOldFile)
{
    KtTextFragmentArray runs;
    F a(m_format), b(m_format);
    a.SetText("Rose");
    // SetFlags replaces the flags copied from the format, so this run is bold and not italic; the
    // second one stays italic and has no line end.
    a.SetFlags(F::kLineEnd | F::kBold);
    b.SetText("Fern");
    runs.Add(a);
    runs.Add(b);
    const std::string plain = m_folder.String() + "/labels.txt";
    ASSERT_TRUE(KtTextFileSave(plain, KtTextFileKind::Plain, nullptr, 0, runs, kScale));
    EXPECT_EQ(Read(plain), "Rose\r\nFern");

    const std::string rich = m_folder.String() + "/labels.rtf";
    // The kind follows from the name alone, in either case of letters: neither of the two .rtf
    // paths exists yet.
    EXPECT_EQ(KtTextFileKindOf(rich), KtTextFileKind::Rich);
    EXPECT_EQ(KtTextFileKindOf(m_folder.String() + "/LABELS.RTF"), KtTextFileKind::Rich);
    EXPECT_EQ(KtTextFileKindOf(plain), KtTextFileKind::Plain);
    // A rich file is saved without a drawing here, whereas KtTextFragmentArray::RTFString returns
    // nothing for a null one.
    ASSERT_TRUE(KtTextFileSave(rich, KtTextFileKind::Rich, nullptr, 0, runs, kScale));
    KtTextFragmentArray back;
    ASSERT_EQ(KtTextFileLoad(rich, KtTextFileKind::Rich, m_format, kScale, back), KtTextFileError::None);
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(back[0].TextString(), "Rose");
    EXPECT_EQ(back[0].Flags() & F::kEffects, F::kBold);
    EXPECT_EQ(back[1].TextString(), "Fern");

    // Root can write to the folder despite its mode, and the save would then succeed.
    if (::geteuid() != 0) {
        // A folder that takes no new file: the save fails and says so, and the
        // old file stays byte for byte, with nothing beside it.
        ::chmod(m_folder.String().c_str(), 0500);
        F c(m_format);
        c.SetText("changed");
        KtTextFragmentArray other;
        other.Add(c);
        // The old file itself is still writable, so overwriting it in place would work. The
        // expected failure therefore holds the save to writing a new file first, which is what
        // protects the old contents.
        EXPECT_FALSE(KtTextFileSave(plain, KtTextFileKind::Plain, nullptr, 0, other, kScale));
        ::chmod(m_folder.String().c_str(), 0700);
        EXPECT_EQ(Read(plain), "Rose\r\nFern");
        int entries = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(m_folder.String()))
            ++entries;
        // The two are labels.txt and labels.rtf; a third would be a leftover of the failed save.
        EXPECT_EQ(entries, 2);
    }
    // Missing folders are not created; the save just reports failure.
    EXPECT_FALSE(KtTextFileSave(m_folder.String() + "/no/such/folder.txt", KtTextFileKind::Plain, nullptr, 0, runs,
                                kScale));
}

} // namespace
