#pragma once
// What a content list entry stands for: a catalogue object's picture or an
// assembly. The id is kept whole: catalogue ids run past 65,535, and an entry
// that kept only the low half would choose, place or delete another object.
#include <cstdint>

namespace pictavo {

struct CContentItemData {
    // The picture field of an assembly entry; objects carry their picture index 1 to 6.
    static constexpr uint32_t kAssembly = 10;

    uint32_t m_nPicture = 0; // picture index 1 to 6, or kAssembly
    int32_t m_nID = 0;       // ObjectID, or the assembly's GreenhouseID

    // No object: what an entry without data answers.
    bool IsNone() const { return m_nPicture == 0 && m_nID == 0; }
    bool IsAssembly() const { return m_nPicture == kAssembly; }
    // The picture index for readers of an object entry: 1 for no object.
    int PictureIndex() const { return IsNone() ? 1 : static_cast<int>(m_nPicture); }
    // One number for both halves, picture above the whole 32-bit id; 0 is no object.
    uint64_t Value() const { return (static_cast<uint64_t>(m_nPicture) << 32) | static_cast<uint32_t>(m_nID); }
    static CContentItemData FromValue(uint64_t value)
    {
        return {static_cast<uint32_t>(value >> 32), static_cast<int32_t>(static_cast<uint32_t>(value))};
    }
    static CContentItemData Object(int picture, int32_t objectId) { return {static_cast<uint32_t>(picture), objectId}; }
    static CContentItemData Assembly(int32_t greenhouseId) { return {kAssembly, greenhouseId}; }
    bool operator==(const CContentItemData&) const = default;
};

} // namespace pictavo
