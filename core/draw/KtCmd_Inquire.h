#pragma once
// The inquiry commands: a point, a distance, an angle, an area with its
// perimeter, the length of a path and the properties of a picked entity,
// each shown in a small result dialog whose values can be viewed in every
// unit of their kind and copied. Each command is a subclass of its input
// command; its result operation fills the command's own result record, runs
// the result dialog and answers whether the input starts again ("Inquire
// Again") or the command ends (Close).
#include <cstdint>
#include <string>
#include <vector>

#include "core/draw/KtCmd_GetArea.h"
#include "core/edit/KtCmd_GetEntity.h"
#include "core/edit/KtCmd_GetMeasure.h"
#include "core/edit/KtCmd_GetXYZ.h"
#include "core/util/KtDialog.h"
#include "core/util/KtStatus.h"

class KtDbEntity;
class KtDwg;

// The result dialogs and their controls.
inline constexpr int kDlgInquireAngle = 46;
inline constexpr int kDlgInquireAngleCompass = 47;
inline constexpr int kDlgInquireArea = 48;
inline constexpr int kDlgInquirePoint = 49;
inline constexpr int kDlgInquireDistance = 50;
inline constexpr int kDlgInquireDistanceDelta = 51;
inline constexpr int kDlgInquireLength = 121;
inline constexpr int kInqToolBar = 2906;
inline constexpr int kInqAgain = 2975;
inline constexpr int kInqAngle = 2497;
inline constexpr int kInqRelativeAngle = 2498;
inline constexpr int kInqCompassNote = 2499;
inline constexpr int kInqArea = 2500;
inline constexpr int kInqDistance = 2501;
inline constexpr int kInqDeltaX = 2502;
inline constexpr int kInqDeltaY = 2503;
inline constexpr int kInqPerimeter = 2506;
inline constexpr int kInqVertices = 2509;
inline constexpr int kInqPagePoint = 2510;
inline constexpr int kInqWorldPoint = 2511;
// The list tool bar's buttons.
inline constexpr int kInqSave = 114;
inline constexpr int kInqPrint = 117;
inline constexpr int kInqCopy = 145;

// The inquiry command ids.
inline constexpr int kInqCmdSelection = 91;
inline constexpr int kInqCmdEntity = 341;
inline constexpr int kInqCmdPoint = 342;
inline constexpr int kInqCmdDistance = 343;
inline constexpr int kInqCmdAngle = 344;
inline constexpr int kInqCmdArea = 345;
inline constexpr int kInqCmdDrawing = 348;
inline constexpr int kInqCmdSymbols = 350;
inline constexpr int kInqCmdPerimeter = 1001;

// One row of a result dialog.
struct KtInquireRow {
    int labelFlags = 0;        // CAD_DlgSetText flags of the label
    int labelId = 0;           // control of the label, 0 for none
    int valueId = 0;           // control of the value (a drop-down or a static)
    char labelText[64] = {};   // empty: the label stays as the layout has it
    char valueText[64] = {};   // empty: the row is not copied
    uint32_t valueType = 0;    // number type of the value; 0: a plain text
    uint32_t pointType = 0;    // number type of a point's x and y; 0: a number
    double value = 0.0;
    double point[3] = {0.0, 0.0, 0.0};
};

// The result of one inquiry: the rows the dialog shows, the drawing whose
// units format them, the dialog's end code and the command it came from.
// Each command owns its record, so two inquiries never share one.
struct KtInquireResult {
    KtInquireRow rows[4];
    KtDwg* dwg = nullptr;
    int dialogId = 0; // the result dialog that shows it
    int endCode = 0;
    int commandId = 0;

    void Clear();
};

// The entries of a row's unit list: its value (or point) formatted in each
// unit of its kind (lengths, angles, areas), in the drawing's settings
// otherwise; current receives the index of the drawing's own unit. The
// drawing's unit variables are never changed: each unit is formatted through
// a copy of its settings. A row of another kind gives no entries.
std::vector<std::string> KtInquireUnitEntries(const KtDwg* dwg, const KtInquireRow& row, int* current);

// The clipboard text of the rows' displayed values: UTF-8, each value ended
// by CR LF.
std::string KtInquireCopyText(const std::vector<std::string>& values);

// The result dialogs' procedure, installed by the window layer; without one
// a result dialog cannot open (the run answers Close).
void KtInquireSetDialogProc(KtDlgProc proc);
KtDlgProc KtInquireDialogProc();
// The layout of a result dialog, installed by the window layer with the
// procedure (null: the layout registered for the dialog's own id).
using KtInquireLayoutOf = KtDlgLayout (*)(int dialogId);
void KtInquireSetLayouts(KtInquireLayoutOf layoutOf);
// The dialog whose place on the screen a result dialog shares: the angle
// dialogs 46's, the distance dialogs 50's, each other its own.
int KtInquirePositionKey(int dialogId);
// Runs result dialog dialogId over result (handed to the procedure as the
// dialog's user data) at its position key's place; stores and answers the
// end code.
int KtInquireRunDialog(int dialogId, KtInquireResult& result);

// The property list of an entity (341), the selection (91), the drawing
// (348) or the symbols (350), run modally: its end code. By default the
// entity and property inquiries of core/edit; a test installs its own (null:
// the default again).
using KtInquirePropertiesRun = int (*)(int id, KtDbEntity* entity);
void KtInquireSetPropertiesRun(KtInquirePropertiesRun run);
KtInquirePropertiesRun KtInquirePropertiesRunner();

class KtCmd_InquireGetXYZ : public KtCmd_GetXYZ {
public:
    int Init(unsigned wParam, long lParam) override;
    int OnInputDone(CADGET* request) override;
    const KtInquireResult& Result() const { return m_result; }

private:
    KtInquireResult m_result;
};

class KtCmd_InquireGetDistance : public KtCmd_GetDistance {
public:
    int Init(unsigned wParam, long lParam) override;
    int OnInputDone(CADGET* request) override;
    const KtInquireResult& Result() const { return m_result; }

private:
    KtInquireResult m_result;
};

class KtCmd_InquireGetAngle : public KtCmd_GetAngle {
public:
    int Init(unsigned wParam, long lParam) override;
    int OnInputDone(CADGET* request) override;
    const KtInquireResult& Result() const { return m_result; }

private:
    KtInquireResult m_result;
};

class KtCmd_InquireGetArea : public KtCmd_GetArea {
public:
    int Init(unsigned wParam, long lParam) override;
    // Two corners stand for an axis-parallel rectangle.
    void RBUp(KtEvent* event) override;
    int OnInputDone(CADGET* request) override;
    const KtInquireResult& Result() const { return m_result; }

private:
    KtInquireResult m_result;
};

class KtCmd_InquireGetPerimeter : public KtCmd_GetPerimeter {
public:
    int Init(unsigned wParam, long lParam) override;
    int OnInputDone(CADGET* request) override;
    const KtInquireResult& Result() const { return m_result; }

private:
    KtInquireResult m_result;
};

class KtCmd_InquireGetEntity : public KtCmd_GetEntity {
public:
    int Init(unsigned wParam, long lParam) override;
    int OnInputDone(CADGET* request) override;
};

// The last inquiry command started (0 before any).
int KtInquireLastCommand();

// Starts inquiry id in drawing: the measuring commands start their input in
// the active view, 91, 348 and 350 run the property list at once; 346, 347
// and 349 do nothing. Always the OK status.
KtStatus CAD_InquireCommand(KtDwg* dwg, int id, long argument);

// The road's performer of the inquiry dialog commands: 1.
int KtInquireDialogCommand(int id, KtDialog& request, uint32_t param);
