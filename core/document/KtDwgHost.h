#pragma once
// What a drawing asks of the folders above it: its document and views, the
// control bars, the command stack, the symbol explorer and the landscape
// layer. Those folders install their implementation once (KtDwgSetHost);
// until then the answers below hold: no views, no bars, no active command,
// no symbol chosen, not a landscape program.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "geometry/ge/AcGePoint.h"
#include "geometry/ge/AcGeVector.h"

class KtDbEntities;
class KtDbEntity;
class KtDbList;
class KtDwg;
class KtTbl;
class KtProperty;

// A view of the drawing's document as the drawing drives it.
class KtDwgView {
public:
    virtual ~KtDwgView() = default;
    // A 3D view (view kinds 0xE0000) and its line of sight (target - eye).
    virtual bool Is3D() const = 0;
    virtual AcGeVector3d LineOfSight() const = 0;
    // The view's working plane.
    virtual void SetPlaneUC(const AcGePoint3d& origin, const AcGeVector3d& normal) = 0;
    virtual void InvalidateView() = 0;
    virtual void InvalidateWindow() = 0;
    virtual void InvalidateRuler() = 0;
    virtual void Rubberband(unsigned kind) = 0;
    virtual void Unrubberband(unsigned kind) = 0;
    // Re-acquires and releases its drawing context, first marked for a full
    // redraw when asked.
    virtual void ReacquireContext(bool fullRedraw) = 0;
};

class KtDwgHost {
public:
    virtual ~KtDwgHost() = default;

    // ---- Document and views ---------------------------------------------------
    virtual void ForEachView(KtDwg& /*drawing*/, const std::function<void(KtDwgView&)>& /*visit*/) {}
    virtual void SetModified(KtDwg& /*drawing*/, bool /*modified*/) {}
    // The working-plane orientation of the application: 0 x, 1 y, 2 z axis.
    virtual int WorkingPlaneOrientation() { return 2; }

    // ---- Application ---------------------------------------------------------
    // A table object for a per-drawing table id; null: the core's class.
    virtual KtTbl* GetTableObject(int /*id*/) { return nullptr; }
    // The application's entity-set object for the drawing.
    virtual std::unique_ptr<KtDbEntities> GetEntitiesObject(KtDwg& drawing);
    // A new drawing of the application's class for a document, copying
    // parent's set-up when given (null when it cannot be made); the core's
    // own drawing here.
    virtual std::unique_ptr<KtDwg> GetDrawingObject(KtDwg* parent, uint32_t flags);
    virtual void DrawingOpened() { ++openDrawings; }
    virtual void DrawingClosed() { --openDrawings; }
    // The snap flags a save records in the drawing: the command stack's;
    // until it exists, the ones a new stack starts with.
    virtual int32_t CurrentSnapFlags();
    // The native filter's row of the filter table; none until the filter
    // catalogue exists.
    virtual int32_t NativeFilter() { return int32_t(0x80000000u); }
    // Puts a drawing's file first in the recent-drawing list (the settings
    // File1 to File8 and their filters).
    virtual void AddToRecentFiles(const std::string& path, int32_t filter);
    // Sends a view command to the active view (324 fit, 325 update, 328 UCS).
    virtual void SendViewCommand(int /*id*/) {}
    virtual void SetCurrentPen(int32_t /*colour*/, int32_t /*width*/, int32_t /*style*/) {}
    virtual void SetCurrentProperties(const KtProperty& /*properties*/) {}
    // Clears the status bar's message panes.
    virtual void ClearStatusPanes() {}
    // The control bars update their state (enabled commands, undo lists).
    virtual void UpdateBarsState() {}
    // Empties selection set slot of the drawing.
    virtual void DestroySelectionSet(KtDwg& /*drawing*/, int /*slot*/) {}
    virtual void SetBackgroundPaint(bool /*on*/) {}

    // ---- Command stack ---------------------------------------------------------
    virtual int ActiveCommandId() { return 0; }
    // The active command takes the current symbol and restarts.
    virtual void RestartActiveCommand(KtDwg& /*drawing*/) {}
    // The key state the view window recorded from its last event.
    virtual bool ShiftHeld() { return false; }

    // ---- Content bar and symbol explorer ----------------------------------------
    // The symbol library the content bar shows; empty without a content bar.
    virtual std::string ContentBarLibrary() { return {}; }
    virtual void ContentBarUpdateState() {}
    // The symbol explorer; true when the user chose a symbol. By default
    // the explorer the program installed (KtDwgSetSymbolExplorer) runs;
    // false while none is installed.
    virtual bool RunSymbolExplorer(KtDwg& drawing);

    // The application's automatic scale (596) or fit (511) of the drawing.
    virtual void AutoVariant(KtDwg& /*drawing*/, int /*variant*/) {}
    // The drawing became active or inactive: the content bar's page menu,
    // stencil menu and the wizard tool bar follow it.
    virtual void DrawingActivated(KtDwg& /*drawing*/, bool /*active*/) {}

    // ---- Landscape layer -------------------------------------------------------
    virtual bool InLandscape() { return false; }
    // The name, object id and flags of a symbol of the librarian's library;
    // false when the library does not open or has no such symbol.
    virtual bool LibrarySymbol(int /*library*/, int /*index*/, std::string& /*name*/, int& /*objectId*/,
        unsigned& /*flags*/)
    {
        return false;
    }

    // ---- Entity conversion ---------------------------------------------------------
    // The entities of entity projected onto z = 0 (its own Flatten), added
    // to list; false when the entity cannot be flattened.
    virtual bool Flatten(KtDbEntity& entity, KtDbList& list);

    int openDrawings = 0;
};

// Installs the host (null: the default answers) and returns the one before.
KtDwgHost* KtDwgSetHost(KtDwgHost* host);

// The symbol explorer's window lives above this folder; the program
// installs the call that runs it (null: none) and gets the one before.
using KtDwgSymbolExplorer = bool (*)(KtDwg& drawing);
KtDwgSymbolExplorer KtDwgSetSymbolExplorer(KtDwgSymbolExplorer run);
KtDwgHost& KtDwgGetHost();
