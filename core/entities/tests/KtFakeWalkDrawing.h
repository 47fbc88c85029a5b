/*
 * Serves symbols and lists to a walk by row number out of plain vectors, so a test can arrange
 * null entries and rows out of range. Rows do not start at zero: the row methods subtract the
 * first row before indexing, return false outside the vector and true for a null entry. Add fills
 * a list with KtWalkEntity objects, whose virtual methods hand back the fields a test has set. On
 * destruction the lists are emptied before the heap is freed.
 */
#pragma once
// A drawing for the walk tests: the entity tests' fake drawing with eight
// walkers, a small-block heap that can be made to fail, a symbol table and a
// list table in vectors, and current pen values; and an entity whose type,
// layer, nested lists, placed symbol and polyline arrays the test sets.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "core/util/CAD_Mem.h"
#include "core/util/KtGet.h"
#include "core/entities/KtWalkDrawing.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/records/KtGeInsert.h"
#include "tests/support/entities/KtFakeDrawing.h"

class KtWalkEntity : public KtDbEntity {
public:
    KtWalkEntity(std::int32_t type, std::int32_t layer) : type(type) { m_property.SetLayer(layer); }

    std::int32_t Type() const override { return type; }
    KtDbList* GetEntList(int which) override
    {
        // A symbol tells its two lists apart: 1 and 0 name them directly, and another value
        // follows displayList1. Other types answer with list 0 whatever is asked. A list not yet
        // made is null.
        if (type == kTypeSymbol)
            return which == 1 ? list1.get() : which == 0 ? list0.get() : (displayList1 ? list1.get() : list0.get());
        return list0.get();
    }
    bool GetInsertSymbol(KtDbEntity*& symbol) const override
    {
        // Set even when the answer is false. True with a null symbol is possible too.
        symbol = placed;
        return placesSymbols;
    }
    bool GetSYM(KtGeSymbol* record, KtGeExtent* extent, int) const override
    {
        if (record)
            record->m_name = name;
        if (extent)
            *extent = KtGeExtent(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 2, 0));
        return true;
    }
    bool GetPOLY(KtGePoly& poly) const override
    {
        if (!points)
            return false;
        poly.m_flags = KtGePoly::kClosed;
        // Fixed at three, so points must hold at least three elements.
        poly.m_count = 3;
        poly.m_points = points;
        return true;
    }
    bool GetPolyArrays(KtGePoint3d*& p, KtGeVertex*& v) override
    {
        p = points, v = vertices;
        return points != nullptr;
    }

    // Makes list 0 (members, parts, a symbol's front list) or list 1.
    KtDbList& MakeList(KtDbDrawing* drawing, int which)
    {
        auto& list = which == 1 ? list1 : list0;
        // Replaces a list made earlier, which destroys it and leaves references to it dangling.
        list = std::make_unique<KtDbList>(drawing, 1, this);
        return *list;
    }

    std::int32_t type;
    std::unique_ptr<KtDbList> list0, list1;
    bool displayList1 = false;
    bool placesSymbols = false;
    KtDbEntity* placed = nullptr;
    std::string name;
    KtGePoint3d* points = nullptr;
    KtGeVertex* vertices = nullptr;
};

class KtFakeWalkDrawing : public KtFakeDrawing, public KtWalkDrawing {
public:
    ~KtFakeWalkDrawing() override
    {
        // The body runs before the members are destroyed, so the lists are empty by the time heap
        // goes.
        main.Clear();
        extra.Clear();
        CAD_MemBlockFreeAll(&heap);
    }

    KtWalkDrawing* Walks() override { return this; }
    KtDbEntities* GetEntitiesObject() override { return &entities; }
    // Failing only hides the heap; the destructor still frees what it holds.
    KtMemHeap* SmallBlockHeap() override { return heapFails ? nullptr : &heap; }
    KtDbList* GetListMain() override { return &main; }

    std::int32_t SymbolFirstRow() const override { return symbolFirst; }
    std::int32_t SymbolRowCount() const override { return static_cast<std::int32_t>(symbols.size()); }
    bool SymbolRow(std::int32_t row, KtDbEntity*& symbol) override
    {
        // Worked out in 64 bits, as subtracting from a very low row would overflow 32. With
        // symbolFirst 5, row 5 is index 0 and row 4 is refused.
        std::int64_t i = std::int64_t(row) - symbolFirst;
        if (i < 0 || i >= std::int64_t(symbols.size()))
            return false;
        symbol = symbols[static_cast<std::size_t>(i)];
        return true;
    }
    KtDbEntity* FindSymbol(const std::string& name) override
    {
        // The cast requires the non-null entries to be KtWalkEntity objects. Null entries are
        // skipped, and the first of equal names wins.
        for (KtDbEntity* s : symbols)
            if (s && static_cast<KtWalkEntity*>(s)->name == name)
                return s;
        return nullptr;
    }

    std::int32_t ListFirstRow() const override { return 3; }
    std::int32_t ListRowCount() const override { return static_cast<std::int32_t>(lists.size()); }
    bool ListRow(std::int32_t row, KtDbList*& list) override
    {
        std::int64_t i = std::int64_t(row) - 3;
        if (i < 0 || i >= std::int64_t(lists.size()))
            return false;
        // With the default lists, rows 3 and 5 give main and extra, and row 4 succeeds with null.
        list = lists[static_cast<std::size_t>(i)];
        return true;
    }

    void UndoClear() override
    {
        journal.clear();
        ++undoClears;
    }
    void SetDrawingModifiedFlag(bool m) override { KtFakeDrawing::SetDrawingModifiedFlag(m); }
    void CurrentPenValues(std::int32_t& c, std::int32_t& w, std::int32_t& s) const override
    {
        c = penColour, w = penWidth, s = penStyle;
    }
    // The qualified name calls the base version; without it the method would call itself.
    std::int32_t Merge(std::int32_t c, std::int32_t w, std::int32_t s) override { return KtFakeDrawing::Merge(c, w, s); }
    std::int32_t KeyboardInput() const override { return keyboardInput; }
    double CurrentStyleScale() const override { return styleScale; }

    // Adds a new entity to list (main by default) and returns it.
    KtWalkEntity* Add(std::int32_t type, std::int32_t layer = 0, KtDbList* list = nullptr)
    {
        auto* e = new KtWalkEntity(type, layer);
        (list ? list : &main)->Add(e, true);
        return e;
    }

    std::array<KtGet, kContextCount>& contexts = m_contexts;
    KtDbEntities entities{static_cast<KtDbDrawing*>(this)};
    KtMemHeap heap = nullptr;
    bool heapFails = false;
    std::int32_t symbolFirst = 5;
    std::vector<KtDbEntity*> symbols; // owned by the test
    KtDbList extra{this, 2};
    // Holds the addresses of lists owned elsewhere, so a test adding its own must keep it alive
    // during the walk.
    std::vector<KtDbList*> lists{&main, nullptr, &extra};
    int undoClears = 0;
    std::int32_t penColour = 4, penWidth = 2, penStyle = 1;
    std::int32_t keyboardInput = 1;
    double styleScale = 2.5;
};
