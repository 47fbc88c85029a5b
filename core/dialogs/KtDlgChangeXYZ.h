#pragma once
// "Change Coordinate" (dialogs 101 in a flat program, 102 in a 3D one;
// command 61) and "Change Values" (113 and 114; command 70): modal dialogs
// that change the point, or the two or three numbers, of the edit bar's
// current field by keyboard, absolutely or by a relative change. The
// point's dialog takes the point in any input coordinate system and shows
// the field's point in it (the inverse of the typed-to-world conversion).
#include <cstdint>

#include "core/app/KtChangeField.h"
#include "core/util/KtDialog.h"
#include "geometry/primitives/KtGePoint.h"

class KtCtlData;
struct KtInputXYZFrame;

inline constexpr int kDlgChangeCoordinate2D = 101;
inline constexpr int kDlgChangeCoordinate3D = 102;
inline constexpr int kDlgChangeValues2D = 113;
inline constexpr int kDlgChangeValues3D = 114;
// The relative-change fields.
inline constexpr int kChangeRelativeX = 3172;
inline constexpr int kChangeRelativeY = 3173;
inline constexpr int kChangeRelativeZ = 3174;
// The component tool bar and its first and last command.
inline constexpr int kChangeBarComponents = 2906;
inline constexpr int kCmdComponentFirst = 388;
inline constexpr int kCmdComponentLast = 394;

// ---- The rules, free of the windows ----

// The values "Change Coordinate" shows for point in system: those that,
// typed there absolutely, give the point back. False (typed untouched) for
// a system outside 0 to 16 or one whose frame cannot be turned back.
bool KtChangeCoordinateShown(const KtInputXYZFrame& frame, int system, const KtGePoint3d& point,
                             KtGePoint3d* typed);
// What OK makes of typed in system: absolute, the point typed; relative,
// the edited point moved by the change typed. False (result untouched)
// when the system cannot convert it.
bool KtChangeCoordinateResult(const KtInputXYZFrame& frame, int system, bool absolute, const KtGePoint3d& typed,
                              const KtGePoint3d& edited, KtGePoint3d* result);
// What OK makes of the values: absolute, the values typed (the third kept
// in the two-field dialog); relative, the values plus the change typed.
KtGePoint3d KtChangeValuesResult(bool absolute, bool threeFields, const KtGePoint3d& values,
                                 const KtGePoint3d& typed);

// The dialog procedures.
intptr_t CAD_DlgChangeCoordinateProc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam);
intptr_t CAD_DlgChangeValuesProc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam);

// Runs command 61 or 70 (the dialog command's road): 1 after OK.
int KtChangeDialogCommand(int id, KtDialog& request, uint32_t param);

// Registers the layouts of the four dialogs and the two commands (once).
void KtInstallChangeDialogs();
