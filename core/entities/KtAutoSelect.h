#pragma once
// A drawing's automatic selection: the entities a command has just created,
// highlighted and offered on the edit bar while the AutoSelect setting is
// on. It holds the entities, it does not own them.
#include <cstdint>
#include <vector>

class KtDbEntities;
class KtDbEntity;

class KtAutoSelect {
public:
    // The value of the drawing variable SelectionCoordinateSystem while new
    // entities are auto-selected.
    static constexpr std::int32_t kSelectionCoordinateSystem = 2;

    // entities: the drawing's entity operations object (bars, host).
    explicit KtAutoSelect(KtDbEntities* entities) : m_entities(entities) {}

    // The new entity becomes the only member, then Select.
    void AddOne(KtDbEntity* entity);
    // Setting on: highlights the members, a single one goes on the edit bar
    // with the grips' about point at its GetAbout point, and the focus goes
    // back to the active window; the members stay. Setting off: the members
    // are drawn normally and forgotten. Answers the setting.
    int Select();
    // Highlights every member (a polyline's given vertex alone); the
    // members are drawn once as a set.
    void Highlight(int how, std::int32_t vertex);
    void Unhighlight(int how);

    const std::vector<KtDbEntity*>& Members() const { return m_members; }
    void Clear() { m_members.clear(); }
    // Adds entity to the members as it is, nothing drawn (a command that
    // makes several entities in one go collects them so).
    void Append(KtDbEntity* entity)
    {
        if (entity)
            m_members.push_back(entity);
    }
    // Makes entity the only member (null: none), nothing drawn.
    void SetOnly(KtDbEntity* entity);
    // Forgets entity (it is being deleted).
    void Forget(const KtDbEntity* entity);

private:
    KtDbEntities* m_entities;
    std::vector<KtDbEntity*> m_members;
};
