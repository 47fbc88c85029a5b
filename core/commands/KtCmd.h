#pragma once
// The base of every interactive command. The command stack creates it for a
// command id, runs Init and Start, and from then on the drawing view drives
// it through the send operations, which filter each event through the
// command's event mask and call the matching handler. A derived command
// overrides the handlers it needs.
//
// A command may be ended, and so popped from the stack, inside one of its
// own handlers (also inside a nested Wait). The stack then only unlinks it;
// the object is deleted when the outermost send operation of that command
// returns, so the handler still running never touches freed memory.
#include <cstdint>
#include <string>
#include <vector>

#include "core/commands/KtRubberband.h"
#include "core/commands/KtSave.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtSnap.h"
#include "core/entities/KtEvent.h"
#include "core/util/KtStatus.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoint.h"

class KtCmdStack;
class KtCtl;
class KtDC;
class KtDbEntity;
class KtDwg;
class KtView;
class PfWindow;
class PfMenu;
struct KtKeyMessage;

// Event mask bits.
inline constexpr uint32_t kCmdEvtLBDown = 0x1;
inline constexpr uint32_t kCmdEvtLBUp = 0x2;
inline constexpr uint32_t kCmdEvtRBDown = 0x4;
inline constexpr uint32_t kCmdEvtRBUp = 0x8;
inline constexpr uint32_t kCmdEvtMove = 0x10;
inline constexpr uint32_t kCmdEvtLBDrag = 0x20;
inline constexpr uint32_t kCmdEvtRBDrag = 0x40;
inline constexpr uint32_t kCmdEvtEnd = 0x80;
inline constexpr uint32_t kCmdEvtLBDoubleClick = 0x100;
inline constexpr uint32_t kCmdEvtRBDoubleClick = 0x200;
inline constexpr uint32_t kCmdEvtMBDown = 0x400;
inline constexpr uint32_t kCmdEvtMBUp = 0x800;
inline constexpr uint32_t kCmdEvtMBDrag = 0x1000;
inline constexpr uint32_t kCmdEvtMBDoubleClick = 0x2000;
inline constexpr uint32_t kCmdEvtWheel = 0x4000;
inline constexpr uint32_t kCmdEvtTimer = 0x8000;
inline constexpr uint32_t kCmdEvtSubclass = 0x10000;
inline constexpr uint32_t kCmdEvtKeyPreview = 0x20000;
// Right button, end, and every middle-button and wheel event.
inline constexpr uint32_t kCmdEvtDefault = 0x5C8C;

// Command flag bits the base reads.
inline constexpr uint32_t kCmdFlagResident = 0x2;
inline constexpr uint32_t kCmdFlagDrawing = 0x8;
inline constexpr uint32_t kCmdFlagKeepSpots = 0x4010;
inline constexpr uint32_t kCmdFlagCarrySnap = 0x10;
inline constexpr uint32_t kCmdFlagNoSelection = 0x100;
inline constexpr uint32_t kCmdFlagNoToolSelect = 0x400;
inline constexpr uint32_t kCmdFlagHandBackLast = 0x10000;
inline constexpr uint32_t kCmdFlagNoSnapDefaults = 0x200000;
inline constexpr uint32_t kCmdFlagCarrySnap2 = 0x2000000;
inline constexpr uint32_t kCmdFlagViewNavigation = 0x4000000;
inline constexpr uint32_t kCmdFlagUndoStep = 0x48008;

// Command style bits the base reads.
inline constexpr uint32_t kCmdStyleRestartEndsWait = 0x2;
inline constexpr uint32_t kCmdStyleRestartStarts = 0x4;
inline constexpr uint32_t kCmdStyleDrawing = 0x8;
inline constexpr uint32_t kCmdStyleEndDestroysControls = 0x10;

// Wait results.
inline constexpr KtStatus kCmdWaitOk = KT_STATUS_OK;
inline constexpr KtStatus kCmdWaitCancel = 0x21EB1610;

// "none" in kind, index and mode fields.
inline constexpr int kCmdNone = static_cast<int>(0x80000000u);

// Prompt ids.
inline constexpr unsigned kCmdPromptReady = 50101;
inline constexpr unsigned kCmdPromptMacro = 50111;

// Command ids the base sends or answers.
inline constexpr int kCmdIdEnd = 28;

// The boundary fills, which the content pages start as well as the menus.
inline constexpr int kCmdSolidFill = 705;
inline constexpr int kCmdHatchFill = 833;

class KtCmd {
public:
    KtCmd();
    virtual ~KtCmd();
    KtCmd(const KtCmd&) = delete;
    KtCmd& operator=(const KtCmd&) = delete;

    // ---- Life cycle ----
    virtual int Init(unsigned wParam, long lParam);
    virtual void Restart();
    virtual void Start();
    virtual void Destroy(unsigned wParam, long lParam);
    virtual void End(unsigned wParam, long lParam);
    virtual KtDbEntity* AddEntity(KtEvent* event, unsigned flags);
    virtual void SaveEntity(KtEvent* event, KtDbEntity* entity, unsigned flags);

    // ---- Rubber band ----
    // Stores the kind and the flags ORed into every draw; draws nothing.
    virtual void SetRubberband(int kind, uint32_t flags);
    // Draws the figure when it is not shown, and marks it shown.
    virtual void Rubberband(KtView* view, uint32_t flags);
    // Erases the figure when it is shown, and marks it not shown.
    virtual void Unrubberband(KtView* view, uint32_t flags);
    // Draws one figure of kind (-1 the stored kind) in XOR into the views of
    // view by flags; 0 when its geometry cannot be built, else 1.
    virtual int DrawRubberband(KtView* view, uint32_t flags, int kind, void* data);
    // Draws one label in XOR (a second call takes it away); 1.
    virtual int DrawRubberbandLabel(KtDC* dc, KtDragLabel& label);
    // The figure of kind 15, drawn by the command itself; the base draws
    // nothing and answers 0.
    virtual int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data);

    virtual int IsSubclassingEnabled() { return (m_eventMask & kCmdEvtSubclass) != 0; }
    virtual long SubclassAppCommand(int, int, long) { return 0; }

    // ---- Event enabling ----
    virtual void EnableEnd(int on) { SetEnableFlag(on, kCmdEvtEnd); }
    virtual void EnableMove(int on) { SetEnableFlag(on, kCmdEvtMove); }
    virtual void EnableKeyboardXYZ(unsigned mode);
    virtual void EnableSnap(int on);
    virtual void EnableTimer(int on) { SetEnableFlag(on, kCmdEvtTimer); }
    virtual void EnableApplicationSubclass(int on) { SetEnableFlag(on, kCmdEvtSubclass); }
    virtual void EnableKeyMsgPreview(int on) { SetEnableFlag(on, kCmdEvtKeyPreview); }
    virtual void EnableLBDoubleClick(int on) { SetEnableFlag(on, kCmdEvtLBDoubleClick); }
    virtual void EnableLBDown(int on) { SetEnableFlag(on, kCmdEvtLBDown); }
    virtual void EnableLBDrag(int on) { SetEnableFlag(on, kCmdEvtLBDrag); }
    virtual void EnableLBUp(int on) { SetEnableFlag(on, kCmdEvtLBUp); }
    virtual void EnableRBDoubleClick(int on) { SetEnableFlag(on, kCmdEvtRBDoubleClick); }
    virtual void EnableRBDown(int on) { SetEnableFlag(on, kCmdEvtRBDown); }
    virtual void EnableRBDrag(int on) { SetEnableFlag(on, kCmdEvtRBDrag); }
    virtual void EnableRBUp(int on) { SetEnableFlag(on, kCmdEvtRBUp); }
    virtual void EnableMBDoubleClick(int on) { SetEnableFlag(on, kCmdEvtMBDoubleClick); }
    virtual void EnableMBDown(int on) { SetEnableFlag(on, kCmdEvtMBDown); }
    virtual void EnableMBDrag(int on) { SetEnableFlag(on, kCmdEvtMBDrag); }
    virtual void EnableMBUp(int on) { SetEnableFlag(on, kCmdEvtMBUp); }
    virtual void EnableMBWheelRotate(int on) { SetEnableFlag(on, kCmdEvtWheel); }
    virtual void InitKeyFlags();

    // ---- Saved points ----
    virtual void InitSave(unsigned count);
    // 1 when the event's world point coincides with a saved one by flags
    // (0x1 the newest, 0x2 any, 0x4 two consecutive saved points).
    virtual int IsZeroDistance(KtEvent* event, const KtGePoint3d* points, unsigned flags);
    virtual int IsZeroDistance(KtEvent* event, unsigned flags);
    virtual void SaveXYZ(KtEvent* event, unsigned flags, const KtSnap* snap);
    virtual void SaveLastXYZ(const KtGePoint3d& point, unsigned flags);
    virtual void SavePolyXYZ(KtEvent* event, unsigned flags);
    virtual void SaveXYZFromPrev(unsigned count);
    virtual void SaveXYZChanged(const KtGePoint3d&, int) {}
    virtual void ResetSaveFirstXYZ(const KtGePoint3d& point);
    virtual void UnsaveXYZ(unsigned flags);
    virtual void UnsaveLastXYZ(unsigned flags);
    virtual void UnsavePolyXYZ(unsigned flags);
    virtual void SetMaxSave(unsigned count) { m_maxSaves = count < 8 ? count : 8; }
    virtual unsigned GetMaxSave() { return m_maxSaves; }
    virtual void SetMinSave(unsigned count) { m_minSaves = count; }

    // ---- Prompts ----
    virtual void SetMsgCommand(int id);
    virtual void SetMsgModifiers(unsigned id);
    virtual void SetMsgSnap(unsigned id);
    virtual void SetMsgPrompt(unsigned id);
    virtual int IsAutoSnap();

    // ---- Snap modes, locks and the cursor ----
    // The lock of the command and the drawing (SnapLockMode) becomes lock;
    // its button is checked and the cursor refreshed. Nothing without an
    // active drawing.
    virtual void SetLock(int lock, int command);
    // Chooses snap mode (0 to 15; -3 the Snap Off bit 29): with MultiSnap
    // on a mode toggles, 10 turns every mode off and back on, 11, 12 and 15
    // stand alone; with it off the mode replaces the word.
    virtual void SetSnap(int mode, int);
    // The command's snap mode word becomes word, mirrored into the drawing
    // (SnapMode, SnapInputMethod), with the buttons and the cursor type.
    virtual void SetSnapFlags(uint32_t word);
    // Cursor 5 when withCursor, then the stack's user snap.
    virtual void SetSnapDefault(int withCursor);
    virtual void SetSnapOff();
    // Snaps event's point by mode: 0 no point, 1 a point (the event's world
    // point), 2 the hover point did not change.
    virtual int SnapXYZ(KtEvent* event, unsigned long mode, unsigned long rubberFlags);
    // Fills snap's world point from its device point (object snap and lock
    // by snapFlags); 0 when no point was found.
    virtual int SnapDCtoWC(KtView* view, KtSnap& snap, unsigned long snapFlags);
    virtual int SnapVerify(KtEvent*, KtSnap&, unsigned long) { return 1; }
    virtual void DrawCursor(KtEvent*) {}
    virtual void GetCursor(KtView*, unsigned, unsigned) { ShowCursor(32); }
    // Cursor id (0 to 53) of the cursor table: 1 the hourglass, 0 the cursor
    // before it; the snap cursors switch snapping on.
    virtual void SetCursor(int id, unsigned);
    // Shows the command cursor: the base cursor, or with MultiSnap off the
    // base composed with the glyphs of the snap mode and the lock (cached;
    // force 32 sets the cached one again).
    virtual void ShowCursor(unsigned force);
    virtual void PostAppendContextMenu(unsigned) {}
    virtual void ContextMenu(KtEvent*, unsigned) {}

    // ---- Handlers ----
    virtual int TimerEvent(KtEvent*) { return 0; }
    virtual int Character(KtEvent* event);
    virtual int KeyUp(KtEvent* event);
    virtual int KeyDown(KtEvent*) { return 0; }
    virtual int SysKeyUp(KtEvent*) { return 0; }
    virtual int SysKeyDown(KtEvent*) { return 0; }
    // The snap keys: a key of the key string switches the snap mode or the
    // lock (W starts the snap-working-point command); the key's kind (1
    // snap, 2 lock, 5 keyboard snap), 0 when the key did nothing.
    virtual unsigned MapCharacter(unsigned ch);
    virtual int IsKeyMsgPreviewEnabled() { return (m_eventMask & kCmdEvtKeyPreview) != 0; }
    virtual int PreviewKeyMsg(KtKeyMessage*) { return 0; }
    virtual void Move(KtEvent*) {}
    virtual void PreMove(KtEvent* event);
    virtual void LBDoubleClick(KtEvent*) {}
    virtual void LBDown(KtEvent* event);
    virtual void LBDrag(KtEvent* event);
    virtual void LBUp(KtEvent*) {}
    // The middle button and the wheel navigate the view (KtCmd_MMBHandler).
    virtual void MBDoubleClick(KtEvent* event);
    virtual void MBDown(KtEvent* event);
    virtual void MBDrag(KtEvent*) {}
    virtual void MBUp(KtEvent*) {}
    virtual void MBWheelRotate(KtEvent* event);
    virtual void RBDown(KtEvent*) {}
    virtual void RBDrag(KtEvent* event);
    virtual void RBUp(KtEvent*) { End(0, 0); }
    virtual int Pop(unsigned, long) { return 1; }
    virtual int Push() { return 1; }

    // ---- Send operations (the views call these) ----
    virtual void SendCaptureChanged(KtEvent* event, PfWindow* window);
    virtual void SendEnd(unsigned wParam, long lParam);
    virtual void SendMove(KtEvent* event);
    virtual int SendTimerEvent(KtEvent* event);
    // Enters point (the cursor when null) with world point as if clicked.
    virtual void SendXYZ(const int* point, const KtGePoint3d* world);
    virtual void SendLBDoubleClick(KtEvent* event);
    virtual void SendLBDown(KtEvent* event);
    virtual void SendLBDrag(KtEvent* event);
    virtual void SendLBUp(KtEvent* event);
    virtual void SendMBDoubleClick(KtEvent* event);
    virtual void SendMBDown(KtEvent* event);
    virtual void SendMBDrag(KtEvent* event);
    virtual void SendMBUp(KtEvent* event);
    virtual void SendMBWheelRotate(KtEvent* event);
    virtual void SendRBDown(KtEvent* event);
    virtual void SendRBDrag(KtEvent* event);
    virtual void SendRBUp(KtEvent* event);
    virtual void Command(int id, unsigned wParam, long lParam);
    virtual void ClearLastSpot();
    virtual unsigned GetLastCount() { return m_lastCount; }
    // Last point n: 1 the newest, 2 the older; 0 when there is none.
    virtual int GetLastXYZ(unsigned n, KtGePoint3d* point);
    virtual double GetZeroDistance(KtEvent* event);
    // Runs a nested event loop while waiting is set: kCmdWaitOk when End or
    // Restart cleared it, kCmdWaitCancel on Escape, a close request of the
    // main frame or the end of the application.
    virtual KtStatus Wait();
    virtual void ShowMsg();
    virtual void CaptureChanged(PfWindow*) {}
    virtual void Switch(KtEvent*) {}
    virtual int IsDrag(KtEvent* event, unsigned button);
    virtual void ForceMove(KtView* view);
    virtual void OnTableChange(int, int, KtDwg*) {}

    // ---- Plain members ----
    KtView* GetView() const { return m_view; }
    void SetView(KtView* view) { m_view = view; }
    KtDwg* GetDwg() const { return m_dwg; }
    void SetDwg(KtDwg* dwg) { m_dwg = dwg; }
    int GetCommandID() const { return m_commandId; }
    void SetCommandID(int id) { m_commandId = id; }
    int GetParentCommandID() const { return m_parentId; }
    void SetParentCommandID(int id) { m_parentId = id; }
    KtCmd* GetPreviousCommand() const { return m_previous; }
    void SetPreviousCommand(KtCmd* command) { m_previous = command; }
    unsigned NumPointsEntered() const { return m_savedCount; }
    void SetNumPointsEntered(unsigned count) { m_savedCount = count < 8 ? count : 8; }
    KtCtl* GetControl(int index) const;
    int IsSnapValid() const { return m_snapEnabled; }
    int GetCursorId() const { return m_cursorId; }
    int GetCursorType() const { return m_cursorType; }
    int GetLockMode() const { return m_lockMode; }
    // The library id of the cursor shown (0 for the system's).
    int GetCursorHandle() const { return m_cursorHandle; }
    void SetCursorType(int type) { m_cursorType = type; }
    // The snap cursor type of a snap mode word: the snap table's row data
    // for its mode (several modes share one row); 0 without the table.
    static int SnapCursorType(uint32_t word);
    int IsLBDragEnabled() const { return (m_eventMask & kCmdEvtLBDrag) != 0; }
    int IsMBDragEnabled() const { return (m_eventMask & kCmdEvtMBDrag) != 0; }

    // The context menu: items are command ids, each shown with the
    // command's menu text or with a text of its own.
    struct ContextItem {
        int id = 0;
        unsigned flags = 0;
        std::string text; // empty: the command's menu text
        // A submenu under the title text (the item's id is 0).
        std::vector<ContextItem> popup;
    };
    void CreateContextMenu();
    void AppendContextMenu(int id, unsigned flags);
    void AppendContextMenu(int id, unsigned flags, const std::string& text);
    // A submenu of items under title; nothing for no items.
    void AppendContextPopup(const std::string& title, std::vector<ContextItem> items);
    const std::vector<ContextItem>& ContextMenuItems() const { return m_menu; }
    void DeleteContextMenu(int id, unsigned flags);
    int IsContextMenu() const { return m_hasMenu; }
    void DestroyContextMenu();
    // The chosen id with flag set, else 0 (the window gets the command); 0
    // without a menu, -1 in context-help mode.
    int DisplayContextMenu(PfWindow* window, int flag);

    uint32_t GetCommandFlags() const { return m_commandFlags; }
    void SetCommandFlags(uint32_t flags) { m_commandFlags = flags; }
    uint32_t GetCommandStyle() const { return m_commandStyle; }
    void SetCommandStyle(uint32_t style) { m_commandStyle = style; }
    uint32_t GetEventMask() const { return m_eventMask; }
    unsigned GetPrompt() const { return m_prompt; }
    int GetMsgCommand() const { return m_msgCommand; }
    // The message command without showing the prompt (the stack sets it).
    void SetMsgCommandId(int id) { m_msgCommand = id; }
    int IsRubberbandShown() const { return m_rubberbandShown; }
    int GetRubberbandKind() const { return m_rubberbandKind; }
    uint32_t GetRubberbandFlags() const { return m_rubberbandFlags; }
    // The geometry the rubber band draws, its matrix (flag 0x400000) and its
    // labels, of which the label count are drawn.
    KtRubberbandGeometry& RubberbandGeometry() { return m_rubber; }
    KtGeMatrix3d& RubberbandMatrix() { return m_rubberMatrix; }
    KtDragLabel& RubberbandLabel(unsigned index) { return m_labels[index < 4 ? index : 3]; }
    unsigned GetLabelCount() const { return m_labelCount; }
    void SetLabelCount(unsigned count) { m_labelCount = count < 4 ? count : 4; }
    uint32_t GetSnapFlags() const { return m_snapFlags; }
    int IsWaiting() const { return m_waiting; }
    void SetWaiting(int on) { m_waiting = on; }
    int GetDragState() const { return m_dragState; }
    void SetLastPoints(unsigned count, const KtGePoint3d* points);
    const KtSave& GetSave(unsigned index) const { return m_saves[index < 8 ? index : 7]; }
    const KtSnap& GetLastSnap() const { return m_lastSnap; }
    // The polyline input buffer (the rubber band's polyline): room for
    // capacity points.
    void SetPolyBuffer(unsigned capacity);
    std::vector<KtGePoint3d> PolyPoints() const;
    // The buffer itself; a command may keep a moving point after the last
    // saved one (drawn with flag 0x800).
    KtGePoint3d* PolyBuffer() { return m_polyPoints.data(); }
    unsigned PolyCapacity() const { return m_polyCapacity; }
    const KtGePoint3d* LastPoints() const { return m_lastPoints; }

    // The edit-bar state kept while a nested command runs: the command owns
    // its control set (with its entity's handle) from the push until the
    // pop gives it back.
    struct EditBarState {
        int currentControl = kCmdNone;
        int count = 0;
        KtControlSet set;
    };
    EditBarState& SavedEditBar() { return m_editBar; }

    // The stack the command is on (set by the stack).
    KtCmdStack* GetStack() const { return m_stack; }
    void SetStack(KtCmdStack* stack) { m_stack = stack; }

    // Deferred deletion: the stack calls Release when it pops the command;
    // the object is deleted at once, or when its outermost send returns.
    static void Release(KtCmd* command);
    bool IsReleased() const { return m_released; }

protected:
    // The stack keeps a command it starts alive through its start-up.
    friend class KtCmdStack;
    // Counts a send operation of this command as running; the last one to
    // return deletes a command that was released meanwhile.
    class Running {
    public:
        explicit Running(KtCmd* command) : m_command(command) { ++command->m_running; }
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        KtCmd* m_command;
    };
    bool IsDrawingCommand() const { return (m_commandFlags & kCmdFlagDrawing) != 0; }
    // Takes the event's view and that view's drawing.
    void TakeView(const KtEvent* event);
    static bool Allowed(const KtEvent* event, uint32_t mask, uint32_t bit)
    {
        return (event && (event->GetFlags() & kEvtForced)) || (mask & bit);
    }

    uint32_t m_commandFlags = 0;
    uint32_t m_commandStyle = 0;
    int m_msgCommand = 0;
    unsigned m_prompt = kCmdPromptReady;
    unsigned m_msgModifiers = 0;
    unsigned m_msgSnap = 0;
    unsigned m_minSaves = 0;
    int m_keyFlags[3] = {0, 0, 0};
    int m_dragState = 0;
    int m_pressX = -1;
    int m_pressY = -1;
    KtSave m_saves[8];
    KtSnap m_lastSnap;
    std::vector<KtGePoint3d> m_polyPoints;
    unsigned m_polyCapacity = 0;
    unsigned m_lastCount = 0;
    KtGePoint3d m_lastPoints[2];
    int m_cursorId = 0;
    int m_cursorType = 0;
    int m_cursorHandle = 0;
    int m_savedCursor = 0;
    int m_snapEnabled = 0;
    uint32_t m_snapFlags = 0;
    int m_lockMode = kCmdNone;
    int m_onSnap = 0;
    int m_rubberbandKind = kCmdNone;
    uint32_t m_rubberbandFlags = 0;
    int m_rubberbandShown = 0;
    KtRubberbandGeometry m_rubber;
    KtGeMatrix3d m_rubberMatrix;
    KtDragLabel m_labels[4];
    unsigned m_labelCount = 2;
    int m_waiting = 0;
    int m_cancelWait = 0;
    int m_hasMenu = 0;
    std::vector<ContextItem> m_menu;
    EditBarState m_editBar;
    KtView* m_view = nullptr;
    KtDwg* m_dwg = nullptr;
    int m_commandId = 0;
    int m_parentId = 0;
    KtCmd* m_previous = nullptr;
    unsigned m_savedCount = 0;
    unsigned m_maxSaves = 0;
    uint32_t m_eventMask = kCmdEvtDefault;
    // The length and angle labels of segment p→q (view: the one drawn into,
    // for the labels' gap off the segment); a command that draws its own
    // rubber band fills them as the figure is drawn.
    void SegmentLabels(KtView* view, const KtGePoint3d& p, const KtGePoint3d& q);

private:
    void SetEnableFlag(int on, uint32_t bits);
    // Whether the last-point marks follow a change of the last points by
    // flags (setting DisplayLastPoint, not flag 0x4).
    bool ShowsLastPoints(unsigned flags) const;
    // Erases or draws the last-point marks in every view of the drawing.
    void DrawLastPointMarks(bool erase);
    // The on-snap flag of a hover snap, and the cursor when it changes.
    void UpdateOnSnap(const KtEvent* event, const KtSnap& snap);
    // The figure of kind into one view's context (segments: those built
    // before the views are visited).
    void DrawFigure(KtDC* dc, KtView* view, int kind, uint32_t flags, void* data,
        const std::vector<AcGeLineSeg3d>& segments);
    void DrawPolyFigure(KtDC* dc, KtView* view, uint32_t flags);
    // The "%s x %s" label of a 4-point polyline.
    void SizeLabel(const KtGePoint3d* points);

    KtCmdStack* m_stack = nullptr;
    int m_running = 0;
    bool m_released = false;
};
