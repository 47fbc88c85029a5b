#pragma once
// An owning, ordered list of entities: the drawing's entity lists and the
// lists of symbol definitions, groups and dimensions. This is the part the
// entity base needs (linking, unlinking, the extent mark, the drawing and
// owner); the list operations of the entity database complete it.
#include <cstdint>
#include <list>

class KtDbDrawing;
class KtDbEntity;
class KtLoad;
class KtSaveContext;

class KtDbList {
public:
    // Kind of a scratch list that is not part of the drawing's data.
    static constexpr std::int32_t kKindScratch = -1;
    // Kind of the drawing's own entity list.
    static constexpr std::int32_t kKindMain = 0;

    KtDbList(KtDbDrawing* drawing, std::int32_t kind, KtDbEntity* owner = nullptr);
    // Deletes the entities it holds.
    ~KtDbList();
    KtDbList(const KtDbList&) = delete;
    KtDbList& operator=(const KtDbList&) = delete;

    // Takes entity out of any previous list and links it at the end (atEnd)
    // or the front; the entity is numbered for the drawing and the extent
    // marked for recomputation.
    void Add(KtDbEntity* entity, bool atEnd = true);
    // Unlinks entity (the caller owns it again); false when it is not here.
    bool Remove(KtDbEntity* entity);
    // Deletes every entity.
    void Clear();

    KtDbDrawing* GetDrawing() const { return m_drawing; }
    KtDbEntity* GetOwner() const { return m_owner; }
    std::int32_t Kind() const { return m_kind; }
    bool IsEmpty() const { return m_entities.empty(); }
    std::size_t GetCount() const { return m_entities.size(); }
    const std::list<KtDbEntity*>& Entities() const { return m_entities; }
    // The ends of the list and the neighbours of an entity held here; null at
    // the ends, for an empty list and for an entity of another list.
    KtDbEntity* Head() const;
    KtDbEntity* Tail() const;
    KtDbEntity* Next(const KtDbEntity* entity) const;
    KtDbEntity* Prev(const KtDbEntity* entity) const;

    // The list record: the count, then each entity's framed record. Reading
    // adds the entities with valid geometry and stops at an unknown record
    // (false); a damaged record throws.
    void Save_CAD3D(KtSaveContext& ctx) const;
    bool Load_CAD3D(KtLoad& load);

    bool IsExtentDirty() const { return m_extentDirty; }
    // Marks the cached extent for recomputation.
    void SetExtentDirty();

private:
    KtDbDrawing* m_drawing;
    std::int32_t m_kind;
    KtDbEntity* m_owner;
    std::list<KtDbEntity*> m_entities;
    bool m_extentDirty = true;
};
