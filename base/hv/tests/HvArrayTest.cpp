// The typed arrays search, count, pack, list, parse, invert and sort their elements as callers rely on.
#include "base/hv/HvArray.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/PfLocale.h"

namespace {

template <class T, class A>
std::vector<T> Elements(const A& a)
{
    return std::vector<T>(a.begin(), a.end());
}

HvTextArray Texts(std::initializer_list<const char*> texts)
{
    HvTextArray a;
    for (const char* t : texts)
        a.Add(t);
    return a;
}

HvStringArray Strings(std::initializer_list<const char*> texts)
{
    HvStringArray a;
    for (const char* t : texts)
        a.Add(t);
    return a;
}

HvIntArray Ints(std::initializer_list<int> values)
{
    HvIntArray a;
    for (int v : values)
        a.Add(v);
    return a;
}

} // namespace

TEST(HvIntArray, SearchAndCount)
{
    HvIntArray a(3, 7);
    EXPECT_EQ(Elements<int>(a), (std::vector<int>{7, 7, 7}));
    a.Set(2, 4).Add(9);
    a.Add(4);
    EXPECT_EQ(Elements<int>(a), (std::vector<int>{4, 4, 9, 4}));
    EXPECT_EQ(a.Count(4), 3);
    EXPECT_EQ(a.Find(9), 2);
    EXPECT_EQ(a.Find(5), -1);
    HvIntArray found = Ints({99});
    EXPECT_EQ(a.Find(4, found), 3);
    EXPECT_EQ(Elements<int>(found), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(a.Find(5, found), 0);
    EXPECT_TRUE(found.IsEmpty());

    EXPECT_FALSE(a.AddIfNotFound(9));
    EXPECT_TRUE(a.AddIfNotFound(-3));
    EXPECT_EQ(a.Minimum(), -3);
    EXPECT_EQ(a.Maximum(), 9);
    HvIntArray empty;
    EXPECT_EQ(empty.Minimum(), 2147483647);
    EXPECT_EQ(empty.Maximum(), INT_MIN);
}

TEST(HvIntArray, SequenceToAppends)
{
    HvIntArray a = Ints({5});
    a.SequenceTo(3).SequenceTo(2);
    EXPECT_EQ(Elements<int>(a), (std::vector<int>{5, 0, 1, 2, 0, 1}));
}

TEST(HvIntArray, Reverse)
{
    struct Case {
        const char* name;
        std::vector<int> start;
        std::vector<int> map;
        std::vector<int> expected;
    } cases[] = {
        {"GrowsToLargestTarget", {}, {3, -1, 0}, {2, 0, 0, 0}},
        {"KeepsUnmappedElements", {7, 7, 7, 7, 7}, {1, 0}, {1, 0, 7, 7, 7}},
        {"GrowsToMapCount", {}, {0, -1, -1}, {0, 0, 0}},
        {"Permutation", {}, {2, 0, 1}, {1, 2, 0}},
        {"IgnoresOtherNegatives", {}, {-5, 1}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HvIntArray a, map;
        for (int v : c.start)
            a.Add(v);
        for (int v : c.map)
            map.Add(v);
        a.Reverse(map);
        EXPECT_EQ(Elements<int>(a), c.expected);
    }
}

TEST(HvIntArray, Parse)
{
    HvIntArray a = Ints({1});
    a.Parse(Texts({"12", " -7", "+3", "42abc", "x", "99999999999"}));
    EXPECT_EQ(Elements<int>(a), (std::vector<int>{12, -7, 3, 42, 0, INT_MAX}));
}

TEST(HvIntArray, MakeList)
{
    struct Case {
        const char* name;
        std::vector<int> values;
        int width;
        const char* expected;
    } cases[] = {
        {"Empty", {}, 0, ""},
        {"Single", {5}, 1, "5"},
        {"NoWidth", {1, 22, 333}, 0, "1,22,333"},
        {"LastNeverWrapped", {1, 22, 333, 4444}, 5, "1,22,\n333,4444"},
        {"CountRestartsAfterFeed", {1, 22, 333, 4444, 55}, 5, "1,22,\n333,4444,55"},
        {"FeedBeforeLongFirst", {123456, 7}, 5, "\n123456,7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HvIntArray a;
        for (int v : c.values)
            a.Add(v);
        EXPECT_EQ(a.MakeList(HvFormat::kDecimal, c.width), c.expected);
    }
    EXPECT_EQ(Ints({5, 10}).MakeList(HvFormat::kPercent, 0), "5%,10%");
}

TEST(HvBoolArray, SearchCountAndParse)
{
    HvBoolArray a(2, false);
    EXPECT_FALSE(a.IsAny(true));
    a.Add(true);
    EXPECT_TRUE(a.IsAny(true));
    EXPECT_EQ(a.Count(false), 2);
    EXPECT_EQ(a.Find(true), 2);
    HvIntArray found;
    EXPECT_EQ(a.Find(false, found), 2);
    EXPECT_EQ(Elements<int>(found), (std::vector<int>{0, 1}));

    // "Y" in any case, "N" only as stored.
    // Blanks around a text, such as the line feed of a list broken into
    // lines, are not part of it.
    a.Parse(Texts({"y", "n", "N", "1", "x", "0", "Y", "\n1", "\nN "}));
    EXPECT_EQ(Elements<bool>(a), (std::vector<bool>{true, false, true, false, true, true, false}));
}

TEST(HvBoolArray, MakeList)
{
    HvBoolArray a;
    a.Add(true);
    a.Add(false);
    a.Add(true);
    EXPECT_EQ(a.MakeList(HvFormat::kYN, 0), "Y,N,Y");
    EXPECT_EQ(a.MakeList(HvFormat::kYesNo, 0), "Yes,No,Yes");
    // Measured by the whole list: "Yes,No," is 7 characters.
    a.Add(false);
    EXPECT_EQ(a.MakeList(HvFormat::kYesNo, 8), "Yes,No,\nYes,No");
}

TEST(HvFlagsArray, PackAndUnpack)
{
    EXPECT_EQ(HvFlagsArray::Pack(-1, 2), 0x0002FFFFu);
    EXPECT_EQ(HvFlagsArray::Pack(0x12345, -2), 0xFFFE2345u); // cut to 16 bits each
    EXPECT_EQ(HvFlagsArray::Pack(1, -1, 0x7F, 0x180), 0x807FFF01u);

    struct Case {
        const char* name;
        unsigned int value;
        int which;
        HvFlagsArray::eOneOf reading;
        int expected;
    } cases[] = {
        {"LowShort", 0x0002FFFF, 0, HvFlagsArray::kTwoShorts, -1},
        {"HighShort", 0x0002FFFF, 1, HvFlagsArray::kTwoShorts, 2},
        {"AnyOtherWhichIsHighShort", 0x8000FFFF, 5, HvFlagsArray::kTwoShorts, -32768},
        {"Byte3", 0x80000000, 3, HvFlagsArray::kFourBytes, -128},
        {"Byte1", 0x00007F00, 1, HvFlagsArray::kFourBytes, 127},
        {"AnyOtherWhichIsByte3", 0xFE000000, 9, HvFlagsArray::kFourBytes, -2},
        {"AnyOtherReadingIsBytes", 0x0000FF00, 1, static_cast<HvFlagsArray::eOneOf>(0), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HvFlagsArray::Unpack(c.value, c.which, c.reading), c.expected);
    }

    HvFlagsArray a;
    EXPECT_EQ(a.AddPacked(-3, 4), 0);
    EXPECT_EQ(a.AddPacked(1, -2, 3, -4), 1);
    int x = 0, y = 0;
    a.UnpackAt(0, &x, &y);
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, 4);
    int b0 = 0, b2 = 0, b3 = 0;
    a.UnpackAt(1, &b0, nullptr, &b2, &b3);
    EXPECT_EQ(b0, 1);
    EXPECT_EQ(b2, 3);
    EXPECT_EQ(b3, -4);
    EXPECT_EQ(a.UnpackAt(1, 1, HvFlagsArray::kFourBytes), -2);
}

TEST(HvFlagsArray, Bits)
{
    HvFlagsArray a(2, 0x0F);
    a.SetBitAt(0, 3, false);
    EXPECT_EQ(a[0], 0x07u);
    a.SetBitAt(0, 3, false);
    EXPECT_EQ(a[0], 0x07u);
    a.SetBitAt(1, 35, true); // modulo 32: bit 3
    a.SetBitAt(1, 31, true);
    EXPECT_EQ(a[1], 0x8000000Fu);
    EXPECT_TRUE(a.If(1, 31));
    EXPECT_FALSE(a.If(0, 3));
    EXPECT_TRUE(a.If(0, 34)); // bit 2
}

TEST(HvFlagsArray, FindByMaskAndField)
{
    HvFlagsArray a;
    for (unsigned int v : {0x1u, 0x6u, 0x7u, 0x0u})
        a.Add(v);
    EXPECT_EQ(a.Find(0x6, true), 1);  // shares a bit
    EXPECT_EQ(a.Find(0x5, false), 2); // has every bit
    EXPECT_EQ(a.Find(0x8, true), -1);
    HvIntArray out;
    EXPECT_EQ(a.Find(0x2, true, out), 2);
    EXPECT_EQ(Elements<int>(out), (std::vector<int>{1, 2}));
    EXPECT_EQ(a.Count(0x7), 1);

    HvFlagsArray packed;
    packed.AddPacked(5, 1);
    packed.AddPacked(5, 2);
    packed.AddPacked(6, 1);
    EXPECT_EQ(packed.Find(1, 1, out, HvFlagsArray::kTwoShorts), 2);
    EXPECT_EQ(Elements<int>(out), (std::vector<int>{0, 2}));
    EXPECT_EQ(packed.Find(5, 0, out, HvFlagsArray::kTwoShorts), 2);
    EXPECT_EQ(Elements<int>(out), (std::vector<int>{0, 1}));
}

TEST(HvFlagsArray, ListsRoundTrip)
{
    HvFlagsArray a;
    a.Add(0xFFFFFFFF);
    a.Add(0x1F3);
    EXPECT_EQ(a.MakeList(HvFormat::kHex4, 0), "FFFF,01F3");
    std::string list = a.MakeList(HvFormat::kUnsigned, 0);
    EXPECT_EQ(list, "4294967295,499");

    HvFlagsArray back;
    back.Parse(Texts({"4294967295", "499", "-1"}));
    EXPECT_EQ(Elements<unsigned int>(back), (std::vector<unsigned int>{0xFFFFFFFF, 499, 0xFFFFFFFF}));

    HvFlagsArray packed;
    packed.AddPacked(-1, 2);
    EXPECT_EQ(packed.MakeList(1, HvFlagsArray::kTwoShorts, HvFormat::kUnsigned, 0), "2");
}

TEST(HvDoubleArray, FindAndParse)
{
    HvDoubleArray a;
    a.Add(100.0);
    a.Add(0.0);
    EXPECT_EQ(a.Find(100.00005), 0);
    EXPECT_EQ(a.Find(1e-7), 1);
    EXPECT_EQ(a.Find(100.001), -1);
    a.Parse(0, Texts({"1.5", " -2e3", "abc", "1e999"}));
    EXPECT_EQ(Elements<double>(a), (std::vector<double>{1.5, -2000.0, 0.0, 0.0}));
}

TEST(HvStringArray, FindByCase)
{
    HvStringArray a = Strings({"Apple", "apple", "Pear"});
    EXPECT_EQ(a.Find("apple", true), 1);
    EXPECT_EQ(a.Find("APPLE", false), 0);
    EXPECT_EQ(a.Find("APPLE", true), -1);
    EXPECT_EQ(a.Find("\xC3\xA9T\xC3\x89", false), -1);
    a.Add("\xC3\x89t\xC3\xA9");
    EXPECT_EQ(a.Find("\xC3\xA9T\xC3\x89", false), 3); // case beyond ASCII
}

TEST(HvStringArray, SortEdgeCases)
{
    HvStringArray empty;
    EXPECT_FALSE(empty.IsSorted());
    EXPECT_TRUE(empty.Sort().IsEmpty());
    EXPECT_TRUE(empty.IsSorted());

    HvStringArray one = Strings({"x"});
    HvIntArray companion = Ints({42});
    one.Sort(companion);
    EXPECT_TRUE(one.IsSorted());
    EXPECT_EQ(companion[0], 42);
}

TEST(HvStringArray, SortCarriesCompanion)
{
    HvStringArray a = Strings({"cherry", "apple", "banana", "date"});
    HvIntArray companion;
    companion.SequenceTo(a.GetSize());
    a.Sort(companion);
    EXPECT_EQ(Elements<std::string>(a), (std::vector<std::string>{"apple", "banana", "cherry", "date"}));
    EXPECT_EQ(Elements<int>(companion), (std::vector<int>{1, 2, 0, 3}));

    // A companion shorter than the texts is never written past its end.
    HvStringArray b = Strings({"c", "b", "a"});
    HvIntArray shorter = Ints({10});
    b.Sort(shorter);
    EXPECT_EQ(Elements<std::string>(b), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(shorter.GetSize(), 1);
}

TEST(HvStringArray, SortManyKeepsEveryTextWithItsIndex)
{
    std::mt19937 random(7);
    HvStringArray a;
    std::vector<std::string> original;
    for (int i = 0; i < 500; ++i) {
        std::string t;
        for (int k = 0, n = 1 + static_cast<int>(random() % 4); k < n; ++k)
            t += static_cast<char>('a' + random() % 5);
        original.push_back(t);
        a.Add(t);
    }
    HvIntArray companion;
    companion.SequenceTo(a.GetSize());
    a.Sort(companion);
    for (int i = 0; i < a.GetSize(); ++i) {
        EXPECT_EQ(a[i], original[static_cast<size_t>(companion[i])]) << i;
        if (i > 0) {
            EXPECT_LE(PfLocale::User().Collate(a[i - 1], a[i]), 0) << i;
        }
    }
    std::vector<int> indices = Elements<int>(companion);
    std::sort(indices.begin(), indices.end());
    for (int i = 0; i < static_cast<int>(indices.size()); ++i)
        ASSERT_EQ(indices[static_cast<size_t>(i)], i);
}

TEST(HvStringArray, SearchIgnoresCase)
{
    HvStringArray a = Strings({"delta", "Alpha", "charlie", "Bravo", "echo"});
    a.Sort();
    for (const char* t : {"alpha", "BRAVO", "Charlie", "delta", "ECHO"}) {
        SCOPED_TRACE(t);
        int i = a.Search(t);
        ASSERT_GE(i, 0);
        EXPECT_EQ(a.Find(t, false), i);
    }
    EXPECT_EQ(a.Search("foxtrot"), -1);
    EXPECT_EQ(a.Search(""), -1);
}

TEST(HvStringArray, SearchFindsTextsOutOfCollationOrder)
{
    // Case variants that the collation does not keep together, and a text
    // appended after sorting (the mark stays), are still found.
    HvStringArray a = Strings({"b", "c", "d"});
    a.Sort();
    EXPECT_TRUE(a.AddIfNotDuplicate("a", true));
    EXPECT_TRUE(a.IsSorted());
    EXPECT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a.Search("A"), 3);
    EXPECT_FALSE(a.AddIfNotDuplicate("A", true));
    EXPECT_EQ(a.GetSize(), 4);

    HvStringArray mixed = Strings({"B", "a", "c"}); // byte order: "B" sorts first
    mixed.Sort();
    int i = mixed.Search("b");
    ASSERT_GE(i, 0);
    EXPECT_EQ(mixed[i], "B");
}

TEST(HvStringArray, AddIfNotDuplicateUnsorted)
{
    HvStringArray a = Strings({"Pear"});
    EXPECT_TRUE(a.AddIfNotDuplicate("pear", true));
    EXPECT_FALSE(a.AddIfNotDuplicate("PEAR", false));
    EXPECT_FALSE(a.IsSorted());
    EXPECT_EQ(Elements<std::string>(a), (std::vector<std::string>{"Pear", "pear"}));
}

TEST(HvStringArray, MakeList)
{
    struct Case {
        const char* name;
        std::vector<const char*> texts;
        HvFormat::eString style;
        int width;
        const char* expected;
    } cases[] = {
        {"Plain", {"ab", "cd", "ef"}, HvFormat::kAsIs, 0, "ab,cd,ef"},
        {"Quoted", {"a", "b"}, HvFormat::kSingleQuoted, 0, "'a','b'"},
        {"DoubleQuoted", {"a"}, HvFormat::kDoubleQuoted, 0, "\"a\""},
        {"WithinWidth", {"ab", "cd", "ef"}, HvFormat::kAsIs, 5, "ab,cd,ef"},
        {"FeedOnceLonger", {"ab", "cd", "ef", "gh", "ij"}, HvFormat::kAsIs, 5, "ab,cd,\nef,\ngh,ij"},
        {"WidthInCharacters", {"\xC3\xA9\xC3\xA9", "cd", "ef", "gh"}, HvFormat::kAsIs, 6,
            "\xC3\xA9\xC3\xA9,cd,\nef,gh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HvStringArray a;
        for (const char* t : c.texts)
            a.Add(t);
        EXPECT_EQ(a.MakeList(c.style, c.width), c.expected);
    }
}
