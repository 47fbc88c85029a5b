/*
 * Moves numbers and texts between dialog controls and their callers: some functions parse and
 * check input, others format values and fill controls, lists and spinners. Controls are looked up
 * by item through the PfGetUi bridge, and a missing one ends or skips the work on it. A caller
 * parses first, then hands the number to the checks, which show a message and pass the control to
 * selectField. The checks return 1 for a refused value, whereas CAD_DlgParNumber returns 1 for
 * success. The number writers share formatted and applyEnableFlags and keep the low 12 bits of
 * their flags for the format.
 */
#include "core/util/CAD_Dlg.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Par.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtNumberSettings.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePoint.h"
#include "platform/PfTextCodec.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Counts characters when a field text is cut, and bytes when it sizes the name buffer.
constexpr size_t kFieldChars = 256;
constexpr size_t kNumberChars = 32;
constexpr int kNumberLimit = 255;
constexpr int kComboStringChars = 32;
// Text kind 1 of a command: its short name, which names a field.
constexpr int kCommandTextName = 1;
constexpr int kCommandNameOptions = 5;
// The application flag of a program that works in three dimensions.
constexpr uint32_t kAppFlag3D = 0x200;
constexpr uint32_t kTypeSecondAxis = 0x1000000;
constexpr uint32_t kTypeThirdAxis = 0x2000000;

// Turns a limit in characters into a byte length before the resize, so that a multi-byte UTF-8
// character is not split.
std::string cutChars(std::string text, size_t chars)
{
    text.resize(PfTextCodec::CharsToBytes(text, chars));
    return text;
}

// A null dialog gives a null control, so callers need to test only the result.
PfWindow* item(PfWindow* dialog, int id)
{
    return dialog ? PfGetUi().GetDlgItem(dialog, id) : nullptr;
}

// The field's focus and whole text selected, after a message about it.
void selectField(PfWindow* control)
{
    if (!control)
        return;
    PfUi& ui = PfGetUi();
    ui.SetFocus(control);
    ui.SelectAllText(control);
}

// The name of a field: the caller's, else the command name of the control id.
std::string fieldNameOf(int id, const char* fieldName)
{
    // A name that is empty but not null also ends the search here, and the checks then use the
    // message without a name.
    if (fieldName)
        return fieldName;
    KtAppCommands* commands = KtGetAppCommands();
    if (!commands)
        return {};
    char name[kFieldChars] = {};
    if (commands->GetCommandString(id, kCommandTextName, name, sizeof name, nullptr, kCommandNameOptions) <= 0)
        return {};
    return name;
}

unsigned invalidMessageOf(std::uint32_t type)
{
    switch (KtTypeKind(type)) {
    case KtKind_Length: return kIdsTheLengthIsInvalid;
    case KtKind_Angle: return kIdsTheAngleIsInvalid;
    case KtKind_Area: return kIdsTheAreaIsInvalid;
    default: return kIdsNotANumberText;
    }
}

// Shared by both integer checks. The focus moves only after the message call returns, and a null
// control still gets the message because selectField ignores it. The result is always 1.
int refuseInteger(PfWindow* control, int commandId, int value, int minimum, int maximum, const char* fieldName)
{
    const std::string name = fieldNameOf(commandId, fieldName);
    if (name.empty())
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsValueMustBeBetweenAnd8567), value, minimum, maximum);
    else
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsValueForOfMustBeBetweenAnd8568), name.c_str(), value, minimum,
            maximum);
    selectField(control);
    return 1;
}

// With both flags set the control ends up enabled, since enabling comes second; with neither its
// state stays as it is.
void applyEnableFlags(PfWindow* control, unsigned flags)
{
    if (flags & kDlgDisable)
        PfGetUi().EnableWindow(control, false);
    if (flags & kDlgEnable)
        PfGetUi().EnableWindow(control, true);
}

// The limit of 255 leaves room for a full point: three numbers of at most 31 bytes and two
// separators with blanks make 97.
void setNumberText(PfWindow* control, const std::string& text, unsigned flags)
{
    PfUi& ui = PfGetUi();
    ui.SetWindowText(control, text);
    ui.SetTextLimit(control, kNumberLimit);
    applyEnableFlags(control, flags);
}

std::string formatted(std::uint32_t type, unsigned flags, double value)
{
    char text[kNumberChars] = {};
    CAD_FmtNumber(type, flags, value, text, sizeof text);
    return text;
}

} // namespace

extern "C" int CAD_DlgParNumber(PfWindow* dialog, int id, std::uint32_t type, double* value)
{
    PfWindow* control = item(dialog, id);
    if (!control || !value)
        return 0;
    const std::string text = cutChars(PfGetUi().GetWindowText(control), kFieldChars);
    if (text.empty()) {
        *value = 0.0;
        return 1;
    }
    double parsed = 0.0;
    // The result goes through a local, so a refused text leaves the caller's number alone. An
    // infinity or NaN that the parser accepts is refused here as well.
    if (!CAD_ParNumber(type, 0, int(kFieldChars), text.c_str(), &parsed) || !std::isfinite(parsed)) {
        CAD_MsgBox(dialog, 0, kMsgErrorBox, int(invalidMessageOf(type)), text.c_str());
        selectField(control);
        return 0;
    }
    *value = parsed;
    return 1;
}

extern "C" int CAD_DlgIsZero(PfWindow* dialog, int id, double value, const char* fieldName)
{
    // 5e-7 and -5e-7 count as zero, 1e-6 itself does not. A NaN passes as not zero.
    if (!(std::fabs(value) < kDlgZeroTolerance))
        return 0;
    const std::string name = fieldNameOf(id, fieldName);
    if (name.empty())
        CAD_MsgBox(dialog, 0, kMsgErrorBox, int(kIdsValueCantBeZero));
    else
        CAD_MsgBox(dialog, 0, kMsgErrorBox, int(kIdsValueForCantBeZero), name.c_str());
    selectField(item(dialog, id));
    return 1;
}

extern "C" int CAD_DlgIsNegative(PfWindow* dialog, int id, double value, const char* fieldName)
{
    // There is no tolerance here: -1e-9 is refused as negative although CAD_DlgIsZero treats it as
    // zero, while -0.0 passes.
    if (!(value < 0.0))
        return 0;
    const std::string name = fieldNameOf(id, fieldName);
    if (name.empty())
        CAD_MsgBox(dialog, 0, kMsgErrorBox, int(kIdsNegativeValue));
    else
        CAD_MsgBox(dialog, 0, kMsgErrorBox, int(kIdsValueForCantBeLessThanZero), name.c_str());
    selectField(item(dialog, id));
    return 1;
}

extern "C" int CAD_DlgIsOutOfRangeNumber(PfWindow* dialog, int id, double value, double minimum, double maximum,
    std::uint32_t type, const char* fieldName)
{
    // Both bounds belong to the range. A NaN fails the comparison and is refused, unlike in the
    // zero and sign checks.
    if (minimum <= value && value <= maximum)
        return 0;
    const std::string shown = formatted(type, 0, value);
    const std::string low = formatted(type, 1, minimum);
    const std::string high = formatted(type, 1, maximum);
    const std::string name = fieldNameOf(id, fieldName);
    if (name.empty())
        CAD_MsgBox(dialog, 0, kMsgErrorBox, int(kIdsValueMustBeBetweenAnd8602), shown.c_str(), low.c_str(), high.c_str());
    else
        CAD_MsgBox(dialog, 0, kMsgErrorBox, int(kIdsValueForOfMustBeBetweenAnd8603), name.c_str(), shown.c_str(),
            low.c_str(), high.c_str());
    selectField(item(dialog, id));
    return 1;
}

extern "C" int CAD_DlgIsOutOfRange(PfWindow* dialog, int id, int value, int minimum, int maximum, const char* fieldName)
{
    if (minimum <= value && value <= maximum)
        return 0;
    return refuseInteger(item(dialog, id), id, value, minimum, maximum, fieldName);
}

extern "C" int CAD_DlgIsOutOfRangeControl(PfWindow* control, int commandId, int value, int minimum, int maximum,
    const char* fieldName)
{
    if (minimum <= value && value <= maximum)
        return 0;
    refuseInteger(control, commandId, value, minimum, maximum, fieldName);
    // Marked only after refuseInteger has selected the text, and tested for null here because the
    // control comes straight from the caller.
    if (control)
        PfGetUi().SetModified(control, true);
    return 1;
}

extern "C" int CAD_DlgSetText(PfWindow* dialog, int id, const char* text, int limit, unsigned flags)
{
    PfWindow* control = item(dialog, id);
    if (!control)
        return 1;
    PfUi& ui = PfGetUi();
    // A limit of 256 lets the user type 255 characters; 0 leaves the present limit. This runs
    // before the test for a text, so a call without a text can set just the limit.
    if (limit != 0)
        ui.SetTextLimit(control, limit - 1);
    if (!text)
        return 1;
    std::string shown = text;
    // In captions a single "&" marks the access key and is not shown, so it is doubled there; an
    // edit shows it as it is. "A&B" becomes "A&&B", and the one byte beyond twice the length holds
    // the terminator.
    if ((flags & kDlgEscapeAmpersand) && !CAD_StrCompare(ui.GetWindowClass(control).c_str(), 1, "edit")) {
        // Each "&" may double: the target holds twice the text.
        std::vector<char> escaped(2 * shown.size() + 1);
        CAD_StrEscapeAmpersand(shown.c_str(), escaped.data(), escaped.size());
        shown = escaped.data();
    }
    ui.SetWindowText(control, shown);
    return 1;
}

// The mask drops the enable and disable bits, which start at 0x1000, before the number formatter
// sees the flags; setNumberText still gets them all.
extern "C" int CAD_DlgFmtNumber(PfWindow* dialog, int id, std::uint32_t type, unsigned flags, double value)
{
    PfWindow* control = item(dialog, id);
    if (control)
        setNumberText(control, formatted(type, flags & 0xFFF, value), flags);
    return 1;
}

extern "C" int CAD_DlgFmtPoint(PfWindow* dialog, int id, std::uint32_t type, unsigned flags, const KtGePoint3d* point)
{
    PfWindow* control = item(dialog, id);
    if (!control || !point)
        return 1;
    const unsigned format = flags & 0xFFF;
    const std::string x = formatted(type, format, point->x);
    const std::string y = formatted(type | kTypeSecondAxis, format, point->y);
    KtAppCommands* commands = KtGetAppCommands();
    // Without the command object the program counts as two-dimensional, so kDlgPointTwoIn2D then
    // leaves out z.
    const bool in3D = commands && (commands->AppFlags() & kAppFlag3D);
    const bool two = (flags & kDlgPointTwo) || ((flags & kDlgPointTwoIn2D) && !in3D);
    const char separator = char(KtNumberSetting(kSeparatorChar));
    std::string text = x + separator + " " + y;
    // The separator is made a string first, because adding a char to the literal " " would move a
    // pointer instead of joining text.
    if (!two)
        text += std::string(1, separator) + " " + formatted(type | kTypeThirdAxis, format, point->z);
    setNumberText(control, text, flags);
    return 1;
}

extern "C" int CAD_DlgSetExtentText(PfWindow* dialog, int id, std::uint32_t type, unsigned flags, const KtGeExtent* extent)
{
    if (!extent)
        return 1;
    const unsigned format = flags & 0xFFF;
    const uint32_t yType = type | kTypeSecondAxis;
    const KtGePoint3d* corners[2] = {&extent->Min(), &extent->Max()};
    // The minimum goes to id and the maximum to id + 1; if one control is missing, the other is
    // still written. The separator is a fixed comma here, unlike the setting used for points.
    for (int i = 0; i < 2; ++i) {
        PfWindow* control = item(dialog, id + i);
        if (!control)
            continue;
        const std::string text = formatted(type, format, corners[i]->x) + ", " + formatted(yType, format, corners[i]->y);
        PfGetUi().SetWindowText(control, text);
        applyEnableFlags(control, flags);
    }
    return 1;
}

extern "C" PfWindow* CAD_DlgUpDown(PfWindow* dialog, int id, int lower, int upper, int position)
{
    PfWindow* buddy = item(dialog, id);
    if (!buddy)
        return nullptr;
    PfUi& ui = PfGetUi();
    PfWindow* spinner = ui.CreateUpDown(dialog, id + kDlgUpDownIdOffset, buddy, lower, upper, position);
    // lower may be greater than upper, so both ends are ordered first: with 10 and 1, position 5
    // is inside and 0 is not. The text is emptied after the spinner exists, so that nothing its
    // creation puts there remains.
    if (spinner && (position < std::min(lower, upper) || position > std::max(lower, upper)))
        ui.SetWindowText(buddy, std::string());
    return spinner;
}

extern "C" void CAD_DlgEnableItem(PfWindow* dialog, int id, int enable)
{
    PfWindow* control = item(dialog, id);
    if (!control)
        return;
    PfUi& ui = PfGetUi();
    // Comparing with enable != 0 makes a value such as 2 count as enabled.
    if (ui.IsWindowEnabled(control) == (enable != 0))
        return;
    ui.EnableWindow(control, enable != 0);
    ui.Invalidate(dialog);
}

extern "C" int CAD_DlgComboSetString(PfWindow* dialog, int id, int index, unsigned stringId)
{
    PfWindow* control = item(dialog, id);
    // UTF-8 needs up to 4 bytes per character, so 32 characters and the terminator take 129 bytes.
    // cutChars still has to enforce the limit, since 40 ASCII letters would fit the buffer too.
    char text[4 * kComboStringChars + 1] = {};
    if (!control || CAD_MsgLoadString(nullptr, stringId, text, sizeof text) != KT_STATUS_OK)
        return 0;
    return PfGetUi().SetEntryText(control, index, cutChars(text, kComboStringChars)) ? 1 : 0;
}

extern "C" void CAD_DlgGetListSelection(PfWindow* dialog, int id, int* indexes, int* count, int maximum)
{
    // Cleared first, so the early returns below leave a count of 0.
    if (count)
        *count = 0;
    PfWindow* control = item(dialog, id);
    if (!control)
        return;
    PfUi& ui = PfGetUi();
    const auto selection = ui.GetListSelection(control);
    // Only a query without a result lands here; a selection that was read but is empty goes on and
    // gives a count of 0 without a message.
    if (!selection) {
        CAD_MsgBox(dialog, 0, kMsgErrorBox, int(kIdsBadListbox));
        ui.SetFocus(control);
        return;
    }
    // With 5 entries selected and a maximum of 3, the first 3 are copied without a message; a
    // negative maximum counts as 0.
    const int wanted = std::min<int>(int(selection->size()), std::max(maximum, 0));
    int copied = 0;
    for (int i = 0; i < wanted && indexes; ++i)
        indexes[copied++] = (*selection)[size_t(i)];
    // The numbers differ only when indexes is null although entries were wanted.
    if (copied != wanted) {
        CAD_MsgBox(dialog, 0, kMsgErrorBox, int(kIdsCantGetListboxItems));
        ui.SetFocus(control);
        return;
    }
    if (count)
        *count = copied;
}

extern "C" int CAD_DlgGetRadio(PfWindow* dialog, int first, int last)
{
    // Ids without a control are skipped but still count in the position: with 100 to 103 and 102
    // ticked the result is 2. An empty range gives -1.
    for (int id = first; id <= last; ++id)
        if (PfWindow* control = item(dialog, id); control && PfGetUi().GetCheck(control))
            return id - first;
    return -1;
}
