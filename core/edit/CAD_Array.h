#pragma once
// Rectangular and circular arrays of the selection (commands 168 and 169):
// the settings both dialogs share, the offsets read from a dialog's rows, the
// copies made in one undo step, and the dialogs' logic over their controls.
// The dialog windows and their procedures live in the window layer
// (core/editwx), which installs them with KtInstallArrayCommands.
#include <cstdint>
#include <string>
#include <vector>

#include "core/util/KtDialog.h"
#include "geometry/primitives/KtGePoint.h"

class KtDwg;
class KtGeMatrix3d;
class KtSet;
class KtView;
class PfWindow;

// Template ids of the two dialogs.
inline constexpr int kDlgCircularArray = 1;
inline constexpr int kDlgRectangularArray = 2;

// Control ids of the two dialogs. The "first" row is the horizontal
// (rectangular) or radial (circular) one, the "second" the vertical or
// angular one.
inline constexpr int kArrayCentreTyped = 2208;
inline constexpr int kArrayCentrePicked = 2209;
inline constexpr int kArrayFirstRegular = 2210;
inline constexpr int kArrayFirstIrregular = 2211;
inline constexpr int kArraySecondRegular = 2212;
inline constexpr int kArraySecondIrregular = 2213;
inline constexpr int kArrayFirstCount = 2214;
inline constexpr int kArrayFirstSpacing = 2215;
inline constexpr int kArraySecondCount = 2216;
inline constexpr int kArraySecondSpacing = 2217;
inline constexpr int kArrayFirstList = 2218;
inline constexpr int kArraySecondList = 2219;
inline constexpr int kArrayBaseChoice = 2220;
inline constexpr int kArrayAlign = 2221;
inline constexpr int kArrayCreateGroup = 2222;
inline constexpr int kArrayCentreX = 2223;
inline constexpr int kArrayCentreY = 2224;
inline constexpr int kArrayKeepUpright = 2225;
inline constexpr int kArrayExtentMin = 2450;
inline constexpr int kArrayExtentMax = 2451;

// Rows of drawing table 67 offered as the base point of a circular array.
inline constexpr int kArrayBaseLowerLeft = 1;
inline constexpr int kArrayBaseCentre = 2;
inline constexpr int kArrayBaseSelectAfterOk = 3;
inline constexpr int kArrayBaseEntity = 4;

// The most values an offset row holds, and the most copies one array makes.
inline constexpr int kArrayMaxOffsets = 512;
inline constexpr int kArrayMaxCount = 511;
inline constexpr double kArrayMaxCopies = 100000.0;

// What the two dialogs set, kept by the program from one array to the next.
struct KtArraySettings {
    std::vector<double> first;  // horizontal or radial offsets, inches
    std::vector<double> second; // vertical offsets (inches) or angles (radians)
    bool createGroup = false;
    bool alignHorizontally = false;
    bool keepUpright = false;
    KtGePoint3d centre;
    KtGePoint3d basePoint;
    int centreMode = kArrayCentrePicked;
    int baseChoice = kArrayBaseCentre;
};

// This program's settings.
KtArraySettings& CAD_ArraySettings();

// The dialog procedures of the window layer.
struct KtArrayDialogProcs {
    KtDlgProc rectangular = nullptr;
    KtDlgProc circular = nullptr;
};
// Installs the procedures and the performers of commands 168 and 169, which
// lights their menu rows; KtRemoveArrayCommands takes them out again.
void KtInstallArrayCommands(const KtArrayDialogProcs& procs);
void KtRemoveArrayCommands();

// How many copies settings would make of a selection of count entities: the
// product of the two rows' lengths and the count.
double KtArrayCopyCount(const KtArraySettings& settings, int count);
// False after telling the user when that product is above kArrayMaxCopies.
bool KtArrayCheckCopyCount(const KtArraySettings& settings, int count);

// The circular dialog's opening angular row from PlusMinusAngle: the count
// and spacing (radians). An angle that is zero, negative or no number opens
// at one copy every quarter turn; the count stays within 1 and 510.
void KtArrayAngularDefaults(double plusMinusAngle, int& count, double& spacing);

extern "C" {

// The command of ids 168 and 169: 1 when the dialog was confirmed.
int CAD_ArrayCommand(PfWindow* mainWindow, KtDwg* drawing, int commandId);
// The copies of the settings in one undo step: 1, or 0 when the group could
// not be started or the array would be too large.
int CAD_ArrayRectangular(KtDwg* drawing);
int CAD_ArrayCircular(KtDwg* drawing);
// Resolves the base point by the base choice, then builds (or, for "Select
// After OK", asks for the base point first). 1.
int CAD_ArrayCircularFromBase(KtView* view);
// Adds a copy of every selected entity transformed by transform, each also to
// collect when given. Escape held and confirmed sets cancelled and stops. 1.
int CAD_ArrayCopySelection(KtDwg* drawing, const KtGeMatrix3d& transform, KtSet* collect, bool* cancelled);
// The "Regular" row of a dialog into values (count + 1 of them: 0, s, 2s ...):
// 1, or 0 after telling the user with the count field focused.
int CAD_ArrayRegularOffsets(PfWindow* dialog, std::uint32_t kind, int countItem, int spacingItem, int minimum,
    double* values, int* count, int capacity);

}

// The dialogs' logic over their controls (reached through the window
// bridge), called by the procedures of the window layer.
// Fills dialog 2 from the settings and the drawing's selection.
void KtArrayRectInit(PfWindow* dialog, KtDwg* drawing);
// Fills dialog 1; the entity's base point is taken as the settings' base
// point when the selection is one entity that has one.
void KtArrayCircInit(PfWindow* dialog, KtDwg* drawing);
// Enables a row's fields by its radio buttons.
void KtArrayEnableRows(PfWindow* dialog, bool circular);
// Reads the dialog into the settings: false (the dialog stays open) when a
// field was refused.
bool KtArrayRectOk(PfWindow* dialog, KtDwg* drawing);
bool KtArrayCircOk(PfWindow* dialog, KtDwg* drawing);
