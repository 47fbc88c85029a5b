#pragma once
// A growable array of entity pointers that owns none of them: a pass keeps
// entities in it to come back to them later.
#include <cstddef>
#include <vector>

class KtDbEntity;

class KtEntPtrArray {
public:
    KtEntPtrArray() = default;

    void Add(KtDbEntity* entity) { m_entities.push_back(entity); }
    std::size_t GetSize() const { return m_entities.size(); }
    bool IsEmpty() const { return m_entities.empty(); }
    KtDbEntity* GetAt(std::size_t i) const { return m_entities[i]; }
    void RemoveAll() { m_entities.clear(); }

    auto begin() const { return m_entities.begin(); }
    auto end() const { return m_entities.end(); }

private:
    std::vector<KtDbEntity*> m_entities;
};
