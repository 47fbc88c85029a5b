#pragma once
// The typed value control: an edit field holding one number, an integer with
// spin halves, a text, or two or three numbers (a point or a size), each in a
// unit class of the drawing. The control parses and formats its text with the
// drawing's number parser and formatter, checks the value against its
// options and hands it to its subclass (ApplyNumber, ApplyXYZ, ApplyString,
// ApplyCheck, ApplyConstrain), which writes it to the active command, the
// drawing defaults or the entity under edit.
//
// The edit field, its up-down control and the spin timers are windows; the
// control reaches them through KtCtlDataWindow, made by the factory the
// controls' window folder installs (KtCtlDataSetWindowFactory). Without a
// factory the control has no edit field: it keeps its values, formats no text
// and parses none.
//
// The other members of the control family come along for the controls
// written against them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/entities/KtCtl.h"
#include "core/entities/KtCtlSimple.h"
#include "core/entities/KtCtlTable.h"
#include "geometry/primitives/KtGePoint.h"

class KtCtlData;

// ---- Names of the typed value control ---------------------------------------------

// Options.
inline constexpr std::uint32_t kCtlDataNotZero = 0x00001;      // |value| below 1e-6 refused (8826)
inline constexpr std::uint32_t kCtlDataNotNegative = 0x00002;  // 8569
inline constexpr std::uint32_t kCtlDataAbsolute = 0x00004;     // made absolute before the checks
inline constexpr std::uint32_t kCtlDataInteger = 0x00008;      // set by CreateInteger
inline constexpr std::uint32_t kCtlDataTwo = 0x00010;
inline constexpr std::uint32_t kCtlDataOne = 0x00020;
inline constexpr std::uint32_t kCtlDataTwoNumbers = 0x00040;
inline constexpr std::uint32_t kCtlDataThree = 0x00080;
inline constexpr std::uint32_t kCtlDataConstrainBox = 0x00100; // 16 pixels at the left link the numbers
inline constexpr std::uint32_t kCtlDataConstrainFollows = 0x00200; // on when all numbers are equal
inline constexpr std::uint32_t kCtlDataSpin = 0x02000;         // spin halves (integer fields)
inline constexpr std::uint32_t kCtlDataRange = 0x08000;        // checked against minimum and maximum
inline constexpr std::uint32_t kCtlDataRadio = 0x10000;        // radio indicator at the left
inline constexpr std::uint32_t kCtlDataBelowOne = 0x20000;     // 9924
inline constexpr std::uint32_t kCtlDataCheckEnables = 0x40000; // edit enabled only while checked

// Style bits with a meaning of their own in this control.
inline constexpr std::uint32_t kCtlDataStyleNoMenu = 0x0001;        // no context-menu items of the field
inline constexpr std::uint32_t kCtlDataStyleWide = 0x0010;          // 100 pixels more
inline constexpr std::uint32_t kCtlDataStyleFocusOnRelease = 0x0800; // a release on the main part
inline constexpr std::uint32_t kCtlDataStyleConstrainIcon = 0x4000; // icon follows the constrained state
inline constexpr std::uint32_t kCtlDataStyleKeepFocus = 0x800000;   // Return keeps the focus
// The style bit the constructor adds.
inline constexpr std::uint32_t kCtlDataStyleOwn = 0x20;

// Data classes the control tells apart (type codes of the number formatter).
inline constexpr std::uint32_t kCtlClassText = 0x204;
inline constexpr std::uint32_t kCtlClassScalar = 0x10103;
inline constexpr std::uint32_t kCtlClassLengthX = 0x20103;
inline constexpr std::uint32_t kCtlClassLengthY = 0x1020103;
inline constexpr std::uint32_t kCtlClassLengthZ = 0x2020103;
inline constexpr std::uint32_t kCtlClassPoint = 0x20508;
inline constexpr std::uint32_t kCtlClassAngle = 0x30103;
inline constexpr std::uint32_t kCtlClassRelativeAngle = 0x4030103;
inline constexpr std::uint32_t kCtlClassDistance = 0x4020103;
inline constexpr std::uint32_t kCtlClassDistanceXY = 0x24020103;
inline constexpr std::uint32_t kCtlClassFraction = 0xA0103;
// Integer kinds: the low byte of the class is 1 or 2.
constexpr bool KtCtlIsIntegerClass(std::uint32_t dataClass)
{
    return (dataClass & 0xFF) == 1 || (dataClass & 0xFF) == 2;
}

// The hit codes of the spin halves.
inline constexpr int kCtlHitSpinUp = 7;
inline constexpr int kCtlHitSpinDown = 8;
// Timer ids of the spin halves held down, and their period.
inline constexpr int kCtlTimerSpinUp = 200;
inline constexpr int kCtlTimerSpinDown = 300;
inline constexpr int kCtlSpinPeriodMs = 150;

// Messages of the checks.
inline constexpr int kCtlMsgNotZero = 8826;
inline constexpr int kCtlMsgNegative = 8569;
inline constexpr int kCtlMsgBelowOne = 9924;
inline constexpr int kCtlMsgRangeNamed = 8568;
inline constexpr int kCtlMsgRange = 8567;
// The message flags of a refused value: an error box, echoed to the macro output.
inline constexpr unsigned kCtlMsgErrorFlags = 0x9820;

// Command ids of the context menu's edit items, and of the pick.
inline constexpr int kCtlCmdCut = 144;
inline constexpr int kCtlCmdCopy = 145;
inline constexpr int kCtlCmdPaste = 146;
inline constexpr int kCtlPickProperty = 90;
// Images of the constrain box's linked and free states.
inline constexpr int kCtlLinkedIcon = 3200;
inline constexpr int kCtlUnlinkedIcon = 3201;
// The characters ParseNumber reads of the edit text.
inline constexpr int kCtlParseChars = 256;

// ---- The data-class table ------------------------------------------------------------

// The pick command ChangeProperty starts for a class.
enum class KtCtlPick { None, Scalar, Point, Angle, Distance };

struct KtCtlDataClassRow {
    std::uint32_t dataClass;
    const char* kind;
    // Context-menu items before cut, copy and paste, for a field of one, two
    // and three numbers (0 ends a list).
    int items1[9];
    int items2[9];
    int items3[9];
    KtCtlPick pick;
};
// The rows, one per class the control tells apart (the integer kinds are
// matched by their low byte, see KtCtlDataClassOf).
const std::vector<KtCtlDataClassRow>& KtCtlDataClasses();
// The row of a class; null for classes with nothing of their own.
const KtCtlDataClassRow* KtCtlDataClassOf(std::uint32_t dataClass);
// The class items of a field of count numbers (none for other classes).
std::vector<int> KtCtlDataMenuItems(std::uint32_t dataClass, int count);
KtCtlPick KtCtlDataPickOf(std::uint32_t dataClass);

// The number count the options stand for: first match of 0x10 (2), 0x20 (1),
// 0x40 (2), 0x80 (3); 1 without any.
int KtCtlDataCountOf(std::uint32_t options);
// The list separator: the SeparatorChar setting, or, when that cannot split
// numbers (empty, a digit, sign, decimal point or blank), ',' (';' where the
// decimal separator is a comma).
char KtCtlDataSeparator();

// The switch that lets a field apply its text when it loses the focus: one for
// the whole program, on at start. Parsing and the range check turn it off
// while they run (a message box they show takes the focus).
bool KtCtlApplyOnFocusLoss();
void KtCtlSetApplyOnFocusLoss(bool on);
// Turns the switch off for its life and puts back what it was on every path.
class KtCtlFocusLossOff {
public:
    KtCtlFocusLossOff();
    ~KtCtlFocusLossOff();
    KtCtlFocusLossOff(const KtCtlFocusLossOff&) = delete;
    KtCtlFocusLossOff& operator=(const KtCtlFocusLossOff&) = delete;

private:
    bool m_was;
};

// ---- The windows of the control ------------------------------------------------------

// The edit field (a single-line child of the control) and its up-down
// control in the classic look.
class KtCtlDataWindow {
public:
    virtual ~KtCtlDataWindow() = default;
    virtual std::string GetText() const = 0;
    // Sets the text (not marked modified).
    virtual void SetText(const std::string& text) = 0;
    virtual bool IsModified() const = 0;
    virtual void SetModified(bool modified) = 0;
    // Selects the whole text and scrolls the caret into view.
    virtual void SelectAll() = 0;
    virtual void TakeFocus() = 0;
    virtual bool HasFocus() const = 0;
    virtual void EnableField(bool on) = 0;
    virtual bool HasSelection() const = 0;
    virtual bool ClipboardHasText() const = 0;
    virtual void Cut() = 0;
    virtual void Copy() = 0;
    virtual void Paste() = 0;
    // The up-down control (classic look): buddy of the field, range
    // lower..upper at position; false when it could not be made.
    virtual bool CreateSpin1(int position, int lower, int upper) = 0;
    virtual bool HasSpin() const = 0;
    // The up-down control's width (0 without one): the toolkit's buttons
    // may need more than a scroll bar's width.
    virtual int SpinWidth() const { return 0; }
    // Moves the dialog's focus on from the control (backwards: to the one
    // before); false when the field cannot (the control's host then does).
    virtual bool NextDialogControl(bool /*backwards*/) { return false; }
    // The field (and its up-down control) into rect, in the control's client
    // coordinates.
    virtual void MoveWindows(const CRect& rect) = 0;
    // Paints the field again at once.
    virtual void Repaint() = 0;
    // The field's window, as the range check selects its text.
    virtual PfWindow* Window() = 0;
};

// Makes the edit field of control in rect; flat: the flat look. Null: none.
using KtCtlDataWindowFactory = std::unique_ptr<KtCtlDataWindow> (*)(KtCtlData& control, const CRect& rect,
                                                                     bool flat);
KtCtlDataWindowFactory KtCtlDataSetWindowFactory(KtCtlDataWindowFactory factory);

// What the control's own painting, its context menu and its window need of
// the layers above; installed with the window factory. Any entry may be null.
struct KtCtlDataLook {
    // The flat frame: the face, the hover frames, the spin column with its
    // arrows and the half held down.
    void (*paintFrame)(KtCtlData& control, PfDrawTarget& dc) = nullptr;
    // The box at the left (check box, radio indicator or constrain box).
    void (*paintBox)(KtCtlData& control, PfDrawTarget& dc) = nullptr;
    // A new popup menu becomes the active command's context menu: false
    // without an active command.
    bool (*startMenu)() = nullptr;
    // One item of that menu (id 0 with separator: a separator line).
    void (*appendMenu)(int id, bool greyed, bool separator) = nullptr;
    // The control's window enabled again (a disabled radio field keeps it
    // enabled and is only marked disabled).
    void (*keepWindowEnabled)(KtCtlData& control) = nullptr;
};
// Installs look (null: none); answers the one before.
const KtCtlDataLook* KtCtlDataSetLook(const KtCtlDataLook* look);
const KtCtlDataLook* KtCtlDataGetLook();

// One item of the field's own context menu, in its order.
struct KtCtlDataMenuItem {
    int id;        // 0: a separator
    bool greyed;
};

// ---- The control ---------------------------------------------------------------------

class KtCtlData : public KtCtl {
public:
    explicit KtCtlData(int controlId = kCtlNoId);
    ~KtCtlData() override;

    // ---- Slots after those of the base, in their order ----
    virtual void ApplyConstrain(int state);
    virtual void ApplyCheck(int /*state*/) {}
    virtual void ApplyNumber(std::uint32_t /*dataClass*/, double /*value*/) {}
    virtual void ApplyString(const char* /*text*/) {}
    virtual void ApplyXYZ(std::uint32_t /*dataClass*/, const KtGePoint3d& /*point*/) {}
    virtual bool CreateNumber(std::uint32_t style, std::uint32_t options, std::uint32_t dataClass, int icon, double x,
                              double y, double z, bool validate);
    virtual bool CreateInteger(std::uint32_t style, std::uint32_t options, std::uint32_t dataClass, int icon,
                               int value, int minimum, int maximum);
    virtual bool CreateString(std::uint32_t style, std::uint32_t options, std::uint32_t dataClass, const char* text,
                              int icon);
    virtual bool CreateXYZ(std::uint32_t style, std::uint32_t options, std::uint32_t dataClass, int icon,
                           const KtGePoint3d& point);
    virtual void FormatNumber();
    virtual int ParseNumber();

    // ---- Overrides of the base ----
    void NCSize() override;
    // The flat frame (the classic look draws no frame: the edit field's
    // edge shows the field).
    void NCPaint(PfDrawTarget& dc) override;
    int HitTest(const CPoint& point) override;
    void Apply() override;
    void CalculateSize() override;
    int CalculateLabelSize(tagSIZE& size) override { return KtCtl::CalculateLabelSize(size); }
    // Starts the pick command of the control's class; 0 until the pick
    // commands exist, with the warning beep for classes that have none.
    int ChangeProperty(int commandId) override;
    int IsControlCommand(int id, PfWindow* from, unsigned code) override;

    // The landed controls make their fields here; the host's start calls it.
    using KtCtl::Init;
    bool Init() override = 0;

    // ---- Operations ----
    int GetNumber(double* x, double* y, double* z) const;
    // Checks (with validate, and the range check always) and stores the
    // numbers, then formats them; 0 after a refusal, values unchanged.
    virtual int SetNumber(double x, double y, double z, bool validate);
    void GetXYZ(KtGePoint3d& point) const;
    virtual void SetXYZ(const KtGePoint3d& point);
    const std::string& GetString() const { return m_textValue; }
    virtual void SetString(const std::string& text);
    // The raw edit text, cut to size - 1 bytes.
    void GetEditText(char* buffer, unsigned size) const;
    std::uint32_t GetDataClass() const { return m_dataClasses[0]; }
    // The field reads and shows its numbers as another number type from now
    // on (a length field turned into a percentage); the numbers stay.
    void SetDataClass(std::uint32_t dataClass) { m_dataClasses[0] = dataClass; }
    int GetNumberCount() const { return m_count; }
    void SetConstrain(int state);
    int GetConstrain() const { return m_constrained; }
    void SetConstrainIcons(int linked, int unlinked);
    void SetCheck(int state);
    int Checked() const { return m_checkState; }
    std::uint32_t GetOptions() const { return m_options; }
    double GetMinimum() const { return m_minimum; }
    double GetMaximum() const { return m_maximum; }
    double GetStep() const { return m_step; }
    const CRect& GetEditRect() const { return m_editRect; }
    int GetEditWidth() const { return m_editWidth; }
    KtCtlDataWindow* GetEdit() const { return m_edit.get(); }
    // The edit field's window is going (destroyed with its parent window):
    // the control lets go of it without deleting it.
    void EditGone() { (void)m_edit.release(); }

    // The text FormatNumber writes for the stored numbers.
    std::string FormatText() const;
    // Reads text as the control's numbers: 1 with numbers filled, 0 when the
    // text does not parse. Checks nothing.
    int ParseText(const std::string& text, double numbers[3]) const;
    // One step of the spin halves (up or down), limited to the range: false
    // when the number was already at the end (the step ends).
    bool Step(bool up);

    // ---- The edit field's and the window's events ----
    // Tab, line feed (Ctrl+Return, after the Ctrl key came up), Return and
    // Escape from the edit field.
    void OnEditChar(unsigned character, const KtCtlInput& input);
    // Up and Down arrows in the edit field.
    void OnEditArrow(bool up);
    void OnEditSetFocus();
    void OnEditKillFocus();
    // A press on a spin half: true when the spin halves took it (the step
    // at once and its timer).
    bool OnSpinPress(const CPoint& point);
    // The release on the control's boxes at the left (x < 16).
    void OnBoxRelease(const CPoint& point);
    // The control's window: the spin timers (200 up, 300 down), presses,
    // releases and double clicks on the spin halves and the boxes, the
    // capture lost, the focus passed on to the edit field.
    void OnTimer(unsigned id) override;
    void OnLButtonDown(const CPoint& point) override;
    void OnLButtonUp(const CPoint& point) override;
    void OnLButtonDblClk(const CPoint& point) override;
    void OnCaptureChanged() override;
    void OnSetFocus() override;
    // The up-down control's position change: applies position + delta
    // inside the range.
    void OnSpinDelta(int position, int delta);
    // Enables the control and its edit field.
    void OnEnable(bool on) override;
    // The constrain icon by the state, the base painting, the box at the
    // left, the edit field at once.
    void OnPaint(PfDrawTarget& dc) override;
    // The field's items, then the control's and the bar's.
    void OnContextMenu() override;
    // The field's own context-menu items: the class items, a separator, Cut
    // and Copy (greyed without a selection) and Paste (greyed without text
    // on the clipboard); none with style 0x0001.
    std::vector<KtCtlDataMenuItem> ContextItems() const;
    // The spin half held down (7 up, 8 down), 0 when none.
    int GetSpinHeld() const { return m_spinHeld; }
    bool SpinShown() { return IsSpinShown(); }
    // The mouse over the edit field (its position in the control's client
    // coordinates): the tip hidden while it has the focus, else the control
    // marked hot and tracked by its field.
    void OnEditMouseMove(const CPoint& point, const KtCtlInput& input);
    // The mouse left the edit field; overControl: it is now over the control.
    void OnEditMouseLeave(bool overControl);
    // A mouse activation of the edit field: true when the context help took
    // it (the help of the control's id shown, the activation eaten).
    bool OnEditMouseActivate();

    // ---- Kept for the landed controls ----
    struct Field {
        bool created = false;
        std::uint32_t style = 0;
        int count = 0;
        std::uint32_t numberType = 0;
        double values[3] = {0.0, 0.0, 0.0};
        std::uint32_t flags = 0;
        bool integer = false;
        int minimum = 0;
        int maximum = 0;
    };
    // What the field was made with (the style its create operation gave)
    // and holds.
    Field GetField() const;
    int GetCheck() const { return m_checkState; }

protected:
    // Widens the field, its rectangle and the control by pixels (after
    // CalculateSize, for members that need more room).
    void WidenField(int pixels);
    // The steps common to the create operations.
    void CreateField(std::uint32_t style, std::uint32_t options, std::uint32_t dataClass, int icon, int count);
    bool IsSpinShown();
    void StopSpin();
    void RangeRefused(int value, int minimum, int maximum);

private:
    // Fields, in their order.
    std::uint32_t m_options = 0;
    int m_count = 1;
    int m_constrained = 0;
    int m_checkState = 0;
    int m_linkedIcon = kCtlLinkedIcon;
    int m_unlinkedIcon = kCtlUnlinkedIcon;
    std::uint32_t m_dataClasses[4] = {0, 0, 0, 0};
    double m_values[3] = {0.0, 0.0, 0.0};
    double m_minimum = 0.0;
    double m_maximum = 0.0;
    double m_step = 1.0;
    std::string m_textValue;
    int m_editWidth = 0;
    int m_controlHeight = 0;
    CRect m_editRect{0, 0, 16, 16};
    std::unique_ptr<KtCtlDataWindow> m_edit;

    std::uint32_t m_createStyle = 0; // what the create operation ORed in
    int m_spinHeld = 0;              // the spin half held down
};
