#pragma once
// The edit dialog every dimension answers (dialog 2189): one table of 22
// items over a dimension's format record (its label, dimension-line,
// extension-line, font, number format and tolerance values), filled from
// each selected dimension, checked as an item is left and written back into
// the record of each one on OK. A dimension kind answers EditDlgID,
// EditDlgDataPtr, EditDlgSetData, EditDlgDataValidate and EditDlgApply
// with these, giving its format record and its type code.
//
// The list items hold the row number of their option table as the dialog
// exchanges it (the item data of the chosen entry): the alignment -1
// horizontal, 0 above, 1 centred, 2 below (the text-location rows count from
// -1); the tolerance method 0 none, 1 stacked, 2 limits; unit types and
// precisions as the record stores them, -1 for the drawing's (those tables
// count from -1 as well). Filling and writing back read the one coding, so
// a choice left as shown comes back unchanged.
#include <cstdint>

class KtDbEntity;
class KtGeDMF;
class PfWindow;
struct EDITDLGDATA;

namespace KtDimEdit {

inline constexpr int kDialogId = 2189;
inline constexpr int kItemCount = 22;

// Type codes of the dimension kinds; the angular kind has its own units.
inline constexpr std::int32_t kTypeLinear = 10;
inline constexpr std::int32_t kTypeAngular = 11;
inline constexpr std::int32_t kTypeDiameter = 12;
inline constexpr std::int32_t kTypeOrdinate = 13;

// Item positions (0-based) in the table, in its order.
enum Item : int {
    kLabel,
    kTerminator,
    kTerminatorSize,
    kLeaderLength,
    kBreakLength,
    kOverrun,
    kFaceRow,
    kFontHeight,
    kAspect,
    kAlignment,
    kShowUnits,
    kToleranceMethod,
    kTolerancePlus,
    kToleranceMinus,
    kToleranceHeight,
    kSuppress1,
    kSuppress2,
    kAngularUnits,
    kAngularPrecision,
    kLinearUnits,
    kDecimalPrecision,
    kFractionalPrecision,
};

// Controls of the dialog.
inline constexpr int kCtlLabel = 3491;

// Characters of the label item.
inline constexpr int kLabelChars = 256;
// The first fractional unit type: its precision is item 22's.
inline constexpr std::int32_t kFirstFractionalUnits = 6;

// The table, with the number type of the tolerances set for typeCode (an
// angle for the angular kind, a length otherwise).
EDITDLGDATA* DataPtr(std::int32_t typeCode);
// Fills the items from the first dimension of a selection (items not yet
// filled), or marks the items whose value differs from a further one; a
// further dimension of another kind (angular among linear ones) makes the
// tolerances unavailable.
void SetData(const KtGeDMF& format, std::int32_t typeCode);
// The base check of the item, then the label's: an empty label is refused
// with its message, the control gets "<>" with its text selected and the
// focus, and 0 keeps the dialog open. 1 when the item is accepted.
int DataValidate(KtDbEntity& entity, PfWindow* dialog, EDITDLGDATA* item);
// Writes the items the user changed into format; true when any was
// written (the dimension then lays itself out again).
bool Apply(KtGeDMF& format, std::int32_t typeCode);

// The value held by a list or check item, and the label's text; for tests
// of the exchange with the dialog.
std::int32_t& ListValue(Item item);
double& NumberValue(Item item);
char* LabelValue();

} // namespace KtDimEdit
