#pragma once
// The keyboard-entry window "Enter 2D Coordinate" (dialog 111): a modeless
// dialog over the main window in which the user types the point the running
// command waits for, in the drawing's input coordinate system, absolute or
// relative; Enter feeds it to the command as the same click would. Its two
// edit-field classes: KtDlgEdit (the list separator moves to the next field)
// and KtDlgEdit_InputXYZ (a snap or lock letter at the start of a length
// field runs that snap or lock command). The maker is what the drawing
// programs install for the command stack.
#include <cstdint>
#include <memory>

#include <wx/weakref.h>

#include "core/commands/KtKeyboardEntry.h"
#include "core/dialogs/KtDlg.h"

class wxKeyEvent;
class wxTextCtrl;
class KtCmd;

// The items of dialog 111 (and of the change dialogs beside it).
inline constexpr int kDlgInputXYZ = 111;
inline constexpr int kInputTabs = 3736;
inline constexpr int kInputHelpText = 3670;
inline constexpr int kInputBarEntry = 3157;
inline constexpr int kInputBarLocks = 3162;
inline constexpr int kInputBarSystems = 3164;
inline constexpr int kInputPrompt = 3154;
inline constexpr int kInputLabelX = 3159;
inline constexpr int kInputLabelY = 3160;
inline constexpr int kInputLabelZ = 3161;
inline constexpr int kInputEditX = 3150;
inline constexpr int kInputEditY = 3151;
inline constexpr int kInputEditZ = 3152;
inline constexpr int kInputRelativeAngle = 3158;
inline constexpr int kInputLastPoint = 3153;
inline constexpr int kInputEnterPoint = 3165;
inline constexpr int kInputDeleteLast = 81;
inline constexpr int kInputClose = 3166;
// The entry-mode commands (also the buttons of tool bar 3157).
inline constexpr int kCmdKeyboardAbsolute = 428;
inline constexpr int kCmdKeyboardRelative = 429;
// The coordinate-system buttons: 620 + the row.
inline constexpr int kCmdInputSystemFirst = 620;
inline constexpr int kCmdInputSystemLast = 636;

// An edit field of a class dialog: the program's list separator (setting
// 69; none by default) typed into it moves to the next field, or with Shift
// to the previous one, instead of being typed.
class KtDlgEdit {
public:
    KtDlgEdit(KtDlg& dialog, int item);
    virtual ~KtDlgEdit();
    KtDlgEdit(const KtDlgEdit&) = delete;
    KtDlgEdit& operator=(const KtDlgEdit&) = delete;

    int Item() const { return m_item; }
    // True when ch was taken (not typed).
    virtual bool OnChar(unsigned ch, bool shift);
    // Enter in the field; true when it was taken (the dialog's default
    // button is then not pressed).
    virtual bool OnEnter();

protected:
    KtDlg& m_dialog;
    int m_item;
    // The caret (selection start) is at the start of the text.
    bool CaretAtStart() const;

private:
    void OnCharEvent(wxKeyEvent& event);
    wxWeakRef<wxTextCtrl> m_edit;
};

class KtDlg_InputXYZ;

// An entry field of the keyboard-entry dialog: the snap and lock letters.
class KtDlgEdit_InputXYZ : public KtDlgEdit {
public:
    KtDlgEdit_InputXYZ(KtDlg_InputXYZ& dialog, int item);
    bool OnChar(unsigned ch, bool shift) override;
    bool OnEnter() override;

private:
    KtDlg_InputXYZ& m_input;
};

class KtDlg_InputXYZ : public KtDlg, public KtKeyboardEntryDlg {
public:
    // threeFields: the three-field form (the Z field read too).
    explicit KtDlg_InputXYZ(bool threeFields, PfWindow* parent = nullptr);
    ~KtDlg_InputXYZ() override;

    // ---- KtKeyboardEntryDlg ----
    void ShowInput(int show) override;
    int IsShown() const override { return m_shown; }
    void EnableDeleteLast(int on) override;
    void RestoreSnap() override;
    void Refresh() override;

    // 1 unless item is an entry field whose number type is an angle (angle
    // fields keep their letters for compass directions).
    int AcceptsSnapKeys(int item) const;
    bool Is3D() const { return m_fieldCount == 3; }
    // 0 Basic (polar distance and angle), 1 Advanced (the drawing's system).
    void SelectTab(int tab);
    static int RememberedTab();

    int System() const { return m_system; }
    bool IsAbsolute() const { return m_absolute != 0; }
    uint32_t FieldType(int field) const { return field >= 0 && field < 3 ? m_types[field] : 0; }

    bool OnCommand(int id, int code) override;
    // Enter or "Enter Point": the typed point to the active command.
    void OnOK() override;
    // Escape: hides the window and ends the active command.
    void OnCancel() override;

protected:
    bool CreateControls(PfWindow* window) override;
    bool OnInitDialog() override;

private:
    KtCmd* ActiveCommand() const;
    void SetEntryMode(bool absolute);
    void ShowPrompt();
    void OnSystemChanged();
    void CheckSystemButton(int system);
    void CheckLockButton(int id);
    void ShowLastPoint(KtCmd* cmd);
    void FocusX();
    // The entry mode follows the drawing's keyboard snap mode.
    void FollowSnapMode();

    int m_shown = 0;
    int m_system = 0;
    int m_absolute = 1;
    int m_fieldCount = 2;
    double m_values[3] = {0, 0, 0};
    uint32_t m_types[3];
    std::unique_ptr<KtDlgEdit_InputXYZ> m_edits[3];
};

// The maker the drawing programs install: a KtDlg_InputXYZ made modeless
// over the main window.
class KtInputXYZMaker : public KtKeyboardEntryMaker {
public:
    std::unique_ptr<KtKeyboardEntryDlg> Make(bool threeFields) override;
};

class wxPanel;
// Lays out template id of the typed-point dialogs (resources/kt2's
// input-xyz-dialogs.xrc) in the dialog window under its caption.
wxPanel* KtInputXYZLoadTemplate(PfWindow* dialog, int id, const char* caption);

// Installs the maker for the command stack (once; again does nothing).
void KtInstallKeyboardEntry();
