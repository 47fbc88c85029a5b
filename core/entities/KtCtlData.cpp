/*
 * Runs an edit field that holds a text or up to three numbers, with optional check, constrain or
 * radio box and up-down arrows. Typed text goes from the field through ParseNumber and ParseText
 * to SetNumber, which tests and stores it in m_values and writes it back through FormatText; Apply
 * then hands the stored values to the virtual Apply methods and notifies. A Create method must
 * come first, since it sets the options, classes and count that the others read. The window
 * factory, the look and the apply-on-focus-loss switch are shared by all controls, and the control
 * also works with no field window.
 */
#include "core/entities/KtCtlData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "core/entities/KtDbEntityAids.h"
#include "core/util/CAD_Dlg.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Par.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtNumberSettings.h"
#include "geometry/primitives/KtGe.h"

namespace {

constexpr unsigned kTab = 9;
constexpr unsigned kLineFeed = 10;
constexpr unsigned kReturn = 13;
constexpr unsigned kEscape = 27;

// Format flags of the control: the bar display, and full precision.
constexpr std::uint32_t kFmtControl = 16;
constexpr std::uint32_t kFmtFull = 0;
// CAD_FmtValue's flags for the integer kinds.
constexpr std::uint32_t kFmtInteger = 9;
// Numbers closer to zero than this count as zero, both when SetNumber refuses zero and when
// FormatText checks that its own text would not read back as zero.
constexpr double kZeroTolerance = 1e-6;
// The width of a box at the left (check box, constrain box, radio) and of
// an icon.
constexpr int kBoxWidth = 16;
constexpr int kIconWidth = 16;
// The classic vertical scroll bar's width, the unit of an edit field's width.
constexpr int kScrollBarWidth = 16;
constexpr int kWideExtra = 100;
constexpr int kDropDownWidth = 11;
constexpr int kSpinWidth = 12;
// The warning beep: message flag 0x2000 with an empty literal.
constexpr unsigned kMsgBeep = 0x2000;
// The command text that names a field in the range message, and its options.
constexpr int kCommandTextName = 1;
constexpr int kCommandNameOptions = 5;

// One switch for the whole program, read when a field loses the focus. KtCtlFocusLossOff lowers it
// while a message may take the focus away.
bool g_applyOnFocusLoss = true;
// Null until one is installed. CreateField then makes no window, which is why m_edit is tested
// before use throughout.
KtCtlDataWindowFactory g_windowFactory = nullptr;
const KtCtlDataLook* g_look = nullptr;

void Beep() { CAD_MsgDispatch(kMsgBeep, kMsgIdLiteral, ""); }

// A typed text refused: the field shows the value it holds again, with the
// focus for another try; nothing is left to apply, so a later focus loss
// applies nothing.
void Refused(KtCtlData& control)
{
    control.FormatNumber();
    if (KtCtlDataWindow* edit = control.GetEdit()) {
        edit->TakeFocus();
        edit->SetModified(false);
    }
}

// A number truncated to an integer; false when it is no finite number or
// lies past the int range.
bool TruncateToInt(double value, int& out)
{
    if (!std::isfinite(value))
        return false;
    // The fraction is dropped before the limits are compared, so 2147483647.9 still fits as
    // 2147483647, while 2147483648 is refused. The test must precede the cast, which is undefined
    // for a value outside int.
    const double t = std::trunc(value);
    if (t < double(INT_MIN) || t > double(INT_MAX))
        return false;
    out = int(t);
    return true;
}

// The same, kept inside the int range for a message that shows it.
int ClampToInt(double value)
{
    // NaN fails both comparisons below and would reach the cast, so it is answered first.
    // Infinities need no such care: they end at INT_MIN or INT_MAX.
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    if (t <= double(INT_MIN))
        return INT_MIN;
    if (t >= double(INT_MAX))
        return INT_MAX;
    return int(t);
}

// Characters (not bytes) of a UTF-8 text.
size_t CharCount(const std::string& text)
{
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte letter
    // such as C3 A9 adds one.
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

bool IsBlank(const std::string& text)
{
    // An empty text passes too, as the loop finds nothing against it; ParseText relies on this for
    // an item left out between two separators.
    for (unsigned char c : text)
        if (c != ' ' && c != '\t')
            return false;
    return true;
}

std::string Format(std::uint32_t type, std::uint32_t flags, double value)
{
    char buffer[kCtlParseChars] = {};
    CAD_FmtNumber(type, flags, value, buffer, sizeof buffer);
    return buffer;
}

} // namespace

// ---- The data-class table --------------------------------------------------------------

const std::vector<KtCtlDataClassRow>& KtCtlDataClasses()
{
    // Built on the first call and constant afterwards, so pointers to its rows stay valid. The
    // three lists of a row are the menu commands for one number, for two, and for three or more.
    static const std::vector<KtCtlDataClassRow> rows = {
        {kCtlClassText, "text value", {}, {}, {}, KtCtlPick::None},
        {kCtlClassScalar, "scalar", {65}, {70, 356, 357, 359}, {70, 356, 357, 358, 359, 360, 361, 362},
            KtCtlPick::Scalar},
        {kCtlClassLengthX, "length (first axis)", {388}, {388}, {388}, KtCtlPick::Point},
        {kCtlClassLengthY, "length (second axis)", {389}, {389}, {389}, KtCtlPick::Point},
        {kCtlClassLengthZ, "length (third axis)", {390}, {390}, {390}, KtCtlPick::Point},
        {kCtlClassPoint, "point", {}, {61, 388, 389, 391}, {61, 388, 389, 390, 391, 392, 393, 394},
            KtCtlPick::Point},
        {kCtlClassAngle, "angle", {63}, {63}, {63}, KtCtlPick::Angle},
        {kCtlClassRelativeAngle, "angle", {63}, {63}, {63}, KtCtlPick::Angle},
        {kCtlClassDistance, "distance", {62}, {70}, {70}, KtCtlPick::Distance},
        {kCtlClassDistanceXY, "distance in coordinate form", {62}, {62}, {62}, KtCtlPick::Distance},
        {kCtlClassFraction, "fraction", {}, {}, {}, KtCtlPick::None},
    };
    return rows;
}

const KtCtlDataClassRow* KtCtlDataClassOf(std::uint32_t dataClass)
{
    // A linear search; a class that is not in the table gives null, which the callers turn into an
    // empty menu or no pick.
    for (const KtCtlDataClassRow& row : KtCtlDataClasses())
        if (row.dataClass == dataClass)
            return &row;
    return nullptr;
}

std::vector<int> KtCtlDataMenuItems(std::uint32_t dataClass, int count)
{
    std::vector<int> items;
    const KtCtlDataClassRow* row = KtCtlDataClassOf(dataClass);
    if (!row)
        return items;
    // A count of 0 is treated as one number and a count of 4 uses the third list. For
    // kCtlClassDistance, one number gives command 62 and two numbers give 70.
    const int* list = count <= 1 ? row->items1 : count == 2 ? row->items2 : row->items3;
    // A list ends at its first zero, so 0 cannot be a command here.
    for (int i = 0; i < 9 && list[i]; ++i)
        items.push_back(list[i]);
    return items;
}

KtCtlPick KtCtlDataPickOf(std::uint32_t dataClass)
{
    const KtCtlDataClassRow* row = KtCtlDataClassOf(dataClass);
    return row ? row->pick : KtCtlPick::None;
}

int KtCtlDataCountOf(std::uint32_t options)
{
    // The order of the tests decides when several bits are set: with both kCtlDataTwo and
    // kCtlDataOne the count is 2. No bit at all means one number, so the result lies between 1 and
    // 3.
    if (options & kCtlDataTwo)
        return 2;
    if (options & kCtlDataOne)
        return 1;
    if (options & kCtlDataTwoNumbers)
        return 2;
    if (options & kCtlDataThree)
        return 3;
    return 1;
}

char KtCtlDataSeparator()
{
    const int decimal = KtNumberSetting(kDecimalChar);
    const int setting = KtNumberSetting(kSeparatorChar);
    // A separator that also belongs to a number cannot split numbers.
    const bool usable = setting > ' ' && setting < 0x7F && !(setting >= '0' && setting <= '9') && setting != '+' &&
                        setting != '-' && setting != '.' && setting != decimal;
    if (usable)
        return char(setting);
    // The fallback must differ from the decimal character. With a decimal comma and a comma as the
    // set separator, the setting is rejected above and a semicolon is used, so "1,5; 2" still
    // splits into two numbers.
    return decimal == ',' ? ';' : ',';
}

bool KtCtlApplyOnFocusLoss() { return g_applyOnFocusLoss; }
void KtCtlSetApplyOnFocusLoss(bool on) { g_applyOnFocusLoss = on; }

// The former value is remembered instead of assuming true, so guards can nest: the one in
// SetNumber, reached from ParseNumber, puts back false, and the outer one then restores the
// original.
KtCtlFocusLossOff::KtCtlFocusLossOff() : m_was(g_applyOnFocusLoss) { g_applyOnFocusLoss = false; }
KtCtlFocusLossOff::~KtCtlFocusLossOff() { g_applyOnFocusLoss = m_was; }

// The former factory is returned so that a caller can put it back. Controls that already have a
// field keep it.
KtCtlDataWindowFactory KtCtlDataSetWindowFactory(KtCtlDataWindowFactory factory)
{
    const KtCtlDataWindowFactory old = g_windowFactory;
    g_windowFactory = factory;
    return old;
}

const KtCtlDataLook* KtCtlDataSetLook(const KtCtlDataLook* look)
{
    // Only the pointer is kept, so the look must outlive its use by the controls.
    const KtCtlDataLook* old = g_look;
    g_look = look;
    return old;
}

const KtCtlDataLook* KtCtlDataGetLook() { return g_look; }

// ---- The control -----------------------------------------------------------------------

KtCtlData::KtCtlData(int controlId) : KtCtl(controlId, kCtlTypeData) { SetControlStyle(kCtlDataStyleOwn); }

KtCtlData::~KtCtlData()
{
    // Moved out first: the field's destructor tells the control it goes.
    std::unique_ptr<KtCtlDataWindow> edit = std::move(m_edit);
}

void KtCtlData::CreateField(std::uint32_t style, std::uint32_t options, std::uint32_t dataClass, int icon, int count)
{
    // The style as passed is kept apart for GetField, since the control style below also contains
    // the bits set by the constructor.
    m_createStyle = style;
    SetControlStyle(GetControlStyle() | style);
    SetState(kCtlStateCreated);
    m_options = options;
    // All the class slots get the same class; the code here reads the first one as the class of
    // the whole field.
    for (std::uint32_t& c : m_dataClasses)
        c = dataClass;
    SetIcon(icon);
    m_count = count;
    // The style, options, icon and count must be set by now, because the layout is derived from
    // them, and m_editRect must be known before the factory gets it.
    CalculateSize();
    NCSize();
    // A repeated creation keeps the existing window and changes only the settings around it.
    if (!m_edit && g_windowFactory) {
        m_edit = g_windowFactory(*this, m_editRect, IsFlat() != 0);
        // With kCtlDataCheckEnables the field accepts input only while its check box is on;
        // SetCheck and OnEnable apply the same rule later.
        if (m_edit)
            m_edit->EnableField(IsEnabled() && (!(m_options & kCtlDataCheckEnables) || m_checkState));
        // The first NCSize had no window to move and stopped after the content rectangle; this one
        // fits and places the new field.
        NCSize();
    }
}

bool KtCtlData::CreateNumber(std::uint32_t style, std::uint32_t options, std::uint32_t dataClass, int icon, double x,
                             double y, double z, bool validate)
{
    // The number of values comes from the options. A false result below means that the values were
    // refused; the field itself exists by then.
    CreateField(style, options, dataClass, icon, KtCtlDataCountOf(options));
    return SetNumber(x, y, z, validate) == 1;
}

bool KtCtlData::CreateXYZ(std::uint32_t style, std::uint32_t options, std::uint32_t dataClass, int icon,
                          const KtGePoint3d& point)
{
    return CreateNumber(style, options, dataClass, icon, point.x, point.y, point.z, false);
}

bool KtCtlData::CreateInteger(std::uint32_t style, std::uint32_t options, std::uint32_t dataClass, int icon,
                              int value, int minimum, int maximum)
{
    CreateField(style, options | kCtlDataInteger, dataClass, icon, 1);
    // Stored directly instead of through SetNumber, so a starting value outside the limits raises
    // no message here. With a count of 1, the second and third slots are not shown as values.
    m_values[0] = value, m_values[1] = minimum, m_values[2] = maximum;
    m_minimum = minimum;
    m_maximum = maximum;
    m_step = 1.0;
    // A real up-down control is made for the classic look only; in the flat look the arrows are
    // areas that HitTest recognises.
    if ((m_options & kCtlDataSpin) && !IsFlat() && m_edit) {
        if (!m_edit->CreateSpin1(value, minimum, maximum))
            FormatNumber(); // the field works without its up-down control
        // Repeats the placement now that the field has its up-down control.
        NCSize();
    } else {
        FormatNumber();
    }
    return true;
}

bool KtCtlData::CreateString(std::uint32_t style, std::uint32_t options, std::uint32_t dataClass, const char* text,
                             int icon)
{
    CreateField(style, options, dataClass, icon, 1);
    SetString(text ? text : "");
    return true;
}

int KtCtlData::GetNumber(double* x, double* y, double* z) const
{
    // While the box links the numbers, the first one stands for all: stored values 2, 5, 7 are
    // reported as 2, 2, 2. GetXYZ and Apply use the stored values unchanged.
    const bool linked = (m_options & kCtlDataConstrainBox) && m_constrained;
    if (x)
        *x = m_values[0];
    if (y)
        *y = linked ? m_values[0] : m_values[1];
    if (z)
        *z = linked ? m_values[0] : m_values[2];
    return 1;
}

void KtCtlData::GetXYZ(KtGePoint3d& point) const { point = KtGePoint3d(m_values[0], m_values[1], m_values[2]); }

void KtCtlData::SetXYZ(const KtGePoint3d& point) { SetNumber(point.x, point.y, point.z, false); }

void KtCtlData::SetString(const std::string& text)
{
    m_textValue = text;
    if (m_edit)
        m_edit->SetText(text);
}

void KtCtlData::GetEditText(char* buffer, unsigned size) const
{
    if (!buffer || size == 0)
        return;
    const std::string text = m_edit ? m_edit->GetText() : std::string();
    // One byte is kept for the terminating zero: a buffer of 4 receives "abc" from "abcdef".
    const size_t n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

void KtCtlData::RangeRefused(int value, int minimum, int maximum)
{
    PfWindow* field = m_edit ? m_edit->Window() : nullptr;
    // A true answer ends the work here. A fraction can also get past this check: 1.004 is passed
    // as 100 percent, inside 0 to 100, and is then reported by the code below.
    if (CAD_DlgIsOutOfRangeControl(field, GetControlID(), value, minimum, maximum, nullptr))
        return;
    // The number lay past the int range and was cut to a limit inside it:
    // the toolkit's check cannot see that, so tell the user here.
    std::string name;
    if (KtAppCommands* commands = KtGetAppCommands())
        name = KtCtlCommandText(*commands, GetControlID(), kCommandTextName, kCommandNameOptions);
    if (name.empty())
        CAD_MsgDispatch(kCtlMsgErrorFlags, kCtlMsgRange, value, minimum, maximum);
    else
        CAD_MsgDispatch(kCtlMsgErrorFlags, kCtlMsgRangeNamed, name.c_str(), value, minimum, maximum);
    if (m_edit) {
        m_edit->TakeFocus();
        m_edit->SelectAll();
    }
}

int KtCtlData::SetNumber(double x, double y, double z, bool validate)
{
    // The tests work on a copy, so a refusal leaves m_values as they were and the caller can show
    // the old value again.
    double v[3] = {x, y, z};
    const int checked = std::min(m_count, 3);
    // These tests are for typed and stepped values; callers that load values from an entity can
    // pass false. The range test further down runs in both cases.
    if (validate) {
        // The sign is removed before the tests below, so with this option -5 becomes 5 and passes
        // kCtlDataNotNegative.
        if (m_options & kCtlDataAbsolute)
            for (int i = 0; i < checked; ++i)
                v[i] = std::fabs(v[i]);
        for (int i = 0; i < checked; ++i) {
            // Written as a negated comparison so that NaN is refused as well; the test against one
            // uses the same form, and there exactly 1 is refused too.
            if ((m_options & kCtlDataNotZero) && !(std::fabs(v[i]) >= kZeroTolerance)) {
                CAD_MsgDispatch(kCtlMsgErrorFlags, kCtlMsgNotZero);
                return 0;
            }
            if ((m_options & kCtlDataNotNegative) && v[i] < 0) {
                CAD_MsgDispatch(kCtlMsgErrorFlags, kCtlMsgNegative);
                return 0;
            }
            if ((m_options & kCtlDataBelowOne) && !(v[i] < 1)) {
                CAD_MsgDispatch(kCtlMsgErrorFlags, kCtlMsgBelowOne);
                return 0;
            }
        }
    }
    if (m_options & kCtlDataRange) {
        // The range message can take the focus from the field. Without this guard the focus loss
        // would parse the same text and come back here.
        const KtCtlFocusLossOff off;
        if (KtCtlIsIntegerClass(m_dataClasses[0])) {
            int value = 0, minimum = 0, maximum = 0;
            const bool limits = TruncateToInt(m_minimum, minimum) && TruncateToInt(m_maximum, maximum);
            if (!limits) {
                minimum = ClampToInt(m_minimum), maximum = ClampToInt(m_maximum);
            }
            // The limits are compared with the truncated number, so with a maximum of 10 a value
            // of 10.9 counts as 10 and 11 is refused.
            if (!limits || !TruncateToInt(v[0], value)) {
                RangeRefused(ClampToInt(v[0]), minimum, maximum);
                return 0;
            }
            if (minimum > value || value > maximum) {
                RangeRefused(value, minimum, maximum);
                return 0;
            }
        } else if (m_dataClasses[0] == kCtlClassFraction && m_count == 1 && !(v[0] >= 0 && v[0] <= 1)) {
            // Fractions are reported to the user as percentages: 1.5 is refused as 150 against 0
            // to 100.
            RangeRefused(ClampToInt(v[0] * 100), 0, 100);
            return 0;
        }
    }
    m_values[0] = v[0], m_values[1] = v[1], m_values[2] = v[2];
    if (m_options & kCtlDataConstrainFollows) {
        // The link state is derived from the numbers: 2 and 2 turn it on, 2 and 3 turn it off.
        // Without a constrain box there is nothing to compare and it stays on.
        int constrained = 1;
        if (m_options & kCtlDataConstrainBox) {
            if (m_count == 2 && !KtGe::IsEqualTo(v[1], v[0]))
                constrained = 0;
            if (m_count == 3 && (!KtGe::IsEqualTo(v[1], v[0]) || !KtGe::IsEqualTo(v[2], v[1])))
                constrained = 0;
        }
        m_constrained = constrained;
        if (m_edit)
            Invalidate(false);
    }
    // Has to follow the link state, because FormatText shows one number when it is on and the
    // whole list when it is off.
    FormatNumber();
    return 1;
}

std::string KtCtlData::FormatText() const
{
    const std::uint32_t cls = m_dataClasses[0];
    if (cls == kCtlClassText)
        return m_textValue;
    // Linked numbers are shown as one; ParseText fills in the others when that text is read again.
    if (m_count == 1 || m_constrained) {
        if (KtCtlIsIntegerClass(cls)) {
            const std::int32_t value = ClampToInt(m_values[0]);
            char buffer[32] = {};
            CAD_FmtValue(cls, kFmtInteger, 0, 0, &value, buffer, sizeof buffer);
            return buffer;
        }
        std::string text = Format(cls, kFmtControl, m_values[0]);
        // A small number can be rounded to zero by the bar format: 0.0004 shown with two decimals
        // reads 0.00, and SetNumber would refuse that text when it is entered again. The text is
        // therefore parsed back, and full precision is used if it comes out as zero.
        if (m_options & kCtlDataNotZero) {
            double back = 0;
            if (CAD_ParNumber(cls, 0, kCtlParseChars, text.c_str(), &back) && std::fabs(back) < kZeroTolerance)
                text = Format(cls, kFmtFull, m_values[0]);
        }
        return text;
    }
    const std::uint32_t kind = cls & 0xFFFF0000u;
    // The low 16 bits of the class are dropped, and the second and third numbers are marked by an
    // extra bit each, so the formatter can tell which one it gets.
    const char separator = KtCtlDataSeparator();
    std::string text = Format(kind, kFmtControl, m_values[0]);
    // The same separator that ParseText splits at, so the text shown can be read back.
    text += separator;
    text += ' ';
    text += Format(kind | 0x1000000u, kFmtControl, m_values[1]);
    if (m_count >= 3) {
        text += separator;
        text += ' ';
        text += Format(kind | 0x2000000u, kFmtControl, m_values[2]);
    }
    return text;
}

void KtCtlData::FormatNumber()
{
    // FormatText writes three numbers at most, so a numeric field with a count of 4 is left
    // untouched here.
    if (m_count == 4 && m_dataClasses[0] != kCtlClassText)
        return;
    if (m_edit)
        m_edit->SetText(FormatText());
}

int KtCtlData::ParseText(const std::string& text, double numbers[3]) const
{
    // A text longer than the parser reads, or one a terminating zero would
    // cut, is not the number its beginning is.
    if (text.empty() || CharCount(text) > size_t(kCtlParseChars) || text.find('\0') != std::string::npos)
        return 0;
    const char separator = KtCtlDataSeparator();
    std::vector<std::string> items;
    size_t start = 0;
    // Takes one item for each number the field holds, three at most. The text after the last
    // separator is an item too, even when it is empty.
    while (items.size() < size_t(std::min(m_count, 3))) {
        const size_t end = text.find(separator, start);
        items.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // Only a linked field may leave numbers out.
    const bool linked = (m_options & kCtlDataConstrainBox) && m_constrained;
    for (int i = 0; i < std::min(m_count, 3); ++i) {
        if (i >= int(items.size()) || IsBlank(items[i])) {
            // The first number is required in any case. Linked with a count of 3, "5" gives 5, 5,
            // 5; unlinked, the same text is refused.
            if (!linked || i == 0)
                return 0;
            numbers[i] = numbers[i - 1];
            continue;
        }
        double value = 0;
        if (!CAD_ParNumber(m_dataClasses[0], 0, kCtlParseChars, items[i].c_str(), &value) || !std::isfinite(value))
            return 0;
        // Written one at a time, so after a refusal the array may be partly changed; ParseNumber
        // therefore passes a local copy.
        numbers[i] = value;
    }
    return 1;
}

int KtCtlData::ParseNumber()
{
    const KtCtlFocusLossOff off;
    const std::string text = m_edit ? m_edit->GetText() : std::string();
    if (m_dataClasses[0] == kCtlClassText) {
        // A text has no form to violate, so it is stored as typed and accepted, even when empty.
        m_textValue = text;
        return 1;
    }
    double numbers[3] = {m_values[0], m_values[1], m_values[2]};
    // A text that is no number is refused without a message here; the callers restore the field. A
    // number that breaks a rule gets its message from SetNumber.
    if (!ParseText(text, numbers))
        return 0;
    return SetNumber(numbers[0], numbers[1], numbers[2], true);
}

void KtCtlData::SetConstrain(int state)
{
    m_constrained = state;
    // Only the display changes, not the stored numbers: with 2 and 5 the field shows 2 while
    // linked and both numbers again once the link is off.
    FormatNumber();
    Invalidate(true);
}

void KtCtlData::SetConstrainIcons(int linked, int unlinked)
{
    m_linkedIcon = linked;
    m_unlinkedIcon = unlinked;
    Invalidate(true);
}

void KtCtlData::SetCheck(int state)
{
    m_checkState = state;
    // The field is enabled only if both the box and the control are on, so checking the box of a
    // disabled control does not open the field.
    if ((m_options & kCtlDataCheckEnables) && m_edit)
        m_edit->EnableField(state && IsEnabled());
    Invalidate(true);
}

void KtCtlData::OnEnable(bool on)
{
    KtCtl::OnEnable(on);
    if (m_edit)
        m_edit->EnableField(on && (!(m_options & kCtlDataCheckEnables) || m_checkState));
    // A field with a radio indicator stays clickable: its window is enabled
    // again and the control is only marked disabled.
    if (!on && (m_options & kCtlDataRadio) && g_look && g_look->keepWindowEnabled)
        g_look->keepWindowEnabled(*this);
}

void KtCtlData::NCPaint(PfDrawTarget& dc)
{
    if (g_look && g_look->paintFrame)
        g_look->paintFrame(*this, dc);
}

void KtCtlData::OnPaint(PfDrawTarget& dc)
{
    if ((GetControlStyle() & kCtlDataStyleConstrainIcon) && (m_options & kCtlDataConstrainBox)) {
        const int icon = m_constrained ? m_linkedIcon : m_unlinkedIcon;
        // The icon follows the link state at paint time, and is set only when it differs from the
        // present one.
        if (GetControlIcon() != icon)
            SetIcon(icon);
    }
    // The base draws first, then the box, and the field is repainted last so that it ends up on
    // top.
    KtCtl::OnPaint(dc);
    const bool box = (GetControlStyle() & kCtlStyleCheckBox) || (m_options & (kCtlDataConstrainBox | kCtlDataRadio));
    if (box && g_look && g_look->paintBox)
        g_look->paintBox(*this, dc);
    if (m_edit)
        m_edit->Repaint();
}

std::vector<KtCtlDataMenuItem> KtCtlData::ContextItems() const
{
    std::vector<KtCtlDataMenuItem> items;
    if (GetControlStyle() & kCtlDataStyleNoMenu)
        return items;
    if (m_dataClasses[0] != kCtlClassText)
        for (const int id : KtCtlDataMenuItems(m_dataClasses[0], m_count))
            items.push_back({id, false});
    // Without a field window both answers are false, and Cut, Copy and Paste are all greyed.
    const bool selection = m_edit && m_edit->HasSelection();
    const bool clipboard = m_edit && m_edit->ClipboardHasText();
    // An id of 0 marks the separator before the editing commands; OnContextMenu recognises it by
    // that value.
    items.push_back({0, false});
    items.push_back({kCtlCmdCut, !selection});
    items.push_back({kCtlCmdCopy, !selection});
    items.push_back({kCtlCmdPaste, !clipboard});
    return items;
}

void KtCtlData::OnContextMenu()
{
    KtCtlBody* body = Body();
    // The former menu goes before new entries are collected, even when this control adds none of
    // its own.
    if (body)
        body->DestroyCommandMenu();
    if (!(GetControlStyle() & kCtlDataStyleNoMenu)) {
        SetCurrent();
        // Entries are appended only after startMenu has succeeded, and both functions must be
        // present in the look.
        if (g_look && g_look->startMenu && g_look->appendMenu && g_look->startMenu())
            for (const KtCtlDataMenuItem& item : ContextItems())
                g_look->appendMenu(item.id, item.greyed, item.id == 0);
    }
    AppendContextMenu();
    // The bar adds its entries last. Without a body there is no command to ask, and 0 is passed.
    if (GetOwnerBar())
        GetOwnerBar()->AppendContextMenu(body && body->CommandHoldsMenu() ? 32u : 0u);
}

void KtCtlData::OnEditMouseMove(const CPoint& point, const KtCtlInput& input)
{
    KtCtlBody* body = Body();
    if (!body)
        return;
    // While the user is typing, a move over the field hides a visible tip and starts no hover
    // effect.
    if (m_edit && m_edit->HasFocus()) {
        if (body->TipsOn())
            body->HideTip();
        return;
    }
    if (body->AppActive() && (IsFlat() || body->Themed())) {
        if (!IsHovering()) {
            SetState(kCtlStateHot);
            Invalidate(false);
        }
        // Notes that the pointer is over the field and not just over the control; OnEditMouseLeave
        // acts only when this state is set.
        SetState(kCtlStateEditHover);
    }
    OnMouseMove(point, input);
}

void KtCtlData::OnEditMouseLeave(bool overControl)
{
    if (!IsState(kCtlStateEditHover))
        return;
    // The pointer moved from the field onto the control around it: the control stays hot, and
    // TrackHover takes over the watch for its leaving.
    if (overControl) {
        ClearState(kCtlStateEditHover);
        TrackHover();
        return;
    }
    ClearState(kCtlStateHot | kCtlStateEditHover);
    Invalidate(false);
}

bool KtCtlData::OnEditMouseActivate()
{
    KtCtlBody* body = Body();
    if (!body || !body->HelpMode())
        return false;
    body->HelpShow(GetControlID());
    return true;
}

void KtCtlData::Apply()
{
    const std::uint32_t cls = m_dataClasses[0];
    // The class and the count choose the method that a derived control overrides, such as
    // ApplyNumber for a single value. The notification comes after it, when the change has been
    // made.
    if (cls == kCtlClassText)
        ApplyString(m_textValue.c_str());
    else if (m_count == 1)
        ApplyNumber(cls, m_values[0]);
    else
        ApplyXYZ(cls, KtGePoint3d(m_values[0], m_values[1], m_values[2]));
    SendNotify(kCtlNotifyApplied);
}

void KtCtlData::ApplyConstrain(int /*state*/)
{
    // The stored numbers go out as a point whatever the count, and the new link state is not
    // passed on; a control that needs it overrides this method.
    ApplyXYZ(m_dataClasses[0], KtGePoint3d(m_values[0], m_values[1], m_values[2]));
}

int KtCtlData::ChangeProperty(int /*commandId*/)
{
    // The pick commands that write a picked value back into the current
    // control are not part of the program yet: classes with one answer 0
    // quietly, the others say they have none.
    if (KtCtlDataPickOf(m_dataClasses[0]) == KtCtlPick::None)
        Beep();
    return 0;
}

int KtCtlData::IsControlCommand(int id, PfWindow* /*from*/, unsigned /*code*/)
{
    if (id != kCtlCmdCut && id != kCtlCmdCopy && id != kCtlCmdPaste)
        return 0;
    // The three commands count as handled even without a field, so the answer is 1 in both cases.
    if (m_edit) {
        if (id == kCtlCmdCut)
            m_edit->Cut();
        else if (id == kCtlCmdCopy)
            m_edit->Copy();
        else
            m_edit->Paste();
        m_edit->TakeFocus();
    }
    return 1;
}

// ---- Size and hit codes ----------------------------------------------------------------

void KtCtlData::CalculateSize()
{
    KtCtl::CalculateSize(); // the height, and the base's size
    const std::uint32_t style = GetControlStyle();
    const bool box = (style & kCtlStyleCheckBox) || (m_options & (kCtlDataConstrainBox | kCtlDataRadio));
    const bool icon = (style & kCtlStyleIcon) != 0;
    const bool label = (style & kCtlStyleLabel) != 0;
    // Room for a gap before the field. A check box alone does not ask for it, unlike the constrain
    // and radio boxes.
    const bool prefix = (m_options & (kCtlDataConstrainBox | kCtlDataRadio)) || icon || label;
    const int insetX = Body() ? Body()->ImageInsetX() : 3;
    const int extraWidth = Body() ? Body()->ExtraWidth() : 6;

    int left = insetX + 3 + (prefix ? 3 : 0);
    // Each number gets 64 pixels, for one to three numbers. Without a body, two numbers and no
    // extras give a field of 128 at left 6 and a control width of 128 + 6 + 3 = 137; a check box
    // adds 16 to both left and width.
    m_editWidth = 4 * kScrollBarWidth * std::min(std::max(m_count, 1), 3) + ((style & kCtlDataStyleWide) ? kWideExtra : 0);
    int width = m_editWidth + extraWidth + 3;
    if (box)
        width += kBoxWidth, left += kBoxWidth;
    if (icon)
        width += kIconWidth, left += kIconWidth;
    if (label) {
        tagSIZE size{0, 0};
        if (CalculateLabelSize(size))
            width += size.cx, left += size.cx;
    }
    if (icon && label)
        width += 3, left += 3;
    // The up-down control of the classic look sits beside the edit width
    // (the field keeps its width however wide the toolkit's buttons are).
    if (m_edit && m_edit->HasSpin())
        width += std::max(m_edit->SpinWidth() - 2, 0);
    const int height = GetControlRect().Height();
    m_controlHeight = height;
    SetSize(width, height);
    // The flat look leaves a margin around the field. With a height of 24 the field spans 4 to 20
    // there, and 1 to 22 in the classic look.
    if (IsFlat())
        m_editRect = CRect(left + (prefix ? 2 : 0), 4, left + m_editWidth - 3, height - 4);
    else
        m_editRect = CRect(left, 1, left + m_editWidth, height - 2);
}

void KtCtlData::WidenField(int pixels)
{
    // The field and the control grow by the same amount. CalculateSize computes both widths anew,
    // so the widening must be repeated after it.
    m_editWidth += pixels;
    m_editRect.right += pixels;
    SetSize(GetControlRect().Width() + pixels, GetControlRect().Height());
}

void KtCtlData::NCSize()
{
    KtCtl::NCSize();
    CRect content = GetContentRect();
    if ((m_options & kCtlDataConstrainBox) || (GetControlStyle() & kCtlStyleCheckBox))
        content.left += kBoxWidth;
    if (m_options & kCtlDataRadio)
        content.left += kBoxWidth;
    // Icon and label get the space between the boxes and the field; the base's drop-down and
    // dropper rectangles are passed through unchanged.
    content.right = m_editRect.left;
    SetContentRects(content, GetDropDownRect(), GetDropperRect());
    if (!m_edit)
        return;
    const CRect client = BaseRect();
    const int insetX = Body() ? Body()->ImageInsetX() : 3;
    const bool dropDown = (GetControlStyle() & kCtlStyleDropDown) != 0;
    // The right edge is taken from the client rectangle, so the field stretches with the control.
    // A drop-down button takes precedence over the arrows: with a client right of 137, an inset of
    // 3 and arrows, the field ends at 137 - 3 - 1 - 12 = 121.
    if (IsFlat())
        m_editRect.right = client.right - insetX - 1 - (dropDown ? kDropDownWidth : IsSpinShown() ? kSpinWidth : 0);
    else
        m_editRect.right = client.right - insetX + 3 - (dropDown ? kDropDownWidth : 0);
    m_edit->MoveWindows(m_editRect);
}

// True for arrows that the control handles itself; in the classic look they belong to the field's
// up-down control.
bool KtCtlData::IsSpinShown() { return (m_options & kCtlDataSpin) && IsFlat(); }

int KtCtlData::HitTest(const CPoint& point)
{
    if (IsSpinShown()) {
        const CRect& e = m_editRect;
        // The column beside the field is split in two, and PtInRect excludes the right and bottom
        // edges. For a field from 4 to 20 the middle is 11: rows 3 to 10 step up, rows 12 to 20
        // step down, and row 11 is left to the base.
        const int middle = (e.top + e.bottom - 1) / 2;
        if (CRect(e.right + 1, e.top - 1, e.right + 13, middle).PtInRect(point))
            return kCtlHitSpinUp;
        if (CRect(e.right + 1, middle + 1, e.right + 13, e.bottom + 1).PtInRect(point))
            return kCtlHitSpinDown;
    }
    return KtCtl::HitTest(point);
}

// ---- Stepping ----------------------------------------------------------------------------

bool KtCtlData::Step(bool up)
{
    const double value = m_values[0];
    double next;
    if (up) {
        // The negated test also stops at NaN. False means that the limit has been reached, which
        // ends the repeat timer in OnTimer.
        if (!(value < m_maximum))
            return false;
        // The last step is shortened to land on the limit: from 9 with a step of 2 and a maximum
        // of 10 the result is 10.
        next = std::min(value + m_step, m_maximum);
    } else {
        if (!(value > m_minimum))
            return false;
        next = std::max(value - m_step, m_minimum);
    }
    // The value is applied only if it is accepted, and without the notification that Apply sends.
    // The result stays true after a refusal, since the limit is not reached yet.
    if (SetNumber(next, 0, 0, true))
        ApplyNumber(m_dataClasses[0], m_values[0]);
    return true;
}

bool KtCtlData::OnSpinPress(const CPoint& point)
{
    const int hit = HitTest(point);
    if (hit != kCtlHitSpinUp && hit != kCtlHitSpinDown)
        return false;
    const bool up = hit == kCtlHitSpinUp;
    m_spinHeld = hit;
    if (KtCtlBody* body = Body()) {
        // Only one direction may repeat, so the timer of the other is stopped before this one
        // starts.
        body->KillTimer(up ? kCtlTimerSpinDown : kCtlTimerSpinUp);
        body->SetTimer(up ? kCtlTimerSpinUp : kCtlTimerSpinDown, kCtlSpinPeriodMs);
    }
    // The first step is made at once; the timer adds further ones while the button is held.
    Step(up);
    return true;
}

void KtCtlData::StopSpin()
{
    // May be called repeatedly: the repaint happens only if an arrow was held, while the timers
    // are stopped in either case.
    if (m_spinHeld) {
        m_spinHeld = 0;
        Invalidate(false);
    }
    if (KtCtlBody* body = Body()) {
        body->KillTimer(kCtlTimerSpinUp);
        body->KillTimer(kCtlTimerSpinDown);
    }
}

void KtCtlData::OnTimer(unsigned id)
{
    if (id != unsigned(kCtlTimerSpinUp) && id != unsigned(kCtlTimerSpinDown))
        return;
    Invalidate(false);
    if (!Step(id == unsigned(kCtlTimerSpinUp))) {
        // Cleared before the capture is released, so a StopSpin caused by that finds nothing held.
        m_spinHeld = 0;
        if (KtCtlBody* body = Body()) {
            body->KillTimer(id);
            body->Capture(false);
        }
    }
}

void KtCtlData::OnCaptureChanged()
{
    StopSpin();
    KtCtl::OnCaptureChanged();
}

void KtCtlData::OnLButtonDown(const CPoint& point)
{
    if (KtCtlBody* body = Body())
        body->HideTip();
    SendNotify(kCtlNotifyClick);
    const int hit = HitTest(point);
    // The drop-down and the dropper act on the press and return before PressBegin, so the release
    // that follows is not handled as the end of a press.
    if (hit == kCtlHitDropDown) {
        DropDown();
        return;
    }
    if (hit == kCtlHitDropper) {
        Dropper();
        return;
    }
    OnSpinPress(point);
    PressBegin();
}

void KtCtlData::OnLButtonDblClk(const CPoint& point)
{
    const int hit = HitTest(point);
    // The second click of a quick pair is treated as a press of its own; otherwise fast clicking
    // on an arrow would lose every other step.
    if (hit == kCtlHitSpinUp || hit == kCtlHitSpinDown) {
        OnLButtonDown(point);
        return;
    }
    KtCtl::OnLButtonDblClk(point);
}

void KtCtlData::OnLButtonUp(const CPoint& point)
{
    // A release without a press begun on this control is ignored.
    if (!IsState(kCtlStatePressed))
        return;
    // The repeat must end even when PressEnd rejects the release below.
    StopSpin();
    const int hit = HitTest(point);
    if (!PressEnd(point))
        return;
    if (hit == kCtlHitDropDown)
        DropDown();
    else if (hit == kCtlHitSpinUp || hit == kCtlHitSpinDown)
        return;
    else if (point.x < kBoxWidth && (m_options & (kCtlDataRadio | kCtlDataConstrainBox) ||
                                     (GetControlStyle() & kCtlStyleCheckBox)))
        OnBoxRelease(point);
    else if ((GetControlStyle() & kCtlDataStyleFocusOnRelease) && m_edit)
        m_edit->TakeFocus();
}

void KtCtlData::OnSetFocus()
{
    KtCtl::OnSetFocus();
    if (m_edit) {
        // The focus goes on to the field with its whole text selected, so that typing replaces the
        // old value.
        m_edit->TakeFocus();
        m_edit->SelectAll();
    }
}

void KtCtlData::OnSpinDelta(int position, int delta)
{
    // Added in 64 bits, because a position near INT_MAX plus the delta would overflow an int.
    const long long next = static_cast<long long>(position) + delta;
    // A step past a limit is dropped, not shortened as in Step. The new value goes straight to
    // ApplyNumber; m_values is not set here.
    if (next >= static_cast<long long>(m_minimum) && next <= static_cast<long long>(m_maximum))
        ApplyNumber(m_dataClasses[0], double(next));
}

void KtCtlData::OnBoxRelease(const CPoint& point)
{
    if (point.x >= kBoxWidth)
        return;
    // At most one box reacts, in the order radio, constrain, check. A radio is only ever turned on
    // by a click, whereas the other two toggle.
    if (m_options & kCtlDataRadio) {
        SetRadio(1);
        ApplyRadio(GetRadio());
        Invalidate(true);
        SendNotify(kCtlNotifyApplied);
    } else if (m_options & kCtlDataConstrainBox) {
        // The state changes before the Apply call, so a derived control that asks for it sees the
        // new one.
        SetConstrain(m_constrained ? 0 : 1);
        ApplyConstrain(m_constrained);
        SendNotify(kCtlNotifyApplied);
    } else if (GetControlStyle() & kCtlStyleCheckBox) {
        SetCheck(m_checkState ? 0 : 1);
        ApplyCheck(m_checkState);
        Invalidate(true);
        SendNotify(kCtlNotifyApplied);
    }
}

// ---- Keys and focus of the edit field -------------------------------------------------

void KtCtlData::OnEditChar(unsigned character, const KtCtlInput& input)
{
    KtCtlBody* body = Body();
    switch (character) {
    case kTab: {
        // Tab parses only a changed text, so moving through the fields applies nothing; Return
        // below applies even an unchanged value.
        const bool modified = m_edit && m_edit->IsModified();
        if (modified) {
            if (!ParseNumber()) {
                // Restored, and still marked modified: the field stays for
                // another try before the focus moves on.
                Refused(*this);
                // Refused has just cleared the mark. Setting it again makes the next Tab parse the
                // restored value before moving on.
                if (m_edit)
                    m_edit->SetModified(true);
                return;
            }
            if (body)
                body->Unrubberband();
            Apply();
            if (m_edit)
                m_edit->SetModified(false);
        }
        // Outside a dialog the control must have an owner bar, which is used without a test. In a
        // dialog the field tries to move on first, and the body does it if the field cannot.
        if (!InDialog())
            GetOwnerBar()->NextControl(input.shift);
        else if (!(m_edit && m_edit->NextDialogControl(input.shift)) && body)
            body->NextDialogControl(input.shift);
        return;
    }
    case kLineFeed:
        if (!InDialog())
            ChangeProperty(kCtlPickProperty);
        return;
    case kReturn:
        if (ParseNumber()) {
            if (body)
                body->Unrubberband();
            Apply();
            // Must come before RestoreFocus: the focus loss that follows would otherwise find a
            // modified text and apply it a second time.
            if (m_edit)
                m_edit->SetModified(false);
            if (!(GetControlStyle() & kCtlDataStyleKeepFocus) && body)
                body->RestoreFocus();
        } else {
            Refused(*this);
        }
        return;
    case kEscape:
        // Escape puts the stored value back and clears the mark before the focus leaves, so that
        // OnEditKillFocus has nothing to apply.
        FormatNumber();
        if (m_edit)
            m_edit->SetModified(false);
        if (body)
            body->RestoreFocus();
        return;
    default: OnChar(character, input); return;
    }
}

void KtCtlData::OnEditArrow(bool up)
{
    Step(up);
    Invalidate(false);
}

void KtCtlData::OnEditSetFocus()
{
    SetCurrent();
    SetState(kCtlStateFocus);
    Invalidate(true);
}

void KtCtlData::OnEditKillFocus()
{
    // Skipped while a KtCtlFocusLossOff guard is alive, for instance when the focus went to a
    // range message about this same text.
    if (KtCtlApplyOnFocusLoss() && m_edit && m_edit->IsModified()) {
        if (ParseNumber()) {
            if (Body())
                Body()->Unrubberband();
            Apply();
            m_edit->SetModified(false);
        } else {
            // Unlike Refused, this does not take the focus back, as the user has already moved on;
            // the old value returns and a beep tells of it.
            FormatNumber();
            m_edit->SetModified(false);
            Beep();
        }
    }
    // The hover states go with the focus, so a later OnEditMouseLeave returns at once.
    ClearState(kCtlStateFocus | kCtlStateHot | kCtlStateEditHover);
    Invalidate(true);
}

// ---- Kept for the landed controls -------------------------------------------------------

KtCtlData::Field KtCtlData::GetField() const
{
    Field f;
    f.created = IsState(kCtlStateCreated);
    // The style given at creation, without the bits the constructor added.
    f.style = m_createStyle;
    f.count = m_count;
    f.numberType = m_dataClasses[0];
    f.values[0] = m_values[0], f.values[1] = m_values[1], f.values[2] = m_values[2];
    f.flags = m_options;
    f.integer = (m_options & kCtlDataInteger) != 0;
    // Limits beyond the int range are reported as INT_MIN or INT_MAX, and fractions are cut off.
    f.minimum = ClampToInt(m_minimum);
    f.maximum = ClampToInt(m_maximum);
    return f;
}
