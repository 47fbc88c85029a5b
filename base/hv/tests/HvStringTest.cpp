// Texts load by id whole or cut at a character boundary, and buffer copies never overrun or halve a character.
#include "base/hv/HvString.h"
#include "base/lexifile/Lexifile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "resources/lexifile/LexifileStringIds.h"
#include "tests/support/platform/PfTestUi.h"

namespace {

// A program's own string table: one text longer than any load buffer, one
// whose 1023-byte cut would fall inside a two-byte character, a format.
class ProgramTable : public ::testing::Test {
protected:
    // Table entries keep raw pointers into m_long and m_split, so both strings must be complete
    // before m_entries is filled and must not change afterwards. The module is built last, from
    // the finished entries.
    void SetUp() override
    {
        m_long.reserve(1500);
        // The letters cycle, so a text cut or started at the wrong place differs from the expected
        // prefix. The 1023-byte prefix ends at index 1022, which is 'i' (1022 % 26 = 8).
        for (int i = 0; i < 1500; ++i)
            m_long += static_cast<char>('a' + i % 26);
        m_split = std::string(1022, 'x') + "\xC3\xA9" + "tail"; // "é" at bytes 1022-1023
        m_entries = {{1, m_long.c_str()}, {2, m_split.c_str()}, {3, "%d of %s"}, {4, "plain"}};
        m_module = std::make_unique<PfModule>("Program", m_entries.data(), m_entries.size());
    }

    PfInstance module() const { return m_module.get(); }

    std::string m_long;
    std::string m_split;
    std::vector<PfStringEntry> m_entries;
    std::unique_ptr<PfModule> m_module;
    PfTestUi m_ui;
    // Another name for the boxes m_ui has recorded. Google Test builds a new fixture for each
    // test, so counts start afresh.
    std::vector<PfMessageRequest>& m_messages = m_ui.boxes;
};

} // namespace

TEST_F(ProgramTable, LoadStringReadsLongTextWhole)
{
    HvString s;
    EXPECT_TRUE(s.LoadStringA(module(), 1));
    EXPECT_EQ(s.Text(), m_long);
}

TEST_F(ProgramTable, BufferedLoadsCutAt1023Bytes)
{
    const std::string first1023 = m_long.substr(0, 1023);
    EXPECT_EQ(Kt_LoadString(module(), 1), first1023);
    EXPECT_EQ(HvString::Load(1, module()).Text(), first1023);
    // Text 1 holds letters only, without a percent sign, so formatting it without arguments leaves
    // it as it is and the cut alone is measured.
    HvString f;
    EXPECT_TRUE(f.LoadFormat(module(), 1));
    EXPECT_EQ(f.Text(), first1023);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(ProgramTable, BufferedLoadsNeverHalveACharacter)
{
    // A cut at 1023 bytes would keep 0xC3 without its 0xA9, so the whole character is dropped and
    // 1022 bytes remain. LoadStringA has no such limit and returns all 1028.
    const std::string whole = std::string(1022, 'x');
    EXPECT_EQ(Kt_LoadString(module(), 2), whole);
    EXPECT_EQ(HvString::Load(2, module()).Text(), whole);
    HvString s;
    EXPECT_TRUE(s.LoadStringA(module(), 2));
    EXPECT_EQ(s.Text(), m_split);
}

TEST_F(ProgramTable, LoadFormatFormatsTheText)
{
    HvString s;
    EXPECT_TRUE(s.LoadFormat(module(), 3, 2, "three"));
    EXPECT_EQ(s.Text(), "2 of three");
}

TEST_F(ProgramTable, MissingIdGivesEmptyTextEverywhere)
{
    // The strings start with text, and the buffer below with "junk", so a failed load has to clear
    // what was there rather than merely leave it alone.
    HvString s("was %s", "here");
    EXPECT_FALSE(s.LoadStringA(module(), 9999));
    EXPECT_EQ(s.Text(), "");
    HvString f("was %s", "here");
    EXPECT_FALSE(f.LoadFormat(module(), 9999, 1));
    EXPECT_EQ(f.Text(), "");
    EXPECT_EQ(Kt_LoadString(module(), 9999), "");
    char buffer[8] = "junk";
    EXPECT_EQ(Kt_LoadString(module(), 9999, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(m_messages.empty()); // only Load tells the user
}

TEST_F(ProgramTable, LoadOfMissingIdShowsInformationBox)
{
    EXPECT_EQ(HvString::Load(9999, module()).Text(), "");
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, "Can't load string resource (9999).");
    EXPECT_EQ(m_messages[0].kind, PfMessageKind::Information);
}

TEST_F(ProgramTable, NullModuleReadsTheSharedLibrary)
{
    // Null stands for the shared library here. A module that is given is searched alone, with no
    // fallback to the shared table, as the last check of this test shows.
    EXPECT_EQ(Kt_LoadString(nullptr, kIdsProduct), "Verdigo");
    EXPECT_EQ(HvString::Load(kIdsCompany).Text(), "Halvern");
    HvString s;
    EXPECT_TRUE(s.LoadStringA(nullptr, kIdsVersion));
    EXPECT_EQ(s.Text(), "Version 18.2");
    EXPECT_FALSE(s.LoadStringA(module(), kIdsVersion)); // the program's table has no such text
}

TEST(KtLoadString, BufferSizes)
{
    // Five bytes: a, b, the two of "é", then z. The size counts the terminator, so size 4 leaves
    // three bytes for text, which would end in the lone 0xC3, and the result is "ab"; size 5 has
    // room for the whole "é".
    PfStringEntry entries[] = {{7, "ab\xC3\xA9z"}};
    PfModule m("Program", entries, 1);
    struct Case {
        const char* name;
        unsigned size;
        const char* expected;
    } cases[] = {
        {"Whole", 16, "ab\xC3\xA9z"},
        {"ExactFit", 6, "ab\xC3\xA9z"},
        {"CutAfterCharacter", 5, "ab\xC3\xA9"},
        {"CutInsideCharacter", 4, "ab"},
        {"OnlyTerminator", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[16];
        // The filler keeps a leftover zero from passing for the terminator the call has to write.
        std::memset(buffer, '#', sizeof buffer);
        int n = Kt_LoadString(&m, 7, buffer, c.size);
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected)));
    }
    // With size 0 not even a terminator fits, so the call returns before it writes anything.
    char untouched[4] = "abc";
    EXPECT_EQ(Kt_LoadString(&m, 7, untouched, 0), 0);
    EXPECT_STREQ(untouched, "abc");
    EXPECT_EQ(Kt_LoadString(&m, 7, nullptr, 10), 0);
}

TEST(HvString, FormatAndAssignment)
{
    EXPECT_EQ(HvString().Text(), "");
    // 2.25 is exact in binary, so one decimal is a tie, which goes to the even digit: 2.2, not
    // 2.3.
    EXPECT_EQ(HvString("%d-%s-%.1f", 5, "x", 2.25).Text(), "5-x-2.2");

    HvString s;
    // Assignment takes its text literally. The percent sign in this path would be read as a
    // conversion if it went through the formatting constructor.
    const char* path = "C:\\100%\\a.txt";
    HvString returned = (s = path);
    EXPECT_STREQ(s, path);
    EXPECT_STREQ(returned, path);
    s = static_cast<const char*>(nullptr);
    EXPECT_STREQ(s, "");
    // A std::string argument is also taken literally, whereas a const char* argument is a format;
    // "% o" in this text would be a valid conversion.
    HvString fromText(std::string("50% off"));
    EXPECT_STREQ(fromText, "50% off");
}

TEST(HvString, LastCharacter)
{
    HvString s;
    EXPECT_EQ(s.LastCharacter(), U'\0');
    s = "abc";
    EXPECT_EQ(s.LastCharacter(), U'c');
    s = "caf\xC3\xA9";
    // The result is a code point, not a byte: 0xC3 0xA9 is decoded to U+00E9.
    EXPECT_EQ(s.LastCharacter(), U'\u00E9');
    s = "C:\\dir\\";
    EXPECT_EQ(s.LastCharacter(), static_cast<char32_t>('\\'));
}

TEST(HvString, Length)
{
    EXPECT_EQ(HvString::Length(nullptr), 0);
    EXPECT_EQ(HvString::Length(""), 0);
    EXPECT_EQ(HvString::Length("abc"), 3);
}

TEST(HvString, Copy)
{
    // The size includes the terminator. With size 3, "a" and the first byte of the three-byte
    // character would fit, so only "a" is kept. A cut text or a null source still returns true;
    // false means that nothing could be written.
    struct Case {
        const char* name;
        const char* src;
        unsigned size;
        const char* expected;
    } cases[] = {
        {"FitsWhole", "abc", 4, "abc"},
        {"Cut", "abcdef", 4, "abc"},
        {"LeadByteAtCut", "ab\xC3\xA9", 4, "ab"},
        {"CharacterEndsAtCut", "a\xC3\xA9z", 4, "a\xC3\xA9"},
        {"ThreeByteCharacter", "a\xE2\x82\xAC", 3, "a"},
        {"NullSource", nullptr, 4, ""},
        {"SizeOne", "abc", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char dst[16];
        std::memset(dst, '#', sizeof dst);
        EXPECT_TRUE(HvString::Copy(dst, c.src, c.size));
        EXPECT_STREQ(dst, c.expected);
    }
    EXPECT_FALSE(HvString::Copy(nullptr, "abc", 4));
    char untouched[4] = "xyz";
    EXPECT_FALSE(HvString::Copy(untouched, "abc", 0)); // no room for the terminator
    EXPECT_STREQ(untouched, "xyz");
}

TEST(HvString, Cat)
{
    // The size is that of the whole buffer, text already there included. For CutToSize, 6 bytes
    // less the terminator and "ab" leave three, so "cde" is added. The result is false when no
    // byte is free, but true when the source is cut or null.
    struct Case {
        const char* name;
        const char* start;
        const char* src;
        unsigned size;
        bool result;
        const char* expected;
    } cases[] = {
        {"Fits", "ab", "cd", 8, true, "abcd"},
        {"CutToSize", "ab", "cdef", 6, true, "abcde"},
        {"AlreadyFull", "abc", "d", 4, false, "abc"},
        {"CutBeforeCharacter", "ab", "c\xC3\xA9", 5, true, "abc"},
        {"NullSource", "ab", nullptr, 4, true, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char dst[16] = {};
        std::strcpy(dst, c.start);
        EXPECT_EQ(HvString::Cat(dst, c.src, c.size), c.result);
        EXPECT_STREQ(dst, c.expected);
    }
    EXPECT_FALSE(HvString::Cat(nullptr, "x", 4));

    char buffer[4] = "ab";
    // A zero character adds nothing and still succeeds. The 'c' then takes the last free byte
    // before the terminator, so 'd' is refused.
    EXPECT_TRUE(HvString::Cat(buffer, '\0', 4));
    EXPECT_STREQ(buffer, "ab");
    EXPECT_TRUE(HvString::Cat(buffer, 'c', 4));
    EXPECT_STREQ(buffer, "abc");
    EXPECT_FALSE(HvString::Cat(buffer, 'd', 4));
    EXPECT_STREQ(buffer, "abc");

    // A buffer without a terminator inside its size is full, never overrun.
    char unterminated[4] = {'w', 'x', 'y', 'z'};
    EXPECT_FALSE(HvString::Cat(unterminated, "a", 4));
    EXPECT_FALSE(HvString::Cat(unterminated, 'a', 4));
    EXPECT_EQ(unterminated[3], 'z');
}
