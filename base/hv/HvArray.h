#pragma once
// The typed growable arrays of the base library: searching, counting, list
// texts and list parsing on top of the plain arrays.
#include <string>

#include "base/hv/HvFormat.h"
#include "platform/PfArray.h"

// A plain array of texts; the destructors of all arrays are virtual through
// the base.
using HvTextArray = PfArray<std::string>;

class HvIntArray : public PfArray<int> {
public:
    HvIntArray() = default;
    HvIntArray(int count, int value);

    HvIntArray& Set(int count, int value);
    int Count(int value) const;
    int Find(int value) const;
    int Find(int value, HvIntArray& out) const;
    std::string MakeList(HvFormat::eInteger style, int width) const;
    void Parse(const HvTextArray& texts);

    int Minimum() const; // 2147483647 for an empty array
    int Maximum() const; // -2147483648 for an empty array
    bool AddIfNotFound(int value);
    // Appends 0, 1, ..., n - 1 after what is there.
    HvIntArray& SequenceTo(int n);
    // Makes this array the inverse of the mapping map: element map[i] becomes
    // i for every i whose map[i] is an index (not -1).
    HvIntArray& Reverse(const HvIntArray& map);
};

class HvBoolArray : public PfArray<bool> {
public:
    HvBoolArray() = default;
    HvBoolArray(int count, bool value);

    HvBoolArray& Set(int count, bool value);
    int Count(bool value) const;
    int Find(bool value) const;
    int Find(bool value, HvIntArray& out) const;
    bool IsAny(bool value) const;
    std::string MakeList(HvFormat::eBoolean style, int width) const;
    // "Y" in any case or "1" appends true, "N" or "0" appends false; any other
    // text appends nothing.
    void Parse(const HvTextArray& texts);
};

class HvFlagsArray : public PfArray<unsigned int> {
public:
    // How a packed element is read: two signed 16-bit fields for kTwoShorts,
    // four signed bytes for any other value.
    enum eOneOf : int { kFourBytes = 1, kTwoShorts = 2 };

    HvFlagsArray() = default;
    HvFlagsArray(int count, unsigned int value);

    HvFlagsArray& Set(int count, unsigned int value);
    int Count(unsigned int value) const;
    // any: first element sharing a bit with mask; otherwise first element
    // holding every bit of mask; -1 when none.
    int Find(unsigned int mask, bool any) const;
    int Find(unsigned int mask, bool any, HvIntArray& out) const;
    // Every element whose field Unpack(element, which, reading) is value.
    int Find(int value, int which, HvIntArray& out, eOneOf reading) const;
    std::string MakeList(HvFormat::eFlags style, int width) const;
    std::string MakeList(int which, eOneOf reading, HvFormat::eFlags style, int width) const;
    // Decimal texts, signed or unsigned 32-bit.
    void Parse(const HvTextArray& texts);

    static unsigned int Pack(int a, int b);
    static unsigned int Pack(int a, int b, int c, int d);
    static int Unpack(unsigned int value, int which, eOneOf reading);
    static void Unpack(unsigned int value, int* a, int* b);
    static void Unpack(unsigned int value, int* a, int* b, int* c, int* d);

    int AddPacked(int a, int b);
    int AddPacked(int a, int b, int c, int d);
    int UnpackAt(int index, int which, eOneOf reading) const;
    void UnpackAt(int index, int* a, int* b) const;
    void UnpackAt(int index, int* a, int* b, int* c, int* d) const;

    // bit is taken modulo 32.
    void SetBitAt(int index, int bit, bool on);
    bool If(int index, int bit) const;
};

class HvDoubleArray : public PfArray<double> {
public:
    HvDoubleArray() = default;

    // Equality relative to the size of the values (Hv::IsEqualTo).
    int Find(double value) const;
    // The first argument is not used.
    void Parse(unsigned long unused, const HvTextArray& texts);
};

class HvFloatArray : public PfArray<float> {
public:
    HvFloatArray() = default;
};

class HvStringArray : public PfArray<std::string> {
public:
    HvStringArray() = default;

    int Find(const char* text, bool caseSensitive) const;
    // Index of an element equal to text without regard to case, found by
    // binary search in Sort order; -1 when none.
    int Search(const char* text) const;
    // Appends text unless it is present (Search when sorted, else Find);
    // true when it appended. The sorted mark stays as it was.
    bool AddIfNotDuplicate(const char* text, bool caseSensitive);
    std::string MakeList(HvFormat::eString style, int width) const;

    // Ascending by the user locale's collation; marks the array sorted.
    HvStringArray& Sort();
    // The same, exchanging companion's elements along with the texts: filled
    // with 0, 1, ... before, it ends up holding each text's old index.
    HvStringArray& Sort(HvIntArray& companion);
    bool IsSorted() const { return m_sorted; }

private:
    HvStringArray& SortWith(HvIntArray* companion);

    bool m_sorted = false;
};
