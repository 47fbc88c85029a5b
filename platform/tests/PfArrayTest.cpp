// Growable arrays: insertion, removal and growth keep elements in order; bool
// elements are real one-byte bools.
#include "platform/PfArray.h"

#include <gtest/gtest.h>
#include <string>

TEST(PfArray, InsertRemoveAndGrow)
{
    PfArray<int> a;
    a.Add(1);
    a.Add(3);
    a.InsertAt(1, 2);
    a.InsertAt(5, 9); // past the end: grows with zeros first
    ASSERT_EQ(a.GetSize(), 6);
    EXPECT_EQ((std::vector<int>(a.begin(), a.end())), (std::vector<int>{1, 2, 3, 0, 0, 9}));
    a.RemoveAt(1, 3);
    EXPECT_EQ((std::vector<int>(a.begin(), a.end())), (std::vector<int>{1, 0, 9}));
    a.SetAtGrow(4, 7);
    EXPECT_EQ(a.GetUpperBound(), 4);
    EXPECT_EQ(a[4], 7);
    a.InsertAt(0, &a); // inserting an array into itself
    EXPECT_EQ(a.GetSize(), 10);
    EXPECT_EQ(a[5], 1);
}

TEST(PfArray, GrowingFromAnElementOfTheSameArray)
{
    // The value is one of the array's own elements, which growing moves.
    const std::string text(40, 'x');
    PfArray<std::string> a;
    a.Add(text);
    a.FreeExtra();
    a.SetAtGrow(5, a[0]);
    EXPECT_EQ(a[5], text);
    a.FreeExtra();
    a.InsertAt(9, a[5], 2);
    ASSERT_EQ(a.GetSize(), 11);
    EXPECT_EQ(a[9], text);
    EXPECT_EQ(a[10], text);

    PfArray<int> b, c;
    b.Add(1);
    c.Add(7);
    c.Add(8);
    b.InsertAt(3, &c); // past the end: grows with zeros first, as InsertAt of one element
    EXPECT_EQ((std::vector<int>(b.begin(), b.end())), (std::vector<int>{1, 0, 0, 7, 8}));
}

TEST(PfArray, BoolElementsAreAddressable)
{
    PfArray<bool> b;
    b.SetSize(3);
    b[1] = true;
    bool* p = b.GetData();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p[0]);
    EXPECT_TRUE(p[1]);
    static_assert(sizeof(*p) == 1);
}

TEST(PfArray, StringsCopyAndAppend)
{
    PfArray<std::string> s, t;
    s.Add("a");
    t.Add("b");
    t.Append(s);
    s.Copy(t);
    ASSERT_EQ(s.GetSize(), 2);
    EXPECT_EQ(s[0], "b");
    EXPECT_EQ(s[1], "a");
}
