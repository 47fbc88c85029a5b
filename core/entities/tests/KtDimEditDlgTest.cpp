// The dimensions' edit dialog over the dimension base: its item table, the
// merge of several selected dimensions, the write-back of changed items only
// (aspect alone, a mixed angular and linear selection), one coding of the
// list items so that every choice left as shown comes back unchanged, and
// the refusals of an empty label and of bad sizes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/entities/KtDbDimension.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDimEditDlg.h"
#include "geometry/records/KtGeDimension.h"
#include "tests/support/platform/PfTestUi.h"

namespace {

namespace E = KtDimEdit;

// A dimension of a given type code over the dimension base: the base
// answers the edit dialog with the shared block; laying out again is counted.
class TestDimension : public KtDbDimension {
public:
    TestDimension(std::int32_t type, const KtGeDMF& record) : m_type(type) { SetDMF(record); }
    std::int32_t Type() const override { return m_type; }
    void Regen() override
    {
        KtDbDimension::Regen();
        ++regens;
    }

    KtGeDMF& format = m_format;
    int regens = 0;

private:
    std::int32_t m_type;
};

// The bridge with one edit control: every item of the dialog is found and
// shows the one text.
class DialogUi : public PfTestUi {
public:
    PfWindow* GetDlgItem(PfWindow*, int id) override
    {
        asked.push_back(id);
        return PfTestOtherWindow();
    }
    void SelectAllText(PfWindow*) override { ++selectAll; }
    std::vector<int> asked;
    int selectAll = 0;
};

KtGeDMF sample()
{
    KtGeDMF f;
    f.m_font.SetHeight(0.125).SetWidthFactor(0.6).SetFaceRow(3);
    f.m_units = 2;
    f.m_precision = 3;
    f.m_tolerancePlus = 0.1;
    f.m_toleranceMinus = 0.2;
    f.m_toleranceHeight = 0.8;
    f.m_breakLength = 0.0625;
    f.m_overrun = 0.125;
    f.m_leaderLength = 0.375;
    f.m_terminatorSize = 0.125;
    f.m_flags = 12 | 0x80 | 0x20 | 0x100 | 0x600 | 0x10000;
    f.m_label = "<> m";
    return f;
}

// The dialog's side: the selection's values are filled, the user then
// changes items (their state gets 0x4) and OK writes them back into each.
void fill(std::vector<TestDimension*> selection)
{
    selection.front()->EditDlgDataClear();
    for (TestDimension* d : selection)
        d->EditDlgSetData();
}
void markChanged(std::initializer_list<int> items)
{
    EDITDLGDATA* rows = E::DataPtr(E::kTypeLinear);
    for (int i : items)
        rows[i].state |= 0x4;
}
void markAllChanged()
{
    EDITDLGDATA* rows = E::DataPtr(E::kTypeLinear);
    for (int i = 0; i < E::kItemCount; ++i)
        rows[i].state |= 0x4;
}

bool sameRecord(const KtGeDMF& a, const KtGeDMF& b)
{
    return a.m_label == b.m_label && a.m_flags == b.m_flags && a.m_units == b.m_units &&
        a.m_precision == b.m_precision && a.m_terminatorSize == b.m_terminatorSize &&
        a.m_leaderLength == b.m_leaderLength && a.m_breakLength == b.m_breakLength && a.m_overrun == b.m_overrun &&
        a.m_tolerancePlus == b.m_tolerancePlus && a.m_toleranceMinus == b.m_toleranceMinus &&
        a.m_toleranceHeight == b.m_toleranceHeight && a.m_font.FaceRow() == b.m_font.FaceRow() &&
        a.m_font.Height() == b.m_font.Height() && std::abs(a.m_font.Width() - b.m_font.Width()) < 1e-12;
}

TEST(KtDimEditDlg, TheTableListsTheControlsKindsAndTablesInOrder)
{
    struct Row {
        int control, kind, third;
        std::uint32_t state;
    };
    const int number = int(0x80000000u);
    const Row rows[] = {
        {3491, 1, number, 0}, {3492, 4, 28, 0x40}, {3493, 17, number, 0x8}, {3494, 17, number, 0x8},
        {3495, 17, number, 0x8}, {3496, 17, number, 0x8}, {3497, 4, 12, 0x40}, {3498, 17, number, 0x18},
        {3499, 17, number, 0x18}, {3500, 4, 45, 0}, {3501, 15, number, 0}, {3502, 4, 47, 0},
        {3503, 17, number, 0x8}, {3504, 17, number, 0x8}, {3505, 17, number, 0x18}, {3506, 15, number, 0},
        {3507, 15, number, 0}, {3508, 4, 23, 0}, {3509, 4, 25, 0}, {3510, 4, 22, 0}, {3511, 4, 25, 0},
        {3512, 4, 26, 0},
    };
    TestDimension d(E::kTypeLinear, sample());
    d.EditDlgDataClear();
    EXPECT_EQ(d.EditDlgID(), 2189);
    ASSERT_EQ(d.EditDlgDataCount(), 22);
    const EDITDLGDATA* items = d.EditDlgDataPtr();
    for (int i = 0; i < 22; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(items[i].controlId, rows[i].control);
        EXPECT_EQ(items[i].kind, rows[i].kind);
        EXPECT_EQ(items[i].reserved, rows[i].third);
        EXPECT_EQ(items[i].state, rows[i].state);
    }
    // The sizes and the font height at drawing scale, the factors plain.
    for (int i : {2, 3, 4, 5, 7})
        EXPECT_EQ(items[i].numberType, 0x24020103) << i + 1;
    for (int i : {8, 14})
        EXPECT_EQ(items[i].numberType, 0x10103) << i + 1;
    // The tolerances: a length, or an angle for the angular kind.
    EXPECT_EQ(items[12].numberType, 0x4020103);
    EXPECT_EQ(items[13].numberType, 0x4020103);
    TestDimension a(E::kTypeAngular, sample());
    EXPECT_EQ(a.EditDlgDataPtr()[12].numberType, 0x30103);
    EXPECT_EQ(a.EditDlgDataPtr()[13].numberType, 0x30103);
}

TEST(KtDimEditDlg, TheFirstDimensionFillsTheItems)
{
    TestDimension d(E::kTypeLinear, sample());
    fill({&d});
    EXPECT_STREQ(E::LabelValue(), "<> m");
    EXPECT_EQ(E::ListValue(E::kTerminator), 12);
    EXPECT_EQ(E::NumberValue(E::kTerminatorSize), 0.125);
    EXPECT_EQ(E::NumberValue(E::kLeaderLength), 0.375);
    EXPECT_EQ(E::NumberValue(E::kBreakLength), 0.0625);
    EXPECT_EQ(E::NumberValue(E::kOverrun), 0.125);
    EXPECT_EQ(E::ListValue(E::kFaceRow), 3);
    EXPECT_EQ(E::NumberValue(E::kFontHeight), 0.125);
    EXPECT_NEAR(E::NumberValue(E::kAspect), 0.6, 1e-12);
    EXPECT_EQ(E::ListValue(E::kAlignment), 0);       // 0xA0: aligned above, row 0 of the locations
    EXPECT_EQ(E::ListValue(E::kShowUnits), 1);
    EXPECT_EQ(E::ListValue(E::kToleranceMethod), 1); // 0x600: stacked
    EXPECT_EQ(E::NumberValue(E::kTolerancePlus), 0.1);
    EXPECT_EQ(E::NumberValue(E::kToleranceMinus), 0.2);
    EXPECT_EQ(E::NumberValue(E::kToleranceHeight), 0.8);
    EXPECT_EQ(E::ListValue(E::kSuppress1), 1);
    EXPECT_EQ(E::ListValue(E::kSuppress2), 0);
    EXPECT_EQ(E::ListValue(E::kLinearUnits), 2);
    EXPECT_EQ(E::ListValue(E::kDecimalPrecision), 3);
    EXPECT_EQ(E::ListValue(E::kFractionalPrecision), -1); // the unit type is decimal
    EXPECT_EQ(E::ListValue(E::kAngularUnits), -1);
    EXPECT_EQ(E::ListValue(E::kAngularPrecision), -1);
    const EDITDLGDATA* items = E::DataPtr(E::kTypeLinear);
    for (int i = 0; i < E::kItemCount; ++i)
        EXPECT_EQ(items[i].state & 0x2, 0u) << i + 1;
}

TEST(KtDimEditDlg, FurtherDimensionsMarkTheItemsThatDiffer)
{
    KtGeDMF other = sample();
    other.m_terminatorSize = 0.25;
    other.m_label = "<>";
    other.m_flags &= ~0x100u;
    other.m_font.SetHeight(0.125 + 1e-13); // equal within the tolerance
    TestDimension a(E::kTypeLinear, sample()), b(E::kTypeLinear, other);
    fill({&a, &b});
    const EDITDLGDATA* items = E::DataPtr(E::kTypeLinear);
    for (int i = 0; i < E::kItemCount; ++i) {
        const bool differs = i == E::kLabel || i == E::kTerminatorSize || i == E::kShowUnits;
        EXPECT_EQ((items[i].state & 0x2) != 0, differs) << i + 1;
    }
    EXPECT_EQ(E::NumberValue(E::kTerminatorSize), 0.125) << "the first one's value";

    // Nothing changed: OK writes nothing, and nothing is laid out again.
    a.EditDlgApply();
    b.EditDlgApply();
    EXPECT_EQ(a.regens + b.regens, 0);
    EXPECT_EQ(b.format.m_terminatorSize, 0.25);
    EXPECT_EQ(b.format.m_label, "<>");
}

TEST(KtDimEditDlg, OnlyTheChangedItemsAreWrittenIntoEachDimension)
{
    KtGeDMF other = sample();
    other.m_terminatorSize = 0.25;
    other.m_overrun = 0.5;
    TestDimension a(E::kTypeLinear, sample()), b(E::kTypeLinear, other);
    fill({&a, &b});
    E::NumberValue(E::kOverrun) = 0.75;
    E::ListValue(E::kAlignment) = -1; // horizontal
    markChanged({E::kOverrun, E::kAlignment});
    a.EditDlgApply();
    b.EditDlgApply();
    EXPECT_EQ(a.regens, 1);
    EXPECT_EQ(b.regens, 1);
    for (TestDimension* d : {&a, &b}) {
        EXPECT_EQ(d->format.m_overrun, 0.75);
        EXPECT_EQ(d->format.m_flags & 0xE0, 0u) << "horizontal clears the alignment bits";
    }
    EXPECT_EQ(a.format.m_terminatorSize, 0.125) << "the mixed size is left as each had it";
    EXPECT_EQ(b.format.m_terminatorSize, 0.25);
    EXPECT_EQ(b.format.m_flags & ~0xE0u, other.m_flags & ~0xE0u);
}

// The aspect alone gives every dimension the width of the aspect times the
// height the dialog shows (the first one's), whatever its own height; the
// height alone keeps each one's width factor.
TEST(KtDimEditDlg, AspectAloneAndHeightAloneAcrossDifferentHeights)
{
    KtGeDMF tall = sample();
    tall.m_font.SetHeight(2.0).SetWidthFactor(0.9);
    {
        TestDimension a(E::kTypeLinear, sample()), b(E::kTypeLinear, tall);
        fill({&a, &b});
        EXPECT_TRUE(E::DataPtr(E::kTypeLinear)[E::kFontHeight].state & 0x2);
        E::NumberValue(E::kAspect) = 0.5;
        markChanged({E::kAspect});
        a.EditDlgApply();
        b.EditDlgApply();
        EXPECT_DOUBLE_EQ(a.format.m_font.Width(), 0.5 * 0.125);
        EXPECT_DOUBLE_EQ(b.format.m_font.Width(), 0.5 * 0.125);
        EXPECT_EQ(a.format.m_font.Height(), 0.125);
        EXPECT_EQ(b.format.m_font.Height(), 2.0);
    }
    {
        TestDimension a(E::kTypeLinear, sample()), b(E::kTypeLinear, tall);
        fill({&a, &b});
        E::NumberValue(E::kFontHeight) = 0.5;
        markChanged({E::kFontHeight});
        a.EditDlgApply();
        b.EditDlgApply();
        EXPECT_EQ(a.format.m_font.Height(), 0.5);
        EXPECT_EQ(b.format.m_font.Height(), 0.5);
        EXPECT_NEAR(a.format.m_font.WidthFactor(), 0.6, 1e-12);
        EXPECT_NEAR(b.format.m_font.WidthFactor(), 0.9, 1e-12);
    }
    {
        TestDimension a(E::kTypeLinear, sample());
        fill({&a});
        E::NumberValue(E::kFontHeight) = 0.25;
        E::NumberValue(E::kAspect) = 2.0;
        markChanged({E::kFontHeight, E::kAspect});
        a.EditDlgApply();
        EXPECT_EQ(a.format.m_font.Height(), 0.25);
        EXPECT_DOUBLE_EQ(a.format.m_font.Width(), 0.5);
    }
}

// Angles and lengths cannot share a tolerance: among linear dimensions an
// angular one makes the tolerances unavailable, and OK leaves each
// dimension's own; each kind keeps its own units.
TEST(KtDimEditDlg, AMixedAngularAndLinearSelectionKeepsItsTolerances)
{
    KtGeDMF angle = sample();
    angle.m_tolerancePlus = 0.01;
    angle.m_toleranceMinus = 0.02;
    angle.m_units = 1;
    angle.m_precision = 0;
    for (bool angularFirst : {false, true}) {
        SCOPED_TRACE(angularFirst ? "angular first" : "linear first");
        TestDimension lin(E::kTypeLinear, sample()), ang(E::kTypeAngular, angle);
        if (angularFirst)
            fill({&ang, &lin});
        else
            fill({&lin, &ang});
        const EDITDLGDATA* items = E::DataPtr(E::kTypeLinear);
        EXPECT_TRUE(items[E::kTolerancePlus].state & 0x80);
        EXPECT_TRUE(items[E::kToleranceMinus].state & 0x80);
        EXPECT_FALSE(items[E::kToleranceHeight].state & 0x80);
        EXPECT_EQ(E::ListValue(E::kAngularUnits), 1);
        EXPECT_EQ(E::ListValue(E::kAngularPrecision), 0);
        EXPECT_EQ(E::ListValue(E::kLinearUnits), 2);
        EXPECT_EQ(E::ListValue(E::kDecimalPrecision), 3);
        E::NumberValue(E::kTolerancePlus) = 5.0;
        E::NumberValue(E::kToleranceMinus) = 6.0;
        E::NumberValue(E::kToleranceHeight) = 0.5;
        E::ListValue(E::kAngularUnits) = 3;
        E::ListValue(E::kLinearUnits) = 4;
        markChanged({E::kTolerancePlus, E::kToleranceMinus, E::kToleranceHeight, E::kAngularUnits,
            E::kLinearUnits});
        lin.EditDlgApply();
        ang.EditDlgApply();
        EXPECT_EQ(lin.format.m_tolerancePlus, 0.1);
        EXPECT_EQ(lin.format.m_toleranceMinus, 0.2);
        EXPECT_EQ(ang.format.m_tolerancePlus, 0.01);
        EXPECT_EQ(ang.format.m_toleranceMinus, 0.02);
        EXPECT_EQ(lin.format.m_toleranceHeight, 0.5);
        EXPECT_EQ(ang.format.m_toleranceHeight, 0.5);
        EXPECT_EQ(lin.format.m_units, 4);
        EXPECT_EQ(ang.format.m_units, 3);
    }
    // One kind alone keeps its tolerances available.
    TestDimension a(E::kTypeAngular, angle), b(E::kTypeAngular, angle);
    fill({&a, &b});
    EXPECT_FALSE(E::DataPtr(E::kTypeAngular)[E::kTolerancePlus].state & 0x80);
}

// Every list and check item, at every value it can hold, comes back as it
// was when the user leaves it as shown: the dialog exchanges the value the
// fill gave, and OK writes it back.
struct Coding {
    const char* name;
    std::int32_t type;
    void (*set)(KtGeDMF&, int);
    std::vector<int> values;
};

void PrintTo(const Coding& c, std::ostream* os) { *os << c.name; }

std::vector<int> range(int first, int last)
{
    std::vector<int> v;
    for (int i = first; i <= last; ++i)
        v.push_back(i);
    return v;
}

class KtDimEditDlgCoding : public ::testing::TestWithParam<Coding> {};

TEST_P(KtDimEditDlgCoding, EveryChoiceLeftAsShownComesBackUnchanged)
{
    const Coding& c = GetParam();
    for (int value : c.values) {
        SCOPED_TRACE(value);
        KtGeDMF f = sample();
        c.set(f, value);
        TestDimension d(c.type, f);
        fill({&d});
        markAllChanged();
        d.EditDlgApply();
        EXPECT_TRUE(sameRecord(d.format, f)) << "flags " << std::hex << d.format.m_flags << " for " << f.m_flags
                                             << std::dec << ", units " << d.format.m_units << " for " << f.m_units
                                             << ", precision " << d.format.m_precision << " for " << f.m_precision;
    }
}

const std::uint32_t kAlignments[] = {0x00, 0xA0, 0x80, 0xC0};
const std::uint32_t kMethods[] = {0x000, 0x600, 0x200};

INSTANTIATE_TEST_SUITE_P(ListItems, KtDimEditDlgCoding,
    ::testing::Values(
        Coding{"Terminator", E::kTypeLinear, [](KtGeDMF& f, int v) { f.SetTerminatorType(v); }, range(0, 31)},
        Coding{"FaceRow", E::kTypeLinear, [](KtGeDMF& f, int v) { f.m_font.SetFaceRow(v); }, range(0, 20)},
        Coding{"Alignment", E::kTypeLinear,
            [](KtGeDMF& f, int v) { f.m_flags = (f.m_flags & ~0xE0u) | kAlignments[v]; }, range(0, 3)},
        Coding{"ToleranceMethod", E::kTypeLinear,
            [](KtGeDMF& f, int v) { f.m_flags = (f.m_flags & ~0x600u) | kMethods[v]; }, range(0, 2)},
        Coding{"ShowUnits", E::kTypeLinear, [](KtGeDMF& f, int v) { f.m_flags = v ? f.m_flags | 0x100 : f.m_flags & ~0x100u; },
            range(0, 1)},
        Coding{"SuppressLine1", E::kTypeLinear,
            [](KtGeDMF& f, int v) { f.m_flags = v ? f.m_flags | 0x10000 : f.m_flags & ~0x10000u; }, range(0, 1)},
        Coding{"SuppressLine2", E::kTypeLinear,
            [](KtGeDMF& f, int v) { f.m_flags = v ? f.m_flags | 0x20000 : f.m_flags & ~0x20000u; }, range(0, 1)},
        Coding{"LinearUnits", E::kTypeLinear, [](KtGeDMF& f, int v) { f.m_units = v; }, range(-1, 8)},
        Coding{"DecimalPrecision", E::kTypeLinear,
            [](KtGeDMF& f, int v) {
                f.m_units = 3;
                f.m_precision = v;
            },
            range(-1, 7)},
        Coding{"FractionalPrecision", E::kTypeLinear,
            [](KtGeDMF& f, int v) {
                f.m_units = 7;
                f.m_precision = v;
            },
            range(-1, 7)},
        Coding{"DrawingsUnitsPrecision", E::kTypeLinear,
            [](KtGeDMF& f, int v) {
                f.m_units = -1;
                f.m_precision = v;
            },
            range(-1, 7)},
        Coding{"AngularUnits", E::kTypeAngular, [](KtGeDMF& f, int v) { f.m_units = v; }, range(-1, 5)},
        Coding{"AngularPrecision", E::kTypeAngular, [](KtGeDMF& f, int v) { f.m_precision = v; }, range(-1, 7)}),
    [](const ::testing::TestParamInfo<Coding>& info) { return std::string(info.param.name); });

// The values the items hold are the row numbers of their option tables:
// text location rows -1 "None" (horizontal), 0 above, 1 centred, 2 "Text
// Below"; tolerancing rows 0 "None", 1 stacked, 2 limits.
TEST(KtDimEditDlg, ListItemsHoldTheRowNumbersOfTheirTables)
{
    const struct {
        std::uint32_t flags;
        int alignment, method;
    } cases[] = {
        {0x000, -1, 0}, {0x0A0, 0, 1}, {0x080, 1, 2}, {0x0C0, 2, 0}, {0x020, -1, 0}, {0x400, -1, 0},
    };
    const std::uint32_t methodFlags[] = {0x000, 0x600, 0x200, 0x000, 0x000, 0x400};
    for (size_t i = 0; i < std::size(cases); ++i) {
        KtGeDMF f = sample();
        f.m_flags = cases[i].flags | methodFlags[i];
        TestDimension d(E::kTypeLinear, f);
        fill({&d});
        EXPECT_EQ(E::ListValue(E::kAlignment), cases[i].alignment) << i;
        EXPECT_EQ(E::ListValue(E::kToleranceMethod), cases[i].method) << i;
    }
    // A row chosen in the dialog: "Text Below" and limits.
    TestDimension d(E::kTypeLinear, sample());
    fill({&d});
    E::ListValue(E::kAlignment) = 2;
    E::ListValue(E::kToleranceMethod) = 2;
    markChanged({E::kAlignment, E::kToleranceMethod});
    d.EditDlgApply();
    EXPECT_EQ(d.format.m_flags & 0xE0, 0xC0u);
    EXPECT_EQ(d.format.m_flags & 0x600, 0x200u);
    // A fractional unit type takes its precision from the fractional item.
    fill({&d});
    E::ListValue(E::kLinearUnits) = 6;
    E::ListValue(E::kDecimalPrecision) = 5;
    E::ListValue(E::kFractionalPrecision) = 4;
    markChanged({E::kLinearUnits, E::kDecimalPrecision, E::kFractionalPrecision});
    d.EditDlgApply();
    EXPECT_EQ(d.format.m_units, 6);
    EXPECT_EQ(d.format.m_precision, 4);
}

TEST(KtDimEditDlg, AnEmptyLabelIsRefusedAndReplacedByTheValueField)
{
    DialogUi ui;
    TestDimension d(E::kTypeLinear, sample());
    fill({&d});
    EDITDLGDATA* label = &d.EditDlgDataPtr()[E::kLabel];
    PfWindow* dialog = PfTestWindow();

    ui.editText = "";
    EXPECT_EQ(d.EditDlgDataValidate(dialog, label), 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Label text cannot be blank.  Use '<>' for the calculated value or a single space "
                                "character for no text.");
    EXPECT_EQ(ui.editText, "<>");
    EXPECT_EQ(ui.focus, PfTestOtherWindow());
    EXPECT_EQ(ui.selectAll, 1);

    // One space (no text) and any other text pass.
    for (const char* text : {" ", "<>", "Span <> m"}) {
        ui.Clear();
        ui.editText = text;
        EXPECT_EQ(d.EditDlgDataValidate(dialog, label), 1) << text;
        EXPECT_TRUE(ui.boxes.empty()) << text;
        EXPECT_EQ(ui.editText, text);
    }
}

// A label of 300 characters shows its first 256 (cut at a character); left
// as shown it is not written, changed it is stored as the item holds it.
TEST(KtDimEditDlg, ALongLabelIsCutAtItsLimit)
{
    std::string label;
    for (int i = 0; i < 150; ++i)
        label += "a\xC3\xA9"; // "aé": 300 characters, 450 bytes
    KtGeDMF f = sample();
    f.m_label = label;
    TestDimension d(E::kTypeLinear, f);
    fill({&d});
    const std::string shown = E::LabelValue();
    EXPECT_EQ(shown, label.substr(0, 128 * 3)); // 256 characters
    d.EditDlgApply();
    EXPECT_EQ(d.format.m_label, label);
    markChanged({E::kLabel});
    d.EditDlgApply();
    EXPECT_EQ(d.format.m_label, shown);
}

} // namespace
