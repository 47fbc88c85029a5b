#pragma once
// Fields of dialogs: a control's text read as a number of a unit class and
// checked against zero, sign and range; numbers, points and texts written
// into controls; choices, lists, spinners, check and radio buttons. Every
// refusal is shown as an error box echoed to the macro output, and the
// offending control gets the keyboard focus with its whole text selected, so
// the dialog stays on it. Controls are reached by dialog and id through the
// window bridge; a control that does not exist is never written.
#include <cstdint>

class PfWindow;
class KtGePoint3d;
class KtGeExtent;

// Values below this distance from zero count as zero.
inline constexpr double kDlgZeroTolerance = 1e-6;

// Flags of the number writers.
inline constexpr unsigned kDlgDisable = 0x1000;
inline constexpr unsigned kDlgEnable = 0x2000;
// CAD_DlgFmtPoint: two coordinates, always or in a program without 3D.
inline constexpr unsigned kDlgPointTwo = 0x8000;
inline constexpr unsigned kDlgPointTwoIn2D = 0x20000;
// CAD_DlgSetText: double "&" in a control that is not an edit.
inline constexpr unsigned kDlgEscapeAmpersand = 0x2;

// The id of the spinner made for a control: the control's id plus this.
inline constexpr int kDlgUpDownIdOffset = 8000;

extern "C" {

// Parses the control's text (up to 256 characters) as a number of type (the
// CAD_Fmt.h codes) into value: 1. An empty text stores 0. A text that does
// not parse shows the invalid-length, angle, area or number message with the
// text and answers 0, value unchanged; so does a missing control, silently.
int CAD_DlgParNumber(PfWindow* dialog, int item, std::uint32_t type, double* value);
// 1, after telling the user, when |value| is below kDlgZeroTolerance.
// fieldName, else the command name of the item's id, names the field.
int CAD_DlgIsZero(PfWindow* dialog, int item, double value, const char* fieldName);
// 1, after telling the user, when value is below zero.
int CAD_DlgIsNegative(PfWindow* dialog, int item, double value, const char* fieldName);
// 1, after telling the user with the three numbers formatted in type, when
// value lies outside minimum to maximum.
int CAD_DlgIsOutOfRangeNumber(PfWindow* dialog, int item, double value, double minimum, double maximum,
    std::uint32_t type, const char* fieldName);
// The same for integers.
int CAD_DlgIsOutOfRange(PfWindow* dialog, int item, int value, int minimum, int maximum, const char* fieldName);
// The same for a control outside a dialog (a bar's field); commandId names
// it, and the control is marked modified after its text is selected.
int CAD_DlgIsOutOfRangeControl(PfWindow* control, int commandId, int value, int minimum, int maximum,
    const char* fieldName);

// A non-zero limit allows limit - 1 characters; a text (null: none) is set,
// with kDlgEscapeAmpersand doubled first unless the control is an edit. 1.
int CAD_DlgSetText(PfWindow* dialog, int item, const char* text, int limit, unsigned flags);
// Writes value formatted in type with the format flags (low bits) into the
// control, limited to 255 characters; kDlgDisable, kDlgEnable. 1.
int CAD_DlgFmtNumber(PfWindow* dialog, int item, std::uint32_t type, unsigned flags, double value);
// Writes a point as "x, y, z" (or "x, y") with the program's separator. 1.
int CAD_DlgFmtPoint(PfWindow* dialog, int item, std::uint32_t type, unsigned flags, const KtGePoint3d* point);
// Writes an extent's corners "x, y" into item and item + 1. 1.
int CAD_DlgSetExtentText(PfWindow* dialog, int item, std::uint32_t type, unsigned flags, const KtGeExtent* extent);
// A spinner with id item + kDlgUpDownIdOffset whose buddy is item, range
// lower to upper, at position; a position outside the range empties the
// buddy. Null when it cannot be made.
PfWindow* CAD_DlgUpDown(PfWindow* dialog, int item, int lower, int upper, int position);
// Changes the enabled state only when it differs, then repaints the dialog.
void CAD_DlgEnableItem(PfWindow* dialog, int item, int enable);
// Entry index of a choice becomes string stringId (at most 32 characters),
// its selection kept; 0 when the string or the entry is missing.
int CAD_DlgComboSetString(PfWindow* dialog, int item, int index, unsigned stringId);
// The selected entries of a multi-selection list (at most maximum) and their
// number. A list without selection shows 8563, a count that differs 8566;
// the list then has the focus and count is 0.
void CAD_DlgGetListSelection(PfWindow* dialog, int item, int* indexes, int* count, int maximum);
// The position from first of the first ticked button among first to last, or -1.
int CAD_DlgGetRadio(PfWindow* dialog, int first, int last);

}
