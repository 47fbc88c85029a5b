#pragma once
// The editing view's picture cache: the pictures of catalogue objects under
// their (object id, picture index) keys, so that components of the same
// object share one picture. It is part of the view's part of the project file.
#include <cstdint>
#include <memory>
#include <vector>

#include "photo/document/CLumoraComponent.h"

class CImageArray {
public:
    CImageArray() = default;
    CImageArray(const CImageArray&) = delete;
    CImageArray& operator=(const CImageArray&) = delete;

    // Stores a copy under the key when the key is new and a picture is given
    // (0); the entry's object id when the key is there already; -1 when
    // nothing was stored.
    int AddImage(int objectId, const PfBitmap* picture, int pictureIndex);
    // A copy of the picture under the key, or null.
    std::unique_ptr<PfBitmap> GetImage(int objectId, int pictureIndex) const;
    // The picture under the key without copying, or null.
    const PfBitmap* FindImage(int objectId, int pictureIndex) const;

    int GetSize() const { return static_cast<int>(m_entries.size()); }
    // Whether any entry holds a picture.
    bool HasPictures() const;
    void RemoveAll() { m_entries.clear(); }

    // Count, each picture as a length and its PNG (length 1 and one byte 1
    // when it cannot be encoded), the object ids, the picture indexes. A
    // failed read throws the archive's error and leaves the cache as it was.
    void Serialize(PfArchiveWriter& ar) const;
    void Serialize(PfArchiveReader& ar);

    struct Entry {
        std::unique_ptr<PfBitmap> picture; // 24-bit; null when a stored block did not decode
        std::int32_t objectId = 0;
        std::int32_t pictureIndex = 0;
    };
    const std::vector<Entry>& GetEntries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};
