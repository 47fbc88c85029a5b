#pragma once
// The editing view's picture cache: the pictures of catalogue objects under
// their (object id, picture index) keys, so that components of the same
// object share one picture. It is part of the view's part of the project file.
#include <cstdint>
#include <memory>
#include <vector>

#include "photo/document/CLumoraComponent.h"

class CLumoraEngineDoc;

class CImageArray {
public:
    CImageArray() = default;
    CImageArray(const CImageArray&) = delete;
    CImageArray& operator=(const CImageArray&) = delete;
    CImageArray(CImageArray&&) = default;
    CImageArray& operator=(CImageArray&&) = default;

    // A new key with a picture: a copy is stored, 0. A key already there:
    // its object id when a picture was given (the caller may let its own go),
    // -1 without one. A new key without a picture stores nothing: 0. -1 when
    // the copy cannot be made.
    int AddImage(int objectId, const PfBitmap* picture, int pictureIndex);
    // A copy of the picture under the key, or null: the key is absent, its
    // object id not above 0, or its picture did not decode.
    std::unique_ptr<PfBitmap> GetImage(int objectId, int pictureIndex) const;
    // The picture under the key without copying, or null as for GetImage.
    const PfBitmap* FindImage(int objectId, int pictureIndex) const;
    // Drops every entry with a picture that no component of the document
    // shows (object id and picture index); the entries left, 0 on failure.
    int Purge(const CLumoraEngineDoc& document);

    int GetSize() const { return static_cast<int>(m_entries.size()); }
    // Whether any entry holds a picture.
    bool HasPictures() const;
    void RemoveAll() { m_entries.clear(); }

    // Count, each picture as a length and its PNG (length 1 and one byte 1
    // when it cannot be encoded), the object ids, the picture indexes. A
    // picture that does not decode is read as an entry without one, which
    // keeps the bytes read and writes them back as they stand. A failed
    // read throws the archive's error and leaves the cache as it was.
    void Serialize(PfArchiveWriter& ar) const;
    void Serialize(PfArchiveReader& ar);

    struct Entry {
        std::unique_ptr<PfBitmap> picture; // 24-bit; null when a stored block did not decode
        std::int32_t objectId = 0;
        std::int32_t pictureIndex = 0;
        std::vector<std::uint8_t> undecoded; // the stored block when it did not decode
    };
    const std::vector<Entry>& GetEntries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};
