#pragma once
// The layers above the application object that the road of a command id
// calls: the command stack with its command objects, the frames and views,
// the dialogs, the bars and the macro host. Each layer installs its
// interface on KtApp when it exists (KtApp::SetRoad); until then the
// defaults answer as for a layer that is not there, so the road refuses
// cleanly and the actions that need it do nothing.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/util/KtDialog.h"

class KtCmd;
class KtCmd_Simple;
class PfWindow;
class PfMenu;
class KtFrameMgr;
struct KtKeyMessage;

// What a road host's DialogCommandExec answers for an id it has no dialog of.
inline constexpr int kDialogNotBuilt = -2;

// The standard frame commands the built-in actions send or post to the main
// frame: a frame layer maps them to its own.
enum class KtFrameCommand {
    FileNew,
    FileOpen,
    FileSave,
    FileSaveAs,
    FileSaveCopyAs,
    FileClose,
    FileUpdate,
    FileSendMail,
    AppExit,
    WindowNew,
    WindowTileHorizontal,
    WindowCascade,
    WindowArrange,
    WindowTileVertical,
};

// The command stack and its commands (the command framework).
class KtCmdStackOps {
public:
    virtual ~KtCmdStackOps() = default;

    // The active command: its id, second id and flag word (0 without one).
    virtual bool HasActive() { return false; }
    virtual int ActiveId() { return 0; }
    virtual int ActiveId2() { return 0; }
    virtual uint32_t ActiveFlags() { return 0; }
    // The active command waits for nested input and cannot be ended.
    virtual bool ActiveWaiting() { return false; }
    // The active command is the one at the bottom, which is never popped.
    virtual bool ActiveIsBottom() { return true; }
    virtual bool ActiveSubclassingEnabled() { return false; }
    virtual long ActiveSubclassAppCommand(int /*id*/, int /*code*/, long /*value*/) { return 0; }
    virtual void ActiveSetForcedEnd() {}
    virtual void EndActive(uint32_t /*code*/, long /*value*/) {}
    // The active command's Command(id, code, value).
    virtual void ActiveCommand(int /*id*/, unsigned /*code*/, long /*value*/) {}
    // Pushes object (owned by the stack from here on, also when refused),
    // runs its Init and Start; false when the stack refused it.
    virtual bool Create(int /*id*/, int /*id2*/, KtCmd* /*object*/, int /*replaceAll*/, int /*a*/, long /*b*/)
    {
        return false;
    }
    // Pushes a simple command whose Command is simple's; false when refused.
    virtual bool CreateSimple(int /*id*/, int /*id2*/, std::unique_ptr<KtCmd_Simple> /*simple*/) { return false; }
    virtual int LastDrawCommand() { return 0; }
    virtual int LastEditCommand() { return 0; }
    virtual void SetLastDrawCommand(int /*id*/) {}
    virtual void SetLastEditCommand(int /*id*/) {}
    // The active command's snap mode and lock; its user snap word.
    virtual void SetSnap(int /*mode*/) {}
    virtual void SetLock(int /*kind*/, int /*id*/) {}
    virtual uint32_t UserSnap() { return 0; }
    // Sends id to the coordinate-entry window; false without one.
    virtual bool SendToCoordinateEntry(int /*id*/) { return false; }
    // The stack is in the middle of handling an event (the keyboard focus
    // is left where it is).
    virtual bool IsBusy() { return false; }
    // The active command shows its prompt.
    virtual void ActiveShowMsg() {}
    // The active command previews key messages and takes this one.
    virtual bool ActiveTakesKey(const KtKeyMessage& /*message*/) { return false; }
};

// The menu builder of the frame layer: menus by kind, and the command id
// whose pop-up a menu is (0 when it did not make it).
class KtMenuBuilder {
public:
    virtual ~KtMenuBuilder() = default;
    virtual PfMenu* MakeMenu(int /*kind*/) { return nullptr; }
    virtual int PopupCommandId(PfMenu* /*menu*/) { return 0; }
};

// The drawing grid as the grid commands change it.
struct KtGridState {
    int type = 0; // 0-4
    std::array<double, 3> spacing{};
    std::array<double, 3> angle{};
};

// Frames, views, dialogs, bars, macros and the active drawing.
class KtAppRoadHost {
public:
    virtual ~KtAppRoadHost() = default;

    // The ids of built-in actions this host performs, marked as present
    // when it is installed.
    virtual std::vector<int> ProvidedActions() { return {}; }

    virtual bool HasDrawing() { return false; }
    // The active drawing as the plug-ins receive it; null without one.
    virtual void* ActiveDrawing() { return nullptr; }
    virtual bool HasActiveView() { return false; }
    // The window flags of the active view (4: no splitter panes to walk).
    virtual uint32_t ActiveViewFlags() { return 0; }

    // ---- Windows that take the keyboard focus back (null: none) ----
    // The active modeless tool window.
    virtual PfWindow* ActiveToolWindow() { return nullptr; }
    // The active view's window.
    virtual PfWindow* ActiveViewWindow() { return nullptr; }
    // The in-place window of the embedded item active in the active view.
    virtual PfWindow* ActiveInPlaceWindow() { return nullptr; }

    // ---- Rubber bands of the views (parts: 1 the full-screen cross hair,
    // 8 the small one; 31 all) ----
    virtual void RubberbandAllViews(uint32_t /*parts*/, bool /*draw*/) {}
    virtual void ActiveViewRubberband(uint32_t /*parts*/, bool /*draw*/) {}

    // ---- Frame managers of the frame layer ----
    virtual KtFrameMgr* FrameManager() { return nullptr; }
    virtual KtFrameMgr* CreateFrameManager(PfWindow* /*frame*/) { return nullptr; }

    // ---- The content bar's symbol pages; false without the bar ----
    virtual bool UpdateSymbolPages(int /*kind*/, const std::string& /*path*/) { return false; }
    // ---- The active drawing's property notices ----
    virtual void PropertyChanged() {}
    virtual void SetPropertyGroup(int /*group*/) {}

    // ---- Main frame ----
    // Queues a command message for the main frame (the id in the low 16
    // bits, the code in the high 16 bits); nothing while there is no frame.
    virtual void PostFrameMessage(uint32_t /*packed*/) {}
    // The same with the modifier keys (KtApp::kCommandKeyCtrl, ...) of the
    // user's event that asked for it, which the command then sees as its
    // key state; a host that cannot carry them posts the message alone.
    virtual void PostFrameMessageWithKeys(uint32_t packed, uint32_t /*keys*/) { PostFrameMessage(packed); }
    virtual void SendFrameCommand(KtFrameCommand /*command*/) {}
    virtual void PostFrameCommand(KtFrameCommand /*command*/) {}
    // The frame's MDI child-window command (0xFF00 + n).
    virtual long MdiChildCommand(int /*command*/) { return 0; }

    // ---- Dialogs and views ----
    // The dialog of a command id: 1 when it ran to OK, kDialogNotBuilt when
    // the host has no dialog of that id.
    virtual int DialogCommandExec(int /*id*/, KtDialog& /*request*/, uint32_t /*param*/) { return kDialogNotBuilt; }
    virtual long ViewCommandExec(int /*id*/, long /*value*/) { return 0; }

    // ---- Bars ----
    virtual void BarsSelectTool(int /*id*/) {}
    virtual void HideTip() {}
    virtual void BarsUpdateToolState(int /*id*/) {}
    virtual void BarSetCommandState(int /*id*/) {}
    virtual void ShowPopupMenu(const std::string& /*definition*/) {}

    // ---- Macro host ----
    // Entry n (1-based) of the recent-macro menu; false without it.
    virtual bool RunRecentMacro(int /*n*/) { return false; }
    virtual void RedrawMenuBar() {}
    virtual bool IsRecording() { return false; }

    // ---- The active drawing ----
    virtual void ClearSelection() {}
    // The grips lose their rubber band and are disabled.
    virtual void GripsDisable() {}
    virtual bool GetGrid(KtGridState& /*grid*/) { return false; }
    virtual void SetGrid(const KtGridState& /*grid*/) {}
    virtual void SetUcsToGrid() {}
    virtual void SetUserSnap(uint32_t /*snap*/) {}
    virtual void SendTableChange(int /*table*/, int /*a*/) {}
    virtual void SetCoordinateSystem(int /*value*/, bool /*relative*/) {}
    virtual void SetSelectionCoordinateSystem(int /*value*/) {}
    // The single selected entity refuses selection coordinate system 1.
    virtual bool SelectionRefusesCoordinateSystem() { return false; }
    virtual bool IsDocumentSaved() { return false; }
    virtual void Undo(bool /*redo*/) {}
    // The document was saved (or had nothing to save) for every modified one.
    virtual bool SaveAllModified() { return false; }
    virtual void CloseAllDocuments() {}
    virtual bool NewDocAsTemplate() { return false; }
    virtual bool OpenDocAsTemplate(const std::string& /*path*/) { return false; }
    virtual bool OpenDocument(const std::string& /*path*/, bool /*readOnly*/) { return false; }
    // A desktop command of the document manager ("[open(...)]", ...); false
    // when the text is none of its commands.
    virtual bool DocumentCommand(const std::string& /*text*/) { return false; }
    // Downloads a remote document into a local file; false when it failed
    // (or while there is no transfer layer).
    virtual bool DownloadRemote(const std::string& /*url*/, std::string& /*local*/) { return false; }
    virtual void MarkNotModified() {}

    // Every other action of the router or of a simple command: false when
    // the layer that performs it is not there.
    virtual bool RouterAction(int /*id*/, int /*code*/, long /*value*/, uint32_t /*param*/, long& /*result*/)
    {
        return false;
    }
    virtual bool SimpleAction(int /*id*/, unsigned /*code*/, long /*value*/) { return false; }

    // The shell opens a document or address; false when the host leaves it
    // to the application's own opener.
    virtual bool ShellOpen(const std::string& /*target*/) { return false; }
    // The help mode's status text and cursor.
    virtual void ShowStatus(const std::string& /*text*/) {}
    virtual void SetHelpCursor() {}
    // Escape is held down.
    virtual bool IsEscapeDown() { return false; }
    virtual bool IsShiftDown() { return false; }
};
