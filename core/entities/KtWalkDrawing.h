#pragma once
// What the entity walks need of a drawing: its walkers, its small-block heap,
// its main list, its symbol table and list table, the undo journal, the
// current pen values and style scale, and the entity operations that reset
// and step a walker. The drawing implements it beside the entities'
// interface; the walks never see the drawing's own class.
#include <array>
#include <cstdint>
#include <string>

#include "core/util/CAD_Mem.h"
#include "core/util/KtGet.h"

class KtDbEntities;
class KtDbEntity;
class KtDbList;
class KtEntityTypeTable;

class KtWalkDrawing {
public:
    // Walkers 0 to 7; 0 and 1 exist with every drawing.
    static constexpr int kContextCount = 8;

    virtual ~KtWalkDrawing() = default;

    // Walker n, or null when n names none.
    KtGet* GetContext(int n)
    {
        return n >= 0 && n < kContextCount ? &m_contexts[static_cast<std::size_t>(n)] : nullptr;
    }
    // The drawing's eight walkers, held here so that a list losing an entity
    // looks at them without a call per walker.
    std::array<KtGet, kContextCount> m_contexts;

    // The heap that holds the walkers' nesting records; null when it cannot
    // give any.
    virtual KtMemHeap* SmallBlockHeap() = 0;
    virtual KtDbList* GetListMain() = 0;

    // ---- Symbol table ----------------------------------------------------------
    virtual std::int32_t SymbolFirstRow() const = 0;
    virtual std::int32_t SymbolRowCount() const = 0;
    // False when the table has no row there; else the row's symbol
    // definition (null for a row without one).
    virtual bool SymbolRow(std::int32_t row, KtDbEntity*& symbol) = 0;
    // The symbol definition of that name, or null.
    virtual KtDbEntity* FindSymbol(const std::string& name) = 0;

    // ---- List table -----------------------------------------------------------------
    virtual std::int32_t ListFirstRow() const = 0;
    virtual std::int32_t ListRowCount() const = 0;
    // False when the table has no row there; else the row's list (or null).
    virtual bool ListRow(std::int32_t row, KtDbList*& list) = 0;

    // ---- Undo journal and document ----------------------------------------------------
    virtual void UndoClear() = 0;
    virtual void SetDrawingModifiedFlag(bool modified) = 0;

    // ---- Current settings (the variables record and the pen table) ------------------
    virtual void CurrentPenValues(std::int32_t& colour, std::int32_t& width, std::int32_t& style) const = 0;
    // The pen row of this combination, found or added (the pen table's call).
    virtual std::int32_t Merge(std::int32_t colour, std::int32_t width, std::int32_t style) = 0;
    virtual std::int32_t KeyboardInput() const = 0;
    virtual double CurrentStyleScale() const = 0;
    // The drawing's own entity-type table; null: the application's.
    virtual const KtEntityTypeTable* EntityTypes() const { return nullptr; }

    // ---- Stepping a walker (the entity operations object answers) ------------------
    // The drawing's entity operations object; null when it has none (its
    // walkers then return nothing).
    virtual KtDbEntities* GetEntitiesObject() = 0;
    // Sets walker n's flags; unless flags has KtGet::kKeepPosition (then only
    // the old backwards bit stays beside the new flags) the walker is reset
    // (CAD_EntResetContext). 0 when n names no walker, else 1.
    virtual int GetReset(unsigned flags, int n);
    // The entity walker n stands on, which it then leaves for the next one in
    // its direction; at depth 0 the walker's layer filters apply. Null at the
    // end of its list.
    virtual KtDbEntity* GetNext(int n);
};
