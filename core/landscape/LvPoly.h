#pragma once
// Value wrappers around the entities a landscape drawing prices: a planner
// area (a poly or an ellipse tagged with a poly group or linked to the
// catalogue) and a plant (a symbol insert or a cluster group). They borrow
// the entity and hold nothing else, so copies are cheap.
#include <cstdint>
#include <string>
#include <vector>

#include "core/landscape/LvApp.h"
#include "geometry/primitives/KtGeArea.h"
#include "geometry/primitives/KtGePoint.h"

class KtDbEntity;
class KtDbInsert;
class KtDbPoly;
class LvDwg;

class LvPoly {
public:
    LvPoly() = default;
    explicit LvPoly(KtDbEntity* entity) : m_entity(entity) {}

    static bool IsValid(const KtDbEntity* entity);
    bool IsValid() const { return IsValid(m_entity); }
    bool IsClosed() const;
    // The smallest int for an empty wrapper.
    int32_t Type() const;
    LvApp::eGroup Group() const;
    LvPoly& SetGroup(LvApp::eGroup group);
    int ObjectID() const;
    int PriceID() const;
    std::string PolyType() const;
    KtGeArea Area() const;
    double Perimeter() const;
    KtGePoint3d Centroid() const;
    KtGeArea FaceArea() const;
    std::string Callout() const;

    KtDbEntity* Entity() const { return m_entity; }

private:
    LvDwg* Drawing() const;

    KtDbEntity* m_entity = nullptr;
};
using LvPolyArray = std::vector<LvPoly>;

class LvInsert {
public:
    LvInsert() = default;
    explicit LvInsert(KtDbEntity* entity) : m_entity(entity) {}

    bool IsValid() const;
    int ObjectID() const;
    bool IsLinked() const { return ObjectID() != -1; }
    std::string PlantSize() const;

    KtDbEntity* Entity() const { return m_entity; }

private:
    KtDbEntity* m_entity = nullptr;
};

class LvInsertArray : public std::vector<LvInsert> {
public:
    void RemoveAll() { clear(); }
    int GetSize() const { return int(size()); }
    void Add(const LvInsert& insert) { push_back(insert); }
    // The position of the wrapper of that entity; -1 when none.
    int Find(const KtDbInsert* insert) const;
};

// The drawing's companions for inserts and polys: they offer no operations
// of their own yet.
class LvInserts {
public:
    explicit LvInserts(LvDwg* drawing) : m_drawing(drawing) {}
    LvDwg* Drawing() const { return m_drawing; }

private:
    LvDwg* m_drawing;
};

class LvPolys {
public:
    explicit LvPolys(LvDwg* drawing) : m_drawing(drawing) {}
    LvDwg* Drawing() const { return m_drawing; }

private:
    LvDwg* m_drawing;
};
