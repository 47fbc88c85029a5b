#pragma once
// Growable array with the operations of the collection the typed arrays of the
// suite were written against: GetSize/SetSize/Add/InsertAt/RemoveAt/... with int
// indices. Elements are stored contiguously (also bool, one byte each, which is
// why this is not a plain std::vector); an index outside the array is a
// caller's fault and is caught by assert in debug builds.
#include <cassert>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace pf_detail {
// One-byte bool cell so that PfArray<bool> hands out real bool references.
struct BoolCell {
    bool value = false;
    BoolCell() = default;
    BoolCell(bool v) : value(v) {}
};
template <class T> struct Cell { using type = T; };
template <> struct Cell<bool> { using type = BoolCell; };
template <class T> T& ref(T& c) { return c; }
template <class T> const T& ref(const T& c) { return c; }
inline bool& ref(BoolCell& c) { return c.value; }
inline const bool& ref(const BoolCell& c) { return c.value; }
} // namespace pf_detail

template <class T>
class PfArray {
public:
    PfArray() = default;
    virtual ~PfArray() = default;
    PfArray(const PfArray&) = default;
    PfArray& operator=(const PfArray&) = default;
    PfArray(PfArray&&) noexcept = default;
    PfArray& operator=(PfArray&&) noexcept = default;

    int GetSize() const { return static_cast<int>(m_data.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_data.empty(); }

    // New elements are value-initialised (0, false, empty text). growBy is
    // accepted for the callers that pass it; growth is the vector's.
    void SetSize(int newSize, int growBy = -1)
    {
        (void)growBy;
        assert(newSize >= 0);
        m_data.resize(newSize < 0 ? 0 : static_cast<std::size_t>(newSize));
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    const T& GetAt(int i) const { return at(i); }
    void SetAt(int i, const T& v) { at(i) = v; }
    T& ElementAt(int i) { return at(i); }
    const T& ElementAt(int i) const { return at(i); }
    T& operator[](int i) { return at(i); }
    const T& operator[](int i) const { return at(i); }
    T* GetData() { return m_data.empty() ? nullptr : &pf_detail::ref(m_data[0]); }
    const T* GetData() const { return m_data.empty() ? nullptr : &pf_detail::ref(m_data[0]); }

    // Sets element i, growing the array when i is past its end.
    void SetAtGrow(int i, const T& v)
    {
        assert(i >= 0);
        T value = v; // v may be an element of this array, which growing moves
        if (i >= GetSize())
            SetSize(i + 1);
        pf_detail::ref(m_data[static_cast<std::size_t>(i)]) = std::move(value);
    }
    int Add(const T& v)
    {
        m_data.push_back(v);
        return GetSize() - 1;
    }
    int Append(const PfArray& other)
    {
        int old = GetSize();
        m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end());
        return old;
    }
    void Copy(const PfArray& other)
    {
        if (this != &other)
            m_data = other.m_data;
    }
    // Inserts count copies of v before index i; i may be past the end, in which
    // case the array grows to i first.
    void InsertAt(int i, const T& v, int count = 1)
    {
        assert(i >= 0 && count >= 0);
        const T value = v; // as in SetAtGrow
        if (i > GetSize())
            SetSize(i);
        m_data.insert(m_data.begin() + i, static_cast<std::size_t>(count), value);
    }
    // Inserts a copy of other before index i, growing the array to i first as
    // the single-element form does.
    void InsertAt(int i, const PfArray* other)
    {
        assert(other && i >= 0);
        Storage copy = other->m_data; // other may be this array
        if (i > GetSize())
            SetSize(i);
        m_data.insert(m_data.begin() + i, copy.begin(), copy.end());
    }
    void RemoveAt(int i, int count = 1)
    {
        assert(i >= 0 && count >= 0 && i + count <= GetSize());
        m_data.erase(m_data.begin() + i, m_data.begin() + i + count);
    }

    // Range-for and algorithms over the elements.
    T* begin() { return GetData(); }
    T* end() { return GetData() + GetSize(); }
    const T* begin() const { return GetData(); }
    const T* end() const { return GetData() + GetSize(); }

private:
    T& at(int i)
    {
        assert(i >= 0 && i < GetSize());
        return pf_detail::ref(m_data[static_cast<std::size_t>(i)]);
    }
    const T& at(int i) const
    {
        assert(i >= 0 && i < GetSize());
        return pf_detail::ref(m_data[static_cast<std::size_t>(i)]);
    }

    using Storage = std::vector<typename pf_detail::Cell<T>::type>;
    Storage m_data;
};
