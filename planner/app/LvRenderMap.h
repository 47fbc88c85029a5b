#pragma once
// The rendered-symbol images of one catalogue object, and the planner's cache
// of them by object id: one image per style 1-6, loaded on first use.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "core/landscape/LvBmp.h"

class LvRenderMap {
public:
    explicit LvRenderMap(int objectId = -1) : m_objectId(objectId) {}
    virtual ~LvRenderMap() = default;
    int ObjectID() const { return m_objectId; }
    // The image of style 1-6 (slot style - 1); null for another style.
    LvBmp* Image(int style) { return style >= 1 && style <= 6 ? &m_images[size_t(style - 1)] : nullptr; }

private:
    int m_objectId;
    std::array<LvBmp, 6> m_images;
};

// One place per catalogue object id from 0 below the size, each entry owned.
// Only the entries made are kept: the size follows the largest object id,
// and a place for every id up to it would cost memory for ids no drawing
// shows.
class LvRenderMapArray {
public:
    // Sizes the array (at most the largest int, at least 0); entries past
    // the new size go.
    void SetSize(int64_t size);
    int32_t GetSize() const { return m_size; }
    // The entry of id; null for none or an id outside the array.
    LvRenderMap* GetAt(int id) const;
    // Puts entry in the place of id (an entry there before goes); false,
    // and the entry goes, for an id outside the array.
    bool SetAt(int id, std::unique_ptr<LvRenderMap> entry);
    // The number of entries made.
    size_t Count() const { return m_entries.size(); }
    void RemoveAll() { m_entries.clear(); }

private:
    int32_t m_size = 0;
    std::unordered_map<int, std::unique_ptr<LvRenderMap>> m_entries;
};
