#include "base/hv/HvArray.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "base/hv/Hv.h"
#include "base/hv/HvData.h"
#include "base/lexifile/Lexifile.h"
#include "platform/PfLocale.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The list text of count elements, textOf(i) giving element i. A line feed
// may precede any element but the last once the line gets longer than width
// (in characters): runningCount measures the line by the elements' own texts
// since the last line feed, otherwise by the whole list so far.
template <class TextOf>
std::string BuildList(int count, int width, bool runningCount, TextOf textOf)
{
    std::string list;
    size_t listChars = 0;
    size_t running = 0;
    for (int i = 0; i < count; ++i) {
        std::string item = textOf(i);
        size_t chars = PfTextCodec::CodePointCount(item);
        bool last = i == count - 1;
        if (!last && width > 0) {
            bool feed;
            if (runningCount) {
                feed = static_cast<size_t>(width) < chars + running;
                running = feed ? 0 : running + chars;
            } else {
                feed = static_cast<size_t>(width) < listChars + chars;
            }
            if (feed) {
                list += '\n';
                ++listChars;
            }
        }
        list += item;
        listChars += chars;
        if (!last) {
            list += Hv::kchListSeparator;
            ++listChars;
        }
    }
    return list;
}

// The leading decimal integer of text as the C library's atoi reads it
// (blanks, a sign, digits; nothing readable gives 0), widened so that callers
// choose how to fit it; saturates far outside the 32-bit range.
long long LeadingInteger(const char* text)
{
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    if (*p == '+' && p[1] != '-')
        ++p;
    long long value = 0;
    if (std::from_chars(p, p + std::strlen(p), value).ec == std::errc::result_out_of_range)
        return *p == '-' ? LLONG_MIN : LLONG_MAX;
    return value;
}

int ToInt(long long value)
{
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// A flags word written signed or unsigned reads back the same bits.
unsigned int ToFlags(long long value)
{
    if (value > UINT32_MAX)
        return UINT32_MAX;
    if (value < INT32_MIN)
        return static_cast<unsigned int>(INT32_MIN);
    return static_cast<unsigned int>(static_cast<uint32_t>(value));
}

// The shared searching and counting of the element arrays.
template <class A, class V>
void FillAll(A& a, int count, V value)
{
    a.SetSize(count < 0 ? 0 : count);
    for (auto& e : a)
        e = value;
}

template <class A, class V>
int CountEqual(const A& a, V value)
{
    int n = 0;
    for (const auto& e : a)
        n += e == value;
    return n;
}

template <class A, class Pred>
int FindFirst(const A& a, Pred matches)
{
    for (int i = 0; i < a.GetSize(); ++i)
        if (matches(a.GetAt(i)))
            return i;
    return -1;
}

template <class A, class Pred>
int FindAll(const A& a, Pred matches, HvIntArray& out)
{
    out.RemoveAll();
    for (int i = 0; i < a.GetSize(); ++i)
        if (matches(a.GetAt(i)))
            out.Add(i);
    return out.GetSize();
}

bool EqualsNoCase(const std::string& a, const char* b)
{
    return PfTextCodec::CompareNoCase(a, b) == 0;
}

} // namespace

// ---------------------------------------------------------------- HvIntArray

HvIntArray::HvIntArray(int count, int value)
{
    Set(count, value);
}

HvIntArray& HvIntArray::Set(int count, int value)
{
    FillAll(*this, count, value);
    return *this;
}

int HvIntArray::Count(int value) const
{
    return CountEqual(*this, value);
}

int HvIntArray::Find(int value) const
{
    return FindFirst(*this, [&](int e) { return e == value; });
}

int HvIntArray::Find(int value, HvIntArray& out) const
{
    return FindAll(*this, [&](int e) { return e == value; }, out);
}

std::string HvIntArray::MakeList(HvFormat::eInteger style, int width) const
{
    return BuildList(GetSize(), width, true,
        [&](int i) { return HvFormat(GetAt(i), style).Text(); });
}

void HvIntArray::Parse(const HvTextArray& texts)
{
    RemoveAll();
    for (const std::string& t : texts)
        Add(ToInt(LeadingInteger(t.c_str())));
}

int HvIntArray::Minimum() const
{
    int m = INT_MAX;
    for (int e : *this)
        m = e < m ? e : m;
    return m;
}

int HvIntArray::Maximum() const
{
    int m = INT_MIN;
    for (int e : *this)
        m = e > m ? e : m;
    return m;
}

bool HvIntArray::AddIfNotFound(int value)
{
    if (Find(value) >= 0)
        return false;
    Add(value);
    return true;
}

HvIntArray& HvIntArray::SequenceTo(int n)
{
    for (int i = 0; i < n; ++i)
        Add(i);
    return *this;
}

HvIntArray& HvIntArray::Reverse(const HvIntArray& map)
{
    // Only entries that can be indices take part: -1 means "unmapped", and
    // any other negative value (or one too large to be an index) would write
    // outside the array.
    auto usable = [](int target) { return target >= 0 && target < INT_MAX; };
    int size = Hv::Maximum(GetSize(), map.GetSize());
    for (int target : map)
        if (usable(target))
            size = Hv::Maximum(size, target + 1);
    SetSize(size);
    for (int i = 0; i < map.GetSize(); ++i)
        if (usable(map[i]))
            ElementAt(map[i]) = i;
    return *this;
}

// --------------------------------------------------------------- HvBoolArray

HvBoolArray::HvBoolArray(int count, bool value)
{
    Set(count, value);
}

HvBoolArray& HvBoolArray::Set(int count, bool value)
{
    FillAll(*this, count, value);
    return *this;
}

int HvBoolArray::Count(bool value) const
{
    return CountEqual(*this, value);
}

int HvBoolArray::Find(bool value) const
{
    return FindFirst(*this, [&](bool e) { return e == value; });
}

int HvBoolArray::Find(bool value, HvIntArray& out) const
{
    return FindAll(*this, [&](bool e) { return e == value; }, out);
}

bool HvBoolArray::IsAny(bool value) const
{
    return Find(value) >= 0;
}

std::string HvBoolArray::MakeList(HvFormat::eBoolean style, int width) const
{
    return BuildList(GetSize(), width, false,
        [&](int i) { return HvFormat(GetAt(i), style).Text(); });
}

void HvBoolArray::Parse(const HvTextArray& texts)
{
    // "Y" is taken in any case but "N" only as stored: lists written by
    // older versions rely on a lower-case "n" being skipped.
    const std::string yes = Kt_LoadString(nullptr, kIdsYesLetter);
    const std::string no = Kt_LoadString(nullptr, kIdsNoLetter);
    RemoveAll();
    for (const std::string& text : texts) {
        // Blanks around a text are not part of it: a list that MakeList
        // broke into lines has a line feed before some of its elements.
        const size_t first = text.find_first_not_of(" \t\n\v\f\r");
        const std::string t = first == std::string::npos
            ? std::string()
            : text.substr(first, text.find_last_not_of(" \t\n\v\f\r") - first + 1);
        if ((!yes.empty() && EqualsNoCase(t, yes.c_str())) || t == "1")
            Add(true);
        else if ((!no.empty() && t == no) || t == "0")
            Add(false);
    }
}

// -------------------------------------------------------------- HvFlagsArray

HvFlagsArray::HvFlagsArray(int count, unsigned int value)
{
    Set(count, value);
}

HvFlagsArray& HvFlagsArray::Set(int count, unsigned int value)
{
    FillAll(*this, count, value);
    return *this;
}

int HvFlagsArray::Count(unsigned int value) const
{
    return CountEqual(*this, value);
}

namespace {

bool MatchesMask(unsigned int element, unsigned int mask, bool any)
{
    return any ? (element & mask) != 0 : (element & mask) == mask;
}

} // namespace

int HvFlagsArray::Find(unsigned int mask, bool any) const
{
    return FindFirst(*this, [&](unsigned int e) { return MatchesMask(e, mask, any); });
}

int HvFlagsArray::Find(unsigned int mask, bool any, HvIntArray& out) const
{
    return FindAll(*this, [&](unsigned int e) { return MatchesMask(e, mask, any); }, out);
}

int HvFlagsArray::Find(int value, int which, HvIntArray& out, eOneOf reading) const
{
    return FindAll(*this, [&](unsigned int e) { return Unpack(e, which, reading) == value; }, out);
}

std::string HvFlagsArray::MakeList(HvFormat::eFlags style, int width) const
{
    return BuildList(GetSize(), width, false,
        [&](int i) { return HvFormat(GetAt(i), style).Text(); });
}

std::string HvFlagsArray::MakeList(int which, eOneOf reading, HvFormat::eFlags style, int width) const
{
    return BuildList(GetSize(), width, false, [&](int i) {
        return HvFormat(static_cast<unsigned int>(Unpack(GetAt(i), which, reading)), style).Text();
    });
}

void HvFlagsArray::Parse(const HvTextArray& texts)
{
    RemoveAll();
    for (const std::string& t : texts)
        Add(ToFlags(LeadingInteger(t.c_str())));
}

unsigned int HvFlagsArray::Pack(int a, int b)
{
    return (static_cast<unsigned int>(a) & 0xFFFFu) | ((static_cast<unsigned int>(b) & 0xFFFFu) << 16);
}

unsigned int HvFlagsArray::Pack(int a, int b, int c, int d)
{
    return (static_cast<unsigned int>(a) & 0xFFu) | ((static_cast<unsigned int>(b) & 0xFFu) << 8)
        | ((static_cast<unsigned int>(c) & 0xFFu) << 16) | ((static_cast<unsigned int>(d) & 0xFFu) << 24);
}

int HvFlagsArray::Unpack(unsigned int value, int which, eOneOf reading)
{
    if (reading == kTwoShorts)
        return static_cast<int16_t>(static_cast<uint16_t>(which == 0 ? value : value >> 16));
    int shift = (which == 0 || which == 1 || which == 2) ? which * 8 : 24;
    return static_cast<int8_t>(static_cast<uint8_t>(value >> shift));
}

void HvFlagsArray::Unpack(unsigned int value, int* a, int* b)
{
    if (a)
        *a = Unpack(value, 0, kTwoShorts);
    if (b)
        *b = Unpack(value, 1, kTwoShorts);
}

void HvFlagsArray::Unpack(unsigned int value, int* a, int* b, int* c, int* d)
{
    int* fields[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i)
        if (fields[i])
            *fields[i] = Unpack(value, i, kFourBytes);
}

int HvFlagsArray::AddPacked(int a, int b)
{
    return Add(Pack(a, b));
}

int HvFlagsArray::AddPacked(int a, int b, int c, int d)
{
    return Add(Pack(a, b, c, d));
}

int HvFlagsArray::UnpackAt(int index, int which, eOneOf reading) const
{
    return Unpack(GetAt(index), which, reading);
}

void HvFlagsArray::UnpackAt(int index, int* a, int* b) const
{
    Unpack(GetAt(index), a, b);
}

void HvFlagsArray::UnpackAt(int index, int* a, int* b, int* c, int* d) const
{
    Unpack(GetAt(index), a, b, c, d);
}

void HvFlagsArray::SetBitAt(int index, int bit, bool on)
{
    unsigned int mask = 1u << (static_cast<unsigned int>(bit) % 32);
    if (on)
        ElementAt(index) |= mask;
    else
        ElementAt(index) &= ~mask;
}

bool HvFlagsArray::If(int index, int bit) const
{
    return (GetAt(index) >> (static_cast<unsigned int>(bit) % 32)) & 1u;
}

// ------------------------------------------------------------- HvDoubleArray

int HvDoubleArray::Find(double value) const
{
    return FindFirst(*this, [&](double e) { return Hv::IsEqualTo(value, e); });
}

void HvDoubleArray::Parse(unsigned long, const HvTextArray& texts)
{
    RemoveAll();
    for (const std::string& t : texts)
        Add(HvData::LeadingDouble(t.c_str()));
}

// ------------------------------------------------------------- HvStringArray

int HvStringArray::Find(const char* text, bool caseSensitive) const
{
    const char* t = text ? text : "";
    return FindFirst(*this, [&](const std::string& e) { return caseSensitive ? e == t : EqualsNoCase(e, t); });
}

int HvStringArray::Search(const char* text) const
{
    const char* t = text ? text : "";
    int low = 0;
    int high = GetSize() - 1;
    while (low <= high) {
        int mid = low + (high - low) / 2;
        const std::string& e = GetAt(mid);
        if (EqualsNoCase(e, t))
            return mid;
        if (PfLocale::User().Collate(t, e) < 0)
            high = mid - 1;
        else
            low = mid + 1;
    }
    // The order is the collation's, in which texts that differ only in case
    // need not be neighbours, and texts appended after sorting keep the mark
    // without the order: a miss of the halving is confirmed by a full scan,
    // so that a text present is never reported absent.
    return Find(t, false);
}

bool HvStringArray::AddIfNotDuplicate(const char* text, bool caseSensitive)
{
    const char* t = text ? text : "";
    int found = m_sorted ? Search(t) : Find(t, caseSensitive);
    if (found >= 0)
        return false;
    Add(t);
    return true;
}

std::string HvStringArray::MakeList(HvFormat::eString style, int width) const
{
    return BuildList(GetSize(), width, false,
        [&](int i) { return HvFormat(GetAt(i).c_str(), style).Text(); });
}

HvStringArray& HvStringArray::Sort()
{
    return SortWith(nullptr);
}

HvStringArray& HvStringArray::Sort(HvIntArray& companion)
{
    return SortWith(&companion);
}

HvStringArray& HvStringArray::SortWith(HvIntArray* companion)
{
    // Iterative quicksort over index ranges; the larger part waits on the
    // stack so that it stays shallow. Equal texts may change places.
    m_sorted = true;
    auto exchange = [&](int a, int b) {
        std::swap(ElementAt(a), ElementAt(b));
        // A companion shorter than the array is exchanged where it has both
        // positions and never written past its end.
        if (companion && a < companion->GetSize() && b < companion->GetSize())
            std::swap(companion->ElementAt(a), companion->ElementAt(b));
    };
    const PfLocale& locale = PfLocale::User();
    auto before = [&](const std::string& a, const std::string& b) { return locale.Collate(a, b) < 0; };

    std::vector<std::pair<int, int>> pending;
    if (GetSize() > 1)
        pending.emplace_back(0, GetSize() - 1);
    while (!pending.empty()) {
        auto [low, high] = pending.back();
        pending.pop_back();
        while (low < high) {
            const std::string pivot = GetAt(low + (high - low) / 2);
            int i = low;
            int j = high;
            while (i <= j) {
                // The bounds also hold a collation that is not a strict order.
                while (i < high && before(GetAt(i), pivot))
                    ++i;
                while (j > low && before(pivot, GetAt(j)))
                    --j;
                if (i <= j) {
                    exchange(i, j);
                    ++i;
                    --j;
                }
            }
            int leftCount = j - low + 1;
            int rightCount = high - i + 1;
            if (leftCount > rightCount) {
                if (leftCount > 1)
                    pending.emplace_back(low, j);
                low = i;
            } else {
                if (rightCount > 1)
                    pending.emplace_back(i, high);
                high = j;
            }
        }
    }
    return *this;
}
