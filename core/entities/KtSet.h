#pragma once
// A set of entities: what conversions, explosions, flattening and stretching
// hand back, and what the commands pass around. A set made without a drawing
// is free. The set never owns its entities: deleting the set leaves them, and
// DeleteEntities deletes them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/primitives/KtGeMatrix.h"

class KtDbDrawing;
class KtDbEntity;
class KtDbList;

class KtSet {
public:
    explicit KtSet(KtDbDrawing* drawing = nullptr, int slot = 0, unsigned flags = 0);
    KtSet(const KtSet&) = delete;
    KtSet& operator=(const KtSet&) = delete;

    KtDbDrawing* GetDrawing() const { return m_drawing; }
    int Slot() const { return m_slot; }

    // Adds one entity (null and entities already held are not added again).
    void Add(KtDbEntity* entity);
    // Adds every entity of other; with clear, other is emptied afterwards.
    void Add(KtSet& other, bool clear);
    // Takes the entity out of the set (it is not deleted); false when absent.
    bool Delete(KtDbEntity* entity);

    int IsAny() const { return m_entities.empty() ? 0 : 1; }
    KtDbEntity* GetOneEntity() const { return m_entities.empty() ? nullptr : m_entities.front(); }
    int GetEntityCount() const { return static_cast<int>(m_entities.size()); }
    const std::vector<KtDbEntity*>& Entities() const { return m_entities; }
    // Walk: GetReset, then GetNext until it answers null.
    KtDbEntity* GetReset();
    KtDbEntity* GetNext();

    void InitEntArray(std::size_t capacity) { m_entities.reserve(capacity); }
    // Empties the set without deleting its entities.
    void ClearArray() { m_entities.clear(); }
    // Adds every entity to the drawing (AddToDwg with list and flags).
    void AddToDwg(KtDbDrawing* drawing, KtDbList* list, std::uint32_t flags);
    // Draws every entity at once in the panes of its drawing.
    void Render(unsigned flags, KtDbDrawing* drawing, const KtGeMatrix3d* matrix);
    // Deletes every entity (each with Delete(flags)) and empties the set.
    void DeleteEntities(std::uint32_t flags);

private:
    KtDbDrawing* m_drawing;
    int m_slot;
    unsigned m_flags;
    std::vector<KtDbEntity*> m_entities;
    std::size_t m_walk = 0;
};

// Converts each entity of an exploded set for a transform
// (KtDbEntity::ConvertForTransform), each placed for its conversion in a
// scratch list of the drawing; an entity that converts is replaced by what it
// converts to. Answers the set (null stays null).
KtSet* KtSetConvertForTransform(KtSet* exploded, KtDbDrawing* dwg, int how);
