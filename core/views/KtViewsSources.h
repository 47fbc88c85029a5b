#pragma once
// What the application's command operations and its command road read of
// the drawing windows: the active drawing and its frame, the active view
// window, the running command of the stack, the recent macros, and the
// frame the road posts commands to.
#include <optional>
#include <string>

#include "core/app/KtAppRoad.h"
#include "core/app/KtCommandSources.h"
#include "core/appwx/KtAppWx.h"
#include "core/render/KtViewHosts.h"
#include "core/settings/CAD_View.h"
#include "core/views/CAD_ViewCommands.h"
#include "core/views/KtViewsScaleNamer.h"

class KtViewsDrawingSource : public KtCmdDrawingSource {
public:
    bool HasDrawing() override;
    bool HasVisibleFrame() override;
    bool IsEmpty() override;
    // The active drawing's selection set: whether it holds an entity, how
    // many, and the kind of its one entity.
    bool HasSelection() override;
    // Whether the active drawing keeps a marquee.
    bool HasMarquee() override;
    int SelectionCount() override;
    uint32_t SingleSelectedType() override;
    // The active drawing's entities' answer for its selection.
    bool SelectionSuits(int id) override;
    // Whether the active drawing has a step to undo or redo.
    bool UndoIsValid() override;
    bool RedoIsValid() override;
    // The active drawing's scale by the installed namer.
    std::string ScaleText() override;
};

class KtViewsViewSource : public KtCmdViewSource {
public:
    bool HasActiveView() override;
    uint32_t WindowFlags() override;
};

class KtViewsStackSource : public KtCmdStackSource {
public:
    int ActiveCommandId() override;
    uint32_t ActiveCommandFlags() override;
};

class KtViewsHostSource : public KtCmdHostSource {
public:
    std::optional<std::string> RecentMacroName(int n) override;
};

// The road's host: the frame's queue of posted commands, the active drawing
// and view window, and the recent-macro menu.
class KtViewsRoadHost : public KtWxFrameHost {
public:
    bool HasDrawing() override;
    void* ActiveDrawing() override;
    // The active drawing's chosen absolute or relative coordinate mode.
    void SetCoordinateSystem(int value, bool relative) override;
    bool HasActiveView() override;
    uint32_t ActiveViewFlags() override;
    PfWindow* ActiveViewWindow() override;
    bool RunRecentMacro(int n) override;
    // The gate's tool box selection (CAD_BarsSelectTool).
    void BarsSelectTool(int id) override;
    // Undo and Redo on the active drawing: its selection is emptied first,
    // then one step is taken and its windows are drawn again.
    void ClearSelection() override;
    void Undo(bool redo) override;
    // The documents through the program's document manager.
    bool OpenDocument(const std::string& path, bool readOnly) override;
    bool DocumentCommand(const std::string& text) override;
    // A drawing at a remote address fetched into a private file; a failure
    // tells the user why (the server's reply; never a password).
    bool DownloadRemote(const std::string& url, std::string& local) override;
    // A new, untitled drawing of the first template, shown in its window.
    bool NewDocAsTemplate() override;
    bool OpenDocAsTemplate(const std::string& path) override;
    void CloseAllDocuments() override;
    bool SaveAllModified() override;
    // Save and Save As of the File menu on the active window's drawing, as
    // its document runs them; Close closes the active drawing window as its
    // close box does.
    void SendFrameCommand(KtFrameCommand command) override;
    // Exit closes the main window once the menu's command has returned, as
    // its close box does (asking to save changed drawings).
    void PostFrameCommand(KtFrameCommand command) override;
    // The view commands that run as simple commands, performed here.
    std::vector<int> ProvidedActions() override;
    // Print (117, Ctrl+P) and print direct (283) reach the print command
    // with the mode the simple command hands on.
    bool SimpleAction(int id, unsigned code, long value) override;
    // The view command id on the view value names, else on the active
    // pane of the active child frame, else on the application's current
    // view; 1 without one.
    long ViewCommandExec(int id, long value) override;
};

// The road's command stack: the stack the drawing windows hand their
// events to, whose simple commands run the built-in actions.
class KtViewsRoadStack : public KtCmdStackOps {
public:
    bool HasActive() override;
    int ActiveId() override;
    int ActiveId2() override;
    uint32_t ActiveFlags() override;
    bool ActiveWaiting() override;
    bool ActiveIsBottom() override;
    void EndActive(uint32_t code, long value) override;
    void ActiveCommand(int id, unsigned code, long value) override;
    bool Create(int id, int id2, KtCmd* object, int replaceAll, int a, long b) override;
    bool CreateSimple(int id, int id2, std::unique_ptr<KtCmd_Simple> simple) override;
    int LastDrawCommand() override;
    int LastEditCommand() override;
    void SetLastDrawCommand(int id) override;
    void SetLastEditCommand(int id) override;
    void ActiveShowMsg() override;
    // The snap and lock buttons: the active command's mode and lock, and
    // the stack's user snap.
    void SetSnap(int mode) override;
    void SetLock(int kind, int id) override;
    uint32_t UserSnap() override;
};

// What the view commands ask of the drawing windows: a view's document
// brings its 3D view forward; a pane's splitter tells whether it is split.
class KtViewsCommandsHost : public KtViewCommandsHost {
public:
    bool Activate3DView(KtView* view) override;
    bool ActivatePlanView(KtView* view) override;
    bool IsSplit(KtView* view) override;
};

// What a view asks of the application: a fit of its drawing's extent (324)
// or another view command run on it, a command queued for the main frame.
// Displays here are never palette displays.
class KtViewsViewApp : public KtViewApp {
public:
    void CommandSend(int command, int flags, KtView* view, int argument) override;
    void PostCommand(int command) override;
    bool IsPaletteDisplay() override { return false; }
};

// The views idle painting goes through: the active pane, then the other
// panes of its document, then those of every other document.
class KtViewsPaintViews : public KtPaintViews {
public:
    KtPaintView* ActiveView() override;
    std::vector<KtPaintView*> OtherViews() override;
    bool IsBackgroundPaintEnabled() override;
    bool InputWaiting() override;
};
