#pragma once
// The symbol checks and makers of a landscape drawing: whether the
// selection may become a symbol (not one already, not containing itself),
// whether a symbol exists in the drawing, and the names of sprinkler
// symbols made from a head symbol, a throw radius and an arc.
#include <string>

#include "geometry/primitives/KtGeAngle.h"

class KtDbEntity;
class KtDbSymbol;
class LvDwg;

// What making a symbol's catalogue object asks of the catalogue editor,
// which lives above this layer: the program that has the editor installs it.
class LvSymbolObjectMaker {
public:
    virtual ~LvSymbolObjectMaker() = default;
    // A new catalogue object of the subcategory for the symbol named name
    // with its size texts; -1 when none was made.
    virtual int CreateNewObjectFromSymbol(const char* name, int subcategoryId, const char* widthText,
        const char* lengthText) = 0;
    // Shows the catalogue editor on the object.
    virtual void EditObject(int objectId) = 0;
};
// Installs the maker (null: none) and answers the one before.
LvSymbolObjectMaker* LvSetSymbolObjectMaker(LvSymbolObjectMaker* maker);

class LvSymbols {
public:
    explicit LvSymbols(LvDwg* drawing) : m_drawing(drawing) {}

    // False, with message 9611, when the selection is one symbol insert.
    bool IsSelectionValid(bool unused);
    // Whether the selection holds a symbol insert.
    bool IsNested() const;
    static bool IsNested(const KtDbSymbol* symbol);
    // Whether a symbol defined from the selection under name would contain
    // itself: some selected insert's symbol is name (case ignored) or holds
    // an insert of it at any depth. Each definition is looked into once, so
    // symbols that hold each other end the search.
    bool IsRecursive(const char* name) const;
    bool IsExisting(int objectId, const char* name) const;
    // Whether the library of that number holds a symbol with the object id,
    // else with the name (case ignored); false when it does not open.
    bool IsExisting(int library, int objectId, const char* name) const;
    // A new definition of the selected entities, copied where they are;
    // with replace, the inserts of the drawing's symbol of that name take
    // the new one and the old one goes. Null (the error shown) when the
    // definition cannot be made, for no name, or when a copy fails.
    KtDbSymbol* CreateSymbol(const char* name, const char* type, const char* description, bool replace);
    // The catalogue object of the symbol: a symbol without one gets a new
    // object of the subcategory from the catalogue editor (with the
    // symbol's width and length), then the editor is shown for the object.
    // The object id, or -1 when none could be made (the editor not shown)
    // or no catalogue editor is installed.
    int CreateObject(KtDbSymbol* symbol, int subcategoryId);
    // Adds the symbol to the library of that number; a library symbol of
    // its object or name is replaced when replace says the user agreed
    // already, else only when the library's question is answered Yes. The
    // grips are refreshed whatever happened. True only when the symbol was
    // written; a library that is missing, read-only, locked by another
    // program or cannot be written, and a No, answer false without a
    // message: the caller tells the user which library it could not write.
    bool AddToLibrary(KtDbSymbol* symbol, int library, unsigned unused, bool replace);
    // The sprinkler symbol of a head: the drawing's one of the head's
    // catalogue object whose dashed arc (or circle, for a full turn) has
    // that radius and arc (within a degree), else a copy of the head with
    // the coverage outline (a circle, or an arc and its two radius lines)
    // added under SprinklerName, put in the drawing (a head without an
    // object is never matched: each call makes one). Null for a radius or
    // an arc SprinklerName refuses, or when the drawing takes no symbol.
    KtDbSymbol* CreateSprinkler(KtDbSymbol& base, double radius, KtGeAngle arc);
    // "%s_%d_%d": the head's name, the radius in whole inches and the arc
    // in whole degrees; empty for a radius or an arc that is no finite
    // number, a radius not above zero, an arc not above zero or beyond a
    // full turn, or a radius beyond the whole numbers.
    static std::string SprinklerName(const char* head, double radius, KtGeAngle arc);

private:
    KtDbSymbol* FindSprinkler(const KtDbSymbol& base, double radius, KtGeAngle arc) const;

    LvDwg* m_drawing;
};
