#pragma once
// The borrowed- or owned-pointer lists of the hedron model. Order is
// insertion order and is significant: it gives the positions written to the
// stream and the vertex order of a face loop.
#include <algorithm>
#include <vector>

template <class T>
class KtGePtrList : public std::vector<T*> {
public:
    using std::vector<T*>::vector;

    int GetCount() const { return static_cast<int>(this->size()); }
    bool IsEmpty() const { return this->empty(); }
    // The i-th element counted from 0, null outside the list.
    T* GetAt(int i) const
    {
        return i >= 0 && i < GetCount() ? (*this)[static_cast<std::size_t>(i)] : nullptr;
    }
    // The position of the first occurrence, -1 when absent.
    int Find(const T* p) const
    {
        auto it = std::find(this->begin(), this->end(), p);
        return it == this->end() ? -1 : static_cast<int>(it - this->begin());
    }
    bool Contains(const T* p) const { return Find(p) >= 0; }
    void AddTail(T* p) { this->push_back(p); }
    // Takes out the first occurrence; false when absent.
    bool Remove(const T* p)
    {
        auto it = std::find(this->begin(), this->end(), p);
        if (it == this->end())
            return false;
        this->erase(it);
        return true;
    }
};
