// Scalar helpers, sorts, searches and random numbers of KtGe, and the
// library's load-time set-up.
#include "geometry/primitives/KtGe.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <utility>

const KtGeTol KtGe::m_tol{};
const KtGeDevicePoint KtGe::kptOrigin{};

namespace {

// Seeds the random helpers when the library is loaded.
struct LibraryStart {
    LibraryStart() { std::srand(static_cast<unsigned>(std::time(nullptr))); }
} g_libraryStart;

} // namespace

// ---- Scalar tests

double KtGe::Absolute(double x) { return std::fabs(x); }
bool KtGe::IsZero(double x, double tol) { return std::fabs(x) < tol; }
bool KtGe::IsNotZero(double x, double tol) { return std::fabs(x) > tol; }
bool KtGe::IsOne(double x, double tol) { return std::fabs(x - 1.0) < tol; }
bool KtGe::IsEqualTo(double a, double b, double tol) { return std::fabs(a - b) < tol; }

bool KtGe::IsEqualTo(double a, double b)
{
    double e;
    if (std::fabs(a) < 1e-6) {
        if (std::fabs(b) < 1e-6)
            return true;
        e = (b - a) / b;
    } else {
        e = (a - b) / a;
    }
    return std::fabs(e) < 1e-6;
}

bool KtGe::IsBetween(double x, double low, double high, double tol) { return x > low - tol && x < high + tol; }
bool KtGe::IsBetweenZeroAndOne(double x, double tol) { return x > -tol && x < 1.0 + tol; }
bool KtGe::IsSameSign(double a, double b, double tol) { return a * b > -tol; }
int KtGe::Sign(double x) { return x < 0.0 ? -1 : 1; }
double KtGe::Minimum(double a, double b) { return a < b ? a : b; }
double KtGe::Maximum(double a, double b) { return a > b ? a : b; }

double KtGe::Bound(double x, double low, double high)
{
    if (x < low)
        return low;
    if (x > high)
        return high;
    return x;
}

void KtGe::Swap(double& a, double& b) { std::swap(a, b); }

// ---- Point helpers

AcGePoint2d KtGe::Center(const AcGePoint2d& p, const AcGePoint2d& q)
{
    return {(p.x + q.x) * 0.5, (p.y + q.y) * 0.5};
}

AcGePoint3d KtGe::Center(const AcGePoint3d& p, const AcGePoint3d& q)
{
    return {(p.x + q.x) * 0.5, (p.y + q.y) * 0.5, (p.z + q.z) * 0.5};
}

AcGePoint2d KtGe::Center(const AcGePoint2d& p, const AcGePoint2d& q, const AcGePoint2d& r)
{
    return {(p.x + q.x + r.x) / 3.0, (p.y + q.y + r.y) / 3.0};
}

void KtGe::Shrink(AcGePoint3d& out, const AcGePoint3d& a, const AcGePoint3d& b, double f)
{
    out.set(f * a.x + (1.0 - f) * b.x, f * a.y + (1.0 - f) * b.y, f * a.z + (1.0 - f) * b.z);
}

double KtGe::AreaTriangle(const AcGePoint2d& p1, const AcGePoint2d& p2, const AcGePoint2d& p3)
{
    return 0.5 * ((p1.x * p2.y - p2.x * p1.y) + (p2.x * p3.y - p3.x * p2.y) + (p3.x * p1.y - p1.x * p3.y));
}

double KtGe::AreaTriangle(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3)
{
    return AreaTriangle(AcGePoint2d(p1.x, p1.y), AcGePoint2d(p2.x, p2.y), AcGePoint2d(p3.x, p3.y));
}

// ---- Sorting and searching

namespace {

void swapBytes(char* a, char* b, std::size_t size)
{
    if (a != b)
        std::swap_ranges(a, a + size, b);
}

// Heap sort of the elements lo..hi: the fall-back that keeps the quicksort
// below within n log n comparisons whatever the input.
void heapSort(char* base, std::size_t lo, std::size_t hi, std::size_t size, int (*compare)(const void*, const void*))
{
    char* b = base + lo * size;
    std::size_t n = hi - lo + 1;
    auto at = [&](std::size_t i) { return b + i * size; };
    auto siftDown = [&](std::size_t root, std::size_t end) {
        for (;;) {
            std::size_t child = 2 * root + 1;
            if (child >= end)
                return;
            if (child + 1 < end && compare(at(child), at(child + 1)) < 0)
                ++child;
            if (compare(at(root), at(child)) >= 0)
                return;
            swapBytes(at(root), at(child), size);
            root = child;
        }
    };
    for (std::size_t i = n / 2; i-- > 0;)
        siftDown(i, n);
    for (std::size_t end = n - 1; end > 0; --end) {
        swapBytes(at(0), at(end), size);
        siftDown(0, end);
    }
}

// Quicksort with the first element of a range as pivot, after the median of
// the first, middle and last elements has been moved there: sorted,
// reversed and nearly sorted lists then split evenly. The smaller side is
// sorted by recursion and the larger by the loop, so the depth stays
// logarithmic; a range that still splits badly too often (an input made to
// defeat the median) is finished by heap sort. The scans stop at elements
// equal to the pivot, which keeps lists of many equal elements from
// degrading.
void quickSort(char* base, std::size_t lo, std::size_t hi, std::size_t size, int (*compare)(const void*, const void*),
    int depth)
{
    while (lo < hi) {
        if (depth-- <= 0) {
            heapSort(base, lo, hi, size, compare);
            return;
        }
        char* pivot = base + lo * size;
        if (hi - lo >= 2) {
            char *first = pivot + size, *mid = base + (lo + (hi - lo) / 2) * size, *last = base + hi * size;
            // first <= mid <= last, then the median goes to the pivot place.
            swapBytes(first, mid, size);
            mid = first;
            if (compare(mid, pivot) < 0)
                swapBytes(mid, pivot, size);
            if (compare(last, mid) < 0)
                swapBytes(last, mid, size);
            if (compare(mid, pivot) < 0)
                swapBytes(mid, pivot, size);
            swapBytes(pivot, mid, size);
        }
        std::size_t i = lo + 1, j = hi;
        for (;;) {
            while (i <= hi && compare(base + i * size, pivot) < 0)
                ++i;
            while (compare(base + j * size, pivot) > 0)
                --j;
            if (i >= j)
                break;
            swapBytes(base + i * size, base + j * size, size);
            ++i;
            --j;
        }
        swapBytes(pivot, base + j * size, size);
        if (j - lo < hi - j) {
            if (j > lo)
                quickSort(base, lo, j - 1, size, compare, depth);
            lo = j + 1;
        } else {
            if (j < hi)
                quickSort(base, j + 1, hi, size, compare, depth);
            if (j == 0)
                return;
            hi = j - 1;
        }
    }
}

// Twice the number of halvings of n: the depth a quicksort of n elements
// needs with good splits, and then some.
int depthBudget(std::size_t n)
{
    int d = 0;
    for (; n > 1; n >>= 1)
        d += 2;
    return d;
}

// Heap sort of keys lo..hi, every exchange applied to the companions too:
// the index sort's fall-back for ranges that keep splitting badly.
template <class K, class Less>
void indexHeapSort(int lo, int hi, K* keys, int* companions, Less less)
{
    int n = hi - lo + 1;
    auto exchange = [&](int a, int b) {
        std::swap(keys[lo + a], keys[lo + b]);
        if (companions)
            std::swap(companions[lo + a], companions[lo + b]);
    };
    auto siftDown = [&](int root, int end) {
        for (;;) {
            int child = 2 * root + 1;
            if (child >= end)
                return;
            if (child + 1 < end && less(keys[lo + child], keys[lo + child + 1]))
                ++child;
            if (!less(keys[lo + root], keys[lo + child]))
                return;
            exchange(root, child);
            root = child;
        }
    };
    for (int i = n / 2; i-- > 0;)
        siftDown(i, n);
    for (int end = n - 1; end > 0; --end) {
        exchange(0, end);
        siftDown(0, end);
    }
}

// The index sort: middle pivot, a stack of pending ranges (the larger side
// is pushed, so 32 entries hold any int-sized range). Each range carries
// what is left of the depth budget; one that has split badly that often is
// finished by heap sort, so no input costs more than n log n comparisons.
template <class K, class Less>
void indexSort(int low, int high, K* keys, int* companions, Less less)
{
    if (low >= high)
        return;
    struct Range {
        int lo, hi, depth;
    };
    int budget = 0;
    for (unsigned n = static_cast<unsigned>(high - low) + 1; n > 1; n >>= 1)
        budget += 2;
    Range stack[32];
    int sp = 0;
    stack[sp++] = {low, high, budget};
    while (sp > 0) {
        Range r = stack[--sp];
        int lo = r.lo, hi = r.hi, depth = r.depth;
        while (lo < hi) {
            if (depth-- <= 0) {
                indexHeapSort(lo, hi, keys, companions, less);
                break;
            }
            K pivot = keys[lo + (hi - lo) / 2];
            int i = lo, j = hi;
            do {
                while (less(keys[i], pivot))
                    ++i;
                while (less(pivot, keys[j]))
                    --j;
                if (i <= j) {
                    std::swap(keys[i], keys[j]);
                    if (companions)
                        std::swap(companions[i], companions[j]);
                    ++i;
                    --j;
                }
            } while (j >= i);
            bool leftSmaller = j - lo < hi - i;
            int bigLo = leftSmaller ? i : lo, bigHi = leftSmaller ? hi : j;
            if (bigHi > bigLo) {
                if (sp < 32)
                    stack[sp++] = {bigLo, bigHi, depth};
                else
                    indexSort(bigLo, bigHi, keys, companions, less);
            }
            if (leftSmaller)
                hi = j;
            else
                lo = i;
        }
    }
}

template <class K>
bool rangeFits(int low, int high, const PfArray<K>& keys, const PfArray<int>& companions)
{
    return low >= 0 && high < keys.GetSize() && high < companions.GetSize();
}

template <class K, class Less>
int binarySearch(const K& key, const K* values, int count, Less less)
{
    int lo = 0, hi = count - 1;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        if (less(key, values[mid]))
            hi = mid - 1;
        else if (less(values[mid], key))
            lo = mid + 1;
        else
            return mid;
    }
    return INT_MIN;
}

} // namespace

bool KtGe::Sort(void* base, std::size_t count, std::size_t size, int (*compare)(const void*, const void*))
{
    if (count == 0 || size == 0 || !base || !compare)
        return true;
    char* b = static_cast<char*>(base);
    bool ordered = true;
    for (std::size_t i = 0; i + 1 < count && ordered; ++i)
        ordered = compare(b + i * size, b + (i + 1) * size) <= 0;
    if (!ordered)
        quickSort(b, 0, count - 1, size, compare, depthBudget(count));
    return true;
}

void KtGe::Sort(int low, int high, PfArray<int>& keys, PfArray<int>& companions)
{
    if (rangeFits(low, high, keys, companions))
        indexSort(low, high, keys.GetData(), companions.GetData(), std::less<int>());
}

void KtGe::Sort(int low, int high, PfArray<double>& keys, PfArray<int>& companions)
{
    if (rangeFits(low, high, keys, companions))
        indexSort(low, high, keys.GetData(), companions.GetData(), std::less<double>());
}

void KtGe::Sort(int low, int high, PfArray<std::string>& keys, PfArray<int>& companions)
{
    if (rangeFits(low, high, keys, companions))
        indexSort(low, high, keys.GetData(), companions.GetData(),
            [](const std::string& a, const std::string& b) { return a.compare(b) < 0; });
}

int KtGe::SortUnique(int* values, int count)
{
    if (count < 2 || !values)
        return count;
    indexSort(0, count - 1, values, static_cast<int*>(nullptr), std::less<int>());
    int kept = 1;
    for (int i = 1; i < count; ++i)
        if (values[i] != values[kept - 1])
            values[kept++] = values[i];
    return kept;
}

int KtGe::Search(int key, const int* values, int count)
{
    if (!values || count <= 0)
        return INT_MIN;
    return binarySearch(key, values, count, std::less<int>());
}

int KtGe::Search(double key, const double* values, int count)
{
    if (!values || count <= 0)
        return INT_MIN;
    // Exact comparison: a NaN key (or a NaN met on the way) equals nothing,
    // though neither compares less than the other.
    int i = binarySearch(key, values, count, std::less<double>());
    return i != INT_MIN && values[i] == key ? i : INT_MIN;
}

int KtGe::Search(const std::string& key, const PfArray<std::string>& values, int count)
{
    count = std::min(count, values.GetSize());
    if (count <= 0)
        return INT_MIN;
    return binarySearch(key, values.GetData(), count,
        [](const std::string& a, const std::string& b) { return a.compare(b) < 0; });
}

// ---- Random numbers

void KtGe::SeedRandom(unsigned seed) { std::srand(seed); }

double KtGe::Random() { return static_cast<double>(std::rand()); }

double KtGe::Random(double low, double high)
{
    double range = high + 1.0 - low;
    if (!(range > 0.0) || !std::isfinite(range))
        return low;
    return low + std::fmod(static_cast<double>(std::rand()), range);
}
