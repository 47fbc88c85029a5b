// Tolerances, scalar tests, sorts, searches, random numbers and running statistics of KtGe and KtStats.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeArea.h"
#include "geometry/primitives/KtStats.h"

namespace {

TEST(KtGeTolerance, GlobalDefaults)
{
    // m_tol is shared by the whole program, so the edits below go to a copy and other tests still
    // see these defaults.
    EXPECT_DOUBLE_EQ(KtGe::m_tol.equalAngle(), 1e-6);
    EXPECT_DOUBLE_EQ(KtGe::m_tol.equalPoint(), AcGeTol().equalPoint());
    EXPECT_DOUBLE_EQ(KtGe::m_tol.equalVector(), AcGeTol().equalVector());
    // The point tolerance must stay below the fixed thresholds the polygon
    // code builds on, so that points equal under it are merged there too.
    EXPECT_LT(KtGe::m_tol.equalPoint(), 1.5e-9);
    EXPECT_LT(KtGe::m_tol.equalPoint() * KtGe::m_tol.equalPoint(), 3.6e-9);
    KtGeTol copy = KtGe::m_tol;
    copy.setEqualAngle(0.5);
    KtGeTol assigned;
    // Assignment must carry both the changed angle and the untouched point tolerance.
    assigned = copy;
    EXPECT_DOUBLE_EQ(assigned.equalAngle(), 0.5);
    EXPECT_DOUBLE_EQ(assigned.equalPoint(), KtGe::m_tol.equalPoint());
}

// actual is worked out while the parameter list is built, before the test body runs; the body just
// compares the two flags. A breakpoint in the body is too late to watch the call under test.
struct BoolCase {
    const char* name;
    bool actual;
    bool expected;
};

class ScalarTests : public testing::TestWithParam<BoolCase> {};

TEST_P(ScalarTests, Holds) { EXPECT_EQ(GetParam().actual, GetParam().expected); }

// IsEqualTo without a tolerance is relative for large values: 1000 and 1000.0009 differ by 9e-7 of
// their size and pass, 1 and 1.00001 by 1e-5 and fail. Limits are strict: a value of exactly 1e-6
// is neither zero nor not zero, and a difference of exactly 0.5 is not equal within 0.5. Zero
// shares a sign with any number tried here. The names become test names, so GoogleTest needs them
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(KtGe, ScalarTests,
    testing::Values(BoolCase{"BothTinyAreEqual", KtGe::IsEqualTo(0.0000005, -0.0000005), true},
        BoolCase{"RelativeThousand", KtGe::IsEqualTo(1000, 1000.0009), true},
        BoolCase{"RelativeOne", KtGe::IsEqualTo(1, 1.00001), false},
        BoolCase{"SmallFirstComparedToSecond", KtGe::IsEqualTo(1e-7, 1.0), false},
        BoolCase{"ZeroIsStrict", KtGe::IsZero(1e-6, 1e-6), false},
        BoolCase{"ZeroInside", KtGe::IsZero(-9e-7, 1e-6), true},
        BoolCase{"NotZeroIsStrict", KtGe::IsNotZero(1e-6, 1e-6), false},
        BoolCase{"IsOne", KtGe::IsOne(1.0000001, 1e-6), true},
        BoolCase{"EqualWithTol", KtGe::IsEqualTo(1.0, 1.5, 0.5), false},
        BoolCase{"BetweenWidened", KtGe::IsBetween(-0.5, 0, 1, 0.6), true},
        BoolCase{"BetweenZeroAndOneEdge", KtGe::IsBetweenZeroAndOne(1.0, 0.0), false},
        BoolCase{"SameSignZero", KtGe::IsSameSign(0.0, -5.0, 1e-6), true},
        BoolCase{"OppositeSign", KtGe::IsSameSign(1.0, -1.0, 1e-6), false},
        BoolCase{"NaNNeverEqual", KtGe::IsEqualTo(NAN, NAN), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KtGeScalar, SignBoundMinMax)
{
    // Zero counts as positive, and so does negative zero, so callers get 1 or -1 here and no third
    // value.
    EXPECT_EQ(KtGe::Sign(0.0), 1);
    EXPECT_EQ(KtGe::Sign(-0.0), 1);
    EXPECT_EQ(KtGe::Sign(-2.0), -1);
    EXPECT_EQ(KtGe::Bound(5, 10, 0), 10); // the lower bound is tested first
    EXPECT_EQ(KtGe::Bound(11, 0, 10), 10);
    EXPECT_EQ(KtGe::Bound(5, 0, 10), 5);
    EXPECT_EQ(KtGe::Minimum(2, 3), 2);
    EXPECT_EQ(KtGe::Maximum(2, 3), 3);
    double a = 1, b = 2;
    KtGe::Swap(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

TEST(KtGeScalar, PointHelpers)
{
    // The area is signed: positive for counter-clockwise corners, negative when two of them are
    // exchanged. The version for 3D points ignores the heights.
    EXPECT_DOUBLE_EQ(KtGe::AreaTriangle(AcGePoint2d(0, 0), AcGePoint2d(1, 0), AcGePoint2d(0, 1)), 0.5);
    EXPECT_DOUBLE_EQ(KtGe::AreaTriangle(AcGePoint2d(0, 0), AcGePoint2d(0, 1), AcGePoint2d(1, 0)), -0.5);
    EXPECT_DOUBLE_EQ(KtGe::AreaTriangle(AcGePoint3d(0, 0, 5), AcGePoint3d(1, 0, 9), AcGePoint3d(0, 1, 1)), 0.5);
    AcGePoint3d out;
    // The factor is the share of the way from the second point to the first. At 1.0 the result is
    // the first point itself; at 0.25 it is 3 + 0.25 * (1 - 3) = 2.5.
    KtGe::Shrink(out, AcGePoint3d(1, 1, 1), AcGePoint3d(3, 3, 3), 1.0);
    EXPECT_TRUE(out.isEqualTo(AcGePoint3d(1, 1, 1)));
    KtGe::Shrink(out, AcGePoint3d(1, 1, 1), AcGePoint3d(3, 3, 3), 0.25);
    EXPECT_TRUE(out.isEqualTo(AcGePoint3d(2.5, 2.5, 2.5)));
    // The mean of the corners: (0 + 3 + 0) / 3 = 1 in both directions.
    AcGePoint2d c = KtGe::Center(AcGePoint2d(0, 0), AcGePoint2d(3, 0), AcGePoint2d(0, 3));
    EXPECT_TRUE(c.isEqualTo(AcGePoint2d(1, 1)));
}

// Subtracting two comparisons gives -1, 0 or 1. Returning x - y instead could overflow for values
// far apart.
int compareInts(const void* a, const void* b)
{
    int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
    return (x > y) - (x < y);
}

TEST(KtGeSort, GenericSortOrdersAndKeepsSortedInput)
{
    struct Case {
        const char* name;
        std::vector<int> values;
    };
    // The empty case passes whatever data() gives for an empty vector, with size 0, and must still
    // return true.
    std::vector<Case> cases = {{"Empty", {}}, {"One", {4}}, {"Sorted", {1, 2, 2, 3}},
        {"Reverse", {9, 7, 5, 3, 1}}, {"Duplicates", {3, 1, 3, 2, 1, 3, 3, 3}}, {"AllEqual", {2, 2, 2, 2}}};
    std::vector<int> big;
    // 7919 and 1000 share no factor, so 5000 steps give each value from 0 to 999 five times. The
    // largest product, about 39.6 million, fits an int.
    for (int i = 0; i < 5000; ++i)
        big.push_back((i * 7919) % 1000);
    cases.push_back({"ManyDuplicates", big});
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> v = c.values, expected = c.values;
        std::sort(expected.begin(), expected.end());
        EXPECT_TRUE(KtGe::Sort(v.data(), v.size(), sizeof(int), &compareInts));
        EXPECT_EQ(v, expected);
    }
}

// Comparisons counted, for the cost of the generic sort.
long g_comparisons = 0;
// The count is global because the comparison function has no parameter to carry it, so each
// measurement must set it to 0 first.
int countedCompare(const void* a, const void* b)
{
    ++g_comparisons;
    int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
    return (x > y) - (x < y);
}

// McIlroy's adversary: values are fixed only when a comparison needs them,
// always so that the element most likely to be the pivot is small. Any
// quicksort without a fall-back takes quadratically many comparisons.
std::vector<int> g_value;
// g_gas is the value that marks an element as not yet fixed, g_solid is the next value to hand
// out, and g_candidate is the open element last compared with a fixed one.
int g_gas = 0, g_solid = 0, g_candidate = 0;
// The items sorted are indexes into g_value. Fixed values count up from 0 and stay below g_gas, so
// an open element compares greater than the fixed ones and, when fixed later, still is. Earlier
// answers therefore remain true.
int adversaryCompare(const void* a, const void* b)
{
    ++g_comparisons;
    int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
    auto freeze = [](int i) { g_value[static_cast<std::size_t>(i)] = g_solid++; };
    // Of two open elements one must be fixed now. If the first comparison is of items 0 and 1, the
    // candidate is 0, so item 0 gets value 0, item 1 becomes the candidate, and the answer is -1.
    if (g_value[x] == g_gas && g_value[y] == g_gas)
        freeze(x == g_candidate ? x : y);
    if (g_value[x] == g_gas)
        g_candidate = x;
    else if (g_value[y] == g_gas)
        g_candidate = y;
    return (g_value[x] > g_value[y]) - (g_value[x] < g_value[y]);
}

double nLogN(std::size_t n) { return double(n) * std::log2(double(n)); }

// Every input costs O(n log n) comparisons: orders that defeat a first or a
// middle pivot, and an adversary that defeats the median of three too.
TEST(KtGeSort, GenericSortStaysNLogN)
{
    const int n = 40000;
    std::vector<std::pair<std::string, std::vector<int>>> inputs;
    std::vector<int> v(n);
    for (int i = 0; i < n; ++i)
        v[i] = n - i;
    inputs.emplace_back("reversed", v);
    for (int i = 0; i < n; ++i)
        v[i] = i;
    // Puts the largest value first and the smallest last, so both ends are the worst possible
    // pivots.
    std::swap(v.front(), v.back());
    inputs.emplace_back("sorted with the ends swapped", v);
    // Rises to 20000 in the middle and falls again, so a middle pivot is the largest value.
    for (int i = 0; i < n; ++i)
        v[i] = i < n / 2 ? i : n - i;
    inputs.emplace_back("organ pipe", v);
    for (int i = 0; i < n; ++i)
        v[i] = i % 2 ? i : n - i;
    inputs.emplace_back("interleaved", v);
    for (auto& [name, values] : inputs) {
        SCOPED_TRACE(name);
        std::vector<int> expected = values;
        std::sort(expected.begin(), expected.end());
        g_comparisons = 0;
        EXPECT_TRUE(KtGe::Sort(values.data(), values.size(), sizeof(int), &countedCompare));
        EXPECT_EQ(values, expected);
        // For 40000 elements the limit is about 2.4 million comparisons; a quadratic sort would
        // need hundreds of millions.
        EXPECT_LT(double(g_comparisons), 4.0 * nLogN(values.size()));
    }

    const int m = 20000;
    // All elements start open. g_gas must be this same value, and the counters must be reset
    // before the sort.
    g_value.assign(m, m - 1);
    g_gas = m - 1;
    g_solid = 0;
    g_candidate = 0;
    std::vector<int> items(m);
    for (int i = 0; i < m; ++i)
        items[i] = i;
    g_comparisons = 0;
    EXPECT_TRUE(KtGe::Sort(items.data(), items.size(), sizeof(int), &adversaryCompare));
    EXPECT_LT(double(g_comparisons), 6.0 * nLogN(m));
    // The order is judged by the values fixed during the sort, since the items themselves are just
    // indexes.
    for (int i = 1; i < m; ++i)
        ASSERT_LE(g_value[items[i - 1]], g_value[items[i]]) << i;
}

// The index sorts' middle pivot meets its worst case: each middle element
// the smallest of its range. The result is ordered and the companions
// follow their keys.
TEST(KtGeSort, IndexSortOfItsWorstCase)
{
    const int n = 3000;
    std::vector<int> slotAt(n), valueOf(n);
    for (int i = 0; i < n; ++i)
        slotAt[i] = i;
    // Plays the sort's swaps in advance. slotAt tells which original slot has moved to each
    // position; the one in the middle of what is left gets the next smallest value and is swapped
    // to the front. With n = 3000, slot 1499 gets 0 and slot 1500 gets 1; slot 1 has then moved to
    // position 1500 and gets 2.
    for (int k = 0; k + 1 < n; ++k) {
        int mid = k + (n - 1 - k) / 2;
        valueOf[slotAt[mid]] = k;
        std::swap(slotAt[k], slotAt[mid]);
    }
    valueOf[slotAt[n - 1]] = n - 1;
    PfArray<int> keys, companions;
    PfArray<double> dkeys;
    PfArray<int> dcompanions;
    for (int i = 0; i < n; ++i) {
        keys.Add(valueOf[i]);
        companions.Add(i);
        // Halves are exact in a double, so the results can be compared without a tolerance.
        dkeys.Add(valueOf[i] * 0.5);
        dcompanions.Add(i);
    }
    // Both bounds are inclusive, hence n - 1.
    KtGe::Sort(0, n - 1, keys, companions);
    KtGe::Sort(0, n - 1, dkeys, dcompanions);
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(keys[i], i);
        // A companion holds the original index of its key, so looking up its value must give back
        // the sorted key.
        ASSERT_EQ(valueOf[companions[i]], i);
        ASSERT_EQ(dkeys[i], i * 0.5);
        ASSERT_EQ(valueOf[dcompanions[i]], i);
    }
    std::vector<int> unique(valueOf);
    EXPECT_EQ(KtGe::SortUnique(unique.data(), n), n);
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(unique[i], i);
}

TEST(KtGeSort, IndexSortMovesCompanions)
{
    PfArray<double> keys;
    PfArray<int> companions;
    // The two equal keys may end with their companions in either order; the check below accepts
    // both.
    const double values[] = {5.5, -1, 3, 3, 10, 0};
    for (int i = 0; i < 6; ++i) {
        keys.Add(values[i]);
        companions.Add(i);
    }
    KtGe::Sort(0, 5, keys, companions);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(values[companions[i]], keys[i]);
        if (i > 0) {
            EXPECT_LE(keys[i - 1], keys[i]);
        }
    }

    PfArray<std::string> words;
    PfArray<int> idx;
    for (const char* w : {"pear", "Apple", "apple", "fig"}) {
        words.Add(w);
        // The size is read before the element is added, so idx becomes 0, 1, 2, 3.
        idx.Add(idx.GetSize());
    }
    KtGe::Sort(1, 3, words, idx); // only the range 1..3; case-sensitive order
    EXPECT_EQ(words[0], "pear");
    EXPECT_EQ(words[1], "Apple");
    EXPECT_EQ(words[2], "apple");
    EXPECT_EQ(words[3], "fig");
    EXPECT_EQ(idx[3], 3);

    PfArray<int> ik, ic;
    for (int i = 0; i < 3; ++i) {
        ik.Add(3 - i);
        ic.Add(i);
    }
    KtGe::Sort(0, 7, ik, ic); // a range beyond the arrays is refused, not read
    EXPECT_EQ(ik[0], 3);
}

TEST(KtGeSort, SortUniqueAndSearch)
{
    int values[] = {3, 1, 3, 2, 1};
    // The distinct values move to the front and their number is returned; what lies behind them is
    // not checked.
    EXPECT_EQ(KtGe::SortUnique(values, 5), 3);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], 2);
    EXPECT_EQ(values[2], 3);
    int one[] = {7};
    EXPECT_EQ(KtGe::SortUnique(one, 1), 1);

    int sorted[] = {1, 2, 2, 2, 5};
    // Any of the three equal elements may be found, so the test checks the value and not the
    // index. INT_MIN means not found.
    int found = KtGe::Search(2, sorted, 5);
    ASSERT_NE(found, INT_MIN);
    EXPECT_EQ(sorted[found], 2);
    EXPECT_EQ(KtGe::Search(4, sorted, 5), INT_MIN);
    EXPECT_EQ(KtGe::Search(4, sorted, 0), INT_MIN);
    double d[] = {0.5, 1.5};
    EXPECT_EQ(KtGe::Search(1.5, d, 2), 1);
    EXPECT_EQ(KtGe::Search(1.5000001, d, 2), INT_MIN); // exact comparison
    EXPECT_EQ(KtGe::Search(NAN, d, 2), INT_MIN);         // NaN equals nothing
    // The middle element is NaN, for which less, greater and equal are all false; the search must
    // still end and report nothing found.
    const double withNaN[3] = {1.0, NAN, 3.0};
    EXPECT_EQ(KtGe::Search(2.0, withNaN, 3), INT_MIN);
    PfArray<std::string> words;
    words.Add("a");
    words.Add("b");
    EXPECT_EQ(KtGe::Search(std::string("b"), words, 2), 1);
    EXPECT_EQ(KtGe::Search(std::string("B"), words, 2), INT_MIN);
    EXPECT_EQ(KtGe::Search(std::string("b"), words, 99), 1); // count cut to the array
}

TEST(KtGeRandom, DiceStayInRange)
{
    KtGe::SeedRandom(42);
    bool seen[7] = {};
    for (int i = 0; i < 600; ++i) {
        double r = KtGe::Random(1, 6);
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 6);
        ASSERT_EQ(r, std::floor(r));
        // The ASSERT checks above stop the test before a roll outside 1..6 could index past the
        // array.
        seen[static_cast<int>(r)] = true;
    }
    for (int k = 1; k <= 6; ++k)
        EXPECT_TRUE(seen[k]) << k;
    EXPECT_EQ(KtGe::Random(5, 3), 5); // an empty range gives its lower bound, not NaN
    double r = KtGe::Random();
    EXPECT_GE(r, 0);
    EXPECT_LE(r, RAND_MAX);
}

TEST(KtStats, AccumulatesAndDeviation)
{
    KtStats s;
    EXPECT_EQ(s.Count(), 0u);
    EXPECT_EQ(s.Minimum(), 0);
    // The minimum becomes 2, so the first value has to replace the 0 an empty object reports;
    // comparing against it would keep 0.
    for (double v : {2.0, 4.0, 9.0})
        s.Add(v);
    EXPECT_EQ(s.Count(), 3u);
    EXPECT_DOUBLE_EQ(s.Total(), 15);
    EXPECT_DOUBLE_EQ(s.Average(), 5);
    EXPECT_DOUBLE_EQ(s.Minimum(), 2);
    EXPECT_DOUBLE_EQ(s.Maximum(), 9);
    KtStats copy = s;
    EXPECT_DOUBLE_EQ(copy.Maximum(), 9);
    // The deviations from the mean 5 are -3, -1 and 4, whose squares add up to 26. The sum is
    // divided by 3, the count, not by 2.
    const double values[] = {2, 4, 9};
    // The population deviation: the root of the mean squared deviation.
    EXPECT_DOUBLE_EQ(KtStats::StandardDeviation(values, 3), std::sqrt(26.0 / 3.0));
    EXPECT_EQ(KtStats::StandardDeviation(values, 0), 0);
    const double same[] = {7, 7, 7, 7};
    EXPECT_EQ(KtStats::StandardDeviation(same, 4), 0);
}

TEST(KtGeQuantities, AreaAndVolumeArithmetic)
{
    KtGeArea a(2.0);
    a += KtGeArea(3.0);
    a *= 2.0;
    a /= 4.0;
    EXPECT_DOUBLE_EQ(double(a), 2.5);
    EXPECT_DOUBLE_EQ(double(a - KtGeArea(0.5)), 2.0);
    *static_cast<double*>(a) = 7.0;
    // The write through the converted pointer reaches a itself, not a copy.
    EXPECT_DOUBLE_EQ(double(a), 7.0);
    KtGeVolume v(1.0);
    // Negative volumes are kept: 1 - 3 = -2, and adding 1 gives -1.
    v -= KtGeVolume(3.0);
    EXPECT_DOUBLE_EQ(double(v + KtGeVolume(1.0)), -1.0);
    EXPECT_EQ(double(KtGeVolume()), 0.0);
}

} // namespace
