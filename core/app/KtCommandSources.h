#pragma once
// What the application's command operations read of the program's state,
// through interfaces the application installs on KtApp once the drawing,
// view, clipboard, command-stack and macro layers exist. Each answer has a
// default: without an installed source a test answers as for no drawing,
// no view, an empty Clipboard, no running command and no running macro.
#include <cstdint>
#include <optional>
#include <string>

// The active drawing D and its selection.
class KtCmdDrawingSource {
public:
    virtual ~KtCmdDrawingSource() = default;

    virtual bool HasDrawing() { return false; }
    // A frame window shows D and it is not minimised.
    virtual bool HasVisibleFrame() { return false; }
    virtual bool HasSelection() { return false; }
    virtual bool HasMarquee() { return false; }
    virtual int SelectionCount() { return 0; }
    // The type code of the one selected entity; 0x80000000 when the
    // selection does not hold exactly one.
    virtual uint32_t SingleSelectedType() { return 0x80000000u; }
    // D reports itself empty and its second entity list holds no entity.
    virtual bool IsEmpty() { return true; }
    // Some entity lies on layer 15 of the landscape layers.
    virtual bool HasLandscapeLayerData() { return false; }
    // A saved view of the scene table that is not hidden.
    virtual bool HasVisibleSavedView() { return false; }
    virtual bool HasSymbolDefinition() { return false; }
    // A field in the field table or in the variables record.
    virtual bool HasAnyField() { return false; }
    // A field in the field table.
    virtual bool HasTableField() { return false; }
    // The entity list's answer whether the selected entities suit command id.
    virtual bool SelectionSuits(int /*id*/) { return false; }
    virtual bool IsEmbedded() { return false; }
    virtual bool HasHyperlink() { return false; }
    // The flags of the drawing variables record.
    virtual uint32_t VariableFlags() { return 0; }
    // Undo and redo of the drawing the in-place text editor edits while it
    // runs, else of D: whether a step exists and its description.
    virtual bool UndoIsValid() { return false; }
    virtual bool RedoIsValid() { return false; }
    virtual std::string UndoDescription() { return {}; }
    virtual std::string RedoDescription() { return {}; }
    // The sheet size in the drawing's lengths ("%s x %s" of the width and
    // height) and the drawing scale text; empty without D.
    virtual std::string SheetSizeText() { return {}; }
    virtual std::string ScaleText() { return {}; }
};

// The active view's window W and its document.
class KtCmdViewSource {
public:
    virtual ~KtCmdViewSource() = default;

    virtual bool HasActiveView() { return false; }
    // The window flags of W: 2 a 3D window, 4 a 2D window.
    virtual uint32_t WindowFlags() { return 0; }
    // The document of W holds a client item of link type.
    virtual bool HasLinkItem() { return false; }
};

// The command stack: the running command and the remembered ones.
class KtCmdStackSource {
public:
    virtual ~KtCmdStackSource() = default;

    // The id and command flags of the active command; 0 when none runs.
    virtual int ActiveCommandId() { return 0; }
    virtual uint32_t ActiveCommandFlags() { return 0; }
    // The last drawing and editing commands; 0 when there is none.
    virtual int LastDrawCommand() { return 0; }
    virtual int LastEditCommand() { return 0; }
};

// The Clipboard, the macro host and the bars.
class KtCmdHostSource {
public:
    virtual ~KtCmdHostSource() = default;

    // The Clipboard holds data the application can paste.
    virtual bool IsClipboardAvailable() { return false; }
    // The program's macro host runs a macro.
    virtual bool IsMacroRunning();
    // The macro name of entry n (1-based) of the recent-macro menu.
    virtual std::optional<std::string> RecentMacroName(int /*n*/) { return std::nullopt; }
    // The tip of user button n (1-based) of the user button bar.
    virtual std::optional<std::string> UserButtonTip(int /*n*/) { return std::nullopt; }
    // The file the landscape librarian names for library number n.
    virtual std::string LibrarianFileName(int /*n*/) { return {}; }
};
