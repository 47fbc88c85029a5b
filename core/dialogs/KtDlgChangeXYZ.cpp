/*
 * Runs two modal dialogs that edit the edit bar's current field, one for a point and one for two
 * or three plain numbers. KtInstallChangeDialogs ties the templates and the two commands to this
 * code; a command then reaches KtChangeDialogCommand, which picks template and procedure and waits
 * for the dialog to end. On InitDialog a procedure copies the field's value into its file-wide
 * state; on OK it reads the enabled row, computes the new value and hands it back with SetXYZ and
 * Apply. Cancel leaves the field alone. The arithmetic in between touches no window.
 */
#include "core/dialogs/KtDlgChangeXYZ.h"

#include <wx/panel.h>
#include <wx/tglbtn.h>

#include "core/app/KtDlgCommandRegistry.h"
#include "core/app/KtAppRoad.h"
#include "core/commands/CAD_InputXYZ.h"
#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/KtDlgInputXYZ.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtCtlData.h"
#include "core/util/CAD_Dlg.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/KtAppCommands.h"
#include "platform/PfUi.h"

namespace {

double Coord(const KtGePoint3d& p, int i) { return i == 0 ? p.x : i == 1 ? p.y : p.z; }

constexpr uint32_t kTypeDistance = 0x4020103;
constexpr uint32_t kAppFlags3D = 0x200;
constexpr uint32_t kAppFlags2Landscape = 0x2000000;
// The systems the two tool-bar forms offer.
constexpr int kSystemButtons[] = {620, 621, 625, 626, 622, 623, 624, 630};
constexpr int kLandscapeSystems[] = {620, 621, 625, 626, 630};

bool Is3DProgram()
{
    KtAppCommands* app = KtGetAppCommands();
    return app && (app->AppFlags() & kAppFlags3D);
}

bool IsLandscapeProgram()
{
    KtAppCommands* app = KtGetAppCommands();
    return app && (app->AppFlags2() & kAppFlags2Landscape);
}

KtDwg* ActiveDrawing() { return KtGetDlgHost().ActiveDrawing(); }

PfWindow* Item(PfWindow* dialog, int id) { return dialog ? PfGetUi().GetDlgItem(dialog, id) : nullptr; }

// Does nothing when the dialog lacks the button, so callers may pass ids that only some templates
// have. SetValue raises no toggle event in wx, so pressing a button here does not come back as a
// Command.
void Check(PfWindow* dialog, int id, bool on)
{
    wxWindow* w = KtWx(dialog);
    if (auto* b = w ? dynamic_cast<wxToggleButton*>(w->FindWindow(id)) : nullptr)
        b->SetValue(on);
}

// One row of fields is enabled at a time, and it is the row OK reads. The loop counts on the three
// ids of a row being consecutive, as 3172, 3173 and 3174 are for the change row.
void EnableFields(PfWindow* dialog, bool absolute)
{
    for (int i = 0; i < 3; ++i) {
        CAD_DlgEnableItem(dialog, kInputEditX + i, absolute ? 1 : 0);
        CAD_DlgEnableItem(dialog, kChangeRelativeX + i, absolute ? 0 : 1);
    }
    Check(dialog, kCmdKeyboardAbsolute, absolute);
    Check(dialog, kCmdKeyboardRelative, !absolute);
}

// Reads the fields first to first + 2 with types (a missing field gives 0);
// false after a parse error, which CAD_DlgParNumber told.
bool ReadFields(PfWindow* dialog, int first, const uint32_t types[3], KtGePoint3d& out)
{
    double v[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        if (!Item(dialog, first + i))
            continue;
        if (!CAD_DlgParNumber(dialog, first + i, types[i], &v[i]))
            return false;
    }
    out = KtGePoint3d(v[0], v[1], v[2]);
    return true;
}

// What a dialog keeps while the program runs: its place once moved.
struct Kept {
    // A negative value means no place has been kept yet, and RestorePlace then leaves the dialog
    // where it is.
    int x = -1;
    int y = -1;
};

// The state of the one open dialog of each kind.
struct CoordinateState {
    KtGePoint3d point;
    uint32_t types[3] = {kTypeDistance, kTypeDistance, kTypeDistance};
    int absolute = 1;
    // The system chosen in the dialog (also stored in the drawing).
    int system = 0;
    Kept kept;
    KtCtlData* field = nullptr;
};
// Outlives the dialog. The kept place carries over from one run to the next, while InitDialog sets
// absolute, types, system and field anew; point is loaded only when there is a field.
CoordinateState g_coordinate;

struct ValuesState {
    KtGePoint3d values;
    uint32_t types[3] = {0, 0, 0};
    int absolute = 1;
    Kept kept;
    KtCtlData* field = nullptr;
};
ValuesState g_values;

void RestorePlace(PfWindow* dialog, const Kept& kept)
{
    if (kept.x >= 0 && kept.y >= 0)
        if (wxWindow* w = KtWx(dialog))
            w->Move(kept.x, kept.y);
}

void KeepPlace(PfWindow* dialog, Kept& kept)
{
    if (wxWindow* w = KtWx(dialog)) {
        const wxPoint at = w->GetPosition();
        kept.x = at.x;
        kept.y = at.y;
    }
}

// Fills the fields with the point shown in system, and 0 in the change
// fields.
void ShowPoint(PfWindow* dialog, int system)
{
    KtGePoint3d typed;
    // If the system cannot show the point, the absolute fields keep their text; the change fields
    // go to 0 either way.
    if (KtChangeCoordinateShown(CAD_InputXYZActiveFrame(), system, g_coordinate.point, &typed))
        for (int i = 0; i < 3; ++i)
            CAD_DlgFmtNumber(dialog, kInputEditX + i, g_coordinate.types[i], 0, Coord(typed, i));
    for (int i = 0; i < 3; ++i)
        CAD_DlgFmtNumber(dialog, kChangeRelativeX + i, g_coordinate.types[i], 0, 0);
}

// Works from g_coordinate.point, which changes only at InitDialog and OK, so numbers typed but not
// yet accepted give way to that point in the new system. The absolute flag must be set before the
// call, since it decides which row gets the focus.
void SelectSystem(PfWindow* dialog, int system)
{
    g_coordinate.system = system;
    // A click on a button already pressed lets it up; this pass presses it again and releases the
    // others.
    for (int id = kCmdInputSystemFirst; id <= kCmdInputSystemLast; ++id)
        Check(dialog, id, id == kCmdInputSystemFirst + system);
    // Stored on the choice itself, not on OK, so the drawing keeps the new system even after
    // Cancel.
    if (KtDwg* dwg = ActiveDrawing())
        dwg->Variables().CoordinateSystem = system;
    // Gets the addresses of the three types, so it has to come before ShowPoint, which formats the
    // numbers by them.
    CAD_InputXYZFields(system, &g_coordinate.types[0], &g_coordinate.types[1], &g_coordinate.types[2], dialog, 0,
        kInputLabelX, kInputLabelY, kInputLabelZ, 0);
    ShowPoint(dialog, system);
    PfWindow* focus = Item(dialog, g_coordinate.absolute ? kInputEditX : kChangeRelativeX);
    if (focus) {
        PfGetUi().SetFocus(focus);
        if (!g_coordinate.absolute)
            PfGetUi().SelectAllText(focus);
    }
}

// A number in the drawing outside the known systems falls back to 0, as does having no drawing.
int CurrentSystem()
{
    const KtDwg* dwg = ActiveDrawing();
    const int system = dwg ? dwg->Variables().CoordinateSystem : 0;
    return system >= 0 && system < kInputSystemCount ? system : 0;
}

// The layouts: the template, and the tool bars' toggles sent to the
// procedure as the commands they stand for.
bool Layout(PfWindow* dialog, int id, const char* caption)
{
    wxPanel* panel = KtInputXYZLoadTemplate(dialog, id, caption);
    if (!panel)
        return false;
    // Toggle events rise from the buttons to the panel, so this one binding serves all the toggles
    // in the template. The button's id becomes the command id the procedure tests.
    panel->Bind(wxEVT_TOGGLEBUTTON,
        [dialog](wxCommandEvent& event) { KtDlgSend(dialog, KtDlgMsg::Command, event.GetId() & 0xFFFF, 0); });
    return true;
}
bool Coordinate2D(PfWindow* dialog) { return Layout(dialog, kDlgChangeCoordinate2D, "Change Coordinate"); }
bool Coordinate3D(PfWindow* dialog) { return Layout(dialog, kDlgChangeCoordinate3D, "Change Coordinate"); }
bool Values2D(PfWindow* dialog) { return Layout(dialog, kDlgChangeValues2D, "Change Values"); }
bool Values3D(PfWindow* dialog) { return Layout(dialog, kDlgChangeValues3D, "Change Values"); }

} // namespace

bool KtChangeCoordinateShown(const KtInputXYZFrame& frame, int system, const KtGePoint3d& point, KtGePoint3d* typed)
{
    return CAD_InputXYZFromWorld(frame, system, &point, kInputAbsolute, 0, nullptr, typed) != 0;
}

bool KtChangeCoordinateResult(const KtInputXYZFrame& frame, int system, bool absolute, const KtGePoint3d& typed,
                              const KtGePoint3d& edited, KtGePoint3d* result)
{
    if (absolute)
        return CAD_InputXYZToWorld(frame, system, &typed, kInputAbsolute, 0, nullptr, result) != 0;
    return CAD_InputXYZToWorld(frame, system, &typed, 0, 1, &edited, result) != 0;
}

// With values (10, 20, 30) and a change of (1, 2, 0) the result is (11, 22, 30). Typed absolutely
// in the two-field dialog, (1, 2) arrives as (1, 2, 0) because ReadFields gives 0 for the missing
// field; z is then taken from values and the result is (1, 2, 30).
KtGePoint3d KtChangeValuesResult(bool absolute, bool threeFields, const KtGePoint3d& values, const KtGePoint3d& typed)
{
    if (!absolute)
        return KtGePoint3d(values.x + typed.x, values.y + typed.y, values.z + typed.z);
    return KtGePoint3d(typed.x, typed.y, threeFields ? typed.z : values.z);
}

intptr_t CAD_DlgChangeCoordinateProc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    if (const intptr_t handled = CAD_DlgDefProc(dialog, message, wParam, lParam))
        return handled;
    CoordinateState& s = g_coordinate;
    switch (message) {
    case KtDlgMsg::InitDialog: {
        // The landscape program offers fewer systems: 620 is in both lists and stays, 622 is only
        // in the first and is hidden.
        if (IsLandscapeProgram())
            for (int id : kSystemButtons) {
                bool kept = false;
                for (int landscape : kLandscapeSystems)
                    kept = kept || landscape == id;
                if (!kept)
                    PfGetUi().ShowWindow(Item(dialog, id), false);
            }
        // The pick of a component from the drawing is not built yet.
        for (int id = kCmdComponentFirst; id <= kCmdComponentLast; ++id)
            CAD_DlgEnableItem(dialog, id, 0);
        // The state still holds the types of the last system used, so they start again from
        // distance before SelectSystem asks for the new ones.
        for (uint32_t& type : s.types)
            type = kTypeDistance;
        s.field = KtChangeEditedField(kCmdChangeCoordinate);
        if (s.field)
            s.field->GetXYZ(s.point);
        s.absolute = 1;
        // The absolute row is enabled first because SelectSystem puts the focus in it, and a
        // disabled field cannot take the keyboard.
        EnableFields(dialog, true);
        SelectSystem(dialog, CurrentSystem());
        CAD_DlgInitialize(dialog, 32);
        RestorePlace(dialog, s.kept);
        return 1;
    }
    case KtDlgMsg::Command: {
        const int id = int(wParam & 0xFFFF);
        if (id == kCmdKeyboardAbsolute || id == kCmdKeyboardRelative) {
            // Switching rows clears nothing: a number typed in the row now greyed stays there, but
            // OK ignores it.
            s.absolute = id == kCmdKeyboardAbsolute ? 1 : 0;
            EnableFields(dialog, s.absolute != 0);
            return 1;
        }
        // The grid isometric systems have no button here.
        if ((id >= 620 && id <= 626) || (id >= 630 && id <= 636)) {
            SelectSystem(dialog, id - kCmdInputSystemFirst);
            return 1;
        }
        if (id == kDlgIdOk) {
            KtGePoint3d typed;
            // Returning without CAD_DlgEnd keeps the dialog open and the field unchanged, both
            // here after a parse error and below when the system cannot convert the point.
            if (!ReadFields(dialog, s.absolute ? kInputEditX : kChangeRelativeX, s.types, typed))
                return 1;
            KtGePoint3d result;
            if (!KtChangeCoordinateResult(CAD_InputXYZActiveFrame(), s.system, s.absolute != 0, typed,
                    s.point, &result))
                return 1;
            s.point = result;
            if (s.field) {
                s.field->SetXYZ(result);
                s.field->Apply();
            }
            // The place is read while the window is still there, so this comes before CAD_DlgEnd;
            // OK and Cancel both keep it.
            KeepPlace(dialog, s.kept);
            CAD_DlgEnd(dialog, kDlgIdOk);
            return 1;
        }
        if (id == kDlgIdCancel) {
            KeepPlace(dialog, s.kept);
            CAD_DlgEnd(dialog, kDlgIdCancel);
            return 1;
        }
        return 0;
    }
    default: return 0;
    }
}

intptr_t CAD_DlgChangeValuesProc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    if (const intptr_t handled = CAD_DlgDefProc(dialog, message, wParam, lParam))
        return handled;
    ValuesState& s = g_values;
    switch (message) {
    case KtDlgMsg::InitDialog: {
        s.field = KtChangeEditedField(kCmdChangeValues);
        if (s.field) {
            s.field->GetXYZ(s.values);
            // One data class serves all three numbers, so they are formatted here and parsed on OK
            // by the same rule.
            for (uint32_t& type : s.types)
                type = s.field->GetDataClass();
        }
        for (int i = 0; i < 3; ++i) {
            CAD_DlgFmtNumber(dialog, kInputEditX + i, s.types[i], 0, Coord(s.values, i));
            CAD_DlgFmtNumber(dialog, kChangeRelativeX + i, s.types[i], 0, 0);
        }
        s.absolute = 1;
        EnableFields(dialog, true);
        CAD_DlgInitialize(dialog, 32);
        RestorePlace(dialog, s.kept);
        return 1;
    }
    case KtDlgMsg::Command: {
        const int id = int(wParam & 0xFFFF);
        if (id == kCmdKeyboardAbsolute || id == kCmdKeyboardRelative) {
            s.absolute = id == kCmdKeyboardAbsolute ? 1 : 0;
            EnableFields(dialog, s.absolute != 0);
            return 1;
        }
        if (id == kDlgIdOk) {
            KtGePoint3d typed;
            if (!ReadFields(dialog, s.absolute ? kInputEditX : kChangeRelativeX, s.types, typed))
                return 1;
            // Whether the Z field exists tells the two templates apart; without it the old third
            // number is kept.
            s.values = KtChangeValuesResult(s.absolute != 0, Item(dialog, kInputEditZ) != nullptr, s.values, typed);
            if (s.field) {
                s.field->SetXYZ(s.values);
                s.field->Apply();
            }
            KeepPlace(dialog, s.kept);
            CAD_DlgEnd(dialog, kDlgIdOk);
            return 1;
        }
        if (id == kDlgIdCancel) {
            KeepPlace(dialog, s.kept);
            CAD_DlgEnd(dialog, kDlgIdCancel);
            return 1;
        }
        return 0;
    }
    default: return 0;
    }
}

int KtChangeDialogCommand(int id, KtDialog& request, uint32_t /*param*/)
{
    // Greyed without a field of the dialog's kind; a macro or a key may
    // still ask: nothing opens on a stale value.
    if (!KtChangeEditedField(id))
        return 0;
    const bool threeD = Is3DProgram();
    // A template already set by the caller is left alone. Otherwise command 61 gives 102 in a 3D
    // program and 101 in a flat one, and command 70 gives 114 or 113.
    if (request.idTemplate == 0)
        request.idTemplate = id == kCmdChangeCoordinate ? (threeD ? kDlgChangeCoordinate3D : kDlgChangeCoordinate2D)
                                                        : (threeD ? kDlgChangeValues3D : kDlgChangeValues2D);
    request.dlgProc = id == kCmdChangeCoordinate ? &CAD_DlgChangeCoordinateProc : &CAD_DlgChangeValuesProc;
    request.commandId = id;
    return CAD_DlgRunModal(&request) == kDlgIdOk ? 1 : 0;
}

void KtInstallChangeDialogs()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    KtDlgRegisterLayout(nullptr, kDlgChangeCoordinate2D, &Coordinate2D);
    KtDlgRegisterLayout(nullptr, kDlgChangeCoordinate3D, &Coordinate3D);
    KtDlgRegisterLayout(nullptr, kDlgChangeValues2D, &Values2D);
    KtDlgRegisterLayout(nullptr, kDlgChangeValues3D, &Values3D);
    KtRegisterDialogCommand(kCmdChangeCoordinate, &KtChangeDialogCommand);
    KtRegisterDialogCommand(kCmdChangeValues, &KtChangeDialogCommand);
}
