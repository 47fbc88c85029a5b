#pragma once
// What the folders below the bars ask of a bar of property controls and of
// the edit bar: filling it with a control set, finding its controls, the
// current control and the focus, the entity the edit bar shows and the
// transaction around a change of it, and the command stack's hand-over of
// an interrupted command's set. The control bar of core/bars implements it
// (the edit bar with it); every answer here is that of a bar that is not
// there, so a program without bars and the tests without one run on.
//
// The edit bar is reached through one accessor, which each program sets at
// start-up to its real edit bar.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KtCmd;
class KtCtl;
class KtDbDrawing;
class KtDbEntity;
class KtDwg;

// "No control" of the bar's indexes (and of FindControl).
inline constexpr int kBarNoControl = static_cast<int>(0x80000000u);

// The entity a bar edited, as the bar finds it again: by its drawing and
// number (gone after a delete or an undo), or, for an entity in no drawing,
// by its address (the command that made it owns it while it shows it).
struct KtControlSetEntity {
    KtDbDrawing* drawing = nullptr;
    uint32_t uid = 0;
    KtDbEntity* unlisted = nullptr;
};

// A control set moved out of a bar: the bar no longer owns these controls;
// whoever holds the set does, until it is given back. The entity the bar
// edited goes along as its handle, never as a pointer to follow.
struct KtControlSet {
    std::vector<std::unique_ptr<KtCtl>> controls; // in display order
    KtControlSetEntity entity;
    KtControlSet();
    ~KtControlSet();
    KtControlSet(KtControlSet&&) noexcept;
    KtControlSet& operator=(KtControlSet&&) noexcept;
    bool empty() const { return controls.empty(); }
    void clear();
};

class KtControlBarFace {
public:
    virtual ~KtControlBarFace() = default;

    // ---- The control set, as a command fills and reads it ----
    // The command that owns the current set; the number of controls; the
    // index of the control that has (or last had) the focus (kBarNoControl:
    // none) and its control id.
    virtual int GetCommand() const { return 0; }
    virtual int GetControlCount() const { return 0; }
    virtual int GetCurrentControl() const { return kBarNoControl; }
    virtual int GetCurrentControlID() const { return 0; }
    // BeginControlSet ... Add* ... EndControlSet. The add operations answer
    // false only when the set is full.
    virtual bool BeginControlSet(int /*commandId*/) { return false; }
    virtual bool AddControl(int /*id*/, unsigned /*style*/, bool /*atFront*/) { return false; }
    virtual bool AddCommand(int /*id*/, unsigned /*style*/, bool /*atFront*/) { return false; }
    virtual bool AddMessage(int /*id*/, unsigned /*style*/, bool /*atFront*/) { return false; }
    virtual bool ReplaceControl(int /*oldId*/, int /*newId*/, unsigned /*style*/) { return false; }
    virtual bool EndControlSet() { return false; }
    virtual bool InitAllControls() { return false; }
    virtual bool EnableAllControls(bool /*enable*/) { return false; }
    virtual bool ShowHideAllControls(bool /*show*/) { return false; }
    virtual bool SizeAllControls() { return false; }
    virtual bool ResizeAllControls(int /*shrink*/) { return false; }
    virtual bool SetActiveAllControls() { return false; }
    virtual bool KillActiveAllControls() { return true; }
    // Empties the bar of the set it shows.
    virtual bool DestroyControls() { return true; }
    virtual bool EnableControl(int /*id*/, bool /*enable*/) { return false; }
    // Moves the focus to the next (previous) control; the index it went to.
    virtual int NextControl(bool /*backwards*/) { return GetCurrentControl(); }
    virtual bool PositionAllControls(int* /*right*/) { return false; }
    virtual bool SetFocusToControl(int /*id*/) { return false; }
    // What the controls show may have changed outside them: they show it again.
    virtual void NotifyOfChange() {}
    // The index of a control by its window or by its id; kBarNoControl when
    // it is not on the bar.
    virtual int FindControl(void* /*window*/) const { return kBarNoControl; }
    virtual int FindControl(int /*id*/) const { return kBarNoControl; }
    virtual void CheckRadioButton(int /*id*/, int /*value*/) {}

    // ---- What every bar answers, as the controls call it ----
    virtual bool IsControlBar() { return false; }
    // The bar's context menu (flag 32: the active command holds items shown with it).
    virtual bool AppendContextMenu(unsigned /*flags*/) { return false; }
    virtual bool UpdateState(unsigned /*flags*/) { return false; }
    virtual void OnTableChange(int /*table*/, int /*row*/, KtDwg* /*drawing*/) {}
    // The control of that kind with that id, or null.
    virtual KtCtl* FindPicture(int /*id*/) { return nullptr; }
    virtual KtCtl* FindMessage(int /*id*/) { return nullptr; }
    virtual KtCtl* FindCommand(int /*id*/) { return nullptr; }
    virtual KtCtl* FindColor(int /*id*/) { return nullptr; }
    virtual KtCtl* FindMenu(int /*id*/) { return nullptr; }
    virtual KtCtl* FindCheckBox(int /*id*/) { return nullptr; }
    virtual KtCtl* FindData(int /*id*/) { return nullptr; }
    virtual KtCtl* FindTable(int /*id*/) { return nullptr; }
    virtual KtCtl* FindDateTime(int /*id*/) { return nullptr; }
    virtual KtCtl* FindAnimation(int /*id*/) { return nullptr; }
    // The controls make themselves current when they take the focus.
    virtual void SetCurrentControl(int /*index*/) {}
    virtual void SetCurrentControlID(int /*id*/) {}
    // The text a message control of the current set shows.
    virtual void SetMessageText(int /*id*/, const std::string& /*text*/) {}
    // The bar's window (the toolkit's), by which the bar list knows it.
    virtual void* GetBarWindow() const { return nullptr; }

    // ---- The edit bar ----
    // Puts a resumed command's saved set back on the bar (the command
    // stack's Pop); the bar owns the controls again.
    virtual void DisplayCommandControls(KtCmd& /*command*/) {}
    // The entity the bar edits, or null.
    virtual KtDbEntity* GetEntity() const { return nullptr; }
    virtual void SetEntity(KtDbEntity* /*entity*/) {}
    // Brackets a change of the entity (a null drawing: the current one).
    virtual void BeginTransaction(KtDbEntity* /*entity*/, KtDbDrawing* /*drawing*/) {}
    virtual void EndTransaction(KtDbEntity* /*entity*/, KtDbDrawing* /*drawing*/) {}
    // Disables the visible, enabled controls while a transparent input
    // runs, and enables exactly those again; pairs nest.
    virtual void DisableBarControls() {}
    virtual void RestoreBarControls() {}

    // ---- The command stack's hand-over ----
    // Moves the set out of the bar (the bar left empty, its count 0 and no
    // current control), with the handle of the entity the bar edits: the
    // caller owns it from here. Its windows stay in view until a command
    // starts a set of its own.
    virtual KtControlSet TakeControls() { return {}; }
    // Takes a set back: what the bar shows now goes; the bar owns the set
    // again, with count controls (the rest of the set deleted), current as
    // its current control and the set's entity found again by its handle
    // (none when it went meanwhile); the set is not shown until
    // DisplayCommandControls.
    virtual void GiveControls(KtControlSet /*set*/, int /*count*/, int /*current*/) {}
};

// The application's edit bar (null: none). Each program installs its own at
// start-up; KtSetEditBarFace answers the one installed before.
KtControlBarFace* KtSetEditBarFace(KtControlBarFace* bar);
KtControlBarFace* KtEditBarFace();
