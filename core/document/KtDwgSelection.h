#pragma once
// What a drawing holds of its selection, as the folders below the selection
// layer see it: the numbered selection sets (set 0 is the user's current
// selection). The selection layer makes the object for each drawing through
// the factory that the program installs at start-up; a drawing made while
// none is installed has no selection.
#include <memory>

class KtDbEntitiesHost;
class KtDbEntity;
class KtDwg;
class KtSet;

class KtDwgSelection {
public:
    virtual ~KtDwgSelection() = default;

    // Whether the slot holds a set with at least one member.
    virtual bool IsAny(int slot) = 0;
    // The slot's set; null for a slot outside the array.
    virtual KtSet* GetSet(int slot) const = 0;
    virtual bool UserFind(KtDbEntity* entity) = 0;
    virtual bool UserAdd(KtDbEntity* entity, bool redraw) = 0;
    virtual bool UserDelete(KtDbEntity* entity, bool redraw) = 0;
    virtual bool UserClear(bool unhighlight, bool redraw) = 0;
    // Releases a slot's contents (slot 0 becomes an empty entity list).
    virtual void Destroy(int slot) = 0;
    // An entity is leaving the drawing (deleted by a command, an undo or a
    // redo): it leaves every entity-list set and the grips are rebuilt.
    virtual void EntityGone(KtDbEntity* entity) = 0;
    // What the drawing's entity operations ask of the selection.
    virtual KtDbEntitiesHost* EntitiesHost() = 0;
};

using KtDwgSelectionFactory = std::unique_ptr<KtDwgSelection> (*)(KtDwg& drawing);
// Installs the factory (null: none) and returns the one installed before.
KtDwgSelectionFactory KtDwgSetSelectionFactory(KtDwgSelectionFactory factory);
KtDwgSelectionFactory KtDwgGetSelectionFactory();

// The selection sets of drawing; null when it has none.
KtDwgSelection* KtDwgSelectionSets(KtDwg* drawing);
