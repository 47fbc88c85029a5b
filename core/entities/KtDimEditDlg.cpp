/*
 * Moves values between the format records of the selected dimensions and one table of dialog items
 * that points into static buffers. SetData turns a record into item values through shownOf, stores
 * those of the first dimension and marks the items in which later ones differ. Apply then writes
 * only items whose state has kChanged into a record. The table, its buffers and the fill flags are
 * shared by all calls, so one dialog can use them at a time, and SetData has to run before Apply.
 * DataValidate keeps the label from being left empty.
 */
#include "core/entities/KtDimEditDlg.h"

#include <cstring>
#include <string>

#include "core/entities/KtDbEntity.h"
#include "core/util/CAD_Msg.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/records/KtGeDimension.h"
#include "platform/PfTextCodec.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace KtDimEdit {
namespace {

// Item kinds of the edit table.
constexpr std::int32_t kKindText = 1;
constexpr std::int32_t kKindList = 4;
constexpr std::int32_t kKindCheck3 = 15;
constexpr std::int32_t kKindNumber = 17;
// The third word of a number item.
constexpr std::int32_t kNoTable = static_cast<std::int32_t>(0x80000000u);
// Tables of the list items.
constexpr std::int32_t kTableFonts = 12;
constexpr std::int32_t kTableLinearUnits = 22;
constexpr std::int32_t kTableAngularUnits = 23;
constexpr std::int32_t kTableDecimalPrecision = 25;
constexpr std::int32_t kTableFractionalPrecision = 26;
constexpr std::int32_t kTableMarkers = 28;
constexpr std::int32_t kTableTextLocation = 45;
constexpr std::int32_t kTableTolerancing = 47;
// Number types.
constexpr std::int32_t kFmtScaledLength = 0x24020103;
constexpr std::int32_t kFmtLength = 0x04020103;
constexpr std::int32_t kFmtAngle = 0x00030103;
constexpr std::int32_t kFmtScalar = 0x00010103;
constexpr std::int32_t kFmtIndex = 0x000C0101;
// Item states.
constexpr std::uint32_t kDrawnByTable = 0x40;
// SetData sets kFilled, kDiffers and kUnavailable; Apply acts on kChanged and, for the two
// tolerances, on kUnavailable as well.
constexpr std::uint32_t kFilled = 0x1;
constexpr std::uint32_t kDiffers = 0x2;
constexpr std::uint32_t kChanged = 0x4;
constexpr std::uint32_t kUnavailable = 0x80;
constexpr std::uint32_t kPositive = EDITDLGDATA::kNotZero | EDITDLGDATA::kNotNegative;
constexpr std::uint32_t kNonNegative = EDITDLGDATA::kNotNegative;
// Message flags of the label's refusal (an error box).
constexpr unsigned kLabelMessageFlags = 0x9820;

// Format flags the items show.
constexpr std::uint32_t kAlignmentBits = 0xE0;
// All three placements hold 0x80, and 0x20 or 0x40 is added for above or below. With no bit of
// kAlignmentBits set the text is horizontal, which the item shows as -1.
constexpr std::uint32_t kAlignedAbove = 0xA0;
constexpr std::uint32_t kAlignedCentred = 0x80;
constexpr std::uint32_t kAlignedBelow = 0xC0;
constexpr std::uint32_t kToleranceBits = 0x600;
constexpr std::uint32_t kStacked = 0x600;
constexpr std::uint32_t kLimits = 0x200;

// Up to 256 characters of UTF-8.
char g_label[4 * kLabelChars + 1];
std::int32_t g_lists[kItemCount];
double g_numbers[kItemCount];
// The kind of the first dimension filled, and whether an angular or another
// dimension filled its own unit items.
std::int32_t g_firstType = 0;
bool g_angularFilled = false;
bool g_linearFilled = false;

// The row keeps a pointer to g_lists[item], so item must be the row's own position in g_items:
// store, differs and changed use one index for the row and its value. The same holds for check and
// number.
EDITDLGDATA list(int control, std::int32_t table, std::uint32_t state, int item)
{
    return {control, kKindList, table, state, &g_lists[item], sizeof(std::int32_t), kFmtIndex};
}
EDITDLGDATA check(int control, int item)
{
    return {control, kKindCheck3, kNoTable, 0, &g_lists[item], sizeof(std::int32_t), kFmtIndex};
}
EDITDLGDATA number(int control, std::int32_t type, std::uint32_t state, int item)
{
    return {control, kKindNumber, kNoTable, state, &g_numbers[item], sizeof(double), type};
}

// Lengths never go below zero; text heights and factors are never zero
// either (the width factor divides by the height).
EDITDLGDATA g_items[kItemCount] = {
    {kCtlLabel, kKindText, kNoTable, 0, g_label, sizeof g_label, 0},
    list(3492, kTableMarkers, kDrawnByTable, kTerminator),
    number(3493, kFmtScaledLength, kNonNegative, kTerminatorSize),
    number(3494, kFmtScaledLength, kNonNegative, kLeaderLength),
    number(3495, kFmtScaledLength, kNonNegative, kBreakLength),
    number(3496, kFmtScaledLength, kNonNegative, kOverrun),
    list(3497, kTableFonts, kDrawnByTable, kFaceRow),
    number(3498, kFmtScaledLength, kPositive, kFontHeight),
    number(3499, kFmtScalar, kPositive, kAspect),
    list(3500, kTableTextLocation, 0, kAlignment),
    check(3501, kShowUnits),
    list(3502, kTableTolerancing, 0, kToleranceMethod),
    number(3503, kFmtLength, kNonNegative, kTolerancePlus),
    number(3504, kFmtLength, kNonNegative, kToleranceMinus),
    number(3505, kFmtScalar, kPositive, kToleranceHeight),
    check(3506, kSuppress1),
    check(3507, kSuppress2),
    list(3508, kTableAngularUnits, 0, kAngularUnits),
    list(3509, kTableDecimalPrecision, 0, kAngularPrecision),
    list(3510, kTableLinearUnits, 0, kLinearUnits),
    list(3511, kTableDecimalPrecision, 0, kDecimalPrecision),
    list(3512, kTableFractionalPrecision, 0, kFractionalPrecision),
};

bool changed(int item) { return (g_items[item].state & kChanged) != 0; }
bool available(int item) { return (g_items[item].state & kUnavailable) == 0; }

// The on bit is tested first: without it the result is -1, whatever the two placement bits hold.
std::int32_t alignmentOf(std::uint32_t flags)
{
    if (!(flags & KtGeDMF::kAlignmentOn))
        return -1;
    if (flags & KtGeDMF::kAlignment1)
        return 0;
    if (flags & KtGeDMF::kAlignment3)
        return 2;
    return 1;
}

// Both methods contain bit 0x200, so that bit decides whether there is a tolerance and 0x400 tells
// which: 0x600 gives 1 (stacked), 0x200 gives 2 (limits), and 0x400 alone gives 0.
std::int32_t methodOf(std::uint32_t flags)
{
    if (!(flags & kLimits))
        return 0;
    return (flags & 0x400) ? 1 : 2;
}

std::uint32_t withBit(std::uint32_t flags, std::uint32_t bit, bool on) { return on ? (flags | bit) : (flags & ~bit); }

// What one dimension shows in each item.
struct Shown {
    std::string label;
    std::int32_t lists[kItemCount] = {};
    double numbers[kItemCount] = {};
};

// A slot that is not set here stays 0, so a new item needs a line here as well as a row in g_items
// and a branch in Apply.
Shown shownOf(const KtGeDMF& f, bool angular)
{
    Shown s;
    s.label = f.m_label;
    s.lists[kTerminator] = f.TerminatorType();
    s.numbers[kTerminatorSize] = f.m_terminatorSize;
    s.numbers[kLeaderLength] = f.m_leaderLength;
    s.numbers[kBreakLength] = f.m_breakLength;
    s.numbers[kOverrun] = f.m_overrun;
    s.lists[kFaceRow] = f.m_font.FaceRow();
    s.numbers[kFontHeight] = f.m_font.Height();
    s.numbers[kAspect] = f.m_font.WidthFactor();
    s.lists[kAlignment] = alignmentOf(f.m_flags);
    s.lists[kShowUnits] = (f.m_flags & KtGeDMF::kShowUnits) ? 1 : 0;
    s.lists[kToleranceMethod] = methodOf(f.m_flags);
    s.numbers[kTolerancePlus] = f.m_tolerancePlus;
    s.numbers[kToleranceMinus] = f.m_toleranceMinus;
    s.numbers[kToleranceHeight] = f.m_toleranceHeight;
    s.lists[kSuppress1] = (f.m_flags & KtGeDMF::kSuppressExtension1) ? 1 : 0;
    s.lists[kSuppress2] = (f.m_flags & KtGeDMF::kSuppressExtension2) ? 1 : 0;
    // Only the items of the record's own kind get its units and precision. For a length the unit
    // type picks the precision item: units 2 with precision 3 give kDecimalPrecision 3 and
    // kFractionalPrecision -1, units 6 the reverse. Two such dimensions therefore differ in both
    // precision items.
    for (int i : {kAngularUnits, kAngularPrecision, kLinearUnits, kDecimalPrecision, kFractionalPrecision})
        s.lists[i] = -1;
    if (angular) {
        s.lists[kAngularUnits] = f.m_units;
        s.lists[kAngularPrecision] = f.m_precision;
    } else {
        s.lists[kLinearUnits] = f.m_units;
        if (f.m_units < kFirstFractionalUnits)
            s.lists[kDecimalPrecision] = f.m_precision;
        else
            s.lists[kFractionalPrecision] = f.m_precision;
    }
    return s;
}

bool isNumberItem(int i) { return g_items[i].kind == kKindNumber; }

// A label is cut after kLabelChars characters, not bytes. At up to four bytes each, 256 characters
// and the terminating zero just fill the 1025 bytes of g_label.
void store(const Shown& s, int i)
{
    if (i == kLabel) {
        const size_t bytes = PfTextCodec::CharsToBytes(s.label, kLabelChars);
        std::memcpy(g_label, s.label.data(), bytes);
        g_label[bytes] = '\0';
    } else if (isNumberItem(i)) {
        g_numbers[i] = s.numbers[i];
    } else {
        g_lists[i] = s.lists[i];
    }
}

// The label is cut as store cuts it before comparing, otherwise a label longer than 256 characters
// would differ from its own stored copy.
bool differs(const Shown& s, int i)
{
    if (i == kLabel)
        return s.label.substr(0, PfTextCodec::CharsToBytes(s.label, kLabelChars)) != g_label;
    if (isNumberItem(i))
        return !KtGe::IsEqualTo(s.numbers[i], g_numbers[i]);
    return s.lists[i] != g_lists[i];
}

// Relies on the order of Item: the five unit and precision items must stay last, from
// kAngularUnits on.
bool isUnitItem(int i) { return i >= kAngularUnits; }
bool isAngularUnitItem(int i) { return i == kAngularUnits || i == kAngularPrecision; }

} // namespace

// The result is the shared static table, not a copy; the caller does not own it. Only the number
// type of the tolerances changes here, while values and states stay as they are.
EDITDLGDATA* DataPtr(std::int32_t typeCode)
{
    const std::int32_t type = typeCode == kTypeAngular ? kFmtAngle : kFmtLength;
    g_items[kTolerancePlus].numberType = type;
    g_items[kToleranceMinus].numberType = type;
    return g_items;
}

void SetData(const KtGeDMF& format, std::int32_t typeCode)
{
    const bool angular = typeCode == kTypeAngular;
    // The label's kFilled bit alone tells a new selection from a further dimension, so a table
    // whose states are cleared starts afresh.
    const bool first = (g_items[kLabel].state & kFilled) == 0;
    if (first) {
        g_firstType = typeCode;
        g_angularFilled = g_linearFilled = false;
    }
    const Shown s = shownOf(format, angular);
    // Bound to the flag of this dimension's kind, so the assignment after the loop sets the right
    // one.
    bool& ownUnitsFilled = angular ? g_angularFilled : g_linearFilled;
    for (int i = 0; i < kItemCount; ++i) {
        EDITDLGDATA& item = g_items[i];
        if (isUnitItem(i)) {
            // The unit items of the other kinds stay empty; a kind's own are
            // filled by its first dimension and compared with the rest.
            if (isAngularUnitItem(i) != angular) {
                // The other kind's items are emptied only while no dimension of that kind has
                // filled them. With a linear dimension first and an angular one second, the linear
                // units shown stay as they are.
                if (!(angular ? g_linearFilled : g_angularFilled)) {
                    g_lists[i] = -1;
                    item.state |= kUnavailable;
                }
                continue;
            }
            // The first dimension of a kind may come late in the selection. Its unit items were
            // then made unavailable by the other kind, so filling them also takes that state away.
            if (!ownUnitsFilled) {
                store(s, i);
                item.state = (item.state & ~kUnavailable) | kFilled;
            } else if (differs(s, i)) {
                item.state |= kDiffers;
            }
            continue;
        }
        if (first) {
            store(s, i);
            item.state |= kFilled;
        } else if (differs(s, i)) {
            item.state |= kDiffers;
        }
    }
    // Set only after the loop: set earlier, the kind's second unit item would be compared with an
    // empty slot instead of being filled.
    ownUnitsFilled = true;
    // Angles and lengths cannot be given one tolerance.
    if (!first && (typeCode == kTypeAngular) != (g_firstType == kTypeAngular)) {
        // Type codes 10 and 12 together do not get here, as both are lengths; 10 and 11 do. Apply
        // then leaves both tolerances of every record alone.
        g_items[kTolerancePlus].state |= kUnavailable;
        g_items[kToleranceMinus].state |= kUnavailable;
    }
}

int DataValidate(KtDbEntity& entity, PfWindow* dialog, EDITDLGDATA* item)
{
    // The qualified name calls the base check directly; a virtual call could lead back here
    // through the dimension's own override.
    if (!entity.KtDbEntity::EditDlgDataValidate(dialog, item))
        return 0;
    if (!item || item->controlId != kCtlLabel)
        return 1;
    PfUi& ui = PfGetUi();
    PfWindow* control = ui.GetDlgItem(dialog, kCtlLabel);
    // Only a text of no characters is refused: a single space passes, and so does a dialog without
    // the label control.
    if (!control || !ui.GetWindowText(control).empty())
        return 1;
    CAD_MsgDispatch(kLabelMessageFlags, int(kIdsLabelTextCannotBeBlankUseFor));
    // The text is replaced before it is selected, so the selection covers the new text and typing
    // overwrites it.
    ui.SetWindowText(control, KtGeDMF::kMeasuredValue);
    ui.SetFocus(control);
    ui.SelectAllText(control);
    return 0;
}

bool Apply(KtGeDMF& f, std::int32_t typeCode)
{
    const KtGeDMF before = f;
    if (changed(kLabel))
        f.m_label = g_label;
    if (changed(kTerminator))
        f.SetTerminatorType(g_lists[kTerminator]);
    if (changed(kTerminatorSize))
        f.m_terminatorSize = g_numbers[kTerminatorSize];
    if (changed(kLeaderLength))
        f.m_leaderLength = g_numbers[kLeaderLength];
    if (changed(kBreakLength))
        f.m_breakLength = g_numbers[kBreakLength];
    if (changed(kOverrun))
        f.m_overrun = g_numbers[kOverrun];
    if (changed(kFaceRow))
        f.m_font.SetFaceRow(g_lists[kFaceRow]);
    // The height is set before the factor because the factor is relative to the height.
    if (changed(kFontHeight) && changed(kAspect)) {
        f.m_font.SetHeight(g_numbers[kFontHeight]);
        f.m_font.SetWidthFactor(g_numbers[kAspect]);
    } else if (changed(kFontHeight)) {
        // The factor is read before the height changes and set again after it, so the letters keep
        // their proportions.
        const double factor = f.m_font.WidthFactor();
        f.m_font.SetHeight(g_numbers[kFontHeight]);
        f.m_font.SetWidthFactor(factor);
    } else if (changed(kAspect)) {
        // One width for every dimension: the aspect of the height shown.
        f.m_font.SetWidth(g_numbers[kAspect] * g_numbers[kFontHeight]);
    }
    // Copied after SetTerminatorType has run, so any change that call makes to m_flags survives
    // when the copy is written back below.
    std::uint32_t flags = f.m_flags;
    if (changed(kAlignment)) {
        // The old placement has to go first: changing below (0xC0) to above (0xA0) by adding bits
        // alone would give 0xE0. The tolerance bits are cleared for the same reason, as stacked
        // would otherwise hide limits.
        flags &= ~kAlignmentBits;
        switch (g_lists[kAlignment]) {
        case 0: flags |= kAlignedAbove; break;
        case 1: flags |= kAlignedCentred; break;
        case 2: flags |= kAlignedBelow; break;
        default: break; // horizontal
        }
    }
    if (changed(kToleranceMethod)) {
        flags &= ~kToleranceBits;
        if (g_lists[kToleranceMethod] == 1)
            flags |= kStacked;
        else if (g_lists[kToleranceMethod] == 2)
            flags |= kLimits;
    }
    if (changed(kShowUnits))
        flags = withBit(flags, KtGeDMF::kShowUnits, g_lists[kShowUnits] != 0);
    if (changed(kSuppress1))
        flags = withBit(flags, KtGeDMF::kSuppressExtension1, g_lists[kSuppress1] != 0);
    if (changed(kSuppress2))
        flags = withBit(flags, KtGeDMF::kSuppressExtension2, g_lists[kSuppress2] != 0);
    if (changed(kTolerancePlus) && available(kTolerancePlus))
        f.m_tolerancePlus = g_numbers[kTolerancePlus];
    if (changed(kToleranceMinus) && available(kToleranceMinus))
        f.m_toleranceMinus = g_numbers[kToleranceMinus];
    if (changed(kToleranceHeight))
        f.m_toleranceHeight = g_numbers[kToleranceHeight];
    if (typeCode == kTypeAngular) {
        if (changed(kAngularUnits))
            f.m_units = g_lists[kAngularUnits];
        if (changed(kAngularPrecision))
            f.m_precision = g_lists[kAngularPrecision];
    } else {
        if (changed(kLinearUnits))
            f.m_units = g_lists[kLinearUnits];
        // Reads the units just written, so the new unit type chooses the precision item. Units of
        // -1 are below 6 and take the decimal one.
        const int precision = f.m_units < kFirstFractionalUnits ? kDecimalPrecision : kFractionalPrecision;
        if (changed(precision))
            f.m_precision = g_lists[precision];
    }
    f.m_flags = flags;
    // Compares the record with its copy, not the kChanged bits, so an item set again to the value
    // it had does not count. Numbers are compared exactly here, while differs goes through
    // KtGe::IsEqualTo.
    return f.m_label != before.m_label || f.m_flags != before.m_flags || f.m_units != before.m_units ||
        f.m_precision != before.m_precision || f.m_terminatorSize != before.m_terminatorSize ||
        f.m_leaderLength != before.m_leaderLength || f.m_breakLength != before.m_breakLength ||
        f.m_overrun != before.m_overrun || f.m_tolerancePlus != before.m_tolerancePlus ||
        f.m_toleranceMinus != before.m_toleranceMinus || f.m_toleranceHeight != before.m_toleranceHeight ||
        f.m_font.FaceRow() != before.m_font.FaceRow() || f.m_font.Height() != before.m_font.Height() ||
        f.m_font.Width() != before.m_font.Width();
}

// Writing through these references does not set kChanged, so Apply ignores the new value until the
// item's state has that bit.
std::int32_t& ListValue(Item item) { return g_lists[item]; }
double& NumberValue(Item item) { return g_numbers[item]; }
char* LabelValue() { return g_label; }

} // namespace KtDimEdit
